// The people register's imports (issuing programs' exports, workbooks) and
// the company-number fill.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <memory>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "common/Usuario.h"
#include "framework/VariantesTeste.h"
#include "platform/net/testing/ConsultaCNPJFalsa.h"
#include "platform/net/ConsultaCNPJ.h"
#include "platform/net/Http.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "registers/CidadesDados.h"
#include "registers/ContatosDados.h"
#include "registers/ContatosForm.h"
#include "registers/PessoasTeste.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Drives the people register through its window and data module, then reads the database or the
// open record to see what was stored. The XML tests write exports into a temporary folder and run
// them through the import button; the workbook tests call the module directly; the company-number
// tests query local HTTPS servers. Dialog answers are queued before the action that raises them,
// and the whole import or look-up runs inside that one call. The database can hold rows from other
// tests, so the checks compare counts before and after or use names and numbers of their own. This
// fixture gives the later ones their folder, baseline settings and queries.
class Importacao : public teste::CadastroPessoas {
protected:
    // The base goes first because the statements below run on the connection it provides. Clearing
    // the document setting gives each test the program's default check, and a derived fixture that
    // wants another value has to write it after this method. The two client classes are upserted
    // by CODIGO, so it doesn't matter whether they were there before.
    void SetUp() override {
        CadastroPessoas::SetUp();
        pasta = rtl::CreateTempDir({}, "quarv-importacao-");
        Executar(*bd, {"delete from CONFIGURACAO where NOME = 'parametros.validar_cpf_cnpj'",
                       "update or insert into CLASSESCLI (CODIGO, DESCRICAO) values (1, 'VAREJO') matching (CODIGO)",
                       "update or insert into CLASSESCLI (CODIGO, DESCRICAO) values (2, 'INADIMPLENTE') "
                       "matching (CODIGO)"});
    }
    // Reverse order of SetUp: the files go first, then what the base class holds.
    void TearDown() override {
        rtl::DeleteTree(pasta);
        CadastroPessoas::TearDown();
    }
    // Writes the bytes as they are, so the text has to be in the encoding its XML header declares.
    // The name identifies the file inside the test's folder: a second call with the same name
    // replaces the first file.
    std::string Arquivo(const std::string& nome, const std::string& texto) {
        const std::string caminho = pasta + "/" + nome;
        rtl::WriteFileBytes(caminho, texto);
        return caminho;
    }
    // The document is compared as the register stores it, with its punctuation: 11444777000161 in
    // a file is looked up here as 11.444.777/0001-61. The left joins keep a person who has no
    // address or city. In SQL, joining text with a null gives null for the whole expression, so
    // callers wrap columns that may be null in coalesce.
    std::string Pessoa(const std::string& documento, const std::string& colunas) {
        return Valor(*bd, "select " + colunas +
                              " from PESSOAS P left join ENDERECOS E on E.ID = P.ENDERECO left join CIDADES C on "
                              "C.CODIGO = E.CIDADE where P.CPF_CNPJ = '" + documento + "'");
    }
    // Takes whatever follows "from": a bare table, a table with its where clause, or joins.
    int Contar(const std::string& sql) { return std::stoi(Valor(*bd, "select count(*) from " + sql)); }

    // Folder of the current test, made in SetUp and deleted with everything in it in TearDown.
    std::string pasta;
};

// A client entry as the NF-e issuing program exports it.
std::string ExportacaoNFe(const std::string& documento, const std::string& nome, const std::string& ie,
                          const std::string& enderDest, const std::string& extra = {}) {
    // The document comes as a whole element, so one builder serves both <CNPJ> and <CPF> entries,
    // and enderDest is the inside of the address group. Email and phone are the same for each
    // entry, which is why the expected rows repeat them.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<destinatarios xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
           "<dest>" + documento + "<xNome>" + nome + "</xNome><IE>" + ie + "</IE><email>compras@exemplo.com.br</email>"
           "<fone>6232221000</fone>" + extra + "<enderDest>" + enderDest + "</enderDest></dest></destinatarios>";
}

