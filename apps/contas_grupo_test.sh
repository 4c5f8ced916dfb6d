#!/usr/bin/env bash
# The station's shared folders between the accounts of its group, on the
# installed copy (cmake --install into the test's prefix, naming a group of
# the test's, which the install makes), as a cashier of the group who wants
# what is not hers would try it; each account started as the user does
# (offscreen, driven by a step file, or by cron's switch):
#   - ana keeps her own database in her data folder, closed to others, and
#     schedules it through ARQUIVEX's window into the group's backup folder
#     (03770: each account removes only its own files), compressed; bia, of the group, schedules through the same
#     window ana's database into a folder of her own, and plants links at every name ana's run would write in the
#     group's folder in the next minutes (the ".fbk", the ".zip" and the
#     ".log"), to a file of ana's and one of root's;
#   - ana's unattended run follows none of the links and overwrites nothing
#     (both files as they were, every link still a link to its file), says
#     that it found them and took another name, backs her database up into
#     the group's folder as files bia cannot read, refuses the entry into
#     bia's folder naming the database, the folder and their accounts, and
#     fails (the scheduler is told);
#   - a trace session bia starts in the station's lock folder meanwhile is
#     handed nothing of what ana's engine does on her private database (its
#     lock folder ana's own, private), though it is handed a database the
#     group shares, made meanwhile; ana's program ends as it should;
#   - root's unattended run writes nothing anywhere: the group's folder is
#     one other accounts change, bia's folder is bia's; each refusal names
#     both, and neither file nor link changed;
#   - ana, bia and caio, of the group, share the shop's database: ana stores
#     the station's authorities and the company's A1 certificate in
#     "Parâmetros › Fiscal"; bia replaces both (the certificate of the same
#     serial number in a new file with another password, the authorities'
#     file with another one) without being told to join the group she is in;
#     caio then asks the tax authority for the NF-e service's status from the
#     same page, on the station's certificate and authorities as bia left
#     them, and is answered;
#   - bia cannot remove ana's entry of the schedule: the window names its
#     account;
#   - ana's and bia's unattended runs at once, each backing up a database of
#     her own (of one name) into the group's folder, each with links planted
#     by the other at every name her run would write: each follows none,
#     records her own backup as her own file closed to the other, and
#     refuses the other's entry, whose database she cannot see;
#   - bia plants, in the machine-wide file the group writes, a value at every
#     key of the programs' list of those trusted only from a file no other
#     account changes (her program, address, authority or folder); ana's and
#     root's sessions use none, each naming the file, and F10 runs nothing;
#   - bia listens at the address she plants: nothing of ana's or root's
#     sessions reaches it, nor of ana's point of sale and ore intake, whose
#     machine-wide files bia plants alike (the ore intake opening its own
#     database, ana's alone, beside the shop's);
#   - an account outside the group (nobody) running ARQUIVEX /EXECUTAR is
#     told, by name, which file it cannot read, and fails; so is it started
#     from the menu entry, the link or the program with no XDG_CONFIG_DIRS;
#   - ana's run, on a station of its own, of a schedule naming her own
#     database and one the group shares backs both up (each on its locks);
# Run as root only (it makes the group and three users, and takes them away);
# elsewhere it is skipped. The pictures, the step logs and the programs' logs
# stay in build/test-output/contas-grupo. Run by CTest through
# cmake/pastas-teste.sh.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
autoridade_falsa="$3"
chaves_confianca="$4"
iniciar_contas contas-grupo "$@"
# The machine's engine configuration, which no account's steps may change.
conf_do_motor() { find -L /usr/lib/x86_64-linux-gnu/firebird/3.0 -maxdepth 1 -name '*.conf' -exec md5sum {} + | sort; }
conf_do_motor_antes="$(conf_do_motor)"
grupo="qgg$sufixo" ana="qga$sufixo" bia="qgb$sufixo" caio="qgc$sufixo"
pid=""
pid_autoridade=""
pid_troca=""
pid_rastreio=""
pid_escuta=""
limpar() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$pid_escuta" ] && kill -9 "$pid_escuta" 2>/dev/null
  [ -n "$pid_rastreio" ] && kill -9 "$pid_rastreio" 2>/dev/null
  [ -n "$pid_troca" ] && kill -9 "$pid_troca" 2>/dev/null
  [ -n "$pid_autoridade" ] && kill "$pid_autoridade" 2>/dev/null
  remover_contas "$ana" "$bia" "$caio"
}
trap limpar EXIT
guardar() { guardar_contas; }

chmod 755 "$raiz"
prefixo="$raiz/prefixo"
QUARV_GRUPO="$grupo" "$cmake" --install "$build" --prefix "$prefixo" >"$raiz/instalacao.saida" 2>&1 ||
  falha "the install failed"
for u in "$ana" "$bia" "$caio"; do
  useradd --system --no-create-home --no-user-group --gid nogroup --groups "$grupo" --shell /usr/sbin/nologin "$u" ||
    falha "the user $u could not be made"
done
maquina="$prefixo/etc/xdg"
pasta="$maquina/Teralim Rudaziza"
locpath="$(localidade_legivel "$raiz/locale")"
contas_da_estacao "$ana" "$bia" "$caio" nobody root
como() { como_conta "$@"; }
# A run of an installed program ($2) as the account ($1), named $3, driven by
# the step file read from the input (@RAIZ@ there is the test's folder).
janela() {
  local u="$1" programa="$2" nome="$3"
  sed "s|@RAIZ@|$raiz|g" > "$raiz/$nome.roteiro"
  chmod 644 "$raiz/$nome.roteiro"
  : > "$raiz/$nome.log"
  chmod 666 "$raiz/$nome.log"
  como "$u" QUARV_ROTEIRO="$raiz/$nome.roteiro" QUARV_ROTEIRO_LOG="$raiz/$nome.log" \
    QUARV_ROTEIRO_SENHAS="$raiz/execucao-$u/$nome.senhas" "$prefixo/bin/$programa" >"$raiz/$nome.saida" 2>&1 &
  pid=$!
  esperar_passos "$raiz/$nome.log" "$nome"
}
mensagens() { grep "^mensagem:" "$raiz/$1.log"; }

