// The polar files of a run read back: kept to the angles asked, checked, and made the result.

#include "XfoilRun.h"
#include "Decimal.h"
#include "PolarChecks.h"
#include "XfoilExchange.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>

void XfoilRun::readPolars()
{
    m_watchdog->stop();
    endChild(m_sequence);
    endChild(m_retry);
    // The sequence's files first: of an angle answered twice, the sequence's answer stands.
    QStringList files;
    for (const QString& f : std::as_const(m_polarFiles))
        if (f.startsWith(QLatin1String("polaire")))
            files.append(f);
    for (const QString& f : std::as_const(m_polarFiles))
        if (!f.startsWith(QLatin1String("polaire")))
            files.append(f);
    const XfoilExchange::PolarFiles read = XfoilExchange::readPolarFiles(*m_dir, files, m_conditions);
    if (!read.error.isEmpty())
        return fail(XfoilFailure::Unreadable, read.error);
    if (!read.anyFile)
        return fail(XfoilFailure::Unreadable, m_sequence.setupLog.contains("Buffer airfoil not available")
                                                  ? QStringLiteral("XFoil n'a pas pu lire ses coordonnées.")
                                                  : QStringLiteral("XFoil n'a pas écrit de polaire."));
    const QList<PolarPoint>& all = read.points;
    const QList<double>& overflows = read.overflows;
    const QString& version = read.version;

    // The angles asked only: those on the way to a failed angle are not the polar's. Of an angle
    // computed twice (a new XFoil starting from it, a retry walking through it), the first answer
    // stands.
    const QList<double> asked = m_conditions.alphas();
    QList<PolarPoint> points;
    for (const PolarPoint& p : all)
        if (std::any_of(asked.begin(), asked.end(), [&](double a) { return std::abs(a - p.alpha) < 0.0005; }))
            points.append(p);
    sortByAlpha(points);
    const PolarChecks::Outcome checked = PolarChecks::check(points, m_conditions.reynolds);

    Polar polar;
    polar.conditions = m_conditions;
    polar.xfoilVersion = version;
    polar.date = QDateTime::currentDateTimeUtc();
    polar.requestedPoints = m_conditions.requestedPoints();
    polar.points = checked.kept;
    polar.rejections = checked.reasons;
    // An angle whose only answers overflowed is a rejected point; one answered well elsewhere (a
    // walk going through it again) is not.
    QList<double> overflowed;
    for (const double a : std::as_const(overflows)) {
        const auto same = [a](double b) { return std::abs(a - b) < 0.0005; };
        if (std::any_of(asked.begin(), asked.end(), same) && std::none_of(overflowed.begin(), overflowed.end(), same) &&
            std::none_of(points.begin(), points.end(), [&](const PolarPoint& p) { return same(p.alpha); })) {
            overflowed.append(a);
            polar.rejections.append(QStringLiteral("α %1° : valeur hors de sa colonne dans la polaire d'XFoil")
                                        .arg(Decimal::significant(a, 6)));
        }
    }
    polar.rejectedPoints = int(polar.rejections.size());
    if (polar.points.size() < m_conditions.minimumPoints)
        return fail(XfoilFailure::TooFewPoints,
                    QStringLiteral("XFoil n'a convergé qu'en %1 incidence(s) sur %2, il en faut au moins %3.")
                        .arg(polar.points.size())
                        .arg(polar.requestedPoints)
                        .arg(m_conditions.minimumPoints));
    m_result.characteristics = characteristics(polar.points);
    m_result.polar = polar;
    finish();
}
