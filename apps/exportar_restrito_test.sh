#!/usr/bin/env bash
# A seller without the rights to the clients' financial history and to the
# costs, on the installed copy ($1, the prefix), as an ordinary user,
# offscreen, driven by a step file: the shop's database made as the README
# says, with a product bought at a cost, the seller's group opening the
# sales alone and the seller of it; she logs in, opens "Saídas/vendas",
# begins a sale and, for every key of the sale window's key table that opens
# a search (apps/teclas-das-janelas.txt, which the window walk holds to what
# each key opens), searches and exports the search through "Exportar". Each
# file is read back by a reader of its own: the client's balance and the
# product's purchase price, costs and margins hold asterisks alone, and the
# numbers the seller may see are there. The step file, its log, the
# pictures and the files stay in build/test-output/exportar-restrito-instalado.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/passos-teste.sh"
teclas="$2"
saida="${QUARV_TEST_OUTPUT_DIR:-/nonexistent}/exportar-restrito-instalado"
raiz="$(mktemp -d /tmp/quarv-exportar.XXXXXX)" || exit 1
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$raiz"' EXIT
guardar() {
  [ -n "${QUARV_TEST_OUTPUT_DIR:-}" ] || return 0
  rm -rf "$saida"
  mkdir -p "$saida"
  cp -r "$raiz"/fotos/* "$raiz"/arquivos/* "$raiz"/*.log "$raiz"/*.roteiro "$saida"/ 2>/dev/null
  return 0
}
chmod 755 "$raiz"
mkdir -p "$raiz"/{casa,execucao,temp,fotos,arquivos,maquina}
usuario_da_instalacao "$1"
pasta_maquina_do_grupo "$raiz/maquina"
maquina="$raiz/maquina"
sessao_do_usuario "$raiz"
banco="$raiz/casa/.local/share/Teralim Rudaziza/QUARVERP/DADOS/QUARV.FDB"
sql() {
  printf 'set list on;\n%s\n' "$1" | como "${ambiente[@]}" FIREBIRD="$raiz/execucao/firebird-compartilhado" \
    FIREBIRD_LOCK="$(travas_dos_programas "$raiz/maquina" "$raiz/execucao")" isql-fb -q -user SYSDBA "$banco" 2>&1
}
# The shop's database where the program looks for the user's own.
como "${ambiente[@]}" QUARV_SENHA_INICIAL=segredo mkdir -p "$(dirname "$banco")"
como "${ambiente[@]}" QUARV_SENHA_INICIAL=segredo "$instalado/quarv-schema" criar "$banco" >"$raiz/schema.saida" 2>&1 ||
  falha "the database could not be made: $(cat "$raiz/schema.saida")"
senha_md5="$(printf '%s' vende-7 | md5sum | cut -d' ' -f1)"
saida_sql="$(sql "insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL');
insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1);
insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO, DATA_CADASTRO)
  values (20, 'J', 'ATACADO BOM PREÇO LTDA', '11.444.777/0001-61', 0, current_date);
insert into FORNECEDORES (CODIGO) values (20);
insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, TIPO, PCOMPRA, PVISTA, SERIACAO)
  values ('P001', 'ARROZ TIPO 1 5KG', 1, 'UN', 1, 20, 0, 18.37, 27.9, 1);
insert into GRUPOS (CODIGO, DESCRICAO, VERPCUSTO, VISUALIZAR_HISTORICO_FINANCEIRO) values ('V', 'VENDAS', 0, 0);
insert into ACESSO (GRUPO, ITEMMENU, NIVEL) values ('V', 'SadasVendas1', 1);
insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO, DATA_CADASTRO)
  values (30, 'F', 'BETO VENDEDOR', 0, current_date);
insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER, VENDEDOR)
  values (30, 'VEND', '$senha_md5', 'S', 0, 'S');
insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (30, 'V');
commit;")"
[ -z "$(printf '%s' "$saida_sql" | grep -i -E 'error|erro|Statement failed')" ] || falha "the shop's rows: $saida_sql"

# The steps: the login, the sale window, a new sale, and each key of its key
# table that opens a search, the search exported as the dialog's first
# format offers (a spreadsheet).
n=0
{
  printf '%s\n' "resposta Não Cadastrar agora a conta bancária da loja" "janela FormAcesso" "texto edMatricula VEND" "tecla Tab" "texto edSenha vende-7" "clique BtOK" \
    "janela FormPrincipal" "menu SadasVendas1" "janela FormVendas" "clique BtNovo" "espera 500"
  while read -r onde tecla seta janela; do
    case "$onde" in FormVendas.*) ;; *) continue ;; esac
    [ "$janela" = FormPesquisar ] && [ "$seta" = "->" ] || continue
    controle="${onde#FormVendas.}"
    # (A grid's key on the column the grid gives the focus to.)
    controle="${controle%%.*}"
    n=$((n + 1))
    printf '%s\n' "janela FormVendas" "tecla $tecla $controle" "janela FormPesquisar" "clique BtPesquisar" "espera 500" \
      "arquivo $raiz/arquivos/pesquisa-$n.xls" "clique btnExportar" "espera 500" "foto pesquisa-$n.png" "clique btnCancelar"
  done < <(grep -v '^#' "$teclas" | sed -n 's/^\(FormVendas\.[^ ]*\) \(F[0-9]*\) \(->\) \(.*\)$/\1 \2 \3 \4/p')
  printf "%s\n" fim
} > "$raiz/vendedor.roteiro"
[ "$n" -ge 5 ] || falha "the key table names $n searches of the sale window"
chmod 644 "$raiz/vendedor.roteiro"
: > "$raiz/vendedor.log"
chmod 666 "$raiz/vendedor.log"
como "${ambiente[@]}" QUARV_ROTEIRO="$raiz/vendedor.roteiro" QUARV_ROTEIRO_LOG="$raiz/vendedor.log" \
  "$instalado/QUARVERP" >"$raiz/vendedor.saida" 2>&1 &
pid=$!
esperar_passos "$raiz/vendedor.log" vendedor

# Each file read alone: its titles and cells by the spreadsheet's own layout.
python3 - "$raiz/arquivos" "$n" > "$raiz/conferencia.log" 2>&1 <<'PY' || { cat "$raiz/conferencia.log"; falha "the exported files"; }
import re, sys, xml.etree.ElementTree as ET
pasta, n = sys.argv[1], int(sys.argv[2])
ns = {"ss": "urn:schemas-microsoft-com:office:spreadsheet"}
masc = re.compile(r"^\*+$")
# What the seller's rights hide, by the grid's titles, and what they show.
ocultos = {"Saldo", "Preço de compra R$", "Impostos R$", "Frete R$", "Outros custos R$", "Desconto R$",
           "Despesas operacionais", "Outras despesas", "Custo variável", "MLC", "MLV", "MLL"}
vistos, falhas = set(), []
for i in range(1, n + 1):
    arquivo = f"{pasta}/pesquisa-{i}.xls"
    try:
        linhas = ET.parse(arquivo).getroot().findall(".//ss:Table/ss:Row", ns)
    except Exception as e:
        falhas.append(f"{arquivo}: {e}")
        continue
    def celulas(r):
        return [(c.find("ss:Data", ns).text or "") if c.find("ss:Data", ns) is not None else "" for c in r.findall("ss:Cell", ns)]
    titulos = celulas(linhas[0])
    for r in linhas[1:]:
        for t, v in zip(titulos, celulas(r)):
            if t in ocultos and v != "":
                vistos.add(t)
                if not masc.match(v):
                    falhas.append(f"{arquivo}: {t} \"{v}\", which the seller may not see")
            if t == "Preço à vista R$" and v not in ("27.9", "27,90"):
                falhas.append(f"{arquivo}: {t} \"{v}\", not the product's price")
    print(arquivo, len(linhas) - 1, "linhas")
for t in ("Saldo", "Preço de compra R$"):
    if t not in vistos:
        falhas.append(f"no search of the sale exported the column \"{t}\"")
print("\n".join(falhas))
sys.exit(1 if falhas else 0)
PY
conferir_logs "$raiz/casa"
guardar
echo "ok"
