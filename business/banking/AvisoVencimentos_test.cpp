/*
 * Checks the due-date warning at three levels: the first day of the period by itself, the module's
 * rows and totals under different rights, and the way from MostrarAvisos or the collection
 * services to a window. The database tests start from Documentos, which empties the document
 * tables and refills them with a few rows due from 14 to 16 March 2026. The station's setting and
 * the registered main database outlive a test, so the tests that change them put them back at
 * their end.
 */
#include "business/banking/AvisoVencimentosDados.h"

#include <gtest/gtest.h>

#include "framework/MascarasTeste.h"
#include "business/banking/BancoTeste.h"
#include "business/banking/ServicosBanco.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "framework/Interfaces.h"
#include "framework/InterfacesCobranca.h"
#include "business/finance/ServicosFinanceiro.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/IniFile.h"

#ifdef QUARV_TESTE_QT
#include "business/banking/AvisoVencimentos.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using rtl::EncodeDate;

namespace {

// Only the day before decides each step back, not today itself. From Tuesday 13/10/2026 the walk
// passes Monday 12 (holiday), Sunday 11 and Saturday 10, and stops there because Friday 9 is an
// ordinary day. On Saturday 19/04/2025 it takes in Good Friday 18 and stops before Thursday 17.
TEST(AvisoVencimentos, ThePeriod) {
    struct Caso {
        rtl::TDateTime hoje, inicio;
    };
    for (const Caso& c : std::initializer_list<Caso>{
             {EncodeDate(2026, 10, 13), EncodeDate(2026, 10, 10)},  // Tuesday after Monday 12/10, a holiday
             {EncodeDate(2025, 4, 22), EncodeDate(2025, 4, 18)},    // after Monday 21/04 and Good Friday 18/04
             {EncodeDate(2025, 4, 14), EncodeDate(2025, 4, 12)},   // a Monday after an ordinary weekend
             {EncodeDate(2025, 4, 16), EncodeDate(2025, 4, 16)},   // a Wednesday: today alone
             {EncodeDate(2025, 4, 19), EncodeDate(2025, 4, 18)},   // Saturday after Good Friday
         })
        EXPECT_EQ(InicioAvisoVencimentos(c.hoje), c.inicio) << rtl::FormatDateTime("dd/mm/yyyy", c.hoje);
}

// CHEQUE_PAGAMENTO is emptied first, as its rows point at cheques and payments. The issued cheque
// is drawn on account 21, which CadastrosBanco must have created, so the database has to come from
// BaseBanco.
void Documentos(db::TIBDatabase& bd) {
    Executar(bd, {"delete from CHEQUE_PAGAMENTO", "delete from CHEQUES", "delete from MOVCONTAS",
                  "delete from PAGAMENTOS", "delete from PAGAR", "delete from RECEBIMENTOS", "delete from RECEBER",
                  "delete from SITUACAO_RECEBER",
                  "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, NOME_CREDOR, "
                  "QUITADO) values (9401, 'P-1', '2026-03-01', '2026-03-01', '2026-03-14', 80, 'LUZ', 'N')",
                  // Paid in full yet marked open: out of the list, into the box.
                  "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, VALORPAGO, "
                  "NOME_CREDOR, QUITADO) values (9402, 'P-2', '2026-03-01', '2026-03-01', '2026-03-16', 20, 20, 'AGUA', "
                  "'N')",
                  "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO, FORMAPAGTO) values "
                  "('RV1', 501, '2026-03-01', '2026-03-15', 55, 0, 1)",
                  "insert into CHEQUES (NUMLANCTO, TIPO, NUMCHEQUE, CONTA, DATAEMISSAO, DATAVENCTO, VALOR, JUROS, "
                  "FAVORECIDO, SITUACAO) values (1, 'E', 500, 21, '2026-03-01', '2026-03-16', 30, 0, 'LUZ', 0)",
                  "insert into CHEQUES (NUMLANCTO, TIPO, NUMCHEQUE, DATAEMISSAO, DATAVENCTO, VALOR, JUROS, "
                  "NOMEEMITENTE, SITUACAO) values (2, 'R', 600, '2026-03-01', '2026-03-14', 40, 2, 'JOSE', 0)"});
}

class Avisos : public teste::TesteBanco {
protected:
    void SetUp() override {
        TesteBanco::SetUp();
        // The base SetUp has to run first: it is what sets bd.
        Documentos(*bd);
        dm = ui::New<TDMAvisoVencimentos>(nullptr, bd);
    }
    void TearDown() override {
        // The module goes while the database it queries is still in use by the fixture, before the
        // base class tears down.
        ui::Free(dm);
        TesteBanco::TearDown();
    }
    // Flattens the rows to TIPODOC:NUMDOC:VALORDEVIDO so that one comparison covers content, order
    // and the total rows. A total has no document number, hence the two colons together in
    // "TOTAL::80".
    std::string Linhas() {
        std::string r;
        db::TDataSet& q = dm->QyDocumentos;
        for (q.First(); !q.Eof(); q.Next())
            r += q.FieldByName("TIPODOC")->AsString() + ":" + q.FieldByName("NUMDOC")->AsString() + ":" +
                 q.FieldByName("VALORDEVIDO")->AsString() + ";";
        return r;
    }
    TDMAvisoVencimentos* dm = nullptr;
};

TEST_F(Avisos, WhatFallsDueByKind) {
    // Both ends of the period count: P-1 falls due on the 14th and cheque 500 on the 16th.
    dm->Consultar(true, true, true, true, EncodeDate(2026, 3, 14), EncodeDate(2026, 3, 16));
    EXPECT_EQ(Linhas(),
              "CONTAS A PAGAR:P-1:80;TOTAL::80;CONTAS A RECEBER:RV1:55;TOTAL::55;CHEQUES EMITIDOS:500:30;TOTAL::30;"
              "CHEQUES RECEBIDOS:600:40;TOTAL::42;");
    db::TDataSet& t = dm->QyTotais;
    EXPECT_EQ(t.FieldByName("PAGAR")->DisplayText(), "80,00") << "the paid one still marked open counts here";
    // The received cheque of 40 carries 2 of interest: its own row shows 40, while the total row
    // and this box show 42.
    EXPECT_EQ(t.FieldByName("CHEQUESR")->DisplayText(), "42,00");
    // Only receivables allowed: the others are left out and their boxes hidden.
    dm->Consultar(false, true, false, false, EncodeDate(2026, 3, 14), EncodeDate(2026, 3, 16));
    EXPECT_EQ(Linhas(), "CONTAS A RECEBER:RV1:55;TOTAL::55;");
    EXPECT_EQ(dm->QyTotais.FieldByName("RECEBER")->DisplayText(), "55,00");
    for (const char* c : {"PAGAR", "CHEQUESE", "CHEQUESR"})
        EXPECT_EQ(dm->QyTotais.FieldByName(c)->DisplayText(), "*****") << c;
    // Each total a missing right hides, found from the query's own masks.
    EXPECT_EQ(quarv::teste::ConferirMascarasDoDireito({&dm->QyTotais},
                                                      [this](bool pode) {
                                                          dm->Consultar(pode, pode, pode, pode, EncodeDate(2026, 3, 14),
                                                                        EncodeDate(2026, 3, 16));
                                                      }),
              (std::vector<std::string>{"PAGAR", "RECEBER", "CHEQUESE", "CHEQUESR"}));
    // Nothing falls due on the 20th, and a kind without documents gives no total row either, so
    // the set is truly empty.
    dm->Consultar(true, true, true, true, EncodeDate(2026, 3, 20), EncodeDate(2026, 3, 20));
    EXPECT_TRUE(dm->QyDocumentos.IsEmpty());
}

// Off by default: no query, no window.
TEST_F(Avisos, SwitchedOffShowsNothing) {
    // The registered function captures this fixture, so it must be replaced before the test ends.
    RegistrarBancoPrincipal([this] { return bd; });
    bool mostrou = false;
    RegistrarJanelaAvisoVencimentos([&](TDMAvisoVencimentos&) { mostrou = true; });
    // MostrarAvisos takes no dates, so one payable is moved to the database's current date to fall
    // due whenever the test runs.
    Executar(*bd, {"update PAGAR set DATAVENCTO = current_date where ID = 9401"});
    TDMAvisoVencimentos::MostrarAvisos(true, true, true, true);
    EXPECT_FALSE(mostrou);
    {
        // The block closes the file before the next MostrarAvisos reads the setting.
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("Configurações", "MostrarAvisoVencimentos", "1");
        ini.UpdateFile();
    }
    TDMAvisoVencimentos::MostrarAvisos(true, true, true, true);
    EXPECT_TRUE(mostrou);
    mostrou = false;
    TDMAvisoVencimentos::MostrarAvisos(false, false, false, false);
    EXPECT_FALSE(mostrou) << "nothing allowed: nothing to show";
    {
        // Other tests share this file and expect the warning off. The checks above are EXPECT,
        // which goes on after a failure, so this clean-up is still reached.
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("Configurações", "MostrarAvisoVencimentos", "0");
        ini.UpdateFile();
    }
    // The window function holds a reference to the local mostrou and must not outlive it.
    RegistrarJanelaAvisoVencimentos({});
    RegistrarBancoPrincipal({});
}

#ifdef QUARV_TESTE_QT
// Not built on TesteBanco, so the test fetches the database itself and no user is set up for it.
class AvisosJanela : public ui::qt::QtUiTest {};

// After login, through the collection services: the window with the rows
// of the day, the totals in bold.
TEST_F(AvisosJanela, AfterLogin) {
    db::TIBDatabase& bd = teste::BaseBanco();
    Documentos(bd);
    // One payable and the received cheque fall due today, the two kinds that the call below
    // allows.
    Executar(bd, {"update PAGAR set DATAVENCTO = current_date where ID = 9401",
                  "update CHEQUES set DATAVENCTO = current_date where NUMLANCTO = 2"});
    RegistrarBancoPrincipal([&bd] { return &bd; });
    RegistrarFinanceiro();
    RegistrarBanco();
    {
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("Configurações", "MostrarAvisoVencimentos", "1");
        ini.UpdateFile();
    }
    // The expectation has to be in place before the call that opens the window, since a modal form
    // holds its caller until the handler clicks btnFechar.
    dialogs->ExpectModal("FormAvisoVencimentos", [](ui::TCustomForm& form) {
        auto& f = dynamic_cast<TFormAvisoVencimentos&>(form);
        EXPECT_EQ(f.Caption(), "Aviso de vencimentos");
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(f), std::vector<std::string>{});
        const std::string pasta = rtl::amostras::PastaAmostras("banco");
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, pasta + "/FormAvisoVencimentos.png"));
        // Receivables are the second argument below, passed as false, so their box shows asterisks
        // instead of an amount.
        EXPECT_EQ(f.edReceber->Text(), "*****");
        f.btnFechar->Click();
    });
    ServicosCobranca().AvisarVencimentos(true, false, false, true);
    // An expectation still pending would mean that the window never opened, which the checks
    // inside the handler could not tell.
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    {
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("Configurações", "MostrarAvisoVencimentos", "0");
        ini.UpdateFile();
    }
    RegistrarBancoPrincipal({});
}
#endif

}  // namespace
