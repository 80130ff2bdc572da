// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/FrameReader.h"

#include "core/protocol/Frame.h"

namespace korvel::protocol {

// Assembles frames from a byte stream in one reused buffer: hunt for the sync, fill the header,
// then read as much payload as the header announces. A dropped frame sends the loop back to
// hunting from the next unread byte.
void RunFrameReader(ByteLink& link, const std::atomic<bool>& stop, const FrameSink& onFrame) {
    SyncHunt hunt;
    FrameBuffer frame{};
    while (!stop.load()) {
        std::uint8_t b = 0;
        if (!link.ReadByte(b) || !hunt.Feed(b)) continue;

        // Each frame gets its own allowance of empty reads, whatever the last one used.
        int emptyReads = 0;
        // The hunt has already consumed the sync bytes, so they are put back by hand.
        frame[0] = kSync0;
        frame[1] = kSync1;
        frame[2] = kSync2;
        std::size_t have = 3;
        while (have < kHeaderSize && !stop.load())
            have += link.Read(std::span(frame).subspan(have, kHeaderSize - have));
        // The header loop has no limit on empty reads, so only a stop request leaves it short.
        if (have < kHeaderSize) break;

        const FrameHeader header = ParseHeader(frame);
        // This must precede the payload reads, as a larger length would run past the end of the
        // buffer.
        if (header.length > kMaxPayload) continue;
        const std::size_t want = kHeaderSize + header.length;
        bool dropped = false;
        while (have < want && !stop.load()) {
            const std::size_t n = link.Read(std::span(frame).subspan(have, want - have));
            if (n > 0) {
                emptyReads = 0;
                have += n;
            } else if (++emptyReads > kMaxEmptyReads) {
                dropped = true;
                break;
            }
        }
        if (dropped || have < want) continue;
        // The span points into the reused buffer, so a sink must copy whatever it needs after
        // returning.
        onFrame(std::span<const std::uint8_t>(frame.data(), want));
    }
}

}  // namespace korvel::protocol
