#include "platform/os/testing/PastasVigiadas.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>

#include "platform/os/Folders.h"

namespace quarv::vigia {

namespace {

namespace fs = std::filesystem;

struct TEntrada {
    unsigned tipo = 0;
    std::intmax_t tamanho = 0;
    std::int64_t modificado = 0;
    std::uintmax_t inode = 0;
    bool operator==(const TEntrada&) const = default;
};
using TListagem = std::map<std::string, TEntrada>;

bool Entrada(const std::string& caminho, TEntrada& e) {
    struct stat st {};
    if (::lstat(caminho.c_str(), &st) != 0) return false;
    e = TEntrada{};
    e.tipo = st.st_mode & S_IFMT;
    // A folder changes with what it holds, which is listed itself.
    if (!S_ISDIR(st.st_mode)) {
        e.tamanho = st.st_size;
        e.modificado = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        e.inode = st.st_ino;
    }
    return true;
}

// Every entry below the folder and the folder itself, links not followed.
TListagem Listar(const std::string& pasta) {
    TListagem l;
    TEntrada e;
    if (!Entrada(pasta, e)) return l;
    l[pasta] = e;
    if (!S_ISDIR(e.tipo)) return l;
    std::error_code erro;
    for (fs::recursive_directory_iterator i(pasta, fs::directory_options::skip_permission_denied, erro), fim;
         !erro && i != fim; i.increment(erro)) {
        const std::string c = i->path().string();
        if (Entrada(c, e)) l[c] = e;
    }
    return l;
}

// Each entry created, changed or removed (only those of that file name, when
// one is given).
std::vector<std::string> Diferencas(const TListagem& antes, const TListagem& depois, const std::string& nome = {}) {
    auto conta = [&](const std::string& c) { return nome.empty() || fs::path(c).filename() == nome; };
    std::vector<std::string> r;
    for (const auto& [c, e] : depois) {
        if (!conta(c)) continue;
        const auto a = antes.find(c);
        if (a == antes.end()) r.push_back(c + " (criado)");
        else if (!(a->second == e)) r.push_back(c + " (alterado)");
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
    bool administrador = false;     // the running test plays the station's administrator

    bool Vigiada(const std::string& c) const {
        auto igual = [&](const TPasta& p) { return p.caminho == c; };
        return std::any_of(fixas.begin(), fixas.end(), igual) || std::any_of(doTeste.begin(), doTeste.end(), igual);
    }
    template <class F>
    void ParaCada(F f) {
        for (TPasta& p : fixas) f(p);
        for (TPasta& p : doTeste) f(p);
    }
    std::vector<std::string> Escritas() {
        std::vector<std::string> r;
        ParaCada([&](TPasta& p) {
            TListagem agora = Listar(p.caminho);
            if (!(administrador && p.maquina))
                for (std::string& d : Diferencas(p.referencia, agora)) r.push_back(std::move(d));
            p.referencia = std::move(agora);
        });
        return r;
    }
};

TVigia& Vigia() {
    static TVigia v;
    return v;
}

void Relatar(const std::vector<std::string>& escritas) {
    if (escritas.empty()) return;
    std::string texto = "Escrito na pasta da máquina ou do programa, que só o administrador e a instalação escrevem:";
    for (const std::string& e : escritas) texto += "\n  " + e;
    if (::testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE() << texto;
    else
        std::cerr << texto << "\n";
}

class TOuvinte : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        TVigia& v = Vigia();
        const std::vector<std::string> pastas = PastasDaInstalacao();
        std::lock_guard<std::mutex> g(v.m);
        v.doTeste.clear();
        v.administrador = false;
        for (size_t i = 0; i < pastas.size(); ++i)
            if (!pastas[i].empty() && !v.Vigiada(pastas[i])) v.doTeste.push_back({pastas[i], Listar(pastas[i]), i == 0});
        for (TPasta& p : v.fixas) p.referencia = Listar(p.caminho);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        TVigia& v = Vigia();
        std::vector<std::string> escritas;
        {
            std::lock_guard<std::mutex> g(v.m);
            escritas = v.Escritas();
            v.doTeste.clear();
        }
        Relatar(escritas);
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
                if (!(v.administrador && i->maquina)) escritas = Diferencas(i->referencia, Listar(pasta));
                v.fixas.erase(i);
                break;
            }
    }
    Relatar(escritas);
}

void ComoAdministrador(const std::function<void()>& acao) {
    TVigia& v = Vigia();
    std::vector<std::pair<std::string, TListagem>> antes;
    {
        std::lock_guard<std::mutex> g(v.m);
        v.ParaCada([&](TPasta& p) { antes.emplace_back(p.caminho, Listar(p.caminho)); });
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
