/*
 * Keeps one process-wide error handler and shows messages through it, or in a critical message box
 * over the active window when none is set; setting an empty handler brings the box back.
 */
#include "catcherrors.h"

#include <QApplication>
#include <QMessageBox>

namespace tessera::bench {

namespace {
ErrorHandler &Handler()
{
    static ErrorHandler handler;
    return handler;
}
} // namespace

void SetErrorHandler(ErrorHandler handler)
{
    Handler() = std::move(handler);
}

void ShowError(const QString &message)
{
    if (Handler())
        Handler()(message);
    else
        QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), message);
}

QString ErrorText(std::exception_ptr error)
{
    try {
        // Exceptions not derived from std::exception get a fixed text.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace tessera::bench
