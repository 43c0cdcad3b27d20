#!/usr/bin/env bash
# The main window on a real X server (Xvfb), with a window manager (openbox)
# and without one: it must lie wholly on the screen, maximised where a window
# manager can maximise it, also when the place it was last closed at is gone,
# and back at that place when it is still there. A start writes nothing to
# the terminal (no runtime-folder notice, no dump of the browser's settings,
# no word of its drawing in software) unless V_TESKA_DEPURA asks for it.
# ventana_visible.sh <program> <demo database builder>
set -euo pipefail
programa=$1
demodb=$2
ancho=1280
alto=800

tmp=$(mktemp -d)
pids=()
limpia() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap limpia EXIT

falla() {
  echo "FALLA: $*" >&2
  DISPLAY=$pantalla xwd -root -silent >"$tmp/pantalla.xwd" 2>/dev/null && echo "(captura: $tmp/pantalla.xwd)" >&2
  exit 1
}

Xvfb -displayfd 3 -screen 0 ${ancho}x${alto}x24 -nolisten tcp 3>"$tmp/numero" 2>"$tmp/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$tmp/numero" ] && break; sleep 0.1; done
[ -s "$tmp/numero" ] || { cat "$tmp/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
pantalla=":$(head -1 "$tmp/numero")"
export DISPLAY=$pantalla

mkdir -p "$tmp/datos" "$tmp/ini" "$tmp/tmp"
"$demodb" "$tmp/datos/DEMO.db" >/dev/null
export V_TESKA_DATOS="$tmp/datos" V_TESKA_INI_DIR="$tmp/ini" TMPDIR="$tmp/tmp" QT_QPA_PLATFORM=xcb
export XDG_DATA_HOME="$tmp/usuario" XDG_CONFIG_HOME="$tmp/config"

# One opening of the program: waits for its window to settle and checks it.
# $1: "maximizada" when a window manager must have maximised it.
abre() {
  env -u XDG_RUNTIME_DIR ${DEPURA:+V_TESKA_DEPURA=1} V_TESKA_PASSWORD=admin \
    "$programa" "@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=ADMIN; @Caja=1;" >"$tmp/programa.log" 2>&1 &
  local pid=$!
  pids+=($pid)
  local ventana=""
  for _ in $(seq 600); do
    ventana=$(xdotool search --onlyvisible --name '^Analisis de Ventas$' 2>/dev/null | head -1 || true)
    [ -n "$ventana" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then
      # A busy server may refuse a connection now and then: that start is
      # tried once more (the program can do nothing about it).
      if [ -z "${otra_vez:-}" ] && grep -q 'could not connect to display' "$tmp/programa.log"; then
        echo "(the X server refused the program's connection: once more)" >&2
        otra_vez=1 abre "$@"
        return
      fi
      cat "$tmp/programa.log" >&2
      falla "the program ended"
    fi
    sleep 0.1
  done
  [ -n "$ventana" ] || falla "no main window"
  # The window settles once its place (and, under a window manager, its
  # frame, which a busy manager may still be putting on) stops changing.
  local antes="" ahora="" marco=""
  for _ in $(seq 50); do
    sleep 0.4
    marco=$(xprop -id "$ventana" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '= [0-9, ]*$' || true)
    ahora=$(xwininfo -id "$ventana" | grep -E 'Absolute|Width|Height' | tr -s ' ' | tr '\n' ' ')"$marco"
    if [ "$ahora" = "$antes" ] && { [ "$1" = "sin gestor" ] || [ -n "$marco" ]; }; then break; fi
    antes=$ahora
  done
  local x y w h
  x=$(xwininfo -id "$ventana" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$ventana" | sed -n 's/.*Absolute upper-left Y: *//p')
  w=$(xwininfo -id "$ventana" | sed -n 's/.*Width: *//p')
  h=$(xwininfo -id "$ventana" | sed -n 's/.*Height: *//p')
  # The window manager's frame: left, right, top, bottom.
  local izq=0 der=0 arr=0 aba=0
  if extents=$(xprop -id "$ventana" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9, ]*$'); then
    IFS=', ' read -r izq der arr aba <<<"$extents" || true
  fi
  izq=${izq:-0} der=${der:-0} arr=${arr:-0} aba=${aba:-0}
  echo "$1: client ${w}x${h} at $x,$y; frame $izq $der $arr $aba"
  [ "$((x - izq))" -ge 0 ] && [ "$((y - arr))" -ge 0 ] || falla "$1: the window starts off the screen"
  [ "$((x + w + der))" -le "$ancho" ] && [ "$((y + h + aba))" -le "$alto" ] || falla "$1: the window ends off the screen"
  if [ "$1" = maximizada ]; then
    xprop -id "$ventana" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT || falla "$1: not maximised"
    [ "$((y + h + aba))" -ge "$((alto - 2))" ] || falla "$1: not down to the screen's bottom"
  elif [ "$1" = "donde quedo" ]; then
    [ "$w" = 800 ] && [ "$h" = 600 ] || falla "$1: not the size it was closed at"
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

# Without a window manager nothing maximises it: it still fits the screen.
abre "sin gestor"
ruido='XDG_RUNTIME_DIR|qt\.webenginecontext|No suitable graphics backend'
if grep -Eq "$ruido" "$tmp/programa.log"; then cat "$tmp/programa.log" >&2; falla "the start wrote to the terminal"; fi
DEPURA=1 abre "sin gestor"
grep -q 'qt\.webenginecontext' "$tmp/programa.log" || { cat "$tmp/programa.log" >&2; falla "V_TESKA_DEPURA showed nothing"; }

openbox >"$tmp/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
rm -f "$tmp/ini/ventana.ini"
abre maximizada

# Last closed on a screen that is gone: maximised on this one.
cat >"$tmp/ini/ventana.ini" <<'INI'
[FrmV_TESKA]
Normal=@Rect(3000 2000 900 700)
Marco=@Rect(2995 1970 910 735)
Maximizada=false
INI
abre maximizada

# Last closed unmaximised on this screen: there again, at that size.
cat >"$tmp/ini/ventana.ini" <<'INI'
[FrmV_TESKA]
Normal=@Rect(100 130 800 600)
Marco=@Rect(99 110 802 621)
Maximizada=false
INI
abre "donde quedo"
echo "ok"
