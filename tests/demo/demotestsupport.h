#pragma once

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace tessera::testing {

// Runs the answer on the modal dialog of the given kind once the window
// opens it (the dialogs run their own event loop).
template<typename Dialog> void AnswerModal(std::function<void(Dialog *)> answer)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start();
}

// Tests run as parallel processes: each keeps Tessera Bench's settings
// apart and starts from none, so that one's recent files never land in
// another's.
inline void UseSettingsOfThisProcess()
{
    QStandardPaths::setTestModeEnabled(true);
    static const QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tessera"),
              QStringLiteral("tbench"))
        .clear();
}

} // namespace tessera::testing
