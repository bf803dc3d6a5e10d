#pragma once

// Old-format archives that pack small and would read for minutes: what the
// bench measures the program's bounds on.
//  - "prezzo-memo": 8,000 items whose prices are kept in a memo, every one
//    pointing to one block of 40 MB of blanks (an archive of about 60 KB);
//  - "righe-vuote": 13,000,000 blank items of 32 bytes beside 4.2 MB of
//    random padding (an archive of about 4.6 MB, which may unpack to a
//    hundred times its size);
//  - "memo-enorme": three items of one chapter whose descriptions all
//    point to one memo of 500 MB of text.

#include "dbaseexport.h"

#include <QString>
#include <vector>

// The archive's files; empty for a kind that is none of the above.
std::vector<DbaseFile> HostileArchive(const QString &kind);
