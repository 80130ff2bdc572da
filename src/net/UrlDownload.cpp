#include "net/UrlDownload.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>
#include <vector>

#include "core/QndFile.h"
#include "document/FileNames.h"

namespace korvel::net {

bool IsDownloadableUrl(const QString& text) {
    if (text.isEmpty()) return false;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !url.host().isEmpty();
    if (scheme == QLatin1String("file")) return url.path().startsWith(QLatin1Char('/'));
    return false;
}

UrlDownload::UrlDownload(QObject* parent) : QObject(parent), m_pManager(new QNetworkAccessManager(this)) {
    m_pManager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

UrlDownload::~UrlDownload() { abort(); }

bool UrlDownload::start(const QUrl& url, const QString& targetPath) {
    if (m_pReply) return false;
    m_TargetPath = targetPath;
    m_Body.clear();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_pReply = m_pManager->get(request);
    connect(m_pReply, &QNetworkReply::readyRead, this, &UrlDownload::onReadyRead);
    connect(m_pReply, &QNetworkReply::downloadProgress, this, &UrlDownload::onProgress);
    connect(m_pReply, &QNetworkReply::finished, this, &UrlDownload::onReplyFinished);
    return true;
}

void UrlDownload::abort() {
    dropReply();
    m_Body.clear();
}

void UrlDownload::dropReply() {
    if (!m_pReply) return;
    QNetworkReply* reply = m_pReply;
    m_pReply = nullptr;
    // Disconnected first: abort() emits finished at once.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void UrlDownload::onReadyRead() {
    const qint64 available = m_pReply->bytesAvailable();
    if (m_Body.size() + available > kMaxBodyBytes) {
        fail(kErrorTooLarge, QStringLiteral("The download was cut off: more than 16 MiB arrived, far more than a "
                                            "channel list holds."));
        return;
    }
    m_Body.append(m_pReply->read(available));
}

void UrlDownload::onProgress(qint64 received, qint64 total) {
    if (total > kMaxBodyBytes) {
        fail(kErrorTooLarge, QStringLiteral("The download was cut off: the server announced more than 16 MiB, far "
                                            "more than a channel list holds."));
        return;
    }
    int percent = 0;
    if (total > 0) percent = static_cast<int>(std::clamp<qint64>(received * 100 / total, 0, 100));
    emit progress(percent);
}

void UrlDownload::onReplyFinished() {
    // A failure found while reading may already have ended the download.
    if (!m_pReply) return;
    if (m_pReply->error() != QNetworkReply::NoError) {
        fail(static_cast<quint32>(m_pReply->error()), m_pReply->errorString());
        return;
    }
    onReadyRead();
    if (!m_pReply) return;
    dropReply();
    const std::vector<std::uint8_t> bytes(m_Body.cbegin(), m_Body.cend());
    m_Body.clear();
    // Saves go through links, but a link planted at the download's name is replaced, never followed.
    if (QFileInfo(m_TargetPath).isSymLink()) QFile::remove(m_TargetPath);
    const std::string error = WriteFileAtomically(FileNameBytes(m_TargetPath), bytes);
    if (!error.empty()) {
        emit finished(false, kErrorWriteFailed, QString::fromLocal8Bit(error));
        return;
    }
    emit progress(100);
    emit finished(true, 0, QString());
}

void UrlDownload::fail(quint32 code, const QString& text) {
    abort();
    emit finished(false, code, text);
}

}  // namespace korvel::net
