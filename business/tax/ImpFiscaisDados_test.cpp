/*
 * Checks the rate look-ups and the creation of a printer against the test database. The rate tests
 * call the free functions directly, one on the rows the database comes with and one on a product
 * it inserts. The printer test drives the data module from Novo to Gravar and then reads the saved
 * rows back with plain SQL, so it covers what reached the tables as well as what the module shows.
 */
#include "business/tax/ImpFiscaisDados.h"

#include <gtest/gtest.h>

#include "common/PastasTeste.h"
#include "framework/VariantesTeste.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Builds the expected value from decimal text, so 33.33 is compared exactly and not through a
// double.
TValorExato Exato(const char* s) { return TValorExato::Texto(s); }

TEST(ImpFiscais, InterstateRatesSeededFromThePublicRules) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVariantes();
    const rtl::TDateTime hoje = rtl::EncodeDate(2024, 3, 5), antes2013 = rtl::EncodeDate(2012, 12, 31);
    struct Caso {
        const char* origem;
        const char* destino;
        int mercadoria;
        rtl::TDateTime data;
        int esperado;
    };
    // SP to BA gives 7 and BA to SP gives 12, so the direction counts. Origins 1, 2, 3 and 8 give
    // 4, but 7 on the last day of 2012, which tests the choice of period. The zeros are the cases
    // without a rate: the same state twice, origin 9, and a date before the first period.
    const Caso casos[] = {
        {"SP", "BA", 0, hoje, 7},  {"SP", "ES", 0, hoje, 7},  {"MG", "RJ", 0, hoje, 12}, {"BA", "SP", 0, hoje, 12},
        {"AM", "PA", 0, hoje, 12}, {"SP", "BA", 1, hoje, 4},  {"SP", "BA", 2, hoje, 4},  {"RS", "SC", 3, hoje, 4},
        {"BA", "SP", 8, hoje, 4},  {"SP", "BA", 6, hoje, 7},  {"SP", "BA", 7, hoje, 7},  {"SP", "BA", 5, hoje, 7},
        {"SP", "BA", 1, antes2013, 7}, {"SP", "SP", 0, hoje, 0}, {"SP", "BA", 9, hoje, 0},
        {"SP", "BA", 0, rtl::EncodeDate(1989, 12, 31), 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AliquotaInterestadual(c.origem, c.destino, c.mercadoria, c.data, &bd), TValorExato(c.esperado))
            << c.origem << c.destino << " " << c.mercadoria;
    // 27 × 26 is 702 ordered pairs, a state with itself left out; two periods make 1404.
    EXPECT_EQ(Valor(bd, "select count(*) from ICMS_INTERESTADUAL"), "1404");   // 27 × 26 pairs, two periods

    // The first two dates are neighbours: nothing on the last day of 2015 and 40 on the next day,
    // which shows that a period counts from its first day.
    const std::pair<rtl::TDateTime, int> partilhas[] = {{rtl::EncodeDate(2015, 12, 31), 0},
                                                        {rtl::EncodeDate(2016, 1, 1), 40},
                                                        {rtl::EncodeDate(2017, 7, 1), 60},
                                                        {rtl::EncodeDate(2018, 12, 31), 80},
                                                        {hoje, 100}};
    for (const auto& [data, esperado] : partilhas)
        EXPECT_EQ(PercentualPartilhaDestino(data, &bd), TValorExato(esperado));
}

