/*
 * Prints promissory notes and instalment booklets for receivables, as pages of plain characters or
 * through stored report templates. Both print entry points check the form type, read their rows
 * through one selection builder and stop when nothing matches. The character layouts then draw
 * those rows onto a text page, while the graphic ones run the same selection again as a data set
 * for the report engine, with the e-mail of the first row. Form, layout and copy choices live in
 * the user's ini file, and the two document classes read them back before printing a sale. The
 * selections and the functions that bind their parameters are written in pairs and have to change
 * together.
 */
#include "business/finance/ImpressaoPromissoria.h"

#include <algorithm>
#include <array>
#include <vector>

#include "business/finance/ModelosImpressao.h"
#include "business/finance/ReceberDados.h"
#include "business/finance/TextoImpresso.h"
#include "common/Funcoes.h"
#include "common/IniComum.h"
#include "framework/CadastrosBasicos.h"
#include "framework/PaginaTexto.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/RelatorioDados.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using rtl::Currency;

namespace {

// ---------------------------------------------------------------- notes

struct TLinhaPromissoria {
    // One note as the text layouts need it. A null date is held as 0 and a null value as zero, so
    // the drawing code does no null tests of its own.
    std::string NumDoc, Nome, Endereco, Bairro, Cidade, UF, TipoPessoa, CPFCNPJ, Email;
    rtl::TDateTime Emissao = 0, Vencimento = 0;
    Currency Valor;
};

// The sale's delivery address when it has one, else the client's; a client
// without an address still gets a note. Parameters NUMFATURA and NUMDOC, each
// only when asked for.
std::string selecaoNotas(int Venda, bool PorDocumento) {
    // VENDAS is a left join because a receivable may have no sale; the coalesce then falls through
    // to the client's address. PESSOAS is an inner join, so a receivable whose client has no
    // person row yields no note. The constant condition lets the filters below be appended with a
    // plain "and", whichever of them is present.
    std::string sql =
        "select RC.NUMDOC, RC.DATAEMISSAO, RC.DATAVENCTO, RC.VALOR, RC.CLIENTE, PE.NOME_RAZAOSOCIAL, EN.ENDERECO\n"
        ", EN.BAIRRO, CI.CIDADE, CI.UF, PE.TIPO_PESSOA, PE.CPF_CNPJ, PE.RG_IE, PE.EMAIL\n"
        "from RECEBER RC\n"
        "left join VENDAS VD on (VD.NUMERO = RC.NUMFATURA)\n"
        "inner join PESSOAS PE on (PE.CODIGO = RC.CLIENTE)\n"
        "left join ENDERECOS EN on (EN.ID = coalesce(VD.ENDERECO, PE.ENDERECO))\n"
        "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
        "where (1 = 1)";
    // With a sale of zero or less and no document neither filter is added, and the selection
    // covers the receivables of all sales.
    if (Venda > 0) sql += "\nand (RC.NUMFATURA = :NUMFATURA)";
    // The cast gives the parameter a width of its own, 100 characters, instead of the one of the
    // column it is compared with.
    if (PorDocumento) sql += "\nand (RC.NUMDOC = cast(:NUMDOC as varchar(100)))";
    return sql + "\norder by RC.NUMFATURA, RC.DATAVENCTO, RC.NUMDOC";
}

// A template because the same binding serves the SQL object in notasDe and the report's query in
// notasGraficas.
template <class Q>
void vincularNotas(Q& q, int Venda, const std::string& NumDoc) {
    // These two tests mirror the ones in selecaoNotas: a parameter is set just when its condition
    // was written into the text. Changing one side alone would name a parameter the statement
    // lacks, or leave one unbound.
    if (Venda > 0) q.ParamByName("NUMFATURA")->SetAsInteger(Venda);
    if (!NumDoc.empty()) q.ParamByName("NUMDOC")->SetAsString(NumDoc);
}

// Reads the notes into memory, sorted by sale, due date and document. The caller passes NumDoc
// already trimmed, since a string of blanks would count here as a document filter.
std::vector<TLinhaPromissoria> notasDe(int Venda, const std::string& NumDoc, db::TIBDatabase* bd) {
    const std::string sql = selecaoNotas(Venda, !NumDoc.empty());
    std::vector<TLinhaPromissoria> notas;
    ConsultarLinhas(
        sql,
        [&](db::TIBSQL& q) { vincularNotas(q, Venda, NumDoc); },
        [&](db::TIBSQL& q) {
            auto texto = [&](const char* c) { return q.FieldByName(c)->AsString(); };
            TLinhaPromissoria l;
            l.NumDoc = texto("NUMDOC");
            l.Emissao = q.FieldByName("DATAEMISSAO")->IsNull() ? 0 : q.FieldByName("DATAEMISSAO")->AsDateTime();
            l.Vencimento = q.FieldByName("DATAVENCTO")->IsNull() ? 0 : q.FieldByName("DATAVENCTO")->AsDateTime();
            l.Valor = q.FieldByName("VALOR")->IsNull() ? Currency() : q.FieldByName("VALOR")->AsCurrency();
            l.Nome = texto("NOME_RAZAOSOCIAL");
            l.Endereco = texto("ENDERECO");
            l.Bairro = texto("BAIRRO");
            l.Cidade = texto("CIDADE");
            l.UF = texto("UF");
            // Trimmed because the layouts compare it with the single letters "F" and "J"; padding
            // blanks from the database would make both comparisons fail.
            l.TipoPessoa = rtl::Trim(texto("TIPO_PESSOA"));
            l.CPFCNPJ = texto("CPF_CNPJ");
            l.Email = texto("EMAIL");
            notas.push_back(std::move(l));
        },
        bd);
    return notas;
}

// The inner quotes mark "de" as literal text; without them its "d" would be read as a day
// specifier. The day has two digits and the month its full name.
std::string porExtenso(rtl::TDateTime d) { return rtl::FormatDateTime("dd \"de\" mmmm \"de\" yyyy", d); }

// Words spread over two fields: the first takes what fits its width, the
// second the rest.
std::pair<std::string, std::string> dividir(const std::string& texto, int largura1) {
    // Once a word fails to fit, cheio sends it and the words after it to the rest, even a short
    // one that would still fit, so the order of the words is kept. With width 8, "cento e dez
    // reais" gives "cento e" (7 characters) and "dez reais", as adding " dez" would make 11. A
    // first word wider than the field leaves the first part empty.
    std::string primeiro, resto;
    bool cheio = false;
    for (const std::string& p : rtl::SplitString(texto, " ")) {
        // Repeated blanks yield empty pieces; skipping them leaves one blank between words.
        if (p.empty()) continue;
        if (!cheio && rtl::Length(primeiro) + (primeiro.empty() ? 0 : 1) + rtl::Length(p) <= largura1) {
            primeiro += (primeiro.empty() ? "" : " ") + p;
            continue;
        }
        cheio = true;
        resto += (resto.empty() ? "" : " ") + p;
    }
    return {primeiro, resto};
}

// Draws the note in a frame 80 columns wide: a 13-column stub, a 64-column body and three border
// characters. Lines are written in sequence, so inserting one moves down what follows. There are
// 16 fixed lines plus the wrapped text, which leaves 17 text lines on the 33-line page the caller
// sets up.
void notaEmMoldura(TPaginaTexto& pg, const TLinhaPromissoria& l, const TEmpresaImpressa& e) {
    int linha = 0;
    auto escrever = [&](const std::string& t) { pg.Escrever(++linha, 1, t); };
    const std::string borda = "+" + std::string(13, '-') + "+" + std::string(64, '-') + "+";
    const std::string F = "|             |" + std::string(64, ' ') + "|";
    const std::string margem = "|             | ";
    escrever(borda);
    escrever("|             |                          Vencimento: " + rtl::PadLeft(porExtenso(l.Vencimento), 25) +
             " |");
    escrever(F);
    escrever(margem + "Numero: " + rtl::PadRight(l.NumDoc, 11) + "                           R$: " +
             rtl::PadLeft(rtl::FormatFloat("#,###,##0.00", l.Valor.ToDouble()), 12) + " |");
    escrever(F);
    // Type "F" reads "pagarei"; anything else, a blank type included, reads "pagaremos". The label
    // under the tax number further down uses the same test for CPF or CNPJ.
    const std::string texto = "Ao(s) " + porExtenso(l.Vencimento) + " pagar" + (l.TipoPessoa == "F" ? "ei" : "emos") +
                              " por esta única via de NOTA PROMISSÓRIA a " + e.RazaoSocial + ", CPF/CNPJ " +
                              FormatarCPFCNPJ(e.Documento) + ", ou a sua ordem, a quantia de " +
                              ValorPorExtenso(l.Valor.ToDouble()) + ", em moeda corrente deste país.";
    // The wrap width follows from the frame: 16 columns of margin, 62 of text and 2 for the
    // closing border make 80.
    for (const std::string& s : QuebrarEmLinhas(texto, 62)) escrever(margem + rtl::PadRight(s, 62) + " |");
    escrever(F);
    escrever(margem + "Pagável em: " + rtl::PadRight(JuntarPreenchidos({l.Cidade, l.UF}, "/"), 25) + "      " +
             "Emissão: " + rtl::PadRight(DataImpressa(l.Emissao), 10) + " |");
    escrever(F);
    escrever(margem + rtl::PadRight(l.Nome, 35) + "  " + std::string(25, '_') + " |");
    escrever("|             | Emitente                                                       |");
    escrever(margem + rtl::PadRight(FormatarCPFCNPJ(l.CPFCNPJ), 18) + std::string(45, ' ') + "|");
    escrever(l.TipoPessoa == "F" ? "|             | CPF                                  _________________________ |"
                                 : "|             | CNPJ                                 _________________________ |");
    escrever(margem + rtl::PadRight(JuntarPreenchidos({l.Endereco, l.Bairro}, " - "), 35) + "  " +
             std::string(25, ' ') + " |");
    escrever("|             | Endereço                                                       |");
    escrever(F);
    escrever(borda);
}

// Fills in a form that is already printed, in two steps: first the text of each item goes into an
// array indexed by TItem, then the items are placed where the model says. A new item needs both a
// value here and an entry in the list of the loop.
void notaPreImpressa(TPaginaTexto& pg, const TLinhaPromissoria& l, const TModeloPromissoria& m,
                     const TEmpresaImpressa& e) {
    using M = TModeloPromissoria;
    std::array<std::string, M::QtdItens> v;
    auto tamanho = [&](M::TItem i) { return m.Itens[i].Tamanho; };
    v[M::DiaVencimento] = rtl::FormatDateTime("dd", l.Vencimento);
    // The width of the field picks the format: two columns give the month as a number, such as
    // "03", any other width its name. The year below works alike, "24" or "2024".
    v[M::MesVencimento] = rtl::FormatDateTime(tamanho(M::MesVencimento) == 2 ? "mm" : "mmmm", l.Vencimento);
    v[M::AnoVencimento] = rtl::FormatDateTime(tamanho(M::AnoVencimento) == 2 ? "yy" : "yyyy", l.Vencimento);
    v[M::Numero] = l.NumDoc;
    // A model without a mask falls back to two decimals with thousands separators. The result is
    // aligned to the right of its field, unlike the other items, which are padded on the right.
    const std::string mascara = m.Itens[M::Valor].Mascara.empty() ? ",0.00" : m.Itens[M::Valor].Mascara;
    v[M::Valor] = rtl::PadLeft(rtl::FormatFloat(mascara, l.Valor.ToDouble()), tamanho(M::Valor));
    std::tie(v[M::DataEmissao1], v[M::DataEmissao2]) = dividir(porExtenso(l.Emissao), tamanho(M::DataEmissao1));
    v[M::EiEmos] = l.TipoPessoa == "J" ? "emos" : "ei";
    v[M::Favorecido] = e.RazaoSocial;
    v[M::CPFCNPJFavorecido] = e.Documento;
    // Filler after the amount in words is sized from both fields together: widths of 50 and 30
    // give 80 / 4 = 20 repeats of a four-character pattern, 80 characters. Added to the words
    // themselves, that is enough to run through the second field. The filler contains blanks, so
    // dividir can break it like ordinary words.
    const int larguras = tamanho(M::ValorExtenso1) + tamanho(M::ValorExtenso2);
    std::tie(v[M::ValorExtenso1], v[M::ValorExtenso2]) =
        dividir(ValorPorExtenso(l.Valor.ToDouble()) + RepetirTexto(". * ", larguras / 4), tamanho(M::ValorExtenso1));
    v[M::LocalPagamento] = l.Cidade + " - " + l.UF;
    v[M::NomeEmitente] = l.Nome;
    v[M::CPFCNPJEmitente] = l.CPFCNPJ;
    v[M::EnderecoEmitente] = l.Endereco + " - " + l.Bairro;
    for (M::TItem i : {M::DiaVencimento, M::MesVencimento, M::AnoVencimento, M::Numero, M::Valor, M::DataEmissao1,
                       M::DataEmissao2, M::EiEmos, M::Favorecido, M::CPFCNPJFavorecido, M::ValorExtenso1,
                       M::ValorExtenso2, M::LocalPagamento, M::NomeEmitente, M::CPFCNPJEmitente,
                       M::EnderecoEmitente}) {
        const TItemModelo& c = m.Itens[i];
        // X is the line and Y the column, both counted from 1, as the call to Escrever shows.
        // Items marked as absent, placed before 1 or lying below the page are left out; the column
        // has no upper check here.
        if (c.Inexistente || c.X < 1 || c.Y < 1 || c.X > pg.Linhas()) continue;
        // The two tax numbers are written at their own length, with no padding to the field's
        // width.
        const bool comoEsta = i == M::CPFCNPJFavorecido || i == M::CPFCNPJEmitente;
        const std::string t = comoEsta ? v[i] : rtl::PadRight(v[i], c.Tamanho);
        // The font size is turned into a pitch item by item, so one form can mix character widths.
        pg.Escrever(c.X, c.Y, t, etNormal, CaracteresPorPolegada(c.TamanhoFonte));
    }
}

// ---------------------------------------------------------------- booklets

struct TCupom {
    // One coupon, either an instalment or a down payment. A down payment has zero interest, zero
    // discount and instalment number 0, as the second half of selecaoCupons supplies them.
    std::string NumDoc, NomeCliente, SiglaFP, Email;
    Currency ValorFatura, Valor, TaxaJuros, Promocional;
    int NumFatura = 0, Cliente = 0, QtdParcelas = 0, NumParcela = 0;
    rtl::TDateTime Emissao = 0, Vencimento = 0;
    // The interest of a day late, in the money unit.
    Currency JurosDia() const {
        // The rate is taken as a percentage for a month of 30 days: 300.00 at 3 gives 300 * 3 /
        // 100 / 30 = 0.30 a day.
        return Currency::FromDouble(Valor.ToDouble() * TaxaJuros.ToDouble() / 100.0 / 30.0);
    }
};

template <class Q>
void vincularCupons(Q& q, int Venda, const std::string& NumDoc) {
    // Unlike the notes' binding, this one sets the three parameters every time, because
    // selecaoCupons always names them. A negative sale becomes 0, the value that switches the sale
    // filter off, and temNUMDOC does the same for an empty document.
    q.ParamByName("NUMFATURA")->SetAsInteger(std::max(Venda, 0));
    q.ParamByName("NUMDOC")->SetAsString(NumDoc);
    q.ParamByName("temNUMDOC")->SetAsInteger(NumDoc.empty() ? 0 : 1);
}

// The coupons of the sale (NUMFATURA, 0 for any) or of one receivable
// (NUMDOC when temNUMDOC is 1), the down payment first when asked for.
std::string selecaoCupons(bool ComEntrada) {
    // The columns are read by position in cuponsDe and matched by position in the union, so both
    // halves must keep the same 16 columns in the same order. The text ends in a line break and
    // has no ordering, because one caller appends its own and the other wraps the selection as a
    // derived table. The down payment half has no test on the document; callers ask for it just
    // when no document is given.
    std::string sql =
        "select RC.NUMDOC, RC.VALORFATURA, RC.NUMFATURA, RC.DATAEMISSAO, RC.DATAVENCTO, RC.CLIENTE\n"
        ", PE.NOME_RAZAOSOCIAL NOME_CLIENTE, RC.VALOR, RC.TAXAJUROS, RC.CARENCIA, PZ.QTPARC, RC.PROMOCIONAL\n"
        ", RC.NUMPARCELA, RC.FORMAPAGTO, FP.SIGLA SIGLA_FP, PE.EMAIL\n"
        "from RECEBER RC\n"
        "left join PESSOAS PE on (PE.CODIGO = RC.CLIENTE)\n"
        "left join CLIENTES CL on (CL.CODIGO = PE.CODIGO)\n"
        "left join VENDAS VD on (VD.NUMERO = RC.NUMFATURA)\n"
        "left join PRAZOS PZ on (PZ.CODIGO = VD.PRAZO)\n"
        "left join FORMA_PAGAMENTO FP on (FP.CODIGO = RC.FORMAPAGTO)\n"
        "where (RC.NUMFATURA = :NUMFATURA or :NUMFATURA = 0)\n"
        "and (RC.NUMDOC = cast(:NUMDOC as varchar(100)) or :temNUMDOC = 0)\n";
    // The down payment, what was kept of each cash row (received less change).
    if (ComEntrada)
        sql += "union\n"
               "select cast('Entrada' as varchar(11)), VD.TOTALGERAL, VV.NUMERO, VD.DATA, VD.DATA, VD.CLIENTE\n"
               ", PE.NOME_RAZAOSOCIAL NOME_CLIENTE\n"
               ", cast(VV.VALOR_RECEBIDO - coalesce(VV.VALOR_TROCO, 0) as DM_MOEDA), 0, 0, PZ.QTPARC, 0, 0\n"
               ", VV.FORMA_PAGAMENTO, FP.SIGLA, PE.EMAIL\n"
               "from VENDA_AVISTA VV\n"
               "inner join VENDAS VD on (VD.NUMERO = VV.NUMERO)\n"
               "inner join CLIENTES CL on (CL.CODIGO = VD.CLIENTE)\n"
               "inner join PESSOAS PE on (PE.CODIGO = CL.CODIGO)\n"
               "left join PRAZOS PZ on (PZ.CODIGO = VD.PRAZO)\n"
               "left join FORMA_PAGAMENTO FP on (FP.CODIGO = VV.FORMA_PAGAMENTO)\n"
               "where (VV.NUMERO = :NUMFATURA or :NUMFATURA = 0)\n"
               "and (VV.TIPO = 'EN')\n"
               "and (VV.VALOR_RECEBIDO - coalesce(VV.VALOR_TROCO, 0) <> 0)\n";
    return sql;
}

std::vector<TCupom> cuponsDe(int Venda, const std::string& NumDoc, bool IncluirEntrada, db::TIBDatabase* bd) {
    // Sorted by sale and then due date, given as column positions because the statement may be a
    // union. A down payment carries the date of the sale as its due date, which puts it ahead of
    // instalments that fall due later.
    const std::string sql = selecaoCupons(IncluirEntrada && NumDoc.empty()) + "order by 3, 5";
    std::vector<TCupom> cupons;
    ConsultarLinhas(
        sql,
        [&](db::TIBSQL& q) { vincularCupons(q, Venda, NumDoc); },
        [&](db::TIBSQL& q) {
            // These helpers turn a null into zero. Indexes count from 0 in the order of the select
            // list; 9 (CARENCIA) and 13 (FORMAPAGTO) are selected but not read here.
            auto inteiro = [&](int i) { return q.Fields(i)->IsNull() ? 0 : q.Fields(i)->AsInteger(); };
            auto moeda = [&](int i) { return q.Fields(i)->IsNull() ? Currency() : q.Fields(i)->AsCurrency(); };
            auto data = [&](int i) { return q.Fields(i)->IsNull() ? rtl::TDateTime(0) : q.Fields(i)->AsDateTime(); };
            TCupom c;
            c.NumDoc = rtl::Trim(q.Fields(0)->AsString());
            c.ValorFatura = moeda(1);
            c.NumFatura = inteiro(2);
            c.Emissao = data(3);
            c.Vencimento = data(4);
            c.Cliente = inteiro(5);
            c.NomeCliente = q.Fields(6)->AsString();
            c.Valor = moeda(7);
            c.TaxaJuros = moeda(8);
            c.QtdParcelas = inteiro(10);
            c.Promocional = moeda(11);
            c.NumParcela = inteiro(12);
            c.SiglaFP = q.Fields(14)->AsString();
            c.Email = q.Fields(15)->AsString();
            cupons.push_back(std::move(c));
        },
        bd);
    return cupons;
}

std::string dinheiro(const char* mascara, Currency v) { return rtl::FormatFloat(mascara, v.ToDouble()); }

// Three rows of two coupons a page (66 lines of 132 columns).
void cupom3(TPaginaTexto& pg, int linha, int coluna, const TCupom& c, const std::string& via,
            const std::string& empresa) {
    // Writes 22 lines, while the rows start 21 lines apart. The last line, a lone dot in column 64
    // of the coupon, therefore falls on the first line of the row below, whose border carries its
    // dot in the same column.
    auto w = [&](const std::string& t) { pg.Escrever(linha++, coluna, t); };
    const std::string mais = "+" + std::string(59, '-') + "+  .";
    auto campo = [&](const std::string& t) { w("| " + rtl::PadRight(t, 57) + " |  ."); };
    w(mais);
    w("| " + rtl::PadCenter(empresa, 57) + " |  .");
    w(mais);
    campo("Nº Documento..: " + c.NumDoc + "  Qt.Parc.: " + rtl::FormatFloat("00", c.QtdParcelas));
    campo("Emissão.......: " + DataImpressa(c.Emissao));
    campo(rtl::Format("Cliente.......: %5.5d %s", {c.Cliente, c.NomeCliente}));
    campo("Vencimento....: " + DataImpressa(c.Vencimento));
    campo("Pagamento.....: ___/___/______");
    campo("Valor R$......: " + rtl::PadLeft(dinheiro("###,###,##0.00", c.Valor), 14));
    campo("Juros/Dia R$..: " + rtl::PadLeft(dinheiro("###,##0.00", c.JurosDia()), 14));
    campo("Juros R$......: _____________________");
    campo("Valor Pago R$.: _____________________");
    w(mais);
    w("| " + rtl::PadCenter("Autenticação Mecânica", 57) + " |  .");
    w("| " + std::string(57, ' ') + " |  .");
    w(mais);
    w(rtl::PadLeft(via, 61) + "  .");
    w(rtl::PadLeft(".", 64));
    // The dotted cut line starts two columns left of the coupon: from columns 3 and 69 it covers 1
    // to 66 and 67 to 132, the full width of the page.
    pg.Escrever(linha++, std::max(coluna - 2, 1), std::string(66, '.'));
    for (int i = 0; i < 3; ++i) w(rtl::PadLeft(".", 64));
}

// Four or six rows of two coupons a page (140 columns).
void cupom46(TPaginaTexto& pg, int linha, int coluna, const TCupom& c, const std::string& via,
             const std::string& empresa, bool quatro) {
    // A line past the end of the page is dropped but still counted, so an overlong coupon loses
    // its tail instead of being written outside the page.
    auto w = [&](const std::string& t) {
        if (linha <= pg.Linhas()) pg.Escrever(linha, coluna, t);
        ++linha;
    };
    const std::string mais = "+" + std::string(63, '-') + "+";
    auto campo = [&](const std::string& t) { w("| " + rtl::PadRight(t, 61) + " |"); };
    w(mais);
    w("| " + rtl::PadCenter(empresa, 61) + " |");
    w(mais);
    campo("Nº Documento.: " + c.NumDoc + "  Parc.: " + rtl::FormatFloat("00", c.NumParcela) + "/" +
          rtl::FormatFloat("00", c.QtdParcelas) + "   Emissão: " + DataImpressa(c.Emissao));
    // The client line has its own widths to make room for the payment form: 2 + 52 + 5 + 4 + 2 =
    // 65, equal to the border. The format fills the client code with zeros, 42 becoming 00042.
    w("| " + rtl::PadRight(rtl::Format("Cliente......: %5.5d %s", {c.Cliente, c.NomeCliente}), 52) + " FP: " +
      rtl::PadRight(c.SiglaFP, 4) + " |");
    campo("Vencimento...: " + DataImpressa(c.Vencimento) + "     Valor R$.........: " +
          rtl::PadLeft(dinheiro(",0.00", c.Valor), 12));
    // A discount above zero switches on both its amount and the notice further down. Without one
    // the notice line is still written, blank, so the height does not depend on the coupon.
    const bool promocional = c.Promocional > Currency();
    campo("Juros/Dia R$.: " + rtl::PadLeft(dinheiro(",0.00", c.JurosDia()), 10) +
          (promocional ? "     Desc. Promocional: " + rtl::PadLeft(dinheiro(",0.00", c.Promocional), 12) : ""));
    campo("Pagamento....: .../.../......");
    campo("Juros/Desc.R$: ...........    Valor Pago R$.: ...............");
    campo("");
    const std::string aviso = promocional ? "* Desconto promocional para pagamento até o vencimento *" : "";
    campo(aviso);
    // The four-row layout repeats the notice line, giving 14 lines a coupon against 13 with six
    // rows. Rows of 16 and of at least 14 lines hold them.
    if (quatro) campo(aviso);
    w("| Aut. Mec. [" + std::string(39, ' ') + "]" + rtl::PadLeft(via, 10) + " |");
    w(mais);
}

// The graphic notes: the report-store templates "Promissoria2" (the note
// drawn whole) and "Promissoria1" (on a pre-printed form), the notes handed
// in as the data set "PROMISSORIAS" of the same selection.
void notasGraficas(int Tipo, int Venda, const std::string& NumDoc, const std::string& Email, bool Visualizar,
                   db::TIBDatabase* bd) {
    // The order matters: the parameters are bound before the query is opened, and dados has to
    // outlive the report run because the data set list holds a pointer to its query. The query is
    // closed before its transaction is committed.
    TConsultaRelatorio dados(bd, selecaoNotas(Venda, !NumDoc.empty()));
    vincularNotas(dados.Consulta, Venda, NumDoc);
    dados.Abrir();
    const TEmpresaImpressa e = EmpresaImpressa(bd);
    TParametroArray p;
    // The filter values also go to the template as report parameters, with a 1 or 0 telling
    // whether each one applies.
    AdicionarParametro(p, "NUMFATURA", rtl::Variant(Venda));
    AdicionarParametro(p, "temNUMFATURA", rtl::Variant(Venda > 0 ? 1 : 0));
    AdicionarParametro(p, "NUMDOC", rtl::Variant(NumDoc));
    AdicionarParametro(p, "temNUMDOC", rtl::Variant(NumDoc.empty() ? 0 : 1));
    AdicionarParametro(p, "RAZAO_SOCIAL", rtl::Variant(e.RazaoSocial));
    AdicionarParametro(p, "CNPJCPF_EMPRESA", rtl::Variant(FormatarCPFCNPJ(e.Documento)));
    TDBDataSetArray conjuntos;
    AdicionarDataSet(conjuntos, "PROMISSORIAS", &dados.Consulta);
    // The whole page at once: a note is a small form.
    DMRelatorio().ExecutarComDataSets(Tipo == tpGrafico ? "Promissoria2" : "Promissoria1", p, conjuntos, Visualizar,
                                      1, false, Email, {}, TZoomRelatorio::PaginaInteira);
    dados.Consulta.Close();
    dados.Transacao.Commit();
}

// The graphic booklets "Carne1" (pre-printed), "Carne2" (the summary of due
// dates) and "Carne3" (drawn whole): the data set "CARNE" holds one row a
// coupon and copy, VIA "Cliente" before "Loja".
void carneGrafico(int Tipo, int Venda, const std::string& NumDoc, unsigned Vias, bool ComEntrada,
                  const std::string& Email, bool Visualizar, db::TIBDatabase* bd) {
    // The cross join multiplies the coupons by the copies asked for: three coupons with both
    // copies give six rows, and with no copy chosen the result is empty. RDB$DATABASE is the
    // system table with a single row, used here to produce one line for each copy. The outer query
    // can sort by name because a union takes its column names from the first half.
    const std::string sql = "select C.*, V.VIA from (\n" + selecaoCupons(ComEntrada) +
                            ") C\ncross join (select cast('Cliente' as varchar(7)) VIA, 1 ORDEM from RDB$DATABASE "
                            "where cast(:VIA_CLIENTE as integer) = 1\n"
                            "union all select 'Loja', 2 from RDB$DATABASE where cast(:VIA_LOJA as integer) = 1) V\n"
                            "order by C.NUMFATURA, C.DATAVENCTO, C.NUMDOC, V.ORDEM";
    TConsultaRelatorio dados(bd, sql);
    vincularCupons(dados.Consulta, Venda, NumDoc);
    // Vias is a set of bits; each is reduced to the 1 or 0 that the conditions on VIA_CLIENTE and
    // VIA_LOJA compare with.
    const int cliente = (Vias & vcCliente) ? 1 : 0, loja = (Vias & vcLoja) ? 1 : 0;
    dados.Consulta.ParamByName("VIA_CLIENTE")->SetAsInteger(cliente);
    dados.Consulta.ParamByName("VIA_LOJA")->SetAsInteger(loja);
    dados.Abrir();
    TParametroArray p;
    // Limited to 0 just as in vincularCupons, so the template receives the same sale number as the
    // query.
    AdicionarParametro(p, "NUMFATURA", rtl::Variant(std::max(Venda, 0)));
    AdicionarParametro(p, "NUMDOC", rtl::Variant(NumDoc));
    AdicionarParametro(p, "temNUMDOC", rtl::Variant(NumDoc.empty() ? 0 : 1));
    AdicionarParametro(p, "INCLUIR_ENTRADA", rtl::Variant(ComEntrada ? 1 : 0));
    AdicionarParametro(p, "VIA_CLIENTE", rtl::Variant(cliente));
    AdicionarParametro(p, "VIA_LOJA", rtl::Variant(loja));
    TDBDataSetArray conjuntos;
    AdicionarDataSet(conjuntos, "CARNE", &dados.Consulta);
    const char* nome = Tipo == tcPreImpressoGrafico ? "Carne1" : Tipo == tcResumoVencimentos ? "Carne2" : "Carne3";
    DMRelatorio().ExecutarComDataSets(nome, p, conjuntos, Visualizar, 1, false, Email);
    dados.Consulta.Close();
    dados.Transacao.Commit();
}

}  // namespace

