// The EFD-Contribuições file of the fixture month from the fiscal files
// dialog, its options page and the branch list.
#include "business/declarations/pis-cofins/DadosSPEDPISCofins.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "business/declarations/ArquivosFiscaisDialog.h"
#include "business/declarations/ArquivosFiscaisTeste.h"
#include "business/declarations/CamposDelimitados.h"
#include "business/declarations/MesFiscalTeste.h"
#include "business/declarations/pis-cofins/ApuracaoEFDTeste.h"
#include "business/declarations/pis-cofins/DadosSPEDPISCofinsBlocos.h"
#include "business/declarations/pis-cofins/FilialEFDTeste.h"
#include "business/declarations/pis-cofins/ListaDBdlg.h"
#include "business/declarations/pis-cofins/SPEDPISCofins0000Frame.h"
#include "business/tax/ApuracaoPisCofinsDados.h"
#include "business/tax/ModeloDF.h"
#include "business/tax/TributacoesDados.h"
#include "business/products/ProdutosDados.h"
#include "business/products/TributacoesForm.h"
#include "business/products/UnitProdutos.h"
#include "business/tax/ApuracaoPisCofins.h"
#include "business/invoices/NotaFiscalDados.h"
#include "business/purchases/DevolucaoFornecedorDados.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "common/UnitCaminhoBD.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "framework/CadastroTeste.h"
#include "platform/db/Conexao.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/TestDatabase.h"
#include "schema/Esquema.h"
#include "schema/EsquemaTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/EditButtons.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// A test's note's service lines, removed when the test ends (its notes
// go with TNotasDoTeste).
struct TServicosDaNota {
    db::TIBDatabase& bd;
    int id;
    ~TServicosDaNota() { Executar(bd, {"delete from SERVICOS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(id)}); }
};

// The C170 of a note of the file, by its number.
std::vector<std::string> C170DaNota(const std::string& Bytes, const std::string& Numero) {
    std::vector<std::string> grupo;
    bool dentro = false;
    for (const std::string& l : rtl::SplitString(Bytes, "\r\n")) {
        if (l.rfind("|C100|", 0) == 0)
            dentro = rtl::StrToIntDef(declaracoes::CampoOuVazio(declaracoes::CamposDelimitados(l), 7), -1) ==
                     rtl::StrToIntDef(Numero, -2);
        else if (l.rfind("|C1", 0) != 0) dentro = false;
        if (dentro && l.rfind("|C170|", 0) == 0) grupo.push_back(l);
    }
    return grupo;
}

// Types into a data-aware edit and leaves it, as a user does.
void Digitar(ui::TWinControl* e, ui::TWinControl* proximo, const std::string& texto) {
    e->SetFocus();
    ui::TypeText(e, texto);
    proximo->SetFocus();
}

// The dialog with the file's generator and its block builders, as the
// program registers them at start.
class EFDContribuicoes : public teste::TArquivosFiscaisTeste {
protected:
    EFDContribuicoes()
        : teste::TArquivosFiscaisTeste("efd-contribuicoes", [] {
              RegistrarEFDContribuicoes();
              RegistrarBlocosApuracaoEFD();
          }) {}
    void SetUp() override {
        teste::TArquivosFiscaisTeste::SetUp();
        LimparIni();
    }
    void TearDown() override {
        for (char b : {'A', 'D', 'F', 'M', '1'}) RegistrarConstrutorBlocoEFD(b, {});
        for (int m : {1, 2, 3}) teste::ExcluirApuracoesPisCofins(teste::BaseEmpresaSPED(), 2025, m);
        LimparIni();
        teste::TArquivosFiscaisTeste::TearDown();
    }
    // The file's sample kept and the checker run on it.
    void Verificar(const std::string& arquivo, const std::string& amostra) {
        rtl::teste::GuardarAmostraArquivo("efd-contribuicoes", amostra, arquivo);
        int codigo = 0;
        const std::string saida = teste::VerificarEFD(arquivo, codigo);
        EXPECT_EQ(codigo, 0) << saida;
    }
    // The user's options and branch list start as on a new station.
    static void LimparIni() {
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.EraseSection("DBFiliais");
        ini.EraseSection("EFD Contribuições");
        ini.UpdateFile();
    }
    static void Escolher(TdlgArquivosFiscais& d, const std::string& destino, int arquivo = 2) {
        d.cbArquivoFiscal->SetItemIndex(arquivo);
        d.cbArquivoFiscalChange();
        d.cbMes->SetItemIndex(0);
        d.seAno->SetValue(2025);
        d.edDestino->SetText(destino);
    }
    // Generates January into the folder; the error's text when it fails.
    std::string Gerar(const std::string& destino, bool sucesso,
                      const std::vector<std::pair<std::string, ui::TModalResult>>& extra = {}, int arquivo = 2) {
        std::string erro;
        PeloMenu([&](TdlgArquivosFiscais& d) {
            Escolher(d, destino, arquivo);
            dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
            for (const auto& [texto, resposta] : extra) dialogs->ExpectMessage(texto, resposta);
            if (sucesso) dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation);
            try {
                d.btnGerarClick();
            } catch (const rtl::Exception& e) {
                erro = e.Message();
            }
            EXPECT_TRUE(d.btnGerar->Enabled());
        });
        return erro;
    }
    // A service registered as the shop registers one (once): a rule of ISS
    // made in "Tributações", the service made as the month's products are,
    // and that rule given to its sales in the company's state in "Produtos".
    void ServicoDeISS(const std::string& Codigo, const std::string& Descricao) {
        db::TIBDatabase& bd = teste::BaseEmpresaSPED();
        if (teste::Valor(bd, "select count(*) from PRODUTOS where CODIGO = '" + Codigo + "'") != "0") return;
        // By the shop's manager, who may change a product's taxation.
        struct TGerente {
            TUsuario antes = Usuario;
            TGerente() { Usuario.Codigo = 1, Usuario.Master = 1; }
            ~TGerente() { Usuario = antes; }
        } gerente;
        // The month's own rules were written by statement with their codes:
        // the register numbers after them, as after rules it made itself.
        teste::Valor(bd, "select gen_id(GEN_TRIBUTACOES_CODIGO, maxvalue(0, (select max(CODIGO) from TRIBUTACOES) - "
                         "gen_id(GEN_TRIBUTACOES_CODIGO, 0))) from RDB$DATABASE");
        std::string regra;
        {
            auto* dm = ui::New<TDMTributacoes>(nullptr, &bd);
            auto* f = ui::New<TFormTributacoes>(nullptr, dm, false);
            f->Show();
            f->BtNovo->Click();
            f->cbIncidencia->UserSelect(f->cbIncidencia->Values().IndexOf("2"));
            ASSERT_TRUE(f->edAliquotaISS->Visible());
            Digitar(f->edAliquotaISS, f->cbIncidencia, "5");
            f->BtGravar->Click();
            ASSERT_FALSE(dm->EmEdicao()) << dialogs->Shown().back().Text;
            regra = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
            ui::Free(f);
        }
        teste::ProdutoDeVendaDoMes(bd, {Codigo.c_str(), Descricao.c_str(), "UN", "150.00", "01", nullptr, nullptr},
                                   mes->Fornecedor);
        auto* dm = ui::New<TDMProdutos>(nullptr, &bd);
        auto* f = ui::New<TFormProdutos>(nullptr, dm, false);
        f->Show();
        ASSERT_TRUE(dm->Localizar("CODIGO", Codigo));
        f->BtAlterar->Click();
        Digitar(f->edTributacao, f->edFornecedor, regra);
        f->BtGravar->Click();
        ASSERT_FALSE(dm->EmEdicao()) << dialogs->Shown().back().Text;
        ui::Free(f);
        ui::Free(dm);
        ASSERT_EQ(teste::Valor(bd, "select T.INCIDENCIA from PRODUTOS_TRIBUTACOES PT join TRIBUTACOES T on T.CODIGO = "
                                   "PT.TRIB_SAIDA where PT.PRODUTO = '" + Codigo + "' and PT.UF = 'DF'"),
                  "2");
    }
    std::string Arquivo() const { return pasta + "/EFDCONTRIBUICOES_12345678000195_202501.txt"; }
    std::vector<std::string> Log() const {
        if (!rtl::FileExists(TDMSPEDPISCofins::ArquivoLog())) return {};
        return rtl::SplitString(rtl::ReadFileBytes(TDMSPEDPISCofins::ArquivoLog()), "\r\n");
    }
};

TEST_F(EFDContribuicoes, JanuaryFromTheMenuGivesTheFileOfTheMonth) {
    PeloMenu([&](TdlgArquivosFiscais& d) {
        Escolher(d, pasta);
        EXPECT_EQ(d.ClientHeight(), 359);
        Retratar(d, "dlgArquivosFiscais-EFDContribuicoes");
        // Its options' lists widen the dialog; the other files' pages do not.
        EXPECT_GT(d.ClientWidth(), 592);
        d.cbArquivoFiscal->SetItemIndex(1);
        d.cbArquivoFiscalChange();
        EXPECT_EQ(d.ClientWidth(), 592);
        Escolher(d, pasta);
    });
    // The month owes and credits PIS and COFINS: without their assessments
    // no file, the user told which to make.
    EXPECT_EQ(Gerar(pasta, false),
              "Não há apuração do PIS lançada para o período 01/2025\rNão há apuração da COFINS lançada para o "
              "período 01/2025\r\rOs documentos do arquivo têm contribuições a apurar: faça a apuração do período "
              "(Movimentação > Apurações) e gere o arquivo novamente.");
    EXPECT_FALSE(rtl::FileExists(Arquivo()));
    teste::ApurarPisCofins(teste::BaseEmpresaSPED(), *dialogs, 2025, 1);
    ASSERT_EQ(Gerar(pasta, true), "");
    ASSERT_TRUE(rtl::FileExists(Arquivo()));
    const std::string bytes = rtl::ReadFileBytes(Arquivo());
    Verificar(Arquivo(), rtl::ExtractFileName(Arquivo()));
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "C010").size(), 1u);
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "C100").size(), 6u) << bytes;   // the two purchases and four issued notes
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "C175").size(), 1u) << bytes;
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "0140").size(), 1u);
    // The credits of the purchases for resale, the electricity bill and the
    // freight, each by its nature; the contributions of the sales.
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "M105").size(), 3u) << bytes;
    EXPECT_FALSE(teste::LinhasDoRegistro(bytes, "M210").empty()) << bytes;
    const auto log = Log();
    ASSERT_GE(log.size(), 4u);
    EXPECT_NE(log[0].find("----- Geração iniciada ------"), std::string::npos);
}

}  // namespace

