// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ListModels.h"

#include <algorithm>

#include "core/ChannelText.h"

using korvel::Database;


// Feeds the satellite, transponder, channel and favourite lists from the shared Database. The base
// class answers Qt's questions about colours, alignment and headers from a Style, while each
// subclass supplies rowCount() and cellText(). No rows are cached: data() checks the index against
// the current counts and then asks the subclass for the text. The Database is held by reference
// and must outlive the models, and a change to it reaches attached views only through reset() or
// another signal.
ListModelBase::ListModelBase(const Database& db, Style style, QObject* parent)
    : QAbstractTableModel(parent), m_db(db), m_style(std::move(style)) {}

int ListModelBase::columnCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children. The column count follows
    // the headers alone.
    return parent.isValid() ? 0 : static_cast<int>(m_style.headers.size());
}

QVariant ListModelBase::data(const QModelIndex& index, int role) const {
    // cellText() in the subclasses indexes arrays with the row, so this check has to come first.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::ForegroundRole:
        // value() gives a default colour for a column without an entry, where operator[] would be
        // out of range.
        return m_style.textColours.value(index.column());
    case Qt::BackgroundRole:
        return m_style.background;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant ListModelBase::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return m_style.headers.value(section);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

void ListModelBase::setHeaders(const QStringList& headers) {
    // Extra titles are dropped and missing ones leave the old text: 2 titles for 8 columns replace
    // columns 0 and 1 only.
    const int count = std::min(static_cast<int>(headers.size()), columnCount());
    // With no titles the signal below would name the range 0 to -1.
    if (count == 0) return;
    for (int c = 0; c < count; ++c) m_style.headers[c] = headers[c];
    emit headerDataChanged(Qt::Horizontal, 0, count - 1);
}

void ListModelBase::reset() {
    // Nothing happens between the two calls because the rows live in the Database; the pair alone
    // makes attached views ask again.
    beginResetModel();
    endResetModel();
}

void ListModelBase::setCharset(const korvel::Charset& set) {
    m_names = NameDecoder(set);
    const int rows = rowCount();
    // An empty list has no last row to name: rows - 1 would be -1 and give an invalid index.
    if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1), {Qt::DisplayRole});
}

namespace {

const QColor kBlack(0, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

ListModelBase::Style SatStyle() {
    // The values follow the field order of Style: headers, widths, text colours, background. A new
    // column needs an entry in each of the first three lists.
    return {{"Satellite", "TP Count"}, {150, 100}, {kBlack, kGreen}, QColor(250, 243, 247)};
}

ListModelBase::Style TpStyle() {
    return {{"Freq", "Polar", "Symbol", "FEC"},
            {80, 50, 80, 50},
            {QColor(0, 0, 255), kGreen, kRed, kRed},
            QColor(243, 249, 250)};
}

ListModelBase::Style ChannelStyle() {
    const QColor pid(30, 50, 60);
    return {{"No.", "Name", "CAS", "VID", "AID", "PCR", "Satellite Name", "TP"},
            {40, 120, 30, 50, 50, 50, 100, 100},
            {QColor(123, 123, 255), QColor(18, 2, 45), kRed, pid, pid, pid, QColor(0, 0, 128), kGreen},
            QColor(253, 252, 210)};
}

ListModelBase::Style FavStyle() {
    return {{"No.", "Fav Channel Name"}, {30, 80}, {kBlack, kGreen}, QColor(228, 202, 255)};
}

// Keeps a stored count within its array: with capacity 100, -3 gives 0 and 120 gives 100.
int ClampedCount(int count, int capacity) { return std::clamp(count, 0, capacity); }

}  // namespace

SatListModel::SatListModel(const Database& db, QObject* parent) : ListModelBase(db, SatStyle(), parent) {}

int SatListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_db.VisibleSatCount();
}

QString SatListModel::cellText(int row, int column) const {
    const korvel::SatRecord& sat = m_db.m_Sat[row];
    return column == 0 ? m_names(sat.name) : QString::number(sat.tpCount);
}

TpListModel::TpListModel(const Database& db, QObject* parent) : ListModelBase(db, TpStyle(), parent) {}

int TpListModel::rowCount(const QModelIndex& parent) const {
    const int sat = satellite();
    if (parent.isValid() || sat < 0) return 0;
    return ClampedCount(m_db.m_Sat[sat].tpCount, korvel::kMaxTpPerSat);
}

void TpListModel::setSatellite(int satIndex) {
    beginResetModel();
    const bool valid = satIndex >= 0 && satIndex < m_db.VisibleSatCount();
    // The id decides which satellite is shown; the row beside it is only a hint for satellite().
    // Any index outside the visible satellites means none.
    m_satId = valid ? m_db.m_Sat[satIndex].id : -1;
    m_satRow = valid ? satIndex : -1;
    endResetModel();
}

