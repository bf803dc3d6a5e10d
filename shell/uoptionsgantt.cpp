// The options dialog's scheduling page: the site's set-up and removal, the
// crew, the days on which no one works and the constraint between
// activities. It has no tab; its values come from the settings file at the
// dialog's creation, go into GanttParams at "Ok" and come back from it
// when the dialog is shown again.

#include "uoptions.h"

#include "uoptionsform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>

using namespace OptionsForm;

namespace {

// Splits the settings' date with DecodeDate into year, month and day and rebuilds it as a QDate
// for the page's date boxes; FromQDate does the reverse.
QDate ToQDate(TDateTime date)
{
    uint16_t year, month, day;
    DecodeDate(date, year, month, day);
    return QDate(year, month, day);
}

TDateTime FromQDate(QDate date)
{
    // Narrows the box's year, month and day to 16 bits before EncodeDate; the date boxes keep
    // years between 100 and 9999, so each part fits in uint16_t.
    return EncodeDate(uint16_t(date.year()), uint16_t(date.month()), uint16_t(date.day()));
}

// Each site date box shows day, month and four-digit year with slashes and has a calendar popup.
// Its range is what keeps FromQDate's casts in bounds.
QDateEdit *DateEdit(QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    edit->setCalendarPopup(true);
    return edit;
}

// Used for worker counts and for days. It runs from 0 to 9999, and QSpinBox clamps any value
// FillGantt sets outside that range.
QSpinBox *Count(QWidget *parent)
{
    auto *count = new QSpinBox(parent);
    count->setRange(0, 9999);
    return count;
}

// Euro per hour, written with "," whatever the machine's language.
QDoubleSpinBox *Cost(QWidget *parent)
{
    auto *cost = new QDoubleSpinBox(parent);
    QLocale italian(QLocale::Italian, QLocale::Italy);
    // With grouping left out, 1234.5 shows as "1234,50" rather than with a thousands dot. Two
    // decimals up to 99999,99.
    italian.setNumberOptions(QLocale::OmitGroupSeparator);
    cost->setLocale(italian);
    cost->setDecimals(2);
    cost->setRange(0, 99999.99);
    return cost;
}

} // namespace

