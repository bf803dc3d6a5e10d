#include <QApplication>
#include <gtest/gtest.h>

// The shell's tests run under the program's own application object, with
// its default error handler.
#ifdef LIBRENZA_SHELL_TESTS
#include "errorhandler.h"
using TestApplication = TApplication;
#else
using TestApplication = QApplication;
#endif

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
