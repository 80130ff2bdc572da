// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding images that the editor would not write: each case edits the bytes of
// a valid image and checks what the model becomes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "RandomModel.h"
#include "core/ByteOrder.h"
#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "core/Invariants.h"

using namespace korvel;
using namespace korvel::image;

namespace {

using Image = std::vector<std::uint8_t>;

// The view covers kImageSize bytes whatever the vector holds, so img must be at least that long;
// the tests change bytes in place and keep the length.
std::unique_ptr<Database> DecodeImage(const Image& img) {
    auto db = std::make_unique<Database>();
    Decode(ConstImageBytes(img.data(), kImageSize), *db);
    return db;
}

int SumOfTpCounts(const Database& db) {
    int sum = 0;
    for (int i = 0; i < db.m_nSatCount; ++i) sum += db.m_Sat[i].tpCount;
    return sum;
}

// What is decoded can be saved and opened again unchanged.
void ExpectStableAfterSave(Database& db) {
    // The first saved image may differ from the damaged one, since decoding drops or changes what
    // does not fit. So the input is not compared: the second save must equal the first, which
    // shows that nothing more is lost when the file is opened again.
    const Image first = EncodeImage(db);
    auto again = DecodeImage(first);
    EXPECT_EQ(FindBoundsViolation(*again), "");
    EXPECT_EQ(EncodeImage(*again), first);
}

class CorruptedImage : public ::testing::Test {
protected:
    void SetUp() override {
        ModelSizes sizes;
        // The tests count on these sizes: 6 TV and 3 radio services give 9, radio position 3 is
        // the first invalid one, and of three satellites one still lies behind a gap in the
        // middle.
        sizes.satellites = 3;
        sizes.transponders = 12;
        sizes.tuningRecords = 4;
        sizes.tv = 6;
        sizes.radio = 3;
        sizes.favourites = {3, 3, 3, 3, 3, 3, 3};
        m_model = std::make_unique<Database>();
        MakeRandomModel(*m_model, 5, sizes);
        m_image = EncodeImage(*m_model);
    }

    std::unique_ptr<Database> m_model;
    Image m_image;
};

struct CountCase {
    std::string name;
    std::size_t offset;
    std::uint32_t value;
    int width;  // bytes
    std::function<void(const Database& original, const Database& decoded)> expect;
};

class CorruptedCount : public CorruptedImage, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CorruptedCount, OutOfRangeCountDecodesAsZero) {
    const CountCase& c = GetParam();
    if (c.width == 2)
        PutBE16(&m_image[c.offset], static_cast<std::uint16_t>(c.value));
    else
        PutBE32(&m_image[c.offset], c.value);
    auto db = DecodeImage(m_image);
    // The bounds are asserted first and end the test on failure, because expect walks arrays by
    // the decoded counts.
    ASSERT_EQ(FindBoundsViolation(*db), "");
    c.expect(*m_model, *db);
    ExpectStableAfterSave(*db);
}

// The place of the radio services follows from the TV count. With that count read as 0 instead of
// 6, the three radio entries name slots 0 to 2, which hold the first TV services.
void ExpectRadioFromSlotZero(const Database& original, const Database& db) {
    EXPECT_EQ(db.m_ServiceTable[kListTv].count, 0);
    EXPECT_EQ(db.m_ServiceTable[kListRadio].count, 3);
    EXPECT_EQ(db.m_nServiceCount, 3);
    // The radio list takes the slots from 0, where the TV services lie.
    for (int j = 0; j < 3; ++j) EXPECT_EQ(db.m_ServiceTable[kListRadio].entry[j], j);
    EXPECT_EQ(db.m_Service[0].serviceId, original.m_Service[original.m_ServiceTable[kListTv].entry[0]].serviceId);
}

void ExpectNoRadio(const Database&, const Database& db) {
    EXPECT_EQ(db.m_ServiceTable[kListTv].count, 6);
    EXPECT_EQ(db.m_ServiceTable[kListRadio].count, 0);
    EXPECT_EQ(db.m_nServiceCount, 6);
}

void ExpectNoTuning(const Database&, const Database& db) {
    EXPECT_EQ(db.m_nServiceTpCount, 0);
    for (int v = 0; v < db.m_nServiceCount; ++v) EXPECT_EQ(db.m_Service[v].serviceTp, kNoServiceTp) << v;
}

