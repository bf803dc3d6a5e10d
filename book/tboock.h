#pragma once

// The book frame: the open price list shown as a two-page book beside its
// chapter tree. The shell drives it only through Tag and Update.

#include "booklayout.h"
#include "bookstate.h"
#include "cellplan.h"
#include "chaptersize.h"
#include "frame.h"
#include "imagelist.h"
#include "itemsource.h"
#include "justtext.h"
#include "pacing.h"
#include "pagecounter.h"
#include "pricelistdb.h"
#include "recordpictures.h"

#include <QCache>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <future>
#include <memory>

class BookHost;
class PageGrid;
class QLabel;
class QPainter;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QMenu;
class QAction;
class QProgressBar;
class QSlider;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// Command codes of the book's Update, and the two states of a search.
enum BookCommand : int {
    BookCmdInit = 0,
    BookCmdActivate = 1,
    BookCmdClear = 4,
    BookCmdOpenDatabase = 6,
    BookCmdCloseDatabase = 7,
    BookCmdMigrateSchema = 8,
    BookCmdConvertOldFormat = 9,
    BookCmdBuildChapters = 10,
    BookCmdRelayout = 14,
    BookCmdFocusPage = 15,
    BookCmdOpenFind = 16,
    BookCmdReadItem = 17,
    BookCmdPlaceFindDialog = 18,
    BookCmdFind = 19,
    BookCmdEndFind = 20,
    BookStateSearching = 21,
    BookStateSearchCancelled = 22,
    BookCmdRecodeItem = 23,
};

// The find dialog, shared by the book and the main window (null until it exists).
extern QWidget *dlgTrova;

class TBoock : public TFrame {
    Q_OBJECT
public:
    explicit TBoock(BookHost &host, QWidget *parent = nullptr);
    ~TBoock() override;

    // The command in Tag is carried out by Update; Tag keeps it.
    void Update() override;

    // ---- components ----
    QWidget *PnlResize = nullptr;
    QWidget *pnlLibroLeft = nullptr;
    QWidget *pnlLibroCenter = nullptr;
    QWidget *pnlLibroRight = nullptr;
    PageGrid *StringGridLibroLeft = nullptr;
    PageGrid *StringGridLibroRight = nullptr;
    QLabel *lblCapitolo = nullptr;
    QLabel *BtnWeb = nullptr;
    QLabel *BtnInfo = nullptr;
    QWidget *pnlRightTop = nullptr;
    QToolButton *sbtnBegin = nullptr;
    QToolButton *sbtnPrior = nullptr;
    QToolButton *sbtnIndietro = nullptr;
    QToolButton *sbtnAvanti = nullptr;
    QToolButton *sbtnNext = nullptr;
    QToolButton *sbtnEnd = nullptr;
    QToolButton *sbtnCerca = nullptr;
    PageCounter TrackBarPagine;
    QSlider *TrackBarFont = nullptr;
    QToolButton *sBtnMinus = nullptr;
    QToolButton *sBtnPlus = nullptr;
    QLabel *sTextTrack = nullptr;
    QProgressBar *ProgressBarTrova = nullptr;
    QLabel *sTextTrova = nullptr;
    QWidget *pnlIndice = nullptr;
    QTreeWidget *TreeViewCapitoli = nullptr;
    QToolButton *sBtnIndice = nullptr;
    QSplitter *SplitterCerca = nullptr;
    ImageList iSponsorA4{700, 990};
    ImageList iCapitoli{700, 990};
    QMenu *PopupMnuLibro = nullptr;
    QAction *MnuBegin = nullptr;
    QAction *MnuPrior = nullptr;
    QAction *MnuNext = nullptr;
    QAction *MnuEnd = nullptr;
    QAction *MnuTrova = nullptr;
    QAction *MnuMostraVoce = nullptr;
    QAction *MnuCopiaVoce = nullptr;
    QMenu *MnuStampa = nullptr;
    QAction *MnuEsci = nullptr;

    // The price list's database.
    PriceListDb Db;

