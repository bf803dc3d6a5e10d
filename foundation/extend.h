#pragma once

// Settings and state shared by the book and the shell: look, display of
// item texts, the search request and a few flags. Plain variables, read and
// written directly; they live for the run.

#include "global.h"

#include <QStringList>
#include <array>
#include <cstdint>

extern int32_t StyleOffice;    // 1 to 3: row of AOfficeColor
extern int32_t ColorOffice;    // 1 to 7: row of ARibbonColor
extern int32_t Sfondo;         // 0 no background, 1 the standard picture
extern double nFattoreScala;   // run-time width / design width
extern int32_t Last_Obj;       // 0 none, 2 a start-page tile, 3 a recent-file row
extern std::array<bool, 16> AItemUpdate; // per side-menu item: page has the current look
extern int32_t nSecond;        // countdown of the main window's opening timer

extern int32_t nMostraVoce;      // 1 all, 2 item head + sub-item, 3 at most nMostraRighe lines
extern int32_t nMostraRighe;     // line limit of nMostraVoce 3
extern int32_t nMostraRigheCome; // 1 the first lines, 2 the first and the last
extern int32_t nCodificaVoci;    // 1 shows the bracketed code of the heading

extern bool lActivateCerca;    // the book was activated for the open price list
extern QByteArray cOpeSearch;  // "Avanti" or "Precedente"
extern QByteArray cTxtSearch;  // the text searched for
extern QByteArray cPrmSearch;  // four "0"/"1" option characters
extern QString cOldTempDir;    // where an old-format list's tables were found

extern QString cPathTariffe;   // start folder of the open dialog
extern QString cPathLavori, cPathSave, cPathBackup, cPathMMedia, cPathFasi;
extern bool lEsplicita;

extern std::array<QByteArray, 33> aTmpVoce; // item key of the read and recode requests
extern int32_t TipoDrag;                   // 1 once a drag started on a page
extern QStringList FileRecenti;
extern TextTable aNewManu;                  // chapter codes mirrored from a tree's check states
extern std::array<QByteArray, 11> aMaskDefault; // number masks by decimals, indexed 1 to 10
extern std::array<int16_t, 20> aDecimali;       // decimal places per kind of amount
extern int32_t CalcoloMO;                       // mode of the labour-share calculation
extern double nSpeseGenerali, nUtileImpresa;    // overheads and profit percentages
