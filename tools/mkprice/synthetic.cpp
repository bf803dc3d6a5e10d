/*
 * Generates a price list of a given number of items from a seed. LeafSizes draws how many items
 * each leaf chapter holds, and PlanChapters arranges those leaves into up to three levels.
 * Generator::Make turns the plan into titled chapters with categories, sponsor pages, text rows,
 * banners, items with sub-items and a few cost analyses. All randomness goes through one Rng, so
 * moving or adding a draw changes everything drawn after it. MakeSyntheticList can then stretch
 * one item's description.
 */
#include "synthetic.h"

#include "headings.h"
#include "pictures.h"
#include "vocabulary.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace {

// Our own draws on top of the engine, so a seed gives the same list with
// every standard library.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_engine(seed) {}
    // Inclusive at both ends and mapped by remainder: Range(3, 40) is 3 + value % 38.
    int Range(int low, int high) { return low + int(m_engine() % uint64_t(high - low + 1)); }
    double Uniform() { return double(m_engine() >> 11) * 0x1.0p-53; }
    bool Chance(double p) { return Uniform() < p; }
    double Normal()
    {
        // Box-Muller; u lies in (0, 1], so the log is never taken of zero.
        const double u = (double(m_engine() >> 11) + 1) * 0x1.0p-53;
        return std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * Uniform());
    }
    template <size_t N> const char *Pick(const char *const (&words)[N]) { return words[m_engine() % N]; }

private:
    std::mt19937_64 m_engine;
};

QByteArray Number(long long value)
{
    return QByteArray::number(value);
}

// Hundredths with a decimal comma: 350 -> "3,50".
QByteArray Decimal(int hundredths)
{
    const QByteArray cents = Number(hundredths % 100);
    // Cents below ten get a leading zero: 1205 gives "12,05" and 1200 gives "12,00".
    return Number(hundredths / 100) + ',' + (cents.size() < 2 ? '0' + cents : cents);
}

double Cents(double value)
{
    return std::nearbyint(value * 100) / 100;
}

