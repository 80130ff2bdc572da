// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts a language's texts on the whole window: the menu bar's titles, every command's
// action, the lists' submenus, column headers and selectors, and the dialogs the view opens.

#include <QString>

#include "core/lang/LanguageFile.h"

class CQuendroView;
class QMenu;
class QMenuBar;

class LanguageApplier {
public:
    LanguageApplier(QMenuBar& menuBar, CQuendroView& view);

    // The object name a menu of the menu bar carries for its identity
    // (korvel::lang::MenuBarMenu); empty for a number that names no menu.
    static QString menuObjectName(int which);
    // The menu bar's menu of that identity, found by its object name, or nullptr.
    QMenu* menuBarMenu(int which) const;

    // The view keeps the table for the dialogs it opens from now on. Rows, selections and
    // the selectors' choices stay; the column widths follow the view's present width.
    void apply(korvel::LanguageTable table);

private:
    void applyToLists(const korvel::LanguageTable& table);

    QMenuBar& m_menuBar;
    CQuendroView& m_view;
};