void ExpectFirstFavouriteListEmpty(const Database& original, const Database& db) {
    EXPECT_EQ(db.m_nFavCount[0], 0);
    EXPECT_EQ(db.m_nFavCount[1], original.m_nFavCount[1]);
}

// Read as signed 32-bit numbers, 0xFFFFFFFF is -1 and 0x80000000 the lowest value, so a check
// against an upper limit alone would let them through; 0x7FFFFFFF is the highest positive one. The
// tuning count has 16 bits, so 65535 is its largest value.
INSTANTIATE_TEST_SUITE_P(
    Counts, CorruptedCount,
    ::testing::Values(CountCase{"Tv4097", kTvTableOffset, 4097, 4, ExpectRadioFromSlotZero},
                      CountCase{"TvNegative", kTvTableOffset, 0xFFFFFFFF, 4, ExpectRadioFromSlotZero},
                      CountCase{"TvHuge", kTvTableOffset, 0x7FFFFFFF, 4, ExpectRadioFromSlotZero},
                      CountCase{"Radio2049", kRadioTableOffset, 2049, 4, ExpectNoRadio},
                      CountCase{"RadioNegative", kRadioTableOffset, 0x80000000, 4, ExpectNoRadio},
                      CountCase{"Tuning1201", kServiceTpTableOffset, 1201, 2, ExpectNoTuning},
                      CountCase{"Tuning65535", kServiceTpTableOffset, 0xFFFF, 2, ExpectNoTuning},
                      CountCase{"Favourites151", kFavCountOffset, 151, 4, ExpectFirstFavouriteListEmpty},
                      CountCase{"FavouritesNegative", kFavCountOffset, 0xFFFFFFFF, 4, ExpectFirstFavouriteListEmpty}),
    [](const auto& info) { return info.param.name; });

TEST_F(CorruptedImage, SatelliteSlotWithoutInUseDoesNotHideTheOnesBehindIt) {
    // Clears one bit of byte 7 in antenna record 1 and leaves the others. The satellite record
    // itself is untouched, so it is the antenna record that decides whether the slot counts.
    m_image[kAntennaOffset + kAntennaRecordSize * 1 + 7] &= static_cast<std::uint8_t>(~0x08);
    auto db = DecodeImage(m_image);
    ASSERT_EQ(db->m_nSatCount, 2);
    EXPECT_EQ(db->m_Sat[0].id, m_model->m_Sat[0].id);
    EXPECT_EQ(db->m_Sat[1].id, m_model->m_Sat[2].id);
    // The antenna records must close up along with the satellites, since both arrays share one
    // index: slot 2 becomes index 1 in each.
    EXPECT_EQ(db->m_Antenna[1].satId, m_model->m_Sat[2].id);
    EXPECT_EQ(db->VisibleSatCount(), 2);
    EXPECT_EQ(db->m_nTpCount, SumOfTpCounts(*db));
    EXPECT_EQ(FindBoundsViolation(*db), "");
    ExpectStableAfterSave(*db);
}

TEST_F(CorruptedImage, SatellitesInLaterSlotsOnlyAreFound) {
    const Image empty = MakeEmptyImage();
    Image img = empty;
    // A used slot is made of two records: the satellite's with its number in byte 0, and the
    // antenna's with the same number in byte 4 and 0x08 in byte 7. The gaps vanish on decoding, so
    // slots 5, 90 and 127 become indexes 0, 1 and 2 while the ids stay.
    for (int slot : {5, 90, 127}) {
        img[kSatOffset + kSatRecordSize * slot] = static_cast<std::uint8_t>(slot);
        PutBE16(&img[kSatOffset + kSatRecordSize * slot + 24], 0);
        img[kAntennaOffset + kAntennaRecordSize * slot + 4] = static_cast<std::uint8_t>(slot);
        img[kAntennaOffset + kAntennaRecordSize * slot + 7] = 0x08;
    }
    auto db = DecodeImage(img);
    ASSERT_EQ(db->m_nSatCount, 3);
    EXPECT_EQ(db->m_Sat[0].id, 5);
    EXPECT_EQ(db->m_Sat[1].id, 90);
    EXPECT_EQ(db->m_Sat[2].id, 127);
    EXPECT_EQ(FindInvariantViolation(*db), "");
}

