/*
 * Builds the start page: a 216-pixel upper band whose tiles link to pages of the maker's site, a
 * grey rule, and a lower band holding a TRecenti list. The tiles are not in a layout. They are
 * children of pnlNuovoItem, and the event filter places them on each resize of it. HighlightTile
 * and Unlight keep one lit tile, tracked by LastTile. ApplyColors must run before a tile is lit,
 * since it caches the pressed and hover colours HighlightTile uses. Update carries out the Tag
 * command and forwards most of it to the recent list by Send.
 */
#include "uhome.h"

#include "dataarchives.h"
#include "extend.h"
#include "looks.h"
#include "pagewidgets.h"
#include "pageshost.h"
#include "settings.h"
#include "urecenti.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

using namespace PageWidgets;

namespace {

struct Tile {
    const char *caption;
    const char *hint;
    const char *page; // on the maker's web site
};

const Tile Tiles[THome::TileCount] = {
    {"Prezzari Bonus Fiscali", "Documento vuoto", "/prezzari/bonus-fiscali"},
    {"Prezzari delle Regioni", "Nuovo strumento di autocomposizione", "/categoria-prodotto/regioni/"},
    {"Prezzari delle CC.I.AA", "Nuovi lavori con altri formati Calvenara", "/categoria-prodotto/CCIAA/"},
    {"Prezzari ANAS ", "Altri formati per nuovi documenti Calvenara", "/categoria-prodotto/anas/"},
    {"Prezzari Soprintendenza ", "Altri formati per nuovi documenti Calvenara", "/categoria-prodotto/soprintendenza/"},
    {"Altri Prezzari ", "Altri formati per nuovi documenti Calvenara", "/categoria-prodotto/altri-prezzari/"},
};

constexpr int TileWidth = 176;
constexpr int TileHeight = 158;
constexpr int TileSpacing = 20;

// The arrows beside the links, one per colour scheme.
const LookPictures &Arrows()
{
    // Built on first call and kept for the program's life: seven 16-by-16 arrows from homearrow1
    // to homearrow7, one per colour scheme.
    static const LookPictures pictures = [] {
        LookPictures p{QSize(16, 16), {}};
        for (int i = 1; i <= 7; ++i)
            p.Images.append(QImage(QStringLiteral(":/forms/homearrow%1.png").arg(i)));
        return p;
    }();
    return pictures;
}

// A band of the page: a panel of fixed height holding a box layout.
Panel *Band(QWidget *parent, int height)
{
    auto *band = new Panel(parent);
    band->setFixedHeight(height);
    return band;
}

QLabel *BandTitle(Panel *band, const QString &text)
{
    QLabel *title = Caption(band, text, 20);
    Row(band)->addWidget(title);
    return title;
}

// A link at the right of a band, with its arrow after it.
Link *BandLink(Panel *band, const QString &text)
{
    auto *link = new Link(band, text, 12, true, Qt::black);
    link->AddArrow(QSize(30, 24));
    QBoxLayout *row = Row(band);
    row->addStretch(1);
    row->addWidget(link);
    row->addSpacing(40);
    return link;
}

} // namespace

