// The search: ranking statement, captions of the gauge, name box, and the marker.

#include "SEEK_FOIL.h"

#include "Conversions.h"
#include "DataSource.h"
#include "DbError.h"
#include "SEEK_FOIL_CRITERE.h"
#include "SearchGridModel.h"
#include "SearchCriteria.h"
#include "Statements.h"
#include "UserDialogs.h"
#include "WorkingReynolds.h"

#include <QComboBox>
#include <QPushButton>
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
    if (index < 0 || index > 5)
        return;
    const QString typed = DBCombo1->currentText();
    const bool nameGiven = !IsBlank(typed);

    SearchCriteria criteria;
    if (m_criteria && !m_criteria->CriteriaStep(criteria))
        return;
    QString failure;
    m_searching = true;
    try {
        // At another Reynolds number than the collection's figures, the same ranking reads the
        // characteristics there, drawn from the polars into a table of their own.
        const double reynolds = WorkingReynolds::reynolds(Data_Temp->database());
        showReynolds(reynolds);
        const bool own = reynolds == WorkingReynolds::FiguresReynolds;
        if (!own)
            WorkingReynolds::fillRankingTable(Data_Temp->database(), reynolds);
        Data_Temp->setRecordSource(own ? Statements::ranking(index, criteria)
                                       : Statements::ranking(index, criteria,
                                                             QLatin1String(WorkingReynolds::RankingTable)));
        Data_Temp->refresh();
    } catch (const DbError& e) {
        failure = e.message();
        m_gridModel->reload();
    }
    if (failure.isEmpty()) {
        // From here on a step that fails is passed over: an empty list keeps the captions.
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
    explainEmptyRanking(failure.isEmpty() ? index : -1);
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
    static const char* const captions[] = {"Nom", "Epaisseur", "Cz max", "Finesse max", "Cx min", "Cm0"};
    QString why;
    if (index >= 0 && Data_Temp->rowCount() == 0) {
        if (m_criteria)
            why = QStringLiteral("Aucun profil ne répond aux critères de recherche.");
        else if (index == 0)
            why = QStringLiteral("La collection ne contient aucun profil.");
        else if (index == 1)
            why = QStringLiteral("Aucun profil n'a de valeur pour Epaisseur.");
        else
            why = QStringLiteral("Aucun profil n'a de valeur pour %1 : calculez les caractéristiques (menu Analyse)")
                      .arg(QLatin1String(captions[index]));
    }
    LabelEmpty->setText(why);
    CommandShow->setEnabled(Data_Temp->rowCount() != 0);
    CommandCompare->setEnabled(Data_Temp->rowCount() != 0);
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

void SEEK_FOIL::showReynolds(double reynolds)
{
    LabelReynolds->setText(WorkingReynolds::label(reynolds));
    if (m_criteria)
        m_criteria->setReynolds(reynolds);
}
