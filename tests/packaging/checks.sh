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

# check_same_lines WHAT EXPECTED ACTUAL: the same set of lines, order aside.
check_same_lines() {
  local diff
  diff=$(diff <(sort <<<"$2") <(sort <<<"$3")) || fail "$1 differ (< missing, > unexpected):"$'\n'"$diff"
}

# check_desktop_file FILE: valid for desktop-file-validate, and launches our program with our icon.
check_desktop_file() {
  local file=$1 out key
  if ! out=$(desktop-file-validate "$file" 2>&1) || [ -n "$out" ]; then
    fail "desktop-file-validate $file: ${out:-failed}"
  fi
  for key in "Type=Application" "Name=KIRO-CLOCK" "Exec=kiro-clock" "Icon=kiro-clock" "Categories=Utility;Clock;"; do
    grep -qxF "$key" "$file" || fail "$file has no line $key"
  done
}

# check_png_size FILE WxH
check_png_size() {
  local got
  got=$(identify -format '%wx%h' "$1" 2>/dev/null) || { fail "$1 is not a readable picture"; return; }
  [ "$got" = "$2" ] || fail "$1 is $got, expected $2"
}

# check_icon_theme HICOLOR_DIR ICON_32: each theme size is the 32x32 icon with every pixel
# repeated as a block, compared against ImageMagick's own nearest-neighbour enlargement.
check_icon_theme() {
  local dir=$1 icon=$2 size file expected diff
  expected=$(mktemp --suffix=.png)
  for size in 32 64 128 256; do
    file=$dir/${size}x${size}/apps/kiro-clock.png
    [ -f "$file" ] || { fail "no icon $file"; continue; }
    check_png_size "$file" "${size}x${size}"
    convert "$icon" -filter point -scale "$((size * 100 / 32))%" "$expected"
    diff=$(compare -metric AE "$expected" "$file" null: 2>&1)
    [ "$diff" = "0" ] || fail "$file is not the 32x32 icon enlarged pixel for pixel ($diff pixels differ)"
  done
  rm -f "$expected"
}
