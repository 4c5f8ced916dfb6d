#include "platform/os/testing/PastasVigiadas.h"
#include "registers/parameters/UnitParametros.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/CertificadosUsuario.h"
#include "common/Credenciais.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/Senhas.h"
#include "common/TRWallpaper.h"
#include "common/Usuario.h"
#include "framework/UnitSenha.h"
#include "platform/ui/ColorDialog.h"
#include "registers/parameters/ParametrosDados.h"
#include "platform/ui/Spin.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/testing/VariavelAmbiente.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "platform/ui/DBGrids.h"
#include "registers/CidadesDados.h"
#include "registers/ProfissionaisDados.h"
#include "registers/PessoasTeste.h"

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

class FormParametros : public quarv::teste::CadastroPessoas {
protected:
    void SetUp() override {
        CadastroPessoas::SetUp();
        DefinirIteracoesSenha(IteracoesSenhaMinimo);
        Executar(*bd, {"delete from PARAMETROS", "delete from CONFIGURACAO where NOME starting with 'cheques.'",
                       "delete from CONFIGURACAO where NOME starting with 'parametros.'"});
        dm = ui::New<TDMParametros>(nullptr, bd);
        form = ui::New<TFormParametros>(nullptr, dm, false);
        form->Show();
    }
    void TearDown() override {
        ui::Free(form);
        ui::Free(dm);
        CadastroPessoas::TearDown();
    }
    void Codigo(const std::string& codigo, ui::TModalResult r = ui::mrOk) {
        dialogs->ExpectModal("FormSenha", [=](ui::TCustomForm& f) {
            auto& s = static_cast<TFormSenha&>(f);
            s.edCodigoAcesso->SetText(codigo);
            s.edConfirmacao->SetText(codigo);
            f.SetModalResult(r);
        });
    }
    void PreencherLinha() {
        dm->TabelaPrincipal.FieldByName("RAZAOSOCIAL")->SetAsString("EMPRESA TESTE");
        dm->TabelaPrincipal.FieldByName("CNPJ")->SetText("11222333000181");
        dm->dstEnderecos.FieldByName("LOGRADOURO")->SetAsString("RUA A");
        dm->dstEnderecos.FieldByName("CEP")->SetAsString("76.801-000");
        dm->dstEnderecos.FieldByName("CIDADE")->SetAsInteger(Cidade("Porto Velho", "RO"));
    }
    ui::TCheckBox* Marca(const char* chave) { return static_cast<ui::TCheckBox*>(form->ControleOpcao(chave)); }
    ui::TComboBox* Lista(const char* chave) { return static_cast<ui::TComboBox*>(form->ControleOpcao(chave)); }
    std::string Chave(const char* nome) {
        return Valor(*bd, std::string("select VALOR from CONFIGURACAO where NOME = '") + nome + "'");
    }
    TDMParametros* dm = nullptr;
    TFormParametros* form = nullptr;
};

TEST_F(FormParametros, PaginasEOpcoesDoCatalogo) {
    ASSERT_EQ(form->PCEdicao->PageCount(), 10);
    EXPECT_EQ(form->PCEdicao->Pages(7)->Caption(), "&8 Fiscal");
    EXPECT_EQ(form->PCEdicao->Pages(9)->Caption(), "&A Configurações de Terminal");
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsInsert) << "an empty table starts a new row";
    EXPECT_FALSE(form->edCRMV->Enabled());
    // The CRT is stored as position + 1: the default 3 is "3 - Regime Normal".
    EXPECT_EQ(Lista("parametros.crt")->Text(), "3 - Regime Normal");
    EXPECT_EQ(Lista("parametros.ssl_type")->Items()[6], "TLS 1.3");
}

TEST_F(FormParametros, RegrasDasOpcoes) {
    // The industrial activity only for industries, emptied otherwise.
    dm->TabelaPrincipal.FieldByName("RAMOCOML")->SetAsString("I");
    auto* atividade = Lista("parametros.1.tipo_atividade_industrial");
    EXPECT_TRUE(atividade->Enabled());
    atividade->SetItemIndex(3);
    dm->TabelaPrincipal.FieldByName("RAMOCOML")->SetAsString("V");
    EXPECT_FALSE(atividade->Enabled());
    EXPECT_EQ(atividade->ItemIndex(), 0);
    // Cheques: an action other than "Ignorar" allows association; no
    // association means "Ignorar".
    Marca("cheques.permitir_associacao")->SetChecked(false);
    EXPECT_EQ(Lista("cheques.validar_cheque_nao_associado")->ItemIndex(), 2);
    Lista("cheques.validar_cheque_nao_associado")->UserSelect(0);
    EXPECT_TRUE(Marca("cheques.permitir_associacao")->Checked());
    dm->Desistir();
}

