/*
 * Checks the colour tables read by OfficeColor and RibbonColor, the functions that colour panels
 * from them, and DrawFromFile's picture cache. The table tests index by row and column and check
 * that indexes outside the table are clamped. The button tests set the global StyleOffice and
 * ColorOffice through LookScope, call the Select and Unselect functions on Panels, and compare the
 * resulting colours as hex text. The DrawFromFile fixture points the global ScDataPath at a
 * temporary folder and builds three small pictures. Its tests cover how cache files are named,
 * reused, rebuilt when broken, and skipped when they cannot be written. Every global a test
 * changes is restored when its scope ends, so the order of the tests does not matter.
 */
#include "apperror.h"
#include "extend.h"
#include "looks.h"
#include "panel.h"
#include "qtprint.h"
#include "smallfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// "#RRGGBB" as the colours are written in the tables, "none" for no colour.
QString Hex(const QColor &c)
{
    // QColor::name gives lower-case "#rrggbb", so it is upper-cased to match the literals. An
    // invalid colour, which is what an empty table cell yields, gives "none".
    return c.isValid() ? c.name().toUpper() : QStringLiteral("none");
}

// The look in force for one test, put back afterwards.
struct LookScope {
    // Each rollback stores the new value at once and restores the old one on destruction, so
    // nested scopes unwind in reverse order.
    LookScope(int32_t style, int32_t scheme) : s(StyleOffice, style), c(ColorOffice, scheme) {}
    QScopedValueRollback<int32_t> s, c;
};

// For OfficeColor the row is a style, and for RibbonColor it is a scheme. The second index is the
// column.
TEST(LookTables, ReadTheRowOfTheStyleAndOfTheScheme)
{
    struct Case {
        bool office;
        int32_t row;
        int column;
        const char *hex;
    };
    const Case cases[] = {
        {true, 1, 1, "#FEFEFE"},  {true, 1, 4, "none"},     {true, 2, 3, "#ABABAB"},
        {true, 3, 4, "#FAF9F8"},  {true, 3, 14, "#CACACA"}, {true, 2, 6, "none"},
        {false, 1, 1, "#2A579A"}, {false, 3, 12, "#F7A8AB"}, {false, 6, 12, "#7CBAB2"},
        {false, 7, 14, "#F0DAEE"}, {false, 5, 9, "none"},
    };
    for (const Case &c : cases) {
        const QColor color = c.office ? OfficeColor(c.row, c.column) : RibbonColor(c.row, c.column);
        EXPECT_EQ(Hex(color), c.hex) << (c.office ? "office " : "ribbon ") << c.row << "," << c.column;
    }
}

// Office rows clamp to 1..3, ribbon rows to 1..7 and ribbon columns to 1..14. INT32_MIN and
// INT32_MAX check that clamping does not overflow.
TEST(LookTables, RowsAndColumnsOutOfRangeReadTheNearestOne)
{
    for (int32_t style : {0, -5, INT32_MIN})
        EXPECT_EQ(OfficeColor(style, 1), OfficeColor(1, 1)) << style;
    for (int32_t style : {4, 99, INT32_MAX})
        EXPECT_EQ(OfficeColor(style, 1), OfficeColor(3, 1)) << style;
    for (int32_t scheme : {0, -1})
        EXPECT_EQ(RibbonColor(scheme, 1), RibbonColor(1, 1)) << scheme;
    for (int32_t scheme : {8, 1000})
        EXPECT_EQ(RibbonColor(scheme, 1), RibbonColor(7, 1)) << scheme;
    EXPECT_EQ(RibbonColor(1, 0), RibbonColor(1, 1));
    EXPECT_EQ(RibbonColor(1, 15), RibbonColor(1, 14));
}

// A line button: body and four borders.
struct LineButton {
    // The five panels are passed by pointer to the Ex functions. Colors lists them in the same
    // order as the expected lists.
    Panel body, left, right, top, bottom;
    QStringList Colors() const
    {
        return {Hex(body.Color()), Hex(left.Color()), Hex(right.Color()), Hex(top.Color()), Hex(bottom.Color())};
    }
    void Unselect() { UnselectBtnLineEx(&body, &left, &right, &top, &bottom); }
    void Select(bool lDown) { SelectBtnLineEx(lDown, &body, &left, &right, &top, &bottom); }
};

