// SPDX-License-Identifier: GPL-3.0-or-later
// View > Character Set: names read, typed, found and named in messages in the chosen
// set; the choice changes no byte, is no undo step, and is remembered per file.
// Settings live in the test's temporary directory (QtTestMain); every case forgets them.
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "GuiFixtures.h"
#include "ModelBuilder.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "app/CMainFrame.h"
#include "core/AppInfo.h"
#include "core/CommandIds.h"
#include "core/ImageCodec.h"
#include "core/charset/Charset.h"
#include "dialogs/FineChDlg.h"
#include "document/CQuendroDoc.h"
#include "document/NameText.h"
#include "view/CQuendroView.h"
#include "view/ListSelection.h"

namespace {

// Windows-1251 bytes of four Russian channels.
const char kPervyi[] = "\xCF\xE5\xF0\xE2\xFB\xE9 \xEA\xE0\xED\xE0\xEB";  // Первый канал
const char kRossiya[] = "\xD0\xEE\xF1\xF1\xE8\xFF 1";                      // Россия 1
const char kNtv[] = "\xCD\xD2\xC2";                                         // НТВ
const char kKultura[] = "\xCA\xF3\xEB\xFC\xF2\xF3\xF0\xE0";                 // Культура

QStringList ChannelNames(const QTableView* list) {
    QStringList names;
    for (int r = 0; r < list->model()->rowCount(); ++r) names << list->model()->index(r, 1).data().toString();
    return names;
}

}  // namespace

class CharsetTest : public QObject {
    Q_OBJECT

    ScriptedPrompt m_prompt;
    std::unique_ptr<CMainFrame> m_frame;
    QTemporaryDir m_dir;

    CQuendroView& view() { return m_frame->view(); }
    CQuendroDoc& doc() { return m_frame->document(); }

    void newFrame() {
        m_frame = std::make_unique<CMainFrame>(m_prompt, CMainFrame::Options{false});
        m_frame->processCommandLine({});
        m_frame->resize(1000, 700);
        m_frame->show();
    }

    // The View > Character Set item of a set.
    QAction* charsetItem(const korvel::Charset& set) {
        for (QAction* a : view().charsetMenu()->actions())
            if (a->text() == CharsetTitle(set)) return a;
        return nullptr;
    }
    QAction* checkedItem() {
        for (QAction* a : view().charsetMenu()->actions())
            if (a->isChecked()) return a;
        return nullptr;
    }

    // A file of one satellite with the channels named by `names` (bytes), opened through File > Open.
    QString openList(const QString& file, const std::vector<std::string>& names) {
        korvel::test::ModelBuilder b;
        b.AddSat(0, "Sat \x80", {11000});
        const int tuning = b.AddTuning(11000, 27500, true, 0);
        for (const std::string& n : names) b.AddChannel(korvel::kListTv, n, tuning);
        const QString path = m_dir.filePath(file);
        if (!WriteModelFile(*b.db, path)) return {};
        m_prompt.fileNames.push_back(path);
        m_frame->action(cmd::kFileOpen)->trigger();
        return doc().pathName() == path ? path : QString();
    }

    static const korvel::Charset* set(const char* name) { return korvel::FindCharset(name); }

private slots:
    void init() {
        QSettings(korvel::kOrganisation, korvel::kApplication).clear();
        m_prompt.messages.clear();
        m_prompt.dialogActions.clear();
        m_prompt.fileNames.clear();
        newFrame();
    }
    void cleanup() {
        m_frame.reset();
        QSettings(korvel::kOrganisation, korvel::kApplication).clear();
    }

    // Before any choice a list reads as Windows-1252: 0x80 is the euro sign, 0x8A "Š".
    void westernByDefault() {
        QVERIFY(!openList("western.qnd", {"\x80 TV", "\x8A" "ahovnica"}).isEmpty());
        QCOMPARE(ChannelNames(view().channelList()), QStringList({"€ TV", "Šahovnica"}));
        QCOMPARE(view().satList()->model()->index(0, 0).data().toString(), QStringLiteral("Sat €"));
        QCOMPARE(checkedItem(), charsetItem(korvel::DefaultCharset()));
        // Each script's sets stand together, between separators.
        const QList<QAction*> items = view().charsetMenu()->actions();
        QCOMPARE(items.size() - static_cast<int>(korvel::AllCharsets().size()),
                 static_cast<int>(std::count_if(items.begin(), items.end(), [](QAction* a) { return a->isSeparator(); })));
    }

