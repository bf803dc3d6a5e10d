#pragma once

// The warning for a price-list file that cannot be opened, and the region
// code that an item records when it has none of its own.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Shows, through the notifier, the warning that FileName cannot be opened,
// with the usual suggestions; returns when the user closes it.
void UfcFileNonValido(const QString &Caption, const QString &FileName);

// cCapitoli when it holds more than blanks; otherwise the region code built
// from the region name and the year found in Title (the main window's
// title, which names the open file), such as "PUG23_" or "PUG23/1_" for an
// update; empty when Title names no region or holds no year.
QByteArray ExtractCapitoloFromFileTariffa(QByteArrayView Title, QByteArrayView cCapitoli);
