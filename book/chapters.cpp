// The chapter list and the chapter tree, derived from the chapter titles of
// Capitoli and the chapter codes of the items.

#include "tboock.h"

#include "chaptersize.h"
#include "clipunit.h"
#include "files.h"
#include "pricelistschema.h"

#include <QIcon>
#include <QScopeGuard>
#include <QTreeWidget>
#include <array>
#include <memory>

namespace {

// The row of the chapter list whose node each row's node hangs from in the
// tree: the root (-1) for a level-1 row; for a row of level 2 (3), the row
// of level 1 (2) added last, when that is its parent chapter, else the
// root. A row of no level (the lone row of a list without chapters) has
// no node (-2).
QList<int> TreeParents(const ChapterRowList &chapters)
{
    QList<int> parents(chapters.size(), -2);
    int lastLevel1 = -1, lastLevel2 = -1;
    const auto parentFor = [&](int candidate, int i) {
        return candidate >= 0 && chapters[i].CodeView().startsWith(chapters[candidate].CodeView()) ? candidate : -1;
    };
    for (int i = 0; i < chapters.size(); ++i) {
        switch (chapters[i].key.size()) {
        case 4:
            parents[i] = -1;
            lastLevel1 = i;
            lastLevel2 = -1;
            break;
        case 7:
            parents[i] = parentFor(lastLevel1, i);
            lastLevel2 = i;
            break;
        case 10:
            parents[i] = parentFor(lastLevel2, i);
            break;
        default:
            break;
        }
    }
    return parents;
}

// Refuses the list when a load that shows items would hold more than a
// load may. A chapter's load shows its items, not the index of its
// sub-chapters, when it has none to list or its node none under it, and
// when the chapter after it opens after its items (that chapter is not one
// of its sub-chapters); the book start shows every item when the list has
// no chapter of the first level. A chapter's items are those whose code
// begins with its own.
void CheckLoads(const ChapterRowList &chapters, const QHash<QByteArray, QList<int>> &subChapters,
                const CodeLoads &codeLoads)
{
    QHash<QByteArray, LoadSize> loadOf; // by chapter code
    for (const ChapterRow &chapter : chapters)
        loadOf.insert(chapter.Code(), {});
    LoadSize whole;
    for (auto it = codeLoads.cbegin(); it != codeLoads.cend(); ++it) {
        whole += it.value();
        for (qsizetype length : {3, 6, 9}) {
            if (it.key().size() < length)
                break;
            if (const auto at = loadOf.find(it.key().first(length)); at != loadOf.end())
                *at += it.value();
        }
    }
    const QList<int> parents = TreeParents(chapters);
    QList<bool> hasNodes(chapters.size(), false);
    bool firstLevel = false;
    for (int i = 0; i < chapters.size(); ++i) {
        firstLevel = firstLevel || chapters[i].key.size() == 4;
        if (parents[i] >= 0)
            hasNodes[parents[i]] = true;
    }
    if (!firstLevel)
        CheckChapterLoad({}, whole);
    for (int i = 0; i < chapters.size(); ++i) {
        const QByteArray code = chapters[i].Code();
        const bool nextOpensAfter = i + 1 < chapters.size() && chapters[i + 1].key.size() <= chapters[i].key.size();
        if (!subChapters.contains(code) || !hasNodes[i] || nextOpensAfter)
            CheckChapterLoad(code, loadOf.value(code));
    }
}

} // namespace

