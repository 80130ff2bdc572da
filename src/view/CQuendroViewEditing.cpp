// Adding, editing and deleting satellites, transponders and channels, the favourite
// commands, and how the lists reach them: double-clicks, context menus and keys.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

#include "CQuendroView.h"
#include "Channels.h"
#include "ChEditDlg.h"
#include "CommandIds.h"
#include "Favourites.h"
#include "SatEditDlg.h"
#include "Satellites.h"
#include "TpEditDlg.h"
#include "Transponders.h"
#include "UserPrompt.h"

namespace {

// X11 key symbols of the two Ctrl keys, as QKeyEvent::nativeVirtualKey() reports them.
constexpr quint32 kXkControlL = 0xffe3;

struct MenuItem {
    int id;  // 0: the submenu that follows
    const char* text;
};

QMenu* MakeMenu(QWidget* parent, const char* objectName, const char* title) {
    auto* menu = new QMenu(QString::fromLatin1(title), parent);
    menu->setObjectName(QString::fromLatin1(objectName));
    return menu;
}

void AddItems(CQuendroView* view, QMenu* menu, std::initializer_list<MenuItem> items) {
    for (const MenuItem& item : items) {
        QAction* action = menu->addAction(QString::fromLatin1(item.text));
        action->setData(item.id);
        const int id = item.id;
        QObject::connect(action, &QAction::triggered, view, [view, id] { view->onCommand(id); });
    }
}

// "FAV 1" to "FAV 7" sending firstId to firstId + 6.
void AddFavSubmenu(CQuendroView* view, QMenu* menu, const char* title, int firstId) {
    QMenu* sub = menu->addMenu(QString::fromLatin1(title));
    for (int n = 0; n < korvel::kFavLists; ++n) {
        QAction* action = sub->addAction(QStringLiteral("FAV %1").arg(n + 1));
        action->setData(firstId + n);
        const int id = firstId + n;
        QObject::connect(action, &QAction::triggered, view, [view, id] { view->onCommand(id); });
    }
}

}  // namespace

void CQuendroView::setupEditing() {
    m_ChEditDlg = new CChEditDlg(m_Prompt, this);
    m_bCtrlSidesKnown = QGuiApplication::platformName() == QLatin1String("xcb");

    m_SatMenu = MakeMenu(this, "satMenu", "Sat Menu");
    AddItems(this, m_SatMenu, {{cmd::kCtxSatAdd, "Add"}, {cmd::kCtxSatEdit, "Edit"}, {cmd::kCtxSatDelete, "Delete"}});
    m_TpMenu = MakeMenu(this, "tpMenu", "TP Menu");
    AddItems(this, m_TpMenu, {{cmd::kCtxTpAdd, "Add"}, {cmd::kCtxTpEdit, "Edit"}, {cmd::kCtxTpDelete, "Delete"}});
    m_ChannelMenu = MakeMenu(this, "channelMenu", "Channel Menu");
    AddItems(this, m_ChannelMenu,
             {{cmd::kCtxChannelCut, "Cut             ( Ctrl + X )"},
              {cmd::kCtxChannelCopy, "Copy           (Ctrl + C )"},
              {cmd::kCtxChannelPaste, "Paste          (Ctrl + V)"},
              {cmd::kCtxChannelAdd, "Add"},
              {cmd::kCtxChannelEdit, "Edit"},
              {cmd::kCtxChannelDelete, "Delete"},
              {cmd::kCtxChannelGoTo, "Go to X"},
              {cmd::kCtxChannelMoveTo, "Move to X"},
              {cmd::kCtxChannelFind, "Search Channel Name"}});
    AddFavSubmenu(this, m_ChannelMenu, "Add to Fav List", cmd::kCtxAddToFav1);
    m_FavMenu = MakeMenu(this, "favMenu", "Fav List");
    AddItems(this, m_FavMenu,
             {{cmd::kCtxFavCut, "Cut           ( Ctrl + X )"},
              {cmd::kCtxFavCopy, "Copy         (Ctrl + C )"},
              {cmd::kCtxFavPaste, "Paste         (Ctrl + V)"}});
    AddFavSubmenu(this, m_FavMenu, "View Other Fav List", cmd::kCtxShowFav1);
    AddItems(this, m_FavMenu, {{cmd::kCtxFavDelete, "Delete"}});

    const std::pair<QTableView*, QMenu*> menus[] = {
        {m_SatList, m_SatMenu}, {m_TpList, m_TpMenu}, {m_ChannelList, m_ChannelMenu}, {m_FavList, m_FavMenu}};
    for (const auto& [list, menu] : menus) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list = list, menu = menu](const QPoint&) { showContextMenu(list, menu); });
    }
    // Keys reach the focus widget, and double-clicks the list's viewport, before the
    // view could see them: watch them application-wide, for widgets inside the view.
    qApp->installEventFilter(this);
}

void CQuendroView::showContextMenu(QTableView* list, QMenu* menu) {
    // The clipboard items act on the focused list: the clicked one.
    list->setFocus(Qt::MouseFocusReason);
    menu->popup(QCursor::pos());
}

