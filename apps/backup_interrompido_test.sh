#!/usr/bin/env bash
# ARQUIVEX killed in the middle of a backup leaves no file under a backup's
# name that does not restore and keeps the earlier generation; the next run
# completes and removes what the killed one left. Then a zipped entry, of the
# user's database and then of one on the station's Firebird server (whose
# backups the server writes under its own account), killed again and again
# at each stage of its run (writing the backup, zipping it,
# recording the new generation, deleting the one it replaces, and at random
# moments), the kills counted per stage: after each next run the folder
# holds exactly the generations the schedule records, each with its log,
# every file 0640 or stricter, and that run's log says the earlier one was
# cut short; a file the server's service of a killed run makes only during
# the next run is removed by that run. The installed program ($1, the prefix), started as an ordinary
# user (apps/passos-teste.sh: usuario_da_instalacao), on that user's
# database. Run by CTest through cmake/pastas-teste.sh (the program's
# folders in a temporary folder).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
falha() { echo "FALHA: $*"; exit 1; }
usuario_da_instalacao "$1"
arquivex="$instalado/ARQUIVEX"
raiz="$(mktemp -d)"
chmod 755 "$raiz"
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$raiz" "${pasta_srv:-}"' EXIT
pasta_do_usuario "$raiz/usuario"
banco="$raiz/usuario/grande.fdb"
destino="$raiz/usuario/copias"
pasta_do_usuario "$destino"

# A database of some tens of megabytes, with the company row ARQUIVEX reads.
como isql-fb -q -user SYSDBA -password masterkey >/dev/null <<SQL || falha "could not create the database"
create database '$banco' page_size 8192;
create table PARAMETROS (EMPRESA integer not null, CNPJ varchar(18));
insert into PARAMETROS values (1, '11.222.333/0001-81');
create table ITENS (ID integer not null primary key, TEXTO varchar(200));
commit;
set term ^ ;
execute block as declare i integer = 0; begin
  while (i < 120000) do begin
    insert into ITENS values (:i, uuid_to_char(gen_uuid()) || uuid_to_char(gen_uuid()) || uuid_to_char(gen_uuid()) ||
                                  uuid_to_char(gen_uuid()) || uuid_to_char(gen_uuid()));
    i = i + 1;
  end
end^
set term ; ^
commit;
SQL

pasta_ini="$XDG_CONFIG_DIRS/Teralim Rudaziza/ARQUIVEX"
mkdir -p "$pasta_ini"
printf '[Geral]\r\nQtdAgendamentos=1\r\n[1]\r\nBancoDados=%s\r\nDestino=%s\r\nPreservar=2\r\nZip=0\r\n' \
  "$banco" "$destino" > "$pasta_ini/ARQUIVEX.ini"

