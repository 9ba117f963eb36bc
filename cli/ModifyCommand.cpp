/*
 * Carries out the modify command. It gathers the change options into SectionEdits::Edits while
 * reading the words, so a value that cannot be used is refused before the collection is opened. It
 * then checks the new name, and that the source profile and any blend profile exist. Finally it
 * applies the edits to the source's points and stores the result as a new profile, asking the
 * store to refuse a name already taken. The printed thickness and camber come from measuring the
 * stored outline again.
 */
#include "ModifyCommand.h"

#include "CommandHelp.h"

#include "AirfoilExchange.h"
#include "Database.h"
#include "DbError.h"
#include "Decimal.h"
#include "NameRules.h"
#include "ProfileNames.h"
#include "ProfileStore.h"
#include "Schema.h"
#include "SectionEdits.h"

#include <QDir>

QString modifySyntax()
{
    return QStringLiteral(
        "       profils-cli modify [--collection DIR] NAME [--blend OTHER,FRACTION] [--thickness PCT[@X]]\n"
        "                   [--camber PCT[@X]] [--te-gap PCT[,BLEND]] [--flap X,Y,DEG] [--points N]\n"
        "                   --as NEWNAME\n");
}

QString modifyUsage()
{
    return QStringLiteral(
        "  modify    stores a modified copy of NAME as the new profile NEWNAME (NAME is left as it is),\n"
        "            the changes applied in this order, whatever order they are given in:\n"
        "              1. --blend     OTHER mixed in by FRACTION (0: NAME, 1: OTHER)\n"
        "              2. --thickness largest thickness PCT % of the chord, moved to X if given\n"
        "              3. --camber    largest camber PCT % (0: symmetric), moved to X if given\n"
        "              4. --te-gap    trailing edge opened or closed to PCT %, blended over BLEND of\n"
        "                             the chord (0.8 unless given)\n"
        "              5. --flap      turned DEG degrees (+ down) about a hinge at X of the chord and\n"
        "                             Y of the thickness there (0: lower surface, 1: upper)\n"
        "              6. --points    N points along the outline, closer at both edges\n"
        "            X, Y, FRACTION and BLEND are fractions (0.75); numbers are written with a point\n");
}

int modifyProfile(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString dir = QDir::currentPath();
    QString newName;
    QStringList names;
    SectionEdits::Edits edits;
    try {
        // Every word begun with "--" takes the next word as its value, so a trailing option, even
        // an unknown one, makes a wrong command line (2) and not an unknown-option message.
        for (int i = 0; i < args.size(); ++i) {
            const QString& a = args[i];
            if (!a.startsWith(QLatin1String("--"))) {
                names.append(a);
                continue;
            }
            if (i + 1 >= args.size())
                return 2;
            if (a == QLatin1String("--collection"))
                dir = args[++i];
            else if (a == QLatin1String("--as"))
                newName = args[++i];
            else if (SectionEdits::parseOption(edits, a, args[i + 1]))
                ++i;
            else
                return CommandHelp::unknownOption(err, a);
        }
    } catch (const Geom::GeometryError& e) {
        err << e.message() << ".\n";
        return 1;
    }
    // Exactly one profile name and an --as are needed. When --as is left out, newName stays null.
    if (names.size() != 1 || newName.isNull())
        return 2;
    const QString name = names[0].trimmed();
    newName = newName.trimmed();
    // Asking for no change is refused with 1, rather than storing a plain copy.
    if (edits.isEmpty()) {
        err << "Aucune modification demandée : donnez au moins une des options "
            << SectionEdits::optionNames().join(QStringLiteral(", ")) << ".\n";
        return 1;
    }
    // The same rules as the window: the reserved profile may be a source, never a target.
    if (ProfileNames::isReserved(newName, ProfileNames::Match::IgnoringCapitals)) {
        err << "Refusé : « " << newName
            << " » est le nom du profil réservé, qui ne peut pas être remplacé.\n";
        return 1;
    }
    // whyRefused gives an empty text for a name it accepts.
    if (const QString why = NameRules::whyRefused(newName); !why.isEmpty()) {
        err << "Refusé : " << why << "\n";
        return 1;
    }
    try {
        const QSqlDatabase db = Database::open(QDir(dir).filePath(QLatin1String(Schema::FileName)));
        // Checks the source and, when blending, the other profile. Without a blend the second
        // entry is empty and skipped.
        for (const QString& wanted : {name, edits.blend ? edits.blend->other : QString()}) {
            if (!wanted.isEmpty() && !ProfileStore::exists(db, wanted)) {
                err << "Profil introuvable : " << wanted << "\n";
                return 1;
            }
        }
        // The blend option names the other profile; its points are read only now, once it is known
        // to exist.
        if (edits.blend)
            edits.blend->points = ProfileStore::points(db, edits.blend->other);
        const QVector<QPointF> result = SectionEdits::apply(ProfileStore::points(db, name), edits);
        // The message uses the name the store returns, not newName as given.
        const ProfileStore::Stored stored = ProfileStore::store(
            db, AirfoilExchange::measured(newName, result, SectionEdits::comment(name, edits)),
            ProfileStore::IfTaken::Refuse);
        // The outline is measured again under the stored name with an empty comment, only to
        // report its thickness and camber to two decimals.
        const ProfileStore::NewProfile measured = AirfoilExchange::measured(stored.name, result, {});
        out << "Profil « " << stored.name << " » enregistré : " << result.size() << " points, Epaisseur "
            << Decimal::fixed(measured.epaisseur, 2) << " %, Courbure " << Decimal::fixed(measured.courbure, 2)
            << " %.\n";
        return 0;
    } catch (const Geom::GeometryError& e) {
        err << e.message() << ". Rien n'a été enregistré.\n";
    } catch (const DbError& e) {
        err << e.message() << " Rien n'a été enregistré.\n";
    }
    return 1;
}
