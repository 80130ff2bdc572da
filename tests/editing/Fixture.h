#pragma once
// Small hand-built models for the editing tests and the checks run after every
// operation.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Database.h"
#include "Invariants.h"

namespace korvel::test {

inline std::unique_ptr<Database> EmptyModel() { return std::make_unique<Database>(); }

// Appends a satellite with the given id; returns its row.
inline int AddSat(Database& db, int id, const std::string& name) {
    const int i = db.m_nSatCount++;
    db.m_Sat[i].id = static_cast<std::uint8_t>(id);
    SetName(db.m_Sat[i].name, name);
    db.m_Antenna[i].satId = static_cast<unsigned>(id);
    db.m_Antenna[i].inUse = 1;
    db.MarkSatIdUsed(id);
    return i;
}

// Appends a transponder to satellite row satRow's list; returns its m_Tp index.
inline int AddTp(Database& db, int satRow, int freq, int symbolRate, int polarH = 0, int fec = 6) {
    const int k = db.m_nTpCount++;
    TpRecord& t = db.m_Tp[k];
    t.satId = db.m_Sat[satRow].id;
    t.freq = static_cast<std::uint16_t>(freq);
    t.symbolRate = static_cast<std::uint16_t>(symbolRate);
    t.polarH = static_cast<unsigned>(polarH);
    t.fec = static_cast<unsigned>(fec);
    SatRecord& s = db.m_Sat[satRow];
    s.tpIndex[s.tpCount++] = static_cast<std::uint16_t>(k);
    return k;
}

// Appends a tuning record copied from transponder k; returns its index.
inline int AddTuning(Database& db, int k) {
    const int m = db.m_nServiceTpCount++;
    ServiceTpRecord& r = db.m_ServiceTp[m];
    const TpRecord& t = db.m_Tp[k];
    r.satId = t.satId;
    r.satIndex = static_cast<std::uint16_t>(db.FindSatById(t.satId));
    r.freq = t.freq;
    r.symbolRate = t.symbolRate;
    r.polarH = t.polarH;
    r.fec = t.fec;
    db.m_ServiceTpAddr[m] = static_cast<std::uint32_t>(m);
    return m;
}

// Appends a service at the end of `list`; returns its slot. The serviceId tags the
// slot it was created in, so tests can follow a service through renumbering.
inline int AddService(Database& db, int list, const std::string& name, int tuning) {
    const int v = db.m_nServiceCount++;
    ServiceRecord& s = db.m_Service[v];
    s = ServiceRecord{};
    s.serviceId = static_cast<std::uint16_t>(v);
    s.isRadio = static_cast<unsigned>(list);
    s.videoPid = list == kListTv ? 100 : 0;
    s.audioPid = 101;
    s.pcrPid = 102;
    s.serviceTp = tuning;
    SetName(s.name, name);
    ServiceTable& t = db.m_ServiceTable[list];
    t.entry[t.count++] = v;
    return v;
}

// Appends a favourite entry and sets the membership bit.
inline void AddFav(Database& db, int n, int list, int position) {
    db.m_FavEntry[n][db.m_nFavCount[n]++] = MakeFavEntry(list, position);
    const int v = db.m_ServiceTable[list].entry[position];
    db.m_Service[v].favMask = db.m_Service[v].favMask | (1u << n);
}

inline std::string Violation(const Database& db) { return FindInvariantViolation(db); }

#define EXPECT_VALID(db) EXPECT_EQ(::korvel::test::Violation(db), "")

// Byte image of a model, to tell that a refused operation changed nothing.
inline std::vector<unsigned char> Snapshot(const Database& db) {
    std::vector<unsigned char> bytes(sizeof(Database));
    std::memcpy(bytes.data(), static_cast<const void*>(&db), sizeof(Database));
    return bytes;
}

// Names of the services a favourite table names, in order.
inline std::vector<std::string> FavNames(const Database& db, int n) {
    std::vector<std::string> names;
    for (int j = 0; j < db.m_nFavCount[n]; ++j) {
        const int v = db.ResolveFavEntry(db.m_FavEntry[n][j]);
        names.push_back(v < 0 ? "?" : NameText(db.m_Service[v].name));
    }
    return names;
}

inline std::vector<int> Rows(std::initializer_list<int> rows) { return rows; }

}  // namespace korvel::test
