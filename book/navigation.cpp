// Page turning and chapter navigation: every page turn goes through the
// page counter TrackBarPagine, a change of one being a turn; at a chapter's
// ends the next or previous chapter of the tree is opened.

#include "tboock.h"

#include "bookhost.h"
#include "clipunit.h"
#include "extend.h"
#include "notifier.h"
#include "numbers.h"
#include "pagegrid.h"

#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

constexpr int DataRole = Qt::UserRole;
constexpr int ClosedIndexWidth = 24; // the chapter panel closed to its strip

int NodeIndex(const QTreeWidgetItem *node)
{
    return node ? node->data(0, DataRole).toInt() : -1;
}

// Cell 14 of a grid's first row: the chapter its page begins in.
QByteArray FirstRowChapter(const PageGrid *grid)
{
    return grid->RowCount() > 1 ? Trim(grid->Cell(BookCell::Manufatto, 1)) : QByteArray();
}

} // namespace

PageGrid *TBoock::ActiveGrid() const
{
    return ActiveSide == 1 ? StringGridLibroLeft : StringGridLibroRight;
}

QTreeWidgetItem *TBoock::NextNode() const
{
    QTreeWidgetItem *current = TreeViewCapitoli->currentItem();
    if (!current)
        return nullptr;
    QTreeWidgetItemIterator it(current);
    return *++it;
}

QTreeWidgetItem *TBoock::PriorNode() const
{
    QTreeWidgetItem *current = TreeViewCapitoli->currentItem();
    if (!current)
        return nullptr;
    QTreeWidgetItemIterator it(current);
    return *--it;
}

void TBoock::SelectNode(QTreeWidgetItem *node)
{
    TreeViewCapitoli->setCurrentItem(node);
}

// ---- page turns ----

void TBoock::UfcSwichPagine(PageGrid *Target, PageGrid *Source)
{
    const int header = Source->RowHeight(0);
    Target->SetRowHeight(0, header);
    Target->SetColVisible(1, header == 0);
    for (int col = 2; col <= 6; ++col)
        Target->SetColVisible(col, header != 0);
    Target->SetLeftCol(1);
    Target->SetRowCount(Source->RowCount());
    for (int row = 1; row < Source->RowCount(); ++row) {
        Target->SetRowHeight(row, Source->RowHeight(row));
        Target->SetCells(row, Source->Cells(row));
        Target->SetRowLines(row, Source->RowLines(row));
    }
}

void TBoock::TrackBarPagineChange()
{
    TrackBarPagine.Tag = 0;
    const int d = TrackBarPagine.Position() - CurPage;
    if (d == -1) {
        --CurPage;
        if (ActiveSide == 2) {
            StringGridLibroRight->SetWholeRowSelection(false);
            StringGridLibroLeft->SetWholeRowSelection(true);
            StringGridLibroLeft->SetLeftCol(1);
            StringGridLibroLeft->setFocus();
            ActiveSide = 1;
        } else {
            UfcSwichPagine(StringGridLibroRight, StringGridLibroLeft);
            UfcLoadPagina(StringGridLibroLeft);
        }
        if (FirstRowChapter(StringGridLibroLeft) != FirstRowChapter(StringGridLibroRight)) {
            if (QTreeWidgetItem *prior = PriorNode())
                SelectNode(prior);
            TrackBarPagine.Tag = 1;
        }
    } else if (d == 1) {
        ++CurPage;
        if (ActiveSide == 1) {
            StringGridLibroLeft->SetWholeRowSelection(false);
            StringGridLibroRight->SetWholeRowSelection(true);
            StringGridLibroRight->SetLeftCol(1);
            StringGridLibroRight->setFocus();
            ActiveSide = 2;
        } else {
            UfcSwichPagine(StringGridLibroLeft, StringGridLibroRight);
            UfcLoadPagina(StringGridLibroRight);
        }
        if (FirstRowChapter(StringGridLibroLeft) != FirstRowChapter(StringGridLibroRight)) {
            if (QTreeWidgetItem *next = NextNode())
                SelectNode(next);
        }
    }
}