THome::THome(PagesHost &host, QWidget *parent) : TFrame(parent), m_host(host)
{
    InitPictures();
    QBoxLayout *page = Column(this);
    page->setContentsMargins(40, 0, 0, 0);

    auto *pnlNuovo = new Panel(this);
    pnlNuovo->setFixedHeight(216);
    QBoxLayout *nuovo = Column(pnlNuovo);
    pnlNuovoTitle = Band(pnlNuovo, 34);
    lblNuovoTitle = BandTitle(pnlNuovoTitle, QStringLiteral("Ultime Librenza pubblicate"));
    nuovo->addWidget(pnlNuovoTitle);
    pnlNuovoItem = new Panel(pnlNuovo);
    // Resize events of this panel reach eventFilter, which lays the tiles out again.
    pnlNuovoItem->installEventFilter(this);
    nuovo->addWidget(pnlNuovoItem, 1);
    pnlNuovoAvanti = Band(pnlNuovo, 24);
    lblLibrenzaAvanti = BandLink(pnlNuovoAvanti, QStringLiteral("Altre Librenza"));
    lblLibrenzaAvanti->OnClick = [] { GoFeedback(MakerPage(QStringLiteral("/prezzari/"))); };
    nuovo->addWidget(pnlNuovoAvanti);
    page->addWidget(pnlNuovo);

    for (int k = 1; k <= TileCount; ++k) {
        const Tile &tile = Tiles[k - 1];
        auto *panel = new ClickPanel(pnlNuovoItem);
        panel->setFixedSize(TileWidth, TileHeight);
        panel->setCursor(Qt::PointingHandCursor);
        QBoxLayout *column = Column(panel);
        column->setContentsMargins(8, 8, 8, 0);
        column->addWidget(Picture(panel, QStringLiteral(":/forms/hometile%1.png").arg(k)));
        QLabel *caption = Caption(panel, QString::fromUtf8(tile.caption), 11, true, QColor::fromRgb(0x535353));
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        caption->setWordWrap(true);
        caption->setContentsMargins(0, 10, 0, 0);
        column->addWidget(caption, 1);
        panel->setToolTip(QString::fromUtf8(tile.hint));
        // The page pointer names a string of the static table, so it is valid whenever the click
        // comes.
        panel->OnClick = [page = tile.page] { GoFeedback(MakerPage(QString::fromUtf8(page))); };
        // A press lights the tile pressed; a move lights it pressed only while the left button is
        // held, otherwise hovered.
        panel->OnMouseDown = [this, k](QMouseEvent *) { HighlightTile(k, true); };
        panel->OnMouseMove = [this, k](QMouseEvent *event) { HighlightTile(k, event->buttons() & Qt::LeftButton); };
        panel->OnMouseLeave = [this] { Unlight(LastTile); };
        // HomeItems[0] stays empty; tiles are numbered from 1 so k indexes directly.
        HomeItems[size_t(k)] = panel;
    }

    auto *separatorRow = new QHBoxLayout;
    separatorRow->setContentsMargins(0, 8, 30, 8);
    auto *pnlSeparator = new Panel(this);
    pnlSeparator->setFixedHeight(1);
    pnlSeparator->SetColor(QColor(Qt::lightGray));
    separatorRow->addWidget(pnlSeparator);
    page->addLayout(separatorRow);

    pnlRecenti = new Panel(this);
    QBoxLayout *recenti = Column(pnlRecenti);
    pnlRecentiTitle = Band(pnlRecenti, 34);
    lblRecentiTitle = BandTitle(pnlRecentiTitle, QStringLiteral("Librenza Recenti"));
    recenti->addWidget(pnlRecentiTitle);
    Recenti = new TRecenti(m_host, pnlRecenti);
    recenti->addWidget(Recenti, 1);
    pnlRecentiAvanti = Band(pnlRecenti, 24);
    lblRecentiAvanti = BandLink(pnlRecentiAvanti, QStringLiteral("Altre cartelle di lavoro"));
    lblRecentiAvanti->OnClick = [this] { AltreCartelleClick(); };
    recenti->addWidget(pnlRecentiAvanti);
    page->addWidget(pnlRecenti, 1);
}

void THome::Update()
{
    switch (Tag) {
    case 0:
        Initialise();
        break;
    case 1:
        ApplyColors();
        break;
    case 2:
        Recenti->Send(5);
        break;
    case 4:
        Unlight(LastTile);
        Recenti->Send(4);
        break;
    case 5:
        HighlightTile(LastTile, false);
        break;
    case 6:
        Recenti->Send(6);
        break;
    default:
        break;
    }
}

