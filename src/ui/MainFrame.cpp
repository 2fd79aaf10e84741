/*
 * Builds the main window from a CommandTable: menu bars, keys, a toolbar and a status bar. Each
 * action carries a command id and sends it through Route, which tries the active view, the active
 * window's DocumentCommands, the frame and then the application. StateOf walks the same route to
 * enable and check actions. It runs when each menu opens, and every 250 ms for the toolbar and
 * panes. Child windows are CChildFrames in a QMdiArea; m_documentTargets maps each child to its
 * document's commands, which ties windows to documents for routing, titling and closing. While
 * m_closingDocument is set, a closing window does not ask about saving.
 */
#include "ui/MainFrame.h"

#include <algorithm>
#include <set>

#include <QActionGroup>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "document/DibDoc.h"
#include "platform/Shell.h"
#include "ui/ChildFrame.h"
#include "ui/CommandIds.h"
#include "ui/DocumentCommands.h"
#include "ui/LockKeys.h"
#include "ui/ProgramResources.h"
#include "ui/QtShell.h"
#include "ui/QtText.h"
#include "ui/SpectrumWindow.h"
#include "view/ViewLayout.h"

namespace {

// The main window's title; while a child is active, " - " and the document's title follow it.
const QString kFrameTitle = QStringLiteral("Bitmap Ondulix Modification");
// The text that sets the width of the size pane, and what the pane shows before the first idle update.
const QString kSizePaneWidthText = QStringLiteral("initial length of the string");
const QString kSizePaneStartText = QStringLiteral("_______________");
const QString kIdleMessage = QStringLiteral("Ready");
// The idle timer's period, which is also the longest delay before a renamed document or a lock-key
// change shows.
constexpr int kIdleIntervalMs = 250;
// These must match MenuBar ids in the command table. For an id the table lacks, Menus returns an
// empty list and ShowMenu leaves the bar empty.
constexpr int kMenuDocument = 3;
constexpr int kMenuFrame = 2;

// The item text without its access key, for tooltips.
QString PlainLabel(const std::string& text) {
    // A doubled "&&" stands for a literal ampersand. It is parked as \x01 while the single
    // access-key markers are removed, then put back. Example: "&Save && Close" becomes "Save &
    // Close".
    QString label = FromUtf8(SplitItemText(text).label);
    label.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    label.remove(QLatin1Char('&'));
    label.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return label.trimmed();
}

// A key of the key table without Ctrl, Shift or Alt reaches its command only from a picture view.
bool IsViewKey(const QKeySequence& key) {
    // Only the first chord's modifiers are checked. An empty sequence is never a view key, so it
    // ends up among the frame's actions.
    return !key.isEmpty() && (key[0].keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) == 0;
}

// The label and icon of a toolbar button from the first menu item of its command.
const MenuLine* FirstItem(const CommandTable& table, int id) {
    // Searches every menu bar in table order, so a command found on several menus takes its text
    // from the first. Returns null when no menu has the command, and the button then gets no
    // label.
    for (const MenuBar& bar : table.menus) {
        for (const Popup& popup : bar.popups) {
            const auto it = std::ranges::find(popup.lines, id, &MenuLine::id);
            if (it != popup.lines.end()) {
                return &*it;
            }
        }
    }
    return nullptr;
}

QIcon ToolbarIcon(const std::string& name) {
    const QString qname = FromUtf8(name);
    const QIcon icon = ResourceIcon(qname);
    // A resource icon of that name comes first; the desktop theme's icon is the fallback and may
    // itself be null.
    return icon.isNull() ? QIcon::fromTheme(qname) : icon;
}

QtShell* ProgramShell() {
    // Null when the current shell is not a QtShell; callers then skip the recent files and the
    // main-window registration.
    return dynamic_cast<QtShell*>(&CurrentShell());
}

}  // namespace

