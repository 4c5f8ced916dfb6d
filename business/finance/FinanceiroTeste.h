#pragma once
// The database of the finance tests: made once per test program from the
// schema, with two people, a bank and a client class.
#include <string>

#include "framework/CadastroTeste.h"
#include "platform/rtl/Format.h"
#include "platform/ui/UiTest.h"

namespace quarv::teste {

// Two people, two banks and a client class, on any database.
inline void CadastrosFinanceiro(db::TIBDatabase& bd) {
    Executar(bd, {"insert into BANCOS (NUMBANCO, NOME) values ('001', 'BANCO DO BRASIL')",
                  "insert into BANCOS (NUMBANCO, NOME) values ('756', 'SICOOB')",
                  "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, TIPO_PESSOA) values "
                  "(501, 'CLIENTE UM', '111.444.777-35', 'F')",
                  "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, TIPO_PESSOA) values "
                  "(502, 'FORNECEDOR DOIS', '11.222.333/0001-81', 'J')",
                  "update or insert into CLASSESCLI (CODIGO, DESCRICAO, MULTA_ATRASO, TAXAJUROS, CARENCIA) values "
                  "(1, 'PADRÃO', 2, 3, 5) matching (CODIGO)",
                  "insert into CLIENTES (CODIGO, CLASSE, LIMITE) values (501, 1, 0)"});
}

inline db::TIBDatabase& BaseFinanceiro() {
    db::TIBDatabase& bd = BaseCadastro();
    static bool preparada = false;
    if (!preparada) {
        CadastrosFinanceiro(bd);
        preparada = true;
    }
    return bd;
}

class TesteFinanceiro : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        bd = &BaseFinanceiro();
    }
    std::string Texto(const std::string& sql) { return Valor(*bd, sql); }
    db::TIBDatabase* bd = nullptr;
};

}  // namespace quarv::teste
