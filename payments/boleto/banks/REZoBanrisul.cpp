/*
 * Writes remittances for Banrisul (bank 41) in the CNAB 400 and CNAB 240 layouts, reads return
 * files into titles, and builds the bar code and printed number fields. A remittance goes header,
 * one transaction per title, then trailer, because the header clears a running total or count that
 * the transactions build up and the trailer writes. CNAB 240 segments carry a placeholder until
 * the trailer numbers them. The tables at the top translate occurrence and reason codes for the
 * two readers, and versao103() selects between two variants of several fields.
 */
#include "payments/boleto/banks/REZoBanrisul.h"

#include <utility>


#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// A "01" in one column means that the kind has a code of its own in just the other layout. Kind 11
// gives "18" in CNAB 240 but "01" in CNAB 400, the same answer as a kind with no row at all.
struct TMovimentoBanrisul {
    TREZoTipoOcorrencia tipo;
    const char *c400, *c240;
};

// Movement codes of a kind: CNAB 400 and CNAB 240 (any other kind "01").
const TMovimentoBanrisul kMovimentosBanrisul[] = {
    {1, "02", "02"},   // Baixar
    {3, "04", "04"},   // ConcederAbatimento
    {4, "05", "05"},   // CancelarAbatimento
    {7, "06", "06"},   // AlterarVencimento
    {9, "09", "09"},   // Protestar
    {10, "10", "01"},   // SustarProtesto
    {11, "01", "18"},   // SustarProtestoBaixarTitulo
    {12, "01", "19"},   // SustarProtestoManterCarteira
    {16, "01", "31"},   // OutrasAlteracoes
    {40, "16", "01"},   // AlterarValorDesconto
    {49, "01", "12"},   // AlterarJurosMora
    {50, "01", "14"},   // AlterarMulta
};
// Maps a remittance code back to its kind, following the CNAB 400 column above: 02 gives 1 and 16
// gives 40. Kinds whose CNAB 400 code is "01" have no row, because several share it and it can't
// be turned back into one of them.
const TCodigoTipo kTiposRemessaBanrisul[] = {
    {2, 1},
    {4, 3},
    {5, 4},
    {6, 7},
    {9, 9},
    {10, 10},
    {16, 40},
};
// Pairs of return code and internal type that hold for CNAB 240. The same number may mean
// something else in CNAB 400: code 4 is type 290 here and 121 there.
const TCodigoTipo kTipos240Banrisul[] = {
    {4, 290},
    {5, 243},
    {7, 208},
    {9, 116},
    {11, 284},
    {15, 224},
    {17, 206},
    {24, 250},
    {25, 124},
    {26, 202},
    {27, 161},
    {28, 173},
    {30, 100},
};
// Looked up instead of the CNAB 240 list, never together with it. One type can sit under different
// codes in the two: 124 is code 40 here and 25 there.
const TCodigoTipo kTipos400Banrisul[] = {
    {4, 121},
    {7, 208},
    {8, 210},
    {9, 116},   // the title returned by the bank at its term: written off
    {10, 118},
    {15, 207},
    {16, 161},
    {18, 103},
    {21, 96},
    {22, 226},
    {25, 119},
    {26, 181},
    {30, 136},
    {31, 294},
    {32, 245},
    {33, 243},
    {34, 244},
    {40, 124},
    {41, 179},
    {42, 227},
    {43, 248},
    {44, 168},
    {45, 255},
    {46, 173},
    {47, 220},
    {68, 94},
    {69, 131},
};
// Codes that read the same in both layouts, tried after the layout's own list has no match. A code
// repeated in one of those lists would hide its row here. 999 is the number LerRetorno240 puts in
// place of the letters AB.
const TCodigoTipo kTiposComunsBanrisul[] = {
    {2, 246},
    {3, 247},
    {6, 205},
    {12, 92},
    {13, 91},
    {14, 295},
    {19, 241},
    {20, 199},
    {23, 190},
    {999, 313},
};
// The way back, from type to CNAB 240 code. A type without a row here goes on to the common list,
// and if it's missing there too it ends as "02".
const TTipoCodigo kCodigos240Banrisul[] = {
    {100, "30"},
    {116, "09"},
    {124, "25"},
    {161, "27"},
    {173, "28"},
    {202, "26"},
    {206, "17"},
    {224, "15"},
    {243, "05"},
    {250, "24"},
    {284, "11"},
    {290, "04"},
};
// Types known to both layouts have a row in each list: 161 is "16" here and "27" in CNAB 240,
// while 116 is "09" in both.
const TTipoCodigo kCodigos400Banrisul[] = {
    {94, "68"},
    {96, "21"},
    {103, "18"},
    {116, "09"},
    {118, "10"},
    {119, "25"},
    {121, "04"},
    {124, "40"},
    {131, "69"},
    {136, "30"},
    {161, "16"},
    {168, "44"},
    {173, "46"},
    {179, "41"},
    {181, "26"},
    {207, "15"},
    {208, "07"},
    {210, "08"},
    {220, "47"},
    {226, "22"},
    {227, "42"},
    {243, "33"},
    {244, "34"},
    {245, "32"},
    {248, "43"},
    {255, "45"},
    {294, "31"},
};
// Type 246 has no row because its code is 2, and "02" is already the answer when nothing matches.
// Type 313 gives "999", so the number used for AB survives the round trip and finds its text.
const TTipoCodigo kCodigosComunsBanrisul[] = {
    {91, "13"},
    {92, "12"},
    {190, "23"},
    {199, "20"},
    {205, "06"},
    {241, "19"},
    {247, "03"},
    {295, "14"},
    {313, "999"},
};
// Keyed by the code of the layout, not by the internal type, so a type must first pass through
// TipoOcorrenciaToCod.
const TCodigoTexto kTextos240Banrisul[] = {
    {2, "02–Entrada Confirmada"},
    {3, "03–Entrada Rejeitada"},
    {4, "04–Reembolso e Transf. ou Transf. de Carteira"},
    {5, "05–Reembolso e Devolucao Desconto e Vendor"},
    {6, "06–Liquidação"},
    {9, "09–Baixa"},
    {11, "11–Títulos em Carteira (em ser)"},
    {12, "12–Confirmação Recebimento Instrução de Abatimento"},
    {13, "13–Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14–Confirmação Recebimento Instrução Alteração de Vencimento"},
    {15, "15–Confirmação de Protesto Imediato por Falencia"},
    {17, "17–Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, "19–Confirmação Recebimento Instrução de Protesto"},
    {20, "20–Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, "23–Remessa a Cartório"},
    {24, "24–Reservado"},
    {25, "25–Protestado e Baixado"},
    {26, "26–Instrução Rejeitada"},
    {27, "27–Confirmação do Pedido de Alteração de Outros Dados"},
    {28, "28–Débito de Tarifas/Custo"},
    {30, "30–Alteração de Dados Rejeitada"},
    {999, "AB – Cobrança a Creditar (em trânsito)*"},
};
// Kept apart from the CNAB 240 texts because equal numbers differ in meaning: 25 is a return of a
// title settled earlier here, but a protested title there.
const TCodigoTexto kTextos400Banrisul[] = {
    {2, "02–Confirmação de entrada"},
    {3, "03–Entrada Rejeitada"},
    {4, "04-Baixa de Título Liquidado por Edital"},
    {6, "06-Liquidação Normal"},
    {7, "07-Liquidação Parcial"},
    {8, "08-Baixa por Pagamento, Liquidação pelo Saldo"},
    {9, "09-Devolução Automática"},
    {10, "10-Baixado Conforme Instruções"},
    {11, "11-Arquivo Levantamento"},
    {12, "12-Concessão de Abatimento"},
    {13, "13-Cancelamento de Abatimento"},
    {14, "14-Vencimento Alterado"},
    {15, "15-Pagamento em Cartório"},
    {16, "16-Alteração de Dados"},
    {18, "18-Alteração de Instruções"},
    {19, "19-Confirmação de Instrução Protesto"},
    {20, "20-Confirmação de Instrução para Sustar Protesto"},
    {21, "21-Aguardando Autorização para Protesto por Edital"},
    {22, "22-Protesto Sustado por Alteração de Vencimento e Prazo de Cartório"},
    {23, "23-Confirmação da Entrada em Cartório"},
    {25, "25-Devolução, Liquidado Anteriormente"},
    {26, "26-Devolvido pelo Cartório - Erro de Informação"},
    {30, "30-Cobrança a Creditar"},
    {31, "31-Título em Trânsito pago em Cartório"},
    {32, "32-Reembolso e Transferência Desconto e Vendor ou Carteira em Garantia"},
    {33, "33-Reembolso e Devolução Desconto e Vendor"},
    {34, "34-Reembolso não Efetuado por Falta de Saldo"},
    {40, "40-Baixa de Títulos Protestados"},
    {41, "41-Despesas de Aponte"},
    {42, "42-Alteração de Título"},
    {43, "43-Relação de Títulos"},
    {44, "44-Manutenção Mensal"},
    {45, "45-Sustação de Cartório e Envio de Título a Cartório"},
    {46, "46-Fornecimento de Formulário Pré-Impresso"},
    {47, "47-Confirmação de Entrada-Pagador DDA"},
    {68, "68-Acerto dos Dados do Rateio de Crédito"},
    {69, "69-Cancelamento dos Dados do Rateio"},
};
// Used for types 100 and 202 and for toRetornoRegistroRecusado. The numbering has gaps; a missing
// number comes out as that number followed by " - Outros Motivos".
const TCodigoTexto kMotivosRecusaBanrisul[] = {
    {1, "01-Código do Banco inválido"},
    {2, "02-Agencia/Conta/Numero de controle - Invalido cobranca partilhada"},
    {4, "04-Código do movimento nao permitido para a carteira"},
    {5, "05-Código do movimento inválido"},
    {8, "08-Nosso Número inválido"},
    {9, "09-Nosso Número duplicado"},
    {10, "10-Carteira inválida"},
    {15, "15-Características da cobrança incompatíveis - Analisar motivos(*)"},
    {16, "16-Data de vencimento inválida - Analisar motivos(*)"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {20, "20-Valor do título inválido (não numérico)"},
    {21, "21-Espécie de título inválida (arquivo de registro)"},
    {23, "23-Aceite inválido - verifica conteúdo válido"},
    {24, "24-Data de emissão inválida - verifica se a data é numérica e se está no formato válido"},
    {25, "25-Data de emissão posterior à data de processamento"},
    {26, "26-Código de juros de mora inválido"},
    {27, "27-Valor/Taxa de juros de mora inválido"},
    {28, "28-Código de desconto inválido"},
    {29, "29-Valor do desconto maior ou igual ao valor do título"},
    {30, "30-Desconto a conceder não confere - Analisar motivos(*)"},
    {32, "32-Valor de IOF inválido - Analisar motivos(*)"},
    {33, "33-Valor do abatimento inválido - Analisar motivos(*)"},
    {34, "34-Valor do abatimento maior ou igual ao valor do título"},
    {37, "37-Código para protesto inválido - rejeita o título se o campo for diferente de branco,0,1 ou 3"},
    {38, "38-Prazo para protesto inválido - se o código for 1 verifica se o campo é numérico"},
    {39, "39-Pedido de protesto não permitido para o título - não permite protesto para as carteiras R,S,N e X"},
    {40, "40-Título com ordem de protesto emitida (para retorno de alteração)"},
    {41, "41-Pedido de cancelamento/sustação de protesto inválido"},
    {42, "42-Código para baixa/devolução ou instrução inválido - verifica se o código é branco,0,1 ou 2"},
    {43, "43-Prazo para baixa/devolução inválido - se o código é 1 verifica se o campo prazo é numérico"},
    {44, "44-Código da moeda inválido"},
    {45, "45-Nome do Pagador inválido ou alteração do Pagador não permitida"},
    {46, "46-Tipo/número de inscrição do Pagador inválido"},
    {47, "47-Endereço não informado ou alteração de endereço não permitida"},
    {48, "48-CEP inválido ou alteração de CEP não permitida"},
    {49, "49-CEP sem praça de cobrança ou alteração de cidade não permitida"},
    {50, "50-CEP referente a um Banco correspondente"},
    {52, "52-UF inválida ou alteração de UF não permitida"},
    {53, "53-Tipo/número de inscrição do Sacador/Avalista inválido"},
    {54, "54-Sacador/Avalista não informado - para a espécie AD o nome do Sacador é obrigatório"},
    {57, "57-Código da multa inválido"},
    {58, "58-Data da multa inválida"},
    {59, "59-Valor/Percentual da multa inválido"},
    {60, "60-Movimento para título não cadastrado - alteração ou devolução"},
    {62, "62-Tipo de impressão inválido - Segmento 3S - Analisar motivos(*)"},
    {63, "63-Entrada de título já cadastrado"},
    {79, "79-Data de juros de mora inválido - valida data ou prazo na instrução de juros"},
    {80, "80-Data do documento inválida - valida data ou prazo da instrução de desconto"},
    {81, "81-CEP inválido do Sacador"},
    {83, "83-Tipo/número de inscrição do Sacador inválido"},
    {84, "84-Sacador não informado"},
    {86, "86-Seu número inválido (para retorno de alteração)"},
};
// Reasons for type 116. Number 10 is a command by client file here but an invalid carteira in the
// refusal list, so the type has to be known before a reason can be read.
const TCodigoTexto kMotivosBaixaBanrisul[] = {
    {0, "00 - Outros Motivos"},
    {9, "Comandado Banco"},
    {10, "Comandado cliente Arquivo"},
    {11, "Comandado cliente On-Line"},
    {12, "Decurso prazo - cliente"},
};
// Reasons for type 173. Row 0 has the same wording as the general fallback.
const TCodigoTexto kMotivosTarifaBanrisul[] = {
    {0, "00 - Outros Motivos"},
    {1, "Tarifa de extrato de posição"},
    {2, "Tarifa de manutenção de título vencido"},
    {3, "Tarifa de sustação e envio para cartório"},
    {4, "Tarifa de protesto"},
    {5, "Tarifa de outras instruções"},
    {6, "Tarifa de outras ocorrências(Registro/Liquidação)"},
    {7, "Tarifa de envio de duplicata ao sacado"},
    {8, "Custas de protesto"},
    {9, "Custas de Sustação de Protesto"},
    {10, "Custas do cartório distribuidor"},
    {11, "Reservado"},
};
// Shared by the settlement types 205 and 206.
const TCodigoTexto kMotivosLiquidacaoBanrisul[] = {
    {1, "Por saldo - Reservado"},
    {2, "Por conta (parcial)"},
    {3, "No próprio banco"},
    {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"},
    {6, "Por meio Eletrônico"},
    {7, "Reservado"},
    {8, "Em Cartório"},
};
// Reasons for type 284, which is reached through code 11 of CNAB 240.
const TCodigoTexto kMotivosProtestoBanrisul[] = {
    {70, "Título não selecionado por erro no CNPJ/CPF ou endereço"},
    {76, "Banco aguarda cópia autenticada do documento"},
    {77, "Título selecionado falta seu número"},
    {78, "Título rejeitado pelo cartório por estar irregular"},
    {79, "Título não selecionado - praça não atendida"},
    {80, "Cartório aguarda autorização para protestar por edital"},
    {90, "Protesto sustado por solicitação do cedente"},
    {91, "Protesto sustado por alteração no vencimento"},
    {92, "Aponte cobrado de título sustado"},
    {93, "Protesto sustado por alteração no prazo do protesto"},
    {95, "Entidade Pública"},
    {97, "Título em cartório"},
};

// Holds the place of the sequence number in segments P, Q and R until the trailer fills it in. It
// must stay five characters long, because five digits overwrite it and the later columns depend on
// that.
const char* const kPlaceholder = "*****";

// A null result means that the list has no such code; the callers supply their own fallback.
const char* TextoDe(std::span<const TCodigoTexto> lista, int codigo) { return BuscarTexto(lista, codigo); }

// Works on a copy, so the title's CEP keeps its hyphen. Nine characters become eight, the width of
// the field in segment Q.
std::string SemHifen(std::string cep) {
    std::erase(cep, '-');
    return cep;
}

// A date of 0 means not set and is always false. The comparison is strict: a date equal to the due
// date doesn't count, one day later does.
bool DataApos(rtl::TDateTime d, rtl::TDateTime venc) { return d > 0 && d > venc; }

}  // namespace

TREZoBanrisul::TREZoBanrisul(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Digito = 8;
    Nome = "Banrisul";
    Numero = 41;
    // LerRetorno240 reads this many positions of the nosso número. LerRetorno400 raises it to 10
    // for a while and puts back a literal 8, so change both places together.
    TamanhoMaximoNossoNum = 8;
    TamanhoAgencia = 4;
    TamanhoConta = 12;
    TamanhoCarteira = 1;
    LayoutVersaoArquivo = 40;
    // Written in the batch header as three digits; the trailer also compares it with 60 to choose
    // how its last part is filled.
    LayoutVersaoLote = 20;
    CodigosMoraAceitos = "0123";
    OrientacoesBanco.Clear();
    OrientacoesBanco.Add("SAC       BANRISUL - 0800 646 1515\r\nOUVIDORIA BANRISUL - 0800 644 2200");
}

// Performs no check, so an agency digit of any value, or none, gets past here.
// MontarCampoCodigoCedente leaves out the hyphen when the digit is empty.
void TREZoBanrisul::ValidarDigitoAgencia() {}

// A remittance starts with empty counters, also after one abandoned half-way.
void TREZoBanrisul::ZerarContadoresLote() {
    TREZoBancoClass::ZerarContadoresLote();
    // The trailer adds this count to its record totals, so it has to be zero before the first
    // title. The CNAB 240 header and trailer clear it too.
    QtdeSegmentosR = 0;
}

// ---- Control digits ------------------------------------------------------------------------

// Modulo 10, then modulo 11 with weights 2 to 7 raising the first digit while the remainder is 1.
std::string TREZoBanrisul::CalcularDuploDigito(const std::string& digitos) { return DigitosD1D2(digitos); }

// ---- Bar code and printed fields -----------------------------------------------------------

std::string TREZoBanrisul::MontarCodigoBarras(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    std::string codigo = c.CodigoCedente;
    // With versao103() a 13-character code starts with the agency, which is dropped because it's
    // written separately: "0123456789012" becomes "456789012", and the first seven digits of that
    // are used.
    if (versao103() && codigo.size() == 13) codigo = codigo.substr(4, 9);
    // The free field: one digit for who issues the boleto, a fixed 1, 4 of agency, 7 of
    // beneficiary code, 8 of nosso número and the fixed 40 make 23. Two check digits computed over
    // them bring it to 25.
    const std::string base = std::string(c.ResponEmissao == tbCliEmite ? "2" : "1") + "1" +
                             ZT(rtl::Trim(c.GetAgencia()).substr(0, 4), 4) +
                             ZT(rtl::SomenteNumeros(codigo).substr(0, 7), 7) + NumeroEm(t.GetNossoNumero(), 8) + "40";
    // Bank 041, the 9, 4 digits of due-date factor, 10 of amount in cents and the 25 of the free
    // field add up to 43.
    const std::string c43 = ZN(Numero, 3) + "9" + CalcularFatorVencimento(t.GetVencimento()) +
                            ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + base + CalcularDuploDigito(base);
    std::string digito = CalcularDigitoCodigoBarras(c43);
    // The check digit has to be a single figure other than 0, so 0 and longer results such as 10
    // become 1. It then goes in as the fifth of 44 positions.
    if (digito == "0" || digito.size() > 1) digito = "1";
    return c43.substr(0, 4) + digito + c43.substr(4);
}

// The check digits are computed over the number already filled to eight digits. Segment P takes
// this same field and strips the dot to get its ten digits, so a change of format here reaches the
// remittance too.
std::string TREZoBanrisul::MontarCampoNossoNumero(TREZoTitulo& t) {
    const std::string nn = NumeroEm(t.GetNossoNumero(), 8);
    return nn + "." + CalcularDuploDigito(nn);
}

// With versao103() a 13-character code already contains the agency and is returned as it is; any
// other gets the agency in front. Without it, agency "0123" with no digit and code "123456789"
// give "0123/1234567-89".
std::string TREZoBanrisul::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    if (versao103()) return c.CodigoCedente.size() == 13 ? c.CodigoCedente : c.GetAgencia() + c.CodigoCedente;
    std::string r = c.GetAgencia().substr(0, 4);
    if (!c.AgenciaDigito.empty()) r += "-" + c.AgenciaDigito;
    return r + "/" + rtl::Copy(c.CodigoCedente, 1, 7) + "-" + rtl::Copy(c.CodigoCedente, 8, 2);
}

// ---- CNAB 400 ------------------------------------------------------------------------------

std::string TREZoBanrisul::codigoBeneficiario400() const {
    // Four positions of agency and a nine-digit beneficiary code fill the 13 of the field: "0123"
    // and "123456789" give "0123123456789".
    return ZT(rtl::Trim(Cedente().GetAgencia()).substr(0, 4) + rtl::SomenteNumeros(Cedente().CodigoCedente), 13);
}

// Takes the column of the layout asked for from the row of the title's kind. Kind 49 gives "12"
// for CNAB 240 and "01" for CNAB 400.
std::string TREZoBanrisul::movimento(TREZoTitulo& t, bool cnab240) const {
    for (const auto& m : kMovimentosBanrisul)
        if (m.tipo == t.OcorrenciaOriginal.Tipo) return cnab240 ? m.c240 : m.c400;
    return "01";
}

// The first argument has no name because this record writes no remittance number. Its own line
// number is fixed at 1, so the list must still be empty here.
void TREZoBanrisul::GerarRegistroHeader400(int, TListaRegistros& linhas) {
    TotalRemessa400 = rtl::Currency();
    TRegistroCNAB r(400);
    r.L("01REMESSA").Brancos(17).L(codigoBeneficiario400()).Brancos(7).X(Cedente().Nome, 30).L("041BANRISUL");
    r.Brancos(7).Data(AgoraBoleto(), false).Brancos(294).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

// The title is left as it was: the mora code and the instructions the
// record needs are worked out here.
void TREZoBanrisul::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const rtl::TDateTime venc = t.GetVencimento();
    const std::string nn = t.GetNossoNumero();
    const std::string mora = t.GetCodigoMora().empty() ? "0" : rtl::Trim(t.GetCodigoMora());
    std::string instrucao1 = rtl::Trim(t.Instrucao1), instrucao2 = rtl::Trim(t.Instrucao2);
    const bool protesto = DataApos(t.GetDataProtesto(), venc), baixa = DataApos(t.DataBaixa, venc);
    // Protest takes precedence over write-off. In both cases an instruction set on the title is
    // kept and 09 or 15 fills an empty one; with neither date the first instruction becomes 23,
    // whatever the title had. The same two flags later choose the day count, so instruction and
    // days stay together.
    if (protesto) {
        if (instrucao1.empty()) instrucao1 = "09";
    } else if (baixa) {
        if (instrucao1.empty()) instrucao1 = "15";
    } else {
        instrucao1 = "23";
    }
    if (t.PercentualMulta > 0 && instrucao2.empty()) instrucao2 = "18";
    // Whole days counted from the due date. The field has two digits, so 99 is the most it can
    // show.
    auto dias = [&](rtl::TDateTime ate, const char* oque) {
        return ContagemEm(rtl::DaysBetween(venc, ate), 2, MensagemDiasExcedidos(nn, oque));
    };
    // Optional amounts that aren't positive are left blank, not filled with zeros. With n = 13,
    // 12.34 becomes "0000000001234".
    auto valorOuBrancos = [&](rtl::Currency v, int n) {
        return v > rtl::Currency() ? NumeroNoCampo(CentavosBoleto(v), n, t, "valor") : std::string(n, ' ');
    };
    const char carteira = t.CaracTitulo == tcVinculada ? 'C' : t.CaracTitulo == tcVendor ? 'F' : '1';
    const char* tipoDoc = c.ResponEmissao == tbBancoEmite ? "06" : c.ResponEmissao == tbBancoReemite ? "04" : "08";

    // Fields are placed one after the other, so their widths must add up to 400. Widening one
    // means taking the same number of positions from a filler.
    TRegistroCNAB r(400);
    r.L("1").Brancos(16).L(codigoBeneficiario400()).Brancos(7).X(t.SeuNumero, 25).L(EsquerdaZeros(nn, 8));
    const rtl::TStringList& mensagem = std::as_const(t).Mensagem();
    r.L(CalcularDuploDigito(nn)).X(mensagem.Count() > 0 ? mensagem[0] : std::string(), 32).Brancos(3);
    r.C(1, carteira).L(movimento(t, false)).X(t.NumeroDocumento, 10).Data(venc, false);
    r.Z(CentavosCodigoBarras(t.GetValorDocumento()), 13).L("041").Brancos(5).L(tipoDoc).L(GetCodigoAceite(t));
    r.Data(t.DataDocumento, false).ZT(instrucao1, 2, ' ').ZT(instrucao2, 2, ' ').X(mora, 1);
    r.L(t.ValorMoraJuros > 0 ? NumeroNoCampo(CemVezes(t.ValorMoraJuros), 12, t, "juros")
                             : std::string(12, ' '));
    r.L(t.DataDesconto > 0 ? DataCNAB(t.DataDesconto, false) : "      ").L(valorOuBrancos(t.ValorDesconto, 13));
    r.L(valorOuBrancos(t.ValorIOF, 13)).L(valorOuBrancos(t.ValorAbatimento, 13)).L(GetTipoInscricaoSacado(t));
    r.ZT(rtl::SomenteNumeros(s.CNPJCPF), 14).X(s.NomeSacado, 35).Brancos(5);
    r.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).Brancos(7);
    // One decimal place in three digits: 2.5 % becomes 25 and is written "025".
    r.L(t.PercentualMulta > 0 ? NumeroNoCampo(EmCasas(t.PercentualMulta, 1), 3, t, "multa") : "   ");
    r.L(DataApos(t.DataMoraJuros, venc) ? dias(t.DataMoraJuros, "juros") : "00");
    r.L(EsquerdaZeros(rtl::SomenteNumeros(s.CEP), 8)).X(s.Cidade, 15).X(s.UF, 2).Brancos(18);
    r.L(protesto ? dias(t.GetDataProtesto(), "protesto") : baixa ? dias(t.DataBaixa, "baixa") : "  ");
    r.Brancos(23).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
    // Added after the record is stored, so a title whose record failed to build doesn't enter the
    // trailer's amount.
    TotalRemessa400 += t.GetValorDocumento();
}

void TREZoBanrisul::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    r.L("9").Brancos(26).Valor(TotalRemessa400, 13).Brancos(354);
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(std::move(r.Texto()));
}

