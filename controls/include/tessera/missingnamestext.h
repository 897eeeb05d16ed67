#pragma once

#include <tessera/missingnames.h>

#include <QString>

namespace tessera {

/// MissingNamesMessage's sentence in the language installed
/// (InstallTranslations), the names joined with that language's own words
/// ("A, B and C", "A, B and 3 more"). Empty for MissingNames that are Empty.
QString TranslatedMissingNames(const MissingNames &missing, int maxNames = 8);

} // namespace tessera
