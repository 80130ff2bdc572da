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

    ScriptedPrompt m_Prompt;
    std::unique_ptr<CMainFrame> m_Frame;
    std::unique_ptr<TestHttpServer> m_Server;
    QTemporaryDir m_Dir;
    QString m_OldCwd;
    QString m_SmallPath;
    QString m_DemoPath;
    int m_nDemoSats = 0;
    int m_nDemoTv = 0;

    CQuendroView& view() { return m_Frame->view(); }
    QString tempQnd() const { return QDir::current().filePath(QStringLiteral("Temp.QND")); }

    // Answers the loader dialog as a user would: paste the URL, Connect, wait for the
    // outcome's box, and Exit if the dialog is still open.
    void answerLoaderWith(const QString& url) {
        m_Prompt.dialogActions.push_back([this, url](QDialog& dialog) {
            dialog.show();
            dialog.findChild<QLineEdit*>(QStringLiteral("urlEdit"))->setText(url);
            dialog.findChild<QPushButton*>(QStringLiteral("connectButton"))->click();
            if (!QTest::qWaitFor([this] { return !m_Prompt.messages.isEmpty(); }, 10000)) return int(QDialog::Rejected);
            if (dialog.isVisible()) dialog.reject();
            return dialog.result();
        });
    }

private slots:
    void initTestCase() {
        QVERIFY(m_Dir.isValid());
        m_OldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_Dir.path()));
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        auto db = std::make_unique<korvel::Database>();
        m_SmallPath = m_Dir.filePath("small.qnd");
        korvel::MakeDemoModel(*db);
        m_nDemoSats = db->m_nSatCount;
        m_nDemoTv = db->m_ServiceTable[korvel::kListTv].count;
        m_DemoPath = m_Dir.filePath("demo.qnd");
        QVERIFY(WriteModelFile(*db, m_DemoPath));
    }
    void init() {
        {
            auto small = std::make_unique<korvel::Database>();
            MakeSmallModel(*small);
            QFile::remove(m_SmallPath + "~");
            QVERIFY(WriteModelFile(*small, m_SmallPath));
        }
        m_Prompt = ScriptedPrompt();
        QFile::remove(tempQnd());
        m_Server = std::make_unique<TestHttpServer>();
        TestHttpServer::Response list;
        list.body = ReadAll(m_DemoPath);
        list.pieces = 4;  // the bar moves before the list arrives
        m_Server->routes.insert("/list.qnd", list);
        TestHttpServer::Response wrongTag = list;
        wrongTag.body.replace(0, 4, "V002");
        m_Server->routes.insert("/wrong.qnd", wrongTag);
        TestHttpServer::Response shortList = list;
        shortList.body.truncate(300000);
        m_Server->routes.insert("/short.qnd", shortList);
        m_Frame = std::make_unique<CMainFrame>(m_Prompt, CMainFrame::Options{false});
        QVERIFY(m_Frame->processCommandLine({m_SmallPath}));
        m_Frame->show();
    }
    void cleanup() {
        m_Frame.reset();
        m_Server.reset();
        QFile::remove(QDir::current().filePath(QStringLiteral("Setting.txt")));
    }
    void cleanupTestCase() { QDir::setCurrent(m_OldCwd); }

    // A list shorter than an image loads, and the status bar says how much it held.
    void shortListSaysSoOnTheStatusBar() {
        answerLoaderWith(m_Server->url(QStringLiteral("/short.qnd")));
        m_Frame->action(cmd::kInternetConnection)->trigger();
        QCOMPARE(m_Prompt.messages.size(), 1);
        QCOMPARE(m_Prompt.messages[0].text, QString("Download completed successfully!"));
        QCOMPARE(m_Frame->statusBar()->currentMessage(),
                 QString("The downloaded list holds 300000 of 720900 bytes; the rest is read as empty."));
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
        url.replace("{http}", m_Server->url(QString())).replace("{file}", QUrl::fromLocalFile(m_Dir.path()).toString());
        // An edit the lists show and the file holds but the image the document was
        // opened from does not; saved, so the load's own marking can be seen.
        EditModel(view(), "Edit", [](korvel::Database& db) { db.m_nSatCount = 2; });
        view().refreshAll();
        QVERIFY(m_Frame->OnFileSave());
        QSignalSpy executed(&view(), &CQuendroView::commandExecuted);
        answerLoaderWith(url);

        QAction* command = m_Frame->action(cmd::kInternetConnection);
        if (fromMenu) {
            auto* connection = m_Frame->menuBar()->findChild<QMenu*>("connectionMenu", Qt::FindDirectChildrenOnly);
            QVERIFY(connection && connection->actions().contains(command));
            command->trigger();
        } else {
            auto* globe = qobject_cast<QToolButton*>(m_Frame->toolBar()->widgetForAction(command));
            QVERIFY(globe);
            globe->click();
        }

        QVERIFY(m_Prompt.dialogActions.empty());
        QStringList texts;
        for (const auto& shown : m_Prompt.messages) texts << shown.text;
        QCOMPARE(m_Frame->windowTitle(), QString("KORVEL 2.0 - small.qnd"));
        QCOMPARE(m_Frame->document().pathName(), m_SmallPath);
        switch (result) {
        case Result::Loaded:
            QCOMPARE(texts, QStringList{"Download completed successfully!"});
            QCOMPARE(Rows(view().satList()), m_nDemoSats);
            QCOMPARE(Rows(view().channelList()), m_nDemoTv);
            QVERIFY(m_Frame->document().isModified());
            QVERIFY(!QFile::exists(tempQnd()));
            QCOMPARE(executed.size(), 1);
            QCOMPARE(executed[0][0].toString(), QString("Load list from URL"));
            QCOMPARE(executed[0][1].toBool(), true);
            // Closing asks before the downloaded list is lost.
            m_Prompt.answers = {UserPrompt::Answer::Cancel};
            QVERIFY(!m_Frame->close());
            QCOMPARE(m_Prompt.questions.size(), 1);
            return;
        case Result::NotQnd:
            QCOMPARE(texts, (QStringList{"Download completed successfully!", "It is not vaild QND File"}));
            QCOMPARE(m_Prompt.messages[1].caption, QString("Quendro"));
            QCOMPARE(ReadAll(tempQnd()), m_Server->routes["/wrong.qnd"].body);
            break;
        case Result::Failed:
            QCOMPARE(texts.size(), 1);
            QVERIFY2(texts[0].startsWith("Download failed.  Error = 0x"), qPrintable(texts[0]));
            QVERIFY(!QFile::exists(tempQnd()));
            break;
        }
        // Nothing lost: the lists still show the edited model, which was not redrawn from the image.
        QCOMPARE(Rows(view().satList()), 2);
        QCOMPARE(m_Frame->document().database().m_nSatCount, 2);
        QVERIFY(!m_Frame->document().isModified());
        QCOMPARE(executed.size(), 0);
    }

    // Replacing the lists is no start-up: with "Setting.txt" changed since the start to
    // name a file that is gone, a download and a receive neither complain about the
    // language nor change a text of the window.
    void replacingListsKeepsTheLanguage() {
        const QString setting = QDir::current().filePath(QStringLiteral("Setting.txt"));
        const QString language = m_Dir.filePath(QStringLiteral("Start.lng"));
        QVERIFY(WriteFile(language, "STRING 000 Start0\r\nSTRING 001 Start1\r\n"));
        QVERIFY(WriteFile(setting, QFile::encodeName(language) + "\n"));
        m_Frame = std::make_unique<CMainFrame>(m_Prompt, CMainFrame::Options{false});
        QVERIFY(m_Frame->processCommandLine({m_SmallPath}));
        m_Frame->show();
        const QStringList texts = WindowTexts(*m_Frame);
        QVERIFY2(texts.contains(QStringLiteral("Start0 ")), qPrintable(texts.join(QLatin1Char('|'))));

        const std::vector<std::uint8_t> small = m_Frame->document().encodeImage();
        QVERIFY(WriteFile(setting, QFile::encodeName(m_Dir.filePath(QStringLiteral("gone.lng"))) + "\n"));
        answerLoaderWith(m_Server->url(QStringLiteral("/list.qnd")));
        m_Frame->action(cmd::kInternetConnection)->trigger();
        QCOMPARE(Rows(view().satList()), m_nDemoSats);
        view().connections().receiveList(small);
        QCOMPARE(m_Frame->document().undoLabel(), QString("Receive list from Tarvio"));

        QStringList shown;
        for (const auto& message : m_Prompt.messages) shown << message.text;
        QCOMPARE(shown, QStringList{"Download completed successfully!"});
        QCOMPARE(WindowTexts(*m_Frame), texts);
    }
};

static RegisterQtTest<UrlLoadTest> g_Register;
#include "UrlLoadTest.moc"
