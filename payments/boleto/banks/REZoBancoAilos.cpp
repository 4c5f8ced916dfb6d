/*
 * Turns boleto titles into remittance text for bank 085 and reads the bank's return files back
 * into titles, in both the CNAB 400 and CNAB 240 formats. The CNAB 400 writers append finished
 * records to a shared list, whose size gives the next sequence number, while the CNAB 240 writers
 * return joined text and keep their counts in the object. For CNAB 240 the calls must therefore
 * run header, then one call for each title, then trailer, because the header clears the counts and
 * the trailer writes and clears them. Every code lookup that differs by format follows the
 * LayoutRemessa of the owning boleto. The composed nosso número feeds the check digit, the bar
 * code and both remittances.
 */
#include "payments/boleto/banks/REZoBancoAilos.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Remittance codes of a kind: CNAB 400 and CNAB 240 (any other registers).
struct TMovimentoAilos {
    TREZoTipoOcorrencia tipo;
    const char *c400, *c240;
};
// Searched by kind, one entry for each. The two columns often differ: kind 6 goes out as "32" in
// CNAB 400 and as "08" in CNAB 240. Several kinds share "01", so a code can't be turned back into
// its kind from here.
const TMovimentoAilos kMovimentosAilos[] = {
    {1, "02", "02"},  {3, "04", "04"},  {4, "05", "05"},  {5, "01", "07"},  {6, "32", "08"},  {7, "06", "06"},
    {9, "09", "09"},  {11, "10", "10"}, {12, "10", "11"}, {13, "11", "01"}, {14, "12", "31"}, {15, "08", "01"},
    {16, "31", "01"}, {17, "07", "01"}, {47, "01", "93"}, {48, "01", "94"}};
// Pairs of code and kind that mirror the CNAB 400 column above. Code 10 is written for kinds 11
// and 12 and reads back as 11.
const TCodigoTipo kTiposRemessaAilos[] = {{2, 1}, {4, 3},  {5, 4},   {6, 7},   {7, 17},  {8, 15},
                                          {9, 9}, {10, 11}, {11, 13}, {12, 14}, {31, 16}, {32, 6}};
// Return codes and kinds of each format.
const TCodigoTipo kOcorrencias240Ailos[] = {{2, 246},  {3, 247},  {6, 205},  {7, 238},  {8, 236},  {9, 116},
                                            {12, 92},  {13, 91},  {14, 295}, {17, 206}, {19, 241}, {20, 242},
                                            {23, 186}, {24, 251}, {25, 124}, {26, 202}, {27, 109}, {28, 173},
                                            {42, 230}, {46, 225}, {92, 306}, {93, 311}, {94, 312}};
const TCodigoTipo kOcorrencias400Ailos[] = {{2, 246},  {3, 137},  {6, 205},  {7, 238},  {9, 116},  {12, 92},
                                            {13, 91},  {14, 233}, {15, 207}, {16, 143}, {17, 206}, {19, 331},
                                            {23, 186}, {24, 342}, {25, 223}, {26, 202}, {28, 173}};

