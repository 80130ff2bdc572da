// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelBuilder.h"

#include "core/ImageCodec.h"

namespace korvel::test {

// Builds small models by writing rows straight into the Database tables and raising their counts,
// then reads them back as names or as an encoded image. The free functions do the basic appends,
// and ModelBuilder owns a Database and fills it with fuller test values. Order matters: a
// satellite row must exist before its transponders, and a service before the favourite that names
// its position. Callers must stay within the tables' capacity.
int AddSat(Database& db, int id, const std::string& name) {
    const int i = db.m_nSatCount++;
    db.m_Sat[i].id = static_cast<std::uint8_t>(id);
    SetName(db.m_Sat[i].name, name);
    db.m_Antenna[i].satId = static_cast<unsigned>(id);
    db.m_Antenna[i].inUse = 1;
    db.MarkSatIdUsed(id);
    return i;
}

int AddTp(Database& db, int satRow, int freq, int symbolRate, int polarH, int fec) {
    const int k = db.m_nTpCount++;
    TpRecord& t = db.m_Tp[k];
    // The id comes from the satellite row, so that row must already be filled. The link runs both
    // ways: the transponder stores the id, and the satellite's list stores k.
    t.satId = db.m_Sat[satRow].id;
    t.freq = static_cast<std::uint16_t>(freq);
    t.symbolRate = static_cast<std::uint16_t>(symbolRate);
    t.polarH = static_cast<unsigned>(polarH);
    t.fec = static_cast<unsigned>(fec);
    SatRecord& s = db.m_Sat[satRow];
    s.tpIndex[s.tpCount++] = static_cast<std::uint16_t>(k);
    return k;
}

int AddTuning(Database& db, int k) {
    const int m = db.m_nServiceTpCount++;
    ServiceTpRecord& r = db.m_ServiceTp[m];
    const TpRecord& t = db.m_Tp[k];
    r.satId = t.satId;
    // satIndex is the satellite's row, not its id: with id 3 in row 0, satId is 3 and satIndex is
    // 0.
    r.satIndex = static_cast<std::uint16_t>(db.FindSatById(t.satId));
    r.freq = t.freq;
    r.symbolRate = t.symbolRate;
    r.polarH = t.polarH;
    r.fec = t.fec;
    db.m_ServiceTpAddr[m] = static_cast<std::uint32_t>(m);
    return m;
}

int AddService(Database& db, int list, const std::string& name, int tuning) {
    const int v = db.m_nServiceCount++;
    ServiceRecord& s = db.m_Service[v];
    // Clears whatever the slot held before, favMask included, so a new service starts in no
    // favourite table.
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

void AddFav(Database& db, int n, int list, int position) {
    // The table stores a list and a position, not a slot, so moving channels within the list
    // changes what the entry names.
    db.m_FavEntry[n][db.m_nFavCount[n]++] = MakeFavEntry(list, position);
    ServiceRecord& s = db.m_Service[db.m_ServiceTable[list].entry[position]];
    // One bit per favourite table: n = 1 sets the value 2 and leaves the bits of other tables
    // alone.
    s.favMask = s.favMask | (1u << n);
}

int ModelBuilder::AddSat(int id, const std::string& name, std::vector<int> tpFreqs, int lnbLow) {
    // The member of the same name hides the free function here, hence the qualifier. AddTp has no
    // such member and is found without it.
    const int i = test::AddSat(*db, id, name);
    for (int f : tpFreqs) AddTp(*db, i, f, 27500, 0, 0);
    AntennaRecord& a = db->m_Antenna[i];
    a.lnbFreqLow = static_cast<std::uint16_t>(lnbLow);
    // Ports cycle from 1 to 4 by row: row 0 gets 1, row 3 gets 4 and row 4 gets 1 again.
    a.diseqcPort = static_cast<std::uint32_t>(i % 4 + 1);
    return i;
}

// Takes the values directly, so neither a transponder nor a satellite with satId has to exist.
// satIndex is left untouched.
int ModelBuilder::AddTuning(int freq, int symbolRate, bool polarH, int satId, int fec) {
    const int k = db->m_nServiceTpCount++;
    ServiceTpRecord& r = db->m_ServiceTp[k];
    r.freq = static_cast<std::uint16_t>(freq);
    r.symbolRate = static_cast<std::uint16_t>(symbolRate);
    r.polarH = polarH;
    r.satId = static_cast<std::uint32_t>(satId);
    r.fec = static_cast<std::uint32_t>(fec);
    db->m_ServiceTpAddr[k] = static_cast<std::uint32_t>(k);
    return k;
}

int ModelBuilder::AddChannel(int list, const std::string& name, int tuning) {
    const int v = db->m_nServiceCount++;
    ServiceRecord& s = db->m_Service[v];
    s.isRadio = list == kListRadio;
    // The ids and PIDs derive from the slot, so services stay distinguishable: slot 2 gets service
    // id 102, video 202, audio 302 and PCR 402.
    s.serviceId = static_cast<std::uint16_t>(100 + v);
    s.videoPid = list == kListRadio ? 0 : static_cast<std::uint16_t>(200 + v);
    s.audioPid = static_cast<std::uint16_t>(300 + v);
    s.pcrPid = static_cast<std::uint16_t>(400 + v);
    s.auxPid = 8192;
    s.svcAux1 = 1;
    s.serviceTp = tuning;
    SetName(s.name, name);
    ServiceTable& t = db->m_ServiceTable[list];
    t.entry[t.count++] = v;
    return v;
}

void ModelBuilder::AddChannels(int list, const std::string& names, int tuning) {
    for (char c : names) AddChannel(list, std::string(1, c), tuning);
}

std::string Order(const Database& db, int list) {
    std::string out;
    const ServiceTable& t = db.m_ServiceTable[list];
    // Follows the table's entries rather than the service slots, so a reordered list shows up even
    // when no record moved.
    for (int i = 0; i < t.count; ++i) out += NameText(db.m_Service[t.entry[i]].name);
    return out;
}

std::vector<std::string> FavNames(const Database& db, int favTable) {
    std::vector<std::string> out;
    for (int j = 0; j < db.m_nFavCount[favTable]; ++j) {
        const FavEntry e = db.m_FavEntry[favTable][j];
        // A negative result means the entry resolves to no service; it must not be used as an
        // index.
        const int v = db.ResolveFavEntry(e);
        out.push_back(std::string(FavEntryList(e) ? "radio:" : "tv:") + (v < 0 ? "?" : NameText(db.m_Service[v].name)));
    }
    return out;
}

std::vector<std::string> FavServiceNames(const Database& db, int favTable) {
    std::vector<std::string> names;
    for (int j = 0; j < db.m_nFavCount[favTable]; ++j) {
        const int v = db.ResolveFavEntry(db.m_FavEntry[favTable][j]);
        names.push_back(v < 0 ? "?" : NameText(db.m_Service[v].name));
    }
    return names;
}

std::vector<std::vector<std::string>> AllFavNames(const Database& db) {
    std::vector<std::vector<std::string>> out;
    for (int f = 0; f < kFavLists; ++f) out.push_back(FavNames(db, f));
    return out;
}

std::vector<std::uint8_t> EncodedImage(const Database& db) {
    // Encoding works on a copy, so a comparison leaves the model under test as it was.
    auto copy = std::make_unique<Database>(db);
    std::vector<std::uint8_t> image(image::kImageSize);
    Encode(*copy, ImageBytes(image.data(), image::kImageSize));
    return image;
}

ModelBuilder AbcdeModel() {
    ModelBuilder b;
    b.AddSat(3, "Astra", {11778, 12188});
    // The channels share this one record. They take slots 0 to 4 for TV and 5 to 7 for radio, and
    // must exist before AddFav looks up their positions.
    const int tp = b.AddTuning(11778, 27500, false, 3);
    b.AddChannels(kListTv, "ABCDE", tp);
    b.AddChannels(kListRadio, "RST", tp);
    b.AddFav(0, kListTv, 2);
    b.AddFav(0, kListTv, 0);
    b.AddFav(0, kListRadio, 2);
    b.AddFav(1, kListTv, 4);
    b.AddFav(1, kListTv, 1);
    return b;
}

}  // namespace korvel::test
