// The fiscal files dialog from the main menu, its SPED Fiscal options and the
// inventory's product picker, on the fixture month.
#include "business/declarations/ArquivosFiscaisDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <cstdio>
#include <map>
#include <tuple>

#include "business/declarations/ApuracaoICMS.h"
#include "business/declarations/ApuracaoICMSDados.h"
#include "business/declarations/CupomFiscal.h"
#include "business/declarations/CupomFiscalDados.h"
#include "business/declarations/DadosSPED.h"
#include "business/declarations/DadosSintegra.h"
#include "business/declarations/ArquivosFiscaisTeste.h"
#include "business/declarations/CamposDelimitados.h"
#include "business/declarations/MesFiscalTeste.h"
#include "business/declarations/SPEDFiscal0000Frame.h"
#include "business/declarations/SelecionarProdutosDialog.h"
#include "business/declarations/SelecoesSPED.h"
#include "business/declarations/Sintegra10Frame.h"
#include "business/purchases/DadosCompras.h"
#include "business/tax/TipoAjusteICMSDados.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/BotoesEdicaoPeqFrame.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "framework/CadastroTeste.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Backend.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/EditButtons.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "registers/CidadesDados.h"
#include "registers/PaisesDados.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;
using rtl::EncodeDate;

namespace {

std::string Verificar(const std::string& arquivo, int& codigo) { return teste::VerificarSPED(arquivo, codigo); }

// The lines of a file whose register is one of the codes.
std::vector<std::string> Linhas(const std::string& texto, std::initializer_list<const char*> registros) {
    std::vector<std::string> r;
    size_t i = 0, j;
    while ((j = texto.find("\r\n", i)) != std::string::npos) {
        const std::string l = texto.substr(i, j - i);
        for (const char* reg : registros)
            if (l.rfind(std::string("|") + reg + "|", 0) == 0) r.push_back(l);
        i = j + 2;
    }
    return r;
}

// Statements run when the test ends, however it ends: what it changed put back.
struct TAoFim {
    db::TIBDatabase& bd;
    std::vector<std::string> sql;
    ~TAoFim() { Executar(bd, sql); }
};

// The ST assessment of a month of 2025 in DF, recalculated from its notes and
// its ICMS to pay due on the 10th of the next month, saved as its window
// saves it: its debits and its ID.
std::pair<rtl::Currency, std::string> ApuracaoSTDoMes(db::TIBDatabase& bd, int Mes) {
    auto a = teste::NovoModulo<TDMApuracaoICMS>(bd);
    a->Novo();
    db::TDataSet& t = a->TabelaPrincipal;
    t.FieldByName("TIPO_APURACAO")->SetAsInteger(3);
    t.FieldByName("UF")->SetAsString("DF");
    teste::MesDaApuracao(t, 2025, Mes);
    a->RecalcularCreditos();
    a->RecalcularDebitos();
    const rtl::Currency debitos = t.FieldByName("TOTAL_DEBITOS")->AsCurrency();
    db::TDataSet& r = a->dstICMSRecolher;
    r.Append();
    r.FieldByName("OBRIGACAO")->SetAsString("002");
    r.FieldByName("VALOR")->SetAsCurrency(t.FieldByName("ICMS_RECOLHER")->AsCurrency());
    r.FieldByName("DATA_VENCIMENTO")->SetAsDateTime(EncodeDate(2025, Mes + 1, 10));
    r.FieldByName("CODIGO_RECEITA")->SetAsString("1325");
    r.Post();
    if (!a->Gravar()) throw rtl::Exception("A apuração do ICMS-ST não foi gravada");
    return {debitos, t.FieldByName("ID")->AsString()};
}

class ArquivosFiscais : public teste::TArquivosFiscaisTeste {
protected:
    ArquivosFiscais() : teste::TArquivosFiscaisTeste("sped") {}
    // SPED Fiscal of the month into the folder, confirmed.
    static void Escolher(TdlgArquivosFiscais& d, int mes, int ano, const std::string& destino) {
        d.cbArquivoFiscal->SetItemIndex(1);
        d.cbArquivoFiscalChange();
        d.cbMes->SetItemIndex(mes - 1);
        d.seAno->SetValue(ano);
        d.edDestino->SetText(destino);
    }
    std::string Arquivo(int mes_, int ano) const {
        return pasta + "/" + NomeArquivoSPEDFiscal(mes->CNPJ, EncodeDate(ano, mes_, 1));
    }
    // January's Sintegra confirmed and written, its success reported.
    void ConfirmarSintegra(TdlgArquivosFiscais& d) {
        dialogs->ExpectMessage("Layout: Sintegra\r\rMês: Janeiro\rAno: 2025\r\rDestino: " + pasta +
                                   "\r\rConfirma a geração do arquivo?",
                               ui::mrYes);
        dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation);
        d.btnGerarClick();
    }
    // January's Sintegra from the menu, its sample kept under the prefix and
    // accepted by the checker: its bytes.
    std::string SintegraDeJaneiro(const std::string& Amostra, const std::string& Pendentes = {});
    // The Sintegra of a month of 2025 from the menu, its sample kept under the
    // prefix and accepted by the checker (Pendentes: the notes its question
    // names, answered Yes): its bytes.
    std::string SintegraDoMes(int Mes, const std::string& Amostra, const std::string& Pendentes = {});
    // January's Sintegra through the dialog, stopped with the message given
    // and no file written.
    void SintegraDeJaneiroRecusado(const std::string& Mensagem);
    // January's file from the menu: the error's text, "(nenhum)" when the
    // success is reported.
    std::string GerarJaneiro(bool Sucesso) {
        std::string erro;
        PeloMenu([&](TdlgArquivosFiscais& d) {
            Escolher(d, 1, 2025, pasta);
            dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
            if (Sucesso) dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation);
            erro = teste::Erro([&] { d.btnGerarClick(); });
        });
        return erro;
    }
};

TEST_F(ArquivosFiscais, JanuaryFromTheMenuGivesTheFileOfTheMonth) {
    PeloMenu([&](TdlgArquivosFiscais& d) {
        EXPECT_EQ(d.Caption(), "Arquivos Fiscais (Sintegra, SPED)");
        Escolher(d, 1, 2025, pasta);
        EXPECT_EQ(d.ClientHeight(), 686);
        dialogs->ExpectMessage("Layout: EFD ICMS/IPI (SPED Fiscal)\r\rMês: Janeiro\rAno: 2025\r\rDestino: " + pasta +
                                   "\r\rConfirma a geração do arquivo?",
                               ui::mrYes);
        dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation);
        d.btnGerarClick();
    });
    const std::string arquivo = Arquivo(1, 2025);
    EXPECT_EQ(rtl::ExtractFileName(arquivo), "SPEDFISCAL_12345678000195_202501.txt");
    ASSERT_TRUE(rtl::FileExists(arquivo));
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    rtl::teste::GuardarAmostra("sped", rtl::ExtractFileName(arquivo), bytes);
    int codigo = 0;
    const std::string saida = Verificar(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;

    // The supplier, the three NF-e recipients (one the consumer in Goiás, who
    // also pays the issued CT-e) and the power company; not the consumer of
    // the NFC-e and the consumer note.
    const auto participantes = Linhas(bytes, {"0150"});
    ASSERT_EQ(participantes.size(), 5u);
    EXPECT_EQ(participantes[0], "|0150|" + std::to_string(mes->Fornecedor) +
                                    "|DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA|01058|77889900000166||110042490114|"
                                    "3550308||RUA DOS ATACADISTAS|100||BRAS|");
    for (const auto& l : participantes)
        EXPECT_EQ(l.find("|" + std::to_string(mes->Consumidor) + "|"), std::string::npos) << l;
    EXPECT_EQ(Linhas(bytes, {"0190"}), (std::vector<std::string>{"|0190|UN|UNIDADE|"}));
    const auto itens = Linhas(bytes, {"0200"});
    ASSERT_EQ(itens.size(), 3u);
    EXPECT_EQ(itens[0], "|0200|1001|ARROZ TIPO 1 5KG|||UN|00|10063021||10||20||");
    EXPECT_EQ(Linhas(bytes, {"0100"}),
              (std::vector<std::string>{"|0100|MARIA CONTADORA DE OLIVEIRA|52998224725|DF-012345||70307000|SCS QUADRA "
                                        "7|20||ASA SUL|06133224455||contabil@escritorio.test|5300108|"}));
    const auto documentos = Linhas(bytes, {"C100", "C170", "C190"});
    ASSERT_EQ(documentos.size(), 16u);
    EXPECT_EQ(documentos[3], "|C190|000|2102|12|2900|2900|348|0|0|0|0||");
    EXPECT_EQ(documentos[7], "|C190|000|2102|12|2365|2365|283,8|0|0|0|0||");
    EXPECT_EQ(documentos[4].substr(0, 30), "|C100|0|1|" + std::to_string(mes->Fornecedor) + "|55|00|1|000003102|");
    // The issued notes: the NF-e with their recipients, the NFC-e without one
    // and without ST, IPI, PIS and COFINS amounts; their ICMS is the debit.
    EXPECT_TRUE(rtl::StartsStr("|C100|1|0|" + std::to_string(mes->ClienteDF) + "|55|00|1|000000001|", documentos[8]))
        << documentos[8];
    EXPECT_EQ(documentos[9], "|C190|000|5102|20|917,6|917,6|183,52|0|0|0|0||");
    EXPECT_EQ(documentos[11], "|C190|000|6102|12|1586|1586|190,32|0|0|0|0||");
    EXPECT_TRUE(rtl::StartsStr("|C100|1|0||65|00|1|000000001|", documentos[12])) << documentos[12];
    EXPECT_TRUE(rtl::EndsStr("|14,98|3||||||||", documentos[12])) << documentos[12];
    // The sale to the consumer in Goiás: its DIFAL and FCP to that state.
    EXPECT_TRUE(rtl::StartsStr("|C100|1|0|" + std::to_string(mes->ConsumidorGO) + "|55|00|1|000000003|", documentos[14]))
        << documentos[14];
    EXPECT_EQ(Linhas(bytes, {"C101"}), (std::vector<std::string>{"|C101|1,8|6,29|0|"}));
    // The consumer note by itself (profile A writes no run of it); the day
    // of the printer with its reduction, its item summaries and each coupon;
    // the electricity bill; the bought CT-e and the issued one with its
    // DIFAL.
    EXPECT_EQ(Linhas(bytes, {"C300", "C310", "C320", "C321", "C350", "C370", "C390", "C400", "C405", "C410", "C420",
                             "C425", "C460", "C470", "C490", "C500", "C590", "D100", "D101", "D190"}),
              (std::vector<std::string>{
                  "|C350|1||1|22012025|12345678909|8,99|8,99|0|0,12|0,55||",
                  "|C370|1|1002|1|UN|8,99|0|",
                  "|C390|000|5102|20|8,99|8,99|1,8|0||",
                  "|C400|2D|CAIXA 1|BE091210100011223344|1|",
                  "|C405|25012025|1|1|103|25,47|25,47|",
                  "|C410|0,42|1,94|",
                  "|C420|T2000|25,47|0||",
                  "|C425|1002|2|UN|17,98|0,3|1,37|",
                  "|C425|1003|1|UN|7,49|0,12|0,57|",
                  "|C460|2D|00|101|25012025|17,98|0,3|1,37|||",
                  "|C470|1002|2|0|UN|17,98|000|5102|20|0,3|1,37|",
                  "|C460|2D|00|102|25012025|7,49|0,12|0,57|||",
                  "|C470|1003|1|0|UN|7,49|000|5102|20|0,12|0,57|",
                  "|C490|000|5102|20|25,47|25,47|5,1||",
                  "|C500|0|1|" + std::to_string(mes->Concessionaria) +
                      "|06|00|1|||000088001|12012025|14012025|300|0|300|0|0|0|300|75|0|0||3,71|17,1||||||||||||||||",
                  "|C590|000|1556|25|300|300|75|0|0|0||",
                  "|D100|0|1|" + std::to_string(mes->Fornecedor) +
                      "|57|00|1||000004501|35250177889900000166570010000045011400045017|06012025|06012025|0||120|0|1|"
                      "120|120|14,4|0|||||",
                  "|D190|000|2353|12|120|120|14,4|0||",
                  "|D100|1|0|" + std::to_string(mes->ConsumidorGO) +
                      "|57|00|1||000000001|53250112345678000195570010000000011300000011|28012025|28012025|0||250|0|1|"
                      "250|250|30|0|||5300108|5208707|",
                  "|D101|0|17,5|0|",
                  "|D190|000|6357|12|250|250|30|0||"}));
    // E110 holds all their ICMS; Goiás's DIFAL and FCP are paid by their
    // obligations.
    EXPECT_EQ(Linhas(bytes, {"E110", "E300", "E310", "E316"}),
              (std::vector<std::string>{"|E110|424,53|0|0|0|721,2|0|0|0|0|0|0|0|296,67|0|",
                                        "|E300|GO|01012025|31012025|",
                                        "|E310|1|0|23,79|0|0|0|23,79|0|23,79|0|0|0|1,8|0|0|0|1,8|0|1,8|0|0|",
                                        "|E316|000|23,79|10022025|100102|||||012025|",
                                        "|E316|006|1,8|10022025|100129|||||012025|"}));
    // The IPI assessment of the month, copied: its consolidation by CFOP
    // (purchases, bills and notes without IPI), its balance. The entries
    // carry their items' "other entries" (49), where their code was blank.
    EXPECT_EQ(Linhas(bytes, {"E500", "E510", "E520"}),
              (std::vector<std::string>{"|E500|0|01012025|31012025|", "|E510|1556|49|300|0|0|", "|E510|2102|49|5265|0|0|",
                                        "|E510|2353|49|120|0|0|", "|E510|5102||941,57|0|0|", "|E510|6102||1586|0|0|",
                                        "|E510|6108||89,9|0|0|", "|E520|0|0|0|0|0|0|0|"}));
}

TEST_F(ArquivosFiscais, NoFileAndTheOldOneKeptWhenTheGenerationFails) {
    const std::string arquivo = Arquivo(1, 2025);
    auto gerar = [&](const std::string& destino, const std::vector<std::pair<std::string, ui::TModalResult>>& extra,
                     const std::string& erro) {
        PeloMenu([&](TdlgArquivosFiscais& d) {
            Escolher(d, 1, 2025, destino);
            dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
            for (const auto& [texto, resposta] : extra) dialogs->ExpectMessage(texto, resposta);
            if (erro.empty()) {
                d.btnGerarClick();   // no success box is expected
            } else {
                try {
                    d.btnGerarClick();
                    ADD_FAILURE() << "no error: " << erro;
                } catch (const rtl::Exception& e) {
                    EXPECT_NE(e.Message().find(erro), std::string::npos) << e.Message();
                }
            }
            EXPECT_TRUE(d.btnGerar->Enabled());
            EXPECT_TRUE(d.btnFechar->Enabled());
        });
    };
    rtl::WriteFileBytes(arquivo, "antigo");
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    // No accountant.
    Executar(bd, {"update CONTABILISTA set EMPRESA = 2"});
    gerar(pasta, {}, "Contabilista não cadastrado");
    Executar(bd, {"update CONTABILISTA set EMPRESA = 1"});
    // A supplier's SUFRAMA with letters: the field's error.
    Executar(bd, {"update PESSOAS set SUFRAMA = '12AB' where CODIGO = " + std::to_string(mes->Fornecedor)});
    struct TRestaurar {
        db::TIBDatabase& bd;
        int codigo;
        ~TRestaurar() { Executar(bd, {"update PESSOAS set SUFRAMA = null where CODIGO = " + std::to_string(codigo)}); }
    } restaurar{bd, mes->Fornecedor};
    gerar(pasta, {}, "Registro tipo '0150'\rCampo numérico \"Suframa\" contém caracteres inválidos");
    Executar(bd, {"update PESSOAS set SUFRAMA = null where CODIGO = " + std::to_string(mes->Fornecedor)});
    EXPECT_EQ(rtl::ReadFileBytes(arquivo), "antigo");
    // A missing folder answered No.
    gerar(pasta + "/falta", {{"Diretório '" + pasta + "/falta' não existe. Deseja criá-lo agora?", ui::mrNo}},
          "Operação cancelada pelo usuário");
    EXPECT_FALSE(rtl::DirectoryExists(pasta + "/falta"));
    // A save that fails (a folder where the file goes), retry declined:
    // nothing written, no success box.
    const std::string ocupado = pasta + "/ocupado/" + rtl::ExtractFileName(arquivo);
    rtl::ForceDirectories(ocupado);
    gerar(pasta + "/ocupado", {{"Tentar novamente?", ui::mrNo}}, "");
    EXPECT_TRUE(rtl::DirectoryExists(ocupado));
    EXPECT_EQ(rtl::ReadFileBytes(arquivo), "antigo");
}

// A coupon of a day whose Z reduction nobody typed: the file and the ICMS
// assessment's recalculation stop, naming the printer and the day; its
// sale is not left out of the debits in silence.
TEST_F(ArquivosFiscais, CouponsOfADayWithoutItsZReductionStopTheFileAndTheAssessment) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    int cupom = 0;
    {
        auto dm = teste::NovoModulo<TDMCupomFiscal>(bd);
        dm->Novo();
        teste::PreencherCupom(*dm, mes->ImpFiscal, 110, EncodeDate(2025, 1, 27), {{"1002", 1}});
        ASSERT_TRUE(dm->Gravar());
        cupom = dm->TabelaPrincipal.FieldByName("ID_CUPOMFISCAL")->AsInteger();
    }
    const TAoFim restaurar{bd, {"delete from ITEM_CUPOMFISCAL where ID_CUPOMFISCAL = " + std::to_string(cupom),
                                "delete from CUPOM_FISCAL where ID_CUPOMFISCAL = " + std::to_string(cupom)}};
    const std::string falta =
        "Não há redução Z do ECF " +
        Valor(bd, "select DESCRICAO from IMPFISCAIS where IMPFISCAL_ID = " + std::to_string(mes->ImpFiscal)) +
        " (série " + Valor(bd, "select NR_SERIE from IMPFISCAIS where IMPFISCAL_ID = " + std::to_string(mes->ImpFiscal)) +
        ") em 27/01/2025\r\rOs cupons do dia são declarados pela sua redução Z: lance-a em Movimentação > Reduções Z e ";
    EXPECT_EQ(GerarJaneiro(false), falta + "gere o arquivo novamente.");
    EXPECT_FALSE(rtl::FileExists(Arquivo(1, 2025)));
    // January's assessment recalculated: its debits are not made without the
    // coupon.
    auto a = teste::NovoModulo<TDMApuracaoICMS>(bd);
    ASSERT_TRUE(a->Localizar("ID", std::to_string(mes->Apuracoes[0])));
    a->Alterar();
    EXPECT_EQ(teste::Erro([&] { a->RecalcularDebitos(); }), falta + "recalcule a apuração.");
    a->Desistir();
}

