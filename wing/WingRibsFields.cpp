// The panel's fields: the description read from them, a panel shown in them, and the rows of the
// spar notches' grid.

#include "WingRibsWindow.h"

#include "Conversions.h"
#include "Decimal.h"
#include "RibError.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>

#include <cmath>

using Ribs::RibError;

namespace {

// Turns text into a finite number or throws a RibError carrying the field key, with the caption
// and the trimmed text in the message. Every reader of the panel's fields goes through here.
double typedNumber(const QString& text, const QString& field, const QString& caption)
{
    const std::optional<double> value = TypedNumber(text);
    // NaN and infinities are refused along with text that does not parse, so the geometry only
    // ever gets finite values.
    if (!value || !std::isfinite(*value))
        throw RibError(field, QStringLiteral("%1 : « %2 » n'est pas un nombre").arg(caption, text.trimmed()));
    return *value;
}

double typed(const QLineEdit* box, const QString& field, const QString& caption)
{
    return typedNumber(box->text(), field, caption);
}

// An optional field: empty is 0.
double typedOrZero(const QLineEdit* box, const QString& field, const QString& caption)
{
    // A blank field gives 0 without being parsed; anything else must still be a number, so a stray
    // letter is refused rather than read as 0.
    return IsBlank(box->text()) ? 0 : typed(box, field, caption);
}

// A whole number, as a count is typed.
int typedWhole(const QLineEdit* box, const QString& field, const QString& caption)
{
    const double value = typed(box, field, caption);
    // Fractions and magnitudes above a million are refused before the int conversion, which keeps
    // int(value) in range: 10 passes, while 10.5 and 2e6 throw.
    if (value != std::floor(value) || std::abs(value) > 1e6)
        throw RibError(
            field,
            QStringLiteral("%1 : « %2 » n'est pas un nombre entier").arg(caption, box->text().trimmed()));
    return int(value);
}

// Numbers separated by blanks or semicolons.
QVector<double> typedList(const QLineEdit* box, const QString& field, const QString& caption)
{
    QVector<double> values;
    // Runs of blanks and semicolons count as one separator and empty pieces are dropped, so "15 ;
    // 85" and "15 85" both give two values and a blank field gives an empty list. One bad piece
    // throws for the whole list.
    for (const QString& text :
         box->text().split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts))
        values.append(typedNumber(text, field, caption));
    return values;
}

// The columns of GridNotches in the order of its headers; addNotch and typedPanel both address
// cells through these.
enum NotchColumn { Position, Width, Depth, Top, Bottom };

} // namespace

// Appends one row to the notch grid; position is given in percent of the chord, as shown, not as
// the fraction typedPanel stores.
void WingRibsWindow::addNotch(double position, double width, double depth, bool top, bool bottom)
{
    // Holds back itemChanged while the row is built, so the preview is not recomputed for each
    // half-filled cell; callers run UpdatePreview themselves afterwards.
    const QSignalBlocker blocker(GridNotches);
    const int row = GridNotches->rowCount();
    GridNotches->insertRow(row);
    GridNotches->setItem(row, Position, new QTableWidgetItem(Decimal::field(position)));
    GridNotches->setItem(row, Width, new QTableWidgetItem(Decimal::field(width)));
    GridNotches->setItem(row, Depth, new QTableWidgetItem(Decimal::field(depth)));
    for (const auto& [column, ticked] : {std::pair{Top, top}, std::pair{Bottom, bottom}}) {
        auto* item = new QTableWidgetItem;
        // Check boxes only: not editable as text, but checkable, and ticking one later emits
        // itemChanged and so updates the preview.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        GridNotches->setItem(row, column, item);
    }
}

