// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's File menu as the user clicks it.

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

// Triggers the File menu's item of command id; false when the menu has none.
inline bool TriggerFileItem(QMainWindow& frame, int id) {
    const auto* file = frame.menuBar()->findChild<QMenu*>(QStringLiteral("fileMenu"), Qt::FindDirectChildrenOnly);
    for (QAction* a : file ? file->actions() : QList<QAction*>()) {
        if (a->data() == id) {
            a->trigger();
            return true;
        }
    }
    return false;
}
