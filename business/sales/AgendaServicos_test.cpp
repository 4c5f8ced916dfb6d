/*
 * Tests the agenda's data module on its own and then the windows on top of it, against a database
 * the fixture prepares and cleans up. Modal windows and messages are announced beforehand on
 * dialogs, and a window's handler then runs inside the call that opens it; the sale form is
 * replaced by a handler that notes the order in ordem. The long test is one story of scheduling,
 * rescheduling, making an order, removing a row and printing, where later steps rely on the rows
 * left by earlier ones.
 */
#include <gtest/gtest.h>

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

#include "business/products/ProdutosDados.h"
#include "business/sales/AgendaServicosDados.h"
#include "business/sales/AgendaServicosForm.h"
#include "business/sales/UnitSEAgendaServicos.h"
#include "business/sales/VendasForm.h"
#include "business/sales/VendasTeste.h"
#include "common/UnitDados.h"
#include "framework/EdicaoData.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroCliente.h"
#include "platform/db/IBSQL.h"
#include "platform/os/Process.h"
#include "platform/report/Preview.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ServicosPessoas.h"

using namespace quarv;

namespace {

class AgendaServicosDados : public teste::VendasTeste {
protected:
    // The base fixture goes first because the steps after it need bd. Both agenda tables are
    // emptied so that the tests can count rows from zero, and REVIS is written with update or
    // insert so that one left by an aborted run does no harm.
    void SetUp() override {
        teste::VendasTeste::SetUp();
        RegistrarCadastrosPessoas();
        RegistrarBancoPrincipal([this] { return bd; });
        DMRelatorio().SetBancoDados(bd);
        DMRelatorio().ImportarRelatorio("AgendaServicos1", "AgendaServicos1", 0,
                                        std::string(QUARV_SOURCE_DIR) + "/business/sales/Relatorios/AgendaServicos1.xml");
        teste::Executar(*bd, {"delete from AGENDA_SERVICOS", "delete from OBJETO_OS",
                              "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                              "FORNECEDOR_CUSTO, PVISTA, PCOMPRA, TIPO) values ('REVIS', 'REVISAO GERAL', 1, 'UN', 1, "
                              "900, 80, 0, 9) matching (CODIGO)"});
        menu = teste::NovoMenuPrincipal([] {
            RegistrarTelaAgendaServicos();
            RegistrarTela<TFormVendas>("SadasVendas1");
        });
        // Takes the place of the modal sale form and notes what GerarOS handed over. Product codes
        // are appended with a space after each, which is why the expected text ends in one. The
        // object stays 0 when dstOS is not open.
        RegistrarFormVendasModal([this](TDMVendas& v) {
            ordem.tipo = v.Cab("TIPO").AsString();
            ordem.cliente = v.Cab("CLIENTE").AsInteger();
            for (v.TabelaDetalhe.First(); !v.TabelaDetalhe.Eof(); v.TabelaDetalhe.Next())
                ordem.itens += v.Item("PRODUTO").AsString() + " ";
            ordem.objeto = v.dstOS.Active() ? v.dstOS.FieldByName("OBJETO_ID")->AsInteger() : 0;
        });
    }
    // The two registered callbacks capture this, so they are removed before the fixture goes. The
    // base runs last since the deletes still need bd.
    void TearDown() override {
        RegistrarFormVendasModal(nullptr);
        teste::Executar(*bd, {"delete from AGENDA_SERVICOS", "delete from OBJETO_OS",
                              "delete from PRODUTOS where CODIGO = 'REVIS'"});
        RegistrarBancoPrincipal({});
        teste::VendasTeste::TearDown();
    }
    // Opens the window through its menu item, so the registration name is tested as well. The
    // result is checked for null by the caller.
    TFormAgendaServicos* Abrir() {
#ifdef QUARV_TESTE_QT
        ui::qt::InstallForTest(dialogs, "vendas");
#endif
        menu->Item("AgendadeServios1")->Click();
        return ui::Screen().FindForm<TFormAgendaServicos>();
    }
    // Casting to a reference raises std::bad_cast when another kind of window opened, instead of
    // going on with a wrong pointer.
    static TFormAgendamentoServicos& Dialogo(ui::TCustomForm& f) {
        return dynamic_cast<TFormAgendamentoServicos&>(f);
    }
    // A service for the object of the row (a new object when Objeto is 0).
    void Servico(TDMAgendaServicos& dm, const char* codigo, int objeto) {
        // Adds one row and posts it to the list, not to the agenda table. A value of objeto other
        // than 0 goes in as given, so -1 builds a row that Gravar has to refuse.
        dm.IncluirAgendamento();
        db::TDataSet& c = dm.cdsAgendamentos;
        if (objeto == 0) {
            dm.NovoObjeto();
            c.FieldByName("DESCRICAO_OBJETO")->SetAsString("CAMINHONETE");
            c.FieldByName("NUMERO_SERIE")->SetAsString("ABC1D23");
            c.FieldByName("MARCA")->SetAsString("FORTE");
        } else {
            c.FieldByName("OBJETO_ID")->SetAsInteger(objeto);
        }
        c.FieldByName("CODIGO_SERVICO")->SetAsString(codigo);
        dm.ConfirmarAgendamento();
    }
    // Gives the ids of a day as one text, such as 12,13, so two days compare as strings; a day
    // without rows gives an empty one. data is put into the statement as it is and has to be a
    // ready SQL expression.
    std::string Ids(const std::string& data) {
        return Texto("select list(ID, ',') from (select ID from AGENDA_SERVICOS where DATA = " + data +
                     " order by ID)");
    }
    struct {
        std::string tipo, itens;
        int cliente = 0, objeto = 0;
    } ordem;
    teste::TPastasTemporarias pastas;
    TMenuPrincipal* menu = nullptr;
};

using AgendaServicos = AgendaServicosDados;

// A description typed that the search does not turn into a service goes
// back to the chosen service's: it changes only by choosing one.
TEST_F(AgendaServicosDados, TheServiceDescriptionChangesOnlyByChoosingAService) {
    TDMAgendaServicos dm(nullptr, bd);
    dm.IncluirAgendamento();
    dm.cdsAgendamentos.FieldByName("CODIGO_SERVICO")->SetAsString("REVIS");
    // Announced before the assignment because writing DESCRICAO_SERVICO opens the search by
    // itself. Cancelling it must bring back the description that belongs to REVIS.
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& p) { p.SetModalResult(ui::mrCancel); });
    dm.cdsAgendamentos.FieldByName("DESCRICAO_SERVICO")->SetAsString("XYZ NADA");
    EXPECT_EQ(dm.cdsAgendamentos.FieldByName("DESCRICAO_SERVICO")->AsString(), "REVISAO GERAL");
    EXPECT_EQ(dm.cdsAgendamentos.FieldByName("CODIGO_SERVICO")->AsString(), "REVIS");
    dm.cdsAgendamentos.FieldByName("CODIGO_SERVICO")->SetAsString("");
    EXPECT_EQ(dm.cdsAgendamentos.FieldByName("DESCRICAO_SERVICO")->AsString(), "");
    try {
        dm.cdsAgendamentos.FieldByName("CODIGO_SERVICO")->SetAsString("NAOHA");
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Código do Serviço 'NAOHA' não encontrado");
    }
    // With the half-made row dropped the list is empty, which is what the refusal below is about.
    dm.CancelarAgendamento();
    try {
        dm.Gravar(201, 0, rtl::Date());
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Nenhum agendamento adicionado");
    }
    EXPECT_EQ(dm.AgendamentoAnterior(rtl::Date()), 0);
}

