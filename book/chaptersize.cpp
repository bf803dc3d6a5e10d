#include "chaptersize.h"

#include "apperror.h"
#include "clipunit.h"
#include "sqlite/dataset.h"
#include "sqlite/sqlitedb.h"

#include <QLocale>
#include <future>

namespace {

// A value as the dataset holds it.
QByteArrayView Stored(const SqliteStatement &st, int col, QByteArray &buffer)
{
    if (!st.ColumnIsReal(col))
        return st.ColumnView(col);
    buffer.resize(0);
    AppendStored(buffer, st, col);
    return buffer;
}

// The hash of an item's or sub-item's padded key. Two padded keys are
// equal when their codes, cut to 8 and 20 characters, are equal but for
// blanks at their ends: the hash is of those.
size_t KeyHash(QByteArrayView categoria, QByteArrayView articolo)
{
    const auto cut = [](QByteArrayView code, int chars) {
        code = LeftCharsView(code, chars);
        while (code.endsWith(' '))
            code.chop(1);
        return code;
    };
    return qHashMulti(0, cut(categoria, 8), cut(articolo, 20));
}

// The rows and the descriptions' bytes of the sub-items, by the hash of
// their padded key: an item shows at most those that share its key (two
// keys of one hash are counted together, which only overstates).
using SubItemLoads = QHash<size_t, LoadSize>;

SubItemLoads ReadSubItems(const QString &path)
{
    SqliteDb db;
    db.Open(path);
    SubItemLoads loads;
    SqliteStatement st(db, "SELECT DESCRIZIONE, CATEGORIA, ARTICOLO FROM SottoVoci");
    QByteArray categoria, articolo;
    while (st.Step())
        loads[KeyHash(Stored(st, 1, categoria), Stored(st, 2, articolo))] += {1, st.ColumnView(0).size()};
    return loads;
}

QString Number(int64_t value)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(qlonglong(value));
}

// Bytes in MB, rounded up: a text over the bound never reads as the bound.
QString Megabytes(int64_t bytes)
{
    return Number((bytes + (int64_t(1) << 20) - 1) >> 20) + QStringLiteral(" MB");
}

// Who holds the rows, and how the program shows them: a chapter, or a list
// without chapters whose items are shown all together.
QString Holder(const QByteArray &code)
{
    return code.isEmpty() ? QStringLiteral("Il prezzario, che non ha capitoli,")
                          : QStringLiteral("Il capitolo %1").arg(QString::fromUtf8(code));
}

QString Shown(const QByteArray &code)
{
    return code.isEmpty() ? QStringLiteral("in una volta") : QStringLiteral("in un capitolo");
}

} // namespace

CodeLoads ReadCodeLoads(SqliteDb &db)
{
    std::future<SubItemLoads> subItems = std::async(std::launch::async, ReadSubItems, db.Path());
    CodeLoads loads;
    std::vector<std::pair<QByteArray, size_t>> withSubItems; // an item's code, its key's hash
    SqliteStatement st(db, "SELECT MANUFATTO, DESCRIZIONE, TIPO_ART, CATEGORIA, ARTICOLO FROM Voci");
    QByteArray code, tipoArt, categoria, articolo;
    auto at = loads.end();
    while (st.Step()) {
        // The items of a code mostly follow one another.
        const QByteArrayView stored = Stored(st, 0, code);
        if (at == loads.end() || at.key() != stored) {
            const QByteArray key = stored.toByteArray();
            at = loads.find(key);
            if (at == loads.end())
                at = loads.insert(key, {});
        }
        *at += {1, st.ColumnView(1).size()};
        if (StoredFlag(Stored(st, 2, tipoArt)))
            withSubItems.emplace_back(at.key(), KeyHash(Stored(st, 3, categoria), Stored(st, 4, articolo)));
    }
    const SubItemLoads shown = subItems.get();
    for (const auto &[itemCode, key] : withSubItems)
        loads[itemCode] += shown.value(key);
    return loads;
}

void CheckChapterCount(int64_t chapters)
{
    if (chapters <= MaxChapters)
        return;
    throw AppError(QStringLiteral("Il prezzario ha %1 capitoli, più di quanti il programma possa mostrarne "
                                  "(al massimo %2).")
                       .arg(Number(chapters), Number(MaxChapters)));
}

void CheckChapterLoad(const QByteArray &code, const LoadSize &load)
{
    if (load.rows > MaxChapterRows)
        throw AppError(QStringLiteral("%1 ha %2 righe di voci e sottovoci, più di quante il programma possa "
                                      "mostrarne %3 (al massimo %4).")
                           .arg(Holder(code), Number(load.rows), Shown(code), Number(MaxChapterRows)));
    if (load.textBytes > MaxChapterTextBytes)
        throw AppError(QStringLiteral("%1 ha %2 di descrizioni, più di quanti il programma possa mostrarne %3 "
                                      "(al massimo %4).")
                           .arg(Holder(code), Megabytes(load.textBytes), Shown(code), Megabytes(MaxChapterTextBytes)));
}

void CheckDescription(int64_t bytes)
{
    if (bytes <= MaxChapterTextBytes)
        return;
    throw AppError(QStringLiteral("Una descrizione del prezzario è di %1, più di quanto il programma possa mostrare "
                                  "in un capitolo (al massimo %2).")
                       .arg(Megabytes(bytes), Megabytes(MaxChapterTextBytes)));
}
