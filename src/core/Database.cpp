// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Database.h"

#include <algorithm>

namespace korvel {

// Implements name access and the lookups that link favourites, services, tuning records and
// satellites. Failed searches return a marker (-1, nullptr or m_nSatCount) that callers must test
// before indexing.
std::string_view NameBytes(const Name& name) {
    const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
    return {reinterpret_cast<const char*>(name.data()), static_cast<std::size_t>(end - name.begin())};
}

std::string NameText(const Name& name) { return std::string(NameBytes(name)); }

void SetName(Name& name, std::string_view text) {
    // Clearing first removes the tail of a longer old name, and the 15-byte limit keeps the last
    // byte zero.
    name.fill(0);
    const auto n = std::min<std::size_t>(text.size(), kNameMaxChars);
    std::copy_n(text.begin(), n, name.begin());
}

int Database::FindSatById(int satId) const {
    for (int i = 0; i < m_nSatCount; ++i)
        if (m_Sat[i].id == satId) return i;
    return m_nSatCount;
}

int Database::AllocSatId() const {
    for (int id = 0; id < kMaxSat; ++id)
        if (!m_SatIdUsed[id]) return id;
    return -1;
}

void Database::RebuildSatIdUsed() {
    m_SatIdUsed.fill(0);
    // Ids wrap at 128 here: id 130 marks slot 2.
    for (int i = 0; i < m_nSatCount; ++i) MarkSatIdUsed(m_Sat[i].id);
}

int Database::VisibleSatCount() const {
    int i = 0;
    while (i < m_nSatCount && i < kMaxSat && m_Antenna[i].inUse) ++i;
    return i;
}

int Database::ResolveFavEntry(FavEntry e) const {
    const ServiceTable& table = m_ServiceTable[FavEntryList(e)];
    const int position = FavEntryPosition(e);
    // Entry 0x8003 is radio position 3, which resolves only while the radio count is at least 4.
    if (position >= table.count) return -1;
    return table.entry[position];
}

const ServiceTpRecord* Database::TuningOf(const ServiceRecord& s) const {
    if (s.serviceTp < 0 || s.serviceTp >= m_nServiceTpCount) return nullptr;
    return &m_ServiceTp[s.serviceTp];
}

int Database::SatIndexOf(const ServiceRecord& s) const {
    const ServiceTpRecord* tp = TuningOf(s);
    // Both failures, no tuning record and no such satellite, give m_nSatCount.
    return tp ? FindSatById(tp->satId) : m_nSatCount;
}

}  // namespace korvel
