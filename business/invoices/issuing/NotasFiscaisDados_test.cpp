/*
 * Checks the note data module and the XML repository against a live test database. The fixture
 * tests drive `dm` on the note `nota`: Alterar starts an edit, fields and child rows are changed,
 * and Gravar saves or Desistir drops the work. Results are read from the open data sets or,
 * through Valor, from the tables themselves. Executar changes rows without the module knowing, so
 * such a change shows only after AbrirNota reloads the note or a module is created anew. Settings
 * are read at creation, so they must be written first. Tests that alter the company's city, the
 * settings or the database version put them back or remove them before they end.
 */
#include "business/invoices/issuing/NotasFiscaisDados.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "business/invoices/issuing/EmissaoTeste.h"
#include "fiscal/dfe/FuncoesEmissao.h"
#include "business/invoices/issuing/RepositorioXMLDados.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/testing/ProvedorTeste.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Adds nothing of its own: `dm`, `bd`, `nota`, `pastas`, `abrir` and `Nota` come from the base,
// and this name groups the tests.
class ModuloNotas : public teste::TModuloNotasTeste {};

TEST_F(ModuloNotas, LoadingANoteOpensItsRowsAndSavesThemTogether) {
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    // The mark belongs to the current item, which is the first one after loading. Only one of the
    // two items has a taxable row, hence the count of 1 below.
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("TEM_TRIBUTAVEL")->AsInteger(), 1) << "the boxes have a taxable unit";
    EXPECT_EQ(dm->dstItensTributavel.RecordCount(), 1);
    EXPECT_TRUE(dm->dstRepositorioXML.Active());
    EXPECT_TRUE(dm->dstRepositorioXML.IsEmpty());
    EXPECT_EQ(Nota("SITUACAO").DisplayText(), "4-Em edição");
    TADataSets sets;
    dm->GetDataSets(sets);
    std::string nomes;
    // Each name is followed by a space, so the expected text ends in one too. The comparison pins
    // both membership and order: a set added to, dropped from or moved within GetDataSets changes
    // this string.
    for (db::TIBDataSet* d : sets) nomes += d->Name + " ";
    EXPECT_EQ(nomes,
              "dstRepositorioXML TabelaPrincipal TabelaDetalhe dstServicos dstParcelas dstPagamentos "
              "dstInfoComplementar dstObservacoes dstNFProcessos dstNFDA dstNFDF dstNFCF dstNFNFe dstAjustesBenInc "
              "dstLocalEntrega dstLocalRetirada dstTransportador dstItensImportacao dstItensImportacaoAdicao "
              "dstItensExportacao dstItensICMSUFDest dstItensTributavel dstIntermediador dstItensICMSMonofasico "
              "dstRetencao dstGuiaTransitoAgro dstDefensivoAgro ");

    // Items are never added on the screen.
    dm->Alterar();
    // The refusal must come before a row is begun, so the set stays in browse state and still
    // counts two items.
    EXPECT_THROW(dm->TabelaDetalhe.Append(), rtl::EAbort);
    EXPECT_EQ(dm->TabelaDetalhe.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 2);

    // The pick-up place (with the note's delivery mark), a transporter and the
    // XML row are saved with the note.
    // The edit made their rows ready.
    dm->SetTemLocalEntrega(true);
    // The row is already in insert state, so it is filled without Append. The assertion stops the
    // test here, since the field writes below need that state.
    ASSERT_EQ(dm->dstLocalRetirada.State(), db::TDataSetState::dsInsert);
    dm->dstLocalRetirada.FieldByName("NOME")->SetAsString("DEPOSITO");
    dm->dstLocalRetirada.Post();
    ASSERT_EQ(dm->dstTransportador.State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(dm->dstTransportador.FieldByName("ITEM")->AsInteger(), 1);
    dm->dstTransportador.FieldByName("NOME")->SetAsString("TRANSPORTES");
    dm->dstTransportador.Post();
    // Item 1 is posted and deleted before the note is saved, so the next row gets number 2
    // although the set is empty at that moment.
    dm->dstTransportador.Delete();
    dm->dstTransportador.Append();
    EXPECT_EQ(dm->dstTransportador.FieldByName("ITEM")->AsInteger(), 2) << "a deletion does not lower the counter";
    dm->dstTransportador.FieldByName("NOME")->SetAsString("OUTRA");
    dm->dstTransportador.Post();
    dm->dstRepositorioXML.Append();
    dm->dstRepositorioXML.FieldByName("ARQUIVO_XML")->SetAsString("<NFe/>");
    dm->dstRepositorioXML.Post();
    // The XML row has its ID once posted, before anything is saved, so the note can point to it
    // and both go out in the same Gravar.
    Nota("REPOSITORIO_ID").SetAsInteger(dm->dstRepositorioXML.FieldByName("ID")->AsInteger());
    ASSERT_TRUE(dm->Gravar());
    const std::string n = std::to_string(nota);
    EXPECT_EQ(Valor(bd, "select NOME from NF_RETIRADA where ID_NOTAFISCAL = " + n), "DEPOSITO");
    // `list` joins all transporter rows of the note, so a leftover item 1 would show up here as
    // well.
    EXPECT_EQ(Valor(bd, "select list(ITEM || ' ' || NOME) from NF_TRANSPORTADOR where ID_NOTAFISCAL = " + n), "2 OUTRA");
    // The join goes through the note's REPOSITORIO_ID and so proves the link as well as the text.
    // The storage type 0 was not set by this test.
    EXPECT_EQ(Valor(bd, "select R.ARQUIVO_XML || ' ' || R.TIPO_ARMAZENAMENTO from REPOSITORIO_XML R join NOTASFISCAIS N "
                        "on (N.REPOSITORIO_ID = R.ID) where N.ID_NOTAFISCAL = " + n),
              "<NFe/> 0");
}