// Four files go through one click: a new company, a broken file, a person already registered and a
// carrier from the other program. The broken one sits second, so the two after it show that
// answering Yes carries on with the rest.
TEST_F(Importacao, ExportsOfTheIssuingProgramsCreateOrUpdatePeopleThroughTheWindow) {
    // A city the register lacks, with a right IBGE check digit.
    const std::string ibgeNovo = "529998" + DigitoIBGE("529998");
    // If an earlier run had left this city behind, the import would find it instead of creating it
    // and the later check would prove nothing, so the test stops here.
    ASSERT_EQ(Contar("CIDADES where IBGE = " + ibgeNovo), 0);
    // The person of the CPF export is already registered.
    auto dm = teste::NovoModulo<TDMContatos>(*bd);
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->SetAsString("PRODUTOR ANTIGO");
    dm->TabelaPrincipal.FieldByName("CPF_CNPJ")->SetAsString("529.982.247-25");
    dm->dstPessoaEndereco.FieldByName("LOGRADOURO")->SetAsString("RUA VELHA");
    dm->dstPessoaEndereco.FieldByName("CEP")->SetAsString("01.002-000");
    dm->dstPessoaEndereco.FieldByName("CIDADE")->SetAsInteger(CodigoCidade("São Paulo", "SP", bd));
    // Makes the existing person a client of class 1, one of the two classes SetUp guarantees.
    dm->dstClientes.FieldByName("CLASSE")->SetAsInteger(1);
    ASSERT_TRUE(dm->Gravar());
    const int antigo = dm->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    // The first module is released before the window gets one of its own; the code kept in antigo
    // is what later identifies the person.
    dm.reset();
    // Counted after the old producer is saved, so the difference measured below comes from the
    // import alone.
    const int pessoasAntes = Contar("PESSOAS");

    // The street is present but empty and xFant is missing. The expected row shows the
    // replacements: "." for the street and the company's name repeated as the trade name.
    const std::string empresa = Arquivo(
        "empresa.xml",
        ExportacaoNFe("<CNPJ>11444777000161</CNPJ>", "AGROPECUARIA CERRADO LTDA", "109876547",
                      "<xLgr></xLgr><nro>S/N</nro><xCpl>GALPAO 2</xCpl><xBairro>ZONA RURAL</xBairro><cMun>" + ibgeNovo +
                          "</cMun><xMun>VILA DO CERRADO</xMun><UF>GO</UF><CEP>76874501</CEP><cPais>1058</cPais>"));
    // Same CPF as the person saved above, here without punctuation, which has to match the stored
    // 529.982.247-25 for this to be an update.
    const std::string produtor = Arquivo(
        "produtor.xml",
        ExportacaoNFe("<CPF>52998224725</CPF>", "JOAO PRODUTOR", "ISENTO",
                      "<xLgr>RUA NOVA</xLgr><nro>12</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun>"
                      "<xMun>São Paulo</xMun><UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais>"));
    // The CT-e program: the address in the record itself; the city known by
    // its IBGE code under another spelling.
    const std::string transportadora = Arquivo(
        "cte.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><clientes xmlns=\"http://www.portalfiscal.inf.br/cte\"><cliente>"
        "<CNPJ>33445566000186</CNPJ><xNome>TRANSPORTES PLANALTO LTDA</xNome><xFant>PLANALTO</xFant>"
        "<ie>0741234500168</ie><fone>6133334444</fone><xLgr>SIA TRECHO 3</xLgr><nro>50</nro><xBairro>SIA</xBairro>"
        "<xMun>BRASILIA</xMun><uf>DF</uf><cep>71200030</cep><UF>DF</UF><cMun>5300108</cMun><cPais>1058</cPais>"
        "</cliente></clientes>");
    // The root and dest elements are never closed, so the text isn't well-formed XML and fails as
    // a whole.
    const std::string quebrado = Arquivo("quebrado.xml", "<destinatarios><dest><CNPJ>1</CNPJ>");

    // Objects made with ui::New are released by hand with ui::Free at the end, the form before the
    // module it works on.
    TDMContatos* m = ui::New<TDMContatos>(nullptr, bd);
    TFormContatos* form = ui::New<TFormContatos>(nullptr, m, false);
    form->Show();
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {empresa, quebrado, produtor, transportadora});
    // Expected messages are matched by a part of their text: the dialog also carries the cause of
    // the error and the question whether to go on, which other expectations in this file look for.
    dialogs->ExpectMessage("Ocorreu um erro ao carregar o arquivo " + quebrado, ui::mrYes);
    // The total counts files saved, whether they insert or update: company, producer and carrier
    // make 3, while PESSOAS grows by 2.
    dialogs->ExpectMessage("Importação concluída. 3 registros importados", ui::mrOk);
    form->btnImportarXML->Click();
    EXPECT_EQ(dialogs->Pending(), 0u);

    EXPECT_EQ(Contar("PESSOAS"), pessoasAntes + 2) << "two new people, one updated";
    EXPECT_EQ(Pessoa("11.444.777/0001-61", "P.TIPO_PESSOA || '|' || P.NOME_RAZAOSOCIAL || '|' || P.APELIDO_FANTASIA || "
                                           "'|' || P.RG_IE || '|' || P.EMAIL || '|' || P.TELEFONE || '|' || "
                                           "E.LOGRADOURO || '|' || E.NUMERO || '|' || E.COMPLEMENTO || '|' || E.CEP || "
                                           "'|' || C.CIDADE || '-' || C.UF || '|' || C.IBGE || '|' || C.PAIS"),
              "J|AGROPECUARIA CERRADO LTDA|AGROPECUARIA CERRADO LTDA|109876547|compras@exemplo.com.br|6232221000|.|"
              "S/N|GALPAO 2|76.874-501|VILA DO CERRADO-GO|" + ibgeNovo + "|1058");
    EXPECT_EQ(Contar("CLIENTES C join PESSOAS P on P.CODIGO = C.CODIGO where P.CPF_CNPJ = '11.444.777/0001-61'"), 0)
        << "no client role";
    // The unchanged CODIGO proves the row was updated in place. With a CPF the person's type is M
    // and the registration goes to IE_PRODUTOR, leaving RG_IE empty; the old street and postal
    // code are replaced by the file's.
    EXPECT_EQ(Pessoa("529.982.247-25", "P.CODIGO || '|' || P.TIPO_PESSOA || '|' || P.NOME_RAZAOSOCIAL || '|' || "
                                       "P.IE_PRODUTOR || '|' || coalesce(P.RG_IE, '') || '|' || E.LOGRADOURO || '|' || "
                                       "E.CEP || '|' || C.CIDADE"),
              std::to_string(antigo) + "|M|JOAO PRODUTOR|ISENTO||RUA NOVA|01.001-000|São Paulo");
    // The file says BRASILIA, but the register's own spelling comes back because the city was
    // found by code 5300108.
    EXPECT_EQ(Pessoa("33.445.566/0001-86", "P.APELIDO_FANTASIA || '|' || P.RG_IE || '|' || coalesce(P.EMAIL, '') || "
                                           "'|' || E.LOGRADOURO || '|' || E.CEP || '|' || C.CIDADE || '-' || C.UF"),
              "PLANALTO|0741234500168||SIA TRECHO 3|71.200-030|Brasília-DF");
    EXPECT_EQ(Contar("CIDADES where IBGE = 5300108"), 1) << "the city known by its code is not created again";

    // Answering No after a broken file ends the loop without the final message.
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {quebrado, empresa});
    dialogs->ExpectMessage("Continuar para o próximo arquivo?", ui::mrNo);
    form->btnImportarXML->Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    ui::Free(form);
    ui::Free(m);
}

