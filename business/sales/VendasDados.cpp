/*
 * Builds the data module behind the sales register: one header set over VENDAS, a detail set of
 * items, and side sets for instalments, cash payments, referral, service orders and others. The
 * constructor creates the fields and statements, a change of connection rebinds the sets and reads
 * the settings, and DataModuleCreate attaches the rules. Scrolling to a sale opens its sets,
 * rebuilds in-memory totals from the item rows and remembers the header values as a baseline for
 * later comparison. A new record resets that state and fills the defaults, while Alterar runs its
 * checks before editing and holds a record lock that Desistir releases. Small lookups for
 * products, payment terms and customers share one cache of statements in the local transaction.
 */
#include "business/sales/VendasDados.h"

#include <algorithm>
#include <cmath>

#include "common/FuncoesSQL.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TDataSetState;
using db::TFieldType;
using rtl::Currency;

// Shows up to three decimals and drops trailing zeros: 2 gives "2", and a quantity of 0.5 keeps
// its leading zero. A fourth decimal is rounded away in the text, although QUANT itself is kept
// with four.
std::string FormatarQuantidade(double v) { return rtl::FormatFloat(",0.###", v); }

// Compares the whole string without trimming it, so a padded code falls through. A code that isn't
// listed comes back unchanged: "M" is shown as "M", and an empty type stays empty.
std::string TextoTipoVenda(const std::string& tipo) {
    if (tipo == "V") return "Venda";
    if (tipo == "O") return "Orçamento";
    if (tipo == "S") return "O.S.";
    if (tipo == "C") return "Condicional";
    if (tipo == "P") return "Pré-venda";
    return tipo;
}

// Looks at the first letter only, after trimming: "V" gives 0, "C" gives 2. A blank type and any
// other letter both give 1, so a term with no type filled in is treated like the middle case.
int TipoPagamentoDoPrazo(const std::string& tipoVenda) {
    const std::string t = rtl::Trim(tipoVenda);
    if (t.empty()) return 1;
    if (t[0] == 'V') return 0;
    if (t[0] == 'C') return 2;
    return 1;
}

namespace {

// Columns handed to DefinirSQLAtualizacao for the header. TOTALGERAL, PV_FORMAPAGTO, PV_SITUACAO,
// PV_PEDIDO and NR_SERIE_ECF are read by the select but are absent here, as are the names that
// come from joins. The position of CUPOM_FISCAL and EMITIUCUPOM matters, because criarCampos later
// cuts them out of the update by text.
constexpr const char* ColunasVenda[] = {
    "NUMERO",   "TIPO",          "CUPOM_FISCAL",  "DATA",        "CLIENTE",     "ENDERECO",     "FUNCIONARIO",
    "NUMCTRLVEND", "PRECO",      "PRAZO",         "SUBTOTAL",    "PDESCONTO",   "VDESCONTO",    "CREDITOTROCAS",
    "TIPOCOM",  "PCOMISSAO",     "VCOMISSAO",     "COMISSAO_PAGAR_ID", "TRANSPORTADOR", "OBSERVACOES", "OBS_CUPOM",
    "EMITIUCUPOM", "TOTALVCOM",  "AUTORIZADO",    "TIPO_ENTREGA", "VALOR_DESPESAS", "HORA",       "PV_FATURADOPOR",
    "PREVISAO_FATURAMENTO", "PREVISAO_ENTREGA"};

// The item columns that belong to ITVENDA itself. Joined or computed ones, such as DESCRICAO,
// VDESCONTO or QTDTROCA, must stay out, since the table has no column of its own behind them in
// this select.
constexpr const char* ColunasItem[] = {
    "NUMERO",      "ITEM",       "PRODUTO",      "QUANT",       "UNIDADE",   "FATOR_UNIDADE", "VALORUNIT",
    "VALORTOTAL",  "COMISSAO",   "PACOTE",       "VALORAUT",    "VALORORIG", "PDESCONTO",     "VALORNORMAL",
    "PERCPROM",    "FUNCIONARIO", "EQUIPE_FUNCIONARIOS", "NUMERO_SERIE", "VALOR_COMISSAO", "AGENDA_SERVICOS_ID",
    "BASECALC_COMISSAO", "DESCRICAO_ALTERNATIVA"};

// A static inside a function is built on first use, so a registration made during the start-up of
// another unit finds it ready whatever the order of initialisation.
TDialogoAutorizacao& dialogoAutorizacao() {
    static TDialogoAutorizacao d;
    return d;
}

// Holds an empty function until RegistrarFecharVenda runs; FecharVenda tests for that before
// calling it.
std::function<void(TDMVendas&)>& abrirFechamento() {
    static std::function<void(TDMVendas&)> f;
    return f;
}

}  // namespace

namespace {

// Plain pointers, not owned: the constructor of TDMVendas adds its own address and the destructor
// takes it out.
std::vector<TDMVendas*>& modulosVivos() {
    static std::vector<TDMVendas*> m;
    return m;
}

}  // namespace

// Hands out the live list, not a copy. Creating or destroying a TDMVendas while looping over it
// changes the vector and invalidates the loop's iterators, so copy it first if the loop body may
// do either.
const std::vector<TDMVendas*>& ModulosVendas() { return modulosVivos(); }

// A second registration replaces the first; there is one dialog for the whole process, shared by
// the sales modules.
void RegistrarDialogoAutorizacaoVenda(TDialogoAutorizacao dialogo) { dialogoAutorizacao() = std::move(dialogo); }
void RegistrarFecharVenda(std::function<void(TDMVendas&)> abrir) { abrirFechamento() = std::move(abrir); }

// Returns false when no closing window was registered. True says that the callback ran, not that
// the sale was closed or saved, and an exception from the callback passes through.
bool TDMVendas::FecharVenda() {
    if (!abrirFechamento()) return false;
    abrirFechamento()(*this);
    return true;
}

// Gives the stored dialog by reference, so whoever holds the reference also sees a dialog
// registered later. It may still be empty if nothing was registered.
TDialogoAutorizacao& DialogoAutorizacaoVenda();
TDialogoAutorizacao& DialogoAutorizacaoVenda() { return dialogoAutorizacao(); }

// The field builders run before the module announces itself. Were its address put in the list
// first, a throw while building the fields would leave a dangling pointer there, because the
// destructor doesn't run for an object whose constructor failed.
TDMVendas::TDMVendas(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMVendas");
    // These sets share the module's local transaction, and with cached updates a Post stays in
    // memory until the updates are applied. Cancelling an edit can therefore drop the instalments
    // and payments together with the header.
    for (db::TIBDataSet* ds : {&TBPCVenda, &dstAVista, &dstIndicacao, &TBPagar}) {
        ds->SetTransaction(&TRLocal);
        ds->SetCachedUpdates(true);
    }
    TBPCVenda.Name = "TBPCVenda";
    dstAVista.Name = "dstAVista";
    dstIndicacao.Name = "dstIndicacao";
    TBPagar.Name = "TBPagar";
    criarCampos();
    criarCamposItens();
    // The items move their products' stock: every station's sale takes the
    // stock rows in the products' order.
    TabelaDetalhe.ApplyOrderField = "PRODUTO";
    criarCamposPagamentos();
    criarCamposLaterais();
    modulosVivos().push_back(this);
    RegistrarModuloVendas(this);
}

// Takes the module out of both registries before its members are destroyed, so that nobody walking
// the lists reaches a half-destroyed object. The search helpers are released first, while the sets
// and the connection still exist.
TDMVendas::~TDMVendas() {
    liberarPesquisas();
    RemoverModuloVendas(this);
    auto& m = modulosVivos();
    m.erase(std::remove(m.begin(), m.end(), this), m.end());
}

// Moves the module to another connection. With a null FBancoDados the caches are still cleared,
// but the sets keep the database they had and no settings are read.
void TDMVendas::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    // The cached statements were created for the previous database, so they are thrown away and
    // Consulta builds them again on demand. The temporary parameters go for the same reason.
    FConsultas.clear();
    FParametrosTemporarios.reset();
    for (db::TIBDataSet* ds : {&TBPCVenda, &dstAVista, &dstIndicacao, &TBPagar, &dstAgendaServicos, &dstOS,
                               &dstObjetoOS, &dstItensVendaComissao, &TBTrocas, &dstNF})
        if (FBancoDados) ds->SetDatabase(FBancoDados);
    if (FBancoDados) QyEntregas.SetDatabase(FBancoDados);
    if (FBancoDados) QyPesquisaObjetosOS.SetDatabase(FBancoDados);
    if (FBancoDados) QyPesquisaAutorizados.SetDatabase(FBancoDados);
    if (FBancoDados) atualizarBancoPesquisas();
    // Comes last because reading the settings uses FBancoDados and the parameter object, which was
    // reset above and has to be obtained again for the new connection.
    if (FBancoDados) lerConfiguracoesCriacao();
}

