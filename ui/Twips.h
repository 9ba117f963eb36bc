#pragma once

#include <QString>
#include <QWidget>

// Window layouts are given in twips, 15 to a pixel.
namespace Twips {

inline int pixels(double twips)
{
    return qRound(twips / 15.0);
}

inline void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(pixels(left), pixels(top), pixels(width), pixels(height));
}

// The widget, with its control name as objectName.
template <typename T>
T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace Twips
