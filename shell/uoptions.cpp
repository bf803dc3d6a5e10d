/*
 * A modal options dialog that reads the settings file into its controls when built and writes them
 * back at "Ok". Two tables, FlagBoxes and FolderBoxes, map controls to settings fields through
 * member pointers, so the same loops fill the boxes in FormCreate and collect them in btnOkClick.
 * BuildComponents must run before FormCreate, and the hidden general, saving and scheduling pages
 * are still built so their controls exist for those loops. A successful write at "Ok" also updates
 * shared variables such as the folder paths and display modes. "Aggiorna adesso" instead writes
 * only the update schedule and rejects the dialog, and that button stays disabled until a network
 * probe started in FormCreate answers.
 */
#include "uoptions.h"

#include "apperror.h"
#include "bookfonts.h"
#include "chooser.h"
#include "extend.h"
#include "generalupd.h"
#include "httpget.h"
#include "notifier.h"
#include "uoptionsform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace OptionsForm;

namespace {

// A page holding one group box at its design place; the area under the
// group's caption.
QWidget *PageWithGroup(QTabWidget *pages, QWidget *&page, QGroupBox *&group, const QString &title, int height)
{
    // The page is a child of the tab widget. What is returned is the area under the group's
    // caption, where callers place their controls.
    page = new QWidget(pages);
    return GroupArea(page, group, title, 20, height);
}

// The check boxes that stand for a flag of the settings file, in the order
// of the keys. A box whose key is written only is never filled from the
// file: it starts in its form state each time.
struct FlagBox {
    // Member pointers let one loop reach any box and any flag, whatever the field's name.
    QCheckBox *TdlgOptions::*box;
    bool OptionsSettings::*flag;
    // In FormCreate only boxes with read set to true are filled, but btnOkClick writes every flag.
    // So CkBoxgoHorzLine, for instance, opens in its built state each time, yet its state is still
    // saved.
    bool read;
};
const FlagBox FlagBoxes[] = {
    {&TdlgOptions::CBoxAreaLavoro, &OptionsSettings::AreaLavoro, true},
    {&TdlgOptions::CkBoxAbautCelle, &OptionsSettings::InformazioniCelle, false},
    {&TdlgOptions::CkBoxgoHorzLine, &OptionsSettings::LineeOrizzontali, false},
    {&TdlgOptions::CkBoxgoVertLine, &OptionsSettings::LineeVerticali, false},
    {&TdlgOptions::CkBoxBarraManu, &OptionsSettings::BarraLavorazioni, false},
    {&TdlgOptions::CkBoxTreeManu, &OptionsSettings::TreeLavorazioni, false},
    {&TdlgOptions::CkBoxPrefissoVoce, &OptionsSettings::PrefissoVoce, false},
    {&TdlgOptions::CkBoxSLivelliManu, &OptionsSettings::SottolivelliLavorazioni, false},
    {&TdlgOptions::CkBoxCtrlFormale, &OptionsSettings::ControlloFormale, true},
    {&TdlgOptions::ChBoxEditLastRow, &OptionsSettings::LastRowEdit, true},
    {&TdlgOptions::ChBoxEsplicitaFormule, &OptionsSettings::ExplicitFormule, true},
    {&TdlgOptions::ChBoxScorporaUI, &OptionsSettings::ScorporaUISpeciali, false},
    {&TdlgOptions::ChBoxParzialiManu, &OptionsSettings::ParzialiManu, true},
    {&TdlgOptions::CkBoxStampaDateMisure, &OptionsSettings::StampaDateMisurazioni, true},
    {&TdlgOptions::CkBoxStampaTestoAggiuntivoCorpi, &OptionsSettings::StampaTestoAggiuntivoCorpi, true},
    {&TdlgOptions::CkBoxBackup, &OptionsSettings::Backup, true},
    {&TdlgOptions::CkBoxDocumento, &OptionsSettings::Documento, true},
    {&TdlgOptions::CkBoxCtrlFormaleUp, &OptionsSettings::CtrlFormaleUp, true},
    {&TdlgOptions::CkBoxSaveAuto, &OptionsSettings::SaveAuto, true},
};

// The six folder boxes, in the order of their keys, with the shared
// variable that each sets at "Ok".
struct FolderBox {
    QLineEdit *TdlgOptions::*edit;
    QByteArray OptionsSettings::*folder;
    // The shared variable is set only after WriteOptions succeeds, so a failed save leaves the
    // paths unchanged.
    QString *path;
};
const FolderBox FolderBoxes[] = {
    {&TdlgOptions::DirEditLavori, &OptionsSettings::DirEditLavori, &cPathLavori},
    {&TdlgOptions::DirEditTariffe, &OptionsSettings::DirEditTariffe, &cPathTariffe},
    {&TdlgOptions::DirEditSave, &OptionsSettings::DirEditSave, &cPathSave},
    {&TdlgOptions::DirEditBackup, &OptionsSettings::DirEditBackup, &cPathBackup},
    {&TdlgOptions::DirEditMedia, &OptionsSettings::DirEditMedia, &cPathMMedia},
    {&TdlgOptions::DirEditFasi, &OptionsSettings::DirEditFasi, &cPathFasi},
};

} // namespace

