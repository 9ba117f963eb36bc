// Inserting, deleting, undoing and redoing point changes in the editing mode.

#include "Profils.h"

#include "DataSource.h"
#include "DbError.h"
#include "PointEdits.h"
#include "ProfileStore.h"
#include "Statements.h"
#include "UserDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTableView>
#include <QUndoStack>

namespace {

// One change of the outline: the outline before and after it. The first redo is the change
// itself, already stored when the command joins the history.
class OutlineChange : public QUndoCommand
{
public:
    // The outlines and rows are kept in the command; the window reference is not kept.
    OutlineChange(Profils& window, const QVector<QPointF>& before, const QVector<QPointF>& after, int rowBefore,
                  int rowAfter, std::function<void(const QVector<QPointF>&, int)> apply)
        : m_before(before), m_after(after), m_rowBefore(rowBefore), m_rowAfter(rowAfter), m_apply(std::move(apply))
    {
        Q_UNUSED(window);
    }
    // Undo writes the earlier outline back and selects the row that was current before the change.
    void undo() override { m_apply(m_before, m_rowBefore); }
    void redo() override
    {
        // QUndoStack::push calls redo at once, but every caller has already stored the change.
        // Skipping this first call avoids writing it twice; later redos write the outline as it
        // was after the change.
        if (m_first) {
            m_first = false;
            return;
        }
        m_apply(m_after, m_rowAfter);
    }

private:
    QVector<QPointF> m_before, m_after;
    int m_rowBefore, m_rowAfter;
    // In every push in this file, this is a call to applyOutline, which stores the points and
    // selects the row.
    std::function<void(const QVector<QPointF>&, int)> m_apply;
    bool m_first = true;
};

} // namespace

// Creates the point history, owned by the window, and appends four point actions after a separator
// in the Edition menu. The history's indexChanged signal refreshes the actions' state after each
// push, undo, redo or clear. This must run before anything uses m_pointHistory or the four
// actions.
void Profils::buildPointMenu()
{
    m_pointHistory = new QUndoStack(this);
    IM_EDITION->addSeparator();
    IM_INSERT_POINT = IM_EDITION->addAction(QStringLiteral("&Insérer un point"));
    IM_INSERT_POINT->setObjectName(QStringLiteral("IM_INSERT_POINT"));
    IM_INSERT_POINT->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    IM_DELETE_POINT = IM_EDITION->addAction(QStringLiteral("Supprimer le &point"));
    IM_DELETE_POINT->setObjectName(QStringLiteral("IM_DELETE_POINT"));
    IM_DELETE_POINT->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    IM_UNDO = IM_EDITION->addAction(QStringLiteral("Annuler la modification des points"));
    IM_UNDO->setObjectName(QStringLiteral("IM_UNDO"));
    IM_UNDO->setShortcut(QKeySequence::Undo);
    IM_REDO = IM_EDITION->addAction(QStringLiteral("Rétablir la modification des points"));
    IM_REDO->setObjectName(QStringLiteral("IM_REDO"));
    IM_REDO->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    connect(IM_INSERT_POINT, &QAction::triggered, this, [this] { InsertPoint(); });
    connect(IM_DELETE_POINT, &QAction::triggered, this, [this] { DeletePoint(); });
    connect(IM_UNDO, &QAction::triggered, this, [this] { UndoPointChange(); });
    connect(IM_REDO, &QAction::triggered, this, [this] { RedoPointChange(); });
    connect(m_pointHistory, &QUndoStack::indexChanged, this, [this] { updatePointActions(); });
    updatePointActions();
}

// The point commands act in the editing mode only, on the profile whose points the grid shows.
void Profils::updatePointActions()
{
    // Until the grid exists, every point action stays disabled.
    const bool editing = DBGrid1 && !DBGrid1->isHidden();
    IM_INSERT_POINT->setEnabled(editing);
    IM_DELETE_POINT->setEnabled(editing);
    IM_UNDO->setEnabled(editing && m_pointHistory->canUndo());
    IM_REDO->setEnabled(editing && m_pointHistory->canRedo());
}

QVector<QPointF> Profils::storedOutline() const
{
    // An outline with a value that is not a number has no place in the history: empty, and the
    // changes from or to it are not undone (the line under the plot names the point to type).
    bool allNumbers = true;
    QVector<QPointF> points =
        PointEdits::storedPoints(Data_Profils->database(), DBCombo1->currentText().trimmed(), &allNumbers);
    // Both callers compare or store this result as m_outline, so a non-number outline reads as
    // empty.
    return allNumbers ? points : QVector<QPointF>();
}

