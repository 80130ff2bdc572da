// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One of the view's four lists. It reports the keys and double-clicks the view
// acts on and swallows none of them; a plain left click beside every row clears
// its own selection.

#include <QTableView>

class ReportList final : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

signals:
    void deletePressed();
    // C, X or V with Ctrl held, Shift not looked at; which Ctrl it was is for the receiver to judge.
    void ctrlLetterPressed(int key);
    // The left Ctrl key (told apart by its X11 key symbol) went down or up.
    void leftCtrlChanged(bool down);
    // A double-click anywhere in the list, before the list handles it.
    void listDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void clearOnEmptySpace(const QMouseEvent& mouse);
};