namespace {

using rtl::Currency;

// A return to the month's supplier in its window's module: on 21 January,
// Quantidade × Produto at Preco, documented by the supplier's own note
// (NotaFornecedor) or, where Numero is given, by the company's NF-e of it
// ("Gerar Nota Fiscal", the kind "Devolução") generated and authorised as
// the issuing records it; the return's ID.
int DevolucaoAoFornecedor(db::TIBDatabase& bd, int Fornecedor, const char* Produto, double Quantidade,
                          const char* Preco, int NotaFornecedor, int Numero) {
    const rtl::TDateTime dia = rtl::EncodeDate(2025, 1, 21);
    auto dm = teste::NovoModulo<TDMDevolucaoFornecedor>(bd);
    dm->Novo();
    auto T = [&](const char* c) -> db::TField& { return *dm->TabelaPrincipal.FieldByName(c); };
    auto I = [&](const char* c) -> db::TField& { return *dm->TabelaDetalhe.FieldByName(c); };
    T("DATA").SetAsDateTime(dia);
    T("FORNECEDOR").SetAsInteger(Fornecedor);
    T("MOTIVO").SetAsString("LOTE COM DEFEITO");
    if (NotaFornecedor) T("NOTA_FORNECEDOR").SetAsInteger(NotaFornecedor);
    dm->TabelaDetalhe.Append();
    I("PRODUTO").SetAsString(Produto);
    I("QUANTIDADE").SetAsFloat(Quantidade);
    I("VALOR_UNITARIO").SetAsCurrency(rtl::Currency::FromDouble(rtl::TextToNumber(Preco)));
    dm->TabelaDetalhe.Post();
    if (!dm->Gravar()) throw rtl::Exception("A devolução não foi gravada");
    const int id = T("ID").AsInteger();
    if (Numero) {
        TDMNotaFiscal nf(nullptr, &bd);
        nf.Usuario = 501;
        const int nota = nf.GerarNotaFiscal("55", "1", 1, 0, "", {T("NUMERO").AsString()}, Numero, 1, 0, 1, 9, 0, dia,
                                            dia, TDadosAdicionais{}, TOpcoesNotaFiscal{});
        const std::string chave = MontarChaveAcesso(53, dia, "12345678000195", 1, Numero, 1, 20000000 + Numero, 55);
        teste::Executar(bd, {rtl::Format("update NOTASFISCAIS set SITUACAO = 0, NFE_PROTOCOLO_AUTORIZACAO = "
                                         "'1532500%08d', NFE_CHAVE = '%s', NFE_DATAHORA_AUTORIZACAO = '2025-01-21 "
                                         "10:30:00', NFE_TIPO_EMISSAO = '1' where ID_NOTAFISCAL = %d",
                                         {Numero, chave, nota})});
    }
    return id;
}

}  // namespace

// The non-cumulative January with two returns to its supplier of goods
// bought with credit (CST 50 at 1,65 % and 7,60 %): 10 × 1001 at 18,50 on
// the supplier's own note 88123, and 20 × 1002 at 5,50 on the company's
// NF-e 96801. Assessed in the PIS and COFINS windows from the menu and filed
// through the fiscal files dialog: each reverses the credit its goods took
// as a reduction of the credit (M110/M510, code 06) naming its note, and
// block M holds it. By hand: 1001's last purchase (note 3102) credited 814,00
// of its 925,00, so the 185,00 returned reverse a base of 162,80: 2,69 of
// PIS and 12,37 of COFINS; the company's note (CFOP 6202, CST 49, its lines
// without a base) reverses its 110,00 at the basic 1,65 % and 7,60 %: 1,82
// and 8,36. A return of neither note is named to the user, its credit kept
// until it has one. The month also has an NF-e of goods and of an ISS
// service, whose service is declared in its C170 and the file written.
TEST_F(EFDContribuicoes, AReturnToTheSupplierOnEitherNoteReversesItsCreditInTheFile) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    std::vector<int> devolucoes;
    struct TFim {
        db::TIBDatabase& bd;
        std::vector<int>& devolucoes;
        ~TFim() {
            for (int d : devolucoes) {
                const std::string id = std::to_string(d);
                const std::string nota = teste::Valor(bd, "select coalesce(ID_NOTAFISCAL, 0) from DEVOLUCAO_FORNECEDOR "
                                                          "where ID = " + id);
                Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + nota,
                              "delete from NOTASFISCAIS where ID_NOTAFISCAL = " + nota,
                              "delete from DEVOLUCAO_FORNECEDOR where ID = " + id});
            }
        }
    } fim{bd, devolucoes};
    devolucoes.push_back(DevolucaoAoFornecedor(bd, mes->Fornecedor, "1001", 10, "18.50", 88123, 0));
    devolucoes.push_back(DevolucaoAoFornecedor(bd, mes->Fornecedor, "1002", 20, "5.50", 0, 96801));
    const std::string semNota = teste::Valor(bd, "select NUMERO from DEVOLUCAO_FORNECEDOR where ID = " +
                                                     std::to_string(DevolucaoAoFornecedor(bd, mes->Fornecedor, "1003",
                                                                                          1, "4.80", 0, 0)));
    devolucoes.push_back(std::stoi(teste::Valor(bd, "select ID from DEVOLUCAO_FORNECEDOR where NUMERO = " + semNota)));
    const std::string idNota = teste::Valor(bd, "select ID_NOTAFISCAL from DEVOLUCAO_FORNECEDOR where ID = " +
                                                    std::to_string(devolucoes[1]));
    ASSERT_FALSE(idNota.empty());
    // The same month's NF-e of goods and of an ISS service (2 × 1001 and the
    // installation 2901).
    ServicoDeISS("2901", "INSTALACAO DE PRATELEIRA");
    teste::TNotasDoTeste notas{bd, {}};
    const int conjugada = notas.Nova("55", mes->ClienteDF, rtl::EncodeDate(2025, 1, 22), {{"1001", 2}, {"2901", 1}},
                                     96903, 0);
    const TServicosDaNota servicos{bd, conjugada};
    // The company's note as its lines carry it: the base its reversal takes.
    const std::string linhas =
        teste::Valor(bd, "select list(CFOP || ':' || coalesce(PIS_BASECALC, VALOR_TOTAL - coalesce(VALOR_DESCONTO, 0)) || "
                         "':' || coalesce(PIS, 0) || ':' || coalesce(COFINS, 0)) from ITENS_NOTAFISCAL where "
                         "ID_NOTAFISCAL = " + idNota);
    SCOPED_TRACE(linhas);

    // The program's main window, whose menu then opens the fiscal files.
    menu = teste::NovoMenuPrincipal([] { RegistrarTelasTributos(); });
    TMenuPrincipal* janelas = menu;
    for (const auto& [item, titulo, imposto] : {std::tuple{"ApuraodoPIS1", "Apuração do PIS", "do PIS"},
                                                std::tuple{"ApuraodaCOFINS1", "Apuração da COFINS", "da COFINS"}}) {
        janelas->Executar(item);
        ui::Application().ProcessMessages();
        TFormApuracaoPisCofins* f = teste::JanelaApuracaoPisCofins(titulo);
        ASSERT_NE(f, nullptr) << item;
        f->DMApuracao()->SetBancoDados(&bd);
        f->BtNovo->Click();
        db::TDataSet& a = f->DMApuracao()->TabelaPrincipal;
        a.FieldByName("ANO")->SetAsInteger(2025);
        a.FieldByName("MES")->SetAsInteger(1);
        dialogs->ExpectMessage("Esta operação irá sobrepor todos os valores informados nesta apuração. Deseja continuar?",
                               ui::mrYes);
        dialogs->ExpectMessage(std::string("O crédito ") + imposto + " das devoluções de compra abaixo não foi "
                                   "estornado:\r\rDevolução " + semNota + ": sem nota fiscal (a da empresa ou a do "
                                   "fornecedor)\r\rLance o estorno de cada uma nos ajustes dos créditos.",
                               ui::mrOk, ui::mtWarning);
        f->btnRecalcular->Click();
        EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
        f->BtGravar->Click();
        EXPECT_FALSE(db::InEditModes(a.State())) << titulo;
    }
    while (auto* f = ui::Screen().FindForm<TFormApuracaoPisCofins>()) ui::Free(f);

    ASSERT_EQ(Gerar(pasta, true), "");
    const std::string bytes = rtl::ReadFileBytes(Arquivo());
    Verificar(Arquivo(), "devolucao-fornecedor-" + rtl::ExtractFileName(Arquivo()));
    const std::string numero = teste::Valor(bd, "select NUMERO from NOTASFISCAIS where ID_NOTAFISCAL = " + idNota);
    // The conjugated note's service declared after its goods.
    const std::vector<std::string> grupo = C170DaNota(bytes, "96903");
    ASSERT_EQ(grupo.size(), 2u) << bytes;
    EXPECT_EQ(declaracoes::CampoOuVazio(declaracoes::CamposDelimitados(grupo[1]), 2), "2901") << grupo[1];
    for (const auto& [m100, m110, fornecedor, daNota] :
         {std::tuple{"M100", "M110", "2,69", "1,82"}, std::tuple{"M500", "M510", "12,37", "8,36"}}) {
        SCOPED_TRACE(m100);
        const std::vector<std::string> ajustes = teste::LinhasDoRegistro(bytes, m110);
        EXPECT_EQ(ajustes, (std::vector<std::string>{
                               std::string("|") + m110 + "|0|" + fornecedor + "|06|88123|DEVOLU\xC7\xC3O DE COMPRA|01012025|",
                               std::string("|") + m110 + "|0|" + daNota + "|06|" + numero +
                                   "|DEVOLU\xC7\xC3O DE COMPRA|01012025|"}))
            << bytes;
        // The basic-rate credit: its reduction is the two reversals, what is
        // available the credit less them.
        auto campo = [](const std::string& l, size_t i) {
            return declaracoes::CampoOuVazio(declaracoes::CamposDelimitados(l), i);
        };
        auto moeda = [&](const std::string& l, size_t i) {
            return Currency::FromDoubleHalfUp(declaracoes::NumeroDoCampo(campo(l, i)));
        };
        std::string credito;
        for (const std::string& l : teste::LinhasDoRegistro(bytes, m100))
            if (campo(l, 1) == "101") credito = l;
        ASSERT_FALSE(credito.empty()) << bytes;
        const Currency reducao = Currency::FromDoubleHalfUp(declaracoes::NumeroDoCampo(fornecedor)) +
                                 Currency::FromDoubleHalfUp(declaracoes::NumeroDoCampo(daNota));
        EXPECT_EQ(moeda(credito, 9), reducao) << credito;
        EXPECT_EQ(moeda(credito, 11), moeda(credito, 7) + moeda(credito, 8) - reducao - moeda(credito, 10)) << credito;
    }
}

