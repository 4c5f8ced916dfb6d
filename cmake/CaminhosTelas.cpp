// The walk of the roads to the menu's screens:
//   quarv_caminhos_telas <root> <exceptions file> <folder>...
// reads the sources (*.cpp, *.h) under each folder of the root, tests and
// test-only code excepted (*_test.cpp, *Teste.h, testing/), and gathers the
// screens of the menu's registry: every RegistrarTela<T>("Item") and
// RegistrarTela("Item", TTela{&typeid(T), ...}). Each construction of such a
// T outside its registration (new T(...), ui::New<T>(...),
// std::make_unique<T>(...), AbrirFormCadastro<T>(...), CreateComDM<T>(...),
// AbrirFormulario<T>(), MostrarFormCadastro<T>(...), ClasseFormCadastro<T>(),
// a call of a factory that is only `return ClasseFormCadastro<T>();`, a local
// `T f(...)`, and the Criar of TelaDoItem("Item")) is a road to the screen
// besides its menu item, and the function or lambda that builds it must
// check, before the construction and in a block that still holds it, the
// right of one of T's items: ExigirTelaDoMenu("Item"), or an answer read of
// ClasseFormDoMenu("Item"), ItemMenuPrincipalVisivel("Item"),
// ItemVisivelAoUsuario(Item("Item")), visivel("Item") or a function that is
// only `return ClasseFormDoMenu("Item");` (a bare statement of one, or one
// cast to void, checks nothing). A registration builds its own item's screen
// (a register's module opener given to RegistrarCadastroModulo is reached
// only through AbrirCadastroModal, which checks the item's right); a screen
// of another item built inside it is a road. A screen opening another of its
// own class was itself opened behind its right. A main-menu item clicked by
// code is refused by the menu unless the user sees it, so that road needs no
// check of its own. Each road that does not is printed as
//   <file>:<line>: <T> (<items>) built in <function> without checking its right
// exiting with 1 when there is one. The exceptions file lists, one a line,
// "<file> <function>" of the roads that are a menu's own item (a program
// with its own menu), each with its reason after a '#'.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CodigoDeTeste.h"

