#pragma once
// Where a test run keeps what it leaves for review, and the run's name (see
// Amostras.h). In a namespace of its own: the helpers of the database and
// window tests, which many sources include beside `using namespace rtl`,
// reach it without bringing rtl::teste among the names of those sources.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace rtl::amostras {

// The test output folder itself (QUARV_TEST_OUTPUT_DIR): for what every run
// shares (the private database server's address) and for the checks that
// read what all runs left.
inline std::filesystem::path PastaSaidaDosTestes() {
    const char* d = std::getenv("QUARV_TEST_OUTPUT_DIR");
    if (d && *d) return d;
#ifdef QUARV_TEST_OUTPUT_DIR
    return QUARV_TEST_OUTPUT_DIR;
#else
    return std::filesystem::temp_directory_path() / "quarv-test-output";
#endif
}

// The name of this run: the CTest test's, else, for a program a developer
// starts alone, the program's file name and its process id, so that two such
// runs at once (one on another clock) never share a folder; the name is
// handed to the programs this one starts.
inline std::string ExecucaoDoTeste() {
    static const std::string execucao = [] {
        if (const char* e = std::getenv("QUARV_TESTE_EXECUCAO"); e && *e) return std::string(e);
        std::error_code erro;
        const std::filesystem::path programa = std::filesystem::read_symlink("/proc/self/exe", erro);
        const std::string nome =
            (erro ? std::string("teste") : programa.filename().string()) + "-" + std::to_string(::getpid());
        ::setenv("QUARV_TESTE_EXECUCAO", nome.c_str(), 0);
        return nome;
    }();
    return execucao;
}

// The folder <output>/<area>/<run>, made when missing; an area of several
// levels ("nfse/linhas/x") keeps its levels below the run
// (<output>/nfse/<run>/linhas/x).
inline std::string PastaAmostras(const std::string& area) {
    std::filesystem::path p = PastaSaidaDosTestes();
    const std::string::size_type barra = area.find('/');
    const std::string topo = area.substr(0, barra);
    if (!topo.empty()) p /= topo;
    p /= ExecucaoDoTeste();
    if (barra != std::string::npos && barra + 1 < area.size()) p /= area.substr(barra + 1);
    std::filesystem::create_directories(p);
    return p.string();
}

}  // namespace rtl::amostras
