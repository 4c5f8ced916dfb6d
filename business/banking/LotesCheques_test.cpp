/*
 * Tests cheque batches from the CMC7 decoder up to the form with a serial reader and the printed
 * reports. The same five cheques, inserted by one helper, serve the batch tests and the reports,
 * and their amounts and situations are chosen so that each expected total identifies which cheques
 * are in. The batch tests drive the data module directly or through its form, with dialog answers
 * queued before the call that asks. The report tests write their batch and bills by SQL and search
 * the printed text.
 */
#include "business/banking/LotesChequeDados.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "business/banking/BancoTeste.h"
#include "business/banking/UnitLotesCheques.h"
#include "business/banking/UnitSEPrevPagamentos.h"
#include "business/finance/LeitoraCheques.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "framework/filtroDataIniFin.h"
#include "framework/RelatorioDados.h"
#include "platform/devices/Portas.h"
#include "platform/devices/testing/ParceiroSerial.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;

namespace {

// A CMC7 line: "<" bank agency digit "<" "018" number "5" ">" digit account digit ":".
std::string LinhaCMC7(const std::string& banco, const std::string& agencia, const std::string& numero,
                      const std::string& conta) {
    // Yields 34 characters when given 3, 4, 6 and 10: the decoder uses the first 33, and the final
    // ":" is surplus.
    return "<" + banco + agencia + "0<018" + numero + "5>0" + conta + "0:";
}

// Lays down the cheques the tests count on: 1 (150) and 2 (250) are open and due, 3 (99) is open
// but due in the future, 4 (40) takes its bank from account 21, and 5 (60) has situation 1, which
// the filter leaves out.
void Cheques(db::TIBDatabase& bd) {
    // Rows that point to cheques or batches are deleted before the cheques and batches themselves.
    Executar(bd, {"delete from QTCHEQUES", "delete from ITENSLOTECHQ", "delete from LOTESCHEQUES",
                  "delete from CHEQUE_PAGAMENTO", "delete from CHEQUES"});
    // Computed from the running day so that cheque 3 always raises the due date question. The
    // other due dates are fixed and must not lie after that day, or they would ask as well.
    const std::string futuro = teste::SqlData(rtl::Date() + 30);
    Executar(bd, {"insert into CHEQUES (NUMLANCTO, TIPO, NUMBANCO, AGENCIA, CONTAEMIT, NUMCHEQUE, DATAEMISSAO, "
                  "DATAVENCTO, VALOR, SITUACAO, EMITENTE) values (1, 'R', '001', '2345', '0000123456', 101, "
                  "'2026-01-02', '2026-01-10', 150, 0, '111.444.777-35')",
                  "insert into CHEQUES (NUMLANCTO, TIPO, NUMBANCO, AGENCIA, CONTAEMIT, NUMCHEQUE, DATAEMISSAO, "
                  "DATAVENCTO, VALOR, SITUACAO) values (2, 'R', '756', '3001', '0000000077', 102, '2026-01-03', "
                  "'2026-01-11', 250, 2)",
                  "insert into CHEQUES (NUMLANCTO, TIPO, NUMBANCO, AGENCIA, CONTAEMIT, NUMCHEQUE, DATAEMISSAO, "
                  "DATAVENCTO, VALOR, SITUACAO) values (3, 'R', '001', '2345', '0000123456', 103, '2026-01-04', " +
                      futuro + ", 99, 0)",
                  "insert into CHEQUES (NUMLANCTO, TIPO, NUMCHEQUE, CONTA, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO) "
                  "values (4, 'E', 900, 21, '2026-01-05', '2026-01-12', 40, 0)",
                  "insert into CHEQUES (NUMLANCTO, TIPO, NUMCHEQUE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO) "
                  "values (5, 'R', 104, '2026-01-05', '2026-01-12', 60, 1)"});
}

// Gives each test fresh cheques and a data module of its own.
class LotesCheques : public teste::TesteBanco {
protected:
    void SetUp() override {
        TesteBanco::SetUp();
        // The cheques are in place before the module is created on the same database.
        Cheques(*bd);
        dm = ui::New<TDMLotesCheque>(nullptr, bd);
    }
    void TearDown() override {
        // The module is freed while the base fixture, whose database it uses, is still set up.
        ui::Free(dm);
        TesteBanco::TearDown();
    }
    // Runs a call and returns its exception text, or an empty string when nothing was thrown, so a
    // refusal can be compared in one line.
    std::string Erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    TDMLotesCheque* dm = nullptr;
};

TEST(CMC7, Lines) {
    // The leading STX shifts the text by one; the fields still come out right only if it is
    // dropped before cutting.
    const TLinhaCMC7 l = DecodificarCMC7("\x02" + LinhaCMC7("001", "2345", "000101", "0000123456"));
    EXPECT_EQ(l.Banco, "001");
    EXPECT_EQ(l.Agencia, "2345");
    EXPECT_EQ(l.Cheque, 101);
    EXPECT_EQ(l.Conta, "0000123456");
    // Two ways to be refused: 32 characters, one short of the minimum, and a full-length line
    // whose first character is not "<".
    for (const std::string& ruim : {LinhaCMC7("001", "2345", "000101", "0000123456").substr(0, 32),
                                    std::string("X") + LinhaCMC7("001", "2345", "000101", "0000123456").substr(1)}) {
        try {
            DecodificarCMC7(ruim);
            // Reached only when the damaged line was accepted.
            ADD_FAILURE() << ruim;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Erro na leitura. Passe o cheque novamente");
        }
    }
}

// A new batch is empty; cheques come by entry number (a future one asks
// first), by filter (open ones only) or by a CMC7 line.
TEST_F(LotesCheques, FillingABatch) {
    dm->Novo();
    db::TIBDataSet& t = dm->TabelaPrincipal;
    db::TIBDataSet& d = dm->TabelaDetalhe;
    EXPECT_EQ(t.FieldByName("DATA")->AsDateTime(), rtl::Date());
    EXPECT_EQ(t.FieldByName("VALORTOTAL")->AsCurrency(), Currency());
    t.FieldByName("FINALIDADE")->SetAsString("DEPOSITO");
    t.FieldByName("RESPONSAVEL")->SetAsInteger(77);
    // Assigning the code alone fills in the name, through the lookup linked in DataModuleCreate.
    EXPECT_EQ(t.FieldByName("NOME_RESPONSAVEL")->AsString(), "OPERADOR SETE");
    EXPECT_EQ(Erro([&] { t.FieldByName("RESPONSAVEL")->SetAsInteger(4711); }), "Responsável '4711' não encontrado");

    d.Append();
    // The three assignments go to one and the same row: two are refused, and the row must still
    // accept the third.
    EXPECT_EQ(Erro([&] { d.FieldByName("NUMLANCTO")->SetAsInteger(99); }), "Cheque não cadastrado");
    // The answer is queued before the assignment, because the question comes up inside the field's
    // validation.
    dialogs->ExpectMessage("Cheque com vencimento para ", ui::mrCancel, ui::mtWarning);
    EXPECT_EQ(Erro([&] { d.FieldByName("NUMLANCTO")->SetAsInteger(3); }), "Inclusão cancelada");
    d.FieldByName("NUMLANCTO")->SetAsInteger(4);
    EXPECT_EQ(d.FieldByName("NUMBANCO")->AsString(), "001") << "an own cheque: its account's bank";
    d.Post();
    // The posted row adds its 40 to the zero total of the new batch.
    EXPECT_EQ(t.FieldByName("VALORTOTAL")->AsCurrency(), Currency(40));

    // By filter: every open cheque not yet in; the future one refused ends it.
    dialogs->ExpectMessage("Cheque com vencimento para ", ui::mrCancel, ui::mtWarning);
    // An empty filter matches open cheques 1, 2, 4 and 3, in order of due date. 1 and 2 are added,
    // 4 is already there, and 3 asks, is cancelled and ends the loop.
    dm->AdicionarCheques({});
    EXPECT_EQ(d.RecordCount(), 3) << "cheques 4, 1 and 2; 3 refused, 5 settled";
    EXPECT_EQ(t.FieldByName("QUANTIDADE")->AsInteger(), 3);
    // 40 + 150 + 250; the refused 99 must not have reached the total.
    EXPECT_EQ(t.FieldByName("VALORTOTAL")->AsCurrency(), Currency(440));
    // Locating the row also records its 150 as the amount the deletion has to subtract.
    ASSERT_TRUE(d.Locate("NUMLANCTO", 1));
    d.Delete();
    // 440 - 150.
    EXPECT_EQ(t.FieldByName("VALORTOTAL")->AsCurrency(), Currency(290));

    // A CMC7 line of cheque 1 adds it back; a damaged one changes nothing.
    dm->AdicionarCMC7(LinhaCMC7("001", "2345", "000101", "0000123456"));
    EXPECT_TRUE(d.Locate("NUMLANCTO", 1));
    // Both readings fail before the detail is touched: the first in decoding, being too short, and
    // the second because no cheque has number 999.
    EXPECT_EQ(Erro([&] { dm->AdicionarCMC7("<00123"); }), "Erro na leitura. Passe o cheque novamente");
    EXPECT_EQ(Erro([&] { dm->AdicionarCMC7(LinhaCMC7("001", "2345", "000999", "0000123456")); }),
              "Cheque não cadastrado");
    ASSERT_TRUE(dm->Gravar());
    const std::string numero = t.FieldByName("NUMERO")->AsString();
    // The inner select sorts, so the list does not depend on the order of entry, in which cheque 4
    // came first.
    EXPECT_EQ(Texto("select list(NUMLANCTO, ' ') from (select NUMLANCTO from ITENSLOTECHQ where NUMERO = " + numero +
                    " order by NUMLANCTO)"),
              "1 2 4");
    EXPECT_EQ(t.FieldByName("QUANTIDADE")->AsInteger(), 3);
    // Cheque 1, deleted and read back in, counts once: 40 + 150 + 250.
    EXPECT_EQ(t.FieldByName("VALORTOTAL")->AsCurrency(), Currency(440));
}

#ifdef QUARV_TESTE_QT
// While a batch is edited the reader's port is polled every second; a
// reading adds its cheque, a bad one shows in the status bar.
TEST_F(LotesCheques, TheSerialReader) {
    dev::teste::TLeitorSimulado leitora;
    // Only port 3 leads to the simulated reader; other port numbers get an empty path.
    dev::DefinirCaminhosSeriais([&](int n) { return n == 3 ? leitora.Caminho() : std::string(); });
    {
        // The block destroys the ini object before the form is created, and UpdateFile has written
        // the settings by then. COM3 has to match the port number mapped above.
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("Configurações", "HabilitarLeitoraCheques", "1");
        ini.WriteString("Configurações", "PortaLeitoraCheques", "COM3");
        ini.UpdateFile();
    }
    auto* f = ui::New<TFormLotesCheques>(nullptr, dm, false);
    f->Show();
    EXPECT_FALSE(f->PortaAberta) << "only while editing";
    f->BtNovo->Click();
    ASSERT_TRUE(f->PortaAberta);
    EXPECT_TRUE(f->tmrLeitora->Enabled());
    EXPECT_EQ(f->tmrLeitora->Interval(), 1000u);
    // Sends a line and calls the timer handler by hand instead of waiting for its one-second
    // interval. It gives up after 200 rounds of 10 ms, about two seconds, without reporting it, so
    // the callers check the result again.
    auto ler = [&](const std::string& linha, const std::function<bool()>& pronto) {
        leitora.Enviar(linha);
        for (int i = 0; i < 200 && !pronto(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            f->tmrLeitoraTimer();
        }
    };
    ler(LinhaCMC7("756", "3001", "000102", "0000000077"), [&] { return dm->TabelaDetalhe.Locate("NUMLANCTO", 2); });
    EXPECT_TRUE(dm->TabelaDetalhe.Locate("NUMLANCTO", 2));
    // The panel count is checked first, since the second panel may not exist before there is a
    // message.
    ler("<0012345", [&] { return f->SBBarra->PanelCount() > 1 && !f->SBBarra->Panels(1).Text.empty(); });
    EXPECT_EQ(f->SBBarra->Panels(1).Text, "Erro na leitura. Passe o cheque novamente");
    // A bad reading must not stop the polling.
    EXPECT_TRUE(f->tmrLeitora->Enabled());
    f->BtGravar->Click();
    EXPECT_FALSE(f->PortaAberta) << "saving closes the port";
    EXPECT_FALSE(f->tmrLeitora->Enabled());
    f->Close();
    ui::Free(f);
    // The mapping refers to the local reader, so it is removed before the reader goes out of
    // scope.
    dev::DefinirCaminhosSeriais(nullptr);
}
#endif

// The listing of the batches and the payment forecast, kept as samples.
class RelatoriosBanco : public teste::TTesteRelatorio {
protected:
    db::TIBDatabase& Banco() override { return teste::BaseBanco(); }
    std::string NomeEmpresa() const override { return "EMPRESA DO TESTE"; }
    void SetUp() override {
        TTesteRelatorio::SetUp();
        // The reports are registered before their templates are copied and imported; the import
        // has to bring in at least these two.
        RegistrarRelatorioLotesCheques();
        RegistrarRelatorioPrevisaoPagamentos();
        CopiarModelos("business/banking/Relatorios", {"LotesCheques1", "PrevisaoPagamentos1"});
        EXPECT_GE(ImportarRelatoriosPasta(&Banco()), 2);
        // The main database is registered as a callback that captures this fixture, which is why
        // TearDown clears it first.
        RegistrarBancoPrincipal([this] { return &Banco(); });
    }
    void TearDown() override {
        RegistrarBancoPrincipal({});
        TTesteRelatorio::TearDown();
    }
};

TEST_F(RelatoriosBanco, BatchListingAndPaymentForecast) {
    db::TIBDatabase& bd = Banco();
    Cheques(bd);
    // The batch is written by SQL with a fixed number, so the expected title can name it. The
    // older bills and payments are deleted so that the forecast totals come from the three bills
    // below alone.
    Executar(bd, {"insert into LOTESCHEQUES (NUMERO, DATA, RESPONSAVEL, FINALIDADE) values (31, '2026-01-20', 77, "
                  "'DEPOSITO')",
                  "insert into ITENSLOTECHQ (NUMERO, NUMLANCTO) values (31, 1)",
                  "insert into ITENSLOTECHQ (NUMERO, NUMLANCTO) values (31, 2)",
                  "delete from CHEQUE_PAGAMENTO", "delete from MOVCONTAS", "delete from PAGAMENTOS",
                  "delete from PAGAR",
                  "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, NOME_CREDOR, "
                  "QUITADO) values (9301, 'PF-1', '2026-01-01', '2026-01-01', '2026-02-10', 70, 'LUZ', 'N')",
                  "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, NOME_CREDOR, "
                  "QUITADO) values (9302, 'PF-2', '2026-01-01', '2026-01-01', '2026-02-10', 30, 'AGUA', 'N')",
                  "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, NOME_CREDOR, "
                  "QUITADO) values (9303, 'PF-3', '2026-01-01', '2026-01-01', '2026-02-11', 5, 'GAS', 'N')"});
    auto* s = ui::New<TFormSELotesCheques1>(nullptr);
    EXPECT_EQ(s->Caption(), "Lotes de Cheques - Seleção");
    // Restricts the listing to batch 31, whose cheques 1 and 2 add up to 150 + 250 = 400.
    s->FrameLote->SetLote(31);
    s->BtImprimir->Click();
    std::string texto = ImpressoComoAmostra("banco", "lotes-cheques");
    // The expected pieces are written without blanks, so neighbouring columns run together:
    // "00001000101" is entry 00001 followed by cheque 000101.
    for (const char* t : {"LotesdeCheques", "Lotenº00031-20/01/2026-OPERADORSETEDEPOSITO", "00001000101", "150,00",
                          "250,00", "Totaldolote400,00"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    ui::Free(s);

    auto* p = ui::New<TFormSEPrevPagamentos>(nullptr);
    EXPECT_EQ(p->Caption(), "Previsão de Pagamentos - Seleção");
    p->BtImprimir->Click();
    texto = ImpressoComoAmostra("banco", "previsao-pagamentos");
    // Two bills of 70 and 30 share a due date and make 100 for that day; the 5 of the next day
    // brings the grand total to 105. Each total is expected twice in a row.
    for (const char* t : {"PrevisãodePagamentos", "Vencimento:10/02/2026", "Totaldodia100,00100,00",
                          "Vencimento:11/02/2026", "TotalGeral105,00105,00"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    ui::Free(p);
}

}  // namespace
