/*
 * Turns boleto titles into the numbers, bar code and remittance records of the bank numbered 104,
 * and reads that bank's return files back into titles, for the CNAB 240 and CNAB 400 layouts. A
 * title's portfolio and issuer give a two-digit modality, which feeds the check digits, bar code
 * and records together with the 15-digit title number and the normalised beneficiary code. Return
 * lookups pick their table by Boleto().LayoutRemessa, so that has to match the file being read. In
 * the 240 layout the title records raise a segment count and a value total that the trailer prints
 * and then clears, so the order is header, titles, trailer. In the 400 layout sequence numbers
 * come from the size of the line list instead.
 */
#include "payments/boleto/banks/REZoBancoCaixa.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/CalcDigito.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Return codes: code, kind, text (a code without text has no code back); the
// layout's own, besides those it shares with the SICOB layout.
const TOcorrenciaBanco k240Caixa[] = {
    {1, 254, "01-Solicitação de Impressão de Títulos Confirmada"},
    {7, 238, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, 236, "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {17, 206, nullptr},
    {24, 251, "24-Retirada de Cartório"},
    {25, 124, "25-Protestado e Baixado (Baixa por ter sido protestado)"},
    {35, 147, "35-Confirmação de Inclusão Banco de Sacado"},
    {36, 142, "36-Confirmação de Alteração Banco de Sacado"},
    {37, 146, "37-Confirmação de Exclusão Banco de Sacado"},
    {38, 185, "38-Emissão de Bloquetos de Banco de Sacado"},
    {39, 213, "39-Manutenção de Sacado Rejeitada"},
    {40, 194, "40-Entrada de Título via Banco de Sacado Rejeitada"},
    {41, 212, "41-Manutenção de Banco de Sacado Rejeitada"},
    {44, 123, "44-Estorno de Baixa / Liquidação"},
    {46, 298, "46-Liquidação On-line"},
    {47, 299, "47-Estorno de Liquidação On-line"},
    {51, 282, "51-Título DDA Reconhecido pelo Sacado"},
    {52, 281, "52-Título DDA Não Reconhecido pelo Sacado"},
    {53, 283, "53-Título DDA Recusado pela CIP"},
    {61, 300, "61-Confirmação de Alteração do Valor Nominal do Título"},
    {62, 301, "62-Confirmação de Alteração do Valor/Percentual Mínimo/Máximo"},
};
// Codes 51 to 53 have no text here, so reading them still gives kinds 282, 281 and 283, while
// through these entries the kinds have no code to go back to.
const TOcorrenciaBanco k400Caixa[] = {
    {2, 122, "02-Baixa Manual Confirmada"},
    {11, 105, "11-Alteração da Opção de Protesto para Devolução Confirmada"},
    {12, 104, "12-Alteração da Opção de Devolução para Protesto Confirmada"},
    {34, 173, "34-Tarifas Diversas"},
    {51, 282, nullptr},
    {52, 281, nullptr},
    {53, 283, nullptr},
};
// Code to kind, for reading a remittance instruction. It is kept apart from the reverse table
// because the two are not mirror images: kinds 14 and 42 are both written as "31", and 31 reads
// back as 14.
const TCodigoTipo kRemessaTiposCaixa[] = {
    {2, 1},   {4, 3},   {5, 4},   {6, 7},   {7, 5},   {8, 6},   {9, 9},   {10, 11}, {11, 12}, {12, 49}, {13, 13},
    {14, 50}, {15, 51}, {16, 52}, {17, 53}, {18, 54}, {31, 14}, {33, 61}, {34, 62}, {37, 58}, {47, 38}, {48, 68},
};
// Kind to code, with the code stored as the two characters that go into the 240 segments. A kind
// missing here is written with the default given by TipoOcorrenciaToCodRemessa.
const TTipoCodigo kRemessaCodigosCaixa[] = {
    {1, "02"},  {3, "04"},  {4, "05"},  {5, "07"},  {6, "08"},  {7, "06"},  {9, "09"},  {11, "10"},
    {12, "11"}, {13, "13"}, {14, "31"}, {42, "31"}, {38, "47"}, {49, "12"}, {50, "14"}, {51, "15"},
    {52, "16"}, {53, "17"}, {54, "18"}, {58, "37"}, {61, "33"}, {62, "34"},
};
const TCodigoTexto kMotivos240Rejeicao[] = {
    {1, "01-Código do Banco Inválido"},
    {2, "02-Código do Registro Inválido"},
    {3, "03-Código do Segmento Inválido"},
    {4, "04-Código do Movimento não Permitido p/ Carteira"},
    {5, "05-Código do Movimento Inválido"},
    {6, "06-Tipo Número Inscrição Cedente Inválido"},
    {7, "07-Agencia/Conta/DV Inválidos"},
    {8, "08-Nosso Número Inválido"},
    {9, "09-Nosso Número Duplicado"},
    {10, "10-Carteira Inválida"},
    {11, "11-Data de Geração Inválida"},
    {12, "12-Tipo de Documento Inválido"},
    {13, "13-Identif. Da Emissão do Bloqueto Inválida"},
    {14, "14-Identif. Da Distribuição do Bloqueto Inválida"},
    {15, "15-Características Cobrança Incompatíveis"},
    {16, "16-Data de Vencimento Inválida"},
    {17, "17-Data de Vencimento Anterior a Data de Emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {19, "19-Título a Cargo de Bco Correspondentes c/ Vencto Inferior a XX Dias"},
    {20, "20-Valor do Título Inválido"},
    {21, "21-Espécie do Título Inválida"},
    {22, "22-Espécie do Título Não Permitida para a Carteira"},
    {23, "23-Aceite Inválido"},
    {24, "24-Data da Emissão Inválida"},
    {25, "25-Data da Emissão Posterior a Data de Entrada"},
    {26, "26-Código de Juros de Mora Inválido"},
    {27, "27-Valor/Taxa de Juros de Mora Inválido"},
    {28, "28-Código do Desconto Inválido"},
    {29, "29-Valor do Desconto Maior ou Igual ao Valor do Título"},
    {30, "30-Desconto a Conceder Não Confere"},
    {31, "31-Concessão de Desconto - Já Existe Desconto Anterior"},
    {32, "32-Valor do IOF Inválido"},
    {33, "33-Valor do Abatimento Inválido"},
    {34, "34-Valor do Abatimento Maior ou Igual ao Valor do Título"},
    {35, "35-Valor Abatimento a Conceder Não Confere"},
    {36, "36-Concessão de Abatimento - Já Existe Abatimento Anterior"},
    {37, "37-Código para Protesto Inválido"},
    {38, "38-Prazo para Protesto Inválido"},
    {39, "39-Pedido de Protesto Não Permitido para o Título"},
    {40, "40-Título com Ordem de Protesto Emitida"},
    {41, "41-Pedido Cancelamento/Sustação p/ Títulos sem Instrução Protesto"},
    {42, "42-Código para Baixa/Devolução Inválido"},
    {43, "43-Prazo para Baixa/Devolução Inválido"},
    {44, "44-Código da Moeda Inválido"},
    {45, "45-Nome do Sacado Não Informado"},
    {46, "46-Tipo/Número de Inscrição do Sacado Inválidos"},
    {47, "47-Endereço do Sacado Não Informado"},
    {48, "48-CEP Inválido"},
    {49, "49-CEP Sem Praça de Cobrança (Não Localizado)"},
    {50, "50-CEP Referente a um Banco Correspondente"},
    {51, "51-CEP incompatível com a Unidade da Federação"},
    {52, "52-Unidade da Federação Inválida"},
    {53, "53-Tipo/Número de Inscrição do Sacador/Avalista Inválidos"},
    {54, "54-Sacador/Avalista Não Informado"},
    {55, "55-Nosso número no Banco Correspondente Não Informado"},
    {56, "56-Código do Banco Correspondente Não Informado"},
    {57, "57-Código da Multa Inválido"},
    {58, "58-Data da Multa Inválida"},
    {59, "59-Valor/Percentual da Multa Inválido"},
    {60,
     "60-Movimento para Título Não Cadastrado. Erro genérico para as situações:\r\n"
     "\"Cedente não cadastrado\" ou\r\n\"Agência Cedente não cadastrada ou desativada\""},
    {61, "61-Alteração da Agência Cobradora/DV Inválida"},
    {62, "62-Tipo de Impressão Inválido"},
    {63, "63-Entrada para Título já Cadastrado"},
    {64, "64-Entrada Inválida para Cobrança Caucionada"},
    {65, "65-CEP do Sacado não encontrado"},
    {66, "66-Agencia Cobradora não encontrada"},
    {67, "67-Agencia Cedente não encontrada"},
    {68, "68-Movimentação inválida para título"},
    {69, "69-Alteração de dados inválida"},
    {70, "70-Apelido do cliente não cadastrado"},
    {71, "71-Erro na composição do arquivo"},
    {72, "72-Lote de serviço inválido"},
    {73, "73-Código do Cedente inválido"},
    {74, "74-Cedente não pertencente a Cobrança Eletrônica"},
    {75, "75-Nome da Empresa inválido"},
    {76, "76-Nome do Banco inválido"},
    {77, "77-Código da Remessa inválido"},
    {78, "78-Data/Hora Geração do arquivo inválida"},
    {79, "79-Número Sequencial do arquivo inválido"},
    {80, "80-Versão do Lay out do arquivo inválido"},
    {81, "81-Literal REMESSA-TESTE - Válido só p/ fase testes"},
    {82, "82-Literal REMESSA-TESTE - Obrigatório p/ fase testes"},
    {83, "83-Tp Número Inscrição Empresa inválido"},
    {84, "84-Tipo de Operação inválido"},
    {85, "85-Tipo de serviço inválido"},
    {86, "86-Forma de lançamento inválido"},
    {87, "87-Número da remessa inválido"},
    {88, "88-Número da remessa menor/igual remessa anterior"},
    {89, "89-Lote de serviço divergente"},
    {90, "90-Número sequencial do registro inválido"},
    {91, "91-Erro seq de segmento do registro detalhe"},
    {92, "92-Cod movto divergente entre grupo de segm"},
    {93, "93-Qtde registros no lote inválido"},
    {94, "94-Qtde registros no lote divergente"},
    {95, "95-Qtde lotes no arquivo inválido"},
    {96, "96-Qtde lotes no arquivo divergente"},
    {97, "97-Qtde registros no arquivo inválido"},
    {98, "98-Qtde registros no arquivo divergente"},
    {99, "99-Código de DDD inválido"},
};
// Same numbering as kLiquidacaoCaixa, but with the number inside the text, because these entries
// are shown as reasons and not as a settlement channel. A wording change usually has to be made in
// both.
const TCodigoTexto kMotivos240Canal[] = {
    {2, "02-Casa Lotérica"},
    {3, "03-Agências CAIXA"},
    {4, "04-Compensação Eletrônica"},
    {5, "05-Compensação Convencional"},
    {6, "06-Internet Banking"},
    {7, "07-Correspondente Bancário"},
    {8, "08-Em Cartório"},
    {9, "09-Comandada Banco"},
    {10, "10-Comandada Cliente via Arquivo"},
    {11, "11-Comandada Cliente On-line"},
    {12, "12-Decurso Prazo - Cliente"},
    {13, "13-Decurso Prazo - Banco"},
    {14, "14-Protestado"},
};
// The numbering has gaps (22 to 30, 32 to 41, 43 and 44). Those numbers are not errors: the
// group's outros flag gives them a generic text.
const TCodigoTexto kMotivos240Tarifas[] = {
    {1, "01-Tarifa de Extrato de Posição"},
    {2, "02-Tarifa de Manutenção de Título Vencido"},
    {3, "03-Tarifa de Sustação"},
    {4, "04-Tarifa de Protesto"},
    {5, "05-Tarifa de Outras Instruções"},
    {6, "06-Tarifa de Outras Ocorrências"},
    {7, "07-Tarifa de Envio de Duplicata ao Sacado"},
    {8, "08-Custas de Protesto"},
    {9, "09-Custas de Sustação de Protesto"},
    {10, "10-Custas de Cartório Distribuidor"},
    {11, "11-Custas de Edital"},
    {12, "12-Redisponibilização de Arquivo Retorno Eletrônico"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Banco de Sacados"},
    {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Entrega Aviso Disp Bloqueto via e-amail ao sacado (s/ emissão Bloqueto)"},
    {18, "18-Emissão de Bloqueto Pré-impresso CAIXA matricial"},
    {19, "19-Emissão de Bloqueto Pré-impresso CAIXA A4"},
    {20, "20-Emissão de Bloqueto Padrão CAIXA"},
    {21, "21-Emissão de Bloqueto/Carnê"},
    {31, "31-Emissão de Aviso de Vencido"},
    {42, "42-Alteração cadastral de dados do título - sem emissão de aviso"},
    {45, "45-Emissão de 2ª via de Bloqueto Cobrança Registrada"},
};
// Shorter than the 240 channel table: 5 and 12 to 14 are absent, so channel 5 has its own name in
// a 240 return and the generic text in a 400 one.
const TCodigoTexto kMotivos400Canal[] = {
    {2, "02-Unidade Lotérica"},
    {3, "03-Agências CAIXA"},
    {4, "04-Compensação Eletrônica"},
    {6, "06-Internet Banking"},
    {7, "07-Correspondente CAIXAqui"},
    {8, "08-Em Cartório"},
    {9, "09-Comandada Banco"},
    {10, "10-Comandada Cliente via Arquivo"},
    {11, "11-Comandada Cliente On-line"},
};
// These texts carry no number prefix, unlike the 240 rejection table, so the number is known to
// the user through MotivoRejeicaoComando, which the reader fills next to the description.
const TCodigoTexto kMotivos400Rejeicao[] = {
    {1, "Remessa sem registro tipo 0"},
    {2, "Identificação inválida da Empresa na CAIXA"},
    {3, "Número Inválido da Remessa"},
    {4, "Beneficiário não pertence a Cobrança Eletrônica"},
    {5, "Código da Remessa Inválido"},
    {6, "Literal da Remessa Inválido"},
    {7, "Código de Serviço Inválido"},
    {8, "Literal de Serviço Inválido"},
    {9, "Código do Banco Inválido"},
    {10, "Nome do Banco Inválido"},
    {11, "Data de gravação Inválida"},
    {12, "Número de Remessa já Processada"},
    {13, "Tipo de registro esperado Inválido"},
    {14, "Tipo de Ocorrência Inválido"},
    {15, "Literal Remessa Inválida para fase de Testes"},
    {16, "Identificação da empresa no Registro tipo 0 difere da identificação no Registro Tipo 1"},
    {17, "Identificação na CAIXA inválida (Nosso Número)"},
    {18, "Código da Carteira inválido"},
    {19, "Número seqüencial do Registro Inválido"},
    {20, "Tipo de Inscrição da empresa Inválido"},
    {21, "Número de Inscrição da empresa Inválido"},
    {22, "Literal REM.TST válida somente para a fase de Testes"},
    {23, "Taxa de Comissão de Permanência Inválida"},
    {24, "Nosso Número inválido para Cobrança Registrada emissão Beneficiário (14)"},
    {25, "Dígito do Nosso Número não confere"},
    {26, "Data de vencimento inválida"},
    {27, "Valor do título inválido"},
    {28, "Espécie de título Inválida"},
    {29, "Código de Aceite Inválido"},
    {30, "Data de emissão do título inválida"},
    {31, "Instrução de Cobrança 1 Inválida"},
    {32, "Instrução de Cobrança 2 Inválida"},
    {33, "Instrução de Cobrança 3 Inválida"},
    {34, "Valor de Juros Inválido"},
    {35, "Data do Desconto Inválida"},
    {36, "Valor do Desconto Inválido"},
    {37, "Valor do IOF Inválido"},
    {38, "Valor do Abatimento Inválido"},
    {39, "Tipo de Inscrição do Pagador Inválido"},
    {40, "Número de Inscrição do Pagador Inválido"},
    {41, "Número de Inscrição do Pagador obrigatório"},
    {42, "Nome do Pagador obrigatório"},
    {43, "Endereço do Pagador obrigatório"},
    {44, "CEP do Pagador Inválido"},
    {45, "Cidade do Pagador obrigatório"},
    {46, "Estado do Pagador obrigatório"},
    {47, "Data da multa inválida"},
    {48, "Valor da multa inválido"},
    {49, "Prazo de protesto/devolução inválido"},
    {50, "Prazo do protesto inválido"},
    {51, "Prazo de devolução inválido"},
    {52, "Moeda inválida"},
    {53, "“USO DA EMPRESA” obrigatório"},
    {54, "Remessa sem registro tipo 9"},
    {55, "Solicitacao nao permitida para titulo incluido somente para protesto"},
    {56, "Identificacao inválida da empresa na CAIXA"},
    {57, "Identificacao inválida da empresa na CAIXA"},
    {58, "Identificacao inválida da empresa na CAIXA"},
    {59, "Identificacao inválida da empresa na CAIXA"},
    {60, "Identificação da emissão do bloqueto inválida"},
    {61, "Tipo de entrega inválido"},
    {62, "Modalidade do titulo inválida"},
    {63, "Forma de entrega de bloq.inválida para emis. banco"},
    {64, "Forma de entrega de bloq.inválida para emis.cedente"},
    {65, "Forma de emissao de bloqueto inválida"},
    {66, "E-mail inválido"},
    {67, "Número do DDD do celular do sacado inválido"},
    {68, "Número do celular do sacado inválido"},
    {69, "Tipo de mensagem de envio SMS inválido"},
    {70, "Envio de sms do cedente inválido"},
    {71, "Reenvio de SMS diferente de SMS ou SMS e postagem inválido"},
};
const TCodigoTexto kMotivos400TarifaVencido[] = {
    {1, "01-Entrada de Título"},
    {2, "02-Pedido de Baixa"},
    {3, "03-Concessão de Abatimento"},
    {4, "04-Cancelamento de Abatimento"},
    {5, "05-Alteração de Vencimento"},
    {6, "06-Alteração do uso da Empresa"},
    {7, "07-Alteração do Prazo de Protesto"},
    {8, "08-Alteração do Prazo de Devolução"},
    {9, "09-Alteração de outros dados"},
    {10, "10-Alt de dados c/ emissão / emissão de bloqueto"},
    {11, "11-Alteração da opção de Protesto para Devolução"},
    {12, "12-Alteração da opção de Devolução para Protesto"},
};
const TCodigoTexto kLiquidacaoCaixa[] = {
    {2, "Casa Lotérica"},
    {3, "Agências CAIXA"},
    {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"},
    {6, "Internet Banking"},
    {7, "Correspondente Bancário"},
    {8, "Em Cartório"},
    {9, "Comandada Banco"},
    {10, "Comandada Cliente via Arquivo"},
    {11, "Comandada Cliente On-line"},
    {12, "Decurso Prazo - Cliente"},
    {13, "Decurso Prazo - Banco"},
    {14, "Protestado"},
};

// The first pair serves the 240 layout and the second the 400 layout; each pair joins this bank's
// own codes with the shared ones. The same number can mean different things in the two, so lookups
// pass the layout along.
const TTabelaOcorrencias kOcorrenciasCaixa({k240Caixa, kOcorrencias240CaixaSicob}, {k400Caixa, kOcorrencias400CaixaSicob});

// A group of reason texts: the kinds it serves and whether a number it lacks
// reads "nn - Outros Motivos" (else an empty text).
struct TGrupoMotivosCaixa {
    // An initializer_list does not own its numbers. It points to an array that lives as long as
    // the object it was written for, which is the whole run for the constant tables below; a group
    // built inside a function and returned could point to dead storage.
    std::initializer_list<TREZoTipoOcorrencia> tipos;
    std::span<const TCodigoTexto> motivos;
    bool outros;
};

// A kind appears in one group at most within a layout, because the search stops at the first group
// that has it. A kind added to a second group would have no effect there.
const TGrupoMotivosCaixa kGrupos240[] = {
    {{106, 202, 246, 247}, kMotivos240Rejeicao, true},
    {{116, 205}, kMotivos240Canal, true},
    {{173}, kMotivos240Tarifas, true},
};
// Kind 247 differs from the 240 layout in its missing numbers: there an unknown reason gets the
// generic text, here it gives an empty one.
const TGrupoMotivosCaixa kGrupos400[] = {
    {{116, 205}, kMotivos400Canal, true},
    {{247}, kMotivos400Rejeicao, false},
    {{258}, kMotivos400TarifaVencido, false},
};

const char* const kErroCarteira = "Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"";
const char* const kErroModalidade = "Código de Modalidade Inválido para Carteira \"RG\" ou \"SR\"";

// The check digit of this bank: weights 9 down to 2 from the right, the
// remainder by 11, "0" for a remainder of 10.
std::string DigitoCaixa(const std::string& digitos) {
    // Weights 9 to 2 are 11 minus the usual 2 to 9, so the remainder is already the digit and
    // needs no subtraction from 11. For "1234": 4*9 + 3*8 + 2*7 + 1*6 = 80, and 80 % 11 = 3. With
    // weights 2 to 5 the sum is 30, the remainder 8, and 11 - 8 is 3 as well.
    const int r = static_cast<int>(rtl::SomaPonderada(digitos, 9, 2, 9) % 11);
    // Folding 10 into 0 keeps the result at one character, which the fixed-width fields and the
    // bar code count on. For "6": 6*9 = 54, remainder 10, so "0".
    return std::to_string(r == 10 ? 0 : r);
}

// The field has one column, so a longer digit is cut to its first character and a missing one
// becomes "0"; an empty string would move the following fields to the left.
std::string DigitoAgenciaCaixa(const std::string& d) { return d.empty() ? "0" : d.substr(0, 1); }

// Everything other than pFisica counts as a company, including pOutras.
std::string TipoPessoaCaixa(const TREZoCedente& c) { return c.GetTipoInscricao() == pFisica ? "1" : "2"; }

// 40 characters of each message line from `primeira` (0-based), `n` lines.
std::string MensagensCaixa(const TREZoTitulo& t, int primeira, int n) {
    std::string r;
    // A line beyond the last message is filled with blanks instead of being left out, so the
    // result has n * 40 characters whatever the title holds. With three messages, a call for five
    // lines from index 2 reads index 2 and blanks the other four, giving 200 characters. The test
    // against Count() also keeps the index in range.
    for (int i = primeira; i < primeira + n; ++i) r += XT(i < t.Mensagem().Count() ? t.Mensagem()[i] : std::string(), 40);
    return r;
}

// A date read from three two-digit groups as dd/mm/yy: unchanged for
// "00/00/00", 0 when not a valid date.
void LerDataCaixa(std::string_view l, int d, int m, int a, rtl::TDateTime& campo) {
    // Positions are 1-based and name the first column of each pair. For a four-digit year the
    // caller passes the column of its last two digits: 192, 194, 198 takes day 192-193, month
    // 194-195 and year 198-199, skipping the century at 196-197. In the 400 layout the pairs are
    // adjacent, as in 95, 97, 99.
    const std::string dd = Sub(l, d, d + 1), mm = Sub(l, m, m + 1), aa = Sub(l, a, a + 1);
    // Zeros mean that the bank sent no date, so the caller's field keeps what it had. Callers that
    // go through a setter load the current value first for this reason.
    if (dd == "00" && mm == "00" && aa == "00")
        return;
    campo = LerDataCNAB(dd + mm + aa);
}

}  // namespace

TREZoCaixaEconomica::TREZoCaixaEconomica(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Digito = 0;
    Nome = "Caixa Economica Federal";
    Numero = 104;
    TamanhoAgencia = 5;
    TamanhoCarteira = 2;
    TamanhoMaximoNossoNum = 15;
    // The two layout versions steer other code: CodigoCedente7 derives the length of the
    // beneficiary code from them, and the Q segment tests for file version 50. With 50 and 30 the
    // code has six digits.
    LayoutVersaoArquivo = 50;
    LayoutVersaoLote = 30;
    CodigosMoraAceitos = "123";
    // Emptying the list first leaves this bank's text as its whole content, whatever was in it
    // before.
    OrientacoesBanco.Clear();
    OrientacoesBanco.Add(
        "SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n"
        "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\n"
        "Ouvidoria: 0800 725 7474 - caixa.gov.br");
}

// These two totals are what the 240 title records add to and the trailer prints. Left over from an
// earlier batch, they would shift the segment numbers and inflate the total value.
void TREZoCaixaEconomica::ZerarContadoresLote() {
    TREZoBancoClass::ZerarContadoresLote();
    ValorTotalLote = rtl::Currency();
    QuantidadeSegmentosLote = 0;
}

bool TREZoCaixaEconomica::CodigoCedente7() const {
    // Version 107 needs batch version 67 beside it, while 7 is enough alone. So 107 with batch
    // version 30 still means a six-digit code.
    return (LayoutVersaoArquivo == 107 && LayoutVersaoLote == 67) || LayoutVersaoArquivo == 7;
}

// The comparison is exact: "rg" or "RG " is refused. Throwing here stops a title with another
// portfolio before a modality, bar code or record is made from it.
std::string TREZoCaixaEconomica::carteiraConferida(TREZoTitulo& t) {
    const std::string& c = t.GetCarteira();
    if (c != "RG" && c != "SR")
        throw rtl::Exception(kErroCarteira);
    return c;
}

int TREZoCaixaEconomica::GetModalidadeNumero(const std::string& carteira, TREZoTitulo& t) {
    // Tested again because this method takes the portfolio as an argument and can be called
    // without going through carteiraConferida; without the test, an unknown portfolio would count
    // as "SR".
    if (carteira != "RG" && carteira != "SR")
        throw rtl::Exception(kErroCarteira);
    // The tens digit is the portfolio and the units digit the issuer: RG gives 11 when the bank
    // issues and 14 otherwise, SR gives 21 and 24. ModalidadeToCarteira accepts exactly these four
    // numbers, so a new one has to be added in both places.
    return (carteira == "RG" ? 10 : 20) + (t.EmissaoPeloBanco ? 1 : 4);
}

std::string TREZoCaixaEconomica::GetCodigoModalidade(TREZoTitulo& t) {
    return std::to_string(GetModalidadeNumero(carteiraConferida(t), t));
}

// Reverse of GetModalidadeNumero for the portfolio alone: 11 and 14 both give "RG", and who issued
// the boleto is lost. Other numbers throw, 0 included, so the return readers handle 0 before
// calling.
std::string TREZoCaixaEconomica::ModalidadeToCarteira(int modalidade) {
    if (modalidade == 11 || modalidade == 14)
        return "RG";
    if (modalidade == 21 || modalidade == 24)
        return "SR";
    throw rtl::Exception(kErroModalidade);
}

std::string TREZoCaixaEconomica::MontarNossoNumeroCompleto(TREZoTitulo& t) {
    // Callers slice this by position: two characters of modality, then 15 of number, 17 in all.
    // substr(2) is how they get the number alone, so neither width can change without them.
    return GetCodigoModalidade(t) + NumeroEm(rtl::SomenteNumeros(t.GetNossoNumero()), 15);
}

std::string TREZoCaixaEconomica::FormatarCodigoCedente(const TREZoCedente& c) {
    const int n = CodigoCedente7() ? 7 : 6;
    const std::string codigo = rtl::Trim(c.CodigoCedente);
    // Leading zeros are dropped just until the code fits. With n = 6, "00123456" becomes "123456"
    // and "0012345" becomes "012345", while "1234567" has no zero to give up and is refused.
    std::string d = codigo;
    while (static_cast<int>(d.size()) > n && d[0] == '0') d.erase(0, 1);
    // A longer code would shift every field after it: refused, never cut.
    if (static_cast<int>(d.size()) > n)
        throw EREZoBoleto("Código do Cedente deve ter no máximo " + std::to_string(n) + " dígitos: " + codigo);
    // The result has 6 or 7 characters, and the bar code, the batch header and the 400 record
    // choose their format by testing that size.
    return ZT(d, n);
}

std::string TREZoCaixaEconomica::codigoCedenteConferido() { return FormatarCodigoCedente(Cedente()); }

// The title plays no part: the digit depends on the beneficiary code alone, in its normalised six-
// or seven-digit form.
std::string TREZoCaixaEconomica::CalcularDigitoCodigoCedente(TREZoTitulo&) {
    return DigitoCaixa(codigoCedenteConferido());
}

std::string TREZoCaixaEconomica::GetLocalPagamento() {
    return "Preferencialmente nas Casas Lotéricas até o valor limite";
}

// Despite the SN in the name, the letters are "A" for Aceite 0 and "N" for other values; "S" is
// not returned.
std::string TREZoCaixaEconomica::GetCodigoAceiteSN(TREZoTitulo& t) { return t.Aceite == 0 ? "A" : "N"; }

// Empty on purpose of the override: no rule is applied to the branch digit for this bank, and the
// 240 records carry AgenciaDigito as the user gave it, or "0" when it is empty.
void TREZoCaixaEconomica::ValidarDigitoAgencia() {}

// The modality is part of the digits summed, so the same number has a different base under "RG"
// and "SR", and the portfolio must be set before the digit is asked for.
std::string TREZoCaixaEconomica::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    return DigitoCaixa(MontarNossoNumeroCompleto(t));
}

std::string TREZoCaixaEconomica::MontarCodigoBarras(TREZoTitulo& t) {
    const std::string mod = GetCodigoModalidade(t);
    // The modality is cut off here because its two digits go into the free field separately,
    // between the pieces of the number.
    const std::string nn = MontarNossoNumeroCompleto(t).substr(2);
    const std::string codigo = codigoCedenteConferido();
    // Both cases fill seven positions: a six-digit code is followed by its check digit, and a
    // seven-digit code takes that place itself.
    std::string livre = codigo.size() == 7 ? codigo : codigo + DigitoCaixa(codigo);
    // The number is split 3 + 3 + 9, with one modality digit after each of the first two pieces.
    // With modality 14 and number 000000000000123 this adds 000, 1, 000, 4 and 000000123. Together
    // with the seven positions above that makes 24.
    livre += nn.substr(0, 3) + mod[0] + nn.substr(3, 3) + mod[1] + nn.substr(6, 9);
    // This digit covers the 24 positions already in place and becomes the 25th, so it has to be
    // computed last; a field added after it would not be covered.
    livre += DigitoCaixa(livre);
    CampoLivreConferido(livre, t);
    TRegistroCNAB r(44);
    // Bank, currency "9", due factor, amount in cents and free field come to 3 + 1 + 4 + 10 + 25 =
    // 43 digits. The 44th is the general check digit, which can be worked out only from the other
    // 43 and is therefore inserted afterwards.
    r.Z(Numero, 3).L("9").L(CalcularFatorVencimento(t.GetVencimento()));
    r.Z(CentavosCodigoBarras(t.GetValorDocumento()), 10).L(livre);
    return InserirDigitoCodigoBarras(r.Texto());
}

std::string TREZoCaixaEconomica::MontarCampoNossoNumero(TREZoTitulo& t) {
    return MontarNossoNumeroCompleto(t) + "-" + CalcularDigitoNossoNumero(t);
}

std::string TREZoCaixaEconomica::MontarCampoCodigoCedente(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    // The code is shown as it was typed, while the digit is computed from the normalised form. The
    // two agree because zeros on the left add nothing to the weighted sum.
    return rtl::RightStr(c.GetAgencia(), 4) + "/" + c.CodigoCedente + "-" + CalcularDigitoCodigoCedente(t);
}

// ---- Code tables ----------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoCaixaEconomica::CodOcorrenciaToTipo(int codigo) {
    // Not initialised, because it is read only when the lookup reports success; on failure the
    // "none" kind is returned in its place.
    TREZoTipoOcorrencia tipo;
    return kOcorrenciasCaixa.Tipo(Boleto().LayoutRemessa, codigo, tipo) ? tipo : oc::toTipoOcorrenciaNenhum;
}

std::string TREZoCaixaEconomica::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    int codigo;
    const TREZoLayoutRemessa f = Boleto().LayoutRemessa;
    // Both tests are needed, in this order: the number is meaningful only after the first lookup
    // succeeds, and a number without text counts as having no code. The caller then gets an empty
    // string.
    if (!kOcorrenciasCaixa.Codigo(f, tipo, codigo) || !kOcorrenciasCaixa.Texto(f, codigo))
        return {};
    return ZN(codigo, 2);
}

std::string TREZoCaixaEconomica::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // Goes by way of the code so that kind and text follow the same rule: a kind with no code back
    // has no description either.
    const std::string codigo = TipoOcorrenciaToCod(tipo);
    if (codigo.empty())
        return {};
    const char* t = kOcorrenciasCaixa.Texto(Boleto().LayoutRemessa, rtl::StrToInt(codigo));
    // A null pointer must not reach the std::string that is returned, so it is replaced by an
    // empty text.
    return t ? t : "";
}

