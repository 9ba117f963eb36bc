#include "NameRules.h"

#include "AirfoilFile.h"

#include <QStringView>

namespace NameRules {

QString whyRefused(const QString& name)
{
    const QStringView trimmed = QStringView(name).trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Le nom est vide.");
    // Counted before anything else looks at the characters: a whole file read as one name
    // line must be refused at once.
    if (trimmed.size() > MaximumLength) {
        qsizetype characters = 0;
        for (const QChar c : trimmed)
            characters += c.isLowSurrogate() ? 0 : 1;
        if (characters > MaximumLength)
            return QStringLiteral("Le nom a %1 caractères, %2 au plus sont permis.")
                .arg(characters)
                .arg(MaximumLength);
    }
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c == QLatin1Char('\t'))
            return QStringLiteral("Le nom contient une tabulation.");
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return QStringLiteral("Le nom contient un retour à la ligne.");
        if (c == QChar::Null)
            return QStringLiteral("Le nom contient un caractère nul.");
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("Le nom contient un caractère de contrôle (U+%1).")
                .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        // Half a surrogate pair is no character at all and cannot be stored as UTF-8.
        if (c.isHighSurrogate() && (i + 1 == trimmed.size() || !trimmed[i + 1].isLowSurrogate()))
            return QStringLiteral("Le nom contient un caractère invalide.");
        if (c.isLowSurrogate() && (i == 0 || !trimmed[i - 1].isHighSurrogate()))
            return QStringLiteral("Le nom contient un caractère invalide.");
    }
    return {};
}

bool readsAsData(const QString& line)
{
    return !QStringView(line).trimmed().isEmpty() && !AirfoilFile::readsAsName(line);
}

} // namespace NameRules
