// The manifest register on a new database: numbering (also by two
// stations), defaults, line counters, the clean-up by mode of transport at
// save, the cities' states and the payment's details.
#include "business/transport/ManifestoDados.h"

#include <gtest/gtest.h>

#include <string>

#include "common/PastasTeste.h"
#include "framework/VariantesTeste.h"
#include "framework/CadastroTeste.h"
#include "framework/FiltrosTeste.h"
#include "framework/UnitPesquisar.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "registers/ServicosPessoas.h"
#include "fiscal/cte/testing/CTeTeste.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/testing/ChavesDigitadas.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/UiTest.h"
#include "schema/EsquemaTeste.h"

namespace quarv::teste {
namespace {

using db::TField;

// Fixture for the manifest register. SetUp empties MANIFESTO and removes the stored next numbers
// of model 58, so the first number given in a test is 1. Those are the only rows it removes: what
// a test writes to other tables, such as banks, people or company parameters, is not undone here.
class ManifestoTeste : public ui::UiTest {
protected:
    TPastasTemporarias pastas;
    db::TIBDatabase& bd = BaseCadastro();
    // Declared after pastas and therefore destroyed before it, so the temporary folders outlive
    // the module that may write to them.
    TModulo<TDMManifesto> dm;

    void SetUp() override {
        ui::UiTest::SetUp();
        // Both deletions run before the module is created. The key ends in model and series, so
        // matching on its beginning also removes the numbers of series other than 1.
        Executar(bd, {"delete from MANIFESTO",
                      "delete from CONFIGURACAO where NOME starting with 'notafiscal.proximo_numero_58'"});
        dm = NovoModulo<TDMManifesto>(bd);
    }
    TField& C(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    // Reads the next number by SQL instead of asking the module, for model 58 and series 1 only.
    std::string proximoGuardado() {
        return Valor(bd, "select VALOR from CONFIGURACAO where NOME = 'notafiscal.proximo_numero_58_1'");
    }
    // Stores a manifest of series 1 by plain SQL, bypassing the register. The stored next number
    // therefore does not move, and the number search has to find the taken numbers in MANIFESTO
    // itself.
    void guardado(int numero) {
        Executar(bd, {"insert into MANIFESTO (ID, MODELO, SERIE, NUMERO) values (gen_id(GEN_MANIFESTO_ID, 1), '58', "
                      "'1', " + std::to_string(numero) + ")"});
    }
    // A city's code by its IBGE code.
    int cidade(int ibge) { return std::stoi(Valor(bd, "select CODIGO from CIDADES where IBGE = " + std::to_string(ibge))); }
};

// A new manifest gets its defaults on Novo, but the next number is stored only by Gravar. The test
// follows one manifest from insert through save to a second edit.
TEST_F(ManifestoTeste, NovoManifestoTemOsPadroesEGravaOProximoNumero) {
    dm->Novo();
    EXPECT_EQ(C("MODELO").AsString(), "58");
    EXPECT_EQ(C("SERIE").AsString(), "1");
    EXPECT_EQ(C("NUMERO").AsInteger(), 1);
    EXPECT_EQ(C("MODALIDADE").AsInteger(), 1);
    EXPECT_EQ(C("TIPO_EMISSAO").AsInteger(), 1);
    EXPECT_EQ(C("TIPO_UNIDADE").AsString(), "01");
    EXPECT_EQ(C("SITUACAO").AsInteger(), 0);
    // The carrier type has no default: it stays null until the user chooses one.
    EXPECT_TRUE(C("TIPO_TRANSPORTADOR").IsNull());
    EXPECT_EQ(C("TIPO_EMITENTE").AsInteger(), 2) << "a shop carries its own cargo";
    // The waterway row is opened for editing even though the new manifest is a road one. Gravar
    // has to drop it, which the count of MANIFESTO_AQUAVIARIO checks after the save.
    EXPECT_EQ(dm->dstAquaviario.State(), db::TDataSetState::dsInsert) << "the waterway row in edit";
    ASSERT_TRUE(dm->Gravar());
    // Number 1 was just used, so the stored next number is 2.
    EXPECT_EQ(proximoGuardado(), "2");
    EXPECT_EQ(Valor(bd, "select count(*) from MANIFESTO_AQUAVIARIO"), "0") << "a road manifest keeps none";
    // The series changed on a saved manifest keeps its number.
    dm->Alterar();
    // The number is proposed only while a manifest is being inserted. Here the row is in edit, so
    // the change of series leaves NUMERO alone.
    C("SERIE").SetAsString("2");
    EXPECT_EQ(C("NUMERO").AsInteger(), 1);
    dm->Desistir();
}

// Checks the number search directly with a given start, then through the fields of a new manifest.
TEST_F(ManifestoTeste, ProximoNumeroSegueOMaiorContiguoSemVoltarAbaixoDoInicio) {
    struct Caso {
        std::vector<int> guardados;
        int esperado;
    };
    // With start 10 the search begins at 9. For 9, 10, 11 the first free successor is 12. For 9
    // alone it is 10. With 12 and 13 the run ends at 13 and gives 14, although 10 and 11 are free.
    // A stored 5 lies below the start and is ignored, so the result is 10, as it is with no
    // manifest.
    for (const Caso& c : {Caso{{9, 10, 11}, 12}, Caso{{9}, 10}, Caso{{}, 10}, Caso{{12, 13}, 14}, Caso{{5}, 10}}) {
        // Emptied for each case, since numbers left by the one before would lengthen the run.
        Executar(bd, {"delete from MANIFESTO"});
        for (int n : c.guardados) guardado(n);
        EXPECT_EQ(dm->BuscarProximoNumero("58", "1", 10), c.esperado) << c.esperado;
    }
    Executar(bd, {"delete from MANIFESTO"});
    for (int n : {1, 2}) guardado(n);
    // No next number is stored, so the start is 1. Numbers 1 and 2 are taken, which gives 3.
    dm->Novo();
    EXPECT_EQ(C("NUMERO").AsInteger(), 3);
    // Changing the series during the insert runs the numbering again. Series 2 has no manifests,
    // so it begins at 1.
    C("SERIE").SetAsString("2");
    EXPECT_EQ(C("NUMERO").AsInteger(), 1) << "a new series starts afresh";
    dm->Desistir();
}

// Two connections with a register each play two stations that insert at the same time. Both are
// offered the same number, and the save has to settle who keeps it.
TEST_F(ManifestoTeste, DuasEstacoesGravamDoisNumeros) {
    db::TIBDatabase a, b;
    db::TIBDatabase* base1 = &bd;
    db::TIBDatabase* base2 = &b;
    // With a server, both stations work on a database of their own there. Otherwise the first uses
    // the fixture's connection and b is opened as a second connection to the same database.
    if (BaseNoServidor("manifesto_estacoes.fdb", {&a, &b})) {
        base1 = &a;
    } else {
        b.DatabaseName = bd.DatabaseName;
        db::test::SetTestParams(b);
        b.Open();
    }
    TModulo<TDMManifesto> e1 = NovoModulo<TDMManifesto>(*base1);
    TModulo<TDMManifesto> e2 = NovoModulo<TDMManifesto>(*base2);
    e1->Novo();
    e2->Novo();
    const int numero = e1->TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
    // Neither manifest is saved yet, so both show the same number. Without this clash the rest of
    // the test would prove nothing, hence the assertion.
    ASSERT_EQ(e2->TabelaPrincipal.FieldByName("NUMERO")->AsInteger(), numero);
    ASSERT_TRUE(e1->Gravar());
    // The second save finds the number taken and moves to the following one instead of failing or
    // storing a duplicate.
    ASSERT_TRUE(e2->Gravar());
    EXPECT_EQ(e2->TabelaPrincipal.FieldByName("NUMERO")->AsInteger(), numero + 1);
    // Distinct numbers against rows: 2/2 means two manifests with two numbers, while a duplicate
    // would give 1/2.
    EXPECT_EQ(Valor(*base1, "select count(distinct NUMERO) || '/' || count(*) from MANIFESTO"), "2/2");
    // The modules go before their connections are closed, because their data sets work on them.
    e1.reset();
    e2.reset();
    // Only the connections opened by this test are closed. When a was not used, the first station
    // ran on the fixture's connection, which stays open.
    if (base1 == &a) a.Close();
    b.Close();
}

// Seals numbered 1, 2, 3: deleting 3 and adding gives 3 again, deleting 2
// and adding gives 4; scrolling to another manifest shows its own lines.
TEST_F(ManifestoTeste, ContadoresDeLinhaEDetalhesDoManifestoAtual) {
    dm->Novo();
    for (int i = 0; i < 3; ++i) {
        dm->dstLacres.Append();
        // Only the seal's text is set. NUM_ORDEM is filled in when the row is appended.
        dm->dstLacres.FieldByName("NUM_LACRE")->SetAsString("L" + std::to_string(i));
        dm->dstLacres.Post();
    }
    EXPECT_EQ(dm->Contador(dm->dstLacres), 3);
    dm->dstLacres.Last();
    // Deleting the last line takes the counter back to 2, the number of the line that is now last,
    // so the next line is 3 again.
    dm->dstLacres.Delete();
    dm->dstLacres.Append();
    EXPECT_EQ(dm->dstLacres.FieldByName("NUM_ORDEM")->AsInteger(), 3);
    dm->dstLacres.Post();
    ASSERT_TRUE(dm->dstLacres.Locate("NUM_ORDEM", rtl::Variant(2)));
    dm->dstLacres.Delete();
    dm->dstLacres.Append();
    EXPECT_EQ(dm->dstLacres.FieldByName("NUM_ORDEM")->AsInteger(), 4);
    dm->dstLacres.Post();
    ASSERT_TRUE(dm->Gravar());
    const std::string primeiro = C("ID").AsString();
    dm->Novo();
    ASSERT_TRUE(dm->Gravar());
    // The detail set follows the current manifest: the second one has no seals, though the first
    // has three stored.
    EXPECT_EQ(dm->dstLacres.RecordCount(), 0);
    ASSERT_TRUE(dm->Localizar("ID", primeiro));
    EXPECT_EQ(dm->dstLacres.RecordCount(), 3);
    EXPECT_EQ(dm->Contador(dm->dstLacres), 4);
}

// A road manifest keeps its road lists; switched to waterway they go, with
// RNTRC and the vehicle category, and the waterway row stays.
TEST_F(ManifestoTeste, GravarLimpaOQueOModoDeTransporteNaoUsa) {
    dm->Novo();
    C("RNTRC").SetAsString("12345678");
    C("CATEGORIA_VEICULAR").SetAsString("02");
    dm->dstVeiculos.Append();
    dm->dstVeiculos.FieldByName("PLACA")->SetAsString("ABC1D23");
    dm->dstVeiculos.FieldByName("TIPO")->SetAsInteger(0);
    dm->dstVeiculos.Post();
    // Never set above: a new vehicle line starts as the issuer's own.
    EXPECT_EQ(dm->dstVeiculos.FieldByName("PROP_EMITENTE")->AsInteger(), 1);
    dm->dstMotoristas.Append();
    dm->dstMotoristas.FieldByName("CPF")->SetAsString("529.982.247-25");
    dm->dstMotoristas.Post();
    ASSERT_TRUE(dm->Gravar());
    const std::string id = C("ID").AsString();
    EXPECT_EQ(Valor(bd, "select count(*) from MANIFESTO_VEICULOS where ID = " + id), "1");
    EXPECT_EQ(Valor(bd, "select count(*) from MANIFESTO_MOTORISTAS where ID = " + id), "1");
    // The test does not write this column. The register fills it on the manifest row from the
    // vehicle line.
    EXPECT_EQ(C("PLACA_VEICULO_TRACAO").AsString(), "ABC1D23");
    dm->Alterar();
    C("MODALIDADE").SetAsInteger(3);
    // Written without Edit or Append. The road save kept no waterway row, so starting the edit
    // must already have prepared a new one.
    dm->dstAquaviario.FieldByName("NOME_EMBARCACAO")->SetAsString("BALSA UM");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(bd, "select count(*) from MANIFESTO_VEICULOS where ID = " + id), "0");
    EXPECT_EQ(Valor(bd, "select count(*) from MANIFESTO_MOTORISTAS where ID = " + id), "0");
    // In SQL, null joined to text gives null, so each column is replaced by a dash when null. Two
    // dashes mean both were cleared; a surviving value would show in place of its dash.
    EXPECT_EQ(Valor(bd, "select trim(coalesce(RNTRC, '-') || coalesce(CATEGORIA_VEICULAR, '-')) from MANIFESTO where ID = " + id),
              "--");
    EXPECT_EQ(Valor(bd, "select NOME_EMBARCACAO from MANIFESTO_AQUAVIARIO where ID = " + id), "BALSA UM");
}

// The last loading city gone clears the loading state; one of two keeps it.
// A payment's components, instalments and bank row go with it.
TEST_F(ManifestoTeste, CidadesEDetalhesDoPagamento) {
    dm->Novo();
    C("UF_CARREGAMENTO").SetAsString("SP");
    // Two cities of the same state, São Paulo, so both are accepted for the state set above.
    for (int ibge : {3550308, 3509502}) {
        dm->dstCarregamento.Append();
        EXPECT_EQ(dm->dstCarregamento.FieldByName("TIPO")->AsInteger(), 0);
        dm->dstCarregamento.FieldByName("CIDADE")->SetAsInteger(cidade(ibge));
        dm->dstCarregamento.Post();
    }
    dm->dstCarregamento.First();
    // One loading city remains, so the state stays. The second Delete removes that one, and the
    // state is cleared with the list empty.
    dm->dstCarregamento.Delete();
    EXPECT_EQ(C("UF_CARREGAMENTO").AsString(), "SP");
    dm->dstCarregamento.Delete();
    EXPECT_TRUE(C("UF_CARREGAMENTO").IsNull());

    for (int p = 0; p < 2; ++p) {
        dm->dstPagamento.Append();
        dm->dstPagamento.FieldByName("CPF_CNPJ")->SetAsString("33.000.167/0001-01");
        dm->dstPagamento.Post();
        // The item is read after Post and compared with the ITEM of the details, which are tied to
        // their payment by it. Payments are numbered 1 and 2.
        const int item = dm->dstPagamento.FieldByName("ITEM")->AsInteger();
        EXPECT_EQ(item, p + 1);
        for (int i = 0; i < 2; ++i) {
            dm->dstComponentePagamento.Append();
            EXPECT_EQ(dm->dstComponentePagamento.FieldByName("ITEM")->AsInteger(), item);
            // SUBITEM starts again at 1 under each payment, as PARCELA does below, so a detail
            // line is identified only together with its ITEM.
            EXPECT_EQ(dm->dstComponentePagamento.FieldByName("SUBITEM")->AsInteger(), i + 1);
            dm->dstComponentePagamento.FieldByName("TIPO")->SetAsString("01");
            dm->dstComponentePagamento.Post();
        }
        for (int i = 0; i < 3; ++i) {
            dm->dstParcelasPagamento.Append();
            EXPECT_EQ(dm->dstParcelasPagamento.FieldByName("PARCELA")->AsInteger(), i + 1);
            dm->dstParcelasPagamento.Post();
        }
        dm->dstBancoPagamento.Append();
        dm->dstBancoPagamento.FieldByName("CHAVE_PIX")->SetAsString("pix@transportes.com.br");
        dm->dstBancoPagamento.Post();
    }
    ASSERT_TRUE(dm->Gravar());
    const std::string id = C("ID").AsString();
    // Joins the three counts into one text. RDB$DATABASE is Firebird's one-row system table, used
    // here just to return a single row.
    const auto filhos = [&] {
        return Valor(bd, "select (select count(*) from MANIFESTO_PAGAMENTO_COMPONENTE where ID = " + id +
                             ") || '/' || (select count(*) from MANIFESTO_PAGAMENTO_PARCELAS where ID = " + id +
                             ") || '/' || (select count(*) from MANIFESTO_PAGAMENTO_BANCO where ID = " + id +
                             ") from RDB$DATABASE");
    };
    // Each payment has 2 components, 3 instalments and 1 bank row, so two payments give 4/6/2.
    EXPECT_EQ(filhos(), "4/6/2");
    dm->Alterar();
    dm->dstPagamento.First();
    EXPECT_EQ(dm->dstComponentePagamento.RecordCount(), 2) << "the payment's own components";
    // The first payment takes its own details with it: 2 components, 3 instalments and 1 bank row
    // less, which leaves 2/3/1 after the save.
    dm->dstPagamento.Delete();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(filhos(), "2/3/1");
    // The payment left keeps item 2. Renumbering it would part it from its details, which carry
    // the same item.
    EXPECT_EQ(Valor(bd, "select list(ITEM) from MANIFESTO_PAGAMENTO where ID = " + id), "2");
}

// The payment typed for the event: its lines labelled as the stored ones,
// numbered after them; the edit and delete helpers only while the manifest
// is edited.
TEST_F(ManifestoTeste, PagamentoEmMemoriaEAjudantesDeEdicao) {
    // These labels and masks are checked before any manifest is inserted, as they belong to the
    // in-memory sets from the module's creation.
    EXPECT_EQ(dm->cdsPagamento.FieldByName("VALOR_CONTRATO")->DisplayLabel(), "Valor do contrato");
    EXPECT_EQ(dm->cdsParcelaPagamento.FieldByName("DATA_VENCIMENTO")->EditMask, "!99/99/9999;1;_");
    EXPECT_EQ(dm->cdsInclusaoDFe.FieldByName("CHAVE_DFE")->DisplayLabel(), "Chave da NF-e");
    dm->Novo();
    dm->dstPagamento.Append();
    dm->dstPagamento.FieldByName("CPF_CNPJ")->SetAsString("33.000.167/0001-01");
    dm->dstPagamento.Post();
    // The stored payment takes item 1. The one typed in memory has to continue from there, so that
    // it does not clash when it is recorded on the same manifest.
    ASSERT_TRUE(dm->Gravar());
    dm->cdsPagamento.Append();
    EXPECT_EQ(dm->cdsPagamento.FieldByName("ITEM")->AsInteger(), 2) << "after the stored payment";
    dm->cdsPagamento.Post();
    for (int i = 1; i <= 2; ++i) {
        dm->cdsComponentePagamento.Append();
        EXPECT_EQ(dm->cdsComponentePagamento.FieldByName("ITEM")->AsInteger(), 2);
        // The payment's item continues after the stored one, but its components are counted from 1
        // within it.
        EXPECT_EQ(dm->cdsComponentePagamento.FieldByName("SUBITEM")->AsInteger(), i);
        dm->cdsComponentePagamento.Post();
    }
    db::TDataSource fonte(&dm->dstLacres);
    dm->dstLacres.Open();
    // The manifest is only being browsed, so the call has no effect and raises no error.
    dm->EditarDetalhe(fonte);
    EXPECT_EQ(dm->dstLacres.State(), db::TDataSetState::dsBrowse) << "the manifest is not edited";
    dm->Alterar();
    dm->dstLacres.Append();
    dm->dstLacres.FieldByName("NUM_LACRE")->SetAsString("L1");
    dm->dstLacres.Post();
    dm->EditarDetalhe(fonte);
    EXPECT_EQ(dm->dstLacres.State(), db::TDataSetState::dsEdit);
    dm->dstLacres.Post();
    // With true, the deletion depends on the manifest being edited, which it is here, so the only
    // seal goes.
    dm->ExcluirDetalhe(fonte, true);
    EXPECT_EQ(dm->dstLacres.RecordCount(), 0);
    dm->Desistir();
}

// The field rules: CPF, CNPJ and postal codes, coded texts and how they
// show, the cities of each side, the key of a carried document against the
// issuer type.
TEST_F(ManifestoTeste, RegrasDosCampos) {
    dm->Novo();
    db::TDataSet& m = dm->dstMotoristas;
    m.Append();
    // SetText takes the path of typed text, where formatting rules apply; other tests use
    // SetAsString to store a value as it is.
    EXPECT_EQ(Erro([&] { m.FieldByName("CPF")->SetText("33000167000101"); }), "CPF inválido") << "a CNPJ is no CPF";
    // Eleven digits, but the last check digit is wrong: the weighted sum is 347, which leaves 6
    // when divided by 11, and 11 - 6 gives 5, not 4.
    EXPECT_EQ(Erro([&] { m.FieldByName("CPF")->SetText("52998224724"); }), "CPF inválido");
    m.FieldByName("CPF")->SetText("52998224725");
    // A driver's CPF is stored with its punctuation, unlike the supplier's CNPJ below, which is
    // stored as digits only. Queries and comparisons have to use the form of the column.
    EXPECT_EQ(m.FieldByName("CPF")->AsString(), "529.982.247-25");
    m.Cancel();
    db::TDataSet& v = dm->dstValePedagio;
    v.Append();
    v.FieldByName("CNPJ_FORNECEDORA")->SetText("33.000.167/0001-01");
    EXPECT_EQ(v.FieldByName("CNPJ_FORNECEDORA")->AsString(), "33000167000101");
    EXPECT_EQ(Erro([&] { v.FieldByName("CNPJ_FORNECEDORA")->SetText("529.982.247-25"); }), "CNPJ inválido");
    // This column accepts either kind of number, so its message names both. The eleven digits are
    // checked as a CPF, whose last digit should be 1.
    EXPECT_EQ(Erro([&] { v.FieldByName("CPFCNPJ_PAGADOR")->SetText("11111111112"); }), "CPF/CNPJ inválido");
    v.FieldByName("TIPO")->SetText("");
    EXPECT_TRUE(v.FieldByName("TIPO")->IsNull());
    v.Cancel();
    dm->dstComponentePagamento.Append();
    // The pick list's whole line may be set as text; only the code before the dash is stored.
    dm->dstComponentePagamento.FieldByName("TIPO")->SetText("02 - Impostos, taxas e contribuições");
    EXPECT_EQ(dm->dstComponentePagamento.FieldByName("TIPO")->AsString(), "02");
    dm->dstComponentePagamento.Cancel();

    // A postal code clears the place's coordinates; a blank mask is null.
    C("LATITUDE_CARREGAMENTO").SetAsFloat(-23.5);
    C("CEP_CARREGAMENTO").SetText("01.001-000");
    EXPECT_TRUE(C("LATITUDE_CARREGAMENTO").IsNull());
    // What an untouched mask leaves: punctuation and blanks without a digit. It is stored as null,
    // not as text.
    C("CEP_CARREGAMENTO").SetText("  .   -   ");
    EXPECT_TRUE(C("CEP_CARREGAMENTO").IsNull());
    // Type 4 has no description, so it shows as its number and the dash instead of failing or
    // showing blank.
    for (const auto& [valor, texto] : std::initializer_list<std::pair<int, const char*>>{{1, "1-ETC"}, {4, "4-"}}) {
        C("TIPO_TRANSPORTADOR").SetAsInteger(valor);
        EXPECT_EQ(C("TIPO_TRANSPORTADOR").DisplayText(), texto);
    }
    C("MDFE_TIPO_ENVIO_PAGAMENTO").SetAsInteger(7);
    EXPECT_EQ(C("MDFE_TIPO_ENVIO_PAGAMENTO").DisplayText(), "7-(Outros)");

    // Loading cities of one state: the first gives it, another state is refused.
    dm->dstCarregamento.Append();
    // No state was chosen on this manifest, so the first loading city gives it; the cities that
    // follow are compared with it.
    dm->dstCarregamento.FieldByName("CIDADE")->SetAsInteger(cidade(3550308));
    EXPECT_EQ(C("UF_CARREGAMENTO").AsString(), "SP");
    EXPECT_EQ(rtl::Trim(dm->dstCarregamento.FieldByName("UF")->AsString()), "SP");
    dm->dstCarregamento.Post();
    dm->dstCarregamento.Append();
    // This city is in Rio de Janeiro, and the manifest's loading state is already SP.
    EXPECT_EQ(Erro([&] { dm->dstCarregamento.FieldByName("CIDADE")->SetAsInteger(cidade(3304557)); }),
              "Todas as cidades de carregamento devem pertencer à mesma UF");
    EXPECT_EQ(Erro([&] { dm->dstCarregamento.FieldByName("CIDADE")->SetAsInteger(99999999); }),
              "Cód. Cidade '99999999' não encontrado");
    dm->dstCarregamento.Cancel();

    // The key of a document: valid, its model, the issuer type.
    const std::string nfe = cte::teste::ChaveNFe(1);
    const std::string cte = cte::teste::ChaveCTe(1);
    // The sample keys must be valid to begin with; otherwise the refusals below could come from
    // the samples and not from the rule tested.
    ASSERT_TRUE(ValidarChaveAcesso(nfe) && ValidarChaveAcesso(cte));
    std::string errada = nfe;
    // The last digit of an access key is its check digit, so any other digit there makes the key
    // invalid. A 9 becomes 0 and the others go up by one, which keeps the character a digit.
    errada.back() = errada.back() == '9' ? '0' : static_cast<char>(errada.back() + 1);
    db::TDataSet& d = dm->TabelaDetalhe;
    d.Append();
    EXPECT_EQ(Erro([&] { d.FieldByName("DFE_CHAVE")->SetAsString(errada); }), "Chave '" + errada + "' inválida!");
    // Issuer type 1 is the transport provider: it refuses an NF-e, model 55, and takes a CT-e,
    // model 57. Type 2, further down, does the reverse.
    C("TIPO_EMITENTE").SetAsInteger(1);
    EXPECT_EQ(Erro([&] { d.FieldByName("DFE_CHAVE")->SetAsString(nfe); }),
              "Modelo do documento (55) é incompatível com o tipo do emitente (Prestador de serviços de transporte)");
    d.FieldByName("DFE_CHAVE")->SetAsString(cte);
    EXPECT_EQ(d.FieldByName("MODELO")->AsString(), "57");
    // A key as typed or pasted: by the keys' shared rule.
    for (const quarv::teste::TChaveDigitada& k : quarv::teste::ChavesDigitadas(57, "CTe")) {
        SCOPED_TRACE(k.Digitada);
        // In the shared list, an empty stored form marks a typed key that has to be refused. The
        // others must be stored in the given form, with the model taken from them.
        if (k.Guardada.empty()) {
            EXPECT_NE(Erro([&] { d.FieldByName("DFE_CHAVE")->SetText(k.Digitada); }).find("inválida!"),
                      std::string::npos);
            continue;
        }
        d.FieldByName("DFE_CHAVE")->SetText(k.Digitada);
        EXPECT_EQ(d.FieldByName("DFE_CHAVE")->AsString(), k.Guardada);
        EXPECT_EQ(d.FieldByName("MODELO")->AsString(), "57");
    }
    // The line still holds a CT-e key at this point, and changing the issuer type raises nothing:
    // the check runs when a key is set.
    C("TIPO_EMITENTE").SetAsInteger(2);
    d.FieldByName("DFE_CHAVE")->SetAsString(nfe);
    EXPECT_EQ(d.FieldByName("MODELO")->AsString(), "55");
    EXPECT_EQ(Erro([&] { d.FieldByName("DFE_CHAVE")->SetAsString(cte); }),
              "Modelo do documento (57) é incompatível com o tipo do emitente (Transportador de carga própria)");
    d.Cancel();
    EXPECT_EQ((*dm->TiposEmitente())[2], "3 - Transportador que emitirá CT-e globalizado");
    // The day before the longer list applies. The two entries of the older list have other texts,
    // so both the count and a text are checked.
    C("DATAHORA_EMISSAO").SetAsDateTime(rtl::EncodeDate(2017, 5, 31));
    auto antes = dm->TiposEmitente();
    ASSERT_EQ(antes->Count(), 2);
    EXPECT_EQ((*antes)[1], "2 - Não prestador de serviço de transporte");
    EXPECT_EQ((*TDMManifesto::TiposComponentePagamento())[1], "02 - Impostos, taxas e contribuições");

    // Paid in full: no advance; in instalments it stays.
    db::TDataSet& p = dm->dstPagamento;
    p.Append();
    p.FieldByName("VALOR_ADIANTAMENTO")->SetAsCurrency(100);
    // Type 1 is payment in instalments and keeps the advance. Type 0, payment in full, sets it to
    // zero, not to null.
    p.FieldByName("TIPO_PAGAMENTO")->SetAsInteger(1);
    EXPECT_EQ(p.FieldByName("VALOR_ADIANTAMENTO")->AsCurrency(), rtl::Currency(100));
    p.FieldByName("TIPO_PAGAMENTO")->SetAsInteger(0);
    EXPECT_EQ(p.FieldByName("VALOR_ADIANTAMENTO")->AsCurrency(), rtl::Currency(0));
    p.Cancel();
    dm->Desistir();
}

// A carrier that is the company itself, with its own vehicle: a vehicle row
// of the issuer's, no owner written; its driver replaces the manifest's.
TEST_F(ManifestoTeste, TransportadorImportado) {
    RegistrarCadastrosPessoas();
    // The company and the person behind carrier 9501 get the same CNPJ, which is what makes the
    // carrier the company itself. The address comes before the person that refers to it. The
    // carrier row is deleted first because its insert, unlike the ones above it, has no matching
    // clause.
    Executar(bd, {"update PARAMETROS set CNPJ = '11.222.333/0001-81' where EMPRESA = 1",
                  "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, CEP, CIDADE) values (9501, 'RUA', '1', '01001-000', "
                  "(select first 1 CODIGO from CIDADES where IBGE = 3550308)) matching (ID)",
                  "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, ENDERECO) values "
                  "(9501, 'J', 'A PROPRIA EMPRESA', '11.222.333/0001-81', 9501) matching (CODIGO)",
                  "delete from TRANSPORTADORES where CODIGO = 9501",
                  "insert into TRANSPORTADORES (CODIGO, RNTRC) values (9501, '12345678')",
                  "insert into TRANSPORTADORES_VEICULOS (CODIGO, RENAVAM, PLACA, TIPO_VEICULO, PROPRIEDADE) "
                  "values (9501, '33333333333', 'CCC3C33', 0, 0)",
                  "insert into TRANSPORTADORES_MOTORISTAS (CODIGO, CPF, NOME) values (9501, '52998224725', 'MARIA')"});
    dm->ImportarTransportador();   // not editing: no window
    dm->Novo();
    // A driver typed before the import, who must be gone afterwards: the import replaces the list
    // and does not add to it.
    dm->dstMotoristas.Append();
    dm->dstMotoristas.FieldByName("CPF")->SetText("11144477735");
    dm->dstMotoristas.Post();
    // The answer to the search window is set before the call, because the window is modal and the
    // call does not return until it is answered.
    dialogs->ExpectModal("FormPesquisar", EscolherNaPesquisa("CODIGO", "9501"));
    dm->ImportarTransportador();
    ASSERT_EQ(dm->dstVeiculos.RecordCount(), 1);
    EXPECT_EQ(rtl::Trim(dm->dstVeiculos.FieldByName("PLACA")->AsString()), "CCC3C33");
    EXPECT_EQ(dm->dstVeiculos.FieldByName("PROP_EMITENTE")->AsInteger(), 1);
    EXPECT_TRUE(dm->dstVeiculos.FieldByName("PROP_CPFCNPJ")->IsNull());
    ASSERT_EQ(dm->dstMotoristas.RecordCount(), 1);
    // The carrier's register holds the CPF as bare digits, and the import writes it in the
    // punctuated form of the manifest's column.
    EXPECT_EQ(dm->dstMotoristas.FieldByName("CPF")->AsString(), "529.982.247-25");
    dm->Desistir();
}

// The bank of a payment: its code gives its name, an unknown code is
// refused, a typed name searches the banks and a name that led to none goes
// back to the bank's.
TEST_F(ManifestoTeste, BancoDoPagamento) {
    Executar(bd, {"update or insert into BANCOS (NUMBANCO, NOME) values ('341', 'ITAU UNIBANCO') matching (NUMBANCO)",
                  "update or insert into BANCOS (NUMBANCO, NOME) values ('237', 'BRADESCO') matching (NUMBANCO)"});
    dm->Novo();
    dm->dstPagamento.Append();
    dm->dstPagamento.FieldByName("CPF_CNPJ")->SetAsString("33.000.167/0001-01");
    // The bank row belongs to a payment, so one is posted before the bank row is appended.
    dm->dstPagamento.Post();
    db::TDataSet& b = dm->dstBancoPagamento;
    b.Append();
    b.FieldByName("NUMBANCO")->SetAsString("341");
    EXPECT_EQ(b.FieldByName("NOME_BANCO")->AsString(), "ITAU UNIBANCO");
    EXPECT_EQ(Erro([&] { b.FieldByName("NUMBANCO")->SetAsString("999"); }), "Banco '999' não encontrado");
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    b.FieldByName("NOME_BANCO")->SetAsString("BRAD");
    // The name restored is the one given by code 341. The refused code 999 in between did not
    // replace it.
    EXPECT_EQ(b.FieldByName("NOME_BANCO")->AsString(), "ITAU UNIBANCO") << "nothing chosen: the name goes back";
    EXPECT_EQ(rtl::Trim(b.FieldByName("NUMBANCO")->AsString()), "341");
    dialogs->ExpectModal("FormPesquisar", EscolherNaPesquisa("NUMBANCO", "237"));
    b.FieldByName("NOME_BANCO")->SetAsString("BRAD");
    // Choosing a bank by name also sets the code, so the pair moves together from 341 to 237.
    EXPECT_EQ(rtl::Trim(b.FieldByName("NUMBANCO")->AsString()), "237");
    EXPECT_EQ(b.FieldByName("NOME_BANCO")->AsString(), "BRADESCO");
    b.Cancel();
    dm->Desistir();
}

// A loading city typed by the start of its name: the search on names that
// begin with it; picked, the row has its code, full name and state;
// cancelled, the name goes back. The inclusion line takes a picked city.
TEST_F(ManifestoTeste, CidadesPeloNome) {
    dm->Novo();
    db::TDataSet& c = dm->dstCarregamento;
    c.Append();
    c.FieldByName("CIDADE")->SetAsInteger(cidade(3550308));
    // Kept from the register and not written as a literal, as the restored name has to match it
    // exactly.
    const std::string nome = c.FieldByName("NOME_CIDADE")->AsString();
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    c.FieldByName("NOME_CIDADE")->SetAsString("CAMPI");
    EXPECT_EQ(c.FieldByName("NOME_CIDADE")->AsString(), nome);
    // Campinas is in the same state as the city before it, so the rule of one loading state does
    // not refuse the choice.
    dialogs->ExpectModal("FormPesquisar", EscolherNaPesquisa("CODIGO", std::to_string(cidade(3509502))));
    c.FieldByName("NOME_CIDADE")->SetAsString("CAMPI");
    EXPECT_EQ(c.FieldByName("CIDADE")->AsInteger(), cidade(3509502));
    EXPECT_EQ(c.FieldByName("NOME_CIDADE")->AsString(),
              Valor(bd, "select CIDADE from CIDADES where IBGE = 3509502"));
    c.Cancel();
    dialogs->ExpectModal("FormPesquisar", EscolherNaPesquisa("CODIGO", std::to_string(cidade(3304557))));
    // No line is appended beforehand: the call itself readies the in-memory line before writing
    // the city to it.
    dm->PesquisarMunicipioInclusao();
    EXPECT_EQ(dm->cdsInclusaoDFe.FieldByName("UF_DESCARREGAMENTO")->AsString(), "RJ");
    EXPECT_EQ(dm->cdsInclusaoDFe.FieldByName("MUNICIPIO_DESCARREGAMENTO")->AsString(),
              Valor(bd, "select CIDADE from CIDADES where IBGE = 3304557"));
    dm->cdsInclusaoDFe.Cancel();
    // The kinds run from 0 to 3, so 4 is refused with an error and no search window is expected.
    EXPECT_EQ(Erro([&] { dm->PesquisarDocumento(4); }), "TipoDocumento inválido");
    dm->Desistir();
}

// The copy: a new unsaved manifest numbered after the source, with its
// details (each payment's and insurance line's own under the same item),
// without key, XML, protocols or events.
TEST_F(ManifestoTeste, CopiaDoManifesto) {
    dm->Novo();
    C("TIPO_EMITENTE").SetAsInteger(2);
    C("UF_CARREGAMENTO").SetAsString("SP");
    // Southern and western coordinates are negative. A copy that took only values above zero would
    // lose them.
    C("LATITUDE_DESCARREGAMENTO").SetAsFloat(-22.9);
    C("LONGITUDE_DESCARREGAMENTO").SetAsFloat(-43.2);
    dm->dstCarregamento.Append();
    dm->dstCarregamento.FieldByName("CIDADE")->SetAsInteger(cidade(3550308));
    dm->dstCarregamento.Post();
    dm->TabelaDetalhe.Append();
    dm->TabelaDetalhe.FieldByName("DFE_CHAVE")->SetAsString(cte::teste::ChaveNFe(7));
    dm->TabelaDetalhe.Post();
    dm->dstMotoristas.Append();
    dm->dstMotoristas.FieldByName("CPF")->SetText("52998224725");
    dm->dstMotoristas.Post();
    dm->dstSeguro.Append();
    dm->dstSeguro.FieldByName("NOME_SEGURADORA")->SetAsString("SEGURADORA");
    dm->dstSeguro.Post();
    // The endorsement is attached to the insurance line that is current, so that line is posted
    // first.
    dm->dstAverbacao.Append();
    dm->dstAverbacao.FieldByName("NUMERO_AVERBACAO")->SetAsString("AV1");
    dm->dstAverbacao.Post();
    for (int p = 0; p < 2; ++p) {
        dm->dstPagamento.Append();
        dm->dstPagamento.FieldByName("CPF_CNPJ")->SetAsString("33.000.167/0001-01");
        dm->dstPagamento.Post();
        // The first payment gets one component and the second two. The uneven counts would show a
        // component copied under the wrong payment.
        for (int i = 0; i <= p; ++i) {
            dm->dstComponentePagamento.Append();
            dm->dstComponentePagamento.FieldByName("TIPO")->SetAsString("01");
            dm->dstComponentePagamento.Post();
        }
    }
    ASSERT_TRUE(dm->Gravar());
    const int numero = C("NUMERO").AsInteger();
    // Makes the source look authorised by SQL, without sending anything. Atualizar then reads the
    // row again, so the copy starts from a manifest that has a key and a protocol to leave out.
    Executar(bd, {"update MANIFESTO set MDFE_CHAVE = '1', MDFE_PROTOCOLO_AUTORIZACAO = '2', SITUACAO = 5 where ID = " +
                  C("ID").AsString()});
    dm->Atualizar();
    dialogs->ExpectMessage("serão copiados para um novo manifesto", ui::mrYes);
    dm->DuplicarMDFe();
    // The copy is still an unsaved insert, so its details reach the database only with the Gravar
    // below.
    ASSERT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(C("NUMERO").AsInteger(), numero + 1);
    EXPECT_TRUE(C("MDFE_CHAVE").IsNull());
    EXPECT_EQ(C("SITUACAO").AsInteger(), 0);
    EXPECT_NEAR(C("LATITUDE_DESCARREGAMENTO").AsFloat(), -22.9, 1e-6) << "coordinates below zero are copied";
    ASSERT_TRUE(dm->Gravar());
    // From here the id is the copy's, so the counts cover only rows written for the new manifest.
    const std::string id = C("ID").AsString();
    const auto conta = [&](const char* tabela) {
        return Valor(bd, std::string("select count(*) from ") + tabela + " where ID = " + id);
    };
    EXPECT_EQ(conta("MANIFESTO_DFE"), "1");
    EXPECT_EQ(conta("MANIFESTO_MUNICIPIOS"), "1");
    EXPECT_EQ(conta("MANIFESTO_MOTORISTAS"), "1");
    EXPECT_EQ(conta("MANIFESTO_SEGURO_AVERBACAO"), "1");
    // Payment 1 with its one component and payment 2 with its two, in the same grouping as the
    // source.
    EXPECT_EQ(Valor(bd, "select list(ITEM || ':' || SUBITEM) from (select ITEM, SUBITEM from "
                        "MANIFESTO_PAGAMENTO_COMPONENTE where ID = " + id + " order by ITEM, SUBITEM)"),
              "1:1,2:1,2:2");
    EXPECT_EQ(Valor(bd, "select MODELO from MANIFESTO_DFE where ID = " + id), "55");
}


// Which issued manifests may be edited, the contingency warning of the edit
// and the stored XML written to a file.
TEST_F(ManifestoTeste, EdicaoDeManifestoEmitidoPorSituacao) {
    dm->Novo();
    ASSERT_TRUE(dm->Gravar());
    const std::string id = C("ID").AsString();
    EXPECT_THROW(dm->SalvarXML(pastas.raiz + "/x.xml"), rtl::Exception);   // "MDF-e não foi gerado"
    // Each case gives the stored XML, the protocol and the emission type, then whether editing is
    // allowed and whether the warning appears. A null text is written as SQL null.
    struct {
        const char* xml;
        const char* protocolo;
        int emissao;
        bool pode;
        bool aviso;
    } casos[] = {
        {nullptr, nullptr, 1, true, false},          // not issued
        {nullptr, nullptr, 2, true, false},          // contingency not yet issued: no warning
        {"<mdfe/>", nullptr, 2, true, true},         // signed in contingency: the edit drops the XML
        {"<mdfe/>", "935240000000001", 2, false, false},   // authorised after contingency
        {"<mdfe/>", nullptr, 1, false, false},       // normal with XML
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::to_string(k.emissao) + (k.xml ? " xml" : "") + (k.protocolo ? " prot" : ""));
        // The state is written straight to the row, so the register must read it again before
        // PodeAlterar can judge it.
        Executar(bd, {"update MANIFESTO set TIPO_EMISSAO = " + std::to_string(k.emissao) +
                      ", MDFE_XML = " + (k.xml ? "'" + std::string(k.xml) + "'" : std::string("null")) +
                      ", MDFE_PROTOCOLO_AUTORIZACAO = " +
                      (k.protocolo ? "'" + std::string(k.protocolo) + "'" : std::string("null")) + " where ID = " + id});
        dm->Atualizar();
        EXPECT_EQ(dm->PodeAlterar(), k.pode);
        // The answer is set up only for the case that warns. The contingency manifest without XML
        // is editable too, but has nothing to lose and so no warning.
        if (k.aviso) dialogs->ExpectMessage("Você está alterando um MDF-e emitido em contingência", ui::mrOk);
        dm->Alterar();
        // The XML is null when there was none, or when the edit dropped it after the warning. In
        // the refused cases it must still be there after Alterar.
        EXPECT_EQ(C("MDFE_XML").IsNull(), k.xml == nullptr || k.aviso);
        dm->TabelaPrincipal.Cancel();
    }
    Executar(bd, {"update MANIFESTO set MDFE_XML = '<mdfeProc/>' where ID = " + id});
    dm->Atualizar();
    dm->SalvarXML(pastas.raiz + "/m-mdfe.xml");
    // Compared as bytes: the file holds exactly the stored text, with nothing added around it.
    EXPECT_EQ(rtl::ReadFileBytes(pastas.raiz + "/m-mdfe.xml"), "<mdfeProc/>");
}

}  // namespace
}  // namespace quarv::teste
