// The search: ranking statement, captions of the gauge, name box, and the marker.

#include "SEEK_FOIL.h"

#include "Conversions.h"
#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "SEEK_FOIL_CRITERE.h"
#include "SearchGridModel.h"
#include "SearchCriteria.h"
#include "Statements.h"
#include "UserDialogs.h"
#include "WorkingReynolds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSet>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QLabel>
#include <cfloat>
#include <cmath>
#include <optional>

namespace {

// A field value as a caption: numbers in the user's format. An empty value has no text, and
// the caption that would show it keeps what it shows.
std::optional<QString> valueText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return FieldText(value);
}

} // namespace

void SEEK_FOIL::SearchProfiles(qint16 index)
{
    if (index < 0 || index > 6)
        return;
    SearchCriteria criteria;
    if (m_criteria && !m_criteria->CriteriaStep(criteria))
        return;
    rank(index, criteria);
}

int SEEK_FOIL::sortColumn() const
{
    if (m_sortColumn >= 0)
        return m_sortColumn;
    return selectedOption() == 0 ? 0 : 1;
}

// Any order is the same rows, ordered by SQLite as the ranking orders them; the list is read
// in loads whatever its order.
void SEEK_FOIL::SortByColumn(int column, bool descending)
{
    const int index = selectedOption();
    if (index < 0 || m_searching)
        return;
    // Nom orders option 0 as its own order does, and the ranked field the others.
    const bool own = column == (index == 0 ? 0 : 1);
    m_sortColumn = own ? -1 : column;
    m_sortDescending = descending;
    rank(index, m_criteriaInForce);
}

void SEEK_FOIL::ShowBestFirst()
{
    const int index = selectedOption();
    // Cz max, Finesse max and the sink factor are best when largest, Cx min when smallest.
    if ((index < 2 || index > 4) && index != 6)
        return;
    SortByColumn(1, index != 4);
    if (m_gridModel->rowCount() > 0) {
        DBGrid1->setCurrentIndex(m_gridModel->index(0, 0));
        DBGrid1->scrollToTop();
        DBGrid1_RowColChange();
    }
    DBGrid1->setFocus();
}

// Ctrl+End goes to the last row of the list, however far the grid has been handed its rows.
void SEEK_FOIL::showLastRow()
{
    const int last = Data_Temp->rowCount() - 1;
    if (last < 0)
        return;
    m_gridModel->showUpTo(last);
    const int column = std::max(0, DBGrid1->currentIndex().column());
    DBGrid1->setCurrentIndex(m_gridModel->index(last, column));
    DBGrid1->scrollTo(m_gridModel->index(last, column));
}

