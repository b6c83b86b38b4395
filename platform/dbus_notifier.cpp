#include "platform/platform.h"
#include "platform/session_bus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <thread>

namespace platform {

// The "image-data" hint: raw RGBA rows, as the notification protocol spells them (iiibiiay).
struct NotificationImage {
    int width = 0;
    int height = 0;
    int rowStride = 0;
    bool hasAlpha = true;
    int bitsPerSample = 8;
    int channels = 4;
    QByteArray bytes;
};

QDBusArgument &operator<<(QDBusArgument &out, const NotificationImage &image)
{
    out.beginStructure();
    out << image.width << image.height << image.rowStride << image.hasAlpha << image.bitsPerSample
        << image.channels << image.bytes;
    out.endStructure();
    return out;
}

const QDBusArgument &operator>>(const QDBusArgument &in, NotificationImage &image)
{
    in.beginStructure();
    in >> image.width >> image.height >> image.rowStride >> image.hasAlpha >> image.bitsPerSample >>
        image.channels >> image.bytes;
    in.endStructure();
    return in;
}

}  // namespace platform

Q_DECLARE_METATYPE(platform::NotificationImage)

namespace platform {
namespace {

const char *const kService = "org.freedesktop.Notifications";
const char *const kPath = "/org/freedesktop/Notifications";
const char *const kInterface = "org.freedesktop.Notifications";
const char *const kAction = "stop-alarm";
constexpr uchar kCriticalUrgency = 2;  // stays on screen until the user acts: the alarm rings till then
constexpr int kNeverExpires = 0;

// Only a bus the session names, or the user's own socket (ChooseSessionBus):
// without an address libdbus would start a bus of its own, and a notification is not worth that.
bool SessionBusNamed()
{
    ChooseSessionBus();
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    return !address.isEmpty() && !address.startsWith("disabled:");
}

QVariant ImageHint(const QImage &icon)
{
    const QImage rgba = icon.convertToFormat(QImage::Format_RGBA8888);
    NotificationImage image;
    image.width = rgba.width();
    image.height = rgba.height();
    image.rowStride = int(rgba.bytesPerLine());
    image.bytes = QByteArray(reinterpret_cast<const char *>(rgba.constBits()), rgba.sizeInBytes());
    return QVariant::fromValue(image);
}

// Every call is sent without waiting for its reply: a slow or hung service never holds the window.
// The service's id for the notification comes back later; an alarm that has ended by then closes it
// at once.
class DBusNotifier final : public QObject, public Notifier {
    Q_OBJECT
public:
    void alarmStarted(const QString &length, const QImage &icon, std::function<void()> acknowledge) override
    {
        alarmEnded();
        ++alarm;
        alarmOn = true;
        shownId = actionId = 0;
        onAction = std::move(acknowledge);
        shownLength = length;
        shownIcon = icon;
        if (busState == BusState::NotLooked)
            LookForBus();
        if (busState == BusState::Connected)
            Notify();
    }

    void alarmEnded() override
    {
        if (!alarmOn)
            return;
        alarmOn = false;
        onAction = nullptr;
        if (shownId != 0)
            Close(shownId);
    }

private slots:
    void ActionInvoked(uint id, const QString &action)
    {
        if (!alarmOn || id != actionId || action != kAction)
            return;
        const std::function<void()> acknowledge = onAction;
        acknowledge();
    }

    // Closed by the user or the service: nothing left to close, though its action may still arrive.
    void NotificationClosed(uint id, uint)
    {
        if (id == shownId)
            shownId = 0;
    }

private:
    // Looked for at the first run-out, not at start: a program that never runs out never asks.
    // QtDBus's connect waits for the bus without a deadline, so the bus is asked first, off this
    // thread; the notification of an alarm still on goes out once it answers.
    void LookForBus()
    {
        if (!SessionBusNamed()) {
            busState = BusState::None;
            return;
        }
        busState = BusState::Asking;
        const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        std::thread([address, self = QPointer<DBusNotifier>(this)] {
            const bool silent = SessionBusSilent(address, kBusAllowance);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, silent] {
                    if (self)
                        self->BusAnswered(!silent);
                },
                Qt::QueuedConnection);
        }).detach();
    }

    void BusAnswered(bool answers)
    {
        busState = BusState::None;
        if (!answers)
            return;
        QDBusConnection c = QDBusConnection::sessionBus();
        if (!c.isConnected())
            return;
        qDBusRegisterMetaType<NotificationImage>();
        // Any sender: naming the service would make QtDBus ask the bus for its owner and wait.
        c.connect(QString(), kPath, kInterface, "ActionInvoked", this, SLOT(ActionInvoked(uint, QString)));
        c.connect(QString(), kPath, kInterface, "NotificationClosed", this,
                  SLOT(NotificationClosed(uint, uint)));
        bus = c;
        busState = BusState::Connected;
        if (alarmOn)
            Notify();
    }

    void Notify()
    {
        QDBusMessage notify = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
        const QVariantMap hints{{"urgency", QVariant::fromValue(kCriticalUrgency)},
                                {"desktop-entry", QString("kiro-clock")},
                                {"image-data", ImageHint(shownIcon)}};
        notify << QString("KIRO-CLOCK") << uint(0) << QString("kiro-clock")
               << QCoreApplication::translate("Notification", "KIRO-CLOCK")
               << QCoreApplication::translate("Notification", "Countdown of %1 finished").arg(shownLength)
               << QStringList{kAction, QCoreApplication::translate("Notification", "Stop the alarm")} << hints
               << kNeverExpires;
        auto *watcher = new QDBusPendingCallWatcher(bus->asyncCall(notify), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, forAlarm = alarm](QDBusPendingCallWatcher *w) { Shown(w, forAlarm); });
    }

    void Shown(QDBusPendingCallWatcher *watcher, int forAlarm)
    {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError())
            return;
        if (alarmOn && forAlarm == alarm) {
            shownId = actionId = reply.value();
            return;
        }
        Close(reply.value());
    }

    void Close(uint id)
    {
        QDBusMessage close = QDBusMessage::createMethodCall(kService, kPath, kInterface, "CloseNotification");
        close << id;
        bus->send(close);
    }

    enum class BusState { NotLooked, Asking, Connected, None };
    std::optional<QDBusConnection> bus;
    BusState busState = BusState::NotLooked;
    QString shownLength;  // what the current alarm's notification says
    QImage shownIcon;
    int alarm = 0;  // counts the alarms, so that a late reply finds out whether its alarm is over
    bool alarmOn = false;
    uint shownId = 0;   // the current alarm's notification while the service shows it
    uint actionId = 0;  // the current alarm's notification, whose action acknowledges it
    std::function<void()> onAction;
};

}  // namespace

template <> Notifier *makeReal<Notifier>() { return new DBusNotifier; }

}  // namespace platform

#include "dbus_notifier.moc"