// Prints the notes of a sale, of one document, or of the document within the sale when both are
// given. An unknown type raises an exception, whereas an empty selection returns quietly unless
// AvisarVazio asks for the message.
void ImprimirPromissoria(int Tipo, int Venda, const std::string& NumDoc, bool AvisarVazio, bool Visualizar,
                         const std::string& ArquivoLayout, db::TIBDatabase* BancoDados) {
    if (Tipo < tpMatricial || Tipo > tpPreImpressoMatricial) throw rtl::Exception("Tipo de impressão inválida");
    // A document made of blanks becomes empty here and so counts as no document filter in the
    // calls below.
    const std::string documento = rtl::Trim(NumDoc);
    const std::vector<TLinhaPromissoria> notas = notasDe(Venda, documento, BancoDados);
    if (notas.empty()) {
        if (AvisarVazio) ui::MessageDlg("Nenhum registro selecionado", ui::mtError, ui::mbOK);
        return;
    }
    if (Tipo == tpGrafico || Tipo == tpPreImpressoGrafico) {
        // The rows read above serve here for the empty check and the e-mail; the report runs its
        // own query. One address, that of the first note, goes with the whole report.
        notasGraficas(Tipo, Venda, documento, notas.front().Email, Visualizar, BancoDados);
        return;
    }
    const TEmpresaImpressa e = EmpresaImpressa(BancoDados);
    TModeloPromissoria modelo = TModeloPromissoria::Padrao();
    if (Tipo == tpPreImpressoMatricial) {
        // A given layout file replaces the built-in model. Without one the built-in model is used
        // and also saved to the default path, so printing on this form can write a file.
        if (!rtl::Trim(ArquivoLayout).empty()) modelo.Carregar(ArquivoLayout);
        else modelo.Salvar(ArquivoModeloPadrao(0, ".lpr"));
    }
    // The plain note has a fixed page of 33 lines by 80 columns; the pre-printed form takes its
    // size, pitch and line spacing from the model, with at least one line.
    TPaginaTexto pagina = Tipo == tpMatricial ? TPaginaTexto(33, 80)
                                              : TPaginaTexto(std::max(modelo.Linhas, 1), modelo.Colunas,
                                                             CaracteresPorPolegada(modelo.TamFonte),
                                                             modelo.OitoLPP ? 8 : 6);
    bool primeira = true;
    for (const TLinhaPromissoria& l : notas) {
        // The page is changed before each note except the first, so no blank page follows the last
        // one.
        if (!primeira) pagina.NovaPagina();
        primeira = false;
        if (Tipo == tpMatricial) notaEmMoldura(pagina, l, e);
        else notaPreImpressa(pagina, l, modelo, e);
    }
    ImprimirPaginaTexto(pagina, "Nota promissória", Visualizar);
}

