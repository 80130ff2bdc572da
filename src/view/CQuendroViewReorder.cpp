// Moving channels to a number, going to a number, finding by name, the two
// private clipboards and dragging rows inside the view.
#include <QApplication>
#include <QTableView>

#include "core/reorder/ChannelMove.h"
#include "dialogs/FineChDlg.h"
#include "dialogs/NumberEntryDialog.h"
#include "dialogs/UserPrompt.h"
#include "view/CQuendroView.h"
#include "view/ListDragDrop.h"

// Runs the commands that move, jump to, find, cut, copy, paste and drag channels. A command hands
// a lambda to execute(), which supplies the database; the lambda gathers the current list and,
// where needed, the selected rows, calls a korvel function and returns its Outcome. Dialogs open
// inside the lambda, so a cancelled one yields an empty Outcome. The clipboard commands depend on
// which list has the focus, and search keeps one dialog in m_pFindDlg whose signals lead back to
// FindChannel.
void CQuendroView::setupReorder() { m_pDragDrop = new ListDragDrop(*this); }

// The null test gives false until setupReorder has created the helper.
bool CQuendroView::isDragging() const { return m_pDragDrop && m_pDragDrop->isDragging(); }

CFineChDlg* CQuendroView::findDialog() const { return m_pFindDlg.data(); }

std::optional<korvel::ListKind> CQuendroView::focusedList() const {
    // The focus inside the view's window, also when that window is not the active one.
    const QWidget* focus = QApplication::focusWidget();
    // With the focus in another window, or nowhere, this falls back to the widget that this window
    // remembers as its focus widget, so a list still counts while a dialog has the keyboard.
    if (!focus || focus->window() != window()) focus = window()->focusWidget();
    if (!focus) return std::nullopt;
    // The pointers are compared exactly, so focus in a child widget of a list matches none of the
    // four and ends as nullopt.
    if (focus == m_SatList) return korvel::ListKind::Satellite;
    if (focus == m_TpList) return korvel::ListKind::Transponder;
    if (focus == m_ChannelList) return korvel::ListKind::Channel;
    if (focus == m_FavList) return korvel::ListKind::Favourite;
    return std::nullopt;
}

void CQuendroView::OnChannelMoveTo() {
    execute(QStringLiteral("Move channels"), [this](korvel::Database& db) -> korvel::Outcome {
        NumberEntryDialog dialog(NumberEntryDialog::Kind::MoveTo, m_Prompt, this);
        dialog.setLanguage(m_LangTable);
        if (m_Prompt.execDialog(dialog) != QDialog::Accepted) return {};
        // The selection is read after the dialog has been accepted, so the rows are those selected
        // at the moment of the move.
        return korvel::MoveChannels(db, m_nCurList, selectedChannelRows(), static_cast<int>(dialog.number()));
    });
}

void CQuendroView::OnChannelGoTo() {
    execute(QStringLiteral("Go to X"), [this](korvel::Database& db) -> korvel::Outcome {
        NumberEntryDialog dialog(NumberEntryDialog::Kind::GoTo, m_Prompt, this);
        dialog.setLanguage(m_LangTable);
        if (m_Prompt.execDialog(dialog) != QDialog::Accepted) return {};
        return korvel::GoToLine(db, m_nCurList, static_cast<int>(dialog.number()));
    });
}

void CQuendroView::OnChannelFind() {
    const CFineChDlg::Opened opened = CFineChDlg::Open(m_pFindDlg, m_Prompt, this, m_LangTable);
    // An already open dialog still has its connections. Connecting again would run one press of a
    // button through FindChannel twice.
    if (!opened.created) return;
    connect(opened.dialog, &CFineChDlg::findNext, this, [this](const QString& text) { FindChannel(true, text); });
    connect(opened.dialog, &CFineChDlg::findPrev, this, [this](const QString& text) { FindChannel(false, text); });
}

