/*
 * Gives the program its access point to the sales services. ServicosVendas() hands out the
 * registered implementation, or the default one below while there is none. With that default,
 * creating a module or printing a contract raises an exception that names the subject, while calls
 * about open modules find none and do nothing.
 */
#include "framework/InterfacesVendas.h"

namespace quarv {

namespace {

constexpr const char* kVendas = "Vendas e serviços";

class TVendasIndisponiveis : public IServicosVendas {
public:
    TDMCadastro* CriarDMVendas(ui::TComponent*, db::TIBDatabase*, bool) override { ServicoIndisponivel(kVendas); }
    TDMCadastro* CriarDMTransferencias(ui::TComponent*, db::TIBDatabase*) override { ServicoIndisponivel(kVendas); }
    std::vector<TDMCadastro*> ModulosVendasAbertos() override { return {}; }   // none can be open
    void ReafirmarBloqueiosPedidos() override {}
    void AplicarRestricoesVenda() override {}
    void AtualizarVendedorVenda() override {}
    void ImprimirContratoCliente(int, int, int, bool, int) override { ServicoIndisponivel(kVendas); }
};
using TRegistroVendas = TRegistroServico<IServicosVendas, TVendasIndisponiveis>;

}  // namespace

void RegistrarServicosVendas(IServicosVendas* servicos) { TRegistroVendas::Registrar(servicos); }
IServicosVendas& ServicosVendas() { return TRegistroVendas::Atual(); }
bool ServicosVendasDisponiveis() { return TRegistroVendas::Disponivel(); }

// The string is the name the menu knows the item by, so it must keep the menu's spelling.
const TTela* ClasseFormVendas() { return ClasseFormDoMenu("SadasVendas1"); }
const TTela* ClasseFormEntregas() { return ClasseFormDoMenu("Entregas2"); }
const TTela* ClasseFormTrocas() { return ClasseFormDoMenu("rocas1"); }

}  // namespace quarv
