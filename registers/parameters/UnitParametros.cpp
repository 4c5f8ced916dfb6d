/*
 * Builds the parameters window and moves its values between the company's row, keyed parameters
 * and a machine INI file. Static tables describe columns and options; montar turns them into
 * controls placed by a flow helper, and later code finds those controls by column name or key.
 * Columns are data-aware and travel with the data module, while options are read by carregar and
 * written by gravar. Saving takes the row first; keys, INI and NFS-e addresses follow when it
 * succeeded. Data changes and control events drive the rules that enable, show or refill controls.
 */
#include "registers/parameters/UnitParametros.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "common/Credenciais.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/TRWallpaper.h"
#include "common/Usuario.h"
#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastroQUARV.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/Interfaces.h"
#include "framework/InterfacesNotasFiscais.h"
#include "framework/ListaGenericaDialog.h"
#include "framework/UnitMCadastro.h"
#include "framework/UnitVisualizaRelatorio.h"
#include "framework/RelatorioDados.h"
#include "registers/parameters/EnderecosNFSeDialog.h"
#include "registers/parameters/ParametrosDados.h"
#include "registers/parameters/PastasNFeDialog.h"
#include "registers/Cidades.h"
#include "registers/DadosClientes.h"
#include "registers/IBPTDados.h"
#include "registers/ProfissionaisDados.h"
#include "platform/devices/Portas.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Backend.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

using T = TTipoOpcao;

namespace {
const std::vector<const char*> SimNao = {};
// Used by options of kind Lista, which store the position plus the row's Base: with Base 0,
// "Avisar" is kept as 1. The order of the texts is therefore part of the stored data, and an entry
// inserted in the middle would change the meaning of values already saved. ligarEventos also tests
// position 2, "Ignorar", by its number.
const std::vector<const char*> BloquearAvisarIgnorar = {"Bloquear", "Avisar", "Ignorar"};
const std::vector<const char*> Custos3 = {"Custo de reposição", "Preço de venda", "Custo médio"};
// Used by ListaTexto options, which store the text and not the position, so entries may be
// reordered. The first one must neither be empty nor start with a parenthesis, because
// textoDaLista would then store it as none.
const std::vector<const char*> PortasSeriais = {"COM1",  "COM2",  "COM3",  "COM4",  "COM5",  "COM6",
                                                "COM7",  "COM8",  "COM9",  "COM10", "COM11", "COM12",
                                                "COM13", "COM14", "COM15", "USB"};
// Kept as the text shown or, when the catalogue row is an integer, as the number it spells: "9600"
// becomes 9600 in gravar.
const std::vector<const char*> TaxasDeBits = {"110",   "300",   "600",   "1200",  "2400",  "4800",  "9600",
                                              "14400", "19200", "38400", "56000", "57600", "115200"};
const std::vector<const char*> BitsDeDados = {"5", "6", "7", "8"};
// Handshaking, parity and stop bits are stored by position: "even" is 2, whatever its wording. The
// receipt printer and the cheque printer share the three lists, so a change here reaches both.
const std::vector<const char*> Handshaking = {"Nenhum", "XON/XOFF", "RTS/CTS", "DTR/DSR"};
const std::vector<const char*> Paridades = {"none", "odd", "even", "mark", "space"};
const std::vector<const char*> BitsDeParada = {"s1", "s1,5", "s2"};
}  // namespace

// Describes the options kept outside the row's data-aware columns, and drives their creation,
// loading and saving. A row gives page, label, key, kind, entries, Base, Tamanho, a source of
// further entries, keys that receive a copy, a file filter and a component name. The order has
// weight: montarOpcoes places the controls in it, a unit such as "horas" must directly follow its
// check box, and ConsultarCNPJ reaches the CNAE by its index.
const std::vector<TOpcaoParametro>& OpcoesParametros() {
    // Built at the first call and kept for the life of the program. FOpcoes holds pointers to
    // these rows, so the vector must not change once a window has been made.
    static const std::vector<TOpcaoParametro> opcoes = {
        // 1 Company data
        {0, "Tipo de atividade industrial ou equiparado", "parametros.1.tipo_atividade_industrial", T::ListaCodigo,
         {"", "00 - Industrial - Transformação", "01 - Industrial - Beneficiamento", "02 - Industrial - Montagem",
          "03 - Industrial - Acondicionamento ou Reacondicionamento",
          "04 - Industrial - Renovação ou Recondicionamento", "05 - Equiparado a industrial - Por opção",
          "06 - Equiparado a industrial - Importação Direta", "07 - Equiparado a industrial - Por lei específica",
          "08 - Equiparado a industrial - Não enquadrado nos códigos 05, 06 ou 07", "09 - Outros"},
         0, 2},
        {0, "CNAE", "parametros.CNAE", T::Texto},
        {0, "RNTRC", "parametros.RNTRC", T::Texto},
        {0, "URL de integração QUARV API", "parametros.url_quarv_api", T::Texto},
        {0, "Posição", "parametros.wallpaperstyle", T::Lista, {"Centralizado", "Lado a lado", "Esticado", "Encaixado"}},
        {0, "Incluir e-mail do contabilista no envio dos documentos fiscais eletrônicos",
         "parametros.contabilista.incluir_email_dfe"},
        {0, "Autorizar CNPJ do contabilista a fazer download dos documentos fiscais eletrônicos",
         "parametros.contabilista.autorizar_cnpj_dfe"},
        {0, "Autorizar CPF do contabilista a fazer download dos documentos fiscais eletrônicos",
         "parametros.contabilista.autorizar_cpf_dfe"},
        // 2 Sales
        {1, "Vendas à vista", "vendas.habilitar_precos.vendas_a_vista"},
        {1, "PDV", "vendas.habilitar_precos.pdv"},
        {1, "Permitir alteração", "vendas.permitir_alteracao_tipo_saida_padrao"},
        {1, "Forma de cálculo do valor total do ítem:", "vendas.forma_calculo_valor_total", T::Lista,
         {"Arredondar", "Truncar"}},
        {1, "Confirmar recálculo de preços", "vendas.confirmar_recalculo_precos"},
        {1, "Bloquear alteração em pedido incluído em lote", "parametros.vendas.bloquear_alteracao_venda_em_lote"},
        {1, "Atualizar vendedor do pedido atual ao alterar usuário", "vendas.atualizar_vendedor_ao_trocar_usuario"},
        {1, "Valor base para verificação do limite de crédito:", "parametros.valor_base_limite_credito", T::Lista,
         {"Saldo do dia", "Saldo final"}},
        {1, "Mostrar observações do cliente", "vendas.mostrar_observacoes_cliente"},
        {1, "Bloquear alteração em pedido vinculado a documento fiscal", "vendas.bloquear_alteracao_venda_df"},
        // 3 Receipt
        {2, "Mostrar detalhes da O.S.", "comprovante.mostrar_detalhes_os"},
        // 4 Commission
        {3, "Habilitar executor em produtos", "vendas.habilitar_executor_produto"},
        {3, "Cobrar comissão de cobrança do cliente", "comissao.cobranca_cobrar_cliente"},
        {3, "Lançar comissão por valor", "comissao.lancar_comissao_por_valor"},
        // 5 Products
        {4, "Situação promocional:", "vendas.situacao_promocao", T::Lista, {"Até Vencimento", "Incondicional"}},
        {4, "Custo dos insumos na produção:", "producao.custo_insumo", T::Lista, Custos3},
        {4, "Usar custo atual", "producao.usar_custo_insumo_atual"},
        {4, "Preço de custo na transferência:", "transferencia.preco_custo", T::Lista,
         {"Custo de reposição", "Preço de venda", "Custo médio", "Custo gerencial", "Preço de compra"}},
        {4, "Devoluções ao fornecedor:", "parametros.produtos.identificacao_devolucao_fornecedor", T::Lista,
         {"Código", "Referência", "Código de barras"}},
        {4, "Somente se data maior", "parametros.atualizar_precos_entrada_apenas_se_data_maior"},
        {4, "Atualizar custo de reposição na produção", "producao.atualizar_preco_produto"},
        {4, "Atualizar custo de reposição detalhado", "parametros.atualizar_precos_entrada_det_custos"},
        {4, "Descontar créditos de impostos do custo de reposição", "parametros.descontar_cred_impostos_custo_rep"},
        {4, "Tipo de referência", "produtos.tipo_referencia_automatica", T::Lista, {"Sequencial", "EAN13"}},
        {4, "Gerar código de barras", "produtos.gerar_codigo_barras"},
        {4, "Reduzir tamanho máximo da foto do produto para", "produtos.reduzir_tamanho_maximo_foto"},
        {4, "px", "produtos.tamanho_maximo_foto", T::Texto},
        {4, "Exigir informação do número de série nas saídas/vendas", "produtos.exigir_numero_serie"},
        {4, "Atualizar NCM e CEST dos produtos após entrada no estoque", "parametros.atualizar_ncm_cest_entradas"},
        // 6 Cheques
        {5, "Permitir associação", "cheques.permitir_associacao"},
        {5, "Permitir desassociação", "cheques.permitir_desassociacao"},
        {5, "Ação ao gravar um cheque não associado:", "cheques.validar_cheque_nao_associado", T::Lista,
         BloquearAvisarIgnorar},
        // 7 General
        {6, "Ação ao tentar cadastrar um CPF/CNPJ já existente:", "parametros.validar_cpf_cnpj", T::Lista,
         BloquearAvisarIgnorar},
        {6, "Ação ao gravar dados fiscais:", "parametros.validar_dados_fiscais", T::Lista, BloquearAvisarIgnorar},
        {6, "Alterar data/hora ao alterar tipo para venda:", "parametros.alterar_data_venda", T::Lista,
         {"Alterar", "Perguntar", "Ignorar"}},
        {6, "Ação ao validar assinatura na entrada de XML:", "compras.acao_validar_assinatura", T::Lista,
         {"Bloquear", "Perguntar", "Ignorar"}},
        // The authorities the purchase import trusts besides the station's
        // file of the fiscal page.
        {6, "Autoridades confiáveis (entrada de XML):", "compras.pasta_autoridades_confiaveis", T::Arquivo, {}, 0, 0,
         nullptr, {}, nullptr, "edPastaAutoridades"},
        {6, "Valor base para verificação do limite de pagamento", "parametros.pagar.valor_base_limite_credito",
         T::Lista, {"Saldo do dia", "Saldo final"}},
        {6, "Limite de crédito padrão:", "parametros.limite_credito.padrao", T::Texto},
        {6, "Saldo diário de caixa individual máximo desejado:", "parametros.geral.saldo_caixa_diario_maximo",
         T::Texto},
        {6, "Permitir edição de despesa/grupo nos lançamentos", "contabil.permitir_edicao_despesa_grupo"},
        {6, "Justificar exclusão com no mínimo", "parametros.justificar_exclusao"},
        {6, "caracteres", "parametros.qtd_minima_caracteres_justificativa_exclusao", T::Texto},
        {6, "Sincronizar versões", "geral.sincronizar_versoes"},
        // 8 Fiscal
        {7, "IPI:", "impostos.ipi_cst", T::ListaIPI,
         {"", "50/00 - Tributado / Recuperação de crédito", "51/01 - Tributado com alíquota zero", "52/02 - Isento",
          "53/03 - Não-tributado", "54/04 - Imune", "55/05 - Suspensão", "99/49 - Outras"}},
        {7, "PIS:", "impostos.pis_cst", T::ListaCodigo, {}, 0, 2, [] { return ListaCSTPISNotas(true, false); }},
        {7, "PIS (%):", "impostos.pis", T::Percentual},
        {7, "COFINS:", "impostos.cofins_cst", T::ListaCodigo, {}, 0, 2,
         [] { return ListaCSTCOFINSNotas(true, false); }},
        {7, "COFINS (%):", "impostos.cofins", T::Percentual},
        {7, "CSOSN:", "parametros.csosn", T::ListaCodigo, {""}, 0, 3, [] { return ListaCSOSNNotas(false); }},
        {7, "Simples Nacional (%):", "impostos.sn", T::Percentual},
        {7, "CRT:", "parametros.crt", T::Lista,
         {"1 - Simples Nacional", "2 - Simples Nacional - excesso de sublimite de receita bruta", "3 - Regime Normal",
          "4 - Simples Nacional - Microempreendedor individual - MEI"},
         1},
        {7, "Imposto na nota (Lei 12.741)", "impostos.origem_tributos", T::Lista,
         {"(nenhum)", "Dados próprios", "Usar fonte IBPT"}},
        {7, "Usar créditos de PIS/COFINS", "impostos.usar_credito_pis_cofins"},
        {7, "Usar créditos de ICMS", "impostos.usar_credito_icms"},
        {7, "Emitir NFCe de serviços (ISSQN)", "cupomfiscal.incluir_servicos"},
        {7, "Abater o ICMS da base de cálculo do PIS/COFINS", "impostos.abater_icms_basecalc_pis_cofins"},
        {7, "Abater o ICMS desonerado da base de cálculo do PIS/COFINS",
         "impostos.abater_icms_deson_basecalc_pis_cofins"},
        {7, "Calcular ICMS DIFAL em operações com não contribuinte", "impostos.calcular_icms_difal_nao_contribuinte"},
        {7, "Certificado Digital", "parametros.certificado_digital", T::Texto},
        {7, "Senha", "parametros.senhacertificado", T::Texto},
        {7, "Biblioteca", "parametros.biblioteca_dfe", T::Lista, {"WinCrypt", "OpenSSL"}, 0, 0, nullptr, {}, nullptr,
         "cbBiblioteca"},
        {7, "UF", "nfe.webservice.uf", T::ListaCodigo,
         {"", "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
          "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"},
         0, 2},
        {7, "SSL/TLS", "parametros.ssl_type", T::Lista,
         {"(auto)", "SSL 2.0", "SSL 3.0", "TLS 1.0", "TLS 1.1", "TLS 1.2", "TLS 1.3"}},
        // Where every fiscal document goes: production only by a choice the
        // window asks to confirm (AmbienteEscolhido).
        {7, "Ambiente", "nfe.ambiente", T::Lista, {"Produção", "Homologação"}, 1, 0, nullptr,
         {"cte.ambiente", "mdfe.ambiente", "nfse.ambiente"}, nullptr, "cbAmbiente"},
        // The authorities this station trusts besides the system's (the tax
        // authorities' and the banks' chains), for every fiscal and bank
        // service.
        {7, "Autoridades (CA)", "ArquivoAutoridades", T::Arquivo, {}, 0, 0, nullptr, {},
         "Certificados de autoridades (*.pem; *.crt)|*.pem;*.crt|Todos os arquivos (*.*)|*.*", "edArquivoCA"},
        {7, "Nome do Servidor SMTP", "email.smtp.servername", T::Texto},
        {7, "Nome de Usuário", "email.smtp.username", T::Texto},
        {7, "Porta", "email.smtp.port", T::Texto},
        {7, "Senha do SMTP", "email.smtp.password", T::Texto},
        {7, "E-mail para Envio", "email.smtp.email", T::Texto},
        {7, "Usar SSL", "email.smtp.SSL"},
        {7, "Usar TLS", "email.smtp.TLS"},
        {7, "Anexar DANFE em PDF", "nfe.email.anexarPDF", T::Marca, {}, 0, 0, nullptr,
         {"cte.email.anexarPDF", "mdfe.email.anexarPDF", "nfse.email.anexarPDF"}},
        {7, "Enviar automaticamente", "nfe.email.auto", T::Marca, {}, 0, 0, nullptr,
         {"cte.email.auto", "mdfe.email.auto", "nfse.email.auto"}},
        {7, "Anexar boletos vinculados", "nfe.email.anexar_boletos_vinculados"},
        // The NF-e / NFC-e sub-page
        {PaginaFiscalNFe, "Logomarca:", "PathLogomarca", T::Arquivo, {}, 0, 0, nullptr, {},
         "Arquivos de imagens (*.bmp; *.jpg; *.jpeg; *.png)|*.bmp;*.jpg;*.jpeg;*.png|Todos os arquivos (*.*)|*.*"},
        {PaginaFiscalNFe, "Expandir logomarca", "nfe.logo.expandir"},
        // The note's quantities take at most four decimals, its unit values ten.
        {PaginaFiscalNFe, "Decimais (Quant.)", "nfe.casasdecimais.qtd", T::Inteiro, {}, 0, 4},
        {PaginaFiscalNFe, "Decimais (Vlr. Unit.)", "nfe.casasdecimais.vlun", T::Inteiro, {}, 0, 10},
        {PaginaFiscalNFe, "CSC", "nfce.token", T::Texto, {}, 0, 0, nullptr, {}, nullptr, "edCSC"},
        {PaginaFiscalNFe, "ID CSC", "nfce.idtoken", T::Texto, {}, 0, 0, nullptr, {}, nullptr, "edIdCSC"},
        {PaginaFiscalNFe, "QR-Code lateral", "nfce.qrcode_lateral"},
        {PaginaFiscalNFe, "Logo lateral", "nfce.logo_lateral"},
        {PaginaFiscalNFe, "Validar IE habilitada", "notasfiscais.validar_ie_habilitada"},
        {PaginaFiscalNFe, "Procurar novas NFe destinadas a cada", "parametros.procurar_nfe_destinadas"},
        {PaginaFiscalNFe, "horas", "parametros.procurar_nfe_destinadas.intervalo_horas", T::Texto},
        {PaginaFiscalNFe, "Enviar \"Ciência de emissão\" automaticamente", "manifestacao_destinatario.ciencia_automatica"},
        // The CT-e sub-page
        {PaginaFiscalCTe, "Logomarca", "PathLogomarcaCTe", T::Arquivo, {}, 0, 0, nullptr, {},
         "Bitmaps (*.bmp)|*.bmp|Todos os Arquivos (*.*)|*.*"},
        {PaginaFiscalCTe, "Expandir logomarca", "cte.logo.expandir"},
        {PaginaFiscalCTe, "Valor do CTe", "conhecimento.campo_valor", T::Lista, {"Valor da prestação", "Valor a receber"}},
        // The NFS-e sub-page; the two lists come from the city's provider.
        {PaginaFiscalNFSe, "Natureza de Operação", "nfse.natureza_operacao", T::Lista},
        {PaginaFiscalNFSe, "Regime Especial de Tributação", "nfse.regime_especial_tributacao", T::Lista},
        // The company's municipal taxation code, sent in every RPS (some
        // cities take no RPS without it).
        {PaginaFiscalNFSe, "Cód. Tributação Município", "nfse.codigo_tributacao_municipio", T::Texto, {}, 0, 0,
         nullptr, {}, nullptr, "edCodigoTributacaoMunicipio"},
        {PaginaFiscalNFSe, "Usuário", "nfse.usuario_ws", T::Texto},
        {PaginaFiscalNFSe, "Senha", "nfse.senha_ws", T::Texto},
        {PaginaFiscalNFSe, "Chave Digital", "nfse.webservice.chave_digital", T::Texto},
        {PaginaFiscalNFSe, "Chave de Autorização", "nfse.webservice.chave_autorizacao", T::Texto},
        {PaginaFiscalNFSe, "Frase Secreta", "nfse.webservice.frase_secreta", T::Texto},
        {PaginaFiscalNFSe, "CNPJ da Prefeitura", "nfse.cnpj_prefeitura", T::Texto, {}, 0, 0, nullptr, {}, nullptr,
         "edCNPJPrefeitura"},
        {PaginaFiscalNFSe, "Optante pelo Simples Nacional", "nfse.optante_simples_nacional"},
        {PaginaFiscalNFSe, "Gerar base de cálculo", "nfse.optante_simples_nacional.gerar_basecalc"},
        {PaginaFiscalNFSe, "Incentivador Cultural", "nfse.incentivador_cultural"},
        {PaginaFiscalNFSe, "Arred. ISSQN", "nfse.tipo_arredondamento_issqn", T::Lista,
         {"Aproximação", "Abaixo", "Acima", "Truncamento", "ABNT"}},
        {PaginaFiscalNFSe, "Unificar serviços", "notafiscal.unificar_servicos"},
        {PaginaFiscalNFSe, "Incluir dados adicionais", "nfse.incluir_dados_adicionais_discriminacao"},
        // 9 Point of sale
        {8, "Permitir alteração de preço", "pdv.1.permitir_alteracao_preco"},
        {8, "Permitir busca por descrição", "pdv.1.permitir_busca_descricao"},
        {8, "Venda concomitante (imprimir cupom fiscal durante o lançamento dos itens)", "pdv.1.venda_concomitante"},
        {8, "Imprimir duplicata", "pdv.1.imprimir_duplicata"},
        {8, "Múltiplos vendedores", "pdv.1.multiplos_vendedores"},
        {8, "Ativar efeitos visuais", "pdv.1.ativar_efeitos_visuais"},
        {8, "Informar CPF/CNPJ do consumidor na abertura do cupom fiscal (venda concomitante)",
         "pdv.1.informar_cpfcnpj_consumidor_abertura_venda"},
        {8, "Bloquear venda de itens sem NCM válido (NFC-e)", "pdv.1.bloquear_ncm_invalido"},
        {8, "Usar tela inteira", "pdv.1.usar_tela_inteira"},
        {8, "Permitir múltiplas instâncias da aplicação", "pdv.1.multiplas_instancias"},
        {8, "Ativar gravação local", "pdv.1.ativar_gravacao_local"},
        {8, "Dígito inicial", "balanca.1.digito_inicial", T::Texto},
        {8, "Quantidade de dígitos no código", "balanca.1.qtd_digitos_codigo", T::Lista, {"4", "5", "6"}, 4},
        {8, "Tipo de dado", "balanca.1.tipo_dado", T::Lista, {"Peso", "Valor"}},
        {8, "Ignorar zeros a esquerda", "balanca.1.ignorar_zeros_esquerda"},
        {8, "Permitir venda por unidade maior que 1", "balanca.1.permitir_venda_unidade_maior_1"},
        {8, "Provedor", "tef.1.provedor", T::Lista, {"(nenhum)", "CliSiTEF"}, 0, 0, nullptr, {}, nullptr,
         "cbProvedorTEF"},
        {8, "Código da loja", "tef.1.codigo_loja", T::Texto, {}, 0, 0, nullptr, {}, nullptr, "edCodigoLojaTEF"},
        {8, "Nome do servidor", "tef.1.nome_servidor", T::Texto, {}, 0, 0, nullptr, {}, nullptr, "edServidorTEF"},
        // A Terminal (machine-wide INI)
        {9, "Mostrar aviso de vencimentos na entrada do sistema", "Configurações|MostrarAvisoVencimentos"},
        {9, "Mostrar agenda de serviços na entrada do sistema", "Configurações|MostrarAgendaServicos"},
        {9, "Impressora não-fiscal", nullptr, T::Titulo},
        {9, "Protocolo", "INF|Protocolo", T::Lista,
         {"(Gráfico)", "(texto)", "Epson", "Bematech", "Daruma", "Elgin", "Diebold"}, -1},
        {9, "Tipo", "INF|Tipo", T::Lista, {"Serial", "TCP", "RAW", "USB"}},
        {9, "&Porta", "INF|Porta", T::ListaTexto, PortasSeriais},
        {9, "Ta&xa de bits", "INF|BaudRate", T::ListaTexto, TaxasDeBits},
        {9, "B&its de dados", "INF|DataBits", T::ListaTexto, BitsDeDados},
        {9, "&Handshaking", "INF|Handshaking", T::Lista, Handshaking},
        {9, "Pa&ridade", "INF|Parity", T::Lista, Paridades},
        {9, "Pa&rada", "INF|StopBits", T::Lista, BitsDeParada},
        {9, "Impressora", "INF|ImpressoraGrafico", T::ListaTexto, {""}, 0, 0, [] { return ListarImpressoras(); }},
        {9, "Driver USB", "INF|DriverUSB", T::ListaTexto, {"(automático)"}, 0, 0, [] { return dev::ImpressorasUSB(); }},
        {9, "IP", "INF|EnderecoTCP", T::Texto},
        {9, "Porta TCP", "INF|PortaTCP", T::Texto},
        {9, "Espaço entre linhas", "INF|EspacoEntreLinhas", T::Texto},
        {9, "Colunas", "INF|Colunas", T::Texto},
        {9, "Emitir NFCe", "INF|EmitirNFCe"},
        {9, "Emitir Recibo", "INF|EmitirRecibo"},
        {9, "Emitir Comprovante", "INF|EmitirPedido"},
        {9, "Leitora de cheques", nullptr, T::Titulo},
        {9, "Habilitar", "Configurações|HabilitarLeitoraCheques"},
        {9, "Porta da leitora", "Configurações|PortaLeitoraCheques", T::ListaTexto, {"COM1", "COM2", "COM3", "COM4"}},
        {9, "Configurações da Porta", "Configurações|ConfigLeitoraCheques", T::Texto},
        {9, "Impressora de cheques", nullptr, T::Titulo},
        {9, "Protocolo da impressora de cheques", "CHQ|Modelo", T::Lista,
         {"Nenhuma", "Impressora ECF", "Impressora Comum", "Bematech", "Chronos", "Schalter", "Perto", "Sotomaq",
          "Urano", "Elgin", "Menno"}},
        {9, "Porta da impressora de cheques", "CHQ|Porta", T::ListaTexto, PortasSeriais},
        {9, "Taxa de bits", "CHQ|BaudRate", T::ListaTexto, TaxasDeBits},
        {9, "Bits de dados", "CHQ|DataBits", T::ListaTexto, BitsDeDados},
        {9, "Handshaking", "CHQ|Handshaking", T::Lista, Handshaking},
        {9, "Paridade", "CHQ|Parity", T::Lista, Paridades},
        {9, "Parada", "CHQ|StopBits", T::Lista, BitsDeParada},
        {9, "Arquivo de configuração", "CHQ|ArquivoConfig", T::Arquivo, {}, 0, 0, nullptr, {},
         "Arquivo de configuração (*.ini)|*.ini|Todos os arquivos (*.*)|*.*"},
        {9, "Imprimir cópia", "CHQ|ImprimirCopia"},
    };
    return opcoes;
}

