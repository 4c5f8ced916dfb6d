#pragma once
// For the tests of the search window, the change history and the export:
// the schema database of the tests with a small register table, made on first use.
// Include only from *_test.cpp files.
#include <string>

#include "common/BaseTesteParametros.h"
#include "common/TransacaoPropria.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"

namespace quarv::teste {

// Runs statements on a transaction of their own, committed at the end.
inline void ExecutarSQL(db::TIBDatabase& bd, std::initializer_list<const char*> comandos) {
    db::test::ExecuteStatements(bd, {comandos.begin(), comandos.end()});
}

// TESTE_PESQUISA, keyed by CODIGO and SERIE, one column of each kind a
// search handles.
inline db::TIBDatabase& BasePesquisa() {
    db::TIBDatabase& bd = BaseParametros();
    static bool criada = false;
    if (!criada) {
        criada = true;
        ExecutarSQL(bd, {"create table TESTE_PESQUISA (CODIGO integer not null, SERIE varchar(5) not null, "
                         "NOME varchar(60), VALOR numeric(15,2), DATA date, DATAHORA timestamp, "
                         "OBS blob sub_type text, SITUACAO integer, primary key (CODIGO, SERIE))"});
        ExecutarSQL(bd, {
            "insert into TESTE_PESQUISA values (1, 'A', 'Ana Souza', 10.50, '2026-01-10', '2026-01-10 08:30:00', "
            "'primeira linha' || ascii_char(13) || ascii_char(10) || 'segunda', 0)",
            "insert into TESTE_PESQUISA values (2, 'A', 'ANTONIO Lima', 20.00, '2026-02-01', '2026-02-01 00:00:00', "
            "null, 1)",
            "insert into TESTE_PESQUISA values (3, 'B', 'Beatriz', 30.25, '2026-02-01', '2026-02-01 14:00:00', null, 2)",
            "insert into TESTE_PESQUISA values (4, 'O''K', 'Bruno O''Neil', null, null, null, null, 0)",
            "insert into TESTE_PESQUISA values (5, 'A', 'Carla 100% certa', 5.00, '2026-03-05', "
            "'2026-03-05 10:00:00', null, 1)",
        });
    }
    return bd;
}

inline const char* SqlTestePesquisa() {
    return "select T.CODIGO, T.SERIE, T.NOME, T.VALOR, T.DATA, T.DATAHORA, T.OBS, T.SITUACAO\n"
           "from TESTE_PESQUISA T";
}

}  // namespace quarv::teste
