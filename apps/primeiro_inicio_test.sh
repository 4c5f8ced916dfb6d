#!/usr/bin/env bash
# The first start of QUARVERP by a user with no earlier settings on a machine
# whose machine-wide settings folder cannot be written (a file stands where
# the folder should be: that binds root as well): the program makes the
# user's own database and ends on the main window connected to the
# demonstration company, logged in to register the first employee, with the
# whole menu, no message on the way but the offer of the accounts window to
# the payment methods without an account (answered No), and no error in its
# log. The main
# window's picture and its
# description stay in build/test-output/primeiro-inicio. The installed
# program ($1, the prefix), started as an ordinary user (apps/passos-teste.sh:
# usuario_da_instalacao). Run by CTest through cmake/pastas-teste.sh (every
# folder of the program in a fresh temporary one).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
falha() { echo "FALHA: $*"; [ -f "$saida/FormPrincipal.txt" ] && cat "$saida/FormPrincipal.txt" | head -20; exit 1; }
usuario_da_instalacao "$1"
programa="$instalado/QUARVERP"
raiz="$(mktemp -d)"
chmod 755 "$raiz"
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$raiz"' EXIT

: > "$raiz/maquina"
export XDG_CONFIG_DIRS="$raiz/maquina"
saida="${QUARV_TEST_OUTPUT_DIR:-$raiz}/primeiro-inicio"
rm -rf "$saida"
pasta_do_usuario "$saida"
# The one question of the first start, answered by the step driver.
printf '%s\n' "resposta Não Cadastrar agora a conta bancária da loja" "janela FormPrincipal" > "$raiz/passos.roteiro"
"${como[@]}" env QUARV_SCREENSHOT_DIR="$saida" QUARV_ROTEIRO="$raiz/passos.roteiro" \
  QUARV_ROTEIRO_LOG="$saida/passos.log" QT_QPA_PLATFORM=offscreen "$programa" >"$raiz/saida" 2>&1 &
pid=$!
for _ in $(seq 1 600); do
  [ -s "$saida/FormPrincipal.txt" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$raiz/saida"; falha "QUARVERP ended before its main window"; }
  sleep 0.1
done
[ -s "$saida/FormPrincipal.txt" ] || falha "no main window within a minute (a message may be waiting)"
sleep 0.5
kill -0 "$pid" 2>/dev/null || falha "QUARVERP ended after showing its main window"
kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=""

janela="$saida/FormPrincipal.txt"
[ -s "$saida/FormPrincipal.png" ] || falha "no picture of the main window"
grep -qx "Caption: EMPRESA DEMONSTRAÇÃO - Teralim QUARV" "$janela" || falha "not the demonstration company"
grep -q "\[(cadastrar)\]" "$janela" || falha "not logged in to register the first employee"
grep -qF "[$XDG_DATA_HOME/Teralim Rudaziza/QUARVERP/DADOS/QUARV.FDB]" "$janela" ||
  falha "not connected to the user's own database"
for item in "  &Cadastros" "    P&essoas..." "    &Produtos e serviços..." "  &Movimentação" "  &Relatórios" \
            "  Manu&tenção" "    Manutenção de &backup..." "    &Parâmetros..." "  &Ajuda" "    &Sobre..."; do
  grep -qxF "$item" "$janela" || falha "the menu lacks \"$item\""
done
[ "$(grep -c '^  [^ ]' "$janela")" -ge 8 ] || falha "menus missing"
[ "$(sed -n '/^Menu:/,$p' "$janela" | grep -c '^ ')" -ge 250 ] || falha "the menu is not whole"
# The first-use settings are the user's own; the machine-wide place is as it was.
grep -q "CaminhoBD=" "$XDG_CONFIG_HOME/Teralim Rudaziza/QUARVERP/QUARVERP-maquina.ini" ||
  falha "the database path is not in the user's settings"
[ -f "$XDG_CONFIG_DIRS" ] && [ ! -s "$XDG_CONFIG_DIRS" ] || falha "the machine-wide place was changed"
ls "$saida"/*.txt | grep -v -e FormPrincipal -e FormSplash && falha "another window came up on the way"
grep -qF "mensagem: As formas de pagamento CARTÃO DE CRÉDITO, CARTÃO DE DÉBITO, PIX e DEPÓSITO BANCÁRIO sem conta: cada pagamento delas pede a conta bancária. Cadastrar agora a conta bancária da loja em Cadastros -> Contas?" \
  "$saida/passos.log" || falha "the first start did not offer the accounts window to the methods without an account"
[ "$(grep -c "^mensagem:" "$saida/passos.log")" = 1 ] || falha "another message on the way: $(grep "^mensagem:" "$saida/passos.log")"
# Nor an error in the log, nor a file written into the installed copy.
conferir_logs "$XDG_DATA_HOME"
conferir_instalacao
echo "ok"