namespace {

// The row's columns shown on pages 2 to 7, each a data-aware control saved
// with the row: S a check box "S"/"N", U one "1"/"0", L a radio group of
// texts and stored values, T an edit, M a memo.
struct TColunaParametro {
    // Zero-based, one less than the number on the tab: 1 is the sales page. It indexes the vector
    // of flows directly.
    int Pagina;
    // The text "dias" is also a marker: montarColunas tests for it to put the edit on the row of
    // the check box BLOQVDPRZ.
    const char* Rotulo;
    // Serves three times: as the database field, as the key in FColunas and, with "col" in front,
    // as the component's name.
    const char* Coluna;
    // A letter that montarColunas does not know falls through its tests and is treated as T, an
    // edit.
    char Tipo;
    // Text shown and value stored for a radio item. Since the value goes to the row, a text can be
    // reworded freely, whereas a changed value would no longer match rows saved before.
    std::vector<std::pair<const char*, const char*>> Itens{};
};

// Shared by the purchase, sale and adjustment columns, which store the letter. The option for
// returns to the supplier shows the same three texts but stores the position, so the two are not
// interchangeable.
const std::vector<std::pair<const char*, const char*>> IdentificacaoProduto = {
    {"Código", "C"}, {"Referência", "R"}, {"Código de barras", "B"}};

// Rows are placed in this order within their page. BLOQVDPRZ has to come before BLOQVDPRZDIAS,
// because the days are placed beside a check box that must already be in FColunas.
const std::vector<TColunaParametro>& ColunasDasPaginas() {
    static const std::vector<TColunaParametro> colunas = {
        // 2 Sales
        {1, "Bloquear venda a prazo para clientes em atraso há mais de", "BLOQVDPRZ", 'S'},
        {1, "dias", "BLOQVDPRZDIAS", 'T'},
        {1, "Avisar quando estoque estiver baixo", "AVISOESTBAIXO", 'S'},
        {1, "Geração automática de parcelamento", "RECAUTOGEN", 'U'},
        {1, "Parcelamento pode ser modificado", "ALTPARCVENDA", 'S'},
        {1, "Permitir venda com data anterior à atual", "PERMVENDADATAANT", 'S'},
        {1, "Abrir diálogo de impressão rápida ao gravar a venda", "IMPCOMP", 'S'},
        {1, "Habilitar 'Outros preços' na venda: Vendas a prazo", "USARPRECOS", 'S'},
        {1, "Padrões para nova saída/venda - Tipo:", "PADTIPOSAIDA", 'L',
         {{"Venda", "V"}, {"Orçamento", "O"}, {"Ordem de Serviço", "S"}, {"Condicional", "C"}, {"Pré-Venda", "P"}}},
        // 3 Receipt
        {2, "Tamanho do papel:", "TAMPAPEL", 'L', {{"A4/Carta", "1"}, {"Razão", "2"}}},
        {2, "Usar simulação de papel A4/Carta", "SIMTAMCARTA", 'U'},
        {2, "Observações a imprimir:", "OBSCOMP", 'L', {{"Obs. Cupom", "0"}, {"Observações", "1"}}},
        {2, "Validade do orçamento (dias):", "VALORC", 'T'},
        {2, "Venda", "MENSCOMP", 'M'},
        // 4 Commission
        {3, "Tipo de comissão:", "TIPOCOMI", 'L', {{"Por vendedor", "F"}, {"Por produto", "P"}, {"Por quantidade", "Q"}}},
        {3, "Comissão máxima por produto:", "MAXPCOMP", 'T'},
        {3, "Comissão máxima por venda:", "MAXPCOMV", 'T'},
        {3, "Alterar comissão na venda", "ALTERACOMI", 'S'},
        {3, "Lançar comissão nas contas a pagar", "LANCCOMPAG", 'S'},
        {3, "Comissão de serviços:", "TIPO_COMISSAO_SERVICOS", 'L',
         {{"Integrada", "0"}, {"Funcionário", "1"}, {"Equipe", "2"}}},
        {3, "Base de cálculo para comissão no recebimento:", "VALOR_BASE_COMISSAO_REC", 'L',
         {{"Valor recebido", "0"}, {"Principal recebido", "1"}}},
        // 5 Products
        {4, "Decimais nos preços de venda:", "DECFIXOPVENDA", 'T'},
        {4, "Tipo do rateio do frete:", "TIPO_RATEIO_FRETE", 'L', {{"Por Valor", "V"}, {"Por Peso", "P"}}},
        {4, "Identificação do produto nas compras:", "IDPROCOMPRA", 'L', IdentificacaoProduto},
        {4, "Identificação do produto nas vendas:", "IDPROVENDA", 'L', IdentificacaoProduto},
        {4, "Identificação do produto nos ajustes:", "IDPROAJUSTE", 'L', IdentificacaoProduto},
        {4, "Manter margem de lucro: Preço à vista", "MANTERMARGLUCRO", 'S'},
        {4, "Manter margem de lucro: Outros preços", "MANTER_MARGEM_LUCRO_OUTROS_PREC", 'U'},
        {4, "Na inclusão, copiar dados do último produto gravado", "ULTPROD", 'S'},
        {4, "Atualizar custo de reposição após entrada de compra", "ATUPREC", 'S'},
        {4, "Somente se valor maior (custo de reposição)", "ATUPREC_MAIOR", 'S'},
        {4, "Atualizar custo de reposição na entrada de transferência", "ATUPREC_TRANSF", 'S'},
        {4, "Atualizar preços de venda após a venda", "ATUPREV", 'S'},
        {4, "Somente se valor maior (preços de venda)", "ATUPREV_MAIOR", 'S'},
        {4, "Atualizar \"Outros preços\" na alteração do preço à vista", "ATUALIZAR_OUTROS_PRECOS", 'U'},
        {4, "Atualizar fornecedor dos produtos após a compra", "ATUFORC", 'S'},
        {4, "Gerar referências", "GERAUTREFERENCIA", 'S'},
        // 7 General
        {6, "Tempo de ociosidade para desconexão (hh:mm:ss):", "TEMPO_OCIOSIDADE", 'T'},
        {6, "Lançar compras em contas a pagar", "LANCAR_COMPRAS_CPAGAR", 'S'},
        {6, "Conceder desconto no recebimento antecipado", "DESCONTO_PAGTO_ANTECIPADO", 'S'},
        {6, "Manter numeração de itens ao excluir", "ATUITEXC", 'S'},
    };
    return colunas;
}

// The catalogue row of a key (or INI "Section|Key"); null when none.
const TPropriedade* propriedadePorChave(const std::string& chave) {
    // Filled at the first call and kept, with pointers into the array that Propriedades returns.
    // emplace leaves an existing entry alone, so of two rows with the same key the first in the
    // catalogue is found.
    static const std::map<std::string, const TPropriedade*> mapa = [] {
        std::map<std::string, const TPropriedade*> m;
        int n = 0;
        const TPropriedade* ps = Propriedades(n);
        // Rows whose Armazem is Empresa are left out here and refused again after the search by
        // name below, so neither way can return one.
        for (int i = 0; i < n; ++i)
            if (ps[i].Armazem != TArmazemPropriedade::Empresa) m.emplace(ChavePropriedade(ps[i]), &ps[i]);
        return m;
    }();
    auto it = mapa.find(chave);
    if (it != mapa.end()) return it->second;
    // Rows whose key carries the database label are named instead.
    const TPropriedade* p = PropriedadePorNome(chave);
    return p && p->Armazem != TArmazemPropriedade::Empresa ? p : nullptr;
}

// Matched with Paginas by index. The ampersand marks the shortcut letter of the tab, and the page
// numbers of the tables are one lower than the digit shown: 7 is "&8 Fiscal".
const char* const CaptionsPaginas[] = {"&1 Dados da empresa", "&2 Vendas",   "&3 Comprovante",
                                       "&4 Comissão",         "&5 Produtos", "&6 Cheques",
                                       "&7 Geral",            "&8 Fiscal",   "&9 Configurações do PDV",
                                       "&A Configurações de Terminal"};

// Divides the options of the machine INI from the rest. Loading and saving both split on it,
// because the INI may be closed to this user while the keys can still be written.
bool terminal(const TPropriedade& p) { return p.Armazem == TArmazemPropriedade::IniMaquina; }

// The pages' rows: a check box, a label with its control, a radio item; the
// width of a column of a page in two columns; the top of the fiscal page's
// tab set, under its general options.
constexpr int AlturaMarca = 20, AlturaLinha = 26, AlturaItem = 19;
// Two columns and the left margin come to 8 + 470 + 470 = 948, which fits the window's width of
// 1072.
constexpr int LarguraColuna = 470;
// The general options of page 8 may run down to 4 pixels above this line, to 452; past that,
// Reservar goes on in the next column.
constexpr int TopoFiscal = 456;

// The text an entry of a ListaTexto stores: a first entry empty or in
// parentheses ("(automático)") stands for none.
std::string textoDaLista(const ui::TComboBox& cb, int i) {
    // The rule holds for position 0 alone; the same text further down is stored as it stands.
    // carregar compares through this function too, so an empty stored value selects such a first
    // entry again.
    const std::string& e = cb.Items()[i];
    return i == 0 && (e.empty() || e.front() == '(') ? std::string() : e;
}

}  // namespace

// Both constructors end in montar, which relies on the base form's PCEdicao, TSPrincipal and
// SBEdicao being there already. It reads no parameters and touches no data set; that work is left
// to FormCreate and FormShow.
TFormParametros::TFormParametros(ui::TComponent* AOwner) : TFormMCadastroQUARV(AOwner) { montar(); }

