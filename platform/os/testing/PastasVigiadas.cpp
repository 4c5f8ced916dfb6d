#include "platform/os/testing/PastasVigiadas.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/os/Folders.h"

namespace quarv::vigia {

namespace {

namespace fs = std::filesystem;

struct TEntrada {
    unsigned tipo = 0;
    unsigned modo = 0;   // the rights and the set-id bits
    unsigned dono = 0, grupo = 0;
    std::intmax_t tamanho = 0;
    std::int64_t modificado = 0;
    std::uintmax_t inode = 0;
    std::uint64_t conteudo = 0;   // a hash of a file's bytes (a link's target)
    // What could not be read (a file that does not open, a folder that does
    // not list), with the system's reason: nothing unread is taken as
    // unchanged.
    std::string ilegivel;
    // Not compared: whether the hash may be taken over from an earlier
    // listing (the change time, which no write can set back).
    std::int64_t mudado = 0;
    bool operator==(const TEntrada& o) const {
        return tipo == o.tipo && modo == o.modo && dono == o.dono && grupo == o.grupo && tamanho == o.tamanho &&
               modificado == o.modificado && inode == o.inode && conteudo == o.conteudo && ilegivel == o.ilegivel;
    }
};
using TListagem = std::map<std::string, TEntrada>;

// FNV-1a of the file's bytes; of its text, for a link. A file that cannot be
// read leaves its reason in ilegivel.
std::uint64_t HashConteudo(const std::string& caminho, bool link, std::string& ilegivel) {
    std::uint64_t h = 14695981039346656037ull;
    auto somar = [&](const char* b, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(b[i])) * 1099511628211ull;
    };
    if (link) {
        std::error_code erro;
        const std::string alvo = fs::read_symlink(caminho, erro).string();
        if (erro) ilegivel = erro.message();
        somar(alvo.data(), alvo.size());
        return h;
    }
    std::FILE* f = std::fopen(caminho.c_str(), "rb");
    if (!f) {
        ilegivel = std::error_code(errno, std::generic_category()).message();
        return 0;
    }
    char b[65536];
    for (size_t n; (n = std::fread(b, 1, sizeof b, f)) > 0;) somar(b, n);
    if (std::ferror(f)) ilegivel = "erro de leitura";
    std::fclose(f);
    return h;
}

// The entry's listing; the hash taken over from the earlier listing when
// nothing of the file moved, change time included.
bool Entrada(const std::string& caminho, TEntrada& e, const TListagem* anterior = nullptr) {
    struct stat st {};
    if (::lstat(caminho.c_str(), &st) != 0) return false;
    e = TEntrada{};
    e.tipo = st.st_mode & S_IFMT;
    e.modo = st.st_mode & 07777;
    e.dono = st.st_uid;
    e.grupo = st.st_gid;
    // A folder changes with what it holds, which is listed itself.
    if (!S_ISDIR(st.st_mode)) {
        e.tamanho = st.st_size;
        e.modificado = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        e.inode = st.st_ino;
        e.mudado = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
        const TEntrada* a = nullptr;
        if (anterior)
            if (const auto i = anterior->find(caminho); i != anterior->end()) a = &i->second;
        if (a && a->tipo == e.tipo && a->tamanho == e.tamanho && a->modificado == e.modificado &&
            a->inode == e.inode && a->mudado == e.mudado && a->ilegivel.empty())
            e.conteudo = a->conteudo;
        else if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
            e.conteudo = HashConteudo(caminho, S_ISLNK(st.st_mode), e.ilegivel);
    }
    return true;
}

// The entry and, for a folder, everything below it, links not followed; a
// folder that cannot be listed is marked so.
void ListarEm(const std::string& caminho, TListagem& l, const TListagem* anterior) {
    TEntrada e;
    if (!Entrada(caminho, e, anterior)) return;
    if (S_ISDIR(e.tipo)) {
        std::error_code erro;
        std::vector<std::string> filhos;
        for (fs::directory_iterator i(caminho, erro), fim; !erro && i != fim; i.increment(erro))
            filhos.push_back(i->path().string());
        if (erro) e.ilegivel = erro.message();
        l[caminho] = e;
        for (const std::string& c : filhos) ListarEm(c, l, anterior);
        return;
    }
    l[caminho] = e;
}

// Every entry below the folder and the folder itself.
TListagem Listar(const std::string& pasta, const TListagem* anterior = nullptr) {
    TListagem l;
    ListarEm(pasta, l, anterior);
    return l;
}

// What changed in an entry: "alterado" for its content, "modo 0644 -> 0666"
// and "dono 0:0 -> 1000:1000" for its rights.
std::string Alteracao(const TEntrada& a, const TEntrada& d) {
    auto octal = [](unsigned m) {
        char b[8];
        std::snprintf(b, sizeof b, "%04o", m);
        return std::string(b);
    };
    std::vector<std::string> partes;
    if (a.tipo != d.tipo || a.tamanho != d.tamanho || a.modificado != d.modificado || a.inode != d.inode ||
        a.conteudo != d.conteudo)
        partes.push_back("alterado");
    if (a.modo != d.modo) partes.push_back("modo " + octal(a.modo) + " -> " + octal(d.modo));
    if (a.dono != d.dono || a.grupo != d.grupo)
        partes.push_back("dono " + std::to_string(a.dono) + ":" + std::to_string(a.grupo) + " -> " +
                         std::to_string(d.dono) + ":" + std::to_string(d.grupo));
    std::string r;
    for (const std::string& p : partes) r += (r.empty() ? "" : ", ") + p;
    return r;
}

// Each entry created, changed or removed (only those of that file name, when
// one is given), and each that cannot be read now: what was not read cannot
// be compared (one unread at the earlier listing and read now differs by its
// content's hash).
std::vector<std::string> Diferencas(const TListagem& antes, const TListagem& depois, const std::string& nome = {}) {
    auto conta = [&](const std::string& c) { return nome.empty() || fs::path(c).filename() == nome; };
    std::vector<std::string> r;
    for (const auto& [c, e] : depois) {
        if (!conta(c)) continue;
        if (!e.ilegivel.empty()) {
            r.push_back(c + " (ilegível: " + e.ilegivel + ")");
            continue;
        }
        const auto a = antes.find(c);
        if (a == antes.end()) r.push_back(c + " (criado)");
        else if (!(a->second == e)) r.push_back(c + " (" + Alteracao(a->second, e) + ")");
    }
    for (const auto& [c, e] : antes)
        if (!depois.count(c) && conta(c)) r.push_back(c + " (removido)");
    return r;
}

struct TPasta {
    std::string caminho;
    TListagem referencia;
    bool maquina = false;   // a machine-wide settings folder
};

struct TVigia {
    std::mutex m;
    std::vector<TPasta> fixas;      // of the fixtures alive
    std::vector<TPasta> doTeste;    // the installation's, found at the test's start
    std::vector<TPasta> programa;   // the installation's, found at the program's start
    bool administrador = false;     // the running test plays the station's administrator
    bool emTeste = false;