void TBoock::sbtnAvantiClick(bool Sender)
{
    if (TrackBarPagine.Position() < TrackBarPagine.Max())
        TrackBarPagine.SetPosition(TrackBarPagine.Position() + 1);
    else if (NextNode())
        LoadNextCapitolo();
    else
        notifier().Beep();
    if (Sender)
        HitCount = 0;
}

void TBoock::sbtnIndietroClick(bool Sender)
{
    if (TrackBarPagine.Position() > 0) {
        TrackBarPagine.SetPosition(TrackBarPagine.Position() - 1);
    } else if (QTreeWidgetItem *prior = PriorNode()) {
        if (TrackBarPagine.Tag == 0)
            SelectNode(prior);
        VaiAFineCapitolo();
    } else {
        notifier().Beep();
    }
    if (Sender)
        HitCount = 0;
}

void TBoock::LoadNextCapitolo()
{
    LastSide = "R";
    QByteArray code = LastCode;
    int mode = 0;
    QTreeWidgetItem *next = NextNode();
    if (!next)
        return;
    SelectNode(next);
    const int idx = NodeIndex(next);
    if (idx >= 0) {
        code = ChapterList[idx].Code();
        mode = next->childCount() > 0 ? 99 : 0;
    }
    LoadeBook(code, LastSide, mode);
}

// ---- opening a chapter ----

void TBoock::OpenChapterAt(int idx, bool hasChildren, bool nearEnd)
{
    const QByteArray chosen = idx >= 0 && idx < ChapterList.size() ? ChapterList[idx].Code() : QByteArray();
    RowCounter = 0;
    BookPages.clear();
    BookRows.clear();
    if (chosen.isEmpty()) {
        LoadeBook({}, "R", 99);
        return;
    }
    // What precedes the chapter in the book: the chapters of its level-1
    // chapter before it, as indexes where they have sub-chapters.
    if (idx == 0) {
        LoadeBook({}, "R", 99);
    } else {
        int first = 0;
        for (int e = 0; e < ChapterList.size(); ++e) {
            if (ChapterList[e].Code() == chosen.left(3)) {
                first = e;
                break;
            }
        }
        for (int e = first; e <= idx - 2; ++e) {
            if (ChapterList[e + 1].Code().size() > ChapterList[e].Code().size())
                LoadeBook(ChapterList[e].Code(), "R", 99);
        }
        const QByteArray before = ChapterList[idx - 1].Code();
        LoadeBook(before, "R", chosen.size() > before.size() ? 99 : 0);
    }
    // Its last page goes on the left of the chapter's first page; the
    // openings at a chapter's start or end jump close to it first.
    if (nearEnd && TrackBarPagine.Max() > 2) {
        TrackBarPagine.SetPosition(TrackBarPagine.Max() - 2);
        CurPage = TrackBarPagine.Position();
    }
    TurnToLastPage();
    LoadeBook(chosen, "R", hasChildren ? 99 : 0);
}

void TBoock::TurnToLastPage()
{
    const int turns = TrackBarPagine.Max() - TrackBarPagine.Position() + 1;
    for (int i = 0; i < turns; ++i)
        TrackBarPagine.SetPosition(TrackBarPagine.Position() + 1);
}

void TBoock::TreeViewCapitoliDblClick()
{
    QTreeWidgetItem *node = TreeViewCapitoli->currentItem();
    OpenChapterAt(NodeIndex(node), node && node->childCount() > 0, false);
    HitCount = 0;
}

void TBoock::ReloadChapterOnScreen()
{
    int idx = -1;
    for (int i = 0; i < ChapterList.size() && !LastCode.isEmpty(); ++i) {
        if (ChapterList[i].Code() == LastCode) {
            idx = i;
            break;
        }
    }
    // The chapter is laid out again as it was shown: as an index when it was one.
    OpenChapterAt(idx, LastMode == 99, false);
}

void TBoock::VaiAInizioCapitolo()
{
    QTreeWidgetItem *node = TreeViewCapitoli->currentItem();
    OpenChapterAt(NodeIndex(node), node && node->childCount() > 0, true);
}

