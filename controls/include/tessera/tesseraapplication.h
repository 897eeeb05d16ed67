#pragma once

#include <QApplication>

namespace tessera {

// The application object of every Tessera program. An exception that leaves
// an event handler is caught here, in one place, and its message is shown in
// a message box titled with the application's display name; the program then
// carries on with whatever was done before the failure.
//
// While one such box is open, further exceptions (a failing paint handler
// would fail again at every repaint) are dropped instead of stacking boxes.
class TesseraApplication : public QApplication
{
    Q_OBJECT

public:
    TesseraApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows the message as the handler of a failed event does.
    void ShowException(const QString &message);

    // The text shown for something thrown that is not a std::exception.
    static inline const QString UnknownErrorMessage = QStringLiteral("Unknown error");

private:
    bool m_showingException = false;
};

} // namespace tessera
