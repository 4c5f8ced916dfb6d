/*
 * Holds the general rules of a boleto bank: it composes barcodes and remittance files in the CNAB
 * 400 and 240 layouts and reads the files the bank returns. Small methods supply single codes,
 * widths and column positions, and the larger ones put them together, so a change in a small one
 * reaches the files written, the files read, or both. The title, the cedente and the layout
 * setting are reached through the owning bank object. A remittance is built as a list of lines:
 * header, transactions, then trailer, which counts the lines already there. The check digit
 * calculator and the batch counters are shared state: the first is reset before each use, the
 * second after the 240 trailer.
 */
#include <algorithm>
#include <cmath>

#include "payments/boleto/REZoBoleto.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

std::string Zeros(size_t n) { return std::string(n, '0'); }

// The number goes through a record of a single field, so it is padded by the same rule as in the
// files. ZN(7, 4) gives "0007".
std::string ZN(int64_t v, int n) {
    TRegistroCNAB r(n);
    r.Z(v, n);
    return std::move(r.Texto());
}

std::string LeftPad(std::string_view t, int n, char c) {
    TRegistroCNAB r(n);
    r.ZT(t, n, c);
    return std::move(r.Texto());
}

// Takes a first column, counted from 1, and a length, while Campo takes the first and the last
// column: Sub(l, 138, 2) reads columns 138 and 139.
std::string Sub(const std::string& l, int de, int tamanho) { return std::string(Campo(l, de, de + tamanho - 1)); }

std::string DataFormato(rtl::TDateTime d, const std::string& formato) { return rtl::FormatDateTime(formato, d); }

}  // namespace

TREZoBancoClass::TREZoBancoClass(TREZoBanco* banco) : REZoBanco(banco) {}

// The pointer to the owning bank is stored unchecked and must be valid before this is called.
// Through it a const method still gives access to a boleto that can be changed.
TREZoBoleto& TREZoBancoClass::Boleto() const { return REZoBanco->Boleto(); }
TREZoCedente& TREZoBancoClass::Cedente() const { return REZoBanco->Boleto().Cedente; }

void TREZoBancoClass::ZerarContadoresLote() {
    QtdRegsLote = 0;
    QtdTitulosLote = 0;
    ValorTotalTitulos = rtl::Currency();
}

std::string TREZoBancoClass::GetLocalPagamento() {
    return "Pagar preferencialmente nas agencias do " + Nome;
}

std::string TREZoBancoClass::CalcularDigitoCodigoBarras(const std::string& codigoBarras) {
    return std::string(1, DigitoCodigoBarras(codigoBarras));
}

std::string TREZoBancoClass::CalcularFatorVencimento(rtl::TDateTime vencimento) {
    // A boleto without a due date carries the factor 0000 and never reaches the day count.
    if (vencimento == 0) return "0000";
    return ZN(FatorVencimentoBoleto(vencimento), 4);
}

std::string TREZoBancoClass::FormatarMoraJuros(int tamanho, TREZoTitulo& t) {
    // The value in units of the last decimal place, halves to even.
    const rtl::Currency v = rtl::RoundCurrHalfEven(t.ValorMoraJuros, CasasDecimaisMoraJuros);
    // Raw counts ten-thousandths. With two decimals, 0,125 is rounded to 0,12, raw 1200, and two
    // divisions by ten leave 12. The divisions lose nothing, since the rounding has already
    // cleared those places. With more than four decimals the second loop adds the missing zeros.
    int64_t unidades = v.Raw();
    for (int i = CasasDecimaisMoraJuros; i < 4; ++i) unidades /= 10;
    for (int i = 4; i < CasasDecimaisMoraJuros; ++i) unidades *= 10;
    return ZN(unidades, tamanho);
}

// The text over which CalcularDigitoNossoNumero computes the check digit. A different composition
// here changes that digit.
std::string TREZoBancoClass::ComporCarteiraNossoNumero(TREZoTitulo& t) { return t.GetCarteira() + t.GetNossoNumero(); }

std::string TREZoBancoClass::GetDigitoCalculado() { return std::to_string(CalcDigito.DigitoFinal()); }

// The bank's own part of the barcode. It has to supply 25 digits, as the rest of the barcode,
// check digit included, takes 19 of the 44.
std::string TREZoBancoClass::MontarCampoLivre(TREZoTitulo&) { return {}; }

// When the bank issues the boleto it also assigns the number, so zeros in the full width go out
// with digit "0". In the other cases the title's number is used with its computed digit, and an
// empty number gets "0" whatever the calculation returned.
void TREZoBancoClass::ObterNossoNumeroEDigito(TREZoTitulo& t, std::string& nossoNumero, std::string& digito) {
    nossoNumero = "0";
    digito = "0";
    if (Cedente().ResponEmissao == tbBancoEmite) {
        nossoNumero = Zeros(static_cast<size_t>(CalcularTamanhoMaximoNossoNumero(t.GetCarteira(), t.GetNossoNumero(), {})));
        digito = "0";
    } else {
        nossoNumero = t.GetNossoNumero();
        digito = CalcularDigitoNossoNumero(t);
        if (nossoNumero.empty()) digito = "0";
    }
}

