/*
 * Fills databases whose size stays within the row bounds but holds far more than a book can show.
 * A fixed set of 512 sentences is built once from the vocabulary, and HostileText strings them
 * together by seed to any length. WriteTitles fills every chapter slot with long titles.
 * WriteItems inserts items through one prepared statement, taking each item's chapter code and
 * description from callbacks. OverfullList wraps the chosen fill in table creation and a single
 * transaction.
 */
#include "hostilelists.h"

#include "pricelistschema.h"
#include "sqlite/sqlitedb.h"
#include "vocabulary.h"

#include <QList>
#include <QRandomGenerator>

namespace {

constexpr int Items = 1'990'000;

template <size_t N>
const char *Pick(const char *const (&words)[N], QRandomGenerator &random)
{
    // bounded(N) returns an index from 0 to N - 1, so every word of the array can be picked.
    return words[random.bounded(quint32(N))];
}

// Sentences of the vocabulary, from which the texts are drawn.
const QList<QByteArray> &Sentences()
{
    // The static is built on the first call only, with seed 1, so the 512 sentences and therefore
    // every HostileText are the same on each run.
    static const QList<QByteArray> sentences = [] {
        QRandomGenerator random(1);
        QList<QByteArray> made;
        for (int s = 0; s < 512; ++s) {
            made.append(QByteArray(Pick(Vocabulary::Openings, random)) + ' ' + Pick(Vocabulary::Objects, random) +
                        ' ' + Pick(Vocabulary::Manners, random) + ", " + Pick(Vocabulary::Included, random) + ". ");
        }
        return made;
    }();
    return sentences;
}

// Every title slot of the three levels, each title 255 characters long.
void WriteTitles(SqliteDb &db)
{
    SqliteStatement insert(db, "INSERT INTO Capitoli (CHIAVE, N_ORDINE, COD_MANU, DES_MANU, CORPO) "
                               "VALUES (?1, printf('%04d', ?1), ?2, ?3, 0)");
    for (int key = 1; key <= PriceListSchema::CapitoliRows; ++key) {
        // Keys run level by level: with S slots per level, keys 1 to S are level 1 and key S + 1
        // is level 2, slot 1.
        const int level = (key - 1) / PriceListSchema::SlotsPerLevel + 1;
        const int slot = (key - 1) % PriceListSchema::SlotsPerLevel + 1;
        const QByteArray title = "CAPITOLO " + QByteArray::number(level) + "." + QByteArray::number(slot) + " " +
                                 HostileText(255, quint32(key));
        insert.BindInt(1, key);
        // COD_MANU is three blanks for each level below the first, then the slot in three digits:
        // level 2, slot 7 gives "   007".
        insert.BindText(2, QByteArray(3 * (level - 1), ' ') + QByteArray::number(slot).rightJustified(3, '0'));
        // The prefix plus 255 bytes of text is longer than 255, so only its first 255 bytes are
        // stored.
        insert.BindText(3, title.left(255));
        insert.Step();
        // Reset after each Step lets the same prepared statement insert the next row.
        insert.Reset();
    }
}

// Items of the chapter codes and descriptions given, priced, without
// sub-items.
void WriteItems(SqliteDb &db, int count, const std::function<QByteArray(int)> &manufatto,
                const std::function<QByteArray(int)> &description)
{
    SqliteStatement insert(db, "INSERT INTO Voci (ID, SELEZIONE, CATEGORIA, ARTICOLO, MANUFATTO, RIGA_EDIT, "
                               "DESCRIZIONE, TIPO_ART, U_M, PREZZO, MANODOPERA) "
                               "VALUES (?1, 0, 'H', printf('%07d', ?1), ?2, '', ?3, 0, 'm', 12.5, 30)");
    for (int i = 0; i < count; ++i) {
        insert.BindInt(1, i + 1);
        insert.BindText(2, manufatto(i));
        insert.BindText(3, description(i));
        insert.Step();
        insert.Reset();
    }
}

// Each positive group becomes three digits and zero groups are skipped: Code(12, 5, 1) is
// "012005001" and Code(1, 2, 0) is "001002".
QByteArray Code(int level1, int level2, int level3)
{
    QByteArray code;
    for (int group : {level1, level2, level3}) {
        if (group > 0)
            code += QByteArray::number(group).rightJustified(3, '0');
    }
    return code;
}

// 998 chapters on the first level, 998 under each of them, and one or two
// on the third level under each of those: every item a chapter of its own.
void MillionsOfChapters(SqliteDb &db)
{
    constexpr int Groups = 998;
    WriteTitles(db);
    WriteItems(
        db, Items,
        [](int i) {
            // i modulo 998² chooses the first two levels, and i / 998² chooses level 3. Since
            // 1,990,000 < 2 × 996,004, level 3 is only 1 or 2. For example i = 999 gives
            // "002002001", and i = 996,004 gives "001001002".
            const int level2 = i % (Groups * Groups);
            return Code(level2 / Groups + 1, level2 % Groups + 1, i / (Groups * Groups) + 1);
        },
        [](int i) { return "Voce " + QByteArray::number(i + 1); });
}

void OneHugeChapter(SqliteDb &db)
{
    WriteTitles(db);
    WriteItems(
        db, Items, [](int) { return QByteArray("001"); },
        [](int i) { return HostileText(900, quint32(i)); });
}

void HugeDescriptions(SqliteDb &db)
{
    WriteTitles(db);
    WriteItems(
        db, 4, [](int) { return QByteArray("001"); },
        [](int i) { return HostileText(450'000'000, quint32(i)); });
}

} // namespace

QByteArray HostileText(qsizetype bytes, quint32 seed)
{
    const QList<QByteArray> &sentences = Sentences();
    QRandomGenerator random(seed);
    QByteArray text;
    text.reserve(bytes + 512);
    // Whole sentences are appended until the text reaches `bytes`, which may run past it.
    while (text.size() < bytes)
        text += sentences[random.bounded(quint32(sentences.size()))];
    // Cut at a character's start, the bytes made up with blanks.
    qsizetype end = bytes;
    // The text is cut back to a character's start, then padded with blanks so the result is
    // exactly `bytes` long.
    while (end > 0 && (uchar(text[end]) & 0xC0) == 0x80)
        --end;
    text.truncate(end);
    text.append(bytes - end, ' ');
    return text;
}

std::function<void(SqliteDb &)> OverfullList(const QString &kind)
{
    // Chooses the fill by kind, or nullptr for any other kind, which becomes an empty function.
    const std::function<void(SqliteDb &)> fill = kind == QStringLiteral("capitoli-milioni")     ? MillionsOfChapters
                                                 : kind == QStringLiteral("capitolo-enorme")    ? OneHugeChapter
                                                 : kind == QStringLiteral("descrizioni-enormi") ? HugeDescriptions
                                                                                                : nullptr;
    if (!fill)
        return {};
    // The returned function creates the tables and then runs the fill inside one transaction,
    // committed only after the fill returns.
    return [fill](SqliteDb &db) {
        PriceListSchema::CreateTables(db);
        SqliteTransaction transaction(db);
        fill(db);
        transaction.Commit();
    };
}
