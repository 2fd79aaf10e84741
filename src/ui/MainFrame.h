#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include "ui/CommandTable.h"
#include "ui/CommandTarget.h"

class CChildFrame;
class CDibDoc;
class DocumentCommands;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

// The main window: the child windows of the documents in a QMdiArea, the menu
// bar (menu 3 while a document window is active, menu 2 otherwise), the toolbar
// and the status bar. Commands go to the active view, its document, this frame
// and then the application.
class CMainFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT

public:
    // Makes a view of a document for a new child window.
    using ViewMaker = std::function<QWidget*(CDibDoc&)>;

    CMainFrame(const CommandTable& table, CommandTarget& application, ViewMaker makeView);
    ~CMainFrame() override;

    QMdiArea* MdiArea() const { return m_area; }
    QToolBar* ToolBar() const { return m_toolBar; }
    // The menu bar shown now: 3 or 2.
    int CurrentMenuId() const { return m_currentMenu; }
    // The menus of menu bar `menuId`, in order.
    const std::vector<QMenu*>& Menus(int menuId) const;
    // The status bar's size pane and lock-key panes.
    QLabel* SizePane() const { return m_sizePane; }

    // Opens a child window on `document`; its commands go to `commands`.
    CChildFrame* AddChildWindow(CDibDoc& document, DocumentCommands& commands);
    // Opens a child window showing the spectrum of the active child window's
    // document; null when no child window is active.
    CChildFrame* AddSpectrumWindow();
    // The active child window; null when none.
    CChildFrame* ActiveChild() const;
    // The child windows of `document`, in creation order.
    std::vector<CChildFrame*> WindowsOf(const CDibDoc& document) const;
    // Whether a window of `document` still exists, counting closed ones that Qt has yet to
    // delete: each of them still speaks of the document when it goes.
    bool HasAnyWindowOf(const CDibDoc& document) const;
    // Closes every window of `document` after asking to save it when modified;
    // false when the user kept it.
    bool CloseDocument(CDibDoc& document);

    // Carries out a command along the route; false when nobody handles it.
    bool Route(int id);
    // The state of a command along the route; disabled when nobody handles it.
    CommandState StateOf(int id);
    // What the program does when idle: toolbar states, the size and lock panes.
    void OnIdle();

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

signals:
    // Files dropped on the window, to be opened.
    void filesDropped(const QStringList& paths);
    // A child window of `document` went away.
    void childWindowClosed(CDibDoc* document);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A child window on `document` showing `view`; the commands of the document go to `commands`.
    CChildFrame* AddChildWindowShowing(CDibDoc& document, DocumentCommands& commands, QWidget* view);
    void BuildMenus();
    QMenu* BuildPopup(const Popup& popup);
    QAction* MakeCommandAction(int id, const QString& text, QObject* parent);
    void BuildKeys();
    void BuildToolBar();
    void BuildStatusBar();
    void ShowMenu(int menuId);
    void OnMenuAboutToShow(QMenu* menu);
    void FillRecentFiles(QMenu* menu);
    void FillWindowList(QMenu* menu);
    void UpdateActionStates(const QList<QAction*>& actions);
    void OnActiveChildChanged();
    void UpdateTitles(const CDibDoc& document);
    // Puts a new child window where it can be seen whole, if the area allows.
    void PlaceNewChild(QMdiSubWindow& child);
    // Asks about each modified document in turn; false at the first Cancel.
    bool QuerySaveAllModified();
    // Titles every document's windows again, for names changed behind their backs.
    void RefreshTitles();
    void UpdateFrameTitle();
    bool QuerySaveModified(CDibDoc& document);
    void ArrangeIcons();

    const CommandTable& m_table;
    CommandTarget& m_application;
    ViewMaker m_makeView;
    QMdiArea* m_area = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_sizePane = nullptr;
    std::vector<QLabel*> m_lockPanes;
    std::map<int, std::vector<QMenu*>> m_menus;
    int m_currentMenu = 0;
    QTimer m_idleTimer;
    std::map<QObject*, DocumentCommands*> m_documentTargets;
    bool m_closingDocument = false;
};

// A menu item's key hint in the desktop's spelling: "<Ctrl+Pg Up>" shows as Qt writes Ctrl+PgUp.
QString KeyHintText(const std::string& hint);
