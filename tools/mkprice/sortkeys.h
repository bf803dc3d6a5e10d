#pragma once

// The book reads items ordered by chapter code, category and article, and
// sub-items by category, article and sub-article (plain byte order). These
// helpers make the generated keys follow the reading order and stay unique.

#include "pricelist.h"

#include <QByteArray>
#include <QSet>

// Hands out keys in ascending byte order. A wanted key is kept when it
// sorts after the key before it and is not taken yet. A taken key (a code
// repeated) becomes the key before it followed by "+" as often as needed
// ("b", "b+", "b++"). A run of keys that break the order goes after the key
// that came before the run: that key + "+" + the wanted key, so the run keeps
// its own order ("1.17", then "1.17+1.01", "1.17+1.02").
class KeySequence {
public:
    explicit KeySequence(QSet<QByteArray> &taken) : m_taken(taken) {}
    QByteArray Next(const QByteArray &wanted);
    // A key given without checks (a text row's): the next key must sort
    // after it.
    void Pass(const QByteArray &key) { m_last = key; }
    int Repaired() const { return m_repaired; }

private:
    QSet<QByteArray> &m_taken;
    QByteArray m_last;
    QByteArray m_runPrefix; // set while keys are being repaired
    int m_repaired = 0;
};

// Gives every row of the list its final article code: items keep their
// wanted code where it sorts after the row before it and is unique within
// its category; a text row or banner takes the code of the item before it
// followed by "~" (empty at a chapter's start), so it sorts where it stands.
// Returns the number of item codes that had to change. All rows of a
// chapter must share one category.
int AssignSortKeys(PriceList &list);
