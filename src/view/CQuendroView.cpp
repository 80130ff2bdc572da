// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/CQuendroView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <algorithm>
#include <memory>

#include "dialogs/ChEditDlg.h"
#include "dialogs/UserPrompt.h"
#include "document/CQuendroDoc.h"
#include "view/ChannelToolCommands.h"
#include "view/CharsetCommands.h"
#include "view/ClipboardCommands.h"
#include "view/CommandActions.h"
#include "core/CommandIds.h"
#include "view/ConnectionCommands.h"
#include "view/EditingCommands.h"
#include "view/ListCellDelegate.h"
#include "view/ViewLayout.h"

namespace {

// Shows the database as four linked tables (satellites, transponders, channels, favourites) and
// keeps them in step with the document. Commands run through execute, which hands the operation
// and the current selections to the document and then updates the lists named by the outcome. Undo
// and redo go through showHistoryMove, which compares the database before and after the step to
// find the lists it touched. The satellite selection drives the transponder list, the two combo
// boxes choose the channel and favourite tables, and m_holdTpList suspends the first link while a
// history move refills the satellites.
ReportList* MakeReportList(ListModelBase* model, QWidget* parent) {
    auto* list = new ReportList(parent);
    list->setModel(model);
    // setItemDelegate does not take ownership; the list as parent is what frees the delegate.
    list->setItemDelegate(new ListCellDelegate(list));
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setShowGrid(true);
    list->setWordWrap(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->verticalHeader()->hide();
    // Fixed row heights keep a list of thousands of rows lazy to lay out.
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The layout gives one-unit columns as little as the window's width allows.
    list->horizontalHeader()->setMinimumSectionSize(0);
    list->horizontalHeader()->setStretchLastSection(false);
    list->horizontalHeader()->setHighlightSections(false);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    const ListModelBase::Style& style = model->style();
    // Column widths can be set only once setModel has given the header its sections. applyLayout
    // later replaces them with widths worked out from the view's size.
    for (int c = 0; c < style.initialWidths.size(); ++c) list->setColumnWidth(c, style.initialWidths[c]);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, style.background);
    list->setPalette(palette);
    return list;
}

// A drop-down list's layout height counts its dropped part; the closed box keeps
// the room above its list so the chosen text is never clipped.
QRect VisibleComboRect(QRect combo, const QRect& listBelow) {
    // The larger height wins. With the box at top 100, height 14 and its list at top 122, the box
    // becomes 22 high; a height of 30 would stay 30.
    combo.setHeight(std::max(combo.height(), listBelow.top() - combo.top()));
    return combo;
}

void SetColumnWidths(QTableView* list, const QList<int>& widths) {
    for (int c = 0; c < widths.size(); ++c) list->setColumnWidth(c, widths[c]);
}

QMenu* MakeMenu(QWidget* parent, const char* objectName, const char* title) {
    auto* menu = new QMenu(QString::fromLatin1(title), parent);
    menu->setObjectName(QString::fromLatin1(objectName));
    return menu;
}

void AddCommands(QMenu* menu, const CQuendroView& view, std::initializer_list<int> ids) {
    // The menu shares the QAction itself and does not own it, so a change of its text or enabled
    // state shows wherever the action is used. The id must already be registered when the menu is
    // built.
    for (int id : ids) menu->addAction(view.action(id));
}

// "FAV 1" to "FAV 7": the commands firstId to firstId + 6.
void AddFavSubmenu(QMenu* menu, const CQuendroView& view, const char* title, int firstId) {
    QMenu* sub = menu->addMenu(QString::fromLatin1(title));
    for (int n = 0; n < korvel::kFavLists; ++n) sub->addAction(view.action(firstId + n));
}

}  // namespace