QByteArray Capitalized(QByteArray text)
{
    if (!text.isEmpty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = char(text[0] - 'a' + 'A');
    return text;
}

QByteArray Padded(int value, int width)
{
    const QByteArray text = Number(value);
    return QByteArray(std::max<qsizetype>(0, width - text.size()), '0') + text;
}

// ---- Texts ----

QByteArray Dimension(Rng &rng)
{
    static constexpr const char *Diameters[] = {"20", "25", "32", "40", "50", "63", "75", "90", "110", "125", "160", "200"};
    static constexpr const char *Classes[] = {"C20/25", "C25/30", "C28/35", "C30/37", "C32/40"};
    static constexpr const char *Formats[] = {"30x30", "30x60", "60x60", "20x120", "45x45"};
    // Seven forms, equally likely. Section sides are multiples of 5 from 10 to 60, and heights run
    // from "2,00" to "12,00" m in half metres.
    switch (rng.Range(0, 6)) {
    case 0: return "dello spessore di " + Number(rng.Range(2, 30)) + " cm";
    case 1: return QByteArray("diametro nominale DN ") + rng.Pick(Diameters);
    case 2: return "di sezione " + Number(rng.Range(2, 12) * 5) + 'x' + Number(rng.Range(2, 12) * 5) + " cm";
    case 3: return QByteArray("classe di resistenza ") + rng.Pick(Classes);
    case 4: return "per altezze fino a " + Decimal(rng.Range(4, 24) * 50) + " m";
    case 5: return "con trasmittanza termica non superiore a " + Decimal(rng.Range(10, 35)) + " W/mqK";
    default: return QByteArray("in formato ") + rng.Pick(Formats) + " cm";
    }
}

QByteArray FurtherSentence(Rng &rng)
{
    switch (rng.Range(0, 5)) {
    case 0: return Capitalized(rng.Pick(Vocabulary::Included)) + ", " + rng.Pick(Vocabulary::Excluded) + '.';
    case 1:
        return QByteArray("Sono compresi: ") + rng.Pick(Vocabulary::Tasks) + "; " + rng.Pick(Vocabulary::Tasks) + "; " +
               rng.Pick(Vocabulary::Tasks) + '.';
    case 2: return rng.Pick(Vocabulary::Remarks);
    case 3: return Capitalized(rng.Pick(Vocabulary::PerEach)) + '.';
    case 4: return "Il materiale deve essere conforme alla norma UNI EN " + Number(rng.Range(100, 15000)) + '.';
    default: return Capitalized(rng.Pick(Vocabulary::Included)) + '.';
    }
}

// About 60 characters make one line of the book.
QByteArray ItemText(Rng &rng)
{
    const double u = rng.Uniform();
    // 1 + 29u^3 favours short texts: u = 0.5 gives 4 lines, so at least 240 bytes, and the count
    // stays below 30 lines.
    const int lines = 1 + int(29 * u * u * u);
    QByteArray text = QByteArray(rng.Pick(Vocabulary::Openings)) + ' ' + rng.Pick(Vocabulary::Objects) + ", " +
                      Dimension(rng) + ", " + rng.Pick(Vocabulary::Manners) + '.';
    while (text.size() < lines * 60) {
        const QByteArray sentence = FurtherSentence(rng);
        // A sentence already in the text is skipped and another is drawn, until the length is
        // reached.
        if (!text.contains(sentence))
            text += ' ' + sentence;
    }
    return text;
}

QByteArray NoteText(Rng &rng, int sentences)
{
    QByteArray text;
    for (int i = 0; i < sentences; ++i) {
        if (i > 0)
            text += ' ';
        text += rng.Pick(Vocabulary::Notes);
    }
    return text;
}

// The texts of 2 to 8 sub-items of one kind.
QList<QByteArray> VariantTexts(Rng &rng, int count)
{
    static constexpr const char *Diameters[] = {"DN 32", "DN 40", "DN 50", "DN 63", "DN 75", "DN 90", "DN 110", "DN 125"};
    static constexpr const char *Classes[] = {"C12/15", "C16/20", "C20/25", "C25/30",
                                              "C28/35", "C30/37", "C32/40", "C35/45"};
    static constexpr const char *Formats[] = {"20x20 cm", "30x30 cm", "30x60 cm", "40x40 cm",
                                              "45x45 cm", "60x60 cm", "60x120 cm", "120x120 cm"};
    // One kind and one base serve all variants, so they read as a series: kind 0 with base 3 gives
    // 3, 5, 7 cm. Each table holds eight entries, so count must not exceed 8.
    const int kind = rng.Range(0, 4);
    const int base = rng.Range(1, 5);
    QList<QByteArray> texts;
    for (int i = 0; i < count; ++i) {
        QByteArray text;
        switch (kind) {
        case 0: text = "dello spessore di " + Number(base + i * 2) + " cm"; break;
        case 1: text = QByteArray("diametro nominale ") + Diameters[i]; break;
        case 2: text = QByteArray("classe di resistenza ") + Classes[i]; break;
        case 3: text = "per altezze fino a " + Decimal((base + i) * 100) + " m"; break;
        default: text = QByteArray("in formato ") + Formats[i]; break;
        }
        if (rng.Chance(0.3))
            text += ", " + QByteArray(rng.Pick(Vocabulary::Included));
        texts.append(text);
    }
    return texts;
}

QByteArray LinkText(int number)
{
    static constexpr const char *Domains[] = {"example.org", "example.com", "example.net"};
    const char *domain = Domains[number % 3];
    return QByteArray("<URL>https://www.") + domain + "/sponsor/" + Number(number) + "</URL><Mailto>info@" + domain +
           "</Mailto>";
}

Picture SponsorPicture(Rng &rng, QSize size, const QString &text, bool jpeg)
{
    // The end colour sits 40 degrees further round the hue circle, and is more saturated and
    // darker than the start.
    const int hue = rng.Range(0, 359);
    return MakePicture(size, QColor::fromHsv(hue, 150, 230), QColor::fromHsv((hue + 40) % 360, 220, 110), text, jpeg);
}

// ---- Chapters ----

struct ChapterPlan {
    int level = 1;
    int items = 0;    // leaf chapters only
    int number[3]{};  // position among its siblings, per level
    int level1 = 0;   // index of its level-1 chapter
    int title = 0;    // levels 2 and 3: index into SubChapterTitle
};

// Titles of sub-chapters: the sub-titles, then the objects.
constexpr int SubChapterTitles = int(std::size(Vocabulary::SubTitles) + std::size(Vocabulary::Objects));

QByteArray SubChapterTitle(int index)
{
    constexpr int subTitles = int(std::size(Vocabulary::SubTitles));
    return index < subTitles ? QByteArray(Vocabulary::SubTitles[index])
                             : Capitalized(Vocabulary::Objects[index - subTitles]);
}

// Titles for `count` sibling chapters: distinct and in the vocabulary's
// order, so that siblings read alike under every parent and chapters of one
// level can share their title's slot.
std::vector<int> SiblingTitles(Rng &rng, int count)
{
    std::vector<int> titles;
    // Selection sampling takes each index with probability still-needed / still-left. This yields
    // exactly `count` ascending indices when count is at most SubChapterTitles. The ascending
    // order keeps siblings in one order under every parent, which SharedSlotOrder needs in order
    // to share slots.
    for (int i = 0; i < SubChapterTitles && int(titles.size()) < count; ++i) {
        if (rng.Range(0, SubChapterTitles - i - 1) < count - int(titles.size()))
            titles.push_back(i);
    }
    return titles;
}

// Sizes of the chapters that hold items: mostly small, a few large, the
// largest about N / 25.
std::vector<int> LeafSizes(Rng &rng, int items)
{
    // With sigma 1, mu = log(mean) - 1/2 makes the log-normal's mean equal `mean`. 1000 items give
    // mean 8 and cap 40; 100000 items give mean 250 and cap 4000.
    const double mean = std::max(8.0, items / 400.0);
    const int cap = std::max(40, items / 25);
    const double sigma = 1.0;
    const double mu = std::log(mean) - sigma * sigma / 2;
    // One chapter of exactly cap items is reserved once items reach ten caps (4000 of 100000). It
    // is inserted a third of the way in.
    const int largest = items >= 10 * cap ? cap : 0;
    std::vector<int> sizes;
    int total = largest;
    while (total < items) {
        const int size = std::clamp(int(std::lround(std::exp(mu + sigma * rng.Normal()))), 1, cap);
        // The last size is cut so the sizes sum exactly to items; zero or negative items give no
        // sizes.
        sizes.push_back(std::min(size, items - total));
        total += sizes.back();
    }
    if (largest > 0)
        sizes.insert(sizes.begin() + qsizetype(sizes.size() / 3), largest);
    return sizes;
}

std::vector<ChapterPlan> PlanChapters(Rng &rng, const std::vector<int> &leaves)
{
    std::vector<ChapterPlan> plan;
    size_t next = 0;
    int level1 = 0;
    while (next < leaves.size()) {
        ChapterPlan chapter1;
        chapter1.number[0] = level1 + 1;
        chapter1.level1 = level1;
        // The second level-1 chapter and about a fifth of the others hold
        // their items directly.
        const bool flat = level1 == 1 || (level1 > 1 && rng.Chance(0.2)) || next + 1 == leaves.size();
        if (flat) {
            chapter1.items = leaves[next++];
            plan.push_back(chapter1);
            ++level1;
            continue;
        }
        plan.push_back(chapter1);
        const int count2 = rng.Range(2, 8);
        const std::vector<int> titles2 = SiblingTitles(rng, count2);
        for (int j = 0; j < count2 && next < leaves.size(); ++j) {
            // The copy carries the parent's number[] and level1; the child then sets its own
            // level, position, title and items.
            ChapterPlan chapter2 = chapter1;
            chapter2.level = 2;
            chapter2.number[1] = j + 1;
            chapter2.title = titles2[size_t(j)];
            // The first level-2 chapter of the list always has sub-chapters.
            const bool split = (level1 == 0 && j == 0) || rng.Chance(0.4);
            // Splitting needs at least two leaves left, so every split level-2 chapter gets at
            // least two level-3 children.
            if (!split || next + 1 >= leaves.size()) {
                chapter2.items = leaves[next++];
                plan.push_back(chapter2);
                continue;
            }
            plan.push_back(chapter2);
            const int count3 = rng.Range(2, 6);
            const std::vector<int> titles3 = SiblingTitles(rng, count3);
            for (int k = 0; k < count3 && next < leaves.size(); ++k) {
                ChapterPlan chapter3 = chapter2;
                chapter3.level = 3;
                chapter3.number[2] = k + 1;
                chapter3.title = titles3[size_t(k)];
                chapter3.items = leaves[next++];
                plan.push_back(chapter3);
            }
        }
        ++level1;
    }
    return plan;
}

class Generator {
public:
    Generator(int items, uint64_t seed) : m_rng(seed), m_itemCount(items) {}
    PriceList Make();

private:
    void FillChapter(Chapter &chapter, const ChapterPlan &plan, const QByteArray &category, int codeWidth);
    Row MakeItem(const ChapterPlan &plan, const QByteArray &category, int number, int codeWidth);
    Row MakeText(const QByteArray &category, int sentences);
    Row MakeBanner(const QByteArray &category, bool fullPage);
    std::vector<CostLine> MakeAnalysis(const Row &item);

    Rng m_rng;
    int m_itemCount;
    int m_made = 0;         // items made so far
    int m_nextBanner = 0;   // item number before which the next in-line banner goes
    int m_nextFullPage = 0; // the same for full-page sponsors
    int m_pictures = 0;
};

PriceList Generator::Make()
{
    const std::vector<int> leaves = LeafSizes(m_rng, m_itemCount);
    const std::vector<ChapterPlan> plan = PlanChapters(m_rng, leaves);
    const int level1Count = plan.empty() ? 0 : plan.back().level1 + 1;
    const int largest = leaves.empty() ? 1 : *std::max_element(leaves.begin(), leaves.end());
    // The digit count of the largest leaf, e.g. 4 for 4000, so every item number is padded alike.
    const int codeWidth = int(Number(largest).size());
    m_nextBanner = m_rng.Range(3, 40);
    // For 10000 items, the first full-page banner falls before an item from 2501 to 5001.
    m_nextFullPage = m_rng.Range(m_itemCount / 4 + 1, m_itemCount / 2 + 1);

    PriceList list;
    const int partCount = std::min<int>(std::size(Vocabulary::PartTitles), std::max(1, level1Count));
    for (int i = 0; i < partCount; ++i)
        list.categories.push_back({QByteArray(1, char('A' + i)), Vocabulary::PartTitles[i]});

    for (int cover = 1; cover <= 2; ++cover) {
        const Picture picture = SponsorPicture(m_rng, FullPageSize, QStringLiteral("Sponsor %1").arg(++m_pictures), cover == 2);
        list.sponsors.push_back({-1, picture.type, picture.data});
    }
    for (const ChapterPlan &p : plan) {
        Chapter chapter;
        chapter.level = p.level;
        if (p.level == 1) {
            constexpr int titles = int(std::size(Vocabulary::Level1Titles));
            chapter.title = Vocabulary::Level1Titles[p.level1 % titles];
            // Titles cycle, and later passes append a number: with T titles, the level-1 chapter
            // of index T gets the first title plus " 2".
            if (p.level1 >= titles)
                chapter.title += ' ' + Number(p.level1 / titles + 1);
            // A few level-1 chapters open with a sponsor page.
            if (p.level1 % 7 == 0 && p.level1 < 28) {
                // Indexes 0, 7, 14 and 21 get a page, and the odd ones (7 and 21) get a JPEG.
                // list.chapters.size() is the index this chapter is about to take.
                const Picture picture = SponsorPicture(m_rng, FullPageSize,
                                                       QStringLiteral("Sponsor %1").arg(++m_pictures), p.level1 % 2);
                list.sponsors.push_back({int(list.chapters.size()), picture.type, picture.data});
            }
        } else {
            chapter.title = SubChapterTitle(p.title);
        }
        // Level-1 chapters spread evenly over categories, and children share their parent's: 10
        // level-1 chapters over 4 parts get A, A, A, B, B, C, C, C, D, D. All rows of a chapter
        // thus share one category, as AssignSortKeys requires.
        const QByteArray category = list.categories[p.level1 * partCount / level1Count].code;
        if (p.items > 0)
            FillChapter(chapter, p, category, codeWidth);
        list.chapters.push_back(std::move(chapter));
    }
    list.place = "Regione di prova";
    list.tariffName = "Tariffa dei prezzi di prova";
    return list;
}

void Generator::FillChapter(Chapter &chapter, const ChapterPlan &plan, const QByteArray &category, int codeWidth)
{
    if (m_rng.Chance(0.7))
        chapter.rows.push_back(MakeText(category, m_rng.Range(2, 5)));
    for (int number = 1; number <= plan.items; ++number) {
        // m_made counts items over the whole list, so banners land by running item number across
        // chapters, each just before its item.
        ++m_made;
        if (m_made == m_nextBanner) {
            chapter.rows.push_back(MakeBanner(category, false));
            m_nextBanner += m_rng.Range(150, 450);
        }
        if (m_made == m_nextFullPage) {
            chapter.rows.push_back(MakeBanner(category, true));
            m_nextFullPage += m_rng.Range(8000, 12000);
        }
        chapter.rows.push_back(MakeItem(plan, category, number, codeWidth));
        if (m_rng.Chance(0.02))
            chapter.rows.push_back(MakeText(category, m_rng.Range(1, 3)));
    }
}

Row Generator::MakeItem(const ChapterPlan &plan, const QByteArray &category, int number, int codeWidth)
{
    Row row;
    row.category = category;
    QByteArray printed;
    // Each level number is padded to 2 digits and the item number to codeWidth, so byte order
    // follows numeric order: numbers 2 and 5, item 7, width 4 give "02.05.0007", printed "2.5.7".
    for (int level = 0; level < plan.level; ++level) {
        printed += Number(plan.number[level]) + '.';
        row.articolo += Padded(plan.number[level], 2) + '.';
    }
    printed += Number(number);
    row.articolo += Padded(number, codeWidth);
    row.description = ItemText(m_rng);
    row.heading = ItemHeading(printed, row.description);
    row.unit = m_rng.Pick(Vocabulary::Units);
    // A log-uniform price of 0.8 x 4000^u runs from 0.80 to just under 3200; u = 0.5 gives 50.60.
    const double price = Cents(std::exp(std::log(0.8) + m_rng.Uniform() * std::log(4000.0)));
    const double labour = m_rng.Chance(0.85) ? Cents(5 + m_rng.Uniform() * 70) : 0;
    // A quarter of items get 2 to 8 sub-items coded "a", "b" and so on. The item itself then keeps
    // price 0 and is not marked priced.
    if (m_rng.Chance(0.25)) {
        const QList<QByteArray> texts = VariantTexts(m_rng, m_rng.Range(2, 8));
        for (qsizetype i = 0; i < texts.size(); ++i) {
            SubItem sub;
            sub.sottoart = QByteArray(1, char('a' + i));
            sub.description = texts[i];
            sub.unit = row.unit;
            sub.priced = true;
            // Each step costs 15% more than the base, times 0.9 to 1.1. 6% of sub-items are set to
            // zero and still marked priced.
            sub.price = m_rng.Chance(0.06) ? 0 : Cents(price * (1 + 0.15 * double(i)) * (0.9 + 0.2 * m_rng.Uniform()));
            sub.labour = m_rng.Chance(0.2) ? 0 : labour;
            row.subItems.push_back(sub);
        }
    } else {
        row.price = price;
        row.priced = true;
        row.labour = labour;
    }
    if (m_rng.Chance(0.03))
        row.analysis = MakeAnalysis(row);
    return row;
}

Row Generator::MakeText(const QByteArray &category, int sentences)
{
    Row row;
    row.kind = RowKind::Text;
    row.category = category;
    row.unit = "TESTO";
    row.description = NoteText(m_rng, sentences);
    return row;
}

Row Generator::MakeBanner(const QByteArray &category, bool fullPage)
{
    Row row;
    row.kind = RowKind::Banner;
    row.category = category;
    // In-line banners take BANNER1 to BANNER3 at random, and full-page ones BANNER4. The picture
    // counter is shared with sponsor pages, and odd numbers become JPEG.
    row.unit = fullPage ? QByteArray("BANNER4") : "BANNER" + Number(m_rng.Range(1, 3));
    const int number = ++m_pictures;
    row.description = LinkText(number);
    const Picture picture =
        SponsorPicture(m_rng, fullPage ? FullPageSize : BannerSize, QStringLiteral("Sponsor %1").arg(number), number % 2);
    row.pictureType = picture.type;
    row.picture = picture.data;
    return row;
}

// Labour, materials, equipment and transport lines whose amounts add up to
// about the item's price.
std::vector<CostLine> Generator::MakeAnalysis(const Row &item)
{
    const double price = item.subItems.empty() ? item.price : item.subItems.front().price;
    const int count = m_rng.Range(3, 6);
    std::vector<CostLine> lines;
    for (int i = 0; i < count; ++i) {
        CostLine line;
        // share splits the price evenly over the lines, at least 0.01. Each quantity is share /
        // unit price, so the amounts add up to about the price: price 120 in 4 lines gives share
        // 30, and labour at 30 per hour gets quantity 1.00.
        const double share = std::max(0.01, price / count);
        if (i < 2) {
            line.kind = "MO";
            line.heading = m_rng.Pick(Vocabulary::Labour);
            line.unit = "ora";
            line.price = Cents(28 + m_rng.Uniform() * 12);
        } else if (i < 4) {
            line.kind = "MA";
            line.heading = Capitalized(m_rng.Pick(Vocabulary::Objects));
            line.unit = item.unit;
            line.price = Cents(share * (0.5 + m_rng.Uniform()));
        } else {
            line.kind = i == 4 ? "NO" : "TR";
            line.heading = i == 4 ? QByteArray(m_rng.Pick(Vocabulary::Equipment)) : "Trasporto a discarica";
            line.unit = "ora";
            line.price = Cents(40 + m_rng.Uniform() * 80);
        }
        line.code = line.kind + '.' + Padded(m_rng.Range(1, 120), 3);
        line.quantity = Cents(std::max(0.01, share / line.price));
        lines.push_back(line);
    }
    return lines;
}

} // namespace

PriceList MakeSyntheticList(int items, uint64_t seed, qsizetype longDescription)
{
    PriceList list = Generator(items, seed).Make();
    if (longDescription <= 0)
        return list;
    std::vector<Row *> made;
    for (Chapter &chapter : list.chapters) {
        for (Row &row : chapter.rows) {
            if (row.kind == RowKind::Item)
                made.push_back(&row);
        }
    }
    if (made.empty())
        return list;
    // The long text goes to the item halfway through the list's items in reading order.
    Row &middle = *made[made.size() / 2];
    // A separate Rng on the same seed draws the extra text, so every other row matches the list
    // made without it.
    Rng rng(seed);
    QByteArray text = middle.description;
    text.reserve(longDescription + 256);
    // Whole ItemText passages are appended, so the result reaches at least longDescription bytes
    // before the closing sentence.
    while (text.size() < longDescription)
        text += ' ' + ItemText(rng);
    middle.description = text + " Fine della descrizione lunghissima.";
    return list;
}
