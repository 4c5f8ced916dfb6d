/*
 * Selects paper fiscal notes from the database and prints them, as text pages placed by a layout
 * or through a report template. The print entry points obtain a TModeloNF from a file or from the
 * built-in set and pass it to ImprimirNotasFiscais, which loads the complete notes with
 * LerNotasPapel before any printing starts. On the text path one TPaginaTexto collects all the
 * notes, and a fresh TImpressor per note writes header, instalments, item bands, totals and
 * closing texts on it. The printer's row counters carry the items from one page to the next. The
 * folder functions near the end decide where layout files are written and whether the user's or
 * the delivered one wins.
 */
#include "business/invoices/windows/NotaFiscalPapel.h"

#include <algorithm>

#include "business/invoices/windows/ImpressaoNotaFiscalData.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/PaginaTexto.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// The style and pitch of a font element.
struct TFonteNF {
    unsigned Estilo = etNormal;
    // Stays 0 when the element names a style and no pitch of its own.
    int Cpi = 0;
};

// Maps a field's font element to a style or a pitch, not both: bold, italic and underline leave
// the pitch 0, the widths keep the normal style. An unknown element gets the defaults of TFonteNF.
TFonteNF fonte(uint8_t elemento) {
    switch (elemento) {
    case efNegrito: return {etNegrito, 0};
    case efItalico: return {etItalico, 0};
    case efSublinhado: return {etSublinhado, 0};
    case efExpandido: return {etNormal, 5};
    case efNormal: return {etNormal, 10};
    case efComp12: return {etNormal, 12};
    case efComp17: return {etNormal, 17};
    case efComp20: return {etNormal, 20};
    case efComp15: return {etNormal, 15};
    default: return {};
    }
}

// The one font of whatever is composed as whole lines: item rows, instalments and text blocks.
// Columns built by padding with spaces line up only while the rows share a pitch.
const TFonteNF comp17{etNormal, 17};

// Money with the mask ",0.00" (thousands "." and decimals ","), as the mask
// formatter gives it, without its general machinery: the cents rounded
// halves away from zero.
std::string reais(rtl::Currency v) {
    // Raw counts ten-thousandths, so 1234.5678 is 12345678. Adding 50 and dividing by 100 gives
    // 123457 cents, which come out as "1.234,57".
    const int64_t raw = v.Raw();
    // From -49 to -1 the amount rounds to zero cents but keeps its sign; -50 already rounds to one
    // cent and goes on below as "-0,01".
    if (raw < 0 && raw > -50) return rtl::FormatCurr(",0.00", v);   // "-0,00" is the formatter's
    // Negating raw + 1 and adding the 1 back as unsigned keeps the lowest int64_t value from
    // overflowing, which a plain -raw would do.
    const uint64_t abs = raw < 0 ? static_cast<uint64_t>(-(raw + 1)) + 1 : static_cast<uint64_t>(raw);
    const uint64_t centavos = (abs + 50) / 100;
    std::string inteiro = std::to_string(centavos / 100);
    std::string r;
    if (raw < 0) r += '-';
    const size_t n = inteiro.size();
    for (size_t i = 0; i < n; ++i) {
        // A point goes before a digit when the digits left, this one included, are a multiple of
        // three: in "1234" that is at i = 1, with 3 left. The test on i keeps "123" from starting
        // with a point.
        if (i && (n - i) % 3 == 0) r += '.';
        r += inteiro[i];
    }
    r += ',';
    r += static_cast<char>('0' + centavos % 100 / 10);
    r += static_cast<char>('0' + centavos % 10);
    return r;
}

// Only the exact mask ",0.00" takes the short way; any other mask from a layout goes to the
// general formatter.
std::string formatarDinheiro(const std::string& mascara, rtl::Currency v) {
    return mascara == ",0.00" ? reais(v) : rtl::FormatCurr(mascara, v);
}

// Prints one note on a page object it does not own. It keeps references to the page, the note and
// the layout, so all three must outlive it, and its row counters start at zero, so an instance
// serves a single note.
class TImpressor {
public:
    TImpressor(TPaginaTexto& pg, const TNotaPapel& n, const TModeloNF& m, rtl::TDateTime hora)
        : pg_(pg), n_(n), m_(m), hora_(hora) {}

    // The instalments go on the first page only, while header and body repeat until both row lists
    // are used up. The discount, message, carrier and additional data come after the loop and so
    // land on the last page. The loop ends because banda prints at least one row per call when
    // rows remain.
    void imprimir() {
        cabecalho();
        parcelas();
        corpo();
        while (item_ < n_.Itens.size() || servico_ < n_.Servicos.size()) {
            pg_.NovaPagina();
            cabecalho();
            corpo();
        }
        descontoNota();
        mensagem();
        transporte();
        dadosAdicionais();
    }

private:
    // Positions outside the page, and empty texts, print nothing.
    void por(int linha, int coluna, const std::string& texto, TFonteNF f) {
        if (linha < 1 || linha > pg_.Linhas() || coluna < 1 || coluna > pg_.Colunas() || texto.empty()) return;
        pg_.Escrever(linha, coluna, texto, f.Estilo, f.Cpi);
    }
    // In a layout field X is the line and Y the column, the reverse of the usual reading.
    void por(const TCampoNF& c, const std::string& texto) { por(c.X, c.Y, texto, fonte(c.TamanhoFonte)); }

