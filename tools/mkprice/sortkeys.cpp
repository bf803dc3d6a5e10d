/*
 * Hands out ascending, unique codes per chapter. Next keeps a wanted key that fits and sorts after
 * the previous one. Otherwise it counts a repair and tries keys prefixed with the key before the
 * run, then After. Every key given out goes through Take, which records it and moves m_last, the
 * bound the next key must exceed.
 */
#include "sortkeys.h"

#include "apperror.h"

#include <QHash>

bool KeySequence::Free(const QByteArray &key) const
{
    return !key.isEmpty() && key.size() <= m_max && key > m_last && !m_taken.contains(key);
}

QByteArray KeySequence::Take(QByteArray key)
{
    m_taken.insert(key);
    m_last = key;
    return key;
}

QByteArray KeySequence::After()
{
    QByteArray key = m_last;
    do {
        // '+' sorts below digits and letters, so "b+" falls between "b" and "b0". At full length
        // 3, "ab~" drops to "ab" and becomes "ac".
        if (key.size() < m_max) {
            key += '+';
        } else {
            // Raise the last character that can be raised; the ones after it go.
            while (!key.isEmpty() && key.back() == '~')
                key.chop(1);
            if (key.isEmpty())
                throw AppError(QStringLiteral("Nessun codice libero dopo %1.").arg(QString::fromUtf8(m_last)));
            ++key.back();
        }
    } while (m_taken.contains(key));
    return Take(key);
}

QByteArray KeySequence::Next(const QByteArray &wanted)
{
    if (Free(wanted)) {
        m_runPrefix.clear();
        return Take(wanted);
    }
    ++m_repaired;
    // Only a key out of order starts or extends a run. m_runPrefix keeps the key before the run's
    // first repaired key until a wanted key fits again.
    if (!(wanted > m_last)) {
        if (m_runPrefix.isEmpty())
            m_runPrefix = m_last;
        for (const QByteArray &run : {m_runPrefix + '+' + wanted, m_runPrefix + wanted}) {
            if (Free(run))
                return Take(run);
        }
    }
    return After();
}

int AssignSortKeys(PriceList &list)
{
    int repaired = 0;
    QHash<QByteArray, QSet<QByteArray>> taken; // item codes by category
    for (size_t c = 0; c < list.chapters.size(); ++c) {
        Chapter &chapter = list.chapters[c];
        if (chapter.rows.empty())
            continue;
        // "!" sorts before the digits and letters of item codes: text before
        // the chapter's first item stands before it.
        KeySequence keys(taken[chapter.rows.front().category], ArticoloLength,
                         '!' + QByteArray::number(qulonglong(c)).rightJustified(3, '0'));
        for (Row &row : chapter.rows)
            row.articolo = row.kind == RowKind::Item ? keys.Next(row.articolo) : keys.After();
        repaired += keys.Repaired();
    }
    return repaired;
}
