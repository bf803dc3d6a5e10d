// The main window's commands: building the pages, applying the look,
// switching pages, the side menu's clicks and highlight, Esc.

#include "umain.h"

#include "apperror.h"
#include "clickpanel.h"
#include "extend.h"
#include "generalupd.h"
#include "looks.h"
#include "notifier.h"
#include "numbers.h"
#include "openfile.h"
#include "tboock.h"
#include "uaccount.h"
#include "uapri.h"
#include "ufeedback.h"
#include "uhome.h"
#include "uoptions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QTabWidget>

namespace {

QColor O1()
{
    return OfficeColor(StyleOffice, 1);
}

QColor R(int column)
{
    return RibbonColor(ColorOffice, column);
}

// The background pictures, one per style.
const LookPictures &Backgrounds()
{
    // These are built on the first call and kept. Entry 0 to 2 matches StyleOffice 1 to 3 after
    // ApplyLook clamps it.
    static const LookPictures pictures{QSize(440, 60),
                                       {QImage(QStringLiteral(":/forms/sfondo1.png")),
                                        QImage(QStringLiteral(":/forms/sfondo2.png")),
                                        QImage(QStringLiteral(":/forms/sfondo3.png"))}};
    return pictures;
}

} // namespace

void TFrmAvvio::AvvioRepaint(int code)
{
    // Codes without a case, such as 3, do nothing.
    switch (code) {
    case 0:
        lblTitle->setText(ProductTitle());
        BuildFrames();
        // CurrentItem and HoverItem are set to 1 before UnselectItem and SelectItem, so the Home
        // page is the one shown after the build.
        CurrentItem = 1;
        HoverItem = 1;
        UnselectItem(1);
        SelectItem(1);
        // The Home page receives Send(1) only while its flag is false. ApplyLook clears the flag,
        // so Home gets the look again after each change.
        if (!AItemUpdate[1]) {
            HomeFrame->Send(1);
            AItemUpdate[1] = true;
        }
        break;
    case 1:
        ApplyLook();
        break;
    case 2:
        SetIconMaximize();
        // With the side menu open the book is hidden, and it is not laid out again here.
        if (!SideMenuOpen())
            BookFrame->Send(BookCmdRelayout);
        break;
    case 4:
        UfcLastObj();
        break;
    case 5:
        UnselectItem(CurrentItem);
        SelectItem(1);
        break;
    case 6:
        UnselectItem(CurrentItem);
        SelectItem(3);
        break;
    case 7:
        // Re-selecting the page already shown is skipped, so its host is not hidden and shown
        // again.
        if (CurrentItem != 2) {
            UnselectItem(CurrentItem);
            SelectItem(2);
        }
        break;
    case 13:
        if (CurrentItem != 5) {
            UnselectItem(CurrentItem);
            SelectItem(5);
        }
        break;
    case 19:
        ApriFrame->Send(1);
        break;
    default:
        break;
    }
}

