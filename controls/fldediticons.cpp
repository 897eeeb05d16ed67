#include "fldediticons_p.h"

#include <QPainter>
#include <QPixmap>

#include <initializer_list>

namespace tessera {

namespace {

// Drawn at twice the size they are shown at, so that they stay sharp on
// screens that scale by two.
constexpr int IconSize = 20;
constexpr qreal Scale = 2.0;

const QColor Outline(80, 80, 80);
const QColor Sheet(250, 250, 250);
const QColor Heading(110, 150, 210);
const QColor Green(30, 140, 50);
const QColor Red(200, 40, 40);

template<typename Draw> QIcon DrawnIcon(Draw draw)
{
    QPixmap pixmap(QSize(IconSize, IconSize) * Scale);
    pixmap.fill(Qt::transparent);
    pixmap.setDevicePixelRatio(Scale);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return QIcon(pixmap);
}

// A column of a table: a heading cell over three rows.
void DrawColumn(QPainter &painter)
{
    const QRectF column(2.5, 2.5, 10, 13);
    painter.setPen(QPen(Outline, 1));
    painter.setBrush(Sheet);
    painter.drawRect(column);
    painter.fillRect(QRectF(3, 3, 9, 3.5), Heading);
    for (qreal y : { 6.5, 9.5, 12.5 })
        painter.drawLine(QPointF(2.5, y), QPointF(12.5, y));
}

// A column with a round badge in its corner carrying a white mark.
QIcon BadgedColumnIcon(const QColor &colour, std::initializer_list<QLineF> mark)
{
    return DrawnIcon([&](QPainter &painter) {
        DrawColumn(painter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(10, 10, 9, 9));
        painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        for (const QLineF &stroke : mark)
            painter.drawLine(stroke);
    });
}

} // namespace

QIcon MakeFieldIcon()
{
    return BadgedColumnIcon(Green, { QLineF(14.5, 12, 14.5, 17), QLineF(12, 14.5, 17, 14.5) });
}

QIcon DeleteFieldIcon()
{
    return BadgedColumnIcon(Red, { QLineF(12.7, 12.7, 16.3, 16.3), QLineF(16.3, 12.7, 12.7, 16.3) });
}

QIcon SortFieldIcon()
{
    return DrawnIcon([](QPainter &painter) {
        // Bars growing downwards beside an arrow pointing up and one down.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Heading);
        for (int i = 0; i < 4; ++i)
            painter.drawRect(QRectF(10, 3 + i * 4, 3 + i * 2, 2.5));
        painter.setPen(QPen(Outline, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(QPointF(5, 3), QPointF(5, 17));
        painter.drawPolyline(QPolygonF({ QPointF(2.5, 5.5), QPointF(5, 3), QPointF(7.5, 5.5) }));
        painter.drawPolyline(QPolygonF({ QPointF(2.5, 14.5), QPointF(5, 17), QPointF(7.5, 14.5) }));
    });
}

} // namespace tessera
