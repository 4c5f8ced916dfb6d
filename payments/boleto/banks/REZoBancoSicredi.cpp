/*
 * Implements the boleto rules of bank 748 (Sicredi): it composes the printed number, its check
 * digit and the free field, translates occurrence and reason codes, writes CNAB 400 and CNAB 240
 * remittance records and reads both kinds of return file. The writers turn a title into
 * fixed-width records, and the readers cut the same kind of columns back into titles and
 * beneficiary data. TamanhoMaximoNossoNum is shared state: the readers widen it and a guard puts
 * it back. In CNAB 240, segmentos_ and QtdTitulosLote drive the record numbers, so the batch
 * counters are reset first, the titles follow and the trailer comes last.
 */
#include "payments/boleto/banks/REZoBancoSicredi.h"

#include <cmath>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/CalcDigito.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// ---- Return occurrences ----------------------------------------------------------------

const TOcorrenciaBanco kComunsSicredi[] = {
    {2, 246, "02-Entrada Confirmada"},
    {3, 247, "03-Entrada Rejeitada"},
    {6, 205, "06-Liquidação"},
    {9, 120, "09-Baixa"},
    {12, 237, "12-Confirmação do Recebimento Instrução de Abatimento"},
    {13, 235, "13-Confirmação do Recebimento Instrução de Cancelamento Abatimento"},
    {14, 233, "14-Confirmação do Recebimento Instrução Alteração de Vencimento"},
    {17, 206, "17-Liquidação após Baixa ou Liquidação Título não Registrado"},
    {19, 241, "19-Confirmação do Recebimento Instrução de Protesto"},
    {20, 242, "20-Confirmação do Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, 190, "23-Entrada de Título em Cartório"},
    {28, 173, "28-Débito de Tarifas Custas"},
    {30, 100, "30-Alteração Rejeitada"},
    {78, 303, "78-Confirmação de Recebimento de Pedido de Negativação"},
    {79, 304, "79-Confirmação de Recebimento de Pedido Exclusão de Negativação"},
    {80, 305, "80-Confirmação de Entrada de Negativação"},
    {81, 306, "81-Entrada de Negativação Rejeitada"},
    {82, 307, "82-Confirmação de Exclusão de Negativação"},
    {83, 308, "83-Exclusão de Negativação Rejeitada"},
    {84, 309, "84-Exclusão de Negativação por Outros Motivos"},
    {85, 310, "85-Ocorrência Informacional por Outros Motivos"},
};
// These numbers hold for CNAB 400 and some mean something else in CNAB 240: 24 is kind 192 here
// but kind 251 in the next table, and 27 is 126 here but 109 there. A row belongs in the common
// table only when both layouts agree on it.
const TOcorrenciaBanco kProprios400Sicredi[] = {
    {7, 321, "07-Intenção de pagamento"},
    {10, 118, "10-Baixado Conforme Instruções da Cooperativa de Crédito"},
    {15, 207, "15-Liquidação em Cartório"},
    {24, 192, "24-Entrada Rejeitada Por Cep Irregular"},
    {27, 126, "27-Baixa Rejeitada"},
    {29, 296, "29-Rejeição do Pagador"},
    {32, 202, "32-Instrução Rejeitada"},
    {33, 99, "33-Confirmação de Pedido de Alteração de Outros Dados"},
    {34, 251, "34-Retirado de Cartório e Manutenção em Carteira"},
    {35, 297, "35-Aceite do Pagador"},
};
const TOcorrenciaBanco kProprios240Sicredi[] = {
    {7, 238, "07-Confirmação do Recebimento da Instrução de desconto"},
    {8, 236, "08-Confirmação do Recebimento do Cancelamento do desconto"},
    {24, 251, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, 124, "25-Protestado e Baixado"},
    {26, 202, "26-Instrução Rejeitada"},
    {27, 109, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {36, 126, "36-Baixa Rejeitada"},
    {51, 282, "51-Título Dda Reconhecido Pelo Pagador"},
    {52, 281, "52-Título Dda não Reconhecido Pelo Pagador"},
    {91, 321, "07-Intenção de pagamento"},
};
// The initialiser order is common rows, then CNAB 240, then CNAB 400. The last two have the same
// row type, so swapping them would still compile and would give wrong kinds.
const TTabelaOcorrencias kOcorrenciasSicredi{kComunsSicredi, kProprios240Sicredi, kProprios400Sicredi};

// ---- Remittance codes --------------------------------------------------------------------

const TTipoCodigo kInstrucoes400Sicredi[] = {{1, "02"},  {3, "04"},  {4, "05"},  {7, "06"},  {9, "09"},  {11, "18"},
                                      {12, "19"}, {16, "31"}, {47, "45"}, {48, "75"}, {70, "76"}};
// Maps a kind to the movement code of segments P, Q and R. Numbers differ from the CNAB 400 list
// for some kinds: kind 11 is "10" here and "18" there. A kind without a row is sent as "01", the
// fallback GerarRegistroTransacao240 passes.
const TTipoCodigo kMovimentos240Sicredi[] = {{1, "02"},  {3, "04"},  {4, "05"},  {5, "07"},  {6, "08"},  {7, "06"},
                                      {9, "09"},  {11, "10"}, {12, "11"}, {13, "13"}, {16, "31"}, {47, "45"},
                                      {48, "75"}, {49, "12"}, {52, "16"}, {53, "17"}, {70, "76"}};
// The reverse direction, keyed by the CNAB 400 instruction numbers: 18 leads back to kind 11.
// Instructions 45, 75 and 76 have no row, so CodOcorrenciaRemessaToTipo gives its fallback 0 for
// them.
const TCodigoTipo kTiposRemessaSicredi[] = {{2, 1}, {4, 3}, {5, 4}, {6, 7}, {9, 9}, {18, 11}, {19, 12}, {31, 16}};

struct TAlteracaoSicredi {
    const char *codigo, *descricao;
};
// The position in this table is the key: alteration type 0 is "A" and type 6 is "G". Reordering
// rows changes what stored types mean, and a new row also needs the bound of 7 raised in both
// TipoAlteracao methods.
const TAlteracaoSicredi kAlteracoesSicredi[] = {{"A", "Desconto"},
                                  {"B", "Juros por dia"},
                                  {"C", "Desconto por dia de antecipação "},
                                  {"D", "Data limite para concessão de desconto"},
                                  {"E", "Cancelamento de protesto automático "},
                                  {"F", "Carteira de cobrança"},
                                  {"G", "Cancelamento de negativação automática"}};

// ---- Reasons ------------------------------------------------------------------------------
// Only the texts the bank's layout gives here; a code without one reads
// "NN - Outros Motivos" (or "Outros motivos" in CNAB 240).

struct TMotivoSicredi {
    TREZoTipoOcorrencia tipo;
    const char *codigo, *texto;
};

// Kind and code form the key together, because a code changes its wording with the kind: "00"
// under 205 is a normal settlement, under 126 a rejected write-off.
const TMotivoSicredi kMotivos400Sicredi[] = {
    {91, "00", "00-Ocorrência aceita, abatimento cancelado"},
    {92, "00", "00-Ocorrência aceita, abatimento concedido"},
    {99, "H4", "H4-Alteração de Carteira"},
    {100, "C5", "C5-Título rejeitado pela centralizadora"},
    {100, "C6", "C6-Título já liquidado"},
    {100, "C7", "C7-Título já baixado"},
    {100, "15", "15-Agência\\Carteira\\Conta\\nosso número inválidos"},
    {118, "00", "00-Ocorrência aceita, baixado cfe. instruções na agência"},
    {118, "14", "14-Titulo protestado"},
    {120, "00", "00-Ocorrência aceita, baixado automaticamente via arquivo"},
    {126, "00", "00-Ocorrência aceita, baixa rejeitada"},
    {192, "48", "48-CEP irregular"},
    {202, "A1", "A1-Praça do sacado não cadastrada"},
    {202, "D2", "D2-Espécie de documento não permite protesto/negativação de título"},
    {202, "L6", "L6-Tipo de comando de instrução inválida para beneficiário pessoa física."},
    {205, "H5", "H5-Recebimento de liquidação fora da rede Sicredi - VLB Inferior - Via compensação"},
    {205, "X0", "X0-Pago com cheque"},
    {205, "XB", "XB-Pago com cheque - bloqueado 144 horas"},
    {205, "C6", "C6-Título já Liquidado"},
    {205, "00", "00-Ocorrência aceita, liquidação normal"},
    {206, "H5", "H5-Recebimento de liquidação fora da rede Sicredi - VLB Inferior - via compensação"},
    {206, "00", "00-Ocorrência aceita, liquidação após baixa"},
    {207, "00", "00-Ocorrência aceita, liquidação em cartório"},
    {217, "M2", "M2-Não reconhecimento da dívida pelo sacado"},
    {241, "A", "A-Aceito"},
    {241, "D", "D-Desprezado"},
    {242, "00", "00-Ocorrência aceita, sustação de protesto"},
    {246, "00", "00-Ocorrência aceita, entrada confirmada"},
    {247, "A4", "A4-Beneficiário não cadastrado ou possui CNPJ/CPF inválido (Título emitido contendo Sacado e "
                "Emitente iguais)"},
    {247, "C3", "C3-Campo alterado na instrução “31 – alteração de outros dados” inválido"},
    {247, "L7", "L7-Não permitido cadastro de boleto com negativação automática e protesto automático "
                "simultaneamente"},
    {295, "00", "00-Ocorrência aceita, vencimento alterado"},
    {306, "S1", "S1 – Rejeitado pela empresa de negativação parceira."},
    {308, "S1", "S1 – Rejeitado pela empresa de negativação parceira."},
    {309, "N1", "N1-Decurso de Prazo"},
    {309, "N2", "N2-Determinação Judicial"},
    {309, "N3", "N3-Solicitação de Empresa Conveniada"},
    {309, "N4", "N4-Devolução de Comunicado pelos Correios"},
    {309, "N5", "N5-Diversos"},
    {310, "N4", "N4-Devolução de Comunicado pelos Correios"},
    {310, "N5", "N5-Diversos"},
    {321, "H5", "H5-Recebimento de liquidação fora da rede Sicredi - VLB Inferior - Via compensação"},
};
// The kinds whose reasons the CNAB 400 table lists (306 and 308 know S1 only).
const TREZoTipoOcorrencia kTiposMotivos400Sicredi[] = {91,  92,  99,  100, 118, 120, 126, 173, 190, 192, 202, 205,
                                                206, 207, 217, 241, 242, 246, 247, 295, 309, 310, 321};

// The kind column is 0 throughout and is not compared: CodMotivoToDescricao searches this table
// with qualquerTipo set, as four occurrence kinds share these texts.
const TMotivoSicredi kMotivosRejeicao240Sicredi[] = {
    {0, "01", "01 - Código do banco inválido"},
    {0, "08", "08 - Nosso número inválido"},
    {0, "09", "09 - Nosso número duplicado"},
    {0, "19", "19 - Título a cargo de bancos correspondentes com vencimento inferior a XX dias"},
    {0, "36", "36 - Concessão de abatimento - já existe abatimento aAnterior"},
    {0, "38", "38 - Prazo para protesto/negativação inválido"},
    {0, "40", "40 - Título com ordem de protesto/pedido de negativação emitido"},
    {0, "87", "87 - e-mail/SMS enviado"},
    {0, "90", "90 - e-mail devolvido - caixa postal cheia "},
    {0, "93", "93 - Código para emissão de bloqueto não permite envio de e-mail "},
    {0, "97", "97 - Rejeição da alteração do prazo limite de recebimento (a data deve ser informada no campo "
              "28.3.p)"},
    {0, "A5", "A5 - Registro Rejeitado – Título já Liquidado"},
    {0, "A6", "A6 -  Código do Convenente Inválido ou Encerrado"},
    {0, "P1", "P1 -  Confirmado COM QrCode"},
    {0, "P2", "P2 -  Confirmado SEM QrCode"},
    {0, "P3", "P3 -  Chave Inválida"},
    {0, "P6", "P6 -  txid em duplicidade/invalido"},
};
// Letter codes that are recognised even when the table above has no text for them. "A1" reads "A1
// - Outros motivos", "A5" finds its own text first, and a letter code outside this list gives an
// empty description.
const char* const kLetrasRejeicao240Sicredi[] = {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "P1", "P2", "P3", "P6"};
// These numbers (1 to 8, 30, 31, 61) do not overlap those of the write-off table below (9 to 15),
// which lets kinds 116 and 120 search one table after the other without ambiguity.
const TCodigoTexto kMotivosLiquidacao240Sicredi[] = {
    {1, "01 - Por saldo"},
    {2, "02 - Por conta"},
    {3, "03 - Liquidação no guichê de caixa em dinheiro"},
    {4, "04 - Compensação eletrônica"},
    {5, "05 - Compensação convencional"},
    {6, "06 - Por meio eletrônico"},
    {7, "07 - Após feriado local"},
    {8, "08 - Em cartório"},
    {30, "30 - Liquidação no guichê de caixa em cheque"},
    {31, "31 - Liquidação em banco correspondente"},
    {61, "61 - Liquidação PIX "},
};
const TCodigoTexto kMotivosBaixa240Sicredi[] = {
    {9, "09 - Comandada banco"},
    {10, "10 - Comandada cliente arquivo"},
    {11, "11 - Comandada cliente on-line"},
    {12, "12 - Decurso prazo - cliente"},
    {13, "13 - Decurso prazo - banco"},
    {14, "14 - Protestado"},
    {15, "15 - Título excluído"},
};
const TCodigoTexto kMotivosTarifas240Sicredi[] = {
    {1, "01 - Tarifa de extrato de posição"},
    {2, "02 - Tarifa de manutenção de título vencido"},
    {3, "03 - Tarifa de sustação"},
    {4, "04 - Tarifa de protesto"},
    {5, "05 - Tarifa de outras instruções"},
    {6, "06 - Tarifa de outras ocorrências"},
    {8, "08 - Custas de protesto"},
    {9, "09 - Custas de sustação de protesto"},
    {10, "10 - Custas de cartório distribuidor"},
    {11, "11 - Custas de edital"},
    {12, "12 - Tarifa sobre devolução de título vencido"},
    {13, "13 - Tarifa sobre registro cobrada na baixa/liquidação"},
    {17, "17 - Tarifa sobre prorrogação de vencimento"},
    {18, "18 - Tarifa sobre alteração de abatimento/desconto"},
    {19, "19 - Tarifa sobre arquivo mensal (Em ser)"},
    {20, "20 - Tarifa sobre emissão de bloqueto pré-emitido pelo banco"},
};

// A reason code as the tables key it: a number when it is digits (0 to 99), else -1.
int NumeroMotivoSicredi(std::string_view m) {
    // "7" and "07" both give 7, while "A1", an empty code and "100" give -1. The size test comes
    // before the arithmetic, which reads two characters at most.
    if (m.empty() || m.size() > 2 || !rtl::IsDigits(m)) return -1;
    return m.size() == 1 ? m[0] - '0' : (m[0] - '0') * 10 + (m[1] - '0');
}

// A code in at least two characters (numbers zero-padded) followed by `resto`.
std::string CodigoComSicredi(const std::string& m, const char* resto) {
    const int n = NumeroMotivoSicredi(m);
    return (n >= 0 ? ZN(n, 2) : m.size() < 2 ? ZT(m, 2) : m) + resto;
}

// The text of the code in the table: two codes are the same when both are
// numbers of one value or the letters match exactly.
const char* TextoMotivoSicredi(std::span<const TMotivoSicredi> tabela, TREZoTipoOcorrencia tipo, const std::string& m,
                        bool qualquerTipo = false) {
    // The number is worked out once for the wanted code and again for each row, so "0" finds the
    // row "00". A letter code has no number and must match exactly, including case. The first
    // matching row wins.
    const int n = NumeroMotivoSicredi(m);
    for (const auto& e : tabela)
        if ((qualquerTipo || e.tipo == tipo) && (n >= 0 ? n == NumeroMotivoSicredi(e.codigo) : m == e.codigo))
            return e.texto;
    return nullptr;
}

bool TipoComMotivos400Sicredi(TREZoTipoOcorrencia tipo) {
    for (TREZoTipoOcorrencia k : kTiposMotivos400Sicredi)
        if (k == tipo) return true;
    return false;
}

// The table's text of a CNAB 400 reason (trimmed), or null when the text is
// made from the code: a kind without reasons of its own, or a code not listed.
const char* TextoMotivo400Sicredi(TREZoTipoOcorrencia tipo, const std::string& m) {
    // Kinds 306 and 308 pass here although kTiposMotivos400Sicredi leaves them out: their S1 text
    // must be found, while any other code of theirs gets the wording for unidentified reasons.
    if (tipo != 306 && tipo != 308 && !TipoComMotivos400Sicredi(tipo)) return nullptr;
    return TextoMotivoSicredi(kMotivos400Sicredi, tipo, m);
}

// ---- Record fields ------------------------------------------------------------------------


// The whole days from the due date to a later date, in two digits.
std::string DiasAposSicredi(TREZoTitulo& t, rtl::TDateTime data, const char* oque) {
    // The count goes into a two-digit field. The message names the title and the purpose (`oque`),
    // so that a term too long for the field can be traced to its title.
    return ContagemEm(rtl::DaysBetween(t.GetVencimento(), data), 2, MensagemDiasExcedidos(t.GetNossoNumero(), oque));
}

// Today comes from HojeBoleto, the same clock that GetNomeArquivoRemessa uses, so the dates inside
// the records and the file name follow one source.
std::string HojeSicredi(const char* formato) { return rtl::FormatDateTime(formato, HojeBoleto()); }

// "yyyymmdd" digits as a date (0 when they are not one).
rtl::TDateTime LerDataAMDSicredi(std::string_view s) {
    // Reorders the digits to day, month, year before parsing: "20240315" becomes "15032024". Any
    // other length gives 0. The array has no terminator, which is why the view is built with an
    // explicit length of 8.
    if (s.size() != 8) return 0;
    const char dma[8] = {s[6], s[7], s[4], s[5], s[0], s[1], s[2], s[3]};
    return LerDataCNAB(std::string_view(dma, 8), false);
}

// An index past the end gives an empty line, so the message records can fill a block of four from
// a shorter list.
std::string LinhaSicredi(const rtl::TStringList& l, int i) { return i < l.Count() ? l[i] : std::string(); }

// Restores the layout's nosso-número size when a return reading ends, however it ends.
struct TRestaurarTamanhoSicredi {
    // Holds a reference to the bank object, so the guard must be a local of a method running on
    // that object and must not outlive it.
    TREZoBancoClass& l;
    // Runs on a normal return and on an exception alike. It writes the constant 5 and not the
    // previous value, so it must stay equal to the size set in the constructor; otherwise reading
    // one return would change how later titles are sized.
    ~TRestaurarTamanhoSicredi() { l.TamanhoMaximoNossoNum = 5; }
};

// A species without a letter of its own is sent as "A", the same letter as DMI, so reading that
// letter back gives DMI and not the original species.
const char* EspecieLetra400Sicredi(const std::string& e) {
    static const struct {
        const char *especie, *letra;
    } k[] = {{"DMI", "A"}, {"DR", "B"}, {"NP", "C"}, {"NR", "D"}, {"NS", "E"}, {"RC", "G"},
             {"LC", "H"},  {"ND", "I"}, {"DSI", "J"}, {"OS", "K"}};
    for (const auto& p : k)
        if (e == p.especie) return p.letra;
    return "A";
}

// The reverse of the table above, with two distinct fallbacks: an empty column gives "OS", while a
// letter that is not listed leaves the title's current species as it was.
std::string EspecieDaLetra400Sicredi(const std::string& letra, const std::string& atual) {
    static const struct {
        const char *letra, *especie;
    } k[] = {{"K", "OS"}, {"A", "DMI"}, {"B", "DR"}, {"C", "NP"}, {"D", "NR"}, {"E", "NS"},
             {"G", "RC"}, {"H", "LC"},  {"I", "ND"}, {"J", "DSI"}};
    if (letra.empty()) return "OS";
    for (const auto& p : k)
        if (letra == p.letra) return p.especie;
    return atual;
}

// CNAB 240 has its own species list: NPR and BP have a code here but no letter in CNAB 400, while
// NR and OS have a letter there and fall to "99" here.
const char* EspecieCodigo240Sicredi(const std::string& e) {
    static const struct {
        const char *especie, *codigo;
    } k[] = {{"DMI", "03"}, {"DSI", "05"}, {"DR", "06"}, {"LC", "07"}, {"NP", "12"},
             {"NPR", "13"}, {"NS", "16"},  {"RC", "17"}, {"ND", "19"}, {"BP", "32"}};
    for (const auto& p : k)
        if (e == p.especie) return p.codigo;
    return "99";
}

// `outra` is the code for a person who is neither an individual nor a company. Segment Q passes
// "9" for the payer and "0" for the guarantor.
const char* InscricaoPessoaSicredi(TREZoPessoa p, const char* outra) {
    return p == pFisica ? "1" : p == pJuridica ? "2" : outra;
}

// A payer's or guarantor's document, 15 digits, or blanks when there is none.
std::string Documento15Sicredi(const std::string& cnpjcpf) {
    return rtl::Trim(cnpjcpf).empty() ? std::string(15, ' ') : ZT(rtl::SomenteNumeros(cnpjcpf), 15);
}

}  // namespace

TREZoBancoSicredi::TREZoBancoSicredi(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 748;
    Digito = 10;
    Nome = "Sicredi";
    // This counts the sequence part alone. The full printed number has nine digits: two of the
    // year, one generation digit, these five and the check digit. The return readers therefore
    // raise the size to 9 while they work.
    TamanhoMaximoNossoNum = 5;
    TamanhoAgencia = 4;
    TamanhoConta = 5;
    TamanhoCarteira = 1;
    // A set of single characters, searched as a string by GerarRegistroTransacao400.
    CodigosMoraAceitos = "AB0123";
    CodigosGeracaoAceitos = "023456789";
    LayoutVersaoArquivo = 81;
    LayoutVersaoLote = 40;
}

void TREZoBancoSicredi::ZerarContadoresLote() {
    TREZoBancoClass::ZerarContadoresLote();
    // Records per title in the CNAB 240 batch: segments P, Q and R, plus Y when the beneficiary
    // has a PIX key. GerarRegistroTransacao240 sets the same value again, and the trailer
    // multiplies by it, so the three places have to agree.
    segmentos_ = Cedente().PIX.Chave.empty() ? 3 : 4;
}

std::string TREZoBancoSicredi::ModoCobranca() const {
    // A modality that is missing or not a number counts as 1 and gives "A". The letter decides the
    // column layout of the whole CNAB 400 title record, not just one field.
    return NumeroOu(Cedente().Modalidade, 1) == 1 ? "A" : "C";
}

std::string TREZoBancoSicredi::GetLocalPagamento() {
    return "Pagável preferencialmente nas cooperativas de crédito do " + Nome;
}

// ---- Nosso número, free field, printed fields ------------------------------------------------

std::string TREZoBancoSicredi::anoEByte(TREZoTitulo& t) {
    // When the bank issues the boleto, a three-character generation code already carries the year
    // and is used as it stands. Otherwise the year of the document date goes in front: a 2024
    // title with code "2" gives "242".
    if (Cedente().ResponEmissao == tbBancoEmite && t.CodigoGeracao.size() == 3) return t.CodigoGeracao;
    return rtl::FormatDateTime("yy", t.DataDocumento) + t.CodigoGeracao;
}

std::string TREZoBancoSicredi::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    // A letter anywhere in AgenciaDigito makes the two posto digits "00" in the check-digit base.
    // A blank does not count as a letter, so a padded number is still read as a number.
    const bool letra = c.AgenciaDigito.find_first_not_of("0123456789 ") != std::string::npos;
    const std::string posto = letra ? "00" : ZT(rtl::SomenteNumeros(c.AgenciaDigito), 2);
    // The sum covers 19 digits in a fixed order: agency 4, posto 2, beneficiary 5, year and
    // generation 3, sequence 5. The weights depend on position, so a part with another width or
    // place changes the check digit of the title.
    const std::string base =
        c.GetAgencia() + posto + ZT(c.CodigoCedente, 5) + anoEByte(t) + rtl::RightStr(t.GetNossoNumero(), 5);
    // Modulo 11: remainders 0 and 1 would give 11 and 10, which are not single digits, so both
    // become "0". A remainder of 4 gives 7.
    const int r = static_cast<int>(rtl::SomaPonderada(base, 2, 9, 2) % 11);
    return r <= 1 ? "0" : std::to_string(11 - r);
}

