// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/editing/Transponders.h"

#include <algorithm>
#include <cstdio>

#include "core/Tuning.h"
#include "core/editing/Channels.h"
#include "core/editing/Satellites.h"

namespace korvel {

namespace {

// Edits the transponders a satellite lists: the records lie in the shared table m_Tp, and a
// satellite holds an ordered tpIndex of slots in it. Editing and adding check the selection, let a
// dialog loop fill in the values, and check everything again in the Apply step before it writes.
// Inserting appends a record and opens a gap in the list; deleting works down the selected rows as
// the list closes up.
int TpRowCount(const Database& db, int satRow) { return std::min<int>(db.m_Sat[satRow].tpCount, kMaxTpPerSat); }

// The casts and masks cut silently, so the values must be in range beforehand. satId and localFlag
// are left as they are.
void StoreTp(TpRecord& t, const TpEditValues& v) {
    t.polarH = v.polar & 1u;
    t.symbolRate = static_cast<std::uint16_t>(v.symbolRate);
    t.freq = static_cast<std::uint16_t>(v.freq);
    t.fec = v.fec & 0xFu;
}

}  // namespace

// Matches by tuning values and not by slot, so two records with the same frequency, polarisation
// and symbol rate both report the same channels.
int CountTransponderChannels(const Database& db, int k) {
    if (k < 0 || k >= std::min(db.m_nTpCount, kMaxTp)) return 0;
    const TpRecord& t = db.m_Tp[k];
    return CountChannelsTunedTo(db, [&t](const ServiceTpRecord& tp) { return SameFreqPolarSymbolRate(tp, t); });
}

std::optional<Outcome> CheckEditTransponder(const Database& db, std::span<const int> satRows,
                                            std::span<const int> tpRows) {
    const std::optional<int> s = FirstSelected(satRows, db.VisibleSatCount());
    if (!s) return Refusal(kSatelliteErrorText, kCaptionError);
    // An empty outcome still counts as a refusal and ends the command without a message; only
    // nullopt lets it go on.
    if (!FirstSelected(tpRows, TpRowCount(db, *s))) return Outcome{};
    return std::nullopt;
}

std::optional<Outcome> CheckAddTransponder(const Database& db, std::span<const int> satRows) {
    const std::optional<int> s = FirstSelected(satRows, db.VisibleSatCount());
    if (!s) return Refusal(kSelectSatelliteNoMarkText, kCaptionError);
    // InsertTransponder tests neither limit itself, so both the table and the satellite's list
    // need a free place here.
    if (db.m_nTpCount >= kMaxTp || db.m_Sat[*s].tpCount >= kMaxTpPerSat)
        return Refusal(kMemoryFullText, kCaptionWarning);
    return std::nullopt;
}

std::optional<Message> ValidateTransponder(TpEditValues& v) {
    if (v.freq < 1 || v.freq > kTpFreqMax) return Message{kCheckFrequencyText, kCaptionError};
    if (v.symbolRate < 1 || v.symbolRate > kTpSymbolRateMax) return Message{kCheckSymbolRateText, kCaptionError};
    if (v.fec > kFecAuto) {
        // The correction goes back through the reference: an FEC of 9 is refused once, and the
        // next OK passes if the user leaves kFecAuto.
        v.fec = kFecAuto;
        return Message{kCheckFecText, kCaptionError};
    }
    return std::nullopt;
}

Outcome ApplyEditTransponder(Database& db, std::span<const int> satRows, std::span<const int> tpRows,
                             const TpEditValues& v) {
    if (auto refused = CheckEditTransponder(db, satRows, tpRows)) return *refused;
    // Validation may alter the FEC, so it gets a copy; once it passes, the copy still equals v.
    TpEditValues checked = v;
    if (auto failure = ValidateTransponder(checked)) return Refusal(failure->text.c_str(), kCaptionError);
    const int s = *FirstSelected(satRows, db.VisibleSatCount());
    const int j = *FirstSelected(tpRows, TpRowCount(db, s));
    const int k = db.m_Sat[s].tpIndex[j];
    if (k >= db.m_nTpCount) return {};
    StoreTp(db.m_Tp[k], v);

    Outcome out;
    out.changed = true;
    out.tpListChanged = true;
    return out;
}

Outcome ApplyAddTransponder(Database& db, std::span<const int> satRows, std::span<const int> tpRows,
                            const TpEditValues& v) {
    if (auto refused = CheckAddTransponder(db, satRows)) return *refused;
    TpEditValues checked = v;
    if (auto failure = ValidateTransponder(checked)) return Refusal(failure->text.c_str(), kCaptionError);
    const int s = *FirstSelected(satRows, db.VisibleSatCount());
    const int count = db.m_Sat[s].tpCount;
    const int j = FirstSelected(tpRows, count).value_or(0);
    InsertTransponder(db, s, j, v);

    Outcome out;
    out.changed = true;
    out.satListChanged = true;
    out.tpListChanged = true;
    // Rows from j on have moved down by one: with rows 2 and 5 selected and j = 2, the selection
    // becomes 3 and 6.
    std::vector<int> selection = SelectedRows(tpRows, count);
    for (int& r : selection)
        if (r >= j) ++r;
    out.tpSelection = selection;
    return out;
}

void InsertTransponder(Database& db, int satRow, int row, const TpEditValues& v) {
    SatRecord& sat = db.m_Sat[satRow];
    const int count = sat.tpCount;
    const int n = db.m_nTpCount;
    TpRecord& t = db.m_Tp[n];
    StoreTp(t, v);
    t.satId = sat.id;
    t.localFlag = 0;
    // Source and target overlap, so the copy runs from the back. With the list 4, 7, 9, row 1 and
    // n = 12 it becomes 4, 12, 7, 9; with row equal to count the entry is appended.
    std::move_backward(sat.tpIndex.begin() + row, sat.tpIndex.begin() + count, sat.tpIndex.begin() + count + 1);
    sat.tpIndex[row] = static_cast<std::uint16_t>(n);
    sat.tpCount = static_cast<std::uint16_t>(count + 1);
    db.m_nTpCount = n + 1;
}

Outcome DeleteTransponders(Database& db, std::span<const int> satRows, std::span<const int> tpRows) {
    const std::optional<int> s = FirstSelected(satRows, db.VisibleSatCount());
    if (!s) return Refusal(kSelectSatelliteNoMarkText, kCaptionError);
    const int count = TpRowCount(db, *s);
    if (count == 0) return {};
    const std::vector<int> rows = SelectedRows(tpRows, count);
    if (rows.empty()) return Refusal(kSelectTpText, kCaptionError);

    const int id = db.m_Sat[*s].id;
    Outcome out;
    int deleted = 0;
    for (int r : rows) {
        // Each deletion pulls the later rows up by one, so rows 2, 4 and 5 are found at 2, 3 and
        // 3. This needs ascending rows.
        const int j = r - deleted;
        const int k = db.m_Sat[*s].tpIndex[j];
        if (const int n = CountTransponderChannels(db, k); n > 0) {
            char text[96];
            std::snprintf(text, sizeof text, "This Transponder don't delete. It has %d channel(s)", n);
            out.messages.push_back({text, kAppTitle});
            break;
        }
        RemoveTransponder(db, id, k);
        ++deleted;
    }
    if (deleted == 0) return out;

    out.changed = true;
    out.doneCount = deleted;
    out.satListChanged = true;
    out.tpListChanged = true;
    std::vector<int> selection;
    if (deleted < static_cast<int>(rows.size())) {
        // The rows not deleted stay selected: if 2, 4 and 5 were chosen and 4 is in use, one
        // deletion leaves 3 and 4.
        for (std::size_t x = static_cast<std::size_t>(deleted); x < rows.size(); ++x)
            selection.push_back(rows[x] - deleted);
    } else if (const int last = rows.back() - (deleted - 1); last < db.m_Sat[*s].tpCount) {
        // Everything went, so the row now in the last one's place is selected: after 2, 4 and 5
        // that is 5 - 2 = 3, the former row 6. Without such a row nothing is selected.
        selection.push_back(last);
    }
    out.tpSelection = selection;
    return out;
}

Outcome EditTransponder(Database& db, std::span<const int> satRows, std::span<const int> tpRows,
                        const ShowDialog<TpEditValues>& show, const TellMessage& tell) {
    if (auto refused = CheckEditTransponder(db, satRows, tpRows)) return *refused;
    const int s = *FirstSelected(satRows, db.VisibleSatCount());
    std::optional<TpEditValues> v = TpEditValuesFor(db, s, *FirstSelected(tpRows, TpRowCount(db, s)));
    if (!v) return {};
    // Up to here only v was written, so giving up leaves the database untouched.
    if (!RunDialogLoop(*v, show, tell, ValidateTransponder)) return {};
    return ApplyEditTransponder(db, satRows, tpRows, *v);
}

Outcome AddTransponder(Database& db, std::span<const int> satRows, std::span<const int> tpRows,
                       const ShowDialog<TpEditValues>& show, const TellMessage& tell) {
    if (auto refused = CheckAddTransponder(db, satRows)) return *refused;
    TpEditValues v = *TpAddValuesFor(db, *FirstSelected(satRows, db.VisibleSatCount()));
    if (!RunDialogLoop(v, show, tell, ValidateTransponder)) return {};
    return ApplyAddTransponder(db, satRows, tpRows, v);
}

}  // namespace korvel
