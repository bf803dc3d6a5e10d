#pragma once

// The small progress window shown while a price list of the old format is
// converted: a caption, a line of text, a bar from 0 to 100 and "Annulla",
// which, as Esc does, rejects the window: the conversion then stops.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TdlgPrinting : public QDialog {
    Q_OBJECT
public:
    explicit TdlgPrinting(QWidget *parent = nullptr);

    QWidget *pnlPrint = nullptr;
    QLabel *ts99lblElaborato = nullptr;
    QProgressBar *ts99ProgressBar = nullptr;
    QPushButton *btnAnnulla = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
};

// The dialog while it exists, null otherwise.
extern TdlgPrinting *dlgPrinting;
