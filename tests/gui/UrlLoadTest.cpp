// SPDX-License-Identifier: GPL-3.0-or-later
// Connection > Internet Connection end to end: the dialog fetches from a server on
// 127.0.0.1 or a file: URL, and the view takes the list or keeps what it had.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkProxy>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "DocumentFixture.h"
#include "GuiFixtures.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "TestHttpServer.h"
#include "app/CMainFrame.h"
#include "core/DemoModel.h"
#include "document/CQuendroDoc.h"
#include "view/CQuendroView.h"
#include "view/ConnectionCommands.h"
#include "core/CommandIds.h"

namespace {

enum class Result { Loaded, NotQnd, Failed };

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int Rows(const QTableView* list) { return list->model()->rowCount(); }

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Every text a language sets: the menu bar's titles, their items and the lists' headers
// (Edit, whose items name the step to undo, takes no language).
QStringList WindowTexts(CMainFrame& frame) {
    QStringList texts;
    for (QAction* title : frame.menuBar()->actions()) {
        if (title->menu()->objectName() == QLatin1String("editMenu")) continue;
        texts << title->text();
        for (QAction* item : title->menu()->actions()) texts << item->text();
    }
    for (const QTableView* list : {frame.view().satList(), frame.view().tpList(), frame.view().channelList(),
                                   frame.view().favList()}) {
        for (int c = 0; c < list->model()->columnCount(); ++c)
            texts << list->model()->headerData(c, Qt::Horizontal).toString();
    }
    return texts;
}

}  // namespace

Q_DECLARE_METATYPE(Result)

class UrlLoadTest : public QObject {
    Q_OBJECT

    ScriptedPrompt m_prompt;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<TestHttpServer> m_server;
    QTemporaryDir m_dir;
    QString m_oldCwd;
    QString m_smallPath;
    QString m_demoPath;
    int m_demoSats = 0;
    int m_demoTv = 0;

    CQuendroView& view() { return m_frame->view(); }
    QString tempQnd() const { return QDir::current().filePath(QStringLiteral("Temp.QND")); }

