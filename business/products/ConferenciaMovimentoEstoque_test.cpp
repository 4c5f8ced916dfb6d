// Stock-movement checking: the readings spread over the movement's lines,
// the refusal of another checker, closing and cancelling.
#include <gtest/gtest.h>

#include "business/products/ConferenciaMovimentoEstoqueDados.h"
#include "business/products/ConferenciaMovimentoEstoqueLista.h"
#include "common/MenuPrincipal.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "business/products/ProdutosDados.h"
#include "business/products/ProdutosTeste.h"
#include "business/products/RelatorioProdutosTeste.h"
#include "business/products/UnitSEEtiqProdutos.h"
#include "business/products/filtroEtiqueta.h"
#include "framework/DialogosEdicao.h"
#include "framework/InterfacesPessoas.h"
#include "framework/filtroFuncionario.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Spin.h"
#include "registers/ServicosPessoas.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "schema/EsquemaTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

using namespace quarv;

namespace {

// A sale of two lines of one product (10 and 5), to client 56 (also the
// seller and an employee, as is 57), with its address.
void DadosConferencia(db::TIBDatabase& bd) {
    // Rows are removed children first: totals, then check items, then the checks, and ITVENDA
    // before VENDAS, so references between them cannot block the deletes. People, products, cities
    // and addresses use "update or insert ... matching" instead, which lets the function run again
    // over data already there. Clearing the 'conferencia_movimento_estoque.' settings makes each
    // test start with adding products not allowed and no label layout remembered. CF-1 has a
    // barcode and is in the sale; CF-2 is registered but is in no line of it.
    teste::Executar(bd, {
        "delete from TOTAIS_CONFERENCIA_MOV_ESTOQUE", "delete from ITEM_CONFERENCIA_MOV_ESTOQUE",
        "delete from CONFERENCIA_MOV_ESTOQUE",
        "delete from CONFIGURACAO where NOME starting with 'conferencia_movimento_estoque.'",
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (56, 'CONFERENTE UM', 0) "
        "matching (CODIGO)",
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (57, 'CONFERENTE DOIS', 0) "
        "matching (CODIGO)",
        "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PVISTA, "
        "CODIGO_BARRAS) values ('CF-1', 'ARRUELA LISA', 1, 'UN', 1, 7001, 1, '7890000000116') matching (CODIGO)",
        "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PVISTA) values "
        "('CF-2', 'PORCA BORBOLETA', 1, 'UN', 1, 7001, 1) matching (CODIGO)",
        "delete from ITVENDA where NUMERO = -910", "delete from VENDAS where NUMERO = -910",
        "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, HORA, CLIENTE, FUNCIONARIO, TOTALGERAL, TIPO_ENTREGA) values "
        "(1, -910, 'V', current_date, '10:30', 56, 56, 15, 0)",
        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) values "
        "(-910, 1, 'CF-1', 10, 'UN', 1, 1, 10)",
        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) values "
        "(-910, 2, 'CF-1', 5, 'UN', 1, 1, 5)",
        // The checkers are employees; the client lives in Campinas.
        "update or insert into FUNCIONARIOS (CODIGO) values (56) matching (CODIGO)",
        "update or insert into FUNCIONARIOS (CODIGO) values (57) matching (CODIGO)",
        "update or insert into CIDADES (CODIGO, CIDADE, UF) values (99910, 'CAMPINAS', 'SP') matching (CODIGO)",
        "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (-910, 'RUA DAS "
        "FLORES', '12', 'CENTRO', '13010-000', 99910) matching (ID)",
        "update PESSOAS set ENDERECO = -910 where CODIGO = 56",
    });
}

// Fixture for the checks made through the data module and the dialogs. The logged user is the
// global Usuario, so a test plays a second checker by changing Usuario.Codigo before it makes
// another module.
class Conferencia : public teste::TesteProdutos {
protected:
    // The base set-up comes first, because what follows works on its bd. The main database is
    // registered as a function that reads bd when called.
    void SetUp() override {
        teste::TesteProdutos::SetUp();
        RegistrarBancoPrincipal([this] { return bd; });
        DadosConferencia(*bd);
        // User 56 is also the client and the seller of sale -910, so the same code turns up in all
        // three roles in the texts expected below. Master is 0 so that no test passes by being a
        // MASTER.
        Usuario.Codigo = 56;
        Usuario.Master = 0;
    }
    // The authorisation hook may hold references to locals of a test that has ended, and the
    // database function captures this fixture. Both are global, so they are cleared before the
    // base takes its part down.
    void TearDown() override {
        RegistrarAutorizacaoProdutos(nullptr);
        RegistrarBancoPrincipal({});
        teste::TesteProdutos::TearDown();
    }
    // A null banco means the fixture's bd; the two-station test passes its own connections.
    // Confirmar answers yes, so starting a check does not stop at the question; a test that wants
    // the text or a refusal replaces it after this call.
    std::unique_ptr<TDMConferenciaMovimentoEstoque> Modulo(db::TIBDatabase* banco = nullptr) {
        auto dm = std::make_unique<TDMConferenciaMovimentoEstoque>(banco ? banco : bd);
        dm->Confirmar = [](const std::string&) { return true; };
        return dm;
    }
    // The measured quantities in line order, joined by one space: "10 2" is 10 on the first line
    // and 2 on the second. Comparing the whole string shows both the amounts and which line
    // received them.
    static std::string Aferidas(const TDMConferenciaMovimentoEstoque& dm) {
        std::string s;
        for (const TLinhaConferencia& l : dm.Linhas()) s += (s.empty() ? "" : " ") + rtl::FloatToStr(l.Aferida);
        return s;
    }
    std::string Texto(const std::string& sql) { return teste::Valor(*bd, sql); }
};

