#include "framework/UnitPesquisar.h"

namespace quarv {

TFormPesquisar::TFormPesquisar(ui::TComponent* owner, const std::string& nomeBaseDados, db::TIBDatabase* bd)
    : ui::TForm(owner), nomeBaseDados_(nomeBaseDados), bd_(bd) {}

TFormPesquisar::~TFormPesquisar() = default;

void TFormPesquisar::Configurar(db::TDataSet*, const std::string&, bool, const std::string&, bool,
                                const TCampoDestacadoArray&, const TTamanhosPesquisa&,
                                const TRegistrosDestacados&, std::string*, const std::string&) {}

void TFormPesquisar::DefinirPesquisaInicial(const std::string&, const std::string&) {}

}  // namespace quarv
