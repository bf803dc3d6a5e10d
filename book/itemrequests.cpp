#include "tboock.h"

// Requests to read an item and to recode one by its price: nothing in the
// program sends them yet.

void TBoock::ReadVoce()
{
}

void TBoock::RecodeVoci()
{
}
