/*
 * Builds the open page: a 360-pixel left column of clickable items, a 32-pixel gap holding a
 * one-pixel rule, and a right-hand area that stacks three hidden pages, of which SelectItem shows
 * one. Items are numbered 3 to 6. ItemPanel maps a number to its panel and ItemPage to its page.
 * ActiveItem holds the current number, and every repaint reads it to choose between the current
 * colour R(2) and the hover or page colour. Update carries out the Tag command and passes work on
 * to the recent-files and folders frames by Send. Item 6, Sfoglia, has no page and hands its click
 * to the host.
 */
#include "uapri.h"

#include "apperror.h"
#include "chooser.h"
#include "extend.h"
#include "looks.h"
#include "notifier.h"
#include "pagewidgets.h"
#include "pageshost.h"
#include "settings.h"
#include "ucomputer.h"
#include "urecenti.h"

#include <QBoxLayout>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>

using namespace PageWidgets;

namespace {

const QColor TextColor = QColor::fromRgb(0x383C35);

// Colour of the given column of the ribbon palette for the scheme in ColorOffice; 1 colours the
// titles, 2 the current item and 3 the hovered one.
QColor R(int column)
{
    return RibbonColor(ColorOffice, column);
}

// An item of the left column: its picture, then its caption.
ClickPanel *Item(QWidget *parent, const QString &picture, const QString &caption)
{
    // The pointing-hand cursor and fixed 56-pixel height make each item a uniform clickable row;
    // the caller adds it to a layout and wires its handlers.
    auto *item = new ClickPanel(parent);
    item->setFixedHeight(56);
    item->setCursor(Qt::PointingHandCursor);
    QBoxLayout *row = Row(item);
    row->setContentsMargins(12, 12, 0, 12);
    row->addWidget(Picture(item, picture));
    // Space between the picture and the caption; the caption gets stretch 1 and word wrap so long
    // captions break instead of widening the 360-pixel column.
    row->addSpacing(12 + 10);
    QLabel *label = Caption(item, caption, 15, false, TextColor);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return item;
}

// A page of the right-hand area: a heading band with its picture and
// title; the content goes under it.
Panel *RightPage(QWidget *parent, const QString &picture, const QString &title, QLabel *&titleLabel)
{
    // The page's column layout is installed here, so callers append content with
    // page->layout()->addWidget under the heading band.
    auto *page = new Panel(parent);
    QBoxLayout *column = Column(page);
    auto *top = new QWidget(page);
    top->setFixedHeight(52);
    QBoxLayout *row = Row(top);
    row->addWidget(Picture(top, picture));
    row->addSpacing(12);
    // Passed back through titleLabel so the caller can recolour the title in ApplyColors.
    titleLabel = Caption(top, title, 21);
    row->addWidget(titleLabel, 1);
    column->addWidget(top);
    // Every page starts hidden; only SelectItem shows one, so no page is visible until an item is
    // selected or Update command 3 runs.
    page->hide();
    return page;
}

} // namespace

