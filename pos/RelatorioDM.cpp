/*
 * Turns text lines, stored templates and sale instalments into pages for the preview or a printer.
 * Plain text and stored reports both end in imprimirPaginas, which handles prepared pages; the
 * trade bill has its own path, because it is written on a character page and sent as raw printer
 * data. One shared TDMRelatorio holds the database pointer, the loaded template and the
 * replaceable output functions, so what one caller sets stays in force for the next. A template
 * must be loaded before its variables are set, and the variables before Prepare runs.
 */
#include "pos/RelatorioDM.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "framework/JanelasRelatorio.h"
#include "framework/RelatorioDados.h"
#include "platform/db/IBSQL.h"
#include "platform/report/RDprint.h"
#include "platform/report/Report.h"
#include "platform/report/Render.h"
#include "platform/report/TextPrinter.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"
#include "pos/Configuracoes.h"
#include "pos/Dados.h"

namespace quarv::pdv {

namespace {

std::unique_ptr<TDMRelatorio>& InstanciaRelatorio() {
    static std::unique_ptr<TDMRelatorio> r;
    return r;
}

std::string Pad(std::string_view t, int n) { return CompletarDireita(t, n); }
std::string Valor(double v) { return rtl::FormatFloat(",0.00", v); }

// Splits text at word boundaries into parts of at most `largura`.
std::vector<std::string> Partes(std::string texto, int largura) {
    // The loop depends on QuebrarTexto taking the returned part off texto, which is a private
    // copy. An empty or blank text gives no parts, so callers must not assume a first element.
    std::vector<std::string> r;
    while (!rtl::Trim(texto).empty()) r.push_back(QuebrarTexto(texto, largura));
    return r;
}

std::string ImpressoraGrafica() { return rtl::Trim(Configuracoes().INF_ImpressoraGrafico); }

}  // namespace

// Built on the first call, and again on the first call after LiberarDMRelatorio, then without a
// database or replaced output functions. References taken before a release dangle.
TDMRelatorio& DMRelatorio() {
    if (!InstanciaRelatorio()) InstanciaRelatorio() = std::make_unique<TDMRelatorio>();
    return *InstanciaRelatorio();
}

void LiberarDMRelatorio() { InstanciaRelatorio().reset(); }

TDMRelatorio::TDMRelatorio() : RelatorioFR3(std::make_unique<report::TReport>()) {}

// Defined here because the header only declares TReport, and unique_ptr needs the complete type to
// delete it.
TDMRelatorio::~TDMRelatorio() = default;

report::TPreparedReport TDMRelatorio::PaginasTexto(const std::vector<std::string>& ATexto) {
    report::TPreparedReport r;
    r.Title = "Relatório";
    report::TPage p;
    p.Width = 80;
    report::TPrimitive t;
    t.kind = report::TPrimitive::Kind::Text;
    t.Font.Family = "DejaVu Sans Mono";   // the layout's monospaced face
    // 8 points, smaller when the longest line would not fit the width (a
    // monospaced character is about 0.61 of the size wide).
    size_t colunas = 0;
    // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
    // skipped, so "ação" counts 4 although it takes 6 bytes.
    for (const std::string& l : ATexto) {
        size_t n = 0;
        for (unsigned char c : l) n += (c & 0xC0) != 0x80;
        colunas = std::max(colunas, n);
    }
    // A point is 0.3528 mm, so the division below gives the size at which the longest line fills
    // 76 mm, rounded down to a half point and capped at 8. With 48 columns it gives about 7.36,
    // which becomes 7; up to 44 columns the size stays 8. Text without characters skips the
    // division by zero.
    t.Font.Size = 8;
    if (colunas > 0) t.Font.Size = std::min(8.0, std::floor(76 / (colunas * 0.61 * 0.3528) * 2) / 2);
    t.Align = report::TAlign::Center;
    t.Text = rtl::JoinStrings(ATexto, "\n");
    t.X = 2;
    t.Y = 1;
    t.W = 76;
    // The block grows with the text: one line of the font per line.
    t.H = std::max<size_t>(ATexto.size(), 1) * t.Font.Size * 0.3528 * 1.25;
    // Adds the 1 mm above the block and 1 mm below it. Ten lines at 8 points take 35.28 mm, so the
    // page is 37.28 mm high.
    p.Height = t.H + 2;
    p.Items.push_back(t);
    r.Pages.push_back(p);
    return r;
}

bool TDMRelatorio::imprimirPaginas(const report::TPreparedReport& r, bool AVisualizar) {
    if (AVisualizar) {
        if (Visualizar) {
            Visualizar(r);
        } else {
            TPedidoVisualizacao pedido;
            pedido.Relatorio = std::make_shared<report::TPreparedReport>(r);
            JanelasRelatorio().Visualizar(pedido);
        }
        return true;
    }
    report::TPrintJob job;
    job.Printer = ImpressoraGrafica();
    job.Title = r.Title.empty() ? std::string("Relatório") : r.Title;
    // A configured printer skips the dialog. Otherwise the dialog gets the job by reference and
    // can fill in the printer; a false answer prints nothing.
    if (job.Printer.empty() && !(EscolherImpressora ? EscolherImpressora(job) : JanelasRelatorio().EscolherImpressora(job)))
        return true;
    if (ImprimirPaginas) ImprimirPaginas(r, job);
    else report::PrintReport(r, job);
    return true;
}

bool TDMRelatorio::Imprimir(const std::vector<std::string>& ATexto, bool AVisualizar) {
    return imprimirPaginas(PaginasTexto(ATexto), AVisualizar);
}

bool TDMRelatorio::CarregarRelatorio(const std::string& NomeRelatorio) {
    db::TIBDatabase* bd = bd_ ? bd_ : (DMDados ? &DMDados->BDDados() : nullptr);
    if (!bd) throw rtl::Exception("Banco de dados não conectado");
    // The optional keeps two cases apart: no row gives nullopt and the method returns false, while
    // a row with a null RELATORIO gives an empty string that still goes to LoadFromString.
    std::optional<std::string> modelo = NaTransacaoPropria(bd, [&](db::TIBSQL& q) -> std::optional<std::string> {
        q.SQL().SetText("select RELATORIO from RELATORIO where NOME = :NOME_RELATORIO");
        q.ParamByName("NOME_RELATORIO")->SetAsString(NomeRelatorio);
        q.ExecQuery();
        if (q.Eof()) return std::nullopt;
        return q.Fields(0)->IsNull() ? std::string() : q.Fields(0)->AsString();
    });
    if (!modelo) return false;
    // Loading into a new report first leaves the previous one in place if the template throws. It
    // also keeps variables of an earlier printing from carrying over.
    auto novo = std::make_unique<report::TReport>();
    novo->SetDatabase(bd);
    novo->LoadFromString(*modelo);
    RelatorioFR3 = std::move(novo);
    return true;
}

bool TDMRelatorio::Imprimir(const std::string& NomeRelatorio, const TParametroArray& Parametros, bool AVisualizar) {
    if (!CarregarRelatorio(NomeRelatorio))
        throw rtl::Exception(rtl::Format("Relatório '%s' não localizado", {NomeRelatorio}));
    for (const TParametro& p : Parametros) RelatorioFR3->SetVariable(p.Nome, p.Valor);
    report::TPreparedReport r = RelatorioFR3->Prepare();
    // The title falls back from the prepared pages to the template and then to the report's name.
    if (r.Title.empty()) r.Title = RelatorioFR3->Title().empty() ? NomeRelatorio : RelatorioFR3->Title();
    return imprimirPaginas(r, AVisualizar);
}

void ImprimirRelatorioArmazenado(db::TIBDatabase* bd, const std::string& nome, const std::string& titulo,
                                 const std::vector<std::pair<std::string, rtl::Variant>>& parametros) {
    TDMRelatorio& r = DMRelatorio();
    // A null bd keeps the database chosen by an earlier call; a given one stays set after this
    // call returns.
    if (bd) r.SetBancoDados(bd);
    const std::string entregue = PastaAplicacao() + "Relatorios/" + nome + ".xml";
    if (rtl::FileExists(entregue)) {
        // The store keeps the connection it had (the business program's).
        quarv::TDMRelatorio& armazem = quarv::DMRelatorio();
        db::TIBDatabase* anterior = armazem.BancoDados();
        armazem.SetBancoDados(bd ? bd : (DMDados ? &DMDados->BDDados() : nullptr));
        // A template already in the store is kept, so the delivered file does not overwrite it and
        // titulo matters just for the first import. The former connection is put back on failure
        // as well as on success.
        try {
            if (!armazem.Existe(nome)) armazem.ImportarRelatorio(nome, titulo, 0, entregue);
        } catch (...) {
            armazem.SetBancoDados(anterior);
            throw;
        }
        armazem.SetBancoDados(anterior);
    }
    TParametroArray p;
    for (const auto& [n, v] : parametros) AdicionarParametro(p, n, v);
    r.Imprimir(nome, p, false);
}

// The left joins keep an instalment whose customer, address, city or payment term is missing;
// inner joins would drop it. MORADREAL is what LinhasDuplicata prints as "Juros por Dia": a VALOR
// of 600.00 with TAXAJUROS 5 gives 600 * 5 / 3000 = 1.00.
std::vector<TDuplicata> TDMRelatorio::LerDuplicatas(db::TIBDatabase& bd, int venda) {
    return NaTransacaoPropria(&bd, [&](db::TIBSQL& q) {
        q.SQL().SetText(
            "select R.DATAEMISSAO, R.VALORFATURA, R.NUMFATURA, R.VALOR, "
            "R.VALOR * R.TAXAJUROS / 3000 as MORADREAL, R.NUMDOC, R.DATAVENCTO, R.CLIENTE, P.NOME_RAZAOSOCIAL, "
            "E.ENDERECO, E.BAIRRO, P.TELEFONE, C.CIDADE, C.UF, E.CEP, P.TIPO_PESSOA, P.CPF_CNPJ, P.RG_IE, "
            "PZ.QTPARC "
            "from RECEBER R "
            "left join PESSOAS P on (P.CODIGO = R.CLIENTE) "
            "left join ENDERECOS E on (E.ID = P.ENDERECO) "
            "left join CIDADES C on (C.CODIGO = E.CIDADE) "
            "left join VENDAS V on (V.NUMERO = R.NUMFATURA) "
            "left join PRAZOS PZ on (PZ.CODIGO = V.PRAZO) "
            "where R.NUMFATURA = :NUMERO and R.NUMDOC not like '%/EN' "
            "order by R.DATAVENCTO, R.NUMDOC");
        q.ParamByName("NUMERO")->SetAsInteger(venda);
        q.ExecQuery();
        std::vector<TDuplicata> r;
        for (; !q.Eof(); q.Next()) {
            TDuplicata d;
            auto txt = [&](const char* c) { return rtl::Trim(q.FieldByName(c)->AsString()); };
            d.DataEmissao = q.FieldByName("DATAEMISSAO")->AsDateTime();
            d.ValorFatura = q.FieldByName("VALORFATURA")->AsFloat();
            d.NumFatura = q.FieldByName("NUMFATURA")->AsInteger();
            d.Valor = q.FieldByName("VALOR")->AsFloat();
            d.MoraDReal = q.FieldByName("MORADREAL")->AsFloat();
            d.NumDoc = txt("NUMDOC");
            d.DataVencto = q.FieldByName("DATAVENCTO")->AsDateTime();
            d.Cliente = q.FieldByName("CLIENTE")->AsInteger();
            d.NomeRazaoSocial = txt("NOME_RAZAOSOCIAL");
            d.Endereco = txt("ENDERECO");
            d.Bairro = txt("BAIRRO");
            d.Telefone = txt("TELEFONE");
            d.Cidade = txt("CIDADE");
            d.UF = txt("UF");
            d.CEP = txt("CEP");
            d.TipoPessoa = txt("TIPO_PESSOA");
            d.CPFCNPJ = txt("CPF_CNPJ");
            d.RGIE = txt("RG_IE");
            d.QtParc = q.FieldByName("QTPARC")->AsInteger();
            r.push_back(d);
        }
        return r;
    });
}

// Borders and padded fields must add up to 80 columns: 2 + 45 + 3 + 28 + 2 in the company rows, 14
// + 64 + 2 in the customer rows. Widening one field means narrowing another in its row and moving
// the rulers.
std::vector<std::string> TDMRelatorio::LinhasDuplicata(const TDuplicata& d, const TEmpresaDuplicata& e,
                                                       rtl::TDateTime hoje) {
    std::vector<std::string> l;
    const std::string data = [&] { return d.DataEmissao ? rtl::DateToStr(d.DataEmissao) : std::string(); }();
    l.push_back("+-----------------------------------------------+------------------------------+");
    l.push_back("| " + Pad(e.Nome, 45) + " | DUPLICATA DE VENDA MERCANTIL |");
    l.push_back("| " + Pad(e.RazaoSocial, 45) + " |                              |");
    l.push_back("|                                               | " + Pad("CGC: " + e.CNPJCPF, 28) + " |");
    l.push_back("| " + Pad(Concatenar({e.Endereco, e.Numero, e.Bairro}, ", "), 45) + " | " +
                Pad("INSC. EST.: " + e.InscricaoEstadual, 28) + " |");
    l.push_back("| " + Pad(Concatenar({e.CEP, e.Cidade, e.UF}, " - "), 45) + " | " + Pad("EMISSAO: " + data, 28) +
                " |");
    l.push_back("+--------------------------+--------------------+----+--------------+----------+");
    l.push_back("|      F A T U R A         |   D U P L I C A T A     |  VENCIMENTO  |NF:_______|");
    l.push_back("| VALOR R$      NUMERO  TP | VALOR R$     NUMERO     |              |          |");
    // The invoice number is padded to seven digits, 123 becoming 0000123. The format's section for
    // negatives is seven characters wide too, so the columns after it stay in place.
    l.push_back("| " + Pad(Valor(d.ValorFatura), 13) + " " + rtl::FormatFloat("0000000; -XXX- ;", d.NumFatura) + " " +
                rtl::FormatFloat("00", d.QtParc) + " | " + Pad(Valor(d.Valor), 12) + " " + Pad(d.NumDoc, 11) + "|  " +
                Pad(d.DataVencto ? rtl::DateToStr(d.DataVencto) : std::string(), 10) + "  |          |");
    l.push_back("+-----------+--------------+-------------------------+--------------+          |");
    l.push_back("|           | Desconto de:    % até:                                |          |");
    l.push_back("|           | Condições Especiais: Juros por Dia: R$ " + Pad(Valor(d.MoraDReal), 14) +
                " |          |");
    l.push_back("|           +-------------------------------------------------------+----------+");
    l.push_back("|           | " + Pad("Sacado:   " + d.NomeRazaoSocial, 52) + " " + "Cód.: " +
                rtl::Format("%5.5d", {d.Cliente}) + " |");
    l.push_back("|           | " + Pad("Endereço: " + d.Endereco, 64) + " |");
    l.push_back("|           | " + Pad(Pad("Bairro:   " + d.Bairro, 34) + Pad("Telefone: " + d.Telefone, 30), 64) +
                " |");
    l.push_back("|           | " +
                Pad(Pad("Cidade:   " + d.Cidade, 34) + Pad("CEP: " + d.CEP, 18) + Pad("UF: " + d.UF, 6), 64) + " |");
    // A punctuated CNPJ has 18 characters and a punctuated CPF 14, so the length picks the labels;
    // TipoPessoa is not consulted.
    const bool cnpj = rtl::Length(d.CPFCNPJ) == 18;
    l.push_back("|           | " +
                Pad(Pad((cnpj ? "CGC:      " : "CPF:      ") + d.CPFCNPJ, 34) +
                        Pad((cnpj ? "INSC.EST.: " : "RG: ") + d.RGIE, 30),
                    64) +
                " |");
    l.push_back("|           +-----------+------------------------------------------------------+");
    // The amount in words over two lines of 52, the rest filled with "*".
    const std::string extenso = ValorPorExtenso(d.Valor);
    const auto partes = Partes(extenso, 52);
    std::string p1 = partes.empty() ? std::string() : partes[0];
    std::string p2 = partes.size() > 1 ? partes[1] : std::string();
    // Text of up to 52 characters stays on one line: 40 characters get 12 asterisks, and the
    // second line is all asterisks. Longer text breaks at a word, so the first line ends in blanks
    // and the asterisks wait for the end of the second.
    if (rtl::Length(extenso) >= 53) {
        p1 = CompletarDireita(p1, 52, ' ');
        p2 = CompletarDireita(p2, 52, '*');
    } else {
        p1 = CompletarDireita(extenso, 52, '*');
        p2 = std::string(52, '*');
    }
    l.push_back("|           | Valor por | " + p1 + " |");
    l.push_back("|           |  Extenso  | " + p2 + " |");
    l.push_back("|           +-----------+------------------------------------------------------+");
    // The number of rows here depends on the company's name. The other rows number 27, so up to
    // six clause rows fit the 33-row page of ImprimirDuplicata.
    for (const std::string& parte :
         Partes("Reconheço(emos) a exatidão desta DUPLICATA DE VENDA MERCANTIL na importância acima que "
                "pagarei(emos) a " +
                    e.RazaoSocial + " ou a sua ordem na praça e vencimento acima indicadas.",
                64))
        l.push_back("|           | " + Pad(parte, 64) + " |");
    l.push_back("|           |                                                                  |");
    l.push_back("|           | Data Aceite: " + rtl::DateToStr(hoje) + "      _________________________________   |");
    l.push_back("|           |                                     Assinatura do Sacado         |");
    l.push_back("+-----------+------------------------------------------------------------------+");
    return l;
}

// Needs DMDados to exist and reads from its database, whatever SetBancoDados was given. Company
// data and date are read once, so the pages of one run agree.
void TDMRelatorio::ImprimirDuplicata(int venda, bool AVisualizar) {
    db::TIBDatabase& bd = DMDados->BDDados();
    const auto duplicatas = LerDuplicatas(bd, venda);
    if (duplicatas.empty()) return;
    auto& par = Parametros();
    const TEmpresaDuplicata e{par.GetNome(),    par.GetRazaoSocial(),        par.GetCNPJCPF(), par.GetEndereco(),
                              par.GetNumero(),  par.GetBairro(),             par.GetInscricaoEstadual(),
                              par.GetCEP(),     par.GetCidade(),             par.GetUF()};
    const rtl::TDateTime hoje = DMDados->DataAtual();
    report::TTextPage pagina(33, 80);
    pagina.RemoveAccents = true;
    for (size_t i = 0; i < duplicatas.size(); ++i) {
        // The text page starts with its first sheet, so the break comes before the second and
        // later instalments and no blank sheet follows the last.
        if (i) pagina.NewPage();
        int n = 1;
        for (const std::string& linha : LinhasDuplicata(duplicatas[i], e, hoje)) pagina.Write(n++, 1, linha);
    }
    if (AVisualizar) {
        report::TRDprint rd;
        rd.TitulodoRelatorio = "Duplicata";
        rd.Pagina = pagina;
        const auto paginas = rd.PaginasPdf();
        if (Visualizar) {
            Visualizar(paginas);
        } else {
            TPedidoVisualizacao pedido;
            pedido.Relatorio = std::make_shared<report::TPreparedReport>(paginas);
            pedido.Legenda = "Visualiza Impressão";
            JanelasRelatorio().Visualizar(pedido);
        }
        return;
    }
    report::TPrintJob job;
    job.Printer = ImpressoraGrafica();
    job.Title = "Duplicata";
    job.Raw = true;
    // Unlike imprimirPaginas, this path asks even when a printer is configured; that printer goes
    // in as the job's initial choice.
    if (!(EscolherImpressora ? EscolherImpressora(job) : JanelasRelatorio().EscolherImpressora(job))) return;
    if (ImprimirTexto) ImprimirTexto(pagina.RawData(), job.Printer);
    else report::SendRaw(pagina.RawData(), job.Printer);
}

}  // namespace quarv::pdv