void CQuendroView::FindChannel(bool forward, const QString& text) {
    if (text.isEmpty()) return;
    // Names are Latin-1: a character beyond it can match none of them.
    bool latin1 = true;
    // 'é' is 0xE9 and passes; a Cyrillic 'Ж' is 0x416 and fails. Without this test toLatin1 would
    // put a substitute in place of such a character and the search would look for different text.
    for (const QChar c : text) latin1 = latin1 && c.unicode() <= 0xFF;
    bool found = false;
    execute(QStringLiteral("Search Channel Name"), [&](korvel::Database& db) {
        const std::vector<int> rows = selectedChannelRows();
        korvel::Outcome outcome;
        if (latin1) {
            const QByteArray bytes = text.toLatin1();
            // The view points into bytes and does not own the text, so bytes has to stay alive
            // until the search returns.
            const std::string_view pattern(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            outcome = forward ? korvel::FindNext(db, m_nCurList, rows, pattern)
                              : korvel::FindPrev(db, m_nCurList, rows, pattern);
        } else {
            outcome.messages.push_back({korvel::kNotFoundText, korvel::kAppTitle});
        }
        // Taken before the messages are cleared below, because afterwards a failed search could no
        // longer be told apart by its messages.
        found = outcome.messages.empty() && outcome.channelSelection;
        // The box belongs over the search box that asked.
        if (!outcome.messages.empty() && m_pFindDlg) {
            m_pFindDlg->showNotFound();
            // Once the search box has shown the notice, the message is dropped so that it does not
            // also leave with the outcome. Without a search box it stays in.
            outcome.messages.clear();
        }
        return outcome;
    });
    if (found) {
        // The keyboard moves to the found channel: its window becomes the active one.
        m_ChannelList->activateWindow();
        m_ChannelList->setFocus(Qt::OtherFocusReason);
    }
}

// Only the vector of the focused list is filled; the other stays as the caller passed it, which is
// empty in the three commands below.
korvel::ClipboardTarget CQuendroView::clipboardTarget(std::vector<int>& channelRows, std::vector<int>& favRows) const {
    korvel::ClipboardTarget target;
    const std::optional<korvel::ListKind> focus = focusedList();
    // With no list focused the target names the transponder list, and both row vectors stay
    // unfilled because the tests below look at the optional itself.
    target.focus = focus.value_or(korvel::ListKind::Transponder);
    target.curList = m_nCurList;
    target.favTable = shownFav();
    if (focus == korvel::ListKind::Channel) channelRows = selectedChannelRows();
    if (focus == korvel::ListKind::Favourite) favRows = selectedFavRows();
    target.channelRows = channelRows;
    target.favRows = favRows;
    return target;
}

QString CQuendroView::clipboardLabel(const char* verb) const {
    // Only the favourite list changes the wording: "Cut" gives "Cut favourites" there and "Cut
    // channels" for any other focus, or none.
    const bool fav = focusedList() == korvel::ListKind::Favourite;
    return QStringLiteral("%1 %2").arg(QLatin1String(verb), fav ? QStringLiteral("favourites") : QStringLiteral("channels"));
}

void CQuendroView::OnClipboardCut() {
    // The label is built before execute() starts, while the target is worked out inside the
    // command, so the focus is read twice.
    execute(clipboardLabel("Cut"), [this](korvel::Database& db) {
        std::vector<int> channelRows, favRows;
        return korvel::ClipboardCut(m_Clipboard, db, clipboardTarget(channelRows, favRows));
    });
}

void CQuendroView::OnClipboardCopy() {
    execute(QStringLiteral("Copy"), [this](korvel::Database& db) {
        std::vector<int> channelRows, favRows;
        return korvel::ClipboardCopy(m_Clipboard, db, clipboardTarget(channelRows, favRows));
    });
}

void CQuendroView::OnClipboardPaste() {
    execute(clipboardLabel("Paste"), [this](korvel::Database& db) {
        std::vector<int> channelRows, favRows;
        return korvel::ClipboardPaste(m_Clipboard, db, clipboardTarget(channelRows, favRows));
    });
}