TEST(LineButton, ColoursOfStyle2Scheme3)
{
    // With style 2 and scheme 3, the pressed body #F7A8AB is ribbon row 3, column 12, and the grey
    // #ABABAB is office row 2, column 3, both from the table test.
    LookScope look(2, 3);
    LineButton b;
    b.Select(true);
    EXPECT_EQ(b.Colors(), QStringList({"#F7A8AB", "#C75659", "#C75659", "#C75659", "#C75659"}));
    b.Select(false);
    EXPECT_EQ(b.Colors(), QStringList({"#FADCDD", "#F7A8AB", "#F7A8AB", "#F7A8AB", "#F7A8AB"}));
    // Unselecting clears the body to no colour and gives all four borders the style's grey.
    b.Unselect();
    EXPECT_EQ(b.Colors(), QStringList({"none", "#ABABAB", "#ABABAB", "#ABABAB", "#ABABAB"}));
}

TEST(LineButton, TheCurrentItemKeepsItsColoursWhenThePointerLeaves)
{
    LookScope look(2, 3);
    LineButton b;
    // A nonzero Tag marks the current item, which Unselect leaves untouched.
    b.body.Tag = 1;
    b.Select(true); // selecting does not look at Tag
    const QStringList pressed{"#F7A8AB", "#C75659", "#C75659", "#C75659", "#C75659"};
    EXPECT_EQ(b.Colors(), pressed);
    b.Unselect();
    EXPECT_EQ(b.Colors(), pressed);
}

TEST(LineButton, AStyleOrSchemeOutOfRangeUsesTheNearestRow)
{
    // Style 9 lies above the three styles and scheme 0 below the first scheme, so both are
    // clamped.
    LookScope look(9, 0);
    LineButton b;
    b.Select(true);
    EXPECT_EQ(Hex(b.body.Color()), "#A3BDE3"); // scheme 1
    b.Unselect();
    EXPECT_EQ(Hex(b.left.Color()), "#ABABAB"); // style 3
}

// The close button takes the same two colours in every style and scheme listed. For other buttons,
// lFlag switches to the lighter pair.
TEST(TitleButton, SelectColours)
{
    struct Case {
        int32_t style, scheme;
        bool close, lFlag;
        const char *pressed, *hovered;
    };
    const Case cases[] = {
        {1, 1, true, false, "#F1707A", "#E81123"},
        {3, 6, true, true, "#F1707A", "#E81123"},
        {3, 1, false, false, "#19478A", "#3E6DB5"},
        {3, 1, false, true, "#A3BDE3", "#D5E1F2"},
        {1, 1, false, false, "#A3BDE3", "#D5E1F2"}, // style 1 acts as lFlag
        {2, 4, false, false, "#B83B1D", "#DC5939"},
    };
    for (const Case &c : cases) {
        LookScope look(c.style, c.scheme);
        Panel p;
        // SelectBtnTitle tells the close button apart only by its object name.
        p.setObjectName(c.close ? "pnlBtnTitleRight05" : "pnlBtnTitleRight04");
        SelectBtnTitle(true, &p, c.lFlag);
        EXPECT_EQ(Hex(p.Color()), c.pressed) << c.style << "/" << c.scheme << " close " << c.close;
        SelectBtnTitle(false, &p, c.lFlag);
        EXPECT_EQ(Hex(p.Color()), c.hovered) << c.style << "/" << c.scheme << " close " << c.close;
    }
}

TEST(TitleButton, OutOfRangeStyleAndSchemeAreClamped)
{
    LookScope look(0, 8); // style 0 reads row 1 for the close button but is not style 1
    Panel close, other;
    close.setObjectName("pnlBtnTitleRight05");
    SelectBtnTitle(true, &close, false);
    EXPECT_EQ(Hex(close.Color()), "#F1707A");
    SelectBtnTitle(true, &other, false);
    EXPECT_EQ(Hex(other.Color()), "#6C2F68"); // scheme 7, column 11
}

TEST(StartButtons, UnselectLeavesTheCurrentItemAlone)
{
    LookScope look(1, 2);
    // The final check shows that a panel with Tag 0 takes exactly the rest colour passed in.
    const QColor rest(0x12, 0x34, 0x56);
    using Unselect = void (*)(Panel *, const QColor &);
    // Casting each name to the pointer type gives the initializer list one element type to deduce.
    for (Unselect unselect : {Unselect(UnselectBtnTitle), Unselect(UnselectBtnAvvioStandard),
                              Unselect(UnselectBtnAvvio2019)}) {
        Panel p;
        SelectBtnAvvioStandard(false, &p);
        EXPECT_EQ(Hex(p.Color()), "#D3F0E0");
        p.Tag = 1;
        unselect(&p, rest);
        EXPECT_EQ(Hex(p.Color()), "#D3F0E0");
        p.Tag = 0;
        unselect(&p, rest);
        EXPECT_EQ(p.Color(), rest);
    }
    Panel p;
    SelectBtnAvvioStandard(true, &p);
    EXPECT_EQ(Hex(p.Color()), "#86BFA0");
    // SelectBtnAvvio2019 takes mouse-button flags. With the left and right buttons together it
    // gives one colour, and with the right button alone a lighter one.
    SelectBtnAvvio2019(Qt::LeftButton | Qt::RightButton, &p);
    EXPECT_EQ(Hex(p.Color()), "#B1B1B1");
    SelectBtnAvvio2019(Qt::RightButton, &p);
    EXPECT_EQ(Hex(p.Color()), "#C6C6C6");
}

