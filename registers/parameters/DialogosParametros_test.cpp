/*
 * Drives the parameter window and its dialogs as a user would, against the test database, and
 * checks both the controls and what ends up stored. A test first queues the dialogs it expects
 * with their answers, then clicks or calls what opens them; the queued function runs while the
 * dialog is open, so the queue must be filled beforehand. Stored values are read in two ways: as
 * raw text through Chave, and through a fresh TParametros where the stored text is sealed. Tests
 * with the full window build it on a TDMParametros and free the window before that module.
 */
#include <gtest/gtest.h>

#include "common/Parametro.h"
#include "framework/InterfacesNotasFiscais.h"
#include "framework/ListaGenericaDialog.h"
#include "framework/RelatorioDados.h"
#include "registers/parameters/IntegracaoSIEGCfgDialog.h"
#include "registers/parameters/ParametrosDados.h"
#include "registers/parameters/PastasNFeDialog.h"
#include "registers/parameters/UnitParametros.h"
#include "platform/rtl/Exception.h"
#include "platform/report/Preview.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Dialogs.h"
#include "registers/PessoasTeste.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// The base fixture supplies bd, the database, and dialogs, the queue of expected windows.
class DialogosParametros : public quarv::teste::CadastroPessoas {
protected:
    // Reads the row itself, past TParametros, so a sealed value comes back in its sealed form.
    std::string Chave(const std::string& nome) {
        return Valor(*bd, "select VALOR from CONFIGURACAO where NOME = '" + nome + "'");
    }
};

// One TContaSIEG goes through three rounds, each starting from what the round before left in it:
// Ok with the box unticked, Ok after typing, then Cancel.
TEST_F(DialogosParametros, IntegracaoSIEG) {
    // A key without an e-mail is not enabled: OK empties both, keeps the folder.
    TContaSIEG conta{"CHAVE", "", "/var/log/sieg"};
    dialogs->ExpectModal("dlgIntegracaoSIEGCfg", [](ui::TCustomForm& f) {
        auto& d = static_cast<TdlgIntegracaoSIEGCfg&>(f);
        EXPECT_FALSE(d.chkHabilitado->Checked());
        EXPECT_FALSE(d.edtChaveAPI->Enabled());
        EXPECT_FALSE(d.lblPathLog->Enabled());
        // The key is still shown though its edit is disabled; it is the Ok below that drops it.
        EXPECT_EQ(d.GetChaveAPI(), "CHAVE");
        d.btnOk->Click();
    });
    ASSERT_TRUE(EditarContaSIEG(conta));
    EXPECT_EQ(conta.ChaveAPI, "");
    EXPECT_EQ(conta.Email, "");
    EXPECT_EQ(conta.PathLog, "/var/log/sieg");
    // Ticking the box opens the edits; OK takes what was typed; Cancel nothing.
    dialogs->ExpectModal("dlgIntegracaoSIEGCfg", [](ui::TCustomForm& f) {
        auto& d = static_cast<TdlgIntegracaoSIEGCfg&>(f);
        d.chkHabilitado->SetChecked(true);
        EXPECT_TRUE(d.edtEmailVinculado->Enabled());
        ui::TypeText(d.edtChaveAPI, "K2");
        ui::TypeText(d.edtEmailVinculado, "xml@empresa.test");
        d.btnOk->Click();
    });
    ASSERT_TRUE(EditarContaSIEG(conta));
    EXPECT_EQ(conta.ChaveAPI, "K2");
    EXPECT_EQ(conta.Email, "xml@empresa.test");
    // Unticking followed by Ok would empty the key, as the first round shows, so K2 surviving
    // proves that Cancel writes nothing back.
    dialogs->ExpectModal("dlgIntegracaoSIEGCfg", [](ui::TCustomForm& f) {
        static_cast<TdlgIntegracaoSIEGCfg&>(f).chkHabilitado->SetChecked(false);
        static_cast<TdlgIntegracaoSIEGCfg&>(f).btnCancelar->Click();
    });
    EXPECT_FALSE(EditarContaSIEG(conta));
    EXPECT_EQ(conta.ChaveAPI, "K2");
}

