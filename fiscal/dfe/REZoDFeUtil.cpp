/*
 * Builds, checks and takes apart the 44-character access key of fiscal documents, and adds the
 * field validators, municipality lookup, XML cutting and text cleaning that go with it. The key
 * functions bring their input to bare characters first and then read fields by fixed position,
 * with the document model deciding which layout and which kind of issuer apply. Validators answer
 * with a plain result instead of throwing, while some XML and lookup functions raise
 * EREZoDFeException. What lasts from one call to the next is the random generator and the last
 * good issuer, both kept per thread, and one municipality table shared by the threads under a
 * mutex. Text for XML goes through a quick pass first and falls back to a slower one that also
 * handles line breaks and characters outside Latin-1.
 */
#include "fiscal/dfe/REZoDFeUtil.h"

#include <cstring>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <chrono>
#include <iterator>
#include <mutex>
#include <random>

#include "fiscal/dfe/REZoDFe.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnGerador.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Utf8.h"
#include "platform/xml/Signature.h"
#include "platform/xml/Xml.h"

namespace quarv {

namespace {

// ---------------------------------------------------------------------------
// Digit helpers

using namespace rtl::digitos;

// ---------------------------------------------------------------------------
// Tables

constexpr int codigosUFValidos[] = {12, 27, 16, 13, 29, 23, 53, 32, 52, 21, 51, 50, 31, 15,
                                    25, 41, 26, 22, 33, 24, 43, 11, 14, 42, 35, 28, 17, 90, 91};
// Compared as written, so the entries must stay in capitals; "EX" stands beside the states for
// addresses abroad, the same value NormatizarMunicipio writes.
constexpr std::string_view siglasUFValidas[] = {
    "AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA", "PB",
    "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO", "EX"};

// Numeric codes too easy to guess, as integers: the last entry, 123456, is the seven-digit 0123456
// once padded.
constexpr int codigosRejeitados7[] = {0,       1111111, 2222222, 3333333, 4444444, 5555555, 6666666,
                                      7777777, 8888888, 9999999, 1234567, 2345678, 3456789, 4567890,
                                      5678901, 6789012, 7890123, 8901234, 9012345, 123456};
// The eight-digit counterpart, where 1234567 stands for 01234567. CodigoNumericoAceito picks the
// list by the number of digits asked for.
constexpr int codigosRejeitados8[] = {
    0,        11111111, 22222222, 33333333, 44444444, 55555555, 66666666,
    77777777, 88888888, 99999999, 12345678, 23456789, 34567890, 45678901,
    56789012, 67890123, 78901234, 89012345, 90123456, 1234567};

// Codes whose seventh digit does not follow the usual calculation. For 2201919 the weighted sum of
// the first six digits is 19, which would call for a 1, yet the code ends in 9. They are looked up
// before any digit is calculated.
constexpr int municipiosExcecao[] = {2201919, 2202251, 2201988, 2611533, 3117836,
                                     3152131, 4305871, 5203939, 5203962};

// Items of the service list (Complementary Law 116/2003), as ranges.
constexpr std::pair<int, int> itensListaServico[] = {
    {101, 108},   {201, 201},   {302, 305},   {401, 423},   {501, 509},   {601, 605},
    {701, 713},   {716, 722},   {801, 802},   {901, 903},   {1001, 1010}, {1101, 1104},
    {1201, 1217}, {1302, 1305}, {1401, 1413}, {1501, 1518}, {1601, 1601}, {1701, 1706},
    {1708, 1724}, {1801, 1801}, {1901, 1901}, {2001, 2003}, {2101, 2101}, {2201, 2201},
    {2301, 2301}, {2401, 2401}, {2501, 2504}, {2601, 2601}, {2701, 2701}, {2801, 2801},
    {2901, 2901}, {3001, 3001}, {3101, 3101}, {3201, 3201}, {3301, 3301}, {3401, 3401},
    {3501, 3501}, {3601, 3601}, {3701, 3701}, {3801, 3801}, {3901, 3901}, {4001, 4001}};

// Country codes of the central bank's country table.
constexpr int codigosPais[] = {
    9946, 132,  7560, 175,  230,  370,  400,  418,  434,  477,  531,  590,  639,  647,  655,
    698,  728,  736,  779,  809,  9950, 817,  833,  850,  876,  884,  2291, 906,  973,  990,
    981,  1015, 1058, 1082, 1112, 310,  1155, 1198, 1279, 1457, 1414, 1490, 1511, 1546, 1376,
    1538, 7889, 1589, 1600, 1635, 5118, 7412, 1651, 1694, 1732, 1775, 8885, 1830, 1872, 1902,
    1937, 1961, 1988, 1953, 1996, 2003, 2321, 7838, 2356, 2402, 6874, 2445, 2399, 2437, 2470,
    2461, 2453, 2496, 2518, 7544, 2534, 2550, 2593, 8702, 2674, 2712, 1619, 2755, 2810, 2852,
    2895, 2917, 2933, 2976, 3018, 3050, 3093, 3131, 3174, 1504, 3379, 3255, 3298, 3344, 3310,
    3417, 3450, 3514, 3557, 3573, 3611, 3654, 3727, 3697, 3751, 3794, 3832, 3867, 3913, 3999,
    1508, 3964, 4030, 4111, 4200, 4235, 4260, 4278, 4316, 4340, 4383, 4405, 4421, 4456, 4472,
    4499, 4502, 4525, 4553, 4588, 4618, 4642, 4677, 3595, 4723, 4740, 4766, 4774, 4855, 4880,
    4885, 4936, 930,  4995, 4901, 5053, 4944, 4952, 4979, 4985, 5010, 5070, 5088, 5177, 5215,
    5258, 5282, 5312, 5355, 5380, 5428, 5487, 5568, 9970, 5665, 5738, 5754, 5780, 5800, 5452,
    5762, 5860, 5894, 5932, 5991, 6033, 6114, 6076, 9903, 6238, 6254, 6289, 6408, 6475, 6602,
    6700, 6750, 6769, 6858, 6781, 6777, 6904, 6912, 6971, 7102, 7153, 6955, 6980, 6998, 699,
    7005, 7200, 7056, 7285, 7358, 7370, 7315, 7447, 7480, 7501, 7595, 7600, 7641, 7676, 7706,
    7722, 7765, 7803, 7919, 7820, 7951, 8001, 8109, 8052, 8150, 8206, 8230, 8249, 8273, 8281,
    8311, 8338, 8451, 8478, 5517, 8486, 8508, 8583, 8630, 8664, 8737, 8907, 6653, 8958};
// An entry lost or doubled while the table is edited changes the count and stops the build.
static_assert(std::size(codigosPais) == 254);

// Linear search over a fixed array; the order of the tables therefore does not matter.
template <class T, size_t N, class V>
bool Contem(const T (&lista)[N], const V& v) {
    return std::find(std::begin(lista), std::end(lista), v) != std::end(lista);
}

// Draws for the random numeric code; one generator per thread.
std::mt19937& Gerador() {
    // Seeded once, at the thread's first draw. Being thread_local, it needs no lock even though
    // drawing changes its state.
    thread_local std::mt19937 g{std::random_device{}()};
    return g;
}

// Writes n zero-padded on the left into a field of the given width; a value
// with more digits keeps its leftmost ones.
void AcrescentarCampo(std::string& destino, int64_t n, size_t largura) {
    // A negative number is written as zeros, since a minus sign would break the fixed layout of
    // the key.
    std::string s = std::to_string(n < 0 ? 0 : n);
    if (s.size() < largura) s.insert(0, largura - s.size(), '0');
    // Exactly largura characters are added whatever the value: 7 in a width of 3 gives "007", and
    // 1234567890 in a width of 9 gives "123456789". The later fields keep their positions because
    // of this.
    destino.append(s, 0, largura);
}

}  // namespace

// ---------------------------------------------------------------------------
// Access key


std::string MontarChaveAcesso(int cUF, rtl::TDateTime dataEmissao, std::string_view CNPJouCPF,
                              int serie, int numero, int tpEmis, int codigo, int modelo,
                              int siteAutorizador) {
    // Both 0 and -1 ask for a random code, drawn so that it differs from numero. A value below -1
    // is the way to get a field of zeros: -2 ends up as "00000000".
    if (codigo == -1 || codigo == 0)
        codigo = GerarCodigoAleatorio(numero, 8);
    else if (codigo < -1)
        codigo = 0;
    int ano = 0, mes = 0, dia = 0;
    rtl::DecodeDate(dataEmissao, ano, mes, dia);
    std::string chave;
    chave.reserve(44);
    AcrescentarCampo(chave, cUF, 2);
    // Two digits of the year and two of the month: an issue date in March 2024 gives "2403".
    AcrescentarCampo(chave, ano % 100, 2);
    AcrescentarCampo(chave, mes, 2);
    std::string doc = rtl::CaracteresCPFCNPJ(CNPJouCPF);
    // A CPF has 11 digits and the field 14, so it gets three zeros in front and starts at position
    // 10 of the key. CNPJCPFDosDigitos counts on that place.
    if (doc.size() < 14) doc.insert(0, 14 - doc.size(), '0');
    chave.append(doc, 0, 14);
    AcrescentarCampo(chave, modelo, 2);
    AcrescentarCampo(chave, serie, 3);
    AcrescentarCampo(chave, numero, 9);
    AcrescentarCampo(chave, tpEmis, 1);
    // Both branches add eight characters: the whole code, or one digit for the authorizing site
    // and seven for the code. So the key has 43 characters at this point: 2 + 4 + 14 + 2 + 3 + 9 +
    // 1 + 8.
    if (siteAutorizador == -1) {
        AcrescentarCampo(chave, codigo, 8);
    } else {
        AcrescentarCampo(chave, siteAutorizador, 1);
        AcrescentarCampo(chave, codigo, 7);
    }
    // Must come last, because the check digit covers the 43 characters before it.
    chave += Caractere(DigitoModulo11(chave));
    return chave;
}

// The extractors below take a bare key as well as an Id because they start here. The prefix has to
// be cut before the characters are filtered: a key may hold letters of an alphanumeric CNPJ, so
// letters cannot simply be thrown away. Text without a digit is treated as empty.
std::string CaracteresChave(std::string_view chave) {
    // A key begins with its state's digits: what comes before them is an
    // Id's prefix ("NFe", "CTe", "MDFe").
    const size_t inicio = chave.find_first_of("0123456789");
    return rtl::CaracteresCPFCNPJ(inicio == std::string_view::npos ? std::string_view() : chave.substr(inicio));
}

namespace {
std::string CaracteresDaChave(std::string_view chave) { return CaracteresChave(chave); }
// The form of the characters of a key (44) or of one without its check
// digit (43): letters only where an alphanumeric CNPJ's base stands.
bool FormaDaChave(std::string_view d) {
    // Indexes 6 to 17 are the first twelve characters of the CNPJ; its two check digits, at 18 and
    // 19, must be digits like the rest. An empty text passes, so the callers test the length
    // themselves.
    for (size_t i = 0; i < d.size(); ++i)
        if (!(i >= 6 && i < 18 ? rtl::digitos::EhCaractereCNPJ(d[i]) : rtl::digitos::EhDigito(d[i]))) return false;
    return true;
}
}  // namespace

// Takes a key without its check digit. On false, digito keeps the value the caller gave it.
bool CalcularDigitoChave(std::string_view texto, int& digito) {
    // Weights 2 to 9 from the rightmost character ("4329876543298765432..."),
    // a letter worth its code less 48 as the alphanumeric CNPJ's rule has it.
    const std::string d = CaracteresDaChave(texto);
    // Exactly 43 characters are accepted, so a complete key of 44 is refused here rather than
    // having its last digit counted in.
    if (d.size() != 43 || !FormaDaChave(d)) return false;
    digito = DigitoModulo11(d);
    return true;
}

namespace {
// Declared ahead because ValidarChaveAcesso needs it before its definition further down; both
// belong to the same unnamed namespace.
std::string_view CNPJCPFDosDigitos(std::string_view d);
}  // namespace

// Checks in turn the form, the length, the check digit of the key, the state, the month and the
// issuer's own check digits. The later steps read by position and rely on the length test before
// them.
bool ValidarChaveAcesso(std::string_view chave) {
    // A key already made of its 44 digits is checked as it stands.
    std::string digitos;
    std::string_view v = chave;
    // The usual key, 44 digits and nothing else, is read in place without a copy. Anything else,
    // such as an Id with its prefix or a key with letters, is first filtered into digitos.
    if (chave.size() != 44 || !rtl::IsDigits(chave)) {
        digitos = CaracteresDaChave(chave);
        // v now looks into digitos, which is declared outside the block so that it lives as long
        // as v does.
        v = digitos;
        if (!FormaDaChave(v)) return false;
    }
    if (v.size() != 44) return false;
    const std::string_view d = v;
    // The length was tested just before, so index 43 exists and is the check digit.
    if (DigitoModulo11(v.substr(0, 43)) != ValorDigito(d[43])) return false;
    if (!ValidarCodigoUF(ParteNumerica(v, 1, 2))) return false;
    // Characters 3 to 6 hold year and month as YYMM.
    if (!ValidarAnoMes(v.substr(2, 4))) return false;
    // Eleven characters for a CPF or fourteen for a CNPJ; which of them the key holds depends on
    // model, series and emission type.
    const std::string_view doc = CNPJCPFDosDigitos(v);
    // The keys of one document mostly share their issuer: the last issuer
    // found right is not checked again.
    thread_local char ultimoCerto[14];
    // Zero means that no issuer was found right yet on this thread. The length is compared along
    // with the characters, so a CPF is not taken for the beginning of a remembered CNPJ.
    thread_local size_t tamanhoUltimoCerto = 0;
    if (!doc.empty() && doc.size() == tamanhoUltimoCerto && std::memcmp(doc.data(), ultimoCerto, doc.size()) == 0) return true;
    // A CPF has nine base digits and a CNPJ twelve, each followed by two check digits, hence the
    // different arguments.
    const bool certo =
        doc.size() == 11 ? DigitosDocumentoCorretos(doc, 9, 11) : DigitosDocumentoCorretos(doc, 12, 9, true);
    // Only an issuer that passed is remembered; a wrong one is calculated again at each call and
    // cannot slip in through the shortcut.
    if (certo && doc.size() <= sizeof ultimoCerto) {
        std::memcpy(ultimoCerto, doc.data(), doc.size());
        tamanhoUltimoCerto = doc.size();
    }
    return certo;
}

// Groups the characters by four for printing: a full key becomes eleven groups, 54 characters with
// the ten blanks. With another length the last group is simply shorter, as nothing is validated
// here.
std::string FormatarChaveAcesso(std::string_view chave) {
    const std::string d = CaracteresDaChave(chave);
    std::string r;
    r.reserve(d.size() + d.size() / 4);
    for (size_t i = 0; i < d.size(); i += 4) {
        if (i) r += ' ';
        r.append(d, i, 4);
    }
    return r;
}

// The state's code is the first field; ParteNumerica counts positions from 1, unlike substr.
int ExtrairUFChave(std::string_view chave) {
    return ParteNumerica(CaracteresDaChave(chave), 1, 2);
}

std::string ExtrairModeloChave(std::string_view chave) {
    const std::string d = CaracteresDaChave(chave);
    // Index 20 is position 21 of the key. A text of 20 characters or fewer has no model and gives
    // "".
    return d.size() > 20 ? d.substr(20, 2) : std::string();
}

int ExtrairSerieChave(std::string_view chave) {
    const std::string d = CaracteresDaChave(chave);
    // Model 59 uses another layout: positions 23 to 31 hold nine digits where the other models
    // have three for the series. The extractors for number, emission type and code follow the same
    // split.
    return ExtrairModeloChave(d) == "59" ? ParteNumerica(d, 23, 9) : ParteNumerica(d, 23, 3);
}

int ExtrairNumeroChave(std::string_view chave) {
    const std::string d = CaracteresDaChave(chave);
    // In model 59 the number has six digits at 32 to 37; otherwise it has nine at 26 to 34.
    return ExtrairModeloChave(d) == "59" ? ParteNumerica(d, 32, 6) : ParteNumerica(d, 26, 9);
}

int ExtrairTipoEmissaoChave(std::string_view chave) {
    const std::string d = CaracteresDaChave(chave);
    // Position 35 falls inside the number in model 59, which has no emission type, so 0 is
    // returned instead of a stray digit.
    return ExtrairModeloChave(d) == "59" ? 0 : ParteNumerica(d, 35, 1);
}

int ExtrairCodigoNumericoChave(std::string_view chave) {
    const std::string d = CaracteresDaChave(chave);
    const std::string modelo = ExtrairModeloChave(d);
    // The six digits at 38 to 43 come right before the check digit, which closes the model 59
    // layout at 44.
    if (modelo == "59") return ParteNumerica(d, 38, 6);
    // For these models position 36 is the authorizing site's digit, as MontarChaveAcesso writes it
    // when siteAutorizador is given; the code is then the seven digits from 37.
    if (modelo == "62" || modelo == "66" || modelo == "99") return ParteNumerica(d, 37, 7);
    return ParteNumerica(d, 36, 8);
}

int ExtrairDigitoChave(std::string_view chave) {
    const std::string d = CaracteresDaChave(chave);
    // Takes the last character whatever the length and does not calculate it: for a key of 43
    // characters this is the end of the numeric code, not a check digit.
    return d.empty() ? 0 : ValorDigito(d.back());
}

namespace {

// The issuer's CNPJ or CPF within the digits of a key, by the model, series
// and emission-type rules.
std::string_view CNPJCPFDosDigitos(std::string_view d) {
    // Positions count from 1, as in ParteNumerica. A start beyond the end gives an empty view,
    // because substr would throw there on a short key.
    auto parte = [&](size_t pos1, size_t n) {
        return pos1 - 1 < d.size() ? d.substr(pos1 - 1, n) : std::string_view();
    };
    // The CPF is the right-hand part of the same field: positions 10 to 20 within 7 to 20, after
    // the three zeros of padding.
    const std::string_view cpf = parte(10, 11), cnpj = parte(7, 14), modelo = parte(21, 2);
    const int tpEmis = ParteNumerica(d, 35, 1);
    const int serie = ParteNumerica(d, 23, 3);
    if (modelo == "55" || modelo == "65") {
        // With emission type 3 the series does not decide; the digit at position 30 does, and a 2
        // there means a CPF.
        if (tpEmis == 3) return parte(30, 1) == "2" ? cpf : cnpj;
        // Series 910 to 969 belong to issuers identified by CPF: series 920 reads positions 10 to
        // 20, series 1 reads 7 to 20. Model 58 below starts its range at 920.
        return (serie >= 910 && serie <= 969) ? cpf : cnpj;
    }
    if (modelo == "57") return tpEmis == 3 ? cpf : cnpj;
    if (modelo == "58") return (serie >= 920 && serie <= 969) ? cpf : cnpj;
    return cnpj;
}

}  // namespace

std::string ExtrairCNPJCPFChave(std::string_view chave) {
    // The helper returns a view into a temporary string, so the copy has to be made within this
    // same expression.
    return std::string(CNPJCPFDosDigitos(CaracteresDaChave(chave)));
}

// Refuses a code equal to the document's number, and the listed sequences when the code has seven
// or eight digits. With other widths only the first rule applies.
bool CodigoNumericoAceito(int codigo, int numero, int digitos) {
    if (codigo == numero) return false;
    if (digitos == 8) return !Contem(codigosRejeitados8, codigo);
    if (digitos == 7) return !Contem(codigosRejeitados7, codigo);
    return true;
}

int GerarCodigoAleatorio(int numero, int digitos) {
    // Nine digits are the most that fit: 10^9 is still within a 32-bit int, while 10^10 is not.
    digitos = std::clamp(digitos, 1, 9);
    int limite = 1;
    for (int i = 0; i < digitos; ++i) limite *= 10;
    // Uniform in [0, 10^digitos - 1).
    std::uniform_int_distribution<int> dist(0, std::max(0, limite - 2));
    int codigo;
    // Draws again until a code is accepted. Even with one digit there are nine candidates, 0 to 8,
    // and at most one is refused, so the loop has something to find.
    do {
        codigo = dist(Gerador());
    } while (!CodigoNumericoAceito(codigo, numero, digitos));
    return codigo;
}

// ---------------------------------------------------------------------------
// Validators

bool ValidarCodigoUF(int codigo) {
    // A table indexed by code, built at compile time, so the check costs one access instead of a
    // search.
    static constexpr auto validos = [] {
        std::array<bool, 100> t{};
        for (int c : codigosUFValidos) t[static_cast<size_t>(c)] = true;
        return t;
    }();
    // The range is tested before the index is used; a negative or three-digit code never reaches
    // the array.
    return codigo >= 0 && codigo < 100 && validos[static_cast<size_t>(codigo)];
}

// Exact comparison: "SP" is accepted, "sp" is not.
bool ValidarUF(std::string_view uf) { return Contem(siglasUFValidas, uf); }

namespace {

// Weights 1, 2, 1, 2, 1, 2 from the left, with the digits of a two-digit product added together.
// For 355030 the terms are 3, 1 (from 10), 5, 0, 3 and 0, sum 12, and the code ends in 8. Needs at
// least six characters and ignores what follows them, so a full code can be passed.
int DigitoMunicipio(std::string_view seis) {
    int soma = 0;
    for (size_t i = 0; i < 6; ++i) {
        const int p = ValorDigito(seis[i]) * (i % 2 == 0 ? 1 : 2);
        soma += p >= 10 ? p / 10 + p % 10 : p;
    }
    return Mod10(soma);
}

// Finds an exception by its first six digits. The pointer goes into a constant table and stays
// valid; null means the ordinary digit rule applies.
const int* ExcecaoMunicipio(std::string_view seis) {
    for (const int& c : municipiosExcecao)
        if (std::to_string(c).compare(0, 6, seis) == 0) return &c;
    return nullptr;
}

// The first two digits must be a state and the next four must not be all zeros. Callers make sure
// that six characters are there.
bool ParteMunicipioValida(std::string_view s) {
    return ValidarCodigoUF(static_cast<int>(NumeroDe(s.substr(0, 2)))) &&
           s.substr(2, 4) != "0000";
}

}  // namespace

bool ValidarCodigoMunicipio(int codigo) {
    // The code for places abroad. It has to be let through first, because 99 is not a state code
    // and the tests below would refuse it.
    if (codigo == 9999999) return true;
    if (codigo < 1000000 || codigo > 9999999) return false;
    const std::string s = std::to_string(codigo);
    // An exception is accepted only in its listed form: 2201919 passes, while 2201911, which fits
    // the ordinary calculation, is refused.
    if (const int* excecao = ExcecaoMunicipio(s.substr(0, 6))) return *excecao == codigo;
    if (!ParteMunicipioValida(s)) return false;
    return DigitoMunicipio(s) == ValorDigito(s[6]);
}

// Turns the first six digits into a full seven-digit code: "355030" gives "3550308". A seventh
// digit in the input is replaced by the calculated one, so a mistyped one is corrected rather than
// reported.
std::string CompletarCodigoMunicipio(std::string_view codigo) {
    if (codigo == "9999999") return std::string(codigo);
    // The listed exceptions come before the calculation, which would give them a different last
    // digit. The length is tested first so that substr gets six characters.
    if (codigo.size() >= 6 && NumeroDe(codigo.substr(0, 6)) >= 0) {
        if (const int* excecao = ExcecaoMunicipio(codigo.substr(0, 6)))
            return std::to_string(*excecao);
    }
    // Failure is reported as this text in place of a code, not by an exception; callers must
    // compare before they use the result as a number.
    if (codigo.size() <= 5 || NumeroDe(codigo.substr(0, 6)) < 0 || !ParteMunicipioValida(codigo))
        return "Codigo Invalido";
    return std::string(codigo.substr(0, 6)) + Caractere(DigitoMunicipio(codigo));
}


// ---------------------------------------------------------------------------
// GTIN

bool ValidarGTIN(std::string_view gtin) {
    const size_t n = gtin.size();
    // GTINs exist in these four lengths only; others fail before any digit is read.
    if ((n != 8 && n != 12 && n != 13 && n != 14) || !rtl::IsDigits(gtin)) return false;
    // Weights 3, 1, 3 ... from the digit next to the check digit.
    int soma = 0;
    // Counting from the right gives the four lengths one rule. For 12345670 the digits 7, 6, 5, 4,
    // 3, 2, 1 give 21 + 6 + 15 + 4 + 9 + 2 + 3 = 60, a multiple of ten, so the check digit is 0.
    for (size_t i = 0; i + 1 < n; ++i) soma += ValorDigito(gtin[n - 2 - i]) * (i % 2 == 0 ? 3 : 1);
    return Mod10(soma) == ValorDigito(gtin[n - 1]);
}

namespace {

// GS1 prefixes assigned to member organisations (GTIN-13 form, first three
// digits), as published by GS1; the restricted-circulation (020-029, 040-049,
// 200-299), coupon and refund (980-999) and demonstration (952) ranges and the
// unassigned numbers are left out.
constexpr std::pair<int, int> prefixosGS1[] = {
    {0, 19},    {30, 39},   {60, 139},  {300, 379}, {380, 380}, {383, 383}, {385, 385},
    {387, 387}, {389, 390}, {400, 440}, {450, 459}, {460, 469}, {470, 471}, {474, 489},
    {490, 499}, {500, 509}, {520, 521}, {528, 531}, {535, 535}, {539, 539}, {540, 549},
    {560, 560}, {569, 569}, {570, 579}, {590, 590}, {594, 594}, {599, 599}, {600, 601},
    {603, 609}, {611, 613}, {615, 632}, {640, 649}, {680, 681}, {690, 709}, {729, 729},
    {730, 746}, {750, 750}, {754, 755}, {759, 759}, {760, 771}, {773, 773}, {775, 775},
    {777, 780}, {784, 784}, {786, 786}, {789, 790}, {800, 839}, {840, 850}, {858, 860},
    {865, 865}, {867, 881}, {883, 885}, {888, 888}, {890, 890}, {893, 894}, {896, 896},
    {899, 919}, {930, 951}, {955, 955}, {958, 958}, {960, 969}, {977, 979}};

}  // namespace

// Brings each length to the 13-digit form and looks its first three digits up in the table. The
// check digit is not tested here; that is ValidarGTIN's part.
bool ValidarPrefixoGTIN(std::string_view gtin) {
    if (!rtl::IsDigits(gtin)) return false;
    std::string g13;
    switch (gtin.size()) {
        case 8:
            // GTIN-8 numbers beginning with 0 or 2 are restricted circulation.
            if (gtin[0] == '0' || gtin[0] == '2') return false;
            // Not padded with zeros: a GTIN-8 carries its prefix in its own first three digits, so
            // 78912342 is looked up as 789.
            g13 = std::string(gtin);
            break;
        // A 12-digit number is a 13-digit one with a leading zero left out: 012345678905 is looked
        // up as 001.
        case 12: g13 = "0" + std::string(gtin); break;
        case 13: g13 = std::string(gtin); break;
        // The first digit of a GTIN-14 tells the packaging level and is not part of the prefix, so
        // it is dropped.
        case 14: g13 = std::string(gtin.substr(1)); break;
        default: return false;
    }
    // Prefixes are compared as numbers, which is why the table can begin at 0 for 000.
    const int prefixo = static_cast<int>(NumeroDe(std::string_view(g13).substr(0, 3)));
    for (auto [de, ate] : prefixosGS1)
        if (prefixo >= de && prefixo <= ate) return true;
    return false;
}

// ---------------------------------------------------------------------------
// Other field validators

bool ValidarAnoMes(std::string_view anoMes) {
    // Expects YYMM. Only the month is limited, to 01 to 12; two digits can be any year.
    if (anoMes.size() != 4 || !rtl::IsDigits(anoMes)) return false;
    const int64_t mes = NumeroDe(anoMes.substr(2));
    return mes >= 1 && mes <= 12;
}

bool EhNumerico(std::string_view texto) { return rtl::IsDigits(texto); }

namespace {
int AnoAtual2Digitos() { return rtl::YearOf(rtl::Now()) % 100; }
// |a - b| between two-digit years, across the turn of the century.
int DistanciaAnos(int a, int b) {
    // The shorter way round a circle of 100 years: for 99 and 01 the difference is 98, and 100 -
    // 98 gives 2.
    const int d = std::abs(a - b) % 100;
    return std::min(d, 100 - d);
}
}  // namespace

bool ValidarNumeroRE(std::string_view nRE) {
    // No number, or twelve zeros, counts as "not informed" and is accepted.
    if (nRE.empty() || nRE == "000000000000") return true;
    if (nRE.size() != 12 || !rtl::IsDigits(nRE)) return false;
    // The first two digits are a year that may differ by one at most from the current one, so the
    // same number can pass today and fail in a later year.
    if (DistanciaAnos(static_cast<int>(NumeroDe(nRE.substr(0, 2))), AnoAtual2Digitos()) > 1)
        return false;
    // The last three digits are a sequence within the registration; 000 is the one value refused.
    const int64_t seq = NumeroDe(nRE.substr(9, 3));
    return seq >= 1 && seq <= 999;
}

bool ValidarNumeroDrawback(std::string_view nDraw) {
    std::string d = rtl::SomenteNumeros(nDraw);
    // The 11-digit form writes the year with four digits. Dropping the first two leaves the
    // 9-digit form, so 20240012345 is handled as 240012345.
    if (d.size() == 11) d.erase(0, 2);
    if (d.size() != 9) return false;
    // Up to two years away from the current year, in either direction, against one year in
    // ValidarNumeroRE.
    if (DistanciaAnos(static_cast<int>(NumeroDe(d.substr(0, 2))), AnoAtual2Digitos()) > 2)
        return false;
    // The ninth digit checks the eight before it, the two-digit year included.
    return DigitoModulo11(std::string_view(d).substr(0, 8)) == ValorDigito(d[8]);
}

bool ValidarNumeroRECOPI(std::string_view nRECOPI) {
    if (nRECOPI.size() != 20 || !rtl::IsDigits(nRECOPI)) return false;
    // Weights 1 .. n from the right.
    auto digito = [&](size_t n) {
        // Sums over the first n digits with the weight growing leftwards: the digit next to the
        // check digit counts once, the one before it twice.
        int soma = 0;
        for (size_t i = 0; i < n; ++i) soma += ValorDigito(nRECOPI[n - 1 - i]) * int(i + 1);
        return Mod11(soma);
    };
    // Two check digits in a chain: the first covers 18 digits, the second covers those and the
    // first check digit, 19 in all.
    return digito(18) == ValorDigito(nRECOPI[18]) && digito(19) == ValorDigito(nRECOPI[19]);
}

bool ValidarNVE(std::string_view nve) {
    auto letra = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // Two letters in either case and four digits, such as "AB0001". The length is tested first, so
    // the indexes exist.
    return nve.size() == 6 && letra(nve[0]) && letra(nve[1]) && rtl::IsDigits(nve.substr(2));
}

// An item is written as one number, its group times 100 plus its position: item 14.01 is 1401.
// Gaps between the ranges, such as 301 or 714 and 715, are refused.
bool ValidarItemListaServico(int item) {
    for (auto [de, ate] : itensListaServico)
        if (item >= de && item <= ate) return true;
    return false;
}

// Three answers: 1 for a code in the table, 0 for one outside it whose last digit still fits the
// calculation, and -1 for neither. A test for non-zero would mix up the first and the last.
int ValidarCodigoPais(int codigo) {
    const int c = std::abs(codigo) % 10000;   // the last four digits
    if (Contem(codigosPais, c)) return 1;
    const int d1 = c / 1000, d2 = c / 100 % 10, d3 = c / 10 % 10, d4 = c % 10;
    return Mod11(d1 * 4 + d2 * 3 + d3 * 2) == d4 ? 0 : -1;
}

bool ValidarModeloNotaReferenciada(int modelo, double versao) {
    // Model 1 is accepted in every layout version, model 2 from version 4.00 on.
    return modelo == 1 || (modelo == 2 && versao >= 4.00);
}

bool ValidarSUFRAMA(std::string_view suframa) {
    const std::string d = rtl::SomenteNumeros(suframa);
    // Nine digits are needed once punctuation is gone; the ninth is the check digit of the first
    // eight.
    if (d.size() < 9) return false;
    static constexpr std::array<int, 8> p = {9, 8, 7, 6, 5, 4, 3, 2};
    // Modulus 11 with weights 9 down to 2. Remainders 0 and 1 would give 11 and 10, which are not
    // single digits, so both become 0.
    int dv = 11 - SomaPesos(d, p) % 11;
    if (dv > 9) dv = 0;
    return dv == ValorDigito(d[8]);
}

bool ValidarSuframa(std::string_view suframa) {
    if (rtl::SomenteNumeros(suframa).size() < 9 || suframa.size() < 9) return false;
    int soma = 0;
    for (int i = 0; i < 9; ++i) {
        const char c = suframa[static_cast<size_t>(i)];
        if (c < '0' || c > '9') return false;
        soma += (c - '0') * (9 - i);
    }
    int dv = 11 - soma % 11;
    if (dv >= 10) dv = 0;
    return suframa[8] - '0' == dv;
}

// ---------------------------------------------------------------------------
// Municipalities

namespace {

// Guards the one table that ObterTabelaIBGE hands out. Created at first use, which C++ makes once
// even when threads arrive together.
std::mutex& MutexIBGE() {
    static std::mutex m;
    return m;
}

// Makes names comparable without regard to case, accents or outer blanks: " São Paulo" and "SAO
// PAULO" come out equal.
std::string NomeComparavel(std::string_view nome) {
    return rtl::UpperCase(rtl::RemoveAccents(rtl::Trim(nome)));
}

}  // namespace

void NormatizarMunicipio(int& cMun, std::string& xMun, std::string& UF, bool estrangeiro, bool completar,
                         std::string_view pasta) {
    // The three values for an address abroad replace what the caller passed, even when completar
    // is false.
    if (estrangeiro) {
        cMun = 9999999;
        xMun = "EXTERIOR";
        UF = "EX";
    }
    if (!completar) return;
    // Fills whichever half is missing, the code from name and state or the name from the code. An
    // address abroad matches neither branch and stays as set above.
    if (cMun == 0 && xMun != "EXTERIOR") {
        // Stays 0 when the name is unknown or the table cannot be read; this direction does not
        // throw.
        cMun = BuscarCodigoMunicipio(xMun, UF, pasta);
    } else if (xMun.empty() && cMun != 9999999) {
        // Here a failed read does throw, as lancarErro is true. A code that is not in the table
        // leaves name and state empty.
        BuscarMunicipioPorCodigo(cMun, xMun, UF, pasta, true);
    }
}

// The name of the file in use, or a default while none is set. ObterTabelaIBGE uses it to change
// the folder and keep the name.
std::string TREZoIBGE::NomeArquivoCache() const {
    const std::string nome = rtl::ExtractFileName(FArquivo);
    return nome.empty() ? std::string("REZoIBGE.txt") : nome;
}

void TREZoIBGE::SetArquivo(std::string arquivo) {
    // The same path does not cause another read, which makes it cheap to call this before each
    // lookup. A file changed on disk under the same path is therefore not noticed.
    if (arquivo.empty() || arquivo == FArquivo) return;
    FArquivo = std::move(arquivo);
    Carregar();
}

void TREZoIBGE::Carregar() {
    // Emptied before the file is looked for, so a missing file leaves an empty table rather than
    // the municipalities of the previous one.
    FMunicipios.clear();
    if (!rtl::FileExists(FArquivo)) return;
    const std::string texto = rtl::ReadFileBytes(FArquivo);
    size_t ini = 0;
    while (ini < texto.size()) {
        size_t fim = texto.find('\n', ini);
        // The last line may lack its line break; the end of the text then closes it.
        if (fim == std::string::npos) fim = texto.size();
        std::string_view linha(texto.data() + ini, fim - ini);
        ini = fim + 1;
        // Files with CR LF line ends would otherwise carry the CR into the state.
        if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        const size_t p1 = linha.find(';');
        // Each line is code;name;state, as in "3550308;São Paulo;SP". When the first semicolon is
        // missing, p2 takes the same npos, so one test drops every incomplete line.
        const size_t p2 = p1 == std::string_view::npos ? p1 : linha.find(';', p1 + 1);
        if (p2 == std::string_view::npos) continue;
        const int64_t codigo = NumeroDe(rtl::Trim(linha.substr(0, p1)));
        // A heading or a damaged line has no usable code and is skipped without stopping the load.
        if (codigo <= 0 || codigo > 9999999) continue;
        FMunicipios.push_back({static_cast<int>(codigo), rtl::Trim(linha.substr(p1 + 1, p2 - p1 - 1)),
                               rtl::Trim(linha.substr(p2 + 1))});
    }
}

// Returns copies, so the result stays valid after the table is loaded again from another folder.
std::vector<TREZoIBGE::TMunicipio> TREZoIBGE::BuscarPorCodigo(int codigo) const {
    std::vector<TMunicipio> r;
    for (const auto& m : FMunicipios)
        if (m.Codigo == codigo) r.push_back(m);
    return r;
}

int TREZoIBGE::BuscarCodigoPorNome(std::string_view nome, std::string_view uf) const {
    const std::string procurado = NomeComparavel(nome);
    // The state is compared first, which spares the costlier name comparison for the other states.
    // Names repeat between states, so both must match; 0 means not found.
    for (const auto& m : FMunicipios)
        if (rtl::SameText(m.UF, rtl::Trim(uf)) && NomeComparavel(m.Nome) == procurado) return m.Codigo;
    return 0;
}

// One table serves the whole process and is reloaded when the folder changes. Callers must hold
// MutexIBGE for as long as they use the reference, since another thread could otherwise reload it
// underneath them; both lookups below do so.
TREZoIBGE& ObterTabelaIBGE(std::string_view pasta) {
    static TREZoIBGE tabela;
    // An empty folder stands for the program's own.
    std::string p = pasta.empty() ? os::GetSpecialFolder(os::TSpecialFolder::Program) : std::string(pasta);
    tabela.SetArquivo(rtl::IncludeTrailingPathDelimiter(p) + tabela.NomeArquivoCache());
    return tabela;
}

void BuscarMunicipioPorCodigo(int codigo, std::string& nome, std::string& uf, std::string_view pasta,
                              bool lancarErro) {
    // Cleared first, so that an unknown code or a failed read cannot leave the caller's old values
    // in place.
    nome.clear();
    uf.clear();
    // Dividing by 100000 leaves the state: 3550308 gives 35. A code such as 9999999 gives 99 and
    // returns here without loading the table.
    if (!ValidarCodigoUF(codigo / 100000)) return;
    try {
        std::lock_guard<std::mutex> trava(MutexIBGE());
        const auto achados = ObterTabelaIBGE(pasta).BuscarPorCodigo(codigo);
        if (!achados.empty()) {
            nome = achados.front().Nome;
            uf = achados.front().UF;
        }
    } catch (const std::exception& e) {
        // The caller chooses between an error of the library's own type and a silent, empty
        // result.
        if (lancarErro) throw EREZoDFeException(e.what());
    }
}

int BuscarCodigoMunicipio(std::string_view nome, std::string_view uf, std::string_view pasta) {
    try {
        std::lock_guard<std::mutex> trava(MutexIBGE());
        return ObterTabelaIBGE(pasta).BuscarCodigoPorNome(nome, uf);
    } catch (const std::exception&) {
        // A read error gives the same 0 as an unknown name; callers cannot tell them apart.
        return 0;
    }
}

// ---------------------------------------------------------------------------
// XML and signing

std::string MontarModeloAssinatura(std::string_view URI, bool incluirX509,
                                   std::string_view atributosSignature,
                                   std::string_view atributosSignatureValue,
                                   TSSLDgst algoritmoDigest) {
    // SHA-256 and SHA-512 as asked; every other digest signs with SHA-1.
    const xml::TAlgoritmoDigest digest = algoritmoDigest == dgstSHA256   ? xml::TAlgoritmoDigest::SHA256
                                         : algoritmoDigest == dgstSHA512 ? xml::TAlgoritmoDigest::SHA512
                                                                         : xml::TAlgoritmoDigest::SHA1;
    return xml::ModeloAssinatura(URI, incluirX509, atributosSignature, atributosSignatureValue, digest);
}

namespace {

// The content's XML declaration (with what precedes it), or "" when it has none.
std::string_view DeclaracaoXml(std::string_view xml) {
    // Skips blanks and the bytes of a UTF-8 byte order mark in front of the declaration.
    const size_t ini = xml.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (ini == std::string_view::npos || xml.compare(ini, 5, "<?xml") != 0) return {};
    const size_t fim = xml.find("?>", ini);
    // Starts at 0 and not at ini, so a caller that removes this many characters also removes what
    // came before the declaration.
    return fim == std::string_view::npos ? std::string_view{} : xml.substr(0, fim + 2);
}

bool DeclaraUTF8(std::string_view declaracao) {
    // Lowered first, because the encoding's name may be written in either case; both kinds of
    // quotes are valid XML.
    const std::string d = rtl::LowerCase(declaracao);
    return d.find("encoding=\"utf-8\"") != std::string::npos || d.find("encoding='utf-8'") != std::string::npos;
}

}  // namespace

// Writes an existing signature's values back into XML. It starts from the signature template and
// fills its empty elements; nothing is calculated or signed here.
std::string AssinaturaParaXml(const TSignature& s) {
    std::string t = xml::ModeloAssinatura(s.URI, true, {}, {}, xml::TAlgoritmoDigest::SHA1);
    auto preencher = [&t](std::string_view tag, const std::string& valor) {
        const std::string vazio = "<" + std::string(tag) + "></" + std::string(tag) + ">";
        // Looks for the empty pair, as in "<DigestValue></DigestValue>", and replaces its first
        // occurrence. A template without that pair is left as it is.
        const size_t p = t.find(vazio);
        if (p != std::string::npos)
            t.replace(p, vazio.size(),
                      "<" + std::string(tag) + ">" + xml::EscapeText(valor) + "</" + std::string(tag) + ">");
    };
    preencher("DigestValue", s.DigestValue);
    preencher("SignatureValue", s.SignatureValue);
    preencher("X509Certificate", s.X509Certificate);
    return t;
}

// Returns the text with a UTF-8 declaration in front, replacing one that names another encoding or
// none. Only the declaration changes: the bytes are not converted, so the text must be UTF-8
// already.
std::string ComDeclaracaoUTF8(std::string_view xml) {
    const std::string_view declaracao = DeclaracaoXml(xml);
    if (DeclaraUTF8(declaracao)) return std::string(xml);
    std::string r = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    r.append(xml.substr(declaracao.size()));
    return r;
}

// Splits a text with several documents one after the other. Each piece ends at fecho, or at the
// end of the envelope around it, as with "</NFe>" followed by "</nfeProc>". fecho must not be
// empty, since the loop advances by what it cuts.
std::vector<std::string> SepararDocumentos(std::string_view texto, std::string_view fecho,
                                           std::string_view abertura,
                                           std::initializer_list<std::string_view> envelopes) {
    std::string_view t = texto;
    if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
    if (t.substr(0, 5) == "<?xml") {
        const size_t f = t.find("?>");
        if (f != std::string_view::npos) t.remove_prefix(f + 2);
    }
    std::vector<std::string> partes;
    std::string resto = rtl::Trim(t);
    for (size_t fim = resto.find(fecho); fim != std::string::npos; fim = resto.find(fecho)) {
        const size_t depois = fim + fecho.size();
        size_t corte = depois;
        for (std::string_view env : envelopes) {
            const size_t e = resto.find(env, depois);
            // The envelope's end belongs to this document only if no other document opens before
            // it. Otherwise it closes a later one, and cutting there would join two documents in
            // one piece.
            if (e != std::string::npos && resto.substr(depois, e - depois).find(abertura) == std::string::npos) {
                // The first envelope that fits wins, so the order in which the caller lists them
                // counts.
                corte = e + env.size();
                break;
            }
        }
        partes.push_back(resto.substr(0, corte));
        // The rest is trimmed so that the next piece starts at its first tag. What remains after
        // the last fecho is not returned.
        resto = rtl::Trim(std::string_view(resto).substr(corte));
    }
    return partes;
}

bool XmlEstaAssinado(std::string_view xml) {
    // A text search in either case for the opening tag. It tells that a signature element is
    // present and says nothing about whether the signature is right.
    return rtl::LowerCase(xml).find("<signature") != std::string::npos;
}

// Reads the value of an attribute, such as the Id that a signature refers to: <infNFe Id="NFe35">
// with tag "infNFe" and atributo "Id" gives "NFe35". A missing tag or attribute gives ""; a value
// without its quotes throws.
std::string ExtrairURI(std::string_view xml, std::string_view tag, std::string_view atributo) {
    size_t inicio = 0;
    // Without a tag the search runs from the beginning of the text.
    if (!tag.empty()) {
        inicio = xml.find("<" + std::string(tag));
        if (inicio == std::string_view::npos) return {};
    }
    const size_t pos = xml.find(std::string(atributo) + "=", inicio);
    if (pos == std::string_view::npos) return {};
    const size_t abre = xml.find('"', pos + 2);
    if (abre == std::string_view::npos)
        throw EREZoDFeException("Não encontrei inicio do URI: aspas inicial");
    const size_t fecha = xml.find('"', abre + 1);
    if (fecha == std::string_view::npos)
        throw EREZoDFeException("Não encontrei inicio do URI: aspas final");
    return std::string(xml.substr(abre + 1, fecha - abre - 1));
}

namespace {

// The content of the first element named nome (any namespace prefix, name
// compared without regard to case); "" when absent.
std::string ConteudoElemento(std::string_view xml, std::string_view nome) {
    // The search runs on a lowered copy while the result is cut from the original by the same
    // positions, so lowering must not change the number of bytes.
    const std::string baixo = rtl::LowerCase(xml), n = rtl::LowerCase(nome);
    size_t p = 0;
    while ((p = baixo.find('<', p)) != std::string::npos) {
        size_t q = p + 1;
        // Closing tags, declarations and comments do not open an element; the search moves on to
        // the next "<".
        if (q < baixo.size() && (baixo[q] == '/' || baixo[q] == '?' || baixo[q] == '!')) {
            ++p;
            continue;
        }
        size_t fimNome = baixo.find_first_of(" \t\r\n/>", q);
        if (fimNome == std::string::npos) return {};
        std::string_view qualificado(baixo.data() + q, fimNome - q);
        const size_t dois = qualificado.find(':');
        // The part after the colon: "ns2:Grupo" and "Grupo" both match a search for "grupo".
        std::string_view local = dois == std::string_view::npos ? qualificado : qualificado.substr(dois + 1);
        if (local == n) {
            const size_t fimTag = baixo.find('>', fimNome);
            // An element closed in its own tag has no content, and gives the same "" as a missing
            // one.
            if (fimTag == std::string::npos || baixo[fimTag - 1] == '/') return {};
            // Built with the prefix as found, since the closing tag repeats it.
            const std::string fechamento = "</" + std::string(qualificado) + ">";
            const size_t fim = baixo.find(fechamento, fimTag + 1);
            if (fim == std::string::npos) return {};
            return std::string(xml.substr(fimTag + 1, fim - fimTag - 1));
        }
        // Goes on right after the name, not after the element, so that nested elements are
        // examined as well.
        p = fimNome;
    }
    return {};
}

}  // namespace

// Returns a group as a document of its own, with its namespace declared and the XML declaration of
// the source in front. A group that already declares a namespace is cut out unchanged; any other
// is wrapped again with nameSpace.
std::string ObterGrupoXmlComNamespace(std::string_view xml, std::string_view nomeGrupo,
                                      std::string_view nameSpace) {
    std::string declaracao;
    const size_t ini = xml.find("<?");
    if (ini != std::string_view::npos) {
        const size_t fim = xml.find("?>", ini);
        if (fim != std::string_view::npos) declaracao = std::string(xml.substr(ini, fim + 2 - ini));
    }
    std::string grupo;
    const std::string comNs = "<" + std::string(nomeGrupo) + " xmlns";
    const size_t p = xml.find(comNs);
    if (p != std::string_view::npos) {
        const std::string fechamento = "</" + std::string(nomeGrupo) + ">";
        const size_t f = xml.find(fechamento, p);
        // A group without a closing tag runs to the end of the text.
        grupo = std::string(f == std::string_view::npos ? xml.substr(p)
                                                         : xml.substr(p, f + fechamento.size() - p));
    } else {
        // Only the content is taken over here; the opening tag is written anew, without the prefix
        // or attributes of the original one.
        const std::string conteudo = ConteudoElemento(xml, nomeGrupo);
        if (!conteudo.empty())
            grupo = "<" + std::string(nomeGrupo) + " xmlns=\"" + std::string(nameSpace) + "\">" +
                    conteudo + "</" + std::string(nomeGrupo) + ">";
    }
    // "" for a group that is missing or has no content, so callers never get a declaration
    // standing alone.
    return grupo.empty() ? grupo : declaracao + grupo;
}

std::string CalcularHashCSRT(std::string_view CSRT, std::string_view chave) {
    // The security code comes first and the key second; the other order would give a different
    // hash.
    std::string dados(CSRT);
    dados += chave;
    return rtl::Base64Encode(rtl::HashBytes(rtl::THashAlgorithm::SHA1, dados));
}

// Minutes to add to UTC: -300 for AC, -240 for the five states listed, -180 for the others. The
// comparison is exact, so an empty, unknown or lowercase state also gets -180. Daylight saving
// time is not considered.
int OffsetUTCDaUF(std::string_view uf) {
    if (uf == "AC") return -5 * 60;
    for (std::string_view u : {"AM", "RR", "RO", "MT", "MS"})
        if (uf == u) return -4 * 60;
    return -3 * 60;
}

rtl::TDateTime DataHoraFusoConfigurado(const TREZoDFe& componente) {
    const TWebServicesConf& ws = componente.Configuracoes().WebServices();
    return AgoraNoFuso(ws.UF(), ws.TimeZoneConf);
}

// ---------------------------------------------------------------------------
// Text

std::string FormatarNumeroDocumento(std::string_view numero) {
    // Nine digits in groups of three: "1234" becomes "000.001.234".
    const std::string s = rtl::PadLeft(rtl::Trim(numero), 9, '0');
    return s.substr(0, 3) + "." + s.substr(3, 3) + "." + s.substr(6, 3);
}

std::string FormatarNumeroNFSe(std::string_view numero) {
    // Fifteen digits, the first four set apart: "202400000000123" becomes "2024.00000000123".
    const std::string s = rtl::PadLeft(rtl::Trim(numero), 15, '0');
    return s.substr(0, 4) + "." + s.substr(4);
}

namespace {

// The ASCII that stands for a character the fiscal schemas refuse (their
// texts take U+0020 to U+00FF only); nothing for one without a fitting sign.
std::string_view SubstitutoForaDoSchema(char32_t cp) {
    if ((cp >= 0x2010 && cp <= 0x2015) || cp == 0x2212 || cp == 0x2022 || cp == 0x2043) return "-";
    if ((cp >= 0x2018 && cp <= 0x201B) || cp == 0x2032) return "'";
    if ((cp >= 0x201C && cp <= 0x201F) || cp == 0x2033) return "\"";
    if (cp == 0x2026) return "...";
    // These blanks have a width of their own. U+200B, which has none, lies outside the range and
    // is dropped by the return below.
    if ((cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F || cp == 0x3000) return " ";
    if (cp == 0x20AC) return "EUR";
    if (cp == 0x2122) return "TM";
    return {};
}

// Keeps the characters up to U+00FF; a letter of Latin Extended-A becomes its
// plain letter, a dash, quote, ellipsis or blank its ASCII, any other is left
// out (a control character below the blank but line breaks and tabs, too).
std::string SomenteAceitosPeloSchema(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0x20 && b < 0x80) {
            // A run of printable ASCII at once.
            size_t j = i + 1;
            while (j < s.size() && static_cast<unsigned char>(s[j]) >= 0x20 && static_cast<unsigned char>(s[j]) < 0x80)
                ++j;
            r.append(s.data() + i, j - i);
            i = j;
            continue;
        }
        if (b < 0x80) {
            // Line breaks and tabs stay because the caller decides what becomes of the breaks.
            if (b == '\r' || b == '\n' || b == '\t') r += s[i];
            ++i;
            continue;
        }
        size_t n = 1;
        const char32_t cp = rtl::utf8::Decode(s, i, n);
        if (cp == rtl::utf8::Invalid) {   // not UTF-8: left out
            i += n;
            continue;
        }
        // Up to U+00FF the bytes are copied as they are; accents there are left to the caller, who
        // may want to keep them. From U+0100 to U+017F the accent has to go, as the schemas refuse
        // the letter itself.
        if (cp <= 0xFF) r.append(s.substr(i, n));
        else if (cp <= 0x17F) r += rtl::RemoveAccents(s.substr(i, n));
        else r += SubstitutoForaDoSchema(cp);
        i += n;
    }
    return r;
}

}  // namespace

