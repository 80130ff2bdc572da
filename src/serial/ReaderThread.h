// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader thread: runs the frame reader on a link and hands each frame on.
// At most one runs at a time; StopReader returns within one read time-out of the link.

#include <atomic>
#include <mutex>
#include <thread>

#include "core/protocol/ByteLink.h"
#include "core/protocol/FrameReader.h"

namespace korvel::serial {

class ReaderThread {
public:
    // onFrame runs on the reader thread; it must not wait for the thread that calls StopReader.
    ReaderThread(protocol::ByteLink& link, protocol::FrameSink onFrame);
    ~ReaderThread();
    ReaderThread(const ReaderThread&) = delete;
    ReaderThread& operator=(const ReaderThread&) = delete;

    // Stops a running reader, then starts a new one, marked running before it starts.
    void StartReader();
    // Asks the reader to end and waits until it has. From the reader itself it only asks.
    void StopReader();
    // Asks without waiting; safe from any thread.
    void requestStop();
    bool stopped() const { return m_bReaderStopped.load(); }

private:
    protocol::ByteLink& m_link;
    protocol::FrameSink m_onFrame;
    std::mutex m_control;  // StartReader and StopReader from several threads
    std::thread m_thread;
    std::atomic<std::thread::id> m_readerId{};
    std::atomic<bool> m_bStopReader{false};
    std::atomic<bool> m_bReaderStopped{true};
};

}  // namespace korvel::serial