// Stacks four group boxes at tops 10, 135, 255 and 315, each ending 10 pixels above the next
// (10+115=125, 135+110=245, 255+50=305). The handlers are connected only after every control they
// touch exists.
QWidget *TdlgOptions::BuildGantt()
{
    TbGantt = PageWithoutTab(this);
    QGroupBox *group = nullptr;

    QWidget *site = GroupArea(TbGantt, group, QStringLiteral("Cantiere"), 10, 115);
    CkBoxCantiere = Place(new QCheckBox(QStringLiteral("Allestimento e smobilizzo del cantiere"), site), 10, 4);
    // Builds one set-up or removal row. Labels sit 3 pixels below the boxes they name so their
    // text lines up, and each control starts After the one before, so positions depend on each
    // label's hinted width.
    const auto siteRow = [site](int top, QLabel *&caption, QLabel *&dateLabel, QDateEdit *&date, QLabel *&daysLabel,
                                QSpinBox *&days, const QString &text) {
        caption = Place(Text(text, site), 26, top + 3);
        dateLabel = Place(Text(QStringLiteral("Inizio:"), site), 120, top + 3);
        date = Place(DateEdit(site), After(dateLabel, 6), top, 110);
        daysLabel = Place(Text(QStringLiteral("Giorni:"), site), After(date, 24), top + 3);
        days = Place(Count(site), After(daysLabel, 6), top, 60);
    };
    siteRow(30, lblAllestimento, lblDataAllestimento, DEditAllestimento, lblGGAllestimento, SEditGGAllestimento,
            QStringLiteral("Allestimento"));
    siteRow(58, lblSmobilizzo, lblDataSmobilizzo, DEditSmobilizzo, lblGGSmobilizzo, SEditGGSmobilizzo,
            QStringLiteral("Smobilizzo"));

    QWidget *crew = GroupArea(TbGantt, group, QStringLiteral("Squadra tipo"), 135, 110);
    // The kinds are in the order of the MO array that FillGantt and GanttValues index, so MO[0] is
    // the specialised labour.
    const std::pair<Manodopera *, QString> kinds[] = {
        {&MOSpecializzata, QStringLiteral("Operai specializzati")},
        {&MOQualificata, QStringLiteral("Operai qualificati")},
        {&MOComune, QStringLiteral("Operai comuni")},
    };
    // The rows are 28 pixels apart, at tops 4, 32 and 60.
    int top = 4;
    for (const auto &[row, text] : kinds) {
        row->CkBox = Place(new QCheckBox(text, crew), 10, top);
        row->lblNro = Place(Text(QStringLiteral("Numero:"), crew), 160, top + 3);
        row->SEditNro = Place(Count(crew), After(row->lblNro, 6), top, 55);
        row->lblCosto = Place(Text(QStringLiteral("Costo orario (€):"), crew), After(row->SEditNro, 16), top + 3);
        row->FSEditCosto = Place(Cost(crew), After(row->lblCosto, 6), top, 70);
        top += 28;
    }

    QWidget *days = GroupArea(TbGantt, group, QStringLiteral("Giorni non lavorativi"), 255, 50);
    CkBoxGGFestivita = Place(new QCheckBox(QStringLiteral("Festività"), days), 10, 4);
    CkBoxGGDomeniche = Place(new QCheckBox(QStringLiteral("Domeniche"), days), 150, 4);
    CkBoxGGSabati = Place(new QCheckBox(QStringLiteral("Sabati"), days), 290, 4);

    QWidget *constraints = GroupArea(TbGantt, RGroupVincoli, QStringLiteral("Vincoli tra le lavorazioni"), 315, 120);
    Vincoli = new QButtonGroup(this);
    top = 4;
    for (const QString &text : {QStringLiteral("Nessun vincolo"), QStringLiteral("Opere"), QStringLiteral("Manufatti"),
                                QStringLiteral("Categorie (tutte le lavorazioni)")}) {
        // Each button's id is the count of buttons already in the group, so the four get ids 0 to
        // 3 in order. These are the values that Choose receives and checkedId returns.
        Vincoli->addButton(Place(new QRadioButton(text, constraints), 10, top), Vincoli->buttons().size());
        top += 23;
    }

    // The box handlers both enable their row's controls and mark the page as changed. The
    // connections are made after all rows exist because CkBoxCantiereChange reaches every control
    // of both site rows.
    connect(CkBoxCantiere, &QCheckBox::toggled, this, &TdlgOptions::CkBoxCantiereChange);
    connect(MOSpecializzata.CkBox, &QCheckBox::toggled, this, &TdlgOptions::CkBoxMOSpecializzataChange);
    connect(MOQualificata.CkBox, &QCheckBox::toggled, this, &TdlgOptions::CkBoxMOQualificataChange);
    connect(MOComune.CkBox, &QCheckBox::toggled, this, &TdlgOptions::CkBoxMOComuneChange);
    for (QDateEdit *date : {DEditAllestimento, DEditSmobilizzo})
        connect(date, &QDateEdit::dateChanged, this, &TdlgOptions::ts10DEditAvvioChange);
    for (QSpinBox *count :
         {SEditGGAllestimento, SEditGGSmobilizzo, MOSpecializzata.SEditNro, MOQualificata.SEditNro, MOComune.SEditNro})
        connect(count, &QSpinBox::valueChanged, this, &TdlgOptions::ts10DEditAvvioChange);
    for (QDoubleSpinBox *cost : {MOSpecializzata.FSEditCosto, MOQualificata.FSEditCosto, MOComune.FSEditCosto})
        connect(cost, &QDoubleSpinBox::valueChanged, this, &TdlgOptions::ts10DEditAvvioChange);
    for (QCheckBox *day : {CkBoxGGFestivita, CkBoxGGDomeniche, CkBoxGGSabati})
        connect(day, &QCheckBox::toggled, this, &TdlgOptions::ts10DEditAvvioChange);
    // idToggled fires both for the button that is unchecked and for the one that is checked, so a
    // single click marks the page twice. Marking is harmless to repeat.
    connect(Vincoli, &QButtonGroup::idToggled, this, &TdlgOptions::ts10DEditAvvioChange);
    return TbGantt;
}

