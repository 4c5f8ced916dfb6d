#pragma once
// What QUARVERP puts together at start: its start-up (with the report store
// among the global modules) and every screen and service its subsystems
// register. The program and the test of its windows start from it alike.
#include "business/banking/ServicosBanco.h"
#include "business/declarations/ArquivosFiscaisDialog.h"
#include "business/declarations/CupomFiscal.h"
#include "business/declarations/pis-cofins/DadosSPEDPISCofinsBlocos.h"
#include "business/declarations/pis-cofins/SPEDPISCofins0000Frame.h"
#include "business/declarations/UnitExportar.h"
#include "business/tax/ModeloDF.h"
#include "business/finance/PagarDados.h"
#include "business/finance/ServicosFinanceiro.h"
#include "business/invoices/CFOP.h"
#include "business/invoices/ListasCST.h"
#include "business/products/ServicosProdutos.h"
#include "business/purchases/ServicosCompras.h"
#include "business/reports/UnitSEEstoque.h"
#include "business/reports/RelatoriosCadastros.h"
#include "business/reports/RelatoriosCompras.h"
#include "business/reports/RelatoriosVendas.h"
#include "business/sales/VendasForm.h"
#include "common/Inicializacao.h"
#include "business/invoices/issuing/NotasFiscaisAcoes.h"
#include "business/invoices/issuing/ServicosFiscaisParametros.h"
#include "business/invoices/windows/NotasFiscais.h"
#include "business/transport/Conhecimento.h"
#include "business/transport/ManifestoForm.h"
#include "business/boleto/Remessa.h"
#include "payments/boleto/webservices/REZoBoletoWS.h"
#include "framework/JanelasCadastro.h"
#include "framework/RelatorioDados.h"
#include "registers/parameters/UnitParametros.h"
#include "payments/pix/JanelaCobrancaPIX.h"
#include "pos/QrCodePIXForm.h"
#include "erp/CentralCaixaForm.h"
#include "erp/UnitPrincipal.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "registers/Cadastros.h"
#include "registers/ServicosPessoas.h"
#include "registers/UsuariosPesquisa.h"

namespace quarv {

// The start-up of QUARVERP, its screens registered; the caller sets how the
// interface is installed.
inline TInicializacao RegistrarQUARVERP() {
    auto inicializacao = InicializacaoQUARVERP();
    // The report store joins the global modules: it binds after each connect
    // and imports the delivered templates.
    inicializacao.Modulos.push_back({"Relatorios", InstalarRelatorios, LiberarDMRelatorio});
    inicializacao.CriarFormPrincipal = CriarFormPrincipal;
    InstalarJanelasCadastro();
    RegistrarTelasCadastrosBasicos();
    RegistrarTelaParametros();
    RegistrarServicosFiscaisDosParametros();
    RegistrarCadastrosPessoas();
    RegistrarFinanceiro();
    RegistrarBanco();
    RegistrarCentralCaixa();
    // The payables pay by PIX through the PIX window of the point of sale.
    RegistrarPagamentoPIX([](const TPagamentoPIX& p) {
        pdv::MostrarPagamentoPIXEstatico(p.Chaves, p.Favorecido, p.Documento, p.Valor);
    });
    // A sale's cash row charged by PIX follows its charge in the same window.
    RegistrarJanelaCobrancaPIX(pdv::MostrarCobrancaPIX);
    RegistrarCadastrosProdutos();
    RegistrarRelatoriosProdutos();
    RegistrarRelatoriosVendas();
    RegistrarRelatoriosCadastros();
    RegistrarRelatoriosCompras();
    RegistrarListasCSTNotasFiscais();
    RegistrarCFOP();
    RegistrarCompras();
    RegistrarPesquisaUsuariosLogin();
    RegistrarTelasVendas();
    RegistrarTelasNotasFiscais();
    RegistrarTelasConhecimento();
    RegistrarTelasManifesto();
    RegistrarTelasBoleto();
    // Boletos registered, changed and written off at the banks' APIs.
    boleto::RegistrarServicosWebBoleto();
    RegistrarEmissao();
    RegistrarArquivosFiscais();
    RegistrarEFDContribuicoes();
    RegistrarExportarDados();
    RegistrarBlocosApuracaoEFD();
    RegistrarTelasTributos();
    RegistrarTelasLivrosFiscais();
    // The NFS-e providers, for the note module and the parameters window.
    nfse::RegistrarProvedoresNFSe();
    return inicializacao;
}

}  // namespace quarv
