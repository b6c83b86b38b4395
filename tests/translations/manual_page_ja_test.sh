#!/usr/bin/env bash
# The Japanese manual page: as clean for mandoc's lint and groff as the English one, its sections
# under Japanese names, and every option and variable of the English page described.
#   manual_page_ja_test.sh JAPANESE_PAGE ENGLISH_PAGE
set -u
page=$1
english=$2
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../packaging/checks.sh
. "$here/../packaging/checks.sh"
need_tools mandoc groff man

out=$(mandoc -T lint -W style "$page" 2>&1) || fail "mandoc -T lint:"$'\n'"$out"
[ -z "$out" ] || fail "mandoc -T lint:"$'\n'"$out"
out=$(groff -ww -k -man -Tutf8 -z "$page" 2>&1) || fail "groff -ww:"$'\n'"$out"
[ -z "$out" ] || fail "groff -ww:"$'\n'"$out"
check_manual_page "$page"
for section in 名前 書式 説明 オプション ラベル マウスとキー ファイル 環境変数 終了ステータス トラブルシューティング; do
  grep -qxF ".SH $section" "$page" || fail "$page has no section $section"
done
# The title line's version and date are the English page's.
[ "$(head -n 1 "$page" | cut -d' ' -f1-6)" = "$(head -n 1 "$english" | cut -d' ' -f1-6)" ] ||
  fail "the title lines differ: $(head -n 1 "$page") / $(head -n 1 "$english")"
while read -r name; do
  grep -qxF ".B $name" "$page" || grep -qE "^\.BR? .*$name" "$page" || fail "$page does not describe $name"
done < <(sed -n '/^\.SH \(OPTIONS\|ENVIRONMENT\)/,/^\.SH/p' "$english" | awk '$1 == ".B" { print $2 }')
finish
