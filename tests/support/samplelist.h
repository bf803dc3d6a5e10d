#pragma once

// The sample price list the build makes (part A of the 2023 regional list)
// opened in a book frame on screen, as the program shows it; a fixture of
// its own may open another list the same way.

#include "extend.h"
#include "fakebookhost.h"
#include "global.h"
#include "pagegrid.h"
#include "pagetexts.h"
#include "pricelistdb.h"
#include "tboock.h"
#include "unzip.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

class SampleListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString sample = QStringLiteral(LIBRENZA_BIN_DIR "/Tariffe/LAZIO_2023_PARTE_A.trf");
        ASSERT_TRUE(QFile::exists(sample)) << "the build makes the sample list (target sample_pricelist)";
        OpenList(sample);
    }

    // Opens a ".trf" price list in the book.
    void OpenList(const QString &file)
    {
        ASSERT_TRUE(data.isValid());
        GlobalStartup(data.filePath("librenza"));
        const QString folder = ScDataPath + "Temp/TRF1";
        ASSERT_TRUE(QDir().mkpath(folder));
        const UnzipResult unpacked = UnzipInto(file, folder);
        ASSERT_TRUE(unpacked.Ok()) << unpacked.detail.toStdString();
        ASSERT_TRUE(QFile::exists(PriceListDb::TariffaPath(1)));
        lActivateCerca = false;
        nMostraVoce = 1;
        book = std::make_unique<TBoock>(host);
        for (int code : {BookCmdInit, BookCmdOpenDatabase, BookCmdBuildChapters})
            book->Send(code);
        book->resize(1400, 900);
        book->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(book.get()));
        book->Send(BookCmdRelayout);
        book->Send(BookCmdActivate);
    }

    // Fills the left page grid with each page of what is loaded in turn,
    // paints it and hands the picture on: (page, picture).
    void PaintEveryPage(const std::function<void(int, const QImage &)> &check) { ::PaintEveryPage(*book, check); }

    QTemporaryDir data;
    FakeBookHost host;
    std::unique_ptr<TBoock> book;
};
