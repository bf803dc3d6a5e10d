/*
 * Builds a dBase table file and, when any column has type M, a matching memo file, from records
 * held in memory. The constructor maps each character of the language driver's code page back to
 * its byte, and AddRecord turns each value into cell bytes, moving non-empty memo text into a
 * separate list. Widths and decimals not fixed by a column are derived from every stored cell, so
 * Table and Memo reflect only records added before they run. Both number memo blocks the same way,
 * and Save writes the two files.
 */
#include "dbfwriter.h"

#include "apperror.h"
#include "dbfcodepage.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <charconv>

namespace {

// Memo files are written in blocks of 512 bytes, in both styles.
constexpr int MemoBlockSize = 512;

// The shortest plain decimal that reads back as the same number.
QByteArray NumberText(double value)
{
    // Fixed notation never uses an exponent; if the text does not fit the buffer, the cell is left
    // empty.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return ec == std::errc() ? QByteArray(buffer, end - buffer) : QByteArray();
}

// Width and Table both use this to stop when a cell is wider than its column allows.
[[noreturn]] void TooLong(const DbfColumn &column, qsizetype size)
{
    throw AppError(
        QStringLiteral("Il campo %1 non può contenere %2 caratteri").arg(QString::fromLatin1(column.name)).arg(size));
}

// A failed open or a short write both end in the same error.
void Write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        throw AppError(QStringLiteral("Impossibile scrivere %1").arg(path));
}

} // namespace

DbfWriter::DbfWriter(std::vector<DbfColumn> columns, uint8_t languageDriver, DbfMemoStyle memoStyle)
    : m_columns(std::move(columns)), m_languageDriver(languageDriver), m_memoStyle(memoStyle)
{
    // Bytes are walked from high to low, so when two bytes give the same character the lower byte
    // is inserted last and kept. With no page for the driver the map stays empty.
    const DbfCodePage *page = DbfCodePage::ForDriver(languageDriver);
    for (int b = 255; page && b >= 0; --b) // the lowest byte of a character wins
        m_inverse.insert(page->Char(uint8_t(b)), char(b));
}

QByteArray DbfWriter::Encode(const QByteArray &utf8)
{
    // Without a code page, text goes out as UTF-8 unchanged.
    if (m_inverse.isEmpty())
        return utf8;
    QByteArray out;
    // Each code point missing from the page becomes one '?' and is counted in m_replaced.
    for (const char32_t c : QString::fromUtf8(utf8).toUcs4()) {
        const auto it = m_inverse.constFind(c);
        if (it == m_inverse.constEnd()) {
            out += '?';
            ++m_replaced;
        } else {
            out += *it;
        }
    }
    return out;
}

void DbfWriter::AddRecord(const std::vector<DbfValue> &values, bool deleted)
{
    // Cells start empty and memo slots at -1, meaning the cell holds no memo reference.
    Record record{deleted, std::vector<QByteArray>(m_columns.size()), std::vector<int>(m_columns.size(), -1)};
    // Values beyond the column count are ignored, and columns without a value keep an empty cell.
    for (size_t c = 0; c < m_columns.size() && c < values.size(); ++c) {
        if (m_columns[c].zeroWidth)
            continue;
        const DbfValue &value = values[c];
        QByteArray &cell = record.cells[c];
        if (const auto *text = std::get_if<QByteArray>(&value))
            cell = m_columns[c].bytes ? *text : Encode(*text);
        else if (const auto *number = std::get_if<double>(&value))
            cell = NumberText(*number);
        else if (const auto *flag = std::get_if<bool>(&value))
            cell = *flag ? "T" : "F";
        else if (const auto *date = std::get_if<QDate>(&value))
            cell = date->toString(QStringLiteral("yyyyMMdd")).toLatin1();
        // A text in a memo field goes to the memo file; a number stands
        // there as the block number it is.
        if (m_columns[c].type == 'M' && std::holds_alternative<QByteArray>(value) && !cell.isEmpty()) {
            // The index into m_memos is kept here; Table turns it into a block number.
            record.memo[c] = int(m_memos.size());
            m_memos.push_back(cell);
            cell.clear();
        }
    }
    m_records.push_back(std::move(record));
}

bool DbfWriter::HasMemo() const
{
    return std::any_of(m_columns.begin(), m_columns.end(), [](const DbfColumn &c) { return c.type == 'M'; });
}

// A fixed length wins; otherwise L is 1 and D is 8, and other types take their widest cell, at
// least 1 and for M at least 10. For cells "12.5" and "3", an N column gets width 4.
int DbfWriter::Width(size_t column) const
{
    const DbfColumn &c = m_columns[column];
    if (c.zeroWidth)
        return 0;
    if (c.length > 0)
        return c.length;
    switch (c.type) {
    case 'L': return 1;
    case 'D': return 8;
    default: break;
    }
    qsizetype width = c.type == 'M' ? 10 : 1; // block numbers are written in ten places
    for (const Record &record : m_records)
        width = std::max(width, record.cells[column].size());
    if (width > 254)
        TooLong(c, width);
    return int(width);
}

