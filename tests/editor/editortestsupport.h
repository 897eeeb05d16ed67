#pragma once

#include <tessera/databaseconnections.h>
#include <tessera/databasetableaccessor.h>
#include <tessera/errordisplay.h>
#include <tessera/oxdbstructure.h>
#include <tessera/qtstrings.h>

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include "../qstringprinting.h"

namespace tessera::testing {

inline QString DataFile(const char *name)
{
    return QStringLiteral(TESSERA_TEST_DATA "/") + QString::fromLatin1(name);
}

// The sample database the build makes.
inline const QString SampleDatabase = QStringLiteral("DBDEMOS");

// Runs the answer on the modal dialog of the given kind once one opens (the
// dialogs run their own event loop). Gives up after a few seconds, so that a
// dialog that never opens cannot answer one of a later test.
template<typename Dialog> void WhenModal(std::function<void(Dialog *)> answer)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, ticks] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (dialog || ++*ticks > 500) {
            timer->stop();
            timer->deleteLater();
            if (dialog)
                answer(dialog);
        }
    });
    timer->start();
}

// Answers the next Yes/No question.
inline void AnswerQuestion(bool yes, QString *asked = nullptr)
{
    WhenModal<QMessageBox>([yes, asked](QMessageBox *box) {
        if (asked)
            *asked = box->text();
        box->done(yes ? QMessageBox::Yes : QMessageBox::No);
    });
}

inline QStringList Entries(const QListWidget *list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->item(i)->text());
    return entries;
}

// The names of a structure's operations, in catalogue order.
inline QStringList OperationNames(const TOxDBStructure &structure)
{
    StringList names;
    structure.GetOperationNames(names);
    return ToQStringList(names);
}

// The demo structure over the sample database, read from the fixture, with
// a table accessor on the connections.
inline std::unique_ptr<TOxDBStructure> DemoStructure(std::shared_ptr<DatabaseConnections> connections)
{
    auto structure = std::make_unique<TOxDBStructure>(
        std::make_unique<DatabaseTableAccessor>(std::move(connections)));
    structure->LoadFromFile(DataFile("dbdemos.dbs").toStdString());
    structure->SetDatabaseName(SampleDatabase.toStdString());
    return structure;
}

// Errors that reach the application's error display are collected, not shown.
class CollectErrors
{
public:
    CollectErrors()
    {
        SetErrorHandler([this](const QString &message) { Errors.append(message); });
    }
    ~CollectErrors() { SetErrorHandler({}); }
    CollectErrors(const CollectErrors &) = delete;
    CollectErrors &operator=(const CollectErrors &) = delete;
    QStringList Errors;
};

} // namespace tessera::testing
