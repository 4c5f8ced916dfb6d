#include "registers/ContatosForm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/AcessoDados.h"
#include "common/ImportacaoArquivosTeste.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "common/Senhas.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/VariantesTeste.h"
#include "platform/db/TestDatabase.h"
#include "common/Funcoes.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/CNPJAlfanumerico.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "registers/CidadesDados.h"
#include "registers/ContatosDados.h"
#include "registers/HistoricoPessoa.h"
#include "registers/ServicosPessoas.h"
#include "schema/Esquema.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// A click of the user on a check box.
void Alternar(ui::TDBCheckBox* c) { c->SetChecked(!c->Checked()); }

// The people window on its own module over the framework's test database.
struct TJanelaContatos {
    explicit TJanelaContatos(db::TIBDatabase& bd) {
        dm = ui::New<TDMContatos>(nullptr, &bd);
        form = ui::New<TFormContatos>(nullptr, dm, false);
        form->Show();
    }
    ~TJanelaContatos() {
        ui::Free(form);
        ui::Free(dm);
    }
    // A new person with a name and an address; the client class 1 unless
    // the window's default is kept.
    void NovaPessoa(db::TIBDatabase& bd, const std::string& nome, bool classePadrao = false) {
        form->BtNovo->Click();
        dm->TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->SetAsString(nome);
        db::TDataSet& e = dm->dstPessoaEndereco;
        e.FieldByName("LOGRADOURO")->SetAsString("RUA DA JANELA");
        e.FieldByName("CEP")->SetAsString("01.001-000");
        e.FieldByName("CIDADE")->SetAsInteger(CodigoCidade("São Paulo", "SP", &bd));
        if (!classePadrao) dm->dstClientes.FieldByName("CLASSE")->SetAsInteger(1);
    }
    TDMContatos* dm = nullptr;
    TFormContatos* form = nullptr;
};

class FormContatosTeste : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        bd = &teste::BaseVariantes();
        usuarioAntes = Usuario;
        Usuario = TUsuario{};
        Usuario.Codigo = 1;
        Usuario.Master = 1;
        Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'pessoas.'",
                       "update or insert into CLASSESCLI (CODIGO, DESCRICAO) values (1, 'VAREJO') matching (CODIGO)"});
    }
    void TearDown() override {
        Usuario = usuarioAntes;
        ui::UiTest::TearDown();
        pastas.reset();
    }
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    db::TIBDatabase* bd = nullptr;
    TUsuario usuarioAntes;
};

