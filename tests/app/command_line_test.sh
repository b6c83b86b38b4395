#!/usr/bin/env bash
# The command line: --help and --version answer without a display and exit 0; any other
# argument is ignored and the clock starts as ever.
#   command_line_test.sh PROGRAM VERSION
set -u
program=$1
version=$2
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../packaging/checks.sh
. "$here/../packaging/checks.sh"

tmp=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT

# answer NAME ARGS...: runs the program with no display at all, in a folder of its own, in English
# unless the caller sets `locale` (LANG's value) or `language` (LANGUAGE's).
locale=C.UTF-8
language=""
answer() {
  local name=$1
  shift
  (cd "$tmp" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE -u LC_ALL -u LC_MESSAGES \
    ${language:+LANGUAGE="$language"} LANG="$locale" HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" \
    timeout 10 "$program" "$@" >"$tmp/$name.out" 2>"$tmp/$name.err")
  echo $?
}

# check_answer NAME FIRST_LINE ARGS...: status 0, nothing on stderr, no settings written.
check_answer() {
  local name=$1 expected=$2 status first
  shift 2
  status=$(answer "$name" "$@")
  [ "$status" -eq 0 ] || fail "$* exited $status, expected 0"
  [ ! -s "$tmp/$name.err" ] || fail "$* wrote to stderr: $(cat "$tmp/$name.err")"
  first=$(head -n 1 "$tmp/$name.out")
  [ "$first" = "$expected" ] || fail "$* began with '$first', expected '$expected'"
  [ ! -e "$tmp/config" ] && [ -z "$(find "$tmp" -name '*.ini')" ] || fail "$* wrote settings"
}

usage="Usage: kiro-clock [--help | --version]"
check_answer help "$usage" --help
check_answer version "kiro-clock $version" --version
check_answer help_first "$usage" --help --version
check_answer after_another "$usage" -x --help
[ "$(wc -l <"$tmp/version.out")" -eq 1 ] || fail "--version printed more than one line"
grep -q -- '--version' "$tmp/help.out" || fail "--help does not mention --version"
[ "$(wc -l <"$tmp/help.out")" -le 10 ] || fail "--help is longer than a short text"

# In Japanese, with the options as typed; a locale the clock has no texts for gets English.
locale=ja_JP.UTF-8
check_answer help_ja "使い方: kiro-clock [--help | --version]" --help
grep -qxF -- "  --version  バージョンを表示して終了" "$tmp/help_ja.out" || fail "--help in Japanese: $(cat "$tmp/help_ja.out")"
check_answer version_ja "kiro-clock $version" --version
# Every language's --help fits a terminal of 80 columns, each wide character counted as two.
for ts in $(cd "$here/../../translations" && ls kiro-clock_*.ts); do
  locale=${ts#kiro-clock_}
  locale=${locale%.ts}.UTF-8
  answer "help_$locale" --help >/dev/null
  widest=$(LC_ALL=C.UTF-8 wc -L <"$tmp/help_$locale.out")
  [ "$widest" -le 80 ] || fail "--help under $locale is $widest columns wide:"$'\n'"$(cat "$tmp/help_$locale.out")"
  [ "$(head -n 1 "$tmp/help_$locale.out")" != "$usage" ] || fail "--help under $locale is in English"
done
locale=xx_YY.UTF-8
check_answer help_unknown "$usage" --help
cmp -s "$tmp/help.out" "$tmp/help_unknown.out" || fail "--help for an unknown locale is not the English text"
locale=ja_JP.UTF-8
status=$(answer no_display_ja)
[ "$status" -eq 1 ] || fail "no display, in Japanese: exited $status, expected 1"
grep -qF "X ディスプレイに接続できません" "$tmp/no_display_ja.err" || fail "no display, in Japanese: $(cat "$tmp/no_display_ja.err")"
locale=C.UTF-8

# As in gettext, LANGUAGE is not read under the C locale.
language=ja
locale=C
check_answer help_language_under_c "$usage" --help
language=ja:de
locale=de_DE.UTF-8
check_answer help_language_first "使い方: kiro-clock [--help | --version]" --help
language=""
locale=C.UTF-8

# Without a display, an argument that is not --help or --version is no way around the check.
status=$(answer other --frobnicate)
[ "$status" -eq 1 ] || fail "--frobnicate without a display exited $status, expected 1"
grep -q "cannot reach an X display" "$tmp/other.err" || fail "--frobnicate without a display: $(cat "$tmp/other.err")"

[ "$failures" -eq 0 ] || finish
[ -n "${DISPLAY:-}" ] || skip "DISPLAY is not set: starting the clock needs an X server"
need_tools xdotool
mkdir -p "$tmp/run"
cp "$program" "$tmp/run/kiro-clock"
(cd "$tmp/run" && HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" SDL_AUDIODRIVER=dummy \
  exec ./kiro-clock --frobnicate file.txt -v) >"$tmp/run.log" 2>&1 &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
if [ -z "$window" ]; then
  cat "$tmp/run.log" >&2
  fail "with the arguments --frobnicate file.txt -v no clock window appeared within 20 s"
else
  [ "$(xdotool getwindowname "$window")" = KIRO-CLOCK ] || fail "the window is not the clock's"
fi
finish
