// The editing mode of the current profile: the point grid in the place of the characteristics,
// the point marker, and the history of point changes (insert, delete, undo, redo).

#include "CurrentProfile.h"

#include "Conversions.h"
#include "DataSource.h"
#include "DbError.h"
#include "PlotWidget.h"
#include "PointEditor.h"
#include "PointEdits.h"
#include "Statements.h"
#include "UserDialogs.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QUndoStack>

#include <algorithm>
#include <functional>

namespace {

// One change of the outline: the outline before and after it. The first redo is the change
// itself, already stored when the command joins the history.
class OutlineChange : public QUndoCommand
{
public:
    using Apply = std::function<void(const QVector<QPointF>&, int)>;
    OutlineChange(const QVector<QPointF>& before, const QVector<QPointF>& after, int rowBefore, int rowAfter,
                  Apply apply)
        : m_before(before), m_after(after), m_rowBefore(rowBefore), m_rowAfter(rowAfter), m_apply(std::move(apply))
    {
    }
    void undo() override { m_apply(m_before, m_rowBefore); }
    void redo() override
    {
        if (m_first) {
            m_first = false;
            return;
        }
        m_apply(m_after, m_rowAfter);
    }

private:
    QVector<QPointF> m_before, m_after;
    int m_rowBefore, m_rowAfter;
    Apply m_apply;
    bool m_first = true;
};

} // namespace

void CurrentProfile::toggleEditing()
{
    if (refusedWithoutProfile(QStringLiteral("Edition")))
        return;
    if (PointEditor::mayEdit(listText()))
        startEditing();
}

void CurrentProfile::startEditing()
{
    const bool editing = PointEditor::toggle(m_controls.characteristics, m_controls.grid);
    updatePointActions();
    if (!editing)
        return;
    try {
        load();
    } catch (const DbError& e) {
        if (!e.alreadyReported())
            emit failed(e.message());
    }
}

bool CurrentProfile::editing() const
{
    return !m_controls.grid->isHidden();
}

void CurrentProfile::stepPoint(int direction)
{
    PointEditor::step(m_controls.plot->surface(), *m_edited, LeadingNumber(m_controls.drawnThickness->text()),
                      direction);
    m_controls.plot->update();
}

// The point commands act in the editing mode only, on the profile whose points the grid shows.
void CurrentProfile::updatePointActions()
{
    const bool editing = m_controls.grid && !m_controls.grid->isHidden();
    m_controls.insertPoint->setEnabled(editing);
    m_controls.deletePoint->setEnabled(editing);
    m_controls.undo->setEnabled(editing && m_history->canUndo());
    m_controls.redo->setEnabled(editing && m_history->canRedo());
}

void CurrentProfile::pointStored()
{
    redrawAfterEdit();
    listNewProfile();
    recordPointChange();
}

// A new point belongs to the current profile; the database gives it the next cpteur, so it
// comes last in the profile's order.
void CurrentProfile::pointAdded()
{
    m_edited->setField(0, listText());
}

// The grid has stored the cell before this runs, so the drawing shows the edit.
void CurrentProfile::redrawAfterEdit()
{
    try {
        m_points->refresh();
    } catch (const DbError& e) {
        emit failed(e.message());
        return;
    }
    draw();
}

QVector<QPointF> CurrentProfile::storedOutline() const
{
    // An outline with a value that is not a number has no place in the history: empty, and the
    // changes from or to it are not undone (the line under the plot names the point to type).
    bool allNumbers = true;
    QVector<QPointF> outline = PointEdits::storedPoints(database(), name(), &allNumbers);
    return allNumbers ? outline : QVector<QPointF>();
}

void CurrentProfile::applyOutline(const QVector<QPointF>& outline, int current)
{
    PointEdits::replace(database(), name(), outline);
    m_outline = outline;
    m_points->refresh();
    m_characteristics->refresh();
    m_characteristics->findFirst(Statements::activationCriterion(listText()));
    load();
    if (m_edited->rowCount() > 0)
        m_edited->moveTo(std::clamp(current, 0, m_edited->rowCount() - 1));
    draw();
}

void CurrentProfile::pushChange(const QVector<QPointF>& before, const QVector<QPointF>& after, int rowBefore,
                                int rowAfter)
{
    m_history->push(new OutlineChange(before, after, rowBefore, rowAfter,
                                      [this](const QVector<QPointF>& p, int r) { applyOutline(p, r); }));
}

void CurrentProfile::insertPoint()
{
    if (m_controls.grid->isHidden() || !storeTypedValues())
        return;
    try {
        const QVector<QPointF> before = storedOutline();
        const int row = m_edited->hasCurrentRow() ? m_edited->currentIndex() : int(before.size()) - 1;
        const QVector<QPointF> after = PointEdits::insertedAfter(before, row);
        applyOutline(after, row + 1);
        pushChange(before, after, row, row + 1);
    } catch (const DbError& e) {
        if (!e.alreadyReported())
            m_dialogs.message(e.message(), QStringLiteral("Edition"), UserDialogs::Icon::Warning);
    }
}

void CurrentProfile::deletePoint()
{
    if (m_controls.grid->isHidden() || !storeTypedValues() || !m_edited->hasCurrentRow())
        return;
    try {
        const QVector<QPointF> before = storedOutline();
        const int row = m_edited->currentIndex();
        const QVector<QPointF> after = PointEdits::removed(before, row);
        applyOutline(after, row);
        pushChange(before, after, row, row);
    } catch (const DbError& e) {
        if (!e.alreadyReported())
            m_dialogs.message(e.message(), QStringLiteral("Edition"), UserDialogs::Icon::Warning);
    }
}

void CurrentProfile::undoPointChange()
{
    if (m_controls.grid->isHidden() || !m_history->canUndo())
        return;
    try {
        m_history->undo();
    } catch (const DbError& e) {
        m_dialogs.message(e.message(), QStringLiteral("Edition"), UserDialogs::Icon::Warning);
    }
}

void CurrentProfile::redoPointChange()
{
    if (m_controls.grid->isHidden() || !m_history->canRedo())
        return;
    try {
        m_history->redo();
    } catch (const DbError& e) {
        m_dialogs.message(e.message(), QStringLiteral("Edition"), UserDialogs::Icon::Warning);
    }
}

// The grid has stored the point: its figures follow, and the change joins the history.
void CurrentProfile::recordPointChange()
{
    try {
        const QVector<QPointF> after = storedOutline();
        if (after == m_outline)
            return;
        PointEdits::measureAgain(database(), name());
        m_characteristics->refresh();
        m_characteristics->findFirst(Statements::activationCriterion(listText()));
        const int row = m_edited->hasCurrentRow() ? m_edited->currentIndex() : int(after.size()) - 1;
        if (!m_outline.isEmpty() && !after.isEmpty())
            pushChange(m_outline, after, row, row);
        m_outline = after;
    } catch (const DbError& e) {
        if (!e.alreadyReported())
            m_dialogs.message(e.message(), QStringLiteral("Edition"), UserDialogs::Icon::Warning);
    }
}