TEST_F(FormParametros, GravaLinhaDepoisChavesDepoisIni) {
    form->SetFecharAoGravar(false);   // the fixture frees the window
    PreencherLinha();
    Marca("cheques.permitir_associacao")->SetChecked(true);
    Marca("Configurações|MostrarAgendaServicos")->SetChecked(true);
    // The row does not save (cancelled code): neither keys nor INI.
    Codigo("1", ui::mrCancel);
    form->BtGravar->Click();
    EXPECT_EQ(Valor(*bd, "select count(*) from PARAMETROS"), "0");
    EXPECT_EQ(Chave("cheques.permitir_associacao"), "0") << "as read (its default), not as ticked";
    EXPECT_FALSE(GetIniFile2().ReadBool("Configurações", "MostrarAgendaServicos", false));
    EXPECT_TRUE(form->Visible());

    Codigo("1");
    form->BtGravar->Click();
    EXPECT_EQ(Valor(*bd, "select count(*) from PARAMETROS"), "1");
    EXPECT_EQ(Chave("cheques.permitir_associacao"), "1");
    EXPECT_TRUE(GetIniFile2().ReadBool("Configurações", "MostrarAgendaServicos", false));
    GetIniFile2().DeleteKey("Configurações", "MostrarAgendaServicos");
}

// The fiscal environment: homologation on a new database, production only
// when the window's question is answered Yes, saved for every document; the
// station's authorities file saved for the user, where the services read
// it.
TEST_F(FormParametros, AmbienteProducaoSoConfirmadoEAutoridadesDaEstacao) {
    form->SetFecharAoGravar(false);
    auto* ambiente = Lista("nfe.ambiente");
    EXPECT_EQ(ambiente->Text(), "Homologação");
    EXPECT_EQ(ambiente, form->FindComponent("cbAmbiente"));
    dialogs->ExpectMessage("Confirma o ambiente de produção?", ui::mrNo);
    ambiente->UserSelect(0);
    EXPECT_EQ(ambiente->Text(), "Homologação") << "No keeps homologation";
    dialogs->ExpectMessage("Confirma o ambiente de produção?", ui::mrYes);
    ambiente->UserSelect(0);
    EXPECT_EQ(ambiente->Text(), "Produção");
    const std::string autoridades = ::testing::TempDir() + "autoridades-estacao.pem";
    ui::TypeText(static_cast<ui::TEdit*>(form->FindComponent("edArquivoCA")), autoridades);
    // The purchase import's folder of trusted authorities, chosen by its button.
    const std::string pastaAutoridades = ::testing::TempDir() + "autoridades-compras";
    dialogs->ExpectFile(ui::TDialogKind::Folder, {pastaAutoridades});
    static_cast<ui::TButton*>(form->FindComponent("edPastaAutoridadesBotao"))->Click();
    EXPECT_EQ(static_cast<ui::TEdit*>(form->FindComponent("edPastaAutoridades"))->Text(), pastaAutoridades);
    PreencherLinha();
    Codigo("1");
    form->BtGravar->Click();
    EXPECT_TRUE(dialogs->Failures().empty());
    for (const char* chave : {"nfe.ambiente", "cte.ambiente", "mdfe.ambiente", "nfse.ambiente"})
        EXPECT_EQ(Chave(chave), "1") << chave;
    EXPECT_EQ(ArquivoAutoridadesEstacao(), autoridades);
    EXPECT_EQ(Chave("compras.pasta_autoridades_confiaveis"), pastaAutoridades);
    // Production loaded asks nothing when chosen again.
    ambiente->UserSelect(1);
    ambiente->UserSelect(0);
    EXPECT_EQ(ambiente->Text(), "Produção");
    // A program with none of its own (the point of sale) takes QUARVERP's.
    GetIniFile().DeleteKey("Certificado", "ArquivoCA");
    EXPECT_EQ(ArquivoAutoridadesEstacao(), "");
    rtl::TIniFile(ArquivoIniUsuarioDe("QUARVERP")).WriteString("Certificado", "ArquivoCA", autoridades + ".erp");
    EXPECT_EQ(ArquivoAutoridadesEstacao(), autoridades + ".erp");
    EXPECT_THROW(AutoridadesEstacao(), rtl::Exception) << "a file named but missing";
    rtl::TIniFile(ArquivoIniUsuarioDe("QUARVERP")).DeleteKey("Certificado", "ArquivoCA");

    // A file that is there, saved by an account of the group, is copied into
    // the station's store for every account of it: another account, whose
    // settings name none, reads the station's copy and is shown it; the
    // field emptied takes the copy away.
    const std::string guardadas = ArquivoAutoridadesGuardadas();
    const std::string daEstacao = ::testing::TempDir() + "autoridades-da-estacao.pem";
    rtl::WriteFileBytes(daEstacao, "autoridades da estação");
    auto* edCA = static_cast<ui::TEdit*>(form->FindComponent("edArquivoCA"));
    edCA->SelectAll();
    ui::TypeText(edCA, daEstacao);
    ASSERT_EQ(edCA->Text(), daEstacao);
    quarv::vigia::ComoAdministradorDaEstacao([&] { form->BtGravar->Click(); });
    EXPECT_TRUE(dialogs->Failures().empty());
    ASSERT_EQ(ArquivoAutoridadesEstacao(), guardadas);
    EXPECT_EQ(rtl::ReadFileBytes(guardadas), "autoridades da estação");
    EXPECT_EQ(std::filesystem::status(guardadas).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::group_write);
    {
        const std::string outra = ::testing::TempDir() + "outra-conta";
        rtl::test::TVariavelDefinida config("XDG_CONFIG_HOME", outra + "/config"),
            dados("XDG_DATA_HOME", outra + "/dados");
        EXPECT_EQ(ArquivoAutoridadesEstacao(), guardadas);
        EXPECT_EQ(TParametros(bd).LerTexto(Propriedade(TIdPropriedade::ArquivoAutoridades)), guardadas);
    }
    edCA->SelectAll();
    ui::TypeText(edCA, "\b");
    ASSERT_EQ(edCA->Text(), "");
    quarv::vigia::ComoAdministradorDaEstacao([&] { form->BtGravar->Click(); });
    EXPECT_FALSE(rtl::FileExists(guardadas));
    EXPECT_EQ(ArquivoAutoridadesEstacao(), "");
    rtl::DeleteFile(daEstacao);
}

