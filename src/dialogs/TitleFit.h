// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small windows are made wide enough for the window manager to show their title
// whole beside its icon and buttons.

#include <QString>

class QMessageBox;

// Width a window needs so that its title bar shows `title` uncut.
int TitleBarWidth(const QString& title);
// Widens the box, before it is shown, to TitleBarWidth of its caption.
void FitTitle(QMessageBox& box);