// ---- CNAB 240 ------------------------------------------------------------------------------

std::string TREZoBanrisul::GerarRegistroHeader240(int numeroRemessa) {
    const TREZoCedente& c = Cedente();
    QtdeSegmentosR = 0;
    const std::string tipo = c.GetTipoInscricao() == pFisica ? "1" : c.GetTipoInscricao() == pJuridica ? "2" : "9";
    const std::string cnpj = rtl::SomenteNumeros(c.GetCNPJCPF()), convenio = rtl::SomenteNumeros(c.Convenio);
    const std::string agencia = rtl::SomenteNumeros(c.GetAgencia()), conta = rtl::SomenteNumeros(c.GetConta());
    // Read once, so the date and time in both headers come from the same moment, even around
    // midnight.
    const rtl::TDateTime agora = AgoraBoleto();
    TRegistroCNAB a(240);
    a.L("04100000").Brancos(9).L(tipo).ZT(cnpj, 14).ZT(convenio, 13).Brancos(7).L("0").ZT(agencia, 4);
    a.X(c.AgenciaDigito, 1).ZT(conta, 12).X(c.ContaDigito, 1).Brancos(1).X(c.Nome, 30);
    a.X(rtl::UpperCase(Nome), 30).Brancos(10).L("1").Data(agora, true).L(rtl::FormatDateTime("hhnnss", agora));
    a.Z(numeroRemessa, 6).Z(LayoutVersaoArquivo, 3).L("00000").Brancos(69);
    TRegistroCNAB l(240);
    l.L("04100011R01").L(versao103() ? "  " : "00").Z(LayoutVersaoLote, 3).Brancos(1).L(tipo).ZT(cnpj, 15);
    l.ZT(convenio, 13).Brancos(7).ZT(agencia, 5).X(c.AgenciaDigito, 1).ZT(conta, 12).X(c.ContaDigito, 1);
    l.Brancos(1);
    if (versao103())
        l.X(c.Nome, 30);
    else
        l.ZT(ParaLatin1(rtl::Copy(c.Nome, 1, 30)), 30, ' ');
    l.Brancos(80).Z(numeroRemessa, 8).Data(agora, true).L(versao103() ? "        " : "00000000").Brancos(33);
    // Two records returned as one text. The list must hold them as a single entry, because the
    // trailer works out its totals from the number of entries.
    return a.Texto() + "\r\n" + l.Texto();
}

