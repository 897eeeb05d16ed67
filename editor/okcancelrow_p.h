#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace tessera {

// The OK (default) and Cancel buttons at the right of a row, wired to accept
// and reject; the object names are the ones tests and style sheets look for.
inline QHBoxLayout *OkCancelRow(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel)
{
    ok = new QPushButton(QCoreApplication::translate("tessera::OkCancelRow", "OK"), dialog);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    cancel = new QPushButton(QCoreApplication::translate("tessera::OkCancelRow", "Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("pbCancel"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace tessera
