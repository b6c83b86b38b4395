<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: kiro-clock [--help | --version]</source>
        <translation>사용법: kiro-clock [--help | --version]</translation>
    </message>
    <message>
        <source>A small borderless desktop clock with a stopwatch and a countdown timer.</source>
        <translation>스톱워치와 카운트다운 타이머가 있는 테두리 없는 작은 데스크톱 시계입니다.</translation>
    </message>
    <message>
        <source>Click its labels and digits to work it; see kiro-clock(1).</source>
        <translation>레이블과 숫자를 클릭해 조작합니다. kiro-clock(1)을 참고하세요.</translation>
    </message>
    <message>
        <source>show this text and exit</source>
        <translation>이 설명을 표시하고 종료</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>버전을 표시하고 종료</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>kiro-clock: QT_QPA_PLATFORM=%1: placement, dragging and always-on-top may not work on this platform</source>
        <translation>kiro-clock: QT_QPA_PLATFORM=%1: 이 플랫폼에서는 위치 지정, 끌기, 항상 위 기능이 작동하지 않을 수 있습니다</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>설정 안 됨</translation>
    </message>
    <message>
        <source>kiro-clock: cannot reach an X display (DISPLAY=%1); start it from a desktop session, or set DISPLAY</source>
        <translation>kiro-clock: X 디스플레이에 연결할 수 없습니다 (DISPLAY=%1). 데스크톱 세션에서 시작하거나 DISPLAY를 설정하세요</translation>
    </message>
</context>
<context>
    <name>FaceReading</name>
    <message>
        <source>AM</source>
        <translation>오전</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>오후</translation>
    </message>
    <message>
        <source>countdown finished, alarm ringing</source>
        <translation>카운트다운 종료, 알람 울리는 중</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between two things the face tells, as in &quot;PM, timing in progress&quot;.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>timing in progress</source>
        <translation>측정 중</translation>
    </message>
    <message>
        <source>minutes, tens</source>
        <extracomment>The tens digit of the minutes on the face, which a screen-reader user can step.</extracomment>
        <translation>분 십의 자리</translation>
    </message>
    <message>
        <source>minutes, ones</source>
        <extracomment>The ones digit of the minutes on the face.</extracomment>
        <translation>분 일의 자리</translation>
    </message>
    <message>
        <source>seconds, tens</source>
        <extracomment>The tens digit of the seconds on the face.</extracomment>
        <translation>초 십의 자리</translation>
    </message>
    <message>
        <source>seconds, ones</source>
        <extracomment>The ones digit of the seconds on the face.</extracomment>
        <translation>초 일의 자리</translation>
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
        <translation>%1 카운트다운 종료</translation>
    </message>
    <message>
        <source>Stop the alarm</source>
        <translation>알람 끄기</translation>
    </message>
</context>
<context>
    <name>SecondStart</name>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running; brought it to the front</source>
        <translation>kiro-clock: 설정 파일 %1을(를) 사용하는 시계가 이미 실행 중이어서 맨 앞으로 가져왔습니다</translation>
    </message>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running but does not answer; not starting a second one</source>
        <translation>kiro-clock: 설정 파일 %1을(를) 사용하는 시계가 이미 실행 중이지만 응답이 없어 두 번째 시계를 시작하지 않습니다</translation>
    </message>
    <message>
        <source>kiro-clock: no private folder to meet other clocks in (XDG_RUNTIME_DIR=%1); starting without the one-clock check</source>
        <translation>kiro-clock: 다른 시계와 만날 개인 폴더가 없습니다 (XDG_RUNTIME_DIR=%1). 시계가 하나뿐인지 확인하지 않고 시작합니다</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>설정 안 됨</translation>
    </message>
</context>
<context>
    <name>SessionBus</name>
    <message>
        <source>kiro-clock: the session bus does not answer; going on without it</source>
        <translation>kiro-clock: 세션 버스가 응답하지 않습니다. 세션 버스 없이 계속합니다</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>kiro-clock: %1 now belongs to this user; its owner could not be kept</source>
        <translation>kiro-clock: 이제 %1의 소유자는 이 사용자입니다. 원래 소유자를 유지할 수 없었습니다</translation>
    </message>
    <message>
        <source>kiro-clock: not saved to %1: another user could change where it leads</source>
        <translation>kiro-clock: %1에 저장하지 않았습니다: 다른 사용자가 연결 대상을 바꿀 수 있습니다</translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>kiro-clock: no sound: %1</source>
        <translation>kiro-clock: 소리 없음: %1</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: libSDL2-2.0.so.0 lacks a call it needs</source>
        <translation>kiro-clock: 소리 없음: libSDL2-2.0.so.0에 필요한 함수가 없습니다</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: the sound device did not answer within a second</source>
        <translation>kiro-clock: 소리 없음: 사운드 장치가 1초 안에 응답하지 않았습니다</translation>
    </message>
</context>
</TS>
