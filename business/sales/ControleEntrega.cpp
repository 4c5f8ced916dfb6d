/*
 * Prints one delivery in the layout chosen by a setting. ImprimirControleEntrega is the entry
 * point: layouts 0 and 2 hand the delivery number to a stored report, while 1 and 3 read the
 * delivery and the company into plain structs and pass them to a function that only builds text.
 * Both text builders walk the items once and start an order header whenever the order number
 * changes, so they depend on the row order set by the items query. Without grouping every item
 * carries order 0 and no order header appears.
 */
#include "business/sales/ControleEntrega.h"

#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/RelatorioDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/PessoasDados.h"

namespace quarv {

namespace {

std::string padEntrega(const std::string& t, int n) { return CompletarDireita(t, n); }
std::string dataEntrega(rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy", d); }
// Shows up to three decimals and drops trailing zeros: 1234.5 gives "1.234,5" and 3 gives "3".
std::string quantidadeEntrega(double q) { return rtl::FormatFloat("###,##0.###", q); }

// Both rules are 80 columns wide. The middle "+" is column 41, under the "|" of the two-column
// rows: 2 + 37 + 1 characters come before it.
const std::string kBordaEntrega = "+---------------------------------------+--------------------------------------+";
const std::string kSeparadorEntrega = "+" + std::string(78, '-') + "+";

// The observations line by line (line breaks of any kind).
std::vector<std::string> linhasObservacao(const std::string& texto) {
    // A "\r\n" pair counts as one break, and an empty line between two breaks is kept:
    // "a\r\n\r\nb" gives "a", "" and "b". A break at the very end adds no line, so "a\n" gives
    // just "a", and an empty text gives no lines at all.
    std::vector<std::string> r;
    std::string atual;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\r' || texto[i] == '\n') {
            if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
            r.push_back(atual);
            atual.clear();
        } else {
            atual += texto[i];
        }
    }
    if (!atual.empty()) r.push_back(atual);
    return r;
}

// Fits on one row of the compressed font; employee 101 shows as "(00101)" after the name, which is
// cut at a word within 20 characters.
std::string cabecalhoPedidoEntrega(const TItemControleEntrega& i) {
    return "Pedido nº: " + rtl::FormatFloat("0000000", i.Pedido) + "   " + "Data: " + dataEntrega(i.DataVenda) + "   " +
           "Vendedor: " + TruncarNaPalavra(i.NomeVendedor, 20) + " " + rtl::FormatFloat("(00000)", i.Funcionario);
}

}  // namespace