// Keyed by the return code, not by the kind. Its codes are the same as those of
// kOcorrencias240Ailos, so a code added there needs its text here too.
const TCodigoTexto kTextos240Ailos[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {6, "06-Liquidação"},
    {7, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {9, "09-Baixa"},
    {12, "12-Confirmação Recebimento Instrução de Abatimento"},
    {13, "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {17, "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, "23-Remessa a Cartório (Aponte em Cartório)"},
    {24, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, "25-Protestado e Baixado (Baixa por Ter Sido Protestado)"},
    {26, "26-Instrução Rejeitada"},
    {27, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, "28-Débito de Tarifas/Custas"},
    {42, "42-Confirmação da alteração dos dados do Sacado"},
    {46, "46-Instrução para cancelar protesto confirmada"},
    {92, "92-Inconsistência Negativação Serasa"},
    {93, "93-Inclusão Negativação via Serasa"},
    {94, "94-Exclusão Negativação Serasa"},
};
// Covers the same codes as kOcorrencias400Ailos; the two tables have to grow together.
const TCodigoTexto kTextos400Ailos[] = {
    {2, "02-Confirmação de entrada de título"},
    {3, "03-Comando recusado (Motivo indicado na posição 087/088)"},
    {6, "06-Liquidação Normal"},
    {7, "07-Confirmação de recebimento da instrução de desconto"},
    {9, "09-Baixa de Título"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Alteração de Vencimento do título"},
    {15, "15-Liquidação em Cartório"},
    {16, "16-Confirmação de alteração de juros de mora"},
    {17, "17-Liquidação após Baixa ou Liquidação de título não registrado"},
    {19, "19-Confirmação de recebimento de instruções para protesto"},
    {23, "23-Indicação de encaminhamento a cartório"},
    {24, "24-Sustar Protesto"},
    {25, "25-Protestado e baixado"},
    {26, "26-Instrução rejeitada"},
    {28, "28–Débito de tarifas/custas"},
};
const TCodigoTexto kTextosComunsAilos[] = {
    {2, "02-Confirmação de Entrada de Título"},
    {6, "06-Liquidação Normal"},
    {9, "09-Baixa de Título"},
    {11, "11-Titulos em Ser"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Alteração de Vencimento do Titulo"},
    {17, "17–Liquidação após Baixa ou Liquidação de Título não Registrado"},
    {19, "19-Confirmação de Recebimento de Instruções para Protesto"},
    {23, "23-Indicação de Encaminhamento a Cartório"},
};
// any other: Baixado, Motivo não mapeado
const TCodigoTexto kMotivos400BaixaAilos[] = {
    {0, "00-Solicitada pelo cliente"},
    {15, "15-Protestado"},
    {90, "90-Baixa automática"},
};
// any other: Recusado, Motivo não mapeado
const TCodigoTexto kMotivos400RecusaAilos[] = {
    {1, "01-Identificação inválida"},
    {4, "04-Valor do desconto inválido"},
    {5, "05-Espécie de título inválida para carteira"},
    {8, "08-Valor do título/apólice inválido"},
    {9, "09-Data de vencimento inválida"},
    {18, "18-Endereço do sacado não localizado ou incompleto"},
    {24, "24-Valor do abatimento inválido"},
    {27, "27-Nome do sacado/cedente inválido ou não informado"},
    {28, "28-Data do novo vencimento inválida"},
    {30, "30-Registro de título já liquidado"},
    {36, "36-Dias para fichamento de protesto inválido"},
    {37, "37-Data de emissão do título inválida"},
    {38, "38-Data do vencimento anterior a data da emissão do título"},
    {39, "39-Comando de alteração indevido para a carteira"},
    {41, "41-Abatimento não permitido"},
    {42, "42-CEP/UF inválido/não compatíveis (ECT)"},
    {52, "52-Abatimento igual ou maior que o valor do título"},
    {68, "68-Código/Data/Percentual de multa inválido"},
    {69, "69-Valor/Percentual de juros inválido"},
    {80, "80-Nosso número inválido"},
    {81, "81-Data para concessão do desconto inválida"},
    {82, "82-CEP do sacado inválido"},
    {84, "84-Título não localizado na existencia"},
    {99, "99-Outros motivos"},
};
// any other: Liquidado, retorno não mapeado
const TCodigoTexto kMotivos400LiquidacaoAilos[] = {
    {1, "01-Liquidação normal"},
    {9, "09-Liquidação em cartório"},
};
// any other: Confirmado, retorno não mapeado
const TCodigoTexto kMotivos400ConfirmadoAilos[] = {
    {0, "00-Por meio magnético"},
    {50, "50-Sacado DDA"},
};

// Any layout other than c240 gets the CNAB 400 table.
std::span<const TCodigoTipo> OcorrenciasAilos(TREZoLayoutRemessa f) {
    return f == c240 ? std::span<const TCodigoTipo>(kOcorrencias240Ailos) : std::span<const TCodigoTipo>(kOcorrencias400Ailos);
}

// A number of digits for a field of n, refused when wider.
std::string NumeroDosDigitos(const std::string& s, int n) { return NumeroEm(std::to_string(rtl::StrToInt64(rtl::SomenteNumeros(s))), n); }

}  // namespace

// The 17 digits of the nosso número are the 8 of the account with its digit plus the 9 of the
// title's number, as ComporNossoNumero builds them. Numero and Nome are also written into the
// headers, and Numero is what both return readers compare with the file's bank code.
TREZoBancoAilos::TREZoBancoAilos(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Digito = 1;
    Nome = "AILOS";
    Numero = 85;
    TamanhoMaximoNossoNum = 17;
    TamanhoConta = 8;
    TamanhoAgencia = 4;
    TamanhoCarteira = 2;
    LayoutVersaoArquivo = 87;
    LayoutVersaoLote = 45;
}

// Runs from the CNAB 240 header and again when the trailer ends, so neither an abandoned batch nor
// a finished one adds to the next. A new batch counter of this class has to be cleared here.
void TREZoBancoAilos::ZerarContadoresLote() {
    TREZoBancoClass::ZerarContadoresLote();
    ValorTotalLote240 = rtl::Currency();
    QtdeSegmentosR = QtdeSegmentosS = 0;
}

std::string TREZoBancoAilos::GetLocalPagamento() { return "Pagar preferencialmente nas cooperativas do Sistema Ailos."; }

// Negativation codes 1 and 2 give "1" (protest), 4 gives "2" (negativation) and everything else
// "3". Segment P writes the result, and DefinirDadosProtesto uses it to choose which date and days
// apply.
std::string TREZoBancoAilos::GetCodigoProtesto(TREZoTitulo& t) {
    return t.CodigoNegativacao == 1 || t.CodigoNegativacao == 2 ? "1" : t.CodigoNegativacao == 4 ? "2" : "3";
}

// Does no check, so an account digit raises no error here.
void TREZoBancoAilos::ValidarDigitoConta() {}

// The three arguments play no part, as the length is fixed. The account is required because its
// digits are the first part of the nosso número.
int TREZoBancoAilos::CalcularTamanhoMaximoNossoNumero(const std::string&, const std::string&, const std::string&) {
    if (rtl::Trim(Cedente().GetConta()).empty()) throw rtl::Exception("Banco Cecred requer que a Conta seja informada.");
    return 17;
}

// The account and the number as whole numbers in their 8 and 9 digits (one
// too wide is refused, not cut).
std::string TREZoBancoAilos::ComporNossoNumero(TREZoTitulo& t) {
    // Leading zeros go before the width is tested, so "0012345678" still fits in 8. Account
    // "12345" with digit "6" and title number "89" give "00123456" and "000000089", joined as
    // "00123456000000089".
    const TREZoCedente& c = Cedente();
    return NumeroDosDigitos(c.GetConta() + c.ContaDigito, 8) + NumeroDosDigitos(t.GetNossoNumero(), 9);
}

std::string TREZoBancoAilos::MontarCampoNossoNumero(TREZoTitulo& t) { return ComporNossoNumero(t); }

// Weights 9 down to 2 from the right; the remainder itself, "1" for 10.
std::string TREZoBancoAilos::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    // For "00123456000000089" the products from the right are 9×9, 8×8, then 6×8, 5×7, 4×6, 3×5,
    // 2×4 and 1×3, which add up to 278. 278 mod 11 is 3, so the digit is "3".
    const std::string n = ComporNossoNumero(t);
    int soma = 0, peso = 9;
    for (auto it = n.rbegin(); it != n.rend(); ++it) {
        soma += (*it - '0') * peso;
        // There are eight weights, so the ninth digit from the right starts again at 9.
        peso = peso == 2 ? 9 : peso - 1;
    }
    const int r = soma % 11;
    // A remainder of 10 would take two characters where a single digit is expected.
    return r == 10 ? "1" : std::to_string(r);
}

std::string TREZoBancoAilos::MontarCodigoBarras(TREZoTitulo& t) {
    // The free field is 25 digits: 6 of the convênio, 17 of the nosso número and 2 of the
    // carteira.
    const std::string livre = CampoLivreConferido(
        NumeroDosDigitos(Cedente().Convenio, 6) + ComporNossoNumero(t) + EsquerdaZeros(t.GetCarteira(), TamanhoCarteira), t);
    // Bank 085 and currency digit 9, then 4 digits of due-date factor, 10 of value in cents and
    // the 25 of the free field make 43. The check digit, which is computed over the others,
    // completes the 44 of the boleto bar code and so has to go in last.
    return InserirDigitoCodigoBarras("0859" + CalcularFatorVencimento(t.GetVencimento()) +
                                     ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre);
}

std::string TREZoBancoAilos::MontarCampoCodigoCedente(TREZoTitulo&) {
    // The account is printed as a whole number, without leading zeros, while the agency stays as
    // stored: agency "0101" digit "5" and account "00012345" digit "6" give "0101-5/12345-6".
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + "-" + c.AgenciaDigito + "/" + std::to_string(InteiroDeDigitos(c.GetConta())) + "-" +
           c.ContaDigito;
}

// Both outputs are zeroed first, so with code "3" the caller gets date 0 and 0 days.
// GerarRegistroTransacao240 depends on this, since it passes variables that have no value yet.
void TREZoBancoAilos::DefinirDadosProtesto(TREZoTitulo& t, rtl::TDateTime& data, int& dias) {
    const std::string codigo = GetCodigoProtesto(t);
    data = 0;
    dias = 0;
    if (codigo == "1") {
        data = t.GetDataProtesto();
        dias = t.GetDiasDeProtesto();
    } else if (codigo == "2") {
        data = t.GetDataNegativacao();
        dias = t.GetDiasDeNegativacao();
    }
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoAilos::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    // The field widths have to add up to 400, so widening one means narrowing a neighbour or the
    // blanks. The sequence number is a fixed "000001" because this record opens the file; the
    // later ones count from the list.
    const TREZoCedente& c = Cedente();
    TRegistroCNAB r(400);
    r.L("01REMESSA01COBRANCA").Brancos(7).Z(InteiroDeDigitos(c.GetAgencia()), 4).X(c.AgenciaDigito, 1);
    r.Z(InteiroDeDigitos(c.GetConta()), 8).X(c.ContaDigito, 1).L("000000").X(c.Nome, 30);
    // The number and the name share one 18-wide field, "085AILOS", which puts the bank code in
    // columns 77 to 79, the same columns LerRetorno400 checks in a return.
    r.X(ZN(Numero, 3) + Nome, 18).Data(AgoraBoleto(), false).Z(numeroRemessa, 7).Brancos(22);
    r.Z(InteiroDeDigitos(c.Convenio), 7).Brancos(258).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

// The detail "7" and, with a fine, its record "5".
void TREZoBancoAilos::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    // Kinds without an entry in the table also arrive as "01", so they get the protest instruction
    // below just as a registration does.
    const std::string movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    static const char* const kEspecies[][2] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"},
                                               {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};
    // A species that isn't in the list is sent as "00". The comparison ignores outer spaces but
    // not case.
    std::string especie = "00";
    for (const auto& e : kEspecies)
        if (rtl::Trim(t.EspecieDoc) == e[0]) especie = e[1];
    // The complement is five blanks unless the carteira is 11 or 17 and the title is of one of the
    // three kinds tested. The carteira is compared as a number, so zeros in front make no
    // difference.
    std::string complemento(5, ' ');
    const int64_t carteira = rtl::StrToInt64(rtl::Trim(t.GetCarteira()));
    if (carteira == 11 || carteira == 17) {
        if (t.CaracTitulo == tcVinculada) complemento = "02VIN";
        else if (t.CaracTitulo == tcDescontada) complemento = "04DSC";
        else if (t.CaracTitulo == tcVendor) complemento = "08VDR";
    }
    // With movement "01" or "09", a protest date after the due date gives instruction "06" and the
    // days between the two: due on the 10th with protest on the 15th gives 5. More days than two
    // digits can hold are refused with the title's number in the message. Movement "02" carries
    // "44" and blank days.
    std::string instrucao = "00", dias = "  ";
    if ((movimento == "01" || movimento == "09") && t.GetDataProtesto() > t.GetVencimento()) {
        instrucao = "06";
        dias = ContagemEm(rtl::DaysBetween(t.GetVencimento(), t.GetDataProtesto()), 2,
                          "[" + t.GetNossoNumero() + "] Dias de protesto excedem o campo");
    } else if (movimento == "02") {
        instrucao = "44";
    }
    const std::string tipoCedente = c.GetTipoInscricao() == pFisica ? "01" : c.GetTipoInscricao() == pJuridica ? "02" : "00";
    const std::string tipoSacado = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "00";
    // Columns 39 to 63 hold SeuNumero, 64 to 80 the nosso número and 107 to 108 the carteira, and
    // LerRetorno400 reads them back from the same columns. A change of width before any of them
    // would shift them all.
    TRegistroCNAB r(400);
    r.L("7").L(tipoCedente).L(DigitosZT(c.GetCNPJCPF(), 14)).Z(InteiroDeDigitos(c.GetAgencia()), 4);
    r.X(c.AgenciaDigito, 1).Z(InteiroDeDigitos(c.GetConta()), 8).X(c.ContaDigito, 1).L(DigitosZT(c.Convenio, 7));
    r.X(t.SeuNumero, 25).L(ComporNossoNumero(t)).L("0000").Brancos(7).Z(InteiroDeDigitos(rtl::Trim(c.Modalidade)), 3);
    r.L("0000000").L(complemento).X(t.GetCarteira(), 2).L(movimento).X(t.NumeroDocumento, 10);
    r.Data(t.GetVencimento(), false).L(CentavosNoCampo(t.GetValorDocumento(), 13, t, "documento")).L("085").L("0000");
    r.Brancos(1).L(especie).L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, false).L(instrucao).L("00");
    // Amounts travel without a decimal separator, as hundredths: 12.34 becomes 1234, filled up to
    // 13 digits.
    r.L(CemVezesNoCampo(t.ValorMoraJuros, 13, t, "juros")).L("000000").L(CentavosNoCampo(t.ValorDesconto, 13, t, "desconto"));
    r.Zeros(13).L(CentavosNoCampo(t.ValorAbatimento, 13, t, "abatimento")).L(tipoSacado).L(DigitosZT(s.CNPJCPF, 14));
    r.X(s.NomeSacado, 37).Brancos(3).X(EnderecoNoCampo(rtl::Trim(s.Logradouro), ", " + rtl::Trim(s.Numero), 40), 40);
    r.X(rtl::Trim(s.Bairro), 12).ZT(rtl::SomenteNumeros(s.CEP), 8, ' ').X(rtl::Trim(s.Cidade), 15).X(s.UF, 2);
    // Only the first message fits in the record. The count is tested first because a title may
    // have none.
    r.X(t.Mensagem().Count() > 0 ? t.Mensagem()[0] : std::string(), 40).L(dias).Brancos(1);
    // The list already holds the header and the earlier records, so its size plus one is this
    // record's number: 2 for the first title. It has to be taken before the record is added.
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
    // Without a fine the title takes one line, with a fine two. Sequence numbers can't therefore
    // be worked out from the number of titles.
    if (t.PercentualMulta <= 0) return;
    TRegistroCNAB m(400);
    // The fine record goes directly behind its detail and takes the next number, since the list
    // has grown by one. The percentage is sent as hundredths, so 2% is 200 in 12 digits. Its date
    // is the one from which interest runs.
    m.L("5").L("99").L("2").Data(t.DataMoraJuros, false).L(CemVezesNoCampo(t.PercentualMulta, 12, t, "multa"));
    m.Brancos(372).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(m.Texto())));
}

