/*
 * Builds the analysis layer between XFoil runs and the database. It picks the profiles to compute
 * under some conditions, loads their points as jobs, and turns each XfoilResult into a stored
 * polar and a one-line French report. It also formats characteristics, conditions and a
 * remaining-time estimate for display. toStored and toPolar convert between the run's Polar and
 * PolarStore's record field by field, so a field added to one must be carried in both.
 */
#include "Analysis.h"

#include "Conversions.h"
#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "ProfileStore.h"
#include "Statements.h"
#include "WorkingReynolds.h"

#include <algorithm>

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <cmath>

namespace {

// Where a characteristic read at one angle of the polar stands: inside the converged range with
// both neighbours converged, at its edge (the true value may lie beyond), or beside an angle that
// did not converge (it may lie there).
QString doubt(const PolarStore::StoredPolar& polar, qsizetype i)
{
    const QList<PolarStore::Point>& pts = polar.points;
    // i is -1 when indexOf found no point with a positive Cx, and one point has no neighbours to
    // judge by; either way no remark is added.
    if (i < 0 || pts.size() < 2)
        return {};
    // The first or last point of the polar is always "at the edge", whatever its neighbours.
    if (i == 0 || i == pts.size() - 1)
        return QStringLiteral(" (en bord de polaire)");
    const double step = polar.alphaStep;
    // A gap wider than one step means an angle between them is missing from the stored points. The
    // 1.001 factor absorbs rounding: with step 0.5, neighbours at 2.0 and 2.5 pass, but 2.0 and
    // 3.0 (gap 1.0) are flagged.
    if (pts[i].alpha - pts[i - 1].alpha > step * 1.001 || pts[i + 1].alpha - pts[i].alpha > step * 1.001)
        return QStringLiteral(" (incidence voisine non convergée)");
    return {};
}

// Returns the index of the point that better ranks first, or -1 when none qualifies. Points with
// Cx of zero or less are skipped, which also keeps the fmax comparison's Cz/Cx from dividing by
// zero. Because better is strict, a tie keeps the earlier angle.
qsizetype indexOf(const QList<PolarStore::Point>& pts, const auto& better)
{
    qsizetype best = -1;
    for (qsizetype i = 0; i < pts.size(); ++i)
        if (pts[i].cx > 0 && (best < 0 || better(pts[i], pts[best])))
            best = i;
    return best;
}

QString characteristicsText(const PolarStore::Values& v, const PolarStore::StoredPolar& polar)
{
    const QList<PolarStore::Point>& pts = polar.points;
    QStringList parts;
    if (v.czmax) {
        QString czmax = QStringLiteral("Czmax ") + PatternText(*v.czmax, 3);
        // When Cz still rises at the last angle, the value is only a lower bound and the sweep's
        // end angle is shown instead of a doubt remark.
        if (polar.czmaxAtSweepEnd)
            czmax += QStringLiteral(" (au moins : Cz croît encore à %1°)")
                         .arg(PatternText(polar.points.last().alpha, 2));
        else
            czmax += doubt(polar, indexOf(pts, [](const auto& a, const auto& b) { return a.cz > b.cz; }));
        parts << czmax;
    }
    if (v.fmax)
        parts << QStringLiteral("fmax %1 à Cz %2").arg(PatternText(*v.fmax, 1), PatternText(*v.czAtFmax, 3)) +
                     doubt(polar, indexOf(pts, [](const auto& a, const auto& b) { return a.cz / a.cx > b.cz / b.cx; }));
    if (v.cxmin)
        parts << QStringLiteral("10000 Cxmin %1 à Cz %2").arg(PatternText(*v.cxmin, 1), PatternText(*v.czAtCxmin, 3)) +
                     doubt(polar, indexOf(pts, [](const auto& a, const auto& b) { return a.cx < b.cx; }));
    if (v.alpha)
        parts << QStringLiteral("alpha %1°").arg(PatternText(*v.alpha, 2));
    if (v.cm0)
        parts << QStringLiteral("Cm0 %1").arg(PatternText(*v.cm0, 4));
    return parts.join(QStringLiteral(", "));
}

// ", 2 rejetées par les contrôles" when the checks left converged angles out.
QString rejectedText(const PolarStore::StoredPolar& p)
{
    if (p.rejectedPoints <= 0)
        return {};
    return p.rejectedPoints == 1 ? QStringLiteral(", 1 rejetée par les contrôles")
                                 : QStringLiteral(", %1 rejetées par les contrôles").arg(p.rejectedPoints);
}

} // namespace

