#!/usr/bin/env bash
# Two accounts of one station on one database file, as a shop sets it up: the
# installed copy (cmake --install into the test's prefix, naming a group of
# the test's for the programs' users, which the install makes), the database
# in a folder of that group,
# named for everyone in the machine-wide settings, and each account started
# as the user does (offscreen, driven by a step file):
#   - ana's QUARVERP and bia's QUARVERP open it at once, each reaching its
#     main window with no message;
#   - their engines meet the same locks: a row ana's transaction holds is met
#     by bia's as "update conflicts with concurrent update" (each on the
#     engine root and lock folder her own program uses, read from its open
#     files), and what ana commits is what the row holds after;
#   - root's unattended ARQUIVEX run, whose engine may not share the group's
#     lock folder, is refused while ana's program holds the file, naming her
#     account, and backs it up (its own alone, 0600) once she has closed it;
#   - ana's QUARVERP registers the counter's operator (a master), a
#     supplier and a product, and counts 10 of it in a stock adjustment;
#     then she counts it again (12) and leaves the count open while bia's
#     PDVQUARV sells 3 of it in cash, and saves it after the sale: both
#     counts and the sale are there as made, the product's stock
#     (PRODUTOS.ESTOQUEC and SP_ESTOQUEPRO) is what those rows say, and each
#     program told exactly the messages a new shop is told;
#   - the database passes the engine's full validation (gfix -v -full);
#   - no file the programs left in the accounts' and the machine's folders is
#     readable by other accounts.
# Run as root only (it makes the group and two users, and takes them away);
# elsewhere it is skipped. The pictures and the step logs stay in
# build/test-output/contas-estacao. Run by CTest through cmake/pastas-teste.sh.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
iniciar_contas contas-estacao "$@"
grupo="qcg$sufixo" ana="qca$sufixo" bia="qcb$sufixo"
pids=()
limpar() {
  matar_filhos "${pids[@]}"
  remover_contas "$ana" "$bia"
}
trap limpar EXIT
guardar() { guardar_contas; }

# The install, as the README gives it, naming a group that does not exist
# yet: it makes it.
chmod 755 "$raiz"
prefixo="$raiz/prefixo"
getent group "$grupo" >/dev/null && falha "the group $grupo exists already"
QUARV_GRUPO="$grupo" "$cmake" --install "$build" --prefix "$prefixo" >"$raiz/instalacao.saida" 2>&1 ||
  falha "the install failed"
getent group "$grupo" >/dev/null || falha "the install did not make the missing group $grupo: $(grep -i group "$raiz/instalacao.saida")"
useradd --system --no-create-home --no-user-group --gid nogroup --groups "$grupo" --shell /usr/sbin/nologin "$ana" &&
  useradd --system --no-create-home --no-user-group --gid nogroup --groups "$grupo" --shell /usr/sbin/nologin "$bia" ||
  falha "the users could not be made"
maquina="$prefixo/etc/xdg"
pasta="$maquina/Teralim Rudaziza"
[ "$(stat -c '%G %a' "$pasta/travas" 2>&1)" = "$grupo 2770" ] ||
  falha "the install made no lock folder of the group: $(stat -c '%U:%G %a' "$pasta/travas" 2>&1)"

locpath="$(localidade_legivel "$raiz/locale")"
contas_da_estacao "$ana" "$bia" root
como() { como_conta "$@"; }

# The shop's database, in the group's folder, named in the machine-wide
# settings by the administrator.
comum="$raiz/comum"
mkdir -p "$comum" && chgrp "$grupo" "$comum" && chmod 2770 "$comum"
banco="$comum/QUARV.FDB"
senha=segredo
como "$ana" env QUARV_SENHA_INICIAL="$senha" "$prefixo/bin/quarv-schema" criar "$banco" >"$raiz/schema.saida" 2>&1 ||
  falha "the database could not be made: $(tail -3 "$raiz/schema.saida")"
