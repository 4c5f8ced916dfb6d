// The PIS and COFINS assessments of January 2025 recalculated in their
// windows over the head office and a branch database on the test server,
// saved, and copied by block M of the month's EFD-Contribuições file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "business/declarations/MesFiscalTeste.h"
#include "business/declarations/pis-cofins/ApuracaoEFDTeste.h"
#include "business/declarations/pis-cofins/DadosSPEDPISCofins.h"
#include "business/declarations/pis-cofins/DadosSPEDPISCofinsBlocos.h"
#include "business/declarations/pis-cofins/ListaDBdlg.h"
#include "business/declarations/pis-cofins/SPEDPISCofins0000Frame.h"
#include "business/tax/ApuracaoPisCofins.h"
#include "business/tax/ApuracaoPisCofinsDados.h"
#include "business/tax/ModeloDF.h"
#include "common/BinarioDados.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/UnitCaminhoBD.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/EditButtons.h"
#include "platform/ui/UiTest.h"
#include "schema/EsquemaTeste.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Points process-wide settings (main database, block builders, XDG_DATA_HOME) at the test's own
// and puts them back or empties them in TearDown, so that no later test in the same process
// inherits them.
class ApuracaoFiliais : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
#ifdef QUARV_TESTE_QT
        ui::qt::InstallForTest(dialogs, "apuracao-pis-cofins");
#endif
        mes = &teste::MesFiscal(*dialogs);
        RegistrarBancoPrincipal([] { return &teste::BaseEmpresaSPED(); });
        LiberarParametros();
        pasta = rtl::CreateTempDir({}, "quarv-apuracao-filiais-");
        // The session's data folder, a fresh one for each test, given back after it.
        if (const char* v = std::getenv("XDG_DATA_HOME")) dadosSessao = v;
        ::setenv("XDG_DATA_HOME", (pasta + "/dados").c_str(), 1);
        RegistrarBlocosApuracaoEFD();
        // Cleaning before the test as well as after it removes what an interrupted run left; the
        // test later counts exactly two assessments for the month.
        Limpar();
    }
    // Also runs after a failed ASSERT, when an assessment window may still be open, so the windows
    // are freed first, while the database and registrations they may use are in place. Limpar
    // comes before the folder is deleted and XDG_DATA_HOME is given back, so it works in the same
    // environment as in SetUp.
    void TearDown() override {
        while (auto* f = ui::Screen().FindForm<TFormApuracaoPisCofins>()) ui::Free(f);
        LimparRegistrosMenu();
        Limpar();
        for (char b : {'D', 'F', 'M', '1'}) RegistrarConstrutorBlocoEFD(b, {});
        RegistrarCredenciaisFiliais({});
        RegistrarDialogoFiliaisApuracao({});
        LiberarParametros();
        RegistrarBancoPrincipal({});
        rtl::DeleteTree(pasta);
        if (dadosSessao) ::setenv("XDG_DATA_HOME", dadosSessao->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        ui::UiTest::TearDown();
    }
    // The month and the description prefix must match what the test writes: the assessments of
    // January 2025 and the names passed to CodigosReceita. The DBFiliais section goes too, so that
    // no branch list is carried from one test to the next.
    static void Limpar() {
        Executar(teste::BaseEmpresaSPED(),
                 {"delete from APURACAO_PIS_COFINS where DATA_INICIAL = '2025-01-01'",
                  "delete from BINARIO where DESCRICAO starting with 'SPEDPISCOFINS_CONTRIBUICOES_'"});
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.EraseSection("DBFiliais");
        ini.EraseSection("EFD Contribuições");
        ini.UpdateFile();
    }
    // Not owned: it points to the object that teste::MesFiscal returns by reference.
    const teste::TMesFiscal* mes = nullptr;
    std::string pasta;
    // Empty when the variable was not set, which TearDown answers with unsetenv instead of setting
    // it to an empty text. It is a copy because setenv may invalidate the pointer from getenv.
    std::optional<std::string> dadosSessao;
};

// The stored revenue codes of the payment form, as the SPED table gives them.
void CodigosReceita(const std::string& Nome, const std::string& Conteudo) {
    // Stores the list in a transaction of its own and commits it, so that the windows can read it
    // from theirs. Nome has to begin with the prefix that Limpar deletes.
    auto tr = NovaTransacao(&teste::BaseEmpresaSPED());
    tr->StartTransaction();
    TDMBinario b;
    b.SetDatabase(&teste::BaseEmpresaSPED());
    b.GuardarConteudo(Conteudo, Nome, *tr);
    tr->Commit();
}

