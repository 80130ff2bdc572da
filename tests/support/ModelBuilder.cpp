#include "ModelBuilder.h"

#include "ImageCodec.h"

namespace korvel::test {

int ModelBuilder::AddSat(int id, const std::string& name, std::vector<int> tpFreqs, int lnbLow) {
    const int i = db->m_nSatCount++;
    SatRecord& s = db->m_Sat[i];
    s.id = static_cast<std::uint8_t>(id);
    SetName(s.name, name);
    for (int f : tpFreqs) {
        TpRecord& tp = db->m_Tp[db->m_nTpCount];
        tp.satId = s.id;
        tp.freq = static_cast<std::uint16_t>(f);
        tp.symbolRate = 27500;
        s.tpIndex[s.tpCount++] = static_cast<std::uint16_t>(db->m_nTpCount++);
    }
    AntennaRecord& a = db->m_Antenna[i];
    a.satId = s.id;
    a.inUse = 1;
    a.lnbFreqLow = static_cast<std::uint16_t>(lnbLow);
    a.diseqcPort = static_cast<std::uint32_t>(i % 4 + 1);
    db->MarkSatIdUsed(id);
    return i;
}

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

void ModelBuilder::AddFav(int favTable, int list, int position) {
    db->m_FavEntry[favTable][db->m_nFavCount[favTable]++] = MakeFavEntry(list, position);
    ServiceRecord& s = db->m_Service[db->m_ServiceTable[list].entry[position]];
    s.favMask = s.favMask | (1u << favTable);
}

std::string Order(const Database& db, int list) {
    std::string out;
    const ServiceTable& t = db.m_ServiceTable[list];
    for (int i = 0; i < t.count; ++i) out += NameText(db.m_Service[t.entry[i]].name);
    return out;
}

std::vector<std::string> FavNames(const Database& db, int favTable) {
    std::vector<std::string> out;
    for (int j = 0; j < db.m_nFavCount[favTable]; ++j) {
        const FavEntry e = db.m_FavEntry[favTable][j];
        const int v = db.ResolveFavEntry(e);
        out.push_back(std::string(FavEntryList(e) ? "radio:" : "tv:") + (v < 0 ? "?" : NameText(db.m_Service[v].name)));
    }
    return out;
}

std::vector<std::vector<std::string>> AllFavNames(const Database& db) {
    std::vector<std::vector<std::string>> out;
    for (int f = 0; f < kFavLists; ++f) out.push_back(FavNames(db, f));
    return out;
}

std::vector<std::uint8_t> EncodedImage(const Database& db) {
    auto copy = std::make_unique<Database>(db);
    std::vector<std::uint8_t> image(image::kImageSize);
    Encode(*copy, ImageBytes(image.data(), image::kImageSize));
    return image;
}

ModelBuilder AbcdeModel() {
    ModelBuilder b;
    b.AddSat(3, "Astra", {11778, 12188});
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