// The company's address and the accountant are typed on page 1 and saved
// with the row.
TEST_F(FormParametros, EnderecoEContabilistaDaPrimeiraPagina) {
    Executar(*bd, {"delete from CONTABILISTA"});
    form->SetFecharAoGravar(false);
    auto edit = [&](const char* nome) {
        auto* e = dynamic_cast<ui::TDBEdit*>(form->FindComponent(nome));
        EXPECT_NE(e, nullptr) << nome;
        return e;
    };
    dm->TabelaPrincipal.FieldByName("RAZAOSOCIAL")->SetAsString("EMPRESA TESTE");
    dm->TabelaPrincipal.FieldByName("CNPJ")->SetText("11222333000181");
    ui::TypeText(edit("edLogradouro"), "RUA DIGITADA");
    ui::TypeText(edit("edCEP"), "76.801-000");
    EXPECT_TRUE(edit("edCidade")->ReadOnly()) << "the company's city comes from its search";
    dm->dstEnderecos.FieldByName("CIDADE")->SetAsInteger(Cidade("Porto Velho", "RO"));
    EXPECT_EQ(edit("edUF")->Text(), "RO");
    ui::TypeText(edit("edCBNome"), "CONTADOR DIGITADO");
    ui::TypeText(edit("edCBCRC"), "RO-123456");
    ui::TypeText(edit("edCBLogradouro"), "RUA DO CONTADOR");
    ui::TypeText(edit("edCBCEP"), "76.801-000");
    dm->DMContabilista->dstPessoaEndereco.FieldByName("CIDADE")->SetAsInteger(Cidade("Porto Velho", "RO"));
    Codigo("1");
    form->BtGravar->Click();
    EXPECT_EQ(Valor(*bd, "select E.LOGRADOURO from PARAMETROS P join ENDERECOS E on E.ID = P.ENDERECO"),
              "RUA DIGITADA");
    EXPECT_EQ(Valor(*bd, "select P.NOME_RAZAOSOCIAL || '/' || C.CRC from CONTABILISTA C join PESSOAS P on "
                         "P.CODIGO = C.CODIGO"),
              "CONTADOR DIGITADO/RO-123456");
}

// The row's columns of pages 2 to 7 and the options that follow them.
TEST_F(FormParametros, ColunasDasPaginasESuasRegras) {
    db::TDataSet& t = dm->TabelaPrincipal;
    auto* aviso = dynamic_cast<ui::TDBCheckBox*>(form->ControleColuna("AVISOESTBAIXO"));
    ASSERT_NE(aviso, nullptr);
    aviso->SetChecked(true);
    EXPECT_EQ(t.FieldByName("AVISOESTBAIXO")->AsString(), "S");
    aviso->SetChecked(false);
    EXPECT_EQ(t.FieldByName("AVISOESTBAIXO")->AsString(), "N");
    EXPECT_NE(dynamic_cast<ui::TDBRadioGroup*>(form->ControleColuna("PADTIPOSAIDA")), nullptr);
    // Paper simulation only for "Razão"; the maximum commissions only by product.
    struct {
        const char* coluna;
        const char* valor;
        const char* controle;
        bool habilitado;
    } regras[] = {{"TAMPAPEL", "1", "SIMTAMCARTA", false}, {"TAMPAPEL", "2", "SIMTAMCARTA", true},
                  {"TIPOCOMI", "F", "MAXPCOMP", false},   {"TIPOCOMI", "P", "MAXPCOMV", true},
                  {"ATUPREV", "N", "ATUPREV_MAIOR", false}, {"ATUPREC", "S", "ATUPREC_MAIOR", true}};
    for (const auto& r : regras) {
        t.FieldByName(r.coluna)->SetAsString(r.valor);
        EXPECT_EQ(form->ControleColuna(r.controle)->Enabled(), r.habilitado) << r.coluna << "=" << r.valor;
    }
    // "Equipe" disables and unticks the executor; no "Vendas a prazo", no "Vendas à vista".
    auto* executor = Marca("vendas.habilitar_executor_produto");
    t.FieldByName("TIPOCOMI")->SetAsString("F");   // a team is no choice for commission by product
    t.FieldByName("TIPO_COMISSAO_SERVICOS")->SetAsInteger(1);
    executor->SetChecked(true);
    t.FieldByName("TIPO_COMISSAO_SERVICOS")->SetAsInteger(2);
    EXPECT_FALSE(executor->Enabled());
    EXPECT_FALSE(executor->Checked());
    auto* aVista = Marca("vendas.habilitar_precos.vendas_a_vista");
    t.FieldByName("USARPRECOS")->SetAsString("S");
    aVista->SetChecked(true);
    t.FieldByName("USARPRECOS")->SetAsString("N");
    EXPECT_FALSE(aVista->Enabled());
    EXPECT_FALSE(aVista->Checked());
    dm->Desistir();
}

