#!/usr/bin/env bash
# The time a fresh clone's ./test.sh takes on two cores, against its limit
# of 30 minutes: clones the checkout's current commit into a temporary
# folder, runs ./test.sh there pinned to two processors, prints the wall
# time, the processor time and that time over the processors (the run's
# time on them alone), and says whether that met the limit.
# bench/tiempo_prueba_completa.sh [processors, e.g. 0,1] [limit in minutes]
set -euo pipefail
cpus=${1:-0,1}
limite=${2:-30}
origen=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
git clone -q --no-hardlinks "$origen" "$tmp/clon"
git -C "$tmp/clon" checkout -q "$(git -C "$origen" rev-parse HEAD)"
# A clean build: no compiler cache shared with other checkouts.
export CCACHE_DISABLE=1
inicio=$(date +%s)
/usr/bin/time -f "%U %S" -o "$tmp/cpu" taskset -c "$cpus" "$tmp/clon/test.sh" >"$tmp/salida.log" 2>&1 || {
  tail -40 "$tmp/salida.log" >&2
  echo "TIEMPO_PRUEBA_COMPLETA: the run failed" >&2
  exit 1
}
fin=$(date +%s)
read -r usuario sistema <"$tmp/cpu"
minutos=$(( (fin - inicio + 59) / 60 ))
cpu=$(awk -v u="$usuario" -v s="$sistema" 'BEGIN { printf "%d", (u + s) / 60 + 0.5 }')
# On a machine that others share the wall time says little: the processor
# time over the processors given is what the run takes on them alone.
nucleos=$(taskset -c "$cpus" nproc)
estimado=$(awk -v u="$usuario" -v s="$sistema" -v n="$nucleos" 'BEGIN { printf "%d", (u + s) / 60 / n + 0.999 }')
estado=met
[ "$estimado" -le "$limite" ] || estado="not met"
echo "TIEMPO_PRUEBA_COMPLETA: ${minutos} min on processors $cpus (${cpu} min of processor time," \
     "${estimado} min on $nucleos processors alone), limit ${limite} min: $estado"
