#include "global.h"
#include "smallfs.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(GlobalStartup, ProgramFolderFromTheExecutablePath)
{
    struct Case {
        const char *executable;
        const char *programFolder;
    };
    const Case cases[] = {
        {"/Applications/Prezzari/Librenza.app/Contents/MacOS/Librenza", "/Applications/Prezzari/"},
        {"/Applications/Altro.app/Contents/MacOS/Librenza", "/Applications/Altro.app/Contents/MacOS/"},
        {"/Applications/librenza.app/Contents/MacOS/Librenza", "/Applications/librenza.app/Contents/MacOS/"},
        // A bundle whose name merely ends in the product's name is another bundle.
        {"/Applications/MiaLibrenza.app/Contents/MacOS/Librenza", "/Applications/MiaLibrenza.app/Contents/MacOS/"},
        {"/Librenza.app/Contents/MacOS/Librenza", "/"},
        {"/opt/librenza/bin/librenza", "/opt/librenza/bin/"},
    };
    for (const Case &c : cases) {
        GlobalStartup(QString::fromUtf8(c.executable));
        EXPECT_EQ(ScAppPath, QString::fromUtf8(c.programFolder)) << c.executable;
        EXPECT_EQ(BaseTrf, ScAppPath + "Base/tariffe/");
    }
    EXPECT_EQ(NameApp, "Librenza");
    EXPECT_EQ(Version, "8.0.03");
}

// A program folder that its user can write is the data folder too.
TEST(GlobalStartup, AProgramFolderThatCanBeWrittenIsTheDataFolder)
{
    QTemporaryDir folder;
    GlobalStartup(folder.filePath("librenza"));
    EXPECT_EQ(ScAppPath, folder.path() + "/");
    EXPECT_EQ(ScDataPath, ScAppPath);
}

// An installed copy, in a folder that nobody may write to (root neither:
// it is mounted read-only): its data go to the user's own data folder,
// made at start, while the template folder stays beside the program.
TEST(GlobalStartup, AProgramFolderThatCannotBeWrittenGivesTheUsersDataFolder)
{
    SmallFilesystem install(64);
    if (!install.Ok())
        GTEST_SKIP() << install.Reason().toStdString();
    ASSERT_TRUE(install.MakeReadOnly());
    QTemporaryDir home;
    const std::optional<QByteArray> savedHome =
        qEnvironmentVariableIsSet("XDG_DATA_HOME") ? std::optional(qgetenv("XDG_DATA_HOME")) : std::nullopt;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());

    GlobalStartup(install.Path() + "/librenza");
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    savedHome ? qputenv("XDG_DATA_HOME", *savedHome) : qunsetenv("XDG_DATA_HOME");

    ASSERT_TRUE(own.startsWith(home.path() + "/"));
    EXPECT_EQ(ScDataPath, own + "/");
    EXPECT_TRUE(QDir(own).exists());
    EXPECT_EQ(ScAppPath, install.Path() + "/");
    EXPECT_EQ(BaseTrf, install.Path() + "/Base/tariffe/");
}

} // namespace
