// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/Frame.h"

#include <algorithm>

namespace korvel::protocol {

// Packs a command and its payload into one frame and takes header fields apart again. The sum is
// gathered in a wider type and cut to 16 bits at the end: 512 bytes of 0xFF add up to 130560,
// which is stored as 65024.
std::uint16_t PayloadSum(std::span<const std::uint8_t> payload) {
    unsigned sum = 0;
    for (std::uint8_t b : payload) sum += b;
    return static_cast<std::uint16_t>(sum);
}

static void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}

std::size_t BuildFrame(FrameBuffer& out, std::uint8_t command, std::uint16_t index, std::uint16_t count,
                       std::span<const std::uint8_t> payload) {
    // Length and sum are both taken from the shortened payload, so the header describes exactly
    // the bytes that follow it. Bytes of out beyond the returned length keep their old content.
    const std::size_t length = std::min(payload.size(), kMaxPayload);
    payload = payload.first(length);
    out[0] = kSync0;
    out[1] = kSync1;
    out[2] = kSync2;
    out[3] = command;
    Put16(&out[4], index);
    Put16(&out[6], count);
    Put16(&out[8], static_cast<std::uint16_t>(length));
    Put16(&out[10], PayloadSum(payload));
    std::copy(payload.begin(), payload.end(), out.begin() + kHeaderSize);
    return kHeaderSize + length;
}

FrameHeader ParseHeader(std::span<const std::uint8_t> b) {
    auto get16 = [&](std::size_t at) { return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]); };
    return FrameHeader{b[3], get16(4), get16(6), get16(8), get16(10)};
}

// The size test comes first, so a span shorter than three bytes gives false without being indexed.
bool HasSync(std::span<const std::uint8_t> b) {
    return b.size() >= 3 && b[0] == kSync0 && b[1] == kSync1 && b[2] == kSync2;
}

}  // namespace korvel::protocol
