// Adding, editing and deleting satellites, transponders and channels, the favourite
// commands, and how the lists reach them: double-clicks, context menus and keys.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>

#include "core/editing/Channels.h"
#include "core/editing/Favourites.h"
#include "core/editing/Satellites.h"
#include "core/editing/Transponders.h"
#include "dialogs/ChEditDlg.h"
#include "dialogs/SatEditDlg.h"
#include "dialogs/TpEditDlg.h"
#include "dialogs/UserPrompt.h"
#include "view/CQuendroView.h"
#include "core/CommandIds.h"
#include "view/Latin1Text.h"

namespace {

// Builds the lists' context menus, ties mouse and keyboard events to the same actions the menus
// use, and implements the add, edit, delete and favourite commands. setupEditing needs the lists
// and the action table to exist already, because it connects to both. Each command handler wraps a
// core editing function in execute(), passing the selected rows and, where input is needed, a
// callback that runs a dialog. The dialog thus opens in the middle of the operation, after
// execute() has taken its first snapshot.
QMenu* MakeMenu(QWidget* parent, const char* objectName, const char* title) {
    auto* menu = new QMenu(QString::fromLatin1(title), parent);
    menu->setObjectName(QString::fromLatin1(objectName));
    return menu;
}

// The menu holds the view's own action objects, not copies, so a later change to an action's text
// or enabled state shows in the menu too. Items appear in the order of ids.
void AddCommands(QMenu* menu, const CQuendroView& view, std::initializer_list<int> ids) {
    for (int id : ids) menu->addAction(view.action(id));
}

// "FAV 1" to "FAV 7": the commands firstId to firstId + 6.
void AddFavSubmenu(QMenu* menu, const CQuendroView& view, const char* title, int firstId) {
    QMenu* sub = menu->addMenu(QString::fromLatin1(title));
    for (int n = 0; n < korvel::kFavLists; ++n) sub->addAction(view.action(firstId + n));
}

}  // namespace

void CQuendroView::setupEditing() {
    // One dialog serves both adding and editing channels. The view is its parent, so it is
    // destroyed with the view.
    m_ChEditDlg = new CChEditDlg(m_Prompt, this);
    // Only on Qt's X11 platform, "xcb", does onCtrlLetter insist on the left Ctrl key; elsewhere
    // either one will do.
    m_bCtrlSidesKnown = QGuiApplication::platformName() == QLatin1String("xcb");

    m_SatMenu = MakeMenu(this, "satMenu", "Sat Menu");
    AddCommands(m_SatMenu, *this, {cmd::kCtxSatAdd, cmd::kCtxSatEdit, cmd::kCtxSatDelete});
    m_TpMenu = MakeMenu(this, "tpMenu", "TP Menu");
    AddCommands(m_TpMenu, *this, {cmd::kCtxTpAdd, cmd::kCtxTpEdit, cmd::kCtxTpDelete});
    m_ChannelMenu = MakeMenu(this, "channelMenu", "Channel Menu");
    AddCommands(m_ChannelMenu, *this,
                {cmd::kCtxChannelCut, cmd::kCtxChannelCopy, cmd::kCtxChannelPaste, cmd::kCtxChannelAdd,
                 cmd::kCtxChannelEdit, cmd::kCtxChannelDelete, cmd::kCtxChannelGoTo, cmd::kCtxChannelMoveTo,
                 cmd::kCtxChannelFind});
    AddFavSubmenu(m_ChannelMenu, *this, "Add to Fav List", cmd::kCtxAddToFav1);
    m_FavMenu = MakeMenu(this, "favMenu", "Fav List");
    AddCommands(m_FavMenu, *this, {cmd::kCtxFavCut, cmd::kCtxFavCopy, cmd::kCtxFavPaste});
    AddFavSubmenu(m_FavMenu, *this, "View Other Fav List", cmd::kCtxShowFav1);
    // Added in a separate call so that Delete comes after the submenu.
    AddCommands(m_FavMenu, *this, {cmd::kCtxFavDelete});

    const std::pair<QTableView*, QMenu*> menus[] = {
        {m_SatList, m_SatMenu}, {m_TpList, m_TpMenu}, {m_ChannelList, m_ChannelMenu}, {m_FavList, m_FavMenu}};
    for (const auto& [list, menu] : menus) {
        // With this policy the list emits customContextMenuRequested instead of handling the event
        // itself, which the connection below depends on.
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // The captures are spelled out as list = list because C++17 doesn't let a lambda capture a
        // structured binding directly. The position is ignored, as the menu opens at the cursor.
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list = list, menu = menu](const QPoint&) { showContextMenu(list, menu); });
    }

    const std::pair<ReportList*, int> deletes[] = {{m_SatList, cmd::kCtxSatDelete},
                                                   {m_TpList, cmd::kCtxTpDelete},
                                                   {m_ChannelList, cmd::kCtxChannelDelete},
                                                   {m_FavList, cmd::kCtxFavDelete}};
    // The key triggers the list's own delete action, so it ends in the same handler as the menu
    // item.
    for (const auto& [list, id] : deletes) connect(list, &ReportList::deletePressed, action(id), &QAction::trigger);
    // Run once the list has applied the click's selection: on empty space there is
    // none, and the edit command reports the missing selection.
    const std::pair<ReportList*, int> edits[] = {
        {m_SatList, cmd::kCtxSatEdit}, {m_TpList, cmd::kCtxTpEdit}, {m_ChannelList, cmd::kCtxChannelEdit}};
    // The queued connection delays the edit until control returns to the event loop, so the dialog
    // doesn't open inside the list's mouse handling.
    for (const auto& [list, id] : edits)
        connect(list, &ReportList::listDoubleClicked, action(id), &QAction::trigger, Qt::QueuedConnection);
    for (ReportList* list : {m_SatList, m_TpList, m_ChannelList, m_FavList}) {
        // All four lists feed one flag, so a Ctrl pressed in one list still counts if the letter
        // arrives in another.
        connect(list, &ReportList::leftCtrlChanged, this, [this](bool down) { m_bLeftCtrlDown = down; });
        connect(list, &ReportList::ctrlLetterPressed, this, &CQuendroView::onCtrlLetter);
    }
    // A Ctrl released while another application had the keyboard is never seen.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // A flag left at true would let a later right Ctrl pass for the left one in onCtrlLetter.
        if (state != Qt::ApplicationActive) m_bLeftCtrlDown = false;
    });
}

