// The chapter list and the chapter tree, derived from the chapter titles of
// Capitoli and the chapter codes of the items.

#include "tboock.h"

#include "clipunit.h"
#include "files.h"
#include "pricelistschema.h"

#include <QIcon>
#include <QTreeWidget>
#include <array>
#include <memory>

void TBoock::MakeTreeViewCapitoli()
{
    ChapterList.clear();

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
    // another: a chapter is added at its first code.
    std::array<QByteArray, 3> added;
    ChapterList.reserve(m_items.ChapterCodes().size());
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
            ChapterList.append({key, heading.title, heading.flag});
        }
    }

    if (ChapterList.isEmpty())
        ChapterList.append({"0", "VOCI DI TARIFFA", "0"});
    LoadTreeViewCapitoli();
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
    QTreeWidgetItem *lastLevel1 = nullptr;
    QTreeWidgetItem *lastLevel2 = nullptr;
    // A node hangs from the node of the level above added last only when
    // that node is its parent chapter; otherwise from the root.
    auto parentFor = [&](QTreeWidgetItem *candidate, const QByteArray &code) {
        if (candidate && code.startsWith(ChapterList[NodeIndex(candidate)].Code()))
            return candidate;
        return root;
    };
    for (int i = 0; i < ChapterList.size(); ++i) {
        StepOfLongWork();
        const ChapterRow &chapter = ChapterList[i];
        const QByteArray code = chapter.Code();
        QTreeWidgetItem *parent = nullptr;
        switch (chapter.key.size()) {
        case 4:
            parent = root;
            break;
        case 7:
            parent = parentFor(lastLevel1, code);
            break;
        case 10:
            parent = parentFor(lastLevel2, code);
            break;
        default:
            continue;
        }
        auto *node = new QTreeWidgetItem(parent, {QString::fromUtf8(chapter.title)});
        node->setData(0, DataRole, i);
        node->setIcon(0, book);
        NodeData.append(i);
        if (chapter.key.size() == 4) {
            lastLevel1 = node;
            lastLevel2 = nullptr;
        } else if (chapter.key.size() == 7) {
            lastLevel2 = node;
        }
    }
    TreeViewCapitoli->addTopLevelItem(held.release());
    TreeViewCapitoli->collapseAll();
    root->setExpanded(true);
    TreeViewCapitoli->setCurrentItem(root);
}
