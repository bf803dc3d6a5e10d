// The options dialog's saving page: the backup copy, the automatic saving
// every so many minutes and where it goes. It has no tab; its controls are
// filled from the settings file at the dialog's creation and written back
// at "Ok". The recent works' group and the box of the phases' sheets are
// part of the page but keep nothing.

#include "uoptions.h"

#include "uoptionsform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace OptionsForm;

QWidget *TdlgOptions::BuildSalvataggio()
{
    TbSalvataggio = PageWithoutTab(this);
    QGroupBox *group = nullptr;

    QWidget *save = GroupArea(TbSalvataggio, group, QStringLiteral("Salvataggio"), 20, 205);
    CkBoxBackup = Place(new QCheckBox(QStringLiteral("Crea una copia di sicurezza a ogni salvataggio"), save), 10, 4);
    CkBoxDocumento = Place(new QCheckBox(QStringLiteral("Salva le impostazioni nel documento"), save), 10, 27);
    CkBoxCtrlFormaleUp =
        Place(new QCheckBox(QStringLiteral("Controllo formale prima del salvataggio"), save), 10, 50);
    for (QCheckBox *off : {CkBoxDocumento, CkBoxCtrlFormaleUp})
        off->setEnabled(false);
    CkBoxSaveAuto = Place(new QCheckBox(QStringLiteral("Salvataggio automatico ogni"), save), 10, 80);
    SEditSaveAutoMin = new QSpinBox(save);
    SEditSaveAutoMin->setRange(1, 60);
    Place(SEditSaveAutoMin, After(CkBoxSaveAuto, 6), 77, 50);
    lblMinuti = Place(Text(QStringLiteral("minuti"), save), After(SEditSaveAutoMin, 6), 82);
    RBtnSaveFile = Place(new QRadioButton(QStringLiteral("nel file del documento"), save), 26, 107);
    RBtnSaveBackup = Place(new QRadioButton(QStringLiteral("nella cartella delle copie di sicurezza"), save), 26, 130);
    RBtnSaveTemp = Place(new QRadioButton(QStringLiteral("in un file temporaneo"), save), 26, 153);
    SaveAutoFile = NumberedGroup(this, {RBtnSaveFile, RBtnSaveBackup, RBtnSaveTemp}, 1);

    QWidget *recent = GroupArea(TbSalvataggio, group, QStringLiteral("Lavori Recenti"), 235, 60);
    auto *cancella = Place(new QPushButton(QStringLiteral("Cancella"), recent), 10, 4, 100, 28);
    cancella->setEnabled(false);
    CkBoxGeneraSkFasi =
        Place(new QCheckBox(QStringLiteral("Genera le schede delle fasi di lavoro"), TbSalvataggio), 30, 305);

    connect(CkBoxSaveAuto, &QCheckBox::toggled, this, &TdlgOptions::CkBoxSaveAutoChange);
    return TbSalvataggio;
}

void TdlgOptions::FillSalvataggio(const OptionsSettings &s)
{
    SEditSaveAutoMin->setValue(s.SaveMinuti);
    Choose(SaveAutoFile, s.SaveAutoFile);
    // A box that kept its form state ran no handler: its controls follow it all the same.
    CkBoxSaveAutoChange();
}

void TdlgOptions::SalvataggioValues(OptionsSettings &s) const
{
    s.SaveMinuti = SEditSaveAutoMin->value();
    s.SaveAutoFile = SaveAutoFile->checkedId();
}

void TdlgOptions::CkBoxSaveAutoChange()
{
    for (QWidget *control :
         std::initializer_list<QWidget *>{SEditSaveAutoMin, lblMinuti, RBtnSaveFile, RBtnSaveBackup, RBtnSaveTemp})
        control->setEnabled(CkBoxSaveAuto->isChecked());
}
