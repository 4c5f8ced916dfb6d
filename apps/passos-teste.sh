# Sourced by the tests that start the programs as a user does.
#
# Those that start the installed programs as a user does:
# usuario_da_instalacao LINK: the programs are those of the installed copy
# the fixture test QUARV_instalado made (apps/instalar_test.sh; LINK, the
# build's "instalado", names its prefix, read-only to everyone), started by
# "como COMMAND..." (started in the background: "${como[@]}" COMMAND... &,
# so that $! is the command's own process) as an ordinary user in the
# session cmake/pastas-teste.sh
# made: as root, "nobody", to whom the session's own folders are given (the
# home, the runtime, temporary and lock folders, the screenshots' folder),
# the machine folder staying root's, but for its credential key, which the
# user's group may read (as the install gives it to the programs' group);
# as another user, that user. The program folder is the installed program's
# own: QUARV_PROGRAM_DIR is not passed on. Sets prefixo_instalado and
# instalado (its bin folder, the programs' links) and lists the prefix, which
# conferir_instalacao lists again, failing through the caller's falha() when
# anything in it changed. "pasta_do_usuario FOLDER..." makes folders of the
# test that the user writes.
# relogio: the run's clock, for the programs started in a clean environment
# (env -i): the station's zone (the run's, cmake/pastas-teste.sh making it the
# shop's where the run names none), and under a faked clock (faketime: its
# library and its offset from the real clock) every process of the test reads
# the same instant. The offset is the same in every process, so faketime's
# shared memory, which the user the programs run as may not open, is not
# passed on.
relogio=(TZ="${TZ:-America/Sao_Paulo}")
if [ -n "${FAKETIME:-}" ]; then
  relogio+=(LD_PRELOAD="${LD_PRELOAD:-}" FAKETIME="$FAKETIME"
    ${FAKETIME_DONT_FAKE_MONOTONIC:+FAKETIME_DONT_FAKE_MONOTONIC="$FAKETIME_DONT_FAKE_MONOTONIC"})
