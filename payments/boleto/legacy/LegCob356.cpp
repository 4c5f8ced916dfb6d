/*
 * Serves two banks whose files share one layout: RemessaReal writes the remittance and RetornoReal
 * reads the return for both, and each unit passes in its code, its name and the one point where it
 * differs. For writing, that point is how protest days are counted; for reading, it is where the
 * nosso número ends. The digit, free field and form texts are built separately in each unit. A
 * change to a position in the shared functions therefore affects both banks, while a change to a
 * width in a unit's digit may also call for a new end position in its return.
 */
#include "payments/boleto/legacy/LegCob356.h"

#include "platform/rtl/Strings.h"

namespace quarv::legado {

using namespace unidade;

namespace {

// Three occurrences have codes of their own here; the rest go to the common table, whose result
// may be null, which RemessaReal tests before using it.
const char* MovimentoReal(TTipoOcorrencia t) {
    switch (t) {
    case toRemessaAlterarNumeroControle: return "07";
    case toRemessaCancelarInstrucaoProtesto: return "10";
    case toRemessaConcederDesconto: return "17";
    default: return MovimentoComum400(t);
    }
}

// Related kinds are folded into one code, so the original kind cannot be recovered from the file.
// Kinds not listed go out as "99".
const char* EspecieReal(TEspecieDocumento e) {
    switch (e) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao:
    case edDuplicataRural: return "01";
    case edNotaPromissoria:
    case edNotaPromissoriaRural: return "02";
    case edNotaSeguro: return "03";
    case edRecibo: return "05";
    case edDuplicataServico:
    case edDuplicataServicoIndicacao: return "08";
    default: return "99";
    }
}

// A person's CPF goes as its nine first digits, "000" and its two check
// digits; it must be its 11 digits alone, which any other form would shift.
// Any other registration is its number zero-filled to 14.
std::string InscricaoReal(const TLegPessoa& p, const TLegTitulo& t) {
    // Only a natural person gets the split form and the strict check; other registrations are
    // padded without their digits being tested. The title is passed in only so that the error can
    // name its nosso número.
    if (p.TipoInscricao != tiPessoaFisica) return FC(p.NumeroCPFCGC, 14);
    const std::string& cpf = p.NumeroCPFCGC;
    if (cpf.size() != 11 || cpf.find_first_not_of("0123456789") != std::string::npos)
        throw ELegCobranca(Fmt("CPF inválido (deve ter 11 dígitos): %s - Nosso número: %s", {cpf, t.NossoNumero}));
    // For example, 12345678901 becomes 123456789 + 000 + 01, that is 12345678900001, which fills
    // the 14 positions.
    return cpf.substr(0, 9) + "000" + cpf.substr(9, 2);
}

// How one of the two banks counts the protest days of positions 157-158.
enum class TDiasProtesto {
    Absolutos,   // whole days between the two dates, either side of the due date
    Apos,        // only a protest date after the due date
};

// With a due date on the 10th and a protest date on the 5th, Absolutos counts 5 days while Apos
// gives "00". With the protest on the 13th both count 3 and give "00", since fewer than 4 days are
// not sent.
std::string DiasProtesto(const TLegTitulo& t, TDiasProtesto forma) {
    // A zero date means no protest was asked for. It must be caught first, or the distance from
    // date zero would be counted as days.
    if (t.DataProtesto == 0) return "00";
    if (forma == TDiasProtesto::Apos && !(t.DataProtesto > t.DataVencimento)) return "00";
    const int dias = rtl::DaysBetween(t.DataVencimento, t.DataProtesto);
    if (dias < 4) return "00";
    // A count too wide for two positions stops the remittance with an error naming the title,
    // rather than being cut to a different number of days.
    if (!CabeNoCampo(dias, 2)) throw ELegCobranca(MensagemDiasExcedidos(t.NossoNumero, "protesto"));
    return FE(std::to_string(dias), 2);
}

bool RemessaReal(TLegCobranca& c, std::vector<std::string>& linhas, const std::string& codigo,
                 const std::string& nome, TDiasProtesto protesto) {
    // Cleared before the layout test, so a refused layout does not leave an earlier file's lines
    // with the caller.
    linhas.clear();
    if (c.LayoutArquivo != laCNAB400)
        throw ELegCobranca(
            Fmt("CNAB400 é o único layout de cobrança disponível para o banco %s - %s", {codigo, nome}));
    const TLegTitulo& p = c.Titulos.Items(0);
    const TLegContaBancaria& cp = p.Cedente.ContaBancaria;
    // 1 + 25 + 1 + 4 + 1 + 7 + 7 + 30 + 3 + 15 + 6 + 8 + 286 + 6 = 400. The first title alone
    // supplies the agency, account and beneficiary name for the whole file.
    const std::string h = "0" + FE("1REMESSA01COBRANCA", 25) + "0" + FC(cp.CodigoAgencia, 4) + "0" +
                          FC(cp.NumeroConta, 7) + std::string(7, ' ') + FE(p.Cedente.Nome, 30) +
                          FC(cp.Banco.GetCodigo(), 3) + FE(cp.Banco.Nome(), 15) +
                          DataTexto(c.DataArquivo, "ddmmyy") + "01600BPI" + std::string(286, ' ') + "000001";
    rtl::Currency total;
    Remessa400(c, linhas, codigo, nome, h, [&](TLegTitulo& t, int sequencia) {
        const char* movimento = MovimentoReal(t.TipoOcorrencia);
        // Must stay ahead of the concatenation below, because adding a null character pointer to a
        // string is undefined behaviour.
        if (!movimento)
            throw ELegCobranca(Fmt("Ocorrência de remessa inválida ou não disponível para o banco %s - %s",
                                   {codigo, nome}));
        const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
        const TLegPessoa& s = t.Sacado;
        std::string d;
        d.reserve(400);
        d += "1" + TipoInscricao(t.Cedente.TipoInscricao, "01", "02", "03") + InscricaoReal(t.Cedente, t);
        d += "0" + FC(cb.CodigoAgencia, 4) + "0" + FC(cb.NumeroConta, 7) + std::string(7, ' ');
        d += FE(t.SeuNumero, 25) + "00" + FC(t.NossoNumero, 7) + "0000" + std::string(13, '0');
        d += std::string(7, ' ') + std::string(9, '0') + std::string(3, ' ') + FC(t.Carteira, 1) + movimento;
        // SeuNumero is written twice, in full width at 38-62 and again here in 10 positions at
        // 111-120; NumeroDocumento is not sent.
        d += FE(t.SeuNumero, 10) + DataTexto(t.DataVencimento, "ddmmyy") + Cents(t.ValorDocumento, 13);
        d += FC(cb.Banco.GetCodigo(), 3) + "00000" + EspecieReal(t.EspecieDocumento);
        d += (t.AceiteDocumento == adSim ? "A" : "N") + DataTexto(t.DataDocumento, "ddmmyy");
        // The interest field is 13 wide like the other amounts, but its first position is a fixed
        // zero and only 12 are left for the cents.
        d += DiasProtesto(t, protesto) + "  " + "0" + Cents(t.ValorMoraJuros, 12);
        // A title without a discount date sends six nines in place of a date.
        d += (t.DataDesconto == 0 ? "999999" : DataTexto(t.DataDesconto, "ddmmyy")) + Cents(t.ValorDesconto, 13);
        d += Cents(t.ValorIOF, 13) + Cents(t.ValorAbatimento, 13);
        d += TipoInscricao(s.TipoInscricao, "01", "02", "03") + InscricaoReal(s, t) + FE(s.Nome, 40);
        d += FE(Endereco(s.Endereco, 40), 40) + FE(s.Endereco.Bairro, 12) + FC(s.Endereco.GetCEP(), 8, true);
        d += FE(s.Endereco.Cidade, 15) + FC(s.Endereco.GetEstado(), 2, false, ' ') + std::string(40, ' ');
        // The adjacent literals join into "007" at 392-394, just before the sequence.
        d += "0" "07" + FN(sequencia, 6);
        total += t.ValorDocumento;
        return d;
    });
    // Written over the last line once the total is complete: 1 + 6 + 13 + 374 + 6 = 400. Two
    // titles give a count of 000002 and a sequence of 000004.
    linhas.back() = "9" + FN(c.Titulos.Count(), 6) + Cents(total, 13) + std::string(374, ' ') +
                    FN(c.Titulos.Count() + 2, 6);
    return true;
}

// The return of both banks; their nosso número ends at `fimNossoNumero`.
bool RetornoReal(TLegCobranca& c, const std::vector<std::string>& linhas, const std::string& codigo,
                 const std::string& nome, int fimNossoNumero) {
    TCabecalho400 forma;
    forma.tamanhoPrimeiro = true;
    forma.numeroAte = 116;
    const std::string cedente = LerCabecalhoRetorno400(c, linhas, codigo, nome, forma);
    LerDetalhesRetorno400(c, linhas, codigo, cedente, [fimNossoNumero](const std::string& l, TLegTitulo& t) {
        t.Cedente.ContaBancaria.CodigoAgencia = Sub(l, 19, 22);
        t.Cedente.ContaBancaria.NumeroConta = Sub(l, 24, 30);
        // The beneficiary code is a copy of the account just read, so this line must follow the
        // one above it.
        t.Cedente.CodigoCedente = t.Cedente.ContaBancaria.NumeroConta;
        // Starting at 45, an end of 57 takes 13 characters and an end of 59 takes 15, the same
        // widths the two units use in their modulo 10 digit.
        t.NossoNumero = Sub(l, 45, fimNossoNumero);
        t.Carteira = Sub(l, 108, 108);
        t.DataOcorrencia = Data(Sub(l, 111, 116), false);
        t.ValorDocumento = ValorDoTitulo(l, 153, 165, t);
        t.ValorIOF = ValorCampo(l, 215, 227);
        t.ValorAbatimento = ValorCampo(l, 228, 240);
        t.ValorDesconto = ValorCampo(l, 241, 253);
        t.ValorMoraJuros = ValorCampo(l, 267, 279);
        t.ValorPago = ValorCampo(l, 254, 266);
        t.ValorOutrosCreditos = ValorCampo(l, 280, 292);
        t.DataCredito = Data(Sub(l, 296, 301), false);
    });
    return true;
}

const char* const kCodigo356 = "356";
const char* const kCodigo275 = "275";

}  // namespace

