// The real program as a screen reader meets it: over AT-SPI, on the accessibility bus of a private
// session, found through the registry, read and pressed by D-Bus calls; checked against screenshots.
#include "e2e/e2e_checks.h"
#include "support/private_bus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTest>
#include <QTime>

using namespace e2e;

namespace {

// One accessible object: the bus name of its application and its path there.
struct Node {
    // A path means something only together with its bus name, since two applications may use the
    // same path.
    QString service;
    QString path;
    bool operator==(const Node &) const = default;
};

// An AT-SPI client, as small as the checks need.
class AtSpiClient {
public:
    explicit AtSpiClient(const QString &a11yAddress)
        : bus(QDBusConnection::connectToBus(a11yAddress, "kiro-e2e-atspi"))
    {
    }
    // Qt keeps connections by name and hands out an existing one when a name is used again.
    // Dropping it here lets the next test connect to its own private bus under the same name.
    ~AtSpiClient() { QDBusConnection::disconnectFromBus("kiro-e2e-atspi"); }

    bool connected() const { return bus.isConnected(); }
    QString error() const { return bus.lastError().message(); }

    // The direct children, in the order the application lists them, which the tests use as fixed
    // indexes. A failed call gives an empty list, just like an object without children, so callers
    // that wait can simply ask again.
    QList<Node> children(const Node &n) const
    {
        QList<Node> out;
        const QDBusMessage reply = call(n, "org.a11y.atspi.Accessible", "GetChildren", {});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return out;
        // The reply is an array of (bus name, path) structures and has to be unpacked step by
        // step. The `const` matters: on a non-const QDBusArgument, beginStructure() would choose
        // the overload that writes.
        const QDBusArgument list = reply.arguments()[0].value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString service;
            QDBusObjectPath path;
            list.beginStructure();
            list >> service >> path;
            list.endStructure();
            out.append({service, path.path()});
        }
        list.endArray();
        return out;
    }

    QString property(const Node &n, const char *name) const
    {
        // Name and Description are D-Bus properties of the Accessible interface, so they are
        // fetched through the standard Properties interface, which wraps the value in a variant
        // that has to be opened first.
        const QDBusMessage reply = call(n, "org.freedesktop.DBus.Properties", "Get",
                                        {QString("org.a11y.atspi.Accessible"), QString(name)});
        return reply.arguments().isEmpty() ? QString()
                                           : reply.arguments()[0].value<QDBusVariant>().variant().toString();
    }
    QString name(const Node &n) const { return property(n, "Name"); }
    QString description(const Node &n) const { return property(n, "Description"); }

    QString roleName(const Node &n) const
    {
        return first(call(n, "org.a11y.atspi.Accessible", "GetRoleName", {}));
    }

    // The offsets 0 and -1 ask for everything from the first character to the end of the text.
    QString text(const Node &n) const { return first(call(n, "org.a11y.atspi.Text", "GetText", {0, -1})); }

    // Presses as a screen reader does; true when the application took the press.
    bool press(const Node &n) const { return act(n, 0); }
    // The object's action of that index (0: Press, or a digit's increase; 1: a digit's decrease).
    bool act(const Node &n, int index) const
    {
        const QDBusMessage reply = call(n, "org.a11y.atspi.Action", "DoAction", {index});
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
               reply.arguments()[0].toBool();
    }
    QString actionName(const Node &n, int index) const
    {
        return first(call(n, "org.a11y.atspi.Action", "GetName", {index}));
    }

    // Where a character of the text lies on the screen, as a review of the screen asks for it.
    QRect characterPlace(const Node &n, int offset) const
    {
        const QDBusMessage reply = call(n, "org.a11y.atspi.Text", "GetCharacterExtents", {offset, uint(0)});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 4)
            return {};
        const QVariantList a = reply.arguments();
        return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
    }

    // The application's window of that name, through the registry as a screen reader finds it.
    std::optional<Node> window(const QString &title) const
    {
        // Goes down two levels, from the registry's root to the applications and from each of them
        // to its windows. An application that has not registered yet gives no match and no error,
        // so the tests poll this.
        for (const Node &app : children({"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"}))
            for (const Node &w : children(app))
                if (name(w) == title)
                    return w;
        return std::nullopt;
    }