// Loading reads in one query which child tables hold rows; the others open
// without a select. Rows in the first, a middle and the last of those tables
// load; every other set is open and empty; a reload sees rows added or gone.
TEST_F(ModuloNotas, ChildTablesWithoutRowsOpenEmptyAndTheOthersLoadTheirRows) {
    const std::string n = std::to_string(nota);
    Executar(bd, {"insert into SERVICOS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, DESCRICAO) values (" + n + ", 1, 'MONTAGEM')",
                  "insert into NF_NFE (ID_NOTAFISCAL, CHAVE_NFE) values (" + n + ", '35261211222333000181550010000000011000000010')",
                  "insert into ITENSNF_ICMS_MONOFASICO (ID_NOTAFISCAL, ITEM) values (" + n + ", 2)"});
    // The rows must be in the tables before this call, and the pointers below are taken after it,
    // because they point into the module that it opens.
    abrir();
    // These three sets are not part of what GetDataSets returns, so they are added by hand to have
    // their state checked too.
    std::vector<db::TIBCustomDataSet*> conjuntos = {&dm->dstNFECodigo, &dm->qyImportacao, &dm->dstCC};
    {
        TADataSets sets;
        dm->GetDataSets(sets);
        conjuntos.insert(conjuntos.end(), sets.begin(), sets.end());
    }
    // Gives "name=count" for the sets that hold rows, in the order of `conjuntos`. Empty sets are
    // left out, so an exact match of the text also proves that every other set is empty.
    auto linhas = [&]() {
        std::string r;
        for (db::TIBCustomDataSet* d : conjuntos) {
            EXPECT_TRUE(d->Active()) << d->Name;
            // RecordCount covers only the rows fetched so far, so without this a set with several
            // rows could report too few.
            d->FetchAll();
            if (d->RecordCount() > 0) r += d->Name + "=" + std::to_string(d->RecordCount()) + " ";
        }
        return r;
    };
    EXPECT_EQ(linhas(), "TabelaPrincipal=1 TabelaDetalhe=2 dstServicos=1 dstPagamentos=1 dstNFNFe=1 "
                        "dstItensTributavel=1 dstItensICMSMonofasico=1 ");
    EXPECT_EQ(dm->dstServicos.FieldByName("DESCRICAO")->AsString(), "MONTAGEM");

    // Stored meanwhile by another station: the reload of the same note
    // follows.
    Executar(bd, {"delete from NF_NFE where ID_NOTAFISCAL = " + n,
                  "insert into NF_PROCESSOS (ID_NOTAFISCAL, NUMERO, ORIGEM) values (" + n + ", '123', 0)"});
    // Reloads into the same module object, so the pointers in `conjuntos` stay valid. dstNFNFe
    // must now drop out of the text and dstNFProcessos appear in it.
    teste::AbrirNota(*dm, nota);
    EXPECT_EQ(linhas(), "TabelaPrincipal=1 TabelaDetalhe=2 dstServicos=1 dstPagamentos=1 dstNFProcessos=1 "
                        "dstItensTributavel=1 dstItensICMSMonofasico=1 ");
    // A set opened empty takes rows and saves them with the note.
    dm->Alterar();
    dm->dstNFNFe.Append();
    dm->dstNFNFe.FieldByName("CHAVE_NFE")->SetAsString("35261211222333000181550010000000021000000020");
    dm->dstNFNFe.Post();
    ASSERT_TRUE(dm->Gravar());
    // The earlier key was deleted from the table above, so the row found here can only be the one
    // appended on the reloaded set.
    EXPECT_EQ(Valor(bd, "select CHAVE_NFE from NF_NFE where ID_NOTAFISCAL = " + n),
              "35261211222333000181550010000000021000000020");
}