CQuendroView::CQuendroView(CQuendroDoc& doc, UserPrompt& prompt, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_prompt(prompt) {
    const korvel::Database& db = m_doc.database();
    m_satModel = new SatListModel(db, this);
    m_tpModel = new TpListModel(db, this);
    m_channelModel = new ChannelListModel(db, this);
    m_favModel = new FavListModel(db, this);

    m_SatList = MakeReportList(m_satModel, this);
    m_SatList->setObjectName("satList");
    m_TpList = MakeReportList(m_tpModel, this);
    m_TpList->setObjectName("tpList");
    m_ChannelList = MakeReportList(m_channelModel, this);
    m_ChannelList->setObjectName("channelList");
    m_FavList = MakeReportList(m_favModel, this);
    m_FavList->setObjectName("favList");

    m_ListCombo = new QComboBox(this);
    m_ListCombo->setObjectName("listCombo");
    m_ListCombo->addItems({"TV Channel List", "Radio Channel List"});
    m_FavCombo = new QComboBox(this);
    m_FavCombo->setObjectName("favCombo");
    for (int n = 1; n <= korvel::kFavLists; ++n) m_FavCombo->addItem(QStringLiteral("FAV %1 Channel List").arg(n));
    m_ListCombo->setCurrentIndex(0);
    m_FavCombo->setCurrentIndex(0);

    connect(m_SatList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CQuendroView::onSatSelectionChanged);
    // QComboBox emits activated only when the user chooses an entry, so the setCurrentIndex calls
    // in this view do not come back through these two connections; code that changes the index has
    // to refill the list itself.
    connect(m_ListCombo, &QComboBox::activated, this, &CQuendroView::setCurList);
    connect(m_FavCombo, &QComboBox::activated, this, [this](int) { RefreshFavList(); });
    m_ChEditDlg = new CChEditDlg(m_prompt, this);
    setupCommands();
    m_editing = new EditingCommands(*this);
    m_clipboard = new ClipboardCommands(*this);
    m_tools = new ChannelToolCommands(*this);
    m_connections = new ConnectionCommands(*this);
    m_charsets = new CharsetCommands(*this);
    connect(&m_doc, &CQuendroDoc::charsetChanged, this, &CQuendroView::showNamesInCharset);
    // The signal reports later changes only, so the charset in force now is applied by hand. The
    // models and the edit dialog must exist by this point, as all five receive it.
    showNamesInCharset();
    // Has to follow the command groups: it looks up actions such as kCtxSatAdd, which
    // setupCommands does not add, and it asks m_tools for the sort menu.
    setupMenus();
    applyLayout();
}

CQuendroView::~CQuendroView() = default;

const korvel::Database& CQuendroView::database() const { return m_doc.database(); }

QMenu* CQuendroView::sortMenu() const { return m_tools->sortMenu(); }
QMenu* CQuendroView::tidyMenu() const { return m_tools->tidyMenu(); }
QMenu* CQuendroView::charsetMenu() const { return m_charsets->menu(); }

void CQuendroView::showNamesInCharset() {
    const korvel::Charset& set = m_doc.charset();
    // A braced list needs a single element type, hence the casts to the common base.
    for (ListModelBase* model : {static_cast<ListModelBase*>(m_satModel), static_cast<ListModelBase*>(m_tpModel),
                                 static_cast<ListModelBase*>(m_channelModel), static_cast<ListModelBase*>(m_favModel)})
        model->setCharset(set);
    m_ChEditDlg->setCharset(set);
}

// A null m_clipboard counts as no drag.
bool CQuendroView::isDragging() const { return m_clipboard && m_clipboard->isDragging(); }

std::optional<korvel::ListKind> CQuendroView::focusedList() const {
    // The focus inside the view's window, also when that window is not the active one.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window()) focus = window()->focusWidget();
    if (!focus) return std::nullopt;
    if (focus == m_SatList) return korvel::ListKind::Satellite;
    if (focus == m_TpList) return korvel::ListKind::Transponder;
    if (focus == m_ChannelList) return korvel::ListKind::Channel;
    if (focus == m_FavList) return korvel::ListKind::Favourite;
    // The focus is on something other than the four lists, a combo box for example, so no list is
    // meant.
    return std::nullopt;
}

void CQuendroView::setCurList(int list) {
    // Any value but kListRadio means the TV list. The constant is also used as the combo box
    // index, so the order in which the constructor adds the two entries must match the constants.
    m_nCurList = list == korvel::kListRadio ? korvel::kListRadio : korvel::kListTv;
    if (m_ListCombo->currentIndex() != m_nCurList) {
        const QSignalBlocker block(m_ListCombo);
        m_ListCombo->setCurrentIndex(m_nCurList);
    }
    FillChannelList();
}

// An empty combo box reports -1, which is turned into table 0 so that callers can use the result
// as an index.
int CQuendroView::shownFav() const { return std::max(0, m_FavCombo->currentIndex()); }

void CQuendroView::ShowFav(int table) {
    if (table < 0 || table >= korvel::kFavLists) return;
    {
        const QSignalBlocker block(m_FavCombo);
        m_FavCombo->setCurrentIndex(table);
    }
    RefreshFavList();
}

void CQuendroView::onSatSelectionChanged() {
    if (!m_holdTpList) FillTpList();
}

void CQuendroView::FillTpList() {
    if (isDragging()) return;
    const std::vector<int> rows = SelectedRows(*m_SatList);
    if (rows.size() > 1) {
        // The list keeps the satellite it shows, unless that satellite was deleted.
        if (m_tpModel->satellite() < 0) m_tpModel->setSatellite(-1);
        return;
    }
    const int satellite = rows.empty() ? -1 : rows.front();
    // Known by its id: deleting a satellite can put another one at the same row.
    const int id = satellite < 0 ? -1 : database().m_Sat[static_cast<std::size_t>(satellite)].id;
    m_tpModel->setSatellite(satellite);
    // A refill for the same satellite keeps its scroll position. If satellites with ids 4 and 9
    // stand at rows 0 and 1 and the first is deleted, a selection left on row 0 now means id 9,
    // and the list goes back to its top although the row number is the same.
    if (id != m_tpListSatId) m_TpList->scrollToTop();
    m_tpListSatId = id;
}

// A refilled list is a new list: it shows its first row; a reset model alone keeps
// the old scroll position.
void CQuendroView::FillChannelList() {
    m_channelModel->setList(m_nCurList);
    m_ChannelList->scrollToTop();
}

void CQuendroView::RefreshFavList() {
    m_favModel->setTable(shownFav());
    m_FavList->scrollToTop();
}

void CQuendroView::refreshAll() {
    // The satellites come first because FillTpList reads their selection. It is called outright
    // below, so the transponders are refilled whether or not the reset leads to a selectionChanged
    // signal.
    m_satModel->reset();
    m_SatList->scrollToTop();
    FillTpList();
    FillChannelList();
    RefreshFavList();
}

void CQuendroView::applyOutcome(const korvel::Outcome& outcome) {
    for (const korvel::Message& message : outcome.messages) {
        m_prompt.showMessage(this, QString::fromStdString(message.text), QString::fromStdString(message.caption));
    }

    const auto refresh = [](QTableView& list, ListModelBase& model, bool changed,
                            const std::optional<std::vector<int>>& selection) {
        // With neither a change nor a selection the list is left alone. A selection that is
        // present but empty is still applied, unlike one that is absent.
        if (!changed && !selection) return;
        // Read before the reset, which drops the selection. Without a selection from the outcome
        // the old row numbers are used again: rows 3 and 4 stay selected after the refill,
        // whatever they then hold.
        const std::vector<int> rows = selection ? *selection : SelectedRows(list);
        if (changed) model.reset();
        SelectRows(list, rows);
    };
    refresh(*m_SatList, *m_satModel, outcome.satListChanged, outcome.satSelection);
    // A changed satellite list may leave the same single selection: refill its transponders too.
    if (outcome.satListChanged) FillTpList();
    // Comes after the satellites, because tpSelection counts rows of the satellite that is shown
    // once their selection has been applied.
    refresh(*m_TpList, *m_tpModel, outcome.tpListChanged, outcome.tpSelection);
    refresh(*m_ChannelList, *m_channelModel, outcome.channelListChanged, outcome.channelSelection);
    refresh(*m_FavList, *m_favModel, outcome.favListChanged, outcome.favSelection);
    // Done last, so that the row is looked up in the refilled list; a row it does not have is
    // ignored.
    if (outcome.channelScrollTo) {
        const QModelIndex index = m_channelModel->index(*outcome.channelScrollTo, 0);
        if (index.isValid()) m_ChannelList->scrollTo(index);
    }
}

void CQuendroView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyLayout();
}