// Stores the points for the current profile and sets m_outline to them, so RecordPointChange then
// sees no change. It refreshes the sources, reselects the characteristics row, reloads the grid
// and redraws. The row is clamped to the grid: after deleting row 2 of three points, two rows
// remain and row 1 is selected.
void Profils::applyOutline(const QVector<QPointF>& points, int current)
{
    const QString name = DBCombo1->currentText().trimmed();
    PointEdits::replace(Data_Profils->database(), name, points);
    m_outline = points;
    Data_Profils->refresh();
    Data_TypeProfil->refresh();
    Data_TypeProfil->findFirst(Statements::activationCriterion(DBCombo1->currentText()));
    LoadProfilePoints();
    // std::clamp needs its low bound not above its high bound, so an empty grid gets no move.
    if (Data_Edit->rowCount() > 0)
        Data_Edit->moveTo(std::clamp(current, 0, Data_Edit->rowCount() - 1));
    DrawProfile();
}

// The new point goes after the current row, or after the last point when no row is current, and
// the new row is selected. For example, with row 4 current the point becomes row 5, and undo
// selects row 4 again.
void Profils::InsertPoint()
{
    if (DBGrid1->isHidden() || !storeTypedValues())
        return;
    try {
        const QVector<QPointF> before = storedOutline();
        // With no current row on an empty outline, row is -1 and the new row is 0.
        const int row = Data_Edit->hasCurrentRow() ? Data_Edit->currentIndex() : int(before.size()) - 1;
        const QVector<QPointF> after = PointEdits::insertedAfter(before, row);
        // Applied before the push, so the command's skipped first redo matches what is stored. If
        // storing fails, nothing joins the history.
        applyOutline(after, row + 1);
        m_pointHistory->push(new OutlineChange(*this, before, after, row, row + 1,
                                               [this](const QVector<QPointF>& p, int r) { applyOutline(p, r); }));
    } catch (const DbError& e) {
        if (!e.alreadyReported())
            m_dialogs.message(e.message(), QStringLiteral("Edition"), UserDialogs::Icon::Warning);
    }
}

void Profils::DeletePoint()
{
    // Deleting needs a current row. The selection keeps its index, clamped by applyOutline when
    // the last row goes.
    if (DBGrid1->isHidden() || !storeTypedValues() || !Data_Edit->hasCurrentRow())
        return;
    try {
        const QVector<QPointF> before = storedOutline();
        const int row = Data_Edit->currentIndex();
        const QVector<QPointF> after = PointEdits::removed(before, row);
        applyOutline(after, row);
        m_pointHistory->push(new OutlineChange(*this, before, after, row, row,
                                               [this](const QVector<QPointF>& p, int r) { applyOutline(p, r); }));
    } catch (const DbError& e) {
        if (!e.alreadyReported())
            m_dialogs.message(e.message(), QStringLiteral("Edition"), UserDialogs::Icon::Warning);
    }
}

void Profils::UndoPointChange()
{
    // Undo and redo act only while the grid shows. A DbError from the restored outline is shown as
    // a warning.
    if (DBGrid1->isHidden() || !m_pointHistory->canUndo())
        return;
    try {
        m_pointHistory->undo();
    } catch (const DbError& e) {
        m_dialogs.message(e.message(), QStringLiteral("Edition"), UserDialogs::Icon::Warning);
    }
}

void Profils::RedoPointChange()
{
    if (DBGrid1->isHidden() || !m_pointHistory->canRedo())
        return;
    try {
        m_pointHistory->redo();
    } catch (const DbError& e) {
        m_dialogs.message(e.message(), QStringLiteral("Edition"), UserDialogs::Icon::Warning);
    }
}

// The grid has stored the point: its figures follow, and the change joins the history.
void Profils::RecordPointChange()
{
    try {
        const QString name = DBCombo1->currentText().trimmed();
        // m_outline is the outline as last stored or applied; equality means the grid stored
        // nothing new.
        const QVector<QPointF> after = storedOutline();
        if (after == m_outline)
            return;
        // Only a real change re-measures the profile and refreshes its characteristics.
        PointEdits::measureAgain(Data_Profils->database(), name);
        Data_TypeProfil->refresh();
        Data_TypeProfil->findFirst(Statements::activationCriterion(DBCombo1->currentText()));
        const int row = Data_Edit->hasCurrentRow() ? Data_Edit->currentIndex() : int(after.size()) - 1;
        // An outline that is not all numbers reads as empty. A change from or to such an outline
        // is not made undoable.
        if (!m_outline.isEmpty() && !after.isEmpty())
            m_pointHistory->push(new OutlineChange(*this, m_outline, after, row, row,
                                                   [this](const QVector<QPointF>& p, int r) { applyOutline(p, r); }));
        // m_outline follows the stored points even when nothing was pushed, so the next comparison
        // starts from here.
        m_outline = after;
    } catch (const DbError& e) {
        if (!e.alreadyReported())
            m_dialogs.message(e.message(), QStringLiteral("Edition"), UserDialogs::Icon::Warning);
    }
}
