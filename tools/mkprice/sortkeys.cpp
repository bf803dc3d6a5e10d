#include "sortkeys.h"

#include <QHash>

QByteArray KeySequence::Next(const QByteArray &wanted)
{
    auto after = [this](QByteArray key) {
        do
            key += '+';
        while (m_taken.contains(key));
        return key;
    };
    QByteArray key = wanted;
    if (m_taken.contains(wanted)) {
        ++m_repaired;
        key = after(m_last);
    } else if (!(wanted > m_last)) {
        ++m_repaired;
        if (m_runPrefix.isEmpty())
            m_runPrefix = m_last + '+';
        key = m_runPrefix + wanted;
        if (!(key > m_last) || m_taken.contains(key))
            key = after(m_last);
    } else {
        m_runPrefix.clear();
    }
    m_taken.insert(key);
    m_last = key;
    return key;
}

int AssignSortKeys(PriceList &list)
{
    int repaired = 0;
    QHash<QByteArray, QSet<QByteArray>> taken; // item codes by category
    for (Chapter &chapter : list.chapters) {
        if (chapter.rows.empty())
            continue;
        KeySequence keys(taken[chapter.rows.front().category]);
        QByteArray lastItem;
        for (Row &row : chapter.rows) {
            if (row.kind == RowKind::Item) {
                row.articolo = keys.Next(row.articolo);
                lastItem = row.articolo;
            } else {
                row.articolo = lastItem.isEmpty() ? QByteArray() : lastItem + '~';
                keys.Pass(row.articolo);
            }
        }
        repaired += keys.Repaired();
    }
    return repaired;
}
