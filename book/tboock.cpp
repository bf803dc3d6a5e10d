#include "tboock.h"

#include "bookfonts.h"
#include "bookhost.h"
#include "booklayout.h"
#include "extend.h"
#include "pagegrid.h"
#include "pagination.h"
#include "updatetrf.h"
#include "apperror.h"
#include "sqlite/sqlitedb.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSlider>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

// The chapter caption while no chapter is shown.
const QString ChapterCaption = QStringLiteral("Capitoli");

// The least size of the page font, the zoom's first step.
constexpr int LeastFontSize = 4;

QToolButton *NavButton(QWidget *parent, const QString &text, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

// A button shows a picture of the frame (forms/) in place of its text.
void SetFormIcon(QToolButton *button, const char *name)
{
    button->setIcon(QIcon(QStringLiteral(":/forms/%1.png").arg(QLatin1StringView(name))));
    button->setIconSize(QSize(24, 24));
}

} // namespace

TBoock::TBoock(BookHost &host, QWidget *parent) : TFrame(parent), m_host(host)
{
    Q_INIT_RESOURCE(forms);
    setFont(BookFonts::Page(9));
    BuildComponents();
    ConnectHandlers();
}

void TBoock::ConnectHandlers()
{
    TrackBarPagine.OnChange = [this] { TrackBarPagineChange(); };
    connect(sbtnAvanti, &QToolButton::clicked, this, [this] { sbtnAvantiClick(true); });
    connect(sbtnIndietro, &QToolButton::clicked, this, [this] { sbtnIndietroClick(true); });
    connect(sbtnBegin, &QToolButton::clicked, this, &TBoock::MnuBeginClick);
    connect(sbtnPrior, &QToolButton::clicked, this, &TBoock::MnuPriorClick);
    connect(sbtnNext, &QToolButton::clicked, this, &TBoock::MnuNextClick);
    connect(sbtnEnd, &QToolButton::clicked, this, &TBoock::MnuEndClick);
    connect(sbtnCerca, &QToolButton::clicked, this, &TBoock::sbtnCercaClick);
    connect(MnuBegin, &QAction::triggered, this, &TBoock::MnuBeginClick);
    connect(MnuPrior, &QAction::triggered, this, &TBoock::MnuPriorClick);
    connect(MnuNext, &QAction::triggered, this, &TBoock::MnuNextClick);
    connect(MnuEnd, &QAction::triggered, this, &TBoock::MnuEndClick);
    connect(MnuTrova, &QAction::triggered, this, &TBoock::sbtnCercaClick);
    connect(MnuMostraVoce, &QAction::triggered, this, &TBoock::MnuMostraVoceClick);
    connect(MnuCopiaVoce, &QAction::triggered, this, &TBoock::MnuCopiaVoceClick);
    connect(MnuEsci, &QAction::triggered, this, [this] { m_host.CloseRequest(); });
    connect(TreeViewCapitoli, &QTreeWidget::itemActivated, this, &TBoock::TreeViewCapitoliDblClick);
    connect(TreeViewCapitoli, &QTreeWidget::currentItemChanged, this, &TBoock::TreeViewCapitoliSelectionChanged);
    connect(sBtnIndice, &QToolButton::clicked, this, &TBoock::sBtnIndiceClick);
    // A closed chapter panel dragged wider than its strip opens.
    connect(SplitterCerca, &QSplitter::splitterMoved, this, [this] {
        if (TreeViewCapitoli->isHidden() && pnlIndice->width() > sBtnIndice->sizeHint().width())
            ShowChapterTree(true);
    });
    connect(TrackBarFont, &QSlider::valueChanged, this, &TBoock::TrackBarFontClick);
    connect(sBtnMinus, &QToolButton::clicked, this, &TBoock::sBtnMinusClick);
    connect(sBtnPlus, &QToolButton::clicked, this, &TBoock::sBtnPlusClick);
    for (PageGrid *grid : {StringGridLibroLeft, StringGridLibroRight}) {
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint &pos) {
            if (lActivateCerca)
                PopupMnuLibro->popup(grid->mapToGlobal(pos));
        });
    }
    ConnectGrids();
    // The menu's chapter commands answer their shortcuts anywhere in the book.
    for (QAction *action : {MnuBegin, MnuPrior, MnuNext, MnuEnd}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    // A book hidden under another page is laid out when it shows again,
    // and then only when its size has changed meanwhile.
    connect(&m_settle, &QTimer::timeout, this, [this] {
        if (isVisible() && PnlResize->size() != m_laidOutSize)
            Relayout();
    });
    PnlResize->installEventFilter(this);
}