TEST_F(Conferencia, LeiturasEspalhadasPelasLinhasDaVenda) {
    auto dm = Modulo();
    std::string pergunta;
    // Replaces the automatic yes to keep the question's text, so the origin, the number and the
    // recipient shown to the user can be checked below.
    dm->Confirmar = [&](const std::string& t) {
        pergunta = t;
        return true;
    };
    ASSERT_TRUE(dm->IniciarConferencia(tmcVenda, -910));
    EXPECT_NE(pergunta.find("Origem: VENDA\r\nNúmero: -910"), std::string::npos) << pergunta;
    EXPECT_NE(pergunta.find("Destinatário: 00056 - CONFERENTE UM"), std::string::npos) << pergunta;
    ASSERT_EQ(dm->Linhas().size(), 2u);
    // The lines expect 10 and 5. The first takes its full 10 and the remaining 2 go to the second.
    dm->RegistrarLeitura("12*CF-1", false);
    EXPECT_EQ(Aferidas(*dm), "10 2");
    // The barcode finds the same product as its code. The second line has room for 3 (2 to 5); the
    // other 2 exceed what the sale expects and are put on the first line, 10 to 12. An excess is
    // thus recorded, not refused.
    dm->RegistrarLeitura("5*7890000000116", false);
    EXPECT_EQ(Aferidas(*dm), "12 5");
    // Removal also starts at the first line: 12 - 3 = 9, and the second line keeps its 5.
    dm->RegistrarLeitura("3*CF-1", true);
    EXPECT_EQ(Aferidas(*dm), "9 5");
    // Bad readings change nothing.
    for (const auto& [texto, remover, erro] :
         {std::tuple{"20*CF-1", true, "Não é possível remover além da quantidade atual"},
          std::tuple{"CF-2", false, "Produto 'CF-2' não encontrado"},
          std::tuple{"x*CF-1", false, "Quantidade inválida"}}) {
        // The lines hold 9 + 5 = 14, so removing 20 is refused whole and not cut down to 14. CF-2
        // exists as a product but is not in this sale, and the setting that would let it be added
        // is not set. "x" cannot be read as a quantity.
        EXPECT_EQ(teste::Erro([&] { dm->RegistrarLeitura(texto, remover); }), erro) << texto;
        EXPECT_EQ(Aferidas(*dm), "9 5") << texto;
    }
    // Each reading was committed: a new module resumes the check as it is.
    auto outro = Modulo();
    // The user is still 56, the one who started the check, so it is resumed under the same ID and
    // not refused.
    ASSERT_TRUE(outro->IniciarConferencia(tmcVenda, -910));
    EXPECT_EQ(outro->ID(), dm->ID());
    EXPECT_EQ(Aferidas(*outro), "9 5");
    // Totals are kept by product, not by line: the two CF-1 lines become one row, expecting 10 + 5
    // = 15 and measuring 9 + 5 = 14.
    ASSERT_EQ(outro->Totais().size(), 1u);
    EXPECT_DOUBLE_EQ(outro->Totais()[0].Prevista, 15);
    EXPECT_DOUBLE_EQ(outro->Totais()[0].Aferida, 14);
}

TEST_F(Conferencia, ProdutoForaDoMovimentoAdicionadoQuandoPermitidoERemovidoApaga) {
    // Set before the module is made and the check started, so the setting is in place whenever it
    // is read.
    teste::Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                          "('conferencia_movimento_estoque.permitir_adicionar', 1, '1') matching (NOME)"});
    auto dm = Modulo();
    ASSERT_TRUE(dm->IniciarConferencia(tmcVenda, -910));
    dm->RegistrarLeitura("2*CF-2", false);
    ASSERT_EQ(dm->Linhas().size(), 3u);
    // The added line takes the next item number after the sale's two and expects 0, since nothing
    // in the sale asks for it.
    EXPECT_EQ(dm->Linhas()[2].Item, 3);
    EXPECT_DOUBLE_EQ(dm->Linhas()[2].Prevista, 0);
    // Taking back the whole 2 deletes the line, because it was there only for the readings. A line
    // of the sale stays in the list when nothing is measured on it.
    dm->RegistrarLeitura("2*CF-2", true);
    EXPECT_EQ(dm->Linhas().size(), 2u);
}

TEST_F(Conferencia, OutroConferenteRecusadoEConfirmacaoNegadaNadaGrava) {
    auto dm = Modulo();
    dm->Confirmar = [](const std::string&) { return false; };
    EXPECT_FALSE(dm->IniciarConferencia(tmcVenda, -910));
    // An exact count works here because DadosConferencia emptied the table; declining the question
    // must not leave even a header row.
    EXPECT_EQ(Texto("select count(*) from CONFERENCIA_MOV_ESTOQUE"), "0");
    dm = Modulo();
    ASSERT_TRUE(dm->IniciarConferencia(tmcVenda, -910));
    // Changes the logged user while the first module still holds the open check. The refusal names
    // the checker who started it, with the code padded to five digits: 56 becomes 00056.
    Usuario.Codigo = 57;
    auto outro = Modulo();
    EXPECT_EQ(teste::Erro([&] { outro->IniciarConferencia(tmcVenda, -910); }),
              "Conferência já iniciada pelo usuário 00056:CONFERENTE UM");
}

