/*
 * Collects texts written at line and column positions on pages, and turns the same pages into
 * plain text, printer bytes or a drawn report. Escrever cuts each write at the right edge and
 * keeps a line's writes ordered by column, which the outputs rely on as they go from left to
 * right. ImprimirPaginaTexto joins the parts: it hands the page to a registered output, shows a
 * preview, or asks for a printer and lets LinguagemImpressora decide between raw bytes and
 * drawing.
 */
#include "framework/PaginaTexto.h"

#include <algorithm>

#include "common/Parametro.h"
#include "framework/JanelasRelatorio.h"
#include "framework/RDPrintUtils.h"
#include "framework/RelatorioDados.h"
#include "framework/UnitMSelecRel.h"
#include "platform/report/Render.h"
#include "platform/report/TextPrinter.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// One output for the whole process, made at first use and empty until RegistrarSaidaPaginaTexto
// sets it.
TSaidaPaginaTexto& saida() {
    static TSaidaPaginaTexto s;
    return s;
}

// Another pitch is never kept: the page falls back to 10 and a write to its page's pitch.
bool pitchValido(int cpi) { return cpi == 5 || cpi == 10 || cpi == 12 || cpi == 15 || cpi == 17 || cpi == 20; }

// The pitch, double-width and style codes of a write, appended.
void codigosPitch(std::string& r, int cpi, unsigned estilo) {
    if (estilo & etCondensado) cpi = cpi <= 10 ? 17 : 20;
    // 0x12 turns condensed off first, since it could be left on by the write before; 17 and 20 are
    // the 10 and 12 pitches with condensed (0x0F) turned on.
    switch (cpi) {
    case 12: r += "\x12\x1bM"; break;
    case 15: r += "\x12\x1bg"; break;
    case 17: r += "\x1bP\x0f"; break;
    case 20: r += "\x1bM\x0f"; break;
    default: r += "\x12\x1bP"; break;   // 10, and 5 as double-width 10
    }
    const bool largo = (estilo & etExpandido) || cpi == 5;
    // Double width and bold are sent on or off with each write, so neither carries over. The zero
    // is appended as a char because inside a literal it would end the text.
    r += "\x1bW";
    r += largo ? '\x01' : '\0';
    // The literals are split because E and F are hexadecimal digits and would be read as part of
    // the escape.
    r += (estilo & etNegrito) ? "\x1b" "E" : "\x1b" "F";
    // Italic and underline only around the writes that have them.
    if (estilo & etItalico) r += "\x1b" "4";
    if (estilo & etSublinhado) r += "\x1b-\x01";
}

// Italic and underline off after a write that had them.
void fimEstilo(std::string& r, unsigned estilo, bool pcl) {
    if (estilo & etItalico) r += pcl ? "\x1b(s0S" : "\x1b" "5";
    if (estilo & etSublinhado) {
        if (pcl) r += "\x1b&d@";
        else {
            r += "\x1b-";
            r += '\0';
        }
    }
}

int larguraCaractere(int cpi, unsigned estilo) { return (estilo & etExpandido) || cpi == 5 ? 2 : 1; }

}  // namespace

// Anything but 8 lines an inch becomes 6. A first page is opened at once, since Escrever takes the
// last page without checking that there is one.
TPaginaTexto::TPaginaTexto(int Linhas, int Colunas, int CPI, int LPP)
    : linhas_(Linhas), colunas_(Colunas), cpi_(pitchValido(CPI) ? CPI : 10), lpp_(LPP == 8 ? 8 : 6) {
    NovaPagina();
}

void TPaginaTexto::NovaPagina() { paginas_.emplace_back(static_cast<size_t>(std::max(linhas_, 0))); }

