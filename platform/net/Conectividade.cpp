/*
 * Tests whether the host and port of a URL accept a TCP connection, without sending any data.
 * TestarConexaoURL cuts the text down to host and port, resolves the name and hands each address
 * to Conectar until one answers. One deadline covers the addresses together, so a slow first one
 * leaves less time for the next.
 */
#include "platform/net/Conectividade.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace net {

namespace {

bool Conectar(const addrinfo& a, int timeoutMs) {
    const int s = ::socket(a.ai_family, a.ai_socktype | SOCK_CLOEXEC, a.ai_protocol);
    if (s < 0) return false;
    ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL) | O_NONBLOCK);
    bool ok = ::connect(s, a.ai_addr, a.ai_addrlen) == 0;
    // A non-blocking connect normally reports EINPROGRESS; poll then waits for the outcome, up to
    // the time-out.
    if (!ok && errno == EINPROGRESS) {
        pollfd p{s, POLLOUT, 0};
        if (::poll(&p, 1, timeoutMs) == 1) {
            int erro = 0;
            socklen_t n = sizeof erro;
            // The socket also becomes writable when the connection fails, so only SO_ERROR tells
            // success from refusal.
            ok = ::getsockopt(s, SOL_SOCKET, SO_ERROR, &erro, &n) == 0 && erro == 0;
        }
    }
    ::close(s);
    return ok;
}

}  // namespace

bool TestarConexaoURL(std::string_view url, int timeoutMs) {
    std::string_view resto = url;
    std::string porta = "80";
    if (const size_t p = resto.find("://"); p != std::string_view::npos) {
        if (resto.substr(0, p) == "https") porta = "443";
        resto = resto.substr(p + 3);
    }
    resto = resto.substr(0, resto.find_first_of("/?#"));
    // Drops a user and password before the host: "user:x@host:81" leaves "host:81".
    if (const size_t arroba = resto.rfind('@'); arroba != std::string_view::npos) resto = resto.substr(arroba + 1);
    std::string host(resto);
    // An IPv6 address has colons of its own, so its brackets are read first: "[::1]:8080" gives
    // host "::1" and port "8080".
    if (!host.empty() && host.front() == '[') {
        const size_t fim = host.find(']');
        if (fim == std::string::npos) return false;
        if (fim + 1 < host.size() && host[fim + 1] == ':') porta = host.substr(fim + 2);
        host = host.substr(1, fim - 1);
    } else if (const size_t dp = host.rfind(':'); dp != std::string::npos) {
        porta = host.substr(dp + 1);
        host = host.substr(0, dp);
    }
    if (host.empty()) return false;
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    if (::getaddrinfo(host.c_str(), porta.c_str(), &dica, &lista) != 0) return false;
    // The clock starts after the name is resolved, so the look-up's own time is not counted.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool ok = false;
    for (addrinfo* a = lista; a && !ok; a = a->ai_next) {
        const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now()).count();
        if (falta <= 0) break;
        ok = Conectar(*a, static_cast<int>(falta));
    }
    ::freeaddrinfo(lista);
    return ok;
}

}  // namespace net