// An empty portable spelling gives an empty hint. A spelling Qt cannot parse is shown as it is
// rather than dropped.
QString KeyHintText(const std::string& hint) {
    const std::string portable = HintToPortableKey(hint);
    if (portable.empty()) {
        return {};
    }
    const QKeySequence key(FromUtf8(portable), QKeySequence::PortableText);
    return key.isEmpty() ? FromUtf8(portable) : key.toString(QKeySequence::NativeText);
}

CMainFrame::CMainFrame(const CommandTable& table, CommandTarget& application, ViewMaker makeView)
    : m_table(table), m_application(application), m_makeView(std::move(makeView)) {
    // The order matters. Menus and keys are built from the table before ShowMenu picks the frame's
    // bar. The toolbar and status bar exist before the idle timer starts, because OnIdle writes to
    // both.
    setObjectName(QStringLiteral("CMainFrame"));
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_area);
    setAcceptDrops(true);
    BuildMenus();
    BuildKeys();
    BuildToolBar();
    BuildStatusBar();
    ShowMenu(kMenuFrame);
    UpdateFrameTitle();
    resize(900, 650);

    connect(m_area, &QMdiArea::subWindowActivated, this, [this] { OnActiveChildChanged(); });
    connect(&m_idleTimer, &QTimer::timeout, this, &CMainFrame::OnIdle);
    m_idleTimer.start(kIdleIntervalMs);
    // Registers this window and its area with the shell; skipped when the shell is not a QtShell.
    if (QtShell* shell = ProgramShell()) {
        shell->SetMainWindow(this, m_area);
    }
}

CMainFrame::~CMainFrame() {
    // Stopped first, so no OnIdle runs on a frame that is being destroyed.
    m_idleTimer.stop();
    // The child windows go first, quietly: nobody is asked any more, and the frame hears of none.
    m_closingDocument = true;
    // Closed windows wait for their deletion outside the list: take them all.
    for (CChildFrame* window : m_area->findChildren<CChildFrame*>()) {
        window->disconnect(this);
        delete window;
    }
}

const std::vector<QMenu*>& CMainFrame::Menus(int menuId) const {
    // A static empty list for an unknown id, so the returned reference always refers to a living
    // object.
    static const std::vector<QMenu*> kNone;
    const auto it = m_menus.find(menuId);
    return it != m_menus.end() ? it->second : kNone;
}

// --- Menus, keys, toolbar and status bar -----------------------------------------------------

void CMainFrame::BuildMenus() {
    for (const MenuBar& bar : m_table.menus) {
        // operator[] creates the entry even for a bar without popups, so Menus finds every id in
        // the table.
        std::vector<QMenu*>& menus = m_menus[bar.id];
        for (const Popup& popup : bar.popups) {
            menus.push_back(BuildPopup(popup));
        }
    }
}

QMenu* CMainFrame::BuildPopup(const Popup& popup) {
    // Menus are parented to the frame, not to the menu bar. ShowMenu's clear() only takes them off
    // the bar, so they survive switching between bars.
    auto* menu = new QMenu(FromUtf8(popup.text), this);
    for (const MenuLine& line : popup.lines) {
        if (line.IsSeparator()) {
            menu->addSeparator();
            continue;
        }
        const ItemText item = SplitItemText(line.text);
        QString text = FromUtf8(item.label);
        if (!item.hint.empty()) {
            // The tab makes Qt show the hint right-aligned. The hint is only text; the working key
            // binding comes from BuildKeys.
            text += QLatin1Char('\t') + KeyHintText(item.hint);
        }
        QAction* action = MakeCommandAction(line.id, text, menu);
        menu->addAction(action);
    }
    // Enabled states, check marks and the recent-file and window lists are refreshed only when the
    // menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { OnMenuAboutToShow(menu); });
    return menu;
}

