// Payments, closing, recording, instalments and receivables.
#include <gtest/gtest.h>

#include <filesystem>

#include "business/finance/FormaPagamentoDados.h"
#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitCaminhoBD.h"
#include "common/UnitMCaminhoBD.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Format.h"
#include "pos/DMVenda.h"
#include "pos/TesteVenda.h"
#include "schema/Esquema.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;
using rtl::Currency;

namespace {

// Another station holds the stock row of P1 in the open transaction tr,
// described in the key store as the business program describes its own.
void SegurarEstoque(db::TIBDatabase& outra, db::TIBTransaction& tr) {
    tr.StartTransaction();
    db::TIBSQL q(&outra, &tr);
    q.SQL().SetText("update ESTOQUE_PRODUTO set ESTOQUE = ESTOQUE where PRODUTO = 'P1'");
    q.ExecQuery();
    q.SQL().SetText("select current_transaction from RDB$DATABASE");
    q.ExecQuery();
    const std::string transacao = q.Fields(0)->AsString();
    q.Close();
    db::test::ExecuteStatements(outra, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                                        "('detalhes_transacao_" + transacao + "', 4, '7;MARIA;CAIXA01;x') matching (NOME)"});
}

class Pagamentos : public VendaTeste {
protected:
    // A sale of 100.00 on the term.
    void Venda100(int prazo) {
        Abrir();
        Item("P1", 10, Currency(10));
        if (prazo != 1) V("PRAZO").SetAsInteger(prazo);
        venda->CancelarPagamentosPendentes();
    }
};

TEST_F(Pagamentos, FormasPeloTipoDoPrazo) {
    struct Caso {
        int prazo, forma;
        bool aceita;
    };
    const Caso casos[] = {
        {1, 1, true},  {1, 5, false},                  // paid now: only TIPO 0
        {2, 5, true},  {2, 1, false},                  // on term without down payment: only TIPO 1
        {3, 1, true},  {3, 5, true},                   // with down payment: both
        {6, 11, true}, {6, 5, false},                  // agreement: a term method needs its party
    };
    for (const Caso& c : casos) {
        Venda100(c.prazo);
        venda->cdsPagamento.Append();
        const std::string e = Erro([&] { venda->cdsPagamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(c.forma); });
        EXPECT_EQ(e, c.aceita ? "" : "Forma de pagamento inválida para o prazo selecionado")
            << c.prazo << "/" << c.forma;
        venda->CancelarVenda();
    }
    // A new row follows the term; an agreement term gets the first agreement method.
    Venda100(6);
    venda->cdsPagamento.Append();
    EXPECT_EQ(venda->cdsPagamento.FieldByName("FORMA_PAGAMENTO")->AsInteger(), 11);
    EXPECT_EQ(venda->cdsPagamento.FieldByName("NOME_PESSOA")->AsString(), "CONVENIO SAUDE");
}

TEST_F(Pagamentos, ValoresEMensagens) {
    Venda100(1);
    Pagamento(1, Currency(150));   // cash may exceed
    EXPECT_EQ(V("VALOR_PAGO").AsCurrency(), Currency(150));
    EXPECT_EQ(V("VALOR_TROCO").AsCurrency(), Currency(50));
    venda->NovoPagamento();
    venda->cdsPagamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(10);
    venda->cdsPagamento.FieldByName("VALOR")->SetAsCurrency(Currency(101));
    EXPECT_EQ(Erro([&] { venda->ConfirmarPagamento(); }), "Valor do pagamento não pode ser superior ao valor total");
    venda->CancelarPagamento();
    venda->ExcluirPagamento();
    EXPECT_EQ(V("VALOR_PAGO").AsCurrency(), Currency());
    // A method that fills what is left; a row with an amount keeps it.
    Pagamento(1, Currency(30));
    venda->NovoPagamento();
    venda->cdsPagamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(12);
    EXPECT_EQ(venda->cdsPagamento.FieldByName("VALOR")->AsCurrency(), Currency(70));
    venda->CancelarPagamento();
    // Looking up by description, account and agreement party.
    venda->NovoPagamento();
    venda->cdsPagamento.FieldByName("DESCRICAO_FP")->SetAsString("CARTAO DEB");
    EXPECT_EQ(venda->cdsPagamento.FieldByName("FORMA_PAGAMENTO")->AsInteger(), 10);
    EXPECT_EQ(venda->cdsPagamento.FieldByName("NUMERO_CONTA")->AsString(), "CAIXA");
    EXPECT_EQ(Erro([&] { venda->cdsPagamento.FieldByName("DESCRICAO_FP")->SetAsString("ZZZ"); }),
              "Forma de pagamento não encontrada");
    EXPECT_EQ(Erro([&] { venda->cdsPagamento.FieldByName("CONTA")->SetAsInteger(777); }), "Conta '777' não cadastrada");
    EXPECT_EQ(Erro([&] { venda->cdsPagamento.FieldByName("NUMERO_CONTA")->SetAsString("X9"); }),
              "Conta 'X9' não encontrada");
    EXPECT_EQ(Erro([&] { venda->cdsPagamento.FieldByName("PESSOA")->SetAsInteger(999); }),
              "Conveniado '999' não encontrado");
    EXPECT_EQ(Erro([&] { venda->cdsPagamento.FieldByName("NOME_PESSOA")->SetAsString("NINGUEM"); }),
              "Convênio 'NINGUEM' não encontrado");
    venda->cdsPagamento.FieldByName("PIX_SITUACAO")->SetAsInteger(1);
    EXPECT_EQ(Erro([&] { venda->cdsPagamento.FieldByName("VALOR")->SetAsCurrency(Currency(1)); }),
              "Não é possível alterar ou remover o pagamento com cobrança PIX ativa");
    venda->cdsPagamento.FieldByName("PIX_SITUACAO")->SetAsInteger(2);
    EXPECT_EQ(venda->cdsPagamento.FieldByName("PIX_SITUACAO")->DisplayText(), "Confirmado");
    venda->CancelarPagamento();
    venda->CancelarVenda();
    // Instalments above the term's.
    Venda100(5);
    venda->cdsPagamento.Append();
    EXPECT_EQ(Erro([&] { venda->cdsPagamento.FieldByName("NUM_PARCELAS")->SetAsInteger(3); }),
              "Quantidade de parcelas incompatível com prazo selecionado");
}

TEST_F(Pagamentos, ConferenciaNoFechamento) {
    struct Caso {
        std::vector<std::pair<int, double>> pagamentos;   // method, amount
        int prazo;
        std::string mensagem;
    };
    const Caso casos[] = {
        {{{1, 60}, {5, 40}}, 3, ""},
        {{{1, 60}, {5, 30}}, 3,
         "Total dos pagamentos é inferior ao total a pagar.\r\rTotal a pagar: 100,00\rTotal dos pagamentos: 90,00"},
        {{{5, 120}}, 3, "Valor a prazo não pode ser maior que o total a pagar.\r\rTotal a pagar: 100,00\rValor a prazo: 120,00"},
        {{{10, 50}, {1, 60}}, 1, ""},
        {{{10, 100}, {1, 0.01}}, 1, ""},
        {{{10, 100}, {10, 10}}, 1, "Valor do troco excede o valor pago em dinheiro"},
        {{}, 1, "Nenhum pagamento informado"},
    };
    for (const Caso& c : casos) {
        Venda100(c.prazo);
        TelaPagamentoOK = [&] {
            venda->CancelarPagamentosPendentes();
            for (auto [forma, valor] : c.pagamentos) {
                venda->NovoPagamento();
                venda->cdsPagamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(forma);
                venda->cdsPagamento.FieldByName("VALOR")->SetAsCurrency(C(valor));
                venda->cdsPagamento.Post();
            }
            return true;
        };
        EXPECT_EQ(Erro([&] { EXPECT_TRUE(venda->FecharVenda()); }), c.mensagem);
        venda->CancelarVenda();
    }
    // No item; a cancelled window; the discount locked by an external promotion.
    Abrir();
    EXPECT_THROW(venda->FecharVenda(), EMsgAlertaItem);
    Item("P1", 1, Currency(10));
    TelaPagamentoOK = [] { return false; };
    EXPECT_FALSE(venda->FecharVenda());
    EXPECT_TRUE(PermitiuDesconto);
}

