#pragma once

// How much of a price list the book can show. The book holds its chapter
// tree whole, and a chapter's rows with their texts whole while it lays them
// out in pages; a list that packs small may name millions of chapters, or
// put millions of rows or gigabytes of text into one chapter, and would take
// minutes and gigabytes to show. Such a list is refused at its opening: for
// its chapters, before its tree is built; for a chapter's rows or text,
// before anything of it is loaded (what each chapter holds is read beside
// the chapter codes, and checked before the first load); one of the old
// format whose description is larger than a chapter may hold, before that
// description is converted. Genuine lists have a few thousand chapters, a
// chapter a few thousand rows and a description a few kilobytes; a whole
// list of 100,000 items holds some 50 MB of descriptions.

#include <QByteArray>
#include <QHash>
#include <cstdint>

class SqliteDb;

// What one load of the book holds: its rows (items, and the sub-items
// shown under them) and the bytes of their descriptions.
struct LoadSize {
    int64_t rows = 0;
    int64_t textBytes = 0;
    LoadSize &operator+=(const LoadSize &other)
    {
        rows += other.rows;
        textBytes += other.textBytes;
        return *this;
    }
};

inline constexpr int64_t MaxChapters = 100'000;
inline constexpr int64_t MaxChapterRows = 500'000;
inline constexpr int64_t MaxChapterTextBytes = int64_t(128) << 20;

// What the items of each chapter code (as the dataset holds it) add to the
// loads of the chapters the code is in: their rows and descriptions, and
// when they have sub-items, the rows and descriptions of every sub-item of
// their padded key (an item shows at most those; a key that items share
// counts for each of them). The sub-items are read beside the items, on a
// connection of their own.
using CodeLoads = QHash<QByteArray, LoadSize>;
CodeLoads ReadCodeLoads(SqliteDb &db);

// Raise AppError, in Italian, when the list has more chapters than the
// tree can hold; when the items of a chapter (code; empty: the whole list,
// which a list without chapters shows at once) hold more rows or more text
// than a load can; when a description is larger than a chapter may hold.
void CheckChapterCount(int64_t chapters);
void CheckChapterLoad(const QByteArray &code, const LoadSize &load);
void CheckDescription(int64_t bytes);
