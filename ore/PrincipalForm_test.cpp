// The main window of VOVOZEZ on the two databases of a new installation:
// the login check, the menu each user sees, the version check, and (in Qt)
// the window and those its maintenance menu opens.
#include "ore/PrincipalForm.h"

#include <gtest/gtest.h>

#include <ctime>

#include "common/Usuario.h"
#include "ore/AnaliseForm.h"
#include "ore/EmbarqueDados.h"
#include "ore/EmbarqueForm.h"
#include "ore/ListagemEntradaSelecao.h"
#include "ore/SelecoesEmbarque.h"
#include "ore/PesagemDados.h"
#include "ore/PesagemForm.h"
#include "ore/EntradaVovozez.h"
#include "ore/EntradaVovozezDados.h"
#include "ore/Parametro.h"
#include "ore/ParametroForm.h"
#include "ore/Programa.h"
#include "ore/SelecoesLote.h"
#include "ore/TesteVovozez.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "framework/FiltroCampoEstrangeiroMultiplo.h"
#include "framework/FiltrosTeste.h"
#include "framework/HistoricoAlteracoes.h"
#include "framework/UnitFiltrar.h"
#include "framework/UnitPesquisar.h"
#include "platform/ui/UiTest.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using namespace quarv::vovozez;
using namespace quarv::vovozez::teste;

namespace {

class JanelaPrincipal : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        (void)Dados();
    }
    // The visible items, each with its parents' names ("Minrio1/N3").
    static std::vector<std::string> Visiveis(TFormPrincipal& f) {
        std::vector<std::string> r;
        std::function<void(ui::TMenuItem&, const std::string&)> andar = [&](ui::TMenuItem& i, const std::string& p) {
            for (int k = 0; k < i.Count(); ++k) {
                ui::TMenuItem& c = *i.Items(k);
                if (!c.Visible()) continue;
                r.push_back(p + c.Name());
                andar(c, p + c.Name() + "/");
            }
        };
        andar(f.MenuPrincipal->Items(), "");
        return r;
    }
    static std::vector<std::string> BotoesVisiveis(TFormPrincipal& f) {
        std::vector<std::string> r;
        for (const auto& b : f.Botoes())
            if (b.Botao->Visible()) r.push_back(b.Botao->Name());
        return r;
    }
    static const std::vector<std::string>& Fixos() {
        static const std::vector<std::string> f = {"Minrio1", "Minrio1/N4", "Minrio1/N3",
                                                   "Minrio1/VovozezTrocarUsuario1", "Minrio1/VovozezSair1",
                                                   "Ajuda1", "Ajuda1/VovozezSobre"};
        return f;
    }
};

TEST_F(JanelaPrincipal, SemFuncionarioSoAsEntradasFixas) {
    Executar(Dados().bdQuarv, "delete from FUNCIONARIOS");
    dialogs->ExpectMessage(MsgNenhumUsuario, ui::mrOk, ui::mtError);
    auto* f = ui::New<TFormPrincipal>(nullptr);
    EXPECT_EQ(Usuario.Codigo, 0);
    EXPECT_FALSE(ui::Application().Terminated());
    f->FormShow();
    EXPECT_EQ(Visiveis(*f), Fixos());
    EXPECT_EQ(BotoesVisiveis(*f), std::vector<std::string>{"btnSair"});
    ui::Free(f);
}

TEST_F(JanelaPrincipal, MenuDeCadaUsuario) {
    Executar(Dados().bdQuarv,
             "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) values "
             "(701, 'F', 'MARIA DA BALANCA', 0) matching (CODIGO)");
    Executar(Dados().bdQuarv, "update or insert into FUNCIONARIOS (CODIGO, MATRICULA, USUARIO) values (701, 'MARIA', 'S') "
                              "matching (CODIGO)");
    Executar(Dados().bdQuarv, "update or insert into GRUPOS (CODIGO, DESCRICAO) values ('F', 'FATURAMENTO') "
                              "matching (CODIGO)");
    Executar(Dados().bdQuarv, "delete from FUNCIONARIO_GRUPO where FUNCIONARIO = 701");
    Executar(Dados().bdQuarv, "delete from ACESSO where GRUPO = 'F'");
    TFormPrincipal f(nullptr);
    LimparUsuario(Usuario);
    Usuario.Codigo = 701;
    Usuario.Nome = "MARIA DA BALANCA";
    // No rights: the fixed entries, the tool bar hidden.
    f.AplicarPermissoesMenu();
    EXPECT_EQ(Visiveis(f), Fixos());
    EXPECT_FALSE(f.ToolBar1->Visible());
    // Only billing: its parent, the fixed entries and two buttons.
    Executar(Dados().bdQuarv, "insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (701, 'F')");
    Executar(Dados().bdQuarv, "insert into ACESSO (GRUPO, ITEMMENU, NIVEL) values ('F', 'VovozezFaturamento1', 1)");
    Executar(Dados().bdQuarv, "insert into ACESSO (GRUPO, ITEMMENU, NIVEL) values ('F', 'ItemQueNaoExiste', 1)");
    f.AplicarPermissoesMenu();
    EXPECT_EQ(Visiveis(f), (std::vector<std::string>{"Minrio1", "Minrio1/VovozezFaturamento1", "Minrio1/N4",
                                                     "Minrio1/N3", "Minrio1/VovozezTrocarUsuario1",
                                                     "Minrio1/VovozezSair1", "Ajuda1", "Ajuda1/VovozezSobre"}));
    EXPECT_EQ(BotoesVisiveis(f), (std::vector<std::string>{"btUnidades", "btnSair"}));
    EXPECT_TRUE(f.ToolBar1->Visible());
    // The master sees everything.
    Usuario.Master = 1;
    f.AplicarPermissoesMenu();
    EXPECT_EQ(Visiveis(f).size(), 25u);
    EXPECT_EQ(BotoesVisiveis(f).size(), 6u);
    // The status bar: the program, its database, the user's first name.
    f.AtualizarBarraStatus();
    EXPECT_EQ(f.sbPrincipal->Panels(2).Text, "VOVOZEZ");
    // The database's path, whole where the panel holds it, else its start
    // (the server) and its end (the file) around "…", fitting the panel.
    {
        const std::string caminho = Dados().CaminhoBDDados(), painel = f.sbPrincipal->Panels(3).Text;
        const size_t reticencias = painel.find("…");
        if (reticencias == std::string::npos) {
            EXPECT_EQ(painel, caminho);
        } else {
            const std::string fim = painel.substr(reticencias + std::string("…").size());
            EXPECT_TRUE(caminho.starts_with(painel.substr(0, reticencias))) << painel;
            EXPECT_TRUE(caminho.ends_with(fim) && fim.ends_with("/VOVOZEZ.FDB")) << painel;
            EXPECT_LE(ui::Application().Backend().TextWidth(f.sbPrincipal->Font(), painel),
                      f.sbPrincipal->Panels(3).Width - 8)
                << painel;
        }
    }
    EXPECT_EQ(f.sbPrincipal->Panels(4).Text, "MARIA");
    EXPECT_EQ(NomeBarraStatus("JO SILVA SANTOS"), "JO SILVA");
    EXPECT_EQ(NomeBarraStatus("ANA"), "ANA");
    LimparUsuario(Usuario);
}