// Two refusals at different stages: the first entry is read and then rejected when saved, the
// second is rejected while being read. Both give the same kind of dialog, and neither adds to the
// total.
TEST_F(Importacao, AFileWhoseSaveFailsIsReportedAndNotCounted) {
    // A wrong check digit (the register refuses it), and an entry without a
    // name (refused as read).
    const std::string invalido = Arquivo(
        "invalido.xml", ExportacaoNFe("<CNPJ>11444777000199</CNPJ>", "DOCUMENTO ERRADO", "",
                                      "<xLgr>RUA</xLgr><cMun>3550308</cMun><xMun>São Paulo</xMun><UF>SP</UF>"));
    const std::string semNome = Arquivo(
        "semnome.xml", ExportacaoNFe("<CNPJ>77889900000166</CNPJ>", "", "",
                                     "<xLgr>RUA</xLgr><cMun>3550308</cMun><xMun>São Paulo</xMun><UF>SP</UF>"
                                     "<CEP>01001000</CEP>"));
    TDMContatos* m = ui::New<TDMContatos>(nullptr, bd);
    TFormContatos* form = ui::New<TFormContatos>(nullptr, m, false);
    form->Show();
    const int antes = Contar("PESSOAS");
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {invalido, semNome});
    // The file has bare digits and the message shows punctuation, so the number was already
    // formatted for the record when the check refused it.
    dialogs->ExpectMessage("Mensagem: CNPJ/CPF '11.444.777/0001-99' inválido", ui::mrYes);
    dialogs->ExpectMessage("Mensagem: Valor inválido em xNome: '' (/destinatarios/dest/xNome: campo vazio)", ui::mrYes);
    dialogs->ExpectMessage("Importação concluída. 0 registros importados", ui::mrOk);
    form->btnImportarXML->Click();
    EXPECT_EQ(Contar("PESSOAS"), antes);
    EXPECT_EQ(Contar("PESSOAS where CPF_CNPJ = '77.889.900/0001-66'"), 0);
    // A record left in insert or edit after a failed save would be carried into the next file or
    // block the user, so the module has to be back out of edit.
    EXPECT_FALSE(db::InEditModes(m->TabelaPrincipal.State())) << "nothing of the failed file stays in edit";
    ui::Free(form);
    ui::Free(m);
}

// Each field the import reads, absent, empty or not of its form, is refused
// naming it, before anything is looked up or stored: no person, address or
// city (the file's city is one the register lacks).
TEST_F(Importacao, AnExportWithAFieldMissingOrUnreadableStoresNothing) {
    // A different prefix from the one in the first test, so that a city stored there can't make
    // this one exist already.
    const std::string ibgeNovo = "529997" + DigitoIBGE("529997");
    // Kept apart from the export because one case below removes the whole enderDest group and
    // needs exactly this text to find it.
    const std::string endereco = "<xLgr>RUA NOVA</xLgr><nro>12</nro><xBairro>CENTRO</xBairro><cMun>" + ibgeNovo +
                                 "</cMun><xMun>VILA NOVA DO NORTE</xMun><UF>GO</UF><CEP>76874501</CEP><cPais>1058</cPais>";
    const std::string nfe = ExportacaoNFe("<CNPJ>11444777000161</CNPJ>", "AGRO NORTE LTDA", "109876547", endereco);
    const std::string cte =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><clientes xmlns=\"http://www.portalfiscal.inf.br/cte\"><cliente>"
        "<CNPJ>33445566000186</CNPJ><xNome>TRANSPORTES NORTE LTDA</xNome><xFant>NORTE</xFant><ie>0741234500168</ie>"
        "<xLgr>RUA 3</xLgr><nro>50</nro><xBairro>SIA</xBairro><xMun>VILA NOVA DO NORTE</xMun><uf>GO</uf>"
        "<cep>71200030</cep><UF>GO</UF><cMun>" + ibgeNovo + "</cMun><cPais>1058</cPais></cliente></clientes>";
    // The export with `de` replaced by `para`.
    const auto com = [](std::string texto, const std::string& de, const std::string& para) {
        const size_t p = texto.find(de);
        // Without this check, a pattern that no longer occurs would leave the export sound, and
        // the case would import a person instead of testing a refusal.
        EXPECT_NE(p, std::string::npos) << de;
        if (p != std::string::npos) texto.replace(p, de.size(), para);
        return texto;
    };
    // Each case spoils one field and pairs it with the text expected after "Mensagem: ". Absent
    // fields are reported with the path of their parent element, unreadable ones with the value
    // found. Values aren't tidied up first: a CNPJ with punctuation is refused just like a CPF of
    // ten digits.
    const struct {
        std::string texto;
        const char* erro;
    } casos[] = {
        {com(nfe, "<CNPJ>11444777000161</CNPJ>", ""), "Campo obrigatório ausente em /destinatarios/dest: CPF ou CNPJ"},
        {com(nfe, "11444777000161", "11.444.777/0001-61"), "Valor inválido em CNPJ: '11.444.777/0001-61'"},
        {com(nfe, "<CNPJ>11444777000161</CNPJ>", "<CPF>5299822472</CPF>"), "Valor inválido em CPF: '5299822472'"},
        {com(nfe, "<xNome>AGRO NORTE LTDA</xNome>", ""), "Campo obrigatório ausente: xNome (em /destinatarios/dest)"},
        {com(nfe, "<enderDest>" + endereco + "</enderDest>", ""),
         "Grupo obrigatório ausente: enderDest (em /destinatarios/dest)"},
        {com(nfe, "<xMun>VILA NOVA DO NORTE</xMun>", ""),
         "Campo obrigatório ausente: xMun (em /destinatarios/dest/enderDest)"},
        {com(nfe, "<UF>GO</UF>", "<UF>Goias</UF>"), "Valor inválido em UF: 'Goias'"},
        {com(nfe, "<CEP>76874501</CEP>", "<CEP>76874-501X</CEP>"), "Valor inválido em CEP: '76874-501X'"},
        {com(nfe, "<cMun>" + ibgeNovo + "</cMun>", "<cMun>52999x7</cMun>"), "Valor inválido em cMun: '52999x7'"},
        {com(nfe, "<cPais>1058</cPais>", "<cPais>BR</cPais>"), "Valor inválido em cPais: 'BR'"},
        {com(cte, "<uf>GO</uf>", ""), "Campo obrigatório ausente: uf (em /clientes/cliente)"},
        {com(cte, "<cep>71200030</cep>", "<cep>712</cep>"), "Valor inválido em cep: '712'"},
        {com(cte, "<UF>GO</UF>", "<UF>9</UF>"), "Valor inválido em UF: '9'"},
    };
    // One file per case under a numbered name; the dialog quotes the path, so each message can be
    // tied to its own case.
    std::vector<std::string> arquivos;
    for (size_t k = 0; k < std::size(casos); ++k)
        arquivos.push_back(Arquivo("recusado" + std::to_string(k) + ".xml", casos[k].texto));
    // Three counts in one string such as "12/9/40", so a single comparison covers all the tables.
    // RDB$DATABASE is Firebird's one-row table, used here to select plain expressions.
    const auto contagem = [&] {
        return Valor(*bd, "select (select count(*) from PESSOAS) || '/' || (select count(*) from ENDERECOS) || '/' || "
                          "(select count(*) from CIDADES) from RDB$DATABASE");
    };
    // Taken after the files are written and before the import. An import that registered the city
    // or the address before reading the remaining fields would change it, even if the person was
    // refused.
    const std::string antes = contagem();
    TDMContatos* m = ui::New<TDMContatos>(nullptr, bd);
    TFormContatos* form = ui::New<TFormContatos>(nullptr, m, false);
    form->Show();
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, arquivos);
    // Queued in the order of the files, each answered Yes, so a single click takes the import
    // through all the cases.
    for (size_t k = 0; k < std::size(casos); ++k)
        dialogs->ExpectMessage("Ocorreu um erro ao carregar o arquivo " + arquivos[k] + "\r\rMensagem: " + casos[k].erro,
                               ui::mrYes);
    dialogs->ExpectMessage("Importação concluída. 0 registros importados", ui::mrOk);
    form->btnImportarXML->Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(contagem(), antes);
    // The sound exports are imported, their city registered once.
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {Arquivo("nfe.xml", nfe), Arquivo("cte.xml", cte)});
    dialogs->ExpectMessage("Importação concluída. 2 registros importados", ui::mrOk);
    form->btnImportarXML->Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(Contar("CIDADES where IBGE = " + ibgeNovo), 1);
    ui::Free(form);
    ui::Free(m);
}

