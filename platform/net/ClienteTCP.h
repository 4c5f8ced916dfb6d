#pragma once
// A blocking TCP client for the outside programs that listen on a port (card
// payment clients): connect within a time-out, send, receive until a
// terminator within a time-out, close. A failure leaves the last error as
// the socket error codes those programs' integrations know (10061 refused,
// 10054 reset by the peer, 10057 not connected or closed by the peer, 10060
// timed out; any other failure its system error number) with a text.
#include <string>
#include <string_view>

namespace net {

inline constexpr int kErroConexaoRecusada = 10061;
inline constexpr int kErroConexaoReiniciada = 10054;
inline constexpr int kErroNaoConectado = 10057;
inline constexpr int kErroTempoEsgotado = 10060;

// A connected TCP socket (non-blocking, close-on-exec, no delay) to the
// host and service, each address tried within what is left of the
// time-out. Fd -1 on failure, with the system error (0 when the name does
// not resolve) and its text.
struct TConexaoTCP {
    int Fd = -1;
    int Erro = 0;
    std::string Motivo;
};
TConexaoTCP ConectarTCP(const std::string& host, const std::string& servico, int timeoutMs);

class TClienteTCP {
public:
    TClienteTCP() = default;
    ~TClienteTCP();
    TClienteTCP(const TClienteTCP&) = delete;
    TClienteTCP& operator=(const TClienteTCP&) = delete;

    // Closes an open connection first.
    bool Conectar(const std::string& host, int porta, int timeoutMs);
    bool Conectado() const { return fd_ >= 0; }
    // Closes the connection; what was received and not taken is dropped.
    void Desconectar();
    bool Enviar(std::string_view dados, int timeoutMs);
    // The bytes before the next terminator (which is taken and not
    // returned). On a time-out what arrived stays for the next call; a
    // connection closed or reset by the peer is closed here too.
    bool ReceberAte(std::string_view terminador, int timeoutMs, std::string& dados);

    int UltimoErro() const { return erro_; }
    const std::string& UltimoErroTexto() const { return erroTexto_; }

private:
    bool Falha(int erroSistema);
    int fd_ = -1;
    std::string recebido_;
    int erro_ = 0;
    std::string erroTexto_;
};

}  // namespace net