    void cabecalho() {
        // Padded with zeros to seven digits: note 123 prints as "0000123". The same text goes to
        // the form's number, its seal and its receipt slip.
        const std::string numero = rtl::Format("%7.7d", {n_.Numero});
        por(m_.NumeroNF, numero);
        por(m_.NumeroNFSelo, numero);
        por(m_.NumeroNFRecibo, numero);
        if (n_.Tipo == "S" && !m_.Saida.Inexistente) por(m_.Saida, "X");
        else if (n_.Tipo == "E" && !m_.Entrada.Inexistente) por(m_.Entrada, "X");
        por(m_.NaturezaOperacao, n_.NaturezaOperacao);
        // Collects the distinct CFOPs in the order of the items. Comparing with the previous item
        // spares the formatting for runs of the same code, and the search in the text catches
        // repeats further apart: 5102, 5102, 6102, 5102 give two entries joined by "/".
        std::string cfops;
        int anterior = -1;
        for (const TItemNotaPapel& i : n_.Itens) {
            if (i.CFOP == anterior) continue;   // the same text again
            anterior = i.CFOP;
            const std::string c = rtl::FormatFloat("0,000", i.CFOP);
            if (cfops.find(c) == std::string::npos) cfops += (cfops.empty() ? "" : "/") + c;
        }
        por(m_.CFOP, cfops);
        const TDestinatarioNF& d = m_.Destinatario;
        por(d.Nome, n_.Nome);
        por(d.CPFCNPJ, n_.CPFCNPJ);
        por(d.Endereco, n_.Endereco);
        // District and telephone are cut to the width of their fields; the other recipient texts
        // are written at full length.
        por(d.Bairro, rtl::Copy(n_.Bairro, 1, d.Bairro.Tamanho));
        por(d.CEP, n_.CEP);
        por(d.Cidade, n_.Cidade);
        por(d.Telefone, rtl::Copy(n_.Telefone, 1, d.Telefone.Tamanho));
        por(d.UF, n_.UF);
        por(d.IE, n_.IE);
        por(m_.DataEmissao, rtl::DateToStr(n_.DataEmissao));
        por(m_.DataSaidaEntrada, rtl::DateToStr(n_.DataSaida));
        // Prints the time handed to the constructor, not the HoraSaida read with the note. In the
        // mask "nn" stands for minutes.
        if (!m_.HoraSaida.Inexistente) por(m_.HoraSaida, rtl::FormatDateTime("hh:nn", hora_));
    }

    void parcelas() {
        const TParcelamentoNF& p = m_.Parcelamento;
        if (p.Inexistente) return;
        size_t k = 0;
        for (int c = 0; c < p.Colunas; ++c)
            for (int l = p.LinhaInicial; l <= p.LinhaFinal && k < n_.Parcelas.size(); ++l) {
                const TParcelaNotaPapel& x = n_.Parcelas[k++];
                // Each further column repeats the positions of the first, moved right by
                // TamanhoColuna: a value at column 10 with a column size of 30 appears at 10, 40,
                // 70. A base column below 1 counts as 1 before the shift, so a field left at 0
                // still prints.
                const int desloc = c * p.TamanhoColuna;
                por(l, std::max(p.Numero.Y, 1) + desloc, CompletarDireita(rtl::IntToStr(x.Numero), p.Numero.Tamanho),
                    comp17);
                por(l, std::max(p.Valor.Y, 1) + desloc, AlinharDireita(reais(x.Valor), 8), comp17);
                por(l, std::max(p.Vencimento.Y, 1) + desloc, rtl::FormatDateTime("dd/mm/yy", x.Vencimento), comp17);
            }
        // Sums all the instalments, including those the grid had no room for, so the amount in
        // words covers the whole list. Nothing is written when the sum is zero or less.
        rtl::Currency soma;
        for (const TParcelaNotaPapel& x : n_.Parcelas) soma += x.Valor;
        if (soma > rtl::Currency())
            bloco(ValorPorExtenso(soma.ToDouble()), p.TotalExtenso.X, p.TotalExtenso.Y, p.TotalExtenso.Tamanho, false);
    }

    // A number with the column's mask, right-justified to its width.
    static std::string numero(const TCampoNF& c, double v) { return AlinharDireita(rtl::FormatFloat(c.Mascara, v), c.Tamanho); }
    // The overload for money: amounts stay in Currency and go through formatarDinheiro, while
    // quantities and other doubles take the one above.
    static std::string numero(const TCampoNF& c, rtl::Currency v) {
        return AlinharDireita(formatarDinheiro(c.Mascara, v), c.Tamanho);
    }

