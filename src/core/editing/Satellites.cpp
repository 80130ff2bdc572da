// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/editing/Satellites.h"

#include <algorithm>
#include <string>

#include "core/editing/Channels.h"

namespace korvel {

namespace {

// Edits, inserts and deletes satellites in fixed arrays where position carries meaning. m_Sat and
// m_Antenna share the slot number, so an insertion or deletion shifts both alike, while
// transponders sit in one common array that satellites point into through tpIndex, so taking one
// out renumbers those entries. The driver functions check, run the dialog loop and then call the
// Apply functions, which check again because they can be called on their own. The returned Outcome
// tells which lists changed and, where rows moved, which to select.
TpRecord EmptyTp() {
    TpRecord t;
    t.satId = 0xFF;
    t.freq = 0xFFFF;
    t.symbolRate = 0xFFFF;
    t.polarH = 1;
    t.fec = 0xF;
    t.localFlag = 1;
    t.tpAux = 3;
    return t;
}

// A satellite slot whose stored bytes are all 0xFF.
SatRecord FreeSatSlot() {
    SatRecord s;
    s.id = 0xFF;
    s.name.fill(0xFF);
    s.opaque1 = -1;
    s.opaque2 = 0xFF;
    s.opaque3 = -1;
    s.tpCount = 0xFFFF;
    s.tpIndex.fill(0xFFFF);
    return s;
}

// The working copy's fields as AddSatellite and EditSatellite write them; satId,
// inUse and antAux2 are the caller's.
void StoreAntenna(AntennaRecord& a, const SatEditValues& v) {
    // The casts and masks keep only the low bits: a frequency of 70000 is stored as 4464 and a
    // diseqcPort of 9 as 1.
    a.lnbFreqLow = static_cast<std::uint16_t>(v.lnbFreqLow);
    a.lnbFreqHigh = static_cast<std::uint16_t>(v.lnbFreqHigh);
    a.antAux1 = static_cast<unsigned>(v.antAux1) & 3u;
    a.lnbPower = static_cast<unsigned>(v.lnbPower) & 3u;
    a.tone22k = static_cast<unsigned>(v.tone22k) & 1u;
    a.switch012 = static_cast<unsigned>(v.switch012) & 1u;
    a.diseqcMini = static_cast<unsigned>(v.diseqcMini) & 3u;
    a.diseqcMode = static_cast<unsigned>(v.diseqcMode) & 7u;
    a.diseqcPort = static_cast<unsigned>(v.diseqcPort) & 7u;
    a.searchMode = static_cast<unsigned>(v.searchMode) & 3u;
    a.antAux3 = static_cast<unsigned>(v.antAux3) & 1u;
    a.antAux4 = static_cast<unsigned>(v.antAux4) & 3u;
    a.antAux5 = static_cast<unsigned>(v.antAux5) & 3u;
    a.antAux6 = static_cast<unsigned>(v.antAux6) & 3u;
    // The slot is marked in use whatever v.inUse holds; the callers add only satId afterwards.
    a.inUse = 1;
}

}  // namespace

int CountSatelliteChannels(const Database& db, int satRow) {
    if (satRow < 0 || satRow >= std::min(db.m_nSatCount, kMaxSat)) return 0;
    // Channels are matched by the satellite's id, not its slot, because slots shift on insertion
    // and deletion.
    const int id = db.m_Sat[satRow].id;
    return CountChannelsTunedTo(db, [id](const ServiceTpRecord& tp) { return tp.satId == id; });
}

void RemoveTransponder(Database& db, int satId, int k) {
    const int c = db.m_nTpCount;
    if (k < 0 || k >= c || c > kMaxTp) return;
    // With k = 3 and 6 records, records 4 and 5 move to 3 and 4, and slot 5 is emptied.
    std::copy(db.m_Tp.begin() + k + 1, db.m_Tp.begin() + c, db.m_Tp.begin() + k);
    db.m_Tp[c - 1] = EmptyTp();
    db.m_nTpCount = c - 1;

    for (SatRecord& s : db.m_Sat) {
        if (s.id != satId) continue;
        const int count = std::min<int>(s.tpCount, kMaxTpPerSat);
        auto end = s.tpIndex.begin() + count;
        // k has to leave its owner's list before the loop below lowers the higher entries;
        // afterwards an old k + 1 would read k as well.
        auto it = std::find(s.tpIndex.begin(), end, k);
        if (it != end) {
            std::copy(it + 1, end, it);
            s.tpCount = static_cast<std::uint16_t>(count - 1);
            s.tpIndex[s.tpCount] = 0;
        }
        break;
    }
    // Removing 3 turns an entry 7 into 6 and leaves 2 alone, so the lists still point at the same
    // records.
    for (SatRecord& s : db.m_Sat)
        for (std::uint16_t& e : s.tpIndex)
            if (e > k) --e;
}

std::optional<Outcome> CheckEditSatellite(const Database& db, std::span<const int> satRows) {
    if (!FirstSelected(satRows, db.VisibleSatCount())) return Refusal(kSelectSatelliteText, kCaptionError);
    return std::nullopt;
}

std::optional<Outcome> CheckAddSatellite(const Database& db) {
    if (db.VisibleSatCount() >= kMaxSat || db.m_nSatCount >= kMaxSat || db.AllocSatId() < 0)
        return Refusal(kSatelliteMemoryFullText, kCaptionError);
    return std::nullopt;
}

std::optional<Message> ValidateSatellite(const SatEditValues& v) {
    if (v.name.empty()) return Message{kSatelliteNameInvalidText, kCaptionError};
    return std::nullopt;
}

Outcome ApplyEditSatellite(Database& db, std::span<const int> satRows, const SatEditValues& v) {
    if (auto refused = CheckEditSatellite(db, satRows)) return *refused;
    // The check above has made sure that a row is selected, so the optional holds a value.
    const int i = *FirstSelected(satRows, db.VisibleSatCount());
    SetName(db.m_Sat[i].name, v.name);
    AntennaRecord& a = db.m_Antenna[i];
    StoreAntenna(a, v);
    // The id comes from the satellite record, so v.satId has no effect on what is stored.
    a.satId = db.m_Sat[i].id;

    Outcome out;
    out.changed = true;
    out.satListChanged = true;
    return out;
}

Outcome ApplyAddSatellite(Database& db, std::span<const int> satRows, const SatEditValues& v) {
    if (auto refused = CheckAddSatellite(db)) return *refused;
    const int p = FirstSelected(satRows, db.VisibleSatCount()).value_or(0);
    const int id = db.AllocSatId();

    // The last slot is overwritten by this shift, which loses no satellite because the check
    // refused a full table. With p = 2, slots 2 and up move to 3 and up.
    std::move_backward(db.m_Sat.begin() + p, db.m_Sat.end() - 1, db.m_Sat.end());
    std::move_backward(db.m_Antenna.begin() + p, db.m_Antenna.end() - 1, db.m_Antenna.end());

    AntennaRecord& a = db.m_Antenna[p];
    StoreAntenna(a, v);
    a.satId = static_cast<unsigned>(id);
    SatRecord& s = db.m_Sat[p];
    s.id = static_cast<std::uint8_t>(id);
    // AllocSatId only finds an id, as its use on a const database shows; marking it here keeps the
    // next add from being given the same one.
    db.MarkSatIdUsed(id);
    SetName(s.name, v.name);
    s.opaque3 = 0;
    // The shift left the former occupant's entries in tpIndex; a zero count means that none of
    // them belongs to the new satellite.
    s.tpCount = 0;
    ++db.m_nSatCount;

    Outcome out;
    out.changed = true;
    out.satListChanged = true;
    out.tpListChanged = true;
    // satRows were chosen before the insertion, so they are read against the old count. With p =
    // 2, selected rows 2 and 4 become 3 and 5.
    std::vector<int> selection = SelectedRows(satRows, db.m_nSatCount - 1);
    for (int& r : selection)
        if (r >= p) ++r;
    out.satSelection = selection;
    out.tpSelection = std::vector<int>{};
    return out;
}

Outcome DeleteSatellite(Database& db, std::span<const int> satRows, const Charset& names) {
    if (auto refused = CheckEditSatellite(db, satRows)) return *refused;
    const int rowCount = db.VisibleSatCount();
    const int i = *FirstSelected(satRows, rowCount);

    if (const int n = CountSatelliteChannels(db, i); n > 0) {
        const std::string text = "This Satellite don't delete. " + DecodeName(names, db.m_Sat[i].name) + " have " +
                                 std::to_string(n) + " channel(s)";
        return Refusal(text.c_str(), kAppTitle);
    }

    const int id = db.m_Sat[i].id;
    db.FreeSatId(id);
    // k advances only when nothing was removed, because a removal brings the next record into k.
    // This runs while slot i still carries the id by which RemoveTransponder finds the list to
    // shorten.
    for (int k = 0; k < db.m_nTpCount;) {
        if (db.m_Tp[k].satId == id)
            RemoveTransponder(db, id, k);
        else
            ++k;
    }
    std::move(db.m_Sat.begin() + i + 1, db.m_Sat.end(), db.m_Sat.begin() + i);
    std::move(db.m_Antenna.begin() + i + 1, db.m_Antenna.end(), db.m_Antenna.begin() + i);
    db.m_Sat[kMaxSat - 1] = FreeSatSlot();
    db.m_Antenna[kMaxSat - 1] = AntennaRecord{};
    --db.m_nSatCount;

    Outcome out;
    out.changed = true;
    out.satListChanged = true;
    out.tpListChanged = true;
    std::vector<int> selection;
    for (int r : SelectedRows(satRows, rowCount))
        if (r != i) selection.push_back(r > i ? r - 1 : r);
    // The satellite that moved up into row i becomes selected, unless the deleted one was the last
    // row. With rows 2 and 3 of 5 selected, row 3 becomes 2 and 2 is added again, hence the sort
    // and the removal of duplicates.
    if (i < rowCount - 1) selection.push_back(i);
    std::sort(selection.begin(), selection.end());
    selection.erase(std::unique(selection.begin(), selection.end()), selection.end());
    out.satSelection = selection;
    out.tpSelection = std::vector<int>{};
    return out;
}

Outcome EditSatellite(Database& db, std::span<const int> satRows, const ShowDialog<SatEditValues>& show,
                      const TellMessage& tell) {
    if (auto refused = CheckEditSatellite(db, satRows)) return *refused;
    SatEditValues v = *SatEditValuesFor(db, *FirstSelected(satRows, db.VisibleSatCount()));
    // Cancel returns an empty Outcome; the dialog worked on the copy v, so the database is
    // untouched.
    if (!RunDialogLoop(v, show, tell, ValidateSatellite)) return {};
    return ApplyEditSatellite(db, satRows, v);
}

Outcome AddSatellite(Database& db, std::span<const int> satRows, const ShowDialog<SatEditValues>& show,
                     const TellMessage& tell) {
    if (auto refused = CheckAddSatellite(db)) return *refused;
    // The empty name is what makes the dialog open in add mode.
    SatEditValues v = SatAddValues();
    if (!RunDialogLoop(v, show, tell, ValidateSatellite)) return {};
    return ApplyAddSatellite(db, satRows, v);
}

}  // namespace korvel
