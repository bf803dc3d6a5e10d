// The main window's components: the resize edges round it, the side menu,
// the title bar, the page tab, the page hosts and the footer.

#include "umain.h"

#include "clickpanel.h"
#include "extend.h"
#include "pagewidgets.h"
#include "tboock.h"
#include "uaccount.h"
#include "uapri.h"
#include "ufeedback.h"
#include "uhome.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using PageWidgets::Caption;

// The label is handed to ClickPanel::PassThrough; every caller places it inside a ClickPanel: a
// menu item, a title-bar button, or the title's centre panel.
QLabel *Picture(QWidget *parent, const QString &resource)
{
    auto *label = new QLabel(parent);
    label->setPixmap(QPixmap(resource));
    label->setAlignment(Qt::AlignCenter);
    ClickPanel::PassThrough(label);
    return label;
}

// A side-menu item: a picture over its label (the three upper items) or a
// label alone (the three lower ones).
ClickPanel *MenuItem(QWidget *parent, const QString &text, const QString &picture, int height)
{
    // An empty picture selects the text-only layout. For example, "Account" is passed {} and
    // height 40, so it gets a left-indented white caption, while "Home" is passed a resource and
    // height 128, so it gets the picture stacked over a centred caption.
    auto *item = new ClickPanel(parent);
    item->setFixedHeight(height);
    auto *layout = new QVBoxLayout(item);
    if (picture.isEmpty()) {
        layout->setContentsMargins(40, 0, 16, 0);
        QLabel *label = Caption(item, text, 14);
        label->setStyleSheet(QStringLiteral("color: white"));
        layout->addWidget(label);
    } else {
        layout->setContentsMargins(0, 24, 0, 24);
        layout->addWidget(Picture(item, picture));
        QLabel *label = Caption(item, text, 14);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: white"));
        layout->addWidget(label);
    }
    return item;
}

Panel *PageHost(QWidget *parent)
{
    // Each host gets a zero-margin vertical layout because BuildFrames later adds its frame
    // through panel->layout(). It starts hidden so that only the page chosen later shows in the
    // shared grid cell.
    auto *host = new Panel(parent);
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    host->hide();
    return host;
}

} // namespace

TFrmAvvio::TFrmAvvio(QWidget *parent) : QWidget(parent)
{
    // Resources are registered before BuildComponents because Picture and the title buttons load
    // ":/forms/..." pixmaps from them.
    Q_INIT_RESOURCE(shell);
    // Without the system frame, the window's own title bar and the four resize strips built below
    // provide moving, sizing and the window buttons.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Calvenara Librenza"));
    resize(1043, 674);
    BuildComponents();
    FormCreate();
}

