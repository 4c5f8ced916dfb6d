// The open sale, item entry, prices, discounts and totals.
#include "pos/DMVenda.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/ui/StdCtrls.h"
#include "pos/SelecionarTabela.h"
#include "pos/TesteVenda.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;
using rtl::Currency;

namespace {

// Runs the sale module against a real test database and checks numbering, product lookup, prices,
// discounts and totals. The tests open a sale, enter items and read back the header and item
// fields, so the rules attached to those fields are tested along with the methods. A plain
// assignment to a field runs its change rule, while AtualizarCampoSemOnChange stores a value with
// the rule detached, which lets a test set up totals that the rules themselves would not produce.
// Operator, supervisor and window answers come from globals such as Usuario, Autorizadores and
// EscolhaPesquisa, which must be set before the call that consults them. Several tests change
// shared rows by SQL and set them again at the end, so an added step belongs before that last
// statement.
class VendaAberta : public VendaTeste {};

TEST_F(VendaAberta, NumerosSeguidosComLacunaEItensNaoReusados) {
    // A Firebird generator hands out its stored value plus the step, so 499 makes the next sale
    // number 500. Generators also stand outside transactions, which is why a cancelled sale leaves
    // a gap.
    ExecutarSQL("set generator GEN_VENDAS_NUMERO to 499");
    Abrir();
    EXPECT_EQ(V("NUMERO").AsInteger(), 500);
    EXPECT_EQ(V("TIPO").AsString(), "V");
    EXPECT_EQ(V("TIPOCOM").AsString(), "P");
    EXPECT_EQ(V("CLIENTE").AsInteger(), 1);
    EXPECT_EQ(V("NOME_CLIENTE").AsString(), "CONSUMIDOR");
    EXPECT_EQ(V("PRAZO").AsInteger(), 1);
    EXPECT_EQ(V("DESCRICAO_PRAZO").AsString(), "A VISTA");
    EXPECT_EQ(V("FUNCIONARIO").AsInteger(), 101);
    // No price table has been chosen yet, and that is stored as null, not as zero.
    EXPECT_TRUE(V("PRECO").IsNull());
    EXPECT_TRUE(venda->cdsPagamento.IsEmpty());
    Item("P1", 1, Currency(10));
    Item("P2", 1, C(9.99));
    Item("P3", 1, Currency(1));
    // Items 1, 2 and 3 exist and the middle one goes. Numbering by count would now give 3 and
    // collide with the item still there; the next item must take 4.
    ASSERT_TRUE(venda->ExcluirItemVenda(2));
    Item("P1", 1, Currency(10));
    venda->cdsItemVenda.Last();
    EXPECT_EQ(I("ITEM").AsInteger(), 4);
    venda->CancelarVenda();
    EXPECT_FALSE(venda->VendaAberta());
    // The abandoned number is not given back; a price table goes into PRECO.
    venda->SetPrecoAtual(3);
    Abrir();
    EXPECT_EQ(V("NUMERO").AsInteger(), 501);
    EXPECT_EQ(V("PRECO").AsInteger(), 3);
}

TEST_F(VendaAberta, TotalRestanteETroco) {
    struct Caso {
        double pago, total, restante, troco;
    };
    Abrir();
    // Both cases owe 100 - 10 - 5 = 85. Paying 90 leaves nothing open and gives 5 change; paying
    // 80 leaves 5 open and no change. Neither the open amount nor the change may go negative.
    for (const Caso& c : {Caso{90, 85, 0, 5}, Caso{80, 85, 5, 0}}) {
        // Subtotal and discount go in without their rules, because this sale has no items that
        // could back them. The two plain assignments that follow are what triggers the calculation
        // checked below.
        venda->AtualizarCampoSemOnChange(V("SUBTOTAL"), rtl::Variant(Currency(100)));
        venda->AtualizarCampoSemOnChange(V("VDESCONTO"), rtl::Variant(Currency(10)));
        V("CREDITOTROCAS").SetAsCurrency(Currency(5));
        V("VALOR_PAGO").SetAsCurrency(C(c.pago));
        EXPECT_EQ(V("TOTALGERAL").AsCurrency(), C(c.total));
        EXPECT_EQ(V("VALOR_RESTANTE").AsCurrency(), C(c.restante));
        EXPECT_EQ(V("VALOR_TROCO").AsCurrency(), C(c.troco));
    }
}

TEST_F(VendaAberta, SemVendedorNaoAbre) {
    // The same failure is seen at two levels: ObterVendedor raises, while AbrirVenda turns the
    // exception into a message box, returns false and leaves no sale open.
    EXPECT_THROW(venda->ObterVendedor(), rtl::Exception);
    TDialogos d;
    // The dialog has to be scripted before the call that shows it.
    d.script.ExpectMessage("Erro ao abrir venda\r\rMensagem: Erro ao obter o vendedor padrão", ui::mrOk);
    EXPECT_FALSE(venda->AbrirVenda(0));
    EXPECT_FALSE(venda->VendaAberta());
}

TEST_F(VendaAberta, ReferenciaTributacaoEValorDoCampoSemRegras) {
    EXPECT_EQ(TDMVenda::GetReferenciaTributacao("2"), 'S');
    EXPECT_EQ(TDMVenda::GetReferenciaTributacao(""), 'T');
    EXPECT_EQ(TDMVenda::GetReferenciaTributacao("1"), 'T');
    Abrir();
    // Stored with the rules detached: the item total is not computed.
    venda->cdsItemVenda.Append();
    // With the rules running, 2 x 3.00 would put 6.00 in the item total; the zero expected below
    // proves that they were bypassed.
    venda->AtualizarCampoSemOnChange(I("QUANT"), rtl::Variant(2.0));
    venda->AtualizarCampoSemOnChange(I("VALORUNIT"), rtl::Variant(Currency(3)));
    EXPECT_EQ(I("VALORTOTAL").AsCurrency(), Currency());
    // The handler must be back in place after the silent store, otherwise later edits of this
    // field would stop updating the totals.
    EXPECT_TRUE(I("QUANT").OnChange != nullptr);
    // Drops the half-filled line instead of posting it into the sale.
    venda->cdsItemVenda.Cancel();
}

// ---- Item entry ----------------------------------------------------------------------------------

class EntradaItem : public VendaTeste {};

TEST_F(EntradaItem, LocalizarProduto) {
    struct Caso {
        std::string digitado;
        bool descricao;
        // What the found row must show. A selling unit's barcode changes unit and price together:
        // the CX of P1 costs 120, twelve times the 10 of its UN.
        std::string codigo, unidade;
        double valor;
        int linhas;   // > 1: the search window
    };
    const Caso casos[] = {
        {"P1", false, "P1", "UN", 10, 1},
        {"7891000000011", false, "P1", "UN", 10, 1},
        {"17891000000018", false, "P1", "CX", 120, 1},   // a selling unit's barcode
        {"REF-ARROZ", false, "P3", "UN", 3.3333, 1},
        {"CAFE", true, "P1", "UN", 10, 1},
        // 20 characters: cut to 16 they are a product's code, to 14 another's barcode.
        {"78910000000112XYZWVU", false, "78910000000112XY", "UN", 1, 2},
        {"7891000000059", false, "DUP", "UN", 1, 2},   // a code that is another product's barcode
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Windows are recorded as they open, so the record is emptied for each case; otherwise an
        // earlier case's window would be counted in this one.
        Pesquisas.clear();
        EscolhaPesquisa = 0;
        bool achou = false;
        EXPECT_NO_THROW(achou = venda->LocalizarProduto(c.digitado, c.digitado, c.descricao));
        if (!achou) continue;
        db::TIBQuery& q = venda->qryProdutos();
        if (c.linhas > 1) {
            ASSERT_EQ(Pesquisas.size(), 1u) << c.digitado;
            EXPECT_EQ(Pesquisas[0], "Selecione o Produto");
            EXPECT_EQ(LinhasPesquisa, c.linhas);
            // The order of the rows in the window is not part of the check, so the query is moved
            // to the expected product before its unit and price are compared.
            q.Locate("CODIGO", rtl::Variant(c.codigo));
        } else {
            EXPECT_TRUE(Pesquisas.empty()) << c.digitado;
        }
        EXPECT_EQ(q.FieldByName("CODIGO")->AsString(), c.codigo) << c.digitado;
        EXPECT_EQ(q.FieldByName("UNIDADE")->AsString(), c.unidade) << c.digitado;
        EXPECT_DOUBLE_EQ(q.FieldByName("VALOR")->AsFloat(), c.valor) << c.digitado;
    }
    // A unit not sold at the counter, a description without permission, a cancelled window.
    for (const std::string& s : {std::string("27891000000015"), std::string("CAFE"), std::string("XYZ")})
        EXPECT_THROW(venda->LocalizarProduto(s, s, false), EMsgAlertaItem) << s;
    // A choice of -1 stands for closing the window. That is an ordinary false, unlike a product
    // that is not found, which raises EMsgAlertaItem.
    EscolhaPesquisa = -1;
    EXPECT_FALSE(venda->LocalizarProduto("7891000000059", "7891000000059", false));
    try {
        // The loop above already requires this text to raise, so here just the wording is
        // compared.
        venda->LocalizarProduto("XYZ", "XYZ", false);
    } catch (const EMsgAlertaItem& e) {
        EXPECT_EQ(e.Message(), "Produto não encontrado");
    }
}

// The NCM check judges by what the NCM table holds: on a new database (no
// codes loaded) a code of 8 characters passes and a missing or short one,
// or a goods "00000000", does not; once codes are loaded, only a code in
// force among them on the shop's day passes (on its last day, not before its
// first).
TEST_F(EntradaItem, NCMValidoPeloQueATabelaTem) {
    // Starts from the state of a new database, with no codes of this type loaded.
    ExecutarSQL("delete from NCM where TIPO = 4");
    struct Caso {
        const char* ncm;   // of P1
        bool tabelaCarregada;
        int valido;
        // Of 10063021: its first and last day, from the shop's day (none
        // when absent).
        std::optional<int> inicio = {}, fim = {};
    } const casos[] = {
        {"10063021", false, 1}, {"", false, 0}, {"1006302", false, 0}, {"00000000", false, 0},
        {"10063021", true, 1},  {"22030000", true, 0}, {"", true, 0},
        {"10063021", true, 1, {}, 0}, {"10063021", true, 0, {}, -1}, {"10063021", true, 1, 0, {}},
        {"10063021", true, 0, 1, {}},
    };
    // The shop's day as the counter's connection counts it.
    std::string hoje;
    {
        // The day is read from the database and not from the test machine, because the validity
        // dates below are compared with the shop's clock; near midnight or in another time zone
        // the two could differ.
        db::TIBTransaction tr(&dados->ConexaoQUARV);
        tr.StartTransaction();   // transaction by hand: a read told the shop's clock, as the counter's
        db::TIBSQL q(&dados->ConexaoQUARV, &tr);
        q.SQL().SetText("select cast(DIA_LOJA() as varchar(10)) from RDB$DATABASE");
        q.ExecQuery();
        hoje = q.Fields(0)->AsString();
        q.Close();
        tr.Commit();
    }
    // Builds a date as SQL text, in days from the shop's day: 0 is today, -1 yesterday, 1
    // tomorrow, and an absent value becomes null, an open end. Adding an integer to a Firebird
    // date moves it by whole days.
    auto dia = [&](const std::optional<int>& d) {
        return d ? "cast('" + hoje + "' as date) + " + std::to_string(*d) : std::string("null");
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ncm) + (c.tabelaCarregada ? " carregada " : " vazia ") + dia(c.inicio) + " " +
                     dia(c.fim));
        // Each case rebuilds the table, so a validity period from the previous case cannot decide
        // this one.
        ExecutarSQL("delete from NCM where TIPO = 4");
        if (c.tabelaCarregada)
            ExecutarSQL("insert into NCM (CODIGO, TIPO, DESCRICAO, VIGENCIA_INICIAL, VIGENCIA_FINAL) values ('10063021', "
                        "4, 'ARROZ BENEFICIADO', " + dia(c.inicio) + ", " + dia(c.fim) + ")");
        // An empty code in the table of cases is written as null, so those cases test a product
        // without any code.
        ExecutarSQL(std::string("update PRODUTOS set NCM = ") + (*c.ncm ? std::string("'") + c.ncm + "'" : "null") +
                    " where CODIGO = 'P1'");
        // The product is looked up again for each case, since NCM_VALIDO is read from the row this
        // lookup fetches.
        ASSERT_TRUE(venda->LocalizarProduto("P1", "P1", false));
        EXPECT_EQ(venda->qryProdutos().FieldByName("NCM_VALIDO")->AsInteger(), c.valido);
    }
    ExecutarSQL("delete from NCM where TIPO = 4");
    ExecutarSQL("update PRODUTOS set NCM = null where CODIGO = 'P1'");
}

