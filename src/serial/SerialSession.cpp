// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/SerialSession.h"

#include <QThread>

#include "core/lang/LanguageSlots.h"
#include "core/protocol/Frame.h"

namespace korvel::serial {

namespace {

// The status while a transfer waits for an answer it has asked for again.
QString RetryingStatus(const LanguageTable& language, const QString& status) {
    if (status.isEmpty()) return QString::fromStdString(NoticeTextIn(language, NoticeText::Retrying));
    return QString::fromStdString(NoticeTextIn(language, NoticeText::RetryingAfter, {status.toStdString()}));
}

}  // namespace

SerialSession::SerialSession(EncodeFn encode, QObject* parent)
    : QObject(parent),
      m_encode(std::move(encode)),
      m_engine(m_Port, *this),
      m_reader(m_Port, [this](std::span<const std::uint8_t> f) { m_engine.HandleFrame(f); }) {
    m_engine.SetOutputOpen(false);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_engine.Resend();
        // A transfer that gets no answer says so until the next frame is handled.
        if (m_transferring) emit statusChanged(RetryingStatus(m_language, m_status));
    });
}

SerialSession::~SerialSession() { close(); }

std::string SerialSession::lastError() const {
    return protocol::PortErrorIn(m_Port.lastError(), PortErrorTextsIn(m_language));
}

bool SerialSession::open(const std::string& device) {
    ++m_session;
    if (!m_Port.open(device)) return false;
    m_open = true;
    m_status.clear();
    emit statusChanged(m_status);
    m_engine.SetOutputOpen(true);
    m_engine.WriteRaw(protocol::kWakeByte);
    const EncodedList list = m_encode();
    m_engine.PrepareSend(list.image, list.counts);
    m_reader.StartReader();
    m_engine.SendFrame(protocol::kQuery);
    return true;
}

void SerialSession::close() {
    ++m_session;
    m_reader.StopReader();
    m_timer.stop();
    m_engine.SetOutputOpen(false);
    if (m_open) m_Port.close();
    m_open = false;
    m_transferring = false;
}

void SerialSession::startSending() {
    m_transferring = true;
    // The buffer changes only while no reader can be using it.
    m_reader.StopReader();
    ++m_session;  // timer requests still queued from the stopped reader would undo the first period
    const EncodedList list = m_encode();
    m_engine.PrepareSend(list.image, list.counts);
    m_reader.StartReader();
    m_engine.StartSending();
}

void SerialSession::startReceiving() {
    m_transferring = true;
    m_reader.StopReader();
    ++m_session;
    m_engine.PrepareReceive();
    m_reader.StartReader();
    m_engine.StartReceiving();
}

void SerialSession::endTransfer(bool received, const std::vector<std::uint8_t>& image) {
    close();
    emit transferEnded(received, image);
}

// The engine's requests arrive on the reader thread; none of them waits for the
// session's thread, so stopping the reader from there can never lock.
void SerialSession::SetStatus(const char* text) {
    QMetaObject::invokeMethod(
        this,
        [this, t = QString::fromLatin1(text)] {
            m_status = t;
            emit statusChanged(t);
        },
        Qt::QueuedConnection);
}

void SerialSession::SetProgressRange(int max) {
    QMetaObject::invokeMethod(this, [this, max] { emit progressRangeChanged(max); }, Qt::QueuedConnection);
}

void SerialSession::SetProgressPos(int pos) {
    QMetaObject::invokeMethod(this, [this, pos] { emit progressChanged(pos); }, Qt::QueuedConnection);
}

void SerialSession::ArmTimer(std::chrono::milliseconds period) {
    if (QThread::currentThread() == thread()) {
        m_timer.start(period);
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, period, s = m_session.load()] {
            if (s != m_session) return;
            m_timer.start(period);
            emit statusChanged(m_status);  // a frame was handled: no longer retrying
        },
        Qt::QueuedConnection);
}

void SerialSession::StopTimer() {
    QMetaObject::invokeMethod(
        this, [this, s = m_session.load()] { if (s == m_session) m_timer.stop(); }, Qt::QueuedConnection);
}

void SerialSession::TransferReceived(std::vector<std::uint8_t> image) {
    m_reader.requestStop();
    QMetaObject::invokeMethod(
        this,
        [this, s = m_session.load(), img = std::move(image)] {
            if (s == m_session) endTransfer(true, img);
        },
        Qt::QueuedConnection);
}

void SerialSession::TransferSent() {
    m_reader.requestStop();
    QMetaObject::invokeMethod(
        this, [this, s = m_session.load()] { if (s == m_session) endTransfer(false, {}); },
        Qt::QueuedConnection);
}

}  // namespace korvel::serial
