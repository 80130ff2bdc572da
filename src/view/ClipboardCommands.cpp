// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ClipboardCommands.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QTableView>

#include "core/reorder/ChannelMove.h"
#include "dialogs/FineChDlg.h"
#include "dialogs/NumberEntryDialog.h"
#include "dialogs/UserPrompt.h"
#include "document/CQuendroDoc.h"
#include "document/NameText.h"
#include "view/CQuendroView.h"
#include "view/CommandActions.h"
#include "core/CommandIds.h"
#include "view/ListDragDrop.h"

// Turns the clipboard, move, go-to and search commands into steps of the view's execute(). Menu
// items call the handlers directly, while Ctrl letters from the four lists pass through
// onCtrlLetter(), which triggers the same actions. Cut, copy and paste share m_clipboard and build
// a fresh target from the focus and the selection each time. Search keeps one dialog in m_findDlg,
// whose signals lead to findChannel().
ClipboardCommands::ClipboardCommands(CQuendroView& view) : QObject(&view), m_view(view) {
    using C = ClipboardCommands;
    view.commands().add<C>(this, {
        {cmd::kChannelMoveTo, "Move to X", &C::onChannelMoveTo},
        {cmd::kChannelGoTo, "Go to X", &C::onChannelGoTo},
        {cmd::kChannelFind, "Search Channel Name", &C::onChannelFind},
        {cmd::kCtxChannelCut, "Cut             ( Ctrl + X )", &C::onClipboardCut},
        {cmd::kCtxChannelCopy, "Copy           (Ctrl + C )", &C::onClipboardCopy},
        {cmd::kCtxChannelPaste, "Paste          (Ctrl + V)", &C::onClipboardPaste},
        {cmd::kCtxChannelGoTo, "Go to X", &C::onChannelGoTo},
        {cmd::kCtxChannelMoveTo, "Move to X", &C::onChannelMoveTo},
        {cmd::kCtxChannelFind, "Search Channel Name", &C::onChannelFind},
        {cmd::kCtxFavCut, "Cut           ( Ctrl + X )", &C::onClipboardCut},
        {cmd::kCtxFavCopy, "Copy         (Ctrl + C )", &C::onClipboardCopy},
        {cmd::kCtxFavPaste, "Paste         (Ctrl + V)", &C::onClipboardPaste},
    });
    // The two accelerators of the channel list's menu work anywhere in the window.
    QAction* find = view.action(cmd::kCtxChannelFind);
    QAction* goTo = view.action(cmd::kCtxChannelGoTo);
    find->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    goTo->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    // Qt serves a shortcut only for an action that belongs to a widget, so both are added to the
    // view itself and not just to a menu.
    view.addAction(find);
    view.addAction(goTo);

    // On other platforms this stays false, and onCtrlLetter() then accepts the letter without
    // asking which Ctrl key is down.
    m_ctrlSidesKnown = QGuiApplication::platformName() == QLatin1String("xcb");
    for (QTableView* table : {view.satList(), view.tpList(), view.channelList(), view.favList()}) {
        // The view hands its lists out as QTableView; the cast relies on all four being ReportList
        // objects, whose signals are needed here.
        auto* list = static_cast<ReportList*>(table);
        connect(list, &ReportList::leftCtrlChanged, this, [this](bool down) { m_leftCtrlDown = down; });
        connect(list, &ReportList::ctrlLetterPressed, this, &ClipboardCommands::onCtrlLetter);
    }
    // A Ctrl released while another application had the keyboard is never seen.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) m_leftCtrlDown = false;
    });
    m_dragDrop = new ListDragDrop(view);
}

// m_dragDrop is null until the end of the constructor, so a call made during construction answers
// false.
bool ClipboardCommands::isDragging() const { return m_dragDrop && m_dragDrop->isDragging(); }

// The QPointer turns null by itself when the dialog is destroyed.
CFineChDlg* ClipboardCommands::findDialog() const { return m_findDlg.data(); }

void ClipboardCommands::onCtrlLetter(int key) {
    // Where the sides are known, the letter counts only while the left key is held: right Ctrl
    // with C leaves m_leftCtrlDown false and is ignored here.
    if (m_ctrlSidesKnown && !m_leftCtrlDown) return;
    int id = 0;
    switch (key) {
    case Qt::Key_C: id = cmd::kCtxChannelCopy; break;
    case Qt::Key_X: id = cmd::kCtxChannelCut; break;
    case Qt::Key_V: id = cmd::kCtxChannelPaste; break;
    default: return;
    }
    // The channel list's numbers serve the favourites too, because both menus share the handlers
    // and clipboardTarget() picks the list by focus.
    m_view.action(id)->trigger();
}

void ClipboardCommands::onChannelMoveTo() {
    m_view.execute(QStringLiteral("Move channels"), [this](korvel::Database& db) -> korvel::Outcome {
        NumberEntryDialog dialog(NumberEntryDialog::Kind::MoveTo, m_view.prompt(), &m_view);
        dialog.setLanguage(m_view.languageTable());
        // Cancelling returns an empty Outcome, so no channel moves.
        if (m_view.prompt().execDialog(dialog) != QDialog::Accepted) return {};
        // The selection is read after the dialog has closed.
        return korvel::MoveChannels(db, m_view.curList(), SelectedRows(*m_view.channelList()),
                                    static_cast<int>(dialog.number()));
    });
}

