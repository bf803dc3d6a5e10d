/*
 * Builds sorted lists of chapter codes and keeps each tree node's state picture and its aNewManu
 * row in the node's data, under StateIndexRole and ManuRowRole. A click goes through
 * ToggleTreeViewCheckBoxes, which only changes pictures. SelectTreeItem then reads the node's
 * picture as it stands, so after a toggle it spreads the new state to the subtree or ancestors and
 * writes it into the rows of aNewManu. OrdinaNewManu reorders aNewManu in place, so after it a row
 * number stored in a node names whatever row now sits at that position.
 */
#include "codelists.h"

#include "clipunit.h"
#include "extend.h"
#include "numbers.h"

#include <QSysInfo>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <algorithm>

TArrayMnf Ufc_AddMnf(const TArrayMnf &codes, const TArrayArt & /*list*/,
                     const TArrayManu &table, bool /*flag*/, int32_t limit, int32_t mode)
{
    TArrayMnf result;
    for (const QByteArray &code : codes) {
        const QByteArray bare = RTrim(code);
        // Length counts bytes after trailing blanks: with limit 4, "ABC  " passes as "ABC" while
        // "ABCD" is dropped.
        if (Len(bare) > limit - 1)
            continue;
        if (mode == 3) {
            result.append(code);
            continue;
        }
        for (const TextRow &row : table) {
            const QByteArray first = row.value(0);
            // The row's first text is trimmed, then characters 2 to 4 are taken and trimmed again,
            // so "1AB " gives "AB", matching the code "AB  "; the untrimmed code is what gets
            // appended.
            if (RTrim(Substr(RTrim(first), 2, 3)) != bare)
                continue;
            if ((mode == 1 && first.startsWith('1')) || (mode == 2 && first.startsWith('2')))
                result.append(code);
        }
    }
    // Callers always get at least one element back.
    if (result.isEmpty())
        result.append(QByteArray());
    std::sort(result.begin(), result.end());
    return result;
}

int StateIndex(const QTreeWidgetItem *node)
{
    // A node never given a picture has no data under the role and reads as -1.
    const QVariant index = node->data(0, StateIndexRole);
    return index.isValid() ? index.toInt() : -1;
}

void SetStateIndex(QTreeWidgetItem *node, int index)
{
    node->setData(0, StateIndexRole, index);
}

int ManuRow(const QTreeWidgetItem *node)
{
    const QVariant row = node->data(0, ManuRowRole);
    return row.isValid() ? row.toInt() : -1;
}

void SetManuRow(QTreeWidgetItem *node, int row)
{
    node->setData(0, ManuRowRole, row);
}

namespace {

// The node and the nodes of its group: its parent's children, or the
// top-level nodes of its tree.
QList<QTreeWidgetItem *> siblingsOf(QTreeWidgetItem *node)
{
    QList<QTreeWidgetItem *> group;
    if (QTreeWidgetItem *parent = node->parent()) {
        for (int i = 0; i < parent->childCount(); ++i)
            group.append(parent->child(i));
    } else if (QTreeWidget *tree = node->treeWidget()) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            group.append(tree->topLevelItem(i));
    } else {
        // A node outside any tree makes up a group on its own.
        group.append(node);
    }
    return group;
}

int levelOf(const QTreeWidgetItem *node)
{
    int level = 0;
    for (const QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        ++level;
    return level;
}

// The third text of the row: its kind followed by "1" or "0".
void recordCheck(int row, bool checked)
{
    if (row < 0 || row >= aNewManu.size())
        return;
    TextRow &texts = aNewManu[row];
    if (texts.size() < 3)
        texts.resize(3);
    // The kind is the first byte of the first text: a row "2XY" checked gets "21".
    texts[2] = texts[0].left(1) + (checked ? "1" : "0");
}

void setCheck(QTreeWidgetItem *node, bool checked)
{
    SetStateIndex(node, checked ? TreeChecked : TreeUnchecked);
    recordCheck(ManuRow(node), checked);
}

// Pre-order walk of the descendants; the node itself is not visited.
void forSubtree(QTreeWidgetItem *node, const auto &action)
{
    for (int i = 0; i < node->childCount(); ++i) {
        action(node->child(i));
        forSubtree(node->child(i), action);
    }
}

} // namespace

void ToggleTreeViewCheckBoxes(QTreeWidgetItem *node, int unchecked, int checked,
                              int radioUnchecked, int radioChecked)
{
    if (!node)
        return;
    const int state = StateIndex(node);
    if (state == unchecked) {
        SetStateIndex(node, checked);
    } else if (state == checked) {
        SetStateIndex(node, unchecked);
    } else if (state == radioUnchecked) {
        // Only siblings showing a radio picture are reset, so check boxes in the same group keep
        // their state; a node in any other state is left unchanged.
        for (QTreeWidgetItem *sibling : siblingsOf(node)) {
            const int s = StateIndex(sibling);
            if (s == radioUnchecked || s == radioChecked)
                SetStateIndex(sibling, radioUnchecked);
        }
        SetStateIndex(node, radioChecked);
    }
}

void SelectTreeItem(QTreeWidgetItem *node, int32_t row)
{
    if (!node)
        return;
    node->setExpanded(true);
    forSubtree(node, [](QTreeWidgetItem *n) { n->setExpanded(true); });

    // Any picture but TreeChecked counts as unchecked, and every descendant then gets a check-box
    // picture, whatever it showed before.
    const bool checked = StateIndex(node) == TreeChecked;
    // The node's own row is the one passed in; descendants and ancestors use the row stored in
    // their data.
    recordCheck(row, checked);
    if (node->childCount() > 0) {
        forSubtree(node, [checked](QTreeWidgetItem *n) { setCheck(n, checked); });
    } else if (checked) {
        // A checked leaf checks the chapters above it, down to level 2.
        for (QTreeWidgetItem *p = node->parent(); p && levelOf(p) >= 2; p = p->parent())
            setCheck(p, true);
    }
}

void OrdinaNewManu()
{
    // Rows with equal first texts keep their order.
    std::stable_sort(aNewManu.begin(), aNewManu.end(),
                     [](const TextRow &a, const TextRow &b) { return a.value(0) < b.value(0); });
}

double UfcSystemVersion()
{
    // "19.6.0" or "6.8.0-45-generic": the leading digits of the first two parts.
    const QList<QByteArray> parts = QSysInfo::kernelVersion().toUtf8().split('.');
    auto leadingNumber = [&parts](int i) {
        const QByteArray part = parts.value(i);
        int digits = 0;
        // At most nine digits are read, so the number fits in int32_t.
        while (digits < part.size() && digits < 9 && part[digits] >= '0' && part[digits] <= '9')
            ++digits;
        int32_t number = 0;
        StrToIntStrict(part.left(digits), number);
        return number;
    };
    // "6.8.0-45-generic" gives 2 and 8, the text "2,8", and the value 2.8.
    const QByteArray text = QByteArray::number(leadingNumber(0) - 4) + ','
                            + QByteArray::number(leadingNumber(1));
    double version = 0;
    StrToFloatStrict(text, version, ',');
    return version;
}
