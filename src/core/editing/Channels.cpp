// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/editing/Channels.h"

#include <algorithm>
#include <vector>

#include "core/FavRemap.h"
#include "core/Tuning.h"
#include "core/editing/Favourites.h"

namespace korvel {

namespace {

// Edits the TV and radio lists in the database. A list position holds a service slot, a service
// holds the index of its tuning record, and favourites refer to list rows, so inserting or
// deleting a channel must renumber whatever points past the change. Each edit repeats its own
// checks before writing, and the dialog commands run the same checks before and during the dialog.
// Deletion uses a single pass when the model is consistent enough for it, and otherwise goes row
// by row; both leave the same arrays where the single pass applies.
int RowCount(const Database& db, int list) {
    return IsChannelList(list) ? std::clamp(db.m_ServiceTable[list].count, 0, kServiceTableCapacity) : 0;
}

// A service slot whose stored bytes are all 0xFF.
ServiceRecord FreeServiceSlot() {
    ServiceRecord s;
    s.serviceId = s.videoPid = s.audioPid = s.auxPid = s.pcrPid = 0xFFFF;
    s.isRadio = 1;
    s.svcAux1 = 3;
    s.svcAux2 = s.svcAux3 = 1;
    s.favMask = 0x7F;
    s.parentalLock = s.svcAux4 = s.svcAux5 = s.scrambled = 1;
    s.serviceTp = -1;
    s.name.fill(0xFF);
    return s;
}

// The counterpart of FreeServiceSlot for tuning records; both ways of deleting write it over the
// places behind the last record kept.
ServiceTpRecord FreeServiceTpSlot() {
    ServiceTpRecord t;
    t.kind = t.opaqueId = t.satIndex = t.zero = 0xFFFF;
    t.linkIndex = -1;
    t.freq = t.symbolRate = 0xFFFF;
    t.stpAux0 = t.polarH = 1;
    t.stpAux1 = 3;
    t.fec = 0xF;
    t.stpAux2 = t.stpAux3 = t.satId = 0xFF;
    return t;
}

std::uint16_t Pid(std::uint32_t pid) { return static_cast<std::uint16_t>(pid & kPidMask); }

// The PID is masked before the AC3 bit is added, so the excess bits of a large PID do not reach
// the stored field.
std::uint16_t AudioField(const ChEditValues& v) {
    return static_cast<std::uint16_t>(Pid(v.audioPid) | (v.ac3 ? kAudioAc3Bit : 0));
}

bool BadPid(std::uint32_t pid) { return pid == 0 || pid > 8192; }

// The selected transponder of the first selected satellite, as m_Tp index.
std::optional<int> SelectedTp(const Database& db, std::span<const int> satRows, std::span<const int> tpRows) {
    const std::optional<int> s = FirstSelected(satRows, db.VisibleSatCount());
    if (!s) return std::nullopt;
    const std::optional<int> j = FirstSelected(tpRows, std::min<int>(db.m_Sat[*s].tpCount, kMaxTpPerSat));
    if (!j) return std::nullopt;
    // The satellite's own table turns its row j into an index of m_Tp; an index past the
    // transponders in use counts as no selection.
    const int k = db.m_Sat[*s].tpIndex[*j];
    if (k >= db.m_nTpCount) return std::nullopt;
    return k;
}

// Deletes the services at `rows` (ascending) of `list` one row at a time, each
// deletion renumbering the tables, the tuning references and the favourites.
// Stops at a row naming no service in use; returns how many were deleted.
int DeleteRowsOneByOne(Database& db, int list, const std::vector<int>& rows) {
    ServiceTable& table = db.m_ServiceTable[list];
    const int usedSlots = db.m_nServiceCount;
    // Services per tuning record, so that a record can be dropped with its last user. References
    // outside the table are not counted.
    std::vector<int> refs(db.m_nServiceTpCount, 0);
    for (int v = 0; v < usedSlots; ++v)
        if (const int q = db.m_Service[v].serviceTp; q >= 0 && q < db.m_nServiceTpCount) ++refs[q];

    int deleted = 0;
    for (int row : rows) {
        // `rows` holds positions from before the first deletion. With rows 2 and 5, the second
        // deletion finds its channel at 5 - 1 = 4.
        const int r = row - deleted;
        const int i = table.entry[r];
        if (i < 0 || i >= db.m_nServiceCount) break;
        RenumberFavsAfterDelete(db, list, r);
        // Slots above i are about to move down by one, so entries of both tables follow. The
        // deleted row's own entry is lowered too; the move below overwrites it unless it is the
        // last one, where the lowered value stays behind the end of the list.
        for (ServiceTable& t : db.m_ServiceTable)
            for (int j = 0; j < t.count; ++j)
                if (t.entry[j] >= i) --t.entry[j];
        std::move(table.entry.begin() + r + 1, table.entry.begin() + table.count, table.entry.begin() + r);
        --table.count;

        // Read before the move, which puts the next service into slot i.
        const int q = db.m_Service[i].serviceTp;
        std::move(db.m_Service.begin() + i + 1, db.m_Service.begin() + db.m_nServiceCount, db.m_Service.begin() + i);
        --db.m_nServiceCount;
        ++deleted;

        // The tuning record stays as long as another service uses it; a reference outside the
        // table has no record to drop.
        if (q < 0 || q >= db.m_nServiceTpCount || --refs[q] > 0) continue;
        // No remaining service refers to q itself, so this only lowers references to records after
        // it, including those past the records in use.
        for (int v = 0; v < db.m_nServiceCount; ++v)
            if (db.m_Service[v].serviceTp >= q) --db.m_Service[v].serviceTp;
        const int tpCount = db.m_nServiceTpCount;
        std::move(db.m_ServiceTp.begin() + q + 1, db.m_ServiceTp.begin() + tpCount, db.m_ServiceTp.begin() + q);
        db.m_ServiceTp[tpCount - 1] = FreeServiceTpSlot();
        db.m_nServiceTpCount = static_cast<std::uint16_t>(tpCount - 1);
        // Keeps refs parallel to m_ServiceTp, whose records after q have just moved down.
        refs.erase(refs.begin() + q);
    }
    // Every deletion moved the whole slot array down by one: the slots behind the
    // ones in use follow at once, and the top `deleted` slots become free.
    std::move(db.m_Service.begin() + usedSlots, db.m_Service.end(), db.m_Service.begin() + usedSlots - deleted);
    std::fill(db.m_Service.end() - deleted, db.m_Service.end(), FreeServiceSlot());

    return deleted;
}

// Whether DeleteRowsInOnePass gives exactly what DeleteRowsOneByOne gives: every
// count within its capacity, the tables naming distinct slots in use, and no
// favourite list holding the same entry twice (the row by row renumbering would
// let the second of two equal entries through).
bool DeleteRowsInOnePassApplies(const Database& db) {
    if (db.m_nServiceCount < 0 || db.m_nServiceCount > kMaxService || db.m_nServiceTpCount > kMaxServiceTp) return false;
    // One flag per slot, shared by both tables, so a slot named once in TV and once in radio is
    // rejected like one named twice in the same list.
    std::vector<char> named(static_cast<std::size_t>(db.m_nServiceCount), 0);
    for (const ServiceTable& t : db.m_ServiceTable) {
        if (t.count < 0 || t.count > kServiceTableCapacity) return false;
        for (int j = 0; j < t.count; ++j) {
            const int v = t.entry[j];
            if (v < 0 || v >= db.m_nServiceCount || named[v]) return false;
            named[v] = 1;
        }
    }
    for (int f = 0; f < kFavLists; ++f) {
        if (db.m_nFavCount[f] < 0 || db.m_nFavCount[f] > kFavCapacity) return false;
        // Sorts a copy to bring equal entries next to each other; the order of the favourite list
        // itself must not change.
        std::array<FavEntry, kFavCapacity> sorted = db.m_FavEntry[f];
        std::sort(sorted.begin(), sorted.begin() + db.m_nFavCount[f]);
        if (std::adjacent_find(sorted.begin(), sorted.begin() + db.m_nFavCount[f]) != sorted.begin() + db.m_nFavCount[f])
            return false;
    }
    return true;
}

// DeleteRowsOneByOne in one pass over each array, for the models
// DeleteRowsInOnePassApplies accepts: every row is deleted.
int DeleteRowsInOnePass(Database& db, int list, const std::vector<int>& rows) {
    // Relies on distinct, valid rows: `deleted` is taken from their number, and each must mark a
    // different position and slot.
    ServiceTable& table = db.m_ServiceTable[list];
    const int count = table.count;
    const int usedSlots = db.m_nServiceCount;
    const int deleted = static_cast<int>(rows.size());

    // Old position to new position and old slot to new slot, with -1 for what is deleted. For 5
    // rows with 1 and 3 deleted, newRow becomes 0, -1, 1, -1, 2.
    std::vector<int> newRow(static_cast<std::size_t>(count), 0);
    std::vector<int> newSlot(static_cast<std::size_t>(usedSlots), 0);
    for (int row : rows) {
        newRow[row] = -1;
        newSlot[table.entry[row]] = -1;
    }
    for (int p = 0, n = 0; p < count; ++p)
        if (newRow[p] >= 0) newRow[p] = n++;
    for (int v = 0, n = 0; v < usedSlots; ++v)
        if (newSlot[v] >= 0) newSlot[v] = n++;

    // Row by row, each deletion left the list's former last place holding the
    // value its last entry had then: those places keep it.
    const std::int32_t lastSlot = table.entry[count - 1];
    std::vector<std::int32_t> leftBehind(static_cast<std::size_t>(deleted));
    // By the time of deletion k, the last entry has dropped by one for each deleted slot at or
    // below it. For entries 0, 1, 2 with rows 0 and 1 deleted, lastSlot is 2 and leftBehind
    // becomes 1, 0.
    for (int k = 0, atOrBelow = 0; k < deleted; ++k) {
        if (table.entry[rows[k]] <= lastSlot) ++atOrBelow;
        leftBehind[k] = lastSlot - atOrBelow;
    }
    // Both tables need the new slot numbers because they share the service array, but only `list`
    // loses rows. `kept` never passes j, so no entry is overwritten before it is read.
    for (int t = 0; t < 2; ++t) {
        ServiceTable& other = db.m_ServiceTable[t];
        int kept = 0;
        for (int j = 0; j < other.count; ++j)
            if (t != list || newRow[j] >= 0) other.entry[kept++] = newSlot[other.entry[j]];
    }
    // Deletion k shortened the list from count - k, so its value belongs at count - 1 - k. In the
    // example above the places 2 and 1 get 1 and 0.
    for (int k = 0; k < deleted; ++k) table.entry[count - 1 - k] = leftBehind[k];
    table.count = count - deleted;

    // Favourites refer to rows of the list, so they are renumbered by newRow and not by newSlot.
    DropFavEntriesOfDeletedRows(db, list, newRow, deleted);

    // A tuning record goes with the last service that used it.
    const int tpCount = db.m_nServiceTpCount;
    // Both counts are taken before the services move, while v still matches newSlot.
    std::vector<int> refs(static_cast<std::size_t>(tpCount), 0), deletedRefs(static_cast<std::size_t>(tpCount), 0);
    for (int v = 0; v < usedSlots; ++v)
        if (const int q = db.m_Service[v].serviceTp; q >= 0 && q < tpCount) {
            ++refs[q];
            if (newSlot[v] < 0) ++deletedRefs[q];
        }
    std::vector<int> newTp(static_cast<std::size_t>(tpCount), 0);
    int keptTp = 0;
    for (int q = 0; q < tpCount; ++q) {
        // A record goes only if this deletion took all of its users. With 3 users of which 2 are
        // deleted it stays, and so does a record that had no user to begin with.
        if (deletedRefs[q] > 0 && deletedRefs[q] == refs[q]) {
            newTp[q] = -1;
            continue;
        }
        newTp[q] = keptTp;
        // keptTp is at most q, so packing the records in place reads each one before its place is
        // reused.
        db.m_ServiceTp[keptTp++] = db.m_ServiceTp[q];
    }
    std::fill(db.m_ServiceTp.begin() + keptTp, db.m_ServiceTp.begin() + tpCount, FreeServiceTpSlot());
    db.m_nServiceTpCount = static_cast<std::uint16_t>(keptTp);
    const int droppedTp = tpCount - keptTp;

    // References past the records in use moved down once per dropped record.
    int n = 0;
    // Packs the kept services towards the front; n is never above v, so each source is still
    // intact when it is copied.
    for (int v = 0; v < usedSlots; ++v) {
        if (newSlot[v] < 0) continue;
        ServiceRecord& s = db.m_Service[n++];
        s = db.m_Service[v];
        // tpCount is the count before the drop. With 10 records of which 2 go, a reference of 12
        // becomes 10; one below 10 is looked up in newTp, and a negative one stays as it is.
        if (s.serviceTp >= tpCount) s.serviceTp -= droppedTp;
        else if (s.serviceTp >= 0) s.serviceTp = newTp[s.serviceTp];
    }
    db.m_nServiceCount = n;
    // The slots behind the ones in use follow at once, and the top `deleted` slots become free.
    std::move(db.m_Service.begin() + usedSlots, db.m_Service.end(), db.m_Service.begin() + usedSlots - deleted);
    std::fill(db.m_Service.end() - deleted, db.m_Service.end(), FreeServiceSlot());
    return deleted;
}

}  // namespace

int CountChannelsTunedTo(const Database& db, const std::function<bool(const ServiceTpRecord&)>& tunedTo) {
    int n = 0;
    for (const ServiceTable& table : db.m_ServiceTable)
        for (int j = 0; j < std::clamp(table.count, 0, kServiceTableCapacity); ++j) {
            const int v = table.entry[j];
            // The bound is the size of the slot array, not the number of services in use. Table
            // entries are counted, so a service named by two entries counts twice.
            if (v < 0 || v >= kMaxService) continue;
            const ServiceTpRecord* tp = db.TuningOf(db.m_Service[v]);
            if (tp && tunedTo(*tp)) ++n;
        }
    return n;
}

// Any list but radio gets the TV capacity, so CheckAddChannel tests IsChannelList before it asks.
int ChannelTableCapacity(int list) { return list == kListRadio ? kMaxRadio : kMaxTv; }

std::optional<Outcome> CheckEditChannel(const Database& db, int list, std::span<const int> channelRows) {
    if (!FirstSelected(channelRows, RowCount(db, list))) return Refusal(kSelectChannelText, kCaptionError);
    return std::nullopt;
}

std::optional<Message> ValidateEditChannel(const ChEditValues& v) {
    if (v.name.empty()) return Message{kServiceNameInvalidText, kCaptionError};
    return std::nullopt;
}

Outcome ApplyEditChannel(Database& db, int list, std::span<const int> channelRows, const ChEditValues& v) {
    if (auto refused = CheckEditChannel(db, list, channelRows)) return *refused;
    if (auto failure = ValidateEditChannel(v)) return Refusal(failure->text.c_str(), kCaptionError);
    // The check above made the same selection with the same row count, so there is a value to
    // dereference.
    const int r = *FirstSelected(channelRows, RowCount(db, list));
    const int i = db.m_ServiceTable[list].entry[r];
    // A row whose entry names no service in use is left alone and reported as no change.
    if (i < 0 || i >= db.m_nServiceCount) return {};
    ServiceRecord& s = db.m_Service[i];
    SetName(s.name, v.name);
    s.videoPid = Pid(v.videoPid);
    s.audioPid = AudioField(v);
    s.pcrPid = Pid(v.pcrPid);
    // Only the lowest bit of the dialog's lock is stored.
    s.parentalLock = v.lock & 1u;

    Outcome out;
    out.changed = true;
    out.channelListChanged = true;
    out.channelSelection = std::vector<int>{r};
    return out;
}

std::optional<Outcome> CheckAddChannel(const Database& db, std::span<const int> satRows, std::span<const int> tpRows,
                                       int list) {
    if (!SelectedTp(db, satRows, tpRows)) return Refusal(kSelectTpAndSatelliteText, kCaptionError);
    // IsChannelList comes first because `list` indexes the table further on. A full tuning table
    // refuses the add even if an existing record would fit, which is why ApplyAddChannel can count
    // on getting one.
    if (!IsChannelList(list) || db.m_nServiceCount >= kServiceCreateLimit || db.m_nServiceTpCount >= kMaxServiceTp ||
        db.m_ServiceTable[list].count >= ChannelTableCapacity(list))
        return Refusal(kChannelOverflowText, kCaptionError);
    return std::nullopt;
}

// The first failing test decides the message. A radio channel skips the video PID, which
// ApplyAddChannel stores as 0.
std::optional<Message> ValidateAddChannel(const ChEditValues& v, int list) {
    if (list == kListTv && BadPid(v.videoPid)) return Message{kCheckVideoPidText, kCaptionError};
    if (BadPid(v.audioPid)) return Message{kCheckAudioPidText, kCaptionError};
    if (BadPid(v.pcrPid)) return Message{kCheckPcrPidText, kCaptionError};
    if (v.name.empty()) return Message{kServiceNameInvalidText, kCaptionError};
    return std::nullopt;
}

int FindOrCreateTuning(Database& db, const TpRecord& t) {
    for (int m = 0; m < db.m_nServiceTpCount; ++m) {
        const ServiceTpRecord& r = db.m_ServiceTp[m];
        if (SameSatFreqPolarSymbolRate(r, t))
            return m;
    }
    // Tested only after the search, so a full table still returns a matching record.
    if (db.m_nServiceTpCount >= kMaxServiceTp) return -1;
    const int m = db.m_nServiceTpCount;
    // A fresh record: nothing of a removed record's slot carries over.
    ServiceTpRecord& r = db.m_ServiceTp[m];
    r = ServiceTpRecord{};
    const int sat = db.FindSatById(t.satId);
    // A satellite that is not among those in use gives index 0, while satId below still keeps the
    // transponder's own id.
    r.satIndex = static_cast<std::uint16_t>(sat < db.m_nSatCount ? sat : 0);
    r.satId = t.satId;
    r.freq = t.freq;
    r.symbolRate = t.symbolRate;
    r.polarH = t.polarH;
    r.fec = t.fec;
    db.m_nServiceTpCount = static_cast<std::uint16_t>(m + 1);
    return m;
}

Outcome ApplyAddChannel(Database& db, std::span<const int> satRows, std::span<const int> tpRows, int list,
                        std::span<const int> channelRows, const ChEditValues& v) {
    if (auto refused = CheckAddChannel(db, satRows, tpRows, list)) return *refused;
    if (auto failure = ValidateAddChannel(v, list)) return Refusal(failure->text.c_str(), kCaptionError);
    const TpRecord& t = db.m_Tp[*SelectedTp(db, satRows, tpRows)];
    ServiceTable& table = db.m_ServiceTable[list];
    const int count = table.count;
    const int p = FirstSelected(channelRows, count).value_or(0);
    const int n = db.m_nServiceCount;

    // Opens a gap at p, moving from the back because the ranges overlap. With 4 entries and p = 1,
    // positions 1 to 3 go to 2 to 4. The place past the end exists because CheckAddChannel refused
    // a full table.
    std::move_backward(table.entry.begin() + p, table.entry.begin() + count, table.entry.begin() + count + 1);
    // The new service goes behind those in use, so no other entry in either table has to change.
    table.entry[p] = n;

    ServiceRecord& svc = db.m_Service[n];
    // Clears the slot first, since a deletion may have left it filled with the values of
    // FreeServiceSlot.
    svc = ServiceRecord{};
    svc.serviceId = 0xFFFF;
    svc.videoPid = list == kListTv ? Pid(v.videoPid) : 0;
    svc.audioPid = AudioField(v);
    svc.auxPid = 8192;
    svc.pcrPid = Pid(v.pcrPid);
    svc.isRadio = list == kListRadio ? 1 : 0;
    svc.svcAux1 = 1;
    svc.parentalLock = v.lock & 1u;
    svc.svcAux4 = 1;
    SetName(svc.name, v.name);

    // CheckAddChannel refused a full tuning table, so this finds or makes one.
    const int tuning = FindOrCreateTuning(db, t);
    svc.serviceTp = tuning;

    // Favourites keep naming the same services: entries at or after p move up.
    ShiftFavEntriesForInsert(db, list, p);
    table.count = count + 1;
    db.m_nServiceCount = n + 1;

    Outcome out;
    out.changed = true;
    out.channelListChanged = true;
    out.channelSelection = std::vector<int>{p};
    return out;
}

Outcome DeleteChannels(Database& db, int list, std::span<const int> channelRows) {
    if (!IsChannelList(list)) return {};
    ServiceTable& table = db.m_ServiceTable[list];
    // An empty list answers with a message only if some row was selected; without a selection the
    // command does nothing.
    if (table.count <= 0) {
        if (std::any_of(channelRows.begin(), channelRows.end(), [](int r) { return r >= 0; }))
            return Refusal(kNoChannelText, kCaptionError);
        return {};
    }
    // Both ways of deleting need the rows in ascending order: one subtracts the deletions made so
    // far, the other works out the values left behind the list in that order.
    const std::vector<int> rows = SelectedRows(channelRows, RowCount(db, list));
    if (rows.empty()) return {};

    const int deleted = DeleteRowsInOnePassApplies(db)
                            ? DeleteRowsInOnePass(db, list, rows)
                            : DeleteRowsOneByOne(db, list, rows);

    Outcome out;
    // The row by row way can stop at its first row, and then nothing has changed.
    if (deleted == 0) return out;
    out.changed = true;
    out.doneCount = deleted;
    out.channelListChanged = true;
    out.favListChanged = true;
    out.favSelection = std::vector<int>{};
    std::vector<int> selection;
    // Selects the channel that followed the last deleted one. For rows 2 and 5 that is 5 - 1 = 4,
    // and nothing is selected if the list now ends before it. `deleted` picks the row, not the
    // size of `rows`, because the row by row way may stop early.
    if (const int last = rows[static_cast<std::size_t>(deleted) - 1] - (deleted - 1); last < table.count)
        selection.push_back(last);
    out.channelSelection = selection;
    return out;
}

Outcome EditChannel(Database& db, int list, std::span<const int> channelRows, ChEditValues& dialog,
                    const ShowDialog<ChEditValues>& show, const TellMessage& tell) {
    if (auto refused = CheckEditChannel(db, list, channelRows)) return *refused;
    // The check has already found a selected row, so the dereference holds; if the values cannot
    // be filled in, no dialog is shown.
    if (!FillChEditValues(dialog, db, list, *FirstSelected(channelRows, RowCount(db, list)))) return {};
    ChEditValues v = dialog;
    const bool ok = RunDialogLoop(v, show, tell, ValidateEditChannel);
    // Stored before `ok` is tested, so the dialog's state is kept after a cancel too.
    dialog = v;
    if (!ok) return {};
    return ApplyEditChannel(db, list, channelRows, v);
}

Outcome AddChannel(Database& db, std::span<const int> satRows, std::span<const int> tpRows, int list,
                   std::span<const int> channelRows, ChEditValues& dialog, const ShowDialog<ChEditValues>& show,
                   const TellMessage& tell) {
    if (auto refused = CheckAddChannel(db, satRows, tpRows, list)) return *refused;
    FillChAddValues(dialog, db, list);
    ChEditValues v = dialog;
    // The loop's test takes only the values, so the lambda carries the list along for the TV-only
    // video PID test.
    const bool ok = RunDialogLoop(v, show, tell, [list](const ChEditValues& x) { return ValidateAddChannel(x, list); });
    dialog = v;
    if (!ok) return {};
    // Takes the rows again and not a stored transponder, so the selection is checked and looked up
    // afresh after the dialog.
    return ApplyAddChannel(db, satRows, tpRows, list, channelRows, v);
}

}  // namespace korvel