std::string TREZoBancoSicredi::MontarCampoNossoNumero(TREZoTitulo& t) {
    const std::string nn = rtl::Trim(t.GetNossoNumero());
    // When the bank issues the boleto it may also assign the number, so a blank or all-zero
    // sequence is printed as nothing. nossoNumeroDigitos turns that empty result into an error.
    if (Cedente().ResponEmissao == tbBancoEmite && (nn.empty() || nn == "00000")) return {};
    // With "242" and sequence "00123" the result is "24/200123-" followed by the check digit. The
    // first two characters are split off as the year, so anoEByte has to return at least two.
    const std::string ab = anoEByte(t);
    return ab.substr(0, 2) + "/" + ab.substr(2) + rtl::RightStr(t.GetNossoNumero(), 5) + "-" +
           CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoSicredi::nossoNumeroDigitos(TREZoTitulo& t) {
    // Dropping the slash and the dash from the printed form leaves the nine digits that the
    // records and the free field carry, so printed and transmitted numbers cannot drift apart.
    const std::string d = rtl::SomenteNumeros(MontarCampoNossoNumero(t));
    // Stops the title here, because the bar code and the remittance records cannot be built around
    // a missing number.
    if (d.empty()) throw EREZoBoleto("Nosso Número não informado para o título emitido pelo banco");
    return d;
}

std::string TREZoBancoSicredi::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    // Agency, posto and beneficiary code joined by dots, for example "0123.04.00567".
    return c.GetAgencia() + "." + ZT(rtl::SomenteNumeros(c.AgenciaDigito), 2) + "." + ZT(c.CodigoCedente, 5);
}

