/*
 * Builds the Polaire window and keeps what it draws: the current profile's polar (stored, made
 * between stored ones, or read along the flight), the stored polars it came from, and the polars
 * added to compare. showProfile asks WorkingReynolds for a polar at the working conditions and
 * falls back to the nearest stored one. setCurrent resets the current polar and how it was made,
 * so callers fill the made text after it. drawn turns this state into an ordered list of curves
 * with labels and CSV names, which redraw spreads over the four charts and exportCsv writes out.
 */
#include "PolarWindow.h"

#include "Analysis.h"
#include "DataSource.h"
#include "DbError.h"
#include "PolarCharts.h"
#include "UserDialogs.h"
#include "WorkingReynolds.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QChartView* chartView(QWidget* parent, const QString& name, const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    // The chart's own legend stays hidden; the label Legende names the curves instead.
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

// "le long du vol à charge 35 g/dm², corde 220 mm", "à Re 141 421": where the model flies.
QString flyingAt(const WorkingReynolds::Conditions& conditions)
{
    // Not at a wing loading: the fixed Reynolds number alone.
    if (!conditions.atWingLoading())
        return QStringLiteral("à %1").arg(WorkingReynolds::label(conditions.reynolds));
    // The conditions as the main window writes them, inside a sentence.
    QString loading = conditions.label();
    // The first letter is lowered so the label reads mid-sentence; an empty label is left as it
    // is.
    if (!loading.isEmpty())
        loading[0] = loading[0].toLower();
    return QStringLiteral("le long du vol à %1").arg(loading);
}

// Out of the stored polars' range, the one nearest the working Reynolds number tells the most;
// the latest when none is at the working Ncrit.
std::optional<PolarStore::StoredPolar> nearest(const QList<PolarStore::StoredPolar>& all, double reynolds)
{
    // Only polars at the figures' Ncrit, Mach 0 and a positive Reynolds number compete. The
    // distance is |ln(Re/working)|, so ratios count rather than differences: at working 150 000,
    // 100 000 scores 0.405 and 200 000 scores 0.288, so 200 000 wins. On a tie the earlier polar
    // is kept.
    std::optional<PolarStore::StoredPolar> found;
    const auto distance = [reynolds](const PolarStore::StoredPolar& p) {
        return std::abs(std::log(p.reynolds / reynolds));
    };
    for (const PolarStore::StoredPolar& p : all)
        if (p.ncrit == WorkingReynolds::FiguresNcrit && p.mach == 0 && p.reynolds > 0 &&
            (!found || distance(p) < distance(*found)))
            found = p;
    // No candidate: the first polar of the list.
    if (!found && !all.isEmpty())
        found = all.first();
    return found;
}

bool sameConditions(const PolarStore::StoredPolar& a, const PolarStore::StoredPolar& b)
{
    // Exact equality of all three conditions; names are compared by the caller.
    return a.reynolds == b.reynolds && a.ncrit == b.ncrit && a.mach == b.mach;
}

} // namespace