// An optional type 2 record with further messages. The first message is not written here, so a
// title with one message or none gets no record. Messages 2 to 5 follow in 80 columns each, and
// later ones are not included. The widths add up to 400: 321 for the type and texts, 45 of filler,
// 28 for the account and number, and 6 for the sequence.
std::string TREZoBancoClass::GerarRegistroMensagens400(TREZoTitulo& t, int numeroRegistro) {
    if (t.Mensagem().Count() <= 1) return {};
    TRegistroCNAB r(400);
    r.L("2");
    // Missing messages are written as blanks to keep the columns after them in place. The
    // conversion to Latin-1 makes one character one byte, as the fixed width requires.
    for (int i = 1; i <= 4; ++i)
        r.X(i < t.Mensagem().Count() ? ParaLatin1(rtl::RemoveAccents(t.Mensagem()[i])) : std::string(), 80);
    r.Zeros(6).Zeros(13).Zeros(6).Zeros(13).Brancos(7);
    // A carteira that is not a number is written as zeros.
    r.Z(rtl::StrToInt64Def(rtl::Trim(t.GetCarteira()), 0), 3);
    r.ZT(rtl::SomenteNumeros(Cedente().GetAgencia()), 5).ZT(rtl::SomenteNumeros(Cedente().GetConta()), 7);
    r.X(Cedente().ContaDigito, 1);
    std::string nn, dig;
    ObterNossoNumeroEDigito(t, nn, dig);
    r.ZT(nn, 11).X(dig, 1);
    // numeroRegistro belongs to the title's main record, so this one takes the next number.
    r.Z(numeroRegistro + 1, 6);
    return std::move(r.Texto());
}

std::string TREZoBancoClass::GetCodigoEspecieDocumento(TREZoTitulo& t) {
    const std::string& e = t.EspecieDoc;
    if (Boleto().LayoutRemessa == c240) {
        // The code is the position in this table, counted from 1: "DM" gives "02" and "CPR" gives
        // "25". An entry inserted or moved would change the code of those after it.
        static const char* const k[] = {"CH", "DM",  "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE",
                                        "NCI", "NCR", "NP", "NPR", "TM", "TS", "NS", "RC",  "FAT",
                                        "ND", "AP",  "ME",  "PC", "NF",  "DD", "CPR"};
        for (int i = 0; i < 25; ++i)
            if (rtl::SameText(e, k[i])) return ZN(i + 1, 2);
        return "99";
    }
    struct P { const char* e; const char* c; };
    // In the 400 layout the codes follow no order and are paired with each abbreviation, so "DM"
    // is "01" here but "02" in the 240 layout.
    static const P k[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"},
                          {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"BDP", "32"}, {"OU", "99"}};
    for (const auto& p : k)
        if (rtl::SameText(e, p.e)) return p.c;
    // An abbreviation outside the table goes back unchanged, whereas the 240 branch answers "99".
    return e;
}

// Two digits for the payer. The guarantor's method below uses one digit and has a separate "0" for
// the remaining kinds of person.
std::string TREZoBancoClass::GetTipoInscricaoSacado(TREZoTitulo& t) {
    switch (t.Sacado().Pessoa) {
    case pFisica: return "01";
    case pJuridica: return "02";
    default: return "99";
    }
}

std::string TREZoBancoClass::GetTipoInscricaoAvalista(TREZoTitulo& t) {
    switch (t.Sacado().SacadoAvalista().Pessoa) {
    case pFisica: return "1";
    case pJuridica: return "2";
    case pOutras: return "9";
    default: return "0";
    }
}

std::string TREZoBancoClass::GetCodigoEmissaoBoleto(TREZoTitulo& t) { return t.ResponsavelEmissao != 0 ? "1" : "2"; }

// Returns four digits, and the first case that applies wins: protest, occurrence code 31,
// write-off, then the two plain instructions. In the protest and write-off cases the last two
// digits are the days counted from the due date. A date on or before the due date does not count
// as set.
std::string TREZoBancoClass::MontarInstrucoesProtesto(TREZoTitulo& t) {
    const rtl::TDateTime venc = t.GetVencimento();
    // A day count wider than its two digits is refused, never cut.
    auto dias = [&](rtl::TDateTime ate, const char* oque) {
        // For a due date of 10/03 and a protest date of 15/03 this is 5, and with no first
        // instruction the whole result is "0605". From 100 days on the field is too narrow and the
        // title is refused.
        const int n = rtl::DaysBetween(venc, ate);
        if (!CabeNoCampo(n, 2)) throw EREZoBoleto(MensagemDiasExcedidos(t.GetNossoNumero(), oque));
        return ZN(n, 2);
    };
    if (t.GetDataProtesto() > 0 && t.GetDataProtesto() > venc) {
        std::string c = LeftPad(rtl::Trim(t.Instrucao1), 2, '0');
        // An empty instruction is padded to "00" as well, so both forms of "none" lead to the
        // default "06".
        if (c == "00") c = "06";
        return c + dias(t.GetDataProtesto(), "protesto");
    }
    if (TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo) == "31") return "9999";
    if (t.DataBaixa > 0 && t.DataBaixa > venc)
        return LeftPad(rtl::Trim(t.Instrucao2), 2, '0') + dias(t.DataBaixa, "baixa");
    return LeftPad(rtl::Trim(t.Instrucao1), 2, '0') + LeftPad(rtl::Trim(t.Instrucao2), 2, '0');
}

std::string TREZoBancoClass::GetCodigoCaracteristicaTitulo(TREZoTitulo& t) {
    switch (t.CaracTitulo) {
    case tcVinculada: return "2";
    case tcCaucionada: return "3";
    case tcDescontada: return "4";
    case tcVendor: return "5";
    default: return "1";
    }
}

// The numbering does not run on: 4 and 5 become "7" and "8", and a value outside 1 to 5 gives "0".
std::string TREZoBancoClass::GetCodigoProtesto(TREZoTitulo& t) {
    switch (t.CodigoNegativacao) {
    case 1: return "1";
    case 2: return "2";
    case 3: return "3";
    case 4: return "7";
    case 5: return "8";
    default: return "0";
    }
}

