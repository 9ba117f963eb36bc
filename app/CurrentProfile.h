#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

class DataSource;
class PlotWidget;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class QUndoStack;
class QWidget;
class UserDialogs;
struct DrawSettings;

// The profile the main window shows: the name list's text names it. Holds the window's four
// data sources, loads the profile's points, draws it (with the overlaid ones), and keeps the
// history of its point changes in the editing mode (CurrentProfileEdits.cpp).
class CurrentProfile : public QObject
{
    Q_OBJECT

public:
    // The window's controls the profile is shown in and read from.
    struct Controls
    {
        QComboBox* nameList = nullptr;         // DBCombo1: its text is the current profile
        PlotWidget* plot = nullptr;            // Frame1
        QLineEdit* drawnThickness = nullptr;   // Text3: the thickness value of the drawing
        QLineEdit* thickness = nullptr;        // Text9: the profile's Epaisseur
        QRadioButton* gridShown = nullptr;     // Option9(0)
        QRadioButton* overprint = nullptr;     // Option4: "Surimpression" "Oui"
        QLabel* pointsLine = nullptr;          // LabelPoints: why the outline cannot be used
        QLabel* legend = nullptr;              // LabelLegende: the overlaid names in their colours
        QWidget* characteristics = nullptr;    // Frame9, which the grid takes the place of
        QTableView* grid = nullptr;            // DBGrid1: the points, in the editing mode
        QAction* insertPoint = nullptr;        // the point commands of the editing mode
        QAction* deletePoint = nullptr;
        QAction* undo = nullptr;
        QAction* redo = nullptr;
    };

    CurrentProfile(UserDialogs& dialogs, const Controls& controls, QObject* parent);
    ~CurrentProfile() override;

    // Data_Profils: every point, in stored order, for the drawing.
    DataSource& points() const { return *m_points; }
    // Data_Temp: the profile names of the name list.
    DataSource& names() const { return *m_names; }
    // Data_TypeProfil: the characteristics, bound to the comment and the characteristic boxes.
    DataSource& characteristics() const { return *m_characteristics; }
    // Data_Edit: the points of the current profile, bound to the grid.
    DataSource& editedPoints() const { return *m_edited; }
    QSqlDatabase database() const;

    // The name list's text as typed, and the name it gives.
    QString listText() const;
    QString name() const;
    // Puts name in the name list's text, without showing it.
    void setListText(const QString& name);

    // Opens the data sources on the collection at path; each goes on past its own failure: it
    // stays closed, and what asks for its rows says why.
    void open(const QString& path);

    // The current profile's points into Data_Edit; the history of point changes is the
    // profile's own.
    void load();
    // Draws the current profile on the screen, and moves Data_Profils and Data_TypeProfil to it.
    void draw();
    // Loads and draws the current profile; the drawing's thickness value follows its Epaisseur,
    // or fallback when it has none. Throws DbError.
    void show(const QString& fallback);
    // The profile chosen in the name list (or typed there): shown; a failure to read it is
    // said, and ends the program unless the collection is damaged.
    void showChosen();
    // Makes name the current profile and shows it.
    void showNamed(const QString& name);
    // Data_TypeProfil moved to the current profile's characteristics again, after a change.
    void reloadCharacteristics();

    // What the user typed into the characteristic boxes and the point grid is stored before a
    // command reads the profile, and before the window goes. False when a typed value was
    // refused (the user has been told).
    bool storeTypedValues();
    // Reads the name list again after a change; when it cannot, the user is told and the list
    // keeps the names it had.
    void refreshNameList();
    // After a point is stored: a profile that has just got its first point joins the name list.
    void listNewProfile();
    // True, the user told, when the collection holds no profile to print, search or edit.
    bool refusedWithoutProfile(const QString& title);
    // Damage the sources met, said once (damaged is emitted then).
    void tellDamage();

    // "Surimpression": on keeps the profile shown, in its colour, under those chosen next; off
    // forgets them. Neither redraws: the next drawing reads the choice.
    void overprintChosen(bool on);
    // LabelPoints along the foot of the plot, the legend above it at the left.
    void placePlotLabels();

    // The editing mode (CurrentProfileEdits.cpp). Shows the point grid in the place of the
    // characteristics panel, or the panel again; startEditing shows the grid.
    void toggleEditing();
    void startEditing();
    bool editing() const;
    // Moves the current point and its marker forward (direction 1) or back, wrapping around.
    void stepPoint(int direction);
    // A point typed into the grid is stored: the drawing and the figures follow, the name list
    // gets a new profile, and the change joins the history.
    void pointStored();
    // A new row of the grid belongs to the current profile.
    void pointAdded();
    // Point commands, each stored in one transaction with the profile's Epaisseur and Courbure
    // measured again; every change of the session can be undone and redone.
    void insertPoint();
    void deletePoint();
    void undoPointChange();
    void redoPointChange();

signals:
    // The current profile has been drawn.
    void drawn();
    // A failure after which the program cannot go on.
    void failed(const QString& message);
    // Damage was met in the collection: nothing is to be written to it any more.
    void damaged(const QString& reason);

private:
    // Adds the current profile to the overlaid ones (the oldest leaves when every colour is taken)
    // and shows their legend; the drawing's settings get their points and colours.
    void overlay(DrawSettings& settings);
    void setThicknessFromCharacteristics(const QString& fallback);
    void redrawAfterEdit();
    void recordPointChange();
    void updatePointActions();
    // Stores the current profile's outline and shows it with the point at row current.
    void applyOutline(const QVector<QPointF>& points, int current);
    void pushChange(const QVector<QPointF>& before, const QVector<QPointF>& after, int rowBefore, int rowAfter);
    // Empty when the outline has a value that is not a number.
    QVector<QPointF> storedOutline() const;

    UserDialogs& m_dialogs;
    Controls m_controls;
    DataSource* m_points = nullptr;
    DataSource* m_names = nullptr;
    DataSource* m_characteristics = nullptr;
    DataSource* m_edited = nullptr;
    QUndoStack* m_history = nullptr;
    QString m_historyName; // the folded name of the profile the history is about
    QVector<QPointF> m_outline; // the outline as last stored, for the history
    bool m_damageTold = false;
    // The profiles drawn over each other while "Surimpression" is "Oui", in the order they came,
    // each with its colour (Colours::Overlay); the current profile is among them.
    struct Overlaid
    {
        QString name;
        int colour = 0;
    };
    QList<Overlaid> m_overlaid;
};
