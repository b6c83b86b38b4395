# shellcheck shell=bash
# Checks shared by the packaging tests; sourced. Each failed check prints a line and the test
# goes on, so that one run shows every problem; `finish` then sets the exit status.
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# 77 is the test's SKIP_RETURN_CODE.
skip() {
  echo "SKIP: $*"
  exit 77
}

finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
  exit 0
}

need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (make test installs it)"
  done
}

icon_sizes="16 24 32 48 64 128 256"

# What an install puts under its prefix; the package adds its copyright and changelog.
installed_files() {
  local size
  echo "bin/kiro-clock"
  echo "share/applications/kiro-clock.desktop"
  echo "share/metainfo/org.example.kiroclock.metainfo.xml"
  echo "share/kiro-clock/start.wav"
  echo "share/kiro-clock/end.wav"
  echo "share/icons/hicolor/scalable/apps/kiro-clock.svg"
  for size in $icon_sizes; do echo "share/icons/hicolor/${size}x${size}/apps/kiro-clock.png"; done
}

# The languages of the translated manual pages, as packaging/man/po4a.cfg lists them.
manual_languages() { sed -n 's/^\[po4a_langs\] *//p' "$here/../../packaging/man/po4a.cfg"; }

# check_same_lines WHAT EXPECTED ACTUAL: the same set of lines, order aside.
check_same_lines() {
  local diff
  diff=$(diff <(sort <<<"$2") <(sort <<<"$3")) || fail "$1 differ (< missing, > unexpected):"$'\n'"$diff"
}

# The languages of the desktop entry and the metainfo besides English.
translated_languages=$(grep -v '^#' "$here/../../packaging/po/LINGUAS")

# check_desktop_file FILE: valid for desktop-file-validate, launches our program with our icon, and
# has its name, comment and keywords in every language.
check_desktop_file() {
  local file=$1 out key language
  if ! out=$(desktop-file-validate "$file" 2>&1) || [ -n "$out" ]; then
    fail "desktop-file-validate $file: ${out:-failed}"
  fi
  for key in "Type=Application" "Name=KIRO-CLOCK" "Exec=kiro-clock" "Icon=kiro-clock" "Categories=Utility;Clock;"; do
    grep -qxF "$key" "$file" || fail "$file has no line $key"
  done
  for language in $translated_languages; do
    for key in Name GenericName Comment Keywords; do
      grep -q "^$key\[$language\]=." "$file" || fail "$file has no $key[$language]"
    done
  done
  grep -qxF "Comment[ja]=カウントダウンタイマー付きの小さな枠なし時計" "$file" || fail "$file has not the Japanese comment"
}

# check_metainfo FILE: valid AppStream down to the pedantic notes, named after its id, naming the
# desktop file and the program it installs, with a content rating and notes for its newest release.
check_metainfo() {
  local file=$1 out id newest
  out=$(appstreamcli validate --pedantic --no-net "$file" 2>&1) || fail "appstreamcli validate --pedantic $file:"$'\n'"$out"
  id=$(sed -n 's|^ *<id>\(.*\)</id>$|\1|p' "$file")
  [ "$(basename "$file")" = "$id.metainfo.xml" ] || fail "$file is not named after its id ${id:-(none)}"
  grep -qF '<launchable type="desktop-id">kiro-clock.desktop</launchable>' "$file" ||
    fail "$file does not launch kiro-clock.desktop"
  grep -qF '<binary>kiro-clock</binary>' "$file" || fail "$file does not provide the binary kiro-clock"
  grep -qF '<content_rating type="oars-1.1"' "$file" || fail "$file has no content rating"
  grep -qF '<url type="homepage">' "$file" || fail "$file names no homepage"
  # The first release listed is the newest; its notes are what a software centre shows.
  newest=$(sed -n '/<release /,/<\/release>/p' "$file" | sed '/<\/release>/q')
  grep -q '<description' <<<"$newest" && grep -q '<p>' <<<"$newest" ||
    fail "$file has no release notes for its newest release"
  for language in $translated_languages; do
    grep -qF "<summary xml:lang=\"$language\">" "$file" || fail "$file has no summary in $language"
    [ "$(grep -cF "<p xml:lang=\"$language\">" "$file")" -ge 2 ] || fail "$file has no description in $language"
  done
}