void TFrmAvvio::ApplyLook()
{
    // A scale factor of zero or less is treated as 1.0.
    const double s = nFattoreScala > 0 ? nFattoreScala : 1.0;
    ItemColor = R(1);
    SelectedItemColor = R(10);
    HoverItemColor = R(11);
    // A spacing of -1 leaves the button margins as they are. A style outside 1 to 3 also keeps the
    // current title height.
    int titleHeight = pnlTitle->height(), spacing = -1;
    switch (StyleOffice) {
    case 1:
        titleHeight = int(26 * s);
        spacing = int(4 * s);
        break;
    case 2:
        // Each term is rounded down on its own. At s = 1.5 this gives int(39) + int(6) = 45.
        titleHeight = int(26 * s) + int(4 * s);
        spacing = int(6 * s);
        break;
    case 3:
        titleHeight = int(26 * s) + int(6 * s);
        spacing = int(7 * s);
        break;
    default:
        break;
    }
    pnlTitle->setFixedHeight(titleHeight);
    if (spacing >= 0) {
        for (QLabel *picture : {imgBtnTitleRight03, imgBtnTitleRight04, imgBtnTitleRight05})
            picture->parentWidget()->layout()->setContentsMargins(spacing, spacing, spacing, spacing);
    }
    // The tab height is the button panel's height minus the title height plus 5*s, and never below
    // 0. For example, 60 - 26 + 5 = 39 at s = 1.
    pnlTab->setFixedHeight(std::max(0, pnlBtnSoftware->height() - titleHeight + int(5 * s)));

    for (Panel *line : LinePanels)
        line->SetColor(R(1));
    pnlMain->SetColor(O1());
    for (Panel *panel : std::initializer_list<Panel *>{pnlAvvio, pnlBtnSoftware, pnlBtnHome, pnlBtnView, pnlBtnApri,
                                                       pnlBtnAccount, pnlBtnFeedback, pnlBtnOpzioni})
        panel->SetColor(R(1));
    pnlSeparator02->SetColor(R(10));

    // Backgrounds are drawn only when Sfondo is non-zero and the scale is at most 1. The clamp
    // maps a StyleOffice of 0 to picture 0 and 5 to picture 2.
    if (Sfondo != 0 && s <= 1.0) {
        ImageSfondoTop->show();
        ImageSfondoBottom->show();
        const int index = std::clamp(StyleOffice, 1, 3) - 1;
        DrawFromFile("imgListSfondi", Backgrounds(), index, pnlTitle->Color(), ImageSfondoBottom);
    } else {
        ImageSfondoTop->hide();
        ImageSfondoBottom->hide();
    }
    // Clearing the flags makes Home, Apri and Feedback receive Send(1) again the next time
    // ShowMenuItem shows them. Account is sent its update at once. SelectItem(CurrentItem) then
    // repaints the current page in the new colours.
    AItemUpdate[1] = AItemUpdate[2] = false;
    AccountFrame->Send(1);
    AItemUpdate[5] = false;
    SelectItem(CurrentItem);
}

// Only pages 1 to 5 have a host. Item 6, the options, gets nullptr, so SelectItem leaves the page
// area alone for it.
Panel *TFrmAvvio::PageHostOf(int n) const
{
    switch (n) {
    case 1:
        return pnlHome;
    case 2:
        return pnlApri;
    case 3:
        return pnlBoock;
    case 4:
        return pnlAccount;
    case 5:
        return pnlFeedback;
    default:
        return nullptr;
    }
}

void TFrmAvvio::SelectItem(int n)
{
    for (Panel *panel : std::initializer_list<Panel *>{pnlTitle, pnlBtnTitleRight03, pnlBtnTitleRight04,
                                                       pnlBtnTitleRight05, pnlTab, pnlMain})
        panel->SetColor(O1());
    pnlTab->show();
    // The page shown is the only one in the page area, and opaque: neither
    // the book nor another page shows through or beside it.
    if (Panel *host = PageHostOf(n)) {
        // This loop relies on PageHostOf returning a host for each of 1 to 5.
        for (int other = 1; other <= 5; ++other)
            if (other != n)
                PageHostOf(other)->hide();
        host->SetColor(O1());
        host->show();
        host->raise();
    }
    switch (n) {
    case 1:
        for (Panel *panel : std::initializer_list<Panel *>{pnlTitle, pnlBtnTitleRight03, pnlBtnTitleRight04,
                                                           pnlBtnTitleRight05, pnlTab})
            panel->SetColor(OfficeColor(1, 1));
        // Greeting gets the current time and the label's present text.
        lblBenvenuto->setText(Greeting(Now().time(), lblBenvenuto->text()));
        break;
    case 2:
        lblBenvenuto->setText(QStringLiteral("Apri"));
        ApriFrame->Send(6);
        break;
    case 3:
        pnlTab->hide();
        break;
    case 4:
        lblBenvenuto->setText(QStringLiteral("Account"));
        break;
    case 5:
        pnlBtnFeedback->SetColor(SelectedItemColor);
        lblBenvenuto->setText(QStringLiteral("Feedback"));
        break;
    default:
        break;
    }
    // Page 3, the book, never becomes CurrentItem. pnlbtnFILEClick can therefore reopen the side
    // menu on the last side-menu page shown.
    if (n != 3)
        CurrentItem = n;
}

void TFrmAvvio::UnselectItem(int n)
{
    // The book page (3) and numbers outside 1 to 5 are ignored, so the book host is never hidden
    // here.
    if (n < 1 || n > 5 || n == 3)
        return;
    ItemPanels[size_t(n)]->SetColor(ItemColor);
    PageHostOf(n)->hide();
}

