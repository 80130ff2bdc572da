// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslSocket>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "ScriptedPrompt.h"
#include "TestHttpServer.h"
#include "core/ImageCodec.h"
#include "core/ImageFormat.h"
#include "dialogs/UrlDown.h"
#include "net/DownloadedList.h"
#include "net/UrlDownload.h"

using korvel::image::kImageSize;
using korvel::net::DownloadedList;
using korvel::net::UrlDownload;

namespace {

// Upper bound for the waits below. They return as soon as their condition holds, so the length
// costs time only in a run that is about to fail.
constexpr int kWaitMs = 10000;
const QString kTempName = QStringLiteral("Temp.QND");

// Byte i is (i * 31 + 7) mod 256: 7, 38, 69 and so on, with i = 9 wrapping from 286 to 30. Because
// 31 is odd, 256 bytes in a row hold each value once, so lost, doubled or shifted bytes show up in
// a comparison unless the shift is a multiple of 256.
QByteArray Pattern(qsizetype n) {
    QByteArray bytes(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    return bytes;
}

// The tag takes the first four bytes, so Qnd(Pattern(1000)) is 1004 bytes long and the image
// starts at offset 4. download() strips the same four bytes again with mid(4).
QByteArray Qnd(const QByteArray& imageBytes) { return "V001" + imageBytes; }

// The empty image with the bytes a file holds laid over its start.
std::vector<std::uint8_t> ImageFrom(const QByteArray& imageBytes) {
    // Input shorter than the image leaves the tail as MakeEmptyImage() made it. Longer input is
    // cut at kImageSize, which keeps the 1000 surplus bytes of the "/long" route out of the
    // expected image.
    auto image = korvel::MakeEmptyImage();
    const qsizetype n = std::min<qsizetype>(imageBytes.size(), static_cast<qsizetype>(kImageSize));
    std::copy_n(imageBytes.cbegin(), n, image.begin());
    return image;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Hidden and System widen the listing to dot files, broken links and FIFOs, so a comparison with
// an empty list or with Temp.QND alone also catches a temporary file left behind under a hidden
// name.
QStringList FilesInCurrentDir() {
    return QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The code is printed as eight hexadecimal digits with leading zeros: ContentNotFoundError, which
// is 203, becomes 0x000000CB. Tests use the result as the start of the expected text, with the
// reason following the blank line.
QString FailurePrefix(quint32 code) { return QString::asprintf("Download failed.  Error = 0x%08X\n\n", code); }

// The ids a second user acts under, and the owner of the links and files planted
// for the user: nobody.
constexpr uid_t kUserId = 4242;
constexpr gid_t kUserGroup = 4242;
constexpr uid_t kNobody = 65534;
constexpr gid_t kNobodyGroup = 65534;

// Runs the file access of this thread as another user, without root's right to
// override permissions or to remove what others own in a sticky directory (the
// network layer's own thread is untouched). Does nothing when not root.
class ActAsUser {
public:
    // The effective user id stays 0 throughout; what changes is the id the kernel checks for file
    // access. m_root records whether the ids were switched, so the destructor undoes only what was
    // done here.
    ActAsUser() : m_root(::geteuid() == 0) {
        if (!m_root) return;
        ::setfsgid(kUserGroup);
        ::setfsuid(kUserId);
    }
    // Setting the file system user id back to 0 also brings back root's file privileges. The ids
    // belong to the calling thread, so the object must end on the thread that made it. Two of them
    // must not be nested, because the inner destructor would make the thread root again while the
    // outer object still stands.
    ~ActAsUser() {
        if (!m_root) return;
        ::setfsuid(0);
        ::setfsgid(0);
    }
    // A copy's destructor would switch the thread back to root while the first object is still in
    // use.
    ActAsUser(const ActAsUser&) = delete;
    ActAsUser& operator=(const ActAsUser&) = delete;

private:
    bool m_root;
};

// Gives a FIFO a writer after a few seconds unless dismissed first, so that code
// waiting in open() for one is released and the test can say so instead of hanging.
class FifoRescue {
public:
    // The thread starts inside the constructor and uses the mutex, the condition variable and the
    // flag at once, so those members have to exist before it.
    explicit FifoRescue(QByteArray path) : m_path(std::move(path)), m_thread([this] { run(); }) {}
    ~FifoRescue() { dismiss(); }
    FifoRescue(const FifoRescue&) = delete;
    FifoRescue& operator=(const FifoRescue&) = delete;
    // Wakes the thread and waits for its end. The joinable() check makes further calls harmless,
    // which the destructor relies on when dismiss() was already called by hand.
    void dismiss() {
        {
            // The flag changes under the mutex, so the thread cannot check it, find it false and
            // then miss the notification before it has gone to sleep.
            std::lock_guard lock(m_mutex);
            m_dismissed = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable()) m_thread.join();
    }
    bool wasNeeded() const { return m_needed; }

private:
    void run() {
        std::unique_lock lock(m_mutex);
        // With a predicate, wait_for() returns the flag's value: true when dismissed in time,
        // false when three seconds passed without that. Spurious wake-ups just continue the wait.
        if (m_wake.wait_for(lock, std::chrono::seconds(3), [this] { return m_dismissed; })) return;
        // Set before the FIFO is opened, so code released by that open finds wasNeeded() already
        // true.
        m_needed = true;
        // Read and write: a FIFO opened so never waits, and counts as the writer a reader waits for.
        const int fd = ::open(m_path.constData(), O_RDWR | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }

    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_dismissed = false;
    // Atomic because the test reads it through wasNeeded() without the mutex, possibly while the
    // thread is still waiting.
    std::atomic<bool> m_needed = false;
    // Must stay the last member. Members are built in the order of declaration, and run() touches
    // the ones above as soon as the thread starts.
    std::thread m_thread;
};

// The dialog as the view runs it, answered by a scripted prompt.
struct Loader {
    // Declared before the dialog so that it is built first and destroyed last: the dialog is
    // handed this prompt and must not outlive it.
    ScriptedPrompt prompt;
    std::unique_ptr<CUrlDown> dlg = std::make_unique<CUrlDown>(prompt);

    // The helpers find widgets by object name. A widget renamed in the dialog makes findChild()
    // return null, and the tests use the result without checking it. They must not be called after
    // dlg was reset.
    QLineEdit* edit() const { return dlg->findChild<QLineEdit*>(QStringLiteral("urlEdit")); }
    QPushButton* button(const char* name) const { return dlg->findChild<QPushButton*>(QLatin1String(name)); }
    QProgressBar* progress() const { return dlg->findChild<QProgressBar*>(QStringLiteral("progress")); }

    // Does what a user does: opens the window, types the address and presses the button. For an
    // invalid address the message is there when this returns; for a download the caller has to
    // wait for it.
    void connectTo(const QString& url) {
        dlg->show();
        edit()->setText(url);
        button("connectButton")->click();
    }
    // Runs the event loop until the prompt has recorded a message, and gives false on timeout. The
    // header deadline is added to the limit because the routes with unending headers fail only
    // once that deadline has passed.
    bool waitForMessage() {
        return QTest::qWaitFor([this] { return !prompt.messages.isEmpty(); }, kWaitMs + UrlDownload::kHeaderDeadlineMs);
    }
};

// NotQnd means that the transfer itself succeeded and Temp.QND was written, but
// ReadDownloadedList() then rejects its contents. Failed means that no file was produced.
enum class Outcome { Loaded, NotQnd, Failed };

}  // namespace

// Lets the enum travel through the test table, which keeps its cells in a generic, type-checked
// form. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Outcome)

class UrlLoaderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls init() before each row of each test, while initTestCase() and
    // cleanupTestCase() run once around them all. Rows therefore start with an empty directory and
    // new servers, but share m_fixtures.
    void init();
    void cleanupTestCase();

    // A slot named like a test with _data added fills that test's table. It runs once, before
    // init() for the first row, so it must not use the servers.
    void download_data();
    void download();
    void progress_data();
    void progress();
    void pieceBeforeAStallIsShown();
    void abandon_data();
    void abandon();
    void cutOffSparesOtherConnections();
    void invalidUrl_data();
    void invalidUrl();
    void secondDownloadOverwrites();
    void plantedSymlink_data();
    void plantedSymlink();
    void othersNameInStickyDirectory_data();
    void othersNameInStickyDirectory();
    void unwritableTarget();
    void unwritableDirectory();
    void fifoNeverWaitedFor_data();
    void fifoNeverWaitedFor();
    void httpsRedirectToHttpRefused();
    void httpsBackendPresent();
    void languageTexts();

private:
    void addRoutes(TestHttpServer& server);
    QString expand(QString url) const;

    QTemporaryDir m_work;      // the current directory of every case: Temp.QND lands here
    QTemporaryDir m_fixtures;  // files fetched through file: URLs
    QString m_oldCwd;
    QSslConfiguration m_serverTls;
    // Rebuilt for each row by init(), so ports, recorded connections and requested paths do not
    // carry over. Addresses must be built inside the test.
    std::unique_ptr<TestHttpServer> m_http;
    std::unique_ptr<TestHttpServer> m_https;
    quint16 m_closedPort = 0;
};

// Prepares what all rows share: the directories, the served file, the TLS settings and a port with
// no listener. A failed check here makes Qt Test skip the tests.
void UrlLoaderTest::initTestCase() {
    QVERIFY(m_work.isValid());
    QVERIFY(m_fixtures.isValid());
    m_oldCwd = QDir::currentPath();
    // kTempName is a bare file name, so the current directory decides where the downloads land.
    QVERIFY(QDir::setCurrent(m_work.path()));
    // The test servers live on loopback addresses; a proxy set up on the machine would otherwise
    // take the requests and change the errors being tested.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);

    QFile list(m_fixtures.filePath(QStringLiteral("list.qnd")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(Qnd(Pattern(kImageSize)));
    list.close();

    // The test certificate is its own authority; only this process trusts it.
    const auto certs = QSslCertificate::fromPath(QStringLiteral(KORVEL_NET_TLS_DIR "/localhost-cert.pem"));
    // Exactly one certificate is expected, since certs.first() serves both as the server's
    // certificate and as the client's authority.
    QCOMPARE(certs.size(), 1);
    QFile keyFile(QStringLiteral(KORVEL_NET_TLS_DIR "/localhost-key.pem"));
    QVERIFY(keyFile.open(QIODevice::ReadOnly));
    const QSslKey key(&keyFile, QSsl::Ec);
    QVERIFY(!key.isNull());
    // Two separate copies of the default settings: this one carries the certificate and private
    // key for the server, the one below adds the authority for the client. Making the client's
    // copy the default is what lets the downloads accept the https server without any setting of
    // their own.
    m_serverTls = QSslConfiguration::defaultConfiguration();
    m_serverTls.setLocalCertificate(certs.first());
    m_serverTls.setPrivateKey(key);
    QSslConfiguration client = QSslConfiguration::defaultConfiguration();
    client.addCaCertificate(certs.first());
    QSslConfiguration::setDefaultConfiguration(client);

    // The listener is a local variable, so it closes when this function ends. Its port number
    // stays behind as one that was just free, and connecting to it gives "connection refused".
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    m_closedPort = closed.serverPort();
}

void UrlLoaderTest::init() {
    for (const QString& name : FilesInCurrentDir()) {
        const QFileInfo info(name);
        // isDir() follows links, so a link to a directory needs the second check: without it the
        // removal could descend into the link's target. A link is removed as a plain name instead.
        // The recursive branch serves the directory that unwritableTarget() leaves behind.
        if (info.isDir() && !info.isSymLink()) {
            QDir(name).removeRecursively();
        } else {
            QFile::remove(name);
        }
    }
    // Both servers must exist before any routes are added, because the routes of either one
    // include an address on m_http.
    m_http = std::make_unique<TestHttpServer>();
    m_https = std::make_unique<TestHttpServer>(m_serverTls);
    addRoutes(*m_http);
    addRoutes(*m_https);
}

void UrlLoaderTest::cleanupTestCase() {
    m_http.reset();
    m_https.reset();
    // Leaves the work directory before m_work's destructor deletes it.
    QDir::setCurrent(m_oldCwd);
}

void UrlLoaderTest::addRoutes(TestHttpServer& s) {
    // By default the body goes out in one piece with its length announced. The optional arguments
    // switch the length off or split the body, which the progress tests depend on.
    const auto reply = [](QByteArray body, bool sendLength = true, int pieces = 1) {
        TestHttpServer::Response r;
        r.body = std::move(body);
        r.sendLength = sendLength;
        r.pieces = pieces;
        return r;
    };
    const auto redirect = [](const QString& to) {
        TestHttpServer::Response r;
        r.status = "302 Found";
        r.headers = "Location: " + to.toLatin1() + "\r\n";
        return r;
    };
    const QByteArray full = Qnd(Pattern(kImageSize));
    s.routes["/full"] = reply(full);
    s.routes["/short"] = reply(Qnd(Pattern(1000)));
    s.routes["/long"] = reply(full + QByteArray(1000, '\xEE'));
    s.routes["/quarters"] = reply(full, true, 4);
    s.routes["/nolength"] = reply(full, false, 4);
    // This redirect stays on the server that gives it, so it keeps the scheme. The next one points
    // to m_http from either server, which makes it a step down from https to http when m_https
    // serves it.
    s.routes["/moved"] = redirect(s.url(QStringLiteral("/full")));
    s.routes["/tohttp"] = redirect(m_http->url(QStringLiteral("/full")));
    s.routes["/wrongtag"] = reply("V002" + Pattern(kImageSize));
    s.routes["/wrongtag2"] = reply("QND1" + Pattern(500));
    s.routes["/tiny"] = reply("V0");
    s.routes["/empty"] = reply({});
    s.routes["/broken"] = reply("oops");
    s.routes["/broken"].status = "500 Internal Server Error";
    // The four tag bytes come on top of kMaxBodyBytes, so the body exceeds the limit by exactly
    // four bytes. Without a length the excess can only be noticed as data arrive; with one it can
    // be known from the headers.
    const QByteArray huge = Qnd(QByteArray(UrlDownload::kMaxBodyBytes, 'x'));
    s.routes["/huge"] = reply(huge, false);
    s.routes["/hugeannounced"] = reply(huge);
    s.routes["/endless"].headerLineGapMs = 0;
    // With a header line every 200 ms the connection is never quiet for long, so a limit on idle
    // time would not end it. A deadline for the headers as a whole does.
    s.routes["/trickle"].headerLineGapMs = 200;
    s.routes["/toendless"] = redirect(s.url(QStringLiteral("/endless")));
    s.routes["/slow"] = reply(full);
    // The server stops after a quarter of the body, with the full length already announced. That
    // is why the tests wait for a progress of exactly 25.
    s.routes["/slow"].holdAfter = full.size() / 4;
    s.routes["/stall"] = reply(full);
    s.routes["/stall"].holdAfter = full.size() / 4;
    s.routes["/stall"].pieces = 2;
}

QString UrlLoaderTest::expand(QString url) const {
    url.replace(QLatin1String("{http}"), m_http->url(QString()));
    url.replace(QLatin1String("{https}"), m_https->url(QString()));
    url.replace(QLatin1String("{files}"), m_fixtures.path());
    url.replace(QLatin1String("{refused}"), QStringLiteral("http://127.0.0.1:%1").arg(m_closedPort));
    return url;
}

void UrlLoaderTest::download_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QByteArray>("served");  // Temp.QND after the download (Loaded, NotQnd)
    QTest::addColumn<QString>("failure");    // the failure box's start (Failed)
    QTest::addColumn<QString>("detail");     // part of the failure text

    const QByteArray full = Qnd(Pattern(kImageSize));
    const auto code = [](QNetworkReply::NetworkError e) { return FailurePrefix(static_cast<quint32>(e)); };
    QTest::newRow("full list") << "{http}/full" << Outcome::Loaded << full << QString() << QString();
    QTest::newRow("short list") << "{http}/short" << Outcome::Loaded << Qnd(Pattern(1000)) << QString() << QString();
    // The stored file keeps the surplus bytes, so the full body is expected in Temp.QND. Only the
    // image read from it is cut to kImageSize.
    QTest::newRow("longer than an image") << "{http}/long" << Outcome::Loaded << full + QByteArray(1000, '\xEE')
                                          << QString() << QString();
    QTest::newRow("no length") << "{http}/nolength" << Outcome::Loaded << full << QString() << QString();
    QTest::newRow("redirect") << "{http}/moved" << Outcome::Loaded << full << QString() << QString();
    QTest::newRow("https") << "{https}/full" << Outcome::Loaded << full << QString() << QString();
    QTest::newRow("https redirect") << "{https}/moved" << Outcome::Loaded << full << QString() << QString();
    QTest::newRow("file") << "file://{files}/list.qnd" << Outcome::Loaded << full << QString() << QString();
    // The download does not judge the contents: a body with another tag, with two bytes or with
    // none still counts as a completed download. The tag is checked later, by
    // ReadDownloadedList().
    QTest::newRow("wrong tag") << "{http}/wrongtag" << Outcome::NotQnd << "V002" + Pattern(kImageSize) << QString()
                               << QString();
    QTest::newRow("shorter than the tag") << "{http}/tiny" << Outcome::NotQnd << QByteArray("V0") << QString()
                                          << QString();
    QTest::newRow("empty body") << "{http}/empty" << Outcome::NotQnd << QByteArray() << QString() << QString();
    QTest::newRow("404") << "{http}/absent" << Outcome::Failed << QByteArray()
                         << code(QNetworkReply::ContentNotFoundError) << "Not Found";
    QTest::newRow("500") << "{http}/broken" << Outcome::Failed << QByteArray()
                         << code(QNetworkReply::InternalServerError) << "Internal Server Error";
    QTest::newRow("refused") << "{refused}/full" << Outcome::Failed << QByteArray()
                             << code(QNetworkReply::ConnectionRefusedError) << "refused";
    QTest::newRow("file missing") << "file://{files}/absent.qnd" << Outcome::Failed << QByteArray()
                                  << FailurePrefix(UrlDownload::kErrorFileUnreadable) << "absent.qnd: No such file";
    QTest::newRow("file: a directory") << "file://{files}" << Outcome::Failed << QByteArray()
                                       << FailurePrefix(UrlDownload::kErrorFileUnreadable) << "it is a directory";
    QTest::newRow("headers without end") << "{http}/endless" << Outcome::Failed << QByteArray()
                                         << FailurePrefix(UrlDownload::kErrorNoBody) << "headers";
    QTest::newRow("headers trickling") << "{http}/trickle" << Outcome::Failed << QByteArray()
                                       << FailurePrefix(UrlDownload::kErrorNoBody) << "headers";
    // The header deadline has to hold for the answer after a redirect as well, not just for the
    // first one.
    QTest::newRow("redirect to headers without end") << "{http}/toendless" << Outcome::Failed << QByteArray()
                                                     << FailurePrefix(UrlDownload::kErrorNoBody) << "headers";
    QTest::newRow("over the cut-off") << "{http}/huge" << Outcome::Failed << QByteArray()
                                      << FailurePrefix(UrlDownload::kErrorTooLarge) << "16 MiB";
    QTest::newRow("over the cut-off, announced") << "{http}/hugeannounced" << Outcome::Failed << QByteArray()
                                                 << FailurePrefix(UrlDownload::kErrorTooLarge) << "16 MiB";
}

// Runs one row through the dialog and then, if a file arrived, through ReadDownloadedList(). The
// size check on the messages makes sure that one download reports once.
void UrlLoaderTest::download() {
    QFETCH(QString, url);
    QFETCH(Outcome, outcome);
    QFETCH(QByteArray, served);
    QFETCH(QString, failure);
    QFETCH(QString, detail);

    Loader loader;
    loader.connectTo(expand(url));
    QVERIFY(loader.waitForMessage());
    QCOMPARE(loader.prompt.messages.size(), 1);
    const ScriptedPrompt::Shown shown = loader.prompt.messages.first();
    QCOMPARE(shown.caption, QStringLiteral("Quendro"));

    if (outcome == Outcome::Failed) {
        QVERIFY2(shown.text.startsWith(failure), qPrintable(shown.text));
        // Matching the prefix alone would accept a message that stops after the error code.
        QVERIFY2(shown.text.size() > failure.size(), "the failure names no reason");
        QVERIFY2(shown.text.contains(detail), qPrintable(shown.text));
        QCOMPARE(shown.icon, UserPrompt::Icon::Exclamation);
        QVERIFY(loader.dlg->isVisible());
        QVERIFY(!loader.button("connectButton")->isEnabled());
        QVERIFY(!loader.dlg->downloaded());
        QCOMPARE(loader.progress()->value(), 0);
        // init() emptied the directory, so anything listed here would come from the failed
        // download, be it Temp.QND or a partial file under another name.
        QCOMPARE(FilesInCurrentDir(), QStringList());
        // A connection the server would keep going is dropped by the client.
        QTRY_VERIFY_WITH_TIMEOUT(m_http->heldClosed(), kWaitMs);
        return;
    }

    QCOMPARE(shown.text, QStringLiteral("Download completed successfully!"));
    QCOMPARE(shown.icon, UserPrompt::Icon::Information);
    QVERIFY(!loader.dlg->isVisible());
    QCOMPARE(loader.dlg->result(), int(QDialog::Accepted));
    QVERIFY(loader.dlg->downloaded());
    QCOMPARE(FilesInCurrentDir(), QStringList{kTempName});
    QCOMPARE(ReadAll(kTempName), served);

    const DownloadedList list = korvel::net::ReadDownloadedList(kTempName);
    // A file with the wrong tag is left in place unchanged and yields no image. A list that loads
    // is deleted by the same call, which the check of the empty directory further down confirms.
    if (outcome == Outcome::NotQnd) {
        QCOMPARE(list.status, DownloadedList::Status::NotQnd);
        QCOMPARE(list.message, QStringLiteral("It is not vaild QND File"));
        QVERIFY(list.image.empty());
        QCOMPARE(ReadAll(kTempName), served);
        return;
    }
    QCOMPARE(list.status, DownloadedList::Status::Loaded);
    QVERIFY(list.image == ImageFrom(served.mid(4)));
    QCOMPARE(FilesInCurrentDir(), QStringList());
    QCOMPARE(list.deleteFailure, QString());
    // The note counts the tag on both sides: the short list reads as 1004 of 720900 bytes. A file
    // of full size or more, such as the one with 1000 surplus bytes, gets no note.
    const QString shortNote =
        served.size() < static_cast<qsizetype>(korvel::image::kQndFileSize)
            ? QStringLiteral("The downloaded list holds %1 of 720900 bytes; the rest is read as empty.").arg(served.size())
            : QString();
    QCOMPARE(list.shortNote, shortNote);
}

void UrlLoaderTest::progress_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("lengthKnown");
    QTest::newRow("length known") << "/quarters" << true;
    QTest::newRow("no length") << "/nolength" << false;
}

// Drives UrlDownload without the dialog, so that every report is recorded and not just the value
// the bar ends on.
void UrlLoaderTest::progress() {
    QFETCH(QString, path);
    QFETCH(bool, lengthKnown);

    UrlDownload download;
    QList<int> reports;
    // Connected before start(), so the first report cannot be missed.
    connect(&download, &UrlDownload::progress, this, [&reports](int p) { reports.append(p); });
    QSignalSpy finished(&download, &UrlDownload::finished);
    QVERIFY(download.start(QUrl(m_http->url(path)), kTempName));
    QVERIFY(finished.wait(kWaitMs));
    QCOMPARE(finished.first().at(0).toBool(), true);

    // Reports before the first 100 come while data arrive; after it only 100 (the end).
    const auto end = std::find(reports.begin(), reports.end(), 100);
    QVERIFY(end != reports.end());
    QVERIFY(std::all_of(end, reports.end(), [](int p) { return p == 100; }));
    // Everything before the first 100. A 100 that came too early would cut this list short and
    // leave a later quarter without a report.
    const QList<int> during(reports.begin(), end);
    QVERIFY2(!during.isEmpty(), "no report while the data arrived");
    // Without an announced length there is no total to take a share of, so the reports stay at 0
    // until the end.
    if (!lengthKnown) {
        QVERIFY2(std::all_of(during.cbegin(), during.cend(), [](int p) { return p == 0; }), qPrintable(QDebug::toString(during)));
        return;
    }
    // The quarters come 150 ms apart, so each is reported when it begins to arrive.
    QVERIFY(std::is_sorted(during.cbegin(), during.cend()));
    for (int quarter = 1; quarter <= 3; ++quarter) {
        // Quarter 2, for example, accepts 26 to 50. The fourth quarter is not looked for, because
        // it may show as nothing but the final 100, which this list excludes.
        const bool seen = std::any_of(during.cbegin(), during.cend(),
                                      [quarter](int p) { return p > 25 * (quarter - 1) && p <= 25 * quarter; });
        QVERIFY2(seen, qPrintable(QStringLiteral("quarter %1 in %2").arg(quarter).arg(QDebug::toString(during))));
    }
}

// The server sends a quarter in two pieces closer together than the network layer
// reports progress, then stalls: the bar shows the whole quarter, not the first piece.
void UrlLoaderTest::pieceBeforeAStallIsShown() {
    Loader loader;
    loader.connectTo(m_http->url(QStringLiteral("/stall")));
    // The first of the two pieces alone is about an eighth of the body. Reaching 25 while the
    // server sends nothing more shows that the second piece was reported without later data to
    // prompt it.
    QTRY_COMPARE_WITH_TIMEOUT(loader.progress()->value(), 25, kWaitMs);
    QVERIFY(loader.dlg->downloading());
    loader.button("exitButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_http->heldClosed(), kWaitMs);
    m_http->release();
}

void UrlLoaderTest::abandon_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"Exit", "Escape", "Enter", "close box", "dialog deleted"}) QTest::newRow(how) << how;
}

// Each way of leaving must end the transfer silently: no message, no file and a closed connection.
// The wait for 25 makes sure that data are really in flight before the window goes.
void UrlLoaderTest::abandon() {
    QFETCH(QString, how);

    Loader loader;
    loader.connectTo(m_http->url(QStringLiteral("/slow")));
    // The server holds after a quarter of the body: the window keeps running meanwhile.
    QTRY_COMPARE_WITH_TIMEOUT(loader.progress()->value(), 25, kWaitMs);
    QVERIFY(loader.dlg->downloading());

    if (how == QLatin1String("Exit")) {
        loader.button("exitButton")->click();
    } else if (how == QLatin1String("Escape")) {
        QTest::keyClick(loader.dlg.get(), Qt::Key_Escape);
    } else if (how == QLatin1String("Enter")) {
        // While a download runs, Return in the address field leaves the dialog; it does not start
        // a second download.
        QTest::keyClick(loader.edit(), Qt::Key_Return);
    } else if (how == QLatin1String("close box")) {
        loader.dlg->close();
    } else {
        loader.dlg.reset();
    }

    // Null in the "dialog deleted" row, where just the connection, the messages and the files can
    // still be checked.
    if (loader.dlg) {
        QVERIFY(!loader.dlg->isVisible());
        QVERIFY(!loader.dlg->downloading());
        QVERIFY(!loader.dlg->downloaded());
    }
    // The connection is dropped at once, not when the server gets round to it.
    QTRY_VERIFY_WITH_TIMEOUT(m_http->heldClosed(), kWaitMs);
    m_http->release();
    // The dialog goes first and the event loop runs afterwards, so events still queued for the
    // download arrive when their receiver is gone. The prompt is still alive and would record a
    // late message.
    loader.dlg.reset();
    QTest::qWait(50);  // whatever the network layer still had queued
    QCOMPARE(loader.prompt.messages.size(), 0);
    QCOMPARE(FilesInCurrentDir(), QStringList());
}

// The cut-off of a server whose headers never end shuts down that server's connection
// only: one to another address on the same port keeps working both ways.
void UrlLoaderTest::cutOffSparesOtherConnections() {
    const QHostAddress elsewhere(QStringLiteral("127.0.0.2"));
    // The port has to be the same as the test server's: a cut-off that picked connections by port
    // number alone would also hit the bystander.
    const auto port = static_cast<quint16>(QUrl(m_http->url(QString())).port());
    QTcpServer other;
    if (!other.listen(elsewhere, port)) QSKIP("cannot listen on 127.0.0.2 at the test server's port");
    QTcpSocket bystander;
    bystander.connectToHost(elsewhere, port);
    QVERIFY(bystander.waitForConnected(kWaitMs));
    QVERIFY(other.waitForNewConnection(kWaitMs));
    // Both ends of the second connection are held in this thread. The accepted socket belongs to
    // the listening server and ends with it.
    QTcpSocket* accepted = other.nextPendingConnection();

    Loader loader;
    loader.connectTo(m_http->url(QStringLiteral("/endless")));
    QVERIFY(loader.waitForMessage());
    QVERIFY(loader.prompt.messages.first().text.startsWith(FailurePrefix(UrlDownload::kErrorNoBody)));
    QTRY_VERIFY_WITH_TIMEOUT(m_http->heldClosed(), kWaitMs);

    // Data go both ways, since a connection can be shut down in one direction and still work in
    // the other.
    accepted->write("ping");
    QVERIFY(accepted->waitForBytesWritten(kWaitMs));
    QVERIFY(bystander.waitForReadyRead(kWaitMs));
    QCOMPARE(bystander.readAll(), QByteArray("ping"));
    bystander.write("pong");
    QVERIFY(bystander.waitForBytesWritten(kWaitMs));
    QVERIFY(accepted->waitForReadyRead(kWaitMs));
    QCOMPARE(accepted->readAll(), QByteArray("pong"));
    QCOMPARE(bystander.state(), QAbstractSocket::ConnectedState);
}

void UrlLoaderTest::invalidUrl_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
    QTest::newRow("words") << QStringLiteral("not a url");
    QTest::newRow("no scheme") << QStringLiteral("127.0.0.1:%1/full");
    // Here "localhost" parses as the scheme and the rest as the path, so the address is formally a
    // URL and has to be refused for its scheme.
    QTest::newRow("host taken for a scheme") << QStringLiteral("localhost:%1/full");
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1:%1/full");
    QTest::newRow("no host") << QStringLiteral("http:///full");
    QTest::newRow("scheme only") << QStringLiteral("https://");
    QTest::newRow("blank in the path") << QStringLiteral("http://127.0.0.1:%1/fu ll");
    QTest::newRow("relative file") << QStringLiteral("file:list.qnd");
}

