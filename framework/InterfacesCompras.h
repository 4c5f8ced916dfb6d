#pragma once
// Purchases, as the core and the register framework use them.
#include <functional>
#include <string>

#include "framework/Interfaces.h"

namespace quarv {

// The kinds of fiscal documents addressed to the company that the
// background tasks look for.
enum class TDocumentoDestinado { NFe, CTe, MDFe };

class IServicosCompras {
public:
    virtual ~IServicosCompras() = default;
    // One distribution check of the documents of the kind addressed to the
    // company, on the background task's own connection (not the main one).
    virtual void ConsultarDocumentosDestinados(TDocumentoDestinado tipo, db::TIBDatabase& bd) = 0;
    // The notice of received documents still without a definitive
    // manifestation (main thread, main connection), for a user who sees the
    // purchase entries.
    virtual void AvisarDocumentosNaoManifestados() = 0;
    // The purchases register module, owned by dono.
    virtual TDMCadastro* CriarDMCompras(ui::TComponent* dono, db::TIBDatabase* bd) = 0;
    // The supplier filter frame ("Fornecedor:"); it keeps *fornecedor equal
    // to the chosen supplier code (0 = none) while it lives.
    virtual ui::TFrame* CriarFrameFiltroFornecedor(ui::TComponent* dono, int* fornecedor) = 0;
    virtual void LimparFiltroFornecedor(ui::TFrame& frame) = 0;
};

void RegistrarServicosCompras(IServicosCompras* servicos);
IServicosCompras& ServicosCompras();
bool ServicosComprasDisponiveis();

// The purchases register ("Entradas/Compras"), item EntradasCompras1.
const TTela* ClasseFormCompras();

// The name of a purchase entry type code ("CP" -> "Compra"), registered by
// the purchases subsystem at start-up; empty for an unknown code or before.
void RegistrarNomeTipoEntrada(std::function<std::string(const std::string& Codigo)> Nome);
std::string NomeTipoEntrada(const std::string& Codigo);

}  // namespace quarv
