#include "itemsource.h"

#include "clipunit.h"
#include "recordpictures.h"
#include "sqlite/dataset.h"
#include "sqlite/sqlitedb.h"
#include "sqlite/sqlorder.h"

#include <QMap>
#include <algorithm>
#include <array>

namespace {

// The fields read of an item and of a sub-item, in the order of their
// ItemField and SubField numbers.
const QByteArray ScannedItemColumns = "CATEGORIA, ARTICOLO, RIGA_EDIT, DESCRIZIONE, TIPO_ART, U_M, MANUFATTO";
const QByteArray ItemColumns = ScannedItemColumns + ", ID, PREZZO, MANODOPERA";
const QByteArray ScannedSubColumns = "CATEGORIA, ARTICOLO, SOTTOART, DESCRIZIONE, U_M";
const QByteArray SubColumns = ScannedSubColumns + ", ID, PREZZO, MANODOPERA";

QByteArray SubItemIndexKey(QByteArrayView categoria, QByteArrayView articolo)
{
    return Trim(categoria) + '\n' + Trim(articolo);
}

// Rows of a table in the order of an ORDER BY on some of their columns:
// per row its rowid and two of its values as a dataset holds them. The
// sort keys of all rows share one buffer: a large table costs few
// allocations.
class OrderedRows {
public:
    struct Row {
        int64_t rowid = 0;
        std::array<QByteArray, 2> stored;
        qsizetype keyAt = 0, keyEnd = 0;
    };

    // When every order column collates byte by byte, the rows are read in
    // table order and sorted here, which is much quicker than SQLite's
    // sorter; otherwise SQLite sorts them by the columns' own collations.
    // `step` is called between the rows read.
    OrderedRows(SqliteDb &db, const QByteArray &table, const QList<QByteArray> &order,
                const std::array<QByteArray, 2> &stored, const std::function<void()> &step)
        : m_step(step)
    {
        bool sortHere = std::all_of(order.begin(), order.end(), [&](const QByteArray &column) {
            return db.DeclaredCollation(table, column) == "BINARY";
        });
        const int64_t expected = db.ScalarInt("SELECT max(rowid) FROM " + table);
        if (!(sortHere && Read(db, table, order, stored, false, expected)))
            Read(db, table, order, stored, true, expected);
    }

    qsizetype Size() const { return qsizetype(m_order.size()); }
    const Row &operator[](qsizetype i) const { return m_rows[m_order[size_t(i)]]; }
private:
    QByteArrayView Key(const Row &row) const
    {
        return QByteArrayView(m_keys).sliced(row.keyAt, row.keyEnd - row.keyAt);
    }

    // False when a key would not order as SQLite orders.
    bool Read(SqliteDb &db, const QByteArray &table, const QList<QByteArray> &order,
              const std::array<QByteArray, 2> &stored, bool sqliteSorts, int64_t expected)
    {
        const QByteArray columns = order.join(", ");
        QByteArray sql = "SELECT rowid, " + stored[0] + ", " + stored[1] + ", " + columns + " FROM " + table;
        if (sqliteSorts)
            sql += " ORDER BY " + columns;
        SqliteStatement st(db, sql);
        m_rows.clear();
        m_rows.reserve(size_t(std::clamp<int64_t>(expected, 0, 1 << 22)));
        m_keys.clear();
        m_keys.reserve(qsizetype(m_rows.capacity()) * 48);
        QByteArray value;
        bool exact = true;
        while (st.Step()) {
            m_step();
            Row row;
            row.rowid = st.ColumnInt(0);
            // Runs of equal values share one copy.
            for (size_t v = 0; v < 2; ++v) {
                value.resize(0);
                AppendStored(value, st, 1 + int(v));
                row.stored[v] = !m_rows.empty() && m_rows.back().stored[v] == value ? m_rows.back().stored[v] : value;
            }
            row.keyAt = m_keys.size();
            for (int k = 0; k < order.size(); ++k)
                exact = AppendOrderKey(m_keys, st, 3 + k) && exact;
            row.keyEnd = m_keys.size();
            m_rows.push_back(std::move(row));
        }
        if (!sqliteSorts && !exact)
            return false;
        m_order.resize(m_rows.size());
        for (size_t i = 0; i < m_order.size(); ++i)
            m_order[i] = uint32_t(i);
        // Rows that tie keep the table's order.
        if (!sqliteSorts)
            std::stable_sort(m_order.begin(), m_order.end(),
                             [this](uint32_t a, uint32_t b) { return Key(m_rows[a]) < Key(m_rows[b]); });
        return true;
    }