TEST_F(Conferencia, EncerrarPedeVolumesEAutorizacaoDaDiferenca) {
    auto dm = Modulo();
    ASSERT_TRUE(dm->IniciarConferencia(tmcVenda, -910));
    // 14 of the 15 expected leaves a difference of 1, which is what makes closing ask for an
    // authorisation.
    dm->RegistrarLeitura("14*CF-1", false);
    // The volumes are asked for before the authorisation: no authoriser is registered yet, and the
    // error is the one about volumes.
    EXPECT_EQ(teste::Erro([&] { dm->FinalizarConferencia(); }), "Informe a quantidade de volumes");
    dm->SetQuantidadeVolumes(2);
    bool pode = false;
    std::string pedido;
    // Stands for the authorisation dialog: it keeps the description it was given and answers as
    // user 9. The variable pode is captured by reference, so the same hook refuses first and
    // accepts after pode is changed.
    RegistrarAutorizacaoProdutos([&](const std::string& d, const std::string&, TUsuario& a) {
        pedido = d;
        a.Codigo = 9;
        a.LiberarSEst = pode;
        return 9;
    });
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk);
    EXPECT_FALSE(dm->FinalizarConferencia());
    EXPECT_EQ(pedido, "Conferência de movimento de estoque " + std::to_string(dm->ID()) + " com diferença");
    // A refused authorisation returns false without an exception and leaves the check open, so the
    // same module can try to close it again.
    EXPECT_TRUE(dm->ConferenciaAberta());
    pode = true;
    EXPECT_TRUE(dm->FinalizarConferencia());
    const std::string id = std::to_string(dm->ID());
    // Situation 1 is a closed check, followed by its 2 volumes. The value is read from the table
    // to show that closing was written there and not just kept in the module.
    EXPECT_EQ(Texto("select SITUACAO || '/' || QUANT_VOLUMES from CONFERENCIA_MOV_ESTOQUE where ID = " + id), "1/2");
    // A closed check is the one found again; a cancelled one is not.
    auto outro = Modulo();
    ASSERT_TRUE(outro->IniciarConferencia(tmcVenda, -910));
    EXPECT_EQ(outro->ID(), dm->ID());
    EXPECT_FALSE(outro->ConferenciaAberta());
    // A closed check can still be cancelled; a cancelled one cannot be cancelled twice. After that
    // LocalizarConferencia returns 0, its answer when no check is found for the movement.
    EXPECT_TRUE(outro->CancelarConferencia());
    EXPECT_EQ(teste::Erro([&] { outro->CancelarConferencia(); }), "Conferência atual já está cancelada");
    EXPECT_EQ(outro->LocalizarConferencia(tmcVenda, -910), 0);
}

TEST_F(Conferencia, RemessaEEntradaDVDoMesmoNumeroTemConferenciasProprias) {
    // The same number, -911, is given to a transfer and to a purchase, each with a different
    // product, so the product on the lines tells which movement a check was built from.
    teste::Executar(*bd, {
        "delete from ITTRANSF where NUMERO = -911", "delete from TRANSFERENCIA where NUMERO = -911",
        "delete from ITCOMPRA where NUMPEDIDO = -911", "delete from COMPRAS where NUMPEDIDO = -911",
        "insert into TRANSFERENCIA (NUMERO, TIPO, DATA_ENTRADA_SAIDA, PESSOA) values (-911, 'R', current_date, 56)",
        "insert into ITTRANSF (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (-911, 1, 'CF-1', 3, "
        "'UN', 1)",
        "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (-911, 'DV', 7001, current_date)",
        "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (-911, 1, 'CF-2', 4, "
        "'UN', 1)",
    });
    auto remessa = Modulo();
    ASSERT_TRUE(remessa->IniciarConferencia(tmcRemessa, -911));
    auto entrada = Modulo();
    ASSERT_TRUE(entrada->IniciarConferencia(tmcEntradaDV, -911));
    // The kind of movement is part of what identifies a check. If it were looked up by number
    // alone, the second start would resume the transfer's check and show CF-1.
    EXPECT_NE(remessa->ID(), entrada->ID());
    ASSERT_EQ(entrada->Linhas().size(), 1u);
    EXPECT_EQ(entrada->Linhas()[0].Produto, "CF-2");
    EXPECT_EQ(remessa->Linhas()[0].Produto, "CF-1");
}

TEST_F(Conferencia, ListaDePendentesComSituacaoEDatasVizinhas) {
    // A sale on an old date, 2020-01-02, gives the search for neighbouring dates a known day to
    // find.
    teste::Executar(*bd, {"delete from ITVENDA where NUMERO = -912", "delete from VENDAS where NUMERO = -912",
                          "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, TOTALGERAL, TIPO_ENTREGA) "
                          "values (1, -912, 'V', '2020-01-02', 56, 56, 7, 0)"});
    TFiltroPendentes f;
    f.Data = rtl::Date();
    f.Numero = -910;
    auto lista = MovimentosPendentes(f, bd);
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].Origem, "VENDA");
    EXPECT_EQ(lista[0].HoraFmt, "10:30");
    // The situation is -1 for a movement with no check, 0 once one is open and 1 when it is
    // closed; the steps below go through the three in that order.
    EXPECT_EQ(lista[0].SituacaoConferencia, -1);
    EXPECT_DOUBLE_EQ(lista[0].ValorTotal.ToDouble(), std::stod(Texto("select TOTALGERAL from VENDAS where NUMERO = -910")));
    auto dm = Modulo();
    ASSERT_TRUE(dm->IniciarConferencia(tmcVenda, -910));
    EXPECT_EQ(MovimentosPendentes(f, bd).at(0).SituacaoConferencia, 0);
    // 10 + 5 are read in full, so there is no difference and closing needs no authoriser; none is
    // registered in this test.
    dm->RegistrarLeitura("15*CF-1", false);
    dm->SetQuantidadeVolumes(1);
    ASSERT_TRUE(dm->FinalizarConferencia());
    // A closed check leaves the list unless closed ones are shown.
    EXPECT_TRUE(MovimentosPendentes(f, bd).empty());
    f.Encerradas = true;
    EXPECT_EQ(MovimentosPendentes(f, bd).at(0).SituacaoConferencia, 1);
    // Showing closed checks does not override the kinds: with sales off, the closed sale leaves
    // the list again.
    f.Venda = false;
    EXPECT_TRUE(MovimentosPendentes(f, bd).empty());
    f.Venda = true;
    f.Transferencia = f.Devolucao = f.Entrega = false;
    // The search starts after the date given and stops at the sale of 2020-01-02. The filter still
    // holds number -910 while the sale found is -912, so the number does not narrow this search,
    // only the kinds do.
    EXPECT_DOUBLE_EQ(DataPendentePosterior(f, rtl::EncodeDate(2019, 12, 31), bd), rtl::EncodeDate(2020, 1, 2));
    // With nothing earlier than 1990 the search raises an error and does not return a special
    // date, so a caller has to be ready for the exception.
    EXPECT_EQ(teste::Erro([&] { DataPendenteAnterior(f, rtl::EncodeDate(1990, 1, 1), bd); }),
              "Não há movimento pendente anterior");
}