// The CPF/CNPJ typed in the people window opened from the program's menu:
// CNPJs of the alphanumeric form made at random (their check digits by the
// rule's statement, written apart from the code), typed bare, masked or in
// small letters, make the person a company and are stored in the mask with
// their letters, one a save, and the window's search finds the person by
// it; the same CNPJ with one character changed is refused naming the field
// as the statement refuses it, and nothing is stored. Seeded.
TEST_F(FormContatosTeste, AlphanumericCnpjsTypedAreStoredWithTheirLettersAndAChangedOneRefused) {
    using namespace rtl::test;
    teste::TSessaoDeJanelas sessao(*bd);
    teste::NovoMenuPrincipal([] { RegistrarCadastrosPessoas(); })->Item("Pessoas1")->Click();
    auto* f = ui::Screen().FindForm<TFormContatos>();
    ASSERT_NE(f, nullptr);
    TDMContatos& dm = f->DM();
    db::TDataSet& t = dm.TabelaPrincipal;
    auto digitar = [&](const std::string& texto) {
        f->edCPFCNPJ->SetText(texto);
        f->edCPFCNPJ->UpdateRecord();
    };
    auto nova = [&](const std::string& nome) {
        f->BtNovo->Click();
        t.FieldByName("NOME_RAZAOSOCIAL")->SetAsString(nome);
        dm.dstPessoaEndereco.FieldByName("LOGRADOURO")->SetAsString("RUA DA JANELA");
        dm.dstPessoaEndereco.FieldByName("CEP")->SetAsString("01.001-000");
        dm.dstPessoaEndereco.FieldByName("CIDADE")->SetAsInteger(CodigoCidade("São Paulo", "SP", bd));
        dm.dstClientes.FieldByName("CLASSE")->SetAsInteger(1);
    };
    Executar(*bd, {"delete from PESSOAS where NOME_RAZAOSOCIAL starting with 'EMPRESA ALFANUMERICA '"});
    std::mt19937 rnd(1740);
    const std::string trocas = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ*";
    int recusados = 0;
    for (int n = 0; n < 8; ++n) {
        const std::string cnpj = CNPJAoAcaso(rnd, n % 3 == 0 ? 1 : 2);
        if (!CNPJPeloEnunciado(cnpj)) continue;
        SCOPED_TRACE(cnpj);
        const std::string nome = "EMPRESA ALFANUMERICA " + std::to_string(n);
        nova(nome);
        const std::string digitado = n % 3 == 0 ? CNPJMascarado(cnpj) : n % 3 == 1 ? rtl::LowerCase(cnpj) : cnpj;
        // One character changed first: refused as the statement refuses it.
        std::string mudado = cnpj;
        const size_t i = rnd() % 14;
        do mudado[i] = trocas[rnd() % trocas.size()]; while (mudado[i] == cnpj[i]);
        if (!CNPJPeloEnunciado(mudado)) {
            try {
                digitar(mudado);
                ADD_FAILURE() << mudado << " taken";
            } catch (const rtl::Exception& e) {
                EXPECT_NE(std::string(e.what()).find("inválido"), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find("CNPJ"), std::string::npos) << e.what();
                ++recusados;
            }
        }
        digitar(digitado);
        EXPECT_EQ(t.FieldByName("CPF_CNPJ")->AsString(), CNPJMascarado(cnpj));
        EXPECT_EQ(t.FieldByName("TIPO_PESSOA")->AsString(), "J");
        f->BtGravar->Click();
        ASSERT_EQ(t.State(), db::TDataSetState::dsBrowse);
        EXPECT_EQ(Valor(*bd, "select CPF_CNPJ from PESSOAS where NOME_RAZAOSOCIAL = '" + nome + "'"), CNPJMascarado(cnpj));
        // Found by it as typed.
        t.Close();
        ASSERT_TRUE(dm.Localizar("CPF_CNPJ", CNPJMascarado(cnpj)));
        EXPECT_EQ(t.FieldByName("NOME_RAZAOSOCIAL")->AsString(), nome);
    }
    EXPECT_EQ(Valor(*bd, "select count(*) from PESSOAS where NOME_RAZAOSOCIAL starting with 'EMPRESA ALFANUMERICA '"), "8");
    EXPECT_GE(recusados, 6);
    ui::Free(f);
}

