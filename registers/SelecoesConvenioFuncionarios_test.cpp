// The agreement history and employee listing selections, run on templates
// of their own that print every parameter.
#include "registers/HistoricoConvenioSelecao.h"

#include <gtest/gtest.h>

#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/SelecaoTeste.h"
#include "framework/VariantesTeste.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroDataIniFinH.h"
#include "platform/rtl/Format.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ListagemFuncionariosSelecao.h"
#include "registers/FiltroCCustoFrame.h"
#include "registers/CentroCustoDados.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/RelatorioCatalogo.h"
#include "platform/rtl/Files.h"
#include "registers/HistoricoPessoaSelecao.h"
#include "framework/InterfacesPessoas.h"
#include "registers/ServicosPessoas.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;

namespace teste_selecoes {

// Fixture of the selection tests: a report printed by a form lands in the spooler, and the test
// reads back its text. The forms reach the database through the main-database provider set here,
// so it has to be registered before a form is created.
class Selecoes : public teste::TTesteRelatorio {
protected:
    // One database serves the tests in turn and rows stay in it from one to the next. Rows written
    // here must therefore tolerate a second run, as "update or insert ... matching" does.
    db::TIBDatabase& Banco() override { return teste::BaseVariantes(); }
    std::string NomeEmpresa() const override { return "EMPRESA DO TESTE"; }
    void SetUp() override {
        teste::TTesteRelatorio::SetUp();
        // The provider captures this fixture, so it must not outlive it: TearDown replaces it with
        // an empty one.
        RegistrarBancoPrincipal([this] { return &Banco(); });
        // Team 3 is the one the listing tests choose, and its name is what the grouped report
        // prints.
        teste::Executar(Banco(), {"update or insert into EQUIPES_FUNCIONARIOS (CODIGO, NOME_EQUIPE) values "
                                  "(3, 'EXTERNA') matching (CODIGO)"});
    }
    // A template whose title prints the parameters named, dates through
    // DateToStr, separated by "|".
    void Modelo(const std::string& nome, const std::vector<std::string>& datas, const std::vector<std::string>& numeros) {
        // Dates come first, then numbers, each closed by "|". One date D and one number N give
        // "[DateToStr(D)]|[N]|", so the expected strings below follow the order of the two lists
        // and end with a bar.
        std::string texto;
        for (const auto& d : datas) texto += "[DateToStr(" + d + ")]|";
        for (const auto& n : numeros) texto += "[" + n + "]|";
        // The template has a title and no data band, so what it prints depends on the parameters
        // and not on the rows of the database.
        Importar(nome, nome,
                 "<report><page size=\"A4\"/><title height=\"10\"><text left=\"0\" top=\"0\" width=\"190\" "
                 "height=\"6\">" + texto + "</text></title></report>");
    }
    void TearDown() override {
        // Emptied before the base class takes its part down, while the captured fixture is still
        // whole.
        RegistrarBancoPrincipal({});
        teste::TTesteRelatorio::TearDown();
    }
    // Generates the PDF again from the report last prepared, so it serves after a preview too,
    // when the spooler received nothing. The extracted text comes without the blanks between
    // words, which is why the expected strings are written run together.
    std::string Impresso() { return teste::TextoDoPdf(DMRelatorio().GerarPdf(), pasta); }
};

// Follows one form through a print with empty filters, a refused preview and a print with filled
// filters. The steps build on each other, since the job count and the dates typed carry over.
TEST_F(Selecoes, HistoricoDeConveniosComFiltrosVazios) {
    Modelo("HistoricoConvenio1",
           {"VENCIMENTO_INICIAL", "VENCIMENTO_FINAL", "RECEBIMENTO_INICIAL", "RECEBIMENTO_FINAL",
            "DATA_VENDA_INICIAL", "DATA_VENDA_FINAL"},
           {"CONVENIO", "FORMA_PAGAMENTO"});
    auto* f = ui::New<TFormHistoricoConvenioSelecao>(nullptr);
    // Checked before a click can move the focus: the selection opens on the agreement's code.
    EXPECT_EQ(f->ActiveControl(), f->FrameConvenio->edCodigo);
    f->BtImprimir->Click();
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    // Empty filters do not all travel alike. Due and sale dates become the open range 01/01/0100
    // to 31/12/9999, while the receipt dates stay at date zero, which prints as 30/12/1899. The
    // two last zeros are the agreement and the payment form, none chosen.
    EXPECT_NE(Impresso().find("01/01/0100|31/12/9999|30/12/1899|30/12/1899|01/01/0100|31/12/9999|0|0|"),
              std::string::npos);

    // A final due date before the initial one: the frame's message, no
    // report, both buttons enabled.
    f->FrameVencimento->SetDataInicial(rtl::StrToDate("10/03/2026"));
    // One day before the initial date is the smallest inverted range.
    f->FrameVencimento->SetDataFinal(rtl::StrToDate("09/03/2026"));
    // The answer is queued before the click, because the message appears while the click is still
    // running.
    dialogs->ExpectMessage("Data final não pode ser inferior à data inicial", ui::mrOk);
    f->BtVisualizar->Click();
    // Still the one job of the first print.
    EXPECT_EQ(spooler.trabalhos.size(), 1u);
    EXPECT_TRUE(f->BtVisualizar->Enabled());
    EXPECT_TRUE(f->BtImprimir->Enabled());

    // Filled: each range as typed.
    f->FrameVencimento->SetDataFinal(rtl::StrToDate("31/03/2026"));
    f->FrameRecebimento->SetDataInicial(rtl::StrToDate("05/03/2026"));
    f->FrameRecebimento->SetDataFinal(rtl::StrToDate("06/03/2026"));
    f->BtImprimir->Click();
    ASSERT_EQ(spooler.trabalhos.size(), 2u);
    // 10/03/2026 was typed before the refused preview and not again since, so finding it here also
    // shows that a refusal leaves the fields as they were. The sale range, never touched, is still
    // the open one.
    EXPECT_NE(Impresso().find("10/03/2026|31/03/2026|05/03/2026|06/03/2026|01/01/0100|31/12/9999|0|0|"),
              std::string::npos);
    EXPECT_TRUE(f->FrameVencimento->edDataINI->TextoData().empty()) << "the selection was reset";
    ui::Free(f);
}

// Prints once with the form as it opens and previews once with nearly every filter changed, then
// looks at what the form keeps for the next selection.
TEST_F(Selecoes, ListagemDeFuncionariosMantemEquipeEDetalhes) {
    Modelo("ListagemFunc1",
           {"ADMISSAO_INICIAL", "ADMISSAO_FINAL", "AFASTAMENTO_INICIAL", "AFASTAMENTO_FINAL", "CADASTRO_INICIAL",
            "CADASTRO_FINAL"},
           {"EQUIPE", "AGRUPAR_EQUIPE", "MOSTRAR_VENDEDOR", "MOSTRAR_USUARIO", "MOSTRAR_COBRADOR", "MOSTRAR_INATIVOS",
            "MOSTRAR_OUTROS", "TIPO_RELATORIO"});
    auto* f = ui::New<TFormListagemFuncionariosSelecao>(nullptr);
    f->BtImprimir->Click();
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    const std::string zero = "30/12/1899|";
    // Here an empty date range goes out as zero at both ends. After the six dates come team 0, no
    // grouping, the three roles seller, user and collector ticked, inactive and others not ticked,
    // and report type 2, the one without details.
    EXPECT_NE(Impresso().find(zero + zero + zero + zero + zero + zero + "0|0|1|1|1|0|0|2|"), std::string::npos);

    f->FrameEquipe->SetCodigo(3);
    f->chkMostrarDetalhes->SetChecked(true);
    f->chkAgruparEquipe->SetChecked(true);
    f->chkVendedor->SetChecked(false);
    f->chkOutros->SetChecked(true);
    f->chkMostrarInativos->SetChecked(true);
    f->FrameAdmissao->SetDataInicial(rtl::StrToDate("01/02/2020"));
    // The preview is modal and would hold the click until closed, so the handler that closes it is
    // set beforehand.
    dialogs->ExpectModal("FormVisualizaRelatorio", [](ui::TCustomForm& janela) { janela.Close(); });
    f->BtVisualizar->Click();
    ASSERT_EQ(spooler.trabalhos.size(), 1u) << "a preview prints nothing";
    // Read after the dates: team 3, grouped 1, seller 0, user 1, collector 1, inactive 1, others
    // 1, type 1. Ticking the details turned the type from 2 to 1.
    EXPECT_NE(Impresso().find("01/02/2020|" + zero + zero + zero + zero + zero + "3|1|0|1|1|1|1|1|"),
              std::string::npos);
    // The next selection keeps the team and the details; the role boxes are
    // back to their start.
    EXPECT_EQ(f->FrameEquipe->GetCodigo(), 3);
    EXPECT_TRUE(f->chkMostrarDetalhes->Checked());
    EXPECT_TRUE(f->chkVendedor->Checked());
    EXPECT_FALSE(f->chkOutros->Checked());
    EXPECT_FALSE(f->chkAgruparEquipe->Checked());
    EXPECT_FALSE(f->chkMostrarInativos->Checked());
    ui::Free(f);
}

// The delivered templates of both selections, through the program's own
// catalogue and import from the report folder, print the rows their
// parameters select.
TEST_F(Selecoes, OsModelosEntreguesImprimemOQueOsFiltrosEscolhem) {
    RegistrarSelecoesConvenioFuncionarios();
    // The templates have to be in the report folder before the import, which reads them from
    // there.
    CopiarModelos("registers/Relatorios", {"HistoricoConvenio1", "ListagemFunc1"});
    EXPECT_GE(ImportarRelatoriosPasta(&Banco()), 2);
    EXPECT_TRUE(rtl::FileExists(DiretorioRelatorios() + "ListagemFunc1.xml")) << "imported and left where delivered";
    // People are written before the agreement and employee rows that share their code. The title
    // is deleted and inserted anew, so a second run starts from the same unreceived state.
    // Employee 9511 is a seller in team 3; 9512 has the same admission day but no role and no
    // team, so each filter below can be seen to leave him out.
    teste::Executar(Banco(), {
        "delete from RECEBER where NUMDOC = '9501/1'",
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (9501, 'CONVENIO DO MODELO', 0) "
        "matching (CODIGO)",
        "update or insert into CONVENIO (CODIGO) values (9501) matching (CODIGO)",
        "insert into RECEBER (NUMDOC, DATAEMISSAO, CLIENTE, DATAVENCTO, VALOR) values "
        "('9501/1', '2026-03-02', 9501, '2026-04-02', 250.40)",
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, DATA_CADASTRO) values "
        "(9511, 'VENDEDORA DO MODELO', 0, '2020-02-01') matching (CODIGO)",
        "update or insert into FUNCIONARIOS (CODIGO, MATRICULA, VENDEDOR, USUARIO, COBRADOR, DATAADM, EQUIPE) values "
        "(9511, 'VM9511', 'S', 'N', 'N', '2020-02-10', 3) matching (CODIGO)",
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (9512, 'OUTRO DO MODELO', 0) "
        "matching (CODIGO)",
        "update or insert into FUNCIONARIOS (CODIGO, MATRICULA, VENDEDOR, USUARIO, COBRADOR, DATAADM) values "
        "(9512, 'OM9512', 'N', 'N', 'N', '2020-02-10') matching (CODIGO)"});