void CQuendroView::applyLayout() {
    const ViewLayout layout = ComputeViewLayout(rect());
    m_SatList->setGeometry(layout.satList);
    SetColumnWidths(m_SatList, layout.satColumns);
    m_TpList->setGeometry(layout.tpList);
    SetColumnWidths(m_TpList, layout.tpColumns);
    m_ListCombo->setGeometry(VisibleComboRect(layout.listCombo, layout.channelList));
    m_ChannelList->setGeometry(layout.channelList);
    SetColumnWidths(m_ChannelList, layout.channelColumns);
    m_FavCombo->setGeometry(VisibleComboRect(layout.favCombo, layout.favList));
    m_FavList->setGeometry(layout.favList);
    SetColumnWidths(m_FavList, layout.favColumns);
}

void CQuendroView::setupCommands() {
    m_commands = new CommandActions(this);
    using V = CQuendroView;
    m_commands->add<V>(this, {
        {cmd::kLanguageOpen, "Open File", &V::onLanguageOpen},
        {cmd::kEditUndo, "Undo", &V::undo},
        {cmd::kEditRedo, "Redo", &V::redo},
    });
    for (int n = 0; n < korvel::kFavLists; ++n) {
        // The ids run on from kCtxShowFav1, and tables count from 0 while labels count from 1: for
        // n = 2 the action reads "FAV 3" and shows table 2. n is captured by value because the
        // loop variable is gone when the action fires.
        connect(m_commands->add(cmd::kCtxShowFav1 + n, QStringLiteral("FAV %1").arg(n + 1)), &QAction::triggered,
                this, [this, n] { ShowFav(n); });
    }
    action(cmd::kEditUndo)->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    action(cmd::kEditRedo)->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    // A shortcut works only while its action belongs to a widget. Undo and redo are in none of the
    // menus built here, so the view itself takes them.
    addAction(action(cmd::kEditUndo));
    addAction(action(cmd::kEditRedo));
    connect(&m_doc, &CQuendroDoc::historyChanged, this, &CQuendroView::updateHistoryActions);
    updateHistoryActions();
}