TBoock::~TBoock() = default;

void TBoock::BuildComponents()
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    SplitterCerca = new QSplitter(Qt::Horizontal, this);
    outer->addWidget(SplitterCerca);
    SplitterCerca->addWidget(BuildIndexPanel());

    auto *bookArea = new QWidget(SplitterCerca);
    auto *bookLayout = new QVBoxLayout(bookArea);
    bookLayout->setContentsMargins(0, 0, 0, 0);
    bookLayout->setSpacing(2);

    auto *top = new QHBoxLayout;
    lblCapitolo = new QLabel(ChapterCaption, bookArea);
    lblCapitolo->setTextFormat(Qt::PlainText);
    QFont caption = BookFonts::Page(10);
    caption.setBold(true);
    lblCapitolo->setFont(caption);
    top->addWidget(lblCapitolo, 1);
    top->addWidget(BuildNavigationBar());
    bookLayout->addLayout(top);

    PnlResize = new QWidget(bookArea);
    PnlResize->setMinimumSize(210, 297);
    auto *pages = new QHBoxLayout(PnlResize);
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setSpacing(0);
    pnlLibroLeft = new QWidget(PnlResize);
    pnlLibroCenter = new QWidget(PnlResize);
    pnlLibroCenter->setFixedWidth(64);
    pnlLibroRight = new QWidget(PnlResize);
    StringGridLibroLeft = new PageGrid(pnlLibroLeft);
    StringGridLibroRight = new PageGrid(pnlLibroRight);
    for (auto [panel, grid] : {std::pair{pnlLibroLeft, StringGridLibroLeft}, {pnlLibroRight, StringGridLibroRight}}) {
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(20, 0, 6, 0);
        layout->addWidget(grid);
        grid->setFont(font());
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        grid->OnDrawRow = [this](QPainter &canvas, PageGrid &g, int row, const QRect &rect) {
            DrawRow(canvas, g, row, rect);
        };
        SetupGridColumns(grid);
    }
    pages->addWidget(pnlLibroLeft, 1);
    pages->addWidget(pnlLibroCenter);
    pages->addWidget(pnlLibroRight, 1);
    bookLayout->addWidget(PnlResize, 1);

    auto *bottom = new QHBoxLayout;
    ProgressBarTrova = new QProgressBar(bookArea);
    ProgressBarTrova->setToolTip(QStringLiteral("Avanzamento capitoli Librenza"));
    ProgressBarTrova->setTextVisible(false);
    SetChapterProgress(-1);
    sTextTrova = new QLabel(bookArea);
    sTextTrova->setTextFormat(Qt::PlainText);
    bottom->addWidget(ProgressBarTrova, 1);
    bottom->addWidget(sTextTrova);
    sBtnMinus = NavButton(bookArea, QStringLiteral("-"), QStringLiteral("Riduci carattere testo"));
    TrackBarFont = new QSlider(Qt::Horizontal, bookArea);
    TrackBarFont->setRange(0, 10);
    TrackBarFont->setValue(5);
    TrackBarFont->setPageStep(1);
    TrackBarFont->setToolTip(QStringLiteral("Zoom Carattere Librenza"));
    sBtnPlus = NavButton(bookArea, QStringLiteral("+"), QStringLiteral("Ingrandisci carattere testo"));
    SetFormIcon(sBtnMinus, "zoomminus");
    SetFormIcon(sBtnPlus, "zoomplus");
    sTextTrack = new QLabel(QStringLiteral("100%"), bookArea);
    for (QWidget *w : std::initializer_list<QWidget *>{sBtnMinus, TrackBarFont, sBtnPlus, sTextTrack})
        bottom->addWidget(w);
    bookLayout->addLayout(bottom);
    SplitterCerca->addWidget(bookArea);
    SplitterCerca->setStretchFactor(1, 1);

    BtnWeb = new QLabel(this);
    BtnWeb->setFixedSize(85, 30);
    BtnWeb->setPixmap(QPixmap(QStringLiteral(":/forms/btnweb.png")));
    BtnWeb->hide();
    BtnInfo = new QLabel(this);
    BtnInfo->setFixedSize(68, 30);
    BtnInfo->setPixmap(QPixmap(QStringLiteral(":/forms/btninfo.png")));
    BtnInfo->hide();

    BuildPopupMenu();
}