TFormParametros::TFormParametros(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastroQUARV(AOwner, DM, Liberar) {
    montar();
}

// Where the next control of a page goes: down its column and, once the
// page's height is used, at the top of the next column.
struct TFormParametros::TFluxo {
    ui::TWinControl* Pai = nullptr;
    // Inicio is the top a new column returns to and also Reservar's test for an empty column. A
    // flow that begins lower must set Topo and Inicio together, as the company's options do with
    // 372.
    int Esquerda = 8, Topo = 8, Inicio = 8;
    int Largura = LarguraColuna;   // of a column
    int Rotulo = 262;              // room of a label before its control
    // At 0, any block after the first would open a new column. Flows meant to stay in one column
    // set a value out of reach, 100000.
    int Fundo = 0;                 // the page's height
    int LarguraSeguinte = 0;       // of the columns after the first (0: as the first)
    // The top of a block Altura high, at Esquerda.
    int Reservar(int Altura) {
        // A column still empty takes a block even if it is taller than the page, so no column is
        // left blank. With Fundo 452, Topo 430 and a row of 26, the sum of 456 passes the edge and
        // the row goes to the top of the next column.
        if (Topo > Inicio && Topo + Altura > Fundo) ProximaColuna();
        // Taken after the possible change of column. A call can alter Esquerda and Largura, which
        // is why montarColunas asks for the top first and then reads them.
        const int t = Topo;
        Topo += Altura;
        return t;
    }
    void ProximaColuna() {
        // The step uses the width of the column being left, and the new width is taken afterwards.
        // The other way round, the second column of the NFS-e sub-page, narrower than the first,
        // would overlap it.
        Esquerda += Largura;
        if (LarguraSeguinte > 0) Largura = LarguraSeguinte;
        Topo = Inicio;
    }
    // Keeps 16 pixels of the column as the gap to the next. A control with a label gets what
    // remains after Rotulo: 470 - 16 - 262 = 192.
    int LarguraMarca() const { return Largura - 16; }
};

// The order of the steps is fixed by what they use. montarPaginas makes the parents and the flows;
// montarEmpresa makes the sub-pages where options and picture go; columns and keys come before the
// options because the flows carry the last top from one step to the next; the buttons lean on
// options already placed; ligarEventos looks controls up by key and so comes last.
void TFormParametros::montar() {
    // An empty set of addresses, so that the pointer can be dereferenced before a city has been
    // read. AtualizarListasNFSe assigns into the object and keeps the pointer.
    FEnderecosNFSe = std::make_unique<TEnderecosNFSe>();
    SetName("FormParametros");
    SetCaption("Parâmetros");
    // Wide enough for the ten tabs in one row, high enough for every page
    // to show its controls whole, within a 1024 x 768 screen's height.
    SetClientWidth(1072);
    SetClientHeight(732);
    std::vector<TFluxo> fluxos = montarPaginas();
    montarEmpresa();
    montarColunas(fluxos);
    montarChaves(fluxos);
    // Made before the options because parametros.wallpaperstyle is placed in the flow returned
    // here.
    TFluxo fundo = montarFundo();
    montarOpcoes(fluxos, fundo);
    montarBotoes(fluxos);
    // Possible from here on, as montarOpcoes has made the control. The cast holds because the
    // option is of kind Lista, for which controleOpcao makes a combo box.
    static_cast<ui::TComboBox*>(ControleOpcao("parametros.wallpaperstyle"))->OnChange = [this](ui::TObject*) {
        AtualizarImagemFundo();
    };
    // Message tabs, item composition and commission grid take the room that columns, options and
    // buttons have left on pages 3 and 4.
    montarComprovante(fluxos[2]);
    montarComissao(fluxos[3]);
    ligarEventos();
}

// Returns thirteen flows: 0 to 9 for the tab pages and three more, from PaginaFiscalNFe on, for
// the fiscal sub-pages. That way the Pagina of either table is an index into the vector.
std::vector<TFormParametros::TFluxo> TFormParametros::montarPaginas() {
    TSPrincipal->SetCaption(CaptionsPaginas[0]);
    Paginas.push_back(TSPrincipal);
    // The base form brings the first page; the nine added here are named after their place on
    // screen, so Paginas[1] is TS2 and Paginas[9] is TS10.
    for (int i = 1; i < 10; ++i) {
        auto* p = new ui::TTabSheet(this);
        p->SetName("TS" + std::to_string(i + 1));
        p->SetCaption(CaptionsPaginas[i]);
        p->SetPageControl(PCEdicao);
        Paginas.push_back(p);
    }
    // Each page in a box of its own, as the first page's.
    std::vector<TFluxo> fluxos(13);
    fluxos[0].Pai = SBEdicao;
    for (int i = 1; i < 10; ++i) {
        auto* sb = ui::Place<ui::TScrollBox>(Paginas[i], this, "SB" + std::to_string(i + 1), 0, 0, 10, 10);
        sb->BorderStyle = ui::bsNone;
        // Replaces the 10 by 10 bounds given above, which have no meaning of their own.
        sb->SetAlign(ui::alClient);
        fluxos[i].Pai = sb;
    }
    // Measured once on the first page's box and used for the other pages too, with 4 pixels left
    // free at the bottom. The fiscal page and its sub-pages get heights of their own below.
    const int altura = SBEdicao->ClientHeight() - 4, largura = SBEdicao->ClientWidth();
    for (TFluxo& f : fluxos) f.Fundo = altura;
    // Page 8: its general options in two columns, the tab set of the NF-e /
    // NFC-e, CT-e and NFS-e options under them.
    fluxos[7].Rotulo = 170;
    fluxos[7].Fundo = TopoFiscal - 4;
    pcFiscal = ui::Place<ui::TPageControl>(fluxos[7].Pai, this, "pcFiscal", 8, TopoFiscal, largura - 16,
                                           altura - TopoFiscal);
    for (const char* c : {"NF-e / NFC-e - Nota Fiscal Eletrônica", "CT-e - Conhecimento de Transporte Eletrônico",
                          "NFS-e - Nota Fiscal de Serviços Eletrônica"}) {
        auto* f = new ui::TTabSheet(this);
        f->SetCaption(c);
        f->SetPageControl(pcFiscal);
        SubPaginasFiscal.push_back(f);
    }
    pcFiscal->SetActivePageIndex(0);
    for (int i = 0; i < 3; ++i) {
        TFluxo& f = fluxos[PaginaFiscalNFe + i];
        f.Pai = SubPaginasFiscal[i];
        // Half of the inner width less the left margin of 8, so that two columns fit side by side:
        // an inner width of 1008 would give columns of 500.
        f.Largura = (pcFiscal->ClientRect().Width() - 8) / 2;
        f.Rotulo = 150;
        f.Fundo = pcFiscal->ClientRect().Height() - 2;
    }
    // The NFS-e sub-page's first column wider: its regime list shows the
    // city's provider's texts, some long ("6 - Microempresário e Empresa de
    // Pequeno Porte (ME EPP)"); its second holds short ones.
    TFluxo& nfse = fluxos[PaginaFiscalNFSe];
    const int total = pcFiscal->ClientRect().Width() - 8;
    // What the first column gains the second loses, so both still add up to total: with 1000 they
    // would be 534 and 466.
    nfse.Largura = total / 2 + 34;
    nfse.LarguraSeguinte = total - nfse.Largura;
    return fluxos;
}

// Uses fixed coordinates instead of a flow. montarOpcoes later adds options from 372 down on the
// company's tab and from 250 down on the accountant's, so fields placed here must end above those
// tops.
void TFormParametros::montarEmpresa() {
    // Page 1: a tab set of the company (row and address) and the three
    // professionals it names, each with their address.
    pcEmpresa = ui::Place<ui::TPageControl>(SBEdicao, this, "pcEmpresa", 0, 0, SBEdicao->ClientWidth(),
                                            SBEdicao->ClientHeight());
    for (const char* c : {"Empresa", "Contabilista", "Agrônomo", "Veterinário"}) {
        auto* f = new ui::TTabSheet(this);
        f->SetCaption(c);
        f->SetPageControl(pcEmpresa);
        SubPaginasEmpresa.push_back(f);
    }
    ui::TWinControl* p1 = SubPaginasEmpresa[0];
    edCNPJ = CampoCadastro(*this, p1, "edCNPJ", "CNPJ / CPF", "CNPJ", 8, 8, 150);
    btnConsultarCNPJ = ui::Place<ui::TButton>(p1, this, "btnConsultarCNPJ", 162, 24, 24, 22, "...");
    btnConsultarCNPJ->SetHint("Buscar dados por consulta do CNPJ (F4)");
    btnConsultarCNPJ->OnClick = [this](ui::TObject*) { ConsultarCNPJ(); };
    // The key is passed by reference, and setting it to 0 marks it as used, so F4 is not handled
    // again after the look-up.
    edCNPJ->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F4) {
            k = 0;
            ConsultarCNPJ();
        }
    };
    edRazaoSocial = CampoCadastro(*this, p1, "edRazaoSocial", "Razão social / Nome", "RAZAOSOCIAL", 196, 8, 416);
    CampoCadastro(*this, p1, "edNomeEmpresa", "Nome de fantasia", "NOMEEMPRESA", 8, 52, 300);
    CampoCadastro(*this, p1, "edInscEst", "Inscrição estadual", "INSCEST", 316, 52, 110);
    CampoCadastro(*this, p1, "edIM", "Insc. municipal", "IM", 434, 52, 90);
    CampoCadastro(*this, p1, "edSuframa", "SUFRAMA", "SUFRAMA", 532, 52, 80);
    CampoCadastro(*this, p1, "edTelefone", "Telefone", "TELEFONE", 8, 96, 110);
    CampoCadastro(*this, p1, "edFax", "FAX", "FAX", 126, 96, 110);
    CampoCadastro(*this, p1, "edEmail", "E-mail", "EMAIL", 244, 96, 250);
    btnFiliais = ui::Place<ui::TButton>(p1, this, "btnFiliais", 512, 110, 100, 25, "Filiais");
    btnFiliais->OnClick = [this](ui::TObject*) {
        EditarListaCPFCNPJ("Filiais", "Informe CPF/CNPJ das filiais, separados por ;",
                           "CPF/CNPJ das filiais ou empresas da integração:\r\n", "\r\nConfirma?",
                           "parametros.filiais_quarv_api");
    };
    CaixaOpcoesCadastro(*this, p1, "rgRamo", "Ramo de atividade", "RAMOCOML",
                        {{"Atacado", "A"}, {"Varejo", "V"}, {"Prestação de serviços", "S"}, {"Indústria", "I"},
                         {"Outros", "O"}},
                        8, 142, 180, 112);
    CaixaOpcoesCadastro(*this, p1, "rgNatureza", "Natureza jurídica", "NATUREZA_JURIDICA",
                        {{"00 - Sociedade Empresária", "00"}, {"01 - Sociedade Cooperativa", "01"},
                         {"02 - Entidade sujeita ao PIS/PASEP exclusivamente na Folha de Salários", "02"}},
                        196, 142, 416, 80);
    RotuloCadastro(*this, p1, "lbEndereco", "Endereço", 8, 262);
    const auto [cidade, uf] = montarEndereco(p1, &dsEnderecos, "", 280);
    // City and state are shown from the address but filled by the search. They leave the tab order
    // yet keep their F5 and F6 handler, which asks for the data module at the moment of the key,
    // so nothing about it is fixed while the window is being built.
    for (ui::TDBEdit* e : {cidade, uf}) {
        e->SetReadOnly(true);
        e->TabStop = false;
        teclasCidade(e, [this] {
            if (DM()) DM()->PesquisarCidade();
        });
    }
    btnPesquisarCidade = ui::Place<ui::TButton>(p1, this, "btnPesquisarCidade", 488, 340, 24, 22, "...");
    btnPesquisarCidade->SetHint("Pesquisar cidade (F5)");
    btnPesquisarCidade->OnClick = [this](ui::TObject*) {
        if (DM()) DM()->PesquisarCidade();
    };
    montarProfissional(1, &dsContabilista, &dsEnderecoContabilista, "CB",
                       {{"CRC", "CRC", "CRC", 8, 52, 150},
                        {"CNPJEscritorio", "CNPJ Escritório", "CNPJ_ESCRITORIO", 166, 52, 150}});
    montarProfissional(2, &dsAgronomo, &dsEnderecoAgronomo, "AG",
                       {{"CREA", "CREA", "CREA", 8, 52, 150}, {"Visto", "Visto", "VISTO_CREA", 166, 52, 150},
                        {"Carteira", "Carteira", "CARTEIRA", 324, 52, 150}});
    montarProfissional(3, &dsVeterinario, &dsEnderecoVeterinario, "VT", {});
    // The veterinarian's CRMV has no column: shown, but closed to typing.
    RotuloCadastro(*this, SubPaginasEmpresa[3], "lbCRMV", "CRMV", 8, 52);
    edCRMV = ui::Place<ui::TEdit>(SubPaginasEmpresa[3], this, "edCRMV", 8, 68, 150, 21);
    edCRMV->SetEnabled(false);
    pcEmpresa->SetActivePageIndex(0);
}

// Places the seven address fields on two rows 44 pixels apart. Prefixo keeps the component names
// of the four addresses apart: "CB" gives edCBLogradouro. City and state are returned so that the
// caller can attach its own search and, for the company, close them to typing.
std::pair<ui::TDBEdit*, ui::TDBEdit*> TFormParametros::montarEndereco(ui::TWinControl* Pai, db::TDataSource* Fonte,
                                                                     const std::string& Prefixo, int Topo) {
    // The company's city comes from its search (F5 or the button), a
    // professional's from the city and state typed.
    const std::string p = "ed" + Prefixo;
    CampoCadastro(*this, Pai, p + "Logradouro", "Logradouro", Fonte, "LOGRADOURO", 8, Topo, 300);
    CampoCadastro(*this, Pai, p + "Numero", "Número", Fonte, "NUMERO", 316, Topo, 60);
    CampoCadastro(*this, Pai, p + "Complemento", "Complemento", Fonte, "COMPLEMENTO", 384, Topo, 228);
    CampoCadastro(*this, Pai, p + "Bairro", "Bairro", Fonte, "BAIRRO", 8, Topo + 44, 200);
    ui::TDBEdit* cidade = CampoCadastro(*this, Pai, p + "Cidade", "Cidade", Fonte, "NOME_CIDADE", 216, Topo + 44, 220);
    ui::TDBEdit* uf = CampoCadastro(*this, Pai, p + "UF", "UF", Fonte, "UF", 444, Topo + 44, 40);
    CampoCadastro(*this, Pai, p + "CEP", "CEP", Fonte, "CEP", 516, Topo + 44, 96);
    return {cidade, uf};
}

// Pagina is both the index of the sub-page and the choice of the module that searches the city: 1
// the accountant, 2 the agronomist, anything else the veterinarian. Proprios holds the fields
// peculiar to one professional, with their own coordinates; the calls use the row at 52, between
// the name and the phones.
void TFormParametros::montarProfissional(int Pagina, db::TDataSource* Fonte, db::TDataSource* FonteEndereco,
                                         const char* Prefixo, std::initializer_list<TCampoProfissional> Proprios) {
    // Name, documents, phones and address.
    ui::TWinControl* pai = SubPaginasEmpresa[static_cast<size_t>(Pagina)];
    const std::string pre = std::string("ed") + Prefixo;
    CampoCadastro(*this, pai, pre + "Nome", "Nome", Fonte, "NOME_RAZAOSOCIAL", 8, 8, 340);
    CampoCadastro(*this, pai, pre + "CPF", "CPF", Fonte, "CPF_CNPJ", 356, 8, 120);
    CampoCadastro(*this, pai, pre + "RG", "RG", Fonte, "RG_IE", 484, 8, 128);
    for (const TCampoProfissional& c : Proprios)
        CampoCadastro(*this, pai, pre + c.Nome, c.Rotulo, Fonte, c.Campo, c.X, c.Y, c.Largura);
    CampoCadastro(*this, pai, pre + "Telefone", "Telefone", Fonte, "TELEFONE", 8, 96, 110);
    CampoCadastro(*this, pai, pre + "Fax", "FAX", Fonte, "FAX", 126, 96, 110);
    CampoCadastro(*this, pai, pre + "Celular", "Celular", Fonte, "CELULAR", 244, 96, 110);
    CampoCadastro(*this, pai, pre + "Email", "E-mail", Fonte, "EMAIL", 362, 96, 250);
    RotuloCadastro(*this, pai, "lb" + std::string(Prefixo) + "Endereco", "Endereço", 8, 142);
    const auto [cidade, uf] = montarEndereco(pai, FonteEndereco, Prefixo, 160);
    // Pagina is captured by value, as the handler outlives this call; the module itself is looked
    // up when the key is pressed.
    for (ui::TDBEdit* e : {cidade, uf})
        teclasCidade(e, [this, Pagina] {
            if (TDMParametros* dm = DM()) {
                // The casts to the common base give the conditional expression a single type,
                // since the three members may be of different classes.
                TDMPessoas* prof = Pagina == 1 ? static_cast<TDMPessoas*>(dm->DMContabilista)
                                   : Pagina == 2 ? static_cast<TDMPessoas*>(dm->DMAgronomo)
                                                 : static_cast<TDMPessoas*>(dm->DMVeterinario);
                prof->PesquisarCidadeEndereco();
            }
        });
}

