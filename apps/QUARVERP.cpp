// QUARVERP: business management.
#include "business/finance/PagarDados.h"
#include "business/finance/ServicosFinanceiro.h"
#include "business/invoices/CFOP.h"
#include "business/invoices/ListasCST.h"
#include "business/products/ServicosProdutos.h"
#include "business/purchases/ServicosCompras.h"
#include "business/sales/VendasForm.h"
#include "common/AcessoDados.h"
#include "common/Inicializacao.h"
#include "business/issuing/NotasFiscaisAcoes.h"
#include "business/issuing/ServicosFiscaisParametros.h"
#include "business/invoicing/NotasFiscais.h"
#include "framework/JanelasCadastro.h"
#include "framework/RelatorioDados.h"
#include "registers/parameters/UnitParametros.h"
#include "platform/db/SharedEngine.h"
#include "platform/ui/Signals.h"
#include "platform/ui/qt/QtBackend.h"
#include "pos/QrCodePIXForm.h"
#include "erp/UnitPrincipal.h"
#include "registers/Cadastros.h"
#include "registers/ServicosPessoas.h"
#include "registers/UsuariosPesquisa.h"

int main(int argc, char** argv) {
    // Before any thread: SIGTERM, SIGINT and SIGHUP end the program through
    // its loop, whatever window is open.
    ui::CaptureEndSignals();
    // The point of sale and other copies open the same local database files.
    db::PrepararMotorEmbarcado();
    auto inicializacao = quarv::InicializacaoQUARVERP();
    // The report store joins the global modules: it binds after each connect
    // and imports the delivered templates.
    inicializacao.Modulos.push_back({"Relatorios", quarv::InstalarRelatorios, quarv::LiberarDMRelatorio});
    inicializacao.CriarFormPrincipal = quarv::CriarFormPrincipal;
    inicializacao.InstalarInterface = [&] {
        ui::qt::InstallQtBackend(argc, argv);
        quarv::RegistrarCapturaTelaPorArquivo(ui::qt::SaveScreenshot);
    };
    quarv::InstalarJanelasCadastro();
    quarv::RegistrarTelasCadastrosBasicos();
    quarv::RegistrarTelaParametros();
    quarv::RegistrarServicosFiscaisDosParametros();
    quarv::RegistrarCadastrosPessoas();
    quarv::RegistrarFinanceiro();
    // The payables pay by PIX through the PIX window of the point of sale.
    quarv::RegistrarPagamentoPIX([](const quarv::TPagamentoPIX& p) {
        quarv::pdv::MostrarPagamentoPIXEstatico(p.Chaves, p.Favorecido, p.Documento, p.Valor);
    });
    quarv::RegistrarCadastrosProdutos();
    quarv::RegistrarListasCSTNotasFiscais();
    quarv::RegistrarCFOP();
    quarv::RegistrarCompras();
    quarv::RegistrarPesquisaUsuariosLogin();
    quarv::RegistrarTelasVendas();
    quarv::RegistrarTelasNotasFiscais();
    quarv::RegistrarEmissao();
    return quarv::ExecutarSistema(inicializacao);
}