std::string TREZoBancoSicredi::MontarCampoLivre(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const std::string modalidade = rtl::Trim(c.Modalidade);
    // The free field is assembled as 1 modality digit, the fixed "1", 9 digits of the number, 4 of
    // the agency, 2 of the posto, 5 of the beneficiary and the fixed "10": 24 digits, with the
    // check digit as the 25th. A blank modality counts as "1".
    std::string livre = (modalidade.empty() ? std::string("1") : modalidade.substr(0, 1)) + "1";
    livre += nossoNumeroDigitos(t) + ZT(rtl::SomenteNumeros(c.GetAgencia()), 4) +
             ZT(rtl::SomenteNumeros(c.AgenciaDigito), 2) + ZT(rtl::SomenteNumeros(c.CodigoCedente), 5) + "10";
    // The sum runs only over exactly 24 digits. With any other content the remainder is taken as
    // 0, and the resulting string still goes to CampoLivreConferido together with the title.
    const int r = livre.size() == 24 && rtl::IsDigits(livre) ? static_cast<int>(rtl::SomaPonderada(livre, 2, 9, 2) % 11) : 0;
    return CampoLivreConferido(livre + (r <= 1 ? "0" : std::to_string(11 - r)), t);
}

// ---- Codes ---------------------------------------------------------------------------------------

