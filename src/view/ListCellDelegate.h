#pragma once
// Paints a list cell as QStyledItemDelegate does, pixel for pixel, at a fraction
// of its cost: a single-line text that fits its cell is shaped once per paint and
// drawn from that layout, where the style shapes it three times to size, elide
// and draw it. Any other cell (focus frame, icon, check box, elided or wrapped
// text) is left to QStyledItemDelegate.

#include <QStyledItemDelegate>

class ListCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
