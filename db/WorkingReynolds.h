#pragma once

#include "PolarReading.h"
#include "PolarStore.h"
#include "WorkingConditions.h"

#include <QSqlDatabase>
#include <QString>

#include <array>

// The Reynolds number the builder's model flies at, and the characteristics of a profile there.
//
// TYPE_PROFILS holds the collection's own figures: those of the polars at FiguresReynolds,
// FiguresNcrit and Mach 0 (the shipped ones, and any computed again at those conditions), and
// what the user typed. A polar at other conditions is stored beside them in POLAIRES and
// changes nothing in TYPE_PROFILS.
//
// The working Reynolds number is one setting of the collection (table REGLAGES, with the wing
// loading and the calculator's inputs: WorkingConditions.h). At FiguresReynolds the
// characteristics are TYPE_PROFILS's, as they always were. At another Reynolds number they come
// from the polars at Ncrit FiguresNcrit and Mach 0: the polar at that Reynolds number when there
// is one, used as it is, otherwise the polar made between the two nearest polars on either side
// (PolarReading::atReynolds), every characteristic read off that one polar; outside the polars'
// range nothing (no extrapolation). At a wing loading, off the polar along the flight
// (PolarReading::alongFlight).
//
// Each figure knows how sure it is (PolarReading): a polar's doubtful figures are kept with it
// (POLAIRES.Douteuses, bits of PolarReading::Figure); a value the user typed is never doubtful.
namespace WorkingReynolds {

inline constexpr double FiguresReynolds = 200000;
inline constexpr double FiguresNcrit = 9;
// The range builders fly in, and that of the shipped polars.
inline constexpr double Lowest = 50000;
inline constexpr double Highest = 1000000;
// The settings table: Cle, Valeur.
inline constexpr auto SettingsTable = "REGLAGES";
// The temporary table the ranking reads at other conditions than the collection's figures (and
// for the minimum-sink factor): the columns of TYPE_PROFILS that the ranking reads, FacteurChute
// and Cz_a_FacteurChute, then Douteuses (bits of PolarReading::Figure), Source, ReBas and ReHaut.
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
        Flight,       // along the flight at a wing loading, from low to high
    };
    Kind kind = None;
    double low = 0;
    double high = 0;
    double reynolds = 0;

    // "polaire à Re 100 000", "interpolé entre 50 000 et 200 000", "hors des polaires
    // enregistrées (100 000 à 1 000 000) : pas d'extrapolation", "aucune polaire à Ncrit 9",
    // "le long du vol, de Re 80 000 à 400 000"...
    QString text() const;
};

struct AtReynolds
{
    PolarStore::Values values;
    std::optional<double> sink; // the minimum-sink factor, largest Cz^1.5/Cx
    std::optional<double> czAtSink;
    Source source;
    // Why each figure is doubtful (French); empty when sure or without a value.
    std::array<QString, PolarReading::FigureCount> doubt;
    // At the collection's figures, the fields the user typed (never doubtful) and the polar the
    // others come from.
    QStringList typed;
    std::optional<PolarStore::StoredPolar> figures;

    // Why the value of a TYPE_PROFILS field (or FacteurChute) is doubtful; empty when it is sure.
    QString doubtOf(const QString& field) const;
};

// The characteristics of the named profile at reynolds, or at the conditions. Throws DbError.
AtReynolds at(const QSqlDatabase& db, const QString& name, double reynolds);
AtReynolds at(const QSqlDatabase& db, const QString& name, const Conditions& conditions);

// The polar a profile has at the conditions, as the window "Polaire" draws it: a stored polar,
// or the one made between two (or along the flight) with the stored polars it was made from.
struct WorkingPolar
{
    PolarStore::StoredPolar polar; // its points and characteristics; reynolds 0 along the flight
    Source source;
    QList<PolarStore::StoredPolar> sources; // the stored polars it comes from (itself when stored)
};
// Empty when the profile has no polar there (outside the polars' range, or none). Throws DbError.
std::optional<WorkingPolar> polarAt(const QSqlDatabase& db, const QString& name, const Conditions& conditions);

// The field names of TYPE_PROFILS (and FacteurChute) whose value a figure gives.
QStringList fieldNames(PolarReading::Figure figure);
// The figure a field's value is read as; FigureCount for Epaisseur, Courbure and the others.
PolarReading::Figure figureOf(const QString& field);

// Fills RankingTable (made when missing) with every profile of TYPE_PROFILS and its
// characteristics at the conditions (at the collection's figures, TYPE_PROFILS's values and the
// minimum-sink factor of the polar there); the thickness and camber are TYPE_PROFILS's. Filled
// again only when the conditions or the file changed since (its change counter). The index a
// ranking by option reads (Statements::rankingIndexes) is made with it, each other option's when
// it is first asked for (option -1: every one). Throws DbError.
void fillRankingTable(const QSqlDatabase& db, const Conditions& conditions, int option = -1);
void fillRankingTable(const QSqlDatabase& db, double reynolds, int option = -1);
// True when the collection's polars know their doubtful figures (POLAIRES.Douteuses), so that
// the ranking at the collection's figures can leave them out.
bool doubtsKnown(const QSqlDatabase& db);

} // namespace WorkingReynolds
