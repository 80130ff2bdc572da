// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <numeric>

#include "FakeLinks.h"
#include "RecordingHost.h"
#include "core/ImageCodec.h"
#include "core/ImageFormat.h"
#include "core/protocol/TransferEngine.h"

using namespace korvel;
using namespace korvel::protocol;
using namespace korvel::protocol::testing;

namespace {

// An image whose every byte tells its offset, so a chunk taken from the wrong place shows.
std::vector<std::uint8_t> PatternImage() {
    std::vector<std::uint8_t> img(image::kImageSize);
    for (std::size_t i = 0; i < img.size(); ++i) img[i] = static_cast<std::uint8_t>(i * 7 + (i >> 9));
    return img;
}

struct EngineFixture : ::testing::Test {
    PacketLink link;
    RecordingHost host;
    TransferEngine engine{link, host};

    FrameHeader LastHeader() const { return ParseHeader(link.packets.back()); }
    std::vector<std::uint8_t> LastPayload() const {
        return {link.packets.back().begin() + kHeaderSize, link.packets.back().end()};
    }
};

}  // namespace

// Frames that carry no chunk: the answer each role gives and what happens to the timer.
struct SimpleCase {
    const char* name;
    Role role;
    std::uint8_t command;
    int answer;  // command of the one frame sent back, -1 for none
    long timerAfterStop;  // period armed after the stop, 0 for none
};

class SimpleCommandTest : public ::testing::TestWithParam<SimpleCase> {};

TEST_P(SimpleCommandTest, AnswersAndTimer) {
    const SimpleCase& c = GetParam();
    PacketLink link;
    RecordingHost host;
    TransferEngine engine(link, host, c.role);
    engine.SetReportedType(kBoxTerrestrial);
    engine.HandleFrame(MakeFrame(c.command));
    if (c.answer < 0) {
        EXPECT_TRUE(link.packets.empty());
    } else {
        ASSERT_EQ(link.packets.size(), 1u);
        EXPECT_EQ(link.packets[0], MakeFrame(static_cast<std::uint8_t>(c.answer)));
    }
    std::vector<long> timer{0};
    if (c.timerAfterStop) timer.push_back(c.timerAfterStop);
    EXPECT_EQ(host.timer, timer);
}

