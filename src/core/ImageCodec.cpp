// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ImageCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "core/ByteOrder.h"

namespace korvel {

using namespace image;

namespace {

// kCrcTables[0] is the usual byte table; kCrcTables[k] advances a byte's CRC by
// k further zero bytes, so sixteen bytes are folded in at once (slicing by 16).
constexpr int kCrcSlice = 16;
// The bitwise loop is the reflected form of the CRC: the low bit leaves first and 0xA001 is folded
// in when it was set. Input byte 1 goes through 0xA001, 0xF001, 0xD801 and so on to tables[0][1] =
// 0xC0C1.
constexpr std::array<std::array<std::uint16_t, 256>, kCrcSlice> MakeCrcTables() {
    std::array<std::array<std::uint16_t, 256>, kCrcSlice> tables{};
    for (unsigned n = 0; n < 256; ++n) {
        std::uint16_t c = static_cast<std::uint16_t>(n);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<std::uint16_t>((c >> 1) ^ 0xA001) : static_cast<std::uint16_t>(c >> 1);
        tables[0][n] = c;
    }
    // Feeding one zero byte turns a CRC c into (c >> 8) ^ tables[0][c & 0xFF], so each table
    // follows from the one before it. The order of k matters because tables[k - 1] has to be
    // complete first.
    for (int k = 1; k < kCrcSlice; ++k)
        for (unsigned n = 0; n < 256; ++n) {
            const std::uint16_t prev = tables[k - 1][n];
            tables[k][n] = static_cast<std::uint16_t>((prev >> 8) ^ tables[0][prev & 0xFF]);
        }
    return tables;
}
// Being constexpr, the tables are computed at compile time, so Crc16 needs no initialisation call
// and no locking.
constexpr auto kCrcTables = MakeCrcTables();

// Inverse of the slot numbering: slot 0 is at kReceiverBase and each later slot lies one record
// further. Encode writes these addresses into the TV and radio tables.
std::uint32_t ServiceAddress(int slot) { return kReceiverBase + static_cast<std::uint32_t>(kServiceRecordSize * slot); }
// Encode uses this both for a service's tuning address and for the table of tuning records. Decode
// compares that table with the same formula to choose the quick way of resolving addresses, so the
// two uses must stay in step.
std::uint32_t ServiceTpAddress(int k) { return kServiceTpBase + static_cast<std::uint32_t>(kServiceTpRecordSize * k); }

// Shared by DecodeAntenna, AntennaInUse and EncodeAntenna. AntennaInUse tests the raw bytes before
// anything is decoded, so its shift has to agree with the other two.
constexpr int kAntennaInUseShift = 11;

// Arrays of 16-bit big-endian values, written so that the compiler swaps the
// bytes of many values at once.
std::uint16_t FromBigEndian(std::uint16_t v) {
    // On a little-endian machine the bytes 12 34 load as 0x3412 and become 0x1234 here. The swap
    // is its own inverse, which is why PutBE16Array can use it as well. The cast drops the bits
    // that v << 8 pushes above bit 15 after promotion to int.
    if constexpr (std::endian::native == std::endian::little) return static_cast<std::uint16_t>(v << 8 | v >> 8);
    return v;
}

template <std::size_t N>
void GetBE16Array(const std::uint8_t* p, std::array<std::uint16_t, N>& out) {
    // memcpy puts no alignment demand on p. It reads the full 2 * N bytes whatever count the
    // record holds, so the caller has to filter the entries afterwards.
    std::memcpy(out.data(), p, 2 * N);
    for (std::uint16_t& v : out) v = FromBigEndian(v);
}

template <std::size_t N>
void PutBE16Array(const std::array<std::uint16_t, N>& in, std::uint8_t* p) {
    // The input is const and must stay in native order, so the swap goes through a local copy.
    std::array<std::uint16_t, N> swapped;
    for (std::size_t j = 0; j < N; ++j) swapped[j] = FromBigEndian(in[j]);
    std::memcpy(p, swapped.data(), 2 * N);
}

// Bit fields are stored most significant bit first; each group is read and
// written as one big-endian word.
void DecodeAntenna(const std::uint8_t* p, AntennaRecord& a) {
    // The word at kBits is unpacked from bit 31 down to bit 7, and bits 6 to 0 are not read. For
    // example, diseqcPort takes bits 19 to 17: a word of 0x000A0000 shifted right by 17 is 5.
    a.lnbFreqLow = GetBE16(p + antenna::kLnbFreqLow);
    a.lnbFreqHigh = GetBE16(p + antenna::kLnbFreqHigh);
    a.satId = p[antenna::kSatId];
    const std::uint32_t w = GetBE32(p + antenna::kBits);
    a.antAux1 = w >> 30;
    a.lnbPower = (w >> 28) & 3;
    a.tone22k = (w >> 27) & 1;
    a.antAux2 = (w >> 26) & 1;
    a.switch012 = (w >> 25) & 1;
    a.diseqcMini = (w >> 23) & 3;
    a.diseqcMode = (w >> 20) & 7;
    a.diseqcPort = (w >> 17) & 7;
    a.searchMode = (w >> 15) & 3;
    a.antAux3 = (w >> 14) & 1;
    a.antAux4 = (w >> 12) & 3;
    a.inUse = (w >> kAntennaInUseShift) & 1;
    a.antAux5 = (w >> 9) & 3;
    a.antAux6 = (w >> 7) & 3;
}

bool AntennaInUse(const std::uint8_t* p) { return (GetBE32(p + antenna::kBits) >> kAntennaInUseShift) & 1; }

void EncodeAntenna(const AntennaRecord& a, std::uint8_t* p) {
    PutBE16(p + antenna::kLnbFreqLow, a.lnbFreqLow);
    PutBE16(p + antenna::kLnbFreqHigh, a.lnbFreqHigh);
    p[antenna::kSatId] = static_cast<std::uint8_t>(a.satId);
    // The shifts mirror DecodeAntenna and must be changed together with it. Nothing is masked
    // here, so each value has to fit its width already: a diseqcPort of 8 would land in the lowest
    // bit of diseqcMode. Bits 6 to 0 come out as 0.
    PutBE32(p + antenna::kBits, a.antAux1 << 30 | a.lnbPower << 28 | a.tone22k << 27 | a.antAux2 << 26 |
                                    a.switch012 << 25 | a.diseqcMini << 23 | a.diseqcMode << 20 |
                                    a.diseqcPort << 17 | a.searchMode << 15 | a.antAux3 << 14 | a.antAux4 << 12 |
                                    a.inUse << kAntennaInUseShift | a.antAux5 << 9 | a.antAux6 << 7);
    // The rest of the record is zeroed rather than preserved, because DecodeAntenna does not keep
    // those bytes. The record comes from ImageWriter::Take, which expects all of it to be written.
    std::memset(p + antenna::kBits + 4, 0x00, kAntennaRecordSize - antenna::kBits - 4);
}

void DecodeSat(const std::uint8_t* p, SatRecord& s) {
    s.id = p[sat::kId];
    std::memcpy(s.name.data(), p + sat::kName, kNameMaxChars);
    // The stored name has no room reserved for a terminator, so one is added here. A name that
    // fills all kNameMaxChars bytes still ends inside the array.
    s.name[kNameMaxChars] = 0;
    s.opaque1 = static_cast<std::int16_t>(GetBE16(p + sat::kOpaque1));
    s.opaque2 = p[sat::kOpaque2];
    s.opaque3 = static_cast<std::int16_t>(GetBE16(p + sat::kOpaque3));
    s.tpCount = GetBE16(p + sat::kTpCount);
    // All entries are taken, also those beyond tpCount. DecodeSatellites then caps the count and
    // drops the indexes that lead nowhere.
    GetBE16Array(p + sat::kTpIndex, s.tpIndex);
}

void EncodeSat(const SatRecord& s, std::uint8_t* p) {
    p[sat::kId] = s.id;
    std::memcpy(p + sat::kName, s.name.data(), kNameMaxChars);
    // The terminator of the model's name is not stored. The two bytes behind the name are 0xFF, as
    // is the byte after kOpaque2 below; they are written explicitly because Take hands out bytes
    // that nobody else fills.
    p[sat::kName + kNameMaxChars] = 0xFF;
    p[sat::kName + kNameMaxChars + 1] = 0xFF;
    PutBE16(p + sat::kOpaque1, static_cast<std::uint16_t>(s.opaque1));
    p[sat::kOpaque2] = s.opaque2;
    p[sat::kOpaque2 + 1] = 0xFF;
    PutBE16(p + sat::kOpaque3, static_cast<std::uint16_t>(s.opaque3));
    PutBE16(p + sat::kTpCount, s.tpCount);
    PutBE16Array(s.tpIndex, p + sat::kTpIndex);
}

void DecodeTp(const std::uint8_t* p, TpRecord& t) {
    t.satId = p[tp::kSatId];
    t.freq = GetBE16(p + tp::kFreq);
    t.symbolRate = GetBE16(p + tp::kSymbolRate);
    // Bit 7 is polarH, bits 6 to 3 are fec and bits 1 to 0 are tpAux; bit 2 is ignored. A byte of
    // 0x99 gives polarH 1, fec 3 and tpAux 1, and EncodeTp builds 0x99 again from these.
    const unsigned f = p[tp::kFlags];
    t.polarH = f >> 7;
    t.fec = (f >> 3) & 15;
    t.localFlag = 0;  // not stored
    t.tpAux = f & 3;
}

void EncodeTp(const TpRecord& t, std::uint8_t* p) {
    p[tp::kSatId] = t.satId;
    p[tp::kSatId + 1] = 0xFF;
    PutBE16(p + tp::kFreq, t.freq);
    PutBE16(p + tp::kSymbolRate, t.symbolRate);
    p[tp::kFlags] = static_cast<std::uint8_t>(t.polarH << 7 | t.fec << 3 | t.tpAux);
    p[tp::kFlags + 1] = 0xFF;
}

void DecodeServiceTp(const std::uint8_t* p, ServiceTpRecord& t) {
    // These two are set to constants instead of being read, and EncodeServiceTp likewise writes 1
    // and 0 without looking at the model.
    t.kind = 1;
    t.zero = 0;
    t.opaqueId = GetBE16(p + tuning::kOpaqueId);
    t.satIndex = GetBE16(p + tuning::kSatIndex);
    // The stored address becomes a record number: kLinkRecordBase plus two record sizes gives 2.
    // The arithmetic is unsigned up to the cast, so an address below the base wraps before the
    // division.
    t.linkIndex = static_cast<std::int32_t>((GetBE32(p + tuning::kLinkAddress) - kLinkRecordBase) / kLinkRecordSize);
    t.freq = GetBE16(p + tuning::kFreq);
    t.symbolRate = GetBE16(p + tuning::kSymbolRate);
    const unsigned f = p[tuning::kFlags];
    t.stpAux0 = f >> 7;
    t.polarH = (f >> 6) & 1;
    t.stpAux1 = (f >> 4) & 3;
    t.fec = f & 15;
    t.stpAux2 = p[tuning::kAux2];
    t.stpAux3 = p[tuning::kAux3];
    t.satId = p[tuning::kSatId];
}

// The caller passes satIndex separately because the position of a satellite can differ from what
// t.satIndex recorded when the image was read. Encode works it out afresh from the satellite id.
void EncodeServiceTp(const ServiceTpRecord& t, std::uint16_t satIndex, std::uint8_t* p) {
    PutBE16(p + tuning::kKind, 1);
    PutBE16(p + tuning::kOpaqueId, t.opaqueId);
    PutBE16(p + tuning::kSatIndex, satIndex);
    // One fill covers everything from kZero up to kFreq, so it depends on those fields lying
    // directly before the frequency.
    std::memset(p + tuning::kZero, 0, tuning::kFreq - tuning::kZero);  // the zero field and the link address
    PutBE16(p + tuning::kFreq, t.freq);
    PutBE16(p + tuning::kSymbolRate, t.symbolRate);
    p[tuning::kFlags] = static_cast<std::uint8_t>(t.stpAux0 << 7 | t.polarH << 6 | t.stpAux1 << 4 | t.fec);
    p[tuning::kAux2] = static_cast<std::uint8_t>(t.stpAux2);
    p[tuning::kAux3] = static_cast<std::uint8_t>(t.stpAux3);
    p[tuning::kSatId] = static_cast<std::uint8_t>(t.satId);
}

// Leaves serviceTp holding the raw receiver address; Decode resolves it afterwards.
void DecodeService(const std::uint8_t* p, ServiceRecord& s) {
    s.serviceId = GetBE16(p + service::kServiceId);
    s.videoPid = GetBE16(p + service::kVideoPid);
    s.audioPid = GetBE16(p + service::kAudioPid);
    s.auxPid = GetBE16(p + service::kAuxPid);
    s.pcrPid = GetBE16(p + service::kPcrPid);
    // The sixteen flag bits are all used, with favMask in bits 10 to 4. For example, 0x8019 means
    // isRadio 1, favMask 1, parentalLock 1 and scrambled 1, with the four svcAux fields before
    // scrambled at 0.
    const unsigned f = GetBE16(p + service::kFlags);
    s.isRadio = f >> 15;
    s.svcAux1 = (f >> 13) & 3;
    s.svcAux2 = (f >> 12) & 1;
    s.svcAux3 = (f >> 11) & 1;
    s.favMask = (f >> 4) & 0x7F;
    s.parentalLock = (f >> 3) & 1;
    s.svcAux4 = (f >> 2) & 1;
    s.svcAux5 = (f >> 1) & 1;
    s.scrambled = f & 1;
    s.serviceTp = static_cast<std::int32_t>(GetBE32(p + service::kTuningAddress));
    // A leading mark is not part of the name, so it is skipped and the text moves down by one
    // byte. That leaves the last byte of the array without a source, hence the zero. EncodeService
    // writes the name as the model holds it and adds no mark.
    if (p[service::kName] == service::kNameCharsetMark) {
        std::memcpy(s.name.data(), p + service::kName + 1, kNameSize - 1);
        s.name[kNameSize - 1] = 0;
    } else {
        std::memcpy(s.name.data(), p + service::kName, kNameSize);
    }
}

// In a decoded model s.serviceTp is a record number, not an address, so the caller translates it
// and passes the receiver address.
void EncodeService(const ServiceRecord& s, std::uint32_t tuningAddress, std::uint8_t* p) {
    PutBE16(p + service::kServiceId, s.serviceId);
    PutBE16(p + service::kVideoPid, s.videoPid);
    PutBE16(p + service::kAudioPid, s.audioPid);
    PutBE16(p + service::kAuxPid, s.auxPid);
    PutBE16(p + service::kPcrPid, s.pcrPid);
    PutBE16(p + service::kFlags,
            static_cast<std::uint16_t>(s.isRadio << 15 | s.svcAux1 << 13 | s.svcAux2 << 12 | s.svcAux3 << 11 |
                                       s.favMask << 4 | s.parentalLock << 3 | s.svcAux4 << 2 | s.svcAux5 << 1 |
                                       s.scrambled));
    PutBE32(p + service::kTuningAddress, tuningAddress);
    std::memcpy(p + service::kName, s.name.data(), kNameSize);
}

// Allocation codes of a run of slots of which the first `used` are taken: four
// two-bit codes a byte, the first slot in the high bits.
void WriteAllocRun(std::uint8_t* p, std::size_t bytes, int used) {
    // Multiplying a two-bit code by 0x55 (binary 01010101) repeats it in all four positions of a
    // byte; a code of 2 would give 0xAA.
    constexpr std::uint8_t kAllUsed = kAllocCodeUsed * 0x55;
    constexpr std::uint8_t kAllFree = kAllocCodeFree * 0x55;
    // Whole bytes come first, then one mixed byte. With used = 6, byte 0 is all used, rest is 2
    // and shift is 4, so byte 1 takes its high four bits from kAllUsed and its low four from
    // kAllFree. The caller must keep used within 0 to 4 * bytes, or the length of the second fill
    // would wrap.
    const std::size_t full = static_cast<std::size_t>(used) / 4;
    std::memset(p, kAllUsed, full);
    std::memset(p + full, kAllFree, bytes - full);
    if (const int rest = used % 4) {
        const int shift = 8 - 2 * rest;
        p[full] = static_cast<std::uint8_t>((kAllUsed >> shift << shift) | (kAllFree & ((1 << shift) - 1)));
    }
}

void WriteAllocMap(std::uint8_t* map, int serviceCount, int serviceTpCount) {
    // Bytes that none of the runs below covers stay 0.
    std::memset(map, 0, kAllocMapSize);
    // The first byte changes from 2 to 3 at 2048 services and the second at 4096, so 3000 services
    // give 3, 2, 2.
    map[0] = serviceCount >= 2048 ? 3 : 2;
    map[1] = serviceCount >= 4096 ? 3 : 2;
    map[2] = 2;
    // Each group receives what is left after the groups before it, clamped to its own size. With S
    // slots in a group, S + 10 services fill the first, take 10 slots of the second and none of
    // the third.
    for (int g = 0; g < 3; ++g)
        WriteAllocRun(map + kAllocGroupFirstByte + kAllocGroupStride * g, kAllocGroupSlots / 4,
                      std::clamp(serviceCount - g * static_cast<int>(kAllocGroupSlots), 0, static_cast<int>(kAllocGroupSlots)));
    WriteAllocRun(map + kAllocTuningFirstByte, kServiceTpSlots / 4, serviceTpCount);
    WriteAllocRun(map + kAllocSpareFirstByte, kAllocSpareBytes, 0);
}

// The tuning records by address, for ResolveServiceTp: an open-addressing table
// over the records sorted by (address, index), so nothing is allocated.
class TpAddressIndex {
public:
    // The address goes in the high half of the key and the record index in the low half, so
    // sorting puts equal addresses side by side with their indexes ascending. Next depends on both
    // properties.
    explicit TpAddressIndex(const Database& db) : m_count(db.m_nServiceTpCount) {
        for (int i = 0; i < m_count; ++i) m_sorted[i] = (std::uint64_t{db.m_ServiceTpAddr[i]} << 32) | static_cast<std::uint32_t>(i);
        std::sort(m_sorted.begin(), m_sorted.begin() + m_count);
        m_slot.fill(-1);
        for (int g = 0; g < m_count; ++g) {
            const std::uint32_t address = AddressAt(g);
            // Only the first position of a run of equal addresses enters the table; Next walks the
            // rest of the run in m_sorted.
            if (g > 0 && AddressAt(g - 1) == address) continue;
            std::uint32_t h = Hash(address);
            while (m_slot[h] >= 0) h = (h + 1) & kMask;
            m_slot[h] = static_cast<std::int16_t>(g);
        }
    }

