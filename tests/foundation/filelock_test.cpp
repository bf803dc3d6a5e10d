#include "filelock.h"

#include "writecloses.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// On a network drive flock locks a byte range, which only a file open for
// writing can have: the lock's file, there since an earlier start, is
// opened so, and the lock is still one holder's at a time.
TEST(FileLockTest, TheLocksFileIsOpenedForWriting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("update.lock");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    WriteCloses closes(path);
    ASSERT_TRUE(closes.Watching());
    {
        FileLock lock(path);
        ASSERT_EQ(lock.Lock(), FileLock::Outcome::Held);
        EXPECT_EQ(FileLock(path).Lock(), FileLock::Outcome::Busy);
    }
    const WriteCloses::Closes taken = closes.Take();
    EXPECT_GE(taken.writing, 1); // the system merges closes of one kind in a row
    EXPECT_EQ(taken.reading, 0);
    EXPECT_EQ(FileLock(path).Lock(), FileLock::Outcome::Held);
}

} // namespace
