/*
 * Covers helpers that pick and sort codes, switch check-box and radio-button pictures on tree
 * items, carry a check through a chapter tree into the global table aNewManu, sort that table, and
 * turn the kernel version into a number. Tree items carry their state picture and their table row
 * through StateIndex and ManuRow. The TreeChecks fixture builds a nine-node tree in which node i
 * points at row i, so each node's picture can be compared with its row. Every test that changes
 * aNewManu saves it first and restores it afterwards, since the table outlives the test.
 */
#include "codelists.h"

#include "extend.h"

#include <QSysInfo>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CodeLists, AddMnfTakesShortCodesSorted)
{
    // With an empty table, a code must be shorter than the fifth argument, not counting trailing
    // blanks: with 4, "ABC" stays and "ABCDE" goes. The codes kept are sorted by bytes, and when
    // none is left the result holds one empty code.
    EXPECT_EQ(Ufc_AddMnf({"ABC", "AB", "ABCDE"}, {}, {}, false, 4, 3), TArrayMnf({"AB", "ABC"}));
    EXPECT_EQ(Ufc_AddMnf({}, {}, {}, false, 4, 3), TArrayMnf({""}));
    // Trailing blanks do not count towards the limit and stay in the code.
    EXPECT_EQ(Ufc_AddMnf({"AB   ", "ABCD"}, {}, {}, false, 4, 3), TArrayMnf({"AB   "}));
    EXPECT_EQ(Ufc_AddMnf({"AB", "ABC"}, {}, {}, false, 1, 3), TArrayMnf({""}));
    // Bytes decide the order: capitals first, UTF-8 letters last.
    EXPECT_EQ(Ufc_AddMnf({"\xC3\x88", "b", "Z", "A1", "A"}, {}, {}, false, 9, 3),
              TArrayMnf({"A", "A1", "Z", "b", "\xC3\x88"}));
}

TEST(CodeLists, AddMnfMatchesTheTableByKind)
{
    // A row matches when its first byte is the kind given as the last argument and the rest
    // matches a code, trailing blanks aside. Each matching row adds the code again, so kind 1
    // gives "AB" twice, once from "1AB " and once from "1AB". Empty and one-byte rows match
    // nothing. A kind with no match gives the single empty code.
    const TArrayManu table = {
        {"1AB ", "first"}, {"1AB", "second"}, {"2AB", "third"},
        {"1ABC", "fourth"}, {"2XY", "fifth"}, {}, {"1"},
    };
    const TArrayMnf codes = {"XY", "ABC", "AB", "ZZ"};
    EXPECT_EQ(Ufc_AddMnf(codes, {}, table, false, 9, 1), TArrayMnf({"AB", "AB", "ABC"}));
    EXPECT_EQ(Ufc_AddMnf(codes, {}, table, false, 9, 2), TArrayMnf({"AB", "XY"}));
    EXPECT_EQ(Ufc_AddMnf(codes, {}, table, false, 3, 1), TArrayMnf({"AB", "AB"}));
    EXPECT_EQ(Ufc_AddMnf(codes, {}, table, false, 9, 0), TArrayMnf({""}));
    EXPECT_EQ(Ufc_AddMnf(codes, {}, table, false, 9, 4), TArrayMnf({""}));
}

// State pictures as a caller might number them.
constexpr int Off = 0, On = 1, RadioOff = 4, RadioOn = 5;

// Makes a child of parent, or a free item when parent is null, showing the given state picture.
QTreeWidgetItem *node(QTreeWidgetItem *parent, int state)
{
    auto *item = new QTreeWidgetItem(parent);
    SetStateIndex(item, state);
    return item;
}

