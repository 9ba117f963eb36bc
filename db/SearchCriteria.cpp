/*
 * Builds the SQL clauses for the criteria that are set, in the order thickness, lift, drag;
 * holdsWhere is given the statement plus the clauses built so far, so each clause is shaped by
 * what precedes it.
 */
#include "SearchCriteria.h"

#include "Conversions.h"
#include "Statements.h"

namespace Statements {

QString criteriaClauses(const QString& statement, const SearchCriteria& criteria)
{
    QString clauses;
    if (criteria.thickness) {
        clauses += thicknessClause(holdsWhere(statement + clauses), SqlNumberText(criteria.thickness->low),
                                   SqlNumberText(criteria.thickness->high));
    }
    if (criteria.liftAbove)
        clauses += liftClause(holdsWhere(statement + clauses), SqlNumberText(*criteria.liftAbove));
    if (criteria.dragBelow)
        clauses += dragClause(holdsWhere(statement + clauses), SqlNumberText(*criteria.dragBelow));
    return clauses;
}

} // namespace Statements
