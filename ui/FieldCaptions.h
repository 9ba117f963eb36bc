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

// What a characteristic is, with its unit, as the tooltips of its caption and box say it; empty
// for another field.
inline QString meaning(const QString& field)
{
    static const QStringList meanings = {
        "Epaisseur relative maximale du profil, en % de la corde",
        "Courbure (cambrure) maximale de la ligne moyenne, en % de la corde ; positive vers l'extrados",
        "Angle de portance nulle, en degrés",
        "Coefficient de moment de tangage à portance nulle (au quart de la corde), sans unité",
        "Coefficient de portance maximal atteint, sans unité",
        "Coefficient de portance à la finesse maximale, sans unité",
        "Coefficient de traînée à la finesse maximale, multiplié par 10 000 (45 : Cx = 0,0045)",
        "Coefficient de traînée minimal, multiplié par 10 000 (60 : Cx = 0,0060)",
        "Coefficient de portance à la traînée minimale, sans unité",
        "Finesse maximale : le plus grand rapport Cz / Cx, sans unité",
    };
    const qsizetype i = fields().indexOf(field);
    return i >= 0 ? meanings[i] : QString();
}

} // namespace FieldCaptions
