/*
 * A search window that lists profiles in a grid, ranked by one of seven radio options, and lets
 * the user pick one by name in an editable combo box. Two data sources open the same database
 * file: Data_Temp feeds the grid through SearchGridModel, and Data_Temp1 feeds the name box. The
 * grid's current row and Data_Temp's current row follow each other through followCurrentRow and
 * DBGrid1_RowColChange, with m_searching holding both back while a search moves the row. The
 * window signals profileChosen, compareRequested and unloaded, and opens a single criteria dialog
 * at a time.
 */
#include "SEEK_FOIL.h"

#include "Bindings.h"
#include "CaptionFont.h"
#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "NameBox.h"
#include "SEEK_FOIL_CRITERE.h"
#include "Schema.h"
#include "SearchGridModel.h"
#include "SearchMemory.h"
#include "WorkingReynolds.h"
#include "Statements.h"
#include "Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>

using Twips::named;
using Twips::pixels;
using Twips::place;

namespace {

// The names of the name box stand in the order of their folded copies (Statements::searchNames),
// as SQLite orders text: by the bytes of UTF-8. The first that begins with typed is found by
// halving, reading a few names only.
QString firstNameBeginningWith(const DataSource& names, const QString& typed)
{
    // Typed text is folded and encoded as the names are, so the byte order compared here matches
    // the order the names are stored in.
    const QByteArray folded = Database::foldName(typed).toUtf8();
    const auto key = [&names](int row) { return Database::foldName(names.value(row, 0).toString()).toUtf8(); };
    // A lower-bound search: low ends on the first name not below typed. Example: folded names
    // "aa", "ab", "b" and typed "ab": middle 1 is not below, so high = 1; middle 0 "aa" is below,
    // so low = 1, which begins with "ab".
    int low = 0, high = std::max(0, names.rowCount());
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (key(middle) < folded)
            low = middle + 1;
        else
            high = middle;
    }
    // The first name not below typed is the only one that can begin with it; if it does not, no
    // name does, and an empty string is returned.
    if (low < names.rowCount() && key(low).startsWith(folded))
        return names.value(low, 0).toString();
    return {};
}

} // namespace

SEEK_FOIL::SEEK_FOIL(UserDialogs& dialogs, QWidget* parent) : QMainWindow(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("SEEK_FOIL"));
    setWindowTitle(QStringLiteral("RECHERCHE DE PROFILS"));
    // Both sources are children of the window, so Qt deletes them with it.
    Data_Temp = new DataSource(QStringLiteral("Data_Temp"), this);
    Data_Temp1 = new DataSource(QStringLiteral("Data_Temp1"), this);
    for (DataSource* source : {Data_Temp, Data_Temp1})
        source->setDatabaseName(QLatin1String(Schema::FileName));
    // The layout must exist before connectHandlers wires its widgets.
    buildLayout();
    connectHandlers();
}

SEEK_FOIL::~SEEK_FOIL()
{
    // The grid and the name box go before the data sources they show.
    delete takeCentralWidget();
}