fi
usuario_da_instalacao() {
  prefixo_instalado="$(realpath -e "$1" 2>/dev/null)" && [ -x "$prefixo_instalado/bin/QUARVERP" ] ||
    falha "no installed copy at $1 (the test QUARV_instalado makes it: run the tests through ctest)"
  instalado="$prefixo_instalado/bin"
  if [ "$(id -u)" = 0 ]; then
    local sessao="${QUARV_PASTAS_TESTE:?run through cmake/pastas-teste.sh}"
    chmod 755 "$sessao"
    chown -R 65534:65534 "$HOME" "$XDG_RUNTIME_DIR" "$TMPDIR" "$QUARV_LOCK_DIR"
    [ -f "$sessao/maquina/Teralim Rudaziza/credenciais.chave" ] &&
      chgrp 65534 "$sessao/maquina/Teralim Rudaziza/credenciais.chave"
    if [ -n "${QUARV_SCREENSHOT_DIR:-}" ]; then
      mkdir -p "$QUARV_SCREENSHOT_DIR" && chown 65534:65534 "$QUARV_SCREENSHOT_DIR"
    fi
    [ -n "${LOCPATH:-}" ] && export LOCPATH="$(localidade_legivel "$sessao/locale-usuario")"
    como=(env -u QUARV_PROGRAM_DIR -u FAKETIME_SHARED -u LD_PRELOAD setpriv --reuid=65534 --regid=65534 --clear-groups --
      env ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"})
    pasta_do_usuario() { mkdir -p "$@" && chown 65534:65534 "$@"; }
  else
    como=(env -u QUARV_PROGRAM_DIR)
    pasta_do_usuario() { mkdir -p "$@"; }
  fi
  como() { "${como[@]}" "$@"; }
  listar_instalacao > "$sessao_instalacao_antes"
}
# pasta_maquina_do_grupo FOLDER: the maker's machine-wide folder under
# FOLDER (a test's own XDG_CONFIG_DIRS) as the install makes it
# (apps/pasta-maquina.sh) for the group of the programs' users, of which the
# user the programs run as is: as root, nobody's own group; else the user's
# own folder. The first start there makes the station's credential key.
pasta_maquina_do_grupo() {
  QUARV_GRUPO="$(getent group 65534 | cut -d: -f1)" sh "$(dirname "${BASH_SOURCE[0]}")/pasta-maquina.sh" \
    "$1/Teralim Rudaziza" OFF >/dev/null || falha "the machine-wide folder $1 could not be made"
}
# The tests of a station's accounts (run as root, each account's folders in
# the test's folder $raiz): "contas_da_estacao USER..." makes each account's
# session folders ($raiz/casa-USER, execucao-, temp-, fotos-), the account's;
# "como_conta USER COMMAND..." runs COMMAND as USER in a clean session of
# those folders, with the machine-wide folder $maquina and the locale
# $locpath (COMO_EXEC=1, for a command started with "&": the process started
# is the command's own, so that $! names it); "guardar_contas" keeps the
# pictures, the step logs and the accounts' logs in $saida.
# "iniciar_contas NAME" (first, with the test's cmake and build folder as its
# arguments $1 and $2) skips the test unless run as root and sets cmake,
# build, saida (test-output/NAME), raiz (a folder of the test's) and sufixo
# (a text of that folder's name, for the accounts' names).
iniciar_contas() {
  cmake="$2"
  build="$3"
  if [ "$(id -u)" != 0 ]; then
    echo "skipped: the accounts and the group of this test are made as root"
    exit 77
  fi
  saida="${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/$1"
  raiz="$(mktemp -d "/tmp/quarv-$1.XXXXXX")" || exit 1
  sufixo="$(basename "$raiz" | cut -d. -f2 | tr 'A-Z' 'a-z' | tr -cd 'a-z0-9')"
}
# "remover_contas USER..." (at the test's end) takes the accounts and the
# group $grupo away, with the test's folder.
remover_contas() {
  wait 2>/dev/null
  local u
  for u in "$@"; do userdel "$u" 2>/dev/null; done
  groupdel "$grupo" 2>/dev/null
  rm -rf "$raiz"
}
contas_da_estacao() {
  local u
  for u in "$@"; do
    mkdir -p "$raiz/casa-$u" "$raiz/execucao-$u" "$raiz/temp-$u" "$raiz/fotos-$u"
    chown -R "$u" "$raiz/casa-$u" "$raiz/execucao-$u" "$raiz/temp-$u" "$raiz/fotos-$u"
    chmod 700 "$raiz/execucao-$u"
  done
}
como_conta() {
  local u="$1"
  shift
  ${COMO_EXEC:+exec} setpriv --reuid="$u" --regid="$(id -g "$u")" --init-groups -- env -i "${relogio[@]}" \
    PATH="/usr/local/bin:/usr/bin:/bin" HOME="$raiz/casa-$u" USER="$u" LANG="${LANG:-pt_BR.UTF-8}" \
    ${LC_ALL:+LC_ALL="$LC_ALL"} ${locpath:+LOCPATH="$locpath"} XDG_RUNTIME_DIR="$raiz/execucao-$u" \
    TMPDIR="$raiz/temp-$u" XDG_CONFIG_DIRS="$maquina" QUARV_SCREENSHOT_DIR="$raiz/fotos-$u" \
    QT_QPA_PLATFORM=offscreen "$@"
}
guardar_contas() {
  [ -d "${QUARV_TEST_OUTPUT_DIR:-}" ] || return 0
  rm -rf "$saida"
  mkdir -p "$saida/logs"
  cp -r "$raiz"/fotos-* "$raiz"/*.log "$saida"/ 2>/dev/null
  find "$raiz"/casa-* -name '*.log' -exec cp {} "$saida/logs/" \; 2>/dev/null
  return 0
}
# travas_dos_programas MACHINE RUNTIME: the embedded engine's lock folder the
# programs of the user "como" runs use, for a tool that opens their database
# beside them: the station's ("travas" in the maker's folder under MACHINE,
# the group's) when that user may write it, else the one in the user's
# runtime folder RUNTIME.
travas_dos_programas() {
  local t="$1/Teralim Rudaziza/travas"
  if [ -d "$t" ] && como test -w "$t" -a -x "$t" 2>/dev/null; then printf '%s' "$t"
  else printf '%s' "$2/firebird"; fi
}
# copia_da_instalacao FOLDER FILE...: the installed copy as an administrator
# who put files beside the programs (a vendor's library, a services table)
# has it, for one test: FOLDER holds the prefix's folders, read-only, with
# hard links to the shared copy's files (nothing is copied; nothing of them
# may change) and the FILEs in its program folder. prefixo_instalado and
# instalado then name it, and its listing is taken anew.
# remover_copia_da_instalacao FOLDER removes it (its folders only are made
# writable: the linked files are the shared copy's).
copia_da_instalacao() {
  local destino="$1"
  shift
  cp -al "$prefixo_instalado" "$destino" || falha "could not link the installed copy into $destino"
  find "$destino" -type d -exec chmod u+w {} +
  cp "$@" "$destino/lib/quarv/" || falha "could not put $* beside the programs"
  local f
  for f in "$@"; do chmod a+r "$destino/lib/quarv/$(basename "$f")"; done
  find "$destino" -type d -exec chmod a-w {} +
  prefixo_instalado="$(realpath "$destino")"
  instalado="$prefixo_instalado/bin"
  listar_instalacao > "$sessao_instalacao_antes"
}
remover_copia_da_instalacao() {
  [ -d "$1" ] || return 0
  find "$1" -type d -exec chmod u+w {} +
  rm -rf "$1"
}
sessao_instalacao_antes="${QUARV_PASTAS_TESTE:-/tmp}/instalacao.antes"
listar_instalacao() { find "$prefixo_instalado" -printf '%P %y %m %s %T@\n' | sort; }
conferir_instalacao() {
  local mudou
  mudou="$(diff "$sessao_instalacao_antes" <(listar_instalacao))" ||
    falha "the installed copy changed ($prefixo_instalado):"$'\n'"$(printf '%s\n' "$mudou" | head -20)"
  return 0
}

# falha MESSAGE...: says the failure with the end of the run's step logs and
# outputs (the *.log and *.saida of the test's folder $raiz), keeps what the
# test keeps (its own guardar) and ends the test; a test may define its own.
falha() {
  echo "FALHA: $*"
  for f in "$raiz"/*.log "$raiz"/*.saida; do [ -f "$f" ] && { echo "== $f"; tail -30 "$f"; }; done
  guardar
  exit 1
}

# Those that drive a program by a step file (QUARV_ROTEIRO):
# esperar_passos LOG [NAME]: waits until the program started as $pid has
# written "ok fim" to LOG (its step log), failing through the caller's
# falha() on a failed step, on the program's end before its steps did, or
# after three minutes; then waits ten seconds at most for the program to end,
# kills it and clears pid; then the log is checked for the passwords its
# steps typed (senhas_nos_passos).
esperar_passos() {
  local log="$1" nome="${2:+$2: }"
  for _ in $(seq 1 1800); do
    grep -q "^ok fim$" "$log" && break
    grep -q "^FALHA" "$log" && falha "$nome$(grep "^FALHA" "$log")"
    # (A program that ended right after its last step wrote it.)
    kill -0 "$pid" 2>/dev/null || grep -q "^ok fim$" "$log" ||
      falha "${nome}the program ended before its steps did"
    sleep 0.1
  done
  grep -q "^ok fim$" "$log" || falha "${nome}the steps did not end within three minutes"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  matar_filhos "$pid"
  wait "$pid" 2>/dev/null
  pid=""
  local vazadas
  vazadas="$(senhas_nos_passos "$log")"
  [ -z "$vazadas" ] || falha "${nome}the step log holds a password its steps typed:"$'\n'"$vazadas"
  return 0
}

# matar_filhos PID...: SIGKILL to each of the processes named that is still a
# child of this shell. Bash reaps a program started in the background as soon
# as it ends, and its number soon names another process of anyone on the
# machine (on a busy one the numbers wrap within two minutes, and the tests
# run as root): a number kept after its program ended is no one's to kill.
matar_filhos() {
  local p
  for p; do
    [ "$(ps -o ppid= -p "$p" 2>/dev/null | tr -d ' ')" = "$$" ] && kill -9 "$p" 2>/dev/null
  done
  return 0
}

# senhas_nos_passos LOG [STEPS]: the lines of the step log LOG that hold a
# password the step file STEPS (LOG's own name with ".roteiro" in place of
# ".log" by default; none there: nothing to check) typed, as a whole word:
# the answer of each "entrada" step that a password box took (the log's
# input-box lines, "entrada: <prompt> (senha)", taken in the order the
# answers were given, "cancela entrada" among them), and the text of each
# "texto" step that the log masks (a password box or a control marked
# secret: its "ok" line, the n-th of that control, ends in "***"), the
# latter in the driver's own lines only (a message the program shows may
# hold the same text from elsewhere: a PIX key that is the company's CNPJ,
# which the certificate names). Texts of fewer than four characters are not
# looked for.
senhas_nos_passos() {
  local log="$1" roteiro="${2:-${1%.log}.roteiro}"
  [ -f "$roteiro" ] && [ -f "$log" ] || return 0
  awk -v roteiro="$roteiro" '
    function palavra(c) { return c ~ /[[:alnum:]_]/ }
    # Whether the line holds the text with no letter, digit or "_" beside it.
    function inteira(linha, t,   i, resto, antes, depois) {
      resto = linha
      while ((i = index(resto, t)) > 0) {
        antes = i > 1 ? substr(resto, i - 1, 1) : ""
        depois = substr(resto, i + length(t), 1)
        if (!palavra(antes) && !palavra(depois)) return 1
        resto = substr(resto, i + 1)
      }
      return 0
    }
    BEGIN {
      while ((getline l < roteiro) > 0) {
        sub(/\r$/, "", l); sub(/ +$/, "", l); sub(/^ +/, "", l)
        if (l ~ /^entrada /) respostas[++nr] = substr(l, 9)
        else if (l ~ /^cancela entrada/) respostas[++nr] = ""
        else if (l ~ /^texto [^ ]+ /) {
          split(l, p, " ")
          t = l; sub(/^texto +[^ ]+ /, "", t)
          textos[p[2], ++nt[p[2]]] = t
        }
      }
    }
    { linhas[++n] = $0 }
    /^entrada: / {
      ++ne
      if ($0 ~ / \(senha\)$/ && respostas[ne] != "") senhas[respostas[ne]] = 1
    }
    /^ok texto [^ ]+ / {
      split($0, p, " ")
      k = ++vistos[p[3]]
      if ($0 ~ / \*\*\*$/ && (p[3], k) in textos) secretos[textos[p[3], k]] = 1
    }
    END {
      for (s in senhas) {
        if (length(s) < 4) continue
        for (i = 1; i <= n; ++i) if (inteira(linhas[i], s)) print linhas[i]
      }
      for (s in secretos) {
        if (length(s) < 4 || s in senhas) continue
        for (i = 1; i <= n; ++i) if (linhas[i] !~ /^mensagem: / && inteira(linhas[i], s)) print linhas[i]
      }
    }' "$log"
}

# oferta_contas_formas: the question a new database's first-use login asks
# (the shipped cards, PIX and deposit have no account); steps that give it no
# answer take its default, No.
oferta_contas_formas="As formas de pagamento CARTÃO DE CRÉDITO, CARTÃO DE DÉBITO, PIX e DEPÓSITO BANCÁRIO sem conta: cada pagamento delas pede a conta bancária. Cadastrar agora a conta bancária da loja em Cadastros -> Contas? (Gravada, ela é oferecida a essas formas; Cadastros -> Formas de pagamento muda a de cada uma.)"

# conferir_mensagens NAME STEPS EXPECTED: the messages of the step log's lines
# STEPS (its "mensagem:" lines: each message on one, its line breaks written
# " / ") are exactly the EXPECTED ones, one a line, in their order (empty:
# none), failing through the caller's falha() with both lists otherwise. In
# an expected message "@DATAHORA@" stands for a date and time
# ("dd/mm/yyyy hh:nn:ss"), the one text a step cannot know ahead.
conferir_mensagens() {
  local nome="$1" obtidas esperadas i padrao
  obtidas="$(printf '%s\n' "$2" | sed -n 's/^mensagem: //p')"
  esperadas="$(printf '%s\n' "$3" | sed '/^$/d')"
  local -a o=() e=()
  [ -n "$obtidas" ] && mapfile -t o <<< "$obtidas"
  [ -n "$esperadas" ] && mapfile -t e <<< "$esperadas"
  local igual=1
  if [ "${#o[@]}" != "${#e[@]}" ]; then
    igual=""
  else
    for i in "${!e[@]}"; do
      # The expected text taken literally, but for the time's place.
      padrao="$(printf '%s' "${e[$i]}" | sed -e 's/[][\.*^$+?(){}|/]/\\&/g' \
        -e 's|@DATAHORA@|[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}|g')"
      printf '%s\n' "${o[$i]}" | grep -qxE -- "$padrao" || { igual=""; break; }
    done
  fi
  [ -n "$igual" ] || falha "$nome: the messages shown are not those expected."$'\n'"expected:"$'\n'"$esperadas"$'\n'"shown:"$'\n'"$obtidas"
  return 0
}

# conferir_logs FOLDER...: reads every log file (*.log) the programs wrote
# under the folders (the users' data folders of the run, and those they were
# told to write to) and fails through the caller's falha() on any error line,
# printing them all with their files, unless the line matches one of the
# extended patterns of the array erros_esperados, which the test fills with
# the errors it provokes on purpose, each with its reason. Fails as well when
# no log is found (the folders would be the wrong ones).
conferir_logs() {
  local arquivo linha erros="" lidos=0 esperado e
  conferir_privados "$@"
  while IFS= read -r -d '' arquivo; do
    lidos=$((lidos + 1))
    while IFS= read -r linha; do
      esperado=""
      for e in "${erros_esperados[@]+"${erros_esperados[@]}"}"; do
        printf '%s\n' "$linha" | grep -qE -- "$e" && { esperado=1; break; }
      done
      [ -n "$esperado" ] || erros+="${arquivo}: ${linha}"$'\n'
    done < <(linhas_de_erro "$arquivo")
  done < <(find "$@" -type f -name '*.log' -print0 2>/dev/null)
  [ "$lidos" -gt 0 ] || falha "no program wrote a log under $*"
  [ -z "$erros" ] || falha "error lines in the programs' logs:"$'\n'"$erros"
  return 0
}
# conferir_privados FOLDER...: no file the programs wrote under the folders
# is readable by other accounts (every one holds the shop's data or a
# secret: logs, settings, schedules, backups, reports, exports), failing
# through the caller's falha(). As root, the files of the accounts the
# programs ran as (root's own are the test's fixtures); as another user,
# every file; never the files cmake/pastas-teste.sh made for the session.
conferir_privados() {
  local abertos sessao="${QUARV_PASTAS_TESTE:-/nonexistent}/arquivos-da-sessao"
  [ -f "$sessao" ] || sessao=/dev/null
  if [ "$(id -u)" = 0 ]; then
    abertos="$(find "$@" -type f ! -user 0 -perm /o=r 2>/dev/null | grep -vxFf "$sessao")"
  else
    abertos="$(find "$@" -type f -perm /o=r 2>/dev/null | grep -vxFf "$sessao")"
  fi
  [ -z "$abertos" ] || falha "files of the programs readable by every account:"$'\n'"$abertos"
  return 0
}
# The error lines of a log file, as UTF-8 (an older point of sale wrote
# Windows-1252): the loggers' mark "[E]"; the backup program's failures
# ("Falha no backup", "Não foi possível"); the engine's and the backup tool's
# "ERROR", or a line telling an "ERRO" or an "Erro ao" doing something; every
# line of the point of sale's log of its local sale store, which holds
# failures only; and in the point of sale's own log, which names a failure
# by its operation and the error text after it, the lines of those
# operations that are not the time a step took ("EmitirNFCePDV [0000002]: 0s").
# A line the program marks as a warning ("[A]": a service that could not be
# reached, an entry the user corrects) or as information ("[i]") is not one.
linhas_de_erro() {
  local pdv='- ((OrigemTributos|ConexaoAfterConnect|vendas\.forma_calculo_valor_total|DataModuleCreate|LancarSangria|LancarSuprimento|GerarContasAReceber|ValidarCertificado|RetomarVendasPendentes|GerarLOG): |Skin não encontrada|ExcluirVenda: Erro|(EmitirNFCePDV|ConsultarNFCe|ApplyUpdates|SetNFCeOffline) \[)'
  local comum='\[E\]|Falha no backup|Não foi possível|ERRO|Erro ao'
  local marcadas='(: | - )\[[Ai]\] '
  case "$(basename "$1")" in
    *.local.log) texto_log "$1" | grep -v '^$' ;;
    PDVQUARV*.log) texto_log "$1" | grep -vE "$marcadas" | grep -E "$comum|$pdv" | grep -vE ' - [A-Za-z]+ \[[0-9]+\]: [0-9]+s$' ;;
    *) texto_log "$1" | grep -vE "$marcadas" | grep -E "$comum" ;;
  esac
}
# A log file as UTF-8 text without CRs, whatever its encoding.
texto_log() {
  if iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1; then cat "$1"; else iconv -f WINDOWS-1252 -t UTF-8 "$1"; fi |
    tr -d '\r'
}

# localidade_legivel FOLDER: the locales the tests run under (LOCPATH, a list
# of folders; cmake/pastas-teste.sh compiles pt_BR.UTF-8 into a folder of its
# own on a machine that lacks it) where the programs' user ("nobody" when run
# as root) may read them: a folder that user cannot read is copied into
# FOLDER. Prints the LOCPATH to give the programs, empty when none is set.
localidade_legivel() {
  [ -n "${LOCPATH:-}" ] || return 0
  local destino="$1" pasta lista="" n=0
  local -a pastas
  IFS=: read -r -a pastas <<< "$LOCPATH"
  for pasta in "${pastas[@]}"; do
    [ -d "$pasta" ] || continue
    if [ "$(id -u)" = 0 ] && ! setpriv --reuid=65534 --regid=65534 --clear-groups -- test -r "$pasta" -a -x "$pasta"; then
      n=$((n + 1))
      mkdir -p "$destino/$n" && cp -r "$pasta"/. "$destino/$n"/ && chmod -R a+rX "$destino" || continue
      pasta="$destino/$n"
    fi
    lista+="${lista:+:}$pasta"
  done
  printf '%s' "$lista"
}

# iniciar_raiz NAME: the run's temporary folder, /tmp/NAME.XXXXXX, set as
# raiz; the program's (pid) and the fake city's (pid_cidade) processes,
# none yet, ended and the folder removed when the run ends, however it ends.
iniciar_raiz() {
  raiz="$(mktemp -d "/tmp/$1.XXXXXX")" || exit 1
  pid=""
  pid_cidade=""
  trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; [ -n "$pid_cidade" ] && kill "$pid_cidade" 2>/dev/null
  wait 2>/dev/null; rm -rf "$raiz"' EXIT
}
# iniciar_cidade_falsa PROGRAM [FOLDER [ARGUMENT...]]: a fake city server (a
# process of its own: apps/cidade_falsa*.cpp) started on FOLDER ($raiz/cidade
# when not given or empty; the ARGUMENTs after its own) with the A1 certificate of the new database's demonstration
# company, its output in FOLDER.saida; waits for it to be ready and sets
# pid_cidade and url_cidade (its address), failing through the caller's
# falha() when it does not start. The files it writes for the programs (its
# authority, the certificate) are made readable to the account the programs
# run as.
iniciar_cidade_falsa() {
  local programa="$1" pasta="${2:-$raiz/cidade}"
  shift $(($# < 2 ? $# : 2))
  "$programa" "$pasta" "EMPRESA DEMONSTRACAO LTDA:11222333000181" "C3rt1f1c4d0-A1" "$@" > "$pasta.saida" 2>&1 &
  pid_cidade=$!
  esperar_falso "$pid_cidade" "$pasta" "city server"
  url_cidade="$(cat "$pasta/pronto")"
}
# esperar_falso PID FOLDER NAME: waits for the fake started as PID to write
# FOLDER/pronto (its output in FOLDER.saida), failing through the caller's
# falha() when it does not; then makes its files readable to every account.
esperar_falso() {
  local p="$1" pasta="$2"
  for _ in $(seq 1 300); do
    [ -f "$pasta/pronto" ] && break
    kill -0 "$p" 2>/dev/null || break
    sleep 0.1
  done
  [ -f "$pasta/pronto" ] || falha "the fake $3 did not start: $(cat "$pasta.saida")"
  chmod 644 "$pasta"/*
}
# iniciar_autoridade_falsa PROGRAM FOLDER SCHEMAS [ARGUMENT...]: the fake
# tax authority (apps/autoridade_falsa.cpp) as a process of its own, with
# the A1 certificate of the new database's demonstration company (and the
# arguments after it), its output in FOLDER.saida; waits for it to be ready
# (esperar_falso) and sets pid_autoridade. Its files (its services table,
# authority and certificate) are made readable to every account.
iniciar_autoridade_falsa() {
  local programa="$1" pasta="$2" schemas="$3"
  shift 3
  mkdir -p "$pasta"
  "$programa" "$pasta" "$schemas" "EMPRESA DEMONSTRACAO LTDA:11222333000181" "C3rt1f1c4d0-A1" "$@" \
    > "$pasta.saida" 2>&1 &
  pid_autoridade=$!
  esperar_falso "$pid_autoridade" "$pasta" authority
}
# iniciar_corrida_nfse LINK PROGRAM [FOLDER [ARGUMENT...]]: an NFS-e run's
# start under $raiz: its folders, the installed copy's programs
# (usuario_da_instalacao LINK; prefixo, maquina), the fake city
# (iniciar_cidade_falsa PROGRAM FOLDER ARGUMENT...), the user's session
# (sessao_do_usuario) and dados, the program's data folder in it.
iniciar_corrida_nfse() {
  local link="$1"
  shift
  chmod 755 "$raiz"
  mkdir -p "$raiz"/{casa,execucao,temp,fotos,arquivos,cidade}
  usuario_da_instalacao "$link"
  prefixo="$prefixo_instalado"
  maquina="$prefixo/etc/xdg"
  iniciar_cidade_falsa "$@"
  sessao_do_usuario "$raiz"
  dados="$raiz/casa/.local/share/Teralim Rudaziza/QUARVERP"
}
# sessao_do_usuario ROOT [PATH_PREFIX]: the session QUARVERP runs in under
# ROOT (its casa, execucao, temp, fotos and arquivos folders): como (the
# account the programs run as: "nobody" when the test runs as root) and
# ambiente, the environment a desktop gives it: HOME, the runtime folder and
# the machine-wide settings folder of the install ($maquina); no XDG_*_HOME;
# PATH_PREFIX before the system's PATH.
sessao_do_usuario() {
  local raiz="$1"
  if [ "$(id -u)" = 0 ]; then
    chown -R 65534:65534 "$raiz"/{casa,execucao,temp,fotos,arquivos}
    como() { env -u FAKETIME_SHARED -u LD_PRELOAD setpriv --reuid=65534 --regid=65534 --clear-groups -- env ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} "$@"; }
  else
    como() { "$@"; }
  fi
  chmod 700 "$raiz/execucao"
  locpath="$(localidade_legivel "$raiz/locale")"
  ambiente=(env -i "${relogio[@]}" PATH="${2:-}/usr/local/bin:/usr/bin:/bin" HOME="$raiz/casa" USER=nobody
    LANG="${LANG:-pt_BR.UTF-8}" ${LC_ALL:+LC_ALL="$LC_ALL"} ${locpath:+LOCPATH="$locpath"}
    XDG_RUNTIME_DIR="$raiz/execucao" XDG_CONFIG_DIRS="$maquina" TMPDIR="$raiz/temp"
    ${QUARV_LOCK_DIR:+QUARV_LOCK_DIR="$QUARV_LOCK_DIR"} QUARV_SCREENSHOT_DIR="$raiz/fotos" QT_QPA_PLATFORM=offscreen)
}
# mensagens_da_conta: what the session of sessao_do_usuario ($raiz,
# $maquina) is told when it loads the A1 certificate and saves its first
# secret, for conferir_mensagens: sets chave_propria and
# certificado_proprio (empty where the account is told nothing).
mensagens_da_conta() {
  # The certificate's password is the first secret the user saves: where the
  # install found no group of the programs' users (the machine-wide folder
  # root's), it is sealed with the user's own key, as the user is told.
  chave_propria=""
  if [ "$(id -u)" = 0 ] && [ "$(stat -c %g "$maquina/Teralim Rudaziza")" = 0 ]; then
    pasta_chave="$maquina/Teralim Rudaziza"
    chave_propria="As credenciais que o usuário nobody gravar neste computador usam a chave dele ($raiz/casa/.config/Teralim Rudaziza/credenciais.chave), que os outros usuários e estações não leem: a chave das credenciais deste computador ($pasta_chave/credenciais.chave) não existe e este usuário não pode criá-la. Peça ao administrador que dê a pasta ao grupo quarv (chgrp quarv \"$pasta_chave\"; chmod 2775 \"$pasta_chave\") e inclua o usuário no grupo quarv (adduser nobody quarv, vale a partir do próximo login)."
  fi
  # The certificate goes into the station's store, the group's; an account
  # that may not write there (nobody, outside every group) is told that it
  # keeps it for itself alone, and what the administrator does.
  certificado_proprio=""
  if [ "$(id -u)" = 0 ]; then
    grupo_maquina="$(stat -c %G "$maquina/Teralim Rudaziza")"
    [ "$grupo_maquina" = root ] && grupo_maquina=quarv
    certificado_proprio="O certificado digital desta estação fica em $maquina/Teralim Rudaziza/Certificados/, das contas do grupo $grupo_maquina, e a conta nobody não pode guardá-lo ali: ele fica só para esta conta, em $raiz/casa/.local/share/Teralim Rudaziza/Certificados/, e as outras contas não o encontram. Peça ao administrador que inclua a conta no grupo $grupo_maquina (adduser nobody $grupo_maquina, vale a partir do próximo login)."
  fi
}
# passos_venda PRODUCT QUANTITY: a sale for cash to the client (code 3) by
# the seller (code 2), from the main window: of the product of that code,
# that quantity; saved, closed in money, nothing printed, left in the sales
# window.
passos_venda() {
  cat <<PASSOS
menu SadasVendas1
janela FormVendas
clique BtNovo
espera 500
texto edCliente 3
tecla Tab
texto edVendedor 2
tecla Tab
texto edPrazo 1
tecla Tab
espera 300
texto GrdDetalhe $1
tecla Enter GrdDetalhe
espera 300
tecla Enter GrdDetalhe
texto GrdDetalhe $2
tecla Enter GrdDetalhe
espera 300
tecla Baixo GrdDetalhe
tecla Esc GrdDetalhe
espera 300
clique BtGravar
janela FormFecharVenda
espera 500
clique btnFechar
janela FormImpressaoRapida
clique btnCancelar
janela FormVendas
espera 1000
PASSOS
}

# Steps the whole-program tests share, printed for their step files, from
# QUARVERP's main window back to a window of the register:
# passos_funcionario: the first employee (a master: the window tells the
# initial password), left in the people window after the save;
passos_funcionario() {
  cat <<'PASSOS'
menu Pessoas1
janela FormContatos
clique BtNovo
espera 300
opcao rgPessoa Masculino
texto edNome JOSE DA SILVA VENDEDOR
texto edCPFCNPJ 52998224725
marca chkFuncionario sim
texto edLogradouro QUADRA 10 CASA 5
texto edBairro ASA SUL
texto edCEP 70200000
texto edCidade Brasília
tecla Tab
clique BtGravar
espera 1000
PASSOS
}
# passos_cadastros_basicos: the section MERCEARIA, the unit UN and the tax
# rule 1 (ICMS 18 %), left in the tax rules' window.
passos_cadastros_basicos() {
  cat <<'PASSOS'
janela FormPrincipal
menu Sees1
janela FormSecoes
clique BtNovo
espera 300
texto edCodigo 1
texto edDescricao MERCEARIA
clique BtGravar
espera 800
janela FormPrincipal
menu UnidadesdeMedida1
janela FormUnidades
clique BtNovo
espera 300
texto edUnidade UN
texto edDescricao UNIDADE
texto edFator 1
clique BtGravar
espera 800
PASSOS
  passos_tributacao
}
# passos_tributacao: the tax rule 1 (ICMS 18 %), from the main window, left
# in the tax rules' window.
passos_tributacao() {
  cat <<'PASSOS'
janela FormPrincipal
menu Tributaes1
janela FormTributacoes
clique BtNovo
espera 300
texto edCodigo 1
linha cbIncidencia 1
linha cbOrigem 1
linha cbTipo 1
texto edAliquota 18
clique BtGravar
espera 800
PASSOS
}
# passos_dados_fiscais: from the main window, the parameters window given
# the company's state registration, the A1 certificate of the fake
# authority's folder (@RAIZ@/autoridade) with its password, the authorities'
# chain the station trusts and the counter's CSC and its number (not saved).
passos_dados_fiscais() {
  cat <<'PASSOS'
janela FormPrincipal
menu Parmetros1
janela FormParametros
espera 500
texto edInscEst 0730000000147
aba PCEdicao 8
arquivo @RAIZ@/autoridade/certificado.pfx
entrada C3rt1f1c4d0-A1
resposta Sim Confirma o carregamento
clique btnCertificado
espera 500
texto edArquivoCA @RAIZ@/autoridade/ca.pem
texto edCSC 0123456789ABCDEF
texto edIdCSC 1
PASSOS
}
# passos_cliente: the client ANA CLIENTE DA SILVA (CPF, an address in
# Brasília), from the people window (new, saved, left there);
passos_cliente() {
  cat <<'PASSOS'
clique BtNovo
espera 300
opcao rgPessoa Feminino
texto edNome ANA CLIENTE DA SILVA
texto edCPFCNPJ 11144477735
marca chkCliente sim
texto edLogradouro RUA DAS FLORES
texto edNumero 100
texto edBairro CENTRO
texto edCEP 70040010
texto edCidade Brasília
tecla Tab
clique BtGravar
espera 1000
PASSOS
}
# passos_funcionaria_caixa: the employee MARIA DO CAIXA, a user (no master)
# of the group A, from the people window (new, saved, left there; the
# window tells her initial password);
passos_funcionaria_caixa() {
  cat <<'PASSOS'
clique BtNovo
espera 300
opcao rgPessoa Feminino
texto edNome MARIA DO CAIXA
texto edCPFCNPJ 39053344705
marca chkFuncionario sim
marca chkVendedor sim
marca chkUsuario sim
texto edLogradouro QUADRA 20 CASA 1
texto edBairro ASA NORTE
texto edCEP 70700000
texto edCidade Brasília
tecla Tab
clique btnGrupos
janela FormDefineGrupos
clique btnGrupoA
clique btnOK
janela FormContatos
clique BtGravar
espera 1000
PASSOS
}
# passos_fornecedor: the supplier ATACADO BOM PRECO LTDA, likewise;
passos_fornecedor() {
  cat <<'PASSOS'
clique BtNovo
espera 300
opcao rgPessoa Jurídica
texto edNome ATACADO BOM PRECO LTDA
texto edCPFCNPJ 11444777000161
marca chkFornecedor sim
marca chkCliente não
texto edLogradouro AVENIDA DAS INDUSTRIAS
texto edNumero 500
texto edBairro SETOR INDUSTRIAL
texto edCEP 70610000
texto edCidade Brasília
clique BtGravar
espera 1000
PASSOS
}
# passos_nota LOGIN PASSWORD NOTE [PICTURE]: QUARVERP entered by the login,
# its note window opened from the main menu on the note of that id, found
# by the window's search (passos_localizar_nota).
passos_nota() {
  printf '%s\n' "janela FormAcesso" "texto edMatricula $1" "tecla Tab" "texto edSenha $2" "clique BtOK" \
    "janela FormPrincipal" "menu NotasFiscais1" "janela FormNotasFiscais" "espera 500"
  passos_localizar_nota "$3" "${4:-}"
}
# passos_localizar_nota NOTE [PICTURE]: the note window on the note of that
# id, found by the window's search (PICTURE, when given, taken of the
# search's list).
passos_localizar_nota() {
  printf '%s\n' "clique BtPesquisar" "janela FormPesquisar" "espera 300" "texto edPesquisa $1" "clique BtPesquisar" \
    "espera 800"
  [ -n "${2:-}" ] && printf 'foto %s.png\n' "$2"
  printf '%s\n' "clique btnOK" "janela FormNotasFiscais" "espera 500"
}
# passos_produto DESCRIPTION TAX_RULE NCM SUPPLIER PURCHASE SALE [STEPS]: a
# product of the unit UN and the section 1, from the products window (new,
# saved, left there); STEPS (lines) are done before the save.
passos_produto() {
  cat <<PASSOS
clique BtNovo
espera 300
texto edDescricao $1
texto FrameUnidade/edCodigo UN
tecla Tab
texto edFator 1
texto FrameSecao/edCodigo 1
tecla Tab
texto FrameTributacao/edCodigo $2
tecla Tab
texto edNCM $3
texto FrameFornecedor/edCodigo $4
tecla Tab
texto edPCompra $5
texto edPVista $6
PASSOS
  [ -n "${7:-}" ] && printf '%s\n' "$7"
  printf 'clique BtGravar\nespera 1000\n'
}
# passos_venda_balcao ITEM METHOD AMOUNT [STEPS]: a sale at PDVQUARV's
# counter of the item typed (a quantity before "*" and the product's code),
# paid by the method with the amount in the payment window (STEPS, lines,
# done there first), from the sale screen back to it.
passos_venda_balcao() { passos_venda_balcao_pagamentos "$1" "$2 $3" "${4:-}"; }
# passos_venda_balcao_pagamentos ITEM PAYMENTS [STEPS]: the same sale paid
# by each payment of PAYMENTS (lines "METHOD AMOUNT [ACCOUNT]": the method,
# its amount and, when given, the number of the account typed in its
# "Conta" box), each confirmed in turn in the payment window, then OK.
passos_venda_balcao_pagamentos() {
  printf '%s\n' entrada "texto EDProduto $1" "tecla Enter EDProduto" "espera 800" "tecla Enter EDProduto" "janela FFecharVenda"
  [ -n "${3:-}" ] && printf '%s\n' "$3"
  local forma valor conta
  while read -r forma valor conta; do
    [ -z "$forma" ] && continue
    printf '%s\n' "texto edFormaPagamento $forma" "tecla Tab"
    [ -n "$conta" ] && printf '%s\n' "texto edConta $conta" "tecla Tab"
    printf '%s\n' "texto edValor $valor" "clique btnConfirmar" "espera 500"
  done <<< "$2"
  printf '%s\n' "clique btnOK" "espera 2000"
}
# passos_conta_bancaria DESCRIPTION NUMBER: from the main window, a new bank
# account of that description and number in the accounts' window (typed,
# not saved: the steps after it finish and save it).
passos_conta_bancaria() {
  printf '%s\n' "janela FormPrincipal" "menu ContasBancrias1" "janela FormContas" "clique BtNovo" "espera 300" \
    "opcao CBTipo Bancária" "texto edDescricao $1" "texto edNumero $2"
}
# passos_entrada LOGIN PASSWORD: QUARVERP's login window answered.
passos_entrada() {
  printf '%s\n' "janela FormAcesso" "texto edMatricula $1" "tecla Tab" "texto edSenha $2" "clique BtOK"
}
# passos_conta_da_forma DESCRIPTION ACCOUNT: in the payment methods' window,
# the method of that description found by the window's search and given the
# account of that number as its own ("(pré-definida)"), saved.
passos_conta_da_forma() {
  printf '%s\n' "clique BtPesquisar" "janela FormPesquisar" "espera 300" "item CBCampoPesq Descrição" \
    "texto edPesquisa $1" "clique BtPesquisar" "espera 800" "clique btnOK" "janela FormFormaPagamento" "espera 300" \
    "clique BtAlterar" "espera 300" "opcao cbTipoConta (pré-definida)" "texto FrameConta/edCodigo $2" "tecla Tab" \
    "espera 300" "clique BtGravar" "espera 1000"
}
# nfce_da_venda SALE: the model-65 note of a sale as the authority received
# it ($raiz/autoridade, the fake authority's folder), read alone: valid
# against its schema ($programas/Schemas), its signature verified; kept in
# $raiz/arquivos. Prints its path; fails through the caller's falha() (and
# reads the database through its sql()).
nfce_da_venda() {
  local chave arquivo resultado
  chave="$(sql "select N.NFE_CHAVE from NOTASFISCAIS N join VENDAS_NOTASFISCAIS VN on VN.ID_NOTAFISCAL = N.ID_NOTAFISCAL
    where VN.NUMERO = $1 and N.MODELO = '65';" | awk '$1 == "NFE_CHAVE" { print $2 }')"
  [ "${#chave}" = 44 ] || falha "sale $1 has no NFC-e"
  arquivo="$raiz/arquivos/nfce-venda-$1.xml"
  cp "$raiz/autoridade/$chave-nfe.xml" "$arquivo" 2>/dev/null || falha "the authority kept no NFC-e $chave"
  resultado="$(xmllint --noout --schema "$programas/Schemas/NFe/nfe_v4.00.xsd" "$arquivo" 2>&1)" ||
    falha "the NFC-e of sale $1 against nfe_v4.00.xsd: $resultado"
  resultado="$(xmlsec1 --verify --insecure --id-attr:Id infNFe "$arquivo" 2>&1)" ||
    falha "the NFC-e of sale $1's signature: $resultado"
  printf '%s' "$arquivo"
}
# The payment group of a document, on one line.
pagamentos() { tr -d '\n' < "$1" | grep -o '<pag>.*</pag>'; }
# passos_cancelar_nfse PICTURE: the note window's "Cancelar NF-e" on its
# NFS-e, with the code 2 and a justification, confirmed; the city's answer
# waited for.
passos_cancelar_nfse() {
  printf '%s\n' "entrada 2" "entrada Servico prestado em duplicidade" "resposta Sim Confirma o cancelamento" \
    "clique btnCancelarNFe" "espera 3000" "foto $1.png"
}
# rodar_quarverp_e_parar_cidade [COMMAND]: QUARVERP of the prefix ($prefixo)
# run as the test's user (como) in its session (ambiente) by the step file
# $raiz/quarverp.roteiro, its step log $raiz/quarverp.log (set as log), until
# its steps end (esperar_passos; COMMAND, when given, run meanwhile); then
# the fake city server ($pid_cidade) stopped, which tells what reached it,
# and what the test keeps kept (guardar).
rodar_quarverp_e_parar_cidade() {
  chmod 644 "$raiz/quarverp.roteiro"
  log="$raiz/quarverp.log"
  : > "$log"
  chmod 666 "$log"
  como "${ambiente[@]}" QUARV_ROTEIRO="$raiz/quarverp.roteiro" QUARV_ROTEIRO_LOG="$log" \
    "$prefixo/bin/QUARVERP" > "$raiz/quarverp.saida" 2>&1 &
  pid=$!
  [ -n "${1:-}" ] && "$1"
  esperar_passos "$log" quarverp
  kill "$pid_cidade"
  wait "$pid_cidade" 2>/dev/null
  pid_cidade=""
  guardar
}
# passos_tributacao_iss: the services' tax rule 2, ISS at 2 %, from the tax
# rules' window (new, saved, left there).
passos_tributacao_iss() {
  printf '%s\n' "clique BtNovo" "espera 300" "texto edCodigo 2" "linha cbIncidencia 2" "texto edAliquotaISS 2" \
    "clique BtGravar" "espera 800"
}
# passos_empresa_na_cidade CITY REGISTRATION PICTURE [STEPS]: from the main window,
# the parameters window: the company's municipal registration, its city
# found by the search for CITY (PICTURE taken of the list), the A1
# certificate the fake city made (@RAIZ@/cidade/certificado.pfx, its
# password typed, loaded into the user's store), STEPS (lines, done after
# it) and the authority the station trusts; left on the NFS-e page.
passos_empresa_na_cidade() {
  cat <<PASSOS
janela FormPrincipal
menu Parmetros1
janela FormParametros
espera 500
texto edIM $2
clique btnPesquisarCidade
janela FormPesquisar
espera 300
item CBCampoPesq Cidade
texto edPesquisa $1
clique BtPesquisar
espera 800
linha GrdPesquisa 1
foto $3.png
clique btnOK
janela FormParametros
espera 300
aba PCEdicao 8
arquivo @RAIZ@/cidade/certificado.pfx
entrada C3rt1f1c4d0-A1
resposta Sim Confirma o carregamento
clique btnCertificado
espera 500
PASSOS
  [ -n "${4:-}" ] && printf '%s\n' "$4"
  cat <<PASSOS
texto edArquivoCA @RAIZ@/cidade/ca.pem
aba pcFiscal NFS-e - Nota Fiscal de Serviços Eletrônica
espera 300
PASSOS
}
# passos_enderecos_nfse ADDRESS PICTURE [STEPS]: the NFS-e page's
# "Endereços...": the production and the homologation address typed (STEPS,
# lines, done there too; PICTURE taken of it), OK; the parameters saved,
# back to the main window.
passos_enderecos_nfse() {
  printf '%s\n' "clique btnEnderecosNFSe" "janela dlgEnderecosNFSe" "texto edtProducao $1" "texto edtHomologacao $1"
  [ -n "${3:-}" ] && printf '%s\n' "$3"
  printf '%s\n' "foto $2.png" "clique btnOk" "janela FormParametros" "espera 300" "clique BtGravar" "espera 1000" \
    "janela FormPrincipal"
}
# passos_rps PRODUCT PICTURE1 PICTURE2 PICTURE3: a sale of one of the
# service, made an RPS in the note generation (PICTURE1), the note window
# (PICTURE2), the RPS issued from it (its sending confirmed) and the city's
# answer waited for (PICTURE3).
passos_rps() {
  passos_venda "$1" 1
  printf '%s\n' "clique btnGerarNotaFiscal" "janela dlgGerarNotaFiscal" "espera 500" "linha cbModelo 4" "espera 300" \
    "foto $2.png" "clique btnGerar" "janela FormNotasFiscais" "espera 1000" "foto $3.png" \
    "resposta Sim Confirma o envio?" "clique btnImprimir" "espera 3000" "foto $4.png"
}
# esperar_foto PICTURE WHAT: waits until the program started as $pid has
# taken the picture (its step log $log says "ok foto PICTURE.png"), failing
# through the caller's falha() (WHAT says what is waited for) on a failed
# step, on the program's end, or after three minutes.
esperar_foto() {
  local marca="$1" oque="$2"
  for _ in $(seq 1 1800); do
    grep -q "^ok foto $marca.png$" "$log" && break
    grep -q "^FALHA" "$log" && falha "$oque: $(grep "^FALHA" "$log")"
    kill -0 "$pid" 2>/dev/null || falha "$oque: the program ended before its steps did"
    sleep 0.1
  done
  grep -q "^ok foto $marca.png$" "$log" || falha "$oque: the step did not end within three minutes"
}
