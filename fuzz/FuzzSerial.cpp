// SPDX-License-Identifier: GPL-3.0-or-later
// The serial side of a transfer fed an arbitrary byte stream: the frame reader
// hunts frames in it, read by read, and the engine answers each one, as PC or as
// receiver. Every frame the engine writes must be well formed (sync, length within
// 512, the payload sum in its header), and the transfer image keeps its size.
//
// Input: byte 0 chooses the role and the block counts of the image being sent;
// then records of one byte of read size (0 = a read that returns nothing) followed
// by up to that many stream bytes.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "core/ImageFormat.h"
#include "core/protocol/BlockTable.h"
#include "core/protocol/Frame.h"
#include "core/protocol/FrameReader.h"
#include "core/protocol/TransferEngine.h"

namespace {

using korvel::fuzz::Check;

using namespace korvel::protocol;

class ScriptLink : public ByteLink {
public:
    ScriptLink(const std::uint8_t* data, std::size_t size, std::atomic<bool>& stop)
        : m_data(data), m_size(size), m_stop(stop) {}

    std::size_t Write(std::span<const std::uint8_t> bytes) override {
        // The engine writes one whole frame per call, or the single wake byte.
        if (bytes.size() == 1) return 1;
        Check(bytes.size() >= kHeaderSize && bytes.size() <= kMaxFrameSize, "frame size");
        Check(HasSync(bytes), "frame sync");
        const FrameHeader h = ParseHeader(bytes);
        Check(h.length == bytes.size() - kHeaderSize, "frame length field");
        Check(h.checksum == PayloadSum(bytes.subspan(kHeaderSize)), "frame payload sum");
        ++writes;
        return bytes.size();
    }

    std::size_t Read(std::span<std::uint8_t> buffer) override {
        if (m_at >= m_size) {
            m_stop = true;
            return 0;
        }
        std::size_t n = m_data[m_at++];
        n = std::min({n, buffer.size(), m_size - m_at});
        std::copy_n(m_data + m_at, n, buffer.begin());
        m_at += n;
        return n;
    }

    int writes = 0;

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    std::atomic<bool>& m_stop;
};

class QuietHost : public EngineHost {
public:
    void SetStatus(const char* text) override { Check(text != nullptr, "status text"); }
    void SetProgressRange(int max) override { Check(max >= 0 && max <= 0xFFFF, "progress range"); }
    void SetProgressPos(int pos) override { Check(pos >= 0 && pos <= 0xFFFF, "progress position"); }
    void ArmTimer(std::chrono::milliseconds) override {}
    void StopTimer() override {}
    void TransferReceived(std::vector<std::uint8_t> image) override {
        Check(image.size() == korvel::image::kImageSize, "received image size");
    }
    void TransferSent() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    std::atomic<bool> stop{false};
    ScriptLink link(data + 1, size - 1, stop);
    QuietHost host;
    TransferEngine engine(link, host, (mode & 1) ? Role::Receiver : Role::Pc);

    // Counts from small to beyond the capacities, which the block table clamps.
    const int scale = (mode >> 1) & 7;
    BlockCounts counts{scale * 700, scale * 500, scale * 250, scale * 40, scale * 600};
    static const std::vector<std::uint8_t> image = [] {
        std::vector<std::uint8_t> bytes(korvel::image::kImageSize);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31);
        return bytes;
    }();
    engine.PrepareSend(image, counts);
    if (mode & 0x10) engine.StartReceiving();
    else engine.StartSending();

    RunFrameReader(link, stop, [&](std::span<const std::uint8_t> frame) {
        Check(frame.size() >= kHeaderSize && frame.size() <= kMaxFrameSize, "frame handed on");
        engine.HandleFrame(frame);
        Check(engine.Transfer().size() == korvel::image::kImageSize, "transfer image size");
    });
    return 0;
}
