/*
 * Builds and reads the boleto data of bank 341: the input of the nosso-número check digit, the
 * free field, the printed fields, the remittance records in CNAB 400 and CNAB 240, and the CNAB
 * 400 return. Writing turns a title's kind, species, parties and dates into codes through the
 * tables and helpers, then fills fixed-width records. Reading cuts fixed columns and turns codes
 * back into kinds and texts. The layout set in the boleto object chooses codes and positions. The
 * protest date and day count live in member fields, so CalcularDataDiasProtesto has to run for a
 * title before diasProtestoCampo reads them.
 */
#include "payments/boleto/banks/REZoBancoItau.h"

#include <algorithm>

#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/CalcDigito.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// The carteiras whose nosso-número digit leaves agency and account out.
constexpr int kCarteirasSemConta[] = {116, 117, 119, 134, 135, 136, 104, 147, 105,
                                      112, 212, 166, 113, 126, 131, 145, 150, 168};
// The direct-collection carteiras (records 61 and 62).
constexpr int kCarteirasDiretas[] = {102, 103, 107, 172, 173, 196};

// The array length N is deduced from the argument, so a carteira can be added to either list above
// without a count to keep in step.
template <size_t N>
bool Contem(const int (&lista)[N], const std::string& carteira) {
    // The digit test stands before StrToInt so that a carteira with letters or blanks counts as
    // absent instead of reaching the conversion. The comparison is numeric, so leading zeros make
    // no difference. Text with blanks around it fails the test, which is why
    // GerarRegistroTransacao400 trims the carteira first.
    if (!rtl::IsDigits(carteira)) return false;
    const int c = rtl::StrToInt(carteira);
    return std::find(std::begin(lista), std::end(lista), c) != std::end(lista);
}

