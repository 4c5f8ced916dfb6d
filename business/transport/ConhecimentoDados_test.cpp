// The transport-document register on a new database: numbering, defaults,
// line counters, the modal clean-up at save, the globalised document and
// the selection.
#include "business/transport/ConhecimentoDados.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "business/transport/ConhecimentoTeste.h"
#include "common/PastasTeste.h"
#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConfiguracoes.h"
#include "framework/VariantesTeste.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/UiTest.h"
#include "schema/EsquemaTeste.h"

namespace quarv::teste {
namespace {

using db::TField;

// The company row is written once per process, on the first call. The globalised-document test
// reads these same values back (CNPJ, INSCEST, NOMEEMPRESA), so a change here must be made there
// too.
db::TIBDatabase& BaseConhecimento() {
    db::TIBDatabase& bd = BaseCadastro();
    static bool preparada = false;
    if (!preparada) {
        Executar(bd, {"update PARAMETROS set CNPJ = '11.222.333/0001-81', RAZAOSOCIAL = 'EMPRESA DEMONSTRACAO LTDA', "
                      "NOMEEMPRESA = 'DEMONSTRACAO', INSCEST = '110042490114' where EMPRESA = 1"});
        // Set after the update, so that an exception in it leaves the next call to try again.
        preparada = true;
    }
    return bd;
}

// A stored CT-e of model 57, series 1 with the number.
void Guardado(db::TIBDatabase& bd, int numero, const std::string& modelo = "57") {
    // Written by SQL, past the register, so the stored next number does not move: the tests can
    // have numbers in use that the setting knows nothing about.
    Executar(bd, {"insert into CONHECIMENTO (ID, MODELO, SERIE, NUMERO, SITUACAO) values (gen_id(GEN_CONHECIMENTO_ID, "
                  "1), '" + modelo + "', '1', " + std::to_string(numero) + ", 0)"});
}

// The database is shared by the tests, so SetUp clears what an earlier one left before it makes
// the module. A test that changes a setting read when the module is made has to make a new dm
// afterwards.
class ConhecimentoTeste : public ui::UiTest {
protected:
    // Declared before dm: members are destroyed in reverse order, so the folders outlive the
    // module.
    TPastasTemporarias pastas;
    db::TIBDatabase& bd = BaseConhecimento();
    TModulo<TDMConhecimento> dm;

