#pragma once

// The price list as the generator builds it in memory before writing it:
// chapters in reading order (each followed by its sub-chapters), their rows
// in reading order, the sponsor pictures and the header data.

#include <QByteArray>
#include <vector>

struct SubItem {
    QByteArray sottoart; // sort key among the item's sub-items, 3 bytes at most
    QByteArray description;
    QByteArray unit; // "TESTO" for a line of text among the sub-items
    double price = 0;
    bool priced = false; // carries a price of the source
    double labour = 0;   // labour share in percent
};

// One cost line of an item's analysis.
struct CostLine {
    QByteArray kind; // TIPO_COSTI
    QByteArray code; // COSTO
    QByteArray heading;
    QByteArray unit;
    double quantity = 0;
    double price = 0;
};

enum class RowKind { Item, Text, Banner };

struct Row {
    RowKind kind = RowKind::Item;
    QByteArray category;
    // Items: the wanted article code, made unique and sorted by
    // AssignSortKeys. Text rows and banners get one after the row before.
    QByteArray articolo;
    QByteArray heading; // RIGA_EDIT
    QByteArray description;
    QByteArray unit; // "TESTO" for text rows, "BANNER1".."BANNER4" for banners
    double price = 0;
    bool priced = false;
    double labour = 0;
    std::vector<SubItem> subItems;
    std::vector<CostLine> analysis;
    QByteArray pictureType; // banners: "png" or "jpg"
    QByteArray picture;
};

struct Chapter {
    int level = 1; // 1 to 3
    QByteArray title;
    std::vector<Row> rows;
};

// A full-page picture of the cover (chapter < 0) or of a level-1 chapter
// (index into PriceList::chapters).
struct Sponsor {
    int chapter = -1;
    QByteArray pictureType;
    QByteArray picture;
};

struct Category {
    QByteArray code;
    QByteArray title;
};

struct PriceList {
    std::vector<Chapter> chapters; // pre-order: a chapter, then its sub-chapters
    std::vector<Sponsor> sponsors;
    std::vector<Category> categories;
    QByteArray place;      // Dati.LUOGO
    QByteArray tariffName; // Dati.RTARIFFA
};
