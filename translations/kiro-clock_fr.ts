<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: kiro-clock [--help | --version]</source>
        <translation>Utilisation : kiro-clock [--help | --version]</translation>
    </message>
    <message>
        <source>A small borderless desktop clock with a stopwatch and a countdown timer.</source>
        <translation>Une petite horloge de bureau sans bordure, avec chronomètre et compte à rebours.</translation>
    </message>
    <message>
        <source>Click its labels and digits to work it; see kiro-clock(1).</source>
        <translation>Cliquez sur ses libellés et ses chiffres pour l&apos;utiliser ; voir kiro-clock(1).</translation>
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
        <translation>kiro-clock : QT_QPA_PLATFORM=%1 : le placement, le déplacement et le maintien au premier plan risquent de ne pas fonctionner sur cette plateforme</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>non défini</translation>
    </message>
    <message>
        <source>kiro-clock: cannot reach an X display (DISPLAY=%1); start it from a desktop session, or set DISPLAY</source>
        <translation>kiro-clock : impossible de joindre un affichage X (DISPLAY=%1) ; lancez-le depuis une session de bureau ou définissez DISPLAY</translation>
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
        <source>timer running</source>
        <translation>minuteur en marche</translation>
    </message>
    <message>
        <source>countdown finished, alarm ringing</source>
        <translation>compte à rebours terminé, alarme en cours</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between two things the face tells, as in &quot;PM, timer running&quot;.</extracomment>
        <translation>, </translation>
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
        <translation>Arrêter l&apos;alarme</translation>
    </message>
</context>
<context>
    <name>SecondStart</name>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running; brought it to the front</source>
        <translation>kiro-clock : une horloge avec le fichier de réglages %1 est déjà lancée ; elle a été mise au premier plan</translation>
    </message>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running but does not answer; not starting a second one</source>
        <translation>kiro-clock : une horloge avec le fichier de réglages %1 est déjà lancée mais ne répond pas ; pas de deuxième lancement</translation>
    </message>
</context>
</TS>
