// SPDX-License-Identifier: GPL-3.0-or-later
// The channel list tools as the user reaches them: Channel > Sort, Tidy and Order
// Like..., the Sort submenu of the channel list's menu, the question before a
// deletion, the reference file, and undo of a sort.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "GuiFixtures.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "app/CMainFrame.h"
#include "core/ImageCodec.h"
#include "core/Invariants.h"
#include "core/editing/Channels.h"
#include "core/tools/ChannelSort.h"
#include "document/CQuendroDoc.h"
#include "view/CQuendroView.h"
#include "core/CommandIds.h"

namespace {

using korvel::kListTv;

// The small model's TV list grown to six channels that every tool tells apart:
//   0 "Das Erste"  sid 100, satellite row 0 at 11778, scrambled, in FAV 1
//   1 "Orphan"     sid 102, no tuning record
//   2 "Lost Sat"   sid 103, a satellite the list does not hold, in FAV 3
//   3 "arte"       sid 50,  satellite row 1 at 12000
//   4 "Erste HD"   sid 100 on row 0's tuning record (a duplicate), scrambled
//   5 ""           sid 20,  satellite row 1 at 12000
// and a second radio channel "A Radio" after "Radio X".
void MakeToolsModel(korvel::Database& db) {
    MakeSmallModel(db);
    const auto add = [&db](int service, const char* name, int sid, int tuning, bool scrambled) {
        korvel::ServiceRecord& s = db.m_Service[service];
        s = db.m_Service[0];
        korvel::SetName(s.name, name);
        s.serviceId = static_cast<std::uint16_t>(sid);
        s.serviceTp = tuning;
        s.scrambled = scrambled ? 1 : 0;
        s.favMask = 0;
        korvel::ServiceTable& tv = db.m_ServiceTable[kListTv];
        tv.entry[tv.count++] = static_cast<std::uint16_t>(service);
    };
    add(4, "arte", 50, 1, false);
    add(5, "Erste HD", 100, 0, true);
    add(6, "", 20, 1, false);
    korvel::ServiceRecord& radio = db.m_Service[7];
    radio = db.m_Service[1];
    korvel::SetName(radio.name, "A Radio");
    radio.favMask = 0;
    db.m_ServiceTable[korvel::kListRadio].entry[db.m_ServiceTable[korvel::kListRadio].count++] = 7;
    db.m_nServiceCount = 8;
}

QStringList ChannelNames(const QTableView* list) {
    QStringList names;
    for (int r = 0; r < list->model()->rowCount(); ++r) names << list->model()->index(r, 1).data().toString();
    return names;
}

QStringList Names(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* n : names) list << QString::fromLatin1(n);
    return list;
}

// The menu bar's menu of that object name.
QMenu* MenuBarMenu(QMainWindow& frame, const char* name) {
    return frame.menuBar()->findChild<QMenu*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

// Command id's item of menu, or nullptr.
QAction* MenuItem(const QMenu* menu, int id) {
    for (QAction* a : menu->actions())
        if (a->data() == id) return a;
    return nullptr;
}

}  // namespace

class ToolsTest : public QObject {
    Q_OBJECT

    ScriptedPrompt m_prompt;
    std::unique_ptr<CMainFrame> m_frame;
    QTemporaryDir m_dir;

    CQuendroView& view() { return m_frame->view(); }

    QString writeModel(const korvel::Database& db, const QString& name) {
        auto copy = std::make_unique<korvel::Database>(db);
        const QString path = m_dir.filePath(name);
        return WriteModelFile(*copy, path) ? path : QString();
    }

    void openToolsModel() {
        auto db = std::make_unique<korvel::Database>();
        MakeToolsModel(*db);
        QVERIFY(korvel::FindInvariantViolation(*db).empty());
        const QString path = writeModel(*db, "tools.qnd");
        QVERIFY(!path.isEmpty());
        QVERIFY(m_frame->openDocumentFile(path));
        QCOMPARE(ChannelNames(view().channelList()), Names({"Das Erste", "Orphan", "Lost Sat", "arte", "Erste HD", ""}));
    }

