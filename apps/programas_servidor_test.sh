#!/usr/bin/env bash
# The programs on a Firebird server: the installed QUARVERP, PDVQUARV and
# VOVOZEZ ($1, the prefix), started as an ordinary user, each on databases
# the suite's private server holds (scripts/test-services.sh), the shop's of
# the previous release ($2, quarv_loja_anterior, made on the server and
# brought up to this release by the first program) and new ones made by the
# schema tool: each logs in, reaches its main window and opens a window of
# money (the receivables, the counter's sale screen, the ore's billing), with
# no message but those the shop's settings give and no error in its log.
# The settings name the server as the connection window writes them (the
# password sealed with the station's key). Run by CTest through
# cmake/pastas-teste.sh; the step files, logs and pictures stay in
# build/test-output/programas-servidor.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
loja="$2"
saida="${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/programas-servidor"
raiz="$(mktemp -d /tmp/quarv-programas-servidor.XXXXXX)" || exit 1
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$raiz" "${pasta_srv:-}"' EXIT
guardar() {
  [ -n "${QUARV_TEST_OUTPUT_DIR:-}" ] || return 0
  rm -rf "$saida"
  mkdir -p "$saida/logs"
  cp -r "$raiz"/fotos/* "$raiz"/*.log "$raiz"/*.roteiro "$raiz"/*.saida "$saida"/ 2>/dev/null
  find "$raiz/casa" -name '*.log' -exec cp {} "$saida/logs/" \; 2>/dev/null
  return 0
}

# The server of the run (a calendar run names its own), else the suite's.
servidor_env="${QUARV_FB_ENV:-${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/firebird-server.env}"
[ -f "$servidor_env" ] || falha "no Firebird server for the tests: start it with scripts/test-services.sh"
valor() { sed -n "s/^$1=//p" "$servidor_env"; }
fb_servidor="$(valor QUARV_FB_SERVER)" fb_usuario="$(valor QUARV_FB_USER)" fb_senha="$(valor QUARV_FB_PASSWORD)"
fb_host="${fb_servidor%%/*}" fb_porta="${fb_servidor#*/}"
[ "$fb_porta" = "$fb_servidor" ] && fb_porta=3050
pasta_srv="$(valor QUARV_FB_DATA)/programas-servidor-$(basename "$raiz")"
mkdir -p "$pasta_srv"

chmod 755 "$raiz"
mkdir -p "$raiz"/{casa,execucao,temp,fotos,maquina}
usuario_da_instalacao "$1"
pasta_maquina_do_grupo "$raiz/maquina"
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$raiz"/{casa,execucao,temp,fotos}
  como() { setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; }
else
  como() { "$@"; }
fi
chmod 700 "$raiz/execucao"
locpath="$(localidade_legivel "$raiz/locale")"
printf '{"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "dpr": 1}]}\n' \
  > "$raiz/telas.json"
chmod 644 "$raiz/telas.json"
ambiente=(env -i "${relogio[@]}" PATH="/usr/local/bin:/usr/bin:/bin" HOME="$raiz/casa" USER=nobody LANG="${LANG:-pt_BR.UTF-8}"
  ${LC_ALL:+LC_ALL="$LC_ALL"} ${locpath:+LOCPATH="$locpath"}
  XDG_RUNTIME_DIR="$raiz/execucao" XDG_CONFIG_DIRS="$raiz/maquina" TMPDIR="$raiz/temp"
  QUARV_SCREENSHOT_DIR="$raiz/fotos" QT_QPA_PLATFORM="offscreen:configfile=$raiz/telas.json")
configuracoes="$raiz/casa/.config/Teralim Rudaziza"
erros_esperados=()
senha_selada="$(printf '%s\n' "$fb_senha" | como "${ambiente[@]}" "$loja" selar -)" && [ -n "$senha_selada" ] ||
  falha "the server's password could not be sealed"

# The station's settings naming the server's databases $1 (the shop's) and
# $2 (VOVOZEZ's own), as the connection windows write them.
estacao_no_servidor() {
  rm -rf "$raiz/casa/.local" "$raiz/casa/.config"
  local programa
  como mkdir -p "$configuracoes/QUARVERP" "$configuracoes/PDVQUARV" "$configuracoes/QUARV"
  # The shop's database in each program's file (VOVOZEZ's beside its own).
  for programa in QUARVERP PDVQUARV QUARV; do
    printf '[Configura\xe7\xf5es]\r\nTipoServidor=1\r\ndb_Protocolo=1\r\nNomeServidor=%s\r\ndb_Porta=%s\r\nCaminhoBD=%s\r\ndb_Username=%s\r\ndb_Password=%s\r\n' \
      "$fb_host" "$fb_porta" "$1" "$fb_usuario" "$senha_selada" |
      como sh -c 'umask 077 && cat > "$0"' "$configuracoes/$programa/$programa-maquina.ini"
  done
  printf '[Vovozez]\r\nTipoServidor=1\r\ndb_ProtocoloFirebird=1\r\nNomeServidor=%s\r\ndb_Porta=%s\r\nCaminhoBD=%s\r\ndb_Username=%s\r\ndb_Password=%s\r\n' \
    "$fb_host" "$fb_porta" "$2" "$fb_usuario" "$senha_selada" |
    como sh -c 'umask 077 && cat >> "$0"' "$configuracoes/QUARV/QUARV-maquina.ini"
}

