#pragma once

// Choosing chapters: sorted lists of chapter codes, check boxes and radio
// buttons drawn as state pictures of tree nodes, the spreading of a
// node's check state to its subtree or its ancestors together with
// aNewManu, and two one-value holders.

#include "global.h"

#include <QByteArray>
#include <QList>
#include <Qt>
#include <cstdint>
#include <utility>

class QTreeWidgetItem;

using TArrayMnf = QList<QByteArray>; // chapter codes
using TArrayArt = QList<QByteArray>;
using TArrayManu = TextTable;        // first text: a kind "1" or "2", then a three-character code

// The codes no longer than limit - 1 (trailing blanks not counted), sorted
// by bytes. Mode 3 takes each of them; mode 1 (or 2) takes a code once for
// every row of the table of kind "1" (or "2") whose characters 2 to 4 are
// the code; other modes take none. An empty result is one empty text.
// The list and the flag are not looked at.
TArrayMnf Ufc_AddMnf(const TArrayMnf &codes, const TArrayArt &list, const TArrayManu &table,
                     bool flag, int32_t limit, int32_t mode);

// A node's state picture (-1 when it has none) and the row of aNewManu it
// stands for (-1 when none), kept in the node's data.
inline constexpr int StateIndexRole = Qt::UserRole + 1;
inline constexpr int ManuRowRole = Qt::UserRole + 2;
int StateIndex(const QTreeWidgetItem *node);
void SetStateIndex(QTreeWidgetItem *node, int index);
int ManuRow(const QTreeWidgetItem *node);
void SetManuRow(QTreeWidgetItem *node, int row);

// A click on a node's state picture: a check box turns over; a radio
// button that is off turns on and its siblings' radio buttons off.
void ToggleTreeViewCheckBoxes(QTreeWidgetItem *node, int unchecked, int checked,
                              int radioUnchecked, int radioChecked);

// State picture 3 is a checked node, 2 an unchecked one.
inline constexpr int TreeChecked = 3;
inline constexpr int TreeUnchecked = 2;

// Spreads the node's check state, recording it in aNewManu (the third text
// of a row: its kind followed by "1" or "0"): a checked node checks its
// whole subtree, a checked leaf its ancestors from level 2 on (levels 0
// and 1 stay as they are); an unchecked node unchecks its subtree. Rows
// outside aNewManu are not recorded.
void SelectTreeItem(QTreeWidgetItem *node, int32_t row);

// Sorts the rows of aNewManu by their first text, comparing bytes.
void OrdinaNewManu();

// The kernel's version as major - 4 "," minor read as a number: 19.6
// gives 15,6.
double UfcSystemVersion();

class TObjInt {
public:
    explicit TObjInt(int32_t value) : Value(value) {}
    int32_t Value;
};

class TObjStr {
public:
    explicit TObjStr(QByteArray value) : Value(std::move(value)) {}
    QByteArray Value;
};
