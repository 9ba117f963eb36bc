#pragma once

#include "Schema.h"

#include <QString>
#include <QStringList>

// The captions the main window gives the characteristics of TYPE_PROFILS, shown wherever a
// field name alone would say too little.
namespace FieldCaptions {

// The characteristic fields in the order of the main window's boxes: the table's.
inline QStringList fields()
{
    return Schema::characteristicFields();
}

// The main window's caption of a field; the field name itself for another field, and
// "Nom du profil" for Nom.
inline QString caption(const QString& field)
{
    static const QStringList captions = {"Epaisseur %", "Courbure",       "Alpha",       "Cm0",        "CzMax",
                                         "Cz à fmax",   "10000Cx à fmax", "10000 Cxmin", "Cz à Cxmin", "fmax"};
    const qsizetype i = fields().indexOf(field);
    if (i >= 0)
        return captions[i];
    if (field == QLatin1String("Nom"))
        return QStringLiteral("Nom du profil");
    return field;
}

} // namespace FieldCaptions
