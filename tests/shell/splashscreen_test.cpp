#include "extend.h"
#include "global.h"
#include "numbers.h"
#include "qtprint.h"
#include "splashscreen.h"

#include <QFile>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Where a slide stops: a widget starting right of its limit stays put;
// otherwise it moves one pixel a step until it is one pixel past the limit.
int StopsAt(int start, int limit, int steps)
{
    return start > limit ? start : std::min(limit + 1, start + steps);
}

int Centred(const QWidget *window, const QLabel *label)
{
    return int(RoundToInt((window->width() - label->width()) * 0.5));
}

class SplashScreenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void WriteSettings(const QByteArray &text)
    {
        QFile file(ScDataPath + "Librenza.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Shows the splash modally at full speed; it must close by itself well
    // before the guard ends it with 99.
    static int RunFast(TSplashScreen &splash)
    {
        splash.TimeScale = 0;
        QTimer::singleShot(20000, &splash, [&splash] { splash.done(99); });
        return splash.exec();
    }

    QTemporaryDir dir;
    QScopedValueRollback<QString> path{ScDataPath, dir.path() + "/"};
    QScopedValueRollback<int32_t> style{StyleOffice}, scheme{ColorOffice}, background{Sfondo};
    QScopedValueRollback<double> scale{nFattoreScala, 0};
};

TEST_F(SplashScreenTest, WithoutSettingsShowsTheDefaultsAndEndsAtTheFinalPlaces)
{
    TSplashScreen splash;
    EXPECT_EQ(splash.size(), QSize(500, 280));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(splash.windowType(), Qt::SplashScreen);
    EXPECT_EQ(splash.lblProdotto->text(), "Calvenara");
    EXPECT_EQ(splash.lblModulo->text(), "Indefinito");
    EXPECT_EQ(splash.lblAvvio->text(), "Avvio in corso...");
    EXPECT_EQ((std::array{Sfondo, StyleOffice, ColorOffice}), (std::array{0, 1, 1}));
    EXPECT_EQ(splash.palette().color(QPalette::Window), QColor(0x2A, 0x57, 0x9A));
    EXPECT_FALSE(splash.imgLogo->pixmap().isNull());
    EXPECT_EQ(splash.imgLogo->geometry(), QRect(-184, 6, 187, 75));
    EXPECT_EQ(splash.lblProdotto->pos(), QPoint(-300, 80));
    EXPECT_EQ(splash.lblModulo->pos(), QPoint(-300, 160));

    // Esc while it runs does not cut it short.
    QTimer::singleShot(0, &splash, [&splash] { QTest::keyClick(&splash, Qt::Key_Escape); });
    EXPECT_EQ(RunFast(splash), QDialog::Rejected);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(nFattoreScala, 1.0);
    EXPECT_EQ(splash.imgLogo->pos(), QPoint(11, 6));
    EXPECT_EQ(splash.lblProdotto->pos(), QPoint(Centred(&splash, splash.lblProdotto) + 1, 80));
    EXPECT_EQ(splash.lblModulo->pos(), QPoint(Centred(&splash, splash.lblModulo) + 1, 160));
}

TEST_F(SplashScreenTest, ReadsTheLookAndTheNamesFromTheSettings)
{
    WriteSettings("[interfaccia]\nSfondo=1\nStyle=2\nColor=3\n"
                  "[PRODOTTO]\nPacchetto=Prezzi è Lavori\nModulo=<b>Libro</b>\n");
    TSplashScreen splash;
    EXPECT_EQ((std::array{Sfondo, StyleOffice, ColorOffice}), (std::array{1, 2, 3}));
    EXPECT_EQ(splash.palette().color(QPalette::Window), QColor(0xA4, 0x37, 0x3A));
    EXPECT_EQ(splash.lblProdotto->text(), QString::fromUtf8("Prezzi è Lavori"));
    EXPECT_EQ(splash.lblModulo->text(), "<b>Libro</b>");
    EXPECT_EQ(splash.lblModulo->textFormat(), Qt::PlainText);
}

TEST_F(SplashScreenTest, BadLookValuesNeverReadOutsideTheColourTable)
{
    WriteSettings("[INTERFACCIA]\nSfondo=uno\nStyle=\nColor=12\n");
    TSplashScreen splash;
    EXPECT_EQ(Sfondo, 0);       // no whole number: the default
    EXPECT_EQ(StyleOffice, 1);
    EXPECT_EQ(ColorOffice, 12); // kept as read
    EXPECT_EQ(splash.palette().color(QPalette::Window), QColor(0x80, 0x39, 0x7B));
}

TEST_F(SplashScreenTest, SlidesStopWhereTheirStepsAndTargetsSay)
{
    struct Case {
        int width;
        int productWidth; // 0: as the label sized itself
        const char *product;
        double scale;
        int productStops; // where the product name must stop; 0: worked out below
    };
    const Case cases[] = {
        {500, 203, "Calvenara", 1.0, 149},  // target round(148.5) = 148, ties to even
        {500, 1090, "Calvenara", 1.0, -294}, // target -295: moves 6 pixels
        {1000, 0, "Calvenara", 2.0, 0},      // half the steps, still enough to arrive
        {500, 0, "Un nome di prodotto molto più lungo della finestra", 1.0, 0},
        {5000, 0, "Calvenara", 10.0, -99},   // 201 steps: the logo and the names stop short
    };
    for (const Case &c : cases) {
        WriteSettings("[PRODOTTO]\nPacchetto=" + QByteArray(c.product) + "\n");
        TSplashScreen splash;
        splash.resize(c.width, 280);
        if (c.productWidth)
            splash.lblProdotto->resize(c.productWidth, splash.lblProdotto->height());
        const int target = Centred(&splash, splash.lblProdotto);
        const int moduleTarget = Centred(&splash, splash.lblModulo);
        const auto steps = [&](int count) { return int(count / c.scale) / 3 + 1; };
        if (c.productWidth == 0 && c.scale == 1.0) {
            ASSERT_LT(target, -300) << "the long name must not fit";
        }

        EXPECT_EQ(RunFast(splash), QDialog::Rejected) << c.width;
        EXPECT_EQ(nFattoreScala, c.scale);
        EXPECT_EQ(splash.imgLogo->x(), StopsAt(-184, 10, steps(3000))) << c.width;
        EXPECT_EQ(splash.lblProdotto->x(), c.productStops ? c.productStops : StopsAt(-300, target, steps(6000)))
            << c.width << " " << c.product;
        EXPECT_EQ(splash.lblModulo->x(), StopsAt(-300, moduleTarget, steps(9000))) << c.width;
    }
}

} // namespace
