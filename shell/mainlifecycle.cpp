// The main window's life: creation (splash screen, settings, pages, look),
// first showing (size and place, the update schedule), closing (look saved,
// recent file recorded, book closed, work folder removed, updater started
// when an update was accepted), and the timer that ends an opening's
// progress display.

#include "umain.h"

#include "apperror.h"
#include "clickpanel.h"
#include "dataarchives.h"
#include "errorhandler.h"
#include "extend.h"
#include "generalupd.h"
#include "httpget.h"
#include "notifier.h"
#include "settings.h"
#include "splashscreen.h"
#include "tboock.h"
#include "uapri.h"
#include "uhome.h"
#include "dates.h"
#include "workfolders.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QTimer>

void TFrmAvvio::FormCreate()
{
    nFattoreScala = pnlAvvio->maximumWidth() / 140.0;
    if (ShowSplash) {
        // A data archive that failed is told, and the start goes on.
        TSplashScreen splash(this);
        splash.TimeScale = SplashTimeScale;
        try {
            splash.exec();
        } catch (const AppError &e) {
            notifier().Warning(NameApp, e.message());
        }
    }
    Sfondo = 0;
    StyleOffice = 1;
    ColorOffice = 1;
    lbBtnSoftware->setText(QString::fromUtf8(ReadMainSettings()));
    OpenedFile.clear();
    RelayoutPending = true;
    cOpeSearch.clear();
    cTxtSearch.clear();
    cPrmSearch.clear();
    ConnectTitleBar();
    ConnectSideMenu();
    AvvioRepaint(0);
    AvvioRepaint(1);
    AvvioRepaint(5);
    AvvioUpdate();
}

void TFrmAvvio::AvvioUpdate()
{
    HomeFrame->Send(2);
    ApriFrame->Send(2);
}

void TFrmAvvio::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        {
            const QScopedValueRollback<bool> showing(m_firstShowing, true);
            FormShow();
        }
        // A close asked for while a message of the showing was up.
        if (CloseWanted)
            QTimer::singleShot(0, this, &QWidget::close);
    }
}

void TFrmAvvio::FormShow()
{
    // The screen's size decides; the window is then kept in the work area.
    const QRect screen = WholeScreen();
    const Placement placement = InitialPlacement(screen.size());
    if (placement.maximised)
        SetWindowArea();
    else
        setGeometry(ClampToArea(placement.bounds.translated(screen.topLeft()), ScreenArea()));
    UnselectObjAvvio();

    const QDate date = Now().date();
    const TDateTime today = EncodeDate(uint16_t(date.year()), uint16_t(date.month()), uint16_t(date.day()));
    const UpdateSchedule schedule = ReadUpdateSchedule(today);
    if (CloseWanted)
        return; // the window closes once the showing is over
    if (UpdateDue(schedule.last, schedule.frequency, today) && AggiornaApp) {
        // The check waits until the window is on the screen: it stands
        // behind the questions and repaints while the service is asked.
        QTimer::singleShot(0, this, [this, ask = schedule.ask] { ScheduledUpdate(ask); });
        return;
    }
    SelectObjAvvio(0, false);
    emit FirstShowDone();
}

// Only an accepted update is acted on; a failure to reach the service is
// reported and the start goes on.
void TFrmAvvio::ScheduledUpdate(bool ask)
{
    if (m_closed)
        return;
    bool accepted = false;
    try {
        accepted = AggiornaApp(ask, 0, 1).isEmpty();
    } catch (const AppError &e) {
        if (!m_closed)
            notifier().Warning(NameApp, e.message());
    }
    if (m_closed)
        return; // closed while the check waited: nothing more to tell
    QCoreApplication::processEvents();
    if (accepted && StartUpdate())
        return;
    SelectObjAvvio(0, false);
    emit FirstShowDone();
}

// The updater starts as the window closes; without one there is nothing to
// start, and the program goes on. So it does with one that the system would
// not start (no run permission, no file): that is told now, while the
// program can still stay open.
bool TFrmAvvio::StartUpdate()
{
    const QString updater = UpdaterProgram();
    if (updater.isEmpty()) {
        notifier().Warning(NameApp, UpdTexts::NessunAggiornatore);
        return false;
    }
    if (const QFileInfo program(updater); !program.isFile() || !program.isExecutable()) {
        notifier().Warning(NameApp, UpdTexts::NonAvviabile(updater));
        return false;
    }
    MnuEsciExTag = 1;
    close();
    return true;
}

void TFrmAvvio::closeEvent(QCloseEvent *event)
{
    // The opening under way ends first (a copy or an unzip under way stops,
    // and the book's long work once it has run a while), as does a search
    // walk (asked to stop as Esc asks it) and the first showing (a message
    // of it may be up); then the window closes.
    if (Opening || BookFrame->Searching || m_firstShowing) {
        CloseWanted = true;
        if (BookFrame->Searching)
            BookFrame->Tag = BookStateSearchCancelled;
        event->ignore();
        return;
    }
    if (!m_closed) {
        m_closed = true;
        AbortHttpWaits(); // an update check that waits for the service ends now
        FormCloseQuery();
        FormClose();
    }
    event->accept();
}

// Closing is always allowed; the look is saved first. A settings file that
// cannot be written does not stop the closing.
void TFrmAvvio::FormCloseQuery()
{
    try {
        WriteLook();
    } catch (const AppError &e) {
        SettingsNotSaved(e);
    }
}

void TFrmAvvio::FormClose()
{
    try {
        UfcCloseWorks(OpenedFile, NameApp);
    } catch (const AppError &e) {
        SettingsNotSaved(e);
    }
    BookFrame->Send(BookCmdCloseDatabase);
    // Only a folder this copy claimed is removed: without an opening there
    // is none (work-folder number 0), and nothing is deleted. What cannot
    // be deleted is told, and the closing goes on.
    if (WorkFolderHeld) {
        if (!WorkFolderHeld->Remove())
            ShowFailure(AppError(QStringLiteral("Impossibile eliminare del tutto la cartella di lavoro %1.")
                                     .arg(WorkFolderHeld->Path())));
        WorkFolderHeld.reset();
    }
    // A file that passed the check when the update was accepted may still
    // fail to start (not a program, or gone since): told, never passed over.
    if (MnuEsciExTag == 1 && !AggiornamentoApp())
        ShowFailure(AppError(UpdTexts::NonAvviabile(UpdaterPath())));
}

void TFrmAvvio::TimerOpenTimer()
{
    if (--nSecond == 0) {
        TimerOpen.stop();
        m_progressBarOpen->setValue(0);
        m_progressBarOpen->hide();
        lblFooterPronto->setText(QStringLiteral("Pronto"));
    }
}
