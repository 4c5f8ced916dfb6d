#pragma once
// Lookups over the cities register (CIDADES) used by address editing and by
// document imports.
#include <string>

namespace db {
class TIBDatabase;
}

namespace quarv {

// CODIGO of the city with that name and UF, on a transaction of its own on
// the connection (the main one when null); 0 when there is none.
int CodigoCidade(const std::string& Cidade, const std::string& UF, db::TIBDatabase* BancoDados = nullptr);

}  // namespace quarv