// Runs two queries, the delivery with its recipient and then its items. The left joins of the
// first keep a delivery that has no recipient, address or city. The inner joins of the second
// return an item only when its order line, product, order and seller all exist, even when the
// seller is not shown.
TDadosControleEntrega LerDadosControleEntrega(int ID, bool AgruparPedido, db::TIBDatabase* bd) {
    TDadosControleEntrega d;
    ConsultarLinhas(
        "select ENT.ID, ENT.DATAHORA_EMISSAO, ENT.DESTINATARIO, PE.NOME_RAZAOSOCIAL NOME_DESTINATARIO,\n"
        "  PE.APELIDO_FANTASIA, PE.CPF_CNPJ, PE.RG_IE, PE.TELEFONE, PE.CONTATO, EN.CEP, EN.ENDERECO, EN.BAIRRO,\n"
        "  CI.CIDADE, CI.UF, ENT.DATAHORA_ENTREGA, ENT.OBSERVACOES\n"
        "from ENTREGA ENT\n"
        "left join PESSOAS PE on (PE.CODIGO = ENT.DESTINATARIO)\n"
        "left join ENDERECOS EN on (EN.ID = ENT.ENDERECO)\n"
        "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
        "where ENT.ID = :ID_ENTREGA",
        [&](db::TIBSQL& q) { q.ParamByName("ID_ENTREGA")->SetAsInteger(ID); },
        [&](db::TIBSQL& q) {
            // Set only when a row arrives, so it is the sign callers test for an unknown delivery
            // number.
            d.Encontrado = true;
            d.ID = q.FieldByName("ID")->AsInteger();
            d.Emissao = q.FieldByName("DATAHORA_EMISSAO")->AsDateTime();
            d.Destinatario = q.FieldByName("DESTINATARIO")->AsInteger();
            d.NomeDestinatario = q.FieldByName("NOME_DESTINATARIO")->AsString();
            d.CPFCNPJ = q.FieldByName("CPF_CNPJ")->AsString();
            d.Telefone = q.FieldByName("TELEFONE")->AsString();
            d.CEP = q.FieldByName("CEP")->AsString();
            d.Endereco = q.FieldByName("ENDERECO")->AsString();
            d.Bairro = q.FieldByName("BAIRRO")->AsString();
            d.Cidade = q.FieldByName("CIDADE")->AsString();
            d.UF = q.FieldByName("UF")->AsString();
            d.Observacoes = q.FieldByName("OBSERVACOES")->AsString();
        },
        bd);
    if (!d.Encontrado) return d;
    // Without grouping the quantities of one product and unit add up over
    // every order of the delivery.
    const std::string pedido = AgruparPedido ? "VD.NUMERO PEDIDO, ITV.ITEM, VD.DATA DATA_VENDA, VD.FUNCIONARIO,\n"
                                               "  VE.NOME_RAZAOSOCIAL NOME_VENDEDOR"
                                             : "cast(null as integer) PEDIDO, cast(null as integer) ITEM,\n"
                                               "  cast(null as date) DATA_VENDA, cast(null as integer) FUNCIONARIO,\n"
                                               "  cast(null as varchar(1)) NOME_VENDEDOR";
    // The trailing comma belongs to this piece, so that an empty one still leaves a valid "group
    // by" list. The unit is always part of the grouping, because quantities in different units
    // must not be added.
    const std::string grupo = AgruparPedido ? "VD.NUMERO, ITV.ITEM, VD.DATA, VD.FUNCIONARIO, VE.NOME_RAZAOSOCIAL, " : "";
    // Example: 3 UN of P2 from order 9103 and 4 UN from order 9104 give two rows when grouped and
    // one row of 7 when not. The order number must sort first when grouped, since the builders
    // compare each item only with the one before it and would repeat a header for scattered rows.
    ConsultarLinhas(
        "select IE.ID, ITV.PRODUTO, PR.DESCRICAO, sum(IE.QUANTIDADE) QUANT_ENTREGA, IE.UNIDADE,\n  " + pedido +
            "\nfrom ITEM_ENTREGA IE\n"
            "inner join ITVENDA ITV on (ITV.NUMERO = IE.NUMERO_VENDA and ITV.ITEM = IE.ITEM_VENDA)\n"
            "inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO)\n"
            "inner join VENDAS VD on (VD.NUMERO = ITV.NUMERO)\n"
            "inner join PESSOAS VE on (VE.CODIGO = VD.FUNCIONARIO)\n"
            "where IE.ID = :ID_ENTREGA\n"
            "group by " + grupo + "IE.ID, ITV.PRODUTO, PR.DESCRICAO, IE.UNIDADE\n"
            "order by " + (AgruparPedido ? std::string("VD.NUMERO, ITV.ITEM, ") : std::string()) +
            "PR.DESCRICAO, ITV.PRODUTO, IE.UNIDADE",
        [&](db::TIBSQL& q) {
            q.ParamByName("ID_ENTREGA")->SetAsInteger(ID);
        },
        [&](db::TIBSQL& q) {
            TItemControleEntrega i;
            i.Produto = q.FieldByName("PRODUTO")->AsString();
            i.Descricao = q.FieldByName("DESCRICAO")->AsString();
            i.Quantidade = q.FieldByName("QUANT_ENTREGA")->AsFloat();
            i.Unidade = q.FieldByName("UNIDADE")->AsString();
            // The five order columns exist in both forms of the query, as typed nulls when not
            // grouped, so this one reader serves both and gets 0 or empty text.
            i.Pedido = q.FieldByName("PEDIDO")->AsInteger();
            i.Item = q.FieldByName("ITEM")->AsInteger();
            i.DataVenda = q.FieldByName("DATA_VENDA")->AsDateTime();
            i.Funcionario = q.FieldByName("FUNCIONARIO")->AsInteger();
            i.NomeVendedor = q.FieldByName("NOME_VENDEDOR")->AsString();
            d.Itens.push_back(std::move(i));
        },
        bd);
    return d;
}

