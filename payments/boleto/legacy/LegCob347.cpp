/*
 * Builds the digit and bar code text of a boleto and the strings its form prints, all from the
 * title passed in, while both file entry points end in an ELegCobranca exception.
 */
#include "payments/boleto/legacy/LegCob347.h"

#include "payments/boleto/legacy/LegFuncoes.h"

namespace quarv::legado {

using namespace unidade;

namespace {

const char* const kCodigo347 = "347";

}  // namespace

// Modulo 11 over carteira (2) and nosso número (6), weights 2 to 9 from the right.
std::string TLegBanco347::CalcularDigitoNossoNumero(TLegTitulo& t) {
    return Modulo11(FC(t.Carteira, 2) + FC(t.NossoNumero, 6), 9);
}

// Agency (3), beneficiary code (8), nosso número (9) and five zeros: no digit of its own.
std::string TLegBanco347::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    // 3 + 8 + 9 + 5 makes the 25 positions a boleto bar code leaves to the bank, so widening one
    // part means narrowing another.
    return FC(t.Cedente.ContaBancaria.CodigoAgencia, 3) + FC(t.Cedente.CodigoCedente, 8) + FC(t.NossoNumero, 9) +
           "00000";
}

void TLegBanco347::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    agenciaCodigo = FC(t.Cedente.ContaBancaria.CodigoAgencia, 4) + "." + FC(t.Cedente.CodigoCedente, 11) + "." +
                    t.Cedente.DigitoCodigoCedente;
    nossoNumero = FC(t.NossoNumero, 10) + "." + t.CalcularDigitoNossoNumero();
    carteira = FE(t.Carteira, 2);
    // An indication duplicata takes the code of its plain kind, and a kind with no case here
    // clears the text, so nothing the caller held in especie survives.
    switch (t.EspecieDocumento) {
        case edDuplicataMercantil:
        case edDuplicataMercantialIndicacao: especie = "01"; break;
        case edNotaSeguro: especie = "03"; break;
        case edRecibo: especie = "05"; break;
        case edDuplicataServico:
        case edDuplicataServicoIndicacao: especie = "08"; break;
        default: especie.clear();
    }
}

// Throws rather than returning false, so callers have to handle ELegCobranca; the lines passed in
// are left untouched.
bool TLegBanco347::GerarRemessa(TLegCobranca&, std::vector<std::string>&) {
    throw ELegCobranca(
        Fmt("Geração de arquivo remessa não está disponível para o banco %s - %s", {kCodigo347, GetNomeBanco()}));
}

bool TLegBanco347::LerRetorno(TLegCobranca&, const std::vector<std::string>&) {
    throw ELegCobranca(Fmt("Processamento de arquivo remessa não está disponível para o banco %s - %s",
                           {kCodigo347, GetNomeBanco()}));
}

}  // namespace quarv::legado
