#pragma once

#include "PolarStore.h"

#include <QSqlDatabase>
#include <QString>

// The Reynolds number the builder's model flies at, and the characteristics of a profile there.
//
// TYPE_PROFILS holds the collection's own figures: those of the polars at FiguresReynolds,
// FiguresNcrit and Mach 0 (the shipped ones, and any computed again at those conditions), and
// what the user typed. A polar at other conditions is stored beside them in POLAIRES and
// changes nothing in TYPE_PROFILS.
//
// The working Reynolds number is one setting of the collection (table REGLAGES). At
// FiguresReynolds the characteristics are TYPE_PROFILS's, as they always were. At another
// Reynolds number they come from the polars at Ncrit FiguresNcrit and Mach 0: the polar at that
// Reynolds number when there is one, otherwise each characteristic interpolated linearly in
// log Re between the two nearest polars on either side, to the decimals a polar gives it;
// outside the polars' range nothing (no extrapolation).
namespace WorkingReynolds {

inline constexpr double FiguresReynolds = 200000;
inline constexpr double FiguresNcrit = 9;
// The range builders fly in, and that of the shipped polars.
inline constexpr double Lowest = 50000;
inline constexpr double Highest = 1000000;
// The settings table: Cle, Valeur.
inline constexpr auto SettingsTable = "REGLAGES";
// The temporary table the ranking reads at a Reynolds number other than FiguresReynolds: the
// columns of TYPE_PROFILS that the ranking reads, then Source, ReBas and ReHaut.
inline constexpr auto RankingTable = "CARACTERISTIQUES_RE";

// "200 000": a Reynolds number as builders read it.
QString grouped(double reynolds);
// "Re 200 000".
QString label(double reynolds);

// The collection's working Reynolds number; FiguresReynolds when none was set (or the setting
// cannot be read as a Reynolds number).
double reynolds(const QSqlDatabase& db);
// Sets it, in its own write transaction. Throws DbError (CollectionReadOnly on a collection
// opened for reading).
void setReynolds(const QSqlDatabase& db, double reynolds);
// Empty when reynolds can be a working Reynolds number, otherwise why not (in French).
QString invalidReason(double reynolds);

// True for the conditions whose polars write TYPE_PROFILS.
bool isFiguresConditions(double reynolds, double ncrit, double mach);

// Where characteristics at a Reynolds number come from.
struct Source
{
    enum Kind {
        Collection,   // TYPE_PROFILS, at FiguresReynolds
        Stored,       // the polar at that Reynolds number
        Interpolated, // between the polars at low and high
        Outside,      // below or above every polar (low and high: the range of the polars)
        None,         // no polar at Ncrit FiguresNcrit and Mach 0
    };
    Kind kind = None;
    double low = 0;
    double high = 0;
    double reynolds = 0;

    // "polaire à Re 100 000", "interpolé entre 50 000 et 200 000", "hors des polaires
    // enregistrées (100 000 à 1 000 000) : pas d'extrapolation", "aucune polaire à Ncrit 9"...
    QString text() const;
};

struct AtReynolds
{
    PolarStore::Values values;
    Source source;
};

// The characteristics of the named profile at reynolds. Throws DbError.
AtReynolds at(const QSqlDatabase& db, const QString& name, double reynolds);

// Fills RankingTable (made when missing) with every profile of TYPE_PROFILS and its
// characteristics at reynolds; the thickness and camber are TYPE_PROFILS's. Filled again only
// when the Reynolds number or the file changed since (its change counter). Throws DbError.
void fillRankingTable(const QSqlDatabase& db, double reynolds);

} // namespace WorkingReynolds
