#include "ui/accessibility.h"

#include "ui/clock_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <iterator>

namespace {

constexpr int kLookEveryMs = 200;
constexpr int kAnnounceAtMostEveryMs = 1000;

QRect OnScreen(const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

const Label *LabelOf(const ClockWindow &window, const char *role) { return WindowPart<Label>(window, role); }

// The face is no widget of its own but six digit slots and their colons: an interface without an object.
class FaceAccessible final : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    explicit FaceAccessible(ClockWindow *clockWindow) : shownOn(clockWindow) {}

    bool isValid() const override { return shownOn; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return shownOn ? shownOn->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(shownOn); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }

    QString text(QAccessible::Text t) const override
    {
        if (!shownOn)
            return {};
        switch (t) {
        case QAccessible::Name:
        case QAccessible::Value: return FaceReading(*shownOn);
        case QAccessible::Description: return FaceDescription(*shownOn);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!shownOn)
            return {};
        return OnScreen(WindowPart<QWidget>(*shownOn, "firstPairTens")) |
               OnScreen(WindowPart<QWidget>(*shownOn, "thirdPairOnes"));
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !shownOn || !shownOn->isVisible();
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface *>(this) : nullptr;
    }

    // A text that cannot be selected or edited; its caret stays at the start.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return text(QAccessible::Value).mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(text(QAccessible::Value).size()); }
    // Each character lies over its own slot, so that a reader's review of the screen finds the digits.
    QRect characterRect(int offset) const override
    {
        const QWidget *slot = SlotOfCharacter(offset);
        return slot && shownOn ? OnScreen(slot) : QRect();
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        for (int offset = 0; offset < characterCount(); ++offset)
            if (characterRect(offset).contains(point))
                return offset;
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        return {};
    }

private:
    // "10:08:42", "04:59" and "04:59.37" all put their characters in the same slots in turn.
    const QWidget *SlotOfCharacter(int offset) const
    {
        static const char *const kSlots[] = {"firstPairTens",  "firstPairOnes",  "leftColon",
                                             "secondPairTens", "secondPairOnes", "rightColon",
                                             "thirdPairTens",  "thirdPairOnes"};
        if (!shownOn || offset < 0 || offset >= int(std::size(kSlots)))
            return nullptr;
        return WindowPart<QWidget>(*shownOn, kSlots[offset]);
    }

    QPointer<ClockWindow> shownOn;
};

// One of the four large digits: a length is dialled by stepping them, up as a left click does and
// down as a right click does, while the clock is in timer mode and no run counts.
class DigitAccessible final : public QAccessibleWidget {
public:
    explicit DigitAccessible(PictureBox *digit) : QAccessibleWidget(digit, QAccessible::SpinBox) {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return nameOf(widget()->objectName());
        case QAccessible::Value: return digitShown();
        default: return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override
    {
        return dialable() ? QStringList{increaseAction(), decreaseAction()} : QStringList{};
    }

    // Out of a reader's way where it cannot be dialled: a review of the screen reads the face alone.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = !dialable();
        return s;
    }

    // Queued, as a click is.
    void doAction(const QString &actionName) override
    {
        if (!dialable())
            return;
        Qt::MouseButton button = Qt::NoButton;
        if (actionName == increaseAction())
            button = Qt::LeftButton;
        else if (actionName == decreaseAction())
            button = Qt::RightButton;
        else
            return;
        auto *digit = static_cast<PictureBox *>(widget());
        QMetaObject::invokeMethod(
            digit, [digit, button] { emit digit->pressed(button); }, Qt::QueuedConnection);
    }

private:
    // What a reader calls each of the four large digits.
    static QString nameOf(const QString &role)
    {
        if (role == QLatin1String("firstPairTens"))
            //: The tens digit of the minutes on the face, which a screen-reader user can step.
            return QCoreApplication::translate("FaceReading", "minutes, tens");
        if (role == QLatin1String("firstPairOnes"))
            //: The ones digit of the minutes on the face.
            return QCoreApplication::translate("FaceReading", "minutes, ones");
        if (role == QLatin1String("secondPairTens"))
            //: The tens digit of the seconds on the face.
            return QCoreApplication::translate("FaceReading", "seconds, tens");
        //: The ones digit of the seconds on the face.
        return QCoreApplication::translate("FaceReading", "seconds, ones");
    }
    const ClockWindow *clockWindow() const
    {
        return qobject_cast<const ClockWindow *>(widget()->parentWidget());
    }
    bool dialable() const
    {
        const ClockWindow *w = clockWindow();
        return w && widget()->isVisible() && w->state().mode() == ClockModel::Mode::Timer &&
               !w->state().isCounting();
    }
    QString digitShown() const
    {
        const ClockWindow *w = clockWindow();
        const QString reading = w ? FaceReading(*w) : QString();
        const int at = DigitIndex(widget()->objectName());
        return at < reading.size() ? QString(reading[at]) : QString();
    }
    static int DigitIndex(const QString &role)
    {
        if (role == QLatin1String("firstPairTens"))
            return 0;
        if (role == QLatin1String("firstPairOnes"))
            return 1;
        if (role == QLatin1String("secondPairTens"))
            return 3;
        return 4;
    }
};

constexpr const char *kDialledDigits[] = {"firstPairTens", "firstPairOnes", "secondPairTens",
                                          "secondPairOnes"};

// A label that does something when clicked is a button whose press clicks it; the mode caption,
// which does nothing, is a text.
class LabelAccessible final : public QAccessibleWidget {
public:
    explicit LabelAccessible(Label *label) : QAccessibleWidget(label) {}