    bool Vigiada(const std::string& c) const {
        auto igual = [&](const TPasta& p) { return p.caminho == c; };
        return std::any_of(fixas.begin(), fixas.end(), igual) || std::any_of(doTeste.begin(), doTeste.end(), igual);
    }
    template <class F>
    void ParaCada(F f) {
        for (TPasta& p : fixas) f(p);
        for (TPasta& p : doTeste) f(p);
        for (TPasta& p : programa) f(p);
    }
    // What was written in the folders since they were listed; each listed
    // anew. In a test: its folders and the fixtures'; outside one (a suite's
    // set-up or tear-down, a global environment's, between two tests): the
    // fixtures' and those the program found at its start.
    std::vector<std::string> Escritas() {
        std::vector<std::string> r;
        auto comparar = [&](TPasta& p) {
            TListagem agora = Listar(p.caminho, &p.referencia);
            if (!(emTeste && administrador && p.maquina))
                for (std::string& d : Diferencas(p.referencia, agora)) r.push_back(std::move(d));
            p.referencia = std::move(agora);
        };
        for (TPasta& p : fixas) comparar(p);
        for (TPasta& p : emTeste ? doTeste : programa) comparar(p);
        return r;
    }
    // The folders the program found at its start listed anew, after a test
    // that compared them as its own.
    void RelistarPrograma() {
        for (TPasta& p : programa) p.referencia = Listar(p.caminho, &p.referencia);
    }
};

TVigia& Vigia() {
    static TVigia v;
    return v;
}

// The last look, once the program's static objects are gone (their
// destructors may still write): made first, so destroyed last. Armed at the
// end of the tests with the folders the program found at its start, as then
// listed; a write since fails the program, named, on its error output.
struct TUltimaVista {
    std::vector<TPasta> pastas;
    bool armada = false;
    ~TUltimaVista() {
        if (!armada) return;
        std::string texto;
        for (const TPasta& p : pastas)
            for (const std::string& d : Diferencas(p.referencia, Listar(p.caminho))) texto += "\n  " + d;
        if (texto.empty()) return;
        std::fprintf(stderr,
                     "Escrito na pasta da máquina ou do programa, que só o administrador e a instalação escrevem "
                     "(na saída do programa, depois dos seus objetos estáticos):%s\n",
                     texto.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
};
__attribute__((init_priority(101))) TUltimaVista ultimaVista;

void Relatar(const std::vector<std::string>& escritas, const char* quando = nullptr) {
    if (escritas.empty()) return;
    std::string texto = "Escrito na pasta da máquina ou do programa, que só o administrador e a instalação escrevem";
    texto += quando ? std::string(" (") + quando + "):" : ":";
    for (const std::string& e : escritas) texto += "\n  " + e;
    // Outside a test the failure is the suite's, or the program's: either
    // fails the run.
    ADD_FAILURE() << texto;
}

// Outside the tests themselves: between the program's start and its end,
// the suites' set-up and tear-down and the global environments' included.
std::vector<std::string> EscritasForaDosTestes() {
    TVigia& v = Vigia();
    std::lock_guard<std::mutex> g(v.m);
    return v.Escritas();
}

class TOuvinte : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        TVigia& v = Vigia();
        const std::vector<std::string> pastas = PastasDaInstalacao();
        std::lock_guard<std::mutex> g(v.m);
        v.programa.clear();
        for (size_t i = 0; i < pastas.size(); ++i)
            if (!pastas[i].empty()) v.programa.push_back({pastas[i], Listar(pastas[i]), i == 0});
    }
    void OnTestStart(const ::testing::TestInfo&) override {
        Relatar(EscritasForaDosTestes(), "antes do teste: na preparação da suíte ou entre dois testes");
        TVigia& v = Vigia();
        const std::vector<std::string> pastas = PastasDaInstalacao();
        std::lock_guard<std::mutex> g(v.m);
        v.doTeste.clear();
        v.administrador = false;
        v.emTeste = true;
        for (size_t i = 0; i < pastas.size(); ++i)
            if (!pastas[i].empty() && !v.Vigiada(pastas[i])) v.doTeste.push_back({pastas[i], Listar(pastas[i]), i == 0});
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        TVigia& v = Vigia();
        std::vector<std::string> escritas;
        {
            std::lock_guard<std::mutex> g(v.m);
            escritas = v.Escritas();
            v.doTeste.clear();
            v.emTeste = false;
            v.administrador = false;
            v.RelistarPrograma();
        }
        Relatar(escritas);
    }
    void OnTestSuiteEnd(const ::testing::TestSuite&) override {
        Relatar(EscritasForaDosTestes(), "no encerramento da suíte");
    }
    void OnEnvironmentsTearDownEnd(const ::testing::UnitTest&) override {
        Relatar(EscritasForaDosTestes(), "no fim do programa de testes");
        TVigia& v = Vigia();
        std::lock_guard<std::mutex> g(v.m);
        ultimaVista.pastas = v.programa;
        ultimaVista.armada = true;
    }
};

}  // namespace