// The default transporter, payment methods, client and term are look-up
// frames over the row's codes.
TEST_F(FormParametros, ChavesEstrangeirasEmQuadrosDePesquisa) {
    Executar(*bd, {"update or insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA) values (9301, 'PRAZO DO PDV', 'P') "
                   "matching (CODIGO)"});
    auto* prazo = form->Find<TframeEdicaoCampoEstrangeiroLabelTop>("framePrazoPDV");
    ASSERT_NE(prazo, nullptr);
    for (const char* f : {"frameTransportador", "frameFormaPagtoVista", "frameFormaPagtoPrazo", "frameClientePDV"})
        EXPECT_NE(form->Find<TframeEdicaoCampoEstrangeiroLabelTop>(f), nullptr) << f;
    ui::TypeText(prazo->edCodigo, "9301");
    prazo->edCodigo->UpdateRecord();
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("PDV_PRAZO_PADRAO")->AsInteger(), 9301);
    EXPECT_EQ(prazo->edNome->Text(), "PRAZO DO PDV");
    dm->Desistir();
}

// Page 3's messages line by line, the default client by code, the receipt
// composition with its "Totalizar", and the quantity grid for that type.
TEST_F(FormParametros, MensagensClientePadraoComposicaoEComissaoPorQuantidade) {
    form->SetFecharAoGravar(false);
    Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'comprovante.'",
                   "delete from CONFIGURACAO where NOME = 'vendas.cliente_padrao'"});
    PreencherLinha();
    form->mmMensagemOS->SetText("GARANTIA DE 90 DIAS\r\nTRAGA ESTE COMPROVANTE");
    EXPECT_EQ(form->mmMensagemCondicional->Text(), "") << "nothing stored yet";
    form->mmMensagemOrcamento->SetText("VALIDO POR 5 DIAS");
    const int cliente = 940101;
    Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (940101, "
                   "'CLIENTE PADRAO DA VENDA', 0) matching (CODIGO)",
                   "update or insert into CLIENTES (CODIGO) values (940101) matching (CODIGO)"});
    form->frameClientePadrao->SetCodigo(cliente);
    EXPECT_EQ(form->frameClientePadrao->edDescricao->Text(), "CLIENTE PADRAO DA VENDA");

    // Composition: add two fields of the sale items, total the second,
    // remove the first.
    ASSERT_GT(form->lbCamposDisponiveis->Count(), 1);
    const int antes = form->lbCamposImprimir->Count();
    for (int i : {0, 1}) {
        form->lbCamposDisponiveis->SetItemIndex(i);
        form->btnAdicionarCampo->Click();
    }
    ASSERT_EQ(form->lbCamposImprimir->Count(), antes + 2);
    EXPECT_EQ(form->lbCamposImprimir->Items()[antes].substr(0, 15), "Itens de Venda:");
    form->lbCamposImprimir->UserSelect(antes + 1);
    EXPECT_FALSE(form->chkTotalizar->Checked());
    form->chkTotalizar->SetChecked(true);
    EXPECT_TRUE(dm->CampoComprovanteTotalizado(form->lbCamposImprimir->Items(), antes + 1));
    form->lbCamposImprimir->UserSelect(antes);
    EXPECT_FALSE(form->chkTotalizar->Checked()) << "follows the selected field";
    form->btnRemoverCampo->Click();
    EXPECT_EQ(form->lbCamposImprimir->Count(), antes + 1);

    dm->TabelaPrincipal.FieldByName("TIPOCOMI")->SetAsString("F");
    EXPECT_FALSE(form->grdComissaoQtd->Visible());
    dm->TabelaPrincipal.FieldByName("TIPOCOMI")->SetAsString("Q");
    EXPECT_TRUE(form->grdComissaoQtd->Visible());

    Codigo("1");
    form->BtGravar->Click();
    ASSERT_EQ(Valor(*bd, "select count(*) from PARAMETROS"), "1");
    EXPECT_EQ(Chave("comprovante.mensagem_os.count"), "2");
    EXPECT_EQ(Chave("comprovante.mensagem_os.linha_2"), "TRAGA ESTE COMPROVANTE");
    EXPECT_EQ(Chave("comprovante.mensagem_orcamento.linha_1"), "VALIDO POR 5 DIAS");
    EXPECT_EQ(Chave("vendas.cliente_padrao"), std::to_string(cliente));
    EXPECT_NE(Valor(*bd, "select ITENSCOMP from PARAMETROS"), "");
}

// The point of sale's options are read without being created: saving the
// page writes the one the user changed and none of the others, which keep
// the defaults in force where the terminal reads them.
TEST_F(FormParametros, OpcoesDoPDVGravamSoOQueOUsuarioMudou) {
    form->SetFecharAoGravar(false);
    Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'pdv.1.'"});
    form->CarregarConfiguracoes();
    PreencherLinha();
    EXPECT_TRUE(Marca("pdv.1.usar_tela_inteira")->Checked()) << "its default shown";
    Marca("pdv.1.bloquear_ncm_invalido")->SetChecked(false);
    Codigo("1");
    form->BtGravar->Click();
    ASSERT_EQ(Valor(*bd, "select count(*) from PARAMETROS"), "1");
    EXPECT_EQ(Valor(*bd, "select list(NOME || '=' || VALOR) from CONFIGURACAO where NOME starting with 'pdv.1.'"),
              "pdv.1.bloquear_ncm_invalido=0");
    // Changed back to what it was, it is written again (the key exists).
    Marca("pdv.1.bloquear_ncm_invalido")->SetChecked(true);
    Marca("pdv.1.usar_tela_inteira")->SetChecked(false);
    form->BtGravar->Click();
    EXPECT_EQ(Chave("pdv.1.bloquear_ncm_invalido"), "1");
    EXPECT_EQ(Chave("pdv.1.usar_tela_inteira"), "0");
    Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'pdv.1.'"});
}

