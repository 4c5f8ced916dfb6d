#pragma once
// What the three boleto code paths share (the boleto engine, the boleto
// print model and the legacy boleto pack): the due-date factor, the amount
// field of the bar code, the fixed-width record builder of the engine's CNAB
// files and the Latin-1 text of those files, the slab pools of the titles
// and the texts their titles share.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/PoolBlocos.h"
#include "platform/rtl/Strings.h"

namespace quarv {

// An amount that a boleto cannot carry.
class EValorBoleto : public rtl::Exception {
public:
    using Exception::Exception;
};

// The due-date factor of the bar code (FEBRABAN): 2000-07-03 is 1000, the
// count restarts at 1000 every 9000 days (2025-02-21 is 9999, 2025-02-22 and
// 2049-10-14 are 1000); 1997-10-08 to 2000-07-02 give 1 to 999; earlier dates 0.
int FatorVencimentoBoleto(rtl::TDateTime vencimento);

// The amount in whole cents, rounded to two decimals by ABNT NBR 5891.
int64_t CentavosBoleto(rtl::Currency valor);
// The same for the 10-digit amount of a bar code and of the title amount of a
// CNAB record: 100.000.000,00 or more raises EValorBoleto.
int64_t CentavosCodigoBarras(rtl::Currency valor);

// An amount or a rate in units of its `casas`-th decimal place (up to
// four, or more: 12,5 in five places is 1250000), halves away from zero.
int64_t EmCasas(rtl::Currency v, int casas);
// An amount or a rate in hundredths, halves away from zero.
inline int64_t CemVezes(rtl::Currency v) { return EmCasas(v, 2); }

// The bar code's check digit (modulo 11, weights 2 to 9, a remainder of 0 or
// 1 (and 10) gives 1) of the 43 digits without it, and the 44-digit code with
// the digit in place; the digitable line of a 44-digit bar code.
char DigitoCodigoBarras(std::string_view codigo43);
std::string InserirDigitoCodigoBarras(std::string_view codigo43);
std::string LinhaDigitavelBoleto(std::string_view codigoBarras44);

// Each digit times the weight at its position of `pesos` (from the left);
// 0 when the sum is a multiple of 10, else 10 - (sum mod 10).
std::string DigitoPesosPosicionais(std::string_view digitos, std::string_view pesos);
// The two closing digits of a free field: modulo 10, then modulo 11 with
// weights 2 to 7 over the text and that digit, the first digit raised (9
// wraps to 0) while the remainder is 1; 11 - r, or 0 for a remainder of 0.
std::string DigitosD1D2(std::string_view base);

// UTF-8 to the Latin-1 bytes of a file (characters outside it become "?"),
// and back. Both copy pure ASCII text unchanged.
std::string ParaLatin1(std::string_view utf8);
std::string DeLatin1(std::string_view latin1);
// The same into `destino`, which keeps its room.
void DeLatin1(std::string_view latin1, std::string& destino);
// Latin-1 text with its accented letters replaced by plain ones.
std::string RemoverAcentosLatin1(std::string_view latin1);
// Upper case of Latin-1 text (accented letters included).
std::string MaiusculasLatin1(std::string_view latin1);
// The same in place, for a record that is not needed any more.
std::string MaiusculasLatin1(std::string&& latin1);

// Whether a count (of days, of records) fits n digits (negative ones never do).
bool CabeNoCampo(int64_t valor, int n);
// "[nosso número] Quantidade de dias para <o quê> excede o máximo permitido",
// the refusal of a day count too wide for its field.
std::string MensagemDiasExcedidos(std::string_view nossoNumero, std::string_view oque);

// A payer's street and what follows it in an address field of a record (" "
// + number + " " + complement, as the layout joins them), the street cut
// so that number and complement stay within the field's width; the whole
// text when it fits, or when what follows does not fit alone.
std::string EnderecoNoCampo(std::string_view logradouro, std::string_view depois, int largura);

// One fixed-width record of a CNAB file, built field by field in Latin-1.
// Numbers are right-aligned and zero-filled, texts left-aligned and
// blank-filled; a longer value is cut to its first characters.
class TRegistroCNAB {
public:
    explicit TRegistroCNAB(int tamanho = 240) { s_.reserve(static_cast<size_t>(tamanho) + 2); }
    // zero-number(v, n).
    TRegistroCNAB& Z(int64_t valor, int n);
    // A text left-padded with `c` (digits as they stand), cut to n.
    TRegistroCNAB& ZT(std::string_view texto, int n, char c = '0');
    // A text right-padded with blanks, cut to n (UTF-8 in, Latin-1 out).
    TRegistroCNAB& X(std::string_view utf8, int n);
    // n copies of c.
    TRegistroCNAB& C(int n, char c = ' ');
    TRegistroCNAB& Brancos(int n) { return C(n, ' '); }
    TRegistroCNAB& Zeros(int n) { return C(n, '0'); }
    // A literal (ASCII) text as it stands.
    TRegistroCNAB& L(std::string_view ascii) {
        s_.append(ascii);
        return *this;
    }
    // ddmmyy or ddmmyyyy; zeros for date 0.
    TRegistroCNAB& Data(rtl::TDateTime d, bool ano4);
    // Money in cents, zero-filled to n.
    TRegistroCNAB& Valor(rtl::Currency v, int n) { return Z(CentavosBoleto(v), n); }
    int Tamanho() const { return static_cast<int>(s_.size()); }
    std::string& Texto() { return s_; }

private:
    std::string s_;
};

// The date as "ddmmyy" or "ddmmyyyy" ("000000" / "00000000" for 0).
std::string DataCNAB(rtl::TDateTime d, bool ano4);
// A date read from "ddmmyy" / "ddmmyyyy" digits (two-digit years: 19yy above
// 69, else 20yy when `seculoLegado`, else 20yy); 0 for zeros or an invalid date.
rtl::TDateTime LerDataCNAB(std::string_view digitos, bool seculoLegado = true);
// A field of digits as a number (0 when it is not one): blanks in front,
// then digits only. A return file holds a dozen in every record, so the usual
// field, 9 to 16 digits, is read inline: two reads of eight that overlap,
// checked and taken together (the second, its first 16 - n characters, the
// first read's, made zeros, gives the last n - 8 digits); the others by
// LerNumeroCNABDemais.
int64_t LerNumeroCNABDemais(std::string_view campo);
inline int64_t LerNumeroCNAB(std::string_view campo) {
    const char* p = campo.data();
    const size_t n = campo.size();
    if (n > 8 && n <= 16) {
        static constexpr uint64_t kPotencia[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        uint64_t alto, baixo;
        __builtin_memcpy(&alto, p, 8);
        __builtin_memcpy(&baixo, p + n - 8, 8);
        const uint64_t antes = (uint64_t{1} << (8 * (16 - n))) - 1;   // the first 16 - n bytes (little-endian)
        baixo = (baixo & ~antes) | (0x3030303030303030ULL & antes);
        if ((rtl::NaoAlgarismos(alto) | rtl::NaoAlgarismos(baixo)) == 0)
            return static_cast<int64_t>(rtl::ValorAlgarismos(alto) * kPotencia[n - 8] + rtl::ValorAlgarismos(baixo));
    }
    return LerNumeroCNABDemais(campo);
}
// The lines of the return file being read on this thread (the innermost of
// these objects alive), so that a field that cannot be read is told by its
// line and positions.
class TRetornoEmLeitura {
public:
    template <class Linhas>
    explicit TRetornoEmLeitura(const Linhas& linhas) : anterior_(atual_) {
        linhas_.reserve(linhas.size());
        for (const auto& l : linhas) linhas_.emplace_back(l);
        atual_ = this;
    }
    ~TRetornoEmLeitura() { atual_ = anterior_; }
    TRetornoEmLeitura(const TRetornoEmLeitura&) = delete;
    TRetornoEmLeitura& operator=(const TRetornoEmLeitura&) = delete;
    // "linha N, posições A a B" of a field that is a view into one of the
    // lines; "campo" when it is not.
    static std::string Local(std::string_view campo);

private:
    std::vector<std::string_view> linhas_;
    TRetornoEmLeitura* anterior_;
    static thread_local TRetornoEmLeitura* atual_;
};
// Raises rtl::Exception "Valor inválido em linha N, posições A a B: '<campo>'".
[[noreturn]] void ValorCNABInvalido(std::string_view campo);
// An amount with two implied decimals: digits only, or all blank (a field the
// bank left unfilled: 0). A field that is signed, partly blank, cut short or
// holds anything else is no amount: ValorCNABInvalido (a title is never
// settled by a value nobody could read).
rtl::Currency LerValorCNABDemais(std::string_view campo);
inline rtl::Currency LerValorCNAB(std::string_view campo) {
    const size_t n = campo.size();
    if (n > 8 && n <= 16) {
        static constexpr uint64_t kPotencia[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        uint64_t alto, baixo;
        __builtin_memcpy(&alto, campo.data(), 8);
        __builtin_memcpy(&baixo, campo.data() + n - 8, 8);
        const uint64_t antes = (uint64_t{1} << (8 * (16 - n))) - 1;
        baixo = (baixo & ~antes) | (0x3030303030303030ULL & antes);
        if ((rtl::NaoAlgarismos(alto) | rtl::NaoAlgarismos(baixo)) == 0)
            return rtl::Currency::FromRaw(
                static_cast<int64_t>(rtl::ValorAlgarismos(alto) * kPotencia[n - 8] + rtl::ValorAlgarismos(baixo)) * 100);
    }
    return LerValorCNABDemais(campo);
}
// A settling amount of a title (its value, what was paid or credited), read
// as LerValorCNAB; but a field left all blank is not taken for 0 on a title
// the return settles: its place ("linha N, posições A a B: '...'") is kept in
// `emBranco` (the first one), for ExigirValorLiquidacao once the title's
// occurrence is known. Optional amounts (interest, discount, IOF ...) keep
// LerValorCNAB: blank is 0.
rtl::Currency LerValorLiquidacao(std::string_view campo, std::string& emBranco);
// Raises "Valor inválido em <emBranco>" for a settled title whose settling
// amount was blank; nothing when `emBranco` is empty or the title is not
// settled.
void ExigirValorLiquidacao(const std::string& emBranco, bool liquidacao);
// The lines of a file (CR LF, CR or LF end a line; the break is not kept),
// as views into the text, which must outlive them.
std::vector<std::string_view> DividirLinhas(std::string_view texto);
// 1-based, inclusive positions of a record; short lines give what they have.
[[gnu::always_inline]] inline std::string_view Campo(std::string_view linha, int de, int ate) {
    if (de < 1 || static_cast<size_t>(de) > linha.size()) return {};
    const size_t inicio = static_cast<size_t>(de - 1);
    return {linha.data() + inicio, std::min(static_cast<size_t>(ate - de + 1), linha.size() - inicio)};
}

// Titles and the parts they hold come by the thousand from a return file:
// each kind is made in slabs of its own pool, never destroyed (an object
// freed while the program ends still finds its pool). Under the address
// sanitizer every object keeps its own heap block, so that one used after
// being freed is caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPoolTitulos = false;
#else
inline constexpr bool kPoolTitulos = true;
#endif

template <class T>
rtl::TPoolBlocos& PoolDeTitulos() {
    static rtl::TPoolBlocos* p = new rtl::TPoolBlocos(sizeof(T));
    return *p;
}

template <class T>
void* AlocarDoPool(std::size_t n) {
    return kPoolTitulos && n == sizeof(T) ? PoolDeTitulos<T>().Alocar() : ::operator new(n);
}

template <class T>
void LiberarNoPool(void* p, std::size_t n) noexcept {
    if (kPoolTitulos && n == sizeof(T)) PoolDeTitulos<T>().Liberar(p);
    else ::operator delete(p);
}

// A text that many titles share, such as the bank's place of payment: a
// copy shares the one string; assigning gives the holder a text of its own.
class TTextoPartilhado {
public:
    TTextoPartilhado() = default;
    explicit TTextoPartilhado(std::shared_ptr<const std::string> p) : p_(std::move(p)) {}
    TTextoPartilhado& operator=(std::string_view v) {
        p_ = v.empty() ? nullptr : std::make_shared<const std::string>(v);
        return *this;
    }
    const std::string& Texto() const {
        static const std::string vazio;
        return p_ ? *p_ : vazio;
    }
    operator const std::string&() const { return Texto(); }
    bool empty() const { return !p_ || p_->empty(); }
    friend bool operator==(const TTextoPartilhado& a, std::string_view b) { return a.Texto() == b; }
    // A text of static storage, shared without counting its holders.
    static TTextoPartilhado Constante(const std::string& texto) {
        return TTextoPartilhado(std::shared_ptr<const std::string>(std::shared_ptr<const std::string>(), &texto));
    }

private:
    std::shared_ptr<const std::string> p_;
};

}  // namespace quarv
