/*
 * Runs the receipt routines against a test database and checks what comes out, either captured
 * text pages or receipts caught by a virtual printer. The fixture inserts a small set of
 * receivables, payables and sales with fixed amounts, and the expected totals in the tests are
 * worked out from those rows. The tests call the printing functions directly, then reach them
 * through the payables module, the after-sale document classes and the selection window. Routes
 * that take no database argument need the main database registered first and unregistered at the
 * end. Text captured by one print stays until the next one or a Limpar, so checks for "nothing
 * printed" clear it first.
 */
#include "business/finance/ImpressaoRecibo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

#include "business/finance/FinanceiroTeste.h"
#include "business/finance/PagarDados.h"
#include "business/finance/UnitSERecibo.h"
#include "business/finance/filtroItemDocumento.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "common/UnitDados.h"
#include "framework/PaginaTexto.h"
#include "framework/VariantesTeste.h"
#include "framework/filtroCampo.h"
#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Payments of payable 9301 and receipts of the clients 501 and 8702 (three
// instalments received), a cash sale and a down payment of 0; the text pages
// caught, the receipt printer a virtual one on loopback.
class Recibos : public teste::TesteFinanceiro {
protected:
    // The base SetUp runs first because the statements below use bd. The deletes come before the
    // inserts so that rows left by an interrupted run do not collide with them.
    void SetUp() override {
        TesteFinanceiro::SetUp();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        // The amounts are chosen for the checks. Client 501 received 1000 + 234,56 = 1.234,56 and
        // client 8702 received 80. Payable 9301 is 90, paid as 50 and 40, and has only a typed
        // creditor; 9302 has supplier 502 as well as the typed "OUTRO NOME", so a test can tell
        // which name is printed. Sale 9402 is worth 300 but its down payment row holds 0. Changing
        // a value here means changing the expected texts too.
        Executar(*bd, {"delete from RECEBIMENTOS", "delete from RECEBER where NUMDOC starting with 'RB'",
                       "delete from PAGAR where ID in (9301, 9302)", "delete from VENDAS where NUMERO in (9401, 9402)",
                       "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, RG_IE, TIPO_PESSOA) values "
                       "(8702, 'LOJA DO RECIBO LTDA', '11.222.333/0001-81', '123456', 'J') matching (CODIGO)",
                       "update or insert into CLIENTES (CODIGO, CLASSE, LIMITE) values (8702, 1, 0) matching (CODIGO)",
                       "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO) values (1, 'DINHEIRO') matching "
                       "(CODIGO)",
                       "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR) values "
                       "('RB1', 501, date '2026-05-01', date '2026-06-01', 1000)",
                       "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR) values "
                       "('RB2', 501, date '2026-05-01', date '2026-07-01', 234.56)",
                       "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR) values "
                       "('RB3', 8702, date '2026-05-01', date '2026-06-15', 80)",
                       "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
                       "('RB1', 1, date '2026-06-01', 1000, 1, 99999)",
                       "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
                       "('RB2', 1, date '2026-06-02', 234.56, 1, 99999)",
                       "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
                       "('RB3', 1, date '2026-06-15', 80, 1, 99999)",
                       "insert into PAGAR (ID, NUMERO_DOCUMENTO, NOME_CREDOR, HISTORICO, DATAEMISSAO, DATALANCTO, "
                       "DATAVENCTO, VALOR) values (9301, 'NF 77', 'ENERGIA DA CIDADE', 'CONTA DE LUZ', date "
                       "'2026-06-01', date '2026-06-01', date '2026-06-10', 90)",
                       "insert into PAGAR (ID, NUMERO_DOCUMENTO, FORNECEDOR, NOME_CREDOR, HISTORICO, DATAEMISSAO, "
                       "DATALANCTO, DATAVENCTO, VALOR) values (9302, 'NF 78', 502, 'OUTRO NOME', 'MERCADORIA', "
                       "date '2026-06-01', date '2026-06-01', date '2026-06-10', 40)",
                       "insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, CONTA) values "
                       "(9301, 1, date '2026-06-10', 50, 99999)",
                       "insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, CONTA) values "
                       "(9301, 2, date '2026-06-20', 40, 99999)",
                       "insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, CONTA) values "
                       "(9302, 1, date '2026-06-20', 40, 99999)",
                       "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) values "
                       "(1, 9401, 'V', date '2026-06-05', 501, 7, 75.5)",
                       "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) values "
                       "(1, 9402, 'V', date '2026-06-05', 501, 7, 300)",
                       "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, FORMA_PAGAMENTO, CONTA) "
                       "values (9402, 1, 'EN', 0, 1, 99999)"});
        saida = std::make_unique<teste::TPaginasCapturadas>("receber");
    }
    void TearDown() override {
        // Takes things down in the reverse order of SetUp: the page capture goes before the
        // temporary folders, and the rows are deleted while the base fixture still holds bd.
        // Person 8702, its client row and payment form 1 are left in place, which is why SetUp
        // writes them with "update or insert".
        saida.reset();
        Executar(*bd, {"delete from RECEBIMENTOS", "delete from RECEBER where NUMDOC starting with 'RB'",
                       "delete from PAGAR where ID in (9301, 9302)", "delete from VENDAS where NUMERO in (9401, 9402)"});
        pastas.reset();
        TesteFinanceiro::TearDown();
    }
    // The station's receipt printer on the virtual one.
    void ImpressoraDaEstacao(dev::teste::TImpressoraVirtual& v, int Modelo = 1) {
        // The port is read from the virtual printer at this moment, so each test calls Iniciar on
        // it before calling this. Modelo lets a test choose the printer model, which also decides
        // between printer and text pages.
        TParametros p(bd);
        p.SetINF_TipoComunicacao(static_cast<TTipoComunicacaoINF>(1));
        p.SetINF_EnderecoTCP("127.0.0.1");
        p.SetINF_PortaTCP(v.PortaTcp());
        p.SetINF_Modelo(Modelo);
    }
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    std::unique_ptr<teste::TPaginasCapturadas> saida;
    // The tests take an empty result to mean that no captured line has the text. When several
    // lines match, as with "| TOTAL ", the first page's line is the one expected.
    std::string Linha(const std::string& p) const { return saida->Linha(p); }
    int Contar(const std::string& p) const { return saida->Contar(p); }
    void Amostra(const std::string& n) const { saida->Amostra(n); }
    void Limpar() { saida->Limpar(); }
};

