#include "business/banking/ConciliacaoBancariaDados.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "business/banking/BancoTeste.h"
#include "business/banking/OFXReader.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;
using rtl::EncodeDate;

namespace {

TEST(ContaExtrato, TheAccountNumberByBank) {
    struct Caso {
        int banco;
        const char* conta;
        const char* numero;
    };
    for (const Caso& c : std::initializer_list<Caso>{{1, "12345-6", "12345"},
                                                     {3, "001234567890", "234567"},
                                                     {97, "0001/0012345-1", "12345"},
                                                     {104, "000123456", "12345"},
                                                     {756, "98765", "9876"},
                                                     {756, "4321-0", "4321"},
                                                     {341, "55555-1", "55555-1"}})
        EXPECT_EQ(NumeroContaExtrato(c.banco, c.conta), c.numero) << c.banco << " " << c.conta;
}

// One line of a cheque marks every movement of that cheque on its side;
// documents that are not a number, or 0, never match; values must be equal;
// a cheque cleared and then returned reconciles nothing, and a deposited
// cheque never matches an issued one of the same number and value.
TEST(ContaExtrato, MatchingCheques) {
    const std::vector<TLinhaConciliacao> extrato = {{"123", Currency(-300), EncodeDate(2024, 1, 31), 1, "0001"},
                                                    {"ABC", Currency(-50), EncodeDate(2024, 2, 1), 2, "0002"},
                                                    {"0", Currency(-70), EncodeDate(2024, 2, 1), 3, "0003"},
                                                    {"124", Currency(-99), EncodeDate(2024, 2, 2), 4, "0004"},
                                                    {"125", Currency(-80), EncodeDate(2024, 2, 3), 5, "0005"},
                                                    {"126", Currency(40), EncodeDate(2024, 2, 3), 6, "0006"},
                                                    {"125", Currency(80), EncodeDate(2024, 2, 5), 7, "0007"},
                                                    {"127", Currency(-60), EncodeDate(2024, 2, 6), 8, "0008"}};
    // The bank's order, newest first (as several banks list a statement),
    // and sorted by value (as the user sorts the grid).
    std::vector<TLinhaConciliacao> recentes(extrato.rbegin(), extrato.rend());
    std::vector<TLinhaConciliacao> porValor = extrato;
    std::stable_sort(porValor.begin(), porValor.end(), [](const auto& a, const auto& b) { return a.Valor < b.Valor; });
    for (const auto& [ordem, linhas] : {std::pair{"bank's order", extrato}, std::pair{"newest first", recentes},
                                        std::pair{"by value", porValor}}) {
        std::vector<TMovimentoConciliacao> m(9);
        for (int i : {0, 1, 2}) m[i].NumCheque = 123, m[i].ValorBase = Currency(-300);
        m[3].NumCheque = 0, m[3].ValorBase = Currency(-50);
        m[4].NumCheque = 124, m[4].ValorBase = Currency(-100);
        m[5].NumCheque = 0, m[5].ValorBase = Currency(-70);
        m[6].NumCheque = 125, m[6].ValorBase = Currency(-80);    // cleared, then returned
        m[7].NumCheque = 126, m[7].ValorBase = Currency(-40);    // issued; the line is a deposit
        m[8].NumCheque = 127, m[8].ValorBase = Currency(-60);
        ConciliarCheques(linhas, m);
        for (int i : {0, 1, 2}) {
            EXPECT_EQ(m[i].Conciliado, 1) << ordem;
            EXPECT_EQ(m[i].Id, 1) << ordem;
            EXPECT_EQ(m[i].Data, EncodeDate(2024, 1, 31)) << ordem;
        }
        for (int i : {3, 4, 5, 6, 7}) EXPECT_FALSE(m[i].Alterado) << i << ", " << ordem;
        EXPECT_EQ(m[8].Id, 8) << "a cheque cleared after a returned one still reconciles, " << ordem;
    }
}

// A cheque cleared and returned on the same day: the bank's ids say which
// came first, whatever the statement's order; ids of digits by their number.
TEST(ContaExtrato, TheSameDaysLinesInTheOrderOfTheirIds) {
    for (const auto& [compensado, devolvido] : {std::pair{"98", "99"}, std::pair{"99", "100"}})
        for (bool invertido : {false, true}) {
            std::vector<TLinhaConciliacao> linhas = {{"300", Currency(-90), EncodeDate(2024, 4, 2), 1, compensado},
                                                     {"300", Currency(90), EncodeDate(2024, 4, 2), 2, devolvido}};
            if (invertido) std::swap(linhas[0], linhas[1]);
            std::vector<TMovimentoConciliacao> m(1);
            m[0].NumCheque = 300, m[0].ValorBase = Currency(-90);
            ConciliarCheques(linhas, m);
            EXPECT_FALSE(m[0].Alterado) << compensado << "/" << devolvido << (invertido ? " reversed" : "");
        }
}

// A statement line of each side of the same document and value, each with a
// movement of its own side (an issued cheque cleared, a typed credit of the
// same cheque, as when the shop books its return), reconciles each with its
// own; without the credit's movement the second line undoes the first and
// nothing is reconciled. A partial line (less than the cheque's value)
// reconciles nothing.
TEST(ContaExtrato, EachSideOfADocumentReconcilesItsOwnMovement) {
    const std::vector<TLinhaConciliacao> linhas = {{"555", Currency(-200), EncodeDate(2024, 3, 4), 1, "A1"},
                                                   {"555", Currency(200), EncodeDate(2024, 3, 6), 2, "A2"},
                                                   {"556", Currency(-150), EncodeDate(2024, 3, 6), 3, "A3"}};
    std::vector<TMovimentoConciliacao> m(3);
    m[0].NumCheque = 555, m[0].ValorBase = Currency(-200);
    m[1].NumCheque = 555, m[1].ValorBase = Currency(200);
    m[2].NumCheque = 556, m[2].ValorBase = Currency(-300);
    ConciliarCheques(linhas, m);
    EXPECT_EQ(m[0].Id, 1) << "the cheque cleared";
    EXPECT_EQ(m[1].Id, 2) << "its return, booked";
    EXPECT_FALSE(m[2].Alterado) << "150,00 of a cheque of 300,00";

    std::vector<TMovimentoConciliacao> so(1);
    so[0].NumCheque = 555, so[0].ValorBase = Currency(-200);
    ConciliarCheques(linhas, so);
    EXPECT_FALSE(so[0].Alterado) << "returned, the return not booked";
}

class Conciliacao : public teste::TesteBanco {
protected:
    void SetUp() override {
        TesteBanco::SetUp();
        // Three payables of 100 paid on 30/01/2024 from the BB account with
        // cheque 123 of 300; an older typed movement left unreconciled; a
        // reconciled one.
        Executar(*bd, {"delete from CAIXA where CONTA = 21", "delete from CHEQUE_PAGAMENTO", "delete from CHEQUES",
                       "delete from MOVCONTAS", "delete from PAGAMENTOS", "delete from PAGAR",
                       "insert into CHEQUES (NUMLANCTO, TIPO, NUMCHEQUE, CONTA, VALOR, DATAEMISSAO, DATAVENCTO) values "
                       "(5001, 'E', 123, 21, 300, '2024-01-30', '2024-01-30')"});
        for (int id : {9201, 9202, 9203})
            Executar(*bd, {rtl::Format("insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, "
                                       "DATAVENCTO, VALOR, FORNECEDOR, NOME_CREDOR, QUITADO) values (%d, 'P%d', "
                                       "'2024-01-01', '2024-01-01', '2024-01-30', 100, 502, 'FORNECEDOR DOIS', 'N')",
                                       {id, id}),
                           rtl::Format("insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, CONTA) values "
                                       "(%d, 1, '2024-01-30', 100, 21)",
                                       {id}),
                           rtl::Format("insert into CHEQUE_PAGAMENTO (CHEQUE_NUMLANCTO, PAGAR_ID, PAGAMENTO_NUMPAG) "
                                       "values (5001, %d, 1)",
                                       {id})});
        Executar(*bd, {"insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, VALOR, HISTORICO) values "
                       "(gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), '2024-01-10', 21, 25, 'DEPOSITO ANTIGO')",
                       "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, VALOR, HISTORICO, CREDITO_CONCILIADO, "
                       "CREDITO_DATA_CONCILIACAO) values (gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), '2024-01-05', 21, 7, "
                       "'JA CONCILIADO', 1, '2024-01-06')"});
        dm = ui::New<TDMConciliacaoBancaria>(nullptr, bd);
    }
    void TearDown() override {
        ui::Free(dm);
        Executar(*bd, {"delete from CAIXA where CONTA = 21"});
        TesteBanco::TearDown();
    }
    TDMConciliacaoBancaria* dm = nullptr;
};

TEST_F(Conciliacao, AChequeLineReconcilesItsThreeMovements) {
    EXPECT_EQ(dm->PrimeiraDataNaoConciliada(teste::kContaBB), EncodeDate(2024, 1, 10));
    EXPECT_EQ(dm->PrimeiraDataNaoConciliada(teste::kContaSicoob), 0.0) << "none unreconciled";
    dm->CarregarMovimentos(teste::kContaBB, false, EncodeDate(2024, 2, 2), dm->PrimeiraDataNaoConciliada(teste::kContaBB));
    db::TDataSet& m = dm->cdsMovimento;
    ASSERT_EQ(m.RecordCount(), 4) << "the reconciled one is not listed";
    int cheques = 0;
    for (m.First(); !m.Eof(); m.Next())
        if (m.FieldByName("NUMCHEQUE")->AsInteger() == 123) {
            ++cheques;
            EXPECT_EQ(m.FieldByName("VALOR_BASE")->AsCurrency(), Currency(300));
            EXPECT_EQ(m.FieldByName("NOME_PESSOA")->AsString(), "FORNECEDOR DOIS");
            EXPECT_EQ(m.FieldByName("DC")->AsString(), "D");
        }
    EXPECT_EQ(cheques, 3);
    TOFXReader r;
    r.OFXFile = std::string(QUARV_SOURCE_DIR) + "/business/banking/testdata/extrato_bb.ofx";
    ASSERT_TRUE(r.Ler());
    dm->CarregarExtrato(r);
    dm->Conciliar();
    EXPECT_EQ(dm->QtdConciliado(), 3);
    EXPECT_EQ(dm->QtdAConciliar(), 1);
    EXPECT_EQ(dm->TotalConciliado(), Currency(300));
    EXPECT_EQ(dm->TotalAConciliar(), Currency(-25));

    // By hand: the deposit with the second line; a second double click
    // takes the mark off again.
    ASSERT_TRUE(m.Locate("HISTORICO", std::string("DEPOSITO ANTIGO")));
    ASSERT_TRUE(dm->cdsExtrato.Locate("LINHA", 2));
    dm->AlternarConciliacao();
    EXPECT_EQ(m.FieldByName("ID")->AsInteger(), 2);
    EXPECT_EQ(m.FieldByName("DATA_CONCILIACAO")->AsDateTime(), EncodeDate(2024, 2, 1));
    dm->cdsExtrato.First();
    dm->LocalizarLinhaExtrato();
    EXPECT_EQ(dm->cdsExtrato.FieldByName("LINHA")->AsInteger(), 2) << "the line of the movement";
    dm->AlternarConciliacao();
    EXPECT_EQ(m.FieldByName("CONCILIADO")->AsInteger(), 0);
    EXPECT_TRUE(m.FieldByName("ID")->IsNull());

    // A statement sorted by value keeps its links.
    dm->OrdenarExtrato("VALOR");
    ASSERT_TRUE(m.Locate("NUMCHEQUE", 123));
    dm->LocalizarLinhaExtrato();
    EXPECT_EQ(dm->cdsExtrato.FieldByName("NUMDOC")->AsString(), "123");

    dm->GravarConciliacao();
    EXPECT_EQ(Texto("select count(*) from MOVCONTAS where DEBITO_CONCILIADO = 1 and DEBITO_DATA_CONCILIACAO = "
                    "'2024-01-31' and PAGAR_ID is not null"),
              "3");
    dm->CarregarMovimentos(teste::kContaBB, false, EncodeDate(2024, 2, 2), 0);
    EXPECT_EQ(m.RecordCount(), 1) << "only the unreconciled one is loaded again";
}

// The bank's statement listed newest first, as several banks write it: the
// cheque of the three payables returned on 01/02 above its clearing on
// 31/01. Nothing is reconciled, as in the bank's own order, nor after the
// user sorts the statement by its value and matches again.
TEST_F(Conciliacao, ANewestFirstStatementWithAReturnedChequeReconcilesNothing) {
    const std::string ofx =
        "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nENCODING:USASCII\r\nCHARSET:1252\r\n\r\n"
        "<OFX>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<STMTRS>\r\n<CURDEF>BRL\r\n<BANKACCTFROM>\r\n<BANKID>1\r\n"
        "<ACCTID>12345-6\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n<DTSTART>20240129\r\n<DTEND>20240202\r\n"
        "<STMTTRN>\r\n<TRNTYPE>CREDIT\r\n<DTPOSTED>20240201\r\n<TRNAMT>300.00\r\n<FITID>202402010009\r\n"
        "<CHECKNUM>123\r\n<MEMO>CHEQUE DEVOLVIDO\r\n</STMTTRN>\r\n"
        "<STMTTRN>\r\n<TRNTYPE>CHECK\r\n<DTPOSTED>20240131\r\n<TRNAMT>-300.00\r\n<FITID>202401310004\r\n"
        "<CHECKNUM>123\r\n<MEMO>CHEQUE COMPENSADO\r\n</STMTTRN>\r\n"
        "</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
    dm->CarregarMovimentos(teste::kContaBB, false, EncodeDate(2024, 2, 2), EncodeDate(2024, 1, 1));
    TOFXReader r;
    ASSERT_TRUE(r.LerTexto(ofx));
    dm->CarregarExtrato(r);
    ASSERT_EQ(dm->cdsExtrato.FieldByName("DC")->AsString(), "C") << "listed newest first";
    dm->Conciliar();
    EXPECT_EQ(dm->QtdConciliado(), 0);
    dm->OrdenarExtrato("VALOR");
    dm->Conciliar();
    EXPECT_EQ(dm->QtdConciliado(), 0);
    EXPECT_EQ(dm->QtdAConciliar(), 4);
}

TEST_F(Conciliacao, AStatementThatDoesNotReadKeepsTheLists) {
    TOFXReader r;
    r.OFXFile = std::string(QUARV_SOURCE_DIR) + "/business/banking/testdata/extrato_bb.ofx";
    ASSERT_TRUE(r.Ler());
    dm->CarregarExtrato(r);
    ASSERT_EQ(dm->cdsExtrato.RecordCount(), 3);
    TOFXReader vazio;
    ASSERT_TRUE(vazio.LerTexto("<OFX>\n<STMTRS>\n<BANKACCTFROM>\n<BANKID>1\n<ACCTID>123\n</BANKACCTFROM>\n"
                               "<BANKTRANLIST>\n</BANKTRANLIST>\n</STMTRS>\n</OFX>\n"));
    try {
        dm->CarregarExtrato(vazio);
        ADD_FAILURE() << "an empty statement";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Extrato sem lançamentos");
    }
    const std::string ruim = (std::filesystem::temp_directory_path() / "ruim.ofx").string();
    std::ofstream(ruim) << "<OFX>\n<STMTTRN>\n<TRNAMT>-150\n</STMTTRN>\n";
    EXPECT_THROW(dm->CarregarExtrato(ruim), EOFXInvalido);
    EXPECT_EQ(dm->cdsExtrato.RecordCount(), 3);
}

// The bank's statement written on one line after its <OFX> (as some banks'
// SGML is): the same lines, amounts and days as one tag a line.
TEST_F(Conciliacao, AStatementOnOneLineReadsItsLines) {
    std::ifstream in(std::string(QUARV_SOURCE_DIR) + "/business/banking/testdata/extrato_bb.ofx");
    std::string linha, texto;
    while (std::getline(in, linha)) {
        if (linha.ends_with('\r')) linha.pop_back();
        texto += linha.starts_with('<') && linha != "<OFX>" ? linha : linha + "\r\n";
    }
    ASSERT_EQ(texto.find("</STMTTRN>\r\n"), std::string::npos);
    ASSERT_NE(texto.find("<OFX>\r\n<SIGNONMSGSRSV1>"), std::string::npos);
    const std::string arquivo = (std::filesystem::temp_directory_path() / "uma-linha.ofx").string();
    std::ofstream(arquivo, std::ios::binary) << texto;
    dm->CarregarExtrato(arquivo);
    db::TDataSet& e = dm->cdsExtrato;
    std::string lido;
    for (e.First(); !e.Eof(); e.Next())
        lido += rtl::FormatDateTime("dd/mm/yyyy", e.FieldByName("DATA")->AsDateTime()) + " " +
                e.FieldByName("DC")->AsString() + " " + rtl::FormatCurr("0.00", e.FieldByName("VALOR")->AsCurrency()) +
                " " + e.FieldByName("NUMDOC")->AsString() + "|";
    EXPECT_EQ(lido, "31/01/2024 D 300,00 123|01/02/2024 C 200,00 |02/02/2024 D 50,00 ABC|");
}

// The bank's reversal (a DEBIT of a positive amount) and an amount with
// its thousands mark: read as written, the money's way the amount's sign,
// the reversal reported.
TEST_F(Conciliacao, AReversalAndAThousandsMarkReadAsTheBankWroteThem) {
    std::ifstream in(std::string(QUARV_SOURCE_DIR) + "/business/banking/testdata/extrato_bb.ofx", std::ios::binary);
    std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [de, para] : {std::pair<std::string, std::string>{"<TRNAMT>-300.00", "<TRNAMT>-1.234,56"},
                                   {"<trnamt>-50.00", "<trnamt>50.00"}}) {
        const size_t p = texto.find(de);
        ASSERT_NE(p, std::string::npos) << de;
        texto.replace(p, de.size(), para);
    }
    const std::string arquivo = (std::filesystem::temp_directory_path() / "estorno.ofx").string();
    std::ofstream(arquivo, std::ios::binary) << texto;
    TOFXReader r;
    r.OFXFile = arquivo;
    ASSERT_TRUE(r.Ler());
    ASSERT_EQ(r.Avisos.size(), 1u);
    EXPECT_NE(r.Avisos[0].find("o valor (TRNAMT) 50,00 não condiz com o tipo (TRNTYPE) DEBIT"), std::string::npos)
        << r.Avisos[0];
    dm->CarregarExtrato(r);
    db::TDataSet& e = dm->cdsExtrato;
    std::string lido;
    for (e.First(); !e.Eof(); e.Next())
        lido += e.FieldByName("DC")->AsString() + " " + rtl::FormatCurr("0.00", e.FieldByName("VALOR")->AsCurrency()) + "|";
    EXPECT_EQ(lido, "D 1234,56|C 200,00|C 50,00|");
}

