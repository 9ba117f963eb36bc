#pragma once

#include <QPointF>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QVector>

// A collection file in a temporary folder, made by the project's own schema code, with
// helpers to fill it (names with their folded copy, as the program writes them) and read it back.
class TestCollection
{
public:
    TestCollection();
    ~TestCollection();

    QString folder() const { return m_dir.path(); }
    QString path() const;
    QSqlDatabase db() const;

    void addPoints(const QString& name, const QVector<QPointF>& points);
    // A TYPE_PROFILS row; fields not given stay NULL.
    void addCharacteristics(const QString& name, const QVariantMap& fields = {});
    // A profile with both points and characteristics.
    void addProfile(const QString& name, const QVector<QPointF>& points, const QVariantMap& fields = {});

    // Runs a query and returns the first column of every row.
    QVariantList column(const QString& sql) const;
    QVariant scalar(const QString& sql) const;

    // Makes the collection's folder the working folder while this object lives.
    void enter();

    // From now on, on the program's connection, statements that delete rows of table, or
    // update them, fail as a disk failure would in the middle of a change ("DELETE" or "UPDATE").
    void refuse(const QString& change, const QString& table);

    struct Refusal
    {
        int action = 0;
        QByteArray table;
    };

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
    QList<Refusal> m_refusals;
};

// A small symmetric outline in Selig order: trailing edge, upper surface, nose, lower surface.
QVector<QPointF> diamond(double thickness = 0.1);