TEST_F(Pagamentos, IdentificacaoDoConsumidor) {
    struct Caso {
        double total;
        std::string cpf, nome;
        bool entregar;
        TModoCupomVenda modo;
        std::string mensagem;
        int transportador = 0;
    };
    const std::string semCPF =
        "Informe CPF ou CNPJ válido, nome e endereço completo do consumidor para emissão da NFC-e neste valor";
    const std::string semEndereco = "Informe nome e endereço completo do consumidor para emissão da NFC-e neste valor";
    const std::string semCPFEntrega = "Informe CPF ou CNPJ válido, nome e endereço completo do consumidor para "
                                      "emissão de NFC-e com entrega a domicílio";
    const std::string alfanumerico =
        "O CNPJ 12.ABC.345/01DE-35 do consumidor é alfanumérico, e a NFC-e só admite CPF/CNPJ de dígitos";
    const Caso casos[] = {
        {10000, "", "", false, TModoCupomVenda::NFCe, ""},
        {10000.01, "", "", false, TModoCupomVenda::NFCe, semCPF},
        {10000.01, "111.444.777-35", "", false, TModoCupomVenda::NFCe, semEndereco},
        {10000.01, "111.444.777-35", "FULANO", false, TModoCupomVenda::NFCe, ""},
        {10000.01, "", "", false, TModoCupomVenda::Especial, ""},
        {10, "", "", true, TModoCupomVenda::NFCe, "Informe o transportador para emissão de NFC-e com entrega a domicílio"},
        {10, "", "", true, TModoCupomVenda::Especial, ""},
        // A home delivery goes to an identified consumer at an address (the
        // authority refuses it otherwise), whatever the amount.
        {10, "", "", true, TModoCupomVenda::NFCe, semCPFEntrega, 301},
        {10, "111.444.777-35", "", true, TModoCupomVenda::NFCe, semCPFEntrega, 301},
        {10, "111.444.777-35", "FULANO", true, TModoCupomVenda::NFCe, "", 301},
        // The NFC-e's layout holds the consumer's document in digits only: a
        // CNPJ of the alphanumeric form is refused by name whatever the
        // amount (its digits alone would be another document).
        {10, "12.ABC.345/01DE-35", "", false, TModoCupomVenda::NFCe, alfanumerico},
        {10000.01, "12ABC34501DE35", "FULANO", false, TModoCupomVenda::NFCe, alfanumerico},
        {10, "12.ABC.345/01DE-35", "", false, TModoCupomVenda::Especial, ""},
    };
    for (const Caso& c : casos) {
        Abrir();
        venda->AtualizarCampoSemOnChange(V("SUBTOTAL"), rtl::Variant(C(c.total)));
        TDadosClienteCupom& d = venda->DadosClienteCupom;
        d = TDadosClienteCupom();
        d.CPFCNPJ = c.cpf;
        d.Nome = c.nome;
        if (!c.nome.empty()) d.Logradouro = "RUA X", d.Numero = "1", d.Bairro = "B", d.Cidade = "C", d.UF = "DF";
        d.AEntregar = c.entregar;
        if (c.transportador > 0) V("TRANSPORTADOR").SetAsInteger(c.transportador);
        Modo = c.modo;
        EXPECT_EQ(Erro([&] { venda->ValidarFechamento(); }), c.mensagem) << c.total;
        venda->CancelarVenda();
    }
    Abrir();
    V("CLIENTE").Clear();
    EXPECT_EQ(Erro([&] { venda->ValidarFechamento(); }), "Campo CLIENTE não pode ser nulo");
}

// ---- Recording ----------------------------------------------------------------------------------

// The shop's own PIX key given to an account with no PSP, as the
// account's "Integração PIX" stores it (empty: taken away).
void ChaveDaLoja(int conta, const std::string& chave) {
    std::unique_ptr<TConfiguracaoPIX> c = GetConfiguracaoPIX(conta);
    c->SetPSP(pspNenhum);
    c->SetChavePIX(chave);
    c->Gravar(conta);
}

class Gravacao : public VendaTeste {
protected:
    bool Fechar(const std::vector<std::pair<int, double>>& pagamentos, int parcelas = 0) {
        TelaPagamentoOK = [&] {
            venda->CancelarPagamentosPendentes();
            for (auto [forma, valor] : pagamentos) Pagamento(forma, C(valor), parcelas);
            return true;
        };
        return venda->FecharVenda();
    }
    // Enters an item by its barcode as the sale screen does.
    void ItemPorCodigo(const std::string& texto, double quant) {
        ASSERT_TRUE(venda->LocalizarProduto(texto, texto, false));
        db::TIBQuery& q = venda->qryProdutos();
        const std::string produto = q.FieldByName("CODIGO")->AsString();
        ASSERT_TRUE(venda->ValidarQuantidade(produto, quant, Usuario.Codigo));
        const Currency preco = venda->CalcularPreco(produto, quant, q.FieldByName("UNIDADE")->AsString(),
                                                    venda->PrazoAVista(), venda->PrecoAtual());
        ASSERT_TRUE(venda->ValidarPreco(produto, quant, q.FieldByName("UNIDADE")->AsString(), venda->PrazoAVista(),
                                        venda->FormaPagamentoAVista(), preco, venda->ObterVendedor()));
        db::TDataSet& i = venda->cdsItemVenda;
        i.Append();
        I("PRODUTO").SetAsString(produto);
        I("UNIDADE").SetAsString(q.FieldByName("UNIDADE")->AsString());
        I("FATOR_UNIDADE").SetAsFloat(q.FieldByName("FATOR_UNIDADE")->AsFloat());
        I("QUANT").SetAsFloat(quant);
        for (const char* c : {"VALORUNIT", "VALORNORMAL", "VALORAUT", "VALORORIG"}) I(c).SetAsCurrency(preco);
        I("COMISSAO").SetAsFloat(
            venda->CalcularPercentualComissao(produto, venda->ObterVendedor(), venda->PrazoAVista(), 0));
        i.Post();
    }
    static std::string Valor(const std::string& sql) { return ValorSQL(sql); }
};

TEST_F(Gravacao, VendaAVistaDeTresItensPorCodigoDeBarras) {
    ExecutarSQL("set generator GEN_VENDAS_NUMERO to 122");
    const double estoque = rtl::StrToFloat(Valor("select ESTOQUEC from PRODUTOS where CODIGO = 'P1'"));
    Abrir();
    ItemPorCodigo("7891000000011", 2);
    ItemPorCodigo("7891000000028", 1.5);
    ItemPorCodigo("7891000000035", 3);   // 3 x 3.3333 = 9.99 truncated
    EXPECT_EQ(V("SUBTOTAL").AsCurrency(), C(20 + 14.98 + 9.99));
    ASSERT_TRUE(Fechar({{1, 50}}));
    ASSERT_TRUE(venda->GravarVenda());
    bool alterar = false;
    venda->GravarParcelas(123, alterar);
    EXPECT_FALSE(alterar);
    EXPECT_EQ(Valor("select TOTALGERAL from VENDAS where NUMERO = 123"), "44,97");
    EXPECT_EQ(Valor("select count(*) from ITVENDA where NUMERO = 123"), "3");
    EXPECT_EQ(Valor("select VALORTOTAL from ITVENDA where NUMERO = 123 and ITEM = 3"), "9,99");
    EXPECT_EQ(Valor("select TIPO || ':' || VALOR_RECEBIDO || ':' || VALOR_TROCO from VENDA_AVISTA where NUMERO = 123"),
              "VV:50.0000:5.0300");
    EXPECT_EQ(Valor("select count(*) from LOG_TABELAS where TABELA = 'VENDAS' and TIPO = 'I' and CHAVE = '123'"), "1");
    EXPECT_DOUBLE_EQ(rtl::StrToFloat(Valor("select ESTOQUEC from PRODUTOS where CODIGO = 'P1'")), estoque - 2);
    EXPECT_EQ(Valor("select count(*) from PCVENDA where NUMERO = 123"), "0");
    EXPECT_EQ(Valor("select VALOR from CONFIGURACAO where NOME = 'vendas.123.promocao_externa'"), "");
    venda->LimparVenda();
    EXPECT_FALSE(venda->VendaAberta());
}

