#pragma once
// The list of a lot or shipment window as a register of the framework: its
// rows read from the own database, searched in the search window and
// narrowed in the filter window like any register's, the chosen rows
// becoming the window's list.
#include <string>
#include <utility>
#include <vector>

#include "framework/DadosMCadastro.h"

namespace quarv::vovozez {

// A column of the list: its name, its type in the compact form of
// AdicionarCamposLista ("i", "d", "s120", "n2", "f"), its caption and its
// display format (none: the type's).
struct TColunaLista {
    const char* Nome;
    const char* Tipo;
    const char* Rotulo;
    const char* Formato = nullptr;
};

class TDMListaMinerio : public TDMCadastro {
public:
    // Tabela: the table read ("ENTRADA", "EMBARQUE"); Condicao: the rows the
    // window deals with ("SITUACAO = 0"; empty: all); Ordem: the list's order.
    TDMListaMinerio(ui::TComponent* AOwner, std::string Tabela, std::vector<TColunaLista> Colunas,
                    std::string Condicao, std::string Ordem);
    std::string GetSQLPrincipal() override;

    // Every row of the window.
    void Todos();
    // The rows again as last chosen: the filter's, the search's, or all.
    void Reler();
    // The search window; true when rows were chosen (they become the list).
    bool PesquisarLista();
    // The filter window; true when a filter was applied.
    bool FiltrarLista(ui::TComponent* Dono);

private:
    std::string tabela_, condicao_, ordem_;
    std::vector<TColunaLista> colunas_;
    enum class TModo { Todos, Pesquisa, Filtro } modo_ = TModo::Todos;
};

// The shipments, newest first: the shipment window's list and the
// shipment lookups of the report selections.
TDMListaMinerio* NovaListaEmbarques(ui::TComponent* Dono);

}  // namespace quarv::vovozez