// January's ordinary assessment given a debit adjustment of 500,00 on its
// adjustments page, and no obligation to pay: E110 would ask for what E116
// does not give. Not written; nor with a DIFAL obligation short of E310;
// with the obligations, written and checked.
TEST_F(ArquivosFiscais, AnAmountToPayWithoutItsObligationsStopsTheFile) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string id = std::to_string(mes->Apuracoes[0]);
    // The totals the adjustment moves, as the fixture left them.
    std::string antes;
    for (const char* c : {"TOTAL_AJUSTES_DEBITO", "SALDO_APURADO", "ICMS_RECOLHER", "SALDO_FINAL"})
        antes += std::string(antes.empty() ? "" : ", ") + c + " = " +
                 Valor(bd, std::string("select cast(coalesce(") + c + ", 0) as varchar(24)) from APURACAO_ICMS where ID = " + id);
    const TAoFim restaurar{bd, {"update APURACAO_ICMS set " + antes + " where ID = " + id,
                                "delete from AJUSTE_ICMS where ID = " + id,
                                "delete from ICMS_RECOLHER where ID = " + id}};
    {
        auto codigo = teste::NovoModulo<TDMTipoAjusteICMS>(bd);
        if (!codigo->Localizar("CODIGO", "DF000001")) {
            codigo->Novo();
            codigo->TabelaPrincipal.FieldByName("CODIGO")->SetAsString("DF000001");
            codigo->TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString("OUTROS DEBITOS");
            codigo->TabelaPrincipal.FieldByName("UF")->SetAsString("DF");
            ASSERT_TRUE(codigo->Gravar());
        }
    }
    if (!menu) menu = teste::NovoMenuPrincipal();
    RegistrarTelasLivrosFiscais();
    menu->Executar("ApuraodoICMS1");
    ui::Application().ProcessMessages();
    LimparRegistrosMenu();
    auto* f = ui::Screen().FindForm<TFormApuracaoICMS>();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->DMApuracao().Localizar("ID", id));
    f->BtAlterar->Click();
    f->PCEdicao->SetActivePage(f->tsAjustes);
    ui::Application().ProcessMessages();
    f->fbAjustes->btnNovo->Click();
    const int item = f->cbAjuste->Items().IndexOf("DF000001 - OUTROS DEBITOS");
    ASSERT_GE(item, 0);
    f->cbAjuste->UserSelect(item);
    auto* valor = dynamic_cast<ui::TDBEdit*>(f->FindComponent("edValorAjuste"));
    ASSERT_NE(valor, nullptr);
    valor->SetFocus();
    valor->SelectAll();
    ui::TypeText(valor, "500,00");
    valor->UpdateRecord();
    f->nvAjuste->BtnClick(ui::nbPost);
    f->BtGravar->Click();
    ASSERT_FALSE(db::InEditModes(f->DMApuracao().TabelaPrincipal.State()));
    ui::Free(f);
    EXPECT_EQ(Valor(bd, "select TOTAL_AJUSTES_DEBITO from APURACAO_ICMS where ID = " + id), "500");
    const std::string arquivo = Arquivo(1, 2025);
    EXPECT_EQ(GerarJaneiro(false), "E116: o E110 tem 203,33 a recolher (com os débitos especiais), mas as obrigações a "
                            "recolher da apuração do ICMS de 01/2025 somam 0,00.\r\rLance na apuração do período as "
                            "obrigações do imposto a recolher e gere o arquivo novamente.");
    EXPECT_FALSE(rtl::FileExists(arquivo));
    Executar(bd, {"insert into ICMS_RECOLHER (ID, ITEM, OBRIGACAO, VALOR, DATA_VENCIMENTO, CODIGO_RECEITA, "
                  "MES_REFERENCIA) values (" + id + ", 1, '000', 203.33, '2025-02-10', '1325', '012025')"});
    // Goiás's DIFAL (23,79) and FCP (1,80) with an obligation a real short:
    // E316 would not be what E310 asks.
    const std::string difal = std::to_string(mes->ApuracoesDIFAL[0]);
    Executar(bd, {"update ICMS_RECOLHER set VALOR = VALOR - 1 where ID = " + difal});
    {
        const TAoFim devolver{bd, {"update ICMS_RECOLHER set VALOR = VALOR + 1 where ID = " + difal}};
        EXPECT_EQ(GerarJaneiro(false), "E316: o E310 de GO tem 25,59 a recolher (com os débitos especiais), mas as "
                                       "obrigações a recolher da apuração do ICMS Diferencial de Alíquota e FCP de "
                                       "01/2025 somam 24,59.\r\rLance na apuração do período as obrigações do imposto a "
                                       "recolher e gere o arquivo novamente.");
        EXPECT_FALSE(rtl::FileExists(arquivo));
    }
    ASSERT_EQ(GerarJaneiro(true), "(nenhum)");
    rtl::teste::GuardarAmostraArquivo("sped", "obrigacoes-" + rtl::ExtractFileName(arquivo), arquivo);
    int codigo = 0;
    const std::string saida = Verificar(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    EXPECT_NE(bytes.find("\r\n|E116|000|203,33|10022025|1325|||||012025|\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n|E111|DF000001||500|\r\n"), std::string::npos);
    // The checker holds E110's other debits to their E111.
    std::string errado = bytes;
    errado.replace(errado.find("|E111|DF000001||500|"), 20, "|E111|DF000001||400|");
    rtl::WriteFileBytes(pasta + "/errado.txt", errado);
    const std::string queixa = Verificar(pasta + "/errado.txt", codigo);
    EXPECT_NE(queixa.find("E110 VL_TOT_AJ_DEBITOS 500 mas os E111 que o compõem somam 400.00"), std::string::npos)
        << queixa;
}

// March's assessment given a balance brought forward apart from what
// February's carries (typed in its window): SPED Fiscal warns naming both
// before writing; No writes nothing.
TEST_F(ArquivosFiscais, ABalanceBroughtForwardApartFromTheMonthBeforesIsAskedAbout) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string id = std::to_string(mes->Apuracoes[2]);
    const std::string antes =
        Valor(bd, "select cast(SALDO_ANTERIOR as varchar(24)) from APURACAO_ICMS where ID = " + id);
    const std::string transportado =
        Valor(bd, "select cast(SALDO_FINAL as varchar(24)) from APURACAO_ICMS where ID = " + std::to_string(mes->Apuracoes[1]));
    ASSERT_EQ(antes, transportado) << "March's new assessment brought February's forward";
    const TAoFim restaurar{bd, {"update APURACAO_ICMS set SALDO_ANTERIOR = " + antes + " where ID = " + id}};
    {
        auto dm = teste::NovoModulo<TDMApuracaoICMS>(bd);
        ASSERT_TRUE(dm->Localizar("ID", id));
        dm->Alterar();
        dm->TabelaPrincipal.FieldByName("SALDO_ANTERIOR")->SetAsCurrency(rtl::Currency());
        ASSERT_TRUE(dm->Gravar());
    }
    PeloMenu([&](TdlgArquivosFiscais& d) {
        Escolher(d, 3, 2025, pasta);
        dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
        dialogs->ExpectMessage("ICMS Operações Próprias: saldo credor anterior 0,00 em 03/2025, mas a apuração de "
                               "02/2025 transporta " + rtl::StringReplace(transportado, ".", ",", rtl::rfReplaceAll),
                               ui::mrNo);
        d.btnGerarClick();
    });
    EXPECT_FALSE(rtl::FileExists(Arquivo(3, 2025)));
}

// January's NF-e 1 cancelled after the month was assessed: E110 no longer
// asks for the assessment's obligations, and the stop names the assessment
// to recalculate, with the documents' figures and its own.
TEST_F(ArquivosFiscais, ANoteCancelledAfterTheAssessmentNamesTheAssessmentToRecalculate) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string nota = std::to_string(mes->Notas[0]), id = std::to_string(mes->Apuracoes[0]);
    // A month to pay: an other debit of 500,00 and its 203,33 to pay due.
    const TAoFim restaurar{bd, {"update NOTASFISCAIS set SITUACAO = 0 where ID_NOTAFISCAL = " + nota,
                                "update APURACAO_ICMS set TOTAL_AJUSTES_DEBITO = 0 where ID = " + id,
                                "delete from AJUSTE_ICMS where ID = " + id, "delete from ICMS_RECOLHER where ID = " + id}};
    Executar(bd, {"update or insert into TIPO_AJUSTE_ICMS (CODIGO, DESCRICAO, UF) values ('DF000001', 'OUTROS "
                  "DEBITOS', 'DF') matching (CODIGO)",
                  "update APURACAO_ICMS set TOTAL_AJUSTES_DEBITO = 500 where ID = " + id,
                  "insert into AJUSTE_ICMS (ID, ITEM, AJUSTE, VALOR) values (" + id + ", 1, 'DF000001', 500)",
                  "insert into ICMS_RECOLHER (ID, ITEM, OBRIGACAO, VALOR, DATA_VENCIMENTO, CODIGO_RECEITA, "
                  "MES_REFERENCIA) values (" + id + ", 1, '000', 203.33, '2025-02-10', '1325', '012025')"});
    ASSERT_EQ(GerarJaneiro(true), "(nenhum)");
    Executar(bd, {"update NOTASFISCAIS set SITUACAO = 1 where ID_NOTAFISCAL = " + nota});
    rtl::DeleteFile(Arquivo(1, 2025));
    const std::string erro = GerarJaneiro(false);
    EXPECT_TRUE(rtl::StartsStr("E116: o E110 tem 19,81 a recolher (com os débitos especiais), mas as obrigações a "
                               "recolher da apuração do ICMS de 01/2025 somam 203,33.", erro)) << erro;
    for (const char* parte : {"Os documentos do período têm 241,01 de débitos e 721,20 de créditos, e a apuração do "
                              "ICMS de 01/2025, 424,53 de débitos e 721,20 de créditos: eles mudaram depois dela.",
                              "Recalcule os débitos e os créditos da apuração do ICMS de 01/2025"})
        EXPECT_NE(erro.find(parte), std::string::npos) << parte << "\n" << erro;
    EXPECT_FALSE(rtl::FileExists(Arquivo(1, 2025)));
}

// Every adjustment total of every kind of assessment of the month (the
// ordinary one, Goiás's DIFAL and FCP and an ST one of DF) stored apart from
// its adjustments (as an assessment changed outside its window): the file
// stops, naming the adjustments' register, the field and both values. The
// totals are the ones the adjustment codes feed, but the special debits,
// which the documents' adjustments feed too.
TEST_F(ArquivosFiscais, AnAdjustmentTotalApartFromItsAdjustmentsStopsTheFile) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const TAoFim restaurar{bd, {"delete from APURACAO_ICMS where TIPO_APURACAO = 3 and DATA_INICIAL = '2025-01-01'"}};
    {
        auto st = teste::NovoModulo<TDMApuracaoICMS>(bd);
        st->Novo();
        st->TabelaPrincipal.FieldByName("TIPO_APURACAO")->SetAsInteger(3);
        st->TabelaPrincipal.FieldByName("UF")->SetAsString("DF");
        teste::MesDaApuracao(st->TabelaPrincipal, 2025, 1);
        ASSERT_TRUE(st->Gravar());
    }
    const struct {
        std::string id;
        const char *filho, *pai;
    } apuracoes[] = {{std::to_string(mes->Apuracoes[0]), "E111", "E110"},
                     {std::to_string(mes->ApuracoesDIFAL[0]), "E311", "E310 de GO"},
                     {std::to_string(mes->ApuracoesDIFAL[1]), "E311", "E310 de GO"},
                     {Valor(bd, "select ID from APURACAO_ICMS where TIPO_APURACAO = 3 and DATA_INICIAL = '2025-01-01'"),
                      "E220", "E210 de DF"}};
    int casos = 0;
    for (char tipo = '0'; tipo <= '9'; ++tipo) {
        const char* campo = CampoDoAjusteICMS(std::string("DF0") + tipo + "0001");
        if (!campo || std::string(campo) == "DEBITOS_ESPECIAIS") continue;
        for (const auto& a : apuracoes) {
            SCOPED_TRACE(std::string(campo) + " " + a.pai + " " + a.id);
            const std::string antes = Valor(bd, std::string("select cast(coalesce(") + campo +
                                                    ", 0) as varchar(24)) from APURACAO_ICMS where ID = " + a.id);
            const TAoFim devolver{bd, {std::string("update APURACAO_ICMS set ") + campo + " = " + antes +
                                       " where ID = " + a.id}};
            Executar(bd, {std::string("update APURACAO_ICMS set ") + campo + " = " + campo + " + 7 where ID = " + a.id});
            const std::string erro = GerarJaneiro(false);
            EXPECT_EQ(erro.rfind(std::string(a.filho) + ": o " + a.pai + " tem 7,00 de ", 0), 0u) << erro;
            EXPECT_NE(erro.find("somam 0,00"), std::string::npos) << erro;
            EXPECT_FALSE(rtl::FileExists(Arquivo(1, 2025)));
            ++casos;
        }
    }
    EXPECT_EQ(casos, 5 * 4) << "other debits and credits, their reversals and the deductions";
}

// A sale with ICMS-ST (60,00 on NF-e 1, to the company's own state) and no ST
// assessment: not written, the state named. With the assessment
// recalculated and its obligation, E200/E210 declare it; the checker
// refuses the file without them or with another retention. The month's
// entries from a supplier in DF: an ordinary purchase with ST (CFOP 1403,
// 25,00 paid to the supplier) lowers nothing, the return of a sale with ST
// (CFOP 1411, 10,00) is a credit: 50,00 to pay.
TEST_F(ArquivosFiscais, AnSTSaleWithoutItsSTAssessmentStopsTheFile) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string nota = std::to_string(mes->Notas[0]);
    const TAoFim restaurar{bd, {"update ITENS_NOTAFISCAL set ICMS_BASECALC_ST = null, ICMS_ST = null, VALOR_ICMS_ST = "
                                "null where ITEM = 1 and ID_NOTAFISCAL = " + nota,
                                "update NOTASFISCAIS set BASECALC_ICMS_SUBST = null, VALOR_ICMS_SUBST = null, "
                                "VALOR_TOTAL_NOTA = VALOR_TOTAL_NOTA - 60 where ID_NOTAFISCAL = " + nota,
                                "delete from APURACAO_ICMS where TIPO_APURACAO = 3 and DATA_INICIAL = '2025-01-01'"}};
    Executar(bd, {"update ITENS_NOTAFISCAL set ICMS_BASECALC_ST = 500, ICMS_ST = 12, VALOR_ICMS_ST = 60 where ITEM = 1 "
                  "and ID_NOTAFISCAL = " + nota,
                  "update NOTASFISCAIS set BASECALC_ICMS_SUBST = 500, VALOR_ICMS_SUBST = 60, VALOR_TOTAL_NOTA = "
                  "VALOR_TOTAL_NOTA + 60 where ID_NOTAFISCAL = " + nota});
    // The entries' product goes after them (the picker lists every product).
    const TAoFim produto{bd, {"delete from PRODUTOS_TRIBUTACOES where PRODUTO = '1901'",
                              "delete from PRODUTOS where CODIGO = '1901'"}};
    struct TEntradas {
        db::TIBDatabase& bd;
        std::vector<int> numeros;
        ~TEntradas() {
            for (int n : numeros) teste::ExcluirCompra(bd, n);
        }
    } entradas{bd, {}};
    entradas.numeros.push_back(teste::NovaCompraComST(bd, *dialogs, mes->Concessionaria, 7701, EncodeDate(2025, 1, 21),
                                                      "1901", rtl::Currency(100), 1403, rtl::Currency(125),
                                                      rtl::Currency(25)));
    entradas.numeros.push_back(teste::NovaCompraComST(bd, *dialogs, mes->Concessionaria, 7702, EncodeDate(2025, 1, 22),
                                                      "1901", rtl::Currency(40), 1411, rtl::Currency(50),
                                                      rtl::Currency(10)));
    const std::string arquivo = Arquivo(1, 2025);
    EXPECT_EQ(GerarJaneiro(false), "Não há apuração de ICMS Substituição Tributária lançada para o período para as UF [DF]");
    EXPECT_FALSE(rtl::FileExists(arquivo));
    // The ST assessment of DF made in its window from the menu: both
    // "Recalcular" pressed, the amount to pay given its obligation, saved.
    // The sale's 60,00 withheld is the ST due; a sale gives no ST credit,
    // nor does the ordinary purchase: the return's 10,00 alone.
    RegistrarTelasLivrosFiscais();
    ASSERT_NE(menu, nullptr);
    menu->Executar("ApuraodoICMS1");
    ui::Application().ProcessMessages();
    LimparRegistrosMenu();
    auto* f = ui::Screen().FindForm<TFormApuracaoICMS>();
    ASSERT_NE(f, nullptr);
    f->BtNovo->Click();
    db::TDataSet& t = f->DMApuracao().TabelaPrincipal;
    t.FieldByName("TIPO_APURACAO")->SetAsInteger(3);
    t.FieldByName("UF")->SetAsString("DF");
    teste::MesDaApuracao(t, 2025, 1);
    f->btnRecalcularCreditos->Click();
    f->btnRecalcularDebitos->Click();
    auto figura = [&](const char* campo) {
        return rtl::FormatFloat("0.00", t.FieldByName(campo)->AsCurrency().ToDouble());
    };
    EXPECT_EQ(figura("TOTAL_DEBITOS") + " " + figura("TOTAL_CREDITOS") + " " + figura("AJUSTES_CREDITO") + " " +
                  figura("ICMS_RECOLHER"),
              "60,00 10,00 0,00 50,00");
    Retratar(*f, "apuracao-st");
    f->PCEdicao->SetActivePage(f->tsICMSRecolher);
    ui::Application().ProcessMessages();
    f->btnNovoICMSRecolher->Click();
    db::TDataSet& r = f->DMApuracao().dstICMSRecolher;
    r.FieldByName("OBRIGACAO")->SetAsString("002");
    r.FieldByName("VALOR")->SetAsCurrency(t.FieldByName("ICMS_RECOLHER")->AsCurrency());
    r.FieldByName("DATA_VENCIMENTO")->SetAsDateTime(EncodeDate(2025, 2, 10));
    r.FieldByName("CODIGO_RECEITA")->SetAsString("1325");
    f->BtGravar->Click();
    ASSERT_FALSE(db::InEditModes(t.State()));
    ui::Free(f);
    ASSERT_EQ(GerarJaneiro(true), "(nenhum)");
    rtl::teste::GuardarAmostraArquivo("sped", "st-" + rtl::ExtractFileName(arquivo), arquivo);
    int codigo = 0;
    const std::string saida = Verificar(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    const auto e210 = Linhas(bytes, {"E200", "E210"});
    ASSERT_EQ(e210.size(), 2u) << bytes;
    EXPECT_EQ(e210[0], "|E200|DF|01012025|31012025|");
    auto campos = rtl::SplitString(e210[1].substr(1, e210[1].size() - 2), "|");
    ASSERT_GT(campos.size(), 7u);
    // Read on its own (REG being field 01): the notes' 60,00 withheld
    // (field 08), the return's 10,00 (04 with 05), no other credit of
    // documents (07), 50,00 to pay (13).
    EXPECT_EQ(campos[7], "60") << e210[1];
    EXPECT_EQ(campos[3] + " " + campos[4] + " " + campos[6] + " " + campos[12], "10 0 0 50") << e210[1];
    const auto comCampo = [&](size_t k, const std::string& v) {
        auto outros = campos;
        outros[k] = v;
        std::string l = "|";
        for (const std::string& c : outros) l += c + "|";
        return l;
    };
    for (const auto& [de, para, queixa] :
         {std::tuple<std::string, std::string, std::string>{"|E200|DF|", "|E200|GO|",
                                                            "ICMS-ST de 60.00 retido nas notas de saída para DF sem o seu E200"},
          {e210[1], comCampo(7, "50"), "E210 de DF: VL_RETENCAO_ST 50.00 mas as notas de saída retêm 60.00"},
          {e210[1], comCampo(6, "25"), "E210 de DF: VL_AJ_CREDITOS_ST 25.00 mas os ajustes dos documentos dão 0.00"},
          {e210[1], comCampo(3, "60"),
           "E210 de DF: VL_DEVOL_ST + VL_RESSARC_ST 60.00 mas as entradas devolvidas e ressarcidas têm 10.00"}}) {
        std::string errado = bytes;
        errado.replace(errado.find(de), de.size(), para);
        rtl::WriteFileBytes(pasta + "/errado.txt", errado);
        const std::string q = Verificar(pasta + "/errado.txt", codigo);
        EXPECT_NE(q.find(queixa), std::string::npos) << queixa << "\n" << q;
    }
}

