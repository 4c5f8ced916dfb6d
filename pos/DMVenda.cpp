// The open sale: its data sets and field rules, item entry, prices,
// promotions, commissions, discounts and totals.
#include "pos/DMVenda.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Utf8.h"
#include "platform/ui/Dialogs.h"
#include "registers/ConsultaProdutoVenda.h"
#include "pos/Acesso.h"
#include "pos/CobrancasPIXLocais.h"
#include "pos/Dados.h"
#include "pos/DMVendaInterno.h"
#include "pos/SelecionarTabela.h"
#include "pos/TelaPesq.h"
#include "pos/TelaPrinc.h"

namespace quarv::pdv {

using db::TField;
using db::TFieldType;
using db::TIBSQL;
using rtl::Currency;
using namespace venda;

// Code of the supervisor who gave the last authorisation. SelecionarTabela overwrites it on every
// accepted choice, with 0 when none was needed; ValidarDesconto writes it only when a supervisor
// has approved a discount.
int CodSupervisorVenda = 0;
// Set by the first TDMVenda built and cleared by the destructor of that same object, so a second
// instance neither takes over the pointer nor clears it.
TDMVenda* DMVenda = nullptr;

// Rounds to cents with halves going away from zero. Raw counts ten-thousandths, so a cent is 100:
// 1.2350 is 12350, the remainder 50 lifts it to 12400, or 1.24. The remainder has the sign of the
// value, hence the separate branch that takes -1.2350 to -1.24.
Currency ArredondarCentavos(Currency v) {
    int64_t r = v.Raw();
    const int64_t resto = r % 100;
    r -= resto;
    if (resto >= 50) r += 100;
    else if (resto <= -50) r -= 100;
    return Currency::FromRaw(r);
}

// Cuts towards zero on both sides, because the remainder keeps the sign: 1.2399 gives 1.23 and
// -1.2399 gives -1.23.
Currency TruncarCentavosMoeda(Currency v) { return Currency::FromRaw(v.Raw() - v.Raw() % 100); }

namespace venda {

// Rounds a double to cents, halves away from zero. The 1e-9 makes up for binary fractions that
// fall just under a half: 1.005 times 100 is held as 100.49999999999999, which would round down to
// 1.00 without it and gives 1.01 with it.
Currency Arred2(double v) {
    const double c = v * 100.0;
    const double r = c < 0 ? std::ceil(c - 0.5 - 1e-9) : std::floor(c + 0.5 + 1e-9);
    return Currency::FromRaw(static_cast<int64_t>(r) * 100);
}

std::string Primeiros(const std::string& s, int n) { return rtl::Copy(s, 1, n); }

// Fields that the query lacks are skipped. An empty label or format and a width of 0 leave the
// field as it was; a negative width hides it.
void Rotular(db::TDataSet& q, std::initializer_list<TRotulo> rotulos) {
    for (const TRotulo& r : rotulos) {
        TField* f = q.FindField(r.campo);
        if (!f) continue;
        if (*r.rotulo) f->SetDisplayLabel(r.rotulo);
        if (*r.formato) f->DisplayFormat = r.formato;
        if (r.largura < 0) f->Visible = false;
        else if (r.largura > 0) f->DisplayWidth = r.largura;
    }
}

void PrepararConsulta(db::TIBQuery& q, db::TIBDatabase& bd, const std::string& sql) {
    CriarTransacaoBD(q, &bd);
    q.SQL().SetText(sql);
}

}  // namespace venda

std::string TDadosClienteCupom::Endereco() const {
    return Concatenar({Concatenar({Logradouro, Complemento}, " "), Numero}, ", N. ");
}

namespace {

TField* Campo(db::TClientDataSet& ds, const char* nome, TFieldType tipo, int tamanho = 0, const char* formato = "",
              const char* rotulo = "", db::TFieldKind tipoCampo = db::TFieldKind::fkData) {
    TField* f = ds.AddField(nome, tipo, tamanho, tipoCampo);
    if (*formato) f->DisplayFormat = formato;
    if (*rotulo) f->SetDisplayLabel(rotulo);
    return f;
}

// A null field counts as different from any value, zero included, so a first value is written. The
// rules test this before assigning, because an assignment fires OnChange: the sale's VDESCONTO and
// PDESCONTO update each other, and the exchange ends when the value to write is already there.
bool Diferente(const TField& f, Currency v) { return f.IsNull() || f.AsCurrency() != v; }
bool Diferente(const TField& f, double v) { return f.IsNull() || f.AsFloat() != v; }


// The left joins keep a product that has no tax rule for the state: its row comes back with
// TRIB_SAIDA null. Callers can therefore still read the description and take an empty TRIB_SAIDA
// as "no rule".
const char* const SQLProdutoCupom =
    "select PR.CODIGO, PR.DESCRICAO, PT.TRIB_SAIDA, TR.ST, TR.ISENTO_832_98, TR.ALIQUOTA, TR.INCIDENCIA\n"
    "from PRODUTOS PR\n"
    "left join PRODUTOS_TRIBUTACOES PT on (PT.PRODUTO = PR.CODIGO and PT.UF = :UF)\n"
    "left join TRIBUTACOES TR on (TR.CODIGO = PT.TRIB_SAIDA)\n"
    "where PR.CODIGO = :CODIGO";

// Each search field has a flag parameter of 1 or 0 that switches its condition on, so one prepared
// text serves any mix of ticks. TABELA 0 reads the price from PVISTA, and another table from
// PRODUTOS_PRECOS, where a product without a price there gets a null VALOR. QTD_OS adds up the
// quantities in sales of type 'S' and is null when there are none. The casts fix the type and size
// of the computed columns.
const char* const SQLConsultaPrecos =
    "select PR.CODIGO, PR.DESCRICAO, PR.ESTOQUEC, PR.UNIDADE,\n"
    "  cast(iif(:TABELA = 0, PR.PVISTA, (select PP.VALOR from PRODUTOS_PRECOS PP where PP.PRODUTO = PR.CODIGO "
    "and PP.PRECO = :TABELA)) as numeric(18,4)) VALOR,\n"
    "  cast((select sum(I.QUANT) from ITVENDA I inner join VENDAS V on (V.NUMERO = I.NUMERO)\n"
    "    where I.PRODUTO = PR.CODIGO and V.TIPO = 'S') as numeric(18,4)) QTD_OS,\n"
    "  cast((select first 1 RF.REFERENCIA from REFERENCIAS RF where RF.PRODUTO = PR.CODIGO) as varchar(13)) "
    "REFERENCIA,\n"
    "  cast(PR.LOCACAO as varchar(10)) LOCACAO\n"
    "from PRODUTOS PR\n"
    "where PR.SITUACAO = 'A' and ((:PESQUISAR_CODIGO = 1 and PR.CODIGO = :CODIGO)\n"
    "  or (:PESQUISAR_DESCRICAO = 1 and PR.DESCRICAO like :DESCRICAO)\n"
    "  or (:PESQUISAR_REFERENCIA = 1 and exists(select PRODUTO from REFERENCIAS where REFERENCIA = :REFERENCIA "
    "and PRODUTO = PR.CODIGO))\n"
    "  or (:PESQUISAR_CODIGO_BARRAS = 1 and PR.CODIGO_BARRAS = :CODIGO_BARRAS))\n"
    "order by PR.DESCRICAO";

}  // namespace

// ---- Creation -----------------------------------------------------------------------

TDMVenda::TDMVenda(TDMDados& dados, ui::TComponent* owner) : ui::TComponent(owner), FDados(dados) {
    SetName("DMVenda");
    if (!DMVenda) DMVenda = this;
    std::srand(static_cast<unsigned>(std::time(nullptr)));   // station's clock: a random seed
    // The query objects have to exist before PrepararConsulta below dereferences them.
    for (auto* q : {&FqryProdutos, &FqryConsultaPrecos, &FqryPrecos, &FqryVenda2Via, &FqryPrazos, &FqryFormaPagto,
                    &FqryConvenios, &FqryClientes, &FqryTransportador, &FqryPedido, &FqryItensPedido, &FqryPacote,
                    &FqryItensPacote, &FqryContas})
        *q = std::make_unique<db::TIBQuery>();
    db::TIBDatabase& bd = FDados.ConexaoQUARV;
    PrepararConsulta(*FqryProdutos, bd, SQLConsultaProdutoVenda);
    PrepararConsulta(*FqryConsultaPrecos, bd, SQLConsultaPrecos);
    // RDB$DATABASE holds a single row, so the first half adds an entry 0, "(padrão)", to the
    // active tables. That entry lets the user go back to the default price.
    PrepararConsulta(*FqryPrecos, bd,
                     "select 0 CODIGO, cast('(padrão)' as VARCHAR(20)) DESCRICAO from RDB$DATABASE\n"
                     "union\n"
                     "select CODIGO, cast(DESCRICAO as varchar(40)) from PRECOS where coalesce(SITUACAO, 0) = "
                     ":SITUACAO");
    // Payments are summed in subqueries instead of being joined: a sale with two cash rows and
    // three instalments would come back six times from a join, with its sums multiplied.
    PrepararConsulta(
        *FqryVenda2Via, bd,
        "select VD.NUMERO, VD.DATA, VD.HORA, VD.CLIENTE, PC.NOME_RAZAOSOCIAL NOME_CLIENTE, VD.FUNCIONARIO,\n"
        "  PF.NOME_RAZAOSOCIAL NOME_VENDEDOR, VD.TOTALGERAL,\n"
        "  (select sum(A.VALOR_RECEBIDO) from VENDA_AVISTA A where A.NUMERO = VD.NUMERO) VALOR_AVISTA,\n"
        "  (select sum(P.VALOR) from PCVENDA P where P.NUMERO = VD.NUMERO) VALOR_APRAZO,\n"
        "  (select sum(A.VALOR_TROCO) from VENDA_AVISTA A where A.NUMERO = VD.NUMERO) VALOR_TROCO\n"
        "from VENDAS VD left join PESSOAS PC on (PC.CODIGO = VD.CLIENTE)\n"
        "left join PESSOAS PF on (PF.CODIGO = VD.FUNCIONARIO)\n"
        "where VD.DATA = :DATA order by VD.NUMERO desc");
    CriarDataSets();
    CriarConsultasCadastro();
    // The sale's save waits a moment for the stock another station's sale
    // holds, instead of failing at once.
    FTransacaoVenda = NovaTransacaoGravacao(&bd);
    FTransacaoReceber = NovaTransacao(&bd);
    ChaveConjunto = [] { return Configuracoes().ChaveConjunto; };
    LigarTEF();
}

TDMVenda::~TDMVenda() {
    // Each transaction has its own try, so a failed rollback of the first does not keep the second
    // from being rolled back, and no exception leaves the destructor.
    for (auto* t : {&FTransacaoVenda, &FTransacaoReceber}) {
        try {
            if (*t && (*t)->InTransaction()) (*t)->Rollback();
        } catch (...) {
        }
    }
    if (DMVenda == this) DMVenda = nullptr;
}

// ExigirConexao runs before the connection is handed out. Some methods call BD() and drop the
// result just for that check, before reopening a query that is already tied to the connection.
db::TIBDatabase& TDMVenda::BD() {
    FDados.ExigirConexao();
    return FDados.ConexaoQUARV;
}

void TDMVenda::Log(const std::string& texto) { FDados.GravarLog(texto); }

// Pesquisar, when set, takes the place of the search window. Autorizacao below does the same with
// SolicitarAutorizacao.
bool TDMVenda::Pesquisa(const std::string& titulo, db::TDataSet& dados) {
    if (Pesquisar) return Pesquisar(titulo, dados);
    return TFTelaPesq::Pesquisar(titulo, dados);
}

// Returns the code of whoever authorised. Callers take zero or less as a refusal, and a positive
// code still has to have its own permissions checked.
int TDMVenda::Autorizacao(const std::string& motivo) {
    if (SolicitarAutorizacao) return SolicitarAutorizacao(motivo);
    return SolicitarSupervisor(motivo, FTelaPrinc);
}

void TDMVenda::CriarDataSets() {
    using T = TFieldType;
    db::TClientDataSet& v = cdsVenda;
    v.Name = "cdsVenda";
    Campo(v, "NUMERO", T::ftInteger);
    Campo(v, "TIPO", T::ftString, 1);
    Campo(v, "DATA", T::ftDate);
    Campo(v, "HORA", T::ftTime);
    Campo(v, "CLIENTE", T::ftInteger, 0, "00000");
    Campo(v, "NOME_CLIENTE", T::ftString, 120);
    Campo(v, "CPFCNPJ_CLIENTE", T::ftString, 18);
    Campo(v, "ENDERECO", T::ftInteger);
    Campo(v, "LOGRADOURO_CLIENTE", T::ftString, 60);
    Campo(v, "NUMERO_CLIENTE", T::ftString, 11);
    Campo(v, "COMPLEMENTO_CLIENTE", T::ftString, 60);
    Campo(v, "BAIRRO_CLIENTE", T::ftString, 60);
    Campo(v, "CIDADE_CLIENTE", T::ftString, 50);
    Campo(v, "UF_CLIENTE", T::ftString, 2);
    Campo(v, "CEP_CLIENTE", T::ftString, 10);
    Campo(v, "FUNCIONARIO", T::ftInteger, 0, "00000");
    Campo(v, "PRECO", T::ftInteger, 0, "00000");
    Campo(v, "PRAZO", T::ftInteger, 0, "00000");
    Campo(v, "DESCRICAO_PRAZO", T::ftString, 40);
    Campo(v, "QTD_PARCELAS", T::ftInteger);
    Campo(v, "SUBTOTAL", T::ftCurrency, 0, ",0.00");
    Campo(v, "VDESCONTO", T::ftCurrency, 0, ",0.00");
    Campo(v, "TIPOCOM", T::ftString, 1);
    Campo(v, "PCOMISSAO", T::ftFloat);
    Campo(v, "VCOMISSAO", T::ftCurrency);
    Campo(v, "TRANSPORTADOR", T::ftInteger);
    Campo(v, "NOME_TRANSPORTADOR", T::ftString, 120);
    Campo(v, "TOTALVCOM", T::ftCurrency);
    Campo(v, "PDESCONTO", T::ftFloat);
    Campo(v, "NUMCTRLVEND", T::ftInteger);
    Campo(v, "VALOR_PAGO", T::ftCurrency, 0, ",0.00");
    Campo(v, "VALOR_TROCO", T::ftCurrency, 0, ",0.00");
    Campo(v, "TIPO_ENTREGA", T::ftInteger);
    Campo(v, "CREDITOTROCAS", T::ftCurrency);
    // The two calculated fields are not stored; DataSetVendaCalcFields fills them from the stored
    // amounts.
    Campo(v, "TOTALGERAL", T::ftCurrency, 0, ",0.00", "", db::TFieldKind::fkCalculated);
    Campo(v, "VALOR_RESTANTE", T::ftCurrency, 0, ",0.00", "", db::TFieldKind::fkCalculated);

    db::TClientDataSet& i = cdsItemVenda;
    i.Name = "cdsItemVenda";
    Campo(i, "NUMERO", T::ftInteger, 0, "0000000");
    Campo(i, "ITEM", T::ftInteger);
    Campo(i, "PRODUTO", T::ftString, 16);
    Campo(i, "DESCRICAO", T::ftString, 60, "", "DESCRIÇÃO");
    Campo(i, "QUANT", T::ftBCD, 4, ",0.###");
    Campo(i, "UNIDADE", T::ftString, 6);
    Campo(i, "FATOR_UNIDADE", T::ftFloat);
    Campo(i, "VALORUNIT", T::ftBCD, 4, ",0.00##", "VALOR UNITÁRIO R$");
    Campo(i, "VALORTOTAL", T::ftCurrency, 0, ",0.00", "TOTAL DO ITEM R$");
    Campo(i, "VALORNORMAL", T::ftBCD, 4, ",0.00");
    Campo(i, "PERCPROM", T::ftFloat, 0, ",0.####%");
    Campo(i, "PDESCONTO", T::ftFloat, 0, ",0.####%");
    Campo(i, "VDESCONTO", T::ftCurrency, 0, ",0.00##");
    Campo(i, "COMISSAO", T::ftFloat, 0, ",0.####%");
    Campo(i, "VALOR_COMISSAO", T::ftCurrency, 0, ",0.00");
    Campo(i, "PACOTE", T::ftInteger);
    Campo(i, "VALORAUT", T::ftBCD, 4, ",0.00##");
    Campo(i, "VALORORIG", T::ftBCD, 4, ",0.00##");
    Campo(i, "CUSTO_MEDIO", T::ftBCD, 4, ",0.00##");
    Campo(i, "IDPACOTE", T::ftInteger);

    db::TClientDataSet& p = cdsPagamento;
    p.Name = "cdsPagamento";
    Campo(p, "ITEM", T::ftInteger);
    Campo(p, "FORMA_PAGAMENTO", T::ftInteger);
    Campo(p, "SIGLA_FP", T::ftString, 3);
    Campo(p, "DESCRICAO_FP", T::ftString, 40);
    Campo(p, "VALOR", T::ftCurrency, 0, ",0.00");
    Campo(p, "CONTA", T::ftInteger);
    Campo(p, "NUMERO_CONTA", T::ftString, 40);
    Campo(p, "PESSOA", T::ftInteger);
    Campo(p, "NOME_PESSOA", T::ftString, 60);
    Campo(p, "TAXA_ADM", T::ftFloat);
    Campo(p, "VALOR_TAXA", T::ftCurrency);
    Campo(p, "RESPONSAVEL", T::ftInteger);
    Campo(p, "DIAS_CREDITO", T::ftInteger);
    Campo(p, "PROMOCIONAL", T::ftCurrency);
    Campo(p, "SITUACAO_PROMOCIONAL", T::ftInteger);
    Campo(p, "NUM_PARCELAS", T::ftInteger);
    Campo(p, "COD_AUTORIZACAO", T::ftString, 20);
    Campo(p, "PIX_SITUACAO", T::ftInteger);
    Campo(p, "PIX_TXID", T::ftString, 35);
    Campo(p, "PIX_E2E", T::ftString, 35);
    Campo(p, "PIX_QRCODE", T::ftString, 500);
    // The approved card of a TEF row, to find it again when the row goes.
    Campo(p, "TEF_REDE", T::ftString, 60);
    Campo(p, "TEF_NSU", T::ftString, 40);

    // The sale header's rules.
    v.OnNewRecord = [this](db::TDataSet&) { DataSetVendaNewRecord(); };
    v.OnCalcFields = [this](db::TDataSet&) { DataSetVendaCalcFields(); };
    v.AfterPost = [this](db::TDataSet&) { DataSetVendaAfterPost(); };
    v.AfterScroll = [this](db::TDataSet&) { DataSetVendaAfterScroll(); };
    // The items live and die with the sale: opening cdsVenda creates their data set if it isn't
    // open, and AfterClose closes it.
    v.AfterOpen = [this](db::TDataSet&) {
        if (!cdsItemVenda.Active()) cdsItemVenda.CreateDataSet();
    };
    v.AfterClose = [this](db::TDataSet&) { cdsItemVenda.Close(); };
    // OnValidate runs before the new value is accepted, so raising there refuses it; OnChange runs
    // once it is in place. That is why looked-up codes and the discount limit hang on OnValidate
    // and the arithmetic on OnChange.
    V("FUNCIONARIO").OnValidate = [this](TField&) { DataSetVendaFUNCIONARIOValidate(); };
    V("CLIENTE").OnValidate = [this](TField&) { DataSetVendaCLIENTEValidate(); };
    V("NOME_CLIENTE").OnChange = [this](TField&) { DataSetVendaNOME_CLIENTEChange(); };
    V("PRAZO").OnValidate = [this](TField&) { DataSetVendaPRAZOValidate(); };
    V("PRAZO").OnChange = [this](TField&) { DataSetVendaPRAZOChange(); };
    V("DESCRICAO_PRAZO").OnChange = [this](TField&) { DataSetVendaDESCRICAO_PRAZOChange(); };
    V("TRANSPORTADOR").OnValidate = [this](TField&) { DataSetVendaTRANSPORTADORValidate(); };
    V("NOME_TRANSPORTADOR").OnChange = [this](TField&) { DataSetVendaNOME_TRANSPORTADORChange(); };
    // Amounts lead to one another from here on: SUBTOTAL and VDESCONTO recompute PDESCONTO,
    // PDESCONTO may write VDESCONTO back and spread it over the items, and TOTALVCOM leads to
    // PCOMISSAO and from there to VCOMISSAO. CalcularDescontoPeloValor and AlterandoItem cut this
    // chain where it must not run its full length.
    V("SUBTOTAL").OnChange = [this](TField&) { DataSetVendaSUBTOTALChange(); };
    V("VDESCONTO").OnChange = [this](TField&) { DataSetVendaVDESCONTOChange(); };
    V("VDESCONTO").OnValidate = [this](TField&) { DataSetVendaVDESCONTOValidate(); };
    V("PDESCONTO").OnChange = [this](TField&) { DataSetVendaPDESCONTOChange(); };
    V("PCOMISSAO").OnChange = [this](TField&) { AtualizarValorComissaoVenda(); };
    V("TOTALVCOM").OnChange = [this](TField&) { AtualizarPercentualComissaoVenda(); };
    V("VALOR_PAGO").OnChange = [this](TField&) { CalcularTroco(); };

    // The items' rules.
    i.OnNewRecord = [this](db::TDataSet&) { DataSetItemVendaNewRecord(); };
    i.AfterScroll = [this](db::TDataSet&) { DataSetItemVendaAfterScroll(); };
    i.BeforePost = [this](db::TDataSet&) { DataSetItemVendaBeforePost(); };
    i.AfterPost = [this](db::TDataSet&) { DataSetItemVendaAfterPost(); };
    i.BeforeDelete = [this](db::TDataSet&) { DataSetItemVendaBeforeDelete(); };
    i.AfterDelete = [this](db::TDataSet&) { DataSetItemVendaAfterDelete(); };
    I("PRODUTO").OnChange = [this](TField&) { DataSetItemVendaPRODUTOChange(); };
    // Quantity or unit price changes the item's total, whose own OnChange then recomputes the
    // commission.
    I("QUANT").OnChange = [this](TField&) { CalcularTotalItem(); };
    I("VALORUNIT").OnChange = [this](TField&) { CalcularTotalItem(); };
    I("VALORTOTAL").OnChange = [this](TField&) { CalcularComissaoItem(); };
    I("VDESCONTO").OnChange = [this](TField&) { DataSetItemVendaVDESCONTOChange(); };
    I("COMISSAO").OnChange = [this](TField&) { CalcularComissaoItem(); };

    // The payments' rules.
    p.OnNewRecord = [this](db::TDataSet&) { cdsPagamentoNewRecord(); };
    p.BeforeEdit = [this](db::TDataSet&) { cdsPagamentoBeforeEdit(); };
    p.BeforePost = [this](db::TDataSet&) { cdsPagamentoBeforePost(); };
    p.AfterPost = [this](db::TDataSet&) { cdsPagamentoAfterPost(); };
    p.AfterScroll = [this](db::TDataSet&) { _ValorPago = ValorPagoPagamento(); };
    p.BeforeDelete = [this](db::TDataSet&) { cdsPagamentoBeforeDelete(); };
    P("FORMA_PAGAMENTO").OnValidate = [this](TField&) { cdsPagamentoFORMA_PAGAMENTOValidate(); };
    P("DESCRICAO_FP").OnChange = [this](TField&) { cdsPagamentoDESCRICAO_FPChange(); };
    P("CONTA").OnValidate = [this](TField&) { cdsPagamentoCONTAValidate(); };
    P("NUMERO_CONTA").OnChange = [this](TField&) { cdsPagamentoNUMERO_CONTAChange(); };
    P("PESSOA").OnValidate = [this](TField&) { cdsPagamentoPESSOAValidate(); };
    P("NOME_PESSOA").OnChange = [this](TField&) { cdsPagamentoNOME_PESSOAChange(); };
    P("NUM_PARCELAS").OnValidate = [this](TField&) { cdsPagamentoNUM_PARCELASValidate(); };
    P("VALOR").OnValidate = [this](TField&) { ValidarAlteracaoPagamentoPIX(); };
    P("PIX_SITUACAO").OnGetText = [](TField& f, std::string& texto, bool) {
        static const char* const nomes[] = {"(não integrado)",    "Cobrança gerada",    "Confirmado",
                                            "Cobrança cancelada", "Cobrança estornada", "(erro)"};
        // The number indexes the names, so 2 shows "Confirmado". Null becomes -1 and, like any
        // value outside 0 to 5, shows "(nenhum)" instead of reading past the array.
        const int s = f.IsNull() ? -1 : f.AsInteger();
        texto = s >= 0 && s <= 5 ? nomes[s] : "(nenhum)";
    };

    // The sale is created and closed again, which takes the items with it through AfterOpen and
    // AfterClose; AbrirVenda opens both when a sale starts. The payments stay open, so LimparVenda
    // and DataSetVendaNewRecord can empty them without testing Active.
    v.CreateDataSet();
    v.Close();
    cdsPagamento.CreateDataSet();
}

// ---- Open sale ------------------------------------------------------------------------

bool TDMVenda::VendaAberta() const {
    // A sale just appended is not yet posted and may not count as a record, so an edit in progress
    // is enough for the sale to be open.
    return cdsVenda.Active() && (db::InEditModes(cdsVenda.State()) || cdsVenda.RecordCount() > 0);
}

// Works from the stored amounts and not from the TOTALGERAL field, so that OnChange rules get the
// new total at once, without waiting for the calculated fields. A subtotal of 100.00 with 10.00 of
// discount and 5.00 of exchange credit gives 85.00.
Currency TDMVenda::TotalGeral() const {
    return V("SUBTOTAL").AsCurrency() - V("VDESCONTO").AsCurrency() - V("CREDITOTROCAS").AsCurrency();
}

// Fails in two ways: a registration that is not enabled raises EMsgAlertaItem before anything is
// opened, while an error in creating or filling the sale is shown to the user and gives false.
bool TDMVenda::AbrirVenda(int CodVendedor) {
    // The answer is kept in FDados, so once the registration is found enabled later sales skip the
    // query; while it is not, each attempt asks again.
    if (FDados.FValidarIEHabilitada && !FDados.FIEHabilitada) {
        TParametros& p = Parametros();
        FDados.FIEHabilitada = IEHabilitada(p.GetUF(), p.GetInscricaoEstadual(), FDados.FRazaoIE, FDados.FSituacaoIE);
        if (!FDados.FIEHabilitada)
            throw EMsgAlertaItem(
                "IE do emitente não está habilitada na SEFAZ. Emissão de NFCe não permitida.\r\n"
                "Regularize a situação junto ao fisco.");
    }
    // Has to be set before Append, which runs DataSetVendaNewRecord: ObterVendedor takes the code
    // from here for the new record and raises if it is 0.
    DadosVenda.CodVendedor = CodVendedor;
    DadosVenda.PromocaoExterna = false;
    try {
        if (!cdsVenda.Active()) cdsVenda.CreateDataSet();
        cdsVenda.Append();
    } catch (const rtl::Exception& e) {
        // An exception in the new-record rule can leave the record half filled and still in insert
        // mode. Cancelling it keeps VendaAberta from reporting an open sale.
        if (db::InEditModes(cdsVenda.State())) cdsVenda.Cancel();
        ui::MessageBox("", "Erro ao abrir venda\r\rMensagem: " + e.Message(), ui::mtError, ui::mbOK);
        return false;
    }
    return true;
}

// During a sale this is the term read when the sale began, so a change of the parameter does not
// reach a sale under way. With no sale open the parameter is read afresh, and the stored term
// serves when there is no connection or the read fails.
int TDMVenda::PrazoAVista() const {
    if (VendaAberta() || !FDados.Conectado()) return FPrazoPadraoVendaPDV;
    try {
        return Parametros().GetPrazoPadraoVendaPDV();
    } catch (const rtl::Exception&) {
        return FPrazoPadraoVendaPDV;
    }
}

void TDMVenda::DataSetVendaNewRecord() {
    // A connection found lost is made again before the shop's defaults are
    // read: read on none, they would come back empty, and the sale would
    // start without its term (raising here, no sale opens).
    BD().GarantirConectado();
    FPrazoPadraoVendaPDV = Parametros().GetPrazoPadraoVendaPDV();
    DadosVenda.NumeracaoItens = 0;
    DadosVenda.ValorPago = Currency();
    // The number is taken when the sale opens, not when it is saved. A generator does not go back
    // on a rollback, so an abandoned sale leaves a gap in the numbering.
    V("NUMERO").SetAsInteger(GenID("GEN_VENDAS_NUMERO", 1, &BD()));
    V("TIPO").SetAsString("V");
    const rtl::TDateTime agora = FDados.DataAtual();
    // The whole part of a TDateTime is the day and the fraction the time, so the floor leaves the
    // date alone.
    V("DATA").SetAsDateTime(std::floor(agora));
    V("HORA").SetAsDateTime(FDados.DataAtual() - std::floor(agora));
    V("TIPOCOM").SetAsString("P");
    // The starting zeros are written with the events off. Otherwise each one would set off the
    // discount, commission and change rules on a record whose other amounts are still null.
    for (const char* c : {"SUBTOTAL", "VDESCONTO", "CREDITOTROCAS", "VCOMISSAO", "TOTALVCOM", "VALOR_PAGO",
                          "VALOR_TROCO"})
        AtualizarCampoSemOnChange(V(c), rtl::Variant(Currency()));
    AtualizarCampoSemOnChange(V("PDESCONTO"), rtl::Variant(0.0));
    AtualizarCampoSemOnChange(V("PCOMISSAO"), rtl::Variant(0.0));
    const int cliente = ClienteAVista();
    if (cliente > 0) V("CLIENTE").SetAsInteger(cliente);
    // Raises when neither the record nor DadosVenda has a salesperson, and AbrirVenda then cancels
    // the new sale.
    V("FUNCIONARIO").SetAsInteger(ObterVendedor());
    if (PrazoAVista() > 0) V("PRAZO").SetAsInteger(PrazoAVista());
    // With the default table PRECO stays null; it is filled only for a table chosen in
    // SelecionarTabela.
    if (FPrecoAtual > 0) V("PRECO").SetAsInteger(FPrecoAtual);
    V("TIPO_ENTREGA").SetAsInteger(0);
    // The term's rule appended a payment row; a new sale starts without any.
    if (db::InEditModes(cdsPagamento.State())) cdsPagamento.Cancel();
    cdsPagamento.EmptyDataSet();
}

void TDMVenda::DataSetVendaCalcFields() {
    const Currency total = TotalGeral();
    V("TOTALGERAL").SetAsCurrency(total);
    // What is left to pay stops at zero. With a total of 85.00 and 100.00 paid the difference is
    // -15.00, so VALOR_RESTANTE shows 0.00 and CalcularTroco puts the 15.00 in VALOR_TROCO.
    const Currency restante = total - V("VALOR_PAGO").AsCurrency();
    V("VALOR_RESTANTE").SetAsCurrency(restante < Currency() ? Currency() : restante);
}

void TDMVenda::CalcularTroco() {
    const Currency troco = V("VALOR_PAGO").AsCurrency() - TotalGeral();
    const Currency v = troco < Currency() ? Currency() : troco;
    if (Diferente(V("VALOR_TROCO"), v)) V("VALOR_TROCO").SetAsCurrency(v);
}

void TDMVenda::DataSetVendaAfterPost() {
    // The promotion flag is kept in the configuration table under a name that contains the sale's
    // number, for instance vendas.1234.promocao_externa.
    GravarConfiguracao("vendas." + V("NUMERO").AsString() + ".promocao_externa", TipoConfigBooleano,
                       rtl::Variant(DadosVenda.PromocaoExterna ? 1 : 0), &BD(), true, rtl::Variant(0));
}

void TDMVenda::DataSetVendaAfterScroll() {
    // While updates are being applied the cursor's movements are not the user's, so the cached
    // customer, salesperson and numbering are left alone.
    if (FEmApplyUpdates) return;
    AtualizarDadosClienteCupom();
    AtualizarDadosVenda();
    if (!cdsItemVenda.Active()) cdsItemVenda.CreateDataSet();
}

void TDMVenda::AtualizarDadosVenda() {
    // An empty set (just opened) has no salesperson to take.
    if (FEmApplyUpdates || !VendaAberta()) return;
    DadosVenda.CodVendedor = V("FUNCIONARIO").AsInteger();
    if (!cdsItemVenda.Active()) return;
    // The item in the last row gives the number from which the next ones follow, so this relies on
    // the rows being in ITEM order. The cursor ends on the first item, not where it was.
    cdsItemVenda.Last();
    DadosVenda.NumeracaoItens = cdsItemVenda.IsEmpty() ? 0 : I("ITEM").AsInteger();
    cdsItemVenda.First();
}

int TDMVenda::ClienteAVista() { return Parametros().GetClientePadraoVendaPDV(); }

// The salesperson of the open record comes first, then the code given to AbrirVenda. There is no
// further default: with neither, it raises.
int TDMVenda::ObterVendedor() {
    if (cdsVenda.Active() && !V("FUNCIONARIO").IsNull() && V("FUNCIONARIO").AsInteger() != 0)
        return V("FUNCIONARIO").AsInteger();
    if (DadosVenda.CodVendedor != 0) return DadosVenda.CodVendedor;
    throw rtl::Exception("Erro ao obter o vendedor padrão");
}

int TDMVenda::VendedorPadrao() const { return Usuario.Codigo; }

void TDMVenda::DataSetVendaFUNCIONARIOValidate() { DadosVenda.CodVendedor = V("FUNCIONARIO").AsInteger(); }

// Discards the sale without saving it. The pending edit is cancelled before cdsVenda is emptied,
// and closing it also closes the items through AfterClose. The payments are emptied but stay open
// for the next sale.
void TDMVenda::LimparVenda() {
    FEstornosPendentes.clear();   // the terminal's record follows them
    cdsPagamento.EmptyDataSet();
    if (cdsItemVenda.Active()) cdsItemVenda.EmptyDataSet();
    if (cdsVenda.Active()) {
        if (db::InEditModes(cdsVenda.State())) cdsVenda.Cancel();
        cdsVenda.EmptyDataSet();
        cdsVenda.Close();
    }
}

// Writes a field without running its rules. Both handlers are moved out and put back on the normal
// path and on an exception, since a handler lost here would leave the field without its rule for
// the rest of the session. Fields derived from this one are not updated: the caller has to bring
// them up to date.
void TDMVenda::AtualizarCampoSemOnChange(TField& Campo, const rtl::Variant& Valor) {
    db::TFieldNotifyEvent mudou = std::move(Campo.OnChange);
    db::TFieldNotifyEvent validar = std::move(Campo.OnValidate);
    Campo.OnChange = nullptr;
    Campo.OnValidate = nullptr;
    try {
        Campo.SetAsVariant(Valor);
    } catch (...) {
        Campo.OnChange = std::move(mudou);
        Campo.OnValidate = std::move(validar);
        throw;
    }
    Campo.OnChange = std::move(mudou);
    Campo.OnValidate = std::move(validar);
}

bool TDMVenda::HaCampo(db::TIBDatabase& AConexao, const std::string& ARelationName, const std::string& AFieldName) {
    bool ha = false;
    Consultar(
        AConexao,
        "select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :TABELA and RDB$FIELD_NAME = :CAMPO",
        [&](TIBSQL& q) {
            // Firebird stores unquoted names in upper case in its system tables, so the names are
            // raised before they are compared.
            q.ParamByName("TABELA")->SetAsString(rtl::UpperCase(ARelationName));
            q.ParamByName("CAMPO")->SetAsString(rtl::UpperCase(AFieldName));
        },
        [&](TIBSQL& q) { ha = !q.Eof(); });
    return ha;
}

void TDMVenda::SetData2Via(rtl::TDateTime data) {
    FData2Via = data;
    BD();
    Reabrir(*FqryVenda2Via, [&](db::TIBQuery& q) { q.ParamByName("DATA")->SetAsDate(std::floor(data)); });
    Rotular(*FqryVenda2Via,
            {{"NUMERO", "Pedido nº", "000000"}, {"DATA", "Data"}, {"HORA", "Hora"}, {"CLIENTE", "Cliente", "00000"},
             {"NOME_CLIENTE", "Nome do cliente"}, {"FUNCIONARIO", "Vendedor", "00000"},
             {"NOME_VENDEDOR", "Nome do vendedor"}, {"TOTALGERAL", "Total R$", ",0.00"},
             {"VALOR_AVISTA", "Á vista R$", ",0.00"}, {"VALOR_APRAZO", "A prazo R$", ",0.00"},
             {"VALOR_TROCO", "Troco R$", ",0.00"}});
}

// 'A' and 'V' both mean commerce, and a letter that isn't known leaves the mixed branch,
// rcConjugado. Commerce and industry also become mixed when services may go on the fiscal coupon;
// a pure service business stays as it is.
TRamoComercial TDMVenda::GetRamoComercial() {
    TRamoComercial r = rcConjugado;
    const char c = TParametros(&BD()).GetRamoComercial();
    if (c == 'A' || c == 'V') r = rcComercio;
    else if (c == 'I') r = rcIndustria;
    else if (c == 'S') r = rcServicos;
    if ((r == rcComercio || r == rcIndustria) && Parametros().GetIncluirServicosNoCupomFiscal()) r = rcConjugado;
    return r;
}

// Returns 0 when the sale does not exist, so a caller can't tell that case from a stored 0.
int TDMVenda::GetNumCupomPedido(int NumPedido) {
    int n = 0;
    Consultar(
        BD(), "select CUPOM_FISCAL from VENDAS where NUMERO = :NUMERO",
        [&](TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(NumPedido); },
        [&](TIBSQL& q) {
            if (!q.Eof()) n = q.Fields(0)->AsInteger();
        });
    return n;
}

std::string TDMVenda::GetNomeVendedor() {
    std::string nome;
    Consultar(
        BD(), "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :CODIGO",
        [&](TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(V("FUNCIONARIO").AsInteger()); },
        [&](TIBSQL& q) {
            if (!q.Eof()) nome = q.Fields(0)->AsString();
        });
    return nome;
}

// ---- Items --------------------------------------------------------------------------------

void TDMVenda::DataSetItemVendaNewRecord() {
    // DadosItem holds the part of the current item that the sale's totals already include.
    // Starting from zeros makes DataSetItemVendaAfterPost add the whole of a new item.
    DadosItem = TDadosItemVenda();
    I("NUMERO").SetAsInteger(V("NUMERO").AsInteger());
    // Follows the highest number used, not the count of rows. With items 1, 2 and 3 posted and
    // item 2 deleted the next is 4, where the count would have given 3 a second time.
    I("ITEM").SetAsInteger(DadosVenda.NumeracaoItens + 1);
    for (const char* c : {"QUANT", "VALORUNIT", "VALORNORMAL", "VALORTOTAL", "VDESCONTO", "VALORAUT", "VALORORIG",
                          "CUSTO_MEDIO"})
        AtualizarCampoSemOnChange(I(c), rtl::Variant(Currency()));
    for (const char* c : {"PERCPROM", "PDESCONTO", "COMISSAO"}) AtualizarCampoSemOnChange(I(c), rtl::Variant(0.0));
}

void TDMVenda::DataSetItemVendaAfterScroll() {
    if (!cdsItemVenda.Active()) return;
    // Takes a copy of the amounts as posted when the cursor arrives at a row. If the row is then
    // edited, DataSetItemVendaAfterPost subtracts these before adding the new ones.
    DadosItem.ValorTotal = I("VALORTOTAL").AsCurrency();
    DadosItem.ValorComissao = I("VALOR_COMISSAO").AsCurrency();
    DadosItem.ValorDesconto = I("VDESCONTO").AsCurrency();
}

void TDMVenda::DataSetItemVendaBeforePost() {
    if (I("NUMERO").IsNull()) I("NUMERO").SetAsInteger(0);
}

bool TDMVenda::LocalizarProduto(const std::string& ACodigoProduto, const std::string& ACodigoOriginal,
                                bool PermitirBuscaDescricao) {
    BD();
    // Looks the typed code up as product code, bar code, reference and, if allowed, description,
    // both as prepared and as originally typed. Each text is cut to the length used for its
    // parameter. On success FqryProdutos stays open on the product found or chosen, which is where
    // the caller reads it.
    Reabrir(*FqryProdutos, [&](db::TIBQuery& q) {
        q.ParamByName("CODIGO")->SetAsString(Primeiros(ACodigoProduto, 16));
        q.ParamByName("CODIGO_ORIGINAL")->SetAsString(Primeiros(ACodigoOriginal, 16));
        q.ParamByName("CODIGO_BARRAS")->SetAsString(Primeiros(ACodigoProduto, 14));
        q.ParamByName("CODIGO_BARRAS_ORIGINAL")->SetAsString(Primeiros(ACodigoOriginal, 14));
        q.ParamByName("REFERENCIA")->SetAsString(Primeiros(ACodigoProduto, 13));
        q.ParamByName("REFERENCIA_ORIGINAL")->SetAsString(Primeiros(ACodigoOriginal, 13));
        if (PermitirBuscaDescricao) q.ParamByName("DESCRICAO")->SetAsString(Primeiros(ACodigoProduto, 60) + "%");
        else q.ParamByName("DESCRICAO")->Clear();
        q.ParamByName("TABELA")->SetAsInteger(FPrecoAtual);
    });
    db::TIBQuery& q = *FqryProdutos;
    Rotular(q, {{"CODIGO", "Código"}, {"DESCRICAO", "Descrição"}, {"UNIDADE", "Und."},
                {"DESCSECAO", "Descrição da seção"}, {"VALOR", "Preço R$", ",0.00##"},
                {"PMEDIO", "Preço médio R$", ",0.00##"}, {"NCM_VALIDO", "NCM válido?"},
                {"FRACIONADO", "Permite fracionado?"}, {"FATOR_UNIDADE", "Fator unitário"},
                {"FATOR_UNIDADE_PRODUTO", "Fator unitário de estoque"}});
    // Nothing found raises, while a user who leaves the choice among several products gets false.
    // A single row is taken without asking.
    if (q.IsEmpty()) throw EMsgAlertaItem("Produto não encontrado");
    if (q.RecordCount() == 1) return true;
    return Pesquisa("Selecione o Produto", q);
}

void TDMVenda::ConsultarPreco(const std::string& TextoPesquisa, const std::string&, TOpcoesConsultaSet Opcoes) {
    BD();
    Reabrir(*FqryConsultaPrecos, [&](db::TIBQuery& q) {
        // Every parameter gets a value whatever is ticked; the flags alone decide which conditions
        // can match. The description is a prefix search, as the "%" goes after the text.
        q.ParamByName("PESQUISAR_CODIGO")->SetAsInteger((Opcoes & ocCodigo) ? 1 : 0);
        q.ParamByName("PESQUISAR_CODIGO_BARRAS")->SetAsInteger((Opcoes & ocCodigoBarras) ? 1 : 0);
        q.ParamByName("PESQUISAR_DESCRICAO")->SetAsInteger((Opcoes & ocDescricao) ? 1 : 0);
        q.ParamByName("PESQUISAR_REFERENCIA")->SetAsInteger((Opcoes & ocReferencia) ? 1 : 0);
        q.ParamByName("CODIGO")->SetAsString(Primeiros(TextoPesquisa, 16));
        q.ParamByName("CODIGO_BARRAS")->SetAsString(Primeiros(TextoPesquisa, 14));
        q.ParamByName("DESCRICAO")->SetAsString(Primeiros(TextoPesquisa + "%", 60));
        q.ParamByName("REFERENCIA")->SetAsString(Primeiros(TextoPesquisa, 13));
        q.ParamByName("TABELA")->SetAsInteger(FPrecoAtual);
    });
    db::TIBQuery& q = *FqryConsultaPrecos;
    Rotular(q, {{"CODIGO", "Código"}, {"DESCRICAO", "Descrição"}, {"ESTOQUEC", "Estoque"}, {"UNIDADE", "Un."},
                {"VALOR", "Valor R$", ",0.00##"}, {"QTD_OS", "Qtd/OS"}, {"REFERENCIA", "Referência"},
                {"LOCACAO", "Locação"}});
    if (TField* f = q.FindField("ESTOQUEC")) {
        f->OnGetText = [&q](TField& campo, std::string& texto, bool) {
            const double os = q.FieldByName("QTD_OS")->AsFloat();
            texto = rtl::FormatFloat(",0.###", campo.AsFloat());
            // Stock 12 with 3 in service orders shows as "12 (3)". Under one unit held, the stock
            // stands alone.
            if (os >= 1) texto += " (" + rtl::FormatFloat(",0.###", os) + ")";
        };
    }
}

// Refuses zero and negative quantities for any product. Fractions pass only for a product marked
// 'S': 1.5 is refused for the others and 2 accepted. A code that is not found counts as not
// fractional.
bool TDMVenda::ValidarQuantidade(const std::string& CodigoProduto, double Quant, int) {
    if (Quant <= 0) return false;
    std::string fracionado;
    Consultar(
        BD(), "select FRACIONADO from PRODUTOS where CODIGO = :PRODUTO",
        [&](TIBSQL& q) { q.ParamByName("PRODUTO")->SetAsString(CodigoProduto); },
        [&](TIBSQL& q) {
            if (!q.Eof()) fracionado = rtl::Trim(q.Fields(0)->AsString());
        });
    if (fracionado == "S") return true;
    return Quant == std::trunc(Quant);
}

// Returns 0 for an unknown product as well as for one out of stock.
double TDMVenda::ConsultarEstoque(const std::string& CodigoProduto) {
    double e = 0;
    Consultar(
        BD(), "select ESTOQUEC from PRODUTOS where CODIGO = :CODIGO",
        [&](TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(CodigoProduto); },
        [&](TIBSQL& q) {
            if (!q.Eof()) e = q.Fields(0)->AsFloat();
        });
    return e;
}

// Adds up the quantity of a product over all its rows, comparing codes without regard to case. The
// scan moves the cursor, so it is put back both at the end and on an exception; otherwise the
// caller would go on working on another item.
double TDMVenda::CalcularQuantidadeTotal(const std::string& CodProduto) {
    if (!cdsItemVenda.Active() || cdsItemVenda.IsEmpty()) return 0;
    const db::TBookmark marca = cdsItemVenda.GetBookmark();
    double total = 0;
    try {
        cdsItemVenda.First();
        while (!cdsItemVenda.Eof()) {
            if (rtl::SameTextAscii(I("PRODUTO").AsString(), CodProduto)) total += I("QUANT").AsFloat();
            cdsItemVenda.Next();
        }
    } catch (...) {
        if (cdsItemVenda.BookmarkValid(marca)) cdsItemVenda.GotoBookmark(marca);
        throw;
    }
    if (cdsItemVenda.BookmarkValid(marca)) cdsItemVenda.GotoBookmark(marca);
    return total;
}

void TDMVenda::VerificarTributacoes() {
    if (!VendaAberta() || !cdsItemVenda.Active()) return;
    const std::string uf = Parametros().GetUF();
    TControlesDesligados desligados(cdsItemVenda);
    cdsItemVenda.First();
    while (!cdsItemVenda.Eof()) {
        // Stops at the first item without a tax rule and raises with its code, leaving the cursor
        // on that item. When all of them pass, the cursor goes to the first one.
        bool semRegra = true;
        Consultar(
            BD(), SQLProdutoCupom,
            [&](TIBSQL& q) {
                q.ParamByName("CODIGO")->SetAsString(I("PRODUTO").AsString());
                q.ParamByName("UF")->SetAsString(uf);
            },
            [&](TIBSQL& q) { semRegra = q.Eof() || rtl::Trim(q.FieldByName("TRIB_SAIDA")->AsString()).empty(); });
        // The state named is the one the rule was looked up for.
        if (semRegra)
            throw rtl::Exception(rtl::Format("Alíquota não programada para o estado '%s'. \r\rCódigo do ítem: %s",
                                             {uf, I("PRODUTO").AsString()}));
        cdsItemVenda.Next();
    }
    cdsItemVenda.First();
}

void TDMVenda::DataSetItemVendaPRODUTOChange() {
    const std::string uf = Parametros().GetUF();
    const std::string codigo = I("PRODUTO").AsString();
    std::string descricao;
    bool semRegra = true;
    Consultar(
        BD(), SQLProdutoCupom,
        [&](TIBSQL& q) {
            q.ParamByName("CODIGO")->SetAsString(codigo);
            q.ParamByName("UF")->SetAsString(uf);
        },
        [&](TIBSQL& q) {
            if (q.Eof()) return;
            descricao = q.FieldByName("DESCRICAO")->AsString();
            semRegra = rtl::Trim(q.FieldByName("TRIB_SAIDA")->AsString()).empty();
        });
    // A code that isn't found clears the description and gives the same warning as a missing tax
    // rule. Here the item is still accepted; VerificarTributacoes is the check that raises.
    I("DESCRICAO").SetAsString(descricao);
    if (semRegra)
        ui::MessageBox("Aviso", rtl::Format("Alíquota não programada para a UF '%s'. Código do ítem: %s", {uf, codigo}),
                       ui::mtWarning, ui::mbOK);
}

// ---- Prices, promotions and commissions --------------------------------------------------

Currency TDMVenda::CalcularPreco(const std::string& CodigoProduto, double Quantidade, const std::string& Unidade,
                                 int Prazo, int Preco) {
    // Works out a price in three steps, each rounded to cents before the next: the table's price
    // in the unit sold, the surcharge of the payment term, and the quantity discount. A base of
    // 10.00 with a 5% surcharge becomes 10.50, and a 10% discount then gives 9.45. The promotion
    // is not part of it; ValidarPreco applies that on top.
    db::TIBDatabase& bd = BD();
    double base = 0;
    auto ler = [&](TIBSQL& q) {
        if (!q.Eof()) base = q.Fields(0)->AsFloat();
    };
    // The first half of each union serves the product's own unit and the second converts to
    // another one through the two factors: 2.00 for a unit of factor 1 gives 2.00 / 1 * 12 = 24.00
    // for a box of factor 12. Only the first row is read, and with no row the base stays 0.
    if (Preco != 0) {
        Consultar(
            bd,
            "select PP.VALOR from PRODUTOS_PRECOS PP inner join PRODUTOS PR on (PR.CODIGO = PP.PRODUTO)\n"
            "where PP.PRODUTO = :PRODUTO and PP.PRECO = :PRECO and PR.UNIDADE = :UNIDADE\n"
            "union\n"
            "select PP.VALOR / PR.FATOR_UNIDADE * PU.FATOR_UNIDADE from PRODUTOS PR\n"
            "inner join PRODUTOS_UNIDADES PU on (PU.PRODUTO = PR.CODIGO)\n"
            "inner join PRODUTOS_PRECOS PP on (PP.PRODUTO = PR.CODIGO)\n"
            "where PR.CODIGO = :PRODUTO and PU.UNIDADE = :UNIDADE and PP.PRECO = :PRECO",
            [&](TIBSQL& q) {
                q.ParamByName("PRODUTO")->SetAsString(CodigoProduto);
                q.ParamByName("UNIDADE")->SetAsString(Unidade);
                if (Preco > 0) q.ParamByName("PRECO")->SetAsInteger(Preco);
                else q.ParamByName("PRECO")->Clear();
            },
            ler);
    } else {
        Consultar(
            bd,
            "select PVISTA as VALOR from PRODUTOS where CODIGO = :PRODUTO and UNIDADE = :UNIDADE\n"
            "union\n"
            "select PR.PVISTA / PR.FATOR_UNIDADE * PU.FATOR_UNIDADE from PRODUTOS PR\n"
            "inner join PRODUTOS_UNIDADES PU on (PU.PRODUTO = PR.CODIGO)\n"
            "where PR.CODIGO = :PRODUTO and PU.UNIDADE = :UNIDADE",
            [&](TIBSQL& q) {
                q.ParamByName("PRODUTO")->SetAsString(CodigoProduto);
                q.ParamByName("UNIDADE")->SetAsString(Unidade);
            },
            ler);
    }
    Currency preco = ArredondarCentavos(Moeda4(base));
    double acrescimo = 0;
    // A term that does not exist adds nothing, since the surcharge stays 0.
    Consultar(
        bd, "select ACRESCIMO from PRAZOS where CODIGO = :PRAZO",
        [&](TIBSQL& q) { q.ParamByName("PRAZO")->SetAsInteger(Prazo); },
        [&](TIBSQL& q) {
            if (!q.Eof()) acrescimo = q.Fields(0)->AsFloat();
        });
    preco = ArredondarCentavos(preco + Moeda4(preco.ToDouble() * acrescimo / 100));
    bool ha = false;
    double desconto = 0;
    // Brings each discount's threshold to the unit being sold before comparing it. A threshold of
    // 24 for a product of factor 1 sold in boxes of factor 12 is 24 / 12 * 1, so it is reached
    // with 2 boxes. Of the thresholds reached, the descending order picks the largest, and
    // discounts do not add up.
    Consultar(
        bd,
        "with TB_PRODUTO_FATOR as (\n"
        "  select PR.CODIGO, PR.FATOR_UNIDADE, PR.FATOR_UNIDADE FATOR_UNIDADE_PRODUTO from PRODUTOS PR\n"
        "  where PR.CODIGO = :PRODUTO and PR.UNIDADE = :UNIDADE\n"
        "  union\n"
        "  select PU.PRODUTO, PU.FATOR_UNIDADE, PR.FATOR_UNIDADE from PRODUTOS PR\n"
        "  inner join PRODUTOS_UNIDADES PU on (PU.PRODUTO = PR.CODIGO)\n"
        "  where PR.CODIGO = :PRODUTO and PU.UNIDADE = :UNIDADE\n"
        ")\n"
        "select first 1 PDESCONTO from DESCONTOS D inner join TB_PRODUTO_FATOR P on (P.CODIGO = D.PRODUTO)\n"
        "where D.QUANT / P.FATOR_UNIDADE * P.FATOR_UNIDADE_PRODUTO <= :QUANT order by QUANT desc",
        [&](TIBSQL& q) {
            q.ParamByName("PRODUTO")->SetAsString(CodigoProduto);
            q.ParamByName("UNIDADE")->SetAsString(Unidade);
            q.ParamByName("QUANT")->SetAsFloat(Quantidade);
        },
        [&](TIBSQL& q) {
            if (q.Eof()) return;
            ha = true;
            desconto = q.Fields(0)->AsFloat();
        });
    if (ha) preco = ArredondarCentavos(preco - Moeda4(desconto * preco.ToDouble() / 100));
    return preco;
}

// Among the promotions in force the one with the highest NIVEL wins; a null start or end leaves
// that side open. TIPO 0 gives PROMG whatever the term. TIPO 1 gives PROMP or PROMV according to
// the kind of the term. Another type, another kind of term or no promotion gives 0, which callers
// read as "no promotion".
double TDMVenda::CalcularPercentualPromocao(const std::string& CodigoProduto, int Prazo) {
    // In force on the shop's clock, as the sale's day: a promotion typed
    // until the shop's 23:59 holds there on a server in another zone.
    db::TIBDatabase& bd = BD();
    std::string tipo;
    double promg = 0, promv = 0, promp = 0;
    bool achou = false;
    Consultar(
        bd,
        "select first 1 TIPO\n, PROMG\n, PROMV\n, PROMP\nfrom PRODUTOS_PROMOCAO\nwhere CODIGO = :CODIGO\n"
        "and (DATAHORA_INICIO is null or DATAHORA_INICIO <= AGORA_LOJA())\n"
        "and (DATAHORA_FIM is null or DATAHORA_FIM >= AGORA_LOJA())\norder by NIVEL desc",
        [&](TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(CodigoProduto); },
        [&](TIBSQL& q) {
            if (q.Eof()) return;
            achou = true;
            tipo = rtl::Trim(q.Fields(0)->AsString());
            promg = q.Fields(1)->AsFloat();
            promv = q.Fields(2)->AsFloat();
            promp = q.Fields(3)->AsFloat();
        });
    if (!achou) return 0;
    if (tipo == "0") return promg;
    if (tipo != "1") return 0;
    const char t = TipoVendaPrazo(Prazo);
    return t == 'P' ? promp : t == 'V' ? promv : 0;
}

// Mode 'F' takes the rate from the salesperson, according to promotion, kind of term and discount;
// mode 'P' takes it from the product; another mode gives 0. PercDesc is only tested for being
// above zero, which is why RatearDescontoVenda can pass the discount's amount instead of a
// percentage.
double TDMVenda::CalcularPercentualComissao(const std::string& CodigoProduto, int Vendedor, int Prazo,
                                            double PercDesc) {
    db::TIBDatabase& bd = BD();
    const char modo = TParametros(&bd).GetTipoComissao();
    double r = 0;
    if (modo == 'F') {
        bool achou = false;
        double v = 0, p = 0, vd = 0, pd = 0, pr = 0;
        std::string tipo;
        Consultar(
            bd,
            "select FU.COMISSAOV, FU.COMISSAOP, FU.COMISSAOVD, FU.COMISSAOPD, FU.COMISSAOPR, SE.COMISSAOREL, "
            "PZ.TIPOVENDA\n"
            "from FUNCIONARIOS FU\n, PRODUTOS PR inner join SECOES SE on (SE.CODIGO = PR.SECAO)\n, PRAZOS PZ\n"
            "where FU.CODIGO = :VENDEDOR\nand PR.CODIGO = :CODIGO_PRODUTO\nand PZ.CODIGO = :PRAZO",
            [&](TIBSQL& q) {
                q.ParamByName("VENDEDOR")->SetAsInteger(Vendedor);
                q.ParamByName("CODIGO_PRODUTO")->SetAsString(CodigoProduto);
                q.ParamByName("PRAZO")->SetAsInteger(Prazo);
            },
            [&](TIBSQL& q) {
                if (q.Eof()) return;
                achou = true;
                v = q.Fields(0)->AsFloat();
                p = q.Fields(1)->AsFloat();
                vd = q.Fields(2)->AsFloat();
                pd = q.Fields(3)->AsFloat();
                pr = q.Fields(4)->AsFloat();
                tipo = rtl::Trim(q.Fields(6)->AsString());
            });
        if (!achou) return 0;
        // An item in promotion gets the promotion rate, whether it has a discount or not, so this
        // comes before the term is looked at.
        if (CalcularPercentualPromocao(CodigoProduto, Prazo) > 0) return pr;
        const char t = tipo.empty() ? ' ' : tipo[0];
        // Terms 'C' and 'P' share one pair of rates and 'V' has the other, each with a separate
        // rate for discounted items. Another kind of term leaves the commission at 0.
        if (t == 'C' || t == 'P') r = PercDesc > 0 ? pd : p;
        else if (t == 'V') r = PercDesc > 0 ? vd : v;
    } else if (modo == 'P') {
        Consultar(
            bd, "select COMISSAO from PRODUTOS where CODIGO = :CODIGO_PRODUTO",
            [&](TIBSQL& q) { q.ParamByName("CODIGO_PRODUTO")->SetAsString(CodigoProduto); },
            [&](TIBSQL& q) {
                if (!q.Eof()) r = q.Fields(0)->AsFloat();
            });
    }
    return r;
}

bool TDMVenda::ValidarPreco(const std::string& CodigoProduto, double Quantidade, const std::string& Unidade,
                            int Prazo, int FormaPagto, Currency Preco, int CodigoUsuario) {
    const Currency referencia = CalcularPreco(CodigoProduto, Quantidade, Unidade, Prazo, FPrecoAtual);
    const double promo = CalcularPercentualPromocao(CodigoProduto, Prazo);
    bool ok = true;
    if (promo > 0) {
        // Under a promotion the price must match to the cent, neither lower nor higher: a
        // reference of 10.00 with 15% off accepts only 8.50. Prices to be compared here have to be
        // rounded the way Arred2 does it.
        ok = Preco == Arred2(referencia.ToDouble() - promo * referencia.ToDouble() / 100);
    } else {
        bool achou = false, master = false, diminui = false;
        double limite = 0;
        Consultar(
            BD(),
            "select FU.MASTER\n, max(GR.DIMINUIPRECO) DIMINUIPRECO\n, max(GR.LIMITE) LIMITE\nfrom GRUPOS GR\n"
            "inner join FUNCIONARIO_GRUPO FG on (FG.GRUPO = GR.CODIGO)\n"
            "inner join FUNCIONARIOS FU on (FU.CODIGO = FG.FUNCIONARIO)\n"
            "where FG.FUNCIONARIO = :FUNCIONARIO\ngroup by FU.MASTER",
            [&](TIBSQL& q) { q.ParamByName("FUNCIONARIO")->SetAsInteger(CodigoUsuario); },
            [&](TIBSQL& q) {
                if (q.Eof()) return;
                achou = true;
                const std::string m = rtl::Trim(q.Fields(0)->AsString());
                master = m == "1" || m == "S";
                diminui = q.Fields(1)->AsInteger() == 1;
                limite = q.Fields(2)->AsFloat();
            });
        if (achou && !master) {
            // Without the right to lower prices the floor is the reference itself; with it, the
            // floor falls by the limit, so 10.00 and a limit of 5 allow 9.50. A price above the
            // reference passes. The query takes the highest right and the highest limit of the
            // user's groups, each on its own, so they may come from different groups.
            const Currency piso = diminui ? Moeda4(referencia.ToDouble() * (1 - limite / 100)) : referencia;
            ok = Preco >= piso;
        }
    }
    Log(rtl::Format("[%s] ValidarPreco(%s;%f;%d;%d;%m;%d)",
                    {ok ? "OK" : "FALHOU", CodigoProduto, Quantidade, Prazo, FormaPagto, Preco, CodigoUsuario}));
    return ok;
}

void TDMVenda::SelecionarTabela() {
    BD();
    Reabrir(*FqryPrecos, [](db::TIBQuery& q) { q.ParamByName("SITUACAO")->SetAsInteger(0); });
    Rotular(*FqryPrecos, {{"CODIGO", "Código", "00000"}, {"DESCRICAO", "Descrição"}});
    const bool ok = SelecionarTabelaDialogo ? SelecionarTabelaDialogo(*FqryPrecos)
                                            : TdlgSelecionarTabela::Selecionar(*FqryPrecos);
    // Leaving the dialog keeps the current table and the recorded supervisor as they are.
    if (!ok || FqryPrecos->IsEmpty()) return;
    const int escolhida = FqryPrecos->FieldByName("CODIGO")->AsInteger();
    int autorizador = 0;
    // Only a move to a different, non-default table may need a supervisor; going back to the
    // default or confirming the current table does not.
    if (escolhida > 0 && escolhida != FPrecoAtual && !Usuario.Master && !Usuario.AlterarPadroesCli) {
        autorizador = Autorizacao(rtl::Format("Selecionar tabela de preços %d", {escolhida}));
        TUsuario quem;
        if (autorizador > 0) FDados.CarregarPermissoes(quem, autorizador);
        // Authorising is not enough by itself: the authoriser must also be master or have the
        // right to change customer defaults. Raising here comes before FPrecoAtual is assigned, so
        // a refusal keeps the old table.
        if (autorizador <= 0 || !(quem.Master || quem.AlterarPadroesCli)) throw rtl::Exception(MsgSemPermissao);
    }
    FPrecoAtual = escolhida;
    CodSupervisorVenda = autorizador;
}

// Relies on the table list that SelecionarTabela left open and returns an empty string if it
// isn't. The bookmark returns the list to its row after the search.
std::string TDMVenda::DescricaoPrecoAtual() {
    if (FPrecoAtual == 0 || !FqryPrecos->Active() || FqryPrecos->IsEmpty()) return {};
    const db::TBookmark marca = FqryPrecos->GetBookmark();
    std::string d;
    if (FqryPrecos->Locate("CODIGO", rtl::Variant(FPrecoAtual))) d = FqryPrecos->FieldByName("DESCRICAO")->AsString();
    FqryPrecos->GotoBookmark(marca);
    return d;
}

void TDMVenda::AtualizarPercentualComissaoVenda() {
    const Currency total = TotalGeral();
    double p = 0;
    // Turns the items' commission into a percentage of the sale with three decimals: 5.00 on 85.00
    // gives 5882.35, rounded to 5882, or 5.882%. A total of zero or less gives 0 and avoids the
    // division.
    if (total > Currency())
        p = std::nearbyint(V("TOTALVCOM").AsCurrency().ToDouble() / total.ToDouble() * 100000) / 1000;
    if (Diferente(V("PCOMISSAO"), p)) V("PCOMISSAO").SetAsFloat(p);
}

void TDMVenda::AtualizarValorComissaoVenda() {
    // Goes the other way, from percentage to amount, but writes VCOMISSAO and not TOTALVCOM.
    // Writing TOTALVCOM would bring AtualizarPercentualComissaoVenda back in.
    const Currency v = Moeda4(TotalGeral().ToDouble() * V("PCOMISSAO").AsFloat() / 100);
    if (Diferente(V("VCOMISSAO"), v)) V("VCOMISSAO").SetAsCurrency(v);
}

void TDMVenda::CalcularComissaoItem() {
    // The commission is on the item's net value: 50.00 with 5.00 of discount at 3% gives 1.35. So
    // it has to be recomputed when the total, the discount or the rate changes.
    const double base = (I("VALORTOTAL").AsCurrency() - I("VDESCONTO").AsCurrency()).ToDouble();
    const Currency v = ArredondarCentavos(Moeda4(base * I("COMISSAO").AsFloat() / 100));
    if (Diferente(I("VALOR_COMISSAO"), v)) I("VALOR_COMISSAO").SetAsCurrency(v);
}

// ---- Discounts and totals -------------------------------------------------------------------

Currency TDMVenda::CalcularValorTotalItem(double Quantidade, Currency ValorUnitario) {
    // Stays -1 without a connection, and the total is then zero. Once connected, 1 (truncate)
    // holds unless the configuration says otherwise, 0 rounds, and another number also gives zero.
    int modo = -1;
    if (FDados.Conectado()) {
        modo = 1;
        Consultar(
            FDados.ConexaoQUARV, "select VALOR from CONFIGURACAO where NOME = :NOME",
            [](TIBSQL& q) { q.ParamByName("NOME")->SetAsString("vendas.forma_calculo_valor_total"); },
            [&](TIBSQL& q) {
                if (!q.Eof()) modo = rtl::StrToIntDef(rtl::Trim(q.Fields(0)->AsString()), 1);
            });
    }
    // The exact product of the quantity (four decimals) and the unit price,
    // in hundred-millionths.
    const __int128 produto = static_cast<__int128>(std::llround(Quantidade * 10000)) * ValorUnitario.Raw();
    const __int128 porCentavo = 1000000;   // 10^8 / 100
    // The integer division truncates. 1.5 times 3.3333 is 15000 * 33333 = 499995000, so 499 cents,
    // or 4.99; the remainder 995000 is above half a cent, so mode 0 raises it to 5.00.
    __int128 centavos = produto / porCentavo;
    if (modo == 0) {
        __int128 resto = produto % porCentavo;
        if (resto < 0) resto = -resto;
        const bool negativo = produto < 0;
        // An exact half goes to the even cent: 0.125 stays at 12 cents and 0.135 goes from 13 to
        // 14. The remainder is compared without its sign, and the correction moves away from zero.
        if (resto * 2 > porCentavo || (resto * 2 == porCentavo && (centavos % 2) != 0))
            centavos += negativo ? -1 : 1;
    } else if (modo != 1) {
        return Currency();
    }
    return Currency::FromRaw(static_cast<int64_t>(centavos) * 100);
}

double TDMVenda::QuantidadeDaEtiqueta(Currency PrecoEtiqueta, Currency ValorUnitario) {
    if (ValorUnitario <= Currency() || PrecoEtiqueta <= Currency()) return 0;
    // The quotient cut to four decimals reaches the label's total from
    // below, truncated or rounded: the smallest quantity from there whose
    // total is the label's price. A unit price above 100,00 steps over
    // cents, so a label may have none: then the quantity nearest the
    // label's weight (the item is charged the label's price all the same).
    const __int128 etiqueta = static_cast<__int128>(PrecoEtiqueta.Raw()) * 10000;
    const int64_t base = static_cast<int64_t>(etiqueta / ValorUnitario.Raw());
    // For a label of 10.00 at 3.00 the division gives 33333. With truncation 3.3332 and 3.3333
    // both total 9.99, and 3.3334 is the first to total 10.00; with rounding 3.3332 already does.
    // Starting one below the quotient and ending two above covers both modes, and the minimum of 1
    // rules out a quantity of zero.
    for (int64_t k = std::max<int64_t>(base - 1, 1); k <= base + 2; ++k) {
        const double q = static_cast<double>(k) / 10000;
        if (CalcularValorTotalItem(q, ValorUnitario) == PrecoEtiqueta) return q;
    }
    // Adding half the divisor before dividing gives the nearest ten-thousandth, with both sides
    // doubled to stay in whole numbers. The result is at least 0.0001, so a label with a price
    // does not yield a zero quantity.
    const int64_t perto = static_cast<int64_t>((etiqueta * 2 + ValorUnitario.Raw()) / (2 * static_cast<__int128>(ValorUnitario.Raw())));
    return static_cast<double>(std::max<int64_t>(perto, 1)) / 10000;
}

void TDMVenda::CalcularTotalItem() {
    const Currency t = CalcularValorTotalItem(I("QUANT").AsFloat(), I("VALORUNIT").AsCurrency());
    if (Diferente(I("VALORTOTAL"), t.ToDouble())) I("VALORTOTAL").SetAsCurrency(t);
}

void TDMVenda::DataSetItemVendaVDESCONTOChange() {
    const Currency total = I("VALORTOTAL").AsCurrency();
    const double p = total.IsZero() ? 0 : I("VDESCONTO").AsCurrency().ToDouble() / total.ToDouble() * 100;
    // The item's PDESCONTO has no OnChange, so writing it can't come back here. The commission
    // follows because its base is net of the discount.
    I("PDESCONTO").SetAsFloat(p);
    CalcularComissaoItem();
}

void TDMVenda::DataSetItemVendaAfterPost() {
    if (I("ITEM").AsInteger() > DadosVenda.NumeracaoItens) DadosVenda.NumeracaoItens = I("ITEM").AsInteger();
    // Posting an item moves the sale's totals by a difference: what DadosItem says was counted
    // goes out and the row's new amounts come in. An item going from 20.00 to 30.00 takes a
    // subtotal of 100.00 to 110.00. This flag keeps the sale's percentage rule from spreading the
    // discount over the items again while one of them is being posted.
    rtl::TFlagGuard alterando(AlterandoItem);
    // The discount's amount rules here. Without this flag the percentage recomputed from it would
    // write VDESCONTO back from a quotient.
    CalcularDescontoPeloValor = true;
    try {
        // Taken before the totals move: if the paid value matched the old total, it is made to
        // follow the new one below.
        const bool pagoIgual = TotalGeral() == DadosVenda.ValorPago;
        // When RatearDescontoVenda is posting the items, the sale's discount is the source of
        // theirs, so their differences must not be added to it again.
        if (!AlterouDescontoVenda) {
            const Currency novo = V("VDESCONTO").AsCurrency() - DadosItem.ValorDesconto + I("VDESCONTO").AsCurrency();
            TField& d = V("VDESCONTO");
            db::TFieldNotifyEvent validar;
            // A discount that stays or falls needs no approval, so validation is off for it. A
            // higher one goes through DataSetVendaVDESCONTOValidate and may ask for a supervisor
            // or raise.
            const bool desligar = novo <= d.AsCurrency();
            if (desligar) validar = std::move(d.OnValidate), d.OnValidate = nullptr;
            try {
                if (Diferente(d, novo)) d.SetAsCurrency(novo);
            } catch (...) {
                if (desligar) d.OnValidate = std::move(validar);
                throw;
            }
            if (desligar) d.OnValidate = std::move(validar);
        }
        DadosItem.ValorDesconto = I("VDESCONTO").AsCurrency();
        V("SUBTOTAL").SetAsCurrency(V("SUBTOTAL").AsCurrency() - DadosItem.ValorTotal + I("VALORTOTAL").AsCurrency());
        if (pagoIgual) DadosVenda.ValorPago = TotalGeral();
        // The copies move on as each total is updated, so posting the same row again adds only
        // what changed since.
        DadosItem.ValorTotal = I("VALORTOTAL").AsCurrency();
        CalcularDescontoPeloValor = false;
        V("TOTALVCOM").SetAsCurrency(V("TOTALVCOM").AsCurrency() - DadosItem.ValorComissao +
                                     I("VALOR_COMISSAO").AsCurrency());
        DadosItem.ValorComissao = I("VALOR_COMISSAO").AsCurrency();
        if (!AlterouDescontoVenda) AtualizarPercentualComissaoVenda();
    } catch (...) {
        // Left on after an error, the flag would stop later changes of the percentage from
        // changing the discount's amount.
        CalcularDescontoPeloValor = false;
        throw;
    }
}

void TDMVenda::DataSetItemVendaAfterDelete() {
    // The totals fall by the deleted item's values; the other items keep
    // their discounts (no new spread).
    rtl::TFlagGuard alterando(AlterandoItem), peloValor(CalcularDescontoPeloValor);
    // The row is already gone, so what it contributed comes from DadosItem and not from the item's
    // fields.
    V("SUBTOTAL").SetAsCurrency(V("SUBTOTAL").AsCurrency() - DadosItem.ValorTotal);
    V("TOTALVCOM").SetAsCurrency(V("TOTALVCOM").AsCurrency() - DadosItem.ValorComissao);
    TField& d = V("VDESCONTO");
    // Removing an item's discount asks for no authorisation, although with a smaller subtotal the
    // remaining percentage can be higher than before. The handler is put back on both paths.
    db::TFieldNotifyEvent validar = std::move(d.OnValidate);
    d.OnValidate = nullptr;
    try {
        d.SetAsCurrency(d.AsCurrency() - DadosItem.ValorDesconto);
    } catch (...) {
        d.OnValidate = std::move(validar);
        throw;
    }
    d.OnValidate = std::move(validar);
    DadosItem = TDadosItemVenda();
}

void TDMVenda::DataSetVendaSUBTOTALChange() {
    const Currency sub = V("SUBTOTAL").AsCurrency();
    if (sub > Currency()) {
        // The amount is kept and the percentage adapts to the new subtotal: 10.00 on 200.00 is 5%.
        // With a subtotal of zero the percentage stays as it was, which avoids a division by zero.
        const double p = V("VDESCONTO").AsCurrency().ToDouble() / sub.ToDouble() * 100;
        if (Diferente(V("PDESCONTO"), p)) V("PDESCONTO").SetAsFloat(p);
    }
    CalcularTroco();
}

void TDMVenda::DataSetVendaVDESCONTOChange() {
    const Currency sub = V("SUBTOTAL").AsCurrency();
    if (sub > Currency()) {
        const double p = V("VDESCONTO").AsCurrency().ToDouble() / sub.ToDouble() * 100;
        // Writing the percentage calls DataSetVendaPDESCONTOChange, so a discount typed as an
        // amount reaches the items through there, unless an item is being posted.
        if (Diferente(V("PDESCONTO"), p)) V("PDESCONTO").SetAsFloat(p);
    }
    AtualizarValorComissaoVenda();
    CalcularTroco();
}

void TDMVenda::DataSetVendaVDESCONTOValidate() {
    if (!ValidarDesconto(Usuario.Codigo, V("VDESCONTO").AsCurrency(), V("SUBTOTAL").AsCurrency()))
        throw rtl::Exception("Desconto inválido");
}

void TDMVenda::DataSetVendaPDESCONTOChange() {
    if (!CalcularDescontoPeloValor) {
        // The subtotal times the percentage is already in cents, as the two factors of 100 cancel
        // out. The 0.0002 makes up for the quotient's lost digits: 10.00 on 30.00 is 33.333...%,
        // whose product may come out as 999.9999999 and would be cut to 9.99. With it the result
        // is 10.00 again, equal to VDESCONTO, and the two rules stop calling each other.
        const double centavos =
            std::trunc(V("SUBTOTAL").AsCurrency().ToDouble() * V("PDESCONTO").AsFloat() + 0.0002);
        const Currency v = Currency::FromRaw(static_cast<int64_t>(centavos) * 100);
        if (Diferente(V("VDESCONTO"), v)) V("VDESCONTO").SetAsCurrency(v);
    }
    if (!AlterandoItem) {
        // The guard tells RatearDescontoVenda to share the discount out, and tells the posts it
        // makes to leave VDESCONTO alone.
        rtl::TFlagGuard alterou(AlterouDescontoVenda);
        RatearDescontoVenda();
    }
}

void TDMVenda::RatearDescontoVenda() {
    // With no items there is nothing to share, but the sale's commission percentage still has to
    // follow the new total.
    if (!cdsItemVenda.Active() || cdsItemVenda.IsEmpty()) {
        if (AlterouDescontoVenda) AtualizarPercentualComissaoVenda();
        return;
    }
    const Currency sub = V("SUBTOTAL").AsCurrency();
    const double razao = sub.IsZero() ? 0 : V("VDESCONTO").AsCurrency().ToDouble() / sub.ToDouble();
    {
        TControlesDesligados desligados(cdsItemVenda);
        const int vendedor = ObterVendedor();
        const int prazo = PrazoAVista();
        double resto = 0;
        cdsItemVenda.First();
        while (!cdsItemVenda.Eof()) {
            cdsItemVenda.Edit();
            if (AlterouDescontoVenda) {
                const double parte = I("VALORTOTAL").AsCurrency().ToDouble() * razao;
                // The fraction lost in rounding one item is carried to the next, so the parts add
                // up to the whole. 10.00 over three items of 10.00 gives 3.3333 each: the first
                // gets 3.33 and carries 0.0033, the second gets 3.34 and carries -0.0033, the
                // third gets 3.33, and the sum is 10.00.
                const double g = std::nearbyint((parte + resto) * 100) / 100;
                I("VDESCONTO").SetAsCurrency(g > 0 ? Moeda4(g) : Currency());
                resto = parte + resto - std::fabs(g);
            }
            // An item with a discount may have a different rate from one without, so the rate is
            // read after the discount is set. Outside a discount change this is all the loop
            // alters: it refreshes the commissions.
            I("COMISSAO").SetAsFloat(CalcularPercentualComissao(I("PRODUTO").AsString(), vendedor, prazo,
                                                                I("VDESCONTO").AsCurrency().ToDouble()));
            // Each post runs DataSetItemVendaAfterPost, which adjusts TOTALVCOM item by item. The
            // sale's percentage is left for the end, when all the items are in.
            cdsItemVenda.Post();
            cdsItemVenda.Next();
        }
        cdsItemVenda.First();
    }
    if (AlterouDescontoVenda) AtualizarPercentualComissaoVenda();
}

bool TDMVenda::ValidarDesconto(int CodUsuario, Currency Desconto, Currency SubTotal) {
    // No discount, or a subtotal of zero, has no percentage to check, and recalculating the
    // external promotion must not ask for approval.
    if (Desconto.IsZero() || SubTotal.IsZero() || FRecalculandoDescontoPromocaoExterna) return true;
    const double percentual = Desconto.ToDouble() / SubTotal.ToDouble() * 100;
    // A discount of 100% or more is refused for everyone, masters included, and gives false
    // without asking a supervisor. The caller then raises "Desconto inválido".
    bool ok = percentual < 100;
    if (ok && !CarregandoConjunto && !DadosVenda.PromocaoExterna) {
        // A discount of 15.00 on 100.00 is 15%: a user limited to 10 needs a supervisor, and one
        // with a limit of 20 can approve it. The supervisor's own limit applies, unless that user
        // is master. Loading a set or having an external promotion skips this step.
        ok = Usuario.Master || percentual <= Usuario.LimiteDescVenda;
        if (!ok) {
            const int quem = Autorizacao("Conceder desconto [" + rtl::FormatFloat("##0.####%", percentual) + "]");
            TUsuario autorizador;
            if (quem > 0) FDados.CarregarPermissoes(autorizador, quem);
            ok = quem > 0 && (autorizador.Master || percentual <= autorizador.LimiteDescVenda);
            if (!ok) {
                Log(rtl::Format("[%s] ValidarDesconto(%f;%f;%d)",
                                {"FALHOU", SubTotal.ToDouble(), Desconto.ToDouble(), CodUsuario}));
                // A refusal raises here and so skips the log line at the end; that is why the
                // failure is logged just before.
                throw rtl::Exception(MsgSemPermissao);
            }
            CodSupervisorVenda = quem;
        }
    }
    Log(rtl::Format("[%s] ValidarDesconto(%f;%f;%d)",
                    {ok ? "OK" : "FALHOU", SubTotal.ToDouble(), Desconto.ToDouble(), CodUsuario}));
    return ok;
}

void TDMVenda::ConferirTotaisVenda() {
    // Adds the items up again and lets their sums win over the sale's running totals, which are
    // otherwise kept by differences.
    Currency total, comissao, desconto;
    if (cdsItemVenda.Active()) {
        TControlesDesligados desligados(cdsItemVenda);
        // An empty set has no row to mark, and the 0 keeps the cursor from being moved back below.
        const db::TBookmark marca = cdsItemVenda.IsEmpty() ? 0 : cdsItemVenda.GetBookmark();
        cdsItemVenda.First();
        while (!cdsItemVenda.Eof()) {
            total += I("VALORTOTAL").AsCurrency();
            comissao += I("VALOR_COMISSAO").AsCurrency();
            desconto += I("VDESCONTO").AsCurrency();
            cdsItemVenda.Next();
        }
        if (marca && cdsItemVenda.BookmarkValid(marca)) cdsItemVenda.GotoBookmark(marca);
    }
    if (total != V("SUBTOTAL").AsCurrency() || comissao != V("TOTALVCOM").AsCurrency() ||
        desconto != V("VDESCONTO").AsCurrency()) {
        Log("Fazendo recálculo dos totais do pedido #" + V("NUMERO").AsString());
        // All three are replaced before any rule runs; with the events on, the first would be
        // worked out against two stale totals.
        AtualizarCampoSemOnChange(V("SUBTOTAL"), rtl::Variant(total));
        AtualizarCampoSemOnChange(V("TOTALVCOM"), rtl::Variant(comissao));
        AtualizarCampoSemOnChange(V("VDESCONTO"), rtl::Variant(desconto));
        rtl::TFlagGuard alterando(AlterandoItem), peloValor(CalcularDescontoPeloValor);
        // Called by hand because the fields were written with their events off. It brings
        // percentage, commission and change up to date, and the two flags keep it from changing
        // the discount's amount or spreading it over the items again.
        DataSetVendaVDESCONTOChange();
        if (!AlterouDescontoVenda) AtualizarPercentualComissaoVenda();
    }
    // Runs on each call, also when the totals already agreed, and after they have been corrected.
    AplicarPromocaoExterna();
}

}  // namespace quarv::pdv
