// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ListDragDrop.h"

#include <QApplication>
#include <QBitmap>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTableView>
#include <algorithm>

#include "core/reorder/ListDrop.h"
#include "view/CQuendroView.h"

// The drop feedback of one list, drawn over its rows; it never takes the mouse.
class DropHighlight : public QWidget {
public:
    explicit DropHighlight(QTableView& list) : QWidget(list.viewport()), m_list(list) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    int row() const { return isVisible() ? m_row : ListDragDrop::kNoHighlight; }

    // The widget covers only what it highlights, so showing and moving it repaints
    // just those rows of the list beneath it.
    void showRow(int row) {
        m_row = row;
        const QRect viewport = m_list.viewport()->rect();
        const QRect area = row >= 0 ? QRect(0, m_list.rowViewportPosition(row), viewport.width(), m_list.rowHeight(row))
                                    : viewport;
        if (geometry() != area) setGeometry(area);
        if (!isVisible()) {
            raise();
            show();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor colour = palette().color(QPalette::Highlight);
        colour.setAlpha(110);
        if (m_row >= 0) {
            painter.fillRect(rect(), colour);
            return;
        }
        const int rows = m_list.model() ? m_list.model()->rowCount() : 0;
        const int first = std::max(0, m_list.rowAt(0));
        const int last = m_list.rowAt(height() - 1);
        for (int r = first; r < rows && (last < 0 || r <= last); ++r)
            painter.fillRect(QRect(0, m_list.rowViewportPosition(r), width(), m_list.rowHeight(r)), colour);
    }

private:
    QTableView& m_list;
    int m_row = ListDragDrop::kAllRows;
};

namespace {

korvel::ListKind KindOf(const CQuendroView& view, const QTableView* list) {
    if (list == view.channelList()) return korvel::ListKind::Channel;
    if (list == view.favList()) return korvel::ListKind::Favourite;
    if (list == view.tpList()) return korvel::ListKind::Transponder;
    return korvel::ListKind::Satellite;
}

QPoint GlobalPos(const QMouseEvent& event) { return event.globalPosition().toPoint(); }

constexpr int kMaxDragImageWidth = 8192;

}  // namespace

QPixmap BuildDragImage(const QTableView& list, const std::vector<int>& rows, int maxHeight) {
    const QAbstractItemModel* model = list.model();
    if (!model || rows.empty() || maxHeight <= 0) return {};
    const int columns = model->columnCount();
    int rowRight = 0;
    for (int c = 0; c < columns; ++c) {
        if (!list.isColumnHidden(c)) rowRight = std::max(rowRight, list.columnViewportPosition(c) + list.columnWidth(c));
    }
    // Very wide columns are cut off rather than asking for a bitmap that cannot be made.
    const int width = std::min(std::max(list.viewport()->width(), rowRight), kMaxDragImageWidth);
    int height = 0;
    for (int r : rows) height += list.rowHeight(r);
    height = std::min(height, maxHeight);
    if (width <= 0 || height <= 0) return {};

    QPixmap pixmap(width, height);
    if (pixmap.isNull()) return {};
    pixmap.fill(QColor(255, 255, 20));
    QPainter painter(&pixmap);
    painter.setFont(list.font());
    int y = 0;
    for (int r : rows) {
        if (y >= height) break;
        const int h = list.rowHeight(r);
        for (int c = 0; c < columns; ++c) {
            if (list.isColumnHidden(c)) continue;
            const QModelIndex index = model->index(r, c);
            const QRect cell(list.columnViewportPosition(c), y, list.columnWidth(c), h);
            const QVariant foreground = index.data(Qt::ForegroundRole);
            painter.setPen(foreground.canConvert<QColor>() ? foreground.value<QColor>() : QColor(Qt::black));
            const QVariant align = index.data(Qt::TextAlignmentRole);
            const int flags = align.isValid() ? align.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
            painter.drawText(cell.adjusted(3, 0, -3, 0), flags | Qt::AlignVCenter, index.data().toString());
        }
        y += h;
    }
    painter.end();
    // Pure green shows through; a mask that would hide nothing is not set, as setting it costs a copy of every pixel.
    const QRgb transparent = qRgb(0, 255, 0);
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < image.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        if (std::find_if(line, line + image.width(), [&](QRgb p) { return (p & 0xFFFFFF) == (transparent & 0xFFFFFF); }) !=
            line + image.width()) {
            pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(transparent, Qt::MaskInColor)));
            break;
        }
    }
    return pixmap;
}

