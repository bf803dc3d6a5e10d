#pragma once

// The main window: a frameless window with its own title bar and resize
// edges, a collapsible side menu and the pages it switches between (the
// start page, the open page, the book, the account page, the feedback
// page). It hosts the book and offers it what the book needs.

#include "bookhost.h"
#include "frame.h"
#include "pageshost.h"
#include "windowgeometry.h"
#include "workfolders.h"

#include <QDateTime>
#include <QRect>
#include <QTimer>
#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class ClickPanel;
class Panel;
class QLabel;
class QProgressBar;
class QAction;
class QWindow;
class TBoock;
class THome;
class TApri;
class TAccount;
class TFeedback;
class TdlgOptions;

class TFrmAvvio : public QWidget, public BookHost, public PagesHost {
    Q_OBJECT
public:
    explicit TFrmAvvio(QWidget *parent = nullptr);
    ~TFrmAvvio() override;

    // The number of this running program's work folder (0 until the first
    // opening of a price list).
    int Tag = 0;

    // ---- what the book needs ----
    int WorkSlot() const override { return Tag; }
    QProgressBar *ProgressBarOpen() override { return m_progressBarOpen; }
    QString TitleText() const override;
    void MnuEsciExClick() override;
    void CloseRequest() override { close(); }
    bool PauseInOpening() override;

    // ---- commands and pages ----
    void AvvioRepaint(int code) override;
    void SelectItem(int n);
    void UnselectItem(int n);
    void SelectObjAvvio(int n, bool pressed);
    void UnselectObjAvvio();
    void UfcLastObj();
    void pnlBtnViewClick();
    void pnlbtnFILEClick();
    void pnlBtnOpzioniClick();
    void pnlBtnHomeClick();
    void pnlBtnApriClick();
    void pnlBtnAccountClick();
    void pnlBtnFeedbackClick();
    void AvvioUpdate();
    void ShowMenuItem(int item, TFrame *page);

    // ---- opening a price list ----
    // Asks for a file (the open dialog in startFolder, or the settings' test
    // file) and opens it.
    void OpenFileTariffa(const QString &startFolder) override;
    // The open command: the open dialog in the price-list folder.
    void MnuApriClick() override;
    QString CurrentFile() const override { return OpenedFile; }
    // Opens a file chosen by the user (the dialog, or the command line).
    void OpenChosenFile(const QString &name);
    // Puts the file into the work folder and has the book open and show it.
    void OpenTariffaEx(const QString &cFile) override;
    // The frame the opening commands (tests put a fake book here).
    TFrame *BookTarget = nullptr;
    // Where the last opening spent its time, in milliseconds.
    struct OpenTimings {
        double copyMs = 0, unzipMs = 0, convertMs = 0, openMs = 0, migrateMs = 0, readMs = 0, showMs = 0;
    } LastOpenTimings;

    // ---- life cycle ----
    // The first showing: size and place, the update schedule; the update
    // check, when due, follows once the window is on the screen.
    void FormShow();
    void TimerOpenTimer();

    // ---- frameless window ----
    void SetWindowArea();
    void SetIconizeWindows();
    void SetIconMaximize();

    // ---- components ----
    Panel *pnlCenter = nullptr;
    ClickPanel *pnlAvvio = nullptr;
    Panel *pnlBtnSoftware = nullptr;
    QLabel *lbBtnSoftware = nullptr;
    ClickPanel *pnlBtnHome = nullptr;
    ClickPanel *pnlBtnApri = nullptr;
    ClickPanel *pnlBtnView = nullptr;
    ClickPanel *pnlSeparator02 = nullptr;
    ClickPanel *pnlBtnAccount = nullptr;
    ClickPanel *pnlBtnFeedback = nullptr;
    ClickPanel *pnlBtnOpzioni = nullptr;
    Panel *pnlMain = nullptr;
    Panel *pnlTitle = nullptr;
    ClickPanel *pnlTitleCenter = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *ImageSfondoTop = nullptr;
    Panel *pnlTitleRight = nullptr;
    ClickPanel *pnlBtnTitleRight03 = nullptr;
    ClickPanel *pnlBtnTitleRight04 = nullptr;
    ClickPanel *pnlBtnTitleRight05 = nullptr;
    QLabel *imgBtnTitleRight03 = nullptr;
    QLabel *imgBtnTitleRight04 = nullptr;
    QLabel *imgBtnTitleRight05 = nullptr;
    ClickPanel *pnlbtnFILE = nullptr;
    Panel *pnlTab = nullptr;
    QLabel *lblBenvenuto = nullptr;
    QLabel *ImageSfondoBottom = nullptr;
    Panel *pnlHome = nullptr;
    Panel *pnlBoock = nullptr;
    Panel *pnlApri = nullptr;
    Panel *pnlAccount = nullptr;
    Panel *pnlFeedback = nullptr;
    Panel *pnlFooter = nullptr;
    QLabel *lblFooterPronto = nullptr;
    QTimer TimerOpen;
    QAction *MnuEsciEx = nullptr;
    // The update-accepted mark of the "Esci" item: 1 starts the updater at closing.
    int MnuEsciExTag = 0;
    std::array<Panel *, 12> LinePanels{}; // the resize edges' inner lines

