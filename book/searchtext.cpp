/*
 * Turns a text into the form the search compares: options are parsed from a digit string, and
 * pieces are joined in one buffer with dropped characters skipped and letters folded.
 */
#include "searchtext.h"

#include <algorithm>

SearchOptions::SearchOptions(QByteArrayView options)
{
    // Flag n is set only by a '1' at position n, and a shorter string leaves the later flags off,
    // so "01" sets wholeWords alone.
    const auto on = [options](int n) { return options.size() >= n && options[n - 1] == '1'; };
    matchCase = on(1);
    wholeWords = on(2);
    noSigns = on(3);
    noBlanks = on(4);
}

QByteArray Compared(std::initializer_list<QByteArrayView> pieces, const SearchOptions &options)
{
    qsizetype size = 0;
    for (const QByteArrayView piece : pieces)
        size += piece.size();
    // Sized for every byte, since dropping characters only shrinks it.
    QByteArray out(size, Qt::Uninitialized);
    char *o = out.data();
    for (const QByteArrayView piece : pieces) {
        if (options.Relaxed()) {
            for (const char c : piece) {
                if (!options.Drops(c))
                    *o++ = c;
            }
        } else {
            o = std::copy(piece.begin(), piece.end(), o);
        }
    }
    // Keeps just the bytes written: "a, b" with noSigns and noBlanks keeps "ab" before folding.
    out.truncate(o - out.constData());
    if (!options.matchCase) {
        for (char &c : out)
            c = options.Folded(c);
    }
    return out;
}

QByteArray Needle(QByteArrayView text, const SearchOptions &options)
{
    if (options.wholeWords)
        return Compared({" ", text, " "}, options);
    return Compared({text}, options);
}