    // The one action that undoes, wherever the frame keeps it.
    QAction* undoAction() { return view().action(cmd::kEditUndo); }

private slots:
    void init() {
        m_prompt.messages.clear();
        m_prompt.questions.clear();
        m_prompt.answers.clear();
        m_prompt.fileNames.clear();
        m_frame = std::make_unique<CMainFrame>(m_prompt, CMainFrame::Options{false});
        m_frame->processCommandLine({});
        m_frame->resize(1000, 700);
        m_frame->show();
    }
    void cleanup() { m_frame.reset(); }

    // The tools follow every item the Channel menu and the channel list's menu had.
    void toolsComeLastInTheMenus() {
        QMenu* channel = MenuBarMenu(*m_frame, "channelMenu");
        QVERIFY(channel);
        const QList<QAction*> items = channel->actions();
        QCOMPARE(items.size(), 10);
        const int earlier[] = {cmd::kChannelAdd, cmd::kChannelEdit, cmd::kChannelDelete,
                               cmd::kChannelMoveTo, cmd::kChannelGoTo, cmd::kChannelFind};
        for (int i = 0; i < 6; ++i) QCOMPARE(items[i], view().action(earlier[i]));
        QVERIFY(items[6]->isSeparator());
        QCOMPARE(items[7]->menu(), view().sortMenu());
        QCOMPARE(items[7]->text(), QString("Sort"));
        QCOMPARE(items[8]->menu(), view().tidyMenu());
        QCOMPARE(items[8]->text(), QString("Tidy"));
        QCOMPARE(items[9], view().action(cmd::kChannelOrderLike));
        QCOMPARE(items[9]->text(), QString("Order Like..."));

        QStringList sort, tidy;
        for (QAction* a : view().sortMenu()->actions()) sort << a->text();
        for (QAction* a : view().tidyMenu()->actions()) tidy << a->text();
        QCOMPARE(sort, Names({"By Name", "By Satellite and Frequency", "By Service ID", "Free-to-Air First"}));
        QCOMPARE(tidy, Names({"Select Duplicates", "Delete Duplicates", "Select Unnamed", "Delete Unnamed",
                              "Select Scrambled", "Delete Scrambled"}));

        const QList<QAction*> context = view().channelMenu()->actions();
        QCOMPARE(context[context.size() - 2]->isSeparator(), true);
        QCOMPARE(context.last()->menu(), view().sortMenu());
        QCOMPARE(context[0], view().action(cmd::kCtxChannelCut));
    }

