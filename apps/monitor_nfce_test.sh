#!/usr/bin/env bash
# A counter's NFC-e put in offline contingency by the counter itself (the
# authority out of reach) while QUARVERP's "Monitor NFC-e", opened from its
# menu, stays open, as the office of a shop keeps it, on the interval of its
# pending notes a new database gives it ("nfce.auto_autorizar_pendentes_tempo",
# 5 minutes, which no window sets): its first tick tries the note and meets
# the authority still out of reach; the authority answers again, and the
# next tick, behind the login the idle station has shown meanwhile, sends
# it, without the monitor being opened again. As ordinary users on the
# installed copy ($2,
# the prefix; the authority's services table put beside the programs by
# the administrator), offscreen, each start driven by one step file; the
# fake tax authority ($3) a process of its own, made unreachable (every
# connection dropped in its handshake) and reachable again by signals. With
# "anterior" ($5) the shop's database is the previous release's
# (quarv_loja_anterior, $4), updated by QUARVERP's first start on it as the
# README says. The note's state, key and protocol are read by a query of
# this script's, and held to the authority's own record: the contingency
# document's key authorised with that protocol, received once. The step
# files, logs, pictures and queries stay in build/test-output/monitor-nfce.
# Run as root, the programs run as "nobody".
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
autoridade_falsa="$3"
loja_anterior="${4:-}"
anterior="${5:-}"
saida="${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/monitor-nfce${anterior:+-anterior}"
raiz="$(mktemp -d /tmp/quarv-monitor-nfce.XXXXXX)" || exit 1
pid=""
pid_pdv=""
pid_erp=""
pid_autoridade=""
trap 'matar_filhos "$pid" "$pid_pdv" "$pid_erp"
  [ -n "$pid_autoridade" ] && kill "$pid_autoridade" 2>/dev/null
  wait 2>/dev/null; remover_copia_da_instalacao "$raiz/prefixo"; rm -rf "$raiz"' EXIT
