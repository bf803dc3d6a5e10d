#include "tboock.h"

// Conversion of price lists of the old dBase format: not done yet.

void TBoock::OldTariffa()
{
}