void TREZoBancoAilos::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    // 1 + 393 + 6 columns make 400, and the last number equals the count of records in the file,
    // this one included.
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(std::move(r.Texto()));
}

// ---- CNAB 240 ------------------------------------------------------------------------------

std::string TREZoBancoAilos::GerarRegistroHeader240(int numeroRemessa) {
    // The title calls only add to the counts, so they have to start from zero here.
    ZerarContadoresLote();
    const TREZoCedente& c = Cedente();
    // The clock is read once, so the date and time in the file header and the date in the batch
    // header belong to the same moment, even around midnight.
    const rtl::TDateTime agora = AgoraBoleto();
    // Anything but pJuridica is written as "1"; there is no third value as there is in CNAB 400.
    const std::string tipo = c.GetTipoInscricao() == pJuridica ? "2" : "1";
    // An empty digit is sent as "0" rather than as a blank, here and in segment P.
    const std::string agDigito = c.AgenciaDigito.empty() ? "0" : c.AgenciaDigito;
    const std::string ctDigito = c.ContaDigito.empty() ? "0" : c.ContaDigito;
    TRegistroCNAB a(240);
    a.Z(Numero, 3).L("0000").L("0").Brancos(9).L(tipo).L(DigitosZT(c.GetCNPJCPF(), 14)).X(c.Convenio, 20);
    a.L(DigitosZT(c.GetAgencia(), 5)).X(agDigito, 1).L(DigitosZT(c.GetConta(), 12)).X(ctDigito, 1);
    a.X(c.DigitoVerificadorAgenciaConta, 1).X(MaiusculasLatin1(SemAcentos(c.Nome)), 30).X(Nome, 30).Brancos(10);
    a.L("1").Data(agora, true).L(rtl::FormatDateTime("hhnnss", agora)).Z(numeroRemessa, 6);
    a.Z(LayoutVersaoArquivo, 3).L("00000").Brancos(69);
    TRegistroCNAB l(240);
    l.Z(Numero, 3).L("0001").L("1").L("R").L("01").Brancos(2).Z(LayoutVersaoLote, 3).Brancos(1).L(tipo);
    l.L(DigitosZT(c.GetCNPJCPF(), 15)).X(c.Convenio, 20).L(DigitosZT(c.GetAgencia(), 5)).X(agDigito, 1);
    l.L(DigitosZT(c.GetConta(), 12)).X(ctDigito, 1).X(c.DigitoVerificadorAgenciaConta, 1).X(c.Nome, 30);
    l.Brancos(80).Z(numeroRemessa, 8).Data(agora, true).L("00000000").Brancos(33);
    // The two headers come back as one string with a line break between them and none at the end;
    // the other CNAB 240 writers return their records in the same way.
    return a.Texto() + "\r\n" + l.Texto();
}