std::string TREZoBancoSicredi::TipoDescontoToCodigo(int tipo) {
    if (Boleto().LayoutRemessa == c240) return TREZoBancoClass::TipoDescontoToCodigo(tipo);
    // CNAB 400 knows two letters: types 2, 5 and 6 give "B" and the rest, including no discount,
    // give "A".
    return tipo == 2 || tipo == 5 || tipo == 6 ? "B" : "A";
}

std::string TREZoBancoSicredi::FormatarDataDesconto(TREZoTitulo& t, const std::string& formato) {
    // A date is written only for a positive discount of type 1 or 2 that has a date. Otherwise the
    // field is zeros of the same length as the format, so "ddmmyyyy" yields eight zeros and the
    // columns stay aligned. This relies on the format having one character per printed digit.
    if (t.ValorDesconto > rtl::Currency() && t.DataDesconto > 0 && (t.TipoDesconto == 1 || t.TipoDesconto == 2))
        return rtl::FormatDateTime(formato, t.DataDesconto);
    return std::string(formato.size(), '0');
}

int TREZoBancoSicredi::GetPosicaoNossoNumeroRetorno() { return 48; }

std::string TREZoBancoSicredi::LerNossoNumeroRetorno(const std::string& linha) {
    // The width follows the current TamanhoMaximoNossoNum. At 9 it covers columns 48 to 56 with
    // the check digit and 48 to 55 without it; at the resting size of 5 it covers 48 to 52 or 48
    // to 51.
    const int n = Boleto().LerNossoNumeroCompleto ? TamanhoMaximoNossoNum : TamanhoMaximoNossoNum - 1;
    const int de = GetPosicaoNossoNumeroRetorno();
    return Sub(linha, de, de + n - 1);
}

TREZoTipoOcorrencia TREZoBancoSicredi::CodOcorrenciaToTipo(int codigo) {
    TREZoTipoOcorrencia tipo = 218;
    // Answered before the table, so 10 means kind 118 in both layouts although just the CNAB 400
    // rows list it.
    if (codigo == 10) return 118;
    // The result starts as 218, which is what callers receive when the layout has no row for the
    // code.
    kOcorrenciasSicredi.Tipo(Boleto().LayoutRemessa, codigo, tipo);
    return tipo;
}

std::string TREZoBancoSicredi::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    // Kind 116 has no row in the tables and shares code "09" with kind 120, so a round trip
    // through the code turns 116 into 120. A kind without a row is given as "02".
    if (tipo == 116) return "09";
    int codigo = 0;
    return kOcorrenciasSicredi.Codigo(Boleto().LayoutRemessa, tipo, codigo) ? ZN(codigo, 2) : "02";
}

std::string TREZoBancoSicredi::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // The text is found through the code and not through the kind, so the fallbacks of
    // TipoOcorrenciaToCod apply here too: kind 116 reads "09-Baixa" and an unlisted kind reads as
    // code 02.
    const char* texto = kOcorrenciasSicredi.Texto(Boleto().LayoutRemessa, NumeroOu(TipoOcorrenciaToCod(tipo), 0));
    return texto ? texto : "";
}

TREZoTipoOcorrencia TREZoBancoSicredi::CodOcorrenciaRemessaToTipo(int codigo) {
    return TipoDoCodigo(kTiposRemessaSicredi, codigo, 0);
}

std::string TREZoBancoSicredi::TipoAlteracaoToCodigo(int tipo) {
    // An index outside 0 to 6 gives one blank, not an empty string, because the CNAB 400 record
    // reserves one column for this code.
    return tipo >= 0 && tipo < 7 ? kAlteracoesSicredi[tipo].codigo : " ";
}

std::string TREZoBancoSicredi::TipoAlteracaoToDescricao(int tipo) {
    return tipo >= 0 && tipo < 7 ? kAlteracoesSicredi[tipo].descricao : "";
}

std::string TREZoBancoSicredi::CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) {
    const std::string m = rtl::Trim(motivo);
    const int n = NumeroMotivoSicredi(m);
    if (Boleto().LayoutRemessa == c240) {
        if (Em(tipo, {100, 202, 246, 247})) {
            // Codes of these four kinds share one table. A listed text wins, an unlisted number
            // falls through to the generic wording at the end of the layout's branch, and an
            // unlisted letter code is settled right here.
            if (const char* t = TextoMotivoSicredi(kMotivosRejeicao240Sicredi, 0, m, true)) return t;
            if (n < 0) {
                for (const char* letra : kLetrasRejeicao240Sicredi)
                    if (m == letra) return m + " - Outros motivos";
                return {};
            }
        } else if (Em(tipo, {116, 120, 205, 206}) && n >= 0) {
            if (const char* t = BuscarTexto(kMotivosLiquidacao240Sicredi, n)) return t;
            // Write-off texts apply to kinds 116 and 120 alone. Code 12 under kind 120 reads "12 -
            // Decurso prazo - cliente"; under a settlement, kind 205, it reads "12 - Outros
            // motivos".
            if (tipo == 116 || tipo == 120)
                if (const char* t = BuscarTexto(kMotivosBaixa240Sicredi, n)) return t;
        } else if (tipo == 173) {
            if (m == "S4") return "S4 - Tarifa de Inclusão Negativação";
            if (m == "S5") return "S5 - Tarifa de Exclusão Negativação";
            if (n >= 0)
                if (const char* t = BuscarTexto(kMotivosTarifas240Sicredi, n)) return t;
        }
        return CodigoComSicredi(m, " - Outros motivos");
    }
    if (const char* t = TextoMotivo400Sicredi(tipo, m)) return t;
    // Chooses the wording for a code without text: 77 under kind 246 reads "77 - Outros Motivos",
    // and under a kind without a reason list, or under 306 and 308, it reads "77 - Motivos não
    // identificados".
    const bool listado = tipo != 306 && tipo != 308 && TipoComMotivos400Sicredi(tipo);
    return CodigoComSicredi(m, listado ? " - Outros Motivos" : " - Motivos não identificados");
}

// ---- Remittance names ------------------------------------------------------------------------------

