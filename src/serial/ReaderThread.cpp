// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/ReaderThread.h"

namespace korvel::serial {

ReaderThread::ReaderThread(protocol::ByteLink& link, protocol::FrameSink onFrame)
    : m_link(link), m_onFrame(std::move(onFrame)) {}

ReaderThread::~ReaderThread() { StopReader(); }

void ReaderThread::StartReader() {
    std::lock_guard lock(m_control);
    requestStop();
    if (m_thread.joinable()) m_thread.join();
    // Cleared only after the join: any earlier, the old reader could miss its stop request and the
    // join would keep waiting.
    m_bStopReader = false;
    m_bReaderStopped = false;
    m_thread = std::thread([this] {
        m_readerId = std::this_thread::get_id();
        protocol::RunFrameReader(m_link, m_bStopReader, m_onFrame);
        m_bReaderStopped = true;
    });
}

void ReaderThread::requestStop() {
    // The flag goes up before the wake, so a woken reader finds it set.
    m_bStopReader = true;
    m_link.WakeReader();
}

void ReaderThread::StopReader() {
    // The reader cannot join itself, and waiting for m_control could deadlock with a thread that
    // holds it while joining.
    if (std::this_thread::get_id() == m_readerId.load()) {
        requestStop();
        return;
    }
    std::lock_guard lock(m_control);
    requestStop();
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace korvel::serial
