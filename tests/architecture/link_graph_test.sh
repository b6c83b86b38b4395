#!/usr/bin/env bash
# Reads the libraries' direct links ("lib: dep dep ...", written at configure time) and fails when
# core or profile reach Qt Gui or Widgets, when a library other than kiro_platform links xcb,
# SDL2 or QtDBus itself, or when any links Qt Network (nine more shared objects at every start).
set -u
graph=$1
[ -s "$graph" ] || { echo "no link graph at $graph"; exit 1; }
declare -A links
while IFS=': ' read -r lib deps; do
  links[$lib]=$deps
done < <(sed 's/: /:/' "$graph" | sed 's/:/: /')

# Every library a library reaches, itself included.
reach() {
  local todo=("$1") seen=" " lib dep
  while [ ${#todo[@]} -gt 0 ]; do
    lib=${todo[0]}; todo=("${todo[@]:1}")
    case "$seen" in *" $lib "*) continue ;; esac
    seen="$seen$lib "
    for dep in ${links[$lib]:-}; do todo+=("$dep"); done
  done
  echo "$seen"
}

status=0
[ -n "${links[kiro_core]+set}" ] && [ -n "${links[kiro_platform]+set}" ] || {
  echo "the graph lacks kiro_core or kiro_platform: the check has gone blind"; exit 1; }
for lib in kiro_core kiro_profile; do
  if reach "$lib" | grep -qE 'Qt6::(Gui|Widgets)'; then
    echo "FAIL: $lib reaches Qt Gui or Widgets: $(reach "$lib")"; status=1
  else
    echo "ok: $lib reaches Qt Core at most"
  fi
done
for lib in "${!links[@]}"; do
  [ "$lib" = kiro_platform ] && continue
  if grep -qE 'PkgConfig::(SDL2|XCB)|kiro_sdl2_headers|Qt6::DBus' <<<"${links[$lib]}"; then
    echo "FAIL: $lib links xcb, SDL2 or QtDBus itself: ${links[$lib]}"; status=1
  fi
done
grep -qE 'PkgConfig::SDL2|kiro_sdl2_headers' <<<"${links[kiro_platform]}" || {
  echo "kiro_platform no longer lists SDL2: the check has gone blind"; exit 1; }
for lib in "${!links[@]}"; do
  if grep -qE 'Qt6::Network' <<<"${links[$lib]}"; then
    echo "FAIL: $lib links Qt Network: ${links[$lib]}"; status=1
  fi
done
[ $status -eq 0 ] && echo "ok: only kiro_platform links xcb, SDL2 and QtDBus, and nothing links Qt Network"
exit $status
