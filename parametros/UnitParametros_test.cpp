#include "parametros/UnitParametros.h"

#include <gtest/gtest.h>

#include "common/Parametro.h"
#include "common/Senhas.h"
#include "framework/UnitSenha.h"
#include "parametros/ParametrosDados.h"
#include "platform/rtl/IniFile.h"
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
        dm = ui::New<TDMParametros>(nullptr);
        dm->SetBancoDados(bd);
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
