#pragma once

// The program's identity and the item block shared by the book and the
// shell. Plain variables, read and written directly; they live for the run.

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

using TextRow = QList<QByteArray>;
using TextTable = QList<TextRow>;

extern QString ScAppPath;  // the program's folder, always ending in "/"
extern QString ScDataPath; // the data folder, always ending in "/"
extern QString NameApp;    // "Librenza"
extern QString Version;    // "8.0.03"
extern QString BaseTrf;    // the template folder: ScAppPath + "Base/tariffe/"
extern int32_t nPosition;  // left at the bundle marker's position, then a scratch counter

extern TextTable aBlocco;         // the item under the pointer: one row of 33 texts
extern TextTable aBloccoAnalisi;  // its cost analysis: one row of 25 texts per line
extern TextTable aTaglia;         // emptied whenever aBlocco is filled
extern double nLastCopy;          // when aBlocco was last filled

// Works out the identity from the executable's full path. The program's
// folder is the folder that holds the application bundle "Librenza.app"
// when the executable lies inside it, otherwise the executable's own
// folder; the template folder and the updater lie in it. The data folder
// (settings, work folders, cached pictures, data archives) is the program's
// folder too, unless the user cannot write there: then it is the user's
// own data folder for the program, made when it is missing.
void GlobalStartup(const QString &executablePath);
