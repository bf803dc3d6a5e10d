/*
 * Reads dBase tables straight from memory-mapped files. Open maps the table, parses its header and
 * field descriptors, maps the memo file if the table needs one, and moves to the first live
 * record. Any failure along the way closes everything and rethrows. Moving between records only
 * re-slices the mapped bytes. Each typed read goes through CheckedField, then Cell or Memo, and
 * every read is bounded by Slice, which raises through Raise instead of reading past the data.
 */
#include "dbftable.h"

#include "apperror.h"
#include "clipunit.h"
#include "files.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr int64_t HeaderSize = 32;
constexpr int64_t DescriptorSize = 32;
// A descriptor that starts with this byte ends the field list.
constexpr char EndOfDescriptors = 0x0D;
// The first byte of every record is this mark when the record is deleted.
constexpr char DeletedMark = '*';
constexpr char EndOfMemo = 0x1A;
// A dBase III table with memo fields; its memo blocks are 512 bytes.
constexpr uint8_t DBase3WithMemo = 0x83;
constexpr int64_t DBase3MemoBlock = 512;
// The most of a memo that a number is read from: more than any number
// field holds.
constexpr int64_t NumberBytes = 254;

// Both spaces and NUL bytes count as padding when trimming.
bool Blank(char c)
{
    return c == ' ' || c == '\0';
}

QByteArrayView TrimmedEnd(QByteArrayView text)
{
    qsizetype end = text.size();
    while (end > 0 && Blank(text[end - 1]))
        --end;
    return text.first(end);
}

QByteArrayView TrimmedBoth(QByteArrayView text)
{
    qsizetype start = 0;
    while (start < text.size() && Blank(text[start]))
        ++start;
    return TrimmedEnd(text.sliced(start));
}

// Field names are shown as Latin-1, because they are not decoded by the table's code page.
QString Name(const QByteArray &name)
{
    return QString::fromLatin1(name);
}

} // namespace

// ---- opening ----

bool DbfTable::Mapped::Open(const QString &path)
{
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    // An empty file is opened but not mapped, so data stays empty. ReadHeader then finds it
    // truncated.
    if (size > 0) {
        const uchar *start = file.map(0, size);
        if (!start)
            return false;
        data = QByteArrayView(reinterpret_cast<const char *>(start), size);
    }
    return true;
}

void DbfTable::Mapped::Close()
{
    // The view is dropped before closing, because closing unmaps the bytes it points to.
    data = {};
    file.close(); // unmaps
}

void DbfTable::Open(const QString &TableName)
{
    // Reopening starts from a closed state, so nothing from the previous table remains.
    Close();
    m_name = TableName;
    if (!m_table.Open(QDir(FilePath).filePath(TableName))) {
        Close();
        Raise(QStringLiteral("impossibile aprire il file"));
    }
    // Any error while reading closes the table again, so a failed Open leaves Active false.
    try {
        ReadHeader();
        OpenMemo();
        First();
    } catch (...) {
        Close();
        throw;
    }
}

void DbfTable::Close()
{
    m_table.Close();
    m_memo.Close();
    m_fields.clear();
    m_byName.clear();
    m_record = {};
    m_recordCount = m_headerLength = m_recordLength = m_recNo = m_textBytes = 0;
    m_eof = true;
}

