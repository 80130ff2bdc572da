// SPDX-License-Identifier: GPL-3.0-or-later
// Whole transfers between a PC engine and a receiver engine, with every byte going
// through the frame reader and the time kept by a clock of the test's own.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "FakeLinks.h"
#include "RecordingHost.h"
#include "core/ImageCodec.h"
#include "core/ImageFormat.h"
#include "core/protocol/FrameReader.h"
#include "core/protocol/RetransmitTimer.h"
#include "core/protocol/TransferEngine.h"

using namespace korvel;
using namespace korvel::protocol;
using namespace korvel::protocol::testing;
using namespace std::chrono_literals;

namespace {

using Clock = RetransmitTimer::Clock;

struct Side : RecordingHost {
    Side(Role role, Clock::time_point& now, long& armSeq) : engine(link, *this, role), m_now(now), m_armSeq(armSeq) {}
    PacketLink link;
    TransferEngine engine;
    RetransmitTimer retry;
    long armedAt = 0;  // order of arming: with no time on the wire, ties go to the earlier
    bool ended = false;
    Clock::time_point& m_now;
    long& m_armSeq;

    void ArmTimer(std::chrono::milliseconds p) override {
        retry.Arm(p, m_now);
        armedAt = ++m_armSeq;
    }
    void StopTimer() override { retry.Stop(); }
    void TransferReceived(std::vector<std::uint8_t> img) override {
        RecordingHost::TransferReceived(std::move(img));
        ended = true;
    }
    void TransferSent() override {
        sent = true;
        ended = true;
    }
};

// Changes what goes on the wire: gets the frame number (per sender, from 1) and the packet.
using Fault = std::function<void(int n, std::vector<std::uint8_t>& packet)>;

struct Loop {
    Clock::time_point start = Clock::time_point{} + 1h;
    Clock::time_point now = start;
    long armSeq = 0;
    Side pc{Role::Pc, now, armSeq};
    Side box{Role::Receiver, now, armSeq};
    Fault pcFault, boxFault;
    int pcFrames = 0, boxFrames = 0;

    static void Deliver(std::vector<std::uint8_t> bytes, Side& to) {
        std::atomic<bool> stop{false};
        ScriptLink script(stop);
        script.AddBytes(std::move(bytes));
        RunFrameReader(script, stop, [&](std::span<const std::uint8_t> f) { to.engine.HandleFrame(f); });
    }

    void Pump(Side& from, Side& to, int& counter, const Fault& fault) {
        auto packet = std::move(from.link.packets.front());
        from.link.packets.pop_front();
        ++counter;
        if (fault) fault(counter, packet);
        if (!packet.empty()) Deliver(std::move(packet), to);
    }

    // Runs until the PC's transfer ends; false when it stalls or takes too long.
    bool Run(std::chrono::seconds limit = 600s) {
        while (!pc.ended || !pc.link.packets.empty() || !box.link.packets.empty()) {
            if (!pc.link.packets.empty()) {
                Pump(pc, box, pcFrames, pcFault);
            } else if (!box.link.packets.empty()) {
                Pump(box, pc, boxFrames, boxFault);
            } else if (!pc.ended) {
                // The earliest timer fires; the other one is usually stopped by what it sends.
                Side* first = nullptr;
                for (Side* s : {&pc, &box})
                    if (s->retry.Armed() &&
                        (!first || s->retry.Due() < first->retry.Due() ||
                         (s->retry.Due() == first->retry.Due() && s->armedAt < first->armedAt)))
                        first = s;
                if (!first || first->retry.Due() - start > limit) return false;
                now = first->retry.Due();
                if (first->retry.Fire(now)) first->engine.Resend();
            }
        }
        return true;
    }

