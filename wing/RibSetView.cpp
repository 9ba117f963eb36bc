/*
 * A widget that keeps its own copy of a rib set and has RibSetDrawing paint it as the plan or as
 * the ribs, depending on the kind fixed at construction.
 */
#include "RibSetView.h"

#include "RibSetDrawing.h"

#include <QPainter>

RibSetView::RibSetView(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    setMinimumSize(280, 120);
}

void RibSetView::setRibs(const QVector<Ribs::Rib>& ribs)
{
    m_ribs = ribs;
    update();
}

void RibSetView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_kind == Kind::Plan)
        RibSetDrawing::paintPlan(painter, rect(), m_ribs);
    else
        RibSetDrawing::paintRibs(painter, rect(), m_ribs);
}