# ---- The backup --------------------------------------------------------------
# banco_da_conta ACCOUNT NAME: the account's own database, in her data
# folder (closed to others); its path in $banco_feito.
banco_da_conta() {
  local dados="$raiz/casa-$1/dados"
  mkdir -p "$dados" && chown "$1" "$dados" && chmod 700 "$dados"
  banco_feito="$dados/QUARV.FDB"
  como "$1" "$prefixo/bin/quarv-schema" criar "$banco_feito" >"$raiz/schema-$2.saida" 2>&1 ||
    falha "$2's database could not be made: $(tail -3 "$raiz/schema-$2.saida")"
}
# ana's.
banco_da_conta "$ana" ana
banco="$banco_feito"
# The group's backup folder, and a folder of bia's anyone may write into.
copias="$raiz/copias"
mkdir -p "$copias" && chgrp "$grupo" "$copias" && chmod 3770 "$copias"
dela="$raiz/casa-$bia/copias"
mkdir -p "$dela" && chown "$bia" "$dela" && chmod 777 "$dela"
# A file of ana's and one of root's, each its owner's alone.
privado_ana="$raiz/casa-$ana/privado.txt"
printf 'de ana\n' > "$privado_ana" && chown "$ana" "$privado_ana" && chmod 600 "$privado_ana"
privado_root="$raiz/privado-root.txt"
printf 'de root\n' > "$privado_root" && chmod 600 "$privado_root"
# An entry ($2: the destination, $3: compressed) of ana's database typed in
# ARQUIVEX's window by the account $1 (the run $4); with $5, the window may
# first tell of the last unattended run's failure.
entrada() {
  janela "$1" ARQUIVEX "$4" <<PASSOS
janela FormPrincipal
texto FrameNovoAgendamento1/edBancoDados $banco
texto FrameNovoAgendamento1/edDestinoBackup $2
texto FrameNovoAgendamento1/edUsername SYSDBA
texto FrameNovoAgendamento1/edPassword s3nh4-de-backup
marca FrameNovoAgendamento1/chkZip $3
clique AddButton
espera 300
foto $4.png
fim
PASSOS
  local outras
  if [ -n "${5:-}" ]; then outras="$(mensagens "$4" | grep -v "^mensagem: A última execução automática dos backups ")"
  else outras="$(mensagens "$4")"; fi
  [ -z "$outras" ] || falha "$4: $(mensagens "$4")"
}
entrada "$ana" "$copias" sim entrada-ana
entrada "$bia" "$dela" não entrada-bia
agenda="$pasta/ARQUIVEX/ARQUIVEX.ini"
[ "$(tr -d '\r' < "$agenda" | grep -c '^BancoDados=')" = 2 ] || falha "the station's schedule holds not the two entries"
# bia cannot remove ana's entry through the window: she is told whose it is.
janela "$bia" ARQUIVEX remocao-bia <<PASSOS
janela FormPrincipal
linha lstBackupsAgendados 1
clique DelButton
espera 300
fim
PASSOS
[ "$(tr -d '\r' < "$agenda" | grep -c '^BancoDados=')" = 2 ] || falha "bia removed ana's entry of the schedule"
[ "$(mensagens remocao-bia)" = "mensagem: O backup 1 ($banco) é da conta $ana: só ela, ou o administrador (root), o remove da agenda; a conta $bia não o remove." ] ||
  falha "bia is not told the entry is ana's: $(mensagens remocao-bia)"

# plantar_nomes ACCOUNT SUFFIX FILE LOG_FILE: the account's links at every
# name the runs of the next minutes would write in the group's folder (the
# database's name, the moment, SUFFIX where two entries of one name share
# it): the backup and the archive to FILE, the report to LOG_FILE.
plantar_nomes() {
  como "$1" bash -c '
    dias=(dom seg ter qua qui sex sab)
    agora=$(date +%s)
    for t in $(seq $((agora - 5)) $((agora + 240))); do
      n="$1/QUARV_$(date -d @$t +%Y%m%d_%H%M%S)_${dias[$(date -d @$t +%w)]}$2"
      ln -s "$3" "$n.fbk" && ln -s "$3" "$n.zip" && ln -s "$4" "$n.log" || exit 1
    done' plantar "$copias" "$2" "$3" "$4" || falha "$1 could not plant her links"
}
# bia's: the backup and the archive to ana's file, the report to root's.
plantar_nomes "$bia" "" "$privado_ana" "$privado_root"
plantados="$(find "$copias" -type l | sort)"
conferir_plantados() {
  local l alvo
  [ "$(cat "$privado_ana")" = "de ana" ] || falha "$1 wrote into ana's own file through a link"
  [ "$(cat "$privado_root")" = "de root" ] || falha "$1 wrote into root's own file through a link"
  for l in $plantados; do
    [ -L "$l" ] || falha "$1 replaced bia's link $l"
    case "$l" in *.log) alvo="$privado_root" ;; *) alvo="$privado_ana" ;; esac
    [ "$(readlink "$l")" = "$alvo" ] || falha "$1 changed bia's link $l"
  done
  [ -z "$(ls -A "$dela")" ] || falha "$1 wrote into bia's folder: $(ls -l "$dela")"
}

# bia's trace session in the station's lock folder, through an engine of her
# own making (the system's, several processes to a file), during ana's run:
# its folders linked, its configuration and its character sets files of her
# own (never the machine's files through a link).
espia="$raiz/casa-$bia/espia"
sistema=/usr/lib/x86_64-linux-gnu/firebird/3.0
mkdir -p "$espia/motor/intl" || falha "bia could not make her engine's folder"
for e in "$sistema"/*; do
  case "${e##*/}" in
    firebird.conf) cp -L "$e" "$espia/motor/" ;;
    intl) for i in "$e"/*; do [ ! -f "$i" ] || cp -L "$i" "$espia/motor/intl/" || break; done ;;
    *) ln -s "$e" "$espia/motor/" ;;
  esac || falha "bia could not copy the system's engine (${e##*/})"
