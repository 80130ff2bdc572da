// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the editor for the README: runs the real main window on the demo
// database and saves what the windows show. Run it offscreen (make-screenshots.sh
// does): korvel-screenshots --sim <korvel-sim> --out <dir>.
//
// Pictures: main-window.png, channel-dialog.png, serial-transfer.png. The window
// in another language (language-deutsch.png) is still to come: it needs the
// Language > Open File command to apply a .lng file to the shell.

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "ScriptedPrompt.h"
#include "app/CMainFrame.h"
#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"
#include "view/CQuendroView.h"
#include "core/AppInfo.h"
#include "core/CommandIds.h"

namespace {

constexpr QSize kWindowSize(1280, 800);

bool Save(QWidget& w, const QString& path) {
    QApplication::processEvents();
    const bool ok = w.grab().save(path);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

bool waitFor(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(20);
    }
    return true;
}

// The receiver simulator on a pseudo-terminal of its own, paced at the line's speed
// so that a transfer can be caught part-way; stopped at the end.
class Simulator {
public:
    explicit Simulator(const QString& program) {
        m_process.start(program, {QStringLiteral("--pace")});
        if (m_process.waitForReadyRead(10000)) device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    ~Simulator() {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) m_process.kill();
    }
    QString device;

private:
    QProcess m_process;
};

// Connects to the simulator, starts "PC -> Tarvio" and saves the dialog once the
// progress bar is part-way.
int ShootTransfer(QDialog& dlg, const QString& device, const QString& path, bool& ok) {
    dlg.show();
    auto* port = dlg.findChild<QComboBox*>(QStringLiteral("portCombo"));
    auto* send = dlg.findChild<QPushButton*>(QStringLiteral("sendButton"));
    auto* progress = dlg.findChild<QProgressBar*>(QStringLiteral("progress"));
    if (!port || !send || !progress) return QDialog::Rejected;
    port->setEditText(device);
    dlg.findChild<QPushButton*>(QStringLiteral("connectButton"))->click();
    if (!waitFor([send] { return send->isEnabled(); }, 10000)) {
        std::fprintf(stderr, "the simulator did not answer on %s\n", qPrintable(device));
        return QDialog::Rejected;
    }
    send->click();
    if (waitFor([progress] { return progress->maximum() > 0 && progress->value() * 5 >= progress->maximum() * 2; }, 60000))
        ok = Save(dlg, path);
    return QDialog::Rejected;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QString::fromLatin1(korvel::kOrganisation));
    QApplication::setApplicationName(QString::fromLatin1(korvel::kApplication));
    const QStringList args = app.arguments();
    const int simAt = args.indexOf(QStringLiteral("--sim"));
    const int outAt = args.indexOf(QStringLiteral("--out"));
    const int langAt = args.indexOf(QStringLiteral("--lang"));
    if (simAt < 0 || outAt < 0 || simAt + 1 >= args.size() || outAt + 1 >= args.size()) {
        std::fprintf(stderr,
                     "usage: korvel-screenshots --sim <korvel-sim> --out <dir> [--lang <Deutsch.lng>]\n"
                     "Saves main-window.png, channel-dialog.png and serial-transfer.png of the editor\n"
                     "on the demo database, and language-deutsch.png with the language file given.\n");
        return 2;
    }
    const QDir out(args[outAt + 1]);
    QTemporaryDir scratch;
    const QString demo = scratch.filePath(QStringLiteral("Demo.qnd"));
    {
        auto db = std::make_unique<korvel::Database>();
        korvel::MakeDemoModel(*db);
        if (!korvel::WriteQndFile(demo.toStdString(), korvel::EncodeImage(*db)).empty()) return 1;
    }

    ScriptedPrompt prompt;
    CMainFrame frame(prompt, CMainFrame::Options{false});
    if (!frame.processCommandLine({demo})) return 1;
    frame.resize(kWindowSize);
    frame.show();
    QTest::qWait(200);
    CQuendroView& view = frame.view();
    view.channelList()->selectRow(3);
    bool ok = Save(frame, out.filePath(QStringLiteral("main-window.png")));

    bool shot = false;
    prompt.dialogActions.push_back([&](QDialog& dlg) {
        dlg.show();
        QTest::qWait(100);
        shot = Save(dlg, out.filePath(QStringLiteral("channel-dialog.png")));
        return int(QDialog::Rejected);
    });
    view.action(cmd::kChannelEdit)->trigger();
    ok = ok && shot;

    Simulator sim(args[simAt + 1]);
    if (sim.device.isEmpty()) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    shot = false;
    prompt.dialogActions.push_back([&](QDialog& dlg) {
        return ShootTransfer(dlg, sim.device, out.filePath(QStringLiteral("serial-transfer.png")), shot);
    });
    view.action(cmd::kSerialConnection)->trigger();
    ok = ok && shot;

    if (langAt >= 0 && langAt + 1 < args.size()) {
        const QString error = frame.LoadLanguage(args[langAt + 1]);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        QTest::qWait(100);
        ok = ok && Save(frame, out.filePath(QStringLiteral("language-deutsch.png")));
    }
    return ok ? 0 : 1;
}
