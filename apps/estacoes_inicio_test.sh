#!/usr/bin/env bash
# Six stations started together on a new database: six QUARVERP processes,
# each with the folders of a machine of its own, on one database file made
# by the schema tool (shared through the embedded engine's files, as the
# programs share a station's database), each logging in as the first user
# and opening the sales and the purchases windows through the menu, as a
# shop opens its counters in the morning. Every one reaches its windows with
# no message and no error in its log: the settings each writes on its first
# read of a new database do not fail for the others writing them at the same
# moment. The installed programs ($1, the prefix), started as an ordinary
# user (apps/passos-teste.sh: usuario_da_instalacao). Run by CTest through
# cmake/pastas-teste.sh; the step logs and pictures stay in
# build/test-output/estacoes-inicio.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
estacoes=6
raiz="$(mktemp -d)"
chmod 755 "$raiz"
pids=()
trap 'matar_filhos "${pids[@]}"; wait 2>/dev/null; rm -rf "$raiz"' EXIT
saida="${QUARV_TEST_OUTPUT_DIR:-$raiz}/estacoes-inicio"
falha() {
  echo "FALHA: $*"
  for i in $(seq 1 $estacoes); do
    [ -f "$raiz/e$i.log" ] && { echo "== estação $i"; tail -15 "$raiz/e$i.log"; }
    cp "$raiz/e$i.log" "$saida/" 2>/dev/null
  done
  exit 1
}
usuario_da_instalacao "$1"
quarverp="$instalado/QUARVERP"
esquema="$instalado/quarv-schema"
rm -rf "$saida"
mkdir -p "$saida"
# What the machines share: the programs and the engine's files of the shared
# database (its lock folder, in the session's runtime folder), as the
# stations of a shop share a server; the database file in a folder of the
# user's.
pasta_do_usuario "$raiz/base"
senha=segredo
como env QUARV_SENHA_INICIAL="$senha" "$esquema" criar "$raiz/base/QUARV.FDB" >/dev/null ||
  falha "the schema tool could not make the database"

for i in $(seq 1 $estacoes); do
  mkdir -p "$raiz/m$i/Teralim Rudaziza/QUARVERP"
  pasta_do_usuario "$raiz/u$i" "$raiz/d$i" "$raiz/l$i" "$raiz/s$i"
  : > "$raiz/e$i.log"
  chmod 666 "$raiz/e$i.log"
  printf '[Configura\xe7\xf5es]\r\nTipoServidor=0\r\ndb_Protocolo=0\r\nCaminhoBD=%s\r\n' "$raiz/base/QUARV.FDB" \
    > "$raiz/m$i/Teralim Rudaziza/QUARVERP/QUARVERP.ini"
  cat > "$raiz/e$i.roteiro" <<PASSOS
janela FormAcesso
texto edMatricula ADMIN
texto edSenha $senha
clique BtOK
janela FormPrincipal
menu SadasVendas1
janela FormVendas
janela FormPrincipal
menu EntradasCompras1
janela FormCompras
foto compras.png
fim
PASSOS
done
# All at once.
for i in $(seq 1 $estacoes); do
  "${como[@]}" env XDG_CONFIG_HOME="$raiz/u$i" XDG_DATA_HOME="$raiz/d$i" XDG_CONFIG_DIRS="$raiz/m$i" QUARV_LOCK_DIR="$raiz/l$i" \
    QUARV_SCREENSHOT_DIR="$raiz/s$i" QUARV_ROTEIRO="$raiz/e$i.roteiro" QUARV_ROTEIRO_LOG="$raiz/e$i.log" \
    "$quarverp" >"$raiz/e$i.saida" 2>&1 &
  pids+=($!)
done
for i in $(seq 1 $estacoes); do
  pid="${pids[$((i - 1))]}"
  esperar_passos "$raiz/e$i.log" "estação $i"
  grep -q "^mensagem:" "$raiz/e$i.log" && falha "estação $i: $(grep "^mensagem:" "$raiz/e$i.log")"
  cp "$raiz/e$i.log" "$saida/"
  cp "$raiz/s$i/compras.png" "$saida/compras-$i.png" 2>/dev/null
done
conferir_logs "$raiz"/d*
conferir_instalacao
echo "ok"