# Starts an installed program ($2) on the step file read from the input and
# waits for its end; $1 the run's name, $3 the messages it shows.
iniciar() {
  local nome="$1" programa="$2" esperadas="${3:-}"
  cat > "$raiz/$nome.roteiro"
  chmod 644 "$raiz/$nome.roteiro"
  : > "$raiz/$nome.log"
  chmod 666 "$raiz/$nome.log"
  como "${ambiente[@]}" QUARV_ROTEIRO="$raiz/$nome.roteiro" QUARV_ROTEIRO_LOG="$raiz/$nome.log" \
    QUARV_ROTEIRO_SENHAS="$raiz/execucao/$nome.senhas" "$instalado/$programa" >"$raiz/$nome.saida" 2>&1 &
  pid=$!
  esperar_passos "$raiz/$nome.log" "$nome"
  conferir_mensagens "$nome" "$(cat "$raiz/$nome.log")" "$esperadas"
}
login() { printf 'janela %s\ntexto edMatricula %s\ntexto edSenha %s\nclique %s\n' "$@"; }
aviso_pdvquarv="Método de cálculo do valor aproximado dos tributos incidentes, obrigatório pela Lei Federal 12.741/2012, encontra-se DESATIVADO no sistema. / Informações de tributos aproximados não serão exibidos."

quarverp() {
  iniciar "$1-quarverp" QUARVERP < <(login FormAcesso ADMIN segredo BtOK
    printf 'janela FormPrincipal\nfoto %s-quarverp.png\nmenu Lanamento2\njanela FormReceber\nfoto %s-receber.png\nfim\n' "$1" "$1")
}
# pdvquarv NAME [REGISTRATION PASSWORD]: the counter entered by its seller
# (the previous release's shop's, 1).
pdvquarv() {
  iniciar "$1-pdvquarv" PDVQUARV "$aviso_pdvquarv" < <(login FAcesso "${2:-1}" "${3:-caixa-1}" BTOK
    printf 'janela FTelaPrinc\nfoto %s-pdv.png\nfim\n' "$1")
}
vovozez() {
  iniciar "$1-vovozez" VOVOZEZ < <(login FormAcesso ADMIN segredo BtOK
    printf 'janela FormPrincipal\nfoto %s-vovozez.png\nmenu VovozezFaturamento1\njanela FormEntradaVovozez\nfoto %s-faturamento.png\nfim\n' "$1" "$1")
}

# The previous release's shop, its databases made on the server.
servidor="$fb_servidor:$pasta_srv"
como "${ambiente[@]}" ISC_USER="$fb_usuario" ISC_PASSWORD="$fb_senha" QUARV_SENHA_INICIAL=segredo \
  "$loja" criar "$servidor/anterior.fdb" "$servidor/anterior-vovozez.fdb" > "$raiz/anterior-criar.saida" 2>&1 ||
  falha "the previous release's databases could not be made on the server: $(cat "$raiz/anterior-criar.saida")"
estacao_no_servidor "$pasta_srv/anterior.fdb" "$pasta_srv/anterior-vovozez.fdb"
quarverp anterior
pdvquarv anterior
vovozez anterior
conferir_logs "$raiz/casa"

# A new shop: the databases the schema tool makes on the server.
como "${ambiente[@]}" ISC_USER="$fb_usuario" ISC_PASSWORD="$fb_senha" QUARV_SENHA_INICIAL=segredo \
  "$instalado/quarv-schema" criar "$servidor/novo.fdb" > "$raiz/novo-criar.saida" 2>&1 ||
  falha "the schema tool could not make the database on the server: $(cat "$raiz/novo-criar.saida")"
como "${ambiente[@]}" ISC_USER="$fb_usuario" ISC_PASSWORD="$fb_senha" \
  "$instalado/quarv-schema" vovozez "$servidor/novo-vovozez.fdb" > "$raiz/novo-vovozez.saida" 2>&1 ||
  falha "the schema tool could not make VOVOZEZ's database on the server: $(cat "$raiz/novo-vovozez.saida")"
estacao_no_servidor "$pasta_srv/novo.fdb" "$pasta_srv/novo-vovozez.fdb"
quarverp novo
# The new shop's seller, registered in QUARVERP's people window (an
# employee, a seller and a user, a master), enters the counter by the
# initial password the window told.
iniciar novo-vendedor QUARVERP "Novo usuário cadastrado /  / Matrícula: 1 / Senha inicial: ****" \
  < <(login FormAcesso ADMIN segredo BtOK
  printf 'janela FormPrincipal\n'
  passos_funcionario | sed 's/^marca chkFuncionario sim$/&\nmarca chkVendedor sim\nmarca chkUsuario sim\nmarca chkMaster sim/'
  printf 'foto novo-vendedor.png\nfim\n')
vendedor="$(grep -o "Matrícula: [0-9]* / Senha inicial: [^ ]*" "$raiz/execucao/novo-vendedor.senhas" 2>/dev/null | head -1)"
[ -n "$vendedor" ] || falha "no initial password shown for the new shop's seller"
pdvquarv novo "$(printf '%s\n' "$vendedor" | awk '{ print $2 }')" "$(printf '%s\n' "$vendedor" | awk '{ print $NF }')"
vovozez novo
conferir_logs "$raiz/casa"
conferir_instalacao
guardar
echo "ok"
