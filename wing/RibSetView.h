#pragma once

#include "RibSet.h"

#include <QVector>
#include <QWidget>

// A widget that shows a rib set as RibSetDrawing draws it: the panel from above, or the ribs.
class RibSetView : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { Plan, Ribs };

    explicit RibSetView(Kind kind, QWidget* parent = nullptr);

    // An empty set leaves the view black.
    void setRibs(const QVector<Ribs::Rib>& ribs);
    const QVector<Ribs::Rib>& ribs() const { return m_ribs; }
    Kind kind() const { return m_kind; }

    QSize sizeHint() const override { return {560, m_kind == Kind::Plan ? 200 : 300}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    QVector<Ribs::Rib> m_ribs;
};
