/*
 * Checks the lines of an EFD-Contribuições file against the layout and against one another, and
 * gives back the faults as messages in Portuguese. RegrasDoConteudoEFD splits the lines into
 * fields and hands them to Estrutura, which must accept their form before the other rules read
 * fields by position. Each of those rules then makes its own pass over the same fields, keeps its
 * sums in local maps and appends to one shared list of messages. Field indexes count from 0 with
 * REG at 0, so index k is the layout's field k + 1. Static tables keyed by register say where each
 * value sits, and a change of layout has to reach every table naming that register.
 */
#include "business/declarations/efd-contribuicoes/ConferenciaEFD.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "business/declarations/CamposDelimitados.h"
#include "platform/rtl/Currency.h"

namespace quarv::efd {

namespace {

using TCampos = std::vector<std::string>;
using TErros = std::vector<std::string>;

// The reading for a field that a line may not reach. Code that writes c[k] directly relies on a
// size test made before it, on Cabe, or on an F of the same field having come back filled.
const std::string& F(const TCampos& c, size_t k) { return declaracoes::CampoOuVazio(c, k); }
double Num(const std::string& v) { return declaracoes::NumeroDoCampo(v); }

// Rounds the binary value as it stands: 1.005 is held slightly below itself and prints 1.00. Reais
// moves the value 1e-9 away from zero first, so the same number prints 1.01.
std::string R2(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}
// A value as the messages give it: two decimals, halves up.
std::string Reais(double v) { return R2(v + (v >= 0 ? 1e-9 : -1e-9)); }
// Takes the line number counted from 1, so loops over an index i pass i + 1.
std::string L(size_t n) { return "linha " + std::to_string(n) + ": "; }
// Takes the layout's number of the field, not the index: a contribution at index 8 is passed as 9
// and prints "09".
std::string Campo2(size_t k) {
    char b[16];
    std::snprintf(b, sizeof b, "%02zu", k);
    return b;
}

// A contribution a cent from its base × rate is a rounding.
constexpr double centavo = 0.01 + 1e-9;

// Empty text is not digits, so a blank code fails here and is not later read as the number 0.
bool Digitos(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}
// A credit is a CST from 50 to 66, both ends included: "66" is one, "70" and an empty field are
// not. The digits are tested first because atoi stops silently at the first other character.
bool CSTCredito(const std::string& cst) { return Digitos(cst) && std::atoi(cst.c_str()) >= 50 && std::atoi(cst.c_str()) <= 66; }

// The detail lines with a contribution: the (CST, base, rate, contribution)
// fields (REG is 0) of its PIS and of its COFINS lines.
using TQuatro = std::array<size_t, 4>;
// A register that carries one tax leaves the other empty, as C181 (PIS) and C185 (COFINS) do; A170
// and C170 fill both.
struct TContribuicoes {
    std::optional<TQuatro> PIS, COFINS;
};
// The distance between the rate and the contribution also carries meaning. Where it is 3, as in
// C170 (26 and 29), the two fields between them are the quantity and the rate per unit, and the
// rules for CST 03 rely on that. Where it is 1, as in A170 (10 and 11), the register has no such
// pair. An index entered wrongly here therefore changes which rule applies as well as which field
// is read.
const std::map<std::string, TContribuicoes>& LinhasContribuicao() {
    static const std::map<std::string, TContribuicoes> m = {
        {"A170", {TQuatro{8, 9, 10, 11}, TQuatro{12, 13, 14, 15}}},
        {"C170", {TQuatro{24, 25, 26, 29}, TQuatro{30, 31, 32, 35}}},
        {"C175", {TQuatro{4, 5, 6, 9}, TQuatro{10, 11, 12, 15}}},
        {"C181", {TQuatro{1, 5, 6, 9}, {}}}, {"C185", {{}, TQuatro{1, 5, 6, 9}}},
        {"C191", {TQuatro{2, 6, 7, 10}, {}}}, {"C195", {{}, TQuatro{2, 6, 7, 10}}},
        {"C381", {TQuatro{1, 4, 5, 8}, {}}}, {"C385", {{}, TQuatro{1, 4, 5, 8}}},
        {"C396", {TQuatro{5, 6, 7, 8}, TQuatro{9, 10, 11, 12}}},
        {"C481", {TQuatro{1, 3, 4, 7}, {}}}, {"C485", {{}, TQuatro{1, 3, 4, 7}}},
        {"C491", {TQuatro{2, 5, 6, 9}, {}}}, {"C495", {{}, TQuatro{2, 5, 6, 9}}},
        {"C501", {TQuatro{1, 4, 5, 6}, {}}}, {"C505", {{}, TQuatro{1, 4, 5, 6}}},
        {"C601", {TQuatro{1, 3, 4, 5}, {}}}, {"C605", {{}, TQuatro{1, 3, 4, 5}}},
        {"D101", {TQuatro{3, 5, 6, 7}, {}}}, {"D105", {{}, TQuatro{3, 5, 6, 7}}},
        {"D201", {TQuatro{1, 3, 4, 5}, {}}}, {"D205", {{}, TQuatro{1, 3, 4, 5}}},
        {"D501", {TQuatro{1, 4, 5, 6}, {}}}, {"D505", {{}, TQuatro{1, 4, 5, 6}}},
        {"F100", {TQuatro{6, 7, 8, 9}, TQuatro{10, 11, 12, 13}}},
        {"F120", {TQuatro{7, 8, 9, 10}, TQuatro{11, 12, 13, 14}}},
        {"F130", {TQuatro{10, 11, 12, 13}, TQuatro{14, 15, 16, 17}}}};
    return m;
}
// An unknown register gives an empty list, so callers loop over the result without testing for it.
// The list does not tell which tax an entry belongs to; PorImposto does.
std::vector<TQuatro> Contribuicoes(const std::string& reg) {
    std::vector<TQuatro> r;
    const auto it = LinhasContribuicao().find(reg);
    if (it == LinhasContribuicao().end()) return r;
    if (it->second.PIS) r.push_back(*it->second.PIS);
    if (it->second.COFINS) r.push_back(*it->second.COFINS);
    return r;
}

// Each detail line's contribution against its base × rate; credit lines'
// rate and nature; CST 03 per unit; the natures of M410 and M810.
void LinhasDeContribuicao(const std::vector<TCampos>& ls, TErros& e) {
    // Index of NAT_BC_CRED in the registers that can carry a credit.
    static const std::map<std::string, size_t> natureza = {
        {"A170", 6}, {"C396", 4}, {"C501", 3}, {"C505", 3}, {"D101", 4}, {"D105", 4}, {"D501", 3},
        {"D505", 3}, {"F100", 14}, {"F120", 1}, {"F130", 1}, {"M105", 1}, {"M505", 1}};
    for (size_t i = 0; i < ls.size(); ++i) {
        const TCampos& c = ls[i];
        const std::string& reg = c[0];
        const size_t n = i + 1;
        for (const TQuatro& q : Contribuicoes(reg)) {
            // The largest of the four indexes has to exist before the fields below are read
            // without a test.
            if (*std::max_element(q.begin(), q.end()) >= c.size()) continue;
            const auto [cst, base, aliquota, valor] = q;
            // By percentage, and just when both factors are filled. A base of 1000.00 at 1.65
            // gives 16.50: a contribution of 16.51 passes as a rounding, 16.52 is reported.
            if (!c[base].empty() && !c[aliquota].empty()) {
                const double esperado = Num(c[base]) * Num(c[aliquota]) / 100;
                if (std::fabs(Num(c[valor]) - esperado) > centavo)
                    e.push_back(L(n) + reg + " campo " + Campo2(valor + 1) + " " + (c[valor].empty() ? "vazio" : c[valor]) +
                                ", " + c[base] + " × " + c[aliquota] + " % dá " + Reais(esperado));
            }
            // CST 03 in a register with the quantity pair: both fields of the pair must be above
            // zero and the percentage's base and rate empty. The test on the distance comes first
            // because it is what makes aliquota + 1 and + 2 the pair. In a register without the
            // pair, CST 03 is left to the percentage check above.
            if (c[cst] == "03" && valor == aliquota + 3 &&
                (Num(c[aliquota + 1]) <= 0 || Num(c[aliquota + 2]) <= 0 || !c[base].empty() || !c[aliquota].empty()))
                e.push_back(L(n) + reg + " do CST 03 sem a quantidade da base e a alíquota por unidade "
                                         "(ou com base e alíquota percentual)");
            else if (c[cst] == "03" && valor == aliquota + 3) {
                // Reached when the pair is complete, so a line gets one of the two messages, not
                // both. A quantity of 100 at R$ 0.05 gives 5.00, with the same cent of tolerance
                // as the percentage.
                const double esperado = Num(c[aliquota + 1]) * Num(c[aliquota + 2]);
                if (std::fabs(Num(c[valor]) - esperado) > centavo)
                    e.push_back(L(n) + reg + " campo " + Campo2(valor + 1) + " " + (c[valor].empty() ? "vazio" : c[valor]) +
                                ", " + c[aliquota + 1] + " × R$ " + c[aliquota + 2] + " por unidade dá " + Reais(esperado));
            }
            // The rate has to be written as zero to be reported here; an empty one is not. The
            // product check above cannot catch this case, since a base of 500.00 at 0 with a
            // contribution of 0 multiplies correctly.
            if (CSTCredito(c[cst]) && Num(c[base]) > 0 && !c[aliquota].empty() && Num(c[aliquota]) == 0)
                e.push_back(L(n) + reg + " de crédito (CST " + c[cst] + ") com base " + c[base] + " e alíquota 0");
        }
        // Tests the form of the code: three digits other than 000, so "101" passes while "12" and
        // "1A1" are reported.
        if ((reg == "M410" || reg == "M810") && c.size() > 1 && (!Digitos(c[1]) || c[1].size() != 3 || c[1] == "000"))
            e.push_back(L(n) + reg + " com natureza da receita '" + c[1] + "', que a tabela da receita não tem");
        // The nature may stay empty on a line without credit, so an empty one leads to the CSTs
        // before anything is reported.
        const auto k = natureza.find(reg);
        if (k != natureza.end() && k->second < c.size() && c[k->second].empty()) {
            // M105 and M505 are not in LinhasContribuicao and get their CST index by hand. A
            // register added to natureza needs an entry in that table or the same treatment here;
            // with no CST to look at, the rule would pass it silently. One credit CST among the
            // line's is enough to require the nature, and the message quotes the first of them.
            std::vector<size_t> csts;
            for (const TQuatro& q : Contribuicoes(reg)) csts.push_back(q[0]);
            if (reg == "M105" || reg == "M505") csts = {2};
            if (std::any_of(csts.begin(), csts.end(), [&](size_t x) { return x < c.size() && CSTCredito(c[x]); }))
                e.push_back(L(n) + reg + " de crédito (CST " + F(c, csts[0]) + ") sem a natureza da base (NAT_BC_CRED)");
        }
    }
}

// Blocks A and D against themselves, and the codes they name declared.
void BlocosAD(const std::vector<TCampos>& ls, TErros& e) {
    // Register, then the index of the field holding a code and the register of block 0 that
    // declares it. F100 names two: a participant at 2 and an item at 3.
    static const std::map<std::string, std::vector<std::pair<size_t, std::string>>> referencias = {
        {"A100", {{3, "0150"}}}, {"A110", {{1, "0450"}}}, {"A170", {{2, "0200"}}}, {"D100", {{3, "0150"}}},
        {"D500", {{3, "0150"}}}, {"0200", {{5, "0190"}}}, {"C100", {{3, "0150"}}}, {"C110", {{1, "0450"}}},
        {"C170", {{2, "0200"}}}, {"C381", {{2, "0200"}}}, {"C385", {{2, "0200"}}}, {"C395", {{2, "0150"}}},
        {"C396", {{1, "0200"}}}, {"C481", {{8, "0200"}}}, {"C485", {{8, "0200"}}}, {"C491", {{1, "0200"}}},
        {"C495", {{1, "0200"}}}, {"C500", {{1, "0150"}}}, {"F100", {{2, "0150"}, {3, "0200"}}}};
    // Parent -> its children, and per child the fields summed into the parent's.
    struct TSoma {
        // The registers that leave the parent open. One missing from this set closes the parent
        // early, and the children after it are not summed.
        std::set<std::string> Filhos;
        // Child register, then pairs of the child's index and the parent's index it is summed
        // into.
        std::map<std::string, std::vector<std::pair<size_t, size_t>>> Somados;
    };
    // An A170's fields 11 and 15 add up to the A100's 15 and 17; a D501's field 6 goes to the
    // D500's 20 and a D505's to its 21. D100 has nothing to sum and is here for the rule on its
    // children.
    static const std::map<std::string, TSoma> somas = {
        {"A100", {{"A110", "A111", "A120", "A170"}, {{"A170", {{11, 15}, {15, 17}}}}}},
        {"D100", {{"D101", "D105", "D111"}, {}}},
        {"D500", {{"D501", "D505", "D509"}, {{"D501", {{6, 20}}}, {"D505", {{6, 21}}}}}}};
    // Gathered over the whole file before a reference is looked up, so a declaration counts
    // wherever it stands and under whichever establishment.
    std::map<std::string, std::set<std::string>> declarados;
    for (const TCampos& c : ls)
        if (c[0] == "0150" || c[0] == "0190" || c[0] == "0200" || c[0] == "0450") declarados[c[0]].insert(F(c, 1));
    // An empty code is no reference and passes. A table without one declaration becomes an empty
    // set on lookup, so the references to it are reported.
    for (size_t i = 0; i < ls.size(); ++i) {
        const auto r = referencias.find(ls[i][0]);
        if (r == referencias.end()) continue;
        for (const auto& [campo, tabela] : r->second)
            if (!F(ls[i], campo).empty() && !declarados[tabela].count(ls[i][campo]))
                e.push_back(L(i + 1) + ls[i][0] + " cita '" + ls[i][campo] + "', que o " + tabela + " não declara");
    }
    // The document being read: its line number, its fields, how many children of each type it had,
    // and the sums by the parent's index. C points into ls, which must not change during the pass.
    struct TPai {
        size_t N;
        const TCampos* C;
        std::map<std::string, int> Filhos;
        std::map<size_t, double> Somas;
    };
    std::optional<TPai> pai;
    // Checks the open document once its children have been read, and does nothing when none is
    // open. It does not clear pai; the loop replaces or resets it after the call.
    auto fechar = [&] {
        if (!pai) return;
        const TCampos& c = *pai->C;
        const std::string& reg = c[0];
        const size_t n = pai->N;
        // Compared for a regular document (00) that has items. One without an A170 has no sums and
        // its totals are left alone. The 0.005 allows for binary error in the sum, not for a
        // missing cent.
        if (reg == "A100" && F(c, 4) == "00" && pai->Filhos.count("A170"))
            for (const auto& [campo, soma] : pai->Somas)
                if (std::fabs(Num(F(c, campo)) - soma) > 0.005)
                    e.push_back(L(n) + "A100 campo " + Campo2(campo + 1) + " " + F(c, campo) + ", os A170 somam " + R2(soma));
        // A cancelled document keeps its identification alone: indexes 9 to 20, the layout's
        // fields 10 to 21, must be empty and no child may follow.
        if (reg == "A100" && F(c, 4) == "02") {
            bool valores = false;
            for (size_t k = 9; k < 21; ++k) valores = valores || !F(c, k).empty();
            if (valores) e.push_back(L(n) + "A100 cancelado com datas ou valores");
            if (!pai->Filhos.empty()) e.push_back(L(n) + "A100 cancelado com registros filhos");
        }
        // The situation is at index 5 in D100 and D500, against 4 in A100. With 02 to 05 the
        // contribution registers are refused, while D111 and D509 are still accepted as children.
        const std::string& sit = F(c, 5);
        if ((reg == "D100" || reg == "D500") && (sit == "02" || sit == "03" || sit == "04" || sit == "05") &&
            (pai->Filhos.count("D101") || pai->Filhos.count("D105") || pai->Filhos.count("D501") ||
             pai->Filhos.count("D505")))
            e.push_back(L(n) + reg + " de situação " + sit + " com registros de contribuição");
        // D500 gets its PIS total from D501 and its COFINS total from D505, so each field is
        // checked on its own and just when that child exists. A document with D501 lines alone has
        // field 21 compared and field 22 left.
        if (reg == "D500")
            for (const auto& [campo, soma] : pai->Somas) {
                // Must agree with the indexes 20 and 21 given in somas: the choice here is what
                // puts the right child's name in the message.
                const std::string filho = campo == 20 ? "D501" : "D505";
                if (pai->Filhos.count(filho) && std::fabs(Num(F(c, campo)) - soma) > 0.005)
                    e.push_back(L(n) + "D500 campo " + Campo2(campo + 1) + " " + F(c, campo) + ", os " + filho +
                                " somam " + R2(soma));
            }
    };
    for (size_t i = 0; i < ls.size(); ++i) {
        const TCampos& c = ls[i];
        const std::string& reg = c[0];
        if (reg == "A100" && F(c, 4) != "00" && F(c, 4) != "02")
            e.push_back(L(i + 1) + "A100 com COD_SIT '" + F(c, 4) + "', o leiaute aceita 00 e 02");
        // A new document ends the one before it, which has to be checked before pai is
        // overwritten.
        if (somas.count(reg)) {
            fechar();
            pai = TPai{i + 1, &c, {}, {}};
            continue;
        }
        // A child is counted, and summed where the table says so, and leaves the document open for
        // the next line. A register that is not its child falls through and closes it.
        if (pai) {
            const TSoma& s = somas.at((*pai->C)[0]);
            if (s.Filhos.count(reg)) {
                ++pai->Filhos[reg];
                const auto it = s.Somados.find(reg);
                if (it != s.Somados.end())
                    for (const auto& [campo, campoPai] : it->second) pai->Somas[campoPai] += Num(F(c, campo));
                continue;
            }
        }
        fechar();
        pai.reset();
    }
    // A document still open at the end of the lines is checked here.
    fechar();
}

// Each CST against the direction of its operation.
void CSTs(const std::vector<TCampos>& ls, TErros& e) {
    // Register -> its CST fields and its direction: "E", "S", or the
    // register whose IND_OPER tells it.
    static const std::map<std::string, std::pair<std::vector<size_t>, std::string>> csts = {
        {"C170", {{24, 30}, "C100"}}, {"C181", {{1}, "S"}}, {"C185", {{1}, "S"}}, {"C191", {{2}, "E"}},
        {"C195", {{2}, "E"}}, {"C381", {{1}, "S"}}, {"C385", {{1}, "S"}}, {"C481", {{1}, "S"}},
        {"C485", {{1}, "S"}}, {"C491", {{2}, "S"}}, {"C495", {{2}, "S"}}, {"C501", {{1}, "E"}},
        {"C505", {{1}, "E"}}, {"C601", {{1}, "S"}}, {"C605", {{1}, "S"}}, {"D101", {{3}, "E"}},
        {"D105", {{3}, "E"}}, {"D201", {{1}, "S"}}, {"D205", {{1}, "S"}}, {"D501", {{1}, "E"}},
        {"D505", {{1}, "E"}}, {"A170", {{8, 12}, "A100"}}, {"C175", {{4, 10}, "C100"}},
        {"C396", {{5, 9}, "E"}}, {"F100", {{6, 10}, "F100"}}, {"F120", {{7, 11}, "E"}},
        {"F130", {{10, 14}, "E"}}};
    // Outputs take CST 01 to 49, entries 50 to 98, and 99 fits both. Text that is not all digits
    // is let through, while "00" is a number that fits neither direction and is reported.
    auto cabe = [](const std::string& cst, const std::string& sentido) {
        if (!Digitos(cst)) return true;
        const int n = std::atoi(cst.c_str());
        return n == 99 || (sentido == "S" ? n >= 1 && n <= 49 : n >= 50 && n <= 98);
    };
    // The last C100 and the last A100 read, whose IND_OPER gives the direction of the item lines
    // after them.
    std::map<std::string, const TCampos*> pais;
    for (size_t i = 0; i < ls.size(); ++i) {
        const TCampos& c = ls[i];
        if (c[0] == "C100" || c[0] == "A100") pais[c[0]] = &c;
        const auto it = csts.find(c[0]);
        if (it == csts.end()) continue;
        // Three cases: "E" or "S" is the direction itself; the register's own name, as for F100,
        // means its field 1 tells it; C100 or A100 means the document above tells it. In the last
        // two, "0" is an entry and other values are taken as an output.
        std::string sentido = it->second.second;
        if (sentido == c[0]) {
            sentido = F(c, 1) == "0" ? "E" : "S";
        } else if (sentido == "C100" || sentido == "A100") {
            const auto p = pais.find(sentido);
            // Without a document above there is no direction to test against, and the line is
            // skipped.
            if (p == pais.end() || p->second->size() < 2) continue;
            sentido = (*p->second)[1] == "0" ? "E" : "S";
        }
        for (size_t k : it->second.first)
            if (!F(c, k).empty() && !cabe(c[k], sentido))
                e.push_back(L(i + 1) + c[0] + " com CST " + c[k] + ", que não cabe numa operação de " +
                            (sentido == "E" ? "entrada" : "saída"));
    }
}

// A money field.
rtl::Currency M(const std::string& v) { return rtl::Currency::FromDoubleHalfUp(Num(v)); }
// The money overload, so messages print sums and plain numbers alike.
std::string R2(rtl::Currency v) { return R2(v.ToDouble()); }
// Raw counts ten-thousandths, so 50 is half a cent. Two amounts of two decimals therefore have to
// be equal: 10.00 and 10.01 are 100 apart and count as distant.
bool Distante(rtl::Currency a, rtl::Currency b) { return std::llabs((a - b).Raw()) > 50; }
// Used with a zero amount as a floor, for balances that cannot go below nothing.
rtl::Currency Maior(rtl::Currency a, rtl::Currency b) { return a < b ? b : a; }
// A rate as a key (four decimals) and as the messages give it.
int64_t ChaveAliquota(const std::string& v) { return std::llround(Num(v) * 10000); }
// Undoes ChaveAliquota for the messages. "1.65" and "1.6500" both have the key 16500 and so add up
// together, and the key prints as 1.65 because %g drops trailing zeros.
std::string TextoAliquota(int64_t chave) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", static_cast<double>(chave) / 10000);
    return b;
}

// A quantity of three decimals, as the messages give it.
std::string Fmt3(rtl::Currency v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.3f", v.ToDouble());
    return b;
}

// The PIS (0) and COFINS (1) lines of a detail register, by tax.
std::array<std::optional<TQuatro>, 2> PorImposto(const std::string& reg) {
    // Keeps the position of each tax, unlike Contribuicoes: 0 is PIS, 1 is COFINS, and a tax the
    // register lacks is empty. An unknown register gives two empty entries.
    const auto it = LinhasContribuicao().find(reg);
    if (it == LinhasContribuicao().end()) return {};
    return {it->second.PIS, it->second.COFINS};
}
// To be asked before c is indexed with q's fields.
bool Cabe(const TCampos& c, const TQuatro& q) { return *std::max_element(q.begin(), q.end()) < c.size(); }

// The codes of M200 field 02 and of field 09 (32 in both, the regime
// telling which).
const std::set<std::string> naoCumulativos = {"01", "02", "03", "04", "32", "71"};
// Code 32 is the overlap: Consolidacoes adds it to field 09 when 0110 declares the cumulative
// regime alone, and to field 02 otherwise.
const std::set<std::string> cumulativos = {"31", "32", "51", "52", "53", "54", "72"};

// M200 (M600) against its M205 (M605) and M210 (M610).
void Consolidacoes(const std::vector<TCampos>& ls, TErros& e) {
    // The same pass made twice, first for PIS and then for COFINS, whose registers have the same
    // fields in the same places.
    for (const auto& [consolidacao, receita, detalhe] :
         {std::tuple<std::string, std::string, std::string>{"M200", "M205", "M210"}, {"M600", "M605", "M610"}}) {
        // The line number and the values of the consolidation without its REG, so f[0] is field 02
        // and f[k] is field k + 2.
        std::optional<std::pair<size_t, std::vector<rtl::Currency>>> m200;
        std::map<std::string, rtl::Currency> m205 = {{"08", {}}, {"12", {}}};
        rtl::Currency nc, cum;
        bool cumulativo = false;
        for (size_t i = 0; i < ls.size(); ++i) {
            const TCampos& c = ls[i];
            if (c[0] == "0110" && c.size() > 1) {
                // Has to be known before the first M210 is read, since it decides where code 32
                // goes. Estrutura reports blocks out of order, and block 0 comes before M.
                cumulativo = c[1] == "2";
            } else if (c[0] == consolidacao) {
                std::vector<rtl::Currency> f;
                for (size_t k = 1; k < c.size(); ++k) f.push_back(M(c[k]));
                // The rules below read up to f[11], so a shorter line is filled with zeros.
                f.resize(std::max<size_t>(f.size(), 12));
                m200 = {i + 1, f};
            } else if (c[0] == receita && c.size() >= 4) {
                // Field 1 of M205 holds the number of the M200 field it details, "08" or "12",
                // which is the key of the sum.
                m205[c[1]] += M(c[3]);
            } else if (c[0] == detalhe && c.size() >= 13) {
                // Counted from the end because the line has 13 or 16 fields by version and the
                // last six are the same in both: t - 6 is index 7 in the short form and 10 in the
                // long one.
                const size_t t = c.size();
                const rtl::Currency apur = M(c[t - 6]), acres = M(c[t - 5]), reduc = M(c[t - 4]), difer = M(c[t - 3]),
                                    diferAnt = M(c[t - 2]), per = M(c[t - 1]);
                // Determined 100.00, additions 5.00, reductions 3.00, deferred 10.00 and 2.00
                // deferred from before give 94.00 for the period.
                if (Distante(apur + acres - reduc - difer + diferAnt, per))
                    e.push_back(L(i + 1) + detalhe + " VL_CONT_PER " + R2(per) + " não é " + R2(apur) + " + " +
                                R2(acres) + " - " + R2(reduc) + " - " + R2(difer) + " + " + R2(diferAnt));
                // A code in both sets goes to the non-cumulative total unless the regime is the
                // cumulative one alone; codes in neither set are added to neither total.
                if (naoCumulativos.count(c[1]) && !(cumulativo && cumulativos.count(c[1]))) nc += per;
                else if (cumulativos.count(c[1])) cum += per;
            }
        }
        // With no consolidation for this tax there is nothing to compare the sums with.
        if (!m200) continue;
        const auto& [n, f] = *m200;
        // Field, value found, value expected. Field 05 stops at zero: a contribution of 100.00
        // against credits of 120.00 expects 0.00, not -20.00. The last two compare M205 with its
        // field just when the M205 lines sum to something; otherwise both sides are made zero and
        // the rule passes.
        const std::tuple<std::string, rtl::Currency, rtl::Currency> regras[] = {
            {"02", f[0], nc},
            {"09", f[7], cum},
            {"05", f[3], Maior(f[0] - f[1] - f[2], {})},
            {"08", f[6], f[3] - f[4] - f[5]},
            {"12", f[10], f[7] - f[8] - f[9]},
            {"13", f[11], f[6] + f[10]},
            {"08 nos " + receita, m205["08"] != rtl::Currency() ? f[6] : rtl::Currency(), m205["08"]},
            {"12 nos " + receita, m205["12"] != rtl::Currency() ? f[10] : rtl::Currency(), m205["12"]}};
        for (const auto& [campo, atual, esperado] : regras)
            if (Distante(atual, esperado))
                e.push_back(L(n) + consolidacao + " campo " + campo + ": " + R2(atual) + ", deveria ser " + R2(esperado));
    }
}

// Block M against the file's documents: M210 (M610) by code and rate, M400
// (M800) by CST.
void BlocoMDocumentos(const std::vector<TCampos>& ls, TErros& e) {
    // Registers of outputs, with the document whose IND_OPER must be "1" for the line to count. An
    // empty name means the line counts whatever stands above it.
    static const std::map<std::string, std::string> detalhesM = {
        {"C170", "C100"}, {"A170", "A100"}, {"C175", ""}, {"C181", ""}, {"C185", ""}, {"C381", ""}, {"C385", ""},
        {"C481", ""}, {"C485", ""}, {"C491", ""}, {"C495", ""}, {"C601", ""}, {"C605", ""}, {"D201", ""},
        {"D205", ""}};
    // Index of the line's revenue. Every register of detalhesM needs an entry, because the lookup
    // below uses at(), which throws on a missing key.
    static const std::map<std::string, size_t> receitaLinha = {
        {"A170", 4}, {"C170", 6}, {"C175", 2}, {"C181", 3}, {"C185", 3}, {"C381", 3}, {"C385", 3}, {"C481", 2},
        {"C485", 2}, {"C491", 4}, {"C495", 4}, {"C601", 2}, {"C605", 2}, {"D201", 2}, {"D205", 2}};
    // The unconditional discount of the lines that carry it apart: their
    // revenue is net of it.
    static const std::map<std::string, size_t> descontoLinha = {
        {"A170", 5}, {"C170", 7}, {"C175", 3}, {"C181", 4}, {"C185", 4}};
    // The registers in which CST 05 adds to the revenue without contribution; elsewhere a line of
    // that CST enters no sum here.
    static const std::set<std::string> servico = {"A170", "D201", "D205"};
    static const std::set<std::string> semContribuicao = {"04", "06", "07", "08", "09"};
    // The number of lines sets the tolerance, as each one brings its own rounding.
    struct TSoma {
        rtl::Currency Base, Contribuicao;
        int Linhas = 0;
    };
    using TChave = std::pair<std::string, int64_t>;
    // By tax, 0 PIS and 1 COFINS, then by code and rate: detalhes is what the documents add up to,
    // apurados what M210 and M610 declare.
    std::array<std::map<TChave, TSoma>, 2> detalhes, apurados;
    // The codes by a rate per unit (03, 53), by their rate in reais: the
    // quantity base (in thousandths, Base) and the contribution.
    std::array<std::map<TChave, TSoma>, 2> unidades, apuradosUnidade;
    // By tax and CST: receitas comes from the documents, isentas from M400 and M800.
    std::array<std::map<std::string, rtl::Currency>, 2> receitas, isentas;
    // The line the messages of a tax point to: the first of its consolidation or detail lines. It
    // stays 0 when the file has none, and that tax is then not compared.
    std::array<size_t, 2> linhaM{};
    bool cumulativo = false;
    std::map<std::string, const TCampos*> pais;
    for (size_t i = 0; i < ls.size(); ++i) {
        const TCampos& c = ls[i];
        const std::string& reg = c[0];
        if (reg == "C100" || reg == "A100") pais[reg] = &c;
        if (reg == "0110" && c.size() > 1) cumulativo = c[1] == "2";
        const auto d = detalhesM.find(reg);
        if (d != detalhesM.end()) {
            if (!d->second.empty()) {
                const auto p = pais.find(d->second);
                // An item of an entry, or one with no document above it, is not revenue and is
                // left out.
                if (p == pais.end() || F(*p->second, 1) != "1") continue;
            }
            const auto impostos = PorImposto(reg);
            for (size_t k = 0; k < 2; ++k) {
                if (!impostos[k] || !Cabe(c, *impostos[k])) continue;
                const auto [cst, base, aliquota, valor] = *impostos[k];
                // By unit: the key uses the rate in reais and the base adds quantities, so these
                // sums are kept apart from those by percentage.
                if (c[cst] == "03" && valor == aliquota + 3) {
                    TSoma& s = unidades[k][{cumulativo ? "53" : "03", ChaveAliquota(c[aliquota + 2])}];
                    s.Base += rtl::Currency::FromDoubleHalfUp(Num(c[aliquota + 1]));
                    s.Contribuicao += M(c[valor]);
                    ++s.Linhas;
                } else if ((c[cst] == "01" || c[cst] == "02" || c[cst] == "03") && !c[aliquota].empty()) {
                    // The regime gives the first digit and the CST the second: CST 01 goes to code
                    // "01", or to "51" when the regime is the cumulative one alone.
                    const std::string codigo = std::string(cumulativo ? "5" : "0") + c[cst][1];
                    TSoma& s = detalhes[k][{codigo, ChaveAliquota(c[aliquota])}];
                    s.Base += M(c[base]);
                    s.Contribuicao += M(c[valor]);
                    ++s.Linhas;
                } else if (semContribuicao.count(c[cst]) || (c[cst] == "05" && servico.count(reg))) {
                    // Revenue of 200.00 with a discount of 20.00 counts as 180.00. Registers
                    // missing from descontoLinha count in full.
                    const size_t r = receitaLinha.at(reg);
                    const auto desconto = descontoLinha.find(reg);
                    if (r < c.size())
                        receitas[k][c[cst]] += M(c[r]) - (desconto != descontoLinha.end() && desconto->second < c.size()
                                                              ? M(c[desconto->second])
                                                              : rtl::Currency());
                }
            }
        } else if ((reg == "M210" || reg == "M610") && (c.size() == 13 || c.size() == 16)) {
            const size_t k = reg == "M210" ? 0 : 1;
            // The long form has three more fields before the rate, which moves from index 4 to 7.
            // The quantity and the rate per unit move in the same way, from 5 and 6 to 8 and 9.
            const std::string& aliquota = c.size() == 16 ? c[7] : c[4];
            if (c[1] == "03" || c[1] == "53") {
                TSoma& a = apuradosUnidade[k][{c[1], ChaveAliquota(c.size() == 16 ? c[9] : c[6])}];
                a.Base += rtl::Currency::FromDoubleHalfUp(Num(c.size() == 16 ? c[8] : c[5]));
                a.Contribuicao += M(c[c.size() - 6]);
                if (!linhaM[k]) linhaM[k] = i + 1;
            } else if (!aliquota.empty()) {
                TSoma& a = apurados[k][{c[1], ChaveAliquota(aliquota)}];
                // The base set against the documents is at index 3 in both forms. CreditosM reads
                // index 6 in the long form, the base the rate is applied to.
                a.Base += M(c[3]);
                a.Contribuicao += M(c[c.size() - 6]);
                if (!linhaM[k]) linhaM[k] = i + 1;
            }
        } else if ((reg == "M400" || reg == "M800") && c.size() > 2) {
            isentas[reg == "M400" ? 0 : 1][c[1]] += M(c[2]);
        } else if (reg == "M200" || reg == "M600") {
            const size_t k = reg == "M200" ? 0 : 1;
            if (!linhaM[k]) linhaM[k] = i + 1;
        }
    }
    // The codes the document lines above can produce. M210 may hold others, for which there is no
    // sum of documents to compare, and they are skipped.
    static const std::set<std::string> codigosDasLinhas = {"01", "02", "03", "51", "52", "53"};
    for (size_t k = 0; k < 2; ++k) {
        if (!linhaM[k]) continue;
        const std::string nome = k == 0 ? "M210" : "M610", isenta = k == 0 ? "M400" : "M800";
        // The keys of both sides together, so that a rate found just in the documents, or just in
        // block M, is compared with zero and reported.
        std::set<TChave> chaves;
        for (const auto& [ch, v] : detalhes[k]) chaves.insert(ch);
        for (const auto& [ch, v] : apurados[k]) chaves.insert(ch);
        for (const TChave& ch : chaves) {
            if (!codigosDasLinhas.count(ch.first)) continue;
            const TSoma a = apurados[k].count(ch) ? apurados[k][ch] : TSoma{};
            const TSoma d = detalhes[k].count(ch) ? detalhes[k][ch] : TSoma{};
            const std::string onde = L(linhaM[k]) + nome + " do código " + ch.first + " à alíquota " +
                                     TextoAliquota(ch.second) + ": ";
            if (Distante(a.Base, d.Base))
                e.push_back(onde + "base " + R2(a.Base) + ", os documentos do arquivo somam " + R2(d.Base));
            // One cent plus half a cent a line: with 3 lines the limit is 100 + 150 = 250
            // ten-thousandths, or 0.025. Each line was rounded by itself, while M210 is rounded
            // once on the total.
            if (std::llabs((a.Contribuicao - d.Contribuicao).Raw()) > 100 + 50 * int64_t{d.Linhas})
                e.push_back(onde + "contribuição " + R2(a.Contribuicao) + ", os documentos do arquivo somam " +
                            R2(d.Contribuicao));
        }
        // The same comparison for the rates per unit, again over the keys of both sides.
        std::set<TChave> porUnidade;
        for (const auto& [ch, v] : unidades[k]) porUnidade.insert(ch);
        for (const auto& [ch, v] : apuradosUnidade[k]) porUnidade.insert(ch);
        for (const TChave& ch : porUnidade) {
            const TSoma a = apuradosUnidade[k].count(ch) ? apuradosUnidade[k][ch] : TSoma{};
            const TSoma d = unidades[k].count(ch) ? unidades[k][ch] : TSoma{};
            const std::string onde = L(linhaM[k]) + nome + " do código " + ch.first + " à alíquota de R$ " +
                                     TextoAliquota(ch.second) + " por unidade: ";
            // Quantities of three decimals: half a thousandth a line apart.
            if (std::llabs((a.Base - d.Base).Raw()) > 5 + 5 * int64_t{d.Linhas})
                e.push_back(onde + "quantidade da base " + Fmt3(a.Base) + ", os documentos do arquivo somam " +
                            Fmt3(d.Base));
            if (std::llabs((a.Contribuicao - d.Contribuicao).Raw()) > 100 + 50 * int64_t{d.Linhas})
                e.push_back(onde + "contribuição " + R2(a.Contribuicao) + ", os documentos do arquivo somam " +
                            R2(d.Contribuicao));
        }
        // A CST present on one side alone is compared with zero, which the map creates when the
        // key is read.
        std::set<std::string> csts;
        for (const auto& [cst, v] : receitas[k]) csts.insert(cst);
        for (const auto& [cst, v] : isentas[k]) csts.insert(cst);
        for (const std::string& cst : csts)
            if (Distante(isentas[k][cst], receitas[k][cst]))
                e.push_back(L(linhaM[k]) + isenta + " do CST " + cst + ": receita " + R2(isentas[k][cst]) +
                            ", os documentos do arquivo somam " + R2(receitas[k][cst]));
    }
}

// Each credit of block M against itself and the consolidation's credits used.
void CreditosM(const std::vector<TCampos>& ls, TErros& e) {
    // The credit being read, with the number of its detail lines and the sum of their bases. C
    // points into ls, as in BlocosAD.
    struct TCredito {
        size_t N;
        const TCampos* C;
        int Detalhes = 0;
        rtl::Currency Soma;
    };
    std::optional<TCredito> credito;
    // Credit used, added up by register (M100 or M500) until the consolidation of the same tax is
    // read.
    std::map<std::string, rtl::Currency> descontados;
    // Checks the open credit against its details after the last of them. The fields are read
    // without a test because a credit is opened just for lines of 15 fields or more.
    auto fechar = [&] {
        if (!credito) return;
        const TCampos& c = *credito->C;
        const std::string filho = c[0] == "M100" ? "M105" : "M505";
        // A credit without a base may have no details. With details, their sum must equal the base
        // even when that field is empty.
        if (M(c[3]) > rtl::Currency() && credito->Detalhes == 0)
            e.push_back(L(credito->N) + c[0] + " de crédito " + c[1] + " sem " + filho + " que detalhe a sua base");
        else if (credito->Detalhes && Distante(M(c[3]), credito->Soma))
            e.push_back(L(credito->N) + c[0] + " VL_BC " + (c[3].empty() ? "vazio" : c[3]) + ", os " + filho +
                        " somam " + R2(credito->Soma));
    };
    for (size_t i = 0; i < ls.size(); ++i) {
        const TCampos& c = ls[i];
        const std::string& reg = c[0];
        const size_t n = i + 1;
        if ((reg == "M100" || reg == "M500") && c.size() >= 15) {
            fechar();
            credito = TCredito{n, &c, 0, {}};
            // Credits by percentage, with both factors filled: 1000.00 at 1.65 gives a VL_CRED of
            // 16.50, a cent either way being accepted. A credit whose rate is empty is not
            // multiplied here.
            if (!c[3].empty() && !c[4].empty()) {
                const double esperado = Num(c[3]) * Num(c[4]) / 100;
                if (std::fabs(Num(c[7]) - esperado) > centavo)
                    e.push_back(L(n) + reg + " VL_CRED " + (c[7].empty() ? "vazio" : c[7]) + ", " + c[3] + " × " + c[4] +
                                " % dá " + Reais(esperado));
            }
            // Available, used and remaining: 100.00 with 60.00 used must leave 40.00. Using more
            // than is available has a message of its own, since a negative balance could still
            // agree with the subtraction.
            const rtl::Currency disponivel = M(c[11]), usado = M(c[13]), resto = M(c[14]);
            if (usado > disponivel) e.push_back(L(n) + reg + " desconta " + c[13] + " de um crédito disponível de " + c[11]);
            if (Distante(resto, disponivel - usado))
                e.push_back(L(n) + reg + " SLD_CRED " + c[14] + ", " + c[11] + " - " + c[13] + " dá " +
                            R2(disponivel - usado));
            descontados[reg] += usado;
            continue;
        }
        if ((reg == "M105" || reg == "M505") && credito && c.size() >= 7) {
            ++credito->Detalhes;
            credito->Soma += M(c[6]);
            continue;
        }
        // Adjustments belong to the credit and leave it open, so an M105 after them still adds to
        // its base.
        if (reg == "M110" || reg == "M115" || reg == "M510" || reg == "M515") continue;
        fechar();
        credito.reset();
        // The sum used here holds the credits read so far, so the M100 lines have to come before
        // M200 and the M500 lines before M600.
        if ((reg == "M200" || reg == "M600") && c.size() >= 4) {
            const std::string filho = reg == "M200" ? "M100" : "M500";
            if (Distante(M(c[2]), descontados[filho]))
                e.push_back(L(n) + reg + " VL_TOT_CRED_DESC " + c[2] + ", os " + filho + " descontam " +
                            R2(descontados[filho]));
            // Credits can bring the contribution to zero but not below it: 80.00 used against
            // 50.00 is reported.
            if (M(c[2]) > M(c[1]))
                e.push_back(L(n) + reg + " desconta créditos de " + c[2] + " de uma contribuição de " + c[1]);
        }
        if ((reg == "M210" || reg == "M610") && (c.size() == 13 || c.size() == 16) && (c[1] == "03" || c[1] == "53")) {
            // By a rate per unit: no percentage, a quantity base and a rate
            // in reais per unit, and the contribution the two multiplied.
            const bool novo = c.size() == 16;
            const std::string &aliquota = novo ? c[7] : c[4], &quant = novo ? c[8] : c[5],
                              &aliqQuant = novo ? c[9] : c[6];
            // The product is tested just when the fields are complete, so a missing quantity is
            // not also reported as a wrong contribution.
            if (!aliquota.empty() || Num(quant) <= 0 || Num(aliqQuant) <= 0)
                e.push_back(L(n) + reg + " do código " + c[1] +
                            " sem a quantidade da base e a alíquota por unidade (ou com alíquota percentual)");
            else if (std::fabs(Num(c[c.size() - 6]) - Num(quant) * Num(aliqQuant)) > centavo)
                e.push_back(L(n) + reg + " VL_CONT_APUR " + c[c.size() - 6] + ", " + quant + " × R$ " + aliqQuant +
                            " por unidade dá " + Reais(Num(quant) * Num(aliqQuant)));
        } else if ((reg == "M210" || reg == "M610") && (c.size() == 13 || c.size() == 16)) {
            // In the long form the rate applies to index 6, not to the base at index 3; the
            // contribution is six from the end in both forms.
            const std::string& base = c.size() == 16 ? c[6] : c[3];
            const std::string& aliquota = c.size() == 16 ? c[7] : c[4];
            if (!base.empty() && !aliquota.empty()) {
                const double esperado = Num(base) * Num(aliquota) / 100;
                if (std::fabs(Num(c[c.size() - 6]) - esperado) > centavo)
                    e.push_back(L(n) + reg + " VL_CONT_APUR " + c[c.size() - 6] + ", " + base + " × " + aliquota +
                                " % dá " + Reais(esperado));
            }
        }
    }
    // A credit still open at the end of the lines is checked here.
    fechar();
}

// The credit bases of M105 (M505) by CST against the file's entry lines.
void CreditosDocumentos(const std::vector<TCampos>& ls, TErros& e) {
    // Registers of entries, with the document whose IND_OPER must be "0" for the line to count; an
    // empty name needs none.
    static const std::map<std::string, std::string> creditosM = {
        {"C170", "C100"}, {"A170", "A100"}, {"C191", ""}, {"C195", ""}, {"C396", ""}, {"C501", ""},
        {"C505", ""}, {"D101", ""}, {"D105", ""}, {"D501", ""}, {"D505", ""}};
    // Bases by tax and then CST, without the rate: M105 lines from credits at several rates add up
    // together when their CST is the same.
    std::array<std::map<std::string, rtl::Currency>, 2> documentos, apurados;
    std::array<size_t, 2> linhaM{};
    std::map<std::string, const TCampos*> pais;
    for (size_t i = 0; i < ls.size(); ++i) {
        const TCampos& c = ls[i];
        const std::string& reg = c[0];
        if (reg == "C100" || reg == "A100") pais[reg] = &c;
        if (reg == "0110" && c.size() > 1 && c[1] == "2") return;   // the cumulative regime alone takes no credit
        const auto d = creditosM.find(reg);
        if (d != creditosM.end()) {
            if (!d->second.empty()) {
                const auto p = pais.find(d->second);
                if (p == pais.end() || F(*p->second, 1) != "0") continue;
            }
            const auto impostos = PorImposto(reg);
            // A line enters with a credit CST and a base above zero. The size test of Cabe has to
            // stay ahead of the reads that follow it in the condition.
            for (size_t k = 0; k < 2; ++k)
                if (impostos[k] && Cabe(c, *impostos[k]) && CSTCredito(c[(*impostos[k])[0]]) &&
                    M(c[(*impostos[k])[1]]) > rtl::Currency())
                    documentos[k][c[(*impostos[k])[0]]] += M(c[(*impostos[k])[1]]);
        } else if ((reg == "M105" || reg == "M505") && c.size() >= 7) {
            apurados[reg == "M105" ? 0 : 1][c[2]] += M(c[6]);
        } else if (reg == "M200" || reg == "M600") {
            linhaM[reg == "M200" ? 0 : 1] = i + 1;
        }
    }
    for (size_t k = 0; k < 2; ++k) {
        // Without the consolidation line the tax is not compared.
        if (!linhaM[k]) continue;
        std::set<std::string> csts;
        for (const auto& [cst, v] : documentos[k]) csts.insert(cst);
        for (const auto& [cst, v] : apurados[k]) csts.insert(cst);
        for (const std::string& cst : csts)
            if (Distante(apurados[k][cst], documentos[k][cst]))
                e.push_back(L(linhaM[k]) + (k == 0 ? "M105" : "M505") + " do CST " + cst + ": base de crédito " +
                            R2(apurados[k][cst]) + ", as entradas do arquivo somam " + R2(documentos[k][cst]));
    }
}

// A file whose documents hold a contribution or a credit has block M with data.
void BlocoMComDados(const std::vector<TCampos>& ls, TErros& e) {
    // The line of M001 and its indicator, where "1" says the block has no data.
    std::optional<std::pair<size_t, std::string>> m001;
    // The first line with something to determine, kept with its register and CST for the message;
    // later lines are not examined.
    std::optional<std::pair<size_t, std::pair<std::string, std::string>>> comContribuicao;
    for (size_t i = 0; i < ls.size(); ++i) {
        const TCampos& c = ls[i];
        if (c[0] == "M001") m001 = {i + 1, F(c, 1)};
        if (comContribuicao) continue;
        for (const TQuatro& q : Contribuicoes(c[0])) {
            if (*std::max_element(q.begin(), q.end()) >= c.size()) continue;
            const std::string& cst = c[q[0]];
            // An output counts by its contribution and an entry by its base. A line of CST 01 with
            // a contribution of zero therefore does not require block M, while CST 50 with a base
            // of 10.00 does.
            if (((cst == "01" || cst == "02" || cst == "03" || cst == "05") && Num(c[q[3]]) > 0) ||
                (CSTCredito(cst) && Num(c[q[1]]) > 0))
                comContribuicao = {i + 1, {c[0], cst}};
        }
    }
    // Both have to be found: a file without M001 gets no message from this rule.
    if (m001 && m001->second == "1" && comContribuicao)
        e.push_back(L(m001->first) + "bloco M sem dados, mas o " + comContribuicao->second.first + " da linha " +
                    std::to_string(comContribuicao->first) + " (CST " + comContribuicao->second.second +
                    ") tem contribuição ou crédito a apurar");
}


// Register -> (its parent, "" at the top; its number of fields with REG).
const std::map<std::string, std::pair<std::string, size_t>>& Leiaute() {
    // The field counts are those of the newest form; older ones are in the two tables of
    // Estrutura. The parent drives the check of the hierarchy, so a register entered under the
    // wrong one is reported as out of place wherever it appears.
    static const std::map<std::string, std::pair<std::string, size_t>> m = {
        {"0000", {"", 14}}, {"0001", {"", 2}}, {"0035", {"0001", 4}}, {"0100", {"0001", 14}},
        {"0110", {"0001", 5}}, {"0111", {"0110", 6}}, {"0120", {"0001", 3}}, {"0140", {"0001", 9}},
        {"0145", {"0140", 6}}, {"0150", {"0140", 13}}, {"0190", {"0140", 3}}, {"0200", {"0140", 12}},
        {"0205", {"0200", 5}}, {"0206", {"0200", 2}}, {"0208", {"0200", 4}}, {"0400", {"0140", 3}},
        {"0450", {"0140", 3}}, {"0500", {"0001", 9}}, {"0600", {"0001", 4}}, {"0900", {"0001", 15}},
        {"0990", {"0001", 2}}, {"A001", {"", 2}}, {"A010", {"A001", 2}}, {"A100", {"A010", 21}},
        {"A110", {"A100", 3}}, {"A111", {"A100", 3}}, {"A120", {"A100", 9}}, {"A170", {"A100", 18}},
        {"A990", {"A001", 2}}, {"C001", {"", 2}}, {"C010", {"C001", 3}}, {"C100", {"C010", 29}},
        {"C110", {"C100", 3}}, {"C111", {"C100", 3}}, {"C120", {"C100", 6}}, {"C170", {"C100", 37}},
        {"C175", {"C100", 18}}, {"C180", {"C010", 8}}, {"C181", {"C180", 11}}, {"C185", {"C180", 11}},
        {"C188", {"C180", 3}}, {"C190", {"C010", 8}}, {"C191", {"C190", 12}}, {"C195", {"C190", 12}},
        {"C198", {"C190", 3}}, {"C199", {"C190", 6}}, {"C380", {"C010", 8}}, {"C381", {"C380", 10}},
        {"C385", {"C380", 10}}, {"C395", {"C010", 8}}, {"C396", {"C395", 14}}, {"C400", {"C010", 5}},
        {"C405", {"C400", 7}}, {"C481", {"C405", 10}}, {"C485", {"C405", 10}}, {"C489", {"C400", 3}},
        {"C490", {"C010", 4}}, {"C491", {"C490", 11}}, {"C495", {"C490", 11}}, {"C499", {"C490", 3}},
        {"C500", {"C010", 15}}, {"C501", {"C500", 8}}, {"C505", {"C500", 8}}, {"C509", {"C500", 3}},
        {"C600", {"C010", 22}}, {"C601", {"C600", 7}}, {"C605", {"C600", 7}}, {"C609", {"C600", 3}},
        {"C860", {"C010", 6}}, {"C870", {"C860", 14}}, {"C880", {"C860", 13}}, {"C890", {"C860", 3}},
        {"C990", {"C001", 2}}, {"D001", {"", 2}}, {"D010", {"D001", 2}}, {"D100", {"D010", 23}},
        {"D101", {"D100", 9}}, {"D105", {"D100", 9}}, {"D111", {"D100", 3}}, {"D200", {"D010", 11}},
        {"D201", {"D200", 7}}, {"D205", {"D200", 7}}, {"D209", {"D200", 3}}, {"D300", {"D010", 19}},
        {"D309", {"D300", 3}}, {"D350", {"D010", 23}}, {"D359", {"D350", 3}}, {"D500", {"D010", 23}},
        {"D501", {"D500", 8}}, {"D505", {"D500", 8}}, {"D509", {"D500", 3}}, {"D600", {"D010", 19}},
        {"D601", {"D600", 9}}, {"D605", {"D600", 9}}, {"D609", {"D600", 3}}, {"D990", {"D001", 2}},
        {"F001", {"", 2}}, {"F010", {"F001", 2}}, {"F100", {"F010", 19}}, {"F111", {"F100", 3}},
        {"F120", {"F010", 18}}, {"F129", {"F120", 3}}, {"F130", {"F010", 21}}, {"F139", {"F130", 3}},
        {"F150", {"F010", 14}}, {"F200", {"F010", 22}}, {"F205", {"F200", 18}}, {"F210", {"F200", 11}},
        {"F211", {"F200", 3}}, {"F500", {"F010", 16}}, {"F510", {"F010", 16}}, {"F525", {"F010", 11}},
        {"F550", {"F010", 16}}, {"F559", {"F550", 3}}, {"F560", {"F010", 16}}, {"F600", {"F010", 11}},
        {"F700", {"F010", 8}}, {"F800", {"F010", 9}}, {"F990", {"F001", 2}}, {"I001", {"", 2}},
        {"I010", {"I001", 4}}, {"I100", {"I010", 12}}, {"I199", {"I100", 3}}, {"I200", {"I100", 6}},
        {"I299", {"I200", 3}}, {"I300", {"I200", 5}}, {"I399", {"I300", 3}}, {"I990", {"I001", 2}},
        {"M001", {"", 2}}, {"M100", {"M001", 15}}, {"M105", {"M100", 10}}, {"M110", {"M100", 7}},
        {"M115", {"M110", 9}}, {"M200", {"M001", 13}}, {"M205", {"M200", 4}}, {"M210", {"M200", 16}},
        {"M211", {"M210", 6}}, {"M215", {"M210", 10}}, {"M220", {"M210", 7}}, {"M225", {"M220", 9}},
        {"M230", {"M210", 7}}, {"M300", {"M001", 8}}, {"M350", {"M001", 6}}, {"M400", {"M001", 5}},
        {"M410", {"M400", 5}}, {"M500", {"M001", 15}}, {"M505", {"M500", 10}}, {"M510", {"M500", 7}},
        {"M515", {"M510", 9}}, {"M600", {"M001", 13}}, {"M605", {"M600", 4}}, {"M610", {"M600", 16}},
        {"M611", {"M610", 6}}, {"M615", {"M610", 10}}, {"M620", {"M610", 7}}, {"M625", {"M620", 9}},
        {"M630", {"M610", 7}}, {"M700", {"M001", 8}}, {"M800", {"M001", 5}}, {"M810", {"M800", 5}},
        {"M990", {"M001", 2}}, {"P001", {"", 2}}, {"P010", {"P001", 2}}, {"P100", {"P010", 12}},
        {"P110", {"P100", 5}}, {"P199", {"P100", 3}}, {"P200", {"P001", 7}}, {"P210", {"P200", 7}},
        {"P990", {"P001", 2}}, {"1001", {"", 2}}, {"1010", {"1001", 7}}, {"1011", {"1010", 26}},
        {"1020", {"1001", 4}}, {"1050", {"1001", 19}}, {"1100", {"1001", 18}}, {"1101", {"1100", 22}},
        {"1102", {"1101", 4}}, {"1200", {"1001", 11}}, {"1210", {"1200", 11}}, {"1220", {"1200", 5}},
        {"1300", {"1001", 8}}, {"1500", {"1001", 18}}, {"1501", {"1500", 22}}, {"1502", {"1501", 4}},
        {"1600", {"1001", 11}}, {"1610", {"1600", 11}}, {"1620", {"1600", 5}}, {"1700", {"1001", 8}},
        {"1800", {"1001", 9}}, {"1809", {"1800", 3}}, {"1900", {"1001", 13}}, {"1990", {"1001", 2}},
        {"9001", {"", 2}}, {"9900", {"9001", 3}}, {"9990", {"9001", 2}}, {"9999", {"", 2}}};
    return m;
}

// Every line framed and of a known register with the layout's number of
// fields (by the file's layout version and period); false when one is not,
// the other rules then reading nothing. Then the hierarchy, the blocks'
// order and every count of block 9 and of each X990.
bool Estrutura(const std::vector<std::string>& Linhas, std::vector<TCampos>& ls, TErros& e) {
    // Registers whose number of fields changed with the version (COD_VER) or
    // with the period (DT_INI as yyyymmdd): the first of the new form, and
    // the number before it.
    static const std::map<std::string, std::pair<std::string, size_t>> antesDaVersao = {
        {"C500", {"006", 14}}, {"M210", {"005", 13}}, {"M610", {"005", 13}}, {"0110", {"003", 4}}};
    // D500 has 23 fields in periods starting on 2025-04-01 or later, and 22 before.
    static const std::map<std::string, std::pair<std::string, size_t>> antesDoPeriodo = {{"D500", {"20250401", 22}}};
    const auto& leiaute = Leiaute();
    std::string versao, periodo;
    bool temVersao = false, temPeriodo = false;
    for (size_t i = 0; i < Linhas.size(); ++i) {
        const std::string& l = Linhas[i];
        // The lines arrive already split, so a CR or LF still inside one is a stray break.
        if (l.find_first_of("\r\n") != std::string::npos) e.push_back(L(i + 1) + "quebra de linha que não é CR LF");
        const TCampos& c = ls[i];
        if (l.size() < 2 || l.front() != '|' || l.back() != '|') {
            e.push_back(L(i + 1) + "não está entre \"|\": '" + l + "'");
            continue;
        }
        const auto it = leiaute.find(c[0]);
        if (it == leiaute.end()) {
            e.push_back(L(i + 1) + "registro desconhecido '" + c[0] + "'");
            continue;
        }
        size_t esperado = it->second.second;
        if (c[0] == "0000" && c.size() > 1) {
            versao = c[1], temVersao = true;
            // DT_INI comes as ddmmyyyy and is turned around so that text compares in date order:
            // "01032025" becomes "20250301", which is before "20250401".
            if (c.size() > 5 && c[5].size() == 8) periodo = c[5].substr(4) + c[5].substr(2, 2) + c[5].substr(0, 2), temPeriodo = true;
        }
        const auto v = antesDaVersao.find(c[0]);
        // Compared as text, which works for codes of the same width: "004" is below "005", so M210
        // is expected with 13 fields. Until a 0000 has been read, the newest form is expected.
        if (v != antesDaVersao.end() && temVersao && versao < v->second.first) esperado = v->second.second;
        const auto p = antesDoPeriodo.find(c[0]);
        if (p != antesDoPeriodo.end() && temPeriodo && periodo < p->second.first) esperado = p->second.second;
        if (c.size() != esperado)
            e.push_back(L(i + 1) + c[0] + " tem " + std::to_string(c.size()) + " campos, o leiaute dá " +
                        std::to_string(esperado));
    }
    // Stops here because the rules after this read fields by position. The list has to be empty on
    // entry, since an earlier message would also make this return false.
    if (!e.empty()) return false;
    // The order of the blocks by the first character of their registers; a block's position in
    // this text is its rank.
    const std::string ordem = "0ACDFIMP19";
    // The open registers from the top down to the last line read. With M001, M200 and M205 open,
    // an M210 (child of M200) drops M205 and takes its place.
    std::vector<std::string> pilha;
    int anterior = -1;
    for (size_t i = 0; i < ls.size(); ++i) {
        const std::string& reg = ls[i][0];
        const std::string& pai = leiaute.at(reg).first;
        if (pai.empty()) {
            if (reg.size() == 4 && reg.compare(1, 3, "001") == 0) {
                const int b = static_cast<int>(ordem.find(reg[0]));
                // An equal rank is refused too, so a block opened twice is reported.
                if (b <= anterior) e.push_back(L(i + 1) + "bloco " + reg.substr(0, 1) + " fora da ordem do leiaute");
                anterior = b;
            }
            pilha = {reg};
            continue;
        }
        while (!pilha.empty() && pilha.back() != pai) pilha.pop_back();
        // No open register is the parent. The path restarts at this one, so its own children are
        // not reported as well.
        if (pilha.empty()) {
            e.push_back(L(i + 1) + reg + " fora do registro pai " + pai);
            pilha = {reg};
            continue;
        }
        pilha.push_back(reg);
    }
    // These two messages carry no line number, as they concern the file as a whole.
    if (!ls.empty() && ls[0][0] != "0000") e.push_back("o arquivo não começa com 0000");
    if (!ls.empty() && ls.back()[0] != "9999") e.push_back("o arquivo não termina com 9999");
    std::map<std::string, long> contagem, porBloco, listados;
    for (const TCampos& c : ls) {
        ++contagem[c[0]];
        ++porBloco[c[0] == "0000" ? "0" : c[0].substr(0, 1)];
    }
    // A count is a whole number.
    auto inteiro = [](const std::string& v) {
        // A leading minus is accepted as a number, so "-1" is reported as a wrong count and not as
        // text.
        const size_t sinal = !v.empty() && v[0] == '-' ? 1 : 0;
        return v.size() > sinal && std::all_of(v.begin() + static_cast<std::ptrdiff_t>(sinal), v.end(),
                                               [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    for (size_t i = 0; i < ls.size(); ++i) {
        const TCampos& c = ls[i];
        const bool contagem9 = c[0] == "9900" || c[0] == "9990" || c[0] == "9999" ||
                               (c[0].size() == 4 && c[0].compare(1, 3, "990") == 0);
        const size_t campoContagem = c[0] == "9900" ? 2 : 1;
        // Refused before atol reads it, because atol gives 0 for text without digits. A 9900
        // refused here is not entered in listados, so its register is also missing from the
        // comparison at the end.
        if (contagem9 && !inteiro(F(c, campoContagem))) {
            e.push_back(L(i + 1) + c[0] + " com '" + F(c, campoContagem) + "', que não é uma contagem");
            continue;
        }
        const long numero = std::atol(F(c, 1).c_str());
        if (c[0].size() == 4 && c[0].compare(1, 3, "990") == 0 && c[0] != "9990") {
            // The block's own X001 and X990 are included, and 0000 counts in block 0.
            const long linhas = porBloco[c[0].substr(0, 1)];
            if (numero != linhas)
                e.push_back(L(i + 1) + c[0] + " diz " + F(c, 1) + ", o bloco tem " + std::to_string(linhas) + " linhas");
        } else if (c[0] == "9900") {
            // The repetition is reported and the later count replaces the earlier one.
            if (listados.count(F(c, 1))) e.push_back(L(i + 1) + "9900 repete o registro " + F(c, 1));
            listados[F(c, 1)] = std::atol(F(c, 2).c_str());
        } else if (c[0] == "9990") {
            // 9001, the 9900 lines, 9990 itself and 9999: with 40 lines of 9900 the count is 43.
            const long esperado = 1 + contagem["9900"] + 2;
            if (numero != esperado)
                e.push_back(L(i + 1) + "9990 diz " + F(c, 1) + ", deveria ser " + std::to_string(esperado));
        } else if (c[0] == "9999") {
            if (numero != static_cast<long>(ls.size()))
                e.push_back(L(i + 1) + "9999 diz " + F(c, 1) + ", o arquivo tem " + std::to_string(ls.size()) + " linhas");
        }
    }
    // Registers listed and registers present together, so one missing from either side shows up.
    std::set<std::string> todos;
    for (const auto& [r, q] : listados) todos.insert(r);
    for (const auto& [r, q] : contagem) todos.insert(r);
    for (const std::string& r : todos) {
        const auto a = listados.find(r), b = contagem.find(r);
        // "None" stands for absent and differs from "0": a 9900 that lists a count of 0 for a
        // register the file does not have is reported.
        const std::string la = a == listados.end() ? "None" : std::to_string(a->second);
        const std::string lb = b == contagem.end() ? "None" : std::to_string(b->second);
        if (la != lb) e.push_back("9900 de " + r + ": " + la + ", o arquivo tem " + lb);
    }
    // Faults of hierarchy and counting do not stop the other rules: the number of fields is right
    // by now, which is what they depend on.
    return true;
}

}  // namespace

// Gives an empty list when no rule finds a fault. The messages come grouped by rule, not in the
// order of the file's lines.
std::vector<std::string> RegrasDoConteudoEFD(const std::vector<std::string>& Linhas) {
    std::vector<TCampos> ls;
    ls.reserve(Linhas.size());
    for (const std::string& l : Linhas) {
        TCampos c = declaracoes::CamposDelimitados(l);
        // The rules read c[0] without a test, so a line that splits into nothing gets one empty
        // field, which Estrutura then refuses.
        if (c.empty()) c.push_back({});
        ls.push_back(std::move(c));
    }
    TErros e;
    // The form's messages come back alone: with a wrong number of fields, the rules below would
    // read the wrong values or go past the end of a line.
    if (!Estrutura(Linhas, ls, e)) return e;
    // The rules do not depend on one another, so their order decides just the order of the
    // messages. Several keep pointers to elements of ls, which stays unchanged from here on.
    Consolidacoes(ls, e);
    BlocosAD(ls, e);
    CSTs(ls, e);
    BlocoMComDados(ls, e);
    BlocoMDocumentos(ls, e);
    CreditosM(ls, e);
    CreditosDocumentos(ls, e);
    LinhasDeContribuicao(ls, e);
    return e;
}

}  // namespace quarv::efd
