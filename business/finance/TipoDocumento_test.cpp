#include "business/finance/TipoDocumentoDados.h"

#include <gtest/gtest.h>

#include "business/finance/FinanceiroTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/Exception.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

class TiposDocumento : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        Executar(*bd, {"delete from TIPO_DOCUMENTO", "delete from CHEQUES",
                       "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO) values "
                       "(8, 1, 'B', '9876-5', '001') matching (CODIGO)",
                       "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO) values "
                       "(9, 1, 'B', '1111-1', '756') matching (CODIGO)"});
    }
};

TEST_F(TiposDocumento, NextChequeNumberOfAnAccount) {
    EXPECT_EQ(ProximoNumeroCheque(8, bd), 1) << "no cheques yet";
    Executar(*bd, {"insert into CHEQUES (NUMLANCTO, CONTA, NUMCHEQUE, TIPO) values (1, 8, 120, 'E')",
                   "insert into CHEQUES (NUMLANCTO, CONTA, NUMCHEQUE, TIPO) values (2, 8, 123456, 'E')",
                   "insert into CHEQUES (NUMLANCTO, CONTA, NUMCHEQUE, TIPO) values (3, 9, 900000, 'E')"});
    EXPECT_EQ(ProximoNumeroCheque(8, bd), 123457);
    EXPECT_EQ(ProximoNumeroCheque(9, bd), 900001);
    EXPECT_EQ(ProximoNumeroCheque(7, bd), 1);
}

// The account by code or by number fills the other and the bank's name;
// unknown ones are refused; the type is stored with its account.
TEST_F(TiposDocumento, TheAccountByCodeOrNumber) {
    auto dm = teste::NovoModulo<TDMTipoDocumento>(*bd);
    dm->Novo();
    auto& t = dm->TabelaPrincipal;
    EXPECT_EQ(t.FieldByName("DC")->AsString(), "D");
    t.FieldByName("PREFIXO")->SetAsString("ADI");
    t.FieldByName("DESCRICAO")->SetAsString("ADIANTAMENTO");
    t.FieldByName("CONTA")->SetAsInteger(8);
    EXPECT_EQ(t.FieldByName("NUMERO_CONTA")->AsString(), "9876-5");
    EXPECT_EQ(t.FieldByName("DESCRICAO_CONTA")->AsString(), "BANCO DO BRASIL");
    EXPECT_THROW(t.FieldByName("CONTA")->SetAsInteger(777), rtl::Exception);
    t.FieldByName("NUMERO_CONTA")->SetAsString("1111-1");
    EXPECT_EQ(t.FieldByName("CONTA")->AsInteger(), 9);
    EXPECT_EQ(t.FieldByName("DESCRICAO_CONTA")->AsString(), "SICOOB");
    try {
        t.FieldByName("NUMERO_CONTA")->SetAsString("0000-0");
        ADD_FAILURE() << "an unknown number";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Número '0000-0' não cadastrado");
    }
    t.FieldByName("CONTA")->SetAsInteger(99999);
    EXPECT_EQ(t.FieldByName("NUMERO_CONTA")->AsString(), "CAIXA") << "the cash account is offered";
    t.FieldByName("CONTA")->SetAsInteger(8);
    t.FieldByName("DC")->SetAsString("C");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select DC || CONTA || DESCRICAO from TIPO_DOCUMENTO where PREFIXO = 'ADI'"), "C8ADIANTAMENTO");
}

}  // namespace