TEST_F(CorruptedImage, TpCountAbove200IsBounded) {
    // With 65535 as the count, bytes behind the real list may be read as indexes too, and how many
    // survive depends on the data. So the test checks the limit and the sum, not an exact number.
    PutBE16(&m_image[kSatOffset + 24], 0xFFFF);
    auto db = DecodeImage(m_image);
    EXPECT_LE(db->m_Sat[0].tpCount, kMaxTpPerSat);
    EXPECT_EQ(FindBoundsViolation(*db), "");
    EXPECT_EQ(db->m_nTpCount, SumOfTpCounts(*db));
    ExpectStableAfterSave(*db);
}

// Dropping an index lowers the transponder count, which can put another
// satellite's index out of range; the decoded count is always the sum of the
// satellites' counts, or the saved file would open with fewer transponders.
TEST(DecodeTransponders, DroppedIndexesKeepTheCountEqualToTheSum) {
    Image img = MakeEmptyImage();
    // Index j lies at byte 26 + 2j, after the count at 24. A shorter list leaves old words behind
    // its end: after {0, 50, 60}, writing {50, 60} leaves 60 in the third place, which the count
    // of 2 keeps out.
    auto putSat = [&img](int slot, std::vector<std::uint16_t> indexes) {
        std::uint8_t* s = &img[kSatOffset + kSatRecordSize * slot];
        s[0] = static_cast<std::uint8_t>(slot);
        PutBE16(s + 24, static_cast<std::uint16_t>(indexes.size()));
        for (std::size_t j = 0; j < indexes.size(); ++j) PutBE16(s + 26 + 2 * j, indexes[j]);
        img[kAntennaOffset + kAntennaRecordSize * slot + 4] = static_cast<std::uint8_t>(slot);
        img[kAntennaOffset + kAntennaRecordSize * slot + 7] = 0x08;
    };
    putSat(0, {0, 50});
    putSat(1, {2});
    putSat(2, {1});
    for (int k = 0; k < 4; ++k) img[kTpOffset + kTpRecordSize * k] = static_cast<std::uint8_t>(k < 2 ? 0 : 1);

    auto db = DecodeImage(img);
    // Sum 4 -> 50 dropped, sum 3 -> index 2 still fits; nothing else drops.
    EXPECT_EQ(db->m_nTpCount, 3);
    EXPECT_EQ(db->m_nTpCount, SumOfTpCounts(*db));
    EXPECT_EQ(db->m_Sat[0].tpCount, 1);
    EXPECT_EQ(db->m_Sat[1].tpCount, 1);
    EXPECT_EQ(db->m_Sat[2].tpCount, 1);
    ExpectStableAfterSave(*db);

    putSat(0, {0, 50, 60});
    putSat(1, {2});
    putSat(2, {1});
    db = DecodeImage(img);
    // Sum 5 -> 50, 60 dropped, sum 3 -> index 2 fits.
    EXPECT_EQ(db->m_nTpCount, SumOfTpCounts(*db));
    ExpectStableAfterSave(*db);

    // An index stays only if it is below the count left at that moment: 2 is not below 2, and then
    // 1 is not below 1. So one drop causes the next.
    putSat(0, {50, 60});
    putSat(1, {2});
    putSat(2, {1});
    db = DecodeImage(img);
    // Sum 4 -> 50, 60 dropped, sum 2 -> index 2 dropped, sum 1 -> index 1 dropped.
    EXPECT_EQ(db->m_nTpCount, 0);
    EXPECT_EQ(SumOfTpCounts(*db), 0);
    ExpectStableAfterSave(*db);
}