std::string TREZoBanrisul::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const rtl::TDateTime venc = t.GetVencimento();
    const std::string nn = t.GetNossoNumero();
    // The write-off code; the title keeps what it had.
    std::string baixa = rtl::Trim(t.Instrucao2);
    // In this layout Instrucao2 carries the write-off code. If it's empty, a write-off date after
    // the due date gives "1" and anything else a blank. Text made up of blanks isn't empty, but
    // trims to nothing and so raises the exception.
    if (t.Instrucao2.empty())
        baixa = DataApos(t.DataBaixa, venc) ? "1" : " ";
    else if (baixa != "0" && baixa != "1" && baixa != "2")
        throw rtl::Exception("Código de Baixa/Devolução informado incorretamente!");
    std::string protesto = "000";
    // One digit of code and two of days: five days between the dates give "105". Zero days, like a
    // missing date, leave "000".
    if (t.GetDataProtesto() > 0) {
        const std::string d = ContagemEm(rtl::DaysBetween(t.GetDataProtesto(), venc), 2, MensagemDiasExcedidos(nn, "protesto"));
        if (d != "00") protesto = "1" + d;
    }
    // Comes after the protest calculation because it replaces that result.
    if (versao103() && t.CodigoNegativacao == 3) protesto = "300";
    const std::string diasBaixa =
        t.DataBaixa > 0 ? ContagemEm(rtl::DaysBetween(t.DataBaixa, venc), 3, MensagemDiasExcedidos(nn, "baixa")) : "   ";
    const int64_t juros = CemVezes(t.ValorMoraJuros);
    std::string grupoJuros;
    // Each branch must produce 24 characters: one of code, eight of date and 15 of amount. Without
    // versao103() the date decides; with it, the kind of title, the mora code and the amount do.
    if (!versao103()) {
        grupoJuros = t.DataMoraJuros > 0 ? "1" + DataCNAB(t.DataMoraJuros, true) + NumeroNoCampo(juros, 15, t, "juros")
                                         : std::string(24, '0');
    } else if (t.CaracTitulo == tcDescontada) {
        grupoJuros = "3" + std::string(23, '0');
    } else {
        const int codigo = NumeroOu(t.GetCodigoMora(), 3);
        if (t.ValorMoraJuros > 0 && (codigo == 1 || codigo == 2)) {
            // Raw currency values have four decimals, so 999900 is 99.99. The limit applies to
            // code 2, the percentage; an amount under code 1 may be higher.
            if (codigo == 2 && t.ValorMoraJuros > rtl::Currency::FromRaw(999900))   // 99,99 %
                throw rtl::Exception("Percentual ValorMoraJuros não pode ser maior que 99,99% !");
            grupoJuros = std::to_string(codigo) + DataCNAB(t.DataMoraJuros, true) + NumeroNoCampo(juros, 15, t, "juros");
        } else {
            grupoJuros = "3" + std::string(23, '0');
        }
    }
    const char* carteira = "1";
    const char* contrato = "";
    // Other kinds keep carteira "1". The contract is written to segment P only with versao103();
    // otherwise ten zeros take its place.
    switch (t.CaracTitulo) {
    case tcSimples: contrato = "805076"; break;
    case tcVinculada: carteira = "2"; break;
    case tcCaucionada: carteira = "3"; break;
    case tcDescontada: carteira = "4"; contrato = "603015"; break;
    default: break;
    }
    const std::string mov = movimento(t, true);
    const bool desconto = t.ValorDesconto > rtl::Currency();
    const std::string agencia = rtl::SomenteNumeros(c.GetAgencia()), conta = rtl::SomenteNumeros(c.GetConta());

    // The trailer finds the segment letter at position 14 and the amount at 86 to 100 by counting
    // characters, so a change of width before the amount must be carried over to
    // GerarRegistroTrailler240.
    TRegistroCNAB p(240);
    p.L("04100013").L(kPlaceholder).L("P ").L(mov).ZT(agencia, 5).X(c.AgenciaDigito, 1).ZT(conta, 12);
    p.X(c.ContaDigito, 1).Brancos(1).ZT(rtl::SomenteNumeros(MontarCampoNossoNumero(t)), 10).Brancos(10);
    p.L(carteira).L("1").L(versao103() ? "1" : "0").L(c.ResponEmissao == tbCliEmite ? "2" : "1");
    p.L(!versao103() ? "0" : c.IdentDistribuicao == tbClienteDistribui ? "2" : "1").X(t.NumeroDocumento, 15);
    p.Data(venc, true).Z(CentavosCodigoBarras(t.GetValorDocumento()), 15).L("00000").L("0").L("02");
    p.L(GetCodigoAceite(t)).Data(t.DataProcessamento, true).L(grupoJuros);
    // Discount code: 0 for none, 1 with a date, 3 without one. With no discount, a date left on
    // the title is passed as 0.
    p.L(!desconto ? "0" : t.DataDesconto > 0 ? "1" : "3").Data(desconto ? t.DataDesconto : 0, true);
    p.Valor(desconto ? t.ValorDesconto : rtl::Currency(), 15).Valor(t.ValorIOF, 15).Valor(t.ValorAbatimento, 15);
    // An empty SeuNumero falls back to the document number, as it does in LerRetorno240.
    p.X(t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero, 25).L(protesto).X(baixa, 1).L(diasBaixa).L("09");
    p.L(versao103() ? ZT(contrato, 10) : std::string(10, '0')).L(versao103() ? "1" : " ");

    TRegistroCNAB q(240);
    q.L("04100013").L(kPlaceholder).L("Q ").L(mov).L(s.Pessoa == pFisica ? "1" : s.Pessoa == pJuridica ? "2" : "9");
    q.ZT(rtl::SomenteNumeros(s.CNPJCPF), 15).X(s.NomeSacado, 40);
    q.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40);
    q.X(s.Bairro, 15).X(SemHifen(s.CEP), 8).X(s.Cidade, 15).X(s.UF, 2).Zeros(16).Brancos(40);
    q.L("000").Brancos(28);
    std::string r = p.Texto() + "\r\n" + q.Texto();
    // A title takes two records, or three with a penalty. The counter tells the trailer how many
    // third records there are, and all of them stay in the title's single entry.
    if (t.PercentualMulta > 0) {
        ++QtdeSegmentosR;
        // Both cases end with two implied decimals. A fixed 10.00 becomes 1000; a percentage is
        // taken to one place and multiplied by 10, so 2.5 gives 25 and then 250.
        const int64_t multa = t.MultaValorFixo ? CemVezes(t.PercentualMulta)
                                               : EmCasas(t.PercentualMulta, 1) * 10;
        TRegistroCNAB m(240);
        m.L("04100013").L(kPlaceholder).L("R ").L(mov).L("0").Zeros(8).Zeros(15).L("0").Zeros(8).Zeros(15);
        m.L(t.MultaValorFixo ? "1" : "2").Data(t.DataMulta, true).L(NumeroNoCampo(multa, 15, t, "multa"));
        m.Brancos(10).Brancos(40).Brancos(40);
        if (versao103())
            m.Brancos(20).Zeros(8).L("000").L("00000").Brancos(1).Zeros(12).Brancos(2).L("0").Brancos(9);
        else
            m.L("000").L("0000").Zeros(13).Zeros(8).Brancos(33);
        r += "\r\n" + m.Texto();
    }
    return r;
}

