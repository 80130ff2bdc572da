#include "ImageCodec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <tuple>
#include <utility>

#include "ByteOrder.h"

namespace korvel {

using namespace image;

namespace {

// kCrcTables[0] is the usual byte table; kCrcTables[k] advances a byte's CRC by
// k further zero bytes, so eight bytes are folded in at once (slicing by 8).
constexpr std::array<std::array<std::uint16_t, 256>, 8> MakeCrcTables() {
    std::array<std::array<std::uint16_t, 256>, 8> tables{};
    for (unsigned n = 0; n < 256; ++n) {
        std::uint16_t c = static_cast<std::uint16_t>(n);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<std::uint16_t>((c >> 1) ^ 0xA001) : static_cast<std::uint16_t>(c >> 1);
        tables[0][n] = c;
    }
    for (int k = 1; k < 8; ++k)
        for (unsigned n = 0; n < 256; ++n) {
            const std::uint16_t prev = tables[k - 1][n];
            tables[k][n] = static_cast<std::uint16_t>((prev >> 8) ^ tables[0][prev & 0xFF]);
        }
    return tables;
}
constexpr auto kCrcTables = MakeCrcTables();

std::uint32_t ServiceAddress(int slot) { return kReceiverBase + static_cast<std::uint32_t>(kServiceRecordSize * slot); }
std::uint32_t ServiceTpAddress(int k) { return kServiceTpBase + static_cast<std::uint32_t>(kServiceTpRecordSize * k); }

void DecodeAntenna(const std::uint8_t* p, AntennaRecord& a) {
    a.lnbFreqLow = GetBE16(p);
    a.lnbFreqHigh = GetBE16(p + 2);
    a.satId = p[4];
    BitReader r(p + 5);
    a.antAux1 = r.Take(2);
    a.lnbPower = r.Take(2);
    a.tone22k = r.Take(1);
    a.antAux2 = r.Take(1);
    a.switch012 = r.Take(1);
    a.diseqcMini = r.Take(2);
    a.diseqcMode = r.Take(3);
    a.diseqcPort = r.Take(3);
    a.searchMode = r.Take(2);
    a.antAux3 = r.Take(1);
    a.antAux4 = r.Take(2);
    a.inUse = r.Take(1);
    a.antAux5 = r.Take(2);
    a.antAux6 = r.Take(2);
}

void EncodeAntenna(const AntennaRecord& a, std::uint8_t* p) {
    PutBE16(p, a.lnbFreqLow);
    PutBE16(p + 2, a.lnbFreqHigh);
    p[4] = static_cast<std::uint8_t>(a.satId);
    BitWriter w(p + 5);
    w.Put(a.antAux1, 2);
    w.Put(a.lnbPower, 2);
    w.Put(a.tone22k, 1);
    w.Put(a.antAux2, 1);
    w.Put(a.switch012, 1);
    w.Put(a.diseqcMini, 2);
    w.Put(a.diseqcMode, 3);
    w.Put(a.diseqcPort, 3);
    w.Put(a.searchMode, 2);
    w.Put(a.antAux3, 1);
    w.Put(a.antAux4, 2);
    w.Put(a.inUse, 1);
    w.Put(a.antAux5, 2);
    w.Put(a.antAux6, 2);
    w.Put(0, 7);
}

void DecodeSat(const std::uint8_t* p, SatRecord& s) {
    s.id = p[0];
    std::memcpy(s.name.data(), p + 1, kNameMaxChars);
    s.name[kNameMaxChars] = 0;
    s.opaque1 = static_cast<std::int16_t>(GetBE16(p + 18));
    s.opaque2 = p[20];
    s.opaque3 = static_cast<std::int16_t>(GetBE16(p + 22));
    s.tpCount = GetBE16(p + 24);
    for (int j = 0; j < kMaxTpPerSat; ++j) s.tpIndex[j] = GetBE16(p + 26 + 2 * j);
}

void EncodeSat(const SatRecord& s, std::uint8_t* p) {
    p[0] = s.id;
    std::memcpy(p + 1, s.name.data(), kNameMaxChars);
    p[16] = 0xFF;
    p[17] = 0xFF;
    PutBE16(p + 18, static_cast<std::uint16_t>(s.opaque1));
    p[20] = s.opaque2;
    p[21] = 0xFF;
    PutBE16(p + 22, static_cast<std::uint16_t>(s.opaque3));
    PutBE16(p + 24, s.tpCount);
    for (int j = 0; j < kMaxTpPerSat; ++j) PutBE16(p + 26 + 2 * j, s.tpIndex[j]);
}

void DecodeTp(const std::uint8_t* p, TpRecord& t) {
    t.satId = p[0];
    t.freq = GetBE16(p + 2);
    t.symbolRate = GetBE16(p + 4);
    BitReader r(p + 6);
    t.polarH = r.Take(1);
    t.fec = r.Take(4);
    r.Take(1);  // localFlag is not stored
    t.tpAux = r.Take(2);
    t.localFlag = 0;
}

void EncodeTp(const TpRecord& t, std::uint8_t* p) {
    p[0] = t.satId;
    p[1] = 0xFF;
    PutBE16(p + 2, t.freq);
    PutBE16(p + 4, t.symbolRate);
    BitWriter w(p + 6);
    w.Put(t.polarH, 1);
    w.Put(t.fec, 4);
    w.Put(0, 1);
    w.Put(t.tpAux, 2);
    p[7] = 0xFF;
}

void DecodeServiceTp(const std::uint8_t* p, ServiceTpRecord& t) {
    t.kind = 1;
    t.zero = 0;
    t.opaqueId = GetBE16(p + 2);
    t.satIndex = GetBE16(p + 4);
    t.linkIndex = static_cast<std::int32_t>((GetBE32(p + 8) - kLinkRecordBase) / kLinkRecordSize);
    t.freq = GetBE16(p + 12);
    t.symbolRate = GetBE16(p + 14);
    BitReader r(p + 16);
    t.stpAux0 = r.Take(1);
    t.polarH = r.Take(1);
    t.stpAux1 = r.Take(2);
    t.fec = r.Take(4);
    t.stpAux2 = p[17];
    t.stpAux3 = p[18];
    t.satId = p[19];
}

void EncodeServiceTp(const ServiceTpRecord& t, std::uint8_t* p) {
    p[0] = 0x00;
    p[1] = 0x01;
    PutBE16(p + 2, t.opaqueId);
    PutBE16(p + 4, t.satIndex);
    std::memset(p + 6, 0, 6);
    PutBE16(p + 12, t.freq);
    PutBE16(p + 14, t.symbolRate);
    BitWriter w(p + 16);
    w.Put(t.stpAux0, 1);
    w.Put(t.polarH, 1);
    w.Put(t.stpAux1, 2);
    w.Put(t.fec, 4);
    p[17] = static_cast<std::uint8_t>(t.stpAux2);
    p[18] = static_cast<std::uint8_t>(t.stpAux3);
    p[19] = static_cast<std::uint8_t>(t.satId);
}

// Leaves serviceTp holding the raw receiver address; Decode resolves it afterwards.
void DecodeService(const std::uint8_t* p, ServiceRecord& s) {
    s.serviceId = GetBE16(p);
    s.videoPid = GetBE16(p + 2);
    s.audioPid = GetBE16(p + 4);
    s.auxPid = GetBE16(p + 6);
    s.pcrPid = GetBE16(p + 8);
    BitReader r(p + 10);
    s.isRadio = r.Take(1);
    s.svcAux1 = r.Take(2);
    s.svcAux2 = r.Take(1);
    s.svcAux3 = r.Take(1);
    s.favMask = r.Take(7);
    s.parentalLock = r.Take(1);
    s.svcAux4 = r.Take(1);
    s.svcAux5 = r.Take(1);
    s.scrambled = r.Take(1);
    s.serviceTp = static_cast<std::int32_t>(GetBE32(p + 12));
    if (p[16] == 0x05) {
        std::memcpy(s.name.data(), p + 17, kNameSize - 1);
        s.name[kNameSize - 1] = 0;
    } else {
        std::memcpy(s.name.data(), p + 16, kNameSize);
    }
}

void EncodeService(const ServiceRecord& s, const Database& db, std::uint8_t* p) {
    PutBE16(p, s.serviceId);
    PutBE16(p + 2, s.videoPid);
    PutBE16(p + 4, s.audioPid);
    PutBE16(p + 6, s.auxPid);
    PutBE16(p + 8, s.pcrPid);
    BitWriter w(p + 10);
    w.Put(s.isRadio, 1);
    w.Put(s.svcAux1, 2);
    w.Put(s.svcAux2, 1);
    w.Put(s.svcAux3, 1);
    w.Put(s.favMask, 7);
    w.Put(s.parentalLock, 1);
    w.Put(s.svcAux4, 1);
    w.Put(s.svcAux5, 1);
    w.Put(s.scrambled, 1);
    const bool known = s.serviceTp >= 0 && s.serviceTp < db.m_nServiceTpCount;
    PutBE32(p + 12, known ? ServiceTpAddress(s.serviceTp) : kUnmatchedTpAddress);
    std::memcpy(p + 16, s.name.data(), kNameSize);
}

void SetAllocCode(std::array<std::uint8_t, kAllocMapSize>& map, std::size_t firstByte, int slot, std::uint8_t code) {
    std::uint8_t& b = map[firstByte + slot / 4];
    const int shift = 6 - 2 * (slot % 4);
    b = static_cast<std::uint8_t>((b & ~(3 << shift)) | (code << shift));
}

std::array<std::uint8_t, kAllocMapSize> BuildAllocMap(int serviceCount, int serviceTpCount) {
    std::array<std::uint8_t, kAllocMapSize> map{};
    map[0] = serviceCount >= 2048 ? 3 : 2;
    map[1] = serviceCount >= 4096 ? 3 : 2;
    map[2] = 2;
    for (int g = 0; g < 3; ++g)
        std::memset(&map[kAllocGroupFirstByte + kAllocGroupStride * g], 0x55, kAllocGroupSlots / 4);
    std::memset(&map[kAllocTuningFirstByte], 0x55, kServiceTpSlots / 4);
    std::memset(&map[kAllocSpareFirstByte], 0x55, kAllocSpareBytes);
    for (int s = 0; s < serviceCount; ++s) {
        const int group = s / static_cast<int>(kAllocGroupSlots);
        SetAllocCode(map, kAllocGroupFirstByte + kAllocGroupStride * group, s % kAllocGroupSlots, kAllocCodeUsed);
    }
    for (int k = 0; k < serviceTpCount; ++k) SetAllocCode(map, kAllocTuningFirstByte, k, kAllocCodeUsed);
    return map;
}

// The tuning records by address, for ResolveServiceTp: an open-addressing table
// over the records sorted by (address, index), so nothing is allocated.
class TpAddressIndex {
public:
    explicit TpAddressIndex(const Database& db) : m_count(db.m_nServiceTpCount) {
        for (int i = 0; i < m_count; ++i) m_sorted[i] = (std::uint64_t{db.m_ServiceTpAddr[i]} << 32) | static_cast<std::uint32_t>(i);
        std::sort(m_sorted.begin(), m_sorted.begin() + m_count);
        m_slot.fill(-1);
        for (int g = 0; g < m_count; ++g) {
            const std::uint32_t address = AddressAt(g);
            if (g > 0 && AddressAt(g - 1) == address) continue;
            std::uint32_t h = Hash(address);
            while (m_slot[h] >= 0) h = (h + 1) & kMask;
            m_slot[h] = static_cast<std::int16_t>(g);
        }
    }