// Three instalments of two clients: one receipt each with its own total, as
// text pages and on the receipt printer; the amount in words of 1.234,56
// over two lines, the last filled with "*".
TEST_F(Recibos, ReceiptsOfReceivablesOneAClient) {
    // No document, number, date, creditor or person is given, so all three receipts of the fixture
    // are selected. They make two pages because RB1 and RB2 belong to the same client and share
    // one receipt.
    ImprimirReciboPagamento(trRecebimento, "", 0, true, 0, 0, "", 0, bd);
    Amostra("recibo-recebimento.txt");
    EXPECT_EQ(saida->Titulo, "Recibo");
    EXPECT_EQ(saida->Paginas, 2);
    const std::string total501 = Linha("| TOTAL ");
    EXPECT_NE(total501.find("1.234,56 |"), std::string::npos) << saida->Texto;
    // The search starts at the form feed, so the 80,00 has to be on the second page. If there were
    // no page break, the inner find would give npos, the outer one would find nothing and the
    // check would fail.
    EXPECT_NE(saida->Texto.find("80,00 |", saida->Texto.find('\f')), std::string::npos) << "the second client's own total";
    EXPECT_NE(Linha("| CLIENTE: CLIENTE UM"), "");
    EXPECT_NE(Linha("| RB1         | 01/05/2026 | 01/06/2026 |       1.000,00 | 01/06/2026 |"), "") << saida->Texto;
    EXPECT_NE(Linha("| VALOR POR EXTENSO: UM MIL"), "");
    EXPECT_EQ(rtl::Length(Linha("| VALOR POR EXTENSO: ")), 80);
    EXPECT_NE(Linha("R E C I B O"), "") << "the title in double width";

    // One receipt by its number; a person filter keeps to that client.
    ImprimirReciboPagamento(trRecebimento, "RB2", 1, true, 0, 0, "", 0, bd);
    // RB1, RB2 and RB3 all have a receipt numbered 1, so the number alone does not pick one out;
    // the document and the number together do.
    EXPECT_EQ(saida->Paginas, 1);
    EXPECT_EQ(Linha("RB1 "), "");
    EXPECT_EQ(saida->Email, "") << "no person filter: no recipient proposed";
    // The row of person 8702 outlives the test, so its e-mail is kept here and written back below.
    // Only EXPECT checks stand between the change and the restore, because an ASSERT would leave
    // the test early with the changed address still stored.
    const std::string emailAntes = Texto("select coalesce(EMAIL, '') from PESSOAS where CODIGO = 8702");
    teste::Executar(*bd, {"update PESSOAS set EMAIL = 'financeiro@loja.com.br' where CODIGO = 8702"});
    ImprimirReciboPagamento(trRecebimento, "", 0, true, 0, 0, "", 8702, bd);
    EXPECT_EQ(Linha("CLIENTE UM"), "");
    EXPECT_NE(Linha("LOJA DO RECIBO LTDA"), "");
    EXPECT_EQ(saida->Email, "financeiro@loja.com.br") << "the preview's e-mail goes to the filtered person";
    teste::Executar(*bd, {"update PESSOAS set EMAIL = '" + emailAntes + "' where CODIGO = 8702"});
    // A document's text is a value: a quote finds nothing and breaks nothing.
    Limpar();
    // Pasted into the SQL as they are, these two texts would close the literal and add a condition
    // that is true for each row, and receipts would be printed. The empty capture shows that they
    // were compared as plain document numbers.
    ImprimirReciboPagamento(trRecebimento, "RB1' or '1'='1", 0, true, 0, 0, "", 0, bd);
    ImprimirReciboPagamentoItens(trRecebimento, {{"RB1') or (1=1", 1}}, 0, true, 0, 0, "", bd);
    EXPECT_EQ(saida->Texto, "");
    // Dates bound the selection.
    ImprimirReciboPagamento(trRecebimento, "", 0, true, rtl::EncodeDate(2026, 6, 1), rtl::EncodeDate(2026, 6, 1), "",
                            0, bd);
    // Both limits are 1 June and RB1, received that day, is still printed, so the range includes
    // its ends. The function takes the final date before the initial one, which does not show here
    // because the two are equal but matters for any other range.
    EXPECT_EQ(saida->Paginas, 1);
    EXPECT_EQ(Linha("RB2 "), "");

    // On the receipt printer: two receipts, each cut.
    dev::teste::TImpressoraVirtual virtual_(1, 48);
    virtual_.Iniciar();
    ImpressoraDaEstacao(virtual_);
    Limpar();
    ImprimirReciboPagamento(trRecebimento, "", 0, false, 0, 0, "", 0, bd);
    EXPECT_EQ(saida->Texto, "") << "nothing on text pages";
    // The receipts reach the virtual printer over a connection, so the test waits for both before
    // reading them. These are ASSERTs because the lines below index cupons[0] and cupons[1].
    ASSERT_TRUE(virtual_.EsperarCupons(2));
    const auto cupons = virtual_.Cupons();
    ASSERT_EQ(cupons.size(), 2u);
    virtual_.SalvarCupons(saida->Pasta, "recibo-recebimento-bobina");
    const std::string primeiro = cupons[0].Texto();
    EXPECT_TRUE(cupons[0].Cortado);
    EXPECT_NE(primeiro.find("RECIBO"), std::string::npos);
    EXPECT_NE(primeiro.find("CLIENTE: CLIENTE UM"), std::string::npos) << primeiro;
    std::vector<std::string> extenso;
    // Collects the amount in words: it starts at the line with the label, takes the lines that
    // follow whatever they hold, and stops at the first empty one. For 1.234,56 that gives two
    // lines, the second filled up to the 48 columns of the paper. Without the label the vector
    // stays empty and the size check fails.
    for (const auto& l : cupons[0].Linhas)
        if (!extenso.empty() || l.Texto.find("VALOR POR EXTENSO:") != std::string::npos) {
            if (l.Texto.empty()) break;
            extenso.push_back(l.Texto);
        }
    ASSERT_EQ(extenso.size(), 2u) << primeiro;
    EXPECT_EQ(rtl::Length(extenso[1]), 48);
    EXPECT_EQ(extenso[1].back(), '*');
    EXPECT_NE(extenso[1].find("CENTAVOS"), std::string::npos);
    EXPECT_NE(primeiro.find("TOTAL:"), std::string::npos);
    EXPECT_NE(cupons[1].Texto().find("LOJA DO RECIBO LTDA"), std::string::npos);
    EXPECT_EQ(cupons[1].Texto().find("CLIENTE UM"), std::string::npos);
    virtual_.Parar();
}

