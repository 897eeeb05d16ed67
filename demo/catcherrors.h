#pragma once

#include <tessera/tesseraapplication.h>

#include <QMessageBox>

#include <exception>
#include <utility>

namespace tessera {

// Runs the function and shows what it throws in the application's message
// box; returns whether it finished without throwing.
template<typename F> bool CatchErrors(F &&function)
{
    try {
        std::forward<F>(function)();
        return true;
    } catch (const std::exception &e) {
        if (auto *app = qobject_cast<TesseraApplication *>(QCoreApplication::instance()))
            app->ShowException(QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace tessera