restaura() {   # every .fbk of the folder restores
  for f in "$destino"/*.fbk; do
    rm -f "$raiz/usuario/restaurado.fdb"
    como gbak -c -user SYSDBA -password masterkey "$f" "$raiz/usuario/restaurado.fdb" >"$raiz/restaura.saida" 2>&1 ||
      falha "$(basename "$f") does not restore: $(tail -3 "$raiz/restaura.saida")"
  done
  rm -f "$raiz/usuario/restaurado.fdb"
}

como "$arquivex" /EXECUTAR >"$raiz/primeira.saida" 2>&1 || falha "the first run failed: $(cat "$raiz/primeira.saida")"
primeiro="$(ls "$destino"/*.fbk)"
[ "$(echo "$primeiro" | wc -l)" -eq 1 ] || falha "the first run left: $primeiro"
sleep 1

# The second run is stopped as soon as its backup has begun, then killed.
"${como[@]}" "$arquivex" /EXECUTAR >/dev/null 2>&1 &
pid=$!
visto=""
for _ in $(seq 1 3000); do
  parcial="$(ls "$destino"/*.parcial 2>/dev/null | head -1)"
  if [ -n "$parcial" ] && [ -s "$parcial" ]; then
    kill -STOP "$pid"; visto=1; break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
[ -n "$visto" ] || falha "the backup ended before it could be interrupted"
kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=""
[ "$(ls "$destino"/*.fbk)" = "$primeiro" ] || falha "the interrupted run left a backup: $(ls "$destino")"
restaura

sleep 1
como "$arquivex" /EXECUTAR >/dev/null 2>&1 || falha "the run after the interrupted one failed"
ls "$destino"/*.parcial >/dev/null 2>&1 && falha "what the interrupted run left is still there"
[ -f "$primeiro" ] || falha "the earlier generation is gone"
[ "$(ls "$destino"/*.fbk | wc -l)" -eq 2 ] || falha "expected two generations: $(ls "$destino")"
restaura

# The zipped entry, in the station's schedule that the user writes (as a user
# of the programs' group does).
zipadas="$raiz/usuario/zipadas"
pasta_do_usuario "$zipadas" "$pasta_ini"
ini="$pasta_ini/ARQUIVEX.ini"
printf '[Geral]\r\nQtdAgendamentos=1\r\n[1]\r\nBancoDados=%s\r\nDestino=%s\r\nPreservar=3\r\nZip=1\r\n' \
  "$banco" "$zipadas" > "$ini"
[ "$(id -u)" = 0 ] && chown 65534 "$ini"
log_programa="$XDG_DATA_HOME/Teralim Rudaziza/ARQUIVEX/ARQUIVEX.log"
interrompidos() { grep -c "foi interrompido" "$log_programa" 2>/dev/null || true; }
# What a kill left: the stage the run was in.
estagio() {
  if ls "$zipadas"/*.fbk.*.parcial >/dev/null 2>&1; then echo backup
  elif ls "$zipadas"/*.zip.*.parcial* >/dev/null 2>&1; then echo compactacao
  elif grep -aq "^BackupEmAndamento=" "$ini"; then echo registro
  elif grep -aq "^BackupDescartar=" "$ini"; then echo descarte
  else echo fora; fi
}
# The run's moment of the stage ($1) has come.
chegou() {
  case "$1" in
    backup) [ -n "$(find "$zipadas" -name '*.fbk.*.parcial' -size +0 2>/dev/null)" ] ;;
    compactacao) ls "$zipadas"/*.zip.*.parcial* >/dev/null 2>&1 ;;
    registro) [ -n "$(find "$zipadas" -name '*.zip' -newer "$raiz/inicio" 2>/dev/null)" ] ;;
    descarte) grep -aq "^BackupDescartar=" "$ini" ;;
  esac
}
# Exactly the recorded generations, each zip with its log, none wider than 0640.
conferir_geracoes() {
  local esperado presentes z abertos
  esperado="$(for z in $(grep -a '^PathBackup_' "$ini" | cut -d= -f2- | tr -d '\r'); do
    echo "$z"; echo "${z%.zip}.log"; done | sort)"
  presentes="$(find "$zipadas" -type f | sort)"
  [ "$esperado" = "$presentes" ] ||
    falha "after the kill at stage $1 the folder does not hold the recorded generations:"$'\n'"recorded: $esperado"$'\n'"found: $presentes"
  abertos="$(find "$zipadas" -type f -perm /g=w,o=rwx -printf '%m %p\n')"
  [ -z "$abertos" ] || falha "files wider than 0640 after the kill at stage $1: $abertos"
}
# The kill loop over the entry of $ini whose folder is $zipadas, named $1:
# each run killed at a stage, then a run to its end, the folder checked.
laco_de_mortes() {
  local alvo e antes depois
  local -A mortes=([backup]=0 [compactacao]=0 [registro]=0 [descarte]=0 [fora]=0)
  como "$arquivex" /EXECUTAR >"$raiz/primeira.saida" 2>&1 || falha "$1: the first run failed: $(cat "$raiz/primeira.saida")"
  conferir_geracoes nenhum
  for alvo in backup compactacao registro descarte aleatorio backup compactacao registro descarte aleatorio \
              registro descarte registro descarte aleatorio aleatorio; do
    sleep 1   # a new backup name
    touch "$raiz/inicio"
    "${como[@]}" "$arquivex" /EXECUTAR >/dev/null 2>&1 &
    pid=$!
    if [ "$alvo" = aleatorio ]; then
      sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
    else
      for _ in $(seq 1 5000); do
        chegou "$alvo" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.002
      done
    fi
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
    e="$(estagio)"
    mortes[$e]=$((mortes[$e] + 1))
    antes="$(interrompidos)"
    sleep 1
    como "$arquivex" /EXECUTAR >"$raiz/apos.saida" 2>&1 || falha "$1: the run after the kill at stage $e failed: $(cat "$raiz/apos.saida")"
    conferir_geracoes "$e"
    depois="$(interrompidos)"
    if [ "$e" = fora ]; then
      [ "$depois" = "$antes" ] || falha "$1: a run that was not cut short is said to have been"
    else
      [ "$depois" = $((antes + 1)) ] || falha "$1: the run after the kill at stage $e does not say the earlier one was cut short"
    fi
  done
  echo "$1: kills per stage: backup ${mortes[backup]}, compactação ${mortes[compactacao]}," \
    "registro ${mortes[registro]}, descarte ${mortes[descarte]}, before or after the run ${mortes[fora]}"
  [ "${mortes[backup]}" -gt 0 ] && [ "${mortes[compactacao]}" -gt 0 ] ||
    falha "$1: the loop killed no run while it wrote or zipped its backup"
}
laco_de_mortes local
# The newest generation restores.
rm -f "$raiz/usuario/restaurado.fdb" "$raiz/usuario"/*.fbk
ultimo="$(grep -a "^PathBackup_$(grep -a '^IdUltimoBackup=' "$ini" | cut -d= -f2 | tr -d '\r')=" "$ini" | cut -d= -f2- | tr -d '\r')"
(cd "$raiz/usuario" && como unzip -q "$ultimo") || falha "the newest generation $ultimo does not unzip"
como gbak -c -user SYSDBA -password masterkey "$raiz/usuario/$(basename "${ultimo%.zip}").fbk" \
  "$raiz/usuario/restaurado.fdb" >"$raiz/restaura.saida" 2>&1 || falha "$ultimo does not restore: $(tail -3 "$raiz/restaura.saida")"

# The same on a database of the station's Firebird server, its backups
# written by the server's own account: the entry made in the schedule window,
# its password sealed.
# The server of the run (a calendar run names its own), else the suite's.
servidor_env="${QUARV_FB_ENV:-${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/firebird-server.env}"
[ -f "$servidor_env" ] || falha "no Firebird server for the tests: start it with scripts/test-services.sh"
valor() { sed -n "s/^$1=//p" "$servidor_env"; }
fb_servidor="$(valor QUARV_FB_SERVER)" fb_usuario="$(valor QUARV_FB_USER)" fb_senha="$(valor QUARV_FB_PASSWORD)"
pasta_srv="$(valor QUARV_FB_DATA)/backup-interrompido-$(basename "$raiz")"
mkdir -p "$pasta_srv"
banco_srv="$fb_servidor:$pasta_srv/grande.fdb"
isql-fb -q -user "$fb_usuario" -password "$fb_senha" >/dev/null <<SQL || falha "could not create the server's database"
create database '$banco_srv' page_size 8192;
create table PARAMETROS (EMPRESA integer not null, CNPJ varchar(18));
insert into PARAMETROS values (1, '11.222.333/0001-81');
create table ITENS (ID integer not null primary key, TEXTO varchar(200));
commit;
set term ^ ;
execute block as declare i integer = 0; begin
  while (i < 120000) do begin
    insert into ITENS values (:i, uuid_to_char(gen_uuid()) || uuid_to_char(gen_uuid()) || uuid_to_char(gen_uuid()) ||
                                  uuid_to_char(gen_uuid()) || uuid_to_char(gen_uuid()));
    i = i + 1;
  end
end^
set term ; ^
commit;
SQL
zipadas="$raiz/usuario/servidor"
pasta_do_usuario "$zipadas"
printf '[Geral]\r\nQtdAgendamentos=0\r\n' > "$ini"
cat > "$raiz/entrada.roteiro" <<PASSOS
janela FormPrincipal
texto FrameNovoAgendamento1/edBancoDados $banco_srv
texto FrameNovoAgendamento1/edDestinoBackup $zipadas
texto FrameNovoAgendamento1/edUsername $fb_usuario
texto FrameNovoAgendamento1/edPassword $fb_senha
texto FrameNovoAgendamento1/edPreservar 3
marca FrameNovoAgendamento1/chkZip sim
clique AddButton
espera 300
fim
PASSOS
: > "$raiz/entrada.log"
chmod 644 "$raiz/entrada.roteiro"
chmod 666 "$raiz/entrada.log"
"${como[@]}" env QUARV_ROTEIRO="$raiz/entrada.roteiro" QUARV_ROTEIRO_LOG="$raiz/entrada.log" "$arquivex" \
  >"$raiz/entrada.saida" 2>&1 &
pid=$!
esperar_passos "$raiz/entrada.log" "the server's entry"
grep -aq "^Password={qv2}" "$ini" && grep -aq "^Preservar=3" "$ini" && grep -aq "^Zip=1" "$ini" ||
  falha "the window did not save the server's entry (zipped, three generations, its password sealed): $(tr -d '\r' < "$ini" | grep -v Password)"
laco_de_mortes servidor
# The server's service of a run killed during its backup goes on writing
# after the run died, and may make its file only once the next run began:
# that run removes it too. (The file made here, as the server would, while
# the next run writes its own backup.)
morto="$(sh -c 'echo $$')"
como "$arquivex" /EXECUTAR >"$raiz/apos-servico.saida" 2>&1 &
pid=$!
proprio=""
for _ in $(seq 1 3000); do
  proprio="$(find "$zipadas" -name '*.fbk.*.parcial' 2>/dev/null | head -1)"
  [ -n "$proprio" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
[ -n "$proprio" ] || falha "the run's backup on the server was not seen being written"
orfao="$(printf '%s' "$proprio" | sed -E "s/-[0-9]+-[0-9A-Fa-f]{16}\.parcial$/-$morto-0123456789ABCDEF.parcial/")"
printf 'do servico' > "$orfao"
wait "$pid" || falha "the run beside a killed run's service failed: $(cat "$raiz/apos-servico.saida")"
pid=""
conferir_geracoes "a killed run's service writing during the next run"
conferir_privados "$HOME" "$raiz/usuario/copias" "$raiz/usuario/zipadas" "$zipadas"
conferir_instalacao
echo "ok"
