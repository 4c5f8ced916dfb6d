/*
 * Turns a transfer filter into the named parameters of the "Transferencia2" report and passes them
 * to the shared report module, which previews or prints it. ExecutarRelatorioTransferencia gets
 * its list from ParametrosTransferencia, so a caller that asks for the parameters alone sees
 * exactly what a run would use.
 */
#include "business/products/RelatorioTransferencia.h"

namespace quarv {

namespace {
// Flags reach the report as the integers 1 and 0, so a template that shows one prints the digit.
rtl::Variant Flag(bool b) { return rtl::Variant(b ? 1 : 0); }
}  // namespace

// All fifteen parameters are added on every call, even when empty or 0, so the template can name
// each of them.
TParametroArray ParametrosTransferencia(const TFiltroTransferencia& f) {
    TParametroArray p;
    AdicionarParametro(p, "TIPO", rtl::Variant(f.Tipo));
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(f.DataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(f.DataFinal));
    // One string value with its quotes and commas in it, such as '10','20'; it is not split here.
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(f.ListaProdutos));
    AdicionarParametro(p, "SECAO", rtl::Variant(f.Secao));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(f.Fornecedor));
    AdicionarParametro(p, "MARCA", rtl::Variant(f.Marca));
    AdicionarParametro(p, "MOSTRAR_DETALHES_SERIACAO", Flag(f.MostrarDetalhesSeriacao));
    AdicionarParametro(p, "NUMERO_SERIE", rtl::Variant(f.NumeroSerie));
    AdicionarParametro(p, "CHASSI", rtl::Variant(f.Chassi));
    AdicionarParametro(p, "DESTINATARIO", rtl::Variant(f.Destinatario));
    AdicionarParametro(p, "AGRUPAR_FORNECEDOR", Flag(f.AgruparFornecedor));
    AdicionarParametro(p, "SIMPLIFICADO_FORNECEDOR", Flag(f.SimplificadoFornecedor));
    AdicionarParametro(p, "AGRUPAR_MARCA", Flag(f.AgruparMarca));
    AdicionarParametro(p, "SIMPLIFICADO_MARCA", Flag(f.SimplificadoMarca));
    return p;
}

void ExecutarRelatorioTransferencia(const TFiltroTransferencia& filtro, bool visualizar) {
    DMRelatorio().Executar("Transferencia2", ParametrosTransferencia(filtro), visualizar, 1, false,
                           TZoomRelatorio::LarguraPagina, {});
}

}  // namespace quarv
