// The serial number (or lot) of a sale item, chosen with F4 on its product.
#include "business/products/SeriacaoDocumento.h"
#include "business/sales/VendasDados.h"
#include "common/Parametro.h"
#include "platform/rtl/Strings.h"

namespace quarv {

void TDMVendas::SelecionarNumeroSerie() {
    db::TIBDataSet& d = TabelaDetalhe;
    if (!CabecalhoEmEdicao() || !d.Active()) return;
    TPedidoSeriacao pedido;
    pedido.Produto = rtl::Trim(d.FieldByName("PRODUTO")->AsString());
    if (pedido.Produto.empty()) return;
    pedido.NumeroSerie = rtl::Trim(d.FieldByName("NUMERO_SERIE")->AsString());
    pedido.Descricao = d.FieldByName("DESCRICAO")->AsString();
    pedido.Visualizacao = LerConfiguracaoInt("vendas.tipo_visualizacao_seriacao", 0, false, FBancoDados);
    // A new item without a serial takes the one that expires first.
    pedido.SelecionarPrimeiro = d.State() == db::TDataSetState::dsInsert && pedido.NumeroSerie.empty() &&
                                LerConfiguracaoBool("vendas.seriacao_automatica", false, false, FBancoDados);
    pedido.MostrarDisponivel = LerConfiguracaoBool("vendas.mostrar_estoque_seriacao", false, false, FBancoDados);
    pedido.BancoDados = FBancoDados;
    std::string serie;
    if (!SolicitarSeriacao(pedido, serie)) return;
    if (!db::InEditModes(d.State())) d.Edit();
    d.FieldByName("NUMERO_SERIE")->SetAsString(serie);
}

}  // namespace quarv