TEST_F(EntradaItem, QuantidadeEstoqueETributacao) {
    struct Caso {
        const char* produto;
        double quant;
        bool valida;
    };
    // P2 may be sold in fractions and P1 in whole units, so 2.5 passes for one and fails for the
    // other. An unknown product is refused the fraction too, and zero or negative quantities fail
    // even where fractions are allowed.
    for (const Caso& c : {Caso{"P2", 2.5, true}, Caso{"P1", 2.5, false}, Caso{"NADA", 2.5, false},
                          Caso{"P1", 3, true}, Caso{"P2", 0, false}, Caso{"P2", -1, false}})
        EXPECT_EQ(venda->ValidarQuantidade(c.produto, c.quant, 0), c.valida) << c.produto << " " << c.quant;
    EXPECT_DOUBLE_EQ(venda->ConsultarEstoque("P1"), 100);
    // An unknown product has zero stock; it is not an error.
    EXPECT_DOUBLE_EQ(venda->ConsultarEstoque("NADA"), 0);
    Abrir();
    Item("ABC", 2, Currency(1));
    Item("P1", 1, Currency(1));
    Item("ABC", 3, Currency(1));
    // Adds up the lines of one product, 2 + 3 = 5, leaving out the P1 between them. The code is
    // typed in lower case to show that case does not matter.
    EXPECT_DOUBLE_EQ(venda->CalcularQuantidadeTotal("abc"), 5);
    EXPECT_NO_THROW(venda->VerificarTributacoes());
    {
        // Entering a product without a rule for the company's state warns only.
        TDialogos d;
        // A missing tax rule is treated in two ways: at entry it is a warning and the item stays
        // in the sale, but VerificarTributacoes raises for the same item further down.
        d.script.ExpectMessage("Alíquota não programada para a UF 'DF'. Código do ítem: SEMTRIB", ui::mrOk);
        Item("SEMTRIB", 1, Currency(5));
        EXPECT_EQ(I("DESCRICAO").AsString(), "SEM REGRA");
    }
    V("UF_CLIENTE").SetAsString("SP");   // the message names the state looked up
    try {
        venda->VerificarTributacoes();
        ADD_FAILURE() << "sem exceção";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Alíquota não programada para o estado 'DF'. \r\rCódigo do ítem: SEMTRIB");
        // The item cursor must stand on the product named in the message when the exception
        // leaves.
        EXPECT_EQ(I("PRODUTO").AsString(), "SEMTRIB");
    }
}

