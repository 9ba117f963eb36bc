#pragma once

#include "Analysis.h"
#include "XfoilConditions.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The conditions of an XFoil run: Reynolds number, Ncrit, the angles, how many runs at once
// and, over the whole collection, which profiles. "Calculer" accepts the dialog only when every
// field reads as a number XFoil can be given; the reason is shown in it otherwise.
class AnalysisDialog : public QDialog
{
    Q_OBJECT

public:
    // wholeCollection adds the choice of the profiles; subject names them in the title; reynolds
    // is the one proposed (the working Reynolds number), the other conditions XfoilConditions's.
    AnalysisDialog(bool wholeCollection, const QString& subject, double reynolds = XfoilConditions().reynolds,
                   QWidget* parent = nullptr);

    XfoilConditions conditions() const;
    int jobs() const;
    Analysis::Selection selection() const;

    // Checks the fields and accepts the dialog when they are usable.
    void Calculer_Click();

private:
    // The controls; each has its name as objectName.
    QLineEdit* Reynolds = nullptr;
    QLineEdit* Ncrit = nullptr;
    QLineEdit* AlphaDebut = nullptr;              // first angle, degrees
    QLineEdit* AlphaFin = nullptr;                // last angle
    QLineEdit* AlphaPas = nullptr;                // step between angles
    QSpinBox* Taches = nullptr;                   // XFoil runs at once
    QRadioButton* TousLesProfils = nullptr;       // every profile of the collection
    QRadioButton* SansCaracteristiques = nullptr; // only those without computed characteristics
    QLabel* Erreur = nullptr;                     // why the fields are refused
    QPushButton* Calculer = nullptr;
    QPushButton* Annuler = nullptr;

    XfoilConditions m_conditions;
};
