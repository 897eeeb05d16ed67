/*
 * Turns a stored exception into a translated message and shows messages to the user. A message
 * goes to a replaceable handler when one is set, and otherwise to a modal critical message box.
 * The handler lives in a function-local static, so it exists on first use; an empty handler means
 * the box is shown.
 */
#include <tessera/errordisplay.h>

#include <tessera/exceptions.h>
#include <tessera/qtstrings.h>
#include <tessera/translations.h>

#include <QApplication>
#include <QMessageBox>

namespace tessera {

namespace {

void ShowMessageBox(const QString &message)
{
    // While a box is open its event loop runs, and a further error arriving then is dropped rather
    // than stacked as a second box.
    static bool showing = false;
    if (showing)
        return;
    showing = true;
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message,
                    QMessageBox::Ok);
    box.exec();
    showing = false;
}

ErrorHandler &CurrentHandler()
{
    static ErrorHandler handler;
    return handler;
}

} // namespace

QString ErrorText(std::exception_ptr error)
{
    // A null exception_ptr gives an empty message.
    if (!error)
        return QString();
    try {
        // Rethrowing lets the catch clauses choose the message by the exception's type. Anything
        // that is not a std::exception gets the generic unknown-error text.
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        // The whole message: what() would stop at a NUL in an offending text.
        return TranslatedMessage(ToQString(e.Message()));
    } catch (const std::exception &e) {
        return TranslatedMessage(ToQString(e.what()));
    } catch (...) {
        return TranslatedMessage(UnknownErrorMessage);
    }
}

void SetErrorHandler(ErrorHandler handler)
{
    CurrentHandler() = std::move(handler);
}

void ShowError(const QString &message)
{
    if (const ErrorHandler &handler = CurrentHandler())
        handler(message);
    else
        ShowMessageBox(message);
}

} // namespace tessera