// Has to equal the window's question to the letter, as the scripted answer is tied to this text.
const char* const perguntaRecalculo =
    "Esta operação irá sobrepor todos os valores informados nesta apuração. Deseja continuar?";

// Runs in three stages: a second database is prepared as the branch, both taxes are recalculated
// and saved through their windows, and the month's file is generated and compared with the saved
// figures. The later stages rely on the rows and the branch list that the earlier ones leave
// behind.
TEST_F(ApuracaoFiliais, TheHeadOfficeAndABranchRecalculatedInTheWindowsGiveBlockM) {
    // The branch: establishment 0002 with the same month and a CT-e of its own.
    db::TIBDatabase filial;
    // Filled by BaseNoServidor; its user and password go into the station's settings further down.
    TOpcoesBaseDados o;
    if (!teste::BaseNoServidor("filial-apuracao.fdb", {&filial}, &o))
        GTEST_SKIP() << "no Firebird server for the tests: start it with scripts/test-services.sh";
    Executar(filial, {"update PARAMETROS set CNPJ = '12.345.678/0002-76', INSCEST = '07.345.678/002-36' where "
                      "EMPRESA = 1"});
    teste::EntrarMesFiscal(filial, *dialogs);
    // PIS and COFINS hold the rates here, 1.65 and 7.6, over a base of 400. Status 0, CST 01 and a
    // January date bring the row into the sum of basePIS as 40000 cents.
    Executar(filial, {"insert into CONHECIMENTO (ID, MODELO, SERIE, NUMERO, SITUACAO, EMISSAO, CFOP, "
                      "PRESTACAO_VALOR, PIS_CST, PIS, PIS_BC, COFINS_CST, COFINS, COFINS_BC) values (9901, '57', "
                      "'1', 500, 0, '2025-01-21 09:00', 5353, 400, '01', 1.65, 400, '01', 7.6, 400)"});
    // The PIS base of each database's notes and CT-e of the month, in cents.
    auto basePIS = [](db::TIBDatabase& bd) {
        // Whole cents keep the comparison exact and let stoll read the result. Only the CT-e sum
        // has a coalesce, so each database must hold at least one matching note item. EMISSAO is
        // cast to a date because it carries a time, and a CT-e issued during the 31st would
        // otherwise fall after the upper limit.
        return std::stoll(Valor(bd, "select cast(sum(I.PIS_BASECALC) * 100 as bigint) from ITENS_NOTAFISCAL I join NOTASFISCAIS N on "
                                   "N.ID_NOTAFISCAL = I.ID_NOTAFISCAL where N.SITUACAO = 0 and N.DATASAIDA between "
                                   "'2025-01-01' and '2025-01-31' and I.CFOP not in (5929, 6929)")) +
               std::stoll(Valor(bd, "select cast(coalesce(sum(PIS_BC), 0) * 100 as bigint) from CONHECIMENTO where "
                                    "SITUACAO = 0 and PIS_CST = '01' and cast(EMISSAO as date) between '2025-01-01' and "
                                    "'2025-01-31'"));
    };
    const long long baseMatrizFilial = basePIS(teste::BaseEmpresaSPED()) + basePIS(filial);
    // Path and base are taken while the connection is open; it is then closed, and from here on
    // the branch is known to the program only by its path and the station's credentials.
    const std::string caminho = filial.DatabaseName;
    filial.Close();
    TConfiguracaoCaminhoBDIni& estacao = TFormCaminhoBD::Configuracao();
    // Puts the station's user and password back on every way out of the test, an early return by
    // ASSERT included. It must be built before the two setters below, since it copies the values
    // they replace.
    struct TRestaurarEstacao {
        TConfiguracaoCaminhoBDIni& e;
        std::string usuario, senha;
        ~TRestaurarEstacao() {
            e.SetUsername(usuario);
            e.SetPassword(senha);
        }
    } restaurar{estacao, estacao.GetUsername(), estacao.GetPassword()};
    estacao.SetUsername(o.Usuario);
    estacao.SetPassword(o.Senha);
    RegistrarEFDContribuicoes();
    // PIS gets two codes, with 6912 first, the one expected when the window's first item is
    // chosen.
    CodigosReceita("SPEDPISCOFINS_CONTRIBUICOES_PISPASEP",
                   "CODIGO|DESCRICAO|INICIO|FIM\r\n6912|PIS - NAO CUMULATIVO|01012003|\r\n8109|PIS - FATURAMENTO|"
                   "01011990|\r\n");
    CodigosReceita("SPEDPISCOFINS_CONTRIBUICOES_COFINS",
                   "CODIGO|DESCRICAO|INICIO|FIM\r\n5856|COFINS - NAO CUMULATIVA|01022004|\r\n");

    auto* menu = teste::NovoMenuPrincipal([] { RegistrarTelasTributos(); });
    // PIS has to come first: the branch is entered in that pass alone, and the COFINS pass enters
    // none.
    for (const auto& [item, titulo, codigo] :
         {std::tuple{"ApuraodoPIS1", "Apuração do PIS", "6912"}, std::tuple{"ApuraodaCOFINS1", "Apuração da COFINS", "5856"}}) {
        menu->Executar(item);
        ui::Application().ProcessMessages();
        TFormApuracaoPisCofins* f = teste::JanelaApuracaoPisCofins(titulo);
        ASSERT_NE(f, nullptr) << item;
        // The program's data module connection is the test's database.
        TDMApuracaoPisCofins* dm = f->DMApuracao();
        dm->SetBancoDados(&teste::BaseEmpresaSPED());
        f->BtNovo->Click();
        db::TDataSet& a = dm->TabelaPrincipal;
        a.FieldByName("ANO")->SetAsInteger(2025);
        a.FieldByName("MES")->SetAsInteger(1);
        if (std::string(item) == "ApuraodoPIS1") {
            // The branch goes into the list through "&Dados Filiais".
            dialogs->ExpectModal("dlgListaDBFiliais", [&](ui::TCustomForm& j) {
                auto& l = dynamic_cast<TdlgListaDBFiliais&>(j);
                dialogs->ExpectInput("Informe a string de conexão para o banco de dados:", caminho);
                ui::TKey k = ui::VK_INSERT;
                l.dbList->OnKeyDown(l.dbList, k, {});
                l.btnOk->Click();
            });
            f->btnDadosFiliais->Click();
            EXPECT_EQ(dm->Filiais(), std::vector<std::string>{caminho});
        }
        dialogs->ExpectMessage(perguntaRecalculo, ui::mrYes);
        f->btnRecalcular->Click();
        // Nothing left pending shows that the question was really asked, and not skipped.
        EXPECT_EQ(dialogs->Pending(), 0u) << titulo;
        EXPECT_FALSE(dm->Recalculando());
        // The notes and CT-e of both databases.
        ASSERT_TRUE(dm->dstDetDebitos.Locate("COD_CONTRIB_SOCIAL", rtl::Variant(std::string("01")))) << titulo;
        if (std::string(item) == "ApuraodoPIS1") {
            // Checked for PIS alone, since basePIS reads only the PIS columns; dividing by 100
            // turns the cents back into currency.
            EXPECT_EQ(dm->dstDetDebitos.FieldByName("BASE_CALCULO")->AsCurrency(),
                      rtl::Currency::FromDouble(baseMatrizFilial / 100.0));
        }
        // The purchases' credits of both databases cover the contribution:
        // as much of them is used as the month owes, the rest carried.
        EXPECT_GT(a.FieldByName("VALOR_BRUTO_CONTRIB_NCUM")->AsCurrency(), rtl::Currency()) << titulo;
        EXPECT_EQ(a.FieldByName("VALOR_CRED_UTILIZADO")->AsCurrency(),
                  a.FieldByName("VALOR_BRUTO_CONTRIB_NCUM")->AsCurrency())
            << titulo;
        EXPECT_EQ(a.FieldByName("VALOR_RECOLHER")->AsCurrency(), rtl::Currency()) << titulo;
        // The revenue code of the payment form, from the month's list.
        f->PCEdicao->SetActivePageIndex(2);
        f->CarregarCodigosReceita();
        ASSERT_GT(f->cbCodigoReceita->Items().Count(), 0) << titulo;
        f->cbCodigoReceita->SetItemIndex(0);
        // The handler is called by hand so that the chosen item reaches the detail record, which
        // Post then stores.
        f->cbCodigoReceita->OnChange(f->cbCodigoReceita);
        dm->dstDetDebitos.Post();
        EXPECT_EQ(rtl::Trim(dm->dstDetDebitos.FieldByName("COD_RECEITA")->AsString()), codigo);
#ifdef QUARV_TESTE_QT
        for (int p = 0; p < 4; ++p) {
            // Messages are processed after each change of page so that the layout check and the
            // picture see the page as drawn. Files are numbered from 1: p = 0 gives
            // "-recalculada-1.png".
            f->PCEdicao->SetActivePageIndex(p);
            ui::Application().ProcessMessages();
            EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{}) << titulo << " " << p;
            EXPECT_TRUE(ui::qt::SaveScreenshot(*f, rtl::teste::PastaAmostras("apuracao-pis-cofins") + "/" + f->Name() +
                                                       "-recalculada-" + std::to_string(p + 1) + ".png"));
        }
#endif
        f->BtGravar->Click();
        // Having left the edit modes shows that the record was posted; the count after the loop
        // shows that both reached the table.
        EXPECT_FALSE(db::InEditModes(a.State())) << titulo;
    }
    EXPECT_EQ(Valor(teste::BaseEmpresaSPED(),
                    "select count(*) from APURACAO_PIS_COFINS where DATA_INICIAL = '2025-01-01'"),
              "2");

    // The month's file: block M copies both, its sums agree.
    TDMSPEDPISCofins efd(nullptr, false, "", &teste::BaseEmpresaSPED());
    // No list is handed to this module, so the 1 shows that the branch entered in the PIS window
    // was kept beyond that window.
    EXPECT_EQ(efd.QuantidadeFiliais(), 1);
    efd.DataInicial = mes->DataInicial;
    efd.DataFinal = mes->DataFinal;
    efd.NomeArquivo = pasta + "/efd.txt";
    ASSERT_TRUE(efd.Gerar());
    const std::string bytes = rtl::ReadFileBytes(efd.NomeArquivo);
    // Kept before the checks, so the file can be examined even when one of them fails.
    rtl::teste::GuardarAmostra("efd-contribuicoes", "apuracao-filiais-efd.txt", bytes);
    int codigo = 0;
    // The checker's exit code comes back in codigo, where 0 means agreement, and its output
    // becomes the failure message.
    const std::string saida = teste::ExecutarComando(std::string(QUARV_PYTHON) + " " QUARV_DECLARATIONS_DIR
                                                     "/tools/verificar_efd_contribuicoes.py '" + efd.NomeArquivo + "'",
                                                     codigo);
    EXPECT_EQ(codigo, 0) << saida;
    // One C010 for each establishment, head office and branch, while M200 and M600 below appear
    // once for the whole company.
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "C010").size(), 2u);
    ASSERT_EQ(teste::LinhasDoRegistro(bytes, "M200").size(), 1u) << bytes;
    ASSERT_EQ(teste::LinhasDoRegistro(bytes, "M600").size(), 1u);
    EXPECT_FALSE(teste::LinhasDoRegistro(bytes, "M210").empty());
    EXPECT_FALSE(teste::LinhasDoRegistro(bytes, "M610").empty());
    // Nothing to pay: no amount by revenue code.
    EXPECT_TRUE(teste::LinhasDoRegistro(bytes, "M205").empty()) << bytes;
    EXPECT_TRUE(teste::LinhasDoRegistro(bytes, "M605").empty());
    // The branch's CT-e stored no contribution: its daily run's is its base
    // × rate, and block M's contributions are the detail lines' (the checker
    // compares them).
    const auto d201 = teste::LinhasDoRegistro(bytes, "D201"), d205 = teste::LinhasDoRegistro(bytes, "D205");
    ASSERT_EQ(d201.size(), 3u) << bytes;
    // The branch's line comes third: 400,00 × 1,65% = 6,60 and, for COFINS, 400,00 × 7,6% = 30,40.
    // The size of d205 is not asserted, hence at(), which throws when the line is absent.
    EXPECT_EQ(d201[2], "|D201|01|400,00|400,00|1,6500|6,60||");
    EXPECT_EQ(d205.at(2), "|D205|01|400,00|400,00|7,6000|30,40||");
    // The electricity bill's credit with its nature (04); the credit of the
    // month detailed by the natures of its entries, used as far as the
    // contribution goes.
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "C501").front(), "|C501|50|300,00|04|225,00|1,6500|3,71||");
    // 9927,60 × 1,65% gives the credit of 163,81; 88,38 of it is used, and 163,81 - 88,38 = 75,43
    // is carried.
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "M100"),
              std::vector<std::string>{"|M100|101|0|9927,60|1,6500|||163,81|0,00|0,00|0,00|163,81|1|88,38|75,43|"});
    // The three natures add up to the base in M100: 9266,40 + 211,20 + 450,00 = 9927,60. The
    // 450,00 is twice the 225,00 of C501, as both databases received the same month.
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "M105"),
              (std::vector<std::string>{"|M105|01|50|9266,40|0,00|9266,40|9266,40||||",
                                        "|M105|03|50|211,20|0,00|211,20|211,20||||",
                                        "|M105|04|50|450,00|0,00|450,00|450,00||||"}));
    // 5356,08 × 1,65% = 88,3753, rounded to 88,38: the same amount M100 shows as used, which is
    // why M205 is absent.
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "M210"),
              std::vector<std::string>{"|M210|01|6134,94|5356,08|0,00|0,00|5356,08|1,6500|||88,38|0,00|0,00|0,00|0,00|88,38|"});
}

}  // namespace
