// Qt's own command-line options reach nothing: the clock gives Qt only its name, so an option that
// would move, resize or hide the window leaves it where the settings file puts it.
#include "e2e/e2e_checks.h"

#include <QFile>
#include <QThread>

using namespace e2e;

namespace {

struct QtOption {
    const char *name;
    QStringList arguments;
};

void PrintTo(const QtOption &o, std::ostream *os) { *os << o.name; }

class QtArguments : public E2ETest, public ::testing::WithParamInterface<QtOption> {};

// 1500 and 2250 twips: 100 and 150 pixels.
constexpr QPoint kSavedPlace(100, 150);
const char kSettings[] = "[位置]\nよこ=1500\nたて=2250\n[ウインドウ]\n値=False\n";

}  // namespace

TEST_P(QtArguments, LeaveTheWindowAtItsSavedPlace)
{
    QFile ini(folder.iniPath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly) && ini.write(kSettings) == qint64(sizeof kSettings - 1));
    ini.close();
    folder.setArguments(GetParam().arguments);
    const auto program = folder.launch();
    // A window of the clock's own size, on this display: -platform offscreen would have shown none.
    ASSERT_FALSE(program->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    EXPECT_TRUE(WaitUntil([&] { return PlaceOf(*program) == kSavedPlace; }, 2000))
        << "at " << PlaceOf(*program).x() << "," << PlaceOf(*program).y();
    QThread::msleep(300);  // a late move by Qt would come now
    EXPECT_EQ(PlaceOf(*program), kSavedPlace);
    EXPECT_EQ(program->geometry().value_or(QRect()).size(), layout::kWindowSize);
    EXPECT_TRUE(program->log().trimmed().isEmpty()) << program->log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Options, QtArguments,
                         ::testing::Values(QtOption{"geometry", {"-geometry", "300x300+500+500"}},
                                           QtOption{"platform", {"-platform", "offscreen"}}),
                         [](const auto &row) { return std::string(row.param.name); });