// Two stations on the test server: the second, of another user, is refused
// the check the first has open, and the refusal names its checker.
TEST_F(Conferencia, SegundaEstacaoRecusadaNaConferenciaAberta) {
    // Two connections to one database on a real server, so that each module sees just what the
    // other has committed.
    db::TIBDatabase bdA, bdB;
    if (!teste::BaseNoServidor("conferencia.fdb", {&bdA, &bdB}))
        GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
    // This database is not the fixture's, so DadosConferencia's rows are not in it. The section,
    // unit, supplier and person come first because the product and the sale refer to them.
    teste::Executar(bdA, {
        "insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL')",
        "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (7001, 'FORNECEDOR UM', 0)",
        "insert into FORNECEDORES (CODIGO) values (7001)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (56, 'CONFERENTE UM', 0)",
        "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PVISTA) values "
        "('CF-1', 'ARRUELA LISA', 1, 'UN', 1, 7001, 1)",
        "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, TOTALGERAL, TIPO_ENTREGA) values "
        "(1, 5, 'V', current_date, 56, 56, 10, 0)",
        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (5, 1, 'CF-1', 10, 'UN', 1)",
    });
    {
        // The inner block destroys both modules before their databases are closed and dropped
        // below.
        auto a = Modulo(&bdA);
        ASSERT_TRUE(a->IniciarConferencia(tmcVenda, 5));
        a->RegistrarLeitura("4*CF-1", false);
        // Modules a and b share one process and one global Usuario, so the user is changed between
        // the two to act as another person at the second station.
        Usuario.Codigo = 57;
        auto b = Modulo(&bdB);
        EXPECT_EQ(teste::Erro([&] { b->IniciarConferencia(tmcVenda, 5); }),
                  "Conferência já iniciada pelo usuário 00056:CONFERENTE UM");
        // Read through the second connection: the 4 units are visible there, so the first
        // station's reading was committed at once, and the refused start added nothing to it.
        EXPECT_EQ(teste::Valor(bdB, "select sum(QUANT_AFERIDA) from ITEM_CONFERENCIA_MOV_ESTOQUE"), "4");
    }
    // Firebird does not drop a database that another connection still has open, so the second one
    // leaves first.
    bdB.Close();
    bdA.DropDatabase();
}

