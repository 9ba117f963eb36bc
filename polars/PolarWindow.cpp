#include "PolarWindow.h"

#include "Analysis.h"
#include "DataSource.h"
#include "DbError.h"
#include "PolarCharts.h"
#include "UserDialogs.h"
#include "WorkingReynolds.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <algorithm>

namespace {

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
    // A rectangle drawn with the mouse zooms in; the right button zooms out.
    view->setRubberBand(QChartView::RectangleRubberBand);
    return view;
}

QString legend(const PolarStore::StoredPolar& p)
{
    return QStringLiteral("%1 — %2, Ncrit %3").arg(p.name, WorkingReynolds::label(p.reynolds)).arg(p.ncrit);
}

bool sameConditions(const PolarStore::StoredPolar& a, const PolarStore::StoredPolar& b)
{
    return a.reynolds == b.reynolds && a.ncrit == b.ncrit && a.mach == b.mach;
}

} // namespace

PolarWindow::PolarWindow(UserDialogs& dialogs, QWidget* parent) : QWidget(parent, Qt::Window), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Polaire"));
    setWindowTitle(QStringLiteral("Polaire"));
    auto* layout = new QVBoxLayout(this);
    Conditions = new QLabel(this);
    Conditions->setObjectName(QStringLiteral("Conditions"));
    Conditions->setWordWrap(true);
    layout->addWidget(Conditions);
    Legende = new QLabel(this);
    Legende->setObjectName(QStringLiteral("Legende"));
    Legende->setWordWrap(true);
    Legende->setTextFormat(Qt::RichText);
    layout->addWidget(Legende);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Comparer avec"), this));
    ProfilAjoute = new QComboBox(this);
    ProfilAjoute->setObjectName(QStringLiteral("ProfilAjoute"));
    ProfilAjoute->setEditable(true);
    ProfilAjoute->setInsertPolicy(QComboBox::NoInsert);
    ProfilAjoute->setMinimumContentsLength(14);
    ProfilAjoute->setToolTip(QStringLiteral("Un profil de la collection dont une polaire s'ajoute aux courbes"));
    ReynoldsAjoute = new QComboBox(this);
    ReynoldsAjoute->setObjectName(QStringLiteral("ReynoldsAjoute"));
    ReynoldsAjoute->setToolTip(QStringLiteral("Laquelle de ses polaires : ses nombres de Reynolds"));
    CommandAjouter = new QPushButton(QStringLiteral("Ajouter"), this);
    CommandAjouter->setObjectName(QStringLiteral("CommandAjouter"));
    CommandRetirer = new QPushButton(QStringLiteral("Retirer les ajouts"), this);
    CommandRetirer->setObjectName(QStringLiteral("CommandRetirer"));
    CommandZoom = new QPushButton(QStringLiteral("Zoom initial"), this);
    CommandZoom->setObjectName(QStringLiteral("CommandZoom"));
    CommandZoom->setToolTip(QStringLiteral("Les échelles d'origine ; un rectangle tracé à la souris agrandit, le "
                                           "bouton droit réduit"));
    CommandCsv = new QPushButton(QStringLiteral("Exporter CSV…"), this);
    CommandCsv->setObjectName(QStringLiteral("CommandCsv"));
    CommandCsv->setToolTip(QStringLiteral("Les points des polaires tracées, un par ligne, pour un tableur"));
    for (QWidget* w : std::initializer_list<QWidget*>{ProfilAjoute, ReynoldsAjoute, CommandAjouter, CommandRetirer})
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(CommandZoom);
    row->addWidget(CommandCsv);
    layout->addLayout(row);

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
    resize(980, 760);

    connect(ProfilAjoute, &QComboBox::currentTextChanged, this, [this] { fillReynoldsChoices(); });
    connect(CommandAjouter, &QPushButton::clicked, this, [this] {
        const QVariant re = ReynoldsAjoute->currentData();
        addPolar(ProfilAjoute->currentText().trimmed(), re.isValid() ? std::optional<double>(re.toDouble()) : std::nullopt);
    });
    connect(CommandRetirer, &QPushButton::clicked, this, [this] {
        m_added.clear();
        redraw();
    });
    connect(CommandZoom, &QPushButton::clicked, this, [this] { redraw(); });
    connect(CommandCsv, &QPushButton::clicked, this, [this] {
        const QString path = m_dialogs.saveFile(QStringLiteral("Exporter les polaires"),
                                                (m_currentName.isEmpty() ? QStringLiteral("polaires") : m_currentName) +
                                                    QStringLiteral(".csv"),
                                                QStringLiteral("Fichiers CSV (*.csv)"));
        if (!path.isEmpty())
            exportCsv(path);
    });
}

void PolarWindow::showProfile(const QSqlDatabase& db, const QString& name, std::optional<double> reynolds)
{
    const bool otherCollection = !m_db.isValid() || m_db.connectionName() != db.connectionName();
    m_db = db;
    if (otherCollection)
        fillChoices();
    std::optional<PolarStore::StoredPolar> polar;
    try {
        const QList<PolarStore::StoredPolar> all = PolarStore::polars(db, name);
        const auto at = std::find_if(all.begin(), all.end(), [&](const PolarStore::StoredPolar& p) {
            return reynolds && p.reynolds == *reynolds && p.ncrit == WorkingReynolds::FiguresNcrit && p.mach == 0;
        });
        if (at != all.end())
            polar = *at;
        else if (!all.isEmpty())
            polar = all.first();
    } catch (const DbError&) {
        // A collection that cannot be read now shows as a profile without a polar.
    }
    showPolar(name, polar);
}