    QAccessible::Role role() const override
    {
        return label()->clickable() ? QAccessible::Button : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? label()->caption() : QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return label()->clickable() ? QStringList{pressAction()} : QStringList{};
    }

    // Queued, as a mouse click is: the handler changes the labels the caller may be looking at,
    // and a waited sound would hold the caller's request.
    void doAction(const QString &actionName) override
    {
        Label *l = label();
        if (actionName != pressAction() || !l->clickable() || !l->isVisible())
            return;
        QMetaObject::invokeMethod(
            l, [l] { emit l->clicked(); }, Qt::QueuedConnection);
    }

private:
    Label *label() const { return static_cast<Label *>(widget()); }
};

// The window's children are what a reader meets, in reading order: the mode caption, the face, the
// four large digits that dial a length, the labels of the bottom row, then EXIT and Always Top. The
// other slots and the pictures are the face's.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(ClockWindow *window) : QAccessibleWidget(window, QAccessible::Window)
    {
        face = new FaceAccessible(window);
        faceId = QAccessible::registerAccessibleInterface(face);
    }
    ~WindowAccessible() override { QAccessible::deleteAccessibleInterface(faceId); }

    FaceAccessible *faceInterface() const { return face; }

    // What a reader's "where am I" on the window says after its name: the face's reading and meaning.
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Description)
            return QAccessibleWidget::text(t);
        const QString meaning = face->text(QAccessible::Description);
        const QString reading = face->text(QAccessible::Value);
        return meaning.isEmpty() ? reading
                                 : reading + QCoreApplication::translate("FaceReading", ", ") + meaning;
    }

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override { return children().value(index); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return int(children().indexOf(const_cast<QAccessibleInterface *>(child)));
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (QAccessibleInterface *child : children())
            if (!child->state().invisible && child->rect().contains(x, y))
                return child;
        return nullptr;
    }

private:
    QList<QAccessibleInterface *> children() const
    {
        const ClockWindow &window = *static_cast<const ClockWindow *>(widget());
        auto interfaceOf = [&window](const char *role) {
            return QAccessible::queryAccessibleInterface(const_cast<Label *>(LabelOf(window, role)));
        };
        QList<QAccessibleInterface *> list{interfaceOf("modeCaption"), face};
        for (const char *role : kDialledDigits)
            list.append(QAccessible::queryAccessibleInterface(
                const_cast<PictureBox *>(WindowPart<PictureBox>(window, role))));
        for (const char *role : {"clockModeButton", "timerModeButton", "startButton", "stopClearButton",
                                 "exitButton", "topmostSwitch"})
            list.append(interfaceOf(role));
        return list;
    }

    FaceAccessible *face;
    QAccessible::Id faceId;
};

QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("ClockWindow"))
        return new WindowAccessible(static_cast<ClockWindow *>(object));
    if (className == QLatin1String("Label"))
        return new LabelAccessible(static_cast<Label *>(object));
    if (className == QLatin1String("PictureBox") &&
        std::find(std::begin(kDialledDigits), std::end(kDialledDigits), object->objectName()) !=
            std::end(kDialledDigits))
        return new DigitAccessible(static_cast<PictureBox *>(object));
    return nullptr;
}

// While an assistive technology listens, looks at the face a few times a second and tells of a
// change at most once a second; the newest reading goes out when the second is over. The face
// changes a hundred times a second in a run: no listener wants to hear each one. With nobody
// listening (also with Qt's bridge up for no reader, as an accessibility bus on the X root window
// makes it), nothing is looked at.
class FaceAnnouncer final : public QObject {
public:
    explicit FaceAnnouncer(ClockWindow &window) : QObject(&window), announced(window)
    {
        look.setInterval(kLookEveryMs);
        connect(&look, &QTimer::timeout, this, &FaceAnnouncer::lookAtFace);
        quiet.setSingleShot(true);
        quiet.setInterval(kAnnounceAtMostEveryMs);
        platform::accessibilityStatus().watch([self = QPointer<FaceAnnouncer>(this)](bool listening) {
            if (self)
                self->listen(listening);
        });
    }

    void listen(bool listening)
    {
        if (!listening) {
            look.stop();
            return;
        }
        said = FaceReading(announced);  // a listener that arrives reads the face itself
        saidDescription = FaceDescription(announced);
        look.start();
    }

private:
    void lookAtFace()
    {
        if (quiet.isActive())
            return;
        const QString reading = FaceReading(announced);
        const QString description = FaceDescription(announced);
        if (reading == said && description == saidDescription)
            return;
        auto *window = dynamic_cast<WindowAccessible *>(QAccessible::queryAccessibleInterface(&announced));
        if (!window)
            return;
        FaceAccessible *face = window->faceInterface();
        if (reading != said) {
            QAccessibleTextUpdateEvent text(face, 0, said, reading);
            QAccessible::updateAccessibility(&text);
            QAccessibleEvent name(face, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&name);
        }
        if (description != saidDescription) {
            QAccessibleEvent changed(face, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&changed);
        }
        said = reading;
        saidDescription = description;
        quiet.start();
    }

    ClockWindow &announced;
    QTimer look;
    QTimer quiet;
    QString said;
    QString saidDescription;
};

}  // namespace

void InstallAccessibility()
{
    platform::accessibilityStatus().prepare();
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void AnnounceFaceChanges(ClockWindow &window) { new FaceAnnouncer(window); }

void CaptionChanged(Label *label)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent changed(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}