mkdir -p "$pasta/QUARVERP"
printf '[Configura\xe7\xf5es]\r\nTipoServidor=0\r\ndb_Protocolo=0\r\nCaminhoBD=%s\r\n' "$banco" > "$pasta/QUARVERP/QUARVERP.ini"

# QUARVERP of the account ($1), the run named $2, held open at its main
# window until the file $raiz/$2.fim appears.
abrir() {
  local u="$1" nome="$2"
  cat > "$raiz/$nome.roteiro" <<PASSOS
janela FormAcesso
texto edMatricula ADMIN
texto edSenha $senha
clique BtOK
janela FormPrincipal
foto $nome.png
aguarda $raiz/$nome.fim
fim
PASSOS
  chmod 644 "$raiz/$nome.roteiro"
  : > "$raiz/$nome.log"
  chmod 666 "$raiz/$nome.log"
  COMO_EXEC=1 como "$u" QUARV_ROTEIRO="$raiz/$nome.roteiro" QUARV_ROTEIRO_LOG="$raiz/$nome.log" \
    "$prefixo/bin/QUARVERP" >"$raiz/$nome.saida" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 1200); do
    grep -q "^ok foto" "$raiz/$nome.log" && return 0
    grep -q "^FALHA" "$raiz/$nome.log" && falha "$nome: $(grep "^FALHA" "$raiz/$nome.log")"
    kill -0 "${pids[-1]}" 2>/dev/null || falha "$nome: QUARVERP ended before its main window"
    sleep 0.1
  done
  falha "$nome: no main window within two minutes"
}
fechar() {
  local nome="$1"
  pid="$2"
  touch "$raiz/$nome.fim"
  esperar_passos "$raiz/$nome.log" "$nome"
  grep -q "^mensagem:" "$raiz/$nome.log" && falha "$nome: $(grep "^mensagem:" "$raiz/$nome.log")"
  return 0
}
# The lock folder the engine of a running process ($1) uses, from the lock
# table it maps.
pasta_travas() {
  local f
  f="$(sed -n 's|^[^/]*\(/.*/fb_lock_.*\)$|\1|p' /proc/"$1"/maps 2>/dev/null | head -1)"
  [ -n "$f" ] && dirname "$f"
}

abrir "$ana" ana
pid_ana="${pids[-1]}"
abrir "$bia" bia
pid_bia="${pids[-1]}"
travas_ana="$(pasta_travas "$pid_ana")" || falha "ana's QUARVERP holds no lock file of the engine"
travas_bia="$(pasta_travas "$pid_bia")" || falha "bia's QUARVERP holds no lock file of the engine"

# isql on the engine a program of the account ($1) runs: its engine root and
# its lock folder ($2).
isql_como() {
  local u="$1" travas="$2"
  shift 2
  como "$u" FIREBIRD="$raiz/execucao-$u/firebird-compartilhado" FIREBIRD_LOCK="$travas" \
    isql-fb -q -user SYSDBA "$@" "$banco"
}
isql_fundo() {
  local u="$1" travas="$2"
  shift 2
  COMO_EXEC=1 como "$u" FIREBIRD="$raiz/execucao-$u/firebird-compartilhado" FIREBIRD_LOCK="$travas" \
    isql-fb -q -user SYSDBA "$@" "$banco"
}
# ana holds the company's row in a transaction of hers; bia, meanwhile,
# changes it without waiting.
mkfifo "$raiz/ana.sql"
chmod 666 "$raiz/ana.sql"
isql_fundo "$ana" "$travas_ana" < "$raiz/ana.sql" >"$raiz/isql-ana.saida" 2>&1 &
pids+=($!)
pid_isql=$!
exec 7>"$raiz/ana.sql"
echo "update PARAMETROS set NOMEEMPRESA = 'DA ANA' where EMPRESA = 1;" >&7
sleep 2
printf '%s\n' "set transaction no wait;" "update PARAMETROS set NOMEEMPRESA = 'DA BIA' where EMPRESA = 1;" "commit;" |
  isql_como "$bia" "$travas_bia" >"$raiz/isql-bia.saida" 2>&1
