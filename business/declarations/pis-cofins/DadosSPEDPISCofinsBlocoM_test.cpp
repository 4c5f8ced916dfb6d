// Blocks F, M and 1 of the EFD-Contribuições file: block M copies the
// month's PIS and COFINS assessments as stored.
#include "business/declarations/pis-cofins/DadosSPEDPISCofinsBlocos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <tuple>

#include "business/declarations/CamposDelimitados.h"
#include "business/declarations/MesFiscalTeste.h"
#include "business/declarations/efd-contribuicoes/ConferenciaEFD.h"
#include "business/declarations/pis-cofins/ApuracaoEFDTeste.h"
#include "business/declarations/pis-cofins/DadosSPEDPISCofins.h"
#include "business/declarations/efd-contribuicoes/REZoTXTUtils.h"
#include "business/purchases/DadosCompras.h"
#include "business/tax/ApuracaoPisCofinsDados.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// A purchase of the test, removed when it ends.
struct TCompraDoMes {
    db::TIBDatabase& bd;
    int compra;
    ~TCompraDoMes() { teste::ExcluirCompra(bd, compra); }
};

// A consumer note's (model 02, ID 9014) sale of Quantidade × 1002 at 10,00
// and CST 06 on 29 January, the product's revenue natures set; both undone
// when it ends.
struct TVendaCST06 {
    db::TIBDatabase& bd;
    TVendaCST06(db::TIBDatabase& Banco, int Numero, int Quantidade, const std::string& Natureza) : bd(Banco) {
        const std::string n = std::to_string(Numero), q = std::to_string(Quantidade),
                          total = std::to_string(Quantidade * 10);
        Executar(bd, {"update PRODUTOS set PIS_NATUREZA_RECEITA = '" + Natureza + "', COFINS_NATUREZA_RECEITA = '" +
                          Natureza + "' where CODIGO = '1002'",
                      "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, DATASAIDA, "
                      "SITUACAO, VALOR_TOTAL_NOTA, TIPO_PAGAMENTO) values (9014, " + n + ", '02', '1', 'S', "
                      "'2025-01-29', '2025-01-29', 0, " + total + ", 0)",
                      "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, QUANTIDADE, "
                      "VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, CFOP, PIS_CST, PIS, PIS_BASECALC, VALOR_PIS, "
                      "COFINS_CST, COFINS, COFINS_BASECALC, VALOR_COFINS, SOMAR_TOTAL) values (9014, 1, '1002', "
                      "'FEIJAO', 'UN', " + q + ", 10, " + total + ", 0, 5102, '06', 0, 0, 0, '06', 0, 0, 0, 1)"});
    }
    ~TVendaCST06() {
        Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = 9014",
                      "delete from NOTASFISCAIS where ID_NOTAFISCAL = 9014",
                      "update PRODUTOS set PIS_NATUREZA_RECEITA = null, COFINS_NATUREZA_RECEITA = null where "
                      "CODIGO = '1002'"});
    }
};

class BlocoMEFD : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        mes = &teste::MesFiscal(*dialogs);
        RegistrarBancoPrincipal([] { return &teste::BaseEmpresaSPED(); });
        LiberarParametros();
        pasta = rtl::CreateTempDir({}, "quarv-efd-blocom-");
        ::setenv("XDG_DATA_HOME", (pasta + "/dados").c_str(), 1);
        RegistrarBlocosApuracaoEFD();
    }
    void TearDown() override {
        for (char b : {'A', 'D', 'F', 'M', '1'}) RegistrarConstrutorBlocoEFD(b, {});
        Executar(teste::BaseEmpresaSPED(), {"delete from APURACAO_PIS_COFINS where ID between 9601 and 9603",
                                            "delete from CONHECIMENTO where ID between 9701 and 9711"});
        teste::ExcluirApuracoesPisCofins(teste::BaseEmpresaSPED(), 2025, 1);
        LiberarParametros();
        RegistrarBancoPrincipal({});
        rtl::DeleteTree(pasta);
        ::unsetenv("XDG_DATA_HOME");
        ui::UiTest::TearDown();
    }
    std::string Gerar(rtl::TDateTime inicio, rtl::TDateTime fim) {
        TDMSPEDPISCofins dm(nullptr, false, "", &teste::BaseEmpresaSPED());
        dm.DataInicial = inicio;
        dm.DataFinal = fim;
        dm.NomeArquivo = pasta + "/efd.txt";
        EXPECT_TRUE(dm.Gerar());
        return rtl::ReadFileBytes(dm.NomeArquivo);
    }
    std::string Verificar(int& codigo) { return teste::VerificarEFD(pasta + "/efd.txt", codigo); }
    // A cumulative month of 2025 recalculated (not saved) in one tax: its one
    // reduction of the contributions, of Valor ("2,64"), naming Documento.
    void ReducaoDoMes(int Mes, int Imposto, const std::string& Valor, const std::string& Documento) {
        SCOPED_TRACE(Imposto);
        auto dm = teste::NovoModulo<TDMApuracaoPisCofins>(teste::BaseEmpresaSPED());
        dm->SetImposto(Imposto);
        dm->Novo();
        dm->TabelaPrincipal.FieldByName("ANO")->SetAsInteger(2025);
        dm->TabelaPrincipal.FieldByName("MES")->SetAsInteger(Mes);
        dialogs->ExpectMessage("Esta operação irá sobrepor todos os valores informados nesta apuração. Deseja continuar?",
                               ui::mrYes);
        dm->RecalcularApuracao();
        EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
        db::TDataSet& a = dm->dstAjustesDebitos;
        ASSERT_EQ(a.RecordCount(), 1);
        a.First();
        EXPECT_EQ(rtl::FormatCurr("0.00", a.FieldByName("VALOR_AJUSTE")->AsCurrency()), Valor);
        EXPECT_EQ(rtl::Trim(a.FieldByName("NUMERO_DOC")->AsString()), Documento);
        dm->Desistir();
    }
    // A supplier's NF-e of 100,00 of product 1001 booked in the purchases'
    // window on 29 January, its items given the CST (a base of 100,00, 1,65
    // and 7,60 of contribution) and the entry the credit-base nature (null:
    // none); its NUMPEDIDO.
    int EntradaDoCST(int numero, const std::string& cst, const char* natureza) {
        db::TIBDatabase& bd = teste::BaseEmpresaSPED();
        const int compra = teste::NovaCompraComST(bd, *dialogs, mes->Fornecedor, numero, rtl::EncodeDate(2025, 1, 29),
                                                  "1001", rtl::Currency(100), 2102, {}, {});
        const std::string pedido = std::to_string(compra);
        const std::string r50 = "(select ID_R50M from COMPRAS where NUMPEDIDO = " + pedido + ")";
        Executar(bd, {"update SINTEGRA_R54 set CST_PIS = '" + cst + "', CST_COFINS = '" + cst +
                          "', BASECALC_PIS = 100, BASECALC_COFINS = 100 where ID_R50M = " + r50,
                      "update SINTEGRA_R50D set VALOR_PIS = 1.65, VALOR_COFINS = 7.6 where ID_R50M = " + r50,
                      "update ITCOMPRA set PIS = 1.65, COFINS = 7.6 where NUMPEDIDO = " + pedido,
                      "update COMPRAS set NATUREZA_BC_CREDITO = " +
                          (natureza ? "'" + std::string(natureza) + "'" : std::string("null")) +
                          " where NUMPEDIDO = " + pedido});
        return compra;
    }
    // The fixture month's file: the error's text, "(nenhum)" when it was
    // written (then kept as a sample and expected clean by the checker); no
    // file left when refused.
    std::string GerarConferido(const std::string& amostra) {
        TDMSPEDPISCofins dm(nullptr, false, "", &teste::BaseEmpresaSPED());
        dm.DataInicial = mes->DataInicial;
        dm.DataFinal = mes->DataFinal;
        dm.NomeArquivo = pasta + "/efd.txt";
        rtl::DeleteFile(dm.NomeArquivo);
        const std::string erro = teste::Erro([&] { dm.Gerar(); });
        if (erro == "(nenhum)") {
            rtl::teste::GuardarAmostra("efd-contribuicoes", amostra + "-efd.txt", rtl::ReadFileBytes(dm.NomeArquivo));
            int codigo = 0;
            const std::string saida = Verificar(codigo);
            EXPECT_EQ(codigo, 0) << amostra << "\n" << saida;
        } else {
            EXPECT_FALSE(rtl::FileExists(dm.NomeArquivo)) << amostra;
        }
        return erro;
    }
    const teste::TMesFiscal* mes = nullptr;
    std::string pasta;
};

// January's PIS: a basic-rate credit used in part, its detail and an
// adjustment; two debit codes with revenue codes (one non-cumulative, one
// cumulative), a cooperative of the first in two rows and an adjustment;
// exempt revenue with its detail. COFINS: a contribution without revenue
// code.
void ApuracaoJaneiro(db::TIBDatabase& bd) {
    Executar(bd, {
        "insert into APURACAO_PIS_COFINS (ID, DATA_INICIAL, DATA_FINAL, IMPOSTO, VALOR_BRUTO_CONTRIB_NCUM, "
        "VALOR_CRED_UTILIZADO, VALOR_CRED_ANTERIOR, VALOR_LIQ_CONTRIB_NCUM, VALOR_RETIDO_NCUM, VALOR_DEDUCOES_NCUM, "
        "VALOR_RECOLHER_NCUM, VALOR_BRUTO_CONTRIB_CUM, VALOR_RETIDO_CUM, VALOR_DEDUCOES_CUM, VALOR_RECOLHER_CUM, "
        "VALOR_RECOLHER) values (9601, '2025-01-01', '2025-01-31', 0, 165, 15, 0, 150, 0, 0, 150, 80, 0, 0, 80, 230)",
        "insert into APURACAO_PIS_COFINS_CREDITOS (ID, TIPO_CREDITO, ORIGEM_CREDITO, BASE_CALCULO, ALIQUOTA, "
        "VALOR_CREDITO, VALOR_AJ_ACRESCIMO, VALOR_AJ_REDUCAO, VALOR_CRED_DIFERIDO, VALOR_CRED_UTILIZADO) values "
        "(9601, '101', 0, 1000, 1.65, 16.5, 1, 0, 0, 15)",
        "insert into APURACAO_PIS_DET_CREDITOS (ID, TIPO_CREDITO, ALIQUOTA, NATUREZA_CREDITO, CST, BASE_CALCULO, "
        "DESCRICAO) values (9601, '101', 1.65, '01', '50', 1000, 'COMPRAS PARA REVENDA')",
        "insert into AJUSTES_PIS_CRED (ID, TIPO_CREDITO, ALIQUOTA, ITEM, TIPO_AJUSTE, VALOR_AJUSTE, COD_AJUSTE, "
        "NUMERO_DOC, DESCRICAO, DATA_REFERENCIA) values (9601, '101', 1.65, 1, 1, 1, '03', 'LEI 1', 'AJUSTE LEGAL', "
        "'2025-01-31')",
        "insert into APURACAO_PIS_DET_DEBITOS (ID, COD_CONTRIB_SOCIAL, COD_RECEITA, VALOR_TOTAL, BASE_CALCULO, "
        "ALIQUOTA, VALOR_BRUTO_CONTRIB, VALOR_AJ_ACRESCIMO, VALOR_AJ_REDUCAO, VALOR_DIFERIDO, VALOR_DIFERIDO_ANTERIOR) "
        "values (9601, '01', '6912', 10000, 10000, 1.65, 165, 0, 0, 0, 0)",
        "insert into APURACAO_PIS_DET_DEBITOS (ID, COD_CONTRIB_SOCIAL, COD_RECEITA, VALOR_TOTAL, BASE_CALCULO, "
        "ALIQUOTA, VALOR_BRUTO_CONTRIB, VALOR_AJ_ACRESCIMO, VALOR_AJ_REDUCAO, VALOR_DIFERIDO, VALOR_DIFERIDO_ANTERIOR) "
        "values (9601, '51', '8109', 12307.69, 12307.69, 0.65, 80, 0, 0, 0, 0)",
        "insert into APURACAO_PIS_SOC_COOP (ID, COD_CONTRIB_SOCIAL, ALIQUOTA, TIPO_COOPERATIVA, BASE_CALCULO_ANTES_EXC, "
        "VALOR_EXCLUSAO_GERAL, VALOR_EXCLUSAO_ESP_COOP) values (9601, '01', 1.65, '01', 600, 50, 50)",
        "insert into APURACAO_PIS_SOC_COOP (ID, COD_CONTRIB_SOCIAL, ALIQUOTA, TIPO_COOPERATIVA, BASE_CALCULO_ANTES_EXC, "
        "VALOR_EXCLUSAO_GERAL, VALOR_EXCLUSAO_ESP_COOP) values (9601, '01', 1.65, '02', 400, 0, 0)",
        "insert into AJUSTES_PIS_DEB (ID, COD_CONTRIB_SOCIAL, ALIQUOTA, ITEM, TIPO_AJUSTE, VALOR_AJUSTE, COD_AJUSTE, "
        "DESCRICAO) values (9601, '01', 1.65, 1, 0, 0, '05', 'SEM EFEITO')",
        "insert into APURACAO_PIS_ISENTAS (ID, CST, VALOR_RECEITA_BRUTA, COD_CONTA, DESCRICAO_COMPLEMENTAR) values "
        "(9601, '06', 500, '3.1.01', 'ALIQUOTA ZERO')",
        "insert into APURACAO_PIS_DET_ISENTAS (ID, CST, NATUREZA_RECEITA, VALOR_RECEITA_BRUTA) values (9601, '06', "
        "'101', 500)",
        "insert into APURACAO_PIS_COFINS (ID, DATA_INICIAL, DATA_FINAL, IMPOSTO, VALOR_BRUTO_CONTRIB_NCUM, "
        "VALOR_LIQ_CONTRIB_NCUM, VALOR_RECOLHER_NCUM, VALOR_RECOLHER) values (9602, '2025-01-01', '2025-01-31', 1, "
        "760, 760, 760, 760)",
        "insert into APURACAO_PIS_DET_DEBITOS (ID, COD_CONTRIB_SOCIAL, VALOR_TOTAL, BASE_CALCULO, ALIQUOTA, "
        "VALOR_BRUTO_CONTRIB) values (9602, '01', 10000, 10000, 7.6, 760)",
        // Another period's assessment is not taken.
        "insert into APURACAO_PIS_COFINS (ID, DATA_INICIAL, DATA_FINAL, IMPOSTO, VALOR_RECOLHER) values (9603, "
        "'2024-12-16', '2025-01-15', 0, 999)",
    });
}

