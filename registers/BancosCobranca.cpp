/*
 * Answers which billing file formats (CNAB 240 or 400) each bank has, from one fixed table, and
 * builds the bank texts shown with them. Lookups by bank and format scan the table in order and
 * return pointers into it; the automatic choice of format and the tests for a billing bank rest on
 * those lookups. A bank may also have variant rows, chosen by a scheme number or a wallet, which
 * the short lookup passes over and the longer one prefers. Bank names live in a separate map,
 * joined to the rows only by the bank's number.
 */
#include "registers/BancosCobranca.h"

#include <cstdlib>
#include <map>

#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {
// Short names that keep each table row on one line.
constexpr TPacoteCobranca M = TPacoteCobranca::Motor;
constexpr TPacoteCobranca L = TPacoteCobranca::Legado;

// Built on the first call and kept for the life of the process. The map sorts by number, so the
// order of the entries has no effect; a bank with formats but no entry here still works and is
// shown by its number alone.
const std::map<int, const char*>& Nomes() {
    static const std::map<int, const char*> nomes = {
        {1, "Banco do Brasil"}, {3, "Banco da Amazônia"}, {4, "Banco do Nordeste"}, {8, "Santander"},
        {21, "Banestes"},       {25, "Banco Alfa"},       {33, "Santander"},        {41, "Banrisul"},          {47, "Banese"},
        {70, "BRB"},            {77, "Inter"},          {84, "Sisprime"},         {85, "Ailos"},             {91, "Unicred"},        {97, "CrediSIS"},             {99, "Uniprime"},
        {104, "Caixa"},         {107, "BOCOM BBM"},       {133, "Cresol"},          {136, "Unicred do Brasil"},           {174, "Pefisa"},        {208, "BTG Pactual"},   {212, "Banco Original"},  {218, "BS2"},
        {224, "Banco Fibra"},   {246, "ABC Brasil"},             {237, "Bradesco"},
        {274, "Money Plus"},    {322, "Sulcredi"},        {329, "QI Tech"},         {336, "C6 Bank"},         {341, "Itaú"},             {353, "Santander"},
        {320, "Bicbanco"},        {389, "Banco Mercantil"}, {394, "BMC"},           {399, "HSBC"},          {409, "Unibanco"},        {422, "Safra"},
        {479, "Bank Boston"},         {457, "UY3"},             {604, "Banco Industrial do Brasil"},
        {633, "Banco Rendimento"}, {637, "Banco Sofisa"}, {643, "Banco Pine"}, {655, "Banco Votorantim"}, {707, "Banco Daycoval"},             {745, "Citibank"},        {748, "Sicredi"},          {756, "Sicoob"},
    };
    return nomes;
}

// A wallet code as the bank's selection reads it: a number without its
// leading zeros, else the text.
bool MesmaCarteira(const std::string& a, const char* b) {
    // The second argument must not be null, so callers test the row's wallet before calling.
    const std::string x = rtl::Trim(a), y = rtl::Trim(b);
    // "009" and "9" are the same wallet, while "9" and "9A" go on to the text comparison. A blank
    // wallet is kept from the numeric branch, where strtoll would turn it into 0.
    if (!x.empty() && !y.empty() && rtl::IsDigits(x) && rtl::IsDigits(y))
        return std::strtoll(x.c_str(), nullptr, 10) == std::strtoll(y.c_str(), nullptr, 10);
    // Text wallets match whatever their case or surrounding blanks.
    return rtl::UpperCase(x) == rtl::UpperCase(y);
}
}  // namespace

