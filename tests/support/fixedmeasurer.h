#pragma once

// A measurer for layout tests: every UTF-8 character is `advance` pixels
// wide, except the blank, which is `blank` pixels wide (the same as the
// other characters unless given).

#include "justtext.h"

#include <QByteArray>
#include <QByteArrayView>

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

private:
    int m_advance;
    int m_blank;
};