// Declares the header fields with the SQL expression each one comes from. Fields with an empty
// origin, such as TOTAL_APRAZO or LISTA_NOTAFISCAL, are subselects in GetSQLPrincipal and have no
// plain column to name. The field names have to match the aliases of that select.
void TDMVendas::criarCampos() {
    db::TIBDataSet& t = TabelaPrincipal;
    auto campo = [&](const char* nome, TFieldType tipo, int tam, const char* rotulo, const char* origem,
                     int tag = 0, bool obrigatorio = false) {
        return AdicionarCampoOrigem(t, nome, tipo, tam, rotulo, origem, tag, obrigatorio);
    };
    campo("NUMERO", TFieldType::ftInteger, 0, "Nº pedido", "VD.NUMERO", 1, true)->DisplayFormat = "0000000";
    campo("TIPO", TFieldType::ftFixedChar, 1, "Tipo", "VD.TIPO");
    campo("CUPOM_FISCAL", TFieldType::ftInteger, 0, "Cupom fiscal", "VD.CUPOM_FISCAL")->ReadOnly = true;
    campo("DATA", TFieldType::ftDate, 0, "Data", "VD.DATA", 0, true);
    campo("CLIENTE", TFieldType::ftInteger, 0, "Cliente", "VD.CLIENTE", 0, true)->DisplayFormat = "00000";
    campo("ENDERECO", TFieldType::ftInteger, 0, "Código do endereço do cliente", "VD.ENDERECO");
    campo("FUNCIONARIO", TFieldType::ftInteger, 0, "Funcionário/vendedor", "VD.FUNCIONARIO", 0, true)
        ->DisplayFormat = "00000";
    campo("NUMCTRLVEND", TFieldType::ftInteger, 0, "Ficha/controle da venda", "VD.NUMCTRLVEND")->DisplayFormat =
        "0000000";
    campo("PRECO", TFieldType::ftInteger, 0, "Preço", "VD.PRECO");
    campo("PRAZO", TFieldType::ftInteger, 0, "Prazo", "VD.PRAZO", 0, true)->DisplayFormat = "00000";
    campo("SUBTOTAL", TFieldType::ftBCD, 4, "Sub-total R$", "VD.SUBTOTAL");
    campo("PDESCONTO", TFieldType::ftFloat, 0, "Desc. %", "VD.PDESCONTO")->DisplayFormat = "##0.###%";
    campo("VDESCONTO", TFieldType::ftBCD, 4, "Desconto R$", "VD.VDESCONTO");
    campo("CREDITOTROCAS", TFieldType::ftBCD, 4, "Crédito de trocas R$", "VD.CREDITOTROCAS");
    campo("TIPOCOM", TFieldType::ftFixedChar, 1, "Tipo da comissão", "VD.TIPOCOM");
    campo("PCOMISSAO", TFieldType::ftFloat, 0, "Comissão %", "VD.PCOMISSAO")->DisplayFormat = ",0.###%";
    campo("VCOMISSAO", TFieldType::ftBCD, 4, "Comissão R$", "VD.VCOMISSAO");
    campo("COMISSAO_PAGAR_ID", TFieldType::ftInteger, 0, "ID da comissão a pagar", "VD.COMISSAO_PAGAR_ID");
    campo("TRANSPORTADOR", TFieldType::ftInteger, 0, "Transportador", "VD.TRANSPORTADOR")->DisplayFormat = "00000";
    campo("OBSERVACOES", TFieldType::ftMemo, 0, "Observações", "VD.OBSERVACOES");
    campo("OBS_CUPOM", TFieldType::ftString, 40, "Observações do cupom fiscal", "VD.OBS_CUPOM");
    campo("EMITIUCUPOM", TFieldType::ftFixedChar, 1, "Emitiu cupom", "VD.EMITIUCUPOM");
    campo("TOTALVCOM", TFieldType::ftBCD, 4, "Total da comissão R$", "VD.TOTALVCOM")->Visible = false;
    campo("AUTORIZADO", TFieldType::ftInteger, 0, "Autorizado", "VD.AUTORIZADO");
    campo("TIPO_ENTREGA", TFieldType::ftInteger, 0, "Tipo de entrega", "VD.TIPO_ENTREGA");
    campo("VALOR_DESPESAS", TFieldType::ftBCD, 4, "Valor do frete R$", "VD.VALOR_DESPESAS");
    campo("HORA", TFieldType::ftTime, 0, "Hora", "VD.HORA")->EditMask = "!90:00:00;1;_";
    campo("PV_FATURADOPOR", TFieldType::ftInteger, 0, "Código do faturador", "VD.PV_FATURADOPOR")->DisplayFormat =
        "00000";
    campo("PREVISAO_FATURAMENTO", TFieldType::ftDate, 0, "Data prevista de faturamento", "VD.PREVISAO_FATURAMENTO");
    campo("PREVISAO_ENTREGA", TFieldType::ftDate, 0, "Data prevista de entrega", "VD.PREVISAO_ENTREGA");
    campo("TOTALGERAL", TFieldType::ftBCD, 4, "Total Líquido R$", "VD.TOTALGERAL")->ReadOnly = true;
    campo("PV_FORMAPAGTO", TFieldType::ftInteger, 0, "Forma de pagamento da pré-venda", "VD.PV_FORMAPAGTO");
    campo("PV_SITUACAO", TFieldType::ftInteger, 0, "Situação da pré-venda", "VD.PV_SITUACAO");
    campo("PV_PEDIDO", TFieldType::ftLargeint, 0, "Nº Pré-Venda", "VD.PV_PEDIDO")->ReadOnly = true;
    campo("NR_SERIE_ECF", TFieldType::ftString, 20, "Nº de fabricação do ECF", "VD.NR_SERIE_ECF")->ReadOnly = true;
    campo("CPF_CNPJ", TFieldType::ftString, 20, "CNPJ/CPF", "CL.CPF_CNPJ");
    campo("NOME_RAZAOSOCIAL", TFieldType::ftString, 120, "Nome / Razão social", "CL.NOME_RAZAOSOCIAL");
    campo("APELIDO_FANTASIA", TFieldType::ftString, 60, "Nome de fantasia", "CL.APELIDO_FANTASIA");
    campo("LISTA_NOTAFISCAL", TFieldType::ftString, 100, "Notas fiscais", "")->ReadOnly = true;
    campo("TELEFONE", TFieldType::ftString, 30, "Telefone", "CL.TELEFONE");
    campo("NOMEFUNCIONARIO", TFieldType::ftString, 120, "Vendedor", "FU.NOME_RAZAOSOCIAL");
    campo("DESCPRECO", TFieldType::ftString, 40, "Descrição do preço", "PR.DESCRICAO");
    campo("DESCPRAZO", TFieldType::ftString, 40, "Descrição do prazo", "PZ.DESCRICAO");
    // The origin spells out the same sum as the select, since VALORTOTAL is an alias and not a
    // column of VENDAS. With SUBTOTAL 100, VDESCONTO 10 and CREDITOTROCAS 5 it gives 85; without
    // the coalesce, one null part would turn the whole total into null.
    campo("VALORTOTAL", TFieldType::ftBCD, 4, "Valor total R$",
          "(coalesce(VD.SUBTOTAL, 0) - coalesce(VD.VDESCONTO, 0) - coalesce(VD.CREDITOTROCAS, 0))");
    campo("TIPO_AVISTA", TFieldType::ftString, 2, "Tipo à vista", "");
    campo("TOTAL_AVISTA", TFieldType::ftBCD, 4, "Total à vista R$", "");
    campo("TOTAL_TROCO", TFieldType::ftBCD, 4, "Troco R$", "");
    campo("TOTAL_APRAZO", TFieldType::ftBCD, 4, "Total a prazo R$", "");
    campo("TOTAL_PROMOCIONAL", TFieldType::ftBCD, 4, "Total promocional R$", "");
    campo("NOMETRANSP", TFieldType::ftString, 120, "Transportador", "TR.NOME_RAZAOSOCIAL");
    campo("TOTAL_QTD", TFieldType::ftFloat, 0, "Quant. total", "")->DisplayFormat = ",0.####";
    campo("NOMEAUTDO", TFieldType::ftString, 120, "Autorizado", "AU.NOME");
    campo("TOTALTROCADO", TFieldType::ftBCD, 4, "Total trocas R$", "");
    campo("LOGRADOURO", TFieldType::ftString, 60, "Logradouro", "EN.LOGRADOURO");
    campo("NUMERO_ENDERECO", TFieldType::ftString, 11, "Número", "EN.NUMERO");
    campo("COMPLEMENTO", TFieldType::ftString, 60, "Complemento", "EN.COMPLEMENTO");
    campo("BAIRRO", TFieldType::ftString, 60, "Bairro", "EN.BAIRRO");
    campo("CIDADE", TFieldType::ftString, 60, "Cidade", "CI.CIDADE");
    campo("UF", TFieldType::ftFixedChar, 2, "UF", "CI.UF");
    campo("NOME_FATURADOR", TFieldType::ftString, 120, "Faturado por", "FA.NOME_RAZAOSOCIAL");
    db::TField* completo =
        t.AddField("ENDERECO_COMPLETO", TFieldType::ftString, 180, db::TFieldKind::fkCalculated);
    completo->SetDisplayLabel("Endereço");
    // Joins in two steps because the separators differ: street and number with ", Nº ", then the
    // complement with a comma. "Rua A", "10" and "Sala 2" become "Rua A, Nº 10, Sala 2". The field
    // is calculated, so it is never stored.
    t.OnCalcFields = [this](db::TDataSet& d) {
        const std::string lograd = Concatenar({d.FieldByName("LOGRADOURO")->AsString(),
                                               d.FieldByName("NUMERO_ENDERECO")->AsString()},
                                              ", Nº ");
        d.FieldByName("ENDERECO_COMPLETO")
            ->SetAsString(Concatenar({lograd, d.FieldByName("COMPLEMENTO")->AsString()}, ", "));
    };
    // Changes only the displayed text; the field keeps its real value. During an insert the
    // setting can replace the number by "[...]", otherwise 123 shows as "0000123" and a null
    // number as an empty text.
    t.FieldByName("NUMERO")->OnGetText = [this](db::TField& f, std::string& texto, bool) {
        if (TabelaPrincipal.State() == TDataSetState::dsInsert && ConfiguracaoBool("vendas.esconder_numpedido_insercao", false))
            texto = "[...]";
        else
            texto = f.IsNull() ? std::string() : rtl::FormatFloat("0000000", f.AsInteger());
    };
    // The refresh wraps the whole select in a derived table, so NUMERO can be filtered from
    // outside whether or not the inner query already ends in a where clause. The conditions on
    // type and seller are those in force when the fields are created, as the text is fixed here.
    DefinirSQLAtualizacao(t, "VENDAS", std::vector<std::string>(std::begin(ColunasVenda), std::end(ColunasVenda)),
                          {"NUMERO"}, "select * from (" + GetSQLPrincipal() + ") X where X.NUMERO = :NUMERO");
    // The coupon columns are the fiscal printer's: updates leave them alone.
    std::string modificar = t.ModifySQL().Text();
    // The match is literal, down to the comma and blank after each assignment. It works on columns
    // that are followed by another one, as both are in ColunasVenda; placing either last, or
    // changing how the update text is spelled, would leave the column in the statement without any
    // error.
    modificar = rtl::StringReplace(modificar, "CUPOM_FISCAL = :CUPOM_FISCAL, ", "", rtl::rfReplaceAll);
    modificar = rtl::StringReplace(modificar, "EMITIUCUPOM = :EMITIUCUPOM, ", "", rtl::rfReplaceAll);
    t.ModifySQL().SetText(modificar);
    // Ties NUMERO to the database generator, so that numbering doesn't depend on reading the
    // highest existing sale and two stations don't draw the same number.
    t.GeneratorField.Generator = "GEN_VENDAS_NUMERO";
    t.GeneratorField.Field = "NUMERO";
    formatarValores(t);
}