namespace {

// LimparTextoXml in one pass for the usual text: printable ASCII and the
// letters and signs of U+0080 to U+00FF, which the schemas accept as they
// are. False (destino then undefined) for anything else.
bool LimparTextoLatino(std::string& destino, std::string_view texto, bool retirarEspacos, bool retirarAcentos,
                       bool& canonico) {
    // Written through a pointer: a byte of the text gives at most six
    // ("&quot;"), a letter of two bytes at most two plain ones.
    destino.resize(texto.size() * 6);
    // Stays true while the text is written as XML canonicalization would write it. Quotes inside
    // text stay plain there, so escaping one, as done below, turns it false.
    canonico = true;
    char* const inicio = destino.data();
    char* o = inicio;
    // Writes one ASCII character, escaped where XML needs it. It also receives the plain letters
    // that replace accented ones, so both follow the same rules.
    const auto por = [&](char c) __attribute__((always_inline)) {
        const auto entidade = [&o](std::string_view e) {
            std::memcpy(o, e.data(), e.size());
            o += e.size();
        };
        switch (c) {
            case '&': entidade("&amp;"); break;
            case '<': entidade("&lt;"); break;
            case '>': entidade("&gt;"); break;
            case '"':
                entidade("&quot;");
                canonico = false;
                break;
            case '\'':
                entidade("&#39;");
                canonico = false;
                break;
            case ' ':
                // Looks back at what was written, not at the source: a run of blanks shrinks to
                // one. The test against inicio must come first, because nothing lies before the
                // first character.
                if (retirarEspacos && o > inicio && o[-1] == ' ') break;
                *o++ = c;
                break;
            default: *o++ = c;
        }
    };
    const size_t n = texto.size();
    for (size_t i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(texto[i]);
        if (b >= 0x20 && b < 0x80) {
            por(texto[i]);
            ++i;
            continue;
        }
        // U+0080 to U+00FF are the two-byte sequences led by C2 or C3. Control characters, line
        // breaks, other letters and cut sequences end the quick pass here, which is why it needs
        // no rule for line breaks.
        if ((b != 0xC2 && b != 0xC3) || i + 1 >= n || (static_cast<unsigned char>(texto[i + 1]) & 0xC0) != 0x80)
            return false;
        // The code point is put together from both bytes: C3 A7 gives (3 << 6) | 39 = 231, the
        // letter ç.
        const std::string_view letra =
            retirarAcentos
                ? rtl::PlainLetter(static_cast<char32_t>(((b & 0x1F) << 6) | (static_cast<unsigned char>(texto[i + 1]) & 0x3F)))
                : std::string_view();
        // No plain letter, either because accents are kept or because there is none for this sign:
        // both bytes are copied unchanged.
        if (letra.empty()) {
            *o++ = texto[i];
            *o++ = texto[i + 1];
        } else {
            for (char c : letra) por(c);
        }
        i += 2;
    }
    const std::string_view aparado = rtl::TrimView(std::string_view(inicio, static_cast<size_t>(o - inicio)));
    // Leading blanks are removed by moving the text down within the same buffer. The two ranges
    // may overlap, which memmove allows and memcpy does not.
    if (aparado.data() != inicio) std::memmove(inicio, aparado.data(), aparado.size());
    // Cuts the buffer from six times the source down to the length written.
    destino.resize(aparado.size());
    return true;
}

}  // namespace

