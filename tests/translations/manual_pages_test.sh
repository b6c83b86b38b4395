#!/usr/bin/env bash
# The translated manual pages: each catalogue up to date with the English page and complete, and
# each page as the build made it clean for mandoc's lint (down to warnings) and groff, and read as groff and mandoc
# set it on a terminal of 80 columns: no space after a full-width comma or full stop where a
# Chinese or Japanese line was broken in the source, no tag broken over two lines, no name in
# capitals hyphenated.
#   manual_pages_test.sh SOURCE_DIR PAGES_DIR LANGUAGE...
set -u
# The checks read UTF-8 text, whatever locale the caller has.
export LC_ALL=C.UTF-8
source_dir=$1
pages_dir=$2
shift 2
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../packaging/checks.sh
. "$here/../packaging/checks.sh"
need_tools mandoc groff man po4a-updatepo msgattrib msgcmp msgfmt
english=$source_dir/packaging/kiro-clock.1
man_dir=$source_dir/packaging/man
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The template, made afresh from the English page, against the one kept with the catalogues.
po4a-updatepo -f man -m "$english" -M UTF-8 -p "$tmp/fresh.pot" --porefs none >"$tmp/pot.log" 2>&1 ||
  fail "po4a-updatepo cannot read $english: $(cat "$tmp/pot.log")"
out=$(msgcmp --use-untranslated "$tmp/fresh.pot" "$man_dir/kiro-clock.pot" 2>&1 &&
  msgcmp --use-untranslated "$man_dir/kiro-clock.pot" "$tmp/fresh.pot" 2>&1) ||
  fail "$man_dir/kiro-clock.pot is behind the English page (cmake --build build --target update_manual_translations):"$'\n'"$out"

# render PAGE: the page on a terminal of 80 columns, first as man (groff) sets it, then as mandoc does.
render() {
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$1" 2>/dev/null | sed 's/.\x08//g'
  echo "----"
  mandoc -T utf8 -O width=80 "$1" 2>/dev/null | sed 's/.\x08//g'
}

# check_shown PAGE LANGUAGE: what a reader sees of the page.
check_shown() {
  local page=$1 language=$2 shown bad tag
  shown=$(render "$page")
  case $language in
  ja | zh_*)
    bad=$(grep -n '[。、，；：] ' <<<"$shown") && fail "$page shows a space after a full-width mark:"$'\n'"$bad" ;;
  esac
  bad=$(grep -nE '[A-Z_]{3,}[-‐]$' <<<"$shown") && fail "$page hyphenates a name:"$'\n'"$bad"
  # Each tag after .TP, without its font changes, is on one line of what man shows.
  while IFS= read -r tag; do
    grep -qF -- "$tag" <<<"$shown" || fail "$page breaks the tag \"$tag\""
    [ "$(grep -o '[「(]' <<<"$tag" | wc -l)" -eq "$(grep -o '[」)]' <<<"$tag" | wc -l)" ] ||
      fail "$page has a tag cut off in its source: \"$tag\""
  done < <(awk 'tp { print; tp = 0 } /^\.TP/ { tp = 1 }' "$page" | grep -v '^\.' |
    sed 's/\\f[BIRP]//g; s/\\~/ /g; s/\\-/-/g; s/\\%//g; s/\\://g; s/\\c$//; s/\\(lq/“/g; s/\\(rq/”/g')
}

check_shown "$english" en
for language in "$@"; do
  po=$man_dir/$language.po
  page=$pages_dir/kiro-clock.$language.1
  [ -f "$po" ] || { fail "no catalogue $po"; continue; }
  [ -f "$page" ] || { fail "no page $page: the build makes it"; continue; }
  grep -qxF "\"Language: $language\\n\"" "$po" || fail "$po does not say it is $language"
  # Merged with the page as it is now, the catalogue lacks nothing and has nothing left over.
  cp "$po" "$tmp/$language.po"
  po4a-updatepo -f man -m "$english" -M UTF-8 -p "$tmp/$language.po" --porefs none >"$tmp/po.log" 2>&1 ||
    fail "po4a-updatepo cannot merge $po: $(cat "$tmp/po.log")"
  counts=$(msgfmt --statistics -o /dev/null "$tmp/$language.po" 2>&1)
  case $counts in
  *fuzzy* | *untranslated*)
    fail "$po is behind the English page ($counts):"$'\n'"$( (msgattrib --untranslated "$tmp/$language.po"; msgattrib --only-fuzzy "$tmp/$language.po") | head -n 40)" ;;
  esac
  grep -q '^#~' "$tmp/$language.po" && fail "$po keeps texts the English page no longer has"
  if [ "$language" = fr ]; then
    bad=$(grep -n '^msgstr.* [:;]' "$po") && fail "$po has an ordinary space before a colon or semicolon:"$'\n'"$bad"
  fi

  # Style notes are for a page's source; this one is made, its CJK lines long in bytes.
  out=$(mandoc -T lint -W warning "$page" 2>&1) || fail "mandoc -T lint $page:"$'\n'"$out"
  [ -z "$out" ] || fail "mandoc -T lint $page:"$'\n'"$out"
  out=$(groff -ww -k -man -Tutf8 -z "$page" 2>&1) || fail "groff -ww $page:"$'\n'"$out"
  [ -z "$out" ] || fail "groff -ww $page:"$'\n'"$out"
  check_manual_page "$page"
  check_shown "$page" "$language"
done
finish
