#pragma once

// The tables of a price-list database. The same statements make the
// template database, the generator's files and the migration's rebuilt
// tables, so they cannot drift apart.

#include <QString>

class SqliteDb;

namespace PriceListSchema {

extern const char *const Capitoli;
extern const char *const Voci;
extern const char *const SottoVoci;
extern const char *const Analisi;
extern const char *const Categorie;
extern const char *const Dati;

// The table names in the order the book opens them.
inline constexpr const char *TableNames[] = {"Dati", "Capitoli", "Categorie", "Voci", "SottoVoci", "Analisi"};

// Rows of Capitoli in the current layout: three levels of 999 slots.
inline constexpr int SlotsPerLevel = 999;
inline constexpr int CapitoliRows = 3 * SlotsPerLevel;

// Creates the six tables, empty, in an open database.
void CreateTables(SqliteDb &db);

// Writes the template database, the six tables with no rows, at path
// (replacing what is there, its folder made when missing): the program
// copies it for a price list of the old format. Raises AppError.
void WriteTemplate(const QString &path);

// Tells whether the six tables are real tables (no view, no virtual table)
// that hold every column the book, the item block and the item copy read,
// each declared so that it reads as its kind, and whether the items and
// sub-items have row numbers that no column hides. Reads only the schema.
// Raises AppError naming the first table or column that is not so.
void CheckTables(SqliteDb &db);

} // namespace PriceListSchema