QAction* CQuendroView::action(int id) const { return m_commands->action(id); }

void CQuendroView::execute(const QString& label, const Operation& op) {
    // A fixed label is wrapped as a name function that ignores the outcome, which leaves the other
    // overload as the single path for running an operation.
    execute([label](const korvel::Outcome&) { return label; }, op);
}

void CQuendroView::execute(const StepName& name, const Operation& op) {
    // The selections are taken twice: as an argument before the operation, and in the callback
    // once applyOutcome has updated the lists. The callback must keep that order, since
    // selections() reads the rows from the widgets. These pairs are what a later undo or redo
    // shows again.
    const auto [outcome, label] = m_doc.runCommand(name, op, selections(), [this](const korvel::Outcome& o) {
        applyOutcome(o);
        return selections();
    });
    // Emitted also when nothing changed; the flag tells listeners which case it was.
    emit commandExecuted(label, outcome.changed);
}

QString StepLabel(const korvel::LanguageTable& table, korvel::StepText text, std::initializer_list<std::string> args) {
    return QString::fromStdString(korvel::StepTextIn(table, text, args));
}

QString StepLabel(const korvel::LanguageTable& table, std::size_t count, korvel::StepText one, korvel::StepText many) {
    // Only a count of exactly 1 takes the singular text, which gets no argument. A count of 0 or 5
    // takes the plural one with "0" or "5" filled in.
    return count == 1 ? StepLabel(table, one) : StepLabel(table, many, {std::to_string(count)});
}

CQuendroView::StepName CountedStepName(const CQuendroView& view, korvel::StepText one, korvel::StepText many) {
    // The view is captured by reference, so the returned function must not outlive it. The
    // language table is read when the function is called, not when it is made.
    return [&view, one, many](const korvel::Outcome& outcome) {
        // A missing count is taken as 0 and a negative one is raised to 0 before the cast;
        // otherwise -1 would turn into a huge unsigned number in the label.
        return StepLabel(view.languageTable(), static_cast<std::size_t>(std::max(0, outcome.doneCount.value_or(0))),
                         one, many);
    };
}