// Items without side rows are read without the side tables: the same
// values, the side columns null and their marks 0.
TEST_F(ModuloNotas, ItemsReadTheSameWithOrWithoutSideRows) {
    const std::string n = std::to_string(nota);
    // The taxable row is the only side row among the note's items, so after this neither item has
    // one.
    Executar(bd, {"delete from ITENSNF_TRIBUTAVEL where ID_NOTAFISCAL = " + n});
    // Turns each item into one line of "FIELD=value" over all its fields, so that two loads can be
    // compared whole. Null is written as "null" to keep it apart from an empty text.
    auto itens = [&]() {
        std::vector<std::string> r;
        db::TDataSet& I = dm->TabelaDetalhe;
        for (I.First(); !I.Eof(); I.Next()) {
            std::string linha;
            for (db::TField* f : I.Fields()) linha += f->FieldName() + "=" + (f->IsNull() ? "null" : f->AsString()) + " ";
            r.push_back(linha);
        }
        return r;
    };
    teste::AbrirNota(*dm, nota);
    // The reading without side rows is the reference for both later loads.
    const std::vector<std::string> sem = itens();
    ASSERT_EQ(sem.size(), 2u);
    for (const char* m : {"TEM_IMPORTACAO=0", "TEM_ADICAO=0", "TEM_EXPORTACAO=0", "TEM_ICMS_UF_DEST=0",
                          "TEM_ICMS_MONOFASICO=0", "TEM_TRIBUTAVEL=0", "EXPORTA_REGISTRO=null", "ICMS_UF_DEST=null"})
        EXPECT_NE(sem[0].find(m), std::string::npos) << m;

    // Another station gives the second item an export row.
    Executar(bd, {"insert into ITENSNF_EXPORTACAO (ID_NOTAFISCAL, ITEM_NOTAFISCAL, ITEM, NUMERO_REGISTRO) values (" +
                  n + ", 2, 1, 'RE1')"});
    teste::AbrirNota(*dm, nota);
    const std::vector<std::string> com = itens();
    ASSERT_EQ(com.size(), 2u);
    // One side row on item 2 is enough to change how the items are read, yet item 1 must come out
    // identical in every field, including its null side columns and zero marks.
    EXPECT_EQ(com[0], sem[0]);
    EXPECT_NE(com[1].find("TEM_EXPORTACAO=1"), std::string::npos);
    EXPECT_NE(com[1].find("EXPORTA_REGISTRO=RE1"), std::string::npos);

    Executar(bd, {"delete from ITENSNF_EXPORTACAO where ID_NOTAFISCAL = " + n});
    teste::AbrirNota(*dm, nota);
    // With the export row gone, both items must return to exactly the reference text, so nothing
    // of RE1 may survive the reload.
    EXPECT_EQ(itens(), sem);
}

