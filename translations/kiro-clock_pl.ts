<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: kiro-clock [--help | --version]</source>
        <translation>Użycie: kiro-clock [--help | --version]</translation>
    </message>
    <message>
        <source>A small borderless desktop clock with a stopwatch and a countdown timer.</source>
        <translation>Mały zegar na pulpit bez obramowania, ze stoperem i minutnikiem.</translation>
    </message>
    <message>
        <source>Click its labels and digits to work it; see kiro-clock(1).</source>
        <translation>Obsługa przez klikanie etykiet i cyfr; zobacz kiro-clock(1).</translation>
    </message>
    <message>
        <source>show this text and exit</source>
        <translation>wyświetla ten tekst i kończy działanie</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>wyświetla wersję i kończy działanie</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>kiro-clock: QT_QPA_PLATFORM=%1: placement, dragging and always-on-top may not work on this platform</source>
        <translation>kiro-clock: QT_QPA_PLATFORM=%1: umieszczanie, przeciąganie i „Zawsze na wierzchu” mogą nie działać na tej platformie</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>nie ustawiono</translation>
    </message>
    <message>
        <source>kiro-clock: cannot reach an X display (DISPLAY=%1); start it from a desktop session, or set DISPLAY</source>
        <translation>kiro-clock: nie można połączyć się z ekranem X (DISPLAY=%1); należy uruchomić program z sesji pulpitu lub ustawić DISPLAY</translation>
    </message>
</context>
<context>
    <name>FaceReading</name>
    <message>
        <source>AM</source>
        <translation>przed południem</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>po południu</translation>
    </message>
    <message>
        <source>timing in progress</source>
        <translation>trwa pomiar czasu</translation>
    </message>
    <message>
        <source>countdown finished, alarm ringing</source>
        <translation>odliczanie zakończone, dzwoni alarm</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between two things the face tells, as in &quot;PM, timing in progress&quot;.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>minutes, tens</source>
        <extracomment>The tens digit of the minutes on the face, which a screen-reader user can step.</extracomment>
        <translation>minuty, dziesiątki</translation>
    </message>
    <message>
        <source>minutes, ones</source>
        <extracomment>The ones digit of the minutes on the face.</extracomment>
        <translation>minuty, jedności</translation>
    </message>
    <message>
        <source>seconds, tens</source>
        <extracomment>The tens digit of the seconds on the face.</extracomment>
        <translation>sekundy, dziesiątki</translation>
    </message>
    <message>
        <source>seconds, ones</source>
        <extracomment>The ones digit of the seconds on the face.</extracomment>
        <translation>sekundy, jedności</translation>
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
        <translation>Odliczanie %1 zakończone</translation>
    </message>
    <message>
        <source>Stop the alarm</source>
        <translation>Zatrzymaj alarm</translation>
    </message>
</context>
<context>
    <name>SecondStart</name>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running; brought it to the front</source>
        <translation>kiro-clock: zegar z plikiem ustawień %1 jest już uruchomiony; jego okno przeniesiono na wierzch</translation>
    </message>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running but does not answer; not starting a second one</source>
        <translation>kiro-clock: zegar z plikiem ustawień %1 jest już uruchomiony, ale nie odpowiada; drugi nie zostanie uruchomiony</translation>
    </message>
    <message>
        <source>kiro-clock: no private folder to meet other clocks in (XDG_RUNTIME_DIR=%1); starting without the one-clock check</source>
        <translation>kiro-clock: brak prywatnego katalogu do kontaktu z innymi zegarami (XDG_RUNTIME_DIR=%1); uruchamianie bez sprawdzania, czy działa tylko jeden zegar</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>nie ustawiono</translation>
    </message>
</context>
<context>
    <name>SessionBus</name>
    <message>
        <source>kiro-clock: the session bus does not answer; going on without it</source>
        <translation>kiro-clock: magistrala sesji nie odpowiada; praca jest kontynuowana bez niej</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>kiro-clock: %1 now belongs to this user; its owner could not be kept</source>
        <translation>kiro-clock: %1 należy teraz do tego użytkownika; nie można było zachować właściciela</translation>
    </message>
    <message>
        <source>kiro-clock: not saved to %1: another user could change where it leads</source>
        <translation>kiro-clock: nie zapisano w %1: inny użytkownik mógłby zmienić, dokąd prowadzi ta ścieżka</translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>kiro-clock: no sound: %1</source>
        <translation>kiro-clock: brak dźwięku: %1</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: libSDL2-2.0.so.0 lacks a call it needs</source>
        <translation>kiro-clock: brak dźwięku: w libSDL2-2.0.so.0 brakuje potrzebnej funkcji</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: the sound device did not answer within a second</source>
        <translation>kiro-clock: brak dźwięku: urządzenie dźwiękowe nie odpowiedziało w ciągu sekundy</translation>
    </message>
</context>
</TS>