std::string TREZoCaixaEconomica::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    // The explicit span gives both branches one type, so the two tables may differ in length.
    // Layouts other than c240 use the 400 groups.
    const std::span<const TGrupoMotivosCaixa> grupos =
        Boleto().LayoutRemessa == c240 ? std::span<const TGrupoMotivosCaixa>(kGrupos240) : kGrupos400;
    for (const auto& g : grupos) {
        for (TREZoTipoOcorrencia k : g.tipos) {
            if (k != tipo)
                continue;
            // The first group with this kind decides, even when it lacks the number; later groups
            // are not tried. In the 240 layout kind 173 with reason 22 gets the generic text, and
            // in the 400 layout kind 258 with reason 13 gets an empty one.
            if (const char* t = BuscarTexto(g.motivos, motivo))
                return t;
            return g.outros ? OutrosMotivos(motivo) : std::string();
        }
    }
    // Reached when no group serves this kind, so the caller can tell "no text" from a reason that
    // is merely unknown in a group with a generic text.
    return {};
}

TREZoTipoOcorrencia TREZoCaixaEconomica::CodOcorrenciaRemessaToTipo(int codigo) {
    // An unlisted code is taken as a plain registration and not as an error; the opposite
    // direction defaults to "01" in the same way.
    return TipoDoCodigo(kRemessaTiposCaixa, codigo, oc::toRemessaRegistrar);
}

