// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dragging rows inside the view: a drag starts in the satellite, channel or
// favourite list (never the transponder list) when the left button, pressed on a
// row, moves far enough; the view then holds the mouse until the button is
// released. The aimed row of the list under the cursor is highlighted (every row
// when the cursor is over no row) and the release drops onto the list under the
// cursor. Nothing is dragged into or out of the program, and no key acts until the drop.

#include <QLabel>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <vector>

class CQuendroView;
class DropHighlight;
class QTableView;

class ListDragDrop : public QObject {
    Q_OBJECT
public:
    // Watches the viewports of the three draggable lists.
    explicit ListDragDrop(CQuendroView& view);
    ~ListDragDrop() override;

    // Highlight state of a list: kNoHighlight, kAllRows or the highlighted row.
    static constexpr int kNoHighlight = -2;
    static constexpr int kAllRows = -1;
    int highlightedRow(const QTableView* list) const;

    // From the start of a drag to its drop; the view keeps its lists as they are meanwhile.
    bool isDragging() const { return m_bDragging; }
    void setDragging(bool dragging) { m_bDragging = dragging; }
    QTableView* dragSource() const { return m_pDragSource; }
    QTableView* hoverList() const { return m_pHoverList; }
    int dropRow() const { return m_nDropRow; }
    // The image that follows the cursor, or nullptr (no drag, or none could be built).
    const QLabel* dragImage() const { return m_pDragImage; }

    // The three steps of a drag, with the cursor in global coordinates.
    void BeginListDrag(QTableView& list);
    void DragMove(const QPoint& globalPos);
    void EndListDrag(const QPoint& globalPos);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Tallest drag image; a taller selection shows only its first rows.
    static int maxImageHeight();

private:
    QTableView* listOfViewport(QObject* object) const;
    // One of the four lists when the cursor is over it (its rows or its scroll bars), else nullptr.
    QTableView* listUnder(const QPoint& globalPos) const;
    void setHighlight(QTableView* list, int row);
    void clearHighlight(QTableView* list);
    void DropRows(QTableView& source, QTableView& target, int aimedRow);

    CQuendroView& m_view;
    std::vector<QTableView*> m_lists;  // the four lists
    std::vector<QPointer<DropHighlight>> m_highlights;  // one per list, same order

    // The press that may become a drag.
    QPointer<QTableView> m_pressList;
    QPoint m_pressPos;
    int m_pressRow = -1;

    bool m_bDragging = false;
    QTableView* m_pDragSource = nullptr;
    QTableView* m_pHoverList = nullptr;
    QTableView* m_pDropTarget = nullptr;
    int m_nDropRow = -1;
    QPointer<QLabel> m_pDragImage;
};

// The rows' own look, one below the other on the drag colour, at most maxHeight
// tall and 8192 wide; a null pixmap when there is nothing to show.
QPixmap BuildDragImage(const QTableView& list, const std::vector<int>& rows, int maxHeight);