// ---- Workbooks ---------------------------------------------------------------------

std::string Planilha(const std::string& pasta, int base) {
    // The number is part of the file name, and the script also receives it and works it into names
    // and documents. Tests using 100 and 200 therefore don't meet each other's people as
    // duplicates.
    const std::string caminho = pasta + "/pessoas" + std::to_string(base) + ".xlsx";
    const std::string comando = std::string(QUARV_PYTHON) + " '" + QUARV_SOURCE_DIR +
                                "/registers/testdata/planilha_pessoas.py' '" + caminho + "' " + std::to_string(base);
    // The script's exit status is checked here, since a workbook that was not generated would
    // otherwise show up later as a confusing import error.
    EXPECT_EQ(std::system(comando.c_str()), 0) << comando;
    return caminho;
}

// Adds the import with its queued dialogs and two ways of finding a row. Each query also joins
// CLIENTES, because a workbook row brings the client class as well as the person.
class ImportacaoPlanilha : public Importacao {
protected:
    // The import with the address rule answered; the messages of the
    // workbook's duplicate and invalid rows, in order.
    void Importar(const std::string& arquivo, int base, const char* regra) {
        // A fresh module for each import, which starts out of edit; the import refuses to run
        // otherwise.
        auto dm = teste::NovoModulo<TDMContatos>(*bd);
        dialogs->ExpectInput("Informe o tipo do endereço: 1-Lote/Quadra; 2-Sede", std::string(regra));
        dialogs->ExpectMessage(rtl::Format("Ignorando nome duplicado: REPETIDA %d, Cpf/Cnpj: ", {base}), ui::mrOk);
        dialogs->ExpectMessage(rtl::Format("Ignorando nome duplicado: SEM DOCUMENTO %d, Cpf/Cnpj: ", {base}), ui::mrOk);
        // With base 100 this is "100.222.333-44-CPF ERRADO 100: CPF/CNPJ inválido". It is a
        // warning and not a refusal: the row is still stored with that document.
        dialogs->ExpectMessage(rtl::Format("%d.222.333-44-CPF ERRADO %d: CPF/CNPJ inválido", {base, base}), ui::mrOk,
                               ui::mtWarning);
        // The result is 0 here and also when the question is cancelled, so it doesn't tell whether
        // rows were stored. Callers count PESSOAS for that.
        EXPECT_EQ(dm->ImportarPlanilha(arquivo), 0);
        EXPECT_EQ(dialogs->Pending(), 0u);
    }
    // Finds the numbered rows: base 100 and n 3 give the name "PESSOA 100-03", with the number
    // padded to two digits.
    std::string DaPlanilha(int base, int n, const std::string& colunas) {
        return Valor(*bd, "select " + colunas +
                              " from PESSOAS P left join ENDERECOS E on E.ID = P.ENDERECO left join CIDADES C on "
                              "C.CODIGO = E.CIDADE left join CLIENTES CL on CL.CODIGO = P.CODIGO where "
                              "P.NOME_RAZAOSOCIAL = '" + rtl::Format("PESSOA %d-%.2d", {base, n}) + "'");
    }
    // For the special rows that have names of their own. The name goes straight between the SQL
    // quotes, so it can't contain an apostrophe.
    std::string PorNome(const std::string& nome, const std::string& colunas) {
        return Valor(*bd, "select " + colunas +
                              " from PESSOAS P left join ENDERECOS E on E.ID = P.ENDERECO left join CIDADES C on "
                              "C.CODIGO = E.CIDADE left join CLIENTES CL on CL.CODIGO = P.CODIGO where "
                              "P.NOME_RAZAOSOCIAL = '" + nome + "'");
    }
};

