#!/usr/bin/env bash
# Starts a private Firebird server on 127.0.0.1 for the tests that need two
# stations (two processes on one database). It runs from build/test-output
# (or QUARV_TEST_OUTPUT_DIR, the test output folder of another build), with
# its own configuration, security database and a SYSDBA password made for
# this run, and writes how to reach it into firebird-server.env there
# (owner-only). Tests that find no such file fail. The server stops when this
# script runs again for the same folder, when the test script's run ends, or
# by itself after three hours (QUARV_FB_TEST_SECONDS; a suite on a small
# machine runs longer than an hour). Nothing of the installed server is
# changed: its configuration is replaced only inside the test server's own
# mount namespace, and its security database is a copy.
#
# A test that kills its server and starts it again runs one of its own (in a
# folder of its own, QUARV_TEST_OUTPUT_DIR) and then calls this script with
# "matar" (SIGKILL, as a power cut: the server is gone when it returns) and
# "reiniciar" (the same server started again, on its port, with its password
# and its databases).
set -euo pipefail
# A descriptor the caller holds (a lock taken around the tests) must not live
# on in the server or its watchdog after this script has ended.
for fd in /proc/$$/fd/*; do
  n="${fd##*/}"
  if [ "$n" -gt 2 ] && [ "$n" -lt 255 ]; then eval "exec $n>&-"; fi
done
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${QUARV_TEST_OUTPUT_DIR:-$root/build/test-output}"
dir="$out/firebird-server"
envfile="$out/firebird-server.env"
fbroot=/usr/lib/x86_64-linux-gnu/firebird/3.0
server=/usr/sbin/firebird
isql=/usr/bin/isql-fb

skip() {
  echo "test-services: $1; the tests that need the server will fail"
  rm -f "$envfile"
  exit 0
}
[ -x "$server" ] && [ -x "$isql" ] || skip "firebird3.0-server is not installed"
[ -r /var/lib/firebird/3.0/system/security3.fdb ] || skip "the server's security database is not readable"
unshare -m --propagation private true 2>/dev/null || skip "no mount namespace available"

acao="${1:-iniciar}"
# A port nobody listens on (other checkouts may run their own server), nor
# one whose connections are still closing: a server killed a moment ago, to
# be started again on it.
port_taken() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
  command -v ss >/dev/null && [ -n "$(ss -tanH "sport = :$1" 2>/dev/null)" ]
}
# The folder's server process, when the id its pid file names is still a
# server's: an id is handed out again within seconds on a busy machine (32768
# of them, a thousand new processes a second under a suite's load), and a
# server killed before must not make the next kill another's.
pid_do_servidor() {
  local pid
  pid="$(cat "$dir/pid" 2>/dev/null)" || return 1
  [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = firebird ] && echo "$pid"
}
# Stops this folder's server at once (it does not always stop on TERM), and
# its watch with it (the watch's shell and its sleep).
matar() {
  local vigia
  if [ -f "$dir/vigia" ]; then
    vigia="$(cat "$dir/vigia")"
    # (The watch is a shell of this script while it lives: its id too may be another's.)
    tr '\0' ' ' 2>/dev/null <"/proc/$vigia/cmdline" | grep -q "test-services\.sh" &&
      kill $(ps -o pid= --ppid "$vigia" 2>/dev/null) "$vigia" 2>/dev/null || true
    rm -f "$dir/vigia"
  fi
  local old
  old="$(pid_do_servidor)" || { rm -f "$dir/pid"; return 0; }
  kill -KILL "$old" 2>/dev/null || true
  for _ in $(seq 1 50); do
    kill -0 "$old" 2>/dev/null || { rm -f "$dir/pid"; return 0; }
    sleep 0.1
  done
}
# The server itself runs from the installed layout (its character-set module
# is found only there), with this run's configuration mounted over the
# installed one in a mount namespace of its own; ready when this run's
# server (not another one) listens on the port, then it stops by itself
# after three hours, or the time asked.
listening() {
  local pid
  pid="$(cat "$dir/pid" 2>/dev/null)" || return 1
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 1
  if command -v ss >/dev/null; then
    ss -ltnpH "sport = :$port" 2>/dev/null | grep -q "pid=$pid,"
  else
    port_taken "$port"
  fi
}
iniciar_servidor() {
  unset FIREBIRD
  rm -f "$dir/pid"
  # On the shop's zone whatever zone the run names, as the stations of the
  # tests (cmake/fuso-das-estacoes.sh): a server whole hours from the shop's
  # zone is a station's error to them.
  TZ="$(. "$root/cmake/fuso-das-estacoes.sh" && fuso_das_estacoes)" setsid unshare -m --propagation private sh -c '
    mount --bind "$1/firebird.conf" /etc/firebird/3.0/firebird.conf &&
    mount --bind "$1/databases.conf" /etc/firebird/3.0/databases.conf &&
    echo $$ > "$1/pid" &&
    exec "$2"' sh "$dir" "$server" >>"$dir/server.log" 2>&1 < /dev/null &
  # Up to a minute: a server started again under a whole suite's load, on a
  # machine of two cores, takes more than the ten seconds an idle one needs.
  # A server that ended (its port taken meanwhile) is told at once.
  local inicio
  for _ in $(seq 1 600); do
    inicio="$(cat "$dir/pid" 2>/dev/null || true)"
    if [ -n "$inicio" ] && ! kill -0 "$inicio" 2>/dev/null; then
      echo "test-services: the Firebird server ended as it started (see $dir/server.log)" >&2
      return 1
    fi
    if listening; then
      local pid
      pid="$(cat "$dir/pid")"
      ( sleep "${QUARV_FB_TEST_SECONDS:-10800}"; [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = firebird ] && kill -KILL "$pid" ) \
        >/dev/null 2>&1 < /dev/null &
      # Whoever ends the server before then ends its watch too.
      echo $! > "$dir/vigia"
      return 0
    fi
    sleep 0.1
  done
  echo "test-services: the Firebird server did not start (see $dir/server.log)" >&2
  matar
  return 1
}
# Whether the server on the port takes this run's password: asked for a
# database that is not there, it answers "I/O error" once it has read its
# security database, and an unknown login while it cannot (a server started
# again that would refuse every station).
aceita_senha() {
  local saida
  saida="$(printf 'quit;\n' | env -u FIREBIRD ISC_USER=SYSDBA \
    ISC_PASSWORD="$(sed -n 's|^QUARV_FB_PASSWORD=||p' "$envfile")" \
    "$isql" -q "127.0.0.1/$port:$dir/data/.conferencia-da-senha.fdb" 2>&1 || true)"
  case "$saida" in *"user name and password"*) return 1 ;; esac
  return 0
}
case "$acao" in
  matar)
    matar
    exit 0 ;;
  reiniciar)
    [ -f "$envfile" ] && [ -f "$dir/firebird.conf" ] || { echo "test-services: no server to start again in $dir" >&2; exit 1; }
    port="$(sed -n 's|^QUARV_FB_SERVER=127.0.0.1/||p' "$envfile")"
    matar
    # On its own port (its clients' settings name it): while another
    # process listens there, or this server does not come up, it is tried
    # again until QUARV_FB_REINICIO_SEGUNDOS (three minutes) have passed,
    # and then what held it is told.
    fim=$(( $(date +%s) + ${QUARV_FB_REINICIO_SEGUNDOS:-180} ))
    while :; do
      quem=""
      if command -v ss >/dev/null; then quem="$(ss -ltnpH "sport = :$port" 2>/dev/null)"; fi
      # A lock folder of its own, new at each start: neither the caller's
      # (which the caller's engines share) nor the one of the server killed.
      export FIREBIRD_LOCK="$dir/lock-$(date +%s%N)"
      mkdir -p "$FIREBIRD_LOCK"
      if [ -z "$quem" ] && iniciar_servidor; then
        ate=$(( $(date +%s) + 5 ))
        while :; do
          if aceita_senha; then
            echo "test-services: Firebird server started again on 127.0.0.1:$port"
            exit 0
          fi
          [ "$(date +%s)" -lt "$ate" ] || break
          sleep 0.1
        done
        echo "test-services: the server started again on port $port refused its password for 5 s; started once more ($(tail -n 3 "$dir/server.log" 2>/dev/null | tr '\n' ' '))" >&2
      fi
      if [ "$(date +%s)" -ge "$fim" ]; then
        if [ -n "$quem" ]; then
          echo "test-services: the port $port is held by another process ($quem) after ${QUARV_FB_REINICIO_SEGUNDOS:-180} s of waiting for it; the server was not started again" >&2
        else
          echo "test-services: the server did not start again on port $port (see $dir/server.log: $(tail -n 3 "$dir/server.log" 2>/dev/null | tr '\n' ' '))" >&2
        fi
        exit 1
      fi
      matar
      sleep 0.5
    done ;;
  iniciar) ;;
  *) echo "test-services: unknown command $acao" >&2; exit 2 ;;
