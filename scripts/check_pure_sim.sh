#!/usr/bin/env bash
# Proves the simulation stays pure: its sources include only the standard library, their own folders and JSON
# (outside the mechanics library), and their compile lines carry no SDL or GL path and the exact-math flag.
# Neither the simulation nor the bots (src/dev, except src/dev/driver/, which may link the engine) include a
# clock, thread or random-number header: they take time only as dt and randomness only from seeded streams.
set -euo pipefail
cd "$(dirname "$0")/.."
commands="${1:-build/debug/compile_commands.json}"
status=0
while IFS= read -r line; do
  file="${line%%:*}"
  header="$(sed -E 's/.*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$line")"
  case "$file" in
    src/sim/mechanics/*) allowed='^sim/mechanics/' ;;
    *) allowed='^(sim/|nlohmann/json(_fwd)?\.hpp$)' ;;
  esac
  if [[ "$header" == */* || "$header" == *.h || "$header" == *.hpp ]]; then
    if ! [[ "$header" =~ $allowed ]]; then
      echo "$line: the simulation may not include $header"
      status=1
    fi
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' src/sim | sed -E 's/^([^:]+):[0-9]+:/\1:/')
clock_thread_random='^(random|chrono|ctime|time\.h|sys/time\.h|thread|threads\.h|pthread\.h|future|mutex|shared_mutex|atomic|stdatomic\.h|condition_variable|stop_token|semaphore|latch|barrier)$'
while IFS= read -r line; do
  file="${line%%:*}"
  [[ "$file" == src/dev/driver/* ]] && continue
  header="$(sed -E 's/.*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$line")"
  if [[ "$header" =~ $clock_thread_random ]]; then
    echo "$line: the simulation and the bots may not include $header (no clock, thread or unseeded randomness)"
    status=1
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' src/sim src/dev | sed -E 's/^([^:]+):[0-9]+:/\1:/')
if [ -f "$commands" ]; then
  python3 - "$commands" <<'PY' || status=1
import json, sys
bad = 0
for entry in json.load(open(sys.argv[1])):
    if "/src/sim/" not in entry["file"]:
        continue
    cmd = entry.get("command") or " ".join(entry.get("arguments", []))
    if "SDL" in cmd or "GLES" in cmd or "EGL" in cmd or "freetype" in cmd:
        print(f"{entry['file']}: compiled with a platform include path")
        bad = 1
    if "-ffp-contract=off" not in cmd or "-ffast-math" in cmd:
        print(f"{entry['file']}: not compiled with -ffp-contract=off alone")
        bad = 1
sys.exit(bad)
PY
else
  echo "missing $commands: build first"; status=1
fi
[ $status -eq 0 ] && echo "pure simulation: ok"
exit $status
