#pragma once

// A measurer for layout tests: every UTF-8 character is `advance` pixels
// wide, except the blank, which is `blank` pixels wide (the same as the
// other characters unless given). Reduced, both widths shrink to the
// percent given, rounded down, one pixel at the least.

#include "justtext.h"

#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <map>
#include <memory>

class FixedMeasurer : public TextMeasurer {
public:
    explicit FixedMeasurer(int advance = 1, int blank = -1)
        : m_advance(advance)
        , m_blank(blank < 0 ? advance : blank)
    {
    }

    int TextWidth(QByteArrayView utf8) const override
    {
        int width = 0;
        for (char c : utf8) {
            if (c == ' ')
                width += m_blank;
            else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                width += m_advance;
        }
        return width;
    }

    QByteArray FontKey() const override
    {
        return "fixed:" + QByteArray::number(m_advance) + ':' + QByteArray::number(m_blank);
    }

    const TextMeasurer &Reduced(int percent) const override
    {
        if (percent >= 100)
            return *this;
        std::unique_ptr<FixedMeasurer> &reduced = m_reduced[percent];
        if (!reduced)
            reduced = std::make_unique<FixedMeasurer>(std::max(1, m_advance * percent / 100),
                                                      std::max(1, m_blank * percent / 100));
        return *reduced;
    }

private:
    int m_advance;
    int m_blank;
    mutable std::map<int, std::unique_ptr<FixedMeasurer>> m_reduced;
};