TApri::TApri(PagesHost &host, QWidget *parent) : TFrame(parent), m_host(host)
{
    InitPictures();
    QBoxLayout *frame = Row(this);
    frame->setContentsMargins(0, 20, 0, 0);

    pnlApriLeft = new Panel(this);
    pnlApriLeft->setFixedWidth(360);
    QBoxLayout *left = Column(pnlApriLeft);
    left->setContentsMargins(45, 0, 0, 0);
    pnlBtnApriRecente =
        Item(pnlApriLeft, QStringLiteral(":/forms/apriclock.png"), QStringLiteral("File di lavoro recenti"));
    left->addWidget(pnlBtnApriRecente);
    left->addSpacing(5);
    labelTitleAltrePosizioni = Heading(pnlApriLeft, QStringLiteral("Altre posizioni"));
    labelTitleAltrePosizioni->setFixedHeight(20);
    left->addWidget(labelTitleAltrePosizioni);
    left->addSpacing(10);
    pnlBtnApriComputer = Item(pnlApriLeft, QStringLiteral(":/forms/apricomputer.png"), QStringLiteral("Computer"));
    pnlBtnApriAddPosizione =
        Item(pnlApriLeft, QStringLiteral(":/forms/apriglobe.png"), QStringLiteral("Aggiungi una posizione"));
    pnlBtnApriSfoglia = Item(pnlApriLeft, QStringLiteral(":/forms/aprifolderopen.png"), QStringLiteral("Sfoglia"));
    // Recente is added above the heading; these three follow it, so the heading "Altre posizioni"
    // separates the recent files from the other places.
    for (ClickPanel *item : {pnlBtnApriComputer, pnlBtnApriAddPosizione, pnlBtnApriSfoglia})
        left->addWidget(item);
    left->addStretch(1);
    frame->addWidget(pnlApriLeft);

    auto *pnlApriLine = new QWidget(this);
    pnlApriLine->setFixedWidth(32);
    auto *pnlApriLineLeft = new Panel(pnlApriLine);
    pnlApriLineLeft->setFixedWidth(1);
    pnlApriLineLeft->SetColor(QColor::fromRgb(0xD4D4D4));
    Row(pnlApriLine)->addWidget(pnlApriLineLeft, 0, Qt::AlignLeft);
    frame->addWidget(pnlApriLine);

    pnlApriRight = new Panel(this);
    QBoxLayout *right = Column(pnlApriRight);
    frame->addWidget(pnlApriRight, 1);

    pnlRecenti = RightPage(pnlApriRight, QStringLiteral(":/forms/apriclock.png"),
                          QStringLiteral("File di lavoro recenti"), lblRecentiTitle);
    // The recent-files and folders frames get the same host, so their clicks reach the same
    // open-file logic.
    RecentiFrame = new TRecenti(m_host, pnlRecenti);
    pnlRecenti->layout()->addWidget(RecentiFrame);
    pnlComputer = RightPage(pnlApriRight, QStringLiteral(":/forms/apricomputer.png"), QStringLiteral("Computer"),
                           lblComputer);
    ComputerFrame = new TComputer(m_host, pnlComputer);
    pnlComputer->layout()->addWidget(ComputerFrame);
    pnlAddPosizione = RightPage(pnlApriRight, QStringLiteral(":/forms/apriglobe.png"),
                               QStringLiteral("Aggiungi una posizione"), lblAddPosizione);
    // The explanation goes under the heading band, indented 40 pixels. The minimum height keeps
    // room for two wrapped lines.
    labeliAddPosizioneBottom =
        Caption(pnlAddPosizione,
                QStringLiteral("È possibile aggiungere posizioni per semplificare l'apertura dei documenti di "
                               "Calvenara ") + NameApp + QLatin1Char('.'),
                12, false, TextColor);
    labeliAddPosizioneBottom->setWordWrap(true);
    labeliAddPosizioneBottom->setMinimumHeight(28);
    labeliAddPosizioneBottom->setContentsMargins(40, 0, 0, 0);
    pnlAddPosizione->layout()->addWidget(labeliAddPosizioneBottom);
    auto *pnlRecupera = new QWidget(pnlAddPosizione);
    pnlRecupera->setFixedHeight(86 + 15);
    QBoxLayout *recupera = Row(pnlRecupera);
    recupera->setContentsMargins(45, 15, 0, 0);
    pnlBtnRecupera = new LineButton(pnlRecupera, QStringLiteral(":/forms/aprifolderopen.png"),
                                    QStringLiteral("Aggiungi posizione"));
    recupera->addWidget(pnlBtnRecupera);
    recupera->addStretch(1);
    pnlAddPosizione->layout()->addWidget(pnlRecupera);
    // layout() returns a plain QLayout; the cast relies on RightPage having installed the
    // QBoxLayout from Column. The stretch pushes the label and button to the top of the page.
    static_cast<QBoxLayout *>(pnlAddPosizione->layout())->addStretch(1);
    pnlBtnRecupera->Client->OnClick = [this] { pnlBtnRecuperaClientClick(); };
    for (Panel *page : {pnlRecenti, pnlComputer, pnlAddPosizione})
        right->addWidget(page);

    // Items 3 to 5 share one behaviour: a click hides the current page and shows the item's own,
    // and hovering keeps the current item in R(2) while any other shows R(3) on move and the page
    // colour on leave.
    for (int n : {3, 4, 5}) {
        ClickPanel *item = ItemPanel(n);
        item->OnClick = [this, n] {
            UnselectItem(ActiveItem);
            SelectItem(n);
        };
        item->OnMouseMove = [this, item, n](QMouseEvent *) { item->SetColor(n == ActiveItem ? R(2) : R(3)); };
        item->OnMouseLeave = [this, item, n] { item->SetColor(n == ActiveItem ? R(2) : PageColor()); };
    }
    // Sfoglia is not in the loop because it has no page: a click runs the host's file dialog, and
    // it never becomes ActiveItem, so it only has hover colours.
    pnlBtnApriSfoglia->OnClick = [this] { m_host.MnuApriClick(); };
    pnlBtnApriSfoglia->OnMouseMove = [this](QMouseEvent *) { pnlBtnApriSfoglia->SetColor(R(3)); };
    pnlBtnApriSfoglia->OnMouseLeave = [this] { pnlBtnApriSfoglia->SetColor(PageColor()); };
}

