// The layout of the main window, the tooltips of its fields and captions, and its menus.

#include "Profils.h"

#include "Colours.h"
#include "CurrentProfile.h"
#include "FieldCaptions.h"
#include "Pictures.h"
#include "PlotWidget.h"
#include "Twips.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using Twips::named;
using Twips::place;

namespace {

QLabel* caption(QWidget* parent, const QString& name, const QString& text)
{
    // Every caption in the window shares this look. named gives the widget its objectName and
    // hands it back, so captions can be looked up by name later.
    auto* label = named(new QLabel(text, parent), name);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel { color: #00ff00; background: black; font-weight: bold; font-size: 8pt; }"));
    return label;
}

QToolButton* pictureButton(QWidget* parent, const QString& name, const QIcon& icon, const QString& tip)
{
    // The window's icon buttons (print, quit, search, edit) use 28-pixel icons. With auto-raise
    // off, each is drawn with its frame at all times.
    auto* button = named(new QToolButton(parent), name);
    button->setIcon(icon);
    button->setIconSize({28, 28});
    button->setToolTip(tip);
    button->setAutoRaise(false);
    return button;
}

} // namespace

void Profils::buildLayout()
{
    // The controls sit on a client widget inside a scroll area. The area resizes its widget but
    // never below the widget's minimum, so a window smaller than the layout scrolls instead of
    // squeezing the controls.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The layout's own size is the smallest the window shows whole; a smaller window scrolls,
    // a larger one gives the plot the room (relayout).
    client->setMinimumSize(qRound(11445 / 15.0), qRound(6825 / 15.0));
    // The client starts at its minimum, the design size: 11445 / 15 rounds to 763 pixels wide and
    // 6825 / 15 to 455 high. The numbers given to place below are in the same design units.
    client->resize(client->minimumSize());
    // The window's eventFilter sees the client's events; Frame1 is watched the same way further
    // down.
    client->installEventFilter(this);
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("scroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(client);
    setCentralWidget(scroller);
    // Kept for relayout, which measures how far the client exceeds its minimum, and for the
    // lookups by name in setToolTips.
    m_client = client;

    Label7 = caption(client, QStringLiteral("Label7"), QStringLiteral("Profils Disponibles"));
    // The caption and the name list share the same left edge and width, one above the other.
    place(Label7, 1530, 0, 2295, 225);
    DBCombo1 = named(new QComboBox(client), QStringLiteral("DBCombo1"));
    // Editable with NoInsert: the user can type a name to find it, but typing never adds an entry
    // to the list.
    DBCombo1->setEditable(true);
    DBCombo1->setInsertPolicy(QComboBox::NoInsert);
    DBCombo1->setMaxVisibleItems(25);
    place(DBCombo1, 1530, 240, 2295, 315);

    Frame1 = named(new PlotWidget(client), QStringLiteral("Frame1"));
    // The plot's design rectangle. The comment and the display controls below take the same width
    // under it, and relayout grows it into any extra room.
    place(Frame1, 1560, 720, 6855, 3135);
    const QString readout = QStringLiteral("QLineEdit { color: white; background: black; font-weight: bold; border: none; }");
    // The two readouts are children of the plot, so they sit over its top left corner and move
    // with it. Being read-only and unable to take keyboard focus, they never take the caret from
    // the plot.
    Text5 = named(new QLineEdit(Frame1), QStringLiteral("Text5"));
    place(Text5, 0, 0, 975, 285);
    Text7 = named(new QLineEdit(Frame1), QStringLiteral("Text7"));
    place(Text7, 1200, 0, 975, 285);
    for (QLineEdit* box : {Text5, Text7}) {
        box->setStyleSheet(readout);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }

    // A line along the foot of the plot, shown only when the outline has a point that is not a
    // number or too few distinct points.
    LabelPoints = named(new QLabel(Frame1), QStringLiteral("LabelPoints"));
    LabelPoints->setStyleSheet(QStringLiteral("QLabel { color: white; background: #a00000; padding: 2px; }"));
    LabelPoints->hide();
    // The names of the overlaid profiles, in their colours, at the plot's lower left corner where
    // sections leave the plot empty.
    LabelLegende = named(new QLabel(Frame1), QStringLiteral("LabelLegende"));
    LabelLegende->setTextFormat(Qt::RichText);
    LabelLegende->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 170); padding: 2px; font-size: 8pt; }"));
    LabelLegende->setToolTip(QStringLiteral("Profils en surimpression, chacun dans sa couleur ; en gras, le profil choisi"));
    // The pointer readout goes on under it.
    LabelLegende->setAttribute(Qt::WA_TransparentForMouseEvents);
    LabelLegende->hide();
    // The plot's own events also pass through the window's eventFilter.
    Frame1->installEventFilter(this);