// The card, PIX and deposit methods a new database ships, on the cash term
// every new sale starts with: without a bank account each is refused
// naming it, before any card or charge is made; given the shop's bank
// account (in the methods' register) a debit and a credit card sale are
// booked in it. A PIX of an account with no PSP is refused as what it is
// until the shop chooses to take such a PIX.
TEST_F(Gravacao, OsCartoesEOPIXDeUmaBaseNovaPagamNaContaBancaria) {
    ExecutarSQL("delete from CONTAS where CODIGO = 9310");
    // As a new database: no bank account in use (those of other tests put
    // aside, and back at the end).
    ExecutarSQL("update CONTAS set SITUACAO = 9 where TIPO = 'B' and SITUACAO = 1");
    const struct {
        int forma;
        const char* nome;
    } formas[] = {{4, "CARTÃO DE CRÉDITO"}, {7, "CARTÃO DE DÉBITO"}, {8, "PIX"}, {9, "DEPÓSITO BANCÁRIO"}};
    for (const auto& f : formas) {
        ASSERT_EQ(Valor("select TIPO || ':' || TIPO_CONTA || ':' || coalesce(CONTA, 0) from FORMA_PAGAMENTO where "
                        "CODIGO = " + std::to_string(f.forma)),
                  "0:B:0")
            << "as the database ships it: " << f.nome;
        Abrir();
        EXPECT_EQ(V("PRAZO").AsInteger(), venda->PrazoAVista());
        Item("P1", 3, Currency(10));
        EXPECT_EQ(Erro([&] { Fechar({{f.forma, 30}}); }),
                  std::string("Informe a conta bancária do pagamento em ") + f.nome +
                      ". Nenhuma conta bancária está cadastrada: no QUARVERP, cadastre-a em Cadastros -> Contas e "
                      "dê-a à forma (Cadastros -> Formas de pagamento, conta \"(pré-definida)\")");
        venda->CancelarPagamentosPendentes();
        venda->CancelarVenda();
    }
    // The bank account registered, and given to the card methods.
    ExecutarSQL("insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, DESCRICAO) values (9310, 1, 'B', '9310-1', "
                "'BANCO DA LOJA')");
    Abrir();
    Item("P1", 1, Currency(10));
    EXPECT_EQ(Erro([&] { Fechar({{7, 10}}); }),
              "Informe a conta bancária do pagamento em CARTÃO DE DÉBITO. Informe-a no pagamento ou, no QUARVERP, dê "
              "à forma a conta da loja (Cadastros -> Formas de pagamento, conta \"(pré-definida)\")");
    venda->CancelarPagamentosPendentes();
    venda->CancelarVenda();
    // The account typed in the payment row, as the operator does.
    Abrir();
    Item("P1", 1, Currency(10));
    TelaPagamentoOK = [&] {
        venda->CancelarPagamentosPendentes();
        venda->NovoPagamento();
        venda->cdsPagamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(7);
        venda->cdsPagamento.FieldByName("NUMERO_CONTA")->SetAsString("9310-1");
        venda->cdsPagamento.FieldByName("VALOR")->SetAsCurrency(C(10));
        venda->ConfirmarPagamento();
        return true;
    };
    ASSERT_TRUE(venda->FecharVenda());
    ASSERT_TRUE(venda->GravarVenda());
    EXPECT_EQ(Valor("select CONTA from VENDA_AVISTA where NUMERO = " + V("NUMERO").AsString()), "9310");
    venda->LimparVenda();
    // The shop's account given to the methods, as the register gives it.
    ExecutarSQL("update FORMA_PAGAMENTO set TIPO_CONTA = '9', CONTA = 9310 where CODIGO in (4, 7, 8)");
    for (int forma : {7, 4}) {
        Abrir();
        const int numero = V("NUMERO").AsInteger();
        Item("P1", 2, Currency(10));
        ASSERT_TRUE(Fechar({{forma, 20}})) << forma;
        ASSERT_TRUE(venda->GravarVenda());
        const std::string n = std::to_string(numero);
        EXPECT_EQ(Valor("select FORMA_PAGAMENTO || ':' || CONTA from VENDA_AVISTA where NUMERO = " + n),
                  std::to_string(forma) + ":9310");
        EXPECT_EQ(Valor("select CONTA_CREDITO || ':' || cast(VALOR_CAIXA as numeric(9,2)) from MOVCONTAS where "
                        "NUMVENDA = " + n),
                  "9310:20.00");
        venda->LimparVenda();
    }
    // A PIX of an account that has no PSP nor the shop's key.
    Abrir();
    Item("P1", 1, Currency(10));
    EXPECT_EQ(Erro([&] { Fechar({{8, 10}}); }),
              "Pagamento PIX em PIX: a conta 9310 não tem integração com um PSP nem a chave PIX da loja, e o PIX não "
              "pode ser recebido. No QUARVERP, em Cadastros -> Contas, botão \"Integração PIX\" da conta, escolha o "
              "PSP ou, para receber na chave PIX da loja, deixe o PSP \"(nenhum)\" e informe a chave");
    venda->CancelarPagamentosPendentes();
    venda->CancelarVenda();
    ChaveDaLoja(9310, "11222333000181");   // the shop's key, PSP "(nenhum)"
    Abrir();
    const int numero = V("NUMERO").AsInteger();
    Item("P1", 1, Currency(10));
    ASSERT_TRUE(Fechar({{8, 10}}));
    ASSERT_TRUE(venda->GravarVenda());
    EXPECT_EQ(Valor("select CONTA from VENDA_AVISTA where NUMERO = " + std::to_string(numero)), "9310");
    venda->LimparVenda();
    ChaveDaLoja(9310, "");
    ExecutarSQL("update FORMA_PAGAMENTO set TIPO_CONTA = 'B', CONTA = null where CODIGO in (4, 7, 8)");
    ExecutarSQL("update CONTAS set SITUACAO = 1 where TIPO = 'B' and SITUACAO = 9");
}

// Change is given from any money method (NFC-e kind "01"), not from method
// 1 alone; a card still gives none.
TEST_F(Gravacao, OTrocoSaiDeQualquerFormaEmDinheiro) {
    ExecutarSQL("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, CONTA, TIPO_NFCE) "
                "values (24, 'DINHEIRO SEGUNDA GAVETA', 'DG2', 1, 0, 99999, '01') matching (CODIGO)");
    Abrir();
    const int numero = V("NUMERO").AsInteger();
    Item("P1", 2, Currency(10));
    ASSERT_TRUE(Fechar({{24, 50}}));
    ASSERT_TRUE(venda->GravarVenda());
    EXPECT_EQ(Valor("select cast(VALOR_RECEBIDO as integer) || '/' || cast(VALOR_TROCO as integer) from VENDA_AVISTA "
                    "where NUMERO = " + std::to_string(numero)),
              "50/30");
}

