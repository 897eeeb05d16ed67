/*
 * An application object whose event dispatch catches any exception a handler throws and shows its
 * text instead of letting it escape the event loop.
 */
#include <tessera/tesseraapplication.h>

#include <tessera/errordisplay.h>

namespace tessera {

TesseraApplication::TesseraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool TesseraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowError(ErrorText(std::current_exception()));
    }
    // Reached only after an exception: the event then counts as not handled.
    return false;
}

void TesseraApplication::ShowException(const QString &message)
{
    ShowError(message);
}

} // namespace tessera