    // Appends one cell to a row: the value cut or padded to the column's width, then the gap after
    // it. Width 6 and gap 1 turn "AB12" into "AB12" and three spaces. The position on the line
    // comes from the cells before it, so the order of the calls is the order of the columns.
    static void coluna(std::string& linha, const TCampoNF& c, const std::string& valor) {
        // A column the layout lacks adds neither width nor gap, so those after it move left.
        if (c.Inexistente) return;
        const size_t largura = static_cast<size_t>(std::max(c.Tamanho, 0));
        // In plain ASCII one byte is one character, so bytes can be counted for cutting and
        // padding. Text with any other byte, such as an accented letter, is left to
        // CompletarDireita.
        if (std::all_of(valor.begin(), valor.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
            linha.append(valor, 0, std::min(valor.size(), largura));
            if (valor.size() < largura) linha.append(largura - valor.size(), ' ');
        } else {
            linha += CompletarDireita(valor, c.Tamanho);
        }
        linha.append(static_cast<size_t>(std::max(c.EspacamentoApos, 0)), ' ');
    }

    // The line total as printed: with discounts shown per item, a line of 100,00 with 10,00 off
    // shows 90,00; otherwise it shows 100,00 and descontoNota states the discount of the note.
    rtl::Currency total(const TItemNotaPapel& i) const {
        return m_.DescontoPorItem ? i.ValorTotal - i.ValorDesconto : i.ValorTotal;
    }

    // Lines of a band from its first line, from the current row on; false
    // when the band ended with rows left.
    template <class F>
    void banda(const std::vector<TItemNotaPapel>& linhas, size_t& atual, int inicial, int final, F montar) {
        int l = inicial;
        while (atual < linhas.size()) {
            por(l, 1, montar(linhas[atual]), comp17);
            // atual is a reference to the caller's counter; advancing it here is what lets the
            // next page resume at the right row and lets imprimir see the end.
            ++atual;
            ++l;
            if (l == final && atual < linhas.size()) {
                por(l, 1, ">>> CONTINUA", comp17);
                return;
            }
        }
    }

    // Prints the next stretch of both bands, then the totals. Products and services advance
    // independently: once one list is used up its band stays empty on later pages while the other
    // goes on.
    void corpo() {
        const TItensNF& ci = m_.ItensNota;
        banda(n_.Itens, item_, ci.LinhaInicial, ci.LinhaFinal, [&](const TItemNotaPapel& i) {
            std::string s;
            coluna(s, ci.Codigo, i.Codigo);
            coluna(s, ci.Descricao, i.Descricao);
            coluna(s, ci.ClassFiscal, i.ClassFiscal);
            coluna(s, ci.CST, i.CST);
            coluna(s, ci.Unidade, i.Unidade);
            coluna(s, ci.Quantidade, numero(ci.Quantidade, i.Quantidade));
            coluna(s, ci.ValorUnitario, numero(ci.ValorUnitario, i.ValorUnitario));
            coluna(s, ci.Desconto, numero(ci.Desconto, i.ValorDesconto));
            coluna(s, ci.ValorTotal, numero(ci.ValorTotal, total(i)));
            // Shows a rate of 0 when the item has no ICMS base, whatever rate is stored. The tax
            // columns here are formatted without numero, so they start at the left of their cells,
            // unlike quantities and prices.
            coluna(s, ci.ICMS, rtl::FormatFloat(ci.ICMS.Mascara, i.ICMSBase != rtl::Currency() ? i.ICMS : 0.0));
            coluna(s, ci.IPI, rtl::FormatFloat(ci.IPI.Mascara, i.IPI));
            // The IPI amount is worked out here from the value after discount, even when the
            // layout does not show discounts per item: 200,00 less 20,00 at 10% gives 18,00.
            const rtl::Currency ipi = (i.ValorTotal - i.ValorDesconto) * i.IPI / 100;
            coluna(s, ci.ValorIPI, formatarDinheiro(ci.ValorIPI.Mascara, ipi));
            return s;
        });
        const TServicosNF& cs = m_.ServicosNota;
        banda(n_.Servicos, servico_, cs.LinhaInicial, cs.LinhaFinal, [&](const TItemNotaPapel& i) {
            std::string s;
            coluna(s, cs.Codigo, i.Codigo);
            coluna(s, cs.Descricao, i.Descricao);
            coluna(s, cs.Unidade, i.Unidade);
            coluna(s, cs.Quantidade, numero(cs.Quantidade, i.Quantidade));
            coluna(s, cs.ValorUnitario, numero(cs.ValorUnitario, i.ValorUnitario));
            coluna(s, cs.Desconto, numero(cs.Desconto, i.ValorDesconto));
            coluna(s, cs.ValorTotal, numero(cs.ValorTotal, total(i)));
            coluna(s, cs.ISS, rtl::FormatFloat(cs.ISS.Mascara, i.ISS));
            return s;
        });
        // Must be read after both bands have moved their counters; it is true only on the note's
        // last page.
        const bool fim = item_ >= n_.Itens.size() && servico_ >= n_.Servicos.size();
        // Pairs each total's field with its amount. The pair holds a pointer to the field, which
        // belongs to the layout and outlives this array.
        const std::pair<const TCampoNF*, rtl::Currency> totais[] = {
            {&m_.BaseCalcICMS, n_.BaseCalcICMS},
            {&m_.ValorICMS, n_.ValorICMS},
            {&m_.BaseCalcICMSSubst, n_.BaseCalcICMSSubst},
            {&m_.ValorICMSSubst, n_.ValorICMSSubst},
            {&m_.ValorTotalProdutos, n_.ValorTotalProdutos},
            {&m_.ValorFrete, n_.ValorFrete},
            {&m_.ValorSeguro, n_.ValorSeguro},
            {&m_.OutrasDespesasAcessorias, n_.DespesasAcessorias},
            {&m_.ValorTotalIPI, n_.ValorTotalIPI},
            {&m_.ValorTotalNota, n_.ValorTotalNota},
            {&m_.ValorTotalServicos, n_.ValorTotalServicos},
        };
        for (const auto& [c, v] : totais)
            if (!c->Inexistente) justificado(*c, fim ? reais(v) : std::string("**********"));
    }

    // Right-justified (never cut) with alignment 1, else cut to the width.
    void justificado(const TCampoNF& c, const std::string& valor) {
        por(c, c.Alinhamento == 1 ? AlinharDireita(valor, c.Tamanho) : rtl::Copy(valor, 1, std::max(c.Tamanho, 0)));
    }

    void descontoNota() {
        // With DescontoPorItem the line totals are already net, so a separate discount line would
        // state it twice.
        if (m_.DescontoPorItem || n_.ValorDesconto == rtl::Currency()) return;
        por(m_.DescontoNota.X, m_.DescontoNota.Y, "Desconto: " + rtl::FormatCurr("R$ ,0.00", n_.ValorDesconto), comp17);
    }

    void mensagem() {
        // Adds the linked texts of type 1 to the note's own message; dadosAdicionais takes those
        // of type 0. When the message is empty the text begins with a line break, which costs no
        // line because bloco skips empty ones.
        std::string texto = n_.Mensagem;
        for (const TTextoNotaPapel& t : n_.Textos)
            if (t.Tipo == 1) texto += "\n" + t.Texto;
        int linha = m_.Mensagem.X;
        if (!m_.ItensNota.Desconto.Inexistente && n_.ValorDesconto > rtl::Currency()) --linha;
        // Column 0 means the first column and width 0 the full width of the page.
        bloco(texto, linha, m_.Mensagem.Y == 0 ? 1 : m_.Mensagem.Y,
              m_.Mensagem.Tamanho == 0 ? m_.Colunas : m_.Mensagem.Tamanho, true);
    }

    void transporte() {
        const TTransportadorNF& t = m_.Transportador;
        const TVolumesNF& v = m_.Volumes;
        // The order of this list matters, because the loop below can stop partway through it. The
        // second and third plates come last, after the volumes.
        const std::pair<const TCampoNF*, std::string> campos[] = {
            {&t.Nome, n_.NomeTransportador},
            {&t.Frete, rtl::IntToStr(n_.FretePorConta)},
            {&t.PlacaVeiculo, n_.Placa},
            {&t.UFPlacaVeiculo, n_.UFPlaca},
            {&t.CPFCNPJ, n_.CPFCNPJTransportador},
            {&t.Endereco, n_.EnderecoTransportador},
            {&t.Cidade, n_.CidadeTransportador},
            {&t.UF, n_.UFTransportador},
            {&t.IE, n_.IETransportador},
            {&v.Quantidade, rtl::FloatToStr(n_.QuantVolumes)},
            {&v.Especie, n_.EspecieVolumes},
            {&v.Marca, n_.MarcaVolumes},
            {&v.Numero, n_.NumeroVolumes},
            {&v.PesoBruto, rtl::FormatFloat(",0.00kg", n_.PesoBruto)},
            {&v.PesoLiquido, rtl::FormatFloat(",0.00kg", n_.PesoLiquido)},
            {&t.PlacaVeiculo2, n_.Placa2},
            {&t.UFPlacaVeiculo2, n_.UFPlaca2},
            {&t.PlacaVeiculo3, n_.Placa3},
            {&t.UFPlacaVeiculo3, n_.UFPlaca3},
        };
        for (const auto& [c, valor] : campos) {
            if (c->Inexistente) continue;
            // A field that exists but sits at 0,0 ends the whole block: neither it nor any field
            // after it in the list is printed. A field marked as absent is merely passed over.
            if (c->X == 0 && c->Y == 0) return;
            justificado(*c, valor);
        }
    }

    void dadosAdicionais() {
        std::string texto = n_.DadosAdicionais;
        for (const TTextoNotaPapel& t : n_.Textos)
            if (t.Tipo == 0) texto += "\n" + t.Texto;
        // Written downwards from its line, starting at column 1 whatever column the layout gives.
        bloco(texto, m_.DadosAdicionais.X, 1, m_.DadosAdicionais.Tamanho, false);
    }

    // A text cut into lines at the width: downwards from the line, or upwards
    // so that its last line falls on the line before it.
    void bloco(const std::string& texto, int linha, int coluna, int largura, bool acima) {
        // The pieces are collected before any is written because an upward block needs their
        // number to find its first line.
        std::vector<std::string> segmentos;
        for (std::string l : rtl::SplitString(rtl::StringReplace(texto, "\r\n", "\n", rtl::rfReplaceAll), "\n")) {
            // QuebrarTexto takes the piece it returns off l, which is what ends this loop; l is
            // therefore a copy of the line. Empty lines yield no piece, so blank lines in the text
            // vanish, and a width of 0 or less prints nothing.
            while (!l.empty() && largura > 0) {
                std::string s = QuebrarTexto(l, largura);
                segmentos.push_back(std::move(s));
            }
        }
        int l = acima ? linha - static_cast<int>(segmentos.size()) : linha;
        // Lines that fall above or below the page are dropped by por.
        for (const std::string& s : segmentos) por(l++, coluna, s, comp17);
    }

    TPaginaTexto& pg_;
    const TNotaPapel& n_;
    const TModeloNF& m_;
    rtl::TDateTime hora_;
    // The next product and the next service to print, kept across pages.
    size_t item_ = 0, servico_ = 0;
};

std::string texto(db::TIBSQL& q, const char* campo) { return q.FieldByName(campo)->AsString(); }
rtl::Currency dinheiro(db::TIBSQL& q, const char* campo) { return q.FieldByName(campo)->AsCurrency(); }
double real(db::TIBSQL& q, const char* campo) { return q.FieldByName(campo)->AsFloat(); }
int inteiro(db::TIBSQL& q, const char* campo) { return q.FieldByName(campo)->AsInteger(); }
// A null date becomes 0, the same value the date fields of TNotaPapel start with.
rtl::TDateTime data(db::TIBSQL& q, const char* campo) {
    return q.FieldByName(campo)->IsNull() ? 0 : q.FieldByName(campo)->AsDateTime();
}

// A null ID or number makes its coalesce compare the column with itself, which lifts that limit;
// an empty model or series lifts its own condition. The carrier is a left join, so a note without
// one still appears, and the subselect picks a single ITEM, so several carriers do not repeat the
// note. In the address the complement and the number have their own coalesce, since joining a null
// would make the whole text null.
const char* const SQLNotas =
    "select NF.ID_NOTAFISCAL, NF.MODELO, NF.SERIE, NF.NUMERO NOTAFISCAL, NF.TIPO, NF.NATUREZA_OPERACAO,\n"
    " NF.DATAEMISSAO, NF.DATASAIDA, NF.HORASAIDA, NF.NOME_DESTINATARIO, NF.CPFCNPJ_DESTINATARIO,\n"
    " NF.LOGRADOURO_DESTINATARIO || coalesce(' ' || NF.COMPLEMENTO_DESTINATARIO, '')\n"
    "   || coalesce(', Nº ' || NF.NUMERO_DESTINATARIO, '') ENDERECO_DESTINATARIO,\n"
    " NF.BAIRRO_DESTINATARIO, NF.MUNICIPIO_DESTINATARIO, NF.UF_DESTINATARIO, NF.CEP_DESTINATARIO,\n"
    " NF.IE_DESTINATARIO, NF.TELEFONE_DESTINATARIO, NF.BASECALC_ICMS, NF.VALOR_ICMS, NF.BASECALC_ICMS_SUBST,\n"
    " NF.VALOR_ICMS_SUBST, NF.VALOR_DESCONTO, NF.VALOR_TOTAL_PRODUTOS, NF.VALOR_TOTAL_SERVICOS, NF.VALOR_FRETE,\n"
    " NF.VALOR_SEGURO, NF.DESPESAS_ACESSORIAS, NF.VALOR_TOTAL_IPI, NF.VALOR_TOTAL_NOTA, NF.FRETE_POR_CONTA,\n"
    " NFT.NOME NOME_TRANSPORTADOR, NFT.PLACA_VEICULO, NFT.UF_PLACAVEICULO, NFT.PLACA_VEICULO2,\n"
    " NFT.UF_PLACAVEICULO2, NFT.PLACA_VEICULO3, NFT.UF_PLACAVEICULO3, NFT.CPF_CNPJ CPFCNPJ_TRANSPORTADOR,\n"
    " NFT.ENDERECO ENDERECO_TRANSPORTADOR, NFT.CIDADE CIDADE_TRANSPORTADOR, NFT.UF UF_TRANSPORTADOR,\n"
    " NFT.IE IE_TRANSPORTADOR, NF.QUANT_VOLUMES_TRANSP, NF.ESPECIE_VOLUMES_TRANSP, NF.MARCA_VOLUMES,\n"
    " NF.NUMERO_VOLUMES, NF.PESO_BRUTO, NF.PESO_LIQUIDO, NF.DADOS_ADICIONAIS, NF.MENSAGEM_CORPONOTA\n"
    "from NOTASFISCAIS NF\n"
    "left join NF_TRANSPORTADOR NFT on NFT.ID_NOTAFISCAL = NF.ID_NOTAFISCAL and NFT.ITEM =\n"
    "  (select min(T.ITEM) from NF_TRANSPORTADOR T\n"
    "   where T.ID_NOTAFISCAL = NF.ID_NOTAFISCAL and coalesce(T.TIPO_ENVIO, 1) = 1)\n"
    "where NF.ID_NOTAFISCAL = coalesce(:ID_NOTAFISCAL, NF.ID_NOTAFISCAL)\n"
    "  and NF.NUMERO between coalesce(:NUMERO_INICIAL, NF.NUMERO) and coalesce(:NUMERO_FINAL, NF.NUMERO)\n"
    "  and (cast(:MODELO as varchar(3)) = '' or NF.MODELO = :MODELO)\n"
    "  and (cast(:SERIE as varchar(3)) = '' or NF.SERIE = :SERIE)\n"
    "  and NF.MODELO not in ('55', '65', '3E', '3R')";

// Also handed out by SQLItensNotaPapel, so its columns serve lerItens and the template alike.
// VALOR_TRIBUTOS is taken on the value after discount: 200,00 less 20,00 at 15% gives 27,00. The
// order by ITEM fixes the order of the printed rows.
const char* const SQLItens =
    "select ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, VALOR_UNITARIO, QUANTIDADE, VALOR_TOTAL,\n"
    " VALOR_DESCONTO, ICMS_CST, CLASS_FISCAL, ICMS, IPI, CFOP, ICMS_BASECALC, CARGA_TRIBUTARIA,\n"
    " cast(CARGA_TRIBUTARIA * (VALOR_TOTAL - coalesce(VALOR_DESCONTO, 0)) / 100 as DM_MOEDA) VALOR_TRIBUTOS\n"
    "from ITENS_NOTAFISCAL where ID_NOTAFISCAL = :ID_NOTAFISCAL order by ITEM";

// Has ISS where the product query has the ICMS, IPI, CFOP and classification columns; lerItens
// depends on that difference.
const char* const SQLServicos =
    "select ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, VALOR_UNITARIO, QUANTIDADE, VALOR_TOTAL,\n"
    " VALOR_DESCONTO, ISS, CARGA_TRIBUTARIA,\n"
    " cast(CARGA_TRIBUTARIA * (VALOR_TOTAL - coalesce(VALOR_DESCONTO, 0)) / 100 as DM_MOEDA) VALOR_TRIBUTOS\n"
    "from SERVICOS_NOTAFISCAL where ID_NOTAFISCAL = :ID_NOTAFISCAL order by ITEM";

// Turns the current row of either query into an item. The flag must match the query, as each
// branch asks for columns the other one does not select; the fields of the other kind keep their
// defaults.
void lerItens(db::TIBSQL& q, std::vector<TItemNotaPapel>& itens, bool produtos) {
    TItemNotaPapel i;
    i.Codigo = texto(q, "COD_ITEM");
    i.Descricao = texto(q, "DESCRICAO");
    i.Unidade = texto(q, "UNIDADE");
    i.Quantidade = real(q, "QUANTIDADE");
    i.ValorUnitario = dinheiro(q, "VALOR_UNITARIO");
    i.ValorTotal = dinheiro(q, "VALOR_TOTAL");
    i.ValorDesconto = dinheiro(q, "VALOR_DESCONTO");
    if (produtos) {
        i.CST = texto(q, "ICMS_CST");
        i.ClassFiscal = texto(q, "CLASS_FISCAL");
        i.ICMS = real(q, "ICMS");
        i.IPI = real(q, "IPI");
        i.CFOP = inteiro(q, "CFOP");
        i.ICMSBase = dinheiro(q, "ICMS_BASECALC");
    } else {
        i.ISS = real(q, "ISS");
    }
    itens.push_back(std::move(i));
}

}  // namespace

