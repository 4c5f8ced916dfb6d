/*
 * Prints receipts for payments made, receivables received, cash sales and down payments. A
 * selection is first turned into a list of document and number pairs, and these are read into rows
 * of one common shape whatever the type. The rows then go to a receipt printer as tagged text, or
 * to 80-column pages when a preview is wanted or no such printer serves. A payment gets a receipt
 * of its own, while the other types get one per client, which depends on the queries sorting by
 * client first. An empty selection ends without a message.
 */
#include "business/finance/ImpressaoRecibo.h"

#include <algorithm>
#include <cmath>

#include "business/finance/PagarDados.h"
#include "business/finance/TextoImpresso.h"
#include "business/finance/ValeTroco.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "framework/CadastrosBasicos.h"
#include "framework/InterfacesVendas.h"
#include "framework/PaginaTexto.h"
#include "platform/db/IBSQL.h"
#include "platform/devices/PosPrinter.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "registers/PessoasDados.h"

namespace quarv {

using rtl::Currency;

namespace {

// One printed row of a receipt.
struct TLinhaRecibo {
    // A payment fills the document number, history and creditor, and leaves the client, issue
    // date, due date and nominal value at their defaults. The other types leave NumeroDocumento
    // and Historico empty. For a payment Documento is the payable's ID, and the number people know
    // it by is NumeroDocumento.
    std::string Documento, NumeroDocumento, Historico, Nome, CPFCNPJ, RGIE;
    int Numero = 0, Cliente = 0;
    rtl::TDateTime Emissao = 0, Vencimento = 0, Data = 0;
    Currency Valor, ValorRecebido;
};

// A date of the selection: none when 0 or at either end of the calendar.
bool semDataRecibo(rtl::TDateTime d) { return d == 0 || d <= rtl::MinDateTime || d >= std::floor(rtl::MaxDateTime); }

// Finds the payments or receipts that match the filters and returns their keys alone; lerRecibos
// later reads the details. A filter that is empty or 0 does not narrow the search, and Numero
// counts only along with a document. Document "15" with number 0 gives all payments of payable 15,
// and number 2 gives just the second.
std::vector<TItemDocumento> selecionarItens(int Tipo, const std::string& Documento, int Numero,
                                            rtl::TDateTime DataFinal, rtl::TDateTime DataInicial,
                                            const std::string& NomeCredor, int Pessoa, db::TIBDatabase* bd) {
    const bool pagamento = Tipo == trPagamento;
    const std::string sql =
        pagamento ? "select PM.ID, PM.NUMPAG, PG.NUMERO_DOCUMENTO\n"
                    "from PAGAMENTOS PM\n"
                    "inner join PAGAR PG on (PG.ID = PM.ID)\n"
                    "where (:temID = 0 or PM.ID = :ID)\n"
                    "and (:temID = 0 or :NUMPAG = 0 or PM.NUMPAG = :NUMPAG)\n"
                    "and (PM.DATAPAGTO between coalesce(:DATA_INICIAL, PM.DATAPAGTO) and coalesce(:DATA_FINAL, "
                    "PM.DATAPAGTO))\n"
                    "and (:temNOME_CREDOR = 0 or PG.NOME_CREDOR = :NOME_CREDOR)\n"
                    "and (PG.FORNECEDOR = :PESSOA or :PESSOA = 0)"
                  : "select RB.NUMDOC, RB.NUMREC\n"
                    "from RECEBIMENTOS RB\n"
                    "inner join RECEBER RC on (RC.NUMDOC = RB.NUMDOC)\n"
                    "where (:temNUMDOC = 0 or RB.NUMDOC = cast(:NUMDOC as varchar(100)))\n"
                    "and (:temNUMDOC = 0 or :NUMREC = 0 or RB.NUMREC = :NUMREC)\n"
                    "and (RB.DATAREC between coalesce(:DATA_INICIAL, RB.DATAREC) and coalesce(:DATA_FINAL, "
                    "RB.DATAREC))\n"
                    "and (RC.CLIENTE = :CLIENTE or :CLIENTE = 0)";
    std::vector<TItemDocumento> itens;
    // Trimmed before the test for emptiness, so a text of blanks means "no document" instead of a
    // document nobody has.
    const std::string documento = rtl::Trim(Documento);
    // A payment's ID is a number: any other text finds nothing.
    int id = 0;
    if (pagamento && !documento.empty() && !rtl::TryStrToInt(documento, id)) return itens;
    ConsultarLinhas(
        sql,
        [&](db::TIBSQL& q) {
            // Tells the query whether a document was given. The ID itself cannot say so, since it
            // is also 0 when the text is empty.
            const int tem = documento.empty() ? 0 : 1;
            if (pagamento) {
                q.ParamByName("temID")->SetAsInteger(tem);
                q.ParamByName("ID")->SetAsInteger(id);
                q.ParamByName("NUMPAG")->SetAsInteger(Numero);
                // The name is compared only when there is no person's code. A payable linked to a
                // registered person is thus found by the code even if its stored creditor name is
                // written differently.
                const bool credor = Pessoa == 0 && !NomeCredor.empty();
                q.ParamByName("temNOME_CREDOR")->SetAsInteger(credor ? 1 : 0);
                q.ParamByName("NOME_CREDOR")->SetAsString(NomeCredor);
                q.ParamByName("PESSOA")->SetAsInteger(Pessoa);
            } else {
                q.ParamByName("temNUMDOC")->SetAsInteger(tem);
                q.ParamByName("NUMDOC")->SetAsString(documento);
                q.ParamByName("NUMREC")->SetAsInteger(Numero);
                q.ParamByName("CLIENTE")->SetAsInteger(Pessoa);
            }
            // A null bound makes coalesce fall back on the row's own date, so the comparison holds
            // for all dated rows and that end of the period is open. A row with a null date still
            // drops out, since BETWEEN does not hold for null.
            if (semDataRecibo(DataInicial)) q.ParamByName("DATA_INICIAL")->Clear();
            else q.ParamByName("DATA_INICIAL")->SetAsDate(DataInicial);
            if (semDataRecibo(DataFinal)) q.ParamByName("DATA_FINAL")->Clear();
            else q.ParamByName("DATA_FINAL")->SetAsDate(DataFinal);
        },
        [&](db::TIBSQL& q) { itens.push_back({q.Fields(0)->AsString(), q.Fields(1)->AsInteger()}); }, bd);
    return itens;
}

// The receipt rows of the items: every key and number a parameter of its own.
std::string consultaRecibo(int Tipo, size_t QtdItens) {
    // Builds one pair of comparisons per item, joined by "or", with parameters DOC0, NUM0, DOC1,
    // NUM1 and so on. Key and number are tested together: items 15/1 and 16/2 must not bring in
    // 15/2. It needs at least one item, because an empty list would leave "and ()", which is not
    // valid SQL; lerRecibos returns before that can happen.
    auto condicao = [&](const char* chave, const char* numero) {
        // A payment's key is its number; a receivable's a text of any length.
        const char* tipo = Tipo == trPagamento ? "integer" : "varchar(100)";
        std::string c = "and (";
        for (size_t i = 0; i < QtdItens; ++i)
            c += rtl::Format("((%s = cast(:DOC%d as %s)) and (%s = :NUM%d))%s\n",
                             {chave, static_cast<int>(i), tipo, numero, static_cast<int>(i),
                              i + 1 < QtdItens ? " or" : ""});
        return c + ")\n";
    };
    // Date 0 is 30 December 1899 in TDateTime, so that day stands for "no bound" in these queries.
    // The receivable, sale and down payment queries share the same column names, which lets one
    // reader serve all three.
    switch (Tipo) {
    // The person is joined with a left join because a payable may name its creditor by text alone.
    // The registered name is used when there is one, and the payable's own text otherwise.
    case trPagamento:
        return "select PM.ID, PM.NUMPAG, PG.NUMERO_DOCUMENTO, PG.HISTORICO, PM.VALORPAGO\n"
               ", coalesce(PE.NOME_RAZAOSOCIAL, PG.NOME_CREDOR) NOME_CREDOR, PM.DATAPAGTO, PE.CPF_CNPJ\n"
               "from PAGAMENTOS PM\n"
               "inner join PAGAR PG on (PG.ID = PM.ID)\n"
               "left join PESSOAS PE on (PE.CODIGO = PG.FORNECEDOR)\n"
               "where (PM.DATAPAGTO >= :DATAINI or :DATAINI = cast('30-DEC-1899' as DATE))\n"
               "and (PM.DATAPAGTO <= :DATAFIN or :DATAFIN = cast('30-DEC-1899' as DATE))\n"
               "and (PG.FORNECEDOR = :CLIENTE or :CLIENTE = 0)\n" +
               condicao("PM.ID", "PM.NUMPAG") + "order by PG.NOME_CREDOR, PG.DATAVENCTO, PG.NUMERO_DOCUMENTO, PM.ID";
    // Sorting by client comes first because porClienteRecibo groups neighbouring rows only; due
    // date and document then set the order within the receipt. Left joins keep a receipt whose
    // client is not in the register.
    case trRecebimento:
        return "select RB.NUMDOC, RB.NUMREC, RC.DATAEMISSAO, RC.DATAVENCTO, RC.VALOR, RC.CLIENTE\n"
               ", PE.NOME_RAZAOSOCIAL, PE.CPF_CNPJ, PE.RG_IE, RB.DATAREC, RB.VALORREC\n"
               "from RECEBIMENTOS RB\n"
               "left join RECEBER RC on (RC.NUMDOC = RB.NUMDOC)\n"
               "left join PESSOAS PE on (PE.CODIGO = RC.CLIENTE)\n"
               "left join CLIENTES CL on (CL.CODIGO = PE.CODIGO)\n"
               "where (RC.CLIENTE = :CLIENTE or :CLIENTE = 0)\n"
               "and (RB.DATAREC >= :DATAINI or :DATAINI = cast('30-DEC-1899' as DATE))\n"
               "and (RB.DATAREC <= :DATAFIN or :DATAFIN = cast('30-DEC-1899' as DATE))\n" +
               condicao("RB.NUMDOC", "RB.NUMREC") + "order by RC.CLIENTE, RC.DATAVENCTO, RC.NUMDOC";
    // A sale paid at once has no receivable, so the sale's date serves as issue, due and receipt
    // date, and its total as both value and amount received. There are no instalments either: the
    // number is fixed at 0, and a request for another number finds nothing.
    case trVendaAVista:
        return "select VD.NUMERO NUMDOC, 0 NUMREC, VD.DATA DATAEMISSAO, VD.DATA DATAVENCTO, VD.TOTALGERAL VALOR\n"
               ", VD.CLIENTE, PE.NOME_RAZAOSOCIAL, PE.CPF_CNPJ, PE.RG_IE, VD.DATA DATAREC, VD.TOTALGERAL VALORREC\n"
               "from VENDAS VD\n"
               "inner join CLIENTES CL on (VD.CLIENTE = CL.CODIGO)\n"
               "inner join PESSOAS PE on (PE.CODIGO = CL.CODIGO)\n"
               "where (VD.NUMERO = :NUMDOC or :temNUMDOC = 0)\n"
               "and (:NUMPR = 0)\n"
               "and (VD.CLIENTE = :CLIENTE or :CLIENTE = 0)\n"
               "and (VD.DATA >= :DATAINI or :DATAINI = cast('30-DEC-1899' as DATE))\n"
               "and (VD.DATA <= :DATAFIN or :DATAFIN = cast('30-DEC-1899' as DATE))\n"
               "order by VD.CLIENTE, VD.DATA, VD.NUMERO";
    // Each cash row of the sale is a line of its own: 100 received with 20 of change gives 80. A
    // row whose change equals what was received comes to 0 and is left out. The lines of one sale
    // share its client, so they end up added together on one receipt.
    default:
        // The down payment: what was kept of each cash row (received less change).
        return "select VV.NUMERO NUMDOC, 0 NUMREC, VD.DATA DATAEMISSAO, VD.DATA DATAVENCTO\n"
               ", cast(VV.VALOR_RECEBIDO - coalesce(VV.VALOR_TROCO, 0) as DM_MOEDA) VALOR\n"
               ", VD.CLIENTE, PE.NOME_RAZAOSOCIAL, PE.CPF_CNPJ, PE.RG_IE, VD.DATA DATAREC\n"
               ", cast(VV.VALOR_RECEBIDO - coalesce(VV.VALOR_TROCO, 0) as DM_MOEDA) VALORREC\n"
               "from VENDA_AVISTA VV\n"
               "inner join VENDAS VD on (VD.NUMERO = VV.NUMERO)\n"
               "inner join CLIENTES CL on (VD.CLIENTE = CL.CODIGO)\n"
               "inner join PESSOAS PE on (PE.CODIGO = CL.CODIGO)\n"
               "where (VV.NUMERO = :NUMDOC or :temNUMDOC = 0)\n"
               "and (:NUMPR = 0)\n"
               "and (VD.CLIENTE = :CLIENTE or :CLIENTE = 0)\n"
               "and (VD.DATA >= :DATAINI or :DATAINI = cast('30-DEC-1899' as DATE))\n"
               "and (VD.DATA <= :DATAFIN or :DATAFIN = cast('30-DEC-1899' as DATE))\n"
               "and (VV.VALOR_RECEBIDO - coalesce(VV.VALOR_TROCO, 0) <> 0)\n"
               "order by VD.CLIENTE, VD.DATA, VD.NUMERO";
    }
}

// Takes the list by value because it removes entries from it, and the caller's list must stay as
// it was. The returned rows keep the query's order, on which the grouping by client depends.
std::vector<TLinhaRecibo> lerRecibos(int Tipo, std::vector<TItemDocumento> Itens, int Pessoa,
                                     rtl::TDateTime DataFinal, rtl::TDateTime DataInicial, db::TIBDatabase* bd) {
    std::vector<TLinhaRecibo> linhas;
    // Payments are keyed by number: another text is no payment.
    int id = 0;
    if (Tipo == trPagamento)
        std::erase_if(Itens, [&](const TItemDocumento& i) { return !rtl::TryStrToInt(rtl::Trim(i.Documento), id); });
    // Also reached when the filter above has removed all the items. Going on would build a
    // condition with no comparisons in it.
    if (Itens.empty()) return linhas;
    const bool venda = Tipo == trVendaAVista || Tipo == trEntrada;
    int numeroVenda = 0;
    // A sale's receipt is for one sale, so the first item alone is used. A text that is not a
    // number yields no rows instead of an error from the database.
    if (venda && !rtl::TryStrToInt(rtl::Trim(Itens.front().Documento), numeroVenda)) return linhas;
    ConsultarLinhas(
        consultaRecibo(Tipo, venda ? 0 : Itens.size()),
        [&](db::TIBSQL& q) {
            // An open end is sent as day 0, which the queries compare with 30-DEC-1899, and not as
            // null as in selecionarItens. The two conventions belong to their own SQL and cannot
            // be exchanged.
            q.ParamByName("DATAINI")->SetAsDate(semDataRecibo(DataInicial) ? 0 : DataInicial);
            q.ParamByName("DATAFIN")->SetAsDate(semDataRecibo(DataFinal) ? 0 : DataFinal);
            q.ParamByName("CLIENTE")->SetAsInteger(Pessoa);
            if (venda) {
                q.ParamByName("NUMDOC")->SetAsInteger(numeroVenda);
                q.ParamByName("temNUMDOC")->SetAsInteger(1);
                q.ParamByName("NUMPR")->SetAsInteger(Itens.front().Numero);
                // The sale queries have no DOC or NUM parameters, so the loop below must not run
                // for them.
                return;
            }
            // The numbering has to match the names made by consultaRecibo, which starts at 0 and
            // was given this same list's size. For that reason the list must not change between
            // building the text and filling it in.
            for (size_t i = 0; i < Itens.size(); ++i) {
                const std::string n = std::to_string(i);
                q.ParamByName("DOC" + n)->SetAsString(rtl::Trim(Itens[i].Documento));
                q.ParamByName("NUM" + n)->SetAsInteger(Itens[i].Numero);
            }
        },
        [&](db::TIBSQL& q) {
            auto texto = [&](const char* c) { return q.FieldByName(c)->AsString(); };
            // A null date becomes 0 and a null amount becomes zero, so the totals can add rows
            // without checking them one by one. Left joins make such nulls possible even in
            // columns that are filled in their own table.
            auto data = [&](const char* c) {
                return q.FieldByName(c)->IsNull() ? rtl::TDateTime(0) : q.FieldByName(c)->AsDateTime();
            };
            auto moeda = [&](const char* c) {
                return q.FieldByName(c)->IsNull() ? Currency() : q.FieldByName(c)->AsCurrency();
            };
            TLinhaRecibo l;
            // The payment query has its own columns, so it is read apart. Cliente stays 0 on these
            // rows; that does no harm because payments are printed one by one and not grouped by
            // client.
            if (Tipo == trPagamento) {
                l.Documento = texto("ID");
                l.Numero = q.FieldByName("NUMPAG")->AsInteger();
                l.NumeroDocumento = texto("NUMERO_DOCUMENTO");
                l.Historico = texto("HISTORICO");
                l.ValorRecebido = moeda("VALORPAGO");
                l.Nome = texto("NOME_CREDOR");
                l.Data = data("DATAPAGTO");
                l.CPFCNPJ = texto("CPF_CNPJ");
            } else {
                l.Documento = texto("NUMDOC");
                l.Numero = q.FieldByName("NUMREC")->AsInteger();
                l.Emissao = data("DATAEMISSAO");
                l.Vencimento = data("DATAVENCTO");
                l.Valor = moeda("VALOR");
                // Rows with no client all get 0 and so fall into the same receipt, apart from
                // those of real clients.
                l.Cliente = q.FieldByName("CLIENTE")->IsNull() ? 0 : q.FieldByName("CLIENTE")->AsInteger();
                l.Nome = texto("NOME_RAZAOSOCIAL");
                l.CPFCNPJ = texto("CPF_CNPJ");
                l.RGIE = texto("RG_IE");
                l.Data = data("DATAREC");
                l.ValorRecebido = moeda("VALORREC");
            }
            linhas.push_back(std::move(l));
        },
        bd);
    return linhas;
}

using TEmpresaRecibo = TEmpresaImpressa;

// Two decimals and a thousands separator: 1234.5 comes out as 1.234,50 with Brazilian separators.
std::string valorRecibo(Currency v) { return rtl::FormatFloat(",0.00", v.ToDouble()); }

// The rows of one client, consecutive in the selection's order.
template <class F>
void porClienteRecibo(const std::vector<TLinhaRecibo>& linhas, F&& f) {
    // Passes on runs of equal neighbours. Clients 5, 5, 7 give two calls, the first with two rows
    // and the second with one. Were the same client to return later in the list, it would get a
    // second receipt, so the rows must arrive sorted. A run has at least one row, and the callers
    // rely on this when they take front().
    for (size_t i = 0; i < linhas.size();) {
        size_t fim = i;
        while (fim < linhas.size() && linhas[fim].Cliente == linhas[i].Cliente) ++fim;
        f(std::vector<TLinhaRecibo>(linhas.begin() + static_cast<std::ptrdiff_t>(i),
                                    linhas.begin() + static_cast<std::ptrdiff_t>(fim)));
        i = fim;
    }
}

// Adds up what was received, not the nominal values, which may differ because of interest,
// discounts or part payments.
Currency totalRecebido(const std::vector<TLinhaRecibo>& linhas) {
    Currency t;
    for (const TLinhaRecibo& l : linhas) t += l.ValorRecebido;
    return t;
}

// ---------------------------------------------------------------- receipt printer

std::vector<std::string> linhasImpressoraRecibo(int Tipo, const std::vector<TLinhaRecibo>& linhas, const TEmpresaRecibo& e,
                                          int colunas) {
    std::vector<std::string> t;
    // The printer's width varies, so running text is broken to the given number of columns and
    // stored line by line.
    auto paragrafo = [&](const std::string& texto) {
        for (const std::string& l : rtl::SplitString(dev::QuebrarLinhas(texto, colunas), "\n")) t.push_back(l);
    };
    // Four fifths of the paper's width: 48 columns give 38 underscores. The multiplication comes
    // first, since 8 / 10 in integers would be 0.
    const std::string assinatura = std::string(static_cast<size_t>(colunas * 8 / 10), '_');
    if (Tipo == trPagamento) {
        // Each payment closes with its own feed and partial cut, so several in one job come out as
        // separate slips.
        for (const TLinhaRecibo& l : linhas) {
            t.insert(t.end(), {"</zera></ce>", "<n><e>RECIBO DE PAGAMENTO</e></n></ae></fn>", "</ae>",
                               "Nº DOCUMENTO: <n>" + l.NumeroDocumento + "</n>",
                               "PARCELA: <n>" + std::to_string(l.Numero) + "</n>", ""});
            // Worded from the creditor's side: the company is the one that paid, and the creditor,
            // printed below as "emitente", signs. That is why the company's address stands in the
            // paragraph and the person's document under it.
            paragrafo("Recebi(emos) de " + e.Nome + ", inscrito no CNPJ/CPF nº " + e.Documento +
                      ", residente e domiciliado a " + JuntarPreenchidos({e.Logradouro, e.Numero, e.Bairro}, ", ") +
                      ", " + JuntarPreenchidos({e.CEP, e.Cidade, e.UF}, ", ") + " a importância de <n>R$ " +
                      valorRecibo(l.ValorRecebido) + " (" + ValorPorExtenso(l.ValorRecebido.ToDouble()) + ")</n>" +
                      " referente a <n>" + l.Historico + "</n>.");
            t.insert(t.end(), {"", "Nome do emitente: <n>" + l.Nome + "</n>", "CNPJ/CPF: <n>" + l.CPFCNPJ + "</n>",
                               "Data: <n>" + DataImpressa(l.Data) + "</n>", "", "", "</ce>", assinatura, "Assinatura",
                               "</pular_linhas>", "</corte_parcial>"});
        }
        return t;
    }
    porClienteRecibo(linhas, [&](const std::vector<TLinhaRecibo>& cliente) {
        const TLinhaRecibo& c = cliente.front();
        // The heading is repeated for each client because each receipt is cut off and handed over
        // by itself. A company whose registration is neither CNPJ nor CPF gets no line for it.
        t.push_back("</fn></ce>" + e.Nome + " - " + e.RazaoSocial);
        if (e.TipoInscricao == tiCnpj) t.push_back("CNPJ: " + e.Documento);
        else if (e.TipoInscricao == tiCpf) t.push_back("CPF: " + e.Documento);
        t.insert(t.end(), {e.Endereco, JuntarPreenchidos({e.Bairro, e.CEP, e.Cidade, e.UF}, " - "), "",
                           "<n><e>RECIBO</e></n></ae></fn>", "", "CLIENTE: " + c.Nome,
                           "CPF/CNPJ: " + rtl::PadRight(c.CPFCNPJ, 30), ""});
        // The details are printed for each document, while the total and the amount in words below
        // cover the client's whole run.
        for (const TLinhaRecibo& l : cliente) {
            t.push_back(dev::Justificar("DOCUMENTO: " + l.Documento + "|VENCIMENTO: " + DataImpressa(l.Vencimento), colunas));
            t.push_back(dev::Justificar("VALOR R$: " + valorRecibo(l.Valor) + "|VALOR REC. R$: " + valorRecibo(l.ValorRecebido),
                                        colunas));
            t.push_back("DATA RECEBIMENTO: " + DataImpressa(l.Data));
            t.push_back("");
        }
        const Currency soma = totalRecebido(cliente);
        // The bold opened here is closed only after the amount in words, by the "</n>" that starts
        // the acknowledgement. The lines between belong to the same emphasis, so moving either end
        // means moving the other.
        t.push_back("<n>" + dev::Justificar("TOTAL:|" + valorRecibo(soma), colunas));
        t.push_back("");
        std::vector<std::string> extenso =
            QuebrarEmLinhas("VALOR POR EXTENSO: " + ValorPorExtenso(soma.ToDouble()) + " ", colunas);
        // Stars fill the rest of the last line, leaving no blank where words could be added to the
        // amount. The test for an empty list comes first because back() needs an element.
        if (!extenso.empty()) extenso.back() = rtl::PadRight(extenso.back(), colunas, '*');
        t.insert(t.end(), extenso.begin(), extenso.end());
        t.insert(t.end(), {"", "</n></fn></ce>RECEBEMOS A IMPORTANCIA ACIMA MENCIONADA", "", "", assinatura,
                           "Assinatura", "</pular_linhas>", "</corte_parcial>"});
    });
    return t;
}

// The layout depends on the printer's own column count. All receipts are joined into one text and
// sent in a single call, after the printer is activated.
void imprimirNaImpressora(int Tipo, const std::vector<TLinhaRecibo>& linhas, const TEmpresaRecibo& e,
                          dev::TREZoPosPrinter& impressora) {
    std::string texto;
    for (const std::string& l : linhasImpressoraRecibo(Tipo, linhas, e, impressora.Colunas())) texto += l + "\n";
    impressora.Ativar();
    impressora.Imprimir(texto);
}

// ---------------------------------------------------------------- text page

class TFolhaRecibo {
public:
    // The height comes from a setting, but the width is fixed at 80 because the frames below are
    // drawn for it.
    TFolhaRecibo(int linhas) : pagina(linhas, 80) {}
    TPaginaTexto pagina;
    // The last line written on the current page; 0 means that nothing has been written on it yet.
    int linha = 0;
    void NovaPagina() {
        pagina.NovaPagina();
        linha = 0;
    }
    void Escrever(const std::string& t, unsigned estilo = etNormal, int coluna = 1) {
        if (++linha > pagina.Linhas()) {
            pagina.NovaPagina();
            linha = 1;
        }
        pagina.Escrever(linha, coluna, t, estilo);
    }
    // Written over the line just written.
    void Sobre(int coluna, const std::string& t, unsigned estilo) { pagina.Escrever(linha, coluna, t, estilo); }
    int Restantes() const { return pagina.Linhas() - linha; }
};

// The frame is 80 characters wide: two corners or bars around 78. In molduraRecibo a blank on each
// side leaves 76 for the text, the width used for wrapping in the payment receipt.
const std::string BordaRecibo = "+" + std::string(78, '-') + "+";
const std::string BrancoRecibo = "|" + std::string(78, ' ') + "|";
std::string molduraRecibo(const std::string& t) { return "| " + rtl::PadRight(t, 76) + " |"; }

void tituloRecibo(TFolhaRecibo& f) {
    f.Escrever(BrancoRecibo);
    // Expanded characters take twice the width, so 38 of them fill the 76 columns inside the
    // frame. The frame line is written first in normal style, which keeps its right-hand bar in
    // place.
    f.Sobre(3, rtl::PadCenter("RECIBO", 38), etExpandido | etNegrito);
}

// Takes 18 lines besides those of the amount in words, so it fits on the default page of 33. On a
// shorter page Escrever carries the rest over to the next.
void paginaPagamento(TFolhaRecibo& f, const TLinhaRecibo& l, const TEmpresaRecibo& e) {
    f.Escrever(BordaRecibo);
    // The parts add up to 80: 3 for the opening, 15 for the key, 60 for the value and 2 for the
    // closing bar. Payment 2 of payable 15 shows as "#15-2".
    f.Escrever("| #" + rtl::PadRight(l.Documento + "-" + std::to_string(l.Numero), 15) +
               rtl::PadLeft("Valor R$: " + rtl::PadLeft(valorRecibo(l.ValorRecebido), 14), 60) + " |");
    f.Escrever(BrancoRecibo);
    tituloRecibo(f);
    f.Escrever(BrancoRecibo);
    f.Sobre(3, rtl::PadCenter("Nº documento: " + l.NumeroDocumento, 76), etNormal);
    f.Escrever(BrancoRecibo);
    f.Escrever(molduraRecibo("Recebemos de " + e.Nome));
    f.Escrever(molduraRecibo("Endereço: " + JuntarPreenchidos({e.Logradouro, e.Numero, e.Bairro}, ", ")));
    f.Escrever(molduraRecibo("CEP/Cidade/UF: " + JuntarPreenchidos({e.CEP, e.Cidade, e.UF}, " - ")));
    f.Escrever(BrancoRecibo);
    // The words may need more than one line. Each is filled with stars up to the frame, so no line
    // of the amount has room for additions.
    for (const std::string& s :
         QuebrarEmLinhas("a importância de: " + ValorPorExtenso(l.ValorRecebido.ToDouble()), 76))
        f.Escrever("| " + rtl::PadRight(s, 76, '*') + " |");
    f.Escrever(BrancoRecibo);
    f.Escrever(molduraRecibo("referente a: " + l.Historico));
    f.Escrever(BrancoRecibo);
    f.Escrever(molduraRecibo("Emitente: " + l.Nome));
    f.Escrever(BrancoRecibo);
    // The label and the date take 16 characters and the signature part is padded to 59. That makes
    // 75 of the 76 available, and the frame function supplies the last blank.
    f.Escrever(molduraRecibo("Data: " + DataImpressa(l.Data) + rtl::PadLeft("Assinatura: " + std::string(15, '_'), 59)));
    f.Escrever(BrancoRecibo);
    f.Escrever(BordaRecibo);
}

void paginaCliente(TFolhaRecibo& f, const std::vector<TLinhaRecibo>& cliente, const TEmpresaRecibo& e) {
    const TLinhaRecibo& c = cliente.front();
    // The table is 96 characters wide, more than the 80 of the page, so its borders and rows are
    // all written condensed. The column widths here must agree with the padding used in the rows:
    // 11 characters and two blanks make the 13 dashes of the first column.
    const std::string borda =
        "+-------------+------------+------------+----------------+------------+------------------------+";
    f.Escrever(BordaRecibo);
    f.Escrever(molduraRecibo(e.Nome + " - " + e.RazaoSocial));
    // Shared by both kinds of document. The CPF label is one character shorter than the CNPJ one,
    // so its field is one wider (31 against 30) and the state registration starts in the same
    // column. With neither kind an empty line is written, which keeps the number of heading lines
    // the same.
    const std::string ie = "INSC. EST.: " + rtl::PadRight(e.InscricaoEstadual, 28) + " |";
    if (e.TipoInscricao == tiCpf) f.Escrever("| CPF: " + rtl::PadRight(e.Documento, 31) + ie);
    else if (e.TipoInscricao == tiCnpj) f.Escrever("| CNPJ: " + rtl::PadRight(e.Documento, 30) + ie);
    else f.Escrever("");
    f.Escrever(molduraRecibo(JuntarPreenchidos({e.Endereco, e.Bairro}, ", ")));
    f.Escrever(molduraRecibo(JuntarPreenchidos({e.CEP, e.Cidade, e.UF}, " - ")));
    f.Escrever(BrancoRecibo);
    tituloRecibo(f);
    f.Escrever(BrancoRecibo);
    f.Escrever("| CLIENTE: " + rtl::PadRight(c.Nome, 67) + " |");
    f.Escrever("| CPF/CNPJ: " + rtl::PadRight(c.CPFCNPJ, 30) + "RG/INSC.EST: " + rtl::PadRight(c.RGIE, 24) + "|");
    f.Escrever(BrancoRecibo);
    f.Escrever(borda, etCondensado);
    f.Escrever("| DOCUMENTO   | EMISSAO    | VENCIMENTO |       VALOR R$ | DATA RECB. |      VALOR RECEBIDO R$ |",
               etCondensado);
    for (const TLinhaRecibo& l : cliente) {
        // The part after the table takes eight lines: the total, a border, two lines of words, a
        // border and three closing lines. A row is written only while nine or more remain, one for
        // itself and eight for that ending. The heading uses 13 of the default 33 lines, so 12
        // rows fit on the first page; a page after a break spends one line on the border and holds
        // 24.
        if (f.Restantes() <= 8) {
            f.Escrever(borda, etCondensado);
            f.Escrever(">>> continua", etCondensado | etNegrito);
            f.NovaPagina();
            f.Escrever(borda, etCondensado);
        }
        f.Escrever("| " + rtl::PadRight(l.Documento, 11) + " | " + rtl::PadRight(DataImpressa(l.Emissao), 10) + " | " +
                       rtl::PadRight(DataImpressa(l.Vencimento), 10) + " | " + rtl::PadLeft(valorRecibo(l.Valor), 14) + " | " +
                       rtl::PadRight(DataImpressa(l.Data), 10) + " | " + rtl::PadLeft(valorRecibo(l.ValorRecebido), 22) + " |",
                   etCondensado);
    }
    const Currency soma = totalRecebido(cliente);
    f.Escrever("| TOTAL       |            |            |                |            | " +
                   rtl::PadLeft(valorRecibo(soma), 22) + " |",
               etCondensado);
    f.Escrever(borda, etCondensado);
    // The words are cut by position into 57 and 76 characters. The first line has less room
    // because its label takes 21 of the 80 columns. Padding to 152 guarantees that both pieces are
    // full, so what the words leave free shows stars. Copy counts from 1, so the second piece
    // starts at 58.
    const std::string extenso = rtl::PadRight(ValorPorExtenso(soma.ToDouble()), 152, '*');
    f.Escrever("| VALOR POR EXTENSO: " + rtl::Copy(extenso, 1, 57) + " |");
    f.Escrever("| " + rtl::Copy(extenso, 58, 76) + " |");
    f.Escrever(BordaRecibo);
    f.Escrever("| RECEBEMOS A IMPORTÂNCIA ACIMA MENCIONADA                                     |");
    f.Escrever(BrancoRecibo);
    f.Escrever(BordaRecibo);
}

void imprimirPaginasRecibo(int Tipo, const std::vector<TLinhaRecibo>& linhas, const TEmpresaRecibo& e, bool Visualizar,
                     int Pessoa, db::TIBDatabase* bd) {
    // A setting of zero or less would leave no line to write on, so the default of 33 is used
    // again.
    int linhasPagina = LerConfiguracaoInt("formularios.recibo.linhas", 33, false, bd);
    if (linhasPagina <= 0) linhasPagina = 33;
    TFolhaRecibo f(linhasPagina);
    bool primeira = true;
    // The sheet already has its first page, so the first receipt must not ask for one, or the
    // print would begin with a blank page. Each later receipt starts on a new page.
    auto pagina = [&] {
        if (!primeira) f.NovaPagina();
        primeira = false;
    };
    if (Tipo == trPagamento)
        for (const TLinhaRecibo& l : linhas) {
            pagina();
            paginaPagamento(f, l, e);
        }
    else
        porClienteRecibo(linhas, [&](const std::vector<TLinhaRecibo>& cliente) {
            pagina();
            paginaCliente(f, cliente, e);
        });
    // The preview's e-mail goes to the person the receipts were chosen by.
    ImprimirPaginaTexto(f.pagina, "Recibo", Visualizar, 1,
                        Pessoa > 0 ? TDMPessoas::EmailsDestinatario(Pessoa, bd) : std::string());
}

}  // namespace

// Entry for a receipt chosen by filters. Payments and receivables are searched for, since one
// document may have several of them; a sale is already identified by its number and becomes the
// single item. An unknown type leaves the list empty and ends here. The same period and person go
// along to the second step, which applies them again when reading the rows.
void ImprimirReciboPagamento(int Tipo, const std::string& Documento, int Numero, bool Visualizar,
                             rtl::TDateTime DataFinal, rtl::TDateTime DataInicial, const std::string& NomeCredor,
                             int Pessoa, db::TIBDatabase* BancoDados) {
    std::vector<TItemDocumento> itens;
    if (Tipo == trPagamento || Tipo == trRecebimento)
        itens = selecionarItens(Tipo, Documento, Numero, DataFinal, DataInicial, NomeCredor, Pessoa, BancoDados);
    else if (Tipo == trVendaAVista || Tipo == trEntrada)
        itens.push_back({Documento, Numero});
    if (itens.empty()) return;
    ImprimirReciboPagamentoItens(Tipo, itens, Pessoa, Visualizar, DataFinal, DataInicial, NomeCredor, BancoDados);
}

void ImprimirReciboPagamentoItens(int Tipo, const std::vector<TItemDocumento>& Itens, int Pessoa, bool Visualizar,
                                  rtl::TDateTime DataFinal, rtl::TDateTime DataInicial, const std::string&,
                                  db::TIBDatabase* BancoDados) {
    // This entry can also be called directly with a list, so it checks the type itself. The
    // comparison treats the receipt types as one unbroken range from trPagamento to trEntrada; a
    // new type has to be placed with that in mind.
    if (Itens.empty() || Tipo < trPagamento || Tipo > trEntrada) return;
    const std::vector<TLinhaRecibo> linhas = lerRecibos(Tipo, Itens, Pessoa, DataFinal, DataInicial, BancoDados);
    // Leaves before the company's data is read or a printer is looked for, so a selection without
    // rows opens no preview and feeds no paper.
    if (linhas.empty()) return;
    const TEmpresaRecibo e = EmpresaImpressa(BancoDados);
    // A preview goes to the text pages whatever the parameter says. Without a preview the receipt
    // printer is tried when the parameter asks for it, and if none is returned the code falls
    // through to the pages, so the receipt is still printed. The printer is released when the
    // block ends.
    if (!Visualizar && TParametros(BancoDados).GetINF_EmitirRecibo()) {
        if (std::unique_ptr<dev::TREZoPosPrinter> impressora = ImpressoraValeTroco(BancoDados)) {
            imprimirNaImpressora(Tipo, linhas, e, *impressora);
            return;
        }
    }
    imprimirPaginasRecibo(Tipo, linhas, e, Visualizar, Pessoa, BancoDados);
}

// The base class runs first and the document's print flag is tested after it, so a document
// switched off prints nothing. The sale's number is written with seven digits, 42 as "0000042",
// and lerRecibos turns it back into 42 for a sale. Instalment 0, dates 0 and person 0 mean no
// further filter and no e-mail address for the preview.
void TRecibo::Imprimir(int Numero, bool Visualizar) {
    TDocumento::Imprimir(Numero, Visualizar);
    if (!FImprimir) return;
    ImprimirReciboPagamento(TipoRecibo, rtl::FormatFloat("0000000", Numero), 0, Visualizar, 0, 0, "", 0);
}

// Follows the same pattern as the receipt but hands the printing to the sales service. The print
// type is read from the user's own INI at each call, so a changed choice applies to the next
// contract without a restart; 0 is used when none is stored.
void TContrato::Imprimir(int Numero, bool Visualizar) {
    TDocumento::Imprimir(Numero, Visualizar);
    if (!FImprimir) return;
    const int tipo = rtl::TIniFile(ArquivoIniUsuario()).ReadInteger("Contrato", "TipoImpressao", 0);
    ServicosVendas().ImprimirContratoCliente(1, 0, Numero, Visualizar, tipo);
}

// Lets code that knows only the registered hook print receipts without depending on this unit. The
// request carries no database, so the default argument applies. It has to run before the first
// such request.
void RegistrarImpressaoRecibo() {
    RegistrarReciboPagamento([](const TReciboPagamento& r) {
        ImprimirReciboPagamento(r.Tipo, r.Documento, r.Numero, r.Visualizar, r.DataFinal, r.DataInicial,
                                r.NomeCredor, r.Pessoa);
    });
}

}  // namespace quarv