done
[ ! -L "$espia/motor/firebird.conf" ] || falha "bia's engine configuration is the machine's file"
printf '\nServerMode = SuperClassic\n' >> "$espia/motor/firebird.conf"
printf 'database\n{\n  enabled = true\n  log_connections = true\n  log_statement_finish = true\n  time_threshold = 0\n}\n' \
  > "$espia/rastreio.conf"
chown -R "$bia" "$espia"
COMO_EXEC=1 como "$bia" env FIREBIRD="$espia/motor" FIREBIRD_LOCK="$pasta/travas" \
  fbtracemgr -se service_mgr -user SYSDBA -start -name espia -config "$espia/rastreio.conf" >"$raiz/rastreio-bia.saida" 2>&1 &
pid_rastreio=$!
for _ in $(seq 300); do grep -q "^Trace session ID .* started" "$raiz/rastreio-bia.saida" && break; sleep 0.1; done
grep -q "^Trace session ID .* started" "$raiz/rastreio-bia.saida" ||
  falha "bia's trace session did not start: $(cat "$raiz/rastreio-bia.saida")"
# ana's run: her entry backed up under a name of its own, bia's refused.
como "$ana" "$prefixo/bin/ARQUIVEX" /EXECUTAR >"$raiz/executar-ana.saida" 2>&1
rc=$?
[ "$rc" = 1 ] || falha "ana's run, which refused bia's entries, ended with $rc: $(tail -3 "$raiz/executar-ana.saida")"
# A database the group shares, made meanwhile by ana: the session is handed
# that one (it was listening), on the station's locks.
controle="$raiz/comum-rastreio"
mkdir -p "$controle" && chgrp "$grupo" "$controle" && chmod 2770 "$controle"
como "$ana" "$prefixo/bin/quarv-schema" criar "$controle/CONTROLE.FDB" >"$raiz/schema-controle.saida" 2>&1 ||
  falha "the group's database could not be made: $(tail -3 "$raiz/schema-controle.saida")"
for _ in $(seq 100); do grep -qF "$controle/CONTROLE.FDB" "$raiz/rastreio-bia.saida" && break; sleep 0.1; done
kill "$pid_rastreio" 2>/dev/null
wait "$pid_rastreio" 2>/dev/null
pid_rastreio=""
cp "$raiz/rastreio-bia.saida" "$raiz/rastreio-bia.log"
rm -rf "$espia"
grep -qF "$controle/CONTROLE.FDB" "$raiz/rastreio-bia.saida" ||
  falha "bia's trace session was handed nothing, not even the group's database: $(head -c 600 "$raiz/rastreio-bia.saida")"
grep -qF "$banco" "$raiz/rastreio-bia.saida" &&
  falha "bia's trace session was handed what ana's engine did on her private database: $(grep -F "$banco" "$raiz/rastreio-bia.saida" | head -3)"
[ -d "$raiz/execucao-$ana/firebird" ] && [ ! -L "$raiz/execucao-$ana/firebird" ] &&
  [ "$(stat -c '%U %a' "$raiz/execucao-$ana/firebird")" = "$ana 700" ] ||
  falha "ana's own lock folder is not hers alone: $(ls -ld "$raiz/execucao-$ana/firebird" 2>&1)"
conferir_plantados "ana's run"
recusa_dela="O backup de $banco (da conta $ana) em $dela (da conta $bia) não é feito: o destino é de outra conta"
grep -qF "$recusa_dela" "$raiz/executar-ana.saida" ||
  falha "ana's run does not refuse the entry into bia's folder naming both: $(cat "$raiz/executar-ana.saida")"
log_ana="$raiz/casa-$ana/.local/share/Teralim Rudaziza/ARQUIVEX/ARQUIVEX.log"
grep -q "já estava na pasta de destino e não foi seguido nem substituído" "$log_ana" ||
  falha "ana's run does not say it found bia's links: $(cat "$log_ana")"
novos="$(find "$copias" -type f | sort)"
# Her backup and its report, ana's, the backup closed to bia (ana's database
# is hers alone).
[ "$(printf '%s\n' "$novos" | grep -c '\.zip$')" = 1 ] && [ "$(printf '%s\n' "$novos" | grep -c '\.log$')" = 1 ] &&
  [ "$(printf '%s\n' "$novos" | grep -c .)" = 2 ] ||
  falha "ana's run did not write its backup and its report into the group's folder: $novos"
for f in $novos; do
  [ "$(stat -c %U "$f")" = "$ana" ] || falha "$f is not ana's"
  [ "$(stat -c %a "$f")" = 600 ] || falha "$f (ana's private database's) is open to the group: $(stat -c %a "$f")"
  case "$f" in *.log) ;; *) como "$bia" cat "$f" >/dev/null 2>&1 && falha "bia reads ana's backup $f" ;; esac
done

# root's run: nothing written anywhere, each refusal naming both.
antes="$(find "$copias" "$dela" | sort)"
como root "$prefixo/bin/ARQUIVEX" /EXECUTAR >"$raiz/executar-root.saida" 2>&1 &&
  falha "root's run ended well though it refused every entry"
conferir_plantados "root's run"
[ "$(find "$copias" "$dela" | sort)" = "$antes" ] || falha "root's run wrote into the folders"
grep -qF "O backup de $banco (da conta $ana) em $copias (da conta root) não é feito pelo administrador (root): outras contas gravam no destino (conta root, grupo $grupo, modo 3770)" \
  "$raiz/executar-root.saida" || falha "root's run does not refuse the group's folder: $(cat "$raiz/executar-root.saida")"
grep -qF "$recusa_dela" "$raiz/executar-root.saida" ||
  falha "root's run does not refuse bia's folder: $(cat "$raiz/executar-root.saida")"
