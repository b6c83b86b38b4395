<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: kiro-clock [--help | --version]</source>
        <translation>Användning: kiro-clock [--help | --version]</translation>
    </message>
    <message>
        <source>A small borderless desktop clock with a stopwatch and a countdown timer.</source>
        <translation>En liten ramlös skrivbordsklocka med stoppur och nedräkningstimer.</translation>
    </message>
    <message>
        <source>Click its labels and digits to work it; see kiro-clock(1).</source>
        <translation>Styrs genom klick på etiketterna och siffrorna; se kiro-clock(1).</translation>
    </message>
    <message>
        <source>show this text and exit</source>
        <translation>visa denna text och avsluta</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>visa versionen och avsluta</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>kiro-clock: QT_QPA_PLATFORM=%1: placement, dragging and always-on-top may not work on this platform</source>
        <translation>kiro-clock: QT_QPA_PLATFORM=%1: placering, dragning och ”Alltid överst” kanske inte fungerar på denna plattform</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>inte satt</translation>
    </message>
    <message>
        <source>kiro-clock: cannot reach an X display (DISPLAY=%1); start it from a desktop session, or set DISPLAY</source>
        <translation>kiro-clock: kan inte ansluta till en X-display (DISPLAY=%1); starta den från en skrivbordssession eller ställ in DISPLAY</translation>
    </message>
</context>
<context>
    <name>FaceReading</name>
    <message>
        <source>AM</source>
        <translation>förmiddag</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>eftermiddag</translation>
    </message>
    <message>
        <source>timing in progress</source>
        <translation>tidtagning pågår</translation>
    </message>
    <message>
        <source>countdown finished, alarm ringing</source>
        <translation>nedräkningen klar, alarmet ringer</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between two things the face tells, as in &quot;PM, timing in progress&quot;.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>minutes, tens</source>
        <extracomment>The tens digit of the minutes on the face, which a screen-reader user can step.</extracomment>
        <translation>minuter, tiotal</translation>
    </message>
    <message>
        <source>minutes, ones</source>
        <extracomment>The ones digit of the minutes on the face.</extracomment>
        <translation>minuter, ental</translation>
    </message>
    <message>
        <source>seconds, tens</source>
        <extracomment>The tens digit of the seconds on the face.</extracomment>
        <translation>sekunder, tiotal</translation>
    </message>
    <message>
        <source>seconds, ones</source>
        <extracomment>The ones digit of the seconds on the face.</extracomment>
        <translation>sekunder, ental</translation>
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
        <translation>Nedräkningen på %1 är klar</translation>
    </message>
    <message>
        <source>Stop the alarm</source>
        <translation>Stoppa alarmet</translation>
    </message>
</context>
<context>
    <name>SecondStart</name>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running; brought it to the front</source>
        <translation>kiro-clock: en klocka med inställningsfilen %1 körs redan; den har flyttats längst fram</translation>
    </message>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running but does not answer; not starting a second one</source>
        <translation>kiro-clock: en klocka med inställningsfilen %1 körs redan men svarar inte; ingen andra startas</translation>
    </message>
    <message>
        <source>kiro-clock: no private folder to meet other clocks in (XDG_RUNTIME_DIR=%1); starting without the one-clock check</source>
        <translation>kiro-clock: ingen privat mapp att nå andra klockor i (XDG_RUNTIME_DIR=%1); startar utan att kontrollera att bara en klocka körs</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>inte satt</translation>
    </message>
</context>
<context>
    <name>SessionBus</name>
    <message>
        <source>kiro-clock: the session bus does not answer; going on without it</source>
        <translation>kiro-clock: sessionsbussen svarar inte; fortsätter utan den</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>kiro-clock: %1 now belongs to this user; its owner could not be kept</source>
        <translation>kiro-clock: %1 tillhör nu denna användare; ägaren kunde inte behållas</translation>
    </message>
    <message>
        <source>kiro-clock: not saved to %1: another user could change where it leads</source>
        <translation>kiro-clock: inte sparad i %1: en annan användare kan ändra vart sökvägen leder</translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>kiro-clock: no sound: %1</source>
        <translation>kiro-clock: inget ljud: %1</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: libSDL2-2.0.so.0 lacks a call it needs</source>
        <translation>kiro-clock: inget ljud: libSDL2-2.0.so.0 saknar en funktion som behövs</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: the sound device did not answer within a second</source>
        <translation>kiro-clock: inget ljud: ljudenheten svarade inte inom en sekund</translation>
    </message>
</context>
</TS>