TEST_F(FormContatosTeste, TheRolesShowAndHideThePagesAndFields) {
    TJanelaContatos j(*bd);
    TFormContatos& f = *j.form;
    j.NovaPessoa(*bd, "VISIVEL");
    EXPECT_EQ(f.PCEdicao->PageCount(), 9);
    EXPECT_TRUE(f.TsProfissionais->TabVisible());
    EXPECT_FALSE(f.tsTransportador->TabVisible());
    EXPECT_FALSE(f.rgSituacaoPessoa->Visible());
    EXPECT_TRUE(f.rgSituacaoCliente->Visible());
    EXPECT_FALSE(f.edMatricula->Visible());
    Alternar(f.chkCliente);   // unticked
    for (ui::TTabSheet* p : {f.TsProfissionais, f.TsConjuge, f.TsReferencias, f.TsAvalista, f.tsAnatomia})
        EXPECT_FALSE(p->TabVisible()) << p->Name();
    EXPECT_TRUE(f.rgSituacaoPessoa->Visible());
    EXPECT_FALSE(f.edLimite->Visible());
    // A member is a client and a supplier.
    Alternar(f.chkCooperado);
    EXPECT_TRUE(f.chkCliente->Checked());
    EXPECT_TRUE(f.chkFornecedor->Checked());
    EXPECT_TRUE(f.edMatricula->Visible());
    EXPECT_TRUE(f.edAdmissao->Visible());
    EXPECT_TRUE(f.edTelefoneContato->Visible());
    // A carrier's vehicle owned by someone else enables the owner's fields.
    Alternar(f.chkTransportador);
    EXPECT_TRUE(f.tsTransportador->TabVisible());
    j.dm->dstVeiculosTransportador.Append();
    EXPECT_EQ(j.dm->dstVeiculosTransportador.FieldByName("TIPO_RODADO")->AsInteger(), 6)
        << "a code the manifest's road modal accepts";
    EXPECT_FALSE(f.controlesProprietario[0]->Enabled());
    j.dm->dstVeiculosTransportador.FieldByName("PROPRIEDADE")->SetAsInteger(1);
    EXPECT_TRUE(f.controlesProprietario[0]->Enabled());
    j.dm->dstVeiculosTransportador.Cancel();
    // Employee boxes.
    Alternar(f.chkFuncionario);
    EXPECT_TRUE(f.chkVendedor->Visible());
    EXPECT_TRUE(f.gbComissaoVendas->Visible()) << "a new employee sells";
    // The company's commission type is not per salesperson: the six edits stay disabled.
    Executar(*bd, {"update PARAMETROS set TIPOCOMI = 'V'"});
    f.AoEntrarEdicao();
    Executar(*bd, {"update PARAMETROS set TIPOCOMI = 'F'"});
    for (ui::TDBEdit* e : f.edComissoesVenda) EXPECT_FALSE(e->Enabled());
    EXPECT_TRUE(f.edComissaoCobranca->Enabled());
    // Labels follow the person type.
    j.dm->TabelaPrincipal.FieldByName("TIPO_PESSOA")->SetAsString("J");
    EXPECT_EQ(f.lbNome->Caption(), "Razão Social");
    EXPECT_EQ(f.lbCPFCNPJ->Caption(), "CNPJ");
    f.BtDesistir->Click();
}