TEST_F(ArquivosFiscais, FebruaryListsTheYearEndStockAfterItsWarning) {
    const std::string aviso = "Clique em OK para continuar a geração ou Cancelar para interromper.";
    const std::string arquivo = Arquivo(2, 2025);
    PeloMenu([&](TdlgArquivosFiscais& d) {
        Escolher(d, 2, 2025, pasta);
        dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
        dialogs->ExpectMessage(aviso, ui::mrCancel, ui::mtWarning);
        try {
            d.btnGerarClick();
            ADD_FAILURE();
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Operação cancelada pelo usuário");
        }
        EXPECT_FALSE(rtl::FileExists(arquivo));
        dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
        dialogs->ExpectMessage(aviso, ui::mrOk, ui::mtWarning);
        dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation);
        d.btnGerarClick();
    });
    ASSERT_TRUE(rtl::FileExists(arquivo));
    rtl::teste::GuardarAmostraArquivo("sped", rtl::ExtractFileName(arquivo), arquivo);
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    int codigo = 0;
    EXPECT_EQ(Verificar(arquivo, codigo), "ok: " + std::to_string(std::count(bytes.begin(), bytes.end(), '\n')) +
                                              " linhas\n");
    // Only 1001 had stock on 31 December 2024; nothing moved in February.
    EXPECT_EQ(Linhas(bytes, {"0200"}), (std::vector<std::string>{"|0200|1001|ARROZ TIPO 1 5KG|||UN|00|10063021||10||20||"}));
    EXPECT_EQ(Linhas(bytes, {"0190"}), (std::vector<std::string>{"|0190|UN|UNIDADE|"}));
    EXPECT_TRUE(Linhas(bytes, {"C100"}).empty());

    // The tables themselves.
    TDMSPED dm(nullptr, &teste::BaseEmpresaSPED());
    dm.SetDataInicial(EncodeDate(2025, 2, 1));
    dm.SetDataFinal(EncodeDate(2025, 2, 28));
    dm.AtualizarInventario();
    EXPECT_TRUE(dm.RegistroH010_Periodo.IsEmpty());
    ASSERT_EQ(dm.RegistroH010_Balanco.RecordCount(), 1);
    EXPECT_EQ(dm.RegistroH010_Balanco.FieldByName("CODIGO")->AsString(), "1001");
    EXPECT_DOUBLE_EQ(dm.RegistroH010_Balanco.FieldByName("ESTOQUE")->AsFloat(), 10);
}

TEST_F(ArquivosFiscais, TheOptionsComeBackAsSaved) {
    struct TCaso {
        const char* nome;
        std::function<void(TFrameSPEDFiscal0000&)> mudar;
        std::function<void(TFrameSPEDFiscal0000&)> conferir;
    };
    const std::vector<TCaso> casos = {
        {"defaults of a new database",
         [](TFrameSPEDFiscal0000&) {},
         [](TFrameSPEDFiscal0000& f) {
             EXPECT_EQ(f.GetPerfil(), "A");
             EXPECT_FALSE(f.GetGerarInventario());
             EXPECT_EQ(f.GetMotivoInventario(), "01");
             EXPECT_EQ(f.GetSelecaoInventario(), 1);
             EXPECT_FALSE(f.cbSelecaoInventario->Enabled());
             EXPECT_FALSE(f.GetGerarBlocoK()) << "a retail company";
             EXPECT_EQ(f.GetLeiauteBlocoK(), 0);
             EXPECT_TRUE(f.GetGerarRegistro1601());
             EXPECT_FALSE(f.GetContabilizarDebitos5929());
             EXPECT_FALSE(f.GetForcarGeracaoRegistros());
             EXPECT_EQ(f.lblItensSelecionados->Caption(), "(todos)");
         }},
        {"automatic selection with reason 02",
         [](TFrameSPEDFiscal0000& f) {
             f.cbCampo14->SetItemIndex(2);
             f.chkInventario->SetChecked(true);
             f.cbMotivoInventario->SetItemIndex(1);
             f.cbMotivoInventarioChange();
             f.cbSelecaoInventario->SetItemIndex(0);
             f.cbSelecaoInventarioChange();
             f.cbTipoInventario->SetItemIndex(1);
             f.chkGerarBlocoK->SetChecked(true);
             f.cbTipoLeiauteBlocoK->SetItemIndex(2);
             f.edContaInventario->SetText("1.1.3");
         },
         [](TFrameSPEDFiscal0000& f) {
             EXPECT_EQ(f.GetPerfil(), "C");
             EXPECT_TRUE(f.GetGerarInventario());
             EXPECT_EQ(f.GetMotivoInventario(), "02");
             EXPECT_EQ(f.GetSelecaoInventario(), 0);
             EXPECT_TRUE(f.cbSelecaoInventario->Enabled());
             EXPECT_FALSE(f.btnSelecionarItensInventario->Enabled());
             EXPECT_EQ(f.GetTipoInventario(), 1);
             EXPECT_TRUE(f.GetGerarBlocoK());
             EXPECT_EQ(f.GetLeiauteBlocoK(), 2);
             EXPECT_EQ(f.edContaInventario->Text(), "1.1.3");
         }},
        {"another reason shows manual, disabled",
         [](TFrameSPEDFiscal0000& f) {
             f.cbMotivoInventario->SetItemIndex(3);
             f.cbMotivoInventarioChange();
         },
         [](TFrameSPEDFiscal0000& f) {
             EXPECT_EQ(f.GetMotivoInventario(), "04");
             EXPECT_EQ(f.GetSelecaoInventario(), 1);
             EXPECT_FALSE(f.cbSelecaoInventario->Enabled());
             EXPECT_TRUE(f.btnSelecionarItensInventario->Enabled());
         }},
        {"a stored adjustment code ticks the debit box",
         [](TFrameSPEDFiscal0000&) {
             GravarConfiguracao("efd_icms_ipi.cod_ajuste_estorno_debito_nfe_vinculada_cf", TipoConfigTexto,
                                rtl::Variant(std::string("DF010001")));
             GravarConfiguracao("sped.contabilizar_5929", TipoConfigBooleano, rtl::Variant(0));
         },
         [](TFrameSPEDFiscal0000& f) {
             EXPECT_TRUE(f.GetContabilizarDebitos5929());
             EXPECT_TRUE(f.edCodAjusteEstornoDebito->Enabled());
         }},
    };
    Executar(teste::BaseEmpresaSPED(),
             {"delete from CONFIGURACAO where NOME starting with 'sped.' or NOME starting with 'efd_icms_ipi.'"});
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        {
            TFrameSPEDFiscal0000 f(nullptr);
            c.mudar(f);
            // The stored adjustment code of the last case is written outside the frame.
            if (std::string(c.nome).find("stored adjustment") == std::string::npos) f.GravarConfiguracoes();
        }
        TFrameSPEDFiscal0000 f(nullptr);
        c.conferir(f);
    }
    Executar(teste::BaseEmpresaSPED(),
             {"delete from CONFIGURACAO where NOME starting with 'sped.' or NOME starting with 'efd_icms_ipi.'"});
}

TEST_F(ArquivosFiscais, ThePickerGivesTheFrameItsProducts) {
    PeloMenu([&](TdlgArquivosFiscais& d) {
        TFrameSPEDFiscal0000& f = *d.FrameSPEDFiscal0000;
        Escolher(d, 1, 2025, pasta);
        f.chkInventario->SetChecked(true);
        ASSERT_TRUE(f.btnSelecionarItensInventario->Enabled());
        dialogs->ExpectModal("dlgSelecionarProdutos", [&](ui::TCustomForm& p) {
            auto& s = dynamic_cast<TdlgSelecionarProdutos&>(p);
            // Typed in the grid: entering it starts a row, Enter posts it.
            s.grdProdutosEnter();
            EXPECT_EQ(s.cdsProdutos.State(), db::TDataSetState::dsInsert);
            try {
                s.cdsProdutos.FieldByName("CODIGO")->SetAsString("XYZ");
                ADD_FAILURE();
            } catch (const rtl::Exception& e) {
                EXPECT_EQ(e.Message(), "Produto 'XYZ' não encontrado");
            }
            s.cdsProdutos.FieldByName("CODIGO")->SetAsString("1002");
            EXPECT_EQ(s.cdsProdutos.FieldByName("DESCRICAO")->AsString(), "FEIJAO CARIOCA 1KG");
            char32_t enter = '\r';
            s.grdProdutosKeyPress(enter);
            EXPECT_EQ(s.cdsProdutos.RecordCount(), 1);
            s.cdsProdutos.Cancel();
            s.grdProdutosExit();
            // No filter: asked first; the NCM range alone adds without asking.
            dialogs->ExpectMessage("Você está prestes a adicionar TODOS os produtos. Continua?", ui::mrNo);
            s.BitBtn1Click();
            EXPECT_EQ(s.cdsProdutos.RecordCount(), 1);
            s.edNCMInicial->SetText("9999.00.00");
            EXPECT_THROW(s.BitBtn1Click(), rtl::Exception);
            s.edNCMInicial->SetText("0000.00.00");
            s.edNCMFinal->SetText("9999.99.99");
            s.BitBtn1Click();
            s.edNCMInicial->SetText("1006.30.21");
            s.edNCMFinal->SetText("1006.30.21");
            s.BitBtn1Click();   // 1001 again: not twice
            EXPECT_EQ(s.cdsProdutos.RecordCount(), 5) << "the goods, the electricity and the freight";
            // The columns widened to the rows' texts, the dialog with them.
            const ui::IBackend& b = ui::Application().Backend();
            EXPECT_GE(s.grdProdutos->Columns()[3]->Width(),
                      b.TextWidth(s.grdProdutos->Font(), "00002 - DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA") + 6);
            int total = 0;
            for (int i = 0; i < s.grdProdutos->Columns().Count(); ++i) total += s.grdProdutos->Columns()[i]->Width();
            EXPECT_GE(s.ClientWidth(), total + 40);
            s.btnOkClick();
        });
        f.btnSelecionarItensInventarioClick();
        EXPECT_EQ(f.ItensInventario, (TListaProdutos{"1002", "1001", "1003", "9001", "9003"})) << "in grid order";
        EXPECT_EQ(f.lblItensSelecionados->Caption(), "5 itens selecionados");
        // Cancel keeps the list given.
        dialogs->ExpectModal("dlgSelecionarProdutos", [](ui::TCustomForm& p) { p.SetModalResult(ui::mrCancel); });
        f.btnSelecionarItensInventarioClick();
        EXPECT_EQ(f.ItensInventario.size(), 5u);
    });
}

TEST(SPEDConsultas, TheLookupsAndTexts) {
    EXPECT_EQ(GetMemoString("a\r\nb", 255), "a b");
    EXPECT_EQ(GetMemoString("a\r\nb", 2), "a ");
    EXPECT_EQ(GetMemoString("a\rb\nc", 255), "a b c");
    for (auto [de, para] : std::vector<std::pair<std::string, std::string>>{{"000", "0"}, {"0123", "123"}, {"", ""}})
        EXPECT_EQ(RemoverZerosEsquerda(de), para);
    EXPECT_EQ(DataInventarioAnual(EncodeDate(2024, 2, 29)), EncodeDate(2023, 12, 31));
    std::vector<TRegistroAnalitico> vazio;
    EXPECT_EQ(LocalizarRegistroAnalitico(vazio, "000", 2102, 12), -1);
    std::vector<TRegistroAnalitico> r(2);
    r[0].CST = r[1].CST = "000";
    r[0].CFOP = r[1].CFOP = 2102;
    r[0].Aliquota = 12;
    r[1].Aliquota = 18;
    EXPECT_EQ(LocalizarRegistroAnalitico(r, "000", 2102, 18.0 + 1e-14), 1);
    EXPECT_EQ(LocalizarRegistroAnalitico(r, "000", 2102, 12.5), -1);
    std::vector<TResumoDiarioNFVC> resumos(2);
    for (auto& x : resumos) x.Modelo = "02", x.Serie = "1", x.Emissao = EncodeDate(2025, 1, 5);
    resumos[0].NumeroInicial = 100001, resumos[0].NumeroFinal = 100002;
    resumos[1].NumeroInicial = 101, resumos[1].NumeroFinal = 105;
    EXPECT_EQ(LocalizarResumoDiarioNFVC(resumos, "02", "1", "", EncodeDate(2025, 1, 5), 103), 1);
    EXPECT_EQ(LocalizarResumoDiarioNFVC(resumos, "02", "1", "", EncodeDate(2025, 1, 5), 106), -1);
    TNumeracaoNFVC n;
    n.Numeros = {5, 3, 3, 1};
    OrdenarNumeros(n);
    EXPECT_EQ(n.Numeros, (std::vector<int>{1, 3, 3, 5}));
}

}  // namespace

#include "business/tax/ModeloDF.h"
#include "business/tax/TipoAjusteICMSDados.h"
#include "framework/VariantesTeste.h"

namespace {

template <class T>
int Abertas() {
    int n = 0;
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (dynamic_cast<T*>(ui::Screen().Forms(i))) ++n;
    return n;
}

TEST_F(ArquivosFiscais, TheDocumentModelsOpenFromTheMenuAndShiftGivesASecondWindow) {
    menu = teste::NovoMenuPrincipal([] { RegistrarTelasTributos(); });
    bool shift = false;
    menu->ShiftPressionado = [&] { return shift; };
    menu->Executar("ModelosdeDocumentosFiscais1");
    ui::Application().ProcessMessages();
    menu->Executar("ModelosdeDocumentosFiscais1");
    EXPECT_EQ(Abertas<TFormModeloDF>(), 1) << "the open window comes forward";
    shift = true;
    menu->Executar("ModelosdeDocumentosFiscais1");
    ui::Application().ProcessMessages();
    EXPECT_EQ(Abertas<TFormModeloDF>(), 2);
    auto* f = ui::Screen().FindForm<TFormModeloDF>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Modelos de Documentos Fiscais");
    while (auto* aberta = ui::Screen().FindForm<TFormModeloDF>()) ui::Free(aberta);
    LimparRegistrosMenu();
}

TEST_F(ArquivosFiscais, TheAdjustmentCodesAreTheCompanysStates) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    Executar(bd, {"delete from TIPO_AJUSTE_ICMS where CODIGO starting with 'DF99' or CODIGO starting with 'GO99'",
                  "insert into TIPO_AJUSTE_ICMS (CODIGO, DESCRICAO, UF, DATA_FINAL) values ('DF990001', 'VENCIDO', "
                  "'DF', current_date - 1)",
                  "insert into TIPO_AJUSTE_ICMS (CODIGO, DESCRICAO, UF) values ('DF990002', 'ABERTO', 'DF')",
                  "insert into TIPO_AJUSTE_ICMS (CODIGO, DESCRICAO, UF) values ('GO990001', 'OUTRO ESTADO', 'GO')"});
    auto dm = teste::NovoModulo<TDMTipoAjusteICMS>(bd);
    EXPECT_TRUE(dm->Localizar("CODIGO", "DF990001")) << "expired codes are listed (in silver)";
    EXPECT_TRUE(dm->Localizar("CODIGO", "DF990002"));
    EXPECT_FALSE(dm->Localizar("CODIGO", "GO990001")) << "codes of other states never appear";
    Executar(bd, {"delete from TIPO_AJUSTE_ICMS where CODIGO starting with 'DF99' or CODIGO starting with 'GO99'"});
}

}  // namespace

namespace {

TEST(SPEDConsultas, StockCorrectionsAreNettedPerMonthEnd) {
    std::vector<TCorrecaoApontamentoEstoqueEscriturado> c;
    c.push_back({"1001", EncodeDate(2025, 3, 31), 0, 0});
    EXPECT_EQ(LocalizarCorrecaoEstoque(c, "1001", EncodeDate(2025, 3, 31) + 0.5), 0);
    EXPECT_EQ(LocalizarCorrecaoEstoque(c, "1001", EncodeDate(2025, 4, 30)), -1);
    const struct {
        double positiva, negativa, p, n;
    } casos[] = {{5, 0, 5, 0}, {5, 3, 2, 0}, {3, 5, 0, 2}, {4, 4, 0, 0}};
    for (const auto& k : casos) {
        TCorrecaoApontamentoEstoqueEscriturado e{"X", 0, k.positiva, k.negativa};
        CompensarCorrecaoEstoque(e);
        EXPECT_EQ(e.Positiva, k.p);
        EXPECT_EQ(e.Negativa, k.n);
    }
}

// An adjustment dated in March and posted in June corrects the month ends of
// March, April and May; one dated in the period corrects nothing.
TEST_F(ArquivosFiscais, AdjustmentsOfEarlierMonthsCorrectTheirMonthEnds) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    Executar(bd, {"delete from AJUSTE where NUMERO in (9301, 9302)",
                  "insert into AJUSTE (NUMERO, DATA_LANCAMENTO, DATA) values (9301, '2025-06-10', '2025-03-15')",
                  "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, ESTOQUEREAL) "
                  "values (9301, 1, '1002', 'UN', 1, 10, 7)",
                  "insert into AJUSTE (NUMERO, DATA_LANCAMENTO, DATA) values (9302, '2025-06-11', '2025-06-05')",
                  "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, ESTOQUEREAL) "
                  "values (9302, 1, '1003', 'UN', 1, 1, 5)"});
    TDMSPED dm(nullptr, &bd);
    dm.SetDataInicial(EncodeDate(2025, 6, 1));
    dm.SetDataFinal(EncodeDate(2025, 6, 30));
    dm.SetGerarBlocoK(true);
    dm.AtualizarEstoqueEscriturado();
    ASSERT_EQ(dm.CorrecoesEstoque.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(dm.CorrecoesEstoque[i].Produto, "1002");
        EXPECT_EQ(dm.CorrecoesEstoque[i].Negativa, 3);
    }
    EXPECT_EQ(dm.CorrecoesEstoque[2].Data, EncodeDate(2025, 5, 31));
    EXPECT_EQ(dm.RegistroK280_Itens.RecordCount(), 1);
    EXPECT_FALSE(dm.RegistroK200.IsEmpty()) << "the stock at the period end";
    Executar(bd, {"delete from AJUSTE where NUMERO in (9301, 9302)"});
}

}  // namespace

