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
#     account, and backs it up (0640) once she has closed it;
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
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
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
[ "$(stat -c '%a' "$raiz"/copias/*.fbk 2>&1)" = 640 ] || falha "the backup is not 0640: $(ls -l "$raiz/copias")"

validacao="$(FIREBIRD_LOCK="$raiz/execucao-root" gfix -v -full -user SYSDBA "$banco" 2>&1)" ||
  falha "gfix could not validate the database: $validacao"
[ -z "$validacao" ] || falha "gfix reports: $validacao"

conferir_logs "$raiz/casa-$ana" "$raiz/casa-$bia"
conferir_privados "$raiz/casa-$ana" "$raiz/casa-$bia" "$pasta"
guardar
echo "ok"
