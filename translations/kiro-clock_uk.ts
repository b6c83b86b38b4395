<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: kiro-clock [--help | --version]</source>
        <translation>Використання: kiro-clock [--help | --version]</translation>
    </message>
    <message>
        <source>A small borderless desktop clock with a stopwatch and a countdown timer.</source>
        <translation>Маленький настільний годинник без рамки, із секундоміром
і таймером зворотного відліку.</translation>
    </message>
    <message>
        <source>Click its labels and digits to work it; see kiro-clock(1).</source>
        <translation>Керування — клацанням на написах і цифрах; див. kiro-clock(1).</translation>
    </message>
    <message>
        <source>show this text and exit</source>
        <translation>показати цю довідку і вийти</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>показати версію і вийти</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>kiro-clock: QT_QPA_PLATFORM=%1: placement, dragging and always-on-top may not work on this platform</source>
        <translation>kiro-clock: QT_QPA_PLATFORM=%1: розміщення, перетягування і режим «завжди згори» можуть не працювати на цій платформі</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>не задано</translation>
    </message>
    <message>
        <source>kiro-clock: cannot reach an X display (DISPLAY=%1); start it from a desktop session, or set DISPLAY</source>
        <translation>kiro-clock: не вдалося з’єднатися з X-дисплеєм (DISPLAY=%1); запустіть програму із сеансу стільниці або задайте DISPLAY</translation>
    </message>
</context>
<context>
    <name>FaceReading</name>
    <message>
        <source>AM</source>
        <translation>до полудня</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>після полудня</translation>
    </message>
    <message>
        <source>timing in progress</source>
        <translation>триває відлік часу</translation>
    </message>
    <message>
        <source>countdown finished, alarm ringing</source>
        <translation>зворотний відлік завершено, лунає сигнал</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between two things the face tells, as in &quot;PM, timing in progress&quot;.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>minutes, tens</source>
        <extracomment>The tens digit of the minutes on the face, which a screen-reader user can step.</extracomment>
        <translation>хвилини, десятки</translation>
    </message>
    <message>
        <source>minutes, ones</source>
        <extracomment>The ones digit of the minutes on the face.</extracomment>
        <translation>хвилини, одиниці</translation>
    </message>
    <message>
        <source>seconds, tens</source>
        <extracomment>The tens digit of the seconds on the face.</extracomment>
        <translation>секунди, десятки</translation>
    </message>
    <message>
        <source>seconds, ones</source>
        <extracomment>The ones digit of the seconds on the face.</extracomment>
        <translation>секунди, одиниці</translation>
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
        <translation>Зворотний відлік %1 завершено</translation>
    </message>
    <message>
        <source>Stop the alarm</source>
        <translation>Зупинити сигнал</translation>
    </message>
</context>
<context>
    <name>SecondStart</name>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running; brought it to the front</source>
        <translation>kiro-clock: годинник із файлом налаштувань %1 уже запущено; його вікно виведено на передній план</translation>
    </message>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running but does not answer; not starting a second one</source>
        <translation>kiro-clock: годинник із файлом налаштувань %1 уже запущено, але він не відповідає; другий екземпляр не запускається</translation>
    </message>
    <message>
        <source>kiro-clock: no private folder to meet other clocks in (XDG_RUNTIME_DIR=%1); starting without the one-clock check</source>
        <translation>kiro-clock: немає особистої теки для зв’язку з іншими годинниками (XDG_RUNTIME_DIR=%1); запуск без перевірки єдиного екземпляра</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>не задано</translation>
    </message>
</context>
<context>
    <name>SessionBus</name>
    <message>
        <source>kiro-clock: the session bus does not answer; going on without it</source>
        <translation>kiro-clock: сеансова шина не відповідає; робота триває без неї</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>kiro-clock: %1 now belongs to this user; its owner could not be kept</source>
        <translation>kiro-clock: %1 тепер належить цьому користувачу; зберегти попереднього власника не вдалося</translation>
    </message>
    <message>
        <source>kiro-clock: not saved to %1: another user could change where it leads</source>
        <translation>kiro-clock: не збережено в %1: інший користувач може змінити, куди веде цей шлях</translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>kiro-clock: no sound: %1</source>
        <translation>kiro-clock: немає звуку: %1</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: libSDL2-2.0.so.0 lacks a call it needs</source>
        <translation>kiro-clock: немає звуку: у libSDL2-2.0.so.0 немає потрібної функції</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: the sound device did not answer within a second</source>
        <translation>kiro-clock: немає звуку: звуковий пристрій не відповів протягом секунди</translation>
    </message>
</context>
</TS>