// Writes on the last page only, so a page is finished once NovaPagina is called. A line outside
// the page raises, while a column outside it or an empty text is ignored.
void TPaginaTexto::Escrever(int Linha, int Coluna, const std::string& Texto, unsigned Estilo, int Cpi) {
    if (Linha < 1 || Linha > linhas_) throw rtl::Exception(rtl::Format("Linha %d fora da página", {Linha}));
    if (Coluna < 1 || Coluna > colunas_ || Texto.empty()) return;
    std::string t = Texto;
    // No control codes from the data.
    for (char& ch : t)
        if (static_cast<unsigned char>(ch) < 32) ch = ' ';
    const int cpi = pitchValido(Cpi) ? Cpi : cpi_;
    const unsigned estilo = Estilo | EstiloPadrao;
    // What passes the right edge is cut (in the page's columns; a write in a
    // narrower pitch, or condensed, fits more characters in them).
    const int pitch = (estilo & etCondensado) ? (cpi <= 10 ? 17 : 20) : cpi;
    // On a page of 80 columns at pitch 10, a write at column 41 has 40 columns: 40 characters fit,
    // 68 when condensed (40 * 17 / 10), 20 in double width. The max keeps pitch 5 from being
    // halved twice.
    const int cabem = (colunas_ - Coluna + 1) * std::max(pitch, cpi_) / cpi_ / larguraCaractere(cpi, estilo);
    // A text of no more bytes than fit has no more characters either.
    if (static_cast<int>(t.size()) > cabem) t = rtl::Copy(t, 1, std::max(cabem, 0));
    TLinha& l = paginas_.back()[static_cast<size_t>(Linha - 1)];
    // Goes after writes of the same column, so these stay in the order they were made and the
    // later one covers the earlier in Texto.
    auto pos = std::find_if(l.begin(), l.end(), [&](const TTrecho& x) { return x.Coluna > Coluna; });
    l.insert(pos, TTrecho{Coluna, std::move(t), estilo, cpi});
}

// Gives each character one column whatever its pitch, two in double width. Trailing blanks and the
// empty lines at the end of a page are dropped, and a form feed stands between pages, not after
// the last.
std::string TPaginaTexto::Texto() const {
    std::string r;
    for (size_t i = 0; i < paginas_.size(); ++i) {
        if (i) r += '\f';
        size_t ultima = 0;
        std::vector<std::string> linhas;
        for (const TLinha& l : paginas_[i]) {
            std::u32string linha;
            for (const TTrecho& t : l) {
                const size_t c = static_cast<size_t>(t.Coluna - 1);
                // Worked on as UTF-32 so that one element is one column; in UTF-8 an accented
                // letter would take two.
                std::u32string s = rtl::ToUtf32(t.Texto);
                if (larguraCaractere(t.Cpi, t.Estilo) == 2) {
                    std::u32string d;
                    for (char32_t ch : s) d += std::u32string{ch, U' '};
                    s = d;
                }
                if (linha.size() < c + s.size()) linha.resize(c + s.size(), U' ');
                std::copy(s.begin(), s.end(), linha.begin() + static_cast<std::ptrdiff_t>(c));
            }
            const size_t fim = linha.find_last_not_of(U' ');
            linhas.push_back(fim == std::u32string::npos ? std::string() : rtl::FromUtf32(linha.substr(0, fim + 1)));
            if (!linhas.back().empty()) ultima = linhas.size();
        }
        for (size_t n = 0; n < ultima; ++n) r += linhas[n] + "\n";
    }
    return r;
}

