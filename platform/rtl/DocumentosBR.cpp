/*
 * Checks CPF, CNPJ and state registration numbers by recomputing their check digits and comparing
 * them with the ones written. Separators are removed first, then length and characters are tested,
 * and only then are digits indexed and summed, an order the sums rely on because they do no
 * checking of their own. ValidarIE picks the rule by state and hands it a view of the cleaned
 * text; CPF and CNPJ share one routine that differs by base length and highest weight. Failed
 * checks return false, and only DigitosCPFCNPJ throws.
 */
#include "platform/rtl/DocumentosBR.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"

namespace rtl {

namespace digitos {

namespace {

// The weights 2 .. pesoMaximo, again from 2, from the rightmost digit on,
// stored from the left: the weights of n digits are the last n entries, so
// that digits and weights are read in the same direction.
constexpr size_t MaximoTabelado = 64;
template <int PesoMaximo>
constexpr std::array<int, MaximoTabelado> PesosDaDireita() {
    // Filled from the right end: with PesoMaximo 9 the last twelve entries are 5 4 3 2 9 8 7 6 5 4
    // 3 2, the weights of a CNPJ's base.
    std::array<int, MaximoTabelado> w{};
    int peso = 2;
    for (size_t k = MaximoTabelado; k-- > 0;) {
        w[k] = peso;
        peso = peso == PesoMaximo ? 2 : peso + 1;
    }
    return w;
}
constexpr auto Pesos9 = PesosDaDireita<9>();
constexpr auto Pesos11 = PesosDaDireita<11>();

}  // namespace

int DigitoModulo11(std::string_view digitos, int pesoMaximo) {
    const size_t n = digitos.size();
    // Just 9 and 11 have tables; another maximum, or more than 64 digits, takes the loop with a
    // running weight, which gives the same sum.
    const int* tabela = pesoMaximo == 9 ? Pesos9.data() : pesoMaximo == 11 ? Pesos11.data() : nullptr;
    int soma = 0;
    if (tabela && n <= MaximoTabelado) {
        // Independent products: the weights need no running state.
        const int* pesos = tabela + (MaximoTabelado - n);
        for (size_t i = 0; i < n; ++i) soma += ValorDigito(digitos[i]) * pesos[i];
    } else {
        int peso = 2;
        for (size_t i = n; i-- > 0;) {
            soma += ValorDigito(digitos[i]) * peso;
            peso = peso == pesoMaximo ? 2 : peso + 1;
        }
    }
    return Mod11(soma);
}

bool DigitosDocumentoCorretos(std::string_view d, size_t base, int pesoMaximo, bool letrasNaBase) {
    // The length test comes first because the substr and index calls below depend on it. Equal
    // digits need their own test, as they can satisfy the arithmetic: nine 1s sum to 54, giving 1,
    // and ten 1s sum to 65, giving 1 again.
    if (d.size() != base + 2 || TodosIguais(d)) return false;
    for (size_t i = 0; i < d.size(); ++i)
        if (!(letrasNaBase && i < base ? EhCaractereCNPJ(d[i]) : EhDigito(d[i]))) return false;
    // For base 000000001 the sum is 1 x 2 = 2, so the first digit is 9; the second sum is 9 x 2 +
    // 1 x 3 = 21, so the second digit is 1.
    const int dv1 = DigitoModulo11(d.substr(0, base), pesoMaximo);
    if (dv1 != ValorDigito(d[base])) return false;
    // The second sum includes the first check digit as written, which the line above has just
    // proved equal to the computed one.
    return DigitoModulo11(d.substr(0, base + 1), pesoMaximo) == ValorDigito(d[base + 1]);
}


}  // namespace digitos

using namespace digitos;

bool ValidarCNPJ(std::string_view cnpj) {
    // Letters must already be capitals here, because SemSeparadores keeps their case and the
    // character test refuses small ones.
    return DigitosDocumentoCorretos(SemSeparadores(cnpj), 12, 9, true);
}

bool ValidarCPF(std::string_view cpf) {
    // Weights 2 .. 11 from the right: no wrap-around within 10 digits.
    return DigitosDocumentoCorretos(SemSeparadores(cpf), 9, 11);
}

bool ValidarCNPJouCPF(std::string_view documento) {
    // The filtered copy only decides which rule applies. The unfiltered text is what gets
    // validated, so a stray "#" is skipped in the count but still makes the document invalid.
    return CaracteresCPFCNPJ(documento).size() > 11 ? ValidarCNPJ(documento) : ValidarCPF(documento);
}

std::string CaracteresCPFCNPJ(std::string_view documento) {
    std::string r;
    r.reserve(documento.size());
    for (char c : documento) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (EhCaractereCNPJ(c)) r += c;
    }
    return r;
}

