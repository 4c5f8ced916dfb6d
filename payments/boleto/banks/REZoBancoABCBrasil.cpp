/*
 * Writes and reads the boleto files of bank 246 in the CNAB 240 and CNAB 400 layouts, and builds
 * the barcode free field and the printed nosso número and cedente code. In a 240 remittance the
 * header zeroes the batch counters, the titles add to them and the trailer prints them, so the
 * calls must come in that order. The 400 records keep no counters and number themselves from the
 * size of the list they join. Returns fill the boleto's title list, turning bank codes into
 * occurrence kinds through the tables at the top, then kinds back into codes to choose the reason
 * texts.
 */
#include "payments/boleto/banks/REZoBancoABCBrasil.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "payments/boleto/banks/REZoBancoDaycoval.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Return codes: those both formats read alike, then each format's own.
const TOcorrenciaBanco kComunsABC[] = {
    {1, 286, "01-Título Não Existe"},
    {2, oc::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, oc::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {4, 292, "04-Transferência de Carteira/Entrada"},
    {5, 291, "05-Transferência de Carteira/Baixa"},
    {6, oc::toRetornoLiquidado, "06-Liquidação"},
    {7, 238, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, 236, "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {9, oc::toRetornoBaixaAutomatica, "09-Baixa"},
    {10, 118, nullptr},
    {11, 284, "11-Títulos em Carteira (Em Ser)"},
    {12, oc::toRetornoAbatimentoConcedido, "12-Confirmação Recebimento Instrução de Abatimento"},
    {13, oc::toRetornoAbatimentoCancelado, "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, 295, "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {15, 223, nullptr},
    {16, 285, nullptr},
    {19, 241, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, 242, "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {21, 186, nullptr},
    {22, 251, nullptr},
    {23, 190, "23-Remessa a Cartório (Aponte em Cartório)"},
    {27, 109, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, 173, "28-Débito de Tarifas/Custas"},
    {29, 217, "29-Ocorrências do Sacado"},
    {30, 100, "30-Alteração de Dados Rejeitada"},
    {53, 283, "53-Título DDA recusado pela CIP"},
    {94, 30, "94-Confirma Recebimento de Instrução de Sustar e Alterar Vencimento"},
    {96, 18, "96-Confirma Recebimento de Instrução de Alteração do ‘Seu Número’"},
    {98, 143, "98-Confirma Recebimento de Instrução de Alteração de Mora"},
};
// Codes that CNAB 240 reads in its own way. Code 24 gives kind 251 here and 154 in k400ABC, and
// kinds 282 and 281 come from codes 35 and 36 here but from 51 and 52 there. A null text ends up
// as an empty description in TipoOcorrenciaToDescricao.
const TOcorrenciaBanco k240ABC[] = {
    {17, 206, "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {24, 251, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, 124, "25-Protestado e Baixado (Baixa por Ter Sido Protestado)"},
    {26, oc::toRetornoComandoRecusado, "26-Instrução Rejeitada"},
    {35, 282, nullptr},
    {36, 281, nullptr},
    {37, 283, nullptr},
    {51, oc::toRetornoOutrasOcorrencias, nullptr},
    {52, oc::toRetornoOutrasOcorrencias, nullptr},
};
// Holds the same nine codes as k240ABC. A code added to one of the two lists alone would be read
// as toRetornoOutrasOcorrencias in the other format, unless kComunsABC has it.
const TOcorrenciaBanco k400ABC[] = {
    {17, 207, "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {24, 154, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, 241, "25-Protestado e Baixado (Baixa por Ter Sido Protestado)"},
    {26, 242, "26-Instrução Rejeitada"},
    {35, oc::toRetornoOutrasOcorrencias, nullptr},
    {36, oc::toRetornoOutrasOcorrencias, nullptr},
    {37, oc::toRetornoOutrasOcorrencias, nullptr},
    {51, 282, nullptr},
    {52, 281, nullptr},
};
// The lists go in as common, CNAB 240, CNAB 400. CodOcorrenciaToTipo and TipoOcorrenciaToDescricao
// both query this table with the boleto's LayoutRemessa, which decides whose own entries apply.
const TTabelaOcorrencias kTabelaABC{kComunsABC, k240ABC, k400ABC};

// The code of a kind read back: each format's own entries first. Kinds
// outside these lists have no code of this bank.
const TTipoCodigo kCodigos240ABC[] = {{124, "25"}, {137, "26"}, {206, "17"}, {251, "24"}};
// Code 17 reads as 207 in this format and as 206 in CNAB 240, so kind 206 has a code under CNAB
// 240 and none under CNAB 400.
const TTipoCodigo kCodigos400ABC[] = {{154, "24"}, {207, "17"}, {241, "25"}, {242, "26"}};
// The way back from kComunsABC, kept by hand and ordered by kind. The kinds are plain numbers here
// where the reading table uses oc:: names, so both must agree. Kinds 118, 223, 285 and 186, read
// from codes 10, 15, 16 and 21, have no entry and therefore no code.
const TTipoCodigo kCodigosComunsABC[] = {
    {18, "96"},  {30, "94"},  {91, "13"},  {92, "12"},  {100, "30"}, {109, "27"}, {113, "09"}, {143, "98"},
    {173, "28"}, {190, "23"}, {205, "06"}, {217, "29"}, {236, "08"}, {238, "07"}, {241, "19"}, {242, "20"},
    {246, "02"}, {247, "03"}, {283, "53"}, {284, "11"}, {286, "01"}, {291, "05"}, {292, "04"}, {295, "14"}};

// One reason and its text. The code is a string because the lists mix digits with letters, as in
// "AA", and because the leading zero of "01" takes part in the comparison.
struct TMotivoTextoABC {
    const char *codigo, *texto;
};

// Reasons for occurrences 02, 03, 26 and 30. The same two characters mean something else in
// kTarifasABC and kOrigensABC, so a reason can't be looked up without its occurrence. The list has
// gaps, such as "77", and a code in a gap gets an empty text.
const TMotivoTextoABC kRejeicoesABC[] = {
    {"01", "BANCO INVÁLIDO"},
    {"02", "CÓDIGO DO REGISTRO DETALHE INVÁLIDO"},
    {"03", "CÓDIGO DO SEGMENTO INVÁLIDO"},
    {"04", "CÓDIGO DO MOVIMENTO NAO PERMITIDO PARA CARTEIRA"},
    {"05", "CÓDIGO DE MOVIMENTO INVÁLIDO"},
    {"06", "TIPO/NÚMERO DE INSCRIÇÃO DO CEDENTE INVÁLIDO"},
    {"07", "AGÊNCIA/CONTA/DV INVÁLIDO"},
    {"08", "NOSSO NÚMERO INVÁLIDO/DV INVÁLIDO"},
    {"09", "NOSSO NÚMERO DUPLICADO"},
    {"10", "CARTEIRA INVÁLIDA"},
    {"11", "FORMA DE CADASTRAMENTO DO TÍTULO INVÁLIDA"},
    {"12", "TIPO DE DOCUMENTO INVÁLIDO"},
    {"13", "IDENTIFICAÇÃO DA EMISSÃO DO BLOQUETO INVÁLIDA"},
    {"14", "IDENTIFICAÇÃO DA DISTRIBUIÇÃO DO BLOQUETO INVÁLIDA"},
    {"15", "CARACTERÍSTICAS DA COBRANÇA INCOMPATÍVEIS"},
    {"16", "DATA DE VENCIMENTO INVÁLIDA OU IGUAL A ATUAL"},
    {"17", "DATA DE VENCIMENTO INVÁLIDA"},
    {"18", "VENCIMENTO FORA DO PRAZO DE OPERAÇÃO"},
    {"19", "TÍTULO A CARGO DE BANCOS E VENCTO < XX DIAS"},
    {"20", "VALOR DO TÍTULO INVÁLIDO"},
    {"21", "ESPÉCIE DO TÍTULO INVÁLIDA"},
    {"22", "ESPÉCIE NAO PERMITIDA PARA A CARTEIRA"},
    {"23", "ACEITE INVÁLIDO"},
    {"24", "DATA DE EMISSÃO INVÁLIDA"},
    {"25", "DATA DE EMISSÃO POSTERIOR A DATA DE ENTRADA"},
    {"26", "CÓDIGO DE JUROS DE MORA INVÁLIDO"},
    {"27", "VALOR/TAXA DE JUROS DE MORA INVÁLIDO"},
    {"28", "CÓDIGO DO DESCONTO INVÁLIDO"},
    {"29", "VALOR DESCONTO MAIOR OU IGUAL AO VALOR DO TÍTULO"},
    {"30", "DESCONTO A CONCEDER NÃO CONFERE"},
    {"31", "CONCESSÃO DE DESCONTO - JÁ EXISTE DESCTO ANTERIOR"},
    {"32", "VALOR DE IOF INVÁLIDO"},
    {"33", "VALOR DE ABATIMENTO INVÁLIDO"},
    {"34", "VALOR DE ABTO MAIOR OU IGUAL AO VALOR DO TÍTULO"},
    {"35", "ABATIMENTO A CONCEDER NÃO CONFERE"},
    {"36", "CONCESSÃO DE ABTO - JÁ EXISTE ABTO ANTERIOR"},
    {"37", "CÓDIGO PARA PROTESTO INVÁLIDO"},
    {"38", "PRAZO PARA PROTESTO INVÁLIDO"},
    {"39", "PEDIDO DE PROTESTO NÃO PERMITIDO PARA O TÍTULO"},
    {"40", "TÍTULO COM ORDEM DE PROTESTO EMITIDA"},
    {"41", "PEDIDO DE CANCEL/SUSTAÇÃO  P/ TÍTULO SEM INSTRUÇÃO"},
    {"42", "CÓDIGO PARA BAIXA/DEVOLUÇÃO INVÁLIDO"},
    {"43", "PRAZO PARA BAIXA/DEVOLUÇÃO INVÁLIDO"},
    {"44", "CÓDIGO DA MOEDA INVÁLIDO"},
    {"45", "NOME DO SACADO NÃO INFORMADO"},
    {"46", "TIPO/NÚMERO DE INSCRIÇÃO DO SACADO INVÁLIDOS"},
    {"47", "ENDEREÇO DO SACADO NÃO INFORMADO (TODO BRANCO)"},
    {"48", "CEP INVÁLIDO"},
    {"49", "CEP SEM PRAÇA DE COBRANÇA (NÃO LOCALIZADO)"},
    {"50", "CEP REFERENTE A UM BANCO CORRESPONDENTE"},
    {"51", "CEP INCOMPATÍVEL COM A UNIDADE DA FEDERAÇÃO"},
    {"52", "UNIDADE DA FEDERAÇÃO INVÁLIDA"},
    {"53", "TIPO/NÚMERO DE INSCRIÇÃO SACADOR/AVALISTA INVÁLIDO"},
    {"54", "SACADOR/AVALISTA NÃO INFORMADO"},
    {"55", "NOSSO NÚMERO NO BANCO CORRESPONDENTE NÃO INFORMADO"},
    {"56", "CÓDIGO DO BANCO CORRESPONDENTE INVÁLIDO"},
    {"57", "CÓDIGO DA MULTA INVÁLIDO"},
    {"58", "DATA DA MULTA INVÁLIDA"},
    {"59", "VALOR/PERCENTUAL DA MULTA INVÁLIDO"},
    {"60", "MOVIMENTO PARA TÍTULO NÃO CADASTRADO"},
    {"61", "ALTERAÇÃO DA AGÊNCIA COBRADORA/DV INVÁLIDA"},
    {"62", "TIPO DE IMPRESSÃO INVÁLIDO"},
    {"63", "ENTRADA PARA TÍTULO JÁ CADASTRADO"},
    {"64", "NÚMERO DA LINHA INVÁLIDO"},
    {"65", "CÓDIGO DO BANCO PARA DÉBITO INVÁLIDO"},
    {"66", "AGÊNCIA/CONTA/DV PARA DÉBITO INVÁLIDO"},
    {"67", "DADOS DÉB. INCOMPATÍVEL COM A IDENT. EMIS. BLOQ."},
    {"68", "DÉBITO AUTOMÁTICO AGENDADO"},
    {"69", "DÉBITO NÃO AGENDADO - ERRO NOS DADOS DA REMESSA"},
    {"70", "DÉBITO NÃO AGEND.- SAC NÃO CONSTA CAD. AUTORIZANTE"},
    {"71", "DÉBITO NÃO AGEND.- CEDENTE NÃO AUTORIZ PELO SACADO"},
    {"72", "DÉBITO NÃO AGEND.-CED. NÃO PARTIC. MODAL. DEB. AUT"},
    {"73", "DÉBITO NÃO AGEND.- CÓD. MOEDA DIFERENTE DE REAL"},
    {"74", "DÉBITO NÃO AGENDADO - DATA VENCIMENTO INVÁLIDA"},
    {"75", "DÉBITO NÃO AGEND., CONF. SEU PED., TIT. NÃO REGIST"},
    {"76", "DÉBITO NÃO AGEND., TIPO/NUM. INSCR. DEBITADO INVÁL"},
    {"78", "DATA INF. OU IGUAL AO VENC. PARA DÉBITO AUTOMATICO"},
    {"79", "DATA JUROS DE MORA INVÁLIDO"},
    {"80", "DATA DESCONTO INVÁLIDA"},
    {"81", "TENTATIVAS DE DÉBITO ESGOTADAS - BAIXADO"},
    {"82", "TENTATIVAS DE DÉBITO ESGOTADAS - PENDENTE"},
    {"83", "LIMITE EXCEDIDO"},
    {"84", "NÚMERO AUTORIZAÇÃO INEXISTENTE"},
    {"85", "TÍTULO COM PAGAMENTO VINCULADO"},
    {"86", "SEU NÚMERO INVÁLIDO (TODO BRANCO)"},
    {"87", "EXCEDE PRAZO MÁXIMO ENTRE EMISSÃO E VENCTO"},
    {"AA", "SERVIÇO DE COBRANÇA INVÁLIDO"},
    {"AB", "SERVIÇO DE \"0\" OU \"5\" E BANCO COBRADOR <> ZEROS"},
    {"AC", "VALOR. DESC + VALOR. ABTO. > VALOR. TITULO"},
    {"AD", "TÍTULO PAGO OU BAIXADO OU PROTESTADO"},
    {"AE", "TÍTULO NÃO POSSUI ABATIMENTO"},
    {"AF", "MOVIMENTO NÃO PERMITIDO P/ A CARTEIRA DE DESCONTO"},
    {"AG", "MOV. NÃO PERMITIDO P/ TIT. A VISTA/CONTRA APRES."},
    {"AH", "CANCELAMENTO DE VALORES INVÁLIDOS"},
    {"AI", "NOSSA CARTEIRA INVÁLIDA"},
    {"AJ", "MODALIDADE COM BANCOS CORRESPONDENTES INVÁLIDA"},
    {"AK", "TÍTULO PERTENCE A OUTRO CLIENTE"},
    {"AL", "SACADO IMPEDIDO DE ENTRAR"},
    {"AM", "SACADO ISENTO DE PROTESTO E TENTATIVA DE PROTESTO"},
    {"AN", "SACADO INVÁLIDO, ACEITO COM RESTRIÇÕES"},
    {"AO", "NOSSO NÚMERO BANCOS FORA DA FAIXA OU NÃO INFORMADO"},
    {"AP", "TÍTULO DEVE ESTAR EM ABERTO SEM PROTESTO EFETIVADO"},
    {"AQ", "ENTRADA REJEITADA. REPRESAMENTO REPROVADO"},
    {"AR", "INSTRUÇÃO REJEITADA. REPRESAMENTO REPROVADO"},
    {"AS", "NOSSO NÚMERO FORA DA FAIXA CEDIDA AO CLIENTE"},
    {"AU", "DATA DA OCORRÊNCIA INVÁLIDA"},
    {"AV", "VALOR DA TARIFA DE COBRANÇA INVÁLIDA"},
    {"AX", "TÍTULO EM PAGAMENTO PARCIAL"},
    {"AY", "TÍTULO EM ABERTO E VENCIDO PARA ACATAR PROTESTO"},
    {"AZ", "SEU NÚMERO DUPLICADO"},
    {"BC", "ANÁLISE GERENCIAL-SACADO INVÁLIDO P/OPERAÇÃO CRED."},
    {"BD", "ANÁLISE GERENCIAL-SACADO INADIMPLENTE."},
    {"BE", "ANÁLISE GERENCIAL-SACADO DIFERE DO EXIGIDO"},
    {"BF", "ANÁLISE GERENCIAL-VENCTO EXCEDE VENCTO DA OPCRED"},
    {"BG", "ANÁLISE GERENCIAL-SACADO COM BAIXA LIQUIDEZ"},
    {"BH", "ANÁLISE GERENCIAL-SACADO EXCEDE CONCENTRAÇÃO"},
    {"BI", "NÃO FOI POSSÍVEL O REPASSE DE TARIFAS"},
    {"CB", "TÍTULO POSSUI PROTESTO EFETIVADO/A EFETIVAR HOJE"},
    {"CC", "VALOR DE IOF INCOMPATÍVEL COM A ESPÉCIE DOCUMENTO"},
    {"CD", "EFETIVAÇÃO DE PROTESTO SEM AGENDA VÁLIDA"},
    {"CE", "TÍTULO NÃO ACEITO - PESSOA FÍSICA"},
    {"CF", "EXCEDE PRAZO MAX DA ENTRADA AO VENCIMENTO"},
    {"CG", "TÍTULO NÃO ACEITO - POR ANÁLISE GERENCIAL"},
    {"CH", "TÍTULO EM ESPERA - EM ANÁLISE PELO BANCO"},
    {"CJ", "ANÁLISE GERENCIAL-VENCTO DO TITULO ABAIXO PRZCURTO"},
    {"CK", "ANÁLISE GERENCIAL-VENCTO DO TITULO ACIMA PRZLONGO"},
    {"CL", "CÓDIGO DA TARIFA INVÁLIDO PARA O PRODUTO"},
    {"CM", "CÓDIGO DA TARIFA NÃO CONCORDA COM O VALOR INFORMADO"},
    {"CN", "VALOR DA TARIFA INVÁLIDO"},
    {"CO", "VALOR DA TARIFA É MAIOR OU IGUAL AO VALOR NOMINAL."},
    {"CS", "TITULO REJEITADO PELA CHECAGEM DE DUPLICATAS"},
    {"CT", "TÍTULO JÁ BAIXADO"},
    {"CW", "TÍTULO JÁ TRANSFERIDO"},
    {"DA", "ANÁLISE GERENCIAL - TD COM LIMITE CANCELADO"},
    {"DB", "ANÁLISE GERENCIAL - TD COM LIMITE VENCIDO"},
    {"DC", "ANÁLISE GERENCIAL - CEDENTE COM LIMITE CANCELADO"},
    {"DD", "ANÁLISE GERENCIAL - CED-SAC COM LIMITE CANCELADO"},
    {"DE", "ANÁLISE GERENCIAL - APONTAMENTO NO SERASA"},
    {"DF", "SACADO NÃO PODE SER PROCESSADO PARCIALMENTE"},
    {"DG", "ENDEREÇO SACADOR/AVALISTA NÃO INFORMADO"},
    {"DH", "CEP DO SACADOR/AVALISTA NÃO INFORMADO"},
    {"DI", "CIDADE DO SACADOR/AVALISTA NÃO INFORMADO"},
    {"DJ", "ESTADO DO SACADOR/AVALISTA INVÁLIDO OU N INFORMADO"},
    {"DM", "CLIENTE SEM CÓDIGO DE FLASH CADASTRADO NO COBRADOR"},
    {"DN", "TÍTULO DESCONTADO COM PRAZO ZERO- RECUSADO"},
    {"DO", "TÍTULO EM PREJUÍZO"},
    {"DP", "DATA DEREFERÊNCIA MENOR QUE DATA DE EMISSÃO DO TÍTULO"},
    {"DT", "NOSSO NUMERO DO CORRESP NÃO DEVE SER INFORMADO"},
    {"EB", "HSBC NÃO ACEITA ENDEREÇO SACADO COM MAIS DE 38 CARACTERES"},
    {"G1", "ENDEREÇO DO SACADOR INCOMPLETO ( LEI 12.039)"},
    {"G2", "SACADOR IMPEDIDO DE MOVIMENTAR"},
    {"G3", "CONCENTRAÇÃO DE CEP NÃO PERMITIDA"},
    {"G4", "VALOR DO TÍTULO NÃO PERMITIDO"},
    {"HA", "SERVIÇO E MODALIDADE INCOMPATÍVEIS"},
    {"HB", "INCONSISTÊNCIAS ENTRE REGISTROS TÍTULO E SACADOR"},
    {"HC", "OCORRÊNCIA NÃO DISPONÍVEL"},
    {"HD", "TÍTULO COM ACEITE"},
};

// Reasons for occurrence 28, where the code names the fee or cost being charged. The numbering
// jumps from "13" to "16" and from "20" to "96"; codes in between give an empty text.
const TMotivoTextoABC kTarifasABC[] = {
    {"01", "Tarifa de Extrato de Posição"},
    {"02", "Tarifa de Manutenção de Título Vencido"},
    {"03", "Tarifa de Sustação"},
    {"04", "Tarifa de Protesto"},
    {"05", "Tarifa de Outras Instruções"},
    {"06", "Tarifa de Outras Ocorrências"},
    {"07", "Tarifa de Envio de Duplicata ao Sacado"},
    {"08", "Custas de Protesto"},
    {"09", "Custas de Sustação de Protesto"},
    {"10", "Custas de Cartório Distribuidor"},
    {"11", "Custas de Edital"},
    {"12", "Tarifa Sobre Devolução de Título Vencido"},
    {"13", "Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {"16", "Tarifa Sobre Informações Via Fax"},
    {"17", "Tarifa Sobre Prorrogação de Vencimento"},
    {"18", "Tarifa Sobre Alteração de Abatimento/Desconto"},
    {"19", "Tarifa Sobre Arquivo mensal (Em Ser)"},
    {"20", "Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
    {"96", "Tarifa Sobre Instruções – Mês anterior"},
    {"97", "Tarifa Sobre Baixas – Mês anterior"},
    {"98", "Tarifa Sobre Entradas – Mês anterior"},
    {"99", "Tarifa Sobre Instruções de Protesto/Sustação – Mês anterior"},
};

// Reasons for occurrences 06, 09 and 17. Here the code doesn't report an error: it tells how the
// title was paid or why it was written off.
const TMotivoTextoABC kOrigensABC[] = {
    {"01", "Por Saldo"},
    {"02", "Por Conta"},
    {"03", "No Próprio Banco"},
    {"04", "Compensação Eletrônica"},
    {"05", "Compensação Convencional"},
    {"06", "Por Meio Eletrônico"},
    {"07", "Após Feriado Local"},
    {"08", "Em Cartório"},
    {"09", "Comandada Banco"},
    {"10", "Comandada Cliente Arquivo"},
    {"11", "Comandada Cliente On-line"},
    {"12", "Decurso Prazo - Cliente"},
    {"13", "Decurso Prazo - Banco"},
    {"14", "Protestado"},
    {"15", "Título Excluído"},
};

// Scans the list for an exact match, so "1" doesn't find "01". The array size is deduced from the
// argument, so a new row needs no count updated. An unlisted code gives an empty string and not an
// exception, which lets the reading of a return go on.
template <size_t N>
std::string TextoDeABC(const TMotivoTextoABC (&lista)[N], const std::string& codigo) {
    for (const auto& m : lista)
        if (codigo == m.codigo) return m.texto;
    return {};
}

// The CNAB 240 movement of a title's occurrence kind; any other registers.
const TTipoCodigo kMovimentos240ABC[] = {
    {oc::toRemessaBaixar, "02"},          {oc::toRemessaConcederAbatimento, "04"},
    {oc::toRemessaCancelarAbatimento, "05"}, {oc::toRemessaConcederDesconto, "07"},
    {oc::toRemessaCancelarDesconto, "08"}, {oc::toRemessaAlterarVencimento, "06"},
    {oc::toRemessaProtestar, "09"},       {74 /* sustar protesto e baixar */, "10"},
    {75 /* sustar protesto e manter */, "11"}, {76 /* recusar alegação do sacado */, "30"}};
// The CNAB 400 occurrence of a title's kind; any other registers.
const TTipoCodigo kMovimentos400ABC[] = {
    {oc::toRemessaBaixar, "02"},          {oc::toRemessaConcederAbatimento, "04"},
    {oc::toRemessaCancelarAbatimento, "05"}, {oc::toRemessaAlterarVencimento, "06"},
    {oc::toRemessaProtestar, "09"},       {10 /* sustar protesto */, "18"},
    {26 /* não protestar */, "10"},        {38 /* excluir negativação */, "47"}};

// Campo takes first and last positions, counted from 1 and both included, hence the -1: position
// 47 with length 10 reads 47 to 56. The copy is an owned string, independent of the line it came
// from.
std::string PosABC(std::string_view l, int de, int n) { return std::string(Campo(l, de, de + n - 1)); }

// A name as the CNAB 240 headers carry it: upper case without accents.
std::string MaiusculoABC(const std::string& s, int n) {
    // The headers add the result with L, which is given no width, so the n passed here is what
    // fixes the size of the name field.
    TRegistroCNAB r(n);
    r.X(MaiusculasLatin1(SemAcentos(s)), n);
    return std::move(r.Texto());
}

// Person type as segment Q writes it for the payer and the guarantor; a type outside the three
// listed gives "0". The headers don't use this and write just "1" or "2".
std::string Pessoa240ABC(TREZoPessoa p) {
    return p == pFisica ? "1" : p == pJuridica ? "2" : p == pOutras ? "9" : "0";
}

}  // namespace

// TamanhoMaximoNossoNum is the width both return readers use to cut the nosso número, and Numero
// and Nome go into the CNAB 400 header. The CNAB 240 records and the zero-filling of the nosso
// número carry 246 and 10 as literals, so a change here alone would leave those as they are.
TREZoBancoABCBrasil::TREZoBancoABCBrasil(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 246;
    Digito = 2;
    Nome = "ABC Brasil";
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 8;
    TamanhoCarteira = 3;
}

// Called by GerarRegistroHeader240 at the start of a remittance. Without it the record sequence
// and the totals per kind of wallet would go on from the previous file on the same object.
void TREZoBancoABCBrasil::ZerarContadoresLote() {
    TREZoBancoClass::ZerarContadoresLote();
    ContadorRegistrosLote = 0;
    QtdTitulosSimples = QtdTitulosVinculada = QtdTitulosCaucionada = QtdTitulosDescontada = 0;
    ValorTitulosSimples = ValorTitulosVinculada = ValorTitulosCaucionada = ValorTitulosDescontada = rtl::Currency();
}

std::string TREZoBancoABCBrasil::GetLocalPagamento() { return "Pagavel em toda rede bancaria"; }

// ---- Nosso número, free field, printed fields --------------------------------------------------

std::string TREZoBancoABCBrasil::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    // The digit covers agency, carteira and the nosso número filled to ten digits. With agency
    // 0001, carteira 110 and number 123 the modulo 10 runs over 00011100000000123. Agency and
    // carteira go in as stored; just the number is padded. The records, the free field and the
    // printed number all take their digit from here, so they agree with one another.
    return TREZoBancoDaycoval::DigitoModulo10(CalcDigito, Cedente().GetAgencia() + t.GetCarteira() +
                                                               ZT(t.GetNossoNumero(), 10));
}

// Agency, carteira, operation, nosso número and its digit, each zero-filled
// to its size; a part wider than its size makes the field other than 25
// digits, which refuses the title.
std::string TREZoBancoABCBrasil::MontarCampoLivre(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    // Skips ZT for a part already at or over its size, so that a part too wide keeps its full
    // length and shows up in the total.
    auto parte = [](const std::string& s, int n) { return static_cast<int>(s.size()) >= n ? s : ZT(s, n); };
    // The sizes add up to 4 + 3 + 7 + 10 + 1 = 25, the length of a barcode free field. The last
    // digit is the one of the nosso número, calculated again from the title.
    return CampoLivreConferido(parte(c.GetAgencia(), 4) + parte(t.GetCarteira(), 3) + parte(c.Operacao, 7) +
                                   parte(t.GetNossoNumero(), 10) + CalcularDigitoNossoNumero(t),
                               t);
}

std::string TREZoBancoABCBrasil::MontarCampoNossoNumero(TREZoTitulo& t) {
    // Printed form: with agency 0001, carteira 110 and number 123 it reads 0001, the agency digit,
    // then /110/0000000123- and the check digit.
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + c.AgenciaDigito + "/" + t.GetCarteira() + "/" + ZT(t.GetNossoNumero(), 10) + "-" +
           CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoABCBrasil::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + c.AgenciaDigito + "/" + c.CodigoCedente;
}

// ---- CNAB 240 remittance ----------------------------------------------------------------------------

std::string TREZoBancoABCBrasil::GerarRegistroHeader240(int numeroRemessa) {
    // Returns the file header and the batch header as two 240-character lines. The counters must
    // be cleared before the first title, because its segments are numbered from
    // ContadorRegistrosLote.
    ZerarContadoresLote();
    const TREZoCedente& c = Cedente();
    // A type other than pJuridica is written as "1". LerRetorno240 reads the same position 18 back
    // the other way round: 1 is pFisica and the rest pJuridica.
    const std::string pessoa = c.GetTipoInscricao() == pJuridica ? "2" : "1";
    const std::string cnpj = rtl::SomenteNumeros(c.GetCNPJCPF());
    // The clock is read once, so the date and time of the file header and the date of the batch
    // header come from the same instant, even around midnight.
    const rtl::TDateTime agora = AgoraBoleto();
    TRegistroCNAB a(240);
    a.L("24600000").Brancos(9).L(pessoa).ZT(cnpj, 14).X(c.Convenio, 20).X(c.Convenio, 20).L(MaiusculoABC(c.Nome, 30));
    a.X("BANCO ABC BRASIL", 30).Brancos(10).L("1").Data(agora, true).L(rtl::FormatDateTime("hhnnss", agora));
    a.Z(numeroRemessa, 6).L("040").L("00000").Brancos(69);
    TRegistroCNAB l(240);
    l.L("24600011R01").Brancos(2).L("030").Brancos(1).L(pessoa).ZT(cnpj, 15).X(c.Convenio, 20).X(c.Convenio, 20);
    l.L(MaiusculoABC(c.Nome, 30)).Brancos(80).Z(numeroRemessa, 8).Data(agora, true).Zeros(8).Brancos(33);
    // The line break stands between the two records and not after the last one, as in the other
    // CNAB 240 methods here that return more than one record.
    return a.Texto() + "\r\n" + l.Texto();
}

// The 140-character message area of segment S: two lines of 70. A lone message leaves the second
// half blank, and messages from the third on are not sent. The result must stay 140 wide, as the
// segment's remaining fields follow it directly.
std::string TREZoBancoABCBrasil::MontarMensagem240(const TREZoTitulo& t) {
    const rtl::TStringList& m = t.Mensagem();
    TRegistroCNAB r(140);
    if (m.Count() == 0) return std::move(r.Brancos(140).Texto());
    r.X(m[0], 70).X(m.Count() > 1 ? m[1] : std::string(), 70);
    return std::move(r.Texto());
}

// Returns segments P, Q, R and S of a title, plus Y when it has invoices, joined by line breaks.
// It also adds the title to the batch counters that the trailer prints, so calling it twice for
// one title counts it twice. Missing distribution data or an unknown protest or write-off code
// throws before a counter is touched.
std::string TREZoBancoABCBrasil::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    // The cast selects the const access to the payer, since writing a record just reads it; the
    // return readers use the mutable one to fill it.
    const TREZoSacado& s = static_cast<const TREZoTitulo&>(t).Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    // The movement is worked out once and repeated in all segments of the title. A kind that isn't
    // in the table goes out as "01".
    const std::string movimento = CodigoDoTipo(kMovimentos240ABC, t.OcorrenciaOriginal.Tipo, "01");
    const std::string nn = ZT(t.GetNossoNumero(), 10);
    const std::string digito = CalcularDigitoNossoNumero(t);
    const char* distribuicao = c.IdentDistribuicao == tbBancoDistribui     ? "1"
                               : c.IdentDistribuicao == tbClienteDistribui ? "2"
                                                                           : nullptr;
    if (!distribuicao) throw EREZoBoleto("Campo IdentDistribuicao do cedente não informado");
    const rtl::TDateTime venc = t.GetVencimento();
    // Protest: code and days, the code checked; write-off likewise. The
    // title keeps its own instructions.
    std::string protesto = rtl::Trim(t.Instrucao1), diasProtesto = "00";
    // Protest applies when its date falls after the due date. Due on 10 March with protest on 15
    // March and no instruction gives code "1" and days "05".
    if (t.GetDataProtesto() > 0 && t.GetDataProtesto() > venc) {
        if (protesto.empty()) protesto = "1";
        if (protesto != "0" && protesto != "1" && protesto != "2" && protesto != "3" && protesto != "9")
            throw EREZoBoleto("Código de protesto informado incorretamente!");
        // DateOf drops the time of day, so the count is in calendar days. The field has two
        // digits, and the message passed along names the title if the count doesn't fit.
        diasProtesto = ContagemEm(rtl::DaysBetween(rtl::DateOf(venc), rtl::DateOf(t.GetDataProtesto())), 2,
                                  MensagemDiasExcedidos(nn, "protesto"));
    } else {
        // With no protest date, or one on or before the due date, the code is "3" with "00" days,
        // whatever Instrucao1 holds. The instruction isn't checked in this case.
        protesto = "3";
    }
    std::string baixa = rtl::Trim(t.Instrucao2);
    // Without an instruction the write-off code is "2". Blanks count as no instruction because of
    // the Trim above.
    if (baixa.empty()) baixa = "2";
    if (baixa != "1" && baixa != "2" && baixa != "3")
        throw EREZoBoleto("Código de Baixa/Devolução informado incorretamente!");
    // A write-off date of zero means none was set and gives "000"; otherwise the days go in three
    // digits, one more than for protest.
    const std::string diasBaixa =
        t.DataBaixa == 0 ? "000" : ContagemEm(rtl::DaysBetween(t.DataBaixa, venc), 3, MensagemDiasExcedidos(nn, "baixa"));
    const char* carteira = "0";
    // One switch picks the wallet digit and feeds the matching count and amount, which keeps the
    // trailer totals in line with what segment P carries. A kind outside the four goes out as "0"
    // and enters no total. LerRetorno240 maps the same digits back from position 58.
    switch (t.CaracTitulo) {
    case tcSimples: carteira = "1"; ++QtdTitulosSimples; ValorTitulosSimples += t.GetValorDocumento(); break;
    case tcVinculada: carteira = "5"; ++QtdTitulosVinculada; ValorTitulosVinculada += t.GetValorDocumento(); break;
    case tcCaucionada: carteira = "3"; ++QtdTitulosCaucionada; ValorTitulosCaucionada += t.GetValorDocumento(); break;
    case tcDescontada: carteira = "4"; ++QtdTitulosDescontada; ValorTitulosDescontada += t.GetValorDocumento(); break;
    default: break;
    }
    const bool juros = t.ValorMoraJuros > 0;
    // A discount needs both an amount and a date. If either is missing, the code is "0" and date 0
    // is passed, so a leftover date isn't sent. Interest works alike on its amount, with "1" or
    // "3".
    const bool desconto = t.ValorDesconto > rtl::Currency() && t.DataDesconto > 0;
    // Opens a segment and takes the next number of the batch sequence, so it must run once per
    // record, in the order the records are output.
    auto inicio = [&](TRegistroCNAB& r, const char* segmento) {
        r.L("24600013").Z(++ContadorRegistrosLote, 5).L(segmento).Brancos(1).L(movimento);
    };
    std::string saida;
    // Room for six lines of 240 characters plus a two-character break; a title yields five at
    // most, so the string doesn't grow while they are appended.
    saida.reserve(6 * 242);
    TRegistroCNAB p(240);
    inicio(p, "P");
    // The fields before nn take 46 positions, which puts the nosso número at 47 to 56, its digit
    // at 57 and the wallet digit at 58. LerRetorno240 reads the number and the wallet digit at
    // these same positions.
    p.X(c.Convenio, 20).L("5").L("00000").ZT(c.Modalidade, 3).L(nn).L(digito).L(carteira).L("122").L(distribuicao);
    p.X(t.SeuNumero, 15).Data(venc, true).Z(CentavosCodigoBarras(t.GetValorDocumento()), 15).L("00000").L("0");
    p.L("02").L(t.Aceite == 0 ? "S" : "N").Data(t.DataDocumento, true).L(juros ? "1" : "3");
    p.Data(juros ? t.DataMoraJuros : 0, true).Valor(t.ValorMoraJuros, 15).L(desconto ? "1" : "0");
    p.Data(desconto ? t.DataDesconto : 0, true).Valor(t.ValorDesconto, 15).Valor(t.ValorIOF, 15);
    p.Valor(t.ValorAbatimento, 15).X(nn + digito, 25).L(protesto).L(diasProtesto).L(baixa).L(diasBaixa);
    p.L("09").Zeros(10).Brancos(1);
    saida += p.Texto();

    const std::string cep = rtl::SomenteNumeros(s.CEP);
    const std::string docAvalista = rtl::SomenteNumeros(av.CNPJCPF);
    TRegistroCNAB q(240);
    q.L("24600013").Z(++ContadorRegistrosLote, 5).L("Q").Brancos(1).L(movimento);
    q.L(Pessoa240ABC(s.Pessoa)).ZT(rtl::SomenteNumeros(s.CNPJCPF), 15).X(rtl::Trim(s.NomeSacado), 40);
    const std::string numero = " " + rtl::Trim(s.Numero) + rtl::Trim(s.Complemento);
    q.X(rtl::Trim(EnderecoNoCampo(rtl::Trim(s.Logradouro), numero, 40)), 40);
    // The CEP is split into five and three digits: 01310-100 becomes 01310 and 100. The min and
    // the size test below let a short or empty CEP through, zero-filled, without substr going past
    // the end.
    q.X(rtl::Trim(s.Bairro), 15).ZT(cep.substr(0, std::min<size_t>(5, cep.size())), 5);
    q.ZT(cep.size() > 5 ? cep.substr(5, 3) : std::string(), 3).X(rtl::Trim(s.Cidade), 15).X(s.UF, 2);
    // The guarantor's document decides first: without one the type is "0" whatever Pessoa says.
    // With a document but no person type the field is blank.
    q.L(docAvalista.empty() ? "0" : av.Pessoa == pNenhum ? " " : Pessoa240ABC(av.Pessoa)).ZT(docAvalista, 15);
    q.X(av.NomeAvalista, 40).L("000").Brancos(28);
    saida += "\r\n" + q.Texto();

    // A fine percentage of zero clears code, date and amount together, so a date left in the title
    // isn't sent without a fine. Segment R goes out even then, with zeros.
    const bool multa = t.PercentualMulta > 0;
    TRegistroCNAB r(240);
    r.L("24600013").Z(++ContadorRegistrosLote, 5).L("R").Brancos(1).L(movimento);
    r.L("0").Zeros(8).Zeros(15).L("0").Zeros(8).Zeros(15).L(multa ? "2" : "0").Data(multa ? t.DataMulta : 0, true);
    r.Z(multa ? t.PercentualMulta.Raw() : 0, 15).Brancos(151);
    saida += "\r\n" + r.Texto();

    TRegistroCNAB m(240);
    // The 17 opening characters, "101", the 140 of MontarMensagem240, "01" and 78 blanks make the
    // 240 of the record.
    m.L("24600013").Z(++ContadorRegistrosLote, 5).L("S").Brancos(1).L(movimento).L("101");
    m.L(MontarMensagem240(t)).L("01").Brancos(78);
    saida += "\r\n" + m.Texto();

    if (!t.ListaDadosNFe.empty()) {
        TRegistroCNAB y(240);
        y.L("24600013").Z(++ContadorRegistrosLote, 5).L("Y").Brancos(1).L(movimento).L("52");
        // The record has room for two invoices; those after the second are not sent.
        for (size_t i = 0; i < 2; ++i) {
            if (i < t.ListaDadosNFe.size()) {
                const TREZoDadosNFe& n = t.ListaDadosNFe[i];
                y.X(n.NumeroNFe, 15).Valor(n.ValorNFe, 15).Data(n.DataEmissaoNFe, true).X(n.ChaveNFe, 44);
            } else {
                // Fills an unused invoice slot with the same 82 positions as a used one (15 + 15 +
                // 8 + 44), so the blanks that follow still end at column 240.
                y.Brancos(15).Zeros(67);
            }
        }
        y.Brancos(57);
        saida += "\r\n" + y.Texto();
    }
    return saida;
}

// Closes the batch and the file from the counters built up since the header, so it must come after
// the last title.
std::string TREZoBancoABCBrasil::GerarRegistroTrailler240(TListaRegistros&) {
    auto valor = [](rtl::Currency v) { return CentavosBoleto(v); };
    TRegistroCNAB l(240);
    // The counter holds just the title segments; the batch adds its own header and trailer. Two
    // titles, one with invoices, give 4 + 5 = 9 segments and a total of 11.
    l.L("24600015").Brancos(9).Z(ContadorRegistrosLote + 2, 6);
    l.Z(QtdTitulosSimples, 6).Z(valor(ValorTitulosSimples), 17).Z(QtdTitulosVinculada, 6);
    l.Z(valor(ValorTitulosVinculada), 17).Z(QtdTitulosCaucionada, 6).Z(valor(ValorTitulosCaucionada), 17);
    l.Z(QtdTitulosDescontada, 6).Z(valor(ValorTitulosDescontada), 17).Brancos(125);
    TRegistroCNAB a(240);
    // The file adds its header and trailer to the batch: 9 segments give 13 records. The "000001"
    // before it is the number of batches, as the header opens just one.
    a.L("24699999").Brancos(9).L("000001").Z(ContadorRegistrosLote + 4, 6).L("000000").Brancos(205);
    return l.Texto() + "\r\n" + a.Texto();
}

// ---- CNAB 400 remittance ----------------------------------------------------------------------------

void TREZoBancoABCBrasil::GerarRegistroHeader400(int, TListaRegistros& linhas) {
    // The sequence number is the literal 000001, while later records use the list size plus one.
    // The list must therefore be empty when this runs.
    const TREZoCedente& c = Cedente();
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).X(c.CodigoTransmissao, 20).X(c.Nome, 30).Z(Numero, 3).X(Nome, 15);
    r.Data(HojeBoleto(), false).Brancos(294).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

// Appends the detail record of a title, then its guarantor, message and invoice records when there
// is something for them. Each number is the list size plus one at the time of writing, so a record
// has to be appended before the next one is built.
void TREZoBancoABCBrasil::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = static_cast<const TREZoTitulo&>(t).Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const std::string docAvalista = rtl::SomenteNumeros(av.CNPJCPF);
    const bool comAvalista = !rtl::Trim(av.CNPJCPF).empty();
    // With a guarantor, the identification at the start of the record is the guarantor's, as type
    // 03 or 04; otherwise it is the cedente's, as 01 or 02. The same test decides further down
    // whether the type 5 record is written.
    const std::string inscricao =
        comAvalista ? std::string(av.Pessoa == pFisica ? "03" : "04") + ZT(docAvalista, 14)
                    : std::string(c.GetTipoInscricao() == pFisica ? "01" : "02") +
                          ZT(rtl::SomenteNumeros(c.GetCNPJCPF()), 14);
    std::string codigoMulta = "0";
    int64_t multa = 0;
    if (t.MultaValorFixo) {
        codigoMulta = "1";
        // Amount times percentage is already in cents, as dividing by 100 for the percentage and
        // multiplying by 100 for the cents cancel out. 150.00 at 2 percent gives 300, which is
        // 3.00. Dividing here as well would make the fine a hundred times smaller.
        multa = rtl::RoundCurrHalfUp(t.GetValorDocumento() * t.PercentualMulta, 0).Trunc();
    } else if (t.PercentualMulta > 0) {
        codigoMulta = "2";
        multa = t.PercentualMulta.Raw();
    }
    // Compared as a number, so "004" and "4" are the same carteira. Carteiras 4 and 110 go out as
    // "4", 6 and 121 as "6", the rest as "0".
    const int numeroCarteira = Inteiro(t.GetCarteira());
    const char* carteira = numeroCarteira == 4 || numeroCarteira == 110   ? "4"
                           : numeroCarteira == 6 || numeroCarteira == 121 ? "6"
                                                                          : "0";
    static const char* const kEspecies[][2] = {{"DM", "01"}, {"NP", "02"}, {"CHQ", "03"}, {"LC", "04"}, {"RC", "05"},
                                               {"AS", "08"}, {"DS", "12"}, {"CC", "31"},  {"OUT", "99"}};
    // Starts from the title's own text, so a kind that isn't in the list, such as one already
    // given as a number, is written as it stands in two positions.
    std::string especie = t.EspecieDoc;
    for (const auto& e : kEspecies)
        if (t.EspecieDoc == e[0]) especie = e[1];
    const rtl::TDateTime venc = t.GetVencimento();
    // The title's day count wins; the protest date is used just when that count is zero. With
    // neither, or with a negative result, the record carries instruction "10" and "00" days.
    int dias = t.GetDiasDeProtesto();
    if (dias == 0 && t.GetDataProtesto() > 0) dias = rtl::DaysBetween(venc, t.GetDataProtesto());
    const std::string nn = ZT(t.GetNossoNumero(), 10);
    TRegistroCNAB r(400);
    // Type, identification, transmission code and the 25 positions of SeuNumero fill columns 1 to
    // 62, which puts the nosso número at 63. LerRetorno400 reads it from there.
    r.L("1").L(inscricao).X(c.CodigoTransmissao, 20).X(t.SeuNumero, 25).L(nn).L(CalcularDigitoNossoNumero(t));
    r.Brancos(16).L(codigoMulta).L(NumeroNoCampo(multa, 13, t, "multa")).L(multa > 0 ? "01" : "00").Brancos(2);
    r.L(carteira).L(CodigoDoTipo(kMovimentos400ABC, t.OcorrenciaOriginal.Tipo, "01")).X(t.NumeroDocumento, 10);
    r.Data(venc, false).Z(CentavosCodigoBarras(t.GetValorDocumento()), 13).Z(Numero, 3).L("0000").L("0");
    r.X(especie, 2).L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, false).L(dias > 0 ? "00" : "10").L("00");
    r.Valor(t.ValorMoraJuros, 13).Data(t.DataDesconto, false).Valor(t.ValorDesconto, 13).Valor(t.ValorIOF, 13);
    r.Valor(t.ValorAbatimento, 13).L(s.Pessoa == pFisica ? "01" : "02").ZT(rtl::SomenteNumeros(s.CNPJCPF), 14);
    r.X(SemAcentos(s.NomeSacado), 30).Brancos(10);
    r.X(EnderecoNoCampo(SemAcentos(s.Logradouro), " " + s.Numero + " " + s.Complemento, 40), 40);
    r.X(SemAcentos(s.Bairro), 12);
    r.ZT(rtl::SomenteNumeros(s.CEP), 8).X(SemAcentos(s.Cidade), 15).X(SemAcentos(s.UF), 2);
    r.ZT(ParaLatin1(rtl::Trim(av.NomeAvalista)), 30, ' ').Brancos(10);
    r.L(dias > 0 ? ContagemEm(dias, 2, MensagemDiasExcedidos(nn, "protesto")) : "00").L("0");
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    // The whole line is put in upper case at the end, so the fields above needn't do it one by
    // one. The text is moved out of the register, which isn't used after this.
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
    if (comAvalista) GerarRegistroSacadorAvalista400(t, linhas);
    GerarRegistroLinhasMensagem400(t, linhas);
    RegistrosNFe400(t, linhas);
}

// Type 5 record with the guarantor's document and address; the name is already in the detail
// record. The caller writes it just when the guarantor has a document, and this method doesn't
// test that again.
void TREZoBancoABCBrasil::GerarRegistroSacadorAvalista400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoSacadoAvalista& av = static_cast<const TREZoTitulo&>(t).Sacado().SacadoAvalista();
    TRegistroCNAB r(400);
    r.L("5").Brancos(120).L(av.Pessoa == pFisica ? "03" : "04").ZT(rtl::SomenteNumeros(av.CNPJCPF), 14);
    r.X(SemAcentos(av.Logradouro) + " " + av.Numero + " " + av.Complemento, 40).X(SemAcentos(av.Bairro), 12);
    r.ZT(rtl::SomenteNumeros(av.CEP), 8).X(SemAcentos(av.Cidade), 15).X(SemAcentos(av.UF), 2).Brancos(180);
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

void TREZoBancoABCBrasil::GerarRegistroLinhasMensagem400(TREZoTitulo& t, TListaRegistros& linhas) {
    const rtl::TStringList& m = static_cast<const TREZoTitulo&>(t).Mensagem();
    // No messages means no record, and so no number is used up in the sequence.
    if (m.Count() == 0) return;
    TRegistroCNAB r(400);
    r.L("20");
    // Five slots of 69 positions are always filled, blank when there is no message for them: 2 +
    // 345 + 47 + 6 = 400. Messages after the fifth are left out.
    for (int i = 0; i < 5; ++i) r.X(i < m.Count() ? SemAcentos(m[i]) : std::string(), 69);
    r.Brancos(47).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}


void TREZoBancoABCBrasil::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    // The trailer's own number is also the total of lines in the file, as it is the last one
    // appended.
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(std::move(r.Texto()));
}

// ---- Returns ------------------------------------------------------------------------------------------

void TREZoBancoABCBrasil::LerMotivosRetorno240(TREZoTitulo& t, std::string_view l) {
    // The kind has to be set first: it selects the branch below and the list from which
    // CodMotivoToDescricao takes the texts. A field that isn't a number becomes 0, which is in no
    // table and reads as toRetornoOutrasOcorrencias.
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 16, 17), 0));
    t.MotivoRejeicaoComando().Clear();
    t.DescricaoMotivoRejeicaoComando().Clear();
    // Kind 283 carries one eight-character value where the others have two-character reasons, so
    // it is kept whole, as both code and description. Cutting it in pairs would give codes that
    // mean nothing.
    if (t.OcorrenciaOriginal.Tipo == 283) {
        const std::string m(Campo(l, 214, 221));
        t.MotivoRejeicaoComando().Add(m);
        t.DescricaoMotivoRejeicaoComando().Add(m);
        return;
    }
    // Up to five reasons, at 214, 216, 218, 220 and 222. Blank and "00" slots are skipped rather
    // than ending the loop, so a reason after an empty slot is still read. Code and description
    // are added in pairs, which keeps the two lists index for index.
    for (int p = 214; p <= 222; p += 2) {
        const std::string m(Campo(l, p, p + 1));
        const std::string a = rtl::Trim(m);
        if (a.empty() || a == "00") continue;
        t.MotivoRejeicaoComando().Add(m);
        t.DescricaoMotivoRejeicaoComando().Add(CodMotivoToDescricao(t.OcorrenciaOriginal.Tipo, m));
    }
}