// Money shows with its cents ("180,00" beside "10,00"): every value of four
// decimals that has no format of its own.
void TDMVendas::formatarValores(db::TDataSet& ds) {
    for (db::TField* f : ds.Fields())
        if (f->DataType() == TFieldType::ftBCD && f->DisplayFormat.empty()) f->DisplayFormat = ",0.00";
}

// Declares the item fields in three groups: columns of ITVENDA, values the select brings from
// joins or subselects, and fields calculated in memory. It then builds the select and its write
// statements and connects the item events.
void TDMVendas::criarCamposItens() {
    db::TIBDataSet& d = TabelaDetalhe;
    auto campo = [&](const char* nome, TFieldType tipo, int tam, const char* rotulo, int tag = 0,
                     bool obrigatorio = false) { return AdicionarCampo(d, nome, tipo, tam, rotulo, tag, obrigatorio); };
    campo("NUMERO", TFieldType::ftInteger, 0, "Nº Pedido", 1)->ReadOnly = true;
    campo("ITEM", TFieldType::ftInteger, 0, "Item", 1)->DisplayFormat = "000";
    campo("PRODUTO", TFieldType::ftString, 16, "Produto", 0, true);
    campo("QUANT", TFieldType::ftBCD, 4, "Quant.", 0, true)->DisplayFormat = ",0.####";
    campo("UNIDADE", TFieldType::ftString, 6, "Un.", 0, true);
    campo("FATOR_UNIDADE", TFieldType::ftFloat, 0, "Fator", 0, true);
    campo("VALORUNIT", TFieldType::ftBCD, 4, "Valor unit.")->DisplayFormat = "###,##0.00##";
    campo("VALORTOTAL", TFieldType::ftBCD, 4, "Valor total");
    campo("COMISSAO", TFieldType::ftFloat, 0, "Comissão %");
    campo("PACOTE", TFieldType::ftInteger, 0, "Pacote")->ReadOnly = true;
    campo("VALORAUT", TFieldType::ftBCD, 4, "Valor autorizado");
    campo("VALORORIG", TFieldType::ftBCD, 4, "Valor original", 0, true);
    campo("PDESCONTO", TFieldType::ftFloat, 0, "Desc. %");
    campo("VALORNORMAL", TFieldType::ftBCD, 4, "Valor normal", 0, true);
    campo("PERCPROM", TFieldType::ftFloat, 0, "Prom.");
    campo("FUNCIONARIO", TFieldType::ftInteger, 0, "Código do executor");
    campo("EQUIPE_FUNCIONARIOS", TFieldType::ftInteger, 0, "Equipe");
    campo("NUMERO_SERIE", TFieldType::ftString, 20, "Nº série");
    campo("VALOR_COMISSAO", TFieldType::ftBCD, 4, "Comissão R$");
    campo("AGENDA_SERVICOS_ID", TFieldType::ftInteger, 0, "Agenda");
    campo("BASECALC_COMISSAO", TFieldType::ftBCD, 4, "Base da comissão");
    campo("DESCRICAO_ALTERNATIVA", TFieldType::ftString, 60, "Descrição alternativa");
    campo("DESCRICAO", TFieldType::ftString, 60, "Descrição");
    campo("VDESCONTO", TFieldType::ftBCD, 4, "Desconto");
    campo("QTDTROCA", TFieldType::ftFloat, 0, "Qtd. Troca")->ReadOnly = true;
    campo("QTD_DEVOLUCAO", TFieldType::ftFloat, 0, "Qtd. devolvida")->ReadOnly = true;
    campo("REFERENCIA", TFieldType::ftString, 13, "Referência");
    campo("CODIGO_BARRAS", TFieldType::ftString, 20, "Código de barras");
    campo("ALTEROU", TFieldType::ftInteger, 0, "Alterou");
    campo("FATOR_UNIDADE_PRODUTO", TFieldType::ftFloat, 0, "Fator do produto");
    campo("PCUSTOG_PRODUTO", TFieldType::ftBCD, 4, "Custo");
    campo("CUSTO_VARIAVEL", TFieldType::ftFloat, 0, "Custo variável");
    campo("TIPO_PRODUTO", TFieldType::ftInteger, 0, "Tipo do produto");
    campo("COMISSAO_EXECUTOR", TFieldType::ftFloat, 0, "Comissão do executor %");
    campo("NOME_EXECUTOR", TFieldType::ftString, 120, "Executor");
    campo("NOME_EQUIPE", TFieldType::ftString, 30, "Equipe");
    campo("DATA_AGENDAMENTO", TFieldType::ftDate, 0, "Próx. Execução");
    // These fields are not in the select; itemCalcular fills them through OnCalcFields. A BCD
    // field gets four decimals, the other types take size 0.
    auto calculado = [&](const char* nome, TFieldType tipo, const char* rotulo) {
        db::TField* f = d.AddField(nome, tipo, tipo == TFieldType::ftBCD ? 4 : 0, db::TFieldKind::fkCalculated);
        f->SetDisplayLabel(rotulo);
        return f;
    };
    calculado("TOTALNORMAL", TFieldType::ftBCD, "Total normal");
    calculado("FATOR_CONVERSAO", TFieldType::ftFloat, "Fator")->DisplayFormat = ",0.000#####";
    calculado("QTD_TROCA_DEVOLUCAO", TFieldType::ftFloat, "Troca / Dev.");
    // Exchanged and returned quantities are summed in base units and then divided by the item's
    // own factor. An item sold in boxes of 12 with 24 single units exchanged gives QTDTROCA 2. The
    // nullif turns a factor of 0 into null and the coalesce then into 1, which avoids a division
    // by zero. VDESCONTO is worked out per line: 200 at 5% gives 20 * 0.5 = 10. ALTEROU starts at
    // 0 for every row read.
    d.SelectSQL().SetText(
        "select IT.NUMERO, IT.ITEM, IT.PRODUTO, IT.QUANT, IT.UNIDADE, IT.FATOR_UNIDADE, IT.VALORUNIT,\n"
        " IT.VALORTOTAL, IT.COMISSAO, IT.PACOTE, IT.VALORAUT, IT.VALORORIG, IT.PDESCONTO, IT.VALORNORMAL,\n"
        " IT.PERCPROM, IT.FUNCIONARIO, IT.EQUIPE_FUNCIONARIOS, IT.NUMERO_SERIE, IT.VALOR_COMISSAO,\n"
        " IT.AGENDA_SERVICOS_ID, IT.BASECALC_COMISSAO, IT.DESCRICAO_ALTERNATIVA, PR.DESCRICAO,\n"
        " cast(coalesce(IT.VALORTOTAL, 0) * coalesce(IT.PDESCONTO, 0) / 100 as numeric(18,4)) VDESCONTO,\n"
        " cast(coalesce((select sum(T.QUANTIDADE * coalesce(T.FATOR_UNIDADE, 1)) from ITTROCA T\n"
        "   where T.PEDIDO = IT.NUMERO and T.ITEM = IT.ITEM), 0) / coalesce(nullif(IT.FATOR_UNIDADE, 0), 1)\n"
        "   as double precision) QTDTROCA,\n"
        " cast(coalesce((select sum(C.QUANT * coalesce(C.FATOR_UNIDADE, 1)) from ITCOMPRA C\n"
        "   where C.PEDIDO_NUMERO = IT.NUMERO and C.PEDIDO_ITEM = IT.ITEM and C.TIPO = 'DV'), 0)\n"
        "   / coalesce(nullif(IT.FATOR_UNIDADE, 0), 1) as double precision) QTD_DEVOLUCAO,\n"
        " PR.PRIMREF REFERENCIA, PR.CODIGO_BARRAS, 0 ALTEROU, PR.FATOR_UNIDADE FATOR_UNIDADE_PRODUTO,\n"
        " PR.PCUSTOG PCUSTOG_PRODUTO, PR.CUSTO_VARIAVEL, PR.TIPO TIPO_PRODUTO,\n"
        " cast(coalesce((select sum(IC.COMISSAO) from ITVENDA_COMISSAO IC\n"
        "   where IC.NUMERO = IT.NUMERO and IC.ITEM = IT.ITEM), 0) as double precision) COMISSAO_EXECUTOR,\n"
        " EX.NOME_RAZAOSOCIAL NOME_EXECUTOR, EQ.NOME_EQUIPE, AG.DATA DATA_AGENDAMENTO\n"
        "from ITVENDA IT\n"
        "join PRODUTOS PR on PR.CODIGO = IT.PRODUTO\n"
        "left join PESSOAS EX on EX.CODIGO = IT.FUNCIONARIO\n"
        "left join EQUIPES_FUNCIONARIOS EQ on EQ.CODIGO = IT.EQUIPE_FUNCIONARIOS\n"
        "left join AGENDA_SERVICOS AG on AG.ID = IT.AGENDA_SERVICOS_ID\n"
        "where IT.NUMERO = :NUMERO\n"
        "order by IT.NUMERO, IT.ITEM");
    // An item read again comes with what was exchanged or returned of it.
    std::string refresh = d.SelectSQL().Text();
    // Cuts the select before its where line, which also drops the order by, and adds the filter
    // for a single item. The searched text must stay identical to the line in the select: if it
    // weren't found, the whole query would be kept and a second where appended.
    refresh = refresh.substr(0, refresh.find("where IT.NUMERO = :NUMERO")) + "where IT.NUMERO = :NUMERO and IT.ITEM = :ITEM";
    DefinirSQLAtualizacao(d, "ITVENDA", std::vector<std::string>(std::begin(ColunasItem), std::end(ColunasItem)),
                          {"NUMERO", "ITEM"}, refresh);
    d.OnCalcFields = [this](db::TDataSet& ds) { itemCalcular(ds); };
    d.BeforePost = [this](db::TDataSet& ds) { itemAntesPostar(ds); };
    d.BeforeEdit = [this](db::TDataSet& ds) { itemAntesEditar(ds); };
    d.BeforeDelete = [this](db::TDataSet& ds) { itemAntesExcluir(ds); };
    // Has to follow the field creation, as it walks the existing fields. QUANT and VALORUNIT
    // already have a format and so keep their longer decimals.
    formatarValores(d);
}