ListDragDrop::ListDragDrop(CQuendroView& view)
    : QObject(&view),
      m_view(view),
      m_lists{view.satList(), view.tpList(), view.channelList(), view.favList()} {
    for (QTableView* list : m_lists) m_highlights.emplace_back(new DropHighlight(*list));
    for (QTableView* list : {view.satList(), view.channelList(), view.favList()}) list->viewport()->installEventFilter(this);
}

ListDragDrop::~ListDragDrop() { delete m_pDragImage; }

int ListDragDrop::maxImageHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? std::max(1, screen->geometry().height()) : 1024;
}

int ListDragDrop::highlightedRow(const QTableView* list) const {
    for (std::size_t i = 0; i < m_lists.size(); ++i) {
        if (m_lists[i] == list && m_highlights[i]) return m_highlights[i]->row();
    }
    return kNoHighlight;
}

QTableView* ListDragDrop::listOfViewport(QObject* object) const {
    for (QTableView* list : {m_view.satList(), m_view.channelList(), m_view.favList()}) {
        if (list->viewport() == object) return list;
    }
    return nullptr;
}

QTableView* ListDragDrop::listUnder(const QPoint& globalPos) const {
    QWidget* found = QApplication::widgetAt(globalPos);
    if (found && m_pDragImage && found->window() == m_pDragImage) {
        // A platform that ignores the image's transparency for input reports the image
        // itself, which starts at the cursor: look below it in the view's window.
        QWidget* window = m_view.window();
        const QPoint local = window->mapFromGlobal(globalPos);
        found = window->rect().contains(local) ? window->childAt(local) : nullptr;
    }
    for (QWidget* w = found; w; w = w->parentWidget()) {
        if (qobject_cast<QHeaderView*>(w) || w == &m_view || w->isWindow()) return nullptr;
        const auto found = std::find(m_lists.begin(), m_lists.end(), w);
        if (found != m_lists.end()) return *found;
    }
    return nullptr;
}

void ListDragDrop::setHighlight(QTableView* list, int row) {
    for (std::size_t i = 0; i < m_lists.size(); ++i) {
        if (m_lists[i] == list && m_highlights[i]) m_highlights[i]->showRow(row);
    }
}

void ListDragDrop::clearHighlight(QTableView* list) {
    for (std::size_t i = 0; i < m_lists.size(); ++i) {
        if (m_lists[i] == list && m_highlights[i]) m_highlights[i]->hide();
    }
}

void ListDragDrop::BeginListDrag(QTableView& list) {
    if (m_bDragging || list.model() == nullptr || &list == m_view.tpList()) return;
    const std::vector<int> rows = SelectedRows(list);
    if (rows.empty()) return;
    list.setFocus(Qt::MouseFocusReason);

    const QPixmap image = BuildDragImage(list, rows, maxImageHeight());
    if (!image.isNull()) {
        // A window of its own over the whole screen that takes no input: moving it
        // repaints nothing of the lists below it, and the lists are still found under it.
        m_pDragImage = new QLabel(m_view.window(), Qt::ToolTip | Qt::FramelessWindowHint |
                                                       Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
                                                       Qt::NoDropShadowWindowHint);
        m_pDragImage->setAttribute(Qt::WA_ShowWithoutActivating);
        m_pDragImage->setPixmap(image);
        m_pDragImage->resize(image.size());
        // mask() is worked out from the pixels on every call: once is enough.
        const QBitmap mask = image.mask();
        if (!mask.isNull()) m_pDragImage->setMask(mask);
        m_pDragImage->move(QCursor::pos());
        m_pDragImage->show();
    }

    m_bDragging = true;
    m_nDropRow = -1;
    m_pDragSource = &list;
    m_pHoverList = &list;
    m_pDropTarget = nullptr;
    // The capture: every mouse event of the program comes here until the release.
    m_view.grabMouse();
    qApp->installEventFilter(this);
}

void ListDragDrop::DragMove(const QPoint& globalPos) {
    if (!m_bDragging) return;
    // The image is a window of its own, never part of the lists' pixels: it needs no
    // hiding while they repaint.
    if (m_pDragImage) m_pDragImage->move(globalPos);
    QTableView* under = listUnder(globalPos);
    if (under != m_pHoverList) {
        clearHighlight(m_pHoverList);
        m_nDropRow = -1;
    }
    if (under) {
        m_pHoverList = under;
        const QPoint p = under->viewport()->mapFromGlobal(globalPos);
        m_nDropRow = under->viewport()->rect().contains(p) ? under->indexAt(p).row() : -1;
        setHighlight(under, m_nDropRow < 0 ? kAllRows : m_nDropRow);
    }
}

