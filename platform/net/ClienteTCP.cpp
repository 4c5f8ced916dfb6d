/*
 * Opens TCP connections and exchanges delimited text over them, with a time limit on each wait for
 * the socket. Sockets are non-blocking: a call tries the operation, and when it would block, polls
 * for whatever is left until a deadline fixed at the start. Received bytes gather in a buffer that
 * outlives the call, so data arriving beyond one terminator serves the next read. Failures are
 * reported by returning false with an error code and text kept in the object, and a broken
 * connection is closed on the spot.
 */
#include "platform/net/ClienteTCP.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace net {

namespace {

using Relogio = std::chrono::steady_clock;

// Milliseconds left until the deadline, never below zero, because poll takes a negative timeout as
// "wait forever".
int Restante(Relogio::time_point limite) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Relogio::now()).count();
    return ms > 0 ? static_cast<int>(ms) : 0;
}

}  // namespace

TClienteTCP::~TClienteTCP() { Desconectar(); }

// Records the error and always returns false, so callers can write "return Falha(e)". Common
// system errors become the class's own codes; others keep their errno value and system text.
bool TClienteTCP::Falha(int erroSistema) {
    switch (erroSistema) {
        case ECONNREFUSED:
            erro_ = kErroConexaoRecusada;
            erroTexto_ = "Conexão recusada";
            break;
        case ECONNRESET:
        case EPIPE:
            erro_ = kErroConexaoReiniciada;
            erroTexto_ = "Conexão reiniciada pelo outro lado";
            break;
        case ENOTCONN:
            erro_ = kErroNaoConectado;
            erroTexto_ = "Não conectado";
            break;
        case ETIMEDOUT:
            erro_ = kErroTempoEsgotado;
            erroTexto_ = "Tempo esgotado";
            break;
        default:
            erro_ = erroSistema;
            erroTexto_ = std::strerror(erroSistema);
    }
    return false;
}

// On success the caller owns the returned descriptor, which stays non-blocking. The time limit
// starts after name resolution and is shared by all addresses: with 5000 ms, a first address that
// takes 3000 to fail leaves 2000 for the next.
TConexaoTCP ConectarTCP(const std::string& host, const std::string& servico, int timeoutMs) {
    TConexaoTCP c;
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    if (const int r = ::getaddrinfo(host.c_str(), servico.c_str(), &dica, &lista); r != 0) {
        // Erro stays 0 when the resolver failed for a reason of its own, with no errno behind it;
        // Conectar relies on this to recognise a name that does not resolve.
        c.Erro = r == EAI_SYSTEM ? errno : 0;
        c.Motivo = ::gai_strerror(r);
        return c;
    }
    const auto limite = Relogio::now() + std::chrono::milliseconds(timeoutMs);
    // Stands as the result if no address even yields a socket.
    c.Erro = ETIMEDOUT;
    c.Motivo = "sem endereço";
    for (addrinfo* a = lista; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) continue;
        int r = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, Restante(limite)) == 1) {
                // Being writable only means the attempt has ended. SO_ERROR tells how: 0 is
                // connected, anything else is the reason, put into errno for the common failure
                // path below.
                int e = 0;
                socklen_t n = sizeof e;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &e, &n);
                errno = e;
                r = e == 0 ? 0 : -1;
            } else {
                errno = ETIMEDOUT;
            }
        }
        if (r == 0) {
            // Turns off the delay that gathers small writes, so short commands leave at once.
            int um = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
            ::freeaddrinfo(lista);
            c.Fd = fd;
            c.Erro = 0;
            c.Motivo.clear();
            return c;
        }
        // Read before close, which may change errno. Each failure overwrites the previous one, so
        // the last address tried is the one reported.
        c.Erro = errno;
        c.Motivo = std::strerror(errno);
        ::close(fd);
    }
    ::freeaddrinfo(lista);
    return c;
}

