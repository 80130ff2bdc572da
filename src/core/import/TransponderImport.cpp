// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/import/TransponderImport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/AppInfo.h"
#include "core/Tuning.h"
#include "core/editing/EditValues.h"
#include "core/editing/Satellites.h"
#include "core/editing/Transponders.h"
#include "core/import/ImportTexts.h"
#include "core/lang/LanguageSlots.h"

namespace korvel {

namespace {

// Works out and then carries out the move of one satellite's transponders from tuning data into
// the model. MakePlan only reads the database: it sorts the data into skipped, duplicate, matched
// and new transponders and cuts the new ones to the room left. Preview and import both build on
// it, so their counts agree for the same input. The import then creates the satellite if needed,
// overwrites the matches through their m_Tp indexes and inserts the rest; insertion appends to
// m_Tp, so those indexes stay valid.
struct ImportPlan {
    std::optional<Message> refusal;
    ImportCounts counts;
    int satRow = -1;  // the satellite merged into; -1 for a new one
    std::vector<std::pair<int, ImportedTransponder>> updates;  // m_Tp index and the data's values
    std::vector<ImportedTransponder> adds;                    // in the order of the rows they go to
};

// (frequency, polarisation) with vertical first: the order added transponders take.
bool ComesBefore(int freqA, int polarA, int freqB, int polarB) {
    // Equal pairs give false both ways, which sorting requires and which puts an added transponder
    // behind rows equal to it.
    return freqA != freqB ? freqA < freqB : polarA < polarB;
}

ImportPlan MakePlan(const Database& db, std::span<const int> satRows, const ImportedSatellite& source,
                    const ImportRequest& request) {
    ImportPlan plan;
    const int satCount = db.VisibleSatCount();
    std::vector<int> existing;  // m_Tp indexes of the satellite merged into
    if (request.merge) {
        const std::optional<int> s = FirstSelected(satRows, satCount);
        if (!s) {
            plan.refusal = Message{kSelectSatelliteText, kCaptionError};
            return plan;
        }
        plan.satRow = *s;
        const SatRecord& sat = db.m_Sat[*s];
        for (int j = 0; j < std::min<int>(sat.tpCount, kMaxTpPerSat); ++j)
            if (sat.tpIndex[j] < db.m_nTpCount) existing.push_back(sat.tpIndex[j]);
    }

    std::vector<const ImportedTransponder*> kept;  // the data's transponders taken so far
    std::vector<bool> matched(existing.size(), false);
    for (const ImportedTransponder& t : source.transponders) {
        // Tested before the duplicates, so a DVB-S2 transponder left out cannot displace another
        // one near it.
        if (t.dvbS2 && !request.includeDvbS2) {
            ++plan.counts.skippedDvbS2;
            continue;
        }
        const auto same = [&t](const auto& other) { return SamePolarNearFreq(t, other, kImportMatchMhz); };
        // Only transponders kept so far count: of 11000, 11001 and 11003 in one polarisation the
        // second is dropped, and the third stays because it is 3 MHz from the first.
        if (std::any_of(kept.begin(), kept.end(), [&](const ImportedTransponder* k) { return same(*k); })) {
            ++plan.counts.duplicates;
            continue;
        }
        kept.push_back(&t);
        // The nearest existing transponder within the tolerance, the first on a tie.
        int best = -1;
        for (std::size_t x = 0; x < existing.size(); ++x) {
            const TpRecord& e = db.m_Tp[existing[x]];
            if (!same(e)) continue;
            if (best < 0 || std::abs(e.freq - t.freq) < std::abs(db.m_Tp[existing[best]].freq - t.freq))
                best = static_cast<int>(x);
        }
        if (best < 0) {
            plan.adds.push_back(t);
        } else if (matched[best]) {
            // Two transponders too far apart to be duplicates of each other can still lie on
            // either side of one existing record; the first takes it, and the second is not added.
            ++plan.counts.duplicates;
        } else {
            matched[best] = true;
            const TpRecord& e = db.m_Tp[existing[best]];
            // The frequency is not compared: a match 1 MHz off can be unchanged, and the model
            // keeps its own frequency.
            if (e.symbolRate == t.symbolRate && e.fec == t.fec) {
                ++plan.counts.unchanged;
            } else {
                ++plan.counts.updated;
                plan.updates.emplace_back(existing[best], t);
            }
        }
    }

    // Sorting comes before the limits, so what does not fit is the upper end of the frequencies.
    std::stable_sort(plan.adds.begin(), plan.adds.end(), [](const ImportedTransponder& a, const ImportedTransponder& b) {
        return ComesBefore(a.freq, a.polarH, b.freq, b.polarH);
    });
    // With 12 to add and room for 10, notAdded becomes 2 and the last two are dropped.
    const auto refuse = [&plan](std::size_t room, ImportLimit limit) {
        if (plan.adds.size() <= room) return;
        plan.counts.notAdded = static_cast<int>(plan.adds.size() - room);
        plan.counts.limit = limit;
        plan.adds.resize(room);
    };
    // Room 0 empties adds, so the later refuse calls return at once and the satellite limit stays
    // the one reported.
    if (!request.merge && CheckAddSatellite(db)) refuse(0, ImportLimit::Satellites);
    const int inSat = request.merge ? static_cast<int>(db.m_Sat[plan.satRow].tpCount) : 0;
    const int roomInSat = std::max(0, kMaxTpPerSat - inSat);
    const int roomInAll = std::max(0, kMaxTp - db.m_nTpCount);
    // The smaller room decides, and a tie reports the satellite's. With 190 of 200 in the
    // satellite and 3070 of 3072 in all, the rooms are 10 and 2, so the overall limit is named.
    if (roomInSat <= roomInAll)
        refuse(static_cast<std::size_t>(roomInSat), ImportLimit::PerSatellite);
    else
        refuse(static_cast<std::size_t>(roomInAll), ImportLimit::AllTransponders);
    plan.counts.added = static_cast<int>(plan.adds.size());
    return plan;
}

// What Satellite > Add stores when the user types the name and presses OK.
SatEditValues NewSatelliteValues(const std::string& name) {
    SatEditValues v = SatAddValues();
    // Opening and accepting the dialog's view without showing it fills in the values as OK would;
    // the name goes in last.
    const SatDialogView view = OpenSatDialog(v);
    AcceptSatDialog(v, view.choices, static_cast<std::int32_t>(view.freqEntry));
    v.name = name;
    return v;
}

std::string Format(const ImportTextFormats& texts, ImportText text, int a, int b = 0, int c = 0, int d = 0) {
    char buffer[256];
    // All four numbers are passed whatever the text uses, since printf ignores surplus arguments.
    // Only texts whose fields are all %d may come here, and a result is cut at 255 bytes.
    std::snprintf(buffer, sizeof buffer, ImportTextOf(texts, text), a, b, c, d);
    return buffer;
}

}  // namespace

std::string ImportedSatelliteName(const ImportedSatellite& source) {
    return source.name.substr(0, std::min<std::size_t>(source.name.size(), kNameMaxChars));
}

ImportPreview PreviewImport(const Database& db, std::span<const int> satRows, const ImportedSatellite& source,
                            const ImportRequest& request) {
    ImportPlan plan = MakePlan(db, satRows, source, request);
    return {std::move(plan.refusal), plan.counts};
}

ImportResult ImportTransponders(Database& db, std::span<const int> satRows, const ImportedSatellite& source,
                                const ImportRequest& request) {
    ImportPlan plan = MakePlan(db, satRows, source, request);
    ImportResult result;
    result.counts = plan.counts;
    if (plan.refusal) {
        result.outcome.messages.push_back(*plan.refusal);
        return result;
    }
    result.outcome.messages.push_back({ImportSummaryText(plan.counts, request.texts), kAppTitle});
    if (plan.adds.empty() && plan.updates.empty()) return result;

    int s = plan.satRow;
    if (s < 0) {
        const Outcome added = ApplyAddSatellite(db, satRows, NewSatelliteValues(ImportedSatelliteName(source)));
        if (!added.changed) return result;
        // satRows still means the rows before the addition, so it is resolved against the old
        // count, one less than now. The new satellite stands at that first selected row, or at row
        // 0 without one.
        s = FirstSelected(satRows, db.VisibleSatCount() - 1).value_or(0);
    }
    for (const auto& [k, t] : plan.updates) {
        db.m_Tp[k].symbolRate = static_cast<std::uint16_t>(t.symbolRate);
        db.m_Tp[k].fec = static_cast<std::uint8_t>(t.fec) & 0xFu;
    }
    for (const ImportedTransponder& t : plan.adds) {
        const SatRecord& sat = db.m_Sat[s];
        int row = 0;
        // The search starts afresh for each transponder because the list has grown. The rows need
        // not be sorted: with 10700, 11000, 10900, a new 10950 goes in front of 11000; with no
        // higher row it goes to the end.
        while (row < sat.tpCount) {
            const TpRecord& r = db.m_Tp[sat.tpIndex[row]];
            if (ComesBefore(t.freq, t.polarH, r.freq, r.polarH)) break;
            ++row;
        }
        TpEditValues v;
        v.freq = t.freq;
        v.symbolRate = t.symbolRate;
        v.polar = static_cast<std::uint8_t>(t.polarH);
        v.fec = static_cast<std::uint8_t>(t.fec);
        // MakePlan has already cut adds to the free room, which this call does not check.
        InsertTransponder(db, s, row, v);
    }

    Outcome& out = result.outcome;
    out.changed = true;
    out.satListChanged = true;
    out.tpListChanged = true;
    out.satSelection = std::vector<int>{s};
    // Insertions shift the rows, so old transponder selections are replaced by an empty one.
    out.tpSelection = std::vector<int>{};
    return result;
}

const char* ImportTextOf(const ImportTextFormats& texts, ImportText t) {
    const std::string& text = texts[static_cast<std::size_t>(t)];
    // The pointer may lead into texts, which must outlive its use.
    return PrintfFieldsMatch(text, ImportTextOf(t)) ? text.c_str() : ImportTextOf(t);
}

std::string ImportSummaryText(const ImportCounts& c, const ImportTextFormats& texts) {
    std::string text = Format(texts, ImportText::Summary, c.added, c.updated, c.unchanged, c.skippedDvbS2);
    // Parts that do not apply are left out, and at most one limit follows: 2 not added for lack of
    // room in the satellite gives "; 2 not added: a satellite holds at most 200 transponders".
    if (c.duplicates > 0) text += Format(texts, ImportText::Duplicates, c.duplicates);
    switch (c.limit) {
        case ImportLimit::PerSatellite:
            text += Format(texts, ImportText::LimitPerSatellite, c.notAdded, kMaxTpPerSat);
            break;
        case ImportLimit::AllTransponders: text += Format(texts, ImportText::LimitAll, c.notAdded, kMaxTp); break;
        case ImportLimit::Satellites: text += Format(texts, ImportText::LimitSatellites, c.notAdded, kMaxSat); break;
        case ImportLimit::None: break;
    }
    return text;
}

}  // namespace korvel