TdlgOptions::TdlgOptions(QWidget *parent) : QDialog(parent)
{
    Q_INIT_RESOURCE(shell);
    setWindowTitle(QStringLiteral("Opzioni"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(BookFonts::Sans(), 8));
    // The fixed size matches the absolute positions used by Place throughout the pages.
    setFixedSize(555, 530);
    BuildComponents();
    FormCreate();
}

void TdlgOptions::BuildComponents()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PageCtrlOpzioni = new QTabWidget(this);
    // The general, saving and scheduling pages have no tab: they stay
    // hidden, out of reach of the tabs and of the keys that turn the pages
    // (a hidden tab is still reached by Ctrl+Tab, and a disabled one would
    // disable its page's controls).
    BuildGenerali()->hide();
    PageCtrlOpzioni->addTab(BuildVisualizza(), QStringLiteral("Visualizza"));
    BuildSalvataggio()->hide();
    PageCtrlOpzioni->addTab(BuildPercorsi(), QStringLiteral("Percorsi"));
    BuildGantt()->hide();
    PageCtrlOpzioni->addTab(BuildAggiornamenti(), QStringLiteral("Aggiornamenti"));
    auto *pages = new QVBoxLayout;
    pages->setContentsMargins(20, 10, 20, 8);
    pages->addWidget(PageCtrlOpzioni);
    layout->addLayout(pages, 1);

    auto *buttons = new QWidget(this);
    buttons->setFixedHeight(30);
    auto *bar = new QHBoxLayout(buttons);
    bar->setContentsMargins(0, 0, 20, 4);
    bar->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("Ok"), buttons);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), buttons);
    for (QPushButton *button : {btnOk, btnAnnulla}) {
        button->setFixedWidth(100);
        bar->addWidget(button);
    }
    // As the default button, "Ok" answers Enter. That is also why btnAggiorna turns off
    // auto-default, so it never takes over Enter when it has focus.
    btnOk->setDefault(true);
    layout->addWidget(buttons);
    connect(btnOk, &QPushButton::clicked, this, &TdlgOptions::btnOkClick);
    // "Annulla" rejects without writing anything and leaves the shared variables untouched.
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *TdlgOptions::BuildVisualizza()
{
    QWidget *area = PageWithGroup(PageCtrlOpzioni, TbVisualizza, GBoxVoce,
                                  QStringLiteral("Modalità di visualizzazione voce di Elenco Prezzi"), 200);
    RBtnVoce1 = Place(new QRadioButton(QStringLiteral("Mostra Voce completa"), area), 10, 4);
    RBtnVoce2 = Place(new QRadioButton(QStringLiteral("Mostra due Righe e la SottoVoce completa"), area), 10, 27);
    RBtnVoce3 = Place(new QRadioButton(QStringLiteral("Mostra solo le seguenti Righe"), area), 10, 53);
    // The group is used in two places: Choose selects a mode from the settings, and btnOkClick
    // reads checkedId back.
    m_modes = NumberedGroup(this, {RBtnVoce1, RBtnVoce2, RBtnVoce3}, 1);
    // The first mode is checked before the toggled connections below exist, so no handler runs at
    // build time.
    RBtnVoce1->setChecked(true);
    SEditRighe = new QSpinBox(area);
    // The range 1–10 also clamps any stored count FormCreate passes in.
    SEditRighe->setRange(1, 10);
    // Right of its radio button, however wide the font makes that.
    Place(SEditRighe, std::max(204, RBtnVoce3->geometry().right() + 6), 50, 46);
    CkBoxRighe1 = Place(new QCheckBox(QStringLiteral("Mostra le righe in progressivo"), area), 26, 80);
    CkBoxRighe2 = Place(new QCheckBox(QStringLiteral("Mostra le prime e le ultime righe"), area), 26, 102);
    CkBoxPrefissoVoce = Place(
        new QCheckBox(QStringLiteral("Mostra prefisso edizione prezzario nel codice voce di Elenco Prezzi"), area), 14,
        146);

    // A check box or radio button that the program sets runs its handler as
    // the user's click does; a radio button only when it becomes checked.
    for (QRadioButton *mode : {RBtnVoce1, RBtnVoce2})
        connect(mode, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RBtnVoce1Click();
        });
    connect(RBtnVoce3, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RBtnVoce3Click();
    });
    connect(SEditRighe, &QSpinBox::valueChanged, this, &TdlgOptions::SEditRigheChange);
    // The two boxes keep each other opposite. Checking Righe1 unchecks Righe2; Righe2's handler
    // then sets Righe1 to !false = true, which it already is, so no further toggled signal fires
    // and the exchange stops.
    connect(CkBoxRighe1, &QCheckBox::toggled, this, &TdlgOptions::CkBoxRighe1Click);
    connect(CkBoxRighe2, &QCheckBox::toggled, this, &TdlgOptions::CkBoxRighe2Click);
    BuildMostra();
    return TbVisualizza;
}

