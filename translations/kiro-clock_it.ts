<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: kiro-clock [--help | --version]</source>
        <translation>Uso: kiro-clock [--help | --version]</translation>
    </message>
    <message>
        <source>A small borderless desktop clock with a stopwatch and a countdown timer.</source>
        <translation>Un piccolo orologio da scrivania senza bordi,
con cronometro e conto alla rovescia.</translation>
    </message>
    <message>
        <source>Click its labels and digits to work it; see kiro-clock(1).</source>
        <translation>Si usa facendo clic sulle etichette e sulle cifre; vedere kiro-clock(1).</translation>
    </message>
    <message>
        <source>show this text and exit</source>
        <translation>mostra questo testo ed esce</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>mostra la versione ed esce</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>kiro-clock: QT_QPA_PLATFORM=%1: placement, dragging and always-on-top may not work on this platform</source>
        <translation>kiro-clock: QT_QPA_PLATFORM=%1: posizionamento, trascinamento e «sempre in primo piano» potrebbero non funzionare su questa piattaforma</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>non impostato</translation>
    </message>
    <message>
        <source>kiro-clock: cannot reach an X display (DISPLAY=%1); start it from a desktop session, or set DISPLAY</source>
        <translation>kiro-clock: impossibile connettersi a un display X (DISPLAY=%1); avviarlo da una sessione desktop o impostare DISPLAY</translation>
    </message>
</context>
<context>
    <name>FaceReading</name>
    <message>
        <source>AM</source>
        <translation>mattina</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>pomeriggio</translation>
    </message>
    <message>
        <source>timing in progress</source>
        <translation>misurazione in corso</translation>
    </message>
    <message>
        <source>countdown finished, alarm ringing</source>
        <translation>conto alla rovescia terminato, allarme in corso</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between two things the face tells, as in &quot;PM, timing in progress&quot;.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>minutes, tens</source>
        <extracomment>The tens digit of the minutes on the face, which a screen-reader user can step.</extracomment>
        <translation>minuti, decine</translation>
    </message>
    <message>
        <source>minutes, ones</source>
        <extracomment>The ones digit of the minutes on the face.</extracomment>
        <translation>minuti, unità</translation>
    </message>
    <message>
        <source>seconds, tens</source>
        <extracomment>The tens digit of the seconds on the face.</extracomment>
        <translation>secondi, decine</translation>
    </message>
    <message>
        <source>seconds, ones</source>
        <extracomment>The ones digit of the seconds on the face.</extracomment>
        <translation>secondi, unità</translation>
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
        <translation>Conto alla rovescia di %1 terminato</translation>
    </message>
    <message>
        <source>Stop the alarm</source>
        <translation>Ferma l&apos;allarme</translation>
    </message>
</context>
<context>
    <name>SecondStart</name>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running; brought it to the front</source>
        <translation>kiro-clock: un orologio con il file di configurazione %1 è già in esecuzione; è stato portato in primo piano</translation>
    </message>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running but does not answer; not starting a second one</source>
        <translation>kiro-clock: un orologio con il file di configurazione %1 è già in esecuzione ma non risponde; non ne viene avviato un secondo</translation>
    </message>
    <message>
        <source>kiro-clock: no private folder to meet other clocks in (XDG_RUNTIME_DIR=%1); starting without the one-clock check</source>
        <translation>kiro-clock: nessuna cartella privata in cui incontrare altri orologi (XDG_RUNTIME_DIR=%1); avvio senza il controllo dell&apos;istanza unica</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>non impostato</translation>
    </message>
</context>
<context>
    <name>SessionBus</name>
    <message>
        <source>kiro-clock: the session bus does not answer; going on without it</source>
        <translation>kiro-clock: il bus di sessione non risponde; si continua senza</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>kiro-clock: %1 now belongs to this user; its owner could not be kept</source>
        <translation>kiro-clock: %1 ora appartiene a questo utente; non è stato possibile mantenerne il proprietario</translation>
    </message>
    <message>
        <source>kiro-clock: not saved to %1: another user could change where it leads</source>
        <translation>kiro-clock: non salvato in %1: un altro utente potrebbe cambiarne la destinazione</translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>kiro-clock: no sound: %1</source>
        <translation>kiro-clock: nessun suono: %1</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: libSDL2-2.0.so.0 lacks a call it needs</source>
        <translation>kiro-clock: nessun suono: a libSDL2-2.0.so.0 manca una funzione necessaria</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: the sound device did not answer within a second</source>
        <translation>kiro-clock: nessun suono: il dispositivo audio non ha risposto entro un secondo</translation>
    </message>
</context>
</TS>
