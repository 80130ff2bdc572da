// The view's commands: one action each, connected straight to its handler, and
// the one path every handler takes to the model.
#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QSignalBlocker>
#include <QTableView>

#include "document/CQuendroDoc.h"
#include "view/CQuendroView.h"
#include "view/CommandActions.h"
#include "core/CommandIds.h"

namespace {

// Gives each command id its own action and runs the handlers' work against the document's model.
// setupCommands must run before any code looks up an action, because it creates the table that
// action() reads. A handler passes a label and an operation to execute(), which snapshots the
// selections, runs the operation, shows its outcome and has the document record the step. Undo and
// redo bypass execute(): the document moves the model itself, and showHistoryMove then rebuilds
// the lists from the selections stored with the step.
struct Command {
    int id;
    const char* text;
    void (CQuendroView::*handler)();
};

}  // namespace

void CQuendroView::setupCommands() {
    m_pCommands = new CommandActions(this);
    using V = CQuendroView;
    // Main menus and toolbar first, then the four lists' own menus.
    static const Command kCommands[] = {
        {cmd::kSatAdd, "Add", &V::OnSatAdd},
        {cmd::kSatEdit, "Edit", &V::OnSatEdit},
        {cmd::kSatDelete, "Delete", &V::OnSatDelete},
        {cmd::kTpAdd, "Add", &V::OnTpAdd},
        {cmd::kTpEdit, "Edit", &V::OnTpEdit},
        {cmd::kTpDelete, "Delete", &V::OnTpDelete},
        {cmd::kChannelAdd, "Add", &V::OnChannelAdd},
        {cmd::kChannelEdit, "Edit", &V::OnChannelEdit},
        {cmd::kChannelDelete, "Delete", &V::OnChannelDelete},
        {cmd::kChannelMoveTo, "Move to X", &V::OnChannelMoveTo},
        {cmd::kChannelGoTo, "Go to X", &V::OnChannelGoTo},
        {cmd::kChannelFind, "Search Channel Name", &V::OnChannelFind},
        {cmd::kSerialConnection, "&Serial Connection", &V::OnSerialConnection},
        {cmd::kInternetConnection, "Internet Connection", &V::OnInternetConnection},
        {cmd::kLanguageOpen, "Open File", &V::OnLanguageOpen},
        {cmd::kEditUndo, "Undo", &V::undo},
        {cmd::kEditRedo, "Redo", &V::redo},
        {cmd::kCtxSatAdd, "Add", &V::OnSatAdd},
        {cmd::kCtxSatEdit, "Edit", &V::OnSatEdit},
        {cmd::kCtxSatDelete, "Delete", &V::OnSatDelete},
        {cmd::kCtxTpAdd, "Add", &V::OnTpAdd},
        {cmd::kCtxTpEdit, "Edit", &V::OnTpEdit},
        {cmd::kCtxTpDelete, "Delete", &V::OnTpDelete},
        {cmd::kCtxChannelCut, "Cut             ( Ctrl + X )", &V::OnClipboardCut},
        {cmd::kCtxChannelCopy, "Copy           (Ctrl + C )", &V::OnClipboardCopy},
        {cmd::kCtxChannelPaste, "Paste          (Ctrl + V)", &V::OnClipboardPaste},
        {cmd::kCtxChannelAdd, "Add", &V::OnChannelAdd},
        {cmd::kCtxChannelEdit, "Edit", &V::OnChannelEdit},
        {cmd::kCtxChannelDelete, "Delete", &V::OnChannelDelete},
        {cmd::kCtxChannelGoTo, "Go to X", &V::OnChannelGoTo},
        {cmd::kCtxChannelMoveTo, "Move to X", &V::OnChannelMoveTo},
        {cmd::kCtxChannelFind, "Search Channel Name", &V::OnChannelFind},
        {cmd::kCtxFavCut, "Cut           ( Ctrl + X )", &V::OnClipboardCut},
        {cmd::kCtxFavCopy, "Copy         (Ctrl + C )", &V::OnClipboardCopy},
        {cmd::kCtxFavPaste, "Paste         (Ctrl + V)", &V::OnClipboardPaste},
        {cmd::kCtxFavDelete, "Delete", &V::OnFavDelete},
    };
    // A main-menu command and its list-menu twin are separate actions with one handler: kSatAdd
    // and kCtxSatAdd both end in OnSatAdd. A change to a handler therefore affects both entries.
    for (const Command& c : kCommands)
        connect(m_pCommands->add(c.id, QString::fromLatin1(c.text)), &QAction::triggered, this, c.handler);
    // n is the zero-based table and the label is one-based: n = 2 gives "FAV 3" and the ids
    // kCtxAddToFav1 + 2 and kCtxShowFav1 + 2. Both id ranges must stay consecutive for kFavLists
    // numbers.
    for (int n = 0; n < korvel::kFavLists; ++n) {
        const QString text = QStringLiteral("FAV %1").arg(n + 1);
        // n is captured by value because the loop variable is gone by the time the action fires.
        connect(m_pCommands->add(cmd::kCtxAddToFav1 + n, text), &QAction::triggered, this,
                [this, n] { OnAddSelectionToFav(n); });
        connect(m_pCommands->add(cmd::kCtxShowFav1 + n, text), &QAction::triggered, this, [this, n] { ShowFav(n); });
    }
    // The two accelerators of the channel list's menu work anywhere in the window.
    action(cmd::kCtxChannelFind)->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    action(cmd::kCtxChannelGoTo)->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    // A shortcut works only through a widget that holds its action. Adding the action to the view
    // makes the key work across the window without the context menu being open.
    addAction(action(cmd::kCtxChannelFind));
    addAction(action(cmd::kCtxChannelGoTo));
    action(cmd::kEditUndo)->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    action(cmd::kEditRedo)->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    addAction(action(cmd::kEditUndo));
    addAction(action(cmd::kEditRedo));
    connect(&m_Doc, &CQuendroDoc::historyChanged, this, &CQuendroView::updateHistoryActions);
    // Sets the starting text and enabled state, since historyChanged reports only later changes.
    updateHistoryActions();
}

