#include "csvimport.h"

#include "apperror.h"
#include "csvreader.h"
#include "headings.h"
#include "sortkeys.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace {

using Components = QList<QByteArray>;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

QByteArray TrimField(QByteArrayView field)
{
    qsizetype begin = 0;
    qsizetype end = field.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (begin < end && blank(field[begin]))
        ++begin;
    while (end > begin && blank(field[end - 1]))
        --end;
    return field.sliced(begin, end - begin).toByteArray();
}

// "1.01.3.a." -> 1, 01, 3, a; ":" and blanks separate as well.
Components SplitCode(const QByteArray &code)
{
    Components parts;
    QByteArray part;
    for (char c : code) {
        if (c == '.' || c == ':' || c == ' ') {
            if (!part.isEmpty())
                parts.append(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.isEmpty())
        parts.append(part);
    return parts;
}

qsizetype DigitRun(const QByteArray &component)
{
    qsizetype n = 0;
    while (n < component.size() && IsDigit(component[n]))
        ++n;
    return n;
}

// Leading zeros of the number at the start dropped: "01" and "1" are the same.
QByteArray Normal(const QByteArray &component)
{
    const qsizetype digits = DigitRun(component);
    qsizetype zeros = 0;
    while (zeros + 1 < digits && component[zeros] == '0')
        ++zeros;
    return component.mid(zeros);
}

// The number at the start zero-filled to `width` digits.
QByteArray Padded(const QByteArray &component, qsizetype width)
{
    const QByteArray normal = Normal(component);
    const qsizetype digits = DigitRun(normal);
    if (digits == 0)
        return normal;
    return QByteArray(std::max<qsizetype>(0, width - digits), '0') + normal;
}

QByteArray JoinNormal(const Components &parts, qsizetype count)
{
    QByteArray key;
    for (qsizetype i = 0; i < count && i < parts.size(); ++i) {
        if (i > 0)
            key += '.';
        key += Normal(parts[i]);
    }
    return key;
}

// Natural order of code components: numbers by value and before letters.
int CompareComponent(const QByteArray &a, const QByteArray &b)
{
    const QByteArray na = Normal(a);
    const QByteArray nb = Normal(b);
    const qsizetype da = DigitRun(na);
    const qsizetype db = DigitRun(nb);
    if ((da > 0) != (db > 0))
        return da > 0 ? -1 : 1;
    if (da != db)
        return da < db ? -1 : 1;
    return na < nb ? -1 : (nb < na ? 1 : 0);
}

bool NaturalLess(const Components &a, const Components &b)
{
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
        const int c = CompareComponent(a[i], b[i]);
        if (c != 0)
            return c < 0;
    }
    return a.size() < b.size();
}

struct Price {
    double value = 0;
    bool percent = false;
};

// "€ 1 826,34" -> 1826.34; "60%" -> 60 (percent); "15" -> 15; "256,82".
// Anything else is no price.
std::optional<Price> ParsePrice(const QByteArray &cell)
{
    QByteArray t = cell;
    t.replace("\xE2\x82\xAC", ""); // euro sign
    t.replace("\xC2\xA0", "");     // no-break space
    t.replace(" ", "");
    Price price;
    if (t.endsWith('%')) {
        price.percent = true;
        t.chop(1);
    }
    if (t.isEmpty())
        return std::nullopt;
    double whole = 0;
    double fraction = 0;
    double scale = 1;
    bool decimals = false;
    bool digits = false;
    for (char c : t) {
        if (IsDigit(c)) {
            digits = true;
            if (decimals) {
                scale /= 10;
                fraction += (c - '0') * scale;
            } else {
                whole = whole * 10 + (c - '0');
            }
        } else if (c == ',' && !decimals) {
            decimals = true;
        } else if (c == '.' && !decimals) {
            continue; // thousands
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    // Cents exactly as written: 1826.34, not 1826.3399999.
    price.value = decimals ? (whole * 100 + std::nearbyint(fraction * 100)) / 100 : whole;
    return price;
}

// The components below an item's code, split where letters and digits
// meet: "a1" is the first row under "a", "1a" the first under "1".
Components SubCode(const Components &rest)
{
    Components parts;
    for (const QByteArray &component : rest) {
        qsizetype start = 0;
        for (qsizetype i = 1; i <= component.size(); ++i) {
            if (i == component.size() || IsDigit(component[i]) != IsDigit(component[i - 1])) {
                parts.append(component.mid(start, i - start));
                start = i;
            }
        }
    }
    return parts;
}

// `above` stands for a row above `below` in the code tree.
bool IsAncestor(const Components &above, const Components &below)
{
    if (above.size() >= below.size())
        return false;
    for (qsizetype i = 0; i < above.size(); ++i) {
        if (CompareComponent(above[i], below[i]) != 0)
            return false;
    }
    return true;
}

// `code` is of a row below the item `itemKey` (JoinNormal of its three
// components).
bool IsBelowItem(const Components &code, const QByteArray &itemKey)
{
    return code.size() > 3 && JoinNormal(code, 3) == itemKey;
}

bool IsBlankRecord(const CsvRecord &record)
{
    for (const QByteArray &field : record) {
        if (!TrimField(field).isEmpty())
            return false;
    }
    return true;
}

// A row below an item being read.
struct Descendant {
    enum Kind {
        Priced,
        Heading,  // coded, without unit and price: a title for the rows under it
        Unpriced, // coded, with a unit but no price
        Note,     // without code and price: text that stands among the rows
    };
    Kind kind = Priced;
    Components rest; // code below the item's three components (SubCode); empty for a note
    QByteArray text;
    QByteArray unit;
    double price = 0;
    bool coded = true; // rest is the row's own code, not one made for it
};

struct SizeLabel {
    QByteArray label;
    QByteArray unit;
};

const SizeLabel DefaultHeight{"altezza", "m"};
const SizeLabel DefaultGirth{"circonferenza fusto", "cm"};

void AppendParagraph(QByteArray &description, const QByteArray &text)
{
    description += (description.isEmpty() ? "" : "\n") + text;
}

bool IsNumber(const QByteArray &component)
{
    return !component.isEmpty() && DigitRun(component) == component.size();
}

// Parts the rows below an item into the item's own (those before the first
// number) and the items of the numbers right below it, each starting with
// the number's own row, when a number has rows of its own under it.
void SplitItems(std::vector<Descendant> rows, std::vector<Descendant> &own,
                std::vector<std::vector<Descendant>> &items)
{
    auto isHead = [&](size_t h) { return rows[h].coded && rows[h].rest.size() == 1 && IsNumber(rows[h].rest[0]); };
    bool titles = false;
    for (size_t h = 0; h < rows.size() && !titles; ++h) {
        if (!isHead(h))
            continue;
        for (size_t d = h + 1; d < rows.size() && !titles; ++d)
            titles = IsAncestor(rows[h].rest, rows[d].rest);
    }
    if (!titles) {
        own = std::move(rows);
        return;
    }
    // The rows after a number are its own up to the next number, also those
    // coded for another one by mistake (12.a after 112).
    std::vector<Descendant> *current = &own;
    for (size_t d = 0; d < rows.size(); ++d) {
        if (isHead(d)) {
            items.emplace_back();
            current = &items.back();
        }
        current->push_back(std::move(rows[d]));
    }
}

// The texts of the headings each row below an item stands under,
// outermost first. A heading is over the rows whose code goes on from its
// own ("a" over "a.1" and "a1"); one with no such rows is over the rows
// after it at its level, up to the next heading there or the end of its
// parent ("g" over "h" to "m" when "n" is the next heading). A heading is
// shown on its own (`shown`) only when it is over no row that is shown.
std::vector<QList<QByteArray>> HeadingTexts(const std::vector<Descendant> &rows, std::vector<bool> &shown)
{
    const size_t n = rows.size();
    std::vector<std::vector<size_t>> over(n); // the headings over each row, in reading order
    for (size_t h = 0; h < n; ++h) {
        if (rows[h].kind != Descendant::Heading)
            continue;
        const Components &code = rows[h].rest;
        bool children = false;
        for (size_t d = h + 1; d < n; ++d) {
            if (IsAncestor(code, rows[d].rest)) {
                over[d].push_back(h);
                children = true;
            }
        }
        if (children)
            continue;
        const Components parent = code.first(code.size() - 1);
        for (size_t d = h + 1; d < n; ++d) {
            const Components &rest = rows[d].rest;
            if (rest.isEmpty())
                continue; // a note keeps its own text
            if (rest.size() < code.size() || !IsAncestor(parent, rest) ||
                (rows[d].kind == Descendant::Heading && rest.size() == code.size()))
                break;
            over[d].push_back(h);
        }
    }
    shown.assign(n, true);
    for (size_t d = n; d-- > 0;) {
        if (!shown[d])
            continue;
        for (size_t h : over[d])
            shown[h] = false;
    }
    // A row under two headings of one level (a code repeated) takes the
    // nearer one.
    std::vector<QList<QByteArray>> texts(n);
    for (size_t d = 0; d < n; ++d) {
        std::vector<size_t> &headings = over[d];
        std::stable_sort(headings.begin(), headings.end(),
                         [&](size_t a, size_t b) { return rows[a].rest.size() < rows[b].rest.size(); });
        for (size_t i = 0; i < headings.size(); ++i) {
            const bool nearer = i + 1 < headings.size() &&
                                rows[headings[i + 1]].rest.size() == rows[headings[i]].rest.size();
            if (!nearer && !rows[headings[i]].text.isEmpty())
                texts[d].append(rows[headings[i]].text);
        }
    }
    return texts;
}

// Turns the rows below an item into its sub-items: priced rows with the
// texts of the headings over them, and text lines (unit "TESTO") where a
// row has no price or a heading is over no row shown.
void AddSubItems(Row &item, std::vector<Descendant> rows)
{
    if (rows.empty())
        return;
    std::vector<bool> shown;
    const std::vector<QList<QByteArray>> headings = HeadingTexts(rows, shown);
    // How wide the numbers of the children of one row are.
    auto prefixKey = [](const Components &rest, qsizetype count) {
        return rest.first(count).join('.') + '#' + QByteArray::number(count);
    };
    QHash<QByteArray, qsizetype> widths;
    for (const Descendant &d : rows) {
        for (qsizetype depth = 0; depth < d.rest.size(); ++depth) {
            qsizetype &width = widths[prefixKey(d.rest, depth)];
            width = std::max(width, DigitRun(Normal(d.rest[depth])));
        }
    }

    // The item's own price stays as its first sub-item, keyed before all.
    const QByteArray ownKey = item.priced ? QByteArray("   ") : QByteArray();
    QSet<QByteArray> taken;
    KeySequence keys(taken, SottoartLength, ownKey);
    if (item.priced) {
        item.subItems.push_back({ownKey, FirstSentence(item.description), item.unit, item.price, true, 0});
        item.priced = false;
        item.price = 0;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const Descendant &d = rows[i];
        if (!shown[i])
            continue;
        QByteArray code;
        for (qsizetype depth = 0; depth < d.rest.size(); ++depth)
            code += Padded(d.rest[depth], widths.value(prefixKey(d.rest, depth)));
        // A row without a code of its own sorts right after the row before it.
        const QByteArray key = d.coded ? keys.Next(code) : keys.After();
        QList<QByteArray> texts = headings[i];
        if (!d.text.isEmpty())
            texts.append(d.text);
        const bool priced = d.kind == Descendant::Priced;
        item.subItems.push_back({key, texts.join(' '), priced ? d.unit : QByteArray("TESTO"), d.price, priced, 0});
    }
}

class Importer {
public:
    explicit Importer(const QList<CsvRecord> &records) : m_records(records) {}
    CsvImport Run();

private:
    QByteArray Field(const CsvRecord &record, int i) const
    {
        return i < record.size() ? TrimField(record[i]) : QByteArray();
    }
    void FindCategory();
    void MeasureCodes();
    void Record(qsizetype index);
    void TreeRecord(const CsvRecord &record, const Components &code, const QByteArray &text);
    void CodedRow(qsizetype index, const Components &code, const QByteArray &text, const QByteArray &unit,
                  const std::optional<Price> &price);
    void UncodedPricedRow(const QByteArray &text, const QByteArray &unit, const Price &price);
    void NoteRow(qsizetype index, const QByteArray &text);
    void TextRow(const QByteArray &text);
    void OpenChapter(int level, const QByteArray &title);
    int CurrentChapter();
    void OpenItem(const Components &code, const QByteArray &text, const QByteArray &unit,
                  const std::optional<Price> &price);
    void AddDescendant(Descendant descendant);
    Components LastRest() const;
    void CloseItem();
    void AddVariant(const QByteArray &height, const QByteArray &girth, const std::optional<Price> &inRootBall,
                    const std::optional<Price> &inPot);
    void AddPremesse();
    // The code of the first record after `index` that has a code or a
    // price: empty when that record has a price but no code, null when there
    // is none.
    std::optional<Components> NextCode(qsizetype index) const;
    Row &ItemRow() { return m_list.chapters[m_itemChapter].rows[m_itemRow]; }

    const QList<CsvRecord> &m_records;
    PriceList m_list;
    int m_pricedRows = 0;
    QByteArray m_category;
    qsizetype m_widths[3] = {1, 1, 1};
    int m_level1 = -1;
    int m_chapter = -1;

    // The item being read.
    bool m_itemOpen = false;
    bool m_blankInItem = false; // a blank record came after the item's last row
    int m_itemChapter = -1;
    size_t m_itemRow = 0;
    QByteArray m_itemPrinted; // its code as printed
    QByteArray m_itemKey;     // its code, numbers without leading zeros
    QByteArray m_itemGroup; // the first two components of that
    std::vector<Descendant> m_descendants;
    // The item code of the rows below the item so far, when they all carry
    // another item's code.
    QByteArray m_misnumbered;
    QHash<QByteArray, QByteArray> m_itemTexts; // first description of each item code

    // The table of trees.
    bool m_treeTable = false;
    SizeLabel m_height = DefaultHeight;
    SizeLabel m_girth = DefaultGirth;
    std::optional<SizeLabel> m_nextHeight;
    std::optional<SizeLabel> m_nextGirth;
    int m_variants = 0;
};

CsvImport Importer::Run()
{
    FindCategory();
    MeasureCodes();
    for (qsizetype i = 0; i < m_records.size(); ++i)
        Record(i);
    CloseItem();
    AddPremesse();
    m_list.categories.push_back({m_category, "Parte " + m_category});
    m_list.place = "Regione Lazio";
    m_list.tariffName = "Tariffa dei prezzi 2023";
    return CsvImport{std::move(m_list), m_pricedRows};
}

void Importer::FindCategory()
{
    for (const CsvRecord &record : m_records) {
        const QByteArray part = Field(record, 0);
        if (!part.isEmpty()) {
            m_category = CutUtf8(part, 8);
            return;
        }
    }
    throw AppError(QStringLiteral("Il file CSV non indica la parte del prezzario (prima colonna vuota)."));
}

// The widths of the three components of item codes across the list, so
// that "1.01.3" and "1.01.12" sort as numbers.
void Importer::MeasureCodes()
{
    for (const CsvRecord &record : m_records) {
        const Components code = SplitCode(Field(record, 1));
        if (code.size() < 3)
            continue;
        for (int i = 0; i < 3; ++i)
            m_widths[i] = std::max(m_widths[i], DigitRun(code[i]));
    }
}

std::optional<Components> Importer::NextCode(qsizetype index) const
{
    for (qsizetype i = index + 1; i < m_records.size(); ++i) {
        const CsvRecord &record = m_records[i];
        const Components code = SplitCode(Field(record, 1));
        if (!code.isEmpty() || ParsePrice(Field(record, 4)))
            return code;
    }
    return std::nullopt;
}

void Importer::Record(qsizetype index)
{
    const CsvRecord &record = m_records[index];
    const Components code = SplitCode(Field(record, 1));
    const QByteArray text = Field(record, 2);
    if (code.isEmpty() && text == "Genere-specie") {
        m_treeTable = true; // a (repeated) table heading
        return;
    }
    if (code.size() == 1) {
        m_treeTable = false;
        OpenChapter(1, text);
        return;
    }
    if (code.size() == 2) {
        OpenChapter(2, text);
        return;
    }
    if (m_treeTable) {
        TreeRecord(record, code, text);
        return;
    }
    QByteArray unit = Field(record, 3);
    const std::optional<Price> price = ParsePrice(Field(record, 4));
    // A percentage reads as one, whatever unit the row names ("mc;18%").
    if (price && price->percent)
        unit = "%";
    if (!code.isEmpty()) {
        if (price)
            ++m_pricedRows;
        CodedRow(index, code, text, unit, price);
    } else if (price && (!text.isEmpty() || price->value != 0)) {
        ++m_pricedRows;
        UncodedPricedRow(text, unit, *price);
    } else if (!text.isEmpty()) {
        NoteRow(index, text);
    } else if (IsBlankRecord(record) || price) { // a stray 0 is blank too
        m_blankInItem = m_itemOpen;
    }
}

void Importer::TreeRecord(const CsvRecord &record, const Components &code, const QByteArray &text)
{
    const QByteArray height = Field(record, 3);
    const QByteArray girth = Field(record, 4);
    const std::optional<Price> inRootBall = ParsePrice(Field(record, 5));
    const std::optional<Price> inPot = ParsePrice(Field(record, 6));
    if (!code.isEmpty()) {
        CloseItem();
        m_height = m_nextHeight.value_or(DefaultHeight);
        m_girth = m_nextGirth.value_or(DefaultGirth);
        m_nextHeight.reset();
        m_nextGirth.reset();
        OpenItem(code, text, "cad", std::nullopt);
        AddVariant(height, girth, inRootBall, inPot);
    } else if (inRootBall || inPot || (m_itemOpen && text.isEmpty() && (!height.isEmpty() || !girth.isEmpty()) &&
                                          IsDigit((height + girth)[0]))) {
        if (!m_itemOpen)
            OpenItem({}, text, "cad", std::nullopt);
        AddVariant(height, girth, inRootBall, inPot);
    } else if ((!height.isEmpty() && !IsDigit(height[0])) || (!girth.isEmpty() && !IsDigit(girth[0]))) {
        // Headings of the size columns for the next species ("Alt.tronco",
        // "Alt.totale"): both are heights in metres.
        if (!height.isEmpty())
            m_nextHeight = SizeLabel{height, "m"};
        if (!girth.isEmpty())
            m_nextGirth = SizeLabel{girth, "m"};
    } else if (!text.isEmpty()) {
        TextRow(text);
    }
}

void Importer::AddVariant(const QByteArray &height, const QByteArray &girth, const std::optional<Price> &inRootBall,
                          const std::optional<Price> &inPot)
{
    QList<QByteArray> size;
    for (const auto &[value, label] : {std::pair{height, m_height}, std::pair{girth, m_girth}}) {
        if (value.isEmpty())
            continue;
        size.append(IsDigit(value[0]) ? label.label + ' ' + value + ' ' + label.unit : value);
    }
    for (const auto &[price, how] : {std::pair{inRootBall, "in zolla"}, std::pair{inPot, "in vaso"}}) {
        if (!price)
            continue;
        ++m_pricedRows;
        QList<QByteArray> parts = size;
        parts.append(how);
        AddDescendant({Descendant::Priced, {QByteArray::number(++m_variants)}, parts.join(", "), "cad", price->value});
    }
    // A size the list gives no price for stands as a line of text.
    if (!inRootBall && !inPot)
        AddDescendant({Descendant::Unpriced, {QByteArray::number(++m_variants)}, size.join(", "), "cad", 0});
}

Components Importer::LastRest() const
{
    for (auto d = m_descendants.rbegin(); d != m_descendants.rend(); ++d) {
        if (!d->rest.isEmpty())
            return d->rest;
    }
    return {};
}

void Importer::AddDescendant(Descendant descendant)
{
    m_descendants.push_back(std::move(descendant));
    m_blankInItem = false;
}

void Importer::CodedRow(qsizetype index, const Components &code, const QByteArray &text, const QByteArray &unit,
                        const std::optional<Price> &price)
{
    auto followsLast = [this](const Components &rest) {
        const Components last = LastRest();
        return last.isEmpty() || NaturalLess(last, rest);
    };
    const Descendant::Kind kind = price ? Descendant::Priced : unit.isEmpty() ? Descendant::Heading
                                                                             : Descendant::Unpriced;
    if (code.size() == 3) {
        // "2.03.a" right after the item 2.03.2 is its variant 2.03.2.a with
        // the item's number left out.
        const Components rest{code[2]};
        const bool variant =
            m_itemOpen && DigitRun(code[2]) == 0 && JoinNormal(code, 2) == m_itemGroup && followsLast(rest);
        if (!variant) {
            CloseItem();
            OpenItem(code, text, unit, price);
            return;
        }
        AddDescendant({kind, rest, text, unit, price ? price->value : 0});
        return;
    }
    const QByteArray key = JoinNormal(code, 3);
    const Components rest = SubCode(code.mid(3));
    // A row coded for another item still belongs to the open one when it
    // follows its siblings in order, and either it and the rows before it
    // below the item are all coded so (13.01.26.a to c right after the item
    // 13.01.2) or the rows after it do not go on with its own item
    // (2.01.3.f among 2.01.4.e and 2.01.4.g); otherwise it opens that item
    // anew (2.04.3.c, 2.04.3.a after 2.04.2.b).
    const std::optional<Components> next = NextCode(index);
    const bool goesOn = next && IsBelowItem(*next, key);
    const bool misnumbered = m_misnumbered == key || m_descendants.empty();
    const bool fits = m_itemOpen && (key == m_itemKey || (followsLast(rest) && (misnumbered || !goesOn)));
    m_misnumbered = fits && key != m_itemKey && misnumbered ? key : QByteArray();
    if (!fits) {
        CloseItem();
        const QByteArray known = m_itemTexts.value(key);
        if (known.isEmpty() && !price) {
            // The item's own text, standing on a row with a longer code.
            OpenItem(code.first(3), text, unit, std::nullopt);
            return;
        }
        OpenItem(code.first(3), known, QByteArray(), std::nullopt);
    }
    AddDescendant({kind, rest, text, unit, price ? price->value : 0});
}

void Importer::UncodedPricedRow(const QByteArray &text, const QByteArray &unit, const Price &price)
{
    if (!m_itemOpen) {
        OpenItem({}, text, unit, price);
        CloseItem();
        return;
    }
    Row &item = ItemRow();
    if (text.isEmpty() && !item.priced && m_descendants.empty()) {
        // The price of the item, on a line of its own.
        item.price = price.value;
        item.priced = true;
        if (!unit.isEmpty())
            item.unit = unit;
        return;
    }
    // A further variant after the last one: it sorts right after it.
    Components rest = LastRest();
    if (rest.isEmpty())
        rest.append(QByteArray());
    rest.last() += "bis";
    AddDescendant({Descendant::Priced, rest, text, unit, price.value, false});
}

// Text without code and price goes with the item that is being read when
// it follows the item's rows, or stands before more of them after a blank
// line; elsewhere it is a text row of the chapter. Before the item's first
// row below it, it goes on the item's description.
void Importer::NoteRow(qsizetype index, const QByteArray &text)
{
    bool ofItem = m_itemOpen && !m_blankInItem;
    if (m_itemOpen && m_blankInItem) {
        const std::optional<Components> next = NextCode(index);
        ofItem = next && (next->isEmpty() || IsBelowItem(*next, m_itemKey));
    }
    if (!ofItem) {
        TextRow(text);
        return;
    }
    if (m_descendants.empty()) {
        AppendParagraph(ItemRow().description, text);
        return;
    }
    m_descendants.push_back({Descendant::Note, {}, text, {}, 0, false});
}

void Importer::TextRow(const QByteArray &text)
{
    Row row;
    row.kind = RowKind::Text;
    row.category = m_category;
    row.description = text;
    row.unit = "TESTO";
    m_list.chapters[CurrentChapter()].rows.push_back(std::move(row));
}

void Importer::OpenChapter(int level, const QByteArray &title)
{
    CloseItem();
    if (level == 2 && m_level1 < 0)
        OpenChapter(1, "Parte " + m_category);
    m_list.chapters.push_back(Chapter{level, title, {}});
    m_chapter = int(m_list.chapters.size()) - 1;
    if (level == 1)
        m_level1 = m_chapter;
}

int Importer::CurrentChapter()
{
    if (m_chapter < 0)
        OpenChapter(1, "Parte " + m_category);
    return m_chapter;
}

void Importer::OpenItem(const Components &code, const QByteArray &text, const QByteArray &unit,
                        const std::optional<Price> &price)
{
    Row row;
    row.category = m_category;
    QByteArray printed;
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (i > 0) {
            printed += '.';
            row.articolo += '.';
        }
        printed += code[i];
        row.articolo += Padded(code[i], m_widths[i]);
    }
    row.heading = ItemHeading(printed, text);
    row.description = text;
    m_itemPrinted = printed;
    row.unit = unit;
    row.priced = price.has_value();
    row.price = price ? price->value : 0;

    m_itemChapter = CurrentChapter();
    std::vector<Row> &rows = m_list.chapters[m_itemChapter].rows;
    rows.push_back(std::move(row));
    m_itemRow = rows.size() - 1;
    m_itemOpen = true;
    m_blankInItem = false;
    m_itemKey = JoinNormal(code, 3);
    m_itemGroup = JoinNormal(code, 2);
    m_descendants.clear();
    m_misnumbered.clear();
    m_variants = 0;
    if (!code.isEmpty() && !text.isEmpty() && !m_itemTexts.contains(m_itemKey))
        m_itemTexts.insert(m_itemKey, text);
}

// Turns the rows below the item into its sub-items. A number right below
// the item that has rows of its own under it (6.01.2.5 with 6.01.2.5.1.a
// below 6.01.2) makes the item the title of such numbers: each of them is
// an item of its own, after it.
void Importer::CloseItem()
{
    if (!m_itemOpen)
        return;
    m_itemOpen = false;
    std::vector<Descendant> own;
    std::vector<std::vector<Descendant>> items;
    SplitItems(std::exchange(m_descendants, {}), own, items);
    AddSubItems(ItemRow(), std::move(own));
    const QByteArray category = ItemRow().category, articolo = ItemRow().articolo;
    qsizetype width = 1;
    for (const std::vector<Descendant> &rows : items)
        width = std::max(width, DigitRun(Normal(rows.front().rest.front())));
    std::vector<Row> &chapterRows = m_list.chapters[m_itemChapter].rows;
    for (size_t i = 0; i < items.size(); ++i) {
        std::vector<Descendant> &rows = items[i];
        const Descendant head = rows.front();
        rows.erase(rows.begin());
        Row item;
        item.category = category;
        item.articolo = articolo + '.' + Padded(head.rest.front(), width);
        item.heading = ItemHeading(m_itemPrinted + '.' + head.rest.front(), head.text);
        item.description = head.text;
        // Text before its first row goes on with its description.
        while (!rows.empty() && rows.front().kind == Descendant::Note) {
            AppendParagraph(item.description, rows.front().text);
            rows.erase(rows.begin());
        }
        item.unit = head.unit;
        item.priced = head.kind == Descendant::Priced;
        item.price = head.price;
        for (Descendant &d : rows) {
            if (!d.rest.isEmpty())
                d.rest.removeFirst();
        }
        AddSubItems(item, std::move(rows));
        chapterRows.insert(chapterRows.begin() + qsizetype(m_itemRow + 1 + i), std::move(item));
    }
}

// A chapter that has sub-chapters is shown as their index only: rows of its
// own before the first sub-chapter go into a first sub-chapter "Premesse".
void Importer::AddPremesse()
{
    std::vector<Chapter> chapters;
    for (size_t i = 0; i < m_list.chapters.size(); ++i) {
        Chapter &chapter = m_list.chapters[i];
        const bool hasSub = i + 1 < m_list.chapters.size() && m_list.chapters[i + 1].level > chapter.level;
        if (hasSub && !chapter.rows.empty() && chapter.level < 3) {
            Chapter premesse{chapter.level + 1, "Premesse", std::move(chapter.rows)};
            chapter.rows.clear();
            chapters.push_back(std::move(chapter));
            chapters.push_back(std::move(premesse));
        } else {
            chapters.push_back(std::move(chapter));
        }
    }
    m_list.chapters = std::move(chapters);
}

} // namespace

CsvImport ImportPriceCsv(const QByteArray &text)
{
    const QList<CsvRecord> records = ParseCsv(text);
    return Importer(records).Run();
}
