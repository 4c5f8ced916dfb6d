#!/bin/sh
# The maker's machine-wide folder (the programs' machine-wide settings and the
# installation's credential key), given to the group of the programs' users:
# set-group-ID and written by the group, so that a key or a setting a user's
# program makes there is the group's; a key already there (made by a program
# run as root) becomes the group's too, readable by it and never by everyone.
# Its "travas" (02770, the group's) is the embedded engine's lock folder of
# every account of the group, so that two accounts opening one local database
# file meet the same locks.
#   pasta-maquina.sh <folder>           cmake --install (a second argument is
#                                       ignored)
#   postinst configure [<version>]      the Debian package (/etc/xdg)
# QUARV_GRUPO names another group than "quarv"; a group that is missing is
# made (groupadd --system), and the install fails, saying what to do, when
# it cannot be made or given to the folder. Not as root, the folder is made
# without the group (an install for that user alone).
set -eu
case "${1:-}" in
  configure) pasta="/etc/xdg/Teralim Rudaziza" ;;
  abort-*|triggered|"") exit 0 ;;
  *) pasta="$1" ;;
esac
grupo="${QUARV_GRUPO:-quarv}"
mkdir -p "$pasta"
if [ "$(id -u)" != 0 ]; then
  echo "-- $pasta: made without the group of the programs' users (install as root to give it)"
  exit 0
fi
falha() {
  echo "$pasta: $* (make the group with: groupadd --system $grupo, then run the install again as root)" >&2
  exit 1
}
if ! getent group "$grupo" >/dev/null; then
  groupadd --system "$grupo" || falha "the group $grupo of the programs' users could not be made"
  echo "-- group $grupo made for the programs' users"
fi
chgrp "$grupo" "$pasta" && chmod 2775 "$pasta" || falha "the folder could not be given to the group $grupo"
mkdir -p "$pasta/travas" && chgrp "$grupo" "$pasta/travas" && chmod 2770 "$pasta/travas" ||
  falha "the lock folder $pasta/travas could not be given to the group $grupo"
chave="$pasta/credenciais.chave"
if [ -f "$chave" ]; then
  chgrp "$grupo" "$chave" && chmod 0640 "$chave" || falha "the key $chave could not be given to the group $grupo"
fi
echo "-- $pasta: group $grupo (add a user with: adduser <user> $grupo)"
# An upgrade of the package (postinst configure <the version it replaces>):
# the databases are brought up to the new version by its programs, not here.
if [ "${1:-}" = configure ] && [ -n "${2:-}" ]; then
  echo "-- updated from $2: each database is brought up to this version by the first start of QUARVERP, PDVQUARV or VOVOZEZ on it (or: quarv-schema atualizar <database>)"
fi