// Secrets an older version kept (the stored-value codec's "{qv1}", or clear)
// show as they are and are sealed at the window's next save, changed or not;
// the certificate password's key, written only when there is one, included.
TEST_F(FormParametros, SegredosAntigosSaoSeladosNaProximaGravacao) {
    form->SetFecharAoGravar(false);
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.senhacertificado', 4, '{qv1}" +
                       CodificarTexto("pfx-antiga") + "') matching (NOME)",
                   "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('nfce.token', 4, 'CSC-EM-CLARO') "
                   "matching (NOME)"});
    form->CarregarConfiguracoes();
    EXPECT_EQ(form->ControleOpcao("parametros.senhacertificado")->Text(), "pfx-antiga");
    EXPECT_EQ(form->ControleOpcao("nfce.token")->Text(), "CSC-EM-CLARO");
    PreencherLinha();
    Codigo("1");
    form->BtGravar->Click();
    ASSERT_EQ(Valor(*bd, "select count(*) from PARAMETROS"), "1");
    for (const char* chave : {"parametros.senhacertificado", "nfce.token"}) {
        SCOPED_TRACE(chave);
        EXPECT_TRUE(SegredoSelado(Chave(chave))) << Chave(chave);
    }
    EXPECT_EQ(DecodificarSegredo(Chave("parametros.senhacertificado")), "pfx-antiga");
    EXPECT_EQ(DecodificarSegredo(Chave("nfce.token")), "CSC-EM-CLARO");
    Executar(*bd, {"delete from CONFIGURACAO where NOME in ('parametros.senhacertificado', 'nfce.token')"});
}

// The machine's settings file cannot be written (its path is a folder, which
// stops root too): a save that changed none of the terminal's settings says
// nothing of them; one that did names only what it changed.
TEST_F(FormParametros, TerminalSemPermissaoAvisaSoDoQueMudou) {
    vigia::TesteDoAdministrador();   // who takes the right to write it away
    form->SetFecharAoGravar(false);
    const std::string arquivo = ArquivoIniComum();
    struct TVolta {
        std::string a;
        bool existia = rtl::FileExists(a);
        std::string texto = existia ? rtl::ReadFileBytes(a) : std::string();
        ~TVolta() {
            std::filesystem::remove_all(a);
            if (existia) rtl::WriteFileBytes(a, texto);
        }
    } volta{arquivo};
    std::filesystem::remove(arquivo);
    std::filesystem::create_directories(arquivo);
    form->HabilitarConfiguracoesTerminal();
    form->CarregarConfiguracoesTerminal();
    auto* tipo = Lista("INF|Tipo");
    EXPECT_FALSE(tipo->Enabled());
    PreencherLinha();
    Codigo("1");
    form->BtGravar->Click();
    ASSERT_EQ(Valor(*bd, "select count(*) from PARAMETROS"), "1");
    for (const auto& d : dialogs->Shown()) EXPECT_EQ(d.Text.find("não foram gravadas"), std::string::npos) << d.Text;
    tipo->SetItemIndex(1);
    dialogs->ExpectMessage("As configurações deste terminal não foram gravadas", ui::mrOk);
    form->BtGravar->Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    const auto mostrados = dialogs->Shown();
    ASSERT_FALSE(mostrados.empty());
    const std::string aviso = mostrados.back().Text;
    EXPECT_EQ(std::count(aviso.begin(), aviso.end(), '\n'), 1) << "one setting named:\n" << aviso;
}

// The maker's API address receives every login's password: a master user
// types it and it is saved; for another user of the window it is greyed,
// and a save keeps the address stored.
TEST_F(FormParametros, EnderecoDaAPISoOMasterAltera) {
    const TUsuario antes = Usuario;
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                   "('parametros.url_quarv_api', 4, 'https://api.loja.example') matching (NOME)"});
    for (const bool master : {false, true}) {
        SCOPED_TRACE(master ? "master" : "not master");
        Usuario.Master = master;
        ui::Free(form);
        dm->Desistir();
        form = ui::New<TFormParametros>(nullptr, dm, false);
        form->Show();
        form->SetFecharAoGravar(false);
        auto* endereco = static_cast<ui::TEdit*>(form->ControleOpcao("parametros.url_quarv_api"));
        ASSERT_NE(endereco, nullptr);
        EXPECT_EQ(endereco->Text(), "https://api.loja.example");
        EXPECT_EQ(endereco->Enabled(), master);
        EXPECT_EQ(endereco->CanFocus(), master);
        // (Not reachable by the user where greyed: its text set as a
        // stale change would be.)
        if (master) {
            endereco->SetFocus();
            endereco->SelectAll();
            ui::TypeText(endereco, "https://outra.loja.example");
        }
        else endereco->SetText("https://outra.loja.example");
        PreencherLinha();
        Codigo("1");
        form->BtGravar->Click();
        EXPECT_TRUE(dialogs->Failures().empty());
        EXPECT_EQ(Chave("parametros.url_quarv_api"), master ? "https://outra.loja.example" : "https://api.loja.example");
        Executar(*bd, {"update CONFIGURACAO set VALOR = 'https://api.loja.example' where NOME = 'parametros.url_quarv_api'",
                       "delete from PARAMETROS"});
    }
    Usuario = antes;
}