esac

# A server left by a previous run.
matar
rm -rf "$dir" "$envfile"
mkdir -p "$dir/lock" "$dir/data"
chmod 700 "$dir"

for item in plugins intl UDF lib firebird.msg; do
  ln -s "$fbroot/$item" "$dir/$item"
done
cp /etc/firebird/3.0/plugins.conf "$dir/"
cp /var/lib/firebird/3.0/system/security3.fdb "$dir/security3.fdb" || skip "cannot copy the security database"
# The first free port from one drawn among the two hundred of 30535 to
# 30734: a server killed to be started again (a restart test) leaves its port
# free for a while, and another server starting meanwhile would take it if
# every server looked from the first port up.
if [ -n "${QUARV_FB_TEST_PORT:-}" ]; then
  port="$QUARV_FB_TEST_PORT"
  while port_taken "$port"; do
    port=$((port + 1))
    [ "$port" -le 30734 ] || skip "no free port for the server"
  done
else
  inicio=$((30535 + RANDOM % 200))
  port=""
  for i in $(seq 0 199); do
    p=$((30535 + (inicio - 30535 + i) % 200))
    if ! port_taken "$p"; then port="$p"; break; fi
  done
  [ -n "$port" ] || skip "no free port for the server"
fi

cat > "$dir/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
DatabaseAccess = Restrict $dir
ServerMode = Super
SecurityDatabase = $dir/security3.fdb
AuthServer = Srp
UserManager = Srp
WireCrypt = Enabled
CONF
cat > "$dir/databases.conf" <<CONF
security.db = $dir/security3.fdb
{
  RemoteAccess = false
}
CONF

password="$(openssl rand -hex 16)"
export FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock"
printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" |
  "$isql" -q -user SYSDBA "$dir/security3.fdb" >/dev/null || skip "cannot set the server's password"

iniciar_servidor || exit 1
umask 077
cat > "$envfile" <<ENV
QUARV_FB_SERVER=127.0.0.1/$port
QUARV_FB_DATA=$dir/data
QUARV_FB_USER=SYSDBA
QUARV_FB_PASSWORD=$password
ENV
echo "test-services: Firebird server on 127.0.0.1:$port"