// Where the receipt goes: the printer unless previewing, "EmitirRecibo" is
// off or the model is 14 or more; a station with no set-up has a model.
TEST_F(Recibos, WhereTheReceiptGoes) {
    // Has to come before ImpressoraDaEstacao, which writes a model and would hide the value given
    // when none is set.
    EXPECT_LT(TParametros(bd).GetINF_Modelo(), 14) << "no INF keys still gives a printer model";
    dev::teste::TImpressoraVirtual virtual_(1, 48);
    virtual_.Iniciar();
    struct Caso {
        bool visualizar, emitir;
        int modelo;
        bool pagina;
    } const casos[] = {{false, true, 1, false}, {true, true, 1, true}, {false, false, 1, true}, {false, true, 14, true}};
    // Running total of receipts expected on the printer, which is not cleared between cases. Only
    // the first case meets all the conditions for printing; each of the others changes one of
    // them, with 14 as the first model that goes to text pages. The total therefore ends at 1, and
    // the comparison after the loop shows that the page cases sent nothing to the printer.
    size_t cupons = 0;
    for (const Caso& c : casos) {
        ImpressoraDaEstacao(virtual_, c.modelo);
        TParametros(bd).SetINF_EmitirRecibo(c.emitir);
        Limpar();
        ImprimirReciboPagamento(trRecebimento, "RB3", 1, c.visualizar, 0, 0, "", 0, bd);
        EXPECT_EQ(!saida->Texto.empty(), c.pagina) << c.visualizar << c.emitir << c.modelo;
        if (c.pagina) continue;
        ASSERT_TRUE(virtual_.EsperarCupons(++cupons));
    }
    EXPECT_EQ(virtual_.Cupons().size(), cupons);
    TParametros(bd).SetINF_EmitirRecibo(true);
    virtual_.Parar();
}