std::string TREZoBancoClass::GetTipoDiasProtesto(TREZoTitulo& t) {
    return t.TipoDiasProtesto == 0 ? "1" : t.TipoDiasProtesto == 1 ? "2" : "3";
}

// The same flag is written as "A" here and as "S" by GetCodigoAceiteSN, so the two methods are not
// interchangeable.
std::string TREZoBancoClass::GetCodigoAceite(TREZoTitulo& t) { return t.Aceite == 0 ? "A" : "N"; }

// A code set on the title wins over the derived one. Otherwise interest above zero gives "2" for a
// monthly rate or value and "1" for the rest, and no interest gives "3".
std::string TREZoBancoClass::GetCodigoMora(TREZoTitulo& t) {
    if (!t.GetCodigoMora().empty()) return t.GetCodigoMora();
    if (t.ValorMoraJuros > 0)
        return (t.CodigoMoraJuros == TAXA_MENSAL || t.CodigoMoraJuros == VALOR_MENSAL) ? "2" : "1";
    return "3";
}

std::string TREZoBancoClass::FormatarDataMoraJuros(TREZoTitulo& t, const std::string& formato) {
    if (t.ValorMoraJuros > 0 && t.DataMoraJuros > 0) return DataFormato(t.DataMoraJuros, formato);
    // The zeros take the length of the format string, so the format must be as long as its result:
    // "ddmmyyyy" gives eight zeros. The discount and fine dates work the same way.
    return Zeros(formato.size());
}

std::string TREZoBancoClass::GetCodigoDesconto(TREZoTitulo& t) {
    if (t.ValorDesconto > rtl::Currency()) return t.TipoDesconto == 2 ? "2" : "1";
    return "0";
}

std::string TREZoBancoClass::FormatarDataDesconto(TREZoTitulo& t, const std::string& formato) {
    if (t.ValorDesconto > rtl::Currency() && t.DataDesconto > 0) return DataFormato(t.DataDesconto, formato);
    return Zeros(formato.size());
}

std::string TREZoBancoClass::GetCodigoMulta(TREZoTitulo& t) { return t.PercentualMulta > 0 ? "2" : "0"; }

std::string TREZoBancoClass::FormatarDataMulta(TREZoTitulo& t, const std::string& formato) {
    if (t.PercentualMulta > 0)
        return DataFormato(t.DataMulta > 0 ? t.DataMulta : t.GetVencimento() + 1, formato);
    return Zeros(formato.size());
}

std::string TREZoBancoClass::LerNossoNumeroRetorno(const std::string& linha) {
    // The two lengths are the same unless GetTamanhoNossoNumeroRetorno gives a shorter field than
    // the maximum.
    const int n = Boleto().LerNossoNumeroCompleto ? TamanhoMaximoNossoNum : GetTamanhoNossoNumeroRetorno();
    return Sub(linha, GetPosicaoNossoNumeroRetorno(), n);
}

int TREZoBancoClass::GetTamanhoContaRetorno() { return TamanhoConta; }
int TREZoBancoClass::GetTamanhoAgenciaRetorno() { return TamanhoAgencia; }
// The layout setting picks the column, not the file being read, so LayoutRemessa must match the
// return file. The same holds for the carteira's column below.
int TREZoBancoClass::GetPosicaoNossoNumeroRetorno() { return Boleto().LayoutRemessa == c240 ? 46 : 71; }
int TREZoBancoClass::GetTamanhoNossoNumeroRetorno() { return TamanhoMaximoNossoNum; }
int TREZoBancoClass::GetPosicaoCarteiraRetorno() { return Boleto().LayoutRemessa == c240 ? 39 : 22; }
int TREZoBancoClass::GetTamanhoCarteiraRetorno() { return TamanhoCarteira; }

// Turns the eight digits from column 138 into dd/mm/yyyy: "10032026" becomes "10/03/2026". A field
// of zeros becomes "00/00/0000", the text LerRetorno240 compares with to leave the date alone.
std::string TREZoBancoClass::LerDataRetorno(const std::string& linha) {
    return Sub(linha, 138, 2) + "/" + Sub(linha, 140, 2) + "/" + Sub(linha, 142, 4);
}

std::string TREZoBancoClass::LerSeuNumeroRetorno(const std::string& linha) { return Sub(linha, 106, 25); }
std::string TREZoBancoClass::LerCNPJCPFRetorno(const std::string& linha) {
    return rtl::SomenteNumeros(Sub(linha, 19, 14));
}
std::string TREZoBancoClass::LerNumeroDocumentoRetorno(const std::string& linha) {
    return Sub(linha, 59, TamanhoNumeroDocumento);
}

void TREZoBancoClass::LerMotivosRejeicaoRetorno(const std::string& linha, TREZoTitulo& t) {
    // Five codes of two characters, in columns 214 to 223. Blank and "00" mean no reason.
    for (int p = 214; p <= 222; p += 2) {
        const std::string c = Sub(linha, p, 2);
        if (rtl::Trim(c).empty() || c == "00") continue;
        // Code and description are added together, so both lists keep the same order and length. A
        // code that is not a number is kept as read, but its description is looked up under 0.
        t.MotivoRejeicaoComando().Add(c);
        t.DescricaoMotivoRejeicaoComando().Add(
            REZoBanco->CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, rtl::StrToIntDef(c, 0)));
    }
}

// LerRetorno240 calls this last for a detail record that completes a title, after the common
// amounts and dates have been set.
void TREZoBancoClass::LerComplementoRetorno(const std::string&, TREZoTitulo&) {}

std::string TREZoBancoClass::GetTipoInscricaoCedente() { return Cedente().GetTipoInscricao() == pFisica ? "1" : "2"; }

