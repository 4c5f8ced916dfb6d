// Orders, quotations and bundles brought into the sale, cancelling items
// and sales, and the discounts of external promotions.
#include <algorithm>
#include <cmath>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "pos/DMVenda.h"
#include "pos/DMVendaInterno.h"
#include "pos/Dados.h"
#include "registers/ItensPacote.h"

namespace quarv::pdv {

using db::TField;
using db::TIBQuery;
using db::TIBSQL;
using rtl::Currency;
using namespace venda;

namespace {

// A bundle's settings live in the key store as "pacotes.<code>.<name>".
std::string Chave(const char* nome, const char* tipo, const char* codigo = "pc.CODIGO") {
    // The three arguments are pasted into the SQL text, and codigo is a column expression, not a
    // value. For bundle 12, Chave("limite", "integer") reads the row named "pacotes.12.limite". A
    // missing key gives null, so a caller that needs a number has to wrap the result in coalesce.
    return std::string("cast((select first 1 VALOR from CONFIGURACAO where NOME = 'pacotes.' || ") + codigo +
           " || '." + nome + "') as " + tipo + ")";
}

// One statement serves two lookups, chosen by :CODIGO. Zero lists the promotions of other origin
// that are active and within their dates; another value fetches the own bundle with that code.
std::string SQLPacote() {
    // The "situacao" key is read twice with different defaults. A bundle without it shows SITUACAO
    // 1 but SITUACAO_FILTRO 0, so the promotion list leaves it out while a lookup by code still
    // finds it. The two dates have no default: a null date makes the comparison fail and also
    // keeps the promotion off the list.
    return "select * from (select pc.CODIGO, pc.DATA, cast(pc.DESCRICAO as varchar(60)) DESCRICAO, "
           "pc.TIPO_PRECIFICACAO,\n"
           "  pc.VALORTOTAL, pc.PERMITIR_EDICAO,\n"
           "  coalesce(" + Chave("origem", "integer") + ", 0) ORIGEM,\n"
           "  coalesce(" + Chave("situacao", "integer") + ", 1) SITUACAO,\n"
           "  coalesce(" + Chave("situacao", "integer") + ", 0) SITUACAO_FILTRO,\n"
           "  coalesce(" + Chave("tipo_promocao", "integer") + ", 0) TIPO_PROMOCAO,\n"
           "  coalesce(" + Chave("preco", "numeric(18,4)") + ", 0) PRECO,\n"
           "  coalesce(" + Chave("desconto", "numeric(9,4)") + ", 0) DESCONTO,\n"
           "  coalesce(" + Chave("paga", "integer") + ", 0) PAGA,\n"
           "  " + Chave("vigencia_inicial", "date") + " VIGENCIA_INICIAL,\n"
           "  " + Chave("vigencia_final", "date") + " VIGENCIA_FINAL,\n"
           "  coalesce(" + Chave("quantidade", "integer") + ", 0) QUANTIDADE,\n"
           "  coalesce(" + Chave("limite", "integer") + ", 0) LIMITE,\n"
           "  coalesce(" + Chave("codigo_beneficio", "integer") + ", 0) CODIGO_BENEFICIO\n"
           "from PACOTES pc) X\n"
           "where (:CODIGO = 0 and X.CODIGO > 0 and X.ORIGEM = :ORIGEM_TERCEIROS and X.SITUACAO_FILTRO = "
           ":SITUACAO_ATIVA\n"
           "  and X.VIGENCIA_INICIAL <= current_date and current_date <= X.VIGENCIA_FINAL)\n"
           "  or (X.CODIGO = :CODIGO and X.ORIGEM = :ORIGEM_PROPRIA)\n"
           "order by X.CODIGO";
}

// The aliases PC, ITP and PR are passed to ValorUnitarioItemPacoteSQL and must match those in the
// from clause. The unit factor comes from the product's entry for the item's unit and falls back
// to the product's own factor when there is no such entry.
std::string SQLItensPacote() {
    return "select ITP.CODIGO, ITP.ITEM, ITP.PRODUTO, ITP.QUANTIDADE, ITP.UNIDADE,\n"
           "  coalesce((select PU.FATOR_UNIDADE from PRODUTOS_UNIDADES PU where PU.PRODUTO = ITP.PRODUTO and "
           "PU.UNIDADE = ITP.UNIDADE),\n"
           "    PR.FATOR_UNIDADE) FATOR_UNIDADE,\n  " +
           ValorUnitarioItemPacoteSQL("PC", "ITP", "PR") +
           " VALORUNIT,\n"
           "  cast(ITP.QUANTIDADE * ITP.VALORUNIT as numeric(18,4)) VALOR_TOTAL,\n"
           "  cast((select VALOR from SP_PRECO_MEDIO(PR.CODIGO, current_date)) as numeric(18,4)) PMEDIO\n"
           "from ITPACOTES ITP inner join PACOTES PC on (PC.CODIGO = ITP.CODIGO)\n"
           "left join PRODUTOS PR on (PR.CODIGO = ITP.PRODUTO)\n"
           "where ITP.CODIGO = :CODIGO order by ITP.ITEM";
}

// Raised when a matched sale row can no longer be reached by its bookmark, or when part of a
// discount finds no row to take it.
const char* const MsgErroRateio = "Erro no rateio do desconto de promoção externa";

}  // namespace

// ---- Orders in the sale ---------------------------------------------------------------------

TPedidosNaVenda::TPedidosNaVenda() : FListaPedidos(std::make_unique<rtl::TStringList>()) {}
TPedidosNaVenda::~TPedidosNaVenda() = default;

// Numbers are kept as plain decimal text, the form LocalizarPedido uses when it looks an order up
// here. A repeated number is ignored, so ExcluirPedidosBase meets each order once.
void TPedidosNaVenda::AddPedido(int Numero) {
    const std::string n = std::to_string(Numero);
    if (FListaPedidos->IndexOf(n) < 0) FListaPedidos->Add(n);
}

void TPedidosNaVenda::LimparLista() { FListaPedidos->Clear(); }

// Builds the block of lines that lists the orders in the sale. The result is null when there is
// nothing to list, when the data module is absent or when the setting is off, so the caller must
// test it.
std::unique_ptr<rtl::TStringList> TPedidosNaVenda::ToStrings() {
    if (FListaPedidos->Count() == 0 || !DMDados) return nullptr;
    // A missing setting and one that is not a number both read as 0, which turns the listing off.
    if (rtl::StrToIntDef(DMDados->GetConfiguracao("pdv.imprimir_pedidos_incluidos", "0"), 0) == 0) return nullptr;
    auto linhas = std::make_unique<rtl::TStringList>();
    linhas->Add("--- PEDIDOS INCLUIDOS ---");
    DMDados->ExigirConexao();
    for (int i = 0; i < FListaPedidos->Count(); ++i) {
        Consultar(
            DMDados->ConexaoQUARV,
            "select v.NUMERO\n, v.DATA\n, v.FUNCIONARIO VENDEDOR\n, ve.NOME_RAZAOSOCIAL NOME_VENDEDOR\n"
            ", v.TOTALGERAL\nfrom VENDAS v\ninner join PESSOAS ve on (ve.CODIGO = v.FUNCIONARIO)\n"
            "where v.NUMERO = :NUMERO",
            [&](TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(rtl::StrToIntDef((*FListaPedidos)[i], 0)); },
            [&](TIBSQL& q) {
                // An order that the query does not return, for instance because its seller has no
                // PESSOAS row, gets no line; the others are still listed.
                if (q.Eof()) return;
                // Order 123 of seller 7 with a total of 1234.5 starts with 0000123, shows the
                // seller as 00007 followed by the name, and ends with 1234.50.
                linhas->Add(rtl::Format("%7.7d %s %5.5d-%s R$ %2.2f",
                                        {q.Fields(0)->AsInteger(), rtl::DateToStr(q.Fields(1)->AsDateTime()),
                                         q.Fields(2)->AsInteger(), TruncarNaPalavra(q.Fields(3)->AsString(), 20),
                                         q.Fields(4)->AsCurrency().ToDouble()}));
            });
    }
    linhas->Add("-------------------------");
    return linhas;
}

// ---- Finding and loading sets ------------------------------------------------------------------

bool TDMVenda::InserirConjunto(int ValorChave) {
    // The kind of key in force decides the lookup. On true, the order or bundle query stays open
    // on the chosen record, which is where CarregarConjuntoParaVendaAtual takes its data from, so
    // a successful lookup has to come first and the kind of key must not change in between.
    const TChaveConjunto chave = ChaveConjunto();
    if (chave == ccPedido || chave == ccFicha) return LocalizarPedido(ValorChave);
    if (chave == ccPacote) return LocalizarPacote(ValorChave);
    throw rtl::Exception("Chave inválida para operação atual");
}

void TDMVenda::CarregarConjuntoParaVendaAtual(double AQuantidade) {
    // AQuantidade multiplies the items of a bundle; an order is loaded with its own quantities and
    // ignores it.
    const TChaveConjunto chave = ChaveConjunto();
    if (chave == ccPedido || chave == ccFicha) return CarregarPedido();
    if (chave == ccPacote) return CarregarPacote(AQuantidade);
    throw rtl::Exception("Chave inválida para operação atual");
}

// Searches records of type O or P by NUMERO or, for a ccFicha key, by NUMCTRLVEND, which may match
// several. A single match is accepted without asking; with more, the user picks one. On true the
// query is left open on that record, and each false return closes it.
bool TDMVenda::LocalizarPedido(int Numero) {
    const TChaveConjunto chave = ChaveConjunto();
    if (chave != ccPedido && chave != ccFicha) throw rtl::Exception("Chave inválida para operação atual");
    TIBQuery& q = *FqryPedido;
    // The SQL text is set on first use and kept; later calls just change the parameters and
    // reopen.
    if (q.SQL().Count() == 0) {
        PrepararConsulta(
            q, FDados.ConexaoQUARV,
            "select VD.NUMERO, VD.DATA, VD.CLIENTE, PE.NOME_RAZAOSOCIAL NOME_CLIENTE, VD.FUNCIONARIO, VD.PRAZO,\n"
            "  PZ.DESCRICAO DESCRICAO_PRAZO, VD.SUBTOTAL, VD.PDESCONTO, VD.VDESCONTO, VD.OBSERVACOES, VD.OBS_CUPOM,\n"
            "  VD.AUTORIZADO, VD.CREDITOTROCAS, VD.TOTALGERAL, VD.NUMCTRLVEND\n"
            "from VENDAS VD left join PRAZOS PZ on (PZ.CODIGO = VD.PRAZO)\n"
            "left join CLIENTES CL on (CL.CODIGO = VD.CLIENTE)\nleft join PESSOAS PE on (PE.CODIGO = CL.CODIGO)\n"
            "where VD.TIPO in ('O', 'P')\n"
            "and ((:CHAVE = 0 and VD.NUMERO = :NUMERO) or (:CHAVE = 1 and VD.NUMCTRLVEND = :NUMERO))\n"
            "order by VD.NUMERO");
    }
    BD();
    Reabrir(q, [&](TIBQuery& c) {
        c.ParamByName("CHAVE")->SetAsInteger(chave == ccPedido ? 0 : 1);
        c.ParamByName("NUMERO")->SetAsInteger(Numero);
    });
    // This test keeps an order from being loaded twice, which would duplicate its items in the
    // sale.
    if (!q.IsEmpty() && PedidosNaVenda.ListaPedidos().IndexOf(q.FieldByName("NUMERO")->AsString()) >= 0) {
        ui::MessageBox("", "Orçamento já foi adicionado à venda", ui::mtError, ui::mbOK);
        q.Close();
        return false;
    }
    if (q.IsEmpty()) {
        ui::MessageBox("", "Orçamento inexistente", ui::mtError, ui::mbOK);
        q.Close();
        return false;
    }
    if (q.RecordCount() == 1 || Pesquisa("Selecione o Orçamento", q)) return true;
    q.Close();
    return false;
}

// Finds a bundle and leaves its query open for CarregarPacote. A refusal by the check or an
// unknown code shows a message, closes the query and returns false.
bool TDMVenda::LocalizarPacote(int Codigo) {
    TIBQuery& q = *FqryPacote;
    if (q.SQL().Count() == 0) PrepararConsulta(q, FDados.ConexaoQUARV, SQLPacote());
    // The items still open here may belong to the bundle found before.
    FqryItensPacote->Close();
    BD();
    Reabrir(q, [&](TIBQuery& c) {
        c.ParamByName("CODIGO")->SetAsInteger(Codigo);
        c.ParamByName("ORIGEM_PROPRIA")->SetAsInteger(0);
        c.ParamByName("ORIGEM_TERCEIROS")->SetAsInteger(1);
        c.ParamByName("SITUACAO_ATIVA")->SetAsInteger(1);
    });
    if (!q.IsEmpty()) {
        // An own bundle is checked as the register checks it; a bundle of
        // another origin is that party's promotion.
        if (q.FieldByName("ORIGEM")->AsInteger() != 0) return true;
        try {
            // The check refuses a bundle by throwing; its text is shown to the user and the lookup
            // ends as not found.
            VerificarPacoteGravado(q.FieldByName("CODIGO")->AsInteger(), &FDados.ConexaoQUARV);
            return true;
        } catch (const rtl::Exception& e) {
            ui::MessageBox("", e.what(), ui::mtError, ui::mbOK);
            q.Close();
            return false;
        }
    }
    ui::MessageBox("", "Código do pacote não encontrado", ui::mtError, ui::mbOK);
    q.Close();
    return false;
}

void TDMVenda::CarregarPedido() {
    // The guard lives until the method returns, so the writes to the sale and to its items below
    // all happen while CarregandoConjunto is set.
    rtl::TFlagGuard carregando(CarregandoConjunto);
    TIBQuery& pedido = *FqryPedido;
    const int numero = pedido.FieldByName("NUMERO")->AsInteger();
    // A customer document already given for the coupon wins over the order's customer.
    if (DadosClienteCupom.CPFCNPJ.empty() && !pedido.FieldByName("CLIENTE")->IsNull())
        V("CLIENTE").SetAsInteger(pedido.FieldByName("CLIENTE")->AsInteger());
    if (FDados.FAtualizarVendedorAoCarregarPedido && !pedido.FieldByName("FUNCIONARIO")->IsNull())
        V("FUNCIONARIO").SetAsInteger(pedido.FieldByName("FUNCIONARIO")->AsInteger());
    if (!pedido.FieldByName("PRAZO")->IsNull()) V("PRAZO").SetAsInteger(pedido.FieldByName("PRAZO")->AsInteger());
    // Cleared first, so that the number of an order loaded earlier does not remain when this one
    // has none.
    V("NUMCTRLVEND").Clear();
    if (Positivo(*pedido.FieldByName("NUMCTRLVEND")))
        V("NUMCTRLVEND").SetAsInteger(pedido.FieldByName("NUMCTRLVEND")->AsInteger());
    // The item's discount amount is worked out in the query from total and percentage: 200.00 at 5
    // percent gives 10.00.
    TIBQuery& itens = *FqryItensPedido;
    if (itens.SQL().Count() == 0)
        PrepararConsulta(itens, FDados.ConexaoQUARV,
                         "select ITV.NUMERO, ITV.ITEM, ITV.PRODUTO, ITV.QUANT, ITV.UNIDADE, ITV.FATOR_UNIDADE, "
                         "ITV.VALORUNIT,\n"
                         "  ITV.VALORNORMAL, ITV.PERCPROM, ITV.PDESCONTO, cast(ITV.VALORTOTAL * ITV.PDESCONTO / 100 as "
                         "DM_MOEDA) VDESCONTO,\n"
                         "  ITV.COMISSAO, ITV.VALOR_COMISSAO, ITV.PACOTE, ITV.VALORAUT, ITV.VALORORIG, ITV.VALORTOTAL, "
                         "ITV.CUSTO_MEDIO\n"
                         "from ITVENDA ITV where ITV.NUMERO = :NUMERO order by ITV.ITEM");
    Reabrir(itens, [&](TIBQuery& c) { c.ParamByName("NUMERO")->SetAsInteger(numero); });
    for (; !itens.Eof(); itens.Next()) {
        cdsItemVenda.Append();
        // The product goes in first and the order's own quantities and prices after it, so the
        // values agreed in the order have the last word over anything that setting the product may
        // fill in.
        I("PRODUTO").SetAsString(itens.FieldByName("PRODUTO")->AsString());
        for (const char* c : {"QUANT", "UNIDADE", "FATOR_UNIDADE", "VALORUNIT", "VALORNORMAL", "PERCPROM",
                              "PDESCONTO", "COMISSAO"})
            I(c).Assign(*itens.FieldByName(c));
        if (!itens.FieldByName("PACOTE")->IsNull()) I("PACOTE").Assign(*itens.FieldByName("PACOTE"));
        for (const char* c : {"VALORAUT", "VALORORIG", "VDESCONTO", "CUSTO_MEDIO"}) I(c).Assign(*itens.FieldByName(c));
        cdsItemVenda.Post();
    }
    itens.Close();
    // The order is registered after its last item is posted. A failure halfway leaves it off the
    // list, and ExcluirPedidosBase will not close it.
    PedidosNaVenda.AddPedido(numero);
}

// Needs the bundle query open on the record left by LocalizarPacote. Each item is appended as a
// sale row of its own, without merging it with rows of the same product.
void TDMVenda::CarregarPacote(double Quantidade) {
    rtl::TFlagGuard carregando(CarregandoConjunto);
    TIBQuery& pacote = *FqryPacote;
    const int codigo = pacote.FieldByName("CODIGO")->AsInteger();
    // One identifier per insertion, unique within the sale.
    int id = 1;
    if (cdsItemVenda.Active()) {
        cdsItemVenda.First();
        // Takes the highest identifier in use plus one: rows marked 1 and 2 give 3, and a sale
        // without bundles gives 1. CarregarListaItensCancelar relies on this to tell two
        // insertions of the same bundle apart.
        for (; !cdsItemVenda.Eof(); cdsItemVenda.Next())
            if (!I("IDPACOTE").IsNull()) id = std::max(id, I("IDPACOTE").AsInteger() + 1);
    }
    TIBQuery& itens = *FqryItensPacote;
    if (itens.SQL().Count() == 0) PrepararConsulta(itens, FDados.ConexaoQUARV, SQLItensPacote());
    Reabrir(itens, [&](TIBQuery& c) { c.ParamByName("CODIGO")->SetAsInteger(codigo); });
    for (; !itens.Eof(); itens.Next()) {
        cdsItemVenda.Append();
        I("PRODUTO").SetAsString(itens.FieldByName("PRODUTO")->AsString());
        // An item with 2 units in a bundle inserted 3 times enters the sale as 6 units.
        I("QUANT").SetAsFloat(itens.FieldByName("QUANTIDADE")->AsFloat() * Quantidade);
        I("UNIDADE").SetAsString(itens.FieldByName("UNIDADE")->AsString());
        I("FATOR_UNIDADE").SetAsFloat(itens.FieldByName("FATOR_UNIDADE")->AsFloat());
        // All four price fields receive the bundle's unit price, so the row shows no difference
        // between normal, original and charged price. The discount and commission percentages are
        // set to zero below.
        for (const char* c : {"VALORUNIT", "VALORNORMAL", "VALORAUT", "VALORORIG"})
            I(c).SetAsCurrency(itens.FieldByName("VALORUNIT")->AsCurrency());
        I("PDESCONTO").SetAsFloat(0);
        I("COMISSAO").SetAsFloat(0);
        I("VDESCONTO").SetAsCurrency(Currency());
        I("PACOTE").SetAsInteger(codigo);
        I("CUSTO_MEDIO").SetAsCurrency(itens.FieldByName("PMEDIO")->AsCurrency());
        I("IDPACOTE").SetAsInteger(id);
        cdsItemVenda.Post();
    }
    itens.Close();
}

void TDMVenda::ExcluirPedidosBase() {
    // Runs from the end because deleting an entry shifts those after it. An order whose deletion
    // returns false stays on the list, so a later call tries it again.
    rtl::TStringList& lista = PedidosNaVenda.ListaPedidos();
    for (int i = lista.Count() - 1; i >= 0; --i)
        if (ExcluirVenda(rtl::StrToIntDef(lista[i], 0), 0, "Pedido encerrado no PDV")) lista.Delete(i);
}

// ---- Cancelling ----------------------------------------------------------------------------------

int TDMVenda::PacotePermiteEdicao(int Codigo) {
    // A bundle that is not in the table keeps this 0 and counts as not editable, so its items are
    // cancelled together.
    int p = 0;
    Consultar(
        BD(), "select PERMITIR_EDICAO from PACOTES where CODIGO = :CODIGO",
        [&](TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Codigo); },
        [&](TIBSQL& q) {
            if (!q.Eof()) p = q.Fields(0)->AsInteger();
        });
    return p;
}

