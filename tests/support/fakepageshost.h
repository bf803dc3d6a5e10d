#pragma once

// A host for the shell's pages in tests: records the main window's
// commands and openings the pages ask for, and names the file open now.

#include "pageshost.h"

#include <QList>
#include <QStringList>

class FakePagesHost : public PagesHost {
public:
    void AvvioRepaint(int code) override { codes.append(code); }
    void OpenTariffaEx(const QString &cFile) override { opened.append(cFile); }
    void OpenFileTariffa(const QString &startFolder) override { dialogFolders.append(startFolder); }
    void MnuApriClick() override { ++openCommands; }
    QString CurrentFile() const override { return currentFile; }

    QList<int> codes;
    QStringList opened;
    QStringList dialogFolders;
    int openCommands = 0;
    QString currentFile;
};
