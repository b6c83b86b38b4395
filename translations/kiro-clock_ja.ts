<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: kiro-clock [--help | --version]</source>
        <translation>使い方: kiro-clock [--help | --version]</translation>
    </message>
    <message>
        <source>A small borderless desktop clock with a stopwatch and a countdown timer.</source>
        <translation>ストップウォッチとカウントダウンタイマー付きの、枠のない小さなデスクトップ時計です。</translation>
    </message>
    <message>
        <source>Click its labels and digits to work it; see kiro-clock(1).</source>
        <translation>ラベルと数字をクリックして操作します。詳しくは kiro-clock(1) を参照してください。</translation>
    </message>
    <message>
        <source>show this text and exit</source>
        <translation>この説明を表示して終了</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>バージョンを表示して終了</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>kiro-clock: QT_QPA_PLATFORM=%1: placement, dragging and always-on-top may not work on this platform</source>
        <translation>kiro-clock: QT_QPA_PLATFORM=%1: このプラットフォームでは配置、ドラッグ、最前面表示が働かないことがあります</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>未設定</translation>
    </message>
    <message>
        <source>kiro-clock: cannot reach an X display (DISPLAY=%1); start it from a desktop session, or set DISPLAY</source>
        <translation>kiro-clock: X ディスプレイに接続できません (DISPLAY=%1)。デスクトップのセッションから起動するか、DISPLAY を設定してください</translation>
    </message>
</context>
<context>
    <name>FaceReading</name>
    <message>
        <source>AM</source>
        <translation>午前</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>午後</translation>
    </message>
    <message>
        <source>timer running</source>
        <translation>タイマー動作中</translation>
    </message>
    <message>
        <source>countdown finished, alarm ringing</source>
        <translation>カウントダウン終了、アラーム鳴動中</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between two things the face tells, as in &quot;PM, timer running&quot;.</extracomment>
        <translation>、</translation>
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
        <translation>%1 のカウントダウンが終了しました</translation>
    </message>
    <message>
        <source>Stop the alarm</source>
        <translation>アラームを止める</translation>
    </message>
</context>
<context>
    <name>SecondStart</name>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running; brought it to the front</source>
        <translation>kiro-clock: 設定ファイル %1 を使う時計がすでに動いています。その時計を前面に出しました</translation>
    </message>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running but does not answer; not starting a second one</source>
        <translation>kiro-clock: 設定ファイル %1 を使う時計がすでに動いていますが、応答がありません。2 つ目は起動しません</translation>
    </message>
</context>
</TS>
