// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fetches one URL into a file without blocking the thread it lives on: http and
// https (redirects followed, never to a less safe scheme) and file: URLs, always
// from the server, never from a cache. The file appears complete or not at all.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include "core/lang/LanguageSlots.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace korvel::net {

// An absolute http, https or file URL; http and https need a host, file an absolute path.
bool IsDownloadableUrl(const QString& text);

class UrlDownload : public QObject {
    Q_OBJECT
public:
    // Failure codes of our own; the others are QNetworkReply::NetworkError values (all below 0x10000).
    static constexpr quint32 kErrorTooLarge = 0x00010001;
    static constexpr quint32 kErrorWriteFailed = 0x00010002;
    static constexpr quint32 kErrorNoBody = 0x00010003;
    static constexpr quint32 kErrorFileUnreadable = 0x00010004;
    // A channel list is under 1 MiB; a body past this is cut off as a failure.
    static constexpr qint64 kMaxBodyBytes = 16 * 1024 * 1024;
    // The network layer shows nothing of a response until its headers end, so a
    // server whose headers never end is cut off by time, counted from the request.
    static constexpr int kHeaderDeadlineMs = 10000;

    explicit UrlDownload(QObject* parent = nullptr);
    ~UrlDownload() override;  // abandons a running download

    // Starts fetching url; on success the body replaces targetPath through a temporary
    // file renamed over the name: a link there is replaced, never followed, and a
    // name the directory does not let us replace (another user's link or file in a
    // sticky directory) fails the download with the reason.
    // Returns false, and does nothing, while another download runs.
    bool start(const QUrl& url, const QString& targetPath);
    bool running() const { return m_reply != nullptr || m_localDone.isActive(); }
    // Abandons the running download at once: no further signal, the target untouched.
    void abort();
    // The language of the failure texts of our own (English until set).
    void setLanguage(const LanguageTable& table) { m_language = table; }

signals:
    // 0 while the server has sent no total.
    void progress(int percent);
    // code 0 on success; else a QNetworkReply::NetworkError value or one of the codes
    // above, with its text (empty when there is none).
    void finished(bool ok, quint32 code, const QString& text);

private:
    void startLocal(const QUrl& url);
    // "The download was cut off: " and the reason, in the language.
    QString cutOffText(NoticeText reason, std::initializer_list<std::string> args = {}) const;
    void onReadyRead();
    void onProgress(qint64 received, qint64 total);
    void reportProgress(qint64 received, qint64 total);
    void onReplyFinished();
    void complete();
    void fail(quint32 code, const QString& text);
    void dropReply();

    QNetworkAccessManager* m_manager;
    QNetworkReply* m_reply = nullptr;
    QByteArray m_body;
    int m_percent = 0;  // the last reported
    QString m_targetPath;
    QTimer m_headerDeadline;
    // A file: URL is read at once; its outcome is reported from the event loop, as a download's is.
    QTimer m_localDone;
    quint32 m_localCode = 0;
    QString m_localText;
    LanguageTable m_language;
};

}  // namespace korvel::net