namespace {

// The period inventory: monthly at the period end with the stock of the
// day; reason 02 with automatic selection and no changed taxation refuses.
TEST_F(ArquivosFiscais, ThePeriodInventoryAndItsAutomaticSelection) {
    TDMSPED dm(nullptr, &teste::BaseEmpresaSPED());
    dm.SetDataInicial(EncodeDate(2025, 1, 1));
    dm.SetDataFinal(EncodeDate(2025, 1, 31));
    dm.SetGerarInventario(true);
    dm.SetTipoInventario(0);
    dm.AtualizarInventario();
    EXPECT_GE(dm.RegistroH010_Periodo.RecordCount(), 3) << "1001 to 1003 have stock on 31 January";
    EXPECT_TRUE(dm.RegistroH010_Balanco.IsEmpty()) << "not a February file";
    dm.SetTipoInventario(1);
    dm.SetMotivoInventario("02");
    dm.SetSelecaoInventario(0);
    try {
        dm.AtualizarInventario();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Seleção automática do inventário não retornou nenhum registro");
    }
}

}  // namespace

namespace {

// The lines of a fixed-width file whose record type is the code.
std::vector<std::string> Registros(const std::string& texto, const char* tipo) {
    std::vector<std::string> r;
    size_t i = 0, j;
    while ((j = texto.find("\r\n", i)) != std::string::npos) {
        if (texto.compare(i, 2, tipo) == 0) r.push_back(texto.substr(i, j - i));
        i = j + 2;
    }
    return r;
}

void EscolherSintegra(TdlgArquivosFiscais& d, const std::string& destino) {
    d.cbArquivoFiscal->SetItemIndex(0);
    d.cbArquivoFiscalChange();
    d.cbMes->SetItemIndex(0);
    d.seAno->SetValue(2025);
    d.edDestino->SetText(destino);
}

std::string ArquivosFiscais::SintegraDeJaneiro(const std::string& Amostra, const std::string& Pendentes) {
    return SintegraDoMes(1, Amostra, Pendentes);
}

std::string ArquivosFiscais::SintegraDoMes(int Mes, const std::string& Amostra, const std::string& Pendentes) {
    PeloMenu([&](TdlgArquivosFiscais& d) {
        EscolherSintegra(d, pasta);
        d.cbMes->SetItemIndex(Mes - 1);
        dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
        if (!Pendentes.empty()) dialogs->ExpectMessage(Pendentes, ui::mrYes);
        dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation);
        d.btnGerarClick();
    });
    const std::string arquivo = pasta + "/SINTEGRA_12345678000195_" + rtl::Format("%.2d", {Mes}) + "2025.txt";
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    rtl::teste::GuardarAmostra("sintegra", Amostra + rtl::ExtractFileName(arquivo), bytes);
    int codigo = 0;
    const std::string saida = teste::VerificarSintegra(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    return bytes;
}

void ArquivosFiscais::SintegraDeJaneiroRecusado(const std::string& Mensagem) {
    PeloMenu([&](TdlgArquivosFiscais& d) {
        EscolherSintegra(d, pasta);
        dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
        try {
            d.btnGerarClick();
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), Mensagem);
        }
        EXPECT_TRUE(d.btnGerar->Enabled());
    });
    EXPECT_FALSE(rtl::FileExists(pasta + "/SINTEGRA_12345678000195_012025.txt"));
}

// The checker's faults on a copy of a Sintegra file spoiled, which it refuses.
std::string FalhasDaCopia(const std::string& pasta, const std::string& texto) {
    const std::string copia = pasta + "/estragado.txt";
    rtl::WriteFileBytes(copia, texto);
    int codigo = 0;
    const std::string falhas = teste::VerificarSintegra(copia, codigo);
    EXPECT_NE(codigo, 0);
    return falhas;
}

}  // namespace

// Record 70's series and sub-series hold a series of up to three characters
// from the left, as record 50 its series, and a number of seven digits is
// written by its last six: the CT-e taken of series "10" numbered 1.004.501
// and the one issued of series "101" numbered above a million, each in its
// record 70 and the file accepted.
TEST_F(ArquivosFiscais, SintegraWritesTheTransportBillsSeriesAndLongNumbersAsTheLayout) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string cte = std::to_string(mes->CTeEmitido);
    const std::string numero = Valor(bd, "select NUMERO from CONHECIMENTO where ID = " + cte);
    const std::string serie = Valor(bd, "select SERIE from CONHECIMENTO where ID = " + cte);
    const std::string comprado =
        "select M.ID_R50M from SINTEGRA_R50M M join COMPRAS C on C.ID_R50M = M.ID_R50M where M.MODELO = '57' and "
        "C.NOTAFISCAL = ";
    const std::string r50m = Valor(bd, comprado + "4501");
    ASSERT_FALSE(r50m.empty());
    const std::string serieComprado = Valor(bd, "select SERIE from SINTEGRA_R50M where ID_R50M = " + r50m);
    const TAoFim restaurar{bd, {"update CONHECIMENTO set NUMERO = " + numero + ", SERIE = '" + serie + "' where ID = " + cte,
                                "update COMPRAS set NOTAFISCAL = 4501 where ID_R50M = " + r50m,
                                "update SINTEGRA_R50M set SERIE = '" + serieComprado + "' where ID_R50M = " + r50m}};
    Executar(bd, {"update CONHECIMENTO set NUMERO = 1000000 + NUMERO, SERIE = '101' where ID = " + cte,
                  "update COMPRAS set NOTAFISCAL = 1004501 where ID_R50M = " + r50m,
                  "update SINTEGRA_R50M set SERIE = '10' where ID_R50M = " + r50m});
    const std::string bytes = SintegraDeJaneiro("serie-cte-");
    std::vector<std::string> r70;
    for (const std::string& l : Registros(bytes, "70"))
        if (l.compare(40, 2, "57") == 0) r70.push_back(l.substr(42, 9));
    std::sort(r70.begin(), r70.end());
    EXPECT_EQ(r70, (std::vector<std::string>{"10 004501", "101" + rtl::Format("%.6d", {std::stoi(numero)})})) << bytes;
}

TEST_F(ArquivosFiscais, SintegraOfJanuaryFromTheMenu) {
    PeloMenu([&](TdlgArquivosFiscais& d) {
        EscolherSintegra(d, pasta);
        EXPECT_EQ(d.ClientHeight(), 282);
        EXPECT_TRUE(d.FrameSintegra10->Visible());
        EXPECT_EQ(d.FrameSintegra10->cbCampo11->ItemIndex(), 2);
        EXPECT_EQ(d.FrameSintegra10->cbCampo12->ItemIndex(), 0);
        RetratarEm(d, "sintegra", "dlgArquivosFiscais-Sintegra");
        d.FrameSintegra10->cbCampo12->SetItemIndex(1);
        ConfirmarSintegra(d);
    });
    const std::string arquivo = pasta + "/SINTEGRA_12345678000195_012025.txt";
    ASSERT_TRUE(rtl::FileExists(arquivo));
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    rtl::teste::GuardarAmostra("sintegra", rtl::ExtractFileName(arquivo), bytes);
    int codigo = 0;
    const std::string saida = teste::VerificarSintegra(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    const auto r10 = Registros(bytes, "10");
    ASSERT_EQ(r10.size(), 1u);
    EXPECT_EQ(r10[0].substr(0, 16), "1012345678000195");
    EXPECT_EQ(r10[0].substr(107), "2025010120250131332");
    // The lines of a type whose positions (from 1) hold the texts.
    auto com = [&](const char* tipo, std::vector<std::pair<size_t, std::string>> campos) {
        std::vector<std::string> r;
        for (const std::string& l : Registros(bytes, tipo)) {
            bool todos = true;
            for (const auto& [inicio, texto] : campos) todos = todos && l.compare(inicio - 1, texto.size(), texto) == 0;
            if (todos) r.push_back(l);
        }
        return r;
    };
    const std::string fornecedor = "77889900000166";
    // The supplier's NF-e 3101 and 3102: their records 50 (model 55) beside
    // their records 54.
    for (const char* numero : {"003101", "003102"}) {
        SCOPED_TRACE(numero);
        EXPECT_EQ(com("50", {{3, fornecedor}, {41, "55"}, {46, numero}}).size(), 1u) << bytes;
        EXPECT_EQ(com("54", {{3, fornecedor}, {17, "55"}, {22, numero}}).size(), 2u) << bytes;
    }
    // The bought CT-e 4501: a record 70 and no record 54 or 50.
    const auto r70 = com("70", {{3, fornecedor}, {41, "57"}, {46, "004501"}});
    ASSERT_EQ(r70.size(), 1u) << bytes;
    EXPECT_EQ(r70[0].substr(51, 4), "2353");
    EXPECT_EQ(r70[0].substr(55, 13), "0000000012000") << "its value";
    EXPECT_EQ(r70[0].substr(124, 2), "2N") << "FOB, a regular document";
    EXPECT_TRUE(com("54", {{3, fornecedor}, {17, "57"}}).empty());
    EXPECT_TRUE(com("50", {{3, fornecedor}, {41, "57"}}).empty());
    // The CT-e the company issued on 28/01 to the GO consumer, who pays its
    // freight (FOB): 250,00 with ICMS of 30,00 at 12 %, as in SPED's D100.
    const std::string emitido = rtl::Format(
        "%.6d", {std::stoi(Valor(teste::BaseEmpresaSPED(),
                                 "select NUMERO from CONHECIMENTO where ID = " + std::to_string(mes->CTeEmitido)))});
    const auto r70emitido = com("70", {{41, "57"}, {46, emitido}});
    ASSERT_EQ(r70emitido.size(), 1u) << bytes;
    EXPECT_EQ(r70emitido[0].substr(30, 10), "20250128GO");
    EXPECT_EQ(r70emitido[0].substr(51), "6357" + std::string("0000000025000") + "00000000025000" + "00000000003000" +
                                             std::string(28, '0') + "2N");
    // The electricity bill: its record 50, no items of goods.
    EXPECT_EQ(com("50", {{41, "06"}, {46, "088001"}}).size(), 1u);
    EXPECT_TRUE(com("54", {{17, "06"}}).empty());
    // Record 75 with the product's NCM.
    const auto r75 = com("75", {{19, "1001          "}});
    ASSERT_EQ(r75.size(), 1u);
    EXPECT_EQ(r75[0].substr(32, 8), "10063021");
    EXPECT_EQ(Registros(bytes, "90").size(), 1u) << bytes;
    // By ascending type: every 54 before the 70, the 70 before the first 75.
    EXPECT_LT(bytes.rfind("\r\n54"), bytes.find("\r\n70"));
    EXPECT_LT(bytes.rfind("\r\n70"), bytes.find("\r\n75"));

    // The checker refuses a copy spoiled against each of its rules between
    // records.
    auto trocar = [&](const std::string& linha, const std::string& nova) {
        std::string t = bytes;
        const size_t p = t.find(linha + "\r\n");
        EXPECT_NE(p, std::string::npos);
        t.replace(p, linha.size() + 2, nova.empty() ? std::string() : nova + "\r\n");
        return t;
    };
    auto posto = [](std::string l, size_t inicio, const std::string& texto) { return l.replace(inicio - 1, texto.size(), texto); };
    const std::string r50 = com("50", {{3, fornecedor}, {41, "55"}, {46, "003101"}})[0];
    const std::string r54 = com("54", {{3, fornecedor}, {17, "55"}, {22, "003101"}})[0];
    const std::string r90 = Registros(bytes, "90")[0];
    const struct {
        const char* regra;
        std::string texto;
        const char* erro;
    } estragados[] = {
        {"a 54 without its 50", trocar(r50, ""), "registro 54 sem o registro 50 do documento"},
        {"a 54 of a CFOP its 50 lacks", trocar(r54, posto(r54, 28, "1949")), "registro 54 de CFOP 1949"},
        {"the CT-e as an item", trocar(r70[0], posto(posto(posto(r54, 17, "57"), 22, "004501"), 28, "2353")),
         "registro 54 de modelo '57'"},
        {"a model 57 in record 50", trocar(r50, posto(r50, 41, "57")), "registro 50 de modelo '57'"},
        {"a 75 without its NCM", trocar(r75[0], posto(r75[0], 33, "        ")), "registro 75 sem o código NCM"},
        {"a product without its 75", trocar(r75[0], ""), "produto '1001' do registro 54 sem o seu registro 75"},
        {"a type 90 total that is not the file's", trocar(r90, posto(r90, 33, "00000099")), "registro 90: totais"},
    };
    for (const auto& e : estragados) {
        SCOPED_TRACE(e.regra);
        const std::string falhas = FalhasDaCopia(pasta, e.texto);
        EXPECT_NE(falhas.find(e.erro), std::string::npos) << falhas;
    }
}

// The supplier's NF-e 3101 with 32,00 of the issuer's freight and 60,00 of
// ICMS-ST in its total: item 991 and the record 53 beside its records 54,
// which add up to its record 50; the checker refuses the file without them.
TEST_F(ArquivosFiscais, SintegraOfAnEntryWithFreightAndST) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string compra = std::to_string(mes->Compras[0]);
    const std::string r50m = Valor(bd, "select ID_R50M from COMPRAS where NUMPEDIDO = " + compra);
    ASSERT_EQ(Valor(bd, "select count(*) from SINTEGRA_R50D where ID_R50M = " + r50m), "1");
    const std::string r54 = Valor(bd, "select ID_R54 from ITCOMPRA where ITEM = 1 and NUMPEDIDO = " + compra);
    ASSERT_EQ(Valor(bd, "select count(*) from COMPRAS where coalesce(FRETE, 0) = 0 and NUMPEDIDO = " + compra), "1");
    const std::string marca = Valor(bd, "select coalesce(AD_FRT_TNOTA, 'N') from COMPRAS where NUMPEDIDO = " + compra);
    const TAoFim restaurar{bd, {"update COMPRAS set FRETE = null, AD_FRT_TNOTA = '" + marca + "' where NUMPEDIDO = " +
                                    compra,
                                "update SINTEGRA_R50D set VALOR_TOTAL = VALOR_TOTAL - 92, BASECALC_ICMS_ST = 0, "
                                "VALOR_ICMS_ST = 0 where ID_R50M = " + r50m,
                                "update SINTEGRA_R54 set BASECALC_ICMS_SUBST = null where ID_R54 = " + r54}};
    Executar(bd, {"update COMPRAS set FRETE = 32, AD_FRT_TNOTA = 'S' where NUMPEDIDO = " + compra,
                  "update SINTEGRA_R50D set VALOR_TOTAL = VALOR_TOTAL + 92, BASECALC_ICMS_ST = 500, VALOR_ICMS_ST = "
                  "60 where ID_R50M = " + r50m,
                  "update SINTEGRA_R54 set BASECALC_ICMS_SUBST = 500 where ID_R54 = " + r54});
    const std::string bytes = SintegraDeJaneiro("frete-st-");
    std::string frete, st;
    for (const std::string& l : Registros(bytes, "54"))
        if (l.compare(21, 6, "003101") == 0 && l.compare(34, 3, "991") == 0) frete = l;
    for (const std::string& l : Registros(bytes, "53"))
        if (l.compare(45, 6, "003101") == 0) st = l;
    ASSERT_FALSE(frete.empty()) << bytes;
    EXPECT_EQ(frete.substr(62, 12), "000000003200");
    ASSERT_FALSE(st.empty()) << bytes;
    EXPECT_EQ(st.substr(56, 26), "00000000500000000000006000") << "its base and ICMS retained";
    EXPECT_LT(bytes.rfind("\r\n50"), bytes.find("\r\n53"));
    EXPECT_LT(bytes.rfind("\r\n53"), bytes.find("\r\n54"));
    for (const std::string& linha : {frete, st}) {
        std::string t = bytes;
        t.erase(t.find(linha + "\r\n"), linha.size() + 2);
        const std::string falhas = FalhasDaCopia(pasta, t);
        EXPECT_NE(falhas.find("registro 50 do documento 77889900000166/55/1/003101 de total"), std::string::npos)
            << falhas;
        if (linha == st) {
            EXPECT_NE(falhas.find("documento 77889900000166/55/1/003101 com base de ICMS-ST nos registros 54 e sem o "
                                  "registro 53"),
                      std::string::npos)
                << falhas;
        }
    }
}

TEST_F(ArquivosFiscais, SintegraStopsBeforeTheFileOnAValueThatDoesNotFit) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string produto = mes->Produtos[0];
    const std::string antiga = Valor(bd, "select DESCRICAO from PRODUTOS where CODIGO = '" + produto + "'");
    Executar(bd, {"update PRODUTOS set DESCRICAO = '" + std::string(54, 'D') + "' where CODIGO = '" + produto + "'"});
    struct TRestaurar {
        db::TIBDatabase& bd;
        std::string produto, descricao;
        ~TRestaurar() {
            Executar(bd, {"update PRODUTOS set DESCRICAO = '" + descricao + "' where CODIGO = '" + produto + "'"});
        }
    } restaurar{bd, produto, antiga};
    SintegraDeJaneiroRecusado("Registro tipo '75'\rCampo[6] 'Descricao':\rO valor '" + std::string(54, 'D') +
                              "' possui comprimento(54) maior que o esperado(53).");
}