std::string SQLItensNotaPapel() { return SQLItens; }
std::string SQLServicosNotaPapel() { return SQLServicos; }

TPaginaTexto PaginaNotaPapel(const TModeloNF& Layout) {
    return TPaginaTexto(Layout.Linhas, Layout.Colunas, CpiPaginaNF(Layout.TamanhoFonte), 8);
}

void MontarNotaPapel(TPaginaTexto& Pagina, const TNotaPapel& Nota, const TModeloNF& Layout,
                     rtl::TDateTime HoraImpressao) {
    // A new printer for each note, so that the row counters start again from the first item.
    TImpressor(Pagina, Nota, Layout, HoraImpressao).imprimir();
}

// Runs the main query to its end, then four smaller ones per note for products, services, texts
// and instalments. An empty result is returned as an empty list; ImprimirNotasFiscais turns it
// into an error.
std::vector<TNotaPapel> LerNotasPapel(int IdNotaFiscal, const std::string& Modelo, const std::string& Serie,
                                      int NumeroInicial, int NumeroFinal, db::TIBDatabase* BancoDados) {
    std::vector<TNotaPapel> notas;
    ConsultarLinhas(
        SQLNotas,
        [&](db::TIBSQL& q) {
            // Zero or less is sent as null, which SQLNotas reads as no limit: an initial number of
            // 100 with a final number of 0 selects from 100 upwards.
            auto opcional = [&](const char* p, int v) {
                if (v > 0) q.ParamByName(p)->SetAsInteger(v);
                else q.ParamByName(p)->Clear();
            };
            opcional("ID_NOTAFISCAL", IdNotaFiscal);
            opcional("NUMERO_INICIAL", NumeroInicial);
            opcional("NUMERO_FINAL", NumeroFinal);
            q.ParamByName("MODELO")->SetAsString(Modelo);
            q.ParamByName("SERIE")->SetAsString(Serie);
        },
        [&](db::TIBSQL& q) {
            TNotaPapel n;
            n.Id = inteiro(q, "ID_NOTAFISCAL");
            n.Modelo = texto(q, "MODELO");
            n.Serie = texto(q, "SERIE");
            n.Numero = inteiro(q, "NOTAFISCAL");
            n.Tipo = texto(q, "TIPO");
            n.NaturezaOperacao = texto(q, "NATUREZA_OPERACAO");
            n.DataEmissao = data(q, "DATAEMISSAO");
            n.DataSaida = data(q, "DATASAIDA");
            n.HoraSaida = data(q, "HORASAIDA");
            n.Nome = texto(q, "NOME_DESTINATARIO");
            n.CPFCNPJ = texto(q, "CPFCNPJ_DESTINATARIO");
            n.Endereco = texto(q, "ENDERECO_DESTINATARIO");
            n.Bairro = texto(q, "BAIRRO_DESTINATARIO");
            n.Cidade = texto(q, "MUNICIPIO_DESTINATARIO");
            n.UF = texto(q, "UF_DESTINATARIO");
            n.CEP = texto(q, "CEP_DESTINATARIO");
            n.IE = texto(q, "IE_DESTINATARIO");
            n.Telefone = texto(q, "TELEFONE_DESTINATARIO");
            n.BaseCalcICMS = dinheiro(q, "BASECALC_ICMS");
            n.ValorICMS = dinheiro(q, "VALOR_ICMS");
            n.BaseCalcICMSSubst = dinheiro(q, "BASECALC_ICMS_SUBST");
            n.ValorICMSSubst = dinheiro(q, "VALOR_ICMS_SUBST");
            n.ValorDesconto = dinheiro(q, "VALOR_DESCONTO");
            n.ValorTotalProdutos = dinheiro(q, "VALOR_TOTAL_PRODUTOS");
            n.ValorTotalServicos = dinheiro(q, "VALOR_TOTAL_SERVICOS");
            n.ValorFrete = dinheiro(q, "VALOR_FRETE");
            n.ValorSeguro = dinheiro(q, "VALOR_SEGURO");
            n.DespesasAcessorias = dinheiro(q, "DESPESAS_ACESSORIAS");
            n.ValorTotalIPI = dinheiro(q, "VALOR_TOTAL_IPI");
            n.ValorTotalNota = dinheiro(q, "VALOR_TOTAL_NOTA");
            n.FretePorConta = inteiro(q, "FRETE_POR_CONTA");
            n.NomeTransportador = texto(q, "NOME_TRANSPORTADOR");
            n.Placa = texto(q, "PLACA_VEICULO");
            n.UFPlaca = texto(q, "UF_PLACAVEICULO");
            n.Placa2 = texto(q, "PLACA_VEICULO2");
            n.UFPlaca2 = texto(q, "UF_PLACAVEICULO2");
            n.Placa3 = texto(q, "PLACA_VEICULO3");
            n.UFPlaca3 = texto(q, "UF_PLACAVEICULO3");
            n.CPFCNPJTransportador = texto(q, "CPFCNPJ_TRANSPORTADOR");
            n.EnderecoTransportador = texto(q, "ENDERECO_TRANSPORTADOR");
            n.CidadeTransportador = texto(q, "CIDADE_TRANSPORTADOR");
            n.UFTransportador = texto(q, "UF_TRANSPORTADOR");
            n.IETransportador = texto(q, "IE_TRANSPORTADOR");
            n.QuantVolumes = real(q, "QUANT_VOLUMES_TRANSP");
            n.EspecieVolumes = texto(q, "ESPECIE_VOLUMES_TRANSP");
            n.MarcaVolumes = texto(q, "MARCA_VOLUMES");
            n.NumeroVolumes = texto(q, "NUMERO_VOLUMES");
            n.PesoBruto = real(q, "PESO_BRUTO");
            n.PesoLiquido = real(q, "PESO_LIQUIDO");
            n.DadosAdicionais = texto(q, "DADOS_ADICIONAIS");
            n.Mensagem = texto(q, "MENSAGEM_CORPONOTA");
            notas.push_back(std::move(n));
        },
        BancoDados);
    // The list no longer grows at this point, so the references to its elements stay valid while
    // the details are added in place.
    for (TNotaPapel& n : notas) {
        // Shared by the four detail queries, which all name their parameter ID_NOTAFISCAL.
        auto id = [&](db::TIBSQL& q) { q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(n.Id); };
        ConsultarLinhas(SQLItens, id, [&](db::TIBSQL& q) { lerItens(q, n.Itens, true); }, BancoDados);
        ConsultarLinhas(SQLServicos, id, [&](db::TIBSQL& q) { lerItens(q, n.Servicos, false); }, BancoDados);
        // Keeps the texts of every type in one list; the printer sorts them out by Tipo. The
        // braces fill TTextoNotaPapel by position, type first and then text, so the order of its
        // members matters.
        ConsultarLinhas(
            "select NT.ID_NOTAFISCAL, T.CODIGO, T.TIPO, T.TITULO, T.TEXTO from NOTASFISCAIS_TEXTOS NT\n"
            "join TEXTOS T on T.CODIGO = NT.TEXTO where NT.ID_NOTAFISCAL = :ID_NOTAFISCAL",
            id, [&](db::TIBSQL& q) { n.Textos.push_back({inteiro(q, "TIPO"), texto(q, "TEXTO")}); }, BancoDados);
        ConsultarLinhas(
            "select ID_NOTAFISCAL, NUM_PARCELA, DATA_VENCTO, VALOR from PARCELAS_NOTAFISCAL\n"
            "where ID_NOTAFISCAL = :ID_NOTAFISCAL order by NUM_PARCELA",
            id,
            [&](db::TIBSQL& q) {
                // Filled by position too: number, due date, value. The order by NUM_PARCELA is the
                // order in which the printer's grid is filled.
                n.Parcelas.push_back({inteiro(q, "NUM_PARCELA"), data(q, "DATA_VENCTO"), dinheiro(q, "VALOR")});
            },
            BancoDados);
    }
    return notas;
}

