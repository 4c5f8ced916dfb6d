#pragma once
// Order batches (LOTES, their orders in LOTE_VENDA): invoiced orders that
// leave together, with the departure date and the totals of value and
// weights; an order belongs to one batch at most (the batch number frame
// is in FiltrosEntregaTroca.h).
#include <string>

#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

class TDMLotesPedido : public TDMCadastro1xNQUARV {
public:
    explicit TDMLotesPedido(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                            bool ModoInterno = false);

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "LOTES"; }
    void AntesGravar(bool& Cancelar) override;
    bool Excluir() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterDelete(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;

    // Every invoiced order of the range, dates, city (exact, empty: any) and
    // seller (0: any) that no other batch holds, added to the batch being
    // edited (an order already in it is not added again). A last order of 0
    // means no upper limit.
    void AdicionarPedidos(int PedidoInicial, int PedidoFinal, rtl::TDateTime DataInicial, rtl::TDateTime DataFinal,
                          const std::string& Cidade, int Vendedor);

private:
    void abrirPedidos();
    void validarVenda(db::TField& f);
    void anotar();
    rtl::Currency FValor;
    double FPesoBruto = 0, FPesoLiq = 0;
};

}  // namespace quarv
