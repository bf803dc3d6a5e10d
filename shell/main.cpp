// The program: the identity worked out, the main window created (it shows
// its splash screen and reads its settings), then the event loop until the
// main window closes.

#include "global.h"
#include "umain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    GlobalStartup(QCoreApplication::applicationFilePath());
    TFrmAvvio window;
    window.show();
    return app.exec();
}