    const std::function<void()> &m_step;
    std::vector<Row> m_rows;
    std::vector<uint32_t> m_order;
    QByteArray m_keys;
};

} // namespace

ItemSource::ItemSource(SqliteDb &db, std::function<void()> step) : m_db(db), m_step(std::move(step)) {}

ItemSource::~ItemSource() = default;

void ItemSource::Clear()
{
    m_read = m_subRead = false;
    m_codes.reset();
    m_items = {};
    m_subItems = {};
    m_firstSub.clear();
    m_runs.clear();
}

QByteArray ItemSource::ItemKey(QByteArrayView categoria, QByteArrayView articolo)
{
    return PadChars(categoria, 8) + PadChars(articolo, 20);
}

ItemSource::Codes ItemSource::ReadCodes(SqliteDb &db)
{
    Codes read;
    // The codes by their sort keys, a run of equal codes taken once, the
    // runs sorted at the end (keys and codes side by side in two buffers:
    // a list of millions of codes costs few allocations); the pictures by
    // the sort keys of their IDs.
    bool exact =
        db.DeclaredCollation("Voci", "MANUFATTO") == "BINARY" && db.DeclaredCollation("Voci", "ID") == "BINARY";
    struct Run {
        qsizetype keyAt, keyEnd, codeAt, codeEnd;
    };
    std::vector<Run> runs;
    QByteArray keys, codes;
    QMap<QByteArray, QList<int64_t>> pictures;
    SqliteStatement st(db, "SELECT rowid, CATEGORIA = '---', MANUFATTO, ID FROM Voci");
    const auto keyOf = [&keys](const Run &run) {
        return QByteArrayView(keys).sliced(run.keyAt, run.keyEnd - run.keyAt);
    };
    QByteArray key;
    while (exact && st.Step()) {
        const qsizetype keyAt = keys.size();
        exact = AppendOrderKey(keys, st, 2);
        if (!runs.empty() && keyOf(runs.back()) == QByteArrayView(keys).sliced(keyAt)) {
            keys.truncate(keyAt);
        } else {
            const qsizetype codeAt = codes.size();
            AppendStored(codes, st, 2);
            runs.push_back({keyAt, keys.size(), codeAt, codes.size()});
        }
        if (st.ColumnInt(1)) {
            key.resize(0);
            exact = AppendOrderKey(key, st, 3) && exact;
            pictures[key].append(st.ColumnInt(0));
        }
    }
    QList<int64_t> pictureRows;
    if (exact) {
        std::stable_sort(runs.begin(), runs.end(), [&](const Run &a, const Run &b) { return keyOf(a) < keyOf(b); });
        for (size_t r = 0; r < runs.size(); ++r) {
            if (r == 0 || keyOf(runs[r]) != keyOf(runs[r - 1]))
                read.chapters.append(codes.sliced(runs[r].codeAt, runs[r].codeEnd - runs[r].codeAt));
        }
        for (const QList<int64_t> &rowids : std::as_const(pictures))
            pictureRows += rowids;
    } else {
        // Codes that SQLite orders in its own way: those of the items in
        // their order, each run once.
        SqliteStatement ordered(db, "SELECT MANUFATTO FROM Voci ORDER BY MANUFATTO, CATEGORIA, ARTICOLO, ID");
        QByteArray code;
        while (ordered.Step()) {
            code.resize(0);
            AppendStored(code, ordered, 0);
            if (read.chapters.isEmpty() || read.chapters.last() != code)
                read.chapters.append(code);
        }
        SqliteStatement rows(db, "SELECT rowid FROM Voci WHERE CATEGORIA = '---' ORDER BY ID");
        while (rows.Step())
            pictureRows.append(rows.ColumnInt(0));
    }
    // The pictures are read as long as they fit in what the sponsor
    // pictures may take; a picture larger than what is left is not read
    // (SQLite tells a blob's size without reading it).
    SqliteStatement picture(
        db, "SELECT ARTICOLO, CAPITOLI, CASE WHEN length(BANNER) <= ?2 THEN BANNER END FROM Voci WHERE rowid = ?1");
    qint64 left = MaxSponsorBytes;
    for (int64_t rowid : std::as_const(pictureRows)) {
        picture.Reset();
        picture.BindInt(1, rowid);
        picture.BindInt(2, left);
        if (picture.Step() && !picture.ColumnIsNull(2)) {
            Picture found;
            AppendStored(found.code, picture, 0);
            AppendStored(found.type, picture, 1);
            found.data = picture.ColumnBlob(2);
            left -= found.data.size();
            read.pictures.append(found);
        }
    }
    return read;
}