TEST_F(EntradaItem, ConsultaDePrecos) {
    // Part of a description is enough to find the product. The last argument is a set of flags
    // joined with |, and the same text finds nothing once the description is left out of the set.
    venda->ConsultarPreco("CAF", "", ocDescricao);
    db::TIBQuery& q = venda->qryConsultaPrecos();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("CODIGO")->AsString(), "P1");
    EXPECT_EQ(q.FieldByName("ESTOQUEC")->DisplayText(), "100");
    venda->ConsultarPreco("CAF", "", ocCodigo | ocCodigoBarras);
    EXPECT_TRUE(venda->qryConsultaPrecos().IsEmpty());
}

// ---- Prices, promotions, commissions ----------------------------------------------------------

class Precos : public VendaTeste {};

TEST_F(Precos, CalcularPreco) {
    struct Caso {
        const char* produto;
        double quant;
        const char* unidade;
        int prazo, tabela;
        double esperado;
    };
    // Gives term 5 a surcharge that does not come out in whole cents; the last statement of the
    // test sets it back to zero.
    ExecutarSQL("update PRAZOS set ACRESCIMO = 3.5 where CODIGO = 5");
    // Quantity discounts count base units, not the units sold: one CX of P1 is 12 units and
    // already past the threshold of 10, while five are 60 and reach the next level, 120 less 8 % =
    // 110.40. A table of 0 means that no price table applies, and an unknown product gives a price
    // of zero without an exception.
    const Caso casos[] = {
        {"P6", 1, "CX", 2, 0, 126.00},   // 10.00 x 12, 5 % surcharge
        {"P1", 1, "CX", 2, 0, 119.70},   // the same, then 5 % off for 12 units
        {"P2", 1, "UN", 5, 0, 10.34},    // 9.99 + 3.5 % = 10.339650
        {"P1", 9, "UN", 1, 0, 10.00},    // below the first threshold
        {"P1", 10, "UN", 1, 0, 9.50},    // 5 %
        {"P1", 4, "CX", 1, 0, 114.00},   // 48 units: 5 %
        {"P1", 5, "CX", 1, 0, 110.40},   // 60 units: 8 %
        {"P1", 1, "UN", 1, 3, 8.00},     // the price table
        {"P1", 1, "UN", 99, 0, 10.00},   // a missing term adds nothing
        {"NADA", 1, "UN", 1, 0, 0},
    };
    // The result has to be rounded to cents already: 10.3397 in place of 10.34 would fail the
    // comparison.
    for (const Caso& c : casos)
        EXPECT_EQ(venda->CalcularPreco(c.produto, c.quant, c.unidade, c.prazo, c.tabela), C(c.esperado))
            << c.produto << " " << c.quant << c.unidade;
    ExecutarSQL("update PRAZOS set ACRESCIMO = 0 where CODIGO = 5");
}