// The species code goes into the segment only (the title keeps its own);
// segments are numbered one after another in the batch.
std::string TREZoBancoAilos::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const rtl::TDateTime venc = t.GetVencimento();
    const std::string movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    // Only DM has its own code; all other species are sent as "04".
    const std::string especie = rtl::Trim(t.EspecieDoc) == "DM" ? "02" : "04";
    // Interest needs both a value and a starting date. If either is missing the code falls back to
    // "3" and the date stays at zeros, whatever CodigoMoraJuros says.
    std::string codigoMora = t.CodigoMoraJuros == 0 ? "1" : t.CodigoMoraJuros == 1 ? "2" : "3";
    std::string dataMora = "00000000";
    if (t.ValorMoraJuros > 0 && t.DataMoraJuros > 0) dataMora = DataCNAB(t.DataMoraJuros, true);
    else codigoMora = "3";
    rtl::TDateTime dataProtesto;
    int diasProtesto;
    DefinirDadosProtesto(t, dataProtesto, diasProtesto);
    // The days count only when the protest or negativation date lies after the due date. With code
    // "3" the date is 0, which leaves "00".
    const std::string diasCampo = dataProtesto > 0 && dataProtesto > venc
                                      ? ContagemEm(diasProtesto, 2, "[" + t.GetNossoNumero() + "] Dias de protesto excedem o campo")
                                      : "00";
    // PercentualMulta is a percentage in both cases. For a fine sent as money it is applied to the
    // document value: 2% of 200.00 is 4.00, written as 400. Sent as a percentage, the same 2% is
    // written as 200. Segment R marks which one it is with "1" or "2".
    const bool multaValor = t.CodigoMulta == 1 || t.MultaValorFixo;
    std::string multa(15, '0');
    if (t.PercentualMulta > 0)
        multa = multaValor ? NumeroNoCampo(CemVezes(t.GetValorDocumento() * t.PercentualMulta / 100), 15, t, "multa")
                           : CemVezesNoCampo(t.PercentualMulta, 15, t, "multa");
    const char* emissao = c.ResponEmissao == tbCliEmite          ? "22"
                          : c.ResponEmissao == tbBancoEmite      ? "11"
                          : c.ResponEmissao == tbBancoReemite    ? "41"
                          : c.ResponEmissao == tbBancoNaoReemite ? "52"
                                                                 : "00";
    const char* carteira = t.CaracTitulo == tcVinculada    ? "2"
                           : t.CaracTitulo == tcCaucionada ? "3"
                           : t.CaracTitulo == tcDescontada ? "4"
                                                           : "1";
    const bool desconto = t.ValorDesconto > rtl::Currency();
    // Writes the first 17 columns that all segments share. It raises the record count before
    // writing it, so the first segment of a batch is 00001. Call it exactly once for each segment,
    // as the trailer's totals rest on the same count.
    auto inicio = [&](TRegistroCNAB& r, const char* segmento) {
        ++QtdRegsLote;
        r.Z(Numero, 3).L("0001").L("3").Z(QtdRegsLote, 5).L(segmento).Brancos(1).L(movimento);
    };
    // Counted once for each title, not for each segment; both figures go into the batch trailer.
    ++QtdTitulosLote;
    ValorTotalLote240 += t.GetValorDocumento();

    TRegistroCNAB p(240);
    inicio(p, "P");
    p.ZT(c.GetAgencia(), 5).X(c.AgenciaDigito.empty() ? "0" : c.AgenciaDigito, 1).ZT(c.GetConta(), 12);
    // The 17 digits sit in a 20-wide field. LerRetorno240 takes the number back from a field of
    // that same width, which is why it raises the maximum length for a while.
    p.X(c.ContaDigito.empty() ? "0" : c.ContaDigito, 1).Brancos(1).X(ComporNossoNumero(t), 20).L(carteira);
    p.L("1").L("1").L(emissao).X(t.NumeroDocumento, 15).Data(venc, true);
    p.L(CentavosNoCampo(t.GetValorDocumento(), 15, t, "documento")).L("00000 ").X(especie, 2);
    p.L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, true).L(codigoMora).L(dataMora);
    p.L(t.ValorMoraJuros > 0 ? CemVezesNoCampo(t.ValorMoraJuros, 15, t, "juros") : std::string(15, '0'));
    p.L(t.TipoDesconto == 1 ? "1" : "0").Data(desconto ? t.DataDesconto : 0, true);
    p.L(desconto ? CentavosNoCampo(t.ValorDesconto, 15, t, "desconto") : std::string(15, '0'));
    p.L(CentavosNoCampo(t.ValorIOF, 15, t, "IOF")).L(CentavosNoCampo(t.ValorAbatimento, 15, t, "abatimento"));
    p.X(t.SeuNumero, 25).L(GetCodigoProtesto(t)).L(diasCampo).L("2").Brancos(3).L("09").Zeros(10).Brancos(1);

    TRegistroCNAB q(240);
    inicio(q, "Q");
    q.L(s.Pessoa == pJuridica ? "2" : "1").L(DigitosZT(s.CNPJCPF, 15)).X(s.NomeSacado, 40);
    q.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).X(s.Bairro, 15);
    q.L(DigitosZT(s.CEP, 8));
    q.X(s.Cidade, 15).X(s.UF, 2).L("0").Zeros(15).Brancos(40).L("000").Brancos(28);
    std::string registros = p.Texto() + "\r\n";
    registros += q.Texto();

    // The R segment exists only with a fine and the S only with messages, so a title takes two to
    // four records.
    if (t.PercentualMulta > 0) {
        ++QtdeSegmentosR;
        TRegistroCNAB r(240);
        inicio(r, "R");
        r.L("0").Zeros(8).Zeros(15).L("0").Zeros(8).Zeros(15).L(multaValor ? "1" : "2");
        r.Data(t.DataMoraJuros, true).L(multa).Brancos(110).Zeros(8).L("000").L("00000").Brancos(1).Zeros(12);
        r.Brancos(2).L("0").Brancos(9);
        registros += "\r\n" + r.Texto();
    }
    if (t.Mensagem().Count() > 0) {
        ++QtdeSegmentosS;
        const std::string mensagem = MensagensUnidas(t);
        TRegistroCNAB m(240);
        inicio(m, "S");
        m.L("1");
        // The joined text is cut into five pieces of 40, and anything past 200 characters is left
        // out. With 90 characters the pieces have 40, 40 and 10, then two are blank. The size test
        // is needed because substr throws when its start lies beyond the end, as 120 would here.
        for (size_t k = 0; k < 5; ++k) m.X(mensagem.size() > 40 * k ? mensagem.substr(40 * k, 40) : std::string(), 40);
        m.Brancos(22);
        registros += "\r\n" + m.Texto();
    }
    return registros;
}

