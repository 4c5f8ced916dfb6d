/*
 * Turns text with receipt markup into the bytes one printer model expects, sends them through a
 * port from AbrirPorta, and reads back the printer's status. Imprimir empties Buffer, has
 * TDecodificador translate the joined lines, puts a reset ahead of each copy and passes the whole
 * stream to Enviar. The dialects differ through the table Comandos picks, plus branches on the
 * model for QR codes, the drawer and status queries. Enviar and LerStatusImpressora open their own
 * port for each call, so no connection outlives a call; what lasts between calls is the model, the
 * settings and the lines waiting in Buffer. Two free functions lay out columns and wrap text while
 * leaving markup out of the width.
 */
#include "platform/devices/PosPrinter.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "platform/report/Barcode.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace dev {

namespace {

constexpr char ESC = 0x1B, GS = 0x1D, FS = 0x1C, DLE = 0x10, EOT = 0x04, ENQ = 0x05, LF = 0x0A, FF = 0x0C,
               SI = 0x0F, DC2 = 0x12;

// Builds the string byte by byte, so a zero parameter stays inside it; a C string literal handed
// to std::string would end at the first zero. Taking ints also admits values above 127, such as
// 0x81, without a narrowing error.
std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// The commands of one model where the models differ.
struct TComandos {
    // FonteNormal ends bold, condensed and expanded in one go and is what "</fn>" sends.
    std::string NegritoOn, NegritoOff, CondOn, CondOff, ExpOn, ExpOff, FonteNormal;
    // The index is also the alignment code in the command's last byte, so the order must stay 0,
    // 1, 2.
    std::string Alinhar[3];   // left, centre, right
    std::string CorteParcial, CorteTotal;
    // Decides whether <mp> and <mp_regiao> produce anything for the dialect, and whether
    // TagsNaoSuportadas lists <mp>.
    bool ModoPagina = false;
};

// The tables are static because TDecodificador keeps a reference to the one it is given. The text
// model also lands on the default table; Cmd is what keeps these commands out of its output.
const TComandos& Comandos(TREZoPosPrinterModelo m) {
    static const TComandos epson{B({ESC, 'E', 1}), B({ESC, 'E', 0}), B({ESC, 'M', 1}), B({ESC, 'M', 0}),
                                 B({GS, '!', 0x10}), B({GS, '!', 0}), B({ESC, '!', 0, GS, '!', 0}),
                                 {B({ESC, 'a', 0}), B({ESC, 'a', 1}), B({ESC, 'a', 2})},
                                 B({GS, 'V', 1}), B({GS, 'V', 0}), true};
    // The Bematech and Daruma dialects: condensed by SI / DC2, expanded by
    // ESC W, bold off by ESC F, cuts by ESC m / ESC w; Daruma aligns by ESC j.
    static const TComandos bematech{B({ESC, 'E'}), B({ESC, 'F'}), B({SI}), B({DC2}), B({ESC, 'W', 1}),
                                    B({ESC, 'W', 0}), B({DC2, ESC, 'W', 0, ESC, 'F'}),
                                    {B({ESC, 'a', 0}), B({ESC, 'a', 1}), B({ESC, 'a', 2})},
                                    B({ESC, 'm'}), B({ESC, 'w'}), false};
    // Both cut entries hold the same bytes, so "</corte_total>" and "</corte_parcial>" give the
    // same cut in this dialect.
    static const TComandos daruma{B({ESC, 'E'}), B({ESC, 'F'}), B({SI}), B({DC2}), B({ESC, 'W', 1}),
                                  B({ESC, 'W', 0}), B({DC2, ESC, 'W', 0, ESC, 'F'}),
                                  {B({ESC, 'j', 0}), B({ESC, 'j', 1}), B({ESC, 'j', 2})},
                                  B({ESC, 'm'}), B({ESC, 'm'}), false};
    switch (m) {
    case ppEscBematech: return bematech;
    case ppEscDaruma: return daruma;
    default: return epson;
    }
}

// Low byte first, the order the length and size fields of the commands use: 300 is 0x012C and
// gives 2C 01.
std::string Le16(size_t n) { return B({static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF)}); }

// Parses as std::stoi does, so leading digits are enough ("12abc" gives 12). Text with no number
// in front, or a number too big for int, raises inside and comes back as padrao, which keeps a
// mistyped tag value from stopping a print.
int Inteiro(std::string_view s, int padrao) {
    try {
        return std::stoi(std::string(rtl::Trim(s)));
    } catch (...) {
        return padrao;
    }
}