// A mark the database refuses leaves every other mark unwritten; a
// movement of a closed day is marked like any other (its balance stays).
TEST_F(Conciliacao, WritingIsAllOrNothing) {
    Executar(*bd, {"insert into CAIXA (CONTA, DATA, SITUACAO) values (21, '2024-01-20', 1)",
                   "create exception E_TESTE_CONCILIACAO 'Marca recusada pelo teste'",
                   "create trigger TESTE_CONCILIACAO for MOVCONTAS before update as begin "
                   "if (new.HISTORICO = 'DEPOSITO ANTIGO' and new.CREDITO_CONCILIADO = 1) then "
                   "exception E_TESTE_CONCILIACAO; end"});
    struct TRemover {
        db::TIBDatabase& bd;
        ~TRemover() {
            Executar(bd, {"execute block as begin if (exists(select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = "
                          "'TESTE_CONCILIACAO')) then execute statement 'drop trigger TESTE_CONCILIACAO'; end",
                          "drop exception E_TESTE_CONCILIACAO"});
        }
    } remover{*bd};
    dm->CarregarMovimentos(teste::kContaBB, false, EncodeDate(2024, 2, 2), 0);
    TOFXReader r;
    r.OFXFile = std::string(QUARV_SOURCE_DIR) + "/business/banking/testdata/extrato_bb.ofx";
    ASSERT_TRUE(r.Ler());
    dm->CarregarExtrato(r);
    dm->Conciliar();
    ASSERT_TRUE(dm->cdsMovimento.Locate("HISTORICO", std::string("DEPOSITO ANTIGO")));
    dm->AlternarConciliacao();
    try {
        dm->GravarConciliacao();
        ADD_FAILURE() << "a closed day written";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(e.Message().find("Marca recusada pelo teste"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(Texto("select count(*) from MOVCONTAS where DEBITO_CONCILIADO = 1"), "0");
    EXPECT_EQ(dm->QtdConciliado(), 4) << "the marks stay on the list";
    Executar(*bd, {"drop trigger TESTE_CONCILIACAO"});
    dm->GravarConciliacao();
    EXPECT_EQ(Texto("select count(*) from MOVCONTAS where CREDITO_CONCILIADO = 1 and HISTORICO = 'DEPOSITO ANTIGO'"),
              "1")
        << "the closed day's movement reconciled";
}

}  // namespace
