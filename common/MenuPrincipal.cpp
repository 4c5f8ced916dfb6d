/*
 * Builds the application's main menu from the table kItens and carries out its commands. The
 * constructor of TMenuPrincipal turns each row into a menu item, and the item's click checks the
 * user's rights and passes the row to executar. That method tries a registered action first, then
 * the commands handled here, then the registered screen, which abrir shows as a modal dialog or as
 * a window. Screens and actions are registered from outside by item name in one process-wide
 * registry, so the table can name a form class without this unit including it.
 * InstalarMenuPrincipal puts the menu and its search frame on a form.
 */
#include "common/MenuPrincipal.h"

#include <map>

#include "common/Funcoes.h"
#include "common/MenuFrame.h"
#include "common/Parametro.h"
#include "common/ServicosFabricante.h"
#include "common/UnitCaminhoBD.h"
#include "common/UnitDados.h"
#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

namespace quarv {

namespace {

using A = TAbertura;

// Parent, caption, component name, shortcut, opener, form class, form caption, mode.
const std::vector<TItemMenuPrincipal> kItens = {
    {"", "&Cadastros", "Cadastros1", "", A::Submenu, "", "", 0},
    {"Cadastros1", "P&essoas...", "Pessoas1", "", A::Cadastro, "TFormContatos", "Pessoas", 0},
    {"Cadastros1", "&Seções...", "Sees1", "", A::Cadastro, "TFormSecoes", "Seções", 0},
    {"Cadastros1", "&Unidades de medida...", "UnidadesdeMedida1", "", A::Cadastro, "TFormUnidades", "Unidades de Medida", 0},
    {"Cadastros1", "&Produtos e serviços...", "ProdutosServios1", "", A::Cadastro, "TFormProdutos", "Produtos", 0},
    {"Cadastros1", "P&acotes de produtos...", "PacotesdeProdutos1", "", A::Cadastro, "TFormPacotes", "Pacotes de Produtos", 0},
    {"Cadastros1", "&Bancos...", "Bancos1", "", A::Cadastro, "TFormBancos", "Bancos", 0},
    {"Cadastros1", "Co&ntas...", "ContasBancrias1", "", A::Cadastro, "TFormContas", "Contas", 0},
    {"Cadastros1", "Che&ques", "Cheques1", "", A::Submenu, "", "", 0},
    {"Cheques1", "&Cadastro...", "Cadastro1", "", A::Cadastro, "TFormCheques", "Cheques", 0},
    {"Cheques1", "&Quitação...", "Quitao3", "", A::Form, "TFormQtCheques", "Quitação de cheques", 0},
    {"Cheques1", "Lotes de che&ques...", "LotesdeCheques1", "", A::Cadastro, "TFormLotesCheques", "Lotes de Cheques", 0},
    {"Cheques1", "&Emitentes...", "EmitentesdeCheques1", "", A::Cadastro, "TFormEmitentes", "Emitentes", 0},
    {"Cadastros1", "Pra&zos de pagamento...", "Prazos1", "", A::Cadastro, "TFormPrazos", "Prazos de pagamento", 0},
    {"Cadastros1", "&Formas de pagamento...", "FormasdePagamento1", "", A::Cadastro, "TFormFormaPagamento", "Formas de pagamento", 0},
    {"Cadastros1", "Outros ca&dastros", "OutrosCadastros1", "", A::Submenu, "", "", 0},
    {"OutrosCadastros1", "&Classes de clientes...", "ClassesdeClientes1", "", A::Cadastro, "TFormClassesCli", "Classes de Clientes", 0},
    {"OutrosCadastros1", "E&quipes de funcionários...", "EquipesdeFuncionrios1", "", A::Cadastro, "TFormEquipesFuncionarios", "Equipes de Funcionários", 0},
    {"OutrosCadastros1", "C&idades...", "Cidades1", "", A::Cadastro, "TFormCidades", "Cidades", 0},
    {"OutrosCadastros1", "&Países...", "Pases1", "", A::Cadastro, "TFormPaises", "Países", 0},
    {"OutrosCadastros1", "&Marcas...", "Marcas1", "", A::Cadastro, "TFormMarcas", "Marcas", 0},
    {"OutrosCadastros1", "Preç&os...", "Precos", "", A::Cadastro, "TFormPrecos", "Preços", 0},
    {"OutrosCadastros1", "Índices...", "ndices1", "", A::Cadastro, "TFormIndices", "Índices", 0},
    {"OutrosCadastros1", "&Tributações...", "Tributaes1", "", A::Cadastro, "TFormTributacoes", "Tributações", 0},
    {"OutrosCadastros1", "CFOP...", "CFOP1", "", A::Cadastro, "TFormCFOP", "CFOP", 0},
    {"OutrosCadastros1", "&Modelos de documentos fiscais...", "ModelosdeDocumentosFiscais1", "", A::Cadastro, "TFormModeloDF", "Modelos de Documentos Fiscais", 0},
    {"OutrosCadastros1", "&Textos...", "Textos1", "", A::Cadastro, "TFormTextos", "Textos", 0},
    {"OutrosCadastros1", "&Despesas...", "Despesas1", "", A::Cadastro, "TFormDespesa", "Despesas / receitas", 0},
    {"OutrosCadastros1", "&Grupos de despesas...", "GruposdeDespesas1", "", A::Cadastro, "TFormGrupo", "Grupo", 0},
    {"OutrosCadastros1", "Centros de c&usto...", "CentrosdeCusto1", "", A::Cadastro, "TFormCentroCusto", "Centros de Custo", 0},
    {"Cadastros1", "Equipa&mentos", "Equipamentos1", "", A::Submenu, "", "", 0},
    {"Equipamentos1", "&Impressoras Fiscais...", "ImpressorasFiscais1", "", A::Cadastro, "TFormImpFiscais", "Impressoras Fiscais", 0},
    {"Cadastros1", "Trocar usuár&io...", "TrocarUsurio1", "F11", A::Especial, "", "", 0},
    {"Cadastros1", "Sai&r", "Sair1", "", A::Especial, "", "", 0},
    {"", "&Movimentação", "Movimentao1", "", A::Submenu, "", "", 0},
    {"Movimentao1", "&Entradas/compras...", "EntradasCompras1", "", A::Cadastro, "TFormCompras", "Entradas/Compras", 0},
    {"Movimentao1", "Saídas/&vendas...", "SadasVendas1", "", A::Cadastro, "TFormVendas", "Vendas/Saídas", 0},
    {"Movimentao1", "Cobranças PIX em aberto...", "CobrancasPIXemAberto1", "", A::Form, "TFormCobrancasPIX", "Cobranças PIX em aberto", 0},
    {"Movimentao1", "&Trocas...", "rocas1", "", A::Cadastro, "TFormTrocas", "Trocas", 0},
    {"Movimentao1", "Tr&ansferências/remessas...", "ransferncias1", "", A::Cadastro, "TFormTransferencias", "Transferências/remessas", 0},
    {"Movimentao1", "&Devolução a fornecedor...", "Devoluo1", "", A::Cadastro, "TFormDevolucaoFornecedor", "Devolução a Fornecedor", 0},
    {"Movimentao1", "&Industrialização/transformação...", "IndustrializaoTransformao1", "", A::Cadastro, "TFormTransformacao", "Transformação", 0},
    {"Movimentao1", "Pré-vendas...", "PrVendas1", "", A::Especial, "", "", 0},
    {"Movimentao1", "&Entregas..", "Entregas2", "", A::Cadastro, "TFormEntregas", "Entregas", 0},
    {"Movimentao1", "&Lotes de pedidos...", "LotesdePedidos1", "", A::Cadastro, "TFormLotes", "Lotes de pedidos", 0},
    {"Movimentao1", "A&genda de serviços...", "AgendadeServios1", "", A::FormShift, "TFormAgendaServicos", "Agenda de Serviços", 0},
    {"Movimentao1", "Mesas...", "Mesas1", "", A::FormShift, "TFormMesas", "Mesas", 0},
    {"Movimentao1", "Conferência...", "Confernciademovimentodeestoque1", "", A::FormShift, "TFormConferenciaMovimentoEstoqueListaPendentes", "Conferência de movimento", 0},
    {"Movimentao1", "Contas a &pagar", "ContasaPagar1", "", A::Submenu, "", "", 0},
    {"ContasaPagar1", "&Lançamento...", "Lanamento1", "", A::Cadastro, "TFormPagar", "Contas a pagar", 0},
    {"ContasaPagar1", "&Quitação...", "Quitao1", "", A::Form, "TFormQtPagar", "Quitação de contas a pagar", 0},
    {"Movimentao1", "Contas a &receber", "ContasaReceber1", "", A::Submenu, "", "", 0},
    {"ContasaReceber1", "&Lançamento...", "Lanamento2", "", A::Cadastro, "TFormReceber", "Contas a receber", 0},
    {"ContasaReceber1", "&Quitação...", "Quitao2", "", A::Form, "TFormQtReceber", "Quitação de contas a receber", 0},
    {"ContasaReceber1", "&Renegociação...", "Renegociao1", "", A::Cadastro, "TFormRenegociacaoReceber", "Renegociação  de contas a receber", 0},
    {"ContasaReceber1", "&Confirmação...", "Confirmao1", "", A::Form, "TFormConfirmacaoRecebimentos", "Confirmação de recebimentos", 0},
    {"ContasaReceber1", "&Agenda de cobrança...", "AgendadeCobrana1", "", A::FormShift, "TFormAgendaCobranca", "Agenda de Cobrança", 0},
    {"ContasaReceber1", "E&missão de cobrança...", "EmissodeCobrana1", "", A::Cadastro, "TFormCobranca", "Emissão de cobrança", 0},
    {"Movimentao1", "&Lançamento em ficha...", "LanamentoemFicha1", "", A::Cadastro, "TFormFichaPessoa", "Lançamento em Ficha", 0},
    {"Movimentao1", "Compen&sação de contas...", "CompensaodeContas1", "", A::Cadastro, "TFormCompensacaoContas", "Compensação de contas", 0},
    {"Movimentao1", "&Boleto bancário", "BoletoBancrio2", "", A::Submenu, "", "", 0},
    {"BoletoBancrio2", "&Boletos...", "Boletos1", "", A::Cadastro, "TFormBoleto", "Boletos bancários", 0},
    {"BoletoBancrio2", "Re&messa...", "Remessa1", "", A::Cadastro, "TFormRemessa", "Remessa", 0},
    {"BoletoBancrio2", "&Retorno...", "ratarRetorno1", "", A::Modal, "TFormTratarRetorno", "Tratar retorno", 0},
    {"Movimentao1", "Movimento de c&ontas...", "ControleBancrio1", "", A::Cadastro, "TFormMovContas", "Movimentação de contas", 0},
    {"Movimentao1", "&Conciliação bancária...", "ConciliaoBancria1", "", A::Form, "TFormConciliacaoBancaria", "Conciliação Bancária", 0},
    {"Movimentao1", "Cen&tral de caixa...", "CentraldoCaixa1", "", A::Form, "TFormCentralCaixa", "Central de Caixa", 0},
    {"Movimentao1", "Movimento do cai&xa...", "MovimentodoCaixa1", "", A::Cadastro, "TFormCaixa", "Caixa", 0},
    {"Movimentao1", "Var&iação de índices..", "Variaodendices1", "", A::Cadastro, "TFormVariacaoIndices", "Índices", 0},
    {"Movimentao1", "&Notas fiscais...", "NotasFiscais1", "", A::Cadastro, "TFormNotasFiscais", "Notas Fiscais", 0},
    {"Movimentao1", "&Cupons fiscais...", "CuponsFiscais1", "", A::Cadastro, "TFormCupomFiscal", "Cupons Fiscais", 0},
    {"Movimentao1", "Reduções &Z...", "ReduoZ1", "", A::Cadastro, "TFormReducaoZ", "Redução Z", 0},
    {"Movimentao1", "Conhecimento de &transporte...", "ConhecimentodeTransporte1", "", A::Cadastro, "TFormConhecimento", "Conhecimento de Transporte", 0},
    {"Movimentao1", "&Manifesto de documentos fiscais...", "ManifestodeDocumentosFiscais1", "", A::Cadastro, "TFormManifesto", "Manifesto de Documentos Fiscais", 0},
    {"Movimentao1", "Declaração de exportação...", "DeclaraodeExportao1", "", A::Cadastro, "TFormDeclaracaoExportacao", "Declaração de Exportação", 0},
    {"Movimentao1", "&Apurações", "Apuraes1", "", A::Submenu, "", "", 0},
    {"Apuraes1", "Apuração do I&CMS...", "ApuraodoICMS1", "", A::Cadastro, "TFormApuracaoICMS", "Apuração do ICMS", 0},
    {"Apuraes1", "Apuração do &IPI...", "ApuraodoIPI1", "", A::Cadastro, "TFormApuracaoIPI", "Apuração do IPI", 0},
    {"Apuraes1", "Apuração do &PIS...", "ApuraodoPIS1", "", A::Especial, "TFormApuracaoPisCofins", "Apuração PIS/COFINS", 0},
    {"Apuraes1", "Apuração da CO&FINS...", "ApuraodaCOFINS1", "", A::Especial, "TFormApuracaoPisCofins", "Apuração PIS/COFINS", 0},
    {"Movimentao1", "Emitir NFC-e...", "EmitirNFCe1", "F9", A::Especial, "TFormEmitirNFCe", "Emitir NFC-e", 0},
    {"", "&Relatórios", "Relatrios1", "", A::Submenu, "", "", 0},
    {"Relatrios1", "&Formulários", "Formulrios1", "", A::Submenu, "", "", 0},
    {"Formulrios1", "&Comprovante...", "CompEntrega1", "", A::Relatorio, "TFormSECompEntrega", "Comprovante de entrega - Seleção", 0},
    {"Formulrios1", "Coleta...", "Coleta1", "", A::Relatorio, "TFormSelecaoDemonstrativoColeta", "Demonstrativo para coleta", 0},
    {"Formulrios1", "&Duplicata...", "Duplicata1", "", A::Relatorio, "TFormSEDuplicata", "Duplicata - Seleção", 0},
    {"Formulrios1", "C&arnê...", "Carn1", "", A::Relatorio, "TFormSECarne", "Carnê - Seleção", 0},
    {"Formulrios1", "Nota &promissória...", "NotaPromissria1", "", A::Relatorio, "TFormSEPromissoria", "Promissória - Seleção", 0},
    {"Formulrios1", "Con&trato...", "Contrato1", "", A::Relatorio, "TFormSEContrato", "Contrato - Seleção", 0},
    {"Formulrios1", "&Boleto bancário...", "BoletoBancrio1", "", A::Relatorio, "TFormSEBoleto", "Boleto bancário", 0},
    {"Formulrios1", "&Nota fiscal...", "NotaFiscal1", "", A::Relatorio, "TFormSENotaFiscal", "Nota fiscal - Seleção", 0},
    {"Relatrios1", "C&lientes", "Clientes2", "", A::Submenu, "", "", 0},
    {"Clientes2", "&Ficha do cliente...", "FichadoCliente1", "", A::Relatorio, "TFormSEFichaCli", "Ficha do Cliente", 0},
    {"Clientes2", "&Listagem...", "ListagemdeClientes1", "", A::Relatorio, "TFormSEClientes", "Listagem de clientes - Seleção", 0},
    {"Clientes2", "Por &vendedor...", "PorVendedor1", "", A::Relatorio, "TFormSEClientesVendedor", "Clientes por Vendedor - Seleção", 0},
    {"Clientes2", "&Autorizados do cliente...", "AutorizadosdoCliente1", "", A::Relatorio, "TFormSEPessoasAut", "Pessoas Autorizadas - Seleção", 0},
    {"Clientes2", "&Histórico...", "Histrico3", "", A::HistoricoPessoa, "TFormHistoricoPessoaSelecao", "Histórico de pessoa - Seleção", 0},
    {"Clientes2", "Por &aniversário...", "PorAniversrio1", "", A::Relatorio, "TFormSEClientesAniv", "Aniversário de clientes - Seleção", 0},
    {"Clientes2", "Clientes que não &compram...", "ClientesquenoCompram1", "", A::Relatorio, "TFormSEClientesSVendas", "Clientes que não compram - Seleção", 0},
    {"Clientes2", "C&urva ABC...", "CurvaABC1", "", A::Relatorio, "TFormSECurvaABC", "Curva ABC", 0},
    {"Clientes2", "&Histórico de vendas...", "HistricodeVendas1", "", A::Relatorio, "TFormHistoricoVendasSelecao", "Histórico de Vendas", 0},
    {"Relatrios1", "For&necedores", "Listagens1", "", A::Submenu, "", "", 0},
    {"Listagens1", "&Listagem...", "Fornecedores2", "", A::Relatorio, "TFormSEFornec", "Fornecedores - Seleção", 0},
    {"Listagens1", "&Histórico...", "Histrico2", "", A::HistoricoPessoa, "TFormHistoricoPessoaSelecao", "Histórico de pessoa - Seleção", 1},
    {"Listagens1", "Histórico de compras...", "Histricodecompras1", "", A::Relatorio, "TFormHistoricoComprasSelecao", "Histórico de compras - Seleção", 0},
    {"Relatrios1", "C&ooperados", "Cooperados2", "", A::Submenu, "", "", 0},
    {"Cooperados2", "&Listagem...", "Listagem1", "", A::Relatorio, "TFormSECooperados", "Cooperados - Seleção", 0},
    {"Cooperados2", "&Histórico...", "Histrico1", "", A::HistoricoPessoa, "TFormHistoricoPessoaSelecao", "Histórico de pessoa - Seleção", 2},
    {"Relatrios1", "Funcionários", "Funcionrios1", "", A::Submenu, "", "", 0},
    {"Funcionrios1", "&Listagem...", "Listagem2", "", A::Relatorio, "TFormListagemFuncionariosSelecao", "Listagem de funcionários - Seleção", 0},
    {"Relatrios1", "Prod&utos", "Produtos1", "", A::Submenu, "", "", 0},
    {"Produtos1", "&Estoque...", "Estoque1", "", A::Relatorio, "TFormSEEstoque", "Estoque - Seleção", 0},
    {"Produtos1", "&Inventário...", "Inventrio1", "", A::Relatorio, "TFormSEInventario", "Inventário - Seleção", 0},
    {"Produtos1", "&Lista de preços...", "ListadePreos1", "", A::Relatorio, "TFormSEListaPrecos", "Lista de Preços - Seleção", 0},
    {"Produtos1", "Listagem de pr&odutos...", "ListagemdeProdutos1", "", A::Relatorio, "TFormSEListaProdutos", "Listagem de produtos", 0},
    {"Produtos1", "Listagem de &pacotes...", "ListagemdePacotes1", "", A::Relatorio, "TFormSEPacotes1", "Listagem de Pacotes - Seleção", 0},
    {"Produtos1", "Produtos por &tributação...", "ProdutosporTributao1", "", A::Relatorio, "TFormSEProdTributacao", "Produtos por Tributação - Seleção", 0},
    {"Produtos1", "Produtos com &desconto...", "ProdutoscomDesconto1", "", A::Relatorio, "TFormSEProdDesconto", "Produtos com Desconto - Seleção", 0},
    {"Produtos1", "Produtos com estoque baixo...", "ProdutoscomEstoqueBaixo1", "", A::Relatorio, "TFormSEProdEstBaixo", "Produtos com estoque baixo - Seleção", 0},
    {"Produtos1", "&Comissão de produtos...", "Comissodeprodutos1", "", A::Relatorio, "TFormSEProdComissao", "Comissão de Produtos", 0},
    {"Produtos1", "&Peso de produtos...", "PesodeProdutos1", "", A::Relatorio, "TFormSEProdutosPeso", "Peso de Produtos - Seleção", 0},
    {"Produtos1", "Produtos em p&romoção...", "ProdutosemPromoo2", "", A::Relatorio, "TFormSEProdPromocao", "Produtos em Promoção - Seleção", 0},
    {"Produtos1", "&Sugestão de compra...", "Sugestodecompra1", "", A::Relatorio, "TFormSESugestaoCompra", "Sugestão de Compra - Seleção", 0},
    {"Produtos1", "Sugestão de &preço...", "SugestodePreo1", "", A::Relatorio, "TFormSESugestaoPreco", "Sugestão de Preço", 0},
    {"Produtos1", "Sugestão de prod&ução...", "Sugestodeproduo1", "", A::Relatorio, "TFormSESugestaoProducao", "Sugestão de produção - Seleção", 0},
    {"Produtos1", "&Histórico de preços...", "HistricodePreos1", "", A::Relatorio, "TFormSEHistoricoPrecos", "Histórico de Preços - Seleção", 0},
    {"Produtos1", "&Giro de produtos...", "GirodeProdutos1", "", A::Relatorio, "TFormSEGiroProdutos", "Giro de Produtos - Seleção", 0},
    {"Produtos1", "&Movimentação de produtos...", "MovimentaodeProdutos1", "", A::Relatorio, "TFormSEMovProdutos", "Movimentação de produtos - Seleção", 0},
    {"Produtos1", "Mo&vimento de estoque...", "Movimentodeestoque1", "", A::Relatorio, "TFormMovimentoEstoqueSelecao", "Movimento do estoque - Seleção", 0},
    {"Produtos1", "&Mais/menos vendidos...", "MaisMenosVendidos1", "", A::Relatorio, "TFormSEProdMMVendidos", "Produtos Mais/Menos Vendidos", 0},
    {"Produtos1", "&Não vendidos...", "NoVendidos1", "", A::Relatorio, "TFSEProdNaoVendidos", "Produtos Não Vendidos - Seleção", 0},
    {"Produtos1", "Curva &ABC...", "CurvaABC2", "", A::Relatorio, "TFormSEProdCurvaABC", "Curva ABC de Produtos - Seleção", 0},
    {"Produtos1", "&Ficha de controle de vacina...", "FichadeControledeVacina1", "", A::Relatorio, "TFormFichaControleVacinaSelecao", "Ficha de Controle de Vacinas - Seleção", 0},
    {"Relatrios1", "&Entradas/compras", "ComprasEntradas1", "", A::Submenu, "", "", 0},
    {"ComprasEntradas1", "Por &período...", "PorPerodo1", "", A::Relatorio, "TFormSEComprasPeriodo", "Entradas/Compras por período - Seleção", 0},
    {"ComprasEntradas1", "Por pr&oduto...", "PorProduto1", "", A::Relatorio, "TFormSEComprasProduto", "Entradas/Compras por Produto - Seleção", 0},
    {"ComprasEntradas1", "Por &seção/tamanho...", "PorSeoTamanho1", "", A::Relatorio, "TFormSEComprasSecTam", "Entradas por Seção/Tamanho - Seleção", 0},
    {"ComprasEntradas1", "Por r&emetente...", "PorFornecedor1", "", A::Relatorio, "TFormSEComprasFornec", "Entradas/compras por remetente - Seleção", 0},
    {"ComprasEntradas1", "Por &tipo de produto...", "PorTipodeProduto1", "", A::Relatorio, "TFormSEEntradasTipoProd", "Entradas/Compras por tipo de produto - Seleção", 0},
    {"ComprasEntradas1", "Rete&nções...", "Retenes1", "", A::Relatorio, "TFormSelecaoRetencoesEntrada", "Retenções na entrada - Seleção", 0},
    {"ComprasEntradas1", "&Romaneio de entradas...", "Romaneiodeentradas1", "", A::Relatorio, "TFormSERomaneioEntradas", "Romaneio de entradas - Seleção", 0},
    {"ComprasEntradas1", "Pedido de &compra...", "PedidodeCompra1", "", A::Relatorio, "TFormSEPedCompra", "Pedido de compra - Seleção", 0},
    {"ComprasEntradas1", "&Listagem de pedidos...", "ListagemdePedidos1", "", A::Relatorio, "TFormSEListagemPedCompra", "Pedidos de compra - Seleção", 0},
    {"ComprasEntradas1", "Pedidos por pro&duto...", "Pedidosporproduto1", "", A::Relatorio, "TFormPedCompraProdutoSelecao", "Pedido de compra por produto - Seleção", 0},
    {"Relatrios1", "Saídas/&vendas", "VendasSadas1", "", A::Submenu, "", "", 0},
    {"VendasSadas1", "Por &período...", "PorPerodo2", "", A::Relatorio, "TFormSEVendasPeriodo", "Vendas por período - Seleção", 0},
    {"VendasSadas1", "Vendas à &vista...", "VendasVista1", "", A::Relatorio, "TFormSEVendasAVista", "Vendas à vista - Seleção", 0},
    {"VendasSadas1", "Vendas a pra&zo...", "VendasaPrazo1", "", A::Relatorio, "TFormSEVendasAPrazo", "Vendas a Prazo - Seleção", 0},
    {"VendasSadas1", "Por pr&oduto...", "PorProduto2", "", A::Relatorio, "TFormSEVendasProduto", "Vendas por produto - Seleção", 0},
    {"VendasSadas1", "Por &seção...", "PorSeo1", "", A::Relatorio, "TFormSEVendasSecao", "Vendas por Seção - Seleção", 0},
    {"VendasSadas1", "Por seção/modelo/cor/&tamanho...", "PorSeoTamanho2", "", A::Relatorio, "TFormSEVendasSecTam", "Vendas por Seção/Tamanho - Seleção", 0},
    {"VendasSadas1", "Por &cliente...", "PorCliente1", "", A::Relatorio, "TFormSEVendasCliente", "Vendas por cliente - Seleção", 0},
    {"VendasSadas1", "Por cid&ade...", "PorCidade1", "", A::Relatorio, "TFormSEVendasCidade", "Vendas por cidade - Seleção", 0},
    {"VendasSadas1", "Por &fornecedor...", "PorFornecedor2", "", A::Relatorio, "TFormSEVendasFornec", "Vendas por fornecedor - Seleção", 0},
    {"VendasSadas1", "Por for&necedor/cliente...", "PorFornecedorCliente1", "", A::Relatorio, "TFormSEVendasFornecCli", "Vendas por fornecedor/cliente - Seleção", 0},
    {"VendasSadas1", "Por fo&rnecedor/seção/cliente...", "PorFornecedorClienteSeo1", "", A::Relatorio, "TFormSEVendasFornecSecaoCli", "Vendas por fornecedor/seção/cliente - seleção", 0},
    {"VendasSadas1", "Por v&endedor...", "PorFuncionrio1", "", A::Relatorio, "TFormSEVendasFunc", "Vendas por vendedor - Seleção", 0},
    {"VendasSadas1", "Por ve&ndedor/prazo...", "PorFuncionrioPrazo1", "", A::Relatorio, "TFormSEVendasFuncPrazo", "Vendas por vendedor/prazo - Seleção", 0},
    {"VendasSadas1", "Por ven&dedor/produto...", "PorFuncionrioProduto1", "", A::Relatorio, "TFormSEVendasFuncProd", "Vendas por vendedor/produto - Seleção", 0},
    {"VendasSadas1", "Por forma de pa&gamento...", "PorFormadePagamento1", "", A::Relatorio, "TFormSEVendasFormaPagto", "Vendas por forma de pagamento - Seleção", 0},
    {"VendasSadas1", "Por &usuário (operador)...", "PorUsurioOperador1", "", A::Relatorio, "TFormSEVendasUsuario", "Vendas por Usuário (Operador) - Seleção", 0},
    {"VendasSadas1", "&Itens vendidos abaixo do preço...", "Itensvendidosabaixodopreo1", "", A::Relatorio, "TFormSEItensVendPreco", "Itens vendidos abaixo do preço à vista - Seleção", 0},
    {"VendasSadas1", "I&tens vendidos em promoção...", "Itensvendidosempromoo1", "", A::Relatorio, "TFormSEItensVendProm", "Itens Vendidos em Promoção - Seleção", 0},
    {"VendasSadas1", "&Abatimentos/acréscimos...", "Abatimentosacrscimos1", "", A::Relatorio, "TFormAbatimentosAcrescimosSelecao", "Abatimentos/acréscimos - Seleção", 0},
    {"VendasSadas1", "Serviços e&xecutados...", "Serviosexecutados1", "", A::Relatorio, "TFormServicosExecutadosSelecao", "Serviços executados - Seleção", 0},
    {"VendasSadas1", "O&rçamentos", "Oramentos1", "", A::Submenu, "", "", 0},
    {"Oramentos1", "Por &período...", "PorPerodo6", "", A::Relatorio, "TFormSEOrcamentos", "Orçamentos - Seleção", 0},
    {"Oramentos1", "Por pr&oduto...", "PorProduto9", "", A::Relatorio, "TFormSEOrcamentosProduto", "Orçamentos por produto - Seleção", 0},
    {"Oramentos1", "Por &fornecedor/seção/cliente...", "PorFornecedorSeoCliente1", "", A::Relatorio, "TFormSEOrcamentosFornecSecaoCli", "Orçamentos por Fornecedor/Seção/Cliente - Seleção", 0},
    {"VendasSadas1", "Ord&ens de serviço", "OrdensdeServio2", "", A::Submenu, "", "", 0},
    {"OrdensdeServio2", "Por &período...", "OrdensdeServio1", "", A::Relatorio, "TFormSEOrdServ", "Ordens de serviço por período - Seleção", 0},
    {"OrdensdeServio2", "Por pr&oduto...", "PorProduto6", "", A::Relatorio, "TFormSEOrdServProd", "Ordens de serviço por produto - Seleção", 0},
    {"VendasSadas1", "Condiciona&is", "Condicionais1", "", A::Submenu, "", "", 0},
    {"Condicionais1", "Por &período...", "PorPerodo7", "", A::Relatorio, "TFormCondicionaisPeriodoSelecao", "Condicionais por Período - Seleção", 0},
    {"Condicionais1", "Por pr&oduto...", "PorProduto10", "", A::Relatorio, "TFormCondicionaisProdutoSelecao", "Condicionais por produto - Seleção", 0},
    {"VendasSadas1", "Pré-vendas", "PrVendas2", "", A::Submenu, "", "", 0},
    {"PrVendas2", "Por &período...", "PorPerodo8", "", A::Relatorio, "TFormSEPreVendas", "Pré-Vendas por Período - Seleção", 0},
    {"PrVendas2", "Por pr&oduto...", "PorProduto11", "", A::Relatorio, "TFormSEPreVendasProduto", "Pré-vendas por produto - Seleção", 0},
    {"VendasSadas1", "Descon&tos por período...", "DescontosporPerodo1", "", A::Relatorio, "TFormSEDescontosPeriodo", "Descontos por Período - Seleção", 0},
    {"VendasSadas1", "&Lucro por venda/período...", "LucroporVendaPeriodo", "", A::Relatorio, "TFormSELucroVendaPeriodo", "Lucro por venda/período  - Seleção", 0},
    {"VendasSadas1", "L&ucro resumo anual...", "Lucroresumoanual1", "", A::Relatorio, "TLucroResumoAnualSelecaoForm", "Lucro resumido anual", 0},
    {"VendasSadas1", "Demonstrativo do Resultado do Exercício (DRE)...", "DRE1", "", A::Relatorio, "TFormDRESelecao", "Demonstrativo do Resultado do Exercício - Seleção", 0},
    {"VendasSadas1", "Acima da comissão...", "AcimadaComisso1", "", A::Relatorio, "TFormSEVendasAcimaComissao", "Vendas Acima da Comissão", 0},
    {"Relatrios1", "L&otes de pedidos", "LotesdePedidos2", "", A::Submenu, "", "", 0},
    {"LotesdePedidos2", "&Romaneio de produtos...", "RomaneiodeProdutos1", "", A::Relatorio, "TFormSERomaneio", "Romaneio de produtos - Seleção", 0},
    {"LotesdePedidos2", "&Por produto...", "PorProduto5", "", A::Relatorio, "TFormSELotesProduto", "Lotes por produto - Seleção", 0},
    {"LotesdePedidos2", "Por &cidade...", "PorCidade2", "", A::Relatorio, "TFormSELotesCidade", "Lotes por cidade - Seleção", 0},
    {"LotesdePedidos2", "&Vendas sem lote...", "VendassemLote1", "", A::Relatorio, "TFSEVendasSemLote", "Vendas sem Lote - Seleção", 0},
    {"Relatrios1", "Devoluções a fo&rnecedor", "DevoluesaoFornecedor1", "", A::Submenu, "", "", 0},
    {"DevoluesaoFornecedor1", "&Por período...", "PorPerodo3", "", A::Relatorio, "TFormSEDevFornPeriodo", "Devoluções ao Fornecedor - Por Período", 0},
    {"DevoluesaoFornecedor1", "Por pr&oduto...", "PorProduto3", "", A::Relatorio, "TFormSEDevFornProduto", "Devoluções a fornecedor - Por produto - Seleção", 0},
    {"DevoluesaoFornecedor1", "Por &fornecedor...", "PorFornecedor3", "", A::Nenhuma, "", "", 0},
    {"Relatrios1", "&Trocas", "rocas2", "", A::Submenu, "", "", 0},
    {"rocas2", "&Por período...", "PorPerodo4", "", A::Relatorio, "TFormSETrocasPeriodo", "Trocas por período - Seleção", 0},
    {"rocas2", "P&or produto...", "PorProduto7", "", A::Relatorio, "TFormSETrocasProduto", "Trocas por Produto - Seleção", 0},
    {"Relatrios1", "Trans&ferências", "ransferncias2", "", A::Submenu, "", "", 0},
    {"ransferncias2", "Por &período...", "PorPerodo5", "", A::Relatorio, "TFormSETransf1", "Transferências - Seleção", 0},
    {"ransferncias2", "Por pr&oduto...", "PorProduto8", "", A::Relatorio, "TFormSETransfProduto", "Transferências por Produto - Seleção", 0},
    {"Relatrios1", "Industrialização/transformação", "Industrializaotransformao2", "", A::Submenu, "", "", 0},
    {"Industrializaotransformao2", "Demonstrativo...", "Demonstrativo1", "", A::Relatorio, "TFormSelecaoDemonstrativoTransformacao", "Demonstrativo da transformação / industrialização - Seleção", 0},
    {"Industrializaotransformao2", "Por &período...", "Porperodo9", "", A::Relatorio, "TFormTransformacaoPeriodoSelecao", "Transformações/industrializações por período", 0},
    {"Relatrios1", "&Ajustes de estoque", "AjustesdeEstoque2", "", A::Submenu, "", "", 0},
    {"AjustesdeEstoque2", "Por &período...", "AjustesdeEstoque1", "", A::Relatorio, "TFormSEAjuste", "Ajuste de Estoque - Seleção", 0},
    {"AjustesdeEstoque2", "Por p&roduto...", "PorProduto4", "", A::Relatorio, "TFormSEAjustesProduto", "Ajustes por Produto", 0},
    {"Relatrios1", "En&tregas", "Entregas1", "", A::Submenu, "", "", 0},
    {"Entregas1", "&Entregas...", "Entregas3", "", A::Relatorio, "TFormSEEntregas", "Entregas - Seleção", 0},
    {"Entregas1", "&Itens a entregar...", "Itensaentregar1", "", A::Relatorio, "TFormSEItensAEntregar", "Itens a entregar - Seleção", 0},
    {"Entregas1", "Por &transportador...", "Portransportador1", "", A::Relatorio, "TFormSelecaoEntregasTransportador", "Entregas por transportador - Seleção", 0},
    {"Entregas1", "Previsão de entregas...", "Previsodeentregas1", "", A::Relatorio, "TFormSelecaoPrevisaoEntregas", "Previsão de entregas - Seleção", 0},
    {"Relatrios1", "Contas a pa&gar/receber", "ContasaPagarReceber1", "", A::Submenu, "", "", 0},
    {"ContasaPagarReceber1", "Contas a &pagar...", "ContasaPagar2", "", A::Relatorio, "TFormSEPagar", "Contas a pagar - Seleção", 0},
    {"ContasaPagarReceber1", "Contas pa&gas...", "ContasPagas1", "", A::Relatorio, "TFormSECtasPagas", "Contas pagas - Seleção", 0},
    {"ContasaPagarReceber1", "&Histórico de contas a pagar...", "HistricodeContasaPagar1", "", A::Relatorio, "TFormSEHistoricoPagar", "Histórico de contas a pagar - Seleção", 0},
    {"ContasaPagarReceber1", "Contas a &receber...", "ContasaReceber2", "", A::Relatorio, "TFormSEReceber", "Contas a receber - Seleção", 0},
    {"ContasaPagarReceber1", "Contas a receber por &situação...", "ContasPerdidas1", "", A::Relatorio, "TFormSEReceberSituacao", "Contas a receber por situação - Seleção", 0},
    {"ContasaPagarReceber1", "&Emissão de cobrança...", "EmissodeCobrana2", "", A::Relatorio, "TFormSECobranca", "Emissão de cobrança - Seleção", 0},
    {"ContasaPagarReceber1", "Contas rece&bidas...", "ContasRecebidas1", "", A::Relatorio, "TFormSECtasRecebidas", "Contas recebidas - Seleção", 0},
    {"ContasaPagarReceber1", "Contas recebidas em car&teira...", "ContasRecebidasemCarteira1", "", A::Relatorio, "TFormSEReceberEmCarteira", "Contas recebidas em carteira - Seleção", 0},
    {"ContasaPagarReceber1", "H&istórico de contas a receber...", "HistricodeContasaReceber1", "", A::Relatorio, "TFormSEHistoricoReceber", "Histórico de contas a receber", 0},
    {"ContasaPagarReceber1", "&Compensação de contas...", "CompensaodeContas2", "", A::Relatorio, "TFormCompensacaoContasSelecao", "Compensação de Contas - Seleção", 0},
    {"ContasaPagarReceber1", "Rec&ibo...", "Recibo1", "", A::Relatorio, "TFormSERecibo", "Recibo - Seleção", 0},
    {"ContasaPagarReceber1", "Co&missão...", "Comisso1", "", A::Relatorio, "TFormSEComissao", "Comissão - Seleção", 0},
    {"Relatrios1", "&Boletos bancários", "BoletoBancrio3", "", A::Submenu, "", "", 0},
    {"BoletoBancrio3", "&Boletos...", "Boletos2", "", A::Relatorio, "TFormSEBoletos", "Boletos - Seleção", 0},
    {"Relatrios1", "Che&ques", "Cheques2", "", A::Submenu, "", "", 0},
    {"Cheques2", "&Emitidos...", "Emitidos1", "", A::Relatorio, "TFormSEChequesEmitidos", "Cheques emitidos - Seleção", 0},
    {"Cheques2", "&Recebidos...", "Recebidos1", "", A::Relatorio, "TFormSEChequesRecebidos", "Cheques Recebidos - Seleção", 0},
    {"Cheques2", "&Impressão de cheques...", "ImpressodeCheques1", "", A::Relatorio, "TFormSEImpCheques", "Impressão de cheques - Seleção", 0},
    {"Cheques2", "Lotes de che&ques...", "LotesdeCheques2", "", A::Relatorio, "TFormSELotesCheques1", "Lotes de Cheques - Seleção", 0},
    {"Relatrios1", "&Movimentação de contas", "MovimentaodeContas1", "", A::Submenu, "", "", 0},
    {"MovimentaodeContas1", "Por &conta...", "PorConta1", "", A::Relatorio, "TFormSEMovContas", "Movimentação de contas - Seleção", 0},
    {"MovimentaodeContas1", "Por &despesa...", "PorDespesa1", "", A::Relatorio, "TFormSEMovDespesas", "Movimentação de Despesas - Seleção", 0},
    {"Relatrios1", "Re&sumo financeiro", "ResumoFinanceiro1", "", A::Submenu, "", "", 0},
    {"ResumoFinanceiro1", "&Diário...", "Dirio1", "", A::ResumoFin, "TFormSEResumoFin", "Resumo financeiro - Seleção", 0},
    {"ResumoFinanceiro1", "&Período...", "Perodo1", "", A::ResumoFin, "TFormSEResumoFin", "Resumo financeiro - Seleção", 1},
    {"ResumoFinanceiro1", "&Mensal...", "Mensal1", "", A::ResumoFin, "TFormSEResumoFin", "Resumo financeiro - Seleção", 2},
    {"ResumoFinanceiro1", "&Anual...", "Anual1", "", A::ResumoFin, "TFormSEResumoFin", "Resumo financeiro - Seleção", 3},
    {"Relatrios1", "Resumo físico/financeiro...", "ResumoFsicoFinanceiro1", "", A::Relatorio, "TFormResumoFisicoFinanceiroSelecao", "Resumo Físico/Financeiro - Seleção", 0},
    {"Relatrios1", "Movimento do cai&xa...", "MovimentodoCaixa2", "", A::Relatorio, "TFormSECaixa", "Caixa - Seleção", 0},
    {"Relatrios1", "Lançamentos em ficha...", "Lanamentosemficha1", "", A::Relatorio, "TFormFichaPessoaSelecao", "Lançamentos em ficha - Seleção", 0},
    {"Relatrios1", "Histórico de convênios...", "Histricodeconvnios1", "", A::Relatorio, "TFormHistoricoConvenioSelecao", "Histórico de convênios - Seleção", 0},
    {"Relatrios1", "&Fiscais", "Fiscais1", "", A::Submenu, "", "", 0},
    {"Fiscais1", "&Documentos fiscais...", "NotasFiscais2", "", A::Relatorio, "TFormSENotasFiscais", "Documentos fiscais - Seleção", 0},
    {"Fiscais1", "Resumo &Tributário...", "ResumoTributrio1", "", A::Relatorio, "TFormSEResumoTributario", "Resumo tributário - Seleção", 0},
    {"Fiscais1", "Por &CFOP...", "PorCFOP1", "", A::Relatorio, "TFormSEDadosFiscaisPorCFOP", "Dados fiscais por CFOP - Seleção", 0},
    {"Fiscais1", "&Inutilizações...", "Inutilizaes1", "", A::Relatorio, "TFormInutilizacoesSelecao", "Inutilizações - Seleção", 0},
    {"Relatrios1", "Aud&itoria...", "Auditoria1", "", A::Relatorio, "TFSEAuditoria1", "Auditoria - Seleção", 0},
    {"", "&Gráficos e consultas", "Grficos1", "", A::Submenu, "", "", 0},
    {"Grficos1", "&Compras e vendas...", "CompraseVendas1", "", A::Modal, "TFormGRComprasVendas", "Gráfico de compras e vendas", 0},
    {"Grficos1", "&Fluxo de caixa...", "Fluxodecaixa1", "", A::FormShift, "TFormFluxoCaixa", "Fluxo de caixa", 0},
    {"", "&Etiquetas", "Etiquetas1", "", A::Submenu, "", "", 0},
    {"Etiquetas1", "&Clientes...", "Clientes3", "", A::Relatorio, "TFormSEEtiqClientes", "Etiquetas de Clientes - Seleção", 0},
    {"Etiquetas1", "&Produtos...", "Produtos2", "", A::Relatorio, "TFormSEEtiqProdutos", "Etiquetas de produtos", 0},
    {"Etiquetas1", "&Seriação...", "Seriao1", "", A::Form, "TFormMovimentacaoSeriacao", "Movimentação por número de série", 0},
    {"Etiquetas1", "Con&figurar etiquetas...", "ConfigurarEtiquetas1", "", A::Cadastro, "TFormEtiquetas", "Configurar Etiquetas", 0},
    {"", "Manu&tenção", "Manuteno1", "", A::Submenu, "", "", 0},
    {"Manuteno1", "Controle de &acesso", "ControledeAcesso1", "", A::Submenu, "", "", 0},
    {"ControledeAcesso1", "&Grupos...", "Grupos1", "", A::Cadastro, "TFormGrupos", "Grupos", 0},
    {"ControledeAcesso1", "Define &Acesso...", "DefineAcesso1", "", A::Especial, "", "", 0},
    {"Manuteno1", "&Parâmetros...", "Parmetros1", "", A::Especial, "TFormParametros", "Parâmetros", 0},
    {"Manuteno1", "A&juste de estoque...", "AjustedeEstoque1", "", A::Cadastro, "TFormAjuste", "Ajuste de Estoque", 0},
    {"Manuteno1", "Atualizar &situação de clientes...", "AtualizarSituaodeClientes1", "", A::Especial, "", "", 0},
    {"Manuteno1", "A&tualizar preços...", "AtualizaPreos1", "", A::Modal, "TFormAtualizaPrecos", "Atualiza Preços", 0},
    {"Manuteno1", "Recalcular &estoque...", "RecalcularEstoque1", "", A::Modal, "TFormRecalcularEstoque", "Recalcular Estoque", 0},
    {"Manuteno1", "At&ualizar promoção de produtos...", "AtuPromocao", "", A::Modal, "TFormAtualizarPromocaoProdutos", "Atualizar Promoção de Produtos", 0},
    {"Manuteno1", "Atualizar total de tributos de produtos...", "Atualizartotaldetributosdeprodutos1", "", A::Especial, "TFormAtualizarCargaTributariaProdutos", "Atualizar carga tributária de produtos", 0},
    {"Manuteno1", "Caminho do &banco de dados...", "CaminhodoBancodeDados1", "", A::Especial, "", "", 0},
    {"Manuteno1", "Manutenção de &backup...", "ManutenodeBackup1", "", A::Especial, "", "", 0},
    {"Manuteno1", "&Importar dados...", "ImportarDados1", "", A::Modal, "TFormImportar", "Importar Dados", 0},
    {"Manuteno1", "E&xportar dados...", "ExportarDados1", "", A::Modal, "TFormExportar", "Exportar Dados", 0},
    {"Manuteno1", "Atua&lizar tabelas...", "Atualizartabelas1", "", A::Modal, "TFormManutencaoTabelas", "Manutenção de Tabelas", 0},
    {"Manuteno1", "Gerar arquivo fiscal...", "Gerararquivofiscal1", "", A::Modal, "TdlgArquivosFiscais", "Arquivos Fiscais (Sintegra, SPED)", 0},
    {"Manuteno1", "&Fechar todos os sistemas na rede", "Fechartodosossistemasnarede1", "", A::Especial, "", "", 0},
    {"Manuteno1", "&Atualizador...", "Atualz1", "", A::Modal, "TFAtualizador", "Atualizador", 0},
    {"Manuteno1", "Central de a&utorização...", "CentraldeAutorizao1", "Shift+F11", A::Especial, "", "", 0},
    {"Manuteno1", "&Monitor NFC-e...", "MonitorNFCe1", "", A::Form, "TFormMonitorNFe", "Monitor NFC-e", 0},
    {"Manuteno1", "Carregar &relatório...", "CarregarRelatrio1", "", A::Modal, "TdlgCarregarRelatorio", "Carregar Relatório", 0},
    {"Manuteno1", "E&ditar relatórios...", "EditarRelatrio1", "", A::Especial, "", "", 0},
    {"", "&Utilitários", "Utilitrios1", "", A::Submenu, "", "", 0},
    {"Utilitrios1", "&Calculadora...", "Calculadora1", "F10", A::Especial, "", "", 0},
    {"Utilitrios1", "&Consulta de preços...", "ConsultadePreos1", "F12", A::Modal, "TFormConsultaPrecos", "Consulta de Preços", 0},
    {"Utilitrios1", "Enviar &mensagem...", "EnviarMensagem1", "", A::Especial, "", "", 0},
    {"Utilitrios1", "S&kin...", "SelecionarSkin1", "", A::Especial, "", "", 0},
    {"", "&Ajuda", "Ajuda1", "", A::Submenu, "", "", 0},
    {"Ajuda1", "Mostrar &IP externo", "MeuIP1", "", A::Especial, "", "", 0},
    {"Ajuda1", "Ativar acesso remoto...", "Ativardrumelo1", "", A::Especial, "", "", 0},
    {"Ajuda1", "&Sobre...", "Sobre1", "", A::Especial, "", "", 0},
};

// What other units have registered, keyed by the item's component name in lower case. An item may
// have an entry in both maps: executar and TelaDisponivel look at acoes first, so the action then
// takes the screen's place. Neither map holds anything about the items themselves; that stays in
// kItens.
struct TRegistros {
    std::map<std::string, TTela, std::less<>> telas;
    std::map<std::string, std::function<void()>, std::less<>> acoes;
};
// The registry is built on the first call, so a registration made while another source's globals
// are being initialised finds it ready. There is one for the process, shared by each menu built,
// and access to it takes no lock.
TRegistros& Registros() {
    static TRegistros r;
    return r;
}
// Both writing and reading go through this key, so "CLIENTES3" and "Clientes3" reach the same
// entry. This matches the lookups in kItens, which compare names with SameText. A lookup that
// skipped it would miss the entry.
std::string ChaveItem(std::string_view nome) { return rtl::LowerCase(nome); }

// Null when nothing is registered under the name. Otherwise the pointer leads into the map:
// std::map keeps its nodes in place when others are added, so it holds until the registry is
// cleared, and a new registration under the same name shows through it.
const TTela* TelaRegistrada(std::string_view item) {
    auto& t = Registros().telas;
    auto it = t.find(ChaveItem(item));
    return it == t.end() ? nullptr : &it->second;
}
// The same lookup for actions. Returning a pointer lets the caller tell "nothing registered" from
// a registered function and run it without copying it; it has the same lifetime as the map entry.
const std::function<void()>* AcaoRegistrada(std::string_view item) {
    auto& a = Registros().acoes;
    auto it = a.find(ChaveItem(item));
    return it == a.end() ? nullptr : &it->second;
}

// Special items whose handler, with nothing registered, this unit runs itself.
bool EspecialProprio(std::string_view nome) {
    // Each name here needs its own branch in especial. TelaDisponivel reads the list to report
    // these commands as usable with nothing registered, so a name without a branch would be
    // announced and then answered with the "not available" message, and a branch without a name
    // would work but be reported as unavailable.
    static const char* const proprios[] = {"Sair1", "Fechartodosossistemasnarede1", "Calculadora1",
                                           "CaminhodoBancodeDados1", "MeuIP1"};
    for (const char* p : proprios)
        if (rtl::SameText(nome, p)) return true;
    return false;
}
// Special items that show their registered dialog modally, then do more.
bool EspecialModal(std::string_view nome) {
    // These names need a registered screen. Of the six, Parmetros1 and DefineAcesso1 are followed
    // by a callback in especial, and Atualizartotaldetributosdeprodutos1 has a condition checked
    // before it opens; the other three are simply shown.
    static const char* const modais[] = {"PrVendas1", "AtualizarSituaodeClientes1", "EmitirNFCe1",
                                         "Parmetros1", "DefineAcesso1", "Atualizartotaldetributosdeprodutos1"};
    for (const char* m : modais)
        if (rtl::SameText(nome, m)) return true;
    return false;
}

// Special items that bring their registered window forward, or open it.
bool EspecialJanela(std::string_view nome) {
    // Unlike the modal ones, these go through abrir as A::Form, so a window already open is
    // brought back instead of a second one being created. TelaDisponivel and especial both ask
    // this function, which keeps their answers in step.
    return rtl::SameText(nome, "CentraldeAutorizao1") || rtl::SameText(nome, "EnviarMensagem1");
}

// The one answer for a command that exists in the menu but has nothing to run. It informs and
// returns normally, while a missing right is thrown as an exception.
void Indisponivel() { ui::MessageDlg(MsgTelaIndisponivel, ui::mtInformation, ui::mbOK); }

// Finds the window that abrir may bring back instead of creating another. It goes through the
// forms the screen knows and returns the first match, or null when there is none, in which case
// the caller creates a new window.
ui::TCustomForm* FormAberto(const TTela& tela) {
    // A screen registered without its class cannot be recognised among the open forms, so each use
    // of it creates a new window.
    if (!tela.Classe) return nullptr;
    for (int i = 0; i < ui::Screen().FormCount(); ++i) {
        ui::TCustomForm* f = ui::Screen().Forms(i);
        // typeid compares the exact dynamic type, so a form of a derived class does not count as
        // this screen. Corresponde narrows the match further where one class serves several items:
        // TFormHistoricoPessoaSelecao stands behind Histrico1, Histrico2 and Histrico3, and the
        // class alone could not tell which of them an open window belongs to.
        if (typeid(*f) == *tela.Classe && (!tela.Corresponde || tela.Corresponde(*f))) return f;
    }
    return nullptr;
}

}  // namespace

// Climbs from the item to the menu's root and stops at the first hidden level. For FichadoCliente1
// it looks at the item, then Clientes2, then Relatrios1; hiding any one of the three makes the
// answer false. An item's own flag is not enough, because hiding a submenu leaves the flags of its
// children as they were.
bool ItemVisivelAoUsuario(const ui::TMenuItem* item) {
    for (; item && item->Parent(); item = item->Parent())
        if (!item->Visible()) return false;
    // The loop ends at the root, whose own flag is not read. It is null only when the caller
    // passed null, so an item that was not found counts as not visible and its command is refused.
    return item != nullptr;
}

// Asks the web service and takes the address from the field REMOTE_ADDR of its JSON answer. A
// status outside 200 to 299, an answer that raises EJSONError and an empty address all end in the
// same exception, so a normal return gives a non-empty text. Other exceptions raised by the
// request pass through unchanged.
std::string ConsultarIPExterno() {
    const auto resposta = ClienteServicosWeb().Get(UrlServicoWeb("/ws/WsIpExterno.php"));
    std::string ip;
    // Integer division: 200 and 204 both give 2 and are read, while 302 gives 3 and 500 gives 5
    // and leave the address empty.
    if (resposta.StatusCode / 100 == 2) {
        try {
            ip = json::TJSONObject::Parse(resposta.Body).GetString("REMOTE_ADDR");
        } catch (const json::EJSONError&) {
            // The failure is turned into an empty address so that the single check below reports
            // it.
            ip.clear();
        }
    }
    if (ip.empty()) throw rtl::Exception("Não foi possível obter o IP externo.");
    return ip;
}

// Hands out the table itself, by reference. Its order matters to readers as well: it is the order
// of the items within each submenu, and a parent's row comes before those of its children.
const std::vector<TItemMenuPrincipal>& ItensMenuPrincipal() { return kItens; }

// A linear search that ignores case and returns the first row of that name, or null. The table is
// constant, so the pointer stays usable for as long as the program runs.
const TItemMenuPrincipal* ItemMenuPrincipal(std::string_view nome) {
    for (const auto& i : kItens)
        if (rtl::SameText(nome, i.Nome)) return &i;
    return nullptr;
}

// A second registration under the same name replaces the first. The name is not checked against
// kItens: a misspelt one is stored without complaint, but no menu item leads to it and
// TelaDisponivel answers false for it.
void RegistrarTela(std::string_view item, TTela tela) {
    Registros().telas[ChaveItem(item)] = std::move(tela);
}

// Gives the item a function that executar runs in place of its usual handling, even for commands
// this unit carries out itself, such as Calculadora1. The check of the user's rights still comes
// first, because it is made in the item's click. Registering again replaces the earlier function.
void RegistrarAcaoMenu(std::string_view item, std::function<void()> acao) {
    Registros().acoes[ChaveItem(item)] = std::move(acao);
}

// Gives callers outside the menu the registered screen, or null, without looking at kItens or at
// the user's rights. The pointer leads into the registry and must not be kept past
// LimparRegistrosMenu.
const TTela* TelaDoItem(std::string_view item) { return TelaRegistrada(item); }

// Creates the screen and runs its AfterConstruction, the step that virtual calls need to wait for
// until the object is complete. It does not show the form. The screen must have a Criar function,
// since calling an empty std::function throws; executar and especial check for that before they
// open one.
ui::TCustomForm* CriarTela(const TTela& tela, ui::TComponent* dono) {
    ui::TCustomForm* f = tela.Criar(dono);
    try {
        f->AfterConstruction();
    } catch (...) {
        // When the second step fails the caller gets no pointer, so the half-prepared form is
        // released here before the exception goes on.
        ui::Free(f);
        throw;
    }
    return f;
}

// Tells whether choosing the item would lead somewhere, without running it. It has to follow the
// same order as executar and especial: the action first, then the special commands, then the
// screen. A new special command added there must also reach one of the lists used here, or it will
// be reported as unavailable.
bool TelaDisponivel(std::string_view item) {
    const TItemMenuPrincipal* i = ItemMenuPrincipal(item);
    // Names not in the table are refused, and so are submenus, which just hold other items, and
    // rows marked Nenhuma, which the constructor disables. PorFornecedor3 is such a row.
    if (!i || i->Abertura == A::Submenu || i->Abertura == A::Nenhuma) return false;
    // Placed before the test for special items because an action is enough for those too:
    // TrocarUsurio1 has no handling in this unit and becomes available through its action alone.
    if (AcaoRegistrada(item)) return true;
    // Three cases. Calculadora1 is in the unit's own list and needs nothing registered. Parmetros1
    // and EnviarMensagem1 need a screen. Sobre1 is in none of the lists, so without an action the
    // answer is false, and a screen registered for it would not change that.
    if (i->Abertura == A::Especial)
        return EspecialProprio(item) || ((EspecialModal(item) || EspecialJanela(item)) && TelaRegistrada(item));
    return TelaRegistrada(item) != nullptr;
}

// Empties both maps for the whole process. Pointers obtained earlier from TelaDoItem are left
// dangling, and the menus stay in place: their items look the registry up at each click, so they
// answer with the "not available" message until something is registered again.
void LimparRegistrosMenu() {
    Registros().telas.clear();
    Registros().acoes.clear();
}

// Creates one menu item for each row, hangs it under its parent and gives it its click. The menu,
// the items and this object are owned by the form, which is why Item can find the items by name on
// it and why nothing is released here. The menu is attached once the whole tree stands.
TMenuPrincipal::TMenuPrincipal(ui::TCustomForm& form) : ui::TComponent(&form), form_(form) {
    // Reads the keyboard at the moment a window is to be opened. It is a replaceable function, so
    // a caller can supply its own answer where there is no real keyboard to ask.
    ShiftPressionado = [] { return (ui::Application().Backend().KeyboardState() & ui::ssShift) != 0; };
    menu_ = new ui::TMainMenu(&form);
    menu_->SetName("MenuPrincipal");
    for (const auto& def : kItens) {
        auto* item = new ui::TMenuItem(&form);
        // The name is the item's identity from here on: child rows refer to it, the registry is
        // keyed by it, and Item looks it up on the form. Changing one means changing each place
        // that uses it.
        item->SetName(def.Nome);
        item->SetCaption(def.Caption);
        // Rows without a shortcut hold an empty text, which is skipped; the others, such as
        // "Shift+F11", are converted from their text form.
        if (*def.Atalho) item->SetShortCut(ui::TextToShortCut(def.Atalho));
        // The parent is searched among the items created so far, so its row must stand above those
        // of its children: Cheques1 comes before Cadastro1, which names it. An empty parent puts
        // the item directly on the menu bar.
        ui::TMenuItem* pai = *def.Pai ? Item(def.Pai) : &menu_->Items();
        // Reached when a row names a parent that is misspelt or stands further down. It stops the
        // construction and names the item, instead of leaving a command out of the menu unnoticed.
        if (!pai) throw rtl::Exception(std::string("Menu sem o item ") + def.Pai);
        pai->Add(item);
        // Rows marked Nenhuma are shown but disabled and get no handler. Submenus get none either
        // but stay enabled, since they must open. The remaining kinds share the handler below,
        // which captures the address of the row; the table is constant and static, so that address
        // outlives the menu.
        if (def.Abertura == A::Nenhuma) item->SetEnabled(false);
        else if (def.Abertura != A::Submenu)
            // The rights hide the items a user may not use: an item clicked
            // by code (a button or a start-up step of another window) is
            // refused as the menu itself would, so that no road opens what
            // the user cannot see. Leaving the session (switching the user,
            // closing the program) needs no right.
            item->OnClick = [this, d = &def](ui::TObject*) {
                // These two skip the visibility check below, so they work even when the item
                // itself or the Cadastros1 menu above it is hidden.
                const bool sair = rtl::SameText(d->Nome, "TrocarUsurio1") || rtl::SameText(d->Nome, "Sair1");
                // Checked at each click, not when the menu is built, so a change of rights takes
                // effect at once. The whole chain of parents counts. The exception leaves through
                // Click and reaches whoever asked for the command.
                if (!sair && !ItemVisivelAoUsuario(Item(d->Nome))) throw rtl::Exception(MsgSemPermissao);
                executar(*d);
            };
    }
    // Attached after the last item, so the form receives the finished menu.
    form.SetMenu(menu_);
    menu_->Rebuild();
}

// Searches the components of the form by name and returns null when there is no menu item of that
// name. It can be called while the constructor is still running, which uses it to find parents,
// and it then sees just the items created up to that point.
ui::TMenuItem* TMenuPrincipal::Item(std::string_view nome) const {
    return form_.Find<ui::TMenuItem>(nome);
}

// Runs a command by name through the item's own click, so the check of rights and the registered
// action apply just as they do for the user. A name that is not in the menu is ignored without a
// message, whereas a hidden item ends in the exception thrown by the click.
void TMenuPrincipal::Executar(std::string_view nome) {
    if (ui::TMenuItem* item = Item(nome)) item->Click();
}

// Finds the menu of a form through the form's components, where the constructor placed it by
// naming the form as owner. No separate list of menus has to be kept. Returns null for a form on
// which InstalarMenuPrincipal has not run.
TMenuPrincipal* TMenuPrincipal::De(const ui::TCustomForm& form) {
    for (int i = 0; i < form.ComponentCount(); ++i)
        if (auto* m = dynamic_cast<TMenuPrincipal*>(form.Components(i))) return m;
    return nullptr;
}

// Chooses how a command is carried out, with the rights already checked by the click. A registered
// action wins over everything else. Items marked Especial then go to especial, even when their row
// names a form class. The others need a registered screen, which abrir shows in the manner given
// by the row.
void TMenuPrincipal::executar(const TItemMenuPrincipal& item) {
    // The pointer leads into the registry, so while the action runs it must not replace its own
    // registration or clear the registry: that would destroy the function being executed.
    if (const auto* acao = AcaoRegistrada(item.Nome)) {
        (*acao)();
        return;
    }
    if (item.Abertura == A::Especial) {
        especial(item);
        return;
    }
    // The form class named in the row is not used here; the screen comes from the registry. A
    // registration without a Criar function counts as missing and gets the same message.
    const TTela* tela = TelaRegistrada(item.Nome);
    if (!tela || !tela->Criar) {
        Indisponivel();
        return;
    }
    abrir(item.Abertura, *tela);
}

// Shows a screen in one of two ways. Modal creates a fresh form each time. The other kinds bring
// back a matching open window if there is one, except that Shift held on a Cadastro or FormShift
// item asks for one more. Relatorio, HistoricoPessoa and ResumoFin behave here just like Form.
void TMenuPrincipal::abrir(TAbertura abertura, const TTela& tela) {
    if (abertura == A::Modal) {
        // Created without an owner, unlike the windows below, which belong to the application's
        // owner of forms.
        MostrarModalELiberar(tela.Criar(nullptr));
        return;
    }
    // With Shift held, Pessoas1 (Cadastro) and Mesas1 (FormShift) open a second window beside the
    // first, while Quitao1 (Form) still brings back the one already open.
    const bool comShift = abertura == A::Cadastro || abertura == A::FormShift;
    // Reuse is dropped just when the kind allows Shift and Shift is down. The keyboard is not
    // asked for the other kinds, and an empty ShiftPressionado counts as not pressed.
    const bool reutilizar = !(comShift && ShiftPressionado && ShiftPressionado());
    if (reutilizar)
        if (ui::TCustomForm* aberto = FormAberto(tela)) {
            // Show comes first because the window found may be hidden; bringing it forward alone
            // would not make it visible.
            aberto->Show();
            aberto->BringToFront();
            return;
        }
    // Reached when reuse was declined or no open window matched, for instance because the screen
    // was registered without its class.
    MostrarNovoForm(tela.Criar(DonoFormsAplicacao()));
}

// Handles the items marked Especial that have no registered action. The branches go from the
// commands carried out entirely here, through those that open a registered window, to those that
// show a registered dialog. A name that fits none of them ends in the "not available" message, so
// a new special item needs a branch here or an action registered for it.
void TMenuPrincipal::especial(const TItemMenuPrincipal& item) {
    const std::string_view nome = item.Nome;
    if (rtl::SameText(nome, "Sair1")) {
        form_.Close();
    } else if (rtl::SameText(nome, "Fechartodosossistemasnarede1")) {
        // The event is raised only after the user agrees; a refusal leaves the other stations
        // alone.
        if (Confirmar("Confirma a solicitação de fechamento de todos os sistemas QUARV que estiverem abertos?"))
            GerarEvento("fechar");
    } else if (rtl::SameText(nome, "Calculadora1")) {
        ExecutarProgramaConfigurado(ProgramaCalculadora);
    } else if (rtl::SameText(nome, "CaminhodoBancodeDados1")) {
        // The dialog has no owner, so this code must release it, both after a normal close and
        // when ShowModal throws.
        auto* dlg = new TFormCaminhoBD(nullptr);
        // Kept outside the try block because the answer is needed after the dialog has been
        // released.
        ui::TModalResult r = ui::mrNone;
        try {
            r = dlg->ShowModal();
        } catch (...) {
            ui::Free(dlg);
            throw;
        }
        ui::Free(dlg);
        // Asked for just when the dialog was accepted; closing it otherwise leaves without a
        // message. By then the dialog is gone and the message stands alone.
        if (r == ui::mrOk)
            ui::MessageDlg("Reinicie o QUARV para completar a operação", ui::mtInformation, ui::mbOK);
    } else if (rtl::SameText(nome, "MeuIP1")) {
        // In an input box, so that the user can copy it.
        ui::InputBox("IP Externo", "Seu IP é:", ConsultarIPExterno());
    } else if (EspecialJanela(nome)) {
        // Opened as A::Form, so Shift is not looked at and a second call brings the open window
        // back, provided the screen was registered with its class.
        const TTela* tela = TelaRegistrada(nome);
        if (!tela || !tela->Criar) Indisponivel();
        else abrir(A::Form, *tela);
    } else if (EspecialModal(nome)) {
        // The products' tax burden is kept by hand only with taxes from own data.
        if (rtl::SameText(nome, "Atualizartotaldetributosdeprodutos1") &&
            Parametros().GetOrigemTributos() != otDadosProprios)
            throw rtl::Exception(
                "Opção disponível apenas quando configurado para informar tributos por dados próprios.\r"
                "Acesse a opção Manutenção > Parâmetros > Fiscal e verifique as configurações");
        // Looked up after the condition on taxes, so a user with the wrong setting is told about
        // the setting even when no screen is registered.
        const TTela* tela = TelaRegistrada(nome);
        if (!tela || !tela->Criar) {
            Indisponivel();
            return;
        }
        // The row of these items says Especial, which abrir does not treat as modal, so the kind
        // is given here. The callbacks below depend on the call coming back after the dialog is
        // closed.
        abrir(A::Modal, *tela);
        if (rtl::SameText(nome, "Parmetros1")) {
            // Lets the program react to changed parameters. The dialog's result is not examined,
            // so it runs after a cancelled dialog too and must tolerate finding nothing changed.
            // An exception from the dialog skips it, and so does an action registered for
            // Parmetros1, which executar runs instead of this branch.
            if (AposParametros) AposParametros();
        } else if (rtl::SameText(nome, "DefineAcesso1")) {
            // Gives the program the chance to reapply the rights to the menu at once after they
            // were edited. An empty callback is passed over, and the items then keep the
            // visibility they had.
            if (AplicarPermissoesMenu) AplicarPermissoesMenu();
        }
    } else {
        Indisponivel();
    }
}

// Equips a form with the main menu, the search frame and the Ctrl+K shortcut. Call it once for a
// form: a second call would create the items again and add another frame and handler. A handler
// for OnKeyDown that the form needs has to be set before, because one assigned later replaces this
// one and Ctrl+K stops working.
void InstalarMenuPrincipal(ui::TCustomForm& form) {
    // Not stored anywhere here: the form owns it, and TMenuPrincipal::De finds it again when it is
    // needed.
    auto* menu = new TMenuPrincipal(form);
    // The menu frame places itself (its constructor sets its alignment).
    auto* frame = new TframeMenu(&form);
    frame->SetName("frameMenu");
    frame->SetParent(&form);
    // The frame searches this menu; until it is set, Filtrar finds no commands.
    frame->SetMenu(menu->Menu());
    // Lets the form see the keys before the focused control does, so the shortcut works from
    // wherever the user is typing.
    form.KeyPreview = true;
    // A copy of the form's earlier handler, taken before the assignment below overwrites it and
    // kept inside the new one. The frame is captured as a plain pointer; it belongs to the same
    // form as the handler.
    auto anterior = form.OnKeyDown;
    form.OnKeyDown = [frame, anterior](ui::TObject* sender, ui::TKey& key, ui::TShiftState shift) {
        // Just Ctrl may be held: with Ctrl+Shift the masked value holds two flags and differs from
        // ssCtrl, so that combination goes on to the earlier handler. The mask drops other state
        // flags, which would otherwise spoil the comparison. 'K' is the code of the key, the same
        // for small and capital letters.
        if (key == 'K' && (shift & (ui::ssCtrl | ui::ssShift | ui::ssAlt)) == ui::ssCtrl) {
            frame->Alternar();
            // Marks the key as used, so that the focused control does not receive it too.
            key = 0;
            return;
        }
        // Other keys reach the handler the form had before, with key still passed by reference so
        // that it can consume them. A form that had none is left with nothing to call.
        if (anterior) anterior(sender, key, shift);
    };
}

}  // namespace quarv
