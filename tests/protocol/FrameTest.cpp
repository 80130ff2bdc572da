// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "core/protocol/BlockTable.h"
#include "core/protocol/Frame.h"
#include "core/protocol/ReceiverType.h"
#include "core/protocol/RetransmitTimer.h"

using namespace korvel;
using namespace korvel::protocol;

namespace {

std::vector<std::uint8_t> Build(std::uint8_t c, std::uint16_t i, std::uint16_t n, std::vector<std::uint8_t> payload) {
    FrameBuffer buf{};
    const std::size_t len = BuildFrame(buf, c, i, n, payload);
    return {buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(len)};
}

}  // namespace

TEST(Frame, HeaderFieldsAreBigEndianAndSumCoversThePayload) {
    EXPECT_EQ(Build(0, 0, 0, {}), (std::vector<std::uint8_t>{0x12, 0x13, 0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Build(9, 0x0304, 0x0102, {0x01, 0xFF, 0x80}),
              (std::vector<std::uint8_t>{0x12, 0x13, 0x14, 9, 0x03, 0x04, 0x01, 0x02, 0x00, 0x03, 0x01, 0x80,
                                         0x01, 0xFF, 0x80}));
}

TEST(Frame, LargestPayloadSumWrapsAt65536) {
    // 512 x 0xFF = 130560 = 2 x 65536 - 512: the sum keeps only the low 16 bits.
    const auto frame = Build(5, 0, 1, std::vector<std::uint8_t>(512, 0xFF));
    ASSERT_EQ(frame.size(), kMaxFrameSize);
    const FrameHeader h = ParseHeader(frame);
    EXPECT_EQ(h.length, 512);
    EXPECT_EQ(h.checksum, 0xFE00);
    EXPECT_EQ(PayloadSum(std::vector<std::uint8_t>(257, 0xFF)), (257 * 255) % 65536);
}

struct HuntCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int startsAfter;  // index of the byte that completes the sync, -1 for none
};

class SyncHuntTest : public ::testing::TestWithParam<HuntCase> {};

TEST_P(SyncHuntTest, FindsTheByteThatBeginsAFrame) {
    SyncHunt hunt;
    int found = -1;
    const auto& bytes = GetParam().bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (hunt.Feed(bytes[i])) {
            found = static_cast<int>(i);
            break;
        }
    EXPECT_EQ(found, GetParam().startsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    FlagRules, SyncHuntTest,
    ::testing::Values(HuntCase{"Plain", {0x12, 0x13, 0x14}, 2},
                      HuntCase{"SecondTwelveKeepsThirteen", {0x12, 0x13, 0x12, 0x14}, 3},
                      HuntCase{"DoubledThirteen", {0x12, 0x13, 0x13, 0x14}, 3},
                      HuntCase{"AfterStrayBytes", {0x00, 0x13, 0x14, 0x12, 0x12, 0x13, 0x14}, 6},
                      HuntCase{"ThirteenWithoutTwelveClears", {0x12, 0x00, 0x13, 0x14}, -1},
                      HuntCase{"FourteenTooEarlyClears", {0x12, 0x14, 0x13, 0x14}, -1},
                      HuntCase{"OtherByteBetweenClears", {0x12, 0x13, 0x55, 0x14}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SyncHunt, FlagsAreClearedOnceAFrameBegins) {
    SyncHunt hunt;
    for (std::uint8_t b : {0x12, 0x13}) EXPECT_FALSE(hunt.Feed(b));
    EXPECT_TRUE(hunt.Feed(0x14));
    EXPECT_FALSE(hunt.Feed(0x14));  // a second 0x14 is not another frame
    for (std::uint8_t b : {0x12, 0x13}) EXPECT_FALSE(hunt.Feed(b));
    EXPECT_TRUE(hunt.Feed(0x14));
}

TEST(BlockTable, MaximumModelGivesTheDocumentedChunkCounts) {
    const BlockCounts max{4096, 2048, 1200, 128, 3072};
    const std::vector<int> expected{384, 47, 65, 10, 5, 3, 107, 48};
    int total = 0;
    for (int k = 0; k < kBlockCount; ++k) {
        EXPECT_EQ(ChunkCount(BlockLength(k, max)), expected[static_cast<std::size_t>(k)]) << "block " << k;
        total += ChunkCount(BlockLength(k, max));
    }
    EXPECT_EQ(total, 669);
    EXPECT_EQ(BlockLength(0, max), 0x30000u);
    EXPECT_EQ(BlockLength(3, max), 4804u);
    EXPECT_EQ(BlockLength(6, max), 54528u);
}

TEST(BlockTable, EmptyModelSendsOnlyTheFixedBlocks) {
    const BlockCounts none{};
    const std::vector<std::size_t> expected{0, 0, 0x8008, 4, 0x850, 0, 0, 0};
    for (int k = 0; k < kBlockCount; ++k) EXPECT_EQ(BlockLength(k, none), expected[static_cast<std::size_t>(k)]);
    EXPECT_EQ(ChunkCount(0), 0);
    EXPECT_EQ(ChunkCount(512), 1);
    EXPECT_EQ(ChunkCount(513), 2);
}

TEST(BlockTable, CountsBeyondCapacityNeverReachPastTheirArea) {
    const BlockCounts huge{9000, 9000, 5000, 1000, 99999};
    const BlockCounts max{4096, 2048, 1200, 128, 3072};
    for (int k = 0; k < kBlockCount; ++k) EXPECT_EQ(BlockLength(k, huge), BlockLength(k, max)) << "block " << k;
    const BlockCounts negative{-5, -1, -7, -2, -9};
    EXPECT_EQ(BlockLength(0, negative), 0u);
    EXPECT_EQ(BlockLength(3, negative), 4u);
}

TEST(BlockTable, StatusTextsKeepTheReceiversSpelling) {
    EXPECT_STREQ(SendingStatusText(0), "SERVICE 1/2 Sending...");
    EXPECT_STREQ(SendingStatusText(7), "Transponder Data Sending...");
    EXPECT_STREQ(ReceivingStatusText(1), "Servcie 2/2");
    EXPECT_STREQ(ReceivingStatusText(4), "Fav Table 1/2");
    EXPECT_STREQ(ReceivingStatusText(7), "Tp Data");
}

TEST(RetransmitTimer, FiresEveryPeriodUntilStopped) {
    using namespace std::chrono_literals;
    RetransmitTimer t;
    const auto t0 = RetransmitTimer::Clock::time_point{} + 1h;
    EXPECT_FALSE(t.Fire(t0 + 1h));
    t.Arm(kFirstRetryPeriod, t0);
    EXPECT_FALSE(t.Fire(t0 + 1999ms));
    EXPECT_TRUE(t.Fire(t0 + 2000ms));
    EXPECT_FALSE(t.Fire(t0 + 3999ms));
    EXPECT_TRUE(t.Fire(t0 + 4000ms));  // periodic: the first period repeats until re-armed
    t.Arm(kRetryPeriod, t0 + 4500ms);
    EXPECT_FALSE(t.Fire(t0 + 9499ms));
    EXPECT_TRUE(t.Fire(t0 + 9500ms));
    EXPECT_TRUE(t.Fire(t0 + 60s));  // missed periods fire once
    EXPECT_FALSE(t.Fire(t0 + 60s + 4999ms));
    t.Stop();
    EXPECT_FALSE(t.Fire(t0 + 1h));
}

struct TypeCase {
    const char* satName;
    bool boxTerrestrial;
    const char* message;
};

class TypeCheckTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(TypeCheckTest, RefusesTheOtherKindOfList) {
    auto db = std::make_unique<Database>();
    SetName(db->m_Sat[0].name, GetParam().satName);
    db->m_nSatCount = 1;
    const char* msg = TypeMismatchMessage(IsTerrestrialList(*db), GetParam().boxTerrestrial);
    if (GetParam().message == nullptr) EXPECT_EQ(msg, nullptr);
    else EXPECT_STREQ(msg, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    BothWays, TypeCheckTest,
    ::testing::Values(TypeCase{"TERRESTRIAL", true, nullptr}, TypeCase{"ASTRA 19.2E", false, nullptr},
                      TypeCase{"ASTRA 19.2E", true, "List File for Q340/Q380/Q300.. but your box is QX340"},
                      TypeCase{"TERRESTRIAL", false, "List File for QX340.. buf your box is Q340/Q380/Q300"},
                      TypeCase{"Terrestrial", false, nullptr},  // the name must match exactly
                      TypeCase{"TERRESTRIAL2", true, "List File for Q340/Q380/Q300.. but your box is QX340"}));

TEST(TypeCheck, EmptyListCountsAsSatelliteList) {
    auto db = std::make_unique<Database>();
    EXPECT_FALSE(IsTerrestrialList(*db));
}
