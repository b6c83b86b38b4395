// Qt 6.4 reads the session's accessibility status once, when its AT-SPI bridge is made, and never
// again: a screen reader turned on later would not find the clock. So the status is watched here,
// and the bridge brought up through Qt's own slots when a reader comes.
//
// Qt internals this file relies on (tests/e2e/assistive_technology_test.cpp fails when they change):
// - qtHookData (qhooks_p.h), the hooks QObject's constructor and destructor call, to find the objects
//   the platform integration's accessibility() makes at the first QAccessible::isActive();
// - the class QSpiAccessibleBridge, its public slot enabledChanged(bool) (QPlatformAccessibility::
//   setActive, then the registration with the registry);
// - the class DBusConnection (QAtSpiDBusConnection from Qt 6.5, which watches the status itself), its
//   slot connectA11yBus(QString), which connects by the name "a11y".
#include "platform/platform.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

QT_BEGIN_NAMESPACE
extern Q_CORE_EXPORT quintptr qtHookData[];
QT_END_NAMESPACE

namespace platform {

namespace {

constexpr char kService[] = "org.a11y.Bus";
constexpr char kPath[] = "/org/a11y/bus";
constexpr char kStatusInterface[] = "org.a11y.Status";
constexpr char kProperties[] = "org.freedesktop.DBus.Properties";
// A launcher that answers at all answers at once; the accessibility bus is its own daemon.
constexpr int kAskMs = 2000;
constexpr int kConnectMs = 2000;

constexpr char kBridgeClass[] = "QSpiAccessibleBridge";
constexpr char kEnableSlot[] = "enabledChanged(bool)";
constexpr char kConnectionClass[] = "DBusConnection";
constexpr char kLaterConnectionClass[] = "QAtSpiDBusConnection";  // its name from Qt 6.5
constexpr char kConnectSlot[] = "connectA11yBus(QString)";
constexpr char kConnectionName[] = "a11y";

// qhooks_p.h's indices.
constexpr int kHookDataSize = 1, kAddQObject = 3, kRemoveQObject = 4;

// The main thread's objects made while the bridge is; other threads' are not looked at.
std::mutex madeLock;
std::vector<QObject *> *made = nullptr;
std::thread::id mainThread;

void ObjectMade(QObject *object)
{
    if (std::this_thread::get_id() != mainThread)
        return;
    std::lock_guard hold(madeLock);
    if (made)
        made->push_back(object);
}

// Also on other threads: QtDBus deletes some of the bridge's objects on its own.
void ObjectGone(QObject *object)
{
    std::lock_guard hold(madeLock);
    if (made)
        std::erase(*made, object);
}

bool Has(const QObject *object, const char *className, const char *slot)
{
    return qstrcmp(object->metaObject()->className(), className) == 0 &&
           object->metaObject()->indexOfMethod(slot) >= 0;
}

struct Bridge {
    QPointer<QObject> bridge;
    QPointer<QObject> connection;
    bool held() const { return bridge && connection; }
};

// Makes Qt's bridge while following every object made, and keeps the two it consists of.
Bridge TakeHoldOfBridge()
{
    Bridge found;
    if (qtHookData[kHookDataSize] <= quintptr(kRemoveQObject) || qtHookData[kAddQObject] ||
        qtHookData[kRemoveQObject])
        return found;  // no such hooks, or a tool that follows the objects itself
    std::vector<QObject *> objects;
    mainThread = std::this_thread::get_id();
    {
        std::lock_guard hold(madeLock);
        made = &objects;
    }
    qtHookData[kAddQObject] = reinterpret_cast<quintptr>(&ObjectMade);
    qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(&ObjectGone);
    QAccessible::isActive();
    qtHookData[kAddQObject] = 0;
    int bridges = 0, connections = 0;
    // Under the lock, with the removal still followed: an object another thread deletes meanwhile
    // waits in its destructor or is gone from the list.
    std::lock_guard hold(madeLock);
    for (QObject *object : objects) {
        if (Has(object, kBridgeClass, kEnableSlot)) {
            found.bridge = object;
            ++bridges;
        } else if (Has(object, kConnectionClass, kConnectSlot) ||
                   Has(object, kLaterConnectionClass, kConnectSlot)) {
            found.connection = object;
            ++connections;
        }
    }
    qtHookData[kRemoveQObject] = 0;
    made = nullptr;
    if (bridges != 1 || connections != 1)
        return {};
    return found;
}

bool SessionBusNamed()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    return !address.isEmpty() && !address.startsWith("disabled:");
}

QDBusMessage StatusCall(const char *interface, const char *method)
{
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, interface, method);
    m.setAutoStartService(false);  // the status of a launcher that runs; none is started for it
    return m;
}

