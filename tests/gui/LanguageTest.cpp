// SPDX-License-Identifier: GPL-3.0-or-later
// Language files in the editor: every element the slot table names shows its slot's
// text after a load, English before; the choice is remembered in "Setting.txt" and
// applied again at start, New and Open.
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include "GuiFixtures.h"
#include "PtyPair.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "app/CMainFrame.h"
#include "app/LanguageApplier.h"
#include "core/Outcome.h"
#include "core/editing/Satellites.h"
#include "core/lang/LanguageSlots.h"
#include "dialogs/ChEditDlg.h"
#include "dialogs/FineChDlg.h"
#include "dialogs/UserPrompt.h"
#include "serial/SerialPort.h"
#include "view/CQuendroView.h"
#include "view/ClipboardCommands.h"
#include "core/CommandIds.h"
#include "document/FileNames.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using korvel::LangSlotEntry;
using korvel::LangTarget;
namespace lang = korvel::lang;

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A language file whose slot n reads "<tag>n", after a comment line that fills no slot.
QByteArray NumberedLanguage(const QString& tag) {
    QByteArray bytes = "; every slot named by its number\r\n";
    for (int slot = 0; slot < korvel::kLanguageUsedSlots; ++slot)
        bytes += QStringLiteral("STRING %1 %2%3\r\n").arg(slot, 3, 10, QLatin1Char('0')).arg(tag).arg(slot).toUtf8();
    return bytes;
}

// What a numbered language shows for a slot: the text and the blank that loading appends.
QString Numbered(const QString& tag, int slot) { return tag + QString::number(slot) + QLatin1Char(' '); }

QString English(const LangSlotEntry& entry) { return QString::fromUtf8(entry.english); }

QStringList MenuBarTitles(CMainFrame& frame) {
    QStringList titles;
    for (QAction* a : frame.menuBar()->actions()) titles << a->text();
    return titles;
}

QList<int> Widths(const QTableView* list) {
    QList<int> widths;
    for (int c = 0; c < list->model()->columnCount(); ++c) widths << list->columnWidth(c);
    return widths;
}

QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// The texts a dialog shows: caption, labels, buttons and group boxes.
QSet<QString> DialogTexts(const QDialog& dialog) {
    QSet<QString> texts{dialog.windowTitle()};
    for (const QLabel* w : dialog.findChildren<QLabel*>()) texts << w->text();
    for (const QAbstractButton* w : dialog.findChildren<QAbstractButton*>()) texts << w->text();
    for (const QGroupBox* w : dialog.findChildren<QGroupBox*>()) texts << w->title();
    for (const QComboBox* w : dialog.findChildren<QComboBox*>()) {
        for (const QString& item : Items(w)) texts << item;
    }
    return texts;
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT

    ScriptedPrompt m_prompt;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<QTemporaryDir> m_dir;  // "Setting.txt" and the language files
    QTemporaryDir m_modelDir;
    QString m_smallPath;

    CQuendroView& view() { return m_frame->view(); }
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString settingFile() const { return path(QStringLiteral("Setting.txt")); }

    QString writeLanguage(const QString& tag) {
        const QString file = path(tag + QStringLiteral(".lng"));
        if (!WriteBytes(file, NumberedLanguage(tag))) qFatal("cannot write %s", qPrintable(file));
        return file;
    }

    void makeFrame(const QString& settingsDir, const QString& languageDir = QString()) {
        CMainFrame::Options options;
        options.showSplash = false;
        options.settingsDir = settingsDir;
        options.languageDir = languageDir.isEmpty() ? path(QStringLiteral("no-bundled")) : languageDir;
        m_frame = std::make_unique<CMainFrame>(m_prompt, options);
        QVERIFY(m_frame->processCommandLine({}));
    }

    // The small model open under the bundled German.
    void openSmallInGerman() {
        makeFrame(m_dir->path(), QStringLiteral(KORVEL_SOURCE_LANG_DIR));
        QVERIFY(m_frame->openDocumentFile(m_smallPath));
        m_frame->menuBarMenu(lang::kLanguageMenu)->actions().at(2)->trigger();  // Deutsch
    }

    // The text an element shows now, found by the slot entry that names it.
    QString shown(const LangSlotEntry& e) {
        switch (e.kind) {
        case LangTarget::MenuBarItem:
            return m_frame->menuBarMenu(e.id)->title();
        case LangTarget::MenuCommand:
        case LangTarget::ContextCommand:
            return m_frame->action(e.id)->text();
        case LangTarget::ContextSubmenu: {
            QMenu* menu = e.group == lang::kChannelContextMenu ? view().channelMenu() : view().favMenu();
            for (QAction* item : menu->actions()) {
                if (item->menu() && item->menu()->actions().contains(m_frame->action(e.id))) return item->text();
            }
            return QStringLiteral("<no submenu>");
        }
        case LangTarget::ColumnHeader: {
            const QTableView* list = e.group == lang::kSatList       ? view().satList()
                                     : e.group == lang::kTpList      ? view().tpList()
                                     : e.group == lang::kChannelList ? view().channelList()
                                                                     : view().favList();
            return list->model()->headerData(e.id, Qt::Horizontal, Qt::DisplayRole).toString();
        }
        case LangTarget::SelectorItem:
            return (e.group == lang::kListSelector ? view().listCombo() : view().favCombo())->itemText(e.id);
        case LangTarget::Submenu:
            return view().findChild<QMenu*>(LanguageApplier::menuObjectName(e.id))->title();
        default:
            return QStringLiteral("<dialog>");
        }
    }

    // Each dialog the view opens, as opened now: its id, its mode and the texts it shows.
    struct SeenDialog {
        int id;
        int caption;  // lang::kCaptionOnly / kCaptionAdd / kCaptionEdit
        QSet<QString> texts;
    };
    std::vector<SeenDialog> openEveryDialog() {
        std::vector<SeenDialog> seen;
        const auto capture = [&](int id, int caption) {
            m_prompt.dialogActions.push_back([&seen, id, caption](QDialog& d) {
                seen.push_back({id, caption, DialogTexts(d)});
                return int(QDialog::Rejected);
            });
        };
        const auto run = [&](int id, int caption, int command) {
            capture(id, caption);
            m_frame->action(command)->trigger();
        };
        SelectRows(*view().satList(), {0});
        SelectRows(*view().tpList(), {0});
        SelectRows(*view().channelList(), {0});
        view().satList()->setFocus();
        run(lang::kSatelliteDialog, lang::kCaptionEdit, cmd::kSatEdit);
        run(lang::kTransponderDialog, lang::kCaptionEdit, cmd::kTpEdit);
        run(lang::kTransponderDialog, lang::kCaptionAdd, cmd::kTpAdd);
        run(lang::kGoToDialog, lang::kCaptionOnly, cmd::kChannelGoTo);
        run(lang::kMoveDialog, lang::kCaptionOnly, cmd::kChannelMoveTo);
        run(lang::kSerialDialog, lang::kCaptionOnly, cmd::kSerialConnection);
        run(lang::kChannelDialog, lang::kCaptionOnly, cmd::kChannelEdit);
        view().satList()->clearSelection();
        run(lang::kSatelliteDialog, lang::kCaptionAdd, cmd::kSatAdd);
        m_frame->action(cmd::kChannelFind)->trigger();
        if (CFineChDlg* find = view().clipboardCommands().findDialog()) {
            seen.push_back({lang::kFindDialog, lang::kCaptionOnly, DialogTexts(*find)});
            find->close();
        }
        return seen;
    }

    // Every element of every entry (dialogs included) shows text(entry).
    template <typename TextOf>
    void checkEverywhere(const TextOf& text) {
        for (const LangSlotEntry& e : korvel::LanguageSlotEntries()) {
            if (e.kind == LangTarget::DialogControl || e.kind == LangTarget::DialogCaption ||
                e.kind == LangTarget::CaptionPrefix || e.kind == LangTarget::DialogChoice ||
                e.kind == LangTarget::Message || e.kind == LangTarget::LanguageName ||
                e.kind == LangTarget::ImportText || e.kind == LangTarget::ExchangeText ||
                e.kind == LangTarget::StepName || e.kind == LangTarget::Notice || e.kind == LangTarget::CsvImportText ||
                e.kind == LangTarget::FileError || e.kind == LangTarget::PortError)
                continue;
            // Headers and the Undo and Redo verbs show their text without the blank loading appends.
            QString expected = text(e);
            if (e.kind == LangTarget::ColumnHeader || e.id == cmd::kEditUndo || e.id == cmd::kEditRedo)
                expected = expected.trimmed();
            if (shown(e) != expected)
                QFAIL(qPrintable(QStringLiteral("slot %1 (id %2): %3, not %4").arg(e.slot).arg(e.id).arg(shown(e), expected)));
        }
        const QString satName = view().satList()->model()->index(0, 0).data().toString();
        const std::vector<SeenDialog> dialogs = openEveryDialog();
        QCOMPARE(int(dialogs.size()), 9);
        for (const SeenDialog& d : dialogs) {
            for (const LangSlotEntry& e : korvel::LanguageSlotEntries()) {
                if (e.group != d.id) continue;
                QString expected = text(e);
                if (e.kind == LangTarget::CaptionPrefix) expected += QStringLiteral(" - ") + satName;
                const bool applies =
                    e.kind == LangTarget::DialogControl || e.kind == LangTarget::DialogChoice || e.id == d.caption;
                if (applies && !d.texts.contains(expected))
                    QFAIL(qPrintable(QStringLiteral("dialog %1 lacks slot %2 \"%3\"").arg(d.id).arg(e.slot).arg(expected)));
            }
        }
    }

private slots:
    void initTestCase() {
        auto db = std::make_unique<korvel::Database>();
        MakeSmallModel(*db);
        m_smallPath = m_modelDir.filePath(QStringLiteral("small.qnd"));
        QVERIFY(WriteModelFile(*db, m_smallPath));
    }
    void init() {
        m_prompt = ScriptedPrompt();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() {
        m_frame.reset();
        m_dir.reset();
    }

    // Before any load every element shows the table's English text, which is the text
    // it was built with; without "Setting.txt" nothing is said.
    void englishBeforeAnyLoad() {
        makeFrame(m_dir->path());
        QVERIFY(m_frame->openDocumentFile(m_smallPath));
        QVERIFY(!view().languageLoaded());
        checkEverywhere(English);
        QVERIFY(m_prompt.messages.isEmpty());
        QVERIFY(!QFile::exists(settingFile()));
    }

    // After a load every menu title, menu and context-menu item, header, selector item and
    // dialog shows its slot's text; the menu's other texts and the About box stay.
    void loadShowsEverySlot() {
        makeFrame(m_dir->path());
        QVERIFY(m_frame->openDocumentFile(m_smallPath));
        // A menu that the slot table does not name takes no slot and moves none.
        m_frame->menuBar()->insertMenu(m_frame->menuBarMenu(lang::kSatelliteMenu)->menuAction(),
                                       new QMenu(QStringLiteral("&Edit"), m_frame.get()));
        QCOMPARE(m_frame->LoadLanguage(writeLanguage(QStringLiteral("T"))), QString());
        QVERIFY(view().languageLoaded());
        checkEverywhere([](const LangSlotEntry& e) { return Numbered(QStringLiteral("T"), e.slot); });
        QCOMPARE(MenuBarTitles(*m_frame), (QStringList{"T0 ", "T114 ", "&Edit", "T1 ", "T2 ", "T3 ", "T4 ", "T5 ", "T6 ", "T111 "}));
        // A shortcut still shows beside a renamed item; the About box keeps its English texts.
        QCOMPARE(m_frame->action(cmd::kFileOpen)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(m_frame->action(cmd::kAppAbout)->text(), QStringLiteral("T130 "));
        QString aboutCaption;
        m_prompt.dialogActions.push_back([&](QDialog& d) {
            aboutCaption = d.windowTitle();
            return int(QDialog::Accepted);
        });
        m_frame->action(cmd::kAppAbout)->trigger();
        QCOMPARE(aboutCaption, QStringLiteral("About KORVEL 2.0"));
    }

    // Each item takes the slot of the text it shows, in the menu bar and in the channel
    // list's menu alike: "Move to X" is slot 21, "Go to X" slot 22.
    void moveAndGoToTakeTheirOwnSlots() {
        makeFrame(m_dir->path());
        QCOMPARE(m_frame->LoadLanguage(writeLanguage(QStringLiteral("T"))), QString());
        QCOMPARE(m_frame->action(cmd::kChannelMoveTo)->text(), QStringLiteral("T21 "));
        QCOMPARE(m_frame->action(cmd::kCtxChannelMoveTo)->text(), QStringLiteral("T21 "));
        QCOMPARE(m_frame->action(cmd::kChannelGoTo)->text(), QStringLiteral("T22 "));
        QCOMPARE(m_frame->action(cmd::kCtxChannelGoTo)->text(), QStringLiteral("T22 "));
    }

    void messageBoxesStayEnglish() {
        makeFrame(m_dir->path());
        QCOMPARE(m_frame->LoadLanguage(writeLanguage(QStringLiteral("T"))), QString());
        m_frame->action(cmd::kSatEdit)->trigger();  // nothing selected
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text, QString::fromLatin1(korvel::kSelectSatelliteText));
        QCOMPARE(m_prompt.messages[0].caption, QString::fromLatin1(korvel::kCaptionError));
    }

    // Headers in place and widths for the present width: the satellite list in pixels,
    // the others in units of a fortieth of the width; loading twice adds no column.
    void columnsAndWidths() {
        makeFrame(m_dir->path());
        view().resize(1619, 500);  // u = 40
        const QString file = writeLanguage(QStringLiteral("T"));
        for (int load = 0; load < 2; ++load) {
            QCOMPARE(m_frame->LoadLanguage(file), QString());
            QCOMPARE(Headers(view().satList()), (QStringList{"T28", "T29"}));
            QCOMPARE(Headers(view().tpList()), (QStringList{"T30", "T31", "T32", "T33"}));
            QCOMPARE(Headers(view().channelList()), (QStringList{"T36", "T37", "T38", "T39", "T40", "T41", "T42", "T43"}));
            QCOMPARE(Headers(view().favList()), (QStringList{"T51", "T52"}));
            QCOMPARE(Widths(view().satList()), (QList<int>{150, 170}));
            QCOMPARE(Widths(view().tpList()), (QList<int>{80, 40, 80, 120}));
            QCOMPARE(Widths(view().channelList()), (QList<int>{80, 200, 40, 80, 80, 80, 160, 160}));
            QCOMPARE(Widths(view().favList()), (QList<int>{120, 280}));
            for (const QTableView* list : {view().satList(), view().tpList(), view().channelList(), view().favList()})
                QCOMPARE(list->horizontalHeader()->count(), list->model()->columnCount());
        }
    }

    // The selectors keep their choice and the lists keep showing it; the items are renamed.
    void selectorsKeepTheirChoice() {
        makeFrame(m_dir->path());
        QVERIFY(m_frame->openDocumentFile(m_smallPath));
        view().setCurList(korvel::kListRadio);
        view().ShowFav(2);
        QSignalSpy listChosen(view().listCombo(), &QComboBox::currentIndexChanged);
        QCOMPARE(m_frame->LoadLanguage(writeLanguage(QStringLiteral("T"))), QString());
        QCOMPARE(listChosen.size(), 0);
        QCOMPARE(view().listCombo()->currentIndex(), 1);
        QCOMPARE(view().favCombo()->currentIndex(), 2);
        QCOMPARE(view().channelModel().list(), korvel::kListRadio);
        QCOMPARE(view().favModel().table(), 2);
        QCOMPARE(Items(view().listCombo()), (QStringList{"T34 ", "T35 "}));
        QCOMPARE(Items(view().favCombo()), (QStringList{"T44 ", "T45 ", "T46 ", "T47 ", "T48 ", "T49 ", "T50 "}));
    }

    // A file that fills fewer slots leaves the rest English, not the previous language.
    void unfilledSlotsShowEnglish() {
        makeFrame(m_dir->path());
        QCOMPARE(m_frame->LoadLanguage(writeLanguage(QStringLiteral("T"))), QString());
        const QString shortFile = path(QStringLiteral("short.lng"));
        QVERIFY(WriteBytes(shortFile, "STRING 000 Datei\nnot a string line\nSTRING 001 Satellit\n"));
        QCOMPARE(m_frame->LoadLanguage(shortFile), QString());
        QCOMPARE(m_frame->menuBarMenu(lang::kFileMenu)->title(), QStringLiteral("Datei "));
        QCOMPARE(m_frame->menuBarMenu(lang::kSatelliteMenu)->title(), QStringLiteral("Satellit "));
        QCOMPARE(m_frame->menuBarMenu(lang::kTransponderMenu)->title(), QStringLiteral("Transponder"));
        QCOMPARE(m_frame->action(cmd::kFileNew)->text(), QStringLiteral("&New\tCtrl+N"));
    }

    // A load writes the file's full path and a line break; a relative path is made full.
    void loadIsRemembered() {
        makeFrame(m_dir->path());
        const QString file = writeLanguage(QStringLiteral("T"));
        const QString before = QDir::currentPath();
        QDir::setCurrent(m_dir->path());
        const QString error = m_frame->LoadLanguage(QStringLiteral("T.lng"));
        QDir::setCurrent(before);
        QCOMPARE(error, QString());
        QCOMPARE(ReadBytes(settingFile()), QFile::encodeName(QFileInfo(file).absoluteFilePath()) + "\n");
    }

    // Where "Setting.txt" cannot be written the language still applies, and the status bar says so.
    void unwritableSettingStillApplies() {
        makeFrame(path(QStringLiteral("missing-dir")));
        QCOMPARE(m_frame->LoadLanguage(writeLanguage(QStringLiteral("T"))), QString());
        QCOMPARE(m_frame->menuBarMenu(lang::kFileMenu)->title(), QStringLiteral("T0 "));
        // The note is a message of the language loaded: its slot's text.
        QCOMPARE(m_frame->statusBar()->currentMessage(), QStringLiteral("T154"));
        QVERIFY(m_prompt.messages.isEmpty());
    }

    // Any path the editor loads is remembered: one longer than a line of the original's
    // "Setting.txt", one holding a byte that is not UTF-8. The next New shows that
    // language, not the one loaded before it.
    void anyLoadedPathIsRemembered() {
        makeFrame(m_dir->path());
        const QByteArray base = QFile::encodeName(m_dir->path());
        const QByteArray dirs[] = {base + "/" + QByteArray(70, 'd') + "/" + QByteArray(70, 'e'), base + "/caf\xE9"};
        for (const QByteArray& dir : dirs) {
            QCOMPARE(m_frame->LoadLanguage(writeLanguage(QStringLiteral("A"))), QString());
            std::string bytes = dir.toStdString();
            for (std::size_t slash = bytes.find('/', 1); slash != std::string::npos; slash = bytes.find('/', slash + 1))
                ::mkdir(bytes.substr(0, slash).c_str(), 0700);
            QCOMPARE(::mkdir(bytes.c_str(), 0700), 0);
            bytes += "/T.lng";
            const QByteArray language = NumberedLanguage(QStringLiteral("T"));
            std::ofstream(bytes, std::ios::binary).write(language.constData(), language.size());
            QCOMPARE(m_frame->LoadLanguage(FileNameFromBytes(bytes)), QString());
            QVERIFY2(!m_frame->statusBar()->currentMessage().contains(QStringLiteral("not be remembered")),
                     qPrintable(m_frame->statusBar()->currentMessage()));
            m_frame->onFileNew();
            QCOMPARE(m_frame->menuBarMenu(lang::kFileMenu)->title(), QStringLiteral("T0 "));
            QVERIFY(m_prompt.messages.isEmpty());
        }
        // Qt cannot name what is not UTF-8, so the temporary directory could not remove it.
        std::error_code ec;
        std::filesystem::remove_all(dirs[1].toStdString(), ec);
    }

    // A start applies the remembered language; a New and an Open read "Setting.txt" again.
    void rememberedAtStartNewAndOpen() {
        QVERIFY(WriteBytes(settingFile(), QFile::encodeName(writeLanguage(QStringLiteral("A"))) + "\r\n"));
        makeFrame(m_dir->path());
        QCOMPARE(m_frame->menuBarMenu(lang::kFileMenu)->title(), QStringLiteral("A0 "));
        QCOMPARE(Headers(view().favList()), (QStringList{"A51", "A52"}));

        QVERIFY(WriteBytes(settingFile(), QFile::encodeName(writeLanguage(QStringLiteral("B")))));
        m_frame->onFileNew();
        QCOMPARE(m_frame->menuBarMenu(lang::kFileMenu)->title(), QStringLiteral("B0 "));

        QVERIFY(WriteBytes(settingFile(), QFile::encodeName(writeLanguage(QStringLiteral("C")))));
        QVERIFY(m_frame->openDocumentFile(m_smallPath));
        QCOMPARE(m_frame->menuBarMenu(lang::kFileMenu)->title(), QStringLiteral("C0 "));
        QCOMPARE(m_frame->action(cmd::kCtxFavDelete)->text(), QStringLiteral("C14 "));
        QVERIFY(m_prompt.messages.isEmpty());
    }

    // A remembered file that is gone: the message, once per initial update, and the texts stay.
    void wrongPathInSetting() {
        QVERIFY(WriteBytes(settingFile(), QFile::encodeName(path(QStringLiteral("gone.lng"))) + "\n"));
        makeFrame(m_dir->path());
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text, QStringLiteral("Language file path is wrong"));
        QCOMPARE(m_prompt.messages[0].caption, QStringLiteral("Quendro"));
        QCOMPARE(m_frame->menuBarMenu(lang::kFileMenu)->title(), QStringLiteral("&File"));
        QVERIFY(!view().languageLoaded());
    }

    // Language > Open File: Cancel changes nothing; a chosen file applies and refills the
    // lists; a file that cannot be read changes nothing and says why on the status bar.
    void openFileCommand() {
        makeFrame(m_dir->path());
        QVERIFY(m_frame->openDocumentFile(m_smallPath));
        SelectRows(*view().satList(), {0});
        m_frame->action(cmd::kLanguageOpen)->trigger();  // cancelled
        QCOMPARE(m_frame->menuBarMenu(lang::kFileMenu)->title(), QStringLiteral("&File"));
        QVERIFY(!QFile::exists(settingFile()));
        QCOMPARE(SelectedRows(*view().satList()), std::vector<int>{0});

        m_prompt.fileNames = {path(QStringLiteral("gone.lng"))};
        m_frame->action(cmd::kLanguageOpen)->trigger();
        QVERIFY(!view().languageLoaded());
        QVERIFY(!QFile::exists(settingFile()));
        QVERIFY(m_prompt.messages.isEmpty());
        QVERIFY(!m_frame->statusBar()->currentMessage().isEmpty());

        m_prompt.fileNames = {writeLanguage(QStringLiteral("T"))};
        m_frame->action(cmd::kLanguageOpen)->trigger();
        QCOMPARE(m_frame->menuBarMenu(lang::kLanguageMenu)->title(), QStringLiteral("T111 "));
        QCOMPARE(m_frame->action(cmd::kLanguageOpen)->text(), QStringLiteral("T112 "));
        QVERIFY(QFile::exists(settingFile()));
        QVERIFY(SelectedRows(*view().satList()).empty());  // refilled
        QCOMPARE(view().satList()->model()->rowCount(), 3);
    }

    // The bundled languages below Open File; one click loads it, accents and all, and
    // a restart finds it again.
    void bundledLanguages() {
        makeFrame(m_dir->path(), QStringLiteral(KORVEL_SOURCE_LANG_DIR));
        QMenu* menu = m_frame->menuBarMenu(lang::kLanguageMenu);
        QStringList items;
        for (QAction* a : menu->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // Each language by the name its file gives it, accents and all.
        QCOMPARE(items, (QStringList{"Open File", "-", "Deutsch", "English", "Español", "Français"}));
        menu->actions().at(2)->trigger();
        QCOMPARE(m_frame->menuBarMenu(lang::kFileMenu)->title(), QStringLiteral("&Datei "));
        QCOMPARE(m_frame->action(cmd::kSatDelete)->text(), QStringLiteral("Löschen "));

        makeFrame(m_dir->path());
        QCOMPARE(m_frame->menuBarMenu(lang::kFileMenu)->title(), QStringLiteral("&Datei "));
        QCOMPARE(m_frame->action(cmd::kFileOpen)->text(), QStringLiteral("Ö&ffnen... "));
    }

    // A remembered file over the size limit is named as too large, not as a wrong path.
    void tooLargeFileInSetting() {
        const QString big = path(QStringLiteral("big.lng"));
        QVERIFY(WriteBytes(big, NumberedLanguage(QStringLiteral("T")) +
                                    QByteArray(int(korvel::kLanguageFileMaxBytes), ';')));
        QVERIFY(WriteBytes(settingFile(), QFile::encodeName(big) + "\n"));
        makeFrame(m_dir->path());
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text,
                 QStringLiteral("Language file is too large (over %1 bytes): %2").arg(korvel::kLanguageFileMaxBytes).arg(big));
        QCOMPARE(m_prompt.messages[0].caption, QStringLiteral("Quendro"));
        QVERIFY(!view().languageLoaded());
    }

    // Language > Open File offers both spellings of the extension, and a name typed
    // without it gets LNG: the real file dialog, answered by closing it.
    void openFileDialogOffersLng() {
        WidgetPrompt prompt;
        CMainFrame::Options options;
        options.showSplash = false;
        options.settingsDir = m_dir->path();
        options.languageDir = path(QStringLiteral("no-bundled"));
        CMainFrame frame(prompt, options);
        QVERIFY(frame.processCommandLine({}));
        QString suffix;
        QStringList filters;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            suffix = dialog->defaultSuffix();
            filters = dialog->nameFilters();
            dialog->reject();
        });
        frame.action(cmd::kLanguageOpen)->trigger();
        QCOMPARE(suffix, QStringLiteral("LNG"));
        QCOMPARE(filters, QStringList{QStringLiteral("LNG File (*.LNG *.lng)")});
        QVERIFY(!frame.view().languageLoaded());
    }

    // In every bundled language each mnemonic letter opens one thing: one menu of the
    // menu bar, one item of each menu.
    void mnemonicsUniqueInEveryBundledLanguage() {
        makeFrame(m_dir->path(), QStringLiteral(KORVEL_SOURCE_LANG_DIR));
        QMenu* languages = m_frame->menuBarMenu(lang::kLanguageMenu);
        const QList<QAction*> bundled = languages->actions().mid(2);
        QCOMPARE(bundled.size(), 4);
        for (QAction* language : bundled) {
            language->trigger();
            QList<const QWidget*> menus{m_frame->menuBar()};
            for (const QMenu* menu : m_frame->findChildren<QMenu*>()) menus << menu;
            for (const QMenu* menu : view().findChildren<QMenu*>()) menus << menu;
            for (const QWidget* menu : menus) {
                QMap<QChar, QString> seen;
                for (const QAction* item : menu->actions()) {
                    if (!item->isVisible() || item->isSeparator()) continue;
                    const QString text = item->menu() ? item->menu()->title() : item->text();
                    const QKeySequence key = QKeySequence::mnemonic(text);
                    if (key.isEmpty()) continue;
                    const QChar letter = key.toString().back().toLower();
                    QVERIFY2(!seen.contains(letter), qPrintable(QStringLiteral("%1: Alt+%2 opens \"%3\" and \"%4\"")
                                                                    .arg(language->text(), letter, seen[letter], text)));
                    seen.insert(letter, text);
                }
            }
        }
    }

    // The texts beyond the original's take their slots: a bundled language shows them
    // translated (menus, dialog choices, messages), a file from the original leaves them English.
    void textsBeyondTheOriginalsInOneLanguage() {
        openSmallInGerman();
        QCOMPARE(m_frame->menuBarMenu(lang::kEditMenu)->title(), QStringLiteral("&Bearbeiten "));
        QCOMPARE(view().sortMenu()->title(), QStringLiteral("Sortieren "));
        QCOMPARE(view().tidyMenu()->title(), QStringLiteral("Aufräumen "));
        QCOMPARE(view().charsetMenu()->title(), QStringLiteral("&Zeichensatz "));
        QCOMPARE(m_frame->action(cmd::kChannelOrderLike)->text(), QStringLiteral("Ordnen wie... "));
        QCOMPARE(m_frame->action(cmd::kEditUndo)->text(), QStringLiteral("Rückgängig"));
        // An undo step keeps the translated verb in front of its label.
        m_frame->action(cmd::kChannelSortByName)->trigger();
        QVERIFY(m_frame->action(cmd::kEditUndo)->text().startsWith(QStringLiteral("Rückgängig ")));
        // Tidy's messages.
        m_frame->action(cmd::kChannelDeleteScrambled)->trigger();
        QCOMPARE(m_prompt.messages.size() + m_prompt.questions.size(), 1);
        const QString said = m_prompt.messages.isEmpty() ? m_prompt.questions[0].text : m_prompt.messages[0].text;
        QVERIFY2(said.startsWith(QStringLiteral("Keine verschlüsselten")) || said.endsWith(QStringLiteral("löschen?")),
                 qPrintable(said));
        // Select Duplicates finds none in the small model and says so.
        m_prompt = ScriptedPrompt();
        m_frame->action(cmd::kChannelSelectDuplicates)->trigger();
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text, QStringLiteral("Keine doppelten Kanäle."));
        // A dialog's choices.
        QStringList polar;
        m_prompt.dialogActions.push_back([&](QDialog& d) {
            polar = Items(d.findChild<QComboBox*>(QStringLiteral("polarCombo")));
            return int(QDialog::Rejected);
        });
        SelectRows(*view().satList(), {0});
        m_frame->action(cmd::kTpAdd)->trigger();
        QCOMPARE(polar, (QStringList{"Vertikal ", "Horizontal "}));

        // A file from the original fills slots 0 to 112 only.
        const QString original = path(QStringLiteral("original.lng"));
        QByteArray bytes = NumberedLanguage(QStringLiteral("O"));
        bytes.truncate(bytes.indexOf(QByteArray("STRING 113")));
        QVERIFY(WriteBytes(original, bytes));
        QCOMPARE(m_frame->LoadLanguage(original), QString());
        QCOMPARE(m_frame->menuBarMenu(lang::kFileMenu)->title(), QStringLiteral("O0 "));
        QCOMPARE(m_frame->menuBarMenu(lang::kEditMenu)->title(), QStringLiteral("&Edit"));
        QCOMPARE(view().sortMenu()->title(), QStringLiteral("Sort"));
        QVERIFY(m_frame->action(cmd::kEditUndo)->text().startsWith(QStringLiteral("Undo ")));
    }

    // Satellite > Import Transponders and the CSV exchange speak the language loaded:
    // the menu items, the import dialog, its preview and summary, the CSV question with
    // its numbers filled in. A text whose fields are not the English's ("%s" where the
    // English has "%d", a field left out) shows the English instead; a file from the
    // original leaves every one of them English.
    void importAndExchangeTexts_data() {
        QTest::addColumn<QString>("language");          // "Deutsch", "broken" or "original"
        QTest::addColumn<QStringList>("menuItems");     // Import Transponders, Import CSV, Export CSV, Print, Preview
        QTest::addColumn<QStringList>("importDialog");  // texts the dialog shows, among others
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("csvDialog");  // caption, text, box
        const QStringList germanMenus{"Transponder importieren... ", "CSV &importieren... ", "CSV e&xportieren... ",
                                      "&Drucken... ", "Druck&vorschau... "};
        const QString kept = QStringLiteral("Sie bleiben hinter den aufgeführten, sofern sie nicht gelöscht werden.");
        const QStringList germanCsv{"CSV importieren", "Die Datei führt 0 TV- und 1 Radiokanäle nicht auf. " + kept,
                                    "Kanäle, die die Datei nicht aufführt, &löschen"};
        QTest::newRow("bundled German")
            << "Deutsch" << germanMenus
            << QStringList{"Transponder importieren", "Durchsuchen...", "Importieren in",
                           "DVB-S2 einbeziehen",      "Abbrechen",      "Neuer Satellit \"Testsat 13.0E\""}
            << "Vorschau: Neu 1, geändert 0, unverändert 0, übersprungen 1 DVB-S2"
            << "Neu 1, geändert 0, unverändert 0, übersprungen 1 DVB-S2" << germanCsv;
        QTest::newRow("broken fields") << "broken" << germanMenus
                                       << QStringList{"Transponder importieren", "Durchsuchen...",
                                                      "New satellite \"Testsat 13.0E\""}
                                       << "Vorschau: Added 1, updated 0, unchanged 0, skipped 1 DVB-S2"
                                       << "Added 1, updated 0, unchanged 0, skipped 1 DVB-S2"
                                       << QStringList{"CSV importieren",
                                                      "The file does not list 0 TV and 1 radio channels. " + kept,
                                                      germanCsv[2]};
        QTest::newRow("file from the original")
            << "original"
            << QStringList{"Import Transponders...", "&Import CSV...", "&Export CSV...", "&Print...\tCtrl+P",
                           "Print Pre&view..."}
            << QStringList{"Import Transponders", "Browse...", "Import into",
                           "Include DVB-S2",      "Cancel",    "New satellite \"Testsat 13.0E\""}
            << "Preview: Added 1, updated 0, unchanged 0, skipped 1 DVB-S2"
            << "Added 1, updated 0, unchanged 0, skipped 1 DVB-S2"
            << QStringList{"Import CSV",
                           "The file does not list 0 TV and 1 radio channels. They stay after the listed ones "
                           "unless they are deleted.",
                           "&Delete the channels the file does not list"};
    }
    void importAndExchangeTexts() {
        QFETCH(QString, language);
        QFETCH(QStringList, menuItems);
        QFETCH(QStringList, importDialog);
        QFETCH(QString, preview);
        QFETCH(QString, summary);
        QFETCH(QStringList, csvDialog);
        makeFrame(m_dir->path(), QStringLiteral(KORVEL_SOURCE_LANG_DIR));
        QVERIFY(m_frame->openDocumentFile(m_smallPath));
        QByteArray german = ReadBytes(QStringLiteral(KORVEL_SOURCE_LANG_DIR "/Deutsch.lng"));
        if (language == "Deutsch") {
            m_frame->menuBarMenu(lang::kLanguageMenu)->actions().at(2)->trigger();
        } else if (language == "broken") {
            german.replace("STRING 192 Neu %d,", "STRING 192 Neu %s,");
            german.replace("STRING 184 Neuer Satellit \"%s\"", "STRING 184 Neuer Satellit");
            german.replace("STRING 201 Die Datei führt %1 TV- und %2 Radiokanäle",
                           "STRING 201 Die Datei führt %1 TV- und Radiokanäle");
            QVERIFY(WriteBytes(path(QStringLiteral("broken.lng")), german));
            QCOMPARE(m_frame->LoadLanguage(path(QStringLiteral("broken.lng"))), QString());
        } else {
            QByteArray bytes = NumberedLanguage(QStringLiteral("O"));
            bytes.truncate(bytes.indexOf(QByteArray("STRING 113")));
            QVERIFY(WriteBytes(path(QStringLiteral("original.lng")), bytes));
            QCOMPARE(m_frame->LoadLanguage(path(QStringLiteral("original.lng"))), QString());
        }
        QStringList shownItems;
        for (int command : {cmd::kSatImportTransponders, cmd::kFileImportCsv, cmd::kFileExportCsv, cmd::kFilePrint,
                            cmd::kFilePrintPreview})
            shownItems << m_frame->action(command)->text();
        QCOMPARE(shownItems, menuItems);

        // The import, from a scan table chosen with Browse.
        const QString table = path(QStringLiteral("Testsat-13.0E"));
        QVERIFY(WriteBytes(table,
                           "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBS\n\tFREQUENCY = 12000000\n"
                           "\tPOLARIZATION = VERTICAL\n\tSYMBOL_RATE = 27500000\n\tINNER_FEC = 3/4\n"
                           "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBS2\n\tFREQUENCY = 11000000\n"
                           "\tPOLARIZATION = HORIZONTAL\n\tSYMBOL_RATE = 30000000\n\tINNER_FEC = 9/10\n"));
        m_prompt.fileNames = {table};
        QSet<QString> importTexts;
        QString shownPreview;
        m_prompt.dialogActions.push_back([&](QDialog& d) {
            d.findChild<QPushButton*>(QStringLiteral("browseButton"))->click();
            importTexts = DialogTexts(d);
            shownPreview = d.findChild<QLabel*>(QStringLiteral("previewLabel"))->text();
            d.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
            return d.result();
        });
        m_frame->action(cmd::kSatImportTransponders)->trigger();
        for (const QString& text : importDialog) QVERIFY2(importTexts.contains(text), qPrintable(text));
        QCOMPARE(shownPreview, preview);
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text, summary);

        // Export CSV, then import it without its last channel: the dialog asks what becomes of it.
        const QString csv = path(QStringLiteral("list.csv"));
        m_prompt.fileNames = {csv};
        m_frame->action(cmd::kFileExportCsv)->trigger();
        QByteArray rows = ReadBytes(csv);
        rows.chop(1);
        rows.truncate(rows.lastIndexOf('\n') + 1);
        QVERIFY(WriteBytes(csv, rows));
        m_prompt.fileNames = {csv};
        QStringList csvTexts;
        m_prompt.dialogActions.push_back([&](QDialog& d) {
            csvTexts << d.windowTitle() << d.findChild<QLabel*>()->text() << d.findChild<QCheckBox*>()->text();
            return int(QDialog::Rejected);
        });
        m_frame->action(cmd::kFileImportCsv)->trigger();
        QCOMPARE(csvTexts, csvDialog);
        QCOMPARE(m_prompt.messages.size(), 1);
    }

    // Edit > Undo and Redo name the step in the language loaded, a counted one with its
    // number; a file from the original leaves the names English.
    void undoStepNames_data() {
        QTest::addColumn<QString>("language");  // "Deutsch" or "original"
        QTest::addColumn<int>("command");
        QTest::addColumn<std::vector<int>>("rows");  // of the transponder or the channel list
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("redo");
        // Astra's first transponder carries a channel, the other two none.
        QTest::newRow("one transponder") << "Deutsch" << cmd::kTpDelete << std::vector<int>{1}
                                         << "Rückgängig Transponder löschen" << "Wiederholen Transponder löschen";
        QTest::newRow("two transponders") << "Deutsch" << cmd::kTpDelete << std::vector<int>{1, 2}
                                          << "Rückgängig 2 Transponder löschen"
                                          << "Wiederholen 2 Transponder löschen";
        QTest::newRow("two channels") << "Deutsch" << cmd::kChannelDelete << std::vector<int>{0, 1}
                                      << "Rückgängig 2 Kanäle löschen" << "Wiederholen 2 Kanäle löschen";
        QTest::newRow("sort") << "Deutsch" << cmd::kChannelSortByName << std::vector<int>{}
                              << "Rückgängig Kanäle nach Namen sortieren"
                              << "Wiederholen Kanäle nach Namen sortieren";
        QTest::newRow("original file") << "original" << cmd::kTpDelete << std::vector<int>{1}
                                       << "Undo Delete transponder" << "Redo Delete transponder";
    }
    void undoStepNames() {
        QFETCH(QString, language);
        QFETCH(int, command);
        QFETCH(std::vector<int>, rows);
        QFETCH(QString, undo);
        QFETCH(QString, redo);
        makeFrame(m_dir->path(), QStringLiteral(KORVEL_SOURCE_LANG_DIR));
        QVERIFY(m_frame->openDocumentFile(m_smallPath));
        if (language == "Deutsch") {
            m_frame->menuBarMenu(lang::kLanguageMenu)->actions().at(2)->trigger();
        } else {
            QByteArray bytes = NumberedLanguage(QStringLiteral("O"));
            bytes.truncate(bytes.indexOf(QByteArray("STRING 113")));
            QVERIFY(WriteBytes(path(QStringLiteral("original.lng")), bytes));
            QCOMPARE(m_frame->LoadLanguage(path(QStringLiteral("original.lng"))), QString());
        }
        if (command == cmd::kTpDelete) {
            SelectRows(*view().satList(), {0});
            SelectRows(*view().tpList(), rows);
        } else if (!rows.empty()) {
            SelectRows(*view().channelList(), rows);
        }
        m_frame->action(command)->trigger();
        QVERIFY(m_prompt.messages.isEmpty());
        QCOMPARE(m_frame->action(cmd::kEditUndo)->text(), undo);
        m_frame->action(cmd::kEditUndo)->trigger();
        QCOMPARE(m_frame->action(cmd::kEditRedo)->text(), redo);
    }

    // File > Import CSV... refuses a file in the language loaded, naming the line; the
    // value from the file and the German letters come through whole.
    void csvRefusalInTheLanguage() {
        openSmallInGerman();
        const QString csv = path(QStringLiteral("list.csv"));
        m_prompt.fileNames = {csv};
        m_frame->action(cmd::kFileExportCsv)->trigger();
        QByteArray rows = ReadBytes(csv);
        QVERIFY(rows.contains("\r\nTV,2,"));
        rows.replace("\r\nTV,2,", "\r\nTV,zwei\xC3\xA9,");
        QVERIFY(WriteBytes(csv, rows));
        m_prompt.fileNames = {csv};
        m_frame->action(cmd::kFileImportCsv)->trigger();
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text, QStringLiteral("Zeile 3: \"zweié\" ist keine Kanalnummer"));
        QCOMPARE(m_prompt.messages[0].caption, QString::fromLatin1(korvel::kCaptionError));
        QVERIFY(!m_frame->action(cmd::kEditUndo)->isEnabled());
    }

    // File > Open and Save As say what failed in the language loaded; the file and the
    // system's reason stay as they are.
    void fileErrorsInTheLanguage() {
        openSmallInGerman();
        const QString missing = path(QStringLiteral("fehlt.qnd"));
        m_prompt.fileNames = {missing};
        m_frame->action(cmd::kFileOpen)->trigger();
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text,
                 missing + QStringLiteral(" kann nicht geöffnet werden: ") + QString::fromLocal8Bit(std::strerror(ENOENT)));
        const QString folder = path(QStringLiteral("ordner.qnd"));
        QVERIFY(QDir().mkdir(folder));
        m_prompt.fileNames = {folder};
        m_frame->action(cmd::kFileSaveAs)->trigger();
        QCOMPARE(m_prompt.messages.size(), 2);
        QCOMPARE(m_prompt.messages[1].text, folder + QStringLiteral(" kann nicht gespeichert werden: es ist ein Ordner"));
    }

    // The serial dialog's status line says why a port would not open in the language
    // loaded; the device's name stays as it is.
    void serialOpenErrorsInTheLanguage_data() {
        QTest::addColumn<QString>("device");  // empty: a terminal another program holds
        QTest::addColumn<QString>("shown");   // %1 the device
        QTest::newRow("nothing selected") << " " << "kein Anschluss gewählt";
        QTest::newRow("no such device") << "/dev/ttyUSB-korvel-none" << "%1: kein solches Gerät";
        QTest::newRow("not a terminal") << "/dev/null" << "%1: keine serielle Schnittstelle";
        QTest::newRow("in use") << "" << "%1: wird von einem anderen Programm benutzt";
    }
    void serialOpenErrorsInTheLanguage() {
        QFETCH(QString, device);
        QFETCH(QString, shown);
        korvel::serial::testing::PtyPair pty;
        korvel::serial::SerialPort holder;
        if (device.isEmpty()) {
            QVERIFY(holder.open(pty.path));
            device = QString::fromStdString(pty.path);
        }
        openSmallInGerman();
        QString status;
        m_prompt.dialogActions.push_back([&](QDialog& d) {
            d.findChild<QComboBox*>(QStringLiteral("portCombo"))->setEditText(device);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("connectButton")), Qt::LeftButton);
            status = d.findChild<QLabel*>(QStringLiteral("statusLine"))->text();
            return int(QDialog::Rejected);
        });
        m_frame->action(cmd::kSerialConnection)->trigger();
        QCOMPARE(status.remove(QChar(0x200B)), shown.contains(QLatin1String("%1")) ? shown.arg(device) : shown);
    }

    // At 1,280 pixels every header of every list shows its whole text in every bundled
    // language: the text, without the blank loading appends, fits its column with a
    // pixel to spare on either side (a centred text wider than its column loses both ends).
    void headersFitAt1280InEveryBundledLanguage() {
        makeFrame(m_dir->path(), QStringLiteral(KORVEL_SOURCE_LANG_DIR));
        m_frame->resize(1280, 800);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        QVERIFY2(view().width() <= 1280 && view().width() >= 1240, qPrintable(QString::number(view().width())));
        QMenu* languages = m_frame->menuBarMenu(lang::kLanguageMenu);
        QCOMPARE(languages->actions().size(), 6);
        for (QAction* language : languages->actions().mid(2)) {
            language->trigger();
            for (const QTableView* list : {view().satList(), view().tpList(), view().channelList(), view().favList()}) {
                const QHeaderView* header = list->horizontalHeader();
                const QFontMetrics metrics(header->font());
                for (int c = 0; c < header->count(); ++c) {
                    const QString text = list->model()->headerData(c, Qt::Horizontal).toString();
                    QVERIFY2(!text.endsWith(QLatin1Char(' ')), qPrintable(text));
                    QVERIFY2(metrics.horizontalAdvance(text) + 2 <= header->sectionSize(c),
                             qPrintable(QStringLiteral("%1: \"%2\" is %3 px wide in a column of %4")
                                            .arg(language->text(), text)
                                            .arg(metrics.horizontalAdvance(text))
                                            .arg(header->sectionSize(c))));
                }
            }
        }
    }

    // A file as older Windows editors save it: Windows-1252, CR LF line ends.
    void windowsFileKeepsItsAccents() {
        makeFrame(m_dir->path());
        const QString file = path(QStringLiteral("FRANCAIS.LNG"));
        QVERIFY(WriteBytes(file, "; fran\xE7" "ais\r\nSTRING 000 &Fichier\r\nSTRING 001 Satellite\r\nSTRING 002 "
                                 "R\xE9" "cepteur\r\nSTRING 003 Cha\xEEne\r\n"));
        m_prompt.fileNames = {file};
        m_frame->action(cmd::kLanguageOpen)->trigger();
        QCOMPARE(m_frame->menuBarMenu(lang::kTransponderMenu)->title(), QStringLiteral("Récepteur "));
        QCOMPARE(m_frame->menuBarMenu(lang::kChannelMenuBar)->title(), QStringLiteral("Chaîne "));
    }
};

static RegisterQtTest<LanguageTest> g_Register;
#include "LanguageTest.moc"