// The module freed with a service half-typed writes nothing: the schedule is
// written only by saving it.
TEST_F(AgendaServicosDados, FreedMidEditWritesNothing) {
    const std::string antes = Texto("select count(*) from AGENDA_SERVICOS") + "/" +
                              Texto("select count(*) from OBJETO_OS");
    auto* dm = new TDMAgendaServicos(nullptr, bd);
    dm->CarregarDia(rtl::Date());
    // One row posted to the list and a second still being inserted: neither may reach the database
    // when the module is freed.
    Servico(*dm, "REVIS", 0);
    dm->IncluirAgendamento();
    dm->cdsAgendamentos.FieldByName("CODIGO_SERVICO")->SetAsString("REVIS");
    // What went into the module's own transaction on the way (it only reads:
    // anything there is undone, never committed).
    dm->TRLocal.EnsureStarted();
    db::TIBSQL escrita(bd, &dm->TRLocal);
    escrita.SQL().SetText("insert into OBJETO_OS (ID, DESCRICAO) values (gen_id(GEN_OBJETO_OS_ID, 1), 'PELA METADE')");
    escrita.ExecQuery();
    escrita.Close();
    // Has to undo TRLocal: a commit here would raise the object count from 0 to 1 and the compared
    // text from 0/0 to 0/1.
    ui::Free(dm);
    EXPECT_EQ(Texto("select count(*) from AGENDA_SERVICOS") + "/" + Texto("select count(*) from OBJETO_OS"), antes);
}