// Also follows Qt's own switching of its bridge, which may come after the status is read.
class Status final : public QObject, public AccessibilityStatus, public QAccessible::ActivationObserver {
    Q_OBJECT
public:
    void accessibilityActiveChanged(bool) override
    {
        QTimer::singleShot(0, this, [this] { tell(); });
    }

    void prepare() override
    {
        if (prepared)
            return;
        prepared = true;
        held = TakeHoldOfBridge();
        alwaysOn = qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        QAccessible::installActivationObserver(this);
        // Only the X11 platform has the bridge.
        if (!held.held() && !QAccessible::isActive() &&
            QGuiApplication::platformName() == QLatin1String("xcb"))
            std::fputs("kiro-clock: cannot take hold of Qt's accessibility bridge; a screen reader started "
                       "later will not find the clock\n",
                       stderr);
    }

    void watch(std::function<void(bool)> then) override
    {
        listener = std::move(then);
        if (!SessionBusNamed()) {
            tellLater();
            return;
        }
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            tellLater();
            return;
        }
        // Any sender: naming the service would make QtDBus ask the bus for its owner and wait.
        bus.connect(QString(), kPath, kProperties, "PropertiesChanged", this,
                    SLOT(propertiesChanged(QDBusMessage)));
        askStatus();
    }

private slots:
    void propertiesChanged(const QDBusMessage &message)
    {
        if (!message.arguments().isEmpty() && message.arguments()[0].toString() == kStatusInterface)
            askStatus();
    }

private:
    void tellLater()
    {
        QTimer::singleShot(0, this, [this] { tell(); });
    }

    void askStatus()
    {
        QDBusMessage getAll = StatusCall(kProperties, "GetAll");
        getAll << QString(kStatusInterface);
        auto *reply =
            new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(getAll, kAskMs), this);
        connect(reply, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            const QDBusPendingReply<QVariantMap> status = *w;
            if (status.isError())
                return;
            known = true;
            asks = status.value().value("ScreenReaderEnabled").toBool() ||
                   status.value().value("IsEnabled").toBool();
            if (asks && !QAccessible::isActive())
                bringBridgeUp();
            tell();
        });
    }

    // The bus's address from the launcher, then a connection to it off this thread (libdbus's connect
    // has no deadline); Qt's own connect by the same name then finds it made.
    void bringBridgeUp()
    {
        if (!held.held() || bringing)
            return;
        bringing = true;
        auto *reply = new QDBusPendingCallWatcher(
            QDBusConnection::sessionBus().asyncCall(StatusCall(kService, "GetAddress"), kAskMs), this);
        connect(reply, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            const QDBusPendingReply<QString> address = *w;
            if (address.isError() || address.value().isEmpty()) {
                bringing = false;
                return;
            }
            connectOffThread(address.value());
        });
    }

    void connectOffThread(const QString &address)
    {
        const int attempt = ++attempts;
        std::thread([address, attempt, self = QPointer<Status>(this)] {
            const bool connected = QDBusConnection::connectToBus(address, kConnectionName).isConnected();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, address, attempt, connected] {
                    if (self && self->attempts == attempt)
                        self->connected(address, connected);
                },
                Qt::QueuedConnection);
        }).detach();
        QTimer::singleShot(kConnectMs, this, [this, attempt] {
            if (attempts != attempt || !bringing)
                return;
            ++attempts;  // an answer after this is not waited for
            bringing = false;
            std::fputs("kiro-clock: the accessibility bus does not answer\n", stderr);
        });
    }

    void connected(const QString &address, bool ok)
    {
        ++attempts;
        bringing = false;
        if (!ok || !held.held())
            return;
        QMetaObject::invokeMethod(held.connection, "connectA11yBus", Qt::DirectConnection,
                                  Q_ARG(QString, address));
        QMetaObject::invokeMethod(held.bridge, "enabledChanged", Qt::DirectConnection, Q_ARG(bool, true));
        tell();
    }

    // Listening: Qt's bridge is up and the session asks for it (or nobody can say it does not).
    void tell()
    {
        const bool listening = QAccessible::isActive() && (asks || alwaysOn || !known);
        if (listener && (!told || listening != lastTold)) {
            told = true;
            lastTold = listening;
            listener(listening);
        }
    }

    std::function<void(bool)> listener;
    Bridge held;
    bool prepared = false;
    bool alwaysOn = false;
    bool known = false;  // the session's status has been read
    bool asks = false;
    bool bringing = false;
    int attempts = 0;
    bool told = false;
    bool lastTold = false;
};

}  // namespace

template <> AccessibilityStatus *makeReal<AccessibilityStatus>() { return new Status; }

}  // namespace platform

#include "accessibility_status.moc"