// Needs at least one line. The bank and document checks come before the cedente and the title list
// are changed, so a refused file leaves both as they were. The header positions are the ones
// GerarRegistroHeader240 writes.
void TREZoBancoABCBrasil::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas[0];
    if (Campo(h, 1, 3) != "246")
        throw EREZoBoleto(b.NomeArqRetorno + " não é um arquivo de retorno do banco\r\nBanco ABC Brasil");
    std::string cnpj = rtl::SomenteNumeros(Campo(h, 19, 32));
    if (cnpj.size() > 14) cnpj = cnpj.substr(cnpj.size() - 14);
    // The document has to match the cedente's unless LeCedenteRetorno is on, in which case the
    // file's cedente is taken over. Both sides are reduced to digits, so punctuation makes no
    // difference.
    if (!b.LeCedenteRetorno && cnpj != rtl::SomenteNumeros(c.GetCNPJCPF()))
        throw EREZoBoleto("CNPJ\\CPF do arquivo inválido");
    c.Nome = DeLatin1(Campo(h, 73, 102));
    c.SetCNPJCPF(cnpj);
    c.SetTipoInscricao(NumeroOu(Campo(h, 18, 18), 0) == 1 ? pFisica : pJuridica);
    b.ListadeBoletos.clear();
    b.DataArquivo = LerDataCNAB(Campo(h, 144, 151), false);
    b.NumeroArquivo = NumeroOu(Campo(h, 158, 163), 0);
    // With fewer than three lines there are no titles to read; the header data stays filled in and
    // the list stays empty.
    if (linhas.size() < 3) return;
    LerSegmentosTU(
        b, linhas,
        [&](TREZoTitulo& t, std::string_view l) {
            // Goes first because it sets the occurrence kind of the title that the following
            // fields belong to.
            LerMotivosRetorno240(t, l);
            t.SetNossoNumero(PosABC(l, 47, TamanhoMaximoNossoNum));
            // 058 is the kind of wallet segment P sent (1 simple, 5 bound, 3
            // pledged, 4 discounted), not the wallet: read as the title's
            // characteristic, where it was read as a wallet no boleto has.
            const std::string carac(Campo(l, 58, 58));
            // A digit other than these four leaves CaracTitulo as the title had it.
            if (carac == "1") t.CaracTitulo = tcSimples;
            else if (carac == "5") t.CaracTitulo = tcVinculada;
            else if (carac == "3") t.CaracTitulo = tcCaucionada;
            else if (carac == "4") t.CaracTitulo = tcDescontada;
            t.SeuNumero = t.NumeroDocumento = DeLatin1(Campo(l, 59, 73));
            t.SetVencimento(LerDataCNAB(Campo(l, 74, 81), false));
            t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 82, 96)));
            TREZoSacado& s = t.Sacado();
            s.Pessoa = Campo(l, 133, 133) == "1" ? pFisica : pJuridica;
            s.CNPJCPF = rtl::Trim(Campo(l, 134, 148));
            s.NomeSacado = rtl::Trim(DeLatin1(Campo(l, 149, 188)));
            t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 199, 213));
        },
        [](TREZoTitulo& t, std::string_view l) {
            LerValoresSegmentoU(t, l);
            // Copied after LerValoresSegmentoU has handled the segment, so that it takes the
            // ValorPago of this line and not the one from before it.
            t.ValorRecebido = t.ValorPago;
            LerDatasSegmentoU(t, l);
        });
}

