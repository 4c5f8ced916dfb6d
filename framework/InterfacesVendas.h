#pragma once
// Sales and services, as the core and the register framework use them.
#include <vector>

#include "framework/Interfaces.h"

namespace quarv {

class IServicosVendas {
public:
    virtual ~IServicosVendas() = default;
    // The sales register module (VENDAS: NUMERO, CLIENTE, DATA, TIPO "V"
    // for a sale), owned by dono; internal mode when modoInterno.
    virtual TDMCadastro* CriarDMVendas(ui::TComponent* dono, db::TIBDatabase* bd, bool modoInterno) = 0;
    // The transfers register ("Tr&ansferências/remessas..."), owned by dono.
    virtual TDMCadastro* CriarDMTransferencias(ui::TComponent* dono, db::TIBDatabase* bd) = 0;
    // The sales modules open now (the main window reads their state, order
    // number, seller and client balance).
    virtual std::vector<TDMCadastro*> ModulosVendasAbertos() = 0;
    // On the event "sessao": each open sales module whose sale is in edit
    // writes its order's lock key "vendas.edicao_pedido.%d" with the current
    // access number again.
    virtual void ReafirmarBloqueiosPedidos() = 0;
    // After every login: each open sales module masks the client balance
    // for a user neither Master nor allowed to see the financial history,
    // and, when "vendas.atualizar_vendedor_ao_trocar_usuario" is on, a sale
    // in edit or insert of the sales form takes the new user as its seller.
    virtual void AplicarRestricoesVenda() = 0;
    virtual void AtualizarVendedorVenda() = 0;
    // The contract of a client (origem: 0 per client, 1 sale, 2 service
    // order; tipo: 0 text printer, 1 report); nothing when nothing matches.
    virtual void ImprimirContratoCliente(int origem, int cliente, int documento, bool visualizar, int tipo) = 0;
};

// Registered by the sales subsystem at start-up (null: not available).
void RegistrarServicosVendas(IServicosVendas* servicos);
IServicosVendas& ServicosVendas();
bool ServicosVendasDisponiveis();

// Register forms offered while their main-menu item is visible.
const TTela* ClasseFormVendas();     // SadasVendas1 ("Saídas/&vendas...")
const TTela* ClasseFormEntregas();   // Entregas2 ("&Entregas..")
const TTela* ClasseFormTrocas();     // rocas1 ("&Trocas...")

}  // namespace quarv