// One pass numbers the segments and adds up the amounts of the P segments.
std::string TREZoBanrisul::GerarRegistroTrailler240(TListaRegistros& linhas) {
    int64_t total = 0;
    int sequencia = 0;
    char numero[16];
    for (std::string& entrada : linhas) {
        // An entry holds several records, so the search goes on inside it after each hit. Numbers
        // run through the whole batch: a first title with a penalty takes 1, 2 and 3, and the next
        // one starts at 4.
        for (size_t pos = entrada.find(kPlaceholder); pos != std::string::npos; pos = entrada.find(kPlaceholder, pos)) {
            // Goes back to the line break before the hit to find where this record begins; the
            // first record of an entry has none and begins at 0.
            const size_t linha = entrada.rfind('\n', pos);
            const size_t inicio = linha == std::string::npos ? 0 : linha + 1;
            // Offsets count from zero: 13 is the segment letter and 85 the first of the 15 digits
            // of the amount. Q and R are numbered but add nothing.
            if (entrada.compare(inicio + 13, 1, "P") == 0) total += LerNumeroCNAB(std::string_view(entrada).substr(inicio + 85, 15));
            // A sixth digit would push the rest of the record out of its columns.
            if (++sequencia > 99999) throw rtl::Exception("Quantidade de registros excede o máximo do lote (99999)");
            std::snprintf(numero, sizeof numero, "%05d", sequencia);
            entrada.replace(pos, 5, numero);
            pos += 5;
        }
    }
    const int64_t e = static_cast<int64_t>(linhas.size());
    TRegistroCNAB l(240);
    // Of e entries, one is the headers and e - 1 are titles. Batch header, two records per title,
    // the R segments and this trailer make 2e plus R. Three titles, one with a penalty, give e =
    // 4: 9 records and 3 titles.
    l.L("04100015").Brancos(9).Z(2 * e + QtdeSegmentosR, 6).Z(e - 1, 6).Z(total, 17);
    if (LayoutVersaoLote < 60)
        l.Zeros(77).Brancos(117);
    else
        l.Zeros(69).Brancos(125);
    TRegistroCNAB a(240);
    // Counts the file header and file trailer as well, two more than the batch: 11 in the same
    // case.
    a.L("04199999").Brancos(9).L("000001").Z(2 * (e + 1) + QtdeSegmentosR, 6).L("000000").Brancos(205);
    QtdeSegmentosR = 0;
    return l.Texto() + "\r\n" + a.Texto();
}