std::string TREZoCaixaEconomica::TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) {
    // These are the 240 codes. The 400 records have their own mapping in OcorrenciaCaixa400, where
    // the same kind can have another number.
    return CodigoDoTipo(kRemessaCodigosCaixa, tipo, "01");
}

std::string TREZoCaixaEconomica::CodigoLiquidacaoToDescricao(int codigo) {
    // An unknown channel gives an empty text, without the generic wording that the reason groups
    // use.
    const char* t = BuscarTexto(kLiquidacaoCaixa, codigo);
    return t ? t : "";
}

// ---- CNAB 240 -------------------------------------------------------------------------------

std::string TREZoCaixaEconomica::GerarRegistroHeader240(int numeroRemessa) {
    const TREZoCedente& c = Cedente();
    const std::string codigo = codigoCedenteConferido();
    // The headers and the P segment have seven columns for the code, so a six-digit one is widened
    // on the left: 123456 becomes 0123456.
    const std::string codigo7 = EsquerdaZeros(codigo, 7);
    const std::string agencia = rtl::SomenteNumeros(c.GetAgencia());
    const std::string cnpj = rtl::SomenteNumeros(c.GetCNPJCPF());
    // Read once, so that both headers carry the same day even if midnight passes while they are
    // built.
    const rtl::TDateTime agora = AgoraBoleto();
    TRegistroCNAB a(240);
    a.Z(Numero, 3).L("0000").L("0").Brancos(9).L(TipoPessoaCaixa(c)).ZT(cnpj, 14).Zeros(20);
    a.ZT(agencia, 5).L(DigitoAgenciaCaixa(c.AgenciaDigito)).L(codigo7).Zeros(6).L("0").X(c.Nome, 30);
    a.X("CAIXA ECONOMICA FEDERAL", 30).Brancos(10).L("1").Data(agora, true).L(rtl::FormatDateTime("hhnnss", agora));
    a.Z(numeroRemessa, 6).Z(LayoutVersaoArquivo, 3).Zeros(5).Brancos(20);
    a.X(Boleto().Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO", 20).Brancos(29);
    TRegistroCNAB l(240);
    l.Z(Numero, 3).L("0001").L("1").L("R").L("01").L("00").Z(LayoutVersaoLote, 3).Brancos(1);
    l.L(TipoPessoaCaixa(c)).ZT(cnpj, 15).L(codigo7).Zeros(13).ZT(agencia, 5).L(DigitoAgenciaCaixa(c.AgenciaDigito));
    // This field has six columns. A seven-digit code does not fit and is written as zeros; it is
    // still present in the seven-column field earlier in the record.
    l.L(codigo.size() == 6 ? codigo : "000000").Zeros(7).L("0").X(c.Nome, 30).Brancos(80);
    l.Z(numeroRemessa, 8).Data(agora, true).Zeros(8).Brancos(33);
    // File header and batch header are returned as one string, so they take one entry if the
    // caller stores it in its line list. The title count in GerarRegistroTrailler240 relies on
    // that.
    return a.Texto() + "\r\n" + l.Texto();
}

// Segment R takes the first two messages and segment S the next five. The split has to stay in
// step with MontarMensagensSegmentoS, or a message would be repeated or lost; messages after the
// seventh are not sent in this layout.
std::string TREZoCaixaEconomica::MontarMensagensSegmentoR(TREZoTitulo& t) { return MensagensCaixa(t, 0, 2); }

std::string TREZoCaixaEconomica::MontarMensagensSegmentoS(TREZoTitulo& t) { return MensagensCaixa(t, 2, 5); }

namespace {

const char* EspecieCaixa240(const std::string& especie) {
    struct P {
        const char* e;
        const char* c;
    };
    static const P k[] = {{"CH", "01"},  {"DM", "02"}, {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"},
                          {"DR", "06"},  {"LC", "07"}, {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"},
                          {"NCR", "11"}, {"NP", "12"}, {"NPR", "13"}, {"TM", "14"},  {"TS", "15"},
                          {"NS", "16"},  {"RC", "17"}, {"FAT", "18"}, {"ND", "19"},  {"AP", "20"},
                          {"ME", "21"},  {"PC", "22"}, {"NF", "23"},  {"DD", "24"},  {"CPR", "25"}};
    // Case is ignored, so "dm" gives "02" like "DM". Unknown kinds give "99" and do not stop the
    // title.
    const std::string u = rtl::UpperCase(especie);
    for (const auto& p : k)
        if (u == p.e)
            return p.c;
    return "99";
}

// The two characters fill adjacent one-column fields, so a new case must return exactly two.
const char* EmissaoCaixa240(TREZoResponEmissao r) {
    switch (r) {
        case tbCliEmite: return "20";
        case tbBancoReemite: return "41";
        case tbBancoNaoReemite: return "50";
        default: return "11";  // the bank issues (pre-issued boletos included)
    }
}

}  // namespace

// Returns one string with segments P, Q and R, and S when the title has messages, separated by
// line breaks. The counters change at the very end, so the method counts a title exactly when it
// returns its text.
std::string TREZoCaixaEconomica::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const std::string mod = GetCodigoModalidade(t);
    // A title without a number goes out with 15 zeros. Otherwise the modality is cut off, because
    // the P segment writes it just before the number.
    const std::string nn =
        rtl::Trim(t.GetNossoNumero()).empty() ? std::string(15, '0') : MontarNossoNumeroCompleto(t).substr(2);
    const std::string mov = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    const std::string codigo7 = EsquerdaZeros(codigoCedenteConferido(), 7);
    const std::string agencia = rtl::SomenteNumeros(c.GetAgencia());
    const rtl::TDateTime venc = t.GetVencimento();
    const int64_t valor = CentavosCodigoBarras(t.GetValorDocumento());

    // Derived values, all computed before any counter moves, so that a
    // refused title leaves the batch as it was.
    const std::string& cm = t.GetCodigoMora();
    // A code on the title wins and is cut to its first character. Without one, the amount decides:
    // a positive ValorMoraJuros gives "1", otherwise "3".
    const std::string codMora = (t.ValorMoraJuros > 0 && cm.empty()) ? "1" : cm.empty() ? "3" : cm.substr(0, 1);
    const bool desconto = t.ValorDesconto > rtl::Currency();
    // The code follows the amount first: without a positive discount it is "0" even if
    // TipoDesconto is filled in. With one, type 2 gives "2" and the other types "1".
    const std::string codDesconto = !desconto ? "0" : t.TipoDesconto == 2 ? "2" : "1";
    const rtl::TDateTime prot = t.GetDataProtesto();
    // Both the date and a positive number of days are required. With one of them missing the
    // record says "3" with "00" days.
    const bool protesta = prot > 0 && t.GetDiasDeProtesto() > 0;
    const std::string diasProt =
        protesta ? ContagemEm(t.GetDiasDeProtesto(), 2, MensagemDiasExcedidos(t.GetNossoNumero(), "protesto")) : "00";
    const bool baixaDepois = t.DataBaixa > 0 && t.DataBaixa > venc;
    // "2" remains for a title whose protest date falls after the due date and which has no
    // write-off date after the due date. A write-off 30 days after the due date gives "1" and a
    // count of 30, even if a protest is also set.
    const std::string codBaixa = (prot == 0 || prot <= venc || baixaDepois) ? "1" : "2";
    const std::string diasBaixa = baixaDepois ? ContagemEm(rtl::DaysBetween(venc, t.DataBaixa), 3,
                                                           MensagemDiasExcedidos(t.GetNossoNumero(), "baixa"))
                                              : "000";
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const bool multa = t.PercentualMulta > 0;
    const bool comS = t.Mensagem().Count() > 0;

    // Numbering runs on a local copy. An exception while the records are being built then leaves
    // the member as it was, and the next title continues without a gap.
    int seq = QuantidadeSegmentosLote;
    // Opens a segment and takes the next number, so the calls have to be made in the order in
    // which the segments are written. A first title with messages uses 1 to 4, and the next one
    // starts at 5. The movement code is repeated in each segment.
    auto inicio = [&](TRegistroCNAB& r, const char* segmento) {
        r.Z(Numero, 3).L("0001").L("3").Z(++seq, 5).L(segmento).Brancos(1).L(mov);
    };
    TRegistroCNAB p(240);
    inicio(p, "P");
    p.ZT(agencia, 5).L(DigitoAgenciaCaixa(c.AgenciaDigito)).L(codigo7).Zeros(10).L(mod).L(nn).L("112");
    p.L(EmissaoCaixa240(c.ResponEmissao)).X(t.NumeroDocumento, 11).Brancos(4).Data(venc, true).Z(valor, 15);
    p.Zeros(5).L("0").X(EspecieCaixa240(t.EspecieDoc), 2).L(GetCodigoAceite(t)).Data(t.DataDocumento, true);
    p.L(codMora);
    // Date and amount are tested separately: interest with an amount but no date goes out with
    // eight zeros and the amount. A date without an amount is dropped.
    if (t.ValorMoraJuros > 0 && t.DataMoraJuros > 0)
        p.Data(t.DataMoraJuros, true);
    else
        p.Zeros(8);
    if (t.ValorMoraJuros > 0)
        p.Valor(t.ValorMoraJuros, 15);
    else
        p.Zeros(15);
    p.L(codDesconto);
    // The 23 zeros stand for the 8 columns of the date and the 15 of the amount, so the record
    // keeps its length in both cases.
    if (desconto)
        p.Data(t.DataDesconto, true).Valor(t.ValorDesconto, 15);
    else
        p.Zeros(23);
    // The last field is the user's own reference, with the document number in its place when that
    // is empty. The bank returns it in columns 106 to 130 of segment T, where LerRetorno240 reads
    // it into SeuNumero.
    p.Valor(t.ValorIOF, 15).Valor(t.ValorAbatimento, 15).X(t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero, 25);
    // Protest code and days belong together, as do write-off code and days; each pair was derived
    // from one condition above, so one should not be changed without the other.
    p.L(protesta ? "1" : "3").L(diasProt).L(codBaixa).L(diasBaixa).L("09").Zeros(10).Brancos(1);

    TRegistroCNAB q(240);
    inicio(q, "Q");
    q.L(s.Pessoa == pJuridica ? "2" : "1").ZT(rtl::SomenteNumeros(s.CNPJCPF), 15).X(s.NomeSacado, 40);
    q.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).X(s.Bairro, 15);
    q.ZT(rtl::SomenteNumeros(s.CEP), 8).X(s.Cidade, 15).X(s.UF, 2);
    // The guarantor's name decides whether there is a guarantor at all: without it the type is
    // "0", whatever the person field says.
    q.L(av.NomeAvalista.empty() ? "0" : av.Pessoa == pJuridica ? "2" : "1").ZT(rtl::SomenteNumeros(av.CNPJCPF), 15);
    // The same three columns are blank for file version 50 and zeros for the others.
    q.X(av.NomeAvalista, 40).L(LayoutVersaoArquivo == 50 ? "   " : "000").Brancos(28);

    TRegistroCNAB r(240);
    inicio(r, "R");
    // Two empty groups of 1 + 8 + 15 columns: CNAB 240 keeps the second and third discounts here,
    // and this class sends just the first, in segment P.
    r.L("0").Zeros(8).Zeros(15).L("0").Zeros(8).Zeros(15);
    if (multa) {
        // PercentualMulta holds an amount when MultaValorFixo is set and a percentage otherwise;
        // the code "1" or "2" tells the bank which. Without a date of its own the fine starts on
        // the day after the due date.
        r.L(t.MultaValorFixo ? "1" : "2").Data(t.DataMulta > 0 ? t.DataMulta : rtl::IncDay(venc, 1), true);
        r.Valor(t.PercentualMulta, 15);
    } else {
        r.L("0").Zeros(23);
    }
    r.Brancos(10).L(MontarMensagensSegmentoR(t)).X(s.Email, 50).Brancos(11);

    std::string texto;
    // Room for four lines of 240 characters plus a two-character line break, so that appending S
    // does not reallocate.
    texto.reserve(4 * 242);
    texto.append(p.Texto()).append("\r\n").append(q.Texto()).append("\r\n").append(r.Texto());
    // Depends on there being a message at all, not on there being a third one: with one or two
    // messages, S is sent with five blank lines, and it still takes a sequence number.
    if (comS) {
        TRegistroCNAB sg(240);
        inicio(sg, "S");
        sg.L(t.ImprimirNoVerso ? "2" : "3").L(MontarMensagensSegmentoS(t)).Brancos(22);
        texto.append("\r\n").append(sg.Texto());
    }
    // Stored after the text is complete. The trailer derives its record counts from this value, so
    // it must match the segments really returned.
    QuantidadeSegmentosLote = seq;
    ValorTotalLote += t.GetValorDocumento();
    return texto;
}

// Closes batch and file in one string. It has to run once, after the last title, since it clears
// the totals it prints.
std::string TREZoCaixaEconomica::GerarRegistroTrailler240(TListaRegistros& linhas) {
    TRegistroCNAB l(240);
    // The two extra records are the batch header and this trailer. Two titles, one of them with
    // messages, make 4 + 3 = 7 segments, so 9 is written.
    l.Z(Numero, 3).L("0001").L("5").Brancos(9).Z(QuantidadeSegmentosLote + 2, 6);
    // Number of titles: the list is expected to hold one entry for the two headers and one for
    // each title, whatever number of segments is inside it. With two titles it has three entries,
    // and 2 is written.
    l.Z(static_cast<int64_t>(linhas.size()) - 1, 6).Valor(ValorTotalLote, 17).Zeros(6).Zeros(17).Zeros(6).Zeros(17);
    l.Brancos(148);
    TRegistroCNAB a(240);
    // Four extra records here: the headers and trailers of both batch and file. The example of 7
    // segments gives 11.
    a.Z(Numero, 3).L("9999").L("9").Brancos(9).L("000001").Z(QuantidadeSegmentosLote + 4, 6).Brancos(211);
    // Cleared after both trailers have used the values, so that a following batch starts numbering
    // at 1 with a total of zero.
    QuantidadeSegmentosLote = 0;
    ValorTotalLote = rtl::Currency();
    return l.Texto() + "\r\n" + a.Texto();
}

// ---- CNAB 400 -------------------------------------------------------------------------------

void TREZoCaixaEconomica::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).X(rtl::RightStr(c.GetAgencia(), 4), 4).X(codigoCedenteConferido(), 7);
    r.Brancos(9).X(c.Nome, 30).L("104").X("C ECON FEDERAL", 15).Data(AgoraBoleto(), false);
    // Marks the file as one with seven-digit beneficiary codes; with six digits the columns stay
    // blank. It uses the same test that sets the length of the code, so mark and code agree.
    r.X(CodigoCedente7() ? "007" : "", 3).Brancos(286).Z(numeroRemessa, 5).L("000001");
    linhas.push_back(MaiusculasLatin1(r.Texto()));
}

