// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paints a list cell as QStyledItemDelegate does, pixel for pixel, at a fraction
// of its cost: a single-line text that fits its cell is shaped once and drawn from
// that layout, where the style shapes it three times per paint to size, elide and
// draw it. The layouts are kept for the next paint, as a list repaints the same
// cells again and again. Any other cell (focus frame, icon, check box, elided or
// wrapped text) is left to QStyledItemDelegate.

#include <QCache>
#include <QFont>
#include <QString>
#include <QSize>
#include <QStyledItemDelegate>
#include <QTextLayout>

class ListCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // What a cell's text layout depends on.
    struct LayoutKey {
        QString text;
        QFont font;
        int width = 0;
        int alignment = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool operator==(const LayoutKey&) const = default;
    };

private:
    // A cell text shaped for its width, and whether it fits on one line there.
    struct CachedLayout {
        explicit CachedLayout(const LayoutKey& key);
        QTextLayout layout;
        bool fits = false;
        QSize size;
    };
    const CachedLayout& layoutFor(const LayoutKey& key) const;

    // Enough for every visible cell of the four lists a few times over.
    static constexpr int kCachedLayouts = 4096;
    mutable QCache<LayoutKey, CachedLayout> m_layouts{kCachedLayouts};
};

size_t qHash(const ListCellDelegate::LayoutKey& key, size_t seed = 0) noexcept;
