/*
 * Builds CNAB 400 collection remittances in Bradesco's layout (number 237) and reads the matching
 * returns, and also makes a title's bar code, its printed nosso número and the texts of its codes.
 * The sizes and Numero set in the constructor shape the account block, the header, the bar code
 * and the bank check on a return. In a remittance the list of lines is the shared state: header
 * first, then titles, then trailer, with titles and trailer numbering themselves from the list's
 * size. A return is checked against the cedente before its lines become titles; their occurrences
 * go through Bradesco's table and their reasons through the tables below. CNAB 240 title records
 * throw here, so a subclass has to override that method to write them.
 */
#include "payments/boleto/banks/REZoBancoCresolSCRS.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoBradesco.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// ---- Reasons --------------------------------------------------------------------------------
// A code of letters is compared as text; any other is read as a number.

struct TMotivoTextoCresolSCRS {
    // Whether the first character is a digit decides how the code is matched, so a numeric code
    // also matches without its leading zero.
    const char* codigo;
    // Returned to the caller unchanged, so the code printed in front of the text is part of this
    // string and is not added later.
    const char* texto;
};
// Ties occurrence types to the reason list they share. Both members only refer to their data: the
// span to a named array, the initializer_list to an array that lives as long as the
// brace-initialised group. Keep groups static and built in place; a copy does not extend that
// lifetime.
struct TGrupoMotivosCresolSCRS {
    std::initializer_list<int> tipos;
    std::span<const TMotivoTextoCresolSCRS> motivos;
};