// Needs at least one line. The bank comes from the header, but the cedente's code and document are
// on the first detail line, so that line is looked at before the loop. The checks come before the
// old titles are cleared.
void TREZoBancoABCBrasil::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas[0];
    if (NumeroOu(Campo(h, 77, 79), -1) != Numero)
        throw EREZoBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    b.DataArquivo = LerDataCNAB(Campo(h, 95, 100), false);
    // In a file with just a header this is an empty view, and the fields taken from it below have
    // no text to read.
    const std::string_view d1 = linhas.size() > 1 ? linhas[1] : std::string_view();
    const std::string codigo(Campo(d1, 18, 37));
    if (b.LeCedenteRetorno) {
        c.Nome = rtl::Trim(DeLatin1(Campo(h, 47, 76)));
        c.SetCNPJCPF(rtl::Trim(Campo(d1, 4, 17)));
        c.CodigoCedente = rtl::Trim(codigo);
    }
    // After the block above has run the two are equal by construction, so in effect this refuses a
    // file just when the cedente isn't being read from it. The Trim removes the padding of the
    // 20-character field.
    if (rtl::Trim(c.CodigoCedente) != rtl::Trim(codigo))
        throw EREZoBoleto("O Código de cedente do arquivo " + codigo + " não é o mesmo do componente " +
                          c.CodigoCedente + ".");
    c.SetTipoInscricao(NumeroOu(Campo(d1, 2, 3), 0) == 1 ? pFisica : pJuridica);
    b.ListadeBoletos.clear();
    // Starts after the header and stops before the last line, the trailer: with five lines it
    // visits indexes 1 to 3. Lines that don't begin with '1' are passed over and create no title.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (l.empty() || l[0] != '1') continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        t.SetNossoNumero(PosABC(l, 63, TamanhoMaximoNossoNum));
        t.SetCarteira(Campo(l, 83, 85));
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 109, 110), 0));
        const TREZoTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
        // Reasons are read for these three kinds alone. They sit in three pairs at 378, 380 and
        // 382, where CNAB 240 has five.
        if (tipo == 126 || tipo == oc::toRetornoComandoRecusado || tipo == oc::toRetornoRegistroRecusado) {
            for (int p = 378; p <= 382; p += 2) {
                const std::string m(Campo(l, p, p + 1));
                if (m == "00") continue;
                t.MotivoRejeicaoComando().Add(m);
                t.DescricaoMotivoRejeicaoComando().Add(CodMotivoToDescricao(tipo, m));
            }
        }
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116), false);
        static const TCodigoTexto kEspecies[] = {{1, "DM"}, {2, "NP"}, {3, "CH"}, {4, "LC"}, {5, "RC"},
                                                 {8, "AS"}, {12, "DS"}, {31, "CC"}, {99, "OUT"}};
        // An unlisted code finds no text and leaves EspecieDoc unchanged.
        if (const char* e = BuscarTexto(kEspecies, NumeroOu(Campo(l, 174, 175), -1))) t.EspecieDoc = e;
        const int carac = rtl::StrToInt(std::string(Campo(l, 108, 108)));
        // The file counts from 1 and the enum from 0, so 1 becomes the first TREZoCaracTitulo. The
        // range test keeps other digits from becoming a value outside the enum's first four.
        if (carac >= 1 && carac <= 4) t.CaracTitulo = static_cast<TREZoCaracTitulo>(carac - 1);
        // A date of zeros means none was sent, so the title keeps the due date it has. DataCredito
        // below follows the same rule.
        if (LerNumeroCNAB(Campo(l, 147, 152)) != 0) t.SetVencimento(LerDataCNAB(Campo(l, 147, 152), false));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
        t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
        t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 254, 266));
        t.ValorMoraJuros = LerValorCNAB(Campo(l, 267, 279));
        if (LerNumeroCNAB(Campo(l, 386, 391)) != 0) t.DataCredito = LerDataCNAB(Campo(l, 386, 391), false);
    }
}