    // ---- frames ----
    THome *HomeFrame = nullptr;
    TBoock *BookFrame = nullptr;
    TApri *ApriFrame = nullptr;
    TAccount *AccountFrame = nullptr;
    TFeedback *FeedbackFrame = nullptr;

    // ---- state ----
    int CurrentItem = 1;
    int HoverItem = 1;
    QColor ItemColor, SelectedItemColor, HoverItemColor;
    std::array<ClickPanel *, 7> ItemPanels{}; // indexed 1 to 6
    bool EscBusy = false;
    QRect SavedBounds;
    QString OpenedFile;
    // The work folder claimed at the first opening, locked for the run.
    std::unique_ptr<WorkFolder> WorkFolderHeld;
    bool RelayoutPending = true;
    bool Maximised = false;
    // An opening is under way; a close asked for meanwhile waits for its
    // end. Esc and the close stop its copies and its unpacking; Esc stops
    // the book's long work at once, the close once the opening has run
    // CloseStopsBookAfterMs: a short opening ends, and its list is kept for
    // the next run.
    bool Opening = false;
    bool CloseWanted = false;
    bool StopWanted = false; // Esc during the opening
    QElapsedTimer OpeningClock;
    static inline int CloseStopsBookAfterMs = 1000;
    bool OpeningStopAsked() const { return CloseWanted || StopWanted; }
    // The book's long work was told to stop: its reading of the list is cut
    // short.
    bool BookStopped = false;

    // The splash screen at creation (tests leave it out, or run it fast).
    static inline bool ShowSplash = true;
    static inline double SplashTimeScale = 1.0;
    // The clock the window reads (tests set it).
    static inline std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    // The screen's work area; the screen's own when not set (tests set it).
    static inline std::function<QRect()> WorkArea;
    // The whole screen; the screen's own when not set, or the work area
    // when only that is set (tests set it).
    static inline std::function<QRect()> ScreenRect;
    // Hands a drag of the title bar (no edges) or of a resize handle (its
    // edges) to the window system; false where it takes none, and the
    // window then follows the pointer itself (tests set it).
    static std::function<bool(QWindow *, Qt::Edges)> SystemMoveResize;
    // The update check, run when due at the first showing and when asked
    // for in the options dialog; an empty result means the user accepted an
    // update.
    std::function<QString(bool ask, int workSlot, int postpone)> AggiornaApp;
    // Shows the options dialog modally (tests act on it instead).
    static inline std::function<void(TdlgOptions &)> ShowOptions;

signals:
    // The first showing is over, its update check included (not sent when
    // an accepted update closed the window, or a close was asked for).
    void FirstShowDone();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void BuildComponents();
    QWidget *BuildSideMenu();
    QWidget *BuildTitleBar();
    QWidget *BuildResizeStrip(bool horizontal, int side);
    void BuildFrames();
    void FormCreate();
    void ScheduledUpdate(bool ask);
    // An accepted update: the window closes and the updater starts; false,
    // the user told, when no updater is there to start.
    bool StartUpdate();
    void FormCloseQuery();
    void FormClose();
    void ApplyLook();
    void MouseDownWindows(QMouseEvent *event);
    void MouseMoveWindows(QMouseEvent *event);
    enum class DragStep { None, System, Own };
    DragStep DragMove(QMouseEvent *event, Qt::Edges systemEdges);
    void RestoreUnderPointer(QPoint pointer);
    void ResizeMove(const QList<Edge> &edges, Qt::Edges systemEdges, QMouseEvent *event);
    void ResizeUp();
    void ConnectTitleBar();
    void OpenMainStage(const QString &cFile, QElapsedTimer &timer);
    // The closing stage's reading: the book closes and, when read is true,
    // opens what lies in the work folder and builds its chapters, every
    // step whatever failed before. What went wrong first, or empty.
    QString ReadBook(TFrame *book, bool read);
    void ResetFooter();
    TFrame *OpeningBook() const;
    void ConnectSideMenu();
    bool SideMenuOpen() const;
    Panel *PageHostOf(int n) const;
    QRect ScreenArea() const;
    QRect WholeScreen() const;
    // The window system maximises, restores and resizes the window without
    // its buttons too (a window manager, a tiling one): Maximised, the
    // saved bounds and the maximise button's picture follow what the window
    // is, maximised or as large as the work area.
    void FollowWindowState();

    QProgressBar *m_progressBarOpen = nullptr;
    QPoint m_grab; // XX, YY: the pointer's offset from the window's corner
    // A press of the title bar or a handle, and whether it became a drag
    // that the window follows itself; Restored: a drag that restored the
    // maximised window, and goes on at the next move.
    enum class Drag { None, Pressed, Restored, Own } m_drag = Drag::None;
    QPoint m_pressAt;
    bool m_shown = false;
    bool m_firstShowing = false; // FormShow is at work
    bool m_settingArea = false; // SetWindowArea is at work
    bool m_closed = false;
};