TEST_F(FormParametros, ListaDeFiliais) {
    // An invalid entry is refused and the query asked again; Yes stores the list.
    dialogs->ExpectInput("Informe CPF/CNPJ das filiais", std::string("11222333000181; 123"));
    dialogs->ExpectMessage("CPF/CNPJ inválido: 123", ui::mrOk);
    dialogs->ExpectInput("Informe CPF/CNPJ das filiais", std::string("11222333000181 ;"));
    dialogs->ExpectMessage("11222333000181\r\n", ui::mrYes);
    form->btnFiliais->Click();
    EXPECT_EQ(Chave("parametros.filiais_quarv_api"), "11222333000181");
    // Cancel leaves it.
    dialogs->ExpectInput("Informe CPF/CNPJ das filiais", std::nullopt);
    form->btnFiliais->Click();
    EXPECT_EQ(Chave("parametros.filiais_quarv_api"), "11222333000181");
    dm->Desistir();
}

// The fiscal page's sub-pages: the options of each document on its own tab,
// rates shown as percentages, the CT-e check, the NFS-e lists of the city.
TEST_F(FormParametros, SubpaginasFiscaisPercentuaisEListasNFSe) {
    form->SetFecharAoGravar(false);
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, VALOR, TIPO) values ('impostos.pis', '1.65', 3) "
                   "matching (NOME)",
                   "update or insert into CONFIGURACAO (NOME, VALOR, TIPO) values ('nfse.regime_especial_tributacao', "
                   "'x', 4) matching (NOME)",
                   "update or insert into CONFIGURACAO (NOME, VALOR, TIPO) values ('nfse.natureza_operacao', '7', 4) "
                   "matching (NOME)"});
    ui::Free(form);
    form = ui::New<TFormParametros>(nullptr, dm, false);
    form->Show();
    ASSERT_EQ(form->pcFiscal->PageCount(), 3);
    EXPECT_EQ(form->pcFiscal->Pages(2)->Caption(), "NFS-e - Nota Fiscal de Serviços Eletrônica");
    struct {
        const char* chave;
        int subpagina;
    } lugares[] = {{"nfce.token", 0}, {"PathLogomarca", 0}, {"conhecimento.campo_valor", 1},
                   {"PathLogomarcaCTe", 1}, {"nfse.cnpj_prefeitura", 2}, {"notafiscal.unificar_servicos", 2}};
    for (const auto& l : lugares)
        EXPECT_EQ(form->ControleOpcao(l.chave)->Parent(), form->SubPaginasFiscal[l.subpagina]) << l.chave;
    EXPECT_EQ(form->btnConsultarServicoCTe->Parent(), form->SubPaginasFiscal[1]);

    // "1.65" stored shows "1,65%"; typed "2.5 %" is stored as 2,5.
    auto* pis = form->ControleOpcao("impostos.pis");
    EXPECT_EQ(pis->Text(), "1,65%");
    EXPECT_EQ(form->ControleOpcao("impostos.sn")->Text(), "0%");

    // No city yet: empty lists; a city with its IBGE code fills both, and the
    // stored position is selected, an unreadable one selects nothing.
    auto* natureza = Lista("nfse.natureza_operacao");
    auto* regime = Lista("nfse.regime_especial_tributacao");
    EXPECT_EQ(natureza->Items().Count(), 0);
    PreencherLinha();
    EXPECT_EQ(natureza->Items().Count(), 103);
    EXPECT_EQ(regime->Items().Count(), 24);
    form->CarregarConfiguracoes();
    EXPECT_EQ(natureza->ItemIndex(), 7);
    EXPECT_EQ(regime->ItemIndex(), -1);
    regime->SetItemIndex(3);
    pis->SetText("2.5 %");
    // Another city with an IBGE code: rebuilt, each position kept.
    dm->dstEnderecos.FieldByName("CIDADE")->SetAsInteger(Cidade("Ariquemes", "RO"));
    EXPECT_EQ(natureza->ItemIndex(), 7);
    EXPECT_EQ(regime->ItemIndex(), 3);

    // No CT-e web service in this build: the check says so.
    dialogs->ExpectMessage("não disponível nesta versão", ui::mrOk);
    form->btnConsultarServicoCTe->Click();

    // Decimal places: quantities at most four, unit values at most ten.
    auto* decQtd = static_cast<ui::TSpinEdit*>(form->ControleOpcao("nfe.casasdecimais.qtd"));
    auto* decVlUn = static_cast<ui::TSpinEdit*>(form->ControleOpcao("nfe.casasdecimais.vlun"));
    EXPECT_EQ(decQtd->Value(), 2) << "default";
    decQtd->SetValue(6);
    decVlUn->SetValue(6);

    Codigo("1");
    form->BtGravar->Click();
    EXPECT_EQ(Chave("nfe.casasdecimais.qtd"), "4");
    EXPECT_EQ(Chave("nfe.casasdecimais.vlun"), "6");
    EXPECT_EQ(Chave("impostos.pis"), "2,5");
    EXPECT_EQ(Chave("nfse.regime_especial_tributacao"), "3");
    EXPECT_EQ(Chave("nfse.natureza_operacao"), "7");
}

