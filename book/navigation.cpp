// Page turning and chapter navigation: every page turn goes through the
// page counter TrackBarPagine, a change of one being a turn; at a chapter's
// ends the next or previous chapter of the tree is opened.

#include "tboock.h"

#include "clipunit.h"
#include "extend.h"
#include "notifier.h"
#include "numbers.h"
#include "pagegrid.h"

#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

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
    return NodeAfter(TreeViewCapitoli->currentItem());
}

QTreeWidgetItem *TBoock::PriorNode() const
{
    return NodeBefore(TreeViewCapitoli->currentItem());
}

QTreeWidgetItem *TBoock::NodeAfter(QTreeWidgetItem *node)
{
    if (!node)
        return nullptr;
    QTreeWidgetItemIterator it(node);
    return *++it;
}

QTreeWidgetItem *TBoock::NodeBefore(QTreeWidgetItem *node)
{
    if (!node)
        return nullptr;
    QTreeWidgetItemIterator it(node);
    return *--it;
}

int TBoock::ChapterIndex(const QByteArray &Code) const
{
    for (int i = 0; i < ChapterList.size() && !Code.isEmpty(); ++i) {
        if (ChapterList[i].CodeView() == Code)
            return i;
    }
    return -1;
}

QByteArray TBoock::ChapterCode(int index) const
{
    return index >= 0 && index < ChapterList.size() ? ChapterList[index].Code() : QByteArray();
}

int TBoock::NodeIndex(const QTreeWidgetItem *node)
{
    return node ? node->data(0, DataRole).toInt() : -1;
}

QTreeWidgetItem *TBoock::NodeOf(int index) const
{
    for (QTreeWidgetItemIterator it(TreeViewCapitoli); *it; ++it) {
        if (NodeIndex(*it) == index)
            return *it;
    }
    return nullptr;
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
                TreeViewCapitoli->setCurrentItem(prior);
        }
        // The tree stands at the chapter before once the left page shows
        // the page kept from it: selected by this turn, or by the turn
        // before when that page takes two pages at the columns of the
        // chapter loaded.
        if (FirstRowChapter(StringGridLibroLeft) != Trim(LastCode))
            TrackBarPagine.Tag = 1;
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
                TreeViewCapitoli->setCurrentItem(next);
        }
    }
}

void TBoock::sbtnAvantiClick(bool Sender)
{
    if (Sender && Searching)
        return;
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
    if (Sender && Searching)
        return;
    if (TrackBarPagine.Position() > 0) {
        TrackBarPagine.SetPosition(TrackBarPagine.Position() - 1);
    } else if (QTreeWidgetItem *prior = PriorNode()) {
        if (TrackBarPagine.Tag == 0)
            TreeViewCapitoli->setCurrentItem(prior);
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
    TreeViewCapitoli->setCurrentItem(next);
    const int idx = NodeIndex(next);
    if (idx >= 0) {
        code = ChapterList[idx].Code();
        mode = next->childCount() > 0 ? 99 : 0;
    }
    LoadeBook(code, LastSide, mode);
}

void TBoock::LoadPriorCapitolo()
{
    LastSide = "L";
    QByteArray code = LastCode;
    int mode = LastMode;
    // The book start: the list of chapters, loaded on pages of its own.
    const auto ElencoCapitoli = [&] {
        RowCounter = 0;
        BookPages.clear();
        BookRows.clear();
        LastSide = "R";
        code.clear();
        mode = 99;
    };
    if (QTreeWidgetItem *prior = PriorNode()) {
        // A page turn back into the chapter before has selected it already.
        if (TrackBarPagine.Tag != 1)
            TreeViewCapitoli->setCurrentItem(prior);
        const QTreeWidgetItem *node = TreeViewCapitoli->currentItem();
        const int idx = NodeIndex(node);
        if (idx < 0) {
            ElencoCapitoli();
        } else {
            code = ChapterCode(idx);
            mode = node->childCount() > 0 ? 99 : 0;
        }
    } else {
        ElencoCapitoli();
    }
    LoadeBook(code, LastSide, mode);
}

void TBoock::PageEmpty(const QByteArray &Code)
{
    BookRow row;
    row[BookCell::Voce] = "PAGINA VUOTA";
    row[BookCell::Um] = "TESTO";
    row[BookCell::Manufatto] = Code;
    row[BookCell::Tipo] = "4";
    // The page holds the row appended, and the rows before stay.
    const int at = int(BookRows.size());
    BookPages.append({std::max(1, int(BookPages.size())), at, 0, at, 0});
    BookRows.append(row);
    RowCounter = int(BookRows.size());
    TrackBarPagine.SetMax(int(BookPages.size()) - 1);
}

// ---- opening a chapter ----

void TBoock::OpenChapterAt(int idx, bool hasChildren, bool nearEnd)
{
    const QByteArray chosen = ChapterCode(idx);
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
        const int first = std::max(0, ChapterIndex(chosen.left(3)));
        for (int e = first; e <= idx - 2; ++e) {
            if (ChapterList[e + 1].Code().size() > ChapterList[e].Code().size())
                LoadeBook(ChapterList[e].Code(), "R", 99);
        }
        const QByteArray before = ChapterList[idx - 1].Code();
        LoadeBook(before, "R", chosen.size() > before.size() ? 99 : 0);
    }
    // Its last page goes on the left of the chapter's first page; the
    // openings at a chapter's start or end jump close to it first.
    if (nearEnd)
        JumpCloseToEnd();
    TurnToLastPage();
    LoadeBook(chosen, "R", hasChildren ? 99 : 0);
}

