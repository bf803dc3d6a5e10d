#pragma once

// Whether a row of the book may hold a search text, told from its stored
// texts. The search compares the text with a row's code, its code in
// brackets and its whole cleaned text; with blanks and the signs ".,:;!?"
// taken out of both sides and letters made capital, a row holds the sought
// text only where those three, one after the other, hold it. The sieve
// admits every such row (and some that the search will not find the text
// in): a walk that passes over the chapters none of whose rows it admits
// finds every hit.

#include <QByteArray>
#include <QByteArrayView>

class RowSieve {
public:
    // The text of the search, whatever its options: they only ever take
    // blanks and signs away, or tell capitals apart.
    explicit RowSieve(QByteArrayView text);

    // False when nothing of the text is left to compare (blanks and signs
    // only): then every row may hold it.
    bool Sifts() const { return !m_needle.isEmpty(); }
    // How a page shows a row's stored text: cleaned, as it is, or not.
    enum class Shows { Cleaned, AsStored, Nothing };
    // code, bracket, stored: the row's cells 8, 2 and 10.
    bool MayHold(QByteArrayView code, QByteArrayView bracket, QByteArrayView stored, Shows shows) const;

    // A text with blanks and the signs ".,:;!?" taken out, letters a to z
    // made capital.
    static QByteArray Relaxed(QByteArrayView text);
    // The same of the cleaned text, without cleaning it when cleaning would
    // change nothing but blanks and line breaks.
    static QByteArray RelaxedCleaned(QByteArrayView stored);

private:
    static void RelaxCleaned(QByteArray &out, QByteArrayView stored);

    QByteArray m_needle;
    // Room for the relaxed texts of the row being sifted.
    mutable QByteArray m_row, m_part;
};
