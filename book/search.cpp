#include "tboock.h"

// The find dialog and the search through the book come with their own
// window; until then these commands do nothing.

void TBoock::sbtnCercaClick()
{
}

void TBoock::PlaceFindDialog()
{
}

void TBoock::UfcTrovaVoci(const QByteArray &, const QByteArray &, const QByteArray &)
{
}

void TBoock::UfcCloseTrova()
{
}
