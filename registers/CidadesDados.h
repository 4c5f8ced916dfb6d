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
// The IBGE code of the city as decimal text when its country is Brazil
// (1058), "9999999" for a city abroad, empty when there is no such city.
std::string IBGEPaisDaCidade(int CodigoCidade, db::TIBDatabase* BancoDados = nullptr);
// The same for the city of that name and UF.
std::string IBGEPaisPorNome(const std::string& Cidade, const std::string& UF, db::TIBDatabase* BancoDados = nullptr);

}  // namespace quarv