// Returns the item numbers that must be cancelled along with ItemBase. For an item of a
// non-editable bundle these are the rows of the same insertion; otherwise it is the item alone.
// The list is empty when the item is not in the sale.
std::vector<int> TDMVenda::CarregarListaItensCancelar(int ItemBase) {
    std::vector<int> itens;
    if (!cdsItemVenda.Active() || !cdsItemVenda.Locate("ITEM", rtl::Variant(ItemBase))) return itens;
    if (Positivo(I("PACOTE")) && PacotePermiteEdicao(I("PACOTE").AsInteger()) == 0) {
        // Read before the loop moves the cursor off the base item. If one bundle was inserted
        // twice, as 1 and 2, cancelling an item of the first takes the rows marked 1 and leaves
        // the others.
        const int id = I("IDPACOTE").AsInteger();
        TControlesDesligados desligados(cdsItemVenda);
        cdsItemVenda.First();
        for (; !cdsItemVenda.Eof(); cdsItemVenda.Next())
            if (!I("IDPACOTE").IsNull() && I("IDPACOTE").AsInteger() == id) itens.push_back(I("ITEM").AsInteger());
        return itens;
    }
    itens.push_back(ItemBase);
    return itens;
}

// Throwing from here stops the deletion. The row's amounts are copied to DadosItem now because
// they can no longer be read once the row is gone.
void TDMVenda::DataSetItemVendaBeforeDelete() {
    if (!Usuario.Master && !Usuario.AlterarVenda) {
        // Without the right to alter sales, the user needs somebody else's consent. A positive
        // code alone is not enough: the permissions of that person are loaded and tested as well,
        // and the code is then kept as the sale's supervisor.
        const int quem = Autorizacao("Cancelamento de item");
        TUsuario autorizador;
        if (quem > 0) FDados.CarregarPermissoes(autorizador, quem);
        if (quem <= 0 || !(autorizador.Master || autorizador.AlterarVenda)) throw rtl::Exception(MsgSemPermissao);
        CodSupervisorVenda = quem;
    }
    // The totals fall by what this row added.
    DadosItem.ValorTotal = I("VALORTOTAL").AsCurrency();
    DadosItem.ValorComissao = I("VALOR_COMISSAO").AsCurrency();
    DadosItem.ValorDesconto = I("VDESCONTO").AsCurrency();
}