// Number 6 is only used when painting; ItemPage has no page for it.
ClickPanel *TApri::ItemPanel(int nItem) const
{
    switch (nItem) {
    case 3:
        return pnlBtnApriRecente;
    case 4:
        return pnlBtnApriComputer;
    case 5:
        return pnlBtnApriAddPosizione;
    case 6:
        return pnlBtnApriSfoglia;
    default:
        return nullptr;
    }
}

// nullptr for 6 or any other number, which makes SelectItem and UnselectItem skip the painting and
// showing.
Panel *TApri::ItemPage(int nItem) const
{
    switch (nItem) {
    case 3:
        return pnlRecenti;
    case 4:
        return pnlComputer;
    case 5:
        return pnlAddPosizione;
    default:
        return nullptr;
    }
}

void TApri::Update()
{
    // Command 0 sends 0 then 1 to both frames, setting them up before they take the look's
    // colours. It sets ActiveItem to 3 without painting it or showing its page; command 3 does
    // that.
    switch (Tag) {
    case 0:
        RecentiFrame->Send(0);
        RecentiFrame->Send(1);
        ComputerFrame->Send(0);
        ComputerFrame->Send(1);
        ActiveItem = 3;
        break;
    case 1:
        ApplyColors();
        break;
    case 2:
        // The two frames use different numbers for reading the settings file: 5 for the recent
        // files, 4 for the folders.
        RecentiFrame->Send(5);
        ComputerFrame->Send(4);
        break;
    case 3:
        UnselectItem(ActiveItem);
        SelectItem(3);
        break;
    case 6:
        RecentiFrame->Send(2);
        ComputerFrame->Send(2);
        break;
    case 7:
        for (int n : {3, 4, 5, 6})
            ItemPanel(n)->SetColor(n == ActiveItem ? R(2) : R(3));
        ComputerFrame->Send(5);
        pnlBtnRecupera->Select(false);
        break;
    default:
        break;
    }
}

void TApri::ApplyColors()
{
    // The left items take the page colour, except the current one, which keeps R(2) so a change of
    // look does not lose the selection.
    pnlApriLeft->SetColor(PageColor());
    pnlApriRight->SetColor(PageColor());
    for (int n : {3, 4, 5})
        ItemPanel(n)->SetColor(n == ActiveItem ? R(2) : PageColor());
    pnlBtnApriSfoglia->SetColor(PageColor());
    SetTextColor(lblRecentiTitle, R(1));
    RecentiFrame->Send(1);
    SetTextColor(lblComputer, R(1));
    ComputerFrame->Send(1);
    SetTextColor(lblAddPosizione, R(1));
    // The button is resized to the look and put back unselected.
    pnlBtnRecupera->ApplyStyleSize();
    pnlBtnRecupera->Unselect();
}

void TApri::SelectItem(int nItem)
{
    // For a number with no page nothing is painted or shown, yet ActiveItem still takes the
    // number.
    if (Panel *page = ItemPage(nItem)) {
        ItemPanel(nItem)->SetColor(R(2));
        page->show();
    }
    ActiveItem = nItem;
}

void TApri::UnselectItem(int nItem)
{
    // Leaving item 5 also unselects the add-position button, so it is not still lit when the page
    // is shown again.
    if (Panel *page = ItemPage(nItem)) {
        ItemPanel(nItem)->SetColor(PageColor());
        page->hide();
        if (nItem == 5)
            pnlBtnRecupera->Unselect();
    }
}

void TApri::pnlBtnRecuperaClientClick()
{
    // The folder dialog opens at the home folder; an empty result means it was cancelled, and
    // nothing is stored.
    const QString folder = chooser().Folder(QStringLiteral("Aggiungi una posizione"), QDir::homePath());
    if (folder.isEmpty())
        return;
    try {
        // The folder is passed as UTF-8 bytes. An AppError it raises becomes a warning titled with
        // NameApp rather than leaving the click handler.
        AddAggiunta(folder.toUtf8());
    } catch (const AppError &e) {
        notifier().Warning(NameApp, e.message());
    }
}
