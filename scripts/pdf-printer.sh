#!/usr/bin/env bash
# Runs a command with a CUPS queue that writes PDF files (CUPS-PDF), for the print tests.
# Starts a CUPS scheduler when none is running and stops it by its PID afterwards, also when
# the command fails; a queue it had to add is removed again.
# Usage: scripts/pdf-printer.sh COMMAND [ARG...]
set -uo pipefail

# tst_printing prints on this queue by its name, whatever other queues the machine has.
queue=ProfilsPDF
cupsd_pid=""
added=""

running() { [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; }

cleanup() {
  [ -n "$added" ] && lpadmin -x "$queue" 2>/dev/null
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null
    wait "$cupsd_pid" 2>/dev/null
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if ! running && [ -x /usr/sbin/cupsd ]; then
  /usr/sbin/cupsd -f >/dev/null 2>&1 &
  cupsd_pid=$!
  for _ in $(seq 50); do running && break; sleep 0.1; done
fi

if running; then
  if ! lpstat -v "$queue" >/dev/null 2>&1; then
    lpadmin -p "$queue" -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null && added=1
  fi
  # pdftocairo hands the page to CUPS-PDF with fonts whose text can still be read back.
  lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo 2>/dev/null
else
  echo "pdf-printer: no CUPS scheduler could be started; the end-to-end print test will skip" >&2
fi

"$@"