QAction* CMainFrame::MakeCommandAction(int id, const QString& text, QObject* parent) {
    auto* action = new QAction(text, parent);
    // The id in data() is how UpdateActionStates, FillRecentFiles and FillWindowList recognise
    // actions later. An action without data reads as 0.
    action->setData(id);
    if (const CommandInfo* command = m_table.Find(id)) {
        action->setStatusTip(FromUtf8(command->prompt));
        if (!command->tooltip.empty()) {
            action->setToolTip(FromUtf8(command->tooltip));
        }
    }
    // Only these ids get a check mark. The range assumes that ID_VIEW_FIT through ID_VIEW_400 are
    // consecutive ids.
    if (id == ID_ASK_BEFORE_DELETE || id == ID_VIEW_TOOLBAR || id == ID_VIEW_STATUS_BAR ||
        (id >= ID_VIEW_FIT && id <= ID_VIEW_400)) {
        action->setCheckable(true);
    }
    // Every menu and toolbar trigger goes through Route, so the handler is chosen from whichever
    // child is active at the moment of the click.
    connect(action, &QAction::triggered, this, [this, id] { Route(id); });
    return action;
}

void CMainFrame::BuildKeys() {
    for (const KeyBinding& binding : m_table.keys) {
        // Table keys are parsed in Qt's portable spelling.
        const QKeySequence key(FromUtf8(binding.key), QKeySequence::PortableText);
        if (IsViewKey(key)) {
            continue;  // bound on each picture view (AddChildWindow)
        }
        auto* action = new QAction(this);
        action->setData(binding.id);
        action->setShortcut(key);
        // WindowShortcut makes the key work anywhere in the frame, including inside child windows.
        action->setShortcutContext(Qt::WindowShortcut);
        const int id = binding.id;
        connect(action, &QAction::triggered, this, [this, id] {
            // A key is not greyed the way a menu item is, so the command's state is checked here
            // before routing.
            if (StateOf(id).enabled) {
                Route(id);
            }
        });
        addAction(action);
    }
    // The desktop's keys for child windows: Ctrl+F4 closes the active one (the File menu
    // shows it beside Close), Ctrl+F6 and Ctrl+Shift+F6 go to the next and the previous.
    const struct {
        QKeyCombination key;
        void (QMdiArea::*slot)();
    } childKeys[] = {{Qt::CTRL | Qt::Key_F4, &QMdiArea::closeActiveSubWindow},
                     {Qt::CTRL | Qt::Key_F6, &QMdiArea::activateNextSubWindow},
                     {Qt::CTRL | Qt::SHIFT | Qt::Key_F6, &QMdiArea::activatePreviousSubWindow}};
    // These keys bypass Route and StateOf and act on the area directly.
    for (const auto& childKey : childKeys) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(childKey.key));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, m_area, childKey.slot);
        addAction(action);
    }
}

void CMainFrame::BuildToolBar() {
    m_toolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(16, 16));
    for (const MenuLine& button : m_table.toolbar) {
        if (button.IsSeparator()) {
            m_toolBar->addSeparator();
            continue;
        }
        const MenuLine* item = FirstItem(m_table, button.id);
        // The button's own text names its icon. Its label comes from the matching menu item,
        // without the access key and key hint.
        QAction* action = MakeCommandAction(button.id, item ? PlainLabel(item->text) : QString(), m_toolBar);
        action->setIcon(ToolbarIcon(button.text));
        m_toolBar->addAction(action);
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    m_sizePane = new QLabel(kSizePaneStartText, bar);
    m_sizePane->setObjectName(QStringLiteral("sizePane"));
    m_sizePane->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Frame width and label margin on both sides, plus the contents margins, so the text itself
    // gets its full advance width.
    const int margins = 2 * m_sizePane->frameWidth() + m_sizePane->contentsMargins().left() +
                        m_sizePane->contentsMargins().right() + 2 * m_sizePane->margin();
    // As wide as the designed text, and wider when a large picture's size would not fit.
    m_sizePane->setMinimumWidth(m_sizePane->fontMetrics().horizontalAdvance(kSizePaneWidthText) + margins);
    // With a Fixed policy the pane takes its text's size hint, but never less than the minimum
    // width set above.
    m_sizePane->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    bar->addPermanentWidget(m_sizePane);
    // This order must match the lit[] array in OnIdle: caps, num, scroll.
    for (const char* name : {"CAP", "NUM", "SCRL"}) {
        auto* pane = new QLabel(QString::fromLatin1(name), bar);
        pane->setObjectName(QString::fromLatin1(name));
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A disabled pane is drawn greyed, which marks an unlit lock key; OnIdle enables the pane
        // while the key is on.
        pane->setEnabled(false);
        bar->addPermanentWidget(pane);
        m_lockPanes.push_back(pane);
    }
    // When a temporary message such as a status tip ends, the bar's message becomes empty and
    // "Ready" is shown again.
    connect(bar, &QStatusBar::messageChanged, this, [bar](const QString& message) {
        if (message.isEmpty()) {
            bar->showMessage(kIdleMessage);
        }
    });
    bar->showMessage(kIdleMessage);
}

