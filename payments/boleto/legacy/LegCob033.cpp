/*
 * Derives the nosso-número digits, free fields and boleto texts of two banks, 033 and 038, and
 * refuses their files with an ELegCobranca that names the bank. Both free fields come to 25
 * characters from fixed widths, but only the first bank's ends in digits computed over the rest.
 * The refusals share Indisponivel033, so their wording differs just in the operation, code and
 * name passed in.
 */
#include "payments/boleto/legacy/LegCob033.h"

#include "payments/boleto/BoletoComum.h"

namespace quarv::legado {

using namespace unidade;

namespace {

const char* const kCodigo033 = "033";
const char* const kCodigo038 = "038";

std::string Indisponivel033(const char* oque, const char* codigo, const std::string& nome) {
    return Fmt(std::string(oque) + " não está disponível para o banco %s - %s", {codigo, nome});
}

}  // namespace

// ---- Banespa (033) -------------------------------------------------------------------------

// Agency (3) and nosso número (7) weighed 7, 3, 1, 9 from the left.
std::string TLegBanco033::CalcularDigitoNossoNumero(TLegTitulo& t) {
    // The weights need one entry per digit, 3 + 7 = 10. Agency 123 with number 0000001 gives 1x7 +
    // 2x3 + 3x1 + 1x3 = 19 as the weighted sum.
    return DigitoPesosPosicionais(FC(t.Cedente.ContaBancaria.CodigoAgencia, 3) + FC(t.NossoNumero, 7),
                                  "7319731973");
}

std::string TLegBanco033::DigitosLivre(const std::string& texto) { return DigitosD1D2(texto); }

std::string TLegBanco033::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    // 3 + 8 + 7 + 2 + 3 = 23 characters; the two digits worked out over them complete the 25.
    const std::string base = FC(t.Cedente.ContaBancaria.CodigoAgencia, 3) + FC(t.Cedente.CodigoCedente, 8) +
                             FC(t.NossoNumero, 7) + "00" + kCodigo033;
    return base + DigitosLivre(base);
}

void TLegBanco033::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    // The beneficiary's code is shown in six positions here, while the free field takes it in
    // eight.
    agenciaCodigo = FC(t.Cedente.ContaBancaria.CodigoAgencia, 3) + "/" + FC(t.Cedente.CodigoCedente, 6) + "-" +
                    t.Cedente.DigitoCodigoCedente;
    especie.clear();
    carteira = FE(t.Carteira, 3);
    nossoNumero = FC(t.NossoNumero, 7) + "-" + t.CalcularDigitoNossoNumero();
}

bool TLegBanco033::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    // The layout is tested first: one other than CNAB 400 gives false without an exception, while
    // CNAB 400 goes on to the refusal below.
    return c.LayoutArquivo == laCNAB400 && GerarRemessaCNAB400(c, linhas);
}

// The fields known of Banespa's detail add up to 446 characters; which of
// them the bank's 400-character record narrows is its layout's to say, and
// a guess would send the bank a file it reads wrong. So no file is written
// (before any line, so nothing half-made remains).
bool TLegBanco033::GerarRemessaCNAB400(TLegCobranca&, std::vector<std::string>& linhas) {
    // Lines the caller already had in the list are dropped too, although the call ends in an
    // exception.
    linhas.clear();
    throw ELegCobranca(Indisponivel033("Geração de arquivo remessa", kCodigo033, GetNomeBanco()));
}

// Refuses before looking at the lines, so the titles and layout in the TLegCobranca stay as they
// were.
bool TLegBanco033::LerRetorno(TLegCobranca&, const std::vector<std::string>&) {
    throw ELegCobranca(Indisponivel033("Processamento de arquivo retorno", kCodigo033, GetNomeBanco()));
}

// ---- Banestado (038) -----------------------------------------------------------------------

std::string TLegBanco038::CalcularDigitoNossoNumero(TLegTitulo& t) { return Modulo11(FC(t.NossoNumero, 11), 9); }

std::string TLegBanco038::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
    // 1 + 3 + 6 + 1 + 11 + 1 + 2 = 25 characters, with the digit taken over the same
    // eleven-position number that stands before it.
    return "1" + FC(cb.CodigoAgencia, 3) + FC(cb.NumeroConta, 6) + FC(cb.DigitoConta, 1) + FC(t.NossoNumero, 11) +
           FC(CalcularDigitoNossoNumero(t), 1) + "00";
}

void TLegBanco038::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
    agenciaCodigo = FC(cb.CodigoAgencia, 3) + "/" + FC(cb.NumeroConta, 6) + "-" + cb.DigitoConta;
    especie.clear();
    carteira = FE(t.Carteira, 3);
    nossoNumero = FC(t.NossoNumero, 11) + "-" + t.CalcularDigitoNossoNumero();
}

// Throws whatever the layout, where Banespa's GerarRemessa returns false for one other than CNAB
// 400.
bool TLegBanco038::GerarRemessa(TLegCobranca&, std::vector<std::string>&) {
    throw ELegCobranca(Indisponivel033("Geração de arquivo remessa", kCodigo038, GetNomeBanco()));
}

bool TLegBanco038::LerRetorno(TLegCobranca&, const std::vector<std::string>&) {
    throw ELegCobranca(Indisponivel033("Processamento de arquivo retorno", kCodigo038, GetNomeBanco()));
}

}  // namespace quarv::legado