TEST_F(DialogosParametros, PastasComOsPadroesGravadosNoOk) {
    // With the keys gone, what the window shows can come from the defaults alone.
    Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'nfe.arquivos.' or NOME starting with "
                   "'cte.arquivos.' or NOME starting with 'mdfe.arquivos.' or NOME starting with 'nfse.arquivos.' "
                   "or NOME like '%.webservices.salvar'"});
    TParametros par(bd);
    auto* d = ui::New<TdlgPastasNFe>(nullptr, &par);
    EXPECT_EQ(d->pcPastas->PageCount(), 4);
    EXPECT_EQ(d->pcPastas->Pages(3)->Caption(), "NFS-e");
    // Controle finds a control by its configuration key and returns a general type, so each cast
    // must match the kind of control behind that key.
    auto* mensal = static_cast<ui::TCheckBox*>(d->Controle("nfe.arquivos.pastamensal"));
    EXPECT_TRUE(mensal->Checked());
    // The same option has a different default per document: on for mdfe, off for nfe.
    EXPECT_TRUE(static_cast<ui::TCheckBox*>(d->Controle("mdfe.arquivos.separar_cnpj"))->Checked());
    EXPECT_FALSE(static_cast<ui::TCheckBox*>(d->Controle("nfe.arquivos.separar_cnpj"))->Checked());
    auto* ws = static_cast<ui::TEdit*>(d->Controle("nfe.arquivos.pathws"));
    EXPECT_EQ(ws->Text(), "{dados}\\ArquivosNFE\\WS\\{anomes}") << "templates shown as kept";
    // This folder is hidden, yet its default is expected among the stored values at the end.
    EXPECT_FALSE(d->Controle("cte.arquivos.pathctedestinados")->Visible());
    // Just two controls are changed; the keys left alone then show whether Ok also stores
    // untouched defaults.
    mensal->SetChecked(false);
    ws->SetText("/dados/nfe/ws/{anomes}");
    d->btnOk->Click();
    ui::Free(d);
    // The window is already freed, so the checks below see the database and not the controls.
    EXPECT_EQ(Chave("nfe.arquivos.pastamensal"), "0");
    EXPECT_EQ(Chave("nfe.arquivos.pathws"), "/dados/nfe/ws/{anomes}");
    EXPECT_EQ(Chave("nfse.arquivos.pathrps"), "{dados}\\ArquivosNFSe\\RPS") << "the defaults are stored too";
    EXPECT_EQ(Chave("cte.arquivos.pathctedestinados"), "{dados}\\ArquivosCTE\\CTEDestinados");
}

// The window holds the lists and the vault account until it saves.
TEST_F(DialogosParametros, ListasDaJanelaGravadasAoGravar) {
    // Removing the keys makes the window start from the default groups and an empty vault account.
    Executar(*bd, {"delete from CONFIGURACAO where NOME in ('dre.grupos', 'sieg.token_api', 'sieg.email')"});
    auto* dm = ui::New<TDMParametros>(nullptr, bd);
    auto* form = ui::New<TFormParametros>(nullptr, dm, false);
    form->Show();
    EXPECT_GT(static_cast<ui::TComboBox*>(form->ControleOpcao("nfe.webservice.uf"))->ItemIndex(), 0)
        << "the web services' state defaults to the company's";
    // Kept to compare with later: the new group must be appended and the existing ones left as
    // they were.
    const std::string antes = form->GruposDRE;
    ASSERT_NE(antes.find("\"RECEITA OPERACIONAL\""), std::string::npos) << antes;
    dialogs->ExpectModal("dlgListaGenerica", [](ui::TCustomForm& f) {
        auto& d = static_cast<TdlgListaGenerica&>(f);
        EXPECT_EQ(d.Caption(), "Grupos do DRE");
        // The quotes in the name test the list's escaping: entries are joined by semicolons, each
        // wrapped in quotes with inner quotes doubled, so Outras "receitas" is appended as
        // ;"Outras ""receitas""".
        ui::TypeText(d.edDescricao, "Outras \"receitas\"");
        d.btnAdicionar->Click();
        d.btnOk->Click();
    });
    form->btnGruposDRE->Click();
    EXPECT_EQ(form->GruposDRE, antes + ";\"Outras \"\"receitas\"\"\"");
    EXPECT_NE(Chave("dre.grupos"), form->GruposDRE) << "not written before the save";
    // Set directly on the window, in place of going through the account dialog; like the groups,
    // it waits for the save.
    form->ContaSIEG = {"TOKEN", "xml@empresa.test", "{dados}"};
    form->GravarConfiguracoes();
    EXPECT_EQ(Chave("dre.grupos"), form->GruposDRE);
    EXPECT_EQ(Chave("sieg.email"), "xml@empresa.test");
    EXPECT_NE(Chave("sieg.token_api"), "TOKEN") << "the key is kept sealed";
    // A new TParametros reads the stored value and opens the seal, which proves that the key can
    // be recovered.
    EXPECT_EQ(TParametros(bd).GetChaveSIEG(), "TOKEN");
    dm->Desistir();
    ui::Free(form);
    ui::Free(dm);
}

