// SPDX-License-Identifier: GPL-3.0-or-later
// Faults found by trying the editor as a new user: the transponder list under
// several selected satellites, the commands that act on it, Save As over an existing
// file, 8-bit names in messages, cut titles, narrow columns, dropped files and the
// splash's fade steps.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "GuiFixtures.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/CSplashScreenEx.h"
#include "core/DemoModel.h"
#include "document/CQuendroDoc.h"
#include "view/CQuendroView.h"
#include "core/CommandIds.h"
#include "view/ViewLayout.h"

namespace {

// Satellites Alpha, Bravo and Charlie (ids 0, 1, 2) with transponders at 10000 +
// 100 x id + j: two each, three for Charlie. Charlie's second transponder carries
// one TV channel.
void MakeThreeSatellites(korvel::Database& db) {
    korvel::ClearModel(db);
    const char* names[] = {"Alpha", "Bravo", "Charlie"};
    for (int i = 0; i < 3; ++i) {
        korvel::SatRecord& s = db.m_Sat[i];
        s.id = static_cast<std::uint8_t>(i);
        korvel::SetName(s.name, names[i]);
        s.tpCount = 0;
        db.m_Antenna[i].satId = static_cast<unsigned>(i);
        db.m_Antenna[i].inUse = 1;
        db.m_Antenna[i].lnbFreqLow = 9750;
        db.m_Antenna[i].lnbFreqHigh = 10600;
        for (int j = 0; j < (i == 2 ? 3 : 2); ++j) {
            const int k = db.m_nTpCount++;
            korvel::TpRecord& t = db.m_Tp[k];
            t.satId = static_cast<std::uint8_t>(i);
            t.freq = static_cast<std::uint16_t>(10000 + 100 * i + j);
            t.symbolRate = 27500;
            t.polarH = 0;
            t.fec = 6;
            s.tpIndex[s.tpCount++] = static_cast<std::uint16_t>(k);
        }
    }
    db.m_nSatCount = 3;
    korvel::ServiceTpRecord& tuning = db.m_ServiceTp[0];
    tuning.satId = 2;
    tuning.freq = 10201;
    tuning.symbolRate = 27500;
    tuning.polarH = 0;
    db.m_nServiceTpCount = 1;
    korvel::ServiceRecord& channel = db.m_Service[0];
    korvel::SetName(channel.name, "On Charlie");
    channel.serviceTp = 0;
    channel.videoPid = 100;
    channel.audioPid = 101;
    channel.pcrPid = 100;
    db.m_nServiceCount = 1;
    db.m_ServiceTable[korvel::kListTv].count = 1;
    db.m_ServiceTable[korvel::kListTv].entry[0] = 0;
    db.RebuildSatIdUsed();
}

QStringList Frequencies(const QTableView* list) {
    QStringList cells;
    for (int r = 0; r < list->model()->rowCount(); ++r) cells << list->model()->index(r, 0).data().toString();
    return cells;
}

// Runs `answer` on the modal window that is open when the event loop next runs
// (a modal dialog's own loop); gives up after five seconds.
template <typename Answer>
void OnNextModal(Answer answer) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, ticks] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && ++*ticks < 500) return;
        poll->stop();
        poll->deleteLater();
        if (modal) answer(modal);
    });
    poll->start();
}

// Width a title bar needs beyond the bold title text for its icon and buttons.
constexpr int kTitleBarButtons = 96;

int BoldTitleWidth(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title);
}

}  // namespace

