#pragma once
// The fixture of the products tests: the program's folders in a temporary
// folder, the framework's test database with the reference rows a product
// needs, and a master user while the test runs.
#include <memory>
#include <set>

#include "common/PastasTeste.h"
#include "common/Usuario.h"
#include "framework/VariantesTeste.h"
#include "platform/ui/UiTest.h"

namespace quarv::teste {

// A section (1 "GERAL"), units UN, CX (12) and KG, the supplier 7001, the tax
// rule 1 (ICMS 18 %), the price tables 1 (active) and 2 (inactive), other
// price tables on with two sale decimals; the automatic GTIN query off.
inline void ReferenciasProdutos(db::TIBDatabase& bd) {
    // Once per database (a test program may keep more than one).
    static std::set<const db::TIBDatabase*> feitas;
    if (!feitas.insert(&bd).second) return;
    Executar(bd, {"insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL')",
                  "insert into SECOES (CODIGO, DESCRICAO) values (5, 'FERRAGENS')",
                  "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1)",
                  "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('CX', 'CAIXA', 12)",
                  "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('PC', 'PECA', 1)",
                  "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (7001, 'FORNECEDOR UM', 0)",
                  "insert into FORNECEDORES (CODIGO) values (7001)",
                  "insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) values "
                  "(1, '1', '0', '00', 18)",
                  "insert into PRECOS (CODIGO, DESCRICAO, SITUACAO) values (1, 'ATACADO', 0)",
                  "insert into PRECOS (CODIGO, DESCRICAO, SITUACAO) values (2, 'ANTIGA', 1)",
                  "update PARAMETROS set USARPRECOS = 'S', DECFIXOPVENDA = 2",
                  // No test reaches the tax authorities: the GTIN tests
                  // query their own server.
                  "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                  "('produtos.consultar_gtin_automatico', 1, '0') matching (NOME)"});
}

// The same folders, database and master user for a fixture of another kind
// (the real windows' tests), while it lives.
struct TAmbienteProdutos {
    TPastasTemporarias pastas;
    db::TIBDatabase& bd = BaseVariantes();
    TUsuario antes = Usuario;
    TAmbienteProdutos() {
        ReferenciasProdutos(bd);
        Usuario.Codigo = 1;
        Usuario.Master = 1;
    }
    ~TAmbienteProdutos() { Usuario = antes; }
};

class TesteProdutos : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        pastas = std::make_unique<TPastasTemporarias>();
        bd = &BaseVariantes();
        ReferenciasProdutos(*bd);
        antes = Usuario;
        Usuario.Codigo = 1;
        Usuario.Master = 1;
    }
    void TearDown() override {
        Usuario = antes;
        ui::UiTest::TearDown();
        pastas.reset();
    }
    std::unique_ptr<TPastasTemporarias> pastas;
    db::TIBDatabase* bd = nullptr;
    TUsuario antes;
};

}  // namespace quarv::teste