// Creates one control for each column and enters it in FColunas under the column's name, where
// DSLocalDataChange and ligarEventos find it. The kind is tested first and the label "dias" after
// it, with the plain edit as the last resort.
void TFormParametros::montarColunas(std::vector<TFluxo>& Fluxos) {
    // The row's columns, each on its page in the order of the table.
    for (const TColunaParametro& c : ColunasDasPaginas()) {
        TFluxo& f = Fluxos[static_cast<size_t>(c.Pagina)];
        const std::string nome = std::string("col") + c.Coluna;
        ui::TWinControl* controle = nullptr;
        if (c.Tipo == 'S' || c.Tipo == 'U') {
            const int top = f.Reservar(AlturaMarca);
            controle = MarcaCadastro(*this, f.Pai, nome, c.Rotulo, c.Coluna, c.Tipo == 'S' ? "S" : "1",
                                     c.Tipo == 'S' ? "N" : "0", f.Esquerda, top);
            controle->SetWidth(f.LarguraMarca());
        } else if (c.Tipo == 'L') {
            // The items side by side, three a row at most.
            const int n = static_cast<int>(c.Itens.size()), colunas = std::min(n, 3);
            // A division rounded up: the five kinds of sale in three columns need (5 + 3 - 1) / 3
            // = 2 rows, which gives a height of 24 + 19 * 2 = 62.
            const int altura = 24 + AlturaItem * ((n + colunas - 1) / colunas);
            const int top = f.Reservar(altura + 6);
            auto* g = CaixaOpcoesCadastro(*this, f.Pai, nome, c.Rotulo, c.Coluna, {}, f.Esquerda, top,
                                          f.LarguraMarca(), altura);
            g->SetColumns(colunas);
            // Items and Values are filled in step, because the position alone ties a text to the
            // value stored for it.
            for (const auto& [texto, valor] : c.Itens) {
                g->Items().Add(texto);
                g->Values().Add(valor);
            }
            controle = g;
        } else if (c.Tipo == 'M') {
            // Leaves the loop before the registration below as well, so montarComprovante enters
            // MENSCOMP in FColunas itself.
            continue;   // the sale's message: the first tab of the receipt's messages
        } else if (std::string_view(c.Rotulo) == "dias") {
            // The days of the check box above it, on its row.
            controle = sufixo(f, ControleColuna("BLOQVDPRZ"), ui::Place<ui::TDBEdit>(f.Pai, this, nome, 0, 0, 50, 21),
                              c.Rotulo);
            // sufixo merely places the edit; the binding to the row is done here, as it also
            // serves options that have no data source.
            static_cast<ui::TDBEdit*>(controle)->SetDataSource(&DSLocal);
            static_cast<ui::TDBEdit*>(controle)->SetDataField(c.Coluna);
        } else {
            const int top = f.Reservar(AlturaLinha);
            RotuloCadastro(*this, f.Pai, "lb" + nome, c.Rotulo, f.Esquerda, top + 3);
            auto* e = ui::Place<ui::TDBEdit>(f.Pai, this, nome, f.Esquerda + f.Rotulo, top,
                                             f.LarguraMarca() - f.Rotulo, 21);
            e->SetDataSource(&DSLocal);
            e->SetDataField(c.Coluna);
            controle = e;
        }
        FColunas.emplace(c.Coluna, controle);
    }
}

// Puts an edit 50 wide and its unit on the row of a check box already placed, and returns the
// edit. The row grows from the height of a check box to that of a line, so Topo moves on by 26 -
// 20 = 6. This is right as long as Marca was the last block reserved in Fluxo.
ui::TWinControl* TFormParametros::sufixo(TFluxo& Fluxo, ui::TWinControl* Marca, ui::TWinControl* Controle,
                                         const char* Unidade) {
    // A check box as wide as its caption, then the number and its unit.
    const ui::IBackend& b = ui::Application().Backend();
    // The ampersand is taken out before measuring because it marks the shortcut and is not drawn.
    // The 28 pixels added leave room for the box in front of the text.
    Marca->SetWidth(b.TextWidth(Marca->Font(), rtl::StringReplace(Marca->Caption(), "&", "", rtl::rfReplaceAll)) + 28);
    Controle->SetBounds(Marca->Left() + Marca->Width() + 4, Marca->Top() - 2, 50, 21);
    RotuloCadastro(*this, Fluxo.Pai, "lb" + Controle->Name(), Unidade, Controle->Left() + Controle->Width() + 6, Marca->Top() + 1)
        ->SetWidth(b.TextWidth(Marca->Font(), Unidade) + 4);
    Fluxo.Topo += AlturaLinha - AlturaMarca;
    return Controle;
}

// Places the frames and notes in FChaves what each will need. Connecting them to the row waits for
// FormCreate, which passes title, columns and search to Inicializar.
void TFormParametros::montarChaves(std::vector<TFluxo>& Fluxos) {
    // The foreign keys of the row: code and name, and the register's search
    // where the module has one.
    auto chave = [&](int pagina, const char* nome, const char* titulo, const char* codigo, const char* descricao,
                     void (TDMParametros::*pesquisar)()) {
        TFluxo& fl = Fluxos[static_cast<size_t>(pagina)];
        const int top = fl.Reservar(46);
        auto* f = ui::Place<TframeEdicaoCampoEstrangeiroLabelTop>(fl.Pai, this, nome, fl.Esquerda, top, 377, 38);
        // pesquisar is a pointer to a member function of the data module. A null one, as for the
        // two forms of payment, gives a frame without a search.
        FChaves.push_back({f, titulo, codigo, descricao, pesquisar});
    };
    // A little air between the last column's control and the first frame, on the sales page alone.
    Fluxos[1].Topo += 4;
    chave(1, "frameTransportador", "Transportador", "PADTRANSPVENDA", "NOME_TRANSPORTADOR",
          &TDMParametros::PesquisarTransportador);
    chave(1, "frameFormaPagtoVista", "Forma de pagamento à vista", "FPV_PADRAO", "FPV_PADRAO_DESCRICAO", nullptr);
    chave(1, "frameFormaPagtoPrazo", "Forma de pagamento a prazo", "FPP_PADRAO", "FPP_PADRAO_DESCRICAO", nullptr);
    chave(8, "frameClientePDV", "Cliente", "PDV_CLIENTE_PADRAO", "PDV_NOME_CLIENTE_PADRAO",
          &TDMParametros::PesquisarClientePDV);
    chave(8, "framePrazoPDV", "Prazo", "PDV_PRAZO_PADRAO", "PDV_DESCRICAO_PRAZO_PADRAO", &TDMParametros::PesquisarPrazoPDV);
    // The default client of a new sale: a code looked up in the window's
    // own client module.
    TFluxo& vendas = Fluxos[1];
    const int top = vendas.Reservar(30);
    frameClientePadrao =
        ui::Place<TFrameFiltroCampoEstrangeiro>(vendas.Pai, this, "frameClientePadrao", vendas.Esquerda, top, 398, 22);
    // A gap between the row's controls and the options that follow them.
    for (TFluxo& f : Fluxos)
        if (f.Topo > f.Inicio) f.Topo += 6;
}

// Goes through the option table and makes a control for each row except the titles, which become
// bold labels. For a row it chooses the flow by key or page, decides whether a new column starts,
// and picks one of four placements: check box, password on the user's row, number after a check
// box, or label with control. It then ties the control to its catalogue row in FOpcoes; rows of
// page A are noted in FLinhasTerminal as well, so that the page can be closed up later.
void TFormParametros::montarOpcoes(std::vector<TFluxo>& Fluxos, TFluxo& Fundo) {
    // The company's options under its address, the accountant's under the
    // accountant, the picture's position in its group (placed with it).
    TFluxo empresa;
    empresa.Pai = SubPaginasEmpresa[0];
    // Under the address fields, the last of which begin at 324. Both values are set so that this
    // top counts as the start of the column.
    empresa.Topo = empresa.Inicio = 372;
    empresa.Largura = 620;
    empresa.Fundo = 100000;
    // Copied before any option has been placed, so it takes over width and bottom and then gets a
    // parent and a top of its own.
    TFluxo contabilista = empresa;
    contabilista.Pai = SubPaginasEmpresa[1];
    contabilista.Topo = contabilista.Inicio = 250;
    // Page A in two columns: the notices and the receipt printer, then the
    // cheque reader and printer.
    TFluxo& terminal = Fluxos[9];
    terminal.Rotulo = 200;
    // Column of page A now being filled, 0 or 1, and a running number that keeps the names of the
    // title labels apart.
    int colunaTerminal = 0, titulos = 0;
    // The control of the option before this one, whatever its page. Units and the NFS-e password
    // are placed against it, so their rows must directly follow the right one in the table. Titles
    // do not change it.
    ui::TWinControl* anterior = nullptr;
    for (const TOpcaoParametro& o : OpcoesParametros()) {
        // A title has a null key; the empty view lets the comparisons below run for it without a
        // test of their own.
        const std::string_view chaveOpcao(o.Propriedade ? o.Propriedade : "");
        // Special cases come before the general one: the picture's position and the accountant's
        // options also have Pagina 0 and would otherwise end up in the company's flow.
        TFluxo& f = chaveOpcao == "parametros.wallpaperstyle"               ? Fundo
                    : chaveOpcao.starts_with("parametros.contabilista.") ? contabilista
                    : o.Pagina == 0                                   ? empresa
                                                                      : Fluxos[static_cast<size_t>(o.Pagina)];
        // The label itself triggers the second column of page A, so a new wording needs the same
        // change here. colunaTerminal records the switch for reorganizarTerminal, which stacks the
        // two columns separately.
        if (o.Pagina == 9 && o.Tipo == T::Titulo && std::string_view(o.Rotulo) == "Leitora de cheques") {
            colunaTerminal = 1;
            f.ProximaColuna();
        }
        // The certificate and the e-mail server beside the taxes; the sale's
        // options beside the row's defaults of a new sale; the scale's and
        // the TEF's beside the point of sale's.
        if (chaveOpcao == "parametros.certificado_digital" || chaveOpcao == "vendas.habilitar_precos.vendas_a_vista" ||
            chaveOpcao == "balanca.1.digito_inicial")
            f.ProximaColuna();
        // Titles carry no value. They leave the loop before FOpcoes is filled, so loading and
        // saving do not meet them.
        if (o.Tipo == T::Titulo) {
            auto* l = RotuloCadastro(*this, f.Pai, "lblTitulo" + std::to_string(++titulos), o.Rotulo, f.Esquerda,
                                     f.Reservar(28) + 6);
            ui::TFont fonte = l->Font();
            fonte.Style |= ui::fsBold;
            l->SetFont(fonte);
            // Height 28 and offset 6 repeat the placement just made, so closing up the page gives
            // the title the same spacing.
            FLinhasTerminal.push_back({l, nullptr, nullptr, 28, 6, colunaTerminal});
            continue;
        }
        // Without a name of its own an option is called after the number of options made so far:
        // the CNAE, second in the table, is op1. Label and button carry this name with "Rotulo"
        // and "Botao" added and are found through it, so it has to be unique in the window.
        const std::string nome = o.Nome ? std::string(o.Nome) : "op" + std::to_string(FOpcoes.size());
        ui::TWinControl* c = nullptr;
        // A text option right after a check box, with a label starting in a lowercase letter, is
        // taken as its unit: "px", "caracteres", "horas". A label meant for a line of its own must
        // start with something else in that position.
        const bool unidade = o.Tipo == T::Texto && anterior && dynamic_cast<ui::TCheckBox*>(anterior) &&
                             o.Rotulo[0] >= 'a' && o.Rotulo[0] <= 'z';
        if (o.Tipo == T::Marca) {
            // (first: it may start a column; the NFS-e sub-page's rows closer,
            // its page low under the general options)
            const int top = f.Reservar(o.Pagina == PaginaFiscalNFSe ? AlturaMarca - 3 : AlturaMarca);
            c = ui::Place<ui::TCheckBox>(f.Pai, this, nome, f.Esquerda, top, f.LarguraMarca(), 17, o.Rotulo);
        } else if (chaveOpcao == "nfse.senha_ws" && anterior) {
            // The password on the user's row, as a login is asked for (the
            // user's edit narrowed for it: the NFS-e sub-page holds no row
            // more under its provider's line).
            const int x = anterior->Left(), largura = anterior->Width(), rotulo = 48;
            // Divides the user's width between edit, label and password: 300 would give 122 for
            // the user, a gap of 8, 48 for the label and 300 - 122 - 8 - 48 = 122 for the
            // password.
            const int usuario = (largura - rotulo - 8) / 2;
            anterior->SetWidth(usuario);
            RotuloCadastro(*this, f.Pai, nome + "Rotulo", o.Rotulo, x + usuario + 8, anterior->Top() + 3);
            c = controleOpcao(o, chaveOpcao, f.Pai, nome, x + usuario + 8 + rotulo, anterior->Top(),
                              largura - usuario - 8 - rotulo);
        } else if (unidade) {
            // The number of the check box above it ("horas", "px"), on its row.
            c = sufixo(f, anterior, ui::Place<ui::TEdit>(f.Pai, this, nome, 0, 0, 50, 21), o.Rotulo);
        } else {
            // Reserved before label and control are made, since the call may move the flow to its
            // next column and change Esquerda.
            const int top = f.Reservar(AlturaLinha);
            RotuloCadastro(*this, f.Pai, nome + "Rotulo", o.Rotulo, f.Esquerda, top + 3);
            // The NFS-e page's nature of operation across the page, the
            // columns under it: its texts run to a hundred and twenty letters
            // ("952 - ISS retido ou sujeito à substituição tributária, ...").
            const bool largo = chaveOpcao == "nfse.natureza_operacao";
            // The wide row spans both columns of its page. An option with a file gives up 28
            // pixels for its button, 24 wide with a gap of 4.
            const int largura = largo ? f.Largura + f.LarguraSeguinte - 16 - f.Rotulo
                                      : f.LarguraMarca() - f.Rotulo - (o.Tipo == T::Arquivo ? 28 : 0);
            // Reservar has already moved Topo past the wide row. Taking it as the new Inicio makes
            // the second column begin below that row instead of across it.
            if (largo) f.Inicio = f.Topo;
            c = controleOpcao(o, chaveOpcao, f.Pai, nome, f.Esquerda + f.Rotulo, top, largura);
            if (o.Tipo == T::Arquivo) {
                // The file name is typed or asked for.
                auto* b = ui::Place<ui::TButton>(f.Pai, this, nome + "Botao", c->Left() + largura + 4, top, 24, 21, "...");
                // Edit and filter are captured by value because the loop's variables are gone when
                // the button is clicked. A null filter means that the option holds a folder, as
                // compras.pasta_autoridades_confiaveis does, and a folder is asked for; otherwise
                // a file is. Cancelling leaves the text alone.
                b->OnClick = [edit = static_cast<ui::TEdit*>(c), filtro = o.Filtro](ui::TObject*) {
                    if (!filtro) {
                        std::string pasta = edit->Text();
                        if (ui::SelectDirectory("Selecione a pasta", "", pasta)) edit->SetText(pasta);
                        return;
                    }
                    ui::TOpenDialog d;
                    d.Filter = filtro ? filtro : "";
                    d.FileName = edit->Text();
                    if (d.Execute()) edit->SetText(d.FileName);
                };
            }
        }
        anterior = c;
        // The catalogue row brings the type, the storage and the rules for writing. A key of the
        // table without one stops the construction, since its control could be neither loaded nor
        // saved.
        const TPropriedade* p = propriedadePorChave(o.Propriedade);
        if (!p) throw rtl::Exception(std::string("Opção sem configuração: ") + o.Propriedade);
        // Decided by the type in the catalogue and not by the label. Options of these two types
        // must have an edit as control for the cast to hold.
        if (p->Tipo == TTipoPropriedade::Senha || p->Tipo == TTipoPropriedade::Segredo)
            static_cast<ui::TCustomEdit*>(c)->SetPasswordChar(U'*');
        // The last member, the state last loaded, starts empty and is filled by the first
        // carregar.
        FOpcoes.push_back({&o, p, c, {}});
        if (o.Pagina == 9)
            FLinhasTerminal.push_back({c, dynamic_cast<ui::TControl*>(FindComponent(nome + "Rotulo")),
                                       dynamic_cast<ui::TControl*>(FindComponent(nome + "Botao")),
                                       o.Tipo == T::Marca ? AlturaMarca : AlturaLinha, 0, colunaTerminal});
    }
    TFluxo& nfse = Fluxos[PaginaFiscalNFSe];
    // Taken after the loop, so the provider's line comes under the last option of the NFS-e
    // sub-page.
    const int topoProvedor = nfse.Reservar(24);   // (its button runs into the margin below)
    // When the sheet already has a width worth using, the line is cut to what is left of it;
    // otherwise the column's width serves. The 120 taken off make room for the button of 110 and
    // the gap of 8 before it.
    const int larguraProvedor = (nfse.Pai->Width() > nfse.Esquerda + 200
                                     ? std::min(nfse.LarguraMarca(), nfse.Pai->Width() - nfse.Esquerda - 8)
                                     : nfse.LarguraMarca()) -
                                120;
    lblProvedorNFSe = ui::Place<ui::TLabel>(nfse.Pai, this, "lblProvedorNFSe", nfse.Esquerda, topoProvedor + 3,
                                            larguraProvedor, 15, "");
    btnEnderecosNFSe = botao(nfse.Pai, "btnEnderecosNFSe", "Endereços...",
                             "Provedor, endereços e namespaces da NFS-e do município", nfse.Esquerda + larguraProvedor + 8,
                             topoProvedor, 110, [this] { EditarEnderecosNFSe(); });
    // Stays hidden until AtualizarListasNFSe finds that the company's city has addresses or a
    // choice of provider.
    btnEnderecosNFSe->SetVisible(false);
    lblTerminalSomenteLeitura = ui::Place<ui::TLabel>(
        terminal.Pai, this, "lblTerminalSomenteLeitura", terminal.Esquerda, terminal.Topo + 8, terminal.LarguraMarca(),
        15, "Para alterar estas configurações, execute o QUARV como administrador.");
    lblTerminalSomenteLeitura->SetVisible(false);
    // Stacks page A for the first time. AtualizarCamposImpressora repeats it each time the visible
    // rows change.
    reorganizarTerminal();
}

// Makes the control that belongs to the option's kind. estado, carregar and gravar cast to that
// class without testing it, so a kind added or changed here needs the matching branch in all
// three.
ui::TWinControl* TFormParametros::controleOpcao(const TOpcaoParametro& o, std::string_view Chave, ui::TWinControl* Pai,
                                                const std::string& Nome, int X, int Y, int Largura) {
    // Tested by key before the kinds: this option is a Texto and would otherwise get the plain
    // edit below. Loading and saving treat it as text all the same.
    if (Chave == "nfse.cnpj_prefeitura") {
        auto* m = ui::Place<ui::TMaskEdit>(Pai, this, Nome, X, Y, Largura, 21);
        m->SetEditMask("99.999.999/9999-99;0;_");
        return m;
    }
    if (o.Tipo == T::Percentual)
        return ui::Numero(ui::Place<ui::TEditNumero>(Pai, this, Nome, X, Y, Largura, 21), ui::CampoDoRotulo(o.Rotulo),
                          "%", "##0.###");
    if (o.Tipo == T::Texto || o.Tipo == T::Arquivo) return ui::Place<ui::TEdit>(Pai, this, Nome, X, Y, Largura, 21);
    if (o.Tipo == T::Inteiro) {
        auto* s = ui::Place<ui::TSpinEdit>(Pai, this, Nome, X, Y, Largura, 21);
        // For this kind Base and Tamanho are the lowest and highest value, not an offset and a
        // length: the decimals of a quantity run from 0 to 4.
        s->SetMinValue(o.Base);
        s->SetMaxValue(o.Tamanho);
        return s;
    }
    // What remains are the lists, closed to typing.
    auto* cb = ui::Place<ui::TComboBox>(Pai, this, Nome, X, Y, Largura, 21);
    cb->SetStyle(ui::csDropDownList);
    for (const char* i : o.Itens) cb->Items().Add(i);
    // Entries of Fonte follow the fixed ones, so "(automático)" stays first among the USB
    // printers. The source is asked once, while the window is being built.
    if (o.Fonte)
        for (const std::string& i : o.Fonte()) cb->Items().Add(i);
    return cb;
}

