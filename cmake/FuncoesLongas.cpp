// The check of long functions:
//   quarv_funcoes_longas <limit> <root> <folder>...
// reads the sources (*.cpp, *.h, *.inc, *.def) under each folder of the root,
// tests and test-only code excepted (*_test.cpp, *Teste.h, testing/), and
// prints each function longer than <limit> lines as
//   <file>:<line>: <name> has <n> lines (at most <limit>)
// exiting with 1 when there is one. A function runs from the line its
// declaration begins on to the line of its closing brace (or the file's
// end, if it stays open), the lambdas and blocks in it included. Comments,
// string and character literals (raw ones too) and preprocessor lines are
// passed over; the blocks of a namespace, a class, a struct, a union, an
// enum and an `extern "C"` hold functions, and a block that follows no
// parameter list (a table's initializer) is none.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "CodigoDeTeste.h"

namespace {

namespace fs = std::filesystem;

struct TLonga {
    int linha;
    std::string nome;
    int linhas;
};

bool ident(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether the text before a block's brace opens a block that holds
// functions: a namespace, a class, struct, union or enum (with no parameter
// list after its keyword), or `extern ""` (literals are kept empty).
bool transparente(const std::string& t) {
    static const char* const chaves[] = {"namespace", "class", "struct", "union", "enum"};
    for (const char* k : chaves) {
        const std::string ks = k;
        for (size_t p = t.find(ks); p != std::string::npos; p = t.find(ks, p + 1)) {
            const bool inicio = p == 0 || !ident(t[p - 1]);
            const bool fim = p + ks.size() >= t.size() || !ident(t[p + ks.size()]);
            if (inicio && fim && t.find('(', p) == std::string::npos) return true;
        }
    }
    const size_t e = t.find("extern");
    return e != std::string::npos && t.find("\"\"", e) != std::string::npos && t.find('(') == std::string::npos;
}

// Whether the block is a function's body: its text ends in a parameter list
// (then qualifiers, a trailing return type or a constructor's initializers),
// with no `=` after it (an initializer's braces).
bool funcao(const std::string& t) {
    const size_t p = t.rfind(')');
    return p != std::string::npos && t.find('=', p) == std::string::npos;
}

// The declared name: the qualified identifier before the first parenthesis.
std::string nomeDe(const std::string& t) {
    size_t fim = t.find('(');
    if (fim == std::string::npos) fim = t.size();
    while (fim > 0 && std::isspace(static_cast<unsigned char>(t[fim - 1]))) --fim;
    size_t inicio = fim;
    while (inicio > 0 && (ident(t[inicio - 1]) || t[inicio - 1] == ':' || t[inicio - 1] == '~')) --inicio;
    return inicio == fim ? std::string("(function)") : t.substr(inicio, fim - inicio);
}

std::vector<TLonga> longas(const std::string& s, int limite) {
    std::vector<TLonga> r;
    // Each open block: whether it holds functions, and for a function at
    // the outer level its first line and name.
    struct TBloco {
        bool transparente;
        bool conta;
        int linha;
        std::string nome;
    };
    std::vector<TBloco> pilha;
    std::string texto;  // the code since the last ';', '{' or '}'
    int linhaTexto = 0;
    int linha = 1;
    bool inicioLinha = true;
    const size_t n = s.size();
    auto externo = [&] {
        return std::all_of(pilha.begin(), pilha.end(), [](const TBloco& b) { return b.transparente; });
    };
    auto acrescentar = [&](const std::string& x) {
        if (texto.empty()) linhaTexto = linha;
        texto += x;
    };
    for (size_t i = 0; i < n; ++i) {
        const char c = s[i];
        if (c == '\n') {
            ++linha;
            inicioLinha = true;
            if (!texto.empty()) texto += ' ';
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            if (!texto.empty()) texto += ' ';
            continue;
        }
        if (inicioLinha && c == '#') {
            // A preprocessor line, with its continuations.
            for (; i < n && s[i] != '\n'; ++i)
                if (s[i] == '\\' && i + 1 < n && s[i + 1] == '\n') {
                    ++i;
                    ++linha;
                }
            --i;
            continue;
        }
        inicioLinha = false;
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n') ++i;
            --i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            for (i += 2; i < n && !(s[i] == '*' && i + 1 < n && s[i + 1] == '/'); ++i)
                if (s[i] == '\n') ++linha;
            ++i;
            continue;
        }
        if (c == 'R' && i + 1 < n && s[i + 1] == '"' && (i == 0 || !ident(s[i - 1]) || s[i - 1] == '8' ||
                                                          s[i - 1] == 'u' || s[i - 1] == 'U' || s[i - 1] == 'L')) {
            const size_t abre = s.find('(', i + 2);
            if (abre != std::string::npos) {
                const std::string fecha = ")" + s.substr(i + 2, abre - i - 2) + "\"";
                size_t f = s.find(fecha, abre + 1);
                if (f == std::string::npos) f = n;
                linha += static_cast<int>(std::count(s.begin() + static_cast<long>(i), s.begin() + static_cast<long>(f), '\n'));
                i = f + fecha.size() - 1;
                acrescentar("\"\"");
                continue;
            }
        }
        if (c == '"' || (c == '\'' && (i == 0 || !ident(s[i - 1])))) {
            for (++i; i < n && s[i] != c && s[i] != '\n'; ++i)
                if (s[i] == '\\') ++i;
            if (i < n && s[i] == '\n') --i;
            acrescentar(c == '"' ? "\"\"" : "''");
            continue;
        }
        if (c == '{') {
            const bool fora = externo();
            TBloco b{transparente(texto), false, linhaTexto ? linhaTexto : linha, {}};
            if (fora && !b.transparente && funcao(texto)) {
                b.conta = true;
                b.nome = nomeDe(texto);
            }
            if (texto.empty()) b.linha = linha;
            pilha.push_back(b);
            texto.clear();
            linhaTexto = 0;
            continue;
        }
        if (c == '}') {
            if (!pilha.empty()) {
                const TBloco b = pilha.back();
                pilha.pop_back();
                const int linhas = linha - b.linha + 1;
                if (b.conta && linhas > limite) r.push_back({b.linha, b.nome, linhas});
            }
            texto.clear();
            linhaTexto = 0;
            continue;
        }
        if (c == ';') {
            texto.clear();
            linhaTexto = 0;
            continue;
        }
        acrescentar(std::string(1, c));
    }
    // A function still open at the end of the file runs to its last line.
    for (const TBloco& b : pilha)
        if (b.conta && linha - b.linha + 1 > limite) r.push_back({b.linha, b.nome, linha - b.linha + 1});
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: quarv_funcoes_longas <limit> <root> <folder>...\n";
        return 2;
    }
    const int limite = std::atoi(argv[1]);
    const fs::path raiz = argv[2];
    std::vector<std::string> arquivos;
    for (int a = 3; a < argc; ++a) {
        const fs::path pasta = raiz / argv[a];
        if (!fs::is_directory(pasta)) {
            std::cerr << argv[a] << ": no such folder\n";
            return 2;
        }
        for (const auto& e : fs::recursive_directory_iterator(pasta)) {
            if (!e.is_regular_file()) continue;
            const std::string ext = e.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".inc" && ext != ".def") continue;
            const std::string rel = fs::relative(e.path(), raiz).generic_string();
            if (!CodigoDeTeste(rel)) arquivos.push_back(rel);
        }
    }
    std::sort(arquivos.begin(), arquivos.end());
    arquivos.erase(std::unique(arquivos.begin(), arquivos.end()), arquivos.end());
    int achadas = 0;
    for (const std::string& f : arquivos) {
        std::ifstream in(raiz / f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        for (const TLonga& l : longas(ss.str(), limite)) {
            std::cout << f << ":" << l.linha << ": " << l.nome << " has " << l.linhas << " lines (at most " << limite
                      << ")\n";
            ++achadas;
        }
    }
    if (achadas > 0) {
        std::cout << achadas << " function(s) longer than " << limite << " lines: split each into its steps\n";
        return 1;
    }
    std::cout << arquivos.size() << " sources, no function longer than " << limite << " lines\n";
    return 0;
}