void ItemSource::UseCodes(Codes codes)
{
    m_codes = std::move(codes);
}

void ItemSource::ReadOrder()
{
    if (m_read)
        return;
    m_items.clear();
    if (m_db.IsOpen()) {
        // The order of the Voci dataset: its sort columns, then its key.
        const OrderedRows rows(m_db, "Voci", {"MANUFATTO", "CATEGORIA", "ARTICOLO", "ID"}, {"MANUFATTO", "NULL"},
                                     m_step);
        m_items.reserve(size_t(rows.Size()));
        for (qsizetype i = 0; i < rows.Size(); ++i)
            m_items.push_back({rows[i].stored[0], rows[i].rowid});
    }
    m_read = true;
}

void ItemSource::ReadSubOrder()
{
    if (m_subRead)
        return;
    m_subItems.clear();
    m_firstSub.clear();
    if (m_db.IsOpen()) {
        const OrderedRows rows(m_db, "SottoVoci", {"CATEGORIA", "ARTICOLO", "SOTTOART", "ID"},
                               {"CATEGORIA", "ARTICOLO"}, m_step);
        m_subItems.reserve(size_t(rows.Size()));
        for (qsizetype i = 0; i < rows.Size(); ++i) {
            const OrderedRows::Row &row = rows[i];
            m_subItems.push_back({ItemKey(row.stored[0], row.stored[1]), row.rowid});
            const QByteArray index = SubItemIndexKey(row.stored[0], row.stored[1]);
            if (!m_firstSub.contains(index))
                m_firstSub.insert(index, int(m_subItems.size()) - 1);
        }
    }
    m_subRead = true;
}

int ItemSource::Count()
{
    ReadOrder();
    return int(m_items.size());
}

QByteArrayView ItemSource::Manufatto(int item)
{
    ReadOrder();
    return m_items[size_t(item)].key;
}

int ItemSource::FirstItem(QByteArrayView code)
{
    ReadOrder();
    // The codes are sorted: the first that is not below the code begins the
    // chapter, when it has the code in front.
    const auto it = std::lower_bound(m_items.begin(), m_items.end(), code,
                                     [](const Entry &e, QByteArrayView c) { return QByteArrayView(e.key) < c; });
    return it != m_items.end() && it->key.startsWith(code) ? int(it - m_items.begin()) : -1;
}

const QList<QByteArray> &ItemSource::ChapterCodes()
{
    if (!m_codes)
        m_codes = m_db.IsOpen() ? ReadCodes(m_db) : Codes();
    return m_codes->chapters;
}

const QList<ItemSource::Picture> &ItemSource::Pictures()
{
    ChapterCodes();
    return m_codes->pictures;
}

