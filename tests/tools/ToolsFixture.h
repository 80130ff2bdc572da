// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Channels described by a line of text, for the tools' tables of cases.

#include <string>
#include <vector>

#include "ModelBuilder.h"

namespace korvel::test {

struct Ch {
    std::string name;
    int serviceId = 0;
    int tuning = 0;  // index of the tuning record; -1 for none
    bool scrambled = false;
};

// Satellites "Astra" (id 5, row 0) and "Hotbird" (id 2, row 1). Tuning records:
// 0 Astra 11778 V 27500, 1 Astra 12188 H 27500, 2 Hotbird 10971 H 29700,
// 3 Astra 11778 V 27500 again (the same tuning data in a second record).
// Radio channels "r0".."r3" (ids 1000..1003) keep every record in use.
inline ModelBuilder TwoSatModel() {
    ModelBuilder b;
    b.AddSat(5, "Astra", {11778, 12188});
    b.AddSat(2, "Hotbird", {10971});
    b.AddTuning(11778, 27500, false, 5);
    b.AddTuning(12188, 27500, true, 5);
    b.AddTuning(10971, 29700, true, 2);
    b.AddTuning(11778, 27500, false, 5);
    for (int k = 0; k < 4; ++k) b.db->m_Service[b.AddChannel(kListRadio, "r" + std::to_string(k), k)].serviceId =
        static_cast<std::uint16_t>(1000 + k);
    return b;
}

inline void AddChs(ModelBuilder& b, int list, const std::vector<Ch>& chs) {
    for (const Ch& c : chs) {
        const int v = b.AddChannel(list, c.name, c.tuning);
        b.db->m_Service[v].serviceId = static_cast<std::uint16_t>(c.serviceId);
        b.db->m_Service[v].scrambled = c.scrambled;
    }
}

// Names in channel-number order, separated by commas.
inline std::string Names(const Database& db, int list) {
    std::string out;
    const ServiceTable& t = db.m_ServiceTable[list];
    for (int i = 0; i < t.count; ++i) out += (i ? "," : "") + NameText(db.m_Service[t.entry[i]].name);
    return out;
}

// Favourites naming the channels of TV rows 0, 2 and 4 (FAV 1) and the last (FAV 3).
inline void AddSomeFavs(ModelBuilder& b) {
    const int n = b.db->m_ServiceTable[kListTv].count;
    for (int r : {0, 2, 4})
        if (r < n) b.AddFav(0, kListTv, r);
    if (n > 0) b.AddFav(2, kListTv, n - 1);
}

}  // namespace korvel::test
