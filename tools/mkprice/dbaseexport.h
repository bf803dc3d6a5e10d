#pragma once

// The tables of a price-list database as the old format holds them: one
// dBase table per table (F2E000 header, F2M000 chapters, F2C000 categories,
// F2A000 items, F2S000 sub-items, F2V000 analysis), texts in Windows 1252
// (chapter codes, N_ORDINE, COD_MANU and MANUFATTO, as their bytes),
// long texts in dBase IV memo files. The old format has no pictures: banner
// and sponsor rows are left out.

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

class SqliteDb;

struct DbaseFile {
    QString name; // "F2A000.DBF", "F2A000.DBT" ...
    QByteArray data;
};

// `replaced` counts the characters that Windows 1252 lacks, written as "?".
// The fields named in `zeroWidth` are written 0 bytes wide in every table
// that has them, their values left out: a damaged list.
std::vector<DbaseFile> ExportDbase(SqliteDb &db, int &replaced, const QList<QByteArray> &zeroWidth = {});