// Return codes: code, kind, text.
const TOcorrenciaBanco kComunsItau[] = {
    {2, 246, "02-Entrada Confirmada"},
    {3, 247, "03-Entrada Rejeitada"},
    {4, 99, "04-Alteração de Dados - Nova Entrada ou Alteração/Exclusão de Dados Acatada"},
    {5, 98, "05-Alteração de Dados - Baixa"},
    {6, 205, "06-Liquidação Normal"},
    {8, 207, "08-Liquidação em Cartório"},
    {9, 127, "09-Baixa Simples"},
    {10, 125, "10-Baixa por ter sido Liquidado"},
    {11, 284, "11-Em Ser"},
    {12, 92, "12-Abatimento Concedido"},
    {13, 91, "13-Abatimento Cancelado"},
    {14, 295, "14-Vencimento Alterado"},
    {15, 126, "15-Baixas Rejeitadas"},
    {16, 202, "16-Instruções Rejeitadas"},
    {17, 100, "17-Alteração/Exclusão de Dados Rejeitados"},
    {18, 135, "18-Cobrança Contratual - Instruções/Alterações Rejeitadas/Pendentes"},
    {19, 241, "19-Confirma Recebimento de Instrução de Protesto"},
    {20, 242, "20-Confirma Recebimento de Instrução de Sustação de Protesto/Tarifa"},
    {21, 240, "21-Confirma Recebimento de Instrução de não Protestar"},
    {23, 186, "23-Título Enviado A Cartório/Tarifa"},
    {24, 201, "24-Instrução de Protesto Rejeitada / Sustada / Pendente"},
    {25, 97, "25-Alegações do Pagador"},
    {26, 257, "26-Tarifa de Aviso de Cobrança"},
    {27, 263, "27-Tarifa de Extrato Posição"},
    {28, 259, "28-Tarifa de Relação das Liquidações"},
    {29, 258, "29-Tarifa de Manutenção de Títulos Vencidos"},
    {30, 173, "30-Débito Mensal de Tarifas"},
    {32, 124, "32-Baixa por ter sido Protestado"},
    {33, 158, "33-Custas de Protesto"},
    {34, 159, "34-Custas de Sustação"},
    {35, 155, "35-Custas de Cartório Distribuidor"},
    {36, 156, "36-Custas de Edital"},
    {37, 262, "37-Tarifa de Emissão de Boleto/Tarifa de Envio de Duplicata"},
    {38, 264, "38-Tarifa de Instrução"},
    {39, 277, "39-Tarifa de Ocorrências"},
    {40, 269, "40-Tarifa Mensal de Emissão de Boleto/Tarifa Mensal de Envio De Duplicata"},
    {41, 167, "41-Débito Mensal de Tarifas - Extrato de Posição"},
    {42, 169, "42-Débito Mensal de Tarifas - Outras Instruções"},
    {43, 168, "43-Débito Mensal de Tarifas - Manutenção de Títulos Vencidos"},
    {44, 170, "44-Débito Mensal de Tarifas - Outras Ocorrências"},
    {45, 171, "45-Débito Mensal de Tarifas - Protesto"},
    {46, 172, "46-Débito Mensal de Tarifas - Sustação de Protesto"},
    {47, 130, "47-Baixa com Transferência para Desconto"},
    {48, 160, "48-Custas de Sustação Judicial"},
    {51, 275, "51-Tarifa Mensal Referente a Entradas Bancos Correspondentes na Carteira"},
    {52, 266, "52-Tarifa Mensal Baixas na Carteira"},
    {53, 265, "53-Tarifa Mensal Baixas em Bancos Correspondentes na Carteira"},
    {54, 273, "54-Tarifa Mensal de Liquidações na Carteira"},
    {55, 272, "55-Tarifa Mensal de Liquidações em Bancos Correspondentes na Carteira"},
    {56, 157, "56-Custas de Irregularidade"},
    {57, 199, "57-Instrução Cancelada"},
    {60, 193, "60-Entrada Rejeitada Carnê"},
    {61, 261, "61-Tarifa Emissão Aviso de Movimentação de Títulos"},
    {62, 166, "62-Débito Mensal de Tarifa - Aviso de Movimentação de Títulos"},
    {63, 289, "63-Título Sustado Judicialmente"},
    {74, 200, "74-Instrução de Negativação Expressa Rejeitada"},
    {75, 152, "75-Confirmação de Recebimento de Instrução de Entrada em Negativação Expressa"},
    {77, 153, "77-Confirmação de Recebimento de Instrução de Exclusão de Entrada em Negativação Expressa"},
    {78, 151, "78-Confirmação de Recebimento de Instrução de Cancelamento de Negativação Expressa"},
    {79, 215, "79-Negativação Expressa Informacional"},
    {80, 139, "80-Confirmação de Entrada em Negativação Expressa – Tarifa"},
    {82, 138, "82-Confirmação do Cancelamento de Negativação Expressa – Tarifa"},
    {83, 140, "83-Confirmação de Exclusão de Entrada em Negativação Expressa Por Liquidação – Tarifa"},
    {85, 278, "85-Tarifa Por Boleto (Até 03 Envios) Cobrança Ativa Eletrônica"},
    {86, 260, "86-Tarifa Email Cobrança Ativa Eletrônica"},
    {87, 279, "87-Tarifa SMS Cobrança Ativa Eletrônica"},
    {88, 274, "88-Tarifa Mensal Por Boleto (Até 03 Envios) Cobrança Ativa Eletrônica"},
    {89, 268, "89-Tarifa Mensal Email Cobrança Ativa Eletrônica"},
    {90, 276, "90-Tarifa Mensal SMS Cobrança Ativa Eletrônica"},
    {91, 270, "91-Tarifa Mensal de Exclusão de Entrada de Negativação Expressa"},
    {92, 267, "92-Tarifa Mensal de Cancelamento de Negativação Expressa"},
    {93, 271, "93-Tarifa Mensal de Exclusão de Negativação Expressa Por Liquidação"},
};
// Codes 74 and 75 stand in the common table as well, with other kinds: 200 and 152 there, 303 and
// 305 here. The kind a CNAB 400 file gets for them therefore depends on the order in which
// kOcorrenciasItau consults its tables.
const TOcorrenciaBanco k400Itau[] = {
    {7, 208, "07-Liquidação Parcial – Cobrança Inteligente"},
    {59, 114, "59-Baixa Por Crédito em C/C Através do Sispag"},
    {64, 189, "64-Entrada Confirmada com Rateio de Crédito"},
    {65, 134, "65-Pagamento com Cheque – Aguardando Compensação"},
    {69, 133, "69-Cheque Devolvido"},
    {71, 191, "71-Entrada Registrada Aguardando Avaliação"},
    {72, 115, "72-Baixa Por Crédito em C/C Através do Sispag Sem Título Correspondente"},
    {73, 145, "73-Confirmação de Entrada na Cobrança Simples – Entrada não Aceita na Cobrança Contratual"},
    {74, 303, "74-Instrução de Negativação Expressa Rejeitada"},
    {75, 305, "75-Confirmação de Recebimento de Instrução de Entrada em Negativação Expressa"},
    {76, 132, "76-Cheque Compensado"},
};
// Code 94 stands in neither of the other two tables, so kind 150 can come only from this one.
const TOcorrenciaBanco k240Itau[] = {
    {94, 150, "94-Confirma Recebimento de Instrução de não Negativar"},
};
// The reasons Itaú's returns share with Inter's, in the same words, by
// occurrence kind; the tables after them add the codes only Itaú gives.
const TCodigoTexto kPartilhadosAlegacoesDoSacado[] = {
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
// Reason numbers have a meaning only together with the occurrence kind. Number 4 is an invalid
// state here, while under a rejected write-off (kind 126) it is a duplicated nosso número. Lists
// for different kinds must therefore not be merged.
const TCodigoTexto kPartilhadosAlteracaoDadosRejeitada[] = {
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
// Reasons for kind 126, which kComunsItau gives for return code 15. Itaú's own numbers 10 and 11
// for the same kind follow in kMotivosBaixaRejeitada.
const TCodigoTexto kPartilhadosBaixaRejeitada[] = {
    {1, "CARTEIRA/Nº NÚMERO NÃO NUMÉRICO"},
    {4, "NOSSO NÚMERO EM DUPLICIDADE NUM MESMO MOVIMENTO"},
    {5, "SOLICITAÇÃO DE BAIXA PARA TÍTULO JÁ BAIXADO OU LIQUIDADO"},
    {6, "SOLICITAÇÃO DE BAIXA PARA TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {7, "COBRANÇA PRAZO CURTO - SOLICITAÇÃO DE BAIXA P/ TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {8, "SOLICITAÇÃO DE BAIXA PARA TÍTULO EM FLOATING"},
};
// Reasons for kind 133, a returned cheque. Of the occurrence tables only k400Itau yields that
// kind, by its code 69. Each text ends by saying whether the cheque may be presented again.
const TCodigoTexto kPartilhadosTituloPagoChequeDevolvido[] = {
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
// Reasons for kind 135, return code 18. Number 16 also stands under kind 100 with almost the same
// words, but the two entries are separate and are edited separately.
const TCodigoTexto kPartilhadosCobrancaContratualInstrucoesAlteracoesRejeitadas[] = {
    {16, "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADOS"},
    {40, "NÃO APROVADA DEVIDO AO IMPACTO NA ELEGIBILIDADE DE GARANTIAS"},
    {41, "AUTOMATICAMENTE REJEITADA"},
    {42, "CONFIRMA RECEBIMENTO DE INSTRUÇÃO – PENDENTE DE ANÁLISE"},
};
// Used for two kinds, 193 and 247, which kComunsItau gives for return codes 60 and 03. A change of
// text here shows in both kinds of rejected entry.
const TCodigoTexto kPartilhadosEntradaRejeitadaCarne[] = {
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
// Four-digit reasons for kind 199, return code 57. MotivoLongo names this kind, so LerRetorno400
// reads one whole code from columns 302-305 instead of the two-digit ones.
const TCodigoTexto kPartilhadosInstrucaoCancelada[] = {
    {1156, "NÃO PROTESTAR"},
    {2261, "DISPENSAR JUROS/COMISSÃO DE PERMANÊNCIA"},
};
// Four-digit reasons for kind 201, return code 24, which MotivoLongo also names. The numbers
// interleave with those of kMotivosInstrucaoProtestoRejeitadaSustadaOuPendente without repeating
// any: 3111 is here, 3103 and 3129 are there.
const TCodigoTexto kPartilhadosInstrucaoProtestoRejeitadaSustadaOuPendente[] = {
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
// Reasons for kind 202, return code 16. The gaps in the numbering, such as 3, 11, 15 and 19, are
// filled by kMotivosComandoRecusado.
const TCodigoTexto kPartilhadosComandoRecusado[] = {
    {1, "INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
    {6, "NOSSO NÚMERO IGUAL A ZEROS"},
    {9, "CGC/CPF DO SACADOR/AVALISTA INVÁLIDO"},
    {10, "VALOR DO ABATIMENTO IGUAL OU MAIOR QUE O VALOR DO TÍTULO"},
    {14, "REGISTRO EM DUPLICIDADE"},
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
// A confirmed entry (kind 246, return code 02) can carry a reason too, so having a reason does not
// by itself mean that the title was refused.
const TCodigoTexto kPartilhadosRegistroConfirmado[] = {
    {1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
};
// Ties each reason list to occurrence kinds. The first two numbers are kinds, not bank codes: 193
// and 247 are what codes 60 and 03 become in kComunsItau, and a list for a single kind repeats
// that kind. CodMotivoRejeicaoToDescricao searches this table before kMotivosItau.
const TMotivosOcorrencia kMotivosPartilhados[] = {
    {97, 97, kPartilhadosAlegacoesDoSacado},
    {100, 100, kPartilhadosAlteracaoDadosRejeitada},
    {126, 126, kPartilhadosBaixaRejeitada},
    {133, 133, kPartilhadosTituloPagoChequeDevolvido},
    {135, 135, kPartilhadosCobrancaContratualInstrucoesAlteracoesRejeitadas},
    {193, 247, kPartilhadosEntradaRejeitadaCarne},
    {199, 199, kPartilhadosInstrucaoCancelada},
    {201, 201, kPartilhadosInstrucaoProtestoRejeitadaSustadaOuPendente},
    {202, 202, kPartilhadosComandoRecusado},
    {246, 246, kPartilhadosRegistroConfirmado},
};
// Itaú's own reasons, besides those shared.
const TCodigoTexto kMotivosAlegacoesDoSacado[] = {
    {1834, "BOLETO DDA, DIVIDA RECONHECIDA PELO PAGADOR"},
    {1842, "BOLETO DDA, DIVIDA NÃO RECONHECIDA PELO PAGADOR"},
};
// Same kind, 201, as the shared protest list. None of these numbers occurs in that list, so both
// can be searched one after the other without one hiding an entry of the other.
const TCodigoTexto kMotivosInstrucaoProtestoRejeitadaSustadaOuPendente[] = {
    {3103, "INSUFICIENCIA DE DADOS NO MODELO 4006"},
    {3129, "TITULO NAO ENVIADO A CARTORIO"},
    {3137, "AGUARDAR UM DIA UTIL APOS O VENCTO PARA PROTESTAR"},
    {3145, "DM/DMI SEM COMPROVANTE AUTENTICADO OU DECLARACAO"},
    {3152, "FALTA CONTRATO DE SERV(AG.CED:ENVIAR)"},
    {3160, "NOME DO PAGADOR INCOMPLETO/INCORRETO"},
    {3178, "NOME DO BENEFICIÁRIO INCOMPLETO/INCORRETO"},
    {3186, "NOME DO SACADOR INCOMPLETO/INCORRETO"},
    {3194, "TIT ACEITO: IDENTIF ASSINANTE DO CHEQ"},
    {3202, "TIT ACEITO: RASURADO OU RASGADO"},
    {3210, "TIT ACEITO: FALTA TIT.(AG.CED:ENVIAR)"},
    {3236, "NAO FOI POSSIVEL EFETUAR O PROTESTO"},
    {3251, "DOCUMENTACAO IRREGULAR"},
    {3277, "ESPECIE INVALIDA PARA PROTESTO"},
    {3285, "PRAÇA NÃO ATENDIDA PELA REDE BANCÁRIA"},
    {3293, "CENTRALIZADORA DE PROTESTO NAO RECEBEU A DOCUMENTACAO"},
    {3491, "FALTA NÚMERO DO TÍTULO (SEU NÚMERO)"},
    {3509, "CARTÓRIO DA PRAÇA COM ATIVIDADE SUSPENSA"},
    {3517, "DATA APRESENTACAO MENOR QUE A DATA VENCIMENTO"},
    {3525, "FALTA COMPROVANTE DA PRESTACAO DE SERVICO"},
    {3533, "CNPJ/CPF PAGADOR INCOMPATIVEL C/ TIPO DE DOCUMENTO"},
    {3541, "CNPJ/CPF SACADOR INCOMPATIVEL C/ ESPECIE"},
    {3558, "TIT ACEITO: S/ ASSINATURA DO PAGADOR"},
    {3566, "FALTA DATA DE EMISSAO DO TITULO"},
    {3574, "SALDO MAIOR QUE O VALOR DO TITULO"},
    {3582, "TIPO DE ENDOSSO INVALIDO"},
    {3590, "DEVOLVIDO POR ORDEM JUDICIAL"},
    {3608, "DADOS DO TITULO NAO CONFEREM COM DISQUETE"},
    {3616, "PAGADOR E SACADOR AVALISTA SÃO A MESMA PESSOA"},
    {3624, "COMPROVANTE ILEGIVEL PARA CONFERENCIA E MICROFILMAGEM"},
    {3632, "CONFIRMAR SE SAO DOIS EMITENTES"},
    {3640, "ENDERECO DO PAGADOR IGUAL AO DO SACADOR OU DO PORTADOR"},
    {3657, "ENDERECO DO BENEFICIÁRIO INCOMPLETO OU NAO INFORMADO"},
    {3665, "ENDERECO DO EMITENTE NO CHEQUE IGUAL AO DO BANCO PAGADOR"},
    {3673, "FALTA MOTIVO DA DEVOLUCAO NO CHEQUE OU ILEGIVEL"},
    {3681, "TITULO COM DIREITO DE REGRESSO VENCIDO"},
    {3699, "TITULO APRESENTADO EM DUPLICIDADE"},
    {3707, "LC EMITIDA MANUALMENTE (TITULO DO BANCO/CA)"},
    {3715, "NAO PROTESTAR LC (TITULO DO BANCO/CA)"},
    {3723, "ELIMINAR O PROTESTO DA LC (TITULO DO BANCO/CA)"},
    {3731, "TITULO JA PROTESTADO"},
    {3749, "TITULO - FALTA TRADUCAO POR TRADUTOR PUBLICO"},
    {3756, "FALTA DECLARACAO DE SALDO ASSINADA NO TITULO"},
    {3764, "CONTRATO DE CAMBIO - FALTA CONTA GRAFICA"},
    {3772, "PAGADOR FALECIDO"},
    {3780, "ESPECIE DE TITULO QUE O BANCO NAO PROTESTA"},
    {3798, "AUSENCIA DO DOCUMENTO FISICO"},
    {3806, "ORDEM DE PROTESTO SUSTADA, MOTIVO"},
    {3814, "PAGADOR APRESENTOU QUITAÇÃO DO TÍTULO"},
    {3822, "PAGADOR IRÁ NEGOCIAR COM BENEFICIÁRIO"},
    {3830, "CPF INCOMPATÍVEL COM A ESPÉCIE DO TÍTULO"},
    {3848, "TÍTULO DE OUTRA JURISDIÇÃO TERRITORIAL"},
    {3855, "TÍTULO COM EMISSÃO ANTERIOR A CONCORDATA DO PAGADOR"},
    {3863, "PAGADOR CONSTA NA LISTA DE FALÊNCIA"},
    {3871, "APRESENTANTE NÃO ACEITA PUBLICAÇÃO DE EDITAL"},
    {3889, "CARTÓRIO COM PROBLEMAS OPERACIONAIS"},
    {3897, "ENVIO DE TITULOS PARA PROTESTO TEMPORARIAMENTE PARALISADO"},
    {3905, "BENEFICIÁRIO COM CONTA EM COBRANCA SUSPENSA"},
    {3913, "CEP DO PAGADOR É UMA CAIXA POSTAL"},
    {3921, "ESPÉCIE NÃO PROTESTÁVEL NO ESTADO"},
    {3939, "FALTA ENDEREÇO OU DOCUMENTO DO SACADOR AVALISTA"},
    {3947, "CORRIGIR A ESPECIE DO TITULO"},
    {3954, "ERRO DE PREENCHIMENTO DO TITULO"},
    {3962, "VALOR DIVERGENTE ENTRE TITULO E COMPROVANTE"},
    {3970, "CONDOMINIO NAO PODE SER PROTESTADO P/ FINS FALIMENTARES"},
    {3988, "VEDADA INTIMACAO POR EDITAL PARA PROTESTO FALIMENTAR"},
};
const TCodigoTexto kMotivosInstrucaoNegativacaoExpressaRejeitada[] = {
    {6007, "INCLUSÃO BLOQUEADA FACE A DETERMINAÇÃO JUDICIAL"},
    {6015, "INCONSISTÊNCIAS NAS INFORMAÇÕES DE ENDEREÇO"},
    {6023, "TÍTULO JÁ DECURSADO"},
    {6031, "INCLUSÃO CONDICIONADA A APRESENTAÇÃO DE DOCUMENTO DE DÍVIDA"},
    {6163, "EXCLUSÃO NÃO PERMITIDA, REGISTRO SUSPENSO"},
    {6171, "EXCLUSÃO PARA REGISTRO INEXISTENTE"},
    {6379, "REJEIÇÃO POR DADO(S) INCONSISTENTE(S)"},
};
const TCodigoTexto kMotivosNegativacaoExpressaInformacional[] = {
    {6049, "INFORMAÇÃO DOS CORREIOS – MUDOU-SE"},
    {6056, "INFORMAÇÃO DOS CORREIOS – DEVOLVIDO POR INFORMAÇÃO PRESTADA PELO SINDICO OU PORTEIRO"},
    {6064, "INFORMAÇÃO DOS CORREIOS – DEVOLVIDO POR INCONSISTÊNCIA NO ENDEREÇO"},
    {6072, "INFORMAÇÃO DOS CORREIOS – DESCONHECIDO"},
    {6080, "INFORMAÇÃO DOS CORREIOS – RECUSADO"},
    {6098, "INFORMAÇÃO DOS CORREIOS – AUSENTE"},
    {6106, "INFORMAÇÃO DOS CORREIOS – NÃO PROCURADO"},
    {6114, "INFORMAÇÃO DOS CORREIOS – FALECIDO"},
    {6122, "INFORMAÇÃO DOS CORREIOS – NÃO ESPECIFICADO"},
    {6130, "INFORMAÇÃO DOS CORREIOS – CAIXA POSTAL INEXISTENTE"},
    {6148, "INFORMAÇÃO DOS CORREIOS – DEVOLUÇÃO DO COMUNICADO DO CORREIO"},
    {6155, "INFORMAÇÃO DOS CORREIOS – OUTROS MOTIVOS"},
    {6478, "AR - ENTREGUE COM SUCESSO"},
    {6486, "INCLUSAO PARA REGISTRO JA EXISTENTE/RECUSADO"},
    {6494, "AR - CARTA EXTRAVIADA E NÃO ENTREGUE"},
    {6502, "AR - CARTA ROUBADA E NÃO ENTREGUE"},
    {6510, "AR - AUSENTE - ENCAMINHADO PARA ENTREGA INTERNA"},
    {6528, "AR INUTILIZADO - NÃO RETIRADO NOS CORREIOS APÓS 3 TENTATIVAS"},
    {6536, "AR - ENDERECO INCORRETO"},
    {6544, "AR - NAO PROCURADO – DEVOLVIDO AO REMETENTE"},
    {6551, "AR - NÃO ENTREGUE POR FALTA DE APRESENTAR DOCUMENTO COM FOTO"},
    {6569, "AR - MUDOU-SE"},
    {6577, "AR - DESCONHECIDO"},
    {6585, "AR - RECUSADO"},
    {6593, "AR - ENDERECO INSUFICIENTE"},
    {6601, "AR - NAO EXISTE O NUMERO INDICADO"},
    {6618, "AR – AUSENTE"},
    {6627, "AR - CARTA NAO PROCURADA NA UNIDADE DOS CORREIOS"},
    {6635, "AR – FALECIDO"},
    {6643, "AR - DEVIDO A DEVOLUCAO DO COMUNICADO DO CORREIO"},
};
// Additions for kind 100, return code 17. Numbers already in the shared list, such as 11 or 21,
// must not be entered again here: the shared text is found first and a second one would not be
// seen.
const TCodigoTexto kMotivosAlteracaoDadosRejeitada[] = {
    {12, "NÚMERO INSCRIÇÃO INVÁLIDO DO SACADOR AVALISTA"},
    {20, "ESPÉCIE INVÁLIDA"},
    {23, "DATA DE EMISSÃO DO TÍTULO INVÁLIDA OU COM MESMO CONTEÚDO"},
    {41, "CAMPO ACEITE INVÁLIDO OU COM MESMO CONTEÚDO"},
    {42, "ALTERAÇÃO INVÁLIDA PARA TÍTULO VENCIDO"},
    {43, "ALTERAÇÃO BLOQUEADA – VENCIMENTO JÁ ALTERADO"},
    {67, "NOME INVÁLIDO DO SACADOR AVALISTA"},
    {72, "ENDEREÇO INVÁLIDO – SACADOR AVALISTA"},
    {73, "BAIRRO INVÁLIDO – SACADOR AVALISTA"},
    {74, "CIDADE INVÁLIDA – SACADOR AVALISTA"},
    {75, "SIGLA ESTADO INVÁLIDO – SACADOR AVALISTA"},
    {76, "CEP INVÁLIDO – SACADOR AVALISTA"},
    {87, "ALTERAÇÃO BLOQUEADA – TÍTULO COM RATEIO DE CRÉDITO"},
};
const TCodigoTexto kMotivosBaixaRejeitada[] = {
    {10, "VALOR DO TITULO FAZ PARTE DE GARANTIA DE EMPRESTIMO"},
    {11, "PAGO ATRAVÉS DO SISPAG POR CRÉDITO EM C/C E NÃO BAIXADO"},
};
// Number 62 is the single one missing between 61 and 63 in the shared list for kinds 193 and 247.
const TCodigoTexto kMotivosEntradaRejeitadaCarne[] = {
    {62, "DESCONTO -VALOR DO DESCONTO MAIOR QUE VALOR DO TÍTULO"},
};
// Numbers here mean something else under other kinds. Number 41 is an instruction refused for a
// negativação entry here, and an invalid aceite field under kind 100.
const TCodigoTexto kMotivosComandoRecusado[] = {
    {3, "CONTA NÃO TEM PERMISSÃO PARA PROTESTAR (CONTATE SEU GERENTE)"},
    {11, "SEGUNDA INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
    {15, "CNPJ/CPF INFORMADO SEM NOME DO SACADOR/AVALISTA"},
    {19, "VALOR DO ABATIMENTO MAIOR QUE 90% DO VALOR DO TÍTULO"},
    {20, "EXISTE SUSTACAO DE PROTESTO PENDENTE PARA O TITULO"},
    {38, "INSTRUÇÃO NÃO PERMITIDA PARA TÍTULO COM RATEIO DE CRÉDITO"},
    {40, "INSTRUÇÃO INCOMPATÍVEL – NÃO EXISTE INSTRUÇÃO DE NEGATIVAÇÃO EXPRESSA PARA O TÍTULO"},
    {41, "INSTRUÇÃO NÃO PERMITIDA – TÍTULO COM ENTRADA EM NEGATIVAÇÃO EXPRESSA"},
    {42, "INSTRUÇÃO NÃO PERMITIDA – TÍTULO COM NEGATIVAÇÃO EXPRESSA CONCLUÍDA"},
    {43, "PRAZO INVÁLIDO PARA NEGATIVAÇÃO EXPRESSA – MÍNIMO: 02 DIAS CORRIDOS APÓS O VENCIMENTO"},
    {45, "INSTRUÇÃO INCOMPATÍVEL PARA O MESMO TÍTULO NESTA DATA"},
    {47, "INSTRUÇÃO NÃO PERMITIDA – ESPÉCIE INVÁLIDA"},
    {48, "DADOS DO PAGADOR INVÁLIDOS ( CPF / CNPJ / NOME )"},
    {49, "DADOS DO ENDEREÇO DO PAGADOR INVÁLIDOS"},
    {50, "DATA DE EMISSÃO DO TÍTULO INVÁLIDA"},
    {51, "INSTRUÇÃO NÃO PERMITIDA – TÍTULO COM NEGATIVAÇÃO EXPRESSA AGENDADA"},
};
const TCodigoTexto kMotivosRegistroConfirmado[] = {
    {2, "ESTADO COM DETERMINAÇÃO LEGAL QU EIMPEDE A INSCRIÇÃO DE INADIMPLENTES NOS CADASTROS DE PROTEÇÃO AO CRÉDITO NO PRAZO SOLICITADO – PRAZO SUPERIOR AO SOLICITADO"},
    {3, "BOLETO NÃO LIQUIDADO NO DESCONTO DE DUPLICATAS E TRANSFERIDO PARA COBRANÇA SIMPLES"},
};
// Searched only after kMotivosPartilhados has found nothing. The kinds 200 and 215 appear in this
// table alone, while the other kinds have an entry in both. A new list must be entered here to be
// found, as the lookups go through this table and not through the lists directly.
const TMotivosOcorrencia kMotivosItau[] = {
    {97, 97, kMotivosAlegacoesDoSacado},
    {201, 201, kMotivosInstrucaoProtestoRejeitadaSustadaOuPendente},
    {200, 200, kMotivosInstrucaoNegativacaoExpressaRejeitada},
    {215, 215, kMotivosNegativacaoExpressaInformacional},
    {100, 100, kMotivosAlteracaoDadosRejeitada},
    {126, 126, kMotivosBaixaRejeitada},
    {193, 247, kMotivosEntradaRejeitadaCarne},
    {202, 202, kMotivosComandoRecusado},
    {246, 246, kMotivosRegistroConfirmado},
};

// The order of the arguments is common, CNAB 240, CNAB 400. The lookups pass the current layout
// along, so one object serves both layouts and both directions, code to kind and kind to code.
const TTabelaOcorrencias kOcorrenciasItau{kComunsItau, k240Itau, k400Itau};

// Remittance codes of a kind: CNAB 400 and CNAB 240.
struct TRemessaItau {
    // The key of the row. TipoOcorrenciaToCodRemessa compares it for equality and takes the first
    // match, so a kind should stand in one row.
    TREZoTipoOcorrencia tipo;
    const char* c400;
    const char* c240;
};
// Several kinds that have a code of their own in CNAB 400 become "01" in CNAB 240. Kind 25, for
// example, is "07" in the first and "01" in the second. A CNAB 240 code therefore can't be turned
// back into one kind with this table.
const TRemessaItau kRemessaItau[] = {
    {1, "02", "02"},  {3, "04", "04"},  {4, "05", "05"},  {7, "06", "06"},  {9, "09", "01"},  {10, "18", "18"},
    {12, "01", "10"}, {18, "08", "01"}, {25, "07", "01"}, {26, "10", "01"}, {27, "11", "01"}, {28, "34", "01"},
    {29, "35", "01"}, {30, "37", "01"}, {31, "38", "01"}, {32, "47", "01"}, {33, "31", "01"}, {90, "71", "01"},
};

// Pairs of remittance code and kind, for the way back from code to kind. It is a table of its own,
// not derived from kRemessaItau, and takes no account of the layout: code 10 gives kind 12, which
// is the CNAB 240 pairing, while in CNAB 400 kind 26 is sent as "10".
const TCodigoTipo kTiposRemessaItau[] = {{2, 1},   {4, 3},   {5, 4},   {6, 7},   {7, 25},  {8, 18},  {9, 9},
                                     {10, 12}, {11, 27}, {18, 11}, {30, 39}, {31, 33}, {34, 28}, {35, 29},
                                     {37, 8},  {38, 31}, {47, 32}, {49, 43}, {71, 90}};

// Species by the number found in a return file. Zero has an entry of its own and gives "99",
// whereas a number without an entry gives "DV" in CodigoToEspecieDocumento.
const TCodigoTexto kEspeciesRetorno[] = {{0, "99"}, {1, "DM"},  {2, "NP"},  {3, "NS"},  {4, "ME"},
                                         {5, "RC"}, {6, "CT"},  {7, "CS"},  {8, "DS"},  {9, "LC"},
                                         {13, "ND"}, {15, "DD"}, {16, "EC"}, {17, "PS"}};

// One species code with the abbreviation that selects it in each layout.
struct TEspecie {
    const char* codigo;
    const char* e240;
    // May be null, meaning that the species has no abbreviation in CNAB 400. Code that compares it
    // has to test the pointer first.
    const char* e400;
};
// The abbreviations differ between the layouts in four rows: code 06 is "CTR" or "CT", 07 is "CSG"
// or "CS", 17 is "CPS" or "PS", and 18 is "BDP" with nothing for CNAB 400.
const TEspecie kEspecies[] = {{"01", "DM", "DM"},  {"02", "NP", "NP"},  {"03", "NS", "NS"},   {"04", "ME", "ME"},
                              {"05", "RC", "RC"},  {"06", "CTR", "CT"}, {"07", "CSG", "CS"},  {"08", "DS", "DS"},
                              {"09", "LC", "LC"},  {"13", "ND", "ND"},  {"15", "DD", "DD"},   {"16", "EC", "EC"},
                              {"17", "CPS", "PS"}, {"18", "BDP", nullptr}};

// A two-character code from columns 393-394 of a return record and the text shown for it.
struct TCanal {
    const char* codigo;
    const char* texto;
};
const TCanal kCanais[] = {
    {"AA", "CAIXA ELETRÔNICO BANCO ITAÚ"},
    {"AC", "PAGAMENTO EM CARTÓRIO AUTOMATIZADO"},
    {"AO", "ACERTO ONLINE"},
    {"BC", "BANCOS CORRESPONDENTES"},
    {"BF", "ITAÚ BANKFONE"},
    {"BL", "ITAÚ BANKLINE"},
    {"B0", "OUTROS BANCOS – RECEBIMENTO OFF-LINE"},
    {"B1", "OUTROS BANCOS – PELO CÓDIGO DE BARRAS"},
    {"B2", "OUTROS BANCOS – PELA LINHA DIGITÁVEL"},
    {"B3", "OUTROS BANCOS – PELO AUTO ATENDIMENTO"},
    {"B4", "OUTROS BANCOS – RECEBIMENTO EM CASA LOTÉRICA"},
    {"B5", "OUTROS BANCOS – CORRESPONDENTE"},
    {"B6", "OUTROS BANCOS – TELEFONE"},
    {"B7", "OUTROS BANCOS – ARQUIVO ELETRÔNICO"},
    {"CC", "AGÊNCIA ITAÚ – COM CHEQUE DE OUTRO BANCO ou (CHEQUE ITAÚ)"},
    {"CI", "CORRESPONDENTE ITAÚ"},
    {"CK", "SISPAG – SISTEMA DE CONTAS A PAGAR ITAÚ"},
    {"CP", "AGÊNCIA ITAÚ – POR DÉBITO EM CONTA CORRENTE, CHEQUE ITAÚ OU DINHEIRO"},
    {"DG", "AGÊNCIA ITAÚ – CAPTURADO EM OFF-LINE"},
    {"LC", "PAGAMENTO EM CARTÓRIO DE PROTESTO COM CHEQUE"},
    {"EA", "TERMINAL DE CAIXA"},
    {"Q0", "AGENDAMENTO – PAGAMENTO AGENDADO VIA BANKLINE OU OUTRO CANAL ELETRÔNICO E LIQUIDADO NA DATA INDICADA"},
    {"RA", "DIGITAÇÃO – REALIMENTAÇÃO AUTOMÁTICA"},
    {"ST", "PAGAMENTO VIA SELTEC"},
};

// Kinds whose reason is one 4-character code at 302-305.
bool MotivoLongo(TREZoTipoOcorrencia tipo) { return tipo == 97 || tipo == 199 || tipo == 201; }

// Inserts `c` before the 1-based position `pos`, or appends it when the text is shorter.
void InserirAntes(std::string& s, size_t pos, char c) {
    // Position pos = size + 1 is still an insertion, at the very end. Only a larger pos takes the
    // append branch, so short text gets its separator too and insert is never given an index past
    // the end. The position must be at least 1, since pos - 1 is unsigned.
    if (s.size() >= pos - 1)
        s.insert(pos - 1, 1, c);
    else
        s += c;
}

}  // namespace

// Sets the bank's number, field widths and layout versions that the shared boleto code and the
// methods below work with.
TREZoBancoItau::TREZoBancoItau(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 341;
    Digito = 7;
    Nome = "BANCO ITAU SA";
    // ZT pads the nosso número to this width wherever it is used, and the separators in
    // MontarCampoNossoNumero stand at places counted for exactly 8 digits. Changing it shifts the
    // printed field, the free field and the record columns.
    TamanhoMaximoNossoNum = 8;
    TamanhoAgencia = 4;
    TamanhoConta = 5;
    // The '/' that MontarCampoNossoNumero puts before the fourth character assumes this width of
    // 3, as do the three columns kept for the carteira in the records.
    TamanhoCarteira = 3;
    TamanhoNumeroDocumento = 10;
    LayoutVersaoArquivo = 40;
    LayoutVersaoLote = 30;
    DensidadeGravacao = "0";
    // Weights 1 and 2 are those of the modulo 10 scheme that ComporCarteiraNossoNumero selects.
    // The weights and the formula belong together and have to be changed together.
    MultiplicadorInicial = 1;
    MultiplicadorFinal = 2;
    MultiplicadorAtual = 2;
    CodigosMoraAceitos = "123590919305";
}

// Puts back the members that are rewritten title by title while records are built, so a new lot
// does not begin with the movement code or the protest date and days of the last title of the lot
// before. The base class resets its part first.
void TREZoBancoItau::ZerarContadoresLote() {
    TREZoBancoClass::ZerarContadoresLote();
    CodigoMovimentoRemessa = "01";
    DataProtestoNegativacao = 0;
    DiasProtestoNegativacao.clear();
}

// ---- Nosso número, free field, printed fields ---------------------------------------------

std::string TREZoBancoItau::ComporCarteiraNossoNumero(TREZoTitulo& t) {
    // Besides returning the digits, this sets the formula on the shared CalcDigito object. The
    // check digit computed from the returned string depends on that side effect, so the line is
    // needed even though nothing below it uses the value.
    CalcDigito.FormulaDigito = rtl::frModulo10;
    const std::string nn = ZT(t.GetNossoNumero(), TamanhoMaximoNossoNum);
    // Example with agency 0057, account 12345 and nosso número 12345: carteira 112 is in the list
    // and gives "11200012345", while carteira 109 is not and gives "00571234510900012345". Moving
    // a carteira in or out of the list changes the check digit of its titles.
    if (Contem(kCarteirasSemConta, t.GetCarteira())) return t.GetCarteira() + nn;
    return Cedente().GetAgencia() + Cedente().GetConta() + t.GetCarteira() + nn;
}

// Joins carteira, nosso número, its check digit, agency, account with its digit, and "000". With
// the usual widths that is 3 + 8 + 1 + 4 + 5 + 1 + 3 = 25 digits, the size of a boleto's free
// field. Agency and account are stripped to digits, because punctuation would lengthen the result.
std::string TREZoBancoItau::MontarCampoLivre(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    return CampoLivreConferido(t.GetCarteira() + ZT(t.GetNossoNumero(), TamanhoMaximoNossoNum) +
                                   CalcularDigitoNossoNumero(t) +
                                   rtl::SomenteNumeros(c.GetAgencia() + c.GetConta() + c.ContaDigito) + "000",
                               t);
}

// Gives the printed form, for example "109/00012345-" followed by the check digit. The digit is
// the last character, and GerarRegistroTransacao400 relies on that when it cuts it off for record
// 61.
std::string TREZoBancoItau::MontarCampoNossoNumero(TREZoTitulo& t) {
    std::string s = t.GetCarteira() + ZT(t.GetNossoNumero(), TamanhoMaximoNossoNum);
    InserirAntes(s, 4, '/');
    // Position 13 already counts the '/' inserted just before: 3 + 1 + 8 = 12 characters come
    // first. Swapping the two insertions would put the '-' in the wrong place.
    InserirAntes(s, 13, '-');
    return s + CalcularDigitoNossoNumero(t);
}

// Gives a form such as "0057/12345-7". The title is not used, as the value depends on the
// beneficiary alone.
std::string TREZoBancoItau::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + "/" + c.GetConta() + "-" + c.ContaDigito;
}

// ---- Codes of the records ---------------------------------------------------------------------

std::string TREZoBancoItau::GetCodigoEspecieDocumento(TREZoTitulo& t) {
    // The layouts compare differently. CNAB 240 takes the species as it stands and ignores case,
    // while CNAB 400 trims it first and demands an exact match.
    const bool de240 = Boleto().LayoutRemessa == c240;
    const std::string e = de240 ? t.EspecieDoc : rtl::Trim(t.EspecieDoc);
    for (const auto& k : kEspecies) {
        // The pointer test skips rows without a CNAB 400 abbreviation, so "BDP" gives "18" in CNAB
        // 240 and "99" in CNAB 400. In the same way "CT" gives "06" in CNAB 400 but "99" in CNAB
        // 240, where the row says "CTR".
        if (de240 ? rtl::SameText(e, k.e240) : (k.e400 && e == k.e400)) return k.codigo;
    }
    // An unknown or empty species is not an error. It goes out as "99".
    return "99";
}

// One digit, because segment Q has one column for it. The CNAB 400 records pad it to two, so "1"
// is written as "01".
std::string TREZoBancoItau::GetTipoInscricaoSacado(TREZoTitulo& t) {
    switch (t.Sacado().Pessoa) {
    case pFisica: return "1";
    case pJuridica: return "2";
    default: return "9";
    }
}

// In CNAB 400 a guarantor's document takes precedence over the beneficiary's: 11 digits give "3",
// 14 give "4" and any other length gives "9". The record builder tests for "3" and "4" to decide
// whose document to write, so both places have to agree on these values. Without a guarantor's
// document, or in CNAB 240, the beneficiary's own type decides.
std::string TREZoBancoItau::GetTipoInscricaoEmpresa(TREZoTitulo& t) {
    if (Boleto().LayoutRemessa == c400) {
        const std::string d = rtl::SomenteNumeros(t.Sacado().SacadoAvalista().CNPJCPF);
        if (!d.empty()) return d.size() == 11 ? "3" : d.size() == 14 ? "4" : "9";
    }
    switch (Cedente().GetTipoInscricao()) {
    case pFisica: return "1";
    case pJuridica: return "2";
    default: return "9";
    }
}

// Derives an instruction from the dates, and only from dates after the due date. Protest goes
// before negativação: once the protest date qualifies, the result is "81" or "82" by the type of
// days, or empty for another type, and the negativação date is not looked at.
std::string TREZoBancoItau::MontarInstrucoesProtesto(TREZoTitulo& t) {
    const rtl::TDateTime venc = t.GetVencimento();
    if (t.GetDataProtesto() > 0 && t.GetDataProtesto() > venc)
        return t.TipoDiasProtesto == 0 ? "81" : t.TipoDiasProtesto == 1 ? "82" : "";
    if (t.GetDataNegativacao() > 0 && t.GetDataNegativacao() > venc) return "66";
    return {};
}

std::string TREZoBancoItau::Instrucao1Efetiva(TREZoTitulo& t) {
    const std::string codigo = MontarInstrucoesProtesto(t);
    const std::string i1 = rtl::Trim(t.Instrucao1);
    // An instruction given on the title wins over the derived one. ZT makes "0" into "00", so a
    // first instruction without a real code is replaced: with "81" derived, "0" becomes "81" while
    // "10" stays "10".
    if (!codigo.empty() && ZT(i1, 2) == "00") return codigo;
    return i1;
}

// Stores the date and the day count that belong to the title's protest code. The result is left in
// the two member fields and replaces the values of the title before, so call it once per title and
// ahead of diasProtestoCampo.
void TREZoBancoItau::CalcularDataDiasProtesto(TREZoTitulo& t) {
    const std::string codigo = GetCodigoProtesto(t);
    // The order of the tests matters. Code "0" with a payment limit must be caught before the
    // protest branch, which takes any code other than "3" and "8". Code "0" without a limit falls
    // through to that branch.
    if (codigo == "7") {
        DataProtestoNegativacao = t.GetDataNegativacao();
        DiasProtestoNegativacao = std::to_string(t.GetDiasDeNegativacao());
    } else if (codigo == "0" && t.DataLimitePagamento > 0) {
        DataProtestoNegativacao = t.DataLimitePagamento;
        // Here the days are counted from the due date to the limit, so a title due on the 1st and
        // payable until the 21st of the same month gives 20. The other branches take a count the
        // title supplies.
        DiasProtestoNegativacao = std::to_string(rtl::DaysBetween(t.GetVencimento(), t.DataLimitePagamento));
    } else if (codigo != "3" && codigo != "8") {
        DataProtestoNegativacao = t.GetDataProtesto();
        DiasProtestoNegativacao = std::to_string(t.GetDiasDeProtesto());
    } else {
        // Codes "3" and "8" clear both fields. The zero date then makes diasProtestoCampo return
        // "00".
        DataProtestoNegativacao = 0;
        DiasProtestoNegativacao = "0";
    }
}

// Writes the two-column day count from the fields CalcularDataDiasProtesto has set. A missing
// date, or one on or before the due date, gives "00" whatever the stored count says.
std::string TREZoBancoItau::diasProtestoCampo(TREZoTitulo& t) {
    if (DataProtestoNegativacao <= 0 || DataProtestoNegativacao <= t.GetVencimento()) return "00";
    const std::string codigo = GetCodigoProtesto(t);
    // Picks the word for the error message by the same codes and in the same order as
    // CalcularDataDiasProtesto. A new case there needs its counterpart here, or the message would
    // speak of protest.
    const char* oque = codigo == "7" ? "negativação" : codigo == "0" && t.DataLimitePagamento > 0 ? "pagamento" : "protesto";
    // Both layouts append this text as it is, without padding, so it has to be exactly two
    // characters wide or the columns after it would shift.
    return ContagemEm(rtl::StrToInt64Def(DiasProtestoNegativacao, 0), 2, MensagemDiasExcedidos(t.GetNossoNumero(), oque));
}

// These positions agree with the records: column 63 is where LerRetorno400 reads the nosso número,
// and 41 is where segment P places it.
int TREZoBancoItau::GetPosicaoNossoNumeroRetorno() { return Boleto().LayoutRemessa == c240 ? 41 : 63; }
// Column 83 is where LerRetorno400 reads the carteira, and 38 is where segment P places it.
int TREZoBancoItau::GetPosicaoCarteiraRetorno() { return Boleto().LayoutRemessa == c240 ? 38 : 83; }
// Fills the agreement field with blanks of the width asked for. The width must not be negative,
// since it is converted to an unsigned length.
std::string TREZoBancoItau::FormatarConvenio(int tamanho) { return std::string(static_cast<size_t>(tamanho), ' '); }
std::string TREZoBancoItau::GetDigitoAgencia() { return " "; }
std::string TREZoBancoItau::GetDigitoConta() { return " "; }
// The account's digit serves as the joint digit of agency and account, while GetDigitoAgencia and
// GetDigitoConta give a blank. ZT keeps the field one character wide.
std::string TREZoBancoItau::GetDigitoAgenciaConta() { return ZT(Cedente().ContaDigito, 1); }
// 54 + 3 + 12 = 69 characters. The total has to be kept when one of the parts changes.
std::string TREZoBancoItau::GetReservadoHeader240() { return std::string(54, ' ') + "000" + std::string(12, ' '); }
// Deliberately accepts any agency digit. GetDigitoAgencia gives a blank in its place, and
// LerRetorno400 sets it to "0".
void TREZoBancoItau::ValidarDigitoAgencia() {}

// ---- CNAB 400 --------------------------------------------------------------------------------

void TREZoBancoItau::GerarRegistroHeader400(int, TListaRegistros& linhas) {
    // The header carries the fixed sequence number 000001, so it has to be the first line of the
    // file. The fields before that number fill columns 1 to 394. Agency, account, name, bank
    // number and date land in the same columns from which LerRetorno400 reads them.
    const TREZoCedente& c = Cedente();
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).ZT(rtl::SomenteNumeros(c.GetAgencia()), 4).L("00").ZT(c.GetConta(), 5);
    r.ZT(c.ContaDigito, 1).Brancos(8).X(c.Nome, 30).Z(Numero, 3).X(Nome, 15).Data(HojeBoleto(), false);
    r.Brancos(294).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

namespace {

// The number of the record about to be added, so it must be taken before push_back. With only the
// header in the list, the first title record gets 2.
int64_t Sequencia(const TListaRegistros& linhas) { return static_cast<int64_t>(linhas.size()) + 1; }

// Turns a negative amount into zero, so that no minus sign can reach a numeric column.
rtl::Currency Positivo(rtl::Currency v) { return v > rtl::Currency() ? v : rtl::Currency(); }

}  // namespace

// Adds the records of one title. The direct carteiras get record 61 and, if there are messages,
// record 62. The other carteiras get record 1, then records 2, 3 and 5 as fine, PIX key and
// guarantor or e-mail data call for them. Each record takes its number from the length of the
// list, so they must be added in the order they are built.
void TREZoBancoItau::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const rtl::TDateTime venc = t.GetVencimento();
    const std::string movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    const std::string aceite = GetCodigoAceite(t);
    const std::string especie = GetCodigoEspecieDocumento(t);
    const std::string dataMora = FormatarDataMoraJuros(t, "ddmmyy");
    const std::string dataDesconto = FormatarDataDesconto(t, "ddmmyy");
    const std::string empresa = GetTipoInscricaoEmpresa(t);
    // The document has to match the type written next to it: types "3" and "4" describe the
    // guarantor, the others go with the beneficiary's own document. A guarantor's document of an
    // odd length gives "9" and so the beneficiary's number is sent.
    const std::string documento = empresa == "3" || empresa == "4" ? av.CNPJCPF : c.GetCNPJCPF();
    const std::string sacado = GetTipoInscricaoSacado(t);
    const std::string avalista = GetTipoInscricaoAvalista(t);
    const std::string i1 = Instrucao1Efetiva(t);
    const std::string i2 = rtl::Trim(t.Instrucao2);
    // Must stand before the next line, which reads the date and days this call stores.
    CalcularDataDiasProtesto(t);
    const std::string dias = diasProtestoCampo(t);
    const std::string carteira = rtl::Trim(t.GetCarteira());
    const std::string nn = ZT(t.GetNossoNumero(), TamanhoMaximoNossoNum);

    if (Contem(kCarteirasDiretas, carteira)) {
        const std::string campoNN = MontarCampoNossoNumero(t);
        TRegistroCNAB r(400);
        r.L("61").ZT(rtl::SomenteNumeros(c.GetAgencia()), 4).L("00").ZT(rtl::SomenteNumeros(c.GetConta()), 5);
        // The last character of the printed nosso número is its check digit, so it is taken from
        // there and not computed again.
        r.X(c.ContaDigito, 1).ZT(t.GetCarteira(), 3, ' ').ZT(nn, 8).ZT(campoNN.substr(campoNN.size() - 1), 1);
        r.L("0").X("R$", 4).Valor(t.GetValorDocumento(), 13).X(t.SeuNumero, 10).Data(venc, false).ZT(especie, 2);
        r.X(aceite, 1).Data(t.DataDocumento, false).ZT(sacado, 2).ZT(rtl::SomenteNumeros(s.CNPJCPF), 15);
        r.X(s.NomeSacado, 30).Brancos(9).X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40);
        r.X(s.Bairro, 12).ZT(rtl::SomenteNumeros(s.CEP), 8).X(s.Cidade, 15).X(s.UF, 2).X(av.NomeAvalista, 30);
        r.Brancos(4).X(rtl::RemoveAccents(t.LocalPagamento.Texto()), 55).Brancos(55).L("01");
        // The guarantor's document is padded to 15 by hand because L appends text without fitting
        // it to a width.
        r.L(EsquerdaZeros(rtl::SomenteNumeros(av.CNPJCPF), 15)).Brancos(31).Z(Sequencia(linhas), 6);
        linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
        // The list already holds record 61, so its size is that record's number and the callee
        // adds one: header plus record 61 makes 2 lines, and the message record becomes 3.
        std::string m = GerarRegistroMensagens400(t, static_cast<int>(linhas.size()));
        if (!m.empty()) linhas.push_back(std::move(m));
        // Leaves here, so the records 1, 2, 3 and 5 below are not written for a direct carteira.
        return;
    }

    // The sacador field: the messages (instructions 93 and 94) or the guarantor's name.
    TRegistroCNAB sacador(40);
    // Instruction 94 is tested first and wins when both are given. Each branch fills exactly 40
    // characters: 30 + 10 blanks, or 30 + 4 blanks + the six characters of the ddmmyy date. With
    // 94 the interest date is left out.
    if (i1 == "94" || i2 == "94")
        sacador.X(MensagensUnidas(t), 30).Brancos(10);
    else if (i1 == "93" || i2 == "93")
        sacador.X(MensagensUnidas(t), 30).Brancos(4).L(dataMora);
    else
        sacador.X(av.NomeAvalista, 30).Brancos(4).L(dataMora);

    TRegistroCNAB r(400);
    // The fields up to the sequence number add up to 394 columns. Pieces appended with L, such as
    // the discount date, the sacador field and the days, are not padded, so they must arrive with
    // their full width or everything after them would shift.
    r.L("1").ZT(empresa, 2).ZT(rtl::SomenteNumeros(documento), 14).ZT(rtl::SomenteNumeros(c.GetAgencia()), 4).L("00");
    r.ZT(rtl::SomenteNumeros(c.GetConta()), 5).X(c.ContaDigito, 1).Brancos(4).L("0000").X(t.SeuNumero, 25).ZT(nn, 8);
    r.Zeros(13).ZT(t.GetCarteira(), 3, ' ').Brancos(21).L("I").X(movimento, 2).X(t.NumeroDocumento, 10);
    r.Data(venc, false).Valor(t.GetValorDocumento(), 13).Z(Numero, 3).Zeros(5).ZT(especie, 2).X(aceite, 1);
    r.Data(t.DataDocumento, false).ZT(i1, 2).ZT(i2, 2).Valor(t.ValorMoraJuros, 13).L(dataDesconto);
    // Only the discount goes through Positivo; IOF and abatimento are written as the title holds
    // them.
    r.Valor(Positivo(t.ValorDesconto), 13).Valor(t.ValorIOF, 13).Valor(t.ValorAbatimento, 13).ZT(sacado, 2);
    r.ZT(rtl::SomenteNumeros(s.CNPJCPF), 14).X(s.NomeSacado, 30).Brancos(10);
    r.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).X(s.Bairro, 12);
    r.ZT(rtl::SomenteNumeros(s.CEP), 8);
    r.X(s.Cidade, 15).X(s.UF, 2).L(sacador.Texto()).L(dias).Brancos(1).Z(Sequencia(linhas), 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));

    // Record 2 exists only for a title with a fine. PercentualMulta holds the number in both
    // cases, and the flag "1" or "2" says whether it is a fixed amount or a percentage.
    if (t.PercentualMulta > 0) {
        TRegistroCNAB m(400);
        m.L("2").L(t.MultaValorFixo ? "1" : "2").Data(t.DataMulta, true).Valor(t.PercentualMulta, 13).Brancos(371);
        m.Z(Sequencia(linhas), 6);
        linhas.push_back(MaiusculasLatin1(std::move(m.Texto())));
    }
    // The beneficiary's PIX key decides whether record 3 is written, even when the title has a
    // transaction id.
    if (!c.PIX.Chave.empty()) {
        const std::string txid = t.GetQrCode().TxId();
        TRegistroCNAB p(400);
        // Either the key or the transaction id is filled, never both. With an id the 77 key
        // columns stay blank, so the id still begins at column 79.
        p.L("3").X(txid.empty() ? c.PIX.Chave : std::string(), 77).X(txid, 64).Brancos(252).Z(Sequencia(linhas), 6);
        linhas.push_back(MaiusculasLatin1(std::move(p.Texto())));
    }
    if (!s.Email.empty() || !av.CNPJCPF.empty()) {
        TRegistroCNAB e(400);
        e.L("5").X(s.Email, 120).ZT(avalista, 2).ZT(rtl::SomenteNumeros(av.CNPJCPF), 14);
        e.X(EnderecoCompleto(av.Logradouro, av.Numero, av.Complemento), 40).X(av.Bairro, 12);
        e.ZT(rtl::SomenteNumeros(av.CEP), 8).X(av.Cidade, 15).X(av.UF, 2).Brancos(139);
        // A second or third discount takes 6 columns of date and 13 of value. The 19 blanks in the
        // other branch hold the same space, so the third discount keeps its columns when the
        // second is absent.
        if (t.ValorDesconto2 > rtl::Currency())
            e.Data(t.DataDesconto2, false).Valor(t.ValorDesconto2, 13);
        else
            e.Brancos(19);
        if (t.ValorDesconto3 > rtl::Currency())
            e.Data(t.DataDesconto3, false).Valor(t.ValorDesconto3, 13);
        else
            e.Brancos(19);
        e.Brancos(3).Z(Sequencia(linhas), 6);
        linhas.push_back(MaiusculasLatin1(std::move(e.Texto())));
    }
}

std::string TREZoBancoItau::GerarRegistroMensagens400(TREZoTitulo& t, int numeroRegistro) {
    // Without messages the result is empty, and the caller then adds no line and uses up no
    // sequence number.
    if (t.Mensagem().Count() == 0) return {};
    TRegistroCNAB r(400);
    r.L("62");
    // Five slots of 69 columns: missing messages leave their slot blank, and those after the fifth
    // are not sent. 2 + 5 * 69 + 47 = 394 columns come before the sequence number.
    for (int i = 0; i < 5; ++i) r.X(i < t.Mensagem().Count() ? t.Mensagem()[i] : std::string(), 69);
    r.Brancos(47).Z(numeroRegistro + 1, 6);
    return MaiusculasLatin1(std::move(r.Texto()));
}

// ---- CNAB 240 ---------------------------------------------------------------------------------

std::string TREZoBancoItau::GerarRegistroTransacao240(TREZoTitulo& t) {
    // Returns segments P and Q, and R when it is needed, as one text with line breaks between them
    // and none at the end. It also moves the lot's counters and total forward, so calling it twice
    // for a title would count that title twice.
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const rtl::TDateTime venc = t.GetVencimento();
    ++QtdTitulosLote;
    // Kept in a member because the segment opener below writes it in columns 16-17 of each segment
    // and the choice of segment R depends on it. It has to be set before the first segment is
    // opened.
    CodigoMovimentoRemessa = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    const std::string especie = GetCodigoEspecieDocumento(t);
    const std::string aceite = GetCodigoAceite(t);
    const std::string protesto = GetCodigoProtesto(t);
    // Stores the date and days that diasProtestoCampo reads on the next line.
    CalcularDataDiasProtesto(t);
    const std::string dias = diasProtestoCampo(t);
    const std::string dataMora = FormatarDataMoraJuros(t, "ddmmyyyy");
    const std::string dataDesconto = FormatarDataDesconto(t, "ddmmyyyy");
    const std::string sacado = GetTipoInscricaoSacado(t);
    const std::string avalista = GetTipoInscricaoAvalista(t);
    ValorTotalTitulos += t.GetValorDocumento();
    // Three columns: "000" for no write-off, or "1" and two digits of days after the due date. A
    // write-off date 15 days after the due date gives "115", and one on or before the due date
    // leaves "000".
    std::string baixa = "000";
    if (t.DataBaixa > 0 && t.DataBaixa > venc)
        baixa = "1" + ContagemEm(rtl::DaysBetween(venc, t.DataBaixa), 2, MensagemDiasExcedidos(t.GetNossoNumero(), "baixa"));

    // Opens a segment with the 17 columns common to all of them and counts it. The number comes
    // from the order of the calls: from a counter at 0, P gets 00001 and Q gets 00002, and R would
    // get 00003. Open a segment only when it will really be sent, or the lot would have a gap in
    // its numbers.
    auto segmento = [&](const char* nome) {
        ++QtdRegsLote;
        TRegistroCNAB r(240);
        r.Z(Numero, 3).L("0001").L("3");
        r.L(ContagemEm(QtdRegsLote, 5, "Quantidade de registros do lote excede o máximo permitido"));
        r.L(nome).Brancos(1).ZT(CodigoMovimentoRemessa, 2);
        return r;
    };

    TRegistroCNAB p = segmento("P");
    // The account part is laid out so that the carteira starts at column 38 and the nosso número
    // at column 41, the positions the return getters give for this layout.
    p.L("0").ZT(rtl::SomenteNumeros(c.GetAgencia()), 4).Brancos(1).Zeros(7).ZT(rtl::SomenteNumeros(c.GetConta()), 5);
    p.Brancos(1).X(c.ContaDigito, 1).ZT(t.GetCarteira(), 3, ' ').ZT(ZT(t.GetNossoNumero(), TamanhoMaximoNossoNum), 8);
    p.ZT(CalcularDigitoNossoNumero(t), 1).Brancos(8).Zeros(5).X(t.NumeroDocumento, 10).Brancos(5).Data(venc, true);
    p.Valor(t.GetValorDocumento(), 15).Zeros(5).L("0").X(especie, 2).X(aceite, 1).Data(t.DataDocumento, true);
    // Both dates are appended as they are, which is why this layout asks for them as ddmmyyyy,
    // eight characters, where CNAB 400 uses six.
    p.L("0").L(dataMora).Valor(t.ValorMoraJuros > 0 ? t.ValorMoraJuros : rtl::Currency(), 15).L("0").L(dataDesconto);
    p.Valor(Positivo(t.ValorDesconto), 15).Valor(t.ValorIOF, 15).Valor(t.ValorAbatimento, 15).X(t.SeuNumero, 25);
    // Protest code, days and write-off take 1 + 2 + 3 columns. The last zeros and the blank bring
    // the segment to 240.
    p.ZT(protesto, 1).L(dias).L(baixa).Zeros(13).Brancos(1);

    TRegistroCNAB q = segmento("Q");
    q.ZT(sacado, 1).ZT(rtl::SomenteNumeros(s.CNPJCPF), 15).X(s.NomeSacado, 30).Brancos(10);
    q.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).X(s.Bairro, 15);
    q.ZT(rtl::SomenteNumeros(s.CEP), 8);
    q.X(s.Cidade, 15).X(s.UF, 2).ZT(avalista, 1).ZT(rtl::SomenteNumeros(av.CNPJCPF), 15).X(av.NomeAvalista, 30);
    q.Brancos(10).L("000").Brancos(28);

    std::string r = p.Texto() + "\r\n" + q.Texto();
    // Segment R goes out for these movement codes only. A kind missing from kRemessaItau also
    // becomes "01" and so passes this test.
    const bool movimentoR = CodigoMovimentoRemessa == "01" || CodigoMovimentoRemessa == "49" || CodigoMovimentoRemessa == "31";
    if (movimentoR && (t.ValorDesconto2 > rtl::Currency() || t.ValorDesconto3 > rtl::Currency() || t.PercentualMulta > 0)) {
        const bool multa = t.PercentualMulta > 0;
        TRegistroCNAB g = segmento("R");
        // For a discount that is not given, 0 is passed as its date, so a date left on the title
        // is not sent without a value. The fine below is handled the same way, with type "0".
        g.L("0").Data(t.ValorDesconto2 > rtl::Currency() ? t.DataDesconto2 : 0, true).Valor(t.ValorDesconto2, 15);
        g.L("0").Data(t.ValorDesconto3 > rtl::Currency() ? t.DataDesconto3 : 0, true).Valor(t.ValorDesconto3, 15);
        g.L(!multa ? "0" : t.MultaValorFixo ? "1" : "2").Data(multa ? t.DataMulta : 0, true);
        g.Valor(multa ? t.PercentualMulta : rtl::Currency(), 15).Brancos(10 + 40 + 60).Zeros(16).Brancos(1).Zeros(12).Brancos(2);
        g.L("0").Brancos(9);
        // The line break is added only together with the segment, so the text does not end in an
        // empty line.
        r += "\r\n" + g.Texto();
    }
    return r;
}

// ---- Return --------------------------------------------------------------------------------------

void TREZoBancoItau::LerRetorno400(const TLinhasRetorno& linhas) {
    // Reads the header, checks it, brings the beneficiary up to date from it and then turns the
    // detail lines into titles. The first line is taken without a test, so the caller must pass at
    // least one.
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas[0];
    // Rejects a file of another bank before the boleto or the beneficiary is changed. The digit
    // test is there in addition to the number, so all three columns must really be digits.
    if (LerNumeroCNAB(Sub(h, 77, 79)) != Numero || !rtl::IsDigits(Sub(h, 77, 79)))
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 47, 76)));
    const std::string agencia = rtl::Trim(Sub(h, 27, 30));
    const std::string conta = rtl::Trim(Sub(h, 33, 37));
    const std::string contaDigito = Sub(h, 38, 38);
    b.NumeroArquivo = Inteiro(Sub(h, 109, 113));
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100), false);
    b.DataCreditoLanc = LerDataCNAB(Sub(h, 114, 119), false);
    // The beneficiary's document is taken from the first line after the header. A file with
    // nothing but a header gives an empty view here.
    const std::string_view d1 = linhas.size() > 1 ? linhas[1] : std::string_view();
    const bool fisica = Inteiro(Sub(d1, 2, 3)) == 1;
    // The document field is 14 columns wide, 4-17. A person's number has 11 digits and sits at its
    // right end, so the columns 4-6 are skipped for type 1.
    const std::string cnpj = rtl::Trim(fisica ? Sub(d1, 7, 17) : Sub(d1, 4, 17));
    // Called with the values from the file while the beneficiary still has its old ones. The
    // assignments below must stay after it.
    ValidarDadosRetorno(agencia, conta, cnpj);
    c.SetTipoInscricao(fisica ? pFisica : pJuridica);
    c.Nome = nome;
    try {
        c.SetCNPJCPF(cnpj);
    } catch (const EREZoBoleto&) {
        // a document the beneficiary cannot take is left as it was
    }
    c.SetAgencia(agencia);
    c.AgenciaDigito = "0";
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
    // The old titles are dropped only now, so an exception thrown above leaves the list as it was.
    b.ListadeBoletos.clear();

    TREZoTitulo* ultimo = nullptr;
    // Starts after the header and stops before the last line, the trailer. With 5 lines, those
    // with index 1, 2 and 3 are read.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (!l.empty() && l[0] == '3') {
            // A record 3 belongs to the title read last and gives it the QR code text. If no title
            // came before it, it is ignored.
            if (ultimo) ultimo->GetQrCode().SetEMV(rtl::Trim(DeLatin1(Campo(l, 2, 391))));
            continue;
        }
        if (l.empty() || l[0] != '1') continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        // The pointer is set again with each title added, so it is not used after the list has
        // grown by a further title.
        ultimo = &t;
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        t.SetCarteira(Campo(l, 83, 85));
        // Has to be set before the reasons are read: the kind decides both where they stand and
        // which text a number gets.
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(Inteiro(Campo(l, 109, 110)));
        auto motivo = [&](int de, int ate) {
            const std::string_view m = Campo(l, de, ate);
            const int n = Inteiro(m);
            // Zero means that this slot holds no reason. Skipping it here, before either list is
            // touched, keeps codes and descriptions in step, entry by entry.
            if (n == 0) return;
            t.MotivoRejeicaoComando().Add(std::string(m));
            t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, n));
        };
        // Kinds 97, 199 and 201 carry one four-digit code. The others have up to four two-digit
        // codes at columns 378, 380, 382 and 384, so "0510" at the start gives reasons 5 and 10.
        if (MotivoLongo(t.OcorrenciaOriginal.Tipo))
            motivo(302, 305);
        else
            for (int p = 378; p <= 384; p += 2) motivo(p, p + 1);
        t.Sacado().NomeSacado = DeLatin1(Campo(l, 325, 354));
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116), false);
        t.EspecieDoc = CodigoToEspecieDocumento(Inteiro(Campo(l, 174, 175)));
        t.SetVencimento(LerDataCNAB(Campo(l, 147, 152), false));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
        t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
        t.ValorMoraJuros = LerValorCNAB(Campo(l, 267, 279));
        t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 280, 292));
        t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 254, 266));
        // 254-266 is the principal the payer paid, the interest and fine
        // beside it: the payer paid both, at which the title is settled.
        t.ValorPago = t.ValorRecebido + t.ValorMoraJuros;
        t.SetNossoNumero(Campo(l, 63, 70));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
        t.CodigoLiquidacao = Sub(l, 393, 394);
        t.CodigoLiquidacaoDescricao = CodigoLiquidacaoToDescricao(t.CodigoLiquidacao);
        const std::string_view banco = Campo(l, 166, 168);
        // A bank field that is not all digits is stored as -1, which tells it apart from a bank
        // number that was read.
        t.Liquidacao.Banco = rtl::IsDigits(banco) ? static_cast<int>(LerNumeroCNAB(banco)) : -1;
        t.Liquidacao.Agencia = Sub(l, 169, 172);
        t.Liquidacao.Origem.clear();
        // The credit date is set only when the column holds a number above zero. Otherwise the
        // title keeps the date it was created with.
        if (LerNumeroCNAB(Campo(l, 296, 301)) > 0) t.DataCredito = LerDataCNAB(Campo(l, 296, 301), false);
        // Done for each title whatever its occurrence, so a filled DataBaixa doesn't by itself
        // mean that the title was written off.
        t.DataBaixa = t.DataOcorrencia;
    }
}

