/*
 * Turns titles into remittance records of Bradesco's CNAB 400 and CNAB 240 formats and translates
 * the codes of its return files. For CNAB 400, GerarRegistroTransacao400 appends a type 1 record
 * and, when needed, types 2 and 7 to a list whose size gives the sequence number; for CNAB 240,
 * GerarRegistroTransacao240 builds segments P, Q and sometimes R, numbered by the counter
 * QtdRegsLote. The check digit of the nosso número is read from CalcDigito, so a calculation has
 * to come right before. Codes are looked up in the constant tables below, with a fallback for
 * unknown ones.
 */
#include "payments/boleto/banks/REZoBancoBradesco.h"

#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/CalcDigito.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

namespace {

// Return codes: code, kind, text (both formats, CNAB 240 only, CNAB 400 only).
const TOcorrenciaBanco kComuns[] = {
    {2, 246, "02-Entrada Confirmada"},
    {3, 247, "03-Entrada Rejeitada"},
    {6, 205, "06-Liquidação Normal"},
    {9, 120, "09-Baixado Automaticamente via Arquivo"},
    {11, 284, "11-Em Ser - Arquivo de Títulos Pendentes"},
    {12, 92, "12-Abatimento Concedido"},
    {13, 91, "13-Abatimento Cancelado"},
    {14, 295, "14-Vencimento Alterado"},
    {17, 206, "17-Liquidação após baixa ou Título não registrado"},
    {19, 241, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, 242, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {23, 186, "23-Entrada do Título em Cartório"},
    {28, 173, "28-Débito de tarifas/custas"},
    {29, 217, "29-Ocorrências do Pagador"},
    {30, 106, "30-Alteração de Outros Dados Rejeitados"},
    {35, 174, "35-Desagendamento do débito automático"},
    {73, 149, "73-Confirmação Recebimento Pedido de Negativação"},
};
// The same number can mean different things in the two formats, so these stay apart from kComuns:
// 15 is kind 117 here and 207 in k400, while kind 137 is code 26 here and 32 there. Kind 242 is
// reached from 20 in the shared table and from 46 here, so the kind alone does not tell which of
// them the bank sent.
const TOcorrenciaBanco k240[] = {
    {4, 292, "04-Transferência de Carteira/Entrada"},
    {5, 291, "05-Transferência de Carteira/Baixa"},
    {7, 238, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, 236, "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {15, 117, "15-Franco de Pagamento"},
    {24, 251, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, 124, "25-Protestado e Baixado"},
    {26, 137, "26-Instrução Rejeitada"},
    {27, 227, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {33, 94, "33-Confirmação da Alteração dos Dados do Rateio de Crédito"},
    {34, 131, "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"},
    {36, 144, "36-Confirmação de Envio de E-mail/SMS"},
    {37, 184, "37-Envio de E-mail/SMS Rejeitado"},
    {38, 111, "38-Confirmação de Alteração do Prazo Limite de Recebimento"},
    {39, 183, "39-Confirmação de Dispensa de Prazo Limite de Recebimento"},
    {40, 108, "40-Confirmação da Alteração do Número do Título Dado pelo Beneficiario"},
    {41, 93, "41-Confirmação da Alteração do Número Controle do Participante"},
    {42, 230, "42-Confirmação da Alteração dos Dados do Pagador"},
    {43, 112, "43-Confirmação da Alteração dos Dados do Beneficiário Final"},
    {44, 133, "44-Título Pago com Cheque Devolvido"},
    {45, 132, "45-Título Pago com Cheque Compensado"},
    {46, 242, "46-Instrução para Cancelar Protesto Confirmada"},
    {47, 224, "47-Instrução para Protesto para Fins Falimentares Confirmada"},
    {48, 20, "48-Confirmação de Instrução de Transferência de Carteira/Modalidade de Cobrança"},
    {49, 280, "49-Alteração de Contrato de Cobrança"},
    {50, 134, "50-Título Pago com Cheque Pendente de Liquidação"},
    {51, 282, "51-Título DDA Reconhecido pelo Pagador"},
    {52, 281, "52-Título DDA não Reconhecido pelo Pagador"},
    {53, 283, "53-Título DDA recusado pela CIP"},
    {54, 129, "54-Confirmação da Instrução de Baixa de Título Negativado sem Protesto"},
};
const TOcorrenciaBanco k400[] = {
    {10, 118, "10-Baixado Conforme Instruções da Agência"},
    {15, 207, "15-Liquidação em Cartório"},
    {16, 288, "16-Titulo Pago em Cheque - Vinculado"},
    {18, 95, "18-Acerto de Depositária"},
    {21, 93, "21-Acerto do Controle do Participante"},
    {22, 287, "22-Titulo com Pagamento Cancelado"},
    {24, 192, "24-Entrada Rejeitada por CEP Irregular"},
    {25, 224, "25-Confirmação Recebimento Instrução de Protesto Falimentar"},
    {27, 126, "27-Baixa Rejeitada"},
    {32, 137, "32-Instrução Rejeitada"},
    {33, 227, "33-Confirmação Pedido Alteração Outros Dados"},
    {34, 251, "34-Retirado de Cartório e Manutenção Carteira"},
    {40, 197, "40-Estorno de Pagamento"},
    {55, 289, "55-Sustado Judicial"},
    {68, 94, "68-Acerto dos Dados do Rateio de Crédito"},
    {69, 131, "69-Cancelamento dos Dados do Rateio"},
    {74, 148, "74-Confirmação Pedido de Exclusão de Negatativação"},
};
const TCodigoTexto kMotivos106[] = {
    {1, "01-Código do Banco inválido"},
    {4, "04-Código de ocorrência não permitido para a carteira"},
    {5, "05-Código da ocorrência não numérico"},
    {8, "08-Nosso número inválido"},
    {15, "15-Característica da cobrança incompatível"},
    {16, "16-Data de vencimento inválido"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {24, "24-Data de emissão Inválida"},
    {26, "26-Código de juros de mora inválido"},
    {27, "27-Valor/taxa de juros de mora inválido"},
    {28, "28-Código de desconto inválido"},
    {29, "29-Valor do desconto maior/igual ao valor do Título"},
    {30, "30-Desconto a conceder não confere"},
    {31, "31-Concessão de desconto já existente ( Desconto anterior )"},
    {32, "32-Valor do IOF inválido"},
    {33, "33-Valor do abatimento inválido"},
    {34, "34-Valor do abatimento maior/igual ao valor do Título"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido de protesto não permitido para o Título"},
    {40, "40-Título com ordem de protesto emitido"},
    {42, "42-Código para baixa/devolução inválido"},
    {46, "46-Tipo/número de inscrição do pagador inválidos"},
    {48, "48-Cep Inválido"},
    {53, "53-Tipo/Número de inscrição do beneficiário final inválidos"},
    {54, "54-Beneficiário Final não informado"},
    {57, "57-Código da multa inválido"},
    {58, "58-Data da multa inválida"},
    {60, "60-Movimento para Título não cadastrado"},
    {79, "79-Data de Juros de mora Inválida"},
    {80, "80-Data do desconto inválida"},
    {85, "85-Título com Pagamento Vinculado."},
    {88, "88-E-mail Pagador não lido no prazo 5 dias"},
    {91, "91-E-mail Pagador não recebido"},
};
const TCodigoTexto kMotivos118[] = {
    {0, "00-Baixado conforme instrucoes na agencia"},
    {14, "14-Titulo protestado"},
    {15, "15-Titulo excluido"},
    {16, "16-Titulo baixado pelo banco por decurso de prazo"},
    {20, "20-Titulo baixado e transferido para desconto"},
};
const TCodigoTexto kMotivos126[] = {
    {4, "04-Codigo de ocorrencia nao permitido para a carteira"},
    {7, "07-Agencia\\Conta\\Digito invalidos"},
    {8, "08-Nosso numero invalido"},
    {10, "10-Carteira invalida"},
    {15, "15-Carteira\\Agencia\\Conta\\Nosso Numero invalidos"},
    {40, "40-Titulo com ordem de protesto emitido"},
    {42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {60, "60-Movimento para titulo nao cadastrado"},
    {77, "70-Transferencia para desconto nao permitido para a carteira"},
    {85, "85-Titulo com pagamento vinculado"},
};
const TCodigoTexto kMotivos137[] = {
    {1, "01-Código do Banco inválido"},
    {2, "02-Código do registro detalhe inválido"},
    {4, "04-Código de ocorrência não permitido para a carteira"},
    {5, "05-Código de ocorrência não numérico"},
    {7, "07-Agência/Conta/dígito inválidos"},
    {8, "08-Nosso número inválido"},
    {10, "10-Carteira inválida"},
    {15, "15-Características da cobrança incompatíveis"},
    {16, "16-Data de vencimento inválida"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {20, "20-Valor do título inválido"},
    {21, "21-Espécie do Título inválida"},
    {22, "22-Espécie não permitida para a carteira"},
    {24, "24-Data de emissão inválida"},
    {28, "28-Código de desconto via Telebradesco inválido"},
    {29, "29-Valor do desconto maior/igual ao valor do Título"},
    {30, "30-Desconto a conceder não confere"},
    {31, "31-Concessão de desconto - Já existe desconto anterior"},
    {33, "33-Valor do abatimento inválido"},
    {34, "34-Valor do abatimento maior/igual ao valor do Título"},
    {36, "36-Concessão abatimento - Já existe abatimento anterior"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido de protesto não permitido para o Título"},
    {40, "40-Título com ordem de protesto emitido"},
    {41, "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {42, "42-Código para baixa/devolução inválido"},
    {45, "45-Nome do Pagador não informado"},
    {46, "46-Tipo/número de inscrição do Pagador inválidos"},
    {47, "47-Endereço do Pagador não informado"},
    {48, "48-CEP Inválido"},
    {50, "50-CEP referente a um Banco correspondente"},
    {53, "53-Tipo de inscrição do Beneficiário Final inválidos"},
    {60, "60-Movimento para Título não cadastrado"},
    {85, "85-Título com pagamento vinculado"},
    {86, "86-Seu número inválido"},
    {94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
};
const TCodigoTexto kMotivos173[] = {
    {2, "02-Tarifa de permanência título cadastrado"},
    {3, "03-Tarifa de sustação"},
    {4, "04-Tarifa de protesto"},
    {5, "05-Tarifa de outras instrucoes"},
    {6, "06-Tarifa de outras ocorrências"},
    {8, "08-Custas de protesto"},
    {12, "12-Tarifa de registro"},
    {13, "13-Tarifa titulo pago no Bradesco"},
    {14, "14-Tarifa titulo pago compensacao"},
    {15, "15-Tarifa título baixado não pago"},
    {16, "16-Tarifa alteracao de vencimento"},
    {17, "17-Tarifa concessão abatimento"},
    {18, "18-Tarifa cancelamento de abatimento"},
    {19, "19-Tarifa concessão desconto"},
    {20, "20-Tarifa cancelamento desconto"},
    {21, "21-Tarifa título pago cics"},
    {22, "22-Tarifa título pago Internet"},
    {23, "23-Tarifa título pago term. gerencial serviços"},
    {24, "24-Tarifa título pago Pág-Contas"},
    {25, "25-Tarifa título pago Fone Fácil"},
    {26, "26-Tarifa título Déb. Postagem"},
    {27, "27-Tarifa impressão de títulos pendentes"},
    {28, "28-Tarifa título pago BDN"},
    {29, "29-Tarifa título pago Term. Multi Funcao"},
    {30, "30-Impressão de títulos baixados"},
    {31, "31-Impressão de títulos pagos"},
    {32, "32-Tarifa título pago Pagfor"},
    {33, "33-Tarifa reg/pgto – guichê caixa"},
    {34, "34-Tarifa título pago retaguarda"},
    {35, "35-Tarifa título pago Subcentro"},
    {36, "36-Tarifa título pago Cartao de Credito"},
    {37, "37-Tarifa título pago Comp Eletrônica"},
    {38, "38-Tarifa título Baix. Pg. Cartorio"},
    {39, "39-Tarifa título baixado acerto BCO"},
    {40, "40-Baixa registro em duplicidade"},
    {41, "41-Tarifa título baixado decurso prazo"},
    {42, "42-Tarifa título baixado Judicialmente"},
    {43, "43-Tarifa título baixado via remessa"},
    {44, "44-Tarifa título baixado rastreamento"},
    {45, "45-Tarifa título baixado conf. Pedido"},
    {46, "46-Tarifa título baixado protestado"},
    {47, "47-Tarifa título baixado p/ devolucao"},
    {48, "48-Tarifa título baixado franco pagto"},
    {49, "49-Tarifa título baixado SUST/RET/CARTÓRIO"},
    {50, "50-Tarifa título baixado SUS/SEM/REM/CARTÓRIO"},
    {51, "51-Tarifa título transferido desconto"},
    {52, "52-Cobrado baixa manual"},
    {53, "53-Baixa por acerto cliente"},
    {54, "54-Tarifa baixa por contabilidade"},
    {55, "55-BIFAX"},
    {56, "56-Consulta informações via internet"},
    {57, "57-Arquivo retorno via internet"},
    {58, "58-Tarifa emissão Papeleta"},
    {59, "59-Tarifa fornec papeleta semi preenchida"},
    {60, "60-Acondicionador de papeletas (RPB)S"},
    {61, "61-Acond. De papelatas (RPB)s PERSONAL"},
    {62, "62-Papeleta formulário branco"},
    {63, "63-Formulário A4 serrilhado"},
    {64, "64-Fornecimento de softwares transmiss"},
    {65, "65-Fornecimento de softwares consulta"},
    {66, "66-Fornecimento Micro Completo"},
    {67, "67-Fornecimento MODEN"},
    {68, "68-Fornecimento de máquina FAX"},
    {69, "69-Fornecimento de maquinas oticas"},
    {70, "70-Fornecimento de Impressoras"},
    {71, "71-Reativação de título"},
    {72, "72-Alteração de produto negociado"},
    {73, "73-Tarifa emissao de contra recibo"},
    {74, "74-Tarifa emissao 2ª via papeleta"},
    {75, "75-Tarifa regravação arquivo retorno"},
    {76, "76-Arq. Títulos a vencer mensal"},
    {77, "77-Listagem auxiliar de crédito"},
    {78, "78-Tarifa cadastro cartela instrução permanente"},
    {79, "79-Canalização de Crédito"},
    {80, "80-Cadastro de Mensagem Fixa"},
    {81, "81-Tarifa reapresentação automática título"},
    {82, "82-Tarifa registro título déb. Automático"},
    {83, "83-Tarifa Rateio de Crédito"},
    {84, "84-Emissão papeleta sem valor"},
    {85, "85-Sem uso"},
    {86, "86-Cadastro de reembolso de diferença"},
    {87, "87-Relatório fluxo de pagto"},
    {88, "88-Emissão Extrato mov. Carteira"},
    {89, "89-Mensagem campo local de pagto"},
    {90, "90-Cadastro Concessionária serv. Publ."},
    {91, "91-Classif. Extrato Conta Corrente"},
    {92, "92-Contabilidade especial"},
    {93, "93-Realimentação pagto"},
    {94, "94-Repasse de Créditos"},
    {95, "95-Tarifa reg. pagto Banco Postal"},
    {96, "96-Tarifa reg. Pagto outras mídias"},
    {97, "97-Tarifa Reg/Pagto – Net Empresa"},
    {98, "98-Tarifa título pago vencido"},
    {99, "99-TR Tít. Baixado por decurso prazo"},
    {100, "100-Arquivo Retorno Antecipado"},
    {101, "101-Arq retorno Hora/Hora"},
    {102, "102-TR. Agendamento Déb Aut"},
    {103, "103-TR. Tentativa cons Déb Aut"},
    {104, "104-TR Crédito on-line"},
    {105, "105-TR. Agendamento rat. Crédito"},
    {106, "106-TR Emissão aviso rateio"},
    {107, "107-Extrato de protesto"},
    {110, "110-Tarifa reg/pagto Bradesco Expresso"},
};
// Numeric reasons of a confirmed entry. The letter-coded ones, P1 to P8, cannot be keys here
// because the key is a number; they are in kMotivosPix246.
const TCodigoTexto kMotivos246[] = {
    {0, "00-Ocorrencia aceita"},
    {1, "01-Codigo de banco inválido"},
    {4, "04-Cod. movimentacao nao permitido p/ a carteira"},
    {15, "15-Caracteristicas de Cobranca Imcompativeis"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {21, "21-Espécie do Título inválido"},
    {24, "24-Data da emissão inválida"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido para protesto não permitido para título"},
    {43, "43-Prazo para baixa e devolução inválido"},
    {45, "45-Nome do Pagador inválido"},
    {46, "46-Tipo/num. de inscrição do Pagador inválidos"},
    {47, "47-Endereço do Pagador não informado"},
    {48, "48-CEP invalido"},
    {50, "50-CEP referente a Banco correspondente"},
    {53, "53-Nº de inscrição do Beneficiário Final inválidos (CPF/CNPJ)"},
    {54, "54-Beneficiário Final não informado"},
    {67, "67-Débito automático agendado"},
    {68, "68-Débito não agendado - erro nos dados de remessa"},
    {69, "69-Débito não agendado - Pagador não consta no cadastro de autorizante"},
    {70, "70-Débito não agendado - Cedente não autorizado pelo Pagador"},
    {71, "71-Débito não agendado - Cedente não participa da modalidade de débito automático"},
    {72, "72-Débito não agendado - Código de moeda diferente de R$"},
    {73, "73-Débito não agendado - Data de vencimento inválida"},
    {75, "75-Débito não agendado - Tipo do número de inscrição do pagador debitado inválido"},
    {76, "76-Pagador Eletrônico DDA (NOVO)- Esse motivo somente será disponibilizado no arquivo retorno para as empresas cadastradas nessa condição"},
    {86, "86-Seu número do documento inválido"},
    {89, "89-Email pagador nao enviado - Titulo com debito automatico"},
    {90, "90-Email pagador nao enviado - Titulo com cobranca sem registro"},
};
const TCodigoTexto kMotivos247[] = {
    {2, "02-Codigo do registro detalhe invalido"},
    {3, "03-Codigo da Ocorrencia Invalida"},
    {4, "04-Codigo da Ocorrencia nao permitida para a carteira"},
    {5, "05-Codigo de Ocorrencia nao numerico"},
    {7, "Agencia\\Conta\\Digito invalido"},
    {8, "Nosso numero invalido"},
    {9, "Nosso numero duplicado"},
    {10, "Carteira invalida"},
    {13, "Idetificacao da emissao do boleto invalida"},
    {16, "Data de vencimento invalida"},
    {18, "Vencimento fora do prazo de operacao"},
    {20, "Valor do titulo invalido"},
    {21, "Especie do titulo invalida"},
    {22, "Especie nao permitida para a carteira"},
    {24, "Data de emissao invalida"},
    {28, "Codigo de desconto invalido"},
    {38, "Prazo para protesto invalido"},
    {44, "Agencia cedente nao prevista"},
    {45, "Nome cedente nao informado"},
    {46, "Tipo/numero inscricao pagador invalido"},
    {47, "Endereco pagador nao informado"},
    {48, "CEP invalido"},
    {50, "CEP irregular - Banco correspondente"},
    {63, "Entrada para titulo ja cadastrado"},
    {65, "Limite excedido"},
    {66, "Numero autorizacao inexistente"},
    {68, "Debito nao agendado - Erro nos dados da remessa"},
    {69, "Debito nao agendado - Pagador nao consta no cadastro de autorizante"},
    {70, "Debito nao agendado - Cedente nao autorizado pelo pagador"},
    {71, "Debito nao agendado - Cedente nao participa de debito automatico"},
    {72, "Debito nao agendado - Codigo de moeda diferente de R$"},
    {73, "Debito nao agendado - Data de vencimento invalida"},
    {74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"},
    {75, "Debito nao agendado - Tipo de numero de inscricao de debitado invalido"},
};

const TTabelaOcorrencias kOcorrencias{kComuns, k240, k400};

const TCodigoTexto kMotivos120[] = {{0, "00-Ocorrencia aceita"}, {10, "10=Baixa comandada pelo cliente"}};
const TCodigoTexto kMotivos174[] = {{81, "81-Tentativas esgotadas, baixado"},
                                    {82, "82-Tentativas esgotadas, pendente"},
                                    {83, "83-Cancelado pelo Pagador e Mantido Pendente, conforme negociação"},
                                    {84, "84-Cancelado pelo Pagador e baixado, conforme negociação"}};
const TCodigoTexto kMotivos192[] = {{48, "48-CEP invalido"}};
const TCodigoTexto kMotivos205[] = {
    {0, "00-Titulo pago com dinheiro"}, {15, "15-Titulo pago com cheque"}, {42, "42-Rateio nao efetuado"}};
const TCodigoTexto kMotivos206[] = {{0, "00-Pago com dinheiro"}, {15, "15-Pago com cheque"}};
const TCodigoTexto kMotivos217[] = {{78, "78-Pagador alega que faturamento e indevido"},
                                    {116, "116-Pagador aceita/reconhece o faturamento"}};

// The first two numbers are the first and last kind that a reason table serves. Kinds 206 and 207,
// payment after write-off and payment at the notary's office, share one table; the others have
// their own. A kind without a row has no numeric reason texts, so such reasons come out as Outros
// Motivos.
const TMotivosOcorrencia kMotivos[] = {
    {106, 106, kMotivos106}, {118, 118, kMotivos118}, {120, 120, kMotivos120}, {126, 126, kMotivos126},
    {137, 137, kMotivos137}, {173, 173, kMotivos173}, {174, 174, kMotivos174}, {192, 192, kMotivos192},
    {205, 205, kMotivos205}, {206, 207, kMotivos206}, {217, 217, kMotivos217}, {246, 246, kMotivos246},
    {247, 247, kMotivos247}};

// The PIX reasons, which are not numbers.
const char* const kMotivosPix246[] = {
    "P1-Registrado com QR CODE PIX",
    "P2-Registrado sem QR CODE PIX",
    "P3-Chave Pix Inválida",
    "P4-Chave Pix sem Cadastro no DICT",
    "P5-Chave Pix não Compatível CNPJ/CPF ou Agência/Conta Informada",
    "P6-Identificador (TXID) em Duplicidade",
    "P7-Identificador (TXID) Inválido ou Não Encontrado",
    "P8-Alteração Não Permitida - QR CODE concluído, removido pelo PSP ou removido pelo usuário recebedor"};

// Remittance codes of a kind: CNAB 240 and CNAB 400.
struct TRemessa {
    TREZoTipoOcorrencia tipo;
    const char* c240;
    const char* c400;
};
// Where just one format has a code of its own, the other column repeats the 01 that CodigoRemessa
// also returns for a kind without a row: kind 5 is 07 in CNAB 240 and 01 in CNAB 400, kind 20 is
// 01 and 23.
const TRemessa kRemessa[] = {
    {1, "02", "02"},  {3, "04", "04"},  {4, "05", "05"},  {5, "07", "01"},  {6, "08", "01"},  {7, "06", "06"},
    {9, "09", "09"},  {11, "10", "18"}, {12, "11", "19"}, {13, "13", "01"}, {14, "31", "01"}, {15, "01", "08"},
    {16, "01", "31"}, {17, "01", "07"}, {20, "01", "23"}, {21, "01", "24"}, {27, "01", "03"}, {38, "01", "20"},
    {51, "15", "01"}, {66, "45", "01"}, {67, "46", "01"}};

// Pairs of CNAB 400 code and kind, read in the opposite direction to kRemessa: kind 11 is written
// as 18 and 18 is read as 11. The two tables are kept separately, so a new code has to be entered
// in both to survive the way out and back.
const TCodigoTipo kTiposRemessa[] = {{2, 1},   {3, 27},  {4, 3},   {5, 4},   {6, 7},   {7, 17},
                                     {8, 15},  {9, 9},   {18, 11}, {19, 12}, {22, 19}, {23, 20},
                                     {24, 21}, {31, 16}, {68, 23}, {69, 24}};

// The reasons in the older words for payer and guarantor, where the layouts
// built on Bradesco's tables word them otherwise.
struct TMotivoTermoAntigo {
    TREZoTipoOcorrencia tipo;
    int codigo;
    const char* texto;
};
// Holds just the reasons whose wording differs; TextoMotivoTermosAntigos looks here first and
// falls through to the main tables. An entry is found by kind and code together, as 46 appears
// under kinds 106, 137, 246 and 247 with different texts.
const TMotivoTermoAntigo kMotivosTermosAntigos[] = {
    {106, 46, "46-Tipo/número de inscrição do sacado inválidos"},
    {106, 53, "53-Tipo/Número de inscrição do sacador/avalista inválidos"},
    {106, 54, "54-Sacador/avalista não informado"},
    {106, 88, "88-E-mail Sacado não lido no prazo 5 dias"},
    {106, 91, "91-E-mail sacado não recebido"},
    {126, 15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {137, 45, "45-Nome do Sacado não informado"},
    {137, 46, "46-Tipo/número de inscrição do Sacado inválidos"},
    {137, 47, "47-Endereço do Sacado não informado"},
    {137, 53, "53-Tipo de inscrição do sacador avalista inválidos"},
    {174, 83, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
    {174, 84, "84-Cancelado pelo sacado e baixado, conforme negociação"},
    {217, 78, "78-Sacado alega que faturamento e indevido"},
    {217, 116, "116-Sacado aceita/reconhece o faturamento"},
    {246, 45, "45-Nome do Sacado inválido"},
    {246, 46, "46-Tipo/num. de inscrição do Sacado inválidos"},
    {246, 47, "47-Endereço do Sacado não informado"},
    {246, 53, "53-Nº de inscrição do Sacador/avalista inválidos (CPF/CNPJ)"},
    {246, 54, "54-Sacador/avalista não informado"},
    {246, 69, "69-Débito não agendado - Sacado não consta no cadastro de autorizante"},
    {246, 70, "70-Débito não agendado - Cedente não autorizado pelo Sacado"},
    {246, 75, "75-Débito não agendado - Tipo do número de inscrição do sacado debitado inválido"},
    {246, 89, "89-Email sacado nao enviado - Titulo com debito automatico"},
    {246, 90, "90-Email sacado nao enviado - Titulo com cobranca sem registro"},
    {247, 46, "Tipo/numero inscricao sacado invalido"},
    {247, 47, "Endereco sacado nao informado"},
    {247, 69, "Debito nao agendado - Sacado nao consta no cadastro de autorizante"},
    {247, 70, "Debito nao agendado - Cedente nao autorizado pelo sacado"},
};

}  // namespace

TREZoBancoBradesco::TREZoBancoBradesco(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 237;
    Digito = 2;
    Nome = "BRADESCO";
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    LayoutVersaoArquivo = 84;
    LayoutVersaoLote = 42;
    DensidadeGravacao = "06250";
    IdentificacaoSistema = "MX";
    CodigosMoraAceitos = "123";
    MultiplicadorFinal = 7;
}

// ---- Nosso número, free field, printed fields ---------------------------------------------

std::string TREZoBancoBradesco::GetDigitoCalculado() {
    // A remainder of 1 would make the digit 11 - 1 = 10, two characters for a one-character
    // column, so the letter P stands for it. The method calculates nothing: it reads what the last
    // calculation left in CalcDigito.
    return CalcDigito.ModuloFinal() == 1 ? "P" : std::to_string(CalcDigito.DigitoFinal());
}

std::string TREZoBancoBradesco::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    // The inherited call is made for the state it leaves in CalcDigito; its return value is
    // ignored and the digit is read again by the rule above, which can give P.
    TREZoBancoClass::CalcularDigitoNossoNumero(t);
    return GetDigitoCalculado();
}

// The 25 digits are agency (4), carteira (2), nosso número (11), account (7) and a closing 0.
// Agency 1234, carteira 09, nosso número 00000000001 and account 12345 give 1234 09 00000000001
// 0012345 0. The account is padded to 7 and then cut to its last 7 digits, so a longer one loses
// its leading digits instead of shifting the rest.
std::string TREZoBancoBradesco::MontarCampoLivre(TREZoTitulo& t) {
    const std::string conta = ZT(rtl::SomenteNumeros(Cedente().GetConta()), 7);
    return CampoLivreConferido(ZT(rtl::SomenteNumeros(Cedente().GetAgencia()), 4) + t.GetCarteira() +
                                   t.GetNossoNumero() + conta.substr(conta.size() - 7) + "0",
                               t);
}

std::string TREZoBancoBradesco::MontarCampoNossoNumero(TREZoTitulo& t) {
    return t.GetCarteira() + "/" + t.GetNossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

// Decides which nosso número the CNAB 400 records show. When the bank issues the boleto and the
// title has none yet (empty or just zeros), the field becomes zeros with digit 0; a number already
// present is kept with its calculated digit. When the bank does not issue it, the title's number
// goes out as it is, and an empty one gets digit 0 without a calculation.
void TREZoBancoBradesco::ObterNossoNumeroEDigito(TREZoTitulo& t, std::string& nossoNumero, std::string& digito) {
    nossoNumero = "0";
    digito = "0";
    const std::string nn = t.GetNossoNumero();
    if (Cedente().ResponEmissao == tbBancoEmite) {
        if (!nn.empty() && nn.find_first_not_of('0') != std::string::npos) {
            nossoNumero = nn;
            digito = CalcularDigitoNossoNumero(t);
        } else {
            nossoNumero = std::string(
                static_cast<size_t>(CalcularTamanhoMaximoNossoNumero(t.GetCarteira(), nn, {})), '0');
        }
        return;
    }
    nossoNumero = nn;
    digito = nn.empty() ? "0" : CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoBradesco::GetCodigoCedente() { return Cedente().Convenio; }

rtl::Currency TREZoBancoBradesco::PercentualMultaRemessa(TREZoTitulo& t) { return TaxaMultaTitulo(t); }

// The CNAB 400 record carries interest as an amount per day, so other forms are converted with a
// month of 30 days. On a title of 1000.00, a monthly rate of 3 gives 3 x 1000 / 3000 = 1.00, a
// monthly amount of 30.00 gives 30 / 30 = 1.00 and a daily rate of 0.1 gives 0.1 x 1000 / 100 =
// 1.00. Kinds outside these four give zero.
rtl::Currency TREZoBancoBradesco::MoraDiaria(TREZoTitulo& t) {
    const rtl::Currency v = t.ValorMoraJuros, d = t.GetValorDocumento();
    switch (t.CodigoMoraJuros) {
    case VALOR_POR_DIA: return v;
    case TAXA_MENSAL: return v * d / 3000;
    case VALOR_MENSAL: return v / 30;
    case TAXA_DIARIA: return v * d / 100;
    default: return rtl::Currency();
    }
}

// ---- CNAB 400 ------------------------------------------------------------------------------

std::string TREZoBancoBradesco::camposNossoNumero(TREZoTitulo& t) {
    // The result is 12 characters, 11 of number and 1 of digit, which the type 1, 2 and 7 records
    // insert unchanged, so the three agree on the title.
    std::string nn, digito;
    ObterNossoNumeroEDigito(t, nn, digito);
    return NumeroEm(nn, 11) + ZT(digito, 1);
}

// Builds the main CNAB 400 record by appending fields in column order, so a field of the wrong
// width moves what follows. Landmarks for checking: SeuNumero starts at 38, nosso número at 71,
// the movement code at 109, the due date at 121, daily interest at 161, the payer's name at 235,
// the 60-character block at 335 and the sequence number at 395.
std::string TREZoBancoBradesco::RegistroTipo1(TREZoTitulo& t, int sequencia) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const std::string nossoNumero = camposNossoNumero(t);
    const int64_t multaCampo = CemVezes(PercentualMultaRemessa(t));
    // The rate is in hundredths and the column has 4 digits: 2.00% becomes 0200 and 99.99% is the
    // highest that fits. 100% would be 10000, so the title is refused, with its number in the
    // message, before a record is built.
    if (!CabeNoCampo(multaCampo, 4))
        throw EREZoBoleto("[" + t.GetNossoNumero() + "] Percentual de multa excede o máximo permitido");
    // A date before 2000 counts as no discount date and becomes 0; the column has a two-digit year
    // and could not show the century.
    const rtl::TDateTime desconto = t.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? t.DataDesconto : 0;
    const std::string docAvalista = rtl::SomenteNumeros(av.CNPJCPF);
    // This block has room for one thing: the guarantor's document (15), two blanks and name (43),
    // 60 in total, or else the title's first message. The document decides, so a guarantor given
    // by name alone leaves the block to the message.
    TRegistroCNAB campo60(60);
    if (!docAvalista.empty())
        campo60.ZT(docAvalista, 15).Brancos(2).X(av.NomeAvalista, 43);
    else
        campo60.X(t.Mensagem().Count() > 0 ? t.Mensagem()[0] : std::string(), 60);


    TRegistroCNAB r(444);
    r.L("1").Zeros(19).L("0").Z(Inteiro(t.GetCarteira()), 3).Z(InteiroDeDigitos(c.GetAgencia()), 5);
    r.Z(InteiroDeDigitos(c.GetConta()), 7).L(rtl::Trim(c.ContaDigito).empty() ? "0" : rtl::Trim(c.ContaDigito).substr(0, 1));
    r.X(t.SeuNumero, 25).L("000").L(t.PercentualMulta > 0 ? "2" : "0").Z(multaCampo, 4).L(nossoNumero);
    r.Valor(t.ValorDescontoPorDia, 10).L(GetCodigoEmissaoBoleto(t)).Brancos(1).Brancos(10).Brancos(1).L("2");
    r.Brancos(2).ZT(TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo), 2).X(t.NumeroDocumento, 10);
    r.Data(t.GetVencimento(), false).Valor(t.GetValorDocumento(), 13).Zeros(8).X(GetCodigoEspecieDocumento(t), 2);
    r.L("N").Data(t.DataDocumento, false).X(MontarInstrucoesProtesto(t), 4).Valor(MoraDiaria(t), 13);
    r.Data(desconto, false).Valor(t.ValorDesconto, 13).Valor(t.ValorIOF, 13).Valor(t.ValorAbatimento, 13);
    r.ZT(GetTipoInscricaoSacado(t), 2).ZT(rtl::SomenteNumeros(s.CNPJCPF), 14).X(s.NomeSacado, 40);
    r.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40) + " " + s.Bairro, 40);
    // The payer's 12-character message field: the payer model has none.
    r.Brancos(12).X(rtl::SomenteNumeros(s.CEP), 8).L(campo60.Texto()).Z(sequencia, 6);
    // Just the first invoice of the list is sent, in columns 401 to 444; without invoices the
    // record ends at 400.
    if (!t.ListaDadosNFe.empty()) r.X(t.ListaDadosNFe[0].ChaveNFe, 44);
    return MaiusculasLatin1(std::move(r.Texto()));
}

// Appends one to three records for a title. The list already holds what was written before, so its
// size plus 1 is the next sequence number: after a lone header, the detail is 2, the message
// record 3 and the guarantor record 4. Each record has to be appended before the next is built,
// otherwise two would get the same number.
void TREZoBancoBradesco::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacadoAvalista& av = t.Sacado().SacadoAvalista();
    const std::string nossoNumero = camposNossoNumero(t);
    linhas.push_back(RegistroTipo1(t, static_cast<int>(linhas.size()) + 1));

    // The size goes in without the 1, as the callee adds it. An empty result means that no type 2
    // record is due, and no number is used up.
    std::string m = GerarRegistroMensagens400(t, static_cast<int>(linhas.size()));
    if (!m.empty()) linhas.push_back(std::move(m));

    // The guarantor's name decides here, not the document. This record carries the address; the
    // name has its place in the type 1 record.
    if (!av.NomeAvalista.empty()) {
        TRegistroCNAB g(400);
        g.L("7").X(rtl::Trim(av.Logradouro + " " + av.Numero + " " + av.Bairro), 45);
        g.L(EsquerdaZeros(rtl::SomenteNumeros(av.CEP), 8)).X(av.Cidade, 20).X(av.UF, 2).Brancos(290);
        g.ZT(t.GetCarteira(), 3).ZT(rtl::SomenteNumeros(c.GetAgencia()), 5).ZT(rtl::SomenteNumeros(c.GetConta()), 7);
        g.X(c.ContaDigito, 1).L(nossoNumero).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
        linhas.push_back(MaiusculasLatin1(std::move(g.Texto())));
    }
}

// A separate step so that a layout can change how messages are written: TREZoBancoBocomBBM
// overrides it and keeps the accents. Here ção becomes CAO.
std::string TREZoBancoBradesco::LinhaMensagem400(const std::string& linha) {
    return rtl::UpperCase(rtl::RemoveAccents(linha));
}

std::string TREZoBancoBradesco::GerarRegistroMensagens400(TREZoTitulo& t, int numeroRegistro) {
    // The first message has its place in the type 1 record, so a title with one message or none
    // needs no record here. The record takes the second to the fifth, at index 1 to 4; missing
    // ones become blanks and later ones are not sent.
    if (t.Mensagem().Count() <= 1) return {};
    const TREZoCedente& c = Cedente();
    // The messages go into the record upper-cased without accents; the
    // title keeps its own text.
    auto linha = [&](int i) { return i < t.Mensagem().Count() ? LinhaMensagem400(t.Mensagem()[i]) : std::string(); };
    TRegistroCNAB r(400);
    r.L("2").X(linha(1), 80).X(linha(2), 80).X(linha(3), 80).X(linha(4), 80);
    r.Data(t.DataDesconto2, false).Valor(t.ValorDesconto2, 13).Data(t.DataDesconto3, false).Valor(t.ValorDesconto3, 13);
    r.Brancos(7).Z(Inteiro(t.GetCarteira()), 3).ZT(rtl::SomenteNumeros(c.GetAgencia()), 5);
    r.ZT(rtl::SomenteNumeros(c.GetConta()), 7).X(c.ContaDigito, 1).L(camposNossoNumero(t)).Z(numeroRegistro + 1, 6);
    return MaiusculasLatin1(std::move(r.Texto()));
}

// ---- CNAB 240 ------------------------------------------------------------------------------

TRegistroCNAB TREZoBancoBradesco::InicioSegmento240(const char* nome, int sequencia, TREZoTitulo& t) {
    // These 17 columns open segments P, Q and R alike: bank, batch 0001, record type 3, sequence
    // in the batch, segment letter, a blank and the movement code. Callers go on appending from
    // column 18.
    TRegistroCNAB r(240);
    r.Z(Numero, 3).L("0001").L("3");
    r.L(ContagemEm(sequencia, 5, "Quantidade de registros do lote excede o máximo permitido"));
    r.L(nome).Brancos(1).ZT(TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo), 2);
    return r;
}

// Fills columns 18 to 240 of segment P in order: account and nosso número, due date and amount,
// then interest, discount, protest and write-off. The day counts are worked out first, so one that
// is too large raises its error before the segment is begun.
std::string TREZoBancoBradesco::SegmentoP240(TREZoTitulo& t, int sequencia) {
    const TREZoCedente& c = Cedente();
    const rtl::TDateTime venc = t.GetVencimento();
    const std::string digito = CalcularDigitoNossoNumero(t);
    const std::string responsavel = GetCodigoResponsavelEmissao();
    // Protest needs both a date and a positive number of days; if either is missing, the segment
    // carries code 3 and 00 days.
    const bool protesto = t.GetDataProtesto() > 0 && t.GetDiasDeProtesto() > 0;
    const std::string diasProtesto =
        protesto ? ContagemEm(t.GetDiasDeProtesto(), 2, MensagemDiasExcedidos(t.GetNossoNumero(), "protesto")) : "00";
    // Write-off counts from the due date and must lie after it. Due on 10 May with write-off on 9
    // June gives code 1 and 030; a write-off on the due date itself gives code 2 and 000. Above
    // 999 days the title is refused.
    const bool baixa = t.DataBaixa > 0 && t.DataBaixa > venc;
    const std::string diasBaixa =
        baixa ? ContagemEm(rtl::DaysBetween(venc, t.DataBaixa), 3, MensagemDiasExcedidos(t.GetNossoNumero(), "baixa"))
              : "000";
    TRegistroCNAB p = InicioSegmento240("P", sequencia, t);
    p.ZT(rtl::SomenteNumeros(c.GetAgencia()), 5).L(c.AgenciaDigito.empty() ? "0" : c.AgenciaDigito.substr(0, 1));
    p.ZT(rtl::SomenteNumeros(c.GetConta()), 12).ZT(c.ContaDigito, 1).Brancos(1).ZT(t.GetCarteira(), 3).Zeros(5);
    p.L(NumeroEm(t.GetNossoNumero(), 11)).L(digito.empty() ? "0" : digito.substr(0, 1));
    p.ZT(GetCodigoCaracteristicaTitulo(t), 1).L("1").L("1").ZT(responsavel, 1).ZT(responsavel, 1);
    p.X(t.NumeroDocumento, 15).Data(venc, true).Valor(t.GetValorDocumento(), 15).Zeros(5).L("0");
    p.X(GetCodigoEspecieDocumento(t), 2).X(GetCodigoAceite(t), 1).Data(t.DataDocumento, true);
    p.ZT(GetCodigoMora(t), 1).L(FormatarDataMoraJuros(t, "ddmmyyyy")).Valor(t.ValorMoraJuros > 0 ? t.ValorMoraJuros : rtl::Currency(), 15);
    p.ZT(GetCodigoDesconto(t), 1).L(FormatarDataDesconto(t, "ddmmyyyy"));
    p.Valor(t.ValorDesconto > rtl::Currency() ? t.ValorDesconto : rtl::Currency(), 15).Valor(t.ValorIOF, 15);
    p.Valor(t.ValorAbatimento, 15).X(t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero, 25);
    p.L(protesto ? GetTipoDiasProtesto(t) : "3").L(diasProtesto).L(baixa ? "1" : "2").L(diasBaixa).L("09").Zeros(10);
    p.Brancos(1);
    return std::move(p.Texto());
}

// QtdRegsLote goes up once for each segment, just before it is written, so it is both the sequence
// number and the running count of the batch. Segments come in the order P, Q, R and are joined by
// line breaks, with none at the end, so one string holds two or three records.
std::string TREZoBancoBradesco::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    std::string r = SegmentoP240(t, ++QtdRegsLote);

    TRegistroCNAB q = InicioSegmento240("Q", ++QtdRegsLote, t);
    q.L(s.Pessoa == pJuridica ? "2" : "1").ZT(rtl::SomenteNumeros(s.CNPJCPF), 15).X(s.NomeSacado, 40);
    q.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40) + " " + s.Bairro, 40).X(s.Bairro, 15);
    q.ZT(rtl::SomenteNumeros(s.CEP), 8).X(s.Cidade, 15).X(s.UF, 2).L("0").ZT(rtl::SomenteNumeros(av.CNPJCPF), 15);
    q.X(av.NomeAvalista, 40).L("000").Brancos(20).Brancos(8);
    r += "\r\n" + q.Texto();

    // Segment R exists for the second and third discounts and the fine; with none of them it is
    // left out and uses no number.
    if (t.TipoDesconto2 != 0 || t.TipoDesconto3 != 0 || t.PercentualMulta > 0) {
        auto desconto = [&](TRegistroCNAB& g, uint8_t tipo, rtl::TDateTime data, rtl::Currency valor) {
            // Type 0 means no discount: date and amount are then zero even if the title still
            // holds values. A negative amount goes out as zero too.
            g.L(TipoDescontoToCodigo(tipo)).Data(tipo != 0 ? data : 0, true);
            g.Valor(tipo != 0 && valor > rtl::Currency() ? valor : rtl::Currency(), 15);
        };
        TRegistroCNAB g = InicioSegmento240("R", ++QtdRegsLote, t);
        desconto(g, t.TipoDesconto2, t.DataDesconto2, t.ValorDesconto2);
        desconto(g, t.TipoDesconto3, t.DataDesconto3, t.ValorDesconto3);
        MultaSegmentoR240(g, t);
        g.Brancos(10).Brancos(28).Zeros(8).Brancos(4).Brancos(40);
        g.Brancos(20).Zeros(8).Zeros(3).Zeros(5).Brancos(1).Zeros(12).Brancos(1).Brancos(1).L("3").Brancos(9);
        r += "\r\n" + g.Texto();
    }
    return r;
}

// Writes 24 columns: code, 8-digit date and 15-digit value. The value is a percentage with code 2,
// so 2% goes as 200 in hundredths. Without a date of its own the fine starts on the day after the
// due date; without a fine, code, date and value are zero. A replacement must keep the width,
// since fixed fields follow.
void TREZoBancoBradesco::MultaSegmentoR240(TRegistroCNAB& g, TREZoTitulo& t) {
    const bool multa = t.PercentualMulta > 0;
    g.L(multa ? "2" : "0").Data(multa ? (t.DataMulta > 0 ? t.DataMulta : t.GetVencimento() + 1) : 0, true);
    g.Valor(multa ? t.PercentualMulta : rtl::Currency(), 15);
}

// ---- Return --------------------------------------------------------------------------------

void TREZoBancoBradesco::LerRetorno400(const TLinhasRetorno& linhas) {
    // Puts the old length back when the method is left, also by an exception from the inherited
    // reader. The old value is taken before it is changed; a leftover 12 would alter how later
    // work with this layout object handles the nosso número.
    struct Restaurar {
        TREZoBancoClass& l;
        int tamanho;
        ~Restaurar() { l.TamanhoMaximoNossoNum = tamanho; }
    } restaurar{*this, TamanhoMaximoNossoNum};
    // One more than the usual 11, which makes room for the check digit behind the number.
    if (Boleto().LerNossoNumeroCompleto) TamanhoMaximoNossoNum = 12;
    TREZoBancoClass::LerRetorno400(linhas);
}

// Columns 29 to 105 hold the address of the QR code and 106 to 140 its identifier. Both are
// needed; if either is blank, the title's QR code is left as it was.
void TREZoBancoBradesco::LerPIXRetorno(TREZoTitulo& t, const std::string& linha) {
    const std::string url = rtl::Trim(Sub(linha, 29, 105));
    const std::string txid = rtl::Trim(Sub(linha, 106, 140));
    if (!url.empty() && !txid.empty()) t.GetQrCode().GerarQrCodeDinamico(url, txid, t);
}

// ---- Code tables ------------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoBradesco::CodOcorrenciaToTipo(int codigo) {
    // Code 15 shows why the layout matters: 117 in CNAB 240, 207 in CNAB 400. A code without a row
    // becomes the general kind for other occurrences instead of an error.
    TREZoTipoOcorrencia tipo;
    return kOcorrencias.Tipo(Boleto().LayoutRemessa, codigo, tipo) ? tipo : oc::toRetornoOutrasOcorrencias;
}

// A kind without a row becomes 02, the code of a confirmed entry; found codes are padded, so 9
// gives 09.
std::string TREZoBancoBradesco::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    int codigo;
    return kOcorrencias.Codigo(Boleto().LayoutRemessa, tipo, codigo) ? ZN(codigo, 2) : "02";
}

// Goes from kind to code and from code to text, so a kind without a row gets the text of 02. The
// first step runs through an overridable method and needs a numeric string: a layout whose
// TipoOcorrenciaToCod may return an empty one, as Bocom BBM does, has to replace this method as
// well.
std::string TREZoBancoBradesco::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    const char* t = kOcorrencias.Texto(Boleto().LayoutRemessa, rtl::StrToInt(TipoOcorrenciaToCod(tipo)));
    return t ? t : "";
}

// Tries the PIX reasons first, then the numeric tables, then a generic text. For kind 120, reason
// 00 finds 00-Ocorrencia aceita; P1 with that kind is no number and ends as P1 - Outros Motivos.
// The generic text repeats the reason as it was passed in, without the trimming and upper case
// used for the search.
std::string TREZoBancoBradesco::CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) {
    const std::string m = rtl::UpperCase(rtl::Trim(motivo));
    if (m.size() == 2 && m[0] == 'P' && m[1] >= '1' && m[1] <= '8') {
        // The digit after P is turned into an index: P3 is '3' - '1' = 2, the third text. The
        // range test above keeps it within the eight entries.
        if (tipo == 246) return kMotivosPix246[m[1] - '1'];
        if (m == "P8" && (tipo == 91 || tipo == 92 || tipo == 295))
            return "P8-Alteração não Permitida - QR CODE Pago ou Cancelado";
    }
    int64_t n;
    // 999 stands for a reason that is no number, such as an empty one; none of the tables above
    // has that code, so the search finds nothing.
    const int codigo = rtl::TryStrToInt64(m, n) ? static_cast<int>(n) : 999;
    if (const char* t = TextoMotivo(tipo, codigo)) return t;
    return motivo + " - Outros Motivos";
}

TREZoTipoOcorrencia TREZoBancoBradesco::CodOcorrenciaRemessaToTipo(int codigo) { return TipoDaRemessa(codigo); }

// The format is a parameter, so a layout can ask for the codes of one format whatever the boleto
// is set to. Kind 11 gives 10 for c240 and 18 for anything else. A kind without a row goes out as
// 01.
std::string TREZoBancoBradesco::CodigoRemessa(TREZoTipoOcorrencia tipo, TREZoLayoutRemessa formato) {
    for (const auto& e : kRemessa)
        if (e.tipo == tipo) return formato == c240 ? e.c240 : e.c400;
    return "01";
}

std::string TREZoBancoBradesco::TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) {
    return CodigoRemessa(tipo, Boleto().LayoutRemessa);
}

const TTabelaOcorrencias& TREZoBancoBradesco::TabelaOcorrencias() { return kOcorrencias; }

// The layout is not consulted: codes are read with their CNAB 400 meaning in either format. An
// unknown code counts as a registration.
TREZoTipoOcorrencia TREZoBancoBradesco::TipoDaRemessa(int codigo) {
    return TipoDoCodigo(kTiposRemessa, codigo, oc::toRemessaRegistrar);
}

// Looks in the CNAB 400 texts even when the boleto is set to CNAB 240; an unknown code gives null,
// so callers must test the result.
const char* TREZoBancoBradesco::TextoRetorno400(int codigo) { return kOcorrencias.Texto(c400, codigo); }

const char* TREZoBancoBradesco::TextoMotivo(TREZoTipoOcorrencia tipo, int codigo) {
    return BuscarMotivo(kMotivos, tipo, codigo);
}

// Reason 76, about electronic payers, is withheld for confirmed entries, so a caller gets null and
// can treat it as unknown. Other reasons go on to the older wording.
const char* TREZoBancoBradesco::TextoMotivoSemDDA(TREZoTipoOcorrencia tipo, int codigo) {
    return tipo == oc::toRetornoRegistroConfirmado && codigo == 76 ? nullptr : TextoMotivoTermosAntigos(tipo, codigo);
}

// An older text wins over the current one: kind 137 with 45 gives 45-Nome do Sacado não informado,
// while 137 with 48 is not in that list and gives 48-CEP Inválido from the main tables.
const char* TREZoBancoBradesco::TextoMotivoTermosAntigos(TREZoTipoOcorrencia tipo, int codigo) {
    for (const auto& m : kMotivosTermosAntigos)
        if (m.tipo == tipo && m.codigo == codigo) return m.texto;
    return TextoMotivo(tipo, codigo);
}

}  // namespace quarv::boleto
