#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace tessera {

/// Shows the application's busy cursor for as long as it lives, also when the
/// work fails: the normal cursor is back before an error reaches the screen.
/// Instances nest (Qt keeps a stack of override cursors).
///
/// Not supported: use from threads other than the one running the GUI.
class BusyCursor
{
public:
    /// Sets the wait cursor over the whole application.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    /// Restores the cursor that was shown before.
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace tessera