// Common maker of the window's buttons, 25 high. The action takes no sender, which keeps the
// callers' lambdas short.
ui::TButton* TFormParametros::botao(ui::TWinControl* Pai, const char* Nome, const char* Texto, const char* Dica, int X,
                                    int Y, int Largura, std::function<void()> Acao) {
    auto* b = ui::Place<ui::TButton>(Pai, this, Nome, X, Y, Largura, 25, Texto);
    b->SetHint(Dica);
    // Moved into the handler, so whatever the action has captured lives as long as the button.
    b->OnClick = [acao = std::move(Acao)](ui::TObject*) { acao(); };
    return b;
}

// Narrows an option's control and puts a button in the room gained. The key must belong to an
// option already placed, because the control is used without a test.
ui::TButton* TFormParametros::botaoAoLado(const char* Propriedade, const char* Nome, const char* Texto,
                                          const char* Dica, std::function<void()> Acao) {
    // The option's control gives the button its room at its right.
    ui::TWinControl* c = ControleOpcao(Propriedade);
    constexpr int largura = 110;
    // Done before the right edge is worked out below. In the first column of page 8 a control at
    // 178 with a width of 284 shrinks to 170, and the button starts at 178 + 170 + 4 = 352.
    c->SetWidth(c->Width() - largura - 4);
    return botao(c->Parent(), Nome, Texto, Dica, c->Left() + c->Width() + 4, c->Top() - 2, largura, std::move(Acao));
}

// Runs after montarOpcoes: it goes on from the tops where the options ended and takes room from
// controls that exist by then.
void TFormParametros::montarBotoes(std::vector<TFluxo>& Fluxos) {
    // Page 8: the certificate's buttons beside it, the IBPT table's beside
    // the taxes' source, the dialogs' under the e-mail server.
    btnCarregarIBPT = botaoAoLado("impostos.origem_tributos", "btnCarregarIBPT", "Carregar IBPTax", "",
                                  [this] { CarregarIBPT(); });
    btnCertificado = botaoAoLado("parametros.certificado_digital", "btnCertificado", "Certificado...", "",
                                 [this] { EscolherCertificado(); });
    btnInfoCertificado = botaoAoLado("parametros.senhacertificado", "btnInfoCertificado", "Informações",
                                     "Informações do certificado digital", [this] { MostrarCertificado(); });
    TFluxo& fiscal = Fluxos[7];
    // One row reserved for three buttons, at 0, 118 and 236 from the column's left edge.
    const int topoBotoes = fiscal.Reservar(30);
    btnPastas = botao(fiscal.Pai, "btnPastas", "Pastas", "Pastas para armazenamento do XML", fiscal.Esquerda,
                      topoBotoes, 110, [this] { EditarPastas(); });
    btnAutorizados = botao(fiscal.Pai, "btnAutorizados", "Autorizados", "Terceiros autorizados a receber o XML dos DF-e",
                           fiscal.Esquerda + 118, topoBotoes, 110, [this] {
                               EditarListaCPFCNPJ("Autorizados DF-e", "Informe CPF/CNPJ dos autorizados, separados por ;",
                                                  "Os seguintes CPF/CNPJ estarão autorizados a fazer download dos "
                                                  "documentos fiscais eletrônicos (NFe, CTe)\r\r",
                                                  "\r\rConfirma?", "parametros.autorizados_dfe");
                           });
    btnIntegracaoSIEG = botao(fiscal.Pai, "btnIntegracaoSIEG", "Integração SIEG",
                              "Dados da conta SIEG para envio de XML de documentos fiscais", fiscal.Esquerda + 236,
                              topoBotoes, 130, [this] { EditarIntegracaoSIEG(); });
    // The technical responsible under the taxes' options.
    const ui::TWinControl* ultimaTributaria = ControleOpcao("impostos.calcular_icms_difal_nao_contribuinte");
    // Placed by the last tax option of the first column, as the flow has moved on to the second
    // column by now. An option added after that one in the table would call for a new anchor here.
    chkRespTec = ui::Place<ui::TCheckBox>(fiscal.Pai, this, "chkRespTec", 8, ultimaTributaria->Top() + AlturaMarca + 6,
                                          fiscal.LarguraMarca(), 17);
    chkRespTec->SetHint(std::string("Caso esta opção esteja marcada, na geração dos XML de documentos fiscais "
                                    "eletrônicos (NFe, NFCe, CTe, MDFe), serão informados no XML do documento os "
                                    "dados do responsável técnico pela aplicação: \r\n\r\nCNPJ: ") +
                        FormatarCPFCNPJ(QUARV_RESPTEC_CNPJ) + "\r\nCONTATO: " QUARV_RESPTEC_CONTATO
                        "\r\nE-MAIL: " QUARV_RESPTEC_EMAIL "\r\nFONE: " QUARV_RESPTEC_FONE
                        "\r\n\r\nA SEFAZ do emitente pode exigir essa informação, marque esta opção se for esse "
                        "o caso.");
    chkRespTec->OnClick = [this](ui::TObject*) { RespTecClick(); };
    // The box is made without a caption; this writes it, with the CSRT identifier once there is
    // one.
    AtualizarLegendaRespTec();
    // The service checks under each document's options.
    for (auto [pagina, nome, texto, acao] :
         {std::tuple{PaginaFiscalNFe, "btnConsultarServicoNFe", "Status NF-e", &TFormParametros::ConsultarServicoNFe},
          std::tuple{PaginaFiscalCTe, "btnConsultarServicoCTe", "Status CT-e", &TFormParametros::ConsultarServicoCTe}}) {
        // Each tuple carries a pointer to a member function, called on this window at the click.
        // The two service checks thus share their placement and differ in page, name, text and
        // action.
        TFluxo& f = Fluxos[static_cast<size_t>(pagina)];
        const int top = f.Reservar(30);
        ui::TButton* b = botao(f.Pai, nome, texto, "Consultar disponibilidade do serviço", f.Esquerda, top, 110,
                               [this, acao] { (this->*acao)(); });
        (pagina == PaginaFiscalNFe ? btnConsultarServicoNFe : btnConsultarServicoCTe) = b;
    }
    // The lists edited in their dialogs: the printers' on page 3, the DRE's on page 7.
    TFluxo& comprovante = Fluxos[2];
    // The dialog changes the member MapeamentoImpressoras, and GravarConfiguracoes writes it with
    // the rest. The last argument becomes UsarAspas, false for this list and true for the two of
    // the DRE.
    btnMapeamentoImpressoras =
        botao(comprovante.Pai, "btnMapeamentoImpressoras", "Mapeamento de impressoras", "", comprovante.Esquerda,
              comprovante.Reservar(32), 200, [this] { EditarLista("Mapeamento de impressoras", MapeamentoImpressoras, false); });
    TFluxo& geral = Fluxos[6];
    const int topoDRE = geral.Reservar(32);
    btnGruposDRE = botao(geral.Pai, "btnGruposDRE", "Grupos do DRE", "", geral.Esquerda, topoDRE, 140,
                         [this] { EditarLista("Grupos do DRE", GruposDRE, true); });
    btnSubgruposDRE = botao(geral.Pai, "btnSubgruposDRE", "Subgrupos do DRE", "", geral.Esquerda + 148, topoDRE, 140,
                            [this] { EditarLista("Subgrupos do DRE", SubgruposDRE, true); });
}

// Builds the picture group and returns the flow in which montarOpcoes will place the position's
// list. The colour row is laid out here already, 26 below the top of that flow, so the flow has
// room for exactly one line of AlturaLinha.
TFormParametros::TFluxo TFormParametros::montarFundo() {
    // The background picture beside the company's data: a preview in the
    // chosen colour, the buttons that load and remove it, its position and
    // its colour.
    ui::TWinControl* pagina = SubPaginasEmpresa[0];
    // 624 for the group's left edge and 8 for the margin on its right.
    const int largura = pcEmpresa->ClientRect().Width() - 632;
    auto* gbFundo = ui::Place<ui::TGroupBox>(pagina, this, "gbFundo", 624, 8, largura, 344, "Imagem de fundo");
    const int dentro = largura - 16;
    // Three quarters of the width as height keeps the preview at 4 to 3: 400 wide gives 300 high.
    pnlFundo = ui::Place<ui::TPanel>(gbFundo, this, "pnlFundo", 8, 20, dentro, dentro * 3 / 4);
    pnlFundo->SetBevelOuter(ui::bvLowered);
    pnlFundo->SetCaption("");
    imgFundo = ui::Place<TTRWallpaper>(pnlFundo, this, "imgFundo", 0, 0, dentro, dentro * 3 / 4);
    imgFundo->SetAlign(ui::alClient);
    int top = pnlFundo->Top() + pnlFundo->Height() + 8;
    btnCarregarFundo = botao(gbFundo, "btnCarregarFundo", "Carregar imagem de fundo", "", 8, top, dentro,
                             [this] { CarregarImagemFundo(); });
    btnRemoverFundo = botao(gbFundo, "btnRemoverFundo", "Remover imagem de fundo", "", 8, top + 30, dentro,
                            [this] { RemoverImagemFundo(); });
    top += 64;
    // The position's row (its option placed here), then the colour's.
    TFluxo posicao;
    posicao.Pai = gbFundo;
    posicao.Topo = posicao.Inicio = top;
    // LarguraMarca takes 16 off again, so the list ends level with the preview's right edge.
    posicao.Largura = dentro + 16;
    posicao.Rotulo = 84;
    posicao.Fundo = 100000;
    RotuloCadastro(*this, gbFundo, "lblCorFundo", "Cor do fundo", 8, top + 29)->SetWidth(80);
    shpCorFundo = ui::Place<ui::TShape>(gbFundo, this, "shpCorFundo", 92, top + 26, 60, 21);
    shpCorFundo->SetHint("Clique para escolher a cor");
    shpCorFundo->SetCursor(ui::crHandPoint);
    shpCorFundo->OnClick = [this](ui::TObject*) { EscolherCorFundo(); };
    // The 344 given at creation is provisional: the final height follows from the top of the last
    // rows, which depends on the width of the preview.
    gbFundo->SetHeight(gbFundo->ClientRect().Top + top + 56);
    return posicao;
}

void TFormParametros::montarComissao(TFluxo& Fluxo) {
    // The commission by quantity: quantity and rate rows, saved by the module.
    grdComissaoQtd = ui::Place<ui::TDBGrid>(Fluxo.Pai, this, "grdComissaoQtd", Fluxo.Esquerda, Fluxo.Reservar(150),
                                            300, 144);
    grdComissaoQtd->SetDataSource(&dsComissaoQtd);
    // Added to the options already set, so the cells can be typed in and the rest of the grid's
    // behaviour stays.
    grdComissaoQtd->SetOptions(grdComissaoQtd->Options() | ui::dgEditing);
    grdComissaoQtd->Columns().Add()->SetFieldName("QUANTIDADE");
    grdComissaoQtd->Columns().Add()->SetFieldName("COMISSAO");
    grdComissaoQtd->Columns()[0]->Title.Caption = "Quantidade";
    grdComissaoQtd->Columns()[1]->Title.Caption = "Comissão";
    // Hidden until DSLocalDataChange finds the commission type "Q", by quantity.
    grdComissaoQtd->SetVisible(false);
}

// Comes last in montar because it looks up memos, lists, columns and options made by the steps
// before. The casts rely on the kinds given in the option table, so changing one of these options
// from check box to list needs a change here.
void TFormParametros::ligarEventos() {
    // Enter and the page keys stay inside lists and memos.
    for (ui::TWinControl* c : {static_cast<ui::TWinControl*>(mmMensagemOS), static_cast<ui::TWinControl*>(mmMensagemCondicional),
                               static_cast<ui::TWinControl*>(mmMensagemOrcamento), static_cast<ui::TWinControl*>(lbCamposDisponiveis),
                               static_cast<ui::TWinControl*>(lbCamposImprimir), ControleColuna("MENSCOMP")})
        semPreviaDeTeclas(c);

    // The one report of the window: the stored company-data report.
    auto* dadosEmpresa = new ui::TMenuItem(this);
    dadosEmpresa->SetName("DadosdaEmpresa1");
    dadosEmpresa->SetCaption("&Dados da Empresa");
    dadosEmpresa->OnClick = [](ui::TObject*) {
        TParametroArray p;
        AdicionarParametro(p, "EMPRESA", rtl::Variant(1));
        DMRelatorio().Executar("DadosEmpresa1", p, true);
    };
    MenuRelatorios->Items().Add(dadosEmpresa);

    // The enabling rules that follow the options themselves.
    auto marca = [this](const char* chave) { return static_cast<ui::TCheckBox*>(ControleOpcao(chave)); };
    auto lista = [this](const char* chave) { return static_cast<ui::TComboBox*>(ControleOpcao(chave)); };
    // Keeps two options in agreement: forbidding the association sets the action to position 2,
    // "Ignorar", and the handler after this one turns the association on again when another action
    // is chosen. Setting 2 here does not undo the unticking, since that handler acts on the other
    // positions alone. Both handlers copy the two helper lambdas, which end with this method.
    marca("cheques.permitir_associacao")->OnClick = [=](ui::TObject*) {
        if (!marca("cheques.permitir_associacao")->Checked()) lista("cheques.validar_cheque_nao_associado")->SetItemIndex(2);
    };
    lista("cheques.validar_cheque_nao_associado")->OnChange = [=](ui::TObject*) {
        if (lista("cheques.validar_cheque_nao_associado")->ItemIndex() != 2)
            marca("cheques.permitir_associacao")->SetChecked(true);
    };
    for (const char* chave : {"INF|Protocolo", "INF|Tipo", "CHQ|Modelo"})
        lista(chave)->OnChange = [this](ui::TObject*) { AtualizarCamposImpressora(); };
    lista("nfe.ambiente")->OnChange = [this](ui::TObject*) { AmbienteEscolhido(); };
    // Any change of the address may mean another city. AtualizarListasNFSe compares the city
    // itself and returns at once when it is the same, so calling it for each field costs little.
    dsEnderecos.OnDataChange = [this](db::TDataSource&, db::TField*) { AtualizarListasNFSe(); };
    marca("produtos.reduzir_tamanho_maximo_foto")->OnClick = [this, marca](ui::TObject*) {
        ControleOpcao("produtos.tamanho_maximo_foto")->SetEnabled(marca("produtos.reduzir_tamanho_maximo_foto")->Checked());
    };
}

// Fills the receipt page in two blocks: the message tabs and the composition of the printed items.
// In the second, the window holds just the two lists and the selections; what a list contains and
// whether a field is totalled is asked of the data module.
void TFormParametros::montarComprovante(TFluxo& Fluxo) {
    // The messages of each kind of sale, one tab each: the sale's is a
    // column of the row, the others are keys.
    auto* mensagens = ui::Place<ui::TPageControl>(Fluxo.Pai, this, "pcMensagens", Fluxo.Esquerda, 0,
                                                  Fluxo.LarguraMarca(), 150);
    mensagens->SetTop(Fluxo.Reservar(156));
    // Makes a tab in the message set and returns it as the parent of its memo. The order of the
    // calls is the order of the tabs.
    auto pagina = [&](const char* titulo) {
        auto* p = new ui::TTabSheet(this);
        p->SetCaption(titulo);
        p->SetPageControl(mensagens);
        return p;
    };
    auto* venda = ui::Place<ui::TDBMemo>(pagina("Venda"), this, "colMENSCOMP", 0, 0, 100, 60);
    venda->SetAlign(ui::alClient);
    venda->SetDataSource(&DSLocal);
    venda->SetDataField("MENSCOMP");
    // montarColunas passes over columns of type M, so the entry is made here; ligarEventos looks
    // the memo up under this name.
    FColunas.emplace("MENSCOMP", venda);
    auto memo = [&](const char* nome, const char* titulo) {
        auto* m = ui::Place<ui::TMemo>(pagina(titulo), this, nome, 0, 0, 100, 60);
        m->SetAlign(ui::alClient);
        return m;
    };
    // Three memos without a data source: CarregarConfiguracoes fills them and GravarConfiguracoes
    // writes them back as keys.
    mmMensagemOS = memo("mmMensagemOS", "O.S.");
    mmMensagemCondicional = memo("mmMensagemCondicional", "Condicional");
    mmMensagemOrcamento = memo("mmMensagemOrcamento", "Orçamento");
    mensagens->SetActivePageIndex(0);

    // The fields printed for each item, chosen from the table's catalogue.
    const int largura = Fluxo.LarguraMarca(), altura = 360;
    const int top = Fluxo.Reservar(altura + 6);
    auto* grupo = ui::Place<ui::TGroupBox>(Fluxo.Pai, this, "gbComposicao", Fluxo.Esquerda, top, largura, altura,
                                           "Composição dos itens do comprovante");
    // Leaves 48 pixels between the lists for the two buttons of 32. A group 454 wide gives lists
    // of (454 - 16 - 48) / 2 = 195, the right one starting at 8 + 195 + 48 = 251 and ending 8
    // short of the edge.
    const int lista = (largura - 16 - 48) / 2, direita = 8 + lista + 48;
    RotuloCadastro(*this, grupo, "lblTabelaComprovante", "Tabela:", 8, 27)->SetWidth(48);
    cbTabelaComprovante = ui::Place<ui::TComboBox>(grupo, this, "cbTabelaComprovante", 60, 24, 200, 21);
    cbTabelaComprovante->SetStyle(ui::csDropDownList);
    // The position, 0 for the sale's items and 1 for the products, is what the data module
    // receives as the table, so the two entries must keep their order.
    cbTabelaComprovante->Items().Add("Itens de Venda");
    cbTabelaComprovante->Items().Add("Produtos");
    cbTabelaComprovante->OnChange = [this](ui::TObject*) { TabelaComprovanteAlterada(); };
    RotuloCadastro(*this, grupo, "lblCamposDisponiveis", "Campos disponíveis:", 8, 54)->SetWidth(lista);
    lbCamposDisponiveis = ui::Place<ui::TListBox>(grupo, this, "lbCamposDisponiveis", 8, 72, lista, altura - 100);
    lbCamposDisponiveis->OnDblClick = [this](ui::TObject*) { AdicionarCampoComprovante(); };
    btnAdicionarCampo = ui::Place<ui::TButton>(grupo, this, "btnAdicionarCampo", 8 + lista + 8, 140, 32, 25, ">");
    btnAdicionarCampo->SetHint("Adicionar");
    btnAdicionarCampo->OnClick = [this](ui::TObject*) { AdicionarCampoComprovante(); };
    btnRemoverCampo = ui::Place<ui::TButton>(grupo, this, "btnRemoverCampo", 8 + lista + 8, 174, 32, 25, "<");
    btnRemoverCampo->SetHint("Remover");
    btnRemoverCampo->OnClick = [this](ui::TObject*) { RemoverCampoComprovante(); };
    RotuloCadastro(*this, grupo, "lblCamposImprimir", "Campos a imprimir:", direita, 54)->SetWidth(lista);
    // 26 pixels lower in height than the list on the left, which makes room for the Totalizar box
    // under it.
    lbCamposImprimir = ui::Place<ui::TListBox>(grupo, this, "lbCamposImprimir", direita, 72, lista, altura - 126);
    lbCamposImprimir->OnClick = [this](ui::TObject*) { CampoImprimirSelecionado(); };
    lbCamposImprimir->OnDblClick = [this](ui::TObject*) { RemoverCampoComprovante(); };
    chkTotalizar = ui::Place<ui::TCheckBox>(grupo, this, "chkTotalizar", direita, altura - 48, 120, 17, "Totalizar");
    chkTotalizar->OnClick = [this](ui::TObject*) { TotalizarClicado(); };
}
// Gives a city field its two keys: F5 runs the search handed in, F6 opens the cities register.
// Either one sets the key to 0, so it is not handled a second time. The search is moved into the
// handler because it has to outlive this call.
void TFormParametros::teclasCidade(ui::TWinControl* c, std::function<void()> Pesquisar) {
    c->OnKeyDown = [Pesquisar = std::move(Pesquisar)](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F5) {
            k = 0;
            Pesquisar();
        } else if (k == ui::VK_F6) {
            k = 0;
            // The cities register, when the user sees its menu item.
            if (TFormRelacionado r(ClasseFormCidades()); r) MostrarFormCadastro(r.Classe);
        }
    };
}

