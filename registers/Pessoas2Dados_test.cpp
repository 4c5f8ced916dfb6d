/*
 * Checks who the people look-up finds under its option and the user's rights, and how it reads
 * balances and agreement situations. The rows use codes 990300 to 990302, removed before and after
 * each test. Most checks change a right or a row and then search again through the same module, so
 * they also show that nothing stale is kept.
 */
#include "registers/Pessoas2Dados.h"

#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"
#include "registers/PessoasTeste.h"

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;

namespace {

class Pessoas2 : public teste::CadastroPessoas {
protected:
    void SetUp() override {
        CadastroPessoas::SetUp();
        // Rows left by an interrupted run would clash with the inserts below, so they are removed
        // first.
        Limpar();
        Executar(*bd, {"insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) values "
                       "(990300, 'F', 'P2 ATIVA', 0)",
                       "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) values "
                       "(990301, 'F', 'P2 INATIVA', 1)",
                       "insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) values "
                       "(990302, 'J', 'P2 CLIENTE ALHEIO', 0)",
                       "update or insert into CLASSESCLI (CODIGO, DESCRICAO) values (1, 'VAREJO') matching (CODIGO)",
                       "insert into CLIENTES (CODIGO, CLASSE, PADFUNCIONARIO) values (990302, 1, null)"});
    }
    void TearDown() override {
        Limpar();
        CadastroPessoas::TearDown();
    }
    void Limpar() {
        // Rows that refer to a person are deleted before the person itself.
        Executar(*bd, {"delete from FICHA_PESSOA where PESSOA between 990300 and 990302",
                       "delete from CONVENIO where CODIGO between 990300 and 990302",
                       "delete from CLIENTES where CODIGO between 990300 and 990302",
                       "delete from PESSOAS where CODIGO between 990300 and 990302"});
    }
    bool Acha(TDMPessoas2& dm, int codigo) { return dm.Localizar("CODIGO", std::to_string(codigo)); }
};

TEST_F(Pessoas2, EveryoneUnlessHiddenByOptionOrByTheSellersRight) {
    auto dm = Modulo<TDMPessoas2>();
    EXPECT_TRUE(Acha(*dm, 990300));
    EXPECT_TRUE(Acha(*dm, 990301)) << "inactive people are shown by default";
    EXPECT_TRUE(Acha(*dm, 990302));
    dm->SetMostrarInativos(false);
    EXPECT_FALSE(Acha(*dm, 990301));
    EXPECT_TRUE(Acha(*dm, 990300));

    Usuario.Master = 0;
    Usuario.ConsultarOutrosClientes = 0;
    EXPECT_TRUE(Acha(*dm, 990300)) << "not a client";
    EXPECT_FALSE(Acha(*dm, 990302)) << "another seller's client";
    // This holds only while the test user's code is 1, as the filter compares PADFUNCIONARIO with
    // Usuario.Codigo.
    Executar(*bd, {"update CLIENTES set PADFUNCIONARIO = 1 where CODIGO = 990302"});
    EXPECT_TRUE(Acha(*dm, 990302)) << "the user's own client";
    Usuario.ConsultarOutrosClientes = 1;
    // With no seller on the client again, only the right can let it be found.
    Executar(*bd, {"update CLIENTES set PADFUNCIONARIO = null where CODIGO = 990302"});
    EXPECT_TRUE(Acha(*dm, 990302));
}

TEST_F(Pessoas2, TheBalanceIsReadAgainAndTheAgreementSituationFound) {
    auto dm = Modulo<TDMPessoas2>();
    ASSERT_TRUE(Acha(*dm, 990300));
    EXPECT_EQ(dm->SaldoEm(0), Currency());
    EXPECT_EQ(dm->GetSituacaoPromocional(), -1) << "no agreement row";
    // One credit of 35 dated 10 February: the balance of the 9th must leave it out and that of the
    // 10th must include it.
    Executar(*bd, {"insert into FICHA_PESSOA (NUMLANCTO, DATA, NUMDOC, PESSOA, HISTORICO, DC, VALOR) values "
                   "(gen_id(GEN_FICHA_PESSOA_NUMLANCTO, 1), '2027-02-10', 'F1', 990300, 'ADIANTAMENTO', 'C', 35)",
                   "insert into CONVENIO (CODIGO, SITUACAO_PROMOCIONAL) values (990300, 2)"});
    EXPECT_EQ(dm->SaldoEm(0), Currency(35)) << "the stored balance, read again";
    EXPECT_EQ(dm->SaldoEm(rtl::EncodeDate(2027, 2, 9)), Currency());
    EXPECT_EQ(dm->SaldoEm(rtl::EncodeDate(2027, 2, 10)), Currency(35));
    EXPECT_EQ(dm->GetSituacaoPromocional(), 2);
    // The row still exists here, so this covers the null case apart from the missing row tested
    // above.
    Executar(*bd, {"update CONVENIO set SITUACAO_PROMOCIONAL = null where CODIGO = 990300"});
    EXPECT_EQ(dm->GetSituacaoPromocional(), -1);
}

}  // namespace
