#pragma once

// The options dialog: how the book shows an item's description, the
// price-list folder in which the open dialog starts, and the schedule of
// the update check, with a button that asks for an update check at once.
// It reads the settings file when it is made and writes it only at "Ok"
// (every key, those of the parts it does not show included) or, for the
// update schedule alone, at "Aggiorna adesso". The general, saving and
// scheduling pages have no tab, and a group of the display page and five
// folder rows are hidden: their controls are filled from the settings file
// all the same and written back from at "Ok". The scheduling page's values
// are kept, at "Ok", in a tagged parameter text that goes with the dialog.

#include "settings.h"

#include <QDialog>

class HttpRequest;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

class TdlgOptions : public QDialog {
    Q_OBJECT
public:
    // Reads the settings into the pages and starts the connectivity probe
    // that enables "Aggiorna adesso".
    explicit TdlgOptions(QWidget *parent = nullptr);

    // The connectivity probe has answered.
    bool ProbeAnswered() const;

    // ---- components ----
    QTabWidget *PageCtrlOpzioni = nullptr;
    // The general page, without a tab: what happens at start, and options
    // of the analyses, the design and the works' execution.
    QWidget *TbGenerali = nullptr;
    QGroupBox *GBoxAvvio = nullptr;
    QCheckBox *CBoxAreaLavoro = nullptr, *CkBoxCtrlFormale = nullptr;
    QGroupBox *GBoxOpzioni = nullptr;
    QLabel *LabelGenerali = nullptr, *LabelAnalisi = nullptr, *LabelProgettazione = nullptr,
           *LabelEsecuzione = nullptr;
    QCheckBox *ChBoxEditLastRow = nullptr, *ChBoxEsplicitaFormule = nullptr, *ChBoxScorporaUI = nullptr,
              *ChBoxParzialiManu = nullptr, *CkBoxStampaDateMisure = nullptr,
              *CkBoxStampaTestoAggiuntivoCorpi = nullptr;
    QLabel *imgHelpOptionAnalisi = nullptr, *imgHelpOptionEsecuzione = nullptr; // placed at showing
    QWidget *TbVisualizza = nullptr;
    QWidget *TbPercorsi = nullptr;
    QWidget *TbAggiornamenti = nullptr;
    QGroupBox *GBoxVoce = nullptr;
    QRadioButton *RBtnVoce1 = nullptr;
    QRadioButton *RBtnVoce2 = nullptr;
    QRadioButton *RBtnVoce3 = nullptr;
    QSpinBox *SEditRighe = nullptr;
    QCheckBox *CkBoxRighe1 = nullptr;
    QCheckBox *CkBoxRighe2 = nullptr;
    QCheckBox *CkBoxPrefissoVoce = nullptr;
    // The display page's hidden group: what the work sheets show.
    QGroupBox *GBoxMostra = nullptr;
    QCheckBox *CkBoxAbautCelle = nullptr, *CkBoxgoHorzLine = nullptr, *CkBoxgoVertLine = nullptr,
              *CkBoxBarraManu = nullptr, *CkBoxTreeManu = nullptr, *CkBoxSLivelliManu = nullptr;
    // The saving page, without a tab.
    QWidget *TbSalvataggio = nullptr;
    QCheckBox *CkBoxBackup = nullptr, *CkBoxDocumento = nullptr, *CkBoxCtrlFormaleUp = nullptr,
              *CkBoxSaveAuto = nullptr;
    QSpinBox *SEditSaveAutoMin = nullptr;
    QLabel *lblMinuti = nullptr;
    QRadioButton *RBtnSaveFile = nullptr, *RBtnSaveBackup = nullptr, *RBtnSaveTemp = nullptr;
    QButtonGroup *SaveAutoFile = nullptr; // where the automatic saving goes, ids 1 to 3
    QCheckBox *CkBoxGeneraSkFasi = nullptr;
    // The folders page: the price-list folder, and five hidden rows.
    QGroupBox *GBoxPercorsi = nullptr;
    QLabel *lblTariffe = nullptr;
    QLineEdit *DirEditTariffe = nullptr;
    QToolButton *DirEditTariffeButton = nullptr;
    QLabel *lblLavori = nullptr, *lblSave = nullptr, *lblBackup = nullptr, *lblMedia = nullptr, *lblFasi = nullptr;
    QLineEdit *DirEditLavori = nullptr, *DirEditSave = nullptr, *DirEditBackup = nullptr, *DirEditMedia = nullptr,
              *DirEditFasi = nullptr;
    QGroupBox *GBoxAggiorna = nullptr;
    QLabel *ImageAggiorna = nullptr;
    QLabel *lblAggiorna = nullptr;
    QLabel *LabelNotifica = nullptr;
    QComboBox *CBoxNotifica = nullptr;
    QLabel *LabelFrequenza = nullptr;
    QComboBox *CBoxFrequenza = nullptr;
    QPushButton *btnAggiorna = nullptr;
    // The scheduling page, without a tab: the site's set-up and removal,
    // the crew, the days off and the constraint between activities.
    QWidget *TbGantt = nullptr;
    QCheckBox *CkBoxCantiere = nullptr;
    QLabel *lblAllestimento = nullptr, *lblDataAllestimento = nullptr, *lblGGAllestimento = nullptr;
    QDateEdit *DEditAllestimento = nullptr;
    QSpinBox *SEditGGAllestimento = nullptr;
    QLabel *lblSmobilizzo = nullptr, *lblDataSmobilizzo = nullptr, *lblGGSmobilizzo = nullptr;
    QDateEdit *DEditSmobilizzo = nullptr;
    QSpinBox *SEditGGSmobilizzo = nullptr;
    // One row per kind of labour: its switch, then the number of workers
    // and the hourly cost, each with its label.
    struct Manodopera {
        QCheckBox *CkBox = nullptr;
        QLabel *lblNro = nullptr;
        QSpinBox *SEditNro = nullptr;
        QLabel *lblCosto = nullptr;
        QDoubleSpinBox *FSEditCosto = nullptr;
    };
    Manodopera MOSpecializzata, MOQualificata, MOComune;
    QCheckBox *CkBoxGGFestivita = nullptr, *CkBoxGGDomeniche = nullptr, *CkBoxGGSabati = nullptr;
    QGroupBox *RGroupVincoli = nullptr;
    QButtonGroup *Vincoli = nullptr; // the constraint's radio buttons, ids 0 to 3
    QPushButton *btnOk = nullptr;
    QPushButton *btnAnnulla = nullptr;
    // 1 once the user changed the frequency.
    int CBoxFrequenzaTag = 0;
    // 1 when "Aggiorna adesso" closed the dialog.
    int btnAggiornaTag = 0;
    // The scheduling page's values, put in at "Ok"; when it is not empty,
    // showing the dialog fills the page from it. Nothing else reads it.
    QByteArray GanttParams;
    // The user changed a value of the scheduling page; filling it from the
    // settings or from GanttParams does not count. Nothing reads it.
    bool GanttChanged = false;

