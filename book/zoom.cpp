#include "tboock.h"

// Zoom and re-layout after a resize: the pages follow the window once they
// are drawn.

void TBoock::RidimensionaLibro()
{
}