// Qt::Window makes it a top-level window even when it has a parent.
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
    // Rich text, because PolarCharts::legend returns HTML spans.
    Legende->setTextFormat(Qt::RichText);
    layout->addWidget(Legende);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Comparer avec"), this));
    ProfilAjoute = new QComboBox(this);
    ProfilAjoute->setObjectName(QStringLiteral("ProfilAjoute"));
    ProfilAjoute->setEditable(true);
    // Editable so a name can be typed, but typing never adds the name to the list.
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
    CheckSources = new QCheckBox(QStringLiteral("Polaires sources"), this);
    CheckSources->setObjectName(QStringLiteral("CheckSources"));
    CheckSources->setToolTip(QStringLiteral("Trace aussi, en tirets, les polaires enregistrées dont la polaire "
                                            "montrée est tirée : celles entre lesquelles elle est interpolée, ou "
                                            "lue le long du vol"));
    // Enabled by redraw only when the current polar was made and has sources.
    CheckSources->setEnabled(false);
    CommandZoom = new QPushButton(QStringLiteral("Zoom initial"), this);
    CommandZoom->setObjectName(QStringLiteral("CommandZoom"));
    CommandZoom->setToolTip(QStringLiteral("Les échelles d'origine ; un rectangle tracé à la souris agrandit, le "
                                           "bouton droit réduit"));
    CommandCsv = new QPushButton(QStringLiteral("Exporter CSV…"), this);
    CommandCsv->setObjectName(QStringLiteral("CommandCsv"));
    CommandCsv->setToolTip(QStringLiteral("Les points des polaires tracées, un par ligne, pour un tableur"));
    for (QWidget* w : std::initializer_list<QWidget*>{ProfilAjoute, ReynoldsAjoute, CommandAjouter, CommandRetirer})
        row->addWidget(w);
    row->addSpacing(12);
    row->addWidget(CheckSources);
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
    // The stretch factor gives the charts all the spare height.
    layout->addLayout(grid, 1);
    resize(980, 760);

    // Each typed or chosen profile refills its Reynolds choices.
    connect(ProfilAjoute, &QComboBox::currentTextChanged, this, [this] { fillReynoldsChoices(); });
    connect(CommandAjouter, &QPushButton::clicked, this, [this] {
        // An item's data is its Reynolds number; with no item, none is passed and addPolar takes
        // the first polar it reads.
        const QVariant re = ReynoldsAjoute->currentData();
        addPolar(ProfilAjoute->currentText().trimmed(), re.isValid() ? std::optional<double>(re.toDouble()) : std::nullopt);
    });
    connect(CommandRetirer, &QPushButton::clicked, this, [this] {
        m_added.clear();
        redraw();
    });
    connect(CheckSources, &QCheckBox::toggled, this, [this] { redraw(); });
    // Redrawing rebuilds the series and refits every axis, which undoes any mouse zoom.
    connect(CommandZoom, &QPushButton::clicked, this, [this] { redraw(); });
    connect(CommandCsv, &QPushButton::clicked, this, [this] {
        const QString path = m_dialogs.saveFile(QStringLiteral("Exporter les polaires"),
                                                (m_currentName.isEmpty() ? QStringLiteral("polaires") : m_currentName) +
                                                    QStringLiteral(".csv"),
                                                QStringLiteral("Fichiers CSV (*.csv)"));
        // An empty path is taken as no file chosen.
        if (!path.isEmpty())
            exportCsv(path);
    });
}

void PolarWindow::showProfile(const QSqlDatabase& db, const QString& name,
                              const WorkingReynolds::Conditions& conditions)
{
    // Called first so the comparison list follows db even when no polar is found.
    setCollection(db);
    std::optional<WorkingReynolds::WorkingPolar> working;
    QList<PolarStore::StoredPolar> all;
    QString why;
    try {
        // When no polar can be had at the conditions, every stored polar is read for the fallback;
        // the reason is kept only for the Outside and None sources.
        working = WorkingReynolds::polarAt(db, name, conditions);
        if (!working) {
            all = PolarStore::polars(db, name);
            const WorkingReynolds::Source source = WorkingReynolds::at(db, name, conditions).source;
            if (source.kind == WorkingReynolds::Source::Outside || source.kind == WorkingReynolds::Source::None)
                why = source.text();
        }
    } catch (const DbError&) {
        // A collection that cannot be read now shows as a profile without a polar.
    }
    // A stored polar at the conditions is shown like any stored one, with no made text.
    if (working && working->source.kind == WorkingReynolds::Source::Stored) {
        showPolar(name, working->polar);
        return;
    }
    if (working) {
        // setCurrent clears m_made, m_madeConditions and m_sources, so they are set again below
        // it.
        setCurrent(name, working->polar);
        const WorkingReynolds::Source& source = working->source;
        const QString ncrit = QStringLiteral("Ncrit %1").arg(working->polar.ncrit);
        // Along the flight the Reynolds number varies, so only Ncrit goes in the conditions and
        // the range low..high goes in the made text.
        if (source.kind == WorkingReynolds::Source::Flight) {
            m_madeConditions = ncrit;
            m_made = QStringLiteral("polaire %1 (Re %2 à %3)")
                         .arg(flyingAt(conditions), WorkingReynolds::grouped(source.low),
                              WorkingReynolds::grouped(source.high));
        } else {
            m_madeConditions = QStringLiteral("%1, %2").arg(WorkingReynolds::label(working->polar.reynolds), ncrit);
            m_made = QStringLiteral("polaire interpolée entre %1 et %2")
                         .arg(WorkingReynolds::grouped(source.low), WorkingReynolds::grouped(source.high));
        }
        m_sources = working->sources;
        setWindowTitle(QStringLiteral("Polaire — %1 — %2 — %3").arg(name, m_madeConditions, m_made));
        // Read from m_current, which setCurrent has already renamed to the profile; the second
        // line is dropped when the text is empty.
        const QString characteristics = Analysis::characteristicsText(*m_current);
        Conditions->setText(QStringLiteral("%1 : %2 — %3").arg(name, m_madeConditions, m_made) +
                            (characteristics.isEmpty() ? QString() : QLatin1Char('\n') + characteristics));
        redraw();
        return;
    }
    // Neither stored nor made: the nearest stored polar, or none.
    const std::optional<PolarStore::StoredPolar> other = nearest(all, conditions.reynolds);
    showPolar(name, other);
    // showPolar has already written this polar's own conditions; the notice goes before them.
    if (other) {
        // Said first: the curves are not at the conditions the rest of the program works at.
        Conditions->setText(QStringLiteral("Pas de polaire %1%2. Polaire à %3 montrée.\n")
                                .arg(flyingAt(conditions), why.isEmpty() ? QString() : QStringLiteral(" — ") + why,
                                     WorkingReynolds::label(other->reynolds)) +
                            Conditions->text());
    }
}

