#!/usr/bin/env bash
# The installed copy the whole-program tests start (the CTest fixture
# "instalacao": this test makes it once a run, QUARV_instalado_fim removes
# it): the README's install command (cmake --install) into a prefix of its
# own under /tmp, where an ordinary user ("nobody", when the tests run as
# root) can reach it whatever folder the build is in, checked as the user
# meets it (the programs and the schema tool linked from bin/, what they read
# beside themselves, the desktop entries), then made read-only to everyone,
# its owner included. The link $2/instalado names it; the tests take it as
# their prefix (apps/passos-teste.sh: usuario_da_instalacao). With "fim" as
# its third argument it removes the copy the link names instead. Run by CTest
# through cmake/pastas-teste.sh.
set -u
cmake="$1"
build="$2"
link="$build/instalado"
falha() {
  echo "FALHA: $*"
  [ -f "${saida:-}" ] && tail -20 "$saida"
  [ -n "${raiz:-}" ] && { chmod -R u+w "$raiz"; rm -rf "$raiz"; }
  exit 1
}

# The copy of an earlier run (ended or interrupted), and its link.
remover() {
  [ -L "$link" ] || return 0
  local anterior
  anterior="$(dirname "$(readlink "$link")")"
  case "$anterior" in
    /tmp/quarv-instalado.*) chmod -R u+w "$anterior" 2>/dev/null; rm -rf "$anterior" ;;
  esac
  rm -f "$link"
}
remover
[ "${3:-}" = fim ] && exit 0

raiz="$(mktemp -d /tmp/quarv-instalado.XXXXXX)" || exit 1
chmod 755 "$raiz"
prefixo="$raiz/prefixo"
saida="$raiz/instalacao.saida"
# As root, the programs' group is root's own: the machine-wide folder stays
# root's, as on a station whose administrator gave the programs' users no
# group (and the install makes no group on this machine).
grupo=()
[ "$(id -u)" = 0 ] && grupo=(QUARV_GRUPO=root)
env "${grupo[@]}" "$cmake" --install "$build" --prefix "$prefixo" >"$saida" 2>&1 || falha "the install failed"
programas="$prefixo/lib/quarv"
for p in QUARVERP PDVQUARV VOVOZEZ ARQUIVEX quarv-schema; do
  [ -x "$prefixo/bin/$p" ] && [ "$(realpath "$prefixo/bin/$p")" = "$programas/$p" ] || falha "no $p in $prefixo/bin"
done
for f in Schemas/NFe/nfe_v4.00.xsd Relatorios/RelatorioBase.xml RelatoriosVovozez/RelatorioBase.xml Report/DANFE.fr3 \
         Layouts/Modelo001.lnf Layouts/Modelo004.lnf \
         CidadesISSGoiania.txt; do
  [ -f "$programas/$f" ] || falha "the program folder has no $f"
done
for p in quarverp pdvquarv vovozez arquivex; do
  entrada="$prefixo/share/applications/$p.desktop"
  grep -qx "Exec=$programas/${p^^}" "$entrada" 2>/dev/null || falha "$entrada does not start the installed program"
done
rm -f "$saida"
chmod -R a-w "$prefixo"
ln -s "$prefixo" "$link" || falha "could not link $link"
echo "ok: $prefixo"
