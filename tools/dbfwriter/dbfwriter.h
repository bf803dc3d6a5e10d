#pragma once

// Writes dBase III and IV tables with their memo files, as price lists of
// the old format hold them: for the generator's "--dbase" files and for
// test fixtures. Texts are given as UTF-8 and written in the table's code
// page; a character the code page lacks is written as "?". With a driver
// the reader refuses, texts are written as their UTF-8 bytes.

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

struct DbfColumn {
    QByteArray name;
    char type = 'C'; // C, N, F, L, D or M
    int length = 0;  // 0: as long as the longest value needs
    int decimals = 0; // of a number field of a given length
    bool bytes = false; // a code: its texts written byte for byte, not encoded
    bool zeroWidth = false; // written 0 bytes wide, its values left out: a damaged table
};

// A blank, a text (written as it stands in any field, so tests can put
// anything there), a number, a flag or a date.
using DbfValue = std::variant<std::monostate, QByteArray, double, bool, QDate>;

enum class DbfMemoStyle {
    DBase3, // texts ended by 1A 1A in blocks of 512 bytes
    DBase4, // blocks with a header FF FF 08 00 and the text's length
};

// Language drivers of the code pages the reader knows.
inline constexpr uint8_t DbfWindows1252 = 0x03;
inline constexpr uint8_t DbfDos850 = 0x02;
inline constexpr uint8_t DbfDos437 = 0x01;
inline constexpr uint8_t DbfDos852 = 0x64;

class DbfWriter {
public:
    explicit DbfWriter(std::vector<DbfColumn> columns, uint8_t languageDriver = DbfWindows1252,
                       DbfMemoStyle memoStyle = DbfMemoStyle::DBase4);

    void AddRecord(const std::vector<DbfValue> &values, bool deleted = false);

    // The table file and the memo file (empty without memo fields). Raises
    // AppError for a value longer than its field can hold. The table may
    // have `blankRecords` blank records after the records added.
    QByteArray Table(quint32 blankRecords = 0) const;
    QByteArray Memo() const;
    // Characters written as "?" so far.
    int Replaced() const { return m_replaced; }

    // Writes baseName + "." + tableExt (and the memo file with memoExt)
    // into folder; raises AppError when it cannot.
    void Save(const QString &folder, const QString &baseName, const QString &tableExt = QStringLiteral("DBF"),
              const QString &memoExt = QStringLiteral("DBT")) const;

private:
    QByteArray Encode(const QByteArray &utf8);
    QByteArray MemoBlock(const QByteArray &text) const;
    int Width(size_t column) const;
    // The decimals of a number field: as many as its values have, unless
    // the field's length is given.
    int Decimals(size_t column) const;
    bool HasMemo() const;

    std::vector<DbfColumn> m_columns;
    uint8_t m_languageDriver;
    DbfMemoStyle m_memoStyle;
    struct Record {
        bool deleted = false;
        std::vector<QByteArray> cells; // each field's bytes before padding
        std::vector<int> memo;         // per field: its text in m_memos, or -1
    };
    std::vector<Record> m_records;
    // The memo texts in code-page bytes; block numbers are given when the
    // memo file is written, in this order.
    std::vector<QByteArray> m_memos;
    int m_replaced = 0;
    QHash<char32_t, char> m_inverse; // the code page's byte of each character
};