// Filled by hand, the assessment is not the month's documents': the file is
// not written, the user told where they differ (per tax and rate, per
// credit CST) and from which documents.
TEST_F(BlocoMEFD, AnAssessmentApartFromTheDocumentsStopsTheFile) {
    ApuracaoJaneiro(teste::BaseEmpresaSPED());
    TDMSPEDPISCofins dm(nullptr, false, "", &teste::BaseEmpresaSPED());
    dm.DataInicial = mes->DataInicial;
    dm.DataFinal = mes->DataFinal;
    dm.NomeArquivo = pasta + "/efd.txt";
    const std::string erro = teste::Erro([&] { dm.Gerar(); });
    // The documents hold CST 01 at 1.65 % and 7.6 % summing 2,478.04, with
    // 40.91 and 188.33 of contribution, nothing of code 51, no revenue of
    // CST 06, and the credit lines of CST 50 at 1.65 % and 7.6 % of the
    // purchases, the energy bill and the bought CT-e.
    const auto linhas = rtl::SplitString(erro, "\r");
    ASSERT_EQ(linhas.size(), 16u) << erro;
    EXPECT_EQ(linhas[0], "A apuração de PIS/COFINS de 01/2025 difere dos documentos do arquivo:");
    const std::string notas = " (C170 da nota 1, C170 da nota 2, C175 da nota 1, C170 da nota 3, …)";
    const std::string entradas = " (C170 da nota 3101, C170 da nota 3102, C501, D101)";
    EXPECT_EQ(std::vector<std::string>(linhas.begin() + 1, linhas.begin() + 14),
              (std::vector<std::string>{
                  "M210 do código 01 à alíquota de 1,65%: base 10.000,00 na apuração, 2.478,04 nos documentos" + notas,
                  "M210 do código 01 à alíquota de 1,65%: receita bruta 10.000,00 na apuração, 2.867,47 nos documentos" +
                      notas,
                  "M210 do código 01 à alíquota de 1,65%: contribuição 165,00 na apuração, 40,91 nos documentos" + notas,
                  "M210 do código 51 à alíquota de 0,65%: base 12.307,69 na apuração, 0,00 nos documentos",
                  "M210 do código 51 à alíquota de 0,65%: receita bruta 12.307,69 na apuração, 0,00 nos documentos",
                  "M210 do código 51 à alíquota de 0,65%: contribuição 80,00 na apuração, 0,00 nos documentos",
                  "M400 do CST 06: receita 500,00 na apuração, 0,00 nos documentos",
                  "M410 do CST 06, natureza 101: receita 500,00 na apuração, 0,00 nos documentos",
                  "M105 do CST 50 à alíquota de 1,65%: base de crédito 1.000,00 na apuração, 4.963,80 nos documentos" +
                      entradas,
                  "M610 do código 01 à alíquota de 7,60%: base 10.000,00 na apuração, 2.478,04 nos documentos" + notas,
                  "M610 do código 01 à alíquota de 7,60%: receita bruta 10.000,00 na apuração, 2.867,47 nos documentos" +
                      notas,
                  "M610 do código 01 à alíquota de 7,60%: contribuição 760,00 na apuração, 188,33 nos documentos" +
                      notas,
                  "M505 do CST 50 à alíquota de 7,60%: base de crédito 0,00 na apuração, 4.963,80 nos documentos" +
                      entradas}));
    EXPECT_EQ(linhas[15], "Recalcule a apuração do período (Movimentação > Apurações) e gere o arquivo novamente.");
    EXPECT_FALSE(rtl::FileExists(dm.NomeArquivo));
}

// Every CST of the table in a document entered after January's assessments,
// of 100,00 in both taxes: an exit's (a consumer note of product 1002, with
// its revenue nature in the product's register or without) and an entry's (a
// supplier's NF-e, with the entry's credit-base nature or without). What
// block M declares of the CST (the contribution by code and rate, the revenue
// without contribution, the credit base) then differs from the documents:
// the file stops naming the record; a revenue without its nature stops it
// naming the product; a credit without its nature stops it in block C; a
// CST block M has no record for is written.
TEST_F(BlocoMEFD, EveryCSTEnteredAfterTheAssessmentStopsTheFileNamingItsRecord) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    struct TRestaurar {
        db::TIBDatabase& bd;
        ~TRestaurar() {
            Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = 9015",
                          "delete from NOTASFISCAIS where ID_NOTAFISCAL = 9015",
                          "update PRODUTOS set PIS_NATUREZA_RECEITA = null, COFINS_NATUREZA_RECEITA = null where "
                          "CODIGO = '1002'"});
        }
    } restaurar{bd};
    const std::string produto = "1002 - " + teste::Valor(bd, "select DESCRICAO from PRODUTOS where CODIGO = '1002'");
    auto gerar = [&](const std::string& amostra) { return GerarConferido(amostra); };
    int numero = 7800, casos = 0;
    for (std::string_view texto : efd::TabCstPis) {
        const std::string cst(texto);
        if (cst.empty()) continue;
        const int n = std::stoi(cst);
        const TClassePisCofins saida = ClassificarLinhaPisCofins(cst, TOrigemLinhaPisCofins::Mercadoria, 0, 1.65, 1.65);
        const TClassePisCofins entrada = ClassificarLinhaPisCofins(cst, TOrigemLinhaPisCofins::Compra, 0, 1.65, 1.65);
        for (bool comNatureza : {true, false}) {
            SCOPED_TRACE("CST " + cst + (comNatureza ? " com" : " sem") + " natureza");
            if (n < 50 || n == 99) {
                // The exit: the rates of its CST (the differentiated ones for
                // 02), none for a revenue without contribution.
                // CST 03: 10 units at R$ 0,10 and R$ 0,50 per unit.
                const bool tributada = n == 1 || n == 2 || n == 3 || n == 5;
                const char* pis = !tributada ? "0" : n == 2 ? "2.1" : n == 3 ? "0.1" : "1.65";
                const char* cofins = !tributada ? "0" : n == 2 ? "9.9" : n == 3 ? "0.5" : "7.6";
                const std::string base = !tributada ? "0" : n == 3 ? "10" : "100";
                const std::string cem = n == 3 ? "1" : "100";
                Executar(bd, {std::string("update PRODUTOS set PIS_NATUREZA_RECEITA = ") +
                                  (comNatureza ? "'101'" : "null") + ", COFINS_NATUREZA_RECEITA = " +
                                  (comNatureza ? "'101'" : "null") + " where CODIGO = '1002'",
                              "delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = 9015",
                              "delete from NOTASFISCAIS where ID_NOTAFISCAL = 9015",
                              "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, "
                              "DATASAIDA, SITUACAO, VALOR_TOTAL_NOTA, TIPO_PAGAMENTO) values (9015, 15, '02', '1', 'S', "
                              "'2025-01-29', '2025-01-29', 0, 100, 0)",
                              "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, "
                              "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, CFOP, PIS_CST, PIS, "
                              "PIS_BASECALC, VALOR_PIS, COFINS_CST, COFINS, COFINS_BASECALC, VALOR_COFINS, SOMAR_TOTAL) "
                              "values (9015, 1, '1002', 'FEIJAO', 'UN', 10, 10, 100, 0, 5102, '" + cst + "', " + pis +
                                  ", " + base + ", " + base + " * " + pis + " / " + cem + ", '" + cst + "', " + cofins +
                                  ", " + base + ", " + base + " * " + cofins + " / " + cem + ", 1)"});
                const std::string erro = gerar("cst" + cst + "-saida" + (comNatureza ? "" : "-sem-natureza"));
                ++casos;
                if (n == 3) {
                    // By its quantity and rate per unit, which January's
                    // assessment does not have.
                    for (const char* registro : {"\rM210 do código 03 à alíquota de R$ 0,10 por unidade: quantidade da "
                                                 "base 0,000 na apuração, 10,000 nos documentos (C381)",
                                                 "\rM610 do código 03 à alíquota de R$ 0,50 por unidade: quantidade da "
                                                 "base 0,000 na apuração, 10,000 nos documentos (C381)"})
                        EXPECT_NE(erro.find(registro), std::string::npos) << registro << "\n" << erro;
                } else if (saida.Destino == TDestinoPisCofins::Debito) {
                    const std::string aliquota = saida.Codigo == "32" || n != 2 ? "1,65" : "2,10";
                    EXPECT_NE(erro.find("\rM210 do código " + saida.Codigo + " à alíquota de " + aliquota + "%: base "),
                              std::string::npos) << erro;
                    EXPECT_NE(erro.find("\rM610 do código " + saida.Codigo + " à alíquota de "), std::string::npos)
                        << erro;
                } else if (saida.Destino == TDestinoPisCofins::OutraReceita && comNatureza) {
                    for (const char* registro : {"M400", "M410", "M800", "M810"})
                        EXPECT_NE(erro.find(std::string("\r") + registro + " do CST " + cst +
                                            (registro[2] == '0' ? ": " : ", natureza 101: ") +
                                            "receita 0,00 na apuração, 100,00 nos documentos (C381)"),
                                  std::string::npos)
                            << registro << "\n" << erro;
                } else if (saida.Destino == TDestinoPisCofins::OutraReceita) {
                    EXPECT_EQ(erro, "A receita do CST " + cst + " do PIS de 01/2025 não tem a natureza da receita (M410): "
                                    "produto " + produto + ".\r\rInforme a natureza da receita do PIS no cadastro do "
                                    "produto, recalcule a apuração e gere o arquivo novamente.");
                } else {
                    EXPECT_EQ(erro, "(nenhum)");
                }
                Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = 9015",
                              "delete from NOTASFISCAIS where ID_NOTAFISCAL = 9015"});
            }
            if (n >= 50) {
                // The entry, booked in the purchases' window as the month's.
                ++numero;
                const TCompraDoMes excluir{bd, EntradaDoCST(numero, cst, comNatureza ? "01" : nullptr)};
                const std::string erro = gerar("cst" + cst + "-entrada" + (comNatureza ? "" : "-sem-natureza"));
                ++casos;
                const bool credito = entrada.Destino == TDestinoPisCofins::Credito ||
                                     entrada.Destino == TDestinoPisCofins::CreditoRateado;
                if (credito && comNatureza) {
                    // (CST 50 adds to the month's own credits.)
                    for (const char* registro : {"M105 do CST %s à alíquota de 1,65%%: base de crédito ",
                                                 "M505 do CST %s à alíquota de 7,60%%: base de crédito "}) {
                        const size_t i = erro.find("\r" + rtl::Format(registro, {cst}));
                        ASSERT_NE(i, std::string::npos) << erro;
                        EXPECT_NE(erro.substr(i, erro.find('\r', i + 1) - i).find("C170 da nota " + std::to_string(numero)),
                                  std::string::npos)
                            << erro;
                    }
                } else if (credito) {
                    EXPECT_EQ(erro.rfind("O CST " + cst + " do PIS do item 1 da nota fiscal " + std::to_string(numero) +
                                             " dá crédito, mas a entrada não tem a natureza da base de crédito.",
                                         0),
                              0u)
                        << erro;
                } else {
                    EXPECT_EQ(erro, "(nenhum)");
                }
            }
        }
    }
    EXPECT_EQ(casos, 2 * (11 + 23)) << "the exits of CST 01 to 09, 49 and 99, the entries of 50 to 99";
}

// One field of a line ("|REG|…|"), REG being field 0.
std::string Campo(const std::string& linha, size_t n) {
    const auto c = rtl::SplitString(linha.substr(1, linha.size() - 2), "|");
    return n < c.size() ? c[n] : std::string();
}

