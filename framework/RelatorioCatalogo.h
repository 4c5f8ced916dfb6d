#pragma once
// The catalogue of the program's report templates (which delivered file is
// which stored report) and their import at start-up: every catalogued
// template found in the report folder goes into the report store and the
// file is removed, so that every station uses the stored versions.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace db {
class TIBDatabase;
}

namespace quarv {

class TRelatorio {
public:
    TRelatorio(std::string nome, std::string titulo, std::string arquivo)
        : Nome(std::move(nome)), Titulo(std::move(titulo)), Arquivo(std::move(arquivo)) {}
    std::string Nome;     // name in the store, e.g. "RelatorioBase"
    std::string Titulo;   // e.g. "Relatório Base"
    std::string Arquivo;  // file in the report folder, e.g. "RelatorioBase.xml"
    // Appends a copy of the entry to the catalogue.
    void Registrar() const;
};
using TRelatorioArray = std::vector<std::unique_ptr<TRelatorio>>;

const TRelatorioArray& CatalogoRelatorios();
void LiberarCatalogo();

// Machine-wide INI, "Configurações"/"DiretórioRelatórios" (default: the
// program's folder + PastaRelatoriosPadrao()), with a trailing separator.
std::string DiretorioRelatorios();
// The folder beside the program that holds its delivered templates:
// "Relatorios", unless the program names its own (VOVOZEZ's are in
// "RelatoriosVovozez": both programs keep a "RelatorioBase").
std::string& PastaRelatoriosPadrao();

// Imports each catalogued file of the report folder (last entry first) as
// the delivered version. The files stay where they are (the folder is the
// installation's, and every database of the station imports from it): a
// template the store already holds as delivered is not written again. A
// template that fails is logged; the others go on. Nothing without an open
// connection (null: the main one). Returns the number of catalogued files
// the store now holds as delivered. Each step is told to `aviso` (default:
// the splash's status line).
using TAvisoImportacao = std::function<void(const std::string&)>;
int ImportarRelatoriosPasta(db::TIBDatabase* bd = nullptr, const TAvisoImportacao& aviso = {});

}  // namespace quarv