std::string TREZoBancoAilos::GerarRegistroTrailler240(TListaRegistros&) {
    // The destructor clears the counts after the returned text has been built, and also when
    // building it throws. Clearing them before the return would write zeros into the trailers.
    struct Zerar {
        TREZoBancoAilos& l;
        ~Zerar() { l.ZerarContadoresLote(); }
    } zerar{*this};
    TRegistroCNAB l(240);
    // The batch count includes its own header and trailer, hence + 2, and the file count below
    // adds the file's header and trailer, hence + 4. One title with a fine has segments P, Q and
    // R, which gives 5 and 7.
    l.Z(Numero, 3).L("0001").L("5").Brancos(9).Z(QtdRegsLote + 2, 6).Z(QtdTitulosLote, 6);
    l.Valor(ValorTotalLote240, 17).Zeros(69).Brancos(8).Brancos(117);
    TRegistroCNAB a(240);
    a.Z(Numero, 3).L("9999").L("9").Brancos(9).L("000001").Z(QtdRegsLote + 4, 6).L("000000").Brancos(205);
    return l.Texto() + "\r\n" + a.Texto();
}

// ---- Returns -------------------------------------------------------------------------------

// A blank reason code is passed over; one that is no number stops the reading.
void TREZoBancoAilos::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    TamanhoMaximoNossoNum = 17;
    // An empty file leaves an empty header, which yields no bank number and is refused by the same
    // test as another bank's file.
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    if (NumeroOu(Sub(h, 77, 79), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 47, 76))), agencia = rtl::Trim(Sub(h, 27, 30));
    const std::string conta = rtl::Trim(Sub(h, 32, 39)), codigo = Sub(h, 41, 46);
    b.NumeroArquivo = NumeroOu(codigo, 0);
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    // Runs while the cedente still has its own data and the old titles are still in the list; both
    // are replaced only afterwards.
    ValidarDadosRetorno(agencia, conta, {}, false);
    c.Nome = nome;
    c.SetAgencia(agencia);
    c.AgenciaDigito = Sub(h, 31, 31);
    c.SetConta(conta);
    c.ContaDigito = Sub(h, 40, 40);
    c.CodigoCedente = codigo;
    b.ListadeBoletos.clear();
    // The first and last lines are the header and trailer and are skipped. Writing the bound as i
    // + 1 keeps it right for short files, where size() - 1 on an unsigned zero would wrap round.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "7") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Campo(l, 39, 63), t.SeuNumero);
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        const int ocorrencia = NumeroOu(Campo(l, 109, 110), 0);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
        t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
        t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 306, 318));
        t.ValorMoraJuros = LerValorCNAB(Campo(l, 267, 279));
        t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 280, 292));
        t.SetNossoNumero(Campo(l, 64, 80));
        t.SetCarteira(Campo(l, 107, 108));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 182, 188));
        t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 189, 201));
        // A field of zeros or blanks means no credit date yet, so the title keeps the value it
        // had.
        if (LerNumeroCNAB(Campo(l, 176, 181)) != 0) t.DataCredito = LerDataCNAB(Campo(l, 176, 181));
        // For these occurrence codes the occurrence itself also serves as the settlement code,
        // with its text as the description.
        if (Em(ocorrencia, {5, 6, 7, 8, 15, 46})) {
            t.CodigoLiquidacao = Sub(l, 109, 110);
            t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
        }
        if (ocorrencia >= 2 && ocorrencia <= 10) {
            const std::string motivo = Sub(l, 87, 88);
            // This goes on to the next line of the file, so any step added below this block would
            // be missed for titles without a reason.
            if (rtl::Trim(motivo).empty()) continue;
            if (!rtl::IsDigits(motivo)) throw rtl::EConvertError("'" + motivo + "' não é um valor inteiro válido");
            t.MotivoRejeicaoComando().Add(motivo);
            // The reason is explained according to the kind: "09" with occurrence 03 is an invalid
            // due date, while with occurrence 06 it is a settlement at the registry office.
            t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, NumeroOu(motivo, 0)));
        }
    }
}

