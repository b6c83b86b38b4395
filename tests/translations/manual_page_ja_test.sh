#!/usr/bin/env bash
# The Japanese manual page as the build makes it: its sections under Japanese names, its title
# line the English page's, and every option and variable of the English page described.
#   manual_page_ja_test.sh JAPANESE_PAGE ENGLISH_PAGE
set -u
# The checks read UTF-8 text, whatever locale the caller has.
export LC_ALL=C.UTF-8
page=$1
english=$2
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../packaging/checks.sh
. "$here/../packaging/checks.sh"
need_tools man msgcat
[ -f "$page" ] || { fail "no $page: the build makes it"; finish; }

for section in 名前 書式 説明 オプション ラベル マウスとキー ファイル 環境変数 終了ステータス トラブルシューティング; do
  grep -qxF ".SH $section" "$page" || fail "$page has no section $section"
done
# The title line's name, section, date and version are the English page's.
title() { grep -m 1 '^\.TH ' "$1" | sed 's/\\-/-/g' | cut -d' ' -f1-5; }
[ "$(title "$page")" = "$(title "$english")" ] || fail "the title lines differ: $(title "$page") / $(title "$english")"
plain=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
while read -r name; do
  grep -qE "(^|[ 、])$name([ 、]|$)" <<<"$plain" || fail "$page does not describe $name"
done < <(sed -n '/^\.SH \(OPTIONS\|ENVIRONMENT\)/,/^\.SH/p' "$english" | awk '$1 == ".B" { print $2 }' | sed 's/\\-/-/g')
# What the alarm is ended by, as the program does it.
for said in "B<TM> か B<START> をクリック" "通知の操作ボタン" "タイマーモードで文字盤の上でマウスを動かします" "B<CL> は表示されません"; do
  msgcat --no-wrap "$here/../../packaging/man/ja.po" | grep -qF "$said" || fail "the Japanese page does not say \"$said\""
done
finish
