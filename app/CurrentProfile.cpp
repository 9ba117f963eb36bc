// The current profile: its data sources, its loading and its drawing, with the overlaid ones.

#include "CurrentProfile.h"

#include "CollectionCheck.h"
#include "Colours.h"
#include "Conversions.h"
#include "Damage.h"
#include "DataSource.h"
#include "DataSourcePoints.h"
#include "Database.h"
#include "DbError.h"
#include "PlotWidget.h"
#include "ProfileDrawing.h"
#include "ProfileStore.h"
#include "Schema.h"
#include "Statements.h"
#include "UserDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QUndoStack>

#include <algorithm>

// Four sources are made here: points, names, characteristics and the points being edited. Changes
// of the undo index keep the point actions current. Edits that the characteristics or edited
// sources discard are shown to the user as a warning.
CurrentProfile::CurrentProfile(UserDialogs& dialogs, const Controls& controls, QObject* parent)
    : QObject(parent), m_dialogs(dialogs), m_controls(controls)
{
    setObjectName(QStringLiteral("CurrentProfile"));
    m_points = new DataSource(QStringLiteral("Data_Profils"), this);
    m_names = new DataSource(QStringLiteral("Data_Temp"), this);
    m_characteristics = new DataSource(QStringLiteral("Data_TypeProfil"), this);
    m_edited = new DataSource(QStringLiteral("Data_Edit"), this);
    m_history = new QUndoStack(this);
    connect(m_history, &QUndoStack::indexChanged, this, [this] { updatePointActions(); });
    for (DataSource* source : {m_characteristics, m_edited}) {
        connect(source, &DataSource::editsDiscarded, this, [this](const QString& reason) {
            m_dialogs.message(reason, QStringLiteral("Profils"), UserDialogs::Icon::Warning);
        });
    }
    // The actions start out matching the empty history.
    updatePointActions();
}

// The history empties itself as it goes; the actions it would update go first.
CurrentProfile::~CurrentProfile()
{
    m_history->disconnect(this);
}

QSqlDatabase CurrentProfile::database() const
{
    return m_points->database();
}

QString CurrentProfile::listText() const
{
    return m_controls.nameList->currentText();
}

QString CurrentProfile::name() const
{
    return listText().trimmed();
}

void CurrentProfile::setListText(const QString& profile)
{
    m_controls.nameList->setEditText(profile);
}

void CurrentProfile::open(const QString& path)
{
    // Each source gets its own passOver. The points and names read the collection at path, while
    // the characteristics always read Schema::FileName.
    passOver([&] {
        m_points->setDatabaseName(path);
        m_points->setRecordSource(Statements::allPoints());
        m_points->refresh();
    });
    passOver([&] {
        m_names->setDatabaseName(path);
        m_names->setRecordSource(Statements::profileNames());
        m_names->refresh();
    });
    passOver([&] {
        m_characteristics->setDatabaseName(QLatin1String(Schema::FileName));
        m_characteristics->setRecordSource(Statements::typeProfilTable());
        m_characteristics->refresh();
    });
}

void CurrentProfile::load()
{
    // The history of point changes belongs to one profile.
    const QString folded = Database::foldName(name());
    // The history is cleared and the stored outline read again only when the folded name changes,
    // so reloading the same profile keeps its undo steps.
    if (folded != m_historyName) {
        m_historyName = folded;
        m_history->clear();
        m_outline = storedOutline();
    }
    // The edited points are selected by the untrimmed list text, unlike name().
    m_edited->setRecordSource(Statements::profilePoints(listText()));
    m_edited->refresh();
    m_controls.grid->setColumnWidth(0, 0);
    m_controls.grid->setColumnHidden(0, true);
}