QList<ItemSource::Record> ItemSource::ReadRows(const QByteArray &table, const QByteArray &columns,
                                               const std::vector<int64_t> &rowids)
{
    const int fields = int(columns.count(',')) + 1;
    QList<Record> records(qsizetype(rowids.size()), Record(fields));
    QHash<int64_t, QList<qsizetype>> wanted;
    for (size_t i = 0; i < rowids.size(); ++i)
        wanted[rowids[i]].append(qsizetype(i));
    std::vector<int64_t> sorted = rowids;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    const QByteArray sql = "SELECT rowid, " + columns + " FROM " + table + " WHERE rowid BETWEEN ?1 AND ?2";
    std::shared_ptr<SqliteStatement> &st = m_runs[sql];
    if (!st)
        st = std::make_shared<SqliteStatement>(m_db, sql);
    // Runs of rows close together are read in one pass; the rows between
    // them that are not wanted cost little. (The gap is taken unsigned: it
    // is exact for any two rowids in order, from one end of their range to
    // the other.)
    constexpr uint64_t MaxGap = 16;
    for (size_t from = 0; from < sorted.size();) {
        size_t to = from;
        while (to + 1 < sorted.size() && uint64_t(sorted[to + 1]) - uint64_t(sorted[to]) <= MaxGap)
            ++to;
        st->Reset();
        st->BindInt(1, sorted[from]);
        st->BindInt(2, sorted[to]);
        while (st->Step()) {
            const auto it = wanted.constFind(st->ColumnInt(0));
            if (it == wanted.constEnd())
                continue;
            Record &record = records[it->first()];
            for (int f = 0; f < fields; ++f)
                AppendStored(record[f], *st, f + 1);
            for (qsizetype again : it->sliced(1))
                records[again] = record;
        }
        from = to + 1;
    }
    st->Reset();
    return records;
}

QList<ItemSource::Item> ItemSource::ReadItems(int first, int end)
{
    ReadOrder();
    ReadSubOrder();
    std::vector<int64_t> rowids;
    for (int i = first; i < end; ++i)
        rowids.push_back(m_items[size_t(i)].rowid);
    const QList<Record> records = ReadRows("Voci", ItemColumns, rowids);

    // The sub-items of every item that has some, each item's in a run.
    std::vector<int64_t> subRowids;
    QList<QPair<qsizetype, qsizetype>> runs; // per item: first and count
    for (const Record &record : records) {
        const qsizetype start = qsizetype(subRowids.size());
        if (StoredFlag(record[ITipoArt])) {
            const QByteArray key = ItemKey(record[ICategoria], record[IArticolo]);
            for (size_t r = size_t(m_firstSub.value(SubItemIndexKey(record[ICategoria], record[IArticolo]),
                                                    int(m_subItems.size())));
                 r < m_subItems.size() && m_subItems[r].key == key; ++r)
                subRowids.push_back(m_subItems[r].rowid);
        }
        runs.append({start, qsizetype(subRowids.size()) - start});
    }
    const QList<Record> subRecords = ReadRows("SottoVoci", SubColumns, subRowids);

    QList<Item> items;
    items.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i)
        items.append({records[i], subRecords.mid(runs[i].first, runs[i].second)});
    return items;
}

void ItemSource::Scan(SqliteStatement &st, const std::function<void(const Fields &)> &visit)
{
    const int fields = st.ColumnCount();
    Fields views(fields);
    QList<QByteArray> reals(fields);
    while (st.Step()) {
        for (int f = 0; f < fields; ++f) {
            // A real number is held as a dataset holds it; any other value
            // is read where SQLite keeps it.
            if (st.ColumnIsReal(f)) {
                reals[f].resize(0);
                AppendStored(reals[f], st, f);
                views[f] = reals[f];
            } else {
                views[f] = st.ColumnView(f);
            }
        }
        visit(views);
    }
}

void ItemSource::ScanItems(SqliteDb &db, int64_t first, int64_t last, const std::function<void(const Fields &)> &visit)
{
    SqliteStatement st(db, "SELECT " + ScannedItemColumns + " FROM Voci WHERE rowid BETWEEN ?1 AND ?2");
    st.BindInt(1, first);
    st.BindInt(2, last);
    Scan(st, visit);
}

void ItemSource::ScanSubItems(SqliteDb &db, const std::function<void(const Fields &)> &visit)
{
    SqliteStatement st(db, "SELECT " + ScannedSubColumns + " FROM SottoVoci");
    Scan(st, visit);
}

void ItemSource::ScanBracketHeadings(SqliteDb &db, const std::function<void(const Fields &)> &visit)
{
    SqliteStatement st(db, "SELECT CATEGORIA, ARTICOLO, RIGA_EDIT, '', TIPO_ART FROM Voci "
                           "WHERE substr(RIGA_EDIT, 1, 1) = '['");
    Scan(st, visit);
}
