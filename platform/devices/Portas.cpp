/*
 * Turns a port name into an open port: COMn is a serial line, tcp:host:port a socket, RAW:queue a
 * print job, and USB a device node. AbrirPorta validates the name, then picks the opener.
 * Descriptor ports share one class that writes and polls, while a raw port gathers its data and
 * submits it on closing. The serial path mapping, the raw sender and the dispatcher are
 * process-wide functions under one mutex; they are copied out under the lock and called without
 * it.
 */
#include "platform/devices/Portas.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <glob.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <cctype>
#include <regex>

#include "platform/net/ClienteTCP.h"
#include "platform/report/Render.h"

namespace dev {

namespace {

// Function-local statics here and below are built on first use, so the setters can run before this
// file's globals would be initialised.
std::mutex& Trava() {
    static std::mutex m;
    return m;
}
TCaminhoSerial& CaminhosSeriais() {
    static TCaminhoSerial f;
    return f;
}
TEnvioRaw& EnvioRaw() {
    static TEnvioRaw f;
    return f;
}
TDespachante& Despachante() {
    static TDespachante f;
    return f;
}

std::string Erro() { return std::strerror(errno); }

// Waits until fd is ready for `eventos`; false on time-out.
bool Esperar(int fd, short eventos, int timeoutMs) {
    pollfd p{fd, eventos, 0};
    for (;;) {
        int r = ::poll(&p, 1, timeoutMs);
        // A signal is not a time-out: the wait starts again with the full timeout.
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) throw EPortaErro("Falha ao aguardar a porta: " + Erro());
        // Hang-up and error states also count as ready; the read or write that follows then
        // reports them.
        return r > 0;
    }
}

// A port on a file descriptor: serial, TCP and device nodes.
class TPortaDescritor : public TPorta {
public:
    // Takes ownership of fd, which is closed by Fechar or, failing that, by the destructor.
    TPortaDescritor(std::string nome, int fd, bool bidirecional, bool serial)
        : fd_(fd), bidirecional_(bidirecional), serial_(serial) {
        nome_ = std::move(nome);
    }
    ~TPortaDescritor() override {
        if (fd_ >= 0) ::close(fd_);
    }
    void Escrever(const std::string& dados) override {
        size_t feito = 0;
        while (feito < dados.size()) {
            // Only the socket is both bidirectional and not serial. It uses send with
            // MSG_NOSIGNAL, because writing to a closed connection would otherwise raise SIGPIPE
            // and could end the process; send does not work on the other descriptors.
            ssize_t n = serial_ || !bidirecional_ ? ::write(fd_, dados.data() + feito, dados.size() - feito)
                                                  : ::send(fd_, dados.data() + feito, dados.size() - feito,
                                                           MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            // The output buffer is full. Each wait for room may last 10 seconds, so a long
            // transfer that keeps moving is not cut off.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!Esperar(fd_, POLLOUT, 10000))
                    throw EPortaErro("Tempo esgotado ao enviar dados para a porta " + nome_);
                continue;
            }
            if (n < 0) throw EPortaErro("Erro ao enviar dados para a porta " + nome_ + ": " + Erro());
            // A write may take only part of the data; the loop goes on from there.
            feito += static_cast<size_t>(n);
        }
    }
    std::string Ler(int timeoutMs, size_t max) override {
        // Device nodes are opened for writing only, so there is nothing to wait for.
        if (!bidirecional_) return {};
        if (!Esperar(fd_, POLLIN, timeoutMs)) return {};
        std::string b(max, '\0');
        ssize_t n;
        do n = ::read(fd_, b.data(), max);
        while (n < 0 && errno == EINTR);
        // The data can be gone by the time of the read; on a non-blocking descriptor that counts
        // as nothing received, not as an error.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return {};
        if (n < 0) throw EPortaErro("Erro ao ler a porta " + nome_ + ": " + Erro());
        b.resize(static_cast<size_t>(n));
        return b;
    }
    bool Bidirecional() const override { return bidirecional_; }
    void Limpar() override {
        // Discards both unread input and output not yet sent; ports that are not serial are left
        // as they are.
        if (fd_ >= 0 && serial_) ::tcflush(fd_, TCIOFLUSH);
    }
    void Fechar() override {
        if (fd_ < 0) return;
        // Waits until the written bytes have left the line, since closing at once could lose the
        // end of the data.
        if (serial_) {
            ::tcdrain(fd_);
            ::ioctl(fd_, TIOCNXCL);   // an unshared open ends with this handle
        }
        ::close(fd_);
        // Marks the port closed, so neither a second Fechar nor the destructor closes a descriptor
        // number that may by then belong to something else.
        fd_ = -1;
    }

private:
    int fd_;
    bool bidirecional_, serial_;
};

// A raw job: gathered, handed to the queue on closing.
class TPortaRaw : public TPorta {
public:
    TPortaRaw(std::string nome, std::string fila) : fila_(std::move(fila)) { nome_ = std::move(nome); }
    void Escrever(const std::string& dados) override { dados_ += dados; }
    std::string Ler(int, size_t) override { return {}; }
    bool Bidirecional() const override { return false; }
    void Fechar() override {
        if (fechada_) return;
        // Set before sending, so a job that fails is not sent again by another Fechar. Destroying
        // the port without Fechar submits nothing.
        fechada_ = true;
        if (dados_.empty()) return;
        TEnvioRaw envio;
        {
            std::lock_guard<std::mutex> l(Trava());
            // Copied so the sender runs without the lock and may itself use functions that take
            // it.
            envio = EnvioRaw();
        }
        try {
            if (envio) {
                envio(fila_, dados_);
            } else {
                report::TPrintJob job;
                job.Printer = fila_;
                job.Raw = true;
                job.Title = "PDV";
                report::PrintData(dados_, job);
            }
        } catch (const rtl::Exception& e) {
            // Rewrapped so that callers can handle print failures as port errors, with the queue
            // named.
            throw EPortaErro("Erro ao enviar o trabalho para a impressora " + fila_ + ": " + e.Message());
        }
    }

private:
    std::string fila_, dados_;
    bool fechada_ = false;
};

speed_t Velocidade(int baud) {
    switch (baud) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: throw EPortaErro("Taxa de bits não suportada: " + std::to_string(baud));
    }
}