// January's assessments recalculated (with a consumer note's sale of
// 500,00 at CST 06, its product of nature 101: the exempt revenue with its
// detail), then completed in their windows' pages: the PIS credits kept for
// later, a revenue code of the contribution, an adjustment of the credit and
// one of the contribution (of no value), a cooperative of the code in two
// rows.
TEST_F(BlocoMEFD, TheMonthsAssessmentsGiveBlockMAndItsFieldsAddUp) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const TVendaCST06 venda{bd, 14, 50, "101"};
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    const std::string pis = teste::Valor(bd, "select ID from APURACAO_PIS_COFINS where IMPOSTO = 0 and "
                                             "DATA_INICIAL = '2025-01-01'");
    const std::string credito = teste::Valor(bd, "select first 1 TIPO_CREDITO from APURACAO_PIS_COFINS_CREDITOS "
                                                 "where ID = " + pis + " order by TIPO_CREDITO, ALIQUOTA");
    const std::string aliquota = teste::Valor(bd, "select first 1 cast(ALIQUOTA as varchar(12)) from "
                                                  "APURACAO_PIS_COFINS_CREDITOS where ID = " + pis +
                                                  " order by TIPO_CREDITO, ALIQUOTA");
    Executar(bd, {
        "update APURACAO_PIS_DET_DEBITOS set COD_RECEITA = '6912' where ID = " + pis + " and COD_CONTRIB_SOCIAL = '01'",
        // The credits kept for a later month: the contribution is paid.
        "update APURACAO_PIS_COFINS_CREDITOS set VALOR_CRED_UTILIZADO = 0 where ID = " + pis,
        "update APURACAO_PIS_COFINS set VALOR_CRED_UTILIZADO = 0, VALOR_LIQ_CONTRIB_NCUM = VALOR_BRUTO_CONTRIB_NCUM, "
        "VALOR_RECOLHER_NCUM = VALOR_BRUTO_CONTRIB_NCUM, VALOR_RECOLHER = VALOR_BRUTO_CONTRIB_NCUM + "
        "coalesce(VALOR_RECOLHER_CUM, 0) where ID = " + pis,
        "insert into AJUSTES_PIS_CRED (ID, TIPO_CREDITO, ALIQUOTA, ITEM, TIPO_AJUSTE, VALOR_AJUSTE, COD_AJUSTE, "
        "NUMERO_DOC, DESCRICAO, DATA_REFERENCIA) values (" + pis + ", '" + credito + "', " + aliquota + ", 1, 1, 0, "
        "'03', 'LEI 1', 'AJUSTE LEGAL', '2025-01-31')",
        "insert into APURACAO_PIS_SOC_COOP (ID, COD_CONTRIB_SOCIAL, ALIQUOTA, TIPO_COOPERATIVA, BASE_CALCULO_ANTES_EXC, "
        "VALOR_EXCLUSAO_GERAL, VALOR_EXCLUSAO_ESP_COOP) values (" + pis + ", '01', 1.65, '01', 600, 50, 50)",
        "insert into APURACAO_PIS_SOC_COOP (ID, COD_CONTRIB_SOCIAL, ALIQUOTA, TIPO_COOPERATIVA, BASE_CALCULO_ANTES_EXC, "
        "VALOR_EXCLUSAO_GERAL, VALOR_EXCLUSAO_ESP_COOP) values (" + pis + ", '01', 1.65, '02', 400, 0, 0)",
        "insert into AJUSTES_PIS_DEB (ID, COD_CONTRIB_SOCIAL, ALIQUOTA, ITEM, TIPO_AJUSTE, VALOR_AJUSTE, COD_AJUSTE, "
        "DESCRICAO) values (" + pis + ", '01', 1.65, 1, 0, 0, '05', 'SEM EFEITO')",
        // Another period's assessment is not taken.
        "insert into APURACAO_PIS_COFINS (ID, DATA_INICIAL, DATA_FINAL, IMPOSTO, VALOR_RECOLHER) values (9603, "
        "'2024-12-16', '2025-01-15', 0, 999)",
    });
    const std::string bytes = Gerar(mes->DataInicial, mes->DataFinal);
    rtl::teste::GuardarAmostra("efd-contribuicoes", "blocoM-efd.txt", bytes);
    int codigo = 0;
    const std::string saida = Verificar(codigo);
    EXPECT_EQ(codigo, 0) << saida;
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "M001"), std::vector<std::string>{"|M001|0|"});
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "F001"), std::vector<std::string>{"|F001|1|"});
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "1001"), std::vector<std::string>{"|1001|1|"});
    ASSERT_FALSE(teste::LinhasDoRegistro(bytes, "M100").empty()) << bytes;
    EXPECT_FALSE(teste::LinhasDoRegistro(bytes, "M105").empty());
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "M110").size(), 1u);
    const auto m200 = teste::LinhasDoRegistro(bytes, "M200");
    ASSERT_EQ(m200.size(), 1u);
    // The amount due of the revenue code is field 08 of M200 (REG is 01).
    const std::string devido = Campo(m200[0], 7);
    ASSERT_NE(devido, "0,00") << m200[0];
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "M205"), (std::vector<std::string>{"|M205|08|006912|" + devido + "|"}));
    EXPECT_FALSE(teste::LinhasDoRegistro(bytes, "M210").empty());
    // The company is no cooperative: the model writes no M211 for it.
    EXPECT_TRUE(teste::LinhasDoRegistro(bytes, "M211").empty());
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "M220").size(), 1u);
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "M400").size(), 1u);
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "M410").size(), 1u);
    ASSERT_EQ(teste::LinhasDoRegistro(bytes, "M600").size(), 1u);
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "M605").size(), 0u) << "the COFINS has no revenue codes";
    EXPECT_FALSE(teste::LinhasDoRegistro(bytes, "M610").empty());
    // The checker sees an M205 that does not add up to its M200.
    std::string errado = bytes;
    const std::string m205 = "|M205|08|006912|" + devido + "|";
    errado.replace(errado.find(m205), m205.size(), "|M205|08|006912|0,01|");
    rtl::WriteFileBytes(pasta + "/errado.txt", errado);
    const std::string queixa = teste::VerificarEFD(pasta + "/errado.txt", codigo);
    EXPECT_NE(queixa.find("M200 campo 08 nos M205: "), std::string::npos) << queixa;
    // A credit without the detail of its base, a wrong credit and the
    // credit details' bases apart from the entries' (4,963.80 of CST 50).
    const std::string m100 = teste::LinhasDoRegistro(bytes, "M100")[0];
    errado = bytes;
    for (size_t p; (p = errado.find("\r\n|M105|")) != std::string::npos;)
        errado.erase(p + 2, errado.find("\r\n", p + 2) - p);
    auto campos = rtl::SplitString(m100.substr(1, m100.size() - 2), "|");
    campos[7] = "0,01";
    std::string m100errado = "|";
    for (const std::string& c : campos) m100errado += c + "|";
    errado.replace(errado.find(m100), m100.size(), m100errado);
    rtl::WriteFileBytes(pasta + "/errado.txt", errado);
    const std::string credito2 = teste::VerificarEFD(pasta + "/errado.txt", codigo);
    for (const std::string& f : {"M100 de crédito " + Campo(m100, 1) + " sem M105 que detalhe a sua base",
                                 "M100 VL_CRED 0,01, " + Campo(m100, 3) + " × " + Campo(m100, 4) + " % dá ",
                                 std::string("M105 do CST 50: base de crédito 0.00, as entradas do arquivo somam 4963.80")})
        EXPECT_NE(credito2.find(f), std::string::npos) << f << "\n" << credito2;
}

// A month whose documents owe (and credit) PIS and COFINS and has no
// assessment of the period is not written: the run stops naming the
// assessments to make, and no file is left. It is told before the month's
// documents are read: no block is built, whatever the history holds.
TEST_F(BlocoMEFD, WithoutAnAssessmentOfThePeriodTheFileStops) {
    TDMSPEDPISCofins dm(nullptr, false, "", &teste::BaseEmpresaSPED());
    dm.DataInicial = mes->DataInicial;
    dm.DataFinal = mes->DataFinal;
    dm.NomeArquivo = pasta + "/efd.txt";
    auto blocosDoLog = [] {
        const std::string log = rtl::FileExists(TDMSPEDPISCofins::ArquivoLog())
                                    ? rtl::ReadFileBytes(TDMSPEDPISCofins::ArquivoLog())
                                    : std::string();
        rtl::DeleteFile(TDMSPEDPISCofins::ArquivoLog());
        return log.find("Bloco ") == std::string::npos ? std::string() : log;
    };
    blocosDoLog();
    EXPECT_EQ(teste::Erro([&] { dm.Gerar(); }),
              "Não há apuração do PIS lançada para o período 01/2025\rNão há apuração da COFINS lançada para o "
              "período 01/2025\r\rOs documentos do arquivo têm contribuições a apurar: faça a apuração do período "
              "(Movimentação > Apurações) e gere o arquivo novamente.");
    EXPECT_FALSE(rtl::FileExists(dm.NomeArquivo));
    EXPECT_EQ(blocosDoLog(), "");
    // With the PIS assessment alone, the COFINS is still missing.
    ApuracaoJaneiro(teste::BaseEmpresaSPED());
    Executar(teste::BaseEmpresaSPED(), {"delete from APURACAO_PIS_COFINS where ID = 9602"});
    EXPECT_EQ(teste::Erro([&] { dm.Gerar(); }),
              "Não há apuração da COFINS lançada para o período 01/2025\r\rOs documentos do arquivo têm contribuições "
              "a apurar: faça a apuração do período (Movimentação > Apurações) e gere o arquivo novamente.");
    EXPECT_FALSE(rtl::FileExists(dm.NomeArquivo));
    EXPECT_EQ(blocosDoLog(), "");
}

// A month's sales and a client's return of part of them, each document
// entered as the user does: 10 × 2201 (CST 01, 100,00) to the DF client, 1 ×
// 2206 (CST 06, 300,00, nature 101) with 10 % off, and the client's return of
// 2 × 2201 on the company's own NF-e; the month's assessments, then its
// file. Gives the file.
class TMesDeDevolucao {
public:
    TMesDeDevolucao(db::TIBDatabase& bd, const teste::TMesFiscal& mes, int Mes) : FBd(bd) {
        for (const auto& [codigo, cst, preco] :
             {std::tuple{"2201", "01", "100.00"}, std::tuple{"2206", "06", "300.00"}})
            if (teste::Valor(bd, std::string("select count(*) from PRODUTOS where CODIGO = '") + codigo + "'") == "0")
                teste::ProdutoDeVendaDoMes(bd, {codigo, "PRODUTO DA DEVOLUCAO", "UN", preco, cst, nullptr, nullptr},
                                           mes.Fornecedor);
        Executar(bd, {"update PRODUTOS set PIS_NATUREZA_RECEITA = '101', COFINS_NATUREZA_RECEITA = '101' where "
                      "CODIGO = '2206'"});
        const rtl::TDateTime venda = rtl::EncodeDate(2025, Mes, 3), devolucao = rtl::EncodeDate(2025, Mes, 17);
        const int numero = teste::VendaDoMes(bd, mes.ClienteDF, venda, {{"2201", 10}});
        FNotas.push_back(teste::NotaAutorizadaDaVenda(bd, "55", numero, 96610 + Mes, venda));
        FNotas.push_back(teste::NotaAutorizadaDaVenda(
            bd, "55", teste::VendaDoMes(bd, mes.ClienteDF, venda, {{"2206", 1, 10}}), 96620 + Mes, venda));
        FNotas.push_back(teste::DevolucaoDeClienteEmitida(bd, mes.ClienteDF, numero, devolucao, {{"2201", 2}},
                                                          96630 + Mes, &FEntrada));
    }
    ~TMesDeDevolucao() {
        for (int id : FNotas)
            Executar(FBd, {"update COMPRAS set ID_NOTAFISCAL = null where ID_NOTAFISCAL = " + std::to_string(id),
                           "delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(id),
                           "delete from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(id)});
        teste::ExcluirCompra(FBd, FEntrada);
    }
    int Devolucao() const { return FNotas.back(); }
    int VendaCST06() const { return FNotas[1]; }

private:
    db::TIBDatabase& FBd;
    std::vector<int> FNotas;
    int FEntrada = 0;
};

// The cumulative regime (one of its notes without its exit day): the
// client's return takes its contribution out of the month's (a reduction adjustment of code 03, of the tax law, naming the
// return's note) and the CST 06 sale's revenue is net of its discount. By
// hand, at the items' 1,65 % and 7,60 % on bases without their ICMS (20 %):
// code 51's 1.000,00 of revenue, a base of 800,00, gives 13,20 of PIS and
// 60,80 of COFINS; the return's 200,00 (a base of 160,00) takes 2,64 and
// 12,16 off, so 10,56 and 48,64 are due; CST 06's revenue is 270,00.
TEST_F(BlocoMEFD, ACumulativeMonthDeductsItsReturnsAndDiscounts) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    {
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger("EFD Contribuições", "IncidenciaTributaria", 1);
        ini.UpdateFile();
    }
    struct TFim {
        db::TIBDatabase& bd;
        ~TFim() {
            rtl::TIniFile ini(ArquivoIniUsuario());
            ini.EraseSection("EFD Contribuições");
            ini.UpdateFile();
            teste::ExcluirApuracoesPisCofins(bd, 2025, 7);
        }
    } fim{bd};
    const TMesDeDevolucao mesDevolucao(bd, *mes, 7);
    const std::string devolucao =
        teste::Valor(bd, "select NUMERO from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(mesDevolucao.Devolucao()));
    // The CST 06 note without its exit day (left empty in its window): the
    // assessment reads it on its issue day, as the file does.
    Executar(bd, {"update NOTASFISCAIS set DATASAIDA = null where ID_NOTAFISCAL = " +
                  std::to_string(mesDevolucao.VendaCST06())});
    teste::ApurarPisCofins(bd, *dialogs, 2025, 7);
    TDMSPEDPISCofins dm(nullptr, false, "", &bd);
    dm.DataInicial = rtl::EncodeDate(2025, 7, 1);
    dm.DataFinal = rtl::EncodeDate(2025, 7, 31);
    dm.IncidenciaTributaria = "1";
    dm.NomeArquivo = pasta + "/efd.txt";
    ASSERT_TRUE(dm.Gerar());
    const std::string bytes = rtl::ReadFileBytes(dm.NomeArquivo);
    rtl::teste::GuardarAmostra("efd-contribuicoes", "cumulativo-devolucao-efd.txt", bytes);
    int codigo = 0;
    const std::string saida = Verificar(codigo);
    EXPECT_EQ(codigo, 0) << saida;
    const auto m210 = teste::LinhasDoRegistro(bytes, "M210");
    ASSERT_EQ(m210.size(), 1u) << bytes;
    // Code, revenue, base, the adjustments of the base (none), the base
    // adjusted, the rate, then the contribution, its adjustments and what
    // is due (the layout of 2019 on).
    EXPECT_EQ(m210[0], "|M210|51|1000,00|800,00|0,00|0,00|800,00|1,6500|||13,20|0,00|2,64|0,00|0,00|10,56|");
    // (The file is in Windows-1252.)
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "M220"),
              std::vector<std::string>{"|M220|0|2,64|03|" + devolucao + "|DEVOLU\xC7\xC3O DE VENDA|01072025|"});
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "M610"),
              std::vector<std::string>{"|M610|51|1000,00|800,00|0,00|0,00|800,00|7,6000|||60,80|0,00|12,16|0,00|0,00|"
                                       "48,64|"});
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "M400"), std::vector<std::string>{"|M400|06|270,00|||"});
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "M410"), std::vector<std::string>{"|M410|101|270,00|||"});
    EXPECT_EQ(Campo(teste::LinhasDoRegistro(bytes, "M200")[0], 8), "10,56");
    // The checker holds M400 to the lines net of their discounts.
    std::string errado = bytes;
    const std::string m400 = "|M400|06|270,00|";
    errado.replace(errado.find(m400), m400.size(), "|M400|06|300,00|");
    rtl::WriteFileBytes(pasta + "/efd.txt", errado);
    EXPECT_NE(Verificar(codigo).find("M400 do CST 06: receita 300.00, os documentos do arquivo somam 270.00"),
              std::string::npos);
}

