#!/usr/bin/env bash
# Runs one test command with every folder a program may write inside a fresh
# temporary folder of its own, removed afterwards: the program's user,
# user-data, machine-wide, program, temporary, lock, document and runtime
# folders, and the home and XDG folders that libraries (fonts, the window
# system) write to. Tests that need other folders still set their own.
set -u
# As root, the embedded database engine appends to the installed server's log
# (/var/log/firebird, a folder no setting moves): the test then runs in a
# mount namespace of its own where that folder is one of the test's.
if [ "$(id -u)" = 0 ] && [ -z "${QUARV_TESTE_ISOLADO:-}" ] && [ -d /var/log/firebird ] &&
   unshare -m --propagation private true 2>/dev/null; then
  export QUARV_TESTE_ISOLADO=1
  exec unshare -m --propagation private "$0" "$@"
fi
raiz="$(mktemp -d "${TMPDIR:-/tmp}/quarv-teste.XXXXXX")" || exit 1
trap 'rm -rf "$raiz"' EXIT
if [ -n "${QUARV_TESTE_ISOLADO:-}" ]; then
  mkdir -p "$raiz/firebird-log"
  mount --bind "$raiz/firebird-log" /var/log/firebird || exit 1
fi
for p in casa casa/.config casa/.local/share casa/.cache usuario dados maquina programa temp travas \
         documentos execucao execucao/firebird; do
  mkdir -p "$raiz/$p"
done
chmod 700 "$raiz/execucao"
export HOME="$raiz/casa" XDG_CONFIG_HOME="$raiz/casa/.config" XDG_DATA_HOME="$raiz/casa/.local/share" \
  XDG_CACHE_HOME="$raiz/casa/.cache" XDG_STATE_HOME="$raiz/casa/.local/state" XDG_CONFIG_DIRS="$raiz/maquina" \
  XDG_RUNTIME_DIR="$raiz/execucao" TMPDIR="$raiz/temp" PYTHONDONTWRITEBYTECODE=1 \
  QUARV_USER_DIR="$raiz/usuario" QUARV_USER_DATA_DIR="$raiz/dados" QUARV_MACHINE_DIR="$raiz/maquina" \
  QUARV_PROGRAM_DIR="$raiz/programa" QUARV_TEMP_DIR="$raiz/temp" QUARV_LOCK_DIR="$raiz/travas" \
  QUARV_DOCUMENTS_DIR="$raiz/documentos" QUARV_RUNTIME_DIR="$raiz/execucao"
# The embedded database engine keeps its lock files there too.
export FIREBIRD_LOCK="$raiz/execucao/firebird"
unset XDG_DOCUMENTS_DIR
# The tests run in the locale of the system's users. A machine that lacks it
# gets it compiled into the test's folder from the sources of the "locales"
# package.
unset LANGUAGE
if ! locale -a 2>/dev/null | grep -qix 'pt_BR\.utf-\{0,1\}8'; then
  mkdir -p "$raiz/locale"
  localedef -i pt_BR -f UTF-8 --no-archive "$raiz/locale/pt_BR.UTF-8" >"$raiz/locale/localedef.log" 2>&1
  export LOCPATH="$raiz/locale:/usr/lib/locale"
fi
if [ "$(LC_ALL=pt_BR.UTF-8 locale decimal_point 2>/dev/null)" != "," ]; then
  echo "pastas-teste.sh: não foi possível gerar o locale pt_BR.UTF-8 (pacote \"locales\")" >&2
  [ -f "$raiz/locale/localedef.log" ] && cat "$raiz/locale/localedef.log" >&2
  exit 1
fi
export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
"$@"
