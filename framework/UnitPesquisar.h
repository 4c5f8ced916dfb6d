#pragma once
// The search window: finds records of a register by a chosen field, shows
// them in a grid with highlighted rows and fields, sorts them by a column,
// exports them, and hands the chosen record(s) back to the caller.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Variant.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

namespace db {
class TDataSet;
class TIBDatabase;
}  // namespace db

namespace quarv {

// A rule that paints the rows whose field compares with a value; with
// Esconder the rule only paints and shows no entry in the legend.
struct TRegistroDestacado {
    std::string Campo;
    rtl::Variant Valor;
    uint8_t Operador = 0;
    ui::TColor Cor = 0;
    std::string Legenda;
    bool Esconder = false;
};
using TRegistrosDestacados = std::vector<TRegistroDestacado>;
// Fields shown in bold in the grid.
using TCampoDestacadoArray = std::vector<std::string>;
// (field position, maximum length) of the search text for that field.
using TTamanhosPesquisa = std::vector<std::pair<int, int>>;

class TFormPesquisar : public ui::TForm {
public:
    TFormPesquisar(ui::TComponent* owner, const std::string& nomeBaseDados, db::TIBDatabase* bd);
    ~TFormPesquisar() override;

    void Configurar(db::TDataSet* tabela, const std::string& sqlPesquisa, bool multipla,
                    const std::string& ordem, bool pesquisaAutomatica,
                    const TCampoDestacadoArray& camposDestacados, const TTamanhosPesquisa& tamanhos,
                    const TRegistrosDestacados& registrosDestacados, std::string* sqlResultado,
                    const std::string& nomeTela);
    // For a search started with a criterion typed elsewhere: field preselected
    // (by field name) and text.
    void DefinirPesquisaInicial(const std::string& nomeCampo, const std::string& texto);

private:
    std::string nomeBaseDados_;
    db::TIBDatabase* bd_ = nullptr;
};

}  // namespace quarv
