// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main view: satellites, transponders of the selected satellite, the TV or
// radio channels and one favourite table, side by side, with the TV/Radio and
// favourite selectors. It shows the document's model and runs every command that
// changes it through execute(); the commands themselves live in a few classes by
// subject (editing, clipboard and drag, channel tools, connections). It keeps no
// data of its own beyond what the lists show.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/Database.h"
#include "core/Outcome.h"
#include "core/history/UndoHistory.h"
#include "core/lang/LanguageFile.h"
#include "core/lang/LanguageSlots.h"
#include "view/ListModels.h"
#include "view/ListSelection.h"
#include "view/ReportList.h"

class CChEditDlg;
class ChannelToolCommands;
class ClipboardCommands;
class CommandActions;
class ConnectionCommands;
class CQuendroDoc;
class CharsetCommands;
class EditingCommands;
class QAction;
class QComboBox;
class QMenu;
class QTableView;
class UserPrompt;

class CQuendroView : public QWidget {
    Q_OBJECT
public:
    CQuendroView(CQuendroDoc& doc, UserPrompt& prompt, QWidget* parent = nullptr);
    ~CQuendroView() override;

    CQuendroDoc& document() { return m_doc; }
    // The document's model, read-only: commands change it through execute().
    const korvel::Database& database() const;
    UserPrompt& prompt() { return m_prompt; }

    QTableView* satList() const { return m_SatList; }
    QTableView* tpList() const { return m_TpList; }
    QTableView* channelList() const { return m_ChannelList; }
    QTableView* favList() const { return m_FavList; }
    QComboBox* listCombo() const { return m_ListCombo; }
    QComboBox* favCombo() const { return m_FavCombo; }
    SatListModel& satModel() { return *m_satModel; }
    TpListModel& tpModel() { return *m_tpModel; }
    const TpListModel& tpModel() const { return *m_tpModel; }
    ChannelListModel& channelModel() { return *m_channelModel; }
    FavListModel& favModel() { return *m_favModel; }
    // Transponder index of the transponder list's rows (the list follows one satellite).
    int tpIndexAt(int row) const { return m_tpModel->tpIndexAt(row); }
    // Which of the four lists has the keyboard focus; nothing for any other widget.
    std::optional<korvel::ListKind> focusedList() const;

    int curList() const { return m_nCurList; }
    // The selector's choice as the user would make it: switches and refills the channel list.
    void setCurList(int list);
    int shownFav() const;
    void ShowFav(int table);

    // From the start of a drag to its drop; the lists stay as they are meanwhile.
    bool isDragging() const;

    // The one path of every command that may change the model: runs op on the
    // document's model, applies its outcome, then reports the command with
    // commandExecuted(). op may ask the user (a dialog) before it changes anything.
    using Operation = std::function<korvel::Outcome(korvel::Database&)>;
    // A change is recorded as one undo step named label ("Move channels"); a
    // command that leaves the model as it was records nothing.
    void execute(const QString& label, const Operation& op);
    // The step is named from the operation's outcome: what it did, not what was asked.
    using StepName = std::function<QString(const korvel::Outcome&)>;
    void execute(const StepName& name, const Operation& op);
    // Edit > Undo and Redo: the model goes back (forward) one step and the lists
    // show it, with the rows the step touched selected and in view; a list the
    // step did not touch keeps its selection and scroll position. Nothing happens
    // during a drag.
    void undo();
    void redo();
    // What the four lists select and which tables they show.
    korvel::Selections selections() const;
    // Refills every list from the model, as after a decode: nothing selected.
    void refreshAll();

    void FillTpList();
    void FillChannelList();
    void RefreshFavList();

    // The table of every command's action, the main frame's included.
    CommandActions& commands() { return *m_commands; }
    // The action of command id (a number of CommandIds.h), or nullptr.
    QAction* action(int id) const;
    // The commands by subject.
    EditingCommands& editing() { return *m_editing; }
    ClipboardCommands& clipboardCommands() { return *m_clipboard; }
    ChannelToolCommands& channelTools() { return *m_tools; }
    ConnectionCommands& connections() { return *m_connections; }