// A non-cumulative January with an NF-e of goods and of an ISS service (2 ×
// 1001 and the installation 2901, whose rule of taxation in DF is of ISS):
// the note's service line is declared in its C170 after its goods (numbered
// on, no stock moved) and the file is written, where the assessment counted
// it and no block declared it. By hand, block M's base of code 01 at 1,65 %
// grows by the goods' 44,64 (55,80 less their ICMS of 20 %) and the
// service's 150,00.
TEST_F(EFDContribuicoes, AConjugatedNotesServiceLineIsDeclaredInItsC170) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string unidade = teste::Valor(bd, "select DESCRICAO from UNIDADES where UNIDADE = 'UN'");
    struct TFim {
        db::TIBDatabase& bd;
        std::string unidade;
        ~TFim() { Executar(bd, {"update UNIDADES set DESCRICAO = '" + unidade + "' where UNIDADE = 'UN'"}); }
    } fim{bd, unidade};
    auto base01 = [&](const std::string& bytes) {
        for (const std::string& l : teste::LinhasDoRegistro(bytes, "M210")) {
            const auto c = declaracoes::CamposDelimitados(l);
            if (declaracoes::CampoOuVazio(c, 1) == "01" && declaracoes::CampoOuVazio(c, 7) == "1,6500")
                return Currency::FromDoubleHalfUp(declaracoes::NumeroDoCampo(declaracoes::CampoOuVazio(c, 3)));
        }
        return Currency();
    };
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    ASSERT_EQ(Gerar(pasta, true), "");
    const Currency antes = base01(rtl::ReadFileBytes(Arquivo()));
    teste::ExcluirApuracoesPisCofins(bd, 2025, 1);

    ServicoDeISS("2901", "INSTALACAO DE PRATELEIRA");
    teste::TNotasDoTeste notas{bd, {}};
    const int id = notas.Nova("55", mes->ClienteDF, rtl::EncodeDate(2025, 1, 22), {{"1001", 2}, {"2901", 1}}, 96901, 0);
    ASSERT_EQ(teste::Valor(bd, "select count(*) from SERVICOS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(id)), "1");
    const TServicosDaNota servicos{bd, id};
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    ASSERT_EQ(Gerar(pasta, true), "");
    const std::string bytes = rtl::ReadFileBytes(Arquivo());
    Verificar(Arquivo(), "conjugada-" + rtl::ExtractFileName(Arquivo()));
    // The note's group: its C100, the goods' C170 and the service's.
    const std::vector<std::string> grupo = C170DaNota(bytes, "96901");
    ASSERT_EQ(grupo.size(), 2u) << bytes;
    const auto servico = declaracoes::CamposDelimitados(grupo[1]);
    EXPECT_EQ(declaracoes::CampoOuVazio(servico, 1), "2");      // NUM_ITEM
    EXPECT_EQ(declaracoes::CampoOuVazio(servico, 2), "2901");   // COD_ITEM
    EXPECT_EQ(declaracoes::CampoOuVazio(servico, 6), "150,00"); // VL_ITEM
    EXPECT_EQ(declaracoes::CampoOuVazio(servico, 8), "1");      // IND_MOV: no stock moved
    bool no0200 = false;
    for (const std::string& l : teste::LinhasDoRegistro(bytes, "0200")) no0200 = no0200 || l.rfind("|0200|2901|", 0) == 0;
    EXPECT_TRUE(no0200);
    EXPECT_EQ(rtl::CurrToDebugStr(base01(bytes) - antes), "194.6400");
}

// A conjugated note's unified service (a product whose description is
// "[SERVICO UNIFICADO]", with the setting naming the product it stands for):
// its C170 names the setting's product, as block 0 declares it in 0200 and
// block A writes it, with the service's text, never the raw code that no
// 0200 declares.
TEST_F(EFDContribuicoes, AUnifiedServiceLineNamesTheSettingsProduct) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    ServicoDeISS("2901", "INSTALACAO DE PRATELEIRA");
    ServicoDeISS("2902", "[SERVICO UNIFICADO]");
    GravarConfiguracao("efd_contribuicoes.servico_unificador.cod_item", TipoConfigTexto, rtl::Variant("2901"), &bd);
    teste::TNotasDoTeste notas{bd, {}};
    const int id = notas.Nova("55", mes->ClienteDF, rtl::EncodeDate(2025, 1, 23), {{"1001", 1}, {"2902", 1}}, 96902, 0);
    struct TFim {
        db::TIBDatabase& bd;
        int id;
        ~TFim() {
            Executar(bd, {"delete from SERVICOS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(id)});
            GravarConfiguracao("efd_contribuicoes.servico_unificador.cod_item", TipoConfigTexto, rtl::Variant(""), &bd);
        }
    } fim{bd, id};
    ASSERT_EQ(teste::Valor(bd, "select count(*) from SERVICOS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(id) +
                                   " and DESCRICAO = '[SERVICO UNIFICADO]'"),
              "1");
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    ASSERT_EQ(Gerar(pasta, true), "");
    const std::string bytes = rtl::ReadFileBytes(Arquivo());
    Verificar(Arquivo(), "unificado-" + rtl::ExtractFileName(Arquivo()));
    const std::vector<std::string> grupo = C170DaNota(bytes, "96902");
    ASSERT_EQ(grupo.size(), 2u) << bytes;
    EXPECT_EQ(declaracoes::CampoOuVazio(declaracoes::CamposDelimitados(grupo[1]), 2), "2901") << grupo[1];
    std::vector<std::string> produtos;
    for (const std::string& l : teste::LinhasDoRegistro(bytes, "0200"))
        produtos.push_back(declaracoes::CampoOuVazio(declaracoes::CamposDelimitados(l), 1));
    EXPECT_NE(std::find(produtos.begin(), produtos.end(), "2901"), produtos.end());
    EXPECT_EQ(std::find(produtos.begin(), produtos.end(), "2902"), produtos.end());
}

// An NFC-e of the month's last day issued in offline contingency, not yet
// authorised: the file asks before it is written, naming it; No writes none.
TEST_F(EFDContribuicoes, APendingNoteIsNamedBeforeTheFile) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    teste::TNotasDoTeste notas{bd, {}};
    const int id = notas.Nova("65", mes->Consumidor, rtl::EncodeDate(2025, 1, 31), {{"1002", 1}}, 96402, 4);
    teste::Executar(bd, {"update NOTASFISCAIS set NFE_TIPO_EMISSAO = 9, NFE_PROTOCOLO_AUTORIZACAO = null where "
                         "ID_NOTAFISCAL = " + std::to_string(id)});
    EXPECT_EQ(Gerar(pasta, false, {{"NFC-e 1/96402 de 31/01/2025: em edição, emitida em contingência", ui::mrNo}}),
              "");
    EXPECT_FALSE(rtl::FileExists(Arquivo()));
}

// A branch's NF-e in edition in the month: EFD-Contribuições declares the
// branch's database too, and names the note before the file, as the main
// database's; No writes none.
TEST_F(EFDContribuicoes, ABranchsPendingNoteIsNamedBeforeTheFile) {
    const teste::TFilialTeste& base = teste::BaseFilial(*dialogs);
    const teste::TEstacaoComFilial estacao(base);
    db::TIBDatabase b;
    teste::AbrirFilial(base, b);
    struct TFim {
        db::TIBDatabase& b;
        ~TFim() { Executar(b, {"delete from NOTASFISCAIS where ID_NOTAFISCAL = 96451"}); }
    } fim{b};
    Executar(b, {"insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, SITUACAO, "
                 "VALOR_TOTAL_NOTA) values (96451, 96451, '55', '1', 'S', '2025-01-20', 4, 100)"});
    teste::ApurarPisCofins(teste::BaseEmpresaSPED(), *dialogs, 2025, 1);
    EXPECT_EQ(Gerar(pasta, false,
                    {{"Há 1 documento(s) fiscal(is) em edição, pendente(s) ou em contingência no período informado na "
                      "filial 2, que o arquivo não declara:\r\n\r\nNF-e 1/96451 de 20/01/2025: em edição",
                      ui::mrNo}}),
              "");
    EXPECT_FALSE(rtl::FileExists(Arquivo()));
}

TEST_F(EFDContribuicoes, ABranchAddsItsEstablishmentAndTheStopButtonLeavesNoFile) {
    const teste::TFilialTeste& base = teste::BaseFilial(*dialogs);
    const std::string filial = base.Caminho;
    const teste::TEstacaoComFilial estacao(base);
    {
        // Run on the branch's own database, the list is not read: a file of
        // its establishment only.
        db::TIBDatabase b;
        teste::AbrirFilial(base, b);
        TDMSPEDPISCofins dm(nullptr, false, std::string(), &b);
        EXPECT_EQ(dm.NumeroFilial(), 2);
        EXPECT_EQ(dm.QuantidadeFiliais(), 0);
    }
    teste::ApurarPisCofins(teste::BaseEmpresaSPED(), *dialogs, 2025, 1);
    ASSERT_EQ(Gerar(pasta, true), "");
    const std::string bytes = rtl::ReadFileBytes(Arquivo());
    Verificar(Arquivo(), "filial-" + rtl::ExtractFileName(Arquivo()));
    const auto estabelecimentos = teste::LinhasDoRegistro(bytes, "0140");
    ASSERT_EQ(estabelecimentos.size(), 2u);
    EXPECT_EQ(estabelecimentos[1].substr(0, 12), "|0140|0002|E");
    const auto c010 = teste::LinhasDoRegistro(bytes, "C010");
    ASSERT_EQ(c010.size(), 2u);
    EXPECT_EQ(c010[1], "|C010|12345678000276|2|");
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "C100").size(), 12u);   // six in each establishment
    std::string log;
    for (const std::string& l : Log()) log += l + "\n";
    for (const char* linha : {"Bloco 0 (Matriz)", "Bloco 0 (Filial 2)", "Bloco C (Matriz)", "Bloco C (Filial 2)",
                              "----- Geração finalizada ------"})
        EXPECT_NE(log.find(linha), std::string::npos) << linha << "\n" << log;
    EXPECT_EQ(log.find(filial), std::string::npos) << "the connection string stays out of the log";

    // "Parar" on the progress window: no file.
    rtl::DeleteFile(Arquivo());
    ui::Application().Post([] {
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            if (auto* p = dynamic_cast<TFProgresso*>(ui::Screen().Forms(i))) p->btnParar->Click();
    });
    EXPECT_EQ(Gerar(pasta, false), "Processo interrompido pelo usuário");
    EXPECT_FALSE(rtl::FileExists(Arquivo()));
}

