#pragma once

// The account page: on the left the user area, with links to the maker's
// web pages and the three appearance settings (background, style, colour
// scheme), each a button that opens a menu whose choice the main window
// applies at once; on the right what the product is, with a button to the
// maker's page for buying banners. The choices are saved when the main
// window closes.
//
// Commands (Tag, then Update): 0 set up the captions from the settings,
// 1 take the colours and sizes of the look, 6 light the four buttons.

#include "frame.h"

#include <QString>
#include <array>
#include <cstdint>

class PagesHost;
class Panel;
class QAction;
class QLabel;
class QMenu;

namespace PageWidgets {
class LineButton;
class Link;
} // namespace PageWidgets

class TAccount : public TFrame {
    Q_OBJECT
public:
    TAccount(PagesHost &host, QWidget *parent);
    void Update() override;

    // One appearance setting: its panel, button, two labels, menu, and the
    // variable that the menu's items set (each item holds its value).
    struct Setting {
        QWidget *pnl = nullptr;
        PageWidgets::LineButton *btn = nullptr;
        QLabel *lblUp = nullptr;
        QLabel *lblDown = nullptr;
        QMenu *popup = nullptr;
        int32_t *variable = nullptr;
    };

    Panel *pnlUtente = nullptr;
    Panel *pnlLineRight = nullptr;
    Panel *pnlProdotto = nullptr;
    QLabel *lblInformazioniUtente = nullptr;
    QLabel *lblNomeUtente = nullptr;
    QLabel *lblAzienzaUtente = nullptr;
    PageWidgets::Link *lblDettaglioPersonali = nullptr;
    PageWidgets::Link *lblAltreInformazioni = nullptr;
    Setting pnlSfondo, pnlStile, pnlColore;
    QLabel *lblInformazioniProdotti = nullptr;
    QLabel *lblTitoloProdotto = nullptr;
    PageWidgets::Link *lblCalvenaraHome = nullptr;
    QLabel *lblProdottoModulo = nullptr;
    QWidget *pnlInformazioni = nullptr;
    PageWidgets::LineButton *pnlBtnInformazioni = nullptr;
    QLabel *lblUpInformazioni = nullptr;
    QLabel *lblDownInformazioni = nullptr;

    // A menu item chosen: sets the variable it stands for, checks it, shows
    // its caption under the setting and has the look applied.
    void MnuChange(QAction *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct MenuItem {
        const char *name;
        QString caption;
        int value;
        QString swatch;
    };
    Setting MakeSetting(int top, const QString &picture, const QString &caption, int32_t *variable,
                        const QList<MenuItem> &items);
    void Initialise();
    void ApplyLook();
    // Checks the item of the variable's value, unchecks the others, and
    // returns it (nullptr when no item has that value).
    static QAction *CheckCurrent(const Setting &setting);
    std::array<Setting *, 3> AllSettings();

    PagesHost &m_host;
    Panel *m_content = nullptr; // the scrolling page
};