// Page A: the printer model read from the older key, the fields of each
// connection type, the cheque printer's file, the lists stored as texts.
TEST_F(FormParametros, ImpressorasDoTerminal) {
    // The station's printers are its administrator's, kept machine-wide.
    vigia::TesteDoAdministrador();
    form->SetFecharAoGravar(false);
    quarv::vigia::TIniAdministrador maquina(ArquivoIniComum());
    maquina.DeleteKey("INF", "Protocolo");
    maquina.WriteInteger("INF", "Modelo", 2);
    maquina.WriteBool("INF", "AtivarNFCe", true);
    maquina.WriteInteger("INF", "Tipo", 0);
    maquina.WriteInteger("CHQ", "BaudRate", 4800);
    // Read back as the programs read the station's settings.
    rtl::TCustomIniFile& ini = GetIniFile2();
    form->CarregarConfiguracoesTerminal();
    auto* modelo = Lista("INF|Protocolo");
    EXPECT_EQ(modelo->Text(), "Daruma") << "old model 2 is number 3";
    auto visivel = [&](const char* chave) { return form->ControleOpcao(chave)->Visible(); };
    EXPECT_TRUE(visivel("INF|BaudRate"));
    EXPECT_FALSE(visivel("INF|EnderecoTCP"));
    EXPECT_EQ(Lista("INF|Porta")->Text(), "COM1");
    EXPECT_EQ(Lista("CHQ|BaudRate")->Text(), "4800");
    // TCP: address and port instead of the serial fields.
    Lista("INF|Tipo")->UserSelect(1);
    EXPECT_TRUE(visivel("INF|EnderecoTCP"));
    EXPECT_TRUE(visivel("INF|PortaTCP"));
    EXPECT_FALSE(visivel("INF|BaudRate"));
    EXPECT_FALSE(visivel("INF|ImpressoraGrafico"));
    EXPECT_EQ(form->ControleOpcao("INF|EnderecoTCP")->Top(), form->ControleOpcao("INF|Tipo")->Top() + 26)
        << "the hidden fields leave no gap";
    // USB: the driver list, "(automático)" standing for none.
    Lista("INF|Tipo")->UserSelect(3);
    EXPECT_TRUE(visivel("INF|DriverUSB"));
    EXPECT_EQ(Lista("INF|DriverUSB")->Items()[0], "(automático)");
    Lista("INF|DriverUSB")->SetItemIndex(0);
    // The graphic printer shows only the printer list.
    modelo->UserSelect(0);
    EXPECT_TRUE(visivel("INF|ImpressoraGrafico"));
    EXPECT_FALSE(visivel("INF|Tipo"));
    EXPECT_FALSE(visivel("INF|DriverUSB"));
    modelo->UserSelect(4);
    // The cheque printer's configuration file only for its fourth model.
    EXPECT_FALSE(visivel("CHQ|ArquivoConfig"));
    Lista("CHQ|Modelo")->UserSelect(3);
    EXPECT_TRUE(visivel("CHQ|ArquivoConfig"));
    EXPECT_TRUE(form->FindComponent(form->ControleOpcao("CHQ|ArquivoConfig")->Name() + "Botao"));
    Lista("INF|BaudRate")->SetItemIndex(Lista("INF|BaudRate")->Items().IndexOf("19200"));

    PreencherLinha();
    Codigo("1");
    form->BtGravar->Click();
    EXPECT_EQ(ini.ReadString("INF", "Protocolo", ""), "3");
    EXPECT_FALSE(ini.ValueExists("INF", "AtivarNFCe"));
    EXPECT_EQ(ini.ReadString("INF", "BaudRate", ""), "19200");
    EXPECT_EQ(ini.ReadString("INF", "DriverUSB", "x"), "");
    EXPECT_EQ(ini.ReadString("INF", "Tipo", ""), "3");
    EXPECT_EQ(ini.ReadString("CHQ", "Modelo", ""), "3");
    for (const char* k : {"Protocolo", "Modelo", "BaudRate", "DriverUSB", "Tipo"}) ini.DeleteKey("INF", k);
    for (const char* k : {"Modelo", "BaudRate"}) ini.DeleteKey("CHQ", k);
}

// The logo files are INI keys of the database's label.
TEST_F(FormParametros, LogomarcasNoIniDaMaquina) {
    form->SetFecharAoGravar(false);
    auto* logo = form->ControleOpcao("PathLogomarca");
    auto* botao = dynamic_cast<ui::TButton*>(form->FindComponent(logo->Name() + "Botao"));
    ASSERT_NE(botao, nullptr);
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {"/tmp/logo-empresa.png"});
    botao->Click();
    EXPECT_EQ(logo->Text(), "/tmp/logo-empresa.png");
    form->ControleOpcao("PathLogomarcaCTe")->SetText("/tmp/logo-cte.bmp");
    PreencherLinha();
    Codigo("1");
    form->BtGravar->Click();
    EXPECT_EQ(GetIniFile2().ReadString("NFE", "PathLogomarca_" + RotuloBaseDados(), ""), "/tmp/logo-empresa.png");
    EXPECT_EQ(GetIniFile2().ReadString("CTE", "PathLogomarca_" + RotuloBaseDados(), ""), "/tmp/logo-cte.bmp");
    EXPECT_EQ(TParametros(bd).GetPathLogomarca(), "/tmp/logo-empresa.png");
    GetIniFile2().EraseSection("NFE");
    GetIniFile2().EraseSection("CTE");
}

