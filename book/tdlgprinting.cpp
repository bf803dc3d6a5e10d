/*
 * Builds a fixed-size progress window: a caption, a bar running from 0 to 100 and an "Annulla"
 * button that rejects the dialog. Each showing moves the bar to 10 and runs pending events.
 */
#include "tdlgprinting.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TdlgPrinting *dlgPrinting = nullptr;

TdlgPrinting::TdlgPrinting(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("stampa in corso..."));
    setFixedSize(443, 100);

    pnlPrint = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pnlPrint);

    ts99lblElaborato = new QLabel(QStringLiteral("stampa in corso..."), pnlPrint);
    ts99lblElaborato->setTextFormat(Qt::PlainText);
    ts99lblElaborato->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font = ts99lblElaborato->font();
    font.setPixelSize(21);
    ts99lblElaborato->setFont(font);
    ts99lblElaborato->setStyleSheet(QStringLiteral("color: #4F4F4F;"));

    ts99ProgressBar = new QProgressBar(pnlPrint);
    ts99ProgressBar->setRange(0, 100);
    ts99ProgressBar->setValue(0);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), pnlPrint);
    btnAnnulla->setAutoDefault(false);
    // "Annulla" rejects the dialog, the same way Esc does.
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(pnlPrint);
    layout->addWidget(ts99lblElaborato);
    layout->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ts99ProgressBar, 1);
    bottom->addWidget(btnAnnulla);
    layout->addLayout(bottom);

    // Runs after setFixedSize, so rect() is already 443x100 and the window's centre lands on the
    // centre of the screen. Uses the parent's screen, or the primary one without a parent; with no
    // screen the window stays where it is.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TdlgPrinting::showEvent(QShowEvent *event)
{
    // The base handler runs first so the window is shown before FormShow touches the bar.
    QDialog::showEvent(event);
    FormShow();
}

void TdlgPrinting::FormShow()
{
    ts99ProgressBar->setValue(10);
    // Handles pending events, painting included, so the bar at 10 appears before any blocking work
    // starts.
    QCoreApplication::processEvents();
}