void ListDragDrop::EndListDrag(const QPoint& globalPos) {
    if (!m_bDragging) return;
    qApp->removeEventFilter(this);
    m_view.releaseMouse();
    m_bDragging = false;
    delete m_pDragImage;
    m_pDragImage = nullptr;

    QTableView* source = m_pDragSource;
    m_pDropTarget = listUnder(globalPos);
    for (QTableView* list : m_lists) {
        if (list != m_pDropTarget) clearHighlight(list);
    }
    m_pDragSource = nullptr;
    m_pHoverList = nullptr;
    if (source && m_pDropTarget) DropRows(*source, *m_pDropTarget, m_nDropRow);
    m_nDropRow = -1;
}

namespace {

// The undo step of a drop: a reorder inside one list, or channels put on a favourite list.
korvel::StepText DropStep(const korvel::DropRequest& request) {
    using korvel::ListKind;
    using korvel::StepText;
    if (request.target == ListKind::Favourite && request.source != ListKind::Favourite)
        return StepText::AddToFavourites;
    switch (request.source) {
    case ListKind::Satellite: return StepText::DragSatellites;
    case ListKind::Transponder: return StepText::DragTransponders;
    case ListKind::Favourite: return StepText::DragFavourites;
    case ListKind::Channel: break;
    }
    return StepText::DragChannels;
}

}  // namespace

void ListDragDrop::DropRows(QTableView& source, QTableView& target, int aimedRow) {
    clearHighlight(&target);
    if (aimedRow == -1 && &target != m_view.favList()) {
        target.viewport()->update();
        return;
    }
    const std::vector<int> rows = SelectedRows(source);
    korvel::DropRequest request;
    request.source = KindOf(m_view, &source);
    request.target = KindOf(m_view, &target);
    request.sourceRows = rows;
    request.aimedRow = aimedRow;
    request.curList = m_view.curList();
    request.favTable = m_view.shownFav();
    m_view.execute(StepLabel(m_view.languageTable(), DropStep(request)), [&request](korvel::Database& db) { return korvel::DropRows(db, request); });
    // The dropped satellites are selected one by one from the top, so the transponder
    // list ends up showing the first of them even when several stay selected.
    const std::vector<int> satRows = SelectedRows(*m_view.satList());
    if (request.source == korvel::ListKind::Satellite && request.target == korvel::ListKind::Satellite &&
        satRows.size() > 1) {
        SelectRows(*m_view.satList(), {satRows.front()});
        SelectRows(*m_view.satList(), satRows);
    }
    target.viewport()->update();
}

bool ListDragDrop::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (m_bDragging && (type == QEvent::KeyPress || type == QEvent::ShortcutOverride)) {
        // Keys wait for the drop: Delete, the clipboard keys and the shortcuts would change
        // the model or the selection the drop works on. The accepted override stops a
        // shortcut; releases pass, so a Ctrl let go meanwhile is known to be up.
        event->accept();
        return true;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick) {
        return false;
    }
    const auto& mouse = static_cast<const QMouseEvent&>(*event);

    if (m_bDragging) {
        // The view holds the mouse; whichever widget an event is addressed to, the drag takes it.
        if (type == QEvent::MouseMove) {
            DragMove(GlobalPos(mouse));
        } else if (type == QEvent::MouseButtonRelease && mouse.button() == Qt::LeftButton) {
            EndListDrag(GlobalPos(mouse));
        }
        return true;
    }

    QTableView* list = listOfViewport(watched);
    if (!list || type == QEvent::MouseButtonDblClick) return false;
    if (type == QEvent::MouseButtonPress) {
        if (mouse.button() == Qt::LeftButton) {
            m_pressList = list;
            m_pressPos = mouse.position().toPoint();
            m_pressRow = list->indexAt(m_pressPos).row();
        } else {
            m_pressList = nullptr;
        }
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        m_pressList = nullptr;
        return false;
    }
    // A move with the left button held after a press on a row belongs to a drag,
    // never to the list's own drag-selection.
    if (m_pressList != list || m_pressRow < 0 || !(mouse.buttons() & Qt::LeftButton)) return false;
    if ((mouse.position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        m_pressList = nullptr;
        BeginListDrag(*list);
        if (m_bDragging) DragMove(GlobalPos(mouse));
    }
    return true;
}