void CurrentProfile::draw()
{
    DrawSettings settings;
    settings.listText = listText();
    // The drawn thickness is the leading number of its box.
    settings.thickness = LeadingNumber(m_controls.drawnThickness->text());
    settings.gridShown = m_controls.gridShown->isChecked();
    // overlay runs before drawProfile because it fills settings.colour and settings.overlaid.
    overlay(settings);
    PlotWidget* plot = m_controls.plot;
    DataSourcePoints points(*m_points, *m_characteristics);
    drawProfile(plot->surface(), points, settings);
    // The drawing stops silently at a failure: damage it met is said by tellDamage below.
    // The points left out of the drawing, named under it.
    QString problem;
    // pointsProblem is only asked when the points source is open and a name is chosen. An empty
    // answer hides the line.
    if (m_points->isOpen() && !settings.listText.trimmed().isEmpty())
        passOver([&] { problem = ProfileStore::pointsProblem(database(), settings.listText); });
    m_controls.pointsLine->setText(problem);
    m_controls.pointsLine->setVisible(!problem.isEmpty());
    // This comes after the line's visibility is set, because placePlotLabels reads isHidden.
    placePlotLabels();
    plot->update();
    tellDamage();
    emit drawn();
}

void CurrentProfile::placePlotLabels()
{
    QLabel* line = m_controls.pointsLine;
    QLabel* legend = m_controls.legend;
    const QWidget* plot = m_controls.plot;
    const int height = line->sizeHint().height();
    line->setGeometry(0, plot->height() - height, plot->width(), height);
    const int above = line->isHidden() ? 0 : height;
    legend->move(4, plot->height() - above - legend->height() - 4);
}

// The order is load, then draw, then the thickness from the characteristics; that last step
// redraws again when it changes the box.
void CurrentProfile::show(const QString& fallback)
{
    load();
    draw();
    setThicknessFromCharacteristics(fallback);
}

void CurrentProfile::showChosen()
{
    try {
        // "10" is the drawn thickness used when the shown Epaisseur reads as zero.
        show(QStringLiteral("10"));
    } catch (const CollectionDamaged&) {
        // Said once; the window stays, for the profiles that can still be read.
        tellDamage();
    } catch (const DbError& e) {
        if (!e.alreadyReported())
            emit failed(e.message());
    }
}

void CurrentProfile::showNamed(const QString& profile)
{
    setListText(profile);
    showChosen();
}

void CurrentProfile::reloadCharacteristics()
{
    // After the refresh, the row of the listed profile is sought; with an empty list text, the
    // source stays where the refresh left it.
    m_characteristics->refresh();
    if (!listText().isEmpty())
        m_characteristics->findFirst(Statements::activationCriterion(listText()));
}

// The thickness value follows the shown Epaisseur; setting it redraws.
void CurrentProfile::setThicknessFromCharacteristics(const QString& fallback)
{
    const double thickness = LeadingNumber(m_controls.thickness->text());
    // A zero, including text whose leading number reads as zero, gives the fallback.
    m_controls.drawnThickness->setText(thickness != 0 ? NumberText(thickness) : fallback);
}

bool CurrentProfile::storeTypedValues()
{
    try {
        // The characteristics are written before the edited points, each only when open. The first
        // DbError stops the writing, is reported unless it already was, and returns false so the
        // caller abandons its command.
        for (DataSource* source : {m_characteristics, m_edited}) {
            if (source->isOpen())
                source->update();
        }
        return true;
    } catch (const DbError& e) {
        if (!e.alreadyReported())
            m_dialogs.message(e.message(), QStringLiteral("Profils"), UserDialogs::Icon::Warning);
        return false;
    }
}

void CurrentProfile::refreshNameList()
{
    try {
        m_names->refresh();
    } catch (const DbError& e) {
        // The profile is stored; the list keeps the names it had until it is read again.
        if (!e.alreadyReported())
            m_dialogs.message(e.message(), QString(), UserDialogs::Icon::Warning);
    }
}

void CurrentProfile::listNewProfile()
{
    const QComboBox* list = m_controls.nameList;
    // A name already in the list, by compareNames, leaves the list alone; otherwise the names are
    // read again.
    for (int i = 0; i < list->count(); ++i) {
        if (Database::compareNames(list->itemText(i), name()) == 0)
            return;
    }
    refreshNameList();
}