// Built once and never changed, so pointers to its rows stay valid until the process ends. Keep
// the rows of a bank together: BancosDeCobrancaTexto drops repeats by looking only at the bank
// before. Where two rows would answer the same question, the earlier one wins.
const std::vector<TFormatoCobranca>& FormatosCobranca() {
    static const std::vector<TFormatoCobranca> lista = {
        {1, 240, M, M},     {1, 400, M, M},                                    // Banco do Brasil
        {3, 240, M, M},                                                        // Banco da Amazônia
        {4, 400, M, M},                                                        // Banco do Nordeste
        {8, 240, M, M, -1, false, -1, nullptr, 0, 33},                         // Santander (Meridional's number)
        {8, 400, M, M, -1, false, -1, nullptr, 0, 33},
        {21, 240, M, M},    {21, 400, M, M},                                   // Banestes
        {25, 400, M, M},                                                       // Banco Alfa
        {33, 240, M, M},    {33, 400, M, M},                                   // Santander
        {41, 240, M, M},    {41, 400, M, M},                                   // Banrisul
        {47, 240, M, M},    {47, 400, M, M},                                   // Banese
        {70, 400, M, M},                                                       // BRB (its DCB remittance)
        {77, 400, M, M},                                                       // Inter
        {84, 400, M, M},                                                       // Sisprime
        {85, 240, M, M},    {85, 400, M, M},                                   // Ailos
        {91, 240, M, M},    {91, 400, M, M},                                   // Unicred
        {91, 400, M, M, -1, false, 1, nullptr, 34, 237, "SC, esquema Bradesco"},   // Unicred SC, in Bradesco's files
        {97, 240, M, M},    {97, 400, M, M},                                   // CrediSIS
        {99, 400, M, M},                                                       // Uniprime
        {104, 240, L, L, 2}, {104, 400, L, L, 2},                              // Caixa (SIGCB by the engine)
        {107, 400, M, M, -1, false, -1, nullptr, 56},                          // BOCOM BBM, in Bradesco's files
        {133, 240, M, M},   {133, 400, M, M},                                  // Cresol
        {133, 400, M, M, -1, false, 1, nullptr, 27, 237, "SCRS, esquema Bradesco"},   // Cresol SCRS, in Bradesco's files
        {136, 240, M, M},   {136, 400, M, M},                                  // Unicred do Brasil
        {174, 400, M, M, -1, false, -1, nullptr, 0, 0, nullptr, 710},          // Pefisa
        {208, 240, M, M},                                                      // BTG Pactual
        {212, 400, M, M},                                                      // Banco Original
        {218, 400, M, M},                                                      // BS2
        {224, 400, M, M},                                                      // Banco Fibra
        {237, 240, M, M},   {237, 400, M, L},                                  // Bradesco
        {246, 240, M, M},   {246, 400, M, M},                                  // ABC Brasil
        {274, 240, M, M},   {274, 400, M, M},                                  // Money Plus
        {320, 400, L, L},                                                      // Bicbanco
        {322, 240, M, M},                                                      // Sulcredi
        {329, 240, M, M},   {329, 400, M, M},                                  // QI Tech, on Bradesco's layout
        {336, 400, M, M, -1, false, -1, nullptr, 0, 0, nullptr, 710},          // C6 Bank
        {341, 240, M, M},   {341, 400, L, L},                                  // Itaú
        {353, 240, M, M, -1, false, -1, nullptr, 0, 33},                       // Santander's old number
        {353, 400, M, M, -1, false, -1, nullptr, 0, 33},
        {389, 400, M, M},                                                      // Banco Mercantil
        {394, 400, L, L},                                                      // BMC
        {399, 240, L, L},   {399, 400, M, M},                                  // HSBC
        {409, 400, L, L},                                                      // Unibanco
        {422, 240, L, M, -1, true}, {422, 400, L, L},                          // Safra
        {422, 400, M, M, -1, false, 1, nullptr, 18, 0, "esquema Bradesco"},    // Safra on Bradesco's scheme
        {457, 240, M, M},   {457, 400, M, M},                                  // UY3, on Bradesco's layout
        {479, 400, L, L},                                                      // Bank Boston
        {604, 400, M, M},                                                      // Banco Industrial do Brasil
        {633, 400, M, M},                                                      // Banco Rendimento
        // Sofisa on Santander's scheme, and on Itaú's for its wallet 109
        {637, 400, M, M, -1, false, -1, nullptr, 43},
        {637, 400, M, M, -1, false, -1, "109", 51, 0, "esquema Itaú"},
        // Banco Pine, and through Bradesco for its wallet 9
        {643, 400, M, M, -1, false, -1, nullptr, 32},
        {643, 400, M, M, -1, false, -1, "9", 33, 0, "Bradesco correspondente"},
        {655, 400, M, M},                                                      // Banco Votorantim
        {707, 400, M, M},                                                      // Banco Daycoval
        {745, 240, M, M},   {745, 400, L, L},                                  // Citibank
        {748, 240, M, M},   {748, 400, M, M},                                  // Sicredi
        {756, 240, M, M},   {756, 400, L, L},                                  // Sicoob
    };
    return lista;
}

// Finds the bank's ordinary row. Variants are skipped so that a bank with both, such as 91 in 400,
// gives its own layout here; null when the bank lacks that format.
const TFormatoCobranca* FormatoCobranca(int Banco, int Cnab) {
    for (const auto& f : FormatosCobranca())
        if (f.Banco == Banco && f.Cnab == Cnab && !f.EVariante()) return &f;
    return nullptr;
}

