#include "global.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalStartup, DataFolderFromTheExecutablePath)
{
    struct Case {
        const char *executable;
        const char *dataPath;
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
        EXPECT_EQ(ScDataPath, QString::fromUtf8(c.dataPath)) << c.executable;
        EXPECT_EQ(BaseTrf, ScDataPath + "Base/tariffe/");
    }
    EXPECT_EQ(NameApp, "Librenza");
    EXPECT_EQ(Version, "8.0.03");
}

} // namespace