// Reads every field into a WingPanel and throws a RibError at the first value that is not a
// number, keyed to that field. Percentages typed are stored as fractions of the chord.
Ribs::WingPanel WingRibsWindow::typedPanel() const
{
    Ribs::WingPanel panel;
    panel.rootProfile = ComboRootProfile->currentText().trimmed();
    panel.tipProfile = ComboTipProfile->currentText().trimmed();
    panel.rootChord =
        typed(TextRootChord, QStringLiteral("rootChord"), QStringLiteral("Corde à l'emplanture"));
    panel.tipChord = typed(TextTipChord, QStringLiteral("tipChord"), QStringLiteral("Corde au saillant"));
    panel.span = typed(TextSpan, QStringLiteral("span"), QStringLiteral("Envergure"));
    // The stations, when given, replace the count, which is then theirs.
    panel.stations = typedList(TextStations, QStringLiteral("stations"), QStringLiteral("Stations"));
    if (panel.stations.isEmpty()) {
        panel.ribCount =
            typedWhole(TextRibCount, QStringLiteral("ribCount"), QStringLiteral("Nombre de nervures"));
    } else {
        panel.ribCount = int(panel.stations.size());
    }
    panel.sweep = typedOrZero(TextSweep, QStringLiteral("sweep"), QStringLiteral("Flèche au saillant"));
    panel.washout =
        typedOrZero(TextWashout, QStringLiteral("washout"), QStringLiteral("Vrillage au saillant"));
    // A blank axis means a quarter of the chord; a typed 30 becomes 0.30.
    panel.washoutAxis =
        IsBlank(TextWashoutAxis->text())
            ? 0.25
            : typed(TextWashoutAxis, QStringLiteral("washoutAxis"), QStringLiteral("Axe du vrillage")) / 100;
    panel.sheeting = typedOrZero(TextSheeting, QStringLiteral("sheeting"), QStringLiteral("Coffrage"));
    // Each grid row becomes one notch, in row order. All of them report under the key "notches",
    // with the row number counted from 1 in the caption.
    for (int row = 0; row < GridNotches->rowCount(); ++row) {
        const QString label = QStringLiteral("Encoche de longeron %1 : ").arg(row + 1);
        // A row missing an item reads as empty text, which typedNumber refuses, and as unticked in
        // the check columns.
        const auto cell = [&](int column) {
            const QTableWidgetItem* item = GridNotches->item(row, column);
            return item ? item->text() : QString();
        };
        const auto ticked = [&](int column) {
            const QTableWidgetItem* item = GridNotches->item(row, column);
            return item && item->checkState() == Qt::Checked;
        };
        Ribs::SparNotch notch;
        // Typed in percent of the chord and stored as a fraction: 30 gives 0.3.
        notch.position =
            typedNumber(cell(Position), QStringLiteral("notches"), label + QStringLiteral("position")) / 100;
        notch.width = typedNumber(cell(Width), QStringLiteral("notches"), label + QStringLiteral("largeur"));
        notch.depth =
            typedNumber(cell(Depth), QStringLiteral("notches"), label + QStringLiteral("profondeur"));
        notch.top = ticked(Top);
        notch.bottom = ticked(Bottom);
        panel.notches.append(notch);
    }
    // A blank size is 0, whatever shape its combo shows.
    panel.leadingEdgeStock = {typedOrZero(TextLeadingStockWidth, QStringLiteral("leadingEdgeStock"),
                                          QStringLiteral("Baguette de bord d'attaque : largeur")),
                              typedOrZero(TextLeadingStockHeight, QStringLiteral("leadingEdgeStock"),
                                          QStringLiteral("Baguette de bord d'attaque : hauteur"))};
    panel.trailingEdgeStock = {typedOrZero(TextTrailingStockWidth, QStringLiteral("trailingEdgeStock"),
                                           QStringLiteral("Baguette de bord de fuite : largeur")),
                               typedOrZero(TextTrailingStockHeight, QStringLiteral("trailingEdgeStock"),
                                           QStringLiteral("Baguette de bord de fuite : hauteur"))};
    // The combo's index is cast straight to the enum, so its items are taken in the enum's order.
    panel.leadingEdgeStock.shape = Ribs::StockShape(ComboLeadingStockShape->currentIndex());
    panel.trailingEdgeStock.shape = Ribs::StockShape(ComboTrailingStockShape->currentIndex());
    // Without a width there are no feet, and the other two fields are not read.
    if (!IsBlank(TextTabWidth->text())) {
        panel.jigTabs.width =
            typed(TextTabWidth, QStringLiteral("jigTabs"), QStringLiteral("Pieds de gabarit : largeur"));
        panel.jigTabs.board = typedOrZero(TextTabBoard, QStringLiteral("jigTabs"),
                                          QStringLiteral("Pieds de gabarit : hauteur au-dessus du chantier"));
        // Replaces any positions the panel starts with, so an empty field gives no positions
        // rather than the defaults.
        panel.jigTabs.positions.clear();
        for (const double position :
             typedList(TextTabPositions, QStringLiteral("jigTabs"), QStringLiteral("Positions des pieds")))
            panel.jigTabs.positions.append(position / 100);
    }
    // Holes likewise hinge on their count. Once a count is given, the margin is required rather
    // than optional, and the shape comes from its combo by index.
    if (!IsBlank(TextHoleCount->text())) {
        panel.lighteningHoles.count =
            typedWhole(TextHoleCount, QStringLiteral("lighteningHoles"), QStringLiteral("Évidements"));
        panel.lighteningHoles.margin =
            typed(TextHoleMargin, QStringLiteral("lighteningHoles"), QStringLiteral("Évidements : marge"));
        panel.lighteningHoles.shape = Ribs::HoleShape(ComboHoleShape->currentIndex());
    }
    panel.kerf = typedOrZero(TextKerf, QStringLiteral("kerf"), QStringLiteral("Trait de coupe"));
    return panel;
}