// Gives the number in "COM3" or "com3:", or -1 for other names. Three digits at most keep stoi in
// range; COM0 gives 0, which callers refuse by asking for at least 1.
int NumeroCom(const std::string& nome) {
    static const std::regex com("^COM([0-9]{1,3}):?$", std::regex::icase);
    std::smatch m;
    if (!std::regex_match(nome, m, com)) return -1;
    return std::stoi(m[1]);
}

std::unique_ptr<TPorta> AbrirSerial(const std::string& nome, const TConfigSerial& c) {
    const std::string caminho = CaminhoPortaSerial(nome);
    // O_NONBLOCK keeps the open from waiting for a carrier signal and leaves the waiting to poll;
    // O_NOCTTY keeps the line from becoming the controlling terminal.
    int fd = ::open(caminho.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw EPortaErro("Erro ao abrir a porta " + nome + " (" + caminho + "): " + Erro());
    // The object owns the descriptor from here on, so each throw below closes it.
    auto porta = std::make_unique<TPortaDescritor>(nome, fd, true, true);
    termios t{};
    if (!::isatty(fd) || ::tcgetattr(fd, &t) != 0)
        throw EPortaErro("A porta " + nome + " (" + caminho + ") não é uma porta serial");
    // flock turns away another holder of the same lock, and TIOCEXCL makes later opens by ordinary
    // processes fail.
    if (c.Exclusivo) {
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            throw EPortaErro("A porta " + nome + " (" + caminho + ") está em uso");
        ::ioctl(fd, TIOCEXCL);
    }
    ::cfmakeraw(&t);
    const speed_t v = Velocidade(c.Baud);
    ::cfsetispeed(&t, v);
    ::cfsetospeed(&t, v);
    // Settings left by an earlier user of the line are cleared first, because the switches below
    // only add bits.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // CLOCAL ignores the modem control lines and CREAD enables the receiver.
    t.c_cflag |= CLOCAL | CREAD;
    switch (c.BitsDados) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    default: t.c_cflag |= CS8; break;
    }
    switch (c.Paridade) {
    case parImpar: t.c_cflag |= PARENB | PARODD; break;
    case parPar: t.c_cflag |= PARENB; break;
    // With CMSPAR the parity bit is constant: PARODD makes it mark (1), and without PARODD it is
    // space (0).
    case parMarca: t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case parEspaco: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (c.BitsParada != bp1) t.c_cflag |= CSTOPB;   // 1.5 is sent as 2
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (c.Handshake == hsXonXoff) t.c_iflag |= IXON | IXOFF;
    if (c.Handshake == hsRtsCts || c.Handshake == hsDtrDsr) t.c_cflag |= CRTSCTS;
    // Both zero make a read return at once with what is there; time-outs are handled by Esperar.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &t) != 0)
        throw EPortaErro("Erro ao configurar a porta " + nome + ": " + Erro());
    return porta;
}

std::unique_ptr<TPorta> AbrirTcp(const std::string& nome, const std::string& host, const std::string& servico,
                                 int timeoutMs) {
    const net::TConexaoTCP c = net::ConectarTCP(host, servico, timeoutMs);
    // A negative descriptor means no connection, and Motivo carries the reason.
    if (c.Fd < 0) throw EPortaErro("Erro ao conectar em " + host + ":" + servico + ": " + c.Motivo);
    return std::make_unique<TPortaDescritor>(nome, c.Fd, true, false);
}

std::unique_ptr<TPorta> AbrirDispositivo(const std::string& nome, std::string caminho) {
    // Plain "USB" or "USB:" takes the first printer found; a short name such as "lp1" becomes
    // /dev/usb/lp1, and an absolute path is used as given.
    if (caminho.empty()) {
        const std::vector<std::string> achadas = ImpressorasUSB();
        if (achadas.empty()) throw EPortaErro("Nenhuma impressora USB encontrada (/dev/usb/lp*)");
        caminho = achadas.front();
    } else if (caminho.front() != '/') {
        caminho = "/dev/usb/" + caminho;
    }
    // O_CREAT and O_APPEND matter when the path is a regular file: it is created for its owner
    // alone, and new data goes to its end.
    int fd = ::open(caminho.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_APPEND | O_CREAT, 0600);
    if (fd < 0) throw EPortaErro("Erro ao abrir a porta " + nome + " (" + caminho + "): " + Erro());
    return std::make_unique<TPortaDescritor>(nome, fd, false, false);
}

struct TNomeTcp {
    std::string host, porta;
};

bool LerTcp(const std::string& nome, TNomeTcp& t) {
    // The host is a name, an IPv4 address or an IPv6 address in brackets: "tcp:[::1]:9100" gives
    // host "::1" and port "9100".
    static const std::regex tcp("^tcp:([A-Za-z0-9.\\-]+|\\[[0-9A-Fa-f:]+\\]):([0-9]{1,5})$", std::regex::icase);
    std::smatch m;
    if (!std::regex_match(nome, m, tcp)) return false;
    t.host = m[1];
    if (t.host.front() == '[') t.host = t.host.substr(1, t.host.size() - 2);
    t.porta = m[2];
    // Five digits can exceed the port range, so 70000 matches the pattern but is refused here.
    return std::stoi(t.porta) > 0 && std::stoi(t.porta) < 65536;
}

// The prefix is compared without regard to case; the rest keeps its case, as queue and file names
// need.
bool LerPrefixo(const std::string& nome, const char* prefixo, std::string& resto) {
    const size_t n = std::strlen(prefixo);
    if (nome.size() < n || ::strncasecmp(nome.c_str(), prefixo, n) != 0) return false;
    resto = nome.substr(n);
    return true;
}

// A queue name as CUPS accepts it and never an option.
bool FilaValida(const std::string& f) {
    if (f.empty() || f.front() == '-' || f.size() > 127) return false;
    // Read as unsigned, so the bytes of accented UTF-8 letters are not negative and do not fall
    // under the control character test.
    for (unsigned char c : f)
        if (c <= ' ' || c == '/' || c == '#' || c == 127) return false;
    return true;
}

bool DispositivoValido(const std::string& d) {
    // A null byte would cut the path short when it is passed on as a C string; ".." could lead out
    // of the directory put in front.
    return d.find('\0') == std::string::npos && d.find("..") == std::string::npos;
}

}  // namespace