void UrlLoaderTest::invalidUrl() {
    QFETCH(QString, url);
    // Takes the text after the last colon of the server's address, which is its port. Rows without
    // %1 are skipped, as arg() would have nothing to replace.
    if (url.contains(QLatin1String("%1"))) url = url.arg(m_http->url(QString()).section(QLatin1Char(':'), -1));

    Loader loader;
    loader.connectTo(url);
    // No waiting before this check: the address is refused within the click itself, before any
    // network work.
    QCOMPARE(loader.prompt.messages.size(), 1);
    QCOMPARE(loader.prompt.messages.first().text, QStringLiteral("Invalid URL Address"));
    QCOMPARE(loader.prompt.messages.first().caption, QStringLiteral("Quendro"));
    QCOMPARE(loader.prompt.messages.first().icon, UserPrompt::Icon::Error);
    QVERIFY(!loader.dlg->downloading());
    QVERIFY(loader.dlg->isVisible());
    QVERIFY(!loader.button("connectButton")->isEnabled());
    QCOMPARE(m_http->connections, 0);
}

void UrlLoaderTest::secondDownloadOverwrites() {
    // The first body is larger than an image, the second only 504 bytes. If the second download
    // wrote over the old file without replacing or shortening it, the rest of the first would
    // still be there.
    for (const char* path : {"/wrongtag", "/wrongtag2"}) {
        Loader loader;
        loader.connectTo(m_http->url(QLatin1String(path)));
        QVERIFY(loader.waitForMessage());
        QVERIFY(loader.dlg->downloaded());
    }
    QCOMPARE(ReadAll(kTempName), m_http->routes["/wrongtag2"].body);
}