// What the work sheets show: a group of the display page that stays hidden.
void TdlgOptions::BuildMostra()
{
    // The group is built at y 230 on the display page and then hidden. Its boxes still take part
    // in the FlagBoxes loops.
    QWidget *area = GroupArea(TbVisualizza, GBoxMostra, QStringLiteral("Visualizza"), 230, 100);
    CkBoxAbautCelle = Place(new QCheckBox(QStringLiteral("Informazioni sulle celle"), area), 10, 4);
    // "Informazioni sulle celle" is never fillable here, so its saved value is whatever state it
    // was built with.
    CkBoxAbautCelle->setEnabled(false);
    CkBoxgoHorzLine = Place(new QCheckBox(QStringLiteral("Linee orizzontali"), area), 10, 27);
    CkBoxgoVertLine = Place(new QCheckBox(QStringLiteral("Linee verticali"), area), 10, 50);
    CkBoxBarraManu = Place(new QCheckBox(QStringLiteral("Barra delle lavorazioni"), area), 240, 4);
    CkBoxTreeManu = Place(new QCheckBox(QStringLiteral("Albero delle lavorazioni"), area), 240, 27);
    CkBoxSLivelliManu = Place(new QCheckBox(QStringLiteral("Sottolivelli delle lavorazioni"), area), 240, 50);
    GBoxMostra->hide();
}

QWidget *TdlgOptions::BuildPercorsi()
{
    // The group is only 80 high, room for the first row. The hidden rows follow every 46 pixels,
    // from 46 to 230.
    QWidget *area = PageWithGroup(PageCtrlOpzioni, TbPercorsi, GBoxPercorsi, QStringLiteral("Percorsi predefiniti"), 80);
    DirEditTariffeButton =
        FolderRow(area, 0, QStringLiteral("Tariffe dei prezzi di riferimento"), lblTariffe, DirEditTariffe);
    // The other folders' rows lie under it, hidden.
    const auto hiddenRow = [this, area](int top, const QString &caption, QLabel *&label, QLineEdit *&edit) {
        QToolButton *button = FolderRow(area, top, caption, label, edit);
        // The label, edit and button are all hidden, but they stay in FolderBoxes, so their text
        // is still loaded and saved.
        for (QWidget *part : std::initializer_list<QWidget *>{label, edit, button})
            part->hide();
    };
    hiddenRow(46, QStringLiteral("Cartella dei lavori"), lblLavori, DirEditLavori);
    hiddenRow(92, QStringLiteral("Cartella dei salvataggi"), lblSave, DirEditSave);
    hiddenRow(138, QStringLiteral("Cartella delle copie di sicurezza"), lblBackup, DirEditBackup);
    hiddenRow(184, QStringLiteral("Cartella dei file multimediali"), lblMedia, DirEditMedia);
    hiddenRow(230, QStringLiteral("Cartella delle fasi di lavoro"), lblFasi, DirEditFasi);
    return TbPercorsi;
}

QToolButton *TdlgOptions::FolderRow(QWidget *area, int top, const QString &caption, QLabel *&label,
                                    QLineEdit *&edit)
{
    label = Place(Text(caption, area), 14, top);
    edit = new QLineEdit(area);
    auto *button = new QToolButton(area);
    button->setText(QStringLiteral("..."));
    // The edit's preferred height sets the row height. The square button takes that much of the
    // 434-pixel row, so with a height of 22 the edit is 412 wide and the button sits at x 426.
    const int height = edit->sizeHint().height();
    Place(edit, 14, top + 17, 434 - height, height);
    Place(button, 14 + 434 - height, top + 17, height, height);
    // label and edit are copied into the lambda as the pointers just created, not as references to
    // the member variables.
    connect(button, &QToolButton::clicked, this, [this, label, edit] { ChooseFolder(label, edit); });
    return button;
}

