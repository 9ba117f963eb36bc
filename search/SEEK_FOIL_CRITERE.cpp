/*
 * Builds the criteria dialog at fixed twips positions: a thickness range, a lower bound on Cz max
 * and an upper bound on Cx min, headed by the conditions the criteria apply at. OK clears the
 * refusal flag and emits searchRequested; the search window's ranking then calls CriteriaStep,
 * which turns the four texts into a SearchCriteria or refuses a field, setting m_refused.
 * Command1_Click reads that flag right after the emit, so it only works if the ranking runs during
 * the emit. texts and setTexts carry what was typed from one opening of the dialog to the next.
 */
#include "SEEK_FOIL_CRITERE.h"

#include "Conversions.h"
#include "CaptionFont.h"
#include "SearchCriteria.h"
#include "Twips.h"
#include "UserDialogs.h"
#include "WorkingReynolds.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

using Twips::named;
using Twips::pixels;
using Twips::place;

SEEK_FOIL_CRITERE::SEEK_FOIL_CRITERE(UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("SEEK_FOIL_CRITERE"));
    setWindowTitle(QStringLiteral("RECHERCHE SUR CRITERES"));
    setFixedSize(pixels(5910), pixels(3720));
    move(pixels(2085), pixels(1935));
    setFont(CaptionFont::bold());

    LabelReynolds = named(new QLabel(this), QStringLiteral("LabelReynolds"));
    place(LabelReynolds, 360, 150, 5235, 285);
    // Until the search window passes its own conditions through setConditionsText, the label shows
    // the Reynolds number of the collection's figures.
    setReynolds(WorkingReynolds::FiguresReynolds);
    Frame1 = named(new QGroupBox(this), QStringLiteral("Frame1"));
    place(Frame1, 360, 510, 5235, 2280);
    Label1 = named(new QLabel(QStringLiteral("Epaisseur Relative comprise entre"), Frame1), QStringLiteral("Label1"));
    place(Label1, 195, 390, 2730, 255);
    Text1 = named(new QLineEdit(Frame1), QStringLiteral("Text1"));
    place(Text1, 2955, 315, 600, 315);
    Label2 = named(new QLabel(QStringLiteral("Et"), Frame1), QStringLiteral("Label2"));
    place(Label2, 3780, 360, 360, 255);
    Text2 = named(new QLineEdit(Frame1), QStringLiteral("Text2"));
    place(Text2, 4380, 330, 600, 315);
    LabelUnite2 = named(new QLabel(QStringLiteral("%"), Frame1), QStringLiteral("LabelUnite2"));
    place(LabelUnite2, 5010, 360, 195, 255);
    Label3 = named(new QLabel(QStringLiteral("Cz max >"), Frame1), QStringLiteral("Label3"));
    place(Label3, 195, 840, 2310, 255);
    Text3 = named(new QLineEdit(Frame1), QStringLiteral("Text3"));
    place(Text3, 2955, 870, 600, 315);
    Label4 = named(new QLabel(QStringLiteral("Cx min <"), Frame1), QStringLiteral("Label4"));
    place(Label4, 195, 1350, 2310, 255);
    Text4 = named(new QLineEdit(Frame1), QStringLiteral("Text4"));
    place(Text4, 2940, 1380, 600, 315);
    LabelUnite4 = named(new QLabel(QStringLiteral("(10 000 × Cx)"), Frame1), QStringLiteral("LabelUnite4"));
    place(LabelUnite4, 3630, 1410, 1560, 255);
    // The units, where the captions do not give them.
    const QString thickness = QStringLiteral("Epaisseur relative, en % de la corde (12 pour 12 %)");
    for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2), static_cast<QWidget*>(LabelUnite2)})
        w->setToolTip(thickness);
    Text3->setToolTip(QStringLiteral("Coefficient de portance maximal, sans unité (1.2 par exemple)"));
    const QString drag = QStringLiteral("Coefficient de traînée minimal multiplié par 10 000 : 80 pour un Cx de 0.008");
    Text4->setToolTip(drag);
    LabelUnite4->setToolTip(drag);
    LabelReynolds->setToolTip(QStringLiteral("Les critères portent sur les caractéristiques à ce nombre de Reynolds"));
    Command1 = named(new QPushButton(QStringLiteral("&OK"), this), QStringLiteral("Command1"));
    place(Command1, 2520, 3045, 1140, 375);
    Command1->setDefault(true);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void SEEK_FOIL_CRITERE::setReynolds(double reynolds)
{
    setConditionsText(WorkingReynolds::label(reynolds));
}

