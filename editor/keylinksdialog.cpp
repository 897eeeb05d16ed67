/*
 * Offers KeyLinks as checkable list entries. SetLinks keeps a copy of the links in m_links, one
 * per row in the same order, and CheckedLinks maps each checked row i back to m_links[i]. The OK
 * button is enabled only when something is offered.
 */
#include "keylinksdialog_p.h"

#include "okcancelrow_p.h"

#include "editorrules_p.h"
#include <tessera/qtstrings.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessera {

KeyLinksDialog::KeyLinksDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgKeyLinks"));
    setWindowTitle(tr("Links from foreign keys"));
    resize(320, 240);

    m_lbHint = new QLabel(this);
    m_lbHint->setObjectName(QStringLiteral("lbHint"));
    m_lbHint->setWordWrap(true);
    m_lvKeys = new QListWidget(this);
    m_lvKeys->setObjectName(QStringLiteral("lvKeys"));
    m_lbHint->setBuddy(m_lvKeys);
    QHBoxLayout *buttons = OkCancelRow(this, m_ok, m_pbCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lbHint);
    layout->addWidget(m_lvKeys, 1);
    layout->addLayout(buttons);

    // An empty offer at first: the hint then says that nothing is missing and OK is disabled.
    SetLinks({});
}

KeyLinksDialog::~KeyLinksDialog() = default;

void KeyLinksDialog::SetLinks(const std::vector<KeyLink> &links)
{
    // m_links and the rows must stay parallel, because CheckedLinks indexes m_links by row.
    m_links = links;
    m_lvKeys->clear();
    for (const KeyLink &link : links) {
        auto *item = new QListWidgetItem(
            ToQString(LinkEntryText(link.Table1, link.FldName1, link.Table2, link.FldName2)),
            m_lvKeys);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Every entry starts checked, so accepting straight away adds all offered links.
        item->setCheckState(Qt::Checked);
    }
    if (!links.empty())
        m_lvKeys->setCurrentRow(0);
    m_lbHint->setText(links.empty()
                          ? tr("Every foreign key between the structure's tables has "
                                           "a link already.")
                          : tr("Foreign keys without a link; the checked ones are "
                                           "added as inner joins:"));
    // With nothing to add, only Cancel closes the dialog.
    m_ok->setEnabled(!links.empty());
}

std::vector<KeyLink> KeyLinksDialog::CheckedLinks() const
{
    std::vector<KeyLink> checked;
    for (int i = 0; i < m_lvKeys->count(); ++i)
        if (m_lvKeys->item(i)->checkState() == Qt::Checked)
            checked.push_back(m_links[std::size_t(i)]);
    return checked;
}

} // namespace tessera
