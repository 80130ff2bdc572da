// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ListCellDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace {

// Lays out text in lines of lineWidth as the style lays out a view item's text.
void LayOutLines(QTextLayout& layout, int lineWidth) {
    // Running total of line heights: each line is placed at the bottom of the one before it.
    qreal height = 0;
    layout.beginLayout();
    // createLine() returns an invalid line once the text is used up, which ends the loop.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
}

}  // namespace

ListCellDelegate::CachedLayout::CachedLayout(const LayoutKey& key) : layout(key.text, key.font) {
    QTextOption textOption;
    // Lines break only at explicit separators. Text too long for the cell therefore stays on one
    // line and is caught by the width test below instead of wrapping.
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(key.direction);
    textOption.setAlignment(QStyle::visualAlignment(key.direction, Qt::Alignment(key.alignment)));
    layout.setTextOption(textOption);
    LayOutLines(layout, key.width);
    // In a cell 40 wide, text 40 wide fits, while text 55 wide does not and is left to the base
    // class to elide.
    fits = layout.lineCount() == 1 && layout.lineAt(0).naturalTextWidth() <= key.width;
    size = layout.boundingRect().size().toSize();
}

size_t qHash(const ListCellDelegate::LayoutKey& key, size_t seed) noexcept {
    // This must cover the same fields as LayoutKey's operator==; a field that affects the layout
    // has to be added to the key and here.
    return qHashMulti(seed, key.text, key.font, key.width, key.alignment, static_cast<int>(key.direction));
}

const ListCellDelegate::CachedLayout& ListCellDelegate::layoutFor(const LayoutKey& key) const {
    if (const CachedLayout* cached = m_layouts.object(key)) return *cached;
    auto* made = new CachedLayout(key);
    // The cache owns the layout from here on. Each costs 1, so a full cache drops its least
    // recently used ones, and a returned reference holds only until the next insertion.
    m_layouts.insert(key, made);
    return *made;
}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    constexpr auto kOwnDrawing = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration |
                                 QStyleOptionViewItem::WrapText;
    if (opt.text.isEmpty() || (opt.features & kOwnDrawing) || (opt.state & (QStyle::State_HasFocus | QStyle::State_Editing)) ||
        opt.decorationPosition != QStyleOptionViewItem::Left) {
        // The base class gets the original option, as it fills in its own copy from the index.
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    // Without an icon or check box the style gives the text the whole cell, less a margin each side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // With a margin of 3, a cell 100 wide leaves 94 for the text.
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    const CachedLayout& text = layoutFor({opt.text, opt.font, textRect.width(), int(opt.displayAlignment), opt.direction});
    if (!text.fits) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QRect layoutRect = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment, text.size, textRect);

    painter->save();
    // A clip already set is narrowed, not replaced, so nothing is painted outside it.
    painter->setClipRegion(painter->hasClipping() ? (painter->clipRegion() & opt.rect) : QRegion(opt.rect));
    // The panel is drawn without text; the cached layout has its own copy.
    opt.text.clear();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    // Disabled takes precedence: only an enabled cell in an inactive window gets the inactive
    // colours.
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
    painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                    : QPalette::Text));
    // Only the top comes from layoutRect. The layout was made for the full text width and already
    // aligns its line sideways, so using layoutRect's x would shift centred or right-aligned text
    // twice.
    text.layout.draw(painter, QPointF(textRect.x(), layoutRect.top()));
    painter->restore();
}