private:
    // A second is plenty for an application that answers from its event loop.
    QDBusMessage call(const Node &n, const char *interface, const char *method,
                      const QVariantList &args) const
    {
        QDBusMessage m = QDBusMessage::createMethodCall(n.service, n.path, interface, method);
        m.setArguments(args);
        // QDBus::Block stops this thread until the reply comes, which works because the clock
        // answers from its own process. After 1000 ms the result is an error message instead of a
        // reply.
        return bus.call(m, QDBus::Block, 1000);
    }
    static QString first(const QDBusMessage &reply)
    {
        return reply.arguments().isEmpty() ? QString() : reply.arguments()[0].toString();
    }

    QDBusConnection bus;
};

class AssistiveTechnology : public E2ETest {
protected:
    PrivateBus bus;
    QProcess launcher;

    void SetUp() override
    {
        E2ETest::SetUp();
        // The base SetUp can skip or fail without leaving this function, and no bus should be
        // started then.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(bus.ok()) << bus.error().toStdString();
        ASSERT_TRUE(bus.startAccessibilityBus(launcher)) << bus.error().toStdString();
    }
    // GoogleTest calls this after a failed SetUp or an early return from the test as well, so the
    // launcher does not outlive its test.
    void TearDown() override { StopProcess(launcher); }

    // The address of the accessibility bus, once the launcher serves it.
    QString a11yAddress()
    {
        QDBusConnection session = QDBusConnection::connectToBus(bus.address(), "kiro-e2e-session");
        QString address;
        WaitUntil(
            [&] {
                // Until the launcher owns the name org.a11y.Bus, this comes back as an error and
                // the next poll asks again.
                const QDBusMessage reply =
                    session.call(QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                                                "org.a11y.Bus", "GetAddress"),
                                 QDBus::Block, 1000);
                const bool answered =
                    reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
                // An error reply can carry its message as an argument; checking the type first
                // keeps that text from being taken for an address.
                address = answered ? reply.arguments()[0].toString() : QString();
                return !address.isEmpty();
            },
            10000, 100);
        // Frees the name, so that the next test connects to its own bus and does not get this
        // connection again.
        QDBusConnection::disconnectFromBus("kiro-e2e-session");
        return address;
    }

    // Turns the session's screen reader setting on, as a screen reader does when it starts.
    bool turnScreenReaderOn()
    {
        QDBusConnection session = QDBusConnection::connectToBus(bus.address(), "kiro-e2e-status");
        QDBusMessage set = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                                          "org.freedesktop.DBus.Properties", "Set");
        set << QString("org.a11y.Status") << QString("ScreenReaderEnabled")
            << QVariant::fromValue(QDBusVariant(true));
        const QDBusMessage reply = session.call(set, QDBus::Block, 2000);
        QDBusConnection::disconnectFromBus("kiro-e2e-status");
        return reply.type() == QDBusMessage::ReplyMessage;
    }

    // A screen reader on the session asks toolkits to stay on; this does the same for Qt alone.
    EnvEdit withScreenReader() const
    {
        // The address is copied into the edit. The clock needs the session bus, because that is
        // where the accessibility bus is announced.
        return [address = bus.address()](QProcessEnvironment &env) {
            env.insert("DBUS_SESSION_BUS_ADDRESS", address);
            env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        };
    }
};

// "HH:MM:SS" from a screenshot's clock face.
QString ClockText(const Face &f)
{
    // Each pair is padded to two digits, so 9, 5 and 7 give "09:05:07", the form the face's
    // accessible text has in clock mode.
    return QString("%1:%2:%3")
        .arg(f.pair(0), 2, 10, QChar('0'))
        .arg(f.pair(1), 2, 10, QChar('0'))
        .arg(f.pair(2), 2, 10, QChar('0'));
}

}  // namespace