std::string TREZoBancoClass::GetCodigoResponsavelEmissao() {
    switch (Cedente().ResponEmissao) {
    case tbBancoEmite: return "1";
    case tbBancoReemite: return "4";
    case tbBancoNaoReemite: return "5";
    default: return "2";
    }
}

std::string TREZoBancoClass::FormatarConvenio(int tamanho) { return LeftPad(Cedente().Convenio, tamanho, '0'); }
// A missing agency or account digit becomes "0", while a missing joint digit for both becomes a
// blank.
std::string TREZoBancoClass::GetDigitoAgencia() { return LeftPad(Cedente().AgenciaDigito, 1, '0'); }
std::string TREZoBancoClass::GetDigitoConta() { return LeftPad(Cedente().ContaDigito, 1, '0'); }
std::string TREZoBancoClass::GetDigitoAgenciaConta() { return LeftPad(Cedente().DigitoVerificadorAgenciaConta, 1, ' '); }

std::string TREZoBancoClass::GetReservadoHeader240() {
    // The parts of 20, 20 and 29 characters fill the 69 columns that close the file header.
    return std::string(20, ' ') + "REMESSA-PRODUCAO    " + std::string(29, ' ');
}

// An answer here replaces account and digits in the 240 headers. CodigoCedenteNoCabecalho240
// follows from it, so writing and reading take the same columns for the cedente's code.
std::string TREZoBancoClass::GetContaHeader240() { return {}; }
bool TREZoBancoClass::CodigoCedenteNoCabecalho240() { return !GetContaHeader240().empty(); }
std::string TREZoBancoClass::GetCodigoCedente() { return Cedente().CodigoCedente; }
std::string TREZoBancoClass::GetCodigoTipoDocumento() { return Cedente().TipoDocumento == 2 ? "2" : "1"; }
std::string TREZoBancoClass::GetCodigoAceiteSN(TREZoTitulo& t) { return t.Aceite == 0 ? "S" : "N"; }

// This check and those after it stop at an empty field by throwing. They look at presence and do
// not verify a digit.
void TREZoBancoClass::ValidarAgencia() {
    if (Cedente().GetAgencia().empty()) throw EREZoBoleto("Agência não informada");
}
void TREZoBancoClass::ValidarDigitoAgencia() {
    // The agency digit alone can be waived, by a flag of the cedente.
    if (Cedente().AgenciaDigito.empty() && !Cedente().DigitoAgenciaDispensado)
        throw EREZoBoleto("Dígito da agência não informado");
}
void TREZoBancoClass::ValidarConta() {
    if (Cedente().GetConta().empty()) throw EREZoBoleto("Conta não informada");
}
void TREZoBancoClass::ValidarDigitoConta() {
    if (Cedente().ContaDigito.empty()) throw EREZoBoleto("Dígito da conta não informado");
}
void TREZoBancoClass::ValidarNomeCedente() {
    if (Cedente().Nome.empty()) throw EREZoBoleto("Nome do cedente não informado");
}

std::string TREZoBancoClass::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    // The calculator is shared, so the settings of the last use are cleared first. A multiplier of
    // zero means that this bank sets none and the value after the reset stays. Settings and text
    // must be in place before Calcular, as GetDigitoCalculado reads its result.
    CalcDigito.Reset();
    if (MultiplicadorInicial > 0) CalcDigito.MultiplicadorInicial = MultiplicadorInicial;
    if (MultiplicadorFinal > 0) CalcDigito.MultiplicadorFinal = MultiplicadorFinal;
    if (MultiplicadorAtual > 0) CalcDigito.MultiplicadorAtual = MultiplicadorAtual;
    CalcDigito.Documento = ComporCarteiraNossoNumero(t);
    CalcDigito.Calcular();
    return GetDigitoCalculado();
}

int TREZoBancoClass::CalcularTamanhoMaximoNossoNumero(const std::string&, const std::string&, const std::string&) {
    return TamanhoMaximoNossoNum;
}

std::string TREZoBancoClass::TipoDescontoToCodigo(int tipo) {
    return tipo >= 0 && tipo <= 7 ? std::to_string(tipo) : "0";
}

// This and the following conversions answer neutrally, with an empty text or type 0. The exception
// is the remittance code, which is "01" for every occurrence.
std::string TREZoBancoClass::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia) { return {}; }
TREZoTipoOcorrencia TREZoBancoClass::CodOcorrenciaToTipo(int) { return 0; }
std::string TREZoBancoClass::TipoOcorrenciaToCod(TREZoTipoOcorrencia) { return {}; }
std::string TREZoBancoClass::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia, int) { return {}; }
std::string TREZoBancoClass::CodMotivoToDescricao(TREZoTipoOcorrencia, const std::string&) { return {}; }
std::string TREZoBancoClass::TipoAlteracaoToDescricao(int) { return {}; }
std::string TREZoBancoClass::TipoAlteracaoToCodigo(int) { return {}; }
TREZoTipoOcorrencia TREZoBancoClass::CodOcorrenciaRemessaToTipo(int) { return 0; }
std::string TREZoBancoClass::TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia) { return "01"; }

// The check digit is computed over the other 43 digits and then inserted as the fifth. For bank 1,
// no due date and 1.234,56, the code is 0019, the digit, 0000, 0000123456 and the 25 free digits.
std::string TREZoBancoClass::MontarCodigoBarras(TREZoTitulo& t) {
    TRegistroCNAB r(44);
    r.Z(Numero, 3).L("9").L(CalcularFatorVencimento(t.GetVencimento()));
    r.Z(CentavosCodigoBarras(t.GetValorDocumento()), 10).L(MontarCampoLivre(t));
    std::string& c = r.Texto();
    const std::string digito = CalcularDigitoCodigoBarras(c);
    // Four characters, bank and currency, stand before the digit. The typed line is built from
    // this finished code, so the digit must already be in it.
    return c.substr(0, 4) + digito + c.substr(4);
}

