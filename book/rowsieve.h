#pragma once

// Whether a row of the book may hold a search text on some page, told from
// its stored texts without laying it out. The search compares the text with
// a row as a page shows it: the row's code, its code in brackets and the
// part of its cleaned text that the page holds (for a row that goes on over
// the next page, with its stored text after it). Laying a text out only
// takes blanks away or puts them in, shows a run of its lines, and cuts
// lines with "..."; so with blanks and the signs ".,:;!?" taken out of both
// sides and letters made capital, a text the page shows holds the sought
// text only where the cleaned text holds it, or where the sought text runs
// from the end of the codes into any part of the cleaned text, or from the
// shown part into the start of the stored text. The sieve admits every such
// row (and some that the page will not show the text in): a walk that
// passes over the chapters none of whose rows it admits finds every hit.

#include "justtext.h"

#include <QByteArray>
#include <QByteArrayView>

class RowSieve {
public:
    // The text of the search (whatever its options: they only ever take
    // blanks and signs away, or tell capitals apart); how items are shown.
    RowSieve(QByteArrayView text, const ShowSettings &show, bool wholeItems);

    // False when nothing of the text is left to compare (blanks and signs
    // only): then every row may hold it.
    bool Sifts() const { return !m_needle.isEmpty(); }
    // A row that goes on over the next page is searched with its stored
    // text as well.
    bool SearchesStoredText() const { return m_storedText; }

    // How a page shows a row's stored text: cleaned, as it is, or not.
    enum class Shows { Cleaned, AsStored, Nothing };
    // code, bracket, stored: the row's cells 8, 2 and 10. laidOut: the row
    // is broken into lines, so that a page may show a part of it.
    bool MayHold(QByteArrayView code, QByteArrayView bracket, QByteArrayView stored, Shows shows, bool laidOut) const;

    // A text with blanks and the signs ".,:;!?" taken out, letters a to z
    // made capital.
    static QByteArray Relaxed(QByteArrayView text);
    // The same of the cleaned text, without cleaning it when cleaning would
    // change nothing but blanks and line breaks.
    static QByteArray RelaxedCleaned(QByteArrayView stored);

private:
    static void RelaxCleaned(QByteArray &out, QByteArrayView stored);
    bool Holds(QByteArrayView codes, QByteArrayView shown, QByteArrayView stored) const;
    bool FromCodes(QByteArrayView needle, QByteArrayView codes, QByteArrayView shown) const;
    bool Inside(QByteArrayView part, QByteArrayView shown) const;

    QByteArray m_needle;
    // The page may show a text's first lines and its last lines together.
    bool m_headAndTail = false;
    bool m_storedText = false;
    // Room for the relaxed texts of the row being sifted.
    mutable QByteArray m_codes, m_bracket, m_shown, m_stored;
};