    // ---- state ----
    BookRowList BookRows;
    BookPageList BookPages;
    // The widths the rows of BookRows are laid out at, which the page
    // grids' item columns have.
    PageColumns Columns;
    ChapterRowList ChapterList;
    BookRowList IndexRows1, IndexRows2, IndexRows3;
    QList<QByteArray> SponsorCodes;
    // The page font's size in use, and the size the reader chose (with the
    // zoom or by the window's width), which each layout aims at: a chapter
    // whose columns need a smaller size takes it, the next goes back up.
    int BaseFontSize = 0;
    int ChosenFontSize = 0;
    int LineHeight = 0;
    int RowCounter = 0;
    int CurPage = 0;
    int ActiveSide = 1;
    bool FullItemFlag = false;
    QByteArray LastCode, LastSide;
    int LastMode = 0;
    int LinkKind = 0;
    int HitCount = 0, HitRow = 0, HitSide = 0;
    QByteArray LastSearchText, LastSearchOptions;
    QList<int> NodeData; // per tree node other than the root: its ChapterList index
    bool KeyGuard = false, Dragging = false, TurnGuard = false;
    // A search walk is under way. It owns the pages until it ends: a second
    // search is not started inside it, and the reader's page turns, chapter
    // commands and zoom steps are ignored.
    bool Searching = false;
    // The window's size changed during a walk: the pages are laid out again
    // when it stops.
    bool RelayoutAfterWalk = false;
    // How long the book area's size must stay put before the pages are laid
    // out again at it.
    static constexpr int SettleMs = 150;
    // A search walk passes over the chapters that cannot hold the text it
    // seeks; false makes it turn every page (the two walks agree).
    bool SearchSkipsChapters = true;

    // ---- operations ----
    void MakeTreeViewCapitoli();
    void LoadTreeViewCapitoli();
    void LoadeBook(const QByteArray &Code, const QByteArray &Side, int Mode);
    // Adds the rows of an item and of its sub-items.
    void LoadVociCapitoli(const QByteArray &Code, const ItemSource::Item &Voce);
    void LoadeCapitoli();
    // Adds the picture of the record SQLQF2A stands on to iSponsorA4;
    // false when it is not a picture that can be shown.
    bool UfcAddImmagini();
    void UfcCalcoloPagine();
    // The widths the rows are laid out at, given to both page grids.
    void UseColumns(const PageColumns &columns);
    // The columns the rows of BookRows take on the page at a font size,
    // the outliers left out of the measure.
    PageColumns ColumnsAt(int size, const Outliers &outliers = {});
    // What the columns are measured with at a font size besides the rows:
    // the widths of the header captions, and which code a row shows.
    ColumnTexts ColumnTextsAt(int size);
    // measure(regular, bold) with the page's font at a size.
    template <typename Measure>
    auto MeasureAt(int size, Measure measure);
    void UfcLoadPagina(PageGrid *Grid);
    void RidimensionaLibro();
    void SetZoomFontEP(bool AutoFit);
    // The page font at a size (4 to 14 moves the zoom slider and its
    // caption there), and the line height measured with it.
    void UseFontSize(int size);
    // Paints one data row of a page grid by its own kind (explanatory text
    // across the page, a full-page picture, or the item columns), whatever
    // the kind of the page's first row.
    void DrawRow(QPainter &Canvas, PageGrid &Grid, int ARow, const QRect &RowRect);
    // Paints one cell of a page grid from the grid's copy of a book row.
    void DrawCellStrGrid(QPainter &Canvas, PageGrid &Grid, int ACol, int ARow, const QRect &Rect);
    // What that cell shows, on the background the grid prepared.
    CellPlan GridCellPlan(const PageGrid &Grid, int ACol, int ARow, const QRect &Rect, const QColor &Background);
    // The justified lines a grid row shows: the lines of the book's layout
    // that the page holds, or its own text laid out at the width of its kind.
    JustLines GridRowLines(const PageGrid &Grid, int Row);

    // ---- page turning and chapter navigation ----
    void TrackBarPagineChange();
    // Sender: true for the user's click, false for the program's call.
    void sbtnAvantiClick(bool Sender);
    void sbtnIndietroClick(bool Sender);
    void LoadNextCapitolo();
    // Opens the chapter before the selected one (the node the last page
    // turn back selected, when it did) ahead of the page shown before; at
    // the book start, the list of chapters anew.
    void LoadPriorCapitolo();
    // Appends an empty page, of one blank row of explanatory text, to the
    // pages of the chapter Code.
    void PageEmpty(const QByteArray &Code);
    // Closes the chapter panel entirely, its strip too.
    void SBtnChiudiClick();
    void TreeViewCapitoliDblClick();
    void VaiAInizioCapitolo();
    void VaiAFineCapitolo();
    void MnuBeginClick();
    void MnuPriorClick();
    void MnuNextClick();
    void MnuEndClick();
    void MnuMostraVoceClick();
    void TreeViewCapitoliSelectionChanged();
    void sBtnIndiceClick();
    void TrackBarFontClick();
    void sBtnMinusClick();
    void sBtnPlusClick();
    // The nodes after and before the selected one (a given one) in the
    // tree's top-to-bottom order (children included); null at the ends.
    QTreeWidgetItem *NextNode() const;
    QTreeWidgetItem *PriorNode() const;
    static QTreeWidgetItem *NodeAfter(QTreeWidgetItem *node);
    static QTreeWidgetItem *NodeBefore(QTreeWidgetItem *node);
    // The ChapterList index of a chapter code; -1 when no chapter has it
    // (the empty code names none).
    int ChapterIndex(const QByteArray &Code) const;
    // The code of a chapter of ChapterList; empty for -1, the book start.
    QByteArray ChapterCode(int index) const;
    // The ChapterList index a tree node stands for (-1 for the root and for
    // no node), and the node that stands for an index (-1: the root; null
    // when no node does).
    static int NodeIndex(const QTreeWidgetItem *node);
    QTreeWidgetItem *NodeOf(int index) const;
    // The active page grid.
    PageGrid *ActiveGrid() const;
    void OldTariffa();
    void ReadVoce();
    void RecodeVoci();
    // ---- the search (the find dialog's commands) ----
    void sbtnCercaClick();
    void PlaceFindDialog();
    // Searches forwards ("Avanti"), backwards ("Precedente") or by item key
    // ("Mostra"); true when a row was found.
    bool UfcTrovaVoci(const QByteArray &Ope, const QByteArray &Text, const QByteArray &Options);
    void UfcCloseTrova();
    // A row that holds the text becomes the current, marked row.
    bool SearchVoce(PageGrid *Grid, int Row);
    // The text test of SearchVoce, and its marks.
    bool RowHoldsText(const PageGrid *Grid, int Row) const;
    void MarkHit(PageGrid *Grid, int Row);
    // Whether the load a search walk makes for a tree node (its ChapterList
    // index; -1 the book start) may show a row that holds the text sought,
    // the page kept from the content before it included.
    bool ContentMayHold(int Index);