// Returns the header select with the user's restrictions, without any order by. Customer, seller
// and payment term are inner joins, so a sale lacking one of them doesn't appear at all; carrier,
// price table, address, authorised person and invoicing user are left joins and may be missing.
// TIPO_AVISTA is the type of the cash payment with the lowest ITEM, and the sums use coalesce so
// that a sale without payments shows 0 instead of null.
std::string TDMVendas::GetSQLPrincipal() {
    std::string sql =
        "select VD.NUMERO, VD.TIPO, VD.CUPOM_FISCAL, VD.DATA, VD.CLIENTE, VD.ENDERECO, VD.FUNCIONARIO,\n"
        " VD.NUMCTRLVEND, VD.PRECO, VD.PRAZO, VD.SUBTOTAL, VD.PDESCONTO, VD.VDESCONTO, VD.CREDITOTROCAS,\n"
        " VD.TIPOCOM, VD.PCOMISSAO, VD.VCOMISSAO, VD.COMISSAO_PAGAR_ID, VD.TRANSPORTADOR, VD.OBSERVACOES,\n"
        " VD.OBS_CUPOM, VD.EMITIUCUPOM, VD.TOTALVCOM, VD.AUTORIZADO, VD.TIPO_ENTREGA, VD.VALOR_DESPESAS,\n"
        " VD.HORA, VD.PV_FATURADOPOR, VD.PREVISAO_FATURAMENTO, VD.PREVISAO_ENTREGA, VD.TOTALGERAL,\n"
        " VD.PV_FORMAPAGTO, VD.PV_SITUACAO, VD.PV_PEDIDO, VD.NR_SERIE_ECF,\n"
        " CL.CPF_CNPJ, CL.NOME_RAZAOSOCIAL, CL.APELIDO_FANTASIA, CL.TELEFONE,\n " +
        std::string(ListaNotasFiscaisVenda) +
        ",\n"
        " FU.NOME_RAZAOSOCIAL NOMEFUNCIONARIO, PR.DESCRICAO DESCPRECO, PZ.DESCRICAO DESCPRAZO,\n"
        " cast(coalesce(VD.SUBTOTAL, 0) - coalesce(VD.VDESCONTO, 0) - coalesce(VD.CREDITOTROCAS, 0)\n"
        "   as numeric(18,4)) VALORTOTAL,\n"
        // No "order by" in a subquery: the register adds its conditions
        // before the first one it finds.
        " (select AV.TIPO from VENDA_AVISTA AV where AV.NUMERO = VD.NUMERO and AV.ITEM =\n"
        "   (select min(A2.ITEM) from VENDA_AVISTA A2 where A2.NUMERO = VD.NUMERO)) TIPO_AVISTA,\n"
        " cast(coalesce((select sum(AV.VALOR_RECEBIDO) from VENDA_AVISTA AV where AV.NUMERO = VD.NUMERO), 0)\n"
        "   as numeric(18,2)) TOTAL_AVISTA,\n"
        " cast(coalesce((select sum(AV.VALOR_TROCO) from VENDA_AVISTA AV where AV.NUMERO = VD.NUMERO), 0)\n"
        "   as numeric(18,2)) TOTAL_TROCO,\n"
        " cast(coalesce((select sum(PC.VALOR) from PCVENDA PC where PC.NUMERO = VD.NUMERO), 0)\n"
        "   as numeric(18,2)) TOTAL_APRAZO,\n"
        " cast(coalesce((select sum(PC.PROMOCIONAL) from PCVENDA PC where PC.NUMERO = VD.NUMERO), 0)\n"
        "   as numeric(18,2)) TOTAL_PROMOCIONAL,\n"
        " TR.NOME_RAZAOSOCIAL NOMETRANSP,\n"
        " cast(coalesce((select sum(IT.QUANT) from ITVENDA IT where IT.NUMERO = VD.NUMERO), 0)\n"
        "   as double precision) TOTAL_QTD,\n"
        " AU.NOME NOMEAUTDO,\n"
        " cast(coalesce((select sum(IT.VALORTOTAL) from ITVENDA IT where IT.NUMERO = VD.NUMERO\n"
        "   and exists(select 1 from ITTROCA T where T.PEDIDO = IT.NUMERO and T.ITEM = IT.ITEM)), 0)\n"
        "   as numeric(18,4)) TOTALTROCADO,\n"
        " EN.LOGRADOURO, EN.NUMERO NUMERO_ENDERECO, EN.COMPLEMENTO, EN.BAIRRO, CI.CIDADE, CI.UF,\n"
        " FA.NOME_RAZAOSOCIAL NOME_FATURADOR\n"
        "from VENDAS VD\n"
        "join PESSOAS CL on CL.CODIGO = VD.CLIENTE\n"
        "join PESSOAS FU on FU.CODIGO = VD.FUNCIONARIO\n"
        "join PRAZOS PZ on PZ.CODIGO = VD.PRAZO\n"
        "left join PRECOS PR on PR.CODIGO = VD.PRECO\n"
        "left join PESSOAS TR on TR.CODIGO = VD.TRANSPORTADOR\n"
        "left join AUTORIZADOS AU on AU.CLIENTE = VD.CLIENTE and AU.NUMORDEM = VD.AUTORIZADO\n"
        "left join ENDERECOS EN on EN.ID = VD.ENDERECO\n"
        "left join CIDADES CI on CI.CODIGO = EN.CIDADE\n"
        "left join PESSOAS FA on FA.CODIGO = VD.PV_FATURADOPOR";
    // The conditions of the outer select (the subqueries have their own).
    std::vector<std::string> condicoes;
    // Type M is left out unless FTipoMesa is set. In SQL null <> 'M' is not true, so this
    // condition also removes a sale whose TIPO is null.
    if (!FTipoMesa) condicoes.push_back("VD.TIPO <> 'M'");
    // Users who are neither Master nor allowed to consult other sellers get only the sales where
    // they are the FUNCIONARIO. The code is an integer put straight into the text, so the SQL
    // differs from user to user.
    if (!Usuario.Master && !Usuario.ConsultarOutrosVendedores)
        condicoes.push_back("VD.FUNCIONARIO = " + std::to_string(Usuario.Codigo));
    // The first condition opens the where clause and the later ones join with "and". With both
    // present the text ends in "where VD.TIPO <> 'M'" followed by "and VD.FUNCIONARIO = 7" for
    // user 7; with none, nothing is added.
    for (size_t i = 0; i < condicoes.size(); ++i) sql += (i == 0 ? "\nwhere " : "\n and ") + condicoes[i];
    return sql;
}

// Runs the base set-up first and then attaches this module's rules to the sets it prepared. The
// ordinary sale "V" has no highlight of its own, and neither has type "M".
void TDMVendas::DataModuleCreate() {
    TDMCadastro1xNQUARV::DataModuleCreate();
    FTipoMesa = false;
    Tag = Usuario.Codigo;
    AdicionarRegistroDestacado("TIPO", 0, rtl::Variant(std::string("O")), ui::TColor(0x008000), "Orçamento");
    AdicionarRegistroDestacado("TIPO", 0, rtl::Variant(std::string("S")), ui::TColor(0x0000FF), "Ord.Serviço");
    AdicionarRegistroDestacado("TIPO", 0, rtl::Variant(std::string("C")), ui::TColor(0x008080), "Condicional");
    AdicionarRegistroDestacado("TIPO", 0, rtl::Variant(std::string("P")), ui::TColor(0x000080), "Pré-Venda");
    ligarRegrasItens();
    ligarRegrasPacote();
    ligarRegrasCabecalho();
    ligarRegrasPagamentos();
    // Makes a change of row in the header close the item sets of the sale being left, before the
    // after-scroll step opens those of the next one.
    TabelaPrincipal.BeforeScroll = [this](db::TDataSet& d) { TabelaPrincipalBeforeScroll(d); };
}

// The settings read directly here change only with the connection. The ones in
// LerConfiguracoesNovaVenda are read here too, but also again at each new record, so a changed
// parameter reaches the next sale without reopening the window. Put a new setting in the group
// that fits how soon it must take effect.
void TDMVendas::lerConfiguracoesCriacao() {
    FConfig.AtrasoAutorizacoes = ConfiguracaoBool("vendas.habilitar_atraso_autorizacoes", false);
    FConfig.ComissaoPorValor = ConfiguracaoBool("comissao.lancar_comissao_por_valor", false);
    FConfig.UsarVendedorPadrao = ConfiguracaoBool("vendas.usar_vendedor_padrao", true);
    FConfig.QuantidadeMaxima = ConfiguracaoInt("vendas.quantidade_maxima", 1000000);
    FConfig.CasasConversaoFator = ConfiguracaoInt("vendas.casas_decimais_precisao_conversao_fator", 3);
    FConfig.TipoComissaoServicos = rtl::StrToIntDef(ParametroEmpresa("TIPO_COMISSAO_SERVICOS"), 0);
    FConfig.IdentificacaoProduto = rtl::Trim(ParametroEmpresa("IDPROVENDA"));
    LerConfiguracoesNovaVenda();
}

