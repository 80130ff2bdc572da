#pragma once
// The channel and favourite lists' private clipboards (cut, copy, paste, also from
// the left Ctrl key with C, X or V), dragging rows inside the view, and the channel
// list's Move to X, Go to X and Search Channel Name: each one step through the
// view's execute().

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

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
    const korvel::Clipboard& clipboard() const { return m_Clipboard; }
    ListDragDrop& dragDrop() { return *m_pDragDrop; }
    bool isDragging() const;
    // The open find dialog, or nullptr.
    CFineChDlg* findDialog() const;
    // Whether only the left Ctrl key makes the clipboard shortcuts (the platform tells
    // the two apart); set from the platform when the view is created.
    bool ctrlSidesKnown() const { return m_bCtrlSidesKnown; }
    void setCtrlSidesKnown(bool known) { m_bCtrlSidesKnown = known; }

    void OnClipboardCut();
    void OnClipboardCopy();
    void OnClipboardPaste();
    void OnChannelMoveTo();
    void OnChannelGoTo();
    void OnChannelFind();
    // "Next" (forward) or "Prev" of the find dialog with its search text.
    void FindChannel(bool forward, const QString& text);

private:
    void onCtrlLetter(int key);
    // "Cut channels", "Paste favourites": named after the list with the focus.
    QString clipboardLabel(const char* verb) const;
    korvel::ClipboardTarget clipboardTarget(std::vector<int>& channelRows, std::vector<int>& favRows) const;

    CQuendroView& m_View;
    korvel::Clipboard m_Clipboard;
    ListDragDrop* m_pDragDrop = nullptr;
    QPointer<CFineChDlg> m_pFindDlg;
    bool m_bCtrlSidesKnown = false;
    bool m_bLeftCtrlDown = false;
};
