// The chapter list and the chapter tree, derived from the chapter titles of
// Capitoli and the chapter codes of the items.

#include "tboock.h"

#include "clipunit.h"
#include "files.h"
#include "pricelistschema.h"

#include <QIcon>
#include <QSet>
#include <QTreeWidget>
#include <array>

void TBoock::MakeTreeViewCapitoli()
{
    ChapterList.clear();

    // Headings by level and group number: "2" when CORPO is set, else "1",
    // then the title. A short table repeats its last heading.
    Sqlite3Dataset &capitoli = Db.TbF2M;
    const int desManu = capitoli.FieldNo("DES_MANU");
    const int corpo = capitoli.FieldNo("CORPO");
    std::array<QList<QByteArray>, 3> headings;
    capitoli.First();
    for (int k = 0; k < PriceListSchema::CapitoliRows; ++k) {
        QByteArray heading = capitoli.AsBoolean(corpo) ? "2" : "1";
        heading += capitoli.AsString(desManu);
        headings[size_t(k / PriceListSchema::SlotsPerLevel)].append(heading);
        capitoli.Next();
    }
    capitoli.First();

    QSet<QByteArray> keys;
    for (const QByteArray &code : m_items.ChapterCodes()) {
        if (code.isEmpty())
            continue;
        for (int level = 1; level <= 3 && 3 * (level - 1) < code.size(); ++level) {
            // A group that is no number, or out of 1 to 998, names no chapter.
            const std::optional<int> group = IntManuEx(Substr(code, 3 * level - 2, 3), false);
            if (!group || *group < 1 || *group > 998)
                continue;
            const QByteArray &heading = headings[size_t(level - 1)][*group - 1];
            const QByteArray key = heading.left(1) + code.left(3 * level);
            if (keys.contains(key))
                continue;
            keys.insert(key);
            ChapterList.append({key, heading.mid(1, 255), key.left(1)});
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
    auto *root = new QTreeWidgetItem(TreeViewCapitoli, {QStringLiteral("CAPITOLI")});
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
        ChapterRow &chapter = ChapterList[i];
        // One pass that does not look again at what it replaced: a run of
        // three or four blanks becomes two.
        chapter.title.replace("  ", " ");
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
    TreeViewCapitoli->collapseAll();
    root->setExpanded(true);
    TreeViewCapitoli->setCurrentItem(root);
}
