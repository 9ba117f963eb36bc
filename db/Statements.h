#pragma once

#include <QString>

// Every statement and find criterion the program runs against a collection, as its exact text.
// A name is put between single quotes with any quote inside it doubled, so that a name can
// never change what a statement does.
namespace Statements {

// 'name' with inner quotes doubled.
QString quoted(const QString& name);

// 1: every point, in cpteur order (record source of Data_Profils).
QString allPoints();
// 2: the distinct profile names (record source of the main window's Data_Temp).
QString profileNames();
// 3: the characteristics table (record source of Data_TypeProfil).
QString typeProfilTable();
// 4: the points of one profile for the point grid (record source of Data_Edit).
QString profilePoints(const QString& listText);
// 5: find criterion on Data_TypeProfil at activation; the name as it stands.
QString activationCriterion(const QString& listText);
// 6: find criterion of the drawing; the name without leading and trailing blanks.
QString drawCriterion(const QString& listText);
// 7 and 8: delete one profile's points and its characteristics row.
QString deletePoints(const QString& name);
QString deleteCharacteristics(const QString& name);
// 9: rename a profile's points.
QString renamePoints(const QString& newName, const QString& oldName);
// Rename of the profile's characteristics row, in the form of 9, so that it follows its points.
QString renameCharacteristics(const QString& newName, const QString& oldName);

// Statements of the collection commands (add, copy, import, export), with bound values. Names
// are found through their folded copy NomPlie (FoldedNames.h); "folded" below is
// Database::foldName of the name.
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
// 12: the names of TYPE_PROFILS for the search window's name box.
QString searchNames();
// 13: find criterion of the search window's name box.
QString searchCriterion(const QString& nameBoxText);

// 10: the ranking statements of the search window, in three pieces per option: 0 Nom, 1 Epaisseur,
// 2 Czmax, 3 Fmax, 4 Cxmin, 5 Cm0. The statement is select + from (+ criteria) + order by.
// Empty for any other option.
QString searchSelect(int option);
QString searchFrom(int option);
QString searchOrderBy(int option);

// 11: criteria clauses appended to a ranking statement. Each opens with " WHERE " while the
// statement holds no WHERE and with " AND " once it holds one. The numbers are texts as
// SqlNumberText writes them (a point as decimal separator).
bool holdsWhere(const QString& statement);
QString thicknessClause(bool afterWhere, const QString& low, const QString& high);
QString liftClause(bool afterWhere, const QString& minimum);
QString dragClause(bool afterWhere, const QString& maximum);

// The Access dialect of the texts above, turned into SQLite's where the two differ
// ("Delete * From", "<>NULL", a table-qualified column after SET), never inside a quoted name.
// A name compared with "(TABLE.Nom)=" is looked up through the folded copy, a name given by
// "SET Nom =" sets the folded copy too, and names are grouped and ordered by the folded copy,
// so that every letter's capitals are ignored and the copy follows the name.
QString toSqlite(const QString& statement);

} // namespace Statements