// "Conferência..." from the main menu: the day's list with the sale, its
// timer running, the kinds shown kept for the user and database.
TEST_F(Conferencia, ListaPeloMenu) {
    auto* menu = teste::NovoMenuPrincipal([this] {
        // The form is registered under the menu item's name, and the click below opens it through
        // this function. The function captures the fixture, so LimparRegistrosMenu has to run
        // before the test ends.
        RegistrarTela("Confernciademovimentodeestoque1",
                      TTela{&typeid(TFormConferenciaMovimentoEstoqueListaPendentes),
                            [this](ui::TComponent* dono) -> ui::TCustomForm* {
                                return ui::New<TFormConferenciaMovimentoEstoqueListaPendentes>(dono, bd);
                            },
                            {}});
    });
    menu->Item("Confernciademovimentodeestoque1")->Click();
    auto* f = ui::Screen().FindForm<TFormConferenciaMovimentoEstoqueListaPendentes>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Conferência de movimento");
    // A number it cannot read is refused naming the box, the list as it
    // was; the timer passes it over.
    f->btnAtualizar->Click();
    // The count before the bad number is kept so that the refused update can be shown to leave the
    // rows as they were.
    const int todos = f->cdsPendentes.RecordCount();
    f->edNumero->SetFocus();
    ui::TypeText(f->edNumero, "1,5");
    dialogs->ExpectMessage("'1,5' não é um valor válido para o campo 'Número'", ui::mrOk);
    f->btnAtualizar->Click();
    EXPECT_EQ(f->cdsPendentes.RecordCount(), todos);
    // Calls the timer's handler directly, without waiting 30 seconds. The box still holds "1,5"
    // and no second message is expected, so the handler must pass over the number silently.
    f->tmrPendentes->OnTimer()(f->tmrPendentes);
    f->edNumero->SetText("-910");
    f->btnAtualizar->Click();
    ASSERT_EQ(f->cdsPendentes.RecordCount(), 1);
    EXPECT_EQ(f->cdsPendentes.FieldByName("ORIGEM")->AsString(), "VENDA");
    EXPECT_TRUE(f->tmrPendentes->Enabled());
    // A row opens its check (here resumed) in the check dialog, where a
    // reading is spread over the lines; the timer waits meanwhile.
    auto dm = Modulo();
    ASSERT_TRUE(dm->IniciarConferencia(tmcVenda, -910));
    // The handler is only queued here; it runs inside the double click further down, while the
    // check dialog is open. That is why it can see the timer stopped, and why the timer is tested
    // again after the click returns.
    dialogs->ExpectModal("dlgConferenciaMovimentoEstoque", [&](ui::TCustomForm& janela) {
        auto& d = dynamic_cast<TdlgConferenciaMovimentoEstoque&>(janela);
        EXPECT_FALSE(f->tmrPendentes->Enabled());
        // The number is padded to seven digits after its sign: -910 becomes -0000910.
        EXPECT_EQ(d.lblPedido->Caption(), "PEDIDO Nº -0000910");
        d.edProduto->SetText("12*CF-1");
        d.LerProduto();
        EXPECT_EQ(d.edProduto->Text(), "");
        std::string aferidas;
        for (d.cdsItens.First(); !d.cdsItens.Eof(); d.cdsItens.Next())
            aferidas += d.cdsItens.FieldByName("QUANT_AFERIDA")->AsString() + " ";
        EXPECT_EQ(aferidas, "10 2 ");
        // No button is pressed after this: changing the box is enough to save the volumes, and the
        // 3 is read from the table once the dialog has closed.
        d.edQuantidadeVolumes->SetValue(3);
        EXPECT_EQ(d.lblID->Caption(), "ID: " + std::to_string(dm->ID()));
        janela.Close();
    });
    f->grdPendentes->OnDblClick(f->grdPendentes);
    EXPECT_TRUE(f->tmrPendentes->Enabled());
    EXPECT_EQ(Texto("select QUANT_VOLUMES from CONFERENCIA_MOV_ESTOQUE where ID = " + std::to_string(dm->ID())), "3");
    EXPECT_EQ(f->tmrPendentes->Interval(), 30000u);
    f->chkVenda->SetChecked(false);
    // The kinds shown are saved when the list is refreshed, not when the box changes, so the click
    // on the button must come before the ini file is read.
    f->btnAtualizar->Click();
    EXPECT_EQ(f->cdsPendentes.RecordCount(), 0);
    // The section joins the form's class name and the database's name, which keeps the choices
    // made for one database apart from those for another.
    const std::string secao =
        "TFormConferenciaMovimentoEstoqueListaPendentes." + NomeBaseDadosDe(bd->DatabaseName) + ".";
    // The default passed is true, so false can only come from a value that was written. The next
    // line puts true back, since the ini file may be read by other tests.
    EXPECT_FALSE(GetIniFile().ReadBool(secao, "chkVenda", true));
    GetIniFile().WriteBool(secao, "chkVenda", true);
    f->Close();
    ui::Free(f);
    LimparRegistrosMenu();
}