// Copies the values out of TParametros so that the text builders need no database and can run on a
// struct filled by hand.
TEmpresaControleEntrega LerEmpresaControleEntrega(db::TIBDatabase* bd) {
    TParametros p(bd);
    TEmpresaControleEntrega e;
    e.Nome = p.GetNome();
    e.RazaoSocial = p.GetRazaoSocial();
    e.CNPJCPF = p.GetCNPJCPF();
    e.InscricaoEstadual = p.GetInscricaoEstadual();
    e.TipoInscricao = static_cast<int>(p.GetTipoInscricao());
    e.Logradouro = p.GetLogradouro();
    e.Numero = p.GetNumero();
    e.Bairro = p.GetBairro();
    e.CEP = p.GetCEP();
    e.Cidade = p.GetCidade();
    e.UF = p.GetUF();
    e.Endereco = p.GetEndereco();
    e.Telefone = p.GetTelefone();
    return e;
}

TPaginasTexto MontarControleEntregaMatricial(const TDadosControleEntrega& d, const TEmpresaControleEntrega& e) {
    TPaginasTexto pg(33);
    int L = 1, pagina = 1;
    auto linha = [&](const std::string& t, TFonteTexto f = TFonteTexto::Normal10) { pg.Escrever(L++, 1, t, f); };
    linha(kBordaEntrega);
    if (e.TipoInscricao == 0 || e.TipoInscricao == 1)
        linha("| " + padEntrega(e.Nome, 37) + " | " + padEntrega((e.TipoInscricao == 0 ? "CNPJ: " : "CPF: ") + e.CNPJCPF, 36) + " |");
    linha("| " + padEntrega(e.RazaoSocial, 37) + " | " + padEntrega("IE: " + e.InscricaoEstadual, 36) + " |");
    linha("|                                       | " + std::string(36, ' ') + " |");
    linha("| " + padEntrega(Concatenar({e.Logradouro, e.Numero, e.Bairro}, ", "), 37) + " | " + std::string(36, ' ') + " |");
    linha("| " + padEntrega(Concatenar({e.CEP, e.Cidade, e.UF}, " - "), 37) + " | " + padEntrega("EMISSÃO: " + dataEntrega(d.Emissao), 36) +
          " |");
    linha(kBordaEntrega);
    linha("|" + Centralizar("C O N T R O L E   D E   E N T R E G A", 78) + "|");
    linha("|" + Centralizar("Nº " + rtl::FormatFloat("0000000", d.ID), 78) + "|");
    linha(kSeparadorEntrega);
    linha("| " + padEntrega(d.NomeDestinatario, 48) + padEntrega("CPF/CNPJ: " + FormatarCPFCNPJ(d.CPFCNPJ), 28) + " |");
    linha("| " + padEntrega(d.Endereco + " " + d.Bairro + " " + d.CEP + " " + d.Cidade + "-" + d.UF, 76) + " |");
    linha("| " + padEntrega("Fone: " + FormatarTelefone(d.Telefone), 76) + " |");
    linha(kSeparadorEntrega);
    linha("| Código           Descrição                                         Quant. Un.|");
    linha(kSeparadorEntrega);
    // The continuation marks, a new page and its header.
    auto continuar = [&] {
        const std::string marca = "| >>>" + std::string(74, ' ') + "|";
        linha(marca);
        linha("| >>> continua" + std::string(65, ' ') + "|");
        linha(marca);
        pg.NovaPagina();
        ++pagina;
        L = 1;
        linha(padEntrega("| CONTROLE DE ENTREGA - Nº " + rtl::Format("%7.7d", {d.ID}) + " - " + "FOLHA: " +
                      rtl::Format("%3.3d", {pagina}),
                  78) +
              " |");
        linha(kSeparadorEntrega);
    };
    // Starts at 0, the order number of ungrouped items, so those never open a header. A page break
    // leaves it alone, so an order that runs over to the next page does not repeat its header.
    int pedido = 0;
    for (size_t n = 0; n < d.Itens.size(); ++n) {
        const TItemControleEntrega& i = d.Itens[n];
        if (i.Pedido != pedido) {
            pedido = i.Pedido;
            linha("| " + padEntrega(cabecalhoPedidoEntrega(i), 92) + " |", TFonteTexto::Comprimida12);
            linha(kSeparadorEntrega);
        }
        linha("| " +
              padEntrega(padEntrega(i.Produto, 16) + " " + padEntrega(i.Descricao, 44) + " " + AlinharDireita(quantidadeEntrega(i.Quantidade), 11) +
                      " " + padEntrega(i.Unidade, 3),
                  76) +
              " |");
        if (n + 1 < d.Itens.size()) {
            // The next item's lines (its order's two first when it changes)
            // must end by line 30.
            const int proximas = d.Itens[n + 1].Pedido != pedido ? 3 : 1;
            if (L + proximas - 1 > 30) continuar();
        }
    }
    const std::vector<std::string> observacoes = linhasObservacao(d.Observacoes);
    if (!observacoes.empty() && L > 30) continuar();
    linha(kSeparadorEntrega);
    // Works on a copy because QuebrarTexto takes each printed piece off resto, and the loop ends
    // when nothing is left. Testing at the end lets an empty observation line still print as a
    // blank row.
    for (std::string resto : observacoes) {
        do {
            if (L > 30) continuar();
            linha(QuebrarTexto(resto, 80));
        } while (!resto.empty());
    }
    // Fixed lines, not L: the checks above leave L at 32 at most, so nothing written before can
    // reach these two.
    pg.Escrever(32, 1, "___/___/____  ___:___ __________________________________________________________");
    pg.Escrever(33, 1, "   Data        Hora                        Assinatura                          ");
    return pg;
}

