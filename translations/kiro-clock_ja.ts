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
        <translation>ストップウォッチとカウントダウンタイマー付きの、
枠のない小さなデスクトップ時計です。</translation>
    </message>
    <message>
        <source>Click its labels and digits to work it; see kiro-clock(1).</source>
        <translation>ラベルと数字をクリックして操作します。
詳しくは kiro-clock(1) を参照してください。</translation>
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
        <translation>kiro-clock: QT_QPA_PLATFORM=%1: このプラットフォームでは配置、ドラッグ、最前面表示が正しく機能しないことがあります</translation>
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
        <source>countdown finished, alarm ringing</source>
        <translation>カウントダウン終了、アラーム鳴動中</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between two things the face tells, as in &quot;PM, timing in progress&quot;.</extracomment>
        <translation>、</translation>
    </message>
    <message>
        <source>timing in progress</source>
        <translation>計測中</translation>
    </message>
    <message>
        <source>minutes, tens</source>
        <extracomment>The tens digit of the minutes on the face, which a screen-reader user can step.</extracomment>
        <translation>分の十の位</translation>
    </message>
    <message>
        <source>minutes, ones</source>
        <extracomment>The ones digit of the minutes on the face.</extracomment>
        <translation>分の一の位</translation>
    </message>
    <message>
        <source>seconds, tens</source>
        <extracomment>The tens digit of the seconds on the face.</extracomment>
        <translation>秒の十の位</translation>
    </message>
    <message>
        <source>seconds, ones</source>
        <extracomment>The ones digit of the seconds on the face.</extracomment>
        <translation>秒の一の位</translation>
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
        <translation>kiro-clock: 設定ファイル %1 を使う時計がすでに動いています。そのウィンドウを最前面に表示しました</translation>
    </message>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running but does not answer; not starting a second one</source>
        <translation>kiro-clock: 設定ファイル %1 を使う時計がすでに動いていますが、応答がありません。2 つ目は起動しません</translation>
    </message>
    <message>
        <source>kiro-clock: no private folder to meet other clocks in (XDG_RUNTIME_DIR=%1); starting without the one-clock check</source>
        <translation>kiro-clock: 他の時計と連絡し合うための専用フォルダーがありません (XDG_RUNTIME_DIR=%1)。時計が 1 つだけかどうかを確かめずに起動します</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>未設定</translation>
    </message>
</context>
<context>
    <name>SessionBus</name>
    <message>
        <source>kiro-clock: the session bus does not answer; going on without it</source>
        <translation>kiro-clock: セッションバスが応答しません。セッションバスなしで続行します</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>kiro-clock: %1 now belongs to this user; its owner could not be kept</source>
        <translation>kiro-clock: %1 の所有者はこのユーザーになりました。元の所有者を保てませんでした</translation>
    </message>
    <message>
        <source>kiro-clock: not saved to %1: another user could change where it leads</source>
        <translation>kiro-clock: %1 に保存しませんでした: リンク先を他のユーザーが変更できます</translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>kiro-clock: no sound: %1</source>
        <translation>kiro-clock: 音が出ません: %1</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: libSDL2-2.0.so.0 lacks a call it needs</source>
        <translation>kiro-clock: 音が出ません: libSDL2-2.0.so.0 に必要な関数がありません</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: the sound device did not answer within a second</source>
        <translation>kiro-clock: 音が出ません: サウンドデバイスが 1 秒以内に応答しませんでした</translation>
    </message>
</context>
</TS>