void DbfTable::ReadHeader()
{
    const QByteArrayView file = m_table.data;
    if (file.size() < HeaderSize)
        Raise(QStringLiteral("il file è troncato"));
    const char *head = file.data();
    const uint8_t version = uint8_t(head[0]);
    // Only the low three bits are checked, so both plain (0x03) and memo (0x83) dBase III versions
    // pass.
    if ((version & 0x07) != 3)
        Raise(QStringLiteral("non è una tabella dBase"));
    m_recordCount = qFromLittleEndian<quint32>(head + 4);
    m_headerLength = qFromLittleEndian<quint16>(head + 8);
    m_recordLength = qFromLittleEndian<quint16>(head + 10);
    m_codePage = DbfCodePage::ForDriver(uint8_t(head[29]));
    if (!m_codePage)
        Raise(QStringLiteral("codifica dei caratteri non supportata (%1)").arg(DbfCodePage::Describe(uint8_t(head[29]))));
    // Only dBase III with memo has a fixed block size. For other versions it stays 0 here, and
    // OpenMemo reads it from the memo file.
    m_memoBlockSize = version == DBase3WithMemo ? DBase3MemoBlock : 0;
    // The header must hold at least the 32 fixed bytes and the end mark. A record must hold at
    // least its deletion mark.
    if (m_headerLength < HeaderSize + 1 || m_headerLength > file.size() || m_recordLength < 1)
        Raise(QStringLiteral("intestazione non valida"));

    const QByteArrayView descriptors = Slice(file, HeaderSize, m_headerLength - HeaderSize);
    int offset = 1; // after the deletion mark
    // The loop stops at the end mark or when less than a whole descriptor is left.
    for (qsizetype pos = 0; pos + DescriptorSize <= descriptors.size() && descriptors[pos] != EndOfDescriptors;
         pos += DescriptorSize) {
        const char *d = descriptors.data() + pos;
        Field field;
        // A name fills at most 11 bytes and may end earlier at a NUL.
        field.name = TrimmedBoth(QByteArrayView(d, qstrnlen(d, 11))).toByteArray();
        // A lower-case type letter is folded to upper case, so 'c' is read as 'C'.
        field.type = d[11] >= 'a' && d[11] <= 'z' ? char(d[11] - 'a' + 'A') : d[11];
        field.length = uint8_t(d[16]);
        // A field of no byte holds nothing; records made only of such
        // fields would be a byte each, countless for their size.
        if (field.length == 0)
            Raise(QStringLiteral("intestazione non valida"));
        field.offset = offset;
        offset += field.length;
        // Fields are laid end to end after the mark. For example, with a record length of 10,
        // fields of 4 and 6 bytes sit at offsets 1 and 5, and the running offset reaches 11, which
        // is more than 10, so the table is refused.
        if (offset > m_recordLength)
            Raise(QStringLiteral("il campo %1 esce dal record").arg(Name(field.name)));
        // Of two fields of one name, the first is found.
        if (!m_byName.contains(Upper(field.name)))
            m_byName.insert(Upper(field.name), int(m_fields.size()));
        m_fields.push_back(field);
    }

    // A header that claims more records than the file holds is damaged;
    // the product fits in 64 bits (at most 2^32 records of 2^16 bytes).
    if (m_headerLength + m_recordCount * m_recordLength > file.size())
        Raise(QStringLiteral("il file è troncato: %1 record dichiarati").arg(m_recordCount));
}

void DbfTable::OpenMemo()
{
    const bool hasMemo = std::any_of(m_fields.begin(), m_fields.end(), [](const Field &f) { return f.type == 'M'; });
    if (!hasMemo)
        return;
    const QString base = QFileInfo(m_name).completeBaseName();
    // The memo file has the table's base name with ".dbt", matched in any case.
    const QString memoName = EntryIgnoringCase(FilePath, base + QStringLiteral(".dbt"), QDir::Files);
    if (memoName.isEmpty())
        return; // a memo field that points to a text raises the error
    if (!m_memo.Open(QDir(FilePath).filePath(memoName)))
        Raise(QStringLiteral("impossibile aprire il file dei memo %1").arg(memoName));
    if (m_memoBlockSize == 0) {
        // dBase IV keeps the block size in the memo file's header.
        m_memoBlockSize = m_memo.data.size() >= 22 ? qFromLittleEndian<quint16>(m_memo.data.data() + 20) : 0;
        // A memo file too short to hold the size, or one that gives 0, falls back to 512-byte
        // blocks.
        if (m_memoBlockSize == 0)
            m_memoBlockSize = DBase3MemoBlock;
    }
}

// ---- records ----

void DbfTable::First()
{
    if (!Active())
        return;
    m_recNo = 0;
    SkipDeleted();
}