// The tax-code lists store their codes; the technical-responsible box asks
// its identifier and CSRT when ticked by hand; the e-mail options go to
// every document's key.
TEST_F(DialogosParametros, ListasDeCodigosEResponsavelTecnico) {
    // Registered before the window is created, so that its tax-code boxes can be filled from these
    // short lists. None of them holds the IPI entry checked below, 52/02 - Isento.
    RegistrarListasCST([](bool, bool) { return std::vector<std::string>{"01 - Básica", "49 - Outras de saída"}; },
                       [](bool, bool) { return std::vector<std::string>{"01 - Básica", "99 - Outras"}; },
                       [](bool) { return std::vector<std::string>{"101 - Com crédito", "900 - Outros"}; });
    // The stored IPI code is 52, the first half of the entry 52/02; after the save the key is
    // expected to hold 02, the second half.
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('impostos.ipi_cst', 4, '52') "
                   "matching (NOME)",
                   "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('impostos.pis_cst', 4, '49') "
                   "matching (NOME)",
                   "delete from CONFIGURACAO where NOME in ('parametros.csosn', 'parametros.id_csrt', "
                   "'parametros.csrt', 'nfe.gerar_informacoes_responsavel_tecnico', 'nfe.email.anexarPDF')"});
    auto* dm = ui::New<TDMParametros>(nullptr, bd);
    auto* form = ui::New<TFormParametros>(nullptr, dm, false);
    form->Show();
    auto lista = [&](const char* chave) { return static_cast<ui::TComboBox*>(form->ControleOpcao(chave)); };
    EXPECT_EQ(lista("impostos.ipi_cst")->Text(), "52/02 - Isento") << "the entry code selects too";
    EXPECT_EQ(lista("impostos.pis_cst")->Text(), "49 - Outras de saída");
    EXPECT_EQ(lista("impostos.cofins_cst")->Text(), "01 - Básica") << "its default";
    EXPECT_EQ(lista("parametros.csosn")->ItemIndex(), 0) << "0 is the empty entry";
    // The empty entry takes index 0 and 101 takes index 1, so index 2 is 900 - Outros, and the
    // save stores its code 900 without the description.
    lista("parametros.csosn")->SetItemIndex(2);
    // The box is bound to the nfe key alone, but the save is expected to write the same 1 for nfe,
    // cte, mdfe and nfse.
    static_cast<ui::TCheckBox*>(form->ControleOpcao("nfe.email.anexarPDF"))->SetChecked(true);

    EXPECT_EQ(form->chkRespTec->Caption(), "Gerar informações do responsável técnico no XML");
    // The two questions are queued in the order in which they are asked: the identifier, then the
    // CSRT.
    dialogs->ExpectInput("Informe a Id do CSRT", std::string("3"));
    dialogs->ExpectInput("Informe o CSRT", std::string("SEGREDO"));
    // Setting the box from code asks the questions just as a click does, so the answers must
    // already be queued.
    form->chkRespTec->SetChecked(true);
    EXPECT_EQ(form->chkRespTec->Caption(), "Gerar informações do responsável técnico no XML [IdCSRT: 3]");
    form->chkRespTec->SetChecked(false);   // asks nothing, keeps both
    dialogs->ExpectInput("Informe a Id do CSRT", std::nullopt);
    form->chkRespTec->SetChecked(true);    // asked again and cancelled: nothing changes
    EXPECT_EQ(form->CSRT, "SEGREDO");
    // The box's Tag carries the identifier; the CSRT itself is a member of the window.
    EXPECT_EQ(form->chkRespTec->Tag, 3);
    form->GravarConfiguracoes();
    EXPECT_EQ(Chave("impostos.ipi_cst"), "02");
    EXPECT_EQ(Chave("parametros.csosn"), "900");
    // This option goes to three documents, without nfse, unlike the e-mail option on the next
    // line.
    for (const char* k : {"nfe.", "cte.", "mdfe."}) EXPECT_EQ(Chave(std::string(k) + "gerar_informacoes_responsavel_tecnico"), "1");
    for (const char* k : {"nfe.", "cte.", "mdfe.", "nfse."}) EXPECT_EQ(Chave(std::string(k) + "email.anexarPDF"), "1") << k;
    EXPECT_EQ(Chave("parametros.id_csrt"), "3");
    EXPECT_NE(Chave("parametros.csrt"), "SEGREDO") << "kept sealed";
    EXPECT_EQ(TParametros(bd).GetCSRT(), "SEGREDO");
    // An identifier that is no number is refused naming it, nothing changed.
    form->chkRespTec->SetChecked(false);
    // The conversion fails before the CSRT is asked for, so a single answer is queued.
    dialogs->ExpectInput("Informe a Id do CSRT", std::string("3a"));
    try {
        form->chkRespTec->SetChecked(true);
        // Reached when no exception came out of SetChecked; without it the test would pass
        // silently.
        ADD_FAILURE() << "3a taken";
    } catch (const rtl::EConvertError& e) {
        EXPECT_STREQ(e.what(), "'3a' não é um valor válido para o campo 'Id do CSRT'");
    }
    // The values from the accepted round, 3 and SEGREDO, must survive the refused one.
    EXPECT_EQ(form->CSRT, "SEGREDO");
    EXPECT_EQ(form->chkRespTec->Tag, 3);
    // An identifier below 1 drops the CSRT.
    form->chkRespTec->SetChecked(false);
    // With 0 the CSRT is not asked for, so no second answer is queued, and the caption loses its
    // identifier.
    dialogs->ExpectInput("Informe a Id do CSRT", std::string("0"));
    form->chkRespTec->SetChecked(true);
    EXPECT_EQ(form->CSRT, "");
    EXPECT_EQ(form->chkRespTec->Caption(), "Gerar informações do responsável técnico no XML");
    dm->Desistir();
    ui::Free(form);
    ui::Free(dm);
    // The lists were registered outside the window and outlive it; empty functions replace them so
    // that they do not leak into later tests.
    RegistrarListasCST({}, {}, {});
}