std::string TREZoBancoClass::MontarCampoNossoNumero(TREZoTitulo& t) { return t.GetNossoNumero(); }

std::string TREZoBancoClass::MontarLinhaDigitavel(const std::string& codigoBarras, TREZoTitulo&) {
    return LinhaDigitavelBoleto(codigoBarras);
}

std::string TREZoBancoClass::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + "-" + c.AgenciaDigito + "/" + c.GetConta() + "-" + c.ContaDigito;
}

std::string TREZoBancoClass::MontarCampoCarteira(TREZoTitulo& t) { return t.GetCarteira(); }

void TREZoBancoClass::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    const TREZoBoleto& b = Boleto();
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).ZT(GetCodigoCedente(), 20).X(Cedente().Nome, 30).Z(Numero, 3).X(Nome, 15);
    // Without a file date the current day is used. The date takes six columns here, with a year of
    // two digits.
    r.Data(b.DataArquivo != 0 ? b.DataArquivo : HojeBoleto(), false).Brancos(7);
    r.ZT(IdentificacaoSistema, 3, ' ').Z(numeroRemessa, 7).Brancos(277).L("000001");
    // The upper case is applied to the finished Latin-1 text, where a letter is one byte and the
    // columns stay in place.
    linhas.push_back(MaiusculasLatin1(r.Texto()));
}

// Returns the file header and the batch header as one entry with a line break between them.
// ContarRegistros240 depends on this pair when it subtracts two lines. Each header is composed to
// exactly 240 columns.
std::string TREZoBancoClass::GerarRegistroHeader240(int numeroRemessa) {
    TREZoCedente& c = Cedente();
    // An account digit of two characters also carries the joint digit: with "12" and no joint
    // digit set, "2" is taken. It is stored in the cedente, so it lasts beyond this call, and it
    // must be there before the account area is composed below.
    if (c.ContaDigito.size() > 1 && rtl::Trim(c.DigitoVerificadorAgenciaConta).empty())
        c.DigitoVerificadorAgenciaConta = c.ContaDigito.substr(c.ContaDigito.size() - 1);
    const std::string contaHeader = rtl::Trim(GetContaHeader240());
    // Both forms fill 14 columns: the bank's own code padded with zeros, or 12 of account plus its
    // digit and the joint digit.
    const std::string contaArea = !contaHeader.empty() ? LeftPad(contaHeader, 14, '0')
                                                       : LeftPad(c.GetConta(), 12, '0') + GetDigitoConta() +
                                                             GetDigitoAgenciaConta();
    // The clock is read once, so the date and time in the two headers belong together even around
    // midnight.
    const rtl::TDateTime agora = AgoraBoleto();
    const std::string cnpj = rtl::SomenteNumeros(c.GetCNPJCPF());
    TRegistroCNAB a(240);
    a.Z(Numero, 3).L("0000").L("0").Brancos(9).L(GetTipoInscricaoCedente()).ZT(cnpj, 14).L(FormatarConvenio(20));
    a.ZT(rtl::SomenteNumeros(c.GetAgencia()), 5).X(GetDigitoAgencia(), 1).X(contaArea, 14).X(c.Nome, 30).X(Nome, 30);
    a.Brancos(10).L("1").Data(agora, true).L(rtl::FormatDateTime("hhnnss", agora));
    a.ZT(std::to_string(numeroRemessa), 6).ZT(std::to_string(LayoutVersaoArquivo), 3);
    a.ZT(DensidadeGravacao, 5).X(GetReservadoHeader240(), 69);
    TRegistroCNAB l(240);
    l.Z(Numero, 3).L("0001").L("1").L("R").L("01").Brancos(2).ZT(std::to_string(LayoutVersaoLote), 3).Brancos(1);
    l.L(GetTipoInscricaoCedente()).ZT(cnpj, 15).L(FormatarConvenio(20)).ZT(c.GetAgencia(), 5);
    l.X(GetDigitoAgencia(), 1).X(contaArea, 14).X(c.Nome, 30).Brancos(80).ZT(std::to_string(numeroRemessa), 8);
    l.Data(agora, true).Zeros(8).Brancos(33);
    return a.Texto() + "\r\n" + l.Texto();
}

void TREZoBancoClass::GerarRegistroTransacao400(TREZoTitulo&, TListaRegistros&) {}
std::string TREZoBancoClass::GerarRegistroTransacao240(TREZoTitulo&) { return {}; }

void TREZoBancoClass::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    // The trailer counts itself: after a header and three titles there are four entries and it
    // gets 000005. This holds as long as each entry of the list is a single record.
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(r.Texto()));
}

// Counts lines and not entries, as one entry may hold several segments. The pair of headers plus a
// title of two segments makes four lines, so the result is 2. A list with fewer than two lines
// gives 0 instead of a negative count.
int ContarRegistros240(const TListaRegistros& linhas) {
    int n = 0;
    for (const std::string& e : linhas) {
        if (rtl::Trim(e).empty()) continue;
        size_t i = 0;
        while (i < e.size()) {
            size_t j = e.find('\n', i);
            // The last line of an entry has no line break after it and ends with the entry.
            if (j == std::string::npos) j = e.size();
            if (!rtl::Trim(e.substr(i, j - i)).empty()) ++n;
            i = j + 1;
        }
    }
    return std::max(0, n - 2);
}