    Text8 = named(new QPlainTextEdit(client), QStringLiteral("Text8"));
    Text8->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #ffffc0; }"));
    place(Text8, 1560, 3960, 6855, 1095);

    // Display controls, placed inside their area (1575, 5100).
    auto* display = named(new QFrame(client), QStringLiteral("FrameDisplay"));
    // Positions of the controls placed in this frame are measured from the frame's corner, not
    // from the client's.
    place(display, 1575, 5100, 6855, 1605);
    Label1 = caption(display, QStringLiteral("Label1"), QStringLiteral("Epaisseur"));
    place(Label1, 0, 0, 1680, 255);
    Command3 = named(new QPushButton(QStringLiteral("-"), display), QStringLiteral("Command3"));
    place(Command3, 0, 330, 435, 375);
    // The drawing's thickness value starts at 20, between its "-" and "+" buttons.
    Text3 = named(new QLineEdit(QStringLiteral("20"), display), QStringLiteral("Text3"));
    Text3->setAlignment(Qt::AlignCenter);
    place(Text3, 465, 330, 750, 375);
    Command1 = named(new QPushButton(QStringLiteral("+"), display), QStringLiteral("Command1"));
    place(Command1, 1245, 330, 435, 375);
    Label2 = caption(display, QStringLiteral("Label2"), QStringLiteral("Epaisseur du Tracé"));
    place(Label2, 1860, 0, 1800, 255);
    // In the line-width pair, "+" comes before "-": the reverse order of the thickness pair.
    Command5 = named(new QPushButton(QStringLiteral("+"), display), QStringLiteral("Command5"));
    place(Command5, 2100, 330, 555, 375);
    Command4 = named(new QPushButton(QStringLiteral("-"), display), QStringLiteral("Command4"));
    place(Command4, 2865, 330, 555, 375);
    Label3 = caption(display, QStringLiteral("Label3"), QStringLiteral("Grille"));
    place(Label3, 3840, 0, 1320, 255);
    Option9_0 = named(new QRadioButton(QStringLiteral("Oui"), display), QStringLiteral("Option9(0)"));
    place(Option9_0, 3840, 360, 660, 300);
    Option9_1 = named(new QRadioButton(QStringLiteral("Non"), display), QStringLiteral("Option9(1)"));
    place(Option9_1, 4500, 360, 660, 300);
    Label4 = caption(display, QStringLiteral("Label4"), QStringLiteral("Surimpression"));
    place(Label4, 5340, 0, 1500, 255);
    Option4 = named(new QRadioButton(QStringLiteral("Oui"), display), QStringLiteral("Option4"));
    place(Option4, 5340, 360, 750, 300);
    Option3 = named(new QRadioButton(QStringLiteral("Non"), display), QStringLiteral("Option3"));
    place(Option3, 6090, 360, 750, 300);
    Label5 = caption(display, QStringLiteral("Label5"), QStringLiteral("Vrillage"));
    place(Label5, 0, 1050, 1680, 255);
    // Radio buttons with the same parent are exclusive with one another by default, and all four
    // here share the display frame. The two button groups split them into separate pairs. The
    // grid's ids 0 and 1 follow the "(0)" and "(1)" of the option names, and only that group is
    // kept as a member.
    m_gridGroup = new QButtonGroup(this);
    m_gridGroup->addButton(Option9_0, 0);
    m_gridGroup->addButton(Option9_1, 1);
    auto* overprint = new QButtonGroup(this);
    overprint->addButton(Option4);
    overprint->addButton(Option3);
    // At start the grid is hidden and overprint is off, so each drawing clears the plot.
    Option9_1->setChecked(true);
    Option3->setChecked(true);

