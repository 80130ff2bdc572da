// SPDX-License-Identifier: GPL-3.0-or-later
// The whole window under random use: a seeded random run of the user's commands
// through their actions, keys, mouse and dialogs, from the demo, the maximum and a
// random database. After every step the model keeps its rules, the four lists show
// what it holds, the modified flag says whether Save would write other bytes, and
// the Edit menu names the last step; undo walks the run back to its starting image
// and redo forward to its final one, byte for byte.
//
//   KORVEL_SOAK_STEPS=N   steps in all, shared by the three start databases
//   KORVEL_SOAK_SEED=S    base seed; each start database runs on 3S + its number
//   KORVEL_SOAK_SKIP=a,b  step kinds (and the check "undoScroll") left out, by name
//
// A failure prints the seed and every step of its run; "soak_gui_tests SoakTest
// randomUse:maximum" runs one start database alone.
// Mouse events go through the window system, so the view's mouse capture routes them.
#define QTEST_QPA_MOUSE_HANDLING
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <random>

#include "ModelBuilder.h"
#include "QtTestRegistry.h"
#include "RandomModel.h"
#include "ScriptedPrompt.h"
#include "app/CMainFrame.h"
#include "core/CommandIds.h"
#include "core/DemoModel.h"
#include "document/NameText.h"
#include "core/ImageCodec.h"
#include "core/Invariants.h"
#include "core/QndFile.h"
#include "dialogs/FineChDlg.h"
#include "document/CQuendroDoc.h"
#include "view/CQuendroView.h"
#include "view/ClipboardCommands.h"
#include "view/ListModels.h"
#include "view/ListSelection.h"

using korvel::Database;
using Image = std::vector<std::uint8_t>;

