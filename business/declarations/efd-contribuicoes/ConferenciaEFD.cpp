#include "business/declarations/efd-contribuicoes/ConferenciaEFD.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "business/declarations/CamposDelimitados.h"

namespace quarv::efd {

namespace {

using TCampos = std::vector<std::string>;
using TErros = std::vector<std::string>;

const std::string& F(const TCampos& c, size_t k) { return declaracoes::CampoOuVazio(c, k); }
double Num(const std::string& v) { return declaracoes::NumeroDoCampo(v); }

std::string R2(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}
// A value as the messages give it: two decimals, halves up.
std::string Reais(double v) { return R2(v + (v >= 0 ? 1e-9 : -1e-9)); }
std::string L(size_t n) { return "linha " + std::to_string(n) + ": "; }
std::string Campo2(size_t k) {
    char b[16];
    std::snprintf(b, sizeof b, "%02zu", k);
    return b;
}

// A contribution a cent from its base × rate is a rounding.
constexpr double centavo = 0.01 + 1e-9;

bool Digitos(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}
bool CSTCredito(const std::string& cst) { return Digitos(cst) && std::atoi(cst.c_str()) >= 50 && std::atoi(cst.c_str()) <= 66; }

// The detail lines with a contribution: the (CST, base, rate, contribution)
// fields (REG is 0) of its PIS and of its COFINS lines.
using TQuatro = std::array<size_t, 4>;
struct TContribuicoes {
    std::optional<TQuatro> PIS, COFINS;
};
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
    static const std::map<std::string, size_t> natureza = {
        {"A170", 6}, {"C396", 4}, {"C501", 3}, {"C505", 3}, {"D101", 4}, {"D105", 4}, {"D501", 3},
        {"D505", 3}, {"F100", 14}, {"F120", 1}, {"F130", 1}, {"M105", 1}, {"M505", 1}};
    for (size_t i = 0; i < ls.size(); ++i) {
        const TCampos& c = ls[i];
        const std::string& reg = c[0];
        const size_t n = i + 1;
        for (const TQuatro& q : Contribuicoes(reg)) {
            if (*std::max_element(q.begin(), q.end()) >= c.size()) continue;
            const auto [cst, base, aliquota, valor] = q;
            if (!c[base].empty() && !c[aliquota].empty()) {
                const double esperado = Num(c[base]) * Num(c[aliquota]) / 100;
                if (std::fabs(Num(c[valor]) - esperado) > centavo)
                    e.push_back(L(n) + reg + " campo " + Campo2(valor + 1) + " " + (c[valor].empty() ? "vazio" : c[valor]) +
                                ", " + c[base] + " × " + c[aliquota] + " % dá " + Reais(esperado));
            }
            if (c[cst] == "03" && valor == aliquota + 3 &&
                (Num(c[aliquota + 1]) <= 0 || Num(c[aliquota + 2]) <= 0 || !c[base].empty() || !c[aliquota].empty()))
                e.push_back(L(n) + reg + " do CST 03 sem a quantidade da base e a alíquota por unidade "
                                         "(ou com base e alíquota percentual)");
            if (CSTCredito(c[cst]) && Num(c[base]) > 0 && !c[aliquota].empty() && Num(c[aliquota]) == 0)
                e.push_back(L(n) + reg + " de crédito (CST " + c[cst] + ") com base " + c[base] + " e alíquota 0");
        }
        if ((reg == "M410" || reg == "M810") && c.size() > 1 && (!Digitos(c[1]) || c[1].size() != 3 || c[1] == "000"))
            e.push_back(L(n) + reg + " com natureza da receita '" + c[1] + "', que a tabela da receita não tem");
        const auto k = natureza.find(reg);
        if (k != natureza.end() && k->second < c.size() && c[k->second].empty()) {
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
    static const std::map<std::string, std::vector<std::pair<size_t, std::string>>> referencias = {
        {"A100", {{3, "0150"}}}, {"A110", {{1, "0450"}}}, {"A170", {{2, "0200"}}}, {"D100", {{3, "0150"}}},
        {"D500", {{3, "0150"}}}, {"0200", {{5, "0190"}}}, {"C100", {{3, "0150"}}}, {"C110", {{1, "0450"}}},
        {"C170", {{2, "0200"}}}, {"C381", {{2, "0200"}}}, {"C385", {{2, "0200"}}}, {"C395", {{2, "0150"}}},
        {"C396", {{1, "0200"}}}, {"C481", {{8, "0200"}}}, {"C485", {{8, "0200"}}}, {"C491", {{1, "0200"}}},
        {"C495", {{1, "0200"}}}, {"C500", {{1, "0150"}}}, {"F100", {{2, "0150"}, {3, "0200"}}}};
    // Parent -> its children, and per child the fields summed into the parent's.
    struct TSoma {
        std::set<std::string> Filhos;
        std::map<std::string, std::vector<std::pair<size_t, size_t>>> Somados;
    };
    static const std::map<std::string, TSoma> somas = {
        {"A100", {{"A110", "A111", "A120", "A170"}, {{"A170", {{11, 15}, {15, 17}}}}}},
        {"D100", {{"D101", "D105", "D111"}, {}}},
        {"D500", {{"D501", "D505", "D509"}, {{"D501", {{6, 20}}}, {"D505", {{6, 21}}}}}}};
    std::map<std::string, std::set<std::string>> declarados;
    for (const TCampos& c : ls)
        if (c[0] == "0150" || c[0] == "0190" || c[0] == "0200" || c[0] == "0450") declarados[c[0]].insert(F(c, 1));
    for (size_t i = 0; i < ls.size(); ++i) {
        const auto r = referencias.find(ls[i][0]);
        if (r == referencias.end()) continue;
        for (const auto& [campo, tabela] : r->second)
            if (!F(ls[i], campo).empty() && !declarados[tabela].count(ls[i][campo]))
                e.push_back(L(i + 1) + ls[i][0] + " cita '" + ls[i][campo] + "', que o " + tabela + " não declara");
    }
    struct TPai {
        size_t N;
        const TCampos* C;
        std::map<std::string, int> Filhos;
        std::map<size_t, double> Somas;
    };
    std::optional<TPai> pai;
    auto fechar = [&] {
        if (!pai) return;
        const TCampos& c = *pai->C;
        const std::string& reg = c[0];
        const size_t n = pai->N;
        if (reg == "A100" && F(c, 4) == "00" && pai->Filhos.count("A170"))
            for (const auto& [campo, soma] : pai->Somas)
                if (std::fabs(Num(F(c, campo)) - soma) > 0.005)
                    e.push_back(L(n) + "A100 campo " + Campo2(campo + 1) + " " + F(c, campo) + ", os A170 somam " + R2(soma));
        if (reg == "A100" && F(c, 4) == "02") {
            bool valores = false;
            for (size_t k = 9; k < 21; ++k) valores = valores || !F(c, k).empty();
            if (valores) e.push_back(L(n) + "A100 cancelado com datas ou valores");
            if (!pai->Filhos.empty()) e.push_back(L(n) + "A100 cancelado com registros filhos");
        }
        const std::string& sit = F(c, 5);
        if ((reg == "D100" || reg == "D500") && (sit == "02" || sit == "03" || sit == "04" || sit == "05") &&
            (pai->Filhos.count("D101") || pai->Filhos.count("D105") || pai->Filhos.count("D501") ||
             pai->Filhos.count("D505")))
            e.push_back(L(n) + reg + " de situação " + sit + " com registros de contribuição");
        if (reg == "D500")
            for (const auto& [campo, soma] : pai->Somas) {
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
        if (somas.count(reg)) {
            fechar();
            pai = TPai{i + 1, &c, {}, {}};
            continue;
        }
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
    auto cabe = [](const std::string& cst, const std::string& sentido) {
        if (!Digitos(cst)) return true;
        const int n = std::atoi(cst.c_str());
        return n == 99 || (sentido == "S" ? n >= 1 && n <= 49 : n >= 50 && n <= 98);
    };
    std::map<std::string, const TCampos*> pais;
    for (size_t i = 0; i < ls.size(); ++i) {
        const TCampos& c = ls[i];
        if (c[0] == "C100" || c[0] == "A100") pais[c[0]] = &c;
        const auto it = csts.find(c[0]);
        if (it == csts.end()) continue;
        std::string sentido = it->second.second;
        if (sentido == c[0]) {
            sentido = F(c, 1) == "0" ? "E" : "S";
        } else if (sentido == "C100" || sentido == "A100") {
            const auto p = pais.find(sentido);
            if (p == pais.end() || p->second->size() < 2) continue;
            sentido = (*p->second)[1] == "0" ? "E" : "S";
        }
        for (size_t k : it->second.first)
            if (!F(c, k).empty() && !cabe(c[k], sentido))
                e.push_back(L(i + 1) + c[0] + " com CST " + c[k] + ", que não cabe numa operação de " +
                            (sentido == "E" ? "entrada" : "saída"));
    }
}

// A file whose documents hold a contribution or a credit has block M with data.
void BlocoMComDados(const std::vector<TCampos>& ls, TErros& e) {
    std::optional<std::pair<size_t, std::string>> m001;
    std::optional<std::pair<size_t, std::pair<std::string, std::string>>> comContribuicao;
    for (size_t i = 0; i < ls.size(); ++i) {
        const TCampos& c = ls[i];
        if (c[0] == "M001") m001 = {i + 1, F(c, 1)};
        if (comContribuicao) continue;
        for (const TQuatro& q : Contribuicoes(c[0])) {
            if (*std::max_element(q.begin(), q.end()) >= c.size()) continue;
            const std::string& cst = c[q[0]];
            if (((cst == "01" || cst == "02" || cst == "03" || cst == "05") && Num(c[q[3]]) > 0) ||
                (CSTCredito(cst) && Num(c[q[1]]) > 0))
                comContribuicao = {i + 1, {c[0], cst}};
        }
    }
    if (m001 && m001->second == "1" && comContribuicao)
        e.push_back(L(m001->first) + "bloco M sem dados, mas o " + comContribuicao->second.first + " da linha " +
                    std::to_string(comContribuicao->first) + " (CST " + comContribuicao->second.second +
                    ") tem contribuição ou crédito a apurar");
}

}  // namespace

std::vector<std::string> RegrasDoConteudoEFD(const std::vector<std::string>& Linhas) {
    std::vector<TCampos> ls;
    ls.reserve(Linhas.size());
    for (const std::string& l : Linhas) {
        TCampos c = declaracoes::CamposDelimitados(l);
        if (c.empty()) c.push_back({});
        ls.push_back(std::move(c));
    }
    TErros e;
    BlocosAD(ls, e);
    CSTs(ls, e);
    BlocoMComDados(ls, e);
    LinhasDeContribuicao(ls, e);
    return e;
}

}  // namespace quarv::efd