void ImprimirNotasFiscais(int IdNotaFiscal, const std::string& Modelo, const std::string& Serie, int NumeroInicial,
                          int NumeroFinal, const TModeloNF& Layout, bool Visualizar) {
    // Everything is read before the first page is made, so a failed query leaves nothing half
    // printed.
    const std::vector<TNotaPapel> notas = LerNotasPapel(IdNotaFiscal, Modelo, Serie, NumeroInicial, NumeroFinal);
    // Nothing chosen (an electronic note's ID under a paper model, a range
    // without notes) would print a blank form.
    if (notas.empty()) {
        const std::string doModelo = Modelo.empty() ? std::string() : " do modelo " + Modelo;
        // Names the note when an ID was asked for, otherwise the selection; the model is added
        // only if one was given. ID 57 under model 01 ends in "papel do modelo 01".
        throw rtl::Exception(IdNotaFiscal != 0
                                 ? rtl::Format("A nota fiscal de ID %d não é uma nota em papel%s",
                                               {IdNotaFiscal, doModelo})
                                 : "Nenhuma nota fiscal em papel" + doModelo + " na seleção informada");
    }
    if (rtl::ExtractFileExt(Layout.Arquivo) == ".fr3") {
        // With a template each note is a separate run, and so a separate preview, while the text
        // path below gathers all the notes in one document.
        for (const TNotaPapel& n : notas) ImprimirNotaFiscalTemplate(Layout.Arquivo, n, Visualizar);
        return;
    }
    TPaginaTexto pagina = PaginaNotaPapel(Layout);
    // Taken once, so all the notes of this print show the same time.
    const rtl::TDateTime agora = AgoraLojaPadrao();
    for (size_t i = 0; i < notas.size(); ++i) {
        // The page object is ready for the first note as it is made; breaking before that one too
        // would put a blank sheet in front.
        if (i) pagina.NovaPagina();
        MontarNotaPapel(pagina, notas[i], Layout, agora);
    }
    ImprimirPaginaTexto(pagina, "Nota Fiscal", Visualizar);
}

