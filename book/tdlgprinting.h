#pragma once

// The small progress window shown while a price list of the old format is
// converted: a caption, a line of text and a bar from 0 to 100.

#include <QDialog>

class QLabel;
class QProgressBar;

class TdlgPrinting : public QDialog {
    Q_OBJECT
public:
    explicit TdlgPrinting(QWidget *parent = nullptr);

    QWidget *pnlPrint = nullptr;
    QLabel *ts99lblElaborato = nullptr;
    QProgressBar *ts99ProgressBar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
};

// The dialog while it exists, null otherwise.
extern TdlgPrinting *dlgPrinting;