TEST_F(CorruptedImage, FavouriteEntriesNamingNoChannelAreDropped) {
    const std::size_t list0 = kFavEntryOffset;
    // The list held 3 entries and grows to 4. Bit 0x8000 selects the radio list and the other bits
    // give the position, so 0x0001 is TV position 1 of 6, 0x8002 the last radio position, and
    // 0x7FFF is TV position 32767, far outside.
    PutBE32(&m_image[kFavCountOffset], 4);
    PutBE16(&m_image[list0 + 0], 0x0001);
    PutBE16(&m_image[list0 + 2], 0x8000 + 3);  // radio holds 3 channels: no position 3
    PutBE16(&m_image[list0 + 4], 0x7FFF);
    PutBE16(&m_image[list0 + 6], 0x8002);
    auto db = DecodeImage(m_image);
    ASSERT_EQ(db->m_nFavCount[0], 2);
    EXPECT_EQ(db->m_FavEntry[0][0], 0x0001);
    EXPECT_EQ(db->m_FavEntry[0][1], 0x8002);
    EXPECT_EQ(FindBoundsViolation(*db), "");
    ExpectStableAfterSave(*db);
}

TEST_F(CorruptedImage, ServiceWithUnknownTuningAddressIsKeptWithoutTuning) {
    PutBE32(&m_image[12], 0x12345678);
    auto db = DecodeImage(m_image);
    ASSERT_EQ(db->m_nServiceCount, 9);
    EXPECT_EQ(db->m_Service[0].serviceTp, kNoServiceTp);
    EXPECT_EQ(db->TuningOf(db->m_Service[0]), nullptr);
    // The satellite count itself, one past the last index, stands for no satellite.
    EXPECT_EQ(db->SatIndexOf(db->m_Service[0]), db->m_nSatCount);
    EXPECT_EQ(FindBoundsViolation(*db), "");
    const Image saved = EncodeImage(*db);
    // The unknown address is not carried along: saving writes this fixed value in place of
    // 0x12345678.
    EXPECT_EQ(GetBE32(&saved[12]), kUnmatchedTpAddress);
    ExpectStableAfterSave(*db);
}

// Decoding resolves addresses record by record in ascending order, and a service
// already resolved to index i matches a later record whose address is i.
TEST(DecodeTuningAddresses, GiveTheResultOfTheRecordByRecordPass) {
    struct Case {
        std::vector<std::uint32_t> table;  // tuning-record table addresses
        std::uint32_t serviceAddress;
        std::int32_t expected;
    };
    // A service keeps its address until a record matches and then holds the index in its place. In
    // the fifth row address 2 becomes 0 at record 0, and 5 is not 0, so the result stays 0.
    const Case cases[] = {
        {{0xBFD90000, 0xBFD90014, 0xBFD90028}, 0xBFD90014, 1},
        {{0xBFD90014, 0xBFD90000, 0xBFD90014}, 0xBFD90014, 0},  // duplicate address: the first record
        {{0xAAAA0000, 0x00000000, 0x00000001}, 0xAAAA0000, 2},  // 0 matches record 1, then 1 matches record 2
        {{0x00000001, 0xAAAA0000, 0x00000001}, 0xAAAA0000, 2},  // record 0 comes too early for the 1
        {{0x00000002, 0x00000005}, 0x00000002, 0},
        {{0xBFD90000}, 0xBFD90014, kNoServiceTp},
        {{}, 0xBFD90000, kNoServiceTp},
    };
    for (const Case& c : cases) {
        Image img = MakeEmptyImage();
        PutBE32(&img[kTvTableOffset], 1);
        PutBE32(&img[12], c.serviceAddress);
        img[10] = 0;
        PutBE16(&img[kServiceTpTableOffset], static_cast<std::uint16_t>(c.table.size()));
        for (std::size_t k = 0; k < c.table.size(); ++k) PutBE32(&img[kServiceTpTableAddrOffset + 4 * k], c.table[k]);
        auto db = DecodeImage(img);
        EXPECT_EQ(db->m_Service[0].serviceTp, c.expected) << "address 0x" << std::hex << c.serviceAddress;
        // After decoding, the table holds record numbers where the addresses were.
        for (std::size_t k = 0; k < c.table.size(); ++k) EXPECT_EQ(db->m_ServiceTpAddr[k], k);
        EXPECT_EQ(FindBoundsViolation(*db), "");
    }
}