TEST_F(ModuloNotas, RecipientFollowsThePeopleRegister) {
    dm->Alterar();
    db::TField& doc = Nota("CPFCNPJ_DESTINATARIO");
    // A natural person, typed as digits: formatted, found, no IE.
    doc.SetText("52998224725");
    // SetText takes the path of typed input: the eleven digits are formatted as a CPF, the person
    // is looked up, and the other recipient fields are filled from the register.
    EXPECT_EQ(doc.AsString(), "529.982.247-25");
    EXPECT_EQ(Nota("NOME_DESTINATARIO").AsString(), "JOAO DA SILVA");
    EXPECT_EQ(Nota("CODIGO_DESTINATARIO").AsInteger(), 9202);
    EXPECT_TRUE(Nota("IE_DESTINATARIO").IsNull());
    EXPECT_EQ(Nota("UF_DESTINATARIO").AsString(), "MG");
    // A legal person keeps its IE.
    doc.SetText("11444777000161");
    // Fourteen digits take the CNPJ mask. The second lookup replaces what the first one filled in,
    // including the IE that was null for the natural person.
    EXPECT_EQ(doc.AsString(), "11.444.777/0001-61");
    EXPECT_EQ(Nota("IE_DESTINATARIO").AsString(), "110042490114");
    EXPECT_EQ(Nota("MUNICIPIO_DESTINATARIO").AsString(), "São Paulo");
    // Someone unknown: refused, the field keeps its value.
    try {
        // The check digits of this CPF are valid, so the refusal comes from the lookup and not
        // from the number's format. A try block is used because the message is compared too.
        doc.SetText("11144477735");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "CPF/CNPJ não cadastrado");
    }
    // The refusal must leave the previous recipient's formatted document in place, not the
    // rejected digits.
    EXPECT_EQ(doc.AsString(), "11.444.777/0001-61");
    // Cleared: every recipient field goes.
    doc.SetText("");
    for (const char* c : {"NOME_DESTINATARIO", "CODIGO_DESTINATARIO", "IE_DESTINATARIO", "TELEFONE_DESTINATARIO",
                          "CEP_DESTINATARIO", "LOGRADOURO_DESTINATARIO", "NUMERO_DESTINATARIO",
                          "COMPLEMENTO_DESTINATARIO", "BAIRRO_DESTINATARIO", "MUNICIPIO_DESTINATARIO",
                          "UF_DESTINATARIO"})
        EXPECT_TRUE(Nota(c).IsNull()) << c;

    // The transporter's document is checked, the delivery place's looked up.
    db::TField& transp = *dm->dstTransportador.FieldByName("CPF_CNPJ");
    // Here the check digits are wrong, and that alone is enough for the refusal; no register entry
    // is involved.
    EXPECT_THROW(transp.SetText("12345678901"), rtl::Exception);
    // Blanks count as clearing the field: the result is null, not a text of spaces and not an
    // error.
    transp.SetText("   ");
    EXPECT_TRUE(transp.IsNull());
    // Drops the transporter row that the edit had opened, so it does not stay pending while the
    // delivery place is tested.
    dm->dstTransportador.Cancel();
    try {
        dm->dstLocalEntrega.FieldByName("CPF_CNPJ")->SetText("11144477735");
        FAIL();
    } catch (const rtl::Exception& e) {
        // The delivery place's message quotes the formatted document, unlike the recipient's
        // message above.
        EXPECT_STREQ(e.what(), "CPF/CNPJ '111.444.777-35' não cadastrado");
    }
    // A registered person fills the address of the delivery row, just as it does for the
    // recipient.
    dm->dstLocalEntrega.FieldByName("CPF_CNPJ")->SetText("52998224725");
    EXPECT_EQ(dm->dstLocalEntrega.FieldByName("CEP")->AsString(), "30160010");
    EXPECT_EQ(dm->dstLocalEntrega.FieldByName("CIDADE")->AsString(), "Belo Horizonte");
}