// Switching a radio button on turns off only the radio buttons that share its parent. The check
// box, the unknown picture 7, and the radio button one level down keep theirs.
TEST(CodeLists, ToggleTurnsCheckBoxesAndRadioButtons)
{
    QTreeWidget tree;
    auto *parent = new QTreeWidgetItem(&tree);
    QTreeWidgetItem *box = node(parent, Off);
    QTreeWidgetItem *radioA = node(parent, RadioOff);
    QTreeWidgetItem *radioB = node(parent, RadioOn);
    QTreeWidgetItem *radioC = node(parent, RadioOff);
    QTreeWidgetItem *other = node(parent, 7);
    QTreeWidgetItem *nephew = node(radioC, RadioOn);  // another group

    ToggleTreeViewCheckBoxes(box, Off, On, RadioOff, RadioOn);
    EXPECT_EQ(StateIndex(box), On);
    ToggleTreeViewCheckBoxes(box, Off, On, RadioOff, RadioOn);
    EXPECT_EQ(StateIndex(box), Off);

    ToggleTreeViewCheckBoxes(radioA, Off, On, RadioOff, RadioOn);
    EXPECT_EQ(StateIndex(radioA), RadioOn);
    EXPECT_EQ(StateIndex(radioB), RadioOff);
    EXPECT_EQ(StateIndex(radioC), RadioOff);
    EXPECT_EQ(StateIndex(box), Off);
    EXPECT_EQ(StateIndex(other), 7);
    EXPECT_EQ(StateIndex(nephew), RadioOn);

    // A radio button that is on, and any other picture, stay as they are.
    ToggleTreeViewCheckBoxes(radioA, Off, On, RadioOff, RadioOn);
    EXPECT_EQ(StateIndex(radioA), RadioOn);
    ToggleTreeViewCheckBoxes(other, Off, On, RadioOff, RadioOn);
    EXPECT_EQ(StateIndex(other), 7);
    // A null item must be accepted without crashing.
    ToggleTreeViewCheckBoxes(nullptr, Off, On, RadioOff, RadioOn);
}

// Top-level items form one radio group. An item outside any tree switches on with no siblings to
// clear.
TEST(CodeLists, ToggleRadioAmongTheRoots)
{
    QTreeWidget tree;
    QTreeWidgetItem *first = node(nullptr, RadioOn);
    QTreeWidgetItem *second = node(nullptr, RadioOff);
    tree.addTopLevelItems({first, second});
    ToggleTreeViewCheckBoxes(second, Off, On, RadioOff, RadioOn);
    EXPECT_EQ(StateIndex(first), RadioOff);
    EXPECT_EQ(StateIndex(second), RadioOn);

    QTreeWidgetItem lone;
    SetStateIndex(&lone, RadioOff);
    ToggleTreeViewCheckBoxes(&lone, Off, On, RadioOff, RadioOn);
    EXPECT_EQ(StateIndex(&lone), RadioOn);
}

// A chapter tree five levels deep, each node standing for its own row of
// aNewManu:
//   root(0) > a(1) > b(2) > c(3) > d(4), e(4)
//                   > b2(2) > f(3)
//          > g(1)
class TreeChecks : public ::testing::Test {
protected:
    // Rows alternate kinds 1 and 2 in their first byte. The third text is the kind followed by
    // "0", the unchecked mark that a check turns into "1".
    void SetUp() override
    {
        saved = aNewManu;
        aNewManu.clear();
        for (int row = 0; row < 9; ++row)
            aNewManu.append({QByteArray(row % 2 ? "2" : "1") + "C" + QByteArray::number(row),
                             "chapter", QByteArray(row % 2 ? "2" : "1") + "0"});
        root = add(nullptr, 0);
        a = add(root, 1);
        b = add(a, 2);
        c = add(b, 3);
        d = add(c, 4);
        e = add(c, 5);
        b2 = add(a, 6);
        f = add(b2, 7);
        g = add(root, 8);
        tree.addTopLevelItem(root);
    }
    void TearDown() override { aNewManu = saved; }

    QTreeWidgetItem *add(QTreeWidgetItem *parent, int row)
    {
        QTreeWidgetItem *item = node(parent, TreeUnchecked);
        SetManuRow(item, row);
        nodes.append(item);
        return item;
    }
    // Per row: the node's state picture and the third text of the row.
    void expectChecked(QList<int> checkedRows)
    {
        for (int row = 0; row < nodes.size(); ++row) {
            SCOPED_TRACE(row);
            const bool checked = checkedRows.contains(row);
            EXPECT_EQ(StateIndex(nodes[row]), checked ? TreeChecked : TreeUnchecked);
            EXPECT_EQ(aNewManu[row][2], aNewManu[row][0].left(1) + (checked ? "1" : "0"));
        }
    }
    // Acts like a click: it sets the picture first, then lets SelectTreeItem spread it from the
    // item's own row.
    void check(QTreeWidgetItem *item, bool checked)
    {
        SetStateIndex(item, checked ? TreeChecked : TreeUnchecked);
        SelectTreeItem(item, ManuRow(item));
    }