void SEEK_FOIL::rank(int index, const SearchCriteria& criteria)
{
    const QString typed = DBCombo1->currentText();
    const bool nameGiven = !IsBlank(typed);
    m_criteriaInForce = criteria;
    QString failure;
    QString table = QStringLiteral("TYPE_PROFILS");
    m_searching = true;
    SearchCriteria ranked = criteria;
    try {
        // At other conditions than the collection's figures (and for the sink factor, which
        // TYPE_PROFILS has not), the same ranking reads the characteristics there, drawn from the
        // polars into a table of their own.
        const QSqlDatabase db = Data_Temp->database();
        const WorkingReynolds::Conditions conditions = WorkingReynolds::conditions(db);
        showConditions(conditions);
        if (!conditions.isCollectionFigures() || index == 6) {
            WorkingReynolds::fillRankingTable(db, conditions, index);
            table = QLatin1String(WorkingReynolds::RankingTable);
        }
        // Doubtful values are left out unless asked for (on TYPE_PROFILS once the polars know
        // theirs); with none, the ranking is the very statement it always was.
        m_doubtfulCount = 0;
        if (Statements::isAerodynamic(index) &&
            (table != QLatin1String("TYPE_PROFILS") || WorkingReynolds::doubtsKnown(db))) {
            const Statement count = Statements::doubtfulCount(index, criteria, table);
            QSqlQuery q = Database::run(db, count.sql, count.values);
            m_doubtfulCount = q.next() ? q.value(0).toInt() : 0;
        }
        ranked.leaveOutDoubtful = !CheckDoutes->isChecked() && m_doubtfulCount > 0;
        m_gridModel->setDoubtful({}, {});
        Data_Temp->setRecordSource(m_sortColumn < 0 && !m_sortDescending
                                       ? Statements::ranking(index, ranked, table)
                                       : Statements::ranking(index, ranked, table, m_sortColumn, m_sortDescending));
        Data_Temp->refresh();
    } catch (const DbError& e) {
        failure = e.message();
        m_gridModel->reload();
    }
    if (failure.isEmpty()) {
        // From here on a step that fails is passed over: an empty list keeps the captions.
        if (m_sortColumn < 0 && !m_sortDescending) {
            passOver([&] {
                Data_Temp->moveLast();
                if (const auto text = valueText(Data_Temp->field(1)))
                    Max->setText(*text);
            });
            passOver([&] {
                Data_Temp->moveFirst();
                if (const auto text = valueText(Data_Temp->field(1)))
                    Min->setText(*text);
            });
        } else {
            // Shown in another order, the gauge keeps the scale of the ranking's own order: its
            // first and last rows' values, read by SQLite.
            passOver([&] {
                const Statement ends = Statements::rankingEnds(index, ranked, table);
                QSqlQuery q = Database::run(Data_Temp->database(), ends.sql, ends.values);
                if (!q.next())
                    return;
                if (const auto text = valueText(q.value(1)))
                    Max->setText(*text);
                if (const auto text = valueText(q.value(0)))
                    Min->setText(*text);
            });
            passOver([&] { Data_Temp->moveFirst(); });
        }
        // The names are read again only when the collection changed since.
        passOver([&] {
            if (Data_Temp1->recordSource() != Statements::searchNames() || !Data_Temp1->isUpToDate()) {
                Data_Temp1->setRecordSource(Statements::searchNames());
                Data_Temp1->refresh();
            } else {
                Data_Temp1->moveFirst();
            }
        });
        passOver([&] {
            DBCombo1->setEditText(nameGiven ? typed : Data_Temp1->field(0).toString());
        });
    }
    m_searching = false;
    showDoubtful(failure.isEmpty() ? index : -1, table);
    explainEmptyRanking(failure.isEmpty() ? index : -1);
    showCount(failure.isEmpty());
    showSortIndicator();
    if (failure.isEmpty())
        DBGrid1->resizeColumnToContents(0);

    if (!failure.isEmpty()) {
        // The window stays open: another option, or the same once the file is back, searches again.
        m_dialogs.message(QStringLiteral("La recherche n'a pas pu être faite :\n%1").arg(failure),
                          QStringLiteral("RECHERCHE DE PROFILS"), UserDialogs::Icon::Warning);
    }
}

// An empty grid says why it is empty.
void SEEK_FOIL::explainEmptyRanking(int index)
{
    static const char* const captions[] = {"Nom", "Epaisseur", "Cz max", "Finesse max", "Cx min", "Cm0",
                                           "Facteur de chute min"};
    QString why;
    if (index >= 0 && Data_Temp->rowCount() == 0) {
        if (m_criteria || m_criteriaInForce.thickness || m_criteriaInForce.liftAbove || m_criteriaInForce.dragBelow)
            why = QStringLiteral("Aucun profil ne répond aux critères de recherche.");
        else if (index == 0)
            why = QStringLiteral("La collection ne contient aucun profil.");
        else if (index == 1)
            why = QStringLiteral("Aucun profil n'a de valeur pour Epaisseur.");
        else if (!CheckDoutes->isChecked() && m_doubtfulCount > 0)
            why = QStringLiteral("Toutes les valeurs de %1 sont douteuses : cochez « Classer les valeurs douteuses »")
                      .arg(QString::fromUtf8(captions[index]));
        else
            why = QStringLiteral("Aucun profil n'a de valeur pour %1 : calculez les caractéristiques (menu Analyse)")
                      .arg(QString::fromUtf8(captions[index]));
    }
    LabelEmpty->setText(why);
    CommandShow->setEnabled(Data_Temp->rowCount() != 0);
    CommandCompare->setEnabled(Data_Temp->rowCount() != 0);
    CommandBest->setEnabled((index >= 2 && index <= 4) || index == 6);
}