TEST_F(ModuloNotas, SmallRules) {
    // Short input is padded with zeros on the left to eleven digits: "123" becomes 00000000123 and
    // then takes the CPF mask.
    EXPECT_EQ(FormatarCPFCNPJNota("123"), "000.000.001-23");
    // Fourteen characters take the CNPJ mask even when they contain letters.
    EXPECT_EQ(FormatarCPFCNPJNota("12ABC34501DE35"), "12.ABC.345/01DE-35");
    EXPECT_EQ(NomeModeloDocumento("03"), "NFS");
    EXPECT_EQ(NomeModeloDocumento("3A"), "NFS");
    // A model code without a name of its own falls back to "NF".
    EXPECT_EQ(NomeModeloDocumento("99"), "NF");
    EXPECT_EQ(NomeSituacaoNotaFiscal(6), "Pendente de cancelamento");
    // The value 0.5 comes back unchanged, while 1 and 1500 are divided by 1000. The result
    // therefore does not rise steadily with the input: 1 gives 0.001, less than 0.5 gives.
    EXPECT_DOUBLE_EQ(PesoEmToneladas(0.5), 0.5);
    EXPECT_DOUBLE_EQ(PesoEmToneladas(1), 0.001);
    EXPECT_DOUBLE_EQ(PesoEmToneladas(1500), 1.5);

    // The item columns follow the regime.
    auto posicao = [&](const std::string& c) {
        // The order is asked for again on each call because it depends on the note's current CRT.
        // A column missing from the list yields the list's length instead of an index.
        const auto o = dm->OrdemColunasItensAtual();
        return std::find(o.begin(), o.end(), c) - o.begin();
    };
    dm->Alterar();
    Nota("CRT").SetAsInteger(1);
    // With CRT 1 the ICMS_CST column comes first; with CRT 3, below, it moves to just after
    // EX_IPI. The other checks compare neighbours, so they do not depend on absolute positions.
    EXPECT_EQ(posicao("ICMS_CST"), 0);
    EXPECT_EQ(posicao("CEST"), posicao("CSOSN") + 1);
    EXPECT_EQ(posicao("CREDITO_SN"), posicao("VALOR_DESCONTO") + 1);
    Nota("CRT").SetAsInteger(3);
    EXPECT_EQ(posicao("ICMS_CST"), posicao("EX_IPI") + 1);
    EXPECT_EQ(posicao("ICMS_MODALIDADE_BC"), posicao("COFINS") + 1);
    EXPECT_EQ(posicao("ICMS_REDUCAO_BC"), posicao("ICMS_MODALIDADE_BC") + 1);
    // Drops the CRT changes, so the discount below is computed on the note as stored.
    dm->Desistir();
    teste::AbrirNota(*dm, nota);

    // 10 % of the items' 290.00, items that do not add up included.
    dm->AplicarPercentualDesconto(10);
    EXPECT_EQ(Nota("VALOR_DESCONTO").AsString(), "29");
    dm->Desistir();

    // Permission to edit an issued note, per note.
    EXPECT_FALSE(dm->PermitirEdicao());
    // The permission is off for a note just opened, and the setter must work in both directions.
    dm->SetPermitirEdicao(true);
    EXPECT_TRUE(dm->PermitirEdicao());
    dm->SetPermitirEdicao(false);
    EXPECT_FALSE(dm->PermitirEdicao());
}

TEST_F(ModuloNotas, SettingsReadAtCreation) {
    // SP sends asynchronously by default; another state does not.
    // Homologation unless the environment setting says production.
    ExcluirConfiguracao("nfe.usar_modo_assincrono", &bd);
    ExcluirConfiguracao("nfe.ambiente", &bd);
    {
        // Both settings were removed first, so this module shows the pure defaults for a company
        // in SP.
        auto sp = teste::NovoModulo<TDMNotasFiscais>(bd);
        EXPECT_EQ(sp->Config().UF, "SP");
        EXPECT_TRUE(sp->Config().ModoAssincrono);
        EXPECT_FALSE(sp->Config().Producao);
        EXPECT_EQ(sp->NFE().Configuracoes().WebServices().Ambiente, taHomologacao);
        EXPECT_TRUE(sp->Config().NFSeConfigurado) << "the national standard of the built-in table";
        EXPECT_TRUE(sp->TemCNPJRecebedor());
    }
    const std::string enderecoEmpresa = "(select ENDERECO from PARAMETROS where EMPRESA = 1)";
    // Moves the company to a city of MG by its IBGE code, 3106200, and stores an explicit '2' for
    // the environment, which must also give homologation.
    Executar(bd, {"update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = 3106200) where ID = " +
                      enderecoEmpresa,
                  "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('nfe.ambiente', 0, '2') matching (NOME)"});
    // The sending mode must have no stored value here, otherwise the default derived from the
    // state would not be what is tested.
    ExcluirConfiguracao("nfe.usar_modo_assincrono", &bd);
    auto mg = teste::NovoModulo<TDMNotasFiscais>(bd);
    // The city and settings are put back before the checks. `mg` keeps what it read at creation,
    // so it must still report MG and synchronous sending.
    Executar(bd, {"update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = 3550308) where ID = " +
                      enderecoEmpresa,
                  "delete from CONFIGURACAO where NOME in ('nfe.ambiente', 'nfe.usar_modo_assincrono')"});
    EXPECT_EQ(mg->Config().UF, "MG");
    EXPECT_FALSE(mg->Config().ModoAssincrono);
    EXPECT_EQ(mg->NFE().Configuracoes().WebServices().Ambiente, taHomologacao);
}