TEST_F(Precos, PromocaoEComissao) {
    // The second argument is the payment term. P5 shows that one product can have a different
    // promotion for each kind of term, or none.
    EXPECT_DOUBLE_EQ(venda->CalcularPercentualPromocao("P4", 1), 5);   // the highest level in force
    EXPECT_DOUBLE_EQ(venda->CalcularPercentualPromocao("P5", 1), 7);   // "V"
    EXPECT_DOUBLE_EQ(venda->CalcularPercentualPromocao("P5", 2), 3);   // "P"
    EXPECT_DOUBLE_EQ(venda->CalcularPercentualPromocao("P5", 6), 0);   // "C"
    EXPECT_DOUBLE_EQ(venda->CalcularPercentualPromocao("P1", 1), 0);
    struct Caso {
        const char* produto;
        int prazo;
        double desconto, esperado;
    };
    // The rate depends on the term and on whether a discount was given: P1 on term 1 earns 4
    // without one and 3 with one. P4, which is on promotion, earns 1 under the same term and
    // discount, and a missing term earns nothing.
    for (const Caso& c : {Caso{"P1", 1, 0, 4}, Caso{"P1", 1, 1, 3}, Caso{"P1", 2, 0, 5}, Caso{"P1", 6, 1, 2},
                          Caso{"P4", 1, 1, 1}, Caso{"P1", 99, 0, 0}})
        EXPECT_DOUBLE_EQ(venda->CalcularPercentualComissao(c.produto, 101, c.prazo, c.desconto), c.esperado)
            << c.produto << " " << c.prazo;
    // The company's parameter chooses where the rate comes from. Under 'P' the sale that earned 4
    // above earns 2, and an unknown letter gives zero, not an error.
    ExecutarSQL("update PARAMETROS set TIPOCOMI = 'P' where EMPRESA = 1");
    EXPECT_DOUBLE_EQ(venda->CalcularPercentualComissao("P1", 101, 1, 0), 2);
    ExecutarSQL("update PARAMETROS set TIPOCOMI = 'X' where EMPRESA = 1");
    EXPECT_DOUBLE_EQ(venda->CalcularPercentualComissao("P1", 101, 1, 0), 0);
    ExecutarSQL("update PARAMETROS set TIPOCOMI = 'F' where EMPRESA = 1");
}