void CMainFrame::ShowMenu(int menuId) {
    // Skipping an unchanged id avoids clearing and refilling the bar each time the active window
    // changes within the same mode.
    if (menuId == m_currentMenu) {
        return;
    }
    // m_currentMenu starts at 0, so the constructor's first call always fills the bar.
    m_currentMenu = menuId;
    menuBar()->clear();
    for (QMenu* menu : Menus(menuId)) {
        menuBar()->addMenu(menu);
    }
}

void CMainFrame::OnMenuAboutToShow(QMenu* menu) {
    // Runs for every popup; each Fill step returns at once on a menu without its marker item.
    // States are updated after the lists, so newly added recent-file actions get their states too.
    FillRecentFiles(menu);
    FillWindowList(menu);
    UpdateActionStates(menu->actions());
}

// The recent files take the place of the "Recent File" placeholder; the placeholder
// stays, greyed, while the list is empty.
void CMainFrame::FillRecentFiles(QMenu* menu) {
    QAction* placeholder = nullptr;
    for (QAction* action : menu->actions()) {
        const int id = action->data().toInt();
        // The placeholder is the table's own ID_FILE_MRU_FILE1 action. Entries left from an
        // earlier opening carry the "recent" mark and share that id, so the mark tells them apart.
        if (id == ID_FILE_MRU_FILE1 && !action->property("recent").toBool()) {
            placeholder = action;
        } else if (action->property("recent").toBool()) {
            menu->removeAction(action);
            // Deleted later rather than at once, because this runs inside the menu's aboutToShow
            // signal.
            action->deleteLater();
        }
    }
    if (placeholder == nullptr) {
        return;
    }
    const QtShell* shell = ProgramShell();
    const QStringList files = shell ? shell->RecentFiles() : QStringList();
    placeholder->setVisible(files.isEmpty());
    // Adds at most kRecentFileCount entries, each inserted before the placeholder so the order is
    // kept. Entry i gets the id ID_FILE_MRU_FILE1 + i. Example: two files give "&1 first" with
    // ID_FILE_MRU_FILE1 and "&2 second" with ID_FILE_MRU_FILE1 + 1.
    for (int i = 0; i < files.size() && i < QtShell::kRecentFileCount; ++i) {
        const QString text = QStringLiteral("&%1 %2").arg(i + 1).arg(files[i]);
        QAction* action = MakeCommandAction(ID_FILE_MRU_FILE1 + i, text, menu);
        action->setProperty("recent", true);
        menu->insertAction(placeholder, action);
    }
}

// The Window menu ends with the list of child windows, the active one checked.
void CMainFrame::FillWindowList(QMenu* menu) {
    const QList<QAction*> actions = menu->actions();
    // Only the menu holding New Window counts as the Window menu.
    if (std::ranges::none_of(actions, [](QAction* a) { return a->data().toInt() == ID_WINDOW_NEW; })) {
        return;
    }
    for (QAction* action : actions) {
        if (action->property("windowList").toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    // Creation order keeps the numbers stable while the active window changes.
    const QList<QMdiSubWindow*> windows = m_area->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty()) {
        return;
    }
    // The separator carries the marker too, so the next opening removes it along with the entries.
    QAction* separator = menu->addSeparator();
    separator->setProperty("windowList", true);
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle()));
        action->setProperty("windowList", true);
        action->setCheckable(true);
        action->setChecked(window == m_area->activeSubWindow());
        connect(action, &QAction::triggered, this, [this, window] { m_area->setActiveSubWindow(window); });
    }
}