void DbfTable::Next()
{
    if (m_eof)
        return;
    ++m_recNo;
    SkipDeleted();
}

// The header's counts were checked against the file's size at the opening.
void DbfTable::SkipDeleted()
{
    // When no live record is found, m_recNo ends equal to m_recordCount. BytesRead caps its count
    // there.
    for (; m_recNo < m_recordCount; ++m_recNo) {
        m_record = Slice(m_table.data, m_headerLength + m_recNo * m_recordLength, m_recordLength);
        if (m_record[0] != DeletedMark) {
            m_eof = false;
            return;
        }
    }
    m_record = {};
    m_eof = true;
}

// ---- fields ----

int DbfTable::FieldIndex(QByteArrayView name) const
{
    return m_byName.value(Upper(name), -1);
}

int DbfTable::FieldNo(QByteArrayView name) const
{
    const int f = FieldIndex(name);
    if (f < 0)
        Raise(QStringLiteral("campo %1 mancante").arg(QString::fromLatin1(name.data(), name.size())));
    return f;
}

const DbfTable::Field &DbfTable::CheckedField(int field) const
{
    // The field number is checked even at the end of the table, so a bad number raises in every
    // case.
    if (field < 0 || field >= int(m_fields.size()))
        Raise(QStringLiteral("campo inesistente"));
    return m_fields[size_t(field)];
}

QByteArrayView DbfTable::Cell(int field) const
{
    const Field &f = CheckedField(field);
    // At the end of the table every cell reads as empty.
    if (m_eof)
        return {};
    return Slice(m_record, f.offset, f.length);
}

QByteArrayView DbfTable::Text(int field) const
{
    switch (CheckedField(field).type) {
    case 'M': return Memo(field);
    // C fields lose only their trailing blanks. Every other non-memo type is trimmed at both ends.
    case 'C': return TrimmedEnd(Cell(field));
    default: return TrimmedBoth(Cell(field));
    }
}

QByteArray DbfTable::AsString(int field) const
{
    // The count is of the UTF-8 bytes produced, which may be more than the table's own bytes.
    // AsBytes counts the table's own bytes.
    QByteArray text = m_codePage->ToUtf8(Text(field));
    m_textBytes += text.size();
    return text;
}

QByteArray DbfTable::AsBytes(int field) const
{
    QByteArray text = Text(field).toByteArray();
    m_textBytes += text.size();
    return text;
}

double DbfTable::AsFloat(int field) const
{
    const Field &f = CheckedField(field);
    if (f.type == 'L')
        return AsBoolean(field) ? 1 : 0;
    QByteArrayView text = Cell(field);
    if (f.type == 'M') {
        // A number in a memo is read from its first bytes, which count as
        // read texts do: a memo of megabytes is not gone through for every
        // record that points to it.
        text = Memo(field, NumberBytes);
        m_textBytes += text.size();
    }
    text = TrimmedBoth(text);
    if (text.isEmpty())
        return 0;
    // A leading '+' is dropped because std::from_chars does not accept it.
    if (text.startsWith('+'))
        text = text.sliced(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.begin(), text.end(), value);
    // The whole text must parse to a finite value. For example, "12,5" stops at the comma and
    // raises, and "inf" parses but is refused as not finite.
    if (ec != std::errc() || end != text.end() || !std::isfinite(value))
        Raise(QStringLiteral("valore non numerico nel campo %1").arg(Name(f.name)));
    return value;
}

int32_t DbfTable::AsInteger(int field) const
{
    // The value is cut toward zero before the range check, so -3.7 becomes -3.
    const double value = std::trunc(AsFloat(field));
    if (value < -2147483648.0 || value > 2147483647.0)
        Raise(QStringLiteral("valore fuori misura nel campo %1").arg(Name(CheckedField(field).name)));
    return int32_t(value);
}