// With KeyPreview on, the form sees keys before the control that has the focus. It is turned off
// while one of these lists or memos is active, so Enter and the page keys work inside it, and on
// again when the focus leaves. The handlers for entering and leaving are replaced, so a control
// given here must not need others.
void TFormParametros::semPreviaDeTeclas(ui::TWinControl* c) {
    if (!c) return;
    c->OnEnter = [this](ui::TObject*) { KeyPreview = false; };
    c->OnExit = [this](ui::TObject*) { KeyPreview = true; };
}

// Refills the list of available fields for the table now selected. Without a data module the list
// is left as it is.
void TFormParametros::TabelaComprovanteAlterada() {
    if (TDMParametros* dm = DM()) dm->ListarCamposDisponiveis(lbCamposDisponiveis->Items(), cbTabelaComprovante->ItemIndex());
}

void TFormParametros::AdicionarCampoComprovante() {
    TDMParametros* dm = DM();
    const int i = lbCamposDisponiveis->ItemIndex();
    // A double click or the button can come with nothing selected, when ItemIndex is negative;
    // there is then no field to add.
    if (!dm || i < 0 || cbTabelaComprovante->ItemIndex() < 0) return;
    dm->AdicionarCampoComprovante(lbCamposDisponiveis->Items()[i], lbCamposImprimir->Items(),
                                  cbTabelaComprovante->ItemIndex(), cbTabelaComprovante->Text());
}

void TFormParametros::RemoverCampoComprovante() {
    if (TDMParametros* dm = DM()) dm->RemoverCampoComprovante(lbCamposImprimir->Items(), lbCamposImprimir->ItemIndex());
    // The removed field may have been the selected one, so the Totalizar box is set again for
    // whatever is selected now.
    CampoImprimirSelecionado();
}

// Shows whether the selected field is totalled. The click handler is taken off while the box is
// set and put back afterwards; otherwise the change could run TotalizarClicado and be written as
// if the user had asked for it.
void TFormParametros::CampoImprimirSelecionado() {
    TDMParametros* dm = DM();
    const auto clique = std::move(chkTotalizar->OnClick);
    chkTotalizar->OnClick = nullptr;
    chkTotalizar->SetChecked(dm && dm->CampoComprovanteTotalizado(lbCamposImprimir->Items(), lbCamposImprimir->ItemIndex()));
    chkTotalizar->OnClick = clique;
}

// The data module has the last word: it receives the state wished for and returns the one in
// force, which the box then shows. The handler is off meanwhile, so setting the box cannot call
// this method again.
void TFormParametros::TotalizarClicado() {
    TDMParametros* dm = DM();
    if (!dm) return;
    const auto clique = std::move(chkTotalizar->OnClick);
    chkTotalizar->OnClick = nullptr;
    try {
        chkTotalizar->SetChecked(
            dm->SetCampoComprovanteTotalizado(lbCamposImprimir->Items(), lbCamposImprimir->ItemIndex(), chkTotalizar->Checked()));
    } catch (...) {
        // On an error the box is cleared and the handler put back before the exception goes on;
        // without that, the box would stop reacting to clicks.
        chkTotalizar->SetChecked(false);
        chkTotalizar->OnClick = clique;
        throw;
    }
    chkTotalizar->OnClick = clique;
}

// Kept in this file, where the types behind the unique_ptr members are complete, as their deletion
// requires.
TFormParametros::~TFormParametros() = default;

// FDM belongs to the base form. The checked cast gives null when it is unset or of another class,
// so handlers that may run early test the result.
TDMParametros* TFormParametros::DM() const { return dynamic_cast<TDMParametros*>(FDM); }

TDMCadastro* TFormParametros::CriarDM() { return ui::New<TDMParametros>(this); }

TParametros& TFormParametros::parametros() {
    // Made once: each call of ParametrosDoModulo may make a new temporary one.
    if (!FParametros) FParametros = ParametrosDoModulo(*FDM, FParametrosTemp);
    return *FParametros;
}

// Null for a column that has no control here; the helper habilitar in DSLocalDataChange accepts
// that.
ui::TWinControl* TFormParametros::ControleColuna(const std::string& Coluna) const {
    const auto i = FColunas.find(Coluna);
    return i == FColunas.end() ? nullptr : i->second;
}

// Searches by the key given in the option table. Unknown keys and options not yet placed give
// null, and titles are not in FOpcoes, so the key compared is a real string each time.
ui::TWinControl* TFormParametros::ControleOpcao(const std::string& Propriedade) const {
    for (const TControleOpcao& c : FOpcoes)
        if (Propriedade == c.Opcao->Propriedade) return c.Controle;
    return nullptr;
}

// Connects the controls made by montar to the data: the frames to the row, the data sources to the
// module's tables, and the default client's frame to a client module. The base form's part runs
// first, and what follows works with DM().
void TFormParametros::FormCreate(ui::TObject* Sender) {
    TFormMCadastroQUARV::FormCreate(Sender);
    for (const TChaveEstrangeira& c : FChaves) {
        // A copy for the lambda to hold. If it is null, an empty event is passed, so the frame
        // gets no search.
        auto pesquisar = c.Pesquisar;
        c.Frame->Inicializar(c.Titulo, &DSLocal, c.Codigo, c.Descricao,
                             pesquisar ? ui::TNotifyEvent([this, pesquisar](ui::TObject*) {
                                 if (TDMParametros* dm = DM()) (dm->*pesquisar)();
                             })
                                       : ui::TNotifyEvent());
    }
    if (TDMParametros* dm = DM()) {
        // The address fields were bound to these sources while the window was being built. Giving
        // the sources their data sets here makes those fields show data, without touching a single
        // control.
        dsEnderecos.SetDataSet(&dm->dstEnderecos);
        dsContabilista.SetDataSet(&dm->DMContabilista->TabelaPrincipal);
        dsEnderecoContabilista.SetDataSet(&dm->DMContabilista->dstPessoaEndereco);
        dsAgronomo.SetDataSet(&dm->DMAgronomo->TabelaPrincipal);
        dsEnderecoAgronomo.SetDataSet(&dm->DMAgronomo->dstPessoaEndereco);
        dsVeterinario.SetDataSet(&dm->DMVeterinario->TabelaPrincipal);
        dsEnderecoVeterinario.SetDataSet(&dm->DMVeterinario->dstPessoaEndereco);
        dsComissaoQtd.SetDataSet(&dm->cdsComissaoQtd);
        // A client module of the window's own on the same database as the parameters, so looking
        // up the default client does not disturb another window's client module.
        auto* clientes = ui::New<TDMClientes>(this, dm->FBancoDados, true);
        DMClientes = clientes;
    }
    frameClientePadrao->Inicializar("Cliente", DMClientes, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    // BtGravarClick closes the window after a successful save when this is on.
    SetFecharAoGravar(true);
    // One row is edited here, so the buttons for new, delete, search and filter have no purpose,
    // and Close is hidden with them.
    for (ui::TButton* b : {BtNovo, BtExcluir, BtPesquisar, BtFiltrar, BtFechar})
        if (b) b->SetVisible(false);
    HabilitarConfiguracoesTerminal();
    HabilitarEnderecoAPI();
}

namespace {
// The maker's API receives the password typed at every login: its address is
// changed by a master user alone.
constexpr std::string_view ChaveEnderecoAPI = "parametros.url_quarv_api";
// Asked when the control is enabled and again in gravar, so the rule does not rest on the state of
// a control.
bool PodeAlterarEnderecoAPI() { return Usuario.Master != 0; }
}  // namespace

void TFormParametros::HabilitarEnderecoAPI() {
    ui::TWinControl* c = ControleOpcao(std::string(ChaveEnderecoAPI));
    if (!c) return;
    const bool pode = PodeAlterarEnderecoAPI();
    c->SetEnabled(pode);
    c->SetHint(pode ? std::string() : "Só um usuário master altera este endereço: ele recebe a senha de cada login.");
    // The hint explains why the field is closed, so it is switched on just in that case.
    c->ShowHint = !pode;
}

// The order matters. The row goes into edit mode first; the NFS-e lists are filled before the
// options are loaded, because carregar selects a position and turns one beyond the last entry into
// no selection; the receipt's lists come last.
void TFormParametros::FormShow(ui::TObject* Sender) {
    TFormMCadastroQUARV::FormShow(Sender);
    if (!FDM->EmEdicao()) FDM->Alterar();
    PCEdicao->SetActivePageIndex(0);
    AoEntrarEdicao();
    AtualizarListasNFSe();
    CarregarConfiguracoes();
    CarregarConfiguracoesTerminal();
    if (TDMParametros* dm = DM()) {
        // A table has to be selected before the fields are listed, since the position is passed
        // on. A selection made earlier is kept when the window is shown again.
        if (cbTabelaComprovante->ItemIndex() < 0) cbTabelaComprovante->SetItemIndex(0);
        TabelaComprovanteAlterada();
        dm->ListarCamposComprovante(lbCamposImprimir->Items());
        CampoImprimirSelecionado();
    }
}

// Returns to the first page and puts the focus on the first field that can be typed in: the CNPJ
// or, while that is read-only, the company's name.
void TFormParametros::AoEntrarEdicao() {
    PCEdicao->SetActivePageIndex(0);
    if (edCNPJ->ReadOnly()) {
        if (edRazaoSocial->CanFocus()) edRazaoSocial->SetFocus();
    } else if (edCNPJ->CanFocus()) {
        edCNPJ->SetFocus();
    }
}

// Applies the rules that hang on the row's values. A null Field means the whole row, and the rules
// below all run; with a field, just those of its column do. CarregarConfiguracoes calls it with
// null at its end, so options freshly loaded fall in line with the row.
void TFormParametros::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastroQUARV::DSLocalDataChange(Sender, Field);
    TDMParametros* dm = DM();
    // Without an open table there are no values to read, and the rules wait for the next change.
    if (!dm || !dm->TabelaPrincipal.Active()) return;
    if (!Field) {
        // Asked when the whole row changes, not at each field. A CNPJ that may not be altered
        // stays visible, but leaves the tab order and takes the colour of a button.
        const bool permite = dm->PermiteAlterarCNPJ();
        edCNPJ->SetReadOnly(!permite);
        edCNPJ->TabStop = permite;
        edCNPJ->SetColor(permite ? ui::clWindow : ui::clBtnFace);
    }
    // Options that apply to one value of a column.
    const std::string campo = Field ? Field->FieldName() : std::string();
    // Trimmed, because a column of fixed length may bring spaces after its letter, and the
    // comparisons below would then fail.
    auto valor = [dm](const char* coluna) { return rtl::Trim(dm->TabelaPrincipal.FieldByName(coluna)->AsString()); };
    auto habilitar = [this](ui::TWinControl* c, bool sim) {
        if (c) c->SetEnabled(sim);
    };
    if (campo.empty() || campo == "WALLPAPER") AtualizarImagemFundo();
    // The simulation of A4 concerns paper "2", shown as "Razão"; with "1" the box is closed.
    if (campo.empty() || campo == "TAMPAPEL") habilitar(ControleColuna("SIMTAMCARTA"), valor("TAMPAPEL") == "2");
    if (campo.empty() || campo == "TIPOCOMI") {
        // The two ceilings belong to the commission by product, "P", and the grid to the one by
        // quantity, "Q". With "F", by seller, the ceilings are closed and the grid is hidden.
        const bool produto = valor("TIPOCOMI") == "P";
        habilitar(ControleColuna("MAXPCOMP"), produto);
        habilitar(ControleColuna("MAXPCOMV"), produto);
        grdComissaoQtd->SetVisible(valor("TIPOCOMI") == "Q");
    }
    if (campo.empty() || campo == "ATUPREV") habilitar(ControleColuna("ATUPREV_MAIOR"), valor("ATUPREV") == "S");
    if (campo.empty() || campo == "ATUPREC") {
        // ATUPREC governs a column and an option at once. ControleColuna and ControleOpcao both
        // give a control, so the same helper serves either.
        habilitar(ControleColuna("ATUPREC_MAIOR"), valor("ATUPREC") == "S");
        habilitar(ControleOpcao("parametros.atualizar_precos_entrada_apenas_se_data_maior"), valor("ATUPREC") == "S");
    }
    if (campo.empty() || campo == "GERAUTREFERENCIA")
        habilitar(ControleOpcao("produtos.tipo_referencia_automatica"), valor("GERAUTREFERENCIA") == "S");
    if (campo.empty() || campo == "USARPRECOS") {
        auto* aVista = static_cast<ui::TCheckBox*>(ControleOpcao("vendas.habilitar_precos.vendas_a_vista"));
        const bool prazo = valor("USARPRECOS") == "S";
        if (!prazo && !campo.empty()) aVista->SetChecked(false);   // unticked by hand, not on loading
        aVista->SetEnabled(prazo);
    }
    if (campo.empty() || campo == "TIPO_COMISSAO_SERVICOS") {
        auto* executor = static_cast<ui::TCheckBox*>(ControleOpcao("vendas.habilitar_executor_produto"));
        const bool funcionario = valor("TIPO_COMISSAO_SERVICOS") == "1";
        // Unlike the option before it, this one is unticked on loading too: outside "1",
        // "Funcionário", it does not stay on.
        if (!funcionario) executor->SetChecked(false);
        executor->SetEnabled(funcionario);
    }
    // The industrial activity applies to industries only.
    if (!Field || Field->FieldName() == "RAMOCOML") {
        auto* c = static_cast<ui::TComboBox*>(ControleOpcao("parametros.1.tipo_atividade_industrial"));
        const bool industria = rtl::Trim(dm->TabelaPrincipal.FieldByName("RAMOCOML")->AsString()) == "I";
        c->SetEnabled(industria);
        // Position 0 stands before the coded activities, so a company of another line of business
        // is left without one.
        if (!industria) c->SetItemIndex(0);
    }
}

// What a control shows, to tell whether the user changed it.
std::string TFormParametros::estado(const TControleOpcao& c) {
    // The result serves comparison with Carregado and is not stored: a list gives its position, a
    // check box 1 or 0. A kind must keep the same form here for loading and saving, or each option
    // of it would look changed.
    switch (c.Opcao->Tipo) {
        case T::Marca:
            return static_cast<ui::TCheckBox*>(c.Controle)->Checked() ? "1" : "0";
        case T::Inteiro:
            return std::to_string(static_cast<ui::TSpinEdit*>(c.Controle)->Value());
        case T::Lista:
        case T::ListaTexto:
        case T::ListaCodigo:
        case T::ListaIPI:
            return std::to_string(static_cast<ui::TComboBox*>(c.Controle)->ItemIndex());
        case T::Titulo:
            return {};
        default:
            // Texts, files and percentages give the text as typed, so a percentage that cannot be
            // read can still be compared without an exception.
            return c.Controle->Text();
    }
}