std::vector<std::string> ImpressorasUSB() {
    std::vector<std::string> r;
    glob_t g{};
    // No match makes glob return an error code, which here simply gives an empty list.
    if (::glob("/dev/usb/lp*", 0, nullptr, &g) == 0)
        for (size_t i = 0; i < g.gl_pathc; ++i) r.emplace_back(g.gl_pathv[i]);
    ::globfree(&g);
    return r;
}

bool NomePortaValido(const std::string& nome) {
    TNomeTcp t;
    std::string resto;
    if (NumeroCom(nome) >= 1) return true;
    if (LerTcp(nome, t)) return true;
    if (LerPrefixo(nome, "RAW:", resto)) return FilaValida(resto);
    if (::strcasecmp(nome.c_str(), "USB") == 0) return true;
    if (LerPrefixo(nome, "USB:", resto)) return DispositivoValido(resto);
    return false;
}

std::unique_ptr<TPorta> AbrirPorta(const std::string& nome, const TConfigSerial& serial, int timeoutConexaoMs) {
    // Names accepted there need a matching branch below. After this check the final return is
    // reached only by plain "USB".
    if (!NomePortaValido(nome)) throw EPortaErro("Porta inválida: " + nome);
    TNomeTcp t;
    std::string resto;
    if (NumeroCom(nome) >= 1) return AbrirSerial(nome, serial);
    if (LerTcp(nome, t)) return AbrirTcp(nome, t.host, t.porta, timeoutConexaoMs);
    if (LerPrefixo(nome, "RAW:", resto)) return std::make_unique<TPortaRaw>(nome, resto);
    if (LerPrefixo(nome, "USB:", resto)) return AbrirDispositivo(nome, resto);
    return AbrirDispositivo(nome, {});
}