namespace {

// The numbers differ from the 240 ones: kind 7 is "05" here and "06" there, kind 38 is "13" here
// and "47" there. Kinds not listed are sent as a registration.
const char* OcorrenciaCaixa400(TREZoTipoOcorrencia tipo) {
    switch (tipo) {
        case 1: return "02";   // toRemessaBaixar
        case 3: return "03";   // toRemessaConcederAbatimento
        case 4: return "04";   // toRemessaCancelarAbatimento
        case 7: return "05";   // toRemessaAlterarVencimento
        case 25: return "06";  // toRemessaAlterarUsoEmpresa
        case 41: return "07";  // toRemessaAlterarPrazoProtesto
        case 42: return "08";  // toRemessaAlterarPrazoDevolucao
        case 43: return "09";  // toRemessaAlterarDadosTitulo
        case 44: return "10";  // toRemessaAlterarDadosEmissaoBloqueto
        case 45: return "11";  // toRemessaAlterarProtestoParaDevolucao
        case 46: return "12";  // toRemessaAlterarDevolucaoParaProtesto
        case 38: return "13";  // toRemessaExcluirNegativacaoManterCarteira
        default: return "01";
    }
}

// The comparison is exact, so "dm" gives "00". EspecieCaixa240 ignores case and has its own
// numbers; "DM" is "01" here and "02" there.
const char* EspecieCaixa400(const std::string& e) {
    if (e == "DM")
        return "01";
    if (e == "NP")
        return "02";
    if (e == "DS")
        return "03";
    if (e == "NS")
        return "05";
    if (e == "LC")
        return "06";
    if (e == "OU")
        return "09";
    return "00";
}

}  // namespace