// ---- Returns -------------------------------------------------------------------------------

std::string TREZoBanrisul::erroArquivo() const {
    return "\"" + Boleto().NomeArqRetorno + "\" não é um arquivo de retorno do(a) " + rtl::UpperCase(Nome);
}

void TREZoBanrisul::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    // Comes before anything is stored, so a file with another bank number changes neither cedente
    // nor titles.
    if (rtl::StrToInt(rtl::Trim(Sub(h, 77, 79))) != Numero) throw rtl::Exception(erroArquivo());
    // The return's ten positions of nosso número; eight again afterwards.
    struct Restaurar {
        // The destructor puts the size back on every way out, also after an exception. Otherwise a
        // later LerRetorno240 would read ten positions instead of eight.
        TREZoBanrisul& l;
        ~Restaurar() { l.TamanhoMaximoNossoNum = 8; }
    } restaurar{*this};
    TamanhoMaximoNossoNum = 10;
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 47, 76)));
    std::string agencia = rtl::Trim(Sub(h, 27, 30)), conta = rtl::Trim(Sub(h, 31, 39));
    // Agency and account normally have 4 and 9 digits. Twelve in total mean a three-digit agency
    // with the account one position further left: "123456789012" is first read as 1234 and
    // 56789012, then as 0123 and 456789012.
    if (rtl::SomenteNumeros(agencia).size() + rtl::SomenteNumeros(conta).size() == 12) {
        agencia = ZT(rtl::Trim(Sub(h, 27, 29)), 4);
        conta = rtl::Trim(Sub(h, 30, 38));
    }
    b.NumeroArquivo = NumeroOu(Sub(h, 386, 394), 0);
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    // The file's account is compared with CodigoCedente, not with the account number. With
    // LeCedenteRetorno set, the comparison is skipped and the file's data taken over.
    if (!b.LeCedenteRetorno && (agencia != rtl::SomenteNumeros(c.GetAgencia()) || conta != rtl::SomenteNumeros(c.CodigoCedente)))
        throw rtl::Exception("Agência\\Conta do arquivo inválido");
    c.Nome = nome;
    c.SetAgencia(agencia);
    c.SetConta(conta);
    c.SetCNPJCPF("");
    c.Convenio.clear();
    c.AgenciaDigito.clear();
    c.ContaDigito.clear();
    b.ListadeBoletos.clear();
    // Leaves out the header and the last line. Writing i + 1 < size avoids the unsigned wrap that
    // size - 1 would have on an empty list.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        t.SetNossoNumero(Campo(l, 63, 72));
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
        t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
        t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 254, 266));
        t.ValorMoraJuros = LerValorCNAB(Campo(l, 267, 279));
        t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 280, 292));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
        t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 189, 201));
        // A date field of zeros means no date, so the title's field is left alone.
        if (LerNumeroCNAB(Campo(l, 147, 152)) != 0) t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        if (LerNumeroCNAB(Campo(l, 296, 301)) != 0) t.DataCredito = LerDataCNAB(Campo(l, 296, 301));
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        const int codigo = NumeroOu(Campo(l, 109, 110), 0);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
        // Reasons are read for these three occurrences, as five pairs of characters from position
        // 383 to 392. Blank pairs are passed over. The type must be set first, because the text of
        // a reason depends on it.
        if (codigo == 3 || codigo == 16 || codigo == 18) {
            for (int p = 383; p <= 391; p += 2) {
                const std::string m(Campo(l, p, p + 1));
                if (m == "  " || m.empty()) continue;
                t.MotivoRejeicaoComando().Add(m);
                t.DescricaoMotivoRejeicaoComando().Add(CodMotivoToDescricao(t.OcorrenciaOriginal.Tipo, rtl::Trim(m)));
            }
        }
    }
}