echo "commit;" >&7
exec 7>&-
wait "$pid_isql"
grep -q "update conflicts with concurrent update" "$raiz/isql-bia.saida" ||
  falha "bia's transaction did not meet ana's lock on the row (lock folders: $travas_ana and $travas_bia): $(cat "$raiz/isql-bia.saida")"
nome="$(echo "select NOMEEMPRESA from PARAMETROS where EMPRESA = 1;" | isql_como "$bia" "$travas_bia" 2>&1 | grep -o "DA [A-Z]*")"
[ "$nome" = "DA ANA" ] || falha "the row holds \"$nome\" after ana committed \"DA ANA\""
fechar bia "$pid_bia"

# root's unattended run, while ana's program holds the file: refused, naming
# her account.
mkdir -p "$pasta/ARQUIVEX" "$raiz/copias"
chmod 700 "$raiz/copias"
printf '[Geral]\r\nQtdAgendamentos=1\r\n[1]\r\nBancoDados=%s\r\nDestino=%s\r\nPreservar=2\r\nZip=0\r\n' \
  "$banco" "$raiz/copias" > "$pasta/ARQUIVEX/ARQUIVEX.ini"
chmod 600 "$pasta/ARQUIVEX/ARQUIVEX.ini"
como root "$prefixo/bin/ARQUIVEX" /EXECUTAR >"$raiz/arquivex-1.saida" 2>&1 &&
  falha "root's backup ran beside ana's program on engines of different locks"
grep -rqF "está aberto pela conta $ana" "$raiz/casa-root" "$raiz/arquivex-1.saida" ||
  falha "root's refusal does not name ana's account: $(cat "$raiz/arquivex-1.saida"; find "$raiz/casa-root" -name '*.log' -exec cat {} +)"
