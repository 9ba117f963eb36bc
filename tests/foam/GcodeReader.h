#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QVector>

// A G-code file read back by the npm package gcode-parser (tests/foam/reader, installed by
// scripts/deps.sh), run under node: its moves, each with the words it carries.
struct GcodeMove
{
    int line = 0;           // its place among the lines read
    int g = -1;             // 0 or 1
    QMap<QChar, double> at; // every word of the line but G, as read
};

struct GcodeRead
{
    QString error; // empty when the file was read
    QVector<GcodeMove> moves;
    QStringList otherLines; // the words of the lines that are not moves, as "G21 G90 G94"
};

inline GcodeRead readGcode(const QString& path)
{
    GcodeRead read;
    QProcess node;
    node.start(QStringLiteral("node"), {QStringLiteral(PROFILS_GCODE_READER), path});
    if (!node.waitForFinished(60000) || node.exitStatus() != QProcess::NormalExit || node.exitCode() != 0) {
        read.error = QStringLiteral("node could not read %1 (has scripts/deps.sh installed tests/foam/reader?): %2")
                         .arg(path, QString::fromUtf8(node.readAllStandardError()));
        return read;
    }
    const QJsonArray lines = QJsonDocument::fromJson(node.readAllStandardOutput()).array();
    for (const QJsonValue& value : lines) {
        const QJsonObject line = value.toObject();
        GcodeMove move;
        move.line = line[QStringLiteral("line")].toInt();
        QStringList words;
        for (const QJsonValue& wordValue : line[QStringLiteral("words")].toArray()) {
            const QJsonArray word = wordValue.toArray();
            const QChar letter = word[0].toString().at(0);
            const double number = word[1].toDouble();
            words.append(letter + QString::number(number));
            if (letter == QLatin1Char('G') && (number == 0 || number == 1))
                move.g = int(number);
            else
                move.at.insert(letter, number);
        }
        if (move.g >= 0)
            read.moves.append(move);
        else
            read.otherLines.append(words.join(QLatin1Char(' ')));
    }
    return read;
}