std::string TREZoBancoSicredi::GetNomeArquivoRemessa() {
    const TREZoBoleto& b = Boleto();
    // A name set by the caller is used as it is, without looking for an existing file.
    if (!b.NomeArqRemessa.empty()) return rtl::PathCombine(b.DirArqRemessa, b.NomeArqRemessa);
    const rtl::TDateTime hoje = HojeBoleto();
    const int mes = rtl::MonthOf(hoje);
    // The month takes one character so that the base name stays at eight: beneficiary 12345 on 15
    // March gives "12345315" and on 7 October "12345O07".
    const std::string letra = mes <= 9 ? std::to_string(mes) : mes == 10 ? "O" : mes == 11 ? "N" : "D";
    const std::string base = rtl::PathCombine(
        b.DirArqRemessa, ZT(rtl::LeftStr(Cedente().CodigoCedente, 5), 5) + letra + ZN(rtl::DayOf(hoje), 2));
    // Tries ten names for one day: the first ends in ".crm", then ".rm2" to ".rm9", and the tenth
    // is ".rm0" because of the modulo. Nothing is created here, so a second call gives the same
    // name until the file has been written.
    for (int i = 1; i <= 10; ++i) {
        const std::string nome = base + (i == 1 ? ".crm" : ".rm" + std::to_string(i % 10));
        if (!rtl::FileExists(nome)) return nome;
    }
    throw rtl::Exception("Número máximo de 10 arquivos de remessa alcançado");
}

// ---- CNAB 400 -----------------------------------------------------------------------------------------

void TREZoBancoSicredi::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    TRegistroCNAB r(400);
    // The field widths add up to 400, so changing one shifts what follows. The bank number falls
    // in columns 77 to 79, the date in 95 to 102 and the file number in 111 to 117, the same
    // places LerRetorno400 reads.
    r.L("01REMESSA01").X("COBRANCA", 15).ZT(c.CodigoCedente, 5).ZT(rtl::SomenteNumeros(c.GetCNPJCPF()), 14);
    r.Brancos(31).L("748").X("SICREDI", 15).L(HojeSicredi("yyyymmdd")).Brancos(8);
    r.L(ContagemEm(numeroRemessa, 7, "Número da remessa excede o máximo permitido")).Brancos(273).L("2.00");
    r.L("000001");
    linhas.push_back(MaiusculasLatin1(r.Texto()));
}

void TREZoBancoSicredi::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& a = s.SacadoAvalista();
    const TREZoTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
    // The instruction defaults to "01" for a kind without a row. Later it also decides whether the
    // alteration letter is printed, which happens for "31" alone.
    const std::string instrucao = CodigoDoTipo(kInstrucoes400Sicredi, tipo, "01");
    const bool modoA = ModoCobranca() == "A";
    const bool pix = !c.PIX.Chave.empty();
    const std::string marca = c.ResponEmissao != tbCliEmite || t.EmissaoPeloBanco ? "A" : "B";
    const rtl::TDateTime venc = t.GetVencimento();
    // Four characters each: "06" followed by the days after the due date, or "0000" for none. A
    // term under three days is left out without an error: with a due date of 10 March, 15 March
    // gives "0605" and 12 March gives "0000".
    std::string protesto = "0000", negativacao = "0000";
    if (t.GetDataProtesto() > 0 && t.GetDataProtesto() > venc && rtl::DaysBetween(venc, t.GetDataProtesto()) >= 3)
        protesto = "06" + DiasAposSicredi(t, t.GetDataProtesto(), "protesto");
    if (t.GetDataNegativacao() > 0 && t.GetDataNegativacao() > venc &&
        rtl::DaysBetween(venc, t.GetDataNegativacao()) >= 3)
        negativacao = "06" + DiasAposSicredi(t, t.GetDataNegativacao(), "negativação");
    const std::string docSacado = rtl::SomenteNumeros(s.CNPJCPF);
    // The interest code the record carries; the title keeps its own.
    std::string mora = rtl::Trim(t.GetCodigoMora());
    // An empty code is derived from the interest type: 1 and 4 give "B", the others "A". The
    // derived value stays in this local variable.
    if (mora.empty()) mora = t.CodigoMoraJuros == 1 || t.CodigoMoraJuros == 4 ? "B" : "A";
    // The length test is needed because find looks for a substring: "AB" occurs inside the
    // accepted list and would pass although it is not one code.
    if (mora.size() != 1 || CodigosMoraAceitos.find(mora) == std::string::npos)
        throw EREZoBoleto("Código de Mora/Juros informado não é permitido para este banco!");
    // The record carries interest per day. Types 1 and 3 are divided by 30, so 30.00 becomes 1.00;
    // types 0 and 4 are taken as they are, and other types leave the amount at zero.
    rtl::Currency jurosDia;
    if (t.CodigoMoraJuros == 1 || t.CodigoMoraJuros == 3)
        jurosDia = t.ValorMoraJuros / 30;
    else if (t.CodigoMoraJuros == 0 || t.CodigoMoraJuros == 4)
        jurosDia = t.ValorMoraJuros;
    const rtl::Currency multa = TaxaMultaTitulo(t);
    // The title's own reference, or the document number when there is none. The same ten
    // characters are repeated in the extra records, which ties them to this title.
    const std::string seu = XT(t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero, 10);
    // Raises an error if the bank has not assigned a number yet. It runs before any record is
    // built, so the list of lines is still untouched at that point.
    const std::string nn = nossoNumeroDigitos(t);
    // Dates before this limit, including an unset date of 0, are written as six zeros in the
    // discount fields.
    const rtl::TDateTime ano2000 = rtl::EncodeDate(2000, 1, 1);

    TRegistroCNAB r(400);
    // Mode A and mode C fill different columns but keep equal widths in every branch, and the
    // record reaches 394 columns before its sequence number. The nine digits of the number fall in
    // columns 48 to 56.
    r.L("1").L(modoA ? "A" : "C").L(modoA ? "A" : " ").L(t.TituloUnico ? "A" : "B").L(" ").L(pix ? "H" : " ");
    r.Brancos(10).L("A").L(TipoDescontoToCodigo(t.TipoDesconto)).L(mora).Brancos(28).ZT(nn, 9);
    if (modoA)
        r.Brancos(6).L(HojeSicredi("yyyymmdd")).L(instrucao == "31" ? TipoAlteracaoToCodigo(t.OcorrenciaOriginal.TipoAlteracao)
                                                             : " ");
    else
        r.L(" B").Brancos(4).Brancos(8).L(" ");
    r.L(t.EmissaoPeloBanco ? "S" : "N").L(" ").L(modoA ? marca : " ");
    // Instalment data is written when the title is not a single one and the number is positive;
    // otherwise the two columns stay blank. The same goes for the total in the next field.
    r.L(!t.TituloUnico && t.GetParcela() >= 1 ? NumeroNoCampo(t.GetParcela(), 2, t, "parcela") : "  ");
    r.L(!t.TituloUnico && t.GetTotalParcelas() > 0 ? NumeroNoCampo(t.GetTotalParcelas(), 2, t, "total de parcelas")
                                                   : "  ");
    r.Brancos(4).L(NumeroNoCampo(CentavosBoleto(t.ValorDescontoPorDia), 10, t, "desconto por dia"));
    r.L(NumeroNoCampo(CemVezes(multa), 4, t, "multa")).Brancos(12).L(instrucao).L(seu).Data(venc, false);
    r.Z(CentavosCodigoBarras(t.GetValorDocumento()), 13).Brancos(9).L(EspecieLetra400Sicredi(t.EspecieDoc));
    r.L(modoA ? (t.Aceite == 0 ? "S" : "N") : " ").Data(t.DataDocumento, false).L(modoA ? protesto : "    ");
    r.L(NumeroNoCampo(CemVezes(jurosDia), 13, t, "juros"));
    r.L(t.DataDesconto < ano2000 ? "000000" : DataCNAB(t.DataDesconto, false));
    r.L(NumeroNoCampo(CentavosBoleto(t.ValorDesconto), 13, t, "desconto")).L(modoA ? negativacao : "    ");
    r.Zeros(9).L(modoA ? NumeroNoCampo(CentavosBoleto(t.ValorAbatimento), 13, t, "abatimento") : std::string(13, '0'));
    // The person type follows from the length: a CPF has 11 digits and a CNPJ 14, so fewer than 12
    // means an individual. An empty document also counts as "1".
    r.L(docSacado.size() < 12 ? "1" : "2").L(modoA ? "0" : " ").ZT(docSacado, 14).X(SemAcentos(s.NomeSacado), 40);
    // The house number is handed over as a suffix together with the field width of 40, apart from
    // the street. In mode A the district, city and state are then joined to the same field; mode C
    // has separate columns for city and state.
    const std::string rua = EnderecoNoCampo(rtl::Trim(s.Logradouro), "," + rtl::Trim(s.Numero), 40);
    if (modoA)
        r.X(SemAcentos(rua + "," + rtl::Trim(s.Bairro) + "," + rtl::Trim(s.Cidade) + "," + rtl::Trim(s.UF)), 40);
    else
        r.X(SemAcentos(rua + "," + rtl::Trim(s.Bairro)), 40);
    r.L("00000").L("000000").L(" ").X(rtl::SomenteNumeros(s.CEP), 8);
    // Both branches cover 60 columns: 5 + 14 + 41 with the guarantor in mode A, and 25 + 2 + 5 +
    // 28 with city and state in mode C.
    if (modoA)
        r.L("00000").L(rtl::Trim(a.CNPJCPF).empty() ? std::string(14, ' ') : ZT(rtl::SomenteNumeros(a.CNPJCPF), 14))
            .X(SemAcentos(a.NomeAvalista), 41);
    else
        r.X(SemAcentos(s.Cidade), 25).X(s.UF, 2).L("00000").Brancos(28);
    // The title's records are collected here and reach `linhas` at the very end. If a later field
    // does not fit and an exception is raised, the file being built has no half-written title.
    std::vector<std::string> registros;
    auto fechar = [&](TRegistroCNAB& reg) {
        // The sequence number counts what is already in the file plus what this title has closed
        // so far. With the header alone in `linhas`, the first record gets 2 and the next one 3,
        // so the list must hold one entry per record.
        reg.Z(static_cast<int64_t>(linhas.size() + registros.size()) + 1, 6);
        registros.push_back(MaiusculasLatin1(reg.Texto()));
    };
    fechar(r);

    // Record 2 goes out for titles with messages unless the kind is 1. It has room for four lines;
    // further ones are not sent.
    if (t.Mensagem().Count() > 0 && tipo != 1) {
        TRegistroCNAB m(400);
        m.L("2").Brancos(11).ZT(nn, 9);
        for (int i = 0; i < 4; ++i) m.X(LinhaSicredi(t.Mensagem(), i), 80);
        m.L(seu).Brancos(43);
        fechar(m);
    }
    for (int bloco = 0; bloco < 2 && t.Informativo().Count() > bloco * 4; ++bloco) {
        TRegistroCNAB e(400);
        e.L("5E").ZT(c.CodigoCedente, 5).L(modoA ? seu : ZT(nn, 10)).L(" ").L(bloco == 0 ? ModoCobranca() : "A");
        for (int i = bloco * 4; i < bloco * 4 + 4; ++i) e.Z(i + 1, 2).X(LinhaSicredi(t.Informativo(), i), 80);
        e.Brancos(47);
        fechar(e);
    }
    auto preenchido = [](const std::string& v) { return !rtl::Trim(v).empty(); };
    // Record 6 needs all six of these fields. If one is blank the record is left out, and in mode
    // A the guarantor still appears by name and document in the main record.
    if (preenchido(a.NomeAvalista) && preenchido(a.CNPJCPF) && preenchido(a.Logradouro) && preenchido(a.CEP) &&
        preenchido(a.UF) && preenchido(a.Cidade)) {
        TRegistroCNAB g(400);
        g.L("6").ZT(nn, 15, ' ').L(seu).L("00000").ZT(rtl::SomenteNumeros(a.CNPJCPF), 14).X(SemAcentos(a.NomeAvalista), 41);
        g.X(SemAcentos(rtl::Trim(a.Logradouro) + "," + rtl::Trim(a.Numero) + "," + rtl::Trim(a.Bairro) + "," +
                       rtl::Trim(a.Complemento)),
            45);
        g.X(SemAcentos(a.Cidade), 20).X(rtl::SomenteNumeros(a.CEP), 8).X(a.UF, 2).Brancos(233);
        fechar(g);
    }
    // The main record has room for the first discount, so a second one goes in its own record, and
    // only when both its value and its date are set.
    if (t.ValorDesconto2 > rtl::Currency() && t.DataDesconto2 > 0) {
        TRegistroCNAB d(400);
        d.L("7").ZT(nn, 15, ' ').L(seu).ZT(docSacado, 14).ZT(rtl::SomenteNumeros(a.CNPJCPF), 14);
        d.L(t.DataDesconto2 < ano2000 ? "000000" : DataCNAB(t.DataDesconto2, false));
        d.L(NumeroNoCampo(CentavosBoleto(t.ValorDesconto2), 13, t, "segundo desconto")).Zeros(6).Zeros(13).Brancos(302);
        fechar(d);
    }
    // Follows the same test as the "H" marker in the main record, so the marker and this record
    // appear together.
    if (pix) {
        TRegistroCNAB p(400);
        p.L("8").X(nn, 15).L(" ").L("H").Brancos(12).L(seu).ZT(t.GetQrCode().TxId(), 35, ' ').Brancos(319);
        fechar(p);
    }
    for (auto& reg : registros) linhas.push_back(std::move(reg));
}

