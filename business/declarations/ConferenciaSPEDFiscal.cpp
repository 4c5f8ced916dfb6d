/*
 * Checks the lines of a written tax file against its published layout, its own counts and the
 * totals that one register must repeat from others, and returns the faults as Portuguese messages.
 * The entry point at the end splits the framed lines into numbered field lists, then hands the
 * same list, unchanged, to one check after another; each appends to a shared error list and none
 * stops the others. The form check alone takes the raw lines, since it also reports lines that
 * cannot be split. Most checks walk the lines once, remember the open document or assessment, and
 * compare its sums when the next one begins, so a final close after the loop is needed for the
 * last group. Field places are 0-based in some tables and 1-based in others, so the indexing
 * beside each table must be kept with it.
 */
#include "business/declarations/ConferenciaSPEDFiscal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "business/declarations/CamposDelimitados.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Strings.h"

namespace quarv::spedfiscal {

namespace {

using TCampos = std::vector<std::string>;
// One framed line. Lines without the frame are left out of the list, so the position in the vector
// can differ from N; messages must use N. C holds at least the register name, because the entry
// point keeps only non-empty splits, and that is why the checks read C[0] without testing the
// size.
struct TLinha {
    int N;   // 1-based line number
    TCampos C;
};
using TErros = std::vector<std::string>;

// A field by its 0-based place (REG is 0); empty beyond the line.
const std::string& F(const TCampos& c, size_t k) { return declaracoes::CampoOuVazio(c, k); }
// Text that is not a number counts as 0 here, so a malformed amount shows up as a difference in
// the sums, while its form is reported apart by Formas.
double Num(const std::string& v) { return declaracoes::NumeroDoCampo(v); }

// A money field: its text has no more than the Currency's decimals.
rtl::Currency M(const std::string& v) { return rtl::Currency::FromDoubleHalfUp(Num(v)); }

// The format must take exactly one double. Output longer than 63 characters is cut by snprintf,
// not written past the buffer.
std::string Fmt(const char* formato, double v) {
    char b[64];
    std::snprintf(b, sizeof b, formato, v);
    return b;
}
std::string R2(double v) { return Fmt("%.2f", v); }
std::string R2(rtl::Currency v) { return Fmt("%.2f", v.ToDouble()); }
// The prefix of messages tied to a line; messages about a whole document or block go without it.
std::string L(int n) { return "linha " + std::to_string(n) + ": "; }

// Empty text is not digits, and neither is a sign, a space or a comma. The std::stoi and
// std::stoll calls on fields rely on this test, since those functions throw on text with no
// number.
bool Digitos(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// A CPF (11 digits) or a CNPJ (14) with its check digits right.
bool DocumentoValido(const std::string& d) {
    // A number made of one repeated digit is refused before the arithmetic, because it can satisfy
    // it: for eleven 1s the first weights add up to 54, 54 % 11 is 10, and 11 - 10 gives the digit
    // 1 again; the second sum, 65, also leaves 10.
    if (!Digitos(d) || (d.size() != 11 && d.size() != 14) || std::set<char>(d.begin(), d.end()).size() == 1)
        return false;
    // Weighted sum modulo 11. Remainders 0 and 1 give '0', as 11 - r would be 11 or 10 and not fit
    // one digit; a remainder of 4 gives '7'.
    auto dv = [](std::string_view base, const std::vector<int>& pesos) {
        int s = 0;
        for (size_t i = 0; i < base.size() && i < pesos.size(); ++i) s += (base[i] - '0') * pesos[i];
        const int r = s % 11;
        return r < 2 ? '0' : static_cast<char>('0' + 11 - r);
    };
    // One weight per digit of the base. The second list is one longer than the first because the
    // second check digit also covers the first one.
    std::vector<int> p1, p2;
    if (d.size() == 11) {
        for (int p = 10; p > 1; --p) p1.push_back(p);
        for (int p = 11; p > 1; --p) p2.push_back(p);
    } else {
        p1 = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        p2 = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    }
    const std::string corpo = d.substr(0, d.size() - 2);
    const char d1 = dv(corpo, p1);
    // The second digit is worked out over the computed first digit, not the one in the text. If
    // the text's first digit is wrong the comparison below fails on it anyway.
    const char d2 = dv(corpo + d1, p2);
    return d[d.size() - 2] == d1 && d[d.size() - 1] == d2;
}

// 44 digits whose last is the modulus-11 check digit of the others.
bool ChaveValida(const std::string& chave) {
    // Length and digits come first: the loop below indexes up to place 42 and the last line reads
    // place 43.
    if (chave.size() != 44 || !Digitos(chave)) return false;
    int soma = 0;
    // Weights run from the right, 2 to 9 and round again: place 42 has weight 2, place 35 has 9,
    // and place 34 starts over with 2.
    for (int i = 0; i < 43; ++i) soma += (chave[42 - i] - '0') * (2 + i % 8);
    const int resto = soma % 11;
    return chave[43] - '0' == (resto < 2 ? 0 : 11 - resto);
}

// Differences up to half a cent pass, which absorbs the binary noise of adding doubles: a sum that
// comes out as 0.30000000000000004 still equals 0.3.
bool Distante(double a, double b) { return std::fabs(a - b) > 0.005; }
// Compares the raw integer units, so the subtraction adds no binary rounding; a difference of
// exactly 50 units still passes.
bool Distante(rtl::Currency a, rtl::Currency b) { return std::llabs((a - b).Raw()) > 50; }
// Used with an empty Currency to cut a balance at zero: Maior(conta, {}) is the part owed and
// Maior(-conta, {}) the part in credit, so at most one of the two is above zero.
rtl::Currency Maior(rtl::Currency a, rtl::Currency b) { return a < b ? b : a; }

// Where block 0 declares each kind of code: register and field (0-based).
const std::vector<std::tuple<std::string, std::string, size_t>> declaracoes = {
    {"participante", "0150", 1}, {"item", "0200", 1}, {"unidade", "0190", 1},
    {"informação complementar", "0450", 1}, {"observação", "0460", 1}};
// The fields (1-based, as the layout numbers them) that use those codes.
const std::map<std::string, std::vector<std::pair<size_t, std::string>>> usos = {
    {"0200", {{6, "unidade"}}}, {"0220", {{2, "unidade"}}}, {"C100", {{4, "participante"}}},
    {"C110", {{2, "informação complementar"}}}, {"C113", {{4, "participante"}}},
    {"C170", {{3, "item"}, {6, "unidade"}}}, {"C190", {{12, "observação"}}}, {"C195", {{2, "observação"}}},
    {"C197", {{4, "item"}}}, {"C321", {{2, "item"}, {4, "unidade"}}}, {"C370", {{3, "item"}, {5, "unidade"}}},
    {"C500", {{4, "participante"}}}, {"D100", {{4, "participante"}}}, {"D190", {{12, "observação"}}},
    {"D195", {{2, "observação"}}}, {"D197", {{4, "item"}}}, {"D500", {{4, "participante"}}},
    {"H010", {{2, "item"}, {3, "unidade"}, {10, "participante"}}}, {"K200", {{3, "item"}, {6, "participante"}}},
    {"K230", {{5, "item"}}}, {"K235", {{3, "item"}}}, {"K250", {{3, "item"}}}, {"K255", {{3, "item"}}},
    {"K291", {{2, "item"}}}, {"K292", {{2, "item"}}}, {"K301", {{2, "item"}}}, {"K302", {{2, "item"}}},
    {"K280", {{3, "item"}, {7, "participante"}}}, {"G130", {{3, "participante"}}},
    {"G140", {{3, "item"}, {5, "unidade"}}}, {"1110", {{2, "participante"}}},
    {"1601", {{2, "participante"}, {3, "participante"}}}};

// The parent of each child register (the guide's hierarchy).
const std::map<std::string, std::string>& Pais() {
    // Built on the first call and kept for the life of the program, so the pointers that Pai gives
    // out into this map stay valid.
    static const std::map<std::string, std::string> p = [] {
        std::map<std::string, std::string> m;
        // Each pair is child, then parent. A register needs an entry here for Identificacao to
        // check its place and for Documentos to count it among a document's children.
        const char* pares[][2] = {
            {"0005", "0001"}, {"0015", "0001"}, {"0100", "0001"}, {"0150", "0001"}, {"0175", "0150"},
            {"0190", "0001"}, {"0200", "0001"}, {"0205", "0200"}, {"0206", "0200"}, {"0210", "0200"},
            {"0220", "0200"}, {"0221", "0220"}, {"0300", "0001"}, {"0305", "0300"}, {"0400", "0001"},
            {"0450", "0001"}, {"0460", "0001"}, {"0500", "0001"}, {"0600", "0001"},
            {"C100", "C001"}, {"C101", "C100"}, {"C105", "C100"}, {"C110", "C100"}, {"C111", "C110"},
            {"C112", "C110"}, {"C113", "C110"}, {"C114", "C110"}, {"C115", "C110"}, {"C116", "C110"},
            {"C120", "C100"}, {"C130", "C100"}, {"C140", "C100"}, {"C141", "C140"}, {"C160", "C100"},
            {"C165", "C100"}, {"C170", "C100"}, {"C171", "C170"}, {"C172", "C170"}, {"C173", "C170"},
            {"C174", "C170"}, {"C175", "C170"}, {"C176", "C170"}, {"C177", "C170"}, {"C178", "C170"},
            {"C179", "C170"}, {"C180", "C170"}, {"C181", "C170"}, {"C185", "C100"}, {"C186", "C100"},
            {"C190", "C100"}, {"C191", "C190"}, {"C195", "C100"}, {"C197", "C195"},
            {"C500", "C001"}, {"C510", "C500"}, {"C590", "C500"}, {"C591", "C590"}, {"C595", "C500"},
            {"C597", "C595"}, {"C300", "C001"}, {"C310", "C300"}, {"C320", "C300"}, {"C321", "C320"},
            {"C350", "C001"}, {"C370", "C350"}, {"C390", "C350"}, {"C400", "C001"}, {"C405", "C400"},
            {"C410", "C405"}, {"C420", "C405"}, {"C425", "C420"}, {"C460", "C405"}, {"C465", "C460"},
            {"C470", "C460"}, {"C480", "C405"}, {"C490", "C405"},
            {"D100", "D001"}, {"D101", "D100"}, {"D110", "D100"}, {"D120", "D110"}, {"D130", "D100"},
            {"D140", "D100"}, {"D150", "D100"}, {"D160", "D100"}, {"D161", "D160"}, {"D162", "D160"},
            {"D170", "D100"}, {"D180", "D100"}, {"D190", "D100"}, {"D195", "D100"}, {"D197", "D195"},
            {"D500", "D001"}, {"D510", "D500"}, {"D530", "D500"}, {"D590", "D500"},
            {"H005", "H001"}, {"H010", "H005"}, {"H020", "H010"},
            {"G110", "G001"}, {"G125", "G110"}, {"G126", "G125"}, {"G130", "G125"}, {"G140", "G130"},
            {"K010", "K001"}, {"K100", "K001"}, {"K200", "K100"}, {"K230", "K100"}, {"K235", "K230"},
            {"K280", "K100"}, {"K250", "K100"}, {"K255", "K250"}, {"K290", "K100"}, {"K291", "K290"},
            {"K292", "K290"}, {"K300", "K100"}, {"K301", "K300"}, {"K302", "K300"},
            {"1010", "1001"}, {"1100", "1001"}, {"1105", "1100"}, {"1110", "1105"}, {"1601", "1001"}};
        for (const auto& par : pares) m[par[0]] = par[1];
        return m;
    }();
    return p;
}
// Returns nullptr for a register that the table does not list as a child. That covers openings
// such as C001 and also the registers of block E, which have no entries; callers must test the
// pointer.
const std::string* Pai(const std::string& reg) {
    const auto it = Pais().find(reg);
    return it == Pais().end() ? nullptr : &it->second;
}

// The fields holding a CPF or a CNPJ (1-based).
const std::map<std::string, size_t> cpfOuCnpj = {{"C350", 6}, {"C460", 9}, {"D160", 3}, {"D180", 8}};

// Takes several passes because the codes have to be collected from the whole file before their
// uses can be judged. The last part, on period and CNPJ, runs only for a recognised file name.
void Identificacao(const std::vector<TLinha>& rs, const std::string& NomeArquivo, TErros& e) {
    for (const auto& [n, c] : rs) {
        // A CT-e that is not cancelled, denied or voided says its kind.
        const std::string& mod = F(c, 4);
        const std::string& sit = F(c, 5);
        // The size test guards c[12]; a shorter line is left to Formas, which reports the wrong
        // number of fields.
        if (c[0] == "D100" && c.size() > 12 && (mod == "57" || mod == "63" || mod == "67") && sit != "02" &&
            sit != "03" && sit != "04" && sit != "05" && c[12].empty())
            e.push_back(L(n) + "D100 de CT-e sem TP_CT-e");
        // The table's place is 1-based, hence the - 1 when reading. An empty field passes, as only
        // a filled one has to be a valid number.
        const auto k = cpfOuCnpj.find(c[0]);
        if (k != cpfOuCnpj.end() && c.size() >= k->second && !c[k->second - 1].empty() &&
            !DocumentoValido(c[k->second - 1]))
            e.push_back(L(n) + c[0] + " campo " + std::to_string(k->second) + " '" + c[k->second - 1] +
                        "' não é CPF nem CNPJ válido");
    }
    // Codes declared once, codes used declared.
    std::map<std::string, std::map<std::string, int>> declarados;
    // The register that should declare each kind of code, kept only to name it in the message
    // about an undeclared code.
    std::map<std::string, std::string> registroDe;
    // The first operand matters for its side effect: it creates an empty map for each kind, so a
    // kind with no declarations at all is still there to be looked up.
    for (const auto& [tipo, reg, campo] : declaracoes) declarados[tipo], registroDe[tipo] = reg;
    // Here the place is 0-based, so the test is size > campo. The uses table below is 1-based and
    // tests size >= campo; mixing the two reads the neighbouring field.
    for (const auto& [n, c] : rs)
        for (const auto& [tipo, reg, campo] : declaracoes)
            if (c[0] == reg && c.size() > campo) ++declarados[tipo][c[campo]];
    // One message per repeated code with its count, not one per line: an item declared three times
    // gives a single message saying 3.
    for (const auto& [tipo, reg, campo] : declaracoes)
        for (const auto& [codigo, vezes] : declarados[tipo])
            if (vezes > 1)
                e.push_back(tipo + " '" + codigo + "' declarado " + std::to_string(vezes) + " vezes em " + reg);
    // Runs after all declarations are counted, so a code may be used on a line before the one that
    // declares it. Empty fields are taken as no use.
    for (const auto& [n, c] : rs) {
        const auto u = usos.find(c[0]);
        if (u == usos.end()) continue;
        for (const auto& [campo, tipo] : u->second)
            if (c.size() >= campo && !c[campo - 1].empty() && !declarados[tipo].count(c[campo - 1]))
                e.push_back(L(n) + c[0] + " usa " + tipo + " '" + c[campo - 1] + "', que o registro " +
                            registroDe[tipo] + " não declara");
    }
    // Children after their parent.
    std::vector<std::string> cadeia;
    // cadeia is the path from the last register without a parent down to the current one. With
    // C001, C100, C170 open, a C190 drops C170, finds C100 at the end and gives C001, C100, C190.
    // A C171 after that finds no C170 and is reported.
    for (const auto& [n, c] : rs) {
        const std::string* pai = Pai(c[0]);
        if (!pai) {
            cadeia = {c[0]};
            continue;
        }
        // A copy, because the search for the parent destroys the chain even when the parent is not
        // there.
        const std::vector<std::string> antes = cadeia;
        while (!cadeia.empty() && cadeia.back() != *pai) cadeia.pop_back();
        if (cadeia.empty()) {
            e.push_back(L(n) + c[0] + " fora de um registro " + *pai);
            // The old path is put back so that one misplaced line does not make its correct
            // successors look misplaced too. The misplaced register itself is not added, so it
            // cannot serve as a parent.
            cadeia = antes;
            continue;
        }
        cadeia.push_back(c[0]);
    }
    // The period and CNPJ of 0000 against the file name.
    static const std::regex nome(R"(SPEDFISCAL_(\w+)_(\d{4})(\d{2})\.txt)");
    std::smatch m;
    // A name of another shape, or a first framed line that is not 0000, skips this comparison with
    // no message. The groups hold the CNPJ, four digits of year and two of month, so the
    // conversions below have digits to read.
    if (std::regex_match(NomeArquivo, m, nome) && !rs.empty() && rs[0].C[0] == "0000") {
        const TCampos& c = rs[0].C;
        const int ano = std::stoi(m[2]), mes = std::stoi(m[3]);
        static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // A month outside 1 to 12 must not index the table; it leaves the last day at 0.
        int ultimo = mes >= 1 && mes <= 12 ? dias[mes - 1] : 0;
        // For a name ending in 202402 the year is leap, so the expected period is "01022024" to
        // "29022024" and the message shows 02/2024.
        if (mes == 2 && ((ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0)) ultimo = 29;
        char ini[16], fim[16], mm[16];
        std::snprintf(ini, sizeof ini, "01%02d%d", mes, ano);
        std::snprintf(fim, sizeof fim, "%02d%02d%d", ultimo, mes, ano);
        std::snprintf(mm, sizeof mm, "%02d/%d", mes, ano);
        if (F(c, 3) != ini || F(c, 4) != fim)
            e.push_back("0000: período " + F(c, 3) + " a " + F(c, 4) + " não é o do nome do arquivo (" + mm + ")");
        if (F(c, 6) != m[1].str())
            e.push_back("0000: CNPJ '" + F(c, 6) + "' não é o do nome do arquivo (" + m[1].str() + ")");
    }
}

// C100's totals against its C190, and each C190 against its document's C170.
void NotasC100(const std::vector<TLinha>& rs, TErros& e) {
    using TChave = std::tuple<std::string, std::string, double>;
    // Checks one finished document. It is also called between documents with a null c100, and then
    // does nothing, so stray items gathered outside a C100 are dropped.
    auto fechar = [&](const TCampos* c100, const std::vector<const TCampos*>& itens,
                      const std::vector<const TLinha*>& analiticos) {
        // The totals are compared only when there are C190 to add, the line reaches place 24, and
        // VL_BC_ICMS is filled. A document that leaves its totals blank is not held to them.
        if (c100 && !analiticos.empty() && c100->size() >= 25 && !(*c100)[20].empty()) {
            // Each entry is the place in C100, the place in C190 and the name for the message,
            // both places 0-based.
            const std::tuple<size_t, size_t, const char*> totais[] = {{20, 5, "VL_BC_ICMS"}, {21, 6, "VL_ICMS"},
                                                                      {22, 7, "VL_BC_ICMS_ST"}, {23, 8, "VL_ICMS_ST"},
                                                                      {24, 10, "VL_IPI"}};
            for (const auto& [k, campo, nome] : totais) {
                double soma = 0;
                for (const TLinha* a : analiticos) soma += Num(F(a->C, campo));
                if (Distante(Num((*c100)[k]), soma))
                    e.push_back("C100 " + F(*c100, 7) + ": " + nome + " " + (*c100)[k] + " mas os C190 somam " + R2(soma));
            }
        }
        // A document without items has nothing to hold its C190 against, so the second half
        // applies only where C170 lines exist.
        if (!c100 || itens.empty()) return;
        // One group per CST, CFOP and rate. The rate is keyed as a number, so "18" and "18,00"
        // fall in the same group, while CST and CFOP are keyed as text. The six sums are operation
        // value, ICMS base, ICMS, ST base, ST and IPI.
        std::map<TChave, std::array<double, 6>> somas;
        for (const TCampos* i : itens) {
            const TCampos& c = *i;
            // try_emplace gives a new group six zeros and leaves an existing group as it is, so
            // the additions below start from a known value.
            auto& s = somas.try_emplace(TChave{F(c, 9), F(c, 10), Num(F(c, 13))}).first->second;
            // The operation's value: the item less its discount and the relief
            // the supplier deducted (VL_ABAT_NT), with its ST and IPI.
            s[0] += Num(F(c, 6)) - Num(F(c, 7)) + Num(F(c, 17)) + Num(F(c, 23)) - Num(F(c, 37));
            s[1] += Num(F(c, 12));
            s[2] += Num(F(c, 14));
            s[3] += Num(F(c, 15));
            s[4] += Num(F(c, 17));
            s[5] += Num(F(c, 23));
        }
        // Freight, insurance and other expenses stand on the C100, not among the item fields added
        // above. When one of them is not zero the items cannot be expected to reach VL_OPR, so
        // that one comparison is left out and the other five stay.
        bool semDespesas = true;
        if (c100->size() >= 20)
            for (size_t k : {17, 18, 19})
                if (Num((*c100)[k]) != 0) semDespesas = false;
        std::set<TChave> vistos;
        for (const TLinha* a : analiticos) {
            const TCampos& c = a->C;
            const TChave chave{F(c, 1), F(c, 2), Num(F(c, 3))};
            // Noted before the lookup: together with the loop at the end this finds gaps both
            // ways, a C190 without items and items without a C190.
            vistos.insert(chave);
            const auto it = somas.find(chave);
            if (it == somas.end()) {
                e.push_back(L(a->N) + "C190 " + F(c, 1) + "/" + F(c, 2) + "/" + F(c, 3) +
                            " sem C170 com esse CST, CFOP e alíquota");
                continue;
            }
            const auto& s = it->second;
            std::vector<std::tuple<size_t, const char*, double>> esperado = {
                {5, "VL_BC_ICMS", s[1]}, {6, "VL_ICMS", s[2]}, {7, "VL_BC_ICMS_ST", s[3]}, {8, "VL_ICMS_ST", s[4]},
                {10, "VL_IPI", s[5]}};
            // Put at the front so that the operation's value is reported before the taxes.
            if (semDespesas) esperado.insert(esperado.begin(), {4, "VL_OPR", s[0]});
            for (const auto& [k, nome, valor] : esperado)
                if (Distante(Num(F(c, k)), valor))
                    e.push_back(L(a->N) + "C190 " + nome + " " + F(c, k) + " mas os C170 somam " + R2(valor));
        }
        for (const auto& [chave, s] : somas)
            if (!vistos.count(chave))
                e.push_back("C100 " + F(*c100, 7) + ": C170 de " + std::get<0>(chave) + "/" + std::get<1>(chave) + "/" +
                            Fmt("%g", std::get<2>(chave)) + " sem o C190");
    };
    // These point into rs, which must not be changed or moved while the walk lasts; it is passed
    // as const for the whole check.
    const TCampos* c100 = nullptr;
    std::vector<const TCampos*> itens;
    std::vector<const TLinha*> analiticos;
    for (const TLinha& r : rs) {
        const std::string& reg = r.C[0];
        if (reg == "C170") itens.push_back(&r.C);
        else if (reg == "C190") analiticos.push_back(&r);
        else if (reg == "C100" || reg.compare(0, 2, "C1") != 0) {
            // A new C100, or a register that does not begin with C1, ends the document. Other C1
            // registers, such as C110 or C195, fall through and leave it open.
            fechar(c100, itens, analiticos);
            c100 = reg == "C100" ? &r.C : nullptr;
            itens.clear();
            analiticos.clear();
        }
    }
    // A document still open at the end of the list has no later line to close it.
    fechar(c100, itens, analiticos);
    // Each H005 equals the sum of its H010.
    const TLinha* h005 = nullptr;
    double soma = 0;
    // Compares the open H005 with what was added since. Without an open H005 it says nothing, and
    // the sum is cleared by the next register that ends the group.
    auto inventario = [&] {
        if (h005 && Distante(Num(F(h005->C, 2)), soma))
            e.push_back(L(h005->N) + "H005 VL_INV " + F(h005->C, 2) + " mas os H010 somam " + R2(soma));
    };
    for (const TLinha& r : rs) {
        // VL_ITEM of each H010 is added. H020 and H030 stand between items, so they must not end
        // the inventory; any other register does, H005 included.
        if (r.C[0] == "H010") soma += Num(F(r.C, 5));
        else if (r.C[0] != "H020" && r.C[0] != "H030") {
            inventario();
            h005 = r.C[0] == "H005" ? &r : nullptr;
            soma = 0;
        }
    }
    inventario();
}

// What the layout requires of a C100 for its model and situation.
void SituacoesC100(const std::vector<TLinha>& rs, TErros& e) {
    // These situations require a C190 and, except for model 65, a participant.
    const std::set<std::string> regulares = {"00", "01", "06", "07", "08"};
    // These situations allow only the identifying fields and no child registers. A situation in
    // neither set gets just the access key check.
    const std::set<std::string> semFilhos = {"02", "03", "04", "05"};
    const TLinha* doc = nullptr;
    std::set<std::string> filhos;
    // Runs once the document's children are all known, because both the missing C190 and the
    // forbidden children can only be judged then.
    auto fechar = [&] {
        if (!doc) return;
        const TCampos& c = doc->C;
        const std::string &sit = F(c, 5), &mod = F(c, 4), &num = F(c, 7);
        // Situation 05 is the one that goes without the key. The key is tested by its check digit,
        // so a filled but wrong key gives the same message as an empty one.
        if ((mod == "55" || mod == "65") && sit != "05" && !ChaveValida(F(c, 8)))
            e.push_back(L(doc->N) + "C100 " + num + " do modelo " + mod + " sem chave de acesso válida ('" + F(c, 8) + "')");
        if (regulares.count(sit)) {
            if (mod != "65" && F(c, 3).empty()) e.push_back(L(doc->N) + "C100 " + num + " sem o participante (COD_PART)");
            if (!filhos.count("C190")) e.push_back(L(doc->N) + "C100 " + num + " de situação " + sit + " sem C190");
        }
        if (semFilhos.count(sit)) {
            // Places 0 to 8 identify the document and may be filled, except COD_PART at place 3.
            // The min keeps the start within the line, as adding 9 to the beginning of a
            // nine-field-or-shorter line must not pass its end.
            const bool alem = !F(c, 3).empty() || std::any_of(c.begin() + std::min<size_t>(9, c.size()), c.end(),
                                                                [](const std::string& v) { return !v.empty(); });
            if (alem)
                e.push_back(L(doc->N) + "C100 " + num + " de situação " + sit +
                            " com campos além da identificação (REG a CHV_NFE)");
            if (!filhos.empty()) {
                std::string lista;
                // filhos is a set, so the list is sorted and without repeats: two C170 and a C190
                // read "C170, C190".
                for (const std::string& f : filhos) lista += (lista.empty() ? "" : ", ") + f;
                e.push_back(L(doc->N) + "C100 " + num + " de situação " + sit + " com registros filhos (" + lista + ")");
            }
        }
    };
    for (const TLinha& r : rs) {
        if (r.C[0] == "C100") {
            fechar();
            // A C100 that does not reach the access key is not judged here. With doc null its
            // children are passed over as well.
            doc = r.C.size() > 8 ? &r : nullptr;
            filhos.clear();
        } else if (doc && r.C[0].compare(0, 2, "C1") == 0) {
            filhos.insert(r.C[0]);
        } else {
            fechar();
            doc = nullptr;
            filhos.clear();
        }
    }
    fechar();
}

// The flags of 1010 "S" exactly when the registers they announce follow.
void Bloco1(const std::vector<TLinha>& rs, TErros& e) {
    // Each entry is the 1-based field of 1010, its name, and the registers it announces. Where
    // there are two, as for IND_CART, the presence of either one is enough.
    const std::vector<std::tuple<size_t, const char*, std::vector<std::string>>> indicadores = {
        {2, "IND_EXP", {"1100"}},   {3, "IND_CCRF", {"1200"}},  {4, "IND_COMB", {"1300"}},
        {5, "IND_USINA", {"1390"}}, {6, "IND_VA", {"1400"}},    {7, "IND_EE", {"1500"}},
        {8, "IND_CART", {"1600", "1601"}}, {9, "IND_FORM", {"1700"}}, {10, "IND_AER", {"1800"}},
        {11, "IND_GIAF1", {"1960"}}, {12, "IND_GIAF3", {"1970"}}, {13, "IND_GIAF4", {"1980"}},
        {14, "IND_REST_RESSARC_COMPL_ICMS", {"1250"}}};
    // Collected from the whole file first, so the order of 1010 and the registers it announces
    // does not matter to this check.
    std::set<std::string> presentes;
    for (const TLinha& r : rs) presentes.insert(r.C[0]);
    for (const auto& [n, c] : rs) {
        if (c[0] != "1010") continue;
        for (const auto& [k, nome, grupo] : indicadores) {
            const bool tem = std::any_of(grupo.begin(), grupo.end(), [&](const std::string& g) { return presentes.count(g); });
            std::string lista;
            for (const std::string& g : grupo) lista += (lista.empty() ? "" : "/") + g;
            // Fails in both directions: "S" with no such register, and a register with a flag that
            // is not "S". An empty or missing flag counts as not "S", so it is accepted only when
            // the register is absent.
            if ((F(c, k - 1) == "S") != tem)
                e.push_back(L(n) + "1010 " + nome + " " + F(c, k - 1) + " mas o arquivo " + (tem ? "tem" : "não tem") +
                            " registro " + lista);
        }
    }
}

// Judges by the first digit alone. Any other first character, or an empty code, gives an empty
// text, which matches neither direction and so counts as wrong wherever a direction is expected.
std::string Direcao(const std::string& cfop) {
    const char p = cfop.empty() ? '\0' : cfop[0];
    return p == '1' || p == '2' || p == '3' ? "entrada" : p == '5' || p == '6' || p == '7' ? "saída" : "";
}

// Each C500, D100 and D500 against its analytic registers; every document
// line's CFOP against the direction of its operation.
void Documentos(const std::vector<TLinha>& rs, TErros& e) {
    // Names the child register whose lines add up to a document, with triples of document field,
    // child field and name for the message.
    struct TAnalitico {
        const char* Registro;
        std::vector<std::tuple<size_t, size_t, const char*>> Somados;   // 1-based
    };
    // C100 has no entry because NotasC100 compares its totals; here it only takes part in the CFOP
    // direction check.
    static const std::map<std::string, TAnalitico> analiticos = {
        {"C500", {"C590", {{19, 6, "VL_BC_ICMS"}, {20, 7, "VL_ICMS"}, {21, 8, "VL_BC_ICMS_ST"}, {22, 9, "VL_ICMS_ST"}}}},
        {"D100", {"D190", {{19, 6, "VL_BC_ICMS"}, {20, 7, "VL_ICMS"}}}},
        {"D500", {"D590", {{18, 6, "VL_BC_ICMS"}, {19, 7, "VL_ICMS"}}}}};
    static const std::map<std::string, size_t> cfopDocumento = {
        {"C170", 11}, {"C190", 3}, {"C590", 3}, {"D190", 3}, {"D590", 3}};
    // These summaries are judged by themselves, without an open document, and must carry an exit
    // CFOP.
    static const std::map<std::string, size_t> cfopSaida = {{"C320", 3}, {"C390", 3}, {"C490", 3}};
    const TLinha* doc = nullptr;
    std::vector<const TLinha*> filhos;
    auto fechar = [&] {
        if (!doc) return;
        const TCampos& c = doc->C;
        const auto a = analiticos.find(c[0]);
        if (a != analiticos.end()) {
            std::vector<const TCampos*> linhas;
            for (const TLinha* f : filhos)
                if (f->C[0] == a->second.Registro) linhas.push_back(&f->C);
            // The highest document field in the table. Once the line is known to reach it, each
            // c[k - 1] below is within the line.
            size_t maior = 0;
            for (const auto& s : a->second.Somados) maior = std::max(maior, std::get<0>(s));
            // The first total stands for all of them: when it is blank the document is taken to
            // give no totals and is not compared.
            if (!linhas.empty() && c.size() >= maior && !c[std::get<0>(a->second.Somados[0]) - 1].empty())
                for (const auto& [k, campo, nome] : a->second.Somados) {
                    double soma = 0;
                    for (const TCampos* f : linhas) soma += Num(F(*f, campo - 1));
                    if (Distante(Num(c[k - 1]), soma))
                        e.push_back(L(doc->N) + c[0] + " " + nome + " " + c[k - 1] + " mas os " + a->second.Registro +
                                    " somam " + R2(soma));
                }
        }
        // IND_OPER 0 expects entry codes and 1 exit codes. Any other value leaves this empty and
        // turns the direction check off for the document's children.
        const std::string esperada = F(c, 1) == "0" ? "entrada" : F(c, 1) == "1" ? "saída" : "";
        for (const TLinha* f : filhos) {
            const auto k = cfopDocumento.find(f->C[0]);
            if (!esperada.empty() && k != cfopDocumento.end() && f->C.size() >= k->second &&
                !f->C[k->second - 1].empty() && Direcao(f->C[k->second - 1]) != esperada)
                e.push_back(L(f->N) + f->C[0] + " com CFOP " + f->C[k->second - 1] + " num documento de " + esperada +
                            " (" + c[0] + " IND_OPER " + F(c, 1) + ")");
        }
    };
    // A register belongs to the open document when it has a parent other than its block's opening:
    // C190 has C100 and is kept, C300 has C001 and ends the document. A register without a known
    // parent ends it too.
    for (const TLinha& r : rs) {
        const std::string& reg = r.C[0];
        const std::string* pai = Pai(reg);
        if (reg == "C100" || reg == "C500" || reg == "D100" || reg == "D500") {
            fechar();
            doc = &r;
            filhos.clear();
        } else if (doc && pai && *pai != reg.substr(0, 1) + "001") {
            filhos.push_back(&r);
        } else {
            fechar();
            doc = nullptr;
            filhos.clear();
        }
        // Applied to every line whatever document is open, since these registers do not hang from
        // one of the four documents.
        const auto k = cfopSaida.find(reg);
        if (k != cfopSaida.end() && r.C.size() >= k->second && !r.C[k->second - 1].empty() &&
            Direcao(r.C[k->second - 1]) != "saída")
            e.push_back(L(r.N) + reg + " com CFOP " + r.C[k->second - 1] + ", que não é de saída");
    }
    fechar();
}

// 1 a debit, -1 a credit, 0 neither.
int SentidoICMS(const std::string& cfop) {
    // The two exceptions go against their first digit, 5605 being a credit and 1605 a debit, so
    // each must be tested before the digit rule that would claim it.
    if (cfop == "5605") return -1;
    const char p = cfop.empty() ? '\0' : cfop[0];
    if (cfop == "1605" || p == '5' || p == '6' || p == '7') return 1;
    if (p == '1' || p == '2' || p == '3') return -1;
    return 0;
}

// The consumer notes are declared once, by the file's profile.
void NotasConsumidor(const std::vector<TLinha>& rs, TErros& e) {
    static const std::map<std::string, std::vector<std::string>> notas = {
        {"A", {"C350", "C370", "C390"}}, {"B", {"C300", "C310", "C320", "C321"}}};
    // Only the first framed line is looked at for the profile; when it is not 0000 the profile
    // stays empty and the comparison by profile is skipped.
    const std::string perfil = !rs.empty() && rs[0].C[0] == "0000" ? F(rs[0].C, 13) : "";
    if (notas.count(perfil))
        for (const auto& [outro, proprios] : notas) {
            // Only the registers of the other profile are faults: a C350 in a file of profile B,
            // or a C300 in one of profile A.
            if (outro == perfil) continue;
            for (const auto& [n, c] : rs)
                if (std::find(proprios.begin(), proprios.end(), c[0]) != proprios.end())
                    e.push_back(L(n) + c[0] + " num arquivo de perfil " + perfil +
                                ", que declara as notas de venda a consumidor em " + notas.at(perfil)[0]);
        }
    // A range of note numbers that one C300 declares for a series and a day, both ends included.
    struct TCorrida {
        std::string Serie, Dia;
        long long Inicio, Fim;
    };
    std::vector<TCorrida> corridas;
    // Fewer than 18 digits keeps the number within a long long, so std::stoll cannot go out of
    // range. Lines that fail the test are left out of this comparison.
    for (const auto& [n, c] : rs)
        if (c[0] == "C300" && Digitos(F(c, 4)) && Digitos(F(c, 5)) && F(c, 4).size() < 18 && F(c, 5).size() < 18)
            corridas.push_back({F(c, 2), F(c, 6), std::stoll(F(c, 4)), std::stoll(F(c, 5))});
    for (const auto& [n, c] : rs) {
        if (c[0] != "C350" || !Digitos(F(c, 3)) || F(c, 3).size() >= 18) continue;
        const long long nota = std::stoll(F(c, 3));
        // A note counts as declared twice when series, day and number all meet: with a C300 of 100
        // to 150, note 120 of the same series and day is reported. Series and day are compared as
        // text.
        for (const TCorrida& k : corridas)
            if (k.Serie == F(c, 1) && k.Dia == F(c, 4) && k.Inicio <= nota && nota <= k.Fim)
                e.push_back(L(n) + "nota de venda a consumidor " + F(c, 1) + "/" + F(c, 3) + " de " + F(c, 4) +
                            " declarada em C350 e no C300 de " + std::to_string(k.Inicio) + " a " +
                            std::to_string(k.Fim));
    }
}

// The fields of an assessment register that sum its adjustments: the field
// (1-based), its name, the code's 3rd character ('\0' any), its 4th
// characters, and whether the documents may add to it.
struct TAjuste {
    // Campo is 1-based. Terceiro 0 accepts any third character of the code. Quartos is a set of
    // characters, not a sequence, so "23" means 2 or 3. Minimo marks a field that may exceed its
    // adjustments but not fall below them.
    size_t Campo;
    const char* Nome;
    char Terceiro;
    const char* Quartos;
    bool Minimo;
};
void Ajustes(const std::vector<TLinha>& rs, TErros& e) {
    // Maps each assessment to its adjustment register and rules. A code with 2 in its fourth place
    // adds to VL_TOT_AJ_CREDITOS under E110 and to VL_OUT_CRED_ST under E210. Under E310 the third
    // place first decides: 2 for DIFAL, 3 for FCP.
    static const std::map<std::string, std::pair<std::string, std::vector<TAjuste>>> regras = {
        {"E110", {"E111", {{4, "VL_TOT_AJ_DEBITOS", 0, "0", false}, {5, "VL_ESTORNOS_CRED", 0, "1", false},
                           {8, "VL_TOT_AJ_CREDITOS", 0, "2", false}, {9, "VL_ESTORNOS_DEB", 0, "3", false},
                           {12, "VL_TOT_DED", 0, "4", true}}}},
        {"E210", {"E220", {{6, "VL_OUT_CRED_ST", 0, "23", false}, {9, "VL_OUT_DEB_ST", 0, "01", false},
                           {12, "VL_DEDUCOES_ST", 0, "4", true}}}},
        {"E310", {"E311", {{5, "VL_OUT_DEB_DIFAL", '2', "01", false}, {7, "VL_OUT_CRED_DIFAL", '2', "23", false},
                           {9, "VL_DEDUCOES_DIFAL", '2', "4", true}, {15, "VL_OUT_DEB_FCP", '3', "01", false},
                           {17, "VL_OUT_CRED_FCP", '3', "23", false}, {19, "VL_DEDUCOES_FCP", '3', "4", true}}}}};
    const TLinha* grupo = nullptr;
    std::vector<const TCampos*> ajustes;
    auto fechar = [&] {
        if (!grupo) return;
        const TCampos& c = grupo->C;
        const auto& [filho, campos] = regras.at(c[0]);
        for (const TAjuste& a : campos) {
            rtl::Currency soma;
            for (const TCampos* x : ajustes) {
                // Place 1 can be read without a test because only lines of at least four fields
                // are put in the list. The code's own length is checked next, before its third and
                // fourth characters are read.
                const std::string& cod = (*x)[1];
                if (cod.size() >= 4 && std::string_view(a.Quartos).find(cod[3]) != std::string_view::npos &&
                    (a.Terceiro == 0 || cod[2] == a.Terceiro))
                    soma += M(F(*x, 3));
            }
            // A line too short for the field counts as zero, so adjustments that should be in it
            // still show as a difference.
            const rtl::Currency campo = c.size() >= a.Campo ? M(c[a.Campo - 1]) : rtl::Currency();
            // The minimum is compared with no tolerance; the equal case goes through Distante.
            if (a.Minimo ? campo < soma : Distante(campo, soma))
                e.push_back(L(grupo->N) + c[0] + " " + a.Nome + " " + F(c, a.Campo - 1) + " mas os " + filho +
                            " que o compõem somam " + R2(soma));
        }
    };
    for (const TLinha& r : rs) {
        const TCampos& c = r.C;
        if (regras.count(c[0])) {
            fechar();
            grupo = &r;
            ajustes.clear();
        } else if (grupo && c[0] == regras.at(grupo->C[0]).first && c.size() >= 4) {
            ajustes.push_back(&c);
        } else if (grupo && c[0].compare(0, 2, grupo->C[0], 0, 2) != 0) {
            // The group ends at a register with other first two characters. E112 or E116 under an
            // E110 share "E1" and leave it open, so adjustments after them still count.
            fechar();
            grupo = nullptr;
            ajustes.clear();
        }
    }
    fechar();
}

// The obligations against the amount to pay and the special debits (the
// parent's 1-based fields that add up to them).
void Obrigacoes(const std::vector<TLinha>& rs, const std::string& pai, const std::string& filho,
                const std::vector<size_t>& somados, TErros& e) {
    // Shared by the three assessments that have obligations. pai and filho are register names, and
    // somados holds 1-based fields of pai; a field the line does not reach adds zero.
    const TLinha* grupo = nullptr;
    rtl::Currency soma;
    auto fechar = [&] {
        if (!grupo) return;
        rtl::Currency esperado;
        // For E110 with fields 13 and 15 this is VL_ICMS_RECOLHER plus DEB_ESP: 250.00 to pay and
        // 40.00 of special debits ask for obligations of 290.00.
        for (size_t k : somados) esperado += M(F(grupo->C, k - 1));
        if (Distante(soma, esperado))
            e.push_back(L(grupo->N) + filho + " somam " + R2(soma) + " mas " + pai + " pede " + R2(esperado));
    };
    for (const TLinha& r : rs) {
        if (r.C[0] == pai) {
            fechar();
            grupo = &r;
            // The sum restarts with each parent, so amounts seen before the first one are not
            // carried into it.
            soma = rtl::Currency();
        } else if (r.C[0] == filho) {
            soma += M(F(r.C, 2));
        } else if (grupo && r.C[0].compare(0, 2, pai, 0, 2) != 0) {
            fechar();
            grupo = nullptr;
        }
    }
    fechar();
}

// Keyed by the first two digits of the IBGE municipality code, which identify the state.
const std::map<std::string, std::string>& UFsIBGE() {
    static const std::map<std::string, std::string> m = {
        {"11", "RO"}, {"12", "AC"}, {"13", "AM"}, {"14", "RR"}, {"15", "PA"}, {"16", "AP"}, {"17", "TO"},
        {"21", "MA"}, {"22", "PI"}, {"23", "CE"}, {"24", "RN"}, {"25", "PB"}, {"26", "PE"}, {"27", "AL"},
        {"28", "SE"}, {"29", "BA"}, {"31", "MG"}, {"32", "ES"}, {"33", "RJ"}, {"35", "SP"}, {"41", "PR"},
        {"42", "SC"}, {"43", "RS"}, {"50", "MS"}, {"51", "MT"}, {"52", "GO"}, {"53", "DF"}};
    return m;
}
// 3550308 begins with 35 and gives SP. An empty, short or unknown code gives an empty text, which
// the callers treat as state not known.
std::string UFDoMunicipio(const std::string& codigo) {
    const auto it = UFsIBGE().find(codigo.substr(0, 2));
    return it == UFsIBGE().end() ? "" : it->second;
}
// If a participant code appears twice the later line's municipality is the one kept; the
// repetition itself is reported by Identificacao.
std::map<std::string, std::string> MunicipiosParticipantes(const std::vector<TLinha>& rs) {
    std::map<std::string, std::string> m;
    for (const auto& [n, c] : rs)
        if (c[0] == "0150") m[F(c, 1)] = F(c, 7);
    return m;
}
// Uses find and not operator[], as the map is const; a document with no participant, or an
// undeclared one, gets an empty municipality.
std::string Municipio(const std::map<std::string, std::string>& m, const std::string& participante) {
    const auto it = m.find(participante);
    return it == m.end() ? "" : it->second;
}

// The ICMS-ST of the exits by state against each state's E210, its returns,
// reimbursements and document credits against its entries.
void SubstituicaoTributaria(const std::vector<TLinha>& rs, TErros& e) {
    // Two passes: the first gathers the documents' amounts by state, the second holds them against
    // the assessments. The order matters, because the comparison at E210 needs the sums of the
    // whole block C.
    static const std::set<std::string> devolucao = {"1410", "1411", "1414", "1415", "1660", "1661", "1662",
                                                    "2410", "2411", "2414", "2415", "2660", "2661", "2662"};
    static const std::set<std::string> ressarcimento = {"1603", "2603"};
    const auto municipio = MunicipiosParticipantes(rs);
    const std::string propria = !rs.empty() && rs[0].C[0] == "0000" ? F(rs[0].C, 8) : "";
    // All three are keyed by state: tax retained on exits, tax of returned and reimbursed entries,
    // and credit adjustments made on entry documents.
    std::map<std::string, rtl::Currency> st, devolvido, ajustesDocumentos;
    std::string entrada;
    bool emEntrada = false;
    for (const auto& [n, c] : rs) {
        if (c[0] == "C100") {
            std::string uf = UFDoMunicipio(Municipio(municipio, F(c, 3)));
            // Documents without a participant that leads to a state count for the state of the
            // file's own 0000.
            if (uf.empty()) uf = propria;
            // Set again at every C100, so the C190 and C197 that follow are credited to their own
            // document and those of an exit are ignored.
            emEntrada = F(c, 1) == "0";
            entrada = uf;
            if (c.size() > 23 && F(c, 1) == "1" && M(c[23]) > rtl::Currency()) st[uf] += M(c[23]);
        } else if (c[0] == "C190" && emEntrada && c.size() > 8) {
            if (devolucao.count(F(c, 2)) || ressarcimento.count(F(c, 2))) devolvido[entrada] += M(c[8]);
        } else if (c[0] == "C197" && emEntrada && c.size() > 6 && F(c, 1).size() >= 4 && F(c, 1)[3] == '1') {
            // The length is tested before the fourth character is read. Only codes with 1 in that
            // place are taken as credit here.
            ajustesDocumentos[entrada] += M(c[6]);
        } else if (c[0].compare(0, 1, "C") != 0) {
            emEntrada = false;
        }
    }
    // For each state, the line number of its E210, for the messages, and its declared
    // VL_RETENCAO_ST.
    std::map<std::string, std::pair<int, rtl::Currency>> estados;
    std::string estado;
    // An E210 before any E200 has no state to be compared with and is passed over.
    bool comEstado = false;
    for (const auto& [n, c] : rs) {
        if (c[0] == "E200") {
            estado = F(c, 1);
            comEstado = true;
        } else if (c[0] == "E210" && comEstado) {
            estados[estado] = {n, c.size() > 7 ? M(c[7]) : rtl::Currency()};
            if (c.size() > 6) {
                // Returns and reimbursements are two fields in E210 but were gathered as one sum
                // above, so only their total can be compared.
                const rtl::Currency devolucoes = M(F(c, 3)) + M(F(c, 4));
                if (Distante(devolucoes, devolvido[estado]))
                    e.push_back(L(n) + "E210 de " + estado + ": VL_DEVOL_ST + VL_RESSARC_ST " + R2(devolucoes) +
                                " mas as entradas devolvidas e ressarcidas têm " + R2(devolvido[estado]) + " de ICMS-ST");
                // An upper limit, not an equality: declaring less credit than the documents give
                // is accepted.
                if (M(c[6]) > ajustesDocumentos[estado])
                    e.push_back(L(n) + "E210 de " + estado + ": VL_AJ_CREDITOS_ST " + R2(M(c[6])) +
                                " mas os ajustes dos documentos dão " + R2(ajustesDocumentos[estado]) +
                                " de crédito de ICMS-ST");
            }
        }
    }
    // Goes from the notes to the assessments, which is how a state with retained tax and no E210
    // of its own is found.
    for (const auto& [uf, retido] : st) {
        const auto it = estados.find(uf);
        if (it == estados.end())
            e.push_back("ICMS-ST de " + R2(retido) + " retido nas notas de saída para " + uf + " sem o seu E200");
        else if (Distante(it->second.second, retido))
            e.push_back(L(it->second.first) + "E210 de " + uf + ": VL_RETENCAO_ST " + R2(it->second.second) +
                        " mas as notas de saída retêm " + R2(retido));
    }
}

// E310 of each state against the DIFAL and FCP of the notes and CT-e bound
// there, its balances by the guide's formulas.
void Difal(const std::vector<TLinha>& rs, TErros& e) {
    const auto municipio = MunicipiosParticipantes(rs);
    // Filled from the notes and CT-e in a first pass, then read when the E310 of each state comes
    // up.
    std::map<std::string, rtl::Currency> difal, fcp;
    // Empty while the current document is not an exit or its state is unknown; the C101 or D101
    // below it is then left out.
    std::string uf;
    for (const auto& [n, c] : rs) {
        // A note's state comes from its participant's municipality, a CT-e's from the last field
        // of D100, the destination municipality.
        if (c[0] == "C100") uf = F(c, 1) == "1" ? UFDoMunicipio(Municipio(municipio, F(c, 3))) : "";
        else if (c[0] == "D100") uf = F(c, 1) == "1" ? UFDoMunicipio(c.back()) : "";
        else if ((c[0] == "C101" || c[0] == "D101") && !uf.empty()) {
            fcp[uf] += M(F(c, 1));
            difal[uf] += M(F(c, 2));
        }
    }
    std::string estado;
    for (const auto& [n, c] : rs) {
        if (c[0] == "E300") estado = F(c, 1);
        else if (c[0] == "E310") {
            // v(k) is field k (1-based; REG is field 1).
            auto v = [&](size_t k) { return k >= 2 ? M(F(c, k - 1)) : rtl::Currency(); };
            // The two taxes have the same run of fields ten places apart, so one body serves both:
            // base + 4 is field 4, VL_TOT_DEBITOS_DIFAL, for DIFAL and field 14, VL_TOT_DEB_FCP,
            // for FCP.
            for (const auto& [base, nome, documentos] :
                 {std::tuple<size_t, const char*, const std::map<std::string, rtl::Currency>*>{0, "DIFAL", &difal},
                  {10, "FCP", &fcp}}) {
                // A state with no documents is compared with zero, so debits declared without a
                // source are reported.
                const auto d = documentos->find(estado);
                const rtl::Currency doc = d == documentos->end() ? rtl::Currency() : d->second;
                if (Distante(v(base + 4), doc))
                    e.push_back(L(n) + "E310 de " + estado + ": débitos de " + nome + " " + F(c, base + 3) +
                                " mas os documentos somam " + R2(doc));
                // Debits and other debits, less the previous credit, the credits and the other
                // credits. With debits of 100 and a previous credit of 130 it is -30: nothing
                // owed, and 30 to carry forward.
                const rtl::Currency conta = v(base + 4) + v(base + 5) - v(base + 3) - v(base + 6) - v(base + 7);
                // Deductions come off the amount owed after it has been cut at zero, so they never
                // enlarge the credit carried forward.
                const std::tuple<size_t, const char*, rtl::Currency> contas[] = {
                    {base + 8, "saldo devedor", Maior(conta, {})},
                    {base + 10, "a recolher", Maior(conta, {}) - v(base + 9)},
                    {base + 11, "saldo credor a transportar", Maior(-conta, {})}};
                for (const auto& [k, campo, esperado] : contas)
                    if (Distante(v(k), esperado))
                        e.push_back(L(n) + "E310 de " + estado + ": " + nome + " " + campo + " " + F(c, k - 1) +
                                    " mas a conta dá " + R2(esperado));
            }
        }
    }
}

// E520 against its period's E510 by CFOP.
void IPI(const std::vector<TLinha>& rs, TErros& e) {
    rtl::Currency debito, credito;
    for (const auto& [n, c] : rs) {
        // Each E500 opens a new period, so the sums restart there; the E510 lines must come before
        // the E520 that totals them.
        if (c[0] == "E500") debito = credito = rtl::Currency();
        else if (c[0] == "E510") {
            // An empty CFOP gives a character that fits no case and adds to neither side.
            const char p = F(c, 1).empty() ? '\0' : F(c, 1)[0];
            if (p == '5' || p == '6') debito += M(F(c, 5));
            else if (p == '1' || p == '2' || p == '3') credito += M(F(c, 5));
        } else if (c[0] == "E520") {
            if (Distante(M(F(c, 2)), debito))
                e.push_back(L(n) + "E520 VL_DEB_IPI " + F(c, 2) + " mas os E510 de CFOP 5 e 6 somam " + R2(debito));
            if (Distante(M(F(c, 3)), credito))
                e.push_back(L(n) + "E520 VL_CRED_IPI " + F(c, 3) + " mas os E510 de CFOP 1, 2 e 3 somam " + R2(credito));
        }
    }
}

// G110 and G126 by the CIAP formulas.
void CIAP(const std::vector<TLinha>& rs, TErros& e) {
    // The ratio is cut to four decimals, not rounded: 2 / 3 gives 0.6666. The small addition keeps
    // a product that should be whole, but is stored just under it, from losing its last digit. A
    // total of zero gives 0 instead of a division by zero.
    auto indice = [](double tributadas, double total) {
        return total > 0 ? std::trunc(tributadas / total * 10000 + 1e-9) / 10000 : 0.0;
    };
    // The small addition makes a half cent stored slightly low round up: 1.005 becomes 1.01.
    auto arred = [](double x) { return std::round((x + 1e-9) * 100) / 100; };
    const TLinha* grupo = nullptr;
    double parcelas = 0, outros = 0;
    auto fechar = [&] {
        if (!grupo) return;
        const TCampos& c = grupo->C;
        // Here v takes 0-based places, unlike the v in Difal.
        auto v = [&](size_t k) { return Num(F(c, k)); };
        const int n = grupo->N;
        if (Distante(v(4), parcelas)) e.push_back(L(n) + "G110 SOM_PARC " + F(c, 4) + " mas os G125 somam " + R2(parcelas));
        const double esperado = indice(v(5), v(6));
        // Half a unit of the fourth decimal, since the index is held to four decimals.
        if (std::fabs(v(7) - esperado) > 0.00005)
            e.push_back(L(n) + "G110 IND_PER_SAI " + F(c, 7) + " mas " + F(c, 5) + " / " + F(c, 6) + " dá " +
                        Fmt("%.4f", esperado));
        // Uses the declared instalments and index, not the recomputed ones, so an error in either
        // is reported in its own message and not again here.
        if (Distante(v(8), arred(v(4) * v(7))))
            e.push_back(L(n) + "G110 ICMS_APROP " + F(c, 8) + " mas SOM_PARC × IND_PER_SAI dá " + R2(v(4) * v(7)));
        if (Distante(v(9), outros)) e.push_back(L(n) + "G110 SOM_ICMS_OC " + F(c, 9) + " mas os G126 somam " + R2(outros));
    };
    for (const TLinha& r : rs) {
        const TCampos& c = r.C;
        if (c[0] == "G110") {
            fechar();
            grupo = &r;
            parcelas = outros = 0;
        } else if (c[0] == "G125" && grupo) {
            parcelas += Num(F(c, 9));
        } else if (c[0] == "G126" && grupo) {
            auto v = [&](size_t k) { return Num(F(c, k)); };
            // The declared amount is added even if the checks below find it wrong, because
            // SOM_ICMS_OC is meant to total what the G126 lines say.
            outros += v(8);
            const double esperado = indice(v(5), v(6));
            if (std::fabs(v(7) - esperado) > 0.00005)
                e.push_back(L(r.N) + "G126 IND_PER_SAI " + F(c, 7) + " mas " + F(c, 5) + " / " + F(c, 6) + " dá " +
                            Fmt("%.4f", esperado));
            if (Distante(v(8), arred(v(4) * v(7))))
                e.push_back(L(r.N) + "G126 VL_PARC_APROP " + F(c, 8) + " mas VL_PARC_PASS × IND_PER_SAI dá " +
                            R2(v(4) * v(7)));
        } else if (c[0].compare(0, 2, "G1") != 0) {
            // G130 and G140 also begin with G1 and come between the G125 lines, so they leave the
            // group open; a register outside G1 ends it.
            fechar();
            grupo = nullptr;
        }
    }
    fechar();
}

// An issued document's C170 of PIS or COFINS CST 03 by its quantity base and
// its rate in reais per unit, its amount the two multiplied.
void PorUnidade(const std::vector<TLinha>& rs, TErros& e) {
    // CST, VL_BC, ALIQ (%), QUANT_BC, ALIQ_QUANT, VL.
    static const std::pair<const char*, std::array<size_t, 6>> campos[] = {{"PIS", {24, 25, 26, 27, 28, 29}},
                                                                          {"COFINS", {30, 31, 32, 33, 34, 35}}};
    // Carried from each C100 to its items: IND_EMIT "0" marks a document issued by the company
    // itself, and items of the others are skipped.
    bool emitido = false;
    for (const auto& [n, c] : rs) {
        if (c[0] == "C100" && c.size() > 2) emitido = c[2] == "0";
        if (c[0] != "C170" || !emitido) continue;
        for (const auto& [nome, f] : campos) {
            const auto [cst, base, aliq, quant, aliqQuant, valor] = f;
            // valor is the highest of the six places, so this one test covers all the reads below.
            // It has to come before c[cst].
            if (valor >= c.size() || c[cst] != "03") continue;
            const double q = Num(c[quant]), a = Num(c[aliqQuant]);
            // Both quantity and unit rate must be above zero and the percentage pair must be empty
            // or zero. The product is tested only when this holds.
            if (q <= 0 || a <= 0 || Num(c[base]) != 0 || Num(c[aliq]) != 0)
                e.push_back(L(n) + "C170 do CST 03 do " + nome +
                            " sem a quantidade da base e a alíquota por unidade (ou com base e alíquota percentual)");
            else if (std::fabs(Num(c[valor]) - q * a) > 0.01 + 1e-9)
                e.push_back(L(n) + "C170 VL_" + nome + " " + c[valor] + ", " + c[quant] + " × R$ " + c[aliqQuant] +
                            " por unidade dá " + Fmt("%.2f", q * a));
        }
    }
}

// E110 against the analytic registers and by the guide's formulas, then the
// assessments' other rules.
void Apuracao(const std::vector<TLinha>& rs, TErros& e) {
    // These registers can share one loop because they all have the CFOP at place 2 and VL_ICMS at
    // place 6; a register added here must have the same places.
    static const std::set<std::string> analiticos = {"C190", "C320", "C390", "C490", "C590", "D190", "D590"};
    rtl::Currency debito, credito;
    for (const auto& [n, c] : rs) {
        if (!analiticos.count(c[0])) continue;
        // The amount goes to debit or credit by its CFOP, not by its register; codes with no
        // direction are left out of both sums.
        const int sentido = SentidoICMS(F(c, 2));
        if (sentido > 0) debito += M(F(c, 6));
        else if (sentido < 0) credito += M(F(c, 6));
    }
    for (const auto& [n, c] : rs) {
        if (c[0] != "E110") continue;
        auto v = [&](size_t k) { return M(F(c, k)); };
        if (Distante(v(1), debito))
            e.push_back(L(n) + "E110 VL_TOT_DEBITOS " + F(c, 1) + " mas os registros analíticos somam " + R2(debito));
        if (Distante(v(5), credito))
            e.push_back(L(n) + "E110 VL_TOT_CREDITOS " + F(c, 5) + " mas os registros analíticos somam " + R2(credito));
        // Places 1 to 4 are debits and reversed credits; 5 to 9 are credits, reversed debits and
        // the previous balance. Debits of 1000 and credits of 700 give 300.
        const rtl::Currency conta = v(1) + v(2) + v(3) + v(4) - (v(5) + v(6) + v(7) + v(8) + v(9));
        // At most one of balance due and credit carried forward is above zero. The amount to
        // collect starts from the declared balance less deductions, 300 - 50 = 250, so a wrong
        // balance is not reported a second time through it.
        const std::tuple<size_t, const char*, rtl::Currency> contas[] = {
            {10, "VL_SLD_APURADO", Maior(conta, {})},
            {13, "VL_SLD_CREDOR_TRANSPORTAR", Maior(-conta, {})},
            {12, "VL_ICMS_RECOLHER", v(10) - v(11)}};
        for (const auto& [k, nome, esperado] : contas)
            if (Distante(v(k), esperado))
                e.push_back(L(n) + "E110 " + nome + " " + F(c, k) + " mas a conta dá " + R2(esperado));
    }
    // These checks are independent of one another; their order sets only the order of the
    // messages.
    NotasConsumidor(rs, e);
    Ajustes(rs, e);
    Obrigacoes(rs, "E110", "E116", {13, 15}, e);
    Obrigacoes(rs, "E210", "E250", {13, 15}, e);
    Difal(rs, e);
    SubstituicaoTributaria(rs, e);
    // Four fields because E310 holds both taxes: to collect and special debits, first for DIFAL
    // and then for FCP.
    Obrigacoes(rs, "E310", "E316", {10, 12, 20, 22}, e);
    IPI(rs, e);
    CIAP(rs, e);
}


// ---- The layout's forms ----------------------------------------------------

// The registers' fields as the published layout gives them (REG left out):
// name and form. C<n> text of at most n characters (C alone: no limit);
// N<n> digits, at most n (N=<n>: exactly n); D a date ddmmaaaa; V<k> a
// number with up to k decimals after a comma.
constexpr const char* leiautePublicado = R"(
0000 COD_VER:N=3 COD_FIN:N1 DT_INI:D DT_FIN:D NOME:C100 CNPJ:N=14 CPF:N=11 UF:C2 IE:C14 COD_MUN:N=7 IM:C
     SUFRAMA:C9 IND_PERFIL:C1 IND_ATIV:N1
0001 IND_MOV:C1
0002 CLAS_ESTAB_IND:N2
0005 FANTASIA:C60 CEP:N=8 END:C60 NUM:C10 COMPL:C60 BAIRRO:C60 FONE:C11 FAX:C11 EMAIL:C
0015 UF_ST:C2 IE_ST:C14
0100 NOME:C100 CPF:N=11 CRC:C15 CNPJ:N=14 CEP:N=8 END:C60 NUM:C10 COMPL:C60 BAIRRO:C60 FONE:C11 FAX:C11 EMAIL:C
     COD_MUN:N=7
0150 COD_PART:C60 NOME:C100 COD_PAIS:N5 CNPJ:N=14 CPF:N=11 IE:C14 COD_MUN:N=7 SUFRAMA:C9 END:C60 NUM:C10
     COMPL:C60 BAIRRO:C60
0175 DT_ALT:D NR_CAMPO:C2 CONT_ANT:C100
0190 UNID:C6 DESCR:C
0200 COD_ITEM:C60 DESCR_ITEM:C COD_BARRA:C COD_ANT_ITEM:C60 UNID_INV:C6 TIPO_ITEM:N2 COD_NCM:C8 EX_IPI:C3
     COD_GEN:N2 COD_LST:C5 ALIQ_ICMS:V2 CEST:N7
0205 DESCR_ANT_ITEM:C DT_INI:D DT_FIM:D COD_ANT_ITEM:C60
0206 COD_COMB:C
0210 COD_ITEM_COMP:C60 QTD_COMP:V6 PERDA:V4
0220 UNID_CONV:C6 FAT_CONV:V6 COD_BARRA:C
0221 COD_ITEM_ATOMICO:C60 QTD_CONTIDA:V6
0300 COD_IND_BEM:C60 IDENT_MERC:N1 DESCR_ITEM:C COD_PRNC:C60 COD_CTA:C60 NR_PARC:N3
0305 COD_CCUS:C60 FUNC:C VIDA_UTIL:N3
0400 COD_NAT:C10 DESCR_NAT:C
0450 COD_INF:C6 TXT:C
0460 COD_OBS:C6 TXT:C
0500 DT_ALT:D COD_NAT_CC:C2 IND_CTA:C1 NIVEL:N5 COD_CTA:C NOME_CTA:C
0600 DT_ALT:D COD_CCUS:C CCUS:C
0990 QTD_LIN_0:N
B001 IND_DAD:C1
B510 IND_PROF:C1 IND_ESC:C1 IND_SOC:C1 CPF:N=11 NOME:C100
B990 QTD_LIN_B:N
C001 IND_MOV:C1
C100 IND_OPER:C1 IND_EMIT:C1 COD_PART:C60 COD_MOD:C2 COD_SIT:N=2 SER:C3 NUM_DOC:N9 CHV_NFE:N=44 DT_DOC:D
     DT_E_S:D VL_DOC:V2 IND_PGTO:C1 VL_DESC:V2 VL_ABAT_NT:V2 VL_MERC:V2 IND_FRT:C1 VL_FRT:V2 VL_SEG:V2
     VL_OUT_DA:V2 VL_BC_ICMS:V2 VL_ICMS:V2 VL_BC_ICMS_ST:V2 VL_ICMS_ST:V2 VL_IPI:V2 VL_PIS:V2 VL_COFINS:V2
     VL_PIS_ST:V2 VL_COFINS_ST:V2
C101 VL_FCP_UF_DEST:V2 VL_ICMS_UF_DEST:V2 VL_ICMS_UF_REM:V2
C110 COD_INF:C6 TXT_COMPL:C
C113 IND_OPER:C1 IND_EMIT:C1 COD_PART:C60 COD_MOD:C2 SER:C4 SUB:N3 NUM_DOC:N9 DT_DOC:D CHV_DOCE:N=44
C114 COD_MOD:C2 ECF_FAB:C21 ECF_CX:N3 NUM_DOC:N9 DT_DOC:D
C120 COD_DOC_IMP:C1 NUM_DOC_IMP:C12 PIS_IMP:V2 COFINS_IMP:V2 NUM_ACDRAW:C20
C140 IND_EMIT:C1 IND_TIT:C2 DESC_TIT:C NUM_TIT:C QTD_PARC:N2 VL_TIT:V2
C141 NUM_PARC:N2 DT_VCTO:D VL_PARC:V2
C170 NUM_ITEM:N3 COD_ITEM:C60 DESCR_COMPL:C QTD:V5 UNID:C6 VL_ITEM:V2 VL_DESC:V2 IND_MOV:C1 CST_ICMS:N=3
     CFOP:N=4 COD_NAT:C10 VL_BC_ICMS:V2 ALIQ_ICMS:V2 VL_ICMS:V2 VL_BC_ICMS_ST:V2 ALIQ_ST:V2 VL_ICMS_ST:V2
     IND_APUR:C1 CST_IPI:C2 COD_ENQ:C3 VL_BC_IPI:V2 ALIQ_IPI:V2 VL_IPI:V2 CST_PIS:N2 VL_BC_PIS:V2 ALIQ_PIS:V4
     QUANT_BC_PIS:V3 ALIQ_PIS_QUANT:V4 VL_PIS:V2 CST_COFINS:N2 VL_BC_COFINS:V2 ALIQ_COFINS:V4
     QUANT_BC_COFINS:V3 ALIQ_COFINS_QUANT:V4 VL_COFINS:V2 COD_CTA:C VL_ABAT_NT:V2
C179 BC_ST_ORIG_DEST:V2 ICMS_ST_REP:V2 ICMS_ST_COMPL:V2 BC_RET:V2 ICMS_RET:V2
C181 COD_MOT_REST_COMPL:C5 QUANT_CONV:V6 UNID:C6 COD_MOD_SAIDA:C2 SERIE_SAIDA:C3 ECF_FAB_SAIDA:C21
     NUM_DOC_SAIDA:N9 CHV_DFE_SAIDA:N=44 DT_DOC_SAIDA:D NUM_ITEM_SAIDA:N3 VL_UNIT_CONV_SAIDA:V6
     VL_UNIT_ICMS_OP_ESTOQUE_CONV_SAIDA:V6 VL_UNIT_ICMS_ST_ESTOQUE_CONV_SAIDA:V6
     VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV_SAIDA:V6 VL_UNIT_ICMS_NA_OPERACAO_CONV_SAIDA:V6
     VL_UNIT_ICMS_OP_CONV_SAIDA:V6 VL_UNIT_ICMS_ST_CONV_REST:V6 VL_UNIT_FCP_ST_CONV_REST:V6
     VL_UNIT_ICMS_ST_CONV_COMPL:V6 VL_UNIT_FCP_ST_CONV_COMPL:V6
C190 CST_ICMS:N=3 CFOP:N=4 ALIQ_ICMS:V2 VL_OPR:V2 VL_BC_ICMS:V2 VL_ICMS:V2 VL_BC_ICMS_ST:V2 VL_ICMS_ST:V2
     VL_RED_BC:V2 VL_IPI:V2 COD_OBS:C6
C195 COD_OBS:C6 TXT_COMPL:C
C197 COD_AJ:C10 DESCR_COMPL_AJ:C COD_ITEM:C60 VL_BC_ICMS:V2 ALIQ_ICMS:V2 VL_ICMS:V2 VL_OUTROS:V2
C300 COD_MOD:C2 SER:C4 SUB:N3 NUM_DOC_INI:N6 NUM_DOC_FIN:N6 DT_DOC:D VL_DOC:V2 VL_PIS:V2 VL_COFINS:V2 COD_CTA:C
C310 NUM_DOC_CANC:N6
C320 CST_ICMS:N=3 CFOP:N=4 ALIQ_ICMS:V2 VL_OPR:V2 VL_BC_ICMS:V2 VL_ICMS:V2 VL_RED_BC:V2 COD_OBS:C6
C321 COD_ITEM:C60 QTD:V3 UNID:C6 VL_ITEM:V2 VL_DESC:V2 VL_BC_ICMS:V2 VL_ICMS:V2 VL_PIS:V2 VL_COFINS:V2
C350 SER:C4 SUB_SER:C3 NUM_DOC:N6 DT_DOC:D CNPJ_CPF:N14 VL_MERC:V2 VL_DOC:V2 VL_DESC:V2 VL_PIS:V2
     VL_COFINS:V2 COD_CTA:C
C370 NUM_ITEM:N3 COD_ITEM:C60 QTD:V3 UNID:C6 VL_ITEM:V2 VL_DESC:V2
C390 CST_ICMS:N=3 CFOP:N=4 ALIQ_ICMS:V2 VL_OPR:V2 VL_BC_ICMS:V2 VL_ICMS:V2 VL_RED_BC:V2 COD_OBS:C6
C400 COD_MOD:C2 ECF_MOD:C20 ECF_FAB:C21 ECF_CX:N3
C405 DT_DOC:D CRO:N3 CRZ:N6 NUM_COO_FIN:N9 GT_FIN:V2 VL_BRT:V2
C410 VL_PIS:V2 VL_COFINS:V2
C420 COD_TOT_PAR:C7 VLR_ACUM_TOT:V2 NR_TOT:N2 DESCR_NR_TOT:C
C425 COD_ITEM:C60 QTD:V3 UNID:C6 VL_ITEM:V2 VL_PIS:V2 VL_COFINS:V2
C460 COD_MOD:C2 COD_SIT:N=2 NUM_DOC:N9 DT_DOC:D VL_DOC:V2 VL_PIS:V2 VL_COFINS:V2 CPF_CNPJ:N14 NOM_ADQ:C60
C470 COD_ITEM:C60 QTD:V3 QTD_CANC:V3 UNID:C6 VL_ITEM:V2 CST_ICMS:N=3 CFOP:N=4 ALIQ_ICMS:V2 VL_PIS:V2
     VL_COFINS:V2
C490 CST_ICMS:N=3 CFOP:N=4 ALIQ_ICMS:V2 VL_OPR:V2 VL_BC_ICMS:V2 VL_ICMS:V2 COD_OBS:C6
C500 IND_OPER:C1 IND_EMIT:C1 COD_PART:C60 COD_MOD:C2 COD_SIT:N=2 SER:C4 SUB:N3 COD_CONS:C2 NUM_DOC:N9
     DT_DOC:D DT_E_S:D VL_DOC:V2 VL_DESC:V2 VL_FORN:V2 VL_SERV_NT:V2 VL_TERC:V2 VL_DA:V2 VL_BC_ICMS:V2
     VL_ICMS:V2 VL_BC_ICMS_ST:V2 VL_ICMS_ST:V2 COD_INF:C6 VL_PIS:V2 VL_COFINS:V2 TP_LIGACAO:N1
     COD_GRUPO_TENSAO:C2 CHV_DOCE:N=44 FIN_DOCE:N1 CHV_DOCE_REF:N=44 IND_DEST:N1 COD_MUN_DEST:N=7 COD_CTA:C
     COD_MOD_DOC_REF:N2 HASH_DOC_REF:C32 SER_DOC_REF:C4 NUM_DOC_REF:N9 MES_DOC_REF:N6 ENER_INJET:V2
     OUTRAS_DED:V2
C590 CST_ICMS:N=3 CFOP:N=4 ALIQ_ICMS:V2 VL_OPR:V2 VL_BC_ICMS:V2 VL_ICMS:V2 VL_BC_ICMS_ST:V2 VL_ICMS_ST:V2
     VL_RED_BC:V2 COD_OBS:C6
C990 QTD_LIN_C:N
D001 IND_MOV:C1
D100 IND_OPER:C1 IND_EMIT:C1 COD_PART:C60 COD_MOD:C2 COD_SIT:N=2 SER:C4 SUB:C3 NUM_DOC:N9 CHV_CTE:N=44
     DT_DOC:D DT_A_P:D TP_CTE:N1 CHV_CTE_REF:N=44 VL_DOC:V2 VL_DESC:V2 IND_FRT:C1 VL_SERV:V2 VL_BC_ICMS:V2
     VL_ICMS:V2 VL_NT:V2 COD_INF:C6 COD_CTA:C COD_MUN_ORIG:N=7 COD_MUN_DEST:N=7
D101 VL_FCP_UF_DEST:V2 VL_ICMS_UF_DEST:V2 VL_ICMS_UF_REM:V2
D160 DESPACHO:C CNPJ_CPF_REM:N14 IE_REM:C14 COD_MUN_ORI:N=7 CNPJ_CPF_DEST:N14 IE_DEST:C14 COD_MUN_DEST:N=7
D190 CST_ICMS:N=3 CFOP:N=4 ALIQ_ICMS:V2 VL_OPR:V2 VL_BC_ICMS:V2 VL_ICMS:V2 VL_RED_BC:V2 COD_OBS:C6
D195 COD_OBS:C6 TXT_COMPL:C
D197 COD_AJ:C10 DESCR_COMPL_AJ:C COD_ITEM:C60 VL_BC_ICMS:V2 ALIQ_ICMS:V2 VL_ICMS:V2 VL_OUTROS:V2
D500 IND_OPER:C1 IND_EMIT:C1 COD_PART:C60 COD_MOD:C2 COD_SIT:N=2 SER:C4 SUB:N3 NUM_DOC:N9 DT_DOC:D DT_A_P:D
     VL_DOC:V2 VL_DESC:V2 VL_SERV:V2 VL_SERV_NT:V2 VL_TERC:V2 VL_DA:V2 VL_BC_ICMS:V2 VL_ICMS:V2 COD_INF:C6
     VL_PIS:V2 VL_COFINS:V2 COD_CTA:C TP_ASSINANTE:N1
D590 CST_ICMS:N=3 CFOP:N=4 ALIQ_ICMS:V2 VL_OPR:V2 VL_BC_ICMS:V2 VL_ICMS:V2 VL_BC_ICMS_UF:V2 VL_ICMS_UF:V2
     VL_RED_BC:V2 COD_OBS:C6
D990 QTD_LIN_D:N
E001 IND_MOV:C1
E100 DT_INI:D DT_FIN:D
E110 VL_TOT_DEBITOS:V2 VL_AJ_DEBITOS:V2 VL_TOT_AJ_DEBITOS:V2 VL_ESTORNOS_CRED:V2 VL_TOT_CREDITOS:V2
     VL_AJ_CREDITOS:V2 VL_TOT_AJ_CREDITOS:V2 VL_ESTORNOS_DEB:V2 VL_SLD_CREDOR_ANT:V2 VL_SLD_APURADO:V2
     VL_TOT_DED:V2 VL_ICMS_RECOLHER:V2 VL_SLD_CREDOR_TRANSPORTAR:V2 DEB_ESP:V2
E111 COD_AJ_APUR:C8 DESCR_COMPL_AJ:C VL_AJ_APUR:V2
E112 NUM_DA:C NUM_PROC:C60 IND_PROC:C1 PROC:C TXT_COMPL:C
E113 COD_PART:C60 COD_MOD:C2 SER:C4 SUB:N3 NUM_DOC:N9 DT_DOC:D COD_ITEM:C60 VL_AJ_ITEM:V2 CHV_DOCE:N=44
E116 COD_OR:C3 VL_OR:V2 DT_VCTO:D COD_REC:C NUM_PROC:C60 IND_PROC:C1 PROC:C TXT_COMPL:C MES_REF:N=6
E200 UF:C2 DT_INI:D DT_FIN:D
E210 IND_MOV_ST:C1 VL_SLD_CRED_ANT_ST:V2 VL_DEVOL_ST:V2 VL_RESSARC_ST:V2 VL_OUT_CRED_ST:V2
     VL_AJ_CREDITOS_ST:V2 VL_RETENCAO_ST:V2 VL_OUT_DEB_ST:V2 VL_AJ_DEBITOS_ST:V2 VL_SLD_DEV_ANT_ST:V2
     VL_DEDUCOES_ST:V2 VL_ICMS_RECOL_ST:V2 VL_SLD_CRED_ST_TRANSPORTAR:V2 DEB_ESP_ST:V2
E220 COD_AJ_APUR:C8 DESCR_COMPL_AJ:C VL_AJ_APUR:V2
E230 NUM_DA:C NUM_PROC:C60 IND_PROC:C1 PROC:C TXT_COMPL:C
E240 COD_PART:C60 COD_MOD:C2 SER:C4 SUB:N3 NUM_DOC:N9 DT_DOC:D COD_ITEM:C60 VL_AJ_ITEM:V2 CHV_DOCE:N=44
E250 COD_OR:C3 VL_OR:V2 DT_VCTO:D COD_REC:C NUM_PROC:C60 IND_PROC:C1 PROC:C TXT_COMPL:C MES_REF:N=6
E300 UF:C2 DT_INI:D DT_FIN:D
E310 IND_MOV_FCP_DIFAL:C1 VL_SLD_CRED_ANT_DIFAL:V2 VL_TOT_DEBITOS_DIFAL:V2 VL_OUT_DEB_DIFAL:V2
     VL_TOT_CREDITOS_DIFAL:V2 VL_OUT_CRED_DIFAL:V2 VL_SLD_DEV_ANT_DIFAL:V2 VL_DEDUCOES_DIFAL:V2
     VL_RECOL_DIFAL:V2 VL_SLD_CRED_TRANSPORTAR_DIFAL:V2 DEB_ESP_DIFAL:V2 VL_SLD_CRED_ANT_FCP:V2
     VL_TOT_DEB_FCP:V2 VL_OUT_DEB_FCP:V2 VL_TOT_CRED_FCP:V2 VL_OUT_CRED_FCP:V2 VL_SLD_DEV_ANT_FCP:V2
     VL_DEDUCOES_FCP:V2 VL_RECOL_FCP:V2 VL_SLD_CRED_TRANSPORTAR_FCP:V2 DEB_ESP_FCP:V2
E311 COD_AJ_APUR:C8 DESCR_COMPL_AJ:C VL_AJ_APUR:V2
E312 NUM_DA:C NUM_PROC:C60 IND_PROC:C1 PROC:C TXT_COMPL:C
E313 COD_PART:C60 COD_MOD:C2 SER:C4 SUB:N3 NUM_DOC:N9 DT_DOC:D COD_ITEM:C60 VL_AJ_ITEM:V2
E316 COD_OR:C3 VL_OR:V2 DT_VCTO:D COD_REC:C NUM_PROC:C60 IND_PROC:C1 PROC:C TXT_COMPL:C MES_REF:N=6
E500 IND_APUR:C1 DT_INI:D DT_FIN:D
E510 CFOP:N=4 CST_IPI:C2 VL_CONT_IPI:V2 VL_BC_IPI:V2 VL_IPI:V2
E520 VL_SD_ANT_IPI:V2 VL_DEB_IPI:V2 VL_CRED_IPI:V2 VL_OD_IPI:V2 VL_OC_IPI:V2 VL_SC_IPI:V2 VL_SD_IPI:V2
E530 IND_AJ:C1 VL_AJ:V2 COD_AJ:C3 IND_DOC:C1 NUM_DOC:C DESCR_AJ:C
E531 COD_PART:C60 COD_MOD:C2 SER:C4 SUB:N3 NUM_DOC:N9 DT_DOC:D COD_ITEM:C60 VL_AJ_ITEM:V2 CHV_NFE:N=44
E990 QTD_LIN_E:N
G001 IND_MOV:C1
G110 DT_INI:D DT_FIN:D SALDO_IN_ICMS:V2 SOM_PARC:V2 VL_TRIB_EXP:V2 VL_TOTAL:V2 IND_PER_SAI:V8 ICMS_APROP:V2
     SOM_ICMS_OC:V2
G125 COD_IND_BEM:C60 DT_MOV:D TIPO_MOV:C2 VL_IMOB_ICMS_OP:V2 VL_IMOB_ICMS_ST:V2 VL_IMOB_ICMS_FRT:V2
     VL_IMOB_ICMS_DIF:V2 NUM_PARC:N3 VL_PARC_PASS:V2
G126 DT_INI:D DT_FIM:D NUM_PARC:N3 VL_PARC_PASS:V2 VL_TRIB_OC:V2 VL_TOTAL:V2 IND_PER_SAI:V8 VL_PARC_APROP:V2
G130 IND_EMIT:C1 COD_PART:C60 COD_MOD:C2 SERIE:C3 NUM_DOC:N9 CHV_NFE_CTE:N=44 DT_DOC:D NUM_DA:C
G140 NUM_ITEM:N3 COD_ITEM:C60 QTDE:V5 UNID:C6 VL_ICMS_OP_APLICADO:V2 VL_ICMS_ST_APLICADO:V2
     VL_ICMS_FRT_APLICADO:V2 VL_ICMS_DIF_APLICADO:V2
G990 QTD_LIN_G:N
H001 IND_MOV:C1
H005 DT_INV:D VL_INV:V2 MOT_INV:C2
H010 COD_ITEM:C60 UNID:C6 QTD:V3 VL_UNIT:V6 VL_ITEM:V2 IND_PROP:C1 COD_PART:C60 TXT_COMPL:C COD_CTA:C
     VL_ITEM_IR:V2
H020 CST_ICMS:N=3 BC_ICMS:V2 VL_ICMS:V2
H990 QTD_LIN_H:N
K001 IND_MOV:C1
K010 IND_TP_LEIAUTE:C1
K100 DT_INI:D DT_FIN:D
K200 DT_EST:D COD_ITEM:C60 QTD:V3 IND_EST:C1 COD_PART:C60
K230 DT_INI_OP:D DT_FIN_OP:D COD_DOC_OP:C30 COD_ITEM:C60 QTD_ENC:V6
K235 DT_SAIDA:D COD_ITEM:C60 QTD:V6 COD_INS_SUBST:C60
K250 DT_PROD:D COD_ITEM:C60 QTD:V6
K255 DT_CONS:D COD_ITEM:C60 QTD:V6 COD_INS_SUBST:C60
K280 DT_EST:D COD_ITEM:C60 QTD_COR_POS:V3 QTD_COR_NEG:V3 IND_EST:C1 COD_PART:C60
K290 DT_INI_OP:D DT_FIN_OP:D COD_DOC_OP:C30
K291 COD_ITEM:C60 QTD:V6
K292 COD_ITEM:C60 QTD:V6
K300 DT_PROD:D
K301 COD_ITEM:C60 QTD:V6
K302 COD_ITEM:C60 QTD:V6
K990 QTD_LIN_K:N
1001 IND_MOV:C1
1010 IND_EXP:C1 IND_CCRF:C1 IND_COMB:C1 IND_USINA:C1 IND_VA:C1 IND_EE:C1 IND_CART:C1 IND_FORM:C1 IND_AER:C1
     IND_GIAF1:C1 IND_GIAF3:C1 IND_GIAF4:C1 IND_REST_RESSARC_COMPL_ICMS:C1
1100 IND_DOC:N1 NRO_DE:C14 DT_DE:D NAT_EXP:N1 NRO_RE:N12 DT_RE:D CHC_EMB:C18 DT_CHC:D DT_AVB:D TP_CHC:N2
     PAIS:N3
1105 COD_MOD:C2 SERIE:C3 NUM_DOC:N9 CHV_NFE:N=44 DT_DOC:D COD_ITEM:C60
1110 COD_PART:C60 COD_MOD:C2 SER:C4 NUM_DOC:N9 DT_DOC:D CHV_NFE:N=44 NR_MEMO:N QTD:V3 UNID:C6
1601 COD_PART_IP:C60 COD_PART_IT:C60 TOT_VS:V2 TOT_ISS:V2 TOT_OUTROS:V2
1990 QTD_LIN_1:N
9001 IND_MOV:C1
9900 REG_BLC:C4 QTD_REG_BLC:N
9990 QTD_LIN_9:N
9999 QTD_LIN:N
)";

// One field of the layout. Tamanho depends on Forma: characters for C, digits for N, decimals for
// V. For C and N, 0 means no limit. Exato makes an N field have that many digits and no fewer.
struct TFormaCampo {
    std::string Nome;
    char Forma;
    int Tamanho;
    bool Exato;
};
using TLeiaute = std::map<std::string, std::vector<TFormaCampo>>;

// Parses the text table once, on first use. A line that starts without a space opens a register,
// and an indented line continues the one before, so the indentation of the table is part of its
// meaning.
const TLeiaute& Leiaute() {
    static const TLeiaute l = [] {
        TLeiaute r;
        // Points at a value inside the map. Adding other registers does not move it, as std::map
        // keeps its elements in place.
        std::vector<TFormaCampo>* atual = nullptr;
        for (const std::string& linha : rtl::SplitString(leiautePublicado, "\n")) {
            std::vector<std::string> partes;
            // Splitting on single spaces gives empty pieces for the indentation, which are dropped
            // here.
            for (const std::string& p : rtl::SplitString(linha, " "))
                if (!p.empty()) partes.push_back(p);
            if (partes.empty()) continue;
            size_t k = 0;
            if (linha[0] != ' ') {
                atual = &r[partes[0]];
                // REG is put in by hand because the table leaves it out. With it, a field's place
                // here is the same as in a split line, and the two sizes can be compared directly.
                atual->push_back({"REG", 'C', 4, true});
                k = 1;
            }
            for (; k < partes.size() && atual; ++k) {
                // COD_VER:N=3 gives the name COD_VER, form N, size 3 and exact; NOME:C100 gives
                // form C with a maximum of 100; IM:C has no size and gets 0.
                const size_t dois = partes[k].find(':');
                const std::string nome = partes[k].substr(0, dois), forma = partes[k].substr(dois + 1);
                const bool exato = forma.find('=') != std::string::npos;
                std::string tamanho = forma.substr(1);
                if (!tamanho.empty() && tamanho[0] == '=') tamanho.erase(0, 1);
                atual->push_back({nome, forma[0], tamanho.empty() ? 0 : std::atoi(tamanho.c_str()), exato});
            }
        }
        return r;
    }();
    return l;
}

// Characters of a UTF-8 text.
size_t Caracteres(const std::string& t) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "ção" has five bytes and
    // counts as three, so accents do not use up a field's limit.
    return static_cast<size_t>(std::count_if(t.begin(), t.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

bool DataValida(const std::string& v) {
    // Guarantees eight digits before the conversions, so none of them can throw.
    if (v.size() != 8 || !Digitos(v)) return false;
    const int d = std::stoi(v.substr(0, 2)), m = std::stoi(v.substr(2, 2)), a = std::stoi(v.substr(4));
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it is used as an index below.
    if (a < 1 || m < 1 || m > 12 || d < 1) return false;
    const bool bissexto = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
    // 29022024 passes and 29022023 does not, as only leap years add the extra day to February.
    return d <= dias[m - 1] + (m == 2 && bissexto ? 1 : 0);
}

// "-?\d+(,\d{1,k})?"
bool NumeroComDecimais(const std::string& v, int k) {
    // The sign is allowed only in the first place. At least one digit must stand before the comma
    // and, if there is a comma, one to k after it. For k = 2, "-12,5" and "12,50" pass; "12,",
    // ",50", "12.50" and "12,505" do not.
    size_t i = v.size() > 0 && v[0] == '-' ? 1 : 0;
    const size_t virgula = v.find(',', i);
    const std::string inteira = v.substr(i, virgula == std::string::npos ? std::string::npos : virgula - i);
    if (!Digitos(inteira)) return false;
    if (virgula == std::string::npos) return true;
    const std::string decimais = v.substr(virgula + 1);
    return Digitos(decimais) && static_cast<int>(decimais.size()) <= k;
}

// The order in which blocks must appear, not just the set of them: the expected order is built by
// walking this array.
const char blocos[] = {'0', 'B', 'C', 'D', 'E', 'G', 'H', 'K', '1', '9'};

// Every line framed, each register the layout's with its fields' forms;
// blocks in order, each opened and closed with its count and indicator;
// block 9's counts.
void Formas(const std::vector<std::string>& Linhas, TErros& e) {
    const TLeiaute& leiaute = Leiaute();
    std::map<std::string, int> tipos;
    // One character for each run of lines of the same block, so a block that comes back appears
    // twice.
    std::string ordem;
    for (size_t i = 0; i < Linhas.size(); ++i) {
        const std::string& l = Linhas[i];
        const int n = static_cast<int>(i + 1);
        // The lines arrive already split, so a CR or LF still inside one is a break of another
        // kind.
        if (l.find_first_of("\r\n") != std::string::npos) e.push_back(L(n) + "quebra de linha que não é CR LF");
        const TCampos c = declaracoes::CamposDelimitados(l);
        if (c.empty()) {
            e.push_back(L(n) + "não começa e termina com '|'");
            continue;
        }
        const std::string& reg = c[0];
        // Counted before the layout is consulted, so an unknown register still needs its own 9900
        // line to match.
        ++tipos[reg];
        const auto it = leiaute.find(reg);
        if (it == leiaute.end()) {
            e.push_back(L(n) + "registro desconhecido '" + reg + "'");
            continue;
        }
        if (ordem.empty() || ordem.back() != reg[0]) ordem += reg[0];
        const auto& esperado = it->second;
        // With a wrong number of fields the places no longer line up with the layout, and checking
        // the forms would only add misleading messages, so the line stops here.
        if (c.size() != esperado.size()) {
            e.push_back(L(n) + reg + " com " + std::to_string(c.size()) + " campos, o leiaute tem " +
                        std::to_string(esperado.size()));
            continue;
        }
        for (size_t k = 0; k < c.size(); ++k) {
            const std::string& v = c[k];
            const TFormaCampo& f = esperado[k];
            // An empty field fits every form; whether it must be filled is left to the checks that
            // know the register.
            if (v.empty()) continue;
            const std::string onde = L(n) + reg + " campo " + std::to_string(k + 1) + " " + f.Nome;
            if (f.Forma == 'C') {
                if (f.Tamanho && static_cast<int>(Caracteres(v)) > f.Tamanho)
                    e.push_back(onde + ": " + std::to_string(Caracteres(v)) + " caracteres, máximo " +
                                std::to_string(f.Tamanho));
            } else if (f.Forma == 'N') {
                // The messages exclude one another, so a field that is not numeric is not also
                // reported for its length.
                if (!Digitos(v)) e.push_back(onde + ": '" + v + "' não é numérico");
                else if (f.Exato && static_cast<int>(v.size()) != f.Tamanho)
                    e.push_back(onde + ": " + std::to_string(v.size()) + " dígitos, o leiaute pede " +
                                std::to_string(f.Tamanho));
                else if (f.Tamanho && static_cast<int>(v.size()) > f.Tamanho)
                    e.push_back(onde + ": " + std::to_string(v.size()) + " dígitos, máximo " + std::to_string(f.Tamanho));
            } else if (f.Forma == 'D') {
                if (!DataValida(v)) e.push_back(onde + ": '" + v + "' não é uma data ddmmaaaa");
            } else if (f.Forma == 'V') {
                if (!NumeroComDecimais(v, f.Tamanho))
                    e.push_back(onde + ": '" + v + "' não é um número com até " + std::to_string(f.Tamanho) +
                                " decimais após vírgula");
            }
        }
    }
    // The blocks found, in the order they should have. A file that runs 0, C, D and C again has
    // "0CDC" against "0CD" and is reported.
    std::string presentes;
    for (char b : blocos)
        if (std::any_of(tipos.begin(), tipos.end(), [&](const auto& t) { return !t.first.empty() && t.first[0] == b; }))
            presentes += b;
    if (ordem != presentes) e.push_back("blocos fora de ordem ou repetidos: " + ordem);
    if (!Linhas.empty() && Linhas[0].compare(0, 6, "|0000|") != 0) e.push_back("a primeira linha não é 0000");
    for (char b : blocos) {
        // Block 9 also holds the closing line of the file and the counts by register, so it has
        // its own checks further down.
        if (b == '9') continue;
        std::vector<const std::string*> doBloco;
        // Chosen by the character after the first one of the raw line, so a line with a broken end
        // still counts towards its block.
        for (const std::string& l : Linhas)
            if (l.size() > 1 && l[1] == b) doBloco.push_back(&l);
        const std::string bloco(1, b);
        if (doBloco.empty()) {
            e.push_back("bloco " + bloco + " ausente");
            continue;
        }
        std::vector<const std::string*> abertura, fecho;
        for (const std::string* l : doBloco) {
            if (l->compare(0, 6, "|" + bloco + "001|") == 0) abertura.push_back(l);
            if (l->compare(0, 6, "|" + bloco + "990|") == 0) fecho.push_back(l);
        }
        if (abertura.size() != 1 || fecho.size() != 1) {
            e.push_back("bloco " + bloco + ": sem uma abertura e um encerramento");
            continue;
        }
        const size_t qtd = doBloco.size();
        // The count includes the opening and closing lines themselves. The whole line is compared
        // as text, so a count with a leading zero or an extra field fails.
        if (*fecho[0] != "|" + bloco + "990|" + std::to_string(qtd) + "|")
            e.push_back("bloco " + bloco + ": " + *fecho[0] + " mas o bloco tem " + std::to_string(qtd) + " linhas");
        // Two lines are just the opening and the closing, which means a block with no data:
        // |B001|1| followed by |B990|2|. With a third line the indicator must be 0.
        const std::string indicador = qtd > 2 ? "0" : "1";
        if (*abertura[0] != "|" + bloco + "001|" + indicador + "|")
            e.push_back("bloco " + bloco + ": " + *abertura[0] + " com " + std::to_string(qtd) + " linhas (indicador " +
                        indicador + ")");
    }
    std::vector<TCampos> nove;
    for (const std::string& l : Linhas)
        if (l.size() > 1 && l[1] == '9') nove.push_back(declaracoes::CamposDelimitados(l));
    // Register name to count, both as text. The 9900 lines have to count themselves and the other
    // registers of block 9 too, since tipos includes them.
    std::map<std::string, std::string> contados;
    for (const TCampos& c : nove)
        if (!c.empty() && c[0] == "9900") contados[F(c, 1)] = F(c, 2);
    for (const auto& [t, q] : tipos) {
        const auto it = contados.find(t);
        if (it == contados.end() || it->second != std::to_string(q))
            e.push_back("9900 de " + t + ": " + (it == contados.end() ? "None" : "'" + it->second + "'") +
                        ", o arquivo tem " + std::to_string(q));
    }
    // The loop above finds registers with a missing or wrong count; this one finds counts for
    // registers that do not occur.
    for (const auto& [t, q] : contados)
        if (!tipos.count(t)) e.push_back("9900 de " + t + ", que o arquivo não tem");
    std::vector<const TCampos*> fim;
    for (const TCampos& c : nove)
        if (!c.empty() && (c[0] == "9990" || c[0] == "9999")) fim.push_back(&c);
    // Exactly these two, in this order. Their counts are read only in the other branch, where both
    // elements are known to exist.
    if (fim.size() != 2 || (*fim[0])[0] != "9990" || (*fim[1])[0] != "9999") {
        e.push_back("9990 e 9999 ausentes ou fora de ordem");
    } else {
        // Block 9's total takes in every line of the block, the 9999 line after it included, while
        // 9999 gives the total of the whole file.
        if (F(*fim[0], 1) != std::to_string(nove.size()))
            e.push_back("9990 com " + F(*fim[0], 1) + ", o bloco 9 tem " + std::to_string(nove.size()) + " linhas");
        if (F(*fim[1], 1) != std::to_string(Linhas.size()))
            e.push_back("9999 com " + F(*fim[1], 1) + ", o arquivo tem " + std::to_string(Linhas.size()) + " linhas");
        // Linhas cannot be empty here, because both closing registers were found in it. The size
        // test guards the comparison from place 1.
        if (Linhas.back().size() < 5 || Linhas.back().compare(1, 4, "9999") != 0)
            e.push_back("a última linha não é 9999");
    }
}

}  // namespace

// Returns the messages in the order the checks run; an empty list means that no check found a
// fault. Linhas must hold the whole file in order, one line per element without its line break,
// because positions become line numbers and the counts are compared with its size.
std::vector<std::string> RegrasDoConteudoSPEDFiscal(const std::vector<std::string>& Linhas,
                                                    const std::string& NomeArquivo) {
    std::vector<TLinha> rs;
    for (size_t i = 0; i < Linhas.size(); ++i) {
        TCampos c = declaracoes::CamposDelimitados(Linhas[i]);
        // Unframed lines are dropped here and reported by Formas. The number is taken from the
        // original position so that messages still point to the right line.
        if (!c.empty()) rs.push_back({static_cast<int>(i + 1), std::move(c)});
    }
    TErros e;
    Formas(Linhas, e);
    Identificacao(rs, NomeArquivo, e);
    NotasC100(rs, e);
    SituacoesC100(rs, e);
    Documentos(rs, e);
    Bloco1(rs, e);
    Apuracao(rs, e);
    PorUnidade(rs, e);
    return e;
}

}  // namespace quarv::spedfiscal