TEST_F(ArquivosFiscais, SintegraOfATransferReceived) {
    // February: a transfer received from another establishment with its
    // fiscal record (model 01): record 50 issued by the partner ("P") and a
    // record 54 whose value is the unit cost times the quantity, to the cent.
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string pessoa = std::to_string(mes->ClienteDF);
    Executar(bd, {"insert into SINTEGRA_R50M (ID_R50M, MODELO, SERIE, SITUACAO) values (9201, '01', '1', 0)",
                  "insert into SINTEGRA_R50D (ID_R50M, CFOP, ALIQUOTA, VALOR_TOTAL, BASECALC_ICMS, VALOR_ICMS) values "
                  "(9201, 1152, 20, 7.52, 7.52, 1.50)",
                  "insert into SINTEGRA_R54 (ID_R54, ID_R50M, CFOP, ALIQUOTA, VALOR_TOTAL, BASECALC_ICMS, VALOR_ICMS) "
                  "values (9201, 9201, 1152, 20, 7.52, 7.52, 1.50)",
                  "insert into TRANSFERENCIA (NUMERO, TIPO, DATA_ENTRADA_SAIDA, PESSOA, NOTAFISCAL, ID_R50M) values "
                  "(9201, 'E', '2025-02-10', " + pessoa + ", 77, 9201)",
                  "insert into ITTRANSF (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, PCUSTO, CFOP, CST_ICMS, "
                  "ICMS, IPI, ID_R54) values (9201, 1, '1002', 3, 'UN', 1, 2.505, 1152, '020', 20, 5, 9201)"});
    struct TRestaurar {
        db::TIBDatabase& bd;
        ~TRestaurar() {
            Executar(bd, {"delete from TRANSFERENCIA where NUMERO = 9201",
                          "delete from SINTEGRA_R50M where ID_R50M = 9201"});
        }
    } restaurar{bd};
    const std::string bytes = SintegraDoMes(2, "");
    const auto r50 = Registros(bytes, "50");
    ASSERT_EQ(r50.size(), 1u) << bytes;
    EXPECT_EQ(r50[0], "50334455660001860741234500168 20250210DF011  0000771152P" + std::string("0000000000752") +
                          "0000000000752" + "0000000000150" + std::string(26, '0') + "2000N");
    const auto r54 = Registros(bytes, "54");
    ASSERT_EQ(r54.size(), 1u);
    EXPECT_EQ(r54[0].substr(0, 74), "5433445566000186011  0000771152020001" + std::string("1002") + std::string(10, ' ') +
                                        "00000003000" + "000000000752");
    // February also carries the year's inventory (31 December): the ten
    // 1001 of December's purchase, each product with its record 75.
    const auto r74 = Registros(bytes, "74");
    ASSERT_EQ(r74.size(), 1u) << bytes;
    EXPECT_EQ(r74[0].substr(0, 37), "7420241231" + std::string("1001") + std::string(10, ' ') + "0000000010000");
    EXPECT_EQ(r74[0].substr(50, 31), "1" + std::string(14, '0') + std::string(14, ' ') + "DF");
    const auto r75 = Registros(bytes, "75");
    ASSERT_EQ(r75.size(), 2u);
    EXPECT_EQ(r75[0].substr(18, 14), "1002" + std::string(10, ' '));
    EXPECT_EQ(r75[0].substr(99, 9), "005002000") << "the transfer item's IPI and ICMS rates";
    EXPECT_EQ(r75[1].substr(18, 14), "1001" + std::string(10, ' '));
}

// December's consignments in the year-end inventory of February's files:
// 15 of 1002 bought and 5 received on consignment from the supplier, 3 of
// those bought after (a symbolic entry, moving nothing): 20 on the shelf,
// 18 the shop's, 2 the supplier's; 47 of 1003 bought and 7 sent to a
// reseller for sale: 40 on the shelf, 7 the shop's at the reseller. Block H
// declares each owner and holder (IND_PROP 0, 2 and 1 with its COD_PART in
// 0150) and records 74 the same lines (possession 1, 3 and 2 with the
// holder's or owner's CNPJ and state); both held to the stock the shop holds
// and to the documents, summed by a query of their own.
TEST_F(ArquivosFiscais, ConsignedGoodsAreDeclaredApartFromTheShopsOwn) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string fornecedor = std::to_string(mes->Fornecedor), revenda = std::to_string(mes->ClienteDF);
    auto entrada = [&](int n, const char* tipo, const char* data, const char* produto, int quant) {
        const std::string e = std::to_string(n);
        return std::vector<std::string>{
            "insert into COMPRAS (NUMPEDIDO, TIPO, TIPO_NOTA_FISCAL, FORNECEDOR, DATAENTRADA, DATAPEDIDO) values (" +
                e + ", '" + tipo + "', 0, " + fornecedor + ", '" + data + "', '" + data + "')",
            "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL) values (" + e +
                ", 1, '" + produto + "', " + std::to_string(quant) + ", 'UN', 1, " + std::to_string(quant * 5) + ")"};
    };
    std::vector<std::string> sql;
    for (const auto& v : {entrada(9601, "CP", "2024-12-03", "1002", 15), entrada(9602, "EC", "2024-12-05", "1002", 5),
                          entrada(9603, "CC", "2024-12-10", "1002", 3), entrada(9604, "CP", "2024-12-03", "1003", 47)})
        sql.insert(sql.end(), v.begin(), v.end());
    sql.push_back("insert into TRANSFERENCIA (NUMERO, TIPO, DATA_ENTRADA_SAIDA, PESSOA) values (9601, 'R', "
                  "'2024-12-12', " + revenda + ")");
    sql.push_back("insert into ITTRANSF (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, PCUSTO) values (9601, 1, "
                  "'1003', 7, 'UN', 1, 4.8)");
    Executar(bd, sql);
    const TAoFim aoFim{bd, {"delete from TRANSFERENCIA where NUMERO = 9601",
                            "delete from COMPRAS where NUMPEDIDO between 9601 and 9604"}};
    // The stock the shop holds on 31 December, and the documents summed apart.
    auto estoque = [&](const char* produto) {
        return rtl::StrToFloat(Valor(bd, std::string("select first 1 ESTOQUE from SP_ESTOQUEPRO('P', '2024-12-31', '") +
                                             produto + "', null, null, null, 'S', 'N', 'N')"));
    };
    auto documentos = [&](const char* produto, const char* tipos) {
        return rtl::StrToFloat(Valor(bd, std::string("select coalesce(sum(I.QUANT), 0) from ITCOMPRA I join COMPRAS C "
                                                     "on C.NUMPEDIDO = I.NUMPEDIDO where C.NUMPEDIDO between 9601 and "
                                                     "9604 and I.PRODUTO = '") + produto + "' and C.TIPO in " + tipos));
    };
    const double remetido = rtl::StrToFloat(Valor(bd, "select sum(QUANT) from ITTRANSF where NUMERO = 9601"));
    EXPECT_DOUBLE_EQ(estoque("1002"), documentos("1002", "('CP', 'EC')")) << "the symbolic purchase moves nothing";
    EXPECT_DOUBLE_EQ(estoque("1003"), documentos("1003", "('CP')") - remetido);
    const std::map<std::pair<std::string, std::string>, double> esperado = {
        {{"1001", "0"}, 10},
        {{"1002", "0"}, documentos("1002", "('CP', 'CC')")},
        {{"1002", "2:" + fornecedor}, documentos("1002", "('EC')") - documentos("1002", "('CC')")},
        {{"1003", "0"}, documentos("1003", "('CP')") - remetido},
        {{"1003", "1:" + revenda}, remetido}};
    EXPECT_EQ(esperado.at({"1002", "0"}), 18);
    EXPECT_EQ(esperado.at({"1002", "2:" + fornecedor}), 2);

    const std::string aviso = "Clique em OK para continuar a geração ou Cancelar para interromper.";
    PeloMenu([&](TdlgArquivosFiscais& d) {
        Escolher(d, 2, 2025, pasta);
        dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
        dialogs->ExpectMessage(aviso, ui::mrOk, ui::mtWarning);
        dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation);
        d.btnGerarClick();
    });
    const std::string arquivo = Arquivo(2, 2025);
    rtl::teste::GuardarAmostraArquivo("sped", "consignacao-" + rtl::ExtractFileName(arquivo), arquivo);
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    int codigo = 0;
    const std::string saida = Verificar(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    std::map<std::pair<std::string, std::string>, double> blocoH;
    for (const std::string& l : Linhas(bytes, {"H010"})) {
        const auto c = declaracoes::CamposDelimitados(l);
        const std::string posse = declaracoes::CampoOuVazio(c, 6), part = declaracoes::CampoOuVazio(c, 7);
        EXPECT_EQ(posse == "0", part.empty()) << l;
        blocoH[{c[1], posse == "0" ? posse : posse + ":" + part}] += declaracoes::NumeroDoCampo(c[3]);
    }
    EXPECT_EQ(blocoH, esperado) << bytes;
    const auto r0150 = Linhas(bytes, {"0150"});
    for (const std::string& p : {fornecedor, revenda})
        EXPECT_EQ(std::count_if(r0150.begin(), r0150.end(),
                                [&](const std::string& l) { return l.rfind("|0150|" + p + "|", 0) == 0; }),
                  1)
            << "the participant " << p << " in 0150";

    // Records 74: the same lines, each possession with its other party.
    const std::string sintegra = SintegraDoMes(2, "consignacao-");
    std::map<std::pair<std::string, std::string>, double> r74;
    for (const std::string& l : Registros(sintegra, "74")) {
        ASSERT_GE(l.size(), 81u);
        const std::string produto = rtl::Trim(l.substr(10, 14)), posse = l.substr(50, 1), cnpj = l.substr(51, 14);
        const std::string uf = l.substr(79, 2);
        std::string chave = "0";
        if (posse == "3") {
            EXPECT_EQ(cnpj, "77889900000166") << l;
            EXPECT_EQ(uf, "SP") << l;
            chave = "2:" + fornecedor;
        } else if (posse == "2") {
            EXPECT_EQ(cnpj, "33445566000186") << l;
            EXPECT_EQ(uf, "DF") << l;
            chave = "1:" + revenda;
        } else {
            EXPECT_EQ(posse, "1") << l;
            EXPECT_EQ(cnpj, std::string(14, '0')) << l;
        }
        r74[{produto, chave}] += rtl::StrToFloat(l.substr(24, 13)) / 1000;
    }
    EXPECT_EQ(r74, esperado) << sintegra;
}

// March's issued notes, each at its value in every file: a sale of 1.493,00
// with freight, insurance, other charges, IPI and ST on some of its items,
// and a return to the supplier of 100,00 with its returned IPI of 10,00.
// In Sintegra each note's records 50 add up to its value, as its records 54
// with the ST of its record 53 do; in SPED Fiscal its C100 is that value and
// its C190 add up to it, to its ICMS and to its IPI. Both files pass their
// checkers.
TEST_F(ArquivosFiscais, EachIssuedNoteOfTheMonthIsDeclaredAtItsValueInEveryFile) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const TAoFim restaurar{bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL in (9611, 9612)",
                                "delete from NOTASFISCAIS where ID_NOTAFISCAL in (9611, 9612)"}};
    const std::string venda = MontarChaveAcesso(53, EncodeDate(2025, 3, 12), "12345678000195", 1, 8611, 1, 8611, 55);
    const std::string devolucao = MontarChaveAcesso(53, EncodeDate(2025, 3, 14), "12345678000195", 1, 8612, 1, 8612, 55);
    const std::string itens = "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, "
                              "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, VALOR_FRETE, VALOR_SEGURO, VALOR_DESPESAS, "
                              "CFOP, ICMS_CST, ICMS_BASECALC, ICMS, VALOR_ICMS, ICMS_BASECALC_ST, ICMS_ST, "
                              "VALOR_ICMS_ST, IPI_BASECALC, IPI, VALOR_IPI, PERC_DEVOLUCAO, VALOR_IPI_DEVOLUCAO, "
                              "SOMAR_TOTAL) values ";
    Executar(bd, {rtl::Format("insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, "
                              "DATASAIDA, SITUACAO, TIPO_PAGAMENTO, NFE_FINALIDADE, VALOR_TOTAL_PRODUTOS, VALOR_FRETE, "
                              "VALOR_SEGURO, DESPESAS_ACESSORIAS, VALOR_TOTAL_IPI, VALOR_TOTAL_IPI_DEVOLUCAO, "
                              "BASECALC_ICMS, VALOR_ICMS, BASECALC_ICMS_SUBST, VALOR_ICMS_SUBST, VALOR_TOTAL_NOTA, "
                              "NFE_CHAVE, CODIGO_DESTINATARIO, CPFCNPJ_DESTINATARIO, IE_DESTINATARIO, "
                              "UF_DESTINATARIO) values (9611, 8611, '55', '1', 'S', '2025-03-12', '2025-03-12', 0, 0, "
                              "1, 1300, 50, 10, 5, 110, 0, 1250, 225, 300, 18, 1493, '%s', %d, '33445566000186', "
                              "'0741234500168', 'DF')",
                              {venda, mes->ClienteDF}),
                  itens + "(9611, 1, '1001', 'ARROZ', 'UN', 10, 100, 1000, 50, 0, 0, 5102, '000', 1050, 18, 189, 0, "
                          "0, 0, 1000, 10, 100, 0, 0, 1)",
                  itens + "(9611, 2, '1002', 'FEIJAO', 'UN', 20, 10, 200, 0, 10, 0, 5405, '010', 200, 18, 36, 300, "
                          "18, 18, 0, 0, 0, 0, 0, 1)",
                  itens + "(9611, 3, '1003', 'MACARRAO', 'UN', 10, 10, 100, 0, 0, 5, 5102, '040', 0, 0, 0, 0, 0, 0, "
                          "100, 10, 10, 0, 0, 1)",
                  rtl::Format("insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, "
                              "DATASAIDA, SITUACAO, TIPO_PAGAMENTO, NFE_FINALIDADE, VALOR_TOTAL_PRODUTOS, "
                              "VALOR_TOTAL_IPI, VALOR_TOTAL_IPI_DEVOLUCAO, BASECALC_ICMS, VALOR_ICMS, "
                              "VALOR_TOTAL_NOTA, NFE_CHAVE, CODIGO_DESTINATARIO, CPFCNPJ_DESTINATARIO, "
                              "IE_DESTINATARIO, UF_DESTINATARIO) values (9612, 8612, '55', '1', 'S', '2025-03-14', "
                              "'2025-03-14', 0, 0, 4, 100, 0, 10, 100, 12, 110, '%s', %d, '77889900000166', "
                              "'110042490114', 'SP')",
                              {devolucao, mes->Fornecedor}),
                  itens + "(9612, 1, '1001', 'ARROZ', 'UN', 1, 100, 100, 0, 0, 0, 6202, '000', 100, 12, 12, 0, 0, 0, "
                          "0, 0, 0, 100, 10, 1)"});
    const struct {
        const char* numero;
        rtl::Currency vNF, icms, ipi;
    } notas[] = {{"8611", rtl::Currency(1493), rtl::Currency(225), rtl::Currency(110)},
                 {"8612", rtl::Currency(110), rtl::Currency(12), rtl::Currency(10)}};
    auto reais = [](const std::string& l, size_t inicio, size_t tamanho) {
        return rtl::Currency::FromDouble(std::stod(l.substr(inicio - 1, tamanho)) / 100);
    };
    // March's assessment of the ST in DF, made from its notes.
    const TAoFim semApuracao{bd, {"delete from APURACAO_ICMS where ID = " + ApuracaoSTDoMes(bd, 3).second}};
    const std::string sintegra = SintegraDoMes(3, "notas-emitidas-");
    for (const auto& n : notas) {
        SCOPED_TRACE(n.numero);
        const std::string numero = std::string("00") + n.numero;
        rtl::Currency r50, r54, r53;
        for (const std::string& l : Registros(sintegra, "50"))
            if (l.compare(45, 6, numero) == 0) r50 += reais(l, 57, 13);
        for (const std::string& l : Registros(sintegra, "54"))
            if (l.compare(21, 6, numero) == 0) r54 += reais(l, 63, 12) - reais(l, 75, 12) + reais(l, 111, 12);
        for (const std::string& l : Registros(sintegra, "53"))
            if (l.compare(45, 6, numero) == 0) r53 += reais(l, 70, 13);
        EXPECT_EQ(r50, n.vNF) << sintegra;
        EXPECT_EQ(r54 + r53, n.vNF) << sintegra;
    }

    PeloMenu([&](TdlgArquivosFiscais& d) {
        Escolher(d, 3, 2025, pasta);
        dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
        dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation);
        d.btnGerarClick();
    });
    const std::string arquivo = Arquivo(3, 2025);
    rtl::teste::GuardarAmostraArquivo("sped", "notas-emitidas-" + rtl::ExtractFileName(arquivo), arquivo);
    int codigo = 0;
    const std::string saida = Verificar(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    for (const auto& n : notas) {
        SCOPED_TRACE(n.numero);
        bool dentro = false;
        rtl::Currency doc, opr, icms, ipi;
        int c100 = 0;
        for (const std::string& l : Linhas(bytes, {"C100", "C190", "C170", "C101", "C110", "C113", "C195"})) {
            const auto c = declaracoes::CamposDelimitados(l);
            auto valor = [&](size_t i) {
                return rtl::Currency::FromDoubleHalfUp(declaracoes::NumeroDoCampo(declaracoes::CampoOuVazio(c, i)));
            };
            if (c[0] == "C100") {
                dentro = rtl::StrToIntDef(declaracoes::CampoOuVazio(c, 7), 0) == std::stoi(n.numero);
                if (dentro) ++c100, doc = valor(11);
            } else if (dentro && c[0] == "C190") {
                opr += valor(4);
                icms += valor(6);
                ipi += valor(10);
            }
        }
        EXPECT_EQ(c100, 1) << bytes;
        EXPECT_EQ(doc, n.vNF);
        EXPECT_EQ(opr, n.vNF) << "its C190 add up to the note";
        EXPECT_EQ(icms, n.icms);
        EXPECT_EQ(ipi, n.ipi);
    }
}

