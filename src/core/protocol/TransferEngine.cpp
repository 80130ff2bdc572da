// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/TransferEngine.h"

#include <algorithm>

#include "core/ImageCodec.h"
#include "core/ImageFormat.h"
#include "core/protocol/RetransmitTimer.h"

namespace korvel::protocol {

// Runs a block transfer as a dialogue in which the arriving frame decides the next one.
// HandleFrame checks the frame, stops the host's timer, acts on the command and arms the timer
// again unless the transfer has ended. An offer is answered by a request, the request by chunk 0,
// and a stored chunk by a request for the following one, until the sender offers the next block.
// Both directions share one image buffer, and the send mutex guards the last frame, which Resend
// repeats.
TransferEngine::TransferEngine(ByteLink& link, EngineHost& host, Role role)
    : m_link(link), m_host(host), m_role(role), m_transfer(image::kImageSize) {
    FillEmptyImage(ImageBytes(m_transfer.data(), image::kImageSize));
}

void TransferEngine::PrepareSend(std::span<const std::uint8_t> source, const BlockCounts& counts) {
    const std::size_t n = std::min(source.size(), m_transfer.size());
    std::copy_n(source.begin(), n, m_transfer.begin());
    m_counts = counts;
    m_imageReceived = false;
}

void TransferEngine::PrepareReceive() {
    FillEmptyImage(ImageBytes(m_transfer.data(), image::kImageSize));
    m_imageReceived = false;
}

void TransferEngine::StartSending() {
    SendFrame(OfferBlockCode(0));
    m_host.ArmTimer(kFirstRetryPeriod);
}

void TransferEngine::StartReceiving() {
    SendFrame(RequestBlockCode(0));
    m_host.ArmTimer(kFirstRetryPeriod);
}

void TransferEngine::SendFrame(std::uint8_t command, std::uint16_t index, std::uint16_t count,
                               std::span<const std::uint8_t> payload) {
    std::lock_guard lock(m_sendMutex);
    // The frame is built and its length kept even while the output is closed, so a Resend after
    // reopening repeats the newest frame.
    m_lastFrameLen = BuildFrame(m_sendFrame, command, index, count, payload);
    if (m_outputOpen) m_link.Write(std::span<const std::uint8_t>(m_sendFrame.data(), m_lastFrameLen));
}

void TransferEngine::Resend() {
    std::lock_guard lock(m_sendMutex);
    if (m_outputOpen && m_lastFrameLen > 0)
        m_link.Write(std::span<const std::uint8_t>(m_sendFrame.data(), m_lastFrameLen));
}

void TransferEngine::WriteRaw(std::uint8_t byte) {
    std::lock_guard lock(m_sendMutex);
    if (m_outputOpen) m_link.Write(std::span<const std::uint8_t>(&byte, 1));
}

void TransferEngine::SetOutputOpen(bool open) {
    std::lock_guard lock(m_sendMutex);
    m_outputOpen = open;
}

void TransferEngine::HandleFrame(std::span<const std::uint8_t> frame) {
    // The size test comes first, so that the sync and header are read only from a frame long
    // enough to hold them.
    if (frame.size() < kHeaderSize || !HasSync(frame)) return;
    const FrameHeader h = ParseHeader(frame);
    if (frame.size() != kHeaderSize + h.length) return;
    const auto payload = frame.subspan(kHeaderSize);

    // A frame rejected above leaves the timer running, so a pending retry still comes.
    m_host.StopTimer();
    const std::uint8_t c = h.command;
    if (IsBlockCode(c)) {
        HandleBlockCode(c, h, payload);
        return;
    }
    switch (c) {
        case kDone: {
            m_imageReceived = true;
            // The acknowledgement goes out before the output closes, since SendFrame writes
            // nothing afterwards. Returning from this case skips ArmTimer, so the timer stays
            // stopped.
            SendFrame(kDoneAck);
            if (m_role == Role::Pc) SetOutputOpen(false);
            m_host.TransferReceived(m_transfer);
            return;
        }
        case kDoneAck:
            m_imageReceived = false;
            if (m_role == Role::Pc) SetOutputOpen(false);
            m_host.TransferSent();
            return;
        case kBoxTerrestrial: m_boxTerrestrial = true; break;
        case kBoxSatellite: m_boxTerrestrial = false; break;
        case kRepeat: Resend(); break;
        case kQuery:
            if (m_role == Role::Receiver) SendFrame(m_reportType);
            break;
        default: break;
    }
    m_host.ArmTimer(kRetryPeriod);
}

void TransferEngine::HandleBlockCode(std::uint8_t c, const FrameHeader& h, std::span<const std::uint8_t> payload) {
    const int k = BlockOfCode(c);
    // Codes run in groups of four per block: for block 0, 2 offers it, 3 requests it, 4 asks for a
    // chunk and 5 carries one; block 1 starts at 6.
    switch ((c - 2) % 4) {
        case 0:  // OfferBlock
            // The other side starts sending: the image is rebuilt from empty, so
            // slots no block writes hold nothing of an earlier list.
            if (k == 0) PrepareReceive();
            SendFrame(static_cast<std::uint8_t>(c + 1));
            break;
        case 1: {  // RequestBlock: start sending block k
            // Offset and length are kept in members because the RequestChunk frames that follow
            // are served from them.
            m_blockLen = BlockLength(k, m_counts);
            m_blockOffset = BlockOffset(k);
            m_host.SetStatus(SendingStatusText(k));
            const std::uint16_t chunks = ChunkCount(m_blockLen);
            const std::size_t first = std::min(m_blockLen, kMaxPayload);
            m_host.SetProgressRange(chunks);
            SendFrame(static_cast<std::uint8_t>(c + 2), 0, chunks,
                      std::span<const std::uint8_t>(m_transfer).subspan(m_blockOffset, first));
            break;
        }
        case 2: {  // RequestChunk: the chunks before index arrived
            if (h.index >= h.count) {
                SendFrame(static_cast<std::uint8_t>(c + 2));  // next offer, or Done after block 7
                break;
            }
            const std::size_t start = std::size_t{h.index} * kMaxPayload;
            if (start > m_blockLen) break;  // a chunk outside the block: nothing to send
            const std::size_t size = std::min(m_blockLen - start, kMaxPayload);
            m_host.SetProgressPos(h.index);
            SendFrame(static_cast<std::uint8_t>(c + 1), h.index, h.count,
                      std::span<const std::uint8_t>(m_transfer).subspan(m_blockOffset + start, size));
            break;
        }
        default: {  // Chunk: store it and ask for the next one
            if (h.index == 0) {
                m_host.SetStatus(ReceivingStatusText(k));
                m_host.SetProgressRange(h.count);
            }
            const std::size_t at = BlockOffset(k) + std::size_t{h.index} * kMaxPayload;
            if (at + payload.size() > m_transfer.size()) break;  // would reach past the image
            // A wrong checksum leaves next at this chunk, so it is asked for again. Chunk 3 of 10
            // leads to a request for 4 if good and for 3 if not; a good chunk 9 leads to 10, which
            // the sender takes as the end of the block.
            std::uint16_t next = h.index;
            if (PayloadSum(payload) == h.checksum) {
                std::copy(payload.begin(), payload.end(), m_transfer.begin() + static_cast<std::ptrdiff_t>(at));
                ++next;
            }
            m_host.SetProgressPos(next);
            SendFrame(static_cast<std::uint8_t>(c - 1), next, h.count);
            break;
        }
    }
    // Armed even when a case above broke off without sending, so the retry period still runs.
    m_host.ArmTimer(kRetryPeriod);
}

}  // namespace korvel::protocol