TEST_F(AssistiveTechnology, AScreenReaderReadsTheWindowAndPressesItsLabels)
{
    const QString address = a11yAddress();
    ASSERT_FALSE(address.isEmpty()) << "the accessibility bus never came up";
    const auto clock = folder.launch(Audio::Dummy, withScreenReader());
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    AtSpiClient reader(address);
    ASSERT_TRUE(reader.connected()) << address.toStdString() << ": " << reader.error().toStdString();
    std::optional<Node> window;
    ASSERT_TRUE(WaitUntil([&] { return (window = reader.window("KIRO-CLOCK")).has_value(); }, 10000, 100))
        << "no window named KIRO-CLOCK in the registry";
    EXPECT_EQ(reader.roleName(*window), "frame");

    const QList<Node> children = reader.children(*window);
    ASSERT_EQ(children.size(), 12) << "caption, face, four digits and six labels";
    struct Expected {
        const char *name;
        const char *role;
    };
    // No settings file: the always-on-top label reads Default.
    const Expected expected[] = {{"現在時刻", "label"},         {nullptr, "label"},
                                 {"minutes, tens", "spin box"}, {"minutes, ones", "spin box"},
                                 {"seconds, tens", "spin box"}, {"seconds, ones", "spin box"},
                                 {"CL", "push button"},         {"TM", "push button"},
                                 {"START", "push button"},      {"STOP", "push button"},
                                 {"EXIT", "push button"},       {"Default", "push button"}};
    for (int i = 0; i < children.size(); ++i) {
        if (expected[i].name) {
            EXPECT_EQ(reader.name(children[i]), QString::fromUtf8(expected[i].name)) << "child " << i;
        }
        EXPECT_EQ(reader.roleName(children[i]), expected[i].role) << "child " << i;
    }
    const Node face = children[1];

    // The face's text is the time the screenshot shows.
    QString said, shown;
    EXPECT_TRUE(WaitUntil(
        [&] {
            said = reader.text(face);
            shown = ClockText(ReadFace(clock->shot()));
            return said == shown && reader.name(face) == said;
        },
        5000, 50))
        << "the face says " << said.toStdString() << ", the screen shows " << shown.toStdString();
    EXPECT_TRUE(reader.description(face) == "AM" || reader.description(face) == "PM")
        << reader.description(face).toStdString();

    // TM, START, STOP, pressed as a screen reader presses them.
    ASSERT_TRUE(reader.press(children[7])) << "TM";
    QImage shot;
    ASSERT_TRUE(WaitForShot(
        *clock, [](const QImage &s) { return LookOfLabel(s, layout::LabelStart) == Look::Plain; }, 3000,
        &shot))
        << Describe(shot);
    EXPECT_EQ(reader.text(face), "00:00");
    ASSERT_TRUE(reader.press(children[8])) << "START";
    EXPECT_TRUE(WaitForShot(
        *clock,
        [](const QImage &s) {
            return RunningShown(s) == Shown::Yes && LookOfLabel(s, layout::LabelStop) == Look::Plain;
        },
        3000, &shot))
        << Describe(shot);
    EXPECT_TRUE(WaitUntil([&] { return reader.description(face) == "timing in progress"; }, 3000, 50))
        << reader.description(face).toStdString();
    ASSERT_TRUE(reader.press(children[9])) << "STOP";
    EXPECT_TRUE(WaitForShot(
        *clock, [](const QImage &s) { return RunningShown(s) == Shown::No; }, 3000, &shot))
        << Describe(shot);
    EXPECT_TRUE(WaitUntil([&] { return reader.name(children[9]) == "CLEAR"; }, 3000, 50))
        << "STOP's new caption: " << reader.name(children[9]).toStdString();
    EXPECT_TRUE(clock->running());
}