// Segments T and U only (a Y read as a U would overwrite the amounts).
void TREZoBancoAilos::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    if (NumeroOu(Sub(h, 1, 3), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não" + "é um arquivo de retorno do " + Nome);
    // Dates here have eight digits and are read with false; the six-digit dates of CNAB 400 are
    // read without that argument.
    b.DataArquivo = LerDataCNAB(Sub(h, 144, 151), false);
    b.NumeroArquivo = NumeroOu(Sub(h, 158, 163), 0);
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 73, 102))), documento = rtl::SomenteNumeros(Sub(h, 19, 32));
    const std::string conta = rtl::SomenteNumeros(Sub(h, 60, 70));
    // The match is made on the CPF or CNPJ alone, whereas CNAB 400 is matched on agency and
    // account.
    ValidarDadosRetorno({}, {}, documento, false);
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.SetCNPJCPF(documento);
        c.SetConta(conta);
        c.SetAgencia(rtl::SomenteNumeros(Sub(h, 53, 57)));
        c.Convenio = rtl::SomenteNumeros(rtl::Trim(Sub(h, 33, 52)));
        // Only "1" gives a natural person; any other value, an unreadable one included, gives a
        // company.
        c.SetTipoInscricao(NumeroOu(Sub(h, 18, 18), 0) == 1 ? pFisica : pJuridica);
    }
    b.ListadeBoletos.clear();
    // Puts the length back to 17 on every way out, an exception in the middle of the file
    // included, so the 20 used for reading can't leak into later work with the object.
    struct Restaurar {
        int& tamanho;
        ~Restaurar() { tamanho = 17; }
    } restaurar{TamanhoMaximoNossoNum};
    TamanhoMaximoNossoNum = 20;
    // Leaves the target as it is when the field is all zeros, so a missing date doesn't replace
    // one already there.
    auto data = [](std::string_view campo, rtl::TDateTime& destino) {
        if (campo != "00000000") destino = LerDataCNAB(campo, false);
    };
    LerSegmentosTU(
        b, linhas,
        [&](TREZoTitulo& t, std::string_view l) {
            DeLatin1(Campo(l, 106, 130), t.SeuNumero);
            DeLatin1(Campo(l, 59, 73), t.NumeroDocumento);
            t.SetCarteira(Campo(l, 58, 58));
            if (Campo(l, 74, 81) != "00000000") t.SetVencimento(LerDataCNAB(Campo(l, 74, 81), false));
            t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 82, 96)));
            t.SetNossoNumero(Campo(l, 38, 57));
            t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 199, 213));
            // The kind is set before the reasons are read, because CodMotivoRejeicaoToDescricao
            // chooses its list of texts by kind.
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 16, 17), 0));
            LerMotivosSegmentoT(*this, t, l, 214);
        },
        [&](TREZoTitulo& t, std::string_view l) {
            t.ValorIOF = LerValorCNAB(Campo(l, 63, 77));
            t.ValorAbatimento = LerValorCNAB(Campo(l, 48, 62));
            t.ValorDesconto = LerValorCNAB(Campo(l, 33, 47));
            t.ValorMoraJuros = LerValorCNAB(Campo(l, 18, 32));
            t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 108, 122));
            // What the payer paid, as the frame's segment U gives it: a short
            // payment is settled at it, not at the face value.
            t.ValorRecebido = t.ValorPago = LerValorLiquidacao(t, Campo(l, 78, 92));
            data(Campo(l, 138, 145), t.DataOcorrencia);
            data(Campo(l, 146, 153), t.DataCredito);
        });
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoAilos::CodOcorrenciaToTipo(int codigo) {
    // The table follows LayoutRemessa, not the file being read. The layout has to be set to match
    // the return before reading, or code 3 would come out as kind 247 instead of 137, or the
    // reverse.
    return TipoDoCodigo(OcorrenciasAilos(Boleto().LayoutRemessa), codigo, oc::toRetornoOutrasOcorrencias);
}

