/*
 * Draws the button pictures at run time. Each function passes a drawing lambda to picture(), which
 * gives it an antialiased painter on a transparent 32×32 pixmap and wraps the result in an icon,
 * so every coordinate in the lambdas lies within that square.
 */
#include "Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

template <typename Draw>
QIcon picture(Draw draw)
{
    QPixmap pixmap(32, 32);
    // A QPixmap starts with undefined content, so it is cleared to transparent before anything is
    // drawn on it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    // The painter is ended before the pixmap is wrapped, so the icon is built from a finished
    // drawing.
    p.end();
    return QIcon(pixmap);
}

} // namespace

namespace Pictures {

QIcon print()
{
    return picture([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(Qt::white);
        // The paper is drawn before the body, so the body covers its lower part.
        p.drawRect(9, 3, 14, 10);
        p.setBrush(QColor(90, 90, 90));
        p.drawRoundedRect(3, 12, 26, 11, 2, 2);
        p.setBrush(Qt::white);
        // The printed sheet is drawn after the body, so it lies in front of it from y 19 down.
        p.drawRect(8, 19, 16, 10);
        p.setPen(QPen(Qt::darkGreen, 1.5));
        p.drawLine(11, 23, 21, 23);
        p.drawLine(11, 26, 18, 26);
    });
}

QIcon quit()
{
    return picture([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(150, 90, 40));
        p.drawRect(6, 3, 14, 26);
        // The round cap softens the ends of the three strokes that form the arrow leaving the
        // door.
        p.setPen(QPen(Qt::darkRed, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(18, 16, 29, 16);
        p.drawLine(29, 16, 25, 12);
        p.drawLine(29, 16, 25, 20);
    });
}

QIcon search()
{
    return picture([](QPainter& p) {
        p.setPen(QPen(Qt::black, 3));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QPointF(13, 13), 8, 8);
        // The thicker, round-capped handle starts on the lens rim, at 45° from the centre (13,
        // 13).
        p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(19, 19, 28, 28);
    });
}

QIcon edit()
{
    return picture([](QPainter& p) {
        QPainterPath pencil;
        pencil.moveTo(5, 27);
        pencil.lineTo(7, 20);
        pencil.lineTo(22, 5);
        pencil.lineTo(27, 10);
        pencil.lineTo(12, 25);
        // Closing the path joins the tip (12, 25) back to the point (5, 27), so the fill covers
        // the whole pencil.
        pencil.closeSubpath();
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(240, 200, 60));
        p.drawPath(pencil);
        p.setPen(QPen(Qt::darkGreen, 2));
        p.drawLine(3, 30, 29, 30);
    });
}

} // namespace Pictures