TEST_F(FormContatosTeste, VisionLayoutAndEyeOrderSettings) {
    for (const char* ordem : {"0", "1"}) {
        GravarConfiguracao("pessoas.anatonia.ordem_visao", 4, rtl::Variant(std::string(ordem)), bd);
        TJanelaContatos j(*bd);
        TFormContatos& f = *j.form;
        EXPECT_TRUE(f.gbVisaoLonge1->Visible());
        EXPECT_FALSE(f.gbVisaoLonge2->Visible());
        const std::string primeiro = *ordem == '0' ? "OE" : "OD";
        EXPECT_EQ(dynamic_cast<ui::TLabel*>(f.FindComponent("lblVL1O1"))->Caption(), primeiro);
        EXPECT_EQ(dynamic_cast<ui::TDBEdit*>(f.FindComponent("edVL1O1Esf"))->DataField(),
                  "VISAO_LONGE_" + primeiro + "_EST");
        EXPECT_EQ(dynamic_cast<ui::TDBEdit*>(f.FindComponent("edVP1O2DNP"))->DataField(),
                  std::string("VISAO_PERTO_") + (*ordem == '0' ? "OD" : "OE") + "_DNP");
    }
    EXPECT_EQ(Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'pessoas.anatomia.layout_visao'"), "0")
        << "written back when missing";
}

TEST_F(FormContatosTeste, AddressTabsWithThePlusTab) {
    TJanelaContatos j(*bd);
    TFormContatos& f = *j.form;
    j.NovaPessoa(*bd, "ABAS");
    ASSERT_TRUE(j.dm->Gravar());
    f.ReconstruirAbasEndereco();
    ASSERT_EQ(f.tcEnderecos->PageCount(), 2);
    EXPECT_EQ(f.tcEnderecos->Pages(0)->Caption(), "Principal");
    EXPECT_EQ(f.tcEnderecos->Pages(1)->Caption(), "+");
    try {
        f.tcEnderecos->UserSelect(f.tcEnderecos->Pages(1));
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Dados não estão em modo de edição");
    }
    f.BtAlterar->Click();
    dialogs->ExpectInput("Informe a descrição do endereço", std::nullopt);
    f.tcEnderecos->UserSelect(f.tcEnderecos->Pages(1));
    EXPECT_EQ(f.tcEnderecos->PageCount(), 2) << "cancelled: the tabs stay";
    EXPECT_EQ(f.tcEnderecos->ActivePageIndex(), 0);
    dialogs->ExpectInput("Informe a descrição do endereço", std::string("Entrega"));
    f.tcEnderecos->UserSelect(f.tcEnderecos->Pages(1));
    ASSERT_EQ(f.tcEnderecos->PageCount(), 3);
    EXPECT_EQ(f.tcEnderecos->Pages(1)->Caption(), "Entrega");
    EXPECT_EQ(f.tcEnderecos->Pages(2)->Caption(), "+");
    f.BtDesistir->Click();
    EXPECT_EQ(f.tcEnderecos->PageCount(), 2);
    // Rebuilt on every scroll, new person and save: the tabs freed leave the
    // order the Tab key walks, which holds the tabs shown and no others.
    std::vector<ui::TWinControl*> abas;
    for (int i = 0; i < f.tcEnderecos->PageCount(); ++i) abas.push_back(f.tcEnderecos->Pages(i));
    EXPECT_EQ(f.tcEnderecos->TabList(), abas);
}

TEST_F(FormContatosTeste, GroupsAndPasswordResetOnlyForAMaster) {
    TJanelaContatos j(*bd);
    TFormContatos& f = *j.form;
    j.NovaPessoa(*bd, "FUNCIONARIO DA JANELA");
    Alternar(f.chkCliente);
    Alternar(f.chkFuncionario);
    j.dm->TabelaPrincipal.FieldByName("MATRICULA")->SetAsString("JANELA1");
    dialogs->ExpectMessage("Novo usuário cadastrado", ui::mrOk, ui::mtInformation);
    ASSERT_TRUE(j.dm->Gravar());
    f.BtAlterar->Click();
    EXPECT_TRUE(f.btnGrupos->Enabled());
    EXPECT_TRUE(f.btnRedefinirSenha->Enabled());
    dialogs->ExpectMessage("Nova senha gerada.\rClique em Gravar para confirmar e exibir a nova senha.", ui::mrOk,
                           ui::mtInformation);
    f.btnRedefinirSenha->Click();
    // A master person's groups are not edited here.
    j.dm->dstFuncionario.FieldByName("MASTER")->SetAsInteger(1);
    f.AtualizaBotoes();
    EXPECT_FALSE(f.btnGrupos->Enabled());
    j.dm->dstFuncionario.FieldByName("MASTER")->SetAsInteger(0);
    Usuario.Master = 0;
    Usuario.AlterarPessoa = 2;
    f.AtualizaBotoes();
    EXPECT_FALSE(f.btnGrupos->Enabled());
    EXPECT_FALSE(f.btnRedefinirSenha->Enabled());
    f.FormActivate(&f);
    EXPECT_FALSE(f.chkUsuario->Enabled()) << "only a master makes users";
    EXPECT_FALSE(f.chkMaster->Enabled());
    f.BtDesistir->Click();
}

TEST_F(FormContatosTeste, RegionListPhoneHintsAndGridKeys) {
    TJanelaContatos j(*bd);
    TFormContatos& f = *j.form;
    j.NovaPessoa(*bd, "REGIAO LESTE");
    j.dm->dstClientes.FieldByName("REGIAO")->SetAsString("LESTE");
    ASSERT_TRUE(j.dm->Gravar());
    // Entering "Região" lists the regions already used.
    f.BtNovo->Click();
    f.edRegiao->OnEnter(f.edRegiao);
    EXPECT_GE(f.edRegiao->Items().IndexOf("LESTE"), 0);
    // A phone box's hint: the stored text, none when it fills the mask's 10.
    const struct {
        const char* digitado;
        const char* dica;
    } casos[] = {{"1132345678", ""}, {"32345678", ""}, {"11987654321", "11987654321"}, {"0800123", "0800123"}};
    for (const auto& c : casos) {
        j.dm->TabelaPrincipal.FieldByName("CELULAR")->SetText(c.digitado);
        EXPECT_EQ(f.edCelular->Hint(), c.dica) << c.digitado;
    }
    // A grid has the keys while it has the focus.
    Alternar(f.chkConvenio);
    ASSERT_TRUE(f.KeyPreview);
    f.grdTaxas->OnEnter(f.grdTaxas);
    EXPECT_FALSE(f.KeyPreview);
    EXPECT_EQ(j.dm->dstConvenioTaxa.State(), db::TDataSetState::dsInsert) << "an empty grid gets a row";
    f.grdTaxas->OnExit(f.grdTaxas);
    EXPECT_TRUE(f.KeyPreview);
    f.BtDesistir->Click();
}

// The authorised-people grid keeps its height per user, set by the splitter
// above the accounts; the photo's buttons show while the mouse is over the
// picture or them.
TEST_F(FormContatosTeste, AuthorisedGridSplitterAndPhotoButtons) {
    {
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger("FormContatos", "GrdAutorizados.Height", 70);
        ini.UpdateFile();
    }
    {
        TJanelaContatos j(*bd);
        TFormContatos& f = *j.form;
        EXPECT_EQ(f.grdAutorizados->Height(), 70);
        ASSERT_EQ(f.splAutorizados->ResizeControl(), f.grdAutorizados);
        f.splAutorizados->MoveBy(20);
        EXPECT_EQ(f.grdAutorizados->Height(), 90);
        f.splAutorizados->MoveBy(1000);
        EXPECT_GE(f.tcContas->Height(), f.splAutorizados->MinSize) << "the tabs keep their room";
        f.splAutorizados->MoveBy(-1000);
        EXPECT_EQ(f.grdAutorizados->Height(), f.splAutorizados->MinSize);
        f.splAutorizados->MoveBy(48);

        // The photo's buttons.
        auto visiveis = [&] {
            return f.btnFotoArquivo->Visible() && f.btnFotoWebcam->Visible() && f.btnFotoRemover->Visible();
        };
        EXPECT_FALSE(f.btnFotoArquivo->Visible());
        f.imgFoto->OnMouseEnter(f.imgFoto);
        EXPECT_TRUE(visiveis());
        // From the picture onto a button: still shown.
        f.imgFoto->OnMouseLeave(f.imgFoto);
        f.btnFotoRemover->OnMouseEnter(f.btnFotoRemover);
        ui::Application().ProcessMessages();
        EXPECT_TRUE(visiveis());
        // Off the button and the picture: hidden.
        f.btnFotoRemover->OnMouseLeave(f.btnFotoRemover);
        ui::Application().ProcessMessages();
        EXPECT_FALSE(f.btnFotoArquivo->Visible());
        // "Arquivo": the photo dialog, the chosen JPEG becomes the photo.
        j.NovaPessoa(*bd, "PESSOA COM FOTO");
        const std::string arquivo = pastas->raiz + "/foto.jpg";
        rtl::WriteFileBytes(arquivo, ui::GravarJPEG(ui::TBitmap(20, 20)));
        dialogs->ExpectFile(ui::TDialogKind::OpenFile, {arquivo});
        f.btnFotoArquivo->Click();
        ASSERT_TRUE(j.dm->dstPessoaImagem.Active());
        EXPECT_FALSE(j.dm->dstPessoaImagem.FieldByName("IMAGEM")->IsNull());
        f.btnFotoRemover->Click();
        EXPECT_TRUE(j.dm->dstPessoaImagem.IsEmpty() || j.dm->dstPessoaImagem.FieldByName("IMAGEM")->IsNull());
        f.BtDesistir->Click();
        f.Close();
    }
    rtl::TIniFile ini(ArquivoIniUsuario());
    EXPECT_EQ(ini.ReadInteger("FormContatos", "GrdAutorizados.Height", 0), 88);
}

// Screens this version lacks say so before a supervisor is asked for the
// right to open them: the client history of a user without that right, and
// the typed statement entries.
TEST_F(FormContatosTeste, AScreenNotBuiltSaysSoBeforeAnyAuthorisation) {
    TJanelaContatos j(*bd);
    TFormContatos& f = *j.form;
    j.NovaPessoa(*bd, "SEM HISTORICO");
    f.BtGravar->Click();
    ASSERT_EQ(j.dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    Usuario.Master = 0;
    Usuario.VerHistoCli = false;
    ASSERT_TRUE(f.btnHistoricoCliente->Enabled());
    dialogs->ExpectMessage("Esta tela não está disponível nesta versão.", ui::mrOk, ui::mtInformation);
    f.HistoricoClienteClick();
    dialogs->ExpectMessage("Esta tela não está disponível nesta versão.", ui::mrOk, ui::mtInformation);
    f.FrameHistorico->btnNovo->OnClick(f.FrameHistorico->btnNovo);
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(dialogs->Shown().size(), 2u) << "no other dialog, no supervisor";
}

// A new database: the first-run user registers the first employee through
// the window, a client as well (the window's default, in the database's own
// class); the box gives the number and the password, with which that user
// then logs in, and the first-run login is gone.
TEST_F(FormContatosTeste, TheFirstEmployeeOfANewDatabaseLogsIn) {
    const std::string caminho = db::test::TempFolder() + "/primeiro_usuario.fdb";
    std::filesystem::remove(caminho);
    TOpcoesBaseDados o;
    o.GravacaoForcada = false;
    CriarBaseDados(caminho, o);
    db::TIBDatabase nova;
    nova.DatabaseName = caminho;
    db::test::SetTestParams(nova);
    nova.Open();
    {
        TDMAcesso acesso(nullptr, &nova);
        ASSERT_TRUE(acesso.CadastroInicialPermitido());
    }
    TDMAcesso::PreencherUsuarioCadastro(Usuario);
    std::string senha, matricula;
    {
        TJanelaContatos j(nova);
        TFormContatos& f = *j.form;
        j.NovaPessoa(nova, "PRIMEIRA PESSOA", true);
        // The new person is a client by default, of the new database's class.
        EXPECT_TRUE(f.chkCliente->Checked());
        EXPECT_EQ(j.dm->dstClientes.FieldByName("CLASSE")->AsInteger(), 1);
        EXPECT_EQ(j.dm->dstClientes.FieldByName("DESCRICAO_CLASSE")->AsString(), "PADRÃO");
        Alternar(f.chkFuncionario);
        EXPECT_FALSE(f.chkUsuario->Enabled());
        EXPECT_EQ(j.dm->dstFuncionario.FieldByName("USUARIO")->AsString(), "S");
        dialogs->ExpectMessage("Novo usuário cadastrado\r\rMatrícula: ", ui::mrOk, ui::mtInformation);
        f.BtGravar->Click();
        EXPECT_EQ(j.dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
        const std::string texto = dialogs->Shown().back().Text;
        const size_t m = texto.find("Matrícula: "), s = texto.find("\rSenha inicial: ");
        ASSERT_NE(s, std::string::npos);
        matricula = texto.substr(m + std::string("Matrícula: ").size(), s - m - std::string("Matrícula: ").size());
        senha = texto.substr(s + std::string("\rSenha inicial: ").size());
    }
    EXPECT_EQ(senha.size(), 10u);
    EXPECT_EQ(Valor(nova, "select CLASSE from CLIENTES"), "1");
    EXPECT_EQ(Valor(nova, "select MASTER from FUNCIONARIOS"), "1");
    EXPECT_EQ(Valor(nova, "select MATRICULA from FUNCIONARIOS"), matricula);
    EXPECT_EQ(Valor(nova, "select SENHA from FUNCIONARIOS").rfind(PrefixoSenhaPBKDF2, 0), 0u);
    nova.Close();
    // After a restart.
    nova.Open();
    TDMAcesso acesso(nullptr, &nova);
    EXPECT_FALSE(acesso.CadastroInicialPermitido());
    EXPECT_TRUE(acesso.SenhaValida(matricula, senha));
    EXPECT_FALSE(acesso.SenhaValida(matricula, ""));
    nova.Close();
}

#ifdef QUARV_TESTE_QT
// A master on the framework's test database, with the client class 1.
class FormContatosJanela : public ui::qt::QtUiTest {
protected:
    void SetUp() override {
        ui::qt::QtUiTest::SetUp();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        antes = Usuario;
        Usuario.Codigo = 1;
        Usuario.Master = 1;
        Executar(bd, {"update or insert into CLASSESCLI (CODIGO, DESCRICAO) values (1, 'VAREJO') matching (CODIGO)"});
    }
    void TearDown() override {
        Usuario = antes;
        pastas.reset();
        ui::qt::QtUiTest::TearDown();
    }
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    db::TIBDatabase& bd = teste::BaseVariantes();
    TUsuario antes;
};

// Pages 1, 2 and 8 and the rules for a member and for a carrier, as real
// windows (screenshots under the build's test output folder).
TEST_F(FormContatosJanela, Screenshots) {
    {
        TJanelaContatos j(bd);
        TFormContatos& f = *j.form;
        j.NovaPessoa(bd, "MARIA DA SILVA");
        j.dm->TabelaPrincipal.FieldByName("CPF_CNPJ")->SetText("52998224725");
        j.dm->TabelaPrincipal.FieldByName("TELEFONE")->SetText("1132345678");
        auto foto = [&](ui::TTabSheet* pagina, const std::string& nome) {
            f.PCEdicao->SetActivePage(pagina);
            ui::Application().ProcessMessages();
            const std::string arquivo = OutputDir() + "/" + nome;
            EXPECT_TRUE(ui::qt::SaveScreenshot(f, arquivo));
            EXPECT_TRUE(std::filesystem::exists(arquivo));
        };
        foto(f.TSPrincipal, "FormContatos_1_Principal.png");
        foto(f.TsDadosAdicionais, "FormContatos_2_DadosAdicionais.png");
        Alternar(f.chkCooperado);
        foto(f.TSPrincipal, "FormContatos_Cooperado.png");
        Alternar(f.chkCliente);
        Alternar(f.chkTransportador);
        j.dm->dstVeiculosTransportador.Append();
        j.dm->dstVeiculosTransportador.FieldByName("PROPRIEDADE")->SetAsInteger(1);
        foto(f.TSPrincipal, "FormContatos_Transportador.png");
        foto(f.tsTransportador, "FormContatos_8_Transportador.png");
        f.BtDesistir->Click();
    }
}

// Every page laid out with all roles at once (the most controls shown), and
// again for a person who is no client (the person situation box instead).
TEST_F(FormContatosJanela, LayoutCheckWithEveryRoleAndWithout) {
    {
        TJanelaContatos j(bd);
        TFormContatos& f = *j.form;
        j.NovaPessoa(bd, "TODOS OS PAPEIS");
        // Each page shown once (a page not yet shown has no size of its
        // own), then the whole window checked.
        auto conferir = [&](const std::string& quando) {
            for (int i = 0; i < f.PCEdicao->PageCount(); ++i) {
                if (!f.PCEdicao->Pages(i)->TabVisible()) continue;
                f.PCEdicao->SetActivePage(f.PCEdicao->Pages(i));
                ui::Application().ProcessMessages();
                if (quando == "every role")
                    ui::qt::SaveScreenshot(f, OutputDir() + "/FormContatos_Todos_" + f.PCEdicao->Pages(i)->Name() + ".png");
            }
            f.PCEdicao->SetActivePage(f.TsDadosAdicionais);
            f.tcContas->SetActivePageIndex(1);
            ui::Application().ProcessMessages();
            f.tcContas->SetActivePageIndex(0);
            f.PCEdicao->SetActivePageIndex(0);
            ui::Application().ProcessMessages();
            for (const std::string& falta : ui::qt::UnknownLayoutFaults(f)) ADD_FAILURE() << quando << ": " << falta;
        };
        for (ui::TDBCheckBox* c : {f.chkFornecedor, f.chkCooperado, f.chkTransportador, f.chkConvenio,
                                   f.chkFuncionario})
            Alternar(c);
        for (ui::TDBCheckBox* c : {f.chkVendedor, f.chkCobrador})
            if (!c->Checked()) Alternar(c);
        ASSERT_TRUE(f.gbDadosCobranca->Visible());
        conferir("every role");
        Alternar(f.chkCliente);
        ASSERT_TRUE(f.rgSituacaoPessoa->Visible());
        conferir("no client");
        f.BtDesistir->Click();
    }
}
#endif

}  // namespace