// Prints the booklet of a sale or of one document. An unknown type is ignored without an
// exception, unlike in ImprimirPromissoria.
void ImprimirCarne(int Tipo, int Venda, const std::string& NumDoc, unsigned Vias, bool IncluirEntrada,
                   bool Visualizar, bool AvisarVazio, db::TIBDatabase* BancoDados) {
    if (Tipo < tc3Folhas || Tipo > tcGrafico) return;
    const std::string documento = rtl::Trim(NumDoc);
    const std::vector<TCupom> cupons = cuponsDe(Venda, documento, IncluirEntrada, BancoDados);
    if (cupons.empty()) {
        if (AvisarVazio) ui::MessageDlg("Nenhum registro selecionado", ui::mtInformation, ui::mbOK);
        return;
    }
    // Relies on the order of the type constants: those from tcPreImpressoGrafico up go to the
    // report engine, the lower ones are drawn as text. A new type has to be numbered on the right
    // side of that limit.
    if (Tipo >= tcPreImpressoGrafico) {
        // The down payment is dropped when a document is given, the same condition cuponsDe
        // applies, so both queries select the same coupons.
        carneGrafico(Tipo, Venda, documento, Vias, IncluirEntrada && documento.empty(), cupons.front().Email,
                     Visualizar, BancoDados);
        return;
    }
    std::vector<std::string> vias;
    // The client's copy goes in first. With both copies chosen, the two of one coupon stand side
    // by side in a row; with one copy, two successive coupons share the row.
    if (Vias & vcCliente) vias.emplace_back("Cliente");
    if (Vias & vcLoja) vias.emplace_back("Loja");
    const std::string empresa = EmpresaImpressa(BancoDados).Nome;
    const int linhas = Tipo == tc6Folhas ? 88 : 66;
    const int fileiras = Tipo == tc3Folhas ? 3 : Tipo == tc4Folhas ? 4 : 6;
    TPaginaTexto pagina(linhas, Tipo == tc3Folhas ? 132 : 140, 17, Tipo == tc6Folhas ? 8 : 6);
    // The first line of each row: the page's lines shared evenly, what is
    // left over spread from the first rows on.
    std::vector<int> inicio(static_cast<size_t>(fileiras));
    for (int r = 0, l = 1; r < fileiras; ++r) {
        inicio[static_cast<size_t>(r)] = Tipo == tc3Folhas ? 21 * (r + 1) - 20 : l;
        l += linhas / fileiras + (Tipo == tc6Folhas && r < linhas % fileiras ? 1 : 0);
    }
    int fileira = 0, posicao = 1;
    bool vazia = true;
    for (const TCupom& c : cupons)
        for (const std::string& via : vias) {
            // Tested before drawing rather than after the last row is filled, so a full final page
            // is not followed by an empty one.
            if (fileira == fileiras) {
                pagina.NovaPagina();
                fileira = 0;
            }
            const int linha = inicio[static_cast<size_t>(fileira)];
            // The two places in a row start at columns 3 and 69 here, and at 3 and 73 in the wider
            // layout below.
            if (Tipo == tc3Folhas) cupom3(pagina, linha, 66 * (posicao - 1) + 3, c, via, empresa);
            else cupom46(pagina, linha, 70 * posicao - 67, c, via, empresa, Tipo == tc4Folhas);
            vazia = false;
            if (++posicao > 2) {
                posicao = 1;
                ++fileira;
            }
        }
    // Reached with nothing drawn when no copy was chosen; it ends without printing and without the
    // message, even if AvisarVazio is set.
    if (vazia) return;
    ImprimirPaginaTexto(pagina, "Carnê", Visualizar);
}