// Columns of a page, with their header captions and design widths: 0 fixed
// and never shown, 1 "Banner" for full-page pictures and explanatory text,
// 2 to 6 the item columns, 7 to 15 data only.
void TBoock::SetupGridColumns(PageGrid *grid)
{
    static const char *const titles[] = {"", "Banner", "Voce", "D E S C R I Z I O N E", "U.M.", "Prezzo", "% MO",
                                         "CATEGORIA", "ARTICOLO", "SOTTOART", "VOCE", "UM", "PREZZO", "MO",
                                         "MANUFATTO", "TIPO"};
    static const int widths[] = {0, 0, 64, 200, 64, 64, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int col = 0; col < PageGrid::ColumnCount; ++col) {
        grid->SetColTitle(col, QString::fromLatin1(titles[col]));
        grid->SetColWidth(col, widths[col]);
        grid->SetColVisible(col, col >= 2 && col <= 6);
    }
    grid->SetTitleFont(BookFonts::Header(22));
}

QWidget *TBoock::BuildIndexPanel()
{
    pnlIndice = new QWidget(this);
    auto *layout = new QVBoxLayout(pnlIndice);
    layout->setContentsMargins(0, 0, 0, 0);
    sBtnIndice = NavButton(pnlIndice, QStringLiteral("Indice"), QStringLiteral("Indice dei capitoli"));
    SetFormIcon(sBtnIndice, "indexclose"); // the panel starts open
    layout->addWidget(sBtnIndice);
    TreeViewCapitoli = new QTreeWidget(pnlIndice);
    TreeViewCapitoli->setHeaderHidden(true);
    TreeViewCapitoli->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(TreeViewCapitoli, 1);
    layout->addStretch(); // the button stays at the top of the closed panel's strip
    pnlIndice->resize(268, pnlIndice->height());
    return pnlIndice;
}

QWidget *TBoock::BuildNavigationBar()
{
    pnlRightTop = new QWidget(this);
    auto *layout = new QHBoxLayout(pnlRightTop);
    layout->setContentsMargins(0, 0, 0, 0);
    sbtnBegin = NavButton(pnlRightTop, QStringLiteral("|<<"), QStringLiteral("Vari all'inizio"));
    sbtnPrior = NavButton(pnlRightTop, QStringLiteral("<<"), QStringLiteral("Vai al capitolo precedente"));
    sbtnIndietro = NavButton(pnlRightTop, QStringLiteral("<"), QStringLiteral("Vai alla pagina precedente"));
    sbtnAvanti = NavButton(pnlRightTop, QStringLiteral(">"), QStringLiteral("Vai alla pagina successiva"));
    sbtnNext = NavButton(pnlRightTop, QStringLiteral(">>"), QStringLiteral("Vai al capitolo successivo"));
    sbtnEnd = NavButton(pnlRightTop, QStringLiteral(">>|"), QStringLiteral("Vai alla fine"));
    sbtnCerca = NavButton(pnlRightTop, QStringLiteral("Trova"), QStringLiteral("Trova Librenza"));
    SetFormIcon(sbtnBegin, "navbegin");
    SetFormIcon(sbtnPrior, "navpriorchapter");
    SetFormIcon(sbtnIndietro, "navpriorpage");
    SetFormIcon(sbtnAvanti, "navnextpage");
    SetFormIcon(sbtnNext, "navnextchapter");
    SetFormIcon(sbtnEnd, "navend");
    SetFormIcon(sbtnCerca, "navfind");
    for (QToolButton *b : {sbtnBegin, sbtnPrior, sbtnIndietro, sbtnAvanti, sbtnNext, sbtnEnd, sbtnCerca})
        layout->addWidget(b);
    pnlRightTop->setEnabled(false);
    return pnlRightTop;
}

