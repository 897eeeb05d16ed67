#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace tessera {

/// @file
/// Where errors go at the boundary between Qt and the core.
///
/// Qt does not carry exceptions through its signals, slots and event
/// handlers. Every slot or handler that calls into the core runs its body
/// through CatchErrors(), which hands a failure to the application's error
/// display; TesseraApplication::notify() catches whatever still escapes an
/// event handler and hands it to the same display.
///
/// Not supported: use from threads other than the one running the GUI.

/// The text shown for something thrown that is not a std::exception.
inline const QString UnknownErrorMessage = QStringLiteral("Unknown error");

/// The on-screen text of an error: the what() of a std::exception read as
/// UTF-8 (the system's messages are UTF-8), UnknownErrorMessage for anything
/// else, in the language installed (TranslatedMessage()). Null gives an empty
/// text.
QString ErrorText(std::exception_ptr error);

/// Shows an error message to the user.
using ErrorHandler = std::function<void(const QString &message)>;

/// Replaces the application's error display; an empty handler restores the
/// default one. The handler must not throw.
///
/// The default shows a critical message box titled with the application's
/// display name and waits for the user. While such a box is open, further
/// messages (a failing paint handler would fail at every repaint) are dropped
/// instead of stacking boxes.
void SetErrorHandler(ErrorHandler handler);

/// Hands the message to the error display.
void ShowError(const QString &message);

/// Runs the function and hands anything it throws to the error display.
/// Returns whether the function finished without throwing. Use it at the
/// edge of every slot or handler that calls into the core.
template<typename F> bool CatchErrors(F &&function)
{
    try {
        std::forward<F>(function)();
        return true;
    } catch (...) {
        ShowError(ErrorText(std::current_exception()));
        return false;
    }
}

} // namespace tessera
