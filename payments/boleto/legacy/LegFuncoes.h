#pragma once
// The legacy boleto pack's shared routines: the fixed-width field of every
// remittance record, the check digits, the due-date factor and the bar code
// of a title with its digitable line and drawn image.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv::legado {

// Upper case, trimmed, accents folded and characters outside the allowed
// set made blanks, then fitted to `largura`: left-aligned keeps the first
// characters, right-aligned the last ones. A fill that is not an ASCII letter
// or digit becomes a blank. The result is plain ASCII.
std::string FormatarCampo(std::string_view texto, int largura, bool alinharEsquerda, char preenchimento);

std::string Modulo10(std::string_view digitos);
// Weights 2..base from the right; the remainder (remainder mode) or the check digit.
std::string Modulo11(std::string_view digitos, int base = 9, bool modoResto = false);
// Weights 9 down to `menorPeso` from the right; remainder mode gives "X" for 10.
std::string Modulo11Decrescente(std::string_view digitos, int menorPeso = 2, bool modoResto = false);
// "1" for the remainders 0, 1 and 10, else 11 - r.
std::string CalcularDigitoModulo11(std::string_view digitos, int base = 9);
// The due-date factor of the bar code (the FEBRABAN count, restarting at
// 1000 after 9999), without leading zeros.
std::string FatorVencimento(rtl::TDateTime data);
std::string AplicarMascara(std::string_view mascara, std::string_view texto);
std::string ApenasNumeros(std::string_view texto);

// A drawn bar code: 1-pixel columns, `Preto` tells which are black; a code
// that cannot be encoded shows `Texto` ("Erro").
struct TLegImagem {
    int Largura = 0, Altura = 0;
    std::vector<bool> Preto;
    std::string Texto;
};

class TLegCobCodBar {
public:
    std::string Codigo;
    // "0"/"1" elements (narrow/wide) with the start and stop patterns, or "Erro".
    std::string CodificarBarras() const;
    std::string LinhaDigitavel() const;
    const TLegImagem& DesenharImagem();
    const TLegImagem& Imagem() const { return imagem_; }

private:
    TLegImagem imagem_;
};

// The 44 digits of a title's bar code.
std::string MontarCodigoBarras(std::string_view codigoBanco, rtl::TDateTime vencimento, rtl::Currency valor,
                               std::string_view campoLivre);

}  // namespace quarv::legado
