// NF-e files recorded as notes: every column the file gives compared with an
// independent reading of the same file (python3), the questions of a bare
// NFe and of another emitter, duplicates, a new recipient, the NFC-e number,
// a failing fill that leaves the register browsing, and every field the
// layout requires taken out of the file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "business/invoices/issuing/EmissaoTeste.h"
#include "business/invoices/issuing/ImportacaoNFeTeste.h"
#include "business/invoices/issuing/LeituraIndependenteNFe.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/NotaFiscalDados.h"
#include "common/MenuPrincipal.h"
#include "platform/ui/Forms.h"
#include "registers/ContatosForm.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/testing/CamposObrigatorios.h"

using namespace quarv;
using namespace quarv::teste;

namespace {

class ImportacaoNFe : public ui::UiTest {
protected:
    TPastasTemporarias pastas;
    db::TIBDatabase& bd = BaseEmissao();
    TModulo<TDMNotasFiscais> dm;

    void SetUp() override {
        ui::UiTest::SetUp();
        Executar(bd, {"delete from VENDAS_NOTASFISCAIS", "delete from NOTASFISCAIS", "delete from NFE_CODIGO",
                      "delete from PESSOAS where CPF_CNPJ = '33.000.167/0001-01'",
                      "delete from CONFIGURACAO where NOME starting with 'notafiscal.proximo_numero'"});
        dm = NovoModulo<TDMNotasFiscais>(bd);
        // The people register a new sender or recipient is saved to, on
        // the right of its menu item, as the program registers it.
        LimparRegistrosMenu();
        ui::Application().CreateForm(principal);
        principal->SetName("FormPrincipal");
        new TMenuPrincipal(*principal);
        RegistrarTela<TFormContatos>("Pessoas1");
    }
    void TearDown() override {
        ui::Free(principal);
        LimparRegistrosMenu();
        ui::UiTest::TearDown();
    }
    ui::TForm* principal = nullptr;
    std::string gravar(const std::string& nome, const std::string& xml) {
        const std::string a = pastas.raiz + "/" + nome;
        rtl::WriteFileBytes(a, xml);
        return a;
    }
    std::string nota(const std::string& expr, const std::string& onde = "") {
        return Valor(bd, "select first 1 " + expr + " from NOTASFISCAIS" + (onde.empty() ? "" : " where " + onde) +
                             " order by ID_NOTAFISCAL desc");
    }
};

TEST_F(ImportacaoNFe, EveryColumnIsWhatTheFileSays) {
    TNFeImportacao n;
    const std::string arquivo = gravar(n.Chave() + "-nfe.xml", n.XML());
    // A recipient not registered: added without a question.
    ASSERT_TRUE(dm->ImportarXMLNFe(arquivo, true, true));
    const int id = std::stoi(nota("ID_NOTAFISCAL"));
    ConferirComLeituraIndependente(bd, arquivo, id);

    // What the tables give beyond the columns read above.
    EXPECT_EQ(nota("CEP_DESTINATARIO"), "01.310-100");
    EXPECT_EQ(nota("FRETE_POR_CONTA"), "0");   // modFrete 2, third party
    EXPECT_EQ(nota("LOCAL_EMBARQUE || '/' || UF_EMBARQUE"), "PORTO DE SANTOS/SP");
    const std::string pessoa = Valor(bd, "select CODIGO from PESSOAS where CPF_CNPJ = '33.000.167/0001-01'");
    ASSERT_FALSE(pessoa.empty());
    EXPECT_EQ(nota("CODIGO_DESTINATARIO"), pessoa);
    EXPECT_EQ(Valor(bd, "select C.IBGE from PESSOAS P join ENDERECOS E on E.ID = P.ENDERECO join CIDADES C on "
                        "C.CODIGO = E.CIDADE where P.CODIGO = " + pessoa),
              "3550308");
    const std::string onde = " where ID_NOTAFISCAL = " + std::to_string(id);
    EXPECT_EQ(Valor(bd, "select PLACA_VEICULO || '/' || PLACA_VEICULO2 || '/' || PLACA_VEICULO3 from NF_TRANSPORTADOR" +
                            onde),
              "ABC1D23/REB1A11/REB2B22");
    EXPECT_EQ(Valor(bd, "select count(*) from PARCELAS_NOTAFISCAL" + onde), "2");
    EXPECT_EQ(Valor(bd, "select NUMERO || ' ' || VALOR from PARCELAS_NOTAFISCAL" + onde + " and NUM_PARCELA = 2"),
              "002 150.0000");
    EXPECT_EQ(Valor(bd, "select FORMA_PAGAMENTO || ' ' || BANDEIRA_CARTAO from NF_PAGAMENTOS" + onde), "03 01");
    EXPECT_EQ(Valor(bd, "select CHAVE_NFE from NF_NFE" + onde), n.Referenciada);
    EXPECT_EQ(Valor(bd, "select VALOR_IRRF from NF_RETENCAO" + onde), "15");
    EXPECT_EQ(Valor(bd, "select UNIDADE || ' ' || cast(QUANTIDADE as integer) from ITENSNF_TRIBUTAVEL" + onde + " and ITEM = 1"),
              "UN 120");
    EXPECT_EQ(Valor(bd, "select NUMERO from NF_PROCESSOS" + onde), "PROC-77");
    EXPECT_FALSE(nota("REPOSITORIO_ID").empty());

    // The same file again: skipped, or refused when duplicates are not skipped.
    EXPECT_FALSE(dm->ImportarXMLNFe(arquivo, true, true));
    EXPECT_EQ(Erro([&] { dm->ImportarXMLNFe(arquivo, true, false); }), "NF-e '" + n.Chave() + "' já está cadastrada");
    EXPECT_EQ(Valor(bd, "select count(*) from NOTASFISCAIS"), "1");
}

TEST_F(ImportacaoNFe, TheProtocolDecidesTheSituationAndABareNFeAsksFirst) {
    TNFeImportacao cancelada;
    cancelada.Numero = 501;
    cancelada.Status = 101;
    ASSERT_TRUE(dm->ImportarXMLNFe(gravar("cancelada.xml", cancelada.XML()), true, true));
    EXPECT_EQ(nota("SITUACAO"), "1");
    EXPECT_EQ(nota("NFE_CHAVE"), cancelada.Chave());

    TNFeImportacao bare;
    bare.Numero = 502;
    bare.Status = 0;
    const std::string arquivo = gravar("bare.xml", bare.XML());
    dialogs->ExpectMessage("Arquivo é uma NF-e não processada", ui::mrNo);
    EXPECT_FALSE(dm->ImportarXMLNFe(arquivo, true, true));
    dialogs->ExpectMessage("Arquivo é uma NF-e não processada", ui::mrYes);
    ASSERT_TRUE(dm->ImportarXMLNFe(arquivo, true, true));
    EXPECT_EQ(nota("SITUACAO"), "4");
    EXPECT_EQ(nota("coalesce(NFE_CHAVE, '')"), "");

    // Another emitter is asked about; a file that is no NF-e is refused.
    TNFeImportacao outra;
    outra.Numero = 503;
    outra.Emitente = "11444777000161";
    dialogs->ExpectMessage("CNPJ do Emitente da NF-e (11.444.777/0001-61 - ", ui::mrNo);
    EXPECT_FALSE(dm->ImportarXMLNFe(gravar("outra.xml", outra.XML()), true, true));
    EXPECT_EQ(Erro([&] { dm->ImportarXMLNFe(gravar("lixo.xml", "<nada/>"), true, true); }),
              "Este não é um arquivo de NF-e válido");
    EXPECT_EQ(Erro([&] { dm->ImportarXMLNFe(pastas.raiz + "/falta.xml", true, true); }),
              "Arquivo " + pastas.raiz + "/falta.xml não existe");
}

TEST_F(ImportacaoNFe, ANewRecipientIsAskedAboutAndANoAnswerRefusesTheFile) {
    TNFeImportacao n;
    n.Numero = 601;
    dialogs->ExpectMessage("33000167000101 - DESTINATARIO IMPORTADO LTDA não está cadastrado", ui::mrNo);
    EXPECT_EQ(Erro([&] { dm->ImportarXMLNFe(gravar("nova.xml", n.XML()), false, false); }),
              "CPF/CNPJ '33.000.167/0001-01 - DESTINATARIO IMPORTADO LTDA' não cadastrado");
    EXPECT_EQ(Valor(bd, "select count(*) from NOTASFISCAIS"), "0");
}

TEST_F(ImportacaoNFe, AnNFCeNumberAtOrAboveTheNextOneMovesIt) {
    TDMNotaFiscal geracao(nullptr, &bd);
    geracao.SetProximoNumero("65", "1", nullptr, 100, 0);
    for (const auto& [numero, proximo] : {std::pair{80, 100}, std::pair{120, 121}}) {
        TNFeImportacao n;
        n.Modelo = 65;
        n.Numero = numero;
        n.Destinatario.clear();
        ASSERT_TRUE(dm->ImportarXMLNFe(gravar("nfce" + std::to_string(numero) + ".xml", n.XML()), true, true));
        EXPECT_EQ(geracao.LerConfiguracaoNumero("65", "1", 0), proximo) << numero;
        EXPECT_EQ(nota("coalesce(CODIGO_DESTINATARIO, 0)"), "0");
    }
}

TEST_F(ImportacaoNFe, AFailingFileGivesItsNoteUpAndTheNextFileImports) {
    TNFeImportacao ruim;
    ruim.Numero = 701;
    ruim.ItemRepetido = true;   // two items numbered 1: the save fails
    TNFeImportacao boa;
    boa.Numero = 702;
    dialogs->ExpectMessage("", ui::mrOk);
    EXPECT_FALSE(dm->ImportarXMLNFe(gravar("ruim.xml", ruim.XML()), true, true));
    EXPECT_FALSE(db::InEditModes(dm->TabelaPrincipal.State()));
    EXPECT_FALSE(dm->FImportandoXML);
    EXPECT_TRUE(dm->ImportarXMLNFe(gravar("boa.xml", boa.XML()), true, true));
    EXPECT_EQ(Valor(bd, "select list(NUMERO) from NOTASFISCAIS"), "702");
    // The handlers came back.
    EXPECT_TRUE(static_cast<bool>(dm->TabelaPrincipal.FieldByName("VALOR_DESCONTO")->OnChange));
    EXPECT_TRUE(static_cast<bool>(dm->TabelaDetalhe.FieldByName("QUANTIDADE")->OnChange));
}

// Every decimal and group the NF-e layout requires (as the build's tables of
// its schema say), taken out of the company's own authorised note in turn
// and the note signed again, and a few values not of their form: the import
// refuses each naming the field, before any question (the new recipient's
// among them), and stores nothing.
TEST_F(ImportacaoNFe, EveryRequiredDecimalAndGroupTakenOutIsRefusedByName) {
    TNFeImportacao n;
    n.Numero = 801;
    const auto assinar = [](const std::string& t) {
        return xml::teste::Reassinar(t, CertificadoEmpresa(), "NFe", "infNFe");
    };
    const std::string assinada = assinar(n.XML());
    const std::vector<xml::teste::TSemCampo> casos = xml::teste::SemCadaCampoObrigatorio(
        assinada, xml::TLeiaute::NFe400, std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/nfe_v4.00.xsd",
        "NFe", assinar);
    // The note's own groups, totals, taxes, instalments and payment among them.
    for (const char* c : {"ide", "emit", "prod", "imposto", "ICMS", "ICMS10", "ICMS00", "vISSQN", "total", "ICMSTot",
                          "vNF", "vProd", "qCom", "vUnCom", "vICMSST", "vDup", "transp", "pag", "detPag", "vPag"}) {
        bool achado = false;
        for (const auto& k : casos) achado = achado || k.Campo == c;
        EXPECT_TRUE(achado) << c << " is not among the required fields found";
    }
    const auto contagem = [&] {
        return Valor(bd, "select (select count(*) from NOTASFISCAIS) || '|' || (select count(*) from ITENS_NOTAFISCAL) "
                         "|| '|' || (select count(*) from PARCELAS_NOTAFISCAL) || '|' || (select count(*) from "
                         "PESSOAS) || '|' || (select count(*) from REPOSITORIO_XML) from RDB$DATABASE");
    };
    const std::string antes = contagem();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caminho);
        const std::string erro = Erro([&] { dm->ImportarXMLNFe(gravar("sem-campo-nfe.xml", c.Texto), false, false); });
        EXPECT_TRUE(erro.starts_with("Documento fiscal recusado: ") && xml::teste::Nomeia(erro, c.Campo)) << erro;
        EXPECT_FALSE(db::InEditModes(dm->TabelaPrincipal.State()));
    }
    // Values not of their field's form (a thousands mark, empty, a CEP of
    // seven digits): refused naming the field as well.
    for (const auto& [campo, valor] : {std::pair{"vNF", "372.27.00"}, {"qCom", ""}, {"CEP", "1310100"}}) {
        SCOPED_TRACE(campo);
        const std::string erro = Erro([&] {
            dm->ImportarXMLNFe(gravar("valor-nfe.xml", assinar(xml::teste::ComValor(n.XML(), campo, valor))), false,
                               false);
        });
        EXPECT_TRUE(erro.starts_with("Documento fiscal recusado: Valor inválido em " + std::string(campo) + ": '" +
                                     valor + "'"))
            << erro;
    }
    EXPECT_EQ(dialogs->Shown().size(), 0u);
    EXPECT_EQ(contagem(), antes);
    // The note itself passes on to the recipient's question.
    dialogs->ExpectMessage("33000167000101 - DESTINATARIO IMPORTADO LTDA não está cadastrado", ui::mrNo);
    EXPECT_EQ(Erro([&] { dm->ImportarXMLNFe(gravar("inteira-nfe.xml", assinada), false, false); }),
              "CPF/CNPJ '33.000.167/0001-01 - DESTINATARIO IMPORTADO LTDA' não cadastrado");
}

}  // namespace