void TREZoBanrisul::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    const std::string_view l2 = linhas.size() > 1 ? linhas[1] : std::string_view();
    if (rtl::StrToInt(rtl::Trim(Sub(h, 1, 3))) != Numero) throw rtl::Exception(erroArquivo());
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 73, 102))), convenio = rtl::Trim(Sub(l2, 34, 46));
    const std::string agencia = rtl::Trim(Sub(l2, 54, 58)), agenciaDigito = rtl::Trim(Sub(l2, 59, 59));
    const std::string conta = rtl::Trim(Sub(l2, 60, 71)), contaDigito = rtl::Trim(Sub(l2, 72, 72));
    b.NumeroArquivo = NumeroOu(Sub(h, 158, 163), 0);
    b.DataArquivo = LerDataCNAB(Sub(h, 144, 151));
    b.DataCreditoLanc = LerDataCNAB(Sub(l2, 200, 207));
    const std::string documento = rtl::SomenteNumeros(Sub(l2, 20, 33));
    try {
        // Comes before this method writes to the cedente or clears the title list.
        ValidarDadosRetorno(agencia, conta, documento);
        c.Nome = nome;
        c.SetCNPJCPF(documento);
        c.SetTipoInscricao(NumeroOu(Sub(h, 18, 18), 0) == 1 ? pFisica : pJuridica);
        c.Convenio = convenio;
        c.SetAgencia(agencia);
        c.AgenciaDigito = agenciaDigito;
        c.SetConta(conta);
        c.ContaDigito = contaDigito;
        b.ListadeBoletos.clear();
        std::string falhas;
        // Starts after the two headers and stops before the two trailers, with line i + 1 still in
        // range. With six lines, i = 2 is the one position tried: 2 and 3 are T and U, 4 and 5 the
        // trailers.
        for (size_t i = 2; i + 3 < linhas.size(); ++i) {
            const std::string_view t1 = linhas[i];
            if (Campo(t1, 14, 14) != "T") continue;
            // Segment U is expected directly after its T. The next round passes over it, because
            // its letter isn't T.
            const std::string_view u = linhas[i + 1];
            TREZoTitulo& t = b.AdicionarTitulo();
            try {
                TREZoSacado& s = t.Sacado();
                const std::string_view pessoa = Campo(t1, 133, 133);
                s.Pessoa = pessoa == "1" ? pFisica : pessoa == "2" ? pJuridica : pOutras;
                // The number is right-aligned in positions 134 to 148, so its start depends on its
                // length: 11 digits for a person, 14 for a company, the full 15 otherwise.
                s.CNPJCPF = std::string(s.Pessoa == pFisica ? Campo(t1, 138, 148) : s.Pessoa == pJuridica ? Campo(t1, 135, 148) : Campo(t1, 134, 148));
                s.NomeSacado = rtl::Trim(DeLatin1(Campo(t1, 149, 188)));
                t.NumeroDocumento = rtl::Trim(DeLatin1(Campo(t1, 59, 73)));
                const std::string seu = DeLatin1(Campo(t1, 106, 130));
                t.SeuNumero = rtl::Trim(seu).empty() ? t.NumeroDocumento : seu;
                t.SetCarteira(Campo(t1, 58, 58));
                // With the size at 8 this reads positions 38 to 45. In segment P the two check
                // digits follow in 46 and 47.
                t.SetNossoNumero(rtl::Trim(Campo(t1, 38, 37 + TamanhoMaximoNossoNum)));
                t.SetVencimento(LerDataCNAB(Campo(t1, 74, 81)));
                t.SetValorDocumento(LerValorLiquidacao(t, Campo(t1, 82, 96)));
                t.ValorDespesaCobranca = LerValorCNAB(Campo(t1, 199, 213));
                const std::string_view cod = Campo(t1, 16, 17);
                // AB isn't a number and would otherwise end as 0, so it becomes 999, which the
                // tables know.
                t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(cod == "AB" ? 999 : NumeroOu(cod, 0));
                for (int p = 214; p <= 222; p += 2) {
                    const std::string m(Campo(t1, p, p + 1));
                    if (m == "  " || m.empty()) continue;
                    t.MotivoRejeicaoComando().Add(m);
                    t.DescricaoMotivoRejeicaoComando().Add(CodMotivoToDescricao(t.OcorrenciaOriginal.Tipo, rtl::Trim(m)));
                }
                t.ValorMoraJuros = LerValorCNAB(Campo(u, 18, 32));
                t.ValorDesconto = LerValorCNAB(Campo(u, 33, 47));
                t.ValorAbatimento = LerValorCNAB(Campo(u, 48, 62));
                t.ValorIOF = LerValorCNAB(Campo(u, 63, 77));
                t.ValorPago = LerValorLiquidacao(t, Campo(u, 78, 92));
                t.ValorRecebido = LerValorLiquidacao(t, Campo(u, 93, 107));
                t.ValorOutrasDespesas = LerValorCNAB(Campo(u, 108, 122));
                t.ValorOutrosCreditos = LerValorCNAB(Campo(u, 123, 137));
                t.DataOcorrencia = LerDataCNAB(Campo(u, 138, 145));
                t.DataCredito = LerDataCNAB(Campo(u, 146, 153));
            } catch (const std::exception&) {
                // The failed pair is noted by its indexes, which start at 0, and reading goes on
                // with the next one. The title stays in the list with the fields filled so far.
                falhas += "\r\n - Linhas " + std::to_string(i) + " e " + std::to_string(i + 1);
            }
        }
        if (!falhas.empty())
            throw rtl::Exception("No arquivo de retorno \"" + b.NomeArqRetorno +
                                 "\", não foi possível realizar a leitura do(s) seguinte(s) título(s):" + falhas);
    } catch (const std::exception&) {
        throw rtl::Exception("Não foi possível realizar a leitura do arquivo de retorno \"" + b.NomeArqRetorno +
                             "\" do(a) " + rtl::UpperCase(Nome));
    }
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBanrisul::CodOcorrenciaToTipo(int codigo) {
    // LayoutRemessa decides here, so it has to match the return file being read. The local
    // variable hides the enumerator c240, hence the qualified name.
    const bool c240 = Boleto().LayoutRemessa == quarv::boleto::c240;
    // The two lists differ in length and so in type; the spans give both branches a common one.
    // toTipoOcorrenciaNenhum marks a code not found and sends the search on to the common list.
    TREZoTipoOcorrencia tipo = TipoDoCodigo(c240 ? std::span<const TCodigoTipo>(kTipos240Banrisul)
                                                 : std::span<const TCodigoTipo>(kTipos400Banrisul),
                                            codigo, oc::toTipoOcorrenciaNenhum);
    if (tipo == oc::toTipoOcorrenciaNenhum) tipo = TipoDoCodigo(kTiposComunsBanrisul, codigo, oc::toRetornoOutrasOcorrencias);
    return tipo;
}