// Adds a type 1 record for the title and, if it has messages, a type 2 record right after it. Both
// are built completely before the list is touched, so a title that throws adds no line.
void TREZoCaixaEconomica::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const std::string mod = GetCodigoModalidade(t);
    const std::string codigo = codigoCedenteConferido();
    const std::string agencia4 = ZT(rtl::RightStr(rtl::SomenteNumeros(c.GetAgencia()), 4), 4);
    // Modality 11 means "RG" issued by the bank, and such a title goes out with 15 zeros even if
    // it has a number. For the other three modalities the title's number is used.
    const std::string nn = mod == "11" ? std::string(15, '0') : MontarNossoNumeroCompleto(t).substr(2);
    const rtl::TDateTime venc = t.GetVencimento(), prot = t.GetDataProtesto();
    // The date alone decides here, and it must be later than the due date; the 240 record also
    // asks for a number of protest days.
    const bool protesta = prot > 0 && prot > venc;
    // The instructions the record carries; the title keeps its own.
    const std::string instrucao1 = protesta ? "01" : "02", instrucao2 = "00";
    const std::string tipoCedente = c.GetTipoInscricao() == pFisica ? "01" : "02";
    const std::string cnpj = rtl::SomenteNumeros(c.GetCNPJCPF());
    const std::string ocorrencia = OcorrenciaCaixa400(t.OcorrenciaOriginal.Tipo);
    // Needs both an amount and a date. The fine below may reuse this value, so it is computed
    // first.
    const std::string dataMora =
        t.ValorMoraJuros > 0 && t.DataMoraJuros > 0 ? DataCNAB(t.DataMoraJuros, false) : "000000";
    const bool desconto = t.ValorDesconto > rtl::Currency();
    std::string codDesconto = "0", dataDesconto = "000000";
    if (desconto) {
        // The field has one column. Types 1 to 6 are copied, and a value outside that range
        // becomes "1" when there is a discount.
        codDesconto = t.TipoDesconto >= 1 && t.TipoDesconto <= 6 ? std::to_string(t.TipoDesconto) : "1";
        // A date that was never set is 0 and therefore lies before this limit, so it takes the
        // fixed "777777" and not a meaningless day.
        dataDesconto = t.DataDesconto <= rtl::EncodeDate(2000, 1, 1) ? "777777" : DataCNAB(t.DataDesconto, false);
    }
    const bool multa = t.PercentualMulta > 0;
    // Without its own date the fine takes the interest date, which is "000000" when the title has
    // no interest.
    const std::string dataMulta = !multa ? "000000" : t.DataMulta > 0 ? DataCNAB(t.DataMulta, false) : dataMora;
    // Percentage times amount is already in cents, since dividing by 100 for the percentage and
    // multiplying by 100 for the cents cancel out. For 2 % of 150.00: 2 * 150.00 = 300 cents,
    // which is 3.00.
    const int64_t multaCentavos = multa ? rtl::RoundCurrHalfUp(t.PercentualMulta * t.GetValorDocumento(), 0).Trunc() : 0;
    // One field serves protest and write-off, both counted from the due date, and protest has
    // priority. "99" stays when neither applies.
    std::string dias = "99";
    if (protesta)
        dias = ContagemEm(rtl::DaysBetween(venc, prot), 2, MensagemDiasExcedidos(t.GetNossoNumero(), "protesto"));
    else if (t.DataBaixa > 0 && t.DataBaixa > venc)
        dias = ContagemEm(rtl::DaysBetween(venc, t.DataBaixa), 2, MensagemDiasExcedidos(t.GetNossoNumero(), "baixa"));
    const TREZoSacado& s = t.Sacado();
    const std::string emissao = c.ResponEmissao == tbCliEmite ? "20" : "11";

    TRegistroCNAB r(400);
    r.L("1").L(tipoCedente).ZT(cnpj, 14);
    // Both forms fill ten columns: a four-digit branch with a six-digit code, or three zeros with
    // a seven-digit code. The branch is left out in the second case because there is no room for
    // it.
    if (codigo.size() == 6)
        r.L(agencia4).L(codigo);
    else
        r.L("000").L(codigo);
    r.L(emissao).L("00").X(t.SeuNumero, 25).L(mod).L(nn).Brancos(4).L(dataMora).L(codDesconto).Brancos(22);
    r.L("01").L(ocorrencia).X(t.NumeroDocumento, 10).Data(venc, false);
    r.Z(CentavosCodigoBarras(t.GetValorDocumento()), 13).L("104").L("00000").L(EspecieCaixa400(t.EspecieDoc));
    r.L(GetCodigoAceite(t)).Data(t.DataDocumento, false).L(instrucao1).L(instrucao2).Valor(t.ValorMoraJuros, 13);
    r.L(dataDesconto).Valor(t.ValorDesconto, 13).Valor(t.ValorIOF, 13).Valor(t.ValorAbatimento, 13);
    r.L(s.Pessoa == pFisica ? "01" : "02").ZT(rtl::SomenteNumeros(s.CNPJCPF), 14).X(s.NomeSacado, 40);
    r.X(EnderecoNoCampo(rtl::Trim(s.Logradouro), ", " + rtl::Trim(s.Numero) + " " + rtl::Trim(s.Complemento), 40), 40);
    r.X(s.Bairro, 12).ZT(rtl::SomenteNumeros(s.CEP), 8).X(rtl::Trim(s.Cidade), 15).X(s.UF, 2).L(dataMulta);
    // as_const picks the read-only accessor, so writing the record leaves the title's instructions
    // alone.
    r.Z(multaCentavos, 10).X(s.SacadoAvalista().NomeAvalista, 22).ZT(rtl::Trim(std::as_const(t).Instrucao3()), 2).L(dias).L("1");
    // Sequence numbers start at 1 with the header. This record is not in the list yet, hence the +
    // 1; with only the header stored it becomes 2.
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    std::string mensagens;
    if (t.Mensagem().Count() > 0) {
        TRegistroCNAB m(400);
        m.L("2").L(tipoCedente).ZT(cnpj, 14).L(agencia4).X(codigo, 7).Brancos(28).L(mod).L(nn).Brancos(33);
        // Six messages of 40 columns, 240 in all. Unlike the 240 layout, a seventh message is not
        // sent.
        m.L("01").L(ocorrencia).Brancos(29).L("104").L(MensagensCaixa(t, 0, 6)).Brancos(12);
        // Two more than the current size, because the title record goes in between.
        m.Z(static_cast<int64_t>(linhas.size()) + 2, 6);
        mensagens = MaiusculasLatin1(m.Texto());
    }
    // The title record must be added before its messages to match the numbers already written in
    // both.
    linhas.push_back(MaiusculasLatin1(r.Texto()));
    if (!mensagens.empty())
        linhas.push_back(std::move(mensagens));
}