// The user's own settings win. PadraoSelecao decides what stands in for a missing one: true takes
// the form from the common ini file and a layout name in the default model folder, false takes the
// plain text form and an empty layout.
TConfigPromissoria LerConfigPromissoria(bool PadraoSelecao) {
    const rtl::TIniFile usuario(ArquivoIniUsuario());
    TConfigPromissoria c;
    const int padrao = PadraoSelecao ? TIniComum().ReadInteger("Promissoria", "Formulario", tpMatricial) : tpMatricial;
    c.Formulario = usuario.ReadInteger("Promissoria", "Formulario", padrao);
    const std::string layout =
        PadraoSelecao ? rtl::ExtractFilePath(ArquivoModeloPadrao(0, ".lpr")) + "Promissoria1.lpr" : std::string();
    c.Layout = usuario.ReadString("Promissoria", "Layout", layout);
    return c;
}

// Writes the same section and keys of the user's file that LerConfigPromissoria reads; the common
// file is left alone.
void GravarConfigPromissoria(const TConfigPromissoria& Config) {
    rtl::TIniFile ini(ArquivoIniUsuario());
    ini.WriteInteger("Promissoria", "Formulario", Config.Formulario);
    ini.WriteString("Promissoria", "Layout", Config.Layout);
    ini.UpdateFile();
}