// A card whose method gives its money on the next working day: days that
// land on a Saturday move on to the following working day, as QUARVERP
// counts them.
TEST_F(Gravacao, UmCartaoCreditadoNoProximoDiaUtil) {
    Abrir();
    const rtl::TDateTime dia = rtl::DateOf(V("DATA").AsDateTime());
    int ateSabado = (7 - rtl::DayOfWeek(dia)) % 7;   // 1 Sunday .. 7 Saturday
    if (ateSabado == 0) ateSabado = 7;
    ExecutarSQL("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, CONTA, TIPO_NFCE, "
                "TEF, DIAS_CREDITO, DATA_CREDITO_PROXIMO_DIA_UTIL) values (23, 'CARTAO DIA UTIL', 'CDU', 1, 0, 99999, "
                "'03', 0, " + std::to_string(ateSabado) + ", 1) matching (CODIGO)");
    rtl::TDateTime credito = rtl::IncDay(dia, ateSabado);
    ASSERT_EQ(rtl::DayOfWeek(credito), 7);
    while (rtl::DayOfWeek(credito) == 1 || rtl::DayOfWeek(credito) == 7 || Feriado(credito))
        credito = rtl::IncDay(credito, 1);
    const int numero = V("NUMERO").AsInteger();
    Item("P1", 2, Currency(10));
    ASSERT_TRUE(Fechar({{23, 20}}));
    ASSERT_TRUE(venda->GravarVenda());
    EXPECT_EQ(Valor("select DIAS_CREDITO from VENDA_AVISTA where NUMERO = " + std::to_string(numero)),
              std::to_string(static_cast<int>(credito - dia)));
    EXPECT_EQ(Valor("select cast(DATA as varchar(10)) from MOVCONTAS where NUMVENDA = " + std::to_string(numero)),
              rtl::FormatDateTime("yyyy-mm-dd", credito));
    venda->LimparVenda();
    ExecutarSQL("delete from FORMA_PAGAMENTO where CODIGO = 23");
}

TEST_F(Gravacao, TrocoNasLinhasEmDinheiro) {
    struct Caso {
        std::vector<std::pair<int, double>> pagamentos;
        std::string trocos;
    };
    for (const Caso& c : {Caso{{{10, 50}, {1, 70}}, "0.0000;20.0000"}, Caso{{{1, 30}, {1, 80}}, "10.0000;0.0000"},
                          Caso{{{1, 5}, {1, 100}}, "5.0000;20.0000"}}) {
        Abrir();
        const int numero = V("NUMERO").AsInteger();
        Item("P1", c.pagamentos.size() == 2 && c.pagamentos[1].second == 100 ? 8 : 10, Currency(10));
        ASSERT_TRUE(Fechar(c.pagamentos));
        ASSERT_TRUE(venda->GravarVenda());
        EXPECT_EQ(Valor("select list(VALOR_TROCO, ';') from (select VALOR_TROCO from VENDA_AVISTA where NUMERO = " +
                        std::to_string(numero) + " order by ITEM)"),
                  c.trocos);
        venda->LimparVenda();
    }
}

TEST_F(Gravacao, FalhaNoTerceiroItemNaoGravaNadaETentaCincoVezes) {
    ExecutarSQL("create exception E_TESTE_PDV 'falha de teste'");
    ExecutarSQL("create trigger ITVENDA_TESTE_PDV for ITVENDA before insert as begin if (new.ITEM = 3 and new.PRODUTO "
                "= 'P3') then exception E_TESTE_PDV; end");
    ExecutarSQL("set generator GEN_VENDAS_NUMERO to 122");
    Abrir();
    Item("P1", 1, Currency(10));
    Item("P2", 1, Currency(10));
    Item("P3", 1, Currency(10));
    ASSERT_TRUE(Fechar({{1, 30}}));
    {
        TDialogos d;
        d.script.ExpectMessage("falha de teste", ui::mrOk, ui::mtError);
        EXPECT_FALSE(venda->GravarVenda());
    }
    ExecutarSQL("drop trigger ITVENDA_TESTE_PDV");
    ExecutarSQL("drop exception E_TESTE_PDV");
    const std::string log = Log();
    for (int i = 5; i >= 1; --i)
        EXPECT_NE(log.find("ApplyUpdates [0000123:" + std::to_string(i) + "]"), std::string::npos) << i;
    EXPECT_EQ(Pausas, std::vector<int>(4, 1000));
    EXPECT_EQ(Valor("select count(*) from VENDAS where NUMERO = 123"), "0");
    EXPECT_EQ(Valor("select count(*) from ITVENDA where NUMERO = 123"), "0");
    // The sale stays open and is recorded once the fault is gone.
    EXPECT_TRUE(db::InEditModes(venda->cdsVenda.State()));
    ASSERT_TRUE(venda->GravarVenda());
    EXPECT_EQ(Valor("select count(*) from ITVENDA where NUMERO = 123"), "3");
}

// The engine refuses the commit itself (a rule checked at commit): shown in
// the Firebird box and answered false, nothing written, the sale open; and
// when the connection cannot be made at all the same, its error the
// engine's. Once the fault is gone the sale is recorded.
TEST_F(Gravacao, UmErroDoBancoNoCommitEMostradoERespondeFalso) {
    ExecutarSQL("create exception E_TESTE_COMMIT 'recusada no commit'");
    ExecutarSQL("create trigger TESTE_COMMIT_PDV on transaction commit as begin if (exists(select 1 from VENDAS "
                "where NUMERO = 9123)) then exception E_TESTE_COMMIT; end");
    ExecutarSQL("set generator GEN_VENDAS_NUMERO to 9122");
    dados->ConexaoQUARV.Close();   // a connection loads the database's triggers as it opens
    Abrir();
    Item("P1", 1, Currency(10));
    ASSERT_TRUE(Fechar({{1, 10}}));
    {
        TDialogos d;
        d.script.ExpectMessage("recusada no commit", ui::mrOk, ui::mtError);
        EXPECT_FALSE(venda->GravarVenda());
    }
    ExecutarSQL("drop trigger TESTE_COMMIT_PDV");
    ExecutarSQL("drop exception E_TESTE_COMMIT");
    dados->ConexaoQUARV.Close();
    EXPECT_EQ(Valor("select count(*) from VENDAS where NUMERO = 9123"), "0");
    EXPECT_TRUE(db::InEditModes(venda->cdsVenda.State()));
    // The shared database out of reach: the engine's error, shown, and false.
    const std::string caminho = dados->ConexaoQUARV.DatabaseName;
    dados->ConexaoQUARV.Close();
    dados->ConexaoQUARV.DatabaseName = Ambiente().raiz + "/nenhum/QUARV.FDB";
    {
        TDialogos d;
        d.script.ExpectMessage("Código de Erro Firebird", ui::mrOk, ui::mtError);
        EXPECT_FALSE(venda->GravarVenda());
    }
    dados->ConexaoQUARV.DatabaseName = caminho;
    ASSERT_TRUE(venda->GravarVenda());
    EXPECT_EQ(Valor("select count(*) from ITVENDA where NUMERO = 9123"), "1");
    venda->LimparVenda();
}

TEST_F(Gravacao, TentativasZeroSaoUma) {
    ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pdv.tentativas_gravacao', 4, '0') "
                "matching (NOME)");
    ExecutarSQL("set generator GEN_VENDAS_NUMERO to 122");
    Abrir();
    Item("P1", 1, Currency(10));
    ASSERT_TRUE(Fechar({{1, 10}}));
    ExecutarSQL("insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, 123, 'O', current_date, 1, 101)");
    TDialogos d;
    d.script.ExpectMessage("PK_VENDAS", ui::mrOk, ui::mtError);
    EXPECT_FALSE(venda->GravarVenda());
    EXPECT_TRUE(Pausas.empty());
    EXPECT_NE(Log().find("ApplyUpdates [0000123:1]"), std::string::npos);
}

