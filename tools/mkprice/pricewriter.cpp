/*
 * Turns an in-memory price list into the program's tables. NumberChapters first gives each chapter
 * a slot on its level and a code built from its ancestors' slot codes, and lets chapters of one
 * level share a titled slot when SharedSlotOrder finds an order that keeps every run of siblings
 * rising. Writer then creates the tables and, in one transaction, writes Capitoli, Categorie and
 * Dati, the sponsor rows, and then every row with its sub-items and analysis lines, counting them
 * in a WriteSummary.
 */
#include "pricewriter.h"

#include "apperror.h"
#include "pricelistschema.h"
#include "sqlite/sqlitedb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <queue>

#include <QHash>
#include <QSet>

namespace {

// One character per level whose code minus 64 is the slot: "A" (65) to
// the byte 0xFE (254), the codes past "~" being bytes of no one character.
constexpr int OldSlotsPerLevel = 190;
// The book takes group numbers 1 to 998.
constexpr int CurrentSlots = PriceListSchema::SlotsPerLevel - 1;

// ZeroFilled(7, 3) is "007"; a number as wide as `width` or wider comes back unpadded, so 1234
// stays "1234".
QByteArray ZeroFilled(int value, int width)
{
    QByteArray text = QByteArray::number(value);
    return QByteArray(std::max<qsizetype>(0, width - text.size()), '0') + text;
}

// Slot 3 is "C" in the old layout (64 + 3 = 67) and "003" in the current one.
QByteArray SlotCode(int slot, ChapterLayout layout)
{
    return layout == ChapterLayout::Old ? QByteArray(1, char(64 + slot)) : ZeroFilled(slot, 3);
}

// Per chapter, its full code and its slot; per level, the title stored at each slot.
struct ChapterCodes {
    std::vector<QByteArray> manufatto;       // per chapter
    std::vector<int> slot;                   // per chapter
    std::array<std::vector<QByteArray>, 3> titles; // per level, index slot - 1
};

using TitleRuns = std::vector<std::vector<QByteArray>>; // the titles of each run of siblings

// Titles are stored per level and slot, so chapters of a level that share a
// title can share its slot, provided the slots of every run of siblings
// still rise in reading order (their codes must sort as they read). Gives
// the distinct titles of a level in such an order, or nothing when there is
// none (siblings that repeat a title, or runs that disagree).
std::vector<QByteArray> SharedSlotOrder(const TitleRuns &runs)
{
    std::vector<QByteArray> titles; // in order of first appearance
    QHash<QByteArray, int> index;
    for (const auto &run : runs) {
        for (const QByteArray &title : run) {
            if (!index.contains(title)) {
                index.insert(title, int(titles.size()));
                titles.push_back(title);
            }
        }
    }
    // Builds a precedence graph: one edge a -> b per distinct pair of neighbouring siblings, with
    // `before` counting each title's incoming edges. Two equal neighbours can never rise, so the
    // level gets no shared order.
    std::vector<QSet<int>> after(titles.size());
    std::vector<int> before(titles.size(), 0);
    for (const auto &run : runs) {
        for (size_t i = 1; i < run.size(); ++i) {
            const int a = index.value(run[i - 1]), b = index.value(run[i]);
            if (a == b)
                return {};
            if (!after[size_t(a)].contains(b)) {
                after[size_t(a)].insert(b);
                ++before[size_t(b)];
            }
        }
    }
    // Topological sort that takes the ready title of lowest first-appearance index first: runs [X,
    // Y] and [X, Z, Y] give edges X->Y, X->Z and Z->Y, and the order X, Z, Y.
    std::priority_queue<int, std::vector<int>, std::greater<int>> ready;
    for (size_t t = 0; t < titles.size(); ++t) {
        if (before[t] == 0)
            ready.push(int(t));
    }
    std::vector<QByteArray> order;
    while (!ready.empty()) {
        const int t = ready.top();
        ready.pop();
        order.push_back(titles[size_t(t)]);
        for (int next : after[size_t(t)]) {
            if (--before[size_t(next)] == 0)
                ready.push(next);
        }
    }
    // A cycle leaves titles unvisited, so runs [X, Y] and [Y, X], or one run repeating X further
    // on, yield no order.
    return order.size() == titles.size() ? order : std::vector<QByteArray>{};
}

ChapterCodes NumberChapters(const PriceList &list, ChapterLayout layout)
{
    const int limit = layout == ChapterLayout::Old ? OldSlotsPerLevel : CurrentSlots;
    std::array<TitleRuns, 3> runs;
    int previousLevel = 0;
    for (const Chapter &chapter : list.chapters) {
        const int level = chapter.level;
        // Chapters come in pre-order, so the first must be level 1 and each may go at most one
        // level deeper than the one before; going back up by any number of levels is allowed.
        if (level < 1 || level > 3 || level > previousLevel + 1)
            throw AppError(QStringLiteral("Capitolo \"%1\" senza capitolo superiore.").arg(QString::fromUtf8(chapter.title)));
        TitleRuns &levelRuns = runs[size_t(level - 1)];
        // A new run starts when the list steps down into a new parent, and returning from a deeper
        // level keeps adding to that level's current run. Level 1 therefore forms a single run.
        if (levelRuns.empty() || previousLevel < level)
            levelRuns.emplace_back();
        levelRuns.back().push_back(chapter.title);
        previousLevel = level;
    }

    ChapterCodes codes;
    std::array<QHash<QByteArray, int>, 3> sharedSlot;
    for (int level = 0; level < 3; ++level) {
        for (const QByteArray &title : SharedSlotOrder(runs[size_t(level)])) {
            codes.titles[size_t(level)].push_back(title);
            sharedSlot[size_t(level)].insert(title, int(codes.titles[size_t(level)].size()));
        }
    }
    QByteArray path[3];
    for (const Chapter &chapter : list.chapters) {
        const int level = chapter.level;
        std::vector<QByteArray> &titles = codes.titles[size_t(level - 1)];
        // A title in the shared order reuses its slot. value() gives 0 only when SharedSlotOrder
        // returned nothing for this level, because a shared order holds every title of its level.
        int slot = sharedSlot[size_t(level - 1)].value(chapter.title);
        if (slot == 0) { // no shared order for this level: a slot each
            titles.push_back(chapter.title);
            slot = int(titles.size());
        }
        // The check follows sharing, so a level fails on its count of distinct titles when shared,
        // else on its chapter count.
        if (slot > limit)
            throw AppError(QStringLiteral("Troppi capitoli al livello %1: il formato %2 ne ammette al massimo %3.")
                               .arg(level)
                               .arg(layout == ChapterLayout::Old ? QStringLiteral("vecchio") : QStringLiteral("corrente"))
                               .arg(limit));
        // path keeps the latest code on each level, which in pre-order is the parent's. In the
        // current layout, slot 5 under "002" gives "002005"; in the old layout, "B" and slot 5
        // give "BE".
        path[level - 1] = (level > 1 ? path[level - 2] : QByteArray()) + SlotCode(slot, layout);
        codes.manufatto.push_back(path[level - 1]);
        codes.slot.push_back(slot);
    }
    return codes;
}

// Prepares the Voci, SottoVoci and Analisi inserts once in Write. WriteSponsors and WriteRow then
// share them, only binding, stepping and resetting.
class Writer {
public:
    Writer(SqliteDb &db, ChapterLayout layout) : m_db(db), m_layout(layout) {}
    WriteSummary Write(const PriceList &list);

private:
    void WriteCapitoli(const ChapterCodes &codes);
    void WriteHeader(const PriceList &list);
    void WriteSponsors(const PriceList &list, const ChapterCodes &codes);
    void WriteRow(const Row &row, const QByteArray &manufatto);

