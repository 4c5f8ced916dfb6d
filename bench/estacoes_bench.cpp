// Several stations at once: one station alone (the plain operation), then
// six selling to the one counter client, then six and ten each to its own
// client, each on a new database of the private test server, each station a
// process of its own. One line per case: sales a second, the 50th and 99th
// percentile of a save (sales, purchases and settlements), falhas=, the
// saves the user would have seen fail, and conflitos=, the saves written
// again after meeting another station's rows (their logs' lines), with the
// places they were met most.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "business/sales/EstacoesTeste.h"
#include "platform/db/TestDatabase.h"
#include "bench/tamanho.h"

using namespace quarv::teste::estacoes;

int main() {
    TConfigEstacao estacao;
    if (ConfigDoAmbiente(estacao)) return RodarEstacao(estacao);

    db::test::CleanupTempFolderAtExit();
    const std::string pasta = db::test::TempFolder();
    for (const char* v : {"QUARV_PROGRAM_DIR", "QUARV_USER_DIR", "QUARV_USER_DATA_DIR", "QUARV_MACHINE_DIR",
                          "QUARV_LOCK_DIR"})
        ::setenv(v, pasta.c_str(), 1);
    const char* s = std::getenv("QUARV_BENCH_SEGUNDOS");
    // (The suite's smoke run: two seconds a case.)
    const double segundos = s ? std::atof(s) : bench::Fumaca() ? 2 : 60;
    struct TCaso {
        const char* nome;
        int estacoes;
        bool umCliente;
    };
    // The conflicts the stations' logs tell since the last count, by place.
    std::map<std::string, int> vistos;
    auto conflitos = [&](std::map<std::string, int>& porLugar) {
        int total = 0;
        std::error_code erro;
        for (const auto& f : std::filesystem::recursive_directory_iterator(pasta, erro)) {
            if (!f.is_regular_file() || f.path().extension() != ".log") continue;
            std::ifstream in(f.path());
            int n = 0;
            for (std::string l; std::getline(in, l);) {
                if (l.find("conflito na tentativa") == std::string::npos) continue;
                if (++n <= vistos[f.path().string()]) continue;
                ++total;
                const size_t em = l.find(") em ");
                const size_t fim = l.find(", gravando");
                ++porLugar[em == std::string::npos ? std::string("?") : l.substr(em + 5, fim - em - 5)];
            }
            vistos[f.path().string()] = n;
        }
        return total;
    };
    for (const TCaso& caso : {TCaso{"1 estação, um cliente", 1, true}, TCaso{"6 estações, um cliente", 6, true},
                              TCaso{"6 estações, clientes separados", 6, false},
                              TCaso{"10 estações, clientes separados", 10, false}}) {
        TBaseCarga base;
        if (!CriarBaseCarga("bench_estacoes.fdb", caso.estacoes, base)) {
            std::fprintf(stderr, "no Firebird server for the benchmark: start it with scripts/test-services.sh\n");
            return 1;
        }
        TCarga carga;
        carga.Estacoes = caso.estacoes;
        carga.UmCliente = caso.umCliente;
        carga.Segundos = segundos;
        const char* diarios = std::getenv("QUARV_BENCH_DIARIOS");   // kept there, when given
        carga.Pasta = (diarios ? std::string(diarios) : pasta) + "/diarios-" + std::to_string(caso.estacoes) + (caso.umCliente ? "u" : "s");
        const TResumo r = RodarCarga(carga, base, [](const std::vector<std::string>& ambiente, const std::string& saida) {
            return quarv::teste::IniciarDeNovo({}, ambiente, saida);
        });
        std::printf("%s: %.1f vendas/s, p50 %.1f ms, p99 %.1f ms, falhas=%d (%d vendas, %d compras, %d quitações)\n",
                    caso.nome, r.Vendas / r.Segundos, r.Percentil(50), r.Percentil(99), r.Falhas, r.Vendas,
                    r.Compras, r.Quitacoes);
        std::map<std::string, int> porLugar;
        std::printf("  conflitos=%d\n", conflitos(porLugar));
        for (const auto& [lugar, n] : porLugar) std::printf("    %d em %s\n", n, lugar.c_str());
        for (const std::string& m : r.Mensagens) std::printf("  mensagem: %s\n", m.c_str());
        std::fflush(stdout);
    }
    return 0;
}