void CMainFrame::UpdateActionStates(const QList<QAction*>& actions) {
    for (QAction* action : actions) {
        const int id = action->data().toInt();
        // Window-list entries have no command id and set their own check mark. Id 0 is any action
        // without a command, such as a separator.
        if (id == 0 || action->property("windowList").toBool()) {
            continue;
        }
        const CommandState state = StateOf(id);
        action->setEnabled(state.enabled);
        // Only checkable actions take the checked state.
        if (action->isCheckable()) {
            action->setChecked(state.checked);
        }
    }
}

void CMainFrame::OnIdle() {
    // Menus are refreshed when they open, but the toolbar is always on screen, so its buttons are
    // refreshed here.
    RefreshTitles();
    UpdateActionStates(m_toolBar->actions());
    m_sizePane->setText(FromUtf8(StatusPaneText()));
    const std::optional<LockKeyStates> locks = QueryLockKeys();
    // Without an X11 report, all three panes stay dim.
    const bool lit[] = {locks && locks->caps, locks && locks->num, locks && locks->scroll};
    for (std::size_t i = 0; i < m_lockPanes.size(); ++i) {
        m_lockPanes[i]->setEnabled(lit[i]);
    }
}

// --- Child windows ---------------------------------------------------------------------------

CChildFrame* CMainFrame::AddChildWindow(CDibDoc& document, DocumentCommands& commands) {
    // m_makeView decides the widget. The window, its keys and its closing rules come from
    // AddChildWindowShowing.
    return AddChildWindowShowing(document, commands, m_makeView(document));
}

// The spectrum window counts among the document's windows, so that the document
// lives as long as any of them.
CChildFrame* CMainFrame::AddSpectrumWindow() {
    CChildFrame* active = ActiveChild();
    // The active window must be registered here, because the spectrum window shares its
    // DocumentCommands.
    if (active == nullptr || !m_documentTargets.contains(active)) {
        return nullptr;
    }
    CDibDoc& document = active->Document();
    return AddChildWindowShowing(document, *m_documentTargets.at(active), new SpectrumWindow(&document));
}

CChildFrame* CMainFrame::AddChildWindowShowing(CDibDoc& document, DocumentCommands& commands, QWidget* view) {
    auto* child = new CChildFrame(document, view);
    // Registering the window here makes it count for WindowsOf, HasAnyWindowOf, routing and
    // titling.
    m_documentTargets[child] = &commands;
    // View keys are bound per view widget with WidgetShortcut, so they fire only while the view
    // has focus and do not take plain keys from other widgets. Unlike the frame's keys, they route
    // without consulting StateOf.
    for (const KeyBinding& binding : m_table.keys) {
        const QKeySequence key(FromUtf8(binding.key), QKeySequence::PortableText);
        if (!IsViewKey(key)) {
            continue;
        }
        auto* shortcut = new QShortcut(key, view, nullptr, nullptr, Qt::WidgetShortcut);
        const int id = binding.id;
        shortcut->setProperty("commandId", id);
        connect(shortcut, &QShortcut::activated, this, [this, id] { Route(id); });
    }
    connect(child, &CChildFrame::closeRequested, this, [this](CChildFrame* window, bool& allowed) {
        // Only a document's last listed window asks about saving. While the frame closes windows
        // itself, the question has already been asked. A false from QuerySaveModified (Cancel, or
        // a failed save) keeps the window open.
        if (!m_closingDocument && WindowsOf(window->Document()).size() == 1) {
            allowed = QuerySaveModified(window->Document());
        }
    });
    // Captured here because destroyed is emitted from ~QObject, after the CChildFrame part of the
    // object is already gone.
    CDibDoc* doc = &document;
    connect(child, &QObject::destroyed, this, [this, child, doc] {
        // Erased first, so that UpdateTitles no longer counts this window when it renumbers the
        // rest, and so that HasAnyWindowOf excludes it by the time the signal goes out.
        m_documentTargets.erase(child);
        UpdateTitles(*doc);
        emit childWindowClosed(doc);
        OnActiveChildChanged();
    });
    m_area->addSubWindow(child);
    // Two thirds of the area, but never smaller than 320 by 240. The size is set before
    // PlaceNewChild, which uses it to work out how far windows can step.
    child->resize(std::max(320, m_area->width() * 2 / 3), std::max(240, m_area->height() * 2 / 3));
    PlaceNewChild(*child);
    child->show();
    // Focus goes to the view so that its WidgetShortcut keys work at once.
    view->setFocus();
    UpdateTitles(document);
    OnActiveChildChanged();
    return child;
}