namespace {

constexpr int kDefaultSteps = 300;
constexpr std::uint32_t kDefaultSeed = 27;
// Recorded steps after which the run walks back to its start and reopens its file,
// well inside what the history always keeps.
constexpr std::size_t kEpisodeSteps = 90;
static_assert(kEpisodeSteps < korvel::UndoHistory::kMinSteps);

enum StartSet { kDemo, kMaximum, kRandom };

std::unique_ptr<Database> Snapshot(const Database& db) {
    auto copy = std::make_unique<Database>();
    std::memcpy(static_cast<void*>(copy.get()), &db, sizeof(Database));
    return copy;
}

bool SameModel(const Database& a, const Database& b) { return std::memcmp(&a, &b, sizeof(Database)) == 0; }

QPoint RowPoint(const QTableView* list, int row) { return list->visualRect(list->model()->index(row, 0)).center(); }

// Rows a list shows: what its view took from the model when last told of a change.
int ShownRows(const QTableView* list) { return list->verticalHeader()->count(); }

QString Cell(const QTableView* list, int row, int column) {
    return list->model()->index(row, column).data().toString();
}

QString ChannelName(const Database& db, int list, int row) {
    return DecodeNameText(korvel::DefaultCharset(), db.m_Service[static_cast<std::size_t>(db.m_ServiceTable[list].entry[row])].name);
}

QString FavName(const Database& db, int table, int row) {
    const int service = db.ResolveFavEntry(db.m_FavEntry[table][row]);
    return service < 0 ? QString() : DecodeNameText(korvel::DefaultCharset(), db.m_Service[static_cast<std::size_t>(service)].name);
}

Image FileImage(const QString& path) {
    korvel::QndReadResult read = korvel::ReadQndFile(path.toStdString());
    return read.ok ? std::move(read.image) : Image{};
}

std::uint32_t EnvNumber(const char* name, std::uint32_t fallback) {
    bool ok = false;
    const uint value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

// One seeded random run in one window: the steps, the checks and what the run
// expects of the history.
class SoakRun {
public:
    SoakRun(CMainFrame& frame, ScriptedPrompt& prompt, const QString& dir, std::uint32_t seed, QStringList skipped)
        : m_frame(frame), m_prompt(prompt), m_dir(dir), m_rng(seed), m_skipped(std::move(skipped)) {
        QObject::connect(&view(), &CQuendroView::commandExecuted,
                         [this](const QString& label, bool) { commandRan(label); });
    }

    void start(const Database& model, const Database& reference) {
        m_path = m_dir.filePath(QStringLiteral("soak.qnd"));
        m_referencePath = m_dir.filePath(QStringLiteral("reference.qnd"));
        if (!korvel::WriteQndFile(m_path.toStdString(), korvel::EncodeImage(model)).empty() ||
            !korvel::WriteQndFile(m_referencePath.toStdString(), korvel::EncodeImage(reference)).empty()) {
            fail(QStringLiteral("the start files cannot be written"));
            return;
        }
        note(QStringLiteral("File > Open %1").arg(m_path));
        m_prompt.fileNames.push_back(m_path);
        view().action(cmd::kFileOpen)->trigger();
        settle();
        restartHistory(FileImage(m_path));
        checkAll();
    }

    void run(int steps) {
        int total = 0;
        for (const StepKind& k : stepKinds())
            if (!m_skipped.contains(QLatin1String(k.name))) total += k.weight;
        for (int n = 0; n < steps && m_failure.isEmpty() && total > 0; ++n) {
            m_clock.start();
            if (m_done.size() >= kEpisodeSteps) {
                reopen();
            } else {
                int at = pick(total);
                for (const StepKind& k : stepKinds()) {
                    if (m_skipped.contains(QLatin1String(k.name))) continue;
                    if (at < k.weight) {
                        (this->*k.run)();
                        break;
                    }
                    at -= k.weight;
                }
            }
            settle();
            noteTime();
            if (m_failure.isEmpty() && !SameModel(db(), current()))
                fail(QStringLiteral("the model changed outside the command path"));
            checkAll();
        }
    }

    // Undo to the start and redo to the end, byte for byte.
    void finish() {
        if (m_failure.isEmpty()) walkBackAndForth();
    }

    const QString& failure() const { return m_failure; }
    // Figures for long runs: steps, recorded commands, walks, the slowest step and the
    // slowest walk (every undo and redo of an episode, each with the checks after it).
    QString summary() const {
        return QStringLiteral("%1 steps, %2 commands recorded, %3 walks back to the start; slowest step %4 ms: %5; "
                              "slowest walk %6 ms")
            .arg(m_step)
            .arg(m_recorded)
            .arg(m_walks)
            .arg(m_slowest)
            .arg(m_slowestStep)
            .arg(m_slowestWalk);
    }
    // The failure, the seed and every step of the run, to replay it.
    QString report(std::uint32_t seed, const char* set) const {
        return QStringLiteral("random use of %1 (run seed %2; KORVEL_SOAK_SEED=%3 KORVEL_SOAK_STEPS=%4) failed at step %5: %6\nsteps:\n%7")
            .arg(QLatin1String(set))
            .arg(seed)
            .arg(EnvNumber("KORVEL_SOAK_SEED", kDefaultSeed))
            .arg(EnvNumber("KORVEL_SOAK_STEPS", kDefaultSteps))
            .arg(m_step)
            .arg(m_failure, m_log.join(QLatin1Char('\n')));
    }

private:
    struct StepKind {
        const char* name;
        int weight;
        void (SoakRun::*run)();
    };
    struct Done {
        QString label;
        std::unique_ptr<Database> after;
    };
    static const std::vector<StepKind>& stepKinds();

    CQuendroView& view() { return m_frame.view(); }
    CQuendroDoc& doc() { return m_frame.document(); }
    const Database& db() { return view().database(); }
    QAction* action(int id) { return view().action(id); }

    int pick(int n) { return n <= 0 ? 0 : static_cast<int>(m_rng() % static_cast<std::uint32_t>(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    void note(const QString& what) { m_log << QStringLiteral("%1 %2").arg(++m_step).arg(what); }
    void fail(const QString& what) {
        if (m_failure.isEmpty()) m_failure = what;
    }

    // Lets queued work run (a double-click's edit) and forgets the answers a step left.
    void settle() {
        QCoreApplication::processEvents();
        m_prompt.dialogActions.clear();
        m_prompt.answers.clear();
        m_prompt.fileNames.clear();
        m_prompt.messages.clear();
        m_prompt.questions.clear();
    }

    // ---- what the run expects of the history ----

    const Database& current() const { return m_done.empty() ? *m_start : *m_done.back().after; }

    void restartHistory(Image saved) {
        m_start = Snapshot(db());
        m_startImage = korvel::EncodeImage(db());
        m_savedImage = std::move(saved);
        m_done.clear();
        m_undone.clear();
    }

    // Runs one user action. A change of the model must come through the command
    // path, one step per command that changed it (see commandRan()); a command that
    // only selects or finds (mayChange false) leaves the model as it was.
    void command(const std::function<void()>& act, bool mayChange = true) {
        m_mayChange = mayChange;
        act();
        QCoreApplication::processEvents();
        m_mayChange = true;
        if (view().isDragging()) fail(QStringLiteral("a drag still runs after the mouse button was released"));
    }

    // Every command reports itself when it is done: the step the history recorded
    // is the model's change since the last one, named by the command.
    void commandRan(const QString& label) {
        const Database& now = db();
        if (!m_start || SameModel(now, current())) return;
        if (!m_mayChange) return fail(QStringLiteral("\"%1\" changed the model").arg(label));
        checkCountedLabel(label, current(), now, view().curList(), view().tpModel().satellite());
        // A step the user cannot see: it changed only bytes Save does not write.
        if (korvel::EncodeImage(now) == korvel::EncodeImage(current()))
            fail(QStringLiteral("the step \"%1\" changed nothing Save writes").arg(label));
        m_done.push_back({label, Snapshot(now)});
        m_undone.clear();
        ++m_recorded;
    }

    void noteTime() {
        const qint64 ms = m_clock.elapsed();
        if (ms <= m_slowest || m_log.isEmpty()) return;
        m_slowest = ms;
        m_slowestStep = m_log.last();
    }

    // "Delete 3 channels" deleted three rows of the list it worked on.
    void checkCountedLabel(const QString& label, const Database& before, const Database& after, int list, int tpSat) {
        static const QRegularExpression counted(
            QStringLiteral("^Delete (?:(\\d+) )?(?:(?:duplicate|unnamed|scrambled) )?(channel|transponder)(s?)$"));
        const QRegularExpressionMatch m = counted.match(label);
        if (!m.hasMatch() || (m.captured(1).isEmpty() && !m.captured(3).isEmpty())) return;
        const int named = m.captured(1).isEmpty() ? 1 : m.captured(1).toInt();
        int gone = 0;
        if (m.captured(2) == QLatin1String("channel")) {
            gone = before.m_ServiceTable[list].count - after.m_ServiceTable[list].count;
        } else if (tpSat >= 0) {
            gone = before.m_Sat[tpSat].tpCount - after.m_Sat[tpSat].tpCount;
        }
        if (gone != named) fail(QStringLiteral("the step \"%1\" removed %2 rows").arg(label).arg(gone));
    }

    // What a list shows, to tell whether an undo or redo touched it: which satellite,
    // play order or favourite table, every cell, the selection and the scroll position.
    struct ListState {
        int table = 0;
        QStringList cells;
        std::vector<int> selected;
        int scroll = 0;
        int maxScroll = 0;
    };
    std::vector<ListState> listStates() {
        std::vector<ListState> states;
        const int satId = view().tpModel().satellite() >= 0 ? db().m_Sat[view().tpModel().satellite()].id : -1;
        const int tables[] = {0, satId, view().curList(), view().shownFav()};
        int n = 0;
        for (QTableView* list : {view().satList(), view().tpList(), view().channelList(), view().favList()}) {
            ListState s;
            s.table = tables[n++];
            const int columns = list->model()->columnCount();
            for (int r = 0; r < list->model()->rowCount(); ++r) {
                QString row;
                for (int c = 0; c < columns; ++c) row += Cell(list, r, c) + QLatin1Char('\t');
                s.cells << row;
            }
            s.selected = SelectedRows(*list);
            s.scroll = list->verticalScrollBar()->value();
            s.maxScroll = list->verticalScrollBar()->maximum();
            states.push_back(std::move(s));
        }
        return states;
    }

    // Undo and redo leave the lists the step did not touch where they were. A list whose
    // selection changed shows the step's rows, and so does one that scrolled because
    // its cells changed (checked in checkSelectionInView); such a list may also keep
    // its place.
    void checkUntouchedListsStay(const std::vector<ListState>& before) {
        if (m_skipped.contains(QStringLiteral("undoScroll"))) return;
        const std::vector<ListState> after = listStates();
        const char* names[] = {"satellite list", "transponder list", "channel list", "favourite list"};
        for (std::size_t i = 0; i < after.size(); ++i) {
            const bool changed = before[i].table != after[i].table || before[i].cells != after[i].cells;
            // A list that got shorter keeps its place as far as it can, and rows past
            // its end leave the selection.
            const bool scrolled = after[i].scroll != std::min(before[i].scroll, after[i].maxScroll);
            std::vector<int> kept = before[i].selected;
            std::erase_if(kept, [&](int row) { return row >= after[i].cells.size(); });
            m_touched[i] = kept != after[i].selected || (changed && scrolled);
            if (m_touched[i] || changed) continue;
            if (scrolled)
                fail(QStringLiteral("%1 scrolled the %2, which the step did not touch, from %3 to %4")
                         .arg(m_log.last(), QLatin1String(names[i]))
                         .arg(before[i].scroll)
                         .arg(after[i].scroll));
        }
    }

    // Edit > Undo or Redo, from the menu or by key: the model becomes the state
    // before (after) the step, and the step moves to the other side.
    void moveHistory(bool undo, bool key) {
        const QString verb = undo ? QStringLiteral("Undo") : QStringLiteral("Redo");
        note(key ? (undo ? QStringLiteral("Ctrl+Z") : QStringLiteral("Ctrl+Y")) : QStringLiteral("Edit > %1").arg(verb));
        const std::vector<ListState> lists = listStates();
        if (key) {
            QApplication::setActiveWindow(&m_frame);
            QTest::keySequence(&m_frame, QKeySequence(Qt::ControlModifier | (undo ? Qt::Key_Z : Qt::Key_Y)));
        } else {
            action(undo ? cmd::kEditUndo : cmd::kEditRedo)->trigger();
        }
        QCoreApplication::processEvents();
        m_historyMoved = true;
        checkUntouchedListsStay(lists);
        std::vector<Done>& from = undo ? m_done : m_undone;
        std::vector<Done>& to = undo ? m_undone : m_done;
        if (from.empty()) {
            if (!SameModel(db(), current())) fail(QStringLiteral("%1 with no step changed the model").arg(verb));
            return;
        }
        const QString label = from.back().label;
        to.push_back(std::move(from.back()));
        from.pop_back();
        if (!SameModel(db(), current()))
            fail(QStringLiteral("%1 of \"%2\" did not give the state %3 it").arg(verb, label, undo ? QStringLiteral("before") : QStringLiteral("after")));
    }

    void walkBackAndForth() {
        ++m_walks;
        const Image finalImage = korvel::EncodeImage(db());
        const std::size_t steps = m_done.size();
        for (std::size_t i = 0; i < steps && m_failure.isEmpty(); ++i) {
            moveHistory(true, false);
            checkAll();
        }
        if (!m_failure.isEmpty()) return;
        if (korvel::EncodeImage(db()) != m_startImage)
            return fail(QStringLiteral("undoing every step did not give the starting image"));
        if (action(cmd::kEditUndo)->isEnabled()) return fail(QStringLiteral("Undo stays enabled at the start"));
        for (std::size_t i = 0; i < steps && m_failure.isEmpty(); ++i) {
            moveHistory(false, false);
            checkAll();
        }
        if (m_failure.isEmpty() && korvel::EncodeImage(db()) != finalImage)
            fail(QStringLiteral("redoing every step did not give the final image"));
    }

    // ---- checks after every step ----

    void checkAll() {
        if (!m_failure.isEmpty()) return;
        const Database& d = db();
        if (const std::string broken = korvel::FindInvariantViolation(d); !broken.empty())
            return fail(QStringLiteral("the model breaks its rules: %1").arg(QString::fromStdString(broken)));
        checkLists();
        // Save writes the document's image: the model, with free favourite slots as the
        // file last opened or saved had them.
        const bool differs = doc().encodeImage() != m_savedImage;
        if (doc().isModified() != differs) {
            fail(QStringLiteral("the document says it is %1 while Save would write %2 image")
                     .arg(doc().isModified() ? QStringLiteral("modified") : QStringLiteral("not modified"),
                          differs ? QStringLiteral("another") : QStringLiteral("the saved")));
        }
        checkHistoryLabels();
        if (m_historyMoved && !m_skipped.contains(QStringLiteral("undoScroll"))) checkSelectionInView();
        m_historyMoved = false;
    }

    void checkHistoryLabels() {
        const auto expect = [this](int id, const QString& verb, const std::vector<Done>& steps) {
            const QString text = steps.empty() ? verb : QStringLiteral("%1 %2").arg(verb, steps.back().label);
            const QAction* a = action(id);
            if (a->text() != text || a->isEnabled() == steps.empty())
                fail(QStringLiteral("the Edit menu reads \"%1\"%2 where the last step says \"%3\"")
                         .arg(a->text(), a->isEnabled() ? QString() : QStringLiteral(" (disabled)"), text));
        };
        expect(cmd::kEditUndo, QStringLiteral("Undo"), m_done);
        expect(cmd::kEditRedo, QStringLiteral("Redo"), m_undone);
    }

    // After undo and redo the rows the step touched are selected and the first is in view;
    // a list it did not touch stays where the user left it (checked above).
    void checkSelectionInView() {
        const QTableView* lists[] = {view().satList(), view().tpList(), view().channelList(), view().favList()};
        for (std::size_t i = 0; i < std::size(lists); ++i) {
            const QTableView* list = lists[i];
            const std::vector<int> rows = SelectedRows(*list);
            if (rows.empty() || !m_touched[i]) continue;
            if (!list->viewport()->rect().intersects(list->visualRect(list->model()->index(rows.front(), 0))))
                fail(QStringLiteral("after %1 the %2 does not show its first selected row %3")
                         .arg(m_log.last(), list->objectName())
                         .arg(rows.front()));
        }
    }

    void checkList(const QTableView* list, int rows, const std::function<QStringList(int)>& cells) {
        if (!m_failure.isEmpty()) return;
        const QString name = list->objectName();
        if (ShownRows(list) != rows)
            return fail(QStringLiteral("the %1 shows %2 rows where the model holds %3").arg(name).arg(ShownRows(list)).arg(rows));
        const std::vector<int> selected = SelectedRows(*list);
        if (!selected.empty() && selected.back() >= rows)
            return fail(QStringLiteral("the %1 selects row %2 of %3").arg(name).arg(selected.back()).arg(rows));
        if (rows == 0) return;
        std::vector<int> sample{0, rows - 1, pick(rows), pick(rows)};
        if (!selected.empty()) sample.push_back(selected.front());
        for (int row : sample) {
            const QStringList expected = cells(row);
            for (int column = 0; column < expected.size(); ++column) {
                if (Cell(list, row, column) != expected[column])
                    return fail(QStringLiteral("the %1 shows \"%2\" in row %3 column %4 where the model holds \"%5\"")
                                    .arg(name, Cell(list, row, column))
                                    .arg(row)
                                    .arg(column)
                                    .arg(expected[column]));
            }
        }
    }

    void checkLists() {
        const Database& d = db();
        const int list = view().curList();
        const int fav = view().favCombo()->currentIndex();
        if (view().listCombo()->currentIndex() != list || view().channelModel().list() != list)
            return fail(QStringLiteral("the TV/Radio selector and the channel list disagree"));
        if (view().favModel().table() != fav)
            return fail(QStringLiteral("the favourite selector shows FAV %1, the list FAV %2").arg(fav + 1).arg(view().favModel().table() + 1));

        checkList(view().satList(), d.VisibleSatCount(), [&d](int r) {
            return QStringList{DecodeNameText(korvel::DefaultCharset(), d.m_Sat[r].name), QString::number(d.m_Sat[r].tpCount)};
        });
        // The transponder list follows the one selected satellite; with several it keeps its own.
        const std::vector<int> sats = SelectedRows(*view().satList());
        const int tpSat = view().tpModel().satellite();
        if ((sats.size() == 1 && tpSat != sats.front()) || (sats.empty() && tpSat >= 0))
            return fail(QStringLiteral("the transponder list shows satellite row %1 while the selection is %2")
                            .arg(tpSat)
                            .arg(sats.empty() ? QStringLiteral("empty") : QString::number(sats.front())));
        checkList(view().tpList(), tpSat < 0 ? 0 : d.m_Sat[tpSat].tpCount, [&d, tpSat](int r) {
            return QStringList{QString::number(d.m_Tp[d.m_Sat[tpSat].tpIndex[r]].freq)};
        });
        checkList(view().channelList(), d.m_ServiceTable[list].count,
                  [&d, list](int r) { return QStringList{QString::number(r + 1), ChannelName(d, list, r)}; });
        checkList(view().favList(), d.m_nFavCount[fav],
                  [&d, fav](int r) { return QStringList{QString::number(r + 1), FavName(d, fav, r)}; });
    }

    // ---- the user's hands ----

    QTableView* anyList() {
        QTableView* lists[] = {view().satList(), view().tpList(), view().channelList(), view().channelList(),
                               view().favList(), view().favList()};
        return lists[pick(6)];
    }

    // A row the list shows now, or -1 when it is empty.
    int visibleRow(const QTableView* list) {
        const int rows = list->model()->rowCount();
        if (rows == 0) return -1;
        const int top = std::max(0, list->rowAt(0));
        int bottom = list->rowAt(list->viewport()->height() - 1);
        if (bottom < 0) bottom = rows - 1;
        return top + pick(bottom - top + 1);
    }

    // A point below the last row when the list shows that space, else nothing.
    std::optional<QPoint> belowLastRow(const QTableView* list) {
        const int rows = list->model()->rowCount();
        const int y = rows == 0 ? 5 : list->rowViewportPosition(rows - 1) + list->rowHeight(rows - 1) + 5;
        if (y < 0 || y >= list->viewport()->height()) return std::nullopt;
        return QPoint(10, y);
    }

    // A selected row when there is one (a drag takes the selection), else any.
    int sourceRow(const QTableView* list) {
        const std::vector<int> selected = SelectedRows(*list);
        if (!selected.empty() && chance(70)) return selected[static_cast<std::size_t>(pick(static_cast<int>(selected.size())))];
        return pick(list->model()->rowCount());
    }

    void clickRow(QTableView* list, int row, Qt::KeyboardModifiers modifiers) {
        list->scrollTo(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, RowPoint(list, row));
    }

    // The next dialogs are filled at random and confirmed (or cancelled) as a user
    // would: a refused field gets new values, up to three tries.
    void answerDialogs(int count) {
        for (int i = 0; i < count; ++i)
            m_prompt.dialogActions.push_back([this](QDialog& dialog) { return fillDialog(dialog); });
    }

    int fillDialog(QDialog& dialog) {
        QPushButton* confirm = nullptr;
        QPushButton* cancel = nullptr;
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
            const QString name = b->objectName();
            if (name == QLatin1String("cancelButton") || name == QLatin1String("exitButton"))
                cancel = b;
            else if (!confirm || name == QLatin1String("okButton"))
                confirm = b;
        }
        for (int attempt = 0; attempt < 3; ++attempt) {
            dialog.setResult(QDialog::Rejected);
            for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
                if (edit->isEnabled() && chance(attempt == 0 ? 60 : 90)) edit->setText(fieldText(edit->objectName()));
            for (QComboBox* combo : dialog.findChildren<QComboBox*>()) {
                if (combo->count() == 0 || !chance(30)) continue;
                const int item = pick(combo->count());
                combo->setCurrentIndex(item);
                emit combo->activated(item);
            }
            for (QRadioButton* radio : dialog.findChildren<QRadioButton*>())
                if (chance(20)) radio->click();
            if (cancel && chance(8)) {
                cancel->click();
                return QDialog::Rejected;
            }
            if (confirm) confirm->click();
            if (dialog.result() == QDialog::Accepted) return QDialog::Accepted;
        }
        return QDialog::Rejected;
    }

    QString fieldText(const QString& field) {
        if (chance(6)) {
            const char* junk[] = {"", "-1", "abc", "99999999", " 12"};
            return QString::fromLatin1(junk[pick(5)]);
        }
        if (field == QLatin1String("nameEdit") || field == QLatin1String("searchEdit")) {
            static const QString letters = QStringLiteral("ABCDEFGHabcdefgh 0123456789-\u00e9\u00fc");
            QString name;
            for (int i = pick(17); i > 0; --i) name += letters[pick(static_cast<int>(letters.size()))];
            return name;
        }
        if (field == QLatin1String("freqEdit")) return QString::number(3000 + pick(10000));
        if (field == QLatin1String("symbolRateEdit")) return QString::number(1000 + pick(44000));
        if (field == QLatin1String("lnbFreqEdit")) return QString::number(pick(12000));
        if (field.endsWith(QLatin1String("PidEdit"))) return QString::number(pick(8192));
        if (field == QLatin1String("numberEdit")) return QString::number(pick(view().channelList()->model()->rowCount() + 3));
        return QString::number(pick(100000));
    }

    // A command reached from its menu item or from the list's own menu.
    int oneOf(int menuId, int contextId) { return chance(50) ? menuId : contextId; }

    // ---- the steps ----

    void select() {
        QTableView* list = anyList();
        const int rows = list->model()->rowCount();
        if (rows == 0 || chance(4)) {
            note(QStringLiteral("click below the rows of %1").arg(list->objectName()));
            if (const std::optional<QPoint> below = belowLastRow(list))
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, *below);
            return;
        }
        const int row = pick(rows);
        const int kind = pick(100);
        const Qt::KeyboardModifiers modifiers =
            kind < 60 ? Qt::NoModifier : kind < 85 ? Qt::ControlModifier : Qt::ShiftModifier;
        note(QStringLiteral("click %1 row %2%3")
                 .arg(list->objectName())
                 .arg(row)
                 .arg(modifiers == Qt::NoModifier ? QString() : modifiers == Qt::ControlModifier ? QStringLiteral(" +Ctrl") : QStringLiteral(" +Shift")));
        clickRow(list, row, modifiers);
    }

    void runWithDialogs(const QString& what, int id) {
        note(what);
        answerDialogs(3);
        command([this, id] { action(id)->trigger(); });
    }

    void satAdd() { runWithDialogs(QStringLiteral("Satellite > Add"), oneOf(cmd::kSatAdd, cmd::kCtxSatAdd)); }
    void tpAdd() { runWithDialogs(QStringLiteral("Transponder > Add"), oneOf(cmd::kTpAdd, cmd::kCtxTpAdd)); }
    void channelAdd() { runWithDialogs(QStringLiteral("Channel > Add"), oneOf(cmd::kChannelAdd, cmd::kCtxChannelAdd)); }

    // Edit from the menus or by a double-click on a row.
    void edit(QTableView* list, int menuId, int contextId, const char* what) {
        const int rows = list->model()->rowCount();
        if (rows > 0 && chance(30)) {
            const int row = pick(rows);
            note(QStringLiteral("double-click %1 row %2").arg(list->objectName()).arg(row));
            answerDialogs(3);
            list->scrollTo(list->model()->index(row, 0));
            command([list, row] { QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowPoint(list, row)); });
            return;
        }
        runWithDialogs(QStringLiteral("%1 > Edit").arg(QLatin1String(what)), oneOf(menuId, contextId));
    }
    void satEdit() { edit(view().satList(), cmd::kSatEdit, cmd::kCtxSatEdit, "Satellite"); }
    void tpEdit() { edit(view().tpList(), cmd::kTpEdit, cmd::kCtxTpEdit, "Transponder"); }
    void channelEdit() { edit(view().channelList(), cmd::kChannelEdit, cmd::kCtxChannelEdit, "Channel"); }

    // Delete from the menus or with the Delete key on the list.
    void remove(QTableView* list, int menuId, int contextId, const char* what) {
        if (chance(35)) {
            note(QStringLiteral("Delete key on %1").arg(list->objectName()));
            list->setFocus(Qt::OtherFocusReason);
            command([list] { QTest::keyClick(list, Qt::Key_Delete); });
            return;
        }
        note(QStringLiteral("%1 > Delete").arg(QLatin1String(what)));
        const int id = menuId ? oneOf(menuId, contextId) : contextId;
        command([this, id] { action(id)->trigger(); });
    }
    void satDelete() { remove(view().satList(), cmd::kSatDelete, cmd::kCtxSatDelete, "Satellite"); }
    void tpDelete() { remove(view().tpList(), cmd::kTpDelete, cmd::kCtxTpDelete, "Transponder"); }
    void channelDelete() { remove(view().channelList(), cmd::kChannelDelete, cmd::kCtxChannelDelete, "Channel"); }
    void favDelete() { remove(view().favList(), 0, cmd::kCtxFavDelete, "Fav List"); }

    void favAdd() {
        const int table = pick(korvel::kFavLists);
        note(QStringLiteral("Add to Fav List > FAV %1").arg(table + 1));
        command([this, table] { action(cmd::kCtxAddToFav1 + table)->trigger(); });
    }

    void moveTo() { runWithDialogs(QStringLiteral("Move to X"), oneOf(cmd::kChannelMoveTo, cmd::kCtxChannelMoveTo)); }
    void goTo() {
        note(QStringLiteral("Go to X"));
        answerDialogs(3);
        const int id = oneOf(cmd::kChannelGoTo, cmd::kCtxChannelGoTo);
        command([this, id] { action(id)->trigger(); }, false);
    }

    void find() {
        const int rows = view().channelList()->model()->rowCount();
        QString text = rows > 0 ? ChannelName(db(), view().curList(), pick(rows)) : QString();
        if (!text.isEmpty()) text = text.mid(pick(static_cast<int>(text.size())), 1 + pick(4));
        if (chance(20)) text = fieldText(QStringLiteral("searchEdit"));
        const int presses = 1 + pick(3);
        note(QStringLiteral("Search Channel Name \"%1\", %2 presses").arg(text).arg(presses));
        command([&] {
            action(oneOf(cmd::kChannelFind, cmd::kCtxChannelFind))->trigger();
            CFineChDlg* dialog = view().clipboardCommands().findDialog();
            if (!dialog) return fail(QStringLiteral("no find dialog"));
            dialog->findChild<QLineEdit*>(QStringLiteral("searchEdit"))->setText(text);
            for (int i = 0; i < presses; ++i)
                dialog->findChild<QPushButton*>(chance(70) ? QStringLiteral("nextButton") : QStringLiteral("prevButton"))->click();
            if (chance(30)) dialog->findChild<QPushButton*>(QStringLiteral("exitButton"))->click();
        }, false);
    }

    // Cut, copy or paste on the focused list: the list's menu or the left Ctrl key.
    void clipboard() {
        QTableView* lists[] = {view().satList(), view().tpList(), view().channelList(), view().channelList(),
                               view().channelList(), view().favList(), view().favList(), view().favList()};
        QTableView* list = lists[pick(8)];
        const int op = pick(3);
        const char* names[] = {"Cut", "Copy", "Paste"};
        const bool key = chance(40);
        note(QStringLiteral("%1 on %2 %3").arg(QLatin1String(names[op]), list->objectName(), key ? QStringLiteral("by Ctrl key") : QStringLiteral("from the menu")));
        list->setFocus(Qt::MouseFocusReason);
        command([&] {
            if (key) {
                const Qt::Key keys[] = {Qt::Key_X, Qt::Key_C, Qt::Key_V};
                QTest::keyClick(list, keys[op], Qt::ControlModifier);
            } else {
                const int channel[] = {cmd::kCtxChannelCut, cmd::kCtxChannelCopy, cmd::kCtxChannelPaste};
                const int fav[] = {cmd::kCtxFavCut, cmd::kCtxFavCopy, cmd::kCtxFavPaste};
                action(list == view().favList() ? fav[op] : channel[op])->trigger();
            }
        }, op != 1);
    }

    // Presses on a row of source, drags to a row of target (or below its rows) and
    // releases there; with pressDelete the Delete key goes to the source list meanwhile.
    void dragRows(QTableView* source, QTableView* target, bool pressDelete) {
        if (source->model()->rowCount() == 0) return select();
        const int from = sourceRow(source);
        source->scrollTo(source->model()->index(from, 0));
        const int aimed = chance(20) ? -1 : visibleRow(target);
        const std::optional<QPoint> below = belowLastRow(target);
        const QPoint to = aimed >= 0 ? RowPoint(target, aimed) : below ? *below : QPoint(10, 5);
        note(QStringLiteral("drag %1 row %2 onto %3 %4%5")
                 .arg(source->objectName())
                 .arg(from)
                 .arg(target->objectName(), aimed >= 0 ? QStringLiteral("row %1").arg(aimed) : QStringLiteral("below the rows"),
                      pressDelete ? QStringLiteral(", Delete pressed on the way") : QString()));
        command([&] {
            const QPoint start = RowPoint(source, from);
            QTest::mousePress(source->viewport(), Qt::LeftButton, {}, start);
            QTest::mouseMove(source->viewport(), start + QPoint(QApplication::startDragDistance() + 2, 0));
            if (!view().isDragging()) fail(QStringLiteral("pressing on a row and moving started no drag"));
            QTest::mouseMove(target->viewport(), to);
            if (pressDelete) {
                // Keys that change the model are ignored while a drag is under way.
                const std::unique_ptr<Database> before = Snapshot(db());
                QTest::keyClick(source, Qt::Key_Delete);
                if (!SameModel(db(), *before)) fail(QStringLiteral("Delete changed the model during a drag"));
            }
            QTest::mouseRelease(target->viewport(), Qt::LeftButton, {}, to);
        });
    }

    void drag() {
        const int kind = pick(14);
        QTableView* sats = view().satList();
        QTableView* channels = view().channelList();
        QTableView* favs = view().favList();
        if (kind < 2) return dragRows(sats, sats, false);
        if (kind < 6) return dragRows(channels, channels, false);
        if (kind < 9) return dragRows(favs, favs, false);
        if (kind < 13) return dragRows(channels, favs, false);
        // Pairs without an operation drop nothing.
        QTableView* from[] = {sats, channels, favs};
        dragRows(from[pick(3)], anyList(), false);
    }

    void dragDelete() {
        QTableView* sources[] = {view().satList(), view().channelList(), view().favList()};
        QTableView* source = sources[pick(3)];
        dragRows(source, chance(70) ? source : view().favList(), true);
    }

    void switchList() {
        QComboBox* combo = view().listCombo();
        const bool down = combo->currentIndex() == 0;
        note(QStringLiteral("TV/Radio selector, key %1").arg(down ? QStringLiteral("Down") : QStringLiteral("Up")));
        combo->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(combo, down ? Qt::Key_Down : Qt::Key_Up);
    }

    void switchFav() {
        if (chance(50)) {
            const int table = pick(korvel::kFavLists);
            note(QStringLiteral("View Other Fav List > FAV %1").arg(table + 1));
            action(cmd::kCtxShowFav1 + table)->trigger();
            return;
        }
        QComboBox* combo = view().favCombo();
        const bool down = combo->currentIndex() == 0 || (combo->currentIndex() < combo->count() - 1 && chance(50));
        note(QStringLiteral("favourite selector, key %1").arg(down ? QStringLiteral("Down") : QStringLiteral("Up")));
        combo->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(combo, down ? Qt::Key_Down : Qt::Key_Up);
    }

    void sort() {
        const int ids[] = {cmd::kChannelSortByName, cmd::kChannelSortBySatellite, cmd::kChannelSortByServiceId,
                           cmd::kChannelSortFreeFirst};
        QAction* a = action(ids[pick(4)]);
        note(QStringLiteral("Channel > Sort > %1").arg(a->text()));
        command([a] { a->trigger(); });
    }

    void tidySelect() {
        const int ids[] = {cmd::kChannelSelectDuplicates, cmd::kChannelSelectUnnamed, cmd::kChannelSelectScrambled};
        QAction* a = action(ids[pick(3)]);
        note(QStringLiteral("Channel > Tidy > %1").arg(a->text()));
        command([a] { a->trigger(); }, false);
    }

    void tidyDelete() {
        const int ids[] = {cmd::kChannelDeleteDuplicates, cmd::kChannelDeleteUnnamed, cmd::kChannelDeleteScrambled};
        QAction* a = action(ids[pick(3)]);
        const bool yes = chance(75);
        note(QStringLiteral("Channel > Tidy > %1, answering %2").arg(a->text(), yes ? QStringLiteral("Yes") : QStringLiteral("No")));
        m_prompt.answers.push_back(yes ? UserPrompt::Answer::Yes : UserPrompt::Answer::No);
        command([a] { a->trigger(); });
    }

    void orderLike() {
        const QString files[] = {m_referencePath, m_path, m_dir.filePath(QStringLiteral("missing.qnd"))};
        const QString file = files[pick(3)];
        note(QStringLiteral("Channel > Order Like... %1").arg(file));
        m_prompt.fileNames.push_back(file);
        command([this] { action(cmd::kChannelOrderLike)->trigger(); });
    }

    void undo() { moveHistory(true, chance(30)); }
    void redo() { moveHistory(false, chance(30)); }

    void save() {
        const bool saveAs = chance(25);
        if (saveAs) {
            m_path = m_dir.filePath(QStringLiteral("soak-%1.qnd").arg(pick(2)));
            m_prompt.fileNames.push_back(m_path);
        }
        note(saveAs ? QStringLiteral("File > Save As %1").arg(m_path) : QStringLiteral("File > Save"));
        action(saveAs ? cmd::kFileSaveAs : cmd::kFileSave)->trigger();
        const Image written = FileImage(m_path);
        if (written != doc().encodeImage()) return fail(QStringLiteral("Save wrote another image than the document's"));
        m_savedImage = written;
    }

    // File > Open of the file the run works on, after walking the history both ways.
    void reopen() {
        walkBackAndForth();
        if (!m_failure.isEmpty()) return;
        // The walk is timed on its own: the step is the File > Open that follows it.
        m_slowestWalk = std::max(m_slowestWalk, m_clock.restart());
        const bool keep = chance(50);
        const bool modified = doc().isModified();
        const Image expected = modified && keep ? doc().encodeImage() : m_savedImage;
        note(QStringLiteral("File > Open %1%2")
                 .arg(m_path, modified ? (keep ? QStringLiteral(", saving the changes") : QStringLiteral(", dropping the changes")) : QString()));
        m_prompt.answers.push_back(keep ? UserPrompt::Answer::Yes : UserPrompt::Answer::No);
        m_prompt.fileNames.push_back(m_path);
        action(cmd::kFileOpen)->trigger();
        QCoreApplication::processEvents();
        const Image file = FileImage(m_path);
        if (file != expected) return fail(QStringLiteral("the file holds another image than the one saved"));
        if (korvel::EncodeImage(db()) != file) return fail(QStringLiteral("the reopened file does not encode to its own bytes"));
        restartHistory(file);
    }

    // Where the import commands come in: a step for "Import transponders" and one for
    // the CSV import, each with its file answered by the scripted prompt.

    CMainFrame& m_frame;
    ScriptedPrompt& m_prompt;
    QDir m_dir;
    std::mt19937 m_rng;
    QStringList m_skipped;
    QString m_path;
    QString m_referencePath;

    std::unique_ptr<Database> m_start;
    Image m_startImage;
    Image m_savedImage;
    std::vector<Done> m_done;
    std::vector<Done> m_undone;
    bool m_mayChange = true;
    bool m_historyMoved = false;
    // Which of the four lists the last undo or redo changed.
    std::array<bool, 4> m_touched{true, true, true, true};

    QStringList m_log;
    int m_step = 0;
    int m_recorded = 0;
    int m_walks = 0;
    QElapsedTimer m_clock;
    qint64 m_slowest = -1;
    qint64 m_slowestWalk = 0;
    QString m_slowestStep;
    QString m_failure;
};

// Weights: how often a user reaches for each.
const std::vector<SoakRun::StepKind>& SoakRun::stepKinds() {
    static const std::vector<StepKind> kinds = {
    {"select", 30, &SoakRun::select},
    {"satAdd", 3, &SoakRun::satAdd},
    {"satEdit", 3, &SoakRun::satEdit},
    {"satDelete", 2, &SoakRun::satDelete},
    {"tpAdd", 3, &SoakRun::tpAdd},
    {"tpEdit", 3, &SoakRun::tpEdit},
    {"tpDelete", 2, &SoakRun::tpDelete},
    {"channelAdd", 4, &SoakRun::channelAdd},
    {"channelEdit", 4, &SoakRun::channelEdit},
    {"channelDelete", 4, &SoakRun::channelDelete},
    {"favAdd", 4, &SoakRun::favAdd},
    {"favDelete", 3, &SoakRun::favDelete},
    {"moveTo", 3, &SoakRun::moveTo},
    {"goTo", 2, &SoakRun::goTo},
    {"find", 2, &SoakRun::find},
    {"clipboard", 8, &SoakRun::clipboard},
    {"drag", 12, &SoakRun::drag},
    {"dragDelete", 2, &SoakRun::dragDelete},
    {"switchList", 4, &SoakRun::switchList},
    {"switchFav", 4, &SoakRun::switchFav},
    {"sort", 2, &SoakRun::sort},
    {"tidySelect", 2, &SoakRun::tidySelect},
    {"tidyDelete", 2, &SoakRun::tidyDelete},
    {"orderLike", 1, &SoakRun::orderLike},
    // {"importTransponders", 1, ...}, {"importCsv", 1, ...}: with the import commands.
    {"undo", 10, &SoakRun::undo},
    {"redo", 6, &SoakRun::redo},
    {"save", 2, &SoakRun::save},
    {"reopen", 1, &SoakRun::reopen},
    };
    return kinds;
}

korvel::ModelSizes RandomSizes(std::mt19937& rng) {
    korvel::ModelSizes s;
    s.satellites = 1 + static_cast<int>(rng() % 12);
    s.transponders = static_cast<int>(rng() % static_cast<std::uint32_t>(s.satellites * 20));
    s.tv = static_cast<int>(rng() % 200);
    s.radio = static_cast<int>(rng() % 80);
    s.tuningRecords = static_cast<int>(rng() % 60);
    for (int& f : s.favourites) f = static_cast<int>(rng() % 40);
    s.shuffleSlots = rng() % 2 == 0;
    return korvel::ClampModelSizes(s);
}

}  // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void randomUse_data() {
        QTest::addColumn<int>("set");
        QTest::addRow("demo") << int(kDemo);
        QTest::addRow("maximum") << int(kMaximum);
        QTest::addRow("random") << int(kRandom);
    }
    void randomUse() {
        QFETCH(int, set);
        const int total = static_cast<int>(EnvNumber("KORVEL_SOAK_STEPS", kDefaultSteps));
        const int steps = total / 3 + (set < total % 3 ? 1 : 0);
        const std::uint32_t seed = EnvNumber("KORVEL_SOAK_SEED", kDefaultSeed) * 3 + static_cast<std::uint32_t>(set);
        const QStringList skipped = qEnvironmentVariable("KORVEL_SOAK_SKIP").split(QLatin1Char(','), Qt::SkipEmptyParts);

        auto model = std::make_unique<Database>();
        auto reference = std::make_unique<Database>();
        std::mt19937 sizes(seed);
        switch (set) {
        case kDemo: korvel::MakeDemoModel(*model); break;
        case kMaximum: korvel::MakeMaxModel(*model); break;
        default: korvel::MakeRandomModel(*model, seed, RandomSizes(sizes)); break;
        }
        korvel::MakeRandomModel(*reference, seed + 1000, RandomSizes(sizes));

        ScriptedPrompt prompt;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        auto frame = std::make_unique<CMainFrame>(prompt, CMainFrame::Options{false});
        frame->processCommandLine({});
        frame->resize(1000, 700);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));

        SoakRun run(*frame, prompt, dir.path(), seed, skipped);
        run.start(*model, *reference);
        run.run(steps);
        run.finish();
        const char* names[] = {"the demo database", "the maximum database", "a random database"};
        qInfo().noquote() << names[set] << "seed" << seed << ":" << run.summary();
        if (!run.failure().isEmpty()) {
            qWarning().noquote() << run.report(seed, names[set]);
            QFAIL(qPrintable(run.failure()));
        }
    }
};

static RegisterQtTest<SoakTest> g_Register;

#include "SoakTest.moc"