// The check dialog: the header with the address, seller and checker, the F3
// multiplier used once, the removal mode's caption and colours, the
// collector (an unknown one refused), the notes kept at closing.
TEST_F(Conferencia, DialogoMultiplicadorRemocaoColetadorENotas) {
    RegistrarCadastrosPessoas();
    auto dm = Modulo();
    ASSERT_TRUE(dm->IniciarConferencia(tmcVenda, -910));
    auto* d = ui::New<TdlgConferenciaMovimentoEstoque>(nullptr);
    // The dialog keeps a pointer to the module and does not own it, so dm must outlive d; d is
    // freed at the end of the test, before dm goes. The module is handed over before the number.
    d->SetDM(*dm);
    d->SetNumeroMovimento(-910);
    EXPECT_EQ(d->lblDestinatario->Caption(), "DESTINATÁRIO: 00056 - CONFERENTE UM");
    EXPECT_EQ(d->lblLogradouro->Caption(), "RUA DAS FLORES, 12");
    EXPECT_EQ(d->lblCidade->Caption(), "CEP 13010-000 - CAMPINAS/SP");
    EXPECT_EQ(d->frameVendedor->GetCodigo(), 56);
    EXPECT_EQ(d->frameVendedor->Descricao(), "CONFERENTE UM");
    EXPECT_EQ(d->frameConferente->GetCodigo(), 56);
    EXPECT_FALSE(d->btnImprimirEtiquetas->Enabled()) << "labels only for a closed check";

    // Answers the quantity form that InformarMultiplicador opens, giving 3 and OK. It must be
    // queued before the call, because the call does not return until the form closes.
    dialogs->ExpectModal("FormQuant", [](ui::TCustomForm& q) {
        dynamic_cast<TFormQuant&>(q).SetQuantidade(3);
        q.SetModalResult(ui::mrOk);
    });
    d->InformarMultiplicador();
    EXPECT_EQ(d->lblMultiplicador->Caption(), "x 3");
    // The text has no quantity of its own, so the multiplier alone makes it 3, which fits within
    // the first line's 10.
    d->edProduto->SetText("CF-1");
    d->LerProduto();
    EXPECT_EQ(Aferidas(*dm), "3 0");
    EXPECT_EQ(d->lblMultiplicador->Caption(), "") << "the multiplier serves one reading";
    EXPECT_EQ(d->lblCodigoAtual->Caption(), "CF-1");
    EXPECT_EQ(d->lblDescricaoAtual->Caption(), "ARRUELA LISA");

    d->chkRemoverItem->SetChecked(true);
    EXPECT_EQ(d->lblProduto->Caption(), "Informe o item a REMOVER ou leia o código de barras");
    EXPECT_EQ(d->edProduto->Color(), ui::clRed);
    // The multiplier went back to 1 after the last reading, so one unit is removed: 3 - 1 = 2. The
    // removal mode also serves one reading, and its box, caption and colour return to normal by
    // themselves.
    d->edProduto->SetText("CF-1");
    d->LerProduto();
    EXPECT_EQ(Aferidas(*dm), "2 0");
    EXPECT_FALSE(d->chkRemoverItem->Checked());
    EXPECT_EQ(d->lblProduto->Caption(), "Informe o item a processar ou leia o código de barras");
    EXPECT_EQ(d->edProduto->Color(), ui::clWindow);
    // A bad reading shows its message and leaves the edit clean.
    dialogs->ExpectMessage("Produto 'CF-2' não encontrado", ui::mrOk);
    d->edProduto->SetText("CF-2");
    d->LerProduto();
    EXPECT_EQ(d->edProduto->Text(), "");

    const std::string id = std::to_string(dm->ID());
    // Choosing the collector writes it to the check at once, without waiting for closing.
    d->frameColetador->SetCodigo(57);
    EXPECT_EQ(Texto("select COLETADOR from CONFERENCIA_MOV_ESTOQUE where ID = " + id), "57");
    dialogs->ExpectMessage("Coletador '999' não encontrado", ui::mrOk);
    // An unknown code is told in a message and the frame goes back to 57, so the screen and the
    // table agree after the refusal.
    d->frameColetador->SetCodigo(999);
    EXPECT_EQ(d->frameColetador->GetCodigo(), 57);
    EXPECT_EQ(Texto("select COLETADOR from CONFERENCIA_MOV_ESTOQUE where ID = " + id), "57");

    // Completes the 15: with 2 already on the first line, 8 of the 13 fill it to 10 and 5 fill the
    // second. With no difference left, the closing below asks for no authorisation.
    d->edProduto->SetText("13*CF-1");
    d->LerProduto();
    d->edQuantidadeVolumes->SetValue(2);
    // The notes are only typed here; the table is read after the click on btnFinalizar, which has
    // to store them together with situation 1.
    d->memObservacoes->SetText("Caixa frágil");
    d->btnFinalizar->Click();
    EXPECT_EQ(Texto("select SITUACAO || ' ' || OBSERVACOES from CONFERENCIA_MOV_ESTOQUE where ID = " + id),
              "1 Caixa frágil");
    EXPECT_EQ(d->lblSituacao->Caption(), "SITUAÇÃO: ENCERRADA");
    EXPECT_FALSE(d->edProduto->Enabled());
    EXPECT_FALSE(d->frameColetador->Enabled());
    EXPECT_TRUE(d->btnImprimirEtiquetas->Enabled());
    ui::Free(d);
    RegistrarServicosPessoas(nullptr);
}

// The statement and the labels, through the report store as the program
// has it: the statement previewed from the check dialog, product and volume
// labels printed from the label dialog, their reprint authorised by a
// MASTER only, the flags never cleared.
class ConferenciaImpressa : public teste::TTesteRelatorioProdutos {
protected:
    void SetUp() override {
        teste::TTesteRelatorioProdutos::SetUp();
        DadosConferencia(*bd);
        RegistrarConferenciaMovimentoEstoque();
        RegistrarEtiquetas();
        // The statement, the volume label and the product label are copied to the report folder
        // and then imported into the database, where the label layouts below refer to them by
        // name.
        CopiarModelos("business/products/Relatorios", {"ConfMovEstoque1", "EtiqVolumeConferencia", "EtiquetaProdutos1"});
        EXPECT_GE(ImportarRelatoriosPasta(bd), 3);
        // Two label layouts, 9160 for products and 9161 for volumes, each tied to one of the
        // imported reports. The tests pick them by these codes.
        teste::Executar(*bd, {
            "delete from ETIQ_RELATORIO where CODIGO in (9160, 9161)", "delete from ETIQUETAS where CODIGO in (9160, 9161)",
            "insert into ETIQUETAS (CODIGO, DESCRICAO, TIPO, MEDIDAS) values (9160, 'CONF PRODUTO', 'R', 1)",
            "insert into ETIQ_RELATORIO (CODIGO, NOME_RELATORIO) values (9160, 'EtiquetaProdutos1')",
            "insert into ETIQUETAS (CODIGO, DESCRICAO, TIPO, MEDIDAS) values (9161, 'CONF VOLUME', 'R', 1)",
            "insert into ETIQ_RELATORIO (CODIGO, NOME_RELATORIO) values (9161, 'EtiqVolumeConferencia')",
        });
        // Print jobs go to the fixture's impressora, so nothing reaches a real printer and their
        // contents can be read.
        DMRelatorio().SetSpooler(&impressora);
        Usuario.Codigo = 56;
        Usuario.Master = 0;
        // With this permission the user can close a check that has a difference: the test closes
        // 14 of 15 with no authoriser registered.
        Usuario.LiberarSEst = true;
    }
    void TearDown() override {
        RegistrarAutorizacaoProdutos(nullptr);
        teste::TTesteRelatorioProdutos::TearDown();
    }
    struct TImpressora : report::TSpooler {
        // The file's bytes are copied during the call, so the test does not depend on the printed
        // file staying on disk afterwards.
        void PrintFile(const report::TPrintJob& job, const std::string& arquivo) override {
            trabalhos.push_back({job.Title, rtl::ReadFileBytes(arquivo)});
        }
        std::vector<std::pair<std::string, std::string>> trabalhos;
    } impressora;
};

