// A list is refused at the opening when its tree would hold more chapters
// than the book can, or when a chapter would show more rows or more text
// than one load can lay out: what is counted is what the book would hold,
// the sub-items shown under every item that shares their key included, not
// what the tables hold.

#include "bookfixture.h"
#include "chaptersize.h"

namespace {

class ChapterSizeTest : public BookFixture {
public:
    // Opens the list and shows the book start, as the shell does: the
    // refusal's message, or empty.
    QString Opening()
    {
        list.reset();
        book = std::make_unique<TBoock>(host);
        lActivateCerca = false;
        try {
            for (int code : {BookCmdInit, BookCmdOpenDatabase, BookCmdBuildChapters, BookCmdActivate})
                Command(code);
        } catch (const AppError &e) {
            return e.message();
        }
        return {};
    }

    // `count` items in the chapter `code` sharing one key, with sub-items
    // when `shown`, their descriptions empty.
    void AddItems(int count, const QByteArray &code, bool shown, const QByteArray &articolo = "K")
    {
        SqliteStatement st(list->db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                                     "INSERT INTO Voci (CATEGORIA, ARTICOLO, MANUFATTO, DESCRIZIONE, TIPO_ART, U_M) "
                                     "SELECT 'K', ?2, ?3, '', ?4, 'm' FROM n");
        st.BindInt(1, count);
        st.BindText(2, articolo);
        st.BindText(3, code);
        st.BindInt(4, shown ? 1 : 0);
        st.Step();
    }

    // `count` sub-items of the key of AddItems, each of a description of
    // `bytes` bytes.
    void AddSubItems(int count, int bytes, const QByteArray &articolo = "K")
    {
        SqliteStatement st(list->db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                                     "INSERT INTO SottoVoci (CATEGORIA, ARTICOLO, SOTTOART, DESCRIZIONE, U_M) "
                                     "SELECT 'K', ?2, printf('%03d', i % 1000), substr(?3, 1), 'm' FROM n");
        st.BindInt(1, count);
        st.BindText(2, articolo);
        st.BindText(3, QByteArray(bytes, 'x'));
        st.Step();
    }
};

// Chapters on two levels: `items` level-2 chapters, 998 to a level-1
// chapter.
TEST_F(ChapterSizeTest, ATreeOfMoreChaptersThanTheBookHoldsIsRefused)
{
    const struct {
        int items;
        qsizetype chapters; // 0: refused
    } cases[] = {
        {99'899, 100'000}, // 99,899 of level 2 under 101 of level 1
        {99'900, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.items);
        book.reset();
        list = std::make_unique<PriceListFixture>(PriceListDb::TariffaPath(1));
        list->AddNumberedCapitoli(2997);
        SqliteStatement st(list->db, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
                                     "INSERT INTO Voci (CATEGORIA, ARTICOLO, MANUFATTO, U_M) "
                                     "SELECT 'A', i, printf('%03d%03d', i / 998 + 1, i % 998 + 1), 'm' FROM n");
        st.BindInt(1, c.items);
        st.Step();
        const QString refusal = Opening();
        if (c.chapters > 0) {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(book->ChapterList.size(), c.chapters);
            EXPECT_EQ(book->NodeData.size(), c.chapters);
        } else {
            EXPECT_EQ(refusal, "Il prezzario ha 100.001 capitoli, più di quanti il programma possa mostrarne "
                               "(al massimo 100.000).");
            EXPECT_TRUE(book->ChapterList.isEmpty());
        }
    }
}

// A chapter shows every item whose code begins with its own and, under each
// item with sub-items, every sub-item of its key: a few hundred rows of
// the tables can make a chapter of half a million rows, or of hundreds of
// MB of text. The bounds hold for each chapter that shows its items (a
// chapter with sub-chapters shows their index), and for a list without
// chapters, which shows all its items at once.
TEST_F(ChapterSizeTest, AChapterIsMeasuredByTheRowsAndTheTextItShows)
{
    const int MB = 1 << 20;
    struct Case {
        const char *what;
        std::function<void(ChapterSizeTest &)> make;
        QString refusal = {}; // empty: the list opens
    };
    const Case cases[] = {
        {"500 items each showing 999 sub-items: 500,000 rows",
         [](ChapterSizeTest &t) {
             t.AddItems(500, "001", true);
             t.AddSubItems(999, 0);
         }},
        {"and one item more",
         [](ChapterSizeTest &t) {
             t.AddItems(500, "001", true);
             t.AddItems(1, "001", false, "L");
             t.AddSubItems(999, 0);
         },
         "Il capitolo 001 ha 500.001 righe di voci e sottovoci, più di quante il programma possa mostrarne in un "
         "capitolo (al massimo 500.000)."},
        {"the same without chapters",
         [](ChapterSizeTest &t) {
             t.AddItems(500, "", true);
             t.AddItems(1, "", false, "L");
             t.AddSubItems(999, 0);
         },
         "Il prezzario, che non ha capitoli, ha 500.001 righe di voci e sottovoci, più di quante il programma possa "
         "mostrarne in una volta (al massimo 500.000)."},
        {"items without sub-items show none of their key's",
         [](ChapterSizeTest &t) {
             t.AddItems(1000, "001", false);
             t.AddSubItems(999, 0);
         }},
        {"128 items each showing a sub-item of 1 MB",
         [&](ChapterSizeTest &t) {
             t.AddItems(128, "001", true);
             t.AddSubItems(1, MB);
         }},
        {"129 of them",
         [&](ChapterSizeTest &t) {
             t.AddItems(129, "001", true);
             t.AddSubItems(1, MB);
         },
         "Il capitolo 001 ha 129 MB di descrizioni, più di quanti il programma possa mostrarne in un capitolo "
         "(al massimo 128 MB)."},
        {"two sub-chapters of 128 MB each, their chapter an index",
         [&](ChapterSizeTest &t) {
             t.AddItems(128, "001001", true);
             t.AddItems(128, "001002", true);
             t.AddSubItems(1, MB);
         }},
        {"a sub-chapter over the bound",
         [&](ChapterSizeTest &t) {
             t.AddItems(128, "001001", true);
             t.AddItems(129, "001002", true);
             t.AddSubItems(1, MB);
         },
         "Il capitolo 001002 ha 129 MB di descrizioni, più di quanti il programma possa mostrarne in un capitolo "
         "(al massimo 128 MB)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        book.reset();
        list = std::make_unique<PriceListFixture>(PriceListDb::TariffaPath(1));
        list->AddNumberedCapitoli(2997);
        c.make(*this);
        EXPECT_EQ(Opening(), c.refusal);
        EXPECT_EQ(book->ChapterList.isEmpty(), !c.refusal.isEmpty());
    }
}

} // namespace
