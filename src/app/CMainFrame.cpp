// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "app/CAboutDlg.h"
#include "app/CSplashScreenEx.h"
#include "app/LanguageApplier.h"
#include "app/Resources.h"
#include "app/WindowSettings.h"
#include "core/AppInfo.h"
#include "core/CommandIds.h"
#include "core/lang/LanguageSlots.h"
#include "dialogs/UserPrompt.h"
#include "document/CQuendroDoc.h"
#include "document/FileNames.h"
#include "view/CQuendroView.h"
#include "view/CharsetCommands.h"
#include "view/CommandActions.h"
#include "view/ListExchangeCommands.h"
#include "view/ViewLayout.h"

namespace {

namespace lang = korvel::lang;

// Ties the document, the view and the window's menus, toolbar and status bar together and carries
// out the file commands. Commands are kept in the view under their ids; menus and toolbar look
// them up there, so the view has to exist before either is built. Open, recent files, the command
// line and drops all pass through openDocumentFile, which first offers to save changes, and loads
// and saves both end in reportOrRemember. Closing asks the same question and stores the window
// layout only when it goes ahead.
const QString kAppTitle = QString::fromLatin1(korvel::kAppTitle);
const QString kFrameTitle = QString::fromLatin1(korvel::kProductName);
const QString kFileFilter = QString::fromLatin1(korvel::kQndFileFilter);

// Toolbar buttons in their order; 0 is a separator.
constexpr int kToolBarButtons[] = {
    cmd::kFileNew, cmd::kFileOpen, cmd::kFileSave, cmd::kFileSaveAs, 0,
    cmd::kEditUndo, cmd::kEditRedo, 0,
    cmd::kSatAdd, cmd::kSatEdit, cmd::kSatDelete, 0,
    cmd::kTpAdd, cmd::kTpEdit, cmd::kTpDelete, 0,
    cmd::kChannelAdd, cmd::kChannelEdit, cmd::kChannelDelete, cmd::kChannelGoTo, cmd::kChannelMoveTo,
    cmd::kChannelFind, 0,
    cmd::kSerialConnection, cmd::kInternetConnection,
};

}  // namespace