    void SetUp() override {
        ui::UiTest::SetUp();
        // "starting with" takes the next-number key of any model and series, not just 57 and 1.
        // Without it a test would start at the number the previous one reached.
        Executar(bd, {"delete from CONHECIMENTO",
                      "delete from CONFIGURACAO where NOME starting with 'notafiscal.proximo_numero'",
                      "delete from CONFIGURACAO where NOME = 'parametros.crt'"});
        ConfigurarChave(bd, "cte.ambiente", "2", 0);
        dm = NovoModulo<TDMConhecimento>(bd);
    }
    // Looks the field up in the current dm at each call. A reference kept from it must not be used
    // after dm is replaced.
    TField& C(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    // Asks the database, not the module, so it shows what the save really stored; model 57, series
    // 1 only.
    std::string proximoGuardado() { return Valor(bd, "select VALOR from CONFIGURACAO where NOME = "
                                                     "'notafiscal.proximo_numero_57_1'"); }
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot stand in a
    // function that returns int. After a failed save the number still comes back and the test goes
    // on.
    int novoGravado() {
        dm->Novo();
        EXPECT_TRUE(dm->Gravar());
        return C("NUMERO").AsInteger();
    }
};

TEST_F(ConhecimentoTeste, ProximoNumeroLivreSegueOMaiorContiguoSemVoltarAbaixoDoInicio) {
    struct Caso {
        std::vector<int> guardados;
        int inicio;
        int esperado;
    };
    // With 1 to 5 and 7 stored, a start of 1 climbs to the gap at 6; a start of 7 finds 7 taken
    // and gives 8; a start of 10 gives 10, although 6 is still free.
    const std::vector<Caso> casos = {
        {{}, 1, 1},
        {{1, 2, 3, 4, 5, 7}, 1, 6},
        {{1, 2, 3, 4, 5, 7}, 10, 10},
        {{1, 2, 3, 4, 5, 7}, 6, 6},
        {{1, 2, 3, 4, 5, 7}, 7, 8},
        {{1, 3}, 5, 5},     // numbers below the start less one are never reused
        {{1, 2, 3}, 2, 4},
    };
    for (const Caso& c : casos) {
        Executar(bd, {"delete from CONHECIMENTO"});
        for (int n : c.guardados) Guardado(bd, n);
        Guardado(bd, 99, "67");   // another model does not count
        EXPECT_EQ(dm->ProximoNumeroLivre("57", "1", c.inicio), c.esperado) << "início " << c.inicio;
    }
}

TEST_F(ConhecimentoTeste, NovoConhecimentoTemOsPadroesEGravaOProximoNumero) {
    for (int n : {1, 2, 3, 4, 5, 7}) Guardado(bd, n);
    ConfigurarChave(bd, "parametros.crt", "1", 0);
    // Made again because the module of SetUp was created before parametros.crt was written.
    dm = NovoModulo<TDMConhecimento>(bd);
    dm->Novo();
    EXPECT_EQ(C("MODELO").AsString(), "57");
    EXPECT_EQ(C("SERIE").AsString(), "1");
    // No next number is stored, so the search starts at 1 and stops at the gap between 5 and 7.
    EXPECT_EQ(C("NUMERO").AsInteger(), 6);
    EXPECT_EQ(C("SITUACAO").AsInteger(), 4);
    EXPECT_EQ(C("TOMADOR").AsInteger(), 3);
    EXPECT_EQ(C("CTE_MODAL").AsString(), "01");
    EXPECT_EQ(C("CTE_FORMA_EMISSAO").AsInteger(), 1);
    // The default CST follows parametros.crt: "SN" for 1 here, "00" for 3 further down. Trim keeps
    // any column padding out of the comparison.
    EXPECT_EQ(rtl::Trim(C("ICMS_CST").AsString()), "SN");
    // The waterway row is open in insert even for a road document; the save drops it when the
    // modal does not use it.
    EXPECT_TRUE(dm->dstAquaviario.Active());
    EXPECT_EQ(dm->dstAquaviario.State(), db::TDataSetState::dsInsert);
    ASSERT_TRUE(dm->Gravar());
    // The save stores the document's number plus one, even though 7 is taken. The taken number is
    // skipped only when the next document asks for a free one.
    EXPECT_EQ(proximoGuardado(), "7");
    // In SQL a null in any part makes the whole concatenation null, so this one comparison also
    // proves that none of the three columns is empty.
    EXPECT_EQ(Valor(bd, "select SITUACAO || '-' || NUMERO || '-' || EMPRESA_ID from CONHECIMENTO where ID = " +
                            C("ID").AsString()),
              "4-6-1");

    // Regime normal: "00"; the next number follows the stored one (7 is
    // taken, so 8).
    ConfigurarChave(bd, "parametros.crt", "3", 0);
    dm = NovoModulo<TDMConhecimento>(bd);
    EXPECT_EQ(novoGravado(), 8);
    EXPECT_EQ(rtl::Trim(C("ICMS_CST").AsString()), "00");
    EXPECT_EQ(proximoGuardado(), "9");

    // A configured start above the stored numbers is taken as it is.
    ConfigurarChave(bd, "notafiscal.proximo_numero_57_1", "20", 3);
    // The module is not made again here: the next number is read when the new document starts,
    // unlike the settings above.
    EXPECT_EQ(novoGravado(), 20);
    EXPECT_EQ(proximoGuardado(), "21");
    EXPECT_TRUE(dm->SemXML());
    EXPECT_EQ(dm->Situacao(), 4);
}

TEST_F(ConhecimentoTeste, NumeroTomadoPorOutraEstacaoPassaAoProximoLivre) {
    // Two stations of one series: both start on the same number; the one
    // that saves second gets the next free one. On the loopback server when
    // one runs, else on a second connection to the embedded database.
    db::TIBDatabase a, b;
    // Starts with the embedded pair, the shared bd and a second connection b. Only base1 changes
    // when the server is there, since b is the second station either way.
    db::TIBDatabase* base1 = &bd;
    db::TIBDatabase* base2 = &b;
    if (BaseNoServidor("conhecimento_estacoes.fdb", {&a, &b})) {
        base1 = &a;
        // The server database has not been through BaseConhecimento, so the company's CNPJ is set
        // here.
        Executar(a, {"update PARAMETROS set CNPJ = '11.222.333/0001-81' where EMPRESA = 1"});
    } else {
        b.DatabaseName = bd.DatabaseName;
        db::test::SetTestParams(b);
        b.Open();
    }
    ConfigurarChave(*base1, "cte.ambiente", "2", 0);
    TModulo<TDMConhecimento> e1 = NovoModulo<TDMConhecimento>(*base1);
    TModulo<TDMConhecimento> e2 = NovoModulo<TDMConhecimento>(*base2);
    e1->Novo();
    // Both documents are started before either is saved, so neither station can see the other's
    // number.
    e2->Novo();
    const int numero = e1->TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
    // An ASSERT, because without the same number on both sides there is no collision and the
    // checks below would prove nothing.
    ASSERT_EQ(e2->TabelaPrincipal.FieldByName("NUMERO")->AsInteger(), numero);
    ASSERT_TRUE(e1->Gravar());
    // The save checks the number again on its own transaction, finds it taken by the first station
    // and moves the document on instead of failing.
    ASSERT_TRUE(e2->Gravar());
    EXPECT_EQ(e1->TabelaPrincipal.FieldByName("NUMERO")->AsInteger(), numero);
    EXPECT_EQ(e2->TabelaPrincipal.FieldByName("NUMERO")->AsInteger(), numero + 1);
    EXPECT_EQ(Valor(*base1, "select count(distinct NUMERO) || '/' || count(*) from CONHECIMENTO"), "2/2");
    // Each save advances the setting past its own document: starting from 1, the numbers are 1 and
    // 2 and the stored next one is 3.
    EXPECT_EQ(Valor(*base1, "select VALOR from CONFIGURACAO where NOME = 'notafiscal.proximo_numero_57_1'"),
              std::to_string(numero + 2));

    // The modules go before their connections are closed, as their data sets work on them.
    e1.reset();
    e2.reset();
    // In the embedded case base1 is the shared bd, which later tests still use and which must stay
    // open.
    if (base1 == &a) a.Close();
    b.Close();
}

TEST_F(ConhecimentoTeste, ContadoresDeLinhaEValorDaCarga) {
    dm->Novo();
    db::TIBDataSet& seg = dm->dstSeguro;
    for (int i = 0; i < 3; ++i) {
        seg.Append();
        seg.FieldByName("NOME_SEGURADORA")->SetAsString("SEGURADORA " + std::to_string(i));
        seg.Post();
    }
    EXPECT_EQ(seg.FieldByName("ITEM")->AsInteger(), 3);
    EXPECT_EQ(seg.FieldByName("RESPONSAVEL")->AsInteger(), 0);
    seg.Last();
    // Deleting the last insurance line takes the counter from 3 back to 2, so the next Append gets
    // 3 again and the numbers stay without a gap.
    seg.Delete();
    seg.Append();
    EXPECT_EQ(seg.FieldByName("ITEM")->AsInteger(), 3);
    seg.Post();

    db::TIBDataSet& carga = dm->dstCarga;
    for (int v : {100, 250, 50}) {
        carga.Append();
        carga.FieldByName("UNIDADE")->SetAsString("01");
        carga.FieldByName("VALOR")->SetAsCurrency(v);
        carga.Post();
    }
    // 100 + 250 + 50. The total follows each posted line at once, without waiting for the save.
    EXPECT_EQ(C("CARGA_VALOR").AsCurrency(), rtl::Currency(400));
    carga.Last();
    carga.Delete();
    carga.Append();
    EXPECT_EQ(carga.FieldByName("ITEM")->AsInteger(), 4);   // the cargo counter only grows
    carga.FieldByName("VALOR")->SetAsCurrency(1);
    carga.Post();
    // 400 less the deleted 50 plus the new 1: a deletion lowers the total although it does not
    // lower the line counter.
    EXPECT_EQ(C("CARGA_VALOR").AsCurrency(), rtl::Currency(351));

    dm->dstVeiculos.Append();
    EXPECT_EQ(dm->dstVeiculos.FieldByName("PROP_EMITENTE")->AsInteger(), 1);
    dm->dstVeiculos.FieldByName("RENAVAM")->SetAsString("12345678901");
    dm->dstVeiculos.Post();
    ASSERT_TRUE(dm->Gravar());
    const std::string id = C("ID").AsString();
    EXPECT_EQ(Valor(bd, "select list(ITEM, ',') from (select ITEM from CONHECIMENTO_SEGURO where ID = " + id +
                            " order by ITEM)"),
              "1,2,3");
    EXPECT_EQ(Valor(bd, "select list(ITEM, ',') from (select ITEM from CONHECIMENTO_CARGA where ID = " + id +
                            " order by ITEM)"),
              "1,2,4");

    // Read again, the counters come from the stored lines.
    dm = NovoModulo<TDMConhecimento>(bd);
    ASSERT_TRUE(dm->Localizar("ID", id));
    // The counter is the highest stored ITEM, not the number of lines: items 1, 2 and 4 give 4.
    // Counting the three lines would hand out 4 a second time.
    EXPECT_EQ(dm->Contador(dm->dstCarga), 4);
    EXPECT_EQ(dm->Contador(dm->dstSeguro), 3);
    EXPECT_EQ(dm->Contador(dm->dstNF), 0);
}

TEST_F(ConhecimentoTeste, ModalLimpaAoGravarOQueNaoUsa) {
    dm->Novo();
    C("RNTRC").SetAsString("12345678");
    // Zero is a real value here, so the later check can tell a column that was cleared to null
    // from one that was left alone.
    C("IND_LOTACAO").SetAsInteger(0);
    dm->dstVeiculos.Append();
    dm->dstVeiculos.FieldByName("RENAVAM")->SetAsString("12345678901");
    dm->dstVeiculos.FieldByName("PLACA")->SetAsString("ABC1234");
    dm->dstVeiculos.Post();
    dm->dstMotoristas.Append();
    dm->dstMotoristas.FieldByName("CPF")->SetAsString("111.444.777-35");
    dm->dstMotoristas.Post();
    ASSERT_TRUE(dm->Gravar());
    const std::string id = C("ID").AsString();
    // The detail tables carry the document's own ID, so this counts the stored lines of this one
    // document.
    auto contar = [&](const char* tabela) { return Valor(bd, std::string("select count(*) from ") + tabela +
                                                                 " where ID = " + id); };
    EXPECT_EQ(contar("CONHECIMENTO_VEICULOS"), "1");
    EXPECT_EQ(contar("CONHECIMENTO_MOTORISTAS"), "1");
    EXPECT_EQ(contar("CONHECIMENTO_AQUAVIARIO"), "0");   // a road CT-e keeps no waterway row

    // Road to waterway: vehicles, drivers and the road columns go.
    dm->Alterar();
    C("CTE_MODAL").SetAsString("03");
    // Set without Append or Edit: the register must already hold a waterway row in edit for the
    // document, although the first save stored none.
    dm->dstAquaviario.FieldByName("IDENTIFICACAO_NAVIO")->SetAsString("NAVIO UM");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(contar("CONHECIMENTO_VEICULOS"), "0");
    EXPECT_EQ(contar("CONHECIMENTO_MOTORISTAS"), "0");
    EXPECT_EQ(contar("CONHECIMENTO_AQUAVIARIO"), "1");
    // Without coalesce a single null would make the whole text null. The expected "nulo-1" is
    // 'nulo' followed by the number -1, not a separator and a 1.
    EXPECT_EQ(Valor(bd, "select coalesce(RNTRC, 'nulo') || coalesce(IND_LOTACAO, -1) from CONHECIMENTO where ID = " +
                            id),
              "nulo-1");

    // Waterway to road: the waterway row goes.
    dm->Alterar();
    C("CTE_MODAL").SetAsString("01");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(contar("CONHECIMENTO_AQUAVIARIO"), "0");
}

TEST_F(ConhecimentoTeste, GlobalizadoPoeAEmpresaComoDiversosEDesligadoDevolveONome) {
    // Deleted first, so that a row left by an interrupted run does not clash. The person has to
    // exist because the party's field rule refuses an unregistered CPF/CNPJ.
    Executar(bd, {"delete from PESSOAS where CODIGO = 9301",
                  "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ) values (9301, 'CLIENTE DESTINO', "
                  "'529.982.247-25')"});
    dm->Novo();
    C("CPFCNPJ_DESTINATARIO").SetAsString("529.982.247-25");
    C("TOMADOR").SetAsInteger(0);
    C("CTE_GLOBALIZADO").SetAsInteger(1);
    // TOMADOR 0 means the sender pays, so it is the recipient that the company replaces, over the
    // CPF typed above.
    dm->PreencherGlobalizado();
    EXPECT_EQ(C("NOME_DESTINATARIO").AsString(), "DIVERSOS");
    EXPECT_EQ(C("CPFCNPJ_DESTINATARIO").AsString(), "11.222.333/0001-81");
    EXPECT_EQ(C("IE_DESTINATARIO").AsString(), "110042490114");

    // Off again: the registered name of the CPF/CNPJ comes back.
    C("CPFCNPJ_DESTINATARIO").SetAsString("529.982.247-25");
    // The customer's CPF is put back before the flag goes off, because the registered name is
    // looked up by the CPF/CNPJ then on the row.
    C("CTE_GLOBALIZADO").SetAsInteger(0);
    dm->PreencherGlobalizado();
    EXPECT_EQ(C("NOME_DESTINATARIO").AsString(), "CLIENTE DESTINO");

    // Paid by the recipient: the company becomes the sender.
    C("TOMADOR").SetAsInteger(3);
    C("CTE_GLOBALIZADO").SetAsInteger(1);
    dm->PreencherGlobalizado();
    EXPECT_EQ(C("NOME_REMETENTE").AsString(), "DIVERSOS");
    EXPECT_EQ(C("FANTASIA_REMETENTE").AsString(), "DEMONSTRACAO");
    // The database is shared, and the test of the refusal rules counts on this CPF not being
    // registered.
    Executar(bd, {"delete from PESSOAS where CODIGO = 9301"});
}

TEST_F(ConhecimentoTeste, ValorTributosSelecaoSemBeneficioEComponente) {
    dm->Novo();
    C("PRESTACAO_VALOR").SetAsCurrency(1000);
    C("CARGA_TRIBUTARIA").SetAsFloat(12.345);
    C("HORA_EMISSAO").SetAsString("14:30");
    ASSERT_TRUE(dm->Gravar());
    // 1000 x 12.345 / 100 = 123.45. The value is read after the save, from the module's own row.
    EXPECT_EQ(C("VALOR_TRIBUTOS").AsCurrency(), rtl::Currency::FromDouble(123.45));
    const std::string id = C("ID").AsString();
    // The time typed in HORA_EMISSAO ends up inside EMISSAO. extract gives plain numbers, so a
    // time such as 14:05 would read "14:5" here.
    EXPECT_EQ(Valor(bd, "select extract(hour from EMISSAO) || ':' || extract(minute from EMISSAO) from CONHECIMENTO "
                        "where ID = " + id),
              "14:30");

    // A CT-e without a benefit code is found by the register's searches.
    dm = NovoModulo<TDMConhecimento>(bd);
    ASSERT_TRUE(dm->Localizar("ID", id));
    EXPECT_TRUE(C("DESCRICAO_BENEF").IsNull());
    EXPECT_EQ(C("CTE_MODAL").AsString(), "01");
    EXPECT_EQ(NomeSituacaoConhecimento(dm->Situacao()), "Em edição");

    auto unidades = dm->ListaUnidadesCarga();
    // The leading comma is the empty first item, so each name stands one place after its code:
    // "KG" is item 2 and has code "01".
    EXPECT_EQ(unidades->CommaText(), ",M3,KG,TON,UNIDADE,LITROS,MMBTU");

    // Homologation by default; production from the setting.
    EXPECT_FALSE(dm->Producao());
    EXPECT_EQ(dm->CTE().Configuracoes().WebServices().Ambiente, taHomologacao);
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'cte.ambiente'"});
    dm = NovoModulo<TDMConhecimento>(bd);
    EXPECT_FALSE(dm->Producao());
    // An update needs a row, and the key was deleted just above: this works only because making
    // the module in between stored the default again.
    Executar(bd, {"update CONFIGURACAO set VALOR = '1' where NOME = 'cte.ambiente'"});
    dm = NovoModulo<TDMConhecimento>(bd);
    EXPECT_TRUE(dm->Producao());
    Executar(bd, {"update CONFIGURACAO set VALOR = '2' where NOME = 'cte.ambiente'"});
}

// Returns the message of what f raises, or "" when nothing is raised. An exception with an empty
// message would look the same as none.
std::string Erro(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// People, CFOP and benefit codes the look-ups find.
void Cadastros(db::TIBDatabase& bd) {
    // "update or insert ... matching" lets this run again over rows already there. The address
    // comes before the person that points to it, and the city is found by its IBGE code because
    // CIDADES has its own CODIGO.
    Executar(bd, {"update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9311, "
                  "'RUA DO PORTO', '7', 'CENTRO', '20010-000', (select first 1 CODIGO from CIDADES where "
                  "IBGE = 3304557)) matching (ID)",
                  "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, CPF_CNPJ, "
                  "RG_IE, TELEFONE, ENDERECO) values (9311, 'J', 'TOMADORA DO FRETE SA', 'TOMADORA', "
                  "'33.000.167/0001-01', 'ISENTO', '(21) 3333-4444', 9311) matching (CODIGO)",
                  "update or insert into CFOP (CFOP, NATUREZA_OPERACAO) values (5353, 'PRESTACAO DE SERVICO DE "
                  "TRANSPORTE') matching (CFOP)"});
}

TEST_F(ConhecimentoTeste, RegrasRecusamCodigosEDocumentosQueNaoExistem) {
    Cadastros(bd);
    // Takes number 40 for the last case below, the one that types a number already in use.
    Guardado(bd, 40);
    dm->Novo();
    // Each case gives a field, a value and a part of the message. The two CPFs differ in the last
    // digit alone: -25 is valid but not registered, -24 fails the check digits. The refused "5A"
    // has to leave MODELO at 57, or the NUMERO case after it would not find number 40.
    struct {
        const char* campo;
        const char* valor;
        const char* erro;
    } casos[] = {
        {"CODIGO_TOMADOR", "987654", "Cód. Tomador '987654' não encontrado"},
        {"CPFCNPJ_REMETENTE", "529.982.247-25", "CPF/CNPJ '529.982.247-25' não cadastrado"},
        {"CPFCNPJ_DOC_TOMADOR", "529.982.247-24", "CPF/CNPJ inválido"},
        {"CFOP", "5999", "'5999' não cadastrado"},
        {"MODELO", "5A", "inválido"},
        {"NUMERO", "40", "Conhecimento já cadastrado\r\n\r\nModelo: 57\r\nSérie: 1\r\nNúmero: 0000040"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        const std::string erro = Erro([&] { C(c.campo).SetAsString(c.valor); });
        EXPECT_NE(erro.find(c.erro), std::string::npos) << erro;
    }
    const std::string erro = Erro([&] {
        dm->dstMotoristas.Append();
        // Eleven equal digits satisfy the check-digit arithmetic, so they are refused only by a
        // rule of their own.
        dm->dstMotoristas.FieldByName("CPF")->SetAsString("111.111.111-11");
    });
    EXPECT_EQ(erro, "CPF/CNPJ inválido");
    // The refusal leaves the new row in insert; cancelled here so that it does not go into the
    // save further down.
    dm->dstMotoristas.Cancel();

    // Found: the register fills the party; the CFOP brings its nature and
    // the nature cannot be typed over.
    C("CPFCNPJ_TOMADOR").SetAsString("33.000.167/0001-01");
    EXPECT_EQ(C("CODIGO_TOMADOR").AsInteger(), 9311);
    EXPECT_EQ(C("NOME_TOMADOR").AsString(), "TOMADORA DO FRETE SA");
    EXPECT_EQ(C("FANTASIA_TOMADOR").AsString(), "TOMADORA");
    EXPECT_EQ(C("UF_TOMADOR").AsString(), "RJ");
    EXPECT_EQ(C("TELEFONE_TOMADOR").AsString(), "(21) 3333-4444");
    C("CFOP").SetAsInteger(5353);
    EXPECT_EQ(C("NATUREZA_OPERACAO").AsString(), "PRESTACAO DE SERVICO DE TRANSPORTE");
    // Dialogs are announced before the action that opens them: typing a nature starts a search,
    // and cancelling it keeps the nature of the CFOP.
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& p) { p.SetModalResult(ui::mrCancel); });
    C("NATUREZA_OPERACAO").SetAsString("OUTRA COISA");
    EXPECT_EQ(C("NATUREZA_OPERACAO").AsString(), "PRESTACAO DE SERVICO DE TRANSPORTE");

    // The recipient by code asks before moving the end of the service.
    C("CIDADE_TERMINO").SetAsString("CAMPINAS");
    dialogs->ExpectMessage("Atualizar local de término", ui::mrNo);
    C("CODIGO_DESTINATARIO").SetAsInteger(9311);
    EXPECT_EQ(C("CIDADE_TERMINO").AsString(), "CAMPINAS");
    // The "no" concerns only the end of the service; the recipient's own city is filled all the
    // same.
    EXPECT_EQ(C("CIDADE_DESTINATARIO").AsString(), Valor(bd, "select CIDADE from CIDADES where IBGE = 3304557"));

    // A copy takes the stored values as they are and the rules come back.
    C("SERIE").SetAsString("1");
    C("CTE_MODAL").SetAsString("01");
    ASSERT_TRUE(dm->Gravar());
    // Gives the stored nature a text that the CFOP rule would never produce. If the copy ran the
    // field rules, the nature of 5353 would come back instead.
    Executar(bd, {"update CONHECIMENTO set NATUREZA_OPERACAO = 'NATUREZA ANTIGA' where ID = " + C("ID").AsString()});
    // The update went past the module, so the current row is read again before it is copied.
    dm->TabelaPrincipal.RefreshRecord();
    dialogs->ExpectMessage("serão copiados", ui::mrYes);
    dm->Duplicar();
    EXPECT_EQ(C("NATUREZA_OPERACAO").AsString(), "NATUREZA ANTIGA");
    EXPECT_EQ(C("NOME_TOMADOR").AsString(), "TOMADORA DO FRETE SA");
    // A refusal on the copy shows that the field rules work again once Duplicar has ended.
    EXPECT_NE(Erro([&] { C("CODIGO_TOMADOR").SetAsString("987654"); }), "");
    dm->Desistir();
    Executar(bd, {"delete from PESSOAS where CODIGO = 9311"});
}

TEST_F(ConhecimentoTeste, RegrasDeValoresBasesEImpostos) {
    dm->Novo();
    // The amount to receive follows the service value down, never up.
    C("PRESTACAO_VALOR").SetAsCurrency(1000);
    EXPECT_EQ(C("PRESTACAO_VALOR_RECEBER").AsCurrency(), rtl::Currency(1000));
    C("PRESTACAO_VALOR_RECEBER").SetAsCurrency(800);
    C("PRESTACAO_VALOR").SetAsCurrency(900);
    // 800 is still below the new service value of 900, so it stays; at 700 below it has to come
    // down.
    EXPECT_EQ(C("PRESTACAO_VALOR_RECEBER").AsCurrency(), rtl::Currency(800));
    C("PRESTACAO_VALOR").SetAsCurrency(700);
    EXPECT_EQ(C("PRESTACAO_VALOR_RECEBER").AsCurrency(), rtl::Currency(700));

    // Reduced base, ICMS, PIS by CST.
    C("PRESTACAO_VALOR").SetAsCurrency(1000);
    C("ICMS_CST").SetAsString("20");
    C("ICMS_REDUCAO_BC").SetAsFloat(33.33);
    // 1000 x (1 - 0.3333) = 666.70.
    EXPECT_EQ(C("ICMS_BC").AsCurrency(), rtl::Currency::FromDouble(666.70));
    C("ICMS").SetAsFloat(12);
    // 12% of the reduced base: 666.70 x 0.12 = 80.004, rounded to cents.
    EXPECT_EQ(C("ICMS_VALOR").AsCurrency(), rtl::Currency::FromDouble(80.00));
    C("ICMS_CST").SetAsString("00");
    // The reduction of 33.33 has not been cleared, but CST "00" does not apply it and the base is
    // the full value again.
    EXPECT_EQ(C("ICMS_BC").AsCurrency(), rtl::Currency(1000));
    EXPECT_EQ(C("PIS_BC").AsCurrency(), rtl::Currency(1000));
    C("PIS").SetAsFloat(1.65);
    // 1000 x 1.65% = 16.50. CST "06" brings the value to zero, and an empty CST still calculates
    // it.
    for (const auto& [cst, valor] : std::vector<std::pair<const char*, double>>{{"01", 16.5}, {"06", 0}, {"", 16.5}}) {
        C("PIS_CST").SetAsString(cst);
        EXPECT_EQ(C("VALOR_PIS").AsCurrency(), rtl::Currency::FromDouble(valor)) << "CST '" << cst << "'";
    }

    // Interstate split: rates from the tables, then the shares.
    C("UF_INICIO").SetAsString("SP");
    C("UF_TERMINO").SetAsString("RJ");
    // Filling the base is what loads the rates for SP to RJ, so both states have to be set first.
    C("ICMS_BC_UF_DEST").SetAsCurrency(1000);
    EXPECT_EQ(C("ICMS_INTERESTADUAL").AsFloat(), 12);
    EXPECT_EQ(C("ICMS_PARTILHA").AsFloat(), 100);
    C("ICMS_UF_DEST").SetAsFloat(18);
    // The difference between the rates, 18 - 12 = 6%, on 1000 gives 60, and with a share of 100%
    // all of it goes to the end state.
    EXPECT_EQ(C("VALOR_ICMS_UF_DEST").AsCurrency(), rtl::Currency(60));
    EXPECT_EQ(C("VALOR_ICMS_UF_REM").AsCurrency(), rtl::Currency(0));
    C("ICMS_PARTILHA").SetAsFloat(80);
    // The same 60 split by the share: 80% is 48 for the end state and the other 12 stay with the
    // start state.
    EXPECT_EQ(C("VALOR_ICMS_UF_DEST").AsCurrency(), rtl::Currency(48));
    EXPECT_EQ(C("VALOR_ICMS_UF_REM").AsCurrency(), rtl::Currency(12));
    C("ICMS_FCP").SetAsFloat(2);
    // 2% of the base of 1000; the fund is worked out apart and does not alter the two shares.
    EXPECT_EQ(C("VALOR_FCP").AsCurrency(), rtl::Currency(20));
    C("ICMS_BC_UF_DEST").SetAsCurrency(0);
    // A base of zero takes the share away; null and zero both count as none.
    EXPECT_TRUE(C("ICMS_PARTILHA").IsNull() || C("ICMS_PARTILHA").AsFloat() == 0);

    // Bill: a discount above the original leaves nothing, not less.
    C("FATURA_VALOR_ORIGINAL").SetAsCurrency(500);
    C("FATURA_VALOR_DESCONTO").SetAsCurrency(600);
    EXPECT_EQ(C("FATURA_VALOR_LIQUIDO").AsCurrency(), rtl::Currency(0));

    // Cargo unit by name; an unknown name leaves it empty.
    dm->dstCarga.Append();
    db::TField& u = *dm->dstCarga.FieldByName("UNIDADE");
    // SetText goes in by the displayed name, while AsString gives the stored code. The match is
    // exact, so the lower-case name below is an unknown one.
    u.SetText("LITROS");
    EXPECT_EQ(u.AsString(), "04");
    EXPECT_EQ(u.Text(), "LITROS");
    u.SetText("litros");
    EXPECT_TRUE(u.IsNull());
    dm->dstCarga.Cancel();

    // Model 67: paid by another party, never globalised.
    C("CTE_GLOBALIZADO").SetAsInteger(1);
    C("MODELO").SetAsString("67");
    // The globalised flag is turned on before the model changes, so that the zero below can only
    // come from the change to 67.
    EXPECT_EQ(C("TOMADOR").AsInteger(), 4);
    EXPECT_EQ(C("CTE_GLOBALIZADO").AsInteger(), 0);
}

}  // namespace
}  // namespace quarv::teste
