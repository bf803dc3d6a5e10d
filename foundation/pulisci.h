#pragma once

// Cleaning of item texts as they come from the price-list database: entities
// decoded, line breaks and control marks gone, one blank between words.

#include <QByteArray>
#include <QByteArrayView>

// The cleaned text; lPunto closes it with ";" unless it ends in ".", ":",
// ";", ">" or ")".
QByteArray PulisciVoce(QByteArrayView Text, bool lPunto);

// Mode 1 decodes the entities and the word "Euro" into characters; any
// other mode encodes them back.
QByteArray UfcTranChr(int nMode, QByteArrayView Text);

QByteArray CtrlUnitaMisura(QByteArrayView Text);
QByteArray AddDes(QByteArrayView Segments, QByteArrayView Des);
