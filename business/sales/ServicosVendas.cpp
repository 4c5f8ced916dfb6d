// The sale services the core and the register framework reach through
// their interface: the sale module, the open modules and their locks.
#include "business/sales/VendasForm.h"

#include <algorithm>

#include "business/sales/ImpressaoContrato.h"
#include "business/sales/TransferenciasDados.h"
#include "business/sales/VendasDados.h"
#include "common/Parametro.h"
#include "common/Usuario.h"
#include "framework/InterfacesVendas.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace quarv {

namespace {

class TServicosVendas : public IServicosVendas {
public:
    TDMCadastro* CriarDMVendas(ui::TComponent* dono, db::TIBDatabase* bd, bool modoInterno) override {
        return ui::New<TDMVendas>(dono, bd, modoInterno);
    }
    TDMCadastro* CriarDMTransferencias(ui::TComponent* dono, db::TIBDatabase* bd) override {
        return ui::New<TDMTransferencias>(dono, bd);
    }
    std::vector<TDMCadastro*> ModulosVendasAbertos() override {
        std::vector<TDMCadastro*> r;
        for (TDMVendas* m : ModulosVendas()) r.push_back(m);
        return r;
    }
    // Each open sale module renews its own lock key on "sessao" (through
    // the module registry of the core); nothing more to write here.
    void ReafirmarBloqueiosPedidos() override {}
    void AplicarRestricoesVenda() override {
        for (TDMVendas* m : ModulosVendas()) m->AplicarRestricoesVenda();
    }
    // After a login: the sale in edit of each open sale window takes the new
    // user as its seller, where the shop chose so.
    void AtualizarVendedorVenda() override {
        for (int i = 0; i < ui::Screen().FormCount(); ++i) {
            auto* f = dynamic_cast<TFormVendas*>(ui::Screen().Forms(i));
            TDMVendas* d = f ? f->DMVendas() : nullptr;
            if (!d || !d->CabecalhoEmEdicao() ||
                !LerConfiguracaoBool("vendas.atualizar_vendedor_ao_trocar_usuario", false, false, d->FBancoDados))
                continue;
            try {
                d->AtualizarVendedorVenda();
            } catch (const std::exception& e) {
                ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
            }
        }
    }
    void ImprimirContratoCliente(int origem, int cliente, int documento, bool visualizar, int tipo) override {
        if (origem == tcContratoPedido) ImprimirContratoDaVenda(documento, tipo, visualizar);
        else ImprimirContrato(origem, cliente, documento, visualizar, tipo);
    }
};

}  // namespace

void RegistrarServicosVendasModulo() {
    static TServicosVendas servicos;
    RegistrarServicosVendas(&servicos);
}

}  // namespace quarv
