#pragma once

// The folders page of the open page's item "Computer": the folder of the
// price list open now, the positions the user added and the folders of the
// recent files, each folder once, under grey headings. The rows light up
// under the pointer; a click opens the file dialog in the row's folder.
//
// Commands (Tag, then Update): 0 set up the rows, 1 take the normal
// colour, 2 show the folder of the list open now, 4 read the added
// positions and the recent folders from the settings file, 5 light every
// row.

#include "frame.h"
#include "pagewidgets.h"

#include <QList>

class PagesHost;
class QLabel;

class TComputer : public TFrame {
    Q_OBJECT
public:
    TComputer(PagesHost &host, QWidget *parent);
    void Update() override;

    static constexpr int AggiunteRows = 3;
    static constexpr int RecentRows = 20;

    // The row's folder was clicked: the file dialog opens there.
    void SelectCartella(const QString &cPath);

    ClickPanel *pnlComputer = nullptr;
    QLabel *labelTitleCartellaCorrente = nullptr;
    QLabel *labelTitleCatelleAggiunte = nullptr;
    QLabel *labelTitleCatelleRecenti = nullptr;
    PageWidgets::ListRow pnlCartellaCorrente;
    QList<PageWidgets::ListRow> pnlCartellaAggiunte; // 3 rows
    QList<PageWidgets::ListRow> pnlCartellaRecente;  // 20 rows

private:
    PageWidgets::ListRow AddRow(QLayout *layout);
    QList<PageWidgets::ListRow *> AllRows();
    void Initialise();
    void Load();
    void ShowCurrentFolder();

    PagesHost &m_host;
};
