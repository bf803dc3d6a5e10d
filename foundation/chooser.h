#pragma once

// The way the program asks the user for a file or a folder. The program
// uses the Qt dialogs; tests install a fake that answers from a queue, so
// they never block on a dialog.

#include <QString>

class Chooser {
public:
    virtual ~Chooser() = default;
    // The file dialog, opened in folder and showing the files that filter
    // names ("Description (*.a *.b)", the dialog showing the description):
    // the chosen file, empty when cancelled.
    virtual QString OpenFile(const QString &title, const QString &folder, const QString &filter) = 0;
    // The folder dialog, opened in folder: the chosen folder, empty when
    // cancelled.
    virtual QString Folder(const QString &title, const QString &folder) = 0;
};

// Modal QFileDialog dialogs over the active window.
class QtChooser : public Chooser {
public:
    QString OpenFile(const QString &title, const QString &folder, const QString &filter) override;
    QString Folder(const QString &title, const QString &folder) override;
};

// The chooser in use: the one installed by SetChooser, else the Qt one.
Chooser &chooser();
// Installs a chooser (not owned); nullptr goes back to the Qt one.
void SetChooser(Chooser *c);
