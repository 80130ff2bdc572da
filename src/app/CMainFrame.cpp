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
#include "view/CommandActions.h"
#include "view/ViewLayout.h"

namespace {

namespace lang = korvel::lang;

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

CMainFrame::CMainFrame(UserPrompt& prompt, Options options, QWidget* parent)
    : QMainWindow(parent), m_Prompt(prompt) {
    InitKorvelResources();
    setWindowIcon(QIcon(QStringLiteral(":/korvel/icons/korvel-app.svg")));
    if (options.showSplash) showSplash();
    m_pDoc = new CQuendroDoc(this);
    m_pView = new CQuendroView(*m_pDoc, m_Prompt, this);
    setCentralWidget(m_pView);
    m_pView->setMinimumSize(kMinimumViewSize);
    createMenus();
    createToolBar();
    createStatusBar();
    setAcceptDrops(true);

    connect(m_pDoc, &CQuendroDoc::modelReplaced, m_pView, &CQuendroView::refreshAll);
    connect(m_pDoc, &CQuendroDoc::titleChanged, this, &CMainFrame::updateTitle);
    connect(m_pView, &CQuendroView::statusNote, statusBar(), [this](const QString& text) { statusBar()->showMessage(text); });
    updateTitle();
    updateRecentMenu();
    setupLanguage(options);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::showSplash() {
    auto* splash = new CSplashScreenEx;
    if (splash->Create(this, CSplashScreenEx::kDefaultTimeoutMs, CSplashScreenEx::kStyleAll) &&
        splash->SetBitmap(CSplashScreenEx::DefaultPicture(), QColor(255, 255, 255))) {
        splash->Show();
    } else {
        splash->deleteLater();
    }
}

QAction* CMainFrame::action(int id) const { return m_pView->action(id); }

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
    m_FileMenu = addMenu(lang::kFileMenu, QStringLiteral("&File"));
    addCommand(m_FileMenu, cmd::kFileNew, QStringLiteral("&New\tCtrl+N"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    addCommand(m_FileMenu, cmd::kFileOpen, QStringLiteral("&Open...\tCtrl+O"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    addCommand(m_FileMenu, cmd::kFileSave, QStringLiteral("&Save\tCtrl+S"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    addCommand(m_FileMenu, cmd::kFileSaveAs, QStringLiteral("Save &As..."));
    m_FileMenu->addSeparator();
    m_RecentAnchor = m_FileMenu->addSeparator();
    addCommand(m_FileMenu, cmd::kAppExit, QStringLiteral("E&xit"));
    connect(action(cmd::kFileNew), &QAction::triggered, this, &CMainFrame::OnFileNew);
    connect(action(cmd::kFileOpen), &QAction::triggered, this, &CMainFrame::OnFileOpen);
    connect(action(cmd::kFileSave), &QAction::triggered, this, &CMainFrame::OnFileSave);
    connect(action(cmd::kFileSaveAs), &QAction::triggered, this, &CMainFrame::OnFileSaveAs);
    connect(action(cmd::kAppExit), &QAction::triggered, this, &QWidget::close);

    // The view's commands, placed in the menu bar.
    const auto place = [this](QMenu* menu, std::initializer_list<int> ids) {
        for (int id : ids) menu->addAction(action(id));
    };
    // Edit takes no language slot, so it has no identity of the slot table.
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("editMenu"));
    place(edit, {cmd::kEditUndo, cmd::kEditRedo});
    place(addMenu(lang::kSatelliteMenu, QStringLiteral("Satellite")), {cmd::kSatAdd, cmd::kSatEdit, cmd::kSatDelete});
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
    connect(statusbar, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });

    place(addMenu(lang::kConnectionMenu, QStringLiteral("&Connection")), {cmd::kSerialConnection, cmd::kInternetConnection});

    QMenu* help = addMenu(lang::kHelpMenu, QStringLiteral("&Help"));
    connect(addCommand(help, cmd::kAppAbout, QStringLiteral("&About %1...").arg(kFrameTitle)), &QAction::triggered, this,
            &CMainFrame::OnAppAbout);

    place(addMenu(lang::kLanguageMenu, QStringLiteral("Language")), {cmd::kLanguageOpen});
}

void CMainFrame::createToolBar() {
    m_ToolBar = addToolBar(QStringLiteral("Standard"));
    m_ToolBar->setObjectName("mainToolBar");
    m_ToolBar->setIconSize(QSize(16, 16));
    m_ToolBar->setMovable(true);
    m_ToolBar->setFloatable(true);
    m_ToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (int id : kToolBarButtons) {
        if (id == 0) {
            m_ToolBar->addSeparator();
        } else {
            m_ToolBar->addAction(action(id));
        }
    }
    QAction* toggle = action(cmd::kViewToolbar);
    connect(toggle, &QAction::toggled, m_ToolBar, &QWidget::setVisible);
    connect(m_ToolBar, &QToolBar::visibilityChanged, toggle, [toggle, this](bool visible) {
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

void CMainFrame::updateTitle() { setWindowTitle(kFrameTitle + QStringLiteral(" - ") + m_pDoc->title()); }

void CMainFrame::updateRecentMenu() {
    for (QAction* a : m_RecentActions) {
        if (a->data().isValid()) {
            m_pView->commands().remove(a->data().toInt());
        } else {
            delete a;
        }
    }
    m_RecentActions.clear();
    const QStringList& files = m_Recent.files();
    if (files.isEmpty()) {
        auto* placeholder = new QAction(QStringLiteral("Recent File"), this);
        placeholder->setEnabled(false);
        m_FileMenu->insertAction(m_RecentAnchor, placeholder);
        m_RecentActions.append(placeholder);
        return;
    }
    for (int i = 0; i < files.size(); ++i) {
        const int id = cmd::kFileMru1 + i;
        QAction* a = addCommand(nullptr, id, QStringLiteral("&%1 %2").arg(i + 1).arg(DisplayFileName(files[i])));
        m_FileMenu->insertAction(m_RecentAnchor, a);
        connect(a, &QAction::triggered, this, [this, i] { OnFileRecent(i); });
        m_RecentActions.append(a);
    }
}

bool CMainFrame::processCommandLine(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('-'))) continue;
        return OpenDocumentFile(argument);
    }
    m_pDoc->newDocument();
    return true;
}

void CMainFrame::showAsRemembered() {
    const std::optional<WindowSettings> remembered = WindowSettings::Load();
    if (!remembered || !restoreGeometry(remembered->geometry)) {
        // The size the window takes when it leaves the maximised state.
        resize(screen()->availableSize() * 3 / 4);
        showMaximized();
        return;
    }
    restoreState(remembered->state);
    action(cmd::kViewToolbar)->setChecked(!m_ToolBar->isHidden());
    action(cmd::kViewStatusBar)->setChecked(remembered->statusBarVisible);
    show();
}

void CMainFrame::rememberWindow() const {
    WindowSettings{saveGeometry(), saveState(), !statusBar()->isHidden()}.save();
}

bool CMainFrame::SaveModified() {
    if (!m_pDoc->isModified()) return true;
    const QString name = m_pDoc->pathName().isEmpty() ? m_pDoc->title() : DisplayFileName(m_pDoc->pathName());
    switch (m_Prompt.askYesNoCancel(this, QStringLiteral("Save changes to %1?").arg(name), kAppTitle)) {
    case UserPrompt::Answer::Yes:
        return OnFileSave();
    case UserPrompt::Answer::No:
        return true;
    default:
        return false;
    }
}

void CMainFrame::OnFileNew() {
    if (SaveModified()) m_pDoc->newDocument();
}

void CMainFrame::OnFileOpen() {
    const QString path = m_Prompt.openFileName(this, QStringLiteral("Open"), kFileFilter);
    if (!path.isEmpty()) OpenDocumentFile(path);
}

bool CMainFrame::OpenDocumentFile(const QString& path) {
    if (!SaveModified()) return false;
    return reportOrRemember(m_pDoc->openDocument(path), path);
}

void CMainFrame::OnFileRecent(int index) {
    if (index < 0 || index >= m_Recent.files().size()) return;
    const QString path = m_Recent.files()[index];
    if (!OpenDocumentFile(path) && !FileNameExists(path)) {
        m_Recent.remove(path);
        updateRecentMenu();
    }
}

bool CMainFrame::saveTo(const QString& path) { return reportOrRemember(m_pDoc->saveDocument(path), path); }

bool CMainFrame::reportOrRemember(const QString& error, const QString& path) {
    if (!error.isEmpty()) {
        m_Prompt.showMessage(this, error, kAppTitle);
        return false;
    }
    m_Recent.add(path);
    updateRecentMenu();
    return true;
}

bool CMainFrame::OnFileSave() {
    if (m_pDoc->pathName().isEmpty()) return OnFileSaveAs();
    return saveTo(m_pDoc->pathName());
}

bool CMainFrame::OnFileSaveAs() {
    const QString suggested = m_pDoc->pathName().isEmpty() ? m_pDoc->title() + QStringLiteral(".qnd") : m_pDoc->pathName();
    QString path = m_Prompt.saveFileName(this, QStringLiteral("Save As"), suggested, kFileFilter);
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".qnd");
    return saveTo(path);
}

void CMainFrame::OnAppAbout() {
    CAboutDlg about(this);
    m_Prompt.execDialog(about);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (SaveModified()) {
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
            if (url.isLocalFile() && AcceptAsCopy(event)) return;
        }
    }
    event->ignore();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event) {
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
        if (url.isLocalFile() && !OpenDocumentFile(LocalFileOfUrl(url))) break;
    }
}