// A cumulative month whose client's return was issued at another rate than
// its sale's (0,65 % and 3,00 % against 1,65 % and 7,60 %): the return is
// deducted at its sale's rate, 160,00 at 1,65 % (2,64) and 7,60 % (12,16),
// naming its note, where the assessment found no debit of the return's own
// rate. A return naming no sale keeps its own rate: with no debit of it,
// the user is told in each contribution, naming the note, never left out in
// silence.
TEST_F(BlocoMEFD, ACumulativeReturnIsDeductedAtItsSalesRate) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    {
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger("EFD Contribuições", "IncidenciaTributaria", 1);
        ini.UpdateFile();
    }
    struct TFim {
        db::TIBDatabase& bd;
        ~TFim() {
            rtl::TIniFile ini(ArquivoIniUsuario());
            ini.EraseSection("EFD Contribuições");
            ini.UpdateFile();
            teste::ExcluirApuracoesPisCofins(bd, 2025, 8);
        }
    } fim{bd};
    const TMesDeDevolucao mesDevolucao(bd, *mes, 8);
    const std::string id = std::to_string(mesDevolucao.Devolucao());
    const std::string devolucao = teste::Valor(bd, "select NUMERO from NOTASFISCAIS where ID_NOTAFISCAL = " + id);
    // The return's own note at the other rates.
    Executar(bd, {"update ITENS_NOTAFISCAL set PIS = 0.65, COFINS = 3 where ID_NOTAFISCAL = " + id});
    for (const bool comVenda : {true, false}) {
        if (!comVenda) Executar(bd, {"delete from NF_NFE where ID_NOTAFISCAL = " + id});
        for (const auto& [imposto, nome, aliquota, reducao] :
             {std::tuple{0, "do PIS", "0,65", "2.64"}, std::tuple{1, "da COFINS", "3,00", "12.16"}}) {
            SCOPED_TRACE(std::string(nome) + (comVenda ? "" : ", no sale named"));
            auto dm = teste::NovoModulo<TDMApuracaoPisCofins>(bd);
            dm->SetImposto(imposto);
            dm->Novo();
            dm->TabelaPrincipal.FieldByName("ANO")->SetAsInteger(2025);
            dm->TabelaPrincipal.FieldByName("MES")->SetAsInteger(8);
            dialogs->ExpectMessage(
                "Esta operação irá sobrepor todos os valores informados nesta apuração. Deseja continuar?", ui::mrYes);
            if (!comVenda)
                dialogs->ExpectMessage(std::string("As devoluções de venda abaixo não têm débito ") + nome +
                                           " do mês com o seu código e alíquota, e a sua contribuição não foi "
                                           "deduzida:\r\rNota fiscal " + devolucao + ": código 51, alíquota " +
                                           aliquota + " %\r\rLance a redução de cada uma nos ajustes dos débitos.",
                                       ui::mrOk, ui::mtWarning);
            dm->RecalcularApuracao();
            EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
            db::TDataSet& a = dm->dstAjustesDebitos;
            if (comVenda) {
                ASSERT_EQ(a.RecordCount(), 1);
                a.First();
                EXPECT_EQ(rtl::CurrToDebugStr(a.FieldByName("VALOR_AJUSTE")->AsCurrency()), std::string(reducao) + "00");
                EXPECT_EQ(rtl::Trim(a.FieldByName("NUMERO_DOC")->AsString()), devolucao);
                EXPECT_EQ(a.FieldByName("TIPO_AJUSTE")->AsInteger(), 0);
            } else {
                EXPECT_TRUE(a.IsEmpty());
            }
            dm->Desistir();
        }
    }
}

// A non-cumulative month whose goods bought with credit (CST 50) partly go
// back to their supplier on the company's own NF-e (CFOP 5202, CST 49, and
// CST 50 as some issuers give it): the return is no revenue and no credit,
// and the credit its purchase took is reversed, 100,00 at 1,65 % and
// 7,60 %, as a reduction of the credit (M110/M510, code 06) naming the
// note, where the month kept the whole credit (and a CST 50 on the exit
// even added to it).
TEST_F(BlocoMEFD, AReturnToTheSupplierReversesTheCreditItTook) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    for (const char* cst : {"49", "50"}) {
        teste::TNotasDoTeste notas{bd, {}};
        const int id = notas.Nova("55", mes->ClienteDF, rtl::EncodeDate(2025, 1, 20), {{"1002", 10}}, 96720, 0);
        const std::string nota = std::to_string(id);
        const std::string numero = teste::Valor(bd, "select NUMERO from NOTASFISCAIS where ID_NOTAFISCAL = " + nota);
        Executar(bd, {"update NOTASFISCAIS set NFE_FINALIDADE = 4 where ID_NOTAFISCAL = " + nota,
                      std::string("update ITENS_NOTAFISCAL set CFOP = 5202, VALOR_TOTAL = 100, VALOR_DESCONTO = 0, "
                                  "PIS_CST = '") + cst + "', COFINS_CST = '" + cst + "', PIS_BASECALC = null, "
                                  "COFINS_BASECALC = null, PIS = 0, COFINS = 0, VALOR_PIS = 0, VALOR_COFINS = 0 "
                                  "where ID_NOTAFISCAL = " + nota});
        for (const auto& [imposto, estorno] : {std::pair{0, "1.6500"}, std::pair{1, "7.6000"}}) {
            SCOPED_TRACE(std::string("CST ") + cst + (imposto ? ", COFINS" : ", PIS"));
            auto dm = teste::NovoModulo<TDMApuracaoPisCofins>(bd);
            dm->SetImposto(imposto);
            dm->Novo();
            dm->TabelaPrincipal.FieldByName("ANO")->SetAsInteger(2025);
            dm->TabelaPrincipal.FieldByName("MES")->SetAsInteger(1);
            dialogs->ExpectMessage(
                "Esta operação irá sobrepor todos os valores informados nesta apuração. Deseja continuar?", ui::mrYes);
            dm->RecalcularApuracao();
            EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
            db::TDataSet& c = dm->TabelaDetalhe;
            ASSERT_TRUE(c.Locate("TIPO_CREDITO", rtl::Variant(std::string("101"))));
            db::TDataSet& a = dm->dstAjustesCreditos;
            ASSERT_EQ(a.RecordCount(), 1);
            a.First();
            EXPECT_EQ(a.FieldByName("TIPO_AJUSTE")->AsInteger(), 0);
            EXPECT_EQ(rtl::CurrToDebugStr(a.FieldByName("VALOR_AJUSTE")->AsCurrency()), estorno);
            EXPECT_EQ(rtl::Trim(a.FieldByName("COD_AJUSTE")->AsString()), "06");
            EXPECT_EQ(rtl::Trim(a.FieldByName("NUMERO_DOC")->AsString()), numero);
            // The credit's base is its purchases' alone, the reversal below it.
            EXPECT_EQ(c.FieldByName("VALOR_AJ_REDUCAO")->AsCurrency(), a.FieldByName("VALOR_AJUSTE")->AsCurrency());
            EXPECT_EQ(c.FieldByName("VALOR_CRED_DISPONIVEL")->AsCurrency(),
                      c.FieldByName("VALOR_CREDITO")->AsCurrency() - a.FieldByName("VALOR_AJUSTE")->AsCurrency());
            dm->Desistir();
        }
    }
}

// A non-cumulative month whose purchase with credit has no nature of its
// base: the assessment is refused at its save naming the entry and its
// note, nothing stored, where it was saved and only the file refused it;
// with the nature given and the assessment recalculated, it is saved.
TEST_F(BlocoMEFD, ACreditWithoutItsNatureIsRefusedAtTheAssessmentsSave) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string compra = std::to_string(mes->Compras[0]);
    const std::string nota = teste::Valor(bd, "select NOTAFISCAL from COMPRAS where NUMPEDIDO = " + compra);
    const std::string natureza = teste::Valor(bd, "select NATUREZA_BC_CREDITO from COMPRAS where NUMPEDIDO = " + compra);
    ASSERT_FALSE(natureza.empty());
    struct TFim {
        db::TIBDatabase& bd;
        std::string sql;
        ~TFim() {
            Executar(bd, {sql});
            teste::ExcluirApuracoesPisCofins(bd, 2025, 1);
        }
    } fim{bd, "update COMPRAS set NATUREZA_BC_CREDITO = '" + natureza + "' where NUMPEDIDO = " + compra};
    teste::ExcluirApuracoesPisCofins(bd, 2025, 1);
    Executar(bd, {"update COMPRAS set NATUREZA_BC_CREDITO = null where NUMPEDIDO = " + compra});
    for (const auto& [imposto, nome] : {std::pair{0, "do PIS"}, std::pair{1, "da COFINS"}}) {
        SCOPED_TRACE(nome);
        auto dm = teste::NovoModulo<TDMApuracaoPisCofins>(bd);
        dm->SetImposto(imposto);
        for (const bool comNatureza : {false, true}) {
            Executar(bd, {comNatureza ? fim.sql : "update COMPRAS set NATUREZA_BC_CREDITO = null where NUMPEDIDO = " +
                                                      compra});
            if (!comNatureza) dm->Novo();
            dm->TabelaPrincipal.FieldByName("ANO")->SetAsInteger(2025);
            dm->TabelaPrincipal.FieldByName("MES")->SetAsInteger(1);
            dialogs->ExpectMessage(
                "Esta operação irá sobrepor todos os valores informados nesta apuração. Deseja continuar?", ui::mrYes);
            dm->RecalcularApuracao();
            const std::string erro = teste::Erro([&] { EXPECT_EQ(dm->Gravar(), comNatureza); });
            if (comNatureza) {
                EXPECT_EQ(erro, "(nenhum)");
            } else {
                EXPECT_EQ(erro, std::string("A apuração ") + nome + " de 01/2025 tem crédito de documentos sem a "
                                "natureza da sua base, que o arquivo detalha (M105/M505):\r\rEntrada " + compra +
                                " (nota fiscal " + nota + ")\r\rInforme a natureza do crédito desses documentos, "
                                "recalcule a apuração e grave novamente.");
                EXPECT_EQ(teste::Valor(bd, "select count(*) from APURACAO_PIS_COFINS where DATA_INICIAL = '2025-01-01' "
                                           "and IMPOSTO = " + std::to_string(imposto)),
                          "0");
            }
            EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
        }
    }
}

// A cumulative month's client's return whose product is no longer taxed
// (its exit CST changed to 04 after the sale): the return takes the code its
// sale bore (51, the referenced NF-e's items' CST 01), its 2,64 of PIS and
// 12,16 of COFINS deducted naming the note, where the product's CST of today
// left it out.
TEST_F(BlocoMEFD, ACumulativeReturnTakesTheCodeOfItsSale) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    {
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger("EFD Contribuições", "IncidenciaTributaria", 1);
        ini.UpdateFile();
    }
    struct TFim {
        db::TIBDatabase& bd;
        ~TFim() {
            Executar(bd, {"update PRODUTOS set PIS_CST = '01', COFINS_CST = '01' where CODIGO = '2201'"});
            rtl::TIniFile ini(ArquivoIniUsuario());
            ini.EraseSection("EFD Contribuições");
            ini.UpdateFile();
            teste::ExcluirApuracoesPisCofins(bd, 2025, 9);
        }
    } fim{bd};
    const TMesDeDevolucao mesDevolucao(bd, *mes, 9);
    const std::string devolucao =
        teste::Valor(bd, "select NUMERO from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(mesDevolucao.Devolucao()));
    Executar(bd, {"update PRODUTOS set PIS_CST = '04', COFINS_CST = '04' where CODIGO = '2201'"});
    for (const auto& [imposto, reducao] : {std::pair{0, "2,64"}, std::pair{1, "12,16"}})
        ReducaoDoMes(9, imposto, reducao, devolucao);
}

