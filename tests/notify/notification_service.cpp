// A notification service for the tests: owns org.freedesktop.Notifications on the session bus it is
// given, writes every call it receives to a log (one JSON object a line), and on request sends the
// signals a real service sends when the user acts. With --never-answer it takes Notify calls and
// never replies, like a hung service; with --answer-after MS it replies that much later, like a
// slow one, and logs the reply as an "Answered" call. Each hint is logged with its D-Bus type.
//
//   kiro-test-notifications LOG [--never-answer | --answer-after MS]
// Prints "ready" once it owns the name. Control, on /control (org.kiroclock.TestControl):
//   InvokeAction(uint id, string key)  emits ActionInvoked(id, key)
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QVariantMap>
#include <cstdio>

namespace {

// The image-data hint, read back as its size, the number of bytes and the bytes themselves (base64).
QString DescribeImage(const QDBusArgument &arg)
{
    int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
    bool alpha = false;
    QByteArray bytes;
    arg.beginStructure();
    arg >> width >> height >> stride >> alpha >> bits >> channels >> bytes;
    arg.endStructure();
    return QString("%1x%2 stride %3 alpha %4 bits %5 channels %6 bytes %7 data %8")
        .arg(width)
        .arg(height)
        .arg(stride)
        .arg(int(alpha))
        .arg(bits)
        .arg(channels)
        .arg(bytes.size())
        .arg(QString::fromLatin1(bytes.toBase64()));
}

QJsonValue HintValue(const QVariant &value)
{
    if (value.canConvert<QDBusArgument>())
        return DescribeImage(value.value<QDBusArgument>());
    if (value.metaType().id() == QMetaType::UChar)
        return int(value.value<uchar>());
    return QJsonValue::fromVariant(value);
}

// The hint's D-Bus type, as a signature: a service may ignore a hint of another type than it expects.
QString HintSignature(const QVariant &value)
{
    if (value.canConvert<QDBusArgument>())
        return value.value<QDBusArgument>().currentSignature();
    return QString::fromLatin1(QDBusMetaType::typeToSignature(value.metaType()));
}

class Log {
public:
    explicit Log(const QString &path) : file(path) { file.open(QIODevice::WriteOnly | QIODevice::Append); }
    void Write(const QJsonObject &entry)
    {
        file.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
        file.flush();
    }

private:
    QFile file;
};

class Notifications : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    Notifications(Log &into, bool answering, int answerDelayMs)
        : log(into), answers(answering), delayMs(answerDelayMs)
    {
    }

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        const uint id = ++lastId;
        QJsonObject hintsSeen, hintTypes;
        for (auto it = hints.begin(); it != hints.end(); ++it) {
            hintsSeen[it.key()] = HintValue(it.value());
            hintTypes[it.key()] = HintSignature(it.value());
        }
        log.Write({{"call", "Notify"},
                   {"id", int(id)},
                   {"app_name", appName},
                   {"replaces_id", int(replacesId)},
                   {"app_icon", appIcon},
                   {"summary", summary},
                   {"body", body},
                   {"actions", QJsonArray::fromStringList(actions)},
                   {"hints", hintsSeen},
                   {"hint_types", hintTypes},
                   {"expire_timeout", expireTimeout},
                   {"answered", answers}});
        if (!answers)
            setDelayedReply(true);  // and never sent
        if (answers && delayMs > 0) {
            setDelayedReply(true);
            // The call's message and connection are known only while the call is delivered.
            QTimer::singleShot(delayMs, this, [this, call = message(), bus = connection(), id]() mutable {
                log.Write({{"call", "Answered"}, {"id", int(id)}});
                bus.send(call.createReply(id));
            });
        }
        return id;
    }

    void CloseNotification(uint id)
    {
        log.Write({{"call", "CloseNotification"}, {"id", int(id)}});
        emit NotificationClosed(id, 3);
    }

    QStringList GetCapabilities() { return {"actions", "body"}; }

    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = "kiro-clock tests";
        version = "1";
        specVersion = "1.2";
        return "kiro-test-notifications";
    }

signals:
    void ActionInvoked(uint id, const QString &actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    Log &log;
    bool answers;
    int delayMs;
    uint lastId = 0;
};

class Control : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kiroclock.TestControl")
public:
    explicit Control(Notifications &notifications) : service(notifications) {}

public slots:
    void InvokeAction(uint id, const QString &key) { emit service.ActionInvoked(id, key); }

private:
    Notifications &service;
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kiro-test-notifications LOG [--never-answer]\n");
        return 2;
    }
    Log log(args[1]);
    const qsizetype after = args.indexOf("--answer-after");
    const int delayMs = after > 0 && after + 1 < args.size() ? args[after + 1].toInt() : 0;
    Notifications service(log, !args.contains("--never-answer"), delayMs);
    Control control(service);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() ||
        !bus.registerObject("/org/freedesktop/Notifications", &service,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerObject("/control", &control, QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.Notifications")) {
        std::fprintf(stderr, "kiro-test-notifications: cannot serve on the session bus: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "notification_service.moc"
