/*
 * Moves a printed invoice layout between memory and an ini file, and builds four ready-made
 * layouts. A single walk over the layout names its sections and defaults, and the visitor handed
 * to it decides what happens at each one: read, write, or collect the section name. Loading,
 * saving, the text form and the test for a layout all go through that walk, so a field added there
 * reaches all four. The ready-made layouts are filled in directly, each position picked from four
 * values, one per model. A separate function turns a page font code into a pitch.
 */
#include "business/invoices/windows/ModeloNotaFiscal.h"

#include <set>

#include "platform/rtl/IniFile.h"

namespace quarv {

namespace {

// Walks every key of a layout in the writer's order: a field section, a
// single "Value" of an integer or a flag, or a page key.
template <class M, class V>
void percorrer(M& m, V&& v) {
    // The last argument is the value a load falls back to when the key is missing; the writer
    // ignores it. M is deduced as const when a const method starts the walk, so one list serves
    // both reading and writing. Renaming a section or key here makes the values in existing files
    // unread, and they load as defaults.
    v.inteiro("Pagina", "Linhas", m.Linhas, 66);
    v.inteiro("Pagina", "Colunas", m.Colunas, 80);
    v.byte("Pagina", "TamanhoFonte", m.TamanhoFonte, 1);
    v.flag("NotaFiscal", "DescontoPorItem", m.DescontoPorItem, false);
    // A field owns a whole section, with its position, width, mask and so on as keys. Fields
    // inside a block carry the block's name as a prefix, which keeps Destinatario.Nome and
    // Transportador.Nome apart.
    v.campo("NumeroNF", m.NumeroNF);
    v.campo("Saida", m.Saida);
    v.campo("Entrada", m.Entrada);
    v.campo("NaturezaOperacao", m.NaturezaOperacao);
    v.campo("CFOP", m.CFOP);
    v.campo("IEST", m.IEST);
    v.campo("DataEmissao", m.DataEmissao);
    v.campo("DataSaidaEntrada", m.DataSaidaEntrada);
    v.campo("HoraSaida", m.HoraSaida);
    auto& p = m.Parcelamento;
    // The three blocks differ in what a missing key means: instalments and services then count as
    // absent, while items count as present.
    v.flag("Parcelamento.Inexistente", "Value", p.Inexistente, true);
    v.inteiro("Parcelamento.LinhaInicial", "Value", p.LinhaInicial, 0);
    v.inteiro("Parcelamento.LinhaFinal", "Value", p.LinhaFinal, 0);
    v.inteiro("Parcelamento.Colunas", "Value", p.Colunas, 1);
    v.inteiro("Parcelamento.TamanhoColuna", "Value", p.TamanhoColuna, 0);
    v.campo("Parcelamento.Numero", p.Numero);
    v.campo("Parcelamento.Vencimento", p.Vencimento);
    v.campo("Parcelamento.Valor", p.Valor);
    v.campo("Parcelamento.TotalExtenso", p.TotalExtenso);
    auto& d = m.Destinatario;
    v.campo("Destinatario.Nome", d.Nome);
    v.campo("Destinatario.CPFCNPJ", d.CPFCNPJ);
    v.campo("Destinatario.Endereco", d.Endereco);
    v.campo("Destinatario.Bairro", d.Bairro);
    v.campo("Destinatario.CEP", d.CEP);
    v.campo("Destinatario.Cidade", d.Cidade);
    v.campo("Destinatario.Telefone", d.Telefone);
    v.campo("Destinatario.UF", d.UF);
    v.campo("Destinatario.IE", d.IE);
    auto& i = m.ItensNota;
    v.inteiro("ItensNota.LinhaInicial", "Value", i.LinhaInicial, 0);
    v.inteiro("ItensNota.LinhaFinal", "Value", i.LinhaFinal, 0);
    v.flag("ItensNota.Inexistente", "Value", i.Inexistente, false);
    v.campo("ItensNota.Codigo", i.Codigo);
    v.campo("ItensNota.Descricao", i.Descricao);
    v.campo("ItensNota.ClassFiscal", i.ClassFiscal);
    v.campo("ItensNota.CST", i.CST);
    v.campo("ItensNota.Unidade", i.Unidade);
    v.campo("ItensNota.Quantidade", i.Quantidade);
    v.campo("ItensNota.ValorUnitario", i.ValorUnitario);
    v.campo("ItensNota.ValorTotal", i.ValorTotal);
    v.campo("ItensNota.Desconto", i.Desconto);
    v.campo("ItensNota.ICMS", i.ICMS);
    v.campo("ItensNota.IPI", i.IPI);
    v.campo("ItensNota.ValorIPI", i.ValorIPI);
    auto& s = m.ServicosNota;
    v.inteiro("ServicosNota.LinhaInicial", "Value", s.LinhaInicial, 0);
    v.inteiro("ServicosNota.LinhaFinal", "Value", s.LinhaFinal, 0);
    v.flag("ServicosNota.Inexistente", "Value", s.Inexistente, true);
    v.campo("ServicosNota.Codigo", s.Codigo);
    v.campo("ServicosNota.Descricao", s.Descricao);
    v.campo("ServicosNota.Unidade", s.Unidade);
    v.campo("ServicosNota.Quantidade", s.Quantidade);
    v.campo("ServicosNota.ValorUnitario", s.ValorUnitario);
    v.campo("ServicosNota.ValorTotal", s.ValorTotal);
    v.campo("ServicosNota.Desconto", s.Desconto);
    v.campo("ServicosNota.ISS", s.ISS);
    v.campo("Mensagem", m.Mensagem);
    v.campo("BaseCalcICMS", m.BaseCalcICMS);
    v.campo("ValorICMS", m.ValorICMS);
    v.campo("BaseCalcICMSSubst", m.BaseCalcICMSSubst);
    v.campo("ValorICMSSubst", m.ValorICMSSubst);
    v.campo("ValorTotalProdutos", m.ValorTotalProdutos);
    v.campo("ValorTotalServicos", m.ValorTotalServicos);
    v.campo("ValorFrete", m.ValorFrete);
    v.campo("ValorSeguro", m.ValorSeguro);
    v.campo("OutrasDespesasAcessorias", m.OutrasDespesasAcessorias);
    v.campo("ValorTotalIPI", m.ValorTotalIPI);
    v.campo("ValorTotalNota", m.ValorTotalNota);
    v.campo("DescontoNota", m.DescontoNota);
    auto& t = m.Transportador;
    v.campo("Transportador.Nome", t.Nome);
    v.campo("Transportador.Frete", t.Frete);
    v.campo("Transportador.PlacaVeiculo", t.PlacaVeiculo);
    v.campo("Transportador.UFPlacaVeiculo", t.UFPlacaVeiculo);
    v.campo("Transportador.PlacaVeiculo2", t.PlacaVeiculo2);
    v.campo("Transportador.UFPlacaVeiculo2", t.UFPlacaVeiculo2);
    v.campo("Transportador.PlacaVeiculo3", t.PlacaVeiculo3);
    v.campo("Transportador.UFPlacaVeiculo3", t.UFPlacaVeiculo3);
    v.campo("Transportador.CPFCNPJ", t.CPFCNPJ);
    v.campo("Transportador.Endereco", t.Endereco);
    v.campo("Transportador.Cidade", t.Cidade);
    v.campo("Transportador.UF", t.UF);
    v.campo("Transportador.IE", t.IE);
    auto& vo = m.Volumes;
    v.campo("Volumes.Quantidade", vo.Quantidade);
    v.campo("Volumes.Especie", vo.Especie);
    v.campo("Volumes.Marca", vo.Marca);
    v.campo("Volumes.Numero", vo.Numero);
    v.campo("Volumes.PesoBruto", vo.PesoBruto);
    v.campo("Volumes.PesoLiquido", vo.PesoLiquido);
    v.campo("DadosAdicionais", m.DadosAdicionais);
    v.campo("NumeroNFSelo", m.NumeroNFSelo);
    v.campo("NumeroNFRecibo", m.NumeroNFRecibo);
}

// Visitor that fills the layout from an ini. It assigns on every visit, found or not, so a
// complete walk leaves no earlier value in the visited members.
struct TLeitor {
    const rtl::TCustomIniFile& ini;
    // A boolean is any non-zero integer; a word reads as the default.
    bool lerFlag(const std::string& s, const std::string& k, bool def) const {
        return ini.ReadInteger(s, k, def ? 1 : 0) != 0;
    }
    void inteiro(const std::string& s, const std::string& k, int32_t& v, int def) const { v = ini.ReadInteger(s, k, def); }
    void byte(const std::string& s, const std::string& k, uint8_t& v, int def) const {
        // Only the low eight bits are kept, without an error: 256 loads as 0 and -1 as 255.
        v = static_cast<uint8_t>(ini.ReadInteger(s, k, def) & 0xFF);
    }
    void flag(const std::string& s, const std::string& k, bool& v, bool def) const { v = lerFlag(s, k, def); }
    void campo(const std::string& s, TCampoNF& c) const {
        inteiro(s, "X", c.X, 0);
        inteiro(s, "Y", c.Y, 0);
        inteiro(s, "Tamanho", c.Tamanho, 0);
        inteiro(s, "EspacamentoApos", c.EspacamentoApos, 0);
        // A field whose section is missing loads as present, at 0,0 with width 0. To leave a field
        // out, the file has to say Inexistente=1.
        flag(s, "Inexistente", c.Inexistente, false);
        c.Mascara = ini.ReadString(s, "Mascara", "");
        byte(s, "Alinhamento", c.Alinhamento, 0);
        byte(s, "TamanhoFonte", c.TamanhoFonte, 4);
    }
};

// Visitor that stores the layout in an ini. The defaults go unused, so a value equal to its
// default is written too and a saved layout does not shift if a default changes later.
struct TEscritor {
    rtl::TCustomIniFile& ini;
    void inteiro(const std::string& s, const std::string& k, int32_t v, int) const { ini.WriteInteger(s, k, v); }
    void byte(const std::string& s, const std::string& k, uint8_t v, int) const { ini.WriteInteger(s, k, v); }
    // Flags are written as digits because lerFlag reads them back as integers.
    void flag(const std::string& s, const std::string& k, bool v, bool) const { ini.WriteString(s, k, v ? "1" : "0"); }
    // The keys must match those of TLeitor::campo one for one; a key written here but not read
    // there would be lost on the next load.
    void campo(const std::string& s, const TCampoNF& c) const {
        inteiro(s, "X", c.X, 0);
        inteiro(s, "Y", c.Y, 0);
        inteiro(s, "Tamanho", c.Tamanho, 0);
        inteiro(s, "EspacamentoApos", c.EspacamentoApos, 0);
        flag(s, "Inexistente", c.Inexistente, false);
        ini.WriteString(s, "Mascara", c.Mascara);
        byte(s, "Alinhamento", c.Alinhamento, 0);
        byte(s, "TamanhoFonte", c.TamanhoFonte, 4);
    }
};

// The sections a layout reads, the page's apart (every text-printer layout
// has one).
struct TSecoes {
    // A reference, because the visitor itself is a temporary and the names have to outlive it in
    // the caller's set.
    std::set<std::string>& secoes;
    void guardar(const std::string& s) const {
        if (s != "Pagina") secoes.insert(s);
    }
    void inteiro(const std::string& s, const std::string&, int32_t&, int) const { guardar(s); }
    void byte(const std::string& s, const std::string&, uint8_t&, int) const { guardar(s); }
    void flag(const std::string& s, const std::string&, bool&, bool) const { guardar(s); }
    void campo(const std::string& s, TCampoNF&) const { guardar(s); }
};

}  // namespace

// True as soon as one section of the walk other than the page exists in the file. Keys and values
// are not looked at, so an empty [NumeroNF] is enough, while a file with just [Pagina] gives
// false.
bool TModeloNF::TemLayout(const std::string& ArquivoLayout) {
    std::set<std::string> secoes;
    // This model just gives the walk members to bind to; TSecoes neither reads nor changes them.
    TModeloNF m;
    percorrer(m, TSecoes{secoes});
    try {
        const rtl::TMemIniFile ini(ArquivoLayout);
        for (const std::string& s : secoes)
            if (ini.SectionExists(s)) return true;
    } catch (const std::exception&) {
    }
    // Reached both when no section matches and when opening the file threw, so a caller cannot
    // tell these two apart.
    return false;
}

void TModeloNF::Carregar(const std::string& ArquivoLayout) {
    // Set before the file is read, so the path is kept even when the load falls back to defaults.
    Arquivo = ArquivoLayout;
    try {
        const rtl::TMemIniFile ini(ArquivoLayout);
        percorrer(*this, TLeitor{ini});
    } catch (const std::exception&) {
        // An unreadable file is a layout of defaults.
        const rtl::TMemIniFile vazio;
        // The first walk may have stopped halfway. Walking again over an ini without content
        // resets each visited member, so values read before the failure do not mix with defaults.
        percorrer(*this, TLeitor{vazio});
    }
}

// The ini is opened on the target path first, so sections and keys outside the walk stay in the
// file. Errors are not caught here, in contrast to Carregar, and reach the caller.
void TModeloNF::Gravar(const std::string& ArquivoLayout) const {
    rtl::TMemIniFile ini(ArquivoLayout);
    percorrer(*this, TEscritor{ini});
    // The writes above change just the copy in memory; without this call the file would stay as it
    // was.
    ini.UpdateFile();
}

// The same walk as Gravar on an ini tied to no file, so the text holds the layout's own keys and
// nothing that a file on disk may have besides.
std::string TModeloNF::Texto() const {
    rtl::TMemIniFile ini;
    percorrer(*this, TEscritor{ini});
    return ini.Text();
}

void TModeloNF::DefinirCampo(TCampoNF& Campo, int X, int Y, int Tamanho, int EspacamentoApos, bool Inexistente,
                             const std::string& Mascara, uint8_t Alinhamento, uint8_t TamanhoFonte) {
    // The braces follow the member order of TCampoNF, where Inexistente comes before
    // EspacamentoApos, the reverse of the parameter list.
    Campo = TCampoNF{X, Y, Tamanho, Inexistente, EspacamentoApos, Mascara, Alinhamento, TamanhoFonte};
}

// Sets the block's extent and columns; the fields inside it, such as Numero and Valor, are left
// alone.
void TModeloNF::DefinirParcelamento(bool Inexistente, int LinhaInicial, int LinhaFinal, int Colunas, int TamanhoColuna) {
    Parcelamento.Inexistente = Inexistente;
    Parcelamento.LinhaInicial = LinhaInicial;
    Parcelamento.LinhaFinal = LinhaFinal;
    Parcelamento.Colunas = Colunas;
    Parcelamento.TamanhoColuna = TamanhoColuna;
}

TModeloNF ModeloNFPadrao(int Modelo) {
    // Turns the model into an index from 0 to 3 and clamps what lies outside: 0 or less gives
    // model 1, 5 or more gives model 4. The index into v in q relies on this.
    const int k = Modelo < 1 ? 0 : Modelo > 4 ? 3 : Modelo - 1;
    // a/b/c/d: the value of models 1, 2, 3 and 4.
    auto q = [k](int a, int b, int c, int d) { const int v[] = {a, b, c, d}; return v[k]; };
    TModeloNF m;
    m.Linhas = q(80, 88, 88, 66);
    m.Colunas = 80;
    m.TamanhoFonte = 1;
    m.DescontoPorItem = k == 3;
    // k is 2 for model 3, the one model whose instalment block is present.
    m.DefinirParcelamento(k != 2, 22, 22, 6, 23);
    m.DefinirLinhaInicialItens(q(24, 29, 27, 27));
    m.DefinirLinhaInicialServicos(q(24, 29, 27, 27));
    // Both blocks start on the same line, 24 for model 1, so just one of them is present.
    m.ItensNota.Inexistente = false;
    m.ServicosNota.Inexistente = true;
    // Line, column, width, blanks after, absent, mask, alignment; font 4.
    auto c = [](TCampoNF& f, int x, int y, int t = 0, int e = 0, bool inex = false, const char* mascara = "",
                uint8_t alinh = 0) { TModeloNF::DefinirCampo(f, x, y, t, e, inex, mascara, alinh, efNormal); };
    c(m.NumeroNF, q(4, 3, 3, 4), 71);
    c(m.Saida, q(5, 4, 4, 4), q(51, 53, 52, 52));
    c(m.Entrada, 0, 0);
    c(m.NaturezaOperacao, q(11, 11, 10, 11), 1);
    c(m.CFOP, q(11, 11, 10, 11), q(27, 26, 28, 24));
    c(m.IEST, 0, 0, 0, 0, true);
    c(m.DataEmissao, q(14, 14, 13, 14), 71);
    c(m.DataSaidaEntrada, q(17, 17, 16, 17), 71);
    c(m.HoraSaida, 0, 0, 0, 0, true);
    auto& d = m.Destinatario;
    c(d.Nome, q(14, 15, 13, 14), 1);
    c(d.CPFCNPJ, q(14, 15, 13, 14), q(51, 52, 52, 51));
    c(d.Endereco, q(17, 17, 16, 17), 1);
    c(d.Bairro, q(17, 17, 16, 17), q(38, 38, 39, 40), 20);
    c(d.CEP, q(17, 17, 16, 17), q(58, 59, 59, 58));
    c(d.Cidade, q(20, 20, 19, 20), 1);
    c(d.Telefone, q(20, 20, 19, 20), q(34, 32, 35, 34), 15);
    c(d.UF, q(20, 20, 19, 20), q(47, 48, 49, 45));
    c(d.IE, q(20, 20, 19, 20), q(50, 51, 52, 49));
    auto& p = m.Parcelamento;
    c(p.Numero, 0, 0, 0, 0, true);
    c(p.Vencimento, 0, 12, 0, 0, true);
    c(p.Valor, 0, 3, 0, 0, true);
    c(p.TotalExtenso, 0, 3, 0, 0, true);
    auto& i = m.ItensNota;
    auto& s = m.ServicosNota;
    // Goes with DescontoPorItem above: model 4 alone has the discount per item, so the other three
    // mark the discount column absent.
    const bool semDesconto = k != 3;
    // Cells of items and services leave line and column at 0 and give a width and the blanks after
    // it. The service cells repeat the item widths, so a width changed in one block needs the same
    // change in the other to keep the columns equal.
    c(i.Codigo, 0, 0, q(5, 5, 5, 9), q(1, 6, 4, 1));
    c(s.Codigo, 0, 0, q(5, 5, 5, 9), q(1, 6, 4, 1));
    c(i.Descricao, 0, 0, 48, q(8, 17, 17, 12));
    c(s.Descricao, 0, 0, 48, q(8, 17, 17, 12));
    c(i.ClassFiscal, 0, 0, 0, 0, true);
    c(i.CST, 0, 0, 0, 0, true);
    c(i.Unidade, 0, 0, q(2, 2, 3, 2), 1);
    c(s.Unidade, 0, 0, q(2, 2, 3, 2), 1);
    c(i.Quantidade, 0, 0, q(9, 6, 9, 9), q(1, 1, 2, 1), false, ",0.##");
    c(s.Quantidade, 0, 0, q(9, 6, 9, 9), q(1, 1, 2, 1), false, ",0.##");
    c(i.ValorUnitario, 0, 0, q(17, 15, 17, 13), 1, false, ",0.00");
    c(s.ValorUnitario, 0, 0, q(17, 15, 17, 13), 1, false, ",0.00");
    c(i.Desconto, 0, 0, 12, 1, semDesconto, ",0.00");
    c(s.Desconto, 0, 0, 12, 1, semDesconto, ",0.00");
    c(i.ValorTotal, 0, 0, q(22, 16, 21, 20), q(1, 1, 3, 2), false, ",0.00");
    c(s.ValorTotal, 0, 0, q(22, 16, 21, 20), q(1, 1, 3, 2), false, ",0.00");
    c(i.ICMS, 0, 0, 3, 0, false, "##.##");
    c(s.ISS, 0, 0, 3, 0, false, "##.##");
    c(i.IPI, 0, 0, 0, 0, true, "##.##");
    c(i.ValorIPI, 0, 0, 0, 0, true, ",0.00");
    c(m.DescontoNota, q(51, 49, 49, 50), 12);
    c(m.Mensagem, q(52, 50, 50, 51), 1, 130);
    // The totals share one line in cells of 14 at columns 1, 17, 33, 49 and 65, two blanks apart;
    // the last ends at column 78 of 80. Products and services both take column 65, so the services
    // total is absent.
    const int xt = q(55, 53, 53, 55);
    c(m.BaseCalcICMS, xt, 1, 14, 0, false, ",0.00", 1);
    c(m.ValorICMS, xt, 17, 14, 0, false, ",0.00", 1);
    c(m.BaseCalcICMSSubst, xt, 33, 14, 0, false, ",0.00", 1);
    c(m.ValorICMSSubst, xt, 49, 14, 0, false, ",0.00", 1);
    c(m.ValorTotalProdutos, xt, 65, 14, 0, false, ",0.00", 1);
    c(m.ValorTotalServicos, xt, 65, 14, 0, true, ",0.00", 1);
    const int xn = q(58, 55, 56, 57), tn = q(76, 78, 78, 78);
    // These four take the very place of the note's total below and are therefore absent. One
    // switched on needs its own position first.
    for (TCampoNF* f : {&m.ValorFrete, &m.ValorSeguro, &m.OutrasDespesasAcessorias, &m.ValorTotalIPI})
        c(*f, xn, 1, tn, 0, true, ",0.00", 1);
    c(m.ValorTotalNota, xn, 1, tn, 0, false, ",0.00", 1);
    auto& t = m.Transportador;
    // The carrier takes two lines and the volumes a third: 62, 65 and 68 for model 1.
    const int x1 = q(62, 58, 60, 61), x2 = q(65, 61, 63, 64), xv = q(68, 63, 65, 66);
    c(t.Nome, x1, 1, 32);
    c(t.Frete, x1, q(46, 49, 47, 46), 1);
    c(t.PlacaVeiculo, x1, q(48, 51, 49, 48), 8);
    c(t.UFPlacaVeiculo, x1, q(60, 60, 60, 59), 2);
    // The second and third plates repeat the position of the first, so they stay absent until they
    // are moved.
    c(t.PlacaVeiculo2, x1, q(48, 51, 49, 48), 8, 0, true);
    c(t.PlacaVeiculo3, x1, q(48, 51, 49, 48), 8, 0, true);
    c(t.UFPlacaVeiculo2, x1, q(60, 60, 60, 59), 2, 0, true);
    c(t.UFPlacaVeiculo3, x1, q(60, 60, 60, 59), 2, 0, true);
    c(t.CPFCNPJ, x1, q(63, 63, 63, 62), 18);
    c(t.Endereco, x2, 1, q(32, 40, 33, 32));
    c(t.Cidade, x2, q(35, 43, 36, 35), q(20, 17, 17, 20));
    c(t.UF, x2, q(60, 61, 61, 59), 2);
    c(t.IE, x2, q(63, 65, 64, 62), 11);
    auto& v = m.Volumes;
    const int ye = q(14, 14, 15, 11);
    c(v.Especie, xv, ye, 10);
    // Same position as Especie, hence absent.
    for (TCampoNF* f : {&v.Quantidade, &v.Marca, &v.Numero}) c(*f, xv, ye, 10, 0, true);
    c(v.PesoBruto, xv, q(47, 47, 48, 44), 16, 0, false, ",0.00kg", 1);
    c(v.PesoLiquido, xv, q(64, 64, 65, 61), 16, 0, false, ",0.00kg", 1);
    c(m.DadosAdicionais, q(70, 66, 68, 70), 0, q(100, 100, 100, 38));
    c(m.NumeroNFSelo, q(74, 72, 72, 72), q(52, 37, 55, 34), 8);
    c(m.NumeroNFRecibo, q(84, 82, 82, 84), 72, 8);
    return m;
}

// The pitch does not rise with the code: 4 gives 20 but 5 gives 15. Code 1, the page default, and
// codes above 5 give 10.
int CpiPaginaNF(uint8_t TamanhoFonte) {
    switch (TamanhoFonte) {
    case 0: return 5;
    case 2: return 12;
    case 3: return 17;
    case 4: return 20;
    case 5: return 15;
    default: return 10;
    }
}

}  // namespace quarv