// A purchase item whose PIS CST is an exit code (01) stops the file, naming
// the note and the item; the checker refuses such a file too.
TEST_F(EFDContribuicoes, AnEntryWithAnExitCSTStopsTheFile) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string r54 = teste::Valor(bd, "select ID_R54 from ITCOMPRA where ITEM = 1 and NUMPEDIDO = " +
                                                 std::to_string(mes->Compras[0]));
    Executar(bd, {"update SINTEGRA_R54 set CST_PIS = '01' where ID_R54 = " + r54});
    struct TRestaurar {
        db::TIBDatabase& bd;
        std::string r54;
        ~TRestaurar() { Executar(bd, {"update SINTEGRA_R54 set CST_PIS = '50' where ID_R54 = " + r54}); }
    } restaurar{bd, r54};
    // The month assessed, so that the file reaches its documents.
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    EXPECT_EQ(Gerar(pasta, false),
              "O CST 01 do PIS do item 1 da nota fiscal 3101 não cabe numa entrada.\r\rCorrija os dados fiscais do "
              "documento (ou o CST de entrada das configurações) e gere o arquivo novamente.");
    EXPECT_FALSE(rtl::FileExists(Arquivo()));
    teste::ExcluirApuracoesPisCofins(bd, 2025, 1);
    // The month's file spoiled so: the checker names the line.
    Executar(bd, {"update SINTEGRA_R54 set CST_PIS = '50' where ID_R54 = " + r54});
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    ASSERT_EQ(Gerar(pasta, true), "");
    Verificar(Arquivo(), "cst-" + rtl::ExtractFileName(Arquivo()));
    std::string bytes = rtl::ReadFileBytes(Arquivo());
    const size_t c170 = bytes.find("\r\n|C170|1|");
    ASSERT_NE(c170, std::string::npos);
    const size_t cst = bytes.find("|50|", c170);
    ASSERT_NE(cst, std::string::npos);
    bytes.replace(cst, 4, "|01|");
    rtl::WriteFileBytes(pasta + "/errado.txt", bytes);
    int codigo = 0;
    const std::string saida = teste::VerificarEFD(pasta + "/errado.txt", codigo);
    EXPECT_NE(codigo, 0);
    EXPECT_NE(saida.find("C170 com CST 01, que não cabe numa operação de entrada"), std::string::npos) << saida;
}

// A purchase's C100 declares the freight mode its entry holds, each one the
// entry window offers, whatever its freight value (the month's purchase has
// none); an entry without one stops the file naming it.
TEST_F(EFDContribuicoes, APurchasesC100DeclaresTheFreightModeItsEntryHolds) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string pedido = std::to_string(mes->Compras[0]);
    const std::string nota = teste::Valor(bd, "select NOTAFISCAL from COMPRAS where NUMPEDIDO = " + pedido);
    ASSERT_EQ(teste::Valor(bd, "select coalesce(FRETE, 0) from COMPRAS where NUMPEDIDO = " + pedido), "0");
    struct TRestaurar {
        db::TIBDatabase& bd;
        std::string pedido;
        ~TRestaurar() { Executar(bd, {"update COMPRAS set MODALIDADE_FRETE = '0' where NUMPEDIDO = " + pedido}); }
    } restaurar{bd, pedido};
    // The modes the entry's window offers.
    const std::vector<std::string> modos = teste::ModalidadesFreteDaJanela(bd);
    ASSERT_EQ(modos.size(), 6u);
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    for (const std::string& modo : modos) {
        SCOPED_TRACE(modo);
        Executar(bd, {"update COMPRAS set MODALIDADE_FRETE = '" + modo + "' where NUMPEDIDO = " + pedido});
        rtl::DeleteFile(Arquivo());
        ASSERT_EQ(Gerar(pasta, true), "");
        std::string indFrt = "(none)";
        for (const std::string& l : teste::LinhasDoRegistro(rtl::ReadFileBytes(Arquivo()), "C100")) {
            const auto campos = declaracoes::CamposDelimitados(l);
            if (declaracoes::CampoOuVazio(campos, 2) == "1" &&
                rtl::StrToIntDef(declaracoes::CampoOuVazio(campos, 7), -1) == rtl::StrToIntDef(nota, -2))
                indFrt = declaracoes::CampoOuVazio(campos, 16);
        }
        EXPECT_EQ(indFrt, modo);
    }
    Verificar(Arquivo(), "frete-" + rtl::ExtractFileName(Arquivo()));
    Executar(bd, {"update COMPRAS set MODALIDADE_FRETE = null where NUMPEDIDO = " + pedido});
    rtl::DeleteFile(Arquivo());
    EXPECT_EQ(Gerar(pasta, false), "A nota fiscal " + nota + " (modelo 55, série 1) da entrada " + pedido +
                                       " não tem o que o registro C100 exige: a modalidade do frete da nota "
                                       "(IND_FRT).\r\rComplete os dados fiscais da entrada e gere o arquivo novamente.");
    EXPECT_FALSE(rtl::FileExists(Arquivo()));
}

// A stored contribution is the document's when it agrees with its base ×
// rate; nothing stored, the base × rate; one that disagrees by more than a
// cent stops the file naming the document, as does an entry's credit line
// without the entry's credit-base nature or without a rate. The checker
// refuses the file spoiled the same ways.
TEST_F(EFDContribuicoes, ContributionsAgreeWithTheirBasesAndCreditsCarryTheirNature) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    const std::string nota = std::to_string(mes->Notas[0]), compra = std::to_string(mes->Compras[0]);
    const std::string item = "ID_NOTAFISCAL = " + nota + " and ITEM = 1";
    const std::string r54 = "ID_R54 = (select ID_R54 from ITCOMPRA where ITEM = 1 and NUMPEDIDO = " + compra + ")";
    const struct {
        std::vector<std::string> estragar, restaurar;
        const char* erro;   // null: the file is written
    } casos[] = {
        {{"update ITENS_NOTAFISCAL set VALOR_PIS = 5 where " + item},
         {"update ITENS_NOTAFISCAL set VALOR_PIS = 7.37 where " + item},
         "O PIS do item 1 da nota fiscal 1 é de 5,00, mas a base de 446,40 à alíquota de 1,65% dá 7,37.\r\rCorrija "
         "os valores do documento e gere o arquivo novamente."},
        // The item's contributions not stored, its note's totals without them.
        {{"update ITENS_NOTAFISCAL set VALOR_PIS = null, VALOR_COFINS = 0 where " + item,
          "update NOTASFISCAIS set VALOR_TOTAL_PIS = 4.75, VALOR_TOTAL_COFINS = 21.86 where ID_NOTAFISCAL = " + nota},
         {"update ITENS_NOTAFISCAL set VALOR_PIS = 7.37, VALOR_COFINS = 33.93 where " + item,
          "update NOTASFISCAIS set VALOR_TOTAL_PIS = 12.12, VALOR_TOTAL_COFINS = 55.79 where ID_NOTAFISCAL = " + nota},
         nullptr},
        {{"update COMPRAS set NATUREZA_BC_CREDITO = null where NUMPEDIDO = " + compra},
         {"update COMPRAS set NATUREZA_BC_CREDITO = '01' where NUMPEDIDO = " + compra},
         "O CST 50 do PIS do item 1 da nota fiscal 3101 dá crédito, mas a entrada não tem a natureza da base de "
         "crédito.\r\rInforme a natureza do crédito nos dados fiscais da entrada e gere o arquivo novamente."},
        {{"update ITCOMPRA set PIS = 0 where ITEM = 1 and NUMPEDIDO = " + compra},
         {"update ITCOMPRA set PIS = 1.65 where ITEM = 1 and NUMPEDIDO = " + compra},
         "O CST 50 do PIS do item 1 da nota fiscal 3101 dá crédito sobre a base de 1.584,00, mas a alíquota é 0.\r\r"
         "Informe a alíquota do crédito nos dados fiscais da entrada (ou o CST sem direito a crédito) e gere o "
         "arquivo novamente."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estragar.front());
        rtl::DeleteFile(Arquivo());
        Executar(bd, c.estragar);
        const std::string erro = Gerar(pasta, c.erro == nullptr);
        Executar(bd, c.restaurar);
        if (c.erro) {
            EXPECT_EQ(erro, c.erro);
            EXPECT_FALSE(rtl::FileExists(Arquivo()));
            continue;
        }
        ASSERT_EQ(erro, "");
        // Nothing stored: the item's base × rate, and its note's totals with it.
        const std::string bytes = rtl::ReadFileBytes(Arquivo());
        EXPECT_NE(bytes.find("|01|446,40|1,6500|||7,37|01|446,40|7,6000|||33,93||\r\n"), std::string::npos) << bytes;
        EXPECT_NE(bytes.find("|917,60|183,52|0,00|0,00|0,00|12,12|55,79|0,00|0,00|\r\n"), std::string::npos) << bytes;
        Verificar(Arquivo(), "calculado-" + rtl::ExtractFileName(Arquivo()));
    }
    ASSERT_EQ(Gerar(pasta, true), "");
    const std::string bytes = rtl::ReadFileBytes(Arquivo());
    const struct {
        std::string de, para, queixa;
    } estragos[] = {
        {"|D201|01|250,00|250,00|1,6500|4,13||", "|D201|01|250,00|250,00|1,6500|0,00||",
         "D201 campo 06 0,00, 250,00 × 1,6500 % dá 4.13"},
        {"|C501|50|300,00|04|", "|C501|50|300,00||", "C501 de crédito (CST 50) sem a natureza da base (NAT_BC_CRED)"},
        {"|C505|50|300,00|04|225,00|7,6000|17,10||", "|C505|50|300,00|04|225,00|0,0000|0,00||",
         "C505 de crédito (CST 50) com base 225,00 e alíquota 0"},
        {"|M001|0|", "|M001|1|", "bloco M sem dados, mas o C170 da linha"},
    };
    for (const auto& e : estragos) {
        std::string copia = bytes;
        const size_t onde = copia.find(e.de);
        ASSERT_NE(onde, std::string::npos) << e.de;
        copia.replace(onde, e.de.size(), e.para);
        rtl::WriteFileBytes(pasta + "/errado.txt", copia);
        int codigo = 0;
        const std::string q = teste::VerificarEFD(pasta + "/errado.txt", codigo);
        EXPECT_NE(codigo, 0) << e.queixa;
        EXPECT_NE(q.find(e.queixa), std::string::npos) << e.queixa << "\n" << q;
    }
    rtl::DeleteFile(pasta + "/errado.txt");
}

