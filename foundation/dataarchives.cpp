#include "dataarchives.h"

// Applying the archives is not written yet: for now there is nothing to apply.
void UnzipFile(const QByteArray &)
{
}

// Nor is starting the updater: nothing accepts an update yet.
void AggiornamentoApp()
{
}