void TREZoBancoSicredi::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    // Must run after the last title: the closing sequence number is the number of lines already
    // present plus one.
    r.L("91748").ZT(Cedente().CodigoCedente, 5).Brancos(384).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(r.Texto()));
}

void TREZoBancoSicredi::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    TRestaurarTamanhoSicredi restaurar{*this};
    // The wide limit applies while the header is checked; it drops to 9 before titles are read,
    // the length of the complete number.
    TamanhoMaximoNossoNum = 20;
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    // An empty file gives an empty header, the fallback -1 and this same error. The test comes
    // before anything in the boleto or the beneficiary is changed.
    if (NumeroOu(Sub(h, 77, 79), -1) != 748)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string documento = rtl::Trim(Sub(h, 32, 45));
    const std::string codigo = rtl::Trim(Sub(h, 27, 31));
    // Without LeCedenteRetorno the file must belong to the configured beneficiary. Both codes are
    // brought to five places first, so leading zeros make no difference.
    if (!b.LeCedenteRetorno && ZT(codigo, 5) != ZT(rtl::SomenteNumeros(c.CodigoCedente), 5))
        throw rtl::Exception("Agencia\\Conta do arquivo inválido");
    b.NumeroArquivo = NumeroOu(Sub(h, 111, 117), 0);
    b.DataArquivo = LerDataAMDSicredi(Campo(h, 95, 102));
    // A header without a document (zeros) leaves the beneficiary's as it is.
    if (documento.substr(0, 10) != std::string(10, '0')) {
        // A document that is a valid CNPJ is stored whole. Anything else is treated as a CPF,
        // whose 11 digits sit at the right of the 14 columns, so reading starts at the fourth.
        const bool cnpj = documento.size() == 14 && rtl::ValidarCNPJ(documento);
        c.SetTipoInscricao(cnpj ? pJuridica : pFisica);
        c.SetCNPJCPF(cnpj ? documento : rtl::MidStr(documento, 4, 11));
    } else {
        c.SetTipoInscricao(pJuridica);
    }
    c.CodigoCedente = codigo;
    // The previous titles are dropped only after the header has passed its checks, so a refused
    // file leaves the list as it was.
    b.ListadeBoletos.clear();
    TamanhoMaximoNossoNum = 9;
    // Points at the title added last and is moved on with each new one, so a pointer from before
    // an insertion is not used afterwards.
    TREZoTitulo* ultimo = nullptr;
    // Skips the header and the trailer. The bound is written as i + 1 because size() is unsigned:
    // size() - 1 would wrap round to a huge number on an empty list.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        const std::string_view tipoLinha = Campo(l, 1, 1);
        if (tipoLinha == "8") {
            // A PIX record fills the title before it (none before the first title).
            if (!ultimo) continue;
            TREZoBoletoPIXQRCode& q = ultimo->GetQrCode();
            q.SetEMV(std::string(rtl::TrimView(Campo(l, 135, 390))));
            q.SetTxId(std::string(rtl::TrimView(Campo(l, 21, 55))));
            q.SetUrl(std::string(rtl::TrimView(Campo(l, 57, 133))));
            continue;
        }
        if (tipoLinha != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        ultimo = &t;
        t.SetCarteira(Campo(l, 14, 14));
        // These two portfolios use the layout with due date, species and costs. For others just
        // the number and the common fields below are read, so those values keep what a new title
        // starts with.
        const bool simples = t.GetCarteira() == "1" || t.GetCarteira() == "A";
        if (!simples) {
            t.SetNossoNumero(Campo(l, 48, 56));
        } else {
            // The characters from 48, with or without the digit (as LerNossoNumeroRetorno reads them).
            t.SetNossoNumero(Campo(l, 48, b.LerNossoNumeroCompleto ? 56 : 55));
            t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
            t.EspecieDoc = EspecieDaLetra400Sicredi(rtl::Trim(Sub(l, 175, 175)), t.EspecieDoc);
            t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
            t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 189, 201));
        }
        DeLatin1(Campo(l, 117, 126), t.SeuNumero);
        t.NumeroDocumento = t.SeuNumero;
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        LerValoresRetorno400(t, l);
        // Zeros mean that no credit has been made, so the title's credit date is left alone.
        if (LerNumeroCNAB(Campo(l, 329, 336)) != 0) t.DataCredito = LerDataAMDSicredi(Campo(l, 329, 336));
        const int ocorrencia = NumeroOu(Campo(l, 109, 110), 0);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        // Occurrence 19 reports a single letter in column 295 in place of the reason pairs.
        // Whatever is not "A" is described as discarded, and the pairs below are skipped.
        if (ocorrencia == 19) {
            const std::string m = Sub(l, 295, 295);
            t.AdicionarMotivo(m, m == "A" ? "A - Aceito" : "D - Desprezado");
            continue;
        }
        // Five two-character codes fill columns 319 to 328, right up to the credit date at 329.
        // Other portfolios have one code.
        const int motivos = simples ? 5 : 1;
        for (int k = 0; k < motivos; ++k) {
            const std::string m = Sub(l, 319 + 2 * k, 320 + 2 * k);
            // The first pair is kept even when it is "00", because that code has a text of its
            // own, such as "00-Ocorrência aceita, entrada confirmada". In the later pairs "00" and
            // blanks are filler.
            if (k > 0 && (m == "00" || rtl::Trim(m).empty())) continue;
            // CNAB 400 layouts: a listed code takes the table's text as it is.
            const char* fixo = Boleto().LayoutRemessa == c240
                                   ? nullptr
                                   : TextoMotivo400Sicredi(t.OcorrenciaOriginal.Tipo, rtl::Trim(m));
            if (fixo)
                t.AdicionarMotivo(m, fixo);
            else
                t.AdicionarMotivo(m, CodMotivoToDescricao(t.OcorrenciaOriginal.Tipo, m));
        }
    }
}

