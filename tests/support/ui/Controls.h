#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QObject>
#include <QString>
#include <QtTest>

// A window's control found by its objectName, as a user's script finds it. Controls of another
// window opened over this one (the search window, a dialog) are not taken for its own.
template <typename T>
T* control(const QObject& window, const QString& name)
{
    const QList<T*> found = window.findChildren<T*>(name);
    for (T* candidate : found) {
        const QObject* owner = candidate->parent();
        while (owner && owner != &window && !qobject_cast<const QMainWindow*>(owner) &&
               !qobject_cast<const QDialog*>(owner))
            owner = owner->parent();
        if (owner == &window)
            return candidate;
    }
    qFatal("%s has no control %s of the expected kind", qPrintable(window.objectName()), qPrintable(name));
    return nullptr;
}
