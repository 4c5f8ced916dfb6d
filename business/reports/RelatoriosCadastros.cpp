/*
 * Connects the client, label, purchase, exchange and audit report windows, and the client
 * situation dialog, to the main menu. Each registration pairs a window class with the name of a
 * menu item, and clicking that item then opens the window.
 */
#include "business/reports/RelatoriosCadastros.h"

#include "business/reports/AtualizarSituacaoClientes.h"
#include "business/reports/SEAuditoria1.h"
#include "business/reports/UnitGRComprasVendas.h"
#include "business/reports/UnitSEClientes.h"
#include "business/reports/UnitSEClientesListagens.h"
#include "business/reports/UnitSEEtiqClientes.h"
#include "business/reports/UnitSEFichaCli.h"
#include "business/reports/UnitSESecaoTamanho.h"
#include "business/reports/UnitSETrocasDevolucoes.h"
#include "common/MenuPrincipal.h"
#include "framework/Relatorios.h"

namespace quarv {

// Names are matched as spelled, digits and dropped letters included: "PorPerodo4" opens the
// exchanges by period and "PorPerodo3" the returns to suppliers. Renaming a menu item means
// changing its string here too, as the compiler cannot notice a mismatch.
void RegistrarRelatoriosCadastros() {
    // The standard report registrations are made here as well, so a caller needs just this one
    // call.
    RegistrarRelatoriosPadrao();
    RegistrarTela<TFormSEEtiqClientes>("Clientes3");
    RegistrarTela<TFormSEFichaCli>("FichadoCliente1");
    RegistrarTela<TFormSEClientes>("ListagemdeClientes1");
    RegistrarTela<TFormSEClientesVendedor>("PorVendedor1");
    RegistrarTela<TFormSEPessoasAut>("AutorizadosdoCliente1");
    RegistrarTela<TFormSEClientesAniv>("PorAniversrio1");
    RegistrarTela<TFormSEClientesSVendas>("ClientesquenoCompram1");
    RegistrarTela<TFormSECurvaABC>("CurvaABC1");
    RegistrarTela<TFormSEFornec>("Fornecedores2");
    RegistrarTela<TFSEAuditoria1>("Auditoria1");
    RegistrarTela<TFormSEVendasSecTam>("PorSeoTamanho2");
    RegistrarTela<TFormSEComprasSecTam>("PorSeoTamanho1");
    RegistrarTela<TFormSETrocasPeriodo>("PorPerodo4");
    RegistrarTela<TFormSETrocasProduto>("PorProduto7");
    RegistrarTela<TFormSEDevFornPeriodo>("PorPerodo3");
    RegistrarTela<TFormSEDevFornProduto>("PorProduto3");
    RegistrarTela<TFormGRComprasVendas>("CompraseVendas1");
    // A dialog that changes data rather than a report, registered in the same way as the others.
    RegistrarTela<TFAtualizarSituacaoClientes>("AtualizarSituaodeClientes1");
}

}  // namespace quarv