// toRetornoAbatimentoCancelado
const TMotivoTextoCresolSCRS kMotivos0CresolSCRS[] = {
    {"00", "00-Ocorrência aceita, abatimento cancelado"},
};
// toRetornoAbatimentoConcedido
const TMotivoTextoCresolSCRS kMotivos1CresolSCRS[] = {
    {"00", "00-Ocorrência aceita, abatimento concedido"},
};
// toRetornoAlteracaoDadosRejeitada, toRetornoAlteracaoOutrosDadosRejeitados, toRetornoInstrucaoRejeitada, toRetornoComandoRecusado, toRetornoRegistroConfirmado, toRetornoRegistroRecusado
const TMotivoTextoCresolSCRS kMotivos2CresolSCRS[] = {
    {"A1", "A1-Rejeição da alteração do número controle do participante"},
    {"A2", "A2-Rejeição da alteração dos dados do sacado"},
    {"A3", "A3-Rejeição da alteração dos dados do sacador/avalista"},
    {"A4", "A4-Sacado DDA"},
    {"A5", "A5-Registro Rejeitado - Título já Liquidado"},
    {"A6", "A6-Código do Convenente Inválido ou Encerrado"},
    {"A7", "A7-Título se já encontra na situação Pretendida"},
    {"A8", "A8-Valor do Abatimento inválido para cancelamento"},
    {"A9", "A9-Não autoriza pagamento parcial"},
    {"B1", "B1-Autoriza recebimento parcial"},
    {"00", "00-Ocorrência aceita, entrada confirmada"},
    {"01", "01-Código do Banco Inválido"},
    {"02", "02-Código do Registro Detalhe Inválido"},
    {"03", "03-Código do Segmento Inválido"},
    {"04", "04-Código de Movimento Não Permitido para Carteira"},
    {"05", "05-Código de Movimento Inválido"},
    {"06", "06-Tipo/Número de Inscrição do Cedente Inválidos"},
    {"07", "07-Agência/Conta/DV Inválido"},
    {"08", "08-Nosso Número Inválido"},
    {"09", "09-Nosso Número Duplicado"},
    {"10", "10-Carteira Inválida"},
    {"11", "11-Forma de Cadastramento do Título Inválido"},
    {"12", "12-Tipo de Documento Inválido"},
    {"13", "13-Identificação de Emissão do Bloqueto Inválida"},
    {"14", "14-Identificação da Distribuição do Bloqueto Inválida"},
    {"15", "15-Características da Cobrança Incompatíveis"},
    {"16", "16-Data de Vencimento Inválida"},
    {"17", "17-Data de Vencimento Anterior a Data de Emissão"},
    {"18", "18-Vencimento Fora do Prazo de Operação"},
    {"19", "19-Título a Cargo de Bancos Correspondentes com Vencimento Inferior a XX Dias"},
    {"20", "20-Valor do Título Inválido"},
    {"21", "21-Espécie do Título Inválida"},
    {"22", "22-Espécie do Título Não Permitida para a Carteira"},
    {"23", "23-Aceite Inválido"},
    {"24", "24-Data de Emissão Inválida"},
    {"25", "25-Data da Emissão Posterior a Data de Entrada"},
    {"26", "26-Código de Juros de Mora Inválido"},
    {"27", "27-Valor/Taxa de Juros de Mora Inválido"},
    {"28", "28-Código do Desconto Inválido"},
    {"29", "29-Valor do Desconto Maior ou Igual ao Valor do Título"},
    {"30", "30-Desconto a Conceder Não Confere"},
    {"31", "31-Concessão de Desconto - Já Existe Desconto Anterior"},
    {"32", "32-Valor do IOF Inválido"},
    {"33", "33-Valor do Abatimento Inválido"},
    {"34", "34-Valor do Abatimento Maior ou Igual ao Valor do Título"},
    {"35", "35-Valor a Conceder Não Confere"},
    {"36", "36-Concessão de Abatimento - Já Existe Abatimento Anterior"},
    {"37", "37-Código para Protesto Inválido"},
    {"38", "38-Prazo para Protesto Inválido"},
    {"39", "39-Pedido de Protesto Não Permitido para o Título"},
    {"40", "40-Título com Ordem de Protesto Emitida"},
    {"41", "41-Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto"},
    {"42", "42-Código para Baixa/Devolução Inválido"},
    {"43", "43-Prazo para Baixa/Devolução Inválida"},
    {"44", "44-Código da Moeda Inválido"},
    {"45", "45-Nome do Sacado Não Informado"},
    {"46", "46-Tipo/Número de Inscrição do Sacado Inválido"},
    {"47", "47-Endereço do Sacado Não Informado"},
    {"48", "48-CEP Inválido"},
    {"49", "49-CEP Sem Praça de Cobrança (Não Localizado)"},
    {"50", "50-CEP Referente a um Banco Correspondente"},
    {"51", "51-CEP imcompatível com a Unidade da Federação"},
    {"52", "52-Registro de Título já liquidado Cart. 17"},
    {"53", "53-Tipo/Número de Inscrição do Sacador/Avalista Inválidos"},
    {"54", "54-Sacador/Avalista Não Informado"},
    {"55", "55-Nosso Número no Banco Correspondente Não Informado"},
    {"56", "56-Código do Banco Correspondente Não Informado"},
    {"57", "57-Código da Multa Inválido"},
    {"58", "58-Data da Multa Inválida"},
    {"59", "59-Valor/Percentual da Multa Inválido"},
    {"60", "60-Movimento para Título Não Cadastrado"},
    {"61", "61-Alteração da Agência Cobradora/DV Inválida"},
    {"62", "62-Tipo de Impressão Inválido"},
    {"63", "63-Entrada para Título já Cadastrado"},
    {"64", "64-Número da Linha Inválido"},
    {"65", "65-Código do Banco para Débito Inválido"},
    {"66", "66-Agência/Conta/DV para Débito Inválido"},
    {"67", "67-Dados para Débito incompatível com a Identificação da Emissão do Bloqueto"},
    {"68", "68-Débito Automático Agendado"},
    {"69", "69-Débito Não Agendado - Erro nos Dados da Remessa"},
    {"70", "70-Débito Não Agendado - Sacado Não Consta do Cadastro de Autorizante"},
    {"71", "71-Débito Não Agendado - Cedente Não Autorizado pelo Sacado"},
    {"72", "72-Débito Não Agendado - Cedente Não Participa da Modalidade Débito Automático"},
    {"73", "73-Débito Não Agendado - Código de Moeda Diferente de Reao (R$)"},
    {"74", "74-Débito Não Agendado - Data Vencimento Inválida"},
    {"75", "75-Débito Não Agendado, Conforme seu Pedido, Título Não Registrado"},
    {"76", "76-Débito Não Agendado, Tipo/Num. Inscrição do Debitado, Inválido"},
    {"77", "77-Transferência para Desconto Não Permitida para a Cateira do Título"},
    {"78", "78-Data Inferior ou Igual ao Vencimento para Débito Automático"},
    {"79", "79-Data Juros de Mora Inválido"},
    {"80", "80-Data do Desconto Inválida"},
    {"81", "81-Tentativas de Débito Esgotadas - Baixado"},
    {"82", "82-Tentativas de Débito Esgotadas - Pendente"},
    {"83", "83-Limite Excedido"},
    {"84", "84-Número Autorização Inexistente"},
    {"85", "85-Título com Pagamento Vinculado"},
    {"86", "86-Seu Número Inválido"},
    {"87", "87-e-mail/SMS enviado"},
    {"88", "88-e-mail Lido"},
    {"89", "89-e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto"},
    {"90", "90-e-mail devolvido - caixa postal cheia"},
    {"91", "91-e-mail/número do celular do sacado não informado"},
    {"92", "92-Sacado optante por Bloqueto Eletrônico - e-mail não enviado"},
    {"93", "93-Código para emissão de bloqueto não permite envio de e-mail"},
    {"94", "94-Código da Carteira inválido para envio e-mail"},
    {"95", "95-Contrato não permite o envio de e-mail"},
    {"96", "96-Número de contrato inválido"},
    {"97", "97-Rejeição da alteração do prazo limite de recebimento"},
    {"98", "98-Rejeição de dispensa de prazo limite de recebimento"},
    {"99", "99-Rejeição da alteração do número do título dado pelo cedente"},
};
// toRetornoBaixadoConformeInstrucoesAgencia
const TMotivoTextoCresolSCRS kMotivos3CresolSCRS[] = {
    {"00", "00-Baixado conforme instrucoes na agencia"},
    {"14", "14-Titulo protestado"},
    {"15", "15-Titulo excluido"},
    {"16", "16-Titulo baixado pelo banco por decurso de prazo"},
    {"20", "20-Titulo baixado e transferido para desconto"},
};
// toRetornoBaixadoAutomaticamenteArquivo, toRetornoLiquidado, toRetornoLiquidadoAposBaixaOuNaoRegistro
const TMotivoTextoCresolSCRS kMotivos4CresolSCRS[] = {
    {"00", "00-Ocorrência aceita, liquidação normal"},
    {"01", "01-Por Saldo"},
    {"02", "02-Por Conta"},
    {"03", "03-Liquidação no Guichê de Caixa em Dinheiro"},
    {"04", "04-Compensação Eletrônica"},
    {"05", "05-Compensação Convencional"},
    {"06", "06-Por Meio Eletrônico"},
    {"07", "07-Após Feriado Local"},
    {"08", "08-Em Cartório"},
    {"09", "09-Comandada Banco"},
    {"10", "10-Comandada Cliente Arquivo"},
    {"11", "11-Comandada Cliente On-line"},
    {"12", "12-Decurso Prazo - Cliente"},
    {"13", "13-Decurso Prazo - Banco"},
    {"14", "14-Protestado"},
    {"15", "15-Título Excluído"},
    {"30", "30-Liquidação no Guichê de Caixa em Cheque"},
    {"31", "31-Liquidação em banco correspondente"},
    {"32", "32-Liquidação Terminal de Auto-Atendimento"},
    {"33", "33-Liquidação na Internet (Home banking)"},
    {"34", "34-Liqudado Office Banking"},
    {"35", "35-Liquidado Correspondente em Dinheiro"},
    {"36", "36-Liquidado Correspondente em Cheque"},
    {"37", "37-Liquidado por meio de Central de Atendimento (Telefone)"},
};
// toRetornoBaixaRejeitada
const TMotivoTextoCresolSCRS kMotivos5CresolSCRS[] = {
    {"00", "00-Ocorrência aceita, baixa rejeitada"},
    {"04", "04-Codigo de ocorrencia nao permitido para a carteira"},
    {"07", "07-Agencia\\Conta\\Digito invalidos"},
    {"08", "08-Nosso numero invalido"},
    {"10", "10-Carteira invalida"},
    {"15", "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {"40", "40-Titulo com ordem de protesto emitido"},
    {"42", "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {"60", "60-Movimento para titulo nao cadastrado"},
    {"77", "70-Transferencia para desconto nao permitido para a carteira"},
    {"85", "85-Titulo com pagamento vinculado"},
};
// toRetornoDebitoTarifas
const TMotivoTextoCresolSCRS kMotivos6CresolSCRS[] = {
    {"01", "01-Tarifa de Extrato de Posição"},
    {"02", "02-Tarifa de Manutenção de Título Vencido"},
    {"03", "03-Tarifa de Sustação"},
    {"04", "04-Tarifa de Protesto"},
    {"05", "05-Tarifa de Outras Instruções"},
    {"06", "06-Tarifa de Outras Ocorrências"},
    {"07", "07-Tarifa de Envio de Duplicata ao Sacado"},
    {"08", "08-Custas de Protesto"},
    {"09", "09-Custas de Sustação de Protesto"},
    {"10", "10-Custas de Cartório Distribuidor"},
    {"11", "11-Custas de Edital"},
    {"12", "12-Tarifa Sobre Devolução de Título Vencido"},
    {"13", "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {"14", "14-Tarifa Sobre Reapresentação Automática"},
    {"15", "15-Tarifa Sobre Rateio de Crédito"},
    {"16", "16-Tarifa Sobre Informações Via Fax"},
    {"17", "17-Tarifa Sobre Prorrogação de Vencimento"},
    {"18", "18-Tarifa Sobre Alteração de Abatimento/Desconto"},
    {"19", "19-Tarifa Sobre Arquivo mensal (Em Ser)"},
    {"20", "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
};
// toRetornoDesagendamentoDebitoAutomatico
const TMotivoTextoCresolSCRS kMotivos7CresolSCRS[] = {
    {"81", "81-Tentativas esgotadas, baixado"},
    {"82", "82-Tentativas esgotadas, pendente"},
    {"83", "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
    {"84", "84-Cancelado pelo sacado e baixado, conforme negociação"},
};
// toRetornoRemessaCartorioAponte
const TMotivoTextoCresolSCRS kMotivos8CresolSCRS[] = {
    {"G2", "G2-Título aceito: sem a assinatura do sacado"},
    {"G3", "G3-Título aceito: rasurado ou rasgado"},
    {"G4", "G4-Título aceito: falta título(agência cedente deverá enviá-lo)"},
    {"G6", "G6-Título aceito: sem endosso ou cedente irregular"},
    {"G7", "G7-Título aceito: valor por extenso diferente do valor numérico"},
};
// toRetornoEntradaRejeitadaCepIrregular
const TMotivoTextoCresolSCRS kMotivos9CresolSCRS[] = {
    {"48", "48-CEP irregular"},
};
// toRetornoLiquidadoEmCartorio
const TMotivoTextoCresolSCRS kMotivos10CresolSCRS[] = {
    {"00", "00-Ocorrência aceita, liquidação em cartório"},
};
// toRetornoOcorrenciasDoSacado
const TMotivoTextoCresolSCRS kMotivos11CresolSCRS[] = {
    {"M2", "M2-Não reconhecimento da dívida pelo sacado"},
    {"78", "78-Sacado alega que faturamento e indevido"},
    {"116", "116-Sacado aceita/reconhece o faturamento"},
};
// toRetornoConfirmacaoRecebimentoInstrucaoProtesto
const TMotivoTextoCresolSCRS kMotivos12CresolSCRS[] = {
    {"A", "A-Aceito"},
    {"D", "D-Desprezado"},
};
// toRetornoConfirmacaoRecebimentoInstrucaoSustacaoProtesto
const TMotivoTextoCresolSCRS kMotivos13CresolSCRS[] = {
    {"00", "00-Ocorrência aceita, sustação de protesto"},
};
// toRetornoVencimentoAlterado
const TMotivoTextoCresolSCRS kMotivos14CresolSCRS[] = {
    {"00", "00-Ocorrência aceita, vencimento alterado"},
};
// toRetornoInconsistenciaNegativacaoSerasa, toRetornoExclusaoNegativacaoRejeitada
const TMotivoTextoCresolSCRS kMotivos15CresolSCRS[] = {
    {"S1", "S1 – Rejeitado pela empresa de negativação parceira."},
};
// toRetornoExclusaoNegativacaoOutrosMotivos
const TMotivoTextoCresolSCRS kMotivos16CresolSCRS[] = {
    {"N1", "N1-Decurso de Prazo"},
    {"N2", "N2-Determinação Judicial"},
    {"N3", "N3-Solicitação de Empresa Conveniada"},
    {"N4", "N4-Devolução de Comunicado pelos Correios"},
    {"N5", "N5-Diversos"},
};
// toRetornoOcorrenciaInformacionalOutrosMotivos
const TMotivoTextoCresolSCRS kMotivos17CresolSCRS[] = {
    {"N4", "N4-Devolução de Comunicado pelos Correios"},
    {"N5", "N5-Diversos"},
};
// The same reason code means different things under different types: "14" is "Titulo protestado"
// for type 118 but a distribution error of the slip for type 100. The search stops at the first
// group that holds the type, so a type must stay in one group only; a second entry would never be
// reached.
const TGrupoMotivosCresolSCRS kGruposCresolSCRS[] = {
    {{91}, kMotivos0CresolSCRS},
    {{92}, kMotivos1CresolSCRS},
    {{100, 106, 137, 202, 246, 247}, kMotivos2CresolSCRS},
    {{118}, kMotivos3CresolSCRS},
    {{120, 205, 206}, kMotivos4CresolSCRS},
    {{126}, kMotivos5CresolSCRS},
    {{173}, kMotivos6CresolSCRS},
    {{174}, kMotivos7CresolSCRS},
    {{190}, kMotivos8CresolSCRS},
    {{192}, kMotivos9CresolSCRS},
    {{207}, kMotivos10CresolSCRS},
    {{217}, kMotivos11CresolSCRS},
    {{241}, kMotivos12CresolSCRS},
    {{242}, kMotivos13CresolSCRS},
    {{295}, kMotivos14CresolSCRS},
    {{306, 308}, kMotivos15CresolSCRS},
    {{309}, kMotivos16CresolSCRS},
    {{310}, kMotivos17CresolSCRS},
};

// Looks at the first character alone: "A1" and "N4" count as letters, "07" and "116" as numbers.
bool LetradoCresolSCRS(const char* codigo) { return codigo[0] < '0' || codigo[0] > '9'; }

// ---- Remittance and return codes ----------------------------------------------------------

const TTipoCodigo kInstrucoesCresolSCRS[] = {{1, "02"},  {3, "04"},  {4, "05"},  {7, "06"},  {9, "09"},
                                            {11, "10"}, {12, "11"}, {15, "08"}, {16, "31"}, {17, "07"},
                                            {20, "23"}, {21, "24"}, {27, "03"}, {38, "20"}};
// Read from code to type, the other way round from the table above. The two are not mirror images,
// so a new instruction has to be entered in each of them separately.
const TCodigoTipo kTiposRemessaCresolSCRS[] = {{2, 1},   {3, 27},  {4, 3},   {5, 4},   {6, 7},   {7, 17},
                                              {8, 15},  {9, 9},   {10, 11}, {11, 12}, {22, 19}, {23, 20},
                                              {24, 21}, {31, 16}, {68, 23}, {69, 24}};

const char* const kSemCNAB240CresolSCRS = "CNAB 240 não implementado para esse Banco!";

// Takes a start column and a length, where Campo takes first and last columns, counted from 1 and
// both included: start 25 with length 5 reads columns 25 to 29.
std::string PosCresolSCRS(std::string_view l, int de, int n) { return std::string(Campo(l, de, de + n - 1)); }

}  // namespace

// Finds the group of the type, then the reason within it. For type 118, "14" gives "14-Titulo
// protestado", while "99" is not in that list and gives "99 - Outros Motivos". A type without a
// group falls through to the last line.
std::string TREZoBancoCresolSCRS::TextoMotivo(TREZoTipoOcorrencia tipo, const std::string& motivo) {
    const std::string codigo2 = ZT(motivo, 2);
    for (const auto& g : kGruposCresolSCRS) {
        if (!Em(tipo, g.tipos)) continue;
        // Text that is not a number becomes -1, which the numero >= 0 test below keeps from
        // matching a numeric entry.
        const int numero = NumeroOu(motivo, -1);
        for (const auto& m : g.motivos) {
            // Lettered codes must match exactly, case and spaces included. Numeric ones are
            // compared by value, so "7" finds the entry "07".
            if (LetradoCresolSCRS(m.codigo) ? motivo == m.codigo : numero >= 0 && numero == Inteiro(m.codigo))
                return m.texto;
        }
        // These two types have a list but no "Outros Motivos" wording; leaving the loop gives
        // their unlisted reasons the same text as a type without a group.
        if (tipo == 306 || tipo == 308) break;
        return codigo2 + " - Outros Motivos";
    }
    return codigo2 + " - Motivos não identificados";
}

// Numero and Nome go into the remittance header and are what a return is tested against, and
// Numero also opens the bar code. A subclass that changes them changes all of these together. 133
// is kept apart in NumeroCorrespondente and is not written by the methods here.
TREZoBancoCresolSCRS::TREZoBancoCresolSCRS(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Digito = 2;
    Nome = "Bradesco";
    Numero = 237;
    NumeroCorrespondente = 133;
    TamanhoMaximoNossoNum = 11;
    // Five, as the CNAB 400 account block and the return columns need; the bar code and the
    // printed cedente code format the agency to 4 digits on their own.
    TamanhoAgencia = 5;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
}

// Modulo 11 over carteira and nosso número, weights 2 to 7: remainder 1 is "P", 0 is "0".
std::string TREZoBancoCresolSCRS::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    // The result is text because of the "P". With carteira 19 and nosso número 00000000001, the
    // weighted sum from the right is 1x2 + 9x7 + 1x2 = 67, which leaves remainder 1 and so gives
    // "P". Carteira is part of the sum, so the same number under another carteira can have another
    // digit.
    return DigitoModulo11Bradesco(CalcDigito, t.GetCarteira() + t.GetNossoNumero());
}

// Agency (4), carteira, nosso número, the account's last 7 characters and "0".
std::string TREZoBancoCresolSCRS::MontarCodigoBarras(TREZoTitulo& t) {
    // Padding to 7 first makes sure the string is long enough for the size() - 7 below, which
    // would wrap round on a shorter one. Account "12345" enters as "0012345"; a longer account
    // keeps its last 7 characters.
    const std::string conta = ZT(Cedente().GetConta(), 7);
    // The free field comes to 4 + 2 + 11 + 7 + 1 = 25 characters, which relies on a carteira of 2
    // and a nosso número of 11.
    const std::string livre =
        CampoLivreConferido(ZN(NumeroOu(Cedente().GetAgencia(), 0), 4) + t.GetCarteira() + t.GetNossoNumero() +
                                conta.substr(conta.size() - 7) + "0",
                            t);
    // Everything but the check digit: bank 3, currency 1, due date factor 4, value in cents 10 and
    // free field 25, in all 43 characters.
    const std::string cb = ZN(Numero, 3) + "9" + CalcularFatorVencimento(t.GetVencimento()) +
                           ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre;
    // The check digit is worked out over those 43 characters and only then put in as the fifth,
    // after bank and currency, which gives the 44 of the finished code. Adding it earlier would
    // shift the weights.
    return cb.substr(0, 4) + CalcularDigitoCodigoBarras(cb) + cb.substr(4);
}

// Gives, for example, "19/00000000001-P". The digit is worked out again from the title on every
// call, so it follows a change of carteira or number.
std::string TREZoBancoCresolSCRS::MontarCampoNossoNumero(TREZoTitulo& t) {
    return t.GetCarteira() + "/" + t.GetNossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

// Agency "123" with digit 4 and account "56789" with digit 0 give "0123-4/56789-0". The agency is
// padded to 4 digits, and one that is not a number becomes "0000"; the account is printed as
// stored.
std::string TREZoBancoCresolSCRS::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return ZN(NumeroOu(c.GetAgencia(), 0), 4) + "-" + c.AgenciaDigito + "/" + c.GetConta() + "-" + c.ContaDigito;
}

// ---- CNAB 400 remittance ----------------------------------------------------------------------

const char* TREZoBancoCresolSCRS::CodigoRemessa(TREZoTipoOcorrencia tipo) {
    // A type missing from the table is sent as "01", so a new instruction without an entry would
    // go out under that code and raise no error.
    return CodigoDoTipo(kInstrucoesCresolSCRS, tipo, "01");
}

// Turns a document kind into its two-digit code: " DM " gives "02" and "DAM" gives "28". The match
// is case-sensitive.
std::string TREZoBancoCresolSCRS::EspecieRemessa(const std::string& especie) {
    static const char* const kEspecies[][2] = {{"CH", "01"}, {"DM", "02"},  {"DS", "04"}, {"DR", "06"},
                                               {"LC", "07"}, {"NP", "12"},  {"RC", "17"}, {"ND", "19"},
                                               {"WR", "26"}, {"DE", "27"},  {"DAM", "28"}, {"DU", "29"},
                                               {"EC", "30"}, {"OU", "99"}};
    const std::string e = rtl::Trim(especie);
    for (const auto& k : kEspecies)
        if (e == k[0]) return k[1];
    // An unlisted kind passes through as given, not trimmed, which lets a title that already holds
    // a code such as "02" keep it.
    return especie;
}

// Sets both output strings on either path. The title record and its message record both call this,
// so they carry the same number and digit.
void TREZoBancoCresolSCRS::NossoNumeroRemessa(TREZoTitulo& t, std::string& nossoNumero, std::string& digito) {
    const std::string nn = t.GetNossoNumero();
    const std::string zeros = ZT(rtl::SomenteNumeros(nn), 11);
    // Eleven zeros with digit "0" go out when there is no number, or when the bank issues the slip
    // and the number's digits are all zero. Without issue by the bank, a zero number still gets
    // its computed digit.
    if (nn.empty() || (Cedente().ResponEmissao == tbBancoEmite && InteiroDeDigitos(zeros) == 0)) {
        nossoNumero = std::string(11, '0');
        digito = "0";
    } else {
        nossoNumero = NumeroEm(nn, 11);
        digito = CalcularDigitoNossoNumero(t);
    }
}

// The account block, 3 + 5 + 7 + 1 = 16 characters: carteira 09, agency 1234, account 56789 and
// digit 0 give "0090123400567890". Both record types embed it, so a change of width here moves
// every later column in each of them.
std::string TREZoBancoCresolSCRS::ContaRemessa(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    TRegistroCNAB r(16);
    r.Z(Inteiro(t.GetCarteira()), 3).Z(InteiroDeDigitos(c.GetAgencia()), TamanhoAgencia);
    r.Z(InteiroDeDigitos(c.GetConta()), TamanhoConta).X(c.ContaDigito, 1);
    return std::move(r.Texto());
}

void TREZoBancoCresolSCRS::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    // Converted before the cut: in Latin-1 a character is one byte, so 30 bytes are 30 whole
    // characters and an accented letter cannot be split.
    const std::string nome = ParaLatin1(c.Nome).substr(0, 30);
    TRegistroCNAB r(400);
    // The fields add up to 400 with the ones on the next line. The sequence is the literal
    // "000001", so the header has to be the first record put into the list.
    r.L("01REMESSA01").X("COBRANCA", 15).ZT(c.Convenio, 20).ZT(nome, 30, ' ').Z(Numero, 3).X(Nome, 15);
    r.Data(HojeBoleto(), false).Brancos(10).Z(numeroRemessa, 7).Brancos(277).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

void TREZoBancoCresolSCRS::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoSacado& s = t.Sacado();
    std::string nn, digito;
    NossoNumeroRemessa(t, nn, digito);
    // The fine as a rate; a fixed one as its rate of the face value.
    const rtl::Currency multa = TaxaMultaTitulo(t);
    // A date before 2000 is taken as no discount date and handed on as 0.
    const rtl::TDateTime desconto = t.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? t.DataDesconto : 0;
    const TREZoPessoa p = s.Pessoa;
    // The record's own place in the file, counted from the lines already in the list. The header
    // must be there before the first title, and this has to be read before the push below.
    const int sequencia = static_cast<int>(linhas.size()) + 1;
    TRegistroCNAB r(400);
    // From here to the sequence number the order and widths are the layout itself and add up to
    // 400. A field that grows must take its room from a neighbouring blank run, or later ones such
    // as the instruction code in columns 109 and 110 move.
    r.L("1").Brancos(19).L("0").L(ContaRemessa(t)).X(t.SeuNumero, 25).Brancos(3);
    r.L(t.PercentualMulta > 0 ? "2" : "0");
    // Currency holds four decimal places as an integer, so a rate rounded to two places divides by
    // 100 without remainder: 2.00 is 20000 raw and is written as "0200". Rounding half to even
    // turns 2.345 into 2.34.
    r.L(NumeroNoCampo(rtl::RoundCurrHalfEven(multa, 2).Raw() / 100, 4, t, "multa"));
    // Who issues the slip is taken from the title here, while NossoNumeroRemessa goes by the
    // cedente's ResponEmissao; the two settings are read independently.
    r.L(nn).X(digito, 1).Brancos(10).L(t.EmissaoPeloBanco ? "1" : "2").Brancos(12).L("2").Brancos(2);
    r.L(CodigoRemessa(t.OcorrenciaOriginal.Tipo)).X(t.NumeroDocumento, 10).Data(t.GetVencimento(), false);
    r.Valor(t.GetValorDocumento(), 13).Brancos(8).X(EspecieRemessa(t.EspecieDoc), 2).Brancos(1);
    r.Data(t.DataDocumento, false).Brancos(4).Valor(t.ValorMoraJuros, 13).Data(desconto, false);
    r.Valor(t.ValorDesconto, 13).Valor(t.ValorIOF, 13).Valor(t.ValorAbatimento, 13);
    // A person type that is neither physical nor legal is sent as "99".
    r.L(p == pFisica ? "01" : p == pJuridica ? "02" : "99").ZT(rtl::SomenteNumeros(s.CNPJCPF), 14);
    r.X(s.NomeSacado, 40);
    // Street and house number are fitted to the 40 columns first. District, city and state come
    // behind them, so in a long address those are what lies beyond the field.
    r.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero, 40) + " " + s.Bairro + " " + s.Cidade + " " + s.UF, 40);
    r.Brancos(12).X(s.CEP, 8).Brancos(60).Z(sequencia, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
    // A single message produces no extra record, because the message record starts at the second
    // one. When written, it follows its title directly, and that is why it is given sequencia + 1.
    if (static_cast<const TREZoTitulo&>(t).Mensagem().Count() > 1) linhas.push_back(GerarRegistroTipo2(t, sequencia + 1));
}

// Writes the message record of a title: type 1, messages 320, filler 45, account 16, number 11,
// digit 1 and sequence 6 make 400 columns.
std::string TREZoBancoCresolSCRS::GerarRegistroTipo2(TREZoTitulo& t, int sequencia) {
    const rtl::TStringList& m = static_cast<const TREZoTitulo&>(t).Mensagem();
    std::string nn, digito;
    NossoNumeroRemessa(t, nn, digito);
    TRegistroCNAB g(400);
    g.L("2");
    // Index 0 is left out on purpose of the count above, and messages from index 5 on are not
    // written. With three messages, m[1] and m[2] fill the first two slots and the other two go
    // out empty.
    for (int i = 1; i <= 4; ++i) g.X(i < m.Count() ? m[i] : std::string(), 80);
    g.Zeros(38).Brancos(7).L(ContaRemessa(t)).L(nn).X(digito, 1).Z(sequencia, 6);
    return MaiusculasLatin1(std::move(g.Texto()));
}

// No CNAB 240 title record exists at this level; the call ends in an exception and returns no
// line.
std::string TREZoBancoCresolSCRS::GerarRegistroTransacao240(TREZoTitulo&) {
    throw rtl::Exception(kSemCNAB240CresolSCRS);
}

void TREZoBancoCresolSCRS::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    // The size is read before the trailer is added, so the + 1 counts the trailer itself: a header
    // and two title records give 000004. It must be the last record added.
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(std::move(r.Texto()));
}