INSTANTIATE_TEST_SUITE_P(
    BothRoles, SimpleCommandTest,
    ::testing::Values(SimpleCase{"PcIgnoresQuery", Role::Pc, kQuery, -1, 5000},
                      SimpleCase{"ReceiverReportsItsType", Role::Receiver, kQuery, kBoxTerrestrial, 5000},
                      SimpleCase{"PcCode1", Role::Pc, 1, -1, 5000},
                      SimpleCase{"ReceiverCode1", Role::Receiver, 1, -1, 5000},
                      SimpleCase{"PcCode39", Role::Pc, 39, -1, 5000},
                      SimpleCase{"PcCode255", Role::Pc, 255, -1, 5000},
                      SimpleCase{"PcOffer0", Role::Pc, 2, 3, 5000},
                      SimpleCase{"ReceiverOffer0", Role::Receiver, 2, 3, 5000},
                      SimpleCase{"PcOffer7", Role::Pc, 30, 31, 5000},
                      SimpleCase{"PcTerrestrialReport", Role::Pc, kBoxTerrestrial, -1, 5000},
                      SimpleCase{"PcSatelliteReport", Role::Pc, kBoxSatellite, -1, 5000},
                      SimpleCase{"PcDone", Role::Pc, kDone, kDoneAck, 0},
                      SimpleCase{"ReceiverDone", Role::Receiver, kDone, kDoneAck, 0},
                      SimpleCase{"PcDoneAck", Role::Pc, kDoneAck, -1, 0},
                      SimpleCase{"PcRepeatBeforeAnyFrame", Role::Pc, kRepeat, -1, 5000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineFixture, FrameWithoutSyncIsIgnoredAndLeavesTheTimerAlone) {
    auto f = MakeFrame(36);
    f[2] = 0x15;
    engine.HandleFrame(f);
    EXPECT_TRUE(host.timer.empty());
    EXPECT_FALSE(engine.BoxTerrestrial());
}

TEST_F(EngineFixture, TypeReportsSetAndClearTheReceiverKind) {
    engine.HandleFrame(MakeFrame(kBoxTerrestrial));
    EXPECT_TRUE(engine.BoxTerrestrial());
    engine.HandleFrame(MakeFrame(kBoxSatellite));
    EXPECT_FALSE(engine.BoxTerrestrial());
}

TEST_F(EngineFixture, RepeatSendsTheLastFrameUnchanged) {
    const auto img = PatternImage();
    engine.PrepareSend(img, BlockCounts{10, 0, 0, 0, 0});
    engine.HandleFrame(MakeFrame(RequestBlockCode(0)));
    const auto chunk = link.packets.back();
    engine.HandleFrame(MakeFrame(kRepeat));
    ASSERT_EQ(link.packets.size(), 2u);
    EXPECT_EQ(link.packets[1], chunk);
}

// The sending side's chunks: which bytes of the image go for (block, index).
struct ChunkCase {
    const char* name;
    int block;
    BlockCounts counts;
    std::uint16_t index;
    std::size_t size;  // expected payload size
};

class SendChunkTest : public EngineFixture, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(SendChunkTest, TakesTheRightBytes) {
    const ChunkCase& c = GetParam();
    const auto img = PatternImage();
    engine.PrepareSend(img, c.counts);
    engine.HandleFrame(MakeFrame(RequestBlockCode(c.block)));
    const FrameHeader first = LastHeader();
    const std::uint16_t chunks = first.count;
    EXPECT_EQ(chunks, ChunkCount(BlockLength(c.block, c.counts)));
    EXPECT_EQ(host.status, std::vector<std::string>{SendingStatusText(c.block)});
    EXPECT_EQ(host.ranges, std::vector<int>{chunks});
    if (c.index > 0) engine.HandleFrame(MakeFrame(RequestChunkCode(c.block), c.index, chunks));
    const FrameHeader h = LastHeader();
    EXPECT_EQ(h.command, ChunkCode(c.block));
    EXPECT_EQ(h.index, c.index);
    EXPECT_EQ(h.count, chunks);
    ASSERT_EQ(h.length, c.size);
    const auto at = static_cast<std::ptrdiff_t>(BlockOffset(c.block) + c.index * 512u);
    EXPECT_EQ(LastPayload(), std::vector<std::uint8_t>(img.begin() + at, img.begin() + at + static_cast<std::ptrdiff_t>(c.size)));
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, SendChunkTest,
    ::testing::Values(ChunkCase{"EmptyBlockIsOneEmptyChunk", 5, BlockCounts{}, 0, 0},
                      ChunkCase{"FirstChunkOfServices", 0, BlockCounts{20, 3, 0, 0, 0}, 0, 512},
                      ChunkCase{"ShortBlockInOneChunk", 1, BlockCounts{0, 0, 7, 0, 0}, 0, 140},
                      ChunkCase{"ServiceTablesEndWithEightBytes", 2, BlockCounts{}, 64, 8},
                      ChunkCase{"FavouritesEndWithEightyBytes", 4, BlockCounts{}, 4, 80},
                      ChunkCase{"AntennaMultipleOf512HasNoShortChunk", 5, BlockCounts{0, 0, 0, 128, 0}, 2, 512},
                      ChunkCase{"LastTransponderChunk", 7, BlockCounts{0, 0, 0, 1, 3072}, 47, 512}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineFixture, IndexAtCountOffersTheNextBlockAndAfterTheLastOneDone) {
    engine.PrepareSend(PatternImage(), BlockCounts{});
    engine.HandleFrame(MakeFrame(RequestBlockCode(5)));
    EXPECT_EQ(LastHeader().count, 0);
    engine.HandleFrame(MakeFrame(RequestChunkCode(5), 1, 0));  // the receiver's answer to the empty chunk
    EXPECT_EQ(link.packets.back(), MakeFrame(OfferBlockCode(6)));
    engine.HandleFrame(MakeFrame(RequestChunkCode(7), 48, 48));
    EXPECT_EQ(link.packets.back(), MakeFrame(kDone));
}

TEST_F(EngineFixture, ProgressFollowsTheIndexAskedFor) {
    engine.PrepareSend(PatternImage(), BlockCounts{0, 0, 0, 0, 3072});
    engine.HandleFrame(MakeFrame(RequestBlockCode(7)));
    engine.HandleFrame(MakeFrame(RequestChunkCode(7), 1, 48));
    engine.HandleFrame(MakeFrame(RequestChunkCode(7), 2, 48));
    engine.HandleFrame(MakeFrame(RequestChunkCode(7), 2, 48));
    EXPECT_EQ(host.positions, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(host.ranges, std::vector<int>{48});
}

TEST_F(EngineFixture, ChunkOutsideTheBlockIsNotSent) {
    engine.PrepareSend(PatternImage(), BlockCounts{0, 0, 0, 0, 1});
    engine.HandleFrame(MakeFrame(RequestBlockCode(7)));  // 8 bytes, one chunk
    const std::size_t before = link.packets.size();
    host.timer.clear();
    engine.HandleFrame(MakeFrame(RequestChunkCode(7), 60000, 65535));
    EXPECT_EQ(link.packets.size(), before);
    EXPECT_EQ(host.timer, (std::vector<long>{0, 5000}));
}

TEST_F(EngineFixture, ChunkForBlockOneIndexThreeIsStoredAndAcknowledged) {
    engine.PrepareReceive();
    std::vector<std::uint8_t> payload(100);
    std::iota(payload.begin(), payload.end(), std::uint8_t{1});
    engine.HandleFrame(MakeFrame(ChunkCode(1), 3, 47, payload));
    EXPECT_EQ(link.packets.back(), MakeFrame(RequestChunkCode(1), 4, 47));
    const auto t = engine.Transfer();
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), t.begin() + 0x30000 + 1536));
    EXPECT_EQ(t[0x30000 + 1536 - 1], 0xFF);
    EXPECT_EQ(t[0x30000 + 1536 + 100], 0xFF);
    EXPECT_EQ(host.positions, std::vector<int>{4});
    EXPECT_TRUE(host.status.empty());  // texts and range change only at chunk 0
}

TEST_F(EngineFixture, FirstChunkShowsTheReceivingTextAndRange) {
    engine.HandleFrame(MakeFrame(ChunkCode(2), 0, 65, std::vector<std::uint8_t>(512, 1)));
    EXPECT_EQ(host.status, std::vector<std::string>{"Servcie Table 1/2"});
    EXPECT_EQ(host.ranges, std::vector<int>{65});
    EXPECT_EQ(host.positions, std::vector<int>{1});
}

TEST_F(EngineFixture, ChecksumMismatchAsksForTheSameChunkAgain) {
    engine.PrepareReceive();
    auto f = MakeFrame(ChunkCode(6), 2, 107, std::vector<std::uint8_t>(512, 0x33));
    f[kHeaderSize + 17] ^= 0x01;
    engine.HandleFrame(f);
    EXPECT_EQ(link.packets.back(), MakeFrame(RequestChunkCode(6), 2, 107));
    EXPECT_EQ(host.positions, std::vector<int>{2});
    EXPECT_EQ(engine.Transfer()[image::kSatOffset + 1024], 0xFF);
}

struct EdgeCase {
    const char* name;
    int block;
    std::uint16_t index;
    std::size_t length;
    bool stored;
};

class ChunkBoundsTest : public EngineFixture, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ChunkBoundsTest, ChunkReachingPastTheImageIsDropped) {
    const EdgeCase& c = GetParam();
    engine.PrepareReceive();
    const auto before = std::vector<std::uint8_t>(engine.Transfer().begin(), engine.Transfer().end());
    engine.HandleFrame(MakeFrame(ChunkCode(c.block), c.index, 65535, std::vector<std::uint8_t>(c.length, 0x77)));
    if (c.stored) {
        EXPECT_EQ(engine.Transfer()[image::kImageSize - 1], 0x77);
        EXPECT_EQ(ParseHeader(link.packets.back()).index, c.index + 1);
    } else {
        EXPECT_TRUE(link.packets.empty());
        EXPECT_TRUE(std::equal(before.begin(), before.end(), engine.Transfer().begin()));
        EXPECT_EQ(host.timer, (std::vector<long>{0, 5000}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Image, ChunkBoundsTest,
    ::testing::Values(EdgeCase{"EndsAtTheLastByte", 5, 127, 512, true},
                      EdgeCase{"OneBytePast", 5, 128, 1, false},
                      EdgeCase{"HighIndex", 0, 65535, 512, false},
                      EdgeCase{"TransponderBlockFarOut", 7, 900, 16, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineFixture, DoneHandsOverTheImageAndClosesTheOutput) {
    engine.PrepareReceive();
    engine.HandleFrame(MakeFrame(ChunkCode(5), 0, 1, std::vector<std::uint8_t>(12, 0x08)));
    engine.HandleFrame(MakeFrame(kDone));
    ASSERT_TRUE(host.received.has_value());
    EXPECT_TRUE(engine.ImageReceived());
    EXPECT_EQ((*host.received)[image::kAntennaOffset + 11], 0x08);
    EXPECT_EQ(link.packets.back(), MakeFrame(kDoneAck));
    const int writes = link.writes;
    engine.Resend();
    engine.SendFrame(kQuery);
    engine.WriteRaw(kWakeByte);
    EXPECT_EQ(link.writes, writes);  // nothing after the link was closed
}

TEST_F(EngineFixture, DoneAckEndsTheSendingSideWithoutAnImage) {
    engine.HandleFrame(MakeFrame(kDoneAck));
    EXPECT_TRUE(host.sent);
    EXPECT_FALSE(host.received.has_value());
    EXPECT_FALSE(engine.ImageReceived());
    engine.Resend();
    EXPECT_TRUE(link.packets.empty());
}

TEST_F(EngineFixture, OfferOfTheFirstBlockStartsFromTheEmptyImage) {
    // Connected with a list of many satellites: their antenna slots are in use.
    auto img = PatternImage();
    std::fill(img.begin() + image::kAntennaOffset, img.end(), 0x08);
    engine.PrepareSend(img, BlockCounts{0, 0, 0, 128, 0});
    engine.HandleFrame(MakeFrame(OfferBlockCode(0)));
    const auto empty = MakeEmptyImage();
    EXPECT_TRUE(std::equal(empty.begin(), empty.end(), engine.Transfer().begin()));
}

TEST_F(EngineFixture, OfferOfALaterBlockKeepsWhatArrived) {
    engine.PrepareReceive();
    engine.HandleFrame(MakeFrame(ChunkCode(0), 0, 1, std::vector<std::uint8_t>(32, 0x10)));
    engine.HandleFrame(MakeFrame(OfferBlockCode(1)));
    EXPECT_EQ(engine.Transfer()[31], 0x10);
    EXPECT_EQ(link.packets.back(), MakeFrame(RequestBlockCode(1)));
}

TEST_F(EngineFixture, DirectionsOpenWithTheirFrameAndTheShortFirstPeriod) {
    engine.StartSending();
    EXPECT_EQ(link.packets.back(), MakeFrame(OfferBlockCode(0)));
    engine.StartReceiving();
    EXPECT_EQ(link.packets.back(), MakeFrame(RequestBlockCode(0)));
    EXPECT_EQ(host.timer, (std::vector<long>{2000, 2000}));
}