// February with a client's return entered on the company's own NF-e (the
// kind "Entrada / Devolução" of its return entry): its records 50 and 54,
// issued by the company ("P"), beside the year's inventory in records 74,
// and the checker holds a note of goods to its records 54 and an inventory
// to its possession code and record 75.
TEST_F(ArquivosFiscais, SintegraDeclaresTheCompanysOwnEntryNotesAndTheInventory) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    if (teste::Valor(bd, "select count(*) from PRODUTOS where CODIGO = '2001'") == "0")
        teste::ProdutoDeVendaDoMes(bd, {"2001", "ALCOOL HIDRATADO", "L", "5.00", "01", nullptr, nullptr},
                                   mes->Fornecedor);
    int entrada = 0;
    const int venda = teste::VendaDoMes(bd, mes->ClienteDF, rtl::EncodeDate(2025, 2, 5), {{"2001", 4}});
    const int nota = teste::DevolucaoDeClienteEmitida(bd, mes->ClienteDF, venda, rtl::EncodeDate(2025, 2, 12),
                                                      {{"2001", 4}}, 96501, &entrada);
    struct TRestaurar {
        db::TIBDatabase& bd;
        int nota, entrada;
        ~TRestaurar() {
            Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(nota),
                          "update COMPRAS set ID_NOTAFISCAL = null where ID_NOTAFISCAL = " + std::to_string(nota),
                          "delete from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(nota)});
            teste::ExcluirCompra(bd, entrada);
        }
    } restaurar{bd, nota, entrada};
    EXPECT_EQ(Valor(bd, "select TIPO || '|' || trim(MODELO) || '|' || NUMERO from NOTASFISCAIS where ID_NOTAFISCAL = " +
                            std::to_string(nota)),
              "E|55|96501");
    const std::string bytes = SintegraDoMes(2, "entrada-propria-");
    std::vector<std::string> r50, r54;
    for (const std::string& l : Registros(bytes, "50"))
        if (l.substr(45, 6) == "096501") r50.push_back(l);
    for (const std::string& l : Registros(bytes, "54"))
        if (l.substr(21, 6) == "096501") r54.push_back(l);
    ASSERT_EQ(r50.size(), 1u) << bytes;
    // The client, the day, DF, model 55 series 1, the number, an entry CFOP
    // of a return, issued by the company, 20,00 of value.
    EXPECT_EQ(r50[0].substr(0, 30), "50334455660001860741234500168 ");
    EXPECT_EQ(r50[0].substr(30, 25), "20250212DF551  096501" + r50[0].substr(51, 4));
    EXPECT_TRUE(r50[0].substr(51, 1) == "1" || r50[0].substr(51, 1) == "2") << r50[0];
    EXPECT_EQ(r50[0].substr(55, 1), "P");
    EXPECT_EQ(r50[0].substr(56, 13), "0000000002000");
    EXPECT_EQ(r50[0].substr(125, 1), "N");
    ASSERT_EQ(r54.size(), 1u) << bytes;
    EXPECT_EQ(r54[0].substr(34, 3), "001");
    EXPECT_EQ(rtl::Trim(r54[0].substr(37, 14)), "2001");
    EXPECT_EQ(r54[0].substr(51, 11), "00000004000");
    EXPECT_EQ(r54[0].substr(62, 12), "000000002000");
    ASSERT_EQ(Registros(bytes, "74").size(), 1u) << bytes;

    // The checker: the note without its record 54, the inventory of another
    // possession code, the inventory's product without its record 75.
    auto sem = [&](const std::string& linha) {
        std::string t = bytes;
        t.erase(t.find(linha), linha.size() + 2);
        return t;
    };
    const std::string r74 = Registros(bytes, "74")[0];
    std::string r75;
    for (const std::string& l : Registros(bytes, "75"))
        if (rtl::Trim(l.substr(18, 14)) == "1001") r75 = l;
    ASSERT_FALSE(r75.empty()) << bytes;
    std::string outraPosse = bytes;
    outraPosse.replace(outraPosse.find(r74) + 50, 1, "4");
    // The records 90 count the lines: a copy without one is refused for that
    // too, the rule's own complaint is what is looked for.
    for (const auto& [texto, queixa] :
         {std::pair{sem(r54[0]), std::string("sem os seus registros 54")},
          std::pair{outraPosse, std::string("registro 74 de código de posse '4'")},
          std::pair{sem(r75), std::string("produto '1001' do registro 74 sem o seu registro 75")}}) {
        const std::string falhas = FalhasDaCopia(pasta, texto);
        EXPECT_NE(falhas.find(queixa), std::string::npos) << queixa << "\n" << falhas;
    }
}

namespace {

// A purchase typed with the note's ICMS, 7 % on 544,90 (38,14), of ten of the
// product at 54,49 by the fixture's supplier, model 01 series 1, saved
// without the shop's credit rate, and deleted when it goes.
struct TCompraComICMSDaNota {
    db::TIBDatabase& bd;
    int Compra = 0;
    TCompraComICMSDaNota(db::TIBDatabase& Banco, int Fornecedor, const char* Tipo, const char* Produto, int Numero,
                         rtl::TDateTime Dia)
        : bd(Banco) {
        auto dm = teste::NovoModulo<TDMCompras>(bd);
        dm->Novo();
        auto T = [&](const char* c) -> db::TField& { return *dm->TabelaPrincipal.FieldByName(c); };
        auto I = [&](const char* c) -> db::TField& { return *dm->TabelaDetalhe.FieldByName(c); };
        T("TIPO").SetAsString(Tipo);
        T("FORNECEDOR").SetAsInteger(Fornecedor);
        T("DATAFATURA").SetAsDateTime(Dia);
        T("DATAENTRADA").SetAsDateTime(Dia);
        dm->TabelaDetalhe.Append();
        I("PRODUTO").SetAsString(Produto);
        I("QUANT").SetAsFloat(10);
        I("VALORUNIT").SetAsCurrency(rtl::Currency::FromDouble(54.49));
        I("CST_ICMS").SetAsString("000");
        I("BASECALC_ICMS").SetAsCurrency(rtl::Currency::FromDouble(544.90));
        I("ALIQ_ICMS").SetAsFloat(7);
        I("VALOR_ICMS").SetAsCurrency(rtl::Currency::FromDouble(38.14));
        dm->TabelaDetalhe.Post();
        EXPECT_TRUE(I("ICMS").IsNull() || I("ICMS").AsFloat() == 0) << "no credit taken";
        T("MODELO").SetAsString("01");
        T("SERIE").SetAsString("1");
        T("NOTAFISCAL").SetAsInteger(Numero);
        T("MODALIDADE_FRETE").SetAsString("9");   // the note's freight mode
        dm->RecalcularDadosFiscais(nullptr);
        dm->GerarParcelas(1, 1, "", "", "COMPRAS", 0, 0, Dia);
        if (dm->Gravar()) Compra = T("NUMPEDIDO").AsInteger();
    }
    ~TCompraComICMSDaNota() {
        if (Compra) teste::ExcluirCompra(bd, Compra);
    }
};

}  // namespace

// A purchase typed with the note's ICMS (7 % on 544,90: 38,14) by a shop
// that takes no credit of it at entry ("Usar créditos de ICMS" off, the
// item's credit rate empty): its records 50 and 54 declare the note's base,
// rate and tax; the checker refuses a record 50 whose ICMS is not its base
// at its rate and a record 54 of a base without a rate.
TEST_F(ArquivosFiscais, SintegraDeclaresAPurchasesICMSWithoutTheCredit) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const TCompraComICMSDaNota compra(bd, mes->Fornecedor, "CP", "1003", 7701, rtl::EncodeDate(2025, 4, 8));
    ASSERT_NE(compra.Compra, 0);
    const std::string bytes = SintegraDoMes(4, "sem-credito-");
    std::string r50, r54;
    for (const std::string& l : Registros(bytes, "50"))
        if (l.substr(45, 6) == "007701") r50 = l;
    for (const std::string& l : Registros(bytes, "54"))
        if (l.substr(21, 6) == "007701") r54 = l;
    ASSERT_FALSE(r50.empty()) << bytes;
    EXPECT_EQ(r50.substr(69, 26), "0000000054490" "0000000003814") << r50;
    EXPECT_EQ(r50.substr(121, 4), "0700") << r50;
    ASSERT_FALSE(r54.empty()) << bytes;
    EXPECT_EQ(r54.substr(86, 12), "000000054490") << r54;
    EXPECT_EQ(r54.substr(122, 4), "0700") << r54;

    auto posto = [&](const std::string& linha, size_t inicio, const std::string& texto) {
        std::string t = bytes, l = linha;
        l.replace(inicio - 1, texto.size(), texto);
        t.replace(t.find(linha), linha.size(), l);
        return t;
    };
    for (const auto& [texto, queixa] :
         {std::pair{posto(r50, 122, "0000"), std::string("de base 544.90 à alíquota 0.00, mas ICMS 38.14")},
          std::pair{posto(r54, 123, "0000"), std::string("com base de ICMS 544.90 e sem alíquota")}}) {
        const std::string falhas = FalhasDaCopia(pasta, texto);
        EXPECT_NE(falhas.find(queixa), std::string::npos) << queixa << "\n" << falhas;
    }
}

// Goods bought for use and consumption give no ICMS credit, whatever the
// note charged: a purchase for consumption ("CM") and a purchase of a
// product of type 7 declare the value in record 50's "outras", without base
// nor ICMS, and records 54 without base nor rate; the month's ICMS credits
// stay what they were (the records' ICMS is what the assessment, and SPED's
// E110, credit).
TEST_F(ArquivosFiscais, AUseAndConsumptionPurchaseDeclaresNoCreditOfTheNotesICMS) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const rtl::TDateTime dia = rtl::EncodeDate(2025, 4, 9), inicio = rtl::EncodeDate(2025, 4, 1),
                         fim = rtl::EncodeDate(2025, 4, 30);
    const rtl::Currency creditos = CalcularCreditosICMS(taOperacoesProprias, "", inicio, fim, &bd).Total;
    struct TTipoDoProduto {
        db::TIBDatabase& bd;
        std::string antes;
        ~TTipoDoProduto() {
            Executar(bd, {"update PRODUTOS set TIPO = " + (antes.empty() ? std::string("null") : "'" + antes + "'") +
                          " where CODIGO = '1002'"});
        }
    } tipoDoProduto{bd, Valor(bd, "select TIPO from PRODUTOS where CODIGO = '1002'")};
    Executar(bd, {"update PRODUTOS set TIPO = 7 where CODIGO = '1002'"});
    const struct {
        const char *tipo, *produto;
        int numero;
    } casos[] = {{"CM", "1003", 7711}, {"CP", "1002", 7712}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.produto);
        const TCompraComICMSDaNota compra(bd, mes->Fornecedor, c.tipo, c.produto, c.numero, dia);
        ASSERT_NE(compra.Compra, 0);
        EXPECT_EQ(rtl::CurrToStr(CalcularCreditosICMS(taOperacoesProprias, "", inicio, fim, &bd).Total),
                  rtl::CurrToStr(creditos))
            << "the month's ICMS credits";
        const std::string bytes = SintegraDoMes(4, std::string("consumo-") + c.tipo + "-");
        const std::string numero = rtl::Format("%.6d", {c.numero});
        std::string r50, r54;
        for (const std::string& l : Registros(bytes, "50"))
            if (l.substr(45, 6) == numero) r50 = l;
        for (const std::string& l : Registros(bytes, "54"))
            if (l.substr(21, 6) == numero) r54 = l;
        ASSERT_FALSE(r50.empty()) << bytes;
        // Total, base, ICMS, exempt, others, rate.
        EXPECT_EQ(r50.substr(56, 13) + " " + r50.substr(69, 13) + " " + r50.substr(82, 13) + " " +
                      r50.substr(95, 13) + " " + r50.substr(108, 13) + " " + r50.substr(121, 4),
                  "0000000054490 0000000000000 0000000000000 0000000000000 0000000054490 0000")
            << r50;
        ASSERT_FALSE(r54.empty()) << bytes;
        EXPECT_EQ(r54.substr(86, 12) + " " + r54.substr(122, 4), "000000000000 0000") << r54;
    }
}

TEST_F(ArquivosFiscais, SintegraOfAMonthWithoutDocuments) {
    TDMSintegra dm(nullptr, &teste::BaseEmpresaSPED());
    dm.DataInicial = EncodeDate(2025, 3, 1);
    dm.DataFinal = EncodeDate(2025, 3, 31);
    dm.NomeArquivo = pasta + "/SINTEGRA_12345678000195_032025.txt";
    dm.Gerar();
    const std::string bytes = rtl::ReadFileBytes(dm.NomeArquivo);
    rtl::teste::GuardarAmostraArquivo("sintegra", rtl::ExtractFileName(dm.NomeArquivo), dm.NomeArquivo);
    int codigo = 0;
    const std::string saida = teste::VerificarSintegra(dm.NomeArquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    const auto r90 = Registros(bytes, "90");
    ASSERT_EQ(r90.size(), 1u);
    EXPECT_EQ(r90[0].substr(30, 10), "9900000003");
    EXPECT_EQ(Registros(bytes, "10").size() + Registros(bytes, "11").size(), 2u);
    EXPECT_EQ(bytes.size(), 3u * 128);
}

// A January of seven NF-e, one per situation: the authorised one declared
// with its values and items ("N"), the cancelled ("S"), the voided number
// ("4") and the denied ("2") by their identification alone, every value zero
// and no record 54; those in edition or pending at the authority (4 to 6)
// not at all. The checker accepts the file and refuses a copy spoiled
// against each situation rule.
TEST_F(ArquivosFiscais, SintegraDeclaresEachIssuedNoteByItsSituation) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    std::vector<std::string> sql;
    for (int situacao = 0; situacao <= 6; ++situacao) {
        const int id = 9501 + situacao, numero = 8501 + situacao;
        sql.push_back(rtl::Format("insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, "
                                  "DATASAIDA, SITUACAO, VALOR_TOTAL_NOTA, CODIGO_DESTINATARIO, CPFCNPJ_DESTINATARIO, "
                                  "IE_DESTINATARIO, UF_DESTINATARIO) values (%d, %d, '55', '1', 'S', '2025-01-21', "
                                  "'2025-01-21', %d, 100, %d, '33445566000186', '0741234500168', 'DF')",
                                  {id, numero, situacao, mes->ClienteDF}));
        sql.push_back(rtl::Format("insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, "
                                  "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, CFOP, ICMS_CST, ICMS_BASECALC, ICMS, "
                                  "VALOR_ICMS, SOMAR_TOTAL) values (%d, 1, '1002', 'FEIJAO', 'UN', 10, 10, 100, 5102, "
                                  "'000', 100, 18, 18, 1)",
                                  {id}));
    }
    const TAoFim restaurar{bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL between 9501 and 9507",
                                "delete from NOTASFISCAIS where ID_NOTAFISCAL between 9501 and 9507"}};
    Executar(bd, sql);
    // The three not settled are named before the file.
    const std::string bytes = SintegraDeJaneiro("situacoes-", "NF-e 1/8505 de 21/01/2025: em edição\r\nNF-e 1/8506 de "
                                                              "21/01/2025: pendente de autorização\r\nNF-e 1/8507 de "
                                                              "21/01/2025: pendente de cancelamento");
    auto da = [&](const char* tipo, size_t posicao, int numero) {
        std::vector<std::string> r;
        for (const std::string& l : Registros(bytes, tipo))
            if (l.compare(posicao - 1, 6, rtl::Format("%.6d", {numero})) == 0) r.push_back(l);
        return r;
    };
    // Type, the recipient's CNPJ and IE, then day, state, model and series.
    const std::string inicio = "50334455660001860741234500168 20250121DF551  ";
    const std::string zeros = std::string(13 * 5, '0') + "0000";
    const struct {
        int Situacao;
        std::string Linha50;  // empty: no record 50
        size_t Itens;
    } casos[] = {
        {0, inicio + "0085015102P" + "0000000010000" + "0000000010000" +
                "0000000001800" + std::string(26, '0') + "1800N",
         1},
        {1, inicio + "0085025102P" + zeros + "S", 0},
        {2, inicio + "0085035102P" + zeros + "4", 0},
        {3, inicio + "0085045102P" + zeros + "2", 0},
        {4, "", 0},
        {5, "", 0},
        {6, "", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE("situação " + std::to_string(c.Situacao));
        const auto r50 = da("50", 46, 8501 + c.Situacao);
        if (c.Linha50.empty()) {
            EXPECT_TRUE(r50.empty()) << r50[0];
        } else {
            ASSERT_EQ(r50.size(), 1u) << bytes;
            EXPECT_EQ(r50[0], c.Linha50);
        }
        EXPECT_EQ(da("54", 22, 8501 + c.Situacao).size(), c.Itens);
    }

    // The checker's situation rules, each against a copy spoiled.
    const std::string normal = da("50", 46, 8501)[0], cancelada = da("50", 46, 8502)[0];
    const std::string item = da("54", 22, 8501)[0];
    auto posto = [](std::string l, size_t inicio, const std::string& texto) { return l.replace(inicio - 1, texto.size(), texto); };
    auto trocar = [&](const std::string& linha, const std::string& nova) {
        std::string t = bytes;
        t.replace(t.find(linha), linha.size(), nova);
        return t;
    };
    const struct {
        const char* regra;
        std::string texto;
        const char* erro;
    } estragados[] = {
        {"a blank situation", trocar(normal, posto(normal, 126, " ")), "de situação ' ', que não é código do manual"},
        {"a cancelled note with its values", trocar(cancelada, posto(cancelada, 57, "0000000010000")),
         "de situação S com valores"},
        {"a cancelled note with its item", trocar(item, posto(item, 22, "008502")), "de situação S, que não tem itens"},
        {"a denied model 01", trocar(da("50", 46, 8504)[0], posto(da("50", 46, 8504)[0], 41, "01")),
         "só a NF-e é denegada ou inutilizada"},
    };
    for (const auto& e : estragados) {
        SCOPED_TRACE(e.regra);
        const std::string falhas = FalhasDaCopia(pasta, e.texto);
        EXPECT_NE(falhas.find(e.erro), std::string::npos) << falhas;
    }
}

