#pragma once

// The start page: an upper band of six tiles that open the maker's
// catalogue pages, with the link "Altre Librenza", and a lower band with
// the recent-files list and the link to the open page. The tiles light up
// under the pointer; the row shows only the tiles that fit its width.
//
// Commands (Tag, then Update): 0 set up (makes the recent-files list),
// 1 take the colours of the look, 2 read the recent list again, 4 put out
// the lit tile and the lit recent row, 5 light the last tile, 6 light every
// recent row in turn.

#include "frame.h"

#include <QColor>
#include <array>

class ClickPanel;
class PagesHost;
class Panel;
class QLabel;
class TRecenti;

namespace PageWidgets {
class Link;
}

class THome : public TFrame {
    Q_OBJECT
public:
    THome(PagesHost &host, QWidget *parent);
    void Update() override;

    static constexpr int TileCount = 6;

    // Lights tile k (1 to 6), pressed or hovered.
    void HighlightTile(int k, bool pressed);
    // Shows the tiles that fit the width of their row.
    void pnlNuovoItemResize();

    Panel *pnlNuovoTitle = nullptr;
    QLabel *lblNuovoTitle = nullptr;
    Panel *pnlNuovoItem = nullptr;
    Panel *pnlNuovoAvanti = nullptr;
    PageWidgets::Link *lblLibrenzaAvanti = nullptr; // with its arrow imgNuovoAvanti
    Panel *pnlRecenti = nullptr;
    Panel *pnlRecentiTitle = nullptr;
    QLabel *lblRecentiTitle = nullptr;
    Panel *pnlRecentiAvanti = nullptr;
    PageWidgets::Link *lblRecentiAvanti = nullptr; // with its arrow imgRecentiAvanti
    // Entries 1 to 6: the tiles; the recent-files list is Recenti.
    std::array<ClickPanel *, TileCount + 1> HomeItems{};
    TRecenti *Recenti = nullptr;

    int LastTile = 1;
    QColor TilePressedColor, TileHoverColor;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Initialise();
    void ApplyColors();
    void Unlight(int tile);
    void AltreCartelleClick();

    PagesHost &m_host;
};