    // The lowest record index above `after` whose address is `address`, or -1.
    int Next(std::uint32_t address, int after) const {
        for (std::uint32_t h = Hash(address); m_slot[h] >= 0; h = (h + 1) & kMask) {
            int g = m_slot[h];
            if (AddressAt(g) != address) continue;
            for (; g < m_count && AddressAt(g) == address; ++g)
                if (IndexAt(g) > after) return IndexAt(g);
            return -1;
        }
        return -1;
    }

private:
    static constexpr std::uint32_t kSlots = 4096;  // a power of two above 3 x 1200
    static constexpr std::uint32_t kMask = kSlots - 1;
    static std::uint32_t Hash(std::uint32_t address) { return (address * 0x9E3779B1u) >> 20; }
    std::uint32_t AddressAt(int g) const { return static_cast<std::uint32_t>(m_sorted[g] >> 32); }
    int IndexAt(int g) const { return static_cast<int>(m_sorted[g] & 0xFFFFFFFFu); }

    int m_count;
    std::array<std::uint64_t, kMaxServiceTp> m_sorted;
    std::array<std::int16_t, kSlots> m_slot;
};

// Resolves raw tuning-record addresses exactly as a pass over the records in
// ascending order would: a service matched to record i holds i, and a later
// record whose address equals i takes it over.
void ResolveServiceTp(Database& db) {
    const TpAddressIndex index(db);
    for (int v = 0; v < db.m_nServiceCount; ++v) {
        ServiceRecord& s = db.m_Service[v];
        int matched = -1;
        for (int next = index.Next(static_cast<std::uint32_t>(s.serviceTp), matched); next >= 0;
             next = index.Next(static_cast<std::uint32_t>(matched), matched))
            matched = next;
        s.serviceTp = matched >= 0 ? matched : kNoServiceTp;
    }
    for (int i = 0; i < db.m_nServiceTpCount; ++i) db.m_ServiceTpAddr[i] = static_cast<std::uint32_t>(i);
}

void DecodeSatellites(const std::uint8_t* img, Database& db) {
    std::array<AntennaRecord, kMaxSat> antennas{};
    std::array<SatRecord, kMaxSat> sats{};
    for (int i = 0; i < kMaxSat; ++i) {
        DecodeAntenna(img + kAntennaOffset + kAntennaRecordSize * i, antennas[i]);
        DecodeSat(img + kSatOffset + kSatRecordSize * i, sats[i]);
    }
    // Slots in use first, in slot order; the others keep their order behind them.
    int n = 0;
    for (int pass = 1; pass >= 0; --pass)
        for (int i = 0; i < kMaxSat; ++i)
            if (antennas[i].inUse == static_cast<unsigned>(pass)) {
                db.m_Antenna[n] = antennas[i];
                db.m_Sat[n] = sats[i];
                ++n;
            }
    db.m_nSatCount = 0;
    while (db.m_nSatCount < kMaxSat && db.m_Antenna[db.m_nSatCount].inUse) ++db.m_nSatCount;

    for (int i = 0; i < db.m_nSatCount; ++i) {
        SatRecord& s = db.m_Sat[i];
        s.tpCount = std::min<std::uint16_t>(s.tpCount, kMaxTpPerSat);
    }
    // Keep only indexes that name a transponder in use. The count is the sum of
    // the tpCount values, so dropping an index lowers it and may put further
    // indexes out of range: repeat until nothing is dropped, or the file saved
    // from this model would open with fewer transponders than it shows.
    for (bool dropped = true; dropped;) {
        int total = 0;
        for (int i = 0; i < db.m_nSatCount; ++i) total += db.m_Sat[i].tpCount;
        db.m_nTpCount = std::min(total, kMaxTp);
        dropped = false;
        for (int i = 0; i < db.m_nSatCount; ++i) {
            SatRecord& s = db.m_Sat[i];
            int kept = 0;
            for (int j = 0; j < s.tpCount; ++j)
                if (s.tpIndex[j] < db.m_nTpCount) s.tpIndex[kept++] = s.tpIndex[j];
            for (int j = kept; j < s.tpCount; ++j) s.tpIndex[j] = 0xFFFF;
            dropped = dropped || kept != s.tpCount;
            s.tpCount = static_cast<std::uint16_t>(kept);
        }
    }
    db.RebuildSatIdUsed();
}

std::int32_t BoundedCount(std::int32_t count, std::int32_t limit) {
    return (count < 0 || count > limit) ? 0 : count;
}

}  // namespace

std::uint16_t Crc16(std::span<const std::uint8_t> data) {
    const auto& t = kCrcTables;
    std::uint16_t crc = 0;
    std::size_t i = 0;
    for (; i + 8 <= data.size(); i += 8) {
        const std::uint8_t* b = data.data() + i;
        const unsigned x = crc ^ (b[0] | (b[1] << 8));
        crc = static_cast<std::uint16_t>(t[7][x & 0xFF] ^ t[6][x >> 8] ^ t[5][b[2]] ^ t[4][b[3]] ^ t[3][b[4]] ^
                                         t[2][b[5]] ^ t[1][b[6]] ^ t[0][b[7]]);
    }
    for (; i < data.size(); ++i) crc = static_cast<std::uint16_t>(t[0][(crc ^ data[i]) & 0xFF] ^ (crc >> 8));
    return crc;
}

void FillEmptyImage(ImageBytes image) {
    std::fill(image.begin(), image.begin() + kEmptyFfEnd, std::uint8_t{0xFF});
    std::fill(image.begin() + kEmptyFfEnd, image.end(), std::uint8_t{0x00});
}

std::vector<std::uint8_t> MakeEmptyImage() {
    std::vector<std::uint8_t> image(kImageSize);
    FillEmptyImage(ImageBytes(image.data(), kImageSize));
    return image;
}

void Decode(ConstImageBytes image, Database& db) {
    const std::uint8_t* img = image.data();

    db.m_nServiceTpCount = GetBE16(img + kServiceTpTableOffset);
    if (db.m_nServiceTpCount > kMaxServiceTp) db.m_nServiceTpCount = 0;
    db.m_ServiceTpAddr.fill(0);
    for (int i = 0; i < db.m_nServiceTpCount; ++i) db.m_ServiceTpAddr[i] = GetBE32(img + kServiceTpTableAddrOffset + 4 * i);

    for (int f = 0; f < kFavLists; ++f) {
        db.m_nFavCount[f] = BoundedCount(static_cast<std::int32_t>(GetBE32(img + kFavCountOffset + 4 * f)), kFavCapacity);
        for (int j = 0; j < kFavCapacity; ++j)
            db.m_FavEntry[f][j] = GetBE16(img + kFavEntryOffset + kFavListStride * f + 2 * j);
    }

    DecodeSatellites(img, db);

    for (int k = 0; k < kMaxTp; ++k) DecodeTp(img + kTpOffset + kTpRecordSize * k, db.m_Tp[k]);

    for (int k = 0; k < kMaxServiceTp; ++k) {
        if (k < db.m_nServiceTpCount)
            DecodeServiceTp(img + kServiceTpOffset + kServiceTpRecordSize * k, db.m_ServiceTp[k]);
        else
            db.m_ServiceTp[k] = ServiceTpRecord{};
    }

    const std::int32_t counts[2] = {
        BoundedCount(static_cast<std::int32_t>(GetBE32(img + kTvTableOffset)), kMaxTv),
        BoundedCount(static_cast<std::int32_t>(GetBE32(img + kRadioTableOffset)), kMaxRadio),
    };
    std::memset(static_cast<void*>(db.m_Service.data()), 0xFF, sizeof(db.m_Service));
    int slot = 0;
    for (int list = 0; list < 2; ++list) {
        ServiceTable& table = db.m_ServiceTable[list];
        table.entry.fill(0);
        table.count = counts[list];
        for (int j = 0; j < table.count; ++j) {
            DecodeService(img + kServiceOffset + kServiceRecordSize * slot, db.m_Service[slot]);
            table.entry[j] = slot++;
        }
    }
    db.m_nServiceCount = slot;

    ResolveServiceTp(db);

    // Favourite entries that name no channel are dropped; the order of the rest is kept.
    for (int f = 0; f < kFavLists; ++f) {
        auto& entries = db.m_FavEntry[f];
        int kept = 0;
        for (int j = 0; j < db.m_nFavCount[f]; ++j)
            if (db.ResolveFavEntry(entries[j]) >= 0) entries[kept++] = entries[j];
        for (int j = kept; j < db.m_nFavCount[f]; ++j) entries[j] = 0;
        db.m_nFavCount[f] = kept;
    }
}

void Encode(Database& db, ImageBytes image) {
    std::uint8_t* img = image.data();
    ServiceTable& tv = db.m_ServiceTable[kListTv];
    ServiceTable& radio = db.m_ServiceTable[kListRadio];

    // satIndex of every referenced tuning record: the last satellite with its id.
    {
        std::array<int, 256> lastSatWithId;
        lastSatWithId.fill(-1);
        for (int i = 0; i < std::clamp(db.m_nSatCount, 0, kMaxSat); ++i) lastSatWithId[db.m_Sat[i].id] = i;
        const int n = std::clamp(tv.count + radio.count, 0, kMaxService);
        for (int v = 0; v < n; ++v) {
            const std::int32_t tp = db.m_Service[v].serviceTp;
            if (tp < 0 || tp >= kMaxServiceTp) continue;
            const int sat = lastSatWithId[db.m_ServiceTp[tp].satId];
            if (sat >= 0) db.m_ServiceTp[tp].satIndex = static_cast<std::uint16_t>(sat);
        }
    }

    const auto allocMap = BuildAllocMap(std::clamp(tv.count + radio.count, 0, kMaxService),
                                        std::min<int>(db.m_nServiceTpCount, kMaxServiceTp));
    FillEmptyImage(image);

    tv.count = BoundedCount(tv.count, kMaxTv);
    radio.count = BoundedCount(radio.count, kMaxRadio);

    int slot = 0;
    for (const ServiceTable* table : {&tv, &radio})
        for (int j = 0; j < table->count; ++j) {
            const std::int32_t v = table->entry[j];
            if (v >= 0 && v < kMaxService)
                EncodeService(db.m_Service[v], db, img + kServiceOffset + kServiceRecordSize * slot);
            ++slot;
        }

    const int serviceTpCount = std::min<int>(db.m_nServiceTpCount, kMaxServiceTp);
    for (int k = 0; k < serviceTpCount; ++k)
        EncodeServiceTp(db.m_ServiceTp[k], img + kServiceTpOffset + kServiceTpRecordSize * k);

    slot = 0;
    for (auto [table, offset] : {std::pair{&tv, kTvTableOffset}, std::pair{&radio, kRadioTableOffset}}) {
        PutBE32(img + offset, static_cast<std::uint32_t>(table->count));
        for (int j = 0; j < table->count; ++j) PutBE32(img + offset + 4 + 4 * j, ServiceAddress(slot++));
    }

    std::memset(img + kZeroGapOffset, 0, kZeroGapSize);

    PutBE16(img + kServiceTpTableOffset, db.m_nServiceTpCount);
    PutBE16(img + kServiceTpTableOffset + 2, 0);
    for (int k = 0; k < serviceTpCount; ++k) PutBE32(img + kServiceTpTableAddrOffset + 4 * k, ServiceTpAddress(k));

    for (int f = 0; f < kFavLists; ++f) {
        PutBE32(img + kFavCountOffset + 4 * f, static_cast<std::uint32_t>(db.m_nFavCount[f]));
        for (int j = 0; j < kFavCapacity; ++j) PutBE16(img + kFavEntryOffset + kFavListStride * f + 2 * j, db.m_FavEntry[f][j]);
    }

    db.m_nSatCount = BoundedCount(db.m_nSatCount, kMaxSat);
    for (int i = 0; i < db.m_nSatCount; ++i) {
        EncodeSat(db.m_Sat[i], img + kSatOffset + kSatRecordSize * i);
        EncodeAntenna(db.m_Antenna[i], img + kAntennaOffset + kAntennaRecordSize * i);
    }

    db.m_nTpCount = BoundedCount(db.m_nTpCount, kMaxTp);
    for (int k = 0; k < db.m_nTpCount; ++k) EncodeTp(db.m_Tp[k], img + kTpOffset + kTpRecordSize * k);

    for (auto [header, block, size] : {std::tuple{kSatHeaderOffset, kSatOffset, kSatBlockSize},
                                       std::tuple{kTpHeaderOffset, kTpOffset, kTpBlockSize}}) {
        img[header] = kBlockMagic;
        img[header + 1] = kBlockMagic;
        PutBE16(img + header + 2, Crc16({img + block, size}));
    }

    std::memcpy(img + kAllocMapOffset, allocMap.data(), allocMap.size());
}

std::vector<std::uint8_t> EncodeImage(const Database& db) {
    auto copy = std::make_unique<Database>(db);
    std::vector<std::uint8_t> image(image::kImageSize);
    Encode(*copy, ImageBytes(image.data(), image.size()));
    return image;
}

}  // namespace korvel