// Has to be the last line, as its sequence number is also the number of records in the file.
void TREZoCaixaEconomica::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(r.Texto());
}

// ---- Returns --------------------------------------------------------------------------------

void TREZoCaixaEconomica::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    if (linhas.size() < 2 || Sub(linhas[0], 1, 3) != "104")
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string_view h = linhas[0], l2 = linhas[1];
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 73, 102)));
    const std::string agencia = rtl::Trim(Sub(h, 53, 57));
    // Version 047 has one more account digit, which moves the check digit. If columns 59 to 65
    // hold 1234567, it reads account 123456 with digit 7; other versions read 12345 with digit 6.
    const bool v047 = Sub(h, 164, 166) == "047";
    const std::string conta = rtl::Trim(v047 ? Sub(h, 59, 64) : Sub(h, 59, 63));
    const std::string contaDigito = v047 ? Sub(h, 65, 65) : Sub(h, 64, 64);
    b.NumeroArquivo = NumeroOu(Sub(h, 158, 163), 0);
    LerDataCaixa(l2, 192, 194, 198, b.DataArquivo);
    LerDataCaixa(l2, 200, 202, 206, b.DataCreditoLanc);
    // Set before the document number is read, since the type decides how many digits are taken:
    // the last 14 for a company, the last 11 for a person.
    c.SetTipoInscricao(Sub(h, 18, 18) == "1" ? pFisica : pJuridica);
    const std::string cnpj = c.GetTipoInscricao() == pJuridica ? rtl::Trim(rtl::RightStr(Sub(l2, 19, 33), 14))
                                                               : rtl::Trim(rtl::RightStr(Sub(l2, 23, 33), 11));
    // Called before the beneficiary is overwritten, while it still holds the registered data, and
    // before the current titles are cleared.
    ValidarDadosRetorno(agencia, conta + contaDigito, cnpj, true);
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.SetCNPJCPF(cnpj);
        c.SetAgencia(agencia);
        c.AgenciaDigito = "0";
        c.SetConta(conta);
        c.ContaDigito = contaDigito;
        // The joined account and digit are the beneficiary code in this layout, so the code read
        // back depends on the version test above.
        c.CodigoCedente = conta + contaDigito;
        c.SetTipoInscricao(Sub(l2, 18, 18) == "1" ? pFisica : pJuridica);
    }
    b.ListadeBoletos.clear();
    // A title is spread over several lines: T creates it, and the U and W lines that follow
    // complete it. While this is null, a U or W line has no title and is skipped.
    TREZoTitulo* atual = nullptr;
    // Stops before the last line. Headers and trailers inside the range are passed over because
    // column 14 does not hold T, U or W there. Writing i + 1 on the left avoids subtracting from
    // an unsigned size.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        const std::string_view seg = Campo(l, 14, 14);
        if (seg == "T") {
            TREZoTitulo& t = b.AdicionarTitulo();
            atual = &t;
            t.SeuNumero = rtl::Trim(DeLatin1(Campo(l, 106, 130)));
            DeLatin1(Campo(l, 59, 69), t.NumeroDocumento);
            const int codigo = NumeroOu(Campo(l, 16, 17), 0);
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
            const std::string_view pessoa = Campo(l, 133, 133);
            if (pessoa == "1")
                t.Sacado().Pessoa = pFisica;
            else if (pessoa == "2")
                t.Sacado().Pessoa = pJuridica;
            else if (pessoa == "0" || !rtl::IsDigits(pessoa))
                t.Sacado().Pessoa = pOutras;
            t.Sacado().CNPJCPF = std::string(Campo(l, 134, 148));
            t.Sacado().NomeSacado = DeLatin1(Campo(l, 149, 188));
            // Loaded with the current value because a zero date leaves the variable unchanged; the
            // setter then puts the same value back.
            rtl::TDateTime venc = t.GetVencimento();
            LerDataCaixa(l, 74, 76, 80, venc);
            t.SetVencimento(venc);
            t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 82, 96)));
            t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 199, 213));
            t.SetNossoNumero(Campo(l, 42, 56));
            const int mod = NumeroOu(Campo(l, 40, 41), 0);
            // Zero or unreadable columns mean that no modality was sent, and the portfolio is
            // emptied. A number other than the four known ones throws, which ends the whole read.
            t.SetCarteira(mod == 0 ? std::string() : ModalidadeToCarteira(mod));
            // Columns 214-215 change meaning with the occurrence code: for 6, 9 and 17 they hold
            // the settlement channel, for 2, 3, 26 and 30 a reason number. The raw code is tested,
            // not the kind derived from it.
            if (codigo == 6 || codigo == 9 || codigo == 17) {
                t.CodigoLiquidacao = Sub(l, 214, 215);
                t.CodigoLiquidacaoDescricao = CodigoLiquidacaoToDescricao(NumeroOu(t.CodigoLiquidacao, 0));
                const int forma = NumeroOu(Campo(l, 216, 217), 0);
                t.Liquidacao.FormaPagto = forma == 1 ? "Dinheiro" : forma == 2 ? "Cheque" : "";
            } else if (codigo == 2 || codigo == 3 || codigo == 26 || codigo == 30) {
                const int motivo = NumeroOu(Campo(l, 214, 215), 0);
                // Zero means that no reason was given. Number and description are added together,
                // so the two lists stay the same length and match by position.
                if (motivo != 0) {
                    t.MotivoRejeicaoComando().Add(std::to_string(motivo));
                    t.DescricaoMotivoRejeicaoComando().Add(
                        CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
                }
            }
            const int banco = NumeroOu(Campo(l, 97, 99), -1);
            // Zero stands for this bank itself. Columns that are not a number give -1, which is
            // kept, so "unknown" and "own bank" remain distinct.
            t.Liquidacao.Banco = banco == 0 ? 104 : banco;
            t.Liquidacao.Agencia = Sub(l, 100, 104);
            t.Liquidacao.Origem.clear();
        } else if (seg == "U" && atual) {
            TREZoTitulo& t = *atual;
            // Columns 138 to 143 are day, month and the first half of the year. When they are zero
            // or unreadable there is no date, and the title keeps the one it has.
            if (NumeroOu(Campo(l, 138, 143), 0) != 0)
                t.DataOcorrencia = LerDataCNAB(Campo(l, 138, 145), false);
            if (NumeroOu(Campo(l, 146, 151), 0) != 0)
                t.DataCredito = LerDataCNAB(Campo(l, 146, 153), false);
            LerValoresSegmentoU(t, l);
        } else if (seg == "W" && atual) {
            TREZoTitulo& t = *atual;
            // The reason sits at 29-30 in this segment and is stored as text, leading zero
            // included, whereas the T segment stores the number without it. The kind comes from
            // this line's own code.
            const std::string motivo = Sub(l, 29, 30);
            t.MotivoRejeicaoComando().Add(motivo);
            const TREZoTipoOcorrencia tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 16, 17), 0));
            t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(tipo, rtl::StrToInt(rtl::Trim(motivo))));
        }
    }
}

