#pragma once

// How many items and sub-items a price list may hold. The book keeps the
// order of every item and sub-item, and a chapter's items whole, so a list
// of tens of millions of rows (blank records packed into a small archive)
// would take minutes and gigabytes to show; it is refused before it is
// converted or read. The largest genuine lists hold about 100,000 items and
// a few times as many sub-items.

#include <cstdint>

class SqliteDb;

inline constexpr int64_t MaxListRows = 2'000'000;

// Raises AppError, in Italian, when `rows` items and sub-items are more
// than a list may hold.
void CheckListRows(int64_t rows);
// The same for the items and sub-items of the database.
void CheckListRows(SqliteDb &db);