// Answer 1 reads the address as block and plot. The same import also shows how repeated rows are
// skipped, how one phone cell is spread over three fields and how a defaulter gets its client
// class.
TEST_F(ImportacaoPlanilha, BlocksAndPlotsPhonesDuplicatesAndDefaulters) {
    const std::string arquivo = Planilha(pasta, 100);
    const int antes = Contar("PESSOAS");
    Importar(arquivo, 100, "1");
    EXPECT_EQ(Contar("PESSOAS"), antes + 48) << "50 rows, two duplicates skipped";
    // The skipped row left nobody under this name, while one of the SEM DOCUMENTO rows stays.
    EXPECT_EQ(Contar("PESSOAS where NOME_RAZAOSOCIAL = 'REPETIDA 100'"), 0);
    EXPECT_EQ(Contar("PESSOAS where NOME_RAZAOSOCIAL = 'SEM DOCUMENTO 100'"), 1);
    // Every person the same postal code, district and city; block and plot two digits each.
    EXPECT_EQ(DaPlanilha(100, 3, "E.LOGRADOURO || '|' || E.CEP || '|' || E.BAIRRO || '|' || C.CIDADE || '-' || C.UF || "
                                  "'|' || P.APELIDO_FANTASIA || '|' || P.RG_IE || '|' || P.EMAIL || '|' || CL.CLASSE"),
              "QUADRA 03, LOTE 04|76.874-501|CONDOMÍNIO SÃO PAULO|Ariquemes-RO|APELIDO 03|RG3|"
              "pessoa03@exemplo.com.br|1");
    EXPECT_EQ(PorNome("CPF ERRADO 100", "P.CPF_CNPJ || '|' || E.LOGRADOURO"), "100.222.333-44|QUADRA 03, LOTE 07")
        << "an invalid document is kept as it came";
    // Phones: none, one, two and three "/".
    EXPECT_EQ(DaPlanilha(100, 1, "P.TELEFONE || '|' || coalesce(P.FAX, '')"), "(69) 3535-0001|");
    EXPECT_EQ(DaPlanilha(100, 2, "P.TELEFONE || '|' || P.FAX"), "6935351001|3535-2001");
    // Three numbers fill TELEFONE, FAX and CELULAR in that order. Class 2 is the INADIMPLENTE
    // class made in SetUp; the ordinary rows get class 1.
    EXPECT_EQ(PorNome("DEVEDORA 100", "P.TELEFONE || '|' || P.FAX || '|' || P.CELULAR || '|' || CL.CLASSE"),
              "6911111111|6922222222|9 9999-3333|2");
    // With four numbers, the first three still take the three fields in order.
    EXPECT_EQ(PorNome("QUATRO FONES 100", "P.TELEFONE || '|' || P.FAX || '|' || P.CELULAR || '|' || CL.CLASSE"),
              "11111111|22222222|33333333|1");
    // Called directly to see the fourth part, which the query above doesn't show. The blanks
    // around it are trimmed.
    EXPECT_EQ(TDMContatos::SepararTelefones("1111-1111/2222-2222/3333-3333/ 4444-4444 ").back(), "4444-4444");
}

// Answer 2 takes street, district and city from each row, where answer 1 gave everyone the same
// ones. The cancelled run comes first on the same workbook: had it stored anything, the full
// import would not add its 48 people afterwards.
TEST_F(ImportacaoPlanilha, TheHeadOfficeRuleAndCancellingTheQuestion) {
    const std::string arquivo = Planilha(pasta, 200);
    const int antes = Contar("PESSOAS");
    // Cancelling the question imports nothing.
    {
        auto dm = teste::NovoModulo<TDMContatos>(*bd);
        // An empty optional stands for the user cancelling the question, which is different from
        // answering with an empty text.
        dialogs->ExpectInput("Informe o tipo do endereço", std::nullopt);
        EXPECT_EQ(dm->ImportarPlanilha(arquivo), 0);
    }
    EXPECT_EQ(Contar("PESSOAS"), antes);
    Importar(arquivo, 200, "2");
    EXPECT_EQ(Contar("PESSOAS"), antes + 48);
    // A short street stays whole, with no complement or number. The postal code becomes
    // 00.000-000.
    EXPECT_EQ(DaPlanilha(200, 5, "E.LOGRADOURO || '|' || coalesce(E.COMPLEMENTO, '') || '|' || coalesce(E.NUMERO, '') "
                                  "|| '|' || E.CEP || '|' || E.BAIRRO || '|' || C.CIDADE || '-' || C.UF"),
              "RUA 05|||00.000-000|BAIRRO 05|Porto Velho-RO");
    // 45 characters: 30 in the street, 15 in the complement, the number after "Nº";
    // a city the register lacks is created.
    EXPECT_EQ(PorNome("QUATRO FONES 200", "E.LOGRADOURO || '|' || E.COMPLEMENTO || '|' || E.NUMERO || '|' || "
                                          "C.CIDADE || '-' || C.UF"),
              "AVENIDA DOS IMIGRANTES DO NORT|E Nº123 SALA 5B|123|VILA SEM REGISTRO-RO");
    // In edit the import refuses to start.
    auto dm = teste::NovoModulo<TDMContatos>(*bd);
    // Novo opens a new record, which is enough to count as being in edit; nothing needs to be
    // typed.
    dm->Novo();
    try {
        dm->ImportarPlanilha(arquivo);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Dados em edição");
    }
    // Drops the unsaved record before the module is released.
    dm->Desistir();
}

// ---- The company-number fill ----------------------------------------------------------

class ConsultaCNPJ : public Importacao {
protected:
    // The base clears the document setting, so this one is written after it. The fake has to exist
    // before the two addresses are stored, because they are asked from it.
    void SetUp() override {
        Importacao::SetUp();
        falsa = std::make_unique<net::teste::TConsultaCNPJFalsa>();
        // Failing the first service is the starting point, so look-ups end at the second unless a
        // test turns this off.
        falsa->FalharCNPJWS = true;
        // Two numbers in one field, the second with its area code. Once the first gets its area
        // code too, they make 20 digits, the case the phone and fax split is about.
        falsa->Empresa.Telefone = "32221234 / (69) 32225678";
        // Other tests may have registered the fake's company: no duplicate check here.
        GravarConfiguracao("parametros.validar_cpf_cnpj", TipoConfigInteiro, rtl::Variant(2), bd);
        GravarConfiguracao("parametros.consulta_cnpj.url_cnpjws", TipoConfigTexto, rtl::Variant(falsa->UrlCNPJWS()),
                           bd);
        GravarConfiguracao("parametros.consulta_cnpj.url_receitaws", TipoConfigTexto,
                           rtl::Variant(falsa->UrlReceitaWS()), bd);
    }
    void TearDown() override {
        falsa.reset();
        Importacao::TearDown();
    }
    // The module's HTTP client is told to accept the test server's certificate authority;
    // otherwise the HTTPS connection to the fake would be refused. It is set per module, so each
    // new one needs it.
    teste::TModulo<TDMContatos> Modulo() {
        auto dm = teste::NovoModulo<TDMContatos>(*bd);
        dm->InfoCNPJ().Http().AddTrustedAuthorities(net::teste::TServidorTeste::Autoridade().CertPem);
        return dm;
    }
    std::unique_ptr<net::teste::TConsultaCNPJFalsa> falsa;
};

