// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel and favourite lists' private clipboards (cut, copy, paste, also from
// the left Ctrl key with C, X or V), dragging rows inside the view, and the channel
// list's Move to X, Go to X and Search Channel Name: each one step through the
// view's execute().

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

#include "core/lang/LanguageSlots.h"
#include "core/reorder/Clipboard.h"

class CFineChDlg;
class CQuendroView;
class ListDragDrop;

class ClipboardCommands : public QObject {
    Q_OBJECT
public:
    // Adds the commands to the view's table and starts watching the lists' keys and drags.
    explicit ClipboardCommands(CQuendroView& view);

    // The two private clipboards; they live as long as the view, across documents.
    const korvel::Clipboard& clipboard() const { return m_clipboard; }
    ListDragDrop& dragDrop() { return *m_dragDrop; }
    bool isDragging() const;
    // The open find dialog, or nullptr.
    CFineChDlg* findDialog() const;
    // Whether only the left Ctrl key makes the clipboard shortcuts (the platform tells
    // the two apart); set from the platform when the view is created.
    bool ctrlSidesKnown() const { return m_ctrlSidesKnown; }
    void setCtrlSidesKnown(bool known) { m_ctrlSidesKnown = known; }

    void onClipboardCut();
    void onClipboardCopy();
    void onClipboardPaste();
    void onChannelMoveTo();
    void onChannelGoTo();
    void onChannelFind();
    // "Next" (forward) or "Prev" of the find dialog with its search text.
    void findChannel(bool forward, const QString& text);

private:
    void onCtrlLetter(int key);
    // "Cut channels", "Paste favourites": named after the list with the focus.
    QString clipboardLabel(korvel::StepText channels, korvel::StepText favourites) const;
    korvel::ClipboardTarget clipboardTarget(std::vector<int>& channelRows, std::vector<int>& favRows) const;

    CQuendroView& m_view;
    korvel::Clipboard m_clipboard;
    ListDragDrop* m_dragDrop = nullptr;
    QPointer<CFineChDlg> m_findDlg;
    bool m_ctrlSidesKnown = false;
    bool m_leftCtrlDown = false;
};