TEST_F(Gravacao, SegundaEstacaoRecebeADescricaoDoBloqueio) {
    db::TIBDatabase outra;
    outra.DatabaseName = Ambiente().banco;
    db::test::SetTestParams(outra);
    outra.Open();
    db::TIBTransaction tr(&outra);
    SegurarEstoque(outra, tr);
    ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pdv.tentativas_gravacao', 4, '2') "
                "matching (NOME)");
    Abrir();
    const int numero = V("NUMERO").AsInteger();
    Item("P2", 1, Currency(10));
    Item("P1", 1, Currency(10));
    ASSERT_TRUE(Fechar({{1, 20}}));
    {
        TDialogos d;
        d.script.ExpectMessage("Bloqueado pelo usuário: 00007:MARIA no terminal CAIXA01 (x)", ui::mrOk, ui::mtError);
        EXPECT_FALSE(venda->GravarVenda());
    }
    tr.Rollback();
    outra.Close();
    EXPECT_EQ(Valor("select count(*) from ITVENDA where NUMERO = " + std::to_string(numero)), "0");
    EXPECT_EQ(Valor("select count(*) from VENDAS where NUMERO = " + std::to_string(numero)), "0");
    ExecutarSQL("delete from CONFIGURACAO where NOME starting with 'detalhes_transacao_'");
}

// ---- Instalments and receivables --------------------------------------------------------------

class Receber : public Gravacao {
protected:
    // A recorded term sale; its number.
    int VendaAPrazo(int prazo, double total, const std::vector<std::pair<int, double>>& pagamentos, int parcelas,
                    int cliente = 201) {
        Abrir();
        V("CLIENTE").SetAsInteger(cliente);
        V("PRAZO").SetAsInteger(prazo);
        Item("P1", 1, C(total));
        EXPECT_TRUE(Fechar(pagamentos, parcelas));
        const int numero = V("NUMERO").AsInteger();
        EXPECT_TRUE(venda->GravarVenda());
        bool alterar = false;
        venda->GravarParcelas(numero, alterar);
        venda->LimparVenda();
        return numero;
    }
    std::string Parcelas(int numero) {
        return Valor("select list(VALOR, ';') from (select VALOR from PCVENDA where NUMERO = " + std::to_string(numero) +
                     " order by PARCELA)");
    }
};

TEST_F(Receber, ParcelasIguaisEPorTaxa) {
    const int a = VendaAPrazo(2, 100, {{5, 100}}, 3);
    EXPECT_EQ(Parcelas(a), "33.3400;33.3300;33.3300");
    const std::string numdoc = rtl::Format("%7.7d/01", {a});
    EXPECT_EQ(Valor("select HISTORICO from RECEBER where NUMDOC = '" + numdoc + "'"),
              rtl::Format("VENDA Nº  %7.7d, PARC. 1/3", {a}));
    EXPECT_EQ(Valor("select VALOR || ':' || CLIENTE || ':' || RECEITA || ':' || TAXAJUROS || ':' || CARENCIA from "
                    "RECEBER where NUMDOC = '" + numdoc + "'"),
              "33.3400:201:DUPLICATAS:2.000:3");
    EXPECT_EQ(Valor("select count(*) from RECEBER where NUMFATURA = " + std::to_string(a)), "3");
    const int b = VendaAPrazo(4, 99.99, {{5, 99.99}}, 3);
    EXPECT_EQ(Parcelas(b), "50.0100;29.9900;19.9900");
}

TEST_F(Receber, DoisPagamentosAPrazoEDatas) {
    Abrir();
    V("CLIENTE").SetAsInteger(201);
    V("PRAZO").SetAsInteger(9);
    Item("P1", 1, Currency(100));
    TelaPagamentoOK = [&] {
        venda->CancelarPagamentosPendentes();
        Pagamento(5, Currency(60), 3);
        Pagamento(3, Currency(40), 2);
        return true;
    };
    ASSERT_TRUE(venda->FecharVenda());
    const int numero = V("NUMERO").AsInteger();
    // A sale of 31 January: one month later is the last day of February.
    venda->AtualizarCampoSemOnChange(V("DATA"), rtl::Variant(rtl::EncodeDate(2031, 1, 31)));
    ASSERT_TRUE(venda->GravarVenda());
    bool alterar = false;
    venda->GravarParcelas(numero, alterar);
    EXPECT_EQ(Valor("select count(*) from PCVENDA where NUMERO = " + std::to_string(numero)), "5");
    EXPECT_EQ(Valor("select HISTORICO from RECEBER where NUMDOC = '" + rtl::Format("%7.7d/04", {numero}) + "'"),
              rtl::Format("VENDA Nº  %7.7d, PARC. 4/5", {numero}));
    EXPECT_EQ(Valor("select DATAVENCTO from PCVENDA where NUMERO = " + std::to_string(numero) + " and PARCELA = 1"),
              "28/02/2031");
    EXPECT_EQ(Valor("select DATAVENCTO from PCVENDA where NUMERO = " + std::to_string(numero) + " and PARCELA = 4"),
              "28/02/2031");
    // Fixed dates of the term's items.
    venda->LimparVenda();
    const int fixas = VendaAPrazo(7, 50, {{5, 50}}, 2);
    EXPECT_EQ(Valor("select list(DATAVENCTO, ';') from (select DATAVENCTO from PCVENDA where NUMERO = " +
                    std::to_string(fixas) + " order by PARCELA)"),
              "2030-05-10;2030-06-20");
}

TEST_F(Receber, ConvenioComTaxaEPromocional) {
    // Sold at 100.00 against a normal price of 110.00: the instalment grows
    // by the promotional part (10.00); the agreement party has promotional
    // status 1 and a fee of 2.5 %, so the receivable is 110 - 10 - 2.50.
    Abrir();
    V("CLIENTE").SetAsInteger(201);
    V("PRAZO").SetAsInteger(6);
    Item("P1", 1, Currency(100));
    venda->cdsItemVenda.Edit();
    I("VALORNORMAL").SetAsCurrency(Currency(110));
    venda->cdsItemVenda.Post();
    ASSERT_TRUE(Fechar({{11, 100}}, 1));
    const int numero = V("NUMERO").AsInteger();
    ASSERT_TRUE(venda->GravarVenda());
    bool alterar = false;
    venda->GravarParcelas(numero, alterar);
    EXPECT_EQ(Valor("select VALOR || ':' || PROMOCIONAL || ':' || PESSOA || ':' || TAXA_ADM || ':' || "
                    "SITUACAO_PROMOCIONAL from PCVENDA where NUMERO = " + std::to_string(numero)),
              "110.0000:10.0000:401:2.5000:1");
    EXPECT_EQ(Valor("select VALOR || ':' || PROMOCIONAL || ':' || CLIENTE from RECEBER where NUMFATURA = " +
                    std::to_string(numero)),
              "97.5000:0.0000:401");
    // Generating again leaves the same instalments and receivables.
    venda->GerarContasAReceber(numero);
    EXPECT_EQ(Valor("select count(*) || ':' || sum(VALOR) from RECEBER where NUMFATURA = " + std::to_string(numero)),
              "1:97.5000");
}

