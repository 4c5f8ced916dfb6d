// The blocking TCP client against a loopback listener run by the test: a
// message whose terminator comes split over two sends, two messages in one,
// a silence that times out keeping what arrived, a refused connection and a
// peer that closes.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/net/ClienteTCP.h"

namespace {

// Six bytes that open and close with the same CR LF pair, so a receiver that stopped at a plain CR
// LF would cut a message short and the tests would show it.
constexpr std::string_view kFim = "\r\n\t\t\r\n";

// One connection on 127.0.0.1, served by the given function on a thread.
class TOuvinte {
public:
    // The port is left at 0, so the system picks a free one and getsockname reads back which.
    // Listening starts before the thread does, so a client may connect as soon as the constructor
    // returns, even if accept has not been reached yet.
    explicit TOuvinte(std::function<void(int)> atender) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        porta_ = ntohs(a.sin_port);
        ::listen(fd_, 1);
        // Serves a single connection and closes it when the given function returns; that return is
        // how a test makes the peer hang up.
        thread_ = std::thread([this, atender = std::move(atender)] {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c >= 0) {
                atender(c);
                ::close(c);
            }
        });
    }
    ~TOuvinte() {
        // Waits for the serving thread before the listening socket it uses is closed. A test has
        // to connect once, since the thread stays in accept until then.
        thread_.join();
        ::close(fd_);
    }
    int Porta() const { return porta_; }

private:
    int fd_ = -1, porta_ = 0;
    std::thread thread_;
};

// Reads byte by byte so that nothing after the awaited text is taken from the socket. The result
// includes that text, or holds whatever came before the connection ended.
std::string Ler(int c, std::string_view ate) {
    std::string r;
    char b;
    while (r.find(ate) == std::string::npos && ::recv(c, &b, 1, 0) == 1) r += b;
    return r;
}

// MSG_NOSIGNAL turns a send to a closed peer into an error return instead of a SIGPIPE that would
// end the test program.
void Mandar(int c, std::string_view t) { ::send(c, t.data(), t.size(), MSG_NOSIGNAL); }

void Pausa(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST(ClienteTCP, MessagesEndAtTheTerminatorWhereverItIsSplit) {
    std::string pedido;
    TOuvinte o([&](int c) {
        pedido = Ler(c, kFim);
        Mandar(c, "retorno=\"1\"\r\n\t");
        // Gives the first part time to arrive alone, so the client has to hold an unfinished
        // terminator between two reads.
        Pausa(50);
        Mandar(c, "\t\r\n");   // the rest of the terminator
        // Two whole messages in one send: the first ReceberAte must return "a" and keep "b" with
        // its terminator for the next call.
        Mandar(c, std::string("a") + std::string(kFim) + "b" + std::string(kFim));
        // Keeps the connection open until the client has read everything.
        Ler(c, "fim");
    });
    net::TClienteTCP t;
    ASSERT_TRUE(t.Conectar("127.0.0.1", o.Porta(), 2000)) << t.UltimoErroTexto();
    ASSERT_TRUE(t.Enviar(std::string("servico=\"iniciar\"") + std::string(kFim), 2000));
    std::string r;
    ASSERT_TRUE(t.ReceberAte(kFim, 2000, r));
    EXPECT_EQ(r, "retorno=\"1\"");
    ASSERT_TRUE(t.ReceberAte(kFim, 2000, r));
    EXPECT_EQ(r, "a");
    ASSERT_TRUE(t.ReceberAte(kFim, 2000, r));
    EXPECT_EQ(r, "b");
    t.Enviar("fim", 2000);
    EXPECT_EQ(pedido, std::string("servico=\"iniciar\"") + std::string(kFim));
}

TEST(ClienteTCP, ASilenceTimesOutKeepingWhatArrivedAndAClosedPeerDisconnects) {
    TOuvinte o([&](int c) {
        Mandar(c, "meia ");
        Ler(c, "continua");
        Mandar(c, "mensagem" + std::string(kFim));
        Ler(c, "fecha");
    });
    net::TClienteTCP t;
    ASSERT_TRUE(t.Conectar("127.0.0.1", o.Porta(), 2000));
    std::string r;
    // "meia " arrives without a terminator, so the call runs its whole 150 ms; the bytes must wait
    // inside the client and come out joined to "mensagem" below.
    EXPECT_FALSE(t.ReceberAte(kFim, 150, r));
    EXPECT_EQ(t.UltimoErro(), net::kErroTempoEsgotado);
    EXPECT_TRUE(t.Conectado());
    ASSERT_TRUE(t.Enviar("continua", 2000));
    ASSERT_TRUE(t.ReceberAte(kFim, 2000, r));
    EXPECT_EQ(r, "meia mensagem");
    ASSERT_TRUE(t.Enviar("fecha", 2000));
    // The peer closes after reading "fecha", so this wait ends by the closing and not by its 2000
    // ms.
    EXPECT_FALSE(t.ReceberAte(kFim, 2000, r));
    EXPECT_EQ(t.UltimoErro(), net::kErroNaoConectado);
    EXPECT_FALSE(t.Conectado());
    EXPECT_FALSE(t.Enviar("x", 100));
    EXPECT_EQ(t.UltimoErro(), net::kErroNaoConectado);
}

TEST(ClienteTCP, ASendAfterThePeerClosedFailsBeforeSendingAndASuccessClearsTheError) {
    TOuvinte o([&](int c) { Mandar(c, "ultima" + std::string(kFim)); });
    net::TClienteTCP t;
    ASSERT_TRUE(t.Conectar("127.0.0.1", o.Porta(), 2000));
    std::string r;
    ASSERT_TRUE(t.ReceberAte(kFim, 2000, r));
    EXPECT_EQ(t.UltimoErro(), 0);
    EXPECT_EQ(r, "ultima");
    Pausa(100);   // the peer has closed by now
    // The system would normally accept a first send to a peer that has closed, so Enviar has to
    // notice the closing before it writes.
    EXPECT_FALSE(t.Enviar("x", 100));
    EXPECT_EQ(t.UltimoErro(), net::kErroNaoConectado);
    EXPECT_FALSE(t.Conectado());
}

TEST(ClienteTCP, ARefusedConnection) {
    // A port just freed: nothing listens there.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    // Bound only to learn a free port number, then released, so the connection below meets a port
    // without a listener.
    const int porta = ntohs(a.sin_port);
    ::close(fd);
    net::TClienteTCP t;
    EXPECT_FALSE(t.Conectar("127.0.0.1", porta, 2000));
    EXPECT_EQ(t.UltimoErro(), net::kErroConexaoRecusada);
    EXPECT_EQ(t.UltimoErroTexto(), "Conexão recusada");
    EXPECT_FALSE(t.Conectado());
}

}  // namespace