    // Print settings, in the left column (0, 150).
    auto* print = named(new QFrame(client), QStringLiteral("FramePrint"));
    place(print, 0, 150, 1455, 6555);
    Label6 = caption(print, QStringLiteral("Label6"), QStringLiteral("Emplanture"));
    place(Label6, 60, 0, 1335, 255);
    Text2 = named(new QLineEdit(QStringLiteral("20"), print), QStringLiteral("Text2"));
    Text2->setAlignment(Qt::AlignCenter);
    place(Text2, 240, 300, 975, 315);
    // Each Choice holds references to member pointers, so assigning through c.label, c.first and
    // c.second sets the window's own members.
    struct Choice
    {
        QLabel*& label;
        QString labelName, labelText;
        QRadioButton*& first;
        QString firstName, firstText;
        QRadioButton*& second;
        QString secondName, secondText;
    };
    const Choice choices[] = {
        {Label8, "Label8", "Gabarit", Option1, "Option1", "Oui", Option2, "Option2", "Non"},
        {Label9, "Label9", "Axes", Option8, "Option8", "Oui", Option7, "Option7", "Non"},
        {Label10, "Label10", "Impression", Option6, "Option6", "Portrait", Option5, "Option5", "Paysage"},
    };
    // The three pairs are placed 1080 apart starting at 900. Gabarit's caption is at 900, Axes' at
    // 1980 and Impression's at 3060, and each pair's buttons sit 300 and 600 below their caption.
    int top = 900;
    for (const Choice& c : choices) {
        c.label = caption(print, c.labelName, c.labelText);
        place(c.label, 60, top, 1335, 255);
        c.first = named(new QRadioButton(c.firstText, print), c.firstName);
        place(c.first, 120, top + 300, 1275, 285);
        c.second = named(new QRadioButton(c.secondText, print), c.secondName);
        place(c.second, 120, top + 600, 1275, 285);
        // Each pair gets its own group for the same reason as the display's pairs, since all six
        // buttons share the print frame. The second button of each ("Non", "Non", "Paysage")
        // starts checked.
        auto* group = new QButtonGroup(this);
        group->addButton(c.first);
        group->addButton(c.second);
        c.second->setChecked(true);
        top += 1080;
    }
    // The print and quit buttons sit below the pairs: the last button ends at 3060 + 600 + 285 =
    // 3945, and the print button starts at 4320.
    Command2 = pictureButton(print, QStringLiteral("Command2"), Pictures::print(), QStringLiteral("Imprimer"));
    place(Command2, 390, 4320, 675, 675);
    Command13 = pictureButton(print, QStringLiteral("Command13"), Pictures::quit(), QStringLiteral("Quitter"));
    place(Command13, 390, 5520, 675, 675);

