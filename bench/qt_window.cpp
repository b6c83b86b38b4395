// kiro-bench-qt [RATE | label]: a minimal Qt Widgets window of the clock's size, frameless, painted
// black; with RATE, it also repaints a 20x35 area RATE times a second. With `label`, the window
// holds one QLabel with a word in the application's default font instead: what one line of text
// costs a Qt window at start (the font database, one font engine, shaping). Start time and memory
// of the program are measured against both.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>

namespace {

class Window : public QWidget {
public:
    Window() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setFixedSize(204, 104);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    bool lit = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        p.fillRect(138, 36, 20, 35, lit ? QColor(255, 128, 0) : QColor(32, 0, 0));
    }
};

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool withLabel = argc > 1 && std::strcmp(argv[1], "label") == 0;
    const int rate = argc > 1 && !withLabel ? std::atoi(argv[1]) : 0;
    Window window;
    if (withLabel) {
        auto *label = new QLabel("EXIT", &window);
        label->move(162, 75);
    }
    window.show();
    QTimer repaint;
    if (rate > 0) {
        repaint.setTimerType(Qt::PreciseTimer);
        QObject::connect(&repaint, &QTimer::timeout, [&] {
            window.lit = !window.lit;
            window.update(138, 36, 20, 35);
        });
        repaint.start(1000 / rate);
    }
    return app.exec();
}