int DbfWriter::Decimals(size_t column) const
{
    const DbfColumn &c = m_columns[column];
    // Only N and F columns without a fixed length derive decimals; for cells "12.5" and "3.25" the
    // result is 2.
    if (c.length > 0 || (c.type != 'N' && c.type != 'F'))
        return c.decimals;
    qsizetype decimals = 0;
    for (const Record &record : m_records) {
        const qsizetype point = record.cells[column].indexOf('.');
        if (point >= 0)
            decimals = std::max(decimals, record.cells[column].size() - point - 1);
    }
    return int(decimals);
}

QByteArray DbfWriter::MemoBlock(const QByteArray &text) const
{
    QByteArray block;
    if (m_memoStyle == DbfMemoStyle::DBase4) {
        // dBase IV blocks start with an 8-byte prefix whose length field counts the prefix too:
        // 100 bytes of text give 108.
        block = QByteArray("\xFF\xFF\x08\x00", 4) + QByteArray(4, '\0') + text;
        qToLittleEndian<quint32>(text.size() + 8, block.data() + 4);
    } else {
        // dBase III text ends with two 0x1A bytes instead of a prefix.
        block = text + "\x1A\x1A";
    }
    // Rounds up to whole blocks: 108 bytes take 512, 600 take 1024.
    const qsizetype padded = (block.size() + MemoBlockSize - 1) / MemoBlockSize * MemoBlockSize;
    return block + QByteArray(padded - block.size(), '\0');
}

QByteArray DbfWriter::Memo() const
{
    if (!HasMemo())
        return {};
    // Block 0 is the memo header, so the first memo starts at block 1.
    QByteArray memo(MemoBlockSize, '\0');
    for (const QByteArray &text : m_memos)
        memo += MemoBlock(text);
    // With two one-block memos the file is 1536 bytes, so 3 is stored.
    qToLittleEndian<quint32>(memo.size() / MemoBlockSize, memo.data()); // the next free block
    if (m_memoStyle == DbfMemoStyle::DBase4)
        qToLittleEndian<quint16>(MemoBlockSize, memo.data() + 20);
    else
        memo[16] = 0x03;
    return memo;
}

QByteArray DbfWriter::Table(quint32 blankRecords) const
{
    std::vector<int> widths;
    // The first byte of each record is its deletion flag.
    int recordLength = 1;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        widths.push_back(Width(c));
        recordLength += widths.back();
    }
    // Block numbers of the memos, in the order Memo() writes them.
    std::vector<int64_t> blocks;
    // Starts at 1 and advances by each memo's block count exactly as Memo lays them out, so these
    // numbers match the memo file.
    int64_t next = 1;
    for (const QByteArray &text : m_memos) {
        blocks.push_back(next);
        next += MemoBlock(text).size() / MemoBlockSize;
    }

    // 32 header bytes, 32 per column and a terminator: three columns give 129.
    const int headerLength = 32 + 32 * int(m_columns.size()) + 1;
    QByteArray out(headerLength, '\0');
    // 0x03 without memos, 0x83 for dBase III memos, 0x8B for dBase IV.
    out[0] = char(!HasMemo() ? 0x03 : m_memoStyle == DbfMemoStyle::DBase3 ? 0x83 : 0x8B);
    const QDate today = QDate::currentDate();
    out[1] = char(today.year() - 1900);
    out[2] = char(today.month());
    out[3] = char(today.day());
    // The stored count includes the blank records appended below.
    qToLittleEndian<quint32>(quint32(m_records.size()) + blankRecords, out.data() + 4);
    qToLittleEndian<quint16>(headerLength, out.data() + 8);
    qToLittleEndian<quint16>(recordLength, out.data() + 10);
    out[29] = char(m_languageDriver);
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const int at = 32 + 32 * int(c);
        // Names are cut to 10 bytes; the rest of the 11-byte slot stays zero.
        const QByteArray name = m_columns[c].name.left(10);
        std::copy(name.begin(), name.end(), out.begin() + at);
        out[at + 11] = m_columns[c].type;
        out[at + 16] = char(widths[c]);
        out[at + 17] = char(Decimals(c));
    }
    out[headerLength - 1] = 0x0D;

    for (const Record &record : m_records) {
        out += record.deleted ? '*' : ' ';
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const int memo = record.memo[c];
            const QByteArray cell = memo >= 0 ? QByteArray::number(blocks[size_t(memo)]) : record.cells[c];
            if (cell.size() > widths[c])
                TooLong(m_columns[c], cell.size());
            const QByteArray pad(widths[c] - cell.size(), ' ');
            // N, F and M cells are padded on the left, all others on the right.
            const bool right = QByteArrayView("NFM").contains(m_columns[c].type);
            out += right ? pad + cell : cell + pad;
        }
    }
    // Blank records are all spaces, so their flag marks them as not deleted.
    out += QByteArray(qsizetype(blankRecords) * recordLength, ' ');
    // The table ends with a 0x1A byte.
    out += '\x1A';
    return out;
}

void DbfWriter::Save(const QString &folder, const QString &baseName, const QString &tableExt,
                     const QString &memoExt) const
{
    // The memo file is written only when some column has type M, matching the flag in the table
    // header.
    Write(QDir(folder).filePath(baseName + QLatin1Char('.') + tableExt), Table());
    if (HasMemo())
        Write(QDir(folder).filePath(baseName + QLatin1Char('.') + memoExt), Memo());
}
