/*
 * Declares the demo's error reporting. CatchErrors runs a callable; on any exception it shows the
 * exception's text through ShowError and returns false, and otherwise it returns true.
 */
#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace tessera::bench {

using ErrorHandler = std::function<void(const QString &message)>;
void SetErrorHandler(ErrorHandler handler);
void ShowError(const QString &message);
QString ErrorText(std::exception_ptr error);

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

} // namespace tessera::bench