QWidget *TdlgOptions::BuildAggiornamenti()
{
    QWidget *area = PageWithGroup(PageCtrlOpzioni, TbAggiornamenti, GBoxAggiorna,
                                  QStringLiteral("Impostazioni avanzate di aggiornamento automatici"), 156);
    ImageAggiorna = new QLabel(area);
    ImageAggiorna->setPixmap(QPixmap(QStringLiteral(":/forms/aggiorna.png")));
    Place(ImageAggiorna, 14, 8, 64, 64);
    lblAggiorna = Text(QStringLiteral("Il meccanismo di aggiornamento Calvenara garantisce sempre l'utilizzo delle "
                                      "versioni più aggiornate dei prodotti. Le opzioni indicate qui sotto permetto "
                                      "di configurare i metodi per ottenere e installare gli aggiornamenti."),
                       area);
    lblAggiorna->setWordWrap(true);
    lblAggiorna->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(lblAggiorna, 99, 8, 352, 62);
    LabelNotifica = Place(Text(QStringLiteral("Notifica:"), area), 99, 74);
    CBoxNotifica = new QComboBox(area);
    CBoxNotifica->addItems({QStringLiteral("Nessuna"), QStringLiteral("Prima del download")});
    Place(CBoxNotifica, 99, 92, 197);
    LabelFrequenza = Place(Text(QStringLiteral("Frequenza:"), area), 327, 74);
    CBoxFrequenza = new QComboBox(area);
    CBoxFrequenza->addItems({QStringLiteral("Nessuna"), QStringLiteral("Giornaliera"), QStringLiteral("Settimanale"),
                             QStringLiteral("Mensile")});
    Place(CBoxFrequenza, 327, 92, 119);
    // The button is parented to the page, not the group area, and sits at y 192 below the group.
    btnAggiorna = new QPushButton(QStringLiteral("Aggiorna adesso"), TbAggiornamenti);
    btnAggiorna->setAutoDefault(false);
    Place(btnAggiorna, 20, 192, 164, 28);
    connect(btnAggiorna, &QPushButton::clicked, this, &TdlgOptions::btnAggiornaClick);
    return TbAggiornamenti;
}

void TdlgOptions::FormCreate()
{
    const OptionsSettings s = ReadOptions(Today());
    // The flags' boxes of the general, display and saving pages; no box's
    // handler reaches another page.
    for (const FlagBox &f : FlagBoxes) {
        if (f.read)
            (this->*f.box)->setChecked(s.*f.flag);
    }
    // Choose only fires a radio's toggled handler when it actually changes the check. If the
    // stored mode equals the one already checked, no enable or disable runs here.
    Choose(m_modes, s.MostraVoce);
    SEditRighe->setValue(s.MostraRighe);
    // Each setChecked that changes a box fires its partner's handler, so a stored 1 checks Righe1
    // and leaves Righe2 off, while a stored 0 leaves both unchecked.
    CkBoxRighe1->setChecked(s.MostraRigheCome == 1);
    CkBoxRighe2->setChecked(s.MostraRigheCome == 2);
    CkBoxRighe2->setEnabled(SEditRighe->value() >= 2);
    FillSalvataggio(s);
    for (const FolderBox &f : FolderBoxes)
        (this->*f.edit)->setText(QString::fromUtf8(s.*f.folder));
    FillGantt(s.Gantt);
    CBoxNotifica->setCurrentIndex(s.Notifica);
    CBoxFrequenza->setCurrentIndex(s.Frequenza);
    // The connection is made after the fill, so loading the stored frequency does not mark
    // CBoxFrequenzaTag. The tag only records a change made by the user.
    connect(CBoxFrequenza, &QComboBox::currentIndexChanged, this, &TdlgOptions::CBoxFrequenzaChange);

    // The probe answers while the dialog is in use; until then the update
    // button waits, disabled.
    btnAggiorna->setEnabled(false);
    m_probe = StartCheckInetMac(this);
    // The button is enabled only if the answer reports ok. Either way, probeAnswered tells waiting
    // callers the probe is over.
    connect(m_probe, &HttpRequest::finished, this, [this] {
        btnAggiorna->setEnabled(m_probe->Answer().ok);
        emit probeAnswered();
    });
}

bool TdlgOptions::ProbeAnswered() const
{
    // m_probe is assigned in FormCreate, which the constructor always runs, so this has a request
    // to ask.
    return m_probe->Done();
}

void TdlgOptions::RBtnVoce1Click()
{
    for (QWidget *control : std::initializer_list<QWidget *>{CkBoxRighe1, CkBoxRighe2, SEditRighe})
        control->setEnabled(false);
}

