// Build-time compiler of an XSD into the tables of platform/xml/EsquemaGerado.h.
//
//   gerador_validador <root.xsd> <out.cpp> <symbol>
//
// Reads the root file and everything it includes or imports with libxml2's
// tree API and writes one C++ source holding the schema as data: element
// declarations, content models as position automata (each element particle a
// state, its occurrences counted), attributes, simple types with their facets,
// and each pattern compiled into a deterministic automaton over code points.
// Whatever the schema uses that the tables cannot express stops the build
// with a message naming it, so a new schema package never compiles into a
// validator that means something else.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlregexp.h>
#include <libxml/chvalid.h>
#include <libxml/xmlunicode.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/xml/HashEsquema.h"

namespace {

constexpr const char* kXs = "http://www.w3.org/2001/XMLSchema";
constexpr uint32_t kMaxCp = 0x10FFFF;

[[noreturn]] void Falha(const std::string& m) { throw std::runtime_error(m); }

std::string Str(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }
std::string Atr(xmlNodePtr n, const char* nome) {
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(nome));
    std::string r = Str(v);
    xmlFree(v);
    return r;
}
bool TemAtr(xmlNodePtr n, const char* nome) { return xmlHasProp(n, reinterpret_cast<const xmlChar*>(nome)); }
bool EhXs(xmlNodePtr n, const char* local) {
    return n && n->type == XML_ELEMENT_NODE && n->ns && Str(n->ns->href) == kXs &&
           std::strcmp(reinterpret_cast<const char*>(n->name), local) == 0;
}
std::string Local(xmlNodePtr n) { return Str(n->name); }
std::vector<xmlNodePtr> Filhos(xmlNodePtr n) {
    std::vector<xmlNodePtr> r;
    for (xmlNodePtr c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && !EhXs(c, "annotation")) r.push_back(c);
    return r;
}