// The payment receipt: one page (or one receipt) per payment, the creditor
// the supplier's name when there is one; the creditor filter counts only
// without a person.
TEST_F(Recibos, PaymentReceipts) {
    // For payments the document is the payable's ID and the number its NUMPAG, shown together on
    // the page as "#9301-2". This is the payment of 40, not the payable's value of 90.
    ImprimirReciboPagamento(trPagamento, "9301", 2, true, 0, 0, "", 0, bd);
    Amostra("recibo-pagamento.txt");
    EXPECT_EQ(saida->Paginas, 1);
    const std::string cabecalho = Linha("| #9301-2");
    EXPECT_EQ(rtl::Length(cabecalho), 80);
    EXPECT_NE(cabecalho.find("Valor R$:          40,00 |"), std::string::npos) << cabecalho;
    EXPECT_NE(Linha("Nº documento: NF 77"), "");
    EXPECT_NE(Linha("| a importância de: QUARENTA REAIS*"), "") << saida->Texto;
    EXPECT_NE(Linha("| referente a: CONTA DE LUZ"), "");
    EXPECT_NE(Linha("| Emitente: ENERGIA DA CIDADE"), "");
    EXPECT_NE(Linha("Assinatura: _______________  |"), "");

    ImprimirReciboPagamento(trPagamento, "9301", 0, true, 0, 0, "", 0, bd);
    EXPECT_EQ(saida->Paginas, 2) << "every payment of the payable";
    // Person 502 is the supplier of payable 9302 alone, which has one payment, hence one page.
    ImprimirReciboPagamento(trPagamento, "", 0, true, 0, 0, "", 502, bd);
    EXPECT_EQ(saida->Paginas, 1);
    EXPECT_NE(Linha("| Emitente: FORNECEDOR DOIS"), "") << "the supplier's name over the typed creditor";
    ImprimirReciboPagamento(trPagamento, "", 0, true, 0, 0, "ENERGIA DA CIDADE", 0, bd);
    EXPECT_EQ(saida->Paginas, 2);
    Limpar();
    // Payable 9301 matches the creditor text but has no supplier, so filtering by person 502
    // leaves nothing. If the text still counted next to a person, its two payments would be
    // printed.
    ImprimirReciboPagamento(trPagamento, "9301", 0, true, 0, 0, "ENERGIA DA CIDADE", 502, bd);
    EXPECT_EQ(saida->Texto, "") << "with a person the creditor text is not used";
    // The payable's ID is a number; a document that is not one selects nothing instead of raising
    // a conversion error.
    ImprimirReciboPagamento(trPagamento, "ABC", 0, true, 0, 0, "", 0, bd);
    EXPECT_EQ(saida->Texto, "");

    dev::teste::TImpressoraVirtual virtual_(1, 48);
    virtual_.Iniciar();
    ImpressoraDaEstacao(virtual_);
    ImprimirReciboPagamento(trPagamento, "9301", 1, false, 0, 0, "", 0, bd);
    ASSERT_TRUE(virtual_.EsperarCupons(1));
    virtual_.SalvarCupons(saida->Pasta, "recibo-pagamento-bobina");
    const std::string c = virtual_.Cupons()[0].Texto();
    EXPECT_NE(c.find("RECIBO DE PAGAMENTO"), std::string::npos) << c;
    EXPECT_NE(c.find("DOCUMENTO: NF 77"), std::string::npos) << c;
    EXPECT_NE(c.find("PARCELA: 1"), std::string::npos);
    EXPECT_NE(c.find("CINQUENTA REAIS"), std::string::npos);
    EXPECT_NE(c.find("Assinatura"), std::string::npos);
    virtual_.Parar();

    // The payables' "Imprimir recibo" prints through this routine.
    RegistrarImpressaoRecibo();
    auto dm = teste::NovoModulo<TDMPagar>(*bd);
    // ImprimirRecibo has no arguments and works on the current rows, so the payable and then its
    // payment 2 are located first. The page header "#9301-2" below proves that the detail row was
    // used.
    ASSERT_TRUE(dm->Localizar("ID", "9301"));
    ASSERT_TRUE(dm->TabelaDetalhe.Locate("NUMPAG", rtl::Variant(2)));
    // The station's settings still point at the virtual printer, which has been stopped. Turning
    // the flag off sends this receipt to the text pages although it is not a preview, and it is
    // turned on again afterwards.
    TParametros(bd).SetINF_EmitirRecibo(false);
    // The lambda holds the fixture's this pointer, so the registration is emptied before the test
    // ends; otherwise a later call would use a destroyed fixture.
    RegistrarBancoPrincipal([this] { return bd; });
    dialogs->ExpectMessage("Confirma a impressão do recibo de pagamento?", ui::mrYes);
    Limpar();
    dm->ImprimirRecibo();
    EXPECT_NE(Linha("| #9301-2"), "") << saida->Texto;
    EXPECT_FALSE(saida->Visualizou);
    TParametros(bd).SetINF_EmitirRecibo(true);
    RegistrarBancoPrincipal({});
}