    // Characteristics, in the right column.
    Frame9 = named(new QFrame(client), QStringLiteral("Frame9"));
    Frame9->setFrameShape(QFrame::Box);
    place(Frame9, 8490, 30, 2685, 6660);
    // One caption per field of FieldCaptions::fields(), in that order, paired with Text9 to Text18
    // in turn. The loop's count comes from the field list.
    QStringList labels;
    for (const QString& field : FieldCaptions::fields())
        labels.append(FieldCaptions::caption(field));
    QLineEdit** boxes[] = {&Text9, &Text10, &Text11, &Text12, &Text13, &Text14, &Text15, &Text16, &Text17, &Text18};
    for (int i = 0; i < labels.size(); ++i) {
        QLabel* label = caption(Frame9, QStringLiteral("LabelCaract%1").arg(i), labels[i]);
        // Rows are 540 apart. Each box starts 15 higher than its caption but is 30 taller, so both
        // share the same middle: row 0 has its caption from 150 to 435 and its box from 135 to
        // 450.
        place(label, 60, 150 + i * 540, 1500, 285);
        *boxes[i] = named(new QLineEdit(Frame9), QStringLiteral("Text%1").arg(9 + i));
        place(*boxes[i], 1620, 135 + i * 540, 960, 315);
    }
    Command9 = pictureButton(Frame9, QStringLiteral("Command9"), Pictures::search(),
                             QStringLiteral("Recherche sur Critères"));
    // The search button sits below the last row: row 9's box ends at 135 + 9 × 540 + 315 = 5310,
    // and the button starts at 5715.
    place(Command9, 60, 5715, 675, 675);

    DBGrid1 = named(new QTableView(client), QStringLiteral("DBGrid1"));
    DBGrid1->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #ffffc0; }"));
    // X and Y share the width, one line a point.
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Each row is the font's line height plus 6 pixels.
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->setWordWrap(false);
    // The grid shares Frame9's top-left corner and starts hidden. The editing mode shows one of
    // the two in that place (PointEditor::toggle).
    place(DBGrid1, 8490, 30, 2850, 6615);
    DBGrid1->hide();

    // Point stepping, along the top.
    Command7 = named(new QPushButton(QStringLiteral("<<"), client), QStringLiteral("Command7"));
    place(Command7, 4335, 120, 465, 375);
    Command6 = named(new QPushButton(QStringLiteral(">>"), client), QStringLiteral("Command6"));
    place(Command6, 4815, 120, 465, 375);
    auto* labelX = caption(client, QStringLiteral("LabelX"), QStringLiteral("X"));
    place(labelX, 5460, 30, 375, 255);
    Text4 = named(new QLineEdit(client), QStringLiteral("Text4"));
    place(Text4, 5895, 0, 1335, 315);
    auto* labelY = caption(client, QStringLiteral("LabelY"), QStringLiteral("Y"));
    place(labelY, 5460, 390, 375, 255);
    Text1 = named(new QLineEdit(client), QStringLiteral("Text1"));
    place(Text1, 5895, 360, 1335, 315);
    // The current point's X and Y boxes start disabled.
    Text4->setEnabled(false);
    Text1->setEnabled(false);
    Command8 = pictureButton(client, QStringLiteral("Command8"), Pictures::edit(), QStringLiteral("Edition"));
    place(Command8, 7530, 150, 555, 495);

    // What moves or grows when the window is larger than its layout: the plot takes the extra
    // width and height, the comment and the display controls keep under it, and the right-hand
    // column keeps to the right edge.
    m_stretch = {{Frame1, Frame1->geometry(), Stretch::Grow},
                 {Text8, Text8->geometry(), Stretch::WidenBelow},
                 {display, display->geometry(), Stretch::Below},
                 {Frame9, Frame9->geometry(), Stretch::RightColumn},
                 {DBGrid1, DBGrid1->geometry(), Stretch::RightColumn}};
}