// Gives an empty string for a kind that the current layout doesn't have; 207, for example, exists
// only in CNAB 400.
std::string TREZoBancoAilos::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    for (const auto& o : OcorrenciasAilos(Boleto().LayoutRemessa))
        if (o.tipo == tipo) return ZN(o.codigo, 2);
    return {};
}

std::string TREZoBancoAilos::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // The kind goes back to its code first, since the texts are keyed by code. A kind without a
    // code becomes -1, which is in no table, so the description ends up empty.
    const int codigo = NumeroOu(TipoOcorrenciaToCod(tipo), -1);
    const char* t = BuscarTexto(Boleto().LayoutRemessa == c240 ? std::span<const TCodigoTexto>(kTextos240Ailos)
                                                                : std::span<const TCodigoTexto>(kTextos400Ailos),
                                codigo);
    if (!t) t = BuscarTexto(kTextosComunsAilos, codigo);
    return t ? t : "";
}

std::string TREZoBancoAilos::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    // Looks up the reason in the list given and falls back to that list's own "not mapped" text,
    // so a known kind never yields an empty description.
    auto texto = [motivo](std::span<const TCodigoTexto> tabela, const char* senao) {
        const char* t = BuscarTexto(tabela, motivo);
        return std::string(t ? t : senao);
    };
    // The numbers are the kinds from the return tables above: 246, 247 and 202 stand for codes 2,
    // 3 and 26, and 116, 205 and 206 for 9, 6 and 17. Other kinds have no list of reasons and give
    // an empty string.
    if (Boleto().LayoutRemessa == c240) {
        if (tipo == 202 || tipo == 246 || tipo == 247)
            return texto(kMotivosRejeicao240, "Ocorrencia(02,03,26)- retorno não mapeado");
        if (tipo == 173) return texto(kMotivosTarifasCobranca, "Tarifas, retorno não mapeado");
        if (tipo == 116 || tipo == 205 || tipo == 206)
            return texto(kMotivosLiquidacaoBaixa240, "Liquidado, retorno não mapeado");
        return {};
    }
    // CNAB 400 has separate lists for 9 (116), 3 (137), 6 and 15 (205 and 207) and 2 (246),
    // because the same reason number means something different in each.
    if (tipo == 116) return texto(kMotivos400BaixaAilos, "Baixado, Motivo não mapeado");
    if (tipo == 137) return texto(kMotivos400RecusaAilos, "Recusado, Motivo não mapeado");
    if (tipo == 205 || tipo == 207) return texto(kMotivos400LiquidacaoAilos, "Liquidado, retorno não mapeado");
    if (tipo == 246) return texto(kMotivos400ConfirmadoAilos, "Confirmado, retorno não mapeado");
    return {};
}

// One table serves both layouts, and LayoutRemessa isn't consulted.
TREZoTipoOcorrencia TREZoBancoAilos::CodOcorrenciaRemessaToTipo(int codigo) {
    return TipoDoCodigo(kTiposRemessaAilos, codigo, oc::toRemessaRegistrar);
}

std::string TREZoBancoAilos::TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) {
    // Both remittance writers get their movement code from here, so a new kind needs an entry in
    // the table, or its titles go out as registrations.
    for (const auto& m : kMovimentosAilos)
        if (m.tipo == tipo) return Boleto().LayoutRemessa == c240 ? m.c240 : m.c400;
    return "01";
}

}  // namespace quarv::boleto