Q_DECLARE_METATYPE(Qt::DropActions)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class ReviewDefectsTest : public QObject {
    Q_OBJECT

    ScriptedPrompt m_prompt;
    std::unique_ptr<CMainFrame> m_frame;
    QTemporaryDir m_dir;

    CQuendroView& view() { return m_frame->view(); }
    const korvel::Database& db() { return m_frame->document().database(); }
    // The three satellites' model as a New document, changed by edit first.
    void loadThreeSatellites(const std::function<void(korvel::Database&)>& edit = {}) {
        const auto model = std::make_unique<korvel::Database>();
        MakeThreeSatellites(*model);
        if (edit) edit(*model);
        m_frame->document().loadModel(*model);
    }

    // Charlie clicked, then Alpha Ctrl+clicked: the list shows Charlie's transponders.
    void selectCharlieThenAlpha() {
        loadThreeSatellites();
        view().refreshAll();
        SelectRows(*view().satList(), {2});
        SelectRows(*view().satList(), {0, 2});
        QCOMPARE(Frequencies(view().tpList()), QStringList({"10200", "10201", "10202"}));
    }

private slots:
    void init() {
        m_prompt = ScriptedPrompt();
        m_frame = std::make_unique<CMainFrame>(m_prompt, CMainFrame::Options{false});
        m_frame->processCommandLine({});
        m_frame->resize(1000, 700);
        m_frame->show();
    }
    void cleanup() { m_frame.reset(); }

    // Adding or deleting a satellite in front of the shown one moves its row, not
    // what the transponder list shows.
    void tpListKeepsItsSatellite_data() {
        QTest::addColumn<int>("command");
        QTest::addRow("Satellite > Add") << int(cmd::kSatAdd);
        QTest::addRow("Satellite > Delete") << int(cmd::kSatDelete);
    }
    void tpListKeepsItsSatellite() {
        QFETCH(int, command);
        selectCharlieThenAlpha();
        m_prompt.dialogActions.push_back(Enter({{"nameEdit", QStringLiteral("Delta")}}));
        view().action(command)->trigger();
        QVERIFY(m_prompt.messages.isEmpty());
        QVERIFY(SelectedRows(*view().satList()).size() > 1);
        QCOMPARE(Frequencies(view().tpList()), QStringList({"10200", "10201", "10202"}));
    }

    // The transponder commands and Channel > Add act on the satellite whose
    // transponders the list shows, not on the first selected one.
    void commandsActOnShownSatellite_data() {
        QTest::addColumn<int>("command");
        QTest::addRow("Transponder > Add") << int(cmd::kTpAdd);
        QTest::addRow("Transponder > Edit") << int(cmd::kTpEdit);
        QTest::addRow("Transponder > Delete") << int(cmd::kTpDelete);
        QTest::addRow("Channel > Add") << int(cmd::kChannelAdd);
    }
    void commandsActOnShownSatellite() {
        QFETCH(int, command);
        selectCharlieThenAlpha();
        const int row = command == cmd::kChannelAdd ? 1 : 0;
        SelectRows(*view().tpList(), {row});
        QString caption;
        m_prompt.dialogActions.push_back([&](QDialog& d) {
            caption = d.windowTitle();
            return Enter({{"freqEdit", QStringLiteral("10999")}, {"symbolRateEdit", QStringLiteral("22000")}})(d);
        });
        if (command == cmd::kChannelAdd) {
            m_prompt.dialogActions.front() = [&](QDialog& d) {
                caption = QStringLiteral("channel");
                return Enter({{"videoPidEdit", QStringLiteral("200")},
                              {"audioPidEdit", QStringLiteral("201")},
                              {"pcrPidEdit", QStringLiteral("200")}})(d);
            };
        }
        view().action(command)->trigger();
        QCOMPARE(m_prompt.messages.size(), 0);

        const korvel::SatRecord& alpha = db().m_Sat[0];
        const korvel::SatRecord& charlie = db().m_Sat[2];
        QCOMPARE(int(alpha.tpCount), 2);
        QCOMPARE(int(db().m_Tp[alpha.tpIndex[0]].freq), 10000);
        switch (command) {
        case cmd::kTpAdd:
            QCOMPARE(caption, QStringLiteral("TP New - Charlie"));
            QCOMPARE(int(charlie.tpCount), 4);
            QCOMPARE(int(db().m_Tp[charlie.tpIndex[0]].freq), 10999);
            QCOMPARE(int(db().m_Tp[charlie.tpIndex[0]].satId), 2);
            break;
        case cmd::kTpEdit:
            QCOMPARE(caption, QStringLiteral("TP Edit - Charlie"));
            QCOMPARE(int(db().m_Tp[charlie.tpIndex[0]].freq), 10999);
            break;
        case cmd::kTpDelete:
            QCOMPARE(int(charlie.tpCount), 2);
            QCOMPARE(int(db().m_Tp[charlie.tpIndex[0]].freq), 10201);
            break;
        default: {
            QCOMPARE(db().m_nServiceCount, 2);
            const korvel::ServiceRecord& added = db().m_Service[1];
            const korvel::ServiceTpRecord& tuning = db().m_ServiceTp[added.serviceTp];
            QCOMPARE(int(tuning.freq), 10201);
            QCOMPARE(int(tuning.satId), 2);
        }
        }
        QCOMPARE(Frequencies(view().tpList()).size(), int(charlie.tpCount));
    }

    // A name is 8-bit text (Latin-1): a message built from it shows it as the lists do.
    void latin1NameInMessage() {
        loadThreeSatellites([](korvel::Database& model) {
            const std::uint8_t tele[] = {'T', 0xE9, 'l', 0xE9, 0};
            model.m_Sat[2].name.fill(0);
            std::copy(std::begin(tele), std::end(tele), model.m_Sat[2].name.begin());
        });
        view().refreshAll();
        const QString shown = view().satList()->model()->index(2, 0).data().toString();
        QCOMPARE(shown, QStringLiteral("T\u00e9l\u00e9"));
        SelectRows(*view().satList(), {2});
        view().action(cmd::kSatDelete)->trigger();
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text, QStringLiteral("This Satellite don't delete. %1 have 1 channel(s)").arg(shown));
    }

    // Save As with a typed name without ".qnd" asks before it replaces the existing
    // file of that name; answering No leaves the file as it was.
    void saveAsAsksBeforeReplacing() {
        WidgetPrompt prompt;
        CMainFrame frame(prompt, CMainFrame::Options{false});
        frame.processCommandLine({});
        const QString existing = m_dir.filePath("f4.qnd");
        {
            QFile f(existing);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep me");
        }
        QString question;
        OnNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            dialog->setDirectory(m_dir.path());
            // Typed, as a user would: selectFile() leaves a focused name field as it is.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("f4"));
            OnNextModal([&, dialog](QWidget* box) {
                if (auto* message = qobject_cast<QMessageBox*>(box)) {
                    question = message->text();
                    message->button(QMessageBox::No)->click();
                }
                // Back in the file dialog: give up.
                QTimer::singleShot(0, dialog, &QDialog::reject);
            });
            static_cast<QDialog*>(dialog)->accept();
        });
        QVERIFY(!frame.onFileSaveAs());
        QVERIFY2(question.contains(QStringLiteral("f4.qnd")), qPrintable(question));
        QFile f(existing);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep me"));
    }

    // Small dialogs are wide enough for their whole title beside the title bar's buttons.
    void titlesFit_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addRow("About box") << "about" << "" << "About KORVEL 2.0";
        QTest::addRow("ERROR box") << "message" << "Select TP" << "ERROR";
        QTest::addRow("WARNNING box") << "message" << "Memory Full" << "WARNNING";
        QTest::addRow("Quendro box") << "message" << "1" << "Quendro";
    }
    void titlesFit() {
        QFETCH(QString, which);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        int width = 0;
        QString title;
        if (which == "about") {
            CAboutDlg about;
            about.show();
            width = about.width();
            title = about.windowTitle();
        } else {
            OnNextModal([&](QWidget* box) {
                width = box->width();
                title = box->windowTitle();
                static_cast<QDialog*>(box)->accept();
            });
            WidgetPrompt().showMessage(m_frame.get(), text, caption);
        }
        QCOMPARE(title, caption);
        QVERIFY2(width >= BoldTitleWidth(title) + kTitleBarButtons, qPrintable(QString::number(width)));
    }

    // Every column has the width of the layout formula, however narrow the window.
    void columnsFollowLayout_data() {
        QTest::addColumn<int>("width");
        for (int w : {400, 640, 800, 1039, 1040, 1300}) QTest::addRow("%d px", w) << w;
    }
    void columnsFollowLayout() {
        QFETCH(int, width);
        view().resize(width, 600);
        const ViewLayout layout = ComputeViewLayout(view().rect());
        const std::pair<QTableView*, QList<int>> lists[] = {{view().satList(), layout.satColumns},
                                                            {view().tpList(), layout.tpColumns},
                                                            {view().channelList(), layout.channelColumns},
                                                            {view().favList(), layout.favColumns}};
        for (const auto& [list, columns] : lists) {
            QList<int> widths;
            for (int c = 0; c < columns.size(); ++c) widths << list->columnWidth(c);
            QCOMPARE(widths, columns);
        }
    }

    // A dropped file is opened and taken as a copy, whatever the source proposes; a
    // source that offers only Move is refused and the file is not opened.
    void dropIsACopy_data() {
        QTest::addColumn<Qt::DropActions>("offered");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("accepted");
        QTest::addRow("copy") << Qt::DropActions(Qt::CopyAction) << Qt::KeyboardModifiers() << true;
        QTest::addRow("move proposed") << Qt::DropActions(Qt::CopyAction | Qt::MoveAction)
                                       << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
        QTest::addRow("move only") << Qt::DropActions(Qt::MoveAction) << Qt::KeyboardModifiers() << false;
    }
    void dropIsACopy() {
        QFETCH(Qt::DropActions, offered);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, accepted);
        auto model = std::make_unique<korvel::Database>();
        MakeSmallModel(*model);
        const QString path = m_dir.filePath("dropped.qnd");
        QVERIFY(WriteModelFile(*model, path));
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), offered, &mime, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(m_frame.get(), &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        QDragMoveEvent move(QPoint(12, 12), offered, &mime, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(m_frame.get(), &move);
        QDropEvent drop(QPointF(12, 12), offered, &mime, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(m_frame.get(), &drop);
        QCOMPARE(drop.isAccepted(), accepted);
        if (accepted) {
            QCOMPARE(enter.dropAction(), Qt::CopyAction);
            QCOMPARE(move.dropAction(), Qt::CopyAction);
            QCOMPARE(drop.dropAction(), Qt::CopyAction);
        }
        QCOMPARE(m_frame->document().pathName() == path, accepted);
        QVERIFY(QFile::exists(path));
    }

    // Each fade step sets the opacity and repaints the window before the next step,
    // so the change leaves for the window system with its step; the steps run
    // evenly from transparent to opaque and back.
    void fadeStepsEachReachTheWindow() {
        QWidget owner;
        owner.show();
        QPointer<CSplashScreenEx> splash = new CSplashScreenEx;
        QVERIFY(splash->Create(&owner, 100, CSplashScreenEx::kStyleAll));
        splash->setFadeDurations(300, 150);
        splash->setFadeForced(true);
        QVERIFY(splash->SetBitmap(CSplashScreenEx::defaultPicture(), QColor(Qt::white)));
        int paints = 0;
        struct PaintCounter : QObject {
            int* count;
            explicit PaintCounter(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) ++*count;
                return false;
            }
        } counter(&paints);
        splash->installEventFilter(&counter);
        QList<double> opacities;
        QList<int> paintsAtStep;
        splash->setFadeStepHook([&](double opacity) {
            opacities << opacity;
            paintsAtStep << paints;
        });
        splash->Show();
        QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 10000);

        QVERIFY2(opacities.size() >= 6, qPrintable(QString::number(opacities.size())));
        for (int i = 1; i < paintsAtStep.size(); ++i) QVERIFY(paintsAtStep[i] > paintsAtStep[i - 1]);
        const int top = int(opacities.indexOf(1.0));
        QVERIFY(top > 0);
        QVERIFY(opacities.first() < 0.5);
        QCOMPARE(opacities.last(), 0.0);
        for (int i = 1; i <= top; ++i) QVERIFY(opacities[i] >= opacities[i - 1]);
        for (int i = top + 1; i < opacities.size(); ++i) QVERIFY(opacities[i] <= opacities[i - 1]);
        QVERIFY(top >= 3 && opacities.size() - top >= 3);
    }
};

static RegisterQtTest<ReviewDefectsTest> g_Register;
#include "ReviewDefectsTest.moc"