void SEEK_FOIL::buildLayout()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(pixels(11910), pixels(8235));
    setCentralWidget(client);
    move(pixels(45), pixels(1110));
    const QFont bold = CaptionFont::bold();

    Frame1 = named(new QGroupBox(client), QStringLiteral("Frame1"));
    place(Frame1, 90, 60, 11775, 600);
    struct Option
    {
        // A reference to the member pointer, so assigning o.button in the loop sets OptionButton1
        // to OptionButton7 themselves.
        QRadioButton*& button;
        const char* caption;
        int left, top, width;
    };
    const Option options[] = {
        {OptionButton1, "Nom", 165, 225, 1020},     {OptionButton2, "Epaisseur", 1245, 240, 1500},
        {OptionButton3, "Cz max", 2805, 225, 1530}, {OptionButton4, "Finesse max", 4395, 225, 1815},
        {OptionButton5, "Cx min", 6270, 225, 1500}, {OptionButton6, "Cm0", 7830, 225, 800},
        {OptionButton7, "Chute min", 8700, 225, 1440},
    };
    // Numbers follow the table's order, so the Nth entry becomes OptionButtonN, and that order is
    // also the index selectedOption and connectHandlers use.
    int number = 1;
    for (const Option& o : options) {
        o.button = named(new QRadioButton(QString::fromUtf8(o.caption), Frame1),
                         QStringLiteral("OptionButton%1").arg(number++));
        place(o.button, o.left, o.top, o.width, 255);
    }
    // The first option, Nom, starts checked, matching the search Form_Load runs with index 0.
    OptionButton1->setChecked(true);
    OptionButton7->setToolTip(QStringLiteral("Facteur de chute min : le plus grand Cz^1,5/Cx de la polaire, qui donne la "
                                             "plus faible vitesse de chute ; ce que classe un constructeur de planeur"));
    Command1 = named(new QPushButton(QStringLiteral("&Recherche"), Frame1), QStringLiteral("Command1"));
    Command1->setFont(bold);
    place(Command1, 10215, 195, 1395, 345);
    CommandBest = named(new QPushButton(QStringLiteral("&Meilleurs"), client), QStringLiteral("CommandBest"));
    CommandBest->setFont(bold);
    CommandBest->setToolTip(QStringLiteral("Classer du meilleur au moins bon : Cz max et Finesse max du plus grand au "
                                           "plus petit, Cx min du plus petit au plus grand, le facteur de chute du "
                                           "plus grand au plus petit (Alt+M)"));
    place(CommandBest, 7380, 7680, 1395, 375);

    Frame2 = named(new QGroupBox(client), QStringLiteral("Frame2"));
    place(Frame2, 90, 645, 11775, 750);
    DBCombo1 = named(new QComboBox(Frame2), QStringLiteral("DBCombo1"));
    DBCombo1->setEditable(true);
    DBCombo1->setInsertPolicy(QComboBox::NoInsert);
    DBCombo1->setMaxVisibleItems(25);
    place(DBCombo1, 180, 225, 2505, 315);
    auto label = [&](const QString& name, const QString& text, int left, int top, int width, int height) {
        auto* l = named(new QLabel(text, Frame2), name);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(bold);
        place(l, left, top, width, height);
        return l;
    };
    Min = label(QStringLiteral("Min"), QStringLiteral("Min"), int(m_minLeft), 315, 660, 210);
    Max = label(QStringLiteral("Max"), QStringLiteral("Max"), int(m_maxLeft), 345, 570, 210);
    Line1 = named(new QFrame(Frame2), QStringLiteral("Line1"));
    // A line 3 pixels wide from (3540, 450) to (10935, 450).
    Line1->setGeometry(pixels(3540), pixels(450) - 1, pixels(10935 - 3540), 3);
    Line1->setStyleSheet(QStringLiteral("QFrame { background: black; border: none; }"));
    Value = label(QStringLiteral("Value"), QStringLiteral("Value"), int(m_valueLeft), 315, 660, 210);
    Value->setStyleSheet(QStringLiteral("QLabel { color: #ff0000; background: #000000; }"));
    // Raised so the value label stays above Line1, which it may overlap as it moves along it.
    Value->raise();

    DBGrid1 = named(new QTableView(client), QStringLiteral("DBGrid1"));
    place(DBGrid1, 90, 1545, 11670, 6060);
    LabelEmpty = named(new QLabel(client), QStringLiteral("LabelEmpty"));
    LabelEmpty->setFont(bold);
    LabelEmpty->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));
    place(LabelEmpty, 90, 7695, 7200, 345);
    // The count stands in the status bar, below the window's own layout.
    LabelNombre = named(new QLabel(this), QStringLiteral("LabelNombre"));
    LabelNombre->setFont(bold);
    LabelNombre->setToolTip(QStringLiteral("Nombre de profils de la liste, critères de recherche compris"));
    statusBar()->addWidget(LabelNombre);
    statusBar()->setSizeGripEnabled(false);
    // The conditions and the doubtful values stand in the status bar too, at its right.
    LabelDoutes = named(new QLabel(this), QStringLiteral("LabelDoutes"));
    LabelDoutes->setToolTip(QStringLiteral("Une valeur douteuse est lue en bord de polaire, à côté d'une incidence qui "
                                           "n'a pas convergé ou sur une polaire de trop peu d'incidences : la vraie "
                                           "valeur peut être ailleurs. Les valeurs tapées ne sont jamais douteuses."));
    // A stretch of 1 lets the doubts label take the status bar's free width, pushing the check box
    // to its right.
    statusBar()->addWidget(LabelDoutes, 1);
    CheckDoutes = named(new QCheckBox(QStringLiteral("Classer les valeurs douteuses"), this), QStringLiteral("CheckDoutes"));
    CheckDoutes->setToolTip(QStringLiteral("Classer aussi les valeurs douteuses, en orange dans la liste"));
    statusBar()->addWidget(CheckDoutes);
    LabelReynolds = named(new QLabel(WorkingReynolds::label(WorkingReynolds::FiguresReynolds), this),
                          QStringLiteral("LabelReynolds"));
    LabelReynolds->setFont(bold);
    LabelReynolds->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelReynolds->setToolTip(QStringLiteral("Conditions de travail : les caractéristiques sont classées à ce nombre "
                                             "de Reynolds, ou à cette charge alaire (elles se choisissent dans la "
                                             "fenêtre principale)"));
    // A permanent widget stays at the status bar's right end.
    statusBar()->addPermanentWidget(LabelReynolds);
    CommandCompare = named(new QPushButton(QStringLiteral("&Comparer"), client), QStringLiteral("CommandCompare"));
    CommandCompare->setFont(bold);
    CommandCompare->setToolTip(QStringLiteral("Ajouter la polaire de ce profil à la fenêtre « Polaire », pour la "
                                              "comparer à celle du profil courant"));
    place(CommandCompare, 8880, 7680, 1395, 375);
    CommandShow = named(new QPushButton(QStringLiteral("&Afficher"), client), QStringLiteral("CommandShow"));
    CommandShow->setFont(bold);
    CommandShow->setToolTip(QStringLiteral("Afficher ce profil dans la fenêtre principale"));
    place(CommandShow, 10365, 7680, 1395, 375);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { background: #ffe0c0; }"));
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    // A click on a header orders the list by that column; the arrow shows the order on show.
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setSortIndicatorShown(true);
    DBGrid1->horizontalHeader()->setToolTip(
        QStringLiteral("Cliquer sur un titre de colonne classe la liste selon cette colonne ; un second clic inverse "
                       "l'ordre"));
    m_gridModel = new SearchGridModel(*Data_Temp, this);
    DBGrid1->setModel(m_gridModel);
    m_nameList = new BoundComboBox(DBCombo1, *Data_Temp1, QStringLiteral("Nom"));

    IM_QUIT = named(menuBar()->addAction(QStringLiteral("&Quitter")), QStringLiteral("IM_QUIT"));
}

