#pragma once

// The position of the active page among the pages of the loaded rows,
// from 0 to the last page's index. Setting a position outside the range
// gives the nearest end; only a real change of position is reported, and
// changing the range reports nothing.

#include <algorithm>
#include <functional>

class PageCounter {
public:
    int Max() const { return m_max; }
    int Position() const { return m_position; }

    void SetMax(int max)
    {
        m_max = max;
        m_position = Clamped(m_position);
    }

    void SetPosition(int position)
    {
        position = Clamped(position);
        if (position == m_position)
            return;
        m_position = position;
        if (OnChange)
            OnChange();
    }

    // 1 when the last backward turn has already moved the chapter tree.
    int Tag = 0;
    std::function<void()> OnChange;

private:
    int Clamped(int position) const { return std::clamp(position, 0, std::max(0, m_max)); }
    int m_max = 0;
    int m_position = 0;
};