    // ---- handlers ----
    void RBtnVoce1Click(); // modes 1 and 2: the line controls are off
    void RBtnVoce3Click(); // mode 3: they are on
    void SEditRigheChange();
    void CkBoxRighe1Click();
    void CkBoxRighe2Click();
    void CBoxFrequenzaChange();
    void btnOkClick();
    void btnAggiornaClick();
    void CkBoxCantiereChange();        // the set-up and removal controls follow the box
    void CkBoxMOSpecializzataChange(); // each kind's count and cost follow its box
    void CkBoxMOQualificataChange();
    void CkBoxMOComuneChange();
    void ts10DEditAvvioChange();       // any other value of the page
    void CkBoxSaveAutoChange();        // the automatic saving's controls follow the box

signals:
    void probeAnswered();

protected:
    // The scheduling page filled again from GanttParams, when there is one;
    // the general page's help pictures placed beside their boxes.
    void showEvent(QShowEvent *event) override;

private:
    void BuildComponents();
    QWidget *BuildGenerali();
    QWidget *BuildVisualizza();
    void BuildMostra();
    QWidget *BuildSalvataggio();
    QWidget *BuildPercorsi();
    // A folder row of the folders page at top: its label, then a text box
    // with a button that opens the folder dialog; returns the button.
    QToolButton *FolderRow(QWidget *area, int top, const QString &caption, QLabel *&label, QLineEdit *&edit);
    QWidget *BuildAggiornamenti();
    QWidget *BuildGantt();
    void FormShow();
    void FillGantt(const GanttSettings &gantt);
    GanttSettings GanttValues() const;
    void ManodoperaChange(const Manodopera &row);
    void FormCreate();
    // The saving page's choices from the file, and back.
    void FillSalvataggio(const OptionsSettings &s);
    void SalvataggioValues(OptionsSettings &s) const;
    void ChooseFolder(const QLabel *label, QLineEdit *edit);

    QButtonGroup *m_modes = nullptr; // the display modes, ids 1 to 3
    HttpRequest *m_probe = nullptr;
    bool m_fillingGantt = false; // the page is being filled: no value changes by the user
};