void ClipboardCommands::onChannelGoTo() {
    m_view.execute(QStringLiteral("Go to X"), [this](korvel::Database& db) -> korvel::Outcome {
        NumberEntryDialog dialog(NumberEntryDialog::Kind::GoTo, m_view.prompt(), &m_view);
        dialog.setLanguage(m_view.languageTable());
        if (m_view.prompt().execDialog(dialog) != QDialog::Accepted) return {};
        return korvel::GoToLine(db, m_view.curList(), static_cast<int>(dialog.number()));
    });
}

void ClipboardCommands::onChannelFind() {
    const CFineChDlg::Opened opened = CFineChDlg::Open(m_findDlg, m_view.prompt(), &m_view, m_view.languageTable());
    // An already open dialog has its signals connected. Connecting them again would run each
    // search twice.
    if (!opened.created) return;
    connect(opened.dialog, &CFineChDlg::findNext, this, [this](const QString& text) { findChannel(true, text); });
    connect(opened.dialog, &CFineChDlg::findPrev, this, [this](const QString& text) { findChannel(false, text); });
}

void ClipboardCommands::findChannel(bool forward, const QString& text) {
    if (text.isEmpty()) return;
    // A character the names' set cannot store matches none of them.
    const std::optional<std::string> bytes = EncodeNameText(m_view.document().charset(), text).bytes;
    // Set inside the lambda and read after execute() returns, so the step must have run by then.
    bool found = false;
    m_view.execute(QStringLiteral("Search Channel Name"), [&](korvel::Database& db) {
        const std::vector<int> rows = SelectedRows(*m_view.channelList());
        korvel::Outcome outcome;
        if (bytes) {
            outcome = forward ? korvel::FindNext(db, m_view.curList(), rows, *bytes)
                              : korvel::FindPrev(db, m_view.curList(), rows, *bytes);
        } else {
            // Text that cannot be encoded is answered with the not-found message, without a
            // search.
            outcome.messages.push_back({korvel::kNotFoundText, korvel::kAppTitle});
        }
        // Must be worked out before the messages are cleared below; after that a failed search
        // would no longer show its message here.
        found = outcome.messages.empty() && outcome.channelSelection;
        // The box belongs over the search box that asked.
        if (!outcome.messages.empty() && m_findDlg) {
            m_findDlg->showNotFound();
            // The dialog has shown the message, so it is taken out of the Outcome to keep it from
            // appearing twice. Without an open dialog it stays in.
            outcome.messages.clear();
        }
        return outcome;
    });
    if (found) {
        // The keyboard moves to the found channel: its window becomes the active one.
        m_view.channelList()->activateWindow();
        m_view.channelList()->setFocus(Qt::OtherFocusReason);
    }
}

// The two vectors belong to the caller, so the rows outlive the returned target.
korvel::ClipboardTarget ClipboardCommands::clipboardTarget(std::vector<int>& channelRows,
                                                           std::vector<int>& favRows) const {
    korvel::ClipboardTarget target;
    const std::optional<korvel::ListKind> focus = m_view.focusedList();
    // Without a focused list the target names the transponder list and both row vectors stay as
    // they came. With the favourites focused and rows 2 and 5 selected, favRows holds 2 and 5 and
    // channelRows stays empty.
    target.focus = focus.value_or(korvel::ListKind::Transponder);
    target.curList = m_view.curList();
    target.favTable = m_view.shownFav();
    if (focus == korvel::ListKind::Channel) channelRows = SelectedRows(*m_view.channelList());
    if (focus == korvel::ListKind::Favourite) favRows = SelectedRows(*m_view.favList());
    target.channelRows = channelRows;
    target.favRows = favRows;
    return target;
}

QString ClipboardCommands::clipboardLabel(const char* verb) const {
    const bool fav = m_view.focusedList() == korvel::ListKind::Favourite;
    return QStringLiteral("%1 %2").arg(QLatin1String(verb), fav ? QStringLiteral("favourites") : QStringLiteral("channels"));
}

void ClipboardCommands::onClipboardCut() {
    m_view.execute(clipboardLabel("Cut"), [this](korvel::Database& db) {
        // These start empty for every step, and clipboardTarget() fills at most one of them.
        std::vector<int> channelRows, favRows;
        return korvel::ClipboardCut(m_clipboard, db, clipboardTarget(channelRows, favRows));
    });
}

void ClipboardCommands::onClipboardCopy() {
    m_view.execute(QStringLiteral("Copy"), [this](korvel::Database& db) {
        std::vector<int> channelRows, favRows;
        return korvel::ClipboardCopy(m_clipboard, db, clipboardTarget(channelRows, favRows));
    });
}

void ClipboardCommands::onClipboardPaste() {
    m_view.execute(clipboardLabel("Paste"), [this](korvel::Database& db) {
        std::vector<int> channelRows, favRows;
        return korvel::ClipboardPaste(m_clipboard, db, clipboardTarget(channelRows, favRows));
    });
}