// The rows of the ranking were all counted by SQLite when the list was read (their rowids), not
// only those the grid has been handed.
void SEEK_FOIL::showCount(bool listed)
{
    const int count = listed && Data_Temp->isOpen() ? std::max(0, Data_Temp->rowCount()) : -1;
    if (count < 0)
        LabelNombre->clear();
    else if (count == 0)
        LabelNombre->setText(QStringLiteral("Aucun profil"));
    else
        LabelNombre->setText(WorkingReynolds::grouped(count) + (count == 1 ? QStringLiteral(" profil")
                                                                           : QStringLiteral(" profils")));
}

void SEEK_FOIL::showSortIndicator()
{
    QHeaderView* header = DBGrid1->horizontalHeader();
    const QSignalBlocker quiet(header);
    header->setSortIndicator(sortColumn(), m_sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void SEEK_FOIL::ShowSearchGauge()
{
    // Each step that fails is passed over: no row or an empty value keeps the caption, a
    // caption that is not a number or Min equal to Max leaves its share at 0.
    passOver([&] {
        if (const auto text = valueText(Data_Temp->field(1)))
            Value->setText(*text);
    });
    const std::optional<double> V = StrictNumber(Value->text());
    const std::optional<double> X = StrictNumber(Max->text());
    const std::optional<double> N = StrictNumber(Min->text());
    double p1 = 0;
    double p2 = 0;
    if (X && N && *X - *N != 0) {
        const double span = *X - *N;
        if (V && std::isfinite(*V / span * 100))
            p1 = *V / span * 100;
        if (std::isfinite(*N / span * 100))
            p2 = *N / span * 100;
    }
    const double p = p1 - p2;
    const double left = (double(m_maxLeft) - double(m_minLeft)) * (p / 100) + double(m_minLeft);
    if (std::isfinite(left) && std::fabs(left) <= double(FLT_MAX))
        setValueLeft(float(left));
}

void SEEK_FOIL::DBCombo1_Click()
{
    // A name the list does not hold leaves the current row; nothing is reported.
    passOver([&] {
        Data_Temp->findFirst(Statements::searchCriterion(DBCombo1->currentText()));
    });
}

void SEEK_FOIL::showConditions(const WorkingReynolds::Conditions& conditions)
{
    LabelReynolds->setText(conditions.label());
    if (m_criteria)
        m_criteria->setConditionsText(conditions.label());
}

void SEEK_FOIL::showDoubtful(int index, const QString& table)
{
    if (index < 0)
        m_doubtfulCount = 0;
    m_gridModel->setDoubtful({}, {});
    if (m_doubtfulCount > 0 && CheckDoutes->isChecked()) {
        passOver([&] {
            const QSqlDatabase db = Data_Temp->database();
            const SearchCriteria criteria = m_criteriaInForce;
            // The rows ranked though doubtful are marked, each with why when pointed at.
            const Statement rows = Statements::doubtfulRows(index, criteria, table);
            QSqlQuery names = Database::run(db, QStringLiteral("SELECT Nom FROM %1 WHERE rowid IN (%2)").arg(table, rows.sql),
                                            rows.values);
            QSet<QString> doubtful;
            while (names.next())
                doubtful.insert(names.value(0).toString());
            const QString field = Statements::rankedField(index);
            m_gridModel->setDoubtful(doubtful, [db, field](const QString& name) {
                try {
                    const WorkingReynolds::AtReynolds at =
                        WorkingReynolds::at(db, name, WorkingReynolds::conditions(db));
                    return QStringLiteral("Valeur douteuse : %1.").arg(at.doubtOf(field));
                } catch (const DbError& e) {
                    return e.message();
                }
            });
        });
    }
    if (m_doubtfulCount == 0)
        LabelDoutes->clear();
    else if (CheckDoutes->isChecked())
        LabelDoutes->setText(m_doubtfulCount == 1 ? QStringLiteral("1 valeur douteuse, en orange")
                                                  : QStringLiteral("%1 valeurs douteuses, en orange")
                                                        .arg(WorkingReynolds::grouped(m_doubtfulCount)));
    else
        LabelDoutes->setText(m_doubtfulCount == 1 ? QStringLiteral("1 valeur douteuse non classée")
                                                  : QStringLiteral("%1 valeurs douteuses non classées")
                                                        .arg(WorkingReynolds::grouped(m_doubtfulCount)));
}