// Unlike the 240 layout, one line holds a whole title, so no state is carried from line to line.
void TREZoCaixaEconomica::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    // The destructor sets the maximum number length to 15 on the way out, also when an exception
    // leaves the method.
    struct Restaurar {
        TREZoBancoClass& l;
        ~Restaurar() { l.TamanhoMaximoNossoNum = 15; }
    } restaurar{*this};
    TamanhoMaximoNossoNum = 15;
    if (linhas.empty() || NumeroOu(Sub(linhas[0], 77, 79), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string_view h = linhas[0];
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 47, 76)));
    const std::string agencia = Sub(h, 27, 30);
    const std::string codigo = rtl::Trim(Sub(h, 31, 37));
    b.NumeroArquivo = NumeroOu(Sub(h, 390, 394), 0);
    LerDataCaixa(h, 95, 97, 99, b.DataArquivo);
    // The header is not read for a tax number in this layout, so an empty one is passed. For the
    // same reason the block below leaves tax number and account as they were.
    ValidarDadosRetorno(agencia, codigo, {}, true);
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.SetAgencia(agencia);
        c.CodigoCedente = codigo;
    }
    b.ListadeBoletos.clear();
    TamanhoMaximoNossoNum = 15;
    // Skips the header and the last line. A file with just a header passes the check above, and
    // the loop then does not run.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        const std::string_view tipo = Campo(l, 1, 1);
        // Other record types are passed over without an error, so unknown lines do not stop the
        // read.
        if (tipo != "1" && tipo != "7")
            continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Campo(l, 32, 56), t.SeuNumero);
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 109, 110), 0));
        LerDataCaixa(l, 111, 113, 115, t.DataOcorrencia);
        // Taken first so that a zero date in the record does not erase the due date; the other
        // dates are passed as fields directly and are kept in the same way.
        rtl::TDateTime venc = t.GetVencimento();
        LerDataCaixa(l, 147, 149, 151, venc);
        t.SetVencimento(venc);
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
        t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
        t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 254, 266));
        t.ValorMoraJuros = LerValorCNAB(Campo(l, 267, 279));
        t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 280, 292));
        const int mod = NumeroOu(Campo(l, 57, 58), 0);
        t.SetCarteira(mod == 0 ? std::string() : ModalidadeToCarteira(mod));
        t.SetNossoNumero(Campo(l, 59, 73));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
        LerDataCaixa(l, 294, 296, 298, t.DataCredito);
        // Here the kind is tested, not the raw code, so it must have been set further up. Columns
        // 80-81 are read as a reason for refused titles alone.
        if (t.OcorrenciaOriginal.Tipo == oc::toRetornoRegistroRecusado) {
            const int motivo = NumeroOu(Campo(l, 80, 81), 0);
            // A refused title may come without a reason; zero then adds nothing, and the two lists
            // still match by position.
            if (motivo != 0) {
                t.MotivoRejeicaoComando().Add(std::to_string(motivo));
                t.DescricaoMotivoRejeicaoComando().Add(
                    CodMotivoRejeicaoToDescricao(oc::toRetornoRegistroRecusado, motivo));
            }
        }
    }
}

}  // namespace quarv::boleto
