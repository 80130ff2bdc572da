// The view's commands: one action each, connected straight to its handler, and
// the one path every handler takes to the model.
#include <QAction>
#include <QKeySequence>

#include "CQuendroView.h"
#include "CommandActions.h"
#include "CommandIds.h"

namespace {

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
    for (const Command& c : kCommands)
        connect(m_pCommands->add(c.id, QString::fromLatin1(c.text)), &QAction::triggered, this, c.handler);
    for (int n = 0; n < korvel::kFavLists; ++n) {
        const QString text = QStringLiteral("FAV %1").arg(n + 1);
        connect(m_pCommands->add(cmd::kCtxAddToFav1 + n, text), &QAction::triggered, this,
                [this, n] { OnAddSelectionToFav(n); });
        connect(m_pCommands->add(cmd::kCtxShowFav1 + n, text), &QAction::triggered, this, [this, n] { ShowFav(n); });
    }
    // The two accelerators of the channel list's menu work anywhere in the window.
    action(cmd::kCtxChannelFind)->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    action(cmd::kCtxChannelGoTo)->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    addAction(action(cmd::kCtxChannelFind));
    addAction(action(cmd::kCtxChannelGoTo));
}

QAction* CQuendroView::action(int id) const { return m_pCommands->action(id); }

void CQuendroView::execute(const QString& label, const Operation& op) {
    const korvel::Outcome outcome = op(database());
    applyOutcome(outcome);
    emit commandExecuted(label, outcome.changed);
}

