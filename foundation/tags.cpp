/*
 * Reads and writes values kept between "<Name>" and "</Name>" with the 1-based positions that At,
 * Substr and Len give, where At gives 0 for a tag it does not find.
 */
#include "tags.h"

#include "clipunit.h"

namespace {

QByteArray openTag(QByteArrayView name)
{
    return "<" + name.toByteArray() + ">";
}

QByteArray closeTag(QByteArrayView name)
{
    return "</" + name.toByteArray() + ">";
}

} // namespace

QByteArray GetParametri(QByteArrayView Text, QByteArrayView Name, QByteArrayView Default)
{
    const QByteArray o = openTag(Name);
    const QByteArray c = closeTag(Name);
    QByteArray result;
    if (const int pos = At(o, Text); pos > 0) {
        // With "<A>xy</A>" the opening tag is at 1, so the value starts at 4, and the closing tag
        // at 6 gives a length of 2: "xy".
        const int start = pos + Len(o);
        result = Substr(Text, start, At(c, Text) - start);
    }
    return result.isEmpty() ? Default.toByteArray() : result;
}

QByteArray PutParametri(QByteArrayView Text, QByteArrayView Name, QByteArrayView Value)
{
    const QByteArray o = openTag(Name);
    const QByteArray c = closeTag(Name);
    const int pos = At(o, Text);
    if (pos == 0)
        return Text.toByteArray() + o + Value.toByteArray() + c;
    // Without a closing tag At gives 0, and Substr from 0 is the whole text.
    return Substr(Text, 1, pos + Len(o) - 1) + Value.toByteArray() + Trim(Substr(Text, At(c, Text), Len(Text)));
}