    // Answers the loader dialog as a user would: paste the URL, Connect, wait for the
    // outcome's box, and Exit if the dialog is still open.
    void answerLoaderWith(const QString& url) {
        m_prompt.dialogActions.push_back([this, url](QDialog& dialog) {
            dialog.show();
            dialog.findChild<QLineEdit*>(QStringLiteral("urlEdit"))->setText(url);
            dialog.findChild<QPushButton*>(QStringLiteral("connectButton"))->click();
            if (!QTest::qWaitFor([this] { return !m_prompt.messages.isEmpty(); }, 10000)) return int(QDialog::Rejected);
            if (dialog.isVisible()) dialog.reject();
            return dialog.result();
        });
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        auto db = std::make_unique<korvel::Database>();
        m_smallPath = m_dir.filePath("small.qnd");
        korvel::MakeDemoModel(*db);
        m_demoSats = db->m_nSatCount;
        m_demoTv = db->m_ServiceTable[korvel::kListTv].count;
        m_demoPath = m_dir.filePath("demo.qnd");
        QVERIFY(WriteModelFile(*db, m_demoPath));
    }
    void init() {
        {
            auto small = std::make_unique<korvel::Database>();
            MakeSmallModel(*small);
            QFile::remove(m_smallPath + "~");
            QVERIFY(WriteModelFile(*small, m_smallPath));
        }
        m_prompt = ScriptedPrompt();
        QFile::remove(tempQnd());
        m_server = std::make_unique<TestHttpServer>();
        TestHttpServer::Response list;
        list.body = ReadAll(m_demoPath);
        list.pieces = 4;  // the bar moves before the list arrives
        m_server->routes.insert("/list.qnd", list);
        TestHttpServer::Response wrongTag = list;
        wrongTag.body.replace(0, 4, "V002");
        m_server->routes.insert("/wrong.qnd", wrongTag);
        TestHttpServer::Response shortList = list;
        shortList.body.truncate(300000);
        m_server->routes.insert("/short.qnd", shortList);
        m_frame = std::make_unique<CMainFrame>(m_prompt, CMainFrame::Options{false});
        QVERIFY(m_frame->processCommandLine({m_smallPath}));
        m_frame->show();
    }
    void cleanup() {
        m_frame.reset();
        m_server.reset();
        QFile::remove(QDir::current().filePath(QStringLiteral("Setting.txt")));
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldCwd); }

    // A list shorter than an image loads, and the status bar says how much it held, in
    // the language loaded; the original's message box stays English.
    void shortListSaysSoOnTheStatusBar_data() {
        QTest::addColumn<QString>("language");  // a bundled file, or none
        QTest::addColumn<QString>("note");
        QTest::newRow("built-in") << QString()
                                  << "The downloaded list holds 300000 of 720900 bytes; the rest is read as empty.";
        QTest::newRow("German") << "Deutsch.lng"
                                << "Die geladene Liste hat 300000 von 720900 Bytes; der Rest wird als leer gelesen.";
    }
    void shortListSaysSoOnTheStatusBar() {
        QFETCH(QString, language);
        QFETCH(QString, note);
        if (!language.isEmpty())
            QCOMPARE(m_frame->LoadLanguage(QStringLiteral(KORVEL_SOURCE_LANG_DIR "/") + language), QString());
        answerLoaderWith(m_server->url(QStringLiteral("/short.qnd")));
        m_frame->action(cmd::kInternetConnection)->trigger();
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text, QString("Download completed successfully!"));
        QCOMPARE(m_frame->statusBar()->currentMessage(), note);
    }

    void download_data() {
        QTest::addColumn<QString>("url");  // {http} or {file} stand for the server and the fixtures folder
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<Result>("result");
        QTest::newRow("http list, globe button") << "{http}/list.qnd" << false << Result::Loaded;
        QTest::newRow("file list, menu") << "{file}/demo.qnd" << true << Result::Loaded;
        QTest::newRow("wrong tag") << "{http}/wrong.qnd" << false << Result::NotQnd;
        QTest::newRow("not found") << "{http}/missing.qnd" << true << Result::Failed;
    }
    void download() {
        QFETCH(QString, url);
        QFETCH(bool, fromMenu);
        QFETCH(Result, result);
        url.replace("{http}", m_server->url(QString())).replace("{file}", QUrl::fromLocalFile(m_dir.path()).toString());
        // An edit the lists show and the file holds but the image the document was
        // opened from does not; saved, so the load's own marking can be seen.
        EditModel(view(), "Edit", [](korvel::Database& db) { db.m_nSatCount = 2; });
        view().refreshAll();
        QVERIFY(m_frame->onFileSave());
        QSignalSpy executed(&view(), &CQuendroView::commandExecuted);
        answerLoaderWith(url);

        QAction* command = m_frame->action(cmd::kInternetConnection);
        if (fromMenu) {
            auto* connection = m_frame->menuBar()->findChild<QMenu*>("connectionMenu", Qt::FindDirectChildrenOnly);
            QVERIFY(connection && connection->actions().contains(command));
            command->trigger();
        } else {
            auto* globe = qobject_cast<QToolButton*>(m_frame->toolBar()->widgetForAction(command));
            QVERIFY(globe);
            globe->click();
        }

        QVERIFY(m_prompt.dialogActions.empty());
        QStringList texts;
        for (const auto& shown : m_prompt.messages) texts << shown.text;
        QCOMPARE(m_frame->windowTitle(), QString("KORVEL 2.0 - small.qnd"));
        QCOMPARE(m_frame->document().pathName(), m_smallPath);
        switch (result) {
        case Result::Loaded:
            QCOMPARE(texts, QStringList{"Download completed successfully!"});
            QCOMPARE(Rows(view().satList()), m_demoSats);
            QCOMPARE(Rows(view().channelList()), m_demoTv);
            QVERIFY(m_frame->document().isModified());
            QVERIFY(!QFile::exists(tempQnd()));
            QCOMPARE(executed.size(), 1);
            QCOMPARE(executed[0][0].toString(), QString("Load list from URL"));
            QCOMPARE(executed[0][1].toBool(), true);
            // Closing asks before the downloaded list is lost.
            m_prompt.answers = {UserPrompt::Answer::Cancel};
            QVERIFY(!m_frame->close());
            QCOMPARE(m_prompt.questions.size(), 1);
            return;
        case Result::NotQnd:
            QCOMPARE(texts, (QStringList{"Download completed successfully!", "It is not vaild QND File"}));
            QCOMPARE(m_prompt.messages[1].caption, QString("Quendro"));
            QCOMPARE(ReadAll(tempQnd()), m_server->routes["/wrong.qnd"].body);
            break;
        case Result::Failed:
            QCOMPARE(texts.size(), 1);
            QVERIFY2(texts[0].startsWith("Download failed.  Error = 0x"), qPrintable(texts[0]));
            QVERIFY(!QFile::exists(tempQnd()));
            break;
        }
        // Nothing lost: the lists still show the edited model, which was not redrawn from the image.
        QCOMPARE(Rows(view().satList()), 2);
        QCOMPARE(m_frame->document().database().m_nSatCount, 2);
        QVERIFY(!m_frame->document().isModified());
        QCOMPARE(executed.size(), 0);
    }

    // Replacing the lists is no start-up: with "Setting.txt" changed since the start to
    // name a file that is gone, a download and a receive neither complain about the
    // language nor change a text of the window.
    void replacingListsKeepsTheLanguage() {
        const QString setting = QDir::current().filePath(QStringLiteral("Setting.txt"));
        const QString language = m_dir.filePath(QStringLiteral("Start.lng"));
        QVERIFY(WriteFile(language, "STRING 000 Start0\r\nSTRING 001 Start1\r\n"));
        QVERIFY(WriteFile(setting, QFile::encodeName(language) + "\n"));
        m_frame = std::make_unique<CMainFrame>(m_prompt, CMainFrame::Options{false});
        QVERIFY(m_frame->processCommandLine({m_smallPath}));
        m_frame->show();
        const QStringList texts = WindowTexts(*m_frame);
        QVERIFY2(texts.contains(QStringLiteral("Start0 ")), qPrintable(texts.join(QLatin1Char('|'))));

        const std::vector<std::uint8_t> small = m_frame->document().encodeImage();
        QVERIFY(WriteFile(setting, QFile::encodeName(m_dir.filePath(QStringLiteral("gone.lng"))) + "\n"));
        answerLoaderWith(m_server->url(QStringLiteral("/list.qnd")));
        m_frame->action(cmd::kInternetConnection)->trigger();
        QCOMPARE(Rows(view().satList()), m_demoSats);
        view().connections().receiveList(small);
        QCOMPARE(m_frame->document().undoLabel(), QString("Receive list from Tarvio"));

        QStringList shown;
        for (const auto& message : m_prompt.messages) shown << message.text;
        QCOMPARE(shown, QStringList{"Download completed successfully!"});
        QCOMPARE(WindowTexts(*m_frame), texts);
    }
};

static RegisterQtTest<UrlLoadTest> g_Register;
#include "UrlLoadTest.moc"
