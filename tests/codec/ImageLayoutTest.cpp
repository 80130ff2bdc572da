// SPDX-License-Identifier: GPL-3.0-or-later
// Where each field lands in the image, and the fixed bytes the encoder writes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "core/ImageCodec.h"
#include "core/Invariants.h"

using namespace korvel;
using namespace korvel::image;

namespace {

// One satellite with one transponder, one TV service on one tuning record: every
// record kind is written once, with all its fields zero.
std::unique_ptr<Database> OneOfEachZeroed() {
    auto db = std::make_unique<Database>();
    db->m_nSatCount = 1;
    // Set here because it cannot be a field under test: the baseline antenna is already in use, so
    // inUse has no entry in FieldCases.
    db->m_Antenna[0].inUse = 1;
    db->m_Sat[0].tpCount = 1;
    db->m_nTpCount = 1;
    db->m_nServiceTpCount = 1;
    db->m_nServiceCount = 1;
    db->m_ServiceTable[kListTv].count = 1;
    db->RebuildSatIdUsed();
    return db;
}

// One field and the place it must occupy. The mask may run on into the next byte: diseqcMini is
// two bits wide and starts at byte 5 of the antenna record with {0x01, 0x80}, the lowest bit of
// byte 5 followed by the highest bit of byte 6.
struct FieldCase {
    // Also becomes the test name, so it must be unique and made of letters, digits and
    // underscores.
    std::string name;
    std::function<void(Database&)> setAllOnes;
    // Widens the field to unsigned, so that fields of different widths share one signature and one
    // comparison.
    std::function<unsigned(const Database&)> read;
    unsigned allOnes;
    std::size_t offset;            // first byte of the field's bits
    std::vector<std::uint8_t> mask;  // the bits the field occupies, from offset on
};

// Start of record 0 in each table. OneOfEachZeroed fills just that record, so an offset in the
// table below is one of these plus the byte within the record.
constexpr std::size_t kAnt = kAntennaOffset;
constexpr std::size_t kTp = kTpOffset;
constexpr std::size_t kStp = kServiceTpOffset;
constexpr std::size_t kSvc = kServiceOffset;

// For a new entry, the value set, allOnes and the number of mask bits have to agree. favMask, for
// example, is set to 0x7F, seven ones, and its mask {0x07, 0xF0} has three bits in byte 10 and
// four in byte 11. Masks of neighbouring fields must not overlap: those in byte 5 of the antenna
// record, 0xC0, 0x30, 0x08, 0x04, 0x02 and 0x01, add up to 0xFF.
std::vector<FieldCase> FieldCases() {
    // clang-format off
    return {
        {"antAux1", [](Database& d) { d.m_Antenna[0].antAux1 = 3; }, [](const Database& d) { return unsigned{d.m_Antenna[0].antAux1}; }, 3, kAnt + 5, {0xC0}},
        {"lnbPower", [](Database& d) { d.m_Antenna[0].lnbPower = 3; }, [](const Database& d) { return unsigned{d.m_Antenna[0].lnbPower}; }, 3, kAnt + 5, {0x30}},
        {"tone22k", [](Database& d) { d.m_Antenna[0].tone22k = 1; }, [](const Database& d) { return unsigned{d.m_Antenna[0].tone22k}; }, 1, kAnt + 5, {0x08}},
        {"antAux2", [](Database& d) { d.m_Antenna[0].antAux2 = 1; }, [](const Database& d) { return unsigned{d.m_Antenna[0].antAux2}; }, 1, kAnt + 5, {0x04}},
        {"switch012", [](Database& d) { d.m_Antenna[0].switch012 = 1; }, [](const Database& d) { return unsigned{d.m_Antenna[0].switch012}; }, 1, kAnt + 5, {0x02}},
        {"diseqcMini", [](Database& d) { d.m_Antenna[0].diseqcMini = 3; }, [](const Database& d) { return unsigned{d.m_Antenna[0].diseqcMini}; }, 3, kAnt + 5, {0x01, 0x80}},
        {"diseqcMode", [](Database& d) { d.m_Antenna[0].diseqcMode = 7; }, [](const Database& d) { return unsigned{d.m_Antenna[0].diseqcMode}; }, 7, kAnt + 6, {0x70}},
        {"diseqcPort", [](Database& d) { d.m_Antenna[0].diseqcPort = 7; }, [](const Database& d) { return unsigned{d.m_Antenna[0].diseqcPort}; }, 7, kAnt + 6, {0x0E}},
        {"searchMode", [](Database& d) { d.m_Antenna[0].searchMode = 3; }, [](const Database& d) { return unsigned{d.m_Antenna[0].searchMode}; }, 3, kAnt + 6, {0x01, 0x80}},
        {"antAux3", [](Database& d) { d.m_Antenna[0].antAux3 = 1; }, [](const Database& d) { return unsigned{d.m_Antenna[0].antAux3}; }, 1, kAnt + 7, {0x40}},
        {"antAux4", [](Database& d) { d.m_Antenna[0].antAux4 = 3; }, [](const Database& d) { return unsigned{d.m_Antenna[0].antAux4}; }, 3, kAnt + 7, {0x30}},
        {"antAux5", [](Database& d) { d.m_Antenna[0].antAux5 = 3; }, [](const Database& d) { return unsigned{d.m_Antenna[0].antAux5}; }, 3, kAnt + 7, {0x06}},
        {"antAux6", [](Database& d) { d.m_Antenna[0].antAux6 = 3; }, [](const Database& d) { return unsigned{d.m_Antenna[0].antAux6}; }, 3, kAnt + 7, {0x01, 0x80}},
        {"lnbFreqHigh", [](Database& d) { d.m_Antenna[0].lnbFreqHigh = 0xFFFF; }, [](const Database& d) { return unsigned{d.m_Antenna[0].lnbFreqHigh}; }, 0xFFFF, kAnt + 2, {0xFF, 0xFF}},
        {"tpPolarH", [](Database& d) { d.m_Tp[0].polarH = 1; }, [](const Database& d) { return unsigned{d.m_Tp[0].polarH}; }, 1, kTp + 6, {0x80}},
        {"tpFec", [](Database& d) { d.m_Tp[0].fec = 15; }, [](const Database& d) { return unsigned{d.m_Tp[0].fec}; }, 15, kTp + 6, {0x78}},
        {"tpAux", [](Database& d) { d.m_Tp[0].tpAux = 3; }, [](const Database& d) { return unsigned{d.m_Tp[0].tpAux}; }, 3, kTp + 6, {0x03}},
        {"tpSymbolRate", [](Database& d) { d.m_Tp[0].symbolRate = 0xFFFF; }, [](const Database& d) { return unsigned{d.m_Tp[0].symbolRate}; }, 0xFFFF, kTp + 4, {0xFF, 0xFF}},
        {"stpAux0", [](Database& d) { d.m_ServiceTp[0].stpAux0 = 1; }, [](const Database& d) { return unsigned{d.m_ServiceTp[0].stpAux0}; }, 1, kStp + 16, {0x80}},
        {"stpPolarH", [](Database& d) { d.m_ServiceTp[0].polarH = 1; }, [](const Database& d) { return unsigned{d.m_ServiceTp[0].polarH}; }, 1, kStp + 16, {0x40}},
        {"stpAux1", [](Database& d) { d.m_ServiceTp[0].stpAux1 = 3; }, [](const Database& d) { return unsigned{d.m_ServiceTp[0].stpAux1}; }, 3, kStp + 16, {0x30}},
        {"stpFec", [](Database& d) { d.m_ServiceTp[0].fec = 15; }, [](const Database& d) { return unsigned{d.m_ServiceTp[0].fec}; }, 15, kStp + 16, {0x0F}},
        {"stpAux2", [](Database& d) { d.m_ServiceTp[0].stpAux2 = 0xFF; }, [](const Database& d) { return unsigned{d.m_ServiceTp[0].stpAux2}; }, 0xFF, kStp + 17, {0xFF}},
        {"stpAux3", [](Database& d) { d.m_ServiceTp[0].stpAux3 = 0xFF; }, [](const Database& d) { return unsigned{d.m_ServiceTp[0].stpAux3}; }, 0xFF, kStp + 18, {0xFF}},
        {"opaqueId", [](Database& d) { d.m_ServiceTp[0].opaqueId = 0xFFFF; }, [](const Database& d) { return unsigned{d.m_ServiceTp[0].opaqueId}; }, 0xFFFF, kStp + 2, {0xFF, 0xFF}},
        {"svcAux1", [](Database& d) { d.m_Service[0].svcAux1 = 3; }, [](const Database& d) { return unsigned{d.m_Service[0].svcAux1}; }, 3, kSvc + 10, {0x60}},
        {"svcAux2", [](Database& d) { d.m_Service[0].svcAux2 = 1; }, [](const Database& d) { return unsigned{d.m_Service[0].svcAux2}; }, 1, kSvc + 10, {0x10}},
        {"svcAux3", [](Database& d) { d.m_Service[0].svcAux3 = 1; }, [](const Database& d) { return unsigned{d.m_Service[0].svcAux3}; }, 1, kSvc + 10, {0x08}},
        {"favMask", [](Database& d) { d.m_Service[0].favMask = 0x7F; }, [](const Database& d) { return unsigned{d.m_Service[0].favMask}; }, 0x7F, kSvc + 10, {0x07, 0xF0}},
        {"parentalLock", [](Database& d) { d.m_Service[0].parentalLock = 1; }, [](const Database& d) { return unsigned{d.m_Service[0].parentalLock}; }, 1, kSvc + 11, {0x08}},
        {"svcAux4", [](Database& d) { d.m_Service[0].svcAux4 = 1; }, [](const Database& d) { return unsigned{d.m_Service[0].svcAux4}; }, 1, kSvc + 11, {0x04}},
        {"svcAux5", [](Database& d) { d.m_Service[0].svcAux5 = 1; }, [](const Database& d) { return unsigned{d.m_Service[0].svcAux5}; }, 1, kSvc + 11, {0x02}},
        {"scrambled", [](Database& d) { d.m_Service[0].scrambled = 1; }, [](const Database& d) { return unsigned{d.m_Service[0].scrambled}; }, 1, kSvc + 11, {0x01}},
        {"auxPid", [](Database& d) { d.m_Service[0].auxPid = 0xFFFF; }, [](const Database& d) { return unsigned{d.m_Service[0].auxPid}; }, 0xFFFF, kSvc + 6, {0xFF, 0xFF}},
    };
    // clang-format on
}

// Empty on purpose: the base class carries the FieldCase, and the suite runs once for each entry
// of FieldCases.
class FieldLayout : public ::testing::TestWithParam<FieldCase> {};

// Setting one field to all ones changes exactly its bits in the image, and
// decoding reads it back.
TEST_P(FieldLayout, FieldOccupiesExactlyItsBits) {
    const FieldCase& c = GetParam();
    // Both images come from identically built models, so whatever differs between them is due to
    // the one field set in the second.
    auto base = OneOfEachZeroed();
    const auto before = EncodeImage(*base);
    auto db = OneOfEachZeroed();
    c.setAllOnes(*db);
    const auto after = EncodeImage(*db);

    for (std::size_t i = 0; i < kImageSize; ++i) {
        // Each header is two 0xA5 bytes and a two-byte CRC. A changed record changes the CRC of
        // its block, which would otherwise count as a stray difference;
        // BlockHeadersCarryTheCrcOfTheirBlocks checks these bytes instead.
        if (i >= kSatHeaderOffset && i < kSatHeaderOffset + 4) continue;  // CRCs follow the blocks
        if (i >= kTpHeaderOffset && i < kTpHeaderOffset + 4) continue;
        // k wraps to a huge value for bytes before the field, so the test i >= c.offset must come
        // before k is used. For diseqcMini, i = kAnt + 6 gives k = 1 and mask 0x80.
        const std::size_t k = i - c.offset;
        const std::uint8_t mask = (i >= c.offset && k < c.mask.size()) ? c.mask[k] : 0;
        // The field was zero in the first image, so the XOR yields exactly the bits that are now
        // one. A mask of 0 means the byte must not have changed at all.
        ASSERT_EQ(static_cast<std::uint8_t>(before[i] ^ after[i]), mask) << "offset 0x" << std::hex << i;
    }
    auto back = std::make_unique<Database>();
    Decode(ConstImageBytes(after.data(), kImageSize), *back);
    EXPECT_EQ(c.read(*back), c.allOnes);
}

INSTANTIATE_TEST_SUITE_P(Bits, FieldLayout, ::testing::ValuesIn(FieldCases()),
                         [](const auto& info) { return info.param.name; });

// Walks the image of a model without records region by region. In the allocation map each slot has
// a two-bit code, and 0x55 is 01 four times over, that is four free slots.
TEST(ImageLayout, EmptyModelWritesTheFixedBytes) {
    auto db = std::make_unique<Database>();
    const auto img = EncodeImage(*db);
    const std::uint8_t* map = img.data() + kAllocMapOffset;
    EXPECT_EQ(map[0], 2);
    EXPECT_EQ(map[1], 2);
    EXPECT_EQ(map[2], 2);
    for (std::size_t b = 3; b < 2092; ++b) {
        // A group is 512 bytes, or 2048 slots, followed by one zero byte: 3 + 512 = 515, then
        // every 513 bytes, 1028 and 1541.
        const bool separator = b == 515 || b == 1028 || b == 1541;
        ASSERT_EQ(map[b], separator ? 0x00 : 0x55) << "map byte " << b;
    }
    for (std::size_t b = 2092; b < kAllocMapSize; ++b) EXPECT_EQ(map[b], 0x00) << "map byte " << b;
    for (std::size_t i = 0; i < kZeroGapSize; ++i) ASSERT_EQ(img[kZeroGapOffset + i], 0x00);
    EXPECT_EQ(GetBE32(&img[kTvTableOffset]), 0u);
    EXPECT_EQ(GetBE32(&img[kRadioTableOffset]), 0u);
    // A 32-bit read covers both the 16-bit count and the two zero bytes after it, which
    // TuningRecordMapAndTableFollowTheCount reads separately.
    EXPECT_EQ(GetBE32(&img[kServiceTpTableOffset]), 0u);
    for (int f = 0; f < kFavLists; ++f) EXPECT_EQ(GetBE32(&img[kFavCountOffset + 4 * f]), 0u);
    for (std::size_t i = kFavEntryOffset; i < kFavEntryOffset + 2100; ++i) ASSERT_EQ(img[i], 0x00);
    for (std::size_t i = kEmptyFfEnd; i < kImageSize; ++i) ASSERT_EQ(img[i], 0x00);
    for (std::size_t i = 0x4AB3E; i < kSatHeaderOffset; ++i) ASSERT_EQ(img[i], 0xFF);
}

// Expected allocation map for a given number of TV and radio services.
struct MapCase {
    int tv, radio;
    // 3 once all 2048 slots of the first or second group are taken, otherwise 2.
    std::uint8_t byte0, byte1;
    // Four slots share a byte, so this is the service total divided by four, rounded down: 2047
    // services fill 511 bytes and leave the next one mixed.
    std::size_t fullBytes;  // service code bytes that are 0xAA
};

class AllocationMap : public ::testing::TestWithParam<MapCase> {};

TEST_P(AllocationMap, MarksTheServiceSlotsInUse) {
    const MapCase c = GetParam();
    auto db = std::make_unique<Database>();
    db->m_ServiceTable[kListTv].count = c.tv;
    db->m_ServiceTable[kListRadio].count = c.radio;
    for (int j = 0; j < c.tv; ++j) db->m_ServiceTable[kListTv].entry[j] = j;
    // Radio entries go on where the TV ones stop, so each service is listed once and slots 0 to n
    // - 1 are the ones in use.
    for (int j = 0; j < c.radio; ++j) db->m_ServiceTable[kListRadio].entry[j] = c.tv + j;
    db->m_nServiceCount = c.tv + c.radio;
    for (int v = 0; v < db->m_nServiceCount; ++v) {
        db->m_Service[v].isRadio = v >= c.tv;
        // This model has no tuning records, so no service may refer to one.
        db->m_Service[v].serviceTp = kNoServiceTp;
    }
    const auto img = EncodeImage(*db);
    const std::uint8_t* map = img.data() + kAllocMapOffset;
    EXPECT_EQ(map[0], c.byte0);
    EXPECT_EQ(map[1], c.byte1);
    // Unlike the first two bytes this one stays 2, even in the case with 4096 TV and 2048 radio
    // services, where all three groups are full.
    EXPECT_EQ(map[2], 2);
    const int n = c.tv + c.radio;
    for (int s = 0; s < kMaxService; ++s) {
        // Codes run from the top bits of a byte downwards. Slot 2049 lies in group 1 with
        // remainder 1, so it is in that group's first byte, shifted down by 4.
        const std::size_t byte = kAllocGroupFirstByte + kAllocGroupStride * (s / 2048) + (s % 2048) / 4;
        const unsigned code = (map[byte] >> (6 - 2 * (s % 4))) & 3;
        // Code 2 is a slot in use and 1 a free one, hence 0xAA and 0x55 for a byte of four equal
        // slots.
        ASSERT_EQ(code, s < n ? 2u : 1u) << "slot " << s;
    }
    std::size_t full = 0;
    // Looks at the 512 code bytes of each group and leaves out the separators between them.
    for (int g = 0; g < 3; ++g)
        for (std::size_t b = 0; b < 512; ++b) full += map[kAllocGroupFirstByte + kAllocGroupStride * g + b] == 0xAA;
    EXPECT_EQ(full, c.fullBytes);
}

// The totals sit on both sides of the group limits: 2047 and 2048, 4095 and 4096, then every slot
// taken, and a single service that fills no byte. In the second case the radio service is the one
// that completes the first group.
INSTANTIATE_TEST_SUITE_P(Counts, AllocationMap,
                         ::testing::Values(MapCase{2047, 0, 2, 2, 511}, MapCase{2047, 1, 3, 2, 512},
                                           MapCase{4095, 0, 3, 2, 1023}, MapCase{4096, 0, 3, 3, 1024},
                                           MapCase{4096, 2048, 3, 3, 1536}, MapCase{1, 0, 2, 2, 0}));

TEST(ImageLayout, TuningRecordMapAndTableFollowTheCount) {
    auto db = std::make_unique<Database>();
    db->m_nServiceTpCount = 5;
    const auto img = EncodeImage(*db);
    const std::uint8_t* map = img.data() + kAllocMapOffset;
    EXPECT_EQ(map[kAllocTuningFirstByte], 0xAA);
    EXPECT_EQ(map[kAllocTuningFirstByte + 1], 0x95);  // slot 4 used, 5..7 free
    EXPECT_EQ(GetBE16(&img[kServiceTpTableOffset]), 5);
    EXPECT_EQ(GetBE16(&img[kServiceTpTableOffset + 2]), 0);
    // The table holds addresses rather than indexes, 20 bytes apart to match the record size:
    // record 4 is at 0xBFD90050.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(GetBE32(&img[kServiceTpTableAddrOffset + 4 * k]), 0xBFD90000u + 20 * k);
    // Entry 5, the first one past the count, is all ones and not zero.
    EXPECT_EQ(GetBE32(&img[kServiceTpTableAddrOffset + 20]), 0xFFFFFFFFu);
    for (int k = 0; k < 5; ++k) {
        const std::uint8_t* r = &img[kServiceTpOffset + 20 * k];
        // The records were left at their defaults, yet each must start with 0x00, 0x01 and have
        // zeros in bytes 6 to 11.
        EXPECT_EQ(r[0], 0x00);
        EXPECT_EQ(r[1], 0x01);
        for (int b = 6; b < 12; ++b) EXPECT_EQ(r[b], 0x00);
    }
}

TEST(ImageLayout, ServiceTuningAddressSatelliteAndAntennaSlots) {
    auto db = std::make_unique<Database>();
    db->m_nServiceTpCount = 4;
    db->m_nServiceCount = 1;
    db->m_ServiceTable[kListTv].count = 1;
    db->m_Service[0].serviceTp = 3;
    db->m_nSatCount = 6;
    // The last of six slots is the one examined, so a wrong record stride would show up. Slot i
    // gets id 10 + i in both the satellite and its antenna, which makes 15 the value to look for.
    for (int i = 0; i < 6; ++i) {
        db->m_Sat[i].id = static_cast<std::uint8_t>(10 + i);
        db->m_Antenna[i].satId = 10u + i;
        db->m_Antenna[i].inUse = 1;
    }
    // Fifteen characters fill the name field completely, leaving no room for a terminator.
    SetName(db->m_Sat[5].name, "ABCDEFGHIJKLMNO");
    const auto img = EncodeImage(*db);
    // The service stores the address of tuning record 3: 0xBFD90000 + 3 * 20 = 0xBFD9003C.
    EXPECT_EQ(GetBE32(&img[12]), 0xBFD9003Cu);
    // Satellite slot 5: the id, then the 15 name bytes. The byte at +16 follows the name directly
    // and must be 0xFF, so a terminator written there would be caught.
    EXPECT_EQ(img[0x60856], 15);
    EXPECT_EQ(std::string(img.begin() + 0x60857, img.begin() + 0x60866), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(img[0x60856 + 16], 0xFF);
    EXPECT_EQ(img[0x60856 + 17], 0xFF);
    EXPECT_EQ(img[0x60856 + 21], 0xFF);
    EXPECT_EQ(img[0xA003C + 4], 15);
    EXPECT_EQ(img[0xA003C + 7] & 0x08, 0x08);

    auto back = std::make_unique<Database>();
    Decode(ConstImageBytes(img.data(), kImageSize), *back);
    EXPECT_EQ(NameText(back->m_Sat[5].name), "ABCDEFGHIJKLMNO");
    // Decoding turns the address back into an index: 0x3C / 20 = 3.
    EXPECT_EQ(back->m_Service[0].serviceTp, 3);
}

TEST(ImageLayout, BlockHeadersCarryTheCrcOfTheirBlocks) {
    auto db = OneOfEachZeroed();
    // Values other than those of an empty model, so that a header with a constant CRC could not
    // pass.
    db->m_Sat[0].id = 7;
    db->m_Antenna[0].satId = 7;
    db->m_Tp[0].freq = 11778;
    const auto img = EncodeImage(*db);
    // Computed over the encoded bytes, not the model, so the header must match what is actually in
    // the image.
    const std::uint16_t satCrc = Crc16({img.data() + kSatOffset, kSatBlockSize});
    const std::uint16_t tpCrc = Crc16({img.data() + kTpOffset, kTpBlockSize});
    EXPECT_NE(satCrc, 0x1B21);  // not the empty block's
    const std::uint8_t satHeader[] = {0xA5, 0xA5, static_cast<std::uint8_t>(satCrc >> 8), static_cast<std::uint8_t>(satCrc)};
    const std::uint8_t tpHeader[] = {0xA5, 0xA5, static_cast<std::uint8_t>(tpCrc >> 8), static_cast<std::uint8_t>(tpCrc)};
    EXPECT_TRUE(std::equal(satHeader, satHeader + 4, img.begin() + kSatHeaderOffset));
    EXPECT_TRUE(std::equal(tpHeader, tpHeader + 4, img.begin() + kTpHeaderOffset));
}

// Slots are handed out along the TV list first and then the radio list, whatever the order in
// m_Service. The lists 4, 0, 2 and 1, 3 therefore put those services into slots 0 to 4, and both
// tables then point at consecutive slots.
TEST(ImageLayout, EncoderRenumbersSlotsInListOrder) {
    auto db = std::make_unique<Database>();
    db->m_nServiceCount = 5;
    db->m_ServiceTable[kListTv].count = 3;
    db->m_ServiceTable[kListTv].entry[0] = 4;
    db->m_ServiceTable[kListTv].entry[1] = 0;
    db->m_ServiceTable[kListTv].entry[2] = 2;
    db->m_ServiceTable[kListRadio].count = 2;
    db->m_ServiceTable[kListRadio].entry[0] = 1;
    db->m_ServiceTable[kListRadio].entry[1] = 3;
    for (int v = 0; v < 5; ++v) {
        // The id marks where a service came from, so 104 in slot 0 shows that service 4 was moved
        // there.
        db->m_Service[v].serviceId = static_cast<std::uint16_t>(100 + v);
        db->m_Service[v].isRadio = v == 1 || v == 3;
        db->m_Service[v].serviceTp = kNoServiceTp;
    }
    const auto img = EncodeImage(*db);
    const int expected[] = {104, 100, 102, 101, 103};
    for (int s = 0; s < 5; ++s) EXPECT_EQ(GetBE16(&img[32 * s]), expected[s]) << "slot " << s;
    EXPECT_EQ(GetBE32(&img[12]), kUnmatchedTpAddress);
    EXPECT_EQ(GetBE32(&img[kTvTableOffset]), 3u);
    // Service records are 32 bytes, so the three TV entries are 0x20 apart. The radio table goes
    // on with slot 3 at 0xBFD60060, and the entry after the last TV one is all ones.
    EXPECT_EQ(GetBE32(&img[kTvTableOffset + 4]), 0xBFD60000u);
    EXPECT_EQ(GetBE32(&img[kTvTableOffset + 8]), 0xBFD60020u);
    EXPECT_EQ(GetBE32(&img[kTvTableOffset + 12]), 0xBFD60040u);
    EXPECT_EQ(GetBE32(&img[kTvTableOffset + 16]), 0xFFFFFFFFu);
    EXPECT_EQ(GetBE32(&img[kRadioTableOffset]), 2u);
    EXPECT_EQ(GetBE32(&img[kRadioTableOffset + 4]), 0xBFD60060u);
    EXPECT_EQ(GetBE32(&img[kRadioTableOffset + 8]), 0xBFD60080u);

    auto back = std::make_unique<Database>();
    Decode(ConstImageBytes(img.data(), kImageSize), *back);
    // The lists come back as 0, 1, 2 and 3, 4: list order survives a round trip, but indexes into
    // m_Service do not. An index kept from before encoding may name another service after
    // decoding.
    for (int j = 0; j < 3; ++j) EXPECT_EQ(back->m_ServiceTable[kListTv].entry[j], j);
    for (int j = 0; j < 2; ++j) EXPECT_EQ(back->m_ServiceTable[kListRadio].entry[j], 3 + j);
    EXPECT_EQ(back->m_Service[0].serviceId, 104);
    EXPECT_EQ(back->m_Service[0].serviceTp, kNoServiceTp);
}

// A count to spoil and the way to read it back; set and count must refer to the same member, or
// the test compares the wrong value.
struct BoundCase {
    std::string name;
    std::function<void(Database&)> set;
    std::function<int(const Database&)> count;
};

class EncoderBounds : public ::testing::TestWithParam<BoundCase> {};

// Counts outside their limits are written as 0 and the model keeps them as they
// were; nothing is written from beyond the arrays.
TEST_P(EncoderBounds, OutOfRangeCountIsWrittenAsZero) {
    auto db = std::make_unique<Database>();
    GetParam().set(*db);
    const int given = GetParam().count(*db);
    const auto img = EncodeImage(*db);
    // The encoder must work with a corrected count without storing it in the model.
    EXPECT_EQ(GetParam().count(*db), given);
    auto back = std::make_unique<Database>();
    Decode(ConstImageBytes(img.data(), kImageSize), *back);
    EXPECT_EQ(GetParam().count(*back), 0);
    EXPECT_EQ(FindBoundsViolation(*back), "");
}

// AllocationMap shows that 4096 TV and 2048 radio services are accepted, so 4097 and 2049 are the
// first to be refused. The counts are signed, and the negative cases catch a check that tests the
// upper limit alone.
INSTANTIATE_TEST_SUITE_P(
    Counts, EncoderBounds,
    ::testing::Values(
        BoundCase{"Tv4097", [](Database& d) { d.m_ServiceTable[kListTv].count = 4097; },
                  [](const Database& d) { return d.m_ServiceTable[kListTv].count; }},
        BoundCase{"TvNegative", [](Database& d) { d.m_ServiceTable[kListTv].count = -1; },
                  [](const Database& d) { return d.m_ServiceTable[kListTv].count; }},
        BoundCase{"Radio2049", [](Database& d) { d.m_ServiceTable[kListRadio].count = 2049; },
                  [](const Database& d) { return d.m_ServiceTable[kListRadio].count; }},
        BoundCase{"Satellites129", [](Database& d) { d.m_nSatCount = 129; }, [](const Database& d) { return d.m_nSatCount; }},
        BoundCase{"SatellitesNegative", [](Database& d) { d.m_nSatCount = -5; }, [](const Database& d) { return d.m_nSatCount; }},
        BoundCase{"Transponders3073", [](Database& d) { d.m_nTpCount = 3073; }, [](const Database& d) { return d.m_nTpCount; }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