void CQuendroView::showContextMenu(QTableView* list, QMenu* menu) {
    // The clipboard items act on the focused list: the clicked one.
    list->setFocus(Qt::MouseFocusReason);
    // popup() returns at once, so the chosen command runs later from the event loop and not inside
    // this call.
    menu->popup(QCursor::pos());
}

void CQuendroView::onCtrlLetter(int key) {
    // On X11, Ctrl+C with only the right Ctrl held stops here.
    if (m_bCtrlSidesKnown && !m_bLeftCtrlDown) return;
    int id = 0;
    switch (key) {
    case Qt::Key_C: id = cmd::kCtxChannelCopy; break;
    case Qt::Key_X: id = cmd::kCtxChannelCut; break;
    case Qt::Key_V: id = cmd::kCtxChannelPaste; break;
    default: return;
    }
    // Sent before the trigger, so directly connected receivers hear of the shortcut before the
    // command runs.
    emit clipboardShortcut(id);
    // The channel ids also serve the favourite list, because both menus' clipboard items share
    // their handlers and the focused list decides what they act on.
    action(id)->trigger();
}

namespace {

// The transponder and channel-add commands act on the satellite whose transponders
// the list shows, which is not the first selected one while several are selected.
std::vector<int> ShownSatRows(const TpListModel& tpModel) {
    // A negative row means no satellite is shown and gives an empty vector; row 2 gives {2}.
    const int row = tpModel.satellite();
    return row < 0 ? std::vector<int>{} : std::vector<int>{row};
}

// Lets the core functions report messages without knowing about widgets. The result holds a
// reference to prompt and must not outlive it.
korvel::TellMessage Teller(UserPrompt& prompt, QWidget* parent) {
    return [&prompt, parent](const korvel::Message& m) {
        prompt.showMessage(parent, Latin1QString(m.text), Latin1QString(m.caption));
    };
}

}  // namespace

void CQuendroView::OnSatAdd() {
    execute(QStringLiteral("Add satellite"), [this](korvel::Database& db) {
        // The dialog lives on the stack of the operation, and the callback refers to it, so the
        // callback is valid only until the operation returns.
        CSatEditDlg dialog(m_Prompt, this);
        dialog.setLanguage(m_LangTable);
        return korvel::AddSatellite(
            db, selectedSatRows(), [&](korvel::SatEditValues& v) { return dialog.run(v); }, Teller(m_Prompt, this));
    });
}

