<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: kiro-clock [--help | --version]</source>
        <translation>Cách dùng: kiro-clock [--help | --version]</translation>
    </message>
    <message>
        <source>A small borderless desktop clock with a stopwatch and a countdown timer.</source>
        <translation>Đồng hồ màn hình nền nhỏ không viền, có bấm giờ và hẹn giờ đếm ngược.</translation>
    </message>
    <message>
        <source>Click its labels and digits to work it; see kiro-clock(1).</source>
        <translation>Nhấp vào các nhãn và chữ số để điều khiển; xem kiro-clock(1).</translation>
    </message>
    <message>
        <source>show this text and exit</source>
        <translation>hiện văn bản này rồi thoát</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>hiện phiên bản rồi thoát</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>kiro-clock: QT_QPA_PLATFORM=%1: placement, dragging and always-on-top may not work on this platform</source>
        <translation>kiro-clock: QT_QPA_PLATFORM=%1: việc đặt vị trí, kéo thả và “luôn ở trên cùng” có thể không hoạt động trên nền tảng này</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>chưa đặt</translation>
    </message>
    <message>
        <source>kiro-clock: cannot reach an X display (DISPLAY=%1); start it from a desktop session, or set DISPLAY</source>
        <translation>kiro-clock: không thể kết nối tới màn hình X (DISPLAY=%1); hãy khởi chạy từ một phiên làm việc trên màn hình nền, hoặc đặt DISPLAY</translation>
    </message>
</context>
<context>
    <name>FaceReading</name>
    <message>
        <source>AM</source>
        <translation>sáng</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>chiều</translation>
    </message>
    <message>
        <source>timing in progress</source>
        <translation>đang đo thời gian</translation>
    </message>
    <message>
        <source>countdown finished, alarm ringing</source>
        <translation>đếm ngược đã xong, báo thức đang reo</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between two things the face tells, as in &quot;PM, timing in progress&quot;.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>minutes, tens</source>
        <extracomment>The tens digit of the minutes on the face, which a screen-reader user can step.</extracomment>
        <translation>phút, hàng chục</translation>
    </message>
    <message>
        <source>minutes, ones</source>
        <extracomment>The ones digit of the minutes on the face.</extracomment>
        <translation>phút, hàng đơn vị</translation>
    </message>
    <message>
        <source>seconds, tens</source>
        <extracomment>The tens digit of the seconds on the face.</extracomment>
        <translation>giây, hàng chục</translation>
    </message>
    <message>
        <source>seconds, ones</source>
        <extracomment>The ones digit of the seconds on the face.</extracomment>
        <translation>giây, hàng đơn vị</translation>
    </message>
</context>
<context>
    <name>Notification</name>
    <message>
        <source>KIRO-CLOCK</source>
        <translation>KIRO-CLOCK</translation>
    </message>
    <message>
        <source>Countdown of %1 finished</source>
        <translation>Đếm ngược %1 đã xong</translation>
    </message>
    <message>
        <source>Stop the alarm</source>
        <translation>Tắt báo thức</translation>
    </message>
</context>
<context>
    <name>SecondStart</name>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running; brought it to the front</source>
        <translation>kiro-clock: một đồng hồ dùng tập tin cài đặt %1 đang chạy; đã đưa cửa sổ của nó lên trên cùng</translation>
    </message>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running but does not answer; not starting a second one</source>
        <translation>kiro-clock: một đồng hồ dùng tập tin cài đặt %1 đang chạy nhưng không phản hồi; không khởi chạy cái thứ hai</translation>
    </message>
    <message>
        <source>kiro-clock: no private folder to meet other clocks in (XDG_RUNTIME_DIR=%1); starting without the one-clock check</source>
        <translation>kiro-clock: không có thư mục riêng để liên lạc với các đồng hồ khác (XDG_RUNTIME_DIR=%1); khởi chạy mà không kiểm tra xem chỉ có một đồng hồ</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>chưa đặt</translation>
    </message>
</context>
<context>
    <name>SessionBus</name>
    <message>
        <source>kiro-clock: the session bus does not answer; going on without it</source>
        <translation>kiro-clock: bus phiên không phản hồi; tiếp tục chạy mà không có nó</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>kiro-clock: %1 now belongs to this user; its owner could not be kept</source>
        <translation>kiro-clock: %1 giờ thuộc về người dùng này; không thể giữ chủ sở hữu cũ</translation>
    </message>
    <message>
        <source>kiro-clock: not saved to %1: another user could change where it leads</source>
        <translation>kiro-clock: không lưu vào %1: người dùng khác có thể thay đổi nơi đường dẫn này trỏ tới</translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>kiro-clock: no sound: %1</source>
        <translation>kiro-clock: không có âm thanh: %1</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: libSDL2-2.0.so.0 lacks a call it needs</source>
        <translation>kiro-clock: không có âm thanh: libSDL2-2.0.so.0 thiếu một hàm cần thiết</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: the sound device did not answer within a second</source>
        <translation>kiro-clock: không có âm thanh: thiết bị âm thanh không phản hồi trong vòng một giây</translation>
    </message>
</context>
</TS>
