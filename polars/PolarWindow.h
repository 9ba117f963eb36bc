#pragma once

#include "PolarStore.h"

#include <QSqlDatabase>
#include <QWidget>

#include <optional>

class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class UserDialogs;

// The window "Polaire": the stored polars of profiles drawn four ways, Cz(α), Cz(Cx), Cm(α) and
// Cz/Cx(α). The first is the current profile's, with its conditions and characteristics above
// the charts; others, of any section and Reynolds number, are added beside it to compare, each
// in its own colour with a legend. The charts zoom with the mouse (a rectangle drawn), and every
// point of the polars shown can be written as CSV.
class PolarWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PolarWindow(UserDialogs& dialogs, QWidget* parent = nullptr);

    // The profile's polar at reynolds when it has one, else its latest; a profile without one
    // shows the polars added and says so. The polars added stay.
    void showProfile(const QSqlDatabase& db, const QString& name,
                     std::optional<double> reynolds = std::nullopt);
    void showPolar(const QString& name, const std::optional<PolarStore::StoredPolar>& polar);
    // Adds the profile's polar at reynolds (its latest when not given) to compare; false, said
    // in the window, when it has none.
    bool addPolar(const QString& name, std::optional<double> reynolds = std::nullopt);
    // The polars drawn, the current profile's first.
    QList<PolarStore::StoredPolar> polars() const;
    // Writes them as CSV; false, the user told, when the file cannot be written.
    bool exportCsv(const QString& path);

private:
    void redraw();
    void fillChoices();
    void fillReynoldsChoices();

    // The controls; each has its name as objectName.
    QLabel* Conditions = nullptr;       // the conditions, or why there is nothing to draw
    QLabel* Legende = nullptr;          // the colour and conditions of each polar, when there are several
    QComboBox* ProfilAjoute = nullptr;  // a section to add
    QComboBox* ReynoldsAjoute = nullptr; // which of its polars
    QPushButton* CommandAjouter = nullptr;
    QPushButton* CommandRetirer = nullptr; // takes the added polars away
    QPushButton* CommandZoom = nullptr;    // the charts' own ranges again
    QPushButton* CommandCsv = nullptr;     // "Exporter CSV…"
    QChartView* CzAlpha = nullptr;      // Cz against α
    QChartView* CzCx = nullptr;         // Cz against Cx (the polar proper)
    QChartView* CmAlpha = nullptr;      // Cm against α
    QChartView* FinesseAlpha = nullptr; // Cz/Cx against α

    UserDialogs& m_dialogs;
    QSqlDatabase m_db;
    std::optional<PolarStore::StoredPolar> m_current;
    QString m_currentName;
    QList<PolarStore::StoredPolar> m_added;
};