// ---- CNAB 400 return ------------------------------------------------------------------------------

void TREZoBancoCresolSCRS::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    // The header has to be present in linhas. The views taken here point into the caller's lines
    // and copy nothing.
    const std::string_view h = linhas[0];
    if (NumeroOu(Campo(h, 77, 79), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string codigoEmpresa = rtl::Trim(Campo(h, 27, 46));
    // Cut by column first and converted afterwards, because the columns count the file's bytes and
    // conversion can change the length.
    const std::string nomeEmpresa = rtl::Trim(DeLatin1(Campo(h, 47, 76)));
    // The cedente's document, agency and account are read from the first detail line, not from the
    // header. A file with a header alone gives an empty view.
    const std::string_view d1 = linhas.size() > 1 ? linhas[1] : std::string_view();
    const std::string agencia = rtl::Trim(PosCresolSCRS(d1, 25, TamanhoAgencia));
    const std::string conta = rtl::Trim(PosCresolSCRS(d1, 30, TamanhoConta));
    const std::string contaDigito(Campo(d1, 37, 37));
    // These three fields are set before the cedente checks, so a file refused further down has
    // already changed them.
    b.NumeroArquivo = NumeroOu(Campo(h, 109, 113), 0);
    b.DataArquivo = LerDataCNAB(Campo(h, 95, 100), false);
    b.DataCreditoLanc = LerDataCNAB(Campo(h, 380, 385), false);
    // The document field spans columns 4 to 17, the 14 digits of a CNPJ; a CPF takes its last 11,
    // from column 7. A type other than 11, or one that cannot be read, selects the CNPJ form.
    const bool cpf = NumeroOu(Campo(d1, 2, 3), 0) == 11;
    const std::string documento(cpf ? Campo(d1, 7, 17) : Campo(d1, 4, 17));
    // The checks come before the cedente is changed and the title list is cleared, so an exception
    // from them leaves the earlier titles in place.
    ValidarDadosRetorno(agencia, conta, {}, false);
    // Compared as text with the digits of Convenio padded to 20, so Convenio "12345" matches
    // fifteen zeros followed by 12345. The test is skipped when the cedente is to be filled from
    // the file.
    if (!b.LeCedenteRetorno && codigoEmpresa != ZT(rtl::SomenteNumeros(c.Convenio), 20))
        throw rtl::Exception("Código da Empresa do arquivo inválido");
    c.SetTipoInscricao(cpf ? pFisica : pJuridica);
    if (b.LeCedenteRetorno) CedenteDoRetorno400(c, nomeEmpresa, documento, agencia, conta, contaDigito);
    b.ListadeBoletos.clear();
    // Starts after the header and stops before the last line, which is taken as the trailer
    // whatever it holds. Writing i + 1 < size() avoids subtracting from an unsigned size.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (l.empty() || l[0] != '1') continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        LerTituloRetorno400Bradesco(t, l);
        const int codigo = NumeroOu(Campo(l, 109, 110), 0);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
        // Occurrence 19 has its answer in column 295 instead of the reason pairs. Any value but
        // "A", a blank included, is described as "Desprezado", and the continue keeps the pairs
        // from being read.
        if (codigo == 19) {
            const std::string m(Campo(l, 295, 295));
            t.MotivoRejeicaoComando().Add(m);
            t.DescricaoMotivoRejeicaoComando().Add(m == "A" ? "A - Aceito" : "D - Desprezado");
            continue;
        }
        // For these occurrences a first reason of "00" is looked up in the tables; for the rest it
        // simply means that there is no reason.
        const bool sempre = Em(codigo, {2, 6, 9, 10, 15, 17});
        // Five pairs, columns 319 to 328. The first is recorded even when blank, so a title gets
        // at least one reason; later ones are skipped if "00" or blank. With "0045000000" under
        // occurrence 3, the result is "00" as "Sem Motivo" and then "45" with its text. Code and
        // description are added together, which keeps the two lists in step by index.
        for (int p = 319; p <= 327; p += 2) {
            const std::string motivo(Campo(l, p, p + 1));
            if (p == 319 && !sempre && motivo == "00") {
                t.MotivoRejeicaoComando().Add("00");
                t.DescricaoMotivoRejeicaoComando().Add("Sem Motivo");
            } else if (p == 319 || (motivo != "00" && !rtl::Trim(motivo).empty())) {
                t.MotivoRejeicaoComando().Add(motivo);
                t.DescricaoMotivoRejeicaoComando().Add(CodMotivoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
            }
        }
    }
}

// ---- Code tables ------------------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoCresolSCRS::CodOcorrenciaToTipo(int codigo) {
    // Left unset until the lookup succeeds; the conditional reads it only in that case. The layout
    // takes part in the lookup, so LayoutRemessa must be right before a return is read.
    TREZoTipoOcorrencia tipo;
    return TREZoBancoBradesco::TabelaOcorrencias().Tipo(Boleto().LayoutRemessa, codigo, tipo)
               ? tipo
               : oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoCresolSCRS::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    int codigo;
    // Codes come out with two digits, 6 as "06". A type that the table lacks gives "02".
    return TREZoBancoBradesco::TabelaOcorrencias().Codigo(Boleto().LayoutRemessa, tipo, codigo) ? ZN(codigo, 2)
                                                                                                 : "02";
}