void SEEK_FOIL::connectHandlers()
{
    const QRadioButton* buttons[] = {OptionButton1, OptionButton2, OptionButton3, OptionButton4,
                                     OptionButton5, OptionButton6, OptionButton7};
    // i is captured by value, so each button passes its own index, the same index selectedOption
    // returns for it.
    for (int i = 0; i < 7; ++i)
        connect(buttons[i], &QRadioButton::clicked, this, [this, i] { OptionButton_Click(i); });
    connect(DBCombo1, &QComboBox::activated, this, [this] { DBCombo1_Click(); });
    new NameBoxEnter(DBCombo1, [this] { DBCombo1_Click(); });
    // The completer asks for the first matching name each time text is typed, searching Data_Temp1
    // in its stored order.
    new NameBoxCompletion(DBCombo1, [this](const QString& typed) { return firstNameBeginningWith(*Data_Temp1, typed); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { ShowChosenProfile(); });
    connect(CommandShow, &QPushButton::clicked, this, [this] { ShowChosenProfile(); });
    connect(CommandCompare, &QPushButton::clicked, this, [this] {
        QString name;
        // The name is read from Data_Temp's current row; with no current row it stays empty and no
        // comparison is asked for.
        passOver([&] {
            if (Data_Temp->hasCurrentRow())
                name = Data_Temp->field(0).toString();
        });
        if (!name.isEmpty())
            emit compareRequested(name);
    });
    // Setting the current index in followCurrentRow fires this too; DBGrid1_RowColChange then
    // finds the data source already on that row and does not move it.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // The search lands the grid on its first row itself; only other moves count as a
        // change of row.
        if (!m_searching)
            DBGrid1_RowColChange();
    });
    connect(Data_Temp, &DataSource::currentRowChanged, this, &SEEK_FOIL::followCurrentRow);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(CommandBest, &QPushButton::clicked, this, [this] { ShowBestFirst(); });
    connect(CheckDoutes, &QCheckBox::toggled, this, [this] {
        // Reranking needs an option checked and no search under way; it reuses the criteria
        // already in force.
        if (const int index = selectedOption(); index >= 0 && !m_searching)
            rank(index, m_criteriaInForce);
    });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) { SortByColumn(column, order == Qt::DescendingOrder); });
    // Ctrl+End: the list's last row, not the last row the grid has been handed so far.
    DBGrid1->installEventFilter(this);
    connect(IM_QUIT, &QAction::triggered, this, [this] { IM_QUIT_Click(); });
}