// The receivables are recorded with the sale: a failure among them leaves
// no sale at all (it stays open), and nothing of a sale lacks them.
TEST_F(Receber, FalhaDentroDaGeracaoNaoDeixaNada) {
    ExecutarSQL("create exception E_TESTE_REC 'falha no receber'");
    ExecutarSQL("create trigger RECEBER_TESTE_PDV for RECEBER before insert as begin if (new.NUMPARCELA = 2) then "
                "exception E_TESTE_REC; end");
    Abrir();
    V("CLIENTE").SetAsInteger(201);
    V("PRAZO").SetAsInteger(2);
    Item("P1", 1, Currency(90));
    ASSERT_TRUE(Fechar({{5, 90}}, 3));
    const int numero = V("NUMERO").AsInteger();
    const std::string n = std::to_string(numero);
    venda->EmitiuCupom = "X";
    {
        TDialogos d;
        d.script.ExpectMessage("falha no receber", ui::mrOk, ui::mtError);
        EXPECT_FALSE(venda->GravarVenda());
    }
    ExecutarSQL("drop trigger RECEBER_TESTE_PDV");
    ExecutarSQL("drop exception E_TESTE_REC");
    for (const char* t : {"VENDAS", "ITVENDA", "PCVENDA"})
        EXPECT_EQ(Valor(std::string("select count(*) from ") + t + " where NUMERO = " + n), "0") << t;
    EXPECT_EQ(Valor("select count(*) from RECEBER where NUMFATURA = " + n), "0");
    EXPECT_EQ(Valor("select count(*) from LOG_TABELAS where TABELA = 'VENDAS' and CHAVE = '" + n + "'"), "0");
    EXPECT_TRUE(db::InEditModes(venda->cdsVenda.State()));
    // Recorded alone, with no further call, the sale has its instalments,
    // its receivables, its NFC-e mark and its audit row.
    ASSERT_TRUE(venda->GravarVenda());
    EXPECT_EQ(Valor("select count(*) from PCVENDA where NUMERO = " + n), "3");
    EXPECT_EQ(Valor("select count(*) || ':' || sum(VALOR) from RECEBER where NUMFATURA = " + n), "3:90.0000");
    EXPECT_EQ(Valor("select EMITIUCUPOM from VENDAS where NUMERO = " + n), "X");
    EXPECT_EQ(Valor("select count(*) from LOG_TABELAS where TABELA = 'VENDAS' and TIPO = 'I' and CHAVE = '" + n + "'"),
              "1");
    // Generating again on its own changes nothing.
    bool alterar = false;
    venda->GravarParcelas(numero, alterar);
    EXPECT_EQ(Valor("select count(*) || ':' || sum(VALOR) from RECEBER where NUMFATURA = " + n), "3:90.0000");
    venda->EmitiuCupom = "N";
}

TEST_F(Receber, FormasQuePedemNFCeEEntradaEmDinheiro) {
    Abrir();
    V("CLIENTE").SetAsInteger(201);
    V("PRAZO").SetAsInteger(3);
    Item("P1", 1, Currency(100));
    ASSERT_TRUE(Fechar({{1, 30}, {13, 70}}, 1));
    const int numero = V("NUMERO").AsInteger();
    ASSERT_TRUE(venda->GravarVenda());
    bool alterar = false;
    venda->GravarParcelas(numero, alterar);
    EXPECT_TRUE(alterar);   // credit card "03"
    EXPECT_EQ(Valor("select TIPO || ':' || RECEITA || ':' || VALOR_RECEBIDO from VENDA_AVISTA where NUMERO = " +
                    std::to_string(numero)),
              "EN:ENTRADAS:30.0000");
    EXPECT_EQ(Parcelas(numero), "70.0000");
}


TEST_F(Receber, RecebimentoAcimaDaParcelaPassaParaAProxima) {
    const int numero = VendaAPrazo(5, 100, {{5, 100}}, 2);
    const std::string n = std::to_string(numero);
    const std::string doc1 = rtl::Format("%7.7d/01", {numero}), doc2 = rtl::Format("%7.7d/02", {numero});
    ExecutarSQL("insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values ('" + doc1 +
                "', 1, current_date, 50, 1, 99999)");
    // The sale's term becomes 30 % and 70 %: the first instalment is worth 30.00.
    ExecutarSQL("insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS) values (10, '30/70', 'P', 2, 'N')");
    ExecutarSQL("insert into ITPRAZO (CODIGO, PARCELA, MESES, TAXA) values (10, 1, 1, 30)");
    ExecutarSQL("insert into ITPRAZO (CODIGO, PARCELA, MESES, TAXA) values (10, 2, 2, 70)");
    ExecutarSQL("update VENDAS set PRAZO = 10 where NUMERO = " + n);
    venda->GerarContasAReceber(numero);
    EXPECT_EQ(Parcelas(numero), "30.0000;70.0000");
    EXPECT_EQ(Valor("select sum(VALORREC) from RECEBIMENTOS where NUMDOC = '" + doc1 + "'"), "30");
    EXPECT_EQ(Valor("select VALORREC || ':' || CONTA || ':' || FORMA_PAGAMENTO from RECEBIMENTOS where NUMDOC = '" +
                    doc2 + "'"),
              "20.0000:99999:1");
    ExecutarSQL("delete from PRAZOS where CODIGO = 10");
}

// The credit limit is weighed as at the desk: what the sale puts on term
// less the client's balance, the final one or the sale's day's as
// "parametros.valor_base_limite_credito" says. A client owing 900,00 of a
// limit of 1.000,00 buys 300,00 on the down-payment term: the term takes
// what the limit leaves, a cent more is refused at the closing. A debit
// the statement books ten days on counts on the final balance only.
TEST_F(Receber, OLimiteDeCreditoPesaOQueVaiAPrazoSobreOSaldoEscolhido) {
    const rtl::TDateTime hoje = rtl::DateOf(dados->DataAtual());
    for (const char* s : {"insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, ENDERECO) values (261, "
                          "'CLIENTE LIMITE', 0, 9001)",
                          "insert into CLIENTES (CODIGO, SITUACAO, LIMITE) values (261, 'P', 1000)",
                          "execute procedure SP_SALDO_PESSOA_SOMAR 261, -900"})
        ExecutarSQL(s);
    // The closing of the sale with aPrazo on term, the rest in cash: what it
    // refuses, from the client to the payments.
    auto fechar = [&](double aPrazo) {
        const std::string e = Erro([&] {
            Abrir();
            V("CLIENTE").SetAsInteger(261);
            Item("P1", 1, Currency(300));
            V("PRAZO").SetAsInteger(3);
            EXPECT_TRUE(Fechar({{1, 300 - aPrazo}, {5, aPrazo}}, 1));
        });
        venda->CancelarVenda();
        return e;
    };
    EXPECT_EQ(fechar(100), "");
    EXPECT_EQ(fechar(100.01), "Limite de crédito ultrapassado");
    ExecutarSQL("insert into FICHA_PESSOA (NUMLANCTO, DATA, NUMDOC, PESSOA, HISTORICO, DC, VALOR) values "
                "(gen_id(GEN_FICHA_PESSOA_NUMLANCTO, 1), " + DataSQL(rtl::IncDay(hoje, 10)) +
                ", 'F9', 261, 'ADIANTAMENTO', 'D', 200)");
    ASSERT_EQ(Valor("select SALDO from PESSOAS where CODIGO = 261"), "-1100");
    // The final balance (the default) is over the limit before anything goes
    // on term: the term itself is refused.
    EXPECT_EQ(fechar(100), "Prazo inválido\r\n\r\nLimite de crédito ultrapassado");
    // The day's balance leaves what it left before.
    ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.valor_base_limite_credito', "
                "0, '0') matching (NOME)");
    EXPECT_EQ(fechar(100), "");
    EXPECT_EQ(fechar(100.01), "Limite de crédito ultrapassado");
    for (const char* s : {"delete from CONFIGURACAO where NOME = 'parametros.valor_base_limite_credito'",
                          "delete from FICHA_PESSOA where PESSOA = 261", "delete from VENDAS where CLIENTE = 261",
                          "delete from CLIENTES where CODIGO = 261", "delete from PESSOAS where CODIGO = 261"})
        ExecutarSQL(s);
}

