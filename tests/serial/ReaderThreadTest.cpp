// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "PtyPair.h"
#include "core/protocol/Frame.h"
#include "core/protocol/TransferEngine.h"
#include "serial/ReaderThread.h"
#include "serial/SerialPort.h"

using namespace korvel::protocol;
using namespace korvel::serial;
using namespace korvel::serial::testing;

namespace {

// Tests ReaderThread and the engine's frame writing over a pseudo-terminal. In the reader tests,
// frames built here go in at the far end and the handler gets them on the reader's own thread, so
// results are shared through a mutex or an atomic and polled with WaitUntil. The last test goes
// the other way: two threads write through one TransferEngine, and the bytes on the wire are
// parsed back into frames.
std::vector<std::uint8_t> Frame(std::uint8_t c, std::uint16_t i = 0) {
    FrameBuffer buf{};
    const std::size_t n = BuildFrame(buf, c, i, 0);
    return {buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n)};
}

// Filled by the reader thread while the test polls Size(), hence the lock in both. indexes may be
// read directly only once the reader has stopped.
struct Collected {
    std::mutex m;
    std::vector<std::uint16_t> indexes;
    void Add(std::span<const std::uint8_t> f) {
        std::lock_guard lock(m);
        indexes.push_back(ParseHeader(f).index);
    }
    std::size_t Size() {
        std::lock_guard lock(m);
        return indexes.size();
    }
};

// Polls for about 5 s (1000 times 5 ms). The last call counts a condition that came true during
// the final sleep.
bool WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

// Ignores everything the engine reports. As ArmTimer does nothing, resends come only from the
// test's own thread.
struct NullHost : EngineHost {
    void SetStatus(const char*) override {}
    void SetProgressRange(int) override {}
    void SetProgressPos(int) override {}
    void ArmTimer(std::chrono::milliseconds) override {}
    void StopTimer() override {}
    void TransferReceived(std::vector<std::uint8_t>) override {}
    void TransferSent() override {}
};

}  // namespace

TEST(ReaderThread, RestartingKeepsOneReaderSoEachFrameArrivesOnce) {
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.path));
    Collected got;
    ReaderThread reader(port, [&](std::span<const std::uint8_t> f) { got.Add(f); });
    for (int round = 0; round < 5; ++round) {
        reader.StartReader();
        EXPECT_FALSE(reader.stopped());
        // Indexes run on across the rounds: round 2, i 3 sends 23. A second reader left over from
        // a restart would repeat or split frames and break the sequence.
        for (std::uint16_t i = 0; i < 10; ++i) pty.Send(Frame(36, static_cast<std::uint16_t>(round * 10 + i)));
        // Waits for the whole round, so no frame is under way when the next StartReader comes.
        ASSERT_TRUE(WaitUntil([&] { return got.Size() >= static_cast<std::size_t>((round + 1) * 10); }));
    }
    reader.StopReader();
    EXPECT_TRUE(reader.stopped());
    ASSERT_EQ(got.indexes.size(), 50u);
    for (std::uint16_t i = 0; i < 50; ++i) EXPECT_EQ(got.indexes[i], i);
}

TEST(ReaderThread, StopEndsAReaderWaitingOnASilentLine) {
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.path));
    ASSERT_TRUE(port.setTimeouts(60000));  // only the wake can end its read in time
    ReaderThread reader(port, [](std::span<const std::uint8_t>) {});
    reader.StartReader();
    // Gives the reader time to enter its read before the stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    reader.StopReader();
    EXPECT_TRUE(reader.stopped());
}

TEST(ReaderThread, StopAskedFromTheFrameHandlerDoesNotWaitForItself) {
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.path));
    std::atomic<int> frames{0};
    // The handler needs the reader it is being passed to, so the pointer is set afterwards, but
    // before StartReader can lead to a call.
    ReaderThread* self = nullptr;
    ReaderThread reader(port, [&](std::span<const std::uint8_t>) {
        ++frames;
        self->StopReader();
    });
    self = &reader;
    reader.StartReader();
    pty.Send(Frame(34));
    // A second frame, so that there is something to read if the stop came too late.
    pty.Send(Frame(34));
    ASSERT_TRUE(WaitUntil([&] { return reader.stopped(); }));
    EXPECT_EQ(frames.load(), 1);  // nothing read after the stop
    reader.StopReader();
}

TEST(ReaderThread, FramesFromTwoWritingThreadsNeverInterleave) {
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.path));
    NullHost host;
    TransferEngine engine(port, host);
    std::vector<std::uint8_t> payload(512);
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i * 3);
    constexpr int kEach = 200;
    std::vector<std::uint8_t> wire;
    // Must read while the others write: 200 frames of 524 bytes are over 100,000 bytes, more than
    // a terminal buffers, and the writers would block.
    std::thread drain([&] { wire = pty.Receive(SIZE_MAX, 500); });
    std::thread engineSide([&] {
        for (int i = 0; i < kEach; ++i) engine.SendFrame(9, static_cast<std::uint16_t>(i), kEach, payload);
    });
    std::thread timerSide([&] {
        for (int i = 0; i < kEach; ++i) engine.Resend();
    });
    engineSide.join();
    timerSide.join();
    drain.join();
    std::size_t at = 0;
    int frames = 0;
    while (at < wire.size()) {
        ASSERT_GE(wire.size() - at, kHeaderSize);
        // Frames must follow each other without a gap, so a single byte from the other thread
        // would break the sync, the length or the checksum.
        ASSERT_TRUE(HasSync(std::span(wire).subspan(at))) << "at byte " << at;
        const FrameHeader h = ParseHeader(std::span(wire).subspan(at));
        ASSERT_EQ(h.length, 512);
        ASSERT_EQ(PayloadSum(std::span(wire).subspan(at + kHeaderSize, h.length)), h.checksum);
        at += kHeaderSize + h.length;
        ++frames;
    }
    // Only the 200 sent frames are counted on; resends add to them.
    EXPECT_GE(frames, kEach);
}