// The assessment made, then a sale entered: the file would declare the
// month without it. It is not written, the user told which assessment to
// make again and from which documents; made again, the file agrees. A
// credit detail edited by hand after it stops the file the same way.
TEST_F(EFDContribuicoes, AnAssessmentMadeBeforeTheMonthsLastSaleStopsTheFile) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    struct TRestaurar {
        db::TIBDatabase& bd;
        ~TRestaurar() {
            Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = 9011",
                          "delete from NOTASFISCAIS where ID_NOTAFISCAL = 9011"});
        }
    } restaurar{bd};
    // A consumer note of 600,00 at CST 01, entered after the assessment.
    Executar(bd, {"insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, DATASAIDA, "
                  "SITUACAO, VALOR_TOTAL_NOTA, TIPO_PAGAMENTO) values (9011, 7, '02', '1', 'S', '2025-01-29', "
                  "'2025-01-29', 0, 600, 0)",
                  "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, QUANTIDADE, "
                  "VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, CFOP, PIS_CST, PIS, PIS_BASECALC, VALOR_PIS, "
                  "COFINS_CST, COFINS, COFINS_BASECALC, VALOR_COFINS, SOMAR_TOTAL) values (9011, 1, '1001', 'ARROZ', "
                  "'UN', 60, 10, 600, 0, 5102, '01', 1.65, 600, 9.90, '01', 7.6, 600, 45.60, 1)"});
    const std::string notas = " (C170 da nota 1, C170 da nota 2, C175 da nota 1, C170 da nota 3, …)";
    const std::string refazer = "\r\rRecalcule a apuração do período (Movimentação > Apurações) e gere o arquivo "
                                "novamente.";
    EXPECT_EQ(Gerar(pasta, false),
              "A apuração de PIS/COFINS de 01/2025 difere dos documentos do arquivo:\r"
              "M210 do código 01 à alíquota de 1,65%: base 2.478,04 na apuração, 3.078,04 nos documentos" + notas +
                  "\rM210 do código 01 à alíquota de 1,65%: receita bruta 2.867,47 na apuração, 3.467,47 nos documentos" +
                  notas + "\r"
              "M210 do código 01 à alíquota de 1,65%: contribuição 40,89 na apuração, 50,81 nos documentos" + notas +
              "\rM610 do código 01 à alíquota de 7,60%: base 2.478,04 na apuração, 3.078,04 nos documentos" + notas +
                  "\rM610 do código 01 à alíquota de 7,60%: receita bruta 2.867,47 na apuração, 3.467,47 nos documentos" +
                  notas +
              "\rM610 do código 01 à alíquota de 7,60%: contribuição 188,33 na apuração, 233,93 nos documentos" +
              notas + refazer);
    EXPECT_FALSE(rtl::FileExists(Arquivo()));
    teste::ExcluirApuracoesPisCofins(bd, 2025, 1);
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    ASSERT_EQ(Gerar(pasta, true), "");
    Verificar(Arquivo(), "reapurado-" + rtl::ExtractFileName(Arquivo()));
    EXPECT_NE(rtl::ReadFileBytes(Arquivo()).find("|C381|01|1001|600,00|600,00|1,6500|"), std::string::npos);
    rtl::DeleteFile(Arquivo());
    Executar(bd, {"update APURACAO_PIS_DET_CREDITOS set BASE_CALCULO = BASE_CALCULO + 100 where CST = '50' and "
                  "ID = (select ID from APURACAO_PIS_COFINS where IMPOSTO = 1 and DATA_INICIAL = '2025-01-01') and "
                  "NATUREZA_CREDITO = '01'"});
    // The credit's base is no longer its detail's, nor the documents'.
    EXPECT_EQ(Gerar(pasta, false), "A apuração de PIS/COFINS de 01/2025 difere dos documentos do arquivo:\r"
                                   "M500 do crédito 101: base 4.963,80, os M505 somam 5.063,80\r"
                                   "M505 do CST 50 à alíquota de 7,60%: base de crédito 5.063,80 na apuração, "
                                   "4.963,80 nos documentos "
                                   "(C170 da nota 3101, C170 da nota 3102, C501, D101)" + refazer);
    EXPECT_FALSE(rtl::FileExists(Arquivo()));
}

// A pharmacy's month of differentiated rates: an NF-e with two CST 02 lines of
// 1.000,00, one at 2,1 % / 9,9 % and one at 2,2 % / 10,3 %. Each rate is a
// contribution row of its own, assessed as the documents carry it (PIS
// 43,00, COFINS 202,00), and the file writes one M210 and one M610 per rate;
// recalculated, the same.
TEST_F(EFDContribuicoes, EachDifferentiatedRateIsAssessedAndWrittenApart) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    struct TRestaurar {
        db::TIBDatabase& bd;
        ~TRestaurar() {
            Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = 9013",
                          "delete from NOTASFISCAIS where ID_NOTAFISCAL = 9013"});
        }
    } restaurar{bd};
    auto linha = [](int item, const char* pis, const char* cofins) {
        const double p = rtl::TextToNumber(pis), c = rtl::TextToNumber(cofins);
        return rtl::Format("insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, QUANTIDADE, "
                           "VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, CFOP, ICMS_CST, PIS_CST, PIS, PIS_BASECALC, "
                           "VALOR_PIS, COFINS_CST, COFINS, COFINS_BASECALC, VALOR_COFINS, SOMAR_TOTAL) values (9013, %d, "
                           "'1001', 'ARROZ', 'UN', 100, 10, 1000, 0, 5102, '040', '02', %s, 1000, %s, '02', %s, 1000, "
                           "%s, 1)",
                           {item, pis, rtl::NumberToText(p * 10), cofins, rtl::NumberToText(c * 10)});
    };
    Executar(bd, {"insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, DATASAIDA, "
                  "SITUACAO, VALOR_TOTAL_NOTA, VALOR_TOTAL_PRODUTOS, TIPO_PAGAMENTO, CODIGO_DESTINATARIO, NFE_CHAVE) "
                  "values (9013, 13, '55', '1', 'S', '2025-01-29', '2025-01-29', 0, 2000, 2000, 0, " +
                      std::to_string(mes->ClienteDF) + ", '" +
                      MontarChaveAcesso(53, rtl::EncodeDate(2025, 1, 29), "12345678000195", 1, 13, 1, 13, 55) + "')",
                  linha(1, "2.1", "9.9"), linha(2, "2.2", "10.3")});
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    auto apurado = [&](int imposto) {
        return Valor(bd, "select list(D.ALIQUOTA || ' ' || D.BASE_CALCULO || ' ' || D.VALOR_BRUTO_CONTRIB, '; ') from "
                         "(select ALIQUOTA, BASE_CALCULO, VALOR_BRUTO_CONTRIB from APURACAO_PIS_DET_DEBITOS where "
                         "COD_CONTRIB_SOCIAL = '02' and ID = (select ID from APURACAO_PIS_COFINS where IMPOSTO = " +
                         std::to_string(imposto) + " and DATA_INICIAL = '2025-01-01') order by ALIQUOTA) D");
    };
    EXPECT_EQ(apurado(0), "2.1000 1000.00 21.00; 2.2000 1000.00 22.00");
    EXPECT_EQ(apurado(1), "9.9000 1000.00 99.00; 10.3000 1000.00 103.00");
    ASSERT_EQ(Gerar(pasta, true), "");
    Verificar(Arquivo(), "aliquotas-diferenciadas-" + rtl::ExtractFileName(Arquivo()));
    const std::string bytes = rtl::ReadFileBytes(Arquivo());
    for (const auto& [registro, aliquotas] :
         {std::pair{"M210", std::vector<std::string>{"2,1000", "2,2000"}},
          std::pair{"M610", std::vector<std::string>{"9,9000", "10,3000"}}}) {
        std::vector<std::string> doCodigo;
        for (const std::string& l : teste::LinhasDoRegistro(bytes, registro))
            if (l.rfind(std::string("|") + registro + "|02|", 0) == 0) doCodigo.push_back(l);
        ASSERT_EQ(doCodigo.size(), 2u) << registro << "\n" << bytes;
        for (size_t i = 0; i < 2; ++i)
            EXPECT_NE(doCodigo[i].find("|1000,00|"), std::string::npos) << doCodigo[i];
        EXPECT_NE(doCodigo[0].find("|" + aliquotas[0] + "|"), std::string::npos) << doCodigo[0];
        EXPECT_NE(doCodigo[1].find("|" + aliquotas[1] + "|"), std::string::npos) << doCodigo[1];
    }
    // Assessed again, the same rows.
    teste::ExcluirApuracoesPisCofins(bd, 2025, 1);
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    EXPECT_EQ(apurado(0), "2.1000 1000.00 21.00; 2.2000 1000.00 22.00");
}