std::string TREZoBancoClass::trailers240(TListaRegistros& linhas) {
    // The batch holds the detail records written: every line after the file
    // and batch headers (a title's entry may hold several segments).
    if (QtdRegsLote == 0) QtdRegsLote = ContarRegistros240(linhas);
    TRegistroCNAB l(240);
    // The batch count adds the batch's own header and trailer, and the file count below adds the
    // file's as well. Two detail records give 4 here and 6 there.
    l.Z(Numero, 3).L("0001").L("5").Brancos(9).Z(QtdRegsLote + 2, 6).Z(QtdTitulosLote, 6);
    l.Valor(ValorTotalTitulos, 17).Zeros(69).Brancos(8).Brancos(117);
    TRegistroCNAB a(240);
    a.Z(Numero, 3).L("9999").L("9").Brancos(9).L("000001").Z(QtdRegsLote + 4, 6).L("000000").Brancos(205);
    return l.Texto() + "\r\n" + a.Texto();
}

std::string TREZoBancoClass::GerarRegistroTrailler240(TListaRegistros& linhas) {
    // The counters are cleared when this object goes out of scope, after the trailers are built
    // and also if building them throws. Otherwise the next file would start with the old count,
    // since trailers240 counts the lines only when it finds zero.
    struct Zerar {
        TREZoBancoClass& b;
        ~Zerar() { b.ZerarContadoresLote(); }
    } zerar{*this};
    return trailers240(linhas);
}

// Needs at least the header line. It checks that the file belongs to this bank and cedente, then
// turns each type 1 record into a title. A type 4 record adds PIX data to the title before it.
void TREZoBancoClass::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string h(linhas[0]);
    if (LerNumeroCNAB(Sub(h, 77, 3)) != Numero)
        throw EREZoBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string codigoEmpresa = rtl::Trim(Sub(h, 27, 20));
    const std::string nomeEmpresa = rtl::Trim(DeLatin1(Sub(h, 47, 30)));
    // A date of zeros means none and leaves the earlier value. The same test guards the other
    // dates read below.
    if (LerNumeroCNAB(Sub(h, 95, 6)) > 0) b.DataArquivo = LerDataCNAB(Sub(h, 95, 6), false);
    b.NumeroArquivo = static_cast<int>(LerNumeroCNAB(Sub(h, 109, 5)));
    if (LerNumeroCNAB(Sub(h, 380, 6)) > 0) b.DataCreditoLanc = LerDataCNAB(Sub(h, 380, 6), false);
    // Agency, account and document number are taken from the first record after the header. A file
    // of one line leaves this text empty instead of reading past the list.
    const std::string d1 = linhas.size() > 1 ? std::string(linhas[1]) : std::string();
    const std::string agencia = rtl::Trim(Sub(d1, 26, TamanhoAgencia));
    const int tc = GetTamanhoContaRetorno();
    const std::string conta = rtl::Trim(Sub(d1, 30, tc));
    // The digit follows the account directly: with an account of seven columns from column 30, it
    // is in column 37.
    const std::string contaDigito = Sub(d1, 30 + tc, 1);
    const std::string tipo = Sub(d1, 2, 2);
    // The field ends in column 17 for both kinds of person: a CPF fills its last 11 columns and a
    // CNPJ all 14.
    const std::string cnpj = tipo == "11" ? Sub(d1, 7, 11) : Sub(d1, 4, 14);
    ValidarDadosRetorno(agencia, conta);
    // The configured code is padded to the 20 columns of the file before the comparison, so its
    // leading zeros need not be entered.
    if (!b.LeCedenteRetorno && LeftPad(c.CodigoCedente, 20, '0') != codigoEmpresa)
        throw EREZoBoleto("Código da Empresa do arquivo inválido");
    c.SetTipoInscricao(tipo == "11" ? pFisica : pJuridica);
    if (b.LeCedenteRetorno) {
        // A document number that is refused does not stop the reading, and the other data of the
        // cedente are still taken from the file.
        try {
            c.SetCNPJCPF(cnpj);
        } catch (const rtl::Exception&) {
        }
        c.CodigoCedente = codigoEmpresa;
        c.Nome = nomeEmpresa;
        c.SetAgencia(agencia);
        c.AgenciaDigito = "0";
        c.SetConta(conta);
        c.ContaDigito = contaDigito;
    }
    // Cleared after the checks, so a file refused by them leaves the previous titles in the list.
    b.ListadeBoletos.clear();
    TREZoTitulo* ultimo = nullptr;
    std::string linha;   // one buffer for every line: no allocation per record
    // Leaves out the header and the last line, the trailer. A file with two lines or fewer
    // therefore gives no titles.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        linha.assign(linhas[i]);
        const std::string& l = linha;
        const std::string_view v = linhas[i];   // amounts are told by their place
        if (!l.empty() && l[0] == '4') {
            // PIX data before the first title have nowhere to go and are skipped. The pointer is
            // renewed with each title added, so it is not used after a later addition.
            if (ultimo) LerPIXRetorno(*ultimo, l);
            continue;
        }
        if (l.empty() || l[0] != '1') continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        ultimo = &t;
        DeLatin1(Sub(l, 38, 25), t.SeuNumero);
        const int codigo = static_cast<int>(LerNumeroCNAB(Sub(l, 109, 2)));
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
        if (LerNumeroCNAB(Sub(l, 111, 6)) > 0) t.DataOcorrencia = LerDataCNAB(Sub(l, 111, 6), false);
        DeLatin1(Sub(l, 117, 10), t.NumeroDocumento);
        t.SetCarteira(Sub(l, GetPosicaoCarteiraRetorno(), 3));
        t.SetNossoNumero(LerNossoNumeroRetorno(l));
        if (LerNumeroCNAB(Sub(l, 147, 6)) > 0) t.SetVencimento(LerDataCNAB(Sub(l, 147, 6), false));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(v, 153, 165)));
        const std::string banco = Sub(l, 166, 3);
        // Text that is not a number would make StrToInt throw, so such a bank code becomes -1.
        t.Liquidacao.Banco = rtl::IsDigits(banco) ? rtl::StrToInt(banco) : -1;
        t.Liquidacao.Agencia = Sub(l, 169, 4);
        t.Liquidacao.Origem.clear();
        t.ValorDespesaCobranca = LerValorCNAB(Campo(v, 176, 188));
        t.ValorOutrasDespesas = LerValorCNAB(Campo(v, 189, 201));
        t.ValorIOF = LerValorCNAB(Campo(v, 215, 227));
        t.ValorAbatimento = LerValorCNAB(Campo(v, 228, 240));
        t.ValorDesconto = LerValorCNAB(Campo(v, 241, 253));
        t.ValorRecebido = t.ValorPago = LerValorLiquidacao(t, Campo(v, 254, 266));
        t.ValorMoraJuros = LerValorCNAB(Campo(v, 267, 279));
        t.ValorOutrosCreditos = LerValorCNAB(Campo(v, 280, 292));
        if (LerNumeroCNAB(Sub(l, 296, 6)) > 0) t.DataCredito = LerDataCNAB(Sub(l, 296, 6), false);
        // Occurrence 19 has one letter in column 295 instead of the list of codes. Anything but
        // "A" is described as refused, while the letter itself is kept as read.
        if (codigo == 19) {
            const std::string m = Sub(l, 295, 1);
            t.MotivoRejeicaoComando().Add(m);
            t.DescricaoMotivoRejeicaoComando().Add(m == "A" ? "A - Aceito" : "D - Desprezado");
        } else {
            // For these occurrences the first reason is looked up even when it is "00". For the
            // others "00" in first place is recorded as "Sem Motivo".
            static const int kListados[] = {2, 6, 9, 10, 12, 13, 14, 15, 17, 33};
            bool sempre = false;
            for (int k : kListados) sempre = sempre || k == codigo;
            // Five codes of two columns, from 319 to 328. From the second on a zero or blank code
            // is left out, so the lists hold one to five reasons.
            for (int j = 0; j < 5; ++j) {
                std::string m = Sub(l, 319 + 2 * j, 2);
                if (rtl::Trim(m).empty()) m = "00";
                const bool zero = rtl::IsDigits(m) && rtl::StrToInt(m) == 0;
                if (j == 0) {
                    if (!sempre && zero) {
                        t.MotivoRejeicaoComando().Add("00");
                        t.DescricaoMotivoRejeicaoComando().Add("Sem Motivo");
                        continue;
                    }
                } else if (zero) {
                    continue;
                }
                t.MotivoRejeicaoComando().Add(m);
                t.DescricaoMotivoRejeicaoComando().Add(CodMotivoToDescricao(t.OcorrenciaOriginal.Tipo, m));
            }
        }
    }
}

