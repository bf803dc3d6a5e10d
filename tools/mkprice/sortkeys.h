#pragma once

// The book reads items ordered by chapter code, category and article, and
// sub-items by category, article and sub-article (plain byte order). These
// helpers make the generated keys follow the reading order and stay unique.

#include "pricelist.h"

#include <QByteArray>
#include <QSet>

// Longest article code the book compares (ARTICOLO), and longest
// sub-article code (SOTTOART).
inline constexpr qsizetype ArticoloLength = 20;
inline constexpr qsizetype SottoartLength = 3;

// Hands out keys of at most maxLength bytes in ascending byte order,
// starting after `start`. A wanted key is kept when it fits, sorts after the
// key before it and is not taken yet. A run of wanted keys that break the
// order goes after the key that came before the run: that key + "+" + the
// wanted key, or without the "+" where that is too long, so the run keeps
// its own order ("1.17", then "1.17+1.01", "1.17+1.02"; "z", then "za1",
// "zb1"). Any other key (a code repeated, or too long) is the first free key
// after the one before it (see After): "b", "b+", "b++".
class KeySequence {
public:
    KeySequence(QSet<QByteArray> &taken, qsizetype maxLength, QByteArray start = {})
        : m_taken(taken)
        , m_max(maxLength)
        , m_last(std::move(start))
    {
    }
    QByteArray Next(const QByteArray &wanted);
    // The first free key after the one before it, for a row without a code
    // of its own: the key before + "+" while it fits, else that key with
    // its last character raised.
    QByteArray After();
    int Repaired() const { return m_repaired; }

private:
    bool Free(const QByteArray &key) const;
    QByteArray Take(QByteArray key);

    QSet<QByteArray> &m_taken;
    qsizetype m_max;
    QByteArray m_last;
    QByteArray m_runPrefix; // set while keys are being repaired
    int m_repaired = 0;
};

// Gives every row of the list its final article code: items keep their
// wanted code where it sorts after the row before it and is unique within
// its category; a text row or banner takes the first free code after the
// row before it (a chapter's first rows sort before its items), so it sorts
// where it stands. Returns the number of item codes that had to change. All
// rows of a chapter must share one category.
int AssignSortKeys(PriceList &list);