// New windows step down and to the right from the top left, one title bar at a time, and
// start again at the top left before one would reach past the area.
void CMainFrame::PlaceNewChild(QMdiSubWindow& child) {
    if (m_area->activeSubWindow() != nullptr && m_area->activeSubWindow()->isMaximized()) {
        return;  // it opens maximised as well
    }
    // max guards against a style that reports a zero title-bar height. Example: area 900×600,
    // child 600×400, title bar 20: room = min(300, 200) = 200 and places = 200/20 + 1 = 11.
    // Windows then sit at offsets 0, 20, …, 200, and the twelfth starts again at 0.
    const int step = std::max(1, child.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &child));
    const int room = std::min(m_area->width() - child.width(), m_area->height() - child.height());
    // When the child is larger than the area, room is negative and places clamps to 1, so every
    // window opens at the top left.
    const int places = std::max(1, room / step + 1);
    // The new child is already in the list, so the first window gets index 0.
    const int index = static_cast<int>(m_area->subWindowList().size()) - 1;
    const int offset = (index % places) * step;
    child.move(offset, offset);
}

CChildFrame* CMainFrame::ActiveChild() const {
    QMdiSubWindow* active = m_area->activeSubWindow();
    if (active == nullptr) {
        // While focus is outside the area, activeSubWindow is null. currentSubWindow still names
        // the last active window, so commands keep their target.
        active = m_area->currentSubWindow();
    }
    return qobject_cast<CChildFrame*>(active);
}

std::vector<CChildFrame*> CMainFrame::WindowsOf(const CDibDoc& document) const {
    std::vector<CChildFrame*> windows;
    for (QMdiSubWindow* window : m_area->subWindowList(QMdiArea::CreationOrder)) {
        auto* child = qobject_cast<CChildFrame*>(window);
        // Walking the area's list leaves out closed windows that await deletion. m_documentTargets
        // keeps those until they are destroyed, and HasAnyWindowOf still counts them.
        if (child != nullptr && &child->Document() == &document && m_documentTargets.contains(child)) {
            windows.push_back(child);
        }
    }
    return windows;
}

bool CMainFrame::HasAnyWindowOf(const CDibDoc& document) const {
    return std::any_of(m_documentTargets.begin(), m_documentTargets.end(), [&document](const auto& entry) {
        // Every key was inserted as a CChildFrame in AddChildWindowShowing, and the static_cast
        // relies on that.
        return &static_cast<const CChildFrame*>(entry.first)->Document() == &document;
    });
}

// Save As and Open rename a document behind its windows' backs; a title set again unchanged costs nothing.
void CMainFrame::RefreshTitles() {
    // Each document is retitled once, even when it has several windows.
    std::set<const CDibDoc*> seen;
    for (const auto& entry : m_documentTargets) {
        const CDibDoc& document = static_cast<const CChildFrame*>(entry.first)->Document();
        if (seen.insert(&document).second) {
            UpdateTitles(document);
        }
    }
}