void UrlLoaderTest::plantedSymlink_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("downloads");
    QTest::newRow("download replaces the link") << "/wrongtag" << true;
    QTest::newRow("failed download leaves it") << "/absent" << false;
}

// The link's target must keep its contents in both rows. A successful download puts a regular file
// in place of the link instead of writing through it, and a failed one leaves the link alone.
void UrlLoaderTest::plantedSymlink() {
    QFETCH(QString, path);
    QFETCH(bool, downloads);

    const QString target = m_fixtures.filePath(QStringLiteral("precious.txt"));
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    QVERIFY(QFile::link(target, kTempName));

    Loader loader;
    loader.connectTo(m_http->url(path));
    QVERIFY(loader.waitForMessage());
    QCOMPARE(loader.dlg->downloaded(), downloads);

    QCOMPARE(ReadAll(target), QByteArray("keep me"));
    const QFileInfo temp(kTempName);
    if (downloads) {
        QVERIFY(!temp.isSymLink());
        QCOMPARE(ReadAll(kTempName), m_http->routes[path.toLatin1()].body);
    } else {
        QVERIFY(temp.isSymLink());
        QCOMPARE(temp.symLinkTarget(), target);
    }
    // The target lies in m_fixtures, which init() does not empty, so the test removes it itself.
    QFile::remove(target);
}

