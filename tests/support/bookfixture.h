#pragma once

// A book frame on a small price list made for the test, in a data folder
// of its own.

#include "extend.h"
#include "qtprint.h"
#include "fakebookhost.h"
#include "global.h"
#include "pagegrid.h"
#include "pricelistfixture.h"
#include "tboock.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class BookFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        GlobalStartup(data.filePath("librenza"));
        ASSERT_TRUE(QDir().mkpath(ScDataPath + "Temp/TRF1"));
        list = std::make_unique<PriceListFixture>(PriceListDb::TariffaPath(1));
        lActivateCerca = false;
        nMostraVoce = 1;
    }

    // Closes the fixture's own connection and opens the list in the book
    // as the shell does, up to the chapters.
    void OpenBook()
    {
        list.reset();
        book = std::make_unique<TBoock>(host);
        for (int code : {BookCmdInit, BookCmdOpenDatabase, BookCmdBuildChapters})
            Command(code);
    }

    void Command(int code)
    {
        book->Tag = code;
        book->Update();
    }

    QTemporaryDir data;
    std::unique_ptr<PriceListFixture> list;
    FakeBookHost host;
    std::unique_ptr<TBoock> book;
};