// Fills every field from a panel as the inverse of typedPanel: fractions are shown as percentages
// and zero optional values as blank fields. One preview follows for the whole panel.
void WingRibsWindow::showPanel(const Ribs::WingPanel& panel)
{
    // Holds off UpdatePreview while the fields are set one by one. Otherwise each setText would
    // rebuild the ribs from a half-filled panel and could show a refusal on the way.
    m_filling = true;
    ComboRootProfile->setCurrentText(panel.rootProfile);
    ComboTipProfile->setCurrentText(panel.tipProfile);
    TextRootChord->setText(Decimal::field(panel.rootChord));
    TextTipChord->setText(Decimal::field(panel.tipChord));
    TextSpan->setText(Decimal::field(panel.span));
    // With stations, the count shown is theirs, matching the count typedPanel derives from them.
    TextRibCount->setText(QString::number(panel.stations.isEmpty() ? panel.ribCount : panel.stations.size()));
    QStringList stations;
    for (const double station : panel.stations)
        stations.append(Decimal::field(station));
    TextStations->setText(stations.join(QStringLiteral(" ; ")));
    // Zero is shown as a blank, which typedOrZero reads back as 0, so a round trip keeps the
    // value.
    const auto optional = [](double value) { return value == 0 ? QString() : Decimal::field(value); };
    TextSweep->setText(optional(panel.sweep));
    TextWashout->setText(optional(panel.washout));
    // Shown even at its default: 0.25 appears as 25.
    TextWashoutAxis->setText(Decimal::field(panel.washoutAxis * 100));
    TextSheeting->setText(optional(panel.sheeting));
    // Empties the grid first, so the notches of the panel shown before do not remain.
    GridNotches->setRowCount(0);
    for (const Ribs::SparNotch& notch : panel.notches)
        addNotch(notch.position * 100, notch.width, notch.depth, notch.top, notch.bottom);
    TextLeadingStockWidth->setText(optional(panel.leadingEdgeStock.width));
    TextLeadingStockHeight->setText(optional(panel.leadingEdgeStock.height));
    TextTrailingStockWidth->setText(optional(panel.trailingEdgeStock.width));
    TextTrailingStockHeight->setText(optional(panel.trailingEdgeStock.height));
    ComboLeadingStockShape->setCurrentIndex(int(panel.leadingEdgeStock.shape));
    ComboTrailingStockShape->setCurrentIndex(int(panel.trailingEdgeStock.shape));
    // A panel without feet or holes shows the defaults it would get, ready to be given a width or count.
    const Ribs::JigTabs tabs = panel.jigTabs.width != 0 ? panel.jigTabs : Ribs::JigTabs{};
    QStringList positions;
    for (const double position : tabs.positions)
        positions.append(Decimal::field(position * 100));
    TextTabPositions->setText(positions.join(QStringLiteral(" ; ")));
    TextTabWidth->setText(optional(tabs.width));
    // The board height shows only when the feet have a width, keeping it blank beside an empty
    // width field.
    TextTabBoard->setText(tabs.width != 0 ? Decimal::field(tabs.board) : QString());
    const Ribs::LighteningHoles holes =
        panel.lighteningHoles.count != 0 ? panel.lighteningHoles : Ribs::LighteningHoles{};
    TextHoleCount->setText(holes.count != 0 ? QString::number(holes.count) : QString());
    TextHoleMargin->setText(Decimal::field(holes.margin));
    ComboHoleShape->setCurrentIndex(int(holes.shape));
    TextKerf->setText(optional(panel.kerf));
    // Cleared before the single UpdatePreview, which would otherwise return at once.
    m_filling = false;
    UpdatePreview();
}