// Deletes one item while the sale is being edited. False means that the sale or the item was not
// available or that an exception was raised; in the second case the user has already seen the
// message.
bool TDMVenda::ExcluirItemVenda(int NumItem) {
    if (!cdsVenda.Active() || !db::InEditModes(cdsVenda.State()) || !cdsItemVenda.Active() || cdsItemVenda.IsEmpty())
        return false;
    if (I("ITEM").AsInteger() != NumItem && !cdsItemVenda.Locate("ITEM", rtl::Variant(NumItem))) return false;
    try {
        cdsItemVenda.Delete();
        // The external discount was calculated with the deleted item in the sale and no longer
        // fits what is left. AplicarPromocaoExterna has to run again to grant one.
        RemoverPromocaoExterna();
        return true;
    } catch (const rtl::Exception& e) {
        ui::MessageBox("", e.Message(), ui::mtError, ui::mbOK);
        return false;
    }
}

// The payments are tested before anything is undone. If ValidarAlteracaoPagamentoPIX throws for
// one of them, the exception leaves this method with the transaction and the sale's data
// untouched.
void TDMVenda::CancelarVenda() {
    db::TClientDataSet& p = cdsPagamento;
    if (p.Active() && !p.IsEmpty()) {
        const db::TBookmark marca = p.GetBookmark();
        TControlesDesligados desligados(p);
        try {
            p.First();
            for (; !p.Eof(); p.Next()) ValidarAlteracaoPagamentoPIX();
        } catch (...) {
            // Puts the cursor back on the payment the user was at before passing the exception on.
            if (p.BookmarkValid(marca)) p.GotoBookmark(marca);
            throw;
        }
        if (p.BookmarkValid(marca)) p.GotoBookmark(marca);
    }
    if (FTransacaoVenda->InTransaction()) FTransacaoVenda->Rollback();
    LimparVenda();
}

