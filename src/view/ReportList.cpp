// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ReportList.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// X11 key symbol of the left Ctrl key, as QKeyEvent::nativeVirtualKey() reports it.
constexpr quint32 kXkControlL = 0xffe3;

}  // namespace

void ReportList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Control:
        if (event->nativeVirtualKey() == kXkControlL) emit leftCtrlChanged(true);
        break;
    case Qt::Key_Delete:
        emit deletePressed();
        break;
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
        if (event->modifiers().testFlag(Qt::ControlModifier)) emit ctrlLetterPressed(event->key());
        break;
    default:
        break;
    }
    // The copy key fills the editor's own clipboards (ClipboardCommands handles it); the
    // table itself must not put cell text on the desktop's clipboard.
    if (event == QKeySequence::Copy) {
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ReportList::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Control && event->nativeVirtualKey() == kXkControlL) emit leftCtrlChanged(false);
    QTableView::keyReleaseEvent(event);
}

void ReportList::mousePressEvent(QMouseEvent* event) {
    clearOnEmptySpace(*event);
    QTableView::mousePressEvent(event);
}

void ReportList::mouseDoubleClickEvent(QMouseEvent* event) {
    clearOnEmptySpace(*event);
    emit listDoubleClicked();
    QTableView::mouseDoubleClickEvent(event);
}

void ReportList::clearOnEmptySpace(const QMouseEvent& mouse) {
    if (mouse.button() != Qt::LeftButton || mouse.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) return;
    if (!indexAt(mouse.position().toPoint()).isValid()) clearSelection();
}
