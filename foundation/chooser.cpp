#include "chooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

Chooser *installed = nullptr;

// A start folder that is not there opens the dialog in the user's home
// (the dialog would otherwise take its last part for a file name).
QString StartIn(const QString &folder)
{
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

} // namespace

QString QtChooser::OpenFile(const QString &title, const QString &folder, const QString &filter)
{
    // The filter's patterns may spell out every case of an ending: the
    // dialog shows its description alone.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, StartIn(folder), filter, nullptr,
                                        QFileDialog::HideNameFilterDetails);
}

QString QtChooser::Folder(const QString &title, const QString &folder)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, StartIn(folder));
}

Chooser &chooser()
{
    static QtChooser qtChooser;
    return installed ? *installed : qtChooser;
}

void SetChooser(Chooser *c)
{
    installed = c;
}