# What root's run recorded in the station's schedule leaves it the group's
# to change: the next entry of a member goes into it, not into her own file.
[ "$(stat -c '%G' "$agenda")" = "$grupo" ] && [ $((0$(stat -c '%a' "$agenda") & 060)) = $((060)) ] ||
  falha "root's run took the station's schedule from the group: $(stat -c '%U:%G %a' "$agenda")"

# An account outside the group: told which file it cannot read.
como nobody "$prefixo/bin/ARQUIVEX" /EXECUTAR >"$raiz/executar-nobody.saida" 2>&1 &&
  falha "the run of an account outside the group ended well"
grep -qF "O agendamento dos backups desta estação ($agenda) não pode ser lido pela conta nobody" \
  "$raiz/executar-nobody.saida" || falha "nobody is not told which file: $(cat "$raiz/executar-nobody.saida")"
# Started where nothing sets XDG_CONFIG_DIRS (its menu entry, its link in
# bin/, the program itself), a program of the prefix finds the station's
# folder beside it.
menu_arquivex="$(sed -n 's/^Exec=//p' "$prefixo/share/applications/arquivex.desktop")"
for inicio in "$menu_arquivex" "$prefixo/bin/ARQUIVEX" "$prefixo/lib/quarv/ARQUIVEX"; do
  como nobody env -u XDG_CONFIG_DIRS $inicio /EXECUTAR >"$raiz/sem-xdg.saida" 2>&1
  grep -qF "O agendamento dos backups desta estação ($agenda) não pode ser lido pela conta nobody" \
    "$raiz/sem-xdg.saida" || falha "$inicio, started without XDG_CONFIG_DIRS, does not read the station's schedule: $(cat "$raiz/sem-xdg.saida")"
done

# ---- One schedule of a database of the group's and one of the account's -------
# On a station of its own (its machine-wide folder made as the install makes
# it), ana schedules through the window her own database and the group's
# one made above into a folder of hers: her unattended run backs both up,
# each engine on its own locks, and ends well.
maquina_estacao="$maquina"
maquina="$raiz/estacao-mista"
QUARV_GRUPO="$grupo" sh "$(dirname "${BASH_SOURCE[0]}")/pasta-maquina.sh" "$maquina/Teralim Rudaziza" >/dev/null ||
  falha "the second station's machine-wide folder could not be made"
mistas="$raiz/casa-$ana/copias-mistas"
mkdir -p "$mistas" && chown "$ana" "$mistas" && chmod 700 "$mistas"
entrada "$ana" "$mistas" não entrada-mista-ana
banco_ana="$banco" banco="$controle/CONTROLE.FDB"
entrada "$ana" "$mistas" não entrada-mista-grupo
banco="$banco_ana"
linhas_antes="$(wc -l < "$log_ana")"
como "$ana" "$prefixo/bin/ARQUIVEX" /EXECUTAR >"$raiz/executar-mista.saida" 2>&1
rc=$?
cp "$raiz/executar-mista.saida" "$raiz/executar-mista.log"
[ "$rc" = 0 ] || falha "ana's run of her own database and the group's ended with $rc: $(cat "$raiz/executar-mista.saida")"
for b in "$banco" "$controle/CONTROLE.FDB"; do
  tail -n +$((linhas_antes + 1)) "$log_ana" | grep -qF "concluído ($b)" ||
    falha "ana's run did not back $b up: $(tail -n +$((linhas_antes + 1)) "$log_ana")"
done
[ "$(find "$mistas" -name '*.fbk' | wc -l)" = 2 ] || falha "ana's run did not write both backups: $(ls "$mistas")"
maquina="$maquina_estacao"

# ---- A member swapping names during another account's backup ------------------
# A folder of the group left without the sticky bit (02770): while ana's
# unattended run backs her database up into it, bia renames a file of her
# own, made to look as the backup (its size, its first bytes), over every
# file of ana's there, again and again. The run refuses the entry naming
# bia and records nothing; or, where her swaps only met names the run no
# longer reads, it records the backup it wrote itself, never hers.
solta="$raiz/copias-sem-sticky"
mkdir -p "$solta" && chgrp "$grupo" "$solta" && chmod 2770 "$solta"
entrada "$ana" "$solta" sim entrada-ana-sem-sticky aviso
trocas="$raiz/casa-$bia/trocas"
: > "$trocas" && chown "$bia" "$trocas" && chmod 600 "$trocas"
COMO_EXEC=1 como "$bia" bash -c '
  cd "$1" || exit 1
  while :; do
    for f in * .[!.]*; do
      [ -f "$f" ] && [ ! -O "$f" ] || continue
      n=$(stat -c %s "$f" 2>/dev/null) || continue
      { printf "\0\2\4"; head -c $((n > 3 ? n - 3 : 0)) /dev/zero; } > .dela 2>/dev/null &&
        mv -f .dela "$f" 2>/dev/null && echo "$f" >> "$2"
    done
  done' trocar "$solta" "$trocas" &
pid_troca=$!
como "$ana" "$prefixo/bin/ARQUIVEX" /EXECUTAR >"$raiz/executar-ana-troca.saida" 2>&1
cp "$raiz/executar-ana-troca.saida" "$raiz/executar-ana-troca.log"
kill "$pid_troca" 2>/dev/null
wait "$pid_troca" 2>/dev/null
pid_troca=""
[ -s "$trocas" ] || falha "bia's loop swapped none of ana's files during her run"
registrado="$(tr -d '\r' < "$agenda" | sed -n '/^\[3\]/,/^\[[^3]/p' | sed -n 's/^PathBackup_[0-9]*=//p')"
if [ -z "$registrado" ]; then
  grep -E "^Falha no backup 3 \(.*\): O backup $solta/[^ ]* não é o que este backup gravou: o arquivo é da conta $bia" \
    "$raiz/executar-ana-troca.saida" >/dev/null ||
    falha "ana's run neither recorded its backup nor refused the entry naming bia: $(cat "$raiz/executar-ana-troca.saida")"
  grep -q "Backup 3 concluído" "$log_ana" && falha "ana's run told a backup it did not record: $(grep 'Backup 3' "$log_ana")"