void DefinirCaminhosSeriais(TCaminhoSerial f) {
    std::lock_guard<std::mutex> l(Trava());
    CaminhosSeriais() = std::move(f);
}

std::string CaminhoPortaSerial(const std::string& nome) {
    const int n = NumeroCom(nome);
    if (n < 1) throw EPortaErro("Porta inválida: " + nome);
    TCaminhoSerial f;
    {
        std::lock_guard<std::mutex> l(Trava());
        // Copied so the mapping runs unlocked and may call the setters without deadlock.
        f = CaminhosSeriais();
    }
    std::string caminho = f ? f(n) : std::string();
    // An unmapped port gets the usual Linux name, which counts from zero: COM1 is /dev/ttyS0.
    if (caminho.empty()) return "/dev/ttyS" + std::to_string(n - 1);
    if (caminho.front() != '/' || !DispositivoValido(caminho))
        throw EPortaErro("Caminho inválido para a porta " + nome + ": " + caminho);
    return caminho;
}

void DefinirEnvioRaw(TEnvioRaw f) {
    std::lock_guard<std::mutex> l(Trava());
    EnvioRaw() = std::move(f);
}

void DefinirDespachante(TDespachante f) {
    std::lock_guard<std::mutex> l(Trava());
    Despachante() = std::move(f);
}

void Despachar(std::function<void()> f) {
    TDespachante d;
    {
        std::lock_guard<std::mutex> l(Trava());
        d = Despachante();
    }
    // Without a dispatcher the function runs at once on the calling thread, which may be a
    // device's worker; with one, the dispatcher decides where and when.
    if (d) d(std::move(f));
    else f();
}

bool LerModoSerial(std::string_view texto, TConfigSerial& c) {
    static const std::regex modo("^\\s*([0-9]{3,6})\\s*,\\s*([noems])\\s*,\\s*([5-8])\\s*,\\s*(1|1\\.5|2)\\s*$",
                                 std::regex::icase);
    const std::string t(texto);
    std::smatch m;
    if (!std::regex_match(t, m, modo)) return false;
    // Works on a copy, so fields the text does not mention, such as Handshake, survive, and c
    // changes only after a full match.
    TConfigSerial r = c;
    // Any number of 3 to 6 digits passes here; a rate the system has no constant for is refused
    // when the port is opened.
    r.Baud = std::stoi(m[1]);
    switch (std::tolower(static_cast<unsigned char>(m[2].str()[0]))) {
    case 'o': r.Paridade = parImpar; break;
    case 'e': r.Paridade = parPar; break;
    case 'm': r.Paridade = parMarca; break;
    case 's': r.Paridade = parEspaco; break;
    default: r.Paridade = parNenhuma; break;
    }
    r.BitsDados = std::stoi(m[3]);
    r.BitsParada = m[4] == "1" ? bp1 : m[4] == "2" ? bp2 : bp1e5;
    c = r;
    return true;
}

}  // namespace dev