TEST_F(Precos, ValidarPreco) {
    struct Caso {
        const char* produto;
        int usuario;
        double preco;
        bool valido;
    };
    // A price of 10 makes the 5 % promotion come to exactly 9.50; the price goes back to 50 after
    // the cases.
    ExecutarSQL("update PRODUTOS set PVISTA = 10 where CODIGO = 'P4'");
    // A promotion fixes the price in both directions, so a cent above it is refused as well. It
    // binds user 101 too, who may sell P1 at 1. Without a promotion just the lower side is
    // limited: 10 less 10 % is 9.00, the limit itself is accepted, and 12 passes.
    const Caso casos[] = {
        {"P4", 101, 9.50, true},  {"P4", 101, 9.49, false}, {"P4", 101, 9.51, false},   // 5 % promotion
        {"P1", 103, 9.00, true},  {"P1", 103, 8.99, false}, {"P1", 103, 12, true},      // may lower by 10 %
        {"P1", 102, 9.99, false}, {"P1", 102, 10, true},                                   // may not lower
        {"P1", 101, 1, true},                                                                 // in no group
    };
    for (const Caso& c : casos)
        EXPECT_EQ(venda->ValidarPreco(c.produto, 1, "UN", 1, 1, C(c.preco), c.usuario), c.valido)
            << c.produto << " " << c.usuario << " " << c.preco;
    ExecutarSQL("update PRODUTOS set PVISTA = 50 where CODIGO = 'P4'");
    // Accepted and refused prices both leave a line in the log, with the quantity written with a
    // decimal comma.
    EXPECT_NE(Log().find("[FALHOU] ValidarPreco(P1;1,00;1;1;"), std::string::npos);
    EXPECT_NE(Log().find("[OK] ValidarPreco(P4;"), std::string::npos);
}