// A cumulative month's client's return booked from the client's own NF-e (an
// entry "DV" of a third party's note, its item typed by the sale's order and
// item): the return takes the code and rate its sale's note bore (51 at
// 1,65 % and 7,60 %, the sale's CST 01), though its product's exit CST is now
// 04 and the client's note gave other rates, and is deducted naming the
// client's note: its base of 200,00 (the client's note's, as its entry's
// fiscal item holds it) gives 3,30 of PIS and 15,20 of COFINS, where the
// product's CST of today left the return out in silence.
TEST_F(BlocoMEFD, ACumulativeReturnOnTheClientsNoteTakesItsSalesCodeAndRate) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    {
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger("EFD Contribuições", "IncidenciaTributaria", 1);
        ini.UpdateFile();
    }
    int entrada = 0;
    struct TFim {
        db::TIBDatabase& bd;
        int& entrada;
        ~TFim() {
            if (entrada) teste::ExcluirCompra(bd, entrada);
            Executar(bd, {"update PRODUTOS set PIS_CST = '01', COFINS_CST = '01' where CODIGO = '2201'"});
            rtl::TIniFile ini(ArquivoIniUsuario());
            ini.EraseSection("EFD Contribuições");
            ini.UpdateFile();
            teste::ExcluirApuracoesPisCofins(bd, 2025, 10);
        }
    } fim{bd, entrada};
    if (teste::Valor(bd, "select count(*) from PRODUTOS where CODIGO = '2201'") == "0")
        teste::ProdutoDeVendaDoMes(bd, {"2201", "PRODUTO DA DEVOLUCAO", "UN", "100.00", "01", nullptr, nullptr},
                                   mes->Fornecedor);
    teste::TNotasDoTeste notas{bd, {}};
    const int nota = notas.Nova("55", mes->ClienteDF, rtl::EncodeDate(2025, 10, 3), {{"2201", 10}}, 96650, 0);
    const int venda = std::stoi(teste::Valor(bd, "select NUMERO from VENDAS_NOTASFISCAIS where ID_NOTAFISCAL = " +
                                                 std::to_string(nota)));
    {
        auto dm = teste::NovoModulo<TDMCompras>(bd);
        dm->Novo();
        auto T = [&](const char* c) -> db::TField& { return *dm->TabelaPrincipal.FieldByName(c); };
        auto I = [&](const char* c) -> db::TField& { return *dm->TabelaDetalhe.FieldByName(c); };
        T("TIPO").SetAsString("DV");
        T("FORNECEDOR").SetAsInteger(mes->ClienteDF);
        T("TIPO_NOTA_FISCAL").SetAsInteger(1);
        T("DATAFATURA").SetAsDateTime(rtl::EncodeDate(2025, 10, 17));
        T("DATAENTRADA").SetAsDateTime(rtl::EncodeDate(2025, 10, 17));
        dm->TabelaDetalhe.Append();
        I("PEDIDO_NUMERO").SetAsInteger(venda);
        I("PEDIDO_ITEM").SetAsInteger(1);
        I("QUANT").SetAsFloat(2);
        I("CFOP").SetAsInteger(1202);
        // The client's note at the rates it gave.
        I("PIS").SetAsFloat(0.65);
        I("COFINS").SetAsFloat(3);
        dm->TabelaDetalhe.Post();
        T("MODELO").SetAsString("55");
        T("SERIE").SetAsString("1");
        T("NOTAFISCAL").SetAsInteger(4471);
        T("MODALIDADE_FRETE").SetAsString("9");   // the note's freight mode
        dm->RecalcularDadosFiscais(nullptr);
        dm->GerarParcelas(1, 1, "", "", "COMPRAS", 0, 0, rtl::EncodeDate(2025, 10, 17));
        ASSERT_TRUE(dm->Gravar());
        entrada = T("NUMPEDIDO").AsInteger();
    }
    Executar(bd, {"update PRODUTOS set PIS_CST = '04', COFINS_CST = '04' where CODIGO = '2201'"});
    EXPECT_EQ(teste::Valor(bd, "select list(R54.BASECALC_PIS) from ITCOMPRA I join SINTEGRA_R54 R54 on R54.ID_R54 = "
                               "I.ID_R54 where I.NUMPEDIDO = " + std::to_string(entrada)),
              "200.00");
    for (const auto& [imposto, reducao] : {std::pair{0, "3,30"}, std::pair{1, "15,20"}})
        ReducaoDoMes(10, imposto, reducao, "4471");
}

// The non-cumulative regime: the client's return on the company's own NF-e,
// its items of CST 50 by the entry codes the settings give a return, is a
// credit of the nature its note carries (12, the return of goods sold),
// though no purchase booked from it has one: its 160,00 of base (200,00
// without their ICMS) in M105.
TEST_F(BlocoMEFD, AClientsReturnOnTheCompanysOwnNoteIsACreditOfItsNature) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    Executar(bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('impostos.pis.cst_entrada_DV_01', 4, "
                  "'50') matching (NOME)",
                  "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('impostos.cofins.cst_entrada_DV_01', 4, "
                  "'50') matching (NOME)"});
    struct TFim {
        db::TIBDatabase& bd;
        ~TFim() {
            Executar(bd, {"delete from CONFIGURACAO where NOME in ('impostos.pis.cst_entrada_DV_01', "
                          "'impostos.cofins.cst_entrada_DV_01')"});
            teste::ExcluirApuracoesPisCofins(bd, 2025, 8);
        }
    } fim{bd};
    const TMesDeDevolucao mesDevolucao(bd, *mes, 8);
    const std::string id = std::to_string(mesDevolucao.Devolucao());
    EXPECT_EQ(teste::Valor(bd, "select TIPO || '|' || NATUREZA_BC_CREDITO || '|' || (select list(distinct PIS_CST) from "
                               "ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + id + ") from NOTASFISCAIS where "
                               "ID_NOTAFISCAL = " + id),
              "E|12|50");
    EXPECT_EQ(teste::Valor(bd, "select count(*) from COMPRAS where ID_NOTAFISCAL = " + id + " and NATUREZA_BC_CREDITO "
                               "is not null"),
              "0");
    teste::ApurarPisCofins(bd, *dialogs, 2025, 8);
    const std::string bytes = Gerar(rtl::EncodeDate(2025, 8, 1), rtl::EncodeDate(2025, 8, 31));
    rtl::teste::GuardarAmostra("efd-contribuicoes", "devolucao-cst50-efd.txt", bytes);
    int codigo = 0;
    const std::string saida = Verificar(codigo);
    EXPECT_EQ(codigo, 0) << saida;
    bool m105 = false;
    for (const std::string& l : teste::LinhasDoRegistro(bytes, "M105"))
        m105 = m105 || (Campo(l, 1) == "12" && Campo(l, 2) == "50" && Campo(l, 6) == "160,00");
    EXPECT_TRUE(m105) << teste::LinhasDoRegistro(bytes, "M105").size() << "\n" << bytes;
}

// The CT-e the company issued: 100 to 104 of one day, model, series and
// CFOP (103 cancelled) give one run whose value sums the four authorised;
// another CFOP the same day its own (after the month's own CT-e 1 of the 28th);
// a voided or denied number, a CT-e in edition and a cancelled number alone
// are no document of a run.
TEST_F(BlocoMEFD, TheIssuedTransportDocumentsGiveTheirDailyRuns) {
    std::vector<std::string> sql;
    const struct {
        int id, numero, situacao, cfop;
        const char* valor;
    } ct[] = {{9701, 100, 0, 5353, "100"}, {9702, 101, 0, 5353, "200"}, {9703, 102, 0, 5353, "300"},
              {9704, 103, 1, 5353, "999"}, {9705, 104, 0, 5353, "400"}, {9706, 105, 0, 6353, "50"},
              // No document: a number voided beside the run of 6353, one denied
              // and a CT-e in edition alone of its CFOP.
              {9707, 106, 2, 6353, "60"}, {9708, 107, 3, 6353, "70"}, {9709, 108, 4, 5932, "80"},
              // A cancelled number alone of its CFOP: no run (no D200 of 0,00
              // without its D201 and D205).
              {9710, 110, 1, 6932, "90"},
              // A complementary CT-e beside the run of 5353: a run of its own
              // situation (06).
              {9711, 99, 0, 5353, "30"}};
    for (const auto& c : ct)
        sql.push_back("insert into CONHECIMENTO (ID, MODELO, SERIE, NUMERO, SITUACAO, EMISSAO, CFOP, PRESTACAO_VALOR, "
                      "PIS_CST, PIS, PIS_BC, VALOR_PIS, COFINS_CST, COFINS, COFINS_BC, VALOR_COFINS) values (" +
                      std::to_string(c.id) + ", '57', '1', " + std::to_string(c.numero) + ", " +
                      std::to_string(c.situacao) + ", '2025-01-20 10:00', " + std::to_string(c.cfop) + ", " + c.valor +
                      ", '01', 1.65, " + c.valor + ", " + c.valor + " * 0.0165, '01', 7.6, " + c.valor + ", " +
                      c.valor + " * 0.076)");
    sql.push_back("update CONHECIMENTO set CTE_FINALIDADE = 1 where ID = 9711");
    Executar(teste::BaseEmpresaSPED(), sql);
    teste::ApurarPisCofins(teste::BaseEmpresaSPED(), *dialogs, 2025, 1);
    const std::string bytes = Gerar(mes->DataInicial, mes->DataFinal);
    rtl::teste::GuardarAmostra("efd-contribuicoes", "blocoD-efd.txt", bytes);
    int codigo = 0;
    const std::string saida = Verificar(codigo);
    EXPECT_EQ(codigo, 0) << saida;
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "D001"), std::vector<std::string>{"|D001|0|"});
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "D010").size(), 1u);
    const auto d200 = teste::LinhasDoRegistro(bytes, "D200");
    ASSERT_EQ(d200.size(), 4u) << bytes;
    EXPECT_EQ(d200[0], "|D200|57|00|1||000000001|000000001|6357|28012025|250,00|0,00|");
    EXPECT_EQ(d200[1], "|D200|57|00|1||000000100|000000104|5353|20012025|1000,00|0,00|");
    EXPECT_EQ(d200[2], "|D200|57|00|1||000000105|000000105|6353|20012025|50,00|0,00|");
    EXPECT_EQ(d200[3], "|D200|57|06|1||000000099|000000099|5353|20012025|30,00|0,00|");
    const auto d201 = teste::LinhasDoRegistro(bytes, "D201");
    ASSERT_EQ(d201.size(), 4u);
    EXPECT_EQ(d201[1].substr(0, 34), "|D201|01|1000,00|1000,00|1,6500|16");
}

}  // namespace

namespace {

// One exit form of a CST: its rates (0 for none) and base of a sale of
// 100,00.
struct TFormaSaida {
    const char* Nome;
    const char* CST;
    const char* PIS;
    const char* COFINS;
    bool ComBase;
};

// Every exit CST in each form its table allows: taxed with a base and a
// rate (01; 02 at differentiated rates; 05 the substitute's, at the basic
// rate), without a base (04 the monophasic resale, 05 the substituted
// retailer's, 06 to 09, 49 and 99), and by a rate per unit (03: 10 units at
// R$ 0,10 and R$ 0,50 a unit, or an item without its rate per unit).
const TFormaSaida formasSaida[] = {
    {"tributada", "01", "1.65", "7.6", true},  {"aliquota-diferenciada", "02", "2.1", "9.9", true},
    {"por-unidade", "03", "0.1", "0.5", true}, {"por-unidade-sem-aliquota", "03", "0", "0", true},
    {"monofasica", "04", "0", "0", false},
    {"substituto", "05", "1.65", "7.6", true}, {"varejo-substituido", "05", "0", "0", false},
    {"aliquota-zero", "06", "0", "0", false},  {"isenta", "07", "0", "0", false},
    {"sem-incidencia", "08", "0", "0", false}, {"suspensa", "09", "0", "0", false},
    {"outras-49", "49", "0", "0", false},      {"outras-99", "99", "0", "0", false},
};

}  // namespace