// Looks for a variant first and falls back to the ordinary row when none applies. Bank 637 in 400
// with wallet "109" gives the row on Itaú's scheme; with another wallet it gives the plain one.
const TFormatoCobranca* FormatoCobranca(int Banco, int Cnab, int Padrao, const std::string& Carteira) {
    bool bancoTemVariante = false;
    for (const auto& f : FormatosCobranca()) {
        if (f.Banco != Banco || !f.EVariante()) continue;
        // A negative scheme or a null wallet in the row sets no condition; whatever the row does
        // set must match.
        const bool escolhida = (f.Padrao < 0 || f.Padrao == Padrao) && (!f.Carteira || MesmaCarteira(Carteira, f.Carteira));
        if (!escolhida) continue;
        // Set before the format is compared, so a variant that exists only in another format still
        // blocks the fallback. Bank 91 with scheme 1 asked for 240 gives null, although its
        // ordinary 240 row exists.
        bancoTemVariante = true;
        if (f.Cnab == Cnab) return &f;
    }
    // A wallet of a variant is written and read in the variant's formats only.
    return bancoTemVariante ? nullptr : FormatoCobranca(Banco, Cnab);
}

// Goes by the number written in the file, which several banks can share: 33 in 240 gives the rows
// of 8, 33 and 353, in table order. Variants are included, and the result is empty when nothing
// matches, so the caller has to choose among the rows.
std::vector<const TFormatoCobranca*> FormatosDoArquivo(int BancoDoArquivo, int Cnab) {
    std::vector<const TFormatoCobranca*> r;
    for (const auto& f : FormatosCobranca())
        if (f.NumeroNoArquivo() == BancoDoArquivo && f.Cnab == Cnab) r.push_back(&f);
    return r;
}

// A bank whose ordinary rows are all return-only does not count, since CnabAutomatico then gives
// 0.
bool BancoDeCobranca(int Banco) { return CnabAutomatico(Banco) != 0; }

// This list is independent of the format table and must be kept by hand.
bool CobrancaPeloServico(int Banco) {
    for (const int b : {1, 97, 237, 748, 756})
        if (b == Banco) return true;
    return false;
}

bool BancoComCarteira(int Banco) { return BancoDeCobranca(Banco) || CobrancaPeloServico(Banco); }

// Prefers 240 and takes 400 only when 240 is absent or return-only; 0 means neither will do. Bank
// 25, with just a 400 row, gives 400.
int CnabAutomatico(int Banco) {
    const TFormatoCobranca* f = FormatoCobranca(Banco, 240);
    if (f && !f->SoRetorno) return 240;
    f = FormatoCobranca(Banco, 400);
    return f && !f->SoRetorno ? 400 : 0;
}

// Same preference, with variants considered: bank 91 gives 240 on its own but 400 under scheme 1,
// whose variant has no 240 row.
int CnabAutomatico(int Banco, int Padrao, const std::string& Carteira) {
    for (const int cnab : {240, 400}) {
        const TFormatoCobranca* f = FormatoCobranca(Banco, cnab, Padrao, Carteira);
        if (f && !f->SoRetorno) return cnab;
    }
    return 0;
}

// Empty for a number without a name, which BancoComNome relies on to leave out the dash.
std::string NomeBancoCobranca(int Banco) {
    const auto it = Nomes().find(Banco);
    return it == Nomes().end() ? std::string() : it->second;
}

std::string BancoComNome(int Banco, int Padrao, const std::string& Carteira) {
    const std::string nome = NomeBancoCobranca(Banco);
    // The number is padded to three digits: 1 becomes "001 - Banco do Brasil".
    std::string r = rtl::Format("%.3d", {Banco}) + (nome.empty() ? "" : " - " + nome);
    // Adds the label of the first variant that applies, whatever its format: bank 637 with wallet
    // "109" becomes "637 - Banco Sofisa (esquema Itaú)". The last condition demands that the
    // caller really gave the scheme or wallet the row depends on.
    for (const auto& f : FormatosCobranca())
        if (f.Banco == Banco && f.EVariante() && f.Variante && (f.Padrao < 0 || f.Padrao == Padrao) &&
            (!f.Carteira || MesmaCarteira(Carteira, f.Carteira)) && (f.Padrao >= 0 ? Padrao >= 0 : !Carteira.empty()))
            return r + " (" + f.Variante + ")";
    return r;
}

std::string BancosDeCobrancaTexto() {
    std::string r;
    // No bank has this number, so the first row is never taken for a repeat.
    int anterior = -1;
    for (const auto& f : FormatosCobranca()) {
        // Return-only rows are passed over before the bank is remembered, so a bank that starts
        // with one is still listed through a later row.
        if (f.SoRetorno || f.Banco == anterior) continue;
        anterior = f.Banco;
        // Only the number is passed, so the list carries no variant labels.
        r += (r.empty() ? "" : ", ") + BancoComNome(f.Banco);
    }
    return r;
}

}  // namespace quarv