void UrlLoaderTest::othersNameInStickyDirectory_data() {
    QTest::addColumn<bool>("link");      // nobody's link to the user's file, else nobody's channel list
    QTest::addColumn<bool>("download");  // download into the directory, else load what stands there
    QTest::newRow("a link is not written through") << true << true;
    QTest::newRow("a list the user may not delete") << false << false;
}

void UrlLoaderTest::othersNameInStickyDirectory() {
    QFETCH(bool, link);
    QFETCH(bool, download);
    if (::geteuid() != 0) QSKIP("needs root to act as two users");

    // A shared directory like /tmp, and a file of the user's own elsewhere.
    QTemporaryDir root;
    // QTemporaryDir makes a directory that only its owner can enter. Root owns it here, so the
    // second user needs read and search rights to reach the two directories inside.
    QVERIFY(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    const QString shared = root.filePath(QStringLiteral("shared"));
    const QString home = root.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(shared) && QDir().mkpath(home));
    // Set with chmod() because the process's umask would take bits away from a mode given at
    // creation. The leading 1 is the sticky bit: anyone may create names here, but only the owner
    // of a file, the owner of the directory or root may remove or rename them.
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    QCOMPARE(::chown(QFile::encodeName(home).constData(), kUserId, kUserGroup), 0);
    const QString victim = home + QStringLiteral("/precious.txt");
    const QString planted = shared + QLatin1Char('/') + kTempName;
    const QByteArray list = Qnd(Pattern(1000));
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    QCOMPARE(::chown(QFile::encodeName(victim).constData(), kUserId, kUserGroup), 0);
    if (link) {
        QVERIFY(QFile::link(victim, planted));
    } else {
        QFile f(planted);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(list);
    }
    // lchown() changes the owner of the link itself; chown() would follow it and give the user's
    // own file to nobody.
    QCOMPARE(::lchown(QFile::encodeName(planted).constData(), kNobody, kNobodyGroup), 0);
    QVERIFY(QDir::setCurrent(shared));
    // Also runs when a failed check returns early. It is declared after root, so the current
    // directory is left before root's destructor deletes it.
    const auto back = qScopeGuard([this] { QDir::setCurrent(m_work.path()); });

    QString reported;
    if (download) {
        // Declared before the loader, so the dialog is destroyed while the thread still acts as
        // the user. The block ends before the checks below, which run as root again.
        ActAsUser user;
        Loader loader;
        loader.connectTo(m_http->url(QStringLiteral("/full")));
        QVERIFY(loader.waitForMessage());
        QVERIFY(!loader.dlg->downloaded());
        reported = loader.prompt.messages.first().text;
        QVERIFY2(reported.startsWith(FailurePrefix(UrlDownload::kErrorWriteFailed)), qPrintable(reported));
    } else {
        ActAsUser user;
        // The user may read the file but not delete it. The list therefore still counts as loaded,
        // and the refusal is reported separately in deleteFailure.
        const DownloadedList loaded = korvel::net::ReadDownloadedList(kTempName);
        QCOMPARE(loaded.status, DownloadedList::Status::Loaded);
        reported = loaded.deleteFailure;
    }
    QVERIFY2(reported.contains(kTempName + QStringLiteral(" in ") + QDir::currentPath()), qPrintable(reported));
    QVERIFY2(reported.contains(QLatin1String("Operation not permitted")), qPrintable(reported));
    QCOMPARE(ReadAll(victim), QByteArray("keep me"));
    QCOMPARE(QFileInfo(planted).isSymLink(), link);
    if (!link) QCOMPARE(ReadAll(planted), list);
    // The shared directory must hold the planted name and nothing else, so a refused replacement
    // may not leave its temporary file there.
    QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{kTempName});
}

