// The fiscal notes of a sale: how many count for it, and the generation of
// a note from the sale through the invoice register's windows.
#include <memory>

#include "business/sales/VendasDados.h"
#include "common/TransacaoPropria.h"
#include "framework/Interfaces.h"
#include "framework/InterfacesNotasFiscais.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"

namespace quarv {

namespace {

std::shared_ptr<TGeracaoNotaVenda>& geracao() {
    static std::shared_ptr<TGeracaoNotaVenda> g;
    return g;
}

}  // namespace

void RegistrarGeracaoNotaVenda(std::shared_ptr<TGeracaoNotaVenda> Geracao) { geracao() = std::move(Geracao); }

int TDMVendas::QuantidadeNotasFiscais() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return 0;
    const int numero = TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
    return NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText("select count(*) from VENDAS_NOTASFISCAIS vn\n"
                        "inner join NOTASFISCAIS n on (n.ID_NOTAFISCAL = vn.ID_NOTAFISCAL)\n"
                        "where vn.NUMERO = :NUMERO and n.SITUACAO in (:SITUACAO_NORMAL, :SITUACAO_EDICAO)");
        q.ParamByName("NUMERO")->SetAsInteger(numero);
        q.ParamByName("SITUACAO_NORMAL")->SetAsInteger(0);
        q.ParamByName("SITUACAO_EDICAO")->SetAsInteger(4);
        q.ExecQuery();
        return q.Fields(0)->AsInteger();
    });
}

void TDMVendas::GerarNotaFiscal() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() ||
        TabelaPrincipal.State() != db::TDataSetState::dsBrowse)
        return;
    if (!ClasseFormNotasFiscais()) throw rtl::Exception("Usuário sem permissão para esta operação");
    if (!geracao()) throw rtl::Exception("Esta tela não está disponível nesta versão.");
    TNotaGeradaVenda nota;
    if (!geracao()->GerarNota(TabelaPrincipal.FieldByName("NUMERO")->AsInteger(), nota)) return;
    TabelaPrincipal.RefreshRecord();
    // Any operation type other than "(automática)" and "Interestadual"
    // decides the destination indicator by the operation.
    const int modo = nota.TipoOperacao == 0 || nota.TipoOperacao == 2 ? -1 : 1;
    geracao()->AbrirNota(nota.IDNotaFiscal, modo);
}

}  // namespace quarv