// The usual order on a desktop: the clock starts with the session, the screen reader when the user
// asks for it. The clock is not on the accessibility bus before (nothing asks for it), and is found
// within 3 s of the reader turning the session's setting on. This fails too when the Qt internals
// platform/accessibility_status.cpp relies on change.
TEST_F(AssistiveTechnology, AScreenReaderStartedLaterFindsTheClock)
{
    const QString address = a11yAddress();
    ASSERT_FALSE(address.isEmpty()) << "the accessibility bus never came up";
    const auto clock = folder.launch(Audio::Dummy, [address = bus.address()](QProcessEnvironment &env) {
        env.insert("DBUS_SESSION_BUS_ADDRESS", address);
    });
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    AtSpiClient reader(address);
    ASSERT_TRUE(reader.connected()) << address.toStdString() << ": " << reader.error().toStdString();
    QTest::qWait(500);  // the clock's look at the status, answered
    EXPECT_FALSE(reader.window("KIRO-CLOCK").has_value()) << "on the accessibility bus with no reader";

    ASSERT_TRUE(turnScreenReaderOn());
    std::optional<Node> window;
    EXPECT_TRUE(WaitUntil([&] { return (window = reader.window("KIRO-CLOCK")).has_value(); }, 3000, 50))
        << "a reader turned on later did not find the clock within 3 s; the clock said: "
        << clock->log().toStdString();
    EXPECT_FALSE(clock->log().contains("cannot take hold")) << clock->log().toStdString();
    ASSERT_TRUE(window.has_value());
    const QList<Node> children = reader.children(*window);
    ASSERT_EQ(children.size(), 12);
    EXPECT_TRUE(reader.press(children[7])) << "TM, pressed after the late start";
    EXPECT_TRUE(WaitUntil([&] { return reader.text(children[1]) == "00:00"; }, 3000, 50))
        << reader.text(children[1]).toStdString();
    EXPECT_TRUE(clock->running());
}

// What a screen reader's "where am I" on the window and its review of the screen read: the window's
// description carries the reading, each character of the face lies over its digit; and the large
// digits are dialled by their increase and decrease actions.
TEST_F(AssistiveTechnology, TheReadingIsFoundWhereAReaderLooksAndTheDigitsDial)
{
    const QString address = a11yAddress();
    ASSERT_FALSE(address.isEmpty()) << "the accessibility bus never came up";
    const auto clock = folder.launch(Audio::Dummy, withScreenReader());
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    AtSpiClient reader(address);
    ASSERT_TRUE(reader.connected()) << address.toStdString() << ": " << reader.error().toStdString();
    std::optional<Node> window;
    ASSERT_TRUE(WaitUntil([&] { return (window = reader.window("KIRO-CLOCK")).has_value(); }, 10000, 100));
    const QList<Node> children = reader.children(*window);
    ASSERT_EQ(children.size(), 12);
    const Node face = children[1];

    QString described, shown;
    EXPECT_TRUE(WaitUntil(
        [&] {
            described = reader.description(*window);
            const QString reading = ClockText(ReadFace(clock->shot()));
            shown = reading + (QTime::currentTime().hour() < 12 ? ", AM" : ", PM");
            return described == shown;
        },
        5000, 50))
        << "the window is described as " << described.toStdString() << ", the screen shows "
        << shown.toStdString();

    const std::optional<QRect> place = clock->geometry();
    ASSERT_TRUE(place.has_value());
    const QPoint digitPlaces[] = {layout::firstPairTens,  layout::firstPairOnes, layout::secondPairTens,
                                  layout::secondPairOnes, layout::thirdPairTens, layout::thirdPairOnes};
    const int offsets[] = {0, 1, 3, 4, 6, 7};
    for (size_t i = 0; i < std::size(offsets); ++i)
        EXPECT_EQ(reader.characterPlace(face, offsets[i]).topLeft(), place->topLeft() + digitPlaces[i])
            << "character " << offsets[i];

    ASSERT_TRUE(reader.press(children[7])) << "TM";
    ASSERT_TRUE(WaitUntil([&] { return reader.text(face) == "00:00"; }, 3000, 50));
    EXPECT_EQ(reader.actionName(children[5], 0), "Increase");
    EXPECT_EQ(reader.actionName(children[5], 1), "Decrease");
    ASSERT_TRUE(reader.act(children[5], 0)) << "increase the seconds' ones";
    ASSERT_TRUE(reader.act(children[2], 1)) << "decrease the minutes' tens";
    EXPECT_TRUE(WaitUntil([&] { return reader.text(face) == "50:01"; }, 3000, 50))
        << reader.text(face).toStdString();
    QImage shot;
    EXPECT_TRUE(WaitForShot(
        *clock, [](const QImage &s) { return ReadFace(s) == FaceOf(50, 1, 0); }, 3000, &shot))
        << Describe(shot);
    EXPECT_EQ(reader.description(*window), "50:01");
}