// With several picture windows on one document, each is titled "name:1", "name:2", … in
// creation order; a window that names what it shows (the spectrum window) keeps its own
// title and is not counted.
void CMainFrame::UpdateTitles(const CDibDoc& document) {
    const QString title = FromUtf8(document.GetTitle());
    std::vector<CChildFrame*> pictureWindows;
    for (CChildFrame* window : WindowsOf(document)) {
        // A view widget with a window title of its own marks a window that is left out of the
        // numbering.
        const QString own = window->widget() != nullptr ? window->widget()->windowTitle() : QString();
        if (own.isEmpty()) {
            pictureWindows.push_back(window);
        } else {
            window->setWindowTitle(own);
        }
    }
    for (std::size_t i = 0; i < pictureWindows.size(); ++i) {
        // Example: a document titled a.bmp with two picture windows and a spectrum window gives
        // "a.bmp:1", "a.bmp:2" and the spectrum's own title. With a single picture window, the
        // title is just "a.bmp".
        pictureWindows[i]->setWindowTitle(pictureWindows.size() == 1 ? title
                                                                     : QStringLiteral("%1:%2").arg(title).arg(i + 1));
    }
    // The frame is retitled as well, since the active window may belong to this document.
    UpdateFrameTitle();
}

void CMainFrame::UpdateFrameTitle() {
    const CChildFrame* child = ActiveChild();
    setWindowTitle(child ? kFrameTitle + QStringLiteral(" - ") + FromUtf8(child->Document().GetTitle()) : kFrameTitle);
}

void CMainFrame::OnActiveChildChanged() {
    // Runs on every activation change and after each child is added or destroyed, so the menu bar
    // follows whether a document window is active.
    ShowMenu(ActiveChild() != nullptr ? kMenuDocument : kMenuFrame);
    if (CChildFrame* child = ActiveChild()) {
        UpdateTitles(child->Document());
    } else {
        UpdateFrameTitle();
    }
}

bool CMainFrame::QuerySaveModified(CDibDoc& document) {
    // An unmodified document closes without a question.
    if (!document.IsModified()) {
        return true;
    }
    const std::string question = "Save changes to " + document.GetTitle() + "?";
    switch (ShowMessage(question, MessageButtons::YesNoCancel, MessageIcon::Exclamation)) {
    // Yes saves, and a cancelled or failed save counts as Cancel. No discards the changes. Any
    // other answer keeps the document.
    case MessageAnswer::Yes: return SaveToItsFile(document);
    case MessageAnswer::No: return true;
    default: return false;
    }
}

bool CMainFrame::CloseDocument(CDibDoc& document) {
    if (!QuerySaveModified(document)) {
        return false;
    }
    // Set while closing, so that each window's closeRequested handler does not ask again. It is
    // cleared afterwards, so later single closes ask as usual.
    m_closingDocument = true;
    // WindowsOf returns a copy taken before any window closes, so closing does not disturb the
    // loop.
    for (CChildFrame* window : WindowsOf(document)) {
        window->close();
    }
    m_closingDocument = false;
    return true;
}

// Minimised windows in a row along the bottom of the area.
void CMainFrame::ArrangeIcons() {
    // Example: viewport 500 wide, minimised windows 160 wide. x runs 0, 160, 320; the fourth
    // window would end at 640, so it starts again at the left of the bottom row. The x > 0 check
    // places a window wider than the viewport at 0.
    int x = 0;
    for (QMdiSubWindow* window : m_area->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized()) {
            continue;
        }
        const QSize size = window->size();
        if (x > 0 && x + size.width() > m_area->viewport()->width()) {
            x = 0;
        }
        window->move(x, m_area->viewport()->height() - size.height());
        x += size.width();
    }
}

// --- Commands --------------------------------------------------------------------------------

bool CMainFrame::Route(int id) {
    CChildFrame* child = ActiveChild();
    CommandTarget* view = child ? child->ViewTarget() : nullptr;
    // contains() guards at(), which throws for a child missing from the map.
    CommandTarget* document = child && m_documentTargets.contains(child) ? m_documentTargets.at(child) : nullptr;
    // Short-circuits: the first target that returns true ends the search. A view that claims an id
    // therefore hides the document's, the frame's and the application's handlers for it.
    const bool handled = (view != nullptr && view->OnCommand(id)) || (document != nullptr && document->OnCommand(id)) ||
                         OnCommand(id) || m_application.OnCommand(id);
    // States are refreshed right after every command, so the toolbar and panes need not wait for
    // the next tick.
    OnIdle();
    return handled;
}