// ---- Code tables ----------------------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoABCBrasil::CodOcorrenciaToTipo(int codigo) {
    TREZoTipoOcorrencia tipo;
    return kTabelaABC.Tipo(Boleto().LayoutRemessa, codigo, tipo) ? tipo : oc::toRetornoOutrasOcorrencias;
}

// Looks in the list of the current format first and in the common one after it, and returns null
// when neither has the kind. Its three callers treat null differently: an exception, an empty
// text, or the general reason text.
const char* TREZoBancoABCBrasil::codigoDoTipo(TREZoTipoOcorrencia tipo) const {
    const char* c = Boleto().LayoutRemessa == c240 ? CodigoDoTipo(kCodigos240ABC, tipo, nullptr)
                                                   : CodigoDoTipo(kCodigos400ABC, tipo, nullptr);
    return c ? c : CodigoDoTipo(kCodigosComunsABC, tipo, nullptr);
}

// The strict form of the lookup: a kind such as 118, which is read from code 10 but has no way
// back, throws here. TipoOcorrenciaToDescricao gives an empty text for it.
std::string TREZoBancoABCBrasil::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    const char* c = codigoDoTipo(tipo);
    if (!c) throw EREZoBoleto("Tipo de Ocorrência de Retorno não suportada!");
    return c;
}

// A kind without a code of this bank has no text (it never stops a reading).
std::string TREZoBancoABCBrasil::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    const char* c = codigoDoTipo(tipo);
    const char* t = c ? kTabelaABC.Texto(Boleto().LayoutRemessa, Inteiro(c)) : nullptr;
    return t ? t : "";
}

// Takes the kind back to its bank code, as the meaning of a reason depends on it. Reason "08" is
// an invalid nosso número for kind 247 (code 03), "Custas de Protesto" for 173 (code 28) and "Em
// Cartório" for 205 (code 06). A reason missing from the chosen list gives an empty text; an
// occurrence without a list gives the reason itself followed by " - Outros Motivos".
std::string TREZoBancoABCBrasil::CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) {
    const char* c = codigoDoTipo(tipo);
    const std::string codigo = c ? c : "";
    if (codigo == "02" || codigo == "03" || codigo == "26" || codigo == "30") return TextoDeABC(kRejeicoesABC, motivo);
    if (codigo == "28") return TextoDeABC(kTarifasABC, motivo);
    if (codigo == "06" || codigo == "09" || codigo == "17") return TextoDeABC(kOrigensABC, motivo);
    return motivo + " - Outros Motivos";
}

}  // namespace quarv::boleto