TEST(DecodeRecords, NamesFlagsAndLinks) {
    Image img = MakeEmptyImage();
    PutBE32(&img[kTvTableOffset], 2);
    PutBE16(&img[kServiceTpTableOffset], 2);
    PutBE32(&img[kServiceTpTableAddrOffset], 0xBFD90000);
    PutBE32(&img[kServiceTpTableAddrOffset + 4], 0xBFD90014);
    PutBE32(&img[12], 0xBFD90000);
    PutBE32(&img[32 + 12], 0xBFD90014);
    // Service 0: leading 0x05 skipped; flags 0x05 0x20.
    img[10] = 0x05;
    img[11] = 0x20;
    // The literal is split because a hex escape takes in all hex digits that follow, and A to F
    // would join it. Sixteen bytes are copied, 0x05 and fifteen letters, so the final NUL stays
    // out of the image.
    const char name0[] = "\x05" "ABCDEFGHIJKLMNO";
    std::copy(name0, name0 + 16, img.begin() + 16);
    // Service 1: 16 bytes without a NUL.
    const char name1[] = "0123456789abcdef";
    std::copy(name1, name1 + 16, img.begin() + 32 + 16);
    img[32 + 10] = 0x00;
    // Tuning record 0 links to 24-byte record 7, record 1 holds zeros there.
    PutBE32(&img[kServiceTpOffset + 8], 0xBFD984D0 + 24 * 7);
    PutBE32(&img[kServiceTpOffset + 20 + 8], 0);
    // Satellite 0: 16th name byte ignored; antenna bytes 7-8 = 0x09 0x00.
    img[kSatOffset] = 0;
    const char satName[] = "SATELLITE-NAME-X";
    std::copy(satName, satName + 16, img.begin() + kSatOffset + 1);
    PutBE16(&img[kSatOffset + 24], 0);
    img[kAntennaOffset + 7] = 0x09;
    img[kAntennaOffset + 8] = 0x00;

    auto db = DecodeImage(img);
    EXPECT_EQ(NameText(db->m_Service[0].name), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(db->m_Service[0].name[15], 0);
    // The two flag bytes taken as one number, 0x0520, and shifted right by four give 0x52; the
    // mask crosses the byte border.
    EXPECT_EQ(db->m_Service[0].favMask, 0x52);
    EXPECT_EQ(db->m_Service[0].isRadio, 0u);
    EXPECT_EQ(db->m_Service[0].parentalLock, 0u);
    EXPECT_EQ(std::string(db->m_Service[1].name.begin(), db->m_Service[1].name.end()), "0123456789abcdef");
    EXPECT_EQ(NameText(db->m_Service[1].name), "0123456789abcdef");
    // The link is stored as an address and decodes to a record number: 24 * 7 bytes past the base,
    // divided by the record size of 24, is 7. A stored zero gets a value of its own.
    EXPECT_EQ(db->m_ServiceTp[0].linkIndex, 7);
    EXPECT_EQ(db->m_ServiceTp[1].linkIndex, kDecodedZeroLinkIndex);
    EXPECT_EQ(db->m_ServiceTp[0].kind, 1);
    EXPECT_EQ(db->m_ServiceTp[0].zero, 0);
    ASSERT_EQ(db->m_nSatCount, 1);
    EXPECT_EQ(NameText(db->m_Sat[0].name), "SATELLITE-NAME-");
    EXPECT_EQ(db->m_Antenna[0].antAux6, 2u);
    EXPECT_EQ(FindBoundsViolation(*db), "");
}

TEST(DecodeRecords, EmptyImageIsAnEmptyDatabase) {
    // Calls Decode() on a filled model instead of using DecodeImage(), whose new Database would
    // hide a field that decoding leaves as it was.
    auto db = std::make_unique<Database>();
    MakeDemoModel(*db);  // whatever the model held before is replaced
    const Image empty = MakeEmptyImage();
    Decode(ConstImageBytes(empty.data(), kImageSize), *db);
    EXPECT_EQ(db->m_nSatCount, 0);
    EXPECT_EQ(db->m_nTpCount, 0);
    EXPECT_EQ(db->m_nServiceTpCount, 0);
    EXPECT_EQ(db->m_nServiceCount, 0);
    EXPECT_EQ(db->m_ServiceTable[kListTv].count, 0);
    EXPECT_EQ(db->m_ServiceTable[kListRadio].count, 0);
    for (int f = 0; f < kFavLists; ++f) EXPECT_EQ(db->m_nFavCount[f], 0);
    EXPECT_EQ(db->AllocSatId(), 0);
    EXPECT_EQ(FindInvariantViolation(*db), "");
}

}  // namespace
