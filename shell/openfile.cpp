// Opening a price list: the file chosen is copied into this program's work
// folder, unpacked when it is an archive, put at the top of the folder as
// "Tariffa.trf" and handed to the book, which opens, migrates and shows it.

#include "umain.h"

#include "apperror.h"
#include "chooser.h"
#include "extend.h"
#include "files.h"
#include "global.h"
#include "inputhold.h"
#include "notifier.h"
#include "numbers.h"
#include "openfile.h"
#include "panel.h"
#include "pricefile.h"
#include "readerstate.h"
#include "safefile.h"
#include "settings.h"
#include "sqlite/sqlitedb.h"
#include "tboock.h"
#include "unzip.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>

namespace {

// The subfolder of dir whose name matches without regard to case, as on the
// file systems where old price lists were packed; empty when there is none.
QString ChildFolder(const QString &dir, const QString &name)
{
    const QString entry =
        EntryIgnoringCase(dir, name, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    return entry.isEmpty() ? QString() : dir + QLatin1Char('/') + entry;
}

// The message of a file refused at its opening: the program's own first
// line, then the file the user chose and what is wrong with it, then the
// detail (what the book found wrong, or how unzip ended) when there is one.
QString Refused(const QString &file, const QString &what, const QString &detail = {})
{
    QString text = QStringLiteral("Errore durante l'apertura del file...\n") + what.arg(QDir::toNativeSeparators(file));
    if (!detail.isEmpty())
        text += QStringLiteral("\n\n") + detail;
    return text;
}

// The open dialog's filter: the files that the name test takes, whatever
// the case of their names on a system that tells cases apart.
const QString PriceListFilter = QStringLiteral("Tariffa Prezzi (*[tT][rR][fF] *[eE][lL][bB][zZ])");

const QString NotAPriceList = QStringLiteral("Il file %1 non è un prezzario valido.");
// The tables of the old format besides the items, F2A000.
constexpr const char *OtherOldTables[] = {"F2E000", "F2M000", "F2C000", "F2S000", "F2V000"};
const QString NoItemsTable = QStringLiteral(
    "Il file %1 non è un prezzario valido: l'archivio del formato precedente non contiene la tabella delle voci "
    "(F2A000).");
const QString DamagedArchive = QStringLiteral("Il file %1 non può essere aperto: archivio danneggiato.");
const QString ArchiveTooBig = QStringLiteral("Il file %1 non può essere aperto: archivio troppo grande.");
const QString FileTooBig = QStringLiteral("Il file %1 non può essere aperto: è più grande di ") +
                           QString::number(UnpackCap >> 30) + QStringLiteral(" GB.");
const QString DiskFull = QStringLiteral("Il file %1 non può essere aperto: spazio su disco insufficiente.");
const QString Unreadable = QStringLiteral("Il file %1 non può essere letto.");
const QString NotCopied =
    QStringLiteral("Il file %1 non può essere aperto: la copia nella cartella di lavoro non è riuscita.");
const QString NoTemplate =
    QStringLiteral("Il file %1 non può essere convertito: il modello Base.db non può essere letto.");

// A price list's archive unpacks to a few times its size (7 to 18 times for
// the lists seen): one that says it holds far more, blank records by the
// million or a bomb, is refused before it is unpacked and converted.
constexpr qint64 UnpackRatio = 100;
constexpr qint64 UnpackFloor = qint64(64) << 20;

qint64 UnpackBound(qint64 archiveBytes)
{
    return std::min(UnpackCap, std::max(UnpackFloor, archiveBytes * UnpackRatio));
}

// Why unpacking the chosen file failed, for the message.
QString UnpackFailure(const QString &file, const UnzipResult &result)
{
    switch (result.outcome) {
    case UnzipResult::Outcome::Refused:
        return Refused(file, NotAPriceList, QStringLiteral("Voce non ammessa nell'archivio: %1").arg(result.detail));
    case UnzipResult::Outcome::TooBig:
    case UnzipResult::Outcome::TimedOut:
        return Refused(file, ArchiveTooBig, result.detail);
    case UnzipResult::Outcome::DiskFull:
        return Refused(file, DiskFull);
    default:
        return Refused(file, DamagedArchive, result.detail);
    }
}

// What the book found wrong with a list, for the message: the database
// layer's reason goes without the name of the work folder's file.
QString Reason(const AppError &e)
{
    const auto *db = dynamic_cast<const DbError *>(&e);
    return db ? db->Reason() : e.message();
}

// Runs a step of the closing stage, which goes on whatever fails: what went
// wrong, or empty.
QString Try(const std::function<void()> &step)
{
    try {
        step();
    } catch (const AppError &e) {
        return Reason(e);
    }
    return {};
}

// True when dir holds the old-format table, its name in any case.
bool HasOldTable(const QString &dir, const char *table)
{
    return QFile::exists(dir + QLatin1Char('/') + CtrlNameFileDbf(dir + QLatin1Char('/'), QString::fromLatin1(table)));
}

// A file that begins as a zip archive does, although no archive can be read
// from it.
bool ZipSignature(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArrayView("PK\x03\x04");
}

double Ms(QElapsedTimer &timer)
{
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return ms;
}

} // namespace

bool IsPriceListName(const QString &name)
{
    return name.endsWith(QStringLiteral("trf"), Qt::CaseInsensitive) ||
           name.endsWith(QStringLiteral("elbz"), Qt::CaseInsensitive);
}

QString ProductTitle()
{
    return QStringLiteral("Calvenara Librenza ") + Version;
}

QString TitleFor(const QString &file)
{
    return ProductTitle() + QStringLiteral(" - [/.../%1]").arg(QFileInfo(file).fileName());
}

namespace {

// Where the open dialog starts: the price-list folder, or, when it does not
// exist, the folder of the last list opened (in this run, else the first of
// the recent files).
QString OpenStartFolder(const QString &priceFolder, const QString &openedFile)
{
    if (QFileInfo(priceFolder).isDir())
        return priceFolder;
    QString last = openedFile;
    if (last.isEmpty())
        last = QString::fromUtf8(Settings::Read(IniFile(SettingsPath()), Settings::TextRead{Settings::Recent(1), ""}));
    return last.isEmpty() ? priceFolder : QFileInfo(last).absolutePath();
}

} // namespace

void TFrmAvvio::MnuApriClick()
{
    OpenFileTariffa(OpenStartFolder(cPathTariffe, OpenedFile));
}

void TFrmAvvio::OpenFileTariffa(const QString &startFolder)
{
    QString name;
    const IniFile ini(SettingsPath());
    if (Settings::Read(ini, Settings::OpenCommand::Tariffa))
        name = QString::fromUtf8(Settings::Read(ini, Settings::OpenCommand::FileTariffa));
    if (name.isEmpty() || !QFile::exists(name)) {
        name = chooser().OpenFile(QStringLiteral("Apri file esistenti"), startFolder, PriceListFilter);
        if (name.isEmpty())
            return;
    }
    OpenChosenFile(name);
}

void TFrmAvvio::OpenChosenFile(const QString &name)
{
    m_progressBarOpen->show();
    lblFooterPronto->setText(QStringLiteral("Elaborazione"));
    m_progressBarOpen->setValue(5);
    if (!QFileInfo(name).isFile()) {
        UfcFileNonValido(NameApp, name);
        ResetFooter();
        return;
    }
    m_progressBarOpen->setValue(10);
    if (!IsPriceListName(name)) {
        ResetFooter();
        return;
    }
    m_progressBarOpen->setValue(15);
    OpenTariffaEx(name);
}

void TFrmAvvio::ResetFooter()
{
    m_progressBarOpen->setValue(0);
    m_progressBarOpen->hide();
    lblFooterPronto->setText(QStringLiteral("Pronto"));
}

TFrame *TFrmAvvio::OpeningBook() const
{
    return BookTarget ? BookTarget : BookFrame;
}

void TFrmAvvio::OpenTariffaEx(const QString &cFile)
{
    if (!IsPriceListName(cFile))
        return;
    const QFileInfo chosen(cFile);
    // Only a regular file is read: a folder, a pipe or a device is no price list.
    if (!chosen.isFile()) {
        UfcFileNonValido(NameApp, cFile);
        ResetFooter();
        return;
    }
    // A file larger than any list may unpack to is refused before anything
    // is copied or closed.
    if (chosen.size() > UnpackCap) {
        ResetFooter();
        notifier().Warning(NameApp, Refused(cFile, FileTooBig));
        return;
    }
    const QScopedValueRollback<bool> opening(Opening, true);
    // Until it ends, the windows up now hear only what can stop the opening:
    // Esc and the close button. The book's progress window and the messages
    // come up later and are heard.
    const InputHold hold(InputHold::EscHeard);
    StopWanted = BookStopped = false;
    OpeningClock.start();
    QElapsedTimer timer;
    timer.start();
    LastOpenTimings = {};
    TFrame *book = OpeningBook();
    // What the reader had: a failed or stopped opening gives it back.
    const QString previous = OpenedFile;
    const QString previousTitle = lblTitle->text();
    const bool wasActive = lActivateCerca;
    const TBoock::ReaderState place(*BookFrame);
    pnlCenter->setEnabled(false);
    book->Send(BookCmdCloseDatabase);
    book->Send(BookCmdClear);
    m_progressBarOpen->show();
    lblFooterPronto->setText(QStringLiteral("Elaborazione"));
    m_progressBarOpen->setValue(20);

    QString failure;
    bool failed = false;
    try {
        if (!WorkFolderHeld) {
            WorkFolderHeld = WorkFolder::Claim(WorkBase(), WorkKind(TrfKind));
            Tag = WorkFolderHeld->Number();
        }
        OpenedFile = cFile;
        lActivateCerca = false;
        OpenMainStage(cFile, timer);
    } catch (const AppError &e) {
        failure = e.message(); // none when the opening was stopped
        failed = true;
    }
    // The list open before comes back: its files return to the work folder
    // for the closing steps to read. The list that failed is closed first:
    // with the reader's state back, nothing that runs meanwhile (a re-layout
    // the window's size asks for) reads it.
    bool restored = false;
    const auto putBack = [&] {
        Try([&] { book->Send(BookCmdCloseDatabase); });
        restored = WorkFolderHeld && WorkFolderHeld->TakeBack();
        OpenedFile = previous;
        lblTitle->setText(previousTitle);
        lActivateCerca = wasActive;
        StopWanted = BookStopped = false; // the list before is read back whole
    };
    if (failed)
        putBack();

    // The closing stage runs whatever happened: the book opens what is
    // there, the window is enabled again and the book page shown.
    const int p0 = m_progressBarOpen->value();
    for (int i = 1; i <= 100; ++i) {
        m_progressBarOpen->setValue(p0 + int(RoundToInt((80 - p0) * i / 100.0)));
        QCoreApplication::processEvents();
    }
    timer.restart();
    QString error = ReadBook(book, !failed || restored);
    // A new list that the book cannot read, or show, fails the opening too;
    // one whose reading was stopped fails it without a word.
    const auto refuseNew = [&](const QString &why) {
        failure = why.isEmpty() ? QString() : Refused(cFile, NotAPriceList, why);
        failed = true;
        putBack();
        error = ReadBook(book, restored);
    };
    if (!failed && (!error.isEmpty() || BookStopped))
        refuseNew(error);
    // The list read again shows the very pages the reader had, at the row
    // he had; when none could be read, the book is empty and so is the title.
    const auto showAgain = [&] {
        if (!restored || !error.isEmpty()) {
            lblTitle->setText(ProductTitle());
            return false;
        }
        place.Restore(*BookFrame);
        return true;
    };
    if (failed)
        showAgain();
    LastOpenTimings.readMs = Ms(timer);
    for (nPosition = 1; nPosition <= 1000; ++nPosition)
        m_progressBarOpen->setValue(
            std::min(m_progressBarOpen->maximum(), m_progressBarOpen->value() + int(RoundToInt(nPosition / 100.0))));
    QCoreApplication::processEvents();
    nSecond = 1;
    TimerOpen.start();
    pnlCenter->setEnabled(true);
    if (const QString shown = Try([&] { pnlBtnViewClick(); }); (!shown.isEmpty() || BookStopped) && !failed) {
        refuseNew(shown);
        // The book page is up already: the list before only takes the focus.
        if (showAgain()) {
            for (int code : {BookCmdActivate, BookCmdFocusPage})
                Try([&] { BookFrame->Send(code); });
        }
    }
    LastOpenTimings.showMs = Ms(timer);
    if (!failed) {
        WorkFolderHeld->DropAside();
    } else {
        // A failed opening is told once and is not recorded as the file of the run.
        ResetFooter();
        TimerOpen.stop();
        if (!failure.isEmpty())
            notifier().Warning(NameApp, failure);
    }
    // A close asked for while the opening ran takes effect now.
    if (CloseWanted)
        QTimer::singleShot(0, this, &QWidget::close);
}

QString TFrmAvvio::ReadBook(TFrame *book, bool read)
{
    QString error = Try([&] { book->Send(BookCmdCloseDatabase); });
    if (!read)
        return error;
    // Re-opening makes the book's ordered reads take effect.
    for (int code : {BookCmdOpenDatabase, BookCmdBuildChapters}) {
        const QString failed = Try([&] { book->Send(code); });
        if (error.isEmpty())
            error = failed;
    }
    return error;
}

void TFrmAvvio::OpenMainStage(const QString &cFile, QElapsedTimer &timer)
{
    TFrame *book = OpeningBook();
    // What the book finds wrong with the list refuses the file.
    const auto sendToBook = [&](int code) {
        try {
            book->Send(code);
        } catch (const Stopped &) {
            throw;
        } catch (const AppError &e) {
            const auto *db = dynamic_cast<const DbError *>(&e);
            throw AppError(db && db->DiskFull() ? Refused(cFile, DiskFull) : Refused(cFile, NotAPriceList, Reason(e)));
        }
    };
    // Every copy keeps the window painting, moves the footer's bar from
    // barFrom to barTo, and stops when the opening is asked to stop.
    const auto copy = [&](const QString &from, const QString &to, const QString &unreadable, int barFrom, int barTo) {
        const CopyResult copied = CopyRegularFile(from, to, [&](qint64 done, qint64 size) {
            m_progressBarOpen->setValue(barFrom + int((barTo - barFrom) * double(done) / double(std::max(size, done))));
            QCoreApplication::processEvents();
            return !OpeningStopAsked();
        });
        switch (copied) {
        case CopyResult::Done:
            return;
        case CopyResult::Stopped:
            throw Stopped();
        case CopyResult::Unreadable:
            throw AppError(Refused(cFile, unreadable));
        case CopyResult::DiskFull:
            throw AppError(Refused(cFile, DiskFull));
        case CopyResult::WriteFailed:
            break;
        }
        throw AppError(Refused(cFile, NotCopied));
    };
    const QString work = WorkFolderHeld->Path();
    QString dir = work;

    // What the folder held waits aside until the opening has ended; a file
    // chosen inside it is read from there.
    const QString absolute = QFileInfo(cFile).absoluteFilePath();
    const QString workPrefix = QFileInfo(work).absoluteFilePath() + QLatin1Char('/');
    const QString aside = WorkFolderHeld->PutAside();
    const QString source = absolute.startsWith(workPrefix) ? aside + absolute.mid(workPrefix.size() - 1) : cFile;

    const QString zip = dir + QStringLiteral("/Tariffa.zip");
    copy(source, zip, Unreadable, 20, 25);
    m_progressBarOpen->setValue(25);
    LastOpenTimings.copyMs = Ms(timer);

    if (cFile.endsWith(QStringLiteral("elbz"), Qt::CaseInsensitive)) {
        copy(zip, work + QStringLiteral("/Tariffa.trf"), Unreadable, 25, 25);
    } else {
        if (IsZipArchive(zip)) {
            // The footer's bar moves on while unzip works, and a stop asked
            // for meanwhile stops it.
            UnzipOptions options;
            options.maxBytes = UnpackBound(QFileInfo(zip).size());
            options.progress = [this](double done) {
                m_progressBarOpen->setValue(25 + int(50 * done));
                QCoreApplication::processEvents();
                return !OpeningStopAsked();
            };
            const UnzipResult unpacked = UnzipInto(zip, dir, options);
            if (unpacked.outcome == UnzipResult::Outcome::Cancelled)
                throw Stopped();
            if (!unpacked.Ok())
                throw AppError(UnpackFailure(cFile, unpacked));
        } else if (ZipSignature(zip)) {
            throw AppError(Refused(cFile, DamagedArchive));
        }
        LastOpenTimings.unzipMs = Ms(timer);
        QString nested = dir;
        for (const char *name : {"progra~1", "calven~1", "marbeno", "temp"}) {
            nested = nested.isEmpty() ? QString() : ChildFolder(nested, QString::fromLatin1(name));
        }
        if (!nested.isEmpty())
            dir = nested;
        if (const QString temp = ChildFolder(dir, QStringLiteral("Temp")); !temp.isEmpty())
            dir = temp;
        if (QFile::exists(dir + QStringLiteral("/Tariffa.trf"))) {
            // found where unpacking put it
        } else if (HasOldTable(dir, "F2A000")) {
            // The conversion fills the template, which takes the place of
            // any "Tariffa.trf" that the archive put at the top.
            copy(BaseTrf + QStringLiteral("Base.db"), work + QStringLiteral("/Tariffa.trf"), NoTemplate, 25, 25);
            cOldTempDir = dir;
            timer.restart();
            sendToBook(BookCmdConvertOldFormat);
            LastOpenTimings.convertMs = Ms(timer);
        } else if (std::any_of(std::begin(OtherOldTables), std::end(OtherOldTables),
                               [&dir](const char *table) { return HasOldTable(dir, table); })) {
            throw AppError(Refused(cFile, NoItemsTable));
        } else {
            copy(zip, dir + QStringLiteral("/Tariffa.trf"), Unreadable, 25, 25);
        }
    }
    if (!QFile::exists(work + QStringLiteral("/Tariffa.trf")))
        throw AppError(Refused(cFile, NotAPriceList));
    sendToBook(BookCmdOpenDatabase);
    LastOpenTimings.openMs = Ms(timer);
    sendToBook(BookCmdMigrateSchema);
    LastOpenTimings.migrateMs = Ms(timer);
    lblTitle->setText(TitleFor(cFile));
}
