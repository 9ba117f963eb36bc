#pragma once

#include "SearchCriteria.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UserDialogs;

// The criteria dialog over the search window: a thickness range, a lower bound on Czmax and an
// upper bound on Cxmin narrow the ranking selected there. Its fields are used by one search.
class SEEK_FOIL_CRITERE : public QDialog
{
    Q_OBJECT

public:
    SEEK_FOIL_CRITERE(UserDialogs& dialogs, QWidget* parent = nullptr);
    // The Reynolds number the criteria apply at, shown above them.
    void setReynolds(double reynolds);
    // The conditions the criteria apply at: "Re 120 489", "Charge 35 g/dm², corde 220 mm".
    void setConditionsText(const QString& conditions);
    // The texts of the four fields, Text1 to Text4; setTexts fills them with texts kept from an
    // earlier search (missing ones stay empty).
    QStringList texts() const;
    void setTexts(const QStringList& texts);

private:
    // The controls; each has its name as objectName.
    QGroupBox* Frame1 = nullptr;
    QLabel* LabelReynolds = nullptr; // "Critères à Re 200 000"
    QLabel* Label1 = nullptr;     // "Epaisseur Relative comprise entre"
    QLineEdit* Text1 = nullptr;   // lower thickness bound; no thickness criterion unless above 0
    QLabel* Label2 = nullptr;     // "Et"
    QLineEdit* Text2 = nullptr;   // upper thickness bound
    QLabel* LabelUnite2 = nullptr; // "%": the thickness in percent of the chord
    QLabel* Label3 = nullptr;     // "Cz max >"
    QLineEdit* Text3 = nullptr;   // lower bound for Czmax
    QLabel* Label4 = nullptr;     // "Cx min <"
    QLineEdit* Text4 = nullptr;   // upper bound for Cxmin, as stored (10000 Cx)
    QLabel* LabelUnite4 = nullptr; // "(10 000 × Cx)": the unit of Text4
    QPushButton* Command1 = nullptr; // "&OK"

public:
    // Asks for the selected ranking to be run again with the criteria (searchRequested), then
    // closes the dialog unless a field was refused.
    void Command1_Click();

    // The criteria typed, for the ranking statement; may replace the text of Text2. Returns
    // false, having told the user, when a number is out of range.
    bool CriteriaStep(SearchCriteria& criteria);
    // True when the last criteria step refused a field.
    bool wasRefused() const { return m_refused; }

signals:
    // The search window runs its selected ranking, which calls CriteriaStep.
    void searchRequested();

private:
    bool refuse(const QString& field, const QString& text);

    UserDialogs& m_dialogs;
    bool m_refused = false;
};