korvel::Selections CQuendroView::selections() const {
    korvel::Selections s;
    s.satRows = SelectedRows(*m_SatList);
    s.tpRows = SelectedRows(*m_TpList);
    s.channelRows = SelectedRows(*m_ChannelList);
    s.favRows = SelectedRows(*m_FavList);
    // Channel and favourite rows mean something only together with the table they were selected
    // in, so both table numbers are recorded with them.
    s.curList = m_nCurList;
    s.shownFav = shownFav();
    return s;
}

void CQuendroView::undo() {
    // Does nothing during a drag, since the move would refill and reselect the lists under it.
    if (!isDragging()) showHistoryMove([this] { return m_doc.undo(); });
}

void CQuendroView::redo() {
    if (!isDragging()) showHistoryMove([this] { return m_doc.redo(); });
}

namespace {

// Whether two list models show the same rows, cell for cell.
bool SameRows(const ListModelBase& a, const ListModelBase& b) {
    const int rows = a.rowCount();
    // Different row counts settle it without looking at a cell. Otherwise the displayed values are
    // compared position by position, so the same rows in another order count as different.
    if (rows != b.rowCount()) return false;
    const int columns = a.columnCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (a.index(r, c).data() != b.index(r, c).data()) return false;
        }
    }
    return true;
}

// Where a list stands: its selection and how far it is scrolled.
struct ListPlace {
    std::vector<int> rows;
    int top = 0;
    int left = 0;
};

ListPlace PlaceOf(const QTableView& list) {
    return {SelectedRows(list), list.verticalScrollBar()->value(), list.horizontalScrollBar()->value()};
}

void RestorePlace(QTableView& list, const ListPlace& place) {
    SelectRows(list, place.rows);
    // The scroll bars take the refilled list's range first.
    list.doItemsLayout();
    // A scroll bar clamps a value to its current range: a position of 300 set while the maximum is
    // still 0 would end up as 0. That is why the layout above has to be done before this.
    list.verticalScrollBar()->setValue(place.top);
    list.horizontalScrollBar()->setValue(place.left);
}

// The rows a step touched are selected and the first of them brought into view.
void ShowStepRows(QTableView& list, const std::vector<int>& rows) {
    SelectRows(list, rows);
    const QModelIndex first = list.model()->index(rows.empty() ? 0 : rows.front(), 0);
    // A step may have no rows, or its first row may lie outside the list as it is now; both cases
    // show the top. The row 0 used above for an empty selection is only a placeholder.
    if (rows.empty() || !first.isValid()) {
        list.scrollToTop();
    } else {
        list.scrollTo(first);
    }
}

}  // namespace