void UrlLoaderTest::unwritableTarget() {
    // A file cannot be renamed over a directory, and the entry inside also keeps the directory
    // from being removed as an empty one. The write thus fails after the body has been fetched.
    QVERIFY(QDir::current().mkpath(kTempName + QStringLiteral("/inside")));

    Loader loader;
    loader.connectTo(m_http->url(QStringLiteral("/full")));
    QVERIFY(loader.waitForMessage());
    const QString text = loader.prompt.messages.first().text;
    QVERIFY2(text.startsWith(FailurePrefix(UrlDownload::kErrorWriteFailed)), qPrintable(text));
    QVERIFY2(text.contains(kTempName), qPrintable(text));
    QVERIFY(!loader.dlg->downloaded());
    QCOMPARE(FilesInCurrentDir(), QStringList{kTempName});  // no temporary file left beside it
    QVERIFY(QFileInfo(kTempName).isDir());
}

void UrlLoaderTest::unwritableDirectory() {
    QTemporaryDir parent;
    const QString dir = parent.filePath(QStringLiteral("readonly"));
    QVERIFY(QDir().mkpath(dir));
    // Lets the second user pass through the parent. The directory inside gets no write bit for
    // anyone, which stops its owner too when the test does not run as root.
    QVERIFY(QFile::setPermissions(parent.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                     QFile::ReadOther | QFile::ExeOther));
    QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    QVERIFY(QDir::setCurrent(dir));
    const auto back = qScopeGuard([this] { QDir::setCurrent(m_work.path()); });

    // Declared after the scope guard, so it is destroyed first: the thread is root again before
    // the guard changes back to m_work, which the second user could not enter.
    ActAsUser user;
    Loader loader;
    loader.connectTo(m_http->url(QStringLiteral("/full")));
    QVERIFY(loader.waitForMessage());
    const QString text = loader.prompt.messages.first().text;
    QCOMPARE(text, FailurePrefix(UrlDownload::kErrorWriteFailed) +
                       QStringLiteral("cannot create Temp.QND in %1: Permission denied").arg(QDir::currentPath()));
    QCOMPARE(loader.progress()->value(), 0);
}

