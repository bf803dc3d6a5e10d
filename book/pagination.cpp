/*
 * Splits rows into pages by keeping a running height: each line adds the line height, and a line
 * that would pass the usable height opens a new page starting at that row and line. Full-page
 * sponsors wait in a list and get pages of their own when a page overflows, when text rows start
 * or end, or at the end.
 */
#include "pagination.h"

#include <algorithm>

namespace {

class Paginator {
public:
    Paginator(const PageGeometry &g, const TextMeasurer &m)
        : m_g(g), m_measurer(m), m_maxH(g.height - 35), m_lineHeight(std::max(1, g.lineHeight))
    {
    }

    BookPageList Run(const BookRowList &rows, int *rowsPlaced);

private:
    void Open(int row, int line)
    {
        m_pages.append({int(m_pages.size()) + 1, row, line, 0, 0});
        m_curH = 0;
        m_openHasRows = false;
    }
    void Place(int row, int line)
    {
        m_pages.last().lastRow = row;
        m_pages.last().lastLine = line;
        m_openHasRows = true;
    }
    // Gives the waiting full-page sponsors their pages. The open page goes
    // to the first of them only when it holds no row: a row placed on a
    // page never loses it.
    void FlushSponsors(bool intoOpenPage)
    {
        for (int p : std::as_const(m_pending)) {
            if (intoOpenPage && !m_openHasRows) {
                m_pages.last() = {m_pages.last().number, p, 0, p, 0};
                m_openHasRows = true;
            } else {
                m_pages.append({int(m_pages.size()) + 1, p, 0, p, 0});
            }
        }
        m_pending.clear();
    }

    const PageGeometry &m_g;
    const TextMeasurer &m_measurer;
    const int m_maxH;
    const int m_lineHeight;
    BookPageList m_pages;
    QList<int> m_pending;
    int m_curH = 0;
    bool m_openHasRows = false;
};

BookPageList Paginator::Run(const BookRowList &rows, int *rowsPlaced)
{
    bool firstSponsor = false, textMode = false, toggled = false;
    Open(0, 0);
    for (int j = 0; j < rows.size(); ++j) {
        const BookRow &row = rows[j];
        if (IsPageBreak(row)) {
            // A break pushes the height past the limit, so the next line or banner opens a new
            // page.
            m_curH = m_maxH + 100;
            if (j == 0)
                m_openHasRows = true; // the first page is the break alone
            continue;
        }
        if (IsFullPageSponsor(row)) {
            if (j == 0)
                firstSponsor = true;
            m_pending.append(j);
            continue;
        }
        if (IsSponsor(row)) {
            const int h = BannerLines(row) * m_lineHeight;
            // A banner that does not fit opens a page at its row; a zero-line banner never opens
            // one.
            if (h != 0 && m_curH + h > m_maxH)
                Open(j, 0);
            m_curH += h;
            Place(j, 0);
            continue;
        }
        // Text mode switches on at the first text row after row 0 and off at the first non-text
        // row after text rows; a switch, or a leading sponsor, puts the waiting sponsors in and
        // starts a fresh page at this row.
        if ((IsTextRow(row) && !textMode && j > 0) || (!IsTextRow(row) && textMode)) {
            textMode = !textMode;
            toggled = true;
        }
        if (firstSponsor || toggled) {
            if (!m_pending.isEmpty()) {
                FlushSponsors(true);
                Open(j, 0);
            }
            firstSponsor = toggled = false;
        }
        const JustLines unit = UnitLines(row, m_g.columns, m_measurer);
        const int lines = RowLineCount(RowLines(row, m_g.columns, m_measurer, m_g.lAll, m_g.settings), unit);
        // A unit of several lines is not split: its lines, the row's last,
        // go together onto the next page when they do not fit this one.
        const int unitFrom = unit.size() > 1 ? lines - int(unit.size()) : -1;
        for (int l = 0; l < lines; ++l) {
            const bool unitFits = l != unitFrom || m_curH == 0 || m_curH + int(unit.size()) * m_lineHeight <= m_maxH;
            if (m_curH + m_lineHeight > m_maxH || !unitFits) {
                // Sponsors met before the overflow get their pages after the full page and before
                // the new one.
                FlushSponsors(false);
                Open(j, l);
            }
            m_curH += m_lineHeight;
            Place(j, l);
        }
    }
    // The open page goes to a sponsor only when the book began with a sponsor and no ordinary row
    // came after it.
    FlushSponsors(firstSponsor);
    if (rowsPlaced)
        *rowsPlaced = int(rows.size());
    // No rows give no pages, not even the empty page opened at the start.
    if (rows.isEmpty())
        m_pages.clear();
    return m_pages;
}

} // namespace

BookPageList UfcCalcoloPagine(const BookRowList &rows, const PageGeometry &geometry, const TextMeasurer &measurer,
                              int *rowsPlaced)
{
    return Paginator(geometry, measurer).Run(rows, rowsPlaced);
}
