#include "serial/SerialSession.h"

#include <QThread>

#include "core/protocol/Frame.h"

namespace korvel::serial {

namespace {

// The status while a transfer waits for an answer it has asked for again.
QString RetryingStatus(const QString& status) {
    return status.isEmpty() ? QStringLiteral("Retrying") : status + QStringLiteral(" \u2014 retrying");
}

}  // namespace

SerialSession::SerialSession(EncodeFn encode, QObject* parent)
    : QObject(parent),
      m_Encode(std::move(encode)),
      m_Engine(m_Port, *this),
      m_Reader(m_Port, [this](std::span<const std::uint8_t> f) { m_Engine.HandleFrame(f); }) {
    m_Engine.SetOutputOpen(false);
    connect(&m_Timer, &QTimer::timeout, this, [this] {
        m_Engine.Resend();
        // A transfer that gets no answer says so until the next frame is handled.
        if (m_bTransferring) emit statusChanged(RetryingStatus(m_strStatus));
    });
}

SerialSession::~SerialSession() { close(); }

bool SerialSession::open(const std::string& device) {
    ++m_nSession;
    if (!m_Port.open(device)) return false;
    m_bOpen = true;
    m_strStatus.clear();
    emit statusChanged(m_strStatus);
    m_Engine.SetOutputOpen(true);
    m_Engine.WriteRaw(protocol::kWakeByte);
    const EncodedList list = m_Encode();
    m_Engine.PrepareSend(list.image, list.counts);
    m_Reader.StartReader();
    m_Engine.SendFrame(protocol::kQuery);
    return true;
}

void SerialSession::close() {
    ++m_nSession;
    m_Reader.StopReader();
    m_Timer.stop();
    m_Engine.SetOutputOpen(false);
    if (m_bOpen) m_Port.close();
    m_bOpen = false;
    m_bTransferring = false;
}

void SerialSession::startSending() {
    m_bTransferring = true;
    // The buffer changes only while no reader can be using it.
    m_Reader.StopReader();
    ++m_nSession;  // timer requests still queued from the stopped reader would undo the first period
    const EncodedList list = m_Encode();
    m_Engine.PrepareSend(list.image, list.counts);
    m_Reader.StartReader();
    m_Engine.StartSending();
}

void SerialSession::startReceiving() {
    m_bTransferring = true;
    m_Reader.StopReader();
    ++m_nSession;
    m_Engine.PrepareReceive();
    m_Reader.StartReader();
    m_Engine.StartReceiving();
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
            m_strStatus = t;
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
        m_Timer.start(period);
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, period, s = m_nSession.load()] {
            if (s != m_nSession) return;
            m_Timer.start(period);
            emit statusChanged(m_strStatus);  // a frame was handled: no longer retrying
        },
        Qt::QueuedConnection);
}

void SerialSession::StopTimer() {
    QMetaObject::invokeMethod(
        this, [this, s = m_nSession.load()] { if (s == m_nSession) m_Timer.stop(); }, Qt::QueuedConnection);
}

void SerialSession::TransferReceived(std::vector<std::uint8_t> image) {
    m_Reader.RequestStop();
    QMetaObject::invokeMethod(
        this,
        [this, s = m_nSession.load(), img = std::move(image)] {
            if (s == m_nSession) endTransfer(true, img);
        },
        Qt::QueuedConnection);
}

void SerialSession::TransferSent() {
    m_Reader.RequestStop();
    QMetaObject::invokeMethod(
        this, [this, s = m_nSession.load()] { if (s == m_nSession) endTransfer(false, {}); },
        Qt::QueuedConnection);
}

}  // namespace korvel::serial