// The grid shows the data source's current row as its current row.
void SEEK_FOIL::followCurrentRow()
{
    // Nothing to show when the data source has no current row.
    if (!Data_Temp->hasCurrentRow())
        return;
    // The search steps to the last row for its gauge and lands on the first: rows the grid has
    // not been handed are not handed for that step.
    if (m_searching && Data_Temp->currentIndex() >= m_gridModel->rowCount())
        return;
    // The grid keeps its current column; with no current index the column is -1, so column 0 is
    // used.
    const int column = std::max(0, DBGrid1->currentIndex().column());
    // The model is asked to hold rows up to the current one before an index into it is made.
    m_gridModel->showUpTo(Data_Temp->currentIndex());
    const QModelIndex index = m_gridModel->index(Data_Temp->currentIndex(), column);
    // Setting an index equal to the current one is skipped, so no needless currentChanged is fired
    // back into DBGrid1_RowColChange.
    if (index.isValid() && index != DBGrid1->currentIndex())
        DBGrid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

bool SEEK_FOIL::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl alone matches; Ctrl+Shift+End and a plain End reach the grid as usual.
        if (key->key() == Qt::Key_End && key->modifiers() == Qt::ControlModifier) {
            showLastRow();
            // Returning true keeps the grid from also handling the key itself.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void SEEK_FOIL::Form_Load()
{
    // Index 0 is the Nom option, checked when the window is built.
    SearchProfiles(0);
}

int SEEK_FOIL::selectedOption() const
{
    const QRadioButton* options[] = {OptionButton1, OptionButton2, OptionButton3, OptionButton4,
                                     OptionButton5, OptionButton6, OptionButton7};
    for (int index = 0; index < 7; ++index) {
        if (options[index]->isChecked())
            return index;
    }
    // -1 when no option is checked; callers test for it before ranking.
    return -1;
}

void SEEK_FOIL::OptionButton_Click(int index)
{
    // An option shows its own order again.
    m_sortColumn = -1;
    m_sortDescending = false;
    SearchProfiles(qint16(index));
}

void SEEK_FOIL::DBGrid1_RowColChange()
{
    const int row = DBGrid1->currentIndex().row();
    // A row of -1, no current cell, is ignored, and the data source is moved only when it sits
    // elsewhere, which breaks the loop with followCurrentRow.
    if (row >= 0 && row != Data_Temp->currentIndex()) {
        passOver([&] {
            Data_Temp->moveTo(row);
        });
    }
    // The gauge is refreshed on every row or column change, even when the data source did not
    // move.
    ShowSearchGauge();
}

void SEEK_FOIL::Command1_Click()
{
    // Only one criteria dialog at a time: a second click brings the open one forward.
    if (m_criteria) {
        m_criteria->raise();
        return;
    }
    auto* dialog = new SEEK_FOIL_CRITERE(m_dialogs, this);
    // Criteria texts remembered from a previous dialog are put back into the new one.
    if (m_memory)
        dialog->setTexts(m_memory->criteria);
    connect(dialog, &SEEK_FOIL_CRITERE::searchRequested, this, [this, dialog] {
        // Each search request uses the option checked now, and the texts are stored after the
        // search runs.
        SearchProfiles(selectedOption());
        if (m_memory)
            m_memory->criteria = dialog->texts();
    });
    // Deleted on close, so m_criteria must be cleared when it finishes, as the finished connection
    // below does.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_criteria = dialog;
    passOver([&] { dialog->setConditionsText(WorkingReynolds::conditions(Data_Temp->database()).label()); });
    // Closed by OK or by its close box, the dialog's fields no longer filter any search.
    connect(dialog, &QDialog::finished, this, [this] { m_criteria = nullptr; });
    dialog->setModal(true);
    dialog->show();
}

SEEK_FOIL_CRITERE* SEEK_FOIL::criteriaDialog() const
{
    return m_criteria.data();
}

void SEEK_FOIL::ShowChosenProfile()
{
    QString name;
    passOver([&] {
        if (Data_Temp->hasCurrentRow())
            name = Data_Temp->field(0).toString();
    });
    // Nothing is emitted and the window stays open when there is no current row.
    if (name.isEmpty())
        return;
    emit profileChosen(name);
    // Chosen profiles close the search, after the signal has been handled.
    close();
}

void SEEK_FOIL::IM_QUIT_Click()
{
    close();
}

void SEEK_FOIL::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    // An open criteria dialog is rejected along with the window, so it does not outlive the
    // search.
    if (m_criteria)
        m_criteria->reject();
    // unloaded is emitted once only, however many times the window is closed.
    if (!m_unloaded) {
        m_unloaded = true;
        emit unloaded();
    }
}

void SEEK_FOIL::setValueLeft(float twips)
{
    // The unclamped value is kept, so reading m_valueLeft gives back what was set.
    m_valueLeft = twips;
    // The position is not clamped; only the pixel place is kept within what a widget can take.
    const double x = std::clamp(double(twips) / 15.0, -1.0e6, 1.0e6);
    Value->move(qRound(x), Value->y());
}