bool TClienteTCP::Conectar(const std::string& host, int porta, int timeoutMs) {
    Desconectar();
    erro_ = 0;
    erroTexto_.clear();
    const TConexaoTCP c = ConectarTCP(host, std::to_string(porta), timeoutMs);
    if (c.Fd >= 0) {
        fd_ = c.Fd;
        return true;
    }
    if (c.Erro == 0) {   // the name does not resolve
        erro_ = 11001;
        erroTexto_ = c.Motivo;
        return false;
    }
    return Falha(c.Erro);
}

// Can be called repeatedly, as fd_ is -1 afterwards. The buffer is emptied too, or leftovers of
// the old connection would be taken for the reply on a new one.
void TClienteTCP::Desconectar() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    recebido_.clear();
}

bool TClienteTCP::Enviar(std::string_view dados, int timeoutMs) {
    erro_ = 0;
    erroTexto_.clear();
    if (fd_ < 0) return Falha(ENOTCONN);
    // A peer that has closed or reset the connection since the last reply:
    // the send would go into the void (and only the reply's wait would
    // notice), so it fails here, before anything is sent.
    pollfd aberto{fd_, POLLIN, 0};
    if (::poll(&aberto, 1, 0) == 1) {
        char c;
        // Peeking leaves waiting bytes in place for ReceberAte. Only a result of 0, meaning the
        // peer closed, or a real error stops the send; unread data does not.
        const ssize_t n = ::recv(fd_, &c, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            const int e = n == 0 ? ENOTCONN : errno;
            Desconectar();
            return Falha(e);
        }
    }
    const auto limite = Relogio::now() + std::chrono::milliseconds(timeoutMs);
    while (!dados.empty()) {
        // MSG_NOSIGNAL makes a broken connection return EPIPE instead of raising a signal that
        // would end the process. The call may accept only part of the data, so the loop drops what
        // went out and sends the rest.
        const ssize_t n = ::send(fd_, dados.data(), dados.size(), MSG_NOSIGNAL);
        if (n > 0) {
            dados.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd_, POLLOUT, 0};
            const int falta = Restante(limite);
            if (falta > 0 && ::poll(&p, 1, falta) == 1) continue;
            // The connection stays open here, and part of the data may already have been sent, so
            // a caller repeating the whole message could duplicate it.
            return Falha(ETIMEDOUT);
        }
        // Saved first, because closing the socket can overwrite errno.
        const int e = errno;
        Desconectar();
        return Falha(e);
    }
    return true;
}

// Returns the text before the terminator and drops the terminator itself. With "OK\r\nXY" buffered
// and "\r\n" asked for, dados is "OK" and "XY" waits for the next call. The buffer is searched
// before any wait, so a complete reply already held is returned even with a timeout of 0. An empty
// terminator never matches.
bool TClienteTCP::ReceberAte(std::string_view terminador, int timeoutMs, std::string& dados) {
    dados.clear();
    erro_ = 0;
    erroTexto_.clear();
    if (fd_ < 0) return Falha(ENOTCONN);
    const auto limite = Relogio::now() + std::chrono::milliseconds(timeoutMs);
    size_t procurarDe = 0;
    for (;;) {
        const size_t p = terminador.empty() ? std::string::npos : recebido_.find(terminador, procurarDe);
        if (p != std::string::npos) {
            dados = recebido_.substr(0, p);
            recebido_.erase(0, p + terminador.size());
            return true;
        }
        // Resumes just far enough back to catch a terminator split between two reads: with 5 bytes
        // held and "\r\n" sought, the search restarts at index 4, where a lone "\r" may be
        // sitting.
        procurarDe = recebido_.size() >= terminador.size() ? recebido_.size() - terminador.size() + 1 : 0;
        pollfd pf{fd_, POLLIN, 0};
        const int falta = Restante(limite);
        const int r = falta > 0 ? ::poll(&pf, 1, falta) : 0;
        if (r < 0 && errno == EINTR) continue;
        // Bytes received so far stay in the buffer, so a later call can still complete the reply.
        if (r <= 0) return Falha(ETIMEDOUT);
        char buf[4096];
        const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n > 0) {
            recebido_.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        // A read of 0 bytes is an orderly close by the peer and sets no errno, so it is reported
        // as not connected.
        const int e = n == 0 ? ENOTCONN : errno;
        Desconectar();
        return Falha(e);
    }
}

}  // namespace net