// An assessment stored before the rows were kept per rate: the schema's
// step keys each credit and contribution row by its rate and gives the rows
// below each (the credit's base detail and adjustments, the contribution's
// cooperative exclusions and adjustments) their row's rate; the assessment
// window reads them as before, each below its own row. The database is a
// new one with the step's tables put back as they were before it (a
// database made at an earlier step would not take today's definitions).
TEST(EsquemaApuracaoPisCofins, AStoredAssessmentKeepsItsRowsBelowTheirRate) {
    db::TIBDatabase antiga;
    teste::CriarBaseTeste(antiga, "apuracao-por-aliquota.fdb");
    const int passo = std::stoi(Valor(antiga, "select PASSO from GERAL_ESQUEMA where NOME = '953_apuracao_pis_aliquotas'"));
    for (const std::string& sql : std::vector<std::string>{
             "alter table APURACAO_PIS_DET_CREDITOS drop constraint PK_APURACAO_PIS_DET_CREDITOS",
             "alter table APURACAO_PIS_DET_CREDITOS drop ALIQUOTA",
             "alter table APURACAO_PIS_DET_CREDITOS add constraint PK_APURACAO_PIS_DET_CREDITOS primary key (ID, "
             "TIPO_CREDITO, NATUREZA_CREDITO, CST)",
             "alter table APURACAO_PIS_SOC_COOP drop constraint PK_APURACAO_PIS_SOC_COOP",
             "alter table APURACAO_PIS_SOC_COOP drop ALIQUOTA",
             "alter table APURACAO_PIS_SOC_COOP add constraint PK_APURACAO_PIS_SOC_COOP primary key (ID, "
             "COD_CONTRIB_SOCIAL, TIPO_COOPERATIVA)",
             "alter table AJUSTES_PIS_CRED drop ALIQUOTA", "alter table AJUSTES_PIS_DEB drop ALIQUOTA",
             "alter table APURACAO_PIS_COFINS_CREDITOS drop constraint PK_APURACAO_PIS_COFINS_CREDITOS",
             "alter table APURACAO_PIS_COFINS_CREDITOS alter ALIQUOTA drop not null",
             "alter table APURACAO_PIS_COFINS_CREDITOS add constraint PK_APURACAO_PIS_COFINS_CREDITOS primary key (ID, "
             "TIPO_CREDITO)",
             "alter table APURACAO_PIS_DET_DEBITOS drop constraint PK_APURACAO_PIS_DET_DEBITOS",
             "alter table APURACAO_PIS_DET_DEBITOS alter ALIQUOTA drop not null",
             "alter table APURACAO_PIS_DET_DEBITOS add constraint PK_APURACAO_PIS_DET_DEBITOS primary key (ID, "
             "COD_CONTRIB_SOCIAL)",
             "delete from GERAL_ESQUEMA where PASSO = " + std::to_string(passo)})
        Executar(antiga, {sql});
    Executar(antiga, {
        "insert into APURACAO_PIS_COFINS (ID, DATA_INICIAL, DATA_FINAL, IMPOSTO, VALOR_BRUTO_CONTRIB_NCUM) values "
        "(77, '2024-11-01', '2024-11-30', 0, 16.5)",
        "insert into APURACAO_PIS_COFINS_CREDITOS (ID, TIPO_CREDITO, BASE_CALCULO, ALIQUOTA, VALOR_CREDITO) values "
        "(77, '101', 1000, 1.65, 16.5)",
        "insert into APURACAO_PIS_COFINS_CREDITOS (ID, TIPO_CREDITO, BASE_CALCULO, ALIQUOTA, VALOR_CREDITO) values "
        "(77, '102', 100, 2.1, 2.1)",
        "insert into APURACAO_PIS_DET_CREDITOS (ID, TIPO_CREDITO, NATUREZA_CREDITO, CST, BASE_CALCULO) values (77, "
        "'101', '01', '50', 1000)",
        "insert into APURACAO_PIS_DET_CREDITOS (ID, TIPO_CREDITO, NATUREZA_CREDITO, CST, BASE_CALCULO) values (77, "
        "'102', '01', '50', 100)",
        "insert into AJUSTES_PIS_CRED (ID, TIPO_CREDITO, ITEM, TIPO_AJUSTE, VALOR_AJUSTE, COD_AJUSTE) values (77, '102', "
        "1, 1, 1, '03')",
        "insert into APURACAO_PIS_DET_DEBITOS (ID, COD_CONTRIB_SOCIAL, VALOR_TOTAL, BASE_CALCULO, ALIQUOTA, "
        "VALOR_BRUTO_CONTRIB) values (77, '02', 1000, 1000, 2.1, 21)",
        "insert into APURACAO_PIS_SOC_COOP (ID, COD_CONTRIB_SOCIAL, TIPO_COOPERATIVA, BASE_CALCULO_ANTES_EXC) values "
        "(77, '02', '01', 100)",
        "insert into AJUSTES_PIS_DEB (ID, COD_CONTRIB_SOCIAL, ITEM, TIPO_AJUSTE, VALOR_AJUSTE, COD_AJUSTE) values (77, "
        "'02', 2, 0, 0, '05')",
    });
    EXPECT_EQ(AtualizarBaseDados(antiga), 1);
    EXPECT_EQ(Valor(antiga, "select count(*) from GERAL_ESQUEMA where PASSO = " + std::to_string(passo)), "1");
    for (const auto& [tabela, esperado] :
         {std::pair{"APURACAO_PIS_DET_CREDITOS", "101 1.6500; 102 2.1000"}, std::pair{"AJUSTES_PIS_CRED", "102 2.1000"},
          std::pair{"APURACAO_PIS_SOC_COOP", "02 2.1000"}, std::pair{"AJUSTES_PIS_DEB", "02 2.1000"}}) {
        const std::string codigo = std::string(tabela).find("DEB") != std::string::npos ||
                                           std::string(tabela).find("COOP") != std::string::npos
                                       ? "COD_CONTRIB_SOCIAL"
                                       : "TIPO_CREDITO";
        EXPECT_EQ(Valor(antiga, "select list(trim(" + codigo + ") || ' ' || ALIQUOTA, '; ') from (select " + codigo +
                                    ", ALIQUOTA from " + tabela + " where ID = 77 order by 1)"),
                  esperado)
            << tabela;
    }
    // A second row of type 101 at another rate now has a place of its own.
    Executar(antiga, {"insert into APURACAO_PIS_COFINS_CREDITOS (ID, TIPO_CREDITO, BASE_CALCULO, ALIQUOTA) values (77, "
                      "'101', 10, 2.2)"});
    auto dm = teste::NovoModulo<TDMApuracaoPisCofins>(antiga);
    dm->SetImposto(0);
    ASSERT_TRUE(dm->Localizar("ID", "77"));
    db::TDataSet& d = dm->dstDetCreditos;
    std::string lidos;
    for (d.First(); !d.Eof(); d.Next())
        lidos += rtl::Trim(d.FieldByName("TIPO_CREDITO")->AsString()) + " " + d.FieldByName("ALIQUOTA")->AsString() + ";";
    EXPECT_EQ(lidos, "101 1,65;102 2,1;");
}

// January's first purchase line of each group of credit CSTs: its credit
// in block M of the types its CST gives (the apportioned one by the month's
// revenue, all of it taxed in the domestic market), none for an
// acquisition without credit; the checker agrees, and block M read on its
// own details the line's base under those types alone.
TEST_F(EFDContribuicoes, EachGroupOfCreditCSTsGivesItsCreditsInBlockM) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string r54 = teste::Valor(bd, "select ID_R54 from ITCOMPRA where ITEM = 1 and NUMPEDIDO = " +
                                                 std::to_string(mes->Compras[0]));
    struct TRestaurar {
        db::TIBDatabase& bd;
        std::string r54;
        ~TRestaurar() {
            Executar(bd, {"update SINTEGRA_R54 set CST_PIS = '50', CST_COFINS = '50' where ID_R54 = " + r54});
        }
    } restaurar{bd, r54};
    const struct {
        const char* cst;
        std::vector<std::string> tipos;   // the M100 whose M105 carry the CST
    } casos[] = {{"51", {"201"}}, {"52", {"301"}}, {"56", {"101"}}, {"61", {"207"}}, {"66", {"107"}}, {"70", {}},
                 {"98", {}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cst);
        Executar(bd, {std::string("update SINTEGRA_R54 set CST_PIS = '") + c.cst + "', CST_COFINS = '" + c.cst +
                      "' where ID_R54 = " + r54});
        teste::ExcluirApuracoesPisCofins(bd, 2025, 1);
        teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
        rtl::DeleteFile(Arquivo());
        ASSERT_EQ(Gerar(pasta, true), "");
        Verificar(Arquivo(), std::string("cst") + c.cst + "-" + rtl::ExtractFileName(Arquivo()));
        // The file read on its own: the C170 of the line, and block M.
        const auto linhas = rtl::SplitString(rtl::ReadFileBytes(Arquivo()), "\r\n");
        std::string base, tipo;
        std::vector<std::string> tipos;
        double detalhado = 0;
        for (const std::string& l : linhas) {
            const auto f = rtl::SplitString(l.size() > 2 ? l.substr(1, l.size() - 2) : "", "|");
            if (f.empty()) continue;
            if (f[0] == "C170" && f.size() > 25 && f[24] == c.cst) base = f[25];
            if (f[0] == "M100") tipo = f[1];
            if (f[0] == "M105" && f[2] == c.cst) {
                if (std::find(tipos.begin(), tipos.end(), tipo) == tipos.end()) tipos.push_back(tipo);
                detalhado += std::stod(rtl::StringReplace(f[6], ",", ".", rtl::rfReplaceAll));
            }
        }
        ASSERT_FALSE(base.empty()) << "the C170 of CST " << c.cst;
        EXPECT_EQ(tipos, c.tipos);
        EXPECT_NEAR(detalhado, c.tipos.empty() ? 0 : std::stod(rtl::StringReplace(base, ",", ".", rtl::rfReplaceAll)),
                    0.005);
    }
}

