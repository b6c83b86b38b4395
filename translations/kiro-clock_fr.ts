<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: kiro-clock [--help | --version]</source>
        <translation>Utilisation&#xa0;: kiro-clock [--help | --version]</translation>
    </message>
    <message>
        <source>A small borderless desktop clock with a stopwatch and a countdown timer.</source>
        <translation>Une petite horloge de bureau sans bordure, avec chronomètre et compte à rebours.</translation>
    </message>
    <message>
        <source>Click its labels and digits to work it; see kiro-clock(1).</source>
        <translation>Cliquez sur ses libellés et ses chiffres pour l’utiliser&#x202f;; voir kiro-clock(1).</translation>
    </message>
    <message>
        <source>show this text and exit</source>
        <translation>afficher ce texte et quitter</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>afficher la version et quitter</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>kiro-clock: QT_QPA_PLATFORM=%1: placement, dragging and always-on-top may not work on this platform</source>
        <translation>kiro-clock&#xa0;: QT_QPA_PLATFORM=%1&#xa0;: le placement, le déplacement et le maintien au premier plan risquent de ne pas fonctionner sur cette plateforme</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>non défini</translation>
    </message>
    <message>
        <source>kiro-clock: cannot reach an X display (DISPLAY=%1); start it from a desktop session, or set DISPLAY</source>
        <translation>kiro-clock&#xa0;: impossible de se connecter à l’affichage X (DISPLAY=%1)&#x202f;; lancez-le depuis une session de bureau ou définissez DISPLAY</translation>
    </message>
</context>
<context>
    <name>FaceReading</name>
    <message>
        <source>AM</source>
        <translation>matin</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>après-midi</translation>
    </message>
    <message>
        <source>countdown finished, alarm ringing</source>
        <translation>compte à rebours terminé, alarme en cours</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between two things the face tells, as in &quot;PM, timing in progress&quot;.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>timing in progress</source>
        <translation>mesure en cours</translation>
    </message>
    <message>
        <source>minutes, tens</source>
        <extracomment>The tens digit of the minutes on the face, which a screen-reader user can step.</extracomment>
        <translation>minutes, dizaines</translation>
    </message>
    <message>
        <source>minutes, ones</source>
        <extracomment>The ones digit of the minutes on the face.</extracomment>
        <translation>minutes, unités</translation>
    </message>
    <message>
        <source>seconds, tens</source>
        <extracomment>The tens digit of the seconds on the face.</extracomment>
        <translation>secondes, dizaines</translation>
    </message>
    <message>
        <source>seconds, ones</source>
        <extracomment>The ones digit of the seconds on the face.</extracomment>
        <translation>secondes, unités</translation>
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
        <translation>Compte à rebours de %1 terminé</translation>
    </message>
    <message>
        <source>Stop the alarm</source>
        <translation>Arrêter l’alarme</translation>
    </message>
</context>
<context>
    <name>SecondStart</name>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running; brought it to the front</source>
        <translation>kiro-clock&#xa0;: une horloge utilisant le fichier de configuration %1 est déjà lancée&#x202f;; elle a été mise au premier plan</translation>
    </message>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running but does not answer; not starting a second one</source>
        <translation>kiro-clock&#xa0;: une horloge utilisant le fichier de configuration %1 est déjà lancée mais ne répond pas&#x202f;; aucune autre instance n’est lancée</translation>
    </message>
    <message>
        <source>kiro-clock: no private folder to meet other clocks in (XDG_RUNTIME_DIR=%1); starting without the one-clock check</source>
        <translation>kiro-clock&#xa0;: aucun dossier privé où retrouver les autres horloges (XDG_RUNTIME_DIR=%1)&#x202f;; démarrage sans vérifier qu’une seule horloge est lancée</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>non défini</translation>
    </message>
</context>
<context>
    <name>SessionBus</name>
    <message>
        <source>kiro-clock: the session bus does not answer; going on without it</source>
        <translation>kiro-clock&#xa0;: le bus de session ne répond pas&#x202f;; l’horloge continue sans lui</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>kiro-clock: %1 now belongs to this user; its owner could not be kept</source>
        <translation>kiro-clock&#xa0;: %1 appartient désormais à cet utilisateur&#x202f;; son propriétaire n’a pas pu être conservé</translation>
    </message>
    <message>
        <source>kiro-clock: not saved to %1: another user could change where it leads</source>
        <translation>kiro-clock&#xa0;: non enregistré dans %1&#xa0;: un autre utilisateur pourrait changer l’endroit où mène ce chemin</translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>kiro-clock: no sound: %1</source>
        <translation>kiro-clock&#xa0;: pas de son&#xa0;: %1</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: libSDL2-2.0.so.0 lacks a call it needs</source>
        <translation>kiro-clock&#xa0;: pas de son&#xa0;: il manque à libSDL2-2.0.so.0 une fonction nécessaire</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: the sound device did not answer within a second</source>
        <translation>kiro-clock&#xa0;: pas de son&#xa0;: le périphérique audio n’a pas répondu en moins d’une seconde</translation>
    </message>
</context>
</TS>