void TBoock::BuildPopupMenu()
{
    PopupMnuLibro = new QMenu(this);
    MnuBegin = PopupMnuLibro->addAction(QStringLiteral("Vai all'inizio"));
    MnuBegin->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    MnuPrior = PopupMnuLibro->addAction(QStringLiteral("Vai al capitolo precedente"));
    MnuPrior->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    MnuNext = PopupMnuLibro->addAction(QStringLiteral("Vai al capitolo successivo"));
    MnuNext->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    MnuEnd = PopupMnuLibro->addAction(QStringLiteral("Vai alla fine"));
    MnuEnd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    MnuTrova = PopupMnuLibro->addAction(QStringLiteral("Trova Librenza"));
    PopupMnuLibro->addSeparator();
    MnuMostraVoce = PopupMnuLibro->addAction(QStringLiteral("Mostra voce completa"));
    MnuMostraVoce->setCheckable(true);
    PopupMnuLibro->addSeparator();
    MnuCopiaVoce = PopupMnuLibro->addAction(QStringLiteral("Copia voce"));
    MnuStampa = PopupMnuLibro->addMenu(QStringLiteral("Stampa"));
    MnuStampa->addAction(QStringLiteral("Voce corrente"));
    MnuStampa->addAction(QStringLiteral("Capitolo corrente"));
    MnuStampa->addSeparator();
    MnuStampa->addAction(QStringLiteral("Librenza completa"));
    MnuStampa->setEnabled(false);
    PopupMnuLibro->addSeparator();
    MnuEsci = PopupMnuLibro->addAction(QStringLiteral("Esci"));
    MnuEsci->setShortcut(QKeySequence(Qt::Key_Escape));
}

// ---- commands ----

void TBoock::Update()
{
    // A command that arrives while a search walk runs (a resize, say)
    // leaves the walk's mark in Tag, so that Esc can still stop it.
    const auto keepSearchMark = qScopeGuard([this, searching = Searching] {
        if (searching && Tag != BookStateSearchCancelled)
            Tag = BookStateSearching;
    });
    // Commands that read the list do nothing while none is open.
    static constexpr int ReadTheList[] = {BookCmdActivate, BookCmdMigrateSchema, BookCmdBuildChapters,
                                          BookCmdRelayout,  BookCmdFind,          BookCmdReadItem,
                                          BookCmdRecodeItem};
    if (!Db.IsOpen() && std::find(std::begin(ReadTheList), std::end(ReadTheList), Tag) != std::end(ReadTheList))
        return;
    // A command's long work pauses at its first step: a stop asked for
    // before it is heard at once.
    m_pacing.PauseNow();
    switch (Tag) {
    case BookCmdInit:
        FullItemFlag = false;
        BaseFontSize = ChosenFontSize = font().pointSize();
        PnlResize->setFont(BookFonts::Page(BaseFontSize));
        LineHeight = QFontMetrics(PnlResize->font()).height();
        LinkKind = 0;
        break;
    case BookCmdActivate:
        if (lActivateCerca)
            break;
        pnlRightTop->setEnabled(true);
        StringGridLibroLeft->setEnabled(true);
        StringGridLibroRight->setEnabled(true);
        LoadeBook({}, "R", 99);
        ProcessMessages();
        HitCount = HitRow = HitSide = 0;
        lActivateCerca = true;
        TreeViewCapitoliSelectionChanged(); // the caption names the book start
        break;
    case BookCmdClear:
        m_codesAhead = {}; // an opening begins
        m_loadsAhead = {};
        StringGridLibroLeft->SetRowCount(1);
        StringGridLibroRight->SetRowCount(1);
        break;
    case BookCmdOpenDatabase:
        ForgetPriceList();
        Db.TbOpenTariffa(m_host.WorkSlot());
        break;
    case BookCmdCloseDatabase:
        ForgetPriceList();
        Db.TbCloseTariffa();
        break;
    case BookCmdMigrateSchema:
        ForgetPriceList(); // the migration may recode the items
        UpdateTrf(Db, [this] { StepOfLongWork(); });
        // The list changes no more until the next opening.
        ReadAhead();
        break;
    case BookCmdConvertOldFormat:
        m_codesAhead = {};
        m_loadsAhead = {};
        ForgetPriceList();
        OldTariffa();
        break;
    case BookCmdBuildChapters:
        m_sifted = {};
        UseCodesAhead();
        MakeTreeViewCapitoli();
        ProcessMessages();
        LoadeCapitoli();
        ProcessMessages();
        SetChapterProgress(0);
        break;
    case BookCmdRelayout:
        Relayout();
        break;
    case BookCmdFocusPage:
        (ActiveSide == 2 ? StringGridLibroRight : StringGridLibroLeft)->setFocus();
        break;
    case BookCmdOpenFind:
        sbtnCercaClick();
        break;
    case BookCmdReadItem:
        ReadVoce();
        break;
    case BookCmdPlaceFindDialog:
        PlaceFindDialog();
        break;
    case BookCmdFind:
        UfcTrovaVoci(cOpeSearch, cTxtSearch, cPrmSearch);
        break;
    case BookCmdEndFind:
        UfcCloseTrova();
        break;
    case BookCmdRecodeItem:
        RecodeVoci();
        break;
    default:
        break;
    }
}