void CQuendroView::OnSatEdit() {
    execute(QStringLiteral("Edit satellite"), [this](korvel::Database& db) {
        CSatEditDlg dialog(m_Prompt, this);
        dialog.setLanguage(m_LangTable);
        // Read before the edit and handed back only when the operation sets no transponder
        // selection of its own.
        const std::vector<int> tpRows = selectedTpRows();
        korvel::Outcome outcome = korvel::EditSatellite(
            db, selectedSatRows(), [&](korvel::SatEditValues& v) { return dialog.run(v); }, Teller(m_Prompt, this));
        // Only the satellite's row is rewritten: the transponder list keeps its selection.
        if (outcome.satListChanged && !outcome.tpSelection) outcome.tpSelection = tpRows;
        return outcome;
    });
}

void CQuendroView::OnSatDelete() {
    execute(QStringLiteral("Delete satellite"),
            [this](korvel::Database& db) { return korvel::DeleteSatellite(db, selectedSatRows()); });
}

void CQuendroView::OnTpAdd() {
    execute(QStringLiteral("Add transponder"), [this](korvel::Database& db) {
        CTpEditDlg dialog(m_Prompt, this);
        // The dialog is new on each call, so it has to be given the language before it runs.
        dialog.setLanguage(m_LangTable);
        return korvel::AddTransponder(
            db, ShownSatRows(*m_TpModel), selectedTpRows(), [&](korvel::TpEditValues& v) { return dialog.run(v); },
            Teller(m_Prompt, this));
    });
}

void CQuendroView::OnTpEdit() {
    execute(QStringLiteral("Edit transponder"), [this](korvel::Database& db) {
        CTpEditDlg dialog(m_Prompt, this);
        dialog.setLanguage(m_LangTable);
        return korvel::EditTransponder(
            db, ShownSatRows(*m_TpModel), selectedTpRows(), [&](korvel::TpEditValues& v) { return dialog.run(v); },
            Teller(m_Prompt, this));
    });
}

void CQuendroView::OnTpDelete() {
    // The label is built before the operation runs, while the selection still holds the rows to be
    // deleted: three rows give "Delete 3 transponders".
    execute(StepLabel("Delete", selectedTpRows().size(), "transponder", "transponders"), [this](korvel::Database& db) {
        return korvel::DeleteTransponders(db, ShownSatRows(*m_TpModel), selectedTpRows());
    });
}

void CQuendroView::OnChannelAdd() {
    execute(QStringLiteral("Add channel"), [this](korvel::Database& db) {
        // The operation gets the shown satellite and the selected transponders as well as the
        // current list. m_ChEditValues is the same member that OnChannelEdit passes, so a change
        // to how it is used touches both commands.
        return korvel::AddChannel(
            db, ShownSatRows(*m_TpModel), selectedTpRows(), m_nCurList, selectedChannelRows(), m_ChEditValues,
            [this](korvel::ChEditValues& v) { return m_ChEditDlg->run(v); }, Teller(m_Prompt, this));
    });
}

void CQuendroView::OnChannelEdit() {
    execute(StepLabel("Edit", selectedChannelRows().size(), "channel", "channels"), [this](korvel::Database& db) {
        // No satellite is passed here: the current list and its selected rows are enough to name
        // the channels.
        return korvel::EditChannel(
            db, m_nCurList, selectedChannelRows(), m_ChEditValues,
            [this](korvel::ChEditValues& v) { return m_ChEditDlg->run(v); }, Teller(m_Prompt, this));
    });
}

void CQuendroView::OnChannelDelete() {
    execute(StepLabel("Delete", selectedChannelRows().size(), "channel", "channels"), [this](korvel::Database& db) {
        // The rows mean something only together with m_nCurList, as row 5 of the TV list and row 5
        // of the radio list are different entries.
        return korvel::DeleteChannels(db, m_nCurList, selectedChannelRows());
    });
}

// table is zero-based: the menu item "FAV 3" calls this with 2.
void CQuendroView::OnAddSelectionToFav(int table) {
    execute(QStringLiteral("Add to favourite list"), [this, table](korvel::Database& db) {
        return korvel::AddSelectionToFav(db, table, m_nCurList, selectedChannelRows());
    });
}

void CQuendroView::OnFavDelete() {
    execute(QStringLiteral("Delete from favourite list"), [this](korvel::Database& db) {
        // The table and the rows are read together when the operation runs, so the rows belong to
        // the table on display.
        return korvel::DeleteSelectedFavEntries(db, shownFav(), selectedFavRows());
    });
}