TEST_F(JanelaPrincipal, VersaoDiferenteFechaAsDuasConexoes) {
    Executar(Dados().bdDados, "update GERAL set VERSAO_BANCO = '0.9.1'");
    TFormPrincipal f(nullptr);
    dialogs->ExpectMessage("Versão do Banco de Dados: 0.9.1", ui::mrOk, ui::mtError);
    f.VerificarVersaoBanco();
    EXPECT_FALSE(Dados().bdDados.Connected());
    EXPECT_FALSE(Dados().bdQuarv.Connected());
    // Disconnected: the maintenance entries to correct the paths.
    LimparUsuario(Usuario);
    f.EfetuarLogin();
    EXPECT_EQ(Usuario.Codigo, -1);
    EXPECT_EQ(Usuario.Nome, "DESCONECTADO");
    f.AplicarPermissoesMenu();
    EXPECT_EQ(Visiveis(f), (std::vector<std::string>{"Minrio1", "Minrio1/VovozezTrocarUsuario1", "Minrio1/VovozezSair1",
                                                     "Manutencao1", "Manutencao1/VovozezCaminhoBD1",
                                                     "Manutencao1/VovozezCaminhoBD2", "Ajuda1",
                                                     "Ajuda1/VovozezSobre"}));
    // Closed on purpose: nothing opens them again (nothing is read or
    // written of a database not at the program's level), as a lost
    // connection is opened again by the next operation.
    EXPECT_ANY_THROW(Executar(Dados().bdDados, "update GERAL set VERSAO_BANCO = '" + VersaoPrograma() + "'"));
    EXPECT_FALSE(Dados().bdDados.Connected());
    EXPECT_EQ(Dados().VersaoBancoQuarv(), "");
    EXPECT_FALSE(Dados().bdQuarv.Connected());
    // Opened again as the next start opens them, at the program's level.
    for (db::TIBDatabase* bd : {&Dados().bdDados, &Dados().bdQuarv}) {
        bd->ConectarSobDemanda = true;
        bd->Open();
    }
    Executar(Dados().bdDados, "update GERAL set VERSAO_BANCO = '" + VersaoPrograma() + "'");
    f.VerificarVersaoBanco();
    EXPECT_TRUE(Dados().bdDados.Connected());
    EXPECT_TRUE(Dados().bdQuarv.Connected());
}

// The company moved to Rio Branco (Acre, five hours behind UTC, no summer
// time) while it lives, both connections made again as at a start, so that
// each is told Acre's clock; then back where it was.
struct TEmpresaNoAcre {
    std::string cidade = Valor(Dados().bdQuarv, "select CIDADE from ENDERECOS where ID = (select ENDERECO from "
                                                "PARAMETROS where EMPRESA = 1)");
    explicit TEmpresaNoAcre() { mover("(select first 1 CODIGO from CIDADES where IBGE = 1200401)"); }
    ~TEmpresaNoAcre() { mover(cidade); }
    static void mover(const std::string& cidade) {
        Executar(Dados().bdQuarv, "update ENDERECOS set CIDADE = " + cidade +
                                      " where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)");
        LiberarParametros();
        Dados().bdDados.Close();
        Dados().bdQuarv.Close();
        Dados().bdQuarv.Open();
        Dados().bdDados.Open();
    }
    // Acre's day worked out here, apart from the program's clock.
    static std::string Hoje() {
        const std::time_t t = std::time(nullptr) - 5 * 3600;
        std::tm tm{};
        gmtime_r(&t, &tm);
        char b[16];
        std::strftime(b, sizeof b, "%d/%m/%Y", &tm);
        return b;
    }
};

