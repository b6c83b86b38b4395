<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: kiro-clock [--help | --version]</source>
        <translation>Gebruik: kiro-clock [--help | --version]</translation>
    </message>
    <message>
        <source>A small borderless desktop clock with a stopwatch and a countdown timer.</source>
        <translation>Een kleine randloze bureaubladklok met een stopwatch en een afteltimer.</translation>
    </message>
    <message>
        <source>Click its labels and digits to work it; see kiro-clock(1).</source>
        <translation>Bediening door op de labels en cijfers te klikken; zie kiro-clock(1).</translation>
    </message>
    <message>
        <source>show this text and exit</source>
        <translation>deze tekst tonen en afsluiten</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>de versie tonen en afsluiten</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>kiro-clock: QT_QPA_PLATFORM=%1: placement, dragging and always-on-top may not work on this platform</source>
        <translation>kiro-clock: QT_QPA_PLATFORM=%1: plaatsen, slepen en ‘Altijd bovenop’ werken op dit platform mogelijk niet</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>niet ingesteld</translation>
    </message>
    <message>
        <source>kiro-clock: cannot reach an X display (DISPLAY=%1); start it from a desktop session, or set DISPLAY</source>
        <translation>kiro-clock: kan geen verbinding maken met een X-display (DISPLAY=%1); start het vanuit een bureaubladsessie of stel DISPLAY in</translation>
    </message>
</context>
<context>
    <name>FaceReading</name>
    <message>
        <source>AM</source>
        <translation>voormiddag</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>namiddag</translation>
    </message>
    <message>
        <source>timing in progress</source>
        <translation>tijdmeting bezig</translation>
    </message>
    <message>
        <source>countdown finished, alarm ringing</source>
        <translation>aftellen voltooid, alarm gaat af</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between two things the face tells, as in &quot;PM, timing in progress&quot;.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>minutes, tens</source>
        <extracomment>The tens digit of the minutes on the face, which a screen-reader user can step.</extracomment>
        <translation>minuten, tientallen</translation>
    </message>
    <message>
        <source>minutes, ones</source>
        <extracomment>The ones digit of the minutes on the face.</extracomment>
        <translation>minuten, eenheden</translation>
    </message>
    <message>
        <source>seconds, tens</source>
        <extracomment>The tens digit of the seconds on the face.</extracomment>
        <translation>seconden, tientallen</translation>
    </message>
    <message>
        <source>seconds, ones</source>
        <extracomment>The ones digit of the seconds on the face.</extracomment>
        <translation>seconden, eenheden</translation>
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
        <translation>Aftellen van %1 voltooid</translation>
    </message>
    <message>
        <source>Stop the alarm</source>
        <translation>Alarm stoppen</translation>
    </message>
</context>
<context>
    <name>SecondStart</name>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running; brought it to the front</source>
        <translation>kiro-clock: er draait al een klok met het instellingenbestand %1; die is naar de voorgrond gehaald</translation>
    </message>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running but does not answer; not starting a second one</source>
        <translation>kiro-clock: er draait al een klok met het instellingenbestand %1, maar die reageert niet; er wordt geen tweede gestart</translation>
    </message>
    <message>
        <source>kiro-clock: no private folder to meet other clocks in (XDG_RUNTIME_DIR=%1); starting without the one-clock check</source>
        <translation>kiro-clock: geen privémap om andere klokken te bereiken (XDG_RUNTIME_DIR=%1); er wordt gestart zonder te controleren of er maar één klok draait</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>niet ingesteld</translation>
    </message>
</context>
<context>
    <name>SessionBus</name>
    <message>
        <source>kiro-clock: the session bus does not answer; going on without it</source>
        <translation>kiro-clock: de sessiebus reageert niet; er wordt zonder verdergegaan</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>kiro-clock: %1 now belongs to this user; its owner could not be kept</source>
        <translation>kiro-clock: %1 is nu van deze gebruiker; de eigenaar kon niet behouden blijven</translation>
    </message>
    <message>
        <source>kiro-clock: not saved to %1: another user could change where it leads</source>
        <translation>kiro-clock: niet opgeslagen in %1: een andere gebruiker zou kunnen wijzigen waar het pad naartoe leidt</translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>kiro-clock: no sound: %1</source>
        <translation>kiro-clock: geen geluid: %1</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: libSDL2-2.0.so.0 lacks a call it needs</source>
        <translation>kiro-clock: geen geluid: libSDL2-2.0.so.0 mist een benodigde functie</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: the sound device did not answer within a second</source>
        <translation>kiro-clock: geen geluid: het geluidsapparaat reageerde niet binnen een seconde</translation>
    </message>
</context>
</TS>
