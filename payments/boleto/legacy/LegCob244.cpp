/*
 * Gives two banks, 244 and 151, their check digits and printed boleto texts, and answers the
 * operations they don't offer with an exception. Both units fill the agency, nosso número and
 * carteira texts through TextosBoleto and then choose the document kind in a switch of their own.
 * Only bank 244 builds a free field; bank 151 throws there, as both do for remittances and
 * returns. No state is kept between calls.
 */
#include "payments/boleto/legacy/LegCob244.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/legacy/LegFuncoes.h"

namespace quarv::legado {

using namespace unidade;

namespace {

// The printed agency and beneficiary code and nosso número of both units.
void TextosBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero, std::string& carteira) {
    agenciaCodigo = FC(t.Cedente.ContaBancaria.CodigoAgencia, 4) + "." + FC(t.Cedente.CodigoCedente, 11) + "." +
                    t.Cedente.DigitoCodigoCedente;
    // The digit is asked of the title, not of a unit, so one helper can serve two banks with
    // different digit rules.
    nossoNumero = FC(t.NossoNumero, 10) + "." + t.CalcularDigitoNossoNumero();
    carteira = FE(t.Carteira, 2);
}

// The attribute tells the compiler that control doesn't come back, which is why the bool and
// string methods below can end with this call and have no return statement.
[[noreturn]] void SemArquivos(const char* oque, const char* codigo, const std::string& nome) {
    throw ELegCobranca(Fmt(std::string(oque) + " não está disponível para o banco %s - %s", {codigo, nome}));
}

}  // namespace

// ---- 244 ------------------------------------------------------------------------------

std::string TLegBanco244::CalcularDigitoNossoNumero(TLegTitulo& t) { return Modulo11(FC(t.NossoNumero, 6), 7); }

// Carteira 80 carries the beneficiary's own number in place of the nosso número.
std::string TLegBanco244::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    const std::string carteira = FC(t.Carteira, 2);
    // Both branches must yield 13 characters: 13 of SeuNumero, or 9 + 1 + 3. A nosso número 123
    // gives "000000123", its digit and "000". The digit is computed over a width of six, though
    // nine are written here and ten are printed.
    const std::string fim = carteira == "80" ? FC(t.SeuNumero, 13)
                                             : FC(t.NossoNumero, 9) + FC(t.CalcularDigitoNossoNumero(), 1) + "000";
    // 3 + 6 + 1 + 2 + 13 makes the 25 characters of the free field. The agency takes three
    // positions here but four in the printed text.
    return FC(t.Cedente.ContaBancaria.CodigoAgencia, 3) + FC(t.Cedente.CodigoCedente, 6) +
           FC(t.Cedente.DigitoCodigoCedente, 1) + carteira + fim;
}

void TLegBanco244::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    TextosBoleto(t, agenciaCodigo, nossoNumero, carteira);
    switch (t.EspecieDocumento) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao:
    case edDuplicataRural:
    case edDuplicataServico:
    case edDuplicataServicoIndicacao: especie = "01"; break;
    case edNotaPromissoria:
    case edNotaPromissoriaRural: especie = "02"; break;
    case edNotaSeguro: especie = "03"; break;
    case edRecibo: especie = "05"; break;
    // A kind without a code leaves the text empty, whatever the caller's string held before.
    default: especie.clear();
    }
}

bool TLegBanco244::GerarRemessa(TLegCobranca&, std::vector<std::string>&) {
    SemArquivos("Geração de arquivo remessa", "244", GetNomeBanco());
}

bool TLegBanco244::LerRetorno(TLegCobranca&, const std::vector<std::string>&) {
    SemArquivos("Processamento de arquivo retorno", "244", GetNomeBanco());
}

// ---- 151 ------------------------------------------------------------------------------

std::string TLegBanco151::CalcularDigitoNossoNumero(TLegTitulo& t) {
    // The digits and weights pair up by position, so both must be 23 long: 4 + 9 + 1 for agency,
    // account and digit, then 9 for the nosso número. The weight pattern 3197 starts afresh at the
    // fifteenth place, where the nosso número begins; changing a width would misalign them.
    const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
    return DigitoPesosPosicionais(FC(cb.CodigoAgencia, 4) + FC(cb.NumeroConta, 9) + FC(cb.DigitoConta, 1) +
                                      FC(t.NossoNumero, 9),
                                  "31973197319731319731973");
}

std::string TLegBanco151::GetCampoLivreCodigoBarra(TLegTitulo&) {
    // Printed texts can still be made for this bank, but a caller that needs the bar code gets the
    // exception.
    SemArquivos("Geração de boleto bancário", "151", GetNomeBanco());
}

void TLegBanco151::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    TextosBoleto(t, agenciaCodigo, nossoNumero, carteira);
    // Letters stand here in place of the numeric codes of the other unit. The two indication kinds
    // have no case, so they print an empty text instead of "DM" or "DS".
    switch (t.EspecieDocumento) {
    case edAluguel: especie = "AL"; break;
    case edApoliceSeguro: especie = "AP"; break;
    case edContribuicaoConfederativa: especie = "CC"; break;
    case edDuplicataMercantil: especie = "DM"; break;
    case edDuplicataRural: especie = "DR"; break;
    case edDuplicataServico: especie = "DS"; break;
    case edFatura: especie = "FT"; break;
    case edLetraCambio: especie = "LC"; break;
    case edNotaDebito: especie = "ND"; break;
    case edNotaPromissoria: especie = "NP"; break;
    case edNotaPromissoriaRural: especie = "NPR"; break;
    case edNotaSeguro: especie = "NS"; break;
    case edRecibo: especie = "RC"; break;
    case edTriplicataMercantil: especie = "TM"; break;
    case edTriplicataServico: especie = "TS"; break;
    default: especie.clear();
    }
}

bool TLegBanco151::GerarRemessa(TLegCobranca&, std::vector<std::string>&) {
    SemArquivos("Geração de arquivo remessa", "151", GetNomeBanco());
}

bool TLegBanco151::LerRetorno(TLegCobranca&, const std::vector<std::string>&) {
    SemArquivos("Processamento de arquivo retorno", "151", GetNomeBanco());
}

}  // namespace quarv::legado
