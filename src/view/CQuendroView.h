#pragma once
// The main view: satellites, transponders of the selected satellite, the TV or
// radio channels and one favourite table, side by side, with the TV/Radio and
// favourite selectors. It shows the document's model and runs every command that
// changes it through execute(); it keeps no data of its own beyond what the lists show.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/Database.h"
#include "core/Outcome.h"
#include "core/editing/EditValues.h"
#include "core/history/UndoHistory.h"
#include "core/lang/LanguageFile.h"
#include "core/reorder/Clipboard.h"
#include "view/ListModels.h"
#include "view/ReportList.h"

namespace korvel {
enum class ChannelSortKey;
enum class TidyKind;
}  // namespace korvel

class CChEditDlg;
class CommandActions;
class CFineChDlg;
class CQuendroDoc;
class QAction;
class QComboBox;
class ListDragDrop;
class QMenu;
class QTableView;
class UserPrompt;

class CQuendroView : public QWidget {
    Q_OBJECT
public:
    CQuendroView(CQuendroDoc& doc, UserPrompt& prompt, QWidget* parent = nullptr);
    ~CQuendroView() override;

    CQuendroDoc& document() { return m_Doc; }
    korvel::Database& database();
    UserPrompt& prompt() { return m_Prompt; }

    QTableView* satList() const { return m_SatList; }
    QTableView* tpList() const { return m_TpList; }
    QTableView* channelList() const { return m_ChannelList; }
    QTableView* favList() const { return m_FavList; }
    QComboBox* listCombo() const { return m_ListCombo; }
    QComboBox* favCombo() const { return m_FavCombo; }
    SatListModel& satModel() { return *m_SatModel; }
    TpListModel& tpModel() { return *m_TpModel; }
    ChannelListModel& channelModel() { return *m_ChannelModel; }
    FavListModel& favModel() { return *m_FavModel; }

    // Selected rows of each list, ascending.
    std::vector<int> selectedSatRows() const;
    std::vector<int> selectedTpRows() const;
    std::vector<int> selectedChannelRows() const;
    std::vector<int> selectedFavRows() const;
    // Transponder index of the transponder list's rows (the list follows one satellite).
    int tpIndexAt(int row) const { return m_TpModel->tpIndexAt(row); }

    int curList() const { return m_nCurList; }
    // The selector's choice as the user would make it: switches and refills the channel list.
    void setCurList(int list);
    int shownFav() const;
    void ShowFav(int table);

    bool isDragging() const;

    // The one path of every command that may change the model: runs op on the
    // document's model, applies its outcome, then reports the command with
    // commandExecuted(). op may ask the user (a dialog) before it changes anything.
    using Operation = std::function<korvel::Outcome(korvel::Database&)>;
    // A change is recorded as one undo step named label ("Move channels"); a
    // command that leaves the model as it was records nothing.
    void execute(const QString& label, const Operation& op);
    // Edit > Undo and Redo: the model goes back (forward) one step and the lists
    // show it, with the rows the step touched selected and in view.
    void undo();
    void redo();
    // What the four lists select and which tables they show.
    korvel::Selections selections() const;
    // A complete image received from the receiver, or loaded from a URL, replaces
    // the model as one undo step; an image of the wrong size changes nothing.
    void receiveList(const std::vector<std::uint8_t>& image);
    void loadListFromUrl(const std::vector<std::uint8_t>& image);
    // Refills every list from the model, as after a decode: nothing selected.
    void refreshAll();

    void FillTpList();
    void FillChannelList();
    void RefreshFavList();

    // The table of every command's action, the main frame's included.
    CommandActions& commands() { return *m_pCommands; }
    // The action of command id (a number of CommandIds.h), or nullptr.
    QAction* action(int id) const;

