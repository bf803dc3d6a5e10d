#include "chooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

namespace {

Chooser *installed = nullptr;

// A start folder that is not there opens the dialog in the user's home
// (the dialog would otherwise take its last part for a file name).
QString StartIn(const QString &folder)
{
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

// At its own sizes the dialog cuts its column headers ("Dimensione", "Data
// di modifica"), the sizes and the kinds of file: it opens wider, each
// column as wide as what it shows and the names taking the rest.
QString Chosen(QFileDialog &dialog)
{
    dialog.resize(dialog.sizeHint().expandedTo(QSize(800, 500)));
    if (auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

QString QtChooser::OpenFile(const QString &title, const QString &folder, const QString &filter)
{
    // The filter's patterns may spell out every case of an ending: the
    // dialog shows its description alone.
    QFileDialog dialog(QApplication::activeWindow(), title, StartIn(folder), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    return Chosen(dialog);
}

QString QtChooser::Folder(const QString &title, const QString &folder)
{
    QFileDialog dialog(QApplication::activeWindow(), title, StartIn(folder));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return Chosen(dialog);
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