TEST_F(ConferenciaImpressa, DemonstrativoEEtiquetas) {
    TDMConferenciaMovimentoEstoque dm(bd);
    dm.Confirmar = [](const std::string&) { return true; };
    ASSERT_TRUE(dm.IniciarConferencia(tmcVenda, -910));
    // 10 go to the first line and 4 to the second, which leaves one line with a difference, as the
    // statement reports below.
    dm.RegistrarLeitura("14*CF-1", false);
    dm.SetQuantidadeVolumes(2);
    dm.SetColetador(57);
    dm.SetObservacoes("Entregar pela manhã");
    ASSERT_TRUE(dm.FinalizarConferencia());
    auto* d = ui::New<TdlgConferenciaMovimentoEstoque>(nullptr);
    d->SetDM(dm);
    d->SetNumeroMovimento(-910);

    dialogs->ExpectModal("", [](ui::TCustomForm& previa) { previa.SetModalResult(ui::mrOk); });
    d->btnVisualizar->Click();
    const std::string t = ImpressoComoAmostra("conferencia", "ConfMovEstoque1");
    for (const char* esperado :
         {"Conferênciademovimentodeestoque", "EMPRESADOTESTE", "Situação:ENCERRADA", "Origem:VENDA", "Pedidonº-0000910",
          "Destinatário:00056-CONFERENTEUM", "RUADASFLORES,12-CENTRO", "CEP13010-000-CAMPINAS/SP",
          "Coletadopor:00057-CONFERENTEDOIS", "Conferidopor:00056-CONFERENTEUM", "Volumes:2", "Entregarpelamanhã",
          "7890000000116", "1linha(s)comdiferença"})
        EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
    // The text taken from the PDF has no spaces, so a row's columns run together: barcode
    // 7890000000116, expected 10, UN, measured 10. The second row ends in 5, UN, 4, and the totals
    // 15 and 14 read as "1514".
    EXPECT_NE(t.find("789000000011610UN10"), std::string::npos) << t;
    EXPECT_NE(t.find("78900000001165UN4"), std::string::npos) << t;
    EXPECT_NE(t.find("1514"), std::string::npos) << "the totals\n" << t;

    // First labels: nothing printed before, no authorisation asked.
    dialogs->ExpectModal("dlgConferenciaMovimentoEstoqueEtiquetas", [&](ui::TCustomForm& j) {
        auto& e = dynamic_cast<TdlgConferenciaMovimentoEstoqueEtiquetas&>(j);
        ASSERT_EQ(e.cdsTotais.RecordCount(), 1);
        // No layout is proposed the first time, because DadosConferencia deleted the settings that
        // remember it.
        EXPECT_EQ(e.frameEtiquetaProduto->GetEtiqueta(), 0);
        e.frameEtiquetaProduto->SetEtiqueta(9160);
        e.frameEtiquetaVolume->SetEtiqueta(9161);
        e.grdTotais->CellClick(0, 3);   // the product label's cell
        EXPECT_EQ(e.cdsTotais.FieldByName("G_ETQ_PRODUTO")->AsInteger(), 1);
        dialogs->ExpectMessage("Confirma a impressão?", ui::mrYes);
        e.btnImprimir->Click();
        // One confirmation gives two jobs, products first and volumes second; the indexes below
        // rely on that order. The volume labels come out although only the product flag was
        // ticked.
        ASSERT_EQ(impressora.trabalhos.size(), 2u);
        rtl::teste::GuardarAmostra("conferencia", "etiquetas-produto.pdf", impressora.trabalhos[0].second);
        rtl::teste::GuardarAmostra("conferencia", "etiquetas-volume.pdf", impressora.trabalhos[1].second);
        const std::string produtos = teste::TextoDoPdf(impressora.trabalhos[0].second, pasta);
        EXPECT_NE(produtos.find("CF-1-ARRUELALISA"), std::string::npos) << produtos;
        // 14 labels, following the quantity measured and not the 15 expected by the sale. Volume
        // labels follow the check's 2 volumes, so there is no third one.
        EXPECT_NE(produtos.find("14etiqueta(s)"), std::string::npos) << "the measured quantity\n" << produtos;
        const std::string volumes = teste::TextoDoPdf(impressora.trabalhos[1].second, pasta);
        for (const char* esperado : {"Pedidonº-0000910", "CONFERENTEUM", "Volume1de2", "Volume2de2"})
            EXPECT_NE(volumes.find(esperado), std::string::npos) << esperado << "\n" << volumes;
        EXPECT_EQ(volumes.find("Volume3"), std::string::npos) << volumes;
        e.btnOk->Click();
    });
    d->btnImprimirEtiquetas->Click();
    const std::string id = std::to_string(dm.ID());
    // The two flags are joined as text: "10" is the product flag set and the volume flag not set.
    // OK is what keeps them.
    EXPECT_EQ(teste::Valor(*bd, "select G_ETQ_PRODUTO || G_ETQ_VOLUME from TOTAIS_CONFERENCIA_MOV_ESTOQUE where ID = " + id),
              "10");
    EXPECT_EQ(LerConfiguracaoInt("conferencia_movimento_estoque.etiqueta_volume", 0, false, bd), 9161);

    // Again: only a MASTER authoriser lets them be printed again.
    std::string pedido;
    bool master = false;
    // This authoriser has LiberarSEst, which is enough to close with a difference, but not Master
    // at first. Its refusal shows that reprinting asks for more.
    RegistrarAutorizacaoProdutos([&](const std::string& descricao, const std::string&, TUsuario& a) {
        pedido = descricao;
        a.Codigo = 9;
        a.Master = master ? 1 : 0;
        a.LiberarSEst = true;
        return 9;
    });
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk);
    // No label dialog is queued for this click, so a refusal must stop before the dialog opens.
    d->btnImprimirEtiquetas->Click();
    EXPECT_EQ(pedido, "Reimpressão de etiquetas do movimento de estoque " + id);
    // Authorised: the layouts last used come back; a flag unticked stays set.
    master = true;
    dialogs->ExpectModal("dlgConferenciaMovimentoEstoqueEtiquetas", [&](ui::TCustomForm& j) {
        auto& e = dynamic_cast<TdlgConferenciaMovimentoEstoqueEtiquetas&>(j);
        EXPECT_EQ(e.frameEtiquetaProduto->GetEtiqueta(), 9160);
        EXPECT_EQ(e.frameEtiquetaVolume->GetEtiqueta(), 9161);
        EXPECT_EQ(e.cdsTotais.FieldByName("G_ETQ_PRODUTO")->AsInteger(), 1);
        // The first call unticks the product flag and the second ticks the volume flag. The table
        // then holds "11": saving adds the new flag but does not clear the one already set.
        e.AlternarMarca("G_ETQ_PRODUTO");
        e.AlternarMarca("G_ETQ_VOLUME");
        e.btnOk->Click();
    });
    d->btnImprimirEtiquetas->Click();
    EXPECT_EQ(teste::Valor(*bd, "select G_ETQ_PRODUTO || G_ETQ_VOLUME from TOTAIS_CONFERENCIA_MOV_ESTOQUE where ID = " + id),
              "11");
    // Cancelled, nothing is kept.
    teste::Executar(*bd, {"update TOTAIS_CONFERENCIA_MOV_ESTOQUE set G_ETQ_VOLUME = 0 where ID = " + id});
    dialogs->ExpectModal("dlgConferenciaMovimentoEstoqueEtiquetas", [&](ui::TCustomForm& j) {
        auto& e = dynamic_cast<TdlgConferenciaMovimentoEstoqueEtiquetas&>(j);
        e.AlternarMarca("G_ETQ_VOLUME");
        e.btnCancelar->Click();
    });
    d->btnImprimirEtiquetas->Click();
    EXPECT_EQ(teste::Valor(*bd, "select G_ETQ_PRODUTO || G_ETQ_VOLUME from TOTAIS_CONFERENCIA_MOV_ESTOQUE where ID = " + id),
              "10");
    ui::Free(d);
}

}  // namespace

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"

