#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QComboBox;

// Enter in an editable name list picks the profile named, whatever the capitals, exactly as a
// pick in the list does: the list's own spelling of the name replaces the typed text, then
// picked runs. The key press goes no further, so Qt's own handling of Enter in the list does
// not pick a second time.
class NameBoxEnter : public QObject
{
    Q_OBJECT

public:
    NameBoxEnter(QComboBox* box, std::function<void()> picked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* m_box;
    std::function<void()> m_picked;
};

// Typing in an editable name list completes the text with the first name of the list that
// begins with it, capitals aside: the letters typed stay as typed, the rest of the name is added
// and selected, so that typing on replaces it. Deleting completes nothing. The name is asked of
// firstBeginningWith (an empty string: none), which finds it without going through the list.
class NameBoxCompletion : public QObject
{
    Q_OBJECT

public:
    NameBoxCompletion(QComboBox* box, std::function<QString(const QString&)> firstBeginningWith);

private:
    void complete(const QString& text);

    QComboBox* m_box;
    std::function<QString(const QString&)> m_firstBeginningWith;
    QString m_typed;                  // the text the user typed last
    std::optional<QString> m_edited; // typed, not completed yet
};