// ---- Real ABN AMRO (356) -------------------------------------------------------------------

std::string TLegBanco356::CalcularDigitoNossoNumero(TLegTitulo& t) {
    const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
    // The sum runs over 13 + 4 + 7 = 24 digits. Padding each part to its full width keeps every
    // digit in the place that decides its weight.
    return Modulo10(FC(t.NossoNumero, 13) + FC(cb.CodigoAgencia, 4) + FC(cb.NumeroConta, 7));
}

std::string TLegBanco356::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
    // 4 + 7 + 1 + 13 = 25 positions, with the calculated digit at the twelfth, between the account
    // and the nosso número.
    return FC(cb.CodigoAgencia, 4) + FC(cb.NumeroConta, 7) + FC(CalcularDigitoNossoNumero(t), 1) +
           FC(t.NossoNumero, 13);
}

void TLegBanco356::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
    // The digit after the dash is the one calculated over nosso número, agency and account, so it
    // changes from title to title; the 275 unit prints the account's own digit there.
    agenciaCodigo = FC(cb.CodigoAgencia, 4) + "/" + FC(cb.NumeroConta, 7) + "-" + CalcularDigitoNossoNumero(t);
    // Fixed text: the title's EspecieDocumento has no effect on the printed form.
    especie = "DM";
    carteira = FC(t.Carteira, 2);
    nossoNumero = FC(t.NossoNumero, 13);
}