// The sale receipts after a sale: the cash sale's, nothing for a down payment
// of 0 or a number other than 0; the null receipt stores nothing.
TEST_F(Recibos, SaleReceiptKinds) {
    // The leading zeros are dropped: "0009401" finds sale 9401 and is printed as 9401. The sale
    // has a single date, which fills both date columns.
    ImprimirReciboPagamento(trVendaAVista, "0009401", 0, true, 0, 0, "", 0, bd);
    Amostra("recibo-venda.txt");
    EXPECT_NE(Linha("| 9401        | 05/06/2026 | 05/06/2026 |          75,50 |"), "") << saida->Texto;
    Limpar();
    // Two runs share the one check below: a sale asked for with number 1, and a down payment whose
    // received value is 0. Neither may print.
    ImprimirReciboPagamento(trVendaAVista, "9401", 1, true, 0, 0, "", 0, bd);
    ImprimirReciboPagamento(trEntrada, "9402", 0, true, 0, 0, "", 0, bd);
    EXPECT_EQ(saida->Texto, "");
    // The receipt is for what was received less the change, 120 - 20 = 100, and not for the sale's
    // 300.
    Executar(*bd, {"update VENDA_AVISTA set VALOR_RECEBIDO = 120, VALOR_TROCO = 20 where NUMERO = 9402"});
    ImprimirReciboPagamento(trEntrada, "9402", 0, true, 0, 0, "", 0, bd);
    Amostra("recibo-entrada.txt");
    EXPECT_NE(Linha("| TOTAL ").find("100,00 |"), std::string::npos) << "what was kept of the cash\n" << saida->Texto;

    RegistrarBancoPrincipal([this] { return bd; });
    TReciboVendaAVista avista;
    avista.Carregar();
    avista.SetImprimir(true);
    Limpar();
    avista.Imprimir(9401, true);
    EXPECT_NE(Linha("75,50"), "");
    // The default given to ReadBool is the opposite of the value expected, so a key that was never
    // written fails the check. The key is the text returned by NomeClasse, which means that
    // renaming it loses the user's stored choice.
    EXPECT_TRUE(rtl::TIniFile(ArquivoIniUsuario()).ReadBool("Comprovante", "TReciboVendaAVista", false));
    TReciboEntrada entrada;
    entrada.SetImprimir(false);
    Limpar();
    // Sale 9402 now has a down payment of 100 and would print, so the empty capture comes from the
    // flag being off and not from a zero amount.
    entrada.Imprimir(9402, true);
    EXPECT_EQ(saida->Texto, "");
    EXPECT_FALSE(rtl::TIniFile(ArquivoIniUsuario()).ReadBool("Comprovante", "TReciboEntrada", true))
        << "the two receipt kinds are separate preferences";
    EXPECT_TRUE(rtl::TIniFile(ArquivoIniUsuario()).ReadBool("Comprovante", "TReciboVendaAVista", false));
    TReciboNulo nulo;
    nulo.SetImprimir(true);
    nulo.Imprimir(9401, true);
    // "nada" comes back only when the key is absent, which tells "not stored" apart from a stored
    // true or false.
    EXPECT_EQ(rtl::TIniFile(ArquivoIniUsuario()).ReadString("Comprovante", "TReciboNulo", "nada"), "nada");
    RegistrarBancoPrincipal({});

    // On the receipt printer: one receipt each, with its amount and total.
    dev::teste::TImpressoraVirtual virtual_(1, 48);
    virtual_.Iniciar();
    ImpressoraDaEstacao(virtual_);
    Limpar();
    const struct {
        TTipoRecibo tipo;
        const char* numero;
        const char* valor;
        const char* amostra;
    } casos[] = {{trVendaAVista, "9401", "75,50", "recibo-venda-bobina"},
                 {trEntrada, "9402", "100,00", "recibo-entrada-bobina"}};
    for (const auto& c : casos) {
        // Clearing the printer for each case lets both wait for exactly one receipt and read it at
        // index 0.
        virtual_.Limpar();
        ImprimirReciboPagamento(c.tipo, c.numero, 0, false, 0, 0, "", 0, bd);
        ASSERT_TRUE(virtual_.EsperarCupons(1)) << c.amostra;
        const auto cupons = virtual_.Cupons();
        ASSERT_EQ(cupons.size(), 1u) << c.amostra;
        const std::string t = cupons[0].Texto();
        EXPECT_TRUE(cupons[0].Cortado);
        EXPECT_NE(t.find(std::string("DOCUMENTO: ") + c.numero), std::string::npos) << t;
        EXPECT_NE(t.find("CLIENTE: CLIENTE UM"), std::string::npos) << t;
        const size_t total = t.find("TOTAL:");
        ASSERT_NE(total, std::string::npos) << t;
        // The search starts at "TOTAL:", so the same amount printed earlier in the item's line
        // cannot satisfy it.
        EXPECT_NE(t.find(c.valor, total), std::string::npos) << t;
        virtual_.SalvarCupons(saida->Pasta, c.amostra);
    }
    EXPECT_EQ(saida->Texto, "") << "nothing on text pages";
    virtual_.Parar();
}