void TFrmAvvio::SelectObjAvvio(int n, bool)
{
    // A pending Last_Obj is settled first. Last_Obj is reset to 0 at the end, so UfcLastObj's call
    // back into SelectObjAvvio(0, ...) does not repeat.
    if (Last_Obj != 0)
        UfcLastObj();
    if (HoverItem != n) {
        // The item the pointer left goes back to the selected colour if it is the current page,
        // and to the plain colour otherwise. With n = 0, over the menu background, HoverItem stays
        // unchanged and no item is lit. The second argument is not used.
        ItemPanels[size_t(HoverItem)]->SetColor(HoverItem == CurrentItem ? SelectedItemColor : ItemColor);
        if (n != 0)
            HoverItem = n;
    }
    if (n != 0)
        ItemPanels[size_t(n)]->SetColor(HoverItemColor);
    Last_Obj = 0;
}

void TFrmAvvio::UnselectObjAvvio()
{
    ItemPanels[size_t(HoverItem)]->SetColor(HoverItem == CurrentItem ? SelectedItemColor : ItemColor);
}

void TFrmAvvio::UfcLastObj()
{
    // Last_Obj 2 or 3 sends code 4 to the Home page. Any other non-zero value does nothing.
    switch (Last_Obj) {
    case 0:
        SelectObjAvvio(0, false);
        break;
    case 2:
    case 3:
        HomeFrame->Send(4);
        break;
    default:
        break;
    }
}

void TFrmAvvio::pnlbtnFILEClick()
{
    // Each call toggles the side menu. A width of 0 hides it and shows the FILE button. Opening
    // sets a width of 140 times the scale, for example 175 at 1.25, then reselects the current
    // page and clears the hover highlight.
    if (SideMenuOpen()) {
        pnlAvvio->setFixedWidth(0);
        pnlbtnFILE->show();
    } else {
        pnlAvvio->setFixedWidth(int(RoundToInt(140 * (nFattoreScala > 0 ? nFattoreScala : 1.0))));
        pnlbtnFILE->hide();
        SelectItem(CurrentItem);
        HoverItem = CurrentItem;
        UnselectObjAvvio();
    }
}

void TFrmAvvio::pnlBtnViewClick()
{
    // This toggles the side menu, so when it is called with the menu open, the menu closes.
    pnlbtnFILEClick();
    UnselectItem(CurrentItem);
    SelectItem(3);
    // A pending relayout is sent once, when the book shows.
    if (RelayoutPending) {
        BookFrame->Send(BookCmdRelayout);
        RelayoutPending = false;
    }
    // The book is activated and its page focused only when Tag is non-zero.
    if (Tag != 0) {
        BookFrame->Send(BookCmdActivate);
        BookFrame->Send(BookCmdFocusPage);
    }
}

// A side-menu page shown: Home, Apri and Feedback pass their page the look
// in force the first time after a change; Account has no look to take.
void TFrmAvvio::ShowMenuItem(int item, TFrame *page)
{
    // A click on the page already shown does nothing, not even Send(1).
    if (CurrentItem == item)
        return;
    UnselectItem(CurrentItem);
    SelectItem(item);
    if (page && !AItemUpdate[item]) {
        page->Send(1);
        AItemUpdate[item] = true;
    }
}

void TFrmAvvio::pnlBtnHomeClick()
{
    ShowMenuItem(1, HomeFrame);
}

void TFrmAvvio::pnlBtnApriClick()
{
    ShowMenuItem(2, ApriFrame);
}

void TFrmAvvio::pnlBtnFeedbackClick()
{
    ShowMenuItem(5, FeedbackFrame);
}

void TFrmAvvio::pnlBtnAccountClick()
{
    ShowMenuItem(4, nullptr);
}

