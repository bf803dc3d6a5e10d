#pragma once

// The find dialog: a small tool window above the main window with the text
// sought, a button for the next and one for the previous match, and a menu
// of options. It does not search itself: it puts the request in the shared
// search variables and sends the book its commands (place the dialog, find,
// end the search).

#include <QTimer>
#include <QWidget>

class TFrame;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

class TdlgTrova : public QWidget {
    Q_OBJECT
public:
    // book: the frame the commands go to; parent: the window the dialog
    // stays above.
    explicit TdlgTrova(TFrame &book, QWidget *parent = nullptr);
    ~TdlgTrova() override;

    // The option string: one "1" or "0" per check item of the menu, in the
    // menu's order.
    QByteArray GetParametri() const;

    // ---- components ----
    QWidget *pnlTopTrova = nullptr;
    QLineEdit *CBoxTrova = nullptr;
    QPushButton *BitBtnAvanzate = nullptr;
    QWidget *pnlBottomTrova = nullptr;
    QPushButton *BitBtnPrecedente = nullptr;
    QPushButton *BitBtnAvanti = nullptr;
    QMenu *popUpTrova = nullptr;
    QAction *MnuAvanti = nullptr;
    QAction *MnuPrecedente = nullptr;
    QAction *MnuMaiucoleMinuscole = nullptr;
    QAction *MnuParolaIntera = nullptr;
    QAction *MnuPunteggiatura = nullptr;
    QAction *MnuSpazi = nullptr;

    // ---- handlers ----
    void CBoxTrovaChange();
    // Enter in the text field: a new search forwards from the current row.
    void CBoxTrovaKeyDown();
    void BitBtnAvantiClick();
    void BitBtnPrecedenteClick();
    void BitBtnAvanzateClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildComponents();
    void Search(const QByteArray &operation);
    // A search walk of the book is under way.
    bool BookSearching() const;
    // Has the book carry out a command; nothing while a walk is under way.
    void Send(int code);
    void EndFindWhenIdle();

    TFrame &m_book;
    // Ends the search once the walk that was under way at the closing is over.
    QTimer m_endFindLater;
};
