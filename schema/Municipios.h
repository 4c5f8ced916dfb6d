#pragma once
// The Brazilian municipalities (IBGE code, name, state) shipped with the
// program (data/referencia/municipios-ibge-siafi.csv), loaded into the
// cities register of new databases and merged into older ones.
#include <string>
#include <string_view>
#include <vector>

namespace db {
class TIBDatabase;
class TIBTransaction;
}  // namespace db

namespace quarv {

struct TMunicipio {
    int IBGE = 0;
    std::string Nome;
    std::string UF;
};

// The data file as compiled in.
std::string_view TextoMunicipios();
// Its rows, in the file's order.
const std::vector<TMunicipio>& Municipios();
// The state letters of an IBGE state code (35 -> "SP"); "" when unknown.
std::string UFDoCodigoIBGE(int codigoUF);

// Inserts every municipality whose IBGE code no row of CIDADES has, with
// country 1058 and a code from GEN_CIDADES_CODIGO; rows already there are
// left as they are. Returns the number inserted.
int CarregarMunicipios(db::TIBDatabase& bd, db::TIBTransaction& tr);

}  // namespace quarv
