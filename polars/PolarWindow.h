#pragma once

#include "PolarStore.h"
#include "WorkingConditions.h"

#include <QSqlDatabase>
#include <QWidget>

#include <optional>

class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class UserDialogs;

// The window "Polaire": the polars of profiles drawn four ways, Cz(α), Cz(Cx), Cm(α) and
// Cz/Cx(α). The first is the current profile's at the working conditions (a stored polar, one
// made between two, or along the flight at a wing loading), with its conditions and
// characteristics above the charts; the stored polars it was made from can be drawn with it.
// Others, of any section and Reynolds number, are added beside it to compare, each in its own
// colour with a legend. The charts zoom with the mouse (a rectangle drawn), and every point of the
// polars shown can be written as CSV.
class PolarWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PolarWindow(UserDialogs& dialogs, QWidget* parent = nullptr);

    // The profile's polar at the working conditions (WorkingReynolds::polarAt); outside the
    // stored polars, its stored polar nearest the working Reynolds number, the window saying that
    // it is not at the working one. The polars added stay.
    void showProfile(const QSqlDatabase& db, const QString& name, const WorkingReynolds::Conditions& conditions);
    // The profile's polar at reynolds as above; its latest when not given.
    void showProfile(const QSqlDatabase& db, const QString& name, std::optional<double> reynolds = std::nullopt);
    // A stored polar of the profile, or none (the window says how to compute one).
    void showPolar(const QString& name, const std::optional<PolarStore::StoredPolar>& polar);
    // Adds the profile's polar at reynolds (its latest when not given) to compare; false, said
    // in the window, when it has none.
    bool addPolar(const QString& name, std::optional<double> reynolds = std::nullopt);
    // The current profile's polar, then those added (the sources drawn with it are sources()).
    QList<PolarStore::StoredPolar> polars() const;
    // The stored polars drawn as the sources of the current one, in increasing Reynolds number:
    // none unless "Polaires sources" is ticked and the current polar was made from them.
    QList<PolarStore::StoredPolar> sources() const;
    // Writes every polar drawn as CSV; false, the user told, when the file cannot be written.
    bool exportCsv(const QString& path);

private:
    // A polar as drawn: its legend, and the name given in the CSV file.
    struct Drawn
    {
        PolarStore::StoredPolar polar;
        QString label;
        QString csvName;
        bool source = false;
    };
    QList<Drawn> drawn() const;
    // The collection the polars are read from; its names offered to compare when it is another.
    void setCollection(const QSqlDatabase& db);
    void setCurrent(const QString& name, const std::optional<PolarStore::StoredPolar>& polar);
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
    QCheckBox* CheckSources = nullptr;     // draws the stored polars the current one was made from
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
    // How the current polar was made, when it was ("polaire interpolée entre 100 000 et
    // 200 000"), and its conditions beside it ("Re 141 421, Ncrit 9"); empty for a stored polar.
    QString m_made;
    QString m_madeConditions;
    QList<PolarStore::StoredPolar> m_sources; // what the current polar was made from, when made
    QList<PolarStore::StoredPolar> m_added;
};
