// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "FakeLinks.h"
#include "core/protocol/FrameReader.h"

using namespace korvel::protocol;
using namespace korvel::protocol::testing;

namespace {

struct ReaderRun {
    std::atomic<bool> stop{false};
    ScriptLink link{stop};
    std::vector<std::vector<std::uint8_t>> frames;

    void Run() {
        RunFrameReader(link, stop, [&](std::span<const std::uint8_t> f) { frames.emplace_back(f.begin(), f.end()); });
    }
};

std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

TEST(FrameReader, HandsOnWholeFramesAndSkipsStrayBytes) {
    ReaderRun r;
    const auto a = MakeFrame(36);
    const auto b = MakeFrame(9, 3, 47, std::vector<std::uint8_t>(100, 0x5A));
    r.link.AddBytes(Concat({{0x00, 0x12, 0xFF, 0x13, 0x55}, a, {0x14, 0x12, 0x13, 0x12}, b}));
    r.Run();
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(r.frames[0], a);
    EXPECT_EQ(r.frames[1], b);
}

TEST(FrameReader, PayloadArrivingInPiecesWithFewEmptyReadsIsKept) {
    ReaderRun r;
    const auto f = MakeFrame(5, 0, 1, std::vector<std::uint8_t>(300, 0x21));
    r.link.AddBytes({f.begin(), f.begin() + 12});
    for (int i = 0; i < kMaxEmptyReads; ++i) r.link.AddEmptyRead();
    r.link.AddBytes({f.begin() + 12, f.begin() + 100});
    for (int i = 0; i < kMaxEmptyReads; ++i) r.link.AddEmptyRead();
    r.link.AddBytes({f.begin() + 100, f.end()});
    r.Run();
    ASSERT_EQ(r.frames.size(), 1u);
    EXPECT_EQ(r.frames[0], f);
}

TEST(FrameReader, SixthEmptyReadInARowDropsTheFrame) {
    ReaderRun r;
    const auto f = MakeFrame(5, 0, 1, std::vector<std::uint8_t>(40, 0x21));
    r.link.AddBytes({f.begin(), f.begin() + 20});
    for (int i = 0; i <= kMaxEmptyReads; ++i) r.link.AddEmptyRead();
    r.link.AddBytes({f.begin() + 20, f.end()});
    const auto next = MakeFrame(37);
    r.link.AddBytes(next);
    r.Run();
    ASSERT_EQ(r.frames.size(), 1u);
    EXPECT_EQ(r.frames[0], next);
}

TEST(FrameReader, EmptyReadsOfADroppedFrameDoNotCountAgainstTheNext) {
    ReaderRun r;
    const auto dropped = MakeFrame(5, 0, 1, std::vector<std::uint8_t>(40, 0x21));
    r.link.AddBytes({dropped.begin(), dropped.begin() + 20});
    for (int i = 0; i <= kMaxEmptyReads; ++i) r.link.AddEmptyRead();
    // The next frame's payload starts with a single empty read; it must still arrive.
    const auto next = MakeFrame(9, 1, 2, std::vector<std::uint8_t>(64, 0x42));
    r.link.AddBytes({next.begin(), next.begin() + 12});
    r.link.AddEmptyRead();
    r.link.AddBytes({next.begin() + 12, next.end()});
    r.Run();
    ASSERT_EQ(r.frames.size(), 1u);
    EXPECT_EQ(r.frames[0], next);
}

TEST(FrameReader, OversizeFrameIsDroppedAfterItsHeader) {
    ReaderRun r;
    // A header announcing 513 bytes; its "payload" holds a complete frame that
    // must be found by the hunt, which proves nothing was read as payload.
    auto big = MakeFrame(5, 0, 1);
    big[8] = 0x02;
    big[9] = 0x01;
    const auto inner = MakeFrame(36);
    r.link.AddBytes(Concat({big, inner}));
    r.Run();
    ASSERT_EQ(r.frames.size(), 1u);
    EXPECT_EQ(r.frames[0], inner);
}

TEST(FrameReader, LargestAllowedPayloadIsRead) {
    ReaderRun r;
    const auto f = MakeFrame(5, 0, 1, std::vector<std::uint8_t>(512, 0xEE));
    r.link.AddBytes(f);
    r.Run();
    ASSERT_EQ(r.frames.size(), 1u);
    EXPECT_EQ(r.frames[0].size(), 524u);
}

TEST(FrameReader, StopDuringHeaderHandsNothingOn) {
    ReaderRun r;
    const auto f = MakeFrame(36);
    r.link.AddBytes({f.begin(), f.begin() + 7});  // then the script ends and sets stop
    r.Run();
    EXPECT_TRUE(r.frames.empty());
}

TEST(FrameReader, ReturnsAtOnceWhenStopIsAlreadySet) {
    ReaderRun r;
    r.stop = true;
    r.link.AddBytes(MakeFrame(36));
    r.Run();
    EXPECT_TRUE(r.frames.empty());
    EXPECT_EQ(r.link.reads, 0);
}