// An NF-e with freight, insurance, other charges, IPI and ST on some of its
// items (1.000 + freight 50 + IPI 100 taxed at 18 %; 200 + insurance 10 +
// ST 18 under ST; 100 + other charges 5 + IPI 10 exempt): each record 50 (by
// CST, rate and CFOP) carries its items' accounting value, their ICMS and
// the rest of the value as exempt or others, and together they are the
// note's 1.493,00, as its records 54 and the ST of its record 53 are. The
// checker refuses a copy whose record 50 is the products less discount
// (1.000,00) or whose base, exempt and others do not add up to its total.
TEST_F(ArquivosFiscais, SintegraDeclaresAnIssuedNoteAtItsAccountingValue) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const TAoFim restaurar{bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = 9601",
                                "delete from NOTASFISCAIS where ID_NOTAFISCAL = 9601"}};
    Executar(bd, {rtl::Format("insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, "
                              "DATASAIDA, SITUACAO, VALOR_TOTAL_PRODUTOS, VALOR_FRETE, VALOR_SEGURO, "
                              "DESPESAS_ACESSORIAS, VALOR_TOTAL_IPI, BASECALC_ICMS, VALOR_ICMS, BASECALC_ICMS_SUBST, "
                              "VALOR_ICMS_SUBST, VALOR_TOTAL_NOTA, CODIGO_DESTINATARIO, CPFCNPJ_DESTINATARIO, "
                              "IE_DESTINATARIO, UF_DESTINATARIO) values (9601, 8601, '55', '1', 'S', '2025-01-22', "
                              "'2025-01-22', 0, 1300, 50, 10, 5, 110, 1250, 225, 300, 18, 1493, %d, "
                              "'33445566000186', '0741234500168', 'DF')",
                              {mes->ClienteDF}),
                  "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, QUANTIDADE, "
                  "VALOR_UNITARIO, VALOR_TOTAL, VALOR_FRETE, VALOR_SEGURO, VALOR_DESPESAS, CFOP, ICMS_CST, "
                  "ICMS_BASECALC, ICMS, VALOR_ICMS, ICMS_BASECALC_ST, ICMS_ST, VALOR_ICMS_ST, IPI_BASECALC, IPI, "
                  "VALOR_IPI, SOMAR_TOTAL) values "
                  "(9601, 1, '1001', 'ARROZ', 'UN', 10, 100, 1000, 50, 0, 0, 5102, '000', 1050, 18, 189, 0, 0, 0, "
                  "1000, 10, 100, 1)",
                  "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, QUANTIDADE, "
                  "VALOR_UNITARIO, VALOR_TOTAL, VALOR_FRETE, VALOR_SEGURO, VALOR_DESPESAS, CFOP, ICMS_CST, "
                  "ICMS_BASECALC, ICMS, VALOR_ICMS, ICMS_BASECALC_ST, ICMS_ST, VALOR_ICMS_ST, IPI_BASECALC, IPI, "
                  "VALOR_IPI, SOMAR_TOTAL) values "
                  "(9601, 2, '1002', 'FEIJAO', 'UN', 20, 10, 200, 0, 10, 0, 5405, '010', 200, 18, 36, 300, 18, 18, "
                  "0, 0, 0, 1)",
                  "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, QUANTIDADE, "
                  "VALOR_UNITARIO, VALOR_TOTAL, VALOR_FRETE, VALOR_SEGURO, VALOR_DESPESAS, CFOP, ICMS_CST, "
                  "ICMS_BASECALC, ICMS, VALOR_ICMS, ICMS_BASECALC_ST, ICMS_ST, VALOR_ICMS_ST, IPI_BASECALC, IPI, "
                  "VALOR_IPI, SOMAR_TOTAL) values "
                  "(9601, 3, '1003', 'MACARRAO', 'UN', 10, 10, 100, 0, 0, 5, 5102, '040', 0, 0, 0, 0, 0, 0, 100, "
                  "10, 10, 1)"});
    const std::string bytes = SintegraDeJaneiro("valor-contabil-");
    auto da = [&](const char* tipo, size_t posicao) {
        std::vector<std::string> r;
        for (const std::string& l : Registros(bytes, tipo))
            if (l.compare(posicao - 1, 6, "008601") == 0) r.push_back(l);
        return r;
    };
    auto reais = [](const std::string& l, size_t inicio, size_t tamanho) {
        return rtl::Currency::FromDouble(std::stod(l.substr(inicio - 1, tamanho)) / 100);
    };
    // Type, the recipient's CNPJ and IE, day, state, model and series, then
    // number, CFOP, emitter, total, base, ICMS, exempt, others, rate and
    // situation.
    const std::string inicio = "50334455660001860741234500168 20250122DF551  008601";
    EXPECT_EQ(da("50", 46), (std::vector<std::string>{
                                inicio + "5102P" + "0000000011500" + std::string(13 * 2, '0') + "0000000011500" +
                                    std::string(13, '0') + "0000N",
                                inicio + "5102P" + "0000000115000" + "0000000105000" + "0000000018900" +
                                    std::string(13, '0') + "0000000010000" + "1800N",
                                inicio + "5405P" + "0000000022800" + "0000000020000" + "0000000003600" +
                                    std::string(13, '0') + "0000000002800" + "1800N",
                            }))
        << bytes;
    // One fact: the records 50 are the note's value, and so are its records
    // 54 (products less discounts, with IPI and the items 991 to 999) with
    // the ST of its record 53.
    rtl::Currency r50, r54, r53;
    for (const std::string& l : da("50", 46)) r50 += reais(l, 57, 13);
    for (const std::string& l : da("54", 22)) r54 += reais(l, 63, 12) - reais(l, 75, 12) + reais(l, 111, 12);
    for (const std::string& l : da("53", 46)) r53 += reais(l, 70, 13);
    const rtl::Currency vNF(1493);
    EXPECT_EQ(r50, vNF);
    EXPECT_EQ(r54 + r53, vNF);
    EXPECT_EQ(r53, rtl::Currency(18));
    EXPECT_EQ(da("54", 22).size(), 6u) << "three items, freight, insurance and other charges";

    auto posto = [](std::string l, size_t inicio, const std::string& texto) {
        return l.replace(inicio - 1, texto.size(), texto);
    };
    auto trocar = [&](const std::string& linha, const std::string& nova) {
        std::string t = bytes;
        t.replace(t.find(linha), linha.size(), nova);
        return t;
    };
    const std::string tributada = da("50", 46)[1];
    const struct {
        const char* regra;
        std::string texto;
        const char* erro;
    } estragados[] = {
        // The products less discount, as the file declared it before.
        {"the products less discount",
         trocar(tributada, posto(posto(tributada, 57, "0000000100000"), 109, std::string(13, '0'))),
         "registro 50 do documento 33445566000186/55/1/008601 de total 1343.00, mas os registros 54 somam 1475.00 "
         "e os registros 53 retêm 18.00"},
        {"others apart from the total", trocar(tributada, posto(tributada, 109, std::string(13, '0'))),
         "registro 50 de total 1150.00, mas base 1050.00, isenta 0.00 e outras 0.00"},
    };
    for (const auto& e : estragados) {
        SCOPED_TRACE(e.regra);
        const std::string falhas = FalhasDaCopia(pasta, e.texto);
        EXPECT_NE(falhas.find(e.erro), std::string::npos) << falhas;
    }
}

// A party the file cannot declare stops it naming the party, where its
// records were left out or its number changed: a supplier without an
// address (its records 54 and 75 were dropped, its record 50 written with a
// blank state), and a CT-e's taker whose CNPJ has letters (record 70 wrote
// its digits alone, another company's number).
TEST_F(ArquivosFiscais, SintegraRefusesAPartyItCannotDeclareNamingIt) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string fornecedor = std::to_string(mes->Fornecedor);
    const std::string endereco = Valor(bd, "select ENDERECO from PESSOAS where CODIGO = " + fornecedor);
    const std::string cnpjFornecedor = Valor(bd, "select CPF_CNPJ from PESSOAS where CODIGO = " + fornecedor);
    const std::string cte = std::to_string(mes->CTeEmitido);
    static const char* const tomadores[] = {"REMETENTE", "EXPEDIDOR", "RECEBEDOR", "DESTINATARIO"};
    const int tomador = std::stoi(Valor(bd, "select TOMADOR from CONHECIMENTO where ID = " + cte));
    const std::string coluna = std::string("CPFCNPJ_") + (tomador >= 0 && tomador < 4 ? tomadores[tomador] : "TOMADOR");
    const std::string cnpjTomador = Valor(bd, "select " + coluna + " from CONHECIMENTO where ID = " + cte);
    const std::string tomadorNome = Valor(bd, "select CODIGO_" + coluna.substr(8) + " || ' - ' || NOME_" +
                                                  coluna.substr(8) + " from CONHECIMENTO where ID = " + cte);
    const std::string numeroCTe = Valor(bd, "select NUMERO from CONHECIMENTO where ID = " + cte);
    const std::string serieCTe = Valor(bd, "select trim(SERIE) from CONHECIMENTO where ID = " + cte);
    const struct {
        const char* caso;
        std::string sql, restaurar, mensagem;
    } casos[] = {
        {"a supplier without an address", "update PESSOAS set ENDERECO = null where CODIGO = " + fornecedor,
         "update PESSOAS set ENDERECO = " + endereco + " where CODIGO = " + fornecedor,
         "Registro tipo '50'\rParticipante " + fornecedor + " - DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA (nota "
             "fiscal 3101, modelo 55, série 1): falta o endereço com a UF, que o registro 50 do Sintegra exige de um "
             "participante. Complete o seu cadastro e gere o arquivo novamente."},
        {"a taker's CNPJ of letters", "update CONHECIMENTO set " + coluna + " = '12.ABC.345/01DE-35' where ID = " + cte,
         "update CONHECIMENTO set " + coluna + " = '" + cnpjTomador + "' where ID = " + cte,
         "O CNPJ 12.ABC.345/01DE-35 (70: Participante " + tomadorNome +
             ", conhecimento de transporte " + numeroCTe + ", modelo 57, série " + serieCTe +
             ") é alfanumérico, e o leiaute do Sintegra só admite CPF/CNPJ de dígitos: o arquivo não foi gravado."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const TAoFim restaurar{bd, {c.restaurar}};
        Executar(bd, {c.sql});
        SintegraDeJaneiroRecusado(c.mensagem);
    }
}

// A participant in Brazil without its CPF/CNPJ, or without the address whose
// municipality record 0150 declares, stops SPED Fiscal naming it and what it
// lacks, no file left, where it was written without them and the file told
// written; one abroad is declared by its country alone and the file accepted.
TEST_F(ArquivosFiscais, SPEDFiscalRefusesAParticipantInBrazilItCannotDeclareNamingIt) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string fornecedor = std::to_string(mes->Fornecedor);
    const std::string endereco = Valor(bd, "select ENDERECO from PESSOAS where CODIGO = " + fornecedor);
    const std::string cnpj = Valor(bd, "select CPF_CNPJ from PESSOAS where CODIGO = " + fornecedor);
    const std::string cidade = Valor(bd, "select CIDADE from ENDERECOS where ID = " + endereco);
    const TAoFim semExterior{bd, {"delete from CIDADES where CIDADE = 'MIAMI' and UF = 'EX'",
                                  "delete from PAISES where CODIGO = 2496"}};
    Executar(bd, semExterior.sql);
    const TAoFim restaurar{bd, {"update PESSOAS set ENDERECO = " + endereco + ", CPF_CNPJ = '" + cnpj +
                                    "' where CODIGO = " + fornecedor,
                                "update ENDERECOS set CIDADE = " + cidade + " where ID = " + endereco}};
    const std::string participante = "Registro tipo '0150'\rParticipante " + fornecedor +
                                     " - DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA: ";
    const std::string fim = ", que o registro 0150 do SPED Fiscal exige de um participante do Brasil. Complete o seu "
                            "cadastro e gere o arquivo novamente.";
    const struct {
        const char* caso;
        std::string sql, falta;
    } casos[] = {
        {"no address", "update PESSOAS set ENDERECO = null where CODIGO = " + fornecedor,
         "falta o endereço com o município"},
        {"no CNPJ", "update PESSOAS set CPF_CNPJ = null where CODIGO = " + fornecedor, "falta o CPF/CNPJ"},
        {"neither", "update PESSOAS set ENDERECO = null, CPF_CNPJ = '' where CODIGO = " + fornecedor,
         "faltam o CPF/CNPJ e o endereço com o município"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Executar(bd, {c.sql});
        EXPECT_EQ(GerarJaneiro(false), participante + c.falta + fim);
        EXPECT_FALSE(rtl::FileExists(Arquivo(1, 2025)));
        Executar(bd, restaurar.sql);
    }

    // Abroad, without a CNPJ: its country, name and address. The country
    // and its city registered as the user does.
    {
        auto paises = teste::NovoModulo<TDMPaises>(bd);
        paises->Novo();
        paises->TabelaPrincipal.FieldByName("CODIGO")->SetAsInteger(2496);
        paises->TabelaPrincipal.FieldByName("NOME")->SetAsString("ESTADOS UNIDOS");
        ASSERT_TRUE(paises->Gravar());
        auto cidades = teste::NovoModulo<TDMCidades>(bd);
        cidades->Novo();
        cidades->TabelaPrincipal.FieldByName("CIDADE")->SetAsString("MIAMI");
        cidades->TabelaPrincipal.FieldByName("UF")->SetAsString("EX");
        cidades->TabelaPrincipal.FieldByName("IBGE")->SetAsString("9999999");
        cidades->TabelaPrincipal.FieldByName("PAIS")->SetAsInteger(2496);
        ASSERT_TRUE(cidades->Gravar());
    }
    const std::string exterior = Valor(bd, "select CODIGO from CIDADES where CIDADE = 'MIAMI' and UF = 'EX'");
    const std::string pais = "2496";
    Executar(bd, {"update ENDERECOS set CIDADE = " + exterior + " where ID = " + endereco,
                  "update PESSOAS set CPF_CNPJ = null where CODIGO = " + fornecedor});
    EXPECT_EQ(GerarJaneiro(true), "(nenhum)");
    const std::string arquivo = Arquivo(1, 2025);
    ASSERT_TRUE(rtl::FileExists(arquivo));
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    rtl::teste::GuardarAmostra("sped", "participante-exterior-" + rtl::ExtractFileName(arquivo), bytes);
    int codigo = 0;
    const std::string saida = Verificar(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    EXPECT_EQ(Linhas(bytes, {"0150"})[0], "|0150|" + fornecedor + "|DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA|" +
                                              std::string(5 - pais.size(), '0') + pais +
                                              "||||||RUA DOS ATACADISTAS|100||BRAS|");
}

// Quantities of four decimals in record 54, whose quantity holds three: an
// NF-e of 2,1235 L and twice 40,0005 L writes each rounded (2,124 and 40,001,
// where cutting them wrote 2,123 and 40,000) beside its value to the cent, and
// the file is accepted; a quantity that would be written as nothing while its
// item has a value, and an amount stored with a fraction of a cent, stop the
// file naming the note and the item; the checker refuses a record 54 of value
// without quantity.
TEST_F(ArquivosFiscais, SintegraWritesFourDecimalQuantitiesAsRecord54HoldsThem) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const struct {
        const char* Quantidade;
        const char* Unitario;
        const char* Total;
    } itens[] = {{"2.1235", "0.1411", "0.30"}, {"40.0005", "1", "40.00"}, {"40.0005", "1", "40.00"}};
    auto nota = [&](int id, int numero, const char* total) {
        return rtl::Format("insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, "
                           "DATASAIDA, SITUACAO, VALOR_TOTAL_NOTA, CODIGO_DESTINATARIO, CPFCNPJ_DESTINATARIO, "
                           "IE_DESTINATARIO, UF_DESTINATARIO) values (%d, %d, '55', '1', 'S', '2025-01-22', "
                           "'2025-01-22', 0, %s, %d, '33445566000186', '0741234500168', 'DF')",
                           {id, numero, total, mes->ClienteDF});
    };
    // Each item with its own ICMS, 18 % of its base to the cent.
    auto item = [](int id, int n, const char* quantidade, const char* unitario, const char* total, const char* base) {
        const std::string b = base;
        const char* icms = b == "40.00" ? "7.20" : b == "0.01" ? "0.00" : "0.05";
        return rtl::Format("insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, "
                           "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, CFOP, ICMS_CST, ICMS_BASECALC, ICMS, VALOR_ICMS, "
                           "SOMAR_TOTAL) values (%d, %d, '1002', 'ALCOOL', 'L', %s, %s, %s, 5102, '000', %s, 18, %s, 1)",
                           {id, n, quantidade, unitario, total, base, icms});
    };
    std::vector<std::string> sql{nota(9601, 8601, "80.30")};
    for (int i = 0; i < 3; ++i) sql.push_back(item(9601, i + 1, itens[i].Quantidade, itens[i].Unitario, itens[i].Total, itens[i].Total));
    const TAoFim restaurar{bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL between 9601 and 9602",
                                "delete from NOTASFISCAIS where ID_NOTAFISCAL between 9601 and 9602"}};
    Executar(bd, sql);
    const std::string bytes = SintegraDeJaneiro("quantidades-");
    std::vector<std::string> r54;
    for (const std::string& l : Registros(bytes, "54"))
        if (l.compare(21, 6, "008601") == 0) r54.push_back(l);
    ASSERT_EQ(r54.size(), 3u) << bytes;
    // What the layout's fields hold, worked out from the note's own figures:
    // the quantity in thousandths, halves away from zero, and the value in
    // cents.
    auto milesimos = [](const std::string& q) {
        const size_t ponto = q.find('.');
        std::string decimais = q.substr(ponto + 1);
        decimais.resize(4, '0');
        const long dezMilesimos = std::stol(q.substr(0, ponto)) * 10000 + std::stol(decimais);
        return rtl::Format("%.11d", {static_cast<int>((dezMilesimos + 5) / 10)});
    };
    auto centavos = [](const std::string& v, int tamanho) {
        const size_t ponto = v.find('.');
        const std::string texto = v.substr(0, ponto) + v.substr(ponto + 1);
        return std::string(tamanho - texto.size(), '0') + texto;
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(itens[i].Quantidade);
        EXPECT_EQ(r54[i].substr(34, 3), rtl::Format("%.3d", {i + 1}));
        EXPECT_EQ(r54[i].substr(51, 11), milesimos(itens[i].Quantidade));
        EXPECT_EQ(r54[i].substr(62, 12), centavos(itens[i].Total, 12));
        EXPECT_EQ(r54[i].substr(86, 12), centavos(itens[i].Total, 12)) << "the ICMS base";
    }
    EXPECT_EQ(r54[0].substr(51, 11), "00000002124");
    // Record 50 totals the note's items to the cent: their values and ICMS
    // bases, 0,30 + 40,00 + 40,00.
    long soma = 0;
    for (const auto& i : itens) soma += std::stol(centavos(i.Total, 12));
    std::vector<std::string> r50;
    for (const std::string& l : Registros(bytes, "50"))
        if (l.compare(45, 6, "008601") == 0) r50.push_back(l);
    ASSERT_EQ(r50.size(), 1u) << bytes;
    EXPECT_EQ(r50[0].substr(56, 13), rtl::Format("%.13d", {static_cast<int>(soma)}));
    EXPECT_EQ(r50[0].substr(69, 13), rtl::Format("%.13d", {static_cast<int>(soma)})) << "the ICMS base";
    // The checker refuses a record 54 of value whose quantity was lost.
    {
        std::string estragado = bytes;
        estragado.replace(estragado.find(r54[0]) + 51, 11, std::string(11, '0'));
        const std::string falhas = FalhasDaCopia(pasta, estragado);
        EXPECT_NE(falhas.find("registro 54 do item 001 do documento 33445566000186/55/1/008601 com valor e sem quantidade"),
                  std::string::npos)
            << falhas;
    }

    // The stops, each naming the note and the item, and no file written.
    const struct {
        const char* caso;
        std::string item;
        std::string erro;
    } paradas[] = {
        {"a quantity below the layout's thousandth", item(9602, 1, "0.0004", "25", "0.01", "0.01"),
         "Nota fiscal 8602 (modelo 55, série 1), item 1: a quantidade 0,0004 de valor 0,01 não cabe nas três casas "
         "decimais do registro 54"},
        {"an ICMS base with a fraction of a cent", item(9602, 1, "2.1235", "0.1411", "0.30", "0.2996"),
         "Nota fiscal 8602 (modelo 55, série 1), item 1: base do ICMS de 0,2996 tem fração de centavo, e o registro só "
         "guarda centavos"},
    };
    for (const auto& p : paradas) {
        SCOPED_TRACE(p.caso);
        rtl::DeleteFile(pasta + "/SINTEGRA_12345678000195_012025.txt");
        Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = 9602",
                      "delete from NOTASFISCAIS where ID_NOTAFISCAL = 9602", nota(9602, 8602, "0.30"), p.item});
        SintegraDeJaneiroRecusado("Registro tipo '54'\r" + p.erro);
    }
}