    auto* convenios = ui::New<TFormHistoricoConvenioSelecao>(nullptr);
    convenios->FrameConvenio->SetCodigo(9501);
    convenios->BtImprimir->Click();
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    std::string texto = Impresso();
    EXPECT_NE(texto.find("Históricodeconvênios"), std::string::npos) << texto;
    // The code is printed padded to five digits, 9501 as 09501, and joined to the name by a
    // hyphen.
    EXPECT_NE(texto.find("09501-CONVENIODOMODELO"), std::string::npos) << texto;
    // Three columns run together: document 9501/1, issued 02/03/2026, due 02/04/2026.
    EXPECT_NE(texto.find("9501/102/03/202602/04/2026"), std::string::npos) << texto;
    EXPECT_NE(texto.find("250,40"), std::string::npos) << texto;
    // A receipt range: the title was never received.
    convenios->FrameConvenio->SetCodigo(9501);
    // The agreement was set again just before because a successful print empties the selection.
    // April also contains the due date 02/04/2026, so a range applied to the due date by mistake
    // would still print the title and fail the check.
    convenios->FrameRecebimento->SetDataInicial(rtl::StrToDate("01/04/2026"));
    convenios->FrameRecebimento->SetDataFinal(rtl::StrToDate("30/04/2026"));
    convenios->BtImprimir->Click();
    ASSERT_EQ(spooler.trabalhos.size(), 2u);
    EXPECT_EQ(Impresso().find("CONVENIODOMODELO"), std::string::npos);
    ui::Free(convenios);

