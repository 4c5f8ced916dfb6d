#!/usr/bin/env bash
# The installation's credential key among the accounts of one station, on the
# installed copy (cmake --install into the test's prefix, with a group of the
# test's for the programs' users): the install gives the machine-wide folder
# to that group, set-group-ID. Then, through ARQUIVEX's window and its
# unattended run, each account started as the user does (offscreen, driven by
# a step file):
#   - caio, of no group, saves an entry with its database password while the
#     station has no machine key and the folder is not his to write: his own
#     key seals it, and his window says so (the key, the group, what the
#     administrator does);
#   - dani, of no group yet, does the same; added to the group, at her next
#     login she saves another entry: the machine key is made then, the
#     group's (0640, never everyone's), though she has a key of her own, and
#     seals it, without a word;
#   - ana, of the group, saves hers with the same key, making none of her own,
#     into the station's schedule dani made (the group's to write);
#   - ana, the database's owner, runs dani's and her own entries unattended:
#     the same key opens them (an account backs up the databases it owns);
#   - caio, now that a machine key he cannot read is there, still runs his
#     entry (his own key opens his password), and his window opens, saying
#     once, in a message and in the log, what the administrator must do (the
#     file, the group).
# Run as root only (it makes the group and two users, and takes them away);
# elsewhere it is skipped. The pictures and the step logs stay in
# build/test-output/chave-maquina. Run by CTest through cmake/pastas-teste.sh.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
iniciar_contas chave-maquina "$@"
grupo="qvg$sufixo" ana="qva$sufixo" dani="qvd$sufixo"
pid=""
limpar() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  remover_contas "$ana" "$dani"
}
trap limpar EXIT
guardar() { guardar_contas; }
falha() {
  echo "FALHA: $*"
  for f in "$raiz"/*.log "$raiz"/*.saida; do [ -f "$f" ] && { echo "== $f"; tail -20 "$f"; }; done
  guardar
  exit 1
}

groupadd "$grupo" || falha "the group could not be made"
useradd --system --no-create-home --no-user-group --gid nogroup --groups "$grupo" --shell /usr/sbin/nologin "$ana" &&
  useradd --system --no-create-home --no-user-group --gid nogroup --shell /usr/sbin/nologin "$dani" ||
  falha "the users could not be made"

# The install, as the README gives it, naming the test's group.
chmod 755 "$raiz"
prefixo="$raiz/prefixo"
QUARV_GRUPO="$grupo" "$cmake" --install "$build" --prefix "$prefixo" >"$raiz/instalacao.saida" 2>&1 ||
  falha "the install failed"
maquina="$prefixo/etc/xdg"
pasta="$maquina/Teralim Rudaziza"
chave="$pasta/credenciais.chave"
[ "$(stat -c '%G %a' "$pasta" 2>&1)" = "$grupo 2775" ] ||
  falha "the install did not give the machine-wide folder to the programs' group: $(stat -c '%U:%G %a' "$pasta" 2>&1)"

# Each account with the folders its desktop session gives it.
locpath="$(localidade_legivel "$raiz/locale")"
comum="$raiz/comum"
mkdir -p "$comum/copias"
chmod 1777 "$comum" "$comum/copias"
contas_da_estacao "$ana" "$dani" nobody
for u in "$ana" "$dani" nobody; do
  mkdir -p "$raiz/casa-$u/copias" && chown "$u" "$raiz/casa-$u/copias"
done
como() { como_conta "$@"; }
# The window of ARQUIVEX as the account ($1), the run named $2, with the step
# file read from the input; the messages shown, one a line, are $3 ("-":
# the caller reads them).
janela() {
  local u="$1" nome="$2" esperadas="$3"
  cat > "$raiz/$nome.roteiro"
  chmod 644 "$raiz/$nome.roteiro"
  : > "$raiz/$nome.log"
  chmod 666 "$raiz/$nome.log"
  como "$u" QUARV_ROTEIRO="$raiz/$nome.roteiro" QUARV_ROTEIRO_LOG="$raiz/$nome.log" "$prefixo/bin/ARQUIVEX" \
    >"$raiz/$nome.saida" 2>&1 &
  pid=$!
  esperar_passos "$raiz/$nome.log" "$nome"
  [ "$esperadas" = "-" ] || conferir_mensagens "$nome" "$(cat "$raiz/$nome.log")" "$esperadas"
  # (The window writes a log only when it has something to say.)
  [ -z "$(find "$raiz/casa-$u" -name '*.log' 2>/dev/null)" ] || conferir_logs "$raiz/casa-$u"
}
# An entry of the database (the shop's, or $4) with its password ($2) into
# the folder $3.
passos_entrada() {
  cat <<PASSOS
janela FormPrincipal
texto FrameNovoAgendamento1/edBancoDados ${4:-$comum/BASE.FDB}
texto FrameNovoAgendamento1/edDestinoBackup $3
texto FrameNovoAgendamento1/edUsername SYSDBA
texto FrameNovoAgendamento1/edPassword $2
marca FrameNovoAgendamento1/chkZip não
clique AddButton
espera 300
foto $1.png
fim
PASSOS
}
# The unattended run as the account ($1), into the folders given after it:
# one copy more in each.
executar() {
  local u="$1" destino
  shift
  local -A antes=()
  for destino in "$@"; do antes[$destino]="$(ls "$destino"/*.fbk 2>/dev/null | wc -l)"; done
  como "$u" "$prefixo/bin/ARQUIVEX" /EXECUTAR >"$raiz/executar-$u.saida" 2>&1 ||
    falha "ARQUIVEX /EXECUTAR as $u failed: $(grep -rh "Falha\|\[E\]" "$raiz/casa-$u" --include='*.log' | tail -3)"
  for destino in "$@"; do
    [ "$(ls "$destino"/*.fbk 2>/dev/null | wc -l)" = $((antes[$destino] + 1)) ] ||
      falha "ARQUIVEX as $u made no copy in $destino"
  done
  conferir_logs "$raiz/casa-$u"
}
selada() { grep -rqs "^Password={qv2}" "$@"; }
# What a user's window says of her own key sealing her secrets (the user $1).
aviso_chave_propria() {
  printf '%s' "As credenciais que o usuário $1 gravar neste computador usam a chave dele" \
    " ($raiz/casa-$1/.config/Teralim Rudaziza/credenciais.chave), que os outros usuários e estações não leem:" \
    " a chave das credenciais deste computador ($chave) não existe e este usuário não pode criá-la." \
    " Peça ao administrador que inclua o usuário no grupo $grupo (adduser $1 $grupo, vale a partir do próximo login)."
}

# The database the entries back up, where every account reaches it.
como "$ana" "$prefixo/bin/quarv-schema" criar "$comum/BASE.FDB" >"$raiz/schema.saida" 2>&1 ||
  falha "the database could not be made: $(tail -3 "$raiz/schema.saida")"
chmod 666 "$comum/BASE.FDB"
# caio's own.
como nobody "$prefixo/bin/quarv-schema" criar "$comum/BASE-caio.FDB" >"$raiz/schema-caio.saida" 2>&1 ||
  falha "caio's database could not be made: $(tail -3 "$raiz/schema-caio.saida")"

# caio (nobody), of no group, before any machine key: his own key, and his
# window says so.
janela nobody caio-1 "$(aviso_chave_propria nobody)" < <(passos_entrada caio-1 "s3nh4-do-caio" "$raiz/casa-nobody/copias" \
  "$comum/BASE-caio.FDB")
[ -e "$chave" ] && falha "a machine key was made in a folder caio may not write"
[ "$(stat -c '%U %a' "$raiz/casa-nobody/.config/Teralim Rudaziza/credenciais.chave" 2>&1)" = "nobody 600" ] ||
  falha "caio has no key of his own"
selada "$raiz/casa-nobody/.config" || falha "caio's password was not saved sealed"
grep -rqF "[A] Chave das credenciais: $(aviso_chave_propria nobody)" "$raiz/casa-nobody" --include='*.log' ||
  falha "caio's log does not say his own key sealed his password"

# dani, of no group yet: her own key; added to the group, at her next login
# her save makes the machine key, the group's, which seals it.
mkdir -p "$comum/copias-dani" && chmod 1777 "$comum/copias-dani"
janela "$dani" dani-1 "$(aviso_chave_propria "$dani")" < <(passos_entrada dani-1 "s3nh4-da-dani-1" "$raiz/casa-$dani/copias")
propria="$raiz/casa-$dani/.config/Teralim Rudaziza/credenciais.chave"
[ "$(stat -c '%U %a' "$propria" 2>&1)" = "$dani 600" ] || falha "dani has no key of her own"
[ -e "$chave" ] && falha "a machine key was made in a folder dani may not write yet"
usermod -a -G "$grupo" "$dani" || falha "dani could not be added to the group"
janela "$dani" dani-2 "" < <(passos_entrada dani-2 "s3nh4-da-dani-2" "$comum/copias-dani")
[ "$(stat -c '%U %G %a' "$chave" 2>&1)" = "$dani $grupo 640" ] ||
  falha "dani, with a key of her own, did not make the group's machine key: $(stat -c '%U %G %a' "$chave" 2>&1)"
[ "$(stat -c '%U %a' "$propria" 2>&1)" = "$dani 600" ] || falha "dani's own key is gone"
selada "$pasta/ARQUIVEX" || falha "dani's password was not saved sealed in the machine-wide settings"
# The station's schedule she made is the group's to write as well.
[ "$(stat -c '%G %a' "$pasta/ARQUIVEX" "$pasta/ARQUIVEX/ARQUIVEX.ini" 2>&1 | tr '\n' ' ')" = "$grupo 2775 $grupo 660 " ] ||
  falha "the station's schedule is not the group's to write: $(stat -c '%n %U:%G %a' "$pasta/ARQUIVEX" "$pasta/ARQUIVEX"/* 2>&1)"

# ana, of the group: the machine key seals hers; she makes none of her own.
janela "$ana" ana-1 "" < <(passos_entrada ana-1 "s3nh4-da-ana" "$comum/copias")
[ "$(stat -c '%U %G %a' "$chave" 2>&1)" = "$dani $grupo 640" ] ||
  falha "the machine key changed: $(stat -c '%U %G %a' "$chave" 2>&1)"
[ -e "$raiz/casa-$ana/.config/Teralim Rudaziza/credenciais.chave" ] && falha "ana made a key of her own"

# ana, of the group, the database's owner, opens what dani and she sealed.
executar "$ana" "$comum/copias-dani" "$comum/copias"

# caio, with a machine key he cannot read: his own key still opens his
# password; his window opens and says what the administrator must do.
como nobody test -r "$chave" && falha "caio reads the group's key"
executar nobody "$raiz/casa-nobody/copias"
aviso="A chave das credenciais deste computador ($chave) não pode ser lida pelo usuário nobody"
grep -rqF "[A] Chave das credenciais: $aviso" "$raiz/casa-nobody" --include='*.log' ||
  falha "the log does not say the machine key cannot be read"
janela nobody caio-2 - <<'PASSOS'
janela FormPrincipal
foto caio-2.png
fim
PASSOS
mensagens="$(grep "^mensagem:" "$raiz/caio-2.log")"
[ "$(printf '%s\n' "$mensagens" | grep -c .)" = 1 ] && printf '%s\n' "$mensagens" | grep -qF "mensagem: $aviso" ||
  falha "caio-2: not the one message of the machine key: $mensagens"
for o in "grupo $grupo" "chgrp $grupo \"$chave\"" "chmod 0640 \"$chave\"" "adduser nobody $grupo"; do
  printf '%s\n' "$mensagens" | grep -qF -- "$o" || falha "caio-2: the message does not say \"$o\": $mensagens"
done
[ -s "$raiz/fotos-nobody/FormPrincipal.txt" ] || falha "caio-2: no window of ARQUIVEX"
guardar
echo "ok"
