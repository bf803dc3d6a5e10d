#pragma once

#include <QString>

// A price-list file by its name: one ending, in any case, in "trf" or "eLBZ".
bool IsPriceListName(const QString &name);

// The product title: "Calvenara Librenza 8.0.03".
QString ProductTitle();

// The window's title while a file is open: the product title, then the
// file's name ("Calvenara Librenza 8.0.03 - [/.../Lazio 2023.trf]").
QString TitleFor(const QString &file);