int TpListModel::satellite() const {
    if (m_satId < 0) return -1;
    const int count = m_db.VisibleSatCount();
    // The last known row is tried first, as this runs for each cell drawn. If the satellite with
    // id 7 moves from row 2 to row 3, the check fails and the scan below finds it again.
    if (m_satRow >= 0 && m_satRow < count && m_db.m_Sat[m_satRow].id == m_satId) return m_satRow;
    // Cleared before the scan so that a deleted satellite gives -1. The id is kept, so the list
    // fills again if that satellite comes back.
    m_satRow = -1;
    for (int i = 0; i < count; ++i) {
        if (m_db.m_Sat[i].id == m_satId) {
            m_satRow = i;
            break;
        }
    }
    return m_satRow;
}

int TpListModel::tpIndexAt(int row) const {
    if (row < 0 || row >= rowCount()) return -1;
    // A row below rowCount() proves that satellite() is not -1, so the lookup is in range.
    const int tp = m_db.m_Sat[satellite()].tpIndex[row];
    // An entry pointing past the transponders in use is reported as -1; its row stays in the list
    // with blank cells.
    return tp < std::min(m_db.m_nTpCount, korvel::kMaxTp) ? tp : -1;
}

QString TpListModel::cellText(int row, int column) const {
    const int index = tpIndexAt(row);
    if (index < 0) return {};
    const korvel::TpRecord& tp = m_db.m_Tp[index];
    switch (column) {
    case 0: return QString::number(tp.freq);
    case 1: return tp.polarH ? QStringLiteral("H") : QStringLiteral("V");
    case 2: return QString::number(tp.symbolRate);
    default: return QString::fromStdString(korvel::FecText(tp.fec));
    }
}

ChannelListModel::ChannelListModel(const Database& db, QObject* parent)
    : ListModelBase(db, ChannelStyle(), parent) {}

int ChannelListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return ClampedCount(m_db.m_ServiceTable[m_list].count, korvel::kServiceTableCapacity);
}

void ChannelListModel::setList(int list) {
    beginResetModel();
    // Any value other than the radio list selects TV, so m_list is always one of the two.
    m_list = list == korvel::kListRadio ? korvel::kListRadio : korvel::kListTv;
    endResetModel();
}

int ChannelListModel::serviceAt(int row) const { return korvel::ChannelRowOf(m_db, m_list, row).service; }

QString ChannelListModel::cellText(int row, int column) const {
    // The number is the position in the list, so it shows even when the row leads to no service.
    if (column == 0) return QString::number(row + 1);
    const korvel::ChannelRow channel = korvel::ChannelRowOf(m_db, m_list, row);
    if (channel.service < 0) return {};
    const korvel::ServiceRecord& s = m_db.m_Service[channel.service];
    switch (column) {
    case 1: return m_names(s.name);
    case 2: return s.scrambled ? QStringLiteral("$") : QString();
    // Only the bits under kPidMask belong to the number shown; the audio and PCR columns do the
    // same.
    case 3: return QString::number(s.videoPid & korvel::kPidMask);
    case 4: return QString::number(s.audioPid & korvel::kPidMask);
    case 5: return QString::number(s.pcrPid & korvel::kPidMask);
    default: break;
    }
    // Without tuning data the satellite and TP cells stay blank, while the columns before them are
    // already answered.
    if (!channel.tuning) return {};
    // Tuning data may exist without a known satellite; then only the name is blank and the TP
    // column still shows.
    if (column == 6) return channel.satellite < 0 ? QString() : m_names(m_db.m_Sat[channel.satellite].name);
    return QString::fromStdString(korvel::TuningText(*channel.tuning));
}

FavListModel::FavListModel(const Database& db, QObject* parent) : ListModelBase(db, FavStyle(), parent) {}

int FavListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return ClampedCount(m_db.m_nFavCount[m_table], korvel::kFavCapacity);
}

void FavListModel::setTable(int table) {
    beginResetModel();
    m_table = std::clamp(table, 0, korvel::kFavLists - 1);
    endResetModel();
}

QString FavListModel::cellText(int row, int column) const {
    if (column == 0) return QString::number(row + 1);
    // An entry names a list and a position in it, not a service, so the name takes two more steps:
    // position to service index, then service index to record.
    const korvel::FavEntry e = m_db.m_FavEntry[m_table][row];
    const korvel::ServiceTable& table = m_db.m_ServiceTable[korvel::FavEntryList(e)];
    const int position = korvel::FavEntryPosition(e);
    // The position is checked against the rows in use, not just the capacity, so an entry past the
    // end of its list shows blank instead of a leftover slot.
    if (position >= ClampedCount(table.count, korvel::kServiceTableCapacity)) return {};
    const int service = table.entry[position];
    if (service < 0 || service >= korvel::kMaxService) return {};
    return m_names(m_db.m_Service[service].name);
}
