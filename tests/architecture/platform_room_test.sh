#!/usr/bin/env bash
# Fails when a program file outside platform/ reaches the window system, SDL, D-Bus, a local socket
# or the wall clock directly. tests/, bench/ and tools/ may: they drive and watch the program from outside.
set -u
root=$1
cd "$root" || exit 1
forbidden='#[[:space:]]*include[[:space:]]*[<"](xcb/|X11/|SDL|QLocalSocket|QLocalServer|QtDBus|QDBus)|QGuiApplication::screens|qguiapplication_platform|system_clock|clock_gettime|QDateTime::currentDateTime|QTime::currentTime'
hits=$(grep -rnE "$forbidden" --include='*.cpp' --include='*.h' \
  app core profile ui assets packaging 2>/dev/null)
if [ -n "$hits" ]; then
  echo "These lines reach the window system, SDL, D-Bus or a clock outside platform/:"
  echo "$hits"
  exit 1
fi
# The check itself must see the files it guards.
[ -f platform/window_system.cpp ] && grep -qE "$forbidden" platform/window_system.cpp || {
  echo "platform/window_system.cpp no longer matches the pattern: the check has gone blind"; exit 1; }
echo "no window-system, SDL, D-Bus or clock call outside platform/"