// "Carregar IBPTax" stores the chosen file in the database.
TEST_F(DialogosParametros, CarregarTabelaIBPT) {
    // Emptying the table first means that the version read at the end can come from the loaded
    // file alone.
    Executar(*bd, {"delete from TABELA_IBPT"});
    const std::string pasta = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "/tmp";
    rtl::ForceDirectories(pasta);
    const std::string arquivo = pasta + "/ibpt-janela.csv";
    // A header line and one product row; JAN1 in the versao column is the value looked for
    // afterwards.
    rtl::WriteFileBytes(arquivo, "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
                                 "vigenciainicio;vigenciafim;chave;versao;fonte\r\n"
                                 "22030000;;0;Cervejas;16.65;20.40;25.00;0.00;01/01/2020;31/12/2099;K;JAN1;F\r\n");
    auto* dm = ui::New<TDMParametros>(nullptr, bd);
    auto* form = ui::New<TFormParametros>(nullptr, dm, false);
    form->Show();
    // The file choice and the closing message both appear during the one click, so both are queued
    // before it.
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {arquivo});
    dialogs->ExpectMessage("Arquivo IPBTax carregado.", ui::mrOk, ui::mtInformation);
    form->btnCarregarIBPT->Click();
    EXPECT_EQ(Valor(*bd, "select VERSAO from TABELA_IBPT"), "JAN1");
    dm->Desistir();
    ui::Free(form);
    ui::Free(dm);
    rtl::DeleteFile(arquivo);
}

// "&Dados da Empresa", the window's one report, previews the stored
// company-data report.
TEST_F(DialogosParametros, RelatorioDadosDaEmpresa) {
    Executar(*bd, {"update PARAMETROS set RAZAOSOCIAL = 'EMPRESA DO RELATORIO' where EMPRESA = 1"});
    // The report module is shared through DMRelatorio(); releasing it here makes the test start
    // with a new one, which must get its database before the import.
    LiberarDMRelatorio();
    DMRelatorio().SetBancoDados(bd);
    // The menu previews the stored report, so the definition is first imported from the source
    // tree.
    DMRelatorio().ImportarRelatorio("DadosEmpresa1", "Dados da empresa", 0,
                                    std::string(QUARV_SOURCE_DIR) + "/framework/Relatorios/DadosEmpresa1.xml");
    auto* dm = ui::New<TDMParametros>(nullptr, bd);
    auto* form = ui::New<TFormParametros>(nullptr, dm, false);
    form->Show();
    // An assertion that stops the test, since the next lines take item 0.
    ASSERT_EQ(form->MenuRelatorios->Items().Count(), 1);
    EXPECT_EQ(form->MenuRelatorios->Items().Items(0)->Caption(), "&Dados da Empresa");
    // Starts false, so the test also fails if the preview never opens.
    bool mostrou = false;
    dialogs->ExpectModal("", [&](ui::TCustomForm& f) {
        // A cast to a reference throws if some other window opened, where a static cast would go
        // on with the wrong type.
        auto& previa = dynamic_cast<report::TFormVisualizaRelatorio&>(f);
        mostrou = !previa.Relatorio().Pages.empty();
        f.SetModalResult(ui::mrOk);
    });
    form->MenuRelatorios->Items().Items(0)->Click();
    EXPECT_TRUE(mostrou);
    dm->Desistir();
    ui::Free(form);
    ui::Free(dm);
    // Released again, so that the shared module does not keep this test's database for the next
    // one.
    LiberarDMRelatorio();
}

}  // namespace
