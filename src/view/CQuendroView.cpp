#include "view/CQuendroView.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelection>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTableView>
#include <algorithm>

#include "dialogs/UserPrompt.h"
#include "document/CQuendroDoc.h"
#include "view/Latin1Text.h"
#include "view/ListCellDelegate.h"
#include "view/ViewLayout.h"

namespace {

ReportList* MakeReportList(ListModelBase* model, QWidget* parent) {
    auto* list = new ReportList(parent);
    list->setModel(model);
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
    for (int c = 0; c < style.initialWidths.size(); ++c) list->setColumnWidth(c, style.initialWidths[c]);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, style.background);
    list->setPalette(palette);
    return list;
}

// A drop-down list's layout height counts its dropped part; the closed box keeps
// the room above its list so the chosen text is never clipped.
QRect VisibleComboRect(QRect combo, const QRect& listBelow) {
    combo.setHeight(std::max(combo.height(), listBelow.top() - combo.top()));
    return combo;
}

void SetColumnWidths(QTableView* list, const QList<int>& widths) {
    for (int c = 0; c < widths.size(); ++c) list->setColumnWidth(c, widths[c]);
}

}  // namespace

std::vector<int> SelectedRows(const QTableView& list) {
    std::vector<int> rows;
    const QItemSelectionModel* selection = list.selectionModel();
    if (!selection) return rows;
    for (const QItemSelectionRange& range : selection->selection()) {
        for (int r = range.top(); r <= range.bottom(); ++r) rows.push_back(r);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void SelectRows(QTableView& list, const std::vector<int>& rows) {
    QAbstractItemModel* model = list.model();
    QItemSelectionModel* selectionModel = list.selectionModel();
    if (!model || !selectionModel) return;
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    const int rowCount = model->rowCount();
    const int lastColumn = model->columnCount() - 1;
    QItemSelection selection;
    for (std::size_t i = 0; i < sorted.size();) {
        if (sorted[i] < 0 || sorted[i] >= rowCount) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] <= sorted[j] + 1 && sorted[j + 1] < rowCount) ++j;
        selection.select(model->index(sorted[i], 0), model->index(sorted[j], lastColumn));
        i = j + 1;
    }
    selectionModel->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!selection.isEmpty()) selectionModel->setCurrentIndex(selection.first().topLeft(), QItemSelectionModel::NoUpdate);
}

CQuendroView::CQuendroView(CQuendroDoc& doc, UserPrompt& prompt, QWidget* parent)
    : QWidget(parent), m_Doc(doc), m_Prompt(prompt) {
    const korvel::Database& db = m_Doc.database();
    m_SatModel = new SatListModel(db, this);
    m_TpModel = new TpListModel(db, this);
    m_ChannelModel = new ChannelListModel(db, this);
    m_FavModel = new FavListModel(db, this);

    m_SatList = MakeReportList(m_SatModel, this);
    m_SatList->setObjectName("satList");
    m_TpList = MakeReportList(m_TpModel, this);
    m_TpList->setObjectName("tpList");
    m_ChannelList = MakeReportList(m_ChannelModel, this);
    m_ChannelList->setObjectName("channelList");
    m_FavList = MakeReportList(m_FavModel, this);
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
    connect(m_ListCombo, &QComboBox::activated, this, &CQuendroView::setCurList);
    connect(m_FavCombo, &QComboBox::activated, this, [this](int) { RefreshFavList(); });
    setupCommands();
    setupEditing();
    setupReorder();
    setupTools();
    applyLayout();
}

CQuendroView::~CQuendroView() = default;

korvel::Database& CQuendroView::database() { return m_Doc.database(); }

std::vector<int> CQuendroView::selectedSatRows() const { return SelectedRows(*m_SatList); }
std::vector<int> CQuendroView::selectedTpRows() const { return SelectedRows(*m_TpList); }
std::vector<int> CQuendroView::selectedChannelRows() const { return SelectedRows(*m_ChannelList); }
std::vector<int> CQuendroView::selectedFavRows() const { return SelectedRows(*m_FavList); }

void CQuendroView::setCurList(int list) {
    m_nCurList = list == korvel::kListRadio ? korvel::kListRadio : korvel::kListTv;
    if (m_ListCombo->currentIndex() != m_nCurList) {
        const QSignalBlocker block(m_ListCombo);
        m_ListCombo->setCurrentIndex(m_nCurList);
    }
    FillChannelList();
}

int CQuendroView::shownFav() const { return std::max(0, m_FavCombo->currentIndex()); }

void CQuendroView::ShowFav(int table) {
    if (table < 0 || table >= korvel::kFavLists) return;
    {
        const QSignalBlocker block(m_FavCombo);
        m_FavCombo->setCurrentIndex(table);
    }
    RefreshFavList();
}

void CQuendroView::onSatSelectionChanged() { FillTpList(); }

void CQuendroView::FillTpList() {
    if (isDragging()) return;
    const std::vector<int> rows = selectedSatRows();
    if (rows.size() > 1) {
        // The list keeps the satellite it shows, unless that satellite was deleted.
        if (m_TpModel->satellite() < 0) m_TpModel->setSatellite(-1);
        return;
    }
    const int satellite = rows.empty() ? -1 : rows.front();
    // Known by its id: deleting a satellite can put another one at the same row.
    const int id = satellite < 0 ? -1 : database().m_Sat[static_cast<std::size_t>(satellite)].id;
    m_TpModel->setSatellite(satellite);
    if (id != m_nTpListSatId) m_TpList->scrollToTop();
    m_nTpListSatId = id;
}

// A refilled list is a new list: it shows its first row; a reset model alone keeps
// the old scroll position.
void CQuendroView::FillChannelList() {
    m_ChannelModel->setList(m_nCurList);
    m_ChannelList->scrollToTop();
}

void CQuendroView::RefreshFavList() {
    m_FavModel->setTable(shownFav());
    m_FavList->scrollToTop();
}

void CQuendroView::refreshAll() {
    m_SatModel->reset();
    m_SatList->scrollToTop();
    FillTpList();
    FillChannelList();
    RefreshFavList();
}

void CQuendroView::applyOutcome(const korvel::Outcome& outcome) {
    for (const korvel::Message& message : outcome.messages) {
        m_Prompt.showMessage(this, Latin1QString(message.text), Latin1QString(message.caption));
    }

    const auto refresh = [](QTableView& list, ListModelBase& model, bool changed,
                            const std::optional<std::vector<int>>& selection) {
        if (!changed && !selection) return;
        const std::vector<int> rows = selection ? *selection : SelectedRows(list);
        if (changed) model.reset();
        SelectRows(list, rows);
    };
    refresh(*m_SatList, *m_SatModel, outcome.satListChanged, outcome.satSelection);
    // A changed satellite list may leave the same single selection: refill its transponders too.
    if (outcome.satListChanged) FillTpList();
    refresh(*m_TpList, *m_TpModel, outcome.tpListChanged, outcome.tpSelection);
    refresh(*m_ChannelList, *m_ChannelModel, outcome.channelListChanged, outcome.channelSelection);
    refresh(*m_FavList, *m_FavModel, outcome.favListChanged, outcome.favSelection);
    if (outcome.channelScrollTo) {
        const QModelIndex index = m_ChannelModel->index(*outcome.channelScrollTo, 0);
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
