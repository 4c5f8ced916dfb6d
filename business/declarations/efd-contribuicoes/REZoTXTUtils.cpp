/*
 * Validates tax-file fields against fixed code tables and check-digit rules. The text tables are
 * views into string literals, so they own no memory and stay valid for the whole run. UF, CNPJ and
 * CPF go through one normalising step before they are compared, while genre and municipality are
 * looked up as given. No state changes between calls, so they need no order.
 */
#include "business/declarations/efd-contribuicoes/REZoTXTUtils.h"

#include <algorithm>

#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Strings.h"

namespace quarv::efd {

namespace {
// Must stay in ascending order, because MunicipioValido finds codes by binary search.
constexpr int32_t Municipios[] = {
#include "TabMunicipios.inc"
};

constexpr std::array<std::string_view, 34> CstPisCofins = {
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56",
    "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99", ""};

constexpr std::array<std::string_view, 114> CstIcms = [] {
    std::array<std::string_view, 114> t{};
    constexpr std::string_view codigos =
        "000010020030040041050051060070090"
        "100110120130140141150151160170190"
        "200210220230240241250251260270290"
        "300310320330340341350351360370390"
        "400410420430440441450451460470490"
        "500510520530540541550551560570590"
        "600610620630640641650651660670690"
        "700710720730740741750751760770790"
        "800810820830840841850851860870890"
        "101102103201202203300400500900002015053061";
    t[0] = "";
    // Entry 0 is set apart, hence the shift by one: i = 0 puts "000" in t[1] and i = 112 puts
    // "061" in t[113]. A new code means raising 113 and each 114, the header's included.
    for (size_t i = 0; i < 113; ++i) t[i + 1] = codigos.substr(i * 3, 3);
    return t;
}();

constexpr std::array<std::string_view, 100> Generos = [] {
    std::array<std::string_view, 100> t{};
    constexpr std::string_view d =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839404142434445464748495051525354"
        "5556575859606162636465666768697071727374757677787980818283848586878889909192939495969798"
        "99";
    for (size_t i = 0; i < 100; ++i) t[i] = d.substr(i * 2, 2);
    return t;
}();

// Without ".", "/" and "-", in upper case, trimmed.
std::string Normalizado(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (char c : s)
        if (c != '.' && c != '/' && c != '-') r += c;
    // Trimming comes last, so a space sheltered by a removed sign goes too: "12 -" becomes "12".
    return rtl::Trim(rtl::UpperCase(r));
}

// The two check digits (modulo 11, weights 2 up to PesoMaximo from the right).
bool DigitosVerificadores(std::string_view d, size_t base, int PesoMaximo) {
    using namespace rtl::digitos;
    // Needs base + 2 digits, which SoDigitos has checked. The second sum takes in the first check
    // digit: 12.345.678/0002-76 gives 224 and 236, remainders 4 and 5, so 11 - 4 = 7 and 11 - 5 =
    // 6.
    return DigitoModulo11(d.substr(0, base), PesoMaximo) == ValorDigito(d[base]) &&
           DigitoModulo11(d.substr(0, base + 1), PesoMaximo) == ValorDigito(d[base + 1]);
}

bool SoDigitos(std::string_view s, size_t n) {
    return s.size() == n && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

const std::array<std::string_view, 34> TabCstPis = CstPisCofins;
const std::array<std::string_view, 34> TabCstCofins = CstPisCofins;
const std::array<std::string_view, 114> TabCstIcms = CstIcms;
const std::array<std::string_view, 15> TabCstIpi = {"00", "01", "02", "03", "04", "05", "49", "50",
                                                    "51", "52", "53", "54", "55", "99", ""};
const std::array<std::string_view, 8> TabCstPisCofinsI100 = {"01", "06", "07", "08", "09", "49", "99", ""};
const std::array<std::string_view, 100> TabGenero = Generos;

std::span<const int32_t> TabMunicipios() { return {Municipios, std::size(Municipios)}; }

bool UFValida(std::string_view UF) {
    static constexpr std::string_view ufs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA",
                                               "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI", "RJ", "RN",
                                               "RS", "RO", "RR", "SC", "SP", "SE", "TO", "EX"};
    const std::string n = Normalizado(UF);
    return std::find(std::begin(ufs), std::end(ufs), n) != std::end(ufs);
}

bool CNPJValido(std::string_view CNPJ) {
    if (CNPJ.empty()) return true;
    const std::string d = Normalizado(CNPJ);
    if (!SoDigitos(d, 14) || d == "00000000000000") return false;
    return DigitosVerificadores(d, 12, 9);
}

bool CPFValido(std::string_view CPF) {
    if (CPF.empty()) return true;
    const std::string d = Normalizado(CPF);
    // Repeated digits are refused apart because 111.111.111-11 satisfies both sums: 54 and 65 each
    // leave 10, which gives 1.
    if (!SoDigitos(d, 11) || rtl::digitos::TodosIguais(d)) return false;
    return DigitosVerificadores(d, 9, 11);
}

// Compares exactly, without Normalizado: "07" is found, "7" is not.
bool GeneroValido(std::string_view Genero) {
    return std::find(TabGenero.begin(), TabGenero.end(), Genero) != TabGenero.end();
}

bool MunicipioValido(int64_t Codigo) {
    const auto t = TabMunicipios();
    // Entries are widened to 64 bits for the comparison, so an oversized Codigo is not found
    // rather than cut down to a valid one.
    return std::binary_search(t.begin(), t.end(), Codigo);
}

}  // namespace quarv::efd
