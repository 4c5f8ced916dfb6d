/*
 * Gives the bank tests a finance database with their own records added once, and a fixture that
 * signs a user in. BaseBanco prepares the database on first use and hands out the same one
 * afterwards, so rows changed by one test are seen by the next unless that test resets them.
 */
#pragma once
// The bank operations' tests: the finance database with three bank
// accounts (Banco do Brasil 12345, Caixa 55555 and Sicoob 9876), a creditor
// and an employee who logs in.
#include <string>

#include "business/finance/FinanceiroTeste.h"
#include "common/Usuario.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace quarv::teste {

// The same codes are written as plain numbers in the SQL of CadastrosBanco; change both together.
constexpr int kContaBB = 21, kContaCEF = 22, kContaSicoob = 23;

// Each statement updates the row when its key exists, so running it on a database that already has
// these records does no harm.
inline void CadastrosBanco(db::TIBDatabase& bd) {
    Executar(bd, {"update or insert into BANCOS (NUMBANCO, NOME) values ('104', 'CAIXA ECONOMICA') matching (NUMBANCO)",
                  "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO, DESCRICAO) values "
                  "(21, 1, 'B', '12345', '001', 'CONTA BB') matching (CODIGO)",
                  "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO, DESCRICAO) values "
                  "(22, 1, 'B', '55555', '104', 'CONTA CAIXA') matching (CODIGO)",
                  "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO, DESCRICAO) values "
                  "(23, 1, 'B', '9876', '756', 'CONTA SICOOB') matching (CODIGO)",
                  "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL) values "
                  "(77, 'F', 'OPERADOR SETE') matching (CODIGO)",
                  "update or insert into FUNCIONARIOS (CODIGO, MATRICULA, USUARIO, MASTER) values "
                  "(77, 'SETE', 'S', 0) matching (CODIGO)"});
}

inline db::TIBDatabase& BaseBanco() {
    db::TIBDatabase& bd = BaseFinanceiro();
    static bool preparada = false;
    if (!preparada) {
        CadastrosBanco(bd);
        preparada = true;
    }
    return bd;
}

inline rtl::Currency Reais(const char* t) { return rtl::StrToCurr(t); }

inline std::string SqlData(rtl::TDateTime d) { return "'" + rtl::FormatDateTime("yyyy-mm-dd", d) + "'"; }

// Usuario is global: SetUp keeps a copy before making employee 77 a master user, and TearDown puts
// the copy back for the tests that follow.
class TesteBanco : public TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        bd = &BaseBanco();
        usuarioAntes = Usuario;
        Usuario.Codigo = 77;
        Usuario.Master = 1;
    }
    void TearDown() override {
        Usuario = usuarioAntes;
        TesteFinanceiro::TearDown();
    }
    TUsuario usuarioAntes;
};

}  // namespace quarv::teste