// Follows the fallback from the first service to the second and checks the whole record filled
// from it, then repeats the look-up with the phone split turned off.
TEST_F(ConsultaCNPJ, TheSecondProviderFillsThePersonWhenTheFirstFails) {
    auto dm = Modulo();
    dm->ConsultarCNPJ("11.222.333/0001-81");
    // Out of edit there is no record to fill, so the call returns before contacting either
    // service.
    EXPECT_EQ(falsa->RequisicoesCNPJWS() + falsa->RequisicoesReceitaWS(), 0) << "not in edit: nothing asked";
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    // An address typed by the user, to show that the service's one is added after a ";" and does
    // not replace it.
    t.FieldByName("EMAIL")->SetAsString("vendas@empresateste.com.br");
    // The second pass finds the record already filled. It has to ask both services again, hence 2
    // requests each, without adding the same email a second time.
    for (int vez = 0; vez < 2; ++vez) {
        dialogs->ExpectMessage("Data da última atualização informada: 15/03/2024", ui::mrYes);
        dm->ConsultarCNPJ("11.222.333/0001-81");
    }
    EXPECT_EQ(falsa->RequisicoesCNPJWS(), 2);
    EXPECT_EQ(falsa->RequisicoesReceitaWS(), 2);
    EXPECT_EQ(t.FieldByName("CPF_CNPJ")->AsString(), "11.222.333/0001-81");
    EXPECT_EQ(t.FieldByName("TIPO_PESSOA")->AsString(), "J");
    EXPECT_EQ(t.FieldByName("NOME_RAZAOSOCIAL")->AsString(), "EMPRESA DE TESTE LTDA");
    EXPECT_EQ(t.FieldByName("APELIDO_FANTASIA")->AsString(), "LOJA TESTE");
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", t.FieldByName("DATA_NASCIMENTO")->AsDateTime()), "20/05/2001");
    // The digits 69322212346932225678 are cut in half: 6932221234 goes here and 6932225678 to the
    // fax.
    EXPECT_EQ(t.FieldByName("TELEFONE")->AsString(), "6932221234");
    EXPECT_EQ(t.FieldByName("FAX")->AsString(), "6932225678") << "two numbers of 10 digits split";
    EXPECT_EQ(t.FieldByName("EMAIL")->AsString(), "vendas@empresateste.com.br;contato@empresateste.com.br")
        << "appended once";
    EXPECT_EQ(t.FieldByName("RG_IE")->AsString(), "") << "the second service gives no registration";
    db::TDataSet& e = dm->dstPessoaEndereco;
    EXPECT_EQ(e.FieldByName("LOGRADOURO")->AsString(), "RUA DAS FLORES");
    EXPECT_EQ(e.FieldByName("NUMERO")->AsString(), "120");
    EXPECT_EQ(e.FieldByName("COMPLEMENTO")->AsString(), "SALA 2");
    EXPECT_EQ(e.FieldByName("CEP")->AsString(), "76.801-000");
    EXPECT_EQ(e.FieldByName("CIDADE")->AsInteger(), CodigoCidade("Porto Velho", "RO", bd));

    // Without the split the 20 characters go to the phone unmasked, the fax is cleared.
    GravarConfiguracao("pessoas.separar_telefone_fax", TipoConfigBooleano, rtl::Variant(false), bd);
    // A new module is opened once the setting is written, and the earlier one stays in edit until
    // the end.
    auto sem = Modulo();
    sem->Novo();
    // Without a value here first, an untouched fax would look the same as a cleared one.
    sem->TabelaPrincipal.FieldByName("FAX")->SetAsString("1234");
    dialogs->ExpectMessage("ATENÇÃO!", ui::mrYes);
    // The number comes without punctuation this time and is accepted just the same.
    sem->ConsultarCNPJ("11222333000181");
    EXPECT_EQ(sem->TabelaPrincipal.FieldByName("TELEFONE")->AsString(), "69322212346932225678");
    // A phone mask would not fit 20 digits, so it has to be gone for the value to show whole.
    EXPECT_EQ(sem->TabelaPrincipal.FieldByName("TELEFONE")->EditMask, "");
    EXPECT_EQ(sem->TabelaPrincipal.FieldByName("FAX")->AsString(), "");
    sem->Desistir();
    dm->Desistir();
}

// The city is looked up after name and street are written, so a failure there leaves the record
// partly filled and still in edit, ready for another attempt. Refusing the confirmation leaves it
// as it was.
TEST_F(ConsultaCNPJ, AnUnknownCityStopsAfterTheNameAndNoKeepsEverything) {
    auto dm = Modulo();
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    // Changes the fake's answer, not the register, so the name and state reach the city look-up
    // and match nothing there.
    falsa->Empresa.Cidade = "Cidade Inexistente";
    dialogs->ExpectMessage("ATENÇÃO!", ui::mrYes);
    try {
        dm->ConsultarCNPJ("11222333000181");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Cidade 'Cidade Inexistente-RO' não cadastrado");
    }
    // Both fields were written before the error and are kept.
    EXPECT_EQ(t.FieldByName("NOME_RAZAOSOCIAL")->AsString(), "EMPRESA DE TESTE LTDA");
    EXPECT_EQ(dm->dstPessoaEndereco.FieldByName("LOGRADOURO")->AsString(), "RUA DAS FLORES");
    // The city registered, the look-up again completes it.
    falsa->Empresa.Cidade = "Porto Velho";
    dialogs->ExpectMessage("ATENÇÃO!", ui::mrYes);
    dm->ConsultarCNPJ("11222333000181");
    EXPECT_EQ(dm->dstPessoaEndereco.FieldByName("CIDADE")->AsInteger(), CodigoCidade("Porto Velho", "RO", bd));
    // Not confirmed: nothing changes.
    t.FieldByName("NOME_RAZAOSOCIAL")->SetAsString("OUTRA");
    dialogs->ExpectMessage("ATENÇÃO!", ui::mrNo);
    dm->ConsultarCNPJ("11222333000181");
    EXPECT_EQ(t.FieldByName("NOME_RAZAOSOCIAL")->AsString(), "OUTRA");
    dm->Desistir();
}

