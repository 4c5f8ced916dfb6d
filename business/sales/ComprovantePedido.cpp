/*
 * Prints an order's receipt as text pages, as tagged lines for a receipt printer, or through a
 * graphic report. For the first two, LerConfigComprovante and LerDadosComprovante read everything
 * into plain structures, and the layout functions then work from these without touching the
 * database. Text pages are kept as positioned pieces in TPaginasTexto, from which plain text,
 * printer commands and a drawn report are all made. ImprimirPedido chooses the form. Outputs
 * registered in two process-wide holders take the place of the real printer and preview, so they
 * must be registered before printing.
 */
#include "business/sales/ComprovantePedido.h"

#include <algorithm>
#include <functional>

#include "business/sales/VendasDados.h"
#include "common/DadosFabricante.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/IniComum.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/JanelasRelatorio.h"
#include "framework/RDPrintUtils.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/RelatorioDados.h"
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/db/IBSQL.h"
#include "platform/devices/PosPrinter.h"
#include "platform/report/Pages.h"
#include "platform/report/TextPrinter.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/PessoasDados.h"

namespace quarv {

using rtl::Currency;

// ---------------------------------------------------------------- text pages

TPaginasTexto::TPaginasTexto(int linhasPagina) : linhas_(linhasPagina) { NovaPagina(); }

// The constructor calls this too, so there is a last page to write on from the start.
void TPaginasTexto::NovaPagina() { paginas_.emplace_back(); }

// Rows and columns count from 1; a position below that, or an empty text, is ignored. The page's
// height is not checked here, so whoever lays out the text has to start new pages in time.
void TPaginasTexto::Escrever(int linha, int coluna, std::string texto, TFonteTexto fonte) {
    if (linha < 1 || coluna < 1 || texto.empty()) return;
    std::vector<TLinha>& p = paginas_.back();
    // Rows grow on demand: writing on row 5 of a page with 2 rows adds rows 3 to 5, the first two
    // of them blank.
    if (static_cast<int>(p.size()) < linha) p.resize(static_cast<size_t>(linha));
    // No control codes from the data.
    for (char& ch : texto)
        if (static_cast<unsigned char>(ch) < 32) ch = ' ';
    TLinha& l = p[static_cast<size_t>(linha - 1)];
    // Keeps a row's pieces in column order. With pieces at 1 and 40, one for column 21 goes
    // between them. A piece for a column already taken goes after the earlier one, and so
    // overwrites it in Texto.
    auto pos = std::find_if(l.begin(), l.end(), [&](const TTrecho& t) { return t.Coluna > coluna; });
    l.insert(pos, TTrecho{coluna, fonte, std::move(texto)});
}

// The pages as plain text: a form feed between pages, a line break after each row, and blanks at
// the end of a row cut.
std::string TPaginasTexto::Texto() const {
    std::string r;
    for (size_t i = 0; i < paginas_.size(); ++i) {
        if (i) r += '\f';
        for (const TLinha& l : paginas_[i]) {
            std::u32string linha;
            for (const TTrecho& t : l) {
                const size_t c = static_cast<size_t>(t.Coluna - 1);
                // Laid out in UTF-32 so that an accented letter takes one column: "Nº" is three
                // bytes in UTF-8 but two columns here.
                const std::u32string s = rtl::ToUtf32(t.Texto);
                // The row is widened with blanks up to the end of the piece. Four characters at
                // column 40 start at index 39 and need a length of 43.
                if (linha.size() < c + s.size()) linha.resize(c + s.size(), U' ');
                std::copy(s.begin(), s.end(), linha.begin() + static_cast<std::ptrdiff_t>(c));
            }
            const size_t fim = linha.find_last_not_of(U' ');
            r += fim == std::u32string::npos ? std::string() : rtl::FromUtf32(linha.substr(0, fim + 1));
            r += '\n';
        }
    }
    return r;
}

// For languages other than ESC/P the pieces are handed to TPaginaTexto, which makes the commands;
// for ESC/P the commands are written here.
std::string TPaginasTexto::DadosImpressora(TLinguagemImpressora Linguagem) const {
    if (Linguagem != liEscP) {
        // Wide enough for every write: each page cuts at its own right edge.
        TPaginaTexto t(linhas_, 255, 10, 6);
        for (size_t i = 0; i < paginas_.size(); ++i) {
            // The page object begins with its first page, so a new one is asked for from the
            // second on.
            if (i) t.NovaPagina();
            for (size_t n = 0; n < paginas_[i].size(); ++n)
                for (const TTrecho& tr : paginas_[i][n]) {
                    const int cpi = tr.Fonte == TFonteTexto::Normal10       ? 10
                                    : tr.Fonte == TFonteTexto::Comprimida12 ? 12
                                    : tr.Fonte == TFonteTexto::Comprimida17 ? 17
                                                                            : 20;
                    t.Escrever(static_cast<int>(n) + 1, tr.Coluna, tr.Texto, etNormal, cpi);
                }
        }
        return t.DadosImpressora(Linguagem);
    }
    // Reset, 1/6-inch line spacing, the page length in lines.
    std::string r = "\x1b@\x1b" "2\x1b" "C";
    // ESC C takes the page length as one byte, here 33 or 66 for the receipt. The literal above is
    // split in pieces because a hex escape swallows the hex digits after it: unsplit, the 2 and
    // the C would become part of the escape.
    r += static_cast<char>(linhas_);
    for (const auto& pagina : paginas_) {
        for (const TLinha& l : pagina) {
            for (const TTrecho& t : l) {
                // The absolute position in 1/60 inch, then the pitch.
                const int pos = (t.Coluna - 1) * 6;
                // ESC $ takes the position as a low and a high byte. A column is a tenth of an
                // inch, or 6 units, whatever the pitch, so pieces in different fonts stay aligned.
                // Column 60 gives 59 * 6 = 354, sent as 98 and 1.
                r += "\x1b$";
                r += static_cast<char>(pos & 0xFF);
                r += static_cast<char>(pos >> 8);
                // DC2 (0x12) ends condensed print and SI (0x0F) starts it; ESC P and ESC M choose
                // 10 and 12 characters an inch. Condensing those two gives about 17 and 20. The
                // plain fonts send DC2 first, since the piece before may have left condensed print
                // on.
                switch (t.Fonte) {
                case TFonteTexto::Normal10: r += "\x12\x1bP"; break;
                case TFonteTexto::Comprimida12: r += "\x12\x1bM"; break;
                case TFonteTexto::Comprimida17: r += "\x1bP\x0f"; break;
                case TFonteTexto::Comprimida20: r += "\x1bM\x0f"; break;
                }
                r += rtl::FromUtf8(rtl::RemoveAccents(t.Texto), rtl::TEncoding::CP850, rtl::Unmappable::Replace);
            }
            // Each row ends back in plain 10 pitch, so a condensed piece does not affect what
            // follows.
            r += "\x12\x1bP\r\n";
        }
        // Unlike Texto, the last page gets its form feed too, which pushes the sheet out.
        r += '\f';
    }
    return r;
}

// Draws the same pieces on Letter pages in a monospaced font, for the preview and for printers
// that take graphics.
report::TPreparedReport TPaginasTexto::Relatorio(const std::string& titulo) const {
    report::TPreparedReport r;
    r.Title = titulo;
    // In millimetres: six lines an inch give 4.23 a line, the margin is a quarter of an inch, and
    // a column is a tenth of an inch.
    const double linha = 25.4 / 6, margem = 6.35, coluna = 2.54;
    for (const auto& pagina : paginas_) {
        report::TPage p;
        p.Width = 215.9;
        p.Height = 279.4;
        for (size_t n = 0; n < pagina.size(); ++n)
            for (const TTrecho& t : pagina[n]) {
                // 10 characters an inch is 12 points of a font 0.6 em wide.
                const double cpi = t.Fonte == TFonteTexto::Normal10       ? 10
                                   : t.Fonte == TFonteTexto::Comprimida12 ? 12
                                   : t.Fonte == TFonteTexto::Comprimida17 ? 17
                                                                          : 20;
                report::TPrimitive x;
                x.Text = t.Texto;
                x.Font.Family = "DejaVu Sans Mono";
                // The size shrinks as the pitch grows: 12 points at 10 characters an inch, 10 at
                // 12, about 7 at 17 and 6 at 20.
                x.Font.Size = 12.0 * 10 / cpi;
                x.X = margem + (t.Coluna - 1) * coluna;
                x.Y = margem + static_cast<double>(n) * linha;
                // The box runs to the right margin, not just to the end of the text. Column 40
                // starts at 6.35 + 39 * 2.54 = 105.41 and leaves 104.14 of width.
                x.W = p.Width - margem - x.X;
                // Tall enough for the glyphs: 12 points need 5.08, more than the line's 4.23,
                // while 6 points need 2.54 and take the line's height.
                x.H = std::max(linha, x.Font.Size * 25.4 / 72 * 1.2);
                p.Items.push_back(std::move(x));
            }
        r.Pages.push_back(std::move(p));
    }
    return r;
}

// ---------------------------------------------------------------- helpers

namespace {

// Cuts, then fills, so the result is exactly n characters wide and the columns after it hold their
// place.
std::string pad(std::string_view t, int n) { return rtl::PadRight(rtl::Copy(t, 1, n), n); }
// Fills on the left but does not cut: a number too wide pushes the line to the right instead of
// losing digits.
std::string direita(std::string_view t, int n) { return rtl::PadLeft(t, n); }
std::string valor(Currency v) { return rtl::FormatCurr(",0.00", v); }
// Date 0 means no date and prints as nothing.
std::string data(rtl::TDateTime d) { return d == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy", d); }

// The lines of a text wrapped at word boundaries to a width (each existing
// line break kept; an empty line stays one empty line).
std::vector<std::string> quebrar(std::string_view texto, int largura) {
    std::vector<std::string> r;
    // Reduced to one kind of line break, so that no carriage return stays at the end of a line.
    std::string t = rtl::StringReplace(std::string(texto), "\r\n", "\n", rtl::rfReplaceAll);
    size_t ini = 0;
    // Takes one existing line at a time and stops after the piece with no break behind it. A text
    // of "a", an empty line and "b" gives three entries; an empty text gives one empty entry.
    for (;;) {
        const size_t fim = t.find('\n', ini);
        const std::string linha = t.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
        if (linha.empty()) r.emplace_back();
        else {
            // The wrapping returns one string with line breaks in it, so it is split again into
            // separate entries.
            const std::string q = dev::QuebrarLinhas(linha, largura);
            size_t a = 0;
            for (;;) {
                const size_t b = q.find('\n', a);
                r.push_back(q.substr(a, b == std::string::npos ? std::string::npos : b - a));
                if (b == std::string::npos) break;
                a = b + 1;
            }
        }
        if (fim == std::string::npos) break;
        ini = fim + 1;
    }
    return r;
}

// The receipt printer also gives a pre-sale ("P") the sale's message; the text page gives it none.
// Kinds not named here get an empty message, which callers leave out.
std::string mensagemDoTipo(const TDadosComprovante& d, const TConfigComprovante& c, bool miniImpressora) {
    if (d.Tipo == "C") return c.MensagemCondicional;
    if (d.Tipo == "O") return c.MensagemOrcamento;
    if (d.Tipo == "S") return c.MensagemOS;
    if (d.Tipo == "V" || (miniImpressora && d.Tipo == "P")) return c.MensagemVenda;
    return {};
}

// A mask is what makes a column numeric. The reading, the alignment and the totals all ask this
// function, so they agree on where a column's value is stored.
bool numerica(const RCamposComprovante& col) { return !col.Mascara.empty(); }
// The widest of the configured size, the heading and, for a number, its mask. Size 5 with the
// heading "Quant." and the mask "0.000" gives 6.
int larguraColuna(const RCamposComprovante& col) {
    int w = std::max(col.Tamanho, rtl::Length(col.Descricao));
    if (numerica(col)) w = std::max(w, rtl::Length(col.Mascara));
    return w;
}

// Prints at least seven integer digits and one decimal. The third section of the mask is for zero,
// so an odometer not filled in prints "-".
std::string odometro(double v) { return rtl::FormatFloat("0000000.0;;-", v); }

}  // namespace

// A state outside 0 to 5 gives an empty text instead of reading past the table.
std::string TextoSituacaoOS(int situacao) {
    static const char* const textos[] = {"Pendente", "Ativa", "Em pausa", "Encerrada", "Faturada", "Cancelada"};
    return situacao >= 0 && situacao < 6 ? textos[situacao] : std::string();
}

// ---------------------------------------------------------------- the text page

TPaginasTexto MontarComprovanteMatricial(const TDadosComprovante& d, const TConfigComprovante& c) {
    // The page has 66 lines, or 33 for the other paper sizes. L below is the next line to write,
    // and each block leaves it just after what it wrote.
    const int tamanho = c.TamPapel != 0 ? 33 : 66;
    // With paper 1 and SimularA4 the printer is still told 33 lines, but the layout starts a new
    // page as if there were 66.
    const int limite = c.TamPapel == 1 && c.SimularA4 ? 66 : tamanho;
    TPaginasTexto pg(tamanho);
    int L = 1;
    const std::string tracos(80, '-');
    auto cheia = [&](int margem) { return L >= limite - margem; };
    // Centres in 80 columns: 20 characters start at 60 / 2 + 1 = 31. A text wider than 80 would
    // give a column below 1, which Escrever ignores, so it starts at 1.
    auto centro = [&](const std::string& t) { pg.Escrever(L, std::max(1, (80 - rtl::Length(t)) / 2 + 1), t); };
    // Writes from the current line and leaves L under the rule. A kind with no title here still
    // uses up the title's line, so the body starts at the same height.
    auto cabecalho = [&] {
        centro(c.NomeEmpresa);
        ++L;
        if (c.MostrarCNPJ) {
            centro(FormatarCPFCNPJ(c.CNPJCPF));
            ++L;
        }
        const std::string prefixo = c.RamoComercial == "A" ? "" : "DOCUMENTO SEM VALOR FISCAL - ";
        if (d.Tipo == "C") centro(prefixo + "CONDICIONAL");
        else if (d.Tipo == "O") {
            centro(prefixo + "ORÇAMENTO");
            ++L;
            centro("VÁLIDO ATÉ " + std::to_string(c.ValidadeOrcamento) + " DIAS APÓS SUA EMISSÃO");
        } else if (d.Tipo == "S") centro(prefixo + "ORDEM DE SERVIÇO");
        else if (d.Tipo == "V") centro(prefixo + "COMPROVANTE DE ENTREGA DE MERCADORIAS");
        ++L;
        pg.Escrever(L, 1, tracos);
        ++L;
    };
    // The flag says whether the heading is repeated. Instalments and items run on without it,
    // while the observations, the totals and the message repeat it.
    auto novaPagina = [&](bool comCabecalho) {
        pg.NovaPagina();
        L = 1;
        if (comCabecalho) cabecalho();
    };
    cabecalho();

    // Identification.
    pg.Escrever(L, 1, "Nº PEDIDO: " + rtl::Format("%7.7d", {d.Numero}));
    pg.Escrever(L, 21, "DATA: " + data(d.Data));
    // This notice takes the right half of the first line, so the seller moves to the line below.
    if (d.Tipo == "S" && d.BoxRapido) {
        pg.Escrever(L, 40, pad("SERVIÇO DE BOX RÁPIDO", 41));
        ++L;
    }
    // With a control number the name is cut to 31 characters, because the bracketed number takes
    // 10; together they fill the 41 columns from 40 to 80.
    if (d.Ficha != 0)
        pg.Escrever(L, 40, pad("VENDEDOR: " + d.NomeVendedor, 31) + " [" + rtl::Format("%7.7d", {d.Ficha}) + "]");
    else pg.Escrever(L, 40, pad("VENDEDOR: " + d.NomeVendedor, 41));
    ++L;
    if (!d.ListaNotasFiscais.empty()) {
        pg.Escrever(L, 1, "NOTA FISCAL: " + d.ListaNotasFiscais);
        ++L;
    }
    std::string cliente = "DESTINATÁRIO.: " + rtl::Format("%5.5d %s", {d.Cliente, d.NomeCliente});
    if (!d.Fantasia.empty()) cliente = rtl::Format("%s (%s)", {cliente, d.Fantasia});
    // L advances before each piece is written. This leaves a blank line above the customer and L
    // on the last line used, so a step forward has to follow.
    for (const std::string& parte : quebrar(cliente, 80)) {
        ++L;
        pg.Escrever(L, 1, parte);
    }
    ++L;
    // Kinds "F" and "M" are labelled with CPF and RG; the rest, an empty kind included, with CNPJ
    // and state registration.
    const bool fisica = d.TipoPessoa == "F" || d.TipoPessoa == "M";
    pg.Escrever(L, 1,
                pad(std::string(fisica ? "CPF." : "CNPJ") + ".........: " + d.CPFCNPJ, 39) +
                    pad(std::string(fisica ? "RG" : "INSC.EST.") + ": " + d.RGIE, 41));
    std::string endereco = "ENDEREÇO.....: " + Concatenar({d.Endereco, d.Bairro}, " - ");
    endereco += " CEP: " + d.CEP;
    for (const std::string& parte : quebrar(endereco, 80)) {
        ++L;
        pg.Escrever(L, 1, parte);
    }
    ++L;
    pg.Escrever(L, 1, "CIDADE/UF....: " + Concatenar({d.Cidade, d.UF}, "/"));
    pg.Escrever(L, 40, "TELEFONE: " + d.Telefone);
    ++L;
    if (d.Autorizado > 0) {
        pg.Escrever(L, 1, "EFETUADA POR.: " + rtl::Format("%5.5d", {d.Autorizado}) + " - " + d.NomeAutorizado);
        ++L;
    }
    if (!d.Equipamento.empty() && c.MostrarDetalhesOS) {
        ++L;
        pg.Escrever(L, 1, pad("OBJETO.......: " + d.Equipamento + " " + d.SerieEquipamento, 45));
        pg.Escrever(L, 47, pad("SITUAÇÃO DA O.S.: " + rtl::AnsiUpperCase(TextoSituacaoOS(d.SituacaoOS)), 34));
        ++L;
        pg.Escrever(L, 1, "MARCA/MODELO.: " + d.Marca + " " + d.Modelo);
        pg.Escrever(L, 47, pad("HODÔMETRO: " + odometro(d.Odometro), 34));
        ++L;
        pg.Escrever(L, 1, pad("PROPRIETÁRIO.: " + d.Proprietario, 45));
        pg.Escrever(L, 47, pad("RESPONSÁVEL: " + d.Responsavel, 34));
        ++L;
        if (d.TemAbertura || d.TemEncerramento) {
            pg.Escrever(L, 1,
                        pad("ABERTURA.....: " + data(d.DataAbertura) + " " +
                                (d.TemAbertura ? rtl::FormatDateTime("hh:nn:ss", d.HoraAbertura) : std::string()),
                            45));
            pg.Escrever(L, 47,
                        pad("ENCERRAMENTO: " + data(d.DataEncerramento) + " " +
                                (d.TemEncerramento ? rtl::FormatDateTime("hh:nn:ss", d.HoraEncerramento)
                                                   : std::string()),
                            34));
            ++L;
        }
    }
    // The first cash row decides the layout: "VV" prints its payment method here, and "EN" lists
    // the down payments above the instalments.
    const std::string tipoAVista = d.AVista.empty() ? std::string() : d.AVista.front().Tipo;
    if (tipoAVista == "VV" && d.AVista.front().Valor > Currency()) {
        ++L;
        pg.Escrever(L, 1, "FORMA DE PGTO: " + rtl::AnsiUpperCase(d.AVista.front().DescricaoForma));
    }
    if (rtl::Trim(d.TipoVendaPrazo) != "V") pg.Escrever(L, 40, "VENCIMENTO(S)");
    ++L;
    pg.Escrever(L, 1, "PRAZO........: " + d.DescricaoPrazo);
    const int R = L + 1;
    if (tipoAVista == "EN")
        for (const auto& av : d.AVista) {
            if (av.Valor != Currency())
                pg.Escrever(L, 40, pad("ENTRADA", 12) + pad(data(d.Data), 11) + direita(valor(av.Valor), 14) + " " +
                                       av.SiglaForma);
            ++L;
        }
    for (const auto& p : d.Parcelas) {
        // Situation 0 prints the amount with the promotional reduction taken off, others the full
        // amount: 100.00 less 10.00 prints as 90.00 or 100.00.
        const Currency v = p.SituacaoPromocional == 0 ? p.ValorPromocional : p.Valor;
        pg.Escrever(L, 40, pad(p.NumDoc, 12) + pad(data(p.Vencimento), 11) + direita(valor(v), 14) + " " + p.SiglaForma);
        ++L;
        if (cheia(0)) novaPagina(false);
    }
    L = std::max(L, R);
    if (d.Transportador > 0) {
        ++L;
        pg.Escrever(L, 1, "TRANSPORTADOR: " + d.NomeTransportador);
        ++L;
    }

    // Items in the configured columns.
    pg.Escrever(L, 1, tracos);
    ++L;
    // The widths worked out here serve the heading, the items and the totals, and one blank parts
    // the columns in all three, which is what keeps them aligned.
    std::string titulo;
    std::vector<int> larguras;
    for (const auto& col : c.Colunas) {
        const int w = larguraColuna(col);
        larguras.push_back(w);
        if (!titulo.empty()) titulo += ' ';
        titulo += numerica(col) ? direita(rtl::Copy(col.Descricao, 1, w), w) : pad(col.Descricao, w);
    }
    titulo = rtl::AnsiUpperCase(titulo);
    const int n = rtl::Length(titulo);
    // Picks the largest font in which the heading fits eight inches: up to 80 characters at 10 an
    // inch, 96 at 12 and 136 at 17. Longer ones get 20. Items and totals use the same font.
    const TFonteTexto fonte = n < 97   ? (n <= 80 ? TFonteTexto::Normal10 : TFonteTexto::Comprimida12)
                              : n < 137 ? TFonteTexto::Comprimida17
                                        : TFonteTexto::Comprimida20;
    pg.Escrever(L, 1, titulo, fonte);
    ++L;
    std::vector<double> totais(c.Colunas.size(), 0.0);
    for (const auto& item : d.ItensTexto) {
        std::string linha;
        for (size_t i = 0; i < c.Colunas.size(); ++i) {
            if (i) linha += ' ';
            const int w = larguras[i];
            if (numerica(c.Colunas[i])) {
                // An item with fewer values than there are columns prints zero or blank in the
                // missing ones.
                const double v = i < item.Numeros.size() ? item.Numeros[i] : 0.0;
                linha += direita(rtl::FormatFloat(c.Colunas[i].Mascara, v), w);
                totais[i] += v;
            } else {
                linha += pad(i < item.Textos.size() ? item.Textos[i] : std::string(), w);
                // A text column has nothing to add up, so its total is the number of items.
                totais[i] += 1;
            }
        }
        pg.Escrever(L, 1, linha, fonte);
        ++L;
        if (cheia(0)) novaPagina(false);
    }
    pg.Escrever(L, 1, tracos);
    ++L;
    if (cheia(0)) novaPagina(false);
    std::string linhaTotais;
    for (size_t i = 0; i < c.Colunas.size(); ++i) {
        if (i) linhaTotais += ' ';
        const int w = larguras[i];
        // Columns without a total are filled with blanks to hold the place of the next ones. If
        // the whole line stays blank, neither it nor its rule is printed.
        if (!c.Colunas[i].Totalizar) linhaTotais += std::string(static_cast<size_t>(w), ' ');
        else if (numerica(c.Colunas[i])) linhaTotais += direita(rtl::FormatFloat(c.Colunas[i].Mascara, totais[i]), w);
        else linhaTotais += pad(std::to_string(static_cast<long long>(totais[i])), w);
    }
    if (!rtl::Trim(linhaTotais).empty()) {
        pg.Escrever(L, 1, linhaTotais, fonte);
        ++L;
        pg.Escrever(L, 1, tracos);
        ++L;
    }
    if (cheia(0)) novaPagina(true);

    // Observations beside the totals.
    int B = L;
    if (c.CampoObservacoes != 0) {
        // The observations take columns 1 to 42 and the totals start at 44, side by side. S keeps
        // the line where both begin: L returns to it for the totals, and B remembers how far down
        // the observations went.
        const int S = L;
        bool primeira = true;
        // The width of 10000 splits the text at its own line breaks and leaves ordinary lines
        // whole. Wrapping at 42 comes after "OBS: " is added, so the prefix counts towards the
        // width.
        for (std::string linha : quebrar(d.Observacoes, 10000)) {
            // The prefix goes on the first line that has text, so blank lines at the start do not
            // take it.
            if (primeira && !rtl::Trim(linha).empty()) {
                linha = "OBS: " + linha;
                primeira = false;
            }
            for (const std::string& parte : quebrar(linha, 42)) {
                pg.Escrever(L, 1, parte);
                ++L;
                if (cheia(0)) {
                    pg.Escrever(L, 1, tracos);
                    novaPagina(true);
                }
            }
        }
        B = L;
        L = S;
    } else {
        pg.Escrever(L, 1, "OBS: " + d.ObsCupom);
        B = L;
    }
    // The totals move to a new page when too few lines are left. The observations stay behind on
    // the earlier page, so B goes back to 0 and does not push the new page down.
    if (cheia(4)) {
        novaPagina(true);
        B = 0;
    }
    // The label is filled with dots to 21 characters, then come ": " and 14 for the amount: 37 in
    // all, which from column 44 end exactly at column 80.
    auto total = [&](const std::string& rotulo, Currency v) {
        std::string r = rotulo;
        while (rtl::Length(r) < 21) r += '.';
        pg.Escrever(L, 44, r + ": " + direita(valor(v), 14));
        ++L;
    };
    if (d.TotalProdutos > Currency()) total("TOTAL DOS PRODUTOS R$", d.TotalProdutos);
    if (d.TotalServicos > Currency()) total("TOTAL DOS SERVIÇOS R$", d.TotalServicos);
    // With only one of the two totals above, the sub-total would add nothing, so it needs both.
    // Discount, credits and the final total print even when zero.
    if (d.TotalProdutos > Currency() && d.TotalServicos > Currency()) total("SUB-TOTAL R$", d.Subtotal);
    total("DESCONTO " + (c.MostrarPercentualDesconto ? "(" + rtl::FormatFloat("#0.##%", d.PDesconto) + ") " : std::string()) +
              "R$",
          d.VDesconto);
    total("CRÉDITOS R$", d.Creditos);
    if (d.Frete > Currency()) total("FRETE R$", d.Frete);
    if (d.Seguro > Currency()) total("SEGURO R$", d.Seguro);
    if (d.Despesa > Currency()) total("DESPESA R$", d.Despesa);
    total("VALOR TOTAL R$", d.TotalGeral);
    // Goes on below the longer of the two blocks, so the rule does not cross the observations.
    L = std::max(L, B);
    pg.Escrever(L, 1, tracos);
    ++L;
    if (cheia(0)) novaPagina(true);

    // The kind's message.
    const std::string mensagem = mensagemDoTipo(d, c, false);
    if (!mensagem.empty()) {
        for (const std::string& linha : quebrar(mensagem, 80)) {
            if (!linha.empty()) pg.Escrever(L, 1, linha);
            // An empty line of the message writes nothing but still takes its line.
            ++L;
            if (cheia(0)) {
                pg.Escrever(L, 1, tracos);
                novaPagina(true);
            }
        }
        pg.Escrever(L, 1, tracos);
        ++L;
    }
    if (c.RamoComercial != "A") pg.Escrever(L, 1, "--> EXIJA O CUPOM FISCAL <--");
    pg.Escrever(L, 60, "QUARV " + c.Versao + " :: " + rtl::FormatDateTime("dd/mm/yyyy, hh:nn:ss", c.Agora),
                TFonteTexto::Comprimida17);
    return pg;
}

// ---------------------------------------------------------------- the receipt printer

std::vector<std::string> LinhasComprovanteMiniImpressora(const TDadosComprovante& d, const TConfigComprovante& c,
                                                         int N, int C) {
    // N is the width in the normal font and C in the condensed one. The lines carry the printer's
    // formatting tags, so their length in characters is not the printed width.
    std::vector<std::string> l;
    // Each item gives two lines; 40 is an allowance for the rest.
    l.reserve(40 + 2 * d.ItensMini.size());
    auto just = [](const std::string& t, int n) { return dev::Justificar(t, n); };
    l.emplace_back("</zera></ce></logo>");
    l.push_back("<n>" + c.NomeEmpresa + "</n>");
    l.push_back("</fn></ce><n>" + c.RazaoSocial + "</n>");
    // Eleven characters make a CPF; other lengths are labelled CNPJ.
    const std::string doc = rtl::CaracteresCPFCNPJ(c.CNPJCPF);
    l.push_back((doc.size() == 11 ? "CPF: " : "CNPJ: ") + FormatarCPFCNPJ(doc) + " IE: " + c.InscricaoEstadual);
    l.push_back(c.Endereco);
    l.push_back(Concatenar({c.CEP, c.Cidade, c.UF}, " - "));
    if (!rtl::SomenteNumeros(c.Telefone).empty()) l.push_back(FormatarTelefone(rtl::SomenteNumeros(c.Telefone)));
    l.emplace_back("</linha_simples>");
    static const std::pair<const char*, const char*> titulos[] = {
        {"C", "CONDICIONAL"}, {"M", "MESA"}, {"O", "ORÇAMENTO"}, {"P", "PRÉ-VENDA"}, {"S", "OS"}, {"V", "PEDIDO"}};
    std::string titulo;
    for (const auto& [t, texto] : titulos)
        if (d.Tipo == t) titulo = texto;
    l.push_back("<n><e>" + titulo + "</e></n>");
    l.emplace_back("DOCUMENTO SEM VALOR FISCAL");
    l.emplace_back("</linha_simples>");
    // The fixed text and values take 34 characters: 16 for the label and date, 18 for the label
    // and seven-digit number. The rest is blank: a width of 64 leaves 30. The maximum keeps a
    // narrow printer from giving a negative count, which would turn into a huge size.
    l.push_back("<c><n>Data:</n> " + data(d.Data) + std::string(static_cast<size_t>(std::max(0, C - 34)), ' ') +
                "<n>Pedido nº:</n> " + rtl::Format("%7.7d", {d.Numero}));
    // Without an invoice a blank is printed, to be filled in by hand.
    l.push_back("</ae><n>NF nº:</n> " + (d.ListaNotasFiscais.empty() ? std::string("_____") : d.ListaNotasFiscais));
    l.push_back("<c><n>Vendedor:</n> " + rtl::Format("%5.5d", {d.Vendedor}) + " - " + d.NomeVendedor + "</c>");
    l.emplace_back("</linha_simples>");
    l.push_back("<c><n>Cliente:</n> " + rtl::Format("%5.5d", {d.Cliente}) + " - " + d.NomeCliente);
    l.push_back("<n>Endereço:</n> " + Concatenar({d.Endereco, d.Bairro}, "  - "));
    l.push_back("<n>Cidade:</n> " + Concatenar({d.Cidade, d.UF}, "-"));
    l.push_back("<n>CPF/CNPJ:</n> " + pad(d.CPFCNPJ, 18) + "  <n>Fone:</n> " +
                FormatarTelefone(rtl::SomenteNumeros(d.Telefone)));
    if (!d.Equipamento.empty() && c.MostrarDetalhesOS) {
        l.emplace_back("</linha_simples>");
        l.push_back("<n>" + pad("Equipamento", 23) + "  " + pad("Nº série/placa/chassi", 23) + "</n>");
        l.push_back(pad(d.Equipamento, 23) + "  " + pad(d.SerieEquipamento, 23));
        l.push_back("<n>" + pad("Marca", 18) + " " + pad("Modelo", 18) + " " + pad("Hodômetro", 10) + "</n>");
        l.push_back(pad(d.Marca, 18) + " " + pad(d.Modelo, 18) + " " + pad(odometro(d.Odometro), 10));
        l.push_back("<n>" + pad("Nome do proprietário", 29) + " " + pad("Responsável", 18) + "</n>");
        l.push_back(pad(d.Proprietario, 29) + " " + pad(d.Responsavel, 18));
        if (d.TemAbertura || d.TemEncerramento) {
            // A date, a space and hh:nn make 16 characters, exactly the width of the columns
            // below, so the seconds are left out here.
            auto quando = [](bool tem, rtl::TDateTime dt, rtl::TDateTime h) {
                return data(dt) + " " + (tem ? rtl::FormatDateTime("hh:nn", h) : std::string());
            };
            l.push_back("<n>" + pad("Abertura", 16) + " " + pad("Encerramento", 16) + " " + pad("Situação", 14) + "</n>");
            l.push_back(pad(quando(d.TemAbertura, d.DataAbertura, d.HoraAbertura), 16) + " " +
                        pad(quando(d.TemEncerramento, d.DataEncerramento, d.HoraEncerramento), 16) + " " +
                        pad(TextoSituacaoOS(d.SituacaoOS), 14));
        }
    }
    l.emplace_back("</linha_simples>");
    l.emplace_back("</ae><c><n>Código           Descrição");
    l.emplace_back("     Quant. Unid.     Unid. R$   Desc. R$        Total R$</n></c>");
    l.emplace_back("</linha_simples>");
    for (const auto& i : d.ItensMini) {
        // Two lines an item: code and description first, then the figures. The description is not
        // cut, while the code is held to 16 characters.
        l.push_back("</fn></ae><c>" + pad(i.Codigo, 16) + " " + i.Descricao + "</c>");
        l.push_back("</fn></ad><c>" + direita(rtl::FormatFloat(",0.###", i.Quantidade), 6) + "   " + pad(i.Unidade, 6) +
                    " " + direita(rtl::FormatCurr(",0.00#", i.ValorUnitario), 9) + " " +
                    direita(rtl::FormatCurr(",0.00#", i.Desconto), 10) + " " + direita(valor(i.Total), 16) + "</c>");
    }
    l.emplace_back("</linha_simples>");
    // The bar parts the label from the amount, and the justification spreads the two over the N
    // columns.
    if (d.TotalProdutos > Currency()) l.push_back("<n>" + just("Total dos produtos R$|" + valor(d.TotalProdutos), N));
    if (d.TotalServicos > Currency()) l.push_back("<n>" + just("Total dos serviços R$|" + valor(d.TotalServicos), N));
    if (d.TotalProdutos > Currency() && d.TotalServicos > Currency())
        l.push_back("<n>" + just("Sub-total R$|" + valor(d.Subtotal), N));
    l.push_back("<n>" + just("Crédito R$|" + valor(d.Creditos), N));
    l.push_back("<n>" + just("Desconto R$|" + valor(d.VDesconto), N));
    if (d.Frete > Currency()) l.push_back("<n>" + just("Frete R$|" + valor(d.Frete), N));
    if (d.Seguro > Currency()) l.push_back("<n>" + just("Seguro R$|" + valor(d.Seguro), N));
    if (d.Despesa > Currency()) l.push_back("<n>" + just("Despesa R$|" + valor(d.Despesa), N));
    l.push_back("<n>" + just("Valor a pagar R$|" + valor(d.TotalGeral), N));
    if (!d.Pagamentos.empty()) {
        l.emplace_back("</linha_simples>");
        l.push_back("<n>" + just("Forma de pagamento|Valor R$", N) + "</n>");
        // Change is added up over the payments and printed once, after them, when there is some.
        Currency troco;
        for (const auto& p : d.Pagamentos) {
            l.push_back(just(p.Descricao + "|" + valor(p.Valor), N));
            troco += p.Troco;
        }
        if (troco > Currency()) l.push_back(just("Troco|" + valor(troco), N));
    }
    l.emplace_back("</linha_simples>");
    l.push_back("</fn></ae><n>Prazo:</n> " + d.DescricaoPrazo);
    // A table without payers has no share per payer.
    if (d.Tipo == "M" && d.TemMesa) {
        l.emplace_back("</linha_simples>");
        l.emplace_back("</ce>");
        l.emplace_back("<n>MESA");
        if (d.Mesa > 0) l.push_back(just("Mesa|" + rtl::Format("%2.2d", {d.Mesa}), N));
        // For a table, Ficha is printed as the tab's number, where the text page shows it beside
        // the seller.
        l.push_back(just("Comanda|" + rtl::Format("%2.2d", {d.Ficha}), N));
        l.push_back(just("Quantidade de pagantes|" + rtl::Format("%2.2d", {d.QtdPagantes}), N));
        if (d.QtdPagantes > 0)
            l.push_back(just("Valor por pagante R$|" + valor(d.TotalGeral / static_cast<int64_t>(d.QtdPagantes)), N));
        l.emplace_back("</n>");
    }
    const std::string obs = c.CampoObservacoes != 0 ? d.Observacoes : d.ObsCupom;
    // Blank texts are left out before joining, so that no stray line break or empty section is
    // printed.
    std::vector<std::string> partes;
    for (const std::string& p : {obs, mensagemDoTipo(d, c, true)})
        if (!rtl::Trim(p).empty()) partes.push_back(p);
    const std::string texto = Concatenar(partes, "\r\n");
    if (!texto.empty()) {
        l.emplace_back("</linha_simples>");
        l.push_back(texto);
    }
    l.emplace_back("</linha_simples>");
    l.emplace_back("</fn></ce><n>EXIJA O CUPOM FISCAL</n>");
    l.emplace_back("</linha_simples>");
    l.emplace_back("</ce><c>" QUARV_CREDITO_FABRICANTE "</c>");
    return l;
}

// ---------------------------------------------------------------- reading

TConfigComprovante LerConfigComprovante(db::TIBDatabase* bd) {
    // Gathers the company's data and the settings once, so the layout functions need no
    // connection.
    TParametros p(bd);
    TConfigComprovante c;
    c.NomeEmpresa = p.GetNome();
    c.RazaoSocial = p.GetRazaoSocial();
    c.CNPJCPF = p.GetCNPJCPF();
    c.InscricaoEstadual = p.GetInscricaoEstadual();
    c.Endereco = p.GetEndereco();
    c.CEP = p.GetCEP();
    c.Cidade = p.GetCidade();
    c.UF = p.GetUF();
    c.Telefone = p.GetTelefone();
    const char ramo = p.GetRamoComercial();
    // A business kind of 0 becomes an empty text, not a string holding a null character.
    c.RamoComercial = ramo ? std::string(1, ramo) : std::string();
    c.ValidadeOrcamento = p.GetValidadeOrcamento();
    c.MostrarCNPJ = LerConfiguracaoBool("comprovante.mostrar_cnpj", true, false, bd);
    c.MostrarDetalhesOS = p.GetMostrarDetalhesOSComprovante();
    c.MostrarPercentualDesconto = LerConfiguracaoBool("comprovante.mostrar_percentual_desconto", true, false, bd);
    c.TamPapel = static_cast<int>(p.GetTamPapelComprovante());
    c.SimularA4 = p.GetSimularA4();
    c.CampoObservacoes = p.GetCampoObservacoesAImprimir();
    c.MensagemOrcamento = p.GetMensagemOrcamento();
    c.MensagemOS = p.GetMensagemOS();
    c.MensagemCondicional = p.GetMensagemCondicional();
    c.MensagemVenda = p.GetMensagemComprovante();
    c.Versao = LerVersaoArquivo({}).FileVersion;
    // The moment printed at the foot is taken here, not while the page is laid out, so the same
    // configuration and data give the same page.
    c.Agora = AgoraLojaPadrao();
    c.Colunas = p.GetCamposComprovante().Avaliados();
    return c;
}

TDadosComprovante LerDadosComprovante(int Numero, const TConfigComprovante& Config, bool ItensTexto, bool ItensMini,
                                      db::TIBDatabase* bd) {
    // Reads in steps: the order with its cash rows, the instalments, the payments, the extra
    // charges, the items asked for and, for a table, its payers. ItensTexto and ItensMini spare
    // the query for the items that the chosen output does not print.
    TDadosComprovante d;
    auto numero = [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(Numero); };
    // For the queries that also name the services' product type; the others take the number alone.
    auto numeroServicos = [&](db::TIBSQL& q) {
        numero(q);
        q.ParamByName("TIPO_SERVICOS")->SetAsInteger(TipoProdutoServico);
    };
    auto texto = [](db::TIBSQL& q, const char* c) { return rtl::Trim(q.FieldByName(c)->AsString()); };
    // One row comes back for each cash payment, in item order, with the order's own fields
    // repeated. The grand total is the subtotal less discount and credits: 100 - 10 - 5 = 85. A
    // product with no type counts among the products, and specific services are kept out of the
    // services' total because they are shown apart.
    ConsultarLinhas(
        std::string("select VD.NUMERO, VD.TIPO, VD.CLIENTE, VD.DATA, VD.FUNCIONARIO, FU.NOME_RAZAOSOCIAL NOME_VENDEDOR,\n"
                    " VD.NUMCTRLVEND, ") +
            ListaNotasFiscaisVenda +
            ", VD.AUTORIZADO, VD.TRANSPORTADOR, VD.OBS_CUPOM, VD.OBSERVACOES,\n"
            " VD.SUBTOTAL, VD.PDESCONTO, VD.VDESCONTO, VD.CREDITOTROCAS,\n"
            " cast(coalesce(VD.SUBTOTAL, 0) - coalesce(VD.VDESCONTO, 0) - coalesce(VD.CREDITOTROCAS, 0)\n"
            "   as numeric(18,4)) TOTALGERAL,\n"
            " PZ.TIPOVENDA, PZ.DESCRICAO DESCPRAZO, TR.NOME_RAZAOSOCIAL NOMETRANSP, AU.NOME NOMEAUTDO,\n"
            " VV.TIPO TIPO_AVISTA, VV.VALOR_RECEBIDO VALOR_AVISTA, VV.FORMA_PAGAMENTO, FP.DESCRICAO DESCRICAO_FP,\n"
            " FP.SIGLA SIGLA_FP, CL.CODIGO, CL.NOME_RAZAOSOCIAL, CL.CPF_CNPJ, CL.RG_IE, CL.APELIDO_FANTASIA,\n"
            " CL.TIPO_PESSOA, CL.TELEFONE, EN.LOGRADOURO, EN.NUMERO NUMERO_ENDERECO, EN.BAIRRO, EN.CEP, CI.CIDADE,\n"
            " CI.UF, OB.DESCRICAO EQUIPAMENTO, OB.NUMERO_SERIE IDENTIFICACAO_EQUIPAMENTO, OB.MARCA, OB.MODELO,\n"
            " OS.ODOMETRO, OS.PROPRIETARIO, OS.RESPCONS, OS.SITUACAO SITUACAO_OS, OS.BOX_RAPIDO, OS.DATA_ABERTURA,\n"
            " OS.HORA_ABERTURA, OS.DATA_ENCERRAMENTO, OS.HORA_ENCERRAMENTO,\n"
            " (select sum(I.VALORTOTAL) from ITVENDA I join PRODUTOS P on P.CODIGO = I.PRODUTO\n"
            "   where I.NUMERO = VD.NUMERO and coalesce(P.TIPO, 0) <> :TIPO_SERVICOS) TOTAL_PRODUTOS,\n"
            " (select sum(I.VALORTOTAL) from ITVENDA I join PRODUTOS P on P.CODIGO = I.PRODUTO\n"
            "   where I.NUMERO = VD.NUMERO and P.TIPO = :TIPO_SERVICOS\n"
            "     and not exists(select 1 from SERVICO_ESPECIFICO SE where SE.CODIGO = P.CODIGO)) TOTAL_SERVICOS\n"
            "from VENDAS VD\n"
            "left join PRAZOS PZ on PZ.CODIGO = VD.PRAZO\n"
            "left join AUTORIZADOS AU on AU.CLIENTE = VD.CLIENTE and AU.NUMORDEM = VD.AUTORIZADO\n"
            "left join PESSOAS TR on TR.CODIGO = VD.TRANSPORTADOR\n"
            "left join PESSOAS FU on FU.CODIGO = VD.FUNCIONARIO\n"
            "left join VENDA_AVISTA VV on VV.NUMERO = VD.NUMERO\n"
            "left join PESSOAS CL on CL.CODIGO = VD.CLIENTE\n"
            "left join ENDERECOS EN on EN.ID = VD.ENDERECO\n"
            "left join CIDADES CI on CI.CODIGO = EN.CIDADE\n"
            "left join ORDSERV OS on OS.NUMERO = VD.NUMERO\n"
            "left join OBJETO_OS OB on OB.ID = OS.OBJETO_ID\n"
            "left join FORMA_PAGAMENTO FP on FP.CODIGO = VV.FORMA_PAGAMENTO\n"
            "where VD.NUMERO = :NUMERO\n"
            "order by VV.ITEM",
        numeroServicos,
        [&](db::TIBSQL& q) {
            // The order's fields are the same in each row, so they are taken from the first one
            // only.
            if (!d.Encontrado) {
                d.Encontrado = true;
                d.Numero = q.FieldByName("NUMERO")->AsInteger();
                d.Tipo = texto(q, "TIPO");
                d.Data = q.FieldByName("DATA")->AsDateTime();
                d.Vendedor = q.FieldByName("FUNCIONARIO")->AsInteger();
                d.NomeVendedor = texto(q, "NOME_VENDEDOR");
                d.Ficha = q.FieldByName("NUMCTRLVEND")->AsInteger();
                d.ListaNotasFiscais = texto(q, "LISTA_NOTAFISCAL");
                d.Autorizado = q.FieldByName("AUTORIZADO")->AsInteger();
                d.NomeAutorizado = texto(q, "NOMEAUTDO");
                d.Transportador = q.FieldByName("TRANSPORTADOR")->AsInteger();
                d.NomeTransportador = texto(q, "NOMETRANSP");
                d.ObsCupom = q.FieldByName("OBS_CUPOM")->AsString();
                d.Observacoes = q.FieldByName("OBSERVACOES")->AsString();
                d.Subtotal = q.FieldByName("SUBTOTAL")->AsCurrency();
                d.PDesconto = q.FieldByName("PDESCONTO")->AsFloat();
                d.VDesconto = q.FieldByName("VDESCONTO")->AsCurrency();
                d.Creditos = q.FieldByName("CREDITOTROCAS")->AsCurrency();
                d.TotalGeral = q.FieldByName("TOTALGERAL")->AsCurrency();
                d.TipoVendaPrazo = texto(q, "TIPOVENDA");
                d.DescricaoPrazo = texto(q, "DESCPRAZO");
                // Taken from the joined person record, not from the order's own column.
                d.Cliente = q.FieldByName("CODIGO")->AsInteger();
                d.NomeCliente = texto(q, "NOME_RAZAOSOCIAL");
                d.CPFCNPJ = texto(q, "CPF_CNPJ");
                d.RGIE = texto(q, "RG_IE");
                d.Fantasia = texto(q, "APELIDO_FANTASIA");
                d.TipoPessoa = texto(q, "TIPO_PESSOA");
                d.Telefone = texto(q, "TELEFONE");
                d.Endereco = Concatenar({texto(q, "LOGRADOURO"), texto(q, "NUMERO_ENDERECO")}, ", ");
                d.Bairro = texto(q, "BAIRRO");
                d.CEP = texto(q, "CEP");
                d.Cidade = texto(q, "CIDADE");
                d.UF = texto(q, "UF");
                d.Equipamento = texto(q, "EQUIPAMENTO");
                d.SerieEquipamento = texto(q, "IDENTIFICACAO_EQUIPAMENTO");
                d.Marca = texto(q, "MARCA");
                d.Modelo = texto(q, "MODELO");
                d.Odometro = q.FieldByName("ODOMETRO")->AsFloat();
                d.Proprietario = texto(q, "PROPRIETARIO");
                d.Responsavel = texto(q, "RESPCONS");
                d.SituacaoOS = q.FieldByName("SITUACAO_OS")->AsInteger();
                d.BoxRapido = q.FieldByName("BOX_RAPIDO")->AsInteger() == 1;
                // Kept as flags because a date of 0 and a missing one cannot be told apart once
                // read as numbers; the layouts print the time only when the flag is set.
                d.TemAbertura = !q.FieldByName("DATA_ABERTURA")->IsNull();
                d.TemEncerramento = !q.FieldByName("DATA_ENCERRAMENTO")->IsNull();
                d.DataAbertura = q.FieldByName("DATA_ABERTURA")->AsDateTime();
                d.HoraAbertura = q.FieldByName("HORA_ABERTURA")->AsDateTime();
                d.DataEncerramento = q.FieldByName("DATA_ENCERRAMENTO")->AsDateTime();
                d.HoraEncerramento = q.FieldByName("HORA_ENCERRAMENTO")->AsDateTime();
                d.TotalProdutos = q.FieldByName("TOTAL_PRODUTOS")->AsCurrency();
                d.TotalServicos = q.FieldByName("TOTAL_SERVICOS")->AsCurrency();
            }
            // Runs for each row. The left join returns a row even when nothing was paid in cash,
            // so AVista then holds one entry made of null fields.
            d.AVista.push_back({texto(q, "TIPO_AVISTA"), q.FieldByName("VALOR_AVISTA")->AsCurrency(),
                                texto(q, "DESCRICAO_FP"), texto(q, "SIGLA_FP")});
        },
        bd);
    // No such order: the empty result goes back and the printing functions stop without output.
    if (!d.Encontrado) return d;

    ConsultarLinhas(
        "select PC.PARCELA, PC.DATAVENCTO, PC.VALOR,\n"
        " cast(coalesce(PC.VALOR, 0) - coalesce(PC.PROMOCIONAL, 0) as numeric(18,4)) VALOR_PROMOCIONAL,\n"
        " PC.SITUACAO_PROMOCIONAL, FP.SIGLA SIGLA_FP\n"
        "from PCVENDA PC left join FORMA_PAGAMENTO FP on FP.CODIGO = PC.FORMA_PAGAMENTO\n"
        "where PC.NUMERO = :NUMERO order by PC.DATAVENCTO, PC.PARCELA",
        numero,
        [&](db::TIBSQL& q) {
            // The document number is the order and the instalment: order 1234, instalment 2 gives
            // "0001234/02".
            d.Parcelas.push_back({rtl::Format("%7.7d/%2.2d", {Numero, q.FieldByName("PARCELA")->AsInteger()}),
                                  q.FieldByName("DATAVENCTO")->AsDateTime(), q.FieldByName("VALOR")->AsCurrency(),
                                  q.FieldByName("VALOR_PROMOCIONAL")->AsCurrency(),
                                  q.FieldByName("SITUACAO_PROMOCIONAL")->AsInteger(), texto(q, "SIGLA_FP")});
        },
        bd);
    // The cash rows come one by one with their change. The instalments are summed by payment
    // method, less the promotional reduction, and carry no change, because the grouping belongs to
    // the second select alone.
    ConsultarLinhas(
        "select FP.DESCRICAO, AV.VALOR_RECEBIDO, AV.VALOR_TROCO from VENDA_AVISTA AV\n"
        "left join FORMA_PAGAMENTO FP on FP.CODIGO = AV.FORMA_PAGAMENTO where AV.NUMERO = :NUMERO\n"
        "union all\n"
        "select FP.DESCRICAO, sum(coalesce(PC.VALOR, 0) - coalesce(PC.PROMOCIONAL, 0)), 0 from PCVENDA PC\n"
        "left join FORMA_PAGAMENTO FP on FP.CODIGO = PC.FORMA_PAGAMENTO where PC.NUMERO = :NUMERO\n"
        "group by FP.DESCRICAO",
        numero,
        [&](db::TIBSQL& q) {
            d.Pagamentos.push_back({rtl::Trim(q.Fields(0)->AsString()), q.Fields(1)->AsCurrency(), q.Fields(2)->AsCurrency()});
        },
        bd);
    // Freight, insurance and expense are services marked as such, summed net of discount. Without
    // a group by, the query gives exactly one row, with null sums when the order has no such
    // service.
    ConsultarLinhas(
        "select\n"
        " sum(iif(SE.FRETE = 1, coalesce(I.VALORTOTAL, 0) - coalesce(I.VDESCONTO, 0), 0)),\n"
        " sum(iif(SE.SEGURO = 1, coalesce(I.VALORTOTAL, 0) - coalesce(I.VDESCONTO, 0), 0)),\n"
        " sum(iif(SE.DESPESA = 1, coalesce(I.VALORTOTAL, 0) - coalesce(I.VDESCONTO, 0), 0))\n"
        "from ITVENDA I join PRODUTOS P on P.CODIGO = I.PRODUTO join SERVICO_ESPECIFICO SE on SE.CODIGO = P.CODIGO\n"
        "where I.NUMERO = :NUMERO and P.TIPO = :TIPO_SERVICOS",
        numeroServicos,
        [&](db::TIBSQL& q) {
            d.Frete = q.Fields(0)->AsCurrency();
            d.Seguro = q.Fields(1)->AsCurrency();
            d.Despesa = q.Fields(2)->AsCurrency();
        },
        bd);
    // Shared by both item queries. The last condition drops the specific services, whose amounts
    // appear among the totals, so that they are not listed twice.
    const char* const semEspecificos =
        "from ITVENDA join PRODUTOS on PRODUTOS.CODIGO = ITVENDA.PRODUTO\n"
        "left join SECOES on SECOES.CODIGO = PRODUTOS.SECAO\n"
        "left join PESSOAS on PESSOAS.CODIGO = PRODUTOS.FORNECEDOR_CUSTO\n"
        "left join MARCAS on MARCAS.CODIGO = PRODUTOS.MARCA\n"
        "left join SERVICO_ESPECIFICO on SERVICO_ESPECIFICO.CODIGO = PRODUTOS.CODIGO\n"
        "where ITVENDA.NUMERO = :NUMERO and SERVICO_ESPECIFICO.CODIGO is null\n"
        "order by ITVENDA.NUMERO, ITVENDA.ITEM";
    if (ItensTexto && !Config.Colunas.empty()) {
        // Only the catalogue's columns reach this text (TCamposComprovante).
        std::string sql = "select ITVENDA.NUMERO, ITVENDA.ITEM";
        for (const auto& col : Config.Colunas) sql += ", " + col.Origin + " " + col.NomeCampo;
        ConsultarLinhas(
            sql + "\n" + semEspecificos, numero,
            [&](db::TIBSQL& q) {
                TItemComprovanteTexto item;
                // NUMERO and ITEM come first in the select, so configured column 0 is field 2.
                // Both lists get an entry for each column, empty or zero in the one that does not
                // apply, so that one index serves the column, its text and its number.
                for (size_t i = 0; i < Config.Colunas.size(); ++i) {
                    db::TField* f = q.Fields(static_cast<int>(i) + 2);
                    item.Textos.push_back(numerica(Config.Colunas[i]) ? std::string() : rtl::Trim(f->AsString()));
                    item.Numeros.push_back(numerica(Config.Colunas[i]) ? f->AsFloat() : 0.0);
                }
                d.ItensTexto.push_back(std::move(item));
            },
            bd);
    }
    if (ItensMini)
        ConsultarLinhas(
            std::string("select ITVENDA.QUANT, ITVENDA.UNIDADE, PRODUTOS.CODIGO, PRODUTOS.DESCRICAO,\n"
                        " ITVENDA.VALORUNIT, ITVENDA.VALORTOTAL, ITVENDA.VDESCONTO, ITVENDA.DESCRICAO_ALTERNATIVA\n") +
                semEspecificos,
            numero,
            [&](db::TIBSQL& q) {
                TItemComprovanteMini i;
                i.Quantidade = q.Fields(0)->AsFloat();
                i.Unidade = rtl::Trim(q.Fields(1)->AsString());
                i.Codigo = rtl::Trim(q.Fields(2)->AsString());
                // A description typed for the item takes the place of the product's own; a blank
                // one does not.
                const std::string alternativa = rtl::Trim(q.Fields(7)->AsString());
                i.Descricao = alternativa.empty() ? rtl::Trim(q.Fields(3)->AsString()) : alternativa;
                i.ValorUnitario = q.Fields(4)->AsCurrency();
                i.Total = q.Fields(5)->AsCurrency();
                i.Desconto = q.Fields(6)->AsCurrency();
                d.ItensMini.push_back(std::move(i));
            },
            bd);
    if (d.Tipo == "M") {
        // The table whose key "mesas.<table>.pedido_id" holds the order, and
        // its payers.
        std::string mesa;
        ConsultarLinhas(
            "select first 1 NOME from CONFIGURACAO where NOME like 'mesa%pedido_id' and VALOR = :VALOR",
            [&](db::TIBSQL& q) { q.ParamByName("VALOR")->SetAsString(std::to_string(Numero)); },
            [&](db::TIBSQL& q) {
                const std::string nome = rtl::Trim(q.Fields(0)->AsString());
                // The table's name lies between the first and the last dot. In
                // "mesas.12.pedido_id" these are at 5 and 8, which leaves the two characters "12".
                // A key with a single dot gives no name.
                const size_t a = nome.find('.'), b = nome.rfind('.');
                if (a != std::string::npos && b > a) mesa = nome.substr(a + 1, b - a - 1);
            },
            bd);
        if (!mesa.empty()) {
            d.TemMesa = true;
            // A name that is not a number gives table 0, and the receipt then leaves out the
            // table's line. The payers are still found, since their key uses the name as text.
            d.Mesa = rtl::StrToIntDef(mesa, 0);
            d.QtdPagantes = LerConfiguracaoInt("mesas." + mesa + ".qtd_pagantes", 0, false, bd);
        }
    }
    return d;
}

// ---------------------------------------------------------------- outputs

namespace {

// Created on first use and kept for the whole process, so an output registered once serves the
// later calls. saidaMini works the same way.
TSaidaTexto& saidaTexto() {
    static TSaidaTexto s;
    return s;
}
TSaidaMiniImpressora& saidaMini() {
    static TSaidaMiniImpressora s;
    return s;
}

std::string emailsCliente(int cliente, db::TIBDatabase* bd) {
    return cliente > 0 ? TDMPessoas::EmailsDestinatario(cliente, bd) : std::string();
}

// A message trimmed, its line breaks as ";".
std::string mensagemParametro(const std::string& m) {
    // The pair is replaced before the single line feed; the other way round, a carriage return
    // would be left in front of each ";".
    return rtl::StringReplace(rtl::StringReplace(rtl::Trim(m), "\r\n", ";", rtl::rfReplaceAll), "\n", ";",
                              rtl::rfReplaceAll);
}

}  // namespace

void RegistrarSaidaTexto(TSaidaTexto saida) { saidaTexto() = std::move(saida); }
void RegistrarSaidaMiniImpressora(TSaidaMiniImpressora saida) { saidaMini() = std::move(saida); }

// Sends the order to one of four forms and throws for another number. The instalments of a sale
// are checked before that, so an exception there leaves nothing printed.
void ImprimirPedido(int Numero, int Formulario, bool Visualizar, int Copias, db::TIBDatabase* bd) {
    if (TipoDoPedido(Numero, bd) == "V") TDMVendas::VerificarParcelamento(Numero, bd);
    switch (Formulario) {
    case 0: ImprimirPedidoMatricial(Numero, Visualizar, Copias, bd); return;
    case 1: {
        std::string nome;
        // A customer may have a graphic report of its own, named in a setting kept under the
        // customer's code. No customer, or a blank name, leads to "Pedido1".
        const int cliente = ClienteDoPedido(Numero, bd);
        if (cliente > 0) {
            LerConfiguracao("clientes.pedido_grafico." + std::to_string(cliente), "", false, nome, bd);
            nome = rtl::Trim(nome);
        }
        ImprimirPedidoGrafico(Numero, nome.empty() ? "Pedido1" : nome, Visualizar, TZoomRelatorio::LarguraPagina,
                              Copias, bd);
        return;
    }
    case 2: ImprimirPedidoGrafico(Numero, "Pedido2", Visualizar, TZoomRelatorio::LarguraPagina, Copias, bd); return;
    case 3: {
        TParametros p(bd);
        // The receipt printer is used only for real printing, with a model below 14 and the
        // setting on. A preview goes to the graphic report.
        if (p.GetINF_Modelo() < 14 && !Visualizar && p.GetINF_EmitirPedido())
            ImprimirPedidoMiniImpressora(Numero, Copias, bd);
        else ImprimirPedidoGrafico(Numero, "Pedido3", Visualizar, TZoomRelatorio::PaginaInteira, Copias, bd);
        return;
    }
    default: throw rtl::Exception("Tipo de relatório inválido");
    }
}

// Lays the pages out once, then chooses where they go: the preview, a registered output, or a
// printer picked by the user as raw commands or drawn pages.
void ImprimirPedidoMatricial(int Numero, bool Visualizar, int Copias, db::TIBDatabase* bd) {
    const TConfigComprovante c = LerConfigComprovante(bd);
    const TDadosComprovante d = LerDadosComprovante(Numero, c, true, false, bd);
    if (!d.Encontrado) return;
    const TPaginasTexto paginas = MontarComprovanteMatricial(d, c);
    const std::string titulo = "Comprovante de entrega";
    if (Visualizar) {
        VisualizarPaginasTexto(paginas, titulo, emailsCliente(d.Cliente, bd));
        return;
    }
    // The language of the printer's model (the mapping of the printers, else
    // the user's model).
    auto linguagem = [bd](const std::string& impressora) {
        return LinguagemImpressora(impressora, TParametros(bd).GetMapeamentoImpressoras(),
                                   static_cast<int>(ModeloImpressoraTexto()));
    };
    // A registered output takes the commands directly, so the user is not asked for a printer and
    // the language is looked up with an empty name.
    if (saidaTexto().Imprimir) {
        saidaTexto().Imprimir(paginas.DadosImpressora(linguagem("")), titulo, std::max(1, Copias));
        return;
    }
    report::TPrintJob job;
    job.Title = titulo;
    job.Raw = true;
    job.Copies = std::max(1, Copias);
    // Nothing is printed when the choice is cancelled. The job comes back with the printer, whose
    // language can only be worked out now.
    if (!JanelasRelatorio().EscolherImpressora(job)) return;
    const TLinguagemImpressora l = linguagem(job.Printer);
    if (l == liGrafico) {
        // This printer takes no text commands, so the job is switched from raw to drawn pages.
        job.Raw = false;
        report::PrintReport(paginas.Relatorio(titulo), job);
        return;
    }
    const std::string dados = paginas.DadosImpressora(l);
    // Raw data has no count of copies in it, so it is sent once for each. The count is read from
    // the job, which the user may have changed, and is kept at one or more.
    for (int i = 0; i < std::max(1, job.Copies); ++i) report::SendRaw(dados, job.Printer);
}

void ImprimirPedidoMiniImpressora(int Numero, int Copias, db::TIBDatabase* bd) {
    const TConfigComprovante c = LerConfigComprovante(bd);
    const TDadosComprovante d = LerDadosComprovante(Numero, c, false, true, bd);
    if (!d.Encontrado) return;
    TParametros p(bd);
    dev::TREZoPosPrinter impressora;
    // The widths asked for below follow from this setting, so it has to be made first. A count of
    // zero or less falls back to 48.
    impressora.ColunasFonteNormal = p.GetINF_Colunas() > 0 ? p.GetINF_Colunas() : 48;
    const std::vector<std::string> linhas =
        LinhasComprovanteMiniImpressora(d, c, impressora.Colunas(), impressora.ColunasFonteCondensada());
    // The registered output gets the bare lines; the opening commands and the cut are added below,
    // for the real printer.
    if (saidaMini().Imprimir) {
        saidaMini().Imprimir(linhas, std::max(1, Copias));
        return;
    }
    // Each copy with its logo and its cut.
    std::vector<std::string> copia = {"</zera>", "</ce></logo>", "</ae>"};
    copia.insert(copia.end(), linhas.begin(), linhas.end());
    copia.emplace_back("</corte>");
    EnviarMiniImpressora(copia, Copias, bd);
}

// Answers true when a registered output took the lines, which tells the caller not to print them
// again.
bool DesviarMiniImpressora(const std::vector<std::string>& linhas, int Copias) {
    if (!saidaMini().Imprimir) return false;
    saidaMini().Imprimir(linhas, std::max(1, Copias));
    return true;
}

// The object serves only to work out the width from the settings: it is not activated, so no
// printer has to be connected.
int ColunasCondensadasMiniImpressora(db::TIBDatabase* bd) {
    TParametros p(bd);
    dev::TREZoPosPrinter impressora;
    impressora.ColunasFonteNormal = p.GetINF_Colunas() > 0 ? p.GetINF_Colunas() : 48;
    return impressora.ColunasFonteCondensada();
}

// Takes the model, port, speed and code page from the settings before activating the printer, then
// sends the lines as one text with the number of copies, at least one.
void EnviarMiniImpressora(const std::vector<std::string>& linhas, int Copias, db::TIBDatabase* bd) {
    TParametros p(bd);
    dev::TREZoPosPrinter impressora;
    impressora.ColunasFonteNormal = p.GetINF_Colunas() > 0 ? p.GetINF_Colunas() : 48;
    const int modelo = p.GetINF_Modelo();
    impressora.SetModelo(static_cast<dev::TREZoPosPrinterModelo>(modelo));
    impressora.Porta = p.GetPortaINFPosPrinter();
    impressora.Serial.Baud = p.GetINF_BaudRate();
    // Two of the models get a code page of their own; the others are left with none chosen.
    impressora.PaginaDeCodigo = modelo == dev::ppEscBematech ? dev::pc850
                                : modelo == dev::ppEscDaruma ? dev::pc1252
                                                             : dev::pcNenhuma;
    impressora.LinhasEntreCupons = LerConfiguracaoInt("nfce.linhas_entre_cupons", 5, false, bd);
    impressora.Ativar();
    std::string texto;
    for (const std::string& l : linhas) texto += l + "\n";
    impressora.Imprimir(texto, false, true, true, std::max(1, Copias));
}

void VisualizarPaginasTexto(const TPaginasTexto& paginas, const std::string& titulo, const std::string& email) {
    // A registered preview replaces the window and gets the text pages themselves, not the drawn
    // report.
    if (saidaTexto().Visualizar) {
        saidaTexto().Visualizar(paginas, titulo, email);
        return;
    }
    TPedidoVisualizacao pedido;
    pedido.Relatorio = std::make_shared<report::TPreparedReport>(paginas.Relatorio(titulo));
    pedido.Titulo = titulo;
    pedido.Legenda = "Visualizar Impressão";
    // Title and address are captured by value, because the preview may send the mail after this
    // function's arguments are gone.
    pedido.EnviarEmail = [titulo, email](const report::TPreparedReport& r) {
        TRDPrintSendMail(nullptr, email).Enviar(r, titulo);
    };
    JanelasRelatorio().Visualizar(pedido);
}

// The report gets the order's number and the shop's messages as parameters, with the messages'
// line breaks turned into ";". This path does not use the structures read for the text forms.
void ImprimirPedidoGrafico(int Numero, const std::string& Relatorio, bool Visualizar, TZoomRelatorio Zoom, int Copias,
                           db::TIBDatabase* bd) {
    TParametros p(bd);
    TParametroArray par;
    AdicionarParametro(par, "NUMERO", rtl::Variant(Numero));
    AdicionarParametro(par, "TIPO_SERVICOS", rtl::Variant(TipoProdutoServico));
    AdicionarParametro(par, "MENSAGEM_ORCAMENTO", rtl::Variant(mensagemParametro(p.GetMensagemOrcamento())));
    AdicionarParametro(par, "MENSAGEM_OS", rtl::Variant(mensagemParametro(p.GetMensagemOS())));
    AdicionarParametro(par, "MENSAGEM_CONDICIONAL", rtl::Variant(mensagemParametro(p.GetMensagemCondicional())));
    AdicionarParametro(par, "MENSAGEM_VENDA", rtl::Variant(mensagemParametro(p.GetMensagemComprovante())));
    const std::string logo = p.GetPathLogomarca();
    // A logo whose file is not there is passed as an empty path, so the report is not given a file
    // it cannot open.
    AdicionarParametro(par, "PathLogomarca", rtl::Variant(!logo.empty() && rtl::FileExists(logo) ? logo : std::string()));
    DMRelatorio().Executar(Relatorio, par, Visualizar, std::max(1, Copias), false, Zoom,
                           emailsCliente(ClienteDoPedido(Numero, bd), bd));
}

// Meant for sales, service orders and conditional sales. For another kind, or a number that does
// not exist, the query finds no row and the function returns without a message.
void DemonstrativoColeta(int Numero, bool Visualizar, db::TIBDatabase* bd) {
    bool existe = false;
    ConsultarLinhas(
        "select NUMERO from VENDAS where NUMERO = :NUMERO and TIPO in (:TIPO_VENDA, :TIPO_OS, :TIPO_CONDICIONAL)",
        [&](db::TIBSQL& q) {
            q.ParamByName("NUMERO")->SetAsInteger(Numero);
            q.ParamByName("TIPO_VENDA")->SetAsString("V");
            q.ParamByName("TIPO_OS")->SetAsString("S");
            q.ParamByName("TIPO_CONDICIONAL")->SetAsString("C");
        },
        [&](db::TIBSQL&) { existe = true; }, bd);
    if (!existe) return;
    TParametros p(bd);
    TParametroArray par;
    AdicionarParametro(par, "NUMERO", rtl::Variant(Numero));
    AdicionarParametro(par, "MENSAGEM_OS", rtl::Variant(mensagemParametro(p.GetMensagemOS())));
    AdicionarParametro(par, "TIPO_SERVICOS", rtl::Variant(TipoProdutoServico));
    AdicionarParametro(par, "MENSAGEM_VENDA", rtl::Variant(mensagemParametro(p.GetMensagemComprovante())));
    // One copy, and no e-mail address for the preview, unlike the order's graphic report.
    DMRelatorio().Executar("Coleta1", par, Visualizar, 1, false, TZoomRelatorio::LarguraPagina, {});
}

void RegistrarRelatoriosComprovante() {
        RegistrarRelatoriosPadrao();
}

}  // namespace quarv
