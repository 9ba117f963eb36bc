// Start-up, activation, the choice of a profile and its drawing.

#include "Profils.h"
#include "ReynoldsPanel.h"

#include "Conversions.h"
#include "DataSource.h"
#include "Database.h"
#include "DataSourcePoints.h"
#include "Damage.h"
#include "DbError.h"
#include "PlotWidget.h"
#include "ProfileDrawing.h"
#include "ProfileStore.h"
#include "Schema.h"
#include "Statements.h"
#include "UserDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QUndoStack>

void Profils::Form_Load()
{
    OpenProfileDatabase();
}

void Profils::OpenProfileDatabase()
{
    const QString path = QDir::currentPath() + QLatin1Char('/') + QLatin1String(Schema::FileName);
    // A collection that cannot be opened shows at the first activation, and its data sources are
    // not opened (each would wait for a lock again). Each source goes on past its own failure:
    // it stays closed, and what asks for its rows says why.
    if (OpenCollection(path)) {
        passOver([&] {
            Data_Profils->setDatabaseName(path);
            Data_Profils->setRecordSource(Statements::allPoints());
            Data_Profils->refresh();
        });
        passOver([&] {
            Data_Temp->setDatabaseName(path);
            Data_Temp->setRecordSource(Statements::profileNames());
            Data_Temp->refresh();
        });
        passOver([&] {
            Data_TypeProfil->setDatabaseName(QLatin1String(Schema::FileName));
            Data_TypeProfil->setRecordSource(Statements::typeProfilTable());
            Data_TypeProfil->refresh();
        });
        m_reynoldsPanel->reload();
    }
    Data_Edit->setDatabaseName(QLatin1String(Schema::FileName));
    if (const auto T = StrictNumber(Text3->text()))
        Frame1->surface().scale(10, *T, 0, 0);
}

void Profils::Form_Activate()
{
    ActivateProfilesWindow();
}

void Profils::ActivateProfilesWindow()
{
    if (!m_collectionProblem.isEmpty()) {
        if (!m_damagedCollection.isEmpty()) {
            // The problem is said with the offer; the program ends after it as after any refusal.
            offerRecovery(m_damagedCollection);
            m_ended = true;
            m_dialogs.endProgram(1);
            return;
        }
        fatal(m_collectionProblem);
        return;
    }
    try {
        // A collection without characteristics rows opens with nothing chosen.
        if (DBCombo1->currentText().trimmed().isEmpty()) {
            if (!Data_TypeProfil->isOpen() || Data_TypeProfil->hasCurrentRow())
                DBCombo1->setEditText(Data_TypeProfil->field(0).toString());
        } else {
            Data_TypeProfil->findFirst(Statements::activationCriterion(DBCombo1->currentText()));
        }
        LoadProfilePoints();
        DrawProfile();
        setThicknessFromCharacteristics(QStringLiteral("20"));
    } catch (const CollectionDamaged&) {
        tellDamage();
    } catch (const DbError& e) {
        if (e.alreadyReported())
            return;
        const QFileInfo file(QDir::current(), QLatin1String(Schema::FileName));
        if (!file.exists()) {
            fatal(QStringLiteral("Le fichier %1 est introuvable dans le dossier de travail :\n%2")
                      .arg(QLatin1String(Schema::FileName), QDir::toNativeSeparators(QDir::currentPath())));
        } else {
            fatal(e.message());
        }
    }
}

void Profils::DBCombo1_Click()
{
    try {
        LoadProfilePoints();
        DrawProfile();
        setThicknessFromCharacteristics(QStringLiteral("10"));
    } catch (const CollectionDamaged&) {
        // Said once; the window stays, for the profiles that can still be read.
        tellDamage();
    } catch (const DbError& e) {
        if (!e.alreadyReported())
            fatal(e.message());
    }
}

// The thickness value follows the shown Epaisseur; setting it redraws (Text3_Change).
void Profils::setThicknessFromCharacteristics(const QString& fallback)
{
    const double thickness = LeadingNumber(Text9->text());
    Text3->setText(thickness != 0 ? NumberText(thickness) : fallback);
}

void Profils::LoadProfilePoints()
{
    // The history of point changes belongs to one profile.
    const QString name = Database::foldName(DBCombo1->currentText().trimmed());
    if (name != m_historyName) {
        m_historyName = name;
        m_pointHistory->clear();
        m_outline = storedOutline();
    }
    Data_Edit->setRecordSource(Statements::profilePoints(DBCombo1->currentText()));
    Data_Edit->refresh();
    DBGrid1->setColumnWidth(0, 0);
    DBGrid1->setColumnHidden(0, true);
}

void Profils::Text3_Change()
{
    if (LeadingNumber(Text3->text()) > 0)
        DrawProfile();
}

void Profils::DrawProfile()
{
    DrawSettings settings;
    settings.listText = DBCombo1->currentText();
    settings.thickness = LeadingNumber(Text3->text());
    settings.gridShown = Option9_0->isChecked();
    overlayCurrentProfile(settings);
    DataSourcePoints points(*Data_Profils, *Data_TypeProfil);
    drawProfile(Frame1->surface(), points, settings);
    // The drawing stops silently at a failure: damage it met is said by tellDamage below.
    // The points left out of the drawing, named under it.
    QString problem;
    if (Data_Profils->isOpen() && !settings.listText.trimmed().isEmpty())
        passOver([&] { problem = ProfileStore::pointsProblem(Data_Profils->database(), settings.listText); });
    LabelPoints->setText(problem);
    LabelPoints->setVisible(!problem.isEmpty());
    placePlotLabels();
    Frame1->update();
    tellDamage();
    emit profileDrawn();
}
