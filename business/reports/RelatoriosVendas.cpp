/*
 * Ties names of menu items to the report selection forms they open, one call for each pair, with
 * the form class as the template argument and the name as the string. Nothing is opened or queried
 * here; the calls just hand the pairs to the registry behind RegistrarTela. A form added to the
 * sales reports needs its header included above and its own call below.
 */
#include "business/reports/RelatoriosVendas.h"

#include "business/reports/UnitSEComissao.h"
#include "business/reports/UnitSEEntregas.h"
#include "business/reports/UnitSEFiscais.h"
#include "business/reports/UnitSEItensVendProm.h"
#include "business/reports/UnitSEOrdServ.h"
#include "business/reports/UnitSEProdComissao.h"
#include "business/reports/UnitSEProdNaoVendidos.h"
#include "business/reports/UnitSEReceber.h"
#include "business/reports/UnitSETransfProduto.h"
#include "business/reports/UnitSEVendasUsuario.h"
#include "business/reports/UnitSEVendasCliente.h"
#include "business/reports/UnitSEVendasFormaPagto.h"
#include "business/reports/UnitSEVendasFunc.h"
#include "business/reports/UnitSEVendasFuncProd.h"
#include "business/reports/UnitSEVendasProduto.h"
#include "common/MenuPrincipal.h"
#include "framework/Relatorios.h"

namespace quarv {

// The standard registrations run first, so a single call to this function covers both them and the
// list below.
void RegistrarRelatoriosVendas() {
    RegistrarRelatoriosPadrao();
    // The strings are identifiers, not captions. A spelling such as "PorSeo1" is passed on exactly
    // as written, so correcting it here would register the form under another name.
    RegistrarTela<TFormSEReceber>("ContasaReceber2");
    RegistrarTela<TFormSEVendasFunc>("PorFuncionrio1");
    RegistrarTela<TFormSEVendasFuncPrazo>("PorFuncionrioPrazo1");
    RegistrarTela<TFormSEVendasFuncProd>("PorFuncionrioProduto1");
    RegistrarTela<TFormSEVendasFornec>("PorFornecedor2");
    RegistrarTela<TFormSEVendasSecao>("PorSeo1");
    RegistrarTela<TFormSEVendasAcimaComissao>("AcimadaComisso1");
    // Several names differ just in their final number: "PorProduto2" is sales by product, while 6,
    // 8, 9 and 10 further down go to service orders, transfers, quotes and conditionals. Check the
    // number as well as the word when adding or moving a line.
    RegistrarTela<TFormSEVendasProduto>("PorProduto2");
    RegistrarTela<TFormSEVendasPeriodo>("PorPerodo2");
    RegistrarTela<TFormSEComissao>("Comisso1");
    RegistrarTela<TFormSENotasFiscais>("NotasFiscais2");
    RegistrarTela<TFormSEResumoTributario>("ResumoTributrio1");
    RegistrarTela<TFormSEDadosFiscaisPorCFOP>("PorCFOP1");
    RegistrarTela<TFormSEVendasCliente>("PorCliente1");
    RegistrarTela<TFormSEVendasCidade>("PorCidade1");
    RegistrarTela<TFormSEDescontosPeriodo>("DescontosporPerodo1");
    RegistrarTela<TFormSEOrdServ>("OrdensdeServio1");
    RegistrarTela<TFormSEOrdServProd>("PorProduto6");
    RegistrarTela<TFormSEOrcamentos>("PorPerodo6");
    RegistrarTela<TFormSEOrcamentosProduto>("PorProduto9");
    RegistrarTela<TFormSEProdComissao>("Comissodeprodutos1");
    RegistrarTela<TFormSEProdDesconto>("ProdutoscomDesconto1");
    RegistrarTela<TFormSETransfProduto>("PorProduto8");
    RegistrarTela<TFSEProdNaoVendidos>("NoVendidos1");
    RegistrarTela<TFSEVendasSemLote>("VendassemLote1");
    RegistrarTela<TFormSEVendasFornecCli>("PorFornecedorCliente1");
    RegistrarTela<TFormSEVendasFornecSecaoCli>("PorFornecedorClienteSeo1");
    RegistrarTela<TFormSEOrcamentosFornecSecaoCli>("PorFornecedorSeoCliente1");
    RegistrarTela<TFormCondicionaisPeriodoSelecao>("PorPerodo7");
    RegistrarTela<TFormCondicionaisProdutoSelecao>("PorProduto10");
    RegistrarTela<TFormSECooperados>("Listagem1");
    RegistrarTela<TFormHistoricoVendasSelecao>("HistricodeVendas1");
    RegistrarTela<TFormSEItensVendPreco>("Itensvendidosabaixodopreo1");
    RegistrarTela<TFormSEVendasUsuario>("PorUsurioOperador1");
    RegistrarTela<TFormSEVendasFormaPagto>("PorFormadePagamento1");
    // This name has no number at its end, unlike the others in the list.
    RegistrarTela<TFormSELucroVendaPeriodo>("LucroporVendaPeriodo");
    RegistrarTela<TFormSEItensVendProm>("Itensvendidosempromoo1");
    RegistrarTela<TFormSEEntregas>("Entregas3");
    RegistrarTela<TFormSEItensAEntregar>("Itensaentregar1");
}

}  // namespace quarv
