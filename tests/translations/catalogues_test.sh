#!/usr/bin/env bash
# Every translatable text has a translation in every shipped language, and no translation is its
# English source unless it is a name (or a separator that reads the same):
#   catalogues_test.sh SOURCE_DIR SOURCES_LIST LUPDATE LCONVERT
# SOURCES_LIST names the C++ files lupdate reads, one a line, as the build gives them to it.
set -u
source_dir=$1
sources_list=$2
lupdate=$3
lconvert=$4
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../packaging/checks.sh
. "$here/../packaging/checks.sh"
need_tools msgcmp msgcat xgettext

# The same as either English source in every language.
allowed_same=$'KIRO-CLOCK\n, '
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mapfile -t sources <"$sources_list"
ts_dir=$source_dir/translations
po_dir=$source_dir/packaging/po

# check_pairs FILE.po WHAT: a translation for each text, its placeholders kept, and none the same
# as its source outside the allowed list.
check_pairs() {
  local po=$1 what=$2 id str
  while IFS=$'\t' read -r id str; do
    if [ -z "$str" ]; then
      fail "$what: \"$id\" has no translation"
    elif [ "$str" = "$id" ] && ! grep -qxF -- "$id" <<<"$allowed_same"; then
      fail "$what: \"$id\" is not translated (the same as the English)"
    fi
    for placeholder in $(grep -o '%[0-9]' <<<"$id" | sort -u); do
      grep -qF -- "$placeholder" <<<"$str" || fail "$what: \"$str\" lost $placeholder"
    done
  done < <(msgcat --no-wrap "$po" | awk '
    function text(line) { sub(/^msg(id|str) "/, "", line); sub(/^"/, "", line); sub(/"$/, "", line); return line }
    function flush() { if (field == "str" && id != "") print id "\t" str; field = "" }
    /^msgid / { flush(); field = "id"; id = text($0); next }
    /^msgstr / { field = "str"; str = text($0); next }
    /^"/ { if (field == "id") id = id text($0); else if (field == "str") str = str text($0); next }
    { flush() }
    END { flush() }')
}

# The program's catalogues: lupdate, run on the sources as the build runs it, changes none of them.
ts_languages=""
for ts in "$ts_dir"/kiro-clock_*.ts; do
  language=$(basename "$ts" .ts)
  language=${language#kiro-clock_}
  ts_languages="$ts_languages $language"
  cp "$ts" "$tmp/$language.ts"
  "$lupdate" -silent -locations none -no-obsolete -tr-function-alias translate+=Translate "${sources[@]}" \
    -ts "$tmp/$language.ts" >"$tmp/lupdate.log" 2>&1 || fail "lupdate failed: $(cat "$tmp/lupdate.log")"
  [ ! -s "$tmp/lupdate.log" ] || fail "lupdate complains: $(cat "$tmp/lupdate.log")"
  diff -u "$ts" "$tmp/$language.ts" >"$tmp/ts.diff" ||
    fail "$ts is behind the sources (cmake --build build --target update_translations):"$'\n'"$(cat "$tmp/ts.diff")"
  grep -q 'type="unfinished"' "$tmp/$language.ts" && fail "$ts has unfinished translations"
  grep -q "language=\"$language\"" "$ts" || fail "$ts does not say it is $language"
  "$lconvert" -i "$tmp/$language.ts" -of po -o "$tmp/$language.po" || fail "lconvert cannot read $ts"
  check_pairs "$tmp/$language.po" "$ts"
done
count=$(grep -c '<message>' "$ts_dir/kiro-clock_ja.ts")
[ "$count" -ge 18 ] || fail "only $count texts in the catalogues: is lupdate reading the sources?"

# The desktop entry and the metainfo: every text xgettext finds is translated in each po file.
(cd "$source_dir/packaging" && xgettext --from-code=UTF-8 --no-location -o "$tmp/packaging.pot" \
  kiro-clock.desktop org.example.kiroclock.metainfo.xml) || fail "xgettext cannot read the packaging files"
po_languages=""
for language in $(grep -v '^#' "$po_dir/LINGUAS"); do
  po_languages="$po_languages $language"
  po=$po_dir/$language.po
  [ -f "$po" ] || { fail "LINGUAS names $language but there is no $po"; continue; }
  out=$(msgcmp "$po" "$tmp/packaging.pot" 2>&1) || fail "$po lacks translations:"$'\n'"$out"
  out=$(msgcmp "$tmp/packaging.pot" "$po" --use-untranslated 2>&1) || fail "$po has texts the packaging files no longer have:"$'\n'"$out"
  grep -qxF "\"Language: $language\\n\"" "$po" || fail "$po does not say it is $language"
  check_pairs "$po" "$po"
done

# French writes a no-break space before a colon or a semicolon, and no language breaks a size apart.
for file in "$ts_dir/kiro-clock_fr.ts" "$po_dir/fr.po"; do
  bad=$(grep -n ' [:;]' "$file") && fail "$file has an ordinary space before a colon or semicolon:"$'\n'"$bad"
done
bad=$(grep -n '204 ×\|× 104' "$po_dir"/*.po) && fail "a size broken at its spaces:"$'\n'"$bad"

# One set of languages for both.
check_same_lines "the languages of translations/ and packaging/po/LINGUAS" \
  "$(tr ' ' '\n' <<<"$ts_languages" | sed '/^$/d')" "$(tr ' ' '\n' <<<"$po_languages" | sed '/^$/d')"
finish
