// The program: the identity worked out, the main window created (it shows
// its splash screen and reads its settings), a price-list file named on the
// command line opened as the open command does, then the event loop until
// the main window closes.

#include "global.h"
#include "umain.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    GlobalStartup(QCoreApplication::applicationFilePath());
    TFrmAvvio window;
    window.show();
    const QStringList args = app.arguments();
    if (args.size() > 1) {
        const QString file = args.at(1);
        QTimer::singleShot(0, &window, [&window, file] { window.OpenChosenFile(file); });
    }
    return app.exec();
}