// Reads the settings that are refreshed for each new sale. Company parameters are texts: the
// numeric ones fall back to their default when blank or malformed, and most flags are on only when
// the trimmed text is exactly "S".
void TDMVendas::LerConfiguracoesNovaVenda() {
    FConfig.QuantidadeZero = ConfiguracaoBool("vendas.permitir_quantidade_zero", false);
    FConfig.MaxItens = rtl::StrToIntDef(ParametroEmpresa("MAXITVENDA"), 0);
    // Only the first letter counts. On a blank parameter substr(0, 1) gives an empty text instead
    // of throwing, and TabelaPrincipalNewRecord then leaves the commission type unset.
    FConfig.TipoComissao = rtl::Trim(ParametroEmpresa("TIPOCOMI")).substr(0, 1);
    FConfig.MaxComissaoProduto = rtl::StrToFloatDef(ParametroEmpresa("MAXPCOMP"), 0);
    FConfig.MaxComissaoVenda = rtl::StrToFloatDef(ParametroEmpresa("MAXPCOMV"), 0);
    FConfig.AvisoEstoqueBaixo = rtl::Trim(ParametroEmpresa("AVISOESTBAIXO")) == "S";
    FConfig.DecimaisPreco = rtl::StrToIntDef(ParametroEmpresa("DECFIXOPVENDA"), 0);
    FConfig.FormaCalculoTotal = ConfiguracaoInt("vendas.forma_calculo_valor_total", 1);
    FConfig.ConfirmarRecalculoPrecos = ConfiguracaoBool("vendas.confirmar_recalculo_precos", true);
    FConfig.AlterarDescricaoItem = ConfiguracaoBool("vendas.permitir_alteracao_descricao_item", false);
    FConfig.RevalidarLimiteCredito = ConfiguracaoBool("vendas.revalidar_limite_credito", true);
    FConfig.RevalidarDescontoTipo = ConfiguracaoBool("vendas.revalidar_desconto_alteracao_tipo_saida", true);
    FConfig.AlterarComissao = rtl::Trim(ParametroEmpresa("ALTERACOMI")) == "S";
    FConfig.LancarComissaoPagar = rtl::Trim(ParametroEmpresa("LANCCOMPAG")) == "S";
    FConfig.TipoSaidaPadrao = rtl::Trim(ParametroEmpresa("PADTIPOSAIDA")).substr(0, 1);
    FConfig.TransportadorPadrao = rtl::StrToIntDef(ParametroEmpresa("PADTRANSPVENDA"), 0);
    // Unlike the flags tested against "S", this one is on unless the text is "N". A blank
    // parameter therefore allows a sale with an earlier date.
    FConfig.PermitirVendaDataAnterior = rtl::Trim(ParametroEmpresa("PERMVENDADATAANT")) != "N";
    FConfig.BloquearPrazo = rtl::Trim(ParametroEmpresa("BLOQVDPRZ")) == "S";
    FConfig.BloquearPrazoDias = rtl::StrToIntDef(ParametroEmpresa("BLOQVDPRZDIAS"), 0);
    FConfig.RecAutoGen = rtl::StrToIntDef(ParametroEmpresa("RECAUTOGEN"), 0);
    FConfig.FormaPrazoPadrao = rtl::StrToIntDef(ParametroEmpresa("FPP_PADRAO"), 0);
    // A stored 0 gets the same treatment as a blank or invalid text: all three end up as 5.
    if (FConfig.FormaPrazoPadrao == 0) FConfig.FormaPrazoPadrao = 5;
    // The lower bound is 1, so a blank, "0" or "-3" gives 1, while "4" stays 4.
    FConfig.FormaVistaPadrao = std::max(1, rtl::StrToIntDef(ParametroEmpresa("FPV_PADRAO"), 1));
    FConfig.RenumerarItens = rtl::Trim(ParametroEmpresa("ATUITEXC")) == "S";
    FConfig.PermitirSemItens = ConfiguracaoBool("vendas.permitir_gravacao_sem_itens", false);
    FConfig.ArredondamentoParcelas = ConfiguracaoInt("parametros.vendas.tipo_arredondamento_parcelas", 0);
    FConfig.SituacaoPromocao = ConfiguracaoInt("vendas.situacao_promocao", 0);
    FConfig.ValorBaseLimite = ConfiguracaoInt("parametros.valor_base_limite_credito", 1);
    FConfig.AlterarDataVenda = ConfiguracaoInt("parametros.alterar_data_venda", 1);
    FConfig.ImprimirComprovante = rtl::Trim(ParametroEmpresa("IMPCOMP")) == "S";
    FConfig.ClientePadrao = ConfiguracaoInt("vendas.cliente_padrao", 0);
    FConfig.ReceitaPrazo = Configuracao("vendas.prazo.receita_padrao", "DUPLICATAS");
    FConfig.GrupoPrazo = Configuracao("vendas.prazo.grupo_padrao", "");
    FConfig.CentroCustoPrazo = Configuracao("vendas.prazo.ccusto_padrao", "");
}

// Never returns null: it throws when no parameter object can be obtained, which happens before any
// company parameter is read. Don't keep the reference over a change of connection, because
// AoAlterarBancoDados resets FParametrosTemporarios.
TParametros& TDMVendas::Parametros() {
    TParametros* p = ParametrosDoModulo(*this, FParametrosTemporarios);
    if (!p) throw rtl::Exception("Sem conexão com o banco de dados");
    return *p;
}

std::string TDMVendas::ParametroEmpresa(const std::string& coluna) { return Parametros().GetParametro(coluna); }

// Reads through the module's own connection, so two modules on different databases each see their
// own settings.
std::string TDMVendas::Configuracao(const std::string& chave, const std::string& padrao) {
    std::string v;
    LerConfiguracao(chave, padrao, false, v, FBancoDados);
    return v;
}
bool TDMVendas::ConfiguracaoBool(const std::string& chave, bool padrao) {
    return LerConfiguracaoBool(chave, padrao, false, FBancoDados);
}
int TDMVendas::ConfiguracaoInt(const std::string& chave, int padrao) {
    return LerConfiguracaoInt(chave, padrao, false, FBancoDados);
}

// The header stands first, since the items, instalments and payments carry its NUMERO.
// dstAgendaServicos comes before TabelaDetalhe, whose rows hold AGENDA_SERVICOS_ID. Changing the
// order changes what already exists in the database when a later set is applied.
void TDMVendas::GetDataSets(TADataSets& DataSets) {
    // The order in which a save posts and applies them.
    DataSets = {&TabelaPrincipal, &dstAgendaServicos, &TabelaDetalhe, &TBPCVenda, &dstObjetoOS, &dstOS,
                &dstIndicacao, &dstItensVendaComissao, &TBTrocas, &TBPagar, &dstNF, &dstAVista};
}

// True for the header alone; an item being edited while the header is in browse doesn't count.
bool TDMVendas::CabecalhoEmEdicao() const { return db::InEditModes(TabelaPrincipal.State()); }

// Writes a field without firing its OnValidate and OnChange, for values the module sets itself and
// which must not start the rules meant for the user's typing. Both handlers are put back on the
// normal path and when the assignment throws; otherwise the field would lose its rules for the
// rest of the module's life.
void TDMVendas::Atribuir(db::TField& campo, const rtl::Variant& valor) {
    auto validar = std::move(campo.OnValidate);
    auto mudar = std::move(campo.OnChange);
    // Set to null explicitly because a moved-from std::function is valid but has an unspecified
    // content, so the move alone doesn't guarantee that the handler is gone.
    campo.OnValidate = nullptr;
    campo.OnChange = nullptr;
    try {
        AtribuirCalculado(campo, valor);
    } catch (...) {
        campo.OnValidate = std::move(validar);
        campo.OnChange = std::move(mudar);
        throw;
    }
    campo.OnValidate = std::move(validar);
    campo.OnChange = std::move(mudar);
}

// The counterpart of Atribuir: the handlers stay attached, so use it where the rules of the field
// are meant to follow the new value.
void TDMVendas::Escrever(db::TField& campo, const rtl::Variant& valor) { AtribuirCalculado(campo, valor); }

// Keeps one statement per SQL text, so a repeated lookup reuses its object. The key is the full
// text: values should go in as parameters, since each different literal adds another entry that
// stays until the connection changes. Without a module database it uses that of DMDados, if there
// is one.
db::TIBSQL& TDMVendas::Consulta(const std::string& sql) {
    auto& q = FConsultas[sql];
    if (!q) {
        q = std::make_unique<db::TIBSQL>(FBancoDados ? FBancoDados : (DMDados ? &DMDados->BDDados : nullptr), &TRLocal);
        q->SQL().SetText(sql);
    }
    // The statement may still be open from an earlier use that ended in an exception, and it has
    // to be closed before it runs again. This also means that asking for the same text twice at
    // once ends the first reading.
    q->Close();
    return *q;
}

// Runs a cached statement: fills its parameters, executes it and calls linha for each row. The
// linha callback must not run the same SQL text, because it would get the same object back and
// close the cursor being read. Both callbacks may be empty; without linha the rows are not read.
void TDMVendas::ExecutarConsulta(const std::string& sql, const std::function<void(db::TIBSQL&)>& parametros,
                                 const std::function<void(db::TIBSQL&)>& linha) {
    // Starts the local transaction if needed and leaves it open at the end. Nothing here commits
    // or rolls back, so a lookup made during an edit sees the changes already applied in that
    // transaction.
    TRLocal.EnsureStarted();
    db::TIBSQL& q = Consulta(sql);
    if (parametros) parametros(q);
    q.ExecQuery();
    if (linha)
        while (!q.Eof()) {
            linha(q);
            q.Next();
        }
    q.Close();
}