// The window checks the typed number itself before calling the services, and its search button
// follows the state of the record: off while browsing, on after Novo.
TEST_F(ConsultaCNPJ, TheWindowsSearchChecksTheNumberAndIsOffInBrowse) {
    TDMContatos* m = ui::New<TDMContatos>(nullptr, bd);
    // The window's module is made directly and not through Modulo, so the test authority has to be
    // added here, before any look-up.
    m->InfoCNPJ().Http().AddTrustedAuthorities(net::teste::TServidorTeste::Autoridade().CertPem);
    TFormContatos* form = ui::New<TFormContatos>(nullptr, m, false);
    form->Show();
    EXPECT_FALSE(form->btnConsultarCNPJ->Enabled());
    form->BtNovo->Click();
    EXPECT_TRUE(form->btnConsultarCNPJ->Enabled());
    m->TabelaPrincipal.FieldByName("TIPO_PESSOA")->SetAsString("J");
    // Two ways to be wrong: 13 digits instead of 14, and a full number whose last check digit is 2
    // instead of 1.
    for (const char* numero : {"1122233300018", "11.222.333/0001-82"}) {
        form->edCPFCNPJ->SetText(numero);
        EXPECT_THROW(form->ConsultarCNPJClick(), rtl::Exception) << numero;
    }
    // The first service is still set to fail at this point, so any look-up would have gone on to
    // the second. Zero requests there means the bad numbers were stopped in the window.
    EXPECT_EQ(falsa->RequisicoesReceitaWS(), 0);
    // The first service answers: its state registration is taken too.
    falsa->FalharCNPJWS = false;
    form->edCPFCNPJ->SetText("11.222.333/0001-81");
    dialogs->ExpectMessage("ATENÇÃO!", ui::mrYes);
    form->ConsultarCNPJClick();
    EXPECT_EQ(m->TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->AsString(), "EMPRESA DE TESTE LTDA");
    // This field comes from the first service; the fallback test leaves it empty with the second.
    EXPECT_EQ(m->TabelaPrincipal.FieldByName("RG_IE")->AsString(), "00000000123455");
    // Still zero: once the first service answers, the second is not asked.
    EXPECT_EQ(falsa->RequisicoesReceitaWS(), 0);
    // Leaves edit through the window's own button before the form and its module are freed.
    form->BtDesistir->Click();
    ui::Free(form);
    ui::Free(m);
}

// The company look-up against services written from their published answers
// alone (the CNPJ.ws public API's "/cnpj/{cnpj}" and ReceitaWS's
// "/v1/cnpj/{cnpj}"), on loopback HTTPS: an answer in Latin-1 as its
// Content-Type declares, fields the registry leaves null or out, a number
// the registry does not know (404) and the services' rate limit (429 with
// "Retry-After"). The record keeps every field the answer does not fill.
class ConsultaCNPJPublicada : public Importacao {
protected:
    void SetUp() override {
        Importacao::SetUp();
        // One route takes each GET and hands it to atender, which tells the two services apart by
        // path. The handler captures this fixture, and the server is a member of it.
        for (const char* caminho : {"*"})
            servidor.Rota("GET", caminho, [this](const net::teste::TRequisicaoTeste& r) { return atender(r); });
        GravarConfiguracao("parametros.validar_cpf_cnpj", TipoConfigInteiro, rtl::Variant(2), bd);
        GravarConfiguracao("parametros.consulta_cnpj.url_cnpjws", TipoConfigTexto, rtl::Variant(servidor.Url("/cnpjws")),
                           bd);
        GravarConfiguracao("parametros.consulta_cnpj.url_receitaws", TipoConfigTexto,
                           rtl::Variant(servidor.Url("/receitaws")), bd);
    }
    // The order of the checks decides the answer. The limit comes first and applies to both
    // services; after it the second service is down with 504, so whatever the tests read comes
    // from the first; then an unknown number gets 404, and the one known number gets the full
    // record.
    net::teste::TRespostaTeste atender(const net::teste::TRequisicaoTeste& r) {
        net::teste::TRespostaTeste a;
        // rfind with position 0 can match at the start alone, so this is a "starts with" test:
        // /cnpjws/cnpj/11222333000181 passes and any /receitaws path does not.
        const bool cnpjws = r.Caminho.rfind("/cnpjws/cnpj/", 0) == 0;
        if (Limite) {
            a.Status = 429;
            // The 40 seconds given here have to come back in the message shown to the user.
            a.Cabecalhos = {{"Retry-After", "40"}};
            a.ContentType = "application/json";
            a.Corpo = cnpjws ? R"({"status":429,"titulo":"Muitas requisições","detalhes":"Excedido o limite máximo de 3 consultas por minuto"})"
                             : R"({"status":"ERROR","message":"Too many requests, please try again later."})";
            return a;
        }
        if (!cnpjws) {
            a.Status = 504;
            a.Corpo = "Gateway Timeout";
            return a;
        }
        // The path carries the 14 digits without punctuation, although the tests ask with it.
        if (r.Caminho != "/cnpjws/cnpj/11222333000181") {
            a.Status = 404;
            a.ContentType = "application/json";
            a.Corpo = R"({"status":404,"titulo":"Não Encontrado","detalhes":"CNPJ não encontrado na base de dados","validacao":[]})";
            return a;
        }
        // ISO-8859-1 bytes: "ç" is \xE7, "Ã" \xC3, "É" \xC9.
        a.ContentType = "application/json; charset=ISO-8859-1";
        // The literal is split after \xD5 because a hex escape takes as many hex digits as follow,
        // and the E of "ES" would be read as one. The escapes followed by O, r or n need no split.
        // The street's kind is filled while its name is null, and numero is empty instead of null,
        // so both forms of a missing value are covered.
        a.Corpo = "{\"cnpj_raiz\":\"11222333\",\"razao_social\":\"CONFEC\xC7\xD5" "ES S\xC3O JOS\xC9 LTDA\","
                  "\"capital_social\":\"50000.00\",\"atualizado_em\":\"2024-03-15T10:20:30.000Z\","
                  "\"porte\":{\"id\":\"01\",\"descricao\":\"Micro Empresa\"},\"simples\":null,\"socios\":[],"
                  "\"estabelecimento\":{\"cnpj_raiz\":\"11222333\",\"cnpj_ordem\":\"0001\",\"cnpj_digito_verificador\":\"81\","
                  "\"tipo\":\"Matriz\",\"nome_fantasia\":null,\"situacao_cadastral\":\"Ativa\","
                  "\"data_inicio_atividade\":\"2001-05-20\",\"tipo_logradouro\":\"RUA\",\"logradouro\":null,"
                  "\"numero\":\"\",\"complemento\":null,\"bairro\":null,\"cep\":null,\"ddd1\":null,\"telefone1\":null,"
                  "\"ddd2\":null,\"telefone2\":null,\"ddd_fax\":null,\"fax\":null,\"email\":null,"
                  "\"atividade_principal\":{\"id\":\"4781400\",\"secao\":\"G\",\"descricao\":\"Com\xE9rcio varejista\"},"
                  "\"estado\":{\"id\":11,\"nome\":\"Rond\xF4nia\",\"sigla\":\"RO\",\"ibge_id\":11},"
                  "\"cidade\":{\"id\":1,\"nome\":\"Porto Velho\",\"ibge_id\":1100205},"
                  "\"inscricoes_estaduais\":[],\"atualizado_em\":\"2024-03-15T10:20:30.000Z\"}}";
        return a;
    }
    teste::TModulo<TDMContatos> Modulo() {
        auto dm = teste::NovoModulo<TDMContatos>(*bd);
        dm->InfoCNPJ().Http().AddTrustedAuthorities(net::teste::TServidorTeste::Autoridade().CertPem);
        return dm;
    }
    net::teste::TServidorTeste servidor;
    // Turned on by the test halfway through, so the same server goes from answering to refusing
    // with 429.
    bool Limite = false;
};