// DrawFromFile against a data folder of its own.
class DrawFromFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The trailing slash matters because cache paths are built by appending "Bitmap/..." to
        // ScDataPath.
        ScDataPath = dir.path() + "/";
        // Picture 2 is a red square in the top-left quarter, the rest transparent.
        for (int i = 0; i < 3; ++i) {
            QImage image(8, 8, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    image.setPixelColor(x, y, i == 2 ? QColor(Qt::red) : QColor(Qt::green));
            pictures.Images.append(image);
        }
        // The size is larger than the 8x8 images, so points outside them show the ground colour
        // alone.
        pictures.Size = QSize(10, 12);
    }
    void TearDown() override { ScDataPath = saved; }

    QImage Shown() const { return label.pixmap().toImage(); }

    // This is initialised when the fixture is constructed, before SetUp changes ScDataPath, and
    // TearDown puts it back.
    QString saved = ScDataPath;
    QTemporaryDir dir;
    LookPictures pictures;
    QLabel label;
    // Style 1 and scheme 4 give the "1_4" part of every cache name in these tests.
    LookScope look{1, 4};
};

TEST_F(DrawFromFileTest, ComposesThePictureOnItsGroundOnceAndKeepsItAsAFile)
{
    const QColor ground(0x21, 0x73, 0x46);
    DrawFromFile("iListFrecce", pictures, 2, ground, &label);

    // The name is built as prefix F, then style 1, scheme 4, picture 2, then the ground colour in
    // hex.
    const QString file = ScDataPath + "Bitmap/F1_4_2_217346";
    EXPECT_EQ(LookCachePath("iListFrecce", 2, ground), file);
    ASSERT_TRUE(QFileInfo(file).isFile());
    QImage shown = Shown();
    ASSERT_EQ(shown.size(), QSize(10, 12));
    // Pixel (1,1) lies in the red quarter. Pixel (6,6) is transparent in the picture and (9,11)
    // lies outside it, so both show the ground.
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(6, 6), ground);
    EXPECT_EQ(shown.pixelColor(9, 11), ground);
    EXPECT_EQ(QImage(file, "PNG").pixelColor(1, 1), QColor(Qt::red));

    // A second call reads the file and draws nothing: a changed file shows as it is.
    QImage other(3, 3, QImage::Format_RGB32);
    other.fill(Qt::blue);
    // The cache is overwritten with a different image, so the second call shows whether it reads
    // the file or draws again.
    ASSERT_TRUE(other.save(file, "PNG"));
    label.clear();
    DrawFromFile("iListFrecce", pictures, 2, ground, &label);
    shown = Shown();
    EXPECT_EQ(shown.size(), QSize(3, 3));
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(DrawFromFileTest, AnythingThatChangesThePictureGivesAnotherFile)
{
    const QColor first(0x2A, 0x57, 0x9A), second(0xA4, 0x37, 0x3A);
    DrawFromFile("iListFrecce", pictures, 2, first, &label);
    DrawFromFile("iListFrecce", pictures, 2, second, &label);
    EXPECT_EQ(Shown().pixelColor(6, 6), second);
    {
        LookScope other(1, 3);
        DrawFromFile("iListFrecce", pictures, 2, second, &label);
    }
    DrawFromFile("iListFrecce", pictures, 1, second, &label);
    EXPECT_EQ(Shown().pixelColor(1, 1), QColor(Qt::green));
    DrawFromFile("somethingElse", pictures, 1, QColor(), &label);
    // With an invalid ground, transparent pixels stay transparent.
    EXPECT_EQ(Shown().pixelColor(6, 6).alpha(), 0);

    QStringList files = QDir(ScDataPath + "Bitmap").entryList(QDir::Files, QDir::Name);
    // There is one file per distinct look, picture and ground: the nested scheme 3 gives "1_3",
    // picture 1 gives "_1_", and the invalid colour under an unknown list name gives
    // "X1_4_1_none". The list is sorted by name.
    EXPECT_EQ(files, QStringList({"F1_3_2_A4373A", "F1_4_1_A4373A", "F1_4_2_2A579A", "F1_4_2_A4373A",
                                  "X1_4_1_none"}));
}

