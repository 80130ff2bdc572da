// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/UrlDownload.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "core/FileAccess.h"
#include "document/FileNames.h"

namespace korvel::net {

namespace {

// Qt 6.4's network thread reads a response's headers without limit and, while they
// keep coming, never gets to an abort, and no public API reaches the reply's socket:
// so the TCP connections of this process to the reply's server are shut down under
// it, which ends its reading (the descriptors stay Qt's to close). Matched by the
// server's address and port, as Qt does not tell the local port; the editor has no
// other connection to a list's server.
void ShutDownConnectionsTo(const QList<QHostAddress>& server, quint16 port) {
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : fds) {
        const int fd = name.toInt();
        struct stat st{};
        if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        int type = 0;
        socklen_t typeSize = sizeof type;
        if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeSize) != 0 || type != SOCK_STREAM) continue;
        sockaddr_storage peer{};
        socklen_t size = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) continue;
        if (peer.ss_family != AF_INET && peer.ss_family != AF_INET6) continue;
        const QHostAddress address(reinterpret_cast<const sockaddr*>(&peer));
        const quint16 peerPort = peer.ss_family == AF_INET ? ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port)
                                                           : ntohs(reinterpret_cast<const sockaddr_in6&>(peer).sin6_port);
        const bool ours = std::any_of(server.cbegin(), server.cend(), [&address](const QHostAddress& a) {
            return a.isEqual(address, QHostAddress::TolerantConversion);
        });
        if (ours && peerPort == port) ::shutdown(fd, SHUT_RDWR);
    }
}

// Shuts down the connections to url's server once its name is looked up (at once for
// an address). Tied to the application, so that it happens also when the download is
// gone by then.
void CutOffServer(const QUrl& url) {
    const auto port = static_cast<quint16>(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
    QHostInfo::lookupHost(url.host(), QCoreApplication::instance(),
                          [port](const QHostInfo& info) { ShutDownConnectionsTo(info.addresses(), port); });
}

}  // namespace

bool IsDownloadableUrl(const QString& text) {
    if (text.isEmpty()) return false;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !url.host().isEmpty();
    if (scheme == QLatin1String("file")) return url.path().startsWith(QLatin1Char('/'));
    return false;
}

UrlDownload::UrlDownload(QObject* parent) : QObject(parent), m_manager(new QNetworkAccessManager(this)) {
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_headerDeadline.setSingleShot(true);
    m_headerDeadline.setInterval(kHeaderDeadlineMs);
    connect(&m_headerDeadline, &QTimer::timeout, this, [this] {
        if (m_reply) CutOffServer(m_reply->url());
        fail(kErrorNoBody, cutOffText(NoticeText::CutOffHeaders, {std::to_string(kHeaderDeadlineMs / 1000)}));
    });
    m_localDone.setSingleShot(true);
    m_localDone.setInterval(0);
    connect(&m_localDone, &QTimer::timeout, this, [this] {
        if (m_localCode != 0) {
            emit finished(false, m_localCode, m_localText);
            return;
        }
        complete();
    });
}

UrlDownload::~UrlDownload() { abort(); }

bool UrlDownload::start(const QUrl& url, const QString& targetPath) {
    if (running()) return false;
    m_targetPath = AbsoluteFileName(targetPath);
    m_body.clear();
    m_percent = 0;
    if (url.isLocalFile()) {
        startLocal(url);
        return true;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::requestSent, &m_headerDeadline, qOverload<>(&QTimer::start));
    connect(m_reply, &QNetworkReply::metaDataChanged, &m_headerDeadline, &QTimer::stop);
    connect(m_reply, &QNetworkReply::readyRead, this, &UrlDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &UrlDownload::onProgress);
    connect(m_reply, &QNetworkReply::finished, this, &UrlDownload::onReplyFinished);
    return true;
}

void UrlDownload::startLocal(const QUrl& url) {
    // Read here rather than by the network layer, which would wait in open() for a FIFO's writer.
    std::vector<std::uint8_t> bytes;
    const std::string error = ReadRegularFile(FileNameBytes(LocalFileOfUrl(url)), kMaxBodyBytes + 1, bytes);
    m_localCode = 0;
    m_localText.clear();
    if (!error.empty()) {
        m_localCode = kErrorFileUnreadable;
        m_localText = FileErrorMessage(error, m_language);
    } else if (static_cast<qint64>(bytes.size()) > kMaxBodyBytes) {
        m_localCode = kErrorTooLarge;
        m_localText = cutOffText(NoticeText::CutOffFile);
    } else {
        m_body = QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }
    m_localDone.start();
}

void UrlDownload::abort() {
    m_localDone.stop();
    dropReply();
    m_body.clear();
}

void UrlDownload::dropReply() {
    m_headerDeadline.stop();
    if (!m_reply) return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    // Disconnected first: abort() emits finished at once.
    reply->disconnect(this);
    reply->disconnect(&m_headerDeadline);
    reply->abort();
    reply->deleteLater();
}

void UrlDownload::onReadyRead() {
    const qint64 available = m_reply->bytesAvailable();
    if (m_body.size() + available > kMaxBodyBytes) {
        fail(kErrorTooLarge, cutOffText(NoticeText::CutOffArrived));
        return;
    }
    m_body.append(m_reply->read(available));
    // The network layer reports progress at most every 100 ms, so the last piece before
    // a server stalls would go unreported; a body that arrives as sent counts itself.
    const QByteArray encoding = m_reply->rawHeader("Content-Encoding");
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && (encoding.isEmpty() || encoding.compare("identity", Qt::CaseInsensitive) == 0))
        reportProgress(m_body.size(), length.toLongLong());
}

void UrlDownload::onProgress(qint64 received, qint64 total) {
    if (total > kMaxBodyBytes) {
        fail(kErrorTooLarge, cutOffText(NoticeText::CutOffAnnounced));
        return;
    }
    reportProgress(received, total);
}

void UrlDownload::reportProgress(qint64 received, qint64 total) {
    int percent = 0;
    if (total > 0) percent = static_cast<int>(std::clamp<qint64>(received * 100 / total, 0, 100));
    // Both sources report; a late report of the network layer's never moves the bar back.
    if (percent < m_percent) return;
    m_percent = percent;
    emit progress(percent);
}

void UrlDownload::onReplyFinished() {
    // A failure found while reading may already have ended the download.
    if (!m_reply) return;
    if (m_reply->error() != QNetworkReply::NoError) {
        fail(static_cast<quint32>(m_reply->error()), m_reply->errorString());
        return;
    }
    onReadyRead();
    if (!m_reply) return;
    dropReply();
    complete();
}

void UrlDownload::complete() {
    const QByteArray body = std::exchange(m_body, QByteArray());
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(body.constData()), static_cast<std::size_t>(body.size()));
    const std::string error = WriteFileAtomically(FileNameBytes(m_targetPath), bytes, {.replaceName = true});
    if (!error.empty()) {
        emit finished(false, kErrorWriteFailed, FileErrorMessage(error, m_language));
        return;
    }
    emit progress(100);
    emit finished(true, 0, QString());
}

QString UrlDownload::cutOffText(NoticeText reason, std::initializer_list<std::string> args) const {
    return QString::fromStdString(
        NoticeTextIn(m_language, NoticeText::DownloadCutOff, {NoticeTextIn(m_language, reason, args)}));
}

void UrlDownload::fail(quint32 code, const QString& text) {
    abort();
    emit finished(false, code, text);
}

}  // namespace korvel::net