// The same task for the 240 layout, where a title is spread over several records: segment T opens
// it and the segment after it brings the amounts and dates of the payment.
void TREZoBancoClass::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string h(linhas[0]);
    if (LerNumeroCNAB(Sub(h, 1, 3)) != Numero)
        throw EREZoBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    b.DataArquivo = LerDataCNAB(Sub(h, 144, 8), false);
    b.NumeroArquivo = static_cast<int>(LerNumeroCNAB(Sub(h, 158, 6)));
    const std::string cnpj = LerCNPJCPFRetorno(h);
    // No account is given, so the cedente is checked by the document number alone.
    ValidarDadosRetorno({}, {}, cnpj);
    if (b.LeCedenteRetorno) {
        c.Nome = rtl::Trim(DeLatin1(Sub(h, 73, 30)));
        c.SetTipoInscricao(Sub(h, 18, 1) == "1" ? pFisica : pJuridica);
        c.SetCNPJCPF(cnpj);
        c.Convenio = rtl::Trim(Sub(h, 33, 20));
        c.SetAgencia(rtl::Trim(Sub(h, 53, 5)));
        c.AgenciaDigito = Sub(h, 58, 1);
        // The same columns have two readings: 14 of cedente's code, or 12 of account followed by a
        // digit in column 71. The choice must match what the header writer uses.
        if (CodigoCedenteNoCabecalho240()) {
            c.CodigoCedente = rtl::Trim(Sub(h, 59, 14));
        } else {
            c.SetConta(rtl::Trim(Sub(h, 59, 12)));
            c.ContaDigito = Sub(h, 71, 1);
        }
    }
    b.ListadeBoletos.clear();
    TREZoTitulo* atual = nullptr;
    std::string linha;   // one buffer for every line: no allocation per record
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        linha.assign(linhas[i]);
        const std::string& l = linha;
        const std::string_view v = linhas[i];   // amounts are told by their place
        // Column 8 tells the kind of record, and "3" is a detail. Batch headers and trailers are
        // passed over here.
        if (Sub(l, 8, 1) != "3") continue;
        const std::string segmento = Sub(l, 14, 1);
        if (segmento == "T") {
            TREZoTitulo& t = b.AdicionarTitulo();
            atual = &t;
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(LerNumeroCNAB(Sub(l, 16, 2))));
            const int carac = rtl::StrToInt(Sub(l, 58, 1));
            // The file counts the kinds from 1 and the enumeration from 0, so "4" becomes value 3.
            // A number outside 1 to 5 leaves the title's default.
            if (carac >= 1 && carac <= 5) t.CaracTitulo = static_cast<TREZoCaracTitulo>(carac - 1);
            if (LerNumeroCNAB(Sub(l, 74, 8)) > 0) t.SetVencimento(LerDataCNAB(Sub(l, 74, 8), false));
            t.SetValorDocumento(LerValorLiquidacao(t, Campo(v, 82, 96)));
            t.ValorDespesaCobranca = LerValorCNAB(Campo(v, 199, 213));
            DeLatin1(LerSeuNumeroRetorno(l), t.SeuNumero);
            DeLatin1(LerNumeroDocumentoRetorno(l), t.NumeroDocumento);
            t.SetCarteira(Sub(l, GetPosicaoCarteiraRetorno(), GetTamanhoCarteiraRetorno()));
            t.SetNossoNumero(LerNossoNumeroRetorno(l));
            LerMotivosRejeicaoRetorno(l, t);
        } else if (atual) {
            // A detail record before the first segment T has no title to complete and does not get
            // here.
            TREZoTitulo& t = *atual;
            t.ValorMoraJuros = LerValorCNAB(Campo(v, 18, 32));
            t.ValorDesconto = LerValorCNAB(Campo(v, 33, 47));
            t.ValorAbatimento = LerValorCNAB(Campo(v, 48, 62));
            t.ValorIOF = LerValorCNAB(Campo(v, 63, 77));
            t.ValorRecebido = t.ValorPago = LerValorLiquidacao(t, Campo(v, 78, 92));
            t.ValorOutrasDespesas = LerValorCNAB(Campo(v, 108, 122));
            t.ValorOutrosCreditos = LerValorCNAB(Campo(v, 123, 137));
            if (LerNumeroCNAB(Sub(l, 146, 8)) > 0) t.DataCredito = LerDataCNAB(Sub(l, 146, 8), false);
            const std::string data = LerDataRetorno(l);
            // A date that cannot be read is stored as 0, while zeros in the file leave the title's
            // date as it was.
            if (data != "00/00/0000") t.DataOcorrencia = rtl::StrToDateDef(data, 0);
            LerComplementoRetorno(l, t);
        }
    }
}

