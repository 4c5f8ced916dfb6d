#pragma once
// For the transport-document tests. Include only from *_test.cpp files.
#include <string>

#include "framework/CadastroTeste.h"

namespace quarv::teste {

inline void ConfigurarChave(db::TIBDatabase& bd, const std::string& chave, const std::string& valor, int tipo = 4) {
    Executar(bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('" + chave + "', " +
                  std::to_string(tipo) + ", '" + valor + "') matching (NOME)"});
}

}  // namespace quarv::teste
