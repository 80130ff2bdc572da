// SPDX-License-Identifier: GPL-3.0-or-later
// A maximum-size transfer over a pseudo-terminal pair in each direction: unpaced,
// beside a bulk copy of the same bytes, and with the receiver pacing bytes at
// 115,200 baud, beside the time those bytes need on the wire.

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>

#include "PtyPair.h"
#include "SimLinks.h"
#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "serial/SerialPort.h"
#include "serial/TransferSession.h"

using namespace korvel;

namespace {

// Passes the traffic through to another link and adds up the bytes of both directions in one
// counter. Wrapping the PC side alone is enough, since everything the box sends is read there;
// wrapping both ends would count each byte twice. The wrapped link is held by reference and must
// outlive this one.
struct CountingLink final : protocol::ByteLink {
    explicit CountingLink(protocol::ByteLink& inner) : m_inner(inner) {}
    std::size_t Write(std::span<const std::uint8_t> b) override {
        // Writes count the length offered, reads the length that actually arrived.
        bytes += b.size();
        return m_inner.Write(b);
    }
    std::size_t Read(std::span<std::uint8_t> b) override {
        const std::size_t n = m_inner.Read(b);
        bytes += n;
        return n;
    }
    void WakeReader() override { m_inner.WakeReader(); }
    // Atomic because the session's reader thread may count a read while another thread is writing.
    std::atomic<std::size_t> bytes{0};

private:
    protocol::ByteLink& m_inner;
};

// The image is sized before Encode fills it in place, and the counts come from the same model, so
// the two agree when a sender is prepared with them.
struct MaxList {
    MaxList() : image(image::kImageSize) {
        auto db = std::make_unique<Database>();
        MakeMaxModel(*db);
        Encode(*db, ImageBytes(image.data(), image::kImageSize));
        counts = protocol::CountsOf(*db);
    }
    std::vector<std::uint8_t> image;
    protocol::BlockCounts counts;
};

const MaxList& List() {
    // Built at the first call, which Transfer makes while timing is paused, and then kept for the
    // program's life.
    static const MaxList list;
    return list;
}

// Each iteration gets a new pseudo-terminal, new ports and new sessions, all untimed. The sessions
// are declared after the links they use and so are destroyed before them.
void Transfer(benchmark::State& state, bool toReceiver, bool paced) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        serial::testing::PtyPair pty;
        serial::SerialPort pcPort, boxPort;
        // The PC opens the terminal by its path, while the box takes a duplicate of the master, so
        // that closing the port leaves the pair's own descriptor open.
        if (!pcPort.open(pty.path) || !boxPort.attach(::dup(pty.master))) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        CountingLink counted(pcPort);
        sim::PacedLink pacedLink(boxPort);
        serial::TransferSession pc(counted, protocol::Role::Pc);
        // The cast gives both branches the common type ByteLink&; the two link types do not
        // convert to each other.
        serial::TransferSession box(paced ? static_cast<protocol::ByteLink&>(pacedLink) : boxPort,
                                    protocol::Role::Receiver);
        if (toReceiver) pc.engine().PrepareSend(List().image, List().counts);
        else box.engine().PrepareSend(List().image, List().counts);
        pc.StartReader();
        box.StartReader();
        state.ResumeTiming();

        // The PC starts the exchange in both directions. The box gets no start call and answers
        // from its reader.
        if (toReceiver) pc.engine().StartSending();
        else pc.engine().StartReceiving();
        const auto outcome = pc.Run(std::chrono::seconds(120));

        state.PauseTiming();
        const bool ok = outcome == (toReceiver ? serial::TransferSession::Outcome::Sent
                                               : serial::TransferSession::Outcome::Received);
        // Both readers are stopped before the counter is read and before the links they use go out
        // of scope.
        pc.StopReader();
        box.StopReader();
        bytes = counted.bytes.load();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("transfer did not complete");
            return;
        }
    }
    // The counters describe the last transfer. 360,000 bytes, for example, give 3,600,000 bits and
    // 31.25 seconds on the wire.
    state.counters["bytes"] = static_cast<double>(bytes);
    // 10 bits per byte at 115,200 baud: the time the exchanged bytes need on the wire.
    state.counters["wire_s"] = static_cast<double>(bytes) * 10.0 / 115200.0;
}

void BM_TransferToReceiver(benchmark::State& s) { Transfer(s, true, false); }
void BM_TransferToPc(benchmark::State& s) { Transfer(s, false, false); }
void BM_PacedTransferToReceiver(benchmark::State& s) { Transfer(s, true, true); }
void BM_PacedTransferToPc(benchmark::State& s) { Transfer(s, false, true); }

// Baseline: the bytes of one maximum transfer (about 360 KB both ways) copied
// through the same kind of pair in one stream, with no protocol in between.
void BM_PtyBulkCopy(benchmark::State& state) {
    const std::size_t total = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint8_t> data(total, 0x5A);
    for (auto _ : state) {
        serial::testing::PtyPair pty;
        serial::SerialPort port;
        port.open(pty.path);
        // Writing needs its own thread: the terminal buffers far less than the whole block, so a
        // write on this thread would block before Receive could drain it.
        std::thread writer([&] { port.write(data.data(), data.size()); });
        const auto got = pty.Receive(total, 2000);
        writer.join();
        benchmark::DoNotOptimize(got.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(BM_PtyBulkCopy)->Arg(360000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransferToReceiver)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TransferToPc)->Unit(benchmark::kMillisecond)->Iterations(5);
// A paced transfer takes about half a minute, so one iteration has to do; that also stays well
// within the 120 seconds Run allows.
BENCHMARK(BM_PacedTransferToReceiver)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PacedTransferToPc)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