void TBoock::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TBoock::StepOfLongWork()
{
    if (!m_pacing.Due())
        return;
    // The pages are not laid out again in the middle of the work: a size
    // change waits for it to end.
    const bool settling = m_settle.isActive();
    m_settle.stop();
    const bool stop = m_host.PauseInOpening();
    if (settling || m_settle.isActive())
        m_settle.start();
    m_pacing.Paused();
    if (stop || std::exchange(m_stopAsked, false))
        throw Stopped();
}

void TBoock::ReadAhead()
{
    // The codes first, for the chapter tree, then what the items add to
    // their chapters' loads, for the first load, on one connection.
    std::promise<ItemSource::Codes> codes;
    m_codesAhead = codes.get_future();
    m_loadsAhead = std::async(std::launch::async, [path = Db.SQL3CTariffa.Path(), codes = std::move(codes)]() mutable {
        SqliteDb db;
        try {
            db.Open(path);
            codes.set_value(ItemSource::ReadCodes(db));
        } catch (...) {
            // The loads fail the same way.
            codes.set_exception(std::current_exception());
            throw;
        }
        return ::ReadCodeLoads(db);
    });
}

template <class T>
void TBoock::AwaitAhead(std::future<T> &ahead, std::future<T> &left)
{
    while (ahead.wait_for(std::chrono::milliseconds(30)) != std::future_status::ready) {
        try {
            StepOfLongWork();
        } catch (const Stopped &) {
            left = std::move(ahead);
            throw;
        }
    }
}

void TBoock::UseCodesAhead()
{
    if (!m_codesAhead.valid())
        return;
    // The window repaints while the codes are read; a stop leaves the
    // reading to end on its own, its codes unused.
    AwaitAhead(m_codesAhead, m_codesLeft);
    try {
        ItemSource::Codes codes = m_codesAhead.get();
        if (Db.IsOpen())
            m_items.UseCodes(std::move(codes));
    } catch (const AppError &) {
        // read again on the book's own connection, which reports the fault
    }
}

CodeLoads TBoock::ReadCodeLoads()
{
    if (m_loadsAhead.valid()) {
        AwaitAhead(m_loadsAhead, m_loadsLeft);
        try {
            return m_loadsAhead.get();
        } catch (const AppError &) {
            // read again on the book's own connection, which reports the fault
        }
    }
    return ::ReadCodeLoads(Db.SQL3CTariffa);
}

// Everything read from the open price list is dropped with it, the pages
// and the chapters laid out from it too: nothing of a closed list can be
// shown again.
void TBoock::ForgetPriceList()
{
    m_chapterRows.clear();
    m_cachedRows = 0;
    m_items.Clear();
    m_sifted = {};
    m_sought.clear(); // and so the hits given for it, at the next search
    m_verdicts.clear();
    m_pictures.clear();
    ForgetRowTexts();
    BookRows.clear();
    BookPages.clear();
    ChapterList.clear();
    m_subChapters.clear();
    m_loadsChecked = false;
    IndexRows1.clear();
    IndexRows2.clear();
    IndexRows3.clear();
    NodeData.clear();
    TreeViewCapitoli->clear();
    SetChapterProgress(-1);
    lblCapitolo->setText(ChapterCaption);
    sTextTrova->clear();
}

void TBoock::SetChapterProgress(int position)
{
    const int last = int(ChapterList.size()) - 1;
    ProgressBarTrova->setRange(0, std::max(last, 1));
    ProgressBarTrova->setValue(last == 0 ? 1 : std::clamp(position, 0, std::max(last, 0)));
}

// ---- layout ----