// What each field and caption holds, its unit and where its value comes from; the boxes of the
// polar's characteristics say their source again for each profile (ReynoldsPanel). The picture
// buttons keep their one-word tooltips.
void Profils::setToolTips()
{
    const QString thickness =
        QStringLiteral("Exagération verticale du dessin, sans unité : les hauteurs du profil sont multipliées par "
                       "(17 + valeur / 2) / 17,5 ; 1 donne ses vraies proportions. Prise de l'épaisseur du profil à "
                       "chaque choix ; elle ne change que le dessin.");
    const QString lineWidth = QStringLiteral("Epaisseur des traits du dessin, en pixels (1 au départ) ; sur le "
                                             "gabarit imprimé, 0,3 mm de plus par pas.");
    const QString grid = QStringLiteral("Grille rouge du dessin : une colonne par dixième de la corde. La ligne rouge "
                                        "du milieu, toujours là, est la corde.");
    const QString overprint =
        QStringLiteral("« Oui » : le profil dessiné reste sous ceux que vous choisissez ensuite, chacun dans sa "
                       "couleur, leurs noms en légende (%1 au plus). « Non » : seul le profil choisi est dessiné. "
                       "Pris en compte au dessin suivant.")
            .arg(Colours::OverlayCount);
    const QString chord =
        QStringLiteral("Corde du gabarit imprimé, en centimètres : 20 donne une nervure de 200 mm (la fenêtre "
                       "« Nervures de l'aile » compte, elle, en millimètres). Proposée aussi au calcul du nombre "
                       "de Reynolds.");
    const QString base = QStringLiteral("« Oui » : le gabarit est imprimé avec son socle sous le profil.");
    const QString frame = QStringLiteral("« Oui » : la page est imprimée avec son cadre.");
    const QString page = QStringLiteral("Sens de la feuille A4 du gabarit : en hauteur (Portrait) ou en largeur (Paysage).");
    // Only the Epaisseur and Courbure boxes get this text, after their meaning.
    const QString measured =
        QStringLiteral("Mesurée sur les points du profil à l'import et après chaque modification de ses points, "
                       "par rapport à la ligne de corde comme XFoil ; une valeur tapée ici est gardée.");
    const QString pointX = QStringLiteral("Position du point courant le long de la corde, en fraction de la corde "
                                          "(0 : bord d'attaque, 1 : bord de fuite).");
    const QString pointY = QStringLiteral("Hauteur du point courant au-dessus de la corde, en fraction de la corde.");
    // One tooltip per widget; a shared text reaches a caption and the controls under it. LabelX
    // and LabelY have no members, so they are found by the names buildLayout gave them, which
    // means buildLayout must run first.
    const std::pair<QWidget*, QString> tips[] = {
        {Label7, QStringLiteral("Les profils de la collection (Profils.mdb)")},
        {DBCombo1, QStringLiteral("Le profil courant : tapez le début d'un nom puis Entrée, ou choisissez-le dans la liste.")},
        {Frame1, QStringLiteral("Le profil à l'échelle, bord d'attaque à droite, extrados en haut ; le cercle rouge marque "
                                "son premier point.")},
        {Text5, QStringLiteral("Sous le pointeur : position le long de la corde, en fraction de la corde (0 au bord "
                               "d'attaque, à droite).")},
        {Text7, QStringLiteral("Sous le pointeur : hauteur au-dessus de la corde, en fraction de la corde, à la valeur "
                               "d'épaisseur du dessin.")},
        {Text8, QStringLiteral("Commentaire du profil (son origine, ses auteurs…), enregistré dans la collection.")},
        {Label1, thickness}, {Text3, thickness},
        {Command1, QStringLiteral("Valeur d'épaisseur du dessin + 1")},
        {Command3, QStringLiteral("Valeur d'épaisseur du dessin - 1")},
        {Label2, lineWidth}, {Command5, lineWidth}, {Command4, lineWidth},
        {Label3, grid}, {Option9_0, grid}, {Option9_1, grid},
        {Label4, overprint}, {Option4, overprint}, {Option3, overprint},
        {Label5, QStringLiteral("Aucun réglage ici : le vrillage d'une aile, en degrés, se règle dans Fichiers > "
                                "Nervures de l'aile.")},
        {Label6, chord}, {Text2, chord},
        {Label8, base}, {Option1, base}, {Option2, base},
        {Label9, frame}, {Option8, frame}, {Option7, frame},
        {Label10, page}, {Option6, page}, {Option5, page},
        {Text9, FieldCaptions::meaning(QStringLiteral("Epaisseur")) + QStringLiteral(".\n") + measured},
        {Text10, FieldCaptions::meaning(QStringLiteral("Courbure")) + QStringLiteral(".\n") + measured},
        {Command7, QStringLiteral("Point précédent")},
        {Command6, QStringLiteral("Point suivant")},
        {Text4, pointX}, {m_client->findChild<QWidget*>(QStringLiteral("LabelX")), pointX},
        {Text1, pointY}, {m_client->findChild<QWidget*>(QStringLiteral("LabelY")), pointY},
    };
    for (const auto& [widget, text] : tips)
        widget->setToolTip(text);
    // The captions of the characteristics say what each is and its unit.
    const QStringList fields = FieldCaptions::fields();
    // The captions are found by the LabelCaract names that buildLayout gave them from the same
    // field list, so each caption gets the meaning of the field it shows.
    for (int i = 0; i < fields.size(); ++i)
        Frame9->findChild<QLabel*>(QStringLiteral("LabelCaract%1").arg(i))->setToolTip(FieldCaptions::meaning(fields[i]));
}