TEST(ImpFiscais, DestinationRatesOfAProduct) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVariantes();
    // Rows go in from parents to children, ending with the link between product and rule. "Update
    // or insert" with "matching" lets the test run on a database that already holds them.
    Executar(bd, {"update or insert into SECOES (CODIGO, DESCRICAO) values (901, 'IMP') matching (CODIGO)",
                  "update or insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1) "
                  "matching (UNIDADE)",
                  "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (9901, 'FORN', 0) "
                  "matching (CODIGO)",
                  "update or insert into FORNECEDORES (CODIGO) values (9901) matching (CODIGO)",
                  "update or insert into TRIBUTACOES (CODIGO, ALIQUOTA, FCP) values (9901, 18, 2.5) matching (CODIGO)",
                  "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO) values "
                  "('IMP1', 'PRODUTO', 901, 'UN', 9901) matching (CODIGO)",
                  "update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA, ALIQ_INTERNA, "
                  "REDUCAO_BC_INTERNA) values ('IMP1', 'MG', 9901, 18, 33.33) matching (PRODUTO, UF)"});
    // Starting from 99 shows that the call itself wrote both values.
    TValorExato reducao = 99, fcp = 99;
    EXPECT_EQ(AliquotaInternaDestino("IMP1", "MG", reducao, fcp, &bd), TValorExato(18));
    EXPECT_EQ(reducao, Exato("33.33"));
    EXPECT_EQ(fcp, Exato("2.5"));
    EXPECT_EQ(AliquotaFCPDestino("IMP1", "MG", &bd), Exato("2.5"));
    // There is no row for BA, and the variables still hold 33.33 and 2.5 from the call above, so
    // zeros here prove that they were cleared.
    EXPECT_TRUE(AliquotaInternaDestino("IMP1", "BA", reducao, fcp, &bd).Zero());
    EXPECT_TRUE(reducao.Zero() && fcp.Zero());
    EXPECT_TRUE(AliquotaFCPDestino("IMP1", "BA", &bd).Zero());
}

}  // namespace

namespace {

// A new printer comes with one index per taxed rule and one row per payment
// form; those rows are edited, never added or removed.
TEST(ImpFiscais, ANewPrinterGetsItsIndicesAndPaymentForms) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVariantes();
    Executar(bd, {"delete from IMPFISCAIS",
                  "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA) values (901, 'DINHEIRO ECF', 'DIN') "
                  "matching (CODIGO)"});
    // The expected counts are read from the database, since it may hold rules and payment forms of
    // its own.
    const int taxadas = std::stoi(Valor(bd, "select count(*) from TRIBUTACOES where ST = 'T'"));
    const int formas = std::stoi(Valor(bd, "select count(*) from FORMA_PAGAMENTO"));
    auto dm = teste::NovoModulo<TDMImpFiscais>(bd);
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    // SetText goes through OnSetText, as typing does. "Elgin MFD" is the seventh name and gives 7;
    // an unknown name gives 0, shown as "-".
    t.FieldByName("MODELO")->SetText("Elgin MFD");
    EXPECT_EQ(t.FieldByName("MODELO")->AsInteger(), 7);
    t.FieldByName("MODELO")->SetText("Desconhecida");
    EXPECT_EQ(t.FieldByName("MODELO")->AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("MODELO")->Text(), "-");
    t.FieldByName("MODELO")->SetText("Daruma");
    t.FieldByName("DESCRICAO")->SetAsString("CAIXA 1");
    EXPECT_EQ(t.FieldByName("NR_CAIXA")->AsInteger(), 1);
    ASSERT_EQ(dm->TabelaDetalhe.RecordCount(), taxadas);
    int esperada = 0;
    for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next())
        EXPECT_EQ(dm->TabelaDetalhe.FieldByName("SEQUENCIA")->AsInteger(), ++esperada);
    db::TIBDataSet& fp = dm->dstImpFiscal_FormasPagto;
    ASSERT_EQ(fp.RecordCount(), formas);
    ASSERT_TRUE(fp.Locate("FORMAPAGTO", rtl::Variant(901)));
    EXPECT_EQ(fp.FieldByName("INDICE")->AsInteger(), 901);
    // The filling is over and its flag is off again, so adding a row is refused like removing one.
    EXPECT_THROW(fp.Append(), rtl::EAbort);
    EXPECT_THROW(fp.Delete(), rtl::EAbort);
    EXPECT_EQ(fp.RecordCount(), formas);
    ASSERT_TRUE(dm->Gravar());
    const int id = t.FieldByName("IMPFISCAL_ID")->AsInteger();
    // "Daruma" was stored as 4, and ModeloECF takes one off to match the enum.
    EXPECT_EQ(ModeloECF(id, &bd), meDaruma);
    EXPECT_EQ(Valor(bd, "select count(*) from IMPFISCAL_FORMASPAGTO where IMPFISCAL_ID = " + std::to_string(id)),
              std::to_string(formas));
    EXPECT_EQ(Valor(bd, "select count(*) from IMPFISCAL_TRIBUTACOES where IMPFISCAL_ID = " + std::to_string(id)),
              std::to_string(taxadas));
    EXPECT_LT(ModeloECF(-5, &bd), 0) << "an unknown printer";
}

}  // namespace