CommandState CMainFrame::StateOf(int id) {
    CChildFrame* child = ActiveChild();
    CommandTarget* view = child ? child->ViewTarget() : nullptr;
    CommandTarget* document = child && m_documentTargets.contains(child) ? m_documentTargets.at(child) : nullptr;
    CommandState state;
    const bool handled = (view != nullptr && view->OnUpdateCommand(id, state)) ||
                         (document != nullptr && document->OnUpdateCommand(id, state)) || OnUpdateCommand(id, state) ||
                         m_application.OnUpdateCommand(id, state);
    // A command that no target claims is disabled, whatever the state held before.
    if (!handled) {
        state.enabled = false;
    }
    return state;
}

bool CMainFrame::OnCommand(int id) {
    CChildFrame* child = ActiveChild();
    switch (id) {
    // isHidden reflects an explicit hide even while the frame itself is not yet shown, which
    // isVisible would not.
    case ID_VIEW_TOOLBAR: m_toolBar->setVisible(m_toolBar->isHidden()); return true;
    case ID_VIEW_STATUS_BAR: statusBar()->setVisible(statusBar()->isHidden()); return true;
    case ID_FILE_CLOSE:
        if (child != nullptr) {
            CloseDocument(child->Document());
        }
        // Returns false without an active child, so that Route passes the id on.
        return child != nullptr;
    case ID_WINDOW_NEW:
        if (child != nullptr) {
            AddChildWindow(child->Document(), *m_documentTargets.at(child));
        }
        return child != nullptr;
    // Counts as handled only when a spectrum window actually opened; otherwise the id passes on
    // along the route.
    case ID_VIEW_SPECTRUM: return AddSpectrumWindow() != nullptr;
    case ID_WINDOW_CASCADE: m_area->cascadeSubWindows(); return true;
    case ID_WINDOW_TILE_HORZ: m_area->tileSubWindows(); return true;
    case ID_WINDOW_ARRANGE: ArrangeIcons(); return true;
    default: return false;
    }
}

bool CMainFrame::OnUpdateCommand(int id, CommandState& state) {
    switch (id) {
    case ID_VIEW_TOOLBAR: state.checked = !m_toolBar->isHidden(); return true;
    case ID_VIEW_STATUS_BAR: state.checked = !statusBar()->isHidden(); return true;
    case ID_FILE_CLOSE:
    case ID_WINDOW_NEW:
    case ID_VIEW_SPECTRUM:
        // Disabled while no document window is active.
        state.enabled = ActiveChild() != nullptr;
        return true;
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_ARRANGE:
        // Arranging windows needs at least one child, minimised or not.
        state.enabled = !m_area->subWindowList().isEmpty();
        return true;
    default:
        return false;
    }
}

// --- Closing and dropped files ---------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Every modified document is asked about before any window closes: one Cancel keeps them all.
    if (!QuerySaveAllModified()) {
        event->ignore();
        return;
    }
    m_closingDocument = true;  // answered already
    m_area->closeAllSubWindows();
    m_closingDocument = false;
    // When a sub-window remains after closing them all, the frame stays open.
    if (!m_area->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool CMainFrame::QuerySaveAllModified() {
    std::set<const CDibDoc*> asked;
    for (QMdiSubWindow* window : m_area->subWindowList(QMdiArea::CreationOrder)) {
        auto* child = qobject_cast<CChildFrame*>(window);
        // Each document is asked once, at its first window in creation order. Asking stops at the
        // first refusal, and later documents are not asked.
        if (child != nullptr && asked.insert(&child->Document()).second && !QuerySaveModified(child->Document())) {
            return false;
        }
    }
    return true;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        // Accepts any drag that carries URLs; non-local URLs are filtered out at the drop.
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    // A drop without local files is not accepted and emits nothing.
    if (!paths.isEmpty()) {
        event->acceptProposedAction();
        emit filesDropped(paths);
    }
}