void UrlLoaderTest::fifoNeverWaitedFor_data() {
    QTest::addColumn<bool>("typed");  // a file: URL names the FIFO, else Temp.QND is one when the list is read
    QTest::newRow("file: URL") << true;
    QTest::newRow("Temp.QND") << false;
}

void UrlLoaderTest::fifoNeverWaitedFor() {
    QFETCH(bool, typed);
    // Both branches need an absolute path, because the message is expected to name the FIFO in
    // full even when the code was given just "Temp.QND".
    const QString fifo = typed ? m_fixtures.filePath(QStringLiteral("pipe")) : QDir::current().absoluteFilePath(kTempName);
    QFile::remove(fifo);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const auto removeFifo = qScopeGuard([fifo] { QFile::remove(fifo); });
    // Declared after removeFifo, so its thread is joined before the FIFO's name is removed.
    FifoRescue rescue(QFile::encodeName(fifo));

    QString reported;
    if (typed) {
        Loader loader;
        loader.connectTo(QUrl::fromLocalFile(fifo).toString());
        QVERIFY(loader.waitForMessage());
        reported = loader.prompt.messages.first().text;
        QVERIFY2(reported.startsWith(FailurePrefix(UrlDownload::kErrorFileUnreadable)), qPrintable(reported));
        QVERIFY(!loader.dlg->downloaded());
        QCOMPARE(FilesInCurrentDir(), QStringList());
    } else {
        const DownloadedList list = korvel::net::ReadDownloadedList(kTempName);
        QCOMPARE(list.status, DownloadedList::Status::CannotOpen);
        reported = list.message;
        QVERIFY2(reported.startsWith(QLatin1String("File Error...\n\n")), qPrintable(reported));
    }
    // Code that waits in open() is let go after three seconds and may then go on to pass the other
    // checks; this flag still tells that it waited.
    QVERIFY2(!rescue.wasNeeded(), "waited in open() for the FIFO's writer");
    QVERIFY2(reported.contains(fifo + QStringLiteral(": not a regular file")), qPrintable(reported));
}

