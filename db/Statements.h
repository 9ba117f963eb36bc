#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

struct SearchCriteria;

// What a data source makes of the statement it is given.
enum class SourceKind {
    Change,   // runs once and feeds no source: a delete, a rename
    Table,    // a whole table in stored order, walked by a cursor on its rowid
    NameList, // the distinct profile names, read from the name index as far as they are asked for
    Rows,     // rows of one table in the statement's order: their rowids at refresh, values when asked
};

// One statement the program runs against a collection: SQLite text with bound values, and the
// kind of data source it feeds. Names are compared through their folded copy NomPlie
// (FoldedNames.h), so that every letter's capitals are ignored; a name is always a bound value.
struct Statement
{
    SourceKind kind = SourceKind::Change;
    QString table;       // the table read or changed
    QStringList columns; // Rows: the columns shown, in order
    QString sql;         // Rows: the rowids in the statement's order; Change: the change
    QVariantList values; // bound to the marks of sql, in order

    bool operator==(const Statement&) const = default;
};

// A find criterion: the first row whose field equals the value. A name is compared through its
// folded copy.
struct Criterion
{
    QString field;
    QString value;

    bool operator==(const Criterion&) const = default;
};

// Every statement and find criterion the program runs against a collection.
namespace Statements {

// 1: every point, in cpteur order (record source of Data_Profils).
Statement allPoints();
// 2: the distinct profile names, one per folded name, in their folded order (record source of
// the main window's Data_Temp).
Statement profileNames();
// The list of names of 2 is read one index entry per name: the first entry of each folded
// name, which is the name GROUP BY gives (the entries of one folded name stand in the order of
// Nom). The first entry; the first with a folded copy; the next after a bound folded name; the
// first from a bound folded text on. Each gives NomPlie, Nom.
QString firstName();
QString firstFoldedName();
QString nextName();
QString nameFrom();
// 3: the characteristics table (record source of Data_TypeProfil).
Statement typeProfilTable();
// 4: the points of one profile for the point grid, in cpteur order: Nom, X, Y (record source
// of Data_Edit). The name list's text as it stands, blanks included.
Statement profilePoints(const QString& listText);
// 5: find criterion on Data_TypeProfil at activation; the name as it stands.
Criterion activationCriterion(const QString& listText);
// 6: find criterion of the drawing; the name without leading and trailing blanks.
Criterion drawCriterion(const QString& listText);
// 7 and 8: delete one profile's points and its characteristics row.
Statement deletePoints(const QString& name);
Statement deleteCharacteristics(const QString& name);
// 9: rename a profile's points.
Statement renamePoints(const QString& newName, const QString& oldName);
// Rename of the profile's characteristics row, in the form of 9, so that it follows its points.
Statement renameCharacteristics(const QString& newName, const QString& oldName);

// Statements of the collection commands (add, copy, import, export), with bound values.
// "folded" below is Database::foldName of the name.
// Any profile of this name, capitals ignored: binds the folded name twice.
QString profileExists();
// A stored name with leading or trailing blanks that equals the bound one once they are set
// aside: binds the folded name, without blanks around it, six times.
QString paddedNameExists();
// The stored names whose folded copy begins with a text: binds the text and the text followed
// by the last character there is, twice.
QString namesBeginningWith();
// X, Y of one profile's points in cpteur order: binds the folded name.
QString pointsOfProfile();
// Binds Nom, X, Y, then the folded name.
QString insertPoint();
// A characteristics row with only its name: binds Nom, then the folded name.
QString insertName();
// Binds Nom, Epaisseur, Courbure, Commentaire, then the folded name.
QString insertMeasuredCharacteristics();
// Copies the first characteristics row of a profile under a new name: binds the new name and
// its folded copy, then the folded name of the profile.
QString copyCharacteristics();
// 12: the names of TYPE_PROFILS for the search window's name box, in their folded order.
Statement searchNames();
// 13: find criterion of the search window's name box.
Criterion searchCriterion(const QString& nameBoxText);

// 10 and 11: the ranking of the search window for an option: 0 Nom, 1 Epaisseur, 2 Czmax,
// 3 Fmax, 4 Cxmin, 5 Cm0, and 6 the minimum-sink factor FacteurChute (read from the ranking
// table of WorkingReynolds only, which has it). Its columns are Nom, the ranked field, then the other characteristics
// in the order of the table; a ranking by a characteristic leaves out the rows without one.
// The criteria narrow it (thickness strictly between its bounds, Czmax above, Cxmin below),
// each number as a statement writes it (SqlNumberText). Empty (kind Change, no text) for any
// other option.
Statement ranking(int option, const SearchCriteria& criteria);
Statement ranking(int option);
// The same ranking read from another table with TYPE_PROFILS's columns (the characteristics at
// another Reynolds number, WorkingReynolds::RankingTable), and in either direction: the same
// rows, ordered and left out by the same rules.
Statement ranking(int option, const SearchCriteria& criteria, const QString& table, bool descending = false);
// The same rows ordered by one of their columns (a position among the ranking's columns), in
// either direction: Nom in the order of the names, the ranked field as the ranking orders it,
// any other column with its empty values (NULL, or not a finite number) last both ways. A
// position outside the columns orders as the ranking does.
Statement ranking(int option, const SearchCriteria& criteria, const QString& table, int column, bool descending);
// The ranking's columns: Nom, the ranked field, then the others; empty for any other option.
QStringList rankingColumns(int option);
// Runs once: one row, the ranked field of the first and of the last row of the ranking in its
// own order (the values the gauge's Min and Max show), whatever order the list is shown in.
Statement rankingEnds(int option, const SearchCriteria& criteria, const QString& table);

// The option's ranked field ("Fmax"); empty for an option out of range.
QString rankedField(int option);
// True for the options that rank by an aerodynamic characteristic (2 to 6), whose values may be
// doubtful.
bool isAerodynamic(int option);
// Runs once: one row, the count of doubtful values of the ranked field among the rows the ranking
// lists with criteria (criteria.leaveOutDoubtful aside). On TYPE_PROFILS the doubtful values are
// those the polar at the collection's figures' conditions marked and that hold its value.
Statement doubtfulCount(int option, const SearchCriteria& criteria, const QString& table);
// The rowids of the rows of the ranking whose ranked value is doubtful.
Statement doubtfulRows(int option, const SearchCriteria& criteria, const QString& table);

// The indexes the rankings read, one per ranked field, on table in schema ("main" for
// TYPE_PROFILS, "temp" for the characteristics at a working Reynolds number).
QStringList rankingIndexes(const QString& table, const QString& schema);

} // namespace Statements