void THome::Initialise()
{
    // Tile 1 is made the lit one, so Unlight and HighlightTile always get a valid index.
    LastTile = 1;
    Recenti->Send(0);
}

void THome::ApplyColors()
{
    // Cached for HighlightTile.
    TilePressedColor = LitColor(true);
    TileHoverColor = LitColor(false);
    for (Panel *panel : {pnlNuovoTitle, pnlNuovoItem, pnlNuovoAvanti, pnlRecentiTitle, pnlRecentiAvanti})
        panel->SetColor(PageColor());
    for (int k = 1; k <= TileCount; ++k)
        HomeItems[size_t(k)]->SetColor(pnlNuovoItem->Color());
    const QColor r1 = RibbonColor(ColorOffice, 1);
    for (QLabel *label : {lblNuovoTitle, lblLibrenzaAvanti->Label, lblRecentiTitle, lblRecentiAvanti->Label})
        SetTextColor(label, r1);
    // Both links take the same arrow: it is drawn (or read from its cache
    // file) once.
    const int arrow = std::clamp(ColorOffice, 1, 7) - 1;
    DrawFromFile("iListFrecce", Arrows(), arrow, PageColor(), lblLibrenzaAvanti->Arrow);
    lblRecentiAvanti->Arrow->setPixmap(lblLibrenzaAvanti->Arrow->pixmap());
    Recenti->Send(1);
}

void THome::Unlight(int tile)
{
    HomeItems[size_t(tile)]->SetColor(PageColor());
}

void THome::HighlightTile(int k, bool pressed)
{
    // The host is asked for repaint 4 only when a tile was not the last lit object; Last_Obj = 2
    // then stops repeat requests while the pointer moves over tiles.
    if (Last_Obj != 2)
        m_host.AvvioRepaint(4);
    if (k != LastTile) {
        // Only one tile is lit at a time: moving to another tile puts out the previous one first.
        Unlight(LastTile);
        LastTile = k;
    }
    HomeItems[size_t(k)]->SetColor(pressed ? TilePressedColor : TileHoverColor);
    Last_Obj = 2;
}

// The tiles that fit the row's width are shown, from the first; they keep
// their spacing while it fits and close up evenly (never overlapping) when
// it does not. Six tiles too, in a row that holds them but not their
// spacing (1,056 to 1,175 pixels): kept, it would run the sixth past the
// row's edge and cut it.
void THome::pnlNuovoItemResize()
{
    const int width = pnlNuovoItem->width();
    const int w = HomeItems[1]->width();
    // Example: width 700 and tiles 176 wide give n = 3; spacing is min(20, (700 - 528) / 3 = 57) =
    // 20, so tiles sit at 0, 196 and 392 and tiles 4 to 6 are hidden. Width 1100 gives n = 6 and
    // spacing min(20, 44 / 6 = 7) = 7.
    const int n = w > 0 ? width / w : 0;
    const int shown = std::min(n, TileCount);
    const int spacing = shown > 0 ? std::min(TileSpacing, (width - shown * w) / shown) : 0;
    for (int k = 1; k <= TileCount; ++k) {
        ClickPanel *tile = HomeItems[size_t(k)];
        tile->move((k - 1) * (w + spacing), 0);
        tile->setVisible(n >= k);
    }
}

bool THome::eventFilter(QObject *watched, QEvent *event)
{
    // Layout runs on every resize of the tile row; the event still goes on to the base filter.
    if (watched == pnlNuovoItem && event->type() == QEvent::Resize)
        pnlNuovoItemResize();
    return TFrame::eventFilter(watched, event);
}

void THome::AltreCartelleClick()
{
    m_host.AvvioRepaint(7);
    // Repaint 19 is requested only on the first click; AItemUpdate[2] records that it has been
    // done.
    if (!AItemUpdate[2]) {
        m_host.AvvioRepaint(19);
        AItemUpdate[2] = true;
    }
}