TEST_F(ModuloNotas, NFSeConfiguredFromTheCompanyWhenItsCityHasAProvider) {
    // The city table in the component's configuration folder names a
    // provider for the company's city (São Paulo).
    nfse::teste::RegistrarProvedorTeste();
    const std::string pastaConfig = pastas.raiz + "/configuracao nfse";
    rtl::ForceDirectories(pastaConfig);
    // The file takes its name from the component's own ResourceName, which is how the component
    // finds it in the folder. Its section is the city's IBGE code.
    rtl::WriteFileBytes(pastaConfig + "/" + dm->NFSe().Configuracoes().WebServices().ResourceName + ".ini",
                        "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=AEG\nVersao=2.02\n");
    // The values are stored untidy on purpose of the checks below: ' 9000 ' must be read as 9000,
    // and the city hall's punctuated CNPJ must come out as digits only.
    Executar(bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('nfse.path_config', 0, '" +
                      pastaConfig + "') matching (NOME)",
                  "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('nfse.timeout', 0, ' 9000 ') "
                  "matching (NOME)",
                  "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('nfse.ambiente', 0, '2') matching "
                  "(NOME)",
                  "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('nfse.cnpj_prefeitura', 0, "
                  "'46.395.000/0001-39') matching (NOME)"});
    {
        auto m = teste::NovoModulo<TDMNotasFiscais>(bd);
        ASSERT_TRUE(m->Config().NFSeConfigurado);
        nfse::TConfiguracoesNFSe& c = m->NFSe().Configuracoes();
        // A configured module must also have a provider object; the test ends here if there is
        // none.
        ASSERT_NE(m->NFSe().Provider(), nullptr);
        EXPECT_EQ(c.Geral().CodigoMunicipio(), 3550308);
        EXPECT_EQ(c.Geral().CNPJPrefeitura, "46395000000139");
        // The issuer's CNPJ comes from the company's parameters and is reduced to digits like the
        // city hall's.
        EXPECT_EQ(c.Geral().Emitente.CNPJ, rtl::SomenteNumeros(TParametros(&bd).GetCNPJCPF()));
        EXPECT_EQ(c.WebServices().Ambiente, taHomologacao);
        EXPECT_EQ(c.WebServices().TimeOut(), 9000);
        EXPECT_TRUE(c.Geral().Salvar);
        EXPECT_TRUE(c.WebServices().Salvar) << "general and web-service saving are forced on";
        EXPECT_TRUE(c.Arquivos().AdicionarLiteral);
    }
    // Not a number: 5000. The default environment is production. A company
    // city without an IBGE code leaves the component unconfigured, the
    // module working.
    const std::string enderecoEmpresa = "(select ENDERECO from PARAMETROS where EMPRESA = 1)";
    // The city's own code is kept because its IBGE number is about to be set to null, after which
    // the row could not be found by that number.
    const std::string cidade = Valor(bd, "select CIDADE from ENDERECOS where ID = " + enderecoEmpresa);
    Executar(bd, {"update CONFIGURACAO set VALOR = 'cinco' where NOME = 'nfse.timeout'",
                  "delete from CONFIGURACAO where NOME = 'nfse.ambiente'"});
    {
        auto m = teste::NovoModulo<TDMNotasFiscais>(bd);
        EXPECT_TRUE(m->Config().NFSeConfigurado);
        // An unreadable timeout falls back to the default instead of failing the module's
        // creation, and the component still counts as configured.
        EXPECT_EQ(m->NFSe().Configuracoes().WebServices().TimeOut(), 5000);
        EXPECT_EQ(m->NFSe().Configuracoes().WebServices().Ambiente, taHomologacao);
    }
    // The company still has a city, but without this number there is nothing to look up in the
    // city table.
    Executar(bd, {"update CIDADES set IBGE = null where CODIGO = " + cidade});
    {
        auto m = teste::NovoModulo<TDMNotasFiscais>(bd);
        EXPECT_FALSE(m->Config().NFSeConfigurado);
    }
    // Gives the city its number back and removes the folder setting, so the next module no longer
    // sees the file written above.
    Executar(bd, {"update CIDADES set IBGE = 3550308 where CODIGO = " + cidade,
                  "delete from CONFIGURACAO where NOME in ('nfse.path_config', 'nfse.timeout', 'nfse.cnpj_prefeitura')"});
    auto m = teste::NovoModulo<TDMNotasFiscais>(bd);
    ASSERT_TRUE(m->Config().NFSeConfigurado) << "the built-in table";
    // The same city gave a provider from the file earlier; without the folder it comes from the
    // program's table, as the origin below confirms.
    EXPECT_EQ(m->NFSe().Configuracoes().Geral().Provedor, nfse::proISSSaoPaulo);
    EXPECT_EQ(m->NFSe().Configuracoes().Geral().OrigemMunicipio(), nfse::omTabelaPrograma);
    // With no folder stored, the default path is returned with its "{app}" mark unexpanded.
    EXPECT_EQ(m->PathConfigNFSe(), "{app}\\NFSe");
}