// The selection window from the main menu: receipts by default, the
// creditor filter only for payments, a run that resets the selection.
TEST_F(Recibos, TheSelectionWindow) {
    RegistrarBancoPrincipal([this] { return bd; });
    auto* menu = teste::NovoMenuPrincipal(RegistrarSelecaoRecibo);
    menu->Item("Recibo1")->Click();
    auto* f = ui::Screen().FindForm<TFormSERecibo>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Recibo - Seleção");
    // The radio group's index is compared with TTipoRecibo directly, so the order of its options
    // has to follow the values of that enum.
    EXPECT_EQ(f->rgTipo->ItemIndex(), trRecebimento);
    EXPECT_EQ(f->FrameDocumento->lbDocumento->Caption(), "Recebimento:");
    EXPECT_EQ(f->FrameDocumento->edNumero->Value(), 1);
    EXPECT_FALSE(f->FrameCredor->Visible());
    f->rgTipo->SetItemIndex(trPagamento);
    // The handler is called by hand after the index is set, so the test does not depend on whether
    // setting it from code fires the event. The label and the creditor filter are checked only
    // after this call.
    f->rgTipo->OnClick(f->rgTipo);
    EXPECT_EQ(f->FrameDocumento->lbDocumento->Caption(), "Pagamento:");
    EXPECT_TRUE(f->FrameCredor->Visible());
    f->FrameDocumento->SetDocumento("9301", 1);
    f->BtVisualizar->Click();
    EXPECT_TRUE(saida->Visualizou);
    EXPECT_NE(Linha("| #9301-1"), "") << saida->Texto;
    // The window goes back to receipts with an empty document after printing, so a second run from
    // the same window needs its selection made again.
    EXPECT_EQ(f->rgTipo->ItemIndex(), trRecebimento) << "the selection is reset after the run";
    EXPECT_EQ(f->FrameDocumento->GetDocumento(), "");
    // The selection window is freed before the menu's form, and the database is unregistered last,
    // once no window that could ask for it is left.
    ui::Free(f);
    LimparRegistrosMenu();
    ui::Free(&menu->Form());
    RegistrarBancoPrincipal({});
}

#ifdef QUARV_TESTE_QT
class ReciboJanela : public ui::qt::QtUiTest {};

TEST_F(ReciboJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    // This fixture derives from the Qt one and has no bd, so the shared finance database is
    // registered directly and the lambda captures nothing.
    RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
    auto* f = ui::New<TFormSERecibo>(nullptr);
    f->Show();
    // Lets the pending window events run, so that the layout check and the screenshot see the form
    // as it is finally laid out.
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormSERecibo.png"));
    ui::Free(f);
    RegistrarBancoPrincipal({});
}
#endif

}  // namespace
