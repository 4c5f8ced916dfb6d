#pragma once
// The product-transfer report run from its filter values, without a window:
// the transfer selection screen and any other screen that prints transfers
// build the same parameters here.
#include <string>

#include "framework/RelatorioDados.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

struct TFiltroTransferencia {
    std::string Tipo;   // the transfer kind, one letter
    rtl::TDateTime DataInicial = 0, DataFinal = 0;
    std::string ListaProdutos;
    int Secao = 0, Fornecedor = 0, Marca = 0;   // 0: any
    bool MostrarDetalhesSeriacao = false;
    std::string NumeroSerie, Chassi;
    int Destinatario = 0;
    bool AgruparFornecedor = false, SimplificadoFornecedor = false;
    bool AgruparMarca = false, SimplificadoMarca = false;
};

// The parameters of "Transferencia2", in the report's order.
TParametroArray ParametrosTransferencia(const TFiltroTransferencia& filtro);
// Runs "Transferencia2" (preview or print, 1 copy, page width).
void ExecutarRelatorioTransferencia(const TFiltroTransferencia& filtro, bool visualizar);

}  // namespace quarv
