#pragma once

#include <QSettings>

namespace tessera {

// Tessera Bench's settings: one file of the user's, read and written by every
// part of the window, in INI form so that a person can read and mend it.
inline QSettings BenchSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tessera"),
                     QStringLiteral("tbench"));
}

} // namespace tessera