bool CQuendroView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_Control) {
            if (key->nativeVirtualKey() == kXkControlL) m_bLeftCtrlDown = event->type() == QEvent::KeyPress;
            break;
        }
        // An unhandled key travels on to the parents; only its first receiver, the
        // focus widget, counts.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) break;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == QApplication::focusWidget() && (widget == this || isAncestorOf(widget)))
            onKeyPress(widget, *key);
        break;
    }
    case QEvent::ApplicationDeactivate:
        // A Ctrl released while another application had the keyboard is never seen.
        m_bLeftCtrlDown = false;
        break;
    case QEvent::MouseButtonPress:
        clearOnEmptySpace(watched, static_cast<const QMouseEvent&>(*event));
        break;
    case QEvent::MouseButtonDblClick: {
        clearOnEmptySpace(watched, static_cast<const QMouseEvent&>(*event));
        // Run once the list has applied the click's selection: on empty space there is
        // none, and the edit command reports the missing selection.
        void (CQuendroView::*edit)() = nullptr;
        if (watched == m_SatList->viewport()) edit = &CQuendroView::OnSatEdit;
        else if (watched == m_TpList->viewport()) edit = &CQuendroView::OnTpEdit;
        else if (watched == m_ChannelList->viewport()) edit = &CQuendroView::OnChannelEdit;
        if (edit) QMetaObject::invokeMethod(this, edit, Qt::QueuedConnection);
        break;
    }
    default:
        break;
    }
    return false;
}

void CQuendroView::clearOnEmptySpace(QObject* watched, const QMouseEvent& mouse) {
    // A plain left click beside every row deselects all, as the list controls do.
    if (mouse.button() != Qt::LeftButton || mouse.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) return;
    for (QTableView* list : {m_SatList, m_TpList, m_ChannelList, m_FavList}) {
        if (watched != list->viewport()) continue;
        if (!list->indexAt(mouse.position().toPoint()).isValid()) list->clearSelection();
        return;
    }
}

void CQuendroView::onKeyPress(QWidget* receiver, const QKeyEvent& key) {
    if (key.key() == Qt::Key_Delete) {
        if (receiver == m_SatList) OnSatDelete();
        else if (receiver == m_TpList) OnTpDelete();
        else if (receiver == m_ChannelList) OnChannelDelete();
        else if (receiver == m_FavList) OnFavDelete();
        return;
    }
    const bool ctrl = key.modifiers().testFlag(Qt::ControlModifier) && (!m_bCtrlSidesKnown || m_bLeftCtrlDown);
    if (!ctrl) return;
    switch (key.key()) {
    case Qt::Key_C:
        emit clipboardShortcut(cmd::kCtxChannelCopy);
        OnClipboardCopy();
        break;
    case Qt::Key_X:
        emit clipboardShortcut(cmd::kCtxChannelCut);
        OnClipboardCut();
        break;
    case Qt::Key_V:
        emit clipboardShortcut(cmd::kCtxChannelPaste);
        OnClipboardPaste();
        break;
    default:
        break;
    }
}

namespace {

korvel::TellMessage Teller(UserPrompt& prompt, QWidget* parent) {
    return [&prompt, parent](const korvel::Message& m) {
        prompt.showMessage(parent, QString::fromStdString(m.text), QString::fromStdString(m.caption));
    };
}

}  // namespace

void CQuendroView::OnSatAdd() {
    CSatEditDlg dialog(m_Prompt, this);
    applyOutcome(korvel::AddSatellite(
        database(), selectedSatRows(), [&](korvel::SatEditValues& v) { return dialog.run(v); },
        Teller(m_Prompt, this)));
}

void CQuendroView::OnSatEdit() {
    CSatEditDlg dialog(m_Prompt, this);
    const std::vector<int> tpRows = selectedTpRows();
    korvel::Outcome outcome = korvel::EditSatellite(
        database(), selectedSatRows(), [&](korvel::SatEditValues& v) { return dialog.run(v); },
        Teller(m_Prompt, this));
    // Only the satellite's row is rewritten: the transponder list keeps its selection.
    if (outcome.satListChanged && !outcome.tpSelection) outcome.tpSelection = tpRows;
    applyOutcome(outcome);
}

void CQuendroView::OnSatDelete() { applyOutcome(korvel::DeleteSatellite(database(), selectedSatRows())); }

void CQuendroView::OnTpAdd() {
    CTpEditDlg dialog(m_Prompt, this);
    applyOutcome(korvel::AddTransponder(
        database(), selectedSatRows(), selectedTpRows(), [&](korvel::TpEditValues& v) { return dialog.run(v); },
        Teller(m_Prompt, this)));
}

void CQuendroView::OnTpEdit() {
    CTpEditDlg dialog(m_Prompt, this);
    applyOutcome(korvel::EditTransponder(
        database(), selectedSatRows(), selectedTpRows(), [&](korvel::TpEditValues& v) { return dialog.run(v); },
        Teller(m_Prompt, this)));
}

void CQuendroView::OnTpDelete() {
    applyOutcome(korvel::DeleteTransponders(database(), selectedSatRows(), selectedTpRows()));
}

void CQuendroView::OnChannelAdd() {
    applyOutcome(korvel::AddChannel(
        database(), selectedSatRows(), selectedTpRows(), m_nCurList, selectedChannelRows(), m_ChEditValues,
        [this](korvel::ChEditValues& v) { return m_ChEditDlg->run(v); }, Teller(m_Prompt, this)));
}

void CQuendroView::OnChannelEdit() {
    applyOutcome(korvel::EditChannel(
        database(), m_nCurList, selectedChannelRows(), m_ChEditValues,
        [this](korvel::ChEditValues& v) { return m_ChEditDlg->run(v); }, Teller(m_Prompt, this)));
}

void CQuendroView::OnChannelDelete() {
    applyOutcome(korvel::DeleteChannels(database(), m_nCurList, selectedChannelRows()));
}

void CQuendroView::OnAddSelectionToFav(int table) {
    applyOutcome(korvel::AddSelectionToFav(database(), table, m_nCurList, selectedChannelRows()));
}

void CQuendroView::OnFavDelete() {
    applyOutcome(korvel::DeleteSelectedFavEntries(database(), shownFav(), selectedFavRows()));
}
