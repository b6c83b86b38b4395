#pragma once
// The main window: its nineteen controls, the state its handlers share, and the handlers.
// Handler bodies live in the folder of their subsystem (display/, timer/, settings/, window/).
#include "main_window/controls.h"
#include "main_window/tagged_value.h"

#include <array>
#include <cstdint>

class Form1 : public QWidget {
    Q_OBJECT
public:
    // The one window, created and loaded (Form_Load) by its first use.
    static Form1 &Instance();
    // Tests only: drop the instance so that the next use loads a fresh window.
    static void ForgetInstance();

    Form1();

    // Place on the screen in twips; our own record, since the window manager may report stale places.
    float Left() const { return leftTwips; }
    void setLeft(float twips);
    float Top() const { return topTwips; }
    void setTop(float twips);
    // The window manager moved us itself (Alt+drag, keyboard move): take over the real place.
    void AdoptPlaceFromScreen(QPoint pixels);
    void Cls();  // repaints the window's surface; nothing is drawn on it at run time, so the face stays

    // Controls, front to back within picture boxes and within labels and images.
    PictureBox *Picture6;
    PictureBox *Picture1;
    PictureBox *Picture2;
    std::array<PictureBox *, 1> Picture3;
    PictureBox *Picture4;
    PictureBox *Picture5;
    PictureBox *Picture9;
    PictureBox *Picture10;
    Timer *Timer1;
    Label *Label7;
    Label *Label6;
    Label *Label5;
    Label *Label4;
    Label *Label3;
    Label *Label1;
    ImageBox *Image1;
    ImageBox *Image2;
    ImageBox *Image3;
    Label *Label2;

    // State shared by the handlers.
    TaggedValue LastHour;
    TaggedValue LastMinute;
    int16_t LastSecond = 0;
    bool MouseHeld = false;
    bool DragAnchored = false;
    bool TimerMode = false;
    bool Running = false;
    TaggedValue DragX;
    float DragY = 0;
    int64_t BaseTick = 0;  // 64-bit: the tick counter never wraps
    std::array<TaggedValue, 2> PresetMin;
    std::array<int16_t, 2> PresetSec{};

    // Methods.
    void DrawTimer(int16_t hNum, int16_t mNum, int16_t sNum);
    void DrawAllTime();
    void DrawTime();
    void AppInit();

    // Event handlers.
    void Form_KeyDown(int KeyCode, int Shift);
    void Form_Load();
    void Form_MouseDown(int Button, int Shift, float x, float y);
    void Form_MouseMove(int Button, int Shift, float x, float y);
    void Form_MouseUp(int Button, int Shift, float x, float y);
    void Form_Unload(int16_t &Cancel);
    void Label2_Click();
    void Label3_Click();
    void Label4_Click();
    void Label5_Click();
    void Label6_Click();
    void Label7_Click();
    void Picture1_MouseDown(int Button, int Shift, float x, float y);
    void Picture2_MouseDown(int Button, int Shift, float x, float y);
    void Picture4_MouseDown(int Button, int Shift, float x, float y);
    void Picture5_MouseDown(int Button, int Shift, float x, float y);
    void Timer1_Timer();

    // Beyond the sound: a desktop notification and a request for the user's attention at run-out,
    // both withdrawn when the alarm ends.
    void NotifyAlarm();
    void WithdrawAlarmNotice();

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override { mousePressEvent(e); }
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void createControls();
    void connectHandlers();
    QPointF mouseTwips(const QMouseEvent *e) const;
    void AcknowledgeAlarm();          // the alarm half of Form_MouseMove
    void EndAlarm(int soundFlags);    // the acknowledgement, for a key, a move and a mode label
    void DragStep(float x, float y);  // the drag half of Form_MouseMove

    float leftTwips = 105;
    float topTwips = 105;
    bool attentionDemanded = false;
};