void SEEK_FOIL_CRITERE::setConditionsText(const QString& conditions)
{
    // A Reynolds label reads "Critères à Re 200 000"; any other conditions read "Critères : Charge
    // 35 g/dm², corde 220 mm".
    LabelReynolds->setText(conditions.startsWith(QLatin1String("Re ")) ? QStringLiteral("Critères à ") + conditions
                                                                         : QStringLiteral("Critères : ") + conditions);
}

QStringList SEEK_FOIL_CRITERE::texts() const
{
    return {Text1->text(), Text2->text(), Text3->text(), Text4->text()};
}

void SEEK_FOIL_CRITERE::setTexts(const QStringList& texts)
{
    QLineEdit* const fields[] = {Text1, Text2, Text3, Text4};
    // QStringList::value gives an empty string past the end, so a list shorter than four also
    // clears the remaining fields.
    for (int i = 0; i < 4; ++i)
        fields[i]->setText(texts.value(i));
}

void SEEK_FOIL_CRITERE::Command1_Click()
{
    // Cleared first so that a refusal from an earlier click cannot keep the dialog open after this
    // one succeeds.
    m_refused = false;
    emit searchRequested();
    // A refused number stays in its field for the user to correct.
    if (!m_refused)
        accept();
}

bool SEEK_FOIL_CRITERE::refuse(const QString& field, const QString& text)
{
    // Returns false so that CriteriaStep can end with return refuse(...), leaving whatever it had
    // already filled in criteria unused by the caller.
    m_refused = true;
    m_dialogs.message(QStringLiteral("Le nombre saisi pour « %1 » est hors des limites admises : « %2 ».\n"
                                     "Aucune recherche n'a été faite.")
                          .arg(field, text),
                      QStringLiteral("RECHERCHE SUR CRITERES"), UserDialogs::Icon::Warning);
    return false;
}

bool SEEK_FOIL_CRITERE::CriteriaStep(SearchCriteria& criteria)
{
    m_refused = false;
    // Starts from empty criteria, so a field left blank adds no condition.
    criteria = SearchCriteria{};
    const double first = LeadingNumber(Text1->text());
    // Only a lower bound above 0 sets a thickness criterion; in that case the upper field is
    // ignored.
    if (first > 0) {
        if (!std::isfinite(first))
            return refuse(QStringLiteral("Epaisseur Relative (borne basse)"), Text1->text());
        const double second = LeadingNumber(Text2->text());
        // A missing or inverted upper bound takes the lower one: the range then holds nothing.
        if (second == 0 || first > second)
            Text2->setText(Text1->text());
        // Both bounds are read again after Text2 may have been rewritten: "12" and "8" give the
        // range {12, 12}.
        const double low = LeadingNumber(Text1->text());
        const double high = LeadingNumber(Text2->text());
        // The lower bound was already checked as finite, so only a typed upper bound can fail
        // here.
        if (!std::isfinite(high))
            return refuse(QStringLiteral("Epaisseur Relative (borne haute)"), Text2->text());
        criteria.thickness = SearchCriteria::Range{low, high};
    }
    // A blank test rather than a sign test, so 0 or a negative number still counts as a bound.
    if (!IsBlank(Text3->text())) {
        const double c = LeadingNumber(Text3->text());
        if (!std::isfinite(c))
            return refuse(QStringLiteral("Cz max >"), Text3->text());
        criteria.liftAbove = c;
    }
    if (!IsBlank(Text4->text())) {
        const double d = LeadingNumber(Text4->text());
        if (!std::isfinite(d))
            return refuse(QStringLiteral("Cx min <"), Text4->text());
        // Kept in the stored unit, 10 000 × Cx: typing 80 bounds Cx min at 0.008.
        criteria.dragBelow = d;
    }
    return true;
}