TConfigCarne LerConfigCarne() {
    const rtl::TIniFile usuario(ArquivoIniUsuario());
    const TIniComum comum;
    TConfigCarne c;
    // The form and the down payment option fall back to the common file and then to a constant.
    // The two copies are looked up in the user's file alone and are both on by default.
    c.Formulario = usuario.ReadInteger("SECarne", "Formulario", comum.ReadInteger("SECarne", "Formulario", tc3Folhas));
    c.IncluirEntrada =
        usuario.ReadBool("SECarne", "IncluirEntrada", comum.ReadBool("SECarne", "IncluirEntrada", false));
    c.ViaCliente = usuario.ReadBool("SECarne", "ViaCliente", true);
    c.ViaLoja = usuario.ReadBool("SECarne", "ViaLoja", true);
    return c;
}

// The four keys must match those in LerConfigCarne, or a saved choice would be read back as its
// default.
void GravarConfigCarne(const TConfigCarne& Config) {
    rtl::TIniFile ini(ArquivoIniUsuario());
    ini.WriteInteger("SECarne", "Formulario", Config.Formulario);
    ini.WriteBool("SECarne", "IncluirEntrada", Config.IncluirEntrada);
    ini.WriteBool("SECarne", "ViaCliente", Config.ViaCliente);
    ini.WriteBool("SECarne", "ViaLoja", Config.ViaLoja);
    ini.UpdateFile();
}

