#pragma once

#include "keylinks_p.h"

#include <QDialog>

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace tessera {

/// Offers links that the database's foreign keys suggest, each with a check
/// box, checked at first; the checked ones are the user's choice.
class KeyLinksDialog : public QDialog
{
    Q_OBJECT

public:
    /// An empty offer.
    explicit KeyLinksDialog(QWidget *parent = nullptr);
    ~KeyLinksDialog() override;

    QListWidget *lvKeys() const { return m_lvKeys; } ///< The links offered, with their check boxes.
    QPushButton *OK() const { return m_ok; } ///< Closes with OK.
    QPushButton *pbCancel() const { return m_pbCancel; } ///< Cancels.

    /// One checked entry per link, in its links list form.
    void SetLinks(const std::vector<KeyLink> &links);
    /// The links whose entries are checked, in list order.
    std::vector<KeyLink> CheckedLinks() const;

private:
    std::vector<KeyLink> m_links;
    QLabel *m_lbHint;
    QListWidget *m_lvKeys;
    QPushButton *m_ok;
    QPushButton *m_pbCancel;
};

} // namespace tessera
