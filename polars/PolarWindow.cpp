#include "PolarWindow.h"

#include "Analysis.h"
#include "DbError.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <functional>

namespace {

using Curve = std::function<QPointF(const PolarStore::Point&)>;

QChartView* chartView(QWidget* parent, const QString& name, const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(320, 240);
    return view;
}

// Axis ends on round values a little beyond the data.
void fitAxis(QValueAxis* axis, double low, double high)
{
    if (!(high > low)) {
        low -= 1;
        high += 1;
    }
    const double margin = (high - low) * 0.05;
    axis->setRange(low - margin, high + margin);
    axis->applyNiceNumbers();
}

void draw(QChartView* view, const QList<PolarStore::Point>& points, const Curve& curve, const QString& xTitle,
          const QString& yTitle, std::optional<QPointF> mark = std::nullopt)
{
    QChart* chart = view->chart();
    chart->removeAllSeries();
    // The chart gives up an axis it removes: the axes of the polar before are deleted here.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto* line = new QLineSeries;
    line->setPointsVisible(true);
    QPen pen(QColor(0, 90, 170));
    pen.setWidthF(1.6);
    line->setPen(pen);
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool first = true;
    for (const PolarStore::Point& p : points) {
        const QPointF q = curve(p);
        line->append(q);
        xmin = first ? q.x() : std::min(xmin, q.x());
        xmax = first ? q.x() : std::max(xmax, q.x());
        ymin = first ? q.y() : std::min(ymin, q.y());
        ymax = first ? q.y() : std::max(ymax, q.y());
        first = false;
    }
    chart->addSeries(line);
    auto* x = new QValueAxis;
    auto* y = new QValueAxis;
    x->setTitleText(xTitle);
    y->setTitleText(yTitle);
    x->setLabelFormat(QStringLiteral("%.3g"));
    y->setLabelFormat(QStringLiteral("%.3g"));
    fitAxis(x, xmin, xmax);
    fitAxis(y, ymin, ymax);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    line->attachAxis(x);
    line->attachAxis(y);
    if (mark) {
        // The characteristic read off this curve (Czmax, fmax, Cxmin), in red.
        auto* dot = new QScatterSeries;
        dot->setMarkerSize(9);
        dot->setColor(QColor(200, 0, 0));
        dot->setBorderColor(QColor(200, 0, 0));
        dot->append(*mark);
        chart->addSeries(dot);
        dot->attachAxis(x);
        dot->attachAxis(y);
    }
}

} // namespace

PolarWindow::PolarWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Polaire"));
    setWindowTitle(QStringLiteral("Polaire"));
    auto* layout = new QVBoxLayout(this);
    Conditions = new QLabel(this);
    Conditions->setObjectName(QStringLiteral("Conditions"));
    Conditions->setWordWrap(true);
    layout->addWidget(Conditions);
    auto* grid = new QGridLayout;
    CzAlpha = chartView(this, QStringLiteral("CzAlpha"), QStringLiteral("Cz (α)"));
    CzCx = chartView(this, QStringLiteral("CzCx"), QStringLiteral("Cz (Cx)"));
    CmAlpha = chartView(this, QStringLiteral("CmAlpha"), QStringLiteral("Cm (α)"));
    FinesseAlpha = chartView(this, QStringLiteral("FinesseAlpha"), QStringLiteral("Cz/Cx (α)"));
    grid->addWidget(CzAlpha, 0, 0);
    grid->addWidget(CzCx, 0, 1);
    grid->addWidget(CmAlpha, 1, 0);
    grid->addWidget(FinesseAlpha, 1, 1);
    layout->addLayout(grid, 1);
    resize(900, 680);
}

void PolarWindow::showProfile(const QSqlDatabase& db, const QString& name)
{
    std::optional<PolarStore::StoredPolar> polar;
    try {
        polar = PolarStore::latest(db, name);
    } catch (const DbError&) {
        // A collection that cannot be read now shows as a profile without a polar.
    }
    showPolar(name, polar);
}

void PolarWindow::showPolar(const QString& name, const std::optional<PolarStore::StoredPolar>& polar)
{
    const QList<PolarStore::Point> points = polar ? polar->points : QList<PolarStore::Point>{};
    if (polar) {
        const QString conditions = Analysis::conditionsText(*polar);
        setWindowTitle(QStringLiteral("Polaire — %1 — %2").arg(name, conditions));
        Conditions->setText(
            QStringLiteral("%1 : %2\n%3").arg(name, conditions, Analysis::characteristicsText(*polar)));
    } else {
        setWindowTitle(QStringLiteral("Polaire — %1").arg(name));
        Conditions->setText(
            QStringLiteral("Aucune polaire n'a été calculée pour le profil %1 : menu Analyse, "
                           "« Calculer les caractéristiques… ».")
                .arg(name));
    }
    const PolarStore::Values v = polar ? polar->values : PolarStore::Values{};
    std::optional<QPointF> czmax, fmax, cxmin;
    for (const PolarStore::Point& p : points) {
        if (v.czmax && p.cz == *v.czmax && !czmax)
            czmax = QPointF(p.alpha, p.cz);
        if (v.fmax && p.cx > 0 && p.cz / p.cx == *v.fmax && !fmax)
            fmax = QPointF(p.alpha, p.cz / p.cx);
        if (v.cxmin && 10000 * p.cx == *v.cxmin && !cxmin)
            cxmin = QPointF(p.cx, p.cz);
    }
    draw(
        CzAlpha, points, [](const PolarStore::Point& p) { return QPointF(p.alpha, p.cz); },
        QStringLiteral("α (°)"), QStringLiteral("Cz"), czmax);
    draw(
        CzCx, points, [](const PolarStore::Point& p) { return QPointF(p.cx, p.cz); }, QStringLiteral("Cx"),
        QStringLiteral("Cz"), cxmin);
    draw(
        CmAlpha, points, [](const PolarStore::Point& p) { return QPointF(p.alpha, p.cm); },
        QStringLiteral("α (°)"), QStringLiteral("Cm"));
    QList<PolarStore::Point> finesse;
    for (const PolarStore::Point& p : points)
        if (p.cx > 0)
            finesse.append(p);
    draw(
        FinesseAlpha, finesse, [](const PolarStore::Point& p) { return QPointF(p.alpha, p.cz / p.cx); },
        QStringLiteral("α (°)"), QStringLiteral("Cz/Cx"), fmax);
}
