#!/usr/bin/env bash
# ARQUIVEX killed in the middle of a backup leaves no file under a backup's
# name that does not restore and keeps the earlier generation; the next run
# completes and removes what the killed one left. The installed program ($1,
# the prefix), started as an ordinary user (apps/passos-teste.sh:
# usuario_da_instalacao), on that user's database. Run by CTest through
# cmake/pastas-teste.sh (the program's folders in a temporary folder).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
falha() { echo "FALHA: $*"; exit 1; }
usuario_da_instalacao "$1"
arquivex="$instalado/ARQUIVEX"
raiz="$(mktemp -d)"
chmod 755 "$raiz"
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$raiz"' EXIT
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
  while (i < 180000) do begin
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
    como gbak -c -user SYSDBA -password masterkey "$f" "$raiz/usuario/restaurado.fdb" >/dev/null 2>&1 ||
      falha "$(basename "$f") does not restore"
  done
  rm -f "$raiz/usuario/restaurado.fdb"
}

como "$arquivex" /EXECUTAR >/dev/null 2>&1 || falha "the first run failed"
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
conferir_instalacao
echo "ok"