// With the company in Acre the analysis bulletin's selection, and a new
// shipment, open on the shop's day, Acre's, whatever the station's zone. Run again at 23:30 of
// 31/12/2027 in Acre on a station in UTC (quarv_ore_acre), already
// 01/01/2028 there.
TEST_F(JanelaPrincipal, TheBulletinsDateIsTheShopsDayOfACompanyInAcre) {
    const TEmpresaNoAcre acre;
    ASSERT_EQ(Valor(Dados().bdQuarv, "select CI.UF from PARAMETROS PA join ENDERECOS EN on EN.ID = PA.ENDERECO join "
                                     "CIDADES CI on CI.CODIGO = EN.CIDADE where PA.EMPRESA = 1"),
              "AC");
    const std::string hoje = TEmpresaNoAcre::Hoje();
    auto* analise = ui::New<TFormAnalise>(nullptr);
    analise->BoletimAnalise1->Click();
    TFormBoletimAnaliseSelecao* selecao = nullptr;
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (auto* j = dynamic_cast<TFormBoletimAnaliseSelecao*>(ui::Screen().Forms(i))) selecao = j;
    ASSERT_NE(selecao, nullptr);
    EXPECT_EQ(selecao->edData->Text(), hoje);
    ui::Free(selecao);
    ui::Free(analise);
    // A new shipment of the own database, told the same clock.
    auto* embarque = ui::New<TFormEmbarque>(nullptr);
    embarque->BtNovo->Click();
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", embarque->DM().TabelaPrincipal.FieldByName("DATA")->AsDateTime()),
              hoje);
    embarque->BtDesistir->Click();
    ui::Free(embarque);
}

#ifdef QUARV_TESTE_QT
// In Qt: the main window and every window of its maintenance and help menus,
// opened through the menu.
// "Parâmetros": each number read as typed key by key, a paste too ("1.250"
// is 1,25 in "Taxa LME" and in a penalty), a negative refused naming the
// field before anything is written.
TEST_F(JanelaPrincipal, ParametrosLemCadaNumeroComoDigitado) {
    LimparUsuario(Usuario);
    dialogs->ExpectModal("FormAcesso", [&](ui::TCustomForm& j) {
        Usuario.Codigo = 701;
        Usuario.Nome = "MARIA DA BALANCA";
        Usuario.Master = 1;
        j.SetModalResult(ui::mrOk);
    });
    auto* f = ui::New<TFormPrincipal>(nullptr);
    f->AplicarPermissoesMenu();
    TParametros& p = Parametros();
    const double taxaAntes = p.TaxaLME();
    bool aberta = false;
    dialogs->ExpectModal("FormParametro", [&](ui::TCustomForm& j) {
        aberta = true;
        auto& w = static_cast<TFormParametro&>(j);
        w.edTaxaLME->SetFocus();
        w.edTaxaLME->SelectAll();
        ui::TypeText(w.edTaxaLME, "1.250");
        w.edValorPenal[0]->SetFocus();
        w.edValorPenal[0]->SelectAll();
        w.edValorPenal[0]->SetSelText("1.250");
        w.edTeorFerroPenalidade->SetFocus();
        EXPECT_DOUBLE_EQ(w.edTaxaLME->Valor(), 1.25);
        EXPECT_DOUBLE_EQ(w.edValorPenal[0]->Valor(), 1.25);
        w.edTeorFerroPenalidade->SelectAll();
        ui::TypeText(w.edTeorFerroPenalidade, "-10");
        dialogs->ExpectMessage("'-10' não é um valor válido para o campo 'Fe'", ui::mrOk);
        w.btnGravar->Click();
        EXPECT_EQ(j.ModalResult(), ui::mrNone);
        w.btnDesistir->Click();
    });
    f->Executar("VovozezParametros1");
    EXPECT_TRUE(aberta);
    EXPECT_DOUBLE_EQ(p.TaxaLME(), taxaAntes) << "nothing written";
    ui::Free(f);
    LimparUsuario(Usuario);
}

