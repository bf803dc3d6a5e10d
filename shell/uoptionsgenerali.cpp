// The options dialog's general page: what happens when a work is opened,
// and options of the analyses, the design and the works' execution, under
// four bold section titles. It has no tab; its boxes are filled from the
// settings file at the dialog's creation and written back at "Ok".

#include "uoptions.h"

#include "uoptionsform.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

using namespace OptionsForm;

namespace {

QLabel *SectionTitle(QWidget *parent, const QString &text, int top)
{
    QLabel *title = Place(Text(text, parent), 10, top);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->adjustSize();
    return title;
}

// A help mark whose hint tells what the option beside it does; showing the
// dialog puts it in its place.
QLabel *HelpPicture(QWidget *parent, const QString &hint)
{
    auto *picture = new QLabel(parent);
    picture->setPixmap(QPixmap(QStringLiteral(":/forms/optionshelp.png")));
    picture->resize(16, 16);
    picture->setToolTip(hint);
    return picture;
}

} // namespace

QWidget *TdlgOptions::BuildGenerali()
{
    TbGenerali = PageWithoutTab(this);

    QWidget *avvio = GroupArea(TbGenerali, GBoxAvvio, QStringLiteral("Avvio"), 20, 75);
    CBoxAreaLavoro = Place(new QCheckBox(QStringLiteral("Mostra l'area di lavoro"), avvio), 10, 4);
    CBoxAreaLavoro->setEnabled(false);
    CkBoxCtrlFormale =
        Place(new QCheckBox(QStringLiteral("Controllo formale del documento all'apertura"), avvio), 10, 27);

    QWidget *opzioni = GroupArea(TbGenerali, GBoxOpzioni, QStringLiteral("Opzioni"), 105, 225);
    LabelGenerali = SectionTitle(opzioni, QStringLiteral("Generali"), 0);
    ChBoxEditLastRow = Place(new QCheckBox(QStringLiteral("Modifica l'ultima riga inserita"), opzioni), 20, 16);
    LabelAnalisi = SectionTitle(opzioni, QStringLiteral("Analisi"), 45);
    ChBoxEsplicitaFormule = Place(new QCheckBox(QStringLiteral("Esplicita le formule"), opzioni), 20, 61);
    ChBoxScorporaUI = Place(new QCheckBox(QStringLiteral("Scorpora l'utile d'impresa"), opzioni), 210, 61);
    ChBoxScorporaUI->setEnabled(false);
    LabelProgettazione = SectionTitle(opzioni, QStringLiteral("Progettazione"), 98);
    ChBoxParzialiManu =
        Place(new QCheckBox(QStringLiteral("Mostra i parziali delle lavorazioni"), opzioni), 20, 114);
    LabelEsecuzione = SectionTitle(opzioni, QStringLiteral("Esecuzione"), 152);
    CkBoxStampaDateMisure = Place(new QCheckBox(QStringLiteral("Stampa le date delle misure"), opzioni), 20, 168);
    CkBoxStampaTestoAggiuntivoCorpi =
        Place(new QCheckBox(QStringLiteral("Stampa il testo dei corpi d'opera"), opzioni), 210, 168);
    imgHelpOptionAnalisi =
        HelpPicture(opzioni, QStringLiteral("Nelle voci speciali l'utile d'impresa è tolto dal prezzo"));
    imgHelpOptionEsecuzione = HelpPicture(
        opzioni, QStringLiteral("Nel libretto delle misure il testo aggiuntivo dei corpi d'opera segue la voce"));
    return TbGenerali;
}
