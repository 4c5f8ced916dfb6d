/*
 * Connects purchases to the rest of the program by registration, so that other screens reach it
 * through an interface or a window name without including its classes. `RegistrarCompras` hands
 * over one service object and then registers the type names, the windows and the selections, and
 * the service methods pass their calls on to the purchases classes.
 */
#include "business/purchases/ServicosCompras.h"

#include "business/purchases/DFeDestinados.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/DevolucaoFornecedorForm.h"
#include "business/purchases/SelecoesCompras.h"
#include "business/purchases/HistoricoEntradasProdutoForm.h"
#include "business/purchases/TiposEntrada.h"
#include "business/purchases/UnitCompras.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/AbrirCadastro.h"
#include "framework/InterfacesCompras.h"
#include "platform/ui/Forms.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

namespace {

// What the other subsystems ask of purchases.
class TServicosCompras : public IServicosCompras {
public:
    void ConsultarDocumentosDestinados(TDocumentoDestinado tipo, db::TIBDatabase& bd) override {
        ConsultarDFeDestinados(tipo, bd);
    }
    void AvisarDocumentosNaoManifestados() override {
        // Without a data module or a connection no notice is given, so the call may come before
        // the database is open.
        if (DMDados && DMDados->Conectado()) NotificarDFeNaoManifestados(&DMDados->BDDados);
    }
    TDMCadastro* CriarDMCompras(ui::TComponent* dono, db::TIBDatabase* bd) override {
        return ui::New<TDMCompras>(dono, bd);
    }
    ui::TFrame* CriarFrameFiltroFornecedor(ui::TComponent* dono, int* fornecedor) override {
        auto* f = new TframeFiltroFornecedor(dono);
        f->SetVariavel(fornecedor);
        return f;
    }
    void LimparFiltroFornecedor(ui::TFrame& frame) override {
        // A frame of another kind is left as it is.
        if (auto* f = dynamic_cast<TframeFiltroFornecedor*>(&frame)) f->Limpar();
    }
};

}  // namespace

void RegistrarCompras() {
    // Static, because the registry is given only its address and uses it after this function has
    // returned.
    static TServicosCompras servicos;
    RegistrarServicosCompras(&servicos);
    RegistrarTiposEntrada();
    RegistrarHistoricoEntradasProduto();
    RegistrarTela<TFormCompras>("EntradasCompras1");
    RegistrarTelaDevolucaoFornecedor();
    RegistrarSelecoesCompras();
    // A return entry built by another screen, completed in the window.
    RegistrarCadastroModulo("EntradasCompras1", [](TDMCadastro& dm, bool fechar) {
        AbrirFormCadastro<TFormCompras>(&dm, true, fechar, true);
    });
}

}  // namespace quarv