// A term whose instalment lines do not number a payment's instalments from
// 1 (one saved with the days in the number's column, one without its second
// line) is refused at the closing, naming the term and the payment, the
// sale left open for another term; lines the payment does not reach are
// left alone, and a term that numbers them records every instalment. A
// payment typed with no instalments is refused as well.
TEST_F(Receber, PrazoQueNaoNumeraAsParcelasERecusadoNoFechamento) {
    for (const char* s : {"insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS) values (11, 'DIAS NO "
                          "NUMERO', 'P', 2, 'S')",
                          "insert into ITPRAZO (CODIGO, PARCELA, DIAS) values (11, 30, 30)",
                          "insert into ITPRAZO (CODIGO, PARCELA, DIAS) values (11, 60, 60)",
                          "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS) values (12, 'SEM A "
                          "SEGUNDA', 'P', 3, 'S')",
                          "insert into ITPRAZO (CODIGO, PARCELA, MESES) values (12, 1, 1)",
                          "insert into ITPRAZO (CODIGO, PARCELA, MESES) values (12, 3, 3)",
                          "insert into ITPRAZO (CODIGO, PARCELA, MESES) values (12, 4, 4)"})
        ExecutarSQL(s);
    const std::string recusa = "O prazo %d (%s) não gera as %d parcela(s) do pagamento em A PRAZO: as parcelas do "
                               "prazo devem ser numeradas de 1 a %d.\r\nCorrija as parcelas do prazo no cadastro de "
                               "prazos.";
    struct Caso {
        int prazo, parcelas;
        std::string descricao;   // of a term refused
    };
    const Caso casos[] = {
        {11, 2, "DIAS NO NUMERO"}, {11, 1, "DIAS NO NUMERO"}, {12, 2, "SEM A SEGUNDA"}, {12, 1, ""}, {9, 5, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.prazo) + "/" + std::to_string(c.parcelas));
        Abrir();
        V("CLIENTE").SetAsInteger(201);
        V("PRAZO").SetAsInteger(c.prazo);
        Item("P1", 1, Currency(90));
        const std::string e = Erro([&] { EXPECT_TRUE(Fechar({{5, 90}}, c.parcelas)); });
        if (!c.descricao.empty()) {
            EXPECT_EQ(e, rtl::Format(recusa, {c.prazo, c.descricao, c.parcelas, c.parcelas}));
            EXPECT_TRUE(db::InEditModes(venda->cdsVenda.State()));
            venda->CancelarVenda();
            continue;
        }
        ASSERT_EQ(e, "");
        const std::string n = V("NUMERO").AsString();
        ASSERT_TRUE(venda->GravarVenda());
        EXPECT_EQ(Valor("select count(*) || ':' || sum(VALOR) from PCVENDA where NUMERO = " + n),
                  std::to_string(c.parcelas) + ":90.0000");
        EXPECT_EQ(Valor("select count(*) || ':' || sum(VALOR) from RECEBER where NUMFATURA = " + n),
                  std::to_string(c.parcelas) + ":90.0000");
        venda->LimparVenda();
    }
    // A payment typed with no instalments.
    Abrir();
    V("CLIENTE").SetAsInteger(201);
    V("PRAZO").SetAsInteger(5);
    Item("P1", 1, Currency(90));
    TelaPagamentoOK = [&] {
        venda->CancelarPagamentosPendentes();
        venda->NovoPagamento();
        venda->cdsPagamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(5);
        venda->cdsPagamento.FieldByName("VALOR")->SetAsCurrency(Currency(90));
        venda->cdsPagamento.FieldByName("NUM_PARCELAS")->SetAsInteger(0);
        venda->ConfirmarPagamento();
        return true;
    };
    EXPECT_EQ(Erro([&] { EXPECT_TRUE(venda->FecharVenda()); }),
              "O pagamento em A PRAZO não tem parcelas: informe o número de parcelas.");
    venda->CancelarVenda();
    ExecutarSQL("delete from RECEBER");
    ExecutarSQL("delete from VENDAS where PRAZO in (11, 12)");
    ExecutarSQL("delete from PRAZOS where CODIGO in (11, 12)");
}

// ---- Two stations on the loopback server ------------------------------------------------------

TEST(GravacaoServidor, SegundaEstacaoNoServidorRecebeOBloqueioSemGravarPelaMetade) {
    auto s = db::test::ServerSettings();
    if (s.count("QUARV_FB_SERVER") == 0) GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
    (void)Ambiente();
    const std::string arquivo = s["QUARV_FB_DATA"] + "/pdv_venda.fdb";
    std::filesystem::remove(arquivo);
    TOpcoesBaseDados o;
    o.Usuario = s["QUARV_FB_USER"];
    o.Senha = s["QUARV_FB_PASSWORD"];
    o.GravacaoForcada = false;
    const std::string caminho = s["QUARV_FB_SERVER"] + ":" + arquivo;
    CriarBaseDados(caminho, o);
    db::TIBDatabase outra;   // the other station
    outra.DatabaseName = caminho;
    AplicarOpcoes(outra, o);
    outra.Open();
    CriarCadastrosVenda([&](const std::string& sql) { db::test::ExecuteStatements(outra, {sql}); },
                        [&](const std::string& sql) { return ValorSQL(outra, sql); });
    // This station's database is the server's.
    TConfiguracaoCaminhoBDIni& cfg = TFormCaminhoBD::Configuracao();
    const std::string usuario = cfg.GetUsername(), senha = cfg.GetPassword();
    const std::string servidor = s["QUARV_FB_SERVER"];
    const size_t barra = servidor.find('/');
    cfg.SetTipoServidor(tsRemoto);
    cfg.SetProtocolo(pbTCPIP);
    cfg.SetNomeServidor(servidor.substr(0, barra));
    cfg.SetPorta(barra == std::string::npos ? "" : servidor.substr(barra + 1));
    cfg.SetCaminhoBD(arquivo);
    cfg.SetUsername(o.Usuario);
    cfg.SetPassword(o.Senha);
    struct TRestaurar {
        std::function<void()> f;
        ~TRestaurar() { f(); }
    } restaurar{[&] {
        cfg.SetUsername(usuario);
        cfg.SetPassword(senha);
        cfg.GravarBaseUsuario(Ambiente().banco);
        LiberarParametros();
    }};
    LimparUsuario(Usuario);
    Usuario.Codigo = 101;
    Usuario.Master = 1;
    LiberarParametros();
    pdv::TDMDados dados;
    ASSERT_TRUE(dados.Conectado());
    TDMVenda venda(dados);
    venda.Pausar = [](int) {};
    venda.MostrarTelaPagamento = [&](bool) {
        venda.NovoPagamento();
        venda.cdsPagamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
        venda.cdsPagamento.FieldByName("VALOR")->SetAsCurrency(Currency(20));
        venda.ConfirmarPagamento();
        return true;
    };
    ASSERT_TRUE(venda.AbrirVenda(101));
    const int numero = venda.cdsVenda.FieldByName("NUMERO")->AsInteger();
    for (const char* produto : {"P2", "P1"}) {
        venda.cdsItemVenda.Append();
        venda.cdsItemVenda.FieldByName("PRODUTO")->SetAsString(produto);
        venda.cdsItemVenda.FieldByName("QUANT")->SetAsFloat(1);
        venda.cdsItemVenda.FieldByName("UNIDADE")->SetAsString("UN");
        venda.cdsItemVenda.FieldByName("VALORUNIT")->SetAsCurrency(Currency(10));
        venda.cdsItemVenda.Post();
    }
    ASSERT_TRUE(venda.FecharVenda());
    db::TIBTransaction tr(&outra);
    SegurarEstoque(outra, tr);
    {
        TDialogos d;
        d.script.ExpectMessage("Bloqueado pelo usuário: 00007:MARIA no terminal CAIXA01 (x)", ui::mrOk, ui::mtError);
        EXPECT_FALSE(venda.GravarVenda());
    }
    const std::string n = std::to_string(numero);
    EXPECT_EQ(ValorSQL(outra, "select count(*) from VENDAS where NUMERO = " + n), "0");
    EXPECT_EQ(ValorSQL(outra, "select count(*) from ITVENDA where NUMERO = " + n), "0");
    // Once the other station ends, the same sale is recorded whole.
    tr.Rollback();
    EXPECT_TRUE(venda.GravarVenda());
    EXPECT_EQ(ValorSQL(outra, "select count(*) from ITVENDA where NUMERO = " + n), "2");
    outra.Close();
    LimparUsuario(Usuario);
}

