#pragma once

// A read-only reader of dBase III and IV tables, for the price lists of the
// old format: the header and field descriptors, the records in file order
// with deleted ones skipped, fields by name without regard to case, typed
// reads of C, N, F, D, L and M fields, and the memo files of dBase IV
// (blocks with a header and a length) and of dBase III (texts ended by
// 1A 1A). Texts come out as UTF-8, decoded by the table's language driver;
// a table whose driver names no code page that can be decoded is refused.
//
// The files may come from anywhere: every offset, length and block number
// is checked against the file's size, and a damaged table raises AppError
// with the table's name.

#include "dbfcodepage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

class DbfTable {
public:
    struct Field {
        QByteArray name; // as written in the table
        char type = 'C';
        int offset = 0; // in the record, after the deletion mark
        int length = 0;
    };

    // The folder the tables are read from.
    QString FilePath;

    // Opens the table file TableName in FilePath, with its memo file when
    // there is one beside it ("F2A000.DBF" and "F2A000.DBT", in any case),
    // and stands on the first record that is not deleted.
    void Open(const QString &TableName);
    void Close();
    bool Active() const { return m_table.file.isOpen(); }

    // The bytes of the files read up to the record stood on: the header,
    // every record up to this one (deleted ones too) and the memo file.
    int64_t BytesRead() const
    {
        return m_headerLength + std::min(m_recNo + 1, m_recordCount) * m_recordLength + m_memo.data.size();
    }
    // The bytes of the texts read (AsString, AsBytes) since the opening,
    // and of the memos that numbers are read from (AsFloat): a memo read by
    // many records counts each time.
    int64_t TextBytes() const { return m_textBytes; }

    // The records the header counts, deleted ones included.
    int64_t RecordCount() const { return m_recordCount; }
    // The record stood on, counting from 1 over every record of the file.
    int64_t RecNo() const { return m_recNo + 1; }
    bool Eof() const { return m_eof; }
    void First();
    void Next();

    const std::vector<Field> &Fields() const { return m_fields; }
    // The field of that name in any case; -1 when the table has none.
    int FieldIndex(QByteArrayView name) const;
    // As FieldIndex, but a missing field raises AppError.
    int FieldNo(QByteArrayView name) const;

    // The field's text as UTF-8: trailing blanks gone from C fields, a memo
    // field's whole text, a number's digits, a date as YYYYMMDD, a flag as
    // its letter.
    QByteArray AsString(int field) const;
    // The bytes of that text in the table's own code page, told without
    // reading the text (a memo's length is in its block's header).
    int64_t TextLength(int field) const { return Text(field).size(); }
    // The same text as the table's own bytes, not decoded: a code whose
    // characters stand for their byte values.
    QByteArray AsBytes(int field) const;
    // A number field's value, 0 when blank; a text that is no number
    // raises AppError. Other fields are read from their text the same way.
    double AsFloat(int field) const;
    int32_t AsInteger(int field) const;
    // A flag: set for T, t, Y and y; a number field is set when not 0.
    bool AsBoolean(int field) const;
    // A date field's day; a null date when blank, AppError when it is no date.
    QDate AsDate(int field) const;

    // By name: a missing field raises AppError.
    QByteArray AsString(QByteArrayView name) const { return AsString(FieldNo(name)); }
    QByteArray AsBytes(QByteArrayView name) const { return AsBytes(FieldNo(name)); }
    double AsFloat(QByteArrayView name) const { return AsFloat(FieldNo(name)); }
    int32_t AsInteger(QByteArrayView name) const { return AsInteger(FieldNo(name)); }
    bool AsBoolean(QByteArrayView name) const { return AsBoolean(FieldNo(name)); }
    QDate AsDate(QByteArrayView name) const { return AsDate(FieldNo(name)); }

private:
    // Raises the reader's error for this table.
    [[noreturn]] void Raise(const QString &why) const;
    void ReadHeader();
    void OpenMemo();
    // Reads records from the current one on until one is not deleted.
    void SkipDeleted();
    QByteArrayView Cell(int field) const;
    // A field's text as the table holds it, trimmed as AsString trims it.
    QByteArrayView Text(int field) const;
    // A memo's text, or its first `most` bytes when it is longer: the rest
    // is not gone through.
    QByteArrayView Memo(int field, int64_t most = std::numeric_limits<int64_t>::max()) const;
    // The part of data from offset on of that length; raises when data is
    // shorter. Every read of the files goes through it.
    QByteArrayView Slice(QByteArrayView data, int64_t offset, int64_t length) const;
    const Field &CheckedField(int field) const;

    // A file mapped into memory, which spares copying the big memo files;
    // every read is checked against its size by Slice. (The files lie in
    // the program's own work folder: nothing changes them while they are
    // read.)
    struct Mapped {
        QFile file;
        QByteArrayView data;
        bool Open(const QString &path);
        void Close();
    };

    QString m_name;
    Mapped m_table;
    Mapped m_memo;
    int64_t m_memoBlockSize = 512;
    const DbfCodePage *m_codePage = nullptr;
    std::vector<Field> m_fields;
    QHash<QByteArray, int> m_byName; // upper-case name -> field
    int64_t m_recordCount = 0;
    int64_t m_headerLength = 0;
    int64_t m_recordLength = 0;
    int64_t m_recNo = 0;
    bool m_eof = true;
    QByteArrayView m_record; // the record stood on
    mutable int64_t m_textBytes = 0;
};
