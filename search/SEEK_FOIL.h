#pragma once

#include "SearchCriteria.h"
#include "WorkingConditions.h"

#include <QMainWindow>
#include <QPointer>

class BoundComboBox;
class DataSource;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class SEEK_FOIL_CRITERE;
class SearchGridModel;
struct SearchMemory;
class UserDialogs;

// The search window: ranks the profiles of TYPE_PROFILS by name or by one characteristic, shows
// the smallest and largest value of the ranking and places a marker at the selected profile's
// value between them. It never writes to the collection.
class SEEK_FOIL : public QMainWindow
{
    Q_OBJECT

public:
    explicit SEEK_FOIL(UserDialogs& dialogs, QWidget* parent = nullptr);
    ~SEEK_FOIL() override;

private:
    // The controls; each has its name as objectName.

    // Ranking options
    QGroupBox* Frame1 = nullptr;
    QRadioButton* OptionButton1 = nullptr; // "Nom": by name, showing the thickness
    QRadioButton* OptionButton2 = nullptr; // "Epaisseur"
    QRadioButton* OptionButton3 = nullptr; // "Cz max"
    QRadioButton* OptionButton4 = nullptr; // "Finesse max"
    QRadioButton* OptionButton5 = nullptr; // "Cx min"
    QRadioButton* OptionButton6 = nullptr; // "Cm0"
    QRadioButton* OptionButton7 = nullptr; // "Chute min": the minimum-sink factor, largest Cz^1.5/Cx
    QPushButton* Command1 = nullptr;       // "&Recherche": opens the criteria dialog
    QPushButton* CommandBest = nullptr;    // "&Meilleurs": the ranking from its best value

    // Name box and gauge
    QGroupBox* Frame2 = nullptr;
    QComboBox* DBCombo1 = nullptr; // names of TYPE_PROFILS; a picked name is looked up in the list
    QLabel* Min = nullptr;         // smallest value of the ranking
    QLabel* Max = nullptr;         // largest value of the ranking
    QFrame* Line1 = nullptr;       // the gauge's scale between Min and Max
    QLabel* Value = nullptr;       // the marker: the selected profile's value

    QTableView* DBGrid1 = nullptr; // the ranked list, read-only; a double-click shows the profile
    QLabel* LabelEmpty = nullptr;  // why the ranking lists nothing, under the grid
    QLabel* LabelNombre = nullptr; // "124 profils", in the status bar: how many profiles are listed
    QLabel* LabelReynolds = nullptr; // "Re 100 000": the conditions of the ranking
    QLabel* LabelDoutes = nullptr;   // "17 valeurs douteuses non classées"
    QCheckBox* CheckDoutes = nullptr; // ranks the doubtful values too, marked
    QPushButton* CommandShow = nullptr; // "Afficher": shows the selected profile in the main window
    QPushButton* CommandCompare = nullptr; // "Comparer": its polar beside the current one
    QAction* IM_QUIT = nullptr;

    DataSource* Data_Temp = nullptr;  // the ranked list shown in the grid
    DataSource* Data_Temp1 = nullptr; // the names of the name box

public:
    // Window events
    void Form_Load();
    void OptionButton_Click(int index);
    void DBCombo1_Click();
    void DBGrid1_RowColChange();
    void Command1_Click();
    void IM_QUIT_Click();
    // Shows the grid's current profile in the main window (profileChosen) and closes.
    void ShowChosenProfile();

    // Ranks the collection by option 0 to 6 (Nom, Epaisseur, Cz max, Finesse max, Cx min, Cm0,
    // the minimum-sink factor),
    // filtered by the criteria dialog when it is open, in the order the list is shown in.
    void SearchProfiles(qint16 index);
    // Shows the same ranking, with the same filter, ordered by one of its columns (the grid's
    // column) in either direction; a click on a column's header does this.
    void SortByColumn(int column, bool descending);
    // "&Meilleurs": the ranking from its best value: the largest Cz max or Finesse max, the smallest Cx min;
    // the first row becomes current. Nothing for the other options, which have no best.
    void ShowBestFirst();
    // The column the list is ordered by and the direction.
    int sortColumn() const;
    bool sortDescending() const { return m_sortDescending; }
    // Where the criteria typed are kept between two openings of the dialog, for the session.
    void setMemory(SearchMemory* memory) { m_memory = memory; }
    // The checked ranking option, 0 to 6; -1 when none is.
    int selectedOption() const;
    // Places the marker Value by the current row's value between Min and Max.
    void ShowSearchGauge();

    // Left edges in twips, in Frame2's coordinates, as the gauge computes with them.
    float MinLeft() const { return m_minLeft; }
    float MaxLeft() const { return m_maxLeft; }
    float ValueLeft() const { return m_valueLeft; }

    // The criteria dialog while it is open.
    SEEK_FOIL_CRITERE* criteriaDialog() const;

signals:
    // The window was closed and goes away.
    void unloaded();
    // The user chose this profile to be shown in the main window.
    void profileChosen(const QString& name);
    // "Comparer": the selected profile's polar to add to the window "Polaire".
    void compareRequested(const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void connectHandlers();
    void followCurrentRow();
    void setValueLeft(float twips);
    void explainEmptyRanking(int index);
    void showConditions(const WorkingReynolds::Conditions& conditions);
    // How many doubtful values the ranking leaves out, or marks when they are ranked too.
    void showDoubtful(int index, const QString& table);
    void rank(int index, const SearchCriteria& criteria);
    // The number of rows listed; nothing when the search failed (listed false).
    void showCount(bool listed);
    void showSortIndicator();
    void showLastRow();

    UserDialogs& m_dialogs;
    SearchGridModel* m_gridModel = nullptr;
    BoundComboBox* m_nameList = nullptr;
    QPointer<SEEK_FOIL_CRITERE> m_criteria;
    SearchMemory* m_memory = nullptr;
    // The filter of the list on show, kept for a new order of the same list; an option click
    // drops it.
    SearchCriteria m_criteriaInForce;
    // -1: the option's own order (by name, or by the ranked field).
    int m_sortColumn = -1;
    bool m_sortDescending = false;
    float m_minLeft = 2760;
    float m_maxLeft = 10995;
    float m_valueLeft = 5265;
    bool m_searching = false;
    int m_doubtfulCount = 0;
    bool m_unloaded = false;
};
