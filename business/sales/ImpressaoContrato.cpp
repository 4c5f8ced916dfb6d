/*
 * Prints one contract, either as a graphic report or as fixed-width text pages. ImprimirContrato
 * opens the query of the kind, and MontarTextoContrato turns it into a list of paragraphs, from
 * the registered text when there is one and otherwise from textoPadrao. That one list feeds both
 * outputs. The query has to be open on its first row while the text is built, because the values
 * are read straight from its fields. ImprimirContratoDaVenda only picks the kind from the sale's
 * type and passes the order on.
 */
#include "business/sales/ImpressaoContrato.h"

#include <algorithm>

#include "business/finance/TextoImpresso.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/mailmerge/MalaDireta.h"
#include "framework/CadastrosBasicos.h"
#include "framework/PaginaTexto.h"
#include "framework/RelatorioDados.h"
#include "platform/db/DBClient.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/PequenosCadastrosDados.h"
#include "registers/PessoasDados.h"

namespace quarv {

namespace {

// The page object, the cut of the paragraphs and the page turn all use these two, so the layout
// changes in one place.
constexpr int LinhasContrato = 43, ColunasContrato = 160;

// A column that the query lacks and one that is null both give an empty string, so a gap in the
// client's data leaves a blank in the contract instead of stopping it.
std::string texto(db::TDataSet& q, const char* campo) {
    const db::TField* f = q.FindField(campo);
    return f && !f->IsNull() ? rtl::Trim(f->AsString()) : std::string();
}

// Same rule as texto: a missing or null column counts as 0, which for QTD_PARCELAS means a sale
// without instalments.
double numero(db::TDataSet& q, const char* campo) {
    const db::TField* f = q.FindField(campo);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Kept as Currency so that amounts are compared and printed from the exact decimal value; missing
// or null gives zero.
rtl::Currency quantia(db::TDataSet& q, const char* campo) {
    const db::TField* f = q.FindField(campo);
    return f && !f->IsNull() ? f->AsCurrency() : rtl::Currency();
}

// Thousands are grouped and two decimals always shown: 1234.5 becomes 1.234,50 with Brazilian
// separators.
std::string moeda(rtl::Currency v) { return rtl::FormatFloat(",0.00", v.ToDouble()); }
std::string porExtenso(rtl::Currency v) { return ValorPorExtenso(v.ToDouble()); }

// The standard text of the kind, when one is registered.
bool modeloContrato(int Tipo, db::TIBDatabase* bd, std::string& Texto) {
    // Tells a registered text that is empty from no text at all: the first still returns true, and
    // the built-in text is then not used.
    bool achou = false;
    ConsultarLinhas(
        "select first 1 TEXTO from TEXTOS where TIPO = 2 and TITULO = :TITULO order by CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("TITULO")->SetAsString(TituloModeloContrato(Tipo)); },
        [&](db::TIBSQL& q) {
            // Runs at most once, since the query asks for the first row only; with several texts
            // of the same title the lowest CODIGO wins.
            achou = true;
            Texto = q.Fields(0)->AsString();
        },
        bd);
    return achou;
}

std::vector<std::string> linhasDoTexto(const std::string& Texto) {
    // Both kinds of line end are brought to a single one before the split, and empty lines stay in
    // the list as blank paragraphs.
    std::vector<std::string> r = rtl::SplitString(rtl::StringReplace(Texto, "\r\n", "\n", rtl::rfReplaceAll), "\n");
    // Drops a carriage return left at the end of a line: a line ending in two of them before the
    // line feed loses one in the replacement above and the other here.
    for (std::string& l : r)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    return r;
}

// The built-in contract of a sale with retention of title.
std::vector<std::string> textoPadrao(db::TDataSet& q) {
    std::vector<std::string> p;
    // The values fill the markers by position, seven for the seller and then seven for the buyer,
    // so text and list must be changed together.
    p.push_back(rtl::Format(
        "     Os abaixo asinados, de um lado, %s, CNPJ/CPF nº %s e Inscrição Estadual %s, com sede à %s - %s - %s/%s, "
        "doravante denominada simplesmente VENDEDORA, e do outro, %s, residente e domiciliado à %s - %s, em %s/%s, "
        "portador(a) da RG/INSCR: %s, inscrito(a) no CPF/CNPJ sob nº %s, doravante denominado simplesmente "
        "COMPRADOR, tem entre si justo e contratado o seguinte:",
        {texto(q, "RAZAOSOCIAL_EMPRESA"), texto(q, "CNPJ_EMPRESA"), texto(q, "IE_EMPRESA"), texto(q, "ENDERECO_EMPRESA"),
         texto(q, "BAIRRO_EMPRESA"), texto(q, "CIDADE_EMPRESA"), texto(q, "UF_EMPRESA"), texto(q, "NOME_CLIENTE"),
         texto(q, "ENDERECO_CLIENTE"), texto(q, "BAIRRO_CLIENTE"), texto(q, "CIDADE_CLIENTE"), texto(q, "UF_CLIENTE"),
         texto(q, "RGIE_CLIENTE"), texto(q, "CPFCNPJ_CLIENTE")}));
    // An empty paragraph is a blank line on the text pages.
    p.emplace_back();
    // Read once, so that the figure and the amount in words come from the same value.
    const rtl::Currency total = quantia(q, "TOTALGERAL");
    p.push_back(rtl::Format(
        "     CLÁUSULA PRIMEIRA - A VENDEDORA vende, neste ato ao COMPRADOR com cláusula de RESERVA DE DOMÍNIO a(s) "
        "seguinte(s) mercadoria(s) descrita(s) nas notas fiscais nº (%s), emitida nesta data, que passa a fazer parte "
        "integrante do presente contrato que perfaz o preço total de R$ %s (%s).",
        {texto(q, "LISTA_NOTAFISCAL"), moeda(total), porExtenso(total)}));
    p.push_back("     CLÁUSULA SEGUNDA - O preço acima ajustado será pago da seguinte forma:");
    // Zero, null or a missing column all lead to the sentence that no down payment was made.
    const rtl::Currency entrada = quantia(q, "VALOR_ENTRADA");
    p.push_back(entrada > rtl::Currency()
                    ? rtl::Format("          Uma entrada de R$ %s (%s).", {moeda(entrada), porExtenso(entrada)})
                            : std::string("          Não houve pagamento de entrada"));
    // A sale without instalments has no balance to list.
    if (const int parcelas = static_cast<int>(numero(q, "QTD_PARCELAS")); parcelas > 0) {
        // The number announced comes from the sale's own QTD_PARCELAS, not from counting the rows
        // listed below.
        std::string saldo = rtl::Format("          O saldo será pago em %d prestações, a saber:", {parcelas});
        // Starts at the current row without rewinding, so the caller must hand over the query on
        // its first row. Each row with an instalment adds one item to the same paragraph.
        for (; !q.Eof(); q.Next()) {
            // A row without an instalment number carries no instalment to list.
            if (q.FieldByName("PARCELA")->IsNull()) continue;
            const rtl::Currency v = quantia(q, "VALOR");
            saldo += rtl::Format(" - Nº %s, vencendo em %s, no valor de R$ %s (%s)",
                                 {texto(q, "NUMDOC"), rtl::DateToStr(q.FieldByName("DATAVENCTO")->AsDateTime()),
                                  rtl::FormatFloat(", 0.00", v.ToDouble()), porExtenso(v)});
        }
        // The loop leaves the query at its end; the place and date below, and the client code that
        // ImprimirContrato reads later, are taken from the first row again.
        q.First();
        saldo += ". Sendo que cada uma das parcelas, representadas pelos documentos aceitos pelo COMPRADOR, serão pagas "
                 "no endereço da VENDEDORA ou onde for por ela indicado, impreterivelmente até o vencimento.";
        p.push_back(saldo);
    }
    // These clauses hold no values from the sale, so they go in as they are, without Format.
    for (const char* c :
         {"     CLÁUSULA TERCEIRA - A propriedade da(s) mercadoria(s) permanece com a VENDEDORA até o pagamento "
          "integral do preço; ao COMPRADOR cabe, até lá, somente a posse.",
          "     CLÁUSULA QUARTA - Deixando o COMPRADOR de pagar qualquer prestação no vencimento, a VENDEDORA poderá "
          "requerer a apreensão e o depósito da(s) mercadoria(s).",
          "     CLÁUSULA QUINTA - A VENDEDORA poderá ceder ou transferir o seu crédito a terceiros, independentemente do "
          "consentimento do COMPRADOR.",
          "     CLÁUSULA SEXTA - Até o pagamento integral, o COMPRADOR manterá a(s) mercadoria(s) em perfeito estado de "
          "conservação e a(s) defenderá contra quem quer que a(s) ameace.",
          "          PARÁGRAFO ÚNICO - Até o pagamento integral, o COMPRADOR não poderá vender, alugar, emprestar, dar em "
          "garantia ou de qualquer outra forma dispor da(s) mercadoria(s) sem o consentimento da VENDEDORA.",
          "     CLÁUSULA SÉTIMA - O COMPRADOR informará onde se encontra(m) a(s) mercadoria(s) sempre que a VENDEDORA "
          "o pedir, permitirá que ela a(s) examine e não a(s) levará para fora do município sem a sua autorização.",
          "     CLÁUSULA OITAVA - A infração de qualquer cláusula deste contrato o rescinde, com multa de 20% (vinte por "
          "cento) sobre o seu valor, além das perdas e danos."})
        p.emplace_back(c);
    p.push_back("     Assim, por estarem justos e contratados, assinam o presente contrato em duas vias de igual teor e forma, "
                "na presença de duas testemunhas a tudo presentes.");
    p.emplace_back();
    p.push_back("Comprador: ___________________________________________________    Testemunhas: "
                "___________________________________________");
    p.emplace_back();
    p.push_back("Vendedor.: ___________________________________________________                 "
                "___________________________________________");
    p.emplace_back();
    // The date is optional: without it the line ends after the city and state. The full stop
    // belongs to the date, so 5 March 2024 ends the line as "05 de março de 2024." with Portuguese
    // month names.
    const db::TField* data = q.FindField("DATA");
    p.push_back(rtl::Format("Fiador...: ___________________________________________________    %s (%s), %s",
                            {texto(q, "CIDADE_EMPRESA"), texto(q, "UF_EMPRESA"),
                             data && !data->IsNull() ? rtl::FormatDateTime("dd 'de' mmmm 'de' yyyy", data->AsDateTime()) + "."
                                                     : std::string()}));
    return p;
}

// The text pages: the title centred in double width, then each paragraph cut
// at 160 columns, a new page before a line would pass the last.
TPaginaTexto paginasContrato(const std::string& Titulo, const std::vector<std::string>& Paragrafos) {
    TPaginaTexto pagina(LinhasContrato, ColunasContrato, 20, 8);
    // Double width makes each character take two columns, so the title is centred within 80
    // characters to fill the 160 columns.
    pagina.Escrever(1, 1, Centralizar(Titulo, ColunasContrato / 2), etExpandido | etNegrito);
    int linha = 3;
    auto proxima = [&] {
        if (++linha > LinhasContrato) {
            pagina.NovaPagina();
            linha = 1;
        }
    };
    for (const std::string& p : Paragrafos) {
        // A blank paragraph only moves down one line; the loop below would write nothing for an
        // empty one and the gap would be lost.
        if (rtl::Trim(p).empty()) {
            proxima();
            continue;
        }
        // A working copy, because QuebrarTexto takes the piece it returns off the string. The loop
        // ends when nothing is left, so a paragraph of 400 characters needs at least three turns.
        std::string resto = p;
        while (!resto.empty()) {
            pagina.Escrever(linha, 1, QuebrarTexto(resto, ColunasContrato));
            proxima();
        }
    }
    return pagina;
}

// The contract's rows as the report's paragraph set.
void paragrafosComoConjunto(const std::vector<std::string>& Paragrafos, db::TClientDataSet& Conjunto) {
    // The fields have to be defined before CreateDataSet builds the set from them.
    AdicionarCampo(Conjunto, "ORDEM", db::TFieldType::ftInteger, 0, "Ordem");
    AdicionarCampo(Conjunto, "PARAGRAFO", db::TFieldType::ftMemo, 0, "Parágrafo");
    Conjunto.CreateDataSet();
    int ordem = 0;
    for (const std::string& p : Paragrafos) {
        Conjunto.Append();
        // Numbered from 1 in the order of the list, so the report can keep the paragraphs in
        // sequence.
        Conjunto.FieldByName("ORDEM")->SetAsInteger(++ordem);
        Conjunto.FieldByName("PARAGRAFO")->SetAsString(p);
        Conjunto.Post();
    }
    // Appending leaves the set on its last row; the report is given it from the first.
    Conjunto.First();
}

int clienteDaVenda(int Pedido, db::TIBDatabase* bd) {
    // Stays 0 when the sale does not exist, which the caller takes as no client to look up an
    // e-mail for.
    int cliente = 0;
    ConsultarLinhas(
        "select CLIENTE from VENDAS where NUMERO = :NUMERO",
        [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(Pedido); },
        [&](db::TIBSQL& q) { cliente = q.Fields(0)->AsInteger(); }, bd);
    return cliente;
}

}  // namespace

// The result is the key by which modeloContrato looks for the text in TEXTOS, so it must equal the
// registered TITULO; a changed word here means that the text is no longer found.
const char* TituloModeloContrato(int Tipo) {
    switch (Tipo) {
        case tcContratoCliente: return "Contrato por Cliente";
        case tcContratoPedido: return "Contrato por Pedido";
        case tcContratoServico: return "Contrato de prestação de serviços";
        default: return "";
    }
}

std::string TituloDocumentoContrato(int Tipo, db::TIBDatabase* BancoDados) {
    std::string titulo;
    // The setting is kept per kind: kind 1 reads "formularios.contrato.1.titulo". Kinds 0 and 1
    // share the default of a sale, kind 2 has its own.
    LerConfiguracao(rtl::Format("formularios.contrato.%d.titulo", {Tipo}),
                    Tipo == tcContratoServico ? "CONTRATO DE PRESTAÇÃO DE SERVIÇOS"
                                              : "CONTRATO DE COMPRA E VENDA COM RESERVA DE DOMÍNIO",
                    true, titulo, BancoDados);
    return titulo;
}

std::vector<std::string> MontarTextoContrato(int Tipo, db::TDataSet& Contrato, db::TIBDatabase* BancoDados) {
    std::string modelo;
    // A registered text comes first for each kind; the two errors below are reached only without
    // one. Markers are filled before the split, so a value with line breaks gives several
    // paragraphs.
    if (modeloContrato(Tipo, BancoDados, modelo)) return linhasDoTexto(SubstituirMarcadores(modelo, &Contrato));
    if (Tipo == tcContratoCliente) throw rtl::Exception("Contrato por Cliente não está definido");
    // The built-in text is a sale's: a service order has none of its columns.
    if (Tipo == tcContratoServico) throw rtl::Exception("Contrato de prestação de serviços não está definido");
    return textoPadrao(Contrato);
}

void ImprimirContrato(int Tipo, int Cliente, int Pedido, bool Visualizar, int TipoImpressao,
                      db::TIBDatabase* BancoDados) {
    // The range test relies on the kinds being numbered without gaps from 0 to 2.
    if (Tipo < tcContratoCliente || Tipo > tcContratoServico) return;
    if (TipoImpressao != icContratoMatricial && TipoImpressao != icContratoGrafico) return;
    TConsultaRelatorio dados(BancoDados, SQLContrato(Tipo));
    db::TIBDatabase* bd = dados.Banco;
    dados.Consulta.ParamByName("EMPRESA_ATUAL")->SetAsInteger(1);
    // The query by client takes the client's CODIGO, the other two the NUMERO of the sale or
    // service order; the argument not used is ignored.
    if (Tipo == tcContratoCliente) dados.Consulta.ParamByName("CODIGO")->SetAsInteger(Cliente);
    else dados.Consulta.ParamByName("NUMERO")->SetAsInteger(Pedido);
    dados.Abrir();
    // Closes the query and ends the transaction on each way out from here: the early return, the
    // report's return, the normal end and an exception such as the one for a kind without text.
    // Being declared after dados, it is destroyed first, while dados still exists.
    struct TFechar {
        TConsultaRelatorio& d;
        ~TFechar() {
            d.Consulta.Close();
            if (d.Transacao.InTransaction()) d.Transacao.Commit();
        }
    } fechar{dados};
    db::TDataSet& q = dados.Consulta;
    if (q.IsEmpty()) return;
    const std::string titulo = TituloDocumentoContrato(Tipo, bd);
    const std::vector<std::string> paragrafos = MontarTextoContrato(Tipo, q, bd);
    if (TipoImpressao == icContratoGrafico) {
        // For an order the client is looked up in VENDAS, as the caller may have passed 0 for
        // Cliente.
        const int cliente = Tipo == tcContratoCliente ? Cliente : clienteDaVenda(Pedido, bd);
        std::string contrato;
        // The paragraphs joined by line breaks: A, an empty one and B give A, two line breaks, B.
        for (const std::string& p : paragrafos) contrato += (contrato.empty() ? "" : "\r\n") + p;
        TParametroArray par;
        AdicionarParametro(par, "TITULO", rtl::Variant(titulo));
        AdicionarParametro(par, "CONTRATO", rtl::Variant(contrato));
        // The array below holds only its address, so the set has to live until the report has run.
        db::TClientDataSet conjunto;
        paragrafosComoConjunto(paragrafos, conjunto);
        TDBDataSetArray conjuntos;
        AdicionarDataSet(conjuntos, "Paragrafos", &conjunto);
        DMRelatorio().ExecutarComDataSets("Contrato1", par, conjuntos, Visualizar, 1, false,
                                          cliente > 0 ? TDMPessoas::EmailsDestinatario(cliente, bd) : std::string(), {},
                                          TZoomRelatorio::PaginaInteira);
        return;
    }
    // On the text pages the client code comes from the contract query itself, and a null code
    // means no recipient.
    const int codigo = q.FieldByName("CODIGO")->IsNull() ? 0 : q.FieldByName("CODIGO")->AsInteger();
    ImprimirPaginaTexto(paginasContrato(titulo, paragrafos), "Contrato", Visualizar, 1,
                        codigo > 0 ? TDMPessoas::EmailsDestinatario(codigo, bd) : std::string());
}

void ImprimirContratoDaVenda(int Pedido, int TipoImpressao, bool Visualizar, db::TIBDatabase* BancoDados) {
    // Stays empty when the sale is not found, so neither kind matches and nothing is printed.
    std::string tipo;
    ConsultarLinhas(
        "select TIPO from VENDAS where NUMERO = :NUMERO",
        [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(Pedido); },
        [&](db::TIBSQL& q) { tipo = rtl::Trim(q.Fields(0)->AsString()); }, BancoDados);
    // Cliente goes as 0 because these two kinds are found by Pedido alone.
    if (tipo == "S") ImprimirContrato(tcContratoServico, 0, Pedido, Visualizar, TipoImpressao, BancoDados);
    else if (tipo == "V") ImprimirContrato(tcContratoPedido, 0, Pedido, Visualizar, TipoImpressao, BancoDados);
}

}  // namespace quarv