# check_manual_page FILE: man renders it (plain or gzipped) without a warning, as lintian asks.
check_manual_page() {
  local file=$1 out
  out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null) ||
    fail "man cannot render $file"
  [ -z "$out" ] || fail "man warns about $file:"$'\n'"$out"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q "SDL_AUDIODRIVER" ||
    fail "$file renders without its ENVIRONMENT section"
}

check_png_size() {
  local got
  got=$(identify -format '%wx%h' "$1" 2>/dev/null) || { fail "$1 is not a readable picture"; return; }
  [ "$got" = "$2" ] || fail "$1 is $got, expected $2"
}

# Each pixel of a picture as t (transparent, alpha below a half), b (black), d (dark red),
# r (bright red) or ? (anything else), one row a line.
pixel_classes() {
  convert "$1" -alpha on -depth 8 txt:- | awk -F'[ ,:()]+' '
    NR > 1 {
      r = $3; g = $4; b = $5; a = $6
      c = "?"
      if (a < 128) c = "t"
      else if (r < 64 && g < 64 && b < 64) c = "b"
      else if (g < 64 && b < 64 && r < 192) c = "d"
      else if (g < 64 && b < 64) c = "r"
      row[$2] = row[$2] c
    }
    END { for (y = 0; y in row; y++) print row[y] }'
}

# check_transparent_ground PICTURE SIZE: an alpha channel, and all four corners fully transparent.
check_transparent_ground() {
  local file=$1 last=$(($2 - 1)) corners
  case $(identify -format '%A' "$file" 2>/dev/null) in
    True | Blend) ;;
    *) fail "$file has no alpha channel" ;;
  esac
  corners=$(convert "$file" -format "%[fx:p{0,0}.a + p{$last,0}.a + p{0,$last}.a + p{$last,$last}.a]" info: 2>/dev/null)
  [ "$corners" = "0" ] || fail "$file is not transparent in its corners (alpha sum $corners)"
}