void ImprimirNotaFiscalModelo(int IdNotaFiscal, const std::string& Modelo, const std::string& Serie,
                              int NumeroInicial, int NumeroFinal, const std::string& ArquivoLayout, bool Visualizar) {
    // A file missing, unreadable or empty would print every field at its
    // default place: a blank form, with no word of why.
    const std::string arquivo = rtl::Trim(ArquivoLayout);
    // The checks go from the cheapest to the most specific, each with its own message: no name, no
    // file, not readable, blank, not a layout. They all come before the database is touched.
    if (arquivo.empty()) throw rtl::Exception("Informe o arquivo de layout da nota fiscal");
    if (!rtl::FileExists(arquivo))
        throw rtl::Exception("Arquivo de layout da nota fiscal não encontrado: " + arquivo);
    std::string conteudo;
    // Any failure to read is raised again with the path and the cause, so that the user sees which
    // file is meant.
    try {
        conteudo = rtl::ReadFileBytes(arquivo);
    } catch (const std::exception& e) {
        throw rtl::Exception("Não foi possível ler o arquivo de layout da nota fiscal " + arquivo + ": " + e.what());
    }
    if (rtl::Trim(conteudo).empty()) throw rtl::Exception("Arquivo de layout da nota fiscal vazio: " + arquivo);
    // (A report template, ".fr3", is printed as a report, not as a layout.)
    if (rtl::ExtractFileExt(arquivo) != ".fr3" && !TModeloNF::TemLayout(arquivo))
        throw rtl::Exception("O arquivo " + arquivo + " não contém um layout de nota fiscal");
    TModeloNF layout;
    // Runs for a template as well: ImprimirNotasFiscais chooses its path by the extension in
    // Layout.Arquivo, and no other step here could fill that in.
    layout.Carregar(arquivo);
    ImprimirNotasFiscais(IdNotaFiscal, Modelo, Serie, NumeroInicial, NumeroFinal, layout, Visualizar);
}