// Every cash method of the methods register (read from it, not listed here)
// books its takings in an account of the kinds its account kind allows: one
// of no account is refused naming it until the operator types one, then the
// sale is credited there for what was kept (a money method gives change), and
// a cheque is entered in the cheques register on that account.
TEST_F(Gravacao, CadaFormaAVistaDoCadastroPagaNumaContaDosSeusTipos) {
    ExecutarSQL("delete from CONTAS where CODIGO = 9311");
    ExecutarSQL("insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, DESCRICAO) values (9311, 1, 'B', '9311-1', "
                "'BANCO DA LOJA')");
    ChaveDaLoja(9311, "11222333000181");
    const std::string lista = Valor(
        "select list(CODIGO, ',') from (select CODIGO from FORMA_PAGAMENTO where TIPO = 0 and SITUACAO = 1 "
        "order by CODIGO)");
    ASSERT_FALSE(lista.empty());
    int vistas = 0;
    for (const std::string& codigo : rtl::SplitString(lista, ",")) {
        const std::string sel = " from FORMA_PAGAMENTO where CODIGO = " + codigo;
        const std::string descricao = Valor("select trim(DESCRICAO)" + sel);
        const std::string tipos = TiposContaDoTipo(Valor("select TIPO_CONTA" + sel));
        const std::string propria = Valor("select coalesce(CONTA, 0)" + sel);
        const bool dinheiro = Valor("select TIPO_NFCE" + sel) == "01";
        const bool cheque = Valor("select TIPO_NFCE" + sel) == "02";
        const int forma = std::stoi(codigo);
        SCOPED_TRACE(descricao);
        // The account the row gets: the method's own, else one of its kinds
        // typed by the operator.
        std::string conta = propria != "0" ? propria : tipos == "C" ? "99999" : "9311";
        if (propria == "0") {
            Abrir();
            Item("P1", 1, Currency(10));
            const std::string erro = Erro([&] { Fechar({{forma, 10}}); });
            EXPECT_EQ(erro.rfind("Informe a conta", 0), 0u) << erro;
            EXPECT_NE(erro.find(" em " + descricao + ". "), std::string::npos) << erro;
            venda->CancelarPagamentosPendentes();
            venda->CancelarVenda();
        }
        Abrir();
        const std::string n = V("NUMERO").AsString();
        Item("P1", 1, Currency(10));
        TelaPagamentoOK = [&] {
            venda->CancelarPagamentosPendentes();
            venda->NovoPagamento();
            venda->cdsPagamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(forma);
            if (propria == "0")
                venda->cdsPagamento.FieldByName("NUMERO_CONTA")->SetAsString(conta == "99999" ? "CAIXA" : "9311-1");
            venda->cdsPagamento.FieldByName("VALOR")->SetAsCurrency(C(dinheiro ? 15 : 10));
            venda->ConfirmarPagamento();
            return true;
        };
        ASSERT_TRUE(venda->FecharVenda());
        ASSERT_TRUE(venda->GravarVenda());
        EXPECT_EQ(Valor("select CONTA from VENDA_AVISTA where NUMERO = " + n), conta);
        EXPECT_EQ(Valor("select list(CONTA || ':' || cast(VALOR_DC as numeric(9,2))) from VW_MOVCONTAS where "
                        "NUMVENDA = " + n),
                  conta + ":10.00");
        EXPECT_EQ(Valor("select list(TIPO || ':' || CONTA || ':' || cast(VALOR as numeric(9,2)) || ':' || SITUACAO) "
                        "from CHEQUES where NUMVENDA = " + n),
                  cheque ? "R:" + conta + ":10.00:0" : "");
        venda->LimparVenda();
        ++vistas;
    }
    EXPECT_GE(vistas, 5) << lista;
    // The sale removed takes its cheque with it.
    const std::string numero = Valor("select max(NUMVENDA) from CHEQUES");
    ASSERT_FALSE(numero.empty());
    ExecutarSQL("delete from VENDAS where NUMERO = " + numero);
    EXPECT_EQ(Valor("select count(*) from CHEQUES where NUMVENDA = " + numero), "0");
    ChaveDaLoja(9311, "");
}

}  // namespace

// The first sale a counter opens after its connection was found lost (the
// server started again): the connection is made again before the shop's
// defaults are read, and the sale has its term.
TEST_F(Gravacao, AVendaAbertaAposAConexaoPerdidaTemOPrazoPadrao) {
    ASSERT_EQ(Valor("select PDV_PRAZO_PADRAO from PARAMETROS where EMPRESA = 1"), "1");
    dados->ConexaoQUARV.MarcarConexaoPerdida();
    Abrir();
    EXPECT_FALSE(V("PRAZO").IsNull());
    EXPECT_EQ(V("PRAZO").AsInteger(), 1);
    ItemPorCodigo("7891000000011", 1);
    ASSERT_TRUE(Fechar({{1, 50}}));
    ASSERT_TRUE(venda->GravarVenda());
    const std::string n = std::to_string(V("NUMERO").AsInteger());
    EXPECT_EQ(Valor("select PRAZO from VENDAS where NUMERO = " + n), "1");
}

// A sale that lost what its opening gives it (its term, its seller) is
// refused at its save naming what is missing, nothing written; with it given
// back, the same sale is saved.
TEST_F(Gravacao, AVendaSemPrazoOuVendedorERecusadaNaGravacao) {
    for (const auto& [campo, nome] : {std::pair{"PRAZO", "prazo"}, std::pair{"FUNCIONARIO", "vendedor"}}) {
        SCOPED_TRACE(campo);
        Abrir();
        ItemPorCodigo("7891000000011", 1);
        ASSERT_TRUE(Fechar({{1, 50}}));
        const int numero = V("NUMERO").AsInteger();
        const std::string n = std::to_string(numero);
        const int antes = V(campo).AsInteger();
        if (!db::InEditModes(venda->cdsVenda.State())) venda->cdsVenda.Edit();
        venda->AtualizarCampoSemOnChange(V(campo), rtl::Variant());
        {
            TDialogos d;
            d.script.ExpectMessage(rtl::Format("A venda %d não tem %s: a venda não foi gravada.", {numero, std::string(nome)}),
                                   ui::mrOk, ui::mtError);
            EXPECT_FALSE(venda->GravarVenda());
        }
        EXPECT_EQ(Valor("select count(*) from VENDAS where NUMERO = " + n), "0");
        EXPECT_EQ(Valor("select count(*) from ITVENDA where NUMERO = " + n), "0");
        if (!db::InEditModes(venda->cdsVenda.State())) venda->cdsVenda.Edit();
        venda->AtualizarCampoSemOnChange(V(campo), rtl::Variant(antes));
        ASSERT_TRUE(venda->GravarVenda());
        EXPECT_EQ(Valor(std::string("select ") + campo + " from VENDAS where NUMERO = " + n), std::to_string(antes));
        venda->LimparVenda();
    }
}
