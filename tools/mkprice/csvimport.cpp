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

struct SizeLabel {
    QByteArray label;
    QByteArray unit;
};

const SizeLabel DefaultHeight{"altezza", "m"};
const SizeLabel DefaultGirth{"circonferenza fusto", "cm"};

class Importer {
public:
    explicit Importer(const QList<CsvRecord> &records) : m_records(records) {}
    CsvImport Run();

private:
    struct Descendant {
        Components rest; // code components below the item's three
        QByteArray text;
        QByteArray unit;
        double price = 0;
        bool priced = false;
    };

    QByteArray Field(const CsvRecord &record, int i) const
    {
        return i < record.size() ? TrimField(record[i]) : QByteArray();
    }
    void FindCategory();
    void MeasureCodes();
    void Record(const CsvRecord &record);
    void TreeRecord(const CsvRecord &record, const Components &code, const QByteArray &text);
    void CodedRow(const Components &code, const QByteArray &text, const QByteArray &unit,
                  const std::optional<Price> &price);
    void UncodedPricedRow(const QByteArray &text, const QByteArray &unit, const Price &price);
    void TextRow(const QByteArray &text);
    void OpenChapter(int level, const QByteArray &title);
    int CurrentChapter();
    void OpenItem(const Components &code, const QByteArray &text, const QByteArray &unit,
                  const std::optional<Price> &price);
    void CloseItem();
    void AddVariant(const QByteArray &height, const QByteArray &girth, const std::optional<Price> &inRootBall,
                    const std::optional<Price> &inPot);
    void AddPremesse();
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
    int m_itemChapter = -1;
    size_t m_itemRow = 0;
    QByteArray m_itemKey;   // its code, numbers without leading zeros
    QByteArray m_itemGroup; // the first two components of that
    std::vector<Descendant> m_descendants;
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
    for (const CsvRecord &record : m_records)
        Record(record);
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

void Importer::Record(const CsvRecord &record)
{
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
    if (price && price->percent && unit.isEmpty())
        unit = "%";
    if (!code.isEmpty()) {
        if (price)
            ++m_pricedRows;
        CodedRow(code, text, unit, price);
    } else if (price) {
        if (text.isEmpty() && price->value == 0)
            return; // an empty row with a stray 0
        ++m_pricedRows;
        UncodedPricedRow(text, unit, *price);
    } else if (!text.isEmpty()) {
        TextRow(text);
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
    } else if (inRootBall || inPot) {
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
        m_descendants.push_back({{QByteArray::number(++m_variants)}, parts.join(", "), "cad", price->value, true});
    }
}

void Importer::CodedRow(const Components &code, const QByteArray &text, const QByteArray &unit,
                        const std::optional<Price> &price)
{
    auto followsLast = [this](const Components &rest) {
        return m_descendants.empty() || NaturalLess(m_descendants.back().rest, rest);
    };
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
        m_descendants.push_back({rest, text, unit, price ? price->value : 0, price.has_value()});
        return;
    }
    const QByteArray key = JoinNormal(code, 3);
    const Components rest = code.mid(3);
    // A row coded for another item still belongs to the open one when it
    // follows its siblings in order (a misprint such as 2.01.3.f among
    // 2.01.4.e and 2.01.4.g); otherwise it opens that item anew.
    const bool fits = m_itemOpen && (key == m_itemKey || followsLast(rest));
    if (!fits) {
        CloseItem();
        const QByteArray known = m_itemTexts.value(key);
        OpenItem(code.first(3), !known.isEmpty() || price ? known : text, QByteArray(), std::nullopt);
    }
    m_descendants.push_back({rest, text, unit, price ? price->value : 0, price.has_value()});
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
    Components rest = m_descendants.empty() ? Components{QByteArray()} : m_descendants.back().rest;
    rest.last() += "bis";
    m_descendants.push_back({rest, text, unit, price.value, true});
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
    row.unit = unit;
    row.priced = price.has_value();
    row.price = price ? price->value : 0;

    m_itemChapter = CurrentChapter();
    std::vector<Row> &rows = m_list.chapters[m_itemChapter].rows;
    rows.push_back(std::move(row));
    m_itemRow = rows.size() - 1;
    m_itemOpen = true;
    m_itemKey = JoinNormal(code, 3);
    m_itemGroup = JoinNormal(code, 2);
    m_descendants.clear();
    m_variants = 0;
    if (!code.isEmpty() && !text.isEmpty() && !m_itemTexts.contains(m_itemKey))
        m_itemTexts.insert(m_itemKey, text);
}

// Turns the priced rows below the item into its sub-items.
void Importer::CloseItem()
{
    if (!m_itemOpen)
        return;
    m_itemOpen = false;
    Row &item = ItemRow();

    auto prefixKey = [](const Components &rest, qsizetype count) { return rest.first(count).join('.'); };
    // Texts of the unpriced headers, and how wide the numbers of the
    // children of one header are.
    QHash<QByteArray, QByteArray> headers;
    QHash<QByteArray, qsizetype> widths;
    bool anyPriced = false;
    for (const Descendant &d : m_descendants) {
        anyPriced = anyPriced || d.priced;
        if (!d.priced && !headers.contains(prefixKey(d.rest, d.rest.size())))
            headers.insert(prefixKey(d.rest, d.rest.size()), d.text);
        for (qsizetype depth = 0; depth < d.rest.size(); ++depth) {
            qsizetype &width = widths[prefixKey(d.rest, depth) + '#' + QByteArray::number(depth)];
            width = std::max(width, DigitRun(Normal(d.rest[depth])));
        }
    }
    if (!anyPriced)
        return;

    QSet<QByteArray> taken;
    KeySequence keys(taken);
    if (item.priced) {
        // The item's own price stays as its first sub-item.
        item.subItems.push_back({"   ", FirstSentence(item.description), item.unit, item.price, true, 0});
        taken.insert("   ");
        keys.Pass("   ");
        item.priced = false;
        item.price = 0;
    }
    for (const Descendant &d : m_descendants) {
        if (!d.priced)
            continue;
        QList<QByteArray> texts;
        QByteArray code;
        for (qsizetype depth = 0; depth < d.rest.size(); ++depth) {
            if (depth > 0) {
                const QByteArray header = headers.value(prefixKey(d.rest, depth));
                if (!header.isEmpty())
                    texts.append(header);
            }
            code += Padded(d.rest[depth], widths.value(prefixKey(d.rest, depth) + '#' + QByteArray::number(depth)));
        }
        if (!d.text.isEmpty())
            texts.append(d.text);
        item.subItems.push_back({keys.Next(code), texts.join(' '), d.unit, d.price, true, 0});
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
