// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one table of commands: each command number has one action, created once and
// kept under its number. The menu bar, the toolbar and the shortcuts share a
// command's action. A list's own menu has numbers of its own (kCtxSatAdd beside
// kSatAdd): its items take their texts from another part of a language file, so
// they are separate actions that run the same handler.

#include <QAction>
#include <QHash>
#include <QList>
#include <QObject>
#include <initializer_list>

class QString;

class CommandActions : public QObject {
    Q_OBJECT
public:
    explicit CommandActions(QObject* parent = nullptr);

    // Creates the action of command id with its text, status prompt, tooltip and
    // icon, and keeps it under id. A number already in the table is a programming error.
    QAction* add(int id, const QString& text);
    // A command of a handler table: its number, its English text and its handler.
    template <class Receiver>
    struct Entry {
        int id;
        const char* text;
        void (Receiver::*handler)();
    };
    // Adds every command of entries and connects each to its handler on receiver.
    template <class Receiver>
    void add(Receiver* receiver, std::initializer_list<Entry<Receiver>> entries) {
        for (const Entry<Receiver>& e : entries)
            connect(add(e.id, QString::fromLatin1(e.text)), &QAction::triggered, receiver, e.handler);
    }
    // The action of command id, or nullptr.
    QAction* action(int id) const { return m_actions.value(id); }
    // Deletes the action of id (the recent-file entries come and go).
    void remove(int id);
    QList<int> ids() const { return m_actions.keys(); }

private:
    QHash<int, QAction*> m_actions;
};