// Returns text mixed with printer tags. Values are padded before the tags go around them, so the
// tags do not upset the columns.
std::vector<std::string> LinhasControleEntregaMiniImpressora(const TDadosControleEntrega& d,
                                                             const TEmpresaControleEntrega& e, int C) {
    std::vector<std::string> r = {"</zera></ce></logo>", "<n>" + e.Nome + "</n>", "</fn></ce><n>" + e.RazaoSocial + "</n>"};
    if (e.TipoInscricao == 0 || e.TipoInscricao == 1)
        r.push_back((e.TipoInscricao == 0 ? "CNPJ: " : "CPF: ") + e.CNPJCPF + " IE: " + e.InscricaoEstadual);
    r.push_back(e.Endereco);
    r.push_back(Concatenar({e.CEP, e.Cidade, e.UF}, " - "));
    // A phone made only of punctuation or blanks counts as missing and gets no line.
    if (!ManterCaracteres(e.Telefone, "0123456789").empty())
        r.push_back(FormatarTelefone(ManterCaracteres(e.Telefone, "0123456789")));
    r.insert(r.end(), {"</linha_simples>", "<n><e>CONTROLE DE ENTREGA</e></n>",
                       "<n>Nº " + rtl::Format("%7.7d", {d.ID}) + "</n>", "</linha_simples>"});
    r.push_back("</ae><c><n>Emissão:</n>  " + rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", d.Emissao));
    r.push_back("<n>Cliente:</n>  " + d.NomeDestinatario);
    r.push_back("<n>Endereço:</n> " + Concatenar({d.Endereco, d.Bairro}, "  - "));
    r.push_back("<n>CEP:</n>      " + padEntrega(d.CEP, 12) + "<n>Cidade:</n> " + Concatenar({d.Cidade, d.UF}, "-"));
    r.push_back("<n>CPF/CNPJ:</n> " + padEntrega(d.CPFCNPJ, 18) + " " + "<n>Fone:</n> " + FormatarTelefone(d.Telefone));
    r.insert(r.end(), {"</linha_simples>", "</ae><c><n>Código           Quant Und Descrição", "</linha_simples>"});
    int pedido = 0;
    for (const TItemControleEntrega& i : d.Itens) {
        if (i.Pedido != pedido) {
            pedido = i.Pedido;
            r.push_back("Pedido nº: " + rtl::FormatFloat("0000000", i.Pedido));
            r.push_back("Data: " + dataEntrega(i.DataVenda));
            r.push_back("Vendedor: " + TruncarNaPalavra(i.NomeVendedor, 20) + " " +
                        rtl::FormatFloat("(00000)", i.Funcionario));
            r.push_back("</linha_simples>");
        }
        // The widths 16, 5 and 3 follow the column titles above. A longer quantity such as
        // "1.234,5" is not cut but pushes the rest to the right; the description comes last
        // because it has no fixed width.
        r.push_back("</fn><ae><c>" + padEntrega(i.Produto, 16) + " " + AlinharDireita(quantidadeEntrega(i.Quantidade), 5) + " " +
                    padEntrega(i.Unidade, 3) + " " + i.Descricao + "</c>");
    }
    if (!rtl::Trim(d.Observacoes).empty()) {
        r.push_back("</linha_simples>");
        for (const std::string& l : linhasObservacao(d.Observacoes)) r.push_back(l);
    }
    r.insert(r.end(), {"</linha_simples>", "", ""});
    // The label, date and time blanks take 31 columns and the signature rule gets the rest: 33
    // underscores for C = 64. The max stops a narrow printer from giving a negative count, which
    // would turn into a huge string length.
    r.push_back("</fn><n><c>Entrega:</n> ___/___/_____ ___:___ " + std::string(std::max(0, C - 31), '_') + "</c>");
    r.push_back("<c>" + std::string(31, ' ') + Centralizar("Assinatura", std::max(0, C - 31)) + "</c>");
    r.insert(r.end(), {"", "", "", "<c>Para uso do entregador:", ""});
    for (int k = 0; k < 3; ++k) r.insert(r.end(), {"", "</linha_simples>"});
    r.push_back("</corte_parcial>");
    return r;
}

void ImprimirControleEntrega(int ID, db::TIBDatabase* bd) {
    const int layout = LerConfiguracaoInt("entregas.layout_impressao", 0, false, bd);
    const bool agrupar = LerConfiguracaoBool("entregas.agrupar_pedido", false, false, bd);
    // The stored reports receive just the delivery number and the grouping flag as 1 or 0; the
    // structs of the text layouts are not read for them.
    if (layout == 0 || layout == 2) {
        TParametroArray par;
        AdicionarParametro(par, "ID_ENTREGA", rtl::Variant(ID));
        AdicionarParametro(par, "AGRUPAR_PEDIDO", rtl::Variant(agrupar ? 1 : 0));
        std::string email;
        // Only this report gets the recipient's e-mails; layout 0 passes an empty text. The number
        // stays 0, and the lookup is skipped, when the delivery has no row.
        if (layout == 2) {
            int destinatario = 0;
            ConsultarLinhas(
                "select DESTINATARIO from ENTREGA where ID = :ID",
                [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(ID); },
                [&](db::TIBSQL& q) { destinatario = q.Fields(0)->AsInteger(); }, bd);
            if (destinatario > 0) email = TDMPessoas::EmailsDestinatario(destinatario, bd);
        }
        DMRelatorio().Executar(layout == 0 ? "Entregas1" : "Entregas4", par, true, 1, false,
                               TZoomRelatorio::PaginaInteira, email);
        return;
    }
    // Leaves before any query on the delivery when the setting holds an unknown layout.
    if (layout != 1 && layout != 3) return;
    const TDadosControleEntrega d = LerDadosControleEntrega(ID, agrupar, bd);
    if (!d.Encontrado) return;
    const TEmpresaControleEntrega e = LerEmpresaControleEntrega(bd);
    if (layout == 1) {
        VisualizarPaginasTexto(MontarControleEntregaMatricial(d, e), "Controle de Entrega - " + rtl::FormatFloat("000000", d.ID),
                               d.Destinatario > 0 ? TDMPessoas::EmailsDestinatario(d.Destinatario, bd) : std::string());
        return;
    }
    const std::vector<std::string> linhas =
        LinhasControleEntregaMiniImpressora(d, e, ColunasCondensadasMiniImpressora(bd));
    // The lines go to the printer only when DesviarMiniImpressora has not taken them.
    if (!DesviarMiniImpressora(linhas, 1)) EnviarMiniImpressora(linhas, 1, bd);
}

}  // namespace quarv
