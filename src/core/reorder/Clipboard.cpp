// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reorder/Clipboard.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "core/FavRemap.h"
#include "core/editing/Channels.h"
#include "core/editing/Favourites.h"
#include "core/RowSelection.h"
#include "core/Tuning.h"

namespace korvel {

namespace {

// Copies, cuts and pastes channels and favourite entries, working on values rather than on indices
// that later edits can shift. A copied channel carries its record and its tuning data; a paste
// finds or creates the tuning, appends the record behind the existing services, then opens a gap
// in the play order and renumbers the favourites. A copied favourite carries the channel it named,
// and a paste searches for that channel by content before admitting an entry for it. The
// ClipboardCopy, ClipboardCut and ClipboardPaste functions choose between the two kinds by the
// focused list.
std::optional<TpRecord> TuningAsTransponder(const Database& db, const ServiceRecord& s) {
    const ServiceTpRecord* stp = db.TuningOf(s);
    if (!stp) return std::nullopt;
    TpRecord tp;
    tp.satId = static_cast<std::uint8_t>(stp->satId);
    tp.freq = stp->freq;
    tp.symbolRate = stp->symbolRate;
    tp.polarH = stp->polarH;
    tp.fec = stp->fec;
    return tp;
}

// Index of the tuning record a pasted service uses, kNoServiceTp when the copy had
// none, or kNoRoomForTuning when a new record is needed and all 1200 are in use.
constexpr int kNoRoomForTuning = -2;

int PastedTuning(Database& db, const std::optional<TpRecord>& tuning) {
    if (!tuning) return kNoServiceTp;
    const int m = FindOrCreateTuning(db, *tuning);
    // A negative index from FindOrCreateTuning becomes kNoRoomForTuning, so the caller can tell a
    // full table, which ends the paste, from a copy that had no tuning.
    return m < 0 ? kNoRoomForTuning : m;
}

// The tuning as copied, its FEC included: a record that differs in it is another record.
bool SameTuningAsCopied(const std::optional<TpRecord>& a, const std::optional<TpRecord>& b) {
    // Two channels without tuning count as equal; one with and one without do not.
    if (!a || !b) return a.has_value() == b.has_value();
    return SameSatFreqPolarSymbolRate(*a, *b) && a->fec == b->fec;
}

// Every field but favMask, which favourite edits change, and serviceTp, which
// deleting other channels renumbers.
bool SameChannel(const ServiceRecord& a, const ServiceRecord& b) {
    return a.serviceId == b.serviceId && a.videoPid == b.videoPid && a.audioPid == b.audioPid &&
           a.auxPid == b.auxPid && a.pcrPid == b.pcrPid && a.isRadio == b.isRadio && a.svcAux1 == b.svcAux1 &&
           a.svcAux2 == b.svcAux2 && a.svcAux3 == b.svcAux3 && a.parentalLock == b.parentalLock &&
           a.svcAux4 == b.svcAux4 && a.svcAux5 == b.svcAux5 && a.scrambled == b.scrambled && a.name == b.name;
}

// The favourite list is reported as changed, with an empty selection, even when `changed` is
// false.
Outcome FavTableRebuilt(bool changed) {
    Outcome out;
    out.changed = changed;
    out.favListChanged = true;
    out.favSelection = std::vector<int>{};
    return out;
}

}  // namespace

void CopyChannels(Clipboard& clip, const Database& db, int list, std::span<const int> selectedRows) {
    if (!IsChannelList(list)) return;
    const ServiceTable& table = db.m_ServiceTable[list];
    const std::vector<int> rows = SelectedRows(selectedRows, table.count);
    ChannelClipboard copied;
    copied.records.reserve(rows.size());
    copied.tuning.reserve(rows.size());
    for (int r : rows) {
        const ServiceRecord& s = db.m_Service[table.entry[r]];
        // Records and tuning grow in step, because a paste reads tuning[k] for records[k]. The
        // tuning is stored by value since the record's serviceTp is an index that deletions can
        // renumber.
        copied.records.push_back(s);
        copied.tuning.push_back(TuningAsTransponder(db, s));
    }
    clip.channels = std::move(copied);
}

Outcome CutChannels(Clipboard& clip, Database& db, int list, std::span<const int> selectedRows) {
    // Tested here as well as in CopyChannels, which would return with the old clipboard in place,
    // and the emptiness test below would then not stop the deletion.
    if (!IsChannelList(list)) return {};
    CopyChannels(clip, db, list, selectedRows);
    if (clip.channels.empty()) return {};
    return DeleteChannels(db, list, selectedRows);
}

Outcome PasteChannels(const Clipboard& clip, Database& db, int list, std::span<const int> selectedRows) {
    if (!IsChannelList(list)) return {};
    ServiceTable& table = db.m_ServiceTable[list];
    const int start = FirstSelected(selectedRows, table.count).value_or(table.count);
    if (clip.channels.empty()) return {};

    // Kept for comparison at the end, so that favListChanged is set only if the shift really
    // altered an entry.
    const auto favBefore = db.m_FavEntry;
    // Records are only appended while pasting, so a tuning's first match stays
    // where it was found: each distinct tuning is searched for once.
    std::map<std::tuple<int, std::uint32_t, std::uint32_t, bool>, int> tuningOf;
    const int firstSlot = db.m_nServiceCount;
    int added = 0;
    for (std::size_t k = 0; k < clip.channels.records.size(); ++k) {
        // The table counts are not raised until the loop has ended, so the rows added so far are
        // counted in here. With room for two more services, a paste of five stops after the
        // second.
        const int tv = db.m_ServiceTable[kListTv].count + (list == kListTv ? added : 0);
        const int radio = db.m_ServiceTable[kListRadio].count + (list == kListRadio ? added : 0);
        // Either table at its limit ends the paste, whichever list is the target. The channels
        // added before the break are kept.
        if (tv >= kMaxTv || radio >= kMaxRadio) break;
        const std::optional<TpRecord>& copied = clip.channels.tuning[k];
        int tuning = kNoServiceTp;
        if (copied) {
            // FEC is not part of the key, so copies that differ only in FEC share one tuning
            // record.
            const auto key = std::make_tuple(int{copied->satId}, std::uint32_t(copied->freq),
                                             std::uint32_t(copied->symbolRate), bool(copied->polarH));
            const auto found = tuningOf.find(key);
            tuning = found != tuningOf.end() ? found->second : PastedTuning(db, copied);
            if (tuning == kNoRoomForTuning) break;
            tuningOf.emplace(key, tuning);
        }

        ServiceRecord& s = db.m_Service[firstSlot + added];
        s = clip.channels.records[k];
        // The copied record still describes its old place. The favourite bits are cleared because
        // no favourite entry names the new service yet, and serviceTp is replaced by the index
        // found for this database.
        s.isRadio = list == kListRadio ? 1 : 0;
        s.favMask = 0;
        s.serviceTp = tuning;
        ++added;
    }
    // One shift of the play order and the favourites for all the pasted rows.
    std::copy_backward(table.entry.begin() + start, table.entry.begin() + table.count,
                       table.entry.begin() + table.count + added);
    // The tail was copied from its end because source and target overlap. With start 2, count 5
    // and two channels added, rows 2 to 4 have moved to 4 to 6, and rows 2 and 3 now take the new
    // slots.
    for (int i = 0; i < added; ++i) table.entry[start + i] = firstSlot + i;
    table.count += added;
    db.m_nServiceCount += added;
    // Favourite entries name a channel by list and position, so with start 2 and two rows added,
    // an entry for row 3 has to name row 5.
    if (added > 0) ShiftFavEntriesForInsert(db, list, start, added);
    const int p = start + added;

    Outcome out;
    out.changed = p > start;
    out.channelListChanged = true;
    out.favListChanged = favBefore != db.m_FavEntry;
    std::vector<int> pasted;
    for (int r = start; r < p; ++r) pasted.push_back(r);
    out.channelSelection = std::move(pasted);
    return out;
}

CopiedFavEntry CopyFavEntry(const Database& db, FavEntry e) {
    CopiedFavEntry copied;
    copied.entry = e;
    // A negative slot marks an entry that names no service; LocateCopiedFavEntry then gives
    // nullopt and a paste skips it.
    copied.slot = db.ResolveFavEntry(e);
    if (copied.slot >= 0) {
        copied.service = db.m_Service[copied.slot];
        copied.tuning = TuningAsTransponder(db, copied.service);
    }
    return copied;
}

std::optional<FavEntry> LocateCopiedFavEntry(const Database& db, const CopiedFavEntry& copied) {
    if (copied.slot < 0) return std::nullopt;
    const int list = FavEntryList(copied.entry);
    const ServiceTable& table = db.m_ServiceTable[list];
    // Slots only move down (when channels below are deleted); nearest below first.
    auto distance = [&](int slot) {
        // With copied slot 100, slot 97 scores 3 and slot 102 scores kMaxService + 2, so a match
        // below wins over one above, however near that is.
        return slot <= copied.slot ? copied.slot - slot : kMaxService + slot - copied.slot;
    };
    std::optional<FavEntry> best;
    int bestDistance = 0;
    for (int p = 0; p < std::min(table.count, kServiceTableCapacity); ++p) {
        const int slot = table.entry[p];
        // A table entry outside the used services must not be taken as an index into m_Service.
        if (slot < 0 || slot >= db.m_nServiceCount) continue;
        const ServiceRecord& s = db.m_Service[slot];
        if (!SameChannel(s, copied.service) || !SameTuningAsCopied(TuningAsTransponder(db, s), copied.tuning)) continue;
        // The strict comparison keeps the earlier row when two rows are equally distant.
        if (!best || distance(slot) < bestDistance) {
            best = MakeFavEntry(list, p);
            bestDistance = distance(slot);
        }
    }
    return best;
}

void CopyFavEntries(Clipboard& clip, const Database& db, int favTable, std::span<const int> selectedRows) {
    if (!IsFavTable(favTable)) return;
    FavClipboard copied;
    for (int j : SelectedRows(selectedRows, db.m_nFavCount[favTable]))
        copied.entries.push_back(CopyFavEntry(db, db.m_FavEntry[favTable][j]));
    clip.favourites = std::move(copied);
}

Outcome CutFavEntries(Clipboard& clip, Database& db, int favTable, std::span<const int> selectedRows) {
    if (!IsFavTable(favTable)) return {};
    // The loop below relies on ascending, distinct rows: 2, 5 and 6 are removed as 2, 4 and 4.
    const std::vector<int> rows = SelectedRows(selectedRows, db.m_nFavCount[favTable]);
    // Copied before the removal, while the rows still stand at the positions selected.
    CopyFavEntries(clip, db, favTable, rows);
    // Lowest first: each removal moves the rows behind it up by one.
    for (std::size_t i = 0; i < rows.size(); ++i)
        RemoveFavEntry(db, favTable, rows[i] - static_cast<int>(i));
    return FavTableRebuilt(!rows.empty());
}

Outcome PasteFavEntries(const Clipboard& clip, Database& db, int favTable, std::span<const int> selectedRows) {
    if (clip.favourites.empty() || !IsFavTable(favTable)) return {};
    const int slot = FirstSelected(selectedRows, db.m_nFavCount[favTable]).value_or(0);
    // Every channel is located before any admission changes a membership bit.
    std::vector<FavEntry> located;
    for (const CopiedFavEntry& copied : clip.favourites.entries)
        if (const std::optional<FavEntry> e = LocateCopiedFavEntry(db, copied)) located.push_back(*e);
    // Each admitted entry goes in front of those admitted before it.
    bool admitted = false;
    // Admitting at a fixed slot from last to first restores the order: C, then B, then A gives A,
    // B, C. AdmitFavEntry stands left of the || so that it runs for each entry; the other way
    // round, the first success would skip the rest.
    for (auto it = located.rbegin(); it != located.rend(); ++it) admitted = AdmitFavEntry(db, favTable, *it, slot) || admitted;
    return FavTableRebuilt(admitted);
}

Outcome ClipboardCopy(Clipboard& clip, const Database& db, const ClipboardTarget& target) {
    if (target.focus == ListKind::Channel)
        CopyChannels(clip, db, target.curList, target.channelRows);
    else if (target.focus == ListKind::Favourite)
        CopyFavEntries(clip, db, target.favTable, target.favRows);
    // A copy leaves the model alone, so the outcome is empty whatever was copied.
    return {};
}

Outcome ClipboardCut(Clipboard& clip, Database& db, const ClipboardTarget& target) {
    if (target.focus == ListKind::Channel) return CutChannels(clip, db, target.curList, target.channelRows);
    if (target.focus == ListKind::Favourite) return CutFavEntries(clip, db, target.favTable, target.favRows);
    return {};
}

Outcome ClipboardPaste(const Clipboard& clip, Database& db, const ClipboardTarget& target) {
    if (target.focus == ListKind::Channel) return PasteChannels(clip, db, target.curList, target.channelRows);
    if (target.focus == ListKind::Favourite) return PasteFavEntries(clip, db, target.favTable, target.favRows);
    // A focus on another list, such as the satellites, changes nothing.
    return {};
}

}  // namespace korvel