void PolarWindow::showProfile(const QSqlDatabase& db, const QString& name, std::optional<double> reynolds)
{
    // A Reynolds number becomes conditions with only it set and every other field at its default,
    // so the first overload handles it.
    if (reynolds) {
        WorkingReynolds::Conditions conditions;
        conditions.reynolds = *reynolds;
        showProfile(db, name, conditions);
        return;
    }
    setCollection(db);
    std::optional<PolarStore::StoredPolar> polar;
    try {
        // Without a Reynolds number, the latest polar; a read error leaves none.
        polar = PolarStore::latest(db, name);
    } catch (const DbError&) {
        // A collection that cannot be read now shows as a profile without a polar.
    }
    showPolar(name, polar);
}

void PolarWindow::setCollection(const QSqlDatabase& db)
{
    // Collections are told apart by connection name. m_db always takes the new handle, but the
    // names are reloaded only when there was none before or the name changed.
    const bool otherCollection = !m_db.isValid() || m_db.connectionName() != db.connectionName();
    m_db = db;
    if (otherCollection)
        fillChoices();
}

void PolarWindow::setCurrent(const QString& name, const std::optional<PolarStore::StoredPolar>& polar)
{
    m_currentName = name;
    m_current = polar;
    // The polar takes the profile's name, which legends and the CSV file show.
    if (m_current)
        m_current->name = name;
    // Clears what only a made polar has; a stored one leaves them empty, and that is how the rest
    // of the window tells the two apart.
    m_made.clear();
    m_madeConditions.clear();
    m_sources.clear();
}

void PolarWindow::showPolar(const QString& name, const std::optional<PolarStore::StoredPolar>& polar)
{
    setCurrent(name, polar);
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
        // A read error or a missing collection counts as no polar.
        if (m_db.isValid())
            all = PolarStore::polars(m_db, name);
    } catch (const DbError&) {
    }
    // With no Reynolds number the first polar read is taken; otherwise the first at exactly that
    // value.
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
        // The same id, or the same name and conditions, counts as already shown: true is returned
        // without a second curve, even when it is the current polar.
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

QList<PolarStore::StoredPolar> PolarWindow::sources() const
{
    // None unless a current polar was made (m_made set) and the box is ticked.
    if (!m_current || m_made.isEmpty() || !CheckSources->isChecked())
        return {};
    QList<PolarStore::StoredPolar> out = m_sources;
    // Ascending Reynolds number, so that redraw shades them from lighter to darker.
    std::sort(out.begin(), out.end(), [](const PolarStore::StoredPolar& a, const PolarStore::StoredPolar& b) {
        return a.reynolds < b.reynolds;
    });
    return out;
}

QList<PolarWindow::Drawn> PolarWindow::drawn() const
{
    QList<Drawn> out;
    if (m_current) {
        // A stored polar takes the usual legend; a made one gets its name, conditions and how it
        // was made, and its CSV name says how too.
        if (m_made.isEmpty())
            out.append({*m_current, legend(*m_current), m_currentName});
        else
            out.append({*m_current, QStringLiteral("%1 — %2 — %3").arg(m_currentName, m_madeConditions, m_made),
                        QStringLiteral("%1 (%2)").arg(m_currentName, m_made)});
        // Each source is a copy renamed to the current profile and flagged, so it is drawn dashed
        // and shaded.
        for (PolarStore::StoredPolar source : sources()) {
            source.name = m_currentName;
            out.append({source, legend(source) + QStringLiteral(" (source)"),
                        QStringLiteral("%1 (source)").arg(m_currentName), true});
        }
    }
    for (const PolarStore::StoredPolar& added : m_added)
        out.append({added, legend(added), added.name});
    return out;
}