// The record is filled by hand first, so that each null or empty field in the answer has a value
// it could wrongly erase. Name and city are the fields expected to come from the service.
TEST_F(ConsultaCNPJPublicada, LatinUmCamposAusentesNaoEncontradoELimite) {
    auto dm = Modulo();
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    t.FieldByName("TIPO_PESSOA")->SetAsString("J");
    t.FieldByName("CPF_CNPJ")->SetAsString("11.222.333/0001-81");
    t.FieldByName("APELIDO_FANTASIA")->SetAsString("LOJA DO ZE");
    t.FieldByName("TELEFONE")->SetAsString("6932221234");
    t.FieldByName("EMAIL")->SetAsString("ze@loja.com.br");
    db::TDataSet& e = dm->dstPessoaEndereco;
    // The address can be edited when the new person already has an address row; otherwise one is
    // added. Writing to a field needs the dataset in one of these two states.
    if (e.IsEmpty()) e.Append();
    else e.Edit();
    e.FieldByName("LOGRADOURO")->SetAsString("AVENIDA SETE");
    e.FieldByName("NUMERO")->SetAsString("77");
    e.FieldByName("BAIRRO")->SetAsString("CENTRO");
    e.FieldByName("CEP")->SetAsString("76.801-000");
    dialogs->ExpectMessage("Data da última atualização informada: 15/03/2024", ui::mrYes);
    dm->ConsultarCNPJ("11.222.333/0001-81");
    // The expected text is UTF-8 while the answer came in single-byte Latin-1, so an answer read
    // without its declared charset would fail here.
    EXPECT_EQ(t.FieldByName("NOME_RAZAOSOCIAL")->AsString(), "CONFECÇÕES SÃO JOSÉ LTDA");
    EXPECT_EQ(t.FieldByName("CPF_CNPJ")->AsString(), "11.222.333/0001-81");
    EXPECT_EQ(t.FieldByName("APELIDO_FANTASIA")->AsString(), "LOJA DO ZE");
    EXPECT_EQ(t.FieldByName("TELEFONE")->AsString(), "6932221234");
    EXPECT_EQ(t.FieldByName("EMAIL")->AsString(), "ze@loja.com.br");
    EXPECT_EQ(e.FieldByName("LOGRADOURO")->AsString(), "AVENIDA SETE") << "a street's kind alone is no street";
    EXPECT_EQ(e.FieldByName("NUMERO")->AsString(), "77");
    EXPECT_EQ(e.FieldByName("BAIRRO")->AsString(), "CENTRO");
    EXPECT_EQ(e.FieldByName("CEP")->AsString(), "76.801-000");
    // Filled even though street, district and postal code came null, since the answer does give
    // the city and the state.
    EXPECT_EQ(e.FieldByName("CIDADE")->AsInteger(), CodigoCidade("Porto Velho", "RO", bd));

    // A number the registry does not know; then both services over their limit.
    t.FieldByName("CPF_CNPJ")->SetAsString("11.444.777/0001-61");
    // No dialog is queued because the error comes before any confirmation. The first service says
    // 404 and the second 504, and the user is told the number was not found, not that a service is
    // down.
    EXPECT_EQ(teste::Erro([&] { dm->ConsultarCNPJ("11.444.777/0001-61"); }),
              "CNPJ 11.444.777/0001-61 não encontrado pelo serviço de consulta de CNPJ");
    Limite = true;
    // The same number now meets the limit in both services, and the waiting time in the message is
    // the Retry-After value.
    EXPECT_EQ(teste::Erro([&] { dm->ConsultarCNPJ("11.444.777/0001-61"); }),
              "O serviço de consulta de CNPJ recusou a consulta por excesso de consultas (HTTP 429): tente de novo "
              "em 40 segundos.");
    // Neither error touched the record: the name from the earlier successful look-up is still
    // there.
    EXPECT_EQ(t.FieldByName("NOME_RAZAOSOCIAL")->AsString(), "CONFECÇÕES SÃO JOSÉ LTDA");
    dm->Desistir();
}

}  // namespace