// Reads an option's value, through special getters for three properties, and shows it according to
// the option's kind. Values that the control cannot show end as no selection or as the empty entry
// of a list, without an error.
void TFormParametros::carregar(TControleOpcao& c) {
    // Its destructor records what the control shows on leaving, whichever branch ran and even if
    // reading throws. Taking the state from the control and not from the store means that a value
    // the list could not show does not count later as a change by the user.
    struct TAoFim {
        TControleOpcao& c;
        ~TAoFim() { c.Carregado = estado(c); }
    } aoFim{c};
    TParametros& par = parametros();
    rtl::Variant v;
    // Properties are told apart by address, which works because both sides refer to rows of the
    // one catalogue.
    if (c.Propriedade == &Propriedade(TIdPropriedade::UFWS)) {
        v = rtl::Variant(par.GetUFWS());   // defaults to the company's state
    } else if (c.Propriedade == &Propriedade(TIdPropriedade::PathLogomarca)) {
        v = rtl::Variant(par.GetPathLogomarca());
    } else if (c.Propriedade == &Propriedade(TIdPropriedade::INF_Modelo)) {
        // The model number (from the older key when missing) shows its entry
        // while the NFC-e is on and the number known; otherwise "(Gráfico)".
        const int modelo = par.GetINF_Modelo();
        const int entradas = static_cast<ui::TComboBox*>(c.Controle)->Items().Count();
        // When this switch is false, the known model is passed over and the list shows
        // "(Gráfico)".
        const bool ativo = GetIniFile2().ReadBool("INF", "AtivarNFCe", true);
        // This list has Base -1, so the position is the model plus one: model 0 is "(texto)" at
        // position 1 and model 5 "Diebold" at position 6. With seven entries a model of 6 fails
        // the last test and becomes -1, which is position 0, "(Gráfico)".
        v = rtl::Variant(ativo && modelo < 14 && modelo >= 0 && modelo + 1 < entradas ? modelo : -1);
    } else {
        v = par.Ler(*c.Propriedade);
    }
    switch (c.Opcao->Tipo) {
        case T::Marca:
            static_cast<ui::TCheckBox*>(c.Controle)->SetChecked(v.AsBoolean());
            break;
        case T::Texto:
        case T::Arquivo:
            c.Controle->SetText(v.AsString());
            break;
        case T::Percentual:
            static_cast<ui::TEditNumero*>(c.Controle)->SetValor(v.AsDouble());
            break;
        case T::Inteiro:
            // Read as text and converted, so a value that is missing or not a number gives 0 and
            // raises nothing.
            static_cast<ui::TSpinEdit*>(c.Controle)->SetValue(rtl::StrToIntDef(rtl::Trim(v.AsString()), 0));
            break;
        case T::Lista: {
            // An unreadable value selects nothing.
            auto* cb = static_cast<ui::TComboBox*>(c.Controle);
            int n = 0;
            // The stored value less Base is the position: the CRT has Base 1, so a stored 3
            // selects position 2, "3 - Regime Normal".
            const int i = rtl::TryStrToInt(rtl::Trim(v.AsString()), n) ? n - c.Opcao->Base : -1;
            // A position outside the list becomes -1. gravar leaves an option without a selection
            // alone, so the stored value is not lost by opening and saving the window.
            cb->SetItemIndex(i >= 0 && i < cb->Items().Count() ? i : -1);
            break;
        }
        case T::ListaTexto: {
            auto* cb = static_cast<ui::TComboBox*>(c.Controle);
            const std::string texto = rtl::Trim(v.AsString());
            // The comparison ignores case and goes through textoDaLista, so an empty stored value
            // finds "(automático)". A text that is not in the list, such as a printer since
            // removed, leaves -1 and is kept on saving.
            int achado = -1;
            for (int i = 0; i < cb->Items().Count(); ++i)
                if (rtl::SameText(textoDaLista(*cb, i), texto)) {
                    achado = i;
                    break;
                }
            cb->SetItemIndex(achado);
            break;
        }
        case T::Titulo:
            break;
        case T::ListaCodigo:
        case T::ListaIPI: {
            auto* cb = static_cast<ui::TComboBox*>(c.Controle);
            const std::string codigo = rtl::Trim(v.AsString());
            // The starting point is the empty entry, or -1 in a list that has none. An empty code
            // skips the loop and a code not found changes nothing, so both end there.
            int achado = cb->Items().IndexOf("");
            for (int i = 0; i < cb->Items().Count() && !codigo.empty(); ++i) {
                const std::string& e = cb->Items()[i];
                if (e.empty()) continue;
                // An IPI entry carries two codes, "50/00", at characters 0 and 3, and either one
                // selects it. Other lists compare the first Tamanho characters of the entry: three
                // for the CSOSN, two for the state.
                const bool igual = c.Opcao->Tipo == T::ListaIPI
                                       ? codigo == e.substr(0, 2) || codigo == e.substr(3, 2)
                                       : rtl::SameText(e.substr(0, c.Opcao->Tamanho), codigo);
                if (igual) {
                    achado = i;
                    break;
                }
            }
            cb->SetItemIndex(achado);
            break;
        }
    }
}

// Writes one option unless a rule holds it back: a negative TipoGravacao in the catalogue, the API
// address for a user who is not a master, or an unchanged value whose row says not to create it.
// Lists without a selection are left as stored. On reaching the end, the state now shown becomes
// the one to compare with next time.
void TFormParametros::gravar(TControleOpcao& c) {
    if (c.Propriedade->TipoGravacao < 0) return;
    // The string_view on the right makes this a comparison of texts; two plain pointers would
    // compare addresses.
    if (c.Opcao->Propriedade == ChaveEnderecoAPI && !PodeAlterarEnderecoAPI()) return;
    // A key read without being created stays absent (its default in force
    // where it is read) unless the user changed what the window showed.
    const std::string agora = estado(c);
    TParametros& par = parametros();
    // A secret kept in an older form (the stored-value codec, or clear) is
    // written again sealed, changed or not.
    const bool secreto =
        c.Propriedade->Tipo == TTipoPropriedade::Senha || c.Propriedade->Tipo == TTipoPropriedade::Segredo;
    // The lambda is called at once and, thanks to the && before it, for secrets alone. It looks at
    // the text as stored; an empty one needs no sealing.
    const bool selar = secreto && [&] {
        const std::string guardado = par.LerTexto(*c.Propriedade);
        return !guardado.empty() && !SegredoSelado(guardado);
    }();
    // Without this flag an option is written at each save, changed or not. With it, a default that
    // was merely shown is not stored as if it had been chosen, so a default altered in the
    // catalogue later still takes effect here.
    if ((c.Propriedade->Opcoes & SemGravarSeNaoExiste) && agora == c.Carregado && !selar) return;
    switch (c.Opcao->Tipo) {
        case T::Marca: {
            const rtl::Variant v(static_cast<ui::TCheckBox*>(c.Controle)->Checked());
            par.Gravar(*c.Propriedade, v);
            // One box rules several documents: nfe.email.auto also writes the keys of CT-e, MDF-e
            // and NFS-e. Loading reads the main key alone, so the copies take its value at the
            // next write. A copy without a catalogue row is passed over.
            for (const char* copia : c.Opcao->Copias)
                if (const TPropriedade* p = PropriedadePorChave(copia)) par.Gravar(*p, v);
            break;
        }
        case T::Texto:
        case T::Arquivo:
            par.Gravar(*c.Propriedade, rtl::Variant(c.Controle->Text()));
            break;
        case T::Inteiro:
            par.Gravar(*c.Propriedade, rtl::Variant(static_cast<ui::TSpinEdit*>(c.Controle)->Value()));
            break;
        case T::Percentual:
            par.Gravar(*c.Propriedade, rtl::Variant(static_cast<ui::TEditNumero*>(c.Controle)->Valor()));
            break;
        case T::ListaTexto: {
            auto* cb = static_cast<ui::TComboBox*>(c.Controle);
            if (cb->ItemIndex() < 0) break;   // nothing chosen: kept
            const std::string texto = textoDaLista(*cb, cb->ItemIndex());
            // An integer property needs a number. A text that is none, such as an empty first
            // entry, falls back to the property's default, and to 0 if that is no number either.
            if (c.Propriedade->Tipo == TTipoPropriedade::Inteiro)
                par.Gravar(*c.Propriedade,
                           rtl::Variant(rtl::StrToIntDef(texto, rtl::StrToIntDef(c.Propriedade->Padrao, 0))));
            else
                par.Gravar(*c.Propriedade, rtl::Variant(texto));
            break;
        }
        case T::Titulo:
            break;
        case T::Lista: {
            const int i = static_cast<ui::TComboBox*>(c.Controle)->ItemIndex();
            if (i < 0) break;
            // The reverse of carregar: position 2 of the CRT is stored as 3, and position 0 of
            // INF|Protocolo, with Base -1, as -1. The copies below receive the same number, which
            // is how nfe.ambiente also sets the other three documents.
            const rtl::Variant v(i + c.Opcao->Base);
            par.Gravar(*c.Propriedade, v);
            for (const char* copia : c.Opcao->Copias)
                if (const TPropriedade* p = PropriedadePorChave(copia)) par.Gravar(*p, v);
            break;
        }
        case T::ListaCodigo:
        case T::ListaIPI: {
            auto* cb = static_cast<ui::TComboBox*>(c.Controle);
            if (cb->ItemIndex() < 0) break;   // nothing chosen (a list not registered): kept
            const std::string& e = cb->Items()[cb->ItemIndex()];
            // Of an IPI entry the second code is stored: "50/00 - ..." gives "00", although
            // carregar recognises both. The other lists store their first Tamanho characters,
            // "102" from an entry that starts with it.
            const std::string codigo =
                e.empty() ? std::string() : c.Opcao->Tipo == T::ListaIPI ? e.substr(3, 2) : e.substr(0, c.Opcao->Tamanho);
            // The state goes through its own setter, the counterpart of GetUFWS used on loading.
            if (c.Propriedade == &Propriedade(TIdPropriedade::UFWS))
                par.SetUFWS(codigo);
            else if (c.Propriedade->Tipo == TTipoPropriedade::Inteiro)
                par.Gravar(*c.Propriedade, rtl::Variant(rtl::StrToIntDef(codigo, 0)));
            else
                par.Gravar(*c.Propriedade, rtl::Variant(codigo));
            break;
        }
    }
    c.Carregado = agora;   // written: a change back is a change again
}

// Loads what does not come from the machine INI. Lists edited in dialogs, the SIEG account and the
// CSRT go into members, stay there while the window is open and are written by
// GravarConfiguracoes, so leaving without saving drops their changes.
void TFormParametros::CarregarConfiguracoes() {
    for (TControleOpcao& c : FOpcoes)
        if (!terminal(*c.Propriedade)) carregar(c);
    TParametros& par = parametros();
    GruposDRE = par.GetGruposDRE();
    SubgruposDRE = par.GetSubgruposDRE();
    MapeamentoImpressoras = par.GetMapeamentoImpressoras();
    ContaSIEG = {par.GetChaveSIEG(), par.GetEmailSIEG(), par.GetPathLogSIEG()};
    // The handler is off while the box is set, so loading cannot open the questions of
    // RespTecClick.
    const auto clique = std::move(chkRespTec->OnClick);
    chkRespTec->OnClick = nullptr;
    chkRespTec->SetChecked(par.GetGerarInfRespTecNFE());
    // Tag carries the identifier of the CSRT, with 0 for none. The caption is rewritten below
    // because it shows this number.
    chkRespTec->Tag = par.GetIdCSRT();
    CSRT = par.GetCSRT();
    chkRespTec->OnClick = clique;
    AtualizarLegendaRespTec();
    mmMensagemOS->SetText(par.GetMensagemOS());
    mmMensagemCondicional->SetText(par.GetMensagemCondicional());
    mmMensagemOrcamento->SetText(par.GetMensagemOrcamento());
    frameClientePadrao->SetCodigo(par.GetClientePadraoVenda());
    // Goes through SetCorFundo so that member, sample and preview agree from the start.
    SetCorFundo(static_cast<ui::TColor>(par.Ler(Propriedade(TIdPropriedade::WallpaperColor)).AsInteger()));
    // The options were loaded without regard to the row. This pass over the whole row closes or
    // unticks those that do not fit its values.
    DSLocalDataChange(DSLocal, nullptr);
}

// The counterpart of CarregarConfiguracoes: what one reads into options and members the other
// writes back. It is called once the row has been saved.
void TFormParametros::GravarConfiguracoes() {
    // A percentage that cannot be read stops the save, naming it, before
    // anything is written.
    for (TControleOpcao& c : FOpcoes)
        if (c.Opcao->Tipo == T::Percentual) static_cast<ui::TEditNumero*>(c.Controle)->Valor();
    for (TControleOpcao& c : FOpcoes)
        if (!terminal(*c.Propriedade)) gravar(c);
    TParametros& par = parametros();
    par.SetGruposDRE(GruposDRE);
    par.SetSubgruposDRE(SubgruposDRE);
    par.SetMapeamentoImpressoras(MapeamentoImpressoras);
    par.SetChaveSIEG(ContaSIEG.ChaveAPI);
    par.SetEmailSIEG(ContaSIEG.Email);
    par.SetPathLogSIEG(ContaSIEG.PathLog);
    const bool respTec = chkRespTec->Checked();
    // One box sets three documents. On loading, the NF-e's setting alone is read back, so the
    // three leave here equal.
    par.SetGerarInfRespTecNFE(respTec);
    par.SetGerarInfRespTecCTE(respTec);
    par.SetGerarInfRespTecMDFe(respTec);
    par.SetIdCSRT(static_cast<int>(chkRespTec->Tag));
    par.SetCSRT(CSRT);
    par.SetMensagemOS(mmMensagemOS->Text());
    par.SetMensagemCondicional(mmMensagemCondicional->Text());
    par.SetMensagemOrcamento(mmMensagemOrcamento->Text());
    par.SetClientePadraoVenda(frameClientePadrao->GetCodigo());
    par.Gravar(Propriedade(TIdPropriedade::WallpaperColor), rtl::Variant(static_cast<int>(CorFundo)));
}

// Shows the identifier where there is one: with Tag 12 the caption ends in "[IdCSRT: 12]", with 0
// or less it is the plain text.
void TFormParametros::AtualizarLegendaRespTec() {
    const std::string legenda = "Gerar informações do responsável técnico no XML";
    chkRespTec->SetCaption(chkRespTec->Tag > 0
                               ? legenda + rtl::Format(" [IdCSRT: %d]", {static_cast<int>(chkRespTec->Tag)})
                               : legenda);
}

// Asks for the identifier and then for the CSRT, and changes the two members after the answers are
// in. Cancelling either question returns early with the former pair intact, and the box stays
// ticked.
void TFormParametros::RespTecClick() {
    if (!chkRespTec->Checked()) return;   // unticking keeps identifier and CSRT
    const std::string titulo = "Código de segurança do responsável técnico";
    std::string id = chkRespTec->Tag == 0 ? std::string() : std::to_string(chkRespTec->Tag);
    if (!ui::InputQuery(titulo, "Informe a Id do CSRT caso exigido pela SEFAZ", id)) return;
    const int numero = rtl::Trim(id).empty() ? 0 : rtl::KeyedToInt(id, "Id do CSRT");
    // An empty answer counts as 0. Anything below 1 means no identifier and clears the CSRT as
    // well, so the two are kept or dropped together.
    if (numero < 1) {
        CSRT.clear();
        chkRespTec->Tag = numero;
    } else {
        std::string csrt = CSRT;
        if (!ui::InputQuery(titulo, "Informe o CSRT", csrt)) return;
        chkRespTec->Tag = numero;
        CSRT = csrt;
    }
    AtualizarLegendaRespTec();
}

// Itens refers to a member of the window and is replaced on OK alone. Nothing is stored here; the
// text goes out with GravarConfiguracoes.
void TFormParametros::EditarLista(const std::string& Titulo, std::string& Itens, bool UsarAspas) {
    auto* d = ui::New<TdlgListaGenerica>(this);
    d->SetCaption(Titulo);
    d->UsarAspas = UsarAspas;
    d->SetItens(Itens);
    if (d->ShowModal() == ui::mrOk) Itens = d->GetItens();
    ui::Free(d);
}

// Unlike the lists, the folder dialog writes its keys at its own OK, whether or not this window is
// saved afterwards. It gets the window's parameters object, so both work on the same store.
void TFormParametros::EditarPastas() {
    auto* d = ui::New<TdlgPastasNFe>(this, &parametros());
    d->ShowModal();
    ui::Free(d);
}

// Changes the member ContaSIEG, which GravarConfiguracoes writes with the rest.
void TFormParametros::EditarIntegracaoSIEG() { EditarContaSIEG(ContaSIEG, this); }

// Asks whether the machine's file can be written and closes the terminal's options if not. They
// are disabled and not hidden, so the values can still be read, and the notice at the foot of the
// page says why.
void TFormParametros::HabilitarConfiguracoesTerminal() {
    FTerminalGravavel = parametros().PodeGravarTerminal();
    for (const TControleOpcao& c : FOpcoes)
        if (terminal(*c.Propriedade)) {
            c.Controle->SetEnabled(FTerminalGravavel);
            // The button beside a file option is found by the suffix given in montarOpcoes; an
            // option without one gives null and is passed over.
            if (auto* botao = dynamic_cast<ui::TControl*>(FindComponent(c.Controle->Name() + "Botao")))
                botao->SetEnabled(FTerminalGravavel);
        }
    lblTerminalSomenteLeitura->SetVisible(!FTerminalGravavel);
}

// The visible rows depend on protocol, type and cheque printer, so they are worked out after the
// loop has loaded those lists.
void TFormParametros::CarregarConfiguracoesTerminal() {
    for (TControleOpcao& c : FOpcoes)
        if (terminal(*c.Propriedade)) carregar(c);
    AtualizarCamposImpressora();
}

// Returns false when values changed in the window could not be written. If the file is closed to
// this user but nothing differs, the result is true, as nothing was lost.
bool TFormParametros::GravarConfiguracoesTerminal() {
    TParametros& par = parametros();
    // Asked anew at this moment instead of relying on FTerminalGravavel, which dates from the
    // window's creation.
    if (!par.PodeGravarTerminal()) {
        // Told only of what differs from what the file holds: the terminal's
        // controls are kept disabled then, so a save that changed none of
        // them lost nothing.
        std::string nomes;
        for (const TControleOpcao& c : FOpcoes)
            if (terminal(*c.Propriedade) && estado(c) != c.Carregado)
                nomes += "\r\n" + rtl::StringReplace(c.Opcao->Rotulo, "&", "", rtl::rfReplaceAll);
        if (nomes.empty()) return true;
        ui::MessageDlg("As configurações deste terminal não foram gravadas (arquivo de configuração sem permissão de "
                       "escrita):" +
                           nomes,
                       ui::mtWarning, ui::mbOK);
        return false;
    }
    for (TControleOpcao& c : FOpcoes)
        if (terminal(*c.Propriedade)) gravar(c);
    // carregar shows "(Gráfico)" while a switch of this name is false. It is removed once a
    // protocol has been saved, and UpdateFile then writes the changes out.
    par.Terminal().DeleteKey("INF", "AtivarNFCe");
    par.Terminal().UpdateFile();
    return true;
}

