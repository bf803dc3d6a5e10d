/*
 * Builds small price-list SQLite databases for tests. The constructor deletes any file at the
 * path, creates a new database and lays down the schema's tables; the Add methods then insert
 * chapters, items, sub-items and pictures. Each batch except pictures runs in one transaction,
 * with one prepared statement that is reset between rows. FixtureItem and FixtureSubItem each
 * carry one row, with defaults for the columns most tests leave alone. The free functions help
 * compare results: a text dump of every table and a file's SHA-256. A third makes picture bytes to
 * store.
 */
#pragma once

// Small price-list databases built row by row for tests, with the same
// table definitions as every real one.

#include "pricelistschema.h"
#include "sqlite/sqlitedb.h"

#include <QByteArray>
#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QFile>
#include <QList>
#include <QString>

struct FixtureItem {
    QByteArray manufatto;
    QByteArray categoria = "A";
    QByteArray articolo;
    QByteArray um = "m";
    double prezzo = 1;
    QByteArray descrizione = {}; // "Descrizione di " + articolo when empty
    bool tipoArt = false;
    double manodopera = 0;
    QByteArray rigaEdit = {};
};

struct FixtureSubItem {
    QByteArray categoria;
    QByteArray articolo;
    QByteArray sottoart;
    QByteArray descrizione;
    QByteArray um = "m";
    double prezzo = 0;
    double manodopera = 0;
};

class PriceListFixture {
public:
    explicit PriceListFixture(const QString &path)
    {
        // Removed first so that the database is always built afresh from the schema and holds no
        // rows left from an earlier run.
        QFile::remove(path);
        db.Create(path);
        PriceListSchema::CreateTables(db);
    }

    // Capitoli rows numbered from 1 with the given titles; CORPO set on
    // every title that starts with "*".
    void AddCapitoli(const QList<QByteArray> &titles)
    {
        SqliteTransaction tx(db);
        SqliteStatement st(db, "INSERT INTO Capitoli (CHIAVE, N_ORDINE, DES_MANU, CORPO) VALUES (?,?,?,?)");
        // Keys continue from the number of rows already there. With 3 rows, the next titles get
        // keys 4, 5, … and orders "0004", "0005", ….
        int key = int(db.ScalarInt("SELECT count(*) FROM Capitoli"));
        for (const QByteArray &title : titles) {
            ++key;
            st.BindInt(1, key);
            // N_ORDINE is the key padded to four digits: key 12 gives "0012".
            st.BindText(2, QByteArray::number(key).rightJustified(4, '0'));
            st.BindText(3, title);
            // "*Opere" gets CORPO 1; "Opere" gets 0.
            st.BindInt(4, title.startsWith('*') ? 1 : 0);
            st.Step();
            // Reset clears the step so that the same statement can take the next row's bindings.
            st.Reset();
        }
        tx.Commit();
    }

    // n Capitoli rows titled "T1", "T2", ...
    void AddNumberedCapitoli(int n)
    {
        QList<QByteArray> titles;
        for (int i = 1; i <= n; ++i)
            titles.append("T" + QByteArray::number(i));
        AddCapitoli(titles);
    }

    void AddVoci(const QList<FixtureItem> &items)
    {
        SqliteTransaction tx(db);
        // SELEZIONE is 1 for every item inserted here; the other ten columns are bound in order.
        SqliteStatement st(db, "INSERT INTO Voci (SELEZIONE, CATEGORIA, ARTICOLO, MANUFATTO, DESCRIZIONE, "
                               "U_M, PREZZO, TIPO_ART, BANNER, MANODOPERA, RIGA_EDIT) VALUES (1,?,?,?,?,?,?,?,?,?,?)");
        for (const FixtureItem &item : items) {
            st.BindText(1, item.categoria);
            st.BindText(2, item.articolo);
            st.BindText(3, item.manufatto);
            st.BindText(4, item.descrizione.isEmpty() ? "Descrizione di " + item.articolo : item.descrizione);
            st.BindText(5, item.um);
            st.BindDouble(6, item.prezzo);
            st.BindInt(7, item.tipoArt ? 1 : 0);
            // BANNER gets the bytes "\x89PNG-" followed by the article code, so each item's value
            // differs.
            st.BindBlob(8, "\x89PNG-" + item.articolo);
            st.BindDouble(9, item.manodopera);
            st.BindText(10, item.rigaEdit);
            st.Step();
            st.Reset();
        }
        tx.Commit();
    }

    void AddSottoVoci(const QList<FixtureSubItem> &subItems)
    {
        SqliteTransaction tx(db);
        SqliteStatement st(db, "INSERT INTO SottoVoci (CATEGORIA, ARTICOLO, SOTTOART, DESCRIZIONE, U_M, PREZZO, "
                               "MANODOPERA) VALUES (?,?,?,?,?,?,?)");
        for (const FixtureSubItem &sub : subItems) {
            st.BindText(1, sub.categoria);
            st.BindText(2, sub.articolo);
            st.BindText(3, sub.sottoart);
            st.BindText(4, sub.descrizione);
            st.BindText(5, sub.um);
            st.BindDouble(6, sub.prezzo);
            st.BindDouble(7, sub.manodopera);
            st.Step();
            st.Reset();
        }
        tx.Commit();
    }

    // A sponsor picture: "<TITOLO>" for the cover, or a level-1 chapter code.
    void AddPicture(const QByteArray &articolo, const QByteArray &type, const QByteArray &data)
    {
        // One row with no transaction. CATEGORIA '---' and an empty MANUFATTO are fixed; CAPITOLI
        // holds the type.
        SqliteStatement st(db, "INSERT INTO Voci (CATEGORIA, ARTICOLO, MANUFATTO, CAPITOLI, BANNER) "
                               "VALUES ('---',?,'',?,?)");
        st.BindText(1, articolo);
        st.BindText(2, type);
        st.BindBlob(3, data);
        st.Step();
    }

    SqliteDb db;
};

// Every table's rows as text, in key order: equal dumps mean equal data.
inline QByteArray DumpDatabase(SqliteDb &db)
{
    QByteArray dump;
    for (const char *table : PriceListSchema::TableNames) {
        // Sorting by the first column makes the dump independent of insertion order wherever that
        // column is unique.
        SqliteStatement st(db, "SELECT * FROM " + QByteArray(table) + " ORDER BY 1");
        dump += QByteArray(table) + "\n";
        while (st.Step()) {
            for (int c = 0; c < st.ColumnCount(); ++c)
                dump += (st.ColumnIsNull(c) ? QByteArray("<null>") : st.ColumnBlob(c)) + "|";
            dump += "\n";
        }
    }
    return dump;
}

inline QByteArray FileHash(const QString &path)
{
    QFile file(path);
    // An unreadable file hashes to an empty array.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A small picture in the given format ("PNG", "JPG").
inline QByteArray PictureBytes(const char *format, QColor colour = Qt::darkCyan, QSize size = {35, 50})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The encoded image is written straight into bytes through the buffer.
    image.save(&buffer, format);
    return bytes;
}
