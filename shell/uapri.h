#pragma once

// The open page: a column of items on the left chooses what the right-hand
// area shows, the recent files, the folders of the computer or the page
// that adds a position (a folder kept at hand); "Sfoglia" runs the file
// dialog. Exactly one of the three is shown at a time.
//
// Commands (Tag, then Update): 0 set up (makes the recent-files list and
// the folders page), 1 take the colours and sizes of the look, 2 read the
// recent files and the folders from the settings file, 3 show the recent
// files, 6 the page is shown, 7 light every item.

#include "frame.h"

class ClickPanel;
class PagesHost;
class Panel;
class QLabel;
class TComputer;
class TRecenti;

namespace PageWidgets {
class LineButton;
}

class TApri : public TFrame {
    Q_OBJECT
public:
    TApri(PagesHost &host, QWidget *parent);
    void Update() override;

    // Item 3 the recent files, 4 the computer, 5 add a position: paints the
    // item as the current one and shows its page.
    void SelectItem(int nItem);
    // Paints the item the normal colour and hides its page.
    void UnselectItem(int nItem);
    // "Aggiungi posizione": the folder dialog, then the folder first among
    // the added positions of the settings file.
    void pnlBtnRecuperaClientClick();

    Panel *pnlApriLeft = nullptr;
    Panel *pnlApriRight = nullptr;
    ClickPanel *pnlBtnApriRecente = nullptr;
    ClickPanel *pnlBtnApriComputer = nullptr;
    ClickPanel *pnlBtnApriAddPosizione = nullptr;
    ClickPanel *pnlBtnApriSfoglia = nullptr;
    QLabel *labelTitleAltrePosizioni = nullptr;
    Panel *pnlRecenti = nullptr;
    Panel *pnlComputer = nullptr;
    Panel *pnlAddPosizione = nullptr;
    QLabel *lblRecentiTitle = nullptr;
    QLabel *lblComputer = nullptr;
    QLabel *lblAddPosizione = nullptr;
    QLabel *labeliAddPosizioneBottom = nullptr;
    PageWidgets::LineButton *pnlBtnRecupera = nullptr;

    TRecenti *RecentiFrame = nullptr;
    TComputer *ComputerFrame = nullptr;
    int ActiveItem = 3;

private:
    ClickPanel *ItemPanel(int nItem) const;
    Panel *ItemPage(int nItem) const;
    void ApplyColors();

    PagesHost &m_host;
};