// Puts every value of g into the page's controls, with the crew filled kind by kind in MO order.
void TdlgOptions::FillGantt(const GanttSettings &g)
{
    // Sets m_fillingGantt for the whole call and restores its previous value on return. As a
    // result, no toggled or valueChanged signal raised here sets GanttChanged.
    const QScopedValueRollback filling(m_fillingGantt, true);
    CkBoxCantiere->setChecked(g.AllestimentoSbobilizzo);
    DEditAllestimento->setDate(ToQDate(g.DataAllestimento));
    SEditGGAllestimento->setValue(g.GGAllestimento);
    DEditSmobilizzo->setDate(ToQDate(g.DataSmobilizzo));
    SEditGGSmobilizzo->setValue(g.GGSmobilizzo);
    const Manodopera *rows[] = {&MOSpecializzata, &MOQualificata, &MOComune};
    for (int kind = 0; kind < 3; ++kind) {
        rows[kind]->CkBox->setChecked(g.MO[kind].on);
        rows[kind]->SEditNro->setValue(g.MO[kind].nro);
        rows[kind]->FSEditCosto->setValue(g.MO[kind].costo);
    }
    CkBoxGGFestivita->setChecked(g.GGFestivita);
    CkBoxGGDomeniche->setChecked(g.GGDomeniche);
    CkBoxGGSabati->setChecked(g.GGSabati);
    // An id outside 0 to 3 leaves every constraint button unchecked, and GanttValues then reads -1
    // from checkedId.
    Choose(Vincoli, g.Vincoli);
    // A box that kept its state ran no handler: its controls follow it all the same.
    CkBoxCantiereChange();
    for (const Manodopera *row : rows)
        ManodoperaChange(*row);
}

// Reads the page back field by field in the same order FillGantt writes it. Disabled controls
// still give their values, so a kind whose box is off keeps its count and cost.
GanttSettings TdlgOptions::GanttValues() const
{
    GanttSettings g;
    g.AllestimentoSbobilizzo = CkBoxCantiere->isChecked();
    g.DataAllestimento = FromQDate(DEditAllestimento->date());
    g.GGAllestimento = SEditGGAllestimento->value();
    g.DataSmobilizzo = FromQDate(DEditSmobilizzo->date());
    g.GGSmobilizzo = SEditGGSmobilizzo->value();
    const Manodopera *rows[] = {&MOSpecializzata, &MOQualificata, &MOComune};
    for (int kind = 0; kind < 3; ++kind)
        g.MO[kind] = {rows[kind]->CkBox->isChecked(), rows[kind]->SEditNro->value(), rows[kind]->FSEditCosto->value()};
    g.GGFestivita = CkBoxGGFestivita->isChecked();
    g.GGDomeniche = CkBoxGGDomeniche->isChecked();
    g.GGSabati = CkBoxGGSabati->isChecked();
    g.Vincoli = Vincoli->checkedId();
    return g;
}

// The ten site controls are enabled only while the box is checked. The call then counts as a
// change to the page unless the page is being filled.
void TdlgOptions::CkBoxCantiereChange()
{
    for (QWidget *control : std::initializer_list<QWidget *>{
             lblAllestimento, lblDataAllestimento, DEditAllestimento, lblGGAllestimento, SEditGGAllestimento,
             lblSmobilizzo, lblDataSmobilizzo, DEditSmobilizzo, lblGGSmobilizzo, SEditGGSmobilizzo})
        control->setEnabled(CkBoxCantiere->isChecked());
    ts10DEditAvvioChange();
}

// The row's count and cost, with their labels, follow its box. The box itself stays enabled so it
// can be checked again.
void TdlgOptions::ManodoperaChange(const Manodopera &row)
{
    for (QWidget *control : std::initializer_list<QWidget *>{row.lblNro, row.SEditNro, row.lblCosto, row.FSEditCosto})
        control->setEnabled(row.CkBox->isChecked());
    ts10DEditAvvioChange();
}

// toggled carries no row, so each kind has its own handler that passes its own Manodopera.
void TdlgOptions::CkBoxMOSpecializzataChange()
{
    ManodoperaChange(MOSpecializzata);
}

void TdlgOptions::CkBoxMOQualificataChange()
{
    ManodoperaChange(MOQualificata);
}

void TdlgOptions::CkBoxMOComuneChange()
{
    ManodoperaChange(MOComune);
}

// Only ever sets GanttChanged; nothing here clears it. While FillGantt runs, the flag stays as it
// was, so filling neither records a change nor erases one made earlier.
void TdlgOptions::ts10DEditAvvioChange()
{
    if (!m_fillingGantt)
        GanttChanged = true;
}
