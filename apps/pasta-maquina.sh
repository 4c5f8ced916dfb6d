#!/bin/sh
# The maker's machine-wide folder (the programs' machine-wide settings and the
# installation's credential key), given to the group of the programs' users:
# set-group-ID and written by the group, so that a key or a setting a user's
# program makes there is the group's; a key already there (made by a program
# run as root) becomes the group's too, readable by it and never by everyone.
#   pasta-maquina.sh <folder> ON|OFF   cmake --install (ON: a system prefix,
#                                      where the group is made when missing)
#   postinst configure [<version>]     the Debian package (/etc/xdg)
# QUARV_GRUPO names another group than "quarv". Not as root, the folder is
# made without the group.
set -eu
case "${1:-}" in
  configure) pasta="/etc/xdg/Teralim Rudaziza"; sistema=ON ;;
  abort-*|triggered|"") exit 0 ;;
  *) pasta="$1"; sistema="${2:-OFF}" ;;
esac
grupo="${QUARV_GRUPO:-quarv}"
mkdir -p "$pasta"
if [ "$(id -u)" != 0 ]; then
  echo "-- $pasta: made without the group of the programs' users (install as root to give it)"
  exit 0
fi
if ! getent group "$grupo" >/dev/null; then
  if [ "$sistema" != ON ]; then
    echo "-- $pasta: there is no group $grupo for the programs' users (make it with: groupadd --system $grupo)"
    exit 0
  fi
  groupadd --system "$grupo"
fi
chgrp "$grupo" "$pasta"
chmod 2775 "$pasta"
chave="$pasta/credenciais.chave"
if [ -f "$chave" ]; then
  chgrp "$grupo" "$chave"
  chmod 0640 "$chave"
fi
echo "-- $pasta: group $grupo (add a user with: adduser <user> $grupo)"