// A collection that cannot be read says so where it is used: the command goes on.
bool CurrentProfile::refusedWithoutProfile(const QString& title)
{
    try {
        // A failing check counts as "not empty"; the message is only shown when the collection is
        // read as empty.
        if (!ProfileStore::isEmpty(database()))
            return false;
    } catch (const DbError&) {
        return false;
    }
    m_dialogs.message(CollectionCheck::noProfile(), title, UserDialogs::Icon::Information);
    return true;
}

void CurrentProfile::tellDamage()
{
    // The damage message is given at most once per CurrentProfile, since m_damageTold never goes
    // back to false. Nothing is told while the points source is closed.
    if (m_damageTold || !m_points->isOpen())
        return;
    const QString collection = Database::fileOf(database());
    const auto kind = Damage::metIn(collection);
    if (!kind)
        return;
    m_damageTold = true;
    m_dialogs.message(Damage::message(*kind, collection), QStringLiteral("Profils"), UserDialogs::Icon::Critical);
    emit damaged(QStringLiteral("La collection est endommagée : rien n'y est plus écrit."));
}

void CurrentProfile::overprintChosen(bool on)
{
    // Turning overprint off or on drops every overlaid profile.
    m_overlaid.clear();
    // The profile on the plot stays under the next ones, in the first colour.
    if (on && !name().isEmpty())
        m_overlaid.append({name(), Colours::Overlay[0]});
}

void CurrentProfile::overlay(DrawSettings& settings)
{
    QLabel* legendLabel = m_controls.legend;
    // With overprint off, the overlaid list is kept but nothing is added to the settings.
    if (!m_controls.overprint->isChecked()) {
        legendLabel->hide();
        return;
    }
    const QString current = name();
    const QString folded = Database::foldName(current);
    const auto sameName = [&](const Overlaid& o) { return Database::foldName(o.name) == folded; };
    // The current profile joins only when no entry has the same folded name. A full list drops its
    // oldest entry first. Example: with entries in Overlay[0] and Overlay[2], the new one gets
    // Overlay[1].
    if (!current.isEmpty() && std::none_of(m_overlaid.cbegin(), m_overlaid.cend(), sameName)) {
        if (m_overlaid.size() == Colours::OverlayCount)
            m_overlaid.removeFirst();
        // The first colour no overlaid profile has.
        int colour = Colours::Overlay[0];
        for (const int c : Colours::Overlay) {
            if (std::none_of(m_overlaid.cbegin(), m_overlaid.cend(), [c](const Overlaid& o) { return o.colour == c; })) {
                colour = c;
                break;
            }
        }
        m_overlaid.append({current, colour});
    }
    QString legend;
    for (auto o = m_overlaid.begin(); o != m_overlaid.end();) {
        const bool isCurrent = sameName(*o);
        OverlaidProfile drawn{o->name, {}, o->colour};
        // Other profiles have their outline read. One that has no points and no longer exists is
        // erased, and the loop continues from the next entry without advancing.
        if (!isCurrent && m_points->isOpen()) {
            // An outline that cannot be used is left out, as the drawing leaves out its points; a
            // profile deleted or renamed since leaves the picture.
            bool gone = false;
            passOver([&] {
                const QSqlDatabase db = database();
                drawn.points = ProfileStore::points(db, o->name);
                gone = drawn.points.isEmpty() && !ProfileStore::exists(db, o->name);
            });
            if (gone) {
                o = m_overlaid.erase(o);
                continue;
            }
        }
        // The current profile is drawn by drawProfile itself; it only lends its colour.
        if (isCurrent)
            settings.colour = o->colour;
        else
            settings.overlaid.append(drawn);
        // The current name is bold in the legend, and every name is HTML-escaped.
        const QString style = isCurrent ? QStringLiteral("font-weight: bold; ") : QString();
        legend += QStringLiteral("<div style=\"%1color: %2\">&#9473;&#9473; %3</div>")
                      .arg(style, Colours::toQColor(o->colour).name(), o->name.toHtmlEscaped());
        ++o;
    }
    legendLabel->setText(legend);
    legendLabel->adjustSize();
    legendLabel->setVisible(!m_overlaid.isEmpty());
}
