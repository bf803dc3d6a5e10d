/*
 * Builds the account page as two columns inside a scrolling content panel: a fixed-width user
 * column and a product column that takes the remaining width. Each of the three appearance
 * settings is a Setting: a button that pops up a menu of checkable actions, and each action's data
 * holds the value it writes through the Setting's variable pointer. Update runs the command held
 * in Tag. Tag 0 (Initialise) must come after construction, since it fills captions and menu texts
 * that the constructor leaves empty. MnuChange handles a choice from any of the three menus, and
 * eventFilter keeps two dependent widgets sized to their columns.
 */
#include "uaccount.h"

#include "dataarchives.h"
#include "extend.h"
#include "looks.h"
#include "pagewidgets.h"
#include "pageshost.h"
#include "settings.h"

#include <QBoxLayout>
#include <QAction>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMenu>

using namespace PageWidgets;

namespace {

const QColor LinkColor = QColor::fromRgb(0x996633);
const QColor GreyText = QColor::fromRgb(0x535353);
const QColor SettingText = QColor::fromRgb(0x444444);

// Design widths: a setting's text panel, and the room right of the
// information panel.
constexpr int SettingTextWidth = 223;
constexpr int InformazioniRightGap = 67;

// Moves the label and then fits it to its current text, so it must be called again whenever the
// text changes, as Initialise does; returning the label lets a call wrap Caption directly.
QLabel *Place(QLabel *label, int left, int top)
{
    label->move(left, top);
    label->adjustSize();
    return label;
}

// The page path is captured by value, so each link keeps its own target; a click passes
// MakerPage(page) to GoFeedback.
Link *PlaceLink(QWidget *parent, const QString &text, int left, int top, const QString &page)
{
    auto *link = new Link(parent, text, 12, false, LinkColor);
    link->move(left, top);
    link->adjustSize();
    link->OnClick = [page] { GoFeedback(MakerPage(page)); };
    return link;
}

// The text after "Calvenara " + the package name on the information panel.
const QString InformazioniPhrase =
    QStringLiteral("come pubblicare un banner nelle Librenza: formati, prezzi e condizioni d'acquisto.");

} // namespace