    // Choosing a set redraws the names, keeps the selection and every byte: no
    // modification and no undo step. The file keeps its set when it is opened again;
    // a file met for the first time takes the last choice.
    void choiceIsRememberedAndChangesNothing_data() {
        QTest::addColumn<QString>("charset");
        QTest::addColumn<std::vector<std::string>>("names");
        QTest::addColumn<QStringList>("shown");
        QTest::addRow("ISO-8859-1") << "iso-8859-1" << std::vector<std::string>{"\x80 TV", "Caf\xE9"}
                                    << QStringList{QStringLiteral("\u0080 TV"), QStringLiteral("Café")};
        QTest::addRow("Cyrillic (Windows-1251)")
            << "windows-1251" << std::vector<std::string>{kPervyi, kRossiya, kNtv, kKultura}
            << QStringList{"Первый канал", "Россия 1", "НТВ", "Культура"};
        QTest::addRow("Greek (Windows-1253)") << "windows-1253" << std::vector<std::string>{"\xC5\xD1\xD4 1"}
                                              << QStringList{"ΕΡΤ 1"};
        QTest::addRow("Turkish (Windows-1254)") << "windows-1254" << std::vector<std::string>{"\xDDstanbul \xFD\xFE"}
                                                << QStringList{"İstanbul ış"};
    }
    void choiceIsRememberedAndChangesNothing() {
        QFETCH(QString, charset);
        QFETCH(std::vector<std::string>, names);
        QFETCH(QStringList, shown);
        const korvel::Charset* chosen = set(charset.toLatin1().constData());
        QVERIFY(chosen);
        const QString path = openList("list.qnd", names);
        QVERIFY(!path.isEmpty());
        SelectRows(*view().channelList(), {1 % static_cast<int>(names.size())});
        const std::vector<int> selected = SelectedRows(*view().channelList());
        const korvel::Database before = doc().database();

        QAction* item = charsetItem(*chosen);
        QVERIFY(item);
        item->trigger();
        QCOMPARE(ChannelNames(view().channelList()), shown);
        QCOMPARE(checkedItem(), item);
        QCOMPARE(&doc().charset(), chosen);
        QVERIFY(!doc().isModified());
        QVERIFY(!doc().canUndo());
        QVERIFY(!view().action(cmd::kEditUndo)->isEnabled());
        QCOMPARE(SelectedRows(*view().channelList()), selected);
        QVERIFY(korvel::EncodeImage(doc().database()) == korvel::EncodeImage(before));

        // Another file: the last choice is the default.
        QVERIFY(!openList("other.qnd", {"x"}).isEmpty());
        QCOMPARE(&doc().charset(), chosen);
        charsetItem(korvel::DefaultCharset())->trigger();
        // The first file comes back in its own set, in a new run too.
        newFrame();
        m_prompt.fileNames.push_back(path);
        m_frame->action(cmd::kFileOpen)->trigger();
        QCOMPARE(doc().pathName(), path);
        QCOMPARE(ChannelNames(view().channelList()), shown);
        QCOMPARE(checkedItem(), charsetItem(*chosen));
        m_frame->action(cmd::kFileNew)->trigger();
        QCOMPARE(&doc().charset(), &korvel::DefaultCharset());
    }