    TextTable saved;
    QTreeWidget tree;
    QList<QTreeWidgetItem *> nodes;
    QTreeWidgetItem *root, *a, *b, *c, *d, *e, *b2, *f, *g;
};

TEST_F(TreeChecks, CheckedLeafChecksItsAncestorsDownToLevelTwo)
{
    check(d, true);
    expectChecked({4, 3, 2});
    check(f, true);
    expectChecked({4, 3, 2, 7, 6});
}

TEST_F(TreeChecks, LeavesNearTheTopCheckOnlyThemselves)
{
    check(g, true);
    expectChecked({8});
}

// Checking b marks b, c, d and e, and expands b and c, the nodes below it that have children, but
// not its parent a.
TEST_F(TreeChecks, CheckedNodeChecksAndExpandsItsSubtree)
{
    check(b, true);
    expectChecked({2, 3, 4, 5});
    EXPECT_TRUE(b->isExpanded());
    EXPECT_TRUE(c->isExpanded());
    EXPECT_FALSE(a->isExpanded());
}

// Unchecking c clears c, d and e but leaves a, b, b2 and f. Unchecking f then leaves its parent b2
// checked.
TEST_F(TreeChecks, UncheckingClearsTheSubtreeButNotTheAncestors)
{
    check(a, true);
    check(d, true);
    expectChecked({1, 2, 3, 4, 5, 6, 7});
    check(c, false);
    expectChecked({1, 2, 6, 7});
    check(f, false);
    expectChecked({1, 2, 6});
}

// Row 99 for c, row -1 for d and the row 42 passed to SelectTreeItem all fall outside the nine
// rows, so none of them is written. b's row 2 still becomes "11", which shows the check climbed
// through c to b.
TEST_F(TreeChecks, RowsOutsideTheTableAreNotRecorded)
{
    const TextTable before = aNewManu;
    SetManuRow(c, 99);
    SetManuRow(d, -1);
    SetStateIndex(d, TreeChecked);
    SelectTreeItem(d, 42);
    EXPECT_EQ(StateIndex(c), TreeChecked);
    EXPECT_EQ(StateIndex(b), TreeChecked);
    TextTable expected = before;
    expected[2][2] = "11";
    EXPECT_EQ(aNewManu, expected);
}

TEST(CodeLists, OrdinaNewManuSortsRowsByTheirCode)
{
    const TextTable saved = aNewManu;
    // Rows are ordered by their first text compared as bytes, with capitals before lower case and
    // multibyte codes last. Rows with equal codes keep their order, as the two "1A" rows show.
    aNewManu = {
        {"2B", "x", "20"}, {"1Z", "y", "11"}, {"\xC3\x88", "u", "\xC3\x88" "0"},
        {"1A", "z", "10"}, {"1A", "w", "11"}, {"1a", "v", "10"},
    };
    OrdinaNewManu();
    const TextTable sorted = aNewManu;
    aNewManu = saved;
    EXPECT_EQ(sorted, TextTable({
                          {"1A", "z", "10"}, {"1A", "w", "11"}, {"1Z", "y", "11"},
                          {"1a", "v", "10"}, {"2B", "x", "20"}, {"\xC3\x88", "u", "\xC3\x88" "0"},
                      }));
}

TEST(CodeLists, SystemVersionIsTheKernelsLessFour)
{
    // Splits a version such as "19.6.0" at its points, and keeps only the leading digits of the
    // first two parts, so any suffixes do not count.
    const QStringList parts = QSysInfo::kernelVersion().split(u'.');
    ASSERT_GE(parts.size(), 2);
    auto leading = [](const QString &part) {
        QString digits;
        for (const QChar ch : part) {
            if (!ch.isDigit())
                break;
            digits += ch;
        }
        return digits;
    };
    const QString minor = leading(parts[1]);
    // The minor number follows the decimal comma: 19.6 gives 15,6.
    const int major = leading(parts[0]).toInt() - 4;
    // The minor part becomes a fraction by its number of digits: "6" gives 0,6 and "12" gives
    // 0,12, so 19.12 gives 15,12.
    const double fraction = minor.toInt() / std::pow(10.0, minor.size());
    // A major version below 4 gives a negative whole part, so the fraction is subtracted to keep
    // the sign: 3.5 gives -1,5.
    const double expected = major < 0 ? major - fraction : major + fraction;
    EXPECT_NEAR(UfcSystemVersion(), expected, 1e-12);
}

} // namespace
