#include "chooser.h"

#include <QApplication>
#include <QFileDialog>

namespace {

Chooser *installed = nullptr;

} // namespace

QString QtChooser::OpenFile(const QString &title, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
}

QString QtChooser::Folder(const QString &title, const QString &folder)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, folder);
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