// A list the step touched (what it shows of the step's satellite, channel table or
// favourite table differs) shows the step's rows: those before the change after an
// undo, those after it after a redo, the first in view. Every other list keeps its
// table, its selection and its scroll position.
void CQuendroView::showHistoryMove(const std::function<std::optional<korvel::HistoryMove>()>& step) {
    // The step changes the document's database, so the old state has to be copied first; the
    // places and the satellite id below are read before the step for the same reason.
    const auto before = std::make_unique<korvel::Database>(database());
    const ListPlace satPlace = PlaceOf(*m_SatList);
    const ListPlace tpPlace = PlaceOf(*m_TpList);
    const ListPlace channelPlace = PlaceOf(*m_ChannelList);
    const ListPlace favPlace = PlaceOf(*m_FavList);
    const int tpSatId = m_tpListSatId;
    const std::optional<korvel::HistoryMove> move = step();
    // There was no step to undo or redo, and nothing on screen has been altered yet.
    if (!move) return;
    const korvel::Database& now = database();
    const korvel::Selections& s = move->selections;

    const bool satTouched = !SameRows(SatListModel(*before, nullptr), *m_satModel);
    // The satellite whose transponders the step showed: the one it selected, else the one shown now.
    const int stepSatId = s.satRows.size() == 1 && s.satRows.front() >= 0 && s.satRows.front() < now.VisibleSatCount()
                              ? now.m_Sat[static_cast<std::size_t>(s.satRows.front())].id
                              : tpSatId;
    TpListModel tpBefore(*before, nullptr);
    TpListModel tpNow(now, nullptr);
    // Each model looks the id up in its own database, so a satellite that moved to another row is
    // still compared with itself. With no such satellite, both models are left as built.
    if (stepSatId >= 0) {
        tpBefore.setSatellite(before->FindSatById(stepSatId));
        tpNow.setSatellite(now.FindSatById(stepSatId));
    }
    const bool tpTouched = !SameRows(tpBefore, tpNow);
    const int stepList = s.curList == korvel::kListRadio ? korvel::kListRadio : korvel::kListTv;
    ChannelListModel channelBefore(*before, nullptr);
    ChannelListModel channelNow(now, nullptr);
    channelBefore.setList(stepList);
    channelNow.setList(stepList);
    const bool channelTouched = !SameRows(channelBefore, channelNow);
    // A recorded table outside the valid range falls back to the one on display, so the index
    // passed on is usable either way.
    const int stepFav = s.shownFav >= 0 && s.shownFav < korvel::kFavLists ? s.shownFav : shownFav();
    FavListModel favBefore(*before, nullptr);
    FavListModel favNow(now, nullptr);
    favBefore.setTable(stepFav);
    favNow.setTable(stepFav);
    const bool favTouched = !SameRows(favBefore, favNow);

    {
        const QSignalBlocker blockList(m_ListCombo);
        const QSignalBlocker blockFav(m_FavCombo);
        // Only the choice of table changes here; the lists are filled further down from m_nCurList
        // and shownFav(). An untouched list keeps the table the user is looking at, even if the
        // step was made in another one.
        if (channelTouched) {
            m_nCurList = stepList;
            m_ListCombo->setCurrentIndex(m_nCurList);
        }
        if (favTouched) m_FavCombo->setCurrentIndex(stepFav);
    }
    // The transponder list follows the satellite selection once it is set again, not
    // through the empty selection of the refilled list.
    m_holdTpList = true;
    m_satModel->reset();
    // The transponders the step touched are shown with their satellite.
    if (satTouched || (tpTouched && stepSatId != tpSatId)) {
        ShowStepRows(*m_SatList, s.satRows);
    } else {
        RestorePlace(*m_SatList, satPlace);
    }
    m_holdTpList = false;
    // FillTpList returns early when several satellites are selected, so the reset comes first and
    // the model is refreshed in that case as well.
    m_tpModel->reset();
    FillTpList();
    // The saved rows and scroll position belong to the satellite shown before the step. If
    // FillTpList has moved from id 3 to id 7, they would point at unrelated transponders, so the
    // step's rows are used instead.
    if (tpTouched || m_tpListSatId != tpSatId) {
        ShowStepRows(*m_TpList, s.tpRows);
    } else {
        RestorePlace(*m_TpList, tpPlace);
    }
    m_channelModel->setList(m_nCurList);
    // A list whose cells changed without rows of the step's (a satellite renamed under
    // its channels) keeps its place too.
    if (channelTouched && !s.channelRows.empty()) {
        ShowStepRows(*m_ChannelList, s.channelRows);
    } else {
        RestorePlace(*m_ChannelList, channelPlace);
    }
    m_favModel->setTable(shownFav());
    if (favTouched && !s.favRows.empty()) {
        ShowStepRows(*m_FavList, s.favRows);
    } else {
        RestorePlace(*m_FavList, favPlace);
    }
}

void CQuendroView::updateHistoryActions() {
    const auto update = [](QAction* a, const QString& verb, const QString& label) {
        // An empty label means there is no step to undo or redo.
        a->setEnabled(!label.isEmpty());
        // The two-argument form of arg fills both places in one pass, so a "%1" inside a label
        // stays as it is. A verb "Undo" with the label "Paste" gives "Undo Paste".
        const QString text = label.isEmpty() ? verb : QStringLiteral("%1 %2").arg(verb, label);
        a->setText(text);
        a->setToolTip(text);
    };
    // The verb is fetched anew each time, because the action's own text already contains the label
    // of the previous step.
    update(action(cmd::kEditUndo), commandVerb(cmd::kEditUndo), m_doc.undoLabel());
    update(action(cmd::kEditRedo), commandVerb(cmd::kEditRedo), m_doc.redoLabel());
}