    // ---- the item block and its copy ----
    // Fills the item block from the active page's current row.
    bool SelectVoce();
    bool UfcSearchVoce(const QByteArray &cCategoria, const QByteArray &cArticolo, const QByteArray &cSottoArt);
    void MnuCopiaVoceClick();

    // ---- the pages' keyboard and mouse, links and index clicks ----
    // The handlers return true when they acted for good (the grid then
    // leaves the event).
    bool StringGridKeyDown(PageGrid *Grid, QKeyEvent *Event);
    bool StringGridMouseDown(PageGrid *Grid, QMouseEvent *Event);
    void StringGridMouseMove(PageGrid *Grid, QMouseEvent *Event);
    void StringGridMouseUp(PageGrid *Grid, QMouseEvent *Event);
    bool StringGridMouseWheel(PageGrid *Grid, QWheelEvent *Event);
    void StringGridDblClick(PageGrid *Grid);
    void StringGridLibroDblClick(PageGrid *Grid);
    void StringGridLibroClick(PageGrid *Grid, int Row);

    // The measurer of the page grids' text: pagination, filling, drawing
    // and copying all measure with it.
    const FontMeasurer &PageMeasurer();
    // The same font in bold, for the codes and prices.
    const FontMeasurer &BoldMeasurer();
    // The page width W: the page grid's client width.
    int PageWidth() const;

    BookHost &Host() { return m_host; }