// ---- The XML repository ----

TEST(RepositorioXML, StoresReadsAndLoads) {
    teste::TPastasTemporarias pastas;
    // This is a plain TEST without the fixture, so it sets up its own folders, database reference
    // and transaction.
    db::TIBDatabase& bd = teste::BaseEmissao();
    db::TIBTransaction tr(&bd);
    tr.StartTransaction();
    const int a = TDMRepositorioXML::GravarXML("<a>ç</a>", tr);
    const int b = TDMRepositorioXML::GravarXML("<b/>", tr);
    // Two stores in a row take consecutive IDs, and each ID is returned before the commit.
    EXPECT_EQ(b, a + 1);
    tr.Commit();
    EXPECT_EQ(TDMRepositorioXML::LerXML(a, &bd), "<a>ç</a>");
    // In SQL one null makes a whole concatenation null, so each optional column is turned into
    // '-'. The result "-0--" means no file name, storage type 0, no schema type and no CRC.
    EXPECT_EQ(Valor(bd, "select coalesce(NOME_ARQUIVO, '-') || TIPO_ARMAZENAMENTO || coalesce(TIPO_SCHEMA, '-') || "
                        "coalesce(trim(CRC), '-') from REPOSITORIO_XML where ID = " + std::to_string(b)),
              "-0--");
    // A rolled-back store leaves a gap; a missing row reads as empty.
    tr.StartTransaction();
    // The rollback removes the row but does not give its ID back: `c` is b + 1, and the next store
    // gets c + 1 instead of reusing it.
    const int c = TDMRepositorioXML::GravarXML("<c/>", tr);
    tr.Rollback();
    EXPECT_EQ(c, b + 1);
    EXPECT_EQ(TDMRepositorioXML::LerXML(c, &bd), "");
    tr.StartTransaction();
    EXPECT_EQ(TDMRepositorioXML::GravarXML("<d/>", tr), c + 1);
    tr.Commit();

    const std::string com = pastas.raiz + "/com.xml", sem = pastas.raiz + "/sem.xml";
    rtl::WriteFileBytes(com, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><NFe/>");
    rtl::WriteFileBytes(sem, "<NFe/>");
    // A file with its own XML declaration is returned unchanged, ISO-8859-1 included. One without
    // a declaration gets a UTF-8 one in front, and a missing file throws.
    EXPECT_EQ(TDMRepositorioXML::CarregarArquivoXML(com), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><NFe/>");
    EXPECT_EQ(TDMRepositorioXML::CarregarArquivoXML(sem), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe/>");
    EXPECT_ANY_THROW(TDMRepositorioXML::CarregarArquivoXML(pastas.raiz + "/nenhum.xml"));
}

// The one-time conversion of an older database's item values runs at the
// module's creation while the recorded version is below 2.5 (or missing),
// with the values bound and a copy of its script in the log folder; then
// never again. A database below 2.5, or data already being converted, is
// left alone.
TEST_F(ModuloNotas, TheVersion25ConversionRunsOnce) {
    const std::string id = std::to_string(nota);
    // Puts the converted columns of all items into one text such as "1:a/b/c/d;2:...". The inner
    // select fixes the item order, and the coalesce keeps a null FUNRURAL_BASECALC from voiding
    // that item's entry.
    const std::string colunas =
        "select list(ITEM || ':' || VALOR_ICMS || '/' || VALOR_PIS || '/' || VALOR_COFINS || '/' || "
        "coalesce(FUNRURAL_BASECALC, 0), ';') from (select * from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + id +
        " order by ITEM)";
    // Must be read before the first damage, as it is the result that the conversion has to
    // restore.
    const std::string certos = Valor(bd, colunas);
    const std::string estragar = "update ITENS_NOTAFISCAL set VALOR_ICMS = 1, VALOR_PIS = 1, VALOR_COFINS = 1, "
                                 "FUNRURAL_BASECALC = 7 where ID_NOTAFISCAL = " + id;
    const std::string script = PastaLogs() + "ATUALIZAR_NF_VERSAO_2_5.sql";
    const std::string chave = "notasfiscais.dados.versao_atualizada";
    const std::string versaoOriginal = Valor(bd, "select VERSAO_BANCO from GERAL");
    // One starting situation: the database's version, the version recorded by an earlier
    // conversion, whether a conversion is marked as running, and whether creating the module must
    // convert.
    struct TCaso {
        const char* versaoBanco;
        const char* registrada;   // nullptr: no key
        bool atualizando;
        bool converte;
    } casos[] = {{"2.5.0.0", nullptr, false, true},  {"2.5.0.0", "2.4.0.0", false, true},
                 {"2.6", nullptr, false, true},      {"2.5.0.0", "2.5.0.0", false, false},
                 {"2.4.9", nullptr, false, false},   {"2.5.0.0", nullptr, true, false}};
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::string(c.versaoBanco) + " " + (c.registrada ? c.registrada : "-") +
                     (c.atualizando ? " atualizando" : ""));
        // Removes the script left by the previous case, so that its existence afterwards speaks
        // for this case alone.
        rtl::DeleteFile(script);
        // Every case starts from damaged item values and without either key; the lines below then
        // add only the keys the case asks for.
        Executar(bd, {estragar, std::string("update GERAL set VERSAO_BANCO = '") + c.versaoBanco + "'",
                      "delete from CONFIGURACAO where NOME in ('" + chave + "', 'notasfiscais.dados.atualizando')"});
        if (c.registrada) teste::Configurar(bd, chave, c.registrada);
        if (c.atualizando) teste::Configurar(bd, "notasfiscais.dados.atualizando", "1", 0);
        // Opens the module anew, and with it the conversion check runs.
        abrir();
        // Equality must match the expectation both ways: a converted note has its correct values
        // back, and one left alone must still show the damaged ones.
        EXPECT_EQ(Valor(bd, colunas) == certos, c.converte) << Valor(bd, colunas);
        EXPECT_EQ(rtl::FileExists(script), c.converte);
        if (c.converte) {
            EXPECT_EQ(Valor(bd, "select VALOR from CONFIGURACAO where NOME = '" + chave + "'"), "2.5.0.0");
            // The running mark must end at '0', since a mark left at '1' would block later
            // conversions, as the last case shows.
            EXPECT_EQ(Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'notasfiscais.dados.atualizando'"), "0");
            const std::string texto = rtl::ReadFileBytes(script);
            // The script holds a statement for each item, found by note and item number; its
            // FUNRURAL base is 0 when FUNRURAL is null or 0.
            EXPECT_NE(texto.find("where ID_NOTAFISCAL = " + id + " and ITEM = 2;"), std::string::npos) << texto;
            EXPECT_NE(texto.find("FUNRURAL_BASECALC = IIF(COALESCE(FUNRURAL, 0) = 0, 0, "), std::string::npos);
        }
    }
    // The version lives in the shared database, so it goes back to the value read at the start.
    Executar(bd, {"update GERAL set VERSAO_BANCO = '" + versaoOriginal + "'",
                  "delete from CONFIGURACAO where NOME = 'notasfiscais.dados.atualizando'"});
    // Records the conversion as done, so that modules created later on this database do not
    // convert its items again.
    teste::Configurar(bd, chave, "2.5.0.0");
}

}  // namespace
