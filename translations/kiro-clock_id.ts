<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="id">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: kiro-clock [--help | --version]</source>
        <translation>Penggunaan: kiro-clock [--help | --version]</translation>
    </message>
    <message>
        <source>A small borderless desktop clock with a stopwatch and a countdown timer.</source>
        <translation>Jam desktop kecil tanpa bingkai dengan stopwatch
dan pengatur waktu hitung mundur.</translation>
    </message>
    <message>
        <source>Click its labels and digits to work it; see kiro-clock(1).</source>
        <translation>Dioperasikan dengan mengeklik label dan angkanya; lihat kiro-clock(1).</translation>
    </message>
    <message>
        <source>show this text and exit</source>
        <translation>tampilkan teks ini lalu keluar</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>tampilkan versi lalu keluar</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>kiro-clock: QT_QPA_PLATFORM=%1: placement, dragging and always-on-top may not work on this platform</source>
        <translation>kiro-clock: QT_QPA_PLATFORM=%1: penempatan, penyeretan, dan “selalu di atas” mungkin tidak berfungsi di platform ini</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>tidak diatur</translation>
    </message>
    <message>
        <source>kiro-clock: cannot reach an X display (DISPLAY=%1); start it from a desktop session, or set DISPLAY</source>
        <translation>kiro-clock: tidak dapat terhubung ke tampilan X (DISPLAY=%1); jalankan dari sesi desktop, atau atur DISPLAY</translation>
    </message>
</context>
<context>
    <name>FaceReading</name>
    <message>
        <source>AM</source>
        <translation>sebelum tengah hari</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>sesudah tengah hari</translation>
    </message>
    <message>
        <source>timing in progress</source>
        <translation>pengukuran waktu sedang berjalan</translation>
    </message>
    <message>
        <source>countdown finished, alarm ringing</source>
        <translation>hitung mundur selesai, alarm berbunyi</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between two things the face tells, as in &quot;PM, timing in progress&quot;.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>minutes, tens</source>
        <extracomment>The tens digit of the minutes on the face, which a screen-reader user can step.</extracomment>
        <translation>menit, puluhan</translation>
    </message>
    <message>
        <source>minutes, ones</source>
        <extracomment>The ones digit of the minutes on the face.</extracomment>
        <translation>menit, satuan</translation>
    </message>
    <message>
        <source>seconds, tens</source>
        <extracomment>The tens digit of the seconds on the face.</extracomment>
        <translation>detik, puluhan</translation>
    </message>
    <message>
        <source>seconds, ones</source>
        <extracomment>The ones digit of the seconds on the face.</extracomment>
        <translation>detik, satuan</translation>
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
        <translation>Hitung mundur %1 selesai</translation>
    </message>
    <message>
        <source>Stop the alarm</source>
        <translation>Hentikan alarm</translation>
    </message>
</context>
<context>
    <name>SecondStart</name>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running; brought it to the front</source>
        <translation>kiro-clock: jam dengan berkas pengaturan %1 sudah berjalan; jendelanya dibawa ke depan</translation>
    </message>
    <message>
        <source>kiro-clock: a clock with the settings file %1 is already running but does not answer; not starting a second one</source>
        <translation>kiro-clock: jam dengan berkas pengaturan %1 sudah berjalan tetapi tidak merespons; jam kedua tidak dijalankan</translation>
    </message>
    <message>
        <source>kiro-clock: no private folder to meet other clocks in (XDG_RUNTIME_DIR=%1); starting without the one-clock check</source>
        <translation>kiro-clock: tidak ada folder pribadi untuk berhubungan dengan jam lain (XDG_RUNTIME_DIR=%1); dijalankan tanpa memeriksa bahwa hanya satu jam yang berjalan</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>tidak diatur</translation>
    </message>
</context>
<context>
    <name>SessionBus</name>
    <message>
        <source>kiro-clock: the session bus does not answer; going on without it</source>
        <translation>kiro-clock: bus sesi tidak merespons; tetap berjalan tanpanya</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>kiro-clock: %1 now belongs to this user; its owner could not be kept</source>
        <translation>kiro-clock: %1 kini milik pengguna ini; pemilik aslinya tidak dapat dipertahankan</translation>
    </message>
    <message>
        <source>kiro-clock: not saved to %1: another user could change where it leads</source>
        <translation>kiro-clock: tidak disimpan ke %1: pengguna lain dapat mengubah ke mana jalur ini mengarah</translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>kiro-clock: no sound: %1</source>
        <translation>kiro-clock: tidak ada suara: %1</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: libSDL2-2.0.so.0 lacks a call it needs</source>
        <translation>kiro-clock: tidak ada suara: libSDL2-2.0.so.0 tidak memiliki fungsi yang diperlukan</translation>
    </message>
    <message>
        <source>kiro-clock: no sound: the sound device did not answer within a second</source>
        <translation>kiro-clock: tidak ada suara: perangkat suara tidak merespons dalam satu detik</translation>
    </message>
</context>
</TS>