    SqliteDb &m_db;
    ChapterLayout m_layout;
    WriteSummary m_summary;
    std::unique_ptr<SqliteStatement> m_voci;
    std::unique_ptr<SqliteStatement> m_sottoVoci;
    std::unique_ptr<SqliteStatement> m_analisi;
};

WriteSummary Writer::Write(const PriceList &list)
{
    // Numbering runs before any table exists, so a list that breaks the level rules or runs out of
    // slots throws before anything is written.
    const ChapterCodes codes = NumberChapters(list, m_layout);
    PriceListSchema::CreateTables(m_db);
    SqliteTransaction transaction(m_db);
    m_voci = std::make_unique<SqliteStatement>(
        m_db, "INSERT INTO Voci (SELEZIONE, CATEGORIA, ARTICOLO, MANUFATTO, FASE, RIGA_EDIT, DESCRIZIONE, "
              "TIPO_ART, U_M, PREZZO, PREZZOA, PREZZOB, PREZZOE, PREZZOS, CAPITOLI, SICUREZZA, INCIDENZA, "
              "IMATERIALI, MATERIALI, INOLI, NOLI, ITRASPORTI, TRASPORTI, MANODOPERA, BANNER) "
              "VALUES (0, ?1, ?2, ?3, 0, ?4, ?5, ?6, ?7, ?8, 0, 0, 0, 0, ?9, 0, 0, 0, 0, 0, 0, 0, 0, ?10, ?11)");
    m_sottoVoci = std::make_unique<SqliteStatement>(
        m_db, "INSERT INTO SottoVoci (SELEZIONE, CATEGORIA, ARTICOLO, SOTTOART, MANUFATTO, FASE, RIGA_EDIT, "
              "DESCRIZIONE, U_M, PREZZO, PREZZOA, PREZZOB, PREZZOE, PREZZOS, CAPITOLI, SICUREZZA, INCIDENZA, "
              "IMATERIALI, MATERIALI, INOLI, NOLI, ITRASPORTI, TRASPORTI, MANODOPERA, BANNER) "
              "VALUES (0, ?1, ?2, ?3, '', 0, '', ?4, ?5, ?6, 0, 0, 0, 0, '', 0, 0, 0, 0, 0, 0, 0, 0, ?7, NULL)");
    m_analisi = std::make_unique<SqliteStatement>(
        m_db, "INSERT INTO Analisi (CATEGORIA, ARTICOLO, SOTTOART, TIPO_COSTI, COSTO, RIGA_EDIT, DESCRIZIONE, "
              "U_M, UNITA, TEMPI, QUANTITA, PREZZO, SCONTO, APP_SCONTO, IMPORTO, TIPO, VMACCHINA, TGOMME, "
              "VBOLLI, PLUSVALORE, ANNI, TASSO, RICAMBI, CONSUMO, CONSUMOKWH, OLIGRASSI, UGOMME) "
              "VALUES (?1, ?2, '   ', ?3, ?4, ?5, ?5, ?6, 1, 0, ?7, ?8, 0, 0, ?9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");

    WriteCapitoli(codes);
    WriteHeader(list);
    WriteSponsors(list, codes);
    for (size_t i = 0; i < list.chapters.size(); ++i) {
        for (const Row &row : list.chapters[i].rows)
            WriteRow(row, codes.manufatto[i]);
    }
    m_voci.reset();
    m_sottoVoci.reset();
    m_analisi.reset();
    transaction.Commit();
    m_summary.chapters = int(list.chapters.size());
    return m_summary;
}

void Writer::WriteCapitoli(const ChapterCodes &codes)
{
    const bool old = m_layout == ChapterLayout::Old;
    const int perLevel = old ? OldSlotsPerLevel : PriceListSchema::SlotsPerLevel;
    SqliteStatement insert(m_db, "INSERT INTO Capitoli (CHIAVE, N_ORDINE, COD_MANU, DES_MANU, CORPO) "
                                 "VALUES (?1, ?2, ?3, ?4, 0)");
    for (int level = 1; level <= 3; ++level) {
        const std::vector<QByteArray> &titles = codes.titles[level - 1];
        // Every slot of every level gets a row, with an empty title where no chapter uses it, so
        // Capitoli always holds 3 x perLevel rows. In the current layout this includes the last
        // slot, which numbering never assigns.
        for (int slot = 1; slot <= perLevel; ++slot) {
            // CHIAVE runs on across levels: in the old layout, level 2, slot 3 gets key 190 + 3 =
            // 193 and N_ORDINE "0193".
            const int key = (level - 1) * perLevel + slot;
            // The code is indented by one code width per level above: level 2, slot 3 is " C" in
            // the old layout, and level 3, slot 7 is six spaces plus "007" in the current one.
            const QByteArray code = QByteArray((old ? 1 : 3) * (level - 1), ' ') + SlotCode(slot, m_layout);
            insert.BindInt(1, key);
            insert.BindText(2, ZeroFilled(key, 4));
            insert.BindText(3, code);
            insert.BindText(4, slot <= int(titles.size()) ? titles[slot - 1] : QByteArray());
            insert.Step();
            insert.Reset();
        }
    }
}

void Writer::WriteHeader(const PriceList &list)
{
    SqliteStatement category(m_db, "INSERT INTO Categorie (CATEGORIA, DESCRIZIONE, MANUFATTO, CAPITOLO, FASE) "
                                   "VALUES (?1, ?2, '', '', 0)");
    for (const Category &c : list.categories) {
        category.BindText(1, c.code);
        category.BindText(2, c.title);
        category.Step();
        category.Reset();
    }
    SqliteStatement dati(m_db, "INSERT INTO Dati (LUOGO, RTARIFFA, VARIAZIONE, VARAPPLICA) VALUES (?1, ?2, 0, 0)");
    dati.BindText(1, list.place);
    dati.BindText(2, list.tariffName);
    dati.Step();
}

// Sponsor rows come first, so the pictures are read in the list's order.
void Writer::WriteSponsors(const PriceList &list, const ChapterCodes &codes)
{
    for (const Sponsor &sponsor : list.sponsors) {
        // A cover picture gets ARTICOLO "<TITOLO>". A chapter picture gets its level-1 chapter's
        // slot, zero-filled to three digits in both layouts.
        QByteArray articolo = "<TITOLO>";
        if (sponsor.chapter >= 0) {
            if (list.chapters[sponsor.chapter].level != 1)
                throw AppError(QStringLiteral("Uno sponsor di capitolo deve stare su un capitolo di primo livello."));
            articolo = ZeroFilled(codes.slot[sponsor.chapter], 3);
        }
        // Sponsor rows carry category "---", no chapter code and no price. The picture type goes
        // in CAPITOLI and the picture itself in BANNER.
        m_voci->BindText(1, "---");
        m_voci->BindText(2, articolo);
        m_voci->BindText(3, "");
        m_voci->BindText(4, "");
        m_voci->BindText(5, "");
        m_voci->BindInt(6, 0);
        m_voci->BindText(7, "");
        m_voci->BindDouble(8, 0);
        m_voci->BindText(9, sponsor.pictureType);
        m_voci->BindDouble(10, 0);
        m_voci->BindBlob(11, sponsor.picture);
        m_voci->Step();
        m_voci->Reset();
        ++m_summary.sponsors;
    }
}

void Writer::WriteRow(const Row &row, const QByteArray &manufatto)
{
    m_voci->BindText(1, row.category);
    m_voci->BindText(2, row.articolo);
    m_voci->BindText(3, manufatto);
    m_voci->BindText(4, row.heading);
    m_voci->BindText(5, row.description);
    m_voci->BindInt(6, row.subItems.empty() ? 0 : 1);
    m_voci->BindText(7, row.unit);
    m_voci->BindDouble(8, row.price);
    // CAPITOLI takes the row's picture type. BANNER takes the picture blob for banners only, and
    // NULL for every other row.
    m_voci->BindText(9, row.pictureType);
    m_voci->BindDouble(10, row.labour);
    if (row.kind == RowKind::Banner)
        m_voci->BindBlob(11, row.picture);
    else
        m_voci->BindNull(11);
    m_voci->Step();
    m_voci->Reset();

    switch (row.kind) {
    case RowKind::Item: ++m_summary.items; break;
    case RowKind::Text: ++m_summary.textRows; break;
    case RowKind::Banner: ++m_summary.banners; break;
    }
    // A row counts once if priced, and each priced sub-item below counts again, so one row can add
    // several.
    if (row.priced)
        ++m_summary.pricedItems;

    for (const SubItem &sub : row.subItems) {
        m_sottoVoci->BindText(1, row.category);
        m_sottoVoci->BindText(2, row.articolo);
        m_sottoVoci->BindText(3, sub.sottoart);
        m_sottoVoci->BindText(4, sub.description);
        m_sottoVoci->BindText(5, sub.unit);
        m_sottoVoci->BindDouble(6, sub.price);
        m_sottoVoci->BindDouble(7, sub.labour);
        m_sottoVoci->Step();
        m_sottoVoci->Reset();
        ++m_summary.subItems;
        if (sub.priced)
            ++m_summary.pricedItems;
    }
    for (const CostLine &line : row.analysis) {
        // Analysis lines attach to the item by category and article, with a SOTTOART of three
        // spaces. The heading fills both RIGA_EDIT and DESCRIZIONE.
        m_analisi->BindText(1, row.category);
        m_analisi->BindText(2, row.articolo);
        m_analisi->BindText(3, line.kind);
        m_analisi->BindText(4, line.code);
        m_analisi->BindText(5, line.heading);
        m_analisi->BindText(6, line.unit);
        m_analisi->BindDouble(7, line.quantity);
        m_analisi->BindDouble(8, line.price);
        // IMPORTO is quantity times price rounded to cents: quantity 3 and price 1.234 give 3.702,
        // stored as 3.70.
        m_analisi->BindDouble(9, std::nearbyint(line.quantity * line.price * 100) / 100);
        m_analisi->Step();
        m_analisi->Reset();
        ++m_summary.analysisRows;
    }
}

} // namespace

WriteSummary WritePriceList(SqliteDb &db, const PriceList &list, ChapterLayout layout)
{
    return Writer(db, layout).Write(list);
}