namespace Analysis {

QString xfoilMissing()
{
    if (!QStandardPaths::findExecutable(QStringLiteral("xfoil")).isEmpty())
        return {};
    return QStringLiteral("XFoil est introuvable : installez le paquet Debian xfoil.");
}

QStringList profileNames(const QSqlDatabase& db, Selection selection, const XfoilConditions& conditions)
{
    QStringList names = DataSource::profileNames(db);
    // Only WithoutCharacteristics filters. Any other selection returns every profile in the
    // collection.
    if (selection != Selection::WithoutCharacteristics)
        return names;
    // Under the collection's own figure conditions, a profile counts as done when it has
    // characteristics. Under other conditions it counts as done when a polar exists at exactly
    // that Reynolds, Ncrit and Mach.
    if (WorkingReynolds::isFiguresConditions(conditions.reynolds, conditions.ncrit, conditions.mach)) {
        names.removeIf(
            [&db](const QString& name) { return !PolarStore::characteristics(db, name).isEmpty(); });
        return names;
    }
    // One query for the whole collection, not every polar of every profile read with its points.
    QSet<QString> computed;
    // Without the polar tables nothing has been computed, so every name is kept.
    if (PolarStore::hasTables(db)) {
        QSqlQuery q = Database::run(db,
                                    QStringLiteral("SELECT DISTINCT NomPlie FROM POLAIRES WHERE Reynolds = ? AND "
                                                   "Ncrit = ? AND Mach = ?"),
                                    {conditions.reynolds, conditions.ncrit, conditions.mach});
        while (q.next())
            computed.insert(q.value(0).toString());
    }
    // NomPlie is compared with Database::foldName of each name, so a profile is dropped only when
    // its folded name matches.
    names.removeIf([&](const QString& name) { return computed.contains(Database::foldName(name)); });
    return names;
}

QList<XfoilJob> jobs(const QSqlDatabase& db, const QStringList& names, QStringList* refused)
{
    QList<XfoilJob> out;
    for (const QString& name : names) {
        try {
            out.append({name, ProfileStore::points(db, name)});
        } catch (const ProfileStore::UnreadablePoints& e) {
            // With no list to collect refusals, the first unreadable profile aborts the whole
            // call. With a list, its message is kept and the profile is left out of the jobs.
            if (!refused)
                throw;
            refused->append(e.message());
        }
    }
    return out;
}

QStringList withTypedValues(const QSqlDatabase& db, const QStringList& names)
{
    QStringList typed;
    for (const QString& name : names)
        if (!PolarStore::typedFields(db, name).isEmpty())
            typed.append(name);
    return typed;
}

PolarStore::StoredPolar toStored(const XfoilResult& result)
{
    const Polar& p = result.polar;
    const Characteristics& c = result.characteristics;
    PolarStore::StoredPolar s;
    s.name = result.name;
    s.reynolds = p.conditions.reynolds;
    s.ncrit = p.conditions.ncrit;
    s.mach = p.conditions.mach;
    s.alphaFrom = p.conditions.alphaFrom;
    s.alphaTo = p.conditions.alphaTo;
    s.alphaStep = p.conditions.alphaStep;
    s.iterations = p.conditions.iterations;
    s.xfoilVersion = p.xfoilVersion;
    s.date = p.date.toUTC();
    // The time is cut to whole seconds: milliseconds are dropped before storing.
    s.date.setTime(QTime(s.date.time().hour(), s.date.time().minute(), s.date.time().second()));
    s.requestedPoints = p.requestedPoints;
    for (const PolarPoint& pt : p.points)
        s.points.append({pt.alpha, pt.cz, pt.cx, pt.cxp, pt.cm, pt.xtrTop, pt.xtrBottom});
    // Aggregate initialisation fills Values in its declaration order, so this order must follow
    // that struct's fields.
    s.values = {c.alpha, c.cm0, c.czmax, c.czAtFmax, c.cxAtFmax, c.cxmin, c.czAtCxmin, c.fmax};
    s.czmaxAtSweepEnd = c.czmaxAtSweepEnd;
    s.rejectedPoints = p.rejectedPoints;
    return s;
}

Polar toPolar(const PolarStore::StoredPolar& s)
{
    Polar p;
    p.conditions.reynolds = s.reynolds;
    p.conditions.ncrit = s.ncrit;
    p.conditions.mach = s.mach;
    p.conditions.alphaFrom = s.alphaFrom;
    p.conditions.alphaTo = s.alphaTo;
    p.conditions.alphaStep = s.alphaStep;
    p.conditions.iterations = s.iterations;
    p.xfoilVersion = s.xfoilVersion;
    p.date = s.date;
    p.requestedPoints = s.requestedPoints;
    p.rejectedPoints = s.rejectedPoints;
    for (const PolarStore::Point& pt : s.points)
        p.points.append({pt.alpha, pt.cz, pt.cx, pt.cdp, pt.cm, pt.xtrTop, pt.xtrBottom});
    return p;
}

Report store(QSqlDatabase db, const XfoilResult& result, bool replaceTyped)
{
    Report r;
    r.name = result.name;
    // A failed run stores nothing; its report line is the run's own reason plus a note that
    // nothing was saved.
    if (!result.ok()) {
        r.line = result.error + QStringLiteral(" Rien n'a été enregistré.");
        return r;
    }
    const PolarStore::StoredPolar polar = toStored(result);
    try {
        r.outcome = PolarStore::store(db, polar, replaceTyped);
    } catch (const DbError& e) {
        r.line = QStringLiteral("Profil « %1 » : la polaire n'a pas été enregistrée : %2")
                     .arg(result.name, e.message());
        return r;
    }
    r.ok = true;
    r.line = QStringLiteral("%1 à %2 : %3 ; %4/%5 incidences")
                 .arg(result.name, WorkingReynolds::label(polar.reynolds), characteristicsText(polar))
                 .arg(polar.points.size())
                 .arg(polar.requestedPoints) +
             rejectedText(polar);
    // keptFields lists values entered by hand that the store left in place; the polar itself was
    // still written.
    if (!r.outcome.keptFields.isEmpty())
        r.line += QStringLiteral(" ; valeurs saisies gardées (%1), polaire enregistrée")
                      .arg(r.outcome.keptFields.join(QStringLiteral(", ")));
    // When the store reports that the result did not go into the collection's figures, the line
    // says the polar was stored beside them at the figures' Reynolds.
    if (!r.outcome.figures)
        r.line += QStringLiteral(" ; polaire enregistrée à côté des caractéristiques de la collection (%1), "
                                 "qui restent inchangées")
                      .arg(WorkingReynolds::label(WorkingReynolds::FiguresReynolds));
    return r;
}

QString characteristicsText(const PolarStore::StoredPolar& polar)
{
    // The leading :: calls the anonymous-namespace overload that also takes the values, not this
    // function again.
    return ::characteristicsText(polar.values, polar);
}

QString conditionsText(const PolarStore::StoredPolar& p)
{
    QString text = QStringLiteral("Re %1, Ncrit %2, Mach %3, α %4° à %5° par %6°")
                       .arg(WorkingReynolds::grouped(p.reynolds), PatternText(p.ncrit, 2), PatternText(p.mach, 3),
                            PatternText(p.alphaFrom, 2), PatternText(p.alphaTo, 2), PatternText(p.alphaStep, 3));
    if (!p.xfoilVersion.isEmpty())
        text += QStringLiteral(", XFoil ") + p.xfoilVersion;
    if (p.date.isValid())
        text += QStringLiteral(", ") + p.date.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    text += QStringLiteral(", %1/%2 incidences").arg(p.points.size()).arg(p.requestedPoints) + rejectedText(p);
    return text;
}

QString timeLeft(qint64 elapsedMs, int done, int total)
{
    // No estimate before the first job ends, or once all are done.
    if (done <= 0 || total <= done)
        return {};
    // Extrapolates the mean time per finished job to the rest, rounded up to the second. For
    // example, 30000 ms for 3 of 10 jobs gives 30000 × 7 / 3 = 70000 ms, shown as "1 min 10 s".
    const qint64 seconds = (elapsedMs * (total - done) / done + 999) / 1000;
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    // Seconds are padded to two digits, so 125 s reads "2 min 05 s".
    return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace Analysis