// The steps depend on each other: the view takes the document, the menus take actions from the
// view, the toolbar reuses the menus' actions and the toggle item among them, and updateRecentMenu
// inserts at the anchor createMenus sets.
CMainFrame::CMainFrame(UserPrompt& prompt, Options options, QWidget* parent)
    : QMainWindow(parent), m_prompt(prompt) {
    InitKorvelResources();
    setWindowIcon(QIcon(QStringLiteral(":/korvel/icons/korvel-app.svg")));
    if (options.showSplash) showSplash();
    m_doc = new CQuendroDoc(this);
    m_pView = new CQuendroView(*m_doc, m_prompt, this);
    setCentralWidget(m_pView);
    m_pView->setMinimumSize(kMinimumViewSize);
    createMenus();
    createToolBar();
    createStatusBar();
    setAcceptDrops(true);

    connect(m_doc, &CQuendroDoc::modelReplaced, m_pView, &CQuendroView::refreshAll);
    connect(m_doc, &CQuendroDoc::titleChanged, this, &CMainFrame::updateTitle);
    connect(m_pView, &CQuendroView::statusNote, statusBar(), [this](const QString& text) { statusBar()->showMessage(text); });
    updateTitle();
    updateRecentMenu();
    setupLanguage(options);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::showSplash() {
    auto* splash = new CSplashScreenEx;
    if (splash->Create(this, CSplashScreenEx::kDefaultTimeoutMs, CSplashScreenEx::kStyleAll) &&
        splash->SetBitmap(CSplashScreenEx::defaultPicture(), QColor(255, 255, 255))) {
        splash->Show();
    } else {
        splash->deleteLater();
    }
}

QAction* CMainFrame::action(int id) const { return m_pView->action(id); }

// Registers the command with the view, so action(id) finds it from then on. A null menu leaves the
// placing to the caller, as updateRecentMenu needs to insert at a chosen position.
QAction* CMainFrame::addCommand(QMenu* menu, int id, const QString& text) {
    QAction* action = m_pView->commands().add(id, text);
    if (menu) menu->addAction(action);
    return action;
}

void CMainFrame::createMenus() {
    QMenuBar* bar = menuBar();
    // Menus carry their identity as an object name: a language file finds its menu
    // by it, never by its title or its position in the menu bar.
    const auto addMenu = [bar](int which, const QString& text) {
        QMenu* menu = bar->addMenu(text);
        menu->setObjectName(LanguageApplier::menuObjectName(which));
        return menu;
    };
    m_fileMenu = addMenu(lang::kFileMenu, QStringLiteral("&File"));
    addCommand(m_fileMenu, cmd::kFileNew, QStringLiteral("&New\tCtrl+N"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    addCommand(m_fileMenu, cmd::kFileOpen, QStringLiteral("&Open...\tCtrl+O"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    addCommand(m_fileMenu, cmd::kFileSave, QStringLiteral("&Save\tCtrl+S"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    addCommand(m_fileMenu, cmd::kFileSaveAs, QStringLiteral("Save &As..."));
    m_fileMenu->addSeparator();
    // The list as CSV and on paper; the view's commands, owned by it.
    new ListExchangeCommands(*m_pView);
    for (int id : {cmd::kFileImportCsv, cmd::kFileExportCsv}) m_fileMenu->addAction(action(id));
    m_fileMenu->addSeparator();
    for (int id : {cmd::kFilePrint, cmd::kFilePrintPreview}) m_fileMenu->addAction(action(id));
    m_fileMenu->addSeparator();
    // Recent files are inserted before this separator, so they stay between it and the one above,
    // ahead of Exit, however often the list is rebuilt.
    m_recentAnchor = m_fileMenu->addSeparator();
    addCommand(m_fileMenu, cmd::kAppExit, QStringLiteral("E&xit"));
    connect(action(cmd::kFileNew), &QAction::triggered, this, &CMainFrame::onFileNew);
    connect(action(cmd::kFileOpen), &QAction::triggered, this, &CMainFrame::onFileOpen);
    connect(action(cmd::kFileSave), &QAction::triggered, this, &CMainFrame::onFileSave);
    connect(action(cmd::kFileSaveAs), &QAction::triggered, this, &CMainFrame::onFileSaveAs);
    connect(action(cmd::kAppExit), &QAction::triggered, this, &QWidget::close);

    // The view's commands, placed in the menu bar.
    const auto place = [this](QMenu* menu, std::initializer_list<int> ids) {
        for (int id : ids) menu->addAction(action(id));
    };
    place(addMenu(lang::kEditMenu, QStringLiteral("&Edit")), {cmd::kEditUndo, cmd::kEditRedo});
    QMenu* satellite = addMenu(lang::kSatelliteMenu, QStringLiteral("Satellite"));
    place(satellite, {cmd::kSatAdd, cmd::kSatEdit, cmd::kSatDelete});
    satellite->addSeparator();
    place(satellite, {cmd::kSatImportTransponders});
    place(addMenu(lang::kTransponderMenu, QStringLiteral("Transponder")), {cmd::kTpAdd, cmd::kTpEdit, cmd::kTpDelete});
    QMenu* channel = addMenu(lang::kChannelMenuBar, QStringLiteral("Channel"));
    place(channel, {cmd::kChannelAdd, cmd::kChannelEdit, cmd::kChannelDelete, cmd::kChannelMoveTo, cmd::kChannelGoTo,
                    cmd::kChannelFind});
    // The channel list tools come last, so every earlier item keeps its place.
    channel->addSeparator();
    channel->addMenu(m_pView->sortMenu());
    channel->addMenu(m_pView->tidyMenu());
    place(channel, {cmd::kChannelOrderLike});

    QMenu* view = addMenu(lang::kViewMenu, QStringLiteral("&View"));
    QAction* toolbar = addCommand(view, cmd::kViewToolbar, QStringLiteral("&Toolbar"));
    QAction* statusbar = addCommand(view, cmd::kViewStatusBar, QStringLiteral("&Status Bar"));
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    statusbar->setCheckable(true);
    statusbar->setChecked(true);
    // Connected after setChecked, so the initial tick triggers nothing. The toolbar's item is
    // connected in createToolBar, since m_toolBar does not exist yet.
    connect(statusbar, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    view->addSeparator();
    view->addMenu(m_pView->charsetMenu());

    place(addMenu(lang::kConnectionMenu, QStringLiteral("&Connection")), {cmd::kSerialConnection, cmd::kInternetConnection});

    QMenu* help = addMenu(lang::kHelpMenu, QStringLiteral("&Help"));
    connect(addCommand(help, cmd::kAppAbout, QStringLiteral("&About %1...").arg(kFrameTitle)), &QAction::triggered, this,
            &CMainFrame::onAppAbout);

    place(addMenu(lang::kLanguageMenu, QStringLiteral("Language")), {cmd::kLanguageOpen});
}

void CMainFrame::createToolBar() {
    m_toolBar = addToolBar(QStringLiteral("Standard"));
    // saveState and restoreState recognise a toolbar by its object name; without it the remembered
    // position would not be restored.
    m_toolBar->setObjectName("mainToolBar");
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (int id : kToolBarButtons) {
        if (id == 0) {
            m_toolBar->addSeparator();
        } else {
            m_toolBar->addAction(action(id));
        }
    }
    QAction* toggle = action(cmd::kViewToolbar);
    // The item and the toolbar drive each other. This ends after one round, because setChecked
    // with the state the item already has emits no toggled signal.
    connect(toggle, &QAction::toggled, m_toolBar, &QWidget::setVisible);
    connect(m_toolBar, &QToolBar::visibilityChanged, toggle, [toggle, this](bool visible) {
        // A closed floating toolbar unchecks the item; hiding the whole window does not.
        if (isVisible()) toggle->setChecked(visible);
    });
}

void CMainFrame::createStatusBar() {
    QStatusBar* bar = statusBar();
    // A normal status-bar widget is hidden while a prompt is shown and comes back after.
    auto* idle = new QLabel(QStringLiteral("Ready"), bar);
    idle->setObjectName("readyPane");
    bar->addWidget(idle, 1);
    for (const char* text : {"CAP", "NUM", "SCRL"}) {
        auto* pane = new QLabel(QString::fromLatin1(text), bar);
        pane->setObjectName(QStringLiteral("%1Pane").arg(QString::fromLatin1(text)));
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(pane->text()) + 12);
        // Qt cannot read the lock-key states, so the indicators stay greyed.
        pane->setEnabled(false);
        bar->addPermanentWidget(pane);
    }
}

void CMainFrame::updateTitle() { setWindowTitle(kFrameTitle + QStringLiteral(" - ") + m_doc->title()); }

// Rebuilds the block from m_recent. Actions that carry an id in their data are registered commands
// and are removed through the view, which frees the id for the entries added below; the
// placeholder has no data and is deleted directly.
void CMainFrame::updateRecentMenu() {
    for (QAction* a : m_recentActions) {
        if (a->data().isValid()) {
            m_pView->commands().remove(a->data().toInt());
        } else {
            delete a;
        }
    }
    m_recentActions.clear();
    const QStringList& files = m_recent.files();
    if (files.isEmpty()) {
        auto* placeholder = new QAction(QStringLiteral("Recent File"), this);
        placeholder->setEnabled(false);
        m_fileMenu->insertAction(m_recentAnchor, placeholder);
        m_recentActions.append(placeholder);
        return;
    }
    for (int i = 0; i < files.size(); ++i) {
        // Ids and key digits follow the position: the first file gets kFileMru1 and "&1", the
        // third kFileMru1 + 2 and "&3".
        const int id = cmd::kFileMru1 + i;
        QAction* a = addCommand(nullptr, id, QStringLiteral("&%1 %2").arg(i + 1).arg(DisplayFileName(files[i])));
        m_fileMenu->insertAction(m_recentAnchor, a);
        // Captures the position, not the path, so the entry is right only while the menu matches
        // m_recent; each change to the list here is followed by updateRecentMenu.
        connect(a, &QAction::triggered, this, [this, i] { onFileRecent(i); });
        m_recentActions.append(a);
    }
}

// Returns false when the file could not be opened or the user cancelled at unsaved changes. Only
// the first name is used; without one the document starts new.
bool CMainFrame::processCommandLine(const QStringList& arguments) {
    // main has read the options: what is left are file names, whatever their first letter.
    if (!arguments.isEmpty()) return openDocumentFile(arguments.first());
    m_doc->newDocument();
    return true;
}

void CMainFrame::showAsRemembered() {
    const std::optional<WindowSettings> remembered = WindowSettings::load();
    // No stored settings and geometry that Qt refuses are treated alike: maximised, with three
    // quarters of the available screen as the normal size, for example 1440 x 780 on 1920 x 1040.
    if (!remembered || !restoreGeometry(remembered->geometry)) {
        // The size the window takes when it leaves the maximised state.
        resize(screen()->availableSize() * 3 / 4);
        showMaximized();
        return;
    }
    restoreState(remembered->state);
    // The frame is not shown yet, so isVisible would be false for every child; isHidden tells
    // whether the toolbar itself was hidden. For the same reason the visibilityChanged handler has
    // not followed restoreState, and the item is set by hand.
    action(cmd::kViewToolbar)->setChecked(!m_toolBar->isHidden());
    action(cmd::kViewStatusBar)->setChecked(remembered->statusBarVisible);
    show();
}

void CMainFrame::rememberWindow() const {
    WindowSettings{saveGeometry(), saveState(), !statusBar()->isHidden()}.save();
}

// True means the caller may discard the current model: nothing was changed, the user chose No, or
// saving worked. Yes passes on the result of onFileSave, so a failed save or a cancelled Save As
// counts as Cancel and the changes stay in the editor.
bool CMainFrame::saveModified() {
    if (!m_doc->isModified()) return true;
    const QString name = m_doc->pathName().isEmpty() ? m_doc->title() : DisplayFileName(m_doc->pathName());
    switch (m_prompt.askYesNoCancel(this, QStringLiteral("Save changes to %1?").arg(name), kAppTitle)) {
    case UserPrompt::Answer::Yes:
        return onFileSave();
    case UserPrompt::Answer::No:
        return true;
    default:
        return false;
    }
}

void CMainFrame::onFileNew() {
    if (saveModified()) m_doc->newDocument();
}

void CMainFrame::onFileOpen() {
    const QString path = m_prompt.openFileName(this, QStringLiteral("Open"), kFileFilter);
    if (!path.isEmpty()) openDocumentFile(path);
}

bool CMainFrame::openDocumentFile(const QString& path) {
    if (!saveModified()) return false;
    // saveModified has to come first, because openDocument replaces the model. The path is added
    // to the recent files only after a successful load.
    return reportOrRemember(m_doc->openDocument(path), path);
}

void CMainFrame::onFileRecent(int index) {
    if (index < 0 || index >= m_recent.files().size()) return;
    const QString path = m_recent.files()[index];
    // An entry is dropped only if opening failed and the file is gone. After a cancelled save
    // question or a read error it stays as long as the file exists.
    if (!openDocumentFile(path) && !FileNameExists(path)) {
        m_recent.remove(path);
        updateRecentMenu();
    }
}

bool CMainFrame::saveTo(const QString& path) { return reportOrRemember(m_doc->saveDocument(path), path); }

// Common end of loading and saving: an empty error means success. On failure the message is shown
// in the loaded language, and neither the recent list nor rememberForFile is touched.
bool CMainFrame::reportOrRemember(const QString& error, const QString& path) {
    if (!error.isEmpty()) {
        m_prompt.showMessage(this, FileErrorMessage(error.toStdString(), m_pView->languageTable()), kAppTitle);
        return false;
    }
    m_recent.add(path);
    updateRecentMenu();
    m_pView->charsetCommands().rememberForFile();
    return true;
}

bool CMainFrame::onFileSave() {
    // A document without a path has no file to write to, so Save becomes Save As; its false on
    // cancel reaches saveModified.
    if (m_doc->pathName().isEmpty()) return onFileSaveAs();
    return saveTo(m_doc->pathName());
}

bool CMainFrame::onFileSaveAs() {
    const QString suggested = m_doc->pathName().isEmpty() ? m_doc->title() + QStringLiteral(".qnd") : m_doc->pathName();
    QString path = m_prompt.saveFileName(this, QStringLiteral("Save As"), suggested, kFileFilter);
    if (path.isEmpty()) return false;
    // A name without an extension gets one: "list" becomes "list.qnd", while "list.old" is kept,
    // and so is "my.list", whose "list" counts as the extension.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".qnd");
    return saveTo(path);
}

void CMainFrame::onAppAbout() {
    CAboutDlg about(this);
    m_prompt.execDialog(about);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (saveModified()) {
        rememberWindow();
        event->accept();
    } else {
        event->ignore();
    }
}

namespace {

// A dropped file is only read: the drop is taken as a copy whatever the source
// proposes, so a source that honours Move never deletes the user's file.
bool AcceptAsCopy(QDropEvent* event) {
    if (!(event->possibleActions() & Qt::CopyAction)) return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data && data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            // One local file among the URLs is enough to accept the drag; dropEvent skips the
            // others.
            if (url.isLocalFile() && AcceptAsCopy(event)) return;
        }
    }
    event->ignore();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event) {
    // Each move carries its own drop action, so copy is set again here. The URLs are not checked
    // again, since moves follow only after dragEnterEvent has accepted.
    if (!AcceptAsCopy(event)) event->ignore();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls() || !AcceptAsCopy(event)) {
        event->ignore();
        return;
    }
    activateWindow();
    // As with Open, one file after the other; the last one opened stays.
    for (const QUrl& url : data->urls()) {
        // Stops at the first file that fails or is cancelled: with a, b and c dropped and b
        // unreadable, c is not tried. URLs that are not local are passed over.
        if (url.isLocalFile() && !openDocumentFile(LocalFileOfUrl(url))) break;
    }
}
