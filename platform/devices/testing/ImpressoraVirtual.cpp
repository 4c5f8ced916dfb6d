/*
 * Plays a receipt printer for tests: a thread accepts loopback connections one at a time, answers
 * status questions and turns the bytes of a job into receipts made of lines, QR codes, drawers and
 * cuts. Font, alignment, code page, the open line and the open receipt carry over from one job to
 * the next. A mutex guards the decoded data between that thread and the callers that wait for,
 * copy or save receipts. Decodificar can also be fed directly, with no server started, and a
 * decoded receipt can be drawn as a PNG.
 */
#include "platform/devices/testing/ImpressoraVirtual.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/report/Barcode.h"
#include "platform/report/Render.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

namespace dev::teste {

namespace {
// A receipt with nothing on it but blank lines (the feed after a cut).
bool Vazio(const TCupomImpresso& c) {
    for (const auto& l : c.Linhas)
        if (!l.Texto.empty()) return false;
    return c.Gavetas.empty() && c.QRCodes.empty() && c.Logos == 0 && c.Bitmaps == 0;
}
constexpr unsigned char ESC = 0x1B, GS = 0x1D, FS = 0x1C, DLE = 0x10, EOT = 0x04, ENQ = 0x05, LF = 0x0A,
                        CR = 0x0D, FF = 0x0C, SI = 0x0F, DC2 = 0x12;

// The low byte comes first, and the casts stop a byte of 0x80 or more from being sign-extended.
// The bytes 0E 01 give 14 + 256 = 270.
size_t Le16(const std::string& b, size_t p) {
    return static_cast<unsigned char>(b[p]) | static_cast<size_t>(static_cast<unsigned char>(b[p + 1])) << 8;
}
}  // namespace

std::string TCupomImpresso::Texto() const {
    std::string t;
    for (size_t i = 0; i < Linhas.size(); ++i) {
        if (i) t += '\n';
        t += Linhas[i].Texto;
    }
    return t;
}

TImpressoraVirtual::TImpressoraVirtual(int modelo, int colunas) : modelo_(modelo), colunas_(colunas) {}

TImpressoraVirtual::~TImpressoraVirtual() { Parar(); }

void TImpressoraVirtual::Iniciar() {
    servidor_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int um = 1;
    ::setsockopt(servidor_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    // The port number is left at 0, so the system picks a free one, which getsockname reads back
    // for NomePorta. Listening starts before the thread does, so a client may connect as soon as
    // Iniciar returns.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(servidor_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(servidor_, 8) != 0)
        throw std::runtime_error("impressora virtual: bind/listen");
    socklen_t n = sizeof a;
    ::getsockname(servidor_, reinterpret_cast<sockaddr*>(&a), &n);
    porta_ = ntohs(a.sin_port);
    parar_ = false;
    thread_ = std::thread([this] { Atender(); });
}

void TImpressoraVirtual::Parar() {
    parar_ = true;
    // The thread is joined before the socket closes, as it still polls that descriptor. A second
    // call does nothing more: the thread is no longer joinable and servidor_ is -1.
    if (thread_.joinable()) thread_.join();
    if (servidor_ >= 0) ::close(servidor_);
    servidor_ = -1;
}

void TImpressoraVirtual::Recusar() {
    Parar();   // the port stays closed: connections are refused
}

std::string TImpressoraVirtual::NomePorta() const { return "tcp:127.0.0.1:" + std::to_string(porta_); }

void TImpressoraVirtual::Atender() {
    while (!parar_) {
        pollfd p{servidor_, POLLIN, 0};
        // The 50 ms limit lets the loop notice parar_ while no client comes.
        if (::poll(&p, 1, 50) <= 0) continue;
        int c = ::accept4(servidor_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) continue;
        std::string job;
        for (;;) {
            pollfd q{c, POLLIN, 0};
            int r = ::poll(&q, 1, 2000);
            if (r <= 0) break;
            char b[4096];
            ssize_t n = ::read(c, b, sizeof b);
            if (n <= 0) break;
            job.append(b, static_cast<size_t>(n));
            // A status request on its own is answered at once.
            const bool epson = modelo_ == 1;
            if (epson && job.size() == 3 && static_cast<unsigned char>(job[0]) == DLE &&
                static_cast<unsigned char>(job[1]) == EOT) {
                // The third byte selects which of the three status bytes goes back. Clearing job
                // afterwards keeps the question out of the receipts and out of BytesRecebidos.
                const int k = job[2];
                const unsigned char s = k == 1 ? StatusImpressora : k == 2 ? StatusOffline : StatusPapel;
                if (ResponderStatus) ::send(c, &s, 1, MSG_NOSIGNAL);
                job.clear();
            } else if (!epson && job.size() == 1 && static_cast<unsigned char>(job[0]) == ENQ) {
                if (ResponderStatus) ::send(c, &StatusEnq, 1, MSG_NOSIGNAL);
                job.clear();
            }
        }
        ::close(c);
        // Decoding starts after the connection is closed, so a client can finish before its
        // receipt exists; EsperarCupons bridges that gap.
        if (!job.empty()) Decodificar(job);
    }
}

void TImpressoraVirtual::Decodificar(const std::string& b) {
    // The lock covers the whole job, so a waiting caller sees either none or all of it.
    std::lock_guard<std::mutex> l(m_);
    bytes_ += b;
    auto fimLinha = [&] {
        // An empty line had no first character to fix its alignment and page mode, so it takes the
        // current ones; a line with text keeps those of its start.
        if (linha_.Texto.empty()) {
            linha_.Alinhamento = alinhamento_;
            linha_.ModoPagina = modoPagina_;
        }
        atual_.Linhas.push_back(linha_);
        linha_ = {};
    };
    // A line longer than the font's columns goes on in the next line, as the
    // printer's head does.
    auto colunas = [&] {
        // From 48 columns: condensed 64, expanded 24, both together 32.
        const int base = condensado_ ? colunas_ * 4 / 3 : colunas_;
        return expandido_ ? base / 2 : base;
    };
    auto texto = [&](char ch) {
        // Wrapping waits for the next character, so a line that fills the width exactly and then
        // gets its line feed leaves no extra empty line.
        if (rtl::Length(linha_.Texto) >= colunas()) fimLinha();
        if (linha_.Texto.empty()) {
            linha_.Alinhamento = alinhamento_;
            linha_.ModoPagina = modoPagina_;
        }
        // The flags add up over the line: a single bold character marks the whole line bold.
        linha_.Negrito |= negrito_;
        linha_.Condensado |= condensado_;
        linha_.Expandido |= expandido_;
        const std::string um(1, ch);
        rtl::TEncoding enc = codepage_ == 2 ? rtl::TEncoding::CP850
                             : codepage_ == 16 ? rtl::TEncoding::Windows1252
                                               : rtl::TEncoding::ISO8859_1;
        linha_.Texto += static_cast<unsigned char>(ch) < 0x80 ? um : rtl::ToUtf8(um, enc);
    };
    auto corte = [&] {
        if (!linha_.Texto.empty()) fimLinha();
        atual_.Cortado = true;
        cupons_.push_back(atual_);
        atual_ = {};
    };
    auto qr = [&](std::string dados) {
        if (!linha_.Texto.empty()) fimLinha();
        // The position is the number of lines finished so far: a code that follows two lines
        // stores 2, and the drawing puts it before the line of index 2.
        atual_.LinhaQRCodes.push_back(atual_.Linhas.size());
        atual_.QRCodes.push_back(std::move(dados));
    };
    const bool epson = modelo_ == 1;
    size_t i = 0;
    // Gives -1 past the end, which equals no byte value, so looking ahead for the next byte of a
    // command needs no separate length check.
    auto at = [&](size_t k) -> int { return k < b.size() ? static_cast<unsigned char>(b[k]) : -1; };
    while (i < b.size()) {
        const int c = at(i);
        if (modelo_ == 0) {
            if (c == LF) fimLinha();
            else if (c != CR) texto(static_cast<char>(c));
            ++i;
            continue;
        }
        if (c == LF) {
            fimLinha();
            ++i;
        } else if (c == CR) {
            ++i;
        } else if (c == FF) {
            if (!linha_.Texto.empty()) fimLinha();
            modoPagina_ = false;
            ++i;
        } else if (c == SI && !epson) {
            condensado_ = true;
            ++i;
        } else if (c == DC2 && !epson) {
            condensado_ = false;
            ++i;
        } else if (c == DLE && at(i + 1) == EOT) {
            i += 3;
        } else if (c == ESC) {
            const int k = at(i + 1);
            // A case has to advance by the full length of its command, or the parameters would
            // print as text. ESC E shows why the model matters: 1B 45 01 is three bytes on Epson,
            // while on Bematech 1B 45 is complete and the next byte is text.
            switch (k) {
            case '@': negrito_ = condensado_ = expandido_ = modoPagina_ = false; alinhamento_ = 0; codepage_ = 0; i += 2; break;
            case 't': codepage_ = at(i + 2); i += 3; break;
            case '3': i += 3; break;
            case '2': i += 2; break;
            case 'a': alinhamento_ = at(i + 2); i += 3; break;
            case 'j': alinhamento_ = at(i + 2); i += 3; break;
            case 'E':
                if (epson) { negrito_ = at(i + 2) != 0; i += 3; }
                else { negrito_ = true; i += 2; }
                break;
            case 'F': negrito_ = false; i += 2; break;
            case 'M': condensado_ = at(i + 2) == 1; i += 3; break;
            // All three attributes are set at once: 0x09 turns condensed and bold on and expanded
            // off.
            case '!': condensado_ = (at(i + 2) & 1) != 0; negrito_ = (at(i + 2) & 8) != 0; expandido_ = (at(i + 2) & 0x20) != 0; i += 3; break;
            case 'W':
                if (epson) {
                    // Four 16-bit values make the command 10 bytes long. The direction arrives
                    // separately by ESC T and is appended to the latest region, so 0,0,270,300
                    // becomes 0,0,270,300,0.
                    atual_.Regioes.push_back(std::to_string(Le16(b, i + 2)) + "," + std::to_string(Le16(b, i + 4)) + "," +
                                             std::to_string(Le16(b, i + 6)) + "," + std::to_string(Le16(b, i + 8)));
                    i += 10;
                } else {
                    expandido_ = at(i + 2) == 1;
                    i += 3;
                }
                break;
            case 'T': if (!atual_.Regioes.empty()) atual_.Regioes.back() += "," + std::to_string(at(i + 2)); i += 3; break;
            case 'L': modoPagina_ = true; i += 2; break;
            case 'm': case 'w': corte(); i += 2; break;
            case 'p':
                if (modelo_ == 3) { atual_.Gavetas.push_back(1); i += 2; }
                else { atual_.Gavetas.push_back(at(i + 2) == 1 ? 2 : 1); i += 5; }
                break;
            case 'v': atual_.Gavetas.push_back(1); i += 3; break;
            case 0x80: atual_.Gavetas.push_back(2); i += 3; break;
            case 0x81: {   // Daruma QR: length (width, level, data), width, level, data
                // In 1B 81 04 00 04 4C 41 42 the length n is 4, so the content is the 2 bytes from
                // i + 6 and the command is 8 bytes long.
                const size_t n = Le16(b, i + 2);
                qr(b.substr(i + 6, n - 2));
                i += 4 + n;
                break;
            }
            default: i += 2; break;
            }
        } else if (c == GS) {
            const int k = at(i + 1);
            if (k == '!') {
                expandido_ = (at(i + 2) & 0xF0) != 0;
                i += 3;
            } else if (k == 'V') {
                corte();
                i += 3;
            } else if (k == '$') {
                i += 4;
            } else if (k == '(' && at(i + 2) == 'k') {
                // n counts the bytes after the length field: 05 00 31 50 30 41 42 has three of
                // command and two of content, "AB". The code is recorded when its data is stored
                // (function P); the settings and print functions are just stepped over.
                const size_t n = Le16(b, i + 3);
                if (at(i + 5) == '1' && at(i + 6) == 'P') qr(b.substr(i + 8, n - 3));
                i += 5 + n;
            } else if (k == 'k' && at(i + 2) == 'Q') {   // Bematech QR
                const size_t n = Le16(b, i + 7);
                qr(b.substr(i + 9, n));
                i += 9 + n;
            } else if (k == 'v' && at(i + 2) == '0') {
                // The image is x bytes by y rows after an 8-byte header. It is counted and stepped
                // over, as its data would otherwise be read as text and commands.
                const size_t x = Le16(b, i + 4), y = Le16(b, i + 6);
                ++atual_.Bitmaps;
                i += 8 + x * y;
            } else {
                i += 2;
            }
        } else if (c == FS && at(i + 1) == 'p') {
            ++atual_.Logos;
            i += 4;
        } else {
            texto(static_cast<char>(c));
            ++i;
        }
    }
}

bool TImpressoraVirtual::EsperarCupons(size_t n, int timeoutMs) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < limite) {
        {
            std::lock_guard<std::mutex> l(m_);
            // An uncut receipt counts as one, but blank lines fed after a cut do not.
            size_t k = cupons_.size() + (Vazio(atual_) && linha_.Texto.empty() ? 0 : 1);
            if (k >= n) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool TImpressoraVirtual::EsperarGaveta(int timeoutMs) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < limite) {
        // Cupons takes the lock itself and the mutex is not recursive, so this loop must not hold
        // it.
        for (const auto& c : Cupons())
            if (!c.Gavetas.empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::vector<TCupomImpresso> TImpressoraVirtual::Cupons() const {
    std::lock_guard<std::mutex> l(m_);
    auto r = cupons_;
    TCupomImpresso resto = atual_;
    if (!linha_.Texto.empty()) resto.Linhas.push_back(linha_);
    if (!Vazio(resto)) r.push_back(resto);
    return r;
}

std::string TImpressoraVirtual::BytesRecebidos() const {
    std::lock_guard<std::mutex> l(m_);
    return bytes_;
}

void TImpressoraVirtual::Limpar() {
    std::lock_guard<std::mutex> l(m_);
    bytes_.clear();
    cupons_.clear();
    // The font, alignment and code page stay as the last job left them; the receipts and bytes are
    // what is emptied.
    atual_ = {};
    linha_ = {};
}

std::string DesenharCupomPng(const TCupomImpresso& cupom, int colunas) {
    report::TPage p;
    p.Width = 80;
    const double util = 72, margem = 4;
    // For 48 columns this gives 1.5 mm a character, a font of about 7.1 points and 3.15 mm a line.
    const double passo = util / colunas;                 // mm per character of the normal font
    const double pontos = passo / 0.6 / 25.4 * 72;       // a monospaced glyph is 0.6 em wide
    const double alturaLinha = passo * 2.1;
    double y = 4;
    auto desenharQR = [&](size_t k) {
        report::TPrimitive b;
        b.kind = report::TPrimitive::Kind::Barcode;
        b.Barcode = report::TBarcodeType::QRCode;
        const auto m = report::EncodeQR(cupom.QRCodes[k]);
        b.Modules = m.Modules;
        b.Columns = m.Size;
        // The 36 mm square is centred on the 80 mm page, (80 - 36) / 2 = 22, and the 40 mm step
        // below leaves 2 mm above and under it.
        b.W = b.H = 36;
        b.X = 22;
        b.Y = y + 2;
        p.Items.push_back(b);
        y += 40;
    };
    size_t qr = 0;
    for (size_t n = 0; n < cupom.Linhas.size(); ++n) {
        // Codes recorded at or before this line's index are drawn ahead of it; those that follow
        // the last line are left to the loop after this one.
        while (qr < cupom.QRCodes.size() && qr < cupom.LinhaQRCodes.size() && cupom.LinhaQRCodes[qr] <= n)
            desenharQR(qr++);
        const auto& l = cupom.Linhas[n];
        report::TPrimitive t;
        t.kind = report::TPrimitive::Kind::Text;
        t.Font.Family = "DejaVu Sans Mono";
        // The factors keep a full line within the 72 mm: 64 condensed characters take 64 x 1.5 x
        // 0.72, about 69 mm, and 24 expanded ones 24 x 1.5 x 1.95, about 70 mm.
        t.Font.Size = pontos * (l.Expandido ? (l.Condensado ? 1.44 : 1.95) : l.Condensado ? 0.72 : 1.0);
        t.Font.Bold = l.Negrito;
        t.X = margem;
        t.W = util + 2;
        t.Y = y;
        t.H = alturaLinha * (l.Expandido ? 2 : 1);
        t.Text = l.Texto;
        t.Align = l.Alinhamento == 1 ? report::TAlign::Center : l.Alinhamento == 2 ? report::TAlign::Right
                                                                                 : report::TAlign::Left;
        if (!l.Texto.empty()) p.Items.push_back(t);
        y += t.H;
    }
    while (qr < cupom.QRCodes.size()) desenharQR(qr++);
    p.Height = y + 6;
    return report::RenderPng(p, 203);
}

void TImpressoraVirtual::SalvarCupons(const std::string& pasta, const std::string& prefixo) const {
    std::filesystem::create_directories(pasta);
    int n = 0;
    // Files are numbered from 1 in print order, with an uncut receipt last; the prefix "qrcode"
    // gives qrcode-1.txt and qrcode-1.png.
    for (const auto& c : Cupons()) {
        ++n;
        const std::string base = pasta + "/" + prefixo + "-" + std::to_string(n);
        rtl::WriteFileBytes(base + ".txt", c.Texto() + "\n", true);
        rtl::WriteFileBytes(base + ".png", DesenharCupomPng(c, colunas_), true);
    }
    // The byte stream as the printer received it.
    rtl::WriteFileBytes(pasta + "/" + prefixo + ".bin", BytesRecebidos(), true);
}

std::string PastaSaidaTeste(const std::string& sub) { return rtl::teste::PastaAmostras(sub); }

}  // namespace dev::teste
