// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's look as the user left it: geometry with the maximised state,
// the toolbar's visibility and place, and the status bar's visibility.

#include <QByteArray>
#include <optional>

struct WindowSettings {
    QByteArray geometry;  // QWidget::saveGeometry()
    QByteArray state;     // QMainWindow::saveState(): the toolbar
    bool statusBarVisible = true;

    // Nothing before the window was first closed.
    static std::optional<WindowSettings> load();
    void save() const;
};
