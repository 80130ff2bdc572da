// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TitleFit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// Title bars draw in a bold font of about the application's size; the room
// beside the text holds the window icon and up to three buttons.
constexpr int kButtonRoomInLines = 8;

}  // namespace

int TitleBarWidth(const QString& title) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + kButtonRoomInLines * metrics.height();
}

void FitTitle(QMessageBox& box) {
    // The box sizes itself from its layout's minimum width when shown; a spacer
    // of the title's width is the one way to widen it.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(TitleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}
