// The program: the identity worked out; the work folders of copies that
// died removed, and what their saves of the settings file and of the cached
// pictures left unfinished; the main window created (it shows its splash
// screen and reads its settings) and the find dialog; a price-list file
// named on the command line opened as the open command does; then the
// event loop until the main window closes, by its close button or on a
// SIGTERM, SIGHUP or SIGINT (heard from the splash screen on). A failure
// that no routine catches is shown by the default handler.

#include "closesignals.h"
#include "errorhandler.h"
#include "generalupd.h"
#include "global.h"
#include "inifile.h"
#include "looks.h"
#include "settings.h"
#include "tboock.h"
#include "umain.h"
#include "utrova.h"
#include "workfolders.h"

#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    // The dialogs that Qt draws (files, folders) speak Italian like the rest.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
    // Where the user's own data folder lies, when the program's folder
    // cannot be written.
    QCoreApplication::setOrganizationName(QStringLiteral("Calvenara"));
    QCoreApplication::setApplicationName(QStringLiteral("Librenza"));
    return GuardedRun([&app] {
        GlobalStartup(QCoreApplication::applicationFilePath());
        ReclaimDeadWorks(WorkBase(), WorkKind(TrfKind));
        RemoveLeftSettingsCopies(SettingsPath());
        RemoveLeftCachePictures();
        CloseSignals closeSignals;
        TFrmAvvio window;
        window.AggiornaApp = AggiornaApp;
        TdlgTrova findDialog(*window.BookFrame, &window);
        dlgTrova = &findDialog;
        // A file named on the command line opens once the first showing, with
        // its update check, is over.
        const QStringList args = app.arguments();
        if (args.size() > 1) {
            const QString file = args.at(1);
            QObject::connect(&window, &TFrmAvvio::FirstShowDone, &window,
                             [&window, file] { window.OpenChosenFile(file); }, Qt::QueuedConnection);
        }
        closeSignals.SetClose([&window] { window.close(); });
        // A signal while the window was made (its splash screen, a message)
        // closes it before it shows.
        if (CloseSignals::Asked()) {
            window.close();
            return 0;
        }
        window.show();
        return app.exec();
    });
}