TEST_F(DrawFromFileTest, PrefixFollowsTheImageListName)
{
    const QColor c(0, 0, 0);
    // Names missing from the table, including the empty one, take X. "imgListSfondiX" shows that
    // the name must match exactly, not just begin with a known name.
    const std::pair<const char *, const char *> cases[] = {
        {"imgListSfondi", "S"},      {"imgListSfondiApp", "SA"}, {"iListFrecce", "F"},
        {"imgList2013Title", "B"},   {"imgList2016Title", "B"},  {"imgList2019Title", "B"},
        {"imgListSfondiX", "X"},     {"", "X"},
    };
    for (const auto &[name, prefix] : cases)
        EXPECT_EQ(QFileInfo(LookCachePath(name, 0, c)).fileName(), QString(prefix) + "1_4_0_000000") << name;
}

// The cache only spares drawing: a cached picture that cannot be read is
// drawn again and kept anew, and a cache that cannot be written is left
// out. Either way the picture is shown.
TEST_F(DrawFromFileTest, ABrokenOrUnwritableCacheIsDrawnAgain)
{
    const QColor ground(0x21, 0x73, 0x46);
    // The outer lambda returns a closure, so the broken file is made only after each case has set
    // ScDataPath to its own fresh folder.
    const auto cacheFile = [&](const QByteArray &bytes) {
        return [this, ground, bytes] {
            ASSERT_TRUE(QDir().mkpath(ScDataPath + "Bitmap"));
            QFile file(LookCachePath("iListFrecce", 2, ground));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
    };
    struct Case {
        const char *what;
        std::function<void()> make;
        bool kept; // the cache holds the picture afterwards
    };
    const Case cases[] = {
        {"an empty cached picture, as a full disk leaves it", cacheFile(""), true},
        {"a cached picture cut short", cacheFile(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)), true},
        {"a file in the place of the cache folder",
         [this] {
             // A plain file named "Bitmap" stops the cache folder from being created.
             QFile file(ScDataPath + "Bitmap");
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         false},
        {"a data folder that is not there", [this] { ScDataPath += "missing/"; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh folder so that no case sees another's cache. TearDown restores
        // ScDataPath afterwards.
        QTemporaryDir folder;
        ScDataPath = folder.path() + "/";
        // ASSERT inside a lambda only returns from that lambda, so its fatal failure is re-checked
        // here.
        ASSERT_NO_FATAL_FAILURE(c.make());
        label.clear();
        ASSERT_NO_THROW(DrawFromFile("iListFrecce", pictures, 2, ground, &label));
        EXPECT_EQ(Shown().pixelColor(1, 1), QColor(Qt::red));
        EXPECT_EQ(Shown().pixelColor(6, 6), ground);
        const QImage cached(LookCachePath("iListFrecce", 2, ground), "PNG");
        // kept means the cache is readable afterwards and holds the red picture.
        EXPECT_EQ(!cached.isNull() && cached.pixelColor(1, 1) == QColor(Qt::red), c.kept);
    }
}

// A start on a full disk leaves no empty picture behind, and once there is
// room again the cache is written.
TEST_F(DrawFromFileTest, AFullDiskLeavesNoCachedPictureBehind)
{
    SmallFilesystem fs(64);
    // The test is skipped wherever the small filesystem cannot be made.
    if (!fs.Ok())
        GTEST_SKIP() << fs.Reason().toStdString();
    ScDataPath = fs.Path() + "/";
    fs.Fill();
    const QColor ground(Qt::white);
    DrawFromFile("iListFrecce", pictures, 2, ground, &label);
    EXPECT_EQ(Shown().pixelColor(1, 1), QColor(Qt::red));
    // Hidden entries are listed too, so any partial or temporary file left behind would fail the
    // check.
    EXPECT_EQ(QDir(ScDataPath + "Bitmap").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());

    // Once there is free space again, the same call writes the cache.
    fs.Free();
    label.clear();
    DrawFromFile("iListFrecce", pictures, 2, ground, &label);
    EXPECT_EQ(Shown().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(QImage(LookCachePath("iListFrecce", 2, ground), "PNG").pixelColor(1, 1), QColor(Qt::red));
}

// A picture the list does not have is a fault of the caller: nothing is
// written.
TEST_F(DrawFromFileTest, APictureTheListLacksRaisesAppError)
{
    // The list holds pictures 0 to 2, so index 3 is out of range.
    EXPECT_THROW(DrawFromFile("iListFrecce", pictures, 3, Qt::white, &label), AppError);
    EXPECT_FALSE(QFileInfo::exists(LookCachePath("iListFrecce", 3, Qt::white)));
}

} // namespace