TEST_F(JanelaPrincipal, JanelasDoMenuNoQt) {
    const std::string saida = ui::qt::InstallForTest(dialogs, "vovozez");
    LimparUsuario(Usuario);
    Usuario.Codigo = 701;
    Usuario.Nome = "MARIA DA BALANCA";
    Usuario.Master = 1;
    // The login on the business database (the user it gives).
    dialogs->ExpectModal("FormAcesso", [&](ui::TCustomForm& j) {
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(j), std::vector<std::string>{});
        EXPECT_TRUE(ui::qt::SaveScreenshot(j, saida + "/FormAcesso.png"));
        Usuario.Codigo = 701;
        Usuario.Nome = "MARIA DA BALANCA";
        Usuario.Master = 1;
        j.SetModalResult(ui::mrOk);
    });
    auto* f = ui::New<TFormPrincipal>(nullptr);
    EXPECT_EQ(f->Caption(), Dados().NomeEmpresa() + " - Teralim QUARV Minério");
    // Widened as on a station's screen: the status bar's path panel fills it.
    f->SetClientWidth(900);
    f->Show();
    f->AplicarPermissoesMenu();
    f->AtualizarBarraStatus();
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, saida + "/FormPrincipal.png"));
    const struct {
        const char* item;
        const char* janela;
    } itens[] = {
        {"VovozezParametros1", "FormParametro"},   {"VovozezCaminhoBD1", "FormCaminhoBD"},
        {"VovozezCaminhoBD2", "FormCaminhoBDQuarv"}, {"VovozezAtualizador", ""},
        {"VovozezCarregarRelatorio1", ""},          {"VovozezEditarRelatorio1", ""},
        {"VovozezSobre", ""},                        {"VovozezDefineAcesso", ""},
    };
    for (const auto& i : itens) {
        bool aberta = false;
        dialogs->ExpectModal(i.janela, [&](ui::TCustomForm& j) {
            aberta = true;
            ui::Application().ProcessMessages();
            EXPECT_EQ(ui::qt::UnknownLayoutFaults(j), std::vector<std::string>{}) << i.item;
            EXPECT_TRUE(ui::qt::SaveScreenshot(j, saida + "/" + j.Name() + ".png")) << i.item;
            j.SetModalResult(ui::mrCancel);
        });
        f->Executar(i.item);
        EXPECT_TRUE(aberta) << i.item;
    }
    // "Faturamento...": the billing window, a lot with two seals billed in it.
    RegistrarJanelas();
    PrepararFaturamento();
    NovoLote(90, 90);
    Executar(Dados().bdDados, "delete from ENTRADA_LACRE where ENTRADA_ID = 90");
    for (int k : {1, 2}) {
        Executar(Dados().bdDados, "update or insert into LACRE (ID, NUMERO_LACRE, NUMERO_BIG_BAG) values (" +
                                      std::to_string(900 + k) + ", " + std::to_string(1233 + k) + ", " +
                                      std::to_string(55 + k) + ") matching (ID)");
        Executar(Dados().bdDados, "insert into ENTRADA_LACRE (ENTRADA_ID, LACRE_ID) values (90, " +
                                      std::to_string(900 + k) + ")");
    }
    f->Executar("VovozezFaturamento1");
    TFormEntradaVovozez* fat = nullptr;
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (auto* j = dynamic_cast<TFormEntradaVovozez*>(ui::Screen().Forms(i))) fat = j;
    ASSERT_NE(fat, nullptr);
    f->Executar("VovozezFaturamento1");   // the open one comes forward
    int abertas = 0;
    for (int i = 0; i < ui::Screen().FormCount(); ++i) abertas += dynamic_cast<TFormEntradaVovozez*>(ui::Screen().Forms(i)) != nullptr;
    EXPECT_EQ(abertas, 1);
    // The lot chosen in the register's search; its seals shown through the observer.
    dialogs->ExpectModal("FormPesquisar", quarv::teste::EscolherNaPesquisa("ID", "90"));
    fat->BtPesquisar->Click();
    EXPECT_EQ(fat->DM().Lote.ID, 90);
    EXPECT_EQ(fat->edLacre->Text(), "0001234 (0000056) 0001235 (0000057)");
    fat->BtAlterar->Click();
    EXPECT_TRUE(fat->DM().EmEdicao());
    EXPECT_EQ(fat->Campo("VALOR_LOTE")->Text(), "44.294,70");
    EXPECT_TRUE(fat->Campo("VALOR_LOTE")->ReadOnly());
    EXPECT_FALSE(fat->Campo("PERC_LME_MULTA")->ReadOnly());
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*fat), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(*fat, saida + "/FormEntradaVovozez.png"));
    fat->Campo("PROCESSO_DNPM")->SetText("123.456/2026");
    static_cast<ui::TDBEdit*>(fat->Campo("PROCESSO_DNPM"))->UpdateRecord();
    fat->BtGravar->Click();
    EXPECT_FALSE(fat->DM().EmEdicao());
    EXPECT_EQ(Valor(Dados().bdDados, "select PROCESSO_DNPM from ENTRADA where ID = 90"), "1234562026");
    // The list searched and filtered in the registers' windows.
    NovoLote(91, 91);
    auto* pesquisar = static_cast<ui::TButton*>(fat->FindComponent("BtPesquisar"));
    auto* filtrar = static_cast<ui::TButton*>(fat->FindComponent("BtFiltrar"));
    ASSERT_NE(pesquisar, nullptr);
    ASSERT_NE(filtrar, nullptr);
    dialogs->ExpectModal("FormPesquisar", [&](ui::TCustomForm& j) {
        quarv::teste::EscolherNaPesquisa("ID", "91", "", "")(j);
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(j), std::vector<std::string>{});
        EXPECT_TRUE(ui::qt::SaveScreenshot(j, saida + "/FormPesquisar-Entradas.png"));
    });
    pesquisar->Click();
    EXPECT_EQ(fat->DM().TabelaPrincipal.RecordCount(), 1);
    EXPECT_EQ(fat->DM().Lote.ID, 91);
    dialogs->ExpectModal("FormFiltrar", [&](ui::TCustomForm& j) {
        auto& filtro = static_cast<TFormFiltrar&>(j);
        filtro.CBCampo->UserSelect(filtro.CBCampo->Items().IndexOf("Lote nº"));
        filtro.CBCondicao->UserSelect(filtro.CBCondicao->Items().IndexOf("igual a"));
        filtro.edValor->SetText("90");
        filtro.btnAdicionar->Click();
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(j), std::vector<std::string>{});
        EXPECT_TRUE(ui::qt::SaveScreenshot(j, saida + "/FormFiltrar.png"));
        filtro.btnOK->Click();
    });
    filtrar->Click();
    EXPECT_EQ(fat->DM().TabelaPrincipal.RecordCount(), 1);
    EXPECT_EQ(fat->DM().Lote.ID, 90);
    EXPECT_FALSE(Valor(Dados().bdDados, "select NUMPEDIDO from ENTRADA where ID = 90").empty());
    EXPECT_FALSE(fat->Campo("NUMPEDIDO")->Text().empty());
    ui::Free(fat);
    // "Análise...": the analysis window.
    f->Executar("VovozezAnalise1");
    TFormAnalise* analise = nullptr;
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (auto* j = dynamic_cast<TFormAnalise*>(ui::Screen().Forms(i))) analise = j;
    ASSERT_NE(analise, nullptr);
    // A weighed lot found in the register's search (still to analyse: red),
    // analysed and saved through the window.
    NovoLote(92, 92);
    Executar(Dados().bdDados, "update ENTRADA set SITUACAO = 0, PERC_UMIDADE = 0 where ID = 92");
    dialogs->ExpectModal("FormPesquisar", quarv::teste::EscolherNaPesquisa("ID", "92"));
    analise->BtPesquisar->Click();
    EXPECT_EQ(analise->edLote->Text(), "00092");
    analise->BtAlterar->Click();
    EXPECT_TRUE(analise->DM().EmEdicao());
    EXPECT_EQ(analise->edTeorFerro->Text(), "0%");   // shown with the sign, typed without it
    analise->edTeorFerro->SetFocus();
    EXPECT_EQ(analise->edTeorFerro->Text(), "0");
    // A content typed key by key with the dot: 0,125 %, not 125 %.
    analise->edTeorFerro->SelectAll();
    ui::TypeText(analise->edTeorFerro, "0.125");
    analise->edTeorFerro->UpdateRecord();
    EXPECT_DOUBLE_EQ(analise->DM().TabelaPrincipal.FieldByName("TEOR_FERRO")->AsFloat(), 0.125);
    analise->edUmidade->SetText("8");
    analise->edUmidade->UpdateRecord();
    EXPECT_DOUBLE_EQ(analise->DM().TabelaPrincipal.FieldByName("PESO_SECO")->AsFloat(),
                     analise->DM().TabelaPrincipal.FieldByName("PESO_UMIDO")->AsFloat() * 0.92);
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*analise), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(*analise, saida + "/FormAnalise.png"));
    analise->BtGravar->Click();
    EXPECT_FALSE(analise->DM().EmEdicao());
    EXPECT_EQ(Valor(Dados().bdDados, "select SITUACAO || '/' || cast(PERC_UMIDADE as integer) from ENTRADA where ID = 92"),
              "1/8");
    EXPECT_EQ(Valor(Dados().bdQuarv, "select count(*) from LOG_TABELAS where TABELA = 'ENTRADA_VOVOZEZ' and "
                                     "CHAVE = '92' and TIPO = 'A'"),
              "1");
    analise->BoletimAnalise1->Click();
    ui::Free(analise);
    {
        ui::TCustomForm* j = nullptr;
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            if (ui::Screen().Forms(i)->Name() == "FormBoletimAnaliseSelecao") j = ui::Screen().Forms(i);
        ASSERT_NE(j, nullptr);
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(*j), std::vector<std::string>{});
        EXPECT_TRUE(ui::qt::SaveScreenshot(*j, saida + "/FormBoletimAnaliseSelecao.png"));
        ui::Free(j);
    }
    // "&Pesagem...": a new lot weighed with a seal typed in "&Lacres".
    Executar(Dados().bdQuarv, "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) "
                              "values (501, 'F', 'JOSE DA MINA', 0) matching (CODIGO)");
    Executar(Dados().bdQuarv, "update or insert into COOPERADOS (CODIGO) values (501) matching (CODIGO)");
    f->Executar("VovozezPesagem1");
    TFormPesagem* pesagem = nullptr;
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (auto* j = dynamic_cast<TFormPesagem*>(ui::Screen().Forms(i))) pesagem = j;
    ASSERT_NE(pesagem, nullptr);
    pesagem->BtNovo->Click();
    EXPECT_TRUE(pesagem->DM().EmEdicao());
    // The number previewed in red while a new lot is weighed.
    EXPECT_EQ(pesagem->edLote->Font().Color, ui::clRed);
    EXPECT_TRUE(pesagem->edLote->ReadOnly());
    // The member chosen in the members' search window.
    dialogs->ExpectModal("FormPesquisar", [&](ui::TCustomForm& j) {
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(j), std::vector<std::string>{});
        EXPECT_TRUE(ui::qt::SaveScreenshot(j, saida + "/FormPesquisar-Cooperados.png"));
        quarv::teste::EscolherNaPesquisa("CODIGO", "501")(j);
    });
    pesagem->btnPesquisarCooperado->Click();
    db::TIBDataSet& lote = pesagem->DM().TabelaPrincipal;
    EXPECT_EQ(lote.FieldByName("COOPERADO")->AsInteger(), 501);
    EXPECT_EQ(pesagem->edNomeCooperado->Text(), "JOSE DA MINA");
    // A name typed opens the search on the names beginning so; cancelled, the member stays.
    std::string procurado;
    dialogs->ExpectModal("FormPesquisar", [&](ui::TCustomForm& j) {
        procurado = static_cast<TFormPesquisar&>(j).edPesquisa->Text();
        j.SetModalResult(ui::mrCancel);
    });
    pesagem->edNomeCooperado->SetText("JOSE");
    pesagem->edNomeCooperado->UpdateRecord();
    EXPECT_EQ(procurado, "JOSE");
    EXPECT_EQ(lote.FieldByName("COOPERADO")->AsInteger(), 501);
    EXPECT_EQ(pesagem->edNomeCooperado->Text(), "JOSE DA MINA");
    // A weight typed key by key with the dot: 0,5, not 500.
    pesagem->edPesoUmido->SetFocus();
    pesagem->edPesoUmido->SelectAll();
    ui::TypeText(pesagem->edPesoUmido, "0.500");
    pesagem->edPesoUmido->UpdateRecord();
    EXPECT_DOUBLE_EQ(lote.FieldByName("PESO_UMIDO")->AsFloat(), 0.5);
    // Pasted, the same text reads the same.
    pesagem->edPesoUmido->SelectAll();
    pesagem->edPesoUmido->SetSelText("1.250");
    pesagem->edPesoUmido->UpdateRecord();
    EXPECT_DOUBLE_EQ(lote.FieldByName("PESO_UMIDO")->AsFloat(), 1.25);
    pesagem->edPesoUmido->SetText("1500,25");
    pesagem->edPesoUmido->UpdateRecord();
    // Shown with the thousands separator, edited without it.
    EXPECT_EQ(lote.FieldByName("PESO_UMIDO")->DisplayText(), "1.500,25");
    EXPECT_EQ(lote.FieldByName("PESO_UMIDO")->Text(), "1500,25");
    dialogs->ExpectModal("FormLacres", [&](ui::TCustomForm& j) {
        auto& l = static_cast<TFormLacres&>(j);
        l.btnNovo->Click();
        // A seal's number is a count: a negative typed is refused, naming it.
        l.edLacre->SetFocus();
        ui::TypeText(l.edLacre, "-5");
        dialogs->ExpectMessage("'-5' não é um valor válido para o campo 'Lacre'", ui::mrOk);
        l.btnConfirmar->Click();
        EXPECT_EQ(l.grdLacres->DataSet()->RecordCount(), 0);
        // Leaving for "Cancelar" reads nothing of the box: the seal typed
        // is dropped and the user goes on.
        l.btnCancelar->SetFocus();
        l.btnCancelar->Click();
        EXPECT_EQ(l.Estado(), 0);
        l.btnNovo->Click();
        l.edLacre->SetText("777");
        l.edBigBag->SetText("12");
        l.btnConfirmar->Click();
        EXPECT_EQ(l.Estado(), 1);   // a blank new seal follows
        EXPECT_EQ(l.edLacre->Text(), "");
        EXPECT_EQ(l.grdLacres->DataSet()->RecordCount(), 1);
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(j), std::vector<std::string>{});
        EXPECT_TRUE(ui::qt::SaveScreenshot(j, saida + "/FormLacres.png"));
        l.btnCancelar->Click();
        l.btnFechar->Click();
        j.SetModalResult(ui::mrOk);
    });
    pesagem->btnLacre->Click();
    // The window told by its register: the pending seal shown.
    EXPECT_EQ(pesagem->edLacre->Text(), "0000777 (0000012)");
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*pesagem), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(*pesagem, saida + "/FormPesagem.png"));
    pesagem->BtGravar->Click();
    // Its report menu's windows (and the analysis window's bulletin).
    for (ui::TMenuItem* item : {pesagem->ReciboDestinatario1, pesagem->Etiquetas1}) item->Click();
    EXPECT_FALSE(pesagem->DM().EmEdicao());
    EXPECT_EQ(pesagem->edLacre->Text(), "0000777 (0000012)");
    EXPECT_EQ(lote.FieldByName("PESO_UMIDO")->AsFloat(), 1500.25);
    EXPECT_EQ(pesagem->edLote->Font().Color, ui::clWindowText);
    // Its change history: the insertion, read on the business database.
    dialogs->ExpectModal("FormHistoricoAlt", [&](ui::TCustomForm& j) {
        auto& h = static_cast<TFormHistoricoAlt&>(j);
        EXPECT_EQ(h.DM().QyHistoAlt.RecordCount(), 1);
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(j), std::vector<std::string>{});
        EXPECT_TRUE(ui::qt::SaveScreenshot(j, saida + "/FormHistoricoAlt.png"));
        j.SetModalResult(ui::mrCancel);
    });
    pesagem->BtHistoAlt->Click();
    ui::Free(pesagem);
    for (const char* nome : {"FormReciboDestinatarioSelecao", "FormEtiquetasPesagemSelecao"}) {
        ui::TCustomForm* j = nullptr;
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            if (ui::Screen().Forms(i)->Name() == nome) j = ui::Screen().Forms(i);
        ASSERT_NE(j, nullptr) << nome;
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(*j), std::vector<std::string>{}) << nome;
        EXPECT_TRUE(ui::qt::SaveScreenshot(*j, saida + "/" + nome + ".png"));
        ui::Free(j);
    }
    // "&Embarque...": a shipment with the billed lot 90 chosen in its selection.
    f->Executar("VovozezEmbarque1");
    TFormEmbarque* embarque = nullptr;
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (auto* j = dynamic_cast<TFormEmbarque*>(ui::Screen().Forms(i))) embarque = j;
    ASSERT_NE(embarque, nullptr);
    NovoLote(92, 92);
    Executar(Dados().bdDados, "update ENTRADA set SITUACAO = 2 where ID = 92");
    Executar(Dados().bdQuarv, "delete from LOG_TABELAS where TABELA = 'ENTRADA_VOVOZEZ' and CHAVE = '92'");
    embarque->BtNovo->Click();
    embarque->edNumero->SetText("5");
    embarque->edNumero->UpdateRecord();   // the box left
    dialogs->ExpectModal("FormSelecaoEntradas", [&](ui::TCustomForm& j) {
        auto& s = static_cast<TFormSelecaoEntradas&>(j);
        // Filtered twice over the same days: each lot once; lot 90 marked by
        // a click in the mark column.
        s.Filtrar();
        const int listados = s.cdsSelecao.RecordCount();
        s.Filtrar();
        EXPECT_EQ(s.cdsSelecao.RecordCount(), listados);
        s.MarcarTodos(false);
        int linha = -1;
        for (int r = 0; r < s.grdEntrada->RowCount(); ++r)
            if (s.grdEntrada->CellText(r, 1) == "00090") linha = r;
        ASSERT_GE(linha, 0);
        s.grdEntrada->CellClick(linha, 0);
        EXPECT_EQ(s.Marcados(), std::vector<int>{90});
        // "&Reservar" reserves the selected rows (lot 92), not the marked ones.
        int reservar = -1;
        for (int r = 0; r < s.grdEntrada->RowCount(); ++r)
            if (s.grdEntrada->CellText(r, 1) == "00092") reservar = r;
        ASSERT_GE(reservar, 0);
        s.grdEntrada->CellClick(reservar, 2);
        ASSERT_EQ(s.grdEntrada->SelectedRows().Count(), 1);
        dialogs->ExpectMessage("Confirma a reserva dos lotes selecionados?", ui::mrYes);
        s.Reservar();
        EXPECT_EQ(Valor(Dados().bdDados, "select SITUACAO from ENTRADA where ID = 92"), "3");
        EXPECT_EQ(Valor(Dados().bdQuarv, "select count(*) from LOG_TABELAS where TABELA = 'ENTRADA_VOVOZEZ' and "
                                         "CHAVE = '92' and TIPO = 'A'"),
                  "1");
        for (int r = 0; r < s.grdEntrada->RowCount(); ++r) EXPECT_NE(s.grdEntrada->CellText(r, 1), "00092");
        EXPECT_EQ(s.Marcados(), std::vector<int>{90});
        EXPECT_EQ(s.edQuant->Text(), "1");
        EXPECT_EQ(s.edPesoUmido->Text(), "1.000,00");
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(j), std::vector<std::string>{});
        EXPECT_TRUE(ui::qt::SaveScreenshot(j, saida + "/FormSelecaoEntradas.png"));
        j.SetModalResult(ui::mrOk);
    });
    embarque->btnAdicionar->Click();
    ASSERT_EQ(embarque->DM().Lotes.size(), 1u);
    EXPECT_EQ(embarque->DM().ProcessosDNPM, "123.456/2026");   // the lot's process joins the shipment's
    EXPECT_EQ(embarque->edProcessos->Text(), "123.456/2026");
    // "Remover &todos..." answered No keeps the lots; "&Remover item" takes
    // the lot out, and its ID typed brings it back.
    dialogs->ExpectMessage("Confirma a remoção?", ui::mrNo);
    embarque->Removertodos1->Click();
    EXPECT_EQ(embarque->DM().Lotes.size(), 1u);
    embarque->Removeritem1->Click();
    EXPECT_TRUE(embarque->DM().Lotes.empty());
    // Typed into "Entrada #" of a new row of the lots grid: a lot that is
    // none is refused and adds nothing, lot 90 fills its row.
    embarque->Lotes.Append();
    try {
        embarque->GrdDetalhe->SetCellText("999999");
        ADD_FAILURE() << "a lot that is none accepted";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), MsgEntradaNaoEncontrada);
    }
    EXPECT_TRUE(embarque->DM().Lotes.empty());
    ASSERT_TRUE(embarque->GrdDetalhe->SetCellText("90"));
    embarque->Lotes.Post();
    ASSERT_EQ(embarque->DM().Lotes.size(), 1u);
    EXPECT_EQ(embarque->GrdDetalhe->CellText(0, 0), "000090");
    EXPECT_EQ(embarque->GrdDetalhe->CellText(0, 5), "1.000,00");
    embarque->btnRecalcular->Click();
    // "&Totais": the invoice's ICMS typed, CFEM refused beside it; the LME
    // typed only with "Sobrepor".
    embarque->PCGridTotais->SetActivePage(embarque->tsTotais);
    embarque->Campo("ICMS")->SetText("12");
    embarque->CampoAlterado("ICMS");
    EXPECT_EQ(embarque->DM().Valores.ICMS, 12);
    EXPECT_EQ(embarque->Campo("VALOR_ICMS")->Text(), TextoMoeda(embarque->DM().Valores.ValorICMS));
    EXPECT_GT(embarque->DM().Valores.ValorICMS, rtl::Currency());
    embarque->Campo("CFEM")->SetText("2");
    try {
        embarque->CampoAlterado("CFEM");
        ADD_FAILURE() << "CFEM beside ICMS accepted";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), MsgICMSeCFEM);
    }
    EXPECT_EQ(embarque->Campo("CFEM")->Text(), "0");
    EXPECT_TRUE(embarque->Campo("VALOR_LME")->ReadOnly());
    embarque->chkSobrepor->Toggle();
    EXPECT_EQ(embarque->DM().Valores.SobreporIndexadores, 1);
    EXPECT_FALSE(embarque->Campo("VALOR_LME")->ReadOnly());
    embarque->chkSobrepor->Toggle();
    EXPECT_TRUE(embarque->Campo("VALOR_LME")->ReadOnly());
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*embarque), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(*embarque, saida + "/FormEmbarque-Totais.png"));
    embarque->PCGridTotais->SetActivePage(embarque->tsLotes);
    // Its own seals, typed in its "&Lacres".
    dialogs->ExpectModal("FormLacres", [&](ui::TCustomForm& j) {
        auto& l = static_cast<TFormLacres&>(j);
        l.btnNovo->Click();
        l.edLacre->SetText("5001");
        l.edBigBag->SetText("1");
        l.btnConfirmar->Click();
        j.SetModalResult(ui::mrOk);
    });
    embarque->btnLacre->Click();
    embarque->BtGravar->Click();
    EXPECT_EQ(embarque->edLacre->Text(), "0005001 (0000001)");
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*embarque), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(*embarque, saida + "/FormEmbarque.png"));
    EXPECT_EQ(Valor(Dados().bdDados, "select SITUACAO from ENTRADA where ID = 90"), "4");
    EXPECT_EQ(Valor(Dados().bdDados, "select ICMS from EMBARQUE where ID = " + std::to_string(embarque->DM().ID)), "12");
    EXPECT_EQ(embarque->DM().NumeroEmbarque, 5);
    // Its report menu: the lots of the shipment, preset with it.
    dialogs->ExpectModal("FormLotesEmbarqueSelecao", [&](ui::TCustomForm& j) {
        auto& l = static_cast<TFormLotesEmbarqueSelecao&>(j);
        EXPECT_EQ(l.FrameEmbarque->GetCodigo(), embarque->DM().ID);
        EXPECT_EQ(l.FrameEmbarque->Descricao(), embarque->DM().NomeCliente);
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(j), std::vector<std::string>{});
        EXPECT_TRUE(ui::qt::SaveScreenshot(j, saida + "/FormLotesEmbarqueSelecao.png"));
        j.SetModalResult(ui::mrCancel);
    });
    ASSERT_NE(embarque->FindComponent("LotesEmbarque1"), nullptr);
    static_cast<ui::TMenuItem*>(embarque->FindComponent("LotesEmbarque1"))->Click();
    ui::Free(embarque);
    // "&Relatórios": the shipment listing and spread.
    const std::pair<const char*, const char*> relatorios[] = {
        {"ListagemdeEmbarque1", "FormSelecaoListagemEmbarque"},
        {"SpreaddeEmbarque1", "FormSelecaoSpreadEmbarque"},
        {"VovozezListagem1", "FormListagemEntradaSelecao"}};
    for (const auto& [item, nome] : relatorios) {
        f->Executar(item);
        ui::TCustomForm* j = nullptr;
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            if (ui::Screen().Forms(i)->Name() == nome) j = ui::Screen().Forms(i);
        ASSERT_NE(j, nullptr) << nome;
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(*j), std::vector<std::string>{}) << nome;
        EXPECT_TRUE(ui::qt::SaveScreenshot(*j, saida + "/" + nome + ".png"));
        if (auto* l = dynamic_cast<TFormListagemEntradaSelecao*>(j)) {
            // The choices: simplified by member, the members' list, the situation grouping.
            EXPECT_EQ(l->Relatorio(), "EntradaVovozez2");
            l->chkAgruparCooperado->SetChecked(true);
            l->chkSimplificadoCooperado->SetChecked(true);
            EXPECT_EQ(l->Relatorio(), "EntradaVovozez4");
            // Members chosen from the register: one by its code, one by Enter
            // in the code box; a member listed twice is refused.
            for (const char* sql :
                 {"update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) values "
                  "(7, 'F', 'ANA DO GARIMPO', 1) matching (CODIGO)",
                  "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) values "
                  "(12, 'F', 'BENTO DA LAVRA', 0) matching (CODIGO)",
                  "update or insert into COOPERADOS (CODIGO) values (7) matching (CODIGO)",
                  "update or insert into COOPERADOS (CODIGO) values (12) matching (CODIGO)"})
                Executar(Dados().bdQuarv, sql);
            auto& membro = *l->FrameCooperados->FrameCampoEstrangeiro;
            membro.SetCodigo(7);   // inactive, offered all the same
            EXPECT_EQ(membro.Descricao(), "ANA DO GARIMPO");
            l->FrameCooperados->Adicionar();
            membro.edCodigo->SetValor(12);
            char32_t enter = U'\r';
            membro.edCodigo->OnKeyPress(membro.edCodigo, enter);
            EXPECT_EQ(l->ListaCooperados(), "7, 12");
            // The shipment chosen in the shipments' search window.
            dialogs->ExpectModal("FormPesquisar", quarv::teste::EscolherNaPesquisa("NUMERO_EMBARQUE", "5"));
            l->btnPesquisarEmbarque->Click();
            EXPECT_EQ(l->edNumeroEmbarque->Text(), "5");
            membro.SetCodigo(12);
            dialogs->ExpectMessage("Cooperado 00012 - BENTO DA LAVRA já está na lista", ui::mrOk);
            enter = U'\r';
            membro.edCodigo->OnKeyPress(membro.edCodigo, enter);
            EXPECT_EQ(l->ListaCooperados(), "7, 12");
            l->cbSituacao->SetItemIndex(0);
            l->cbSituacao->OnChange(l->cbSituacao);
            EXPECT_FALSE(l->chkAgruparSituacao->Enabled());
        }
        ui::Free(j);
    }
    ui::Free(f);
    LimparUsuario(Usuario);
}
#endif

}  // namespace
