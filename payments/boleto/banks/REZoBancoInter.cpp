#include "payments/boleto/banks/REZoBancoInter.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

namespace {

// The code of a return kind (any other kind gives "02").
const TTipoCodigo kCodigosInter[] = {
    {91, "13"},   // AbatimentoCancelado
    {92, "12"},   // AbatimentoConcedido
    {97, "25"},   // AlegacoesDoSacado
    {98, "05"},   // AlteracaoDadosBaixa
    {99, "04"},   // AlteracaoDadosNovaEntrada
    {100, "17"},   // AlteracaoDadosRejeitada
    {114, "59"},   // BaixaCreditoCCSispag
    {115, "72"},   // BaixaCreditoCCSispagSemTitulo
    {124, "32"},   // BaixaPorProtesto
    {125, "10"},   // BaixaLiquidado
    {126, "15"},   // BaixaRejeitada
    {127, "07"},   // BaixaSimples
    {130, "47"},   // BaixaTransferenciaDesconto
    {132, "76"},   // TituloPagoChequeCompensado
    {133, "69"},   // TituloPagoChequeDevolvido
    {134, "65"},   // TituloPagoChequePendenteCompensacao
    {135, "18"},   // CobrancaContratualInstrucoesAlteracoesRejeitadas
    {138, "82"},   // ConfirmacaoCancelamentoNegativacaoExpressaTarifa
    {139, "80"},   // ConfirmacaoEntradaNegativacaoExpressaTarifa
    {140, "83"},   // ConfirmacaoExclusaoEntradaNegativacaoExpressa
    {145, "73"},   // ConfirmacaoEntradaCobrancaSimplesEntrada
    {151, "78"},   // ConfirmacaoRecebimentoInstrucaoCancelamentoNegativacao
    {152, "75"},   // ConfirmacaoRecebimentoInstrucaoEntradaNegativacao
    {153, "77"},   // ConfirmacaoRecebimentoInstrucaoExclusaoEntrada
    {155, "35"},   // CustasCartorioDistribuidor
    {156, "36"},   // CustasEdital
    {157, "56"},   // CustasIrregularidade
    {158, "33"},   // CustasProtesto
    {159, "34"},   // CustasSustacao
    {160, "48"},   // CustasSustacaoJudicial
    {166, "62"},   // DebitoMensalTarifaAvisoMovimentacao
    {167, "41"},   // DebitoMensalTarifasExtratoPosicao
    {168, "43"},   // DebitoMensalTarifasManutencaoTitulos
    {169, "42"},   // DebitoMensalTarifasOutrasInstrucoes
    {170, "44"},   // DebitoMensalTarifasOutrasOcorrencias
    {171, "45"},   // DebitoMensalTarifasProtesto
    {172, "46"},   // DebitoMensalTarifasSustacaoProtesto
    {173, "30"},   // DebitoTarifas
    {186, "23"},   // EncaminhadoACartorio
    {189, "64"},   // EntradaConfirmadaRateioCredito
    {191, "71"},   // EntradaRegistradaAguardandoAvaliacao
    {193, "60"},   // EntradaRejeitadaCarne
    {199, "57"},   // InstrucaoCancelada
    {200, "74"},   // InstrucaoNegativacaoExpressaRejeitada
    {201, "24"},   // InstrucaoProtestoRejeitadaSustadaOuPendente
    {202, "16"},   // ComandoRecusado
    {205, "06"},   // Liquidado
    {207, "08"},   // LiquidadoEmCartorio
    {208, "07"},   // LiquidadoParcialmente
    {215, "79"},   // NegativacaoExpressaInformacional
    {240, "21"},   // ConfirmaRecebimentoOrdemNaoProtestar
    {241, "19"},   // ConfirmacaoRecebimentoInstrucaoProtesto
    {242, "20"},   // ConfirmacaoRecebimentoInstrucaoSustacaoProtesto
    {246, "02"},   // RegistroConfirmado
    {247, "03"},   // RegistroRecusado
    {257, "26"},   // TarifaAvisoCobranca
    {258, "29"},   // TarifaSobreTituloVencido
    {259, "28"},   // TarifaEntradaDebitadaLiquidacao
    {260, "86"},   // TarifaEmailCobrancaAtivaEletronica
    {261, "61"},   // TarifaEmissaoAvisoMovimentacaoTitulos
    {262, "37"},   // TarifaEmissaoBoletoTarifaEnvio
    {263, "27"},   // EmissaoExtratoMovCarteira
    {264, "38"},   // TarifaInstrucao
    {265, "53"},   // TarifaMensalBaixasBancosCorrespondentes
    {266, "52"},   // TarifaSobreBaixasMesAnterior
    {267, "92"},   // TarifaMensalCancelamentoNegativacaoExpressa
    {268, "89"},   // TarifaMensalEmailCobrancaAtiva
    {269, "40"},   // TarifaMensalEmissaoBoletoTarifa
    {270, "91"},   // TarifaMensalExclusaoEntradaNegativacao
    {271, "93"},   // TarifaMensalExclusaoNegativacaoExpressa
    {272, "55"},   // TarifaMensalLiquidacoesBancosCorrespondentes
    {273, "54"},   // TarifaMensalLiquidacoesCarteira
    {274, "88"},   // TarifaMensalBoletoAte03
    {275, "51"},   // TarifaMensalReferenteEntradasBancos
    {276, "90"},   // TarifaMensalSmsCobrancaAtiva
    {277, "39"},   // TarifaOcorrencias
    {278, "85"},   // TarifaBoletoAte03Envios
    {279, "87"},   // TarifaSmsCobrancaAtivaEletronica
    {284, "11"},   // TituloEmSer
    {289, "63"},   // SustadoJudicial
    {295, "14"},   // VencimentoAlterado
};
// The kinds of the remittance instruction codes (any other registers).
const TCodigoTipo kTiposRemessaInter[] = {
    {2, 1},
    {4, 3},
    {5, 4},
    {6, 7},
    {7, 25},
    {8, 18},
    {9, 9},
    {10, 12},
    {11, 27},
    {18, 11},
    {30, 39},
    {31, 33},
    {34, 28},
    {35, 29},
    {37, 8},
    {38, 31},
    {47, 32},
};
// The reasons, by occurrence kind.
const TCodigoTexto kMotivosInterAlegacoesDoSacado[] = {
    {1313, "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA"},
    {1321, "SOLICITA A DISPENSA DOS JUROS DE MORA"},
    {1339, "NÃO RECEBEU A MERCADORIA"},
    {1347, "A MERCADORIA CHEGOU ATRASADA"},
    {1354, "A MERCADORIA CHEGOU AVARIADA"},
    {1362, "A MERCADORIA CHEGOU INCOMPLETA"},
    {1370, "A MERCADORIA NÃO CONFERE COM O PEDIDO"},
    {1388, "A MERCADORIA ESTÁ À DISPOSIÇÃO"},
    {1396, "DEVOLVEU A MERCADORIA"},
    {1404, "NÃO RECEBEU A FATURA"},
    {1412, "A FATURA ESTÁ EM DESACORDO COM A NOTA FISCAL"},
    {1420, "O PEDIDO DE COMPRA FOI CANCELADO"},
    {1438, "A DUPLICATA FOI CANCELADA"},
    {1446, "QUE NADA DEVE OU COMPROU"},
    {1453, "QUE MANTÉM ENTENDIMENTOS COM O SACADOR"},
    {1461, "QUE PAGARÁ O TÍTULO EM:"},
    {1479, "QUE PAGOU O TÍTULO DIRETAMENTE AO CEDENTE EM:"},
    {1487, "QUE PAGARÁ O TÍTULO DIRETAMENTE AO CEDENTE EM:"},
    {1495, "QUE O VENCIMENTO CORRETO É:"},
    {1503, "QUE TEM DESCONTO OU ABATIMENTO DE:"},
    {1719, "SACADO NÃO FOI LOCALIZADO; CONFIRMAR ENDEREÇO"},
    {1727, "SACADO ESTÁ EM REGIME DE CONCORDATA"},
    {1735, "SACADO ESTÁ EM REGIME DE FALÊNCIA"},
    {1750, "SACADO SE RECUSA A PAGAR JUROS BANCÁRIOS"},
    {1768, "SACADO SE RECUSA A PAGAR COMISSÃO DE PERMANÊNCIA"},
    {1776, "NÃO FOI POSSÍVEL A ENTREGA DO BLOQUETO AO SACADO"},
    {1784, "BLOQUETO NÃO ENTREGUE, MUDOU-SE/DESCONHECIDO"},
    {1792, "BLOQUETO NÃO ENTREGUE, CEP ERRADO/INCOMPLETO"},
    {1800, "BLOQUETO NÃO ENTREGUE, NÚMERO NÃO EXISTE/ENDEREÇO INCOMPLETO"},
    {1818, "BLOQUETO NÃO RETIRADO PELO SACADO. REENVIADO PELO CORREIO"},
    {1826, "ENDEREÇO DE E-MAIL INVÁLIDO. BLOQUETO ENVIADO PELO CORREIO"},
};
const TCodigoTexto kMotivosInterAlteracaoDadosRejeitada[] = {
    {2, "AGÊNCIA COBRADORA INVÁLIDA OU COM O MESMO CONTEÚDO"},
    {4, "SIGLA DO ESTADO INVÁLIDA"},
    {5, "DATA DE VENCIMENTO INVÁLIDA OU COM O MESMO CONTEÚDO"},
    {6, "VALOR DO TÍTULO COM OUTRA ALTERAÇÃO SIMULTÂNEA"},
    {8, "NOME DO SACADO COM O MESMO CONTEÚDO"},
    {9, "AGÊNCIA/CONTA INCORRETA"},
    {11, "CEP INVÁLIDO"},
    {13, "SEU NÚMERO COM O MESMO CONTEÚDO"},
    {16, "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADA"},
    {21, "AGÊNCIA COBRADORA NÃO CONSTA NO CADASTRO DE DEPOSITÁRIA OU EM ENCERRAMENTO"},
    {53, "INSTRUÇÃO COM O MESMO CONTEÚDO"},
    {54, "DATA VENCIMENTO PARA BANCOS CORRESPONDENTES INFERIOR AO ACEITO PELO BANCO"},
    {55, "ALTERAÇÕES IGUAIS PARA O MESMO CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
    {56, "CGC/CPF INVÁLIDO NÃO NUMÉRICO OU ZERADO"},
    {57, "PRAZO DE VENCIMENTO INFERIOR A 15 DIAS"},
    {60, "VALOR DE IOF - ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE N.S. - MOEDA VARIÁVEL"},
    {61, "TÍTULO JÁ BAIXADO OU LIQUIDADO OU NÃO EXISTE TÍTULO CORRESPONDENTE NO SISTEMA"},
    {66, "ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE NOTAS DE SEGUROS - MOEDA VARIÁVEL"},
    {81, "ALTERAÇÃO BLOQUEADA - TÍTULO COM PROTESTO"},
};
const TCodigoTexto kMotivosInterBaixaRejeitada[] = {
    {1, "CARTEIRA/Nº NÚMERO NÃO NUMÉRICO"},
    {4, "NOSSO NÚMERO EM DUPLICIDADE NUM MESMO MOVIMENTO"},
    {5, "SOLICITAÇÃO DE BAIXA PARA TÍTULO JÁ BAIXADO OU LIQUIDADO"},
    {6, "SOLICITAÇÃO DE BAIXA PARA TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {7, "COBRANÇA PRAZO CURTO - SOLICITAÇÃO DE BAIXA P/ TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {8, "SOLICITAÇÃO DE BAIXA PARA TÍTULO EM FLOATING"},
};
const TCodigoTexto kMotivosInterTituloPagoChequeDevolvido[] = {
    {11, "CHEQUE SEM FUNDOS - PRIMEIRA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {12, "CHEQUE SEM FUNDOS - SEGUNDA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO "},
    {13, "CONTA ENCERRADA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {14, "PRÁTICA ESPÚRIA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {20, "FOLHA DE CHEQUE CANCELADA POR SOLICITAÇÃO DO CORRENTISTA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {21, "CONTRA-ORDEM (OU REVOGAÇÃO) OU OPOSIÇÃO (OU SUSTAÇÃO) AO PAGAMENTO PELO EMITENTE OU PELO PORTADOR - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {22, "DIVERGÊNCIA OU INSUFICIÊNCIA DE ASSINATURAb - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {23, "CHEQUES EMITIDOS POR ENTIDADES E ÓRGÃOS DA ADMINISTRAÇÃO PÚBLICA FEDERAL DIRETA E INDIRETA, EM DESACORDO COM OS REQUISITOS CONSTANTES DO ARTIGO 74, § 2º, DO DECRETO-LEI Nº 200, DE 25.02.1967. - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {24, "BLOQUEIO JUDICIAL OU DETERMINAÇÃO DO BANCO CENTRAL DO BRASIL - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {25, "CANCELAMENTO DE TALONÁRIO PELO BANCO SACADO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {28, "CONTRA-ORDEM (OU REVOGAÇÃO) OU OPOSIÇÃO (OU SUSTAÇÃO) AO PAGAMENTO OCASIONADA POR FURTO OU ROUBO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {29, "CHEQUE BLOQUEADO POR FALTA DE CONFIRMAÇÃO DO RECEBIMENTO DO TALONÁRIO PELO CORRENTISTA - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {30, "FURTO OU ROUBO DE MALOTES - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {31, "ERRO FORMAL (SEM DATA DE EMISSÃO, COM O MÊS GRAFADO NUMERICAMENTE, AUSÊNCIA DE ASSINATURA, NÃO-REGISTRO DO VALOR POR EXTENSO) - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {32, "AUSÊNCIA OU IRREGULARIDADE NA APLICAÇÃO DO CARIMBO DE COMPENSAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {33, "DIVERGÊNCIA DE ENDOSSO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {34, "CHEQUE APRESENTADO POR ESTABELECIMENTO BANCÁRIO QUE NÃO O INDICADO NO CRUZAMENTO EM PRETO, SEM O ENDOSSO-MANDATO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {35, "CHEQUE FRAUDADO, EMITIDO SEM PRÉVIO CONTROLE OU RESPONSABILIDADE DO ESTABELECIMENTO BANCÁRIO (\"CHEQUE UNIVERSAL\"), OU AINDA COM ADULTERAÇÃO DA PRAÇA SACADA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {36, "CHEQUE EMITIDO COM MAIS DE UM ENDOSSO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {40, "MOEDA INVÁLIDA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {41, "CHEQUE APRESENTADO A BANCO QUE NÃO O SACADO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {42, "CHEQUE NÃO-COMPENSÁVEL NA SESSÃO OU SISTEMA DE COMPENSAÇÃO EM QUE FOI APRESENTADO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {43, "CHEQUE, DEVOLVIDO ANTERIORMENTE PELOS MOTIVOS 21, 22, 23, 24, 31 OU 34, NÃO-PASSÍVEL DE REAPRESENTAÇÃO EM VIRTUDE DE PERSISTIR O MOTIVO DA DEVOLUÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {44, "CHEQUE PRESCRITO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {45, "CHEQUE EMITIDO POR ENTIDADE OBRIGADA A REALIZAR MOVIMENTAÇÃO E UTILIZAÇÃO DE RECURSOS FINANCEIROS DO TESOURO NACIONAL MEDIANTE ORDEM BANCÁRIA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {48, "CHEQUE DE VALOR SUPERIOR AO ESTABELECIDO, EMITIDO SEM A IDENTIFICAÇÃO DO BENEFICIÁRIO, DEVENDO SER DEVOLVIDO A QUALQUER TEMPO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {49, "REMESSA NULA, CARACTERIZADA PELA REAPRESENTAÇÃO DE CHEQUE DEVOLVIDO PELOS MOTIVOS 12, 13, 14, 20, 25, 28, 30, 35, 43, 44 E 45, PODENDO A SUA DEVOLUÇÃO OCORRER A QUALQUER TEMPO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
};
const TCodigoTexto kMotivosInterCobrancaContratualInstrucoesAlteracoesRejeitadas[] = {
    {16, "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADOS"},
    {40, "NÃO APROVADA DEVIDO AO IMPACTO NA ELEGIBILIDADE DE GARANTIAS"},
    {41, "AUTOMATICAMENTE REJEITADA"},
    {42, "CONFIRMA RECEBIMENTO DE INSTRUÇÃO – PENDENTE DE ANÁLISE"},
};
const TCodigoTexto kMotivosInterEntradaRejeitadaCarne[] = {   // EntradaRejeitadaCarne, RegistroRecusado
    {3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
    {4, "ESTADO -SIGLA DO ESTADO INVÁLIDA"},
    {5, "DATA VENCIMENTO -PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO"},
    {7, "VALOR DO TÍTULO -VALOR DO TÍTULO MAIOR QUE 10.000.000,00"},
    {8, "NOME DO SACADO -NÃO INFORMADO OU DESLOCADO"},
    {9, "AGENCIA/CONTA -AGÊNCIA ENCERRADA"},
    {10, "LOGRADOURO -NÃO INFORMADO OU DESLOCADO"},
    {11, "CEP -CEP NÃO NUMÉRICO"},
    {12, "SACADOR / AVALISTA -NOME NÃO INFORMADO OU DESLOCADO (BANCOS CORRESPONDENTES)"},
    {13, "ESTADO/CEP -CEP INCOMPATÍVEL COM A SIGLA DO ESTADO"},
    {14, "NOSSO NÚMERO -NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA"},
    {15, "NOSSO NÚMERO -NOSSO NÚMERO EM DUPLICIDADE NO MESMO MOVIMENTO"},
    {18, "DATA DE ENTRADA -DATA DE ENTRADA INVÁLIDA PARA OPERAR COM ESTA CARTEIRA"},
    {19, "OCORRÊNCIA -OCORRÊNCIA INVÁLIDA"},
    {21, "AG. COBRADORA - CARTEIRA NÃO ACEITA DEPOSITÁRIA CORRESPONDENTE/ESTADO DA AGÊNCIA DIFERENTE DO ESTADO DO SACADO/AG. COBRADORA NÃO CONSTA NO CADASTRO OU ENCERRANDO"},
    {22, "CARTEIRA -CARTEIRA NÃO PERMITIDA (NECESSÁRIO CADASTRAR FAIXA LIVRE)"},
    {26, "AGÊNCIA/CONTA -AGÊNCIA/CONTA NÃO LIBERADA PARA OPERAR COM COBRANÇA"},
    {27, "CNPJ INAPTO -CNPJ DO CEDENTE INAPTO"},
    {29, "CÓDIGO EMPRESA -CATEGORIA DA CONTA INVÁLIDA"},
    {30, "ENTRADA BLOQUEADA -ENTRADAS BLOQUEADAS, CONTA SUSPENSA EM COBRANÇA"},
    {31, "AGÊNCIA/CONTA -CONTA NÃO TEM PERMISSÃO PARA PROTESTAR (CONTATE SEU GERENTE)"},
    {35, "VALOR DO IOF -IOF MAIOR QUE 5%"},
    {36, "QTDADE DE MOEDA -QUANTIDADE DE MOEDA INCOMPATÍVEL COM VALOR DO TÍTULO"},
    {37, "CNPJ/CPF DO SACADO -NÃO NUMÉRICO OU IGUAL A ZEROS"},
    {42, "NOSSO NÚMERO -NOSSO NÚMERO FORA DE FAIXA"},
    {52, "AG. COBRADORA -EMPRESA NÃO ACEITA BANCO CORRESPONDENTE"},
    {53, "AG. COBRADORA -EMPRESA NÃO ACEITA BANCO CORRESPONDENTE - COBRANÇA MENSAGEM"},
    {54, "DATA DE VENCTO -BANCO CORRESPONDENTE - TÍTULO COM VENCIMENTO INFERIOR A 15 DIAS"},
    {55, "DEP/BCO CORRESP -CEP NÃO PERTENCE À DEPOSITÁRIA INFORMADA"},
    {56, "DT VENCTO/BCO CORRESP -VENCTO SUPERIOR A 180 DIAS DA DATA DE ENTRADA"},
    {57, "DATA DE VENCTO -CEP SÓ DEPOSITÁRIA BCO DO BRASIL COM VENCTO INFERIOR A 8 DIAS"},
    {60, "ABATIMENTO -VALOR DO ABATIMENTO INVÁLIDO"},
    {61, "JUROS DE MORA -JUROS DE MORA MAIOR QUE O PERMITIDO"},
    {63, "DESCONTO DE ANTECIPAÇÃO -VALOR DA IMPORTÂNCIA POR DIA DE DESCONTO (IDD) NÃO PERMITIDO"},
    {64, "DATA DE EMISSÃO -DATA DE EMISSÃO DO TÍTULO INVÁLIDA"},
    {65, "TAXA FINANCTO -TAXA INVÁLIDA (VENDOR)"},
    {66, "DATA DE VENCTO -INVALIDA/FORA DE PRAZO DE OPERAÇÃO (MÍNIMO OU MÁXIMO)"},
    {67, "VALOR/QTIDADE -VALOR DO TÍTULO/QUANTIDADE DE MOEDA INVÁLIDO"},
    {68, "CARTEIRA -CARTEIRA INVÁLIDA"},
    {69, "CARTEIRA -CARTEIRA INVÁLIDA PARA TÍTULOS COM RATEIO DE CRÉDITO"},
    {70, "AGÊNCIA/CONTA -CEDENTE NÃO CADASTRADO PARA FAZER RATEIO DE CRÉDITO"},
    {78, "AGÊNCIA/CONTA -DUPLICIDADE DE AGÊNCIA/CONTA BENEFICIÁRIA DO RATEIO DE CRÉDITO"},
    {80, "AGÊNCIA/CONTA -QUANTIDADE DE CONTAS BENEFICIÁRIAS DO RATEIO MAIOR DO QUE O PERMITIDO (MÁXIMO DE 30 CONTAS POR TÍTULO)"},
    {81, "AGÊNCIA/CONTA -CONTA PARA RATEIO DE CRÉDITO INVÁLIDA / NÃO PERTENCE AO ITAÚ"},
    {82, "DESCONTO/ABATI-MENTO -DESCONTO/ABATIMENTO NÃO PERMITIDO PARA TÍTULOS COM RATEIO DE CRÉDITO"},
    {83, "VALOR DO TÍTULO -VALOR DO TÍTULO MENOR QUE A SOMA DOS VALORES ESTIPULADOS PARA RATEIO"},
    {84, "AGÊNCIA/CONTA -AGÊNCIA/CONTA BENEFICIÁRIA DO RATEIO É A CENTRALIZADORA DE CRÉDITO DO CEDENTE"},
    {85, "AGÊNCIA/CONTA -AGÊNCIA/CONTA DO CEDENTE É CONTRATUAL / RATEIO DE CRÉDITO NÃO PERMITIDO"},
    {86, "TIPO DE VALOR -CÓDIGO DO TIPO DE VALOR INVÁLIDO / NÃO PREVISTO PARA TÍTULOS COM RATEIO DE CRÉDITO"},
    {87, "AGÊNCIA/CONTA -REGISTRO TIPO 4 SEM INFORMAÇÃO DE AGÊNCIAS/CONTAS BENEFICIÁRIAS DO RATEIO"},
    {90, "NRO DA LINHA -COBRANÇA MENSAGEM - NÚMERO DA LINHA DA MENSAGEM INVÁLIDO"},
    {91, "DAC -DAC AGÊNCIA / CONTA CORRENTE INVÁLIDO"},
    {92, "DAC -DAC AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO INVÁLIDO"},
    {93, "ESTADO -SIGLA ESTADO INVÁLIDA"},
    {94, "ESTADO -SIGLA ESTADA INCOMPATÍVEL COM CEP DO SACADO"},
    {95, "CEP -CEP DO SACADO NÃO NUMÉRICO OU INVÁLIDO"},
    {96, "ENDEREÇO -ENDEREÇO / NOME / CIDADE SACADO INVÁLIDO"},
    {97, "SEM MENSAGEM -COBRANÇA MENSAGEM SEM MENSAGEM (SÓ DE CAMPOS FIXOS), PORÉM COM REGISTRO DO TIPO 7 OU 8"},
    {98, "FLASH INVÁLIDO -REGISTRO MENSAGEM SEM FLASH CADASTRADO OU FLASH INFORMADO DIFERENTE DO CADASTRADO"},
    {99, "FLASH INVÁLIDO -CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM CORRESPONDENTE"},
};
const TCodigoTexto kMotivosInterInstrucaoCancelada[] = {
    {1156, "NÃO PROTESTAR"},
    {2261, "DISPENSAR JUROS/COMISSÃO DE PERMANÊNCIA"},
};
const TCodigoTexto kMotivosInterInstrucaoProtestoRejeitadaSustadaOuPendente[] = {
    {1610, "DOCUMENTAÇÃO SOLICITADA AO CEDENTE"},
    {3111, "SUSTAÇÃO SOLICITADA AG. CEDENTE"},
    {3228, "ATOS DA CORREGEDORIA ESTADUAL"},
    {3244, "PROTESTO SUSTADO / CEDENTE NÃO ENTREGOU A DOCUMENTAÇÃO"},
    {3269, "DATA DE EMISSÃO DO TÍTULO INVÁLIDA/IRREGULAR"},
    {3301, "CGC/CPF DO SACADO INVÁLIDO/INCORRETO"},
    {3319, "SACADOR/AVALISTA E PESSOA FÍSICA"},
    {3327, "CEP DO SACADO INCORRETO"},
    {3335, "DEPOSITÁRIA INCOMPATÍVEL COM CEP DO SACADO"},
    {3343, "CGC/CPF SACADOR INVALIDO/INCORRETO"},
    {3350, "ENDEREÇO DO SACADO INSUFICIENTE"},
    {3368, "PRAÇA PAGTO INCOMPATÍVEL COM ENDEREÇO"},
    {3376, "FALTA NÚMERO/ESPÉCIE DO TÍTULO"},
    {3384, "TÍTULO ACEITO S/ ASSINATURA DO SACADOR"},
    {3392, "TÍTULO ACEITO S/ ENDOSSO CEDENTE OU IRREGULAR"},
    {3400, "TÍTULO SEM LOCAL OU DATA DE EMISSÃO"},
    {3418, "TÍTULO ACEITO COM VALOR EXTENSO DIFERENTE DO NUMÉRICO"},
    {3426, "TÍTULO ACEITO DEFINIR ESPÉCIE DA DUPLICATA"},
    {3434, "DATA EMISSÃO POSTERIOR AO VENCIMENTO"},
    {3442, "TÍTULO ACEITO DOCUMENTO NÃO PROSTESTÁVEL"},
    {3459, "TÍTULO ACEITO EXTENSO VENCIMENTO IRREGULAR"},
    {3467, "TÍTULO ACEITO FALTA NOME FAVORECIDO"},
    {3475, "TÍTULO ACEITO FALTA PRAÇA DE PAGAMENTO"},
    {3483, "TÍTULO ACEITO FALTA CPF ASSINANTE CHEQUE"},
};
const TCodigoTexto kMotivosInterComandoRecusado[] = {
    {1, "INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
    {6, "NOSSO NÚMERO IGUAL A ZEROS"},
    {9, "CGC/CPF DO SACADOR/AVALISTA INVÁLIDO"},
    {10, "VALOR DO ABATIMENTO IGUAL OU MAIOR QUE O VALOR DO TÍTULO"},
    {14, "REGISTRO EM DUPLICIDADE"},
    {15, "CGC/CPF INFORMADO SEM NOME DO SACADOR/AVALISTA"},
    {21, "TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {22, "TÍTULO BAIXADO OU LIQUIDADO"},
    {23, "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO SACADO"},
    {24, "INSTRUÇÃO INCOMPATÍVEL - EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
    {25, "INSTRUÇÃO INCOMPATÍVEL - NÃO EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
    {26, "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO SACADO"},
    {27, "INSTRUÇÃO NÃO ACEITA POR NÃO TER SIDO EMITIDA A ORDEM DE PROTESTO AO CARTÓRIO"},
    {28, "JÁ EXISTE UMA MESMA INSTRUÇÃO CADASTRADA ANTERIORMENTE PARA O TÍTULO"},
    {29, "VALOR LÍQUIDO + VALOR DO ABATIMENTO DIFERENTE DO VALOR DO TÍTULO REGISTRADO, OU VALORDO ABATIMENTO MAIOR QUE 90% DO VALOR DO TÍTULO"},
    {30, "EXISTE UMA INSTRUÇÃO DE NÃO PROTESTAR ATIVA PARA O TÍTULO"},
    {31, "EXISTE UMA OCORRÊNCIA DO SACADO QUE BLOQUEIA A INSTRUÇÃO"},
    {32, "DEPOSITÁRIA DO TÍTULO = 9999 OU CARTEIRA NÃO ACEITA PROTESTO"},
    {33, "ALTERAÇÃO DE VENCIMENTO IGUAL À REGISTRADA NO SISTEMA OU QUE TORNA O TÍTULO VENCIDO"},
    {34, "INSTRUÇÃO DE EMISSÃO DE AVISO DE COBRANÇA PARA TÍTULO VENCIDO ANTES DO VENCIMENTO"},
    {35, "SOLICITAÇÃO DE CANCELAMENTO DE INSTRUÇÃO INEXISTENTE"},
    {36, "TÍTULO SOFRENDO ALTERAÇÃO DE CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
    {37, "INSTRUÇÃO NÃO PERMITIDA PARA A CARTEIRA"},
};
const TCodigoTexto kMotivosInterRegistroConfirmado[] = {
    {1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
};
const TMotivosOcorrencia kMotivosInter[] = {
    {97, 97, kMotivosInterAlegacoesDoSacado},
    {100, 100, kMotivosInterAlteracaoDadosRejeitada},
    {126, 126, kMotivosInterBaixaRejeitada},
    {133, 133, kMotivosInterTituloPagoChequeDevolvido},
    {135, 135, kMotivosInterCobrancaContratualInstrucoesAlteracoesRejeitadas},
    {193, 247, kMotivosInterEntradaRejeitadaCarne},
    {199, 199, kMotivosInterInstrucaoCancelada},
    {201, 201, kMotivosInterInstrucaoProtestoRejeitadaSustadaOuPendente},
    {202, 202, kMotivosInterComandoRecusado},
    {246, 246, kMotivosInterRegistroConfirmado},
};

const TOcorrenciaBanco kOcorrenciasInter[] = {
    {2, oc::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, oc::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, oc::toRetornoLiquidado, "06-Liquidação Normal"},
    {7, 127, "07-Baixa Simples"},
};

const char* const kSemCNAB240 = "Não permitido para o layout deste banco.";
constexpr TREZoTipoOcorrencia kNenhuma = 302;

bool Carteira112(const TREZoTitulo& t) { return rtl::Trim(t.GetCarteira()) == "112"; }

// Accents removed, blanks trimmed and each run of blanks made one.
std::string EnderecoInter(const std::string& texto) { return BrancosUnicos(SemAcentos(texto)); }

}  // namespace

TREZoBancoInter::TREZoBancoInter(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Digito = 9;
    Nome = "INTER";
    Numero = 77;
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 9;
    TamanhoCarteira = 3;
    CodigosMoraAceitos = "012";
}

std::string TREZoBancoInter::GetLocalPagamento() { return "Pagavel em qualquer banco até o vencimento."; }

int TREZoBancoInter::CalcularTamanhoMaximoNossoNumero(const std::string& carteira, const std::string&,
                                                      const std::string&) {
    TamanhoMaximoNossoNum = lendoCompleto_ || rtl::Trim(carteira) == "112" ? 11 : 10;
    return TamanhoMaximoNossoNum;
}

// Each title takes its own carteira's size, whatever title was handled before.
std::string TREZoBancoInter::nossoNumeroDoTitulo(TREZoTitulo& t) {
    return ZT(t.GetNossoNumero(), CalcularTamanhoMaximoNossoNumero(t.GetCarteira(), {}, {}));
}

std::string TREZoBancoInter::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    CalcDigito.Reset();
    CalcDigito.FormulaDigito = rtl::frModulo10;
    CalcDigito.MultiplicadorInicial = 2;
    CalcDigito.MultiplicadorFinal = 1;
    CalcDigito.Documento = Cedente().GetAgencia() + t.GetCarteira() + nossoNumeroDoTitulo(t);
    CalcDigito.Calcular();
    return std::to_string(CalcDigito.DigitoFinal());
}

// Carteira 112 carries the bank's 11 digits; the others carry their 10
// digits and the check digit, as printed, so the bar code has its 44 digits.
std::string TREZoBancoInter::MontarCodigoBarras(TREZoTitulo& t) {
    const std::string nn = nossoNumeroDoTitulo(t);
    if (InteiroDeDigitos(nn) == 0 || !rtl::IsDigits(rtl::Trim(t.GetNossoNumero())))
        throw rtl::Exception("Banco " + Nome + " Nosso Número não Informado");
    const std::string campoNN = Carteira112(t) ? nn : nn + CalcularDigitoNossoNumero(t);
    const std::string livre = CampoLivreConferido(
        ZT(Cedente().GetAgencia(), 4) + ZT(t.GetCarteira(), 3) + ZT(Cedente().CodigoCedente, 7) + campoNN, t);
    return InserirDigitoCodigoBarras("0779" + CalcularFatorVencimento(t.GetVencimento()) +
                                     ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre);
}

std::string TREZoBancoInter::MontarCampoNossoNumero(TREZoTitulo& t) {
    const std::string nn = nossoNumeroDoTitulo(t);
    const TREZoCedente& c = Cedente();
    const std::string inicio = c.GetAgencia() + c.AgenciaDigito + "/" + t.GetCarteira() + "/" + nn.substr(0, 10) + "-";
    return inicio + (Carteira112(t) ? nn.substr(10, 1) : CalcularDigitoNossoNumero(t));
}

std::string TREZoBancoInter::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + c.AgenciaDigito + "/" + c.GetConta();
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoInter::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    NumeroRemessaAtual = numeroRemessa;
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).Brancos(20).X(Cedente().Nome, 30).L("077").X("INTER", 15);
    r.Data(rtl::Now(), false).Brancos(10).Z(numeroRemessa, 7).Brancos(277).L("000001");
    linhas.push_back(MaiusculasAscii(std::move(r.Texto())));
}

std::string TREZoBancoInter::GerarRegistroHeader240(int) { throw rtl::Exception(kSemCNAB240); }
void TREZoBancoInter::LerRetorno240(const TLinhasRetorno&) { throw rtl::Exception(kSemCNAB240); }

void TREZoBancoInter::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const rtl::TDateTime venc = t.GetVencimento();
    std::string campoNN;
    if (Carteira112(t)) {
        // The bank assigns the number: zeros, unless its web service gave one.
        t.SetNossoNumero("0");
        campoNN = ZT(t.GetNossoNumero(), 11);
    } else {
        const std::string nn = nossoNumeroDoTitulo(t);
        campoNN = ZT(nn + CalcularDigitoNossoNumero(t), 11);
    }
    const int64_t multa = CemVezes(t.PercentualMulta);
    const bool comMulta = t.PercentualMulta > 0;
    int diasAceite = 0;
    if (t.DataLimitePagamento >= venc && venc > 0) {
        const int d = rtl::DaysBetween(venc, t.DataLimitePagamento);
        if (d == 30 || d == 60) diasAceite = d;
    }
    const bool comJuros = t.ValorMoraJuros > 0;
    const std::string codJuros = !comJuros ? "0" : t.CodigoMoraJuros == 0 ? "1" : "2";
    const int64_t juros = CemVezes(t.ValorMoraJuros);
    static const char kDescontos[] = "0142356";
    const std::string codDesconto(1, t.TipoDesconto < 7 ? kDescontos[t.TipoDesconto] : '0');
    const std::string especie = rtl::Trim(t.EspecieDoc) == "DM" ? "01" : ZT(t.EspecieDoc, 2, ' ');
    const std::string pessoa = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99";
    std::string mensagem;
    for (int i = 0; i < t.Mensagem().Count(); ++i) mensagem += (i ? " " : "") + t.Mensagem()[i];

    TRegistroCNAB r(400);
    r.L("1").Brancos(19).X(rtl::Trim(t.GetCarteira()), 3).L("0001").ZT(c.GetConta() + c.ContaDigito, 10);
    r.X(t.SeuNumero, 25).Brancos(3).L(!comMulta ? "0" : t.MultaValorFixo ? "1" : "2");
    r.L(comMulta && t.MultaValorFixo ? NumeroNoCampo(multa, 13, t, "multa") : std::string(13, '0'));
    r.L(comMulta && !t.MultaValorFixo ? NumeroNoCampo(multa, 4, t, "multa") : "0000");
    r.Data(comMulta ? t.DataMulta : 0, false).L(campoNN).Brancos(8).L("01").X(t.NumeroDocumento, 10);
    r.Data(venc, false).Z(CentavosCodigoBarras(t.GetValorDocumento()), 13).Z(diasAceite, 2).Brancos(6);
    r.X(especie, 2).L("N").Brancos(9).L(codJuros);
    r.L(codJuros == "1" ? NumeroNoCampo(juros, 13, t, "juros") : std::string(13, '0'));
    r.L(codJuros == "2" ? NumeroNoCampo(juros, 4, t, "juros") : "0000").L(FormatarDataMoraJuros(t, "ddmmyy"));
    r.L(codDesconto).Valor(t.ValorDesconto, 13).L("0000");
    r.Data(t.ValorDesconto > rtl::Currency() ? t.DataDesconto : 0, false).Valor(t.ValorAbatimento, 13);
    r.L(pessoa).ZT(rtl::SomenteNumeros(s.CNPJCPF), 14).X(SemAcentos(s.NomeSacado), 40);
    r.X(EnderecoInter(s.Logradouro + " " + s.Numero + " " + s.Complemento + " " + s.Bairro + " " + s.Cidade + " " +
                      s.UF),
        40);
    r.ZT(rtl::SomenteNumeros(s.CEP), 8).X(mensagem, 70).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasAscii(std::move(r.Texto())));

    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    if (rtl::Trim(s.Email).empty() && rtl::Trim(av.CNPJCPF).empty()) return;
    TRegistroCNAB e(400);
    e.L("3").X(s.Email, 50).Brancos(10).L(av.Pessoa == pFisica ? "01" : "02");
    e.ZT(rtl::SomenteNumeros(av.CNPJCPF), 14).ZT(SemAcentos(av.NomeAvalista), 60, ' ');
    e.X(EnderecoInter(av.Logradouro + " " + av.Numero + " " + av.Complemento), 60).X(av.Bairro, 45);
    e.ZT(rtl::SomenteNumeros(av.CEP), 8).X(av.Cidade, 30).X(av.UF, 2).Brancos(112);
    e.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasAscii(std::move(e.Texto())));
}

void TREZoBancoInter::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    r.Z(static_cast<int64_t>(linhas.size()) - 1, 6);
    std::string t = "9" + r.Texto();
    TRegistroCNAB fim(400);
    fim.Brancos(387).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(t + fim.Texto());
}

// The engine calls this with the remittance number in NumeroArquivo and no name set.
std::string TREZoBancoInter::GetNomeArquivoRemessa() {
    TREZoBoleto& b = Boleto();
    NumeroRemessaAtual = b.NumeroArquivo;
    b.NomeArqRemessa = "CI400_001_" + ZN(b.NumeroArquivo, 7) + ".rem";
    return rtl::PathCombine(b.DirArqRemessa, b.NomeArqRemessa);
}

// ---- Return --------------------------------------------------------------------------------

void TREZoBancoInter::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    if (NumeroOu(Sub(h, 77, 79), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 47, 76)));
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    b.ListadeBoletos.clear();
    struct Restaurar {
        TREZoBancoInter& l;
        ~Restaurar() {
            l.lendoCompleto_ = false;
            l.TamanhoMaximoNossoNum = 11;
        }
    } restaurar{*this};
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        if (b.LeCedenteRetorno) {
            c.Nome = nome;
            c.SetAgencia(Campo(l, 24, 27));
            c.SetConta(Campo(l, 28, 37));
        }
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        DeLatin1(Campo(l, 98, 107), t.NumeroDocumento);
        t.SetCarteira(Campo(l, 87, 89));
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 90, 91), 0));
        if (t.OcorrenciaOriginal.Tipo == oc::toRetornoRegistroRecusado)
            t.DescricaoMotivoRejeicaoComando().Add(DeLatin1(Campo(l, 241, 380)));
        t.DataOcorrencia = LerDataCNAB(Campo(l, 92, 97));
        t.EspecieDoc = "DM";
        if (LerNumeroCNAB(Campo(l, 119, 124)) != 0) t.SetVencimento(LerDataCNAB(Campo(l, 119, 124)));
        t.SetValorDocumento(LerValorCNAB(Campo(l, 125, 137)));
        t.ValorRecebido = LerValorCNAB(Campo(l, 160, 172));
        lendoCompleto_ = b.LerNossoNumeroCompleto;
        t.SetNossoNumero(b.LerNossoNumeroCompleto || Carteira112(t) ? Campo(l, 71, 81) : Campo(l, 71, 80));
        lendoCompleto_ = false;
        t.Sacado().NomeSacado = DeLatin1(Campo(l, 182, 221));
        t.Sacado().CNPJCPF = rtl::Trim(Campo(l, 227, 240));
        if (LerNumeroCNAB(Campo(l, 173, 178)) != 0) t.DataCredito = LerDataCNAB(Campo(l, 173, 178));
    }
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoInter::CodOcorrenciaToTipo(int codigo) {
    for (const auto& o : kOcorrenciasInter)
        if (o.codigo == codigo) return o.tipo;
    return kNenhuma;
}

std::string TREZoBancoInter::CodigoDoTipoTabela(TREZoTipoOcorrencia tipo) { return CodigoDoTipo(kCodigosInter, tipo, "02"); }

std::string TREZoBancoInter::TextoDoCodigoTabela(int codigo) {
    for (const auto& o : kOcorrenciasInter)
        if (o.codigo == codigo) return o.texto;
    return {};
}

std::string TREZoBancoInter::MotivoTabela(TREZoTipoOcorrencia tipo, int motivo) {
    if (const char* t = BuscarMotivo(kMotivosInter, tipo, motivo)) return t;
    return ZN(motivo, 2) + " - Outros Motivos";
}

TREZoTipoOcorrencia TREZoBancoInter::TipoRemessaTabela(int codigo) {
    return TipoDoCodigo(kTiposRemessaInter, codigo, oc::toRemessaRegistrar);
}

std::string TREZoBancoInter::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) { return CodigoDoTipoTabela(tipo); }

std::string TREZoBancoInter::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    return TextoDoCodigoTabela(rtl::StrToInt(TipoOcorrenciaToCod(tipo)));
}

std::string TREZoBancoInter::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    return MotivoTabela(tipo, motivo);
}

TREZoTipoOcorrencia TREZoBancoInter::CodOcorrenciaRemessaToTipo(int codigo) { return TipoRemessaTabela(codigo); }

}  // namespace quarv::boleto