// ---- External promotions ------------------------------------------------------------------

void TDMVenda::RemoverPromocaoExterna() {
    // A discount that did not come from an external promotion has the flag off and is left alone.
    if (!DadosVenda.PromocaoExterna || V("VDESCONTO").AsCurrency().IsZero()) return;
    V("VDESCONTO").SetAsCurrency(Currency());
    DadosVenda.PromocaoExterna = false;
}

namespace {

// A sale row that matched a promotion, held by bookmark so that later rows can go back and put a
// discount on it. QtdProcessada counts the units of the row already used by a discount, which must
// not be used again.
struct TEntrada {
    db::TBookmark marca;
    double QtdVenda;
    Currency ValorTotal;
    int QtdProcessada;
};

}  // namespace

// Recalculates the discounts of all current promotions from zero. For each one, the sale is
// scanned once and matching units are gathered; whenever they complete groups of Q units, the
// discount is spread over the rows gathered so far, newest first. A second scan gives the benefit
// on the products of a linked bundle. The sum of the row discounts then becomes the sale's
// discount.
void TDMVenda::AplicarPromocaoExterna() {
    TIBQuery& pacotes = *FqryPacote;
    if (pacotes.SQL().Count() == 0) PrepararConsulta(pacotes, FDados.ConexaoQUARV, SQLPacote());
    TIBQuery& itensPacote = *FqryItensPacote;
    if (itensPacote.SQL().Count() == 0) PrepararConsulta(itensPacote, FDados.ConexaoQUARV, SQLItensPacote());
    BD();
    Reabrir(pacotes, [](TIBQuery& c) {
        // Code 0 selects the list of promotions instead of a single bundle.
        c.ParamByName("CODIGO")->SetAsInteger(0);
        c.ParamByName("ORIGEM_PROPRIA")->SetAsInteger(0);
        c.ParamByName("ORIGEM_TERCEIROS")->SetAsInteger(1);
        c.ParamByName("SITUACAO_ATIVA")->SetAsInteger(1);
    });
    if (pacotes.IsEmpty()) {
        // With no promotion in force, a discount left by an earlier calculation must go too.
        RemoverPromocaoExterna();
        return;
    }
    // Every earlier discount goes: the promotions are computed from zero.
    if (!V("VDESCONTO").AsCurrency().IsZero()) V("VDESCONTO").SetAsCurrency(Currency());
    {
        rtl::TFlagGuard alterou(AlterouDescontoVenda);
        // The percentage is cleared without its change handler, and the spread runs once
        // afterwards, when amount and percentage are both zero.
        AtualizarCampoSemOnChange(V("PDESCONTO"), rtl::Variant(0.0));
        RatearDescontoVenda();
    }
    Currency total;
    // Moves to a row gathered earlier. A bookmark that no longer holds stops the calculation,
    // since the discount would otherwise land on another row.
    auto irPara = [&](db::TBookmark marca) {
        if (!cdsItemVenda.BookmarkValid(marca)) throw rtl::Exception(MsgErroRateio);
        cdsItemVenda.GotoBookmark(marca);
    };
    // Writes the discount of the current row and keeps total in step: going from 2.00 to 3.00 adds
    // 1.00. The value is read back after the post, so total follows what the row really holds. The
    // new value replaces the old one; callers that want to add must include it.
    auto gravarDesconto = [&](Currency novo) {
        total -= I("VDESCONTO").AsCurrency();
        cdsItemVenda.Edit();
        I("VDESCONTO").SetAsCurrency(novo);
        cdsItemVenda.Post();
        total += I("VDESCONTO").AsCurrency();
    };
    for (; !pacotes.Eof(); pacotes.Next()) {
        // With code 0 the query's other branch can also return an own bundle numbered 0, which is
        // no promotion.
        if (pacotes.FieldByName("ORIGEM")->AsInteger() == 0 || pacotes.FieldByName("SITUACAO")->AsInteger() == 0)
            continue;
        const int Q = pacotes.FieldByName("QUANTIDADE")->AsInteger();
        const int LIM = pacotes.FieldByName("LIMITE")->AsInteger();
        const int tipo = pacotes.FieldByName("TIPO_PROMOCAO")->AsInteger();
        const int paga = pacotes.FieldByName("PAGA")->AsInteger();
        const double desconto = pacotes.FieldByName("DESCONTO")->AsFloat();
        const Currency precoKit = pacotes.FieldByName("PRECO")->AsCurrency();
        const int beneficio = pacotes.FieldByName("CODIGO_BENEFICIO")->AsInteger();
        // Q divides below, and a bundle without the quantity key reads as 0.
        if (Q <= 0) continue;
        std::vector<TEntrada> proprios, beneficiados;
        // Units and value seen so far, and the part already used up by completed groups. The
        // difference is what is still open for the next group.
        int vendidos = 0, usados = 0;
        Currency valorVendido, valorUsado;
        Reabrir(itensPacote, [&](TIBQuery& c) { c.ParamByName("CODIGO")->SetAsInteger(pacotes.FieldByName("CODIGO")->AsInteger()); });
        {
            rtl::TFlagGuard rodando(FRecalculandoDescontoPromocaoExterna);
            TControlesDesligados desligados(cdsItemVenda);
            cdsItemVenda.First();
            while (!cdsItemVenda.Eof()) {
                for (itensPacote.First(); !itensPacote.Eof(); itensPacote.Next()) {
                    // Product and unit must both match: the same product sold in another unit does
                    // not count towards the group.
                    if (!rtl::SameTextAscii(I("PRODUTO").AsString(), itensPacote.FieldByName("PRODUTO")->AsString()) ||
                        !rtl::SameTextAscii(rtl::Trim(I("UNIDADE").AsString()),
                                            rtl::Trim(itensPacote.FieldByName("UNIDADE")->AsString())))
                        continue;
                    proprios.push_back({cdsItemVenda.GetBookmark(), I("QUANT").AsFloat(), I("VALORTOTAL").AsCurrency(), 0});
                    // Whole units count: a quantity of 2.7 adds 2.
                    vendidos += static_cast<int>(std::trunc(I("QUANT").AsFloat()));
                    valorVendido += I("VALORTOTAL").AsCurrency();
                    // k is the number of groups that this row completes. With Q = 3 and rows of 2,
                    // 5 and 2 units, the running count is 2, 7 and 9, so k is 0, 2 and 1. LIM caps
                    // the groups over the whole sale: with a limit of 2 the last row would give 0.
                    int kits = vendidos / Q;
                    if (LIM > 0) kits = std::min(LIM, kits);
                    const int k = kits - usados / Q;
                    // Average price of the units still open. Two units at 10.00 and one at 16.00
                    // give 12.00.
                    const double media = vendidos - usados >= 1
                                             ? (valorVendido - valorUsado).ToDouble() / (vendidos - usados)
                                             : 0;
                    int f = 0;
                    Currency e;
                    // Type 0 grants free units in f: take 3 and pay 2, twice, gives 2. The others
                    // grant an amount in e. For one group of 3 averaging 12.00, type 3 with a kit
                    // price of 30.00 gives 6.00 and type 4 at 10 percent gives 3.60; type 5 gives
                    // a fixed amount per group. Types 1 and 2 leave both at zero and act in the
                    // benefit step.
                    if (tipo == 0) f = (Q - paga) * k;
                    else if (tipo == 3) e = Moeda4(k * Q * media - precoKit.ToDouble() * k);
                    else if (tipo == 4) e = Moeda4(desconto * (Q * k * media) / 100);
                    else if (tipo == 5) e = Moeda4(desconto * k);
                    // Without a gain, as when the kit price is above the normal one, nothing is
                    // marked as used, and the same units are considered again with the next
                    // matching row.
                    if (f <= 0 && e <= Currency()) continue;
                    // The spread moves the cursor over earlier rows; the scan must resume from
                    // this one.
                    const db::TBookmark atual = cdsItemVenda.GetBookmark();
                    if (f > 0) {
                        for (auto it = proprios.rbegin(); it != proprios.rend() && f > 0; ++it) {
                            irPara(it->marca);
                            // A row gives at most the whole units that no earlier group has used.
                            const int a = std::min(f, static_cast<int>(std::trunc(I("QUANT").AsFloat())) - it->QtdProcessada);
                            const Currency valor = I("VALORUNIT").AsCurrency() * static_cast<int64_t>(a);
                            if (valor > Currency()) {
                                gravarDesconto(valor);
                                f -= a;
                                it->QtdProcessada += a;
                            }
                        }
                        if (f > 0) throw rtl::Exception(MsgErroRateio);
                    } else {
                        double resto = 0;
                        db::TBookmark maior = 0;
                        Currency maiorTotal;
                        // The discount as a fraction of the value of the groups, so that each row
                        // bears it in proportion to its price: 2.47 on two units at 12.35 gives
                        // 0.1.
                        const double razao = e.ToDouble() / (k * Q * media);
                        for (auto it = proprios.rbegin(); it != proprios.rend() && e > Currency(); ++it) {
                            irPara(it->marca);
                            const int n = std::min(k * Q, static_cast<int>(std::trunc(I("QUANT").AsFloat())) - it->QtdProcessada);
                            const double parte = I("VALORUNIT").AsCurrency().ToDouble() * razao * n;
                            if (parte > 0) {
                                const Currency antes = I("VDESCONTO").AsCurrency();
                                // Shares are cut to whole cents and added to what the row already
                                // has. Two shares of 1.235 are written as 1.23 each.
                                gravarDesconto(antes + TruncarCentavosMoeda(Moeda4(parte)));
                                // Remembers the row with the highest total, which will take the
                                // cents lost in the cuts.
                                if (maior == 0 || I("VALORTOTAL").AsCurrency() > maiorTotal) {
                                    maior = cdsItemVenda.GetBookmark();
                                    maiorTotal = I("VALORTOTAL").AsCurrency();
                                }
                                // Collects what the cut left out, 0.005 for each share of 1.235.
                                // The two together return as 0.01, and the rows add up to the
                                // intended 2.47.
                                resto += parte - (I("VDESCONTO").AsCurrency() - antes).ToDouble();
                                // The exact share is taken off, not the written one, so e measures
                                // what still has to be spread.
                                e = Moeda4(e.ToDouble() - parte);
                            }
                            it->QtdProcessada += n;
                        }
                        if (resto > 0 && maior != 0) {
                            irPara(maior);
                            gravarDesconto(I("VDESCONTO").AsCurrency() + Arred2(resto));
                        }
                        if (e > Currency()) throw rtl::Exception(MsgErroRateio);
                    }
                    irPara(atual);
                    // Seven units with Q = 3 use up 6 and leave 1 open for the next group. The
                    // value is reduced likewise, at the average price, so that the next average
                    // covers the open units.
                    usados += k * Q;
                    valorUsado += Moeda4(k * media * Q);
                }
                cdsItemVenda.Next();
            }
        }
        // The benefit on the products of another bundle.
        if (vendidos == 0 || beneficio <= 0) continue;
        // Counted again from the final number of units, since types 1 and 2 use up no groups
        // during the scan.
        int kits = vendidos / Q;
        if (LIM > 0) kits = std::min(LIM, kits);
        int quantidadeBeneficio = 0;
        Consultar(
            BD(), "select first 1 VALOR from CONFIGURACAO where NOME = :NOME",
            [&](TIBSQL& q) { q.ParamByName("NOME")->SetAsString("pacotes." + std::to_string(beneficio) + ".quantidade"); },
            [&](TIBSQL& q) {
                // A missing or non-numeric quantity reads as 0 and grants no units.
                if (!q.Eof()) quantidadeBeneficio = rtl::StrToIntDef(rtl::Trim(q.Fields(0)->AsString()), 0);
            });
        // A benefit of 2 units with 3 completed groups allows 6 discounted units, shared by all
        // matching rows.
        int unidades = quantidadeBeneficio * kits;
        // Type 1 uses the promotion's percentage and type 2 gives the units for free. Another type
        // yields 0, and no discount is written.
        const double percentual = tipo == 1 ? desconto : tipo == 2 ? 100 : 0;
        Reabrir(itensPacote, [&](TIBQuery& c) { c.ParamByName("CODIGO")->SetAsInteger(beneficio); });
        rtl::TFlagGuard rodando(FRecalculandoDescontoPromocaoExterna);
        TControlesDesligados desligados(cdsItemVenda);
        cdsItemVenda.First();
        while (!cdsItemVenda.Eof()) {
            for (itensPacote.First(); !itensPacote.Eof(); itensPacote.Next()) {
                // Here the product alone decides; the unit is not compared.
                if (!rtl::SameTextAscii(I("PRODUTO").AsString(), itensPacote.FieldByName("PRODUTO")->AsString()))
                    continue;
                beneficiados.push_back({cdsItemVenda.GetBookmark(), I("QUANT").AsFloat(), I("VALORTOTAL").AsCurrency(), 0});
                int u = std::min(unidades, static_cast<int>(std::trunc(I("QUANT").AsFloat())));
                if (u <= 0) continue;
                const db::TBookmark atual = cdsItemVenda.GetBookmark();
                // The newest entry is the row just added, and u is no larger than its whole units,
                // so the loop ends after that row.
                for (auto it = beneficiados.rbegin(); it != beneficiados.rend() && u > 0; ++it) {
                    irPara(it->marca);
                    const double quant = I("QUANT").AsFloat();
                    // The row's value per unit, times the percentage, times the units granted:
                    // 30.00 for 3 units at 50 percent with 2 granted gives 10.00.
                    const Currency valor =
                        quant > 0 ? Arred2(I("VALORTOTAL").AsCurrency().ToDouble() * percentual / 100 / quant * u)
                                  : Currency();
                    // Added to the present discount, because the row may already carry one from
                    // this or another promotion.
                    if (valor > Currency()) gravarDesconto(I("VDESCONTO").AsCurrency() + valor);
                    it->QtdProcessada += u;
                    unidades -= u;
                    u -= static_cast<int>(std::trunc(quant));
                }
                irPara(atual);
            }
            cdsItemVenda.Next();
        }
    }
    pacotes.Close();
    // RemoverPromocaoExterna relies on this flag to know that the sale's discount came from here
    // and may be cleared.
    DadosVenda.PromocaoExterna = total > Currency();
    if (total != V("VDESCONTO").AsCurrency()) {
        // The sale's discount is the sum of the shares: no new spread.
        rtl::TFlagGuard alterando(AlterandoItem), peloValor(CalcularDescontoPeloValor), rodando(FRecalculandoDescontoPromocaoExterna);
        V("VDESCONTO").SetAsCurrency(total);
    }
}

}  // namespace quarv::pdv
