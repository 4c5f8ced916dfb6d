#pragma once
// What the source checks of this folder (quarv_funcoes_longas,
// quarv_caminhos_telas) leave out as tests and test-only code: *_test.cpp,
// *Teste.h and whatever is under a testing/ folder.
#include <filesystem>
#include <string>

inline bool CodigoDeTeste(const std::string& caminho) {
    const std::string nome = std::filesystem::path(caminho).filename().string();
    auto termina = [&](const std::string& fim) {
        return nome.size() >= fim.size() && nome.compare(nome.size() - fim.size(), fim.size(), fim) == 0;
    };
    return termina("_test.cpp") || termina("Teste.h") || ("/" + caminho + "/").find("/testing/") != std::string::npos;
}