    // Editing commands
    // The four context menus, kept for the life of the view.
    QMenu* satMenu() const { return m_SatMenu; }
    QMenu* tpMenu() const { return m_TpMenu; }
    QMenu* channelMenu() const { return m_ChannelMenu; }
    QMenu* favMenu() const { return m_FavMenu; }
    CChEditDlg& chEditDlg() { return *m_ChEditDlg; }
    // Whether only the left Ctrl key makes the clipboard shortcuts (the platform tells
    // the two apart); set from the platform when the view is created.
    bool ctrlSidesKnown() const { return m_bCtrlSidesKnown; }
    void setCtrlSidesKnown(bool known) { m_bCtrlSidesKnown = known; }

signals:
    // A command went through execute(); changed: the model is no longer what it was.
    void commandExecuted(const QString& label, bool changed);
    // Editing commands: a left-Ctrl shortcut is about to run its clipboard command
    // (cmd::kCtxChannelCut, kCtxChannelCopy or kCtxChannelPaste).
    void clipboardShortcut(int id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows an operation's messages, refreshes the lists it
    // changed and sets the selections it gives (others keep theirs, clamped).
    void applyOutcome(const korvel::Outcome& outcome);
    void replaceList(const QString& label, const std::vector<std::uint8_t>& image);
    void showHistoryMove(const std::optional<korvel::HistoryMove>& move);
    void updateHistoryActions();
    void setupCommands();
    void applyLayout();
    void onSatSelectionChanged();

    // Command handlers, one per command, connected to their actions in
    // CQuendroViewCommands.cpp; editing and favourites live in CQuendroViewEditing.cpp.
    void OnSatAdd();
    void OnSatEdit();
    void OnSatDelete();
    void OnTpAdd();
    void OnTpEdit();
    void OnTpDelete();
    void OnChannelAdd();
    void OnChannelEdit();
    void OnChannelDelete();
    void OnChannelMoveTo();
    void OnChannelGoTo();
    void OnChannelFind();
    void OnClipboardCut();
    void OnClipboardCopy();
    void OnClipboardPaste();
    void OnAddSelectionToFav(int table);
    void OnFavDelete();
    void OnSerialConnection();
    void OnInternetConnection();
    void OnLanguageOpen();

    CQuendroDoc& m_Doc;
    UserPrompt& m_Prompt;
    SatListModel* m_SatModel = nullptr;
    TpListModel* m_TpModel = nullptr;
    ChannelListModel* m_ChannelModel = nullptr;
    FavListModel* m_FavModel = nullptr;
    ReportList* m_SatList = nullptr;
    ReportList* m_TpList = nullptr;
    ReportList* m_ChannelList = nullptr;
    ReportList* m_FavList = nullptr;
    QComboBox* m_ListCombo = nullptr;
    QComboBox* m_FavCombo = nullptr;
    int m_nCurList = korvel::kListTv;
    CommandActions* m_pCommands = nullptr;
    int m_nTpListSatId = -1;  // id of the satellite whose transponders are shown, -1 for none

    // Editing commands
    void setupEditing();
    void showContextMenu(QTableView* list, QMenu* menu);
    void onCtrlLetter(int key);
    QMenu* m_SatMenu = nullptr;
    QMenu* m_TpMenu = nullptr;
    QMenu* m_ChannelMenu = nullptr;
    QMenu* m_FavMenu = nullptr;
    CChEditDlg* m_ChEditDlg = nullptr;
    korvel::ChEditValues m_ChEditValues;  // the channel dialog's state between uses
    bool m_bCtrlSidesKnown = false;
    bool m_bLeftCtrlDown = false;

    // Clipboard, move, find and drag (CQuendroViewReorder.cpp, ListDragDrop.cpp)
public:
    // The two private clipboards; they live as long as the view, across documents.
    const korvel::Clipboard& clipboard() const { return m_Clipboard; }
    // The open find dialog, or nullptr.
    CFineChDlg* findDialog() const;
    ListDragDrop& dragDrop() { return *m_pDragDrop; }
    // Which of the four lists has the keyboard focus; nothing for any other widget.
    std::optional<korvel::ListKind> focusedList() const;
    // "Next" (forward) or "Prev" of the find dialog with its search text.
    void FindChannel(bool forward, const QString& text);

private:
    void setupReorder();
    // "Cut channels", "Paste favourites": named after the list with the focus.
    QString clipboardLabel(const char* verb) const;
    korvel::ClipboardTarget clipboardTarget(std::vector<int>& channelRows, std::vector<int>& favRows) const;
    korvel::Clipboard m_Clipboard;
    QPointer<CFineChDlg> m_pFindDlg;
    ListDragDrop* m_pDragDrop = nullptr;

    // Language (CQuendroViewLanguage.cpp)
public:
    // The texts of the language last applied; empty (English everywhere) until then.
    const korvel::LanguageTable& languageTable() const { return m_LangTable; }
    // Set by the first language applied, never cleared.
    bool languageLoaded() const { return m_bLanguageLoaded; }
    // The language the window now shows (LanguageApplier puts its texts on the widgets);
    // each dialog opened from now on takes it.
    void setLanguageTable(korvel::LanguageTable table) {
        m_LangTable = std::move(table);
        m_bLanguageLoaded = true;
    }

signals:
    // Language > Open File: the user chose this language file.
    void languageFileChosen(const QString& path);

private:
    korvel::LanguageTable m_LangTable;
    bool m_bLanguageLoaded = false;

    // Channel list tools: sort, tidy, order like another file (CQuendroViewTools.cpp)
public:
    // Channel > Sort, also at the end of the channel list's menu; Channel > Tidy.
    QMenu* sortMenu() const { return m_SortMenu; }
    QMenu* tidyMenu() const { return m_TidyMenu; }

private:
    void setupTools();
    void OnChannelSort(korvel::ChannelSortKey key);
    void OnChannelSelectTidy(korvel::TidyKind kind);
    void OnChannelDeleteTidy(korvel::TidyKind kind);
    void OnChannelOrderLike();
    QMenu* m_SortMenu = nullptr;
    QMenu* m_TidyMenu = nullptr;
};

// An undo step's name: "Delete channel", "Delete 3 channels".
QString StepLabel(const char* verb, std::size_t count, const char* one, const char* many);

// Row selection helpers shared by the view and its tests.
std::vector<int> SelectedRows(const QTableView& list);
// Selects exactly these rows (out-of-range rows are skipped) without scrolling.
void SelectRows(QTableView& list, const std::vector<int>& rows);