    // What the reader sees, kept to be shown again (readerstate.h).
    class ReaderState;

signals:
    // A search has ended: a close asked for while its walk ran can be done.
    void SearchEnded();

private:
    void BuildComponents();
    void ConnectHandlers();
    void ConnectGrids();
    QWidget *BuildNavigationBar();
    QWidget *BuildIndexPanel();
    void BuildPopupMenu();
    void SetupGridColumns(PageGrid *grid);
    // Shows the spread of a load; keptFrom: where the page kept after the
    // new rows begins (Side "L"), -1 none.
    void DisplayPage(const QByteArray &Side, int keptFrom);
    // The first page that begins at a row or after it; the last page when
    // none does.
    int PageFrom(int row) const;
    // Opens chapter idx of ChapterList (-1: the book start) with the page
    // that precedes it in the book on its left (the chapter tree's double
    // click does this for the selected node).
    void OpenChapterAt(int idx, bool hasChildren, bool nearEnd);
    // Opens the chapter selected in the tree (the book start for the root).
    void OpenSelectedChapter(bool nearEnd);
    // Lays the chapter selected in the tree out again and finds in it the
    // item that was current (after a change of sizes or of how items are
    // shown).
    void ShowCurrentItemAgain();
    // Shows or hides the chapter tree under the chapter panel's button.
    void ShowChapterTree(bool shown);
    void TurnToLastPage();
    // Moves the counter close to the last page (to the third last) at once,
    // without the page turns in between.
    void JumpCloseToEnd();
    void StepZoom(int steps);
    void UfcSwichPagine(PageGrid *Target, PageGrid *Source);
    bool SearchOnce(const QByteArray &Ope, const QByteArray &Text, const QByteArray &Options);
    bool SearchCodice(PageGrid *Grid, int Row, const QByteArray &Key);
    void ActivateRowPage(PageGrid *Grid, int Row);
    // Sets the search mark of a row, and of its rest when the right page
    // goes on with it: the text found may be there.
    void SetHitMark(PageGrid *Grid, int Row, const QByteArray &Mark);
    // The rows of the items of a chapter, kept while the cache of chapters
    // has room for them (a chapter larger than it is read at every load).
    BookRowList ChapterItemRows(const QByteArray &Code);
    QByteArray ShownText(const BookRow &row, int first, int last);
    void ForgetPriceList();
    // Reads the chapter codes of the list just migrated, and what its items
    // add to their chapters' loads, on a connection of their own while the
    // shell shows its progress.
    void ReadAhead();
    // Takes the chapter codes read ahead, if any.
    void UseCodesAhead();
    // What the items of each chapter code add to their chapters' loads:
    // read ahead, or read now.
    CodeLoads ReadCodeLoads();
    // Lets the window repaint until a reading ahead ends; a stop leaves it
    // to end on its own, in `left`, unused.
    template <class T>
    void AwaitAhead(std::future<T> &ahead, std::future<T> &left);
    // Refuses the list, and forgets it, when one of its chapters would
    // hold more than a load can: before anything of it is loaded.
    void CheckChapterLoads();
    // Puts the chapter bar at a chapter of ChapterList (-1: the root). Its
    // range is never empty, which draws a busy bar: a book without chapters
    // shows an empty bar, a book of one chapter a full one.
    void SetChapterProgress(int position);
    void ProcessMessages();
    // Long work of an opening calls this between its steps: a few dozen
    // times a second the host lets the window repaint, and a stop asked
    // for there, or on the progress window, raises Stopped.
    void StepOfLongWork();
    // Lays the pages out again at the book area's size; during a search
    // walk, once the walk stops.
    void Relayout();
    // Every size change of the book area, the window system's resizes and
    // maximising included, lays the pages out again once the size settles
    // and the book is on screen.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The data role in which a tree node keeps its ChapterList index.
    static constexpr int DataRole = Qt::UserRole;

    BookHost &m_host;
    Pacing m_pacing; // of the host's pauses
    bool m_stopAsked = false;  // on the progress window
    // The page measurers and the font they were made for.
    QFont m_measuredFont;
    std::unique_ptr<FontMeasurer> m_measurer;
    std::unique_ptr<FontMeasurer> m_boldMeasurer;
    QHash<QByteArray, BookRowList> m_chapterRows;
    // The rows of ChapterList of level 2 and 3, by the code of the chapter
    // of the level above that they list in its index.
    QHash<QByteArray, QList<int>> m_subChapters;
    // Pictures of banner and sponsor rows read from the database, by
    // table (true: SottoVoci) and ID, as many as MaxBannerKB holds (the
    // rest are read again when drawn); a picture that cannot be decoded is
    // kept as a null image and drawn as a placeholder.
    QCache<QPair<bool, int>, QImage> m_pictures{MaxBannerKB};
    // The pictures of the banner buttons, for painting.
    QImage m_webImage, m_infoImage;
    // The BookRows index of the first row the last load brought (the rows
    // before it are the page kept from before).
    int m_loadedFrom = 0;
    // The BookRows index of the row "Mostra" looks for; -1: any row with
    // the key.
    int m_shownRow = -1;
    int m_cachedRows = 0;
    static constexpr int MaxCachedRows = 8000;
    // The items of the open list, read a chapter at a time.
    ItemSource m_items{Db.SQL3CTariffa, [this] { StepOfLongWork(); }};
    // The chapter codes of the list just migrated, read on a connection of
    // their own while the shell shows its progress, for the chapter tree
    // that follows.
    std::future<ItemSource::Codes> m_codesAhead;
    // A reading ahead that a stop left to end on its own.
    std::future<ItemSource::Codes> m_codesLeft;
    // What the items of each code add to their chapters' loads, read
    // ahead once the codes are, and whether the chapters' loads have been
    // found within the bounds.
    std::future<CodeLoads> m_loadsAhead, m_loadsLeft;
    bool m_loadsChecked = false;
    // Which contents may hold a search text (the book start, then the
    // chapters of ChapterList), and what they were sifted for.
    struct Sifted {
        QByteArray key;
        QList<bool> own;
    } m_sifted;
    void SiftChapters();
    // What the last search sought (the text and the options); the places
    // of the hits it has given for that, and its direction.
    QByteArray m_sought;
    QSet<QByteArray> m_hitsGiven;
    bool m_hitsForward = true;
    // Whether the rows hold the text sought (by their place): a row is
    // tested once for a text.
    QHash<QByteArray, bool> m_verdicts;
    // Runs once the book area's size has stayed put for SettleMs; the
    // size the pages were last laid out at.
    QTimer m_settle;
    QSize m_laidOutSize;
};
