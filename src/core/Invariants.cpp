// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Invariants.h"

#include <set>
#include <vector>

namespace korvel {

namespace {

// Tests a model in two stages and describes the first broken rule by list, row and field. The
// bounds stage checks each list's count before looping over it, then the indexes its records hold.
// The full stage runs the bounds stage first and returns its finding at once, because the later
// loops use those counts and indexes directly to size vectors and reach records. The model is only
// read, and the order of the tests decides which of several faults is reported.
std::string At(const char* list, int i, const char* field) {
    return std::string(list) + "[" + std::to_string(i) + "]." + field;
}

}  // namespace

std::string FindBoundsViolation(const Database& db) {
    if (db.m_nSatCount < 0 || db.m_nSatCount > kMaxSat) return "satellites: more than 128";
    if (db.m_nTpCount < 0 || db.m_nTpCount > kMaxTp) return "transponders: more than 3072";
    if (db.m_nServiceTpCount > kMaxServiceTp) return "tuningRecords: more than 1200";
    const ServiceTable& tv = db.m_ServiceTable[kListTv];
    const ServiceTable& radio = db.m_ServiceTable[kListRadio];
    if (tv.count < 0 || tv.count > kMaxTv) return "tv: more than 4096 channels";
    if (radio.count < 0 || radio.count > kMaxRadio) return "radio: more than 2048 channels";
    // Together with the two limits above this bounds the service count as well: 4096 + 2048 =
    // 6144, so it needs no limit of its own.
    if (db.m_nServiceCount != tv.count + radio.count) return "services: count differs from the tv and radio tables";
    for (int i = 0; i < db.m_nSatCount; ++i) {
        const SatRecord& s = db.m_Sat[i];
        // Tested before the inner loop, which would otherwise read past the satellite's index
        // list.
        if (s.tpCount > kMaxTpPerSat) return At("satellites", i, "tpCount") + ": more than 200";
        for (int j = 0; j < s.tpCount; ++j)
            if (s.tpIndex[j] >= db.m_nTpCount)
                return At("satellites", i, "tpIndex") + "[" + std::to_string(j) + "]: names no transponder";
    }
    for (int list = 0; list < 2; ++list) {
        const ServiceTable& t = db.m_ServiceTable[list];
        for (int j = 0; j < t.count; ++j)
            if (t.entry[j] < 0 || t.entry[j] >= db.m_nServiceCount)
                return std::string(list ? "radio" : "tv") + "[" + std::to_string(j) + "]: names no service";
    }
    for (int v = 0; v < db.m_nServiceCount; ++v) {
        const std::int32_t tp = db.m_Service[v].serviceTp;
        // kNoServiceTp marks a channel without a tuning record and passes; other negative values
        // are refused.
        if (tp != kNoServiceTp && (tp < 0 || tp >= db.m_nServiceTpCount))
            return At("services", v, "serviceTp") + ": names no tuning record";
    }
    for (int f = 0; f < kFavLists; ++f) {
        if (db.m_nFavCount[f] < 0 || db.m_nFavCount[f] > kFavCapacity)
            return "favourites[" + std::to_string(f) + "]: more than 150 entries";
        for (int j = 0; j < db.m_nFavCount[f]; ++j)
            if (db.ResolveFavEntry(db.m_FavEntry[f][j]) < 0)
                return "favourites[" + std::to_string(f) + "][" + std::to_string(j) + "]: names no channel";
    }
    return {};
}

std::string FindInvariantViolation(const Database& db) {
    if (std::string e = FindBoundsViolation(db); !e.empty()) return e;

    std::set<int> ids;
    for (int i = 0; i < db.m_nSatCount; ++i) {
        const SatRecord& s = db.m_Sat[i];
        const AntennaRecord& a = db.m_Antenna[i];
        if (!a.inUse) return At("satellites", i, "antenna.inUse") + ": must be 1";
        if (a.satId != s.id) return At("satellites", i, "antenna.satId") + ": differs from the satellite id";
        // With ids kept below kMaxSat, the flag comparison further down, which stops there, covers
        // each satellite.
        if (s.id >= kMaxSat) return At("satellites", i, "id") + ": above 127";
        if (!ids.insert(s.id).second) return At("satellites", i, "id") + ": used twice";
        for (int j = 0; j < s.tpCount; ++j)
            if (db.m_Tp[s.tpIndex[j]].satId != s.id)
                return At("satellites", i, "tpIndex") + "[" + std::to_string(j) + "]: names a transponder of another satellite";
    }
    for (int id = 0; id < kMaxSat; ++id)
        if ((db.m_SatIdUsed[id] != 0) != (ids.count(id) != 0)) return "satellite id flags differ from the satellites";

    // The image keeps no transponder count: it is the sum of the satellites' lists,
    // so a transponder listed twice or by none would not come back from a save.
    std::vector<int> listed(db.m_nTpCount, 0);
    for (int i = 0; i < db.m_nSatCount; ++i)
        for (int j = 0; j < db.m_Sat[i].tpCount; ++j)
            if (listed[db.m_Sat[i].tpIndex[j]]++)
                return At("satellites", i, "tpIndex") + "[" + std::to_string(j) + "]: names a transponder that is listed already";
    // Catches the other half of the rule: with 3 transponders and lists holding only 0 and 2,
    // listed[1] is still 0.
    for (int k = 0; k < db.m_nTpCount; ++k)
        if (!listed[k]) return "transponders[" + std::to_string(k) + "]: no satellite lists it";

    // No separate search for unlisted services is needed. The bounds stage made the table counts
    // add up to the service count, so when no entry repeats, each service is listed exactly once:
    // 3 tv and 2 radio entries, all different, cover 5 services.
    std::vector<int> seen(db.m_nServiceCount, 0);
    for (int list = 0; list < 2; ++list) {
        const ServiceTable& t = db.m_ServiceTable[list];
        for (int j = 0; j < t.count; ++j) {
            const int v = t.entry[j];
            const char* name = list ? "radio" : "tv";
            if (seen[v]++) return std::string(name) + "[" + std::to_string(j) + "]: service listed twice";
            if (db.m_Service[v].isRadio != static_cast<unsigned>(list))
                return At("services", v, "isRadio") + ": differs from the table that holds it";
        }
    }

    std::vector<int> tpRefs(db.m_nServiceTpCount, 0);
    for (int v = 0; v < db.m_nServiceCount; ++v) {
        const std::int32_t tp = db.m_Service[v].serviceTp;
        if (tp >= 0) ++tpRefs[tp];
    }
    // Several services may share a record; only one with no user fails.
    for (int k = 0; k < db.m_nServiceTpCount; ++k)
        if (tpRefs[k] == 0) return "tuningRecords[" + std::to_string(k) + "]: no service uses it";

    for (int f = 0; f < kFavLists; ++f) {
        // A fresh set for each list, so a channel may be in several lists but only once in each.
        std::set<FavEntry> entries;
        for (int j = 0; j < db.m_nFavCount[f]; ++j) {
            const FavEntry e = db.m_FavEntry[f][j];
            if (!entries.insert(e).second)
                return "favourites[" + std::to_string(f) + "][" + std::to_string(j) + "]: entry listed twice";
        }
        for (int list = 0; list < 2; ++list) {
            const ServiceTable& t = db.m_ServiceTable[list];
            for (int j = 0; j < t.count; ++j) {
                // The entry is built from a table and a row, not from a service index, so a
                // channel that changes row needs its favourite entries rewritten too.
                const bool inList = entries.count(MakeFavEntry(list, j)) != 0;
                // Bit 0 belongs to FAV 1, so a mask of 5 (binary 101) flags FAV 1 and FAV 3.
                const bool flagged = (db.m_Service[t.entry[j]].favMask >> f) & 1;
                if (inList != flagged)
                    return At("services", t.entry[j], "favMask") + ": FAV " + std::to_string(f + 1) +
                           (flagged ? " bit set but the list does not hold it" : " bit clear but the list holds it");
            }
        }
    }
    return {};
}

}  // namespace korvel
