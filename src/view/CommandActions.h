#pragma once
// The one table of commands: each command number has one action, created once and
// shared by the menu bar, the toolbar, the context menus and the shortcuts. The
// numbers stay only as keys for finding a command's action.

#include <QHash>
#include <QList>
#include <QObject>

class QAction;
class QString;

class CommandActions : public QObject {
    Q_OBJECT
public:
    explicit CommandActions(QObject* parent = nullptr);

    // Creates the action of command id with its text, status prompt, tooltip and
    // icon, and keeps it under id. A number already in the table is a programming error.
    QAction* add(int id, const QString& text);
    // The action of command id, or nullptr.
    QAction* action(int id) const { return m_Actions.value(id); }
    // Deletes the action of id (the recent-file entries come and go).
    void remove(int id);
    QList<int> ids() const { return m_Actions.keys(); }

private:
    QHash<int, QAction*> m_Actions;
};
