/*
 * Runs the master end of a pseudo-terminal so a test can play the device on a serial line. A
 * background thread polls the master, adds each chunk to a log guarded by a mutex, passes it to
 * the virtual Responder and writes back what that returns. The scale overrides Responder to answer
 * each ENQ from a script.
 */
#include "platform/devices/testing/ParceiroSerial.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace dev::teste {

TParceiroSerial::TParceiroSerial() {
    mestre_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (mestre_ < 0 || ::grantpt(mestre_) != 0 || ::unlockpt(mestre_) != 0)
        throw std::runtime_error("pseudo-terminal indisponível");
    caminho_ = ::ptsname(mestre_);
    // The partner holds the slave open too, so the master never reads EIO
    // between the program's openings; raw, so nothing is echoed or changed.
    escravo_ = ::open(caminho_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t{};
    ::tcgetattr(escravo_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(escravo_, TCSANOW, &t);
    // Started last, because Ler uses mestre_ from its first pass.
    thread_ = std::thread([this] { Ler(); });
}

TParceiroSerial::~TParceiroSerial() {
    // Ler sees the flag within one 20 ms poll; joining before the closes keeps it from polling a
    // closed descriptor.
    parar_ = true;
    if (thread_.joinable()) thread_.join();
    if (escravo_ >= 0) ::close(escravo_);
    if (mestre_ >= 0) ::close(mestre_);
}

void TParceiroSerial::Enviar(const std::string& bytes) {
    size_t feito = 0;
    // write may take only part of the bytes, so the loop goes on from what is already done.
    while (feito < bytes.size()) {
        ssize_t n = ::write(mestre_, bytes.data() + feito, bytes.size() - feito);
        if (n <= 0) throw std::runtime_error("escrita no pseudo-terminal");
        feito += static_cast<size_t>(n);
    }
}

std::string TParceiroSerial::Recebido() const {
    std::lock_guard<std::mutex> l(m_);
    return recebido_;
}

bool TParceiroSerial::EsperarRecebido(const std::string& texto, int timeoutMs) const {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < limite) {
        if (Recebido().find(texto) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void TParceiroSerial::Ler() {
    while (!parar_) {
        pollfd p{mestre_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        char b[512];
        ssize_t n = ::read(mestre_, b, sizeof b);
        if (n <= 0) continue;
        const std::string chunk(b, static_cast<size_t>(n));
        {
            std::lock_guard<std::mutex> l(m_);
            recebido_ += chunk;
        }
        // Runs after the lock is released, so an override may call Recebido without blocking on
        // m_.
        const std::string resposta = Responder(chunk);
        if (!resposta.empty()) Enviar(resposta);
    }
}

void TBalancaSimulada::Roteiro(std::deque<std::string> respostas) {
    std::lock_guard<std::mutex> l(rm_);
    respostas_ = std::move(respostas);
}

// One chunk may hold several ENQs (0x05): with "00150" and "" scripted, two of them give one
// framed answer, and the silence then repeats.
std::string TBalancaSimulada::Responder(const std::string& bytes) {
    std::string r;
    for (char c : bytes) {
        if (c != 0x05) continue;
        ++pedidos_;
        std::string a;
        {
            std::lock_guard<std::mutex> l(rm_);
            if (!respostas_.empty()) {
                ultima_ = respostas_.front();
                respostas_.pop_front();
            }
            a = ultima_;
        }
        if (!a.empty()) r += "\x02" + a + "\x03";
    }
    return r;
}

}  // namespace dev::teste
