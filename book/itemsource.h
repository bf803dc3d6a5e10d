#pragma once

// The items and sub-items of the open price list, read a chapter at a time.
// What the opening reads is only the chapter codes that the items carry.
// The order of the items (that of the Voci dataset: chapter code,
// category, article, ID) is read when a chapter is first loaded, and an
// item's fields and its sub-items by row when its chapter is loaded, in the
// order and with the values that the whole-table datasets give.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SqliteDb;
class SqliteStatement;

class ItemSource {
public:
    // The fields read of an item (Voci) and of a sub-item (SottoVoci); a
    // scan reads only those before IId (SId).
    enum ItemField {
        ICategoria, IArticolo, IRigaEdit, IDescrizione, ITipoArt, IUm, IManufatto, IId, IPrezzo, IManodopera
    };
    enum SubField { SCategoria, SArticolo, SSottoart, SDescrizione, SUm, SId, SPrezzo, SManodopera };
    using Record = QList<QByteArray>;

    // `step` is called between the rows of a long read of the items' order.
    explicit ItemSource(SqliteDb &db, std::function<void()> step = [] {});
    ~ItemSource();

    // Forgets what was read: the list was closed, or opened again.
    void Clear();

    // A cover or chapter sponsor picture (an item of category "---"): its
    // code ("<TITOLO>" or a chapter's), its type and its bytes.
    struct Picture {
        QByteArray code, type, data;
    };
    // The chapter codes the items carry, each once, in the items' order
    // (what the chapter tree is made of), and the cover and chapter
    // pictures by ID: one pass over the items' codes, which may be made on a
    // connection of its own, in a thread of its own.
    struct Codes {
        QList<QByteArray> chapters;
        QList<Picture> pictures;
    };
    static Codes ReadCodes(SqliteDb &db);
    // Codes read ahead from the same file, in place of reading them.
    void UseCodes(Codes codes);
    const QList<QByteArray> &ChapterCodes();
    const QList<Picture> &Pictures();

    // The items in order (read at the first call) and their chapter codes.
    int Count();
    QByteArrayView Manufatto(int item);
    // The first item whose chapter code begins with code (the items of a
    // chapter follow it); -1 when none does.
    int FirstItem(QByteArrayView code);

    // The items first to end - 1, each with its sub-items when it has some
    // (TIPO_ART set): the sub-items that follow the first one with the
    // item's category and article (trailing blanks aside) while their
    // padded key is the item's. The rows are read a run of the table at a
    // time, so a chapter costs a few passes, not a search per row.
    struct Item {
        Record record;
        QList<Record> subItems;
    };
    QList<Item> ReadItems(int first, int end);

    // The items (sub-items) whose rowids lie from first to last, in table
    // order, their fields up to IId (SId) read as ReadItems reads them: one
    // pass over a run of the table, on a connection that may be one of its
    // own in a thread of its own; the values valid for the call only.
    using Fields = QList<QByteArrayView>;
    static void ScanItems(SqliteDb &db, int64_t first, int64_t last, const std::function<void(const Fields &)> &visit);
    static void ScanSubItems(SqliteDb &db, const std::function<void(const Fields &)> &visit);
    // The items whose heading begins with "[", in table order, their fields
    // up to ITipoArt read as ScanItems reads them but for the description,
    // which is left empty.
    static void ScanBracketHeadings(SqliteDb &db, const std::function<void(const Fields &)> &visit);

    // The padded key of an item: CATEGORIA to 8 characters, ARTICOLO to 20
    // (characters, not bytes: the codes are UTF-8).
    static QByteArray ItemKey(QByteArrayView categoria, QByteArrayView articolo);

private:
    struct Entry {
        QByteArray key; // Voci: MANUFATTO; SottoVoci: the padded item key
        int64_t rowid = 0;
    };
    void ReadOrder();
    void ReadSubOrder();
    // Rows of a table by rowid, in the order asked for.
    QList<Record> ReadRows(const QByteArray &table, const QByteArray &columns, const std::vector<int64_t> &rowids);
    static void Scan(SqliteStatement &st, const std::function<void(const Fields &)> &visit);

    SqliteDb &m_db;
    std::function<void()> m_step;
    std::optional<Codes> m_codes;
    bool m_read = false;
    std::vector<Entry> m_items;
    bool m_subRead = false;
    std::vector<Entry> m_subItems;
    // First sub-item of every item, by its category and article trimmed.
    QHash<QByteArray, int> m_firstSub;
    // The statements that read runs of rows, by their SQL.
    QHash<QByteArray, std::shared_ptr<SqliteStatement>> m_runs;
};