void TFrmAvvio::BuildComponents()
{
    // The window is nested as follows: a top strip, then a row of left strip, centre and right
    // strip, then a bottom strip. The centre holds the side menu beside the main column, which
    // stacks the title bar, tab, pages and footer.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(BuildResizeStrip(true, 0));
    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(BuildResizeStrip(false, 0));

    // pnlCenter must exist before BuildSideMenu, which parents the menu to it.
    pnlCenter = new Panel(this);
    auto *center = new QHBoxLayout(pnlCenter);
    center->setContentsMargins(0, 0, 0, 0);
    center->setSpacing(0);
    center->addWidget(BuildSideMenu());

    // pnlMain must exist before BuildTitleBar, which parents the title bar to it.
    pnlMain = new Panel(pnlCenter);
    auto *main = new QVBoxLayout(pnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(BuildTitleBar());

    pnlTab = new Panel(pnlMain);
    pnlTab->setFixedHeight(54);
    auto *tab = new QHBoxLayout(pnlTab);
    tab->setContentsMargins(40, 0, 0, 0);
    lblBenvenuto = Caption(pnlTab, QStringLiteral("Buon pomeriggio"), 22);
    // With stretch 1, the greeting takes whatever width the fixed 435-pixel picture leaves.
    tab->addWidget(lblBenvenuto, 1);
    ImageSfondoBottom = new QLabel(pnlTab);
    ImageSfondoBottom->setFixedSize(435, 54);
    tab->addWidget(ImageSfondoBottom);
    main->addWidget(pnlTab);

    auto *pages = new QWidget(pnlMain);
    auto *stack = new QGridLayout(pages);
    stack->setContentsMargins(0, 0, 0, 0);
    // All five hosts share grid cell (0,0), so they overlap; showing one hidden host brings that
    // page forward.
    for (Panel **host : {&pnlHome, &pnlBoock, &pnlApri, &pnlAccount, &pnlFeedback}) {
        *host = PageHost(pages);
        stack->addWidget(*host, 0, 0);
    }
    // The pages take every height the fixed rows leave: the title bar (26), the tab (54) and the
    // footer (20).
    main->addWidget(pages, 1);

    pnlFooter = new Panel(pnlMain);
    pnlFooter->setFixedHeight(20);
    auto *footer = new QHBoxLayout(pnlFooter);
    footer->setContentsMargins(20, 2, 0, 0);
    lblFooterPronto = Caption(pnlFooter, QStringLiteral("Pronto"), 12);
    footer->addWidget(lblFooterPronto);
    // The bar runs 0–100 and stays hidden until an opening uses it through ProgressBarOpen.
    m_progressBarOpen = new QProgressBar(pnlFooter);
    m_progressBarOpen->setRange(0, 100);
    m_progressBarOpen->setTextVisible(true);
    m_progressBarOpen->hide();
    footer->addWidget(m_progressBarOpen, 1);
    // This call replaces the margins set earlier, so the footer ends with 20, 2, 6, 3.
    footer->setContentsMargins(20, 2, 6, 3);
    main->addWidget(pnlFooter);
    center->addWidget(pnlMain, 1);

    middle->addWidget(pnlCenter, 1);
    middle->addWidget(BuildResizeStrip(false, 1));
    outer->addLayout(middle, 1);
    outer->addWidget(BuildResizeStrip(true, 1));

    // The timer is only configured here, with a 10 ms period; nothing in this file starts it.
    TimerOpen.setInterval(10);
    connect(&TimerOpen, &QTimer::timeout, this, &TFrmAvvio::TimerOpenTimer);
    MnuEsciEx = new QAction(QStringLiteral("Esci"), this);
    // WindowShortcut lets Esc fire whichever child has focus. The action has to be added to the
    // window because it sits in no menu, and an action's shortcut only works on a widget that
    // holds it.
    MnuEsciEx->setShortcut(QKeySequence(Qt::Key_Escape));
    MnuEsciEx->setShortcutContext(Qt::WindowShortcut);
    connect(MnuEsciEx, &QAction::triggered, this, &TFrmAvvio::MnuEsciExClick);
    addAction(MnuEsciEx);
}

QWidget *TFrmAvvio::BuildSideMenu()
{
    pnlAvvio = new ClickPanel(pnlCenter);
    // The menu is a fixed 140 pixels wide. Its three picture items are 128 high, a stretch
    // follows, then the separator and three 40-high text items.
    pnlAvvio->setFixedWidth(140);
    auto *menu = new QVBoxLayout(pnlAvvio);
    menu->setContentsMargins(0, 0, 0, 0);
    menu->setSpacing(0);

    pnlBtnSoftware = new Panel(pnlAvvio);
    pnlBtnSoftware->setFixedHeight(76);
    auto *software = new QVBoxLayout(pnlBtnSoftware);
    lbBtnSoftware = Caption(pnlBtnSoftware, QStringLiteral("Software"), 20, true);
    lbBtnSoftware->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    lbBtnSoftware->setStyleSheet(QStringLiteral("color: white"));
    software->addWidget(lbBtnSoftware);
    menu->addWidget(pnlBtnSoftware);

    pnlBtnHome = MenuItem(pnlAvvio, QStringLiteral("Home"), QStringLiteral(":/forms/menuhome.png"), 128);
    pnlBtnApri = MenuItem(pnlAvvio, QStringLiteral("Apri"), QStringLiteral(":/forms/menuapri.png"), 128);
    pnlBtnView = MenuItem(pnlAvvio, QStringLiteral("Visualizza"), QStringLiteral(":/forms/menuview.png"), 128);
    for (ClickPanel *item : {pnlBtnHome, pnlBtnApri, pnlBtnView})
        menu->addWidget(item);
    // The stretch pushes the separator and the lower items to the bottom of the menu.
    menu->addStretch(1);

    pnlSeparator02 = new ClickPanel(pnlAvvio);
    pnlSeparator02->setFixedHeight(1);
    auto *separator = new QHBoxLayout;
    separator->setContentsMargins(18, 10, 22, 10);
    separator->addWidget(pnlSeparator02);
    menu->addLayout(separator);

    pnlBtnAccount = MenuItem(pnlAvvio, QStringLiteral("Account"), {}, 40);
    pnlBtnFeedback = MenuItem(pnlAvvio, QStringLiteral("Feedback"), {}, 40);
    pnlBtnOpzioni = MenuItem(pnlAvvio, QStringLiteral("Opzioni"), {}, 40);
    for (ClickPanel *item : {pnlBtnAccount, pnlBtnFeedback, pnlBtnOpzioni})
        menu->addWidget(item);

    // Slot 0 is left null so that menu numbers index directly: 1 Home, 2 Apri, 3 Visualizza, 4
    // Account, 5 Feedback, 6 Opzioni.
    ItemPanels = {nullptr, pnlBtnHome, pnlBtnApri, pnlBtnView, pnlBtnAccount, pnlBtnFeedback, pnlBtnOpzioni};
    return pnlAvvio;
}

QWidget *TFrmAvvio::BuildTitleBar()
{
    pnlTitle = new Panel(pnlMain);
    pnlTitle->setFixedHeight(26);
    auto *title = new QHBoxLayout(pnlTitle);
    title->setContentsMargins(0, 0, 0, 0);
    title->setSpacing(0);

    pnlbtnFILE = new ClickPanel(pnlTitle);
    pnlbtnFILE->setFixedWidth(67);
    auto *file = new QHBoxLayout(pnlbtnFILE);
    file->setContentsMargins(0, 0, 0, 0);
    QLabel *fileCaption = Caption(pnlbtnFILE, QStringLiteral("FILE"), 12, true);
    fileCaption->setAlignment(Qt::AlignCenter);
    file->addWidget(fileCaption);
    pnlbtnFILE->hide();
    title->addWidget(pnlbtnFILE);

    pnlTitleCenter = new ClickPanel(pnlTitle);
    auto *center = new QHBoxLayout(pnlTitleCenter);
    center->setContentsMargins(8, 0, 0, 0);
    lblTitle = Caption(pnlTitleCenter, QString(), 12);
    lblTitle->setAlignment(Qt::AlignCenter);
    center->addWidget(lblTitle, 1);
    ImageSfondoTop = Picture(pnlTitleCenter, QStringLiteral(":/forms/sfondotop.png"));
    ImageSfondoTop->setFixedSize(295, 26);
    center->addWidget(ImageSfondoTop);
    title->addWidget(pnlTitleCenter, 1);

    pnlTitleRight = new Panel(pnlTitle);
    // The right panel's width fits the three buttons exactly: 3 × 44 + 4 + 4 = 140.
    pnlTitleRight->setFixedWidth(140);
    auto *buttons = new QHBoxLayout(pnlTitleRight);
    buttons->setContentsMargins(4, 1, 4, 1);
    buttons->setSpacing(0);
    const struct {
        ClickPanel **panel;
        QLabel **picture;
        const char *name;
        const char *resource;
    } titleButtons[] = {
        {&pnlBtnTitleRight03, &imgBtnTitleRight03, "pnlBtnTitleRight03", ":/forms/titleminimize.png"},
        {&pnlBtnTitleRight04, &imgBtnTitleRight04, "pnlBtnTitleRight04", ":/forms/titlemaximize.png"},
        {&pnlBtnTitleRight05, &imgBtnTitleRight05, "pnlBtnTitleRight05", ":/forms/titleclose.png"},
    };
    // One loop fills each member pointer through the table, giving the button its object name,
    // fixed size and picture.
    for (const auto &b : titleButtons) {
        *b.panel = new ClickPanel(pnlTitleRight);
        (*b.panel)->setObjectName(QString::fromLatin1(b.name));
        (*b.panel)->setFixedSize(44, 24);
        auto *layout = new QHBoxLayout(*b.panel);
        layout->setContentsMargins(4, 4, 4, 4);
        *b.picture = Picture(*b.panel, QString::fromLatin1(b.resource));
        layout->addWidget(*b.picture);
        buttons->addWidget(*b.panel);
    }
    title->addWidget(pnlTitleRight);
    return pnlTitle;
}

void TFrmAvvio::BuildFrames()
{
    // Every frame is added to its host's layout and sent code 0. The Apri frame then also gets
    // code 3.
    const auto host = [](Panel *panel, TFrame *frame) {
        panel->layout()->addWidget(frame);
        frame->Send(0);
    };
    HomeFrame = new THome(*this, pnlHome);
    host(pnlHome, HomeFrame);
    BookFrame = new TBoock(*this, pnlBoock);
    host(pnlBoock, BookFrame);
    // When the book's search ends and a close was asked for meanwhile, the close is queued with a
    // zero delay, so it runs after the signal's sender has returned rather than inside it.
    connect(BookFrame, &TBoock::SearchEnded, this, [this] {
        if (CloseWanted)
            QTimer::singleShot(0, this, &QWidget::close);
    });
    ApriFrame = new TApri(*this, pnlApri);
    host(pnlApri, ApriFrame);
    ApriFrame->Send(3);
    AccountFrame = new TAccount(*this, pnlAccount);
    host(pnlAccount, AccountFrame);
    // The feedback frame is the only one built without a reference to this window.
    FeedbackFrame = new TFeedback(pnlFeedback);
    host(pnlFeedback, FeedbackFrame);
}

// A window that goes without closing (the program failed as it started)
// still takes its work folder with it.
TFrmAvvio::~TFrmAvvio()
{
    // WorkFolderHeld is set only after a claim, so a window that never opened a list removes
    // nothing.
    if (WorkFolderHeld)
        WorkFolderHeld->Remove();
}

QString TFrmAvvio::TitleText() const
{
    // The title label is created with empty text, so this is empty until something sets it.
    return lblTitle->text();
}
