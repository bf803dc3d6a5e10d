#pragma once

// Price lists within the bounds on a list's rows and on the size an archive
// unpacks to, that hold far more than a book can show: the program refuses
// them at their opening. For the bench (databases packed into ".trf"
// archives):
//  - "capitoli-milioni": 1,990,000 items, each in a level-3 chapter of its
//    own under every level-1 and level-2 chapter there can be: 2,987,002
//    chapters, their titles of 255 characters;
//  - "capitolo-enorme": 1,990,000 items of 900-byte descriptions, all in
//    one chapter (a database of about 2 GB);
//  - "descrizioni-enormi": four items of one chapter whose descriptions
//    are 450 MB each.

#include <QByteArray>
#include <QString>
#include <functional>

class SqliteDb;

// What fills a new, empty database with the list; empty for a kind that is
// none of the above.
std::function<void(SqliteDb &)> OverfullList(const QString &kind);

// Italian-looking text of `bytes` bytes, the same for the same seed, that
// deflates to about a twentieth of its size.
QByteArray HostileText(qsizetype bytes, quint32 seed);