namespace {

// This fixture has no database of its own, so its test makes one and also looks after the global
// user.
class ConferenciaJanela : public ui::qt::QtUiTest {};

TEST_F(ConferenciaJanela, Screenshot) {
    teste::TAmbienteProdutos ambiente;
    RegistrarCadastrosPessoas();
    auto* f = ui::New<TFormConferenciaMovimentoEstoqueListaPendentes>(nullptr, &ambiente.bd);
    f->Show();
    // Lets the pending window events run so that the form is drawn before its picture is taken;
    // the same is done ahead of the other two pictures.
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormConferenciaMovimentoEstoqueListaPendentes.png"));
    f->Close();
    ui::Free(f);
    // The check dialog on a sale of two lines, one of them read.
    teste::Executar(ambiente.bd, {
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (56, 'CONFERENTE UM', 0) "
        "matching (CODIGO)",
        "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PVISTA) "
        "values ('CF-1', 'ARRUELA LISA', 1, 'UN', 1, 7001, 1) matching (CODIGO)",
        "delete from ITVENDA where NUMERO = -913", "delete from VENDAS where NUMERO = -913",
        "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, TIPO_ENTREGA) values (1, -913, 'V', current_date, "
        "56, 56, 0)",
        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (-913, 1, 'CF-1', 10, 'UN', 1)",
        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (-913, 2, 'CF-1', 5, 'UN', 1)",
        "update or insert into FUNCIONARIOS (CODIGO) values (56) matching (CODIGO)",
    });
    // The user is global and this fixture does not set it, so the earlier code is kept here and
    // put back as the last step.
    const int usuario = Usuario.Codigo;
    Usuario.Codigo = 56;
    TDMConferenciaMovimentoEstoque dm(&ambiente.bd);
    dm.Confirmar = [](const std::string&) { return true; };
    ASSERT_TRUE(dm.IniciarConferencia(tmcVenda, -913));
    // Exactly fills the first line and leaves the second at 0, so the picture shows one line done
    // and one waiting.
    dm.RegistrarLeitura("10*CF-1", false);
    auto* d = ui::New<TdlgConferenciaMovimentoEstoque>(nullptr);
    d->SetDM(dm);
    d->SetNumeroMovimento(913);
    d->Show();
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*d, OutputDir() + "/dlgConferenciaMovimentoEstoque.png"));
    // Closed, its labels: the totals with their flags and the two layouts.
    dm.RegistrarLeitura("5*CF-1", false);
    dm.SetQuantidadeVolumes(1);
    ASSERT_TRUE(dm.FinalizarConferencia());
    // The check was closed through the module and not by the dialog's button, so the dialog is
    // told to show the new situation.
    d->Atualizar();
    auto* e = ui::New<TdlgConferenciaMovimentoEstoqueEtiquetas>(d);
    e->SetDM(dm);
    // The flag is toggled on the current row, so the totals must already have been loaded by
    // SetDM.
    e->AlternarMarca("G_ETQ_PRODUTO");
    e->Show();
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*e, OutputDir() + "/dlgConferenciaMovimentoEstoqueEtiquetas.png"));
    e->Close();
    // The label dialog is owned by d, so it is freed before its owner.
    ui::Free(e);
    d->Close();
    ui::Free(d);
    RegistrarServicosPessoas(nullptr);
    Usuario.Codigo = usuario;
}

}  // namespace
#endif