// Looks a product up by its main code; barcode and reference are returned but not searched. A
// blank or unknown code gives a record as first built, so test Encontrado before using the price
// or stock.
TProdutoVenda TDMVendas::LocalizarProduto(const std::string& codigo) {
    TProdutoVenda p;
    const std::string c = rtl::Trim(codigo);
    if (c.empty()) return p;
    ExecutarConsulta(
        "select P.CODIGO, P.DESCRICAO, P.UNIDADE, P.FATOR_UNIDADE, P.PVISTA, P.ESTOQUEC, P.TIPO, P.SITUACAO,\n"
        " P.FRACIONADO, P.PCUSTOG, P.CUSTO_VARIAVEL, P.COMISSAO, P.COMISSAOP, P.SECAO, P.USAR_BC_COMISSAO,\n"
        " P.BASECALC_COMISSAO, P.SERIACAO, P.CODIGO_BARRAS, P.PRIMREF\n"
        "from PRODUTOS P where P.CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(c); },
        [&](db::TIBSQL& q) {
            // Set only inside the row callback, which makes it the sign that a row came back. The
            // code fields are trimmed, so that blanks from fixed-length columns don't break later
            // comparisons.
            p.Encontrado = true;
            p.Codigo = rtl::Trim(q.FieldByName("CODIGO")->AsString());
            p.Descricao = q.FieldByName("DESCRICAO")->AsString();
            p.Unidade = rtl::Trim(q.FieldByName("UNIDADE")->AsString());
            p.Fator = q.FieldByName("FATOR_UNIDADE")->AsFloat();
            p.PVista = q.FieldByName("PVISTA")->AsCurrency();
            p.Estoque = q.FieldByName("ESTOQUEC")->AsFloat();
            p.Tipo = q.FieldByName("TIPO")->AsInteger();
            p.Situacao = rtl::Trim(q.FieldByName("SITUACAO")->AsString());
            p.Fracionado = rtl::Trim(q.FieldByName("FRACIONADO")->AsString());
            p.PCustoG = q.FieldByName("PCUSTOG")->AsCurrency();
            p.CustoVariavel = q.FieldByName("CUSTO_VARIAVEL")->AsFloat();
            p.Comissao = q.FieldByName("COMISSAO")->AsFloat();
            p.ComissaoP = q.FieldByName("COMISSAOP")->AsFloat();
            p.Secao = q.FieldByName("SECAO")->AsInteger();
            p.UsarBCComissao = q.FieldByName("USAR_BC_COMISSAO")->AsInteger() != 0;
            p.BaseCalcComissao = q.FieldByName("BASECALC_COMISSAO")->AsFloat();
            p.Seriacao = q.FieldByName("SERIACAO")->AsInteger() != 0;
            p.CodigoBarras = rtl::Trim(q.FieldByName("CODIGO_BARRAS")->AsString());
            p.Referencia = rtl::Trim(q.FieldByName("PRIMREF")->AsString());
        });
    return p;
}

// Reads a payment term in two steps, the header and then its instalment lines. A code of 0 or less
// returns at once, as does a term that isn't found, in both cases with an empty list of
// instalments.
TDMVendas::TPrazoVenda TDMVendas::LerPrazo(int codigo) {
    TPrazoVenda p;
    if (codigo <= 0) return p;
    ExecutarConsulta(
        "select CODIGO, TIPOVENDA, ENTRADA, IGUAIS, DATAESP, AJUSTE_DIA_UTIL, ARREDONDAR, COMISSAO_RELATIVA,\n"
        " QTPARC, ACRESCIMO from PRAZOS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(codigo); },
        [&](db::TIBSQL& q) {
            p.Encontrado = true;
            p.Codigo = codigo;
            p.TipoVenda = rtl::Trim(q.FieldByName("TIPOVENDA")->AsString());
            p.Entrada = rtl::Trim(q.FieldByName("ENTRADA")->AsString());
            p.PercAcrescimo = q.FieldByName("ACRESCIMO")->AsFloat();
            // A null relative commission means 100, the full commission, while a stored 0 stays 0.
            // Reading the field without the null test would turn an unfilled term into one that
            // pays nothing.
            p.ComissaoRelativa = q.FieldByName("COMISSAO_RELATIVA")->IsNull() ? 100 : q.FieldByName("COMISSAO_RELATIVA")->AsFloat();
            p.Parcelas.QtParc = q.FieldByName("QTPARC")->AsInteger();
            p.Parcelas.Iguais = rtl::Trim(q.FieldByName("IGUAIS")->AsString()) == "S";
            p.Parcelas.DataEspecifica = rtl::Trim(q.FieldByName("DATAESP")->AsString()) == "S";
            p.Parcelas.Arredondar = q.FieldByName("ARREDONDAR")->AsInteger() != 0;
            const int ajuste = q.FieldByName("AJUSTE_DIA_UTIL")->AsInteger();
            // Keeps only the sign of the stored adjustment: 5 becomes 1, -2 becomes -1 and 0 stays
            // 0.
            p.Parcelas.AjusteDiaUtil = ajuste > 0 ? 1 : ajuste < 0 ? -1 : 0;
        });
    if (!p.Encontrado) return p;
    // The order by matters, because the lines are pushed in the order read and so the vector
    // follows the instalment numbers. A null date is stored as 0.
    ExecutarConsulta("select PARCELA, MESES, DIAS, DATA, TAXA from ITPRAZO where CODIGO = :CODIGO order by PARCELA",
                     [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(codigo); },
                     [&](db::TIBSQL& q) {
                         TParcelaPrazo l;
                         l.Parcela = q.FieldByName("PARCELA")->AsInteger();
                         l.Meses = q.FieldByName("MESES")->AsInteger();
                         l.Dias = q.FieldByName("DIAS")->AsInteger();
                         l.Data = q.FieldByName("DATA")->IsNull() ? 0 : q.FieldByName("DATA")->AsDateTime();
                         l.Taxa = q.FieldByName("TAXA")->AsFloat();
                         p.Parcelas.Parcelas.push_back(l);
                     });
    return p;
}

TDMVendas::TClienteVenda TDMVendas::LerCliente(int codigo) {
    TClienteVenda c;
    if (codigo <= 0) return c;
    std::string sql =
        "select CL.CODIGO, PE.NOME_RAZAOSOCIAL, PE.CPF_CNPJ, CL.SITUACAO, CL.MOTIVO, CL.LIMITE, CL.PADPRAZO,\n"
        " CL.PADFORMAPAG, CL.PADFUNCIONARIO, CL.PADPRECO, CL.PADTIPOCOM, CL.PADPCOMISSAO,\n"
        " PE.ENDERECO\n"
        "from CLIENTES CL join PESSOAS PE on PE.CODIGO = CL.CODIGO\n"
        "where CL.CODIGO = :CLIENTE and coalesce(CL.SITUACAO, 'P') not in ('I', 'N')";
    // The seller's code is part of the text, and so part of the cache key in Consulta: a statement
    // built for one user is not reused for another.
    if (!Usuario.Master && !Usuario.ConsultarOutrosClientes)
        sql += " and CL.PADFUNCIONARIO = " + std::to_string(Usuario.Codigo);
    ExecutarConsulta(sql, [&](db::TIBSQL& q) { q.ParamByName("CLIENTE")->SetAsInteger(codigo); },
                     [&](db::TIBSQL& q) {
                         c.Encontrado = true;
                         c.Codigo = codigo;
                         c.Nome = q.FieldByName("NOME_RAZAOSOCIAL")->AsString();
                         c.CPFCNPJ = q.FieldByName("CPF_CNPJ")->AsString();
                         c.Situacao = rtl::Trim(q.FieldByName("SITUACAO")->AsString());
                         c.Motivo = q.FieldByName("MOTIVO")->AsString();
                         c.Limite = q.FieldByName("LIMITE")->AsCurrency();
                         c.PadPrazo = q.FieldByName("PADPRAZO")->AsInteger();
                         c.PadFormaPag = q.FieldByName("PADFORMAPAG")->AsInteger();
                         c.PadFuncionario = q.FieldByName("PADFUNCIONARIO")->AsInteger();
                         c.PadPreco = q.FieldByName("PADPRECO")->AsInteger();
                         const int tipoCom = q.FieldByName("PADTIPOCOM")->AsInteger();
                         // Null has to be tested apart, since AsInteger alone can't tell it from
                         // 0. Null gives an empty text, 1 gives "V" and any other number, 0
                         // included, gives "P".
                         c.PadTipoCom = q.FieldByName("PADTIPOCOM")->IsNull() ? std::string()
                                        : tipoCom == 1                          ? std::string("V")
                                                                                : std::string("P");
                         c.PadPComissao = q.FieldByName("PADPCOMISSAO")->AsFloat();
                         c.Endereco = q.FieldByName("ENDERECO")->AsInteger();
                     });
    return c;
}

// ---- Opening a sale ----

void TDMVendas::abrirParcelas() {
    // The set is closed first so that the new NUMERO takes effect: the parameter is used when the
    // query opens. FMaiorParcela is taken from the rows just read, and the cursor then returns to
    // the first instalment.
    TBPCVenda.Close();
    TBPCVenda.ParamByName("NUMERO")->SetAsInteger(Cab("NUMERO").AsInteger());
    TBPCVenda.Open();
    FMaiorParcela = GetUltimoValor(TBPCVenda, "PARCELA");
    TBPCVenda.First();
}

// Works like abrirParcelas for the cash payments, keeping the last ITEM in FMaiorAVista.
void TDMVendas::abrirAVista() {
    dstAVista.Close();
    dstAVista.ParamByName("NUMERO")->SetAsInteger(Cab("NUMERO").AsInteger());
    dstAVista.Open();
    FMaiorAVista = GetUltimoValor(dstAVista, "ITEM");
    dstAVista.First();
}

void TDMVendas::abrirIndicacao() {
    dstIndicacao.Close();
    dstIndicacao.ParamByName("NUMERO")->SetAsInteger(Cab("NUMERO").AsInteger());
    dstIndicacao.Open();
}

// Puts the referral into edit along with the sale. An empty set gets a new row, otherwise the
// current one is edited; a set already in insert or edit is left alone, so calling this twice
// doesn't lose what was typed.
void TDMVendas::editarIndicacao() {
    if (!dstIndicacao.Active()) abrirIndicacao();
    if (dstIndicacao.State() != TDataSetState::dsBrowse) return;
    if (dstIndicacao.IsEmpty()) dstIndicacao.Append();
    else dstIndicacao.Edit();
}

