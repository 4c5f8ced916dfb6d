# What the start scripts share (sourced): the settings folders as the
# programs find them, and a setting written into an INI file the way the
# programs read it (Windows-1252 names, CR LF lines).
fabricante="Teralim Rudaziza"
# The machine-wide settings folder: QUARV_MACHINE_DIR, else the first folder
# of XDG_CONFIG_DIRS, else /etc/xdg.
maquina="${QUARV_MACHINE_DIR:-}"
if [ -z "$maquina" ]; then
  maquina="${XDG_CONFIG_DIRS:-}"
  maquina="${maquina%%:*}"
fi
maquina="${maquina:-/etc/xdg}/$fabricante"
usuario="${QUARV_USER_DIR:-${XDG_CONFIG_HOME:-$HOME/.config}}/$fabricante"
# Each program's folder in the user's data folder: where it writes.
dados="${QUARV_USER_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}}/$fabricante"

# Whether the file has the section ($2, as the file's bytes); byte by byte,
# whatever the locale.
ini_tem_secao() { LC_ALL=C grep -qas -- "^\[$2\]" "$1"; }
# The first value of the key ($2) in the file, empty when none.
ini_valor() { LC_ALL=C grep -as -- "^$2=" "$1" | head -1 | cut -d= -f2- | tr -d '\r'; }
# Sets the key ($3) of the section ($2) to the value ($4) unless the section
# has the key already: into the section when the file has it, else in a new
# section at the end. Section and key are given as the file's bytes.
ini_definir() {
  local arquivo="$1" secao="$2" chave="$3" valor="$4" novo
  mkdir -p "$(dirname "$arquivo")"
  [ -f "$arquivo" ] || : > "$arquivo"
  novo="$(mktemp "$arquivo.XXXXXX")"
  # (Through the environment: awk -v would read the backslashes of a path.)
  S="[$secao]" K="$chave" V="$valor" LC_ALL=C awk '
    BEGIN { s = ENVIRON["S"]; k = ENVIRON["K"]; v = ENVIRON["V"] }
    function fechar() { if (dentro && !feito) { print k "=" v "\r"; feito = 1 } }
    { linha = $0; sub(/\r$/, "", linha) }
    linha ~ /^\[/ { fechar(); dentro = (linha == s); if (dentro) achou = 1 }
    dentro && index(linha, k "=") == 1 { feito = 1 }
    { print }
    END { fechar(); if (!achou) { print s "\r"; print k "=" v "\r" } }' "$arquivo" > "$novo"
  if cmp -s "$novo" "$arquivo"; then rm -f "$novo"; else mv "$novo" "$arquivo"; fi
}