namespace {

namespace fs = std::filesystem;

bool ident(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text with its comments, preprocessor lines and the contents of its
// literals blanked (newlines kept), so offsets stay those of the source.
std::string mascara(const std::string& s) {
    std::string m = s;
    const size_t n = s.size();
    bool inicioLinha = true;
    auto apagar = [&](size_t de, size_t ate) {
        for (size_t k = de; k < ate && k < n; ++k)
            if (m[k] != '\n') m[k] = ' ';
    };
    for (size_t i = 0; i < n; ++i) {
        const char c = s[i];
        if (c == '\n') {
            inicioLinha = true;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (inicioLinha && c == '#') {
            size_t f = i;
            for (; f < n && s[f] != '\n'; ++f)
                if (s[f] == '\\' && f + 1 < n && s[f + 1] == '\n') ++f;
            apagar(i, f);
            i = f - 1;
            continue;
        }
        inicioLinha = false;
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            size_t f = s.find('\n', i);
            if (f == std::string::npos) f = n;
            apagar(i, f);
            i = f - 1;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            size_t f = s.find("*/", i + 2);
            f = f == std::string::npos ? n : f + 2;
            apagar(i, f);
            i = f - 1;
            continue;
        }
        if (c == 'R' && i + 1 < n && s[i + 1] == '"') {
            const size_t abre = s.find('(', i + 2);
            if (abre != std::string::npos) {
                const std::string fecha = ")" + s.substr(i + 2, abre - i - 2) + "\"";
                size_t f = s.find(fecha, abre + 1);
                f = f == std::string::npos ? n : f + fecha.size();
                apagar(i + 1, f - 1);
                i = f - 1;
                continue;
            }
        }
        if (c == '"' || (c == '\'' && (i == 0 || !ident(s[i - 1])))) {
            size_t f = i + 1;
            for (; f < n && s[f] != c && s[f] != '\n'; ++f)
                if (s[f] == '\\') ++f;
            apagar(i + 1, f);
            i = f;
            continue;
        }
    }
    return m;
}

struct TFonte {
    std::string caminho;
    std::string texto;
    std::string mascara;
};

int linhaDe(const std::string& t, size_t p) {
    return 1 + static_cast<int>(std::count(t.begin(), t.begin() + static_cast<long>(p), '\n'));
}

size_t pularEspacos(const std::string& m, size_t p) {
    while (p < m.size() && std::isspace(static_cast<unsigned char>(m[p]))) ++p;
    return p;
}

// The literal's text starting at the quote at p of the source.
std::string literal(const std::string& s, size_t p) {
    const size_t f = s.find('"', p + 1);
    return f == std::string::npos ? std::string() : s.substr(p + 1, f - p - 1);
}

// The identifier (with its qualifiers) at p; its end in *fim.
std::string identificador(const std::string& m, size_t p, size_t* fim) {
    size_t f = p;
    while (f < m.size() && (ident(m[f]) || (m[f] == ':' && f + 1 < m.size() && m[f + 1] == ':'))) f += m[f] == ':' ? 2 : 1;
    *fim = f;
    return m.substr(p, f - p);
}

std::string semQualificador(const std::string& nome) {
    const size_t p = nome.rfind("::");
    return p == std::string::npos ? nome : nome.substr(p + 2);
}

// The offset of the bracket that closes the one at p (any of ( [ { <), or npos.
size_t fechamento(const std::string& m, size_t p) {
    const char abre = m[p];
    const char fecha = abre == '(' ? ')' : abre == '[' ? ']' : abre == '{' ? '}' : '>';
    int nivel = 0;
    for (size_t i = p; i < m.size(); ++i) {
        if (m[i] == abre) ++nivel;
        else if (m[i] == fecha && --nivel == 0) return i;
    }
    return std::string::npos;
}

// A registration's own statement: its extent and the item it registers.
struct TExtensao {
    size_t de, ate;
    std::string item;
};

// The registrations of a file: class -> items, and the extents of the
// registrations' own statements.
void registros(const TFonte& f, std::map<std::string, std::set<std::string>>& telas,
               std::vector<TExtensao>& extensoes) {
    const std::string& m = f.mascara;
    // A register's module opener of an item: called only through
    // AbrirCadastroModal, which checks the item's right itself.
    const std::string modulo = "RegistrarCadastroModulo";
    for (size_t p = m.find(modulo); p != std::string::npos; p = m.find(modulo, p + 1)) {
        const size_t q = pularEspacos(m, p + modulo.size());
        if (q >= m.size() || m[q] != '(' || (p > 0 && ident(m[p - 1]))) continue;
        const size_t a = pularEspacos(m, q + 1);
        if (a >= m.size() || m[a] != '"') continue;   // a declaration or a forwarding call
        if (const size_t fecha = fechamento(m, q); fecha != std::string::npos)
            extensoes.push_back({p, fecha, literal(f.texto, a)});
    }
    const std::string chave = "RegistrarTela";
    for (size_t p = m.find(chave); p != std::string::npos; p = m.find(chave, p + 1)) {
        if ((p > 0 && ident(m[p - 1])) || (p + chave.size() < m.size() && ident(m[p + chave.size()]))) continue;
        size_t q = pularEspacos(m, p + chave.size());
        std::string classe;
        if (q < m.size() && m[q] == '<') {
            size_t fim;
            classe = semQualificador(identificador(m, pularEspacos(m, q + 1), &fim));
            q = m.find('(', fim);
        }
        if (q == std::string::npos || m[q] != '(') continue;
        const size_t fecha = fechamento(m, q);
        if (fecha == std::string::npos) continue;
        const size_t a = pularEspacos(m, q + 1);
        if (a >= m.size() || m[a] != '"') continue;   // a declaration or a forwarding call
        const std::string item = literal(f.texto, a);
        if (classe.empty()) {
            const size_t t = m.find("typeid", a);
            if (t == std::string::npos || t > fecha) continue;
            const size_t ab = m.find('(', t);
            size_t fim;
            classe = semQualificador(identificador(m, pularEspacos(m, ab + 1), &fim));
        }
        if (classe.empty() || item.empty()) continue;
        telas[classe].insert(item);
        extensoes.push_back({p, fecha, item});
    }
}

// The name of the parameterless function whose body starts with the
// statement at p (back over "{", ")", "(" to the name), or "".
std::string funcaoDoCorpo(const std::string& m, size_t p) {
    size_t k = p;
    auto voltar = [&](char c) {
        while (k > 0 && std::isspace(static_cast<unsigned char>(m[k - 1]))) --k;
        if (k == 0 || m[k - 1] != c) return false;
        --k;
        return true;
    };
    if (!voltar('{') || !voltar(')') || !voltar('(')) return {};
    while (k > 0 && std::isspace(static_cast<unsigned char>(m[k - 1]))) --k;
    size_t ini = k;
    while (ini > 0 && ident(m[ini - 1])) --ini;
    return m.substr(ini, k - ini);
}

// The functions that are an item's check under a name of their own
// (`const TTela* ClasseFormX() { return ClasseFormDoMenu("Item"); }`):
// name -> item.
void apelidos(const TFonte& f, std::map<std::string, std::string>& r) {
    const std::string& m = f.mascara;
    const std::string chave = "return ClasseFormDoMenu(";
    for (size_t p = m.find(chave); p != std::string::npos; p = m.find(chave, p + 1)) {
        const size_t a = pularEspacos(m, p + chave.size());
        if (a >= m.size() || m[a] != '"') continue;
        if (const std::string nome = funcaoDoCorpo(m, p); !nome.empty()) r[nome] = literal(f.texto, a);
    }
}

// The functions that are a registered class's factory under a name of their
// own (`TClasseFormCadastro ClasseFormX() { return ClasseFormCadastro<T>(); }`):
// name -> class, and the extent of each such body (the factory builds
// nothing itself: its callers are the roads).
void fabricas(const TFonte& f, std::map<std::string, std::string>& r, std::vector<TExtensao>& extensoes) {
    const std::string& m = f.mascara;
    const std::string chave = "return ClasseFormCadastro";
    for (size_t p = m.find(chave); p != std::string::npos; p = m.find(chave, p + 1)) {
        size_t q = pularEspacos(m, p + chave.size());
        if (q >= m.size() || m[q] != '<') continue;
        size_t fim;
        const std::string classe = semQualificador(identificador(m, pularEspacos(m, q + 1), &fim));
        const std::string nome = funcaoDoCorpo(m, p);
        if (nome.empty() || classe.empty()) continue;
        r[nome] = classe;
        const size_t fecha = m.find('}', fim);
        extensoes.push_back({p, fecha == std::string::npos ? fim : fecha, ""});
    }
}

// The innermost function or lambda body around p: its open brace and the
// name it is known by.
bool corpo(const std::string& m, size_t p, size_t* abre, std::string* nome) {
    std::vector<size_t> pilha;
    for (size_t i = 0; i < p; ++i) {
        if (m[i] == '{') pilha.push_back(i);
        else if (m[i] == '}' && !pilha.empty()) pilha.pop_back();
    }
    static const std::set<std::string> controles = {"if", "for", "while", "switch", "catch"};
    static const std::set<std::string> qualificadores = {"const", "override", "noexcept", "mutable", "final"};
    for (auto it = pilha.rbegin(); it != pilha.rend(); ++it) {
        size_t q = *it;
        // Back over the qualifiers and a trailing return type to the ')'.
        while (q > 0) {
            size_t k = q;
            while (k > 0 && std::isspace(static_cast<unsigned char>(m[k - 1]))) --k;
            if (k > 0 && (m[k - 1] == ')' || m[k - 1] == ']')) {
                q = k - 1;
                break;
            }
            size_t ini = k;
            while (ini > 0 && ident(m[ini - 1])) --ini;
            if (ini < k && qualificadores.count(m.substr(ini, k - ini))) {
                q = ini;
                continue;
            }
            const size_t seta = m.rfind("->", k);
            if (seta != std::string::npos && seta + 80 > k && m.find_first_of("(){};", seta) >= k) {
                q = seta;
                continue;
            }
            q = std::string::npos;
            break;
        }
        if (q == std::string::npos || q == 0 || (m[q] != ')' && m[q] != ']')) continue;
        int nivel = 0;
        size_t ab = q;
        if (m[q] == ']') ab = q + 1;   // a lambda with no parameter list
        else
        for (;; --ab) {
            if (m[ab] == ')') ++nivel;
            else if (m[ab] == '(' && --nivel == 0) break;
            if (ab == 0) break;
        }
        size_t k = ab;
        while (k > 0 && std::isspace(static_cast<unsigned char>(m[k - 1]))) --k;
        if (k > 0 && m[k - 1] == ']') {
            *abre = *it;
            // Named after the function it is in.
            std::string fora;
            size_t a2;
            *nome = corpo(m, *it, &a2, &fora) ? "a lambda in " + (fora.rfind("a lambda in ", 0) == 0 ? fora.substr(12) : fora)
                                              : "a lambda";
            return true;
        }
        size_t ini = k;
        while (ini > 0 && (ident(m[ini - 1]) || m[ini - 1] == ':' || m[ini - 1] == '~')) --ini;
        const std::string n = m.substr(ini, k - ini);
        if (n.empty() || controles.count(n)) continue;
        *abre = *it;
        *nome = n;
        return true;
    }
    return false;
}

// Each construction of a registered class in the file: offset and class. A
// call of a class's factory builds that class; TelaDoItem("Item") followed,
// in the same body, by its screen's Criar builds the item's screen (the
// class given as "TelaDoItem(Item)", the offset that of the Criar).
using TMacros = std::map<std::string, std::set<std::string>>;   // a macro's name -> the classes it builds

std::vector<std::pair<size_t, std::string>> construcoes(const TFonte& fonte,
                                                        const std::map<std::string, std::set<std::string>>& telas,
                                                        const std::map<std::string, std::string>& fabrica,
                                                        const TMacros& macros = {}) {
    const std::string& m = fonte.mascara;
    std::vector<std::pair<size_t, std::string>> r;
    const size_t n = m.size();
    const std::string tela = "TelaDoItem";
    for (size_t p = m.find(tela); p != std::string::npos; p = m.find(tela, p + 1)) {
        if ((p > 0 && ident(m[p - 1])) || (p + tela.size() < n && ident(m[p + tela.size()]))) continue;
        const size_t q = pularEspacos(m, p + tela.size());
        if (q >= n || m[q] != '(') continue;
        const size_t a = pularEspacos(m, q + 1);
        if (a >= n || m[a] != '"') continue;
        size_t abre;
        std::string nome;
        if (!corpo(m, p, &abre, &nome)) continue;
        const size_t fim = fechamento(m, abre);
        for (size_t c = m.find("Criar", p); c != std::string::npos && c < fim; c = m.find("Criar", c + 1))
            if (!ident(m[c - 1]) && pularEspacos(m, c + 5) < n && m[pularEspacos(m, c + 5)] == '(') {
                r.emplace_back(c, "TelaDoItem(" + literal(fonte.texto, a) + ")");
                break;
            }
    }
    auto anterior = [&](size_t p) {   // the token before p: its start, or npos
        size_t k = p;
        while (k > 0 && std::isspace(static_cast<unsigned char>(m[k - 1]))) --k;
        return k;
    };
    for (size_t i = 0; i < n;) {
        if (!ident(m[i]) || (i > 0 && ident(m[i - 1]))) {
            ++i;
            continue;
        }
        size_t f = i;
        while (f < n && ident(m[f])) ++f;
        const std::string palavra = m.substr(i, f - i);
        // A macro whose text builds a screen builds it wherever it is used.
        if (const auto mc = macros.find(palavra); mc != macros.end()) {
            for (const std::string& classe : mc->second) r.emplace_back(i, classe);
            i = f;
            continue;
        }
        if (const auto fb = fabrica.find(palavra); fb != fabrica.end() && telas.count(fb->second)) {
            const size_t a = pularEspacos(m, f);
            if (a < n && m[a] == '(' && !(i > 0 && (m[i - 1] == '.' || m[i - 1] == '>'))) {
                size_t k = i;
                while (k > 0 && std::isspace(static_cast<unsigned char>(m[k - 1]))) --k;
                size_t s0 = k;
                while (s0 > 0 && ident(m[s0 - 1])) --s0;
                // Not the factory's own declaration (a type before its name).
                if (s0 == k || m.compare(s0, k - s0, "return") == 0) r.emplace_back(i, fb->second);
            }
            i = f;
            continue;
        }
        if (!telas.count(palavra) || (f + 1 < n && m[f] == ':' && m[f + 1] == ':')) {
            i = f;
            continue;
        }
        // Back over qualifiers (quarv::, ::).
        size_t ini = i;
        while (ini >= 2 && m[ini - 1] == ':' && m[ini - 2] == ':') {
            ini -= 2;
            while (ini > 0 && ident(m[ini - 1])) --ini;
        }
        const size_t k = anterior(ini);
        const size_t depois = pularEspacos(m, f);
        bool constroi = false;
        if (k >= 3 && m.compare(k - 3, 3, "new") == 0 && (k == 3 || !ident(m[k - 4])) && depois < n &&
            (m[depois] == '(' || m[depois] == '{'))
            constroi = true;
        else if (k > 0 && m[k - 1] == '<' && depois < n && m[depois] == '>') {
            size_t e = anterior(k - 1), s = e;
            while (s > 0 && ident(m[s - 1])) --s;
            const std::string fn = m.substr(s, e - s);
            constroi = fn == "New" || fn == "make_unique" || fn == "make_shared" || fn == "AbrirFormCadastro" ||
                       fn == "CreateComDM" || fn == "AbrirFormulario" || fn == "MostrarFormCadastro" ||
                       fn == "ClasseFormCadastro";
        } else if (depois < n && ident(m[depois]) && !(k > 0 && (m[k - 1] == '~' || ident(m[k - 1])))) {
            size_t v = depois;
            while (v < n && ident(m[v])) ++v;
            const size_t a = pularEspacos(m, v);
            constroi = a < n && (m[a] == '(' || m[a] == '{');
        } else if (k > 0 && ident(m[k - 1])) {
            // `class T`, `struct T`, a return type's qualifier: not a construction.
        }
        if (constroi) r.emplace_back(i, palavra);
        i = f;
    }
    std::sort(r.begin(), r.end());
    return r;
}

// The word that ends just before p (over spaces), or "".
std::string palavraAntes(const std::string& m, size_t p) {
    size_t k = p;
    while (k > 0 && std::isspace(static_cast<unsigned char>(m[k - 1]))) --k;
    size_t ini = k;
    while (ini > 0 && ident(m[ini - 1])) --ini;
    return m.substr(ini, k - ini);
}

// The offset of the bracket that opens the one closing at p (backwards), or npos.
size_t abertura(const std::string& m, size_t p) {
    const char fecha = m[p];
    const char abre = fecha == ')' ? '(' : fecha == ']' ? '[' : '{';
    int nivel = 0;
    for (size_t i = p + 1; i-- > 0;) {
        if (m[i] == fecha) ++nivel;
        else if (m[i] == abre && --nivel == 0) return i;
    }
    return std::string::npos;
}

// The end (its ';', or the brace closing its block) of the statement that
// starts at p.
size_t fimDaInstrucao(const std::string& m, size_t p) {
    p = pularEspacos(m, p);
    if (p < m.size() && m[p] == '{') return fechamento(m, p);
    for (const char* controle : {"if", "for", "while"}) {
        const size_t t = std::string(controle).size();
        if (m.compare(p, t, controle) == 0 && (p + t >= m.size() || !ident(m[p + t]))) {
            const size_t ab = pularEspacos(m, p + t);
            if (ab >= m.size() || m[ab] != '(') break;
            const size_t fc = fechamento(m, ab);
            if (fc == std::string::npos) return m.size();
            size_t fim = fimDaInstrucao(m, fc + 1);
            if (std::string(controle) == "if") {
                const size_t e = pularEspacos(m, fim + 1);
                if (m.compare(e, 4, "else") == 0 && (e + 4 >= m.size() || !ident(m[e + 4])))
                    fim = fimDaInstrucao(m, e + 4);
            }
            return fim;
        }
    }
    int nivel = 0;
    for (size_t i = p; i < m.size(); ++i) {
        if (m[i] == '(' || m[i] == '[' || m[i] == '{') ++nivel;
        else if (m[i] == ')' || m[i] == ']' || m[i] == '}') --nivel;
        else if (m[i] == ';' && nivel == 0) return i;
    }
    return m.size();
}

// Whether the check at q of the window (a function's body from its open
// brace; the construction at its end) stands for the construction: its
// answer is read, or, for a check that throws (Lancadora), it is a statement
// of its own; whatever decides on it runs on every way to the construction.
// It does not when it is a bare statement or one cast to void, when it is
// stored in a variable that nothing reads before the construction, when it
// is the right side of a `&&` or `||` that may leave it unasked (`x &&
// check;`, `if (x && !check) return;`), or when it sits in a loop (its
// header, or a body that may run no time) or in a statement an `if` or a
// loop governs without braces.
bool usada(const std::string& m, size_t q, bool Lancadora) {
    const size_t p = m.size();
    // The parentheses open at q, and where its statement starts.
    std::vector<size_t> parenteses;
    size_t inicio = 1;
    for (size_t i = 1; i < q; ++i) {
        if (m[i] == '(') parenteses.push_back(i);
        else if (m[i] == ')' && !parenteses.empty()) parenteses.pop_back();
        else if (parenteses.empty() && (m[i] == ';' || m[i] == '{' || m[i] == '}')) inicio = i + 1;
    }
    inicio = pularEspacos(m, inicio);
    // A statement governed, without braces, by the header before it.
    {
        size_t k = inicio;
        while (k > 0 && std::isspace(static_cast<unsigned char>(m[k - 1]))) --k;
        if (k > 0 && m[k - 1] == ')') {
            const size_t ab = abertura(m, k - 1);
            const std::string w = ab == std::string::npos ? std::string() : palavraAntes(m, ab);
            if (w == "if" || w == "for" || w == "while") return false;
        }
        if (palavraAntes(m, inicio) == "else" || palavraAntes(m, inicio) == "do") return false;
        // `for (...) if (!check) return;`: the header's statement holds it.
        for (const char* controle : {"if", "for", "while"}) {
            const size_t t = std::string(controle).size();
            if (m.compare(inicio, t, controle) != 0 || ident(m[inicio + t])) continue;
            const size_t ab = pularEspacos(m, inicio + t);
            const size_t fc = ab < m.size() && m[ab] == '(' ? fechamento(m, ab) : std::string::npos;
            if (fc != std::string::npos && fc < q) return false;
        }
    }
    // The operator the check's operand stands right of, within the innermost
    // parentheses around it (or its statement).
    const size_t base = parenteses.empty() ? inicio : parenteses.back() + 1;
    std::string operador;
    {
        int nivel = 0;
        for (size_t i = q; i-- > base;) {
            if (m[i] == ')') ++nivel;
            else if (m[i] == '(') --nivel;
            else if (nivel <= 0 && i > base && (m.compare(i - 1, 2, "&&") == 0 || m.compare(i - 1, 2, "||") == 0)) {
                operador = m.substr(i - 1, 2);
                break;
            } else if (nivel <= 0 && (m[i] == '?' || m[i] == ':' || m[i] == ',' || m[i] == '=')) {
                break;
            }
        }
    }
    if (!parenteses.empty()) {
        const size_t externo = parenteses.front();
        const std::string w = palavraAntes(m, externo);
        if (w == "for" || w == "while") return false;
        if (w == "if") {
            if (operador.empty()) return true;
            // The construction inside the `if`'s own statement, or after it.
            const size_t fc = fechamento(m, externo);
            if (fc == std::string::npos) return true;
            const size_t fimCorpo = fimDaInstrucao(m, fc + 1);
            const bool noCorpo = fimCorpo == std::string::npos || fimCorpo >= p;
            return operador == "&&" ? noCorpo : !noCorpo;
        }
        if (!operador.empty()) return false;
        // An argument of something else (a call, a cast): what its statement
        // does with it decides.
    } else if (!operador.empty()) {
        return false;
    }
    const std::string primeira = m.substr(inicio, [&] {
        size_t f = inicio;
        while (f < m.size() && ident(m[f])) ++f;
        return f - inicio;
    }());
    if (Lancadora) return parenteses.empty() && inicio == q;
    if (primeira == "return" || primeira == "if" || primeira == "while" || primeira == "switch") return true;
    // Stored: a variable read before the construction.
    const size_t igual = [&] {
        int nivel = 0;
        for (size_t i = inicio; i < q; ++i) {
            if (m[i] == '(' || m[i] == '[' || m[i] == '{') ++nivel;
            else if (m[i] == ')' || m[i] == ']' || m[i] == '}') --nivel;
            else if (m[i] == '=' && nivel == 0 && m[i + 1] != '=' && m[i - 1] != '=' && m[i - 1] != '!' &&
                     m[i - 1] != '<' && m[i - 1] != '>')
                return i;
        }
        return std::string::npos;
    }();
    if (igual == std::string::npos) return false;   // a bare statement, or cast to void
    const std::string variavel = palavraAntes(m, igual);
    if (variavel.empty()) return true;   // stored elsewhere (a member, an element)
    const size_t fim = fimDaInstrucao(m, inicio);
    for (size_t v = m.find(variavel, fim); v != std::string::npos && v < p; v = m.find(variavel, v + 1))
        if (!ident(m[v - 1]) && (v + variavel.size() >= m.size() || !ident(m[v + variavel.size()]))) return true;
    return false;
}

// The other names of the registered classes: `using X = T;` and `typedef T
// X;` make X a name of T's screen (with its items).
void sinonimos(const TFonte& f, std::map<std::string, std::set<std::string>>& telas) {
    const std::string& m = f.mascara;
    auto ultimo = [&](size_t de, size_t ate) {   // the last identifier in [de, ate)
        size_t k = ate;
        while (k > de && !ident(m[k - 1])) --k;
        size_t ini = k;
        while (ini > de && ident(m[ini - 1])) --ini;
        return std::make_pair(ini, m.substr(ini, k - ini));
    };
    for (const char* chave : {"using", "typedef"}) {
        const std::string c = chave;
        for (size_t p = m.find(c); p != std::string::npos; p = m.find(c, p + 1)) {
            if ((p > 0 && ident(m[p - 1])) || (p + c.size() < m.size() && ident(m[p + c.size()]))) continue;
            const size_t fim = m.find(';', p);
            if (fim == std::string::npos) continue;
            std::string nome, tipo;
            if (c == "using") {
                const size_t igual = m.find('=', p);
                if (igual == std::string::npos || igual > fim) continue;
                nome = ultimo(p + c.size(), igual).second;
                tipo = ultimo(igual + 1, fim).second;
            } else {
                const auto [ini, n] = ultimo(p + c.size(), fim);
                nome = n;
                tipo = ultimo(p + c.size(), ini).second;
            }
            const auto t = telas.find(tipo);
            if (!nome.empty() && t != telas.end() && nome != tipo) telas[nome].insert(t->second.begin(), t->second.end());
        }
    }
}

// The macros of a file whose text builds a registered screen.
void macrosQueConstroem(const TFonte& f, const std::map<std::string, std::set<std::string>>& telas,
                        const std::map<std::string, std::string>& fabrica, TMacros& r) {
    const std::string& s = f.texto;
    for (size_t p = 0; p < s.size();) {
        size_t fimLinha = p;
        for (; fimLinha < s.size() && s[fimLinha] != '\n'; ++fimLinha)
            if (s[fimLinha] == '\\' && fimLinha + 1 < s.size() && s[fimLinha + 1] == '\n') ++fimLinha;
        const size_t a = pularEspacos(s, p);
        if (a < fimLinha && s[a] == '#') {
            const size_t d = pularEspacos(s, a + 1);
            if (s.compare(d, 6, "define") == 0) {
                size_t fimNome;
                const size_t ini = pularEspacos(s, d + 6);
                const std::string nome = identificador(s, ini, &fimNome);
                size_t corpo = fimNome;
                if (corpo < s.size() && s[corpo] == '(') corpo = fechamento(s, corpo) + 1;
                if (!nome.empty() && corpo < fimLinha) {
                    TFonte texto{f.caminho, s.substr(corpo, fimLinha - corpo), {}};
                    for (char& c : texto.texto)
                        if (c == '\\') c = ' ';
                    texto.mascara = mascara(texto.texto);
                    for (const auto& [pos, classe] : construcoes(texto, telas, fabrica)) r[nome].insert(classe);
                }
            }
        }
        p = fimLinha + 1;
    }
}

// Whether the check at q stands before everything after it to the end of
// the window: no block it is in closes before the window ends (a check in a
// branch that closed says nothing of the construction after it).
bool domina(const std::string& m, size_t q) {
    int nivel = 0;
    for (size_t i = q; i < m.size(); ++i) {
        if (m[i] == '{') ++nivel;
        else if (m[i] == '}' && --nivel < 0) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: quarv_caminhos_telas <root> <exceptions file> <folder>...\n";
        return 2;
    }
    const fs::path raiz = argv[1];
    std::set<std::pair<std::string, std::string>> excecoes;
    {
        std::ifstream e(argv[2]);
        if (!e) {
            std::cerr << argv[2] << ": cannot be read\n";
            return 2;
        }
        std::string linha;
        while (std::getline(e, linha)) {
            linha = linha.substr(0, linha.find('#'));
            std::istringstream l(linha);
            std::string arq, fn;
            if (l >> arq >> fn) excecoes.emplace(arq, fn);
        }
    }
    std::vector<TFonte> fontes;
    std::set<std::string> lidos;   // a subfolder may be listed beside its parent
    for (int a = 3; a < argc; ++a) {
        const fs::path pasta = raiz / argv[a];
        if (!fs::is_directory(pasta)) {
            std::cerr << pasta.string() << ": no such folder\n";
            return 2;
        }
        std::vector<fs::path> arquivos;
        for (const auto& e : fs::recursive_directory_iterator(pasta))
            if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
                arquivos.push_back(e.path());
        std::sort(arquivos.begin(), arquivos.end());
        for (const fs::path& p : arquivos) {
            const std::string rel = fs::relative(p, raiz).generic_string();
            if (CodigoDeTeste(rel) || !lidos.insert(rel).second) continue;
            std::ifstream in(p, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            TFonte f{rel, ss.str(), {}};
            f.mascara = mascara(f.texto);
            fontes.push_back(std::move(f));
        }
    }
    std::map<std::string, std::set<std::string>> telas;
    std::map<std::string, std::vector<TExtensao>> extensoes;
    std::map<std::string, std::string> apelido;   // a check's own name -> its item
    std::map<std::string, std::string> fabrica;   // a factory's name -> its class
    for (const TFonte& f : fontes) {
        registros(f, telas, extensoes[f.caminho]);
        apelidos(f, apelido);
        fabricas(f, fabrica, extensoes[f.caminho]);
    }
    for (const TFonte& f : fontes) sinonimos(f, telas);
    TMacros macros;
    for (const TFonte& f : fontes) macrosQueConstroem(f, telas, fabrica, macros);
    int faltas = 0, caminhos = 0;
    std::set<std::pair<std::string, std::string>> usadas;
    for (const TFonte& f : fontes) {
        for (const auto& [p, classe] : construcoes(f, telas, fabrica, macros)) {
            const bool porItem = classe.rfind("TelaDoItem(", 0) == 0;
            const std::set<std::string> itens =
                porItem ? std::set<std::string>{classe.substr(11, classe.size() - 12)} : telas.at(classe);
            // A registration builds its own item's screen (a factory, nothing);
            // a class of another item built inside it is a road of its own.
            const auto& ext = extensoes[f.caminho];
            if (std::any_of(ext.begin(), ext.end(), [&, p = p](const TExtensao& e) {
                    return p > e.de && p < e.ate && (e.item.empty() || itens.count(e.item));
                }))
                continue;
            ++caminhos;
            size_t abre = 0;
            std::string nome = "(file scope)";
            const bool temCorpo = corpo(f.mascara, p, &abre, &nome);
            const std::string funcao = nome.rfind("a lambda in ", 0) == 0 ? nome.substr(12) : nome;
            if (excecoes.count({f.caminho, funcao})) {
                usadas.emplace(f.caminho, funcao);
                continue;
            }
            // A screen opening another of its own class (a register's related
            // button to itself): its right was checked when it was opened.
            if (funcao.rfind(classe + "::", 0) == 0) continue;
            bool confere = false;
            if (temCorpo) {
                const std::string janela = f.texto.substr(abre, p - abre);
                const std::string janelaMascara = f.mascara.substr(abre, p - abre);
                std::vector<std::string> alvos;
                for (const char* cheque : {"ExigirTelaDoMenu", "ClasseFormDoMenu", "ItemMenuPrincipalVisivel",
                                           "ItemVisivelAoUsuario(Item", "visivel"})
                    for (const std::string& item : itens) alvos.push_back(std::string(cheque) + "(\"" + item + "\"");
                for (const auto& [nome, item] : apelido)
                    if (itens.count(item)) alvos.push_back(nome + "()");
                for (const std::string& alvo : alvos)
                    for (size_t q = janela.find(alvo); q != std::string::npos && !confere; q = janela.find(alvo, q + 1))
                        confere = (q == 0 || !ident(janelaMascara[q - 1])) &&
                                  janelaMascara.compare(q, alvo.find('('), alvo, 0, alvo.find('(')) == 0 &&
                                  usada(janelaMascara, q, alvo.rfind("ExigirTelaDoMenu", 0) == 0) &&
                                  domina(janelaMascara, q);
            }
            if (confere) continue;
            std::string lista;
            for (const std::string& item : itens) lista += (lista.empty() ? "" : ", ") + item;
            std::cout << f.caminho << ":" << linhaDe(f.texto, p) << ": " << classe << " (" << lista << ") built in "
                      << nome << " without checking its right\n";
            ++faltas;
        }
    }
    for (const auto& e : excecoes)
        if (!usadas.count(e)) {
            std::cout << argv[2] << ": " << e.first << " " << e.second << " builds no registered screen\n";
            ++faltas;
        }
    if (faltas) {
        std::cout << faltas << " road(s) to a registered screen without its right, of " << caminhos << "\n";
        return 1;
    }
    std::cout << caminhos << " road(s) to " << telas.size() << " registered screens, each checking its right\n";
    return 0;
}