void TBoock::MakeTreeViewCapitoli()
{
    ChapterList.clear();
    m_subChapters.clear();
    // A list refused, or stopped, leaves no chapter behind.
    auto forget = qScopeGuard([this] {
        ChapterList.clear();
        m_subChapters.clear();
    });

    // Headings by level and group number: the flag "2" when CORPO is set,
    // else "1", and the title, a run of three or four blanks made two (one
    // pass that does not look again at what it replaced). A short table
    // repeats its last heading. Every chapter of a slot shares its heading.
    Sqlite3Dataset &capitoli = Db.TbF2M;
    const int desManu = capitoli.FieldNo("DES_MANU");
    const int corpo = capitoli.FieldNo("CORPO");
    struct Heading {
        QByteArray flag, title;
    };
    std::array<QList<Heading>, 3> headings;
    capitoli.First();
    for (int k = 0; k < PriceListSchema::CapitoliRows; ++k) {
        headings[size_t(k / PriceListSchema::SlotsPerLevel)].append(
            {capitoli.AsBoolean(corpo) ? "2" : "1", LeftChars(capitoli.AsString(desManu), 255).replace("  ", " ")});
        capitoli.Next();
    }
    capitoli.First();

    // The codes come sorted, so the chapters that codes share follow one
    // another: a chapter is added at its first code. Past the most chapters
    // the tree may hold they are only counted.
    std::array<QByteArray, 3> added;
    int64_t chapters = 0;
    for (const QByteArray &code : m_items.ChapterCodes()) {
        StepOfLongWork();
        for (int level = 1; level <= 3 && 3 * (level - 1) < code.size(); ++level) {
            // A group that is no number, or out of 1 to 998, names no chapter.
            const std::optional<int> group = IntManuEx(Substr(code, 3 * level - 2, 3), false);
            if (!group || *group < 1 || *group > 998)
                continue;
            const Heading &heading = headings[size_t(level - 1)][*group - 1];
            const QByteArray key = heading.flag + code.left(3 * level);
            if (key == added[size_t(level - 1)])
                continue;
            added[size_t(level - 1)] = key;
            if (++chapters <= MaxChapters)
                ChapterList.append({key, heading.title, heading.flag});
        }
    }
    CheckChapterCount(chapters);

    if (ChapterList.isEmpty())
        ChapterList.append({"0", "VOCI DI TARIFFA", "0"});
    for (int i = 0; i < ChapterList.size(); ++i) {
        const QByteArray &key = ChapterList[i].key;
        if (key.size() == 7 || key.size() == 10)
            m_subChapters[key.sliced(1, key.size() - 4)].append(i);
    }
    forget.dismiss();
    m_loadsChecked = false;
    LoadTreeViewCapitoli();
}

void TBoock::CheckChapterLoads()
{
    if (m_loadsChecked)
        return;
    // A list refused leaves nothing to show.
    try {
        CheckLoads(ChapterList, m_subChapters, ReadCodeLoads());
    } catch (const AppError &) {
        ForgetPriceList();
        throw;
    }
    m_loadsChecked = true;
}

void TBoock::LoadTreeViewCapitoli()
{
    TreeViewCapitoli->clear();
    NodeData.clear();
    // A closed book, open while the node is selected.
    QIcon book(QStringLiteral(":/forms/bookclosed.png"));
    book.addFile(QStringLiteral(":/forms/bookopen.png"), QSize(16, 16), QIcon::Selected);
    // The nodes are hung from a root that joins the tree at the end: the
    // tree's model is then told of them once, not once a node.
    auto held = std::make_unique<QTreeWidgetItem>(QStringList{QStringLiteral("CAPITOLI")});
    QTreeWidgetItem *root = held.get();
    root->setData(0, DataRole, -1);
    root->setIcon(0, book);
    QFont bold = TreeViewCapitoli->font();
    bold.setBold(true);
    root->setFont(0, bold);
    const QList<int> parents = TreeParents(ChapterList);
    QList<QTreeWidgetItem *> nodes(ChapterList.size(), nullptr);
    for (int i = 0; i < ChapterList.size(); ++i) {
        StepOfLongWork();
        if (parents[i] == -2)
            continue;
        QTreeWidgetItem *parent = parents[i] < 0 ? root : nodes[parents[i]];
        auto *node = new QTreeWidgetItem(parent, {QString::fromUtf8(ChapterList[i].title)});
        node->setData(0, DataRole, i);
        node->setIcon(0, book);
        NodeData.append(i);
        nodes[i] = node;
    }
    TreeViewCapitoli->addTopLevelItem(held.release());
    TreeViewCapitoli->collapseAll();
    root->setExpanded(true);
    TreeViewCapitoli->setCurrentItem(root);
}