// The table of exit forms × the models of a sale (a paper consumer note,
// C381; an NF-e, C170; an NFC-e, C175) × on time (the month assessed after
// the sale) and late (assessed before it), each month through the checker.
// On time the file is written and accepted (the CST 05 substitute's
// contribution in M200/M600's totals and the amount to pay), but a rate per
// unit, which no item carries, is refused naming its document; late, the
// file stops naming the block M record the sale changes (M210/M610 by base
// or revenue, M400/M800), and a sale block M does not declare (49, 99) is
// accepted.
TEST_F(BlocoMEFD, EveryExitFormOfEachModelOnTimeAndLate) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    struct TRestaurar {
        db::TIBDatabase& bd;
        ~TRestaurar() {
            Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = 9016",
                          "delete from NOTASFISCAIS where ID_NOTAFISCAL = 9016",
                          "update PRODUTOS set PIS_NATUREZA_RECEITA = null, COFINS_NATUREZA_RECEITA = null where "
                          "CODIGO = '1002'"});
        }
    } restaurar{bd};
    Executar(bd, {"update PRODUTOS set PIS_NATUREZA_RECEITA = '101', COFINS_NATUREZA_RECEITA = '101' where CODIGO = "
                  "'1002'"});
    const std::string produto = "1002 - " + teste::Valor(bd, "select DESCRICAO from PRODUTOS where CODIGO = '1002'");
    const rtl::TDateTime dia = rtl::EncodeDate(2025, 1, 29);
    auto inserir = [&](const TFormaSaida& f, const std::string& modelo) {
        const std::string chave =
            modelo == "02" ? std::string("null")
                           : "'" + MontarChaveAcesso(53, dia, "12345678000195", 1, 16, 1, 30000016, std::stoi(modelo)) +
                                 "'";
        const bool unidade = std::string(f.CST) == "03";
        const std::string base = !f.ComBase ? "0" : unidade ? "10" : "100";
        const std::string cem = unidade ? "1" : "100";
        Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = 9016",
                      "delete from NOTASFISCAIS where ID_NOTAFISCAL = 9016",
                      "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, DATASAIDA, "
                      "SITUACAO, VALOR_TOTAL_NOTA, TIPO_PAGAMENTO, CODIGO_DESTINATARIO, NFE_CHAVE) values (9016, 16, '" +
                          modelo + "', '1', 'S', '2025-01-29', '2025-01-29', 0, 100, 0, " +
                          (modelo == "55" ? std::to_string(mes->ClienteDF) : std::string("null")) + ", " + chave + ")",
                      "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, QUANTIDADE, "
                      "VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, CFOP, PIS_CST, PIS, PIS_BASECALC, VALOR_PIS, "
                      "COFINS_CST, COFINS, COFINS_BASECALC, VALOR_COFINS, SOMAR_TOTAL) values (9016, 1, '1002', "
                      "'FEIJAO', 'UN', 10, 10, 100, 0, 5102, '" + std::string(f.CST) + "', " + f.PIS + ", " + base +
                          ", " + base + " * " + f.PIS + " / " + cem + ", '" + f.CST + "', " + f.COFINS + ", " + base +
                          ", " + base + " * " + f.COFINS + " / " + cem + ", 1)"});
    };
    const std::pair<const char*, const char*> modelos[] = {{"02", "C381"}, {"55", "C170 da nota 16"},
                                                           {"65", "C175 da nota 16"}};
    int casos = 0;
    for (bool noPrazo : {false, true}) {
        // Late: the month assessed once, before the sales.
        if (!noPrazo) teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
        for (const TFormaSaida& f : formasSaida)
            for (const auto& [modelo, registro] : modelos) {
                const std::string caso = std::string(f.Nome) + "-cst" + f.CST + "-modelo" + modelo +
                                         (noPrazo ? "-no-prazo" : "-atrasada");
                SCOPED_TRACE(caso);
                inserir(f, modelo);
                const bool semAliquota = std::string(f.Nome) == "por-unidade-sem-aliquota";
                if (noPrazo) {
                    teste::ExcluirApuracoesPisCofins(bd, 2025, 1);
                    const std::string apuracao = teste::Erro([&] { teste::ApurarPisCofins(bd, *dialogs, 2025, 1); });
                    // An item without its rate per unit is not assessed at 0.
                    EXPECT_EQ(apuracao, semAliquota ? "O item 1 (produto 1002) da nota fiscal 16 tem o CST 03 do PIS "
                                                      "(alíquota por unidade de medida) sem a alíquota em reais por "
                                                      "unidade.\r\rInforme no item a quantidade da base e a alíquota "
                                                      "em reais por unidade e recalcule a apuração."
                                                    : "(nenhum)");
                }
                const std::string erro = GerarConferido("formas-" + caso);
                ++casos;
                const TClassePisCofins k =
                    ClassificarLinhaPisCofins(f.CST, TOrigemLinhaPisCofins::Mercadoria, 0, std::atof(f.PIS), 1.65);
                if (semAliquota && noPrazo) {
                    // The assessment refused the item: the file is refused
                    // for the missing assessment before it reads a document.
                    EXPECT_EQ(erro, "Não há apuração do PIS lançada para o período 01/2025\rNão há apuração da COFINS "
                                    "lançada para o período 01/2025\r\rOs documentos do arquivo têm contribuições a "
                                    "apurar: faça a apuração do período (Movimentação > Apurações) e gere o arquivo "
                                    "novamente.");
                } else if (semAliquota) {
                    // The file stops at the item, never a contribution of 0.
                    EXPECT_EQ(erro, std::string("O PIS ") +
                                        (modelo == std::string("02") ? "do produto 1002 da nota fiscal 16 (modelo 02)"
                                                                     : "do item 1 da nota fiscal 16") +
                                        " tem o CST 03 (alíquota por unidade de medida), sem a alíquota em reais por "
                                        "unidade (ALIQ_PIS_QUANT).\r\rInforme no item a quantidade da base e a "
                                        "alíquota do PIS em reais por unidade e gere o arquivo novamente.");
                } else if (noPrazo || k.Destino == TDestinoPisCofins::Nenhum) {
                    EXPECT_EQ(erro, "(nenhum)");
                } else if (k.Destino == TDestinoPisCofins::Debito) {
                    for (const char* m : {"M210", "M610"})
                        EXPECT_NE(erro.find(std::string("\r") + m + " do código " + k.Codigo + " à alíquota de "),
                                  std::string::npos)
                            << m << "\n" << erro;
                } else {
                    for (const char* m : {"M400", "M800"})
                        EXPECT_NE(erro.find(std::string("\r") + m + " do CST " + f.CST + ": receita 0,00 na apuração, "
                                                "100,00 nos documentos (" + registro + ")"),
                                  std::string::npos)
                            << m << "\n" << erro;
                }
                // The substitute's sale on time: its 1,65 and 7,60 in the
                // totals of the period and in the amount to pay.
                if (noPrazo && std::string(f.Nome) == "substituto" && erro == "(nenhum)") {
                    const std::string bytes = rtl::ReadFileBytes(pasta + "/efd.txt");
                    for (const auto& [m210, m200, valor] :
                         {std::tuple<const char*, const char*, const char*>{"|M210|32|", "|M200|", "1,65"},
                          {"|M610|32|", "|M600|", "7,60"}}) {
                        const size_t i = bytes.find(m210);
                        ASSERT_NE(i, std::string::npos) << bytes;
                        const std::string linha = bytes.substr(i, bytes.find("\r\n", i) - i);
                        EXPECT_EQ(Campo(linha, 15), valor) << linha;
                        const size_t j = bytes.find(m200);
                        ASSERT_NE(j, std::string::npos);
                        const std::string total = bytes.substr(j, bytes.find("\r\n", j) - j);
                        const double nc = std::atof(rtl::StringReplace(Campo(total, 2), ",", ".", rtl::rfReplaceAll).c_str());
                        // Field 02 is the sum of the codes' contributions of
                        // the period (its last), code 32's among them.
                        double soma = 0;
                        for (size_t p = bytes.find(std::string(m210).substr(0, 6)); p != std::string::npos;
                             p = bytes.find(std::string(m210).substr(0, 6), p + 1)) {
                            const std::string l = bytes.substr(p, bytes.find("\r\n", p) - p);
                            soma += std::atof(rtl::StringReplace(Campo(l, 15), ",", ".", rtl::rfReplaceAll).c_str());
                        }
                        EXPECT_NEAR(nc, soma, 0.005) << total;
                    }
                }
            }
    }
    EXPECT_EQ(casos, 2 * 13 * 3);
}

// A CST 03 NF-e of 10 units at R$ 0,10 (PIS) and R$ 0,50 (COFINS) per unit,
// assessed after it: C170 and M210/M610 carry the quantity and the rate per
// unit, the checker accepts the month. The file spoiled by hand (a line's
// contribution apart from quantity × rate, a percentage beside the rate per
// unit, M210 declaring other units than the documents) is refused by the
// checker naming the line; an assessment whose contribution is not its
// quantity × rate stops the writer naming M210.
TEST_F(BlocoMEFD, ACST03SaleCarriesItsQuantityAndRatePerUnit) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    struct TRestaurar {
        db::TIBDatabase& bd;
        ~TRestaurar() {
            Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = 9017",
                          "delete from NOTASFISCAIS where ID_NOTAFISCAL = 9017"});
            teste::ExcluirApuracoesPisCofins(bd, 2025, 1);
        }
    } restaurar{bd};
    const rtl::TDateTime dia = rtl::EncodeDate(2025, 1, 29);
    Executar(bd, {"insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, DATASAIDA, "
                  "SITUACAO, VALOR_TOTAL_NOTA, TIPO_PAGAMENTO, CODIGO_DESTINATARIO, NFE_CHAVE) values (9017, 17, '55', "
                  "'1', 'S', '2025-01-29', '2025-01-29', 0, 100, 0, " + std::to_string(mes->ClienteDF) + ", '" +
                      MontarChaveAcesso(53, dia, "12345678000195", 1, 17, 1, 30000017, 55) + "')",
                  "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, QUANTIDADE, "
                  "VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, CFOP, PIS_CST, PIS, PIS_BASECALC, VALOR_PIS, "
                  "COFINS_CST, COFINS, COFINS_BASECALC, VALOR_COFINS, SOMAR_TOTAL) values (9017, 1, '1002', 'FEIJAO', "
                  "'UN', 10, 10, 100, 0, 5102, '03', 0.1, 10, 1, '03', 0.5, 10, 5, 1)"});
    teste::ExcluirApuracoesPisCofins(bd, 2025, 1);
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    EXPECT_EQ(teste::Valor(bd, "select D.BASE_CALCULO_QUANT || ' ' || D.ALIQUOTA || ' ' || D.VALOR_BRUTO_CONTRIB from "
                               "APURACAO_PIS_DET_DEBITOS D join APURACAO_PIS_COFINS A on A.ID = D.ID where A.IMPOSTO = 1 "
                               "and A.DATA_INICIAL = '2025-01-01' and D.COD_CONTRIB_SOCIAL = '03'"),
              "10.000 0.5000 5.00");
    ASSERT_EQ(GerarConferido("cst03-por-unidade"), "(nenhum)");
    const std::string bytes = rtl::ReadFileBytes(pasta + "/efd.txt");
    for (const char* linha : {"||03|||10,000|0,1000|1,00|03|||10,000|0,5000|5,00||\r\n",
                              "\r\n|M210|03|100,00|0,00|0,00|0,00|0,00||10,000|0,1000|1,00|0,00|0,00|0,00|0,00|1,00|\r\n",
                              "\r\n|M610|03|100,00|0,00|0,00|0,00|0,00||10,000|0,5000|5,00|0,00|0,00|0,00|0,00|5,00|\r\n"})
        EXPECT_NE(bytes.find(linha), std::string::npos) << linha << "\n" << bytes;
    const struct {
        const char *de, *para, *falta;
    } estragos[] = {
        {"|03|||10,000|0,1000|1,00|", "|03|||10,000|0,1000|2,00|", "C170 campo 30 2,00, 10,000 × R$ 0,1000 por unidade dá 1.00"},
        {"|03|||10,000|0,1000|1,00|", "|03|10,00|1,6500|10,000|0,1000|1,00|",
         "C170 do CST 03 sem a quantidade da base e a alíquota por unidade (ou com base e alíquota percentual)"},
        {"|M210|03|100,00|0,00|0,00|0,00|0,00||10,000|", "|M210|03|100,00|0,00|0,00|0,00|0,00||12,000|",
         "M210 VL_CONT_APUR 1,00, 12,000 × R$ 0,1000 por unidade dá 1.20"},
        {"|M210|03|100,00|0,00|0,00|0,00|0,00||10,000|", "|M210|03|100,00|0,00|0,00|0,00|0,00||12,000|",
         "M210 do código 03 à alíquota de R$ 0.1 por unidade: quantidade da base 12.000, os documentos do arquivo "
         "somam 10.000"},
    };
    for (const auto& e : estragos) {
        SCOPED_TRACE(e.falta);
        std::string errado = bytes;
        const size_t i = errado.find(e.de);
        ASSERT_NE(i, std::string::npos);
        errado.replace(i, std::string(e.de).size(), e.para);
        rtl::WriteFileBytes(pasta + "/errado.txt", errado);
        int codigo = 0;
        const std::string saida = teste::VerificarEFD(pasta + "/errado.txt", codigo);
        EXPECT_NE(codigo, 0);
        EXPECT_NE(saida.find(e.falta), std::string::npos) << saida;
    }
    // The assessment's contribution typed apart from its quantity × rate.
    Executar(bd, {"update APURACAO_PIS_DET_DEBITOS D set VALOR_BRUTO_CONTRIB = 2 where COD_CONTRIB_SOCIAL = '03' and "
                  "exists (select ID from APURACAO_PIS_COFINS A where A.ID = D.ID and A.IMPOSTO = 0 and "
                  "A.DATA_INICIAL = '2025-01-01')"});
    const std::string erro = GerarConferido("cst03-apuracao-errada");
    EXPECT_NE(erro.find("\rM210 do código 03: contribuição 2,00, a quantidade 10,000 à alíquota de R$ 0,10 por "
                        "unidade dá 1,00"),
              std::string::npos)
        << erro;
}

