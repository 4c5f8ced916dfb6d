#!/usr/bin/env bash
# Runs one test command in a user's session made for it in a fresh temporary
# folder, removed afterwards: what a user's session sets (HOME, the XDG
# folders, TMPDIR) names folders of its own, and the machine-wide settings
# folder (XDG_CONFIG_DIRS) one that holds only what an administrator would
# have put there (the station's credential key). The programs find their folders from these as
# they do on a user's machine. Two folders have no variable of a session:
# the program's own folder, of a program that is not installed, is a
# temporary one of its own (QUARV_PROGRAM_DIR), and the machine's lock
# folder one of its own (QUARV_LOCK_DIR), so that tests run side by side do
# not take each other's locks. QUARV_PASTAS_TESTE names the folder (a test
# program started alone runs itself again through this script).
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
  trap 'umount /var/log/firebird; rm -rf "$raiz"' EXIT
fi
for p in casa casa/.config casa/.local/share casa/.cache casa/Documentos maquina programa temp travas \
         execucao execucao/firebird; do
  mkdir -p "$raiz/$p"
done
chmod 700 "$raiz/execucao"
# The station's credential key, as the first start of the programs on the
# machine made it (by its administrator, or a user of the folder's group).
mkdir -p "$raiz/maquina/Teralim Rudaziza"
(umask 027 && od -An -N32 -tx1 /dev/urandom | tr -d ' \n' | tr a-f A-F >"$raiz/maquina/Teralim Rudaziza/credenciais.chave" &&
  echo >>"$raiz/maquina/Teralim Rudaziza/credenciais.chave")
# The documents folder as a session in Portuguese names it.
echo 'XDG_DOCUMENTS_DIR="$HOME/Documentos"' >"$raiz/casa/.config/user-dirs.dirs"
# Only the variables of a session and the two above: none of the program's
# own that move one of its folders.
unset QUARV_USER_DIR QUARV_USER_DATA_DIR QUARV_MACHINE_DIR QUARV_TEMP_DIR QUARV_DOCUMENTS_DIR QUARV_RUNTIME_DIR \
  XDG_DOCUMENTS_DIR
export HOME="$raiz/casa" XDG_CONFIG_HOME="$raiz/casa/.config" XDG_DATA_HOME="$raiz/casa/.local/share" \
  XDG_CACHE_HOME="$raiz/casa/.cache" XDG_STATE_HOME="$raiz/casa/.local/state" XDG_CONFIG_DIRS="$raiz/maquina" \
  XDG_RUNTIME_DIR="$raiz/execucao" TMPDIR="$raiz/temp" PYTHONDONTWRITEBYTECODE=1 \
  QUARV_PROGRAM_DIR="$raiz/programa" QUARV_LOCK_DIR="$raiz/travas" QUARV_PASTAS_TESTE="$raiz"
# The embedded database engine keeps its lock files there too.
export FIREBIRD_LOCK="$raiz/execucao/firebird"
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
# The station's zone: the shop's, as a shop's station keeps it, whatever
# zone the run names (cmake/fuso-das-estacoes.sh).
. "$(dirname "${BASH_SOURCE[0]}")/fuso-das-estacoes.sh"
export TZ="$(fuso_das_estacoes)"
# The session's own files, made above (apps/passos-teste.sh: conferir_privados).
find "$raiz/casa" "$raiz/maquina" -type f >"$raiz/arquivos-da-sessao"
"$@"
rc=$?
# What the programs of a whole-program test left in the session's user and
# machine folders is their owner's and group's only (as root, the files of
# the account they ran as; root's own are the test's fixtures).
case "${1:-}" in
  */apps/*_test.sh)
    if [ "$rc" = 0 ] && [ "$(id -u)" = 0 ]; then
      abertos="$(find "$raiz/casa" "$raiz/maquina" -type f ! -user 0 -perm /o=r 2>/dev/null |
        grep -vxFf "$raiz/arquivos-da-sessao")"
      if [ -n "$abertos" ]; then
        printf 'FALHA: files of the programs readable by every account:\n%s\n' "$abertos"
        rc=1
      fi
    fi ;;
esac
exit "$rc"
