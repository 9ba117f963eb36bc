#pragma once

#include <QPointF>
#include <QString>
#include <QTransform>
#include <QVector>
#include <QWidget>

// Two outlines of a section drawn over each other at the same true scale, on the black of the
// program's plot: the original in green, the modified one in yellow, with the chord line and its
// tenths. Both are in the chord frame (leading edge at 0, trailing edge at 1), drawn with the
// leading edge on the right as the main window draws sections.
class SectionPreview : public QWidget
{
    Q_OBJECT

public:
    explicit SectionPreview(QWidget* parent = nullptr);

    // The modified outline may be empty: the original is then drawn alone.
    void setOutlines(const QVector<QPointF>& original, const QVector<QPointF>& modified);
    QVector<QPointF> original() const { return m_original; }
    QVector<QPointF> modified() const { return m_modified; }

    // From chord units to pixels: the same scale along x and y, x to the left, y upwards, both
    // outlines in view.
    QTransform transform() const;

    QSize sizeHint() const override { return {520, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<QPointF> m_original;
    QVector<QPointF> m_modified;
};