// Quantities of four decimals at CST 03: an NF-e item of 2,1235 L at
// R$ 0,1411 per litre and two of 40,0005 L at R$ 0,20, assessed after it. The
// assessment and the documents meet as the file writes them (each C170 and
// M210 to the thousandth, halves up), the file written and accepted; an
// assessment apart from its documents in the fourth decimal stops the file
// showing the figures that differ.
TEST_F(BlocoMEFD, CST03QuantitiesOfFourDecimalsAreComparedAsTheFileWritesThem) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    struct TRestaurar {
        db::TIBDatabase& bd;
        ~TRestaurar() {
            Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = 9018",
                          "delete from NOTASFISCAIS where ID_NOTAFISCAL = 9018"});
            teste::ExcluirApuracoesPisCofins(bd, 2025, 1);
        }
    } restaurar{bd};
    const rtl::TDateTime dia = rtl::EncodeDate(2025, 1, 29);
    std::vector<std::string> sql = {
        "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, DATASAIDA, SITUACAO, "
        "VALOR_TOTAL_NOTA, TIPO_PAGAMENTO, CODIGO_DESTINATARIO, NFE_CHAVE) values (9018, 96003, '55', '1', 'S', "
        "'2025-01-29', '2025-01-29', 0, 170, 0, " + std::to_string(mes->ClienteDF) + ", '" +
        MontarChaveAcesso(53, dia, "12345678000195", 1, 96003, 1, 30096003, 55) + "')"};
    const struct {
        int Item;
        const char *Quantidade, *Total, *PIS, *ValorPIS, *COFINS, *ValorCOFINS;
    } itens[] = {{1, "2.1235", "10", "0.1411", "0.30", "0.6512", "1.38"},
                 {2, "40.0005", "80", "0.2", "8.00", "0.9", "36.00"},
                 {3, "40.0005", "80", "0.2", "8.00", "0.9", "36.00"}};
    for (const auto& i : itens)
        sql.push_back(rtl::Format("insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, "
                                  "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, CFOP, PIS_CST, PIS, "
                                  "PIS_BASECALC, VALOR_PIS, COFINS_CST, COFINS, COFINS_BASECALC, VALOR_COFINS, "
                                  "SOMAR_TOTAL) values (9018, %d, '1002', 'FEIJAO', 'L', %s, 1, %s, 0, 5102, '03', %s, "
                                  "%s, %s, '03', %s, %s, %s, 1)",
                                  {i.Item, i.Quantidade, i.Total, i.PIS, i.Quantidade, i.ValorPIS, i.COFINS,
                                   i.Quantidade, i.ValorCOFINS}));
    Executar(bd, sql);
    teste::ExcluirApuracoesPisCofins(bd, 2025, 1);
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    ASSERT_EQ(GerarConferido("cst03-quatro-decimais"), "(nenhum)");
    const std::string bytes = rtl::ReadFileBytes(pasta + "/efd.txt");
    for (const char* linha : {"|03|||2,124|0,1411|0,30|03|||2,124|0,6512|1,38||\r\n",
                              "|03|||40,001|0,2000|8,00|03|||40,001|0,9000|36,00||\r\n",
                              "\r\n|M210|03|10,00|0,00|0,00|0,00|0,00||2,124|0,1411|0,30|",
                              "\r\n|M210|03|160,00|0,00|0,00|0,00|0,00||80,001|0,2000|16,00|",
                              "\r\n|M610|03|160,00|0,00|0,00|0,00|0,00||80,001|0,9000|72,00|"})
        EXPECT_NE(bytes.find(linha), std::string::npos) << linha << "\n" << bytes;
    // The assessment's quantity a ten-thousandth short of the documents'.
    Executar(bd, {"update APURACAO_PIS_DET_DEBITOS D set BASE_CALCULO_QUANT = 80.000 where COD_CONTRIB_SOCIAL = '03' "
                  "and ALIQUOTA = 0.2 and exists (select ID from APURACAO_PIS_COFINS A where A.ID = D.ID and "
                  "A.IMPOSTO = 0 and A.DATA_INICIAL = '2025-01-01')"});
    const std::string erro = GerarConferido("cst03-quatro-decimais-apuracao-errada");
    EXPECT_NE(erro.find("\rM210 do código 03 à alíquota de R$ 0,20 por unidade: quantidade da base 80,000 na "
                        "apuração, 80,001 nos documentos (C170 da nota 96003)"),
              std::string::npos)
        << erro;
}

// An NFC-e of seven items of 0,333 L at CST 03, each issued with its PIS of
// 0,05 (R$ 0,1411 per litre) and COFINS of 0,22 (R$ 0,6512), 0,35 and 1,54
// in all: declared as issued, 0,35 and 1,54 in C100 and in its C175
// lines, each line within a cent of its quantity × rate (items rounded one by
// one part the sum into lines), the file accepted by the checker.
TEST_F(BlocoMEFD, AnNFCeOfPerUnitItemsIsDeclaredAsIssued) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    struct TRestaurar {
        db::TIBDatabase& bd;
        ~TRestaurar() {
            Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = 9019",
                          "delete from NOTASFISCAIS where ID_NOTAFISCAL = 9019"});
            teste::ExcluirApuracoesPisCofins(bd, 2025, 1);
        }
    } restaurar{bd};
    std::vector<std::string> sql = {
        "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, DATASAIDA, SITUACAO, "
        "VALOR_TOTAL_NOTA, VALOR_TOTAL_PIS, VALOR_TOTAL_COFINS, TIPO_PAGAMENTO, NFE_CHAVE) values (9019, 96004, '65', "
        "'1', 'S', '2025-01-29', '2025-01-29', 0, 7, 0.35, 1.54, 0, '" + MontarChaveAcesso(53, rtl::EncodeDate(2025, 1, 29), "12345678000195", 1, 96004, 1,
                                                       30096004, 65) + "')"};
    for (int item = 1; item <= 7; ++item)
        sql.push_back("insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, QUANTIDADE, "
                      "VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, CFOP, PIS_CST, PIS, PIS_BASECALC, VALOR_PIS, "
                      "COFINS_CST, COFINS, COFINS_BASECALC, VALOR_COFINS, SOMAR_TOTAL) values (9019, " +
                      std::to_string(item) + ", '1002', 'FEIJAO', 'L', 0.333, 3, 1, 0, 5102, '03', 0.1411, 0.333, "
                      "0.05, '03', 0.6512, 0.333, 0.22, 1)");
    Executar(bd, sql);
    teste::ExcluirApuracoesPisCofins(bd, 2025, 1);
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    ASSERT_EQ(GerarConferido("nfce-por-unidade"), "(nenhum)");
    const std::string bytes = rtl::ReadFileBytes(pasta + "/efd.txt");
    const size_t c100 = bytes.find("|C100|1|0||65|00|1|96004|");
    ASSERT_NE(c100, std::string::npos) << bytes;
    const std::string nota = bytes.substr(c100, bytes.find("\r\n", c100) - c100);
    EXPECT_EQ(Campo(nota, 25) + " " + Campo(nota, 26), "0,35 1,54") << nota;
    double quantidade = 0, pis = 0, cofins = 0;
    auto numero = [](const std::string& t) { return std::atof(rtl::StringReplace(t, ",", ".", rtl::rfReplaceAll).c_str()); };
    for (size_t i = bytes.find("\r\n|C175|", c100); i != std::string::npos && i < bytes.find("\r\n|C100|", c100 + 1);
         i = bytes.find("\r\n|C175|", i + 1)) {
        const std::string linha = bytes.substr(i + 2, bytes.find("\r\n", i + 2) - i - 2);
        quantidade += numero(Campo(linha, 7));
        pis += numero(Campo(linha, 9));
        cofins += numero(Campo(linha, 15));
    }
    EXPECT_NEAR(quantidade, 2.331, 1e-9);
    EXPECT_NEAR(pis, 0.35, 1e-9);
    EXPECT_NEAR(cofins, 1.54, 1e-9);
}

// Every credit CST of an entry (a supplier's NF-e of 100,00 booked in the
// purchases' window, credit-base nature 01) on time: the month assessed
// after it, the file accepted by the checker; then its nature changed to 13
// after the assessment: M105/M505 would declare the old one, the file stops
// naming the record, the CST, the nature and the note.
TEST_F(BlocoMEFD, EveryCreditCSTOnTimeAndWithItsNatureChanged) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    int numero = 7900, casos = 0;
    for (std::string_view texto : efd::TabCstPis) {
        const std::string cst(texto);
        if (cst.empty()) continue;
        const TClassePisCofins k = ClassificarLinhaPisCofins(cst, TOrigemLinhaPisCofins::Compra, 0, 1.65, 1.65);
        if (k.Destino != TDestinoPisCofins::Credito && k.Destino != TDestinoPisCofins::CreditoRateado) continue;
        SCOPED_TRACE("CST " + cst);
        ++numero;
        const TCompraDoMes excluir{bd, EntradaDoCST(numero, cst, "01")};
        const std::string pedido = std::to_string(excluir.compra);
        teste::ExcluirApuracoesPisCofins(bd, 2025, 1);
        const std::string apuracao = teste::Erro([&] { teste::ApurarPisCofins(bd, *dialogs, 2025, 1); });
        ++casos;
        if (k.Mercados.find('1') == std::string::npos && k.Destino == TDestinoPisCofins::CreditoRateado) {
            // Apportioned between markets the month has no revenue in (only
            // taxed domestic sales): the assessment stops, naming the CST.
            EXPECT_EQ(apuracao.rfind("O crédito do CST " + cst + " (base de 100,00) é rateado pela receita do mês", 0),
                      0u)
                << apuracao;
            continue;
        }
        ASSERT_EQ(apuracao, "(nenhum)");
        EXPECT_EQ(GerarConferido("credito-cst" + cst + "-no-prazo"), "(nenhum)");
        Executar(bd, {"update COMPRAS set NATUREZA_BC_CREDITO = '13' where NUMPEDIDO = " + pedido});
        const std::string erro = GerarConferido("credito-cst" + cst + "-natureza-alterada");
        for (const char* registro : {"M105 do CST %s, natureza 13, à alíquota de 1,65%%: base de crédito 0,00 na "
                                     "apuração, 100,00 nos documentos (C170 da nota %d)",
                                     "M505 do CST %s, natureza 13, à alíquota de 7,60%%: base de crédito 0,00 na "
                                     "apuração, 100,00 nos documentos (C170 da nota %d)"})
            EXPECT_NE(erro.find("\r" + rtl::Format(registro, {cst, numero})), std::string::npos) << erro;
    }
    EXPECT_EQ(casos, 14) << "the credit CSTs 50 to 56 and 60 to 66";
}

// The month's assessments saved, then their totals edited apart from their
// lines (the period's non-cumulative PIS less a real, a COFINS credit's
// use less five): the file stops naming each field the checker would refuse.
TEST_F(BlocoMEFD, ATotalApartFromItsLinesStopsTheFileNamingTheField) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    ASSERT_EQ(GerarConferido("totais-conferidos"), "(nenhum)");
    const std::string total = teste::Valor(bd, "select VALOR_BRUTO_CONTRIB_NCUM from APURACAO_PIS_COFINS where "
                                               "IMPOSTO = 0 and DATA_INICIAL = '2025-01-01'");
    Executar(bd, {"update APURACAO_PIS_COFINS set VALOR_BRUTO_CONTRIB_NCUM = VALOR_BRUTO_CONTRIB_NCUM - 1 where "
                  "IMPOSTO = 0 and DATA_INICIAL = '2025-01-01'",
                  "update APURACAO_PIS_COFINS_CREDITOS set VALOR_CRED_UTILIZADO = VALOR_CRED_UTILIZADO - 5 where ID = "
                  "(select ID from APURACAO_PIS_COFINS where IMPOSTO = 1 and DATA_INICIAL = '2025-01-01')"});
    const std::string erro = GerarConferido("totais-editados");
    const rtl::Currency antes = rtl::StrToCurr(rtl::StringReplace(total, ".", ",", rtl::rfReplaceAll));
    EXPECT_NE(erro.find("\rM200 campo 02: " + rtl::FormatFloat("#,##0.00", (antes - rtl::Currency(1)).ToDouble()) +
                        ", deveria ser " + rtl::FormatFloat("#,##0.00", antes.ToDouble())),
              std::string::npos)
        << erro;
    EXPECT_NE(erro.find("\rM600 campo 03: "), std::string::npos) << erro;
}

// Every situation of an own note of each model C100 takes, in
// EFD-Contribuições as in SPED Fiscal: cancelled (02), its number voided
// (05), denied (04), each by its identification alone (the key but of a
// voided number), no child register; the month written and accepted by the checker.
TEST_F(BlocoMEFD, EveryOwnNoteSituationOfEachModelHasItsC100) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    struct TRestaurar {
        db::TIBDatabase& bd;
        ~TRestaurar() {
            Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL between 9401 and 9499",
                          "delete from NOTASFISCAIS where ID_NOTAFISCAL between 9401 and 9499"});
        }
    } restaurar{bd};
    std::vector<std::string> linhas, sql;
    int id = 9401, numero = 8401;
    for (const char* modelo : {"01", "1B", "04", "55", "65"})
        for (const auto& [situacao, codigo] : {std::pair<int, const char*>{1, "02"}, {2, "05"}, {3, "04"}}) {
            const bool eletronica = std::string(modelo) == "55" || std::string(modelo) == "65";
            const std::string chave = eletronica ? MontarChaveAcesso(53, rtl::EncodeDate(2025, 1, 20), "12345678000195",
                                                                     1, numero, 1, 30000000 + numero, std::stoi(modelo))
                                                 : std::string();
            sql.push_back(rtl::Format("insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, "
                                      "DATAEMISSAO, DATASAIDA, SITUACAO, VALOR_TOTAL_NOTA, CODIGO_DESTINATARIO, "
                                      "NFE_CHAVE) values (%d, %d, '%s', '1', 'S', '2025-01-20', '2025-01-20', %d, 100, "
                                      "%d, %s)",
                                      {id, numero, std::string(modelo), situacao, mes->ClienteDF,
                                       chave.empty() ? std::string("null") : "'" + chave + "'"}));
            sql.push_back(rtl::Format("insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, "
                                      "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, CFOP, PIS_CST, PIS, "
                                      "PIS_BASECALC, VALOR_PIS, COFINS_CST, COFINS, COFINS_BASECALC, VALOR_COFINS, "
                                      "SOMAR_TOTAL) values (%d, 1, '1002', 'FEIJAO', 'UN', 10, 10, 100, 0, 5102, '01', "
                                      "1.65, 100, 1.65, '01', 7.6, 100, 7.6, 1)",
                                      {id}));
            linhas.push_back(rtl::Format("|C100|1|0||%s|%s|1|%d|%s|", {std::string(modelo), std::string(codigo), numero,
                                                                        situacao == 2 ? std::string() : chave}));
            ++id, ++numero;
        }
    Executar(bd, sql);
    // Their items are in no contribution: the month's assessment is the same.
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    ASSERT_EQ(GerarConferido("situacoes"), "(nenhum)");
    const std::string bytes = rtl::ReadFileBytes(pasta + "/efd.txt");
    for (const std::string& l : linhas) {
        const size_t i = bytes.find(l);
        ASSERT_NE(i, std::string::npos) << l << "\n" << [&] {
            std::string c100;
            for (size_t p = bytes.find("|C100|"); p != std::string::npos; p = bytes.find("|C100|", p + 1))
                c100 += bytes.substr(p, bytes.find("\r\n", p) - p) + "\n";
            return c100;
        }();
        const std::string linha = bytes.substr(i, bytes.find("\r\n", i) - i);
        EXPECT_EQ(linha.find_first_not_of('|', l.size()), std::string::npos) << linha;
        const std::string proxima = bytes.substr(bytes.find("\r\n", i) + 2, 6);
        EXPECT_TRUE(proxima == "|C100|" || proxima.compare(0, 3, "|C1") != 0) << proxima;
    }
}

