<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: kiro-clock [--help | --version]</source>
        <translation>Kullanım: kiro-clock [--help | --version]</translation>
    </message>
    <message>
        <source>A small borderless desktop clock with a stopwatch and a countdown timer.</source>
        <translation>Kronometresi ve geri sayım zamanlayıcısı olan,
kenarlıksız küçük bir masaüstü saati.</translation>
    </message>
    <message>
        <source>Click its labels and digits to work it; see kiro-clock(1).</source>
        <translation>Etiketlerine ve rakamlarına tıklanarak kullanılır; bkz. kiro-clock(1).</translation>
    </message>
    <message>
        <source>show this text and exit</source>
        <translation>bu metni gösterir ve çıkar</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>sürümü gösterir ve çıkar</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>kiro-clock: QT_QPA_PLATFORM=%1: placement, dragging and always-on-top may not work on this platform</source>
        <translation>kiro-clock: QT_QPA_PLATFORM=%1: bu platformda konumlandırma, sürükleme ve “her zaman üstte” çalışmayabilir</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>ayarlanmamış</translation>
    </message>
    <message>
        <source>kiro-clock: cannot reach an X display (DISPLAY=%1); start it from a desktop session, or set DISPLAY</source>
        <translation>kiro-clock: X ekranına bağlanılamıyor (DISPLAY=%1); bir masaüstü oturumundan başlatın veya DISPLAY değişkenini ayarlayın</translation>
    </message>
</context>
<context>
    <name>FaceReading</name>
    <message>
        <source>AM</source>
        <translation>öğleden önce</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>öğleden sonra</translation>
    </message>
    <message>
        <source>timing in progress</source>
        <translation>zaman ölçülüyor</translation>
    </message>
    <message>
        <source>countdown finished, alarm ringing</source>
        <translation>geri sayım bitti, alarm çalıyor</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between two things the face tells, as in &quot;PM, timing in progress&quot;.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>minutes, tens</source>
        <extracomment>The tens digit of the minutes on the face, which a screen-reader user can step.</extracomment>
        <translation>dakika, onlar basamağı</translation>
    </message>
    <message>
        <source>minutes, ones</source>
        <extracomment>The ones digit of the minutes on the face.</extracomment>
        <translation>dakika, birler basamağı</translation>
    </message>
    <message>
        <source>seconds, tens</source>
        <extracomment>The tens digit of the seconds on the face.</extracomment>
        <translation>saniye, onlar basamağı</translation>
    </message>
    <message>
        <source>seconds, ones</source>
        <extracomment>The ones digit of the seconds on the face.</extracomment>
        <translation>saniye, birler basamağı</translation>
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
        <translation>%1 geri sayımı bitti</translation>
    </message>
    <message>
        <source>Stop the alarm</source>
        <translation>Alarmı durdur</translation>
    </message>
</context>
<context>
    <name>SecondStart</name>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running; brought it to the front</source>
        <translation>kiro-clock: %1 ayar dosyasını kullanan bir saat zaten çalışıyor; öne getirildi</translation>
    </message>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running but does not answer; not starting a second one</source>
        <translation>kiro-clock: %1 ayar dosyasını kullanan bir saat zaten çalışıyor ama yanıt vermiyor; ikinci bir saat başlatılmıyor</translation>
    </message>
    <message>
        <source>kiro-clock: no private folder to meet other clocks in (XDG_RUNTIME_DIR=%1); starting without the one-clock check</source>
        <translation>kiro-clock: diğer saatlerle iletişim için özel bir klasör yok (XDG_RUNTIME_DIR=%1); tek saat denetimi yapılmadan başlatılıyor</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>ayarlanmamış</translation>
    </message>
</context>
<context>
    <name>SessionBus</name>
    <message>
        <source>kiro-clock: the session bus does not answer; going on without it</source>
        <translation>kiro-clock: oturum veri yolu yanıt vermiyor; onsuz devam ediliyor</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>kiro-clock: %1 now belongs to this user; its owner could not be kept</source>
        <translation>kiro-clock: %1 artık bu kullanıcıya ait; önceki sahibi korunamadı</translation>
    </message>
    <message>
        <source>kiro-clock: not saved to %1: another user could change where it leads</source>
        <translation>kiro-clock: %1 konumuna kaydedilmedi: başka bir kullanıcı bu yolun gösterdiği yeri değiştirebilir</translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>kiro-clock: no sound: %1</source>
        <translation>kiro-clock: ses yok: %1</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: libSDL2-2.0.so.0 lacks a call it needs</source>
        <translation>kiro-clock: ses yok: libSDL2-2.0.so.0 gereken bir işlevi içermiyor</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: the sound device did not answer within a second</source>
        <translation>kiro-clock: ses yok: ses aygıtı bir saniye içinde yanıt vermedi</translation>
    </message>
</context>
</TS>