namespace {

// What the face's pictures mean, in the language a locale asks for.
struct Descriptions {
    const char *name;
    // Put into LANG for the launched program; the four texts below are what the face's description
    // must then be.
    const char *lang;
    const char *am;
    const char *pm;
    const char *running;
    const char *ringing;
};

void PrintTo(const Descriptions &d, std::ostream *os) { *os << d.name; }

class DescriptionLanguage : public AssistiveTechnology, public ::testing::WithParamInterface<Descriptions> {};

}  // namespace

TEST_P(DescriptionLanguage, TheFaceIsDescribedInTheUsersLanguage)
{
    const Descriptions &words = GetParam();
    const QString address = a11yAddress();
    ASSERT_FALSE(address.isEmpty()) << "the accessibility bus never came up";
    const auto clock = folder.launch(Audio::Dummy, [&](QProcessEnvironment &env) {
        withScreenReader()(env);
        env.insert("LANG", words.lang);
    });
    ASSERT_FALSE(clock->window().isEmpty()) << "no viewable 204 x 104 window appeared";
    AtSpiClient reader(address);
    ASSERT_TRUE(reader.connected()) << address.toStdString() << ": " << reader.error().toStdString();
    std::optional<Node> window;
    ASSERT_TRUE(WaitUntil([&] { return (window = reader.window("KIRO-CLOCK")).has_value(); }, 10000, 100))
        << "no window named KIRO-CLOCK in the registry";
    const QList<Node> children = reader.children(*window);
    ASSERT_EQ(children.size(), 12) << "caption, face, four digits and six labels";
    const Node face = children[1];
    const auto describedAs = [&](const char *text) {
        return WaitUntil([&] { return reader.description(face) == QString::fromUtf8(text); }, 3000, 50);
    };
    EXPECT_TRUE(describedAs(QTime::currentTime().hour() < 12 ? words.am : words.pm))
        << reader.description(face).toStdString();
    EXPECT_EQ(reader.name(children[8]), "START") << "the names stay the captions";

    // A countdown of one second: running, then ringing.
    ASSERT_TRUE(reader.press(children[7])) << "TM";
    ASSERT_TRUE(WaitUntil([&] { return reader.text(face) == "00:00"; }, 3000, 50));
    ASSERT_TRUE(clock->click(DigitPoint(layout::secondPairOnes)));
    ASSERT_TRUE(WaitUntil([&] { return reader.text(face) == "00:01"; }, 3000, 50))
        << "the length is not 00:01";
    ASSERT_TRUE(reader.press(children[8])) << "START";
    EXPECT_TRUE(describedAs(words.running)) << reader.description(face).toStdString();
    EXPECT_TRUE(
        WaitUntil([&] { return reader.description(face) == QString::fromUtf8(words.ringing); }, 5000, 50))
        << reader.description(face).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, DescriptionLanguage,
                         ::testing::Values(Descriptions{"japanese", "ja_JP.UTF-8", "午前", "午後", "計測中",
                                                        "カウントダウン終了、アラーム鳴動中"},
                                           Descriptions{"unknown_locale", "xx_YY.UTF-8", "AM", "PM",
                                                        "timing in progress",
                                                        "countdown finished, alarm ringing"}),
                         [](const auto &row) { return std::string(row.param.name); });
