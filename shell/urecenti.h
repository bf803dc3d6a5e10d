#pragma once

// The recent-files list: up to 26 rows, each a document picture with the
// file's name and, under it, its folder, read from the settings' recent
// list. A click on a row opens its file; the rows light up under the
// pointer and darken while a button is held on them. The start page and the
// open page each hold one.
//
// Commands (Tag, then Update): 0 set up the rows, 1 take the colours of the
// look, 4 put out the lit row, 5 read the list from the settings file,
// 6 light every row in turn (the last one stays lit).

#include "frame.h"
#include "pagewidgets.h"

#include <QColor>
#include <array>

class PagesHost;

class TRecenti : public TFrame {
    Q_OBJECT
public:
    TRecenti(PagesHost &host, QWidget *parent);
    void Update() override;

    static constexpr int RowCount = 26;

    // Lights row nIndex (1 to 26), darker when lPressed; the row lit before
    // goes back to the normal colour.
    void SelectObjRecenti(int nIndex, bool lPressed);
    // Hands the file to the main window's opening.
    void UfcSelectFile(const QString &cFile);

    ClickPanel *pnlRecenti = nullptr;
    // Entry n (1 to 26) is row n: its panel, picture, file name and folder.
    std::array<PageWidgets::ListRow, RowCount + 1> Rows{};

    int LastRow = 1;
    QColor PressedColor, HoverColor;

private:
    void Initialise();
    void ApplyColors();
    void Load();
    void Unlight(int row);

    PagesHost &m_host;
    std::array<QString, RowCount + 1> m_files{}; // the path each row opens, as read
};
