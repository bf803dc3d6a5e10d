/*
 * Defines the shared state declared in extend.h; every number and flag starts at zero or false,
 * and the rest are default-constructed, until other code sets them.
 */
#include "extend.h"

int32_t StyleOffice = 0;
int32_t ColorOffice = 0;
int32_t Sfondo = 0;
double nFattoreScala = 0;
int32_t Last_Obj = 0;
std::array<bool, 16> AItemUpdate{};
int32_t nSecond = 0;

int32_t nMostraVoce = 0;
int32_t nMostraRighe = 0;
int32_t nMostraRigheCome = 0;
int32_t nCodificaVoci = 0;

bool lActivateCerca = false;
QByteArray cOpeSearch;
QByteArray cTxtSearch;
QByteArray cPrmSearch;
QString cOldTempDir;

QString cPathTariffe;
QString cPathLavori, cPathSave, cPathBackup, cPathMMedia, cPathFasi;
bool lEsplicita = false;

std::array<QByteArray, 33> aTmpVoce;
int32_t TipoDrag = 0;
QStringList FileRecenti;
TextTable aNewManu;
std::array<QByteArray, 11> aMaskDefault;
// Value-initialized, so all 20 counts start at zero.
std::array<int16_t, 20> aDecimali{};
int32_t CalcoloMO = 0;
double nSpeseGenerali = 0, nUtileImpresa = 0;
