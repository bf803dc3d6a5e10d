#include "bookfixture.h"
#include "cellplan.h"
#include "recordpictures.h"

#include <QBuffer>
#include <QLayout>
#include <QtEndian>

namespace {

// A picture of the given size whose red grows from left to right and
// whose green grows from top to bottom, with noise in blue, so that any
// scaling shows, and any cut.
QByteArray Gradient(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    const int w = std::max(1, size.width() - 1), h = std::max(1, size.height() - 1);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x * 7 + y * 3) % 256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A PNG of one pixel whose header declares the given size.
QByteArray DeclaredPng(int width, int height)
{
    QByteArray bytes = Gradient({1, 1}, "PNG");
    // The header chunk: its length, "IHDR", width and height, and a CRC of
    // all but the length.
    qToBigEndian(quint32(width), bytes.data() + 16);
    qToBigEndian(quint32(height), bytes.data() + 20);
    quint32 crc = 0xffffffff;
    for (int i = 12; i < 29; ++i) {
        crc ^= uchar(bytes[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xedb88320 : crc >> 1;
    }
    qToBigEndian(~crc, bytes.data() + 29);
    return bytes;
}

TEST(DecodePictureTest, APictureIsKeptWithinAPageInItsProportions)
{
    struct Case {
        QSize stored;
        const char *format;
        QSize kept;
    };
    const Case cases[] = {
        // Within the page: as it is stored, pixel for pixel.
        {{350, 495}, "PNG", {350, 495}},
        {{700, 990}, "JPG", {700, 990}},
        {{700, 80}, "BMP", {700, 80}},
        {{35, 50}, "PPM", {35, 50}},
        // Larger: the largest size of its proportions within 700 x 990.
        {{2000, 2000}, "PNG", {700, 700}},
        {{1400, 990}, "JPG", {700, 495}},
        {{700, 2000}, "PNG", {346, 990}},
        {{701, 990}, "BMP", {700, 988}},
        {{20000, 20}, "PNG", {700, 1}},
    };
    for (const Case &c : cases) {
        const QByteArray data = Gradient(c.stored, c.format);
        qint64 work = -1;
        const QImage image = DecodePicture(QByteArray(c.format).toLower(), data, &work);
        EXPECT_EQ(image.size(), c.kept) << c.format << ' ' << c.stored.width() << 'x' << c.stored.height();
        EXPECT_EQ(work, qint64(c.stored.width()) * c.stored.height() * 4);
        if (c.kept == c.stored) {
            EXPECT_EQ(image, QImage::fromData(data)) << c.format;
        } else {
            // Scaled whole, not cut: the far edges keep their colours.
            EXPECT_GT(qRed(image.pixel(image.width() - 1, 0)), 200) << c.format;
            if (image.height() > 1)
                EXPECT_GT(qGreen(image.pixel(0, image.height() - 1)), 200) << c.format;
        }
    }
}

TEST(DecodePictureTest, APictureThatWouldTakeTooMuchToDecodeIsNone)
{
    // The header alone declares 30,000 x 30,000 pixels: 3.6 GB decoded.
    qint64 work = 0;
    EXPECT_TRUE(DecodePicture("png", DeclaredPng(30000, 30000), &work).isNull());
    EXPECT_EQ(work, qint64(30000) * 30000 * 4);
    // Types not accepted and bytes that are no picture, as before.
    EXPECT_TRUE(DecodePicture("tif", Gradient({20, 20}, "PNG")).isNull());
    EXPECT_TRUE(DecodePicture("png", "not a picture").isNull());
}

class SponsorPicturesTest : public BookFixture {
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        list->AddNumberedCapitoli(2997);
    }

    static qint64 Held(const ImageList &pictures)
    {
        qint64 bytes = 0;
        for (int i = 0; i < pictures.Count(); ++i)
            bytes += pictures.Image(i).sizeInBytes();
        return bytes;
    }
};

TEST_F(SponsorPicturesTest, PicturesLargerThanAPageAreKeptAtThePagesSize)
{
    list->AddPicture("<TITOLO>", "png", PictureBytes("PNG", Qt::red, {2000, 2000}));
    list->AddPicture("001", "jpg", PictureBytes("JPG", Qt::red, {3000, 1000}));
    list->AddPicture("<TITOLO>", "png", PictureBytes("PNG", Qt::red, {350, 495}));
    list->AddVoci({{"001", "A", "1"}, {"001", "A", "B1", "BANNER4"}, {"001", "A", "2"}});
    SqliteStatement picture(list->db, "UPDATE Voci SET CAPITOLI='png', BANNER=? WHERE ARTICOLO='B1'");
    picture.BindBlob(1, PictureBytes("PNG", Qt::blue, {2500, 3500}));
    picture.Step();
    OpenBook();

    ASSERT_EQ(book->iCapitoli.Count(), 3);
    EXPECT_EQ(book->iCapitoli.Image(0).size(), QSize(700, 700));
    EXPECT_EQ(book->iCapitoli.Image(1).size(), QSize(700, 233));
    EXPECT_EQ(book->iCapitoli.Image(2).size(), QSize(350, 495));
    EXPECT_LE(Held(book->iCapitoli), qint64(3) * 700 * 990 * 4);

    // The item's own sponsor page: its picture is kept at the page's size
    // and drawn over the whole page, as any other.
    for (PageGrid *grid : {book->StringGridLibroLeft, book->StringGridLibroRight})
        grid->resize(400, 35 + 10 * book->LineHeight);
    book->LoadeBook("001", "R", 0);
    // (after the chapter's own sponsor page, from the cover pictures)
    auto itemSponsor = [](const BookRow &row) { return IsFullPageSponsor(row) && row[BookCell::Voce] != "CAPITOLO"; };
    int page = 0;
    while (page < book->BookPages.size() && !itemSponsor(book->BookRows[book->BookPages[page].firstRow]))
        ++page;
    ASSERT_LT(page, book->BookPages.size());
    PageGrid *grid = book->StringGridLibroRight;
    book->pnlLibroRight->layout()->removeWidget(grid);
    book->CurPage = page;
    book->UfcLoadPagina(grid);
    ASSERT_EQ(book->iSponsorA4.Count(), 1);
    EXPECT_EQ(book->iSponsorA4.Image(0).size(), QSize(700, 980));
    const QImage drawn = grid->grab().toImage();
    const QRect inside = drawn.rect().adjusted(2, 2, -2, -2);
    int blue = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            blue += (drawn.pixel(x, y) & 0xffffff) == 0x0000ff;
    }
    EXPECT_EQ(blue, inside.width() * inside.height());
}

TEST_F(SponsorPicturesTest, TheCoverPicturesKeepNoMoreThanTheirShare)
{
    // A hundred and ten full pages of a few kilobytes each: those beyond
    // what the sponsor pictures may keep are passed over, code and all.
    const QByteArray page = PictureBytes("PNG", Qt::red, PictureSize);
    for (int i = 0; i < 110; ++i)
        list->AddPicture(i % 2 ? "<TITOLO>" : "001", "png", page);
    list->AddVoci({{"001", "A", "1"}});
    OpenBook();

    const int kept = book->iCapitoli.Count();
    EXPECT_EQ(kept, int(MaxSponsorBytes / PictureCost(book->iCapitoli.Image(0))));
    EXPECT_LT(kept, 110);
    EXPECT_LE(Held(book->iCapitoli), MaxSponsorBytes);
    ASSERT_EQ(book->SponsorCodes.size(), kept);
    for (int i = 0; i < kept; ++i)
        EXPECT_EQ(book->SponsorCodes[i], i % 2 ? "<TITOLO>" : "001");
}

TEST_F(SponsorPicturesTest, PicturesThatCostMuchToDecodeCountByWhatTheyCost)
{
    // Forty pictures that declare 256 MB each and cannot be decoded keep
    // nothing, but cost their decoding: the pictures after them are passed
    // over, as the ones that no longer fit.
    list->AddPicture("<TITOLO>", "png", PictureBytes("PNG"));
    for (int i = 0; i < 40; ++i)
        list->AddPicture("<TITOLO>", "png", DeclaredPng(16384, 4096));
    list->AddPicture("001", "png", PictureBytes("PNG"));
    list->AddVoci({{"001", "A", "1"}});
    OpenBook();
    EXPECT_EQ(book->SponsorCodes, QList<QByteArray>{"<TITOLO>"});
    EXPECT_EQ(book->iCapitoli.Count(), 1);
}

} // namespace
