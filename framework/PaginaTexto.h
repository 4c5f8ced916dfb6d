#pragma once
// The text pages of the dot-matrix printouts (vouchers, cheques, promissory
// notes, receipts on forms): lines and columns filled by position, 6 or 8
// lines per inch, 5, 10, 12, 15, 17 or 20 characters per inch, and bold,
// italic, underlined, double width and condensed per write. They go to the printer in the
// language of its model (accents transliterated) or to the preview
// "Visualizar Impressão" as monospaced pages, whose e-mail button sends
// them as a PDF.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/report/Pages.h"

namespace quarv {

enum TEstiloTexto : unsigned {
    etNormal = 0, etNegrito = 1, etExpandido = 2, etCondensado = 4, etItalico = 8, etSublinhado = 16
};

// What a text printer understands: ESC/P (the Epson line); the ESC/P of the
// Rima and Emilia printers, whose columns are reached with blanks; PCL (the
// HP line); a graphic printer, which gets the pages drawn as in the
// preview; a 40-column roll printer, which gets plain lines.
enum TLinguagemImpressora { liEscP, liRima, liPCL, liGrafico, liBobina };

// The language of the chosen printer: the first entry "name=model" of the
// printer mapping (entries one a line or separated by ";", "//" lines are
// remarks) whose name is part of the printer's name, ignoring case; else the
// model the user chose ("Padrao"/"ModeloImp": 0 Epson, 1 HP, 2 graphic,
// 3 Rima). Models of the mapping: EPSON, RIMA, HP, GRAFICO, BOBINA, DARUMA.
// A device file ("/dev/...") takes the user's model.
TLinguagemImpressora LinguagemImpressora(const std::string& Impressora, const std::string& Mapeamento, int ModeloUsuario);

class TPaginaTexto {
public:
    // Columns count in the page's own pitch: column c of a line is where
    // the (c-1)th character of the page's pitch ends.
    TPaginaTexto(int Linhas, int Colunas, int CPI = 10, int LPP = 6);
    int Linhas() const { return linhas_; }
    int Colunas() const { return colunas_; }
    int CPI() const { return cpi_; }
    int LPP() const { return lpp_; }
    // The page's text style when a write gives none (bold by default on
    // the cheque pages).
    unsigned EstiloPadrao = etNormal;

    // Writes at line and column (1-based); what passes the last line is
    // refused ("Linha %d fora da página"), what passes the right edge is
    // cut. Cpi 0: the page's pitch.
    void Escrever(int Linha, int Coluna, const std::string& Texto, unsigned Estilo = etNormal, int Cpi = 0);
    void NovaPagina();
    int Paginas() const { return static_cast<int>(paginas_.size()); }
    // The pages as text (each write at its column; double width takes two
    // columns a character), accents kept, pages separated by a form feed.
    std::string Texto() const;
    // The printer's bytes, accents transliterated. ESC/P: reset, line
    // spacing, page length, each write at its absolute position with its
    // pitch and style, CR LF after each line and a form feed after each
    // page. Rima: the same with blanks up to each write. PCL: reset, the
    // PC-850 set, line spacing, page length, each write at its position in
    // decipoints with its pitch and weight. Roll: the page's text lines.
    // A graphic printer gets no bytes (its pages are drawn).
    std::string DadosImpressora(TLinguagemImpressora Linguagem = liEscP) const;
    // The pages as the preview and the PDF show them.
    report::TPreparedReport Relatorio(const std::string& Titulo) const;

private:
    struct TTrecho {
        int Coluna;
        std::string Texto;
        unsigned Estilo;
        int Cpi;
    };
    using TLinha = std::vector<TTrecho>;
    int linhas_, colunas_, cpi_, lpp_;
    std::vector<std::vector<TLinha>> paginas_;
};

// Prints a page job: the preview (caption "Visualizar Impressão", with its
// e-mail button, which proposes Email: addresses separated by ";") when
// Visualizar, else the printer set-up "Configurar Impressora" and, once a
// copy, the bytes in the chosen printer's language (the pages as drawn for a
// graphic printer).
void ImprimirPaginaTexto(const TPaginaTexto& Pagina, const std::string& Titulo, bool Visualizar, int Copias = 1,
                         const std::string& Email = {});

// Where text pages go instead of the preview and the printer (tests); Email
// hears the recipients the preview would have proposed.
struct TSaidaPaginaTexto {
    using TSaida = std::function<void(const TPaginaTexto& pagina, const std::string& titulo, bool visualizar)>;
    using TEmail = std::function<void(const std::string& email)>;
    TSaidaPaginaTexto() = default;
    TSaidaPaginaTexto(TSaida saida, TEmail email = {}) : Saida(std::move(saida)), Email(std::move(email)) {}
    TSaida Saida;
    TEmail Email;
};
void RegistrarSaidaPaginaTexto(TSaidaPaginaTexto Saida);

}  // namespace quarv