// The four lists' own menus, built from the commands' actions, and how the lists
// reach them: context menus, the Delete key and double-clicks.
void CQuendroView::setupMenus() {
    m_SatMenu = MakeMenu(this, "satMenu", "Sat Menu");
    AddCommands(m_SatMenu, *this, {cmd::kCtxSatAdd, cmd::kCtxSatEdit, cmd::kCtxSatDelete});
    // After the items the list's menu already has, so none moves.
    m_SatMenu->addSeparator();
    AddCommands(m_SatMenu, *this, {cmd::kSatImportTransponders});
    m_TpMenu = MakeMenu(this, "tpMenu", "TP Menu");
    AddCommands(m_TpMenu, *this, {cmd::kCtxTpAdd, cmd::kCtxTpEdit, cmd::kCtxTpDelete});
    m_ChannelMenu = MakeMenu(this, "channelMenu", "Channel Menu");
    AddCommands(m_ChannelMenu, *this,
                {cmd::kCtxChannelCut, cmd::kCtxChannelCopy, cmd::kCtxChannelPaste, cmd::kCtxChannelAdd,
                 cmd::kCtxChannelEdit, cmd::kCtxChannelDelete, cmd::kCtxChannelGoTo, cmd::kCtxChannelMoveTo,
                 cmd::kCtxChannelFind});
    AddFavSubmenu(m_ChannelMenu, *this, "Add to Fav List", cmd::kCtxAddToFav1);
    // After every item the channel list's menu already has, so none moves.
    m_ChannelMenu->addSeparator();
    m_ChannelMenu->addMenu(sortMenu());
    m_FavMenu = MakeMenu(this, "favMenu", "Fav List");
    AddCommands(m_FavMenu, *this, {cmd::kCtxFavCut, cmd::kCtxFavCopy, cmd::kCtxFavPaste});
    AddFavSubmenu(m_FavMenu, *this, "View Other Fav List", cmd::kCtxShowFav1);
    AddCommands(m_FavMenu, *this, {cmd::kCtxFavDelete});

    const std::pair<QTableView*, QMenu*> menus[] = {
        {m_SatList, m_SatMenu}, {m_TpList, m_TpMenu}, {m_ChannelList, m_ChannelMenu}, {m_FavList, m_FavMenu}};
    for (const auto& [list, menu] : menus) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list = list, menu = menu](const QPoint&) { showContextMenu(list, menu); });
    }

    const std::pair<ReportList*, int> deletes[] = {{m_SatList, cmd::kCtxSatDelete},
                                                   {m_TpList, cmd::kCtxTpDelete},
                                                   {m_ChannelList, cmd::kCtxChannelDelete},
                                                   {m_FavList, cmd::kCtxFavDelete}};
    // The key triggers the same action as the list's menu item, so both run one command with one
    // set of checks.
    for (const auto& [list, id] : deletes) connect(list, &ReportList::deletePressed, action(id), &QAction::trigger);
    // Run once the list has applied the click's selection: on empty space there is
    // none, and the edit command reports the missing selection.
    const std::pair<ReportList*, int> edits[] = {
        {m_SatList, cmd::kCtxSatEdit}, {m_TpList, cmd::kCtxTpEdit}, {m_ChannelList, cmd::kCtxChannelEdit}};
    for (const auto& [list, id] : edits)
        connect(list, &ReportList::listDoubleClicked, action(id), &QAction::trigger, Qt::QueuedConnection);
}

void CQuendroView::showContextMenu(QTableView* list, QMenu* menu) {
    // The clipboard items act on the focused list: the clicked one.
    list->setFocus(Qt::MouseFocusReason);
    // popup returns at once, without waiting for a choice; the chosen command runs later through
    // its action.
    menu->popup(QCursor::pos());
}