std::string TREZoBanrisul::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    const bool c240 = Boleto().LayoutRemessa == quarv::boleto::c240;
    // Null marks a type missing from the layout's list. The common list is asked next, with "02"
    // as the last answer, so the returned string isn't built from null.
    const char* c = CodigoDoTipo(c240 ? std::span<const TTipoCodigo>(kCodigos240Banrisul)
                                      : std::span<const TTipoCodigo>(kCodigos400Banrisul),
                                 tipo, nullptr);
    if (!c) c = CodigoDoTipo(kCodigosComunsBanrisul, tipo, "02");
    return c;
}

std::string TREZoBanrisul::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // Goes by way of the code: type 124 becomes 25 in CNAB 240 and 40 in CNAB 400, and each finds
    // its own text. A code without text gives an empty string in CNAB 240 and "Outras ocorrências"
    // in CNAB 400.
    const int codigo = rtl::StrToInt(TipoOcorrenciaToCod(tipo));
    if (Boleto().LayoutRemessa == c240) {
        const char* t = TextoDe(kTextos240Banrisul, codigo);
        return t ? t : "";
    }
    const char* t = TextoDe(kTextos400Banrisul, codigo);
    return t ? t : "Outras ocorrências";
}

std::string TREZoBanrisul::CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) {
    // Reasons with letters, such as AA or A4, come out as 0 here, so the cases below compare them
    // as text first.
    const int codigo = NumeroOu(motivo, 0);
    const char* t = nullptr;
    switch (tipo) {
    case 100:
    case 202:
    case oc::toRetornoRegistroRecusado: t = TextoDe(kMotivosRecusaBanrisul, codigo); break;
    case 116: t = motivo == "AA" ? "Baixa por pagamento" : TextoDe(kMotivosBaixaBanrisul, codigo); break;
    case 173: t = motivo == "AA" ? "Tarifa de formulário Pré-Impresso" : TextoDe(kMotivosTarifaBanrisul, codigo); break;
    case 205:
    case 206: t = TextoDe(kMotivosLiquidacaoBanrisul, codigo); break;
    case oc::toRetornoRegistroConfirmado: t = motivo == "A4" ? "Sacado DDA" : nullptr; break;
    case 284: t = TextoDe(kMotivosProtestoBanrisul, codigo); break;
    default: break;
    }
    // Also reached by types with no reason list. Reason 55 for type 116 gives "55 - Outros
    // Motivos".
    return t ? t : ZN(codigo, 2) + " - Outros Motivos";
}

// Codes outside the list, 01 among them, count as a registration.
TREZoTipoOcorrencia TREZoBanrisul::CodOcorrenciaRemessaToTipo(int codigo) {
    return TipoDoCodigo(kTiposRemessaBanrisul, codigo, oc::toRemessaRegistrar);
}

}  // namespace quarv::boleto