// Two services for a client's vehicle, rescheduled to another day, a service
// order made of them, the agenda report; the refusals on the way.
TEST_F(AgendaServicos, ScheduleRescheduleAndMakeAServiceOrder) {
    TFormAgendaServicos* f = Abrir();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->btnEditar->Enabled()) << "an empty day";
    EXPECT_FALSE(f->btnGerarOS->Enabled());
    EXPECT_FALSE(ExisteAgendamentoHoje(bd));
    try {
        f->btnAnterior->Click();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Não há agendamento anterior");
    }
    // This handler runs when btnNovo is clicked further down, inside ShowModal, and works on the
    // same list the dialog's controls are bound to.
    dialogs->ExpectModal("FormAgendamentoServicos", [this, f](ui::TCustomForm& janela) {
        TFormAgendamentoServicos& d = Dialogo(janela);
        TDMAgendaServicos& dm = f->DM();
        EXPECT_EQ(d.edHora->Text(), "00:00");
        EXPECT_TRUE(d.btnIncluir->Enabled());
        d.frmCliente->SetCodigo(201);
        Servico(dm, "SERV", 0);
        // The second service takes the new object's id, so both fall on one agenda line.
        const int objeto = dm.cdsAgendamentos.FieldByName("OBJETO_ID")->AsInteger();
        EXPECT_EQ(dm.cdsAgendamentos.FieldByName("DESCRICAO_SERVICO")->AsString(), "MAO DE OBRA");
        // A product of another kind is no service.
        dm.IncluirAgendamento();
        try {
            dm.cdsAgendamentos.FieldByName("CODIGO_SERVICO")->SetAsString("P1");
            ADD_FAILURE();
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), "Item selecionado não é do tipo 'Serviços'");
        }
        // The refused code leaves the row open, so it can be given a valid one.
        dm.cdsAgendamentos.FieldByName("CODIGO_SERVICO")->SetAsString("REVIS");
        dm.cdsAgendamentos.FieldByName("OBJETO_ID")->SetAsInteger(objeto);
        dm.ConfirmarAgendamento();
        // A service without object is refused, naming it, and nothing is written.
        Servico(dm, "SERV", -1);
        // Ok asks before it validates, so each press needs its own expected answer, even the one
        // that is refused.
        dialogs->ExpectMessage("Confirma o agendamento dos serviços?", ui::mrYes);
        try {
            d.btnOk->Click();
            ADD_FAILURE();
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(std::string(e.what()), "Informe o objeto do serviço SERV - MAO DE OBRA");
        }
        // The first two rows were valid, so a count of 0 shows that a refusal writes none of the
        // list.
        EXPECT_EQ(Texto("select count(*) from AGENDA_SERVICOS"), "0");
        dm.RemoverAgendamento();
        dialogs->ExpectMessage("Confirma o agendamento dos serviços?", ui::mrYes);
        d.btnOk->Click();
        EXPECT_EQ(d.ModalResult(), ui::mrOk);
    });
    f->btnNovo->Click();
    const std::string hoje = teste::DataSQL(rtl::Date()), amanha = teste::DataSQL(rtl::IncDay(rtl::Date(), 1));
    const std::string ids = Ids(hoje);
    // The hour was left at 00:00, which is stored as null.
    EXPECT_EQ(Texto("select count(*) from AGENDA_SERVICOS where HORA is null and CLIENTE = 201"), "2");
    EXPECT_TRUE(ExisteAgendamentoHoje(bd));
    ASSERT_TRUE(f->btnEditar->Enabled());
    EXPECT_EQ(f->DM().QyAgenda.FieldByName("QTD_AGENDAMENTOS")->AsInteger(), 2) << "one line for the object";
    EXPECT_EQ(f->DM().QyAgenda.FieldByName("HORA")->Text(), "--:--");
    // RecordCount covers the rows fetched so far, so they are fetched first.
    f->DM().QyServicosAgendados.FetchAll();
    EXPECT_EQ(f->DM().QyServicosAgendados.RecordCount(), 2);
    // Rescheduled: the same rows on the next day, none left today.
    dialogs->ExpectModal("FormAgendamentoServicos", [this](ui::TCustomForm& janela) {
        TFormAgendamentoServicos& d = Dialogo(janela);
        EXPECT_EQ(d.frmCliente->GetCodigo(), 201);
        d.edData->SetData(rtl::IncDay(rtl::Date(), 1));
        d.edHora->SetText("09:30");
        dialogs->ExpectMessage("Confirma o agendamento dos serviços?", ui::mrYes);
        d.btnOk->Click();
    });
    f->btnEditar->Click();
    EXPECT_EQ(Ids(hoje), "");
    // Equal ids show that the rows were moved to the new day, not deleted and inserted again.
    EXPECT_EQ(Ids(amanha), ids);
    // The window still shows today, which the reload after the edit found empty.
    EXPECT_FALSE(f->btnEditar->Enabled());
    f->btnProximo->Click();
    EXPECT_EQ(f->edData->Data(), rtl::IncDay(rtl::Date(), 1));
    EXPECT_EQ(f->DM().QyAgenda.FieldByName("HORA")->Text(), "09:30");
    // The service order: both services and the object, in the sale form.
    f->btnGerarOS->Click();
    EXPECT_EQ(ordem.tipo, "S");
    EXPECT_EQ(ordem.cliente, 201);
    EXPECT_EQ(ordem.itens, "SERV REVIS ");
    EXPECT_EQ(ordem.objeto, f->DM().QyAgenda.FieldByName("OBJETO_ID")->AsInteger());
    EXPECT_EQ(Ids(amanha), ids) << "the agenda rows stay";
    // A row taken out of the list in the dialog is deleted at the save.
    dialogs->ExpectModal("FormAgendamentoServicos", [this](ui::TCustomForm& janela) {
        TFormAgendamentoServicos& d = Dialogo(janela);
        d.btnRemover->Click();
        dialogs->ExpectMessage("Confirma o agendamento dos serviços?", ui::mrYes);
        d.btnOk->Click();
    });
    f->btnEditar->Click();
    EXPECT_EQ(Texto("select count(*) from AGENDA_SERVICOS"), "1");
    // The agenda report from "&Imprimir".
    std::string pdf;
    dialogs->ExpectModal("FormSEAgendaServicos", [&](ui::TCustomForm& s) {
        auto& sel = dynamic_cast<TFormSEAgendaServicos&>(s);
        EXPECT_EQ(sel.Caption(), "Agenda de Serviços - Seleção");
        // Nested because the preview opens from inside the selection window; pdf is filled here
        // and read after both have closed.
        dialogs->ExpectModal("", [&](ui::TCustomForm& v) {
            pdf = pastas.raiz + "/AgendaServicos1.pdf";
            report::SavePdf(dynamic_cast<report::TFormVisualizaRelatorio&>(v).Relatorio(), pdf);
            v.SetModalResult(ui::mrOk);
        });
        sel.BtVisualizar->Click();
        EXPECT_TRUE(sel.Visualizar()) << "a preview, remembered";
        EXPECT_FALSE(sel.Cancelado());
        s.SetModalResult(ui::mrCancel);
    });
    f->btnImprimir->Click();
    // Stops here if the preview never ran, since pdftotext would have no file to read.
    ASSERT_FALSE(pdf.empty());
    rtl::teste::GuardarAmostraArquivo("vendas", "AgendaServicos1.pdf", pdf);
    ASSERT_EQ(os::RunProgram("pdftotext", {"-raw", pdf, pdf + ".txt"}, 20000).ExitCode, 0);
    const std::string texto = rtl::ReadFileBytes(pdf + ".txt");
    for (const char* esperado : {"Agenda de Serviços", "CLIENTE CARLOS", "CAMINHONETE", "09:30"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    f->Close();
}

}  // namespace
