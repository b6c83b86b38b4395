// The main of every test program. A program that needs an application object links
// kiro_test_core_app (QCoreApplication) or kiro_test_gui_app (QApplication); the rest get none,
// so that nothing of Qt's start-up, such as the locale it sets, reaches them.
#include <gtest/gtest.h>

#if defined(KIRO_TEST_GUI_APP)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(KIRO_TEST_CORE_APP)
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
#if defined(KIRO_TEST_GUI_APP)
    // The test draws off screen unless its caller chose a platform; programs it starts get the real one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
#if defined(KIRO_TEST_GUI_APP) || defined(KIRO_TEST_CORE_APP)
    TestApplication app(argc, argv);
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