TEST_F(Precos, TabelaDePrecosComAutorizacao) {
    // A master operator is not asked for authorisation, so the flag must be off for this path to
    // run.
    Usuario.Master = 0;
    // Stands in for the selection window: it moves to table 3 and reports that a choice was made.
    venda->SelecionarTabelaDialogo = [](db::TDataSet& d) { return d.Locate("CODIGO", rtl::Variant(3)); };
    Autorizadores = {103};   // without the right
    EXPECT_THROW(venda->SelecionarTabela(), rtl::Exception);
    // A refused authorisation must leave the current table as it was, though the operator had
    // already picked another.
    EXPECT_EQ(venda->PrecoAtual(), 0);
    ExecutarSQL("update GRUPOS set ALTERAPADCLI = 1 where CODIGO = '1'");
    Autorizadores = {102};
    venda->SelecionarTabela();
    ExecutarSQL("update GRUPOS set ALTERAPADCLI = 0 where CODIGO = '1'");
    EXPECT_EQ(venda->PrecoAtual(), 3);
    EXPECT_EQ(CodSupervisorVenda, 102);
    EXPECT_EQ(venda->DescricaoPrecoAtual(), "ATACADO");
    // Both attempts asked for a supervisor, the refused one included. The reason carries the
    // table's number, so the table has to be chosen before the authorisation is requested.
    EXPECT_EQ(Motivos, std::vector<std::string>({"Selecionar tabela de preços 3", "Selecionar tabela de preços 3"}));
}

TEST_F(Precos, DialogoDaTabelaEUltimoVale) {
    TDialogos d;
    // The scripted windows answer in the order given here: the first picks table 3 and confirms,
    // the second cancels.
    d.script.ExpectModal("dlgSelecionarTabela", [](ui::TCustomForm& f) {
        EXPECT_EQ(f.Caption(), "Tabela de Preços");
        auto& dlg = static_cast<TdlgSelecionarTabela&>(f);
        EXPECT_EQ(dlg.lblTabela->Caption(), "Selecione a tabela:");
        dlg.grdTabelas->DataSet()->Locate("CODIGO", rtl::Variant(3));
        dlg.btnOk->Click();
    });
    d.script.ExpectModal("dlgSelecionarTabela", [](ui::TCustomForm& f) {
        static_cast<TdlgSelecionarTabela&>(f).btnCancelar->Click();
    });
    venda->SelecionarTabela();   // a master operator needs no authorisation
    EXPECT_EQ(venda->PrecoAtual(), 3);
    EXPECT_EQ(venda->qryPrecos().FieldByName("CODIGO")->DisplayText(), "00003");
    venda->SelecionarTabela();   // cancelled: the table stays
    EXPECT_EQ(venda->PrecoAtual(), 3);
    ExecutarSQL("insert into VALE (NUMERO, RESPONSAVEL, VALOR) values (7, 101, 5)");
    ExecutarSQL("insert into VALE (NUMERO, RESPONSAVEL, VALOR) values (9, 102, 5)");
    // The last voucher is counted per person: 101 gets 7 although 9 is the highest number in the
    // table, and someone without vouchers gets 0.
    EXPECT_EQ(venda->GetNumUltimoVale(101), 7);
    EXPECT_EQ(venda->GetNumUltimoVale(103), 0);
    ExecutarSQL("delete from VALE");
}