// A consumer note's sale at CST 06 (rate zero) of a product without its
// revenue nature: the file would say |M410|000|; it stops, naming the
// product. With the nature in the product's register, M410 and M810 carry
// it; the checker refuses the code 000.
TEST_F(EFDContribuicoes, ARevenueWithoutContributionNeedsItsNature) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    struct TRestaurar {
        db::TIBDatabase& bd;
        ~TRestaurar() {
            Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = 9012",
                          "delete from NOTASFISCAIS where ID_NOTAFISCAL = 9012",
                          "update PRODUTOS set PIS_NATUREZA_RECEITA = null, COFINS_NATUREZA_RECEITA = null where "
                          "CODIGO = '1002'"});
        }
    } restaurar{bd};
    Executar(bd, {"insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, DATASAIDA, "
                  "SITUACAO, VALOR_TOTAL_NOTA, TIPO_PAGAMENTO) values (9012, 8, '02', '1', 'S', '2025-01-29', "
                  "'2025-01-29', 0, 400, 0)",
                  "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, QUANTIDADE, "
                  "VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, CFOP, PIS_CST, PIS, PIS_BASECALC, VALOR_PIS, "
                  "COFINS_CST, COFINS, COFINS_BASECALC, VALOR_COFINS, SOMAR_TOTAL) values (9012, 1, '1002', 'FEIJAO', "
                  "'UN', 40, 10, 400, 0, 5102, '06', 0, 0, 0, '06', 0, 0, 0, 1)"});
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    const std::string descricao = teste::Valor(bd, "select DESCRICAO from PRODUTOS where CODIGO = '1002'");
    EXPECT_EQ(Gerar(pasta, false), "A receita do CST 06 do PIS de 01/2025 não tem a natureza da receita (M410): produto "
                                   "1002 - " + descricao + ".\r\rInforme a natureza da receita do PIS no cadastro do "
                                   "produto, recalcule a apuração e gere o arquivo novamente.");
    EXPECT_FALSE(rtl::FileExists(Arquivo()));
    Executar(bd, {"update PRODUTOS set PIS_NATUREZA_RECEITA = '101', COFINS_NATUREZA_RECEITA = '101' where CODIGO = "
                  "'1002'"});
    teste::ExcluirApuracoesPisCofins(bd, 2025, 1);
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    ASSERT_EQ(Gerar(pasta, true), "");
    Verificar(Arquivo(), "natureza-" + rtl::ExtractFileName(Arquivo()));
    const std::string bytes = rtl::ReadFileBytes(Arquivo());
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "M410"), std::vector<std::string>{"|M410|101|400,00|||"});
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "M810"), std::vector<std::string>{"|M810|101|400,00|||"});
    std::string errado = bytes;
    errado.replace(errado.find("|M410|101|"), 10, "|M410|000|");
    rtl::WriteFileBytes(pasta + "/errado.txt", errado);
    int codigo = 0;
    const std::string q = teste::VerificarEFD(pasta + "/errado.txt", codigo);
    EXPECT_NE(q.find("M410 com natureza da receita '000', que a tabela da receita não tem"), std::string::npos) << q;
    // And a revenue without contribution apart from the documents'.
    errado = bytes;
    errado.replace(errado.find("|M400|06|400,00|"), 16, "|M400|06|300,00|");
    rtl::WriteFileBytes(pasta + "/errado.txt", errado);
    const std::string q2 = teste::VerificarEFD(pasta + "/errado.txt", codigo);
    EXPECT_NE(q2.find("M400 do CST 06: receita 300.00, os documentos do arquivo somam 400.00"), std::string::npos) << q2;
}

// The layout holds a participant's CNPJ in 14 digits: the month's supplier
// of a CNPJ of the alphanumeric form stops the file naming the register and
// the participant, and no file is written; its digits alone (another
// document) are never written in its place.
TEST_F(EFDContribuicoes, AnAlphanumericCnpjStopsTheFileNamingItsRegister) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string fornecedor =
        teste::Valor(bd, "select FORNECEDOR from COMPRAS where NUMPEDIDO = " + std::to_string(mes->Compras[0]));
    ASSERT_FALSE(fornecedor.empty());
    ASSERT_EQ(teste::Valor(bd, "select TIPO_PESSOA from PESSOAS where CODIGO = " + fornecedor), "J");
    const std::string documento = teste::Valor(bd, "select CPF_CNPJ from PESSOAS where CODIGO = " + fornecedor);
    Executar(bd, {"update PESSOAS set CPF_CNPJ = '12.ABC.345/01DE-35' where CODIGO = " + fornecedor});
    struct TRestaurar {
        db::TIBDatabase& bd;
        std::string sql;
        ~TRestaurar() { Executar(bd, {sql}); }
    } restaurar{bd, "update PESSOAS set CPF_CNPJ = '" + documento + "' where CODIGO = " + fornecedor};
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    EXPECT_EQ(Gerar(pasta, false), "O CNPJ 12.ABC.345/01DE-35 (0150: Participante " + fornecedor + " - " +
                                       teste::Valor(bd, "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = " +
                                                            fornecedor) +
                                       ") é alfanumérico, e o leiaute do EFD-Contribuições só admite CPF/CNPJ de "
                                       "dígitos: o arquivo não foi gravado.");
    EXPECT_FALSE(rtl::FileExists(Arquivo()));
}

// A party a file cannot declare (no address, no CPF/CNPJ, a CNPJ of letters
// where the layout holds digits) stops every file of the dialog's list
// through one refusal naming the party and what it lacks, no file written;
// never its records dropped, written without it or under its digits alone.
TEST_F(EFDContribuicoes, EveryFileRefusesAPartyItCannotDeclareNamingIt) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string fornecedor = std::to_string(mes->Fornecedor);
    const std::string nome = Valor(bd, "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = " + fornecedor);
    const std::string endereco = Valor(bd, "select ENDERECO from PESSOAS where CODIGO = " + fornecedor);
    const std::string documento = Valor(bd, "select CPF_CNPJ from PESSOAS where CODIGO = " + fornecedor);
    ASSERT_FALSE(endereco.empty());
    ASSERT_FALSE(documento.empty());
    struct TRestaurar {
        db::TIBDatabase& bd;
        std::string sql;
        ~TRestaurar() { Executar(bd, {sql}); }
    } restaurar{bd, "update PESSOAS set ENDERECO = " + endereco + ", CPF_CNPJ = '" + documento +
                        "' where CODIGO = " + fornecedor};
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    std::vector<std::string> arquivos;
    PeloMenu([&](TdlgArquivosFiscais& d) {
        for (int i = 0; i < d.cbArquivoFiscal->Items().Count(); ++i) arquivos.push_back(d.cbArquivoFiscal->Items()[i]);
    });
    ASSERT_EQ(arquivos.size(), 3u);
    const std::string participante = "Participante " + fornecedor + " - " + nome;
    const struct {
        const char* caso;
        std::string sql;
        std::vector<std::string> mensagem;  // the pieces of the refusal, in order
    } casos[] = {
        {"no address", "update PESSOAS set ENDERECO = null where CODIGO = " + fornecedor,
         {participante, ": falta", "o endereço com ", ", que o registro ", " exige de um participante",
          ". Complete o seu cadastro e gere o arquivo novamente."}},
        {"no CPF/CNPJ", "update PESSOAS set CPF_CNPJ = null where CODIGO = " + fornecedor,
         {participante, ": falta o CPF/CNPJ, que o registro ", " exige de um participante do Brasil. Complete o seu "
          "cadastro e gere o arquivo novamente."}},
        {"a CNPJ of letters", "update PESSOAS set CPF_CNPJ = '12.ABC.345/01DE-35' where CODIGO = " + fornecedor,
         {"O CNPJ 12.ABC.345/01DE-35 (", ": " + participante, ") é alfanumérico, e o leiaute do ",
          " só admite CPF/CNPJ de dígitos: o arquivo não foi gravado."}},
    };
    for (int arquivo = 0; arquivo < static_cast<int>(arquivos.size()); ++arquivo)
        for (const auto& c : casos) {
            SCOPED_TRACE(arquivos[arquivo] + ": " + c.caso);
            Executar(bd, {c.sql});
            const std::string erro = Gerar(pasta, false, {}, arquivo);
            size_t em = 0;
            for (const std::string& parte : c.mensagem) {
                em = erro.find(parte, em);
                ASSERT_NE(em, std::string::npos) << "\"" << parte << "\" in \"" << erro << "\"";
                em += parte.size();
            }
            EXPECT_EQ(em, erro.size()) << erro;
            EXPECT_TRUE(rtl::FindFiles(pasta, "*.txt").empty());
            Executar(bd, {restaurar.sql});
        }
}

TEST_F(EFDContribuicoes, NoAccountantOrAFailedWriteGivesNoFile) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    Executar(bd, {"update CONTABILISTA set EMPRESA = 2"});
    struct TRestaurar {
        db::TIBDatabase& bd;
        ~TRestaurar() { Executar(bd, {"update CONTABILISTA set EMPRESA = 1"}); }
    } restaurar{bd};
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    EXPECT_EQ(Gerar(pasta, false), "Contabilista não cadastrado");
    EXPECT_FALSE(rtl::FileExists(Arquivo()));
    Executar(bd, {"update CONTABILISTA set EMPRESA = 1"});
    // The file cannot be written (a folder stands in its place): retry
    // declined, no success box.
    rtl::ForceDirectories(Arquivo());
    EXPECT_EQ(Gerar(pasta, false, {{"Tentar novamente?", ui::mrNo}}), "");
    EXPECT_TRUE(rtl::DirectoryExists(Arquivo()));
    std::string log;
    for (const std::string& l : Log()) log += l + "\n";
    EXPECT_NE(log.find("----- Geração cancelada ------"), std::string::npos) << log;
}

