// Sicoob's standard-0 boletos hold their nosso número without its last
// digit: a returned number finds such a boleto by that number ÷ 10, unless a
// standard-1 boleto of the same account and carteira holds the whole number.
#include <gtest/gtest.h>

#include "business/boleto/TratarRetornoDados.h"
#include "business/finance/FinanceiroTeste.h"
#include "common/UnitDados.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Works on one Sicoob account, 30, with one standard-0 boleto, 31, open (SITUACAO 0) under the
// number 1234. Each test feeds returned rows straight into the title list and runs them, so no
// return file is involved.
class RetornoSicoob : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
        // The tables are emptied with the remittance rows first and the boletos last, so
        // Situacoes() lists no boleto but those the test put in.
        Executar(*bd, {"delete from REMESSA_BOLETOS", "delete from REMESSA", "delete from BOLETOS_RECEBER",
                       "delete from BOLETOS_BANCARIOS",
                       "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO, DESCRICAO) values "
                       "(30, 1, 'B', '3030', '756', 'SICOOB') matching (CODIGO)",
                       "insert into BOLETOS_BANCARIOS (ID, DATA_VENCIMENTO, NUMERO_DOCUMENTO, NOSSO_NUMERO, CONTA, "
                       "CARTEIRA, PADRAO_CARTEIRA, CONVENIO, VALOR_DOCUMENTO, SACADO, LOCAL_PAGAMENTO, SITUACAO) "
                       "values (31, '2024-05-20', 'S0', 1234, 30, '1', 0, '', 10, 501, 'QUALQUER BANCO', 0)"});
    }
    void TearDown() override {
        // Unregistered before the base class tears down, since the registered function hands out a
        // pointer to its database.
        RegistrarBancoPrincipal({});
        TesteFinanceiro::TearDown();
    }
    // One "Registrado" row of the returned number, run on account 30.
    void Registrar(TDMTratarRetorno& dm, int64_t nossoNumero) {
        db::TClientDataSet& s = dm.cdsTitulos;
        // The list is emptied first, so a second call in the same test runs its own row and not
        // the earlier one again.
        dm.LimparTitulos();
        s.Append();
        s.FieldByName("ACAO")->SetAsInteger(1);
        s.FieldByName("DOCUMENTO")->SetAsString("S");
        s.FieldByName("ACAO_TRATAMENTO")->SetAsInteger(atRegistrado);
        s.FieldByName("NOSSO_NUMERO")->SetAsLargeInt(nossoNumero);
        s.FieldByName("CARTEIRA")->SetAsString("1");
        s.Post();
        dm.Processar(30);
    }
    // Every boleto as ID:SITUACAO in ID order, such as "31:0 32:1"; the inner select sets the
    // order in which list() joins them.
    std::string Situacoes() {
        return teste::Valor(*bd, "select list(ID || ':' || SITUACAO, ' ') from (select * from BOLETOS_BANCARIOS order by ID)");
    }
};

TEST_F(RetornoSicoob, PadraoZeroPeloNumeroSemODigito) {
    TDMTratarRetorno dm(bd);
    // 12345 ÷ 10 = 1234, with the last digit dropped, which is boleto 31: it goes from 0 to 1.
    Registrar(dm, 12345);
    EXPECT_EQ(Situacoes(), "31:1");
    // Boleto 31 is opened again and 32 holds the whole 12345 under standard 1, so the same
    // returned number now has two candidates: 32 must take it and 31 stay at 0.
    Executar(*bd, {"update BOLETOS_BANCARIOS set SITUACAO = 0",
                   "insert into BOLETOS_BANCARIOS (ID, DATA_VENCIMENTO, NUMERO_DOCUMENTO, NOSSO_NUMERO, CONTA, "
                   "CARTEIRA, PADRAO_CARTEIRA, CONVENIO, VALOR_DOCUMENTO, SACADO, LOCAL_PAGAMENTO, SITUACAO) values "
                   "(32, '2024-05-20', 'S1', 12345, 30, '1', 1, '', 10, 501, 'QUALQUER BANCO', 0)"});
    Registrar(dm, 12345);
    EXPECT_EQ(Situacoes(), "31:0 32:1");
}

}  // namespace
