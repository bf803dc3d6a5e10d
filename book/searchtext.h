#pragma once

// How the search compares a text sought with a row: its four options
// ("0"/"1": match case, whole words, ignore punctuation, ignore blanks) and
// a text as compared, in upper case unless case matters, with the signs
// ".,:;!?" and the blanks taken out when the options say so. The search
// and the highlight of its hits compare alike.

#include <QByteArray>
#include <QByteArrayView>
#include <initializer_list>

struct SearchOptions {
    bool matchCase = false, wholeWords = false, noSigns = false, noBlanks = false;

    explicit SearchOptions(QByteArrayView options);
    // A character the comparison leaves out.
    bool Drops(char c) const { return (noBlanks && c == ' ') || (noSigns && QByteArrayView(".,:;!?").contains(c)); }
    // A character as compared, when it is not left out.
    char Folded(char c) const { return !matchCase && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
    // Blanks or signs are left out: a text compared is no longer the
    // row's text with other letters.
    bool Relaxed() const { return noSigns || noBlanks; }
};

// Texts one after the other as compared, in one pass: a row's text may be
// megabytes long.
QByteArray Compared(std::initializer_list<QByteArrayView> pieces, const SearchOptions &options);

// The text sought as rows are compared with it, which marks a hit: with
// blanks around it for whole words (a blank before and after every row lets
// the first and last words match).
QByteArray Needle(QByteArrayView text, const SearchOptions &options);
