#pragma once

// The options dialog: how the book shows an item's description, the
// price-list folder in which the open dialog starts, and the schedule of
// the update check, with a button that asks for an update check at once.
// It reads the settings file when it is made and writes it only at "Ok"
// (every key, those of the pages it does not show included) or, for the
// update schedule alone, at "Aggiorna adesso".

#include "settings.h"

#include <QDialog>

class HttpRequest;
class QButtonGroup;
class QCheckBox;
class QComboBox;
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
    QPushButton *btnOk = nullptr;
    QPushButton *btnAnnulla = nullptr;
    // 1 once the user changed the frequency.
    int CBoxFrequenzaTag = 0;
    // 1 when "Aggiorna adesso" closed the dialog.
    int btnAggiornaTag = 0;

    // ---- handlers ----
    void RBtnVoce1Click(); // modes 1 and 2: the line controls are off
    void RBtnVoce3Click(); // mode 3: they are on
    void SEditRigheChange();
    void CkBoxRighe1Click();
    void CkBoxRighe2Click();
    void CBoxFrequenzaChange();
    void btnOkClick();
    void btnAggiornaClick();

signals:
    void probeAnswered();

private:
    void BuildComponents();
    QWidget *BuildVisualizza();
    QWidget *BuildPercorsi();
    QWidget *BuildAggiornamenti();
    void FormCreate();
    // Checks or unchecks a display mode's button, as the user's choice would.
    void SetMode(QRadioButton *button, bool on);
    void DirEditTariffeButtonClick();

    QButtonGroup *m_modes = nullptr;
    // What the creation read: the values of the pages that are not shown
    // go back unchanged at "Ok".
    OptionsSettings m_settings;
    HttpRequest *m_probe = nullptr;
};