// ---- Code tables ------------------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoItau::CodOcorrenciaToTipo(int codigo) {
    // Left without a value on purpose: it is read only when the lookup reports success. An unknown
    // code gives toRetornoOutrasOcorrencias and does not stop the reading of the file.
    TREZoTipoOcorrencia tipo;
    return kOcorrenciasItau.Tipo(Boleto().LayoutRemessa, codigo, tipo) ? tipo : oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoItau::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    int codigo;
    // Kind 205 gives "06". A kind that the tables don't hold for the current layout gives "02".
    return kOcorrenciasItau.Codigo(Boleto().LayoutRemessa, tipo, codigo) ? ZN(codigo, 2) : "02";
}

std::string TREZoBancoItau::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // Goes from kind to code and from the code to its text. Because an unknown kind becomes "02"
    // on the way, it gets the text of code 02 and not an empty one. The texts already begin with
    // their code, so callers need not add it.
    const char* t = kOcorrenciasItau.Texto(Boleto().LayoutRemessa, rtl::StrToInt(TipoOcorrenciaToCod(tipo)));
    return t ? t : "";
}

const char* TREZoBancoItau::MotivoPartilhado(TREZoTipoOcorrencia tipo, int motivo) {
    // Searches the shared reasons alone. The result is null when there is no match and otherwise
    // points to constant text of the tables, which the caller must not free.
    return BuscarMotivo(kMotivosPartilhados, tipo, motivo);
}

