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
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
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

    // Items for each chapter code, enough for several pages each.
    static QList<FixtureItem> LongChapters(const QList<QByteArray> &codes, int perChapter = 150)
    {
        QList<FixtureItem> items;
        for (const QByteArray &code : codes) {
            for (int i = 1; i <= perChapter; ++i) {
                FixtureItem item{code, "A", code + "." + QByteArray::number(i).rightJustified(3, '0')};
                item.descrizione = "Fornitura e posa in opera di materiale per il capitolo " + code +
                                   ", compreso ogni onere e magistero per dare il lavoro finito a regola d'arte.";
                items.append(item);
            }
        }
        return items;
    }

    // The book shown and active, its pages laid out, the book start on screen.
    void ShowBook()
    {
        book->resize(1200, 700);
        book->show();
        book->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(book.get()));
        Command(BookCmdRelayout);
        Command(BookCmdActivate);
    }

    // The book frame sized so that its pages are W pixels wide and about
    // `height` high.
    void PagesOf(int W, int height = 300)
    {
        const int frameHeight = book->height() - (book->StringGridLibroLeft->ClientHeight() - height);
        for (int round = 0; round < 3 && book->PageWidth() != W; ++round) {
            book->resize(book->width() - 2 * (book->PageWidth() - W), frameHeight);
            Command(BookCmdRelayout);
        }
        ASSERT_EQ(book->PageWidth(), W);
    }

    // Opens a chapter from the tree, as a double click on its node does.
    void OpenChapter(const QByteArray &code)
    {
        book->TreeViewCapitoli->setCurrentItem(Node(code));
        book->TreeViewCapitoliDblClick();
    }

    QTreeWidgetItem *Node(const QByteArray &code) const
    {
        for (QTreeWidgetItemIterator it(book->TreeViewCapitoli); *it; ++it) {
            const int idx = (*it)->data(0, Qt::UserRole).toInt();
            if (idx >= 0 && book->ChapterList[idx].Code() == code)
                return *it;
        }
        return nullptr;
    }

    QTemporaryDir data;
    std::unique_ptr<PriceListFixture> list;
    FakeBookHost host;
    std::unique_ptr<TBoock> book;
};