TAccount::TAccount(PagesHost &host, QWidget *parent) : TFrame(parent), m_host(host)
{
    // Labels whose text comes from the settings file are created empty here and given text and
    // position only in Initialise.
    InitPictures();
    m_content = new Panel;
    m_content->setMinimumHeight(600);
    QBoxLayout *columns = Row(m_content);
    Scrolling(this, m_content);

    pnlUtente = new Panel(m_content);
    pnlUtente->setFixedWidth(376);
    columns->addWidget(pnlUtente);
    lblInformazioniUtente = Place(Caption(pnlUtente, QStringLiteral("Informazioni Utente"), 21), 48, 24);
    QLabel *user = Picture(pnlUtente, QStringLiteral(":/forms/accountuser.png"));
    user->move(48, 80);
    lblNomeUtente = Caption(pnlUtente, QString(), 16, false, GreyText);
    lblAzienzaUtente = Caption(pnlUtente, QString(), 13, false, GreyText);
    lblDettaglioPersonali = PlaceLink(pnlUtente, QStringLiteral("Dettagli personali"), 48, 136, QStringLiteral("/login/"));
    lblAltreInformazioni = PlaceLink(pnlUtente, QStringLiteral("Altre informazioni"), 48, 158, QStringLiteral("/login/"));
    Place(Caption(pnlUtente, QStringLiteral("Interfaccia Utente:"), 21), 48, 208);
    pnlLineRight = new Panel(pnlUtente);
    pnlLineRight->SetColor(QColor::fromRgb(0xD4D4D4));
    // The filter lets eventFilter move the right-edge line whenever this column is resized.
    pnlUtente->installEventFilter(this);

    // Item 1's caption is left empty because it needs the package name; Initialise fills it in by
    // its index, so it must stay second in this list.
    pnlSfondo = MakeSetting(256, QStringLiteral(":/forms/accountsfondo.png"), QStringLiteral("Sfondo"), &::Sfondo,
                            {{"MnuSfondo00", QStringLiteral("Nessuno Sfondo"), 0, {}},
                             {"MnuSfondo01", QString(), 1, {}}});
    // The style values are 1 to 3; ApplyLook widens the user column only for value 3.
    pnlStile = MakeSetting(360, QStringLiteral(":/forms/accountstile.png"), QStringLiteral("Stile"), &StyleOffice,
                           {{"MnuStile01", QStringLiteral("Stile 2013"), 1, {}},
                            {"MnuStile02", QStringLiteral("Stile 2016"), 2, {}},
                            {"MnuStile03", QStringLiteral("Stile 2019"), 3, {}}});
    const char *colourNames[] = {"MnuBLUE", "MnuGREEN", "MnuRED", "MnuORANGE", "MnuLITEBLUE", "MnuPETROL", "MnuPURPLE"};
    const QString colourCaptions[] = {
        QStringLiteral("Colore rilassante Blu marino"), QStringLiteral("Colore Verde concentrazione"),
        QStringLiteral("Colore deciso Rosso"),          QStringLiteral("Colore Arancione creativo "),
        QStringLiteral("Colore calmo Blue chiaro"),     QStringLiteral("Colore positivo Verde petrolio"),
        QStringLiteral("Colore Fucsia identificativo")};
    QList<MenuItem> colours;
    // Names, captions and swatch numbers line up by index, and values start at 1: for example, i =
    // 2 gives MnuRED, value 3 and accountswatch3.png.
    for (int i = 0; i < 7; ++i)
        colours.append({colourNames[i], colourCaptions[i], i + 1, QStringLiteral(":/forms/accountswatch%1.png").arg(i + 1)});
    pnlColore = MakeSetting(464, QStringLiteral(":/forms/accountcolore.png"), QStringLiteral("Colore"), &ColorOffice,
                            colours);

    pnlProdotto = new Panel(m_content);
    columns->addWidget(pnlProdotto, 1);
    lblInformazioniProdotti = Place(Caption(pnlProdotto, QStringLiteral("Informazioni sui prodotti"), 21), 40, 24);
    lblTitoloProdotto = Caption(pnlProdotto, QString(), 32, true, QColor::fromRgb(0x6294E8));
    lblCalvenaraHome = PlaceLink(pnlProdotto, QStringLiteral("Calvenara Home"), 48, 178, QStringLiteral("/"));
    lblProdottoModulo = Caption(pnlProdotto, QString(), 21);
    Place(Caption(pnlProdotto, QStringLiteral("Questo prodotto contiene"), 13), 48, 272);
    Picture(pnlProdotto, QStringLiteral(":/forms/accountproduct.png"))->move(48, 296);

    pnlInformazioni = new QWidget(pnlProdotto);
    pnlInformazioni->setGeometry(48, 360, 531, 160);
    QBoxLayout *informazioni = Row(pnlInformazioni);
    pnlBtnInformazioni = new LineButton(pnlInformazioni, QStringLiteral(":/forms/accountinfo.png"), QString(),
                                        QStringLiteral(":/forms/buttonlink.png"));
    informazioni->addWidget(pnlBtnInformazioni, 0, Qt::AlignTop);
    QBoxLayout *texts = new QVBoxLayout;
    texts->setContentsMargins(30, 8, 0, 0);
    texts->setSpacing(8);
    lblUpInformazioni = Caption(pnlInformazioni, QString(), 19, false, SettingText);
    lblDownInformazioni = Caption(pnlInformazioni, QString(), 13, false, SettingText);
    lblDownInformazioni->setWordWrap(true);
    texts->addWidget(lblUpInformazioni);
    texts->addWidget(lblDownInformazioni);
    texts->addStretch(1);
    informazioni->addLayout(texts, 1);
    pnlBtnInformazioni->Client->OnClick = [] { GoFeedback(MakerPage(QStringLiteral("/acquista-banner-librenza/"))); };
    pnlProdotto->installEventFilter(this);
}

// The returned Setting is a set of pointers, so the copies captured by the lambdas below reach the
// same button, panel, menu and variable as the member it is assigned to. The menu is parented to
// the page, not to the setting's panel.
TAccount::Setting TAccount::MakeSetting(int top, const QString &picture, const QString &caption, int32_t *variable,
                                        const QList<MenuItem> &items)
{
    Setting s;
    s.variable = variable;
    s.pnl = new QWidget(pnlUtente);
    s.pnl->move(48, top);
    QBoxLayout *row = Row(s.pnl);
    s.btn = new LineButton(s.pnl, picture, caption, QStringLiteral(":/forms/buttonmenu.png"));
    row->addWidget(s.btn);
    auto *text = new QWidget(s.pnl);
    text->setFixedSize(SettingTextWidth, 86);
    s.lblUp = Caption(text, QString(), 19, false, SettingText);
    s.lblUp->setGeometry(18, 8, 205, 26);
    s.lblDown = Caption(text, QString(), 13, false, SettingText);
    s.lblDown->setGeometry(18, 38, 205, 40);
    s.lblDown->setWordWrap(true);
    s.lblDown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(text);
    s.pnl->adjustSize();

    s.popup = new QMenu(this);
    for (const MenuItem &item : items) {
        QAction *action = s.popup->addAction(item.caption);
        action->setObjectName(QString::fromLatin1(item.name));
        action->setData(item.value);
        action->setCheckable(true);
        if (!item.swatch.isEmpty())
            action->setIcon(QIcon(item.swatch));
    }
    // Tag stays 1 while the menu is open and goes back to 0 when it hides; the menu opens just
    // below the setting's panel.
    s.btn->Client->OnClick = [s] {
        s.btn->Client->Tag = 1;
        s.popup->popup(s.pnl->mapToGlobal(QPoint(0, s.pnl->height())));
    };
    // The check marks are refreshed from the variable on every show, so they follow the variable's
    // value even if it changed since the last choice.
    connect(s.popup, &QMenu::aboutToShow, this, [s] {
        s.btn->Select(true);
        CheckCurrent(s);
    });
    connect(s.popup, &QMenu::aboutToHide, this, [s] {
        s.btn->Client->Tag = 0;
        s.btn->Unselect();
    });
    // All three menus share MnuChange, which finds the owning setting by searching for the action.
    connect(s.popup, &QMenu::triggered, this, &TAccount::MnuChange);
    return s;
}

