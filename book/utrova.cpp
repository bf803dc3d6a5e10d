#include "utrova.h"

#include "apperror.h"
#include "bookfonts.h"
#include "extend.h"
#include "frame.h"
#include "global.h"
#include "notifier.h"
#include "tboock.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TdlgTrova::TdlgTrova(TFrame &book, QWidget *parent) : QWidget(parent, Qt::Tool), m_book(book)
{
    setWindowTitle(QStringLiteral("Trova"));
    setFont(BookFonts::Dialog(12));
    BuildComponents();
    resize(265, 76);
    CBoxTrovaChange();

    connect(CBoxTrova, &QLineEdit::textChanged, this, &TdlgTrova::CBoxTrovaChange);
    connect(CBoxTrova, &QLineEdit::returnPressed, this, &TdlgTrova::CBoxTrovaKeyDown);
    connect(BitBtnAvanti, &QPushButton::clicked, this, &TdlgTrova::BitBtnAvantiClick);
    connect(BitBtnPrecedente, &QPushButton::clicked, this, &TdlgTrova::BitBtnPrecedenteClick);
    connect(BitBtnAvanzate, &QPushButton::clicked, this, &TdlgTrova::BitBtnAvanzateClick);
    connect(MnuAvanti, &QAction::triggered, this, &TdlgTrova::BitBtnAvantiClick);
    connect(MnuPrecedente, &QAction::triggered, this, &TdlgTrova::BitBtnPrecedenteClick);

    m_endFindLater.setInterval(10);
    connect(&m_endFindLater, &QTimer::timeout, this, &TdlgTrova::EndFindWhenIdle);
}

TdlgTrova::~TdlgTrova()
{
    if (dlgTrova == this)
        dlgTrova = nullptr;
}

void TdlgTrova::BuildComponents()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlTopTrova = new QWidget(this);
    auto *top = new QHBoxLayout(pnlTopTrova);
    top->setContentsMargins(8, 8, 8, 8);
    top->setSpacing(8);
    CBoxTrova = new QLineEdit(pnlTopTrova);
    BitBtnAvanzate = new QPushButton(QStringLiteral("..."), pnlTopTrova);
    BitBtnAvanzate->setFont(BookFonts::Dialog(13, true));
    BitBtnAvanzate->setFixedSize(24, 24);
    top->addWidget(CBoxTrova, 1);
    top->addWidget(BitBtnAvanzate);
    layout->addWidget(pnlTopTrova, 1);

    pnlBottomTrova = new QWidget(this);
    pnlBottomTrova->setFixedHeight(36);
    auto *bottom = new QHBoxLayout(pnlBottomTrova);
    bottom->setContentsMargins(8, 0, 8, 8);
    bottom->setSpacing(8);
    BitBtnPrecedente = new QPushButton(QStringLiteral("Precedente"), pnlBottomTrova);
    BitBtnPrecedente->setFixedWidth(120);
    BitBtnAvanti = new QPushButton(QStringLiteral("Avanti"), pnlBottomTrova);
    for (QPushButton *button : {BitBtnPrecedente, BitBtnAvanti}) {
        button->setFont(BookFonts::Dialog(12, true));
        button->setAutoDefault(false);
    }
    bottom->addWidget(BitBtnPrecedente);
    bottom->addWidget(BitBtnAvanti, 1);
    layout->addWidget(pnlBottomTrova);

    // The check items keep their state for the whole run; a click on one
    // only toggles it.
    popUpTrova = new QMenu(this);
    MnuAvanti = popUpTrova->addAction(QStringLiteral("Trova successivo in Librenza corrente"));
    MnuPrecedente = popUpTrova->addAction(QStringLiteral("Trova precedente in Librenza corrente"));
    popUpTrova->addSeparator();
    MnuMaiucoleMinuscole = popUpTrova->addAction(QStringLiteral("Maiucole/Minuscole"));
    MnuParolaIntera = popUpTrova->addAction(QStringLiteral("Solo parole intere"));
    MnuPunteggiatura = popUpTrova->addAction(QStringLiteral("Ignora segni di punteggiatura"));
    MnuSpazi = popUpTrova->addAction(QStringLiteral("Ignora spazi"));
    for (QAction *check : {MnuMaiucoleMinuscole, MnuParolaIntera, MnuPunteggiatura, MnuSpazi})
        check->setCheckable(true);

    setFocusProxy(CBoxTrova);
}

QByteArray TdlgTrova::GetParametri() const
{
    QByteArray options;
    for (const QAction *check : {MnuMaiucoleMinuscole, MnuParolaIntera, MnuPunteggiatura, MnuSpazi})
        options += check->isChecked() ? '1' : '0';
    return options;
}

// The buttons search only for a text longer than one byte.
void TdlgTrova::CBoxTrovaChange()
{
    const bool enabled = CBoxTrova->text().toUtf8().size() > 1;
    BitBtnAvanti->setEnabled(enabled);
    BitBtnPrecedente->setEnabled(enabled);
}

// Enter searches whatever the text, also an empty one.
void TdlgTrova::CBoxTrovaKeyDown()
{
    if (BookSearching())
        return;
    Send(BookCmdEndFind);
    Search("Avanti");
}

void TdlgTrova::BitBtnAvantiClick()
{
    Search("Avanti");
}

void TdlgTrova::BitBtnPrecedenteClick()
{
    Search("Precedente");
}

void TdlgTrova::Search(const QByteArray &operation)
{
    if (BookSearching())
        return;
    const bool active = isActiveWindow();
    cOpeSearch = operation;
    cTxtSearch = CBoxTrova->text().toUtf8();
    cPrmSearch = GetParametri();
    Send(BookCmdFind);
    // The search's message box hands the keyboard to the main window when
    // it closes: the text box takes it back, so Enter searches again.
    if (active && isVisible()) {
        activateWindow();
        CBoxTrova->setFocus();
    }
}

// The options menu, just under the left end of the text field, with the
// two search items enabled as the buttons are. Opening it leaves the
// marks of the last search where they are.
void TdlgTrova::BitBtnAvanzateClick()
{
    MnuAvanti->setEnabled(BitBtnAvanti->isEnabled());
    MnuPrecedente->setEnabled(BitBtnPrecedente->isEnabled());
    const QPoint at(pnlTopTrova->x() + CBoxTrova->x(), pnlTopTrova->y() + BitBtnAvanzate->y() + BitBtnAvanzate->height());
    popUpTrova->popup(mapToGlobal(at));
}

// Every showing places the dialog over the book's pages.
void TdlgTrova::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    Send(BookCmdPlaceFindDialog);
    CBoxTrovaChange();
    CBoxTrova->setFocus();
}

// Closing ends the search and clears its marks; a walk still under way is
// asked to stop first, and the search ends once it has.
void TdlgTrova::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (BookSearching()) {
        m_book.Tag = BookStateSearchCancelled;
        m_endFindLater.start();
    } else {
        Send(BookCmdEndFind);
    }
}

void TdlgTrova::EndFindWhenIdle()
{
    if (BookSearching())
        return;
    m_endFindLater.stop();
    Send(BookCmdEndFind);
}

// The book keeps its Tag at "searching" or "cancelled" exactly while a
// walk runs.
bool TdlgTrova::BookSearching() const
{
    return m_book.Tag == BookStateSearching || m_book.Tag == BookStateSearchCancelled;
}

void TdlgTrova::Send(int code)
{
    if (BookSearching())
        return;
    try {
        m_book.Send(code);
    } catch (const AppError &e) {
        notifier().Warning(NameApp, e.message());
    }
}
