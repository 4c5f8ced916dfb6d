/*
 * Seeds one database per process and gives every test a reset module on top of it. BaseVendas
 * inserts the fixed rows once; SetUp then clears what earlier sales left, restores the user and
 * the parameters it names, registers the callbacks and makes the module last. A test builds an
 * order with NovaVenda and NovoItem, saves it through dm and reads the stored result with Texto,
 * Numero and Estoque. Authorisations run through two lists: Respostas holds the answers queued
 * beforehand, and Pedidos records what was asked. TearDown takes the module and callbacks away and
 * fails the test if an answer was left over.
 */
#pragma once
// The sale tests' database: the schema with a company, a seller, clients,
// products with stock, payment terms and a card payment method; the
// scripted supervisor dialog; and a sale module on that database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "business/sales/VendasDados.h"
#include "common/MenuPrincipal.h"
#include "common/MenuPrincipalTeste.h"
#include "common/PastasTeste.h"
#include "common/Usuario.h"
#include "framework/CadastroTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/ui/UiTest.h"

namespace quarv::teste {

// The menu item's screen made on the test's own module.
template <class TJanela, class TModulo>
void TelaNoModulo(std::string_view Item, TModulo* Modulo) {
    // The factory keeps the bare Modulo pointer and uses it whenever the screen is opened, so the
    // module has to outlive the opening of that screen.
    RegistrarTela(Item, TTela{&typeid(TJanela),
                              [Modulo](ui::TComponent* dono) -> ui::TCustomForm* {
                                  return ui::New<TJanela>(dono, Modulo, false);
                              },
                              {}});
}

// An amount in reais.
inline rtl::Currency Reais(double v) { return rtl::Currency::FromDouble(v); }

// The quotes are part of the result, so callers join it straight into the SQL: 28 February 2027
// gives '2027-02-28'. The time of day is dropped.
inline std::string DataSQL(rtl::TDateTime d) { return "'" + rtl::FormatDateTime("yyyy-mm-dd", d) + "'"; }

// The seeded rows outlive the test that first asks for them, and later tests in the process share
// them. A test that adds fixed rows of its own should therefore be able to run over existing ones,
// or remove them.
inline db::TIBDatabase& BaseVendas() {
    db::TIBDatabase& bd = BaseCadastro();
    static bool criada = false;
    if (!criada) {
        // The purchase is dated ten days back so that its stock already counts yesterday.
        // ConferirVendaAPrazoDeTres relies on it: 10 P1 yesterday, 7 after today's sale of 3.
        const std::string antes = DataSQL(rtl::IncDay(rtl::Date(), -10));
        // Tests work their expected figures from these rows, so a changed price, quantity or rate
        // breaks sums elsewhere. Two P2 at 50 and one P3 at 33.33, for example, make the 133.33
        // checked for a pair of orders.
        Executar(bd, {
            "update PARAMETROS set TIPOCOMI = 'F', LANCCOMPAG = 'S', RECAUTOGEN = 1, AVISOESTBAIXO = 'S', "
            "DECFIXOPVENDA = 2, FPV_PADRAO = 1, FPP_PADRAO = 5, PADTIPOSAIDA = 'V', ALTERACOMI = 'N', IMPCOMP = 'N' "
            "where EMPRESA = 1",
            "insert into SECOES (CODIGO, DESCRICAO, COMISSAOREL) values (1, 'GERAL', 100)",
            "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1)",
            "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('CX', 'CAIXA', 12)",
            "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (101, 'VENDEDORA ANA', 0)",
            "insert into FUNCIONARIOS (CODIGO, MATRICULA, VENDEDOR, USUARIO, MASTER, COMISSAOV, COMISSAOVD, "
            "COMISSAOP, COMISSAOPD, COMISSAOPR, COMISSAOS) values (101, 'ANA', 'S', 'S', 0, 4, 3, 5, 5, 1, 10)",
            "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (102, 'GERENTE BETO', 0)",
            "insert into FUNCIONARIOS (CODIGO, MATRICULA, VENDEDOR, USUARIO, MASTER) values (102, 'BETO', 'N', 'S', 1)",
            "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO) values (201, 'CLIENTE CARLOS', "
            "'11144477735', 0)",
            "insert into CLIENTES (CODIGO, SITUACAO, LIMITE) values (201, 'P', 0)",
            "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (202, 'CLIENTE DORA', 0)",
            // A balance brought from before (no movement here makes it).
            "execute procedure SP_SALDO_PESSOA_SOMAR 202, -300",
            "insert into CLIENTES (CODIGO, SITUACAO, LIMITE) values (202, 'P', 1000)",
            "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (900, 'FORNECEDOR', 0)",
            "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PVISTA, "
            "PCOMPRA, ESTOQUEMIN) values ('P1', 'CAL HIDRATADA 20KG', 1, 'UN', 1, 900, 10, 6, 2)",
            "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PVISTA, "
            "PCOMPRA) values ('P2', 'ARGAMASSA', 1, 'UN', 1, 900, 50, 30)",
            "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PVISTA, "
            "PCOMPRA, TIPO) values ('SERV', 'MAO DE OBRA', 1, 'UN', 1, 900, 100, 0, 9)",
            "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PVISTA, "
            "PCOMPRA) values ('P3', 'PREGO', 1, 'UN', 1, 900, 33.33, 10)",
            "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (1, 'CP', 900, " + antes + ")",
            // The entry above took the first number a new entry would.
            "set generator GEN_COMPRA_NUMPEDIDO to 1",
            "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL) "
            "values (1, 1, 'P1', 10, 'UN', 1, 60)",
            "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL) "
            "values (1, 2, 'P2', 100, 'UN', 1, 3000)",
            "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL) "
            "values (1, 3, 'P3', 100, 'UN', 1, 1000)",
            "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS, COMISSAO_RELATIVA) values "
            "(1, 'A VISTA', 'V  ', 0, 'S', 100)",
            "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS, COMISSAO_RELATIVA) values "
            "(2, '30/60/90', 'P  ', 3, 'S', 100)",
            "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (2, 1, 1, 0)",
            "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (2, 2, 2, 0)",
            "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (2, 3, 3, 0)",
            "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS, ENTRADA, COMISSAO_RELATIVA) values "
            "(3, 'ENTRADA + 30', 'P  ', 1, 'S', 'S', 100)",
            "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (3, 1, 1, 0)",
            "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS, COMISSAO_RELATIVA) values "
            "(4, '30/60', 'P  ', 2, 'S', 100)",
            "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (4, 1, 1, 0)",
            "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (4, 2, 2, 0)",
            // Besides the built-in methods (1 cash into the cash desk 99999, 5 on term).
            "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA) values (10, 'CARTAO', 1, 0, 99999)",
        });
        // Set only after the whole list has run, so a seed that throws is not taken as done.
        criada = true;
    }
    return bd;
}

// A sale module on the test database; the user is a master seller unless a
// test says otherwise; the supervisor dialog answers from Autorizadores.
class VendasTeste : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        bd = &BaseVendas();
        // The absolute figures that tests check, such as 7 P1 left of 10, count on no earlier sale
        // remaining. The parameters named here go back to their usual values, so a test may set
        // LANCCOMPAG to 'N' without touching the next one. Parameters not named here, and added
        // products or payment methods, stay as a test left them.
        Executar(*bd, {"delete from RECEBIMENTOS", "delete from RECEBER", "delete from PAGAR", "delete from VENDAS",
                       "delete from LOG_TABELAS", "delete from CONFIGURACAO where NOME starting with 'vendas.'",
                       "update PARAMETROS set LANCCOMPAG = 'S', RECAUTOGEN = 1, AVISOESTBAIXO = 'S', MAXITVENDA = 0 "
                       "where EMPRESA = 1"});
        // Usuario is shared by the whole process; clearing it first drops rights that an earlier
        // test granted.
        LimparUsuario(Usuario);
        Usuario.Codigo = 101;
        Usuario.Nome = "VENDEDORA ANA";
        Usuario.Master = 1;
        Pedidos.clear();
        // Stands in for the supervisor dialog and takes one queued answer per request, in the
        // order they were queued. It captures the fixture, which is why TearDown must unregister
        // it.
        RegistrarDialogoAutorizacaoVenda([this](const TPedidoAutorizacao& p, TUsuario& quem, bool& atrasou) {
            // Recorded before the answer is looked up, so even an unexpected request can be
            // inspected in Pedidos.
            Pedidos.push_back(p);
            // With no answer queued the test is marked as failed but keeps running, and the module
            // sees a refusal.
            if (Respostas.empty()) {
                ADD_FAILURE() << "unexpected authorisation: " << p.Texto;
                return false;
            }
            // Copied, because the erase below destroys the element.
            const TResposta r = Respostas.front();
            Respostas.erase(Respostas.begin());
            quem = r.Autorizador;
            atrasou = r.Atrasar;
            // True means only that somebody was identified, not that they have the right.
            // SemDireitos, with code 103, also gives true, so judging the rights is left to the
            // caller.
            return quem.Codigo > 0;
        });
        RegistrarFecharVenda(nullptr);
        dm = ui::New<TDMVendas>(nullptr, bd);
    }
    void TearDown() override {
        // The module goes first, while the callbacks and the user it was made with are still in
        // place.
        ui::Free(dm);
        RegistrarDialogoAutorizacaoVenda(nullptr);
        RegistrarFecharVenda(nullptr);
        // A queued answer that nobody consumed means the module skipped an authorisation the test
        // expected.
        EXPECT_TRUE(Respostas.empty()) << "authorisations never asked";
        LimparUsuario(Usuario);
        ui::UiTest::TearDown();
    }
    // A non-master user who may see every client and seller and change
    // every kind of order.
    void UsuarioComum() {
        // Changes only the rights: the user is still seller 101. Call it in the test body, since
        // SetUp makes the user a master again.
        Usuario.Master = 0;
        Usuario.ConsultarOutrosClientes = 1;
        Usuario.ConsultarOutrosVendedores = 1;
        Usuario.AlterarVenda = true;
        Usuario.AlterarOS = 1;
        Usuario.AlterarOrcamentoPrevenda = 1;
    }
    // One scripted answer: who authorises, and whether the dialog reports a delay through atrasou.
    struct TResposta {
        TUsuario Autorizador;
        bool Atrasar = false;
    };
    // Queue one answer for each authorisation expected, before the action that asks for it.
    void Autoriza(TUsuario quem) { Respostas.push_back({std::move(quem), false}); }
    void Atrasa() { Respostas.push_back({TUsuario(), true}); }
    // The same code, name and master flag as the manager that BaseVendas inserts as 102.
    static TUsuario Supervisor() {
        TUsuario u;
        u.Codigo = 102;
        u.Nome = "GERENTE BETO";
        u.Master = 1;
        return u;
    }
    // Identified but given no rights here; 103 is not among the people BaseVendas inserts.
    static TUsuario SemDireitos() {
        TUsuario u;
        u.Codigo = 103;
        return u;
    }

    // Reads the row the table is on now, so the same call gives another order's value after a
    // Localizar or a Novo.
    db::TField& Cab(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    db::TField& Item(const char* c) { return *dm->TabelaDetalhe.FieldByName(c); }
    // Leaves the order open and unsaved: the caller adds items and then ends it with Gravar or
    // Desistir.
    void NovaVenda(int cliente, int prazo, const char* tipo = "V") {
        dm->Novo();
        Cab("CLIENTE").SetAsInteger(cliente);
        // Compared as std::string because two char pointers would compare addresses. For "V" the
        // type that Novo gave is left alone.
        if (std::string(tipo) != "V") Cab("TIPO").SetAsString(tipo);
        Cab("PRAZO").SetAsInteger(prazo);
    }
    // Needs an order in edit, as NovaVenda leaves it. The product is set before the quantity, and
    // Post ends the row so that the next call can append another.
    void NovoItem(const char* produto, double quant) {
        dm->TabelaDetalhe.Append();
        Item("PRODUTO").SetAsString(produto);
        Item("QUANT").SetAsFloat(quant);
        dm->TabelaDetalhe.Post();
    }
    std::string Texto(const std::string& sql) { return Valor(*bd, sql); }
    // Accepts a decimal comma or point: "1,35" gives 1.35. The text must have no thousands
    // separators. Empty text counts as 0, so an expected 0 does not prove that a value was stored.
    double Numero(const std::string& sql) {
        std::string v = Texto(sql);
        for (char& c : v)
            if (c == ',') c = '.';
        return v.empty() ? 0 : rtl::TextToNumber(v);
    }
    double Estoque(const std::string& produto) {
        return Numero("select ESTOQUEC from PRODUTOS where CODIGO = '" + produto + "'");
    }
    // A stored term sale of 3 P1 (10 in stock) at 27.00 in three instalments:
    // the stock and yesterday's, the receivables, the audit rows and the
    // seller's commission payable (5 % of the net total).
    void ConferirVendaAPrazoDeTres(int numero) {
        // Expects the sale to be the only one of P1 since SetUp and to be made today, because the
        // stock figures are absolute.
        const std::string num = std::to_string(numero);
        EXPECT_EQ(Estoque("P1"), 7);
        EXPECT_EQ(Numero("select ESTOQUE from SP_ESTOQUEPRO('P', " + DataSQL(rtl::IncDay(rtl::Date(), -1)) +
                         ", 'P1', null, null, null, 'S', 'S', 'S')"),
                  10)
            << "yesterday's stock";
        // Count and sum are compared as one text, with the four decimals the sum comes with. Three
        // P1 at 10 would be 30.00, so 27.00 also shows that 3.00 was taken off.
        EXPECT_EQ(Texto("select count(*) || '/' || sum(VALOR) from RECEBER where NUMFATURA = " + num), "3/27.0000");
        EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'VENDAS' and TIPO = 'I' and CHAVE = '" + num +
                        "'"),
                  "1");
        EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'RECEBER' and JUSTIFICATIVA = 'Pedido nº " +
                        num + "'"),
                  "3");
        // Follows the payable's id stored in the sale, so the link is checked along with the
        // amount: 27.00 x 5 % = 1.35.
        EXPECT_EQ(Numero("select VALOR from PAGAR where ID = (select COMISSAO_PAGAR_ID from VENDAS where NUMERO = " +
                         num + ")"),
                  1.35);
    }

    TPastasTemporarias pastas;
    // Points to the shared database and is not freed here; dm belongs to the test and is freed in
    // TearDown.
    db::TIBDatabase* bd = nullptr;
    TDMVendas* dm = nullptr;
    std::vector<TPedidoAutorizacao> Pedidos;
    std::vector<TResposta> Respostas;
};

}  // namespace quarv::teste
