// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor remembers between runs: the window's geometry and maximised state,
// the toolbar and status bar, and the folder of the file dialogs. Settings live in the
// test's temporary directory (QtTestMain).
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QHeaderView>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <functional>

#include "GuiFixtures.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "app/CMainFrame.h"
#include "dialogs/RememberedSettings.h"
#include "dialogs/UserPrompt.h"
#include "view/CQuendroView.h"
#include "core/CommandIds.h"
#include "view/ViewLayout.h"

namespace {

void ForgetEverything() {
    QSettings settings(korvel::kOrganisation, korvel::kApplication);
    settings.clear();
}

// Answers the next file dialog: answer sees it and names the file to choose, or
// nothing to cancel.
void AnswerFileDialog(std::function<QString(QFileDialog&)> answer) {
    QTimer::singleShot(0, [answer = std::move(answer)] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;  // the test then fails on what the dialog returned
        const QString file = answer(*dialog);
        if (file.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(file);
            // selectFile() leaves a focused name field as it is: type the name too.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(file);
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept checks the choice
        }
    });
}

}  // namespace

class SettingsTest : public QObject {
    Q_OBJECT

    ScriptedPrompt m_prompt;
    QTemporaryDir m_dir;

    std::unique_ptr<CMainFrame> newRun() {
        auto frame = std::make_unique<CMainFrame>(m_prompt, CMainFrame::Options{false});
        if (!frame->processCommandLine({})) return nullptr;
        frame->showAsRemembered();
        return frame;
    }

    // Every list shows its header and three rows, and every column is wider than a digit.
    static bool showsEveryList(CMainFrame& frame) {
        CQuendroView& view = frame.view();
        if (view.width() < kMinimumViewSize.width() || view.height() < kMinimumViewSize.height()) return false;
        for (QTableView* list : {view.satList(), view.tpList(), view.channelList(), view.favList()}) {
            if (list->viewport()->height() < 3 * list->verticalHeader()->defaultSectionSize()) return false;
            if (list->horizontalHeader()->height() <= 0) return false;
            const int digit = list->fontMetrics().horizontalAdvance(QLatin1Char('0'));
            for (int c = 0; c < list->model()->columnCount(); ++c)
                if (list->columnWidth(c) <= digit) return false;
        }
        return true;
    }

private slots:
    void init() {
        m_prompt = ScriptedPrompt();
        ForgetEverything();
    }

    void windowAcrossRuns_data() {
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("toolBar");
        QTest::addColumn<bool>("statusBar");
        QTest::newRow("normal, bars hidden") << false << false << false;
        QTest::newRow("normal, status bar only") << false << false << true;
        QTest::newRow("maximised, toolbar only") << true << true << false;
    }
    void windowAcrossRuns() {
        QFETCH(bool, maximised);
        QFETCH(bool, toolBar);
        QFETCH(bool, statusBar);
        const QRect normal(40, 30, 720, 520);
        {
            auto first = newRun();
            QVERIFY(first);
            QVERIFY(first->isMaximized());
            first->showNormal();
            first->setGeometry(normal);
            if (maximised) first->showMaximized();
            if (!toolBar) first->action(cmd::kViewToolbar)->trigger();
            if (!statusBar) first->action(cmd::kViewStatusBar)->trigger();
            QVERIFY(first->close());
        }
        auto second = newRun();
        QVERIFY(second);
        QCOMPARE(second->isMaximized(), maximised);
        QCOMPARE(second->normalGeometry(), normal);
        if (!maximised) QCOMPARE(second->geometry(), normal);
        QCOMPARE(second->toolBar()->isVisible(), toolBar);
        QCOMPARE(second->action(cmd::kViewToolbar)->isChecked(), toolBar);
        QCOMPARE(second->statusBar()->isVisible(), statusBar);
        QCOMPARE(second->action(cmd::kViewStatusBar)->isChecked(), statusBar);
        // The View menu still works on what was restored.
        second->action(cmd::kViewToolbar)->trigger();
        QCOMPARE(second->toolBar()->isVisible(), !toolBar);
    }

    // The first run opens maximised; leaving that state, or shrinking the window as far
    // as it goes, still shows every list.
    void smallestWindowShowsEveryList() {
        auto frame = newRun();
        QVERIFY(frame);
        QVERIFY(frame->isMaximized());
        frame->showNormal();
        QVERIFY(!frame->isMaximized());
        QVERIFY(showsEveryList(*frame));
        frame->resize(100, 100);
        QVERIFY(showsEveryList(*frame));
    }

    void fileDialogsStartInTheLastFolder() {
        QVERIFY(QDir(m_dir.path()).mkpath("lists"));
        const QString folder = m_dir.filePath("lists");
        const QString chosen = folder + "/chosen.qnd";
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        WidgetPrompt prompt;
        AnswerFileDialog([&](QFileDialog&) { return chosen; });
        QCOMPARE(prompt.openFileName(nullptr, "Open", "Quendro Files (*.qnd)"), chosen);
        QCOMPARE(korvel::settings::LastDirectory(), folder);

        // Cancelling keeps the folder; a bare suggested name is offered there.
        QString seenDir, seenFile;
        AnswerFileDialog([&](QFileDialog& dialog) {
            seenDir = dialog.directory().absolutePath();
            seenFile = dialog.selectedFiles().value(0);
            return QString();
        });
        QCOMPARE(prompt.saveFileName(nullptr, "Save As", "Untitled.qnd", "Quendro Files (*.qnd)"), QString());
        QCOMPARE(seenDir, folder);
        QCOMPARE(seenFile, folder + "/Untitled.qnd");
        QCOMPARE(korvel::settings::LastDirectory(), folder);

        AnswerFileDialog([&](QFileDialog& dialog) {
            seenDir = dialog.directory().absolutePath();
            return QString();
        });
        QCOMPARE(prompt.openFileName(nullptr, "Open", "Quendro Files (*.qnd)"), QString());
        QCOMPARE(seenDir, folder);
    }
};

static RegisterQtTest<SettingsTest> g_Register;
#include "SettingsTest.moc"