void TBoock::TurnToLastPage()
{
    const int turns = TrackBarPagine.Max() - TrackBarPagine.Position() + 1;
    for (int i = 0; i < turns; ++i)
        TrackBarPagine.SetPosition(TrackBarPagine.Position() + 1);
}

void TBoock::JumpCloseToEnd()
{
    if (TrackBarPagine.Max() > 2) {
        TrackBarPagine.SetPosition(TrackBarPagine.Max() - 2);
        CurPage = TrackBarPagine.Position();
    }
}

void TBoock::OpenSelectedChapter(bool nearEnd)
{
    QTreeWidgetItem *node = TreeViewCapitoli->currentItem();
    OpenChapterAt(NodeIndex(node), node && node->childCount() > 0, nearEnd);
}

void TBoock::TreeViewCapitoliDblClick()
{
    if (Searching)
        return;
    OpenSelectedChapter(false);
    HitCount = 0;
}

void TBoock::ShowCurrentItemAgain()
{
    PageGrid *grid = ActiveGrid();
    const int row = grid->Row();
    QByteArray key;
    // A chapter that comes back with its rows in the same order (the one
    // loaded last) has the current row found by its place among them,
    // since rows can share a key (the pages of full-page sponsors all have
    // "S4"). A row of the page kept from before, or of another chapter, is
    // found by its key.
    const bool sameRows = ChapterCode(NodeIndex(TreeViewCapitoli->currentItem())) == LastCode;
    int place = -1;
    if (row >= 1 && row < grid->RowCount()) {
        key = PadChars(grid->Cell(BookCell::Articolo, row), 20) + grid->Cell(BookCell::Sottoart, row);
        if (sameRows)
            place = grid->RowLines(row).bookRow - m_loadedFrom;
    }
    OpenSelectedChapter(false);
    const QScopedValueRollback shown(m_shownRow, place >= 0 ? m_loadedFrom + place : -1);
    UfcTrovaVoci("Mostra", key, LastSearchOptions);
}

void TBoock::VaiAInizioCapitolo()
{
    OpenSelectedChapter(true);
}

void TBoock::VaiAFineCapitolo()
{
    VaiAInizioCapitolo();
    JumpCloseToEnd();
    for (nPosition = TrackBarPagine.Position(); nPosition <= TrackBarPagine.Max(); ++nPosition)
        TrackBarPagine.SetPosition(TrackBarPagine.Position() + 1);
}

// ---- chapter commands ----

void TBoock::MnuBeginClick()
{
    if (Searching)
        return;
    LoadeBook({}, "R", 99);
    QTreeWidgetItem *root = TreeViewCapitoli->topLevelItem(0);
    if (root) {
        TreeViewCapitoli->setCurrentItem(root);
        TreeViewCapitoli->collapseAll();
        root->setExpanded(true);
    }
    HitCount = 0;
}

void TBoock::MnuPriorClick()
{
    if (Searching)
        return;
    if (QTreeWidgetItem *prior = PriorNode()) {
        TreeViewCapitoli->setCurrentItem(prior);
        TreeViewCapitoliDblClick();
    } else {
        notifier().Beep();
    }
    HitCount = 0;
}

void TBoock::MnuNextClick()
{
    if (Searching)
        return;
    if (QTreeWidgetItem *next = NextNode()) {
        TreeViewCapitoli->setCurrentItem(next);
        TreeViewCapitoliDblClick();
    } else {
        notifier().Beep();
    }
    HitCount = 0;
}

void TBoock::MnuEndClick()
{
    if (Searching)
        return;
    if (!NodeData.isEmpty()) {
        TreeViewCapitoli->setCurrentItem(NodeOf(NodeData.last()));
        TreeViewCapitoliDblClick();
        TurnToLastPage();
    }
    HitCount = 0;
}

void TBoock::MnuMostraVoceClick()
{
    if (Searching) {
        MnuMostraVoce->setChecked(FullItemFlag); // items stay shown as they are
        return;
    }
    FullItemFlag = MnuMostraVoce->isChecked();
    ShowCurrentItemAgain();
}

// ---- the chapter tree and the panels ----

void TBoock::TreeViewCapitoliSelectionChanged()
{
    QTreeWidgetItem *node = TreeViewCapitoli->currentItem();
    if (!node || !lActivateCerca)
        return;
    lblCapitolo->setText(node->text(0));
    // The root (-1) counts as the first chapter.
    SetChapterProgress(NodeIndex(node));
    ProgressBarTrova->repaint();
    const int64_t percent = RoundToInt(ProgressBarTrova->value() * 100.0 / ProgressBarTrova->maximum());
    sTextTrova->setText(QString::number(percent) + QLatin1Char('%'));
    ProcessMessages();
}

void TBoock::sBtnIndiceClick()
{
    if (Searching)
        return;
    // Closed, the panel is its strip: the button alone.
    const bool opening = TreeViewCapitoli->isHidden();
    ShowChapterTree(opening);
    QList<int> sizes = SplitterCerca->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    sizes[0] = opening ? int(RoundToInt(width() * 0.1736842105263158)) : sBtnIndice->sizeHint().width();
    sizes[1] = total - sizes[0];
    SplitterCerca->setSizes(sizes);
    RidimensionaLibro();
}

void TBoock::SBtnChiudiClick()
{
    QList<int> sizes = SplitterCerca->sizes();
    sizes[1] += sizes[0];
    sizes[0] = 0;
    SplitterCerca->setSizes(sizes);
}

void TBoock::ShowChapterTree(bool shown)
{
    TreeViewCapitoli->setVisible(shown);
    sBtnIndice->setIcon(QIcon(shown ? QStringLiteral(":/forms/indexclose.png") : QStringLiteral(":/forms/indexopen.png")));
}
