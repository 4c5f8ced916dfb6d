#pragma once
// How a document asks one serial number (or lot) of one of its lines: the
// product's flags and the "Seriação" dialog in choosing mode, reached without
// the dialog's own header.
#include <string>

namespace db {
class TIBDatabase;
}  // namespace db

namespace quarv {

// What a choosing document knows of its line.
struct TPedidoSeriacao {
    std::string Produto, NumeroSerie, Descricao;
    int Visualizacao = 0;        // 0 form, 1 grid
    bool SelecionarPrimeiro = false;   // no serial yet: suggest the first one
    bool MostrarDisponivel = false;
    db::TIBDatabase* BancoDados = nullptr;
};
// Product flags of the serial dialog: vehicle, vaccine, weapon; false when
// the product does not control serials (nothing is asked then).
struct TProdutoSeriado {
    bool Seriacao = false, Veiculo = false, Vacina = false, Armamento = false;
};
TProdutoSeriado LerProdutoSeriado(const std::string& Produto, db::TIBDatabase* BancoDados = nullptr);
// The dialog in choosing mode for the line; true with the serial chosen.
bool SolicitarSeriacao(const TPedidoSeriacao& Pedido, std::string& NumeroSerie);

}  // namespace quarv
