/*
 * Splits a byte text into records of fields, after dropping a leading UTF-8 byte order mark. A
 * quoted stretch may hold separators, line breaks and a doubled quote, which stands for one quote.
 * Each line break closes a record, so an empty line gives a record with one empty field.
 */
#include "csvreader.h"

QList<CsvRecord> ParseCsv(const QByteArray &text, char separator)
{
    QList<CsvRecord> records;
    CsvRecord record;
    QByteArray field;
    bool quoted = false;
    bool any = false; // the current record has begun
    // Three bytes are skipped only when the text starts with the byte order mark.
    qsizetype i = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype n = text.size();
    for (; i < n; ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"')
                field += c;
            else if (i + 1 < n && text[i + 1] == '"')
                field += text[++i];
            else
                quoted = false;
            continue;
        }
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == separator) {
            record.append(field);
            field.clear();
            any = true;
        } else if (c == '\n' || c == '\r') {
            // "\r\n" counts as a single break, while a lone "\r" or "\n" also ends a record.
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i;
            record.append(field);
            records.append(record);
            record.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // A text ending without a line break still yields its last record; a text ending in a break
    // adds no empty one.
    if (any) {
        record.append(field);
        records.append(record);
    }
    return records;
}