// ---- CNAB 240 -----------------------------------------------------------------------------------------

namespace {

const char* InscricaoCedenteSicredi(const TREZoCedente& c) {
    return c.GetTipoInscricao() == pFisica ? "1" : c.GetTipoInscricao() == pJuridica ? "2" : "9";
}

}  // namespace

// Returns the file header and the batch header as one string joined by a line break, so they count
// as one entry in the list. GerarRegistroTrailler240 relies on that when it counts titles.
std::string TREZoBancoSicredi::GerarRegistroHeader240(int numeroRemessa) {
    const TREZoCedente& c = Cedente();
    const std::string cnpj = rtl::SomenteNumeros(c.GetCNPJCPF());
    const std::string agencia = ZT(rtl::SomenteNumeros(c.GetAgencia()), 5);
    const std::string conta = ZT(rtl::SomenteNumeros(c.GetConta()), 12);
    const std::string hoje = HojeSicredi("ddmmyyyy");
    TRegistroCNAB a(240);
    a.L("74800000").Brancos(9).L(InscricaoCedenteSicredi(c)).ZT(cnpj, 14).Brancos(20).L(agencia).L(" ").L(conta);
    a.ZT(c.ContaDigito, 1).X(c.DigitoVerificadorAgenciaConta, 1).X(c.Nome, 30).X("SICREDI", 30).Brancos(10);
    a.L("1").L(hoje).L(rtl::FormatDateTime("hhnnss", AgoraBoleto()));
    // The number falls in columns 158 to 163 and the date before it in 144 to 151, where
    // LerRetorno240 looks for them. Here the number has six digits, against seven in CNAB 400.
    a.L(ContagemEm(numeroRemessa, 6, "Número da remessa excede o máximo permitido"));
    a.Z(std::abs(LayoutVersaoArquivo), 3).L("01600").Brancos(69);
    TRegistroCNAB l(240);
    l.L("74800011R01").Brancos(2).Z(LayoutVersaoLote, 3).L(" ").L(InscricaoCedenteSicredi(c)).ZT(cnpj, 15).Brancos(20);
    l.L(agencia).L(" ").L(conta).X(c.ContaDigito, 1).X(c.DigitoVerificadorAgenciaConta, 1).X(c.Nome, 30);
    l.Brancos(80).Z(numeroRemessa, 8).L(hoje).L("00000000").Brancos(33);
    return MaiusculasLatin1(a.Texto() + "\r\n" + l.Texto());
}

std::string TREZoBancoSicredi::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& a = s.SacadoAvalista();
    const bool pix = !c.PIX.Chave.empty();
    segmentos_ = pix ? 4 : 3;
    // The counter advances with every call, so a title must be generated once and in file order.
    // With four segments the third title starts at 2 * 4 + 1 = 9 and uses 9 to 12.
    const int64_t primeiro = static_cast<int64_t>(QtdTitulosLote++) * segmentos_ + 1;
    auto numero = [&](int k) { return ContagemEm(primeiro + k, 5, "Quantidade de registros do lote excede o máximo permitido"); };
    const std::string mov = CodigoDoTipo(kMovimentos240Sicredi, t.OcorrenciaOriginal.Tipo, "01");
    const rtl::TDateTime venc = t.GetVencimento();
    // "3" with "00" means neither protest nor negative listing. A protest date after the due date
    // wins and has no minimum term here; a negative listing needs at least three days, as in CNAB
    // 400.
    std::string protesto = "3", dias = "00";
    if (t.GetDataProtesto() > 0 && t.GetDataProtesto() > venc) {
        protesto = "1";
        dias = DiasAposSicredi(t, t.GetDataProtesto(), "protesto");
    } else if (t.GetDataNegativacao() > 0 && t.GetDataNegativacao() > venc &&
               rtl::DaysBetween(venc, t.GetDataNegativacao()) >= 3) {
        protesto = "8";
        dias = DiasAposSicredi(t, t.GetDataNegativacao(), "negativação");
    }
    // Movements 75 and 76 come from kinds 48 and 70. They replace the protest code whatever the
    // dates gave, while the number of days stays as computed.
    if (mov == "75" || mov == "76") protesto = "9";
    const char* emissao = c.ResponEmissao == tbCliEmite        ? "22"
                          : c.ResponEmissao == tbBancoReemite  ? "41"
                          : c.ResponEmissao == tbBancoNaoReemite ? "52"
                                                                 : "11";
    const std::string agencia = ZT(rtl::SomenteNumeros(c.GetAgencia()), 5);
    const std::string conta = ZT(rtl::SomenteNumeros(c.GetConta()), 12);

    TRegistroCNAB p(240);
    p.L("74800013").L(numero(0)).L("P ").L(mov).L(agencia).L(" ").L(conta).ZT(c.ContaDigito, 1).L(" ");
    p.L(EsquerdaZeros(nossoNumeroDigitos(t), 20)).L("11").L(GetCodigoTipoDocumento()).L(emissao);
    p.X(t.NumeroDocumento, 15).Data(venc, true).Z(CentavosCodigoBarras(t.GetValorDocumento()), 15).L("00000 ");
    p.L(EspecieCodigo240Sicredi(t.EspecieDoc)).L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, true);
    p.L(GetCodigoMora(t)).Data(t.DataMoraJuros, true);
    p.L(NumeroNoCampo(CemVezes(t.ValorMoraJuros), 15, t, "juros")).L(TipoDescontoToCodigo(t.TipoDesconto));
    // The first discount belongs to this segment; the second and third go in segment R.
    p.L(FormatarDataDesconto(t, "ddmmyyyy")).Valor(t.ValorDesconto, 15).Valor(t.ValorIOF, 15);
    p.Valor(t.ValorAbatimento, 15).X(t.SeuNumero, 25).L(protesto).L(dias).L("1000").L("09").Zeros(10).L(" ");

    const std::string cep = ZT(rtl::SomenteNumeros(s.CEP), 8);
    // With a house number the street and the number share 40 columns, and the number is passed
    // separately as a suffix; without one the street stands alone, with no trailing comma.
    const std::string endereco = s.Numero.empty()
                                     ? rtl::Trim(s.Logradouro)
                                     : rtl::Trim(EnderecoNoCampo(rtl::Trim(s.Logradouro), ", " + s.Numero, 40));
    TRegistroCNAB q(240);
    q.L("74800013").L(numero(1)).L("Q ").L(mov).L(InscricaoPessoaSicredi(s.Pessoa, "9")).L(Documento15Sicredi(s.CNPJCPF));
    q.X(SemAcentos(s.NomeSacado), 40).X(endereco, 40).X(SemAcentos(s.Bairro), 15).L(cep.substr(0, 5));
    q.L(cep.substr(5, 3)).X(SemAcentos(s.Cidade), 15).ZT(s.UF, 2, ' ').L(InscricaoPessoaSicredi(a.Pessoa, "0"));
    q.L(Documento15Sicredi(a.CNPJCPF)).X(SemAcentos(a.NomeAvalista), 40).L("000").Brancos(28);

    // Writes one discount as type, date and value. A zero value forces a zero date even if the
    // title has one, while the type code is still filled in so that the width stays the same.
    auto desconto = [&](TRegistroCNAB& r, uint8_t tipo, rtl::TDateTime data, rtl::Currency valor) {
        r.L(TipoDescontoToCodigo(tipo)).L(valor == rtl::Currency() ? "00000000" : DataCNAB(data, true));
        r.Valor(valor, 15);
    };
    TRegistroCNAB rr(240);
    rr.L("74800013").L(numero(2)).L("R ").L(mov);
    desconto(rr, t.TipoDesconto2, t.DataDesconto2, t.ValorDesconto2);
    desconto(rr, t.TipoDesconto3, t.DataDesconto3, t.ValorDesconto3);
    rr.L("2").Data(t.DataMulta, true);
    rr.L(t.PercentualMulta > 0 ? NumeroNoCampo(CemVezes(t.PercentualMulta), 15, t, "multa") : std::string(15, '0'));
    rr.Brancos(110).L("00000000").L("000").L("00000").L("0").Zeros(12).Brancos(2).L("0").Brancos(9);

    std::string texto = p.Texto() + "\r\n" + q.Texto() + "\r\n" + rr.Texto();
    // Without a PIX key the three segments are put in upper case. With one, the text is returned
    // as built, so the key and the TxId keep their letter case.
    if (!pix) return MaiusculasLatin1(std::move(texto));
    TRegistroCNAB y(240);
    y.L("74800013").L(numero(3)).L("Y ").L("01").L("04").Brancos(62).X(c.PIX.Chave, 77).X(t.GetQrCode().TxId(), 35);
    y.Brancos(47);
    return texto + "\r\n" + y.Texto();
}