    // The four lists' own menus, and Channel > Sort (also at the end of the channel
    // list's menu) and Channel > Tidy; kept for the life of the view.
    QMenu* satMenu() const { return m_SatMenu; }
    QMenu* tpMenu() const { return m_TpMenu; }
    QMenu* channelMenu() const { return m_ChannelMenu; }
    QMenu* favMenu() const { return m_FavMenu; }
    QMenu* sortMenu() const;
    QMenu* tidyMenu() const;
    // View > Character Set.
    QMenu* charsetMenu() const;
    CharsetCommands& charsetCommands() { return *m_charsets; }
    // The channel dialog, kept between uses.
    CChEditDlg& chEditDlg() { return *m_ChEditDlg; }

    // The texts of the language last applied; empty (English everywhere) until then.
    const korvel::LanguageTable& languageTable() const { return m_langTable; }
    // Set by the first language applied, never cleared.
    bool languageLoaded() const { return m_bLanguageLoaded; }
    // The language the window now shows (LanguageApplier puts its texts on the widgets);
    // each dialog opened from now on takes it, and Undo and Redo name their steps in it.
    void setLanguageTable(korvel::LanguageTable table);

signals:
    // A command went through execute(); changed: the model is no longer what it was.
    void commandExecuted(const QString& label, bool changed);
    // Language > Open File: the user chose this language file.
    void languageFileChosen(const QString& path);
    // A line for the main window's status bar (a downloaded list shorter than an image).
    void statusNote(const QString& text);

private:
    void resizeEvent(QResizeEvent* event) override;
    // Shows an operation's messages, refreshes the lists it
    // changed and sets the selections it gives (others keep theirs, clamped).
    void applyOutcome(const korvel::Outcome& outcome);
    // Runs an undo or redo step and shows it.
    void showHistoryMove(const std::function<std::optional<korvel::HistoryMove>()>& step);
    void updateHistoryActions();
    // A main-menu command's text in the language shown, without the blank loading appends.
    QString commandVerb(int id) const;
    void setupCommands();
    void setupMenus();
    void showContextMenu(QTableView* list, QMenu* menu);
    // Every list and the channel dialog read names in the document's set.
    void showNamesInCharset();
    void applyLayout();
    void onSatSelectionChanged();
    void onLanguageOpen();

    CQuendroDoc& m_doc;
    UserPrompt& m_prompt;
    SatListModel* m_satModel = nullptr;
    TpListModel* m_tpModel = nullptr;
    ChannelListModel* m_channelModel = nullptr;
    FavListModel* m_favModel = nullptr;
    ReportList* m_SatList = nullptr;
    ReportList* m_TpList = nullptr;
    ReportList* m_ChannelList = nullptr;
    ReportList* m_FavList = nullptr;
    QComboBox* m_ListCombo = nullptr;
    QComboBox* m_FavCombo = nullptr;
    int m_nCurList = korvel::kListTv;
    int m_tpListSatId = -1;  // id of the satellite whose transponders are shown, -1 for none
    bool m_holdTpList = false;  // while undo or redo sets the satellite selection again
    CommandActions* m_commands = nullptr;
    EditingCommands* m_editing = nullptr;
    ClipboardCommands* m_clipboard = nullptr;
    ChannelToolCommands* m_tools = nullptr;
    ConnectionCommands* m_connections = nullptr;
    CharsetCommands* m_charsets = nullptr;
    QMenu* m_SatMenu = nullptr;
    QMenu* m_TpMenu = nullptr;
    QMenu* m_ChannelMenu = nullptr;
    QMenu* m_FavMenu = nullptr;
    CChEditDlg* m_ChEditDlg = nullptr;
    korvel::LanguageTable m_langTable;
    bool m_bLanguageLoaded = false;
};

// An undo step's name in the language: "Add satellite", "Order channels like a.qnd".
QString StepLabel(const korvel::LanguageTable& table, korvel::StepText text, std::initializer_list<std::string> args = {});
// The name for count rows: "Delete channel" (one) or "Delete 3 channels" (many, %1 the count).
QString StepLabel(const korvel::LanguageTable& table, std::size_t count, korvel::StepText one, korvel::StepText many);
// The step name of a command that can stop part way: StepLabel with the count of
// rows its operation acted on (Outcome::doneCount), in the view's language.
CQuendroView::StepName CountedStepName(const CQuendroView& view, korvel::StepText one, korvel::StepText many);