void TNotaPromissoria::Imprimir(int Numero, bool Visualizar) {
    // The base class runs first and FImprimir is tested after it; when the flag is false, nothing
    // is printed here.
    TDocumento::Imprimir(Numero, Visualizar);
    if (!FImprimir) return;
    const TConfigPromissoria c = LerConfigPromissoria(false);
    // Numero is passed as the sale, with no document filter. The warning is off, so a sale without
    // receivables prints nothing and shows no message.
    ImprimirPromissoria(c.Formulario, Numero, "", false, Visualizar, c.Layout);
}

void TCarne::Imprimir(int Numero, bool Visualizar) {
    TDocumento::Imprimir(Numero, Visualizar);
    if (!FImprimir) return;
    const TConfigCarne c = LerConfigCarne();
    // The copies chosen in the settings are handed over as one bit set, and here too an empty
    // selection stays silent.
    ImprimirCarne(c.Formulario, Numero, "", c.Vias(), c.IncluirEntrada, Visualizar, false);
}

void RegistrarImpressaoPromissoria() {
    // Starts from the current set of print functions and replaces one entry before registering it
    // again; starting from an empty set would lose the others.
    TImpressoesReceber i = ImpressoesReceber();
    i.Promissoria = [](int Formulario, const std::string& NumDoc, const std::string& Layout) {
        // Called with a document alone: sale 0 leaves the sale filter out, an empty result is
        // reported to the user, and the note is shown as a preview.
        ImprimirPromissoria(Formulario, 0, NumDoc, true, true, Layout);
    };
    RegistrarImpressoesReceber(std::move(i));
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
