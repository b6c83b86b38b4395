<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: kiro-clock [--help | --version]</source>
        <translation>Použití: kiro-clock [--help | --version]</translation>
    </message>
    <message>
        <source>A small borderless desktop clock with a stopwatch and a countdown timer.</source>
        <translation>Malé bezrámečkové hodiny na plochu se stopkami a odpočítávacím časovačem.</translation>
    </message>
    <message>
        <source>Click its labels and digits to work it; see kiro-clock(1).</source>
        <translation>Ovládají se klepnutím na popisky a číslice; viz kiro-clock(1).</translation>
    </message>
    <message>
        <source>show this text and exit</source>
        <translation>zobrazí tento text a skončí</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>zobrazí verzi a skončí</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>kiro-clock: QT_QPA_PLATFORM=%1: placement, dragging and always-on-top may not work on this platform</source>
        <translation>kiro-clock: QT_QPA_PLATFORM=%1: umístění, přetahování a „Vždy navrchu“ nemusí na této platformě fungovat</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>nenastaveno</translation>
    </message>
    <message>
        <source>kiro-clock: cannot reach an X display (DISPLAY=%1); start it from a desktop session, or set DISPLAY</source>
        <translation>kiro-clock: nelze se připojit k displeji X (DISPLAY=%1); spusťte program z relace pracovního prostředí nebo nastavte DISPLAY</translation>
    </message>
</context>
<context>
    <name>FaceReading</name>
    <message>
        <source>AM</source>
        <translation>dopoledne</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>odpoledne</translation>
    </message>
    <message>
        <source>timing in progress</source>
        <translation>probíhá měření času</translation>
    </message>
    <message>
        <source>countdown finished, alarm ringing</source>
        <translation>odpočet skončil, zvoní budík</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between two things the face tells, as in &quot;PM, timing in progress&quot;.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>minutes, tens</source>
        <extracomment>The tens digit of the minutes on the face, which a screen-reader user can step.</extracomment>
        <translation>minuty, desítky</translation>
    </message>
    <message>
        <source>minutes, ones</source>
        <extracomment>The ones digit of the minutes on the face.</extracomment>
        <translation>minuty, jednotky</translation>
    </message>
    <message>
        <source>seconds, tens</source>
        <extracomment>The tens digit of the seconds on the face.</extracomment>
        <translation>sekundy, desítky</translation>
    </message>
    <message>
        <source>seconds, ones</source>
        <extracomment>The ones digit of the seconds on the face.</extracomment>
        <translation>sekundy, jednotky</translation>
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
        <translation>Odpočet %1 skončil</translation>
    </message>
    <message>
        <source>Stop the alarm</source>
        <translation>Vypnout budík</translation>
    </message>
</context>
<context>
    <name>SecondStart</name>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running; brought it to the front</source>
        <translation>kiro-clock: hodiny se souborem nastavení %1 již běží; jejich okno bylo přeneseno do popředí</translation>
    </message>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running but does not answer; not starting a second one</source>
        <translation>kiro-clock: hodiny se souborem nastavení %1 již běží, ale neodpovídají; druhé se nespustí</translation>
    </message>
    <message>
        <source>kiro-clock: no private folder to meet other clocks in (XDG_RUNTIME_DIR=%1); starting without the one-clock check</source>
        <translation>kiro-clock: chybí soukromá složka pro spojení s jinými hodinami (XDG_RUNTIME_DIR=%1); spouští se bez kontroly, zda běží jen jedny hodiny</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>nenastaveno</translation>
    </message>
</context>
<context>
    <name>SessionBus</name>
    <message>
        <source>kiro-clock: the session bus does not answer; going on without it</source>
        <translation>kiro-clock: sběrnice sezení neodpovídá; pokračuje se bez ní</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>kiro-clock: %1 now belongs to this user; its owner could not be kept</source>
        <translation>kiro-clock: %1 nyní patří tomuto uživateli; původního vlastníka se nepodařilo zachovat</translation>
    </message>
    <message>
        <source>kiro-clock: not saved to %1: another user could change where it leads</source>
        <translation>kiro-clock: neuloženo do %1: jiný uživatel by mohl změnit, kam tato cesta vede</translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>kiro-clock: no sound: %1</source>
        <translation>kiro-clock: bez zvuku: %1</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: libSDL2-2.0.so.0 lacks a call it needs</source>
        <translation>kiro-clock: bez zvuku: v libSDL2-2.0.so.0 chybí potřebná funkce</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: the sound device did not answer within a second</source>
        <translation>kiro-clock: bez zvuku: zvukové zařízení neodpovědělo do jedné sekundy</translation>
    </message>
</context>
</TS>