    // Each sort of the menu sorts the whole shown list by its own key, as one
    // command that changes the model; the favourites still name their channels.
    void sortFromTheMenu_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("name") << cmd::kChannelSortByName << "Sort channels by name"
                              << Names({"arte", "Das Erste", "Erste HD", "Lost Sat", "Orphan", ""});
        QTest::newRow("satellite") << cmd::kChannelSortBySatellite << "Sort channels by satellite and frequency"
                                   << Names({"Das Erste", "Erste HD", "arte", "", "Lost Sat", "Orphan"});
        QTest::newRow("service id") << cmd::kChannelSortByServiceId << "Sort channels by service id"
                                    << Names({"", "arte", "Das Erste", "Erste HD", "Orphan", "Lost Sat"});
        QTest::newRow("free first") << cmd::kChannelSortFreeFirst << "Sort channels free-to-air first"
                                    << Names({"Orphan", "Lost Sat", "arte", "", "Das Erste", "Erste HD"});
    }
    void sortFromTheMenu() {
        QFETCH(int, item);
        QFETCH(QString, label);
        QFETCH(QStringList, names);
        openToolsModel();
        CQuendroView& v = view();
        SelectRows(*v.channelList(), {0});
        QSignalSpy executed(&v, &CQuendroView::commandExecuted);
        QAction* action = MenuItem(v.sortMenu(), item);
        QVERIFY(action);
        action->trigger();
        QCOMPARE(executed.size(), 1);
        QCOMPARE(executed[0][0].toString(), label);
        QCOMPARE(executed[0][1].toBool(), true);
        QCOMPARE(ChannelNames(v.channelList()), names);
        QVERIFY(v.document().isModified());
        // The one selected channel is followed to its new row.
        QCOMPARE(SelectedRows(*v.channelList()), std::vector<int>{static_cast<int>(names.indexOf("Das Erste"))});
        v.ShowFav(0);
        QCOMPARE(v.favList()->model()->index(0, 1).data().toString(), QString("Das Erste"));
        QVERIFY(korvel::FindInvariantViolation(v.database()).empty());
    }

    // Two or more selected rows are sorted among their own places; the radio list
    // is sorted when it is shown, and the TV list stays as it is.
    void sortSelectedRowsAndTheRadioList() {
        openToolsModel();
        CQuendroView& v = view();
        SelectRows(*v.channelList(), {2, 3, 5});
        v.action(cmd::kChannelSortByName)->trigger();
        const QStringList tv = Names({"Das Erste", "Orphan", "arte", "Lost Sat", "Erste HD", ""});
        QCOMPARE(ChannelNames(v.channelList()), tv);
        QCOMPARE(SelectedRows(*v.channelList()), (std::vector<int>{2, 3, 5}));

        v.setCurList(korvel::kListRadio);
        QCOMPARE(ChannelNames(v.channelList()), Names({"Radio X", "A Radio"}));
        v.action(cmd::kChannelSortByName)->trigger();
        QCOMPARE(ChannelNames(v.channelList()), Names({"A Radio", "Radio X"}));
        v.setCurList(kListTv);
        QCOMPARE(ChannelNames(v.channelList()), tv);
    }

    // A sort is one step of the history: undo gives back the order, the favourites
    // and the unmodified document.
    void sortFromTheMenuUndoes() {
        openToolsModel();
        QAction* undo = undoAction();
        CQuendroView& v = view();
        const auto before = std::make_unique<korvel::Database>(v.database());
        MenuItem(v.sortMenu(), cmd::kChannelSortByName)->trigger();
        QVERIFY(v.document().isModified());
        undo->trigger();
        QCOMPARE(ChannelNames(v.channelList()), Names({"Das Erste", "Orphan", "Lost Sat", "arte", "Erste HD", ""}));
        QVERIFY(korvel::EncodeImage(v.database()) == korvel::EncodeImage(*before));
        QVERIFY(!v.document().isModified());
    }

    // Delete asks once with the count, deletes on Yes only; select only selects.
    void tidyAsksBeforeDeleting_data() {
        QTest::addColumn<int>("deleteId");
        QTest::addColumn<int>("selectId");
        QTest::addColumn<QString>("question");
        QTest::addColumn<std::vector<int>>("rows");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("duplicates") << cmd::kChannelDeleteDuplicates << cmd::kChannelSelectDuplicates
                                    << "Delete 1 duplicate channel?" << std::vector<int>{4}
                                    << Names({"Das Erste", "Orphan", "Lost Sat", "arte", ""});
        QTest::newRow("unnamed") << cmd::kChannelDeleteUnnamed << cmd::kChannelSelectUnnamed
                                 << "Delete 1 unnamed channel?" << std::vector<int>{5}
                                 << Names({"Das Erste", "Orphan", "Lost Sat", "arte", "Erste HD"});
        QTest::newRow("scrambled") << cmd::kChannelDeleteScrambled << cmd::kChannelSelectScrambled
                                   << "Delete 2 scrambled channels?" << std::vector<int>{0, 4}
                                   << Names({"Orphan", "Lost Sat", "arte", ""});
    }
    void tidyAsksBeforeDeleting() {
        QFETCH(int, deleteId);
        QFETCH(int, selectId);
        QFETCH(QString, question);
        QFETCH(std::vector<int>, rows);
        QFETCH(QStringList, left);
        openToolsModel();
        CQuendroView& v = view();
        QSignalSpy executed(&v, &CQuendroView::commandExecuted);
        const QStringList all = ChannelNames(v.channelList());

        v.action(selectId)->trigger();
        QCOMPARE(SelectedRows(*v.channelList()), rows);
        QCOMPARE(executed.last()[1].toBool(), false);
        QVERIFY(!v.document().isModified());

        m_prompt.answers = {UserPrompt::Answer::No};
        v.action(deleteId)->trigger();
        QCOMPARE(m_prompt.questions.size(), 1);
        QCOMPARE(m_prompt.questions[0].text, question);
        QCOMPARE(m_prompt.questions[0].caption, QString("Quendro"));
        QCOMPARE(ChannelNames(v.channelList()), all);
        QCOMPARE(executed.last()[1].toBool(), false);
        QVERIFY(!v.document().isModified());

        m_prompt.answers = {UserPrompt::Answer::Yes};
        v.action(deleteId)->trigger();
        QCOMPARE(m_prompt.questions.size(), 2);
        QCOMPARE(executed.size(), 3);
        QCOMPARE(executed.last()[0].toString(), question.chopped(1));
        QCOMPARE(executed.last()[1].toBool(), true);
        QCOMPARE(ChannelNames(v.channelList()), left);
        QVERIFY(v.document().isModified());
        QVERIFY(korvel::FindInvariantViolation(v.database()).empty());
        // FAV 3 still names "Lost Sat" wherever it now stands.
        v.ShowFav(2);
        QCOMPARE(v.favList()->model()->index(0, 1).data().toString(), QString("Lost Sat"));

        // Nothing left to find: a message, no question, no change.
        m_prompt.messages.clear();
        v.action(deleteId)->trigger();
        QCOMPARE(m_prompt.questions.size(), 2);
        QCOMPARE(m_prompt.messages.size(), 1);
        QVERIFY(m_prompt.messages[0].text.startsWith("No "));
        QCOMPARE(executed.last()[1].toBool(), false);
        v.action(selectId)->trigger();
        QCOMPARE(m_prompt.messages.size(), 2);
        QVERIFY(SelectedRows(*v.channelList()).empty());
    }

    // A deleted duplicate's favourite entry goes to the channel that stays, and the
    // question says so.
    void tidyMovesFavouritesToTheChannelThatStays() {
        openToolsModel();
        CQuendroView& v = view();
        SelectRows(*v.channelList(), {4});
        v.action(cmd::kCtxAddToFav1 + 1)->trigger();
        m_prompt.answers = {UserPrompt::Answer::Yes};
        v.action(cmd::kChannelDeleteDuplicates)->trigger();
        QCOMPARE(m_prompt.questions.size(), 1);
        QCOMPARE(m_prompt.questions[0].text,
                 QString("Delete 1 duplicate channel?\n1 favourite entry moves to the channel that stays."));
        QCOMPARE(ChannelNames(v.channelList()), Names({"Das Erste", "Orphan", "Lost Sat", "arte", ""}));
        v.ShowFav(1);
        QCOMPARE(v.favList()->model()->rowCount(), 1);
        QCOMPARE(v.favList()->model()->index(0, 1).data().toString(), QString("Das Erste"));
        QVERIFY(korvel::FindInvariantViolation(v.database()).empty());
    }

    // Order Like puts the channels the reference file also holds first, in its
    // order, and says how many matched; a file that is no channel list changes nothing.
    void orderLikeAReferenceFile() {
        openToolsModel();
        CQuendroView& v = view();
        auto reference = std::make_unique<korvel::Database>(v.database());
        (void)korvel::DeleteChannels(*reference, kListTv, std::vector<int>{0, 4, 5});
        (void)korvel::SortChannels(*reference, kListTv, {}, korvel::ChannelSortKey::ServiceId, korvel::DefaultCharset());
        const QString path = writeModel(*reference, "list.qnd");
        QVERIFY(!path.isEmpty());

        QSignalSpy executed(&v, &CQuendroView::commandExecuted);
        m_prompt.fileNames = {path};
        v.action(cmd::kChannelOrderLike)->trigger();
        QCOMPARE(executed.size(), 1);
        QCOMPARE(executed[0][0].toString(), QString("Order channels like list.qnd"));
        QCOMPARE(executed[0][1].toBool(), true);
        QCOMPARE(ChannelNames(v.channelList()), Names({"arte", "Orphan", "Lost Sat", "Das Erste", "Erste HD", ""}));
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text, QString("Matched 3 of 6 channels; the other 3 keep their order after them."));
        QVERIFY(v.document().isModified());

        // Cancelled: no command at all.
        v.action(cmd::kChannelOrderLike)->trigger();
        QCOMPARE(executed.size(), 1);

        const QString bad = m_dir.filePath("bad.qnd");
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("V002 not a channel list");
        file.close();
        const QStringList order = ChannelNames(v.channelList());
        m_prompt.messages.clear();
        m_prompt.fileNames = {bad};
        v.action(cmd::kChannelOrderLike)->trigger();
        QCOMPARE(executed.size(), 2);
        QCOMPARE(executed[1][1].toBool(), false);
        QCOMPARE(m_prompt.messages.size(), 1);
        QVERIFY(m_prompt.messages[0].text.contains("V001"));
        QCOMPARE(ChannelNames(v.channelList()), order);
    }
};

static RegisterQtTest<ToolsTest> g_Register;
#include "ToolsTest.moc"