std::string TREZoBancoSicredi::GerarRegistroTrailler240(TListaRegistros& linhas) {
    // The list holds one entry for the two headers and one per title, so the size less one is the
    // number of titles, not of records.
    const int64_t n = static_cast<int64_t>(linhas.size()) - 1;
    const std::string excede = "Quantidade de registros excede o máximo permitido";
    TRegistroCNAB l(240);
    // The batch counts its own header and trailer: ten titles of three segments give 32, and with
    // PIX 42. This assumes the same number of segments for every title, so the PIX key must not
    // change while a file is being built.
    l.Z(Numero, 3).L("00015").Brancos(9).L(ContagemEm(n * segmentos_ + 2, 6, excede)).L("000000").Zeros(17);
    l.Zeros(6).Zeros(17).Zeros(6).Zeros(17).Zeros(6).Zeros(17).Brancos(8).Brancos(117);
    TRegistroCNAB a(240);
    // Two more than the batch count, for the file header and the file trailer: 34 for ten titles
    // of three segments.
    a.L("74899999").Brancos(9).L("000001").L(ContagemEm(n * segmentos_ + 4, 6, excede)).L("000000").Brancos(205);
    return l.Texto() + "\r\n" + a.Texto();
}

void TREZoBancoSicredi::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    TRestaurarTamanhoSicredi restaurar{*this};
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    if (NumeroOu(Sub(h, 1, 3), -1) != 748)
        throw rtl::Exception("\"" + b.NomeArqRetorno + "\" não é um arquivo de retorno do(a) " + rtl::UpperCase(Nome));
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 73, 102)));
    // Uses the inscription type the beneficiary has before the file is applied, so it has to come
    // before SetTipoInscricao below. A company takes 14 columns; otherwise the 11 digits at the
    // right are read.
    const std::string documento = c.GetTipoInscricao() == pJuridica ? Sub(h, 19, 32) : Sub(h, 22, 32);
    const std::string codigo = Sub(h, 33, 37), agencia = Sub(h, 54, 57), agenciaDigito = Sub(h, 58, 58);
    const std::string conta = Sub(h, 59, 70), contaDigito = Sub(h, 71, 71);
    ValidarDadosRetorno(agencia, codigo, {}, true);
    b.NumeroArquivo = NumeroOu(Sub(h, 158, 163), 0);
    b.DataArquivo = LerDataCNAB(Campo(h, 144, 151), false);
    // The second line is the batch header, which carries the credit date in columns 200 to 207. A
    // day of "00" or blanks means there is no date, and the previous value is kept.
    if (linhas.size() > 1) {
        const std::string credito = Sub(linhas[1], 200, 201);
        if (credito != "00" && !rtl::Trim(credito).empty()) b.DataCreditoLanc = LerDataCNAB(Campo(linhas[1], 200, 207), false);
    }
    c.Nome = nome;
    c.SetTipoInscricao(pJuridica);
    // A document that starts with ten zeros counts as absent and does not replace the
    // beneficiary's own.
    if (documento.substr(0, 10) != std::string(10, '0')) c.SetCNPJCPF(documento);
    c.CodigoCedente = codigo;
    c.SetAgencia(agencia);
    c.AgenciaDigito = rtl::SomenteNumeros(agenciaDigito);
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
    b.ListadeBoletos.clear();
    TamanhoMaximoNossoNum = 9;
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        // Segment T opens a title. Segments U and Y are fetched from the lines after it by
        // position, so this loop passes over them when it reaches them itself.
        if (Campo(l, 14, 14) != "T") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        // The document is right-aligned in 15 columns, so the start depends on the person: 138 for
        // the 11 digits of a CPF, 135 for the 14 of a CNPJ, and 134 for the whole field otherwise.
        const std::string pessoa = Sub(l, 133, 133);
        t.Sacado().Pessoa = pessoa == "1" ? pFisica : pessoa == "2" ? pJuridica : pOutras;
        t.Sacado().CNPJCPF = pessoa == "1" ? Sub(l, 138, 148) : pessoa == "2" ? Sub(l, 135, 148) : Sub(l, 134, 148);
        t.Sacado().NomeSacado = rtl::Trim(DeLatin1(Sub(l, 149, 188)));
        t.NumeroDocumento = rtl::Trim(DeLatin1(Sub(l, 59, 73)));
        t.SeuNumero = rtl::Trim(DeLatin1(Sub(l, 106, 130)));
        t.SetCarteira(Sub(l, 58, 58));
        // Nine characters include the check digit; eight leave it out. Both fit the limit of 9 set
        // before the loop.
        t.SetNossoNumero(rtl::Trim(b.LerNossoNumeroCompleto ? Sub(l, 38, 46) : Sub(l, 38, 45)));
        t.SetVencimento(LerDataCNAB(Campo(l, 74, 81), false));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 82, 96)));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 199, 213));
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Sub(l, 16, 17), 0));
        if (i + 1 < linhas.size()) {
            // The line after T is taken as its segment U, which holds the amounts and dates of the
            // occurrence, so the order of records in the file matters.
            const std::string_view u = linhas[i + 1];
            LerValoresSegmentoU(t, u);
            t.DataOcorrencia = LerDataCNAB(Campo(u, 138, 145), false);
            // A blank day in the credit date means it was not informed, and the occurrence date
            // stands in for it.
            t.DataCredito = rtl::Trim(Sub(u, 146, 147)).empty() ? t.DataOcorrencia : LerDataCNAB(Campo(u, 146, 153), false);
        }
        // The PIX segment is optional, so its letter is checked before the line is used. Without a
        // URL no QR code is generated and the title stays without one.
        if (i + 2 < linhas.size() && Campo(linhas[i + 2], 14, 14) == "Y") {
            const std::string_view y = linhas[i + 2];
            const std::string url = rtl::Trim(Sub(y, 82, 158));
            if (!url.empty()) t.GetQrCode().GerarQrCodeDinamico(url, rtl::Trim(Sub(y, 159, 193)), t);
        }
        // Reads five two-character codes from columns 214 to 223. Blank ones are skipped at any
        // position, while "00" is kept.
        for (int p = 214; p <= 222; p += 2) {
            const std::string m = Sub(l, p, p + 1);
            if (rtl::Trim(m).empty()) continue;
            // The code and its description are added together, so an index refers to the same
            // reason in both lists. The occurrence kind must already be set, because the
            // description depends on it.
            t.MotivoRejeicaoComando().Add(m);
            t.DescricaoMotivoRejeicaoComando().Add(CodMotivoToDescricao(t.OcorrenciaOriginal.Tipo, m));
        }
    }
}

}  // namespace quarv::boleto
