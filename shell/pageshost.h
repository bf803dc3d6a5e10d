#pragma once

// What the shell's pages need of the main window: its page and look
// commands, the opening of a price list, and the file open now. The main
// window implements it; tests use a fake.

#include <QString>

class PagesHost {
public:
    virtual ~PagesHost() = default;
    // The main window's command dispatcher (show a page, apply the look,
    // clear the hover of the object that had it last, ...).
    virtual void AvvioRepaint(int code) = 0;
    // Opens the price-list file with that full name.
    virtual void OpenTariffaEx(const QString &cFile) = 0;
    // The open command: the file dialog, opened in startFolder, then the
    // opening of the file chosen.
    virtual void OpenFileTariffa(const QString &startFolder) = 0;
    // The main menu's "Apri": the file dialog in the price-list folder.
    virtual void MnuApriClick() = 0;
    // The price-list file open now; empty before the first opening.
    virtual QString CurrentFile() const = 0;
};
