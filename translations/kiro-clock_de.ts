<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: kiro-clock [--help | --version]</source>
        <translation>Aufruf: kiro-clock [--help | --version]</translation>
    </message>
    <message>
        <source>A small borderless desktop clock with a stopwatch and a countdown timer.</source>
        <translation>Eine kleine rahmenlose Desktop-Uhr mit Stoppuhr und Countdown-Timer.</translation>
    </message>
    <message>
        <source>Click its labels and digits to work it; see kiro-clock(1).</source>
        <translation>Bedienung durch Klicken auf Beschriftungen und Ziffern; siehe kiro-clock(1).</translation>
    </message>
    <message>
        <source>show this text and exit</source>
        <translation>diesen Text anzeigen und beenden</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>Version anzeigen und beenden</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>kiro-clock: QT_QPA_PLATFORM=%1: placement, dragging and always-on-top may not work on this platform</source>
        <translation>kiro-clock: QT_QPA_PLATFORM=%1: Platzieren, Ziehen und „Immer im Vordergrund“ funktionieren auf dieser Plattform eventuell nicht</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>nicht gesetzt</translation>
    </message>
    <message>
        <source>kiro-clock: cannot reach an X display (DISPLAY=%1); start it from a desktop session, or set DISPLAY</source>
        <translation>kiro-clock: keine Verbindung zu einem X-Display (DISPLAY=%1); aus einer Desktop-Sitzung starten oder DISPLAY setzen</translation>
    </message>
</context>
<context>
    <name>FaceReading</name>
    <message>
        <source>AM</source>
        <translation>vormittags</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>nachmittags</translation>
    </message>
    <message>
        <source>countdown finished, alarm ringing</source>
        <translation>Countdown abgelaufen, Alarm ertönt</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between two things the face tells, as in &quot;PM, timing in progress&quot;.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>timing in progress</source>
        <translation>Zeitmessung läuft</translation>
    </message>
    <message>
        <source>minutes, tens</source>
        <extracomment>The tens digit of the minutes on the face, which a screen-reader user can step.</extracomment>
        <translation>Minuten, Zehner</translation>
    </message>
    <message>
        <source>minutes, ones</source>
        <extracomment>The ones digit of the minutes on the face.</extracomment>
        <translation>Minuten, Einer</translation>
    </message>
    <message>
        <source>seconds, tens</source>
        <extracomment>The tens digit of the seconds on the face.</extracomment>
        <translation>Sekunden, Zehner</translation>
    </message>
    <message>
        <source>seconds, ones</source>
        <extracomment>The ones digit of the seconds on the face.</extracomment>
        <translation>Sekunden, Einer</translation>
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
        <translation>Countdown (%1) abgelaufen</translation>
    </message>
    <message>
        <source>Stop the alarm</source>
        <translation>Alarm beenden</translation>
    </message>
</context>
<context>
    <name>SecondStart</name>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running; brought it to the front</source>
        <translation>kiro-clock: Eine Uhr mit der Einstellungsdatei %1 läuft bereits; sie wurde in den Vordergrund geholt</translation>
    </message>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running but does not answer; not starting a second one</source>
        <translation>kiro-clock: Eine Uhr mit der Einstellungsdatei %1 läuft bereits, antwortet aber nicht; es wird keine zweite gestartet</translation>
    </message>
    <message>
        <source>kiro-clock: no private folder to meet other clocks in (XDG_RUNTIME_DIR=%1); starting without the one-clock check</source>
        <translation>kiro-clock: Kein privater Ordner, um andere Uhren zu erreichen (XDG_RUNTIME_DIR=%1); Start ohne die Prüfung auf eine einzige Uhr</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>nicht gesetzt</translation>
    </message>
</context>
<context>
    <name>SessionBus</name>
    <message>
        <source>kiro-clock: the session bus does not answer; going on without it</source>
        <translation>kiro-clock: Der Sitzungsbus antwortet nicht; es wird ohne ihn fortgefahren</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>kiro-clock: %1 now belongs to this user; its owner could not be kept</source>
        <translation>kiro-clock: %1 gehört jetzt diesem Benutzer; der bisherige Eigentümer konnte nicht beibehalten werden</translation>
    </message>
    <message>
        <source>kiro-clock: not saved to %1: another user could change where it leads</source>
        <translation>kiro-clock: Nicht in %1 gespeichert: Ein anderer Benutzer könnte ändern, wohin der Pfad führt</translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>kiro-clock: no sound: %1</source>
        <translation>kiro-clock: Kein Ton: %1</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: libSDL2-2.0.so.0 lacks a call it needs</source>
        <translation>kiro-clock: Kein Ton: In libSDL2-2.0.so.0 fehlt eine benötigte Funktion</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: the sound device did not answer within a second</source>
        <translation>kiro-clock: Kein Ton: Das Audiogerät hat nicht innerhalb einer Sekunde geantwortet</translation>
    </message>
</context>
</TS>
