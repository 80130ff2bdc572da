// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The protocol engine: answers each arriving frame, as sending or receiving side
// depending only on the command. The same engine plays the receiver in the simulator.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "core/protocol/BlockTable.h"
#include "core/protocol/ByteLink.h"
#include "core/protocol/Frame.h"

namespace korvel::protocol {

enum class Role {
    Pc,        // closes its output when a transfer ends
    Receiver,  // answers Query with its type report and keeps serving
};

// What the engine asks of its owner. Called on the thread that runs HandleFrame.
class EngineHost {
public:
    virtual ~EngineHost() = default;
    virtual void SetStatus(const char* text) = 0;
    virtual void SetProgressRange(int max) = 0;
    virtual void SetProgressPos(int pos) = 0;
    virtual void ArmTimer(std::chrono::milliseconds period) = 0;
    virtual void StopTimer() = 0;
    // Done arrived and was acknowledged: image holds the complete transfer image.
    // The owner stops the reader (without waiting: this runs on it) and closes the link.
    virtual void TransferReceived(std::vector<std::uint8_t> image) = 0;
    // DoneAck arrived: the other side has the whole image.
    virtual void TransferSent() = 0;
};

class TransferEngine {
public:
    TransferEngine(ByteLink& link, EngineHost& host, Role role = Role::Pc);

    // The receiver's type report sent in answer to Query (Receiver role).
    void SetReportedType(std::uint8_t code) { m_reportType = code; }

    // Call only while no reader runs HandleFrame.
    void PrepareSend(std::span<const std::uint8_t> image, const BlockCounts& counts);
    void PrepareReceive();
    // Sends the opening frame of a direction (2 to send, 3 to receive) and arms the first period.
    void StartSending();
    void StartReceiving();

    // Frames and raw bytes go out whole, one writer at a time, and not at all
    // while the output is closed.
    void SendFrame(std::uint8_t command, std::uint16_t index = 0, std::uint16_t count = 0,
                   std::span<const std::uint8_t> payload = {});
    void Resend();  // the last frame again, for the timer and for Repeat
    void WriteRaw(std::uint8_t byte);
    void SetOutputOpen(bool open);

    void HandleFrame(std::span<const std::uint8_t> frame);

    bool BoxTerrestrial() const { return m_boxTerrestrial.load(); }
    bool ImageReceived() const { return m_imageReceived.load(); }
    std::span<const std::uint8_t> Transfer() const { return m_transfer; }

private:
    void HandleBlockCode(std::uint8_t c, const FrameHeader& h, std::span<const std::uint8_t> payload);

    ByteLink& m_link;
    EngineHost& m_host;
    const Role m_role;
    std::uint8_t m_reportType = kBoxSatellite;

    std::vector<std::uint8_t> m_transfer;  // source when sending, destination when receiving
    BlockCounts m_counts;
    std::size_t m_blockOffset = 0;  // the block being sent
    std::size_t m_blockLen = 0;

    std::mutex m_sendMutex;
    FrameBuffer m_sendFrame{};
    std::size_t m_lastFrameLen = 0;
    bool m_outputOpen = true;

    std::atomic<bool> m_boxTerrestrial{false};
    std::atomic<bool> m_imageReceived{false};
};

}  // namespace korvel::protocol