bool DbfTable::AsBoolean(int field) const
{
    const Field &f = CheckedField(field);
    if (f.type == 'N' || f.type == 'F')
        return AsFloat(field) != 0;
    const QByteArrayView text = TrimmedBoth(Cell(field));
    // Fields of other types are read by their first character: an L field accepts T, t, Y and y,
    // and other fields also accept '1'. So "1" is set in a C field but not in an L field.
    return !text.isEmpty() && QByteArrayView(f.type == 'L' ? "TtYy" : "TtYy1").contains(text[0]);
}

QDate DbfTable::AsDate(int field) const
{
    const QByteArrayView text = TrimmedBoth(Cell(field));
    // A blank date or eight zeros gives a null date. Anything else must be exactly 8 characters
    // and a valid day.
    if (text.isEmpty() || text == "00000000")
        return {};
    const QDate date = QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd"));
    if (text.size() != 8 || !date.isValid())
        Raise(QStringLiteral("data non valida nel campo %1").arg(Name(CheckedField(field).name)));
    return date;
}

// ---- memo texts ----

QByteArrayView DbfTable::Memo(int field, int64_t most) const
{
    const Field &f = CheckedField(field);
    const QByteArrayView pointer = TrimmedBoth(Cell(field));
    if (pointer.isEmpty())
        return {};
    int64_t block = 0;
    const auto [end, ec] = std::from_chars(pointer.begin(), pointer.end(), block);
    if (ec != std::errc() || end != pointer.end() || block < 0)
        Raise(QStringLiteral("riferimento al memo non valido nel campo %1").arg(Name(f.name)));
    // Block 0 means the record has no memo.
    if (block == 0)
        return {};
    // A missing memo file is reported only here, when a memo is actually read, so the table itself
    // still opens.
    if (!m_memo.file.isOpen())
        Raise(QStringLiteral("manca il file dei memo"));
    const QByteArrayView memo = m_memo.data;
    // At most 18 digits times at most 65,535 bytes would overflow: a block
    // number beyond the file is refused first.
    if (block >= memo.size() / m_memoBlockSize + 1 || block * m_memoBlockSize >= memo.size())
        Raise(QStringLiteral("memo oltre la fine del file nel campo %1").arg(Name(f.name)));
    const QByteArrayView rest = Slice(memo, block * m_memoBlockSize, memo.size() - block * m_memoBlockSize);

    // dBase IV: a block header FF FF 08 00 and the length, header included.
    if (rest.size() >= 8 && rest.startsWith("\xFF\xFF\x08\x00")) {
        const int64_t length = qFromLittleEndian<quint32>(rest.data() + 4);
        // The length counts its own 8-byte header and must fit within the rest of the file.
        if (length < 8 || length > rest.size())
            Raise(QStringLiteral("memo oltre la fine del file nel campo %1").arg(Name(f.name)));
        return Slice(rest, 8, std::min(length - 8, most));
    }
    // dBase III: the text runs to its end mark, looked for within the
    // bytes asked for.
    const QByteArrayView looked = rest.first(std::min<int64_t>(rest.size(), most));
    const qsizetype mark = looked.indexOf(EndOfMemo);
    if (mark >= 0)
        return looked.first(mark);
    // With no end mark, a text cut short by `most` returns what was looked at. Searching all the
    // way to the end of the file without finding a mark is an error.
    if (looked.size() < rest.size())
        return looked;
    Raise(QStringLiteral("memo senza fine nel campo %1").arg(Name(f.name)));
}

QByteArrayView DbfTable::Slice(QByteArrayView data, int64_t offset, int64_t length) const
{
    // The length is compared with what is left after the offset, so offset plus length never has
    // to be computed and cannot overflow.
    if (offset < 0 || length < 0 || offset > data.size() || length > data.size() - offset)
        Raise(QStringLiteral("il file è troncato"));
    return data.sliced(offset, length);
}

void DbfTable::Raise(const QString &why) const
{
    // Every error message starts with the table's name, so the caller sees which file failed.
    throw AppError(QStringLiteral("Errore del database %1: %2").arg(m_name, why));
}