void PolarWindow::showPolar(const QString& name, const std::optional<PolarStore::StoredPolar>& polar)
{
    m_currentName = name;
    m_current = polar;
    if (m_current)
        m_current->name = name;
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
    redraw();
}

bool PolarWindow::addPolar(const QString& name, std::optional<double> reynolds)
{
    QList<PolarStore::StoredPolar> all;
    try {
        if (m_db.isValid())
            all = PolarStore::polars(m_db, name);
    } catch (const DbError&) {
    }
    const auto found = std::find_if(all.begin(), all.end(), [&](const PolarStore::StoredPolar& p) {
        return !reynolds || p.reynolds == *reynolds;
    });
    if (found == all.end()) {
        m_dialogs.message(reynolds ? QStringLiteral("Le profil %1 n'a pas de polaire à %2.")
                                         .arg(name, WorkingReynolds::label(*reynolds))
                                   : QStringLiteral("Le profil %1 n'a pas de polaire : menu Analyse, « Calculer "
                                                    "les caractéristiques… ».")
                                         .arg(name),
                          QStringLiteral("Polaire"), UserDialogs::Icon::Information);
        return false;
    }
    PolarStore::StoredPolar polar = *found;
    const auto same = [&](const PolarStore::StoredPolar& p) {
        return p.id == polar.id || (p.name == polar.name && sameConditions(p, polar));
    };
    if ((m_current && same(*m_current)) || std::any_of(m_added.begin(), m_added.end(), same))
        return true;
    m_added.append(polar);
    redraw();
    return true;
}

QList<PolarStore::StoredPolar> PolarWindow::polars() const
{
    QList<PolarStore::StoredPolar> out;
    if (m_current)
        out.append(*m_current);
    out += m_added;
    return out;
}

bool PolarWindow::exportCsv(const QString& path)
{
    const QByteArray text = PolarCharts::csv(polars());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        m_dialogs.message(QStringLiteral("Impossible d'écrire %1 : %2").arg(path, file.errorString()),
                          QStringLiteral("Polaire"), UserDialogs::Icon::Warning);
        return false;
    }
    return true;
}

void PolarWindow::fillChoices()
{
    const QString typed = ProfilAjoute->currentText();
    ProfilAjoute->clear();
    try {
        ProfilAjoute->addItems(DataSource::profileNames(m_db));
    } catch (const DbError&) {
    }
    ProfilAjoute->setEditText(typed);
}

void PolarWindow::fillReynoldsChoices()
{
    ReynoldsAjoute->clear();
    if (!m_db.isValid())
        return;
    try {
        QList<double> seen;
        for (const PolarStore::StoredPolar& p : PolarStore::polars(m_db, ProfilAjoute->currentText().trimmed())) {
            if (seen.contains(p.reynolds))
                continue;
            seen.append(p.reynolds);
        }
        std::sort(seen.begin(), seen.end());
        for (double re : std::as_const(seen))
            ReynoldsAjoute->addItem(WorkingReynolds::label(re), re);
    } catch (const DbError&) {
    }
}

void PolarWindow::redraw()
{
    using PolarCharts::Curve;
    const QList<PolarStore::StoredPolar> shown = polars();
    QList<Curve> czAlpha, czCx, cmAlpha, finesse;
    QList<QList<PolarStore::Point>> points;
    for (int i = 0; i < shown.size(); ++i) {
        const PolarStore::StoredPolar& polar = shown[i];
        const QColor colour = PolarCharts::colour(i);
        const QString label = legend(polar);
        Curve a{label, colour, {}, {}}, b{label, colour, {}, {}}, c{label, colour, {}, {}}, d{label, colour, {}, {}};
        const PolarStore::Values& v = polar.values;
        const bool first = i == 0 && m_current;
        for (const PolarStore::Point& p : polar.points) {
            a.points.append({p.alpha, p.cz});
            b.points.append({p.cx, p.cz});
            c.points.append({p.alpha, p.cm});
            if (p.cx > 0)
                d.points.append({p.alpha, p.cz / p.cx});
            // The characteristics read off the current profile's curves (Czmax, fmax, Cxmin), in red.
            if (first && v.czmax && p.cz == *v.czmax && !a.mark)
                a.mark = QPointF(p.alpha, p.cz);
            if (first && v.fmax && p.cx > 0 && p.cz / p.cx == *v.fmax && !d.mark)
                d.mark = QPointF(p.alpha, p.cz / p.cx);
            if (first && v.cxmin && 10000 * p.cx == *v.cxmin && !b.mark)
                b.mark = QPointF(p.cx, p.cz);
        }
        czAlpha.append(a);
        czCx.append(b);
        cmAlpha.append(c);
        finesse.append(d);
        points.append(polar.points);
    }
    // Without a polar the charts keep their axes and one empty curve.
    if (shown.isEmpty()) {
        czAlpha.append(Curve{});
        czCx.append(Curve{});
        cmAlpha.append(Curve{});
        finesse.append(Curve{});
    }
    Legende->setText(shown.size() > 1 ? PolarCharts::legend(czAlpha) : QString());
    Legende->setVisible(shown.size() > 1);
    PolarCharts::draw(CzAlpha, czAlpha, QStringLiteral("α (°)"), QStringLiteral("Cz"));
    PolarCharts::draw(CzCx, czCx, QStringLiteral("Cx"), QStringLiteral("Cz"),
                      shown.isEmpty() ? std::nullopt
                                      : std::optional<std::pair<double, double>>(PolarCharts::usefulDragRange(points)));
    PolarCharts::draw(CmAlpha, cmAlpha, QStringLiteral("α (°)"), QStringLiteral("Cm"));
    PolarCharts::draw(FinesseAlpha, finesse, QStringLiteral("α (°)"), QStringLiteral("Cz/Cx"));
}