TEST_F(EFDContribuicoes, TheOptionsAndTheBranchList) {
    PeloMenu([&](TdlgArquivosFiscais& d) {
        Escolher(d, pasta);
        auto* f = dynamic_cast<TFrameSPEDPISCofins0000*>(d.FindComponent("FrameSPEDPISCofins0000"));
        ASSERT_NE(f, nullptr);
        // A new INI: incidence, method and type 0, the option ticked.
        EXPECT_EQ(f->cbIncidencia->ItemIndex(), 0);
        EXPECT_EQ(f->cbMetodoApropriacao->ItemIndex(), 0);
        EXPECT_TRUE(f->chkGerarDoctoSRecOuCred->Checked());
        EXPECT_FALSE(f->edNumRecibo->Enabled());
#ifdef QUARV_TESTE_QT
        // Every item of the three lists shows whole, the dialog widened for them.
        for (ui::TComboBox* c : {f->cbIncidencia, f->cbMetodoApropriacao, f->cbTipoContribuicao})
            for (int i = 0; i < c->Items().Count(); ++i) {
                c->SetItemIndex(i);
                ui::Application().ProcessMessages();
                EXPECT_EQ(ui::qt::UnknownLayoutFaults(d), std::vector<std::string>{}) << c->Items()[i];
            }
#endif
        f->cbTipoEscrituracao->SetItemIndex(1);
        f->cbTipoEscrituracaoChange();
        EXPECT_TRUE(f->edNumRecibo->Enabled());
        f->cbIncidencia->SetItemIndex(1);
        f->cbIncidenciaChange();
        EXPECT_FALSE(f->cbMetodoApropriacao->Enabled());
        EXPECT_EQ(f->cbMetodoApropriacao->ItemIndex(), -1);
        f->cbTipoContribuicao->SetItemIndex(1);
        f->chkGerarDoctoSRecOuCred->SetChecked(false);
        EXPECT_EQ(dialogs->Pending(), 0u) << "unchecking shows nothing";
        dialogs->ExpectMessage("Não devem ser informados documentos fiscais", ui::mrOk, ui::mtWarning);
        f->chkGerarDoctoSRecOuCred->SetChecked(true);
        f->SalvarOpcoes();

        // "&Dados Filiais": three branches, the last removed.
        dialogs->ExpectModal("dlgListaDBFiliais", [&](ui::TCustomForm& j) {
            auto& l = dynamic_cast<TdlgListaDBFiliais&>(j);
            for (const char* c : {"servidor:/dados/loja1.fdb", "servidor:/dados/loja2.fdb", "x"}) {
                dialogs->ExpectInput("Informe a string de conexão para o banco de dados:", c);
                ui::TKey k = ui::VK_INSERT;
                l.dbList->OnKeyDown(l.dbList, k, {});
            }
            Retratar(j, "dlgListaDBFiliais");
            l.dbList->SetItemIndex(2);
            EXPECT_EQ(l.dbList->ItemIndex(), 2);
            EXPECT_EQ(l.dbList->Count(), 3);
            ui::TKey k = ui::VK_DELETE;
            l.dbList->OnKeyDown(l.dbList, k, {});
            l.dbList->SetItemIndex(1);
            dialogs->ExpectInput("Informe a string de conexão para o banco de dados:", "servidor:/dados/loja3.fdb");
            l.dbList->OnDblClick(l.dbList);
            l.btnOk->Click();
        });
        f->BitBtn1->Click();
    });
    rtl::TIniFile ini(ArquivoIniUsuario());
    EXPECT_EQ(ini.ReadInteger("EFD Contribuições", "IncidenciaTributaria", -1), 1);
    EXPECT_EQ(ini.ReadInteger("EFD Contribuições", "MetodoApropriacao", -1), 255);
    EXPECT_EQ(ini.ReadInteger("EFD Contribuições", "TipoContribuicao", -1), 1);
    EXPECT_EQ(ini.ReadInteger("DBFiliais", "DBCount", -1), 2);
    EXPECT_EQ(ini.ReadString("DBFiliais", "CaminhoBD1", ""), "servidor:/dados/loja3.fdb");
}

TEST(EFDContribuicoesConsultas, TheC481HandlerAndTheLookups) {
    struct {
        const char* cst;
        bool base, aliquota, quantidade, aliquotaQuantidade;
    } casos[] = {{"03", true, true, false, false}, {"01", false, false, true, true}, {"07", true, true, true, true}};
    for (const auto& c : casos) {
        efd::TRegistroC481 r;
        r.CST_PIS = efd::TextoParaCstPis(c.cst);
        bool b = false, a = false, q = false, aq = false, v = false;
        TDMSPEDPISCofins::SPEDEventsBloco_CBeforeWriteRegistroC481(r, b, a, q, aq, v);
        EXPECT_EQ((std::vector<bool>{b, a, q, aq, v}),
                  (std::vector<bool>{c.base, c.aliquota, c.quantidade, c.aliquotaQuantidade, false}))
            << c.cst;
    }
    TRegistrosAnaliticosNFCe l;
    l.push_back({5102, "01", "01", 1.65, 7.6, {}, {}, {}, {}, {}, {}});
    EXPECT_EQ(LocalizarRegistroAnaliticoNFCe(l, 5102, "01", 1.650000000000001, "01", 7.6), 0);
    EXPECT_EQ(LocalizarRegistroAnaliticoNFCe(l, 5102, "01", 1.6500000001, "01", 7.6), -1);
    EXPECT_EQ(LimparTexto("  linha 1\r\nlinha 2  ", 255), "linha 1 linha 2");
    EXPECT_EQ(LimparTexto("abcdef", 3), "abc");
}

TEST_F(EFDContribuicoes, ConsumerNotesAcquisitionsAndEnergyBillsOfFebruary) {
    // February: consumer-sale notes 1, 2 (cancelled), 3 and 5 of one day; an
    // acquisition documented by a consumer coupon (2D) and an energy bill (06).
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string f = std::to_string(mes->Fornecedor);
    std::vector<std::string> sql;
    for (int n : {1, 2, 3, 5}) {
        const std::string id = std::to_string(9000 + n), num = std::to_string(n);
        sql.push_back("insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, DATASAIDA, "
                      "SITUACAO, VALOR_TOTAL_NOTA, TIPO_PAGAMENTO) values (" + id + ", " + num + ", '02', '1', 'S', "
                      "'2025-02-03', '2025-02-03', " + (n == 2 ? "1" : "0") + ", 10, 0)");
        sql.push_back("insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, QUANTIDADE, "
                      "VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, CFOP, PIS_CST, PIS, PIS_BASECALC, VALOR_PIS, "
                      "COFINS_CST, COFINS, COFINS_BASECALC, VALOR_COFINS, SOMAR_TOTAL) values (" + id + ", 1, '1001', "
                      "'ARROZ', 'UN', 1, 10, 10, 0, 5102, '01', 1.65, 10, 0.17, '01', 7.6, 10, 0.76, 1)");
    }
    for (const auto& [pedido, modelo] : {std::pair<int, const char*>{9101, "2D"}, {9102, "06"}}) {
        const std::string p = std::to_string(pedido);
        sql.push_back(std::string("insert into SINTEGRA_R50M (ID_R50M, MODELO, SERIE, SITUACAO) values (") + p + ", '" +
                      modelo + "', '1', 0)");
        sql.push_back("insert into SINTEGRA_R50D (ID_R50M, CFOP, ALIQUOTA, VALOR_TOTAL, BASECALC_ICMS, VALOR_ICMS, "
                      "VALOR_PIS, VALOR_COFINS) values (" + p + ", 1253, 0, 200, 0, 0, 3.30, 15.20)");
        sql.push_back("insert into SINTEGRA_R54 (ID_R54, ID_R50M, CFOP, ALIQUOTA, VALOR_TOTAL, CST_PIS, BASECALC_PIS, "
                      "VALOR_PIS, CST_COFINS, BASECALC_COFINS, VALOR_COFINS) values (" + p + ", " + p + ", 1253, 0, 200, "
                      "'50', 200, 3.30, '50', 200, 15.20)");
        sql.push_back("insert into COMPRAS (NUMPEDIDO, TIPO, TIPO_NOTA_FISCAL, FORNECEDOR, NOTAFISCAL, DATAFATURA, "
                      "DATAENTRADA, SUBTOTAL, ID_R50M, NATUREZA_BC_CREDITO) values (" + p + ", 'CP', 1, " + f + ", " + p +
                      ", '2025-02-05', '2025-02-06', 200, " + p + ", '04')");
        sql.push_back("insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, "
                      "VALORTOTAL, CFOP, PIS, COFINS, ID_R54) values (" + p + ", 1, '1002', 1, 'UN', 1, 200, 200, 1253, "
                      "1.65, 7.6, " + p + ")");
    }
    Executar(bd, sql);
    teste::ApurarPisCofins(bd, *dialogs, 2025, 2);
    struct TRestaurar {
        db::TIBDatabase& bd;
        ~TRestaurar() {
            Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL between 9001 and 9005",
                          "delete from NOTASFISCAIS where ID_NOTAFISCAL between 9001 and 9005",
                          "delete from ITCOMPRA where NUMPEDIDO in (9101, 9102)",
                          "delete from COMPRAS where NUMPEDIDO in (9101, 9102)",
                          "delete from SINTEGRA_R50M where ID_R50M in (9101, 9102)"});
        }
    } restaurar{bd};
    PeloMenu([&](TdlgArquivosFiscais& d) {
        Escolher(d, pasta);
        d.cbMes->SetItemIndex(1);
        dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
        dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation);
        d.btnGerarClick();
    });
    const std::string arquivo = pasta + "/EFDCONTRIBUICOES_12345678000195_202502.txt";
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    Verificar(arquivo, rtl::ExtractFileName(arquivo));
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "C380"), (std::vector<std::string>{"|C380|02|03022025|03022025|000001|000003|30,00|10,00|",
                                                                  "|C380|02|03022025|03022025|000005|000005|10,00|0,00|"}));
    const auto c381 = teste::LinhasDoRegistro(bytes, "C381");
    ASSERT_EQ(c381.size(), 2u) << "notes 1 and 3 summed, the cancelled one left out";
    EXPECT_EQ(c381[0].substr(0, 28), "|C381|01|1001|20,00|20,00|1,");
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "C385").size(), 2u);
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "C395").size(), 1u) << bytes;
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "C396").size(), 1u);
    const auto c500 = teste::LinhasDoRegistro(bytes, "C500");
    ASSERT_EQ(c500.size(), 1u);
    // |C500|COD_PART|COD_MOD|COD_SIT|SER|SUB|NUM_DOC|: no sub-series, nothing.
    std::vector<std::string> campos;
    for (size_t i = 1, j; (j = c500[0].find('|', i)) != std::string::npos; i = j + 1)
        campos.push_back(c500[0].substr(i, j - i));
    ASSERT_GE(campos.size(), 7u) << c500[0];
    EXPECT_EQ(campos[5], "") << c500[0];
    // The participants' country as SPED Fiscal writes it.
    for (const std::string& l : teste::LinhasDoRegistro(bytes, "0150"))
        EXPECT_NE(l.find("|01058|"), std::string::npos) << l;
    const auto c501 = teste::LinhasDoRegistro(bytes, "C501");
    ASSERT_EQ(c501.size(), 1u);
    EXPECT_EQ(c501[0].substr(0, 25), "|C501|50|200,00|04|200,00");
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "C505").size(), 1u);
}

TEST_F(EFDContribuicoes, AMonthWithoutDocumentsHasNoC010) {
    PeloMenu([&](TdlgArquivosFiscais& d) {
        Escolher(d, pasta);
        d.cbMes->SetItemIndex(2);
        dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
        dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation);
        d.btnGerarClick();
    });
    const std::string bytes = rtl::ReadFileBytes(pasta + "/EFDCONTRIBUICOES_12345678000195_202503.txt");
    // Nothing to assess: its block M goes without data.
    Verificar(pasta + "/EFDCONTRIBUICOES_12345678000195_202503.txt", "EFDCONTRIBUICOES_12345678000195_202503.txt");
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "M001"), std::vector<std::string>{"|M001|1|"});
    EXPECT_TRUE(teste::LinhasDoRegistro(bytes, "C010").empty());
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "C001"), std::vector<std::string>{"|C001|1|"});
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "0140").size(), 1u);
}