    // The shared database holds the employees of other tests too: the
    // listing is of this test's admission day.
    auto* funcionarios = ui::New<TFormListagemFuncionariosSelecao>(nullptr);
    // The same day at both ends must still find that day's admissions, so the range includes its
    // limits.
    funcionarios->FrameAdmissao->SetDataInicial(rtl::StrToDate("10/02/2020"));
    funcionarios->FrameAdmissao->SetDataFinal(rtl::StrToDate("10/02/2020"));
    funcionarios->BtImprimir->Click();
    ASSERT_EQ(spooler.trabalhos.size(), 3u);
    texto = Impresso();
    EXPECT_NE(texto.find("Listagemdefuncionários"), std::string::npos) << texto;
    // Code, name, registration number and admission date, without blanks between the columns.
    EXPECT_NE(texto.find("09511VENDEDORADOMODELOVM951110/02/2020"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("OUTRODOMODELO"), std::string::npos) << "no role ticked for him";
    // Team 3, grouped, with the details; the others ("&Outros") as well.
    funcionarios->FrameEquipe->SetCodigo(3);
    funcionarios->chkAgruparEquipe->SetChecked(true);
    funcionarios->chkMostrarDetalhes->SetChecked(true);
    funcionarios->chkOutros->SetChecked(true);
    // The earlier start still takes in the admission of 10/02/2020.
    funcionarios->FrameAdmissao->SetDataInicial(rtl::StrToDate("01/02/2020"));
    funcionarios->BtImprimir->Click();
    ASSERT_EQ(spooler.trabalhos.size(), 4u);
    texto = Impresso();
    EXPECT_NE(texto.find("Equipe:EXTERNA"), std::string::npos) << texto;
    EXPECT_NE(texto.find("VENDEDORADOMODELO"), std::string::npos) << texto;
    // This 01/02/2020 is the DATA_CADASTRO of the person row, not the start date typed above, and
    // it shows that the detailed layout was used.
    EXPECT_NE(texto.find("Ativo,cadastro01/02/2020"), std::string::npos) << texto;
    // With the others ticked his missing role no longer excludes him, so his absence now comes
    // from the team filter alone.
    EXPECT_EQ(texto.find("OUTRODOMODELO"), std::string::npos) << "not in the team";
    ui::Free(funcionarios);
    // The menu registrations are global and would otherwise be seen by the next test.
    LimparRegistrosMenu();
}

// The main menu's three "&Histórico..." items open the person history of
// clients, suppliers and members, each kind once.
TEST_F(Selecoes, HistoricoDePessoaDeCadaTipoPeloMenu) {
    // Supplies the screens behind the three menu items, without which TelaDisponivel would have
    // nothing to find.
    RegistrarCadastrosPessoas();
    auto* principal = ui::New<ui::TForm>(nullptr);
    principal->SetName("FormMenuTeste");
    InstalarMenuPrincipal(*principal);
    TMenuPrincipal* menu = TMenuPrincipal::De(*principal);
    ASSERT_NE(menu, nullptr);
    // Lists the open person history windows in the order of the screen's form list. The check of
    // front() below relies on the window opened last coming first.
    auto abertos = [] {
        std::vector<TFormHistoricoPessoaSelecao*> r;
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            if (auto* f = dynamic_cast<TFormHistoricoPessoaSelecao*>(ui::Screen().Forms(i))) r.push_back(f);
        return r;
    };
    // The item numbers run against the kinds: Histrico3 is kind 0, Histrico2 kind 1 and Histrico1
    // kind 2.
    for (const auto& [item, tipo] : {std::pair{"Histrico3", 0}, std::pair{"Histrico2", 1}, std::pair{"Histrico1", 2}}) {
        EXPECT_TRUE(TelaDisponivel(item)) << item;
        menu->Executar(item);
        const auto f = abertos();
        ASSERT_FALSE(f.empty()) << item;
        EXPECT_EQ(f.front()->TipoPessoa(), tipo) << item;
        EXPECT_EQ(f.front()->Caption(), "Histórico de pessoa - Seleção");
        EXPECT_TRUE(f.front()->Visible());
    }
    EXPECT_EQ(abertos().size(), 3u);
    // Kind 1 is neither the first nor the last window opened, so the right one has to be found by
    // its kind.
    menu->Executar("Histrico2");
    EXPECT_EQ(abertos().size(), 3u) << "the suppliers' window brought back";
    // The list is built once, before the loop, so freeing a window does not disturb the walk.
    for (auto* f : abertos()) ui::Free(f);
    ui::Free(principal);
    LimparRegistrosMenu();
    // The services pointer is global as well and is withdrawn separately from the menu.
    RegistrarServicosPessoas(nullptr);
}

// The cost-centre filter looks every prefix up and shows a description only
// for a whole code.
TEST_F(Selecoes, CentroDeCustoSoComCodigoInteiro) {
    teste::Executar(Banco(), {"update or insert into CENTRO_CUSTO (CODIGO, DESCRICAO) values ('ADM', "
                              "'ADMINISTRAÇÃO') matching (CODIGO)"});
    RegistrarBancoPrincipal([this] { return &Banco(); });
    auto* f = ui::New<TFrameFiltroCCusto>(nullptr);
    std::vector<std::string> descricoes;
    // The description is read inside the event, so the test also proves that it is up to date by
    // the time the event is raised.
    f->SetOnAlterar([&](ui::TObject*) { descricoes.push_back(f->edDescricaoCCusto->Text()); });
    // Setting the text stands in for typing: three changes, three look-ups, three events.
    for (const char* t : {"A", "AD", "ADM"}) f->edCCusto->SetText(t);
    EXPECT_EQ(descricoes, (std::vector<std::string>{"", "", "ADMINISTRAÇÃO"})) << "raised found or not";
    EXPECT_EQ(f->GetCentroCusto(), "ADM");
    // The description of ADM was showing, so an empty text means that an unknown code clears the
    // previous one.
    f->SetCentroCusto("XYZ");
    EXPECT_EQ(f->edDescricaoCCusto->Text(), "");
    f->Limpar();
    EXPECT_EQ(f->GetCentroCusto(), "");
    // Freed while the list the handler writes to still exists.
    ui::Free(f);
    RegistrarBancoPrincipal({});
}

#ifdef QUARV_TESTE_QT
// Shows both selections as real Qt windows and saves a picture of each one under its form name.
TEST_F(Selecoes, JanelasNoQt) {
    const std::string saida = ui::qt::InstallForTest(dialogs, "quarverp/selecoes");
    RegistrarBancoPrincipal([this] { return &Banco(); });
    // Both forms are created before the loop begins; each is then shown, saved and freed in turn.
    for (ui::TCustomForm* f : std::initializer_list<ui::TCustomForm*>{
             ui::New<TFormHistoricoConvenioSelecao>(nullptr), ui::New<TFormListagemFuncionariosSelecao>(nullptr)}) {
        f->Show();
        // Lets the pending show and paint events run, so the picture is of a drawn window.
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(*f, saida + "/" + f->Name() + ".png"));
        ui::Free(f);
    }
    RegistrarBancoPrincipal({});
}
#endif

}  // namespace teste_selecoes