// Creates the folder on demand, so even asking for a path can fail with an exception. The result
// has no trailing delimiter; callers add one before joining a file name.
std::string PastaLayoutsNF() {
    const std::string pasta = PastaDados() + "Layouts";
    if (!rtl::ForceDirectories(pasta)) throw rtl::Exception("Não foi possível criar a pasta " + pasta);
    return pasta;
}

namespace {
// Whether the file holds one of the built-in layouts just as writing it
// leaves it.
bool LayoutInterno(const std::string& Arquivo) {
    std::string texto;
    try {
        texto = rtl::TMemIniFile(Arquivo).Text();
    } catch (const std::exception&) {
        // A file that cannot be read is not taken for a built-in one, so ArquivoLayoutNF keeps
        // choosing the user's file, and the problem shows when it is opened.
        return false;
    }
    // The whole text has to match one of the four; a single changed value makes the file the
    // user's own.
    for (int modelo = 1; modelo <= 4; ++modelo)
        if (texto == ModeloNFPadrao(modelo).Texto()) return true;
    return false;
}
}  // namespace

std::string ArquivoLayoutNF(const std::string& Nome) {
    const std::string usuario = rtl::IncludeTrailingPathDelimiter(PastaLayoutsNF()) + Nome;
    const std::string entregue = PastaAplicacao() + "Layouts" + rtl::PathDelim + Nome;
    // With no delivered file the user's path is returned whether or not it exists, so the caller
    // has to deal with a missing file.
    if (!rtl::FileExists(entregue)) return usuario;
    // The delivered file wins if the user has none or has just an untouched built-in copy.
    // LayoutInterno is reached only when the user's file exists.
    return !rtl::FileExists(usuario) || LayoutInterno(usuario) ? entregue : usuario;
}

void ImprimirNotaFiscalLayout(int IdNotaFiscal, const std::string& Modelo, const std::string& Serie,
                              int NumeroInicial, int NumeroFinal, int IndiceModelo, bool Visualizar) {
    // The index counts from 0 and the built-in models from 1, so index 2 selects model 3.
    const TModeloNF layout = ModeloNFPadrao(IndiceModelo + 1);
    // Written before printing, so a folder that cannot be created stops the print. The print
    // itself uses the layout in memory and does not read the file back.
    layout.Gravar(rtl::IncludeTrailingPathDelimiter(PastaLayoutsNF()) +
                  rtl::Format("Modelo%3.3d.lnf", {IndiceModelo + 1}));
    ImprimirNotasFiscais(IdNotaFiscal, Modelo, Serie, NumeroInicial, NumeroFinal, layout, Visualizar);
}

}  // namespace quarv