    // A name typed in the channel dialog is stored as the set's bytes, or refused
    // naming the character the set cannot store.
    void typedNameIsStoredOrRefused_data() {
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("bytes");  // empty: refused
        QTest::addColumn<QString>("message");
        QTest::addRow("euro in Windows-1252") << "windows-1252" << "€uro" << QByteArray("\x80uro") << QString();
        QTest::addRow("euro refused in ISO-8859-1")
            << "iso-8859-1" << "€uro" << QByteArray() << "€ cannot be stored in ISO-8859-1";
        QTest::addRow("Cyrillic refused in Windows-1252")
            << "windows-1252" << "Звезда" << QByteArray() << "З cannot be stored in Windows-1252";
        QTest::addRow("Звезда in Windows-1251")
            << "windows-1251" << "Звезда" << QByteArray("\xC7\xE2\xE5\xE7\xE4\xE0") << QString();
        QTest::addRow("ä refused in Windows-1251")
            << "windows-1251" << "Bär" << QByteArray() << "ä cannot be stored in Windows-1251";
    }
    void typedNameIsStoredOrRefused() {
        QFETCH(QString, charset);
        QFETCH(QString, typed);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const korvel::Charset* chosen = set(charset.toLatin1().constData());
        QVERIFY(chosen);
        const QString path = openList("typed.qnd", {"A"});
        QVERIFY(!path.isEmpty());
        charsetItem(*chosen)->trigger();
        SelectRows(*view().satList(), {0});
        SelectRows(*view().tpList(), {0});
        m_prompt.dialogActions.push_back(
            Enter({{"nameEdit", typed}, {"videoPidEdit", "100"}, {"audioPidEdit", "101"}, {"pcrPidEdit", "100"}}));
        view().action(cmd::kChannelAdd)->trigger();
        if (bytes.isEmpty()) {
            QCOMPARE(m_prompt.messages.size(), 1);
            QCOMPARE(m_prompt.messages[0].text, message);
            QCOMPARE(doc().database().m_nServiceCount, 1);
            QVERIFY(!doc().isModified());
            return;
        }
        QCOMPARE(m_prompt.messages.size(), 0);
        QCOMPARE(doc().database().m_nServiceCount, 2);
        QCOMPARE(QByteArray::fromStdString(korvel::NameText(doc().database().m_Service[1].name)), bytes);
        QVERIFY(ChannelNames(view().channelList()).contains(typed));
        // File > Save writes those bytes, and the file reads back as typed.
        m_frame->action(cmd::kFileSave)->trigger();
        QVERIFY(!doc().isModified());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains(bytes));
        newFrame();
        m_prompt.fileNames.push_back(path);
        m_frame->action(cmd::kFileOpen)->trigger();
        QVERIFY(ChannelNames(view().channelList()).contains(typed));
    }

    // The satellite dialog shows and takes the name in the set; the transponder
    // dialog's caption names the satellite in it.
    void satelliteAndTransponderDialogsUseTheSet() {
        QVERIFY(!openList("sat.qnd", {"A"}).isEmpty());
        SelectRows(*view().satList(), {0});
        QString shown, caption;
        m_prompt.dialogActions.push_back([&](QDialog& d) {
            shown = d.findChild<QLineEdit*>(QStringLiteral("nameEdit"))->text();
            return Enter({{"nameEdit", QStringLiteral("Ж")}})(d);
        });
        m_frame->action(cmd::kSatEdit)->trigger();
        QCOMPARE(shown, QStringLiteral("Sat €"));
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text, QStringLiteral("Ж cannot be stored in Windows-1252"));

        m_prompt.dialogActions.push_back(Enter({{"nameEdit", QStringLiteral("Bär €")}}));
        m_frame->action(cmd::kSatEdit)->trigger();
        QCOMPARE(QByteArray::fromStdString(korvel::NameText(doc().database().m_Sat[0].name)), QByteArray("B\xE4r \x80"));

        SelectRows(*view().satList(), {0});
        m_prompt.dialogActions.push_back([&](QDialog& d) {
            caption = d.windowTitle();
            return int(QDialog::Rejected);
        });
        m_frame->action(cmd::kTpAdd)->trigger();
        QCOMPARE(caption, QStringLiteral("TP New - Bär €"));
    }

    // Find looks for the typed text as the set's bytes; text the set cannot store is not found.
    void findUsesTheSet_data() {
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row");  // -1: not found
        QTest::addRow("euro in Windows-1252") << "windows-1252" << "€" << 1;
        QTest::addRow("euro in ISO-8859-1") << "iso-8859-1" << "€" << -1;
        QTest::addRow("НТВ in Windows-1251") << "windows-1251" << "НТВ" << 2;
    }
    void findUsesTheSet() {
        QFETCH(QString, charset);
        QFETCH(QString, typed);
        QFETCH(int, row);
        const korvel::Charset* chosen = set(charset.toLatin1().constData());
        QVERIFY(chosen);
        QVERIFY(!openList("find.qnd", {"One", "\x80 TV", kNtv}).isEmpty());
        charsetItem(*chosen)->trigger();
        view().action(cmd::kChannelFind)->trigger();
        auto* dialog = view().findChild<CFineChDlg*>();
        QVERIFY(dialog);
        dialog->findChild<QLineEdit*>(QStringLiteral("searchEdit"))->setText(typed);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("nextButton")), Qt::LeftButton);
        if (row < 0) {
            QCOMPARE(m_prompt.messages.size(), 1);
            QVERIFY(SelectedRows(*view().channelList()).empty());
        } else {
            QCOMPARE(m_prompt.messages.size(), 0);
            QCOMPARE(SelectedRows(*view().channelList()), std::vector<int>{row});
        }
        dialog->close();
    }

    // A message that names a satellite reads its name in the set.
    void messageNamesInTheSet() {
        QVERIFY(!openList("message.qnd", {"A"}).isEmpty());
        SelectRows(*view().satList(), {0});
        view().action(cmd::kSatDelete)->trigger();
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text, QStringLiteral("This Satellite don't delete. Sat € have 1 channel(s)"));
    }
};

static RegisterQtTest<CharsetTest> g_Register;
#include "CharsetTest.moc"