std::vector<std::string> PastasDaInstalacao() {
    return {os::GetSpecialFolder(os::TSpecialFolder::MachineConfig), os::GetSpecialFolder(os::TSpecialFolder::Program)};
}

void Vigiar(const std::string& pasta, bool maquina) {
    TVigia& v = Vigia();
    std::lock_guard<std::mutex> g(v.m);
    v.fixas.push_back({pasta, Listar(pasta), maquina});
}

void TesteDoAdministrador() {
    TVigia& v = Vigia();
    std::lock_guard<std::mutex> g(v.m);
    v.administrador = true;
}

void Esquecer(const std::string& pasta) {
    TVigia& v = Vigia();
    std::vector<std::string> escritas;
    {
        std::lock_guard<std::mutex> g(v.m);
        for (auto i = v.fixas.begin(); i != v.fixas.end(); ++i)
            if (i->caminho == pasta) {
                if (!(v.emTeste && v.administrador && i->maquina)) escritas = Diferencas(i->referencia, Listar(pasta));
                v.fixas.erase(i);
                break;
            }
    }
    Relatar(escritas);
}

namespace {

// What acao writes into the watched folders (only the machine-wide settings
// folders, with soMaquina) is the new reference.
void ComoAdministrador(const std::function<void()>& acao, bool soMaquina) {
    TVigia& v = Vigia();
    std::vector<std::pair<std::string, TListagem>> antes;
    {
        std::lock_guard<std::mutex> g(v.m);
        v.ParaCada([&](TPasta& p) {
            if (p.maquina || !soMaquina) antes.emplace_back(p.caminho, Listar(p.caminho));
        });
    }
    acao();
    std::lock_guard<std::mutex> g(v.m);
    v.ParaCada([&](TPasta& p) {
        const auto a = std::find_if(antes.begin(), antes.end(), [&](const auto& x) { return x.first == p.caminho; });
        if (a == antes.end()) return;
        // Only what changed meanwhile is taken: a write before it stays a write.
        const TListagem depois = Listar(p.caminho);
        for (const auto& [c, e] : depois)
            if (const auto i = a->second.find(c); i == a->second.end() || !(i->second == e)) p.referencia[c] = e;
        for (const auto& [c, e] : a->second)
            if (!depois.count(c)) p.referencia.erase(c);
    });
}

}  // namespace

void ComoAdministrador(const std::function<void()>& acao) { ComoAdministrador(acao, false); }

void ComoAdministradorDaEstacao(const std::function<void()>& acao) { ComoAdministrador(acao, true); }

std::vector<std::string> EscritasNasPastasVigiadas() {
    TVigia& v = Vigia();
    std::lock_guard<std::mutex> g(v.m);
    return v.Escritas();
}

struct TPastasIntocadas::TListagens {
    std::vector<std::pair<std::string, TListagem>> pastas;
};

TPastasIntocadas::TPastasIntocadas() : FAntes(std::make_unique<TListagens>()) {
    for (const std::string& p : PastasDaInstalacao())
        if (!p.empty()) FAntes->pastas.emplace_back(p, Listar(p));
}

TPastasIntocadas::~TPastasIntocadas() = default;

std::vector<std::string> TPastasIntocadas::Escritas(const std::string& nome) const {
    std::vector<std::string> r;
    for (const auto& [pasta, antes] : FAntes->pastas)
        for (std::string& d : Diferencas(antes, Listar(pasta), nome)) r.push_back(std::move(d));
    return r;
}

void RegistrarVigiaDasPastas() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TOuvinte);
}

}  // namespace quarv::vigia