void Profils::relayout()
{
    // The extra size is how far the client exceeds its minimum, never less than zero. It is added
    // to each design rectangle kept in m_stretch, so starting from the design every time means
    // repeated resizes never add up.
    const QSize extra = m_client->size() - m_client->minimumSize();
    const int dx = std::max(0, extra.width());
    const int dy = std::max(0, extra.height());
    for (const StretchRule& rule : std::as_const(m_stretch)) {
        QRect r = rule.design;
        switch (rule.stretch) {
        // For example, a client 100 pixels wider and 60 taller than its minimum grows the plot by
        // 100 × 60. The comment moves down 60 and widens by 100, the display controls move down
        // 60, and the right column moves 100 right and grows 60 taller.
        case Stretch::Grow:
            r.setSize(r.size() + QSize(dx, dy));
            break;
        case Stretch::WidenBelow:
            r.translate(0, dy);
            r.setWidth(r.width() + dx);
            break;
        case Stretch::Below:
            r.translate(0, dy);
            break;
        case Stretch::RightColumn:
            r.translate(dx, 0);
            r.setHeight(r.height() + dy);
            break;
        }
        // Frame9 and DBGrid1 follow the same rule, so whichever one the editing mode shows sits in
        // the same place.
        rule.widget->setGeometry(r);
    }
    // The plot keeps its user units over the new size: the profile is drawn again to fill it.
    if (m_activatedOnce && !m_redrawQueued) {
        m_redrawQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_redrawQueued = false;
            m_profile->draw();
        });
    }
}