bool TemLetraCPFCNPJ(std::string_view documento) {
    return std::any_of(documento.begin(), documento.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

std::string DigitosCPFCNPJ(std::string_view documento, std::string_view parte, std::string_view campo) {
    // Letters are refused before filtering, so the value returned below holds digits alone.
    // Neither length nor check digits are tested.
    if (TemLetraCPFCNPJ(documento))
        throw Exception("O CNPJ " + Trim(documento) + " do " + std::string(parte) +
                        " é alfanumérico, e o campo " + std::string(campo) +
                        " deste leiaute só admite CPF/CNPJ de dígitos; nada foi enviado.");
    return CaracteresCPFCNPJ(documento);
}

// ---------------------------------------------------------------------------
// State registration: each state's published rule.

namespace {

using Pesos13 = std::array<int, 12>;
// AC and DF: 13 digits, two mod-11 digits.
bool IEDuplo13(std::string_view d) {
    static constexpr std::array<int, 11> p1 = {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    // One weight more than p1: the second sum also covers the first check digit, d[11].
    static constexpr Pesos13 p2 = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return d.size() == 13 && Mod11(SomaPesos(d, p1)) == ValorDigito(d[11]) &&
           Mod11(SomaPesos(d, p2)) == ValorDigito(d[12]);
}

// n-digit registration whose last digit is Mod11 of the first n-1 with
// weights n .. 2.
bool IEMod11(std::string_view d, size_t n) {
    return d.size() == n && Mod11(SomaDecrescente(d, n - 1)) == ValorDigito(d[n - 1]);
}

// AL and RN: (sum x 10) mod 11, 10 giving 0.
bool IEProduto10(std::string_view d, size_t n) {
    if (d.size() != n) return false;
    // Since 10 is -1 modulo 11, this gives the same digit as Mod11: a sum of 20 gives 200 % 11 =
    // 2, and 11 - 20 % 11 is 2 too.
    const int r = SomaDecrescente(d, n - 1) * 10 % 11;
    return (r == 10 ? 0 : r) == ValorDigito(d[n - 1]);
}

// substr from 0 is valid on text of any length, so the prefix can be compared before IEDuplo13
// checks the size.
bool IE_AC(std::string_view d) { return d.substr(0, 2) == "01" && IEDuplo13(d); }
bool IE_DF(std::string_view d) {
    return (d.substr(0, 2) == "07" || d.substr(0, 2) == "08") && IEDuplo13(d);
}

bool IE_AL(std::string_view d) {
    return d.size() == 9 && d.substr(0, 2) == "24" &&
           std::string_view("03578").find(d[2]) != std::string_view::npos && IEProduto10(d, 9);
}

bool IE_AP(std::string_view d) {
    if (d.size() != 9 || d.substr(0, 2) != "03") return false;
    const int64_t base = NumeroDe(d.substr(0, 8));
    // p is added to the sum and dd is the digit used when the result is 11; both depend on the
    // range the base falls in, and stay 0 outside the two ranges.
    int p = 0, dd = 0;
    if (base >= 3000001 && base <= 3017000) {
        p = 5;
        dd = 0;
    } else if (base >= 3017001 && base <= 3019022) {
        p = 9;
        dd = 1;
    }
    // For base 03017001 the weighted sum is 67 and p is 9, so 76 % 11 = 10 and the digit is 1.
    int dv = 11 - (p + SomaDecrescente(d, 8)) % 11;
    if (dv == 10) dv = 0;
    if (dv == 11) dv = dd;
    return dv == ValorDigito(d[8]);
}

bool IE_AM(std::string_view d) {
    if (d.size() != 9) return false;
    const int soma = SomaDecrescente(d, 8);
    // Differs from plain Mod11 for a sum of 0: it yields 11, which no digit matches, so nine zeros
    // are refused.
    const int dv = soma < 11 ? 11 - soma : Mod11(soma);
    return dv == ValorDigito(d[8]);
}

bool IE_BA(std::string_view d) {
    if (d.size() != 8 && d.size() != 9) return false;
    const size_t base = d.size() - 2;   // digits before the two check digits
    // The digit that chooses between modulo 10 and 11 is the first of eight, but the second of
    // nine.
    const char teste = d.size() == 8 ? d[0] : d[1];
    const bool modulo10 = std::string_view("0123458").find(teste) != std::string_view::npos;
    auto digito = [&](int soma) { return modulo10 ? Mod10(soma) : Mod11(soma); };
    // The second check digit is computed first, then the first one over the
    // base followed by the second.
    const int dv2 = digito(SomaDecrescente(d, base));
    // Base 123456 uses modulo 10: its sum 77 gives dv2 = 3, then 1234563 sums to 104 and gives dv1
    // = 6. They are written the other way round from the computation, dv1 first: 12345663.
    std::string comDv2(d.substr(0, base));
    comDv2 += Caractere(dv2);
    const int dv1 = digito(SomaDecrescente(comDv2, base + 1));
    return dv1 == ValorDigito(d[base]) && dv2 == ValorDigito(d[base + 1]);
}

bool IE_GO(std::string_view d) {
    if (d.size() != 9) return false;
    const std::string_view prefixo = d.substr(0, 2);
    // Both sides have two characters and d holds only digits, so comparing as text orders them as
    // numbers would.
    if (prefixo != "10" && prefixo != "11" && prefixo != "15" && !(prefixo >= "20" && prefixo <= "29"))
        return false;
    const int64_t base = NumeroDe(d.substr(0, 8));
    const int r = SomaDecrescente(d, 8) % 11;
    int dv;
    if (r == 0)
        dv = 0;
    else if (r == 1)
        dv = (base >= 10103105 && base <= 10119997) ? 1 : 0;
    else
        dv = 11 - r;
    // This one base accepts either digit, so it is answered before the computed dv is compared.
    if (base == 11094402) return d[8] == '0' || d[8] == '1';
    return dv == ValorDigito(d[8]);
}

bool IE_MT(std::string_view d) {
    if (d.size() > 11 || d.empty()) return false;
    // Left zeros bring shorter numbers to 11 places so the weights line up; the size test above
    // keeps 11 - d.size() from wrapping. For example 130000019 sums to 35 after padding, and its
    // digit is 9.
    const std::string s = std::string(11 - d.size(), '0') + std::string(d);
    static constexpr std::array<int, 10> p = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return Mod11(SomaPesos(s, p)) == ValorDigito(s[10]);
}

bool IE_MG(std::string_view d) {
    if (d.size() != 13) return false;
    // First digit: a "0" goes after the 3-digit municipality code; digits are
    // multiplied by 1, 2, 1, 2 ... and the digits of the products are added.
    std::string s(d.substr(0, 3));
    // The extra zero shifts the later digits by one place and so changes which of them are
    // doubled. It serves this sum only; the second one reads d itself.
    s += '0';
    s.append(d.substr(3, 8));
    int soma = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const int p = ValorDigito(s[i]) * (i % 2 == 0 ? 1 : 2);
        // Adds the digits of the product, not the product: 8 x 2 = 16 counts as 1 + 6 = 7.
        soma += p / 10 + p % 10;
    }
    const int dv1 = Mod10(soma);
    static constexpr Pesos13 p2 = {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return dv1 == ValorDigito(d[11]) && Mod11(SomaPesos(d, p2)) == ValorDigito(d[12]);
}

bool IE_PR(std::string_view d) {
    static constexpr std::array<int, 8> p1 = {3, 2, 7, 6, 5, 4, 3, 2};
    static constexpr std::array<int, 9> p2 = {4, 3, 2, 7, 6, 5, 4, 3, 2};
    return d.size() == 10 && Mod11(SomaPesos(d, p1)) == ValorDigito(d[8]) &&
           Mod11(SomaPesos(d, p2)) == ValorDigito(d[9]);
}

bool IE_PE(std::string_view d) {
    // The two sums overlap: the first takes seven digits with weights 8 to 2, the second eight
    // with weights 9 to 2, the first check digit among them.
    if (d.size() == 9)
        return Mod11(SomaDecrescente(d, 7)) == ValorDigito(d[7]) &&
               Mod11(SomaDecrescente(d, 8)) == ValorDigito(d[8]);
    if (d.size() == 14) {   // the earlier 14-digit registration
        static constexpr std::array<int, 13> p = {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2};
        int dv = 11 - SomaPesos(d, p) % 11;
        // Here 10 becomes 0 and 11 becomes 1, whereas Mod11 would give 0 for both.
        if (dv > 9) dv -= 10;
        return dv == ValorDigito(d[13]);
    }
    return false;
}

bool IE_RJ(std::string_view d) {
    static constexpr std::array<int, 7> p = {2, 7, 6, 5, 4, 3, 2};
    return d.size() == 8 && Mod11(SomaPesos(d, p)) == ValorDigito(d[7]);
}

bool IE_RN(std::string_view d) {
    // Both lengths are accepted, and IEProduto10 refuses a size other than the one asked for.
    return d.substr(0, 2) == "20" && (IEProduto10(d, 9) || IEProduto10(d, 10));
}

bool IE_RS(std::string_view d) {
    static constexpr std::array<int, 9> p = {2, 9, 8, 7, 6, 5, 4, 3, 2};
    return d.size() == 10 && Mod11(SomaPesos(d, p)) == ValorDigito(d[9]);
}

bool IE_RO(std::string_view d) {
    auto dvRO = [](int soma) {
        int dv = 11 - soma % 11;
        // As 11 - soma % 11 runs from 1 to 11, the results 10 and 11 become 0 and 1.
        return dv >= 10 ? dv - 10 : dv;
    };
    if (d.size() == 14) {
        static constexpr std::array<int, 13> p = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        return dvRO(SomaPesos(d, p)) == ValorDigito(d[13]);
    }
    if (d.size() == 9) {   // the earlier registration: municipality code + 5 digits
        static constexpr std::array<int, 5> p = {6, 5, 4, 3, 2};
        // Skipping three digits leaves six, and SomaPesos stops after its five weights, so the
        // check digit stays out of the sum.
        return dvRO(SomaPesos(d.substr(3), p)) == ValorDigito(d[8]);
    }
    return false;
}

bool IE_RR(std::string_view d) {
    if (d.size() != 9 || d.substr(0, 2) != "24") return false;
    int soma = 0;
    // Weights rise from 1 to 8 here, and the remainder by 9 is itself the digit, so a number
    // ending in 9 is never valid.
    for (size_t i = 0; i < 8; ++i) soma += ValorDigito(d[i]) * int(i + 1);
    return soma % 9 == ValorDigito(d[8]);
}

bool IE_SP(std::string_view ie) {
    static constexpr std::array<int, 8> p1 = {1, 3, 4, 5, 6, 7, 8, 10};
    // The remainder is used directly, with 10 turned into 0: base 11004249 sums to 164, 164 % 11 =
    // 10, so the ninth digit must be 0.
    auto dvSP = [](int soma) { return soma % 11 % 10; };
    if (!ie.empty() && (ie[0] == 'P' || ie[0] == 'p')) {   // rural producer: P + 12 digits
        const std::string_view d = ie.substr(1);
        // NumeroDe serves as the all-digits test, since text for this state arrives unchecked.
        // Only the ninth digit is verified; the three after it may be any digits.
        return d.size() == 12 && NumeroDe(d) >= 0 && dvSP(SomaPesos(d, p1)) == ValorDigito(d[8]);
    }
    static constexpr std::array<int, 11> p2 = {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    // The first check digit sits in the ninth place, not at the end, and counts in the second sum
    // with weight 4.
    return ie.size() == 12 && NumeroDe(ie) >= 0 && dvSP(SomaPesos(ie, p1)) == ValorDigito(ie[8]) &&
           dvSP(SomaPesos(ie, p2)) == ValorDigito(ie[11]);
}

bool IE_TO(std::string_view d) {
    if (d.size() == 9) return IEMod11(d, 9);
    if (d.size() != 11) return false;
    const std::string_view tipo = d.substr(2, 2);
    if (tipo != "01" && tipo != "02" && tipo != "03" && tipo != "99") return false;
    std::string s(d.substr(0, 2));   // the type digits are left out of the sum
    // Two digits before the type and six after it make the eight summed with weights 9 to 2.
    s.append(d.substr(4, 6));
    return Mod11(SomaDecrescente(s, 8)) == ValorDigito(d[10]);
}

}  // namespace

bool ValidarIE(std::string_view ie, std::string_view uf) {
    if (rtl::UpperCase(ie) == "ISENTO") return true;   // as the NF-e and SPED take it, in any case
    const std::string s = SemSeparadores(ie);
    // d only points into s, so s has to live until the state rule returns.
    const std::string_view d = s;
    // Must come before the digits test, which would refuse the leading "P" of a rural producer.
    // The other rules rely on that test having passed.
    if (uf == "SP") return IE_SP(d);
    if (!rtl::IsDigits(d)) return false;
    if (uf == "AC") return IE_AC(d);
    if (uf == "AL") return IE_AL(d);
    if (uf == "AP") return IE_AP(d);
    if (uf == "AM") return IE_AM(d);
    if (uf == "BA") return IE_BA(d);
    if (uf == "CE" || uf == "ES" || uf == "PB" || uf == "PI" || uf == "SC" || uf == "SE")
        return IEMod11(d, 9);
    if (uf == "DF") return IE_DF(d);
    if (uf == "GO") return IE_GO(d);
    if (uf == "MA") return d.substr(0, 2) == "12" && IEMod11(d, 9);
    if (uf == "MT") return IE_MT(d);
    if (uf == "MS") return (d.substr(0, 2) == "28" || d.substr(0, 2) == "50") && IEMod11(d, 9);
    if (uf == "MG") return IE_MG(d);
    if (uf == "PA") return d.substr(0, 2) == "15" && IEMod11(d, 9);
    if (uf == "PR") return IE_PR(d);
    if (uf == "PE") return IE_PE(d);
    if (uf == "RJ") return IE_RJ(d);
    if (uf == "RN") return IE_RN(d);
    if (uf == "RS") return IE_RS(d);
    if (uf == "RO") return IE_RO(d);
    if (uf == "RR") return IE_RR(d);
    if (uf == "TO") return IE_TO(d);
    // An unknown uf, or one in small letters, ends here.
    return false;
}

}  // namespace rtl