// Opens the items and side sets for the current NUMERO with FCarregando on, which marks row events
// as coming from loading. The flag is cleared on the error path too, otherwise one failed opening
// would leave the module marked as loading.
void TDMVendas::abrirSetsDoPedido() {
    FCarregando = true;
    try {
        TabelaDetalhe.Close();
        TabelaDetalhe.ParamByName("NUMERO")->SetAsInteger(Cab("NUMERO").AsInteger());
        TabelaDetalhe.Open();
        abrirParcelas();
        abrirAVista();
        abrirIndicacao();
        abrirLaterais();
    } catch (...) {
        FCarregando = false;
        throw;
    }
    FCarregando = false;
}

// The totals need the item rows, so the sets are opened before they are rebuilt. The cursor ends
// on the first item.
void TDMVendas::AbrirDetalhes() {
    abrirSetsDoPedido();
    ReconstruirTotaisItens();
    TabelaDetalhe.First();
}

// Recomputes the in-memory totals from the item rows, starting from zero. The reset comes before
// the test for an open set, so a closed set leaves zeros and empty lists and not the figures of
// the previous sale.
void TDMVendas::ReconstruirTotaisItens() {
    FTotaisProduto.clear();
    FTotaisSerie.clear();
    FTotalNormal = Currency();
    FCusto = FCustoVariavel = rtl::Currency();
    FMaiorItem = 0;
    if (!TabelaDetalhe.Active()) return;
    TabelaDetalhe.FetchAll();
    // The loop moves the cursor, so the current row is remembered and restored after it if it is
    // still valid. The linked controls are disabled meanwhile to keep the grid from following each
    // step.
    const db::TBookmark marca = TabelaDetalhe.GetBookmark();
    TabelaDetalhe.DisableControls();
    for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
        const RDadosDetalhe d = fotografarItem();
        // Quantities are compared in base units, because one product may appear in several units.
        // Three boxes of factor 12 count as 36.
        const double base = d.Quant * d.Fator;
        auto somar = [&](std::vector<TTotaisProduto>& lista, const std::string& serie) {
            auto it = std::find_if(lista.begin(), lista.end(), [&](const TTotaisProduto& t) {
                return rtl::SameText(t.Produto, d.Produto) && rtl::SameText(t.Serie, serie);
            });
            // Atual and Gravado start equal, as what was just loaded is also what is stored. A
            // product on two lines of 36 and 4 ends with one entry holding 40 in both; later
            // changes can then be measured against Gravado. Product and serial are matched without
            // regard to case.
            if (it == lista.end()) lista.push_back({d.Produto, serie, base, base});
            else {
                it->Atual += base;
                it->Gravado += base;
            }
        };
        // Each line counts once under the product with a blank serial, and once more in
        // FTotaisSerie when it has a serial number. The two lists are separate, so nothing is
        // counted twice within one of them.
        somar(FTotaisProduto, "");
        if (!d.NumeroSerie.empty()) somar(FTotaisSerie, d.NumeroSerie);
        FTotalNormal += d.TotalNormal;
        FCusto += d.Custo;
        FCustoVariavel += d.CustoVariavel;
        FMaiorItem = std::max(FMaiorItem, Item("ITEM").AsInteger());
    }
    if (TabelaDetalhe.BookmarkValid(marca)) TabelaDetalhe.GotoBookmark(marca);
    TabelaDetalhe.EnableControls();
}

// Prepares the state for the sale just reached. It does nothing during a save, when the cursor may
// move for other reasons, nor in insert, where TabelaPrincipalNewRecord has set the state itself.
void TDMVendas::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    if (FGravando || DataSet.State() == TDataSetState::dsInsert) return;
    const std::string tipo = GetTipo();
    // Only types M and P carry this mark, stored in a setting keyed by the sale number. The test
    // on the type comes first, so other sales don't cost a read of the setting.
    FRecalculouComissao = (tipo == "M" || tipo == "P") && !DataSet.IsEmpty() &&
                          ConfiguracaoBool(ChaveRecalculouComissao(NumeroPedido()), false);
    FTemDocumentoFiscal = TemDocumentoFiscal();
    FTemTrocaOuDevolucao = TemTrocaOuDevolucao();
    // In internal mode the item sets are not reopened on each scroll; the totals are then rebuilt
    // from whatever is open.
    lembrarCabecalho(!FModoInterno);
}

// Closes the item sets of the sale being left, so that they don't show rows of another sale. It
// keeps them while saving or while the items have updates not yet applied, because closing the set
// would discard those changes.
void TDMVendas::TabelaPrincipalBeforeScroll(db::TDataSet&) {
    if (FGravando || (TabelaDetalhe.Active() && TabelaDetalhe.UpdatesPending())) return;
    TabelaDetalhe.Close();
    dstItensVendaComissao.Close();
    TBTrocas.Close();
}

void TDMVendas::TabelaPrincipalBeforeOpen(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalBeforeOpen(DataSet);
    // Opening the header again also changes the current sale, without a scroll from the old row,
    // so the same clean-up is called by hand.
    TabelaPrincipalBeforeScroll(DataSet);
}

// Records the header as it was loaded, so that later rules can tell what the user changed and
// return to the former value. FMaiorParcela is cleared before the sets are opened, because
// abrirParcelas fills it again. Call it only on a loaded row, or the baseline would be taken from
// typed values.
void TDMVendas::lembrarCabecalho(bool reabrirDetalhes) {
    FLimiteCreditoTestado = false;
    FSituacaoPIXGravada.clear();
    FMaiorParcela = 0;
    FTotalAPrazoCarregado = Cab("TOTAL_APRAZO").AsCurrency();
    PrazoAtual();
    // Either way the item totals match the current rows: AbrirDetalhes rebuilds them after opening
    // the sets, and the other branch does so without reopening anything.
    if (reabrirDetalhes) AbrirDetalhes();
    else ReconstruirTotaisItens();
    FTipoAnterior = FTipoCarregado = FTipoAberturaOS = GetTipo();
    FClienteAnterior = Cab("CLIENTE").AsInteger();
    FVendedorAnterior = FVendedorAutorizado = Cab("FUNCIONARIO").AsInteger();
    FPrazoAnterior = FPrazoCredito = Cab("PRAZO").AsInteger();
    FPrecoAnterior = FPrecoCliente = Cab("PRECO").AsInteger();
    FTipoComAnterior = FTipoComAutorizado = rtl::Trim(Cab("TIPOCOM").AsString());
    FPComissaoAplicada = Cab("PCOMISSAO").AsFloat();
    // Rounded to three decimals, the same precision as the field's display format: 2.34567 becomes
    // 2.346. FPComissaoAplicada keeps the unrounded value.
    FPComissaoAutorizada = rtl::RoundTo(FPComissaoAplicada, -3);
    FPDescontoAnterior = Cab("PDESCONTO").AsFloat();
    FPDescontoPendente = 0;
    // A null date or time is remembered as 0, so the comparison has a plain number to work with.
    FDataAnterior = Cab("DATA").IsNull() ? 0 : Cab("DATA").AsDateTime();
    FHoraAnterior = Cab("HORA").IsNull() ? 0 : Cab("HORA").AsDateTime();
    FNomeClienteAnterior = Cab("NOME_RAZAOSOCIAL").AsString();
    FNomeVendedorAnterior = Cab("NOMEFUNCIONARIO").AsString();
    // Treats the loaded instalments as generated for this term and date, so the last-generation
    // marks equal the values of the header.
    FPrazoUltimaGeracao = Cab("PRAZO").AsInteger();
    FDataUltimaGeracao = FDataAnterior;
    RecalcularResiduoPromocional();
}