void UrlLoaderTest::httpsRedirectToHttpRefused() {
    Loader loader;
    loader.connectTo(m_https->url(QStringLiteral("/tohttp")));
    QVERIFY(loader.waitForMessage());
    const QString text = loader.prompt.messages.first().text;
    QVERIFY2(text.startsWith(FailurePrefix(QNetworkReply::InsecureRedirectError)), qPrintable(text));
    QVERIFY(!loader.dlg->downloaded());
    // The first request did reach the https server, so the failure comes from the redirect. The
    // next check shows that nothing was sent to the plain server before the refusal.
    QCOMPARE(m_https->paths, QList<QByteArray>{"/tohttp"});
    QCOMPARE(m_http->connections, 0);
    QCOMPARE(FilesInCurrentDir(), QStringList());
}

void UrlLoaderTest::httpsBackendPresent() {
    // Qt looks for the TLS library at run time, so a build that succeeds can still lack https.
    // This gives the cause directly, where the https rows would only show failed downloads.
    QVERIFY2(QSslSocket::supportsSsl(), "no TLS library: install libssl3");
    QVERIFY(QSslSocket::availableBackends().contains(QStringLiteral("openssl")));
}

void UrlLoaderTest::languageTexts() {
    ScriptedPrompt prompt;
    CUrlDown dlg(prompt);
    korvel::LanguageTable texts;
    texts.fill(83, "Adresse:", 83);
    texts.fill(84, "Verbinden", 84);
    texts.fill(86, "Senderliste laden", 86);
    dlg.setLanguage(texts);
    // Asks for any label, so it depends on the address label being the first one findChild() comes
    // to.
    const auto* label = dlg.findChild<QLabel*>();
    QCOMPARE(label->text(), QStringLiteral("Adresse:"));
    QCOMPARE(dlg.findChild<QPushButton*>(QStringLiteral("connectButton"))->text(), QStringLiteral("Verbinden"));
    // The table holds no text for this button, and it has to keep its built-in one.
    QCOMPARE(dlg.findChild<QPushButton*>(QStringLiteral("exitButton"))->text(), QStringLiteral("Exit"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Senderliste laden"));

    // Our own reasons after the original's "Download failed" line: a file that cannot be
    // read, with the system's reason as the system gives it.
    Loader loader;
    korvel::LanguageTable german;
    // The literal is split because a hexadecimal escape takes in all hex digits that follow:
    // "\xB6ff" would be read as one escape. The two bytes are the UTF-8 form of the umlaut. The
    // blank after %2 does not appear in the expected message.
    german.fill(289, "%1 kann nicht ge\xC3\xB6" "ffnet werden: %2 ", 289);
    loader.dlg->setLanguage(german);
    const QString missing = m_fixtures.filePath(QStringLiteral("fehlt.qnd"));
    loader.connectTo(QUrl::fromLocalFile(missing).toString());
    QVERIFY(loader.waitForMessage());
    // strerror() supplies the reason, so the expectation follows the system's wording in whatever
    // locale the test runs.
    QCOMPARE(loader.prompt.messages[0].text, FailurePrefix(UrlDownload::kErrorFileUnreadable) + missing +
                                                 QStringLiteral(" kann nicht geöffnet werden: ") +
                                                 QString::fromLocal8Bit(std::strerror(ENOENT)));
}

// Supplies main() with an application object, which the widgets need. The include after it brings
// in the generated meta-object code, required because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_MAIN(UrlLoaderTest)
#include "UrlLoaderTest.moc"
