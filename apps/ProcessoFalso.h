#pragma once
// What the tests' fake services run as processes of their own share: the
// files they write for the test that started them, and the signals that
// end them, waited for on the main thread (not delivered to the servers'
// threads).
#include <csignal>
#include <fstream>
#include <stdexcept>
#include <string>

namespace quarv::teste {

inline void GravarArquivoFalso(const std::string& caminho, const std::string& conteudo) {
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    f << conteudo;
    if (!f) throw std::runtime_error("não foi possível gravar " + caminho);
}

// SIGTERM and SIGINT blocked in this thread and in those it starts after:
// call first, then wait with sigwait or sigtimedwait on the set returned.
inline sigset_t BloquearSinaisDeFim() {
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGINT);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    return sinais;
}

}  // namespace quarv::teste