void TdlgOptions::RBtnVoce3Click()
{
    for (QWidget *control : std::initializer_list<QWidget *>{CkBoxRighe1, CkBoxRighe2, SEditRighe})
        control->setEnabled(true);
}

void TdlgOptions::SEditRigheChange()
{
    // Dropping below two rows unchecks Righe2. Through CkBoxRighe2Click that checks Righe1, so a
    // count of 1 always ends in "progressivo" mode.
    if (SEditRighe->value() < 2)
        CkBoxRighe2->setChecked(false);
    CkBoxRighe2->setEnabled(SEditRighe->value() >= 2);
}

void TdlgOptions::CkBoxRighe1Click()
{
    CkBoxRighe2->setChecked(!CkBoxRighe1->isChecked());
}

void TdlgOptions::CkBoxRighe2Click()
{
    CkBoxRighe1->setChecked(!CkBoxRighe2->isChecked());
}

void TdlgOptions::CBoxFrequenzaChange()
{
    // Once set, the tag stays 1 for the dialog's life, even if the user selects the original
    // frequency again.
    CBoxFrequenzaTag = 1;
}

void TdlgOptions::ChooseFolder(const QLabel *label, QLineEdit *edit)
{
    const QString folder = chooser().Folder(label->text(), edit->text());
    // An empty result, as when the chooser is cancelled, keeps the current text.
    if (!folder.isEmpty())
        edit->setText(folder);
}

void TdlgOptions::btnOkClick()
{
    OptionsSettings s;
    for (const FlagBox &f : FlagBoxes)
        s.*f.flag = (this->*f.box)->isChecked();
    // QButtonGroup::checkedId gives -1 when no radio is checked, which is stored as 0.
    s.MostraVoce = std::max(m_modes->checkedId(), 0);
    s.MostraRighe = SEditRighe->value();
    // The stored value is 1 for "progressivo", 2 for first and last rows, and 0 when neither box
    // is checked.
    s.MostraRigheCome = CkBoxRighe1->isChecked() ? 1 : CkBoxRighe2->isChecked() ? 2 : 0;
    SalvataggioValues(s);
    for (const FolderBox &f : FolderBoxes)
        s.*f.folder = (this->*f.edit)->text().toUtf8();
    s.Notifica = CBoxNotifica->currentIndex();
    s.Frequenza = CBoxFrequenza->currentIndex();
    try {
        WriteOptions(s, CBoxFrequenzaTag == 1, Today());
    } catch (const AppError &e) {
        // On a write error the dialog warns and stays open, and no shared variable has changed
        // yet.
        notifier().Warning(windowTitle(), e.message());
        return;
    }
    GanttParams = GanttToParametri(GanttParams, GanttValues());
    for (const FolderBox &f : FolderBoxes)
        *f.path = (this->*f.edit)->text();
    // A zero mode, or a zero row style, leaves the current shared value as it was rather than
    // overwriting it.
    if (s.MostraVoce != 0)
        nMostraVoce = s.MostraVoce;
    nMostraRighe = s.MostraRighe;
    if (s.MostraRigheCome != 0)
        nMostraRigheCome = s.MostraRigheCome;
    lEsplicita = s.ExplicitFormule;
    accept();
}

void TdlgOptions::btnAggiornaClick()
{
    try {
        // Only the notification and frequency choices are written. The other edits in the dialog
        // are discarded by the reject that follows.
        WriteUpdateSchedule(CBoxNotifica->currentIndex(), CBoxFrequenza->currentIndex(), CBoxFrequenzaTag == 1,
                            Today());
    } catch (const AppError &e) {
        notifier().Warning(windowTitle(), e.message());
        return;
    }
    // The caller sees a rejected dialog. The tag is the only sign that an update was asked for.
    btnAggiornaTag = 1;
    reject();
}

void TdlgOptions::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore from minimised, so
    // FormShow runs only for the program's own show.
    if (!event->spontaneous())
        FormShow();
}

void TdlgOptions::FormShow()
{
    // Stored Gantt parameters, when present, replace the Gantt values FormCreate loaded from the
    // settings file.
    if (!GanttParams.isEmpty())
        FillGantt(GanttFromParametri(GanttParams, Today()));
    // The help pictures are placed at a fixed height beside the end of their check box, as After
    // computes it for that box.
    imgHelpOptionAnalisi->move(After(ChBoxScorporaUI, 0), 63);
    imgHelpOptionEsecuzione->move(After(CkBoxStampaTestoAggiuntivoCorpi, 2), 170);
}
