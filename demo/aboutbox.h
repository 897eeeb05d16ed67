#pragma once

#include <QDialog>
#include <QLabel>

class QPushButton;

namespace tessera {

// A label showing an address that opens it with the desktop's handler when
// clicked (a web page in the browser, a "mailto:" address in the mail
// program), as a link would.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(const QString &address, QWidget *parent = nullptr);

Q_SIGNALS:
    void Clicked(tessera::LinkLabel *sender);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A dotted frame shows which link the keyboard is on.
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// The program's about box: logo, title, version, authors and their addresses.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    static inline const QString WebAddress = QStringLiteral("https://tessera.example.org/");
    static inline const QString MailAddress = QStringLiteral("mailto:developers@tessera.example.org");
    static inline const QString BenchWebAddress = QStringLiteral("https://tessera.example.org/bench/");
    static inline const QString BenchMailAddress = QStringLiteral("mailto:bench@tessera.example.org");

private:
    // Opens the label's caption; what the desktop does with it is its own
    // matter, a failure included, and the box stays open.
    void lbWWWClick(LinkLabel *label);
};

// The Tessera logo: a small mosaic of tiles, drawn at any size.
class Logo : public QWidget
{
    Q_OBJECT

public:
    explicit Logo(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tessera