// Saves in a fixed order: the row, the keys, the machine's INI and the NFS-e addresses. The two
// buttons are closed first, so a second click cannot start another save, and AtualizaBotoes sets
// them again at the end.
void TFormParametros::BtGravarClick(ui::TObject*) {
    BtGravar->SetEnabled(false);
    BtDesistir->SetEnabled(false);
    bool gravado = false;
    try {
        // A failure here is shown as a message and goes no further. gravado stays false, and the
        // other stores are left as they were.
        gravado = FDM->Gravar();
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
    // Keys and the INI follow the row, and only a row that saved.
    if (gravado) {
        GravarConfiguracoes();
        GravarConfiguracoesTerminal();
        GravarEnderecosNFSe();
    }
    AtualizaBotoes();
    // A table back in browse state shows that the edit has ended. A save that left the row in edit
    // keeps the window open with what was typed.
    if (FDM->TabelaPrincipal.State() == db::TDataSetState::dsBrowse && FFecharAoGravar) Close();
}

// Edits a list of CPF or CNPJ separated by semicolons and kept in one key. It is written at once
// after the confirmation, whether or not the window itself is saved. An invalid entry is named and
// the question comes back with the text as typed; cancelling or refusing leaves the key untouched.
void TFormParametros::EditarListaCPFCNPJ(const std::string& Titulo, const std::string& Prompt,
                                         const std::string& Inicio, const std::string& Fim,
                                         const std::string& Propriedade) {
    const TPropriedade* p = propriedadePorChave(Propriedade);
    if (!p) return;
    std::string texto = parametros().Ler(*p).AsString();
    for (;;) {
        if (!ui::InputQuery(Titulo, Prompt, texto)) return;
        std::vector<std::string> partes = rtl::SplitString(texto, ";");
        for (std::string& s : partes) s = rtl::Trim(s);
        // A semicolon at the end leaves an empty last part, which is dropped: "A;B;" has two
        // entries. An empty part in the middle stays and has to pass the validation. A text
        // emptied by the user leaves no parts and, once confirmed, clears the key.
        if (!partes.empty() && partes.back().empty()) partes.pop_back();
        std::string invalido;
        for (const std::string& s : partes)
            if (!CPFCNPJValido(s)) {
                invalido = s;
                break;
            }
        if (!invalido.empty()) {
            ui::MessageDlg(rtl::Format("CPF/CNPJ inválido: %s", {invalido}), ui::mtError, ui::mbOK);
            continue;
        }
        // Rebuilt from the trimmed parts: " A ; B" is stored as "A;B", while linhas holds one
        // entry a line for the question.
        std::string unido, linhas;
        for (const std::string& s : partes) {
            unido += (unido.empty() ? "" : ";") + s;
            linhas += s + "\r\n";
        }
        if (Confirmar(Inicio + linhas + Fim)) parametros().Gravar(*p, rtl::Variant(unido));
        return;
    }
}

void TFormParametros::EscolherCertificado() {
    auto* biblioteca = static_cast<ui::TComboBox*>(ControleOpcao("parametros.biblioteca_dfe"));
    // An unselected list gives -1, which is raised to 0, the first library of the list.
    const std::string r = DM()->EscolherCertificado(std::max(0, biblioteca->ItemIndex()));
    auto* serie = static_cast<ui::TEdit*>(ControleOpcao("parametros.certificado_digital"));
    auto* senha = static_cast<ui::TEdit*>(ControleOpcao("parametros.senhacertificado"));
    const size_t p = r.find('|');
    // The module answers with one text or with two parted by a bar. A single one goes to the
    // certificate's edit and leaves the password alone.
    if (p == std::string::npos) {
        serie->SetText(r);
        return;
    }
    // The split is at the first bar, so a password that contains one itself arrives whole. Both
    // texts stay in the edits until the window is saved.
    serie->SetText(r.substr(0, p));
    senha->SetText(r.substr(p + 1));
}

// Called when the environment's list changes. Position 0 is production, stored as 1 because the
// Base is 1. If production was what had been loaded or last saved, going back to it needs no
// question. Otherwise the user must confirm, and a refusal selects position 1, "Homologação".
void TFormParametros::AmbienteEscolhido() {
    auto* ambiente = static_cast<ui::TComboBox*>(ControleOpcao("nfe.ambiente"));
    if (ambiente->ItemIndex() != 0) return;
    // Production chosen anew: the documents issued from then on count.
    for (const TControleOpcao& c : FOpcoes)
        if (c.Controle == ambiente && c.Carregado == estado(c)) return;
    if (!Confirmar(MsgConfirmarProducao, true)) ambiente->SetItemIndex(1);
}

// Checks the service with what the window shows, saved or not, so a certificate can be tried
// before it is stored. Lists without a selection count as position 0.
void TFormParametros::ConsultarServicoNFe() {
    auto texto = [this](const char* chave) { return static_cast<ui::TEdit*>(ControleOpcao(chave))->Text(); };
    auto indice = [this](const char* chave) {
        return std::max(0, static_cast<ui::TComboBox*>(ControleOpcao(chave))->ItemIndex());
    };
    DM()->ConsultarServicoNFe(indice("parametros.biblioteca_dfe"), indice("parametros.ssl_type"), indice("nfe.ambiente") == 0,
                              static_cast<ui::TComboBox*>(ControleOpcao("nfe.webservice.uf"))->Text(),
                              texto("parametros.senhacertificado"), texto("parametros.certificado_digital"));
}

// Like the service checks, uses the certificate and password now in the edits and not the stored
// ones.
void TFormParametros::MostrarCertificado() {
    auto texto = [this](const char* chave) { return static_cast<ui::TEdit*>(ControleOpcao(chave))->Text(); };
    DM()->MostrarInformacoesCertificado(
        std::max(0, static_cast<ui::TComboBox*>(ControleOpcao("parametros.biblioteca_dfe"))->ItemIndex()),
        texto("parametros.certificado_digital"), texto("parametros.senhacertificado"));
}

void TFormParametros::CarregarIBPT() {
    ui::TOpenDialog dialogo;
    dialogo.Filter = "Tabela IBPTax (*.csv)|*.csv|Todos os arquivos (*.*)|*.*";
    if (!dialogo.Execute()) return;
    // Stored on this window's connection; the table keeps following the main one.
    TDMIbpt& ibpt = DMIbpt();
    // The IBPT module is shared with the rest of the program, so this connection is lent to it for
    // the import. It is taken back on both ways out, and an error is passed on after that.
    if (TDMParametros* dm = DM()) ibpt.SetDatabase(dm->TabelaPrincipal.Database());
    try {
        ibpt.CarregarArquivo(dialogo.FileName);
    } catch (...) {
        ibpt.SetDatabase(nullptr);
        throw;
    }
    ibpt.SetDatabase(nullptr);
}

// EAbort stands for an operation given up without a message, so it is passed on. It has to be
// caught before std::exception, whose handler would show it as an error.
void TFormParametros::ConsultarCNPJ() {
    try {
        DM()->ConsultarCNPJ(edCNPJ->Text());
        // The index follows the order of the option table: 0 is the industrial activity, 1 the
        // CNAE. An option inserted above them would shift it.
        carregar(FOpcoes[1]);   // the CNAE the look-up wrote
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
}

// Takes its values from the window as the NF-e check does, but turns errors into a message here,
// except for EAbort, which goes on silently.
void TFormParametros::ConsultarServicoCTe() {
    auto texto = [this](const char* chave) { return ControleOpcao(chave)->Text(); };
    auto indice = [this](const char* chave) {
        return std::max(0, static_cast<ui::TComboBox*>(ControleOpcao(chave))->ItemIndex());
    };
    try {
        DM()->ConsultarServicoCTe(indice("parametros.biblioteca_dfe"), indice("parametros.ssl_type"),
                                  indice("nfe.ambiente") == 0,
                                  ControleOpcao("nfe.webservice.uf")->Text(), texto("parametros.senhacertificado"),
                                  texto("parametros.certificado_digital"));
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
}

// ---- Background picture -----------------------------------------------------------

void TFormParametros::CarregarImagemFundo() {
    TDMParametros* dm = DM();
    // The picture becomes part of the row, so the row must be in edit mode; it is stored when the
    // row is saved.
    if (!dm || !db::InEditModes(dm->TabelaPrincipal.State())) return;
    ui::TOpenDialog d;
    d.Filter = "Imagem JPEG (*.jpg; *.jpeg)|*.jpg; *.jpeg";
    if (!d.Execute()) return;
    std::string bytes;
    try {
        bytes = rtl::ReadFileBytes(d.FileName);
        ui::LerJPEG(bytes);   // only a picture that decodes reaches the row
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        return;
    }
    // Setting the field raises a data change for WALLPAPER, and DSLocalDataChange then renews the
    // preview.
    dm->TabelaPrincipal.FieldByName("WALLPAPER")->SetAsString(bytes);
}

// The preview is renewed explicitly after the removal and does not depend on a data change being
// raised.
void TFormParametros::RemoverImagemFundo() {
    if (TDMParametros* dm = DM()) dm->LimparImagemFundo();
    AtualizarImagemFundo();
}

void TFormParametros::AtualizarImagemFundo() {
    auto* estilo = static_cast<ui::TComboBox*>(ControleOpcao("parametros.wallpaperstyle"));
    // The position in the list is used as the value of TTRWallpaperStyle, so the entries of the
    // option must keep the order of that type. No selection counts as the first style.
    imgFundo->SetStyle(static_cast<TTRWallpaperStyle>(std::max(0, estilo->ItemIndex())));
    TDMParametros* dm = DM();
    std::string bytes;
    // Without a module or an open table the bytes stay empty, and the preview is loaded from them
    // all the same.
    if (dm && dm->TabelaPrincipal.Active()) bytes = dm->TabelaPrincipal.FieldByName("WALLPAPER")->AsString();
    try {
        imgFundo->LoadFromBytes(std::move(bytes));
    } catch (const std::exception&) {
        imgFundo->LoadFromBytes({});   // a stored picture that does not decode shows none
    }
}

void TFormParametros::EscolherCorFundo() {
    ui::TColorDialog d;
    d.Color = CorFundo;
    if (d.Execute()) SetCorFundo(d.Color);
}

// Keeps three things in step: the member that is saved later, the sample the user clicks on and
// the panel behind the preview.
void TFormParametros::SetCorFundo(ui::TColor Cor) {
    CorFundo = Cor;
    ui::TBrush b;
    b.Color = Cor;
    shpCorFundo->SetBrush(b);
    pnlFundo->SetColor(Cor);
}

// ---- NFS-e lists and printer fields -------------------------------------------------

void TFormParametros::AtualizarListasNFSe() {
    // Rebuilds what depends on the company's city: two lists, the provider's line and the
    // addresses. It is called when the window is shown, at changes of the address and after new
    // addresses have been saved.
    TDMParametros* dm = DM();
    if (!dm || !dm->dstEnderecos.Active()) return;
    const db::TField* f = dm->dstEnderecos.FindField("CIDADE");
    // An address without the field, or with a null in it, counts as city 0.
    const int cidade = f && !f->IsNull() ? f->AsInteger() : 0;
    // FCidadeNFSe is the city the lists were last built for. Returning here for the same one keeps
    // addresses typed but not yet saved, which are replaced further down.
    if (cidade == FCidadeNFSe) return;
    FCidadeNFSe = cidade;
    auto refazer = [this](const char* chave, std::unique_ptr<rtl::TStringList> itens) {
        auto* cb = static_cast<ui::TComboBox*>(ControleOpcao(chave));
        // Clearing the entries loses the selection, so its position is noted and set again if the
        // new list is long enough: position 4 survives in a list of five and becomes -1 in one of
        // four. The options store positions, hence not the text.
        const int escolhido = cb->ItemIndex();
        cb->Items().Clear();
        for (int i = 0; i < itens->Count(); ++i) cb->Items().Add((*itens)[i]);
        cb->SetItemIndex(escolhido < cb->Items().Count() ? escolhido : -1);
    };
    refazer("nfse.natureza_operacao", dm->ListarNaturezasOperacaoNFSe());
    refazer("nfse.regime_especial_tributacao", dm->ListarRegimesEspeciaisNFSe());
    lblProvedorNFSe->SetCaption(dm->ProvedorNFSeEmpresa());
    // A new city: its own addresses, what was typed for the other dropped.
    *FEnderecosNFSe = dm->EnderecosNFSeEmpresa();
    FEnderecosNFSeAlterados = false;
    // (a city without a member of its own too: the shop chooses one there)
    btnEnderecosNFSe->SetVisible(FEnderecosNFSe->Disponivel || FEnderecosNFSe->Escolha.Disponivel);
}

void TFormParametros::EditarEnderecosNFSe() {
    TDMParametros* dm = DM();
    // Lets the dialog fetch the addresses of another provider or version while it is open. Without
    // a data module it gets an empty set.
    auto recarregar = [dm](const std::string& Provedor, const std::string& Versao) {
        return dm ? dm->EnderecosNFSeEmpresa(Provedor, Versao) : TEnderecosNFSe();
    };
    // The quarv:: in front reaches the free function, which the method of the same name would
    // hide. A change is merely flagged here; writing waits for GravarEnderecosNFSe.
    if (quarv::EditarEnderecosNFSe(*FEnderecosNFSe, lblProvedorNFSe->Caption(), this, recarregar))
        FEnderecosNFSeAlterados = true;
}

// True also when there was nothing to write. After a failure the flag stays set, so the addresses
// are tried again at the next save.
bool TFormParametros::GravarEnderecosNFSe() {
    TDMParametros* dm = DM();
    if (!dm || !FEnderecosNFSeAlterados) return true;
    try {
        dm->GravarEnderecosNFSeEmpresa(*FEnderecosNFSe);
    } catch (const std::exception& x) {
        ui::MessageDlg(std::string("Os endereços da NFS-e não foram gravados: ") + x.what(), ui::mtError, ui::mbOK);
        return false;
    }
    FEnderecosNFSeAlterados = false;
    // The lists and the provider's line of the member now saved.
    FCidadeNFSe = -1;
    // The -1 set above matches no city read from the address, so the comparison fails and
    // everything is rebuilt.
    AtualizarListasNFSe();
    return true;
}

// A key without a control is passed over.
void TFormParametros::mostrarOpcao(const char* Propriedade, bool Visivel) {
    if (ui::TWinControl* c = ControleOpcao(Propriedade)) mostrarControle(c, Visivel);
}

// Label and button follow the control through the name suffixes given in montarOpcoes. A check box
// has neither, and the searches then find nothing to change.
void TFormParametros::mostrarControle(ui::TWinControl* c, bool Visivel) {
    c->SetVisible(Visivel);
    if (auto* rotulo = dynamic_cast<ui::TControl*>(FindComponent(c->Name() + "Rotulo"))) rotulo->SetVisible(Visivel);
    if (auto* botao = dynamic_cast<ui::TControl*>(FindComponent(c->Name() + "Botao"))) botao->SetVisible(Visivel);
}

// Shows the receipt printer's fields that fit the protocol and the type of connection. The types
// go by position: 0 serial, 1 TCP, 2 RAW, 3 USB. A change in the order of that list has to be
// carried over here.
void TFormParametros::AtualizarCamposImpressora() {
    auto posicao = [this](const char* chave) { return static_cast<ui::TComboBox*>(ControleOpcao(chave))->ItemIndex(); };
    // Position 0 is "(Gráfico)"; no selection, -1, is treated the same way.
    const bool grafico = posicao("INF|Protocolo") <= 0;
    const int tipo = posicao("INF|Tipo");
    for (const char* c : {"INF|Tipo", "INF|EspacoEntreLinhas", "INF|Colunas"}) mostrarOpcao(c, !grafico);
    for (const char* c : {"INF|Porta", "INF|BaudRate", "INF|DataBits", "INF|Handshaking", "INF|Parity", "INF|StopBits"})
        mostrarOpcao(c, !grafico && tipo == 0);
    for (const char* c : {"INF|EnderecoTCP", "INF|PortaTCP"}) mostrarOpcao(c, !grafico && tipo == 1);
    // The printer's name serves two cases: graphic printing, whatever the type, and a text
    // protocol with type RAW. "Epson" with RAW shows it and hides the serial, TCP and USB fields.
    mostrarOpcao("INF|ImpressoraGrafico", grafico || tipo == 2);
    mostrarOpcao("INF|DriverUSB", !grafico && tipo == 3);
    // The configuration file of the cheque printer at position 3.
    mostrarOpcao("CHQ|ArquivoConfig", posicao("CHQ|Modelo") == 3);
    // Hiding rows leaves gaps, so the page is stacked again.
    reorganizarTerminal();
}

// Stacks the visible rows of page A without gaps, each column with its own running top. A title at
// 8 takes 28, so the next row stands at 36 and the one after it at 62; with the first of these
// hidden, the second moves up to 36.
void TFormParametros::reorganizarTerminal() {
    int y[2] = {8, 8};
    for (const TLinhaTerminal& l : FLinhasTerminal) {
        if (!l.Controle->Visible()) continue;
        int& top = y[l.Coluna];
        // Deslocamento is 6 for titles, which stand a little below the top of their row, and 0 for
        // the other rows.
        l.Controle->SetTop(top + l.Deslocamento);
        if (l.Rotulo) l.Rotulo->SetTop(top + 3);
        if (l.Botao) l.Botao->SetTop(top);
        top += l.Altura;
    }
    // The notice belongs to the second column, where the flow ended, and follows its last visible
    // row.
    lblTerminalSomenteLeitura->SetTop(y[1] + 8);
}

// The name of the menu item links this look-up with the registration below, so both must spell it
// alike.
const TTela* ClasseFormParametros() { return ClasseFormDoMenu("Parmetros1"); }

void RegistrarTelaParametros() { RegistrarTela<TFormParametros>("Parmetros1"); }

}  // namespace quarv