// Every situation of an own note of each model the file declares in C100:
// cancelled (02), its number voided (05) and denied (04), each by its
// identification alone (the key of a cancelled or denied NF-e or NFC-e, none
// of a voided number; no participant, no value, no child register; a denied
// note keeps its items), beside the
// month's regular notes; the file accepted by the checker.
TEST_F(ArquivosFiscais, EveryOwnNoteSituationOfEachModelHasItsC100) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    struct TCaso {
        std::string Modelo, Codigo, Chave;
        int Situacao, Numero;
    };
    std::vector<TCaso> casos;
    std::vector<std::string> sql;
    int id = 9401, numero = 8401;
    for (const std::string& modelo : sped::ModelosNotasC100())
        for (const auto& [situacao, codigo] : {std::pair<int, const char*>{1, "02"}, {2, "05"}, {3, "04"}}) {
            const bool eletronica = modelo == "55" || modelo == "65";
            const std::string chave = eletronica ? MontarChaveAcesso(53, EncodeDate(2025, 1, 20), "12345678000195", 1,
                                                                     numero, 1, 30000000 + numero, std::stoi(modelo))
                                                 : std::string();
            // A voided number has no key in C100.
            casos.push_back({modelo, codigo, situacao == 2 ? std::string() : chave, situacao, numero});
            sql.push_back(rtl::Format("insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, "
                                      "DATAEMISSAO, DATASAIDA, SITUACAO, VALOR_TOTAL_NOTA, CODIGO_DESTINATARIO, "
                                      "NFE_CHAVE) values (%d, %d, '%s', '1', 'S', '2025-01-20', '2025-01-20', %d, 100, "
                                      "%d, %s)",
                                      {id, numero, modelo, situacao, mes->ClienteDF,
                                       chave.empty() ? std::string("null") : "'" + chave + "'"}));
            sql.push_back(rtl::Format("insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, "
                                      "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, CFOP, ICMS_CST, ICMS_BASECALC, ICMS, "
                                      "VALOR_ICMS, SOMAR_TOTAL) values (%d, 1, '1002', 'FEIJAO', 'UN', 10, 10, 100, "
                                      "5102, '000', 100, 18, 18, 1)",
                                      {id}));
            ++id, ++numero;
        }
    const TAoFim restaurar{bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL between 9401 and 9499",
                                "delete from NOTASFISCAIS where ID_NOTAFISCAL between 9401 and 9499"}};
    Executar(bd, sql);
    ASSERT_EQ(GerarJaneiro(true), "(nenhum)");
    const std::string arquivo = Arquivo(1, 2025);
    rtl::teste::GuardarAmostraArquivo("sped", "situacoes-" + rtl::ExtractFileName(arquivo), arquivo);
    int codigo = 0;
    const std::string saida = Verificar(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    for (const TCaso& c : casos) {
        SCOPED_TRACE("modelo " + c.Modelo + ", situação " + std::to_string(c.Situacao));
        // REG to CHV_NFE, then the twenty fields of values, empty.
        const std::string linha = "|C100|1|0||" + c.Modelo + "|" + c.Codigo + "|1|" + rtl::Format("%.9d", {c.Numero}) + "|" +
                                  c.Chave + "|" + std::string(20, '|');
        const size_t i = bytes.find(linha + "\r\n");
        ASSERT_NE(i, std::string::npos) << linha << "\n" << bytes;
        // No child register after it.
        const size_t seguinte = i + linha.size() + 2;
        const std::string proxima = bytes.substr(seguinte, 6);
        EXPECT_TRUE(proxima == "|C100|" || proxima.compare(0, 3, "|C1") != 0) << proxima;
    }
    // The checker's own rule: a denied note with a value is refused.
    std::string errado = bytes;
    const TCaso& negada = casos[casos.size() - 1];
    const std::string de = "|" + negada.Chave + "|" + std::string(20, '|');
    ASSERT_NE(errado.find(de), std::string::npos);
    errado.replace(errado.find(de), de.size(), "|" + negada.Chave + "|20012025|" + std::string(19, '|'));
    rtl::WriteFileBytes(pasta + "/errado.txt", errado);
    EXPECT_NE(Verificar(pasta + "/errado.txt", codigo).find("de situação 04 com campos além da identificação"),
              std::string::npos);
}

// January 2027 from the window: the year's layout code is not known, the
// refusal offers to type it there; a code not of three digits is refused
// and asked again; the typed code is kept for the year, written in 0000,
// and the next generation asks nothing.
TEST_F(ArquivosFiscais, ANewYearsLayoutCodeIsTypedWhereTheRefusalSendsTheUser) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const TAoFim restaurar{bd, {"delete from CONFIGURACAO where NOME = 'efd_icms_ipi.versao_leiaute.2027'",
                                "delete from APURACAO_ICMS where DATA_INICIAL >= '2027-01-01'"}};
    // The months' ICMS assessments, as their window makes them. A new one
    // opens on the shop's month before and warns when that month is
    // assessed already: in February 2027, January's, made first.
    const rtl::TDateTime anterior = rtl::IncMonth(AgoraLoja(&bd), -1);
    for (int m : {1, 2}) {
        if (rtl::YearOf(anterior) == 2027 && rtl::MonthOf(anterior) < m)
            dialogs->ExpectMessage("Apuração de ICMS já gerada para os dados informados", ui::mrOk, ui::mtWarning);
        auto a = teste::NovoModulo<TDMApuracaoICMS>(bd);
        a->Novo();
        teste::MesDaApuracao(a->TabelaPrincipal, 2027, m);
        a->RecalcularCreditos();
        a->RecalcularDebitos();
        ASSERT_TRUE(a->Gravar());
    }
    const std::string arquivo = Arquivo(1, 2027);
    // Declined: nothing is written, nothing kept.
    PeloMenu([&](TdlgArquivosFiscais& d) {
        Escolher(d, 1, 2027, pasta);
        dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
        dialogs->ExpectMessage("Versão do leiaute do SPED Fiscal (EFD ICMS/IPI) de 01/2027 não conhecida", ui::mrNo,
                               ui::mtConfirmation);
        d.btnGerarClick();
    });
    EXPECT_FALSE(rtl::FileExists(arquivo));
    EXPECT_EQ(Valor(bd, "select coalesce(max(VALOR), '') from CONFIGURACAO where NOME = 'efd_icms_ipi.versao_leiaute.2027'"),
              "");
    PeloMenu([&](TdlgArquivosFiscais& d) {
        Escolher(d, 1, 2027, pasta);
        dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
        dialogs->ExpectMessage("Deseja informar agora o código da versão do leiaute de 2027?", ui::mrYes,
                               ui::mtConfirmation);
        for (const char* errado : {"21", "0211", "02a"}) {
            dialogs->ExpectInput("Código da versão do leiaute do SPED Fiscal (EFD ICMS/IPI) de 2027", std::string(errado));
            dialogs->ExpectMessage(std::string("tem três dígitos, como \"020\": '") + errado + "' não é um código.",
                                   ui::mrOk, ui::mtError);
        }
        dialogs->ExpectInput("Código da versão do leiaute", std::string("021"));
        dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation);
        d.btnGerarClick();
    });
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    ASSERT_TRUE(rtl::FileExists(arquivo));
    rtl::teste::GuardarAmostraArquivo("sped", rtl::ExtractFileName(arquivo), arquivo);
    int codigo = 0;
    const std::string saida = Verificar(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    EXPECT_EQ(rtl::ReadFileBytes(arquivo).rfind("|0000|021|0|01012027|31012027|", 0), 0u)
        << rtl::ReadFileBytes(arquivo).substr(0, 60);
    EXPECT_EQ(VersaoLeiauteSPED(EncodeDate(2027, 1, 1), &bd), "021");
    // February of the same year: kept, nothing asked.
    PeloMenu([&](TdlgArquivosFiscais& d) {
        Escolher(d, 2, 2027, pasta);
        dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
        dialogs->ExpectMessage("ATENÇÃO!", ui::mrOk, ui::mtWarning);
        dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation);
        d.btnGerarClick();
    });
    EXPECT_TRUE(rtl::FileExists(Arquivo(2, 2027)));
}

// A sale with ST whose note names no recipient's state: its retention is
// the company's state's (DF), in the ST assessment's debits as in the file's
// check of E210, one rule for both; assessed, written and accepted.
TEST_F(ArquivosFiscais, AnSTNoteWithoutTheRecipientsStateIsTheCompanysStates) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string nota = std::to_string(mes->Notas[0]);
    const std::string uf = Valor(bd, "select UF_DESTINATARIO from NOTASFISCAIS where ID_NOTAFISCAL = " + nota);
    const TAoFim restaurar{bd, {"update ITENS_NOTAFISCAL set ICMS_BASECALC_ST = null, ICMS_ST = null, VALOR_ICMS_ST = "
                                "null where ITEM = 1 and ID_NOTAFISCAL = " + nota,
                                "update NOTASFISCAIS set BASECALC_ICMS_SUBST = null, VALOR_ICMS_SUBST = null, "
                                "VALOR_TOTAL_NOTA = VALOR_TOTAL_NOTA - 60, UF_DESTINATARIO = '" + uf +
                                    "' where ID_NOTAFISCAL = " + nota,
                                "delete from APURACAO_ICMS where TIPO_APURACAO = 3 and DATA_INICIAL = '2025-01-01'"}};
    Executar(bd, {"update ITENS_NOTAFISCAL set ICMS_BASECALC_ST = 500, ICMS_ST = 12, VALOR_ICMS_ST = 60 where ITEM = 1 "
                  "and ID_NOTAFISCAL = " + nota,
                  "update NOTASFISCAIS set BASECALC_ICMS_SUBST = 500, VALOR_ICMS_SUBST = 60, VALOR_TOTAL_NOTA = "
                  "VALOR_TOTAL_NOTA + 60, UF_DESTINATARIO = null where ID_NOTAFISCAL = " + nota});
    EXPECT_EQ(ApuracaoSTDoMes(bd, 1).first, rtl::Currency(60));
    ASSERT_EQ(GerarJaneiro(true), "(nenhum)");
    const std::string arquivo = Arquivo(1, 2025);
    rtl::teste::GuardarAmostraArquivo("sped", "st-sem-uf-" + rtl::ExtractFileName(arquivo), arquivo);
    int codigo = 0;
    const std::string saida = Verificar(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    const auto e210 = Linhas(rtl::ReadFileBytes(arquivo), {"E200", "E210"});
    ASSERT_EQ(e210.size(), 2u);
    EXPECT_EQ(e210[0], "|E200|DF|01012025|31012025|");
    EXPECT_EQ(rtl::SplitString(e210[1].substr(1, e210[1].size() - 2), "|")[7], "60") << e210[1];
}

// A March entered as the shop's user enters it (a product sold by the litre
// registered in the products module, sales in the sales module and their
// NF-e generated from them, one of each situation) and its Sintegra made from
// the menu, read back by the layout's positions alone: record 50 of each
// note by its situation (its values the items' sums, none for a cancelled,
// voided or denied number, no record for a note in edition), record 54 of
// each item with its quantity in the thousandths its field holds and its
// value, quantity × price cut to cents as the sale has it, record 75 of the
// product sold.
// An NFC-e of the month's last day issued in offline contingency, not yet
// authorised: Sintegra and SPED Fiscal ask before writing, naming it; No
// writes nothing, Yes writes the file without it.
TEST_F(ArquivosFiscais, APendingNoteIsNamedBeforeEachFile) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    teste::TNotasDoTeste notas{bd, {}};
    if (teste::Valor(bd, "select count(*) from PRODUTOS where CODIGO = '2001'") == "0")
        teste::ProdutoDeVendaDoMes(bd, {"2001", "ALCOOL HIDRATADO", "L", "5.00", "01", nullptr, nullptr},
                                   mes->Fornecedor);
    const int id = notas.Nova("65", mes->Consumidor, rtl::EncodeDate(2025, 6, 30), {{"2001", 1}}, 96401, 4);
    // As the counter leaves a note it issued offline until it is authorised.
    Executar(bd, {"update NOTASFISCAIS set NFE_TIPO_EMISSAO = 9, NFE_PROTOCOLO_AUTORIZACAO = null where "
                  "ID_NOTAFISCAL = " + std::to_string(id)});
    const std::string pergunta = "NFC-e 1/96401 de 30/06/2025: em edição, emitida em contingência";
    for (int layout : {0, 1}) {
        SCOPED_TRACE(layout);
        const std::string arquivo =
            layout == 0 ? pasta + "/SINTEGRA_12345678000195_062025.txt" : Arquivo(6, 2025);
        for (const ui::TModalResult resposta : {ui::mrNo, ui::mrYes}) {
            if (layout == 1 && resposta == ui::mrYes) continue;
            PeloMenu([&](TdlgArquivosFiscais& d) {
                Escolher(d, 6, 2025, pasta);
                d.cbArquivoFiscal->SetItemIndex(layout);
                d.cbArquivoFiscalChange();
                d.edDestino->SetText(pasta);
                dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
                dialogs->ExpectMessage(pergunta, resposta);
                if (resposta == ui::mrYes)
                    dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation);
                d.btnGerarClick();
            });
            EXPECT_EQ(rtl::FileExists(arquivo), resposta == ui::mrYes);
        }
    }
    const std::string bytes = rtl::ReadFileBytes(pasta + "/SINTEGRA_12345678000195_062025.txt");
    EXPECT_EQ(bytes.find("096401"), std::string::npos) << "the pending note declared";
    int codigo = 0;
    EXPECT_EQ((teste::VerificarSintegra(pasta + "/SINTEGRA_12345678000195_062025.txt", codigo), codigo), 0);
}

TEST_F(ArquivosFiscais, SintegraOfAMonthEnteredAsTheUserDoes) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const rtl::TDateTime dia = rtl::EncodeDate(2025, 3, 12);
    teste::TNotasDoTeste notas{bd, {}};
    if (teste::Valor(bd, "select count(*) from PRODUTOS where CODIGO = '2001'") == "0")
        teste::ProdutoDeVendaDoMes(bd, {"2001", "ALCOOL HIDRATADO", "L", "5.00", "01", nullptr, nullptr},
                                   mes->Fornecedor);
    const struct {
        int Numero, Situacao;
        std::vector<teste::TItemVendaMes> Itens;
        char Codigo;  // column 126; 0: no record 50
    } casos[] = {
        {96301, 0, {{"2001", 2.1235}, {"2001", 40.0005}}, 'N'},
        {96302, 1, {{"2001", 1}}, 'S'},
        {96303, 2, {{"2001", 1}}, '4'},
        {96304, 3, {{"2001", 1}}, '2'},
        {96305, 4, {{"2001", 1}}, 0},
    };
    for (const auto& c : casos) notas.Nova("55", mes->ClienteDF, dia, c.Itens, c.Numero, c.Situacao);
    PeloMenu([&](TdlgArquivosFiscais& d) {
        EscolherSintegra(d, pasta);
        d.cbMes->SetItemIndex(2);
        dialogs->ExpectMessage("Layout: Sintegra\r\rMês: Março\rAno: 2025\r\rDestino: " + pasta +
                                   "\r\rConfirma a geração do arquivo?",
                               ui::mrYes);
        // The note in edition is named before the file.
        dialogs->ExpectMessage("NF-e 1/96305 de 12/03/2025: em edição", ui::mrYes);
        dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation);
        d.btnGerarClick();
    });
    const std::string arquivo = pasta + "/SINTEGRA_12345678000195_032025.txt";
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    rtl::teste::GuardarAmostra("sintegra", "mes-do-usuario-" + rtl::ExtractFileName(arquivo), bytes);
    {
        int codigo = 0;
        const std::string saida = teste::VerificarSintegra(arquivo, codigo);
        EXPECT_EQ(codigo, 0) << saida;
    }
    // A field by the layout's positions (1-based) and size.
    auto campo = [](const std::string& l, size_t de, size_t tamanho) { return l.substr(de - 1, tamanho); };
    auto numero = [&](const std::string& l, size_t de, size_t tamanho) { return std::stol(campo(l, de, tamanho)); };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Numero);
        const std::string n = rtl::Format("%.6d", {c.Numero});
        std::vector<std::string> r50, r54;
        for (const std::string& l : Registros(bytes, "50"))
            if (campo(l, 46, 6) == n) r50.push_back(l);
        for (const std::string& l : Registros(bytes, "54"))
            if (campo(l, 22, 6) == n) r54.push_back(l);
        if (!c.Codigo) {
            EXPECT_EQ(r50.size() + r54.size(), 0u) << "a note in edition declared";
            continue;
        }
        ASSERT_EQ(r50.size(), 1u) << bytes;
        const std::string& l = r50[0];
        EXPECT_EQ(l.size(), 126u);
        EXPECT_EQ(l[125], c.Codigo);
        EXPECT_EQ(campo(l, 3, 14) + campo(l, 39, 2) + campo(l, 41, 2), "33445566000186DF55");
        EXPECT_EQ(campo(l, 31, 8), "20250312");
        if (c.Codigo != 'N') {
            EXPECT_EQ(campo(l, 57, 65), std::string(65, '0')) << "values of a number not sold";
            EXPECT_TRUE(r54.empty());
            continue;
        }
        ASSERT_EQ(r54.size(), c.Itens.size()) << bytes;
        long valor = 0, base = 0;
        for (size_t k = 0; k < r54.size(); ++k) {
            const std::string& i = r54[k];
            EXPECT_EQ(i.size(), 126u);
            EXPECT_EQ(numero(i, 35, 3), static_cast<long>(k + 1));
            EXPECT_EQ(rtl::Trim(campo(i, 38, 14)), c.Itens[k].Produto);
            EXPECT_EQ(numero(i, 52, 11), std::lround(c.Itens[k].Quantidade * 1000 + 1e-7)) << "quantity, item " << k + 1;
            // The sale's item total: quantity × R$ 5,00 cut to cents (10,61).
            EXPECT_EQ(numero(i, 63, 12), static_cast<long>(std::floor(c.Itens[k].Quantidade * 500 + 1e-7)))
                << "value, item " << k + 1;
            valor += numero(i, 63, 12) - numero(i, 75, 12);
            base += numero(i, 87, 12);
        }
        EXPECT_EQ(numero(l, 57, 13), valor) << "record 50's total, its items'";
        EXPECT_EQ(numero(l, 70, 13), base) << "record 50's ICMS base, its items'";
        EXPECT_EQ(numero(l, 83, 13), std::lround(base * 0.20)) << "ICMS at 20 %";
    }
    std::vector<std::string> r75;
    for (const std::string& l : Registros(bytes, "75"))
        if (rtl::Trim(campo(l, 19, 14)) == "2001") r75.push_back(l);
    ASSERT_EQ(r75.size(), 1u) << bytes;
    EXPECT_EQ(campo(r75[0], 3, 16), "2025030120250331");
    EXPECT_EQ(campo(r75[0], 33, 8), "22071090");
    EXPECT_EQ(rtl::Trim(campo(r75[0], 94, 6)), "L");
}
