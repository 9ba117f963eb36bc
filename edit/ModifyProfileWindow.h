#pragma once

#include "SectionEdits.h"

#include <QDialog>
#include <QPointF>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SectionPreview;
class UserDialogs;

// "Modifier le profil": a modified copy of a profile of the collection. The changes are ticked
// and typed on the left, the original and the result are drawn over each other on the right,
// and "Enregistrer sous" stores the result as a new profile, under a name asked. The original is
// never changed; the reserved profile may be modified, never replaced. A change the geometry
// refuses is said in the window and nothing can be stored.
class ModifyProfileWindow : public QDialog
{
    Q_OBJECT

public:
    // source: the name of the profile to modify, as the collection holds it.
    ModifyProfileWindow(UserDialogs& dialogs, const QSqlDatabase& db, const QString& source,
                        QWidget* parent = nullptr);

    // The changes as typed, and their result in the chord frame; empty while a change is refused.
    SectionEdits::Edits edits() const { return m_edits; }
    QVector<QPointF> result() const { return m_result; }

    // Reads the boxes, applies the changes and shows the result (on every change of a box).
    void UpdatePreview();
    // "Enregistrer sous": asks a name (a free one proposed) and stores the result under it.
    void CommandSave_Click();

signals:
    // A new profile is in the collection.
    void profileStored(const QString& name);

private:
    void buildLayout();
    void fillDefaults();
    SectionEdits::Edits typedEdits() const;
    void refuse(const QString& message);

    UserDialogs& m_dialogs;
    QSqlDatabase m_db;
    QString m_source;
    QVector<QPointF> m_points;   // the source's points as stored, which the changes start from
    QVector<QPointF> m_original; // the same in the chord frame, as the preview draws them
    SectionEdits::Edits m_edits;
    QVector<QPointF> m_result;
    bool m_readOnly = false;

    // The controls; each has its name as objectName.
    QCheckBox* CheckBlend = nullptr;
    QComboBox* ComboBlend = nullptr;        // the other profile, from the collection's names
    QLineEdit* TextBlendFraction = nullptr; // 0: the original, 1: the other profile
    QCheckBox* CheckThickness = nullptr;
    QLineEdit* TextThickness = nullptr;  // percent of chord
    QLineEdit* TextThicknessX = nullptr; // where the largest thickness goes (x/c); empty: stays
    QCheckBox* CheckCamber = nullptr;
    QLineEdit* TextCamber = nullptr;  // percent of chord; 0: symmetric
    QLineEdit* TextCamberX = nullptr; // where the largest camber goes (x/c); empty: stays
    QCheckBox* CheckGap = nullptr;
    QLineEdit* TextGap = nullptr;      // trailing-edge gap, percent of chord
    QLineEdit* TextGapBlend = nullptr; // blended over this share of the chord (x/c)
    QCheckBox* CheckFlap = nullptr;
    QLineEdit* TextFlapDegrees = nullptr; // positive: trailing edge down
    QLineEdit* TextFlapX = nullptr;       // hinge x/c
    QLineEdit* TextFlapY = nullptr;       // hinge height y/t (0: lower surface, 1: upper)
    QCheckBox* CheckPoints = nullptr;
    QLineEdit* TextPoints = nullptr; // repanel to this count

    SectionPreview* Preview = nullptr;
    QLabel* LabelOriginal = nullptr; // the original's thickness and camber
    QLabel* LabelModified = nullptr; // the result's
    QLabel* LabelStored = nullptr;   // Epaisseur and Courbure as they will be stored
    QLabel* LabelName = nullptr;     // the name proposed
    QLabel* LabelMessage = nullptr;  // why the changes are refused, or what was stored
    QPushButton* CommandSave = nullptr;
    QPushButton* CommandClose = nullptr;
};