    // The lowest record index above `after` whose address is `address`, or -1.
    int Next(std::uint32_t address, int after) const {
        // Linear probing from the hash. Entries are never removed, so an empty slot proves that
        // the address is absent, and the table has more slots than records, so there is an empty
        // one to stop at. If records 3 and 7 share an address, successive calls with after = -1, 3
        // and 7 return 3, 7 and -1.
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
    // A shift by 20 leaves the top 12 bits of the product, exactly the range 0 to 4095. Changing
    // kSlots means changing this shift too.
    static std::uint32_t Hash(std::uint32_t address) { return (address * 0x9E3779B1u) >> 20; }
    std::uint32_t AddressAt(int g) const { return static_cast<std::uint32_t>(m_sorted[g] >> 32); }
    int IndexAt(int g) const { return static_cast<int>(m_sorted[g] & 0xFFFFFFFFu); }

    int m_count;
    // Only the first m_count elements are set; the rest are left uninitialised.
    std::array<std::uint64_t, kMaxServiceTp> m_sorted;
    // Holds positions in m_sorted, not record indexes, with -1 for an empty slot.
    std::array<std::int16_t, kSlots> m_slot;
};

// Resolves raw tuning-record addresses exactly as a pass over the records in
// ascending order would: a service matched to record i holds i, and a later
// record whose address equals i takes it over. When every record sits at its own
// address (every image this encoder writes), the match is a division.
void ResolveServiceTp(Database& db, bool ownAddresses) {
    const int count = db.m_nServiceTpCount;
    if (ownAddresses) {
        for (int v = 0; v < db.m_nServiceCount; ++v) {
            ServiceRecord& s = db.m_Service[v];
            // The subtraction is unsigned, so an address below the base wraps round instead of
            // going negative, and the single test against count bounds k on both sides. The
            // remainder test rejects an address in the middle of a record.
            const std::uint32_t offset = static_cast<std::uint32_t>(s.serviceTp) - kServiceTpBase;
            const std::uint32_t k = offset / kServiceTpRecordSize;
            s.serviceTp = offset % kServiceTpRecordSize == 0 && k < static_cast<std::uint32_t>(count)
                              ? static_cast<std::int32_t>(k) : kNoServiceTp;
        }
    } else {
        const TpAddressIndex index(db);
        for (int v = 0; v < db.m_nServiceCount; ++v) {
            ServiceRecord& s = db.m_Service[v];
            // After a match the search continues with the record number itself as the address. If
            // record 3 has the service's address and record 7 has the address 3, the service goes
            // from 3 to 7. The loop ends because each match must have a higher index than the one
            // before.
            int matched = -1;
            for (int next = index.Next(static_cast<std::uint32_t>(s.serviceTp), matched); next >= 0;
                 next = index.Next(static_cast<std::uint32_t>(matched), matched))
                matched = next;
            s.serviceTp = matched >= 0 ? matched : kNoServiceTp;
        }
    }
    // From here on the table holds record numbers instead of receiver addresses, so this has to
    // come after the lookups, which need the raw values.
    for (int i = 0; i < count; ++i) db.m_ServiceTpAddr[i] = static_cast<std::uint32_t>(i);
}

// Antenna slot i and satellite slot i are decoded into the same position n, which keeps the two
// arrays parallel after the reordering. This also sets m_nTpCount, which the image does not supply
// directly.
void DecodeSatellites(const std::uint8_t* img, Database& db) {
    // Slots in use first, in slot order; the others keep their order behind them.
    int n = 0;
    // Every slot matches exactly one of the two passes, so n ends at kMaxSat and all positions are
    // filled. If slot 0 is free and slots 1 and 2 are in use, the order becomes 1, 2, 0.
    for (int pass = 1; pass >= 0; --pass)
        for (int i = 0; i < kMaxSat; ++i)
            if (AntennaInUse(img + kAntennaOffset + kAntennaRecordSize * i) == (pass == 1)) {
                DecodeAntenna(img + kAntennaOffset + kAntennaRecordSize * i, db.m_Antenna[n]);
                DecodeSat(img + kSatOffset + kSatRecordSize * i, db.m_Sat[n]);
                ++n;
            }
    // The slots in use now stand first, so the length of the leading run is their number.
    db.m_nSatCount = 0;
    while (db.m_nSatCount < kMaxSat && db.m_Antenna[db.m_nSatCount].inUse) ++db.m_nSatCount;

    for (int i = 0; i < db.m_nSatCount; ++i) {
        SatRecord& s = db.m_Sat[i];
        // The cap comes before the loops below, which use tpCount as the limit for reading
        // tpIndex.
        s.tpCount = std::min<std::uint16_t>(s.tpCount, kMaxTpPerSat);
    }
    // Keep only indexes that name a transponder in use. The count is the sum of
    // the tpCount values, so dropping an index lowers it and may put further
    // indexes out of range: repeat until nothing is dropped, or the file saved
    // from this model would open with fewer transponders than it shows.
    for (bool dropped = true; dropped;) {
        // For example, two satellites with the indexes {0, 1} and {3, 9} give a total of 4, which
        // drops 9; the total of 3 then drops 3; the total of 2 drops nothing and the loop ends.
        // Each repeat needs a count to have fallen, so it cannot run forever.
        int total = 0;
        for (int i = 0; i < db.m_nSatCount; ++i) total += db.m_Sat[i].tpCount;
        db.m_nTpCount = std::min(total, kMaxTp);
        dropped = false;
        for (int i = 0; i < db.m_nSatCount; ++i) {
            SatRecord& s = db.m_Sat[i];
            int kept = 0;
            // Compacts in place: kept never passes j, so no entry is overwritten before it has
            // been read. Entries freed at the end are set to 0xFFFF.
            for (int j = 0; j < s.tpCount; ++j)
                if (s.tpIndex[j] < db.m_nTpCount) s.tpIndex[kept++] = s.tpIndex[j];
            for (int j = kept; j < s.tpCount; ++j) s.tpIndex[j] = 0xFFFF;
            dropped = dropped || kept != s.tpCount;
            s.tpCount = static_cast<std::uint16_t>(kept);
        }
    }
    db.RebuildSatIdUsed();
}

// A count out of range becomes 0 and is not clamped: with a limit of 10, both 11 and -1 give 0
// while 10 stays 10. A nonsensical count thus yields an empty list rather than a full one of
// meaningless entries.
std::int32_t BoundedCount(std::int32_t count, std::int32_t limit) {
    return (count < 0 || count > limit) ? 0 : count;
}

}  // namespace

// The CRC starts at 0 and has no final inversion, so empty input gives 0 and the single byte 0x01
// gives 0xC0C1. The sliced loop and the byte loop compute the same function; slicing only saves
// steps.
std::uint16_t Crc16(std::span<const std::uint8_t> data) {
    const auto& t = kCrcTables;
    std::uint16_t crc = 0;
    std::size_t i = 0;
    for (; i + kCrcSlice <= data.size(); i += kCrcSlice) {
        const std::uint8_t* b = data.data() + i;
        // The CRC so far is 16 bits wide, so it affects just the first two bytes of the block.
        // Byte b[0] is followed by fifteen more bytes and uses t[15], down to b[15] with t[0].
        const unsigned x = crc ^ (b[0] | (b[1] << 8));
        crc = static_cast<std::uint16_t>(t[15][x & 0xFF] ^ t[14][x >> 8] ^ t[13][b[2]] ^ t[12][b[3]] ^ t[11][b[4]] ^
                                         t[10][b[5]] ^ t[9][b[6]] ^ t[8][b[7]] ^ t[7][b[8]] ^ t[6][b[9]] ^
                                         t[5][b[10]] ^ t[4][b[11]] ^ t[3][b[12]] ^ t[2][b[13]] ^ t[1][b[14]] ^
                                         t[0][b[15]]);
    }
    // Takes the last 0 to 15 bytes one at a time, or the whole input when it is shorter than a
    // slice.
    for (; i < data.size(); ++i) crc = static_cast<std::uint16_t>(t[0][(crc ^ data[i]) & 0xFF] ^ (crc >> 8));
    return crc;
}

// Decode reads this pattern as an empty model: counts of all 0xFF bytes are out of range and
// become 0, and the antenna area, which starts at kEmptyFfEnd, is zero and so has no slot in use.
void FillEmptyImage(ImageBytes image) {
    std::fill(image.begin(), image.begin() + kEmptyFfEnd, std::uint8_t{0xFF});
    std::fill(image.begin() + kEmptyFfEnd, image.end(), std::uint8_t{0x00});
}

std::vector<std::uint8_t> MakeEmptyImage() {
    std::vector<std::uint8_t> image(kImageSize);
    FillEmptyImage(ImageBytes(image.data(), kImageSize));
    return image;
}

// There is no error result: a count that is out of range is treated as 0. The order matters, since
// DecodeService leaves raw addresses that ResolveServiceTp replaces, and that step needs the
// address table read at the start.
void Decode(ConstImageBytes image, Database& db) {
    const std::uint8_t* img = image.data();

    db.m_nServiceTpCount = GetBE16(img + kServiceTpTableOffset);
    if (db.m_nServiceTpCount > kMaxServiceTp) db.m_nServiceTpCount = 0;
    const int serviceTpCount = db.m_nServiceTpCount;
    bool ownAddresses = true;
    for (int i = 0; i < serviceTpCount; ++i) {
        const std::uint32_t address = GetBE32(img + kServiceTpTableAddrOffset + kServiceTpTableEntrySize * i);
        db.m_ServiceTpAddr[i] = address;
        // Stays true only if every record is listed at the address ServiceTpAddress gives for its
        // position; one deviation sends ResolveServiceTp to the search by address.
        ownAddresses = ownAddresses && address == ServiceTpAddress(i);
    }
    // Clearing the tail keeps values from an earlier use of the same Database from showing
    // through; the unused tuning records below are reset likewise.
    std::fill(db.m_ServiceTpAddr.begin() + serviceTpCount, db.m_ServiceTpAddr.end(), 0u);

    for (int f = 0; f < kFavLists; ++f) {
        db.m_nFavCount[f] = BoundedCount(static_cast<std::int32_t>(GetBE32(img + kFavCountOffset + 4 * f)), kFavCapacity);
        GetBE16Array(img + kFavEntryOffset + kFavListStride * f, db.m_FavEntry[f]);
    }

    DecodeSatellites(img, db);

    for (int k = 0; k < kMaxTp; ++k) DecodeTp(img + kTpOffset + kTpRecordSize * k, db.m_Tp[k]);

    for (int k = 0; k < serviceTpCount; ++k)
        DecodeServiceTp(img + kServiceTpOffset + kServiceTpRecordSize * k, db.m_ServiceTp[k]);
    std::fill(db.m_ServiceTp.begin() + serviceTpCount, db.m_ServiceTp.end(), ServiceTpRecord{});

    // Service records are stored in table order: the TV table's, then the radio table's.
    const std::int32_t counts[2] = {
        BoundedCount(static_cast<std::int32_t>(GetBE32(img + kTvTableOffset)), kMaxTv),
        BoundedCount(static_cast<std::int32_t>(GetBE32(img + kRadioTableOffset)), kMaxRadio),
    };
    // The slot number runs on across both tables, so 3 TV and 2 radio services get the entries 0,
    // 1, 2 and 3, 4. The addresses stored in the tables are not consulted.
    int slot = 0;
    for (int list = 0; list < 2; ++list) {
        ServiceTable& table = db.m_ServiceTable[list];
        table.count = counts[list];
        for (int j = 0; j < table.count; ++j) {
            DecodeService(img + kServiceOffset + kServiceRecordSize * slot, db.m_Service[slot]);
            table.entry[j] = slot++;
        }
        std::fill(table.entry.begin() + table.count, table.entry.end(), 0);
    }
    db.m_nServiceCount = slot;
    std::memset(static_cast<void*>(db.m_Service.data() + slot), 0xFF, sizeof(ServiceRecord) * (kMaxService - slot));

    ResolveServiceTp(db, ownAddresses);

    // Favourite entries that name no channel are dropped; the order of the rest is kept.
    for (int f = 0; f < kFavLists; ++f) {
        // Compacts in the same way as the transponder indexes, but freed entries become 0. The
        // count is replaced last because the clearing loop still needs the old one.
        auto& entries = db.m_FavEntry[f];
        int kept = 0;
        for (int j = 0; j < db.m_nFavCount[f]; ++j)
            if (db.ResolveFavEntry(entries[j]) >= 0) entries[kept++] = entries[j];
        for (int j = kept; j < db.m_nFavCount[f]; ++j) entries[j] = 0;
        db.m_nFavCount[f] = kept;
    }
}

namespace {

// Writes the image front to back, each byte once: regions in ascending order,
// the gaps between them filled with what an empty image holds there.
class ImageWriter {
public:
    explicit ImageWriter(ImageBytes image) : m_img(image.data()) {}
    // The next n bytes, which the caller writes in full.
    std::uint8_t* Take(std::size_t n) {
        // There is no bounds check: the static_asserts below and the bounded counts in Encode keep
        // the position inside the image. The pointer stays usable after later calls because the
        // writer does not own or move the buffer.
        std::uint8_t* p = m_img + m_at;
        m_at += n;
        return p;
    }
    // Fills up to `end` (the empty image's bytes: 0xFF, from kEmptyFfEnd on 0x00).
    void FillTo(std::size_t end) {
        // If m_at is 4 bytes before kEmptyFfEnd and end is 6 bytes after it, this writes four 0xFF
        // and then six 0x00. An end before the current position is not allowed, as the unsigned
        // length would wrap.
        if (m_at < kEmptyFfEnd) {
            const std::size_t ffEnd = std::min(end, kEmptyFfEnd);
            std::memset(m_img + m_at, 0xFF, ffEnd - m_at);
            m_at = ffEnd;
        }
        std::memset(m_img + m_at, 0x00, end - m_at);
        m_at = end;
    }
    std::size_t At() const { return m_at; }

private:
    std::uint8_t* m_img;
    // Offset of the next unwritten byte; it only moves forward.
    std::size_t m_at = 0;
};

// The regions Encode writes, in the order it writes them.
static_assert(kServiceOffset + kServiceRecordSize * kServiceSlots <= kServiceTpOffset);
// Each region must end no later than the next begins, because FillTo cannot go back.
static_assert(kServiceTpOffset + kServiceTpRecordSize * kServiceTpSlots <= kAllocMapOffset);
static_assert(kAllocMapOffset + kAllocMapSize <= kTvTableOffset);
static_assert(kTvTableOffset + kServiceTableSize <= kRadioTableOffset);
static_assert(kRadioTableOffset + kServiceTableSize <= kZeroGapOffset);
static_assert(kZeroGapOffset + kZeroGapSize <= kServiceTpTableOffset);
static_assert(kServiceTpTableAddrOffset + kServiceTpTableEntrySize * kServiceTpSlots <= kFavCountOffset);
static_assert(kFavCountOffset + kFavBlockSize <= kSatHeaderOffset);
// The header must directly precede its records: PutBlockHeader writes four bytes, two of
// kBlockMagic and two of CRC.
static_assert(kSatHeaderOffset + 4 == kSatOffset && kSatOffset + kSatBlockSize <= kTpHeaderOffset);
static_assert(kSatRecordSize * kMaxSat == kSatBlockSize && kTpRecordSize * kMaxTp == kTpBlockSize);
static_assert(kTpHeaderOffset + 4 == kTpOffset && kTpOffset + kTpBlockSize <= kAntennaOffset);
// This equality lets the unused antenna slots come out as zero while everything before them is
// filled with 0xFF.
static_assert(kEmptyFfEnd == kAntennaOffset && kAntennaOffset + kAntennaRecordSize * kMaxSat <= kImageSize);
static_assert(kServiceTableHeaderSize + kServiceTableEntrySize * kMaxTv <= kServiceTableSize);

// The block must be finished, filler included, before this is called, because the CRC is taken
// from the bytes as they stand.
void PutBlockHeader(std::uint8_t* header, std::span<const std::uint8_t> block) {
    header[0] = kBlockMagic;
    header[1] = kBlockMagic;
    PutBE16(header + 2, Crc16(block));
}

}  // namespace

// Services are renumbered by their place in the tables: TV entries {5, 2} put record 5 in slot 0
// and record 2 in slot 1. Since Decode numbers slots the same way, the channel order survives a
// round trip.
void Encode(const Database& db, ImageBytes image) {
    const ServiceTable& tv = db.m_ServiceTable[kListTv];
    const ServiceTable& radio = db.m_ServiceTable[kListRadio];
    const int tvCount = BoundedCount(tv.count, kMaxTv);
    const int radioCount = BoundedCount(radio.count, kMaxRadio);
    const int satCount = BoundedCount(db.m_nSatCount, kMaxSat);
    const int tpCount = BoundedCount(db.m_nTpCount, kMaxTp);
    const int serviceTpCount = std::min<int>(db.m_nServiceTpCount, kMaxServiceTp);
    // The allocation map and the satIndex pass go by the counts as the model holds them.
    const int modelServiceCount =
        static_cast<int>(std::clamp<std::int64_t>(std::int64_t{tv.count} + radio.count, 0, kMaxService));

    // satIndex of every referenced tuning record: the last satellite with its id.
    std::array<std::int16_t, kMaxServiceTp> satIndex;
    satIndex.fill(-1);
    {
        std::array<std::int16_t, 256> lastSatWithId;
        lastSatWithId.fill(-1);
        // Later satellites overwrite earlier ones, so of two with the same id the higher position
        // wins.
        for (int i = 0; i < std::clamp(db.m_nSatCount, 0, kMaxSat); ++i)
            lastSatWithId[db.m_Sat[i].id] = static_cast<std::int16_t>(i);
        for (int v = 0; v < modelServiceCount; ++v) {
            const std::int32_t k = db.m_Service[v].serviceTp;
            // Skips services without a tuning record, whose serviceTp is outside the array. A
            // record that stays at -1 keeps its own satIndex when it is written.
            if (k < 0 || k >= kMaxServiceTp) continue;
            if (const std::int16_t sat = lastSatWithId[db.m_ServiceTp[k].satId]; sat >= 0) satIndex[k] = sat;
        }
    }

    ImageWriter out(image);
    std::uint8_t* const img = image.data();

    int slot = 0;
    for (const auto* table : {&tv, &radio}) {
        const int count = table == &tv ? tvCount : radioCount;
        for (int j = 0; j < count; ++j, ++slot) {
            const std::int32_t v = table->entry[j];
            // An entry that names no record still uses up its slot, filled with 0xFF. Skipping the
            // slot would shift the later services away from the addresses written in the tables
            // below.
            if (v < 0 || v >= kMaxService) {
                out.FillTo(kServiceOffset + kServiceRecordSize * (slot + 1));
                continue;
            }
            const ServiceRecord& s = db.m_Service[v];
            // The test uses the model's count, so a number beyond the records in use is stored as
            // kUnmatchedTpAddress.
            const bool known = s.serviceTp >= 0 && s.serviceTp < db.m_nServiceTpCount;
            EncodeService(s, known ? ServiceTpAddress(s.serviceTp) : kUnmatchedTpAddress, out.Take(kServiceRecordSize));
        }
    }

    out.FillTo(kServiceTpOffset);
    for (int k = 0; k < serviceTpCount; ++k) {
        const ServiceTpRecord& t = db.m_ServiceTp[k];
        EncodeServiceTp(t, satIndex[k] >= 0 ? static_cast<std::uint16_t>(satIndex[k]) : t.satIndex,
                        out.Take(kServiceTpRecordSize));
    }

    out.FillTo(kAllocMapOffset);
    WriteAllocMap(out.Take(kAllocMapSize), modelServiceCount, serviceTpCount);

    slot = 0;
    // Repeats the numbering of the service loop above, with slot again running on from TV to
    // radio, so each entry points at the record written for it.
    for (auto [offset, count] : {std::pair{kTvTableOffset, tvCount}, std::pair{kRadioTableOffset, radioCount}}) {
        out.FillTo(offset);
        PutBE32(out.Take(kServiceTableHeaderSize), static_cast<std::uint32_t>(count));
        for (int j = 0; j < count; ++j) PutBE32(out.Take(kServiceTableEntrySize), ServiceAddress(slot++));
    }

    out.FillTo(kZeroGapOffset);
    // Written explicitly because this gap lies below kEmptyFfEnd, where FillTo would put 0xFF.
    std::memset(out.Take(kZeroGapSize), 0, kZeroGapSize);

    out.FillTo(kServiceTpTableOffset);
    std::uint8_t* tpTable = out.Take(kServiceTpTableHeaderSize);
    PutBE16(tpTable, db.m_nServiceTpCount);
    PutBE16(tpTable + 2, 0);
    for (int k = 0; k < serviceTpCount; ++k) PutBE32(out.Take(kServiceTpTableEntrySize), ServiceTpAddress(k));

    out.FillTo(kFavCountOffset);
    std::uint8_t* fav = out.Take(kFavBlockSize);
    for (int f = 0; f < kFavLists; ++f) {
        PutBE32(fav + 4 * f, static_cast<std::uint32_t>(db.m_nFavCount[f]));
        PutBE16Array(db.m_FavEntry[f], fav + (kFavEntryOffset - kFavCountOffset) + kFavListStride * f);
    }

    out.FillTo(kSatHeaderOffset);
    // Only reserves the header. Its CRC covers the whole block, including the 0xFF of unused
    // records, so it is filled in through img after FillTo has completed the block. The
    // transponder block below works the same way.
    out.Take(kSatOffset - kSatHeaderOffset);
    for (int i = 0; i < satCount; ++i) EncodeSat(db.m_Sat[i], out.Take(kSatRecordSize));
    out.FillTo(kSatOffset + kSatBlockSize);
    PutBlockHeader(img + kSatHeaderOffset, {img + kSatOffset, kSatBlockSize});

    out.FillTo(kTpHeaderOffset);
    out.Take(kTpOffset - kTpHeaderOffset);
    for (int k = 0; k < tpCount; ++k) EncodeTp(db.m_Tp[k], out.Take(kTpRecordSize));
    out.FillTo(kTpOffset + kTpBlockSize);
    PutBlockHeader(img + kTpHeaderOffset, {img + kTpOffset, kTpBlockSize});

    out.FillTo(kAntennaOffset);
    // The slots after satCount are left to the final FillTo, which zeroes them; their in-use bit
    // is then clear and DecodeSatellites does not count them.
    for (int i = 0; i < satCount; ++i) EncodeAntenna(db.m_Antenna[i], out.Take(kAntennaRecordSize));
    out.FillTo(kImageSize);
}

std::vector<std::uint8_t> EncodeImage(const Database& db) {
    // Sized in advance because ImageWriter writes through a plain pointer and cannot grow the
    // vector.
    std::vector<std::uint8_t> image(image::kImageSize);
    Encode(db, ImageBytes(image.data(), image.size()));
    return image;
}

}  // namespace korvel