# check_icon_theme HICOLOR_DIR: every theme size on a transparent ground, each drawn for its size:
# none is a picture of half its size enlarged, which would be made of uniform 2 x 2 blocks
# (halved and doubled again by ImageMagick, it would come back unchanged). The SVG, drawn at
# 32 x 32, is that icon but for the soft edge of its circle.
check_icon_theme() {
  local dir=$1 size file icon32 halved diff raster differing
  icon32=$dir/32x32/apps/kiro-clock.png
  halved=$(mktemp --suffix=.png)
  for size in $icon_sizes; do
    file=$dir/${size}x${size}/apps/kiro-clock.png
    [ -f "$file" ] || { fail "no icon $file"; continue; }
    check_png_size "$file" "${size}x${size}"
    check_transparent_ground "$file" "$size"
    convert "$file" -filter point -scale 50% -scale 200% "$halved"
    diff=$(compare -metric AE "$halved" "$file" null: 2>&1)
    [ "$diff" != "0" ] || fail "$file is a $((size / 2)) px picture enlarged, not drawn for its size"
  done
  file=$dir/scalable/apps/kiro-clock.svg
  raster=$(mktemp --suffix=.png)
  if [ ! -f "$file" ]; then
    fail "no icon $file"
  elif ! rsvg-convert -w 32 -h 32 "$file" -o "$raster" 2>/dev/null; then
    fail "$file cannot be drawn"
  else
    check_transparent_ground "$raster" 32
    if [ -f "$icon32" ]; then
      # Away from the face's edge, where the smooth outline and the stepped one part, every
      # pixel must agree: the marks and the hands are all inside.
      differing=$(awk '
        NR == FNR { icon[FNR] = $0; next }
        {
          for (x = 1; x <= length($0); x++) {
            if (substr($0, x, 1) == substr(icon[FNR], x, 1)) continue
            edge = 0
            for (dy = -1; dy <= 1; dy++)
              for (dx = -1; dx <= 1; dx++)
                if (substr(icon[FNR + dy], x + dx, 1) == "t") edge = 1
            if (!edge) inner++
          }
        }
        END { print inner + 0 }' <(pixel_classes "$icon32") <(pixel_classes "$raster"))
      [ "$differing" -eq 0 ] || fail "$file drawn at 32x32 differs from the 32x32 icon in $differing inner pixels"
    fi
  fi
  rm -f "$halved" "$raster"
}

# run_start_and_exit PROGRAM RUN [VAR=VALUE...]: starts PROGRAM in the folder RUN, with a home of
# its own there and the variables given, checks that its 204x104 window shows, clicks TM, START
# (a zero length counts up, playing start.wav) and EXIT, and checks that it ends with 0. Its
# output is in RUN/clock.log. Needs an X display with nothing under test on it but this.
run_start_and_exit() {
  local program=$1 run=$2 pid window info left top size status
  shift 2
  mkdir -p "$run/home/.config"
  (
    cd "$run" && exec env HOME="$run/home" XDG_CONFIG_HOME="$run/home/.config" "$@" "$program"
  ) >"$run/clock.log" 2>&1 &
  pid=$!

  # xdotool dies of BadWindow when any window on the display goes while it searches: ask again.
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.2
  done
  if [ -z "$window" ]; then
    kill "$pid" 2>/dev/null
    cat "$run/clock.log" >&2
    fail "no visible window of $program within 20 s"
    return 1
  fi
  info=$(xwininfo -id "$window")
  left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  size=$(awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}' <<<"$info")
  [ "$size" = 204x104 ] || fail "the window is $size, expected 204x104"

  click() { xdotool mousemove --sync $((left + $1)) $((top + $2)) click 1; }
  # --sync waits for a move; it never comes if an earlier test left the pointer on a target.
  xdotool mousemove 0 0
  sleep 0.3
  click 48 77 # TM
  sleep 0.5
  click 69 77 # START
  sleep 1.2
  click 165 80 # EXIT
  status=""
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
      break
    fi
    sleep 0.05
  done
  if [ -z "$status" ]; then
    kill "$pid" 2>/dev/null
    fail "$program did not end within 5 s of the click on EXIT"
    return 1
  elif [ "$status" -ne 0 ]; then
    cat "$run/clock.log" >&2
    fail "$program ended with status $status, expected 0"
    return 1
  fi
}

# check_plays_own_start_sound PROGRAM WAV: the program, started in a folder of its own without
# sounds, plays WAV on START through SDL's disk driver.
check_plays_own_start_sound() {
  local program=$1 wav=$2 run
  run=$(mktemp -d)
  run_start_and_exit "$program" "$run" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$run/heard.raw" &&
    check_heard "$wav" "$run/heard.raw"
  rm -rf "$run"
}

# check_runs_silent_without_sdl PROGRAM: where SDL 2 cannot be loaded (a file that is no library
# comes first in the search path), the program runs and ends as ever, saying once that it has no
# sound.
check_runs_silent_without_sdl() {
  local program=$1 run
  run=$(mktemp -d)
  mkdir "$run/lib"
  echo "not a library" >"$run/lib/libSDL2-2.0.so.0"
  if run_start_and_exit "$program" "$run" LD_LIBRARY_PATH="$run/lib"; then
    [ "$(grep -c '^kiro-clock: no sound: ' "$run/clock.log")" -eq 1 ] ||
      fail "without SDL the program did not say once that it has no sound:"$'\n'"$(cat "$run/clock.log")"
  fi
  rm -rf "$run"
}

# check_heard WAV RECORDING: the recording holds WAV's samples (the device plays in the file's
# own format). A stretch from its middle tells it from the stand-in tone a missing file gets.
check_heard() {
  local wav=$1 heard=$2 wav_hex data_at samples half middle stretch heard_hex
  hex() { od -An -v -tx1 "$@" | tr -d ' \n'; }
  wav_hex=$(hex "$wav")
  # The "data" chunk's tag, at a whole byte.
  data_at=$(grep -ob '64617461' <<<"$wav_hex" | cut -d: -f1 | awk '$1 % 2 == 0' | head -n 1)
  if [ -z "$data_at" ]; then
    fail "$wav has no data chunk"
  elif [ ! -s "$heard" ]; then
    fail "nothing reached the audio device"
  else
    samples=${wav_hex:$((data_at + 16))}
    half=$((${#samples} / 2))
    middle=$((half - half % 4))     # at a whole 16-bit sample
    stretch=${samples:$middle:4000} # 1000 samples
    [ -n "$(tr -d '0' <<<"$stretch")" ] || fail "the middle of $wav is silent; pick another stretch"
    heard_hex=$(hex "$heard")
    [ -n "$(tr -d '0' <<<"$heard_hex")" ] || fail "only silence reached the audio device"
    grep -qF "$stretch" <<<"$heard_hex" || fail "the start sound that reached the device is not $wav"
  fi
}