// The last check of the whole file holds the checker's rules that block M's
// own checks do not. Each case spoils the data the fixture month is made
// from: a sale at CST 06 of a product whose revenue nature was stored with a
// letter (an old import's), a product's description of two lines; the file
// stops naming the registers, with nothing written, and written with that
// check off the checker refuses it for the same registers.
TEST_F(BlocoMEFD, DataThatBreakTheLayoutsRulesStopTheFileNamingTheRegister) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const std::string descricao = teste::Valor(bd, "select DESCRICAO from PRODUTOS where CODIGO = '1001'");
    ASSERT_FALSE(descricao.empty());
    struct TCaso {
        const char* Nome;
        std::vector<std::string> Faltas;   // as the writer and the checker name them
    };
    const TCaso casos[] = {
        {"natureza-invalida",
         {"M410 com natureza da receita '10A', que a tabela da receita não tem",
          "M810 com natureza da receita '10A', que a tabela da receita não tem"}},
        {"descricao-em-duas-linhas", {"quebra de linha que não é CR LF"}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        std::optional<TVendaCST06> venda;
        struct TDescricao {
            db::TIBDatabase& bd;
            const std::string& descricao;
            ~TDescricao() {
                Executar(bd, {"update PRODUTOS set DESCRICAO = '" + descricao + "' where CODIGO = '1001'"});
            }
        } devolver{bd, descricao};
        if (caso.Nome == std::string("natureza-invalida")) venda.emplace(bd, 9, 40, "10A");
        else
            Executar(bd, {"update PRODUTOS set DESCRICAO = DESCRICAO || ascii_char(10) || 'TIPO 1' where CODIGO = "
                          "'1001'"});
        teste::ExcluirApuracoesPisCofins(bd, 2025, 1);
        teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
        const std::string erro = GerarConferido(caso.Nome);
        EXPECT_EQ(erro.rfind("O arquivo da EFD-Contribuições de 01/2025 não foi gravado: os registros abaixo "
                             "contradizem o leiaute.\r\rlinha ", 0), 0u) << erro;
        for (const std::string& f : caso.Faltas) EXPECT_NE(erro.find(": " + f), std::string::npos) << erro;
        TDMSPEDPISCofins dm(nullptr, false, "", &bd);
        dm.DataInicial = mes->DataInicial;
        dm.DataFinal = mes->DataFinal;
        dm.NomeArquivo = pasta + "/efd.txt";
        dm.ConferirConteudo = false;
        ASSERT_TRUE(dm.Gerar());
        rtl::teste::GuardarAmostra("efd-contribuicoes", std::string("recusado-") + caso.Nome + "-efd.txt",
                                   rtl::ReadFileBytes(dm.NomeArquivo));
        int codigo = 0;
        const std::string saida = Verificar(codigo);
        EXPECT_NE(codigo, 0);
        for (const std::string& f : caso.Faltas) EXPECT_NE(saida.find(": " + f), std::string::npos) << saida;
        rtl::DeleteFile(dm.NomeArquivo);
    }
}

// The writer's rules of the contents are the checker's: the fixture month's
// file with its assessments spoiled at random (a field's value changed or
// emptied, a line dropped or repeated), each spoiled file refused by both or
// by neither. The values are numbers and texts the writer could hold; a
// letter where the checker reads a number stops the checker itself.
// QUARV_SEMENTE gives another seed (the failing one is printed).
TEST_F(BlocoMEFD, TheWritersRulesAndTheCheckerJudgeSpoiledFilesAlike) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const TVendaCST06 venda{bd, 9, 40, "101"};
    teste::ApurarPisCofins(bd, *dialogs, 2025, 1);
    const std::vector<std::string> linhas = rtl::SplitString(Gerar(mes->DataInicial, mes->DataFinal), "\r\n");
    ASSERT_GT(linhas.size(), 50u);
    ASSERT_TRUE(linhas.back().empty());
    int codigo = 0;
    ASSERT_EQ((Verificar(codigo), codigo), 0);
    // Half the changes fall in block M, where the assessment meets the
    // documents.
    std::vector<size_t> blocoM;
    for (size_t k = 0; k < linhas.size(); ++k)
        if (linhas[k].compare(0, 2, "|M") == 0) blocoM.push_back(k);
    ASSERT_GT(blocoM.size(), 10u);
    const int recusados = teste::JulgarEstragosAoAcaso(
        std::vector<std::string>(linhas.begin(), linhas.end() - 1), blocoM,
        {"", "0", "1", "-1", "1,5", "12,345", "99999", "01012025", "50", "06"}, pasta + "/efd.txt", teste::VerificarEFD,
        efd::RegrasDoConteudoEFD);
    EXPECT_GT(recusados, 10) << "the spoiled files are mostly refused";
}

// A March of the shop entered as its user enters it: a product sold by the
// litre at CST 03 (R$ 0,1411 and R$ 0,6512 per litre) registered in the
// products module, sales in the sales module and their notes generated from
// them (an NF-e of 2,1235 L and 40,0005 L, an NFC-e of seven items of
// 0,333 L), a note of each other situation of 1 L, the month assessed in
// its windows. The file read back by the layout alone: each note's C100 by
// its situation (none for a note in edition), and the rate per unit's
// figures worked out here from the quantities and rates typed: each C170's
// quantity base to the three decimals its field holds, C170 and C175 values
// of quantity × rate to the cent, their sums in C100 and M210/M610.
TEST_F(BlocoMEFD, AMonthEnteredAsTheUserDoesIsDeclaredAsIssued) {
    db::TIBDatabase& bd = teste::BaseEmpresaSPED();
    const rtl::TDateTime dia = rtl::EncodeDate(2025, 3, 12);
    struct TRestaurar {
        db::TIBDatabase& bd;
        ~TRestaurar() { teste::ExcluirApuracoesPisCofins(bd, 2025, 3); }
    } restaurar{bd};
    teste::TNotasDoTeste notas{bd, {}};
    if (teste::Valor(bd, "select count(*) from PRODUTOS where CODIGO = '2001'") == "0")
        teste::ProdutoDeVendaDoMes(bd, {"2001", "ALCOOL HIDRATADO", "L", "5.00", "03", "0.1411", "0.6512"},
                                   mes->Fornecedor);
    const double pis = 0.1411, cofins = 0.6512;
    const struct {
        const char* Modelo;
        int Numero, Situacao;
        std::vector<teste::TItemVendaMes> Itens;
        const char* CodSit;  // C100's COD_SIT; null: no C100
    } casos[] = {
        {"55", 96201, 0, {{"2001", 2.1235}, {"2001", 40.0005}}, "00"},
        {"65", 96202, 0, std::vector<teste::TItemVendaMes>(7, {"2001", 0.333}), "00"},
        {"55", 96203, 1, {{"2001", 1}}, "02"},
        {"55", 96204, 2, {{"2001", 1}}, "05"},
        {"55", 96205, 3, {{"2001", 1}}, "04"},
        {"55", 96206, 4, {{"2001", 1}}, nullptr},
    };
    for (const auto& c : casos)
        notas.Nova(c.Modelo, c.Modelo == std::string("65") ? mes->Consumidor : mes->ClienteDF, dia, c.Itens, c.Numero,
                   c.Situacao);
    teste::ExcluirApuracoesPisCofins(bd, 2025, 3);
    teste::ApurarPisCofins(bd, *dialogs, 2025, 3);
    TDMSPEDPISCofins dm(nullptr, false, "", &bd);
    dm.DataInicial = rtl::EncodeDate(2025, 3, 1);
    dm.DataFinal = rtl::EncodeDate(2025, 3, 31);
    dm.NomeArquivo = pasta + "/efd.txt";
    ASSERT_EQ(teste::Erro([&] { dm.Gerar(); }), "(nenhum)");
    const std::string bytes = rtl::ReadFileBytes(dm.NomeArquivo);
    rtl::teste::GuardarAmostra("efd-contribuicoes", "mes-do-usuario-efd.txt", bytes);
    {
        int codigo = 0;
        const std::string saida = Verificar(codigo);
        EXPECT_EQ(codigo, 0) << saida;
    }

    // The file's lines by the layout's numbering (field 1 is REG).
    std::vector<std::vector<std::string>> linhas;
    for (const std::string& l : rtl::SplitString(bytes, "\r\n"))
        if (l.size() > 2) {
            std::vector<std::string> f = rtl::SplitString(l.substr(1, l.size() - 2), "|");
            f.insert(f.begin(), "");
            linhas.push_back(f);
        }
    auto centavos = [](const std::string& t) {
        const size_t v = t.find(',');
        return v == std::string::npos ? std::stol(t) * 100 : std::stol(t.substr(0, v)) * 100 + std::stol(t.substr(v + 1, 2));
    };
    auto milesimos = [](const std::string& t) {
        const size_t v = t.find(',');
        return std::stol(t.substr(0, v)) * 1000 + std::stol((t.substr(v + 1) + "000").substr(0, 3));
    };
    auto arredondar = [](double x, double escala) { return std::lround(x * escala + 1e-7); };
    long quantidadeMes = 0, pisMes = 0, cofinsMes = 0;
    double litros = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Modelo) + " " + std::to_string(c.Numero));
        size_t i = 0;
        while (i < linhas.size() &&
               !(linhas[i][1] == "C100" && linhas[i][5] == c.Modelo && linhas[i][8] == std::to_string(c.Numero)))
            ++i;
        if (!c.CodSit) {
            EXPECT_EQ(i, linhas.size()) << "a note in edition declared";
            continue;
        }
        ASSERT_LT(i, linhas.size()) << bytes;
        const auto& c100 = linhas[i];
        EXPECT_EQ(c100[6], c.CodSit);
        std::vector<std::vector<std::string>> filhos;
        for (size_t j = i + 1; j < linhas.size() && linhas[j][1] > "C100" && linhas[j][1] < "C2"; ++j)
            if (linhas[j][1] == "C170" || linhas[j][1] == "C175") filhos.push_back(linhas[j]);
        if (std::string(c.CodSit) != "00") {
            // A cancelled, voided or denied number: its identification alone.
            EXPECT_TRUE(filhos.empty());
            EXPECT_EQ(c100[4] + c100[10] + c100[12] + c100[26] + c100[27], "");
            continue;
        }
        // The note's contribution worked out item by item from what was sold.
        long quantidade = 0, vPis = 0, vCofins = 0;
        for (const auto& it : c.Itens) {
            quantidade += arredondar(it.Quantidade, 1000);
            vPis += arredondar(it.Quantidade * pis, 100);
            vCofins += arredondar(it.Quantidade * cofins, 100);
            litros += it.Quantidade;
        }
        long qFile = 0, pFile = 0, cFile = 0;
        for (const auto& f : filhos) {
            const bool c170 = f[1] == "C170";
            const size_t cst = c170 ? 25 : 5;   // CST_PIS; the COFINS group six fields on
            EXPECT_EQ(f[cst] + f[cst + 6], "0303");
            EXPECT_EQ(f[cst + 1] + f[cst + 2], "") << "a base in money beside the quantity";
            EXPECT_EQ(f[cst + 4], "0,1411");
            EXPECT_EQ(f[cst + 10], "0,6512");
            EXPECT_EQ(f[cst + 3], f[cst + 9]) << "the quantity bases of PIS and COFINS";
            qFile += milesimos(f[cst + 3]);
            pFile += centavos(f[cst + 5]);
            cFile += centavos(f[cst + 11]);
        }
        if (std::string(c.Modelo) == "55") {
            ASSERT_EQ(filhos.size(), c.Itens.size());
            for (size_t k = 0; k < c.Itens.size(); ++k) {
                EXPECT_EQ(milesimos(filhos[k][28]), arredondar(c.Itens[k].Quantidade, 1000)) << "C170 " << k + 1;
                EXPECT_EQ(centavos(filhos[k][30]), arredondar(c.Itens[k].Quantidade * pis, 100)) << "C170 " << k + 1;
                EXPECT_EQ(centavos(filhos[k][36]), arredondar(c.Itens[k].Quantidade * cofins, 100)) << "C170 " << k + 1;
            }
        }
        EXPECT_EQ(qFile, quantidade);
        EXPECT_EQ(pFile, vPis);
        EXPECT_EQ(cFile, vCofins);
        EXPECT_EQ(centavos(c100[26]), vPis) << "C100 VL_PIS";
        EXPECT_EQ(centavos(c100[27]), vCofins) << "C100 VL_COFINS";
        quantidadeMes += quantidade;
        pisMes += vPis;
        cofinsMes += vCofins;
    }
    // M210 and M610 of code 03: the month's litres to the thousandth and, as
    // the layout computes the contribution, their quantity × rate (6,27 and
    // 28,95), within a cent per document of what the documents declare (6,29
    // and 28,97: each item is rounded by itself).
    for (const auto& [registro, aliquota, documentos] :
         {std::tuple<const char*, double, long>{"M210", pis, pisMes}, {"M610", cofins, cofinsMes}}) {
        SCOPED_TRACE(registro);
        std::vector<std::string> m;
        for (const auto& l : linhas)
            if (l[1] == registro && l[2] == "03") m = l;
        ASSERT_FALSE(m.empty()) << bytes;
        EXPECT_EQ(milesimos(m[9]), arredondar(litros, 1000));
        EXPECT_EQ(m[10], aliquota == pis ? "0,1411" : "0,6512");
        EXPECT_EQ(centavos(m[11]), arredondar(litros * aliquota, 100));
        EXPECT_LE(std::labs(centavos(m[11]) - documentos), 9) << "one cent per item at most";
    }
    EXPECT_LE(std::labs(quantidadeMes - arredondar(litros, 1000)), 2) << "a thousandth per document at most";
}