bool PolarWindow::exportCsv(const QString& path)
{
    QList<PolarStore::StoredPolar> shown;
    for (const Drawn& d : drawn()) {
        shown.append(d.polar);
        // Each polar goes into the file under its CSV name rather than its stored name.
        shown.last().name = d.csvName;
    }
    const QByteArray text = PolarCharts::csv(shown);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed or short
    // write leaves any earlier file as it was.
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
    // Clearing the list also clears the edit text, so the typed text is kept and put back; both
    // steps refill the Reynolds choices through currentTextChanged.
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
    // Without a collection the list stays empty.
    if (!m_db.isValid())
        return;
    try {
        // Each distinct Reynolds number of the profile's polars, in ascending order; the item's
        // data is the number that Ajouter reads back.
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
    CheckSources->setEnabled(m_current && !m_made.isEmpty() && !m_sources.isEmpty());
    const QList<Drawn> shown = drawn();
    // Counted before the loop so that shade spreads the sources over their whole count.
    const int sourceCount = int(std::count_if(shown.begin(), shown.end(), [](const Drawn& d) { return d.source; }));
    QList<Curve> czAlpha, czCx, cmAlpha, finesse;
    QList<QList<PolarStore::Point>> points;
    // Separate counters: non-source curves take colours 0, 1, 2…, so the current polar has colour
    // 0. The sources take shades of colour 0 without using up a colour.
    int colours = 0;
    int shades = 0;
    for (int i = 0; i < shown.size(); ++i) {
        const PolarStore::StoredPolar& polar = shown[i].polar;
        // The sources are drawn in shades of the current polar's colour, so that they read as its,
        // lighter at a lower Reynolds number.
        const QColor colour = shown[i].source
                                  ? PolarCharts::shade(PolarCharts::colour(0), shades++, sourceCount)
                                  : PolarCharts::colour(colours++);
        const QString& label = shown[i].label;
        const bool dashed = shown[i].source;
        Curve a{label, colour, {}, {}, dashed}, b{label, colour, {}, {}, dashed}, c{label, colour, {}, {}, dashed},
            d{label, colour, {}, {}, dashed};
        const PolarStore::Values& v = polar.values;
        // Only the first drawn polar, when a current one exists, is the current profile's; added
        // polars get no marks.
        const bool first = i == 0 && m_current;
        for (const PolarStore::Point& p : polar.points) {
            a.points.append({p.alpha, p.cz});
            b.points.append({p.cx, p.cz});
            c.points.append({p.alpha, p.cm});
            // Cz/Cx needs a positive Cx; points with Cx of 0 or below are left out of that curve
            // only.
            if (p.cx > 0)
                d.points.append({p.alpha, p.cz / p.cx});
            // The characteristics read off the current profile's curves (Czmax, fmax, Cxmin), in red.
            if (first && v.czmax && p.cz == *v.czmax && !a.mark)
                a.mark = QPointF(p.alpha, p.cz);
            if (first && v.fmax && p.cx > 0 && p.cz / p.cx == *v.fmax && !d.mark)
                d.mark = QPointF(p.alpha, p.cz / p.cx);
            // Cxmin is compared with 10 000 times Cx: Cx 0.0065 matches a Cxmin of 65.
            if (first && v.cxmin && 10000 * p.cx == *v.cxmin && !b.mark)
                b.mark = QPointF(p.cx, p.cz);
        }
        czAlpha.append(a);
        czCx.append(b);
        cmAlpha.append(c);
        finesse.append(d);
        // The raw points of each polar, kept for the drag range of Cz(Cx).
        points.append(polar.points);
    }
    // Without a polar the charts keep their axes and one empty curve.
    if (shown.isEmpty()) {
        czAlpha.append(Curve{});
        czCx.append(Curve{});
        cmAlpha.append(Curve{});
        finesse.append(Curve{});
    }
    // A made polar is named even alone: the title of the charts does not say how it was made.
    const bool named = shown.size() > 1 || (m_current && !m_made.isEmpty());
    // Built from the Cz(α) curves; every chart's curves carry the same labels and colours.
    Legende->setText(named ? PolarCharts::legend(czAlpha) : QString());
    Legende->setVisible(named);
    PolarCharts::draw(CzAlpha, czAlpha, QStringLiteral("α (°)"), QStringLiteral("Cz"));
    // With polars shown, x is fitted to the useful drag range so the stalled points fall off the
    // right. With none, x fits the empty curve, and fitAxis widens that to -1..1.
    PolarCharts::draw(CzCx, czCx, QStringLiteral("Cx"), QStringLiteral("Cz"),
                      shown.isEmpty() ? std::nullopt
                                      : std::optional<std::pair<double, double>>(PolarCharts::usefulDragRange(points)));
    PolarCharts::draw(CmAlpha, cmAlpha, QStringLiteral("α (°)"), QStringLiteral("Cm"));
    PolarCharts::draw(FinesseAlpha, finesse, QStringLiteral("α (°)"), QStringLiteral("Cz/Cx"));
}