// Resets everything kept from the previous sale and then fills the defaults. The order matters:
// settings first, then type, date and commission without events, then the seller, the side sets
// and last the customer.
void TDMVendas::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    LerConfiguracoesNovaVenda();
    FVendedorAnterior = FVendedorAutorizado = FClienteAnterior = FPrazoAnterior = FPrazoCredito = 0;
    FPrecoAnterior = FPrecoCliente = 0;
    FTipoComAnterior = "P";
    FTipoComAutorizado.clear();
    FPComissaoAplicada = FPComissaoAutorizada = FPDescontoAnterior = FPDescontoPendente = 0;
    FTipoCarregado.clear();
    FTipoAberturaOS.clear();
    FTipoAnterior = FConfig.TipoSaidaPadrao;
    FTotalNormal = Currency();
    FCusto = FCustoVariavel = rtl::Currency();
    FTotaisProduto.clear();
    FTotaisSerie.clear();
    FLimiteCreditoTestado = false;
    FPodeRecalcularPrecos = true;
    FRecalculouComissao = FTemDocumentoFiscal = FTemTrocaOuDevolucao = false;
    FTotalAPrazoCarregado = Currency();
    FMaiorItem = FMaiorParcela = FMaiorAVista = 0;
    FResiduoAcumulado = FResiduoParcela = 0;
    // The type: the default when the user may use it, else the first enabled one.
    std::string tipo = FConfig.TipoSaidaPadrao.empty() ? std::string("V") : FConfig.TipoSaidaPadrao;
    // An empty list of permitted types allows them all. Otherwise the letter is searched in the
    // text, so "VO" allows V and O.
    auto habilitado = [](const std::string& t) {
        return Usuario.TiposSaidaPermitidos.empty() || Usuario.TiposSaidaPermitidos.find(t) != std::string::npos;
    };
    // The loop runs only when the default is not allowed, and takes the first permitted type in
    // this order. If none of the five is permitted, the default stays.
    if (!habilitado(tipo))
        for (const char* t : {"V", "O", "S", "C", "P"})
            if (habilitado(t)) {
                tipo = t;
                break;
            }
    // Written without events, as a default is not a change by the user. FTipoAnterior is set by
    // hand right after, since no handler ran to do it.
    Atribuir(Cab("TIPO"), tipo);
    FTipoAnterior = tipo;
    if (FConfig.TransportadorPadrao > 0) Atribuir(Cab("TRANSPORTADOR"), FConfig.TransportadorPadrao);
    // The shop's day and hour, one moment of its clock.
    const rtl::TDateTime agora = agoraLoja();
    // A date-time counts days, with the time as the fraction: 45000.75 splits into the day 45000
    // and 0.75, which is 18:00. Reading the clock once keeps day and hour consistent around
    // midnight.
    FDataAnterior = std::floor(agora);
    FHoraAnterior = agora - std::floor(agora);
    Atribuir(Cab("DATA"), std::floor(agora));
    Atribuir(Cab("HORA"), agora - std::floor(agora));
    const std::string& tc = FConfig.TipoComissao;
    // F and P both start the sale with a percentage type "P", and Q starts it with "V". With any
    // other setting the field stays as it was, and the next line remembers whatever it then holds.
    if (tc == "F" || tc == "P") Atribuir(Cab("TIPOCOM"), std::string("P"));
    else if (tc == "Q") Atribuir(Cab("TIPOCOM"), std::string("V"));
    FTipoComAnterior = rtl::Trim(Cab("TIPOCOM").AsString());
    // These are set to 0 and not left null, so sums and comparisons on a new sale work from the
    // start. The list includes totals that come from subselects, which a new record has no rows to
    // compute from.
    for (const char* c : {"PCOMISSAO", "VCOMISSAO", "TOTAL_QTD", "TOTALVCOM", "CREDITOTROCAS", "VALOR_DESPESAS",
                          "SUBTOTAL", "PDESCONTO", "VDESCONTO", "TOTAL_AVISTA", "TOTAL_APRAZO", "TOTAL_PROMOCIONAL",
                          "TOTAL_TROCO", "VALORTOTAL", "TOTALTROCADO"})
        Atribuir(Cab(c), 0);
    Atribuir(Cab("EMITIUCUPOM"), std::string("N"));
    Atribuir(Cab("TIPO_ENTREGA"), 0);
    const int vendedor = VendedorDoUsuario();
    if (vendedor > 0) {
        // Written straight to the field, not through Atribuir, so the seller's own events run.
        // Without a seller for the user, the field stays empty for the user to fill.
        Cab("FUNCIONARIO").SetAsInteger(vendedor);
    }
    // Zero in both marks says that no instalments were generated yet, as opposed to
    // lembrarCabecalho, which copies the loaded term and date.
    FPrazoUltimaGeracao = 0;
    FDataUltimaGeracao = 0;
    // During a save the side sets hold the rows being written, so they must not be closed and
    // reopened here.
    if (!FGravando) {
        abrirSetsDoPedido();
        EditarOS();
        editarIndicacao();
    }
    // Comes after everything else because the assignment fires the customer's events, which then
    // find the type, date and seller filled and the side sets open.
    if (FConfig.ClientePadrao > 0) Cab("CLIENTE").SetAsInteger(FConfig.ClientePadrao);
}

// Puts the current sale into edit. The checks run only from browse, so calling it on a sale
// already being edited doesn't ask for authorisation again. FSupervisor is held over the base
// call, so that its value from the checks isn't lost there.
void TDMVendas::Alterar() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    if (TabelaPrincipal.State() == TDataSetState::dsBrowse) {
        VerificarLoteEDocumentoFiscal(false);
        BloquearEdicaoPedido();
        AutorizarAlteracao();
    }
    const int supervisor = FSupervisor;
    TDMCadastro1xNQUARV::Alterar();
    FSupervisor = supervisor;
    // The base class may refuse the edit without an exception. Everything below assumes an
    // editable header, so it stops here in that case.
    if (TabelaPrincipal.State() != TDataSetState::dsEdit) return;
    // Written only once the edit started: a refused edit leaves no key.
    FPedidoBloqueado = Cab("NUMERO").AsInteger();
    // The number is kept in FPedidoBloqueado and not read again later, because Desistir has to
    // release this same sale even if the cursor has moved.
    BloquearRegistro(FPedidoBloqueado);
    FTemDocumentoFiscal = TemDocumentoFiscal();
    FTemTrocaOuDevolucao = TemTrocaOuDevolucao();
    EditarOS();
    editarIndicacao();
    // The totals start from the rows; every cash row takes the current user
    // (the first-start session "(cadastrar)", nobody's cash, leaves them).
    RecalcularTotais(false);
    if (dstAVista.Active() && Usuario.Codigo > 0) {
        for (dstAVista.First(); !dstAVista.Eof(); dstAVista.Next()) {
            // Rows already in the user's name are skipped, since an Edit and Post would add a
            // pending update that changes nothing.
            if (AVista("RESPONSAVEL").AsInteger() == Usuario.Codigo) continue;
            dstAVista.Edit();
            AVista("RESPONSAVEL").SetAsInteger(Usuario.Codigo);
            dstAVista.Post();
        }
        dstAVista.First();
    }
    // A pre-sale captured elsewhere has its commissions worked out here once.
    const std::string tipo = GetTipo();
    // FRecalculouComissao makes this happen once per sale: it is loaded on scroll and set below
    // after the work. The commission type has to be set before RecalcularComissoesItens so that
    // the items are worked out under the new one.
    if ((tipo == "P" || tipo == "M") && !FRecalculouComissao) {
        const std::string& tc = FConfig.TipoComissao;
        if (tc == "F" || tc == "P") Atribuir(Cab("TIPOCOM"), std::string("P"));
        else if (tc == "Q") Atribuir(Cab("TIPOCOM"), std::string("V"));
        FTipoComAnterior = rtl::Trim(Cab("TIPOCOM").AsString());
        RecalcularComissoesItens();
        FRecalculouComissao = true;
    }
}

// Tells whether the sale can be treated as being edited, and may change the item set on the way.
// Unless sales without items are allowed, at least one item is needed as well.
bool TDMVendas::EmEdicao() {
    if (!TDMCadastro1xNQUARV::EmEdicao()) return false;
    if (FConfig.PermitirSemItens) return true;
    // An inserted item with no product is only the blank line of the grid. It is cancelled first,
    // otherwise it would count as a row and an empty sale would pass the test below.
    if (TabelaDetalhe.State() == TDataSetState::dsInsert && rtl::Trim(Item("PRODUTO").AsString()).empty())
        TabelaDetalhe.Cancel();
    return TabelaDetalhe.Active() && !TabelaDetalhe.IsEmpty();
}

// Cancels the edit. The PIX charges are checked first, while the edited payments still exist;
// after the base call they would be gone.
void TDMVendas::Desistir(bool Manter) {
    VerificarCobrancasPIXDaEdicao();
    TDMCadastro1xNQUARV::Desistir(Manter);
    // The lock is released only when the header has really left edit, so an edit that goes on
    // keeps its lock. Clearing the number prevents a second release on the next call.
    if (FPedidoBloqueado > 0 && TabelaPrincipal.State() != TDataSetState::dsEdit) {
        DesbloquearRegistro(FPedidoBloqueado);
        FPedidoBloqueado = 0;
    }
    LimparAutorizacoesPendentes();
    // Cancelling doesn't move to another row, so no scroll event comes. The handler is called by
    // hand to restore the totals and the remembered values from the stored sale.
    if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() && TabelaPrincipal.State() == TDataSetState::dsBrowse)
        TabelaPrincipalAfterScroll(TabelaPrincipal);
}

// Gives the trimmed first letter, or an empty text for a null or blank type, so callers can
// compare with "V" or "P" without caring about padding.
std::string TDMVendas::GetTipo() {
    const std::string t = rtl::Trim(Cab("TIPO").AsString());
    return t.empty() ? std::string() : t.substr(0, 1);
}

// ---- Free routines ----

int ClienteDoPedido(int numero, db::TIBDatabase* bd) {
    // Returns 0 without a query for a number that can't exist. The same 0 comes back when the sale
    // isn't found, so it means "no customer known" in each case.
    if (numero <= 0) return 0;
    int cliente = 0;
    ConsultarLinhas("select CLIENTE from VENDAS where NUMERO = :NUMERO",
                    [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(numero); },
                    [&](db::TIBSQL& q) { cliente = q.Fields(0)->AsInteger(); }, bd);
    return cliente;
}

// Returns an empty text when there is no such sale. The stored value is cut to one letter,
// matching what GetTipo gives for the open sale.
std::string TipoDoPedido(int numero, db::TIBDatabase* bd) {
    std::string tipo;
    ConsultarLinhas("select TIPO from VENDAS where NUMERO = :NUMERO",
                    [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(numero); },
                    [&](db::TIBSQL& q) { tipo = rtl::Trim(q.Fields(0)->AsString()).substr(0, 1); }, bd);
    return tipo;
}

std::vector<std::string> ValoresDistintos(const std::string& coluna, const std::string& tabela, db::TIBDatabase* bd) {
    // The closing window lists revenues and groups; no other name reaches SQL.
    static const std::pair<const char*, const char*> permitidos[] = {{"DESPESA", "DESPESA"}, {"GRUPO", "GRUPO"},
                                                                       {"GRUPO", "DESPESA"}};
    // Table and column names can't be passed as query parameters, so they are checked against the
    // list before entering the text. Both must match within the same pair, in any case: GRUPO of
    // DESPESA passes, DESPESA of GRUPO throws.
    const bool ok = std::any_of(std::begin(permitidos), std::end(permitidos), [&](const auto& p) {
        return rtl::SameText(coluna, p.first) && rtl::SameText(tabela, p.second);
    });
    if (!ok) throw rtl::Exception(rtl::Format("Coluna não permitida: %s.%s", {tabela, coluna}));
    std::vector<std::string> r;
    // Nulls are skipped but a blank text stays as a value. There is no order by, so a caller that
    // needs the list sorted must do it.
    ConsultarLinhas(rtl::Format("select distinct %s from %s", {rtl::UpperCase(coluna), rtl::UpperCase(tabela)}), {},
                    [&](db::TIBSQL& q) {
                        if (!q.Fields(0)->IsNull()) r.push_back(q.Fields(0)->AsString());
                    },
                    bd);
    return r;
}

}  // namespace quarv
