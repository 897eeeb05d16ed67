#pragma once

#include <tessera/errordisplay.h>

#include <QApplication>

namespace tessera {

/// The application object of every Tessera program.
///
/// Slots and handlers that call into the core catch their errors themselves
/// (CatchErrors() in errordisplay.h). As the last resort, an exception that
/// still leaves an event handler is caught here and its message handed to the
/// application's error display (by default a message box titled with the
/// application's display name); the program then carries on with whatever was
/// done before the failure.
///
/// Not supported: exceptions thrown through signals and slots of queued
/// connections or other threads; they never reach notify().
class TesseraApplication : public QApplication
{
    Q_OBJECT

public:
    /// As QApplication's constructor; argc and argv must outlive the object.
    TesseraApplication(int &argc, char **argv);

    /// Delivers the event; an exception that escapes its handler is shown
    /// and the event counts as not handled (false).
    bool notify(QObject *receiver, QEvent *event) override;

    /// Shows the message as the handler of a failed event does (ShowError()).
    void ShowException(const QString &message);

    /// The text shown for something thrown that is not a std::exception.
    static inline const QString &UnknownErrorMessage = tessera::UnknownErrorMessage;
};

} // namespace tessera