// ---- Discounts and totals ----------------------------------------------------------------------

class Totais : public VendaTeste {};

TEST_F(Totais, ValorTotalDoItemPelaForma) {
    struct Caso {
        const char* forma;
        double quant, preco, esperado;
    };
    // Form 1 cuts to cents and form 0 rounds: 3 x 3.3333 = 9.9999 gives 9.99 or 10.00. Text that
    // is not a number behaves as form 1, and the unknown number 2 gives zero. The 2.6 x 1000 case
    // guards the cut, since a product held a hair under 2600 in binary would lose a cent.
    for (const Caso& c : {Caso{"1", 3, 3.3333, 9.99}, Caso{"0", 3, 3.3333, 10.00}, Caso{"1", 0.333, 10, 3.33},
                          Caso{"0", 0.333, 10, 3.33}, Caso{"2", 3, 3.3333, 0}, Caso{"x", 3, 3.3333, 9.99},
                          Caso{"1", 2.6, 1000, 2600}}) {
        // Works whether or not the setting exists yet. The new value must take effect at the very
        // next calculation, so a copy kept from start-up would fail here.
        ExecutarSQL(std::string("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                                "('vendas.forma_calculo_valor_total', 0, '") +
                    c.forma + "') matching (NOME)");
        EXPECT_EQ(venda->CalcularValorTotalItem(c.quant, C(c.preco)), C(c.esperado))
            << c.forma << " " << c.quant << " x " << c.preco;
    }
}

TEST_F(Totais, DescontosNosDoisSentidosERateio) {
    Abrir();
    Item("P1", 1, C(50));
    venda->cdsItemVenda.Edit();
    // Entering the amount fills in the percentage, 5 of 50 = 10 %. The sale's discount is checked
    // after the Post, and the subtotal stays at 50 because it is kept before discounts.
    I("VDESCONTO").SetAsCurrency(Currency(5));
    EXPECT_DOUBLE_EQ(I("PDESCONTO").AsFloat(), 10);
    venda->cdsItemVenda.Post();
    EXPECT_EQ(V("VDESCONTO").AsCurrency(), Currency(5));
    EXPECT_EQ(V("SUBTOTAL").AsCurrency(), Currency(50));
    venda->CancelarVenda();

    Abrir();
    Item("P3", 1, C(33.33));
    Item("P3", 1, C(33.33));
    Item("P3", 1, C(33.34));
    V("VDESCONTO").SetAsCurrency(Currency(10));
    std::vector<Currency> partes;
    for (venda->cdsItemVenda.First(); !venda->cdsItemVenda.Eof(); venda->cdsItemVenda.Next())
        partes.push_back(I("VDESCONTO").AsCurrency());
    // Each third of 10.00 rounds to 3.33, which would leave a cent over. Rounding the running
    // share gives 3.33, 6.67 and 10.00, and the differences are these three parts, so they add up
    // to the discount exactly.
    EXPECT_EQ(partes, std::vector<Currency>({C(3.33), C(3.34), C(3.33)}));
    EXPECT_EQ(V("VDESCONTO").AsCurrency(), Currency(10));
    EXPECT_DOUBLE_EQ(V("PDESCONTO").AsFloat(), 10);
    V("PDESCONTO").SetAsFloat(12.345);
    // 12.345 % of 100.00 falls on half a cent, and the expected result is the lower one.
    EXPECT_EQ(V("VDESCONTO").AsCurrency(), C(12.34));
    // Deleting an item takes exactly its values off the totals.
    venda->cdsItemVenda.First();
    // Item and sale values are copied before the deletion, while the cursor stands on item 1;
    // afterwards that row is gone. The sale's discount must drop by this item's part alone,
    // without being spread again over the items that remain.
    const Currency total = I("VALORTOTAL").AsCurrency(), comissao = I("VALOR_COMISSAO").AsCurrency(),
                   desconto = I("VDESCONTO").AsCurrency();
    const Currency sub = V("SUBTOTAL").AsCurrency(), com = V("TOTALVCOM").AsCurrency(),
                   desc = V("VDESCONTO").AsCurrency();
    ASSERT_TRUE(venda->ExcluirItemVenda(1));
    EXPECT_EQ(V("SUBTOTAL").AsCurrency(), sub - total);
    EXPECT_EQ(V("TOTALVCOM").AsCurrency(), com - comissao);
    EXPECT_EQ(V("VDESCONTO").AsCurrency(), desc - desconto);
}

TEST_F(Totais, LimiteDeDescontoESupervisor) {
    Abrir();
    Item("P1", 10, Currency(10));
    // The item is worth 100.00, so amounts and percentages are the same number in this test. A
    // discount of the whole sale is refused outright, and the field must fall back to its previous
    // value.
    EXPECT_THROW(V("VDESCONTO").SetAsCurrency(Currency(100)), rtl::Exception);   // 100 %
    EXPECT_EQ(V("VDESCONTO").AsCurrency(), Currency());
    Usuario.Master = 0;
    Usuario.LimiteDescVenda = 5;
    Autorizadores = {102};   // limit 10 %
    // 6 % is over the operator's 5 % but within the 10 % of supervisor 102, whose code is kept
    // with the sale.
    V("VDESCONTO").SetAsCurrency(Currency(6));
    EXPECT_EQ(Motivos, std::vector<std::string>({"Conceder desconto [6%]"}));
    EXPECT_EQ(CodSupervisorVenda, 102);
    Autorizadores = {103};   // limit 5 %
    // A supervisor's own limit counts as well: 103 stops at 5 %, so 7 % is refused and the 6.00
    // granted before stays.
    EXPECT_THROW(V("VDESCONTO").SetAsCurrency(Currency(7)), rtl::Exception);
    EXPECT_EQ(V("VDESCONTO").AsCurrency(), Currency(6));
    try {
        V("VDESCONTO").SetAsCurrency(Currency(100));
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Desconto inválido");
    }
}

TEST_F(Totais, ConferenciaDosTotais) {
    Abrir();
    Item("P1", 2, Currency(10));
    Item("P2", 1, C(9.99));
    const size_t antes = Log().size();
    venda->ConferirTotaisVenda();
    EXPECT_EQ(Log().size(), antes);   // right totals: no line
    // Spoils the subtotal behind the rules' back. The check has to rebuild it from the items, 2 x
    // 10.00 + 9.99 = 29.99, and log that it did.
    venda->AtualizarCampoSemOnChange(V("SUBTOTAL"), rtl::Variant(Currency(1)));
    venda->ConferirTotaisVenda();
    EXPECT_EQ(V("SUBTOTAL").AsCurrency(), C(29.99));
    EXPECT_TRUE(LogContem("Fazendo recálculo dos totais do pedido #" + V("NUMERO").AsString()));
    // Commission of the sale: 1.00 over 3.00.
    venda->AtualizarCampoSemOnChange(V("SUBTOTAL"), rtl::Variant(Currency(3)));
    venda->AtualizarCampoSemOnChange(V("TOTALVCOM"), rtl::Variant(Currency(1)));
    // Clears the discount so that it cannot shift the base of 3.00.
    venda->AtualizarCampoSemOnChange(V("VDESCONTO"), rtl::Variant(Currency()));
    venda->AtualizarPercentualComissaoVenda();
    // One third is kept as a percentage with three decimals.
    EXPECT_DOUBLE_EQ(V("PCOMISSAO").AsFloat(), 33.333);
}

}  // namespace
