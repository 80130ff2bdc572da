// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The receiver's end of a pseudo-terminal line, run in the test's process, for the
// tests of the serial session and of the dialog that shows it.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <unistd.h>
#include <vector>

#include "PtyPair.h"
#include "core/ImageCodec.h"
#include "core/protocol/BlockTable.h"
#include "serial/SerialSession.h"
#include "serial/TransferSession.h"

namespace korvel::serial::testing {

struct Receiver {
    explicit Receiver(const PtyPair& pty, std::uint8_t type = protocol::kBoxSatellite,
                      const SerialSession::EncodedList* serve = nullptr) {
        port.attach(::dup(pty.master));
        session = std::make_unique<TransferSession>(port, protocol::Role::Receiver);
        session->engine().SetReportedType(type);
        if (serve) session->engine().PrepareSend(serve->image, serve->counts);
        session->filter = [this](std::span<const std::uint8_t>) { return ++frames <= answerLimit.load(); };
        session->onReceived = [this](const std::vector<std::uint8_t>& img) {
            std::lock_guard lock(m);
            received = img;
        };
        session->StartReader();
    }
    ~Receiver() { session->StopReader(); }

    SerialPort port;
    std::unique_ptr<TransferSession> session;
    std::atomic<int> frames{0};
    std::atomic<int> answerLimit{1 << 30};  // frames after this many go unanswered
    std::mutex m;
    std::optional<std::vector<std::uint8_t>> received;
};

// What the other end holds after the list went over: each block's used length, the rest empty.
inline std::vector<std::uint8_t> ExpectedAfterTransfer(const SerialSession::EncodedList& list) {
    auto out = MakeEmptyImage();
    for (int k = 0; k < protocol::kBlockCount; ++k) {
        const auto at = static_cast<std::ptrdiff_t>(protocol::BlockOffset(k));
        const auto len = static_cast<std::ptrdiff_t>(protocol::BlockLength(k, list.counts));
        std::copy(list.image.begin() + at, list.image.begin() + at + len, out.begin() + at);
    }
    return out;
}

}  // namespace korvel::serial::testing