void TREZoBancoClass::LerPIXRetorno(TREZoTitulo&, const std::string&) {}

// Monthly rates and values, and the codes "2" and "B", return the stored figure as it is. The
// others are a percentage of the document's amount, rounded to cents: 0,10 on 500,00 gives 0,50.
rtl::Currency TREZoBancoClass::CalcularMoraJuros(TREZoTitulo& t) {
    if (t.CodigoMoraJuros == TAXA_MENSAL || t.CodigoMoraJuros == VALOR_MENSAL || t.GetCodigoMora() == "2" ||
        t.GetCodigoMora() == "B")
        return t.ValorMoraJuros;
    return rtl::RoundCurrABNT(t.ValorMoraJuros * t.GetValorDocumento() / 100, 2);
}

rtl::Currency TREZoBancoClass::CalcularMulta(TREZoTitulo& t) {
    // A fixed amount is multiplied by 100, so 5,00 gives 500. A percentage is returned unchanged.
    return t.MultaValorFixo ? t.PercentualMulta * 100 : t.PercentualMulta;
}

// A configured name is used even if the file exists. Otherwise the first free number of the day is
// taken: on 10 March with two sequence digits, cb100301.rem, then cb100302.rem. The file is not
// created here, so a second call before it is written returns the same name.
std::string TREZoBancoClass::GetNomeArquivoRemessa() {
    const TREZoBoleto& b = Boleto();
    if (!b.NomeArqRemessa.empty()) return rtl::PathCombine(b.DirArqRemessa, b.NomeArqRemessa);
    const std::string prefixo = "cb" + rtl::FormatDateTime("ddmm", HojeBoleto());
    for (int i = 1;; ++i) {
        const std::string nome = rtl::PathCombine(b.DirArqRemessa, prefixo + ZN(i, DigitosSequenciaArquivo) + ".rem");
        if (!rtl::FileExists(nome)) return nome;
    }
}

// Compares only the data passed in: an empty document number or account skips its check, and the
// agency is looked at together with the account. It returns true or throws, never false. When the
// cedente is to be read from the file there is nothing to compare.
bool TREZoBancoClass::ValidarDadosRetorno(const std::string& agencia, const std::string& conta,
                                          const std::string& cnpjcpf, bool compararCodigoCedente) {
    const TREZoBoleto& b = Boleto();
    if (b.LeCedenteRetorno) return true;
    const TREZoCedente& c = Cedente();
    if (!cnpjcpf.empty() && cnpjcpf != rtl::SomenteNumeros(c.GetCNPJCPF()))
        throw EREZoBoleto("CNPJ\\CPF: " + cnpjcpf + " do arquivo não corresponde aos dados do Cedente!");
    if (!conta.empty()) {
        // Compares as numbers, so leading zeros do not matter and a text that is not a number
        // counts as 0.
        auto num = [](const std::string& s) { return rtl::StrToInt64Def(s, 0); };
        bool ok;
        if (compararCodigoCedente) {
            ok = num(agencia) == num(rtl::SomenteNumeros(c.GetAgencia())) &&
                 num(conta) == num(rtl::SomenteNumeros(c.CodigoCedente));
        } else {
            const std::string contaCedente = rtl::SomenteNumeros(c.GetConta());
            // The file's account may be shorter than the registered one, so its last digits are
            // compared: 0098765 registered matches 98765 in the file. This comparison is made as
            // text, so a longer account in the file does not match.
            const std::string fim = contaCedente.size() >= conta.size()
                                        ? contaCedente.substr(contaCedente.size() - conta.size())
                                        : contaCedente;
            ok = num(agencia) == num(rtl::SomenteNumeros(c.GetAgencia())) && conta == fim;
        }
        if (!ok)
            throw EREZoBoleto("Agencia: " + agencia + " \\ Conta: " + conta +
                              " do arquivo não correspondem aos dados do Cedente!");
    }
    return true;
}

}  // namespace quarv::boleto
