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
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace OptionsForm;

namespace {

// A page holding one group box at its design place; the area under the
// group's caption.
QWidget *PageWithGroup(QTabWidget *pages, QWidget *&page, QGroupBox *&group, const QString &title, int height)
{
    page = new QWidget(pages);
    return GroupArea(page, group, title, 20, height);
}

} // namespace

TdlgOptions::TdlgOptions(QWidget *parent) : QDialog(parent)
{
    Q_INIT_RESOURCE(shell);
    setWindowTitle(QStringLiteral("Opzioni"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(BookFonts::Sans(), 8));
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
    // The general and saving pages are not built: their values are kept as
    // they were read. The scheduling page is built but has no tab: it stays
    // hidden, out of reach of the tabs and of the keys that turn the pages.
    PageCtrlOpzioni->addTab(BuildVisualizza(), QStringLiteral("Visualizza"));
    PageCtrlOpzioni->addTab(BuildPercorsi(), QStringLiteral("Percorsi"));
    PageCtrlOpzioni->addTab(BuildAggiornamenti(), QStringLiteral("Aggiornamenti"));
    BuildGantt()->hide();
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
    btnOk->setDefault(true);
    layout->addWidget(buttons);
    connect(btnOk, &QPushButton::clicked, this, &TdlgOptions::btnOkClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *TdlgOptions::BuildVisualizza()
{
    QWidget *area = PageWithGroup(PageCtrlOpzioni, TbVisualizza, GBoxVoce,
                                  QStringLiteral("Modalità di visualizzazione voce di Elenco Prezzi"), 200);
    RBtnVoce1 = Place(new QRadioButton(QStringLiteral("Mostra Voce completa"), area), 10, 4);
    RBtnVoce2 = Place(new QRadioButton(QStringLiteral("Mostra due Righe e la SottoVoce completa"), area), 10, 27);
    RBtnVoce3 = Place(new QRadioButton(QStringLiteral("Mostra solo le seguenti Righe"), area), 10, 53);
    m_modes = new QButtonGroup(this);
    for (QRadioButton *mode : {RBtnVoce1, RBtnVoce2, RBtnVoce3})
        m_modes->addButton(mode);
    RBtnVoce1->setChecked(true);
    SEditRighe = new QSpinBox(area);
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
    connect(CkBoxRighe1, &QCheckBox::toggled, this, &TdlgOptions::CkBoxRighe1Click);
    connect(CkBoxRighe2, &QCheckBox::toggled, this, &TdlgOptions::CkBoxRighe2Click);
    return TbVisualizza;
}

QWidget *TdlgOptions::BuildPercorsi()
{
    QWidget *area = PageWithGroup(PageCtrlOpzioni, TbPercorsi, GBoxPercorsi, QStringLiteral("Percorsi predefiniti"), 80);
    lblTariffe = Place(Text(QStringLiteral("Tariffe dei prezzi di riferimento"), area), 14, 0);
    DirEditTariffe = new QLineEdit(area);
    DirEditTariffeButton = new QToolButton(area);
    DirEditTariffeButton->setText(QStringLiteral("..."));
    const int height = DirEditTariffe->sizeHint().height();
    Place(DirEditTariffe, 14, 17, 434 - height, height);
    Place(DirEditTariffeButton, 14 + 434 - height, 17, height, height);
    connect(DirEditTariffeButton, &QToolButton::clicked, this, &TdlgOptions::DirEditTariffeButtonClick);
    return TbPercorsi;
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
    btnAggiorna = new QPushButton(QStringLiteral("Aggiorna adesso"), TbAggiornamenti);
    btnAggiorna->setAutoDefault(false);
    Place(btnAggiorna, 20, 192, 164, 28);
    connect(btnAggiorna, &QPushButton::clicked, this, &TdlgOptions::btnAggiornaClick);
    return TbAggiornamenti;
}

void TdlgOptions::FormCreate()
{
    m_settings = ReadOptions(Today());
    SetMode(RBtnVoce1, m_settings.MostraVoce == 1);
    SetMode(RBtnVoce2, m_settings.MostraVoce == 2);
    SetMode(RBtnVoce3, m_settings.MostraVoce == 3);
    SEditRighe->setValue(m_settings.MostraRighe);
    CkBoxRighe1->setChecked(m_settings.MostraRigheCome == 1);
    CkBoxRighe2->setChecked(m_settings.MostraRigheCome == 2);
    CkBoxRighe2->setEnabled(SEditRighe->value() >= 2);
    DirEditTariffe->setText(QString::fromUtf8(m_settings.DirEditTariffe));
    FillGantt(m_settings.Gantt);
    CBoxNotifica->setCurrentIndex(m_settings.Notifica);
    CBoxFrequenza->setCurrentIndex(m_settings.Frequenza);
    connect(CBoxFrequenza, &QComboBox::currentIndexChanged, this, &TdlgOptions::CBoxFrequenzaChange);

    // The probe answers while the dialog is in use; until then the update
    // button waits, disabled.
    btnAggiorna->setEnabled(false);
    m_probe = StartCheckInetMac(this);
    connect(m_probe, &HttpRequest::finished, this, [this] {
        btnAggiorna->setEnabled(m_probe->Answer().ok);
        emit probeAnswered();
    });
}

bool TdlgOptions::ProbeAnswered() const
{
    return m_probe->Done();
}

void TdlgOptions::SetMode(QRadioButton *button, bool on)
{
    if (on || !button->isChecked()) {
        button->setChecked(on);
        return;
    }
    // An exclusive group keeps one button checked: a stored mode that is
    // none of the three leaves them all unchecked.
    m_modes->setExclusive(false);
    button->setChecked(false);
    m_modes->setExclusive(true);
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
    CBoxFrequenzaTag = 1;
}

void TdlgOptions::DirEditTariffeButtonClick()
{
    const QString start = DirEditTariffe->text();
    const QString folder = chooser().Folder(lblTariffe->text(), start);
    if (!folder.isEmpty())
        DirEditTariffe->setText(folder);
}

void TdlgOptions::btnOkClick()
{
    OptionsSettings s = m_settings;
    s.PrefissoVoce = CkBoxPrefissoVoce->isChecked();
    s.MostraVoce = RBtnVoce1->isChecked() ? 1 : RBtnVoce2->isChecked() ? 2 : RBtnVoce3->isChecked() ? 3 : 0;
    s.MostraRighe = SEditRighe->value();
    s.MostraRigheCome = CkBoxRighe1->isChecked() ? 1 : CkBoxRighe2->isChecked() ? 2 : 0;
    s.DirEditTariffe = DirEditTariffe->text().toUtf8();
    s.Notifica = CBoxNotifica->currentIndex();
    s.Frequenza = CBoxFrequenza->currentIndex();
    try {
        WriteOptions(s, CBoxFrequenzaTag == 1, Today());
    } catch (const AppError &e) {
        notifier().Warning(windowTitle(), e.message());
        return;
    }
    GanttParams = GanttToParametri(GanttParams, GanttValues());
    cPathLavori = QString::fromUtf8(s.DirEditLavori);
    cPathTariffe = QString::fromUtf8(s.DirEditTariffe);
    cPathSave = QString::fromUtf8(s.DirEditSave);
    cPathBackup = QString::fromUtf8(s.DirEditBackup);
    cPathMMedia = QString::fromUtf8(s.DirEditMedia);
    cPathFasi = QString::fromUtf8(s.DirEditFasi);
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
        WriteUpdateSchedule(CBoxNotifica->currentIndex(), CBoxFrequenza->currentIndex(), CBoxFrequenzaTag == 1,
                            Today());
    } catch (const AppError &e) {
        notifier().Warning(windowTitle(), e.message());
        return;
    }
    btnAggiornaTag = 1;
    reject();
}