void TBoock::VaiAFineCapitolo()
{
    VaiAInizioCapitolo();
    if (TrackBarPagine.Max() > 2) {
        TrackBarPagine.SetPosition(TrackBarPagine.Max() - 2);
        CurPage = TrackBarPagine.Position();
    }
    for (nPosition = TrackBarPagine.Position(); nPosition <= TrackBarPagine.Max(); ++nPosition)
        TrackBarPagine.SetPosition(TrackBarPagine.Position() + 1);
}

// ---- chapter commands ----

void TBoock::MnuBeginClick()
{
    LoadeBook({}, "R", 99);
    QTreeWidgetItem *root = TreeViewCapitoli->topLevelItem(0);
    if (root) {
        SelectNode(root);
        TreeViewCapitoli->collapseAll();
        root->setExpanded(true);
    }
    HitCount = 0;
}

void TBoock::MnuPriorClick()
{
    if (QTreeWidgetItem *prior = PriorNode()) {
        SelectNode(prior);
        TreeViewCapitoliDblClick();
    } else {
        notifier().Beep();
    }
    HitCount = 0;
}

void TBoock::MnuNextClick()
{
    if (QTreeWidgetItem *next = NextNode()) {
        SelectNode(next);
        TreeViewCapitoliDblClick();
    } else {
        notifier().Beep();
    }
    HitCount = 0;
}

void TBoock::MnuEndClick()
{
    if (!NodeData.isEmpty()) {
        for (QTreeWidgetItemIterator it(TreeViewCapitoli); *it; ++it) {
            if (NodeIndex(*it) == NodeData.last()) {
                SelectNode(*it);
                break;
            }
        }
        TreeViewCapitoliDblClick();
        for (int position = TrackBarPagine.Position(); position <= TrackBarPagine.Max(); ++position)
            TrackBarPagine.SetPosition(position);
    }
    HitCount = 0;
}

void TBoock::MnuMostraVoceClick()
{
    PageGrid *grid = ActiveGrid();
    const int row = grid->Row();
    QByteArray key;
    if (row >= 1 && row < grid->RowCount())
        key = (grid->Cell(BookCell::Articolo, row) + QByteArray(20, ' ')).left(20) + grid->Cell(BookCell::Sottoart, row);
    FullItemFlag = MnuMostraVoce->isChecked();
    const int hits = HitCount;
    ReloadChapterOnScreen();
    HitCount = hits;
    UfcTrovaVoci("Mostra", key, LastSearchOptions);
}

// ---- the chapter tree and the panels ----

void TBoock::TreeViewCapitoliSelectionChanged()
{
    QTreeWidgetItem *node = TreeViewCapitoli->currentItem();
    if (!node || !lActivateCerca)
        return;
    lblCapitolo->setText(node->text(0));
    // The root (-1) counts as the first chapter; a list of one chapter row
    // has no progress to show.
    const int position = std::clamp(NodeIndex(node), 0, ProgressBarTrova->maximum());
    ProgressBarTrova->setValue(position);
    ProgressBarTrova->repaint();
    const int maximum = ProgressBarTrova->maximum();
    const int64_t percent = maximum > 0 ? RoundToInt(position * 100.0 / maximum) : 0;
    sTextTrova->setText(QString::number(percent) + QLatin1Char('%'));
    ProcessMessages();
}

void TBoock::sBtnIndiceClick()
{
    QList<int> sizes = SplitterCerca->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    const int open = int(RoundToInt(width() * 0.1736842105263158));
    const bool opening = sizes[0] <= ClosedIndexWidth;
    sizes[0] = opening ? open : ClosedIndexWidth;
    sizes[1] = total - sizes[0];
    SplitterCerca->setSizes(sizes);
    sBtnIndice->setIcon(QIcon(opening ? QStringLiteral(":/forms/indexclose.png") : QStringLiteral(":/forms/indexopen.png")));
    RidimensionaLibro();
}

void TBoock::TrackBarFontClick()
{
    SetZoomFontEP(false);
}

void TBoock::sBtnMinusClick()
{
    {
        const QSignalBlocker block(TrackBarFont);
        TrackBarFont->setValue(TrackBarFont->value() - 1);
    }
    SetZoomFontEP(false);
}

void TBoock::sBtnPlusClick()
{
    {
        const QSignalBlocker block(TrackBarFont);
        TrackBarFont->setValue(TrackBarFont->value() + 1);
    }
    SetZoomFontEP(false);
}