// A 1-bit BMP as raster rows (1 = black), width rounded up to bytes.
struct TRaster {
    // dados holds larguraBytes * altura bytes, top row first, without the padding a BMP row
    // carries.
    int larguraBytes = 0, altura = 0;
    std::string dados;
};

// Little-endian read at offset p; the caller must have checked that p + 3 lies inside s. The casts
// through unsigned char stop a byte above 127 from sign-extending over the higher ones.
uint32_t U32(const std::string& s, size_t p) {
    return static_cast<uint32_t>(static_cast<unsigned char>(s[p])) |
           static_cast<uint32_t>(static_cast<unsigned char>(s[p + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[p + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[p + 3])) << 24;
}

// Accepts an image of one bit per pixel, up to 4096 by 4096. The checks all come before r is
// touched, so a false result leaves r as it was.
bool LerBMP(const std::string& arquivo, TRaster& r) {
    std::ifstream f(arquivo, std::ios::binary);
    if (!f) return false;
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // 62 bytes are the 14-byte file header, the 40-byte info header and two palette entries of 4
    // bytes; the fixed offsets read below, up to 54, rely on this check.
    if (s.size() < 62 || s[0] != 'B' || s[1] != 'M') return false;
    const uint32_t inicio = U32(s, 10);
    const int32_t largura = static_cast<int32_t>(U32(s, 18));
    const int32_t alturaBruta = static_cast<int32_t>(U32(s, 22));
    const int bits = static_cast<unsigned char>(s[28]) | static_cast<unsigned char>(s[29]) << 8;
    if (bits != 1 || largura <= 0 || largura > 4096 || alturaBruta == 0 || std::abs(alturaBruta) > 4096) return false;
    const int altura = std::abs(alturaBruta);
    // BMP rows are padded to a multiple of 4 bytes. A width of 100 pixels gives (131 / 32) * 4 =
    // 16 bytes per row in the file, while the raster needs only (100 + 7) / 8 = 13.
    const size_t passo = ((static_cast<size_t>(largura) + 31) / 32) * 4;
    // Makes sure the last row lies inside the file, so the copy loop can index s without further
    // checks.
    if (inicio + passo * static_cast<size_t>(altura) > s.size()) return false;
    // Palette entry 0 dark: bit 0 is black.
    const bool zeroEscuro = static_cast<unsigned char>(s[54]) < 128;
    r.larguraBytes = (largura + 7) / 8;
    r.altura = altura;
    r.dados.clear();
    for (int y = 0; y < altura; ++y) {
        // A positive height means the file stores the bottom row first, so rows are taken in
        // reverse; a negative height means they already run from the top.
        const int linha = alturaBruta > 0 ? altura - 1 - y : y;
        const size_t p = inicio + passo * static_cast<size_t>(linha);
        for (int x = 0; x < r.larguraBytes; ++x) {
            unsigned char b = static_cast<unsigned char>(s[p + static_cast<size_t>(x)]);
            if (zeroEscuro) b = static_cast<unsigned char>(~b);
            // Clears the unused low bits of the last byte, which the inversion above may have
            // turned black. With 100 pixels, 100 % 8 = 4 and the mask keeps the upper 4 bits;
            // without it a dark strip could print at the right edge.
            if (x == r.larguraBytes - 1 && largura % 8)
                b = static_cast<unsigned char>(b & (0xFF << (8 - largura % 8)));
            r.dados.push_back(static_cast<char>(b));
        }
    }
    return true;
}

// The decoder's state while it walks the markup.
class TDecodificador {
public:
    // With tags false, '<' is ordinary text, though '\r' is still dropped and the text still
    // converted. The printer object is held by reference and must outlive the decoder.
    TDecodificador(const TREZoPosPrinter& p, TREZoPosPrinterModelo m, bool codificar, bool tags = true)
        : p_(p), m_(m), c_(Comandos(m)), codificar_(codificar), tags_(tags) {}

    // Walks the text once: a recognised tag moves i past itself inside Tag, and the rest goes out
    // in runs up to the next '<' or '\r'. Output gathers in out_ and the style flags persist, so
    // one decoder serves one text.
    std::string Decodificar(std::string_view t) {
        size_t i = 0;
        while (i < t.size()) {
            if (tags_ && t[i] == '<') {
                const size_t fim = t.find('>', i);
                if (fim != std::string_view::npos && Tag(t, i, fim)) continue;
            }
            if (t[i] == '\r') {
                ++i;
                continue;
            }
            // The search starts at i + 1, so a '<' that opened no known tag is printed as text and
            // the loop still advances.
            const size_t prox = t.find_first_of(tags_ ? "<\r" : "\r", i + 1);
            Texto(t.substr(i, prox == std::string_view::npos ? std::string_view::npos : prox - i));
            i = prox == std::string_view::npos ? t.size() : prox;
        }
        return out_;
    }

private:
    // Two overloads share this name: without arguments it asks whether the model is plain text,
    // with a string it appends that string to the output.
    bool Texto() const { return m_ == ppTexto; }

    void Texto(std::string_view s) {
        if (!codificar_) {
            out_ += s;
            return;
        }
        // Text arrives as UTF-8 and is converted to the page that Zerar selects on the printer;
        // the two must agree or accented letters print wrong. Other settings fall back to ASCII,
        // with characters that do not fit transliterated.
        switch (p_.PaginaDeCodigo) {
        case pc850: out_ += rtl::FromUtf8(s, rtl::TEncoding::CP850, rtl::Unmappable::Translit); break;
        case pc1252: out_ += rtl::FromUtf8(s, rtl::TEncoding::Windows1252, rtl::Unmappable::Translit); break;
        default: out_ += rtl::FromUtf8(s, rtl::TEncoding::ASCII, rtl::Unmappable::Translit); break;
        }
    }

    // Printer commands go through here so that the text model drops them, while line feeds and
    // rules that must appear in its output are added to out_ directly.
    void Cmd(const std::string& bytes) {
        if (!Texto()) out_ += bytes;
    }

    // Expanded is tested first, so it decides the width when condensed is on as well.
    int ColunasAtuais() const {
        if (expandido_) return p_.ColunasFonteExpandida();
        if (condensado_) return p_.ColunasFonteCondensada();
        return p_.ColunasFonteNormal;
    }

    // The rule fills the line in the style now in force, so the style flags must follow the
    // commands sent, or it would wrap or fall short.
    void Linha(char ch) {
        out_ += std::string(static_cast<size_t>(ColunasAtuais()), ch);
        out_ += LF;
    }

    // ESC @ puts the printer back to its defaults, code page and line spacing included, so those
    // two must be sent after it. The QR settings of the decoder are not reset.
    void Zerar() {
        negrito_ = condensado_ = expandido_ = false;
        if (Texto()) return;
        out_ += B({ESC, '@'});
        if (p_.PaginaDeCodigo == pc850) out_ += B({ESC, 't', 2});
        if (p_.PaginaDeCodigo == pc1252) out_ += B({ESC, 't', 16});
        // The spacing travels as one byte, hence the limit of 255; zero or less leaves the
        // printer's own default.
        if (p_.EspacoEntreLinhas > 0) out_ += B({ESC, '3', std::min(p_.EspacoEntreLinhas, 255)});
    }

    // Width and level are clamped here, at the point of use, because the tags store whatever
    // number they were given. The data goes out as received, without the code page conversion of
    // ordinary text.
    void QRCode(const std::string& dados) {
        if (Texto() || dados.empty()) return;
        const int largura = std::clamp(qrLargura_, 1, 16);
        const int nivel = std::clamp(qrNivel_, 0, 3);
        if (m_ == ppEscBematech) {
            out_ += B({GS, 'k', 'Q', nivel, largura, 0, 1}) + Le16(dados.size()) + dados;
        } else if (m_ == ppEscDaruma) {
            static const char niveis[] = {'L', 'M', 'Q', 'H'};
            // The length also counts the width and level bytes that precede the data, hence the +
            // 2.
            out_ += B({ESC, 0x81}) + Le16(dados.size() + 2) + static_cast<char>(largura) + niveis[nivel] + dados;
        } else {
            // The order matters: model, module size and error correction are set first, then the
            // data is stored, and the last command prints what was stored.
            out_ += B({GS, '(', 'k', 4, 0, '1', 'A', qrTipo_ == 1 ? '1' : '2', 0});
            out_ += B({GS, '(', 'k', 3, 0, '1', 'C', largura});
            out_ += B({GS, '(', 'k', 3, 0, '1', 'E', '0' + nivel});
            // The length covers the three bytes '1', 'P', '0' as well: 20 bytes of data are
            // announced as 23, sent as 17 00.
            out_ += B({GS, '(', 'k'}) + Le16(dados.size() + 3) + B({'1', 'P', '0'}) + dados;
            out_ += B({GS, '(', 'k', 3, 0, '1', 'Q', '0'});
        }
    }

    void Bitmap(const std::string& arquivo) {
        TRaster r;
        // A file that cannot be read or is not a 1-bit BMP is skipped in silence, and the rest of
        // the receipt still prints.
        if (Texto() || !LerBMP(rtl::Trim(arquivo), r)) return;
        // The header gives the width in bytes but the height in dots, then the rows follow,
        // exactly larguraBytes * altura bytes.
        out_ += B({GS, 'v', '0', 0}) + Le16(static_cast<size_t>(r.larguraBytes)) + Le16(static_cast<size_t>(r.altura)) +
                r.dados;
    }

    void Regiao(std::string_view conteudo) {
        if (!c_.ModoPagina) return;
        // Expects left, top, width, height and direction, the order ConfigurarRegiaoModoPagina
        // writes. Any other number of fields drops the tag; a field that is no number counts as 0.
        auto v = rtl::SplitString(conteudo, ",");
        if (v.size() != 5) return;
        const int e = Inteiro(v[0], 0), t = Inteiro(v[1], 0), l = Inteiro(v[2], 0), a = Inteiro(v[3], 0),
                  d = Inteiro(v[4], 0);
        out_ += B({ESC, 'W'}) + Le16(static_cast<size_t>(std::max(e, 0))) + Le16(static_cast<size_t>(std::max(t, 0))) +
                Le16(static_cast<size_t>(std::max(l, 0))) + Le16(static_cast<size_t>(std::max(a, 0)));
        out_ += B({ESC, 'T', std::clamp(d, 0, 3)});
        out_ += B({GS, '$', 0, 0});
    }

    // Handles the tag at t[i..fim]; false when it is no tag of ours.
    bool Tag(std::string_view t, size_t& i, size_t fim) {
        // On success i is moved past what was consumed; on false it is untouched, and Decodificar
        // prints the '<' as text. Names are compared in lower case.
        std::string nome = rtl::LowerCase(t.substr(i + 1, fim - i - 1));
        const bool fecha = !nome.empty() && nome.front() == '/';
        const std::string base = fecha ? nome.substr(1) : nome;
        static const std::vector<std::string> conteudo{"qrcode", "qrcode_tipo", "qrcode_error", "qrcode_largura",
                                                       "bmp", "mp_regiao"};
        // These tags own the text up to their closing tag, which is taken whole and not decoded as
        // markup. The QR settings last until changed, so they must come before the <qrcode> they
        // are meant for.
        if (!fecha && std::find(conteudo.begin(), conteudo.end(), base) != conteudo.end()) {
            const std::string fechamento = "</" + base + ">";
            size_t f = t.find(fechamento, fim + 1);
            if (f == std::string_view::npos) {
                // An unclosed content tag: its content runs to the end.
                f = t.size();
            }
            const std::string dentro(t.substr(fim + 1, f - fim - 1));
            // For an unclosed tag f is already the end of the text, so adding the closing tag's
            // length would overshoot without the min.
            i = std::min(t.size(), f + fechamento.size());
            if (base == "qrcode") QRCode(dentro);
            else if (base == "qrcode_tipo") qrTipo_ = Inteiro(dentro, 2);
            else if (base == "qrcode_error") qrNivel_ = Inteiro(dentro, 0);
            else if (base == "qrcode_largura") qrLargura_ = Inteiro(dentro, 4);
            else if (base == "bmp") Bitmap(dentro);
            else Regiao(dentro);
            return true;
        }
        if (base == "c") {
            // The flag changes together with the command because ColunasAtuais relies on it for
            // the width of a rule.
            condensado_ = !fecha;
            Cmd(fecha ? c_.CondOff : c_.CondOn);
        } else if (base == "n") {
            negrito_ = !fecha;
            Cmd(fecha ? c_.NegritoOff : c_.NegritoOn);
        } else if (base == "e") {
            expandido_ = !fecha;
            Cmd(fecha ? c_.ExpOff : c_.ExpOn);
        } else if (base == "ce") {
            // Alignment keeps no state here: the opening and closing spellings send the same
            // command, and it holds until another alignment or a reset.
            Cmd(c_.Alinhar[1]);
        } else if (base == "ae") {
            Cmd(c_.Alinhar[0]);
        } else if (base == "ad") {
            Cmd(c_.Alinhar[2]);
        } else if (fecha && base == "fn") {
            negrito_ = condensado_ = expandido_ = false;
            Cmd(c_.FonteNormal);
        } else if (fecha && base == "zera") {
            Zerar();
        } else if (fecha && base == "lf") {
            out_ += LF;
        } else if (fecha && base == "linha_simples") {
            Linha('-');
        } else if (fecha && base == "linha_dupla") {
            Linha('=');
        } else if (fecha && (base == "corte" || base == "corte_parcial" || base == "corte_total")) {
            // CortaPapel governs only the plain "</corte>": when it is off, the receipt is just
            // fed. The explicit partial and total forms send their cut regardless.
            if (base == "corte" && !p_.CortaPapel) {
                out_ += std::string(static_cast<size_t>(std::max(p_.LinhasEntreCupons, 0)), LF);
            } else {
                // The cutter sits above the print head: feed the receipt past it.
                Cmd(std::string(static_cast<size_t>(std::max(p_.LinhasEntreCupons, 0)), LF) +
                    (base == "corte_total" ? c_.CorteTotal : c_.CorteParcial));
            }
        } else if (fecha && base == "pular_linhas") {
            out_ += std::string(static_cast<size_t>(std::max(p_.LinhasEntreCupons, 0)), LF);
        } else if (fecha && base == "abre_gaveta") {
            Cmd(ComandoGaveta(m_, 1, p_.ConfigGaveta));
        } else if (fecha && base == "logo") {
            Cmd(B({FS, 'p', 1, 0}));
        } else if (base == "mp") {
            // The opening tag enters page mode and the closing one sends FF, which prints the page
            // and returns to standard mode. In dialects without page mode both are swallowed, not
            // printed as text.
            if (c_.ModoPagina) Cmd(fecha ? B({FF}) : B({ESC, 'L'}));
        } else {
            return false;
        }
        i = fim + 1;
        return true;
    }

public:
    // Static so that AbrirGaveta can use it without a decoder. Pulse times are clamped to 1..255
    // to fit a byte. Only the default dialect uses both times; Bematech takes the on time, and
    // Daruma neither the times nor the drawer number.
    static std::string ComandoGaveta(TREZoPosPrinterModelo m, int numero, const TREZoConfigGaveta& g) {
        const int on = std::clamp(g.TempoON, 1, 255), off = std::clamp(g.TempoOFF, 1, 255);
        switch (m) {
        case ppEscBematech: return numero == 2 ? B({ESC, 0x80, on}) : B({ESC, 'v', on});
        case ppEscDaruma: return B({ESC, 'p'});
        default: return B({ESC, 'p', numero == 2 ? 1 : 0, on, off});
        }
    }

private:
    const TREZoPosPrinter& p_;
    TREZoPosPrinterModelo m_;
    const TComandos& c_;
    bool codificar_, tags_;
    bool negrito_ = false, condensado_ = false, expandido_ = false;
    // Used when the text carries no QR setting tags: model 2, lowest correction level, modules 4
    // wide.
    int qrTipo_ = 2, qrNivel_ = 0, qrLargura_ = 4;
    std::string out_;
};

// Characters of a text that print, known tags left out.
int Visiveis(std::string_view s) {
    int n = 0;
    size_t i = 0;
    // Counting is done on code points, so an accented letter of two UTF-8 bytes takes one column.
    const auto u = rtl::ToUtf32(s);
    while (i < u.size()) {
        if (u[i] == U'<') {
            size_t f = i + 1;
            while (f < u.size() && (u[f] == U'/' || u[f] == U'_' || (u[f] >= U'a' && u[f] <= U'z'))) ++f;
            // A tag is recognised by shape alone: lower-case letters, '_' and '/' between angle
            // brackets, at least one of them. "<n>Total</n>" counts 5, while "<>" or "a < b"
            // counts in full. QuebrarLinhas repeats this test and the two must stay alike.
            if (f < u.size() && u[f] == U'>' && f > i + 1) {
                i = f + 1;
                continue;
            }
        }
        ++n;
        ++i;
    }
    return n;
}

}  // namespace

TREZoPosPrinter::TREZoPosPrinter() = default;
TREZoPosPrinter::~TREZoPosPrinter() = default;

void TREZoPosPrinter::SetModelo(TREZoPosPrinterModelo m) {
    if (m < ppTexto || m > ppEscDaruma) throw EPosPrinterErro("Modelo de impressora inválido: " + std::to_string(m));
    modelo_ = m;
}

std::string TREZoPosPrinter::TagsNaoSuportadas() const {
    if (modelo_ == ppTexto) return "<mp>,<qrcode>,<bmp>,</logo>,</corte>";
    if (!Comandos(modelo_).ModoPagina) return "<mp>";
    return {};
}

// Only checks the name and sets the flag; the port itself is opened later, by Enviar or
// LerStatusImpressora, so an unreachable printer does not show here.
void TREZoPosPrinter::Ativar() {
    if (rtl::Trim(Porta).empty()) throw EPosPrinterErro("Porta da impressora não informada");
    if (!NomePortaValido(Porta)) throw EPosPrinterErro("Porta inválida: " + Porta);
    ativo_ = true;
}

// Runs "</zera>" through the decoder so that the start of a copy and a reset inside the text send
// the same bytes.
std::string TREZoPosPrinter::Preambulo(bool codificarPagina) const {
    if (modelo_ == ppTexto) return {};
    TDecodificador d(*this, modelo_, codificarPagina);
    return d.Decodificar("</zera>");
}

std::string TREZoPosPrinter::DecodificarTags(std::string_view texto, bool codificarPagina) const {
    TDecodificador d(*this, modelo_, codificarPagina);
    return d.Decodificar(texto);
}

// Opens, writes and closes in one go. Port errors are rethrown as EPosPrinterErro, naming the port
// and telling a failed open from a failed send.
void TREZoPosPrinter::Enviar(const std::string& bytes) {
    std::unique_ptr<TPorta> porta;
    try {
        porta = AbrirPorta(Porta, Serial, TimeoutConexaoMs);
    } catch (const EPortaErro& e) {
        throw EPosPrinterErro("Erro ao abrir a porta da impressora " + Porta + "\r\n" + e.Message());
    }
    try {
        // Takes precedence over LinhasBuffer: one byte per write with a pause after it, so the
        // time grows with the size. At 2 ms, 1000 bytes take at least 2 seconds.
        if (IntervaloEnvioBytes > 0) {
            for (char c : bytes) {
                porta->Escrever(std::string(1, c));
                std::this_thread::sleep_for(std::chrono::milliseconds(IntervaloEnvioBytes));
            }
        } else if (LinhasBuffer > 0) {
            size_t p = 0, linhas = 0, inicio = 0;
            while ((p = bytes.find(LF, p)) != std::string::npos) {
                ++p;
                // Cuts after every LinhasBuffer-th line feed. With 2, "a\nb\nc\n" goes out as
                // "a\nb\n" and then, after the loop, "c\n". A byte of the same value inside image
                // data counts too, which only moves the cut, since the bytes stay in order.
                if (++linhas % static_cast<size_t>(LinhasBuffer) == 0) {
                    porta->Escrever(bytes.substr(inicio, p - inicio));
                    inicio = p;
                }
            }
            if (inicio < bytes.size()) porta->Escrever(bytes.substr(inicio));
        } else {
            porta->Escrever(bytes);
        }
        // Must stay inside the try: a raw job is handed to its queue only on closing, so this is
        // where its failure surfaces.
        porta->Fechar();
    } catch (const EPortaErro& e) {
        throw EPosPrinterErro("Erro ao enviar dados para a impressora " + Porta + "\r\n" + e.Message());
    }
}

void TREZoPosPrinter::Imprimir(const std::string& texto, bool pulaLinha, bool decodificarTags, bool codificarPagina,
                               int copias) {
    std::vector<std::string> linhas;
    // The lines are lost if sending then fails, so a caller that retries must fill Buffer again.
    linhas.swap(Buffer);   // emptied whatever happens
    if (!texto.empty()) linhas.push_back(texto);
    std::string t = rtl::JoinStrings(linhas, "\n");
    if (!t.empty() && t.back() != '\n') t += '\n';
    std::string corpo;
    if (decodificarTags) {
        corpo = DecodificarTags(t, codificarPagina);
    } else {
        TDecodificador d(*this, modelo_, codificarPagina, false);
        corpo = d.Decodificar(t);
    }
    if (pulaLinha) corpo += std::string(static_cast<size_t>(std::max(LinhasEntreCupons, 0)), LF);
    std::string tudo;
    // Each copy starts with its own reset, so bold or centring left open at the end of one does
    // not carry into the next. A count below 1 prints one copy. All copies travel in a single
    // Enviar.
    for (int c = 0; c < std::max(copias, 1); ++c) tudo += Preambulo(codificarPagina) + corpo;
    Enviar(tudo);
}

void TREZoPosPrinter::ImprimirRelatorio(const std::vector<std::string>& linhas, int copias, bool cortar) {
    for (int c = 0; c < std::max(copias, 1); ++c) {
        // The copies are laid out in Buffer, each with its own closing tag, and handed over in one
        // Imprimir call. Lines already waiting in Buffer come out ahead of the first copy.
        Buffer.insert(Buffer.end(), linhas.begin(), linhas.end());
        Buffer.push_back(cortar ? "</corte>" : "</pular_linhas>");
    }
    Imprimir();
}

void TREZoPosPrinter::AbrirGaveta(int numero) {
    if (modelo_ == ppTexto) throw EPosPrinterErro("O modelo texto não aciona gaveta");
    // Any number other than 2 means the first drawer.
    Enviar(TDecodificador::ComandoGaveta(modelo_, numero == 2 ? 2 : 1, ConfigGaveta));
}

TREZoPosPrinterStatus TREZoPosPrinter::LerStatusImpressora() {
    if (modelo_ == ppTexto) return stSemResposta;
    std::unique_ptr<TPorta> porta;
    try {
        porta = AbrirPorta(Porta, Serial, TimeoutConexaoMs);
    } catch (const EPortaErro&) {
        return stErro | stOffLine;
    }
    // Device nodes and print queues cannot answer, so the query ends here without waiting for a
    // time-out.
    if (!porta->Bidirecional()) return stSemResposta;
    TREZoPosPrinterStatus s = stOK;
    // Sends one query and waits for one byte; -1 stands for no answer, which cannot be confused
    // with a status byte of 0 to 255.
    auto pedir = [&](const std::string& cmd) -> int {
        porta->Escrever(cmd);
        std::string r = porta->Ler(TimeoutRespostaMs, 1);
        return r.empty() ? -1 : static_cast<unsigned char>(r[0]);
    };
    try {
        if (modelo_ == ppEscPosEpson) {
            const int a = pedir(B({DLE, EOT, 1}));
            // Silence on the first query ends the reading with an error; silence on the later ones
            // only leaves their flags unset.
            if (a < 0) return stErroLeitura | stErro;
            if (a & 0x08) s |= stOffLine;
            // The drawer bit is a signal level whose meaning depends on the wiring. It reads as
            // open when the bit is set and SinalInvertido is off, or clear and SinalInvertido is
            // on.
            if (((a & 0x04) != 0) != ConfigGaveta.SinalInvertido) s |= stGavetaAberta;
            const int b = pedir(B({DLE, EOT, 2}));
            if (b >= 0 && (b & 0x04)) s |= stTampaAberta;
            const int c = pedir(B({DLE, EOT, 4}));
            if (c >= 0 && (c & 0x0C)) s |= stPoucoPapel;
            if (c >= 0 && (c & 0x60)) s |= stSemPapel;
        } else {
            // One status byte answers ENQ in the other dialects.
            const int a = pedir(B({ENQ}));
            if (a < 0) return stErroLeitura | stErro;
            if (a & 0x02) s |= stPoucoPapel;
            if (((a & 0x04) != 0) != ConfigGaveta.SinalInvertido) s |= stGavetaAberta;
            if (a & 0x08) s |= stOffLine;
            if (a & 0x10) s |= stTampaAberta;
            if (a & 0x20) s |= stSemPapel;
        }
        porta->Fechar();
    } catch (const EPortaErro&) {
        // Keeps the flags gathered before the port failed.
        return s | stErroLeitura | stErro;
    }
    // Low paper and an open drawer are reported but do not count as errors, since printing can go
    // on.
    if (s & (stSemPapel | stOffLine | stTampaAberta)) s |= stErro;
    return s;
}

int TREZoPosPrinter::CalcularAlturaTexto(int linhas) const {
    // Without a configured spacing, a line counts as 30 units: 5 lines give 150. Negative counts
    // give 0.
    const int altura = EspacoEntreLinhas > 0 ? EspacoEntreLinhas : 30;
    return std::max(linhas, 0) * altura;
}

int TREZoPosPrinter::CalcularAlturaQRCodeAlfaNumM(const std::string& texto) const {
    if (texto.empty()) return 0;
    // Symbol size times module width, with the same 1..16 limit QRCode applies: Size 25 at width 4
    // gives 100.
    return report::EncodeQR(texto).Size * std::clamp(ConfigQRCode.LarguraModulo, 1, 16);
}

std::string TREZoPosPrinter::ConfigurarRegiaoModoPagina(int esquerda, int topo, int largura, int altura,
                                                        int direcao) const {
    return "<mp_regiao>" + std::to_string(esquerda) + "," + std::to_string(topo) + "," + std::to_string(largura) +
           "," + std::to_string(altura) + "," + std::to_string(direcao) + "</mp_regiao>";
}

bool TREZoPosPrinter::ArquivoBMPMonocromatico(const std::string& arquivo) {
    TRaster r;
    // Uses the same reader as the <bmp> tag, so it accepts exactly the files that tag can print.
    return !rtl::Trim(arquivo).empty() && LerBMP(rtl::Trim(arquivo), r);
}

// Spreads the parts between '|' over the width, tags not counted. Each gap takes an equal share of
// what is left, so the remainder falls to the later gaps: "A|B|C" in 20 columns leaves 17 spaces,
// 17 / 2 = 8 for the first gap and 9 / 1 = 9 for the second. Without a '|' the trimmed text comes
// back as it is.
std::string Justificar(std::string_view t, int largura) {
    std::string s = rtl::Trim(rtl::Copy(t, 1, largura));
    auto partes = rtl::SplitString(s, "|");
    if (partes.size() < 2) return s;
    int ocupado = 0;
    for (const auto& p : partes) ocupado += Visiveis(p);
    int livre = std::max(0, largura - ocupado);
    const int vaos = static_cast<int>(partes.size()) - 1;
    std::string r = partes[0];
    for (int i = 1; i <= vaos; ++i) {
        const int n = livre / (vaos - i + 1);
        livre -= n;
        r += std::string(static_cast<size_t>(n), ' ') + partes[static_cast<size_t>(i)];
    }
    return r;
}

// Wraps paragraph by paragraph, with existing line breaks and empty lines kept. In 10 columns
// "aaaa bbbb cccc" stops at index 10, finds the last space at 9 and yields "aaaa bbbb" and "cccc".
// A width of zero or less wraps nothing.
std::string QuebrarLinhas(std::string_view t, int largura, char quebra) {
    std::vector<std::string> saida;
    for (const std::string& paragrafo : rtl::SplitString(rtl::StringReplace(t, "\r\n", "\n", rtl::rfReplaceAll), "\n")) {
        std::string resto = paragrafo;
        while (largura > 0 && Visiveis(resto) > largura) {
            // The last break character within the width, counting visible characters.
            const auto u = rtl::ToUtf32(resto);
            int vis = 0;
            size_t corte = std::u32string::npos, limite = u.size();
            for (size_t i = 0; i < u.size(); ++i) {
                if (u[i] == U'<') {
                    size_t f = i + 1;
                    while (f < u.size() && (u[f] == U'/' || u[f] == U'_' || (u[f] >= U'a' && u[f] <= U'z'))) ++f;
                    if (f < u.size() && u[f] == U'>' && f > i + 1) {
                        i = f;
                        continue;
                    }
                }
                // limite becomes the index of the first character that does not fit. The outer
                // loop runs only when there is one, and with a positive width it is at least 1.
                if (vis == largura) {
                    limite = i;
                    break;
                }
                if (u[i] == static_cast<char32_t>(quebra)) corte = i;
                ++vis;
            }
            // A break character right after the last column lets the full width be used: in 10
            // columns "aaaa bbbbb cccc" keeps "aaaa bbbbb" whole instead of breaking at the
            // earlier space.
            if (limite < u.size() && u[limite] == static_cast<char32_t>(quebra)) corte = limite;
            size_t fim, prox;
            if (corte == std::u32string::npos || corte == 0) {
                // With no usable break the word is split at the width. A break at index 0 is
                // refused as well, since it would produce an empty line.
                fim = prox = limite;
            } else {
                // A space is dropped at the break, while another break character, such as a
                // hyphen, stays at the end of its line.
                fim = quebra == ' ' ? corte : corte + 1;
                prox = corte + 1;
            }
            saida.push_back(rtl::TrimRight(rtl::FromUtf32(u.substr(0, fim))));
            resto = rtl::TrimLeft(rtl::FromUtf32(u.substr(prox)));
        }
        saida.push_back(resto);
    }
    return rtl::JoinStrings(saida, "\n");
}

}  // namespace dev
