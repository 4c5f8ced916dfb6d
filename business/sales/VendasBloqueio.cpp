// The order editing lock: a key "vendas.edicao_pedido.<number>" in the
// settings store holds the access number of the login that edits the order.
// Every station that has an order in edit writes its key again whenever
// "sessao" is posted; a key nobody renews is stale and the next editor
// takes it over.
#include <chrono>
#include <thread>

#include "business/sales/VendasDados.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

namespace quarv {

namespace {
std::string chaveBloqueio(int numero) { return rtl::Format("vendas.edicao_pedido.%d", {numero}); }
}  // namespace

int& TDMVendas::EsperaBloqueioMs() {
    static int ms = 200;
    return ms;
}

bool TDMVendas::EmEdicao() const {
    return TabelaPrincipal.Active() && TabelaPrincipal.State() == db::TDataSetState::dsEdit;
}

int TDMVendas::NumeroPedido() const {
    return TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() ? TabelaPrincipal.FieldByName("NUMERO")->AsInteger() : 0;
}

void TDMVendas::ReafirmarBloqueioPedido(int numeroPedido) { BloquearRegistro(numeroPedido); }

void TDMVendas::BloquearEdicaoPedido() {
    const int numero = NumeroPedido();
    if (numero <= 0) return;
    // Another window of this program on the same order.
    for (TDMVendas* m : ModulosVendas()) {
        if (m == this || !m->TabelaPrincipal.Active() || m->NumeroPedido() != numero) continue;
        if (db::InEditModes(m->TabelaPrincipal.State())) throw rtl::Exception("Registro em edição");
    }
    // Another station: its key comes back when it answers "sessao".
    DesbloquearRegistro(numero);
    GerarEvento(EventoSessao, FBancoDados);
    std::this_thread::sleep_for(std::chrono::milliseconds(EsperaBloqueioMs()));
    const int dono = LerConfiguracaoInt(chaveBloqueio(numero), 0, false, FBancoDados);
    if (dono > 0 && dono != NumeroAcesso) throw rtl::Exception("Registro em edição por outro usuário");
}

void TDMVendas::BloquearRegistro(int Numero) {
    GravarConfiguracao(chaveBloqueio(Numero), TipoConfigInteiro, rtl::Variant(static_cast<int>(NumeroAcesso)),
                       FBancoDados, true, rtl::Variant(0));
}

void TDMVendas::DesbloquearRegistro(int Numero) {
    try {
        ExcluirConfiguracao(chaveBloqueio(Numero), FBancoDados);
    } catch (const std::exception& e) {
        ::quarv::GravarLog(rtl::Format("[%s] DesbloquearRegistro [%d]: %s", {std::string("E"), Numero, std::string(e.what())}));
    }
}

}  // namespace quarv