void Profils::buildMenus()
{
    // The menu bar reads Fichiers, Edition, Analyse, the action Imprimer, then Aide. Every action
    // gets its objectName through named, like the controls.
    IM_Fich = menuBar()->addMenu(QStringLiteral("&Fichiers"));
    IM_Fich->setObjectName(QStringLiteral("IM_Fich"));
    IM_IMPORT = named(IM_Fich->addAction(QStringLiteral("&Importer")), QStringLiteral("IM_IMPORT"));
    IM_Export = named(IM_Fich->addAction(QStringLiteral("&Exporter")), QStringLiteral("IM_Export"));
    IM_GABARIT =
        named(IM_Fich->addAction(QStringLiteral("Exporter le &gabarit…")), QStringLiteral("IM_GABARIT"));
    IM_NERVURES =
        named(IM_Fich->addAction(QStringLiteral("&Nervures de l'aile…")), QStringLiteral("IM_NERVURES"));
    IM_PREVIEW =
        named(IM_Fich->addAction(QStringLiteral("Aperçu avant &impression…")), QStringLiteral("IM_PREVIEW"));
    IM_Fich->addSeparator();
    IM_QUIT = named(IM_Fich->addAction(QStringLiteral("&Quitter")), QStringLiteral("IM_QUIT"));

    IM_EDITION = menuBar()->addMenu(QStringLiteral("&Edition"));
    IM_EDITION->setObjectName(QStringLiteral("IM_EDITION"));
    IM_Add = named(IM_EDITION->addAction(QStringLiteral("&Ajouter")), QStringLiteral("IM_Add"));
    IM_RECORD = named(IM_EDITION->addAction(QStringLiteral("&Enregistrer sous")), QStringLiteral("IM_RECORD"));
    IM_DELETE = named(IM_EDITION->addAction(QStringLiteral("&Supprimer")), QStringLiteral("IM_DELETE"));
    IM_RENAME = named(IM_EDITION->addAction(QStringLiteral("&Renommer")), QStringLiteral("IM_RENAME"));
    IM_EDITION->addSeparator();
    IM_INSERT_POINT = named(IM_EDITION->addAction(QStringLiteral("&Insérer un point")), QStringLiteral("IM_INSERT_POINT"));
    // Inserting and deleting a point use Ctrl+Insert and Ctrl+Delete.
    IM_INSERT_POINT->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    IM_DELETE_POINT = named(IM_EDITION->addAction(QStringLiteral("Supprimer le &point")), QStringLiteral("IM_DELETE_POINT"));
    IM_DELETE_POINT->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    IM_UNDO = named(IM_EDITION->addAction(QStringLiteral("Annuler la modification des points")), QStringLiteral("IM_UNDO"));
    // Undo takes the platform's standard undo keys, while redo is set to Ctrl+Y on every platform.
    IM_UNDO->setShortcut(QKeySequence::Undo);
    IM_REDO = named(IM_EDITION->addAction(QStringLiteral("Rétablir la modification des points")), QStringLiteral("IM_REDO"));
    IM_REDO->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    IM_MODIFY = named(IM_EDITION->addAction(QStringLiteral("&Modifier le profil…")), QStringLiteral("IM_MODIFY"));

    IM_ANALYSE = menuBar()->addMenu(QStringLiteral("&Analyse"));
    IM_ANALYSE->setObjectName(QStringLiteral("IM_ANALYSE"));
    IM_CALCUL = named(IM_ANALYSE->addAction(QStringLiteral("&Calculer les caractéristiques…")), QStringLiteral("IM_CALCUL"));
    IM_CALCUL_TOUT =
        named(IM_ANALYSE->addAction(QStringLiteral("Calculer pour &toute la collection…")), QStringLiteral("IM_CALCUL_TOUT"));
    IM_ANALYSE->addSeparator();
    IM_POLAIRE = named(IM_ANALYSE->addAction(QStringLiteral("&Polaire")), QStringLiteral("IM_POLAIRE"));
    IM_ANALYSE->addSeparator();
    IM_POLAIRES_LIVREES =
        named(IM_ANALYSE->addAction(QStringLiteral("Ajouter les polaires &livrées…")), QStringLiteral("IM_POLAIRES_LIVREES"));
    IM_POLAIRES_LIVREES->setToolTip(
        QStringLiteral("Ajoute à une collection faite avant elles les polaires livrées de Re 50 000 à 1 000 000, "
                       "pour les sections livrées ; rien de ce qu'elle contient n'est remplacé"));

    // Imprimer is an action on the menu bar itself, so one click runs it without opening a menu.
    IM_PRINT = named(menuBar()->addAction(QStringLiteral("&Imprimer")), QStringLiteral("IM_PRINT"));

    IM_AIDE = menuBar()->addMenu(QStringLiteral("Ai&de"));
    IM_AIDE->setObjectName(QStringLiteral("IM_AIDE"));
    IM_GUIDE = named(IM_AIDE->addAction(QStringLiteral("&Guide")), QStringLiteral("IM_GUIDE"));
    // F1 opens the guide from anywhere in the window.
    IM_GUIDE->setShortcut(QKeySequence(Qt::Key_F1));
    IM_APROPOS = named(IM_AIDE->addAction(QStringLiteral("À &propos")), QStringLiteral("IM_APROPOS"));
}

