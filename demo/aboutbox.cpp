/*
 * Implements the about dialog and two helper widgets. LinkLabel emits Clicked on a left-button
 * release inside it or on Space or Enter, and draws a dotted frame while it has focus, repainting
 * on each focus change. Logo paints a three-by-three grid of rounded tiles scaled to its width.
 * The dialog lays out the logo beside a grid of navy labels and four link labels. All four links
 * are connected to one slot, which hands the clicked label's text to QDesktopServices.
 */
#include "aboutbox.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <array>

namespace tessera {

namespace {

const QColor Navy(0, 0, 128);

// Changes copies of the label's palette and font and sets them back, so other roles and font
// settings stay as inherited.
QLabel *NavyLabel(const QString &text, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Navy);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

LinkLabel::LinkLabel(const QString &address, QWidget *parent)
    : QLabel(address, parent)
{
    // Starts from a new Arial font rather than the label's own, then underlines it.
    QFont font(QStringLiteral("Arial"));
    font.setUnderline(true);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    setPalette(palette);
    setCursor(Qt::PointingHandCursor);
    // Reachable with the keyboard too: Tab to it, Space or Enter opens it.
    // After the interaction flags, which set a focus policy of their own.
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFocusPolicy(Qt::StrongFocus);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Emits only if the release is still inside the label, so pressing and dragging off cancels
    // the click, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked(this);
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter) {
        emit Clicked(this);
        // Returns without calling the base class, so the key is used up and does not also reach
        // the dialog's default OK button.
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // Over the label's own area, so that nothing moves.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 1, Qt::DotLine));
    // Shrunk by one pixel so that the right and bottom lines fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void LinkLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    // Repaints so the focus frame is drawn or erased.
    update();
}

void LinkLabel::focusOutEvent(QFocusEvent *event)
{
    QLabel::focusOutEvent(event);
    update();
}

Logo::Logo(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("imgLogo"));
    // Fixed width with expanding height; paintEvent sizes the tiles from the width only.
    setFixedWidth(65);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QSize Logo::sizeHint() const
{
    return QSize(65, 65);
}

void Logo::paintEvent(QPaintEvent *)
{
    // Nine tiles in three rows, slightly apart and rounded like mosaic
    // stones, in the blues of the query panel's words with one warm stone.
    static constexpr std::array<QRgb, 9> Colours = {
        0x1f4e9b, 0x3b7dd8, 0x86b6f0, //
        0x3b7dd8, 0xe8a33d, 0x1f4e9b, //
        0x86b6f0, 0x1f4e9b, 0x3b7dd8,
    };
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 5-pixel margin on each side. At the width of 65 a cell is 55 / 3 ≈ 18.3 pixels, and the
    // gap is an eighth of a cell, about 2.3 pixels. The gap is split half on each side of a tile
    // and also serves as the corner radius.
    const qreal side = width() - 10.0;
    const qreal cell = side / 3.0;
    const qreal gap = cell / 8.0;
    const QPointF origin(5.0, 5.0);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF tile(origin.x() + column * cell + gap / 2, origin.y() + row * cell + gap / 2,
                              cell - gap, cell - gap);
            painter.setPen(Qt::NoPen);
            // The colours are read row by row.
            painter.setBrush(QColor::fromRgb(Colours[row * 3 + column]));
            painter.drawRoundedRect(tile, gap, gap);
        }
    }
}

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About"));

    auto *logo = new Logo(this);

    QLabel *title = NavyLabel(QStringLiteral("Tessera Bench"), true, this);
    title->setObjectName(QStringLiteral("lbTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(24);
    title->setFont(titleFont);

    QLabel *writtenBy = NavyLabel(tr("Written by"), false, this);
    QLabel *author1 = NavyLabel(tr("The Tessera developers"), true, this);
    author1->setObjectName(QStringLiteral("lbAuthor1"));
    QLabel *author2 = NavyLabel(tr("Tessera Bench contributors"), true, this);
    author2->setObjectName(QStringLiteral("lbAuthor2"));

    auto *lbWWW1 = new LinkLabel(WebAddress, this);
    lbWWW1->setObjectName(QStringLiteral("lbWWW1"));
    auto *lbEmail1 = new LinkLabel(MailAddress, this);
    lbEmail1->setObjectName(QStringLiteral("lbEmail1"));
    auto *lbWWW = new LinkLabel(BenchWebAddress, this);
    lbWWW->setObjectName(QStringLiteral("lbWWW"));
    auto *lbEMail = new LinkLabel(BenchMailAddress, this);
    lbEMail->setObjectName(QStringLiteral("lbEMail"));
    // All four links share one slot, which tells them apart by the sender passed with the signal.
    for (LinkLabel *link : {lbWWW1, lbEmail1, lbWWW, lbEMail})
        connect(link, &LinkLabel::Clicked, this, &TAboutBox::lbWWWClick);

    auto *version = new QLabel(tr("Version %1.").arg(QStringLiteral("1.2.1")), this);
    version->setObjectName(QStringLiteral("lbVersion"));
    version->setFont(QFont(QStringLiteral("Arial")));
    version->setAlignment(Qt::AlignRight | Qt::AlignBottom);

    auto *text = new QGridLayout;
    text->addWidget(title, 0, 0, 1, 2);
    text->addWidget(writtenBy, 1, 0, 1, 2);
    text->addWidget(author1, 2, 0, 1, 2);
    text->addWidget(lbWWW1, 3, 0);
    text->addWidget(lbEmail1, 4, 0);
    text->addWidget(author2, 5, 0, 1, 2);
    text->addWidget(lbWWW, 6, 0);
    text->addWidget(lbEMail, 7, 0);
    // Row 8 takes the spare height, pushing the version label to the bottom.
    text->setRowStretch(8, 1);
    text->addWidget(version, 9, 0, 1, 2);
    // Column 1 holds nothing and stretches, so the links in column 0 keep their natural width and
    // the clickable area ends with the text.
    text->setColumnStretch(1, 1);

    auto *body = new QHBoxLayout;
    body->addWidget(logo, 0, Qt::AlignTop);
    body->addLayout(text, 1);

    auto *pbOk = new QPushButton(tr("OK"), this);
    pbOk->setObjectName(QStringLiteral("pbOk"));
    pbOk->setDefault(true);
    connect(pbOk, &QPushButton::clicked, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(pbOk);
    bottom->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);

    const QSize hint = sizeHint();
    // At least 341 by 197, or larger if the layout needs it.
    resize(std::max(341, hint.width()), std::max(197, hint.height()));
}

void TAboutBox::lbWWWClick(LinkLabel *label)
{
    QDesktopServices::openUrl(QUrl(label->text()));
}

} // namespace tessera