bool TLegBanco356::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    return RemessaReal(c, linhas, kCodigo356, GetNomeBanco(), TDiasProtesto::Absolutos);
}

bool TLegBanco356::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    return LerRetornoPorTamanho(c, linhas, RetornoNaoLido(kCodigo356, GetNomeBanco(), 240, 400), LerRetornoCNAB400);
}

bool TLegBanco356::LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas) {
    return RetornoReal(c, linhas, kCodigo356, GetNomeBanco(), 57);
}

// ---- Banco Real (275) ----------------------------------------------------------------------

std::string TLegBanco275::CalcularDigitoNossoNumero(TLegTitulo& t) {
    const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
    return Modulo10(FC(t.NossoNumero, 15) + FC(cb.CodigoAgencia, 4) + FC(cb.NumeroConta, 7));
}

std::string TLegBanco275::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
    // Also 25 positions, but the twelfth holds the account's stored digit and not a calculated
    // one.
    return FC(cb.CodigoAgencia, 4) + FC(cb.NumeroConta, 7) + FC(cb.DigitoConta, 1) + FC(t.NossoNumero, 13);
}

void TLegBanco275::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
    agenciaCodigo = FC(cb.CodigoAgencia, 4) + "/" + FC(cb.NumeroConta, 7) + "-" + cb.DigitoConta;
    // Printed in 15 positions, the width the digit is calculated over.
    nossoNumero = FC(t.NossoNumero, 15) + "-" + t.CalcularDigitoNossoNumero();
    carteira = FC(t.Carteira, 1);
    especie.clear();
}

bool TLegBanco275::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    return RemessaReal(c, linhas, kCodigo275, GetNomeBanco(), TDiasProtesto::Apos);
}

bool TLegBanco275::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    return LerRetornoPorTamanho(c, linhas, RetornoNaoLido(kCodigo275, GetNomeBanco(), 240, 400), LerRetornoCNAB400);
}

bool TLegBanco275::LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas) {
    return RetornoReal(c, linhas, kCodigo275, GetNomeBanco(), 59);
}

}  // namespace quarv::legado