guardar() {
  [ -n "${QUARV_TEST_OUTPUT_DIR:-}" ] || return 0
  rm -rf "$saida"
  mkdir -p "$saida/logs" "$saida/autoridade"
  cp -r "$raiz"/fotos/* "$raiz"/*.log "$raiz"/*.roteiro "$raiz"/*.saida "$raiz"/conferencias.txt "$saida"/ 2>/dev/null
  cp "$raiz"/autoridade/*.txt "$saida/autoridade/" 2>/dev/null
  find "$raiz/casa" -name '*.log' -exec cp {} "$saida/logs/" \; 2>/dev/null
  return 0
}

chmod 755 "$raiz"
mkdir -p "$raiz"/{casa,execucao,temp,fotos,maquina,arquivos,autoridade,bin}
usuario_da_instalacao "$2"
pasta_maquina_do_grupo "$raiz/maquina"
programas="$prefixo_instalado/lib/quarv"
iniciar_autoridade_falsa "$autoridade_falsa" "$raiz/autoridade" "$programas/Schemas/NFe"
copia_da_instalacao "$raiz/prefixo" "$raiz/autoridade/REZoNFeServicos.ini"
programas="$prefixo_instalado/lib/quarv"
# The station's printer queue: the counter's DANFCE goes there.
printf '#!/bin/sh\necho Relatorios\n' > "$raiz/bin/lpstat"
printf '#!/bin/sh\nfor a; do f="$a"; done\ncp "$f" "%s/arquivos/impressao-$(date +%%s%%N).pdf"\n' "$raiz" > "$raiz/bin/lp"
chmod 755 "$raiz"/bin/*
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$raiz"/{casa,execucao,temp,fotos,arquivos}
  como() { env -u FAKETIME_SHARED -u LD_PRELOAD setpriv --reuid=65534 --regid=65534 --clear-groups -- env ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} "$@"; }
else
  como() { "$@"; }
fi
chmod 700 "$raiz/execucao"
locpath="$(localidade_legivel "$raiz/locale")"
printf '{"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "dpr": 1}]}\n' \
  > "$raiz/telas.json"
chmod 644 "$raiz/telas.json"
ambiente=(env -i "${relogio[@]}" PATH="$raiz/bin:/usr/local/bin:/usr/bin:/bin" HOME="$raiz/casa" USER=nobody
  LANG="${LANG:-pt_BR.UTF-8}" ${LC_ALL:+LC_ALL="$LC_ALL"} ${locpath:+LOCPATH="$locpath"}
  XDG_RUNTIME_DIR="$raiz/execucao" XDG_CONFIG_DIRS="$raiz/maquina" TMPDIR="$raiz/temp"
  QUARV_SCREENSHOT_DIR="$raiz/fotos" QT_QPA_PLATFORM="offscreen:configfile=$raiz/telas.json")
banco="$raiz/casa/.local/share/Teralim Rudaziza/QUARVERP/DADOS/QUARV.FDB"
: > "$raiz/conferencias.txt"

sql() {
  printf 'set list on;\n%s\n' "$1" | como "${ambiente[@]}" FIREBIRD="$raiz/execucao/firebird-compartilhado" \
    FIREBIRD_LOCK="$(travas_dos_programas "$raiz/maquina" "$raiz/execucao")" isql-fb -q -ch UTF8 -user SYSDBA "$banco" 2>&1
}
valor_sql() { sql "$1" | awk -v c="$2" '$1 == c { $1 = ""; sub(/^ +/, ""); print; exit }'; }
# Starts an installed program ($2) on the step file read from the input; $1
# the run's name.
iniciar() {
  local nome="$1" programa="$instalado/$2"
  sed "s|@RAIZ@|$raiz|g" > "$raiz/$nome.roteiro"
  chmod 644 "$raiz/$nome.roteiro"
  : > "$raiz/$nome.log"
  chmod 666 "$raiz/$nome.log"
  como "${ambiente[@]}" QUARV_ROTEIRO="$raiz/$nome.roteiro" QUARV_ROTEIRO_LOG="$raiz/$nome.log" \
    QUARV_ROTEIRO_SENHAS="$raiz/execucao/$nome.senhas" "$programa" >"$raiz/$nome.saida" 2>&1 &
  pid=$!
}
# Waits for the step "foto $2.png" of the run $1 ($3 says what for), checks
# the query $4 answers the lines of $5 and lets the program go on.
conferir() {
  local nome="$1" marca="$2" oque="$3" consulta="$4" esperado="$5" log="$raiz/$1.log" obtido
  esperar_foto "$marca" "$oque"
  obtido="$(sql "$consulta" | sed -e 's/[[:space:]]\+/ /g' -e 's/ $//' | grep -v '^$')"
  { echo "== $marca: $oque"; echo "$consulta"; echo "$obtido"; } >> "$raiz/conferencias.txt"
  while IFS= read -r linha; do
    [ -z "$linha" ] && continue
    echo "$obtido" | grep -qxF "$linha" || falha "$oque: no \"$linha\" in: $obtido"
  done <<< "$esperado"
  touch "$raiz/$marca.ok"
  chmod 644 "$raiz/$marca.ok"
}
# The sale's model-65 note as the database holds it.
nota_da_venda() {
  sql "select N.NFE_TIPO_EMISSAO TIPO, N.NFE_CHAVE CHAVE, coalesce(N.NFE_PROTOCOLO_AUTORIZACAO, '-') PROTOCOLO,
    iif(N.REPOSITORIO_ID is null, 'N', 'S') XML, N.SITUACAO from NOTASFISCAIS N
    join VENDAS_NOTASFISCAIS VN on VN.ID_NOTAFISCAL = N.ID_NOTAFISCAL where VN.NUMERO = $1 and N.MODELO = '65';" |
    sed -e 's/[[:space:]]\+/ /g' -e 's/ $//' | grep -v '^$'
}

# ---- The shop's registers and the company's fiscal data, in QUARVERP ------------------
if [ -z "$anterior" ]; then
  # A new database: the first user, the registers a product needs, the
  # product.
  passos_loja() {
    printf 'resposta Não Cadastrar agora a conta bancária da loja\njanela FormPrincipal\n'
    passos_funcionario
    passos_cliente
    passos_fornecedor
    passos_cadastros_basicos
    printf 'janela FormPrincipal\nmenu ProdutosServios1\njanela FormProdutos\n'
    passos_produto 'ARROZ TIPO 1 5KG' 1 10063021 4 15 25
  }
else
  # The previous release's database where a new one would be: the first
  # start updates it. Its shop's product gets the tax rule and the NCM an
  # NFC-e needs, which that release's data lacks.
  como mkdir -p "$(dirname "$banco")"
  como "${ambiente[@]}" QUARV_SENHA_INICIAL=segredo "$loja_anterior" criar "$banco" "$raiz/casa/vovozez.fdb" \
    > "$raiz/loja-anterior.saida" 2>&1 || falha "the previous release's database: $(cat "$raiz/loja-anterior.saida")"
  passos_loja() {
    passos_entrada ADMIN segredo
    passos_tributacao
    cat <<'PASSOS'
janela FormPrincipal
menu ProdutosServios1
janela FormProdutos
clique BtPesquisar
janela FormPesquisar
espera 300
item CBCampoPesq Descrição
texto edPesquisa ARROZ TIPO 1 5KG
clique BtPesquisar
espera 800
clique btnOK
janela FormProdutos
espera 300
clique BtAlterar
espera 300
texto FrameTributacao/edCodigo 1
tecla Tab
texto edNCM 10063021
clique BtGravar
espera 1000
PASSOS
  }
fi
iniciar quarverp QUARVERP <<PASSOS
$(passos_loja)
$(passos_dados_fiscais)
clique BtGravar
espera 1000
janela FormPrincipal
foto 0-cadastros.png
aguarda 0-cadastros.ok
fim
PASSOS
pid_erp=$pid
conferir quarverp 0-cadastros "the registers and the fiscal data" \
  "select count(*) PRODUTOS from PRODUTOS where DESCRICAO = 'ARROZ TIPO 1 5KG' and NCM = '10063021';
   select VERSAO_BANCO from GERAL;" "PRODUTOS 1
VERSAO_BANCO $(sed -n 's/^project(quarv VERSION \([0-9.]*\).*/\1/p' "$1/CMakeLists.txt")"
esperar_passos "$raiz/quarverp.log" quarverp
pid_erp=""
if [ -z "$anterior" ]; then
  matricula=1
  senha="$(grep -o "Senha inicial: [^ ]*" "$raiz/execucao/quarverp.senhas" | head -1 | cut -d' ' -f3)"
  [ -n "$senha" ] || falha "no initial password shown for the operator"
  senha_pdv="$senha"
else
  matricula=ADMIN
  senha=segredo
  senha_pdv=caixa-1
fi
produto="$(valor_sql "select CODIGO from PRODUTOS where DESCRICAO = 'ARROZ TIPO 1 5KG';" CODIGO)"
[ -n "$produto" ] || falha "no product"

# ---- The office opens the monitor and keeps it open ---------------------------------
# It stays open for the rest of the run: each "aguarda" below is let go by
# this script, the last once the note is authorised.
iniciar quarverp-monitor QUARVERP <<PASSOS
$(passos_entrada "$matricula" "$senha")
janela FormPrincipal
menu MonitorNFCe1
janela FormMonitorNFe
espera 500
foto 1-monitor.png
aguarda 1-monitor.ok
$(for i in $(seq 1 13); do printf 'aguarda 3-espera-%s.ok\n' "$i"; done)
janela FormMonitorNFe
foto 4-autorizada.png
aguarda 4-autorizada.ok
# The station locked itself after five idle minutes (a new database's idle
# time): the login has waited over the monitor since about its first tick.
janela FormAcesso
$(passos_entrada "$matricula" "$senha")
janela FormMonitorNFe
clique btnFechar
janela FormPrincipal
fim
PASSOS
pid_erp=$pid
log="$raiz/quarverp-monitor.log"
esperar_foto 1-monitor "the monitor opened from the menu"
aberto=$(date +%s)
# Each wait of the monitor's steps is let go within three minutes of the
# last: the first now, the others once the sale is made, a minute apart.
deixar() { touch "$raiz/$1.ok"; chmod 644 "$raiz/$1.ok"; }
deixar 1-monitor
deixar 3-espera-1

# ---- A counter sale while the authority is out of reach -----------------------------
kill -USR1 "$pid_autoridade" || falha "the authority could not be put out of reach"
iniciar pdvquarv PDVQUARV <<PASSOS
janela FAcesso
texto edMatricula 1
texto edSenha $senha_pdv
clique BTOK
janela FTelaPrinc
menu MenuFiscal/Configurar...
janela FConfiguracoes
item cbProtocolo (Gráfico)
item cbImpressora Relatorios
clique btnOK
janela FTelaPrinc
$(passos_venda_balcao $produto 1 30)
janela FTelaPrinc
foto 2-contingencia.png
aguarda 2-contingencia.ok
fim
PASSOS
pid_pdv=$pid
log="$raiz/pdvquarv.log"
esperar_foto 2-contingencia "the counter's sale"
venda="$(valor_sql "select max(NUMERO) N from VENDAS where TIPO = 'V';" N)"
[ -n "$venda" ] || falha "the counter's sale was not saved"
nota="$(nota_da_venda "$venda")"
{ echo "== 2-contingencia: sale $venda's NFC-e"; echo "$nota"; } >> "$raiz/conferencias.txt"
chave="$(echo "$nota" | awk '$1 == "CHAVE" { print $2 }')"
[ "${#chave}" = 44 ] && echo "$nota" | grep -qx "TIPO 9" && echo "$nota" | grep -qx "XML S" &&
  echo "$nota" | grep -qx "PROTOCOLO -" || falha "the counter did not issue its NFC-e in contingency: $nota"
[ "${chave:34:1}" = 9 ] || falha "the contingency note's key $chave is not of an offline emission"
# Its DANFCE, printed at the station's printer, says so.
impresso="$(ls "$raiz/arquivos" | grep '^impressao-' | tail -1)"
[ -n "$impresso" ] || falha "the counter printed no DANFCE"
danfce="$(pdftotext -layout "$raiz/arquivos/$impresso" - 2>&1)" || falha "the DANFCE is no PDF: $danfce"
{ echo "== the DANFCE"; echo "$danfce"; } >> "$raiz/conferencias.txt"
echo "$danfce" | grep -qi "conting" || falha "the DANFCE does not say it was issued in contingency: $danfce"
[ "$(echo "$danfce" | tr -dc '0-9\n' | grep -c "$chave")" -ge 1 ] || falha "the DANFCE does not print the key $chave"
deixar 2-contingencia
esperar_passos "$raiz/pdvquarv.log" pdvquarv
pid_pdv=""
pid=$pid_erp

# ---- The monitor's first tick meets the authority out of reach; its next one sends ----
intervalo="$(valor_sql "select VALOR from CONFIGURACAO where NOME = 'nfce.auto_autorizar_pendentes_tempo';" VALOR)"
[ -z "$intervalo" ] || [ "$intervalo" = 300000 ] ||
  falha "the database sets the monitor's tick to $intervalo ms: this run is of a new shop's, 300000"
numero="$(valor_sql "select N.NUMERO from NOTASFISCAIS N where N.NFE_CHAVE = '$chave';" NUMERO)"
log="$raiz/quarverp-monitor.log"
espera=2
desde=$(date +%s)
# Waits, a while at most ($1 seconds after the monitor opened), until $2
# (a command) holds, letting each wait of the monitor's steps go a minute
# after the one before; fails with $3.
esperar_monitor() {
  while ! eval "$2"; do
    [ $(( $(date +%s) - aberto )) -lt "$1" ] || falha "$3"
    if [ "$espera" -le 13 ] && [ $(( $(date +%s) - desde )) -ge $(( (espera - 1) * 60 )) ]; then
      deixar "3-espera-$espera"
      espera=$((espera + 1))
    fi
    grep -q "^FALHA" "$log" && falha "the monitor: $(grep "^FALHA" "$log")"
    sleep 2
  done
}
# The first tick (300 s after the monitor opened) tries the note and is
# refused the connection: the monitor's log says so.
tentou() {
  find "$raiz/casa" -name 'QUARVERP-*.log' -exec grep -h "\[65-[0-9]*-$numero\] : " {} + > "$raiz/tentativas.txt"
  [ -s "$raiz/tentativas.txt" ]
}
esperar_monitor 400 tentou "the monitor's first tick did not try the note within 400 s"
primeiro=$(( $(date +%s) - aberto ))
{ echo "== 3-tick: the monitor's first try, $primeiro s after it opened"; cat "$raiz/tentativas.txt"; } >> "$raiz/conferencias.txt"
# (Measured from the monitor's first picture, taken a moment after its
# timers start: a busy machine may take seconds in between.)
[ "$primeiro" -ge 240 ] || falha "the monitor tried the note $primeiro s after it opened, before its tick"
nota="$(nota_da_venda "$venda")"
echo "$nota" | grep -qx "PROTOCOLO -" || falha "the note was authorised with the authority out of reach: $nota"
# The authority answers again: the next tick, 600 s after the monitor
# opened, behind the station's login, sends it.
kill -USR2 "$pid_autoridade" || falha "the authority could not be brought back"
autorizada() { nota="$(nota_da_venda "$venda")"; echo "$nota" | grep -q "^PROTOCOLO [0-9]"; }
esperar_monitor 720 autorizada "the note waited 720 s with the monitor open and was not authorised: $(nota_da_venda "$venda")"
autorizada=$(( $(date +%s) - aberto ))
{ echo "== 3-tick: the note $autorizada s after the monitor opened"; echo "$nota"; } >> "$raiz/conferencias.txt"
[ "$autorizada" -ge $((primeiro + 240)) ] ||
  falha "the note was authorised $autorizada s after the monitor opened, before the tick after its first try ($primeiro s)"
protocolo="$(echo "$nota" | awk '$1 == "PROTOCOLO" { print $2 }')"
echo "$nota" | grep -qx "CHAVE $chave" || falha "the authorised note is not the contingency document $chave: $nota"
echo "$nota" | grep -qx "SITUACAO 0" || falha "the authorised note is not in the authorised state: $nota"
while [ "$espera" -le 13 ]; do deixar "3-espera-$espera"; espera=$((espera + 1)); done
esperar_foto 4-autorizada "the monitor after its tick"
deixar 4-autorizada
esperar_passos "$log" quarverp-monitor
pid_erp=""

# ---- The authority's own record ------------------------------------------------------
kill "$pid_autoridade"
wait "$pid_autoridade" 2>/dev/null
pid_autoridade=""
grep -qxF "$chave $protocolo" "$raiz/autoridade/autorizadas.txt" ||
  falha "the authority did not authorise $chave under $protocolo: $(cat "$raiz/autoridade/autorizadas.txt")"
grep -qxF "$chave 1" "$raiz/autoridade/recebidas.txt" ||
  falha "the authority did not receive $chave once: $(cat "$raiz/autoridade/recebidas.txt")"
[ "$(wc -l < "$raiz/autoridade/recebidas.txt")" = 1 ] ||
  falha "the authority received other documents: $(cat "$raiz/autoridade/recebidas.txt")"
[ -s "$raiz/autoridade/erros.txt" ] && falha "the authority found: $(cat "$raiz/autoridade/erros.txt")"
guardar
echo "ok: the contingency note $chave authorised ($protocolo) at the monitor's tick, $autorizada s after it opened"