// Writes into the caller's string, so its memory can be used again. True means the result is known
// to be in canonical form; false only means that this is not known. texto must not point into
// destino, which is resized and overwritten while texto is read.
bool LimparTextoXml(std::string& destino, std::string_view texto, bool retirarEspacos, bool retirarAcentos,
                    bool substituirQuebras, std::string_view quebraLinha) {
    bool canonico = false;
    if (LimparTextoLatino(destino, texto, retirarEspacos, retirarAcentos, canonico)) return canonico;
    // Starts over from texto, as the quick pass may have left destino half written.
    destino = LimparTextoXml(texto, retirarEspacos, retirarAcentos, substituirQuebras, quebraLinha);
    return false;
}

std::string LimparTextoXml(std::string_view texto, bool retirarEspacos, bool retirarAcentos,
                           bool substituirQuebras, std::string_view quebraLinha) {
    // The order counts: characters are filtered first, then accents go, and escaping comes last,
    // so that whatever the first two steps put in, such as a quote, is escaped too. Text that is
    // already escaped is escaped again: "&amp;" becomes "&amp;amp;".
    const std::string aceitos = SomenteAceitosPeloSchema(texto);
    std::string s = retirarAcentos ? rtl::RemoveAccents(aceitos) : aceitos;
    std::string r;
    r.reserve(s.size() + 16);
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // A run with nothing to replace at once.
        size_t j = i;
        while (j < s.size() && s[j] != '&' && s[j] != '<' && s[j] != '>' && s[j] != '"' && s[j] != '\'' &&
               s[j] != '\r' && s[j] != '\n' && s[j] != ' ')
            ++j;
        if (j > i) {
            r.append(s.data() + i, j - i);
            // One less than j, because the loop's own ++i moves on to the character that ended the
            // run.
            i = j - 1;
            continue;
        }
        switch (c) {
            case '&': r += "&amp;"; break;
            case '<': r += "&lt;"; break;
            case '>': r += "&gt;"; break;
            case '"': r += "&quot;"; break;
            case '\'': r += "&#39;"; break;
            case '\r':
            case '\n':
                if (substituirQuebras) {
                    // CR LF counts as one line break and gives one quebraLinha, not two.
                    if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
                    // Inserted as given, without escaping, so the caller may pass markup or an
                    // entity.
                    r += quebraLinha;
                } else {
                    r += c;
                }
                break;
            case ' ':
                // Compares with the end of the result, so a blank right after a quebraLinha that
                // ends in a blank is dropped as well.
                if (retirarEspacos && !r.empty() && r.back() == ' ') break;
                r += c;
                break;
            default: r += c;
        }
    }
    return rtl::Trim(r);
}

std::string PreencherZerosNumero(int64_t numero, int tamanho) {
    std::string s = std::to_string(numero);
    // A width of zero or less gives an empty text; the subtraction below needs a positive one.
    if (tamanho <= 0) return {};
    // Keeps the rightmost digits, unlike AcrescentarCampo: 12345 in a width of 3 gives "345",
    // while 7 gives "007".
    if (static_cast<int>(s.size()) > tamanho) return s.substr(s.size() - tamanho);
    return std::string(tamanho - s.size(), '0') + s;
}

int PosicaoAPartirDe(std::string_view busca, std::string_view texto, int inicio) {
    // Positions count from 1; a start below that is taken as the beginning of the text.
    return rtl::PosEx(busca, texto, inicio < 1 ? 1 : inicio);
}

}  // namespace quarv