QAction* CQuendroView::action(int id) const { return m_pCommands->action(id); }

void CQuendroView::execute(const QString& label, const Operation& op) {
    // Taken before op runs, because applying the outcome can change the selections that an undo
    // has to bring back.
    const korvel::Selections before = selections();
    const korvel::Outcome outcome = op(database());
    // Must come before recordChange, whose second snapshot should hold the selections as they
    // stand after the command.
    applyOutcome(outcome);
    // The document compares the model with the state it last recorded, so a step
    // exists exactly when the lists differ, whatever the outcome claims.
    m_Doc.recordChange(label, before, selections());
    // Sent for commands that changed nothing as well; the flag is the operation's own statement.
    emit commandExecuted(label, outcome.changed);
}

// A count of 1 drops the number: "Delete channel". Any other count keeps it: 3 gives "Delete 3
// channels", and 0 gives "Delete 0 channels".
QString StepLabel(const char* verb, std::size_t count, const char* one, const char* many) {
    if (count == 1) return QStringLiteral("%1 %2").arg(QLatin1String(verb), QLatin1String(one));
    return QStringLiteral("%1 %2 %3").arg(QLatin1String(verb)).arg(count).arg(QLatin1String(many));
}

// The rows are positions, not identities, so a snapshot fits only the model state it was taken
// with.
korvel::Selections CQuendroView::selections() const {
    korvel::Selections s;
    s.satRows = selectedSatRows();
    s.tpRows = selectedTpRows();
    s.channelRows = selectedChannelRows();
    s.favRows = selectedFavRows();
    s.curList = m_nCurList;
    s.shownFav = shownFav();
    return s;
}

void CQuendroView::undo() {
    // The drag is tested before the document is asked, so an undo refused during a drag leaves the
    // step in the history.
    if (!isDragging()) showHistoryMove(m_Doc.undo());
}

void CQuendroView::redo() {
    if (!isDragging()) showHistoryMove(m_Doc.redo());
}

// Every list is refilled: a step can touch any of them. The rows the step touched
// are selected (before the change after an undo, after it after a redo) and the
// first of them is brought into view.
void CQuendroView::showHistoryMove(const std::optional<korvel::HistoryMove>& move) {
    if (!move) return;
    const korvel::Selections& s = move->selections;
    // Any value other than radio becomes TV, which keeps the selector index below valid.
    m_nCurList = s.curList == korvel::kListRadio ? korvel::kListRadio : korvel::kListTv;
    {
        // Without the blockers, setting an index would emit change signals while the lists still
        // show the old state.
        const QSignalBlocker blockList(m_ListCombo);
        const QSignalBlocker blockFav(m_FavCombo);
        m_ListCombo->setCurrentIndex(m_nCurList);
        // A table outside 0 to kFavLists - 1 leaves the selector alone; the favourite list is
        // later filled from whatever it then shows.
        if (s.shownFav >= 0 && s.shownFav < korvel::kFavLists) m_FavCombo->setCurrentIndex(s.shownFav);
    }
    // With rows {4, 5, 9} all three are selected and row 4 is scrolled to. No rows, or a first row
    // the model doesn't have, scrolls to the top.
    const auto show = [](QTableView& list, const std::vector<int>& rows) {
        SelectRows(list, rows);
        const QModelIndex first = list.model()->index(rows.empty() ? 0 : rows.front(), 0);
        if (rows.empty() || !first.isValid()) {
            list.scrollToTop();
        } else {
            list.scrollTo(first);
        }
    };
    // Each list is refilled before its rows are selected, because a model reset clears the view's
    // selection. Satellites come first, since the transponder list follows the satellite
    // selection.
    m_SatModel->reset();
    show(*m_SatList, s.satRows);
    FillTpList();
    show(*m_TpList, s.tpRows);
    m_ChannelModel->setList(m_nCurList);
    show(*m_ChannelList, s.channelRows);
    m_FavModel->setTable(shownFav());
    show(*m_FavList, s.favRows);
}

void CQuendroView::updateHistoryActions() {
    const auto update = [](QAction* a, const QString& verb, const QString& label) {
        // An empty label means there is no step to take: the action is disabled and shows the bare
        // verb. With the label "Add satellite" it reads "Undo Add satellite".
        a->setEnabled(!label.isEmpty());
        const QString text = label.isEmpty() ? verb : QStringLiteral("%1 %2").arg(verb, label);
        a->setText(text);
        a->setToolTip(text);
    };
    update(action(cmd::kEditUndo), QStringLiteral("Undo"), m_Doc.undoLabel());
    update(action(cmd::kEditRedo), QStringLiteral("Redo"), m_Doc.redoLabel());
}