std::string LerArquivo(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    if (!f) Falha("não foi possível ler " + p);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

// ---------------------------------------------------------------------------
// Regular expressions of XSD over code points.

using TIntervalos = std::vector<std::pair<uint32_t, uint32_t>>;  // sorted, disjoint, inclusive

TIntervalos Normalizar(TIntervalos v) {
    std::sort(v.begin(), v.end());
    TIntervalos r;
    for (auto& i : v) {
        if (!r.empty() && i.first <= r.back().second + 1) r.back().second = std::max(r.back().second, i.second);
        else r.push_back(i);
    }
    return r;
}
TIntervalos Complemento(const TIntervalos& v) {
    TIntervalos r;
    uint32_t ini = 0;
    for (auto& i : v) {
        if (i.first > ini) r.push_back({ini, i.first - 1});
        ini = i.second + 1;
    }
    if (ini <= kMaxCp) r.push_back({ini, kMaxCp});
    return r;
}
TIntervalos Subtrair(const TIntervalos& a, const TIntervalos& b) {
    TIntervalos c = Complemento(b), r;
    for (auto& x : a)
        for (auto& y : c) {
            const uint32_t lo = std::max(x.first, y.first), hi = std::min(x.second, y.second);
            if (lo <= hi) r.push_back({lo, hi});
        }
    return Normalizar(r);
}
TIntervalos PorPredicado(int (*f)(int)) {
    TIntervalos r;
    for (uint32_t c = 0; c <= kMaxCp; ++c)
        if (f(static_cast<int>(c))) {
            if (!r.empty() && r.back().second + 1 == c) r.back().second = c;
            else r.push_back({c, c});
        }
    return r;
}
// The categories as libxml2's regular expressions use them.
int EhDigito(int c) { return xmlUCSIsCatNd(c); }
int EhPalavraNao(int c) { return xmlUCSIsCatP(c) || xmlUCSIsCatZ(c) || xmlUCSIsCatC(c); }

// Thompson automaton: states with epsilon moves and moves over intervals.
struct TNfa {
    struct TMov {
        int destino;
        int rotulo;  // -1: epsilon; else an index into rotulos
    };
    std::vector<std::vector<TMov>> movs;
    std::vector<TIntervalos> rotulos;
    int Novo() {
        movs.emplace_back();
        return static_cast<int>(movs.size()) - 1;
    }
};

struct TNo {
    enum T { Classe, Seq, Alt, Rep } tipo;
    TIntervalos classe;
    std::vector<std::unique_ptr<TNo>> filhos;
    int minimo = 1, maximo = 1;  // Rep; maximo -1: unbounded
};

class TParserRegex {
public:
    explicit TParserRegex(const std::string& utf8) : texto_(utf8) {
        for (size_t i = 0; i < utf8.size();) {
            int len = static_cast<int>(utf8.size() - i);
            const int c = xmlGetUTF8Char(reinterpret_cast<const unsigned char*>(utf8.data() + i), &len);
            if (c < 0) Falha("padrão com UTF-8 inválido: " + utf8);
            cps_.push_back(static_cast<uint32_t>(c));
            i += static_cast<size_t>(len);
        }
    }
    std::unique_ptr<TNo> Ler() {
        auto r = Alternativa();
        if (p_ != cps_.size()) Falha("padrão não entendido em " + std::to_string(p_) + ": " + texto_);
        return r;
    }

private:
    bool Fim() const { return p_ >= cps_.size(); }
    uint32_t Olhar() const { return cps_[p_]; }
    std::unique_ptr<TNo> Alternativa() {
        auto alt = std::make_unique<TNo>();
        alt->tipo = TNo::Alt;
        alt->filhos.push_back(Ramo());
        while (!Fim() && Olhar() == '|') {
            ++p_;
            alt->filhos.push_back(Ramo());
        }
        return alt;
    }
    std::unique_ptr<TNo> Ramo() {
        auto seq = std::make_unique<TNo>();
        seq->tipo = TNo::Seq;
        while (!Fim() && Olhar() != '|' && Olhar() != ')') seq->filhos.push_back(Peca());
        return seq;
    }
    int Numero() {
        if (Fim() || Olhar() < '0' || Olhar() > '9') Falha("quantificador sem número: " + texto_);
        long n = 0;
        while (!Fim() && Olhar() >= '0' && Olhar() <= '9') {
            n = n * 10 + (Olhar() - '0');
            if (n > 100000) Falha("quantificador grande demais: " + texto_);
            ++p_;
        }
        return static_cast<int>(n);
    }
    std::unique_ptr<TNo> Peca() {
        auto atomo = Atomo();
        if (Fim()) return atomo;
        int mn, mx;
        const uint32_t c = Olhar();
        if (c == '?') mn = 0, mx = 1;
        else if (c == '*') mn = 0, mx = -1;
        else if (c == '+') mn = 1, mx = -1;
        else if (c == '{') {
            ++p_;
            mn = Numero();
            mx = mn;
            if (!Fim() && Olhar() == ',') {
                ++p_;
                mx = (!Fim() && Olhar() == '}') ? -1 : Numero();
            }
            if (Fim() || Olhar() != '}') Falha("quantificador sem '}': " + texto_);
            if (mx != -1 && mx < mn) Falha("quantificador invertido: " + texto_);
        } else {
            return atomo;
        }
        ++p_;
        auto rep = std::make_unique<TNo>();
        rep->tipo = TNo::Rep;
        rep->minimo = mn;
        rep->maximo = mx;
        rep->filhos.push_back(std::move(atomo));
        return rep;
    }
    static std::unique_ptr<TNo> DeClasse(TIntervalos v) {
        auto n = std::make_unique<TNo>();
        n->tipo = TNo::Classe;
        n->classe = Normalizar(std::move(v));
        return n;
    }
    // After a backslash: a single character escape or a class escape.
    TIntervalos Escape() {
        if (Fim()) Falha("escape no fim do padrão: " + texto_);
        const uint32_t c = cps_[p_++];
        switch (c) {
            case 'n': return {{'\n', '\n'}};
            case 'r': return {{'\r', '\r'}};
            case 't': return {{'\t', '\t'}};
            case '\\': case '|': case '.': case '-': case '^': case '?': case '*': case '+':
            case '{': case '}': case '(': case ')': case '[': case ']':
                return {{c, c}};
            case 's': return {{' ', ' '}, {'\t', '\t'}, {'\n', '\n'}, {'\r', '\r'}};
            case 'S': return Complemento(Normalizar({{' ', ' '}, {'\t', '\t'}, {'\n', '\n'}, {'\r', '\r'}}));
            case 'd': return PorPredicado(EhDigito);
            case 'D': return Complemento(PorPredicado(EhDigito));
            case 'w': return Complemento(PorPredicado(EhPalavraNao));
            case 'W': return PorPredicado(EhPalavraNao);
            default: Falha(std::string("escape não suportado \\") + static_cast<char>(c) + ": " + texto_);
        }
    }
    std::unique_ptr<TNo> Atomo() {
        const uint32_t c = cps_[p_];
        if (c == '(') {
            ++p_;
            auto r = Alternativa();
            if (Fim() || Olhar() != ')') Falha("grupo sem ')': " + texto_);
            ++p_;
            return r;
        }
        if (c == '[') return DeClasse(ExpressaoDeClasse());
        if (c == '.') {
            ++p_;
            return DeClasse(Complemento(Normalizar({{'\n', '\n'}, {'\r', '\r'}})));
        }
        if (c == '\\') {
            ++p_;
            return DeClasse(Escape());
        }
        if (c == '?' || c == '*' || c == '+' || c == '{' || c == '}' || c == ')' || c == ']')
            Falha("metacaractere fora de lugar: " + texto_);
        ++p_;
        return DeClasse({{c, c}});
    }
    // '[' '^'? group ('-' '[' ... ']')? ']'
    TIntervalos ExpressaoDeClasse() {
        ++p_;  // '['
        bool negada = false;
        if (!Fim() && Olhar() == '^') {
            negada = true;
            ++p_;
        }
        TIntervalos grupo;
        bool primeiro = true;
        for (;;) {
            if (Fim()) Falha("classe sem ']': " + texto_);
            uint32_t c = Olhar();
            if (c == ']' && !primeiro) break;
            if (c == '-' && p_ + 1 < cps_.size() && cps_[p_ + 1] == '[' && !primeiro) {
                ++p_;
                TIntervalos sub = ExpressaoDeClasse();
                if (Fim() || Olhar() != ']') Falha("subtração de classe mal fechada: " + texto_);
                ++p_;
                TIntervalos base = Normalizar(grupo);
                if (negada) base = Complemento(base);
                return Subtrair(base, sub);
            }
            primeiro = false;
            uint32_t lo;
            if (c == '\\') {
                ++p_;
                TIntervalos e = Escape();
                if (e.size() != 1 || e[0].first != e[0].second) {
                    grupo.insert(grupo.end(), e.begin(), e.end());
                    continue;
                }
                lo = e[0].first;
            } else {
                if (c == '[') Falha("'[' sem escape numa classe: " + texto_);
                lo = c;
                ++p_;
            }
            // A range lo-hi (a '-' before ']' or before a subtraction is itself).
            if (!Fim() && Olhar() == '-' && p_ + 1 < cps_.size() && cps_[p_ + 1] != ']' && cps_[p_ + 1] != '[') {
                ++p_;
                uint32_t hi;
                if (Olhar() == '\\') {
                    ++p_;
                    TIntervalos e = Escape();
                    if (e.size() != 1 || e[0].first != e[0].second) Falha("faixa até uma classe: " + texto_);
                    hi = e[0].first;
                } else {
                    hi = Olhar();
                    ++p_;
                }
                if (hi < lo) Falha("faixa invertida: " + texto_);
                grupo.push_back({lo, hi});
            } else {
                grupo.push_back({lo, lo});
            }
        }
        ++p_;  // ']'
        TIntervalos r = Normalizar(grupo);
        return negada ? Complemento(r) : r;
    }

    std::string texto_;
    std::vector<uint32_t> cps_;
    size_t p_ = 0;
};

// Fragment [inicio, fim] of the automaton for a node.
std::pair<int, int> Construir(TNfa& a, const TNo& n) {
    switch (n.tipo) {
        case TNo::Classe: {
            const int i = a.Novo(), f = a.Novo();
            a.rotulos.push_back(n.classe);
            a.movs[i].push_back({f, static_cast<int>(a.rotulos.size()) - 1});
            return {i, f};
        }
        case TNo::Seq: {
            const int i = a.Novo();
            int f = i;
            for (const auto& c : n.filhos) {
                auto [ci, cf] = Construir(a, *c);
                a.movs[f].push_back({ci, -1});
                f = cf;
            }
            return {i, f};
        }
        case TNo::Alt: {
            const int i = a.Novo(), f = a.Novo();
            for (const auto& c : n.filhos) {
                auto [ci, cf] = Construir(a, *c);
                a.movs[i].push_back({ci, -1});
                a.movs[cf].push_back({f, -1});
            }
            return {i, f};
        }
        case TNo::Rep: {
            const int i = a.Novo();
            int f = i;
            const TNo& c = *n.filhos[0];
            for (int k = 0; k < n.minimo; ++k) {
                auto [ci, cf] = Construir(a, c);
                a.movs[f].push_back({ci, -1});
                f = cf;
            }
            if (n.maximo == -1) {
                auto [ci, cf] = Construir(a, c);
                a.movs[f].push_back({ci, -1});
                a.movs[cf].push_back({ci, -1});
                const int s = a.Novo();
                a.movs[f].push_back({s, -1});
                a.movs[cf].push_back({s, -1});
                f = s;
            } else {
                const int s = a.Novo();
                for (int k = n.minimo; k < n.maximo; ++k) {
                    auto [ci, cf] = Construir(a, c);
                    a.movs[f].push_back({ci, -1});
                    a.movs[f].push_back({s, -1});
                    f = cf;
                }
                a.movs[f].push_back({s, -1});
                f = s;
            }
            return {i, f};
        }
    }
    return {0, 0};
}

struct TDfa {
    std::string texto;
    std::vector<uint32_t> limites;  // class k starts at limites[k]
    std::vector<uint16_t> classeDoIntervalo;  // alphabet compressed further
    int nClasses = 0;
    std::vector<std::vector<uint16_t>> trans;  // [estado][classe]
    std::vector<uint8_t> finais;
};

TDfa Compilar(const std::string& padrao) {
    TParserRegex parser(padrao);
    auto raiz = parser.Ler();
    TNfa a;
    auto [ini, fim] = Construir(a, *raiz);
    // Elementary intervals: every boundary of every label.
    std::set<uint32_t> cortes{0};
    for (const auto& r : a.rotulos)
        for (auto& i : r) {
            cortes.insert(i.first);
            if (i.second < kMaxCp) cortes.insert(i.second + 1);
        }
    std::vector<uint32_t> limites(cortes.begin(), cortes.end());
    const size_t nInt = limites.size();
    auto intervaloDe = [&](uint32_t cp) {
        return static_cast<size_t>(std::upper_bound(limites.begin(), limites.end(), cp) - limites.begin() - 1);
    };
    // Each label as the set of elementary intervals it covers.
    std::vector<std::vector<bool>> cobre(a.rotulos.size(), std::vector<bool>(nInt));
    for (size_t r = 0; r < a.rotulos.size(); ++r)
        for (auto& i : a.rotulos[r])
            for (size_t k = intervaloDe(i.first); k < nInt && limites[k] <= i.second; ++k) cobre[r][k] = true;
    // Intervals covered by the same labels form one class.
    std::map<std::vector<bool>, uint16_t> assinaturas;
    std::vector<uint16_t> classeDe(nInt);
    for (size_t k = 0; k < nInt; ++k) {
        std::vector<bool> s(a.rotulos.size());
        for (size_t r = 0; r < a.rotulos.size(); ++r) s[r] = cobre[r][k];
        auto it = assinaturas.emplace(s, static_cast<uint16_t>(assinaturas.size())).first;
        classeDe[k] = it->second;
    }
    const int nClasses = static_cast<int>(assinaturas.size());
    std::vector<std::vector<bool>> rotuloTemClasse(a.rotulos.size(), std::vector<bool>(nClasses));
    for (auto& [s, cl] : assinaturas)
        for (size_t r = 0; r < s.size(); ++r)
            if (s[r]) rotuloTemClasse[r][cl] = true;

    auto fecho = [&](std::vector<int> v) {
        std::vector<bool> visto(a.movs.size());
        std::vector<int> pilha = v;
        for (int x : v) visto[x] = true;
        while (!pilha.empty()) {
            const int x = pilha.back();
            pilha.pop_back();
            for (auto& m : a.movs[x])
                if (m.rotulo == -1 && !visto[m.destino]) {
                    visto[m.destino] = true;
                    pilha.push_back(m.destino);
                    v.push_back(m.destino);
                }
        }
        std::sort(v.begin(), v.end());
        return v;
    };
    TDfa d;
    d.texto = padrao;
    d.nClasses = nClasses;
    std::map<std::vector<int>, int> estados;
    std::vector<std::vector<int>> fila;
    // State 0 refuses for good, state 1 starts.
    d.trans.push_back(std::vector<uint16_t>(nClasses, 0));
    d.finais.push_back(0);
    estados[{}] = 0;
    auto inicial = fecho({ini});
    estados[inicial] = 1;
    fila.push_back(inicial);
    d.trans.emplace_back(nClasses, 0);
    d.finais.push_back(std::binary_search(inicial.begin(), inicial.end(), fim));
    for (size_t q = 0; q < fila.size(); ++q) {
        const std::vector<int> conj = fila[q];
        const int origem = estados[conj];
        for (int cl = 0; cl < nClasses; ++cl) {
            std::vector<int> prox;
            for (int x : conj)
                for (auto& m : a.movs[x])
                    if (m.rotulo >= 0 && rotuloTemClasse[m.rotulo][cl]) prox.push_back(m.destino);
            std::sort(prox.begin(), prox.end());
            prox.erase(std::unique(prox.begin(), prox.end()), prox.end());
            auto f = fecho(prox);
            auto it = estados.find(f);
            int destino;
            if (it == estados.end()) {
                destino = static_cast<int>(d.trans.size());
                if (destino >= 0xFFFF) Falha("padrão gera estados demais: " + padrao);
                estados.emplace(f, destino);
                fila.push_back(f);
                d.trans.emplace_back(nClasses, 0);
                d.finais.push_back(std::binary_search(f.begin(), f.end(), fim));
            } else {
                destino = it->second;
            }
            d.trans[origem][cl] = static_cast<uint16_t>(destino);
        }
    }
    // Minimisation (Moore): states with the same finality and the same
    // successors' blocks merge; the dead state and the start keep 0 and 1.
    std::vector<int> bloco(d.trans.size());
    for (size_t s = 0; s < d.trans.size(); ++s) bloco[s] = d.finais[s];
    for (int n = 2;;) {
        std::map<std::vector<int>, int> novos;
        std::vector<int> nb(d.trans.size());
        for (size_t s = 0; s < d.trans.size(); ++s) {
            std::vector<int> k{bloco[s]};
            for (int cl = 0; cl < nClasses; ++cl) k.push_back(bloco[d.trans[s][cl]]);
            nb[s] = novos.emplace(k, static_cast<int>(novos.size())).first->second;
        }
        const int m = static_cast<int>(novos.size());
        bloco = nb;
        if (m == n) break;
        n = m;
    }
    std::vector<int> numero(d.trans.size(), -1);
    std::vector<int> representante;
    auto numerar = [&](int s) {
        if (numero[bloco[s]] == -1) {
            numero[bloco[s]] = static_cast<int>(representante.size());
            representante.push_back(s);
        }
    };
    numerar(0);
    numerar(1);
    for (size_t s = 2; s < d.trans.size(); ++s) numerar(static_cast<int>(s));
    TDfa m;
    m.texto = d.texto;
    m.nClasses = nClasses;
    for (int s : representante) {
        std::vector<uint16_t> t(nClasses);
        for (int cl = 0; cl < nClasses; ++cl) t[cl] = static_cast<uint16_t>(numero[bloco[d.trans[s][cl]]]);
        m.trans.push_back(t);
        m.finais.push_back(d.finais[s]);
    }
    // When the start state is equivalent to the dead one (a pattern nothing
    // matches) the numbering above kept it at 0: one more state keeps 1 the start.
    if (m.trans.size() == 1) {
        m.trans.push_back(std::vector<uint16_t>(nClasses, 0));
        m.finais.push_back(0);
    }
    m.limites = limites;
    m.classeDoIntervalo = classeDe;
    return m;
}

// ---------------------------------------------------------------------------
// Patterns of a plain shape, which the validator checks with no automaton: a
// string of ASCII digits of given lengths (with at most one word besides), a
// decimal number, and the text of printable Latin-1 characters with no space
// at either end. A shape is taken only when its own automaton is the
// pattern's, state for state: the check can never mean something else.

struct TForma {
    enum T { Automato, Digitos, Decimal, Texto } tipo = Automato;
    uint64_t comprimentos = 0;  // Digitos: bit L, digit strings of length L
    std::string literal;        // Digitos: the one word accepted besides
    int inteiroMax = 0;         // Decimal: digits of a whole part other than 0
    uint32_t fracZero = 0;      // Decimal: 0 with k fraction digits (bit 0: 0 alone)
    uint32_t fracInteiro = 0;   // Decimal: the same after another whole part
    bool zeroNaoNulo = false;   // Decimal: 0's fraction must not be all zeros
};

// Whether the automaton takes an ASCII text.
bool Aceita(const TDfa& d, const std::string& texto) {
    int s = 1;
    for (unsigned char c : texto) {
        const size_t k =
            static_cast<size_t>(std::upper_bound(d.limites.begin(), d.limites.end(), c) - d.limites.begin() - 1);
        s = d.trans[s][d.classeDoIntervalo[k]];
        if (s == 0) return false;
    }
    return d.finais[s] != 0;
}

// Whether two automata take the same texts: every pair of states reached by
// the same input agrees on being final.
bool Equivalentes(const TDfa& a, const TDfa& b) {
    std::set<uint32_t> cortes(a.limites.begin(), a.limites.end());
    cortes.insert(b.limites.begin(), b.limites.end());
    auto classe = [](const TDfa& d, uint32_t cp) {
        return d.classeDoIntervalo[static_cast<size_t>(
            std::upper_bound(d.limites.begin(), d.limites.end(), cp) - d.limites.begin() - 1)];
    };
    std::set<std::pair<uint16_t, uint16_t>> classes;
    for (uint32_t c : cortes) classes.insert({classe(a, c), classe(b, c)});
    std::set<std::pair<int, int>> vistos{{1, 1}};
    std::vector<std::pair<int, int>> fila{{1, 1}};
    while (!fila.empty()) {
        const auto [x, y] = fila.back();
        fila.pop_back();
        if ((a.finais[x] != 0) != (b.finais[y] != 0)) return false;
        for (const auto& [ca, cb] : classes) {
            const std::pair<int, int> p{a.trans[x][ca], b.trans[y][cb]};
            if (vistos.insert(p).second) fila.push_back(p);
        }
    }
    return true;
}

std::string Juntar(const std::vector<std::string>& ramos) {
    std::string r;
    for (size_t i = 0; i < ramos.size(); ++i) r += (i ? "|" : "") + ramos[i];
    return r;
}

TForma FormaDigitos(const TDfa& d) {
    TForma f;
    for (int n = 0; n < 64; ++n)
        if (Aceita(d, std::string(static_cast<size_t>(n), '5'))) f.comprimentos |= uint64_t{1} << n;
    if (!f.comprimentos) return {};
    // A word among the pattern's alternatives ("ISENTO").
    if (d.texto.find_first_of("()") == std::string::npos) {
        size_t ini = 0;
        for (;;) {
            const size_t fim = std::min(d.texto.find('|', ini), d.texto.size());
            const std::string ramo = d.texto.substr(ini, fim - ini);
            const bool palavra = !ramo.empty() && std::all_of(ramo.begin(), ramo.end(), [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ';
            });
            if (palavra && f.literal.empty()) f.literal = ramo;
            if (fim == d.texto.size()) break;
            ini = fim + 1;
        }
    }
    std::vector<std::string> ramos;
    if (!f.literal.empty()) ramos.push_back(f.literal);
    for (int n = 0; n < 64; ++n)
        if (f.comprimentos >> n & 1) ramos.push_back("[0-9]{" + std::to_string(n) + "}");
    if (!Equivalentes(d, Compilar(Juntar(ramos)))) return {};
    f.tipo = TForma::Digitos;
    return f;
}

TForma FormaDecimal(const TDfa& d) {
    TForma f;
    auto fracoes = [&](const std::string& inteiro) {
        uint32_t m = Aceita(d, inteiro) ? 1 : 0;
        for (int k = 1; k < 32; ++k)
            if (Aceita(d, inteiro + "." + std::string(static_cast<size_t>(k), '5'))) m |= uint32_t{1} << k;
        return m;
    };
    f.fracZero = fracoes("0");
    f.fracInteiro = fracoes("5");
    if (f.fracInteiro) {
        const int k = __builtin_ctz(f.fracInteiro);
        const std::string sufixo = k ? "." + std::string(static_cast<size_t>(k), '5') : "";
        for (int n = 1; n <= 40; ++n)
            if (Aceita(d, std::string(static_cast<size_t>(n), '5') + sufixo)) f.inteiroMax = n;
    }
    if (f.fracZero & ~1u)
        f.zeroNaoNulo = !Aceita(d, "0." + std::string(static_cast<size_t>(__builtin_ctz(f.fracZero & ~1u)), '0'));
    std::vector<std::string> ramos;
    if (f.fracZero & 1) ramos.push_back("0");
    for (int k = 1; k < 32; ++k) {
        if (!(f.fracZero >> k & 1)) continue;
        if (!f.zeroNaoNulo) {
            ramos.push_back("0\\.[0-9]{" + std::to_string(k) + "}");
            continue;
        }
        for (int i = 0; i < k; ++i)
            ramos.push_back("0\\.[0-9]{" + std::to_string(i) + "}[1-9][0-9]{" + std::to_string(k - 1 - i) + "}");
    }
    if (f.inteiroMax) {
        const std::string inteiro = "[1-9][0-9]{0," + std::to_string(f.inteiroMax - 1) + "}";
        if (f.fracInteiro & 1) ramos.push_back(inteiro);
        for (int k = 1; k < 32; ++k)
            if (f.fracInteiro >> k & 1) ramos.push_back(inteiro + "\\.[0-9]{" + std::to_string(k) + "}");
    }
    if (ramos.empty() || !Equivalentes(d, Compilar(Juntar(ramos)))) return {};
    f.tipo = TForma::Decimal;
    return f;
}

TForma Forma(const TDfa& d) {
    static const TDfa texto = Compilar("[!-\u00ff]{1}[ -\u00ff]{0,}[!-\u00ff]{1}|[!-\u00ff]{1}");
    if (Equivalentes(d, texto)) {
        TForma f;
        f.tipo = TForma::Texto;
        return f;
    }
    if (TForma f = FormaDigitos(d); f.tipo != TForma::Automato) return f;
    return FormaDecimal(d);
}

// ---------------------------------------------------------------------------
// The schema model.

struct TSimples {
    std::string nome;
    std::string base;  // built-in local name
    int espaco = 0;    // 0 preserve 1 replace 2 collapse
    int comprimento = -1, minimo = -1, maximo = -1;
    std::vector<std::string> padroes;  // each one a step's patterns joined by '|'
    std::vector<std::string> valores;
    bool temValores = false;
    int32_t minimoInclusivo = INT32_MIN;
    std::string Chave() const {
        std::ostringstream o;
        o << nome << '\x1' << base << '\x1' << espaco << '\x1' << comprimento << '\x1' << minimo << '\x1' << maximo
          << '\x1' << minimoInclusivo << '\x1' << temValores;
        for (auto& p : padroes) o << '\x2' << p;
        for (auto& v : valores) o << '\x3' << v;
        return o.str();
    }
};

struct TAtributoM {
    std::string nome;
    int tipo;
    bool obrigatorio;
    bool temFixo;
    std::string fixo;
};

struct TParticula {
    enum T { Elemento, Seq, Escolha, Curinga } tipo;
    int elemento = -1;
    int minimo = 1, maximo = 1;  // -1 unbounded
    std::vector<TParticula> filhos;
};

struct TComplexo {
    std::string nome;
    int conteudo = 0;  // 0 empty 1 elements 2 simple
    int tipoSimples = -1;
    std::vector<TAtributoM> atributos;
    TParticula modelo;
    bool temModelo = false;
    bool outrosAtributos = false;  // xs:anyAttribute
};

struct TElementoM {
    std::string nome;
    int ns;
    bool complexo;
    int tipo;
    std::vector<std::string> unicos;
};

struct TDoc {
    xmlDocPtr doc;
    std::string alvo;  // targetNamespace
    bool qualificado;
};

class TGerador {
public:
    TGerador() = default;
    TGerador(const TGerador&) = delete;
    TGerador& operator=(const TGerador&) = delete;
    ~TGerador() {
        for (xmlDocPtr d : docs_) xmlFreeDoc(d);
    }

    void Carregar(const std::string& caminho) {
        std::string pasta = caminho.substr(0, caminho.find_last_of('/') + 1);
        raizPasta_ = pasta;
        CarregarArquivo(caminho, "");
    }

    void Compilar() {
        for (auto& [chave, no] : elementosGlobais_) raizes_.push_back(ElementoGlobal(chave));
    }

    void Escrever(const std::string& saida, const std::string& simbolo, const std::string& raiz) {
        std::ostringstream o;
        o << "// Generated from " << raiz << " by gerador_validador: do not edit.\n"
          << "#include \"platform/xml/EsquemaGerado.h\"\n\nnamespace xml::gerado {\nnamespace {\n\n"
          << "using namespace std::string_view_literals;\n\n";
        // Patterns.
        for (size_t i = 0; i < dfas_.size(); ++i) {
            const TDfa& d = dfas_[i];
            o << "constexpr uint8_t kP" << i << "A[128] = {";
            for (uint32_t c = 0; c < 128; ++c) {
                const size_t k = static_cast<size_t>(
                    std::upper_bound(d.limites.begin(), d.limites.end(), c) - d.limites.begin() - 1);
                o << d.classeDoIntervalo[k] << (c + 1 < 128 ? "," : "");
            }
            o << "};\n";
            // Intervals from 128 up.
            std::vector<uint32_t> ini;
            std::vector<uint16_t> cls;
            for (size_t k = 0; k < d.limites.size(); ++k) {
                const uint32_t fimK = k + 1 < d.limites.size() ? d.limites[k + 1] - 1 : kMaxCp;
                if (fimK < 128) continue;
                const uint32_t inicio = std::max<uint32_t>(d.limites[k], 128);
                if (!cls.empty() && cls.back() == d.classeDoIntervalo[k]) continue;
                ini.push_back(inicio);
                cls.push_back(d.classeDoIntervalo[k]);
            }
            o << "constexpr uint32_t kP" << i << "I[] = {";
            for (size_t k = 0; k < ini.size(); ++k) o << ini[k] << (k + 1 < ini.size() ? "," : "");
            o << "};\nconstexpr uint8_t kP" << i << "C[] = {";
            for (size_t k = 0; k < cls.size(); ++k) o << cls[k] << (k + 1 < cls.size() ? "," : "");
            o << "};\nconstexpr uint16_t kP" << i << "T[] = {";
            // Each entry the next state's row (state * classes): one load a character.
            if (d.trans.size() * static_cast<size_t>(d.nClasses) > 0xFFFF) Falha("padrão grande demais: " + d.texto);
            bool primeiro = true;
            for (auto& linha : d.trans)
                for (uint16_t t : linha) {
                    o << (primeiro ? "" : ",") << t * d.nClasses;
                    primeiro = false;
                }
            o << "};\nconstexpr uint8_t kP" << i << "F[] = {";
            for (size_t k = 0; k < d.finais.size(); ++k) o << int(d.finais[k]) << (k + 1 < d.finais.size() ? "," : "");
            o << "};\n";
            if (d.nClasses > 255) Falha("classes demais no padrão " + d.texto);
            ini_[i] = ini.size();
        }
        o << "\nconstexpr TPadrao kPadroes[] = {\n";
        static const char* const kFormas[] = {"Automato", "Digitos", "Decimal", "Texto"};
        for (size_t i = 0; i < dfas_.size(); ++i) {
            const TForma f = Forma(dfas_[i]);
            o << "    {" << Literal(dfas_[i].texto) << ", " << dfas_[i].nClasses << ", " << ini_[i] << ", kP" << i
              << "A, kP" << i << "I, kP" << i << "C, kP" << i << "T, kP" << i << "F, TForma::" << kFormas[f.tipo]
              << ", " << f.inteiroMax << ", " << int(f.zeroNaoNulo) << ", " << f.fracZero << "u, " << f.fracInteiro
              << "u, " << f.comprimentos << "ull, " << Literal(f.literal) << "},\n";
        }
        if (dfas_.empty()) o << "    {},\n";
        o << "};\n\n";
        // Simple types.
        std::vector<uint16_t> padroesDosTipos;
        std::vector<std::string> valores;
        o << "constexpr TTipoSimples kSimples[] = {\n";
        for (const TSimples& s : simples_) {
            const size_t p0 = padroesDosTipos.size();
            for (auto& p : s.padroes) padroesDosTipos.push_back(static_cast<uint16_t>(Padrao(p)));
            std::vector<std::string> v = s.valores;
            std::sort(v.begin(), v.end());
            v.erase(std::unique(v.begin(), v.end()), v.end());
            const size_t v0 = valores.size();
            valores.insert(valores.end(), v.begin(), v.end());
            const bool simples = s.base == "string" && s.espaco == 0 && s.comprimento < 0 && s.minimo < 0 &&
                                 s.maximo < 0 && s.minimoInclusivo == INT32_MIN;
            const char* checagem = !simples                                                       ? "Geral"
                                   : s.padroes.size() == 1 && !s.temValores                      ? "UmPadrao"
                                   : s.padroes.empty() && s.temValores && !v.empty() && v.size() <= 16 ? "PoucosValores"
                                                                                                  : "Geral";
            o << "    {" << Literal(s.nome) << ", TBase::" << BaseCpp(s.base) << ", TEspaco::"
              << (s.espaco == 0 ? "Preservar" : s.espaco == 1 ? "Substituir" : "Colapsar") << ", TChecagem::"
              << checagem << ", " << s.comprimento
              << ", " << s.minimo << ", " << s.maximo << ", " << p0 << ", " << s.padroes.size() << ", " << v0 << ", "
              << (s.temValores ? v.size() : 0) << ", "
              << (s.minimoInclusivo == INT32_MIN ? std::string("INT32_MIN") : std::to_string(s.minimoInclusivo))
              << "},\n";
        }
        o << "};\n\nconstexpr uint16_t kPadroesDosTipos[] = {";
        for (size_t k = 0; k < padroesDosTipos.size(); ++k) o << padroesDosTipos[k] << ",";
        o << "0};\n\nconstexpr std::string_view kValores[] = {\n";
        for (auto& v : valores) o << "    " << Literal(v) << ",\n";
        o << "    {}};\n\n";
        // Complex types, their attributes and automata.
        std::ostringstream atr, est, tr;
        size_t nAtr = 0, nEst = 0, nTr = 0;
        o << "constexpr TTipoComplexo kComplexos[] = {\n";
        for (TComplexo& c : complexos_) {
            const size_t a0 = nAtr, e0 = nEst;
            for (auto& a : c.atributos) {
                atr << "    {" << Literal(a.nome) << ", " << a.tipo << ", " << int(a.obrigatorio) << ", "
                    << int(a.temFixo) << ", " << Literal(a.fixo) << "},\n";
                ++nAtr;
            }
            size_t nE = 0;
            if (c.conteudo == 1) {
                auto automato = Automato(c);
                for (auto& e : automato) {
                    est << "    {" << nTr << ", " << e.trans.size() << ", " << int(e.final) << ", 0, " << e.minimo
                        << ", " << e.maximo << "},\n";
                    for (auto& t : e.trans) {
                        // The element's name: its length and first eight bytes (little-endian).
                        const std::string nome = t.elemento == 0xFFFE ? std::string() : elementos_[t.elemento].nome;
                        if (nome.size() > 255) Falha("nome de elemento longo demais: " + nome);
                        uint64_t prefixo = 0;
                        for (size_t k = 0; k < nome.size() && k < 8; ++k)
                            prefixo |= uint64_t{static_cast<unsigned char>(nome[k])} << (8 * k);
                        const int ns = t.elemento == 0xFFFE ? 0xFF : elementos_[t.elemento].ns;
                        if (t.elemento != 0xFFFE && ns >= 0xFF) Falha("namespaces demais");
                        tr << "    {" << t.elemento << ", " << t.destino << ", " << int(t.repete) << ", " << nome.size()
                           << ", " << ns << ", " << int(automato[t.destino].maximo != 1) << ", 0x" << std::hex
                           << prefixo << std::dec << "ull},\n";
                        ++nTr;
                    }
                    ++nEst;
                }
                nE = automato.size();
            }
            o << "    {" << Literal(c.nome) << ", TConteudo::"
              << (c.conteudo == 0 ? "Vazio" : c.conteudo == 1 ? "Elementos" : "Simples") << ", "
              << (c.tipoSimples < 0 ? std::string("kNenhum") : std::to_string(c.tipoSimples)) << ", " << a0 << ", "
              << c.atributos.size() << ", " << e0 << ", " << nE << ", " << int(c.outrosAtributos) << "},\n";
        }
        o << "};\n\nconstexpr TAtributo kAtributos[] = {\n" << atr.str() << "    {}};\n\n";
        o << "constexpr TEstado kEstados[] = {\n" << est.str() << "    {}};\n\n";
        o << "constexpr TTransicao kTransicoes[] = {\n" << tr.str() << "    {}};\n\n";
        // Elements.
        std::vector<std::string> unicos;
        o << "constexpr TElemento kElementos[] = {\n";
        for (auto& e : elementos_) {
            o << "    {" << Literal(e.nome) << ", " << e.ns << ", " << int(e.complexo) << ", " << e.tipo << ", "
              << unicos.size() << ", " << e.unicos.size() << "},\n";
            unicos.insert(unicos.end(), e.unicos.begin(), e.unicos.end());
        }
        o << "};\n\nconstexpr std::string_view kUnicos[] = {";
        for (auto& u : unicos) o << Literal(u) << ", ";
        o << "{}};\n\nconstexpr std::string_view kNamespaces[] = {";
        for (auto& n : namespaces_) o << Literal(n) << ", ";
        o << "};\n\nconstexpr uint16_t kRaizes[] = {";
        for (int r : raizes_) o << r << ", ";
        o << "};\n\nconstexpr TArquivo kArquivos[] = {\n";
        for (auto& [nome, h] : arquivos_) o << "    {" << Literal(nome) << ", 0x" << std::hex << h << std::dec << "ull},\n";
        o << "};\n\n}  // namespace\n\nextern const TEsquema " << simbolo << ";\nconst TEsquema " << simbolo << " = {\n"
          << "    " << Literal(raiz) << ", kArquivos, " << arquivos_.size() << ", kNamespaces, "
          << namespaces_.size() << ", kPadroes, kPadroesDosTipos, kValores, kSimples, kAtributos, kComplexos,\n"
          << "    kEstados, kTransicoes, kElementos, kUnicos, kRaizes, " << raizes_.size() << ", " << dfas_.size()
          << "};\n\n"
          << "}  // namespace xml::gerado\n";
        std::ofstream f(saida, std::ios::binary);
        f << o.str();
        if (!f) Falha("não foi possível escrever " + saida);
    }

private:
    static std::string BaseCpp(const std::string& b) {
        if (b == "string") return "String";
        if (b == "ID") return "Id";
        if (b == "anyURI") return "AnyUri";
        if (b == "base64Binary") return "Base64";
        if (b == "gYearMonth") return "GYearMonth";
        Falha("tipo embutido não suportado: " + b);
    }
    static std::string Literal(const std::string& s) {
        std::string r = "\"";
        for (unsigned char c : s) {
            if (c == '"' || c == '\\') {
                r += '\\';
                r += static_cast<char>(c);
            } else if (c < 0x20 || c >= 0x7F) {
                char b[8];
                std::snprintf(b, sizeof b, "\\%03o", c);
                r += b;
            } else if (c == '?') {
                r += "\\?";  // no trigraphs
            } else {
                r += static_cast<char>(c);
            }
        }
        return r + "\"sv";
    }

    void CarregarArquivo(const std::string& caminho, const std::string& alvoIncluidor) {
        const std::string nome = caminho.substr(raizPasta_.size());
        if (carregados_.count(caminho)) return;
        carregados_.insert(caminho);
        arquivos_.emplace_back(nome, xml::HashEsquema(LerArquivo(caminho)));
        xmlDocPtr doc = xmlReadFile(caminho.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
        if (!doc) Falha("não foi possível ler o schema " + caminho);
        docs_.push_back(doc);
        xmlNodePtr raiz = xmlDocGetRootElement(doc);
        if (!EhXs(raiz, "schema")) Falha(caminho + " não é um schema");
        TDoc d{doc, TemAtr(raiz, "targetNamespace") ? Atr(raiz, "targetNamespace") : alvoIncluidor,
               Atr(raiz, "elementFormDefault") == "qualified"};
        if (!TemAtr(raiz, "targetNamespace") && !alvoIncluidor.empty()) camaleoes_[doc] = alvoIncluidor;
        if (Atr(raiz, "attributeFormDefault") == "qualified") Falha("atributos qualificados não suportados");
        const std::string pasta = caminho.substr(0, caminho.find_last_of('/') + 1);
        for (xmlNodePtr c : Filhos(raiz)) {
            const std::string l = Local(c);
            if (l == "include" || l == "import") {
                CarregarArquivo(pasta + Atr(c, "schemaLocation"), d.alvo);
            } else if (l == "element" || l == "complexType" || l == "simpleType") {
                const std::string chave = "{" + d.alvo + "}" + Atr(c, "name");
                auto& mapa = l == "element" ? elementosGlobais_ : l == "complexType" ? complexosGlobais_ : simplesGlobais_;
                if (mapa.count(chave)) Falha("declaração repetida " + chave);
                mapa[chave] = c;
                docDe_[c] = d;
            } else {
                Falha("declaração global não suportada: " + l);
            }
        }
    }

    // {namespace}local of a QName written in node n. A file included without
    // a target namespace of its own takes the includer's for its unprefixed
    // names.
    std::string Resolver(xmlNodePtr n, const std::string& qname) {
        const size_t dois = qname.find(':');
        const std::string prefixo = dois == std::string::npos ? "" : qname.substr(0, dois);
        const std::string local = dois == std::string::npos ? qname : qname.substr(dois + 1);
        xmlNsPtr ns = xmlSearchNs(n->doc, n,
                                  prefixo.empty() ? nullptr : reinterpret_cast<const xmlChar*>(prefixo.c_str()));
        std::string uri = ns ? Str(ns->href) : std::string();
        if (uri.empty())
            if (auto it = camaleoes_.find(n->doc); it != camaleoes_.end()) uri = it->second;
        return "{" + uri + "}" + local;
    }

    int Namespace(const std::string& ns) {
        for (size_t i = 0; i < namespaces_.size(); ++i)
            if (namespaces_[i] == ns) return static_cast<int>(i);
        namespaces_.push_back(ns);
        return static_cast<int>(namespaces_.size()) - 1;
    }

    int Padrao(const std::string& p) {
        auto it = padroes_.find(p);
        if (it != padroes_.end()) return it->second;
        dfas_.push_back(::Compilar(p));
        ini_.push_back(0);
        return padroes_[p] = static_cast<int>(dfas_.size()) - 1;
    }

    int Simples(const TSimples& s) {
        const std::string k = s.Chave();
        auto it = simplesPorChave_.find(k);
        if (it != simplesPorChave_.end()) return it->second;
        for (auto& p : s.padroes) Padrao(p);
        simples_.push_back(s);
        return simplesPorChave_[k] = static_cast<int>(simples_.size()) - 1;
    }

    static int32_t AnoMes(const std::string& v) {
        int ano = 0, mes = 0;
        if (std::sscanf(v.c_str(), "%d-%d", &ano, &mes) != 2 || v.size() != 7) Falha("gYearMonth não suportado: " + v);
        return ano * 12 + mes - 1;
    }

    // The model of a simple type (named or anonymous) at node n.
    TSimples ModeloSimples(xmlNodePtr n, const std::string& nome) {
        auto filhos = Filhos(n);
        if (filhos.size() != 1 || !EhXs(filhos[0], "restriction"))
            Falha("tipo simples sem restriction: " + nome);
        xmlNodePtr r = filhos[0];
        TSimples s;
        if (TemAtr(r, "base")) s = ModeloSimplesPorNome(Resolver(r, Atr(r, "base")));
        else Falha("restriction sem base em " + nome);
        s.nome = nome;
        std::vector<std::string> padroesDoPasso;
        bool valoresDoPasso = false;
        std::vector<std::string> valores;
        for (xmlNodePtr f : Filhos(r)) {
            const std::string l = Local(f), v = Atr(f, "value");
            if (l == "pattern") padroesDoPasso.push_back(v);
            else if (l == "enumeration") {
                valoresDoPasso = true;
                valores.push_back(v);
            } else if (l == "length") s.comprimento = std::stoi(v);
            else if (l == "minLength") s.minimo = std::stoi(v);
            else if (l == "maxLength") s.maximo = std::stoi(v);
            else if (l == "whiteSpace") {
                const int e = v == "preserve" ? 0 : v == "replace" ? 1 : 2;
                if (s.base != "string" && e != 2) Falha("whiteSpace " + v + " sobre " + s.base);
                s.espaco = e;
            } else if (l == "minInclusive" && s.base == "gYearMonth") {
                s.minimoInclusivo = AnoMes(v);
            } else {
                Falha("faceta não suportada: " + l + " em " + nome);
            }
        }
        if (!padroesDoPasso.empty()) {
            std::string junto;
            for (size_t i = 0; i < padroesDoPasso.size(); ++i)
                junto += (padroesDoPasso.size() > 1 ? "(" + padroesDoPasso[i] + ")" : padroesDoPasso[i]) +
                         (i + 1 < padroesDoPasso.size() ? "|" : "");
            s.padroes.push_back(junto);
        }
        if (valoresDoPasso) {
            s.valores = valores;
            s.temValores = true;
        }
        return s;
    }

    TSimples ModeloSimplesPorNome(const std::string& chave) {
        if (chave.rfind(std::string("{") + kXs + "}", 0) == 0) {
            TSimples s;
            s.base = chave.substr(std::strlen(kXs) + 2);
            BaseCpp(s.base);
            s.espaco = s.base == "string" ? 0 : 2;
            return s;
        }
        auto it = simplesGlobais_.find(chave);
        if (it == simplesGlobais_.end()) Falha("tipo simples não encontrado: " + chave);
        return ModeloSimples(it->second, chave.substr(chave.find('}') + 1));
    }

    int TipoSimples(xmlNodePtr onde, const std::string& qname) {
        return Simples(ModeloSimplesPorNome(Resolver(onde, qname)));
    }

    std::vector<TAtributoM> Atributos(xmlNodePtr n, const std::string& dono) {
        std::vector<TAtributoM> r;
        for (xmlNodePtr a : Filhos(n)) {
            if (!EhXs(a, "attribute")) continue;
            TAtributoM m;
            m.nome = Atr(a, "name");
            if (m.nome.empty() || TemAtr(a, "ref") || TemAtr(a, "default") || TemAtr(a, "form"))
                Falha("atributo não suportado em " + dono);
            m.obrigatorio = Atr(a, "use") == "required";
            if (Atr(a, "use") == "prohibited") Falha("atributo proibido em " + dono);
            m.temFixo = TemAtr(a, "fixed");
            m.fixo = Atr(a, "fixed");
            if (TemAtr(a, "type")) {
                m.tipo = TipoSimples(a, Atr(a, "type"));
            } else {
                auto f = Filhos(a);
                if (f.size() != 1 || !EhXs(f[0], "simpleType")) Falha("atributo sem tipo em " + dono);
                m.tipo = Simples(ModeloSimples(f[0], ""));
            }
            r.push_back(m);
        }
        return r;
    }

    TParticula Particula(xmlNodePtr n, const TDoc& d) {
        TParticula p;
        p.minimo = TemAtr(n, "minOccurs") ? std::stoi(Atr(n, "minOccurs")) : 1;
        const std::string mx = Atr(n, "maxOccurs");
        p.maximo = mx.empty() ? 1 : mx == "unbounded" ? -1 : std::stoi(mx);
        const std::string l = Local(n);
        if (l == "element") {
            p.tipo = TParticula::Elemento;
            p.elemento = Elemento(n, d);
        } else if (l == "any") {
            // Any element, its content not looked at (the modal's slot of the
            // transport documents).
            if (Atr(n, "processContents") != "skip" || (TemAtr(n, "namespace") && Atr(n, "namespace") != "##any"))
                Falha("xs:any só com processContents=\"skip\" e namespace ##any");
            p.tipo = TParticula::Curinga;
        } else if (l == "sequence" || l == "choice") {
            p.tipo = l == "sequence" ? TParticula::Seq : TParticula::Escolha;
            if (p.maximo != 1 && p.maximo != -1) Falha("grupo com maxOccurs limitado maior que 1");
            for (xmlNodePtr f : Filhos(n)) p.filhos.push_back(Particula(f, d));
        } else {
            Falha("partícula não suportada: " + l);
        }
        return p;
    }

    int Complexo(xmlNodePtr n, const std::string& nome, const TDoc& d) {
        TComplexo c;
        c.nome = nome;
        if (TemAtr(n, "mixed") || TemAtr(n, "abstract")) Falha("tipo complexo não suportado: " + nome);
        std::vector<xmlNodePtr> filhos = Filhos(n);
        // An extension of a global type that adds attributes alone (the
        // CT-e's and MDF-e's procEvento: the envelope's type as it is):
        // the base's content and attributes, and the extension's.
        if (filhos.size() == 1 && EhXs(filhos[0], "complexContent")) {
            auto ext = Filhos(filhos[0]);
            if (ext.size() != 1 || !EhXs(ext[0], "extension")) Falha("complexContent sem extension em " + nome);
            for (xmlNodePtr f : Filhos(ext[0]))
                if (!EhXs(f, "attribute")) Falha("extensão com conteúdo próprio não suportada em " + nome);
            const std::string chave = Resolver(ext[0], Atr(ext[0], "base"));
            auto g = complexosGlobais_.find(chave);
            if (g == complexosGlobais_.end()) Falha("base não encontrada: " + chave);
            const int base = Complexo(g->second, nome, docDe_.at(g->second));
            TComplexo c = complexos_[base];
            for (const TAtributoM& a : Atributos(ext[0], nome)) c.atributos.push_back(a);
            complexos_.push_back(std::move(c));
            return static_cast<int>(complexos_.size()) - 1;
        }
        xmlNodePtr modelo = nullptr;
        for (xmlNodePtr f : filhos) {
            const std::string l = Local(f);
            if (l == "sequence" || l == "choice") {
                if (modelo) Falha("dois modelos em " + nome);
                modelo = f;
            } else if (l == "simpleContent") {
                auto ext = Filhos(f);
                if (ext.size() != 1 || !EhXs(ext[0], "extension")) Falha("simpleContent sem extension em " + nome);
                c.conteudo = 2;
                c.tipoSimples = TipoSimples(ext[0], Atr(ext[0], "base"));
                c.atributos = Atributos(ext[0], nome);
            } else if (l == "anyAttribute") {
                // Other attributes, not looked at (an event's detEvento in
                // the envelope that leaves it to the event's own layout).
                if (Atr(f, "processContents") != "skip" || (TemAtr(f, "namespace") && Atr(f, "namespace") != "##any"))
                    Falha("xs:anyAttribute só com processContents=\"skip\" e namespace ##any em " + nome);
                c.outrosAtributos = true;
            } else if (l != "attribute") {
                Falha("conteúdo não suportado em " + nome + ": " + l);
            }
        }
        if (c.conteudo != 2) {
            c.atributos = Atributos(n, nome);
            if (modelo) {
                c.conteudo = 1;
                c.modelo = Particula(modelo, d);
                c.temModelo = true;
            }
        }
        complexos_.push_back(std::move(c));
        return static_cast<int>(complexos_.size()) - 1;
    }

    // The index of a global declaration, made once by `fazer` from its node;
    // -2 while it is being made (a recursive reference).
    static int Global(std::map<std::string, int>& indices, const std::map<std::string, xmlNodePtr>& nos,
                      const std::string& chave, const std::function<int(xmlNodePtr)>& fazer) {
        if (auto it = indices.find(chave); it != indices.end()) return it->second;
        auto g = nos.find(chave);
        if (g == nos.end()) Falha("declaração não encontrada: " + chave);
        indices[chave] = -2;
        const int i = fazer(g->second);
        indices[chave] = i;
        return i;
    }

    int ComplexoGlobal(const std::string& chave) {
        return Global(complexoGlobalIndice_, complexosGlobais_, chave, [&](xmlNodePtr n) {
            return Complexo(n, chave.substr(chave.find('}') + 1), docDe_.at(n));
        });
    }

    void TipoDoElemento(xmlNodePtr n, const TDoc& d, TElementoM& e) {
        if (TemAtr(n, "type")) {
            const std::string chave = Resolver(n, Atr(n, "type"));
            if (complexosGlobais_.count(chave)) {
                e.complexo = true;
                e.tipo = ComplexoGlobal(chave);
                if (e.tipo == -2) Falha("tipo recursivo não suportado: " + chave);
            } else {
                e.complexo = false;
                e.tipo = Simples(ModeloSimplesPorNome(chave));
            }
            return;
        }
        for (xmlNodePtr f : Filhos(n)) {
            if (EhXs(f, "complexType")) {
                e.complexo = true;
                e.tipo = Complexo(f, "", d);
                return;
            }
            if (EhXs(f, "simpleType")) {
                e.complexo = false;
                e.tipo = Simples(ModeloSimples(f, ""));
                return;
            }
        }
        Falha("elemento sem tipo (anyType não suportado): " + e.nome);
    }

    int Elemento(xmlNodePtr n, const TDoc& d) {
        if (TemAtr(n, "ref")) return ElementoGlobal(Resolver(n, Atr(n, "ref")));
        for (const char* a : {"nillable", "default", "fixed", "substitutionGroup", "abstract", "form", "block"})
            if (TemAtr(n, a)) Falha(std::string("elemento com ") + a + " não suportado: " + Atr(n, "name"));
        TElementoM e;
        e.nome = Atr(n, "name");
        e.ns = Namespace(d.qualificado ? d.alvo : "");
        TipoDoElemento(n, d, e);
        for (xmlNodePtr f : Filhos(n)) {
            if (EhXs(f, "key") || EhXs(f, "keyref")) Falha("restrição de identidade não suportada em " + e.nome);
            if (!EhXs(f, "unique")) continue;
            auto partes = Filhos(f);
            if (partes.size() != 2 || !EhXs(partes[0], "selector") || !EhXs(partes[1], "field"))
                Falha("unique não suportado em " + e.nome);
            const std::string sel = Atr(partes[0], "xpath"), campo = Atr(partes[1], "xpath");
            if ((sel != "./*" && sel != "*") || campo.size() < 2 || campo[0] != '@' ||
                campo.find_first_of(":|/") != std::string::npos)
                Falha("unique não suportado em " + e.nome + ": " + sel + " " + campo);
            e.unicos.push_back(campo.substr(1));
        }
        elementos_.push_back(std::move(e));
        return static_cast<int>(elementos_.size()) - 1;
    }

    int ElementoGlobal(const std::string& chave) {
        const int i = Global(elementoGlobalIndice_, elementosGlobais_, chave, [&](xmlNodePtr n) {
            TDoc global = docDe_.at(n);
            global.qualificado = true;  // global elements are always in the target namespace
            return Elemento(n, global);
        });
        if (i == -2) Falha("elemento recursivo não suportado: " + chave);
        return i;
    }

    // Position automaton of a content model.
    struct TTransicaoM {
        int elemento, destino;
        bool repete;
    };
    struct TEstadoM {
        std::vector<TTransicaoM> trans;
        bool final = false;
        int minimo = 0, maximo = 0;
    };
    struct TGlushkov {
        std::vector<int> primeiros, ultimos;
        bool anulavel;
    };

    std::vector<TEstadoM> Automato(const TComplexo& c) {
        std::vector<const TParticula*> posicoes;
        std::vector<std::vector<std::pair<int, bool>>> segue;  // (position, element repetition)
        std::function<TGlushkov(const TParticula&)> g = [&](const TParticula& p) -> TGlushkov {
            TGlushkov r;
            if (p.tipo == TParticula::Elemento || p.tipo == TParticula::Curinga) {
                const int pos = static_cast<int>(posicoes.size());
                posicoes.push_back(&p);
                segue.emplace_back();
                if (p.maximo != 1) segue[pos].push_back({pos, true});
                r.primeiros = r.ultimos = {pos};
                r.anulavel = p.minimo == 0;
                return r;
            }
            std::vector<TGlushkov> fs;
            for (auto& f : p.filhos) fs.push_back(g(f));
            if (p.tipo == TParticula::Escolha) {
                r.anulavel = fs.empty();
                for (auto& f : fs) {
                    r.primeiros.insert(r.primeiros.end(), f.primeiros.begin(), f.primeiros.end());
                    r.ultimos.insert(r.ultimos.end(), f.ultimos.begin(), f.ultimos.end());
                    r.anulavel = r.anulavel || f.anulavel;
                }
            } else {
                r.anulavel = true;
                for (auto& f : fs) {
                    if (r.anulavel) r.primeiros.insert(r.primeiros.end(), f.primeiros.begin(), f.primeiros.end());
                    r.anulavel = r.anulavel && f.anulavel;
                }
                bool todos = true;
                for (size_t i = fs.size(); i-- > 0;) {
                    if (todos) r.ultimos.insert(r.ultimos.end(), fs[i].ultimos.begin(), fs[i].ultimos.end());
                    todos = todos && fs[i].anulavel;
                }
                for (size_t i = 0; i < fs.size(); ++i)
                    for (size_t j = i + 1; j < fs.size(); ++j) {
                        for (int x : fs[i].ultimos)
                            for (int y : fs[j].primeiros) segue[x].push_back({y, false});
                        if (!fs[j].anulavel) break;
                    }
            }
            if (p.minimo == 0) r.anulavel = true;
            if (p.maximo == -1)
                for (int x : r.ultimos)
                    for (int y : r.primeiros) segue[x].push_back({y, false});
            return r;
        };
        TGlushkov raiz = g(c.modelo);
        std::vector<TEstadoM> estados(posicoes.size() + 1);
        auto nome = [&](int pos) {
            if (posicoes[pos]->tipo == TParticula::Curinga) return std::string("*");
            const TElementoM& e = elementos_[posicoes[pos]->elemento];
            return std::to_string(e.ns) + ":" + e.nome;
        };
        auto adicionar = [&](int origem, int pos, bool repete) {
            for (auto& t : estados[origem].trans) {
                if (t.destino == pos + 1 && t.repete == repete) return;
                // A wildcard beside anything else would be ambiguous too.
                if (nome(t.destino - 1) == nome(pos) || t.destino == pos + 1 || nome(pos) == "*" ||
                    nome(t.destino - 1) == "*")
                    Falha("modelo de conteúdo ambíguo em " + (c.nome.empty() ? "tipo anônimo" : c.nome) + ": " +
                          nome(pos));
            }
            estados[origem].trans.push_back(
                {posicoes[pos]->tipo == TParticula::Curinga ? 0xFFFE : posicoes[pos]->elemento, pos + 1, repete});
        };
        for (int y : raiz.primeiros) adicionar(0, y, false);
        estados[0].final = raiz.anulavel;
        for (size_t x = 0; x < posicoes.size(); ++x) {
            for (auto& [y, rep] : segue[x]) adicionar(static_cast<int>(x) + 1, y, rep && y == static_cast<int>(x));
            estados[x + 1].minimo = posicoes[x]->minimo;
            estados[x + 1].maximo = posicoes[x]->maximo == -1 ? 0 : posicoes[x]->maximo;
            if (posicoes[x]->maximo > 0xFFFF || posicoes[x]->minimo > 0xFFFF) Falha("ocorrências demais");
        }
        for (int x : raiz.ultimos) estados[x + 1].final = true;
        return estados;
    }

    std::string raizPasta_;
    std::set<std::string> carregados_;
    std::vector<std::pair<std::string, uint64_t>> arquivos_;
    std::vector<xmlDocPtr> docs_;
    std::map<std::string, xmlNodePtr> elementosGlobais_, complexosGlobais_, simplesGlobais_;
    std::map<xmlNodePtr, TDoc> docDe_;
    std::map<xmlDocPtr, std::string> camaleoes_;
    std::map<std::string, int> complexoGlobalIndice_, elementoGlobalIndice_;
    std::vector<std::string> namespaces_;
    std::map<std::string, int> padroes_;
    std::vector<TDfa> dfas_;
    std::vector<size_t> ini_;
    std::map<std::string, int> simplesPorChave_;
    std::vector<TSimples> simples_;
    std::vector<TComplexo> complexos_;
    std::vector<TElementoM> elementos_;
    std::vector<int> raizes_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "uso: %s <schema.xsd> <saida.cpp> <símbolo>\n", argv[0]);
        return 2;
    }
    try {
        TGerador g;
        const std::string raiz = argv[1];
        g.Carregar(raiz);
        g.Compilar();
        g.Escrever(argv[2], argv[3], raiz.substr(raiz.find_last_of('/') + 1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gerador_validador: %s\n", e.what());
        return 1;
    }
    return 0;
}