// Three steps, the first hit wins: shared reasons, Itaú's own, then the general text of
// OutrosMotivos. For kind 202, number 6 is found in the shared list and number 3 only in the
// second, so a reason number always yields some answer.
std::string TREZoBancoItau::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    if (const char* t = MotivoPartilhado(tipo, motivo)) return t;
    if (const char* t = BuscarMotivo(kMotivosItau, tipo, motivo)) return t;
    return OutrosMotivos(motivo);
}

TREZoTipoOcorrencia TREZoBancoItau::CodOcorrenciaRemessaToTipo(int codigo) {
    // Takes the code alone, without looking at the layout. Codes missing from the table count as a
    // registration.
    return TipoDoCodigo(kTiposRemessaItau, codigo, oc::toRemessaRegistrar);
}

std::string TREZoBancoItau::TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) {
    // Kind 18 gives "08" in CNAB 400 and "01" in CNAB 240. A kind without a row falls to "01"
    // below, so a kind newly added elsewhere is sent under that code until it gets a row in
    // kRemessaItau.
    for (const auto& e : kRemessaItau)
        if (e.tipo == tipo) return Boleto().LayoutRemessa == c240 ? e.c240 : e.c400;
    return "01";
}

std::string TREZoBancoItau::CodigoToEspecieDocumento(int codigo) {
    // Number 1 gives "DM" and 0 gives "99", while 18, which is absent from the return table, gives
    // "DV".
    const char* t = BuscarTexto(kEspeciesRetorno, codigo);
    return t ? t : "DV";
}

std::string TREZoBancoItau::CodigoLiquidacaoToDescricao(const std::string& codigo) {
    // The code is trimmed and compared without regard to case, so "bl " finds the entry "BL". An
    // unknown or blank code gives an empty description and no error.
    const std::string c = rtl::Trim(codigo);
    for (const auto& k : kCanais)
        if (rtl::SameTextAscii(c, k.codigo)) return k.texto;
    return {};
}

}  // namespace quarv::boleto
