#pragma once

// The options dialog: how the book shows an item's description, the
// price-list folder in which the open dialog starts, and the schedule of
// the update check, with a button that asks for an update check at once.
// It reads the settings file when it is made and writes it only at "Ok"
// (every key, those of the pages it does not show included) or, for the
// update schedule alone, at "Aggiorna adesso". Its scheduling page has no
// tab: the page is filled from the settings file and its values are kept,
// at "Ok", in a tagged parameter text that goes with the dialog.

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
    QGroupBox *GBoxPercorsi = nullptr;
    QLabel *lblTariffe = nullptr;
    QLineEdit *DirEditTariffe = nullptr;
    QToolButton *DirEditTariffeButton = nullptr;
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

signals:
    void probeAnswered();

protected:
    // The scheduling page filled again from GanttParams, when there is one.
    void showEvent(QShowEvent *event) override;

private:
    void BuildComponents();
    QWidget *BuildVisualizza();
    QWidget *BuildPercorsi();
    QWidget *BuildAggiornamenti();
    QWidget *BuildGantt();
    void FormShow();
    void FillGantt(const GanttSettings &gantt);
    GanttSettings GanttValues() const;
    void ManodoperaChange(const Manodopera &row);
    void FormCreate();
    // Checks or unchecks a display mode's button, as the user's choice would.
    void SetMode(QRadioButton *button, bool on);
    void DirEditTariffeButtonClick();

    QButtonGroup *m_modes = nullptr;
    // What the creation read: the values of the pages that are not shown
    // go back unchanged at "Ok".
    OptionsSettings m_settings;
    HttpRequest *m_probe = nullptr;
    bool m_fillingGantt = false; // the page is being filled: no value changes by the user
};