ls "$raiz/copias"/*.fbk >/dev/null 2>&1 && falha "root's refused run left a backup"
fechar ana "$pid_ana"
como root "$prefixo/bin/ARQUIVEX" /EXECUTAR >"$raiz/arquivex-2.saida" 2>&1 ||
  falha "root's backup failed once the file was closed: $(cat "$raiz/arquivex-2.saida")"
# (The backup's group, root's, reaches no folder of the database: it is root's alone.)
[ "$(stat -c '%a' "$raiz"/copias/*.fbk 2>&1)" = 600 ] || falha "the backup is not 0600: $(ls -l "$raiz/copias")"

# ---- A counter's sale and a stock count of the same product at once ----------
# A run of a program ($3, installed) of the account ($1), named $2, driven
# by the step file read from the input (@RAIZ@ there is the test's folder);
# the passwords the windows tell go to its .senhas file in the account's
# runtime folder. The station's printer queue stands in $raiz/bin ("lpstat"
# names it, "lp" keeps each job in $raiz/impressoes).
mkdir -p "$raiz/bin" "$raiz/impressoes"
chmod 777 "$raiz/impressoes"
printf '#!/bin/sh\necho Relatorios\n' > "$raiz/bin/lpstat"
printf '#!/bin/sh\nfor a; do f="$a"; done\ncp "$f" "%s/impressoes/impressao-$(date +%%s%%N).pdf"\n' "$raiz" > "$raiz/bin/lp"
chmod 755 "$raiz/bin" "$raiz"/bin/*
# A shop's screen (the offscreen platform's own is 800 x 800): the sale
# screen opens maximised on it.
printf '{"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "dpr": 1}]}\n' \
  > "$raiz/telas.json"
chmod 644 "$raiz/telas.json"
rodar() {
  local u="$1" nome="$2" programa="$3"
  sed "s|@RAIZ@|$raiz|g" > "$raiz/$nome.roteiro"
  chmod 644 "$raiz/$nome.roteiro"
  : > "$raiz/$nome.log"
  chmod 666 "$raiz/$nome.log"
  COMO_EXEC=1 como "$u" PATH="$raiz/bin:/usr/local/bin:/usr/bin:/bin" QT_QPA_PLATFORM="offscreen:configfile=$raiz/telas.json" \
    QUARV_ROTEIRO="$raiz/$nome.roteiro" \
    QUARV_ROTEIRO_LOG="$raiz/$nome.log" QUARV_ROTEIRO_SENHAS="$raiz/execucao-$u/$nome.senhas" \
    "$prefixo/bin/$programa" >"$raiz/$nome.saida" 2>&1 &
  pids+=($!)
}
# Waits for the step "foto $2.png" of the run $1.
ponto() {
  local log="$raiz/$1.log" p="$3"
  for _ in $(seq 1 1800); do
    grep -q "^ok foto $2.png$" "$log" && return 0
    grep -q "^FALHA" "$log" && falha "$1: $(grep "^FALHA" "$log")"
    kill -0 "$p" 2>/dev/null || falha "$1: the program ended before the step $2"
    sleep 0.1
  done
  falha "$1: no step $2 within three minutes"
}
seguir() { touch "$raiz/$1.ok"; chmod 644 "$raiz/$1.ok"; }
# A query on the database through the engine the programs of the station
# use (its lock folder $travas_estoque), one "COLUMN value" a line.
consulta() {
  printf 'set list on;\n%s\n' "$1" | como "$ana" FIREBIRD="$raiz/execucao-$ana/firebird-compartilhado" \
    FIREBIRD_LOCK="$travas_estoque" isql-fb -q -ch UTF8 -user SYSDBA "$banco" 2>&1 | sed -e 's/[[:space:]]\+/ /g' -e 's/ $//' |
    grep -v '^$'
}
valor() { consulta "$1" | awk -v c="$2" '$1 == c { $1 = ""; sub(/^ +/, ""); print; exit }'; }

# ana registers the product and counts 10 of it in a stock adjustment (the
# company's access code set at the first one); then she begins a second
# count of it, 12 on the shelf, and leaves it open.
mkdir -p "$pasta/PDVQUARV"
printf '[Configura\xe7\xf5es]\r\nTipoServidor=0\r\ndb_Protocolo=0\r\nCaminhoBD=%s\r\n' "$banco" > "$pasta/PDVQUARV/PDVQUARV.ini"
codigo_ajuste=4321
entrada_ana="janela FormAcesso
texto edMatricula ADMIN
texto edSenha $senha
clique BtOK
janela FormPrincipal"
# The counter's operator, a master (he sets the counter's printer up).
rodar "$ana" ana-cadastros QUARVERP <<PASSOS
$entrada_ana
$(passos_funcionario | sed 's/^marca chkFuncionario sim$/&\nmarca chkUsuario sim\nmarca chkMaster sim/')
$(passos_fornecedor)
$(passos_cadastros_basicos)
janela FormPrincipal
foto c1-cadastros.png
fim
PASSOS
pid="${pids[-1]}"
esperar_passos "$raiz/ana-cadastros.log" ana-cadastros
travas_estoque="$pasta/travas"
fornecedor="$(valor "select CODIGO from PESSOAS where NOME_RAZAOSOCIAL = 'ATACADO BOM PRECO LTDA';" CODIGO)"
matricula="$(valor "select F.MATRICULA from FUNCIONARIOS F join PESSOAS P on P.CODIGO = F.CODIGO
  where P.NOME_RAZAOSOCIAL = 'JOSE DA SILVA VENDEDOR';" MATRICULA)"
senha_vendedor="$(grep -o "Senha inicial: [^ ]*" "$raiz/execucao-$ana/ana-cadastros.senhas" 2>/dev/null | head -1 | cut -d' ' -f3)"
[ -n "$fornecedor" ] && [ -n "$matricula" ] && [ -n "$senha_vendedor" ] ||
  falha "the supplier, the counter's operator or his password are missing: $(consulta "select CODIGO, NOME_RAZAOSOCIAL from PESSOAS;")"
rodar "$ana" ana-estoque QUARVERP <<PASSOS
$entrada_ana
menu ProdutosServios1
janela FormProdutos
$(passos_produto 'ARROZ TIPO 1 5KG' 1 10063021 "$fornecedor" 15 25)
janela FormPrincipal
menu AjustedeEstoque1
janela FormAjuste
clique BtNovo
janela FormSenha
texto edCodigoAcesso $codigo_ajuste
texto edConfirmacao $codigo_ajuste
clique btnOk
janela FormAjuste
espera 500
texto edProduto 10*1
tecla Enter edProduto
espera 500
clique BtGravar
espera 1000
foto e1-entrada.png
aguarda @RAIZ@/e1-entrada.ok
clique BtNovo
janela FormSenha
texto edCodigoAcesso $codigo_ajuste
clique btnOk
janela FormAjuste
espera 500
texto edProduto 12*1
tecla Enter edProduto
espera 500
foto e2-contagem-aberta.png
aguarda @RAIZ@/e2-contagem-aberta.ok
clique BtGravar
espera 1500
foto e3-contagem-gravada.png
aguarda @RAIZ@/e3-contagem-gravada.ok
fim
PASSOS
pid_estoque_ana="${pids[-1]}"
ponto ana-estoque e1-entrada "$pid_estoque_ana"
travas_estoque="$(pasta_travas "$pid_estoque_ana")" || falha "ana's QUARVERP holds no lock file of the engine"
produto="$(valor "select CODIGO from PRODUTOS where DESCRICAO = 'ARROZ TIPO 1 5KG';" CODIGO)"
[ -n "$produto" ] || falha "ana's product was not registered: $(consulta "select CODIGO, DESCRICAO from PRODUTOS;")"
[ "$(valor "select ESTOQUEC from PRODUTOS where CODIGO = '$produto';" ESTOQUEC)" = 10.0000 ] ||
  falha "the first count did not give the product its stock: $(consulta "select * from ITAJUSTE;")"
seguir e1-entrada
ponto ana-estoque e2-contagem-aberta "$pid_estoque_ana"

# Meanwhile bia's PDVQUARV sells three of it in cash.
rodar "$bia" bia-venda PDVQUARV <<PASSOS
janela FAcesso
texto edMatricula $matricula
texto edSenha $senha_vendedor
clique BTOK
janela FTelaPrinc
menu MenuFiscal/Configurar...
janela FConfiguracoes
item cbProtocolo (Gráfico)
item cbImpressora Relatorios
clique btnOK
janela FTelaPrinc
$(passos_venda_balcao "3*$produto" 1 75)
janela FTelaPrinc
foto v1-vendido.png
aguarda @RAIZ@/v1-vendido.ok
fim
PASSOS
pid_venda_bia="${pids[-1]}"
ponto bia-venda v1-vendido "$pid_venda_bia"
seguir v1-vendido
pid="$pid_venda_bia"
esperar_passos "$raiz/bia-venda.log" bia-venda
# ana's count saved after the sale.
seguir e2-contagem-aberta
ponto ana-estoque e3-contagem-gravada "$pid_estoque_ana"
# What each save wrote is there: both counts (the second one's computed
# stock the one of before the sale, when it was counted) and the sale, with
# its payment.
movimentos="$(consulta "select A.NUMERO || ':' || I.PRODUTO || ':' || I.ESTOQUEATUAL || ':' || I.ESTOQUEREAL || ':'
    || coalesce(A.RESPONSAVEL, 0) AJ from AJUSTE A join ITAJUSTE I on I.NUMERO = A.NUMERO order by A.NUMERO, I.ITEM;
  select V.NUMERO || ':' || I.PRODUTO || ':' || I.QUANT || ':' || cast(I.FATOR_UNIDADE as numeric(18,4)) || ':'
    || V.TOTALGERAL || ':' || (select cast(list(VA.FORMA_PAGAMENTO || '/' || VA.VALOR_RECEBIDO) as varchar(200))
    from VENDA_AVISTA VA where VA.NUMERO = V.NUMERO) VD
    from VENDAS V join ITVENDA I on I.NUMERO = V.NUMERO where V.TIPO = 'V' order by V.NUMERO, I.ITEM;")"
printf '%s\n' "$movimentos" > "$raiz/estoque.saida"
responsavel="$(valor "select F.CODIGO from FUNCIONARIOS F where F.MATRICULA = 'ADMIN';" CODIGO)"
[ "$(printf '%s\n' "$movimentos" | sed -n 's/^AJ //p')" = "1:$produto:0.0000:10.0000:${responsavel:-0}
2:$produto:10.0000:12.0000:${responsavel:-0}" ] || falha "ana's counts are not what she saved:"$'\n'"$movimentos"
[ "$(printf '%s\n' "$movimentos" | sed -n 's/^VD //p')" = "1:$produto:3.0000:1.0000:75.0000:1/75.0000" ] ||
  falha "bia's sale is not what she made:"$'\n'"$movimentos"
# The product's stock, as the product row shows it and as the stock
# procedure sums it, is what the rows say: each count's difference in, the
# sale's quantity (in base units) out.
esperado="$(printf '%s\n' "$movimentos" | LC_ALL=C awk -F: '
  /^AJ / { e += $4 - $3 } /^VD / { e -= $3 * $4 } END { printf "%.4f", e }')"
estoque="$(consulta "select ESTOQUEC from PRODUTOS where CODIGO = '$produto';
  select ESTOQUE PROCEDIMENTO from SP_ESTOQUEPRO('P', null, '$produto', null, null, null, 'S', 'S', 'S');")"
printf '%s\n' "$estoque" >> "$raiz/estoque.saida"
[ "$estoque" = "ESTOQUEC $esperado
PROCEDIMENTO $esperado" ] || falha "the product's stock is not the $esperado its rows say:"$'\n'"$estoque"$'\n'"$movimentos"
seguir e3-contagem-gravada
pid="$pid_estoque_ana"
esperar_passos "$raiz/ana-estoque.log" ana-estoque
# Each program told only what a new shop is told: the operator's password,
# the approximate taxes not set up, the counter without a certificate (its
# NFC-e waits); no conflict met.
conferir_mensagens ana-cadastros "$(cat "$raiz/ana-cadastros.log")" "Novo usuário cadastrado /  / Matrícula: $matricula / Senha inicial: ****"
conferir_mensagens ana-estoque "$(cat "$raiz/ana-estoque.log")" ""
conferir_mensagens bia-venda "$(cat "$raiz/bia-venda.log")" "Método de cálculo do valor aproximado dos tributos incidentes, obrigatório pela Lei Federal 12.741/2012, encontra-se DESATIVADO no sistema. / Informações de tributos aproximados não serão exibidos.
ATENÇÃO /  / A impressão do valor aproximado dos tributos em documentos fiscais de venda a consumidor final é obrigatória pela Lei Federal nº 12.741/2012. / O método de cálculo do valor aproximado encontra-se DESATIVADO no sistema. / Acesse o menu Manutenção -> Parâmetros -> Fiscal e informe o método de cálculo. / Clique em OK para continuar sem a impressão do valor aproximado dos tributos.
Certificado digital não informado"
# The counter has no certificate: the sale's NFC-e is left for later, logged.
erros_esperados=('EmitirNFCePDV \[1\]: Certificado digital não informado$')

validacao="$(FIREBIRD_LOCK="$raiz/execucao-root" gfix -v -full -user SYSDBA "$banco" 2>&1)" ||
  falha "gfix could not validate the database: $validacao"
[ -z "$validacao" ] || falha "gfix reports: $validacao"

conferir_logs "$raiz/casa-$ana" "$raiz/casa-$bia"
conferir_privados "$raiz/casa-$ana" "$raiz/casa-$bia" "$pasta"
guardar
echo "ok"
