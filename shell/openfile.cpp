// Opening a price list: the file chosen is copied into this program's work
// folder, unpacked when it is an archive, put at the top of the folder as
// "Tariffa.trf" and handed to the book, which opens, migrates and shows it.

#include "umain.h"

#include "apperror.h"
#include "chooser.h"
#include "extend.h"
#include "files.h"
#include "global.h"
#include "notifier.h"
#include "numbers.h"
#include "openfile.h"
#include "panel.h"
#include "pricefile.h"
#include "settings.h"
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
#include <QTemporaryFile>
#include <QTimer>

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
// detail (what the database layer or unzip said) when there is one.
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
const QString DamagedArchive = QStringLiteral("Il file %1 non può essere aperto: archivio danneggiato.");
const QString ArchiveTooBig = QStringLiteral("Il file %1 non può essere aperto: archivio troppo grande.");

// Why unpacking the chosen file failed, for the message.
QString UnpackFailure(const QString &file, const UnzipResult &result)
{
    switch (result.outcome) {
    case UnzipResult::Outcome::Refused:
        return Refused(file, NotAPriceList, QStringLiteral("Voce non ammessa nell'archivio: %1").arg(result.detail));
    case UnzipResult::Outcome::TooBig:
    case UnzipResult::Outcome::TimedOut:
        return Refused(file, ArchiveTooBig, result.detail);
    default:
        return Refused(file, DamagedArchive, result.detail);
    }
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

void TFrmAvvio::MnuApriClick()
{
    OpenFileTariffa(cPathTariffe);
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
    OpeningBook()->Send(BookCmdCloseDatabase);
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
    // Only a regular file is read: a folder, a pipe or a device is no price list.
    if (!QFileInfo(cFile).isFile()) {
        UfcFileNonValido(NameApp, cFile);
        ResetFooter();
        return;
    }
    const QScopedValueRollback<bool> opening(Opening, true);
    QElapsedTimer timer;
    timer.start();
    LastOpenTimings = {};
    TFrame *book = OpeningBook();
    pnlCenter->setEnabled(false);
    book->Send(BookCmdCloseDatabase);
    book->Send(BookCmdClear);
    m_progressBarOpen->show();
    lblFooterPronto->setText(QStringLiteral("Elaborazione"));
    m_progressBarOpen->setValue(20);

    const QString previous = OpenedFile;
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
        failure = e.message();
        failed = true;
    }
    // Nothing of a file that failed is shown: the closing stage finds no
    // database to open.
    if (failed && WorkFolderHeld)
        EmptyFolder(WorkFolderHeld->Path());

    // The closing stage runs whatever happened: the book opens what is
    // there, the window is enabled again and the book page shown.
    const int p0 = m_progressBarOpen->value();
    for (int i = 1; i <= 100; ++i) {
        m_progressBarOpen->setValue(p0 + int(RoundToInt((80 - p0) * i / 100.0)));
        QCoreApplication::processEvents();
    }
    timer.restart();
    for (int code : {BookCmdCloseDatabase, BookCmdOpenDatabase, BookCmdBuildChapters}) {
        try {
            book->Send(code);
        } catch (const AppError &e) {
            if (!failed)
                failure = Refused(cFile, NotAPriceList, e.message());
            failed = true;
        }
    }
    LastOpenTimings.readMs = Ms(timer);
    for (nPosition = 1; nPosition <= 1000; ++nPosition)
        m_progressBarOpen->setValue(
            std::min(m_progressBarOpen->maximum(), m_progressBarOpen->value() + int(RoundToInt(nPosition / 100.0))));
    QCoreApplication::processEvents();
    nSecond = 1;
    TimerOpen.start();
    pnlCenter->setEnabled(true);
    try {
        pnlBtnViewClick();
    } catch (const AppError &e) {
        if (!failed)
            failure = Refused(cFile, NotAPriceList, e.message());
        failed = true;
    }
    LastOpenTimings.showMs = Ms(timer);
    if (failed) {
        // A failed opening is told once and is not recorded as the file of the run.
        OpenedFile = previous;
        ResetFooter();
        TimerOpen.stop();
        if (!failure.isEmpty())
            notifier().Warning(NameApp, failure);
    }
    // A close asked for while the opening ran takes effect now.
    if (CloseWanted)
        QTimer::singleShot(0, this, &QWidget::close);
}

void TFrmAvvio::OpenMainStage(const QString &cFile, QElapsedTimer &timer)
{
    TFrame *book = OpeningBook();
    // What the book finds wrong with the list refuses the file.
    const auto sendToBook = [&](int code) {
        try {
            book->Send(code);
        } catch (const AppError &e) {
            throw AppError(Refused(cFile, NotAPriceList, e.message()));
        }
    };
    const QString work = WorkFolderHeld->Path();
    QString dir = work;

    // A file that lies in the work folder itself is read before the folder
    // is emptied.
    const QString unreadable = Refused(cFile, NotAPriceList, QStringLiteral("Il file non può essere letto."));
    QString source = cFile;
    QTemporaryFile staged(WorkBase() + QStringLiteral("staged-XXXXXX"));
    if (QFileInfo(cFile).absoluteFilePath().startsWith(QFileInfo(work).absoluteFilePath() + QLatin1Char('/'))) {
        if (!staged.open() || !CopyRegularFile(cFile, staged.fileName()))
            throw AppError(unreadable);
        source = staged.fileName();
    }

    if (QDir(dir).exists())
        EmptyFolder(dir);
    else if (!QDir().mkpath(dir))
        throw AppError(QStringLiteral("Impossibile creare la directory:\r\n%1").arg(dir));
    const QString zip = dir + QStringLiteral("/Tariffa.zip");
    if (!CopyRegularFile(source, zip))
        throw AppError(unreadable);
    m_progressBarOpen->setValue(25);
    LastOpenTimings.copyMs = Ms(timer);

    if (cFile.endsWith(QStringLiteral("elbz"), Qt::CaseInsensitive)) {
        if (!CopyRegularFile(zip, work + QStringLiteral("/Tariffa.trf")))
            throw AppError(unreadable);
    } else {
        if (IsZipArchive(zip)) {
            // The footer's bar moves on while unzip works, and a close asked
            // for meanwhile stops it.
            UnzipOptions options;
            options.progress = [this](double done) {
                m_progressBarOpen->setValue(25 + int(50 * done));
                QCoreApplication::processEvents();
                return !CloseWanted;
            };
            const UnzipResult unpacked = UnzipInto(zip, dir, options);
            if (unpacked.outcome == UnzipResult::Outcome::Cancelled)
                throw AppError(QString());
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
        } else if (QFile::exists(dir + QLatin1Char('/') +
                                 CtrlNameFileDbf(dir + QLatin1Char('/'), QStringLiteral("F2A000")))) {
            QFile::copy(BaseTrf + QStringLiteral("Base.db"), work + QStringLiteral("/Tariffa.trf"));
            cOldTempDir = dir;
            timer.restart();
            sendToBook(BookCmdConvertOldFormat);
            LastOpenTimings.convertMs = Ms(timer);
        } else if (!CopyRegularFile(zip, dir + QStringLiteral("/Tariffa.trf"))) {
            throw AppError(unreadable);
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