namespace {

// A write's pitch after condensing, and how many of the page's columns its
// text takes.
int pitchEfetivo(int cpi, unsigned estilo) { return (estilo & etCondensado) ? (cpi <= 10 ? 17 : 20) : cpi; }

// Rounds up to whole columns: 10 condensed characters on a page of pitch 10 take (100 + 16) / 17 =
// 6.
int colunasOcupadas(const std::string& texto, int cpiPagina, int cpi, unsigned estilo) {
    const int n = static_cast<int>(rtl::ToUtf32(texto).size()) * larguraCaractere(cpi, estilo);
    const int efetivo = cpi == 5 ? 10 : pitchEfetivo(cpi, estilo);
    return (n * cpiPagina + efetivo - 1) / efetivo;
}

bool ascii(const std::string& texto) {
    return std::all_of(texto.begin(), texto.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Accents are removed before the conversion, so that a letter becomes its plain form; what CP850
// still lacks is replaced.
std::string paraImpressora(const std::string& texto) {
    if (ascii(texto)) return texto;
    return rtl::FromUtf8(rtl::RemoveAccents(texto), rtl::TEncoding::CP850, rtl::Unmappable::Replace);
}

// PCL's pitch and weight of a write.
std::string codigosPCL(int cpi, unsigned estilo) {
    const int efetivo = pitchEfetivo(cpi, estilo);
    const bool largo = (estilo & etExpandido) || cpi == 5;
    std::string pitch = efetivo == 17 ? "16.67" : rtl::IntToStr(cpi == 5 ? 10 : efetivo);
    // Double width is asked for as half the pitch: 15 becomes 7.5, and 5 is sent as half of 10.
    if (largo) pitch = efetivo == 17 ? "8.33" : rtl::FormatFloat("0.##", (cpi == 5 ? 10 : efetivo) / 2.0);
    return "\x1b(s" + pitch + "H" + ((estilo & etNegrito) ? "\x1b(s3B" : "\x1b(s0B") +
           ((estilo & etItalico) ? "\x1b(s1S" : "") + ((estilo & etSublinhado) ? "\x1b&d0D" : "");
}

}  // namespace

// The first entry whose key occurs anywhere in the printer's name, in any case, and whose model is
// known decides, so order matters: with LASER=HP before LASER 2=GRAFICO, the printer "Laser 2"
// gets liPCL. With no such entry the user's model is used.
TLinguagemImpressora LinguagemImpressora(const std::string& Impressora, const std::string& Mapeamento, int ModeloUsuario) {
    const std::string nome = rtl::UpperCase(Impressora);
    // A device file ("/dev/usb/lp0") is no printer's name: only the user's model.
    std::string lista = Impressora.rfind('/', 0) == 0 ? std::string() : Mapeamento;
    std::replace(lista.begin(), lista.end(), '\n', ';');
    for (const std::string& bruta : rtl::SplitString(lista, ";")) {
        const std::string e = rtl::Trim(bruta);
        const size_t igual = e.find('=');
        // An empty key has to be skipped, as it would be found in every name.
        if (e.rfind("//", 0) == 0 || igual == std::string::npos || igual == 0) continue;
        const std::string chave = rtl::UpperCase(rtl::Trim(e.substr(0, igual)));
        if (nome.find(chave) == std::string::npos) continue;
        const std::string modelo = rtl::UpperCase(rtl::Trim(e.substr(igual + 1)));
        if (modelo == "EPSON") return liEscP;
        if (modelo == "RIMA") return liRima;
        if (modelo == "HP") return liPCL;
        if (modelo == "GRAFICO") return liGrafico;
        if (modelo == "BOBINA" || modelo == "DARUMA") return liBobina;
    }
    switch (ModeloUsuario) {
    case 1: return liPCL;
    case 2: return liGrafico;
    case 3: return liRima;
    default: return liEscP;
    }
}

std::string TPaginaTexto::DadosImpressora(TLinguagemImpressora Linguagem) const {
    // This kind has no bytes to send: the caller draws it through Relatorio.
    if (Linguagem == liGrafico) return {};
    // A roll gets the plain text with no pitch or style codes, and a page break becomes three line
    // ends.
    if (Linguagem == liBobina) {
        std::string r;
        for (char c : paraImpressora(Texto())) {
            if (c == '\n') r += "\r\n";
            else if (c == '\f') r += "\r\n\r\n\r\n";
            else r += c;
        }
        return r;
    }
    const bool pcl = Linguagem == liPCL;
    std::string r;
    // An estimate used only to reserve memory, with 24 bytes a write for its codes; a longer
    // result still grows as needed.
    size_t tamanho = 0;
    for (const auto& pagina : paginas_)
        for (const TLinha& l : pagina) {
            tamanho += 2;
            for (const TTrecho& t : l) tamanho += t.Texto.size() + 24;
        }
    r.reserve(tamanho + 16);
    if (pcl) {
        // 12U selects code page 850, the one paraImpressora converts to.
        r = "\x1b" "E\x1b(12U\x1b(s0P\x1b&l0E";
        r += lpp_ == 8 ? "\x1b&l8D" : "\x1b&l6D";
        r += "\x1b&l" + rtl::IntToStr(std::max(linhas_, 1)) + "P";
    } else {
        r = "\x1b@";
        r += lpp_ == 8 ? "\x1b" "0" : "\x1b" "2";
        // The page length is counted in lines of the current spacing, so it comes after the
        // spacing code; it travels as one byte, hence the limits.
        r += "\x1b" "C";
        r += static_cast<char>(std::clamp(linhas_, 1, 127));
    }
    for (const auto& pagina : paginas_) {
        for (const TLinha& l : pagina) {
            int coluna = 1;   // where the head is, in the page's columns (blanks only)
            for (const TTrecho& t : l) {
                if (pcl) {
                    // Decipoints: 720 an inch.
                    r += "\x1b&a" + rtl::IntToStr((t.Coluna - 1) * 720 / cpi_) + "H";
                    r += codigosPCL(t.Cpi, t.Estilo);
                } else if (Linguagem == liRima) {
                    // The head is moved here with blanks, written in the page's pitch and plain
                    // style so that each is one column. After 5 characters from column 1 the head
                    // is at 6, and a write at column 11 needs 5 blanks.
                    if (t.Coluna > coluna) {
                        codigosPitch(r, cpi_, etNormal);
                        r += std::string(static_cast<size_t>(t.Coluna - coluna), ' ');
                        coluna = t.Coluna;
                    }
                    codigosPitch(r, t.Cpi, t.Estilo);
                    coluna += colunasOcupadas(t.Texto, cpi_, t.Cpi, t.Estilo);
                } else {
                    // The absolute position in 1/60 inch.
                    const int pos = (t.Coluna - 1) * 60 / cpi_;
                    // The position goes low byte first: column 71 at pitch 10 is 70 * 60 / 10 =
                    // 420, sent as 0xA4 and 0x01.
                    r += "\x1b$";
                    r += static_cast<char>(pos & 0xFF);
                    r += static_cast<char>(pos >> 8);
                    codigosPitch(r, t.Cpi, t.Estilo);
                }
                if (ascii(t.Texto)) r += t.Texto;
                else r += paraImpressora(t.Texto);
                fimEstilo(r, t.Estilo, pcl);
            }
            r += "\r\n";
        }
        // Every page ends with a form feed, the last one too, so that it is ejected.
        r += '\f';
    }
    if (pcl) r += "\x1b" "E";
    return r;
}

report::TPreparedReport TPaginaTexto::Relatorio(const std::string& Titulo) const {
    report::TPreparedReport r;
    r.Title = Titulo;
    const double linha = 25.4 / lpp_, margem = 6.35, coluna = 25.4 / cpi_;
    for (const auto& pagina : paginas_) {
        report::TPage p;
        // Sizes are in millimetres. 80 columns at pitch 10 give 2 * 6.35 + 80 * 2.54 = 215.9, the
        // smallest width used; more columns or lines enlarge the paper.
        p.Width = std::max(215.9, 2 * margem + colunas_ * coluna);
        p.Height = std::max(279.4, 2 * margem + linhas_ * linha);
        for (size_t n = 0; n < pagina.size(); ++n)
            for (const TTrecho& t : pagina[n]) {
                int cpi = t.Cpi;
                if (t.Estilo & etCondensado) cpi = cpi <= 10 ? 17 : 20;
                // 10 characters an inch is 12 points of a font 0.6 em wide.
                const double largura = larguraCaractere(t.Cpi, t.Estilo) * 10.0 / (cpi == 5 ? 10 : cpi);
                report::TPrimitive x;
                x.Text = t.Texto;
                x.Font.Family = "DejaVu Sans Mono";
                // Width comes from the font size alone: condensed from pitch 10 is about 7.1
                // points, while double width is 24 points and so taller as well.
                x.Font.Size = 12.0 * largura;
                x.Font.Bold = (t.Estilo & etNegrito) != 0;
                x.Font.Italic = (t.Estilo & etItalico) != 0;
                x.X = margem + (t.Coluna - 1) * coluna;
                x.Y = margem + static_cast<double>(n) * linha;
                // To the paper's edge: a full line of 80 columns fills the width
                // between the margins exactly and must not wrap.
                x.W = p.Width - x.X;
                // A large font needs more than one line's height: 24 points take about 10.2 mm,
                // against 4.2 mm for a line at 6 an inch.
                x.H = std::max(linha, x.Font.Size * 25.4 / 72 * 1.2);
                if (t.Estilo & etSublinhado) {
                    // A rule under the write, as wide as its characters.
                    report::TPrimitive s;
                    s.kind = report::TPrimitive::Kind::Line;
                    s.X = x.X;
                    s.Y = x.Y + linha * 0.85;
                    // 2.54 mm is one column at pitch 10, the unit of largura, so 10 plain
                    // characters give 25.4 mm.
                    s.W = static_cast<double>(rtl::ToUtf32(t.Texto).size()) * largura * 2.54;
                    s.H = 0;
                    p.Items.push_back(std::move(s));
                }
                p.Items.push_back(std::move(x));
            }
        r.Pages.push_back(std::move(p));
    }
    return r;
}

void RegistrarSaidaPaginaTexto(TSaidaPaginaTexto Saida) { saida() = std::move(Saida); }

void ImprimirPaginaTexto(const TPaginaTexto& Pagina, const std::string& Titulo, bool Visualizar, int Copias,
                         const std::string& Email) {
    // A registered output replaces both preview and printer. The address is handed over first,
    // through its own function, because Saida has no argument for it.
    if (saida().Saida) {
        if (saida().Email) saida().Email(Email);
        saida().Saida(Pagina, Titulo, Visualizar);
        return;
    }
    if (Visualizar) {
        TPedidoVisualizacao pedido;
        // The report is drawn now and held by the request, and the mail function copies the title
        // and address, so the preview does not need Pagina or the arguments to live on.
        pedido.Relatorio = std::make_shared<report::TPreparedReport>(Pagina.Relatorio(Titulo));
        pedido.Titulo = Titulo;
        pedido.Legenda = "Visualizar Impressão";
        pedido.EnviarEmail = [Titulo, Email](const report::TPreparedReport& r) {
            TRDPrintSendMail(nullptr, Email).Enviar(r, Titulo);
        };
        JanelasRelatorio().Visualizar(pedido);
        return;
    }
    report::TPrintJob job;
    job.Title = Titulo;
    job.Raw = true;
    job.Copies = std::max(1, Copias);
    // Without a chosen printer nothing is printed; the language below depends on the name chosen.
    if (!JanelasRelatorio().EscolherImpressora(job)) return;
    const TLinguagemImpressora linguagem =
        LinguagemImpressora(job.Printer, TParametros().GetMapeamentoImpressoras(), static_cast<int>(ModeloImpressoraTexto()));
    if (linguagem == liGrafico) {
        job.Raw = false;
        report::PrintReport(Pagina.Relatorio(Titulo), job);
        return;
    }
    const std::string dados = Pagina.DadosImpressora(linguagem);
    // The bytes are built once and sent again for each copy. The count is read from job, as it
    // stands after the choice of printer, and kept at 1 or more.
    for (int i = 0; i < std::max(1, job.Copies); ++i) report::SendRaw(dados, job.Printer);
}

}  // namespace quarv