    std::chrono::milliseconds Elapsed() const { return std::chrono::duration_cast<std::chrono::milliseconds>(now - start); }
};

std::vector<std::uint8_t> RandomImage(std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> img(image::kImageSize);
    for (auto& b : img) b = static_cast<std::uint8_t>(rng());
    return img;
}

// What the receiving side must hold: the empty image with the eight blocks copied in.
std::vector<std::uint8_t> Expected(const std::vector<std::uint8_t>& source, const BlockCounts& counts) {
    auto out = MakeEmptyImage();
    for (int k = 0; k < kBlockCount; ++k) {
        const auto off = static_cast<std::ptrdiff_t>(BlockOffset(k));
        const auto len = static_cast<std::ptrdiff_t>(BlockLength(k, counts));
        std::copy(source.begin() + off, source.begin() + off + len, out.begin() + off);
    }
    return out;
}

const BlockCounts kMax{4096, 2048, 1200, 128, 3072};
const BlockCounts kSmall{3, 2, 4, 2, 5};

bool IsChunk(const std::vector<std::uint8_t>& p) {
    return p.size() >= kHeaderSize && IsBlockCode(p[3]) && (p[3] - 2) % 4 == 3;
}

}  // namespace

struct LoopCase {
    const char* name;
    BlockCounts counts;
    bool pcSends;
};

class WholeTransferTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(WholeTransferTest, ArrivesByteForByteWithoutWaiting) {
    const LoopCase& c = GetParam();
    Loop loop;
    const auto source = RandomImage(7);
    if (c.pcSends) {
        loop.pc.engine.PrepareSend(source, c.counts);
        loop.pc.engine.StartSending();
    } else {
        loop.box.engine.PrepareSend(source, c.counts);
        loop.pc.engine.PrepareReceive();
        loop.pc.engine.StartReceiving();
    }
    ASSERT_TRUE(loop.Run());
    EXPECT_EQ(loop.Elapsed(), 0ms);
    Side& receiver = c.pcSends ? loop.box : loop.pc;
    ASSERT_TRUE(receiver.received.has_value());
    EXPECT_TRUE(*receiver.received == Expected(source, c.counts));
    if (c.pcSends) {
        EXPECT_TRUE(loop.pc.sent);
    }
    // Chunks and their answers, an offer and a request per block (the PC's opening
    // request stands for the first offer when it receives), Done and its answer.
    int chunks = 0;
    for (int k = 0; k < kBlockCount; ++k) chunks += std::max<int>(1, ChunkCount(BlockLength(k, c.counts)));
    EXPECT_EQ(loop.pcFrames + loop.boxFrames, 2 * chunks + 2 * kBlockCount + 2 - (c.pcSends ? 0 : 1));
    // The receiving side's status line ends on the last block, its bar on its last chunk.
    EXPECT_EQ(receiver.status.back(), std::string(ReceivingStatusText(7)));
    EXPECT_EQ(receiver.positions.back(), receiver.ranges.back() == 0 ? 1 : receiver.ranges.back());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WholeTransferTest,
    ::testing::Values(LoopCase{"EmptyToReceiver", BlockCounts{}, true}, LoopCase{"EmptyToPc", BlockCounts{}, false},
                      LoopCase{"SmallToReceiver", kSmall, true}, LoopCase{"SmallToPc", kSmall, false},
                      LoopCase{"MaximumToReceiver", kMax, true}, LoopCase{"MaximumToPc", kMax, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransferFaults, LostFirstFrameIsSentAgainAfterTwoSeconds) {
    Loop loop;
    const auto source = RandomImage(1);
    loop.pc.engine.PrepareSend(source, kSmall);
    loop.pc.engine.StartSending();
    loop.pcFault = [](int n, std::vector<std::uint8_t>& p) { if (n == 1) p.clear(); };
    ASSERT_TRUE(loop.Run());
    EXPECT_EQ(loop.Elapsed(), 2000ms);
    EXPECT_TRUE(*loop.box.received == Expected(source, kSmall));
}

TEST(TransferFaults, EachLostFrameCostsOneFiveSecondPeriod) {
    Loop loop;
    const auto source = RandomImage(2);
    loop.box.engine.PrepareSend(source, kMax);
    loop.pc.engine.StartReceiving();
    // Lose a chunk from the receiver and an acknowledgement from the PC.
    loop.boxFault = [](int n, std::vector<std::uint8_t>& p) { if (n == 40) p.clear(); };
    loop.pcFault = [](int n, std::vector<std::uint8_t>& p) { if (n == 300) p.clear(); };
    ASSERT_TRUE(loop.Run());
    EXPECT_EQ(loop.Elapsed(), 10000ms);
    EXPECT_TRUE(*loop.pc.received == Expected(source, kMax));
}

TEST(TransferFaults, CorruptedChunksStrayBytesAndRepeatsCostNoTime) {
    Loop loop;
    const auto source = RandomImage(3);
    loop.box.engine.PrepareSend(source, kMax);
    loop.pc.engine.StartReceiving();
    int corrupted = 0;
    loop.boxFault = [&](int n, std::vector<std::uint8_t>& p) {
        if (IsChunk(p) && p.size() > kHeaderSize + 3 && n % 17 == 0) {
            p[kHeaderSize + 3] ^= 0x40;
            ++corrupted;
        }
        if (n % 5 == 0) p.insert(p.begin(), {0x00, 0x12, 0xFF, 0x13, 0x55, 0x12, 0x13});
    };
    // Every 23rd frame the PC sends is answered with Repeat before it is handled.
    loop.pcFault = [&](int n, std::vector<std::uint8_t>& p) {
        if (n % 23 == 0) {
            loop.Deliver(MakeFrame(kRepeat), loop.pc);
            p.clear();
        }
    };
    ASSERT_TRUE(loop.Run());
    EXPECT_GT(corrupted, 20);
    EXPECT_EQ(loop.Elapsed(), 0ms);
    EXPECT_TRUE(*loop.pc.received == Expected(source, kMax));
}

TEST(TransferFaults, TruncatedFrameFromAFailingLinkIsRecoveredByTheTimer) {
    Loop loop;
    const auto source = RandomImage(4);
    loop.pc.engine.PrepareSend(source, kSmall);
    loop.pc.link.budget = 12 + 12 + 524 + 12 + 300;  // fails inside the second chunk frame
    loop.pc.engine.StartSending();
    EXPECT_FALSE(loop.Run(60s));  // nothing gets through while the link is down
    EXPECT_FALSE(loop.box.received.has_value());
    EXPECT_FALSE(loop.pc.ended);

    loop.pc.link.budget = -1;  // the link comes back; the next period resends
    ASSERT_TRUE(loop.Run(120s));
    EXPECT_TRUE(*loop.box.received == Expected(source, kSmall));
}

TEST(TransferFaults, ReceiverStartedTransferFillsOnlyWhatArrives) {
    Loop loop;
    // The PC encoded a list of 128 satellites at Connect; the receiver sends one of 2.
    auto atConnect = RandomImage(5);
    std::fill(atConnect.begin() + image::kAntennaOffset, atConnect.end(), 0x08);
    loop.pc.engine.PrepareSend(atConnect, kMax);
    const auto source = RandomImage(6);
    loop.box.engine.PrepareSend(source, kSmall);
    loop.box.engine.StartSending();
    while (!loop.pc.ended && (!loop.pc.link.packets.empty() || !loop.box.link.packets.empty())) {
        if (!loop.box.link.packets.empty()) loop.Pump(loop.box, loop.pc, loop.boxFrames, {});
        else loop.Pump(loop.pc, loop.box, loop.pcFrames, {});
    }
    ASSERT_TRUE(loop.pc.received.has_value());
    EXPECT_TRUE(*loop.pc.received == Expected(source, kSmall));
    EXPECT_EQ((*loop.pc.received)[image::kAntennaOffset + 2 * 12 + 7], 0x00);  // slot 2 not in use
}