const FontMeasurer &TBoock::PageMeasurer()
{
    const QFont &font = StringGridLibroLeft->font();
    if (!m_measurer || font != m_measuredFont) {
        m_measuredFont = font;
        m_measurer = std::make_unique<FontMeasurer>(font);
        m_boldMeasurer.reset();
    }
    return *m_measurer;
}

const FontMeasurer &TBoock::BoldMeasurer()
{
    PageMeasurer(); // a change of font drops the bold measurer too
    if (!m_boldMeasurer) {
        QFont bold = m_measuredFont;
        bold.setBold(true);
        m_boldMeasurer = std::make_unique<FontMeasurer>(bold);
    }
    return *m_boldMeasurer;
}

int TBoock::PageWidth() const
{
    return StringGridLibroLeft->ClientWidth();
}

template <typename Measure>
auto TBoock::MeasureAt(int size, Measure measure)
{
    if (size == BaseFontSize)
        return measure(PageMeasurer(), BoldMeasurer());
    QFont bold = BookFonts::Page(size);
    bold.setBold(true);
    return measure(FontMeasurer(BookFonts::Page(size)), FontMeasurer(bold));
}

void TBoock::UfcCalcoloPagine()
{
    // The largest size up to the one chosen at which the page holds every
    // code, unit, price and share whole and legible, every caption whole
    // and half of its width for the descriptions. Where no size does, the
    // codes and units too long for any are left out of the measure: the
    // page takes the size and the columns it would take without them, and
    // they alone are cut. Where no size holds even the others, the largest
    // at which the prices and shares still are, the codes and units cut;
    // else the least. The zoom shows the size used.
    struct Fit {
        int size = 0;
        PageColumns columns;
    };
    const int leastSize = std::min(LeastFontSize, ChosenFontSize);
    std::optional<Fit> whole, figures;
    Fit least;
    const auto search = [&](const Outliers &outliers) {
        whole = figures = std::nullopt;
        for (int size = ChosenFontSize; !whole && size >= leastSize; --size) {
            least = {size, ColumnsAt(size, outliers)};
            if (least.columns.readable)
                whole = least;
            else if (!figures && least.columns.figuresReadable)
                figures = least;
        }
    };
    search({});
    if (!whole) {
        const Outliers outliers = MeasureAt(leastSize, [&](const TextMeasurer &regular, const TextMeasurer &bold) {
            return FindOutliers(PageWidth(), BookRows, regular, bold, ColumnTextsAt(leastSize));
        });
        if (outliers != Outliers{})
            search(outliers);
    }
    const Fit fit = whole ? *whole : figures ? *figures : least;
    if (fit.size != BaseFontSize)
        UseFontSize(fit.size);
    const PageColumns &columns = fit.columns;
    UseColumns(columns);
    PageGeometry geometry;
    geometry.columns = Columns;
    geometry.height = StringGridLibroLeft->ClientHeight();
    geometry.lineHeight = LineHeight;
    geometry.lAll = FullItemFlag;
    geometry.settings = ShowSettings::Current();
    BookPages = ::UfcCalcoloPagine(BookRows, geometry, PageMeasurer(), &RowCounter);
    TrackBarPagine.SetMax(int(BookPages.size()) - 1);
}

ColumnTexts TBoock::ColumnTextsAt(int size)
{
    QFont title = StringGridLibroLeft->TitleFont();
    title.setPointSize(size);
    const QFontMetrics header(title);
    ColumnTexts texts;
    texts.codificaVoci = nCodificaVoci;
    for (const int col : {2, 3, 4, 5, 6})
        texts.captions[col] = header.horizontalAdvance(StringGridLibroLeft->ColTitle(col)) + 2 * CellMargin;
    return texts;
}

PageColumns TBoock::ColumnsAt(int size, const Outliers &outliers)
{
    ColumnTexts texts = ColumnTextsAt(size);
    texts.outliers = outliers;
    return MeasureAt(size, [&](const TextMeasurer &regular, const TextMeasurer &bold) {
        return FitColumns(PageWidth(), BookRows, regular, bold, texts);
    });
}

void TBoock::UseColumns(const PageColumns &columns)
{
    Columns = columns;
    for (PageGrid *grid : {StringGridLibroLeft, StringGridLibroRight}) {
        for (int col = 2; col <= 6; ++col)
            grid->SetColWidth(col, columns.width[col]);
    }
}