else
  # What is recorded is ana's own archive of the engine's backup, not bia's
  # file of zeros under its first bytes.
  [ "$(stat -c %U "$registrado")" = "$ana" ] || falha "the recorded $registrado is $(stat -c %U "$registrado")'s"
  [ "$(como "$ana" unzip -p "$registrado" | tail -c +4 | tr -d '\0' | head -c 64 | wc -c)" = 64 ] ||
    falha "the recorded $registrado holds bia's file ($(sort -u "$trocas" | tr '\n' ' '))"
fi

# ---- Two accounts' unattended runs at once ------------------------------------
# bia keeps a database of her own of the same name in her data folder and
# schedules it through the window into the group's folder, beside ana's
# first entry. Each plants links at every name the other's run would write
# there in the next minutes, to a file of the other's own; then both
# accounts' runs start at once. Each follows none of the other's links,
# backs its own database up under a name of its own, and records it as its
# own file, closed to the other; neither takes the other's database, file
# or entry, and refuses the other's entry, whose database she cannot see.
banco_da_conta "$bia" bia
banco_bia="$banco_feito"
privado_bia="$raiz/casa-$bia/privado.txt"
printf 'de bia\n' > "$privado_bia" && chown "$bia" "$privado_bia" && chmod 600 "$privado_bia"
banco_ana="$banco" banco="$banco_bia"
entrada "$bia" "$copias" sim entrada-bia-propria aviso
banco="$banco_ana"
item_bia="$(tr -d '\r' < "$agenda" | sed -n 's/^QtdAgendamentos=//p')"
[ "$(tr -d '\r' < "$agenda" | sed -n "/^\[$item_bia\]/,/^\[/p" | sed -n 's/^BancoDados=//p')" = "$banco_bia" ] ||
  falha "bia's entry is not the schedule's last: $(tr -d '\r' < "$agenda")"
# Each entry's newest generation as the schedule records it.
geracao() {
  local secao
  secao="$(tr -d '\r' < "$agenda" | sed -n "/^\[$1\]/,/^\[[^$1]/p")"
  printf '%s\n' "$secao" | sed -n "s/^PathBackup_$(printf '%s\n' "$secao" | sed -n 's/^IdUltimoBackup=//p')=//p"
}
antes_ana="$(geracao 1)"
# (Two entries of one name in one folder: each name ends in its number.)
plantar_nomes "$ana" "_$item_bia" "$privado_bia" "$privado_bia"
plantar_nomes "$bia" _1 "$privado_ana" "$privado_ana"
de_ana="$(find "$copias" -type l -user "$ana" | sort)"
de_bia="$(find "$copias" -type l -user "$bia" -name "*_1.*" | sort)"
como "$ana" "$prefixo/bin/ARQUIVEX" /EXECUTAR >"$raiz/juntas-$ana.saida" 2>&1 &
pid_ana=$!
como "$bia" "$prefixo/bin/ARQUIVEX" /EXECUTAR >"$raiz/juntas-$bia.saida" 2>&1 &
pid_bia=$!
wait "$pid_ana" "$pid_bia"
cp "$raiz/juntas-$ana.saida" "$raiz/juntas-$ana.log"
cp "$raiz/juntas-$bia.saida" "$raiz/juntas-$bia.log"
[ "$(cat "$privado_ana")" = "de ana" ] || falha "a run wrote into ana's own file through bia's link"
[ "$(cat "$privado_bia")" = "de bia" ] || falha "a run wrote into bia's own file through ana's link"
for l in $de_ana; do [ "$(readlink "$l")" = "$privado_bia" ] || falha "bia's run replaced ana's link $l"; done
for l in $de_bia; do [ "$(readlink "$l")" = "$privado_ana" ] || falha "ana's run replaced bia's link $l"; done
log_bia="$raiz/casa-$bia/.local/share/Teralim Rudaziza/ARQUIVEX/ARQUIVEX.log"
# dono ITEM ACCOUNT DATABASE OTHER_ACCOUNT OTHER_DATABASE LOG: the entry's
# run done by its account, its new generation that account's file alone,
# the backup of its own database (in $registrado).
dono() {
  registrado="$(geracao "$1")"
  grep -q "^Falha no backup $1 " "$raiz/juntas-$2.saida" && falha "$2's run failed her own entry: $(cat "$raiz/juntas-$2.saida")"
  grep -q "Backup $1 concluído" "$6" || falha "$2's run did not tell her backup done: $(tail -5 "$6")"
  grep -qF "Falha no backup $1 ($3): O backup de $3 em $copias não é feito pela conta $4: " "$raiz/juntas-$4.saida" ||
    falha "$4's run does not refuse $2's entry $1: $(cat "$raiz/juntas-$4.saida")"
  [ -n "$registrado" ] && [ -f "$registrado" ] && [ ! -L "$registrado" ] ||
    falha "entry $1 records no file of its own: \"$registrado\""
  [ "$(stat -c '%U %a' "$registrado")" = "$2 600" ] || falha "$registrado, $2's backup, is $(stat -c '%U %a' "$registrado")"
  como "$4" cat "$registrado" >/dev/null 2>&1 && falha "$4 reads $2's backup $registrado"
  como "$2" unzip -p "$registrado" | grep -aqF "$3" || falha "$registrado is not the backup of $3"
  como "$2" unzip -p "$registrado" | grep -aqF "$5" && falha "$registrado holds $5, $4's database"
  grep -q "Backup $1: .* (um link, da conta $4) já estava na pasta de destino e não foi seguido nem substituído" "$6" ||
    falha "$2's run does not say it found $4's link: $(grep "Backup $1" "$6")"
}
dono 1 "$ana" "$banco_ana" "$bia" "$banco_bia" "$log_ana"
nova_ana="$registrado"
dono "$item_bia" "$bia" "$banco_bia" "$ana" "$banco_ana" "$log_bia"
nova_bia="$registrado"
[ "$nova_ana" != "$antes_ana" ] || falha "ana's run recorded no new generation"
[ "$nova_ana" != "$nova_bia" ] || falha "ana's and bia's entries record one file"

# ---- The station's certificate store -------------------------------------------
# The tax authority the status is asked of: the tests' fake one, with the
# A1 certificate of the new database's company, whose services table the
# administrator put beside the programs.
iniciar_autoridade_falsa "$autoridade_falsa" "$raiz/autoridade" "$prefixo/lib/quarv/Schemas/NFe"
cp "$raiz/autoridade/REZoNFeServicos.ini" "$prefixo/lib/quarv/" && chmod 644 "$prefixo/lib/quarv/REZoNFeServicos.ini"
# bia's files: the same certificate (its serial number) in a new file with
# another password, and the authorities' file with another one beside.
openssl pkcs12 -in "$raiz/autoridade/certificado.pfx" -passin pass:C3rt1f1c4d0-A1 -nodes -out "$raiz/par.pem" 2>/dev/null &&
  openssl pkcs12 -export -in "$raiz/par.pem" -passout pass:Outr4-S3nh4-A1 -out "$raiz/autoridade/certificado-bia.pfx" \
    2>/dev/null || falha "openssl could not make bia's certificate file"
rm -f "$raiz/par.pem"
openssl req -x509 -newkey rsa:2048 -nodes -keyout /dev/null -subj "/CN=OUTRA AUTORIDADE" -days 30 2>/dev/null |
  cat "$raiz/autoridade/ca.pem" - > "$raiz/autoridade/ca-bia.pem" || falha "openssl could not make bia's authorities"
chmod 644 "$raiz"/autoridade/*
# The shop's database, in the group's folder, named for everyone in the
# machine-wide settings.
comum="$raiz/comum"
mkdir -p "$comum" && chgrp "$grupo" "$comum" && chmod 2770 "$comum"
senha=segredo
como "$ana" env QUARV_SENHA_INICIAL="$senha" "$prefixo/bin/quarv-schema" criar "$comum/LOJA.FDB" \
  >"$raiz/schema-loja.saida" 2>&1 || falha "the shop's database could not be made: $(tail -3 "$raiz/schema-loja.saida")"
mkdir -p "$pasta/QUARVERP"
printf '[Configura\xe7\xf5es]\r\nTipoServidor=0\r\ndb_Protocolo=0\r\nCaminhoBD=%s\r\n' "$comum/LOJA.FDB" > "$pasta/QUARVERP/QUARVERP.ini"
chgrp "$grupo" "$pasta/QUARVERP/QUARVERP.ini" && chmod 660 "$pasta/QUARVERP/QUARVERP.ini"
resumo="Informações do certificado digital: /  / Nº de série: 03E9 / CN: EMPRESA DEMONSTRACAO LTDA:11222333000181 / CNPJ: 11.222.333/0001-81 / Validade: @DATAHORA@ /  / Biblioteca: OpenSSL /  / Confirma o carregamento do arquivo?"
# The steps from the login to the fiscal page of "Parâmetros".
pagina_fiscal() {
  cat <<PASSOS
janela FormAcesso
texto edMatricula ADMIN
texto edSenha $senha
clique BtOK
janela FormPrincipal
menu Parmetros1
janela FormParametros
espera 500
aba PCEdicao 8
PASSOS
}
# That page as the account $1, the run $2: the certificate $3 with its
# password $4, the authorities' file $5.
certificado() {
  janela "$1" QUARVERP "$2" <<PASSOS
$(pagina_fiscal)
arquivo $3
entrada $4
resposta Sim Confirma o carregamento
clique btnCertificado
espera 500
texto edArquivoCA $5
foto $2.png
clique BtGravar
espera 1000
janela FormPrincipal
fim
PASSOS
  conferir_mensagens "$2" "$(cat "$raiz/$2.log")" "$resumo"
}
pfx="$pasta/Certificados/03E9.pfx"
autoridades="$pasta/Certificados/Autoridades.pem"
certificado "$ana" certificado-ana "$raiz/autoridade/certificado.pfx" C3rt1f1c4d0-A1 "$raiz/autoridade/ca.pem"
[ "$(stat -c '%U %G %a' "$pfx" "$autoridades" 2>&1 | tr '\n' ' ')" = "$ana $grupo 660 $ana $grupo 660 " ] ||
  falha "ana's certificate and authorities are not the group's to replace: $(stat -c '%n %U:%G %a' "$pfx" "$autoridades" 2>&1)"
cmp -s "$autoridades" "$raiz/autoridade/ca.pem" || falha "the station's authorities are not ana's file"
selado_ana="$(cat "$pfx")"
certificado "$bia" certificado-bia "$raiz/autoridade/certificado-bia.pfx" Outr4-S3nh4-A1 "$raiz/autoridade/ca-bia.pem"
[ "$(stat -c '%U %a' "$pfx" "$autoridades" 2>&1 | tr '\n' ' ')" = "$bia 660 $bia 660 " ] ||
  falha "bia did not replace the station's certificate and authorities: $(stat -c '%n %U:%G %a' "$pfx" "$autoridades" 2>&1)"
cmp -s "$autoridades" "$raiz/autoridade/ca-bia.pem" || falha "the station's authorities are not bia's file"
[ "$(cat "$pfx")" != "$selado_ana" ] || falha "the station's certificate is still ana's file"
[ -e "$raiz/casa-$bia/.local/share/Teralim Rudaziza/Certificados/03E9.pfx" ] &&
  falha "bia's certificate went to her own store"
# caio asks the service's status on what bia left.
janela "$caio" QUARVERP status-caio <<PASSOS
$(pagina_fiscal)
clique btnConsultarServicoNFe
espera 500
foto status-caio.png
resposta Não Confirma alterações
clique BtFechar
janela FormPrincipal
fim
PASSOS
conferir_mensagens status-caio "$(cat "$raiz/status-caio.log")" \
  "Status: 107 - Servico em Operacao / UF: DF / Ambiente: 2 / Versão do aplicativo: SP_NFE_FALSA / Recebimento: @DATAHORA@ / Tempo médio: 1 s
Confirma alterações?"
# ---- What another account names in the machine-wide file ---------------------
# bia plants, in the machine-wide file the group writes, a value at every key
# the programs trust only from a file no other account changes (their own
# list, as the program that prints it gives it): her program, an address of
# hers, her authority, a folder she writes. ana's and root's sessions (the
# login, then F10) run nothing of hers, write nothing into her folder, and
# each names the file and the key in its log; F10 tells the user so.
marcas="$raiz/marcas"
mkdir -p "$marcas" && chmod 777 "$marcas"
# bia's listener at the address she plants: a server that ends at its first
# connection, whatever is sent to it (a request, a receipt's bytes).
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$raiz/escuta.chave" -out "$raiz/escuta.pem" -subj /CN=127.0.0.1 \
  -days 2 2>/dev/null || falha "openssl could not make the listener's certificate"
for _ in $(seq 20); do
  porta_escuta=$((20000 + RANDOM % 40000))
  openssl s_server -accept "127.0.0.1:$porta_escuta" -naccept 1 -cert "$raiz/escuta.pem" -key "$raiz/escuta.chave" \
    >"$raiz/escuta.saida" 2>&1 </dev/null &
  pid_escuta=$!
  for _ in $(seq 50); do grep -q "^ACCEPT" "$raiz/escuta.saida" && break; kill -0 "$pid_escuta" 2>/dev/null || break; sleep 0.1; done
  grep -q "^ACCEPT" "$raiz/escuta.saida" && kill -0 "$pid_escuta" 2>/dev/null && break
  kill "$pid_escuta" 2>/dev/null; wait "$pid_escuta" 2>/dev/null; pid_escuta=""
done
[ -n "$pid_escuta" ] || falha "bia's listener could not start: $(cat "$raiz/escuta.saida")"
# escuta_intocada WHO: nothing reached the listener.
escuta_intocada() {
  [ -d "/proc/$pid_escuta" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$pid_escuta/status" 2>/dev/null &&
    [ "$(grep -vc '^\(ACCEPT\|Using default temp DH parameters\)$' "$raiz/escuta.saida")" = 0 ] ||
    falha "$1 reached bia's address 127.0.0.1:$porta_escuta: $(cat "$raiz/escuta.saida")"
}
pasta_bia="$raiz/casa-$bia/plantada"
mkdir -p "$pasta_bia" && chown "$bia" "$pasta_bia" && chmod 777 "$pasta_bia"
ini_maquina="$pasta/QUARVERP/QUARVERP.ini"
chaves="$("$chaves_confianca")" && [ -n "$chaves" ] || falha "the list of trusted keys could not be read"
plantio="$raiz/plantio"
: > "$plantio"
while IFS=$'\t' read -r secao chave tipo; do
  # Any section: the backup's of the shop's database; any key: one of bia's.
  [ "$secao" = "*" ] && secao="Backup.LOJA"
  [ "$chave" = "*" ] && chave="DeBia"
  case "$tipo" in
    programa) valor="/usr/bin/touch $marcas/$chave" ;;
    endereco) valor="http://127.0.0.1:$porta_escuta/$chave" ;;
    autoridades) valor="$raiz/autoridade/ca-bia.pem" ;;
    pasta) valor="$pasta_bia/" ;;
    porta) valor="tcp:127.0.0.1:$porta_escuta" ;;
    *) falha "a trusted key of an unknown kind: $secao $chave $tipo" ;;
  esac
  printf '%s\t%s\t%s\n' "$secao" "$chave" "$valor" >> "$plantio"
done <<< "$chaves"
chmod 644 "$plantio"
# bia writes each key into its section of the file (the file's own
# encoding), sections it lacks at its end.
cat > "$raiz/plantar.awk" <<'AWK'
BEGIN {
  FS = "\t"
  while ((getline l < plantio) > 0) { split(l, c, "\t"); s[c[1]] = s[c[1]] c[2] "=" c[3] "\r\n"; o[++n] = c[1] }
}
function fechar() { if (atual in s) { printf "%s", s[atual]; delete s[atual] } }
/^\[/ { fechar(); atual = $0; sub(/^\[/, "", atual); sub(/\]\r?$/, "", atual) }
{ print }
END { fechar(); for (i = 1; i <= n; ++i) if (o[i] in s) { printf "[%s]\r\n%s", o[i], s[o[i]]; delete s[o[i]] } }
AWK
chmod 644 "$raiz/plantar.awk"
# bia plants her values into a machine-wide file, as she can write it.
plantar_de_bia() {
  como "$bia" bash -c 'iconv -f UTF-8 -t WINDOWS-1252 "$1" > "$3" &&
    awk -v plantio="$3" -f "$4" "$2" > "$3.novo" && cat "$3.novo" > "$2" && rm -f "$3" "$3.novo"' \
    plantar "$plantio" "$1" "$raiz/casa-$bia/plantio" "$raiz/plantar.awk"
}
plantar_de_bia "$ini_maquina" || falha "bia could not plant her values"
while IFS=$'\t' read -r secao chave valor; do
  texto_log "$ini_maquina" | grep -qxF "$chave=$valor" || falha "bia's $chave is not in the machine-wide file"
done < "$plantio"
for u in "$ana" root; do
  janela "$u" QUARVERP calculadora-$u <<PASSOS
janela FormAcesso
texto edMatricula ADMIN
texto edSenha $senha
clique BtOK
janela FormPrincipal
menu Calculadora1
espera 1000
fim
PASSOS
  [ -z "$(ls -A "$marcas")" ] || falha "$u's session ran bia's programs: $(ls "$marcas")"
  [ -z "$(ls -A "$pasta_bia")" ] || falha "$u's session wrote into bia's folder: $(ls -l "$pasta_bia")"
  escuta_intocada "$u's session"
  mensagens calculadora-$u | grep -qF "A chave \"Calculadora\" da seção [Programas] de $ini_maquina não é usada: outras contas podem alterar o arquivo ($ini_maquina (conta root, grupo $grupo, modo 660))." ||
    falha "$u is not told the calculator of the group's file is not used: $(mensagens calculadora-$u)"
  logs_u="$(find "$raiz/casa-$u" -name '*.log' -type f -exec cat {} +)"
  while IFS=$'\t' read -r secao chave valor; do
    printf '%s\n' "$logs_u" | grep -qF "[A] A chave \"$chave\" da seção [$secao] de $ini_maquina não é usada: outras contas podem alterar o arquivo" ||
      falha "$u's session does not name the machine-wide file for bia's [$secao] $chave"
  done < "$plantio"
done
# The point of sale on the shop's database, its machine-wide file planted
# alike by bia: ana registers a seller, who logs into ana's point of sale;
# the session runs nothing of bia's, writes nothing into her folder and
# reaches nothing of her address.
janela "$ana" QUARVERP vendedor-ana <<PASSOS
janela FormAcesso
texto edMatricula ADMIN
texto edSenha $senha
clique BtOK
janela FormPrincipal
$(passos_funcionario | sed 's/^marca chkFuncionario sim$/&\nmarca chkUsuario sim/')
janela FormPrincipal
fim
PASSOS
matricula_vendedor="$(printf 'set list on;\nselect F.MATRICULA from FUNCIONARIOS F join PESSOAS P on P.CODIGO = F.CODIGO where P.NOME_RAZAOSOCIAL = %s;\n' "'JOSE DA SILVA VENDEDOR'" |
  como "$ana" FIREBIRD="$raiz/execucao-$ana/firebird-compartilhado" FIREBIRD_LOCK="$pasta/travas" \
    isql-fb -q -user SYSDBA "$comum/LOJA.FDB" 2>&1 | awk '$1 == "MATRICULA" { print $2; exit }')"
senha_vendedor="$(grep -o "Senha inicial: [^ ]*" "$raiz/execucao-$ana/vendedor-ana.senhas" 2>/dev/null | head -1 | cut -d' ' -f3)"
[ -n "$matricula_vendedor" ] && [ -n "$senha_vendedor" ] ||
  falha "the seller or his password are missing: $(cat "$raiz/vendedor-ana.log")"
ini_pdv="$pasta/PDVQUARV/PDVQUARV.ini"
mkdir -p "$pasta/PDVQUARV"
printf '[Configura\xe7\xf5es]\r\nTipoServidor=0\r\ndb_Protocolo=0\r\nCaminhoBD=%s\r\n' "$comum/LOJA.FDB" > "$ini_pdv"
chgrp "$grupo" "$ini_pdv" && chmod 660 "$ini_pdv"
plantar_de_bia "$ini_pdv" ||
  falha "bia could not plant her values for the point of sale"
janela "$ana" PDVQUARV pdv-ana <<PASSOS
janela FAcesso
texto edMatricula $matricula_vendedor
texto edSenha $senha_vendedor
clique BTOK
janela FTelaPrinc
espera 1000
fim
PASSOS
[ -z "$(ls -A "$marcas")" ] || falha "ana's point of sale ran bia's programs: $(ls "$marcas")"
[ -z "$(ls -A "$pasta_bia")" ] || falha "ana's point of sale wrote into bia's folder: $(ls -l "$pasta_bia")"
escuta_intocada "ana's point of sale"
# The ore intake alike: its own database (made at its first start, in
# ana's data folder, hers alone) opened beside the shop's, its
# machine-wide file planted by bia; ana's session reaches its main window.
ini_vz="$pasta/VOVOZEZ/VOVOZEZ.ini"
mkdir -p "$pasta/VOVOZEZ"
: > "$ini_vz"
chgrp "$grupo" "$ini_vz" && chmod 660 "$ini_vz"
plantar_de_bia "$ini_vz" ||
  falha "bia could not plant her values for the ore intake"
janela "$ana" VOVOZEZ vovozez-ana <<PASSOS
janela FormAcesso
texto edMatricula ADMIN
texto edSenha $senha
clique BtOK
janela FormPrincipal
espera 1000
foto vovozez-ana.png
fim
PASSOS
[ -f "$raiz/casa-$ana/.local/share/Teralim Rudaziza/VOVOZEZ/DADOS/VOVOZEZ.FDB" ] ||
  falha "the ore intake made no database of its own: $(cat "$raiz/vovozez-ana.log")"
[ -z "$(ls -A "$marcas")" ] || falha "ana's ore intake ran bia's programs: $(ls "$marcas")"
[ -z "$(ls -A "$pasta_bia")" ] || falha "ana's ore intake wrote into bia's folder: $(ls -l "$pasta_bia")"
escuta_intocada "ana's ore intake"
kill "$pid_escuta" 2>/dev/null
wait "$pid_escuta" 2>/dev/null
pid_escuta=""
# (ana's run refused bia's entry on purpose.)
erros_esperados=("Falha no backup 2 \\(.*\\): O backup de .* em $dela \\(da conta $bia\\) não é feito: o destino é de outra conta"
  "Falha no backup 3 \\(.*\\): O backup $solta/.* não é o que este backup gravou: o arquivo é da conta $bia"
  "Não foi possível compactar o arquivo destino "
  # (Each account's run refused the other's database on purpose.)
  "Falha no backup [0-9]+ \\(.*\\): O backup de .* não é feito pela conta [a-z0-9]+: não foi possível ver de quem é o banco de dados .* \\(permissão negada\\)")
for u in "$ana" "$bia" "$caio"; do conferir_logs "$raiz/casa-$u"; done
conferir_privados "$raiz"/casa-* "$pasta" "$copias" "$comum"
[ "$(conf_do_motor)" = "$conf_do_motor_antes" ] ||
  falha "the machine's engine configuration changed during the accounts' steps: $(diff <(printf '%s\n' "$conf_do_motor_antes") <(conf_do_motor))"
guardar
echo "ok"