// The background picture: loaded from a JPEG (anything else refused), shown
// in the preview, removed; its colour from the colour dialog.
TEST_F(FormParametros, ImagemDeFundoECor) {
    form->SetFecharAoGravar(false);
    const std::string pasta = pastas->raiz;
    ui::TBitmap imagem(40, 30);
    const std::string jpeg = ui::GravarJPEG(imagem);
    rtl::WriteFileBytes(pasta + "/fundo.jpg", jpeg);
    rtl::WriteFileBytes(pasta + "/fundo.txt", "texto");
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {pasta + "/fundo.txt"});
    dialogs->ExpectMessage("Imagem JPEG inválida", ui::mrOk);
    form->btnCarregarFundo->Click();
    EXPECT_TRUE(dm->TabelaPrincipal.FieldByName("WALLPAPER")->IsNull()) << "nothing stored";
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {pasta + "/fundo.jpg"});
    form->btnCarregarFundo->Click();
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("WALLPAPER")->AsString(), jpeg);
    EXPECT_EQ(form->imgFundo->Picture().Width(), 40);
    Lista("parametros.wallpaperstyle")->UserSelect(1);
    EXPECT_EQ(form->imgFundo->Style(), trwTile) << "the preview follows the position";
    // The colour: a swatch picked in the dialog; an unreadable text keeps it open.
    dialogs->ExpectModal("dlgCor", [this](ui::TCustomForm& f) {
        auto& d = static_cast<ui::TColorDialogForm&>(f);
        d.edCor->SetText("nenhuma");
        dialogs->ExpectMessage("Cor inválida: nenhuma", ui::mrOk);
        d.SetModalResult(ui::mrOk);
        EXPECT_FALSE(d.CloseQuery());
        d.Paleta[4]->Click();   // navy
        EXPECT_EQ(d.edCor->Text(), "clNavy");
        d.btnOk->Click();
    });
    form->shpCorFundo->Click();
    EXPECT_EQ(form->CorFundo, ui::clNavy);
    EXPECT_EQ(form->pnlFundo->Color(), ui::clNavy);

    PreencherLinha();
    Codigo("1");
    form->BtGravar->Click();
    EXPECT_EQ(Valor(*bd, "select octet_length(WALLPAPER) from PARAMETROS"), std::to_string(jpeg.size()));
    EXPECT_EQ(Chave("parametros.wallpapercolor"), "clNavy");
    EXPECT_EQ(Chave("parametros.wallpaperstyle"), "1");
    dm->Alterar();
    form->btnRemoverFundo->Click();
    EXPECT_TRUE(dm->TabelaPrincipal.FieldByName("WALLPAPER")->IsNull());
    EXPECT_TRUE(form->imgFundo->Picture().Empty());
    dm->Desistir();
}

#ifdef QUARV_TESTE_QT
class FormParametrosJanela : public ui::qt::QtUiTest {};

// Each page of the window as a real window (screenshots kept).
TEST_F(FormParametrosJanela, Screenshots) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVariantes();
    auto dm = teste::NovoModulo<TDMParametros>(bd);
    auto* form = ui::New<TFormParametros>(nullptr, dm.get(), false);
    form->Show();
    for (int i = 0; i < form->PCEdicao->PageCount(); ++i) {
        form->PCEdicao->SetActivePageIndex(i);
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(*form, OutputDir() + "/FormParametros_" + std::to_string(i + 1) + ".png"));
    }
    // The fiscal page's sub-pages, and the terminal's printers on a network
    // and with the cheque printer's configuration file.
    form->PCEdicao->SetActivePageIndex(7);
    for (int i = 0; i < form->pcFiscal->PageCount(); ++i) {
        form->pcFiscal->SetActivePageIndex(i);
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(*form, OutputDir() + "/FormParametros_8_" + std::to_string(i + 1) + ".png"));
    }
    form->PCEdicao->SetActivePageIndex(9);
    static_cast<ui::TComboBox*>(form->ControleOpcao("INF|Tipo"))->SetItemIndex(1);
    static_cast<ui::TComboBox*>(form->ControleOpcao("CHQ|Modelo"))->SetItemIndex(3);
    form->AtualizarCamposImpressora();
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*form, OutputDir() + "/FormParametros_A_2.png"));
    // The company page's sub-pages: the accountant, agronomist and veterinarian.
    form->PCEdicao->SetActivePageIndex(0);
    for (int i = 1; i < form->pcEmpresa->PageCount(); ++i) {
        form->pcEmpresa->SetActivePageIndex(i);
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(*form, OutputDir() + "/FormParametros_1_" + std::to_string(i + 1) + ".png"));
    }
    dm->Desistir();
    ui::Free(form);
}
#endif

}  // namespace
