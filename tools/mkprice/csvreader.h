#pragma once

// Records of a ";"-separated text in UTF-8: fields may be enclosed in double
// quotes, which may hold separators, line breaks and doubled quotes.

#include <QByteArray>
#include <QList>

using CsvRecord = QList<QByteArray>;

QList<CsvRecord> ParseCsv(const QByteArray &text, char separator = ';');