// The options, over the book page; "Aggiorna adesso" then runs the update
// check, and an accepted update closes the window, which starts the updater.
void TFrmAvvio::pnlBtnOpzioniClick()
{
    // The book page is shown first, so the dialog stands over it.
    pnlBtnViewClick();
    TdlgOptions dialog(this);
    dialog.PageCtrlOpzioni->setCurrentWidget(dialog.TbVisualizza);
    // This snapshot is compared after the dialog closes, so a relayout happens only when the
    // display settings changed.
    const ShowSettings shown = ShowSettings::Current();
    // When the ShowOptions hook is set, it replaces the modal exec.
    if (ShowOptions)
        ShowOptions(dialog);
    else
        dialog.exec();
    // Items shown another way take other heights: the pages are laid out
    // again, so that no row keeps the height of lines it no longer shows.
    if (ShowSettings::Current() != shown)
        BookFrame->Send(BookCmdRelayout);
    // The check runs only when the dialog's update button set btnAggiornaTag to 1 and the
    // AggiornaApp hook is set.
    if (dialog.btnAggiornaTag != 1 || !AggiornaApp)
        return;
    QString result;
    try {
        // Notification is on unless the combo is at index 0. Tag is passed as this copy's
        // work-folder number, and a refusal postpones by 0 days.
        result = AggiornaApp(dialog.CBoxNotifica->currentIndex() != 0, Tag, 0);
    } catch (const AppError &e) {
        // No warning is shown if the window closed during the check.
        if (!m_closed)
            notifier().Warning(NameApp, e.message());
        return;
    }
    if (m_closed)
        return; // closed while the check waited
    // Events that arrived during the check are handled before the result is acted on.
    QCoreApplication::processEvents();
    // A refusal has already been stored by AggiornaApp, so nothing is shown.
    if (result == UpdTexts::NonAggiornare)
        return;
    if (!result.isEmpty()) {
        notifier().Message(NameApp, result);
        return;
    }
    StartUpdate();
}

void TFrmAvvio::MnuEsciExClick()
{
    // Esc during an opening stops it.
    if (Opening) {
        // During an opening, Esc only requests the stop. The opening itself checks StopWanted.
        StopWanted = true;
        return;
    }
    if (EscBusy)
        return;
    // A second Esc that arrives while one is still handled returns at once. The first matching
    // step runs: close the side menu, cancel a search, hide the find dialog, or else open the side
    // menu.
    EscBusy = true;
    if (SideMenuOpen())
        pnlBtnViewClick();
    else if (BookFrame->Tag == BookStateSearching)
        BookFrame->Tag = BookStateSearchCancelled;
    else if (dlgTrova && dlgTrova->isVisible())
        dlgTrova->hide();
    else
        pnlbtnFILEClick();
    EscBusy = false;
}

void TFrmAvvio::ConnectSideMenu()
{
    // The separator opens Account just as the Account item does.
    const std::pair<ClickPanel *, void (TFrmAvvio::*)()> clicks[] = {
        {pnlBtnHome, &TFrmAvvio::pnlBtnHomeClick},       {pnlBtnApri, &TFrmAvvio::pnlBtnApriClick},
        {pnlBtnView, &TFrmAvvio::pnlBtnViewClick},       {pnlBtnAccount, &TFrmAvvio::pnlBtnAccountClick},
        {pnlBtnFeedback, &TFrmAvvio::pnlBtnFeedbackClick}, {pnlBtnOpzioni, &TFrmAvvio::pnlBtnOpzioniClick},
        {pnlSeparator02, &TFrmAvvio::pnlBtnAccountClick},
    };
    for (const auto &[panel, handler] : clicks)
        panel->OnClick = [this, handler] { (this->*handler)(); };
    // Items 1 to 6 light up on hover. Moves over the menu background pass 0, which only restores
    // the last lit item.
    for (int n = 1; n <= 6; ++n) {
        ClickPanel *item = ItemPanels[size_t(n)];
        item->OnMouseMove = [this, n](QMouseEvent *event) { SelectObjAvvio(n, event->buttons() & Qt::LeftButton); };
        if (n != 2) // the open item keeps its highlight until the pointer moves elsewhere
            item->OnMouseLeave = [this] { UnselectObjAvvio(); };
    }
    pnlAvvio->OnMouseMove = [this](QMouseEvent *event) { SelectObjAvvio(0, event->buttons() & Qt::LeftButton); };
    pnlAvvio->OnMouseLeave = [this] { UnselectObjAvvio(); };
    pnlbtnFILE->OnClick = [this] { pnlbtnFILEClick(); };
    // The FILE button has its own hover colours, apart from the side menu's items.
    pnlbtnFILE->OnMouseMove = [this](QMouseEvent *) { pnlbtnFILE->SetColor(R(3)); };
    pnlbtnFILE->OnMouseLeave = [this] { pnlbtnFILE->SetColor(OfficeColor(3, 1)); };
}