// Bradesco's texts, but for the guarantor's change of data of CNAB 240.
std::string TREZoBancoCresolSCRS::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // Goes by way of the code, so a type unknown to the table is described with the text of code
    // 2.
    const int codigo = Inteiro(TipoOcorrenciaToCod(tipo));
    if (Boleto().LayoutRemessa == c240 && codigo == 43)
        return "43-Confirmação da Alteração dos Dados do Sacador/Avalista";
    const char* t = TREZoBancoBradesco::TabelaOcorrencias().Texto(Boleto().LayoutRemessa, codigo);
    // A code without text yields a null pointer, and building a std::string from null is
    // undefined; hence the empty string.
    return t ? t : "";
}

std::string TREZoBancoCresolSCRS::CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) {
    // The result depends on the two arguments and the fixed tables alone, not on the chosen
    // layout.
    return TextoMotivo(tipo, motivo);
}

TREZoTipoOcorrencia TREZoBancoCresolSCRS::CodOcorrenciaRemessaToTipo(int codigo) {
    // Code 1 has no entry and reaches toRemessaRegistrar through the default, as does any code
    // that is not listed.
    return TipoDoCodigo(kTiposRemessaCresolSCRS, codigo, oc::toRemessaRegistrar);
}

}  // namespace quarv::boleto