std::array<TAccount::Setting *, 3> TAccount::AllSettings()
{
    return {&pnlSfondo, &pnlStile, &pnlColore};
}

// The actions are checkable but not grouped, so every other action has to be unchecked by hand. If
// several actions carried the same value, all of them would be checked and the last would be
// returned.
QAction *TAccount::CheckCurrent(const Setting &setting)
{
    QAction *current = nullptr;
    for (QAction *action : setting.popup->actions()) {
        const bool on = action->data().toInt() == *setting.variable;
        action->setChecked(on);
        if (on)
            current = action;
    }
    return current;
}

void TAccount::Update()
{
    // Any Tag other than 0, 1 and 6 does nothing.
    switch (Tag) {
    case 0:
        Initialise();
        break;
    case 1:
        ApplyLook();
        break;
    case 6:
        for (Setting *setting : AllSettings())
            setting->btn->Select(false);
        pnlBtnInformazioni->Select(false);
        break;
    default:
        break;
    }
}

// The package name is read from the account page's own section of the settings file. When no menu
// item matches a variable's value, that setting's lower label keeps its previous text, which is
// empty on the first run.
void TAccount::Initialise()
{
    const QString p = QString::fromUtf8(Settings::Read(IniFile(SettingsPath()), Settings::AccountPage::Pacchetto));
    const QString standard = QStringLiteral("Sfondo standard di Calvenar ") + p;
    pnlSfondo.popup->actions().at(1)->setText(standard);
    const QString ups[] = {QStringLiteral("Sfondo di "), QStringLiteral("Stile di "), QStringLiteral("Colore di ")};
    for (int i = 0; i < 3; ++i) {
        Setting &setting = *AllSettings()[size_t(i)];
        setting.lblUp->setText(ups[i] + p);
        if (QAction *current = CheckCurrent(setting))
            setting.lblDown->setText(current->text());
    }
    // At start the background reads in lower case, as it does nowhere else.
    if (::Sfondo == 0)
        pnlSfondo.lblDown->setText(QStringLiteral("Nessuno sfondo"));

    // The user name shown is the last component of the home directory's path.
    lblNomeUtente->setText(QDir::home().dirName());
    Place(lblNomeUtente, 96, 80);
    lblAzienzaUtente->setText(QStringLiteral("Utente di Calvenara ") + p);
    Place(lblAzienzaUtente, 96, 101);
    lblTitoloProdotto->setText(p);
    Place(lblTitoloProdotto, 256, 107);
    lblProdottoModulo->setText(QStringLiteral("Calvenara ") + p + QLatin1Char(' '));
    Place(lblProdottoModulo, 48, 208);
    // This copies the module caption, including its trailing space.
    lblUpInformazioni->setText(lblProdottoModulo->text());
    pnlBtnInformazioni->Label->setText(QStringLiteral("Informazioni su ") + p);
    lblDownInformazioni->setText(QStringLiteral("Altre informazioni su Calvenara ") + p + QLatin1Char(' ') +
                                 InformazioniPhrase);
}

void TAccount::ApplyLook()
{
    m_content->SetColor(PageColor());
    const QColor r1 = RibbonColor(ColorOffice, 1);
    SetTextColor(lblInformazioniUtente, r1);
    SetTextColor(lblInformazioniProdotti, r1);
    for (Setting *setting : AllSettings()) {
        setting->btn->Unselect();
        setting->btn->ApplyStyleSize();
        setting->pnl->adjustSize();
    }
    pnlBtnInformazioni->Unselect();
    pnlBtnInformazioni->ApplyStyleSize();
    // With style 3 the column gets Scaled(25) extra, and the two parts are scaled separately
    // before they are added.
    pnlUtente->setFixedWidth(StyleOffice == 3 ? Scaled(376) + Scaled(25) : Scaled(376));
}

// Actions that belong to none of the three menus are ignored; the loop returns once the owning
// setting is found, so at most one setting changes.
void TAccount::MnuChange(QAction *item)
{
    for (Setting *setting : AllSettings()) {
        if (!setting->popup->actions().contains(item))
            continue;
        *setting->variable = item->data().toInt();
        CheckCurrent(*setting);
        setting->lblDown->setText(item->text());
        m_host.AvvioRepaint(1);
        return;
    }
}

// The line at the user area's right edge, and the information panel that
// follows the product area's width.
bool TAccount::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == pnlUtente)
            pnlLineRight->setGeometry(pnlUtente->width() - 1, 32, 1, std::max(0, pnlUtente->height() - 32));
        else if (watched == pnlProdotto)
            pnlInformazioni->resize(std::max(300, pnlProdotto->width() - 48 - InformazioniRightGap), 160);
    }
    // The event is always passed on, so the resize still reaches the watched panels.
    return TFrame::eventFilter(watched, event);
}
