/*
 * Builds the text of the Firebird SQL statements that turn source documents (sales, returns,
 * transfers, purchases, receivables, exchanges, deliveries) into an invoice. Nothing is run here:
 * each query method branches on TipoNF, pastes in the parameter list of Origens and returns a
 * string, empty where the kind has no such query. Origem gives the header and, for kind 0,
 * PARTES_VENDAS, whose values come back as the :TOTAL_ITENS_n parameters that Fatura, Parcelas and
 * Pagamentos scale by. Itens, ServicosEspecificos and Textos share one description of the item
 * source, made by fonteItens, so an alias or join changed there reaches all three. The SQL aliases
 * (PR, CL, CI, PT, TR, TC, TCF) are the contract between the fragments.
 */
#include "business/invoices/ConsultasNotaFiscal.h"

#include <vector>

#include "business/invoices/CalculoNotaFiscal.h"
#include "business/invoices/NotaFiscalDados.h"

namespace quarv {

namespace {

// Carries its own parentheses and quotes, so it goes straight after an SQL `in`. The header, the
// texts and the import documents filter purchases by this one list; a type added here enters all
// of them together.
const char* const TiposEntrada = "('CP', 'CM', 'RD', 'CC', 'EC', 'ET', 'RR', 'DV', 'BB')";

// The recipient and transporter columns (1 to 27) of every source header,
// over a derived table VD with CLIENTE, ENDERECO and TRANSPORTADOR. The
// transporter's vehicles are read apart, by its code (25).
std::string colunasDestinatario() {
    // The order of these columns is a contract: AgrupamentoDestinatario groups by their positions
    // and Origem counts on from 28, so a column added or moved here shifts both. The state
    // registration is RG_IE for a person of type 'J'; for the others it is IE_PRODUTOR when the
    // client is marked PRODUTOR_RURAL, else an empty text. A null street number drops out together
    // with its comma, because `||` with a null is null and coalesce replaces it.
    return "PE.CODIGO CODIGO_DESTINATARIO, PE.NOME_RAZAOSOCIAL NOME_DESTINATARIO, "
           "PE.APELIDO_FANTASIA NOME_FANTASIA, PE.CPF_CNPJ CPFCNPJ_DESTINATARIO, PE.TELEFONE TELEFONE_DESTINATARIO, "
           "PE.EMAIL EMAIL_DESTINATARIO, EN.LOGRADOURO LOGRADOURO_DESTINATARIO, EN.NUMERO NUMERO_DESTINATARIO, "
           "EN.COMPLEMENTO COMPLEMENTO_DESTINATARIO, EN.BAIRRO BAIRRO_DESTINATARIO, EN.CEP CEP_DESTINATARIO, "
           "CI.CIDADE CIDADE_DESTINATARIO, CI.UF UF_DESTINATARIO, "
           "iif(PE.TIPO_PESSOA = 'J', PE.RG_IE, iif(CL.PRODUTOR_RURAL = 1, PE.IE_PRODUTOR, '')) RGIE_DESTINATARIO, "
           "PE.TIPO_IE TIPO_IE_DESTINATARIO, PE.DOC_ESTRANGEIRO DOC_ESTRANGEIRO_DESTINATARIO, "
           "PE.SUFRAMA SUFRAMA_DESTINATARIO, "
           "PET.NOME_RAZAOSOCIAL NOME_TRANSPORTADOR, PET.CPF_CNPJ CPFCNPJ_TRANSPORTADOR, "
           "cast(ENT.LOGRADOURO || coalesce(', ' || ENT.NUMERO, '') as varchar(80)) ENDERECO_TRANSPORTADOR, "
           "ENT.BAIRRO BAIRRO_TRANSPORTADOR, CIT.CIDADE CIDADE_TRANSPORTADOR, CIT.UF UF_TRANSPORTADOR, "
           "iif(PET.TIPO_PESSOA = 'J', PET.RG_IE, '') RGIE_TRANSPORTADOR, TP.CODIGO CODIGO_TRANSPORTADOR, "
           "TP.RNTRC RNTRC_TRANSPORTADOR, coalesce(FU.INTERMEDIADOR, 0) OPERACAO_INTERMEDIADA";
}

// These are left joins throughout, so a source without client, address, carrier, term or employee
// still gives its header row, with nulls. The text starts and ends with a space because it is
// pasted between `) VD` and whatever clause follows. VD therefore has to expose CLIENTE, ENDERECO,
// TRANSPORTADOR, PRAZO and FUNCIONARIO, even as typed nulls.
std::string juncoesDestinatario() {
    return " left join PESSOAS PE on (PE.CODIGO = VD.CLIENTE) "
           "left join CLIENTES CL on (CL.CODIGO = VD.CLIENTE) "
           "left join ENDERECOS EN on (EN.ID = VD.ENDERECO) "
           "left join CIDADES CI on (CI.CODIGO = EN.CIDADE) "
           "left join TRANSPORTADORES TP on (TP.CODIGO = VD.TRANSPORTADOR) "
           "left join PESSOAS PET on (PET.CODIGO = TP.CODIGO) "
           "left join ENDERECOS ENT on (ENT.ID = PET.ENDERECO) "
           "left join CIDADES CIT on (CIT.CODIGO = ENT.CIDADE) "
           "left join PRAZOS PZ on (PZ.CODIGO = VD.PRAZO) "
           "left join FUNCIONARIOS FU on (FU.CODIGO = VD.FUNCIONARIO) ";
}

// Covers positions 1 to 27, the plain columns of colunasDestinatario; Firebird rejects a selected
// plain column that is left out of the grouping. Sources that agree in these columns merge into
// one header row, and a difference in one of them, such as another delivery address, gives a
// second row. The order of the numbers does not change which rows merge.
const char* const AgrupamentoDestinatario =
    "group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 27, 25, 26";

// Gives 0 when the smallest and the largest TIPOVENDA of the group are both 'V', else 1. Terms 'V'
// and 'P' together give 1. min and max skip nulls, so a sale without a term does not count, but a
// group with no term at all gives 1, since a comparison with null is not true.
const char* const TipoPagamentoVenda =
    "iif(min(trim(PZ.TIPOVENDA)) = 'V' and max(trim(PZ.TIPOVENDA)) = 'V', 0, 1)";

// Where the items of a kind come from: the joins that give the item, its
// product PR, the recipient's client record CL and the city CI of the
// product rules, and the expressions of the item's own values.
struct TFonteItens {
    // `onde` must never be empty for a known kind: it is pasted after `where` and further
    // conditions are appended to it with `and`. `ordem` is used for ungrouped items of the kinds
    // other than 0.
    std::string de, onde, ordem;
    // SQL expressions over the aliases of `de`, without a column name: Itens adds the name and
    // wraps the amounts in cast, or in cast and sum when it groups.
    std::string produto, descricao, numeroSerie, unidade, fator, quantidade, valorUnitario, valorTotal, desconto;
    // The defaults serve the kinds whose items carry none of these charges, so the columns exist
    // in the item query of each kind.
    std::string frete = "0", seguro = "0", despesas = "0";
    std::string pisCofinsCST;   // "" the product's; "pais" the product's inside the country; else a literal
    // Left empty for kind 8, where ServicosEspecificos answers with zeros before it reads this.
    std::string liquido;        // the net value, for the specific services
    // In order: the item shows the product's CARGA_TRIBUTARIA instead of null; the conversion
    // divides by the product's unit factor before trying the taxable unit's; and the state rule is
    // joined with an inner join, which drops items that have none.
    bool cargaTributaria = false, fatorProdutoPrimeiro = false, regraObrigatoria = false;
    // The client's rule TC is joined among the source's own tables.
    bool regraClienteNaFonte = false;
    // The extra condition of the observation texts (source types), and
    // their own sources where the recipient's city differs from the items'.
    std::string filtroTextos, deTextos;
};

// Needs CL joined before it and ends in a space, so another join can follow. It must appear once
// in a statement: Itens adds it except where regraClienteNaFonte says that the source already
// holds it.
const char* const regraCliente = "left join TRIBUTACOES TC on (TC.CODIGO = CL.PADTRIBUTACAO) ";

// Fills the item source of one kind, with `in` pasted into its condition. Kinds 1 and 2 share a
// description, as do 3 and 4, and 5 to 7; what still differs inside such a group is decided by
// filtroTextos or by the callers. A kind outside 0 to 10 comes back with empty joins and
// conditions, so callers need a known kind.
TFonteItens fonteItens(int tipo, const std::string& in) {
    TFonteItens f;
    auto venda = [&](TFonteItens& v) {
        v.produto = "ITV.PRODUTO";
        v.descricao = "PR.DESCRICAO";
        v.numeroSerie = "ITV.NUMERO_SERIE";
        v.unidade = "ITV.UNIDADE";
        v.fator = "ITV.FATOR_UNIDADE";
    };
    // Reads the city from whatever address a kind joins as EN. Changing which address EN stands
    // for therefore changes the state (CI.UF) whose tax rule the items receive.
    const std::string cidade = "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)";
    switch (tipo) {
        case 0:
            venda(f);
            // The sale's own rows (recipient, city, client rule) come first,
            // joined once per sale rather than once per item.
            f.de = "VENDAS VD inner join PESSOAS PE on (PE.CODIGO = VD.CLIENTE) "
                   "inner join CLIENTES CL on (CL.CODIGO = VD.CLIENTE) "
                   "inner join ENDERECOS EN on (EN.ID = VD.ENDERECO) " + cidade + " " + regraCliente +
                   "inner join ITVENDA ITV on (ITV.NUMERO = VD.NUMERO) "
                   "inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO)";
            // TC is already among the joins above; without this flag Itens would join the same
            // alias a second time.
            f.regraClienteNaFonte = true;
            f.onde = "VD.TIPO = 'V' and VD.NUMERO in " + in;
            f.ordem = "ITV.NUMERO, ITV.ITEM";
            // Replaces the product description set by venda(). An alternative description of
            // spaces trims to an empty text, nullif makes it null and the product's description is
            // used.
            f.descricao = "coalesce(nullif(trim(ITV.DESCRICAO_ALTERNATIVA), ''), PR.DESCRICAO)";
            f.quantidade = "ITV.QUANTVD";
            f.valorUnitario = "ITV.VALORUNIT";
            f.valorTotal = "ITV.VALORTOTAL";
            f.desconto = "ITV.VDESCONTO";
            f.frete = "coalesce(ITV.VALOR_FRETE, 0)";
            f.seguro = "coalesce(ITV.VALOR_SEGURO, 0)";
            f.despesas = "coalesce(ITV.VALOR_DESPESAS, 0)";
            // The product's own PIS and COFINS codes hold when the recipient's city is inside the
            // country; Itens swaps in '99' for the others.
            f.pisCofinsCST = "pais";
            f.liquido = "ITV.VALORTOTAL - ITV.VDESCONTO";
            f.cargaTributaria = true;
            break;
        case 1:
        case 2: {
            // The items take the rule of the company's city; the texts that
            // of the supplier's main address.
            const std::string itens =
                "ITEM_DEVOLUCAO_FORNECEDOR IDF inner join DEVOLUCAO_FORNECEDOR DF on (DF.ID = IDF.DEVOLUCAO_ID) "
                "inner join MOVIMENTO_PRODUTO MP on (MP.ID = IDF.MOVIMENTO_ID) "
                "inner join PRODUTOS PR on (PR.CODIGO = MP.PRODUTO) "
                "left join CLIENTES CL on (CL.CODIGO = DF.FORNECEDOR) ";
            // Both lists reuse the aliases EN and CI for different addresses. The same `CI.UF` in
            // the shared rule join thus means the company's state in the item query and the
            // supplier's state in the text query.
            f.de = itens + "left join PARAMETROS PA on (PA.EMPRESA = 1) left join ENDERECOS EN on (EN.ID = PA.ENDERECO) " +
                   cidade;
            f.deTextos = itens + "left join PESSOAS PE on (PE.CODIGO = DF.FORNECEDOR) left join ENDERECOS EN on (EN.ID = "
                                 "PE.ENDERECO) " + cidade;
            f.onde = "DF.NUMERO in " + in;
            f.ordem = "DF.NUMERO, IDF.ITEM";
            f.produto = "MP.PRODUTO";
            f.descricao = "PR.DESCRICAO";
            f.numeroSerie = "MP.NUMERO_SERIE";
            f.unidade = "MP.UNIDADE";
            f.fator = "MP.MULTIPLICADOR_UNIDADE";
            f.quantidade = "MP.QUANTIDADE";
            f.valorUnitario = "MP.VALOR_UNITARIO";
            f.valorTotal = "MP.VALOR_TOTAL";
            f.desconto = "MP.VALOR_DESCONTO";
            // The inner quotes belong to the SQL: the value is pasted into `cast(... as char(2))`
            // as a literal, whatever codes the product has.
            f.pisCofinsCST = "'99'";
            f.liquido = "MP.VALOR_TOTAL - coalesce(MP.VALOR_DESCONTO, 0)";
            break;
        }
        case 3:
        case 4:
            f.de = "ITTRANSF ITF inner join TRANSFERENCIA TF on (TF.NUMERO = ITF.NUMERO) "
                   "inner join PRODUTOS PR on (PR.CODIGO = ITF.PRODUTO) "
                   "left join CLIENTES CL on (CL.CODIGO = TF.PESSOA) "
                   "left join PESSOAS PE on (PE.CODIGO = TF.PESSOA) "
                   "left join ENDERECOS EN on (EN.ID = PE.ENDERECO) " + cidade;
            f.onde = "TF.NUMERO in " + in;
            f.ordem = "ITF.NUMERO, ITF.ITEM";
            f.produto = "ITF.PRODUTO";
            f.descricao = "PR.DESCRICAO";
            f.numeroSerie = "ITF.NUMERO_SERIE";
            f.unidade = "ITF.UNIDADE";
            f.fator = "ITF.FATOR_UNIDADE";
            f.quantidade = "ITF.QUANT";
            f.valorUnitario = "ITF.PCUSTO";
            f.valorTotal = "ITF.VALORTOTAL";
            f.desconto = "0";
            f.pisCofinsCST = "'99'";
            f.liquido = "ITF.VALORTOTAL";
            // Applies to the observation texts alone. The item query selects by transfer number,
            // and Origem puts the same 'S' or 'R' test on the header.
            f.filtroTextos = tipo == 3 ? " and TF.TIPO = 'S'" : " and TF.TIPO = 'R'";
            break;
        case 5:
        case 6:
        case 7:
            f.de = "ITCOMPRA ITC inner join COMPRAS CP on (CP.NUMPEDIDO = ITC.NUMPEDIDO) "
                   "inner join PRODUTOS PR on (PR.CODIGO = ITC.PRODUTO) "
                   "left join CLIENTES CL on (CL.CODIGO = CP.FORNECEDOR) "
                   "left join PESSOAS PE on (PE.CODIGO = CP.FORNECEDOR) "
                   "left join ENDERECOS EN on (EN.ID = PE.ENDERECO) " + cidade;
            f.onde = "CP.NUMPEDIDO in " + in;
            f.ordem = "CP.NUMPEDIDO, ITC.ITEM";
            f.produto = "ITC.PRODUTO";
            f.descricao = "PR.DESCRICAO";
            f.numeroSerie = "ITC.NUMERO_SERIE";
            f.unidade = "ITC.UNIDADE";
            f.fator = "ITC.FATOR_UNIDADE";
            f.quantidade = "ITC.QUANT";
            f.valorUnitario = "ITC.VALORUNIT";
            f.valorTotal = "ITC.VALORTOTAL";
            f.desconto = "ITC.VDESCONTO";
            // Each charge of a purchase counts on the item when the purchase's own flag for it is
            // 'S'; otherwise it is 0, even if the item has a value. The three flags are
            // independent of one another.
            f.frete = "iif(CP.AD_FRT_TNOTA = 'S', coalesce(ITC.VALOR_FRETE, 0), 0)";
            f.seguro = "iif(CP.AD_SEG_TNOTA = 'S', coalesce(ITC.VALOR_SEGURO, 0), 0)";
            f.despesas = "iif(CP.AD_DSP_TNOTA = 'S', coalesce(ITC.VALOR_DESPESAS, 0), 0)";
            f.liquido = "ITC.VALORTOTAL - coalesce(ITC.VDESCONTO, 0)";
            // The std::string at the start makes the first `+` a string concatenation; two plain
            // character pointers could not be added.
            f.filtroTextos = std::string(" and CP.TIPO in ") + TiposEntrada + " and CP.TIPO_NOTA_FISCAL = 0";
            break;
        case 8:
            venda(f);
            f.de = "RECEBER RC inner join VENDAS VD on (VD.NUMERO = RC.NUMFATURA) "
                   "inner join ITVENDA ITV on (ITV.NUMERO = VD.NUMERO) "
                   "inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO) "
                   "inner join ENDERECOS EN on (EN.ID = VD.ENDERECO) "
                   "inner join CIDADES CI on (CI.CODIGO = EN.CIDADE) "
                   "inner join CLIENTES CL on (CL.CODIGO = VD.CLIENTE)";
            f.onde = "RC.NUMDOC in " + in;
            f.ordem = "VD.NUMERO, ITV.ITEM";
            // A receivable lists one unit of each item of its sale, so quantity is fixed at 1 and
            // the total equals the unit price.
            f.quantidade = "1";
            f.valorUnitario = "ITV.VALORUNIT";
            f.valorTotal = "ITV.VALORUNIT";
            // Brings the discount of the whole item down to the single unit listed. With a
            // discount of 10 on a total of 100 and a unit price of 25, the row carries 10 / 100 *
            // 25 = 2.50. nullif turns a zero total into null rather than a division error.
            f.desconto = "ITV.VDESCONTO / nullif(ITV.VALORTOTAL, 0) * ITV.VALORUNIT";
            f.cargaTributaria = true;
            // With inner joins to the state rule, a product that has no rule for the state gives
            // no row for this kind.
            f.regraObrigatoria = true;
            break;
        case 9:
            venda(f);
            f.de = "ITTROCA ITT inner join TROCAS TT on (TT.NUMERO = ITT.NUMERO) "
                   "inner join ITVENDA ITV on (ITV.NUMERO = ITT.PEDIDO and ITV.ITEM = ITT.ITEM) "
                   "inner join VENDAS VD on (VD.NUMERO = ITV.NUMERO) "
                   "inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO) "
                   "left join CLIENTES CL on (CL.CODIGO = TT.CLIENTE) "
                   "left join ENDERECOS EN on (EN.ID = VD.ENDERECO) " + cidade;
            f.onde = "TT.NUMERO in " + in;
            f.ordem = "ITT.NUMERO, ITT.PEDIDO, ITT.ITEM";
            // Overrides what venda() set: unit, factor and quantity come from the exchange item,
            // while product, description and price still come from the sale item it points to. The
            // typed null keeps the serial number column in place.
            f.numeroSerie = "cast(null as varchar(20))";
            f.unidade = "ITT.UNIDADE";
            f.fator = "ITT.FATOR_UNIDADE";
            f.quantidade = "ITT.QUANTIDADE";
            f.valorUnitario = "ITV.VALORUNIT";
            f.valorTotal = "cast(ITV.VALORUNIT * ITT.QUANTIDADE as numeric(18,2))";
            f.desconto = "0";
            // Makes Itens divide by the product's own unit factor first and by the taxable unit's
            // only when the product has none.
            f.fatorProdutoPrimeiro = true;
            // Net price for one base unit, times the base units exchanged, so the exchange may use
            // another unit than the sale. A net of 90 for 3 packs of factor 12 is 90 / 36 = 2.50;
            // returning 6 single units (factor 1) gives 15.
            f.liquido = "(ITV.VALORTOTAL - coalesce(ITV.VDESCONTO, 0)) / nullif(ITV.QUANTVD * ITV.FATOR_UNIDADE, 0) * "
                        "(ITT.QUANTIDADE * ITT.FATOR_UNIDADE)";
            break;
        case 10:
            venda(f);
            // The deliveries of one sale item merge into one row.
            f.de = "(select IE.NUMERO_VENDA, IE.ITEM_VENDA, E.DESTINATARIO, E.ENDERECO, sum(IE.QUANTIDADE) QUANTIDADE "
                   "from ITEM_ENTREGA IE inner join ENTREGA E on (E.ID = IE.ID) where IE.ID in " + in +
                   " group by 1, 2, 3, 4) ITE "
                   "inner join ITVENDA ITV on (ITV.NUMERO = ITE.NUMERO_VENDA and ITV.ITEM = ITE.ITEM_VENDA) "
                   "inner join VENDAS VD on (VD.NUMERO = ITV.NUMERO) "
                   "inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO) "
                   "inner join PESSOAS PE on (PE.CODIGO = ITE.DESTINATARIO) "
                   "left join CLIENTES CL on (CL.CODIGO = ITE.DESTINATARIO) "
                   "left join ENDERECOS EN on (EN.ID = ITE.ENDERECO) " + cidade;
            // The parameter list is already used inside the derived table, so this condition
            // mainly gives the later `and` clauses something to follow. It also drops a merged row
            // whose delivered quantities are all null.
            f.onde = "ITE.QUANTIDADE is not null";
            f.ordem = "ITV.NUMERO, ITV.ITEM";
            f.quantidade = "ITE.QUANTIDADE";
            f.valorUnitario = "ITV.VALORUNIT";
            f.valorTotal = "ITE.QUANTIDADE * ITV.VALORUNIT";
            // Discount, freight, insurance and expenses of the sale item are shared out by
            // delivered quantity. A discount of 12 on 4 sold, with 3 delivered, gives 12 / 4 * 3 =
            // 9. A sold quantity of zero gives null instead of an error.
            f.desconto = "ITV.VDESCONTO / nullif(ITV.QUANTVD, 0) * ITE.QUANTIDADE";
            f.frete = "coalesce(ITV.VALOR_FRETE, 0) / nullif(ITV.QUANTVD, 0) * ITE.QUANTIDADE";
            f.seguro = "coalesce(ITV.VALOR_SEGURO, 0) / nullif(ITV.QUANTVD, 0) * ITE.QUANTIDADE";
            f.despesas = "coalesce(ITV.VALOR_DESPESAS, 0) / nullif(ITV.QUANTVD, 0) * ITE.QUANTIDADE";
            f.pisCofinsCST = "pais";
            f.liquido = "ITE.QUANTIDADE * ITV.VALORUNIT - coalesce(ITV.VDESCONTO, 0) / nullif(ITV.QUANTVD, 0) * "
                        "ITE.QUANTIDADE";
            break;
    }
    return f;
}

// The product's rule for the state (alias PT): the entry's for the
// entries, the exit's for the exits. A client's return takes the rule of
// the sale it returns where the product has no entry rule.
std::string tribProduto(int tipo) {
    // Has to come first, because the range test below also covers kind 6 and would return the
    // entry rule with no fallback.
    if (tipo == 6) return "coalesce(PT.TRIB_ENTRADA, PT.TRIB_SAIDA)";
    return (tipo >= 5 && tipo <= 7) || tipo == 9 ? "PT.TRIB_ENTRADA" : "PT.TRIB_SAIDA";
}

// An empty list gives an empty text. Itens groups by the position of these parts, so one part must
// be exactly one select column: a part holding two columns would put the group numbers out of
// step.
std::string juntar(const std::vector<std::string>& partes) {
    std::string r;
    for (size_t i = 0; i < partes.size(); ++i) r += (i ? ", " : "") + partes[i];
    return r;
}

// The rule columns, each from the client's rule, else the CFOP's (when the
// note has a CFOP), else the product's for the state. The rule's first text
// (kind 0) comes from the joined TRO of a grouped query, else straight from
// its sub-select.
void regras(std::vector<std::string>& c, bool texto, bool agrupados, bool comCFOP, bool incidenciaProduto = true) {
    // These columns fall back one at a time: a null in the client's rule lets the CFOP's value
    // through, and a null there the product's, so one item may mix values of three rules. If the
    // client's rule has ALIQUOTA null and the product's has 18, the result is 18 even though the
    // client has a rule.
    static const char* const colunas[] = {
        "ICMS_CST", "ICMS_MODALIDADE_BC", "ICMS_REDUCAO_BC", "ICMS_DIFERIMENTO", "ALIQUOTA",
        "ICMS_MODALIDADE_BC_ST", "ICMS_REDUCAO_BC_ST", "ICMS_MARGEM_ST", "ALIQUOTA_ST", "FCP",
        "ICMS_DIFERIMENTO_FCP", "FCP_ST", "ALIQUOTA_ADREM", "ALIQUOTA_ADREM_RET", "ICMS_RED_ALIQ_ADREM",
        "ICMS_MOTIVO_RED_ALIQ_ADREM"};
    for (const char* n : colunas)
        c.push_back(std::string("coalesce(TC.") + n + (comCFOP ? std::string(", TCF.") + n : std::string()) + ", TR." +
                    n + ") " + n);
    // Here the whole rule decides, not the single value: the first rule that exists supplies the
    // column even when its value is null. A client rule with a null reason therefore gives null
    // and does not fall through to the CFOP's or the product's, unlike the coalesce columns above.
    auto primeira = [comCFOP](const char* n) {
        const std::string depois = comCFOP ? std::string("iif(TCF.CODIGO is not null, TCF.") + n + ", TR." + n + ")"
                                           : std::string("TR.") + n;
        return std::string("iif(TC.CODIGO is not null, TC.") + n + ", " + depois + ")";
    };
    // The reason recorded on the client itself goes before that of any rule.
    c.push_back("coalesce(CL.MOTIVO_DESON_ICMS, " + primeira("MOTIVO_DESON_ICMS") + ") ICMS_MOTIVO_DESON");
    c.push_back("coalesce(CL.MOTIVO_DESON_ICMS_ST, " + primeira("MOTIVO_DESON_ICMS_ST") + ") ICMS_MOTIVO_DESON_ST");
    c.push_back(primeira("ALIQUOTA_DESON_ICMS_ST") + " ALIQUOTA_DESON_ICMS_ST");
    // The adjustment code, the text and the incidence look at the client's and the product's rules
    // and leave the CFOP's out, even when comCFOP is set.
    c.push_back("coalesce(TC.COD_AJUSTE, TR.COD_AJUSTE) COD_AJUSTE");
    // TEXTO exists in all three cases, so the column list keeps its shape. The TRO form works only
    // if the caller has joined TRO, which Itens does for grouped items; the sub-select takes the
    // lowest text number of the rule.
    c.push_back(!texto      ? "cast(null as integer) TEXTO"
                : agrupados ? "TRO.TEXTO"
                            : "(select min(X.TEXTO) from TRIBUTACOES_OBSFISCAL X where X.CODIGO = coalesce(TC.CODIGO, "
                              "TR.CODIGO)) TEXTO");
    c.push_back("coalesce(TC.INCIDENCIA, TR.INCIDENCIA) INCIDENCIA");
    if (incidenciaProduto) c.push_back("TR.INCIDENCIA INCIDENCIA_PRODUTO");
}

// The listed sales (alias V) with the value the note carries of each,
// worked out once per generation (PARTES_VENDAS of TConsultasNotaFiscal::Origem) and
// handed back as :TOTAL_ITENS_1 ... beside :ORIGEM_1 ...: an amount A is
// carried as A / the sale's total × that value.
std::string vendasComParte(const TOrigens& o) {
    // Produces `decode(V.NUMERO, :ORIGEM_1, cast(:TOTAL_ITENS_1 ...), :ORIGEM_2, ...)`, with
    // numbers starting at 1, so the caller has to bind one total beside each origin in the same
    // order. It needs at least one origin to form a valid decode. A sale that matches none gets a
    // null TOTAL_ITENS.
    std::string parte = "decode(V.NUMERO";
    for (size_t i = 1; i <= o.Valores().size(); ++i)
        parte += ", :ORIGEM_" + std::to_string(i) + ", cast(:TOTAL_ITENS_" + std::to_string(i) + " as numeric(18,4))";
    return "(select V.NUMERO, V.DATA, V.PRAZO, V.TOTALGERAL, V.SUBTOTAL, V.VDESCONTO, V.CREDITOTROCAS, "
           "coalesce(V.SUBTOTAL, 0) - coalesce(V.VDESCONTO, 0) TOTAL_PEDIDO, " + parte +
           ") TOTAL_ITENS from VENDAS V where V.TIPO = 'V' and V.NUMERO in " + o.ListaParametros() + ") V";
}
// Starts with the division, so it must directly follow a single value or a parenthesised amount.
// With a sale total of 200 of which the note carries 150, an instalment of 100 becomes 100 / 200 *
// 150 = 75. A sale total of zero gives null, which the sums skip.
const char* const escalaVenda = "/ nullif(V.TOTAL_PEDIDO, 0) * V.TOTAL_ITENS";

// A sale item's weight (PESOBRUTO or PESOLIQ) over ITVENDA I and its product
// P, joined: the expression of the item's computed column, which would look
// its product up once for each weight.
std::string pesoItemVenda(const char* peso) {
    // The product's weight refers to its own unit factor, so the quantity is first brought to base
    // units. A weight of 6 with product factor 12, sold as 4 of factor 3, gives 6 * 4 * 3 / 12 =
    // 6. Null factors, and a zero product factor, count as 1; an item without a product gives null
    // and adds nothing to the sum.
    return std::string("iif(P.CODIGO is null, null, coalesce(P.") + peso +
           ", 0) * I.QUANT * coalesce(I.FATOR_UNIDADE, 1) / coalesce(nullif(P.FATOR_UNIDADE, 0), 1))";
}

// Expects PCCOMPRA under the alias P. Mode 1 takes off the amount withheld, so 1000 with 50
// withheld gives 950; the other modes give the full value.
std::string valorParcelaCompra(int modo) {
    return modo == 1 ? "(P.VALOR - coalesce(P.VALOR_RETENCAO, 0))" : "P.VALOR";
}

}  // namespace

// Kind 0 is summed twice, first by sale and then by recipient; the other kinds build a derived
// table `vd` and share the select at the end. DestinatarioContaReceber matters to kind 8, while
// Servico and Incluir choose which value of a sale goes into PARTES_VENDAS for kind 0. More than
// one row means that the sources differ in a grouped column.
std::string TConsultasNotaFiscal::Origem(int DestinatarioContaReceber, bool Servico, bool Incluir) const {
    // Pasted after `in` in several places of one statement, so the text brings its own parentheses
    // and the same named parameters occur repeatedly.
    const std::string in = Origens.ListaParametros();
    if (TipoNF == 0) {
        // The value each sale's items carry and its specific services' three
        // values come from the pass that sums its items and weights (the
        // specific service joined after the items are grouped by sale, which
        // leaves the weights summed in the order they were).
        const std::string liquido = "I.VALORTOTAL - I.VDESCONTO";
        // Net value of the specific services whose flag is on. SE is joined only for products of
        // type 9, so goods contribute null, and the sum stays null if nothing qualifies.
        auto soma = [&](const char* coluna) {
            return "sum(iif(SE." + std::string(coluna) + " = 1, " + liquido + ", null)) " + coluna;
        };
        // Counts a sale as 0 unless its person, client and address records exist. fonteItens joins
        // these three with inner joins for kind 0, so the test keeps the figures in line with what
        // ServicosEspecificos would sum for the same sales.
        auto especifico = [](const char* coluna, const char* nome) {
            return "cast(sum(iif(PE.CODIGO is null or CL.CODIGO is null or EN.ID is null, 0, coalesce(VD." +
                   std::string(coluna) + ", 0))) as numeric(18,4)) " + nome;
        };
        // Servico goes before Incluir. For net items of 100 in goods, 30 in an ordinary service
        // and 20 in a specific service, SERVICOS is 50 and MERCADORIAS is 120, because a specific
        // service counts in both. PEDIDO is the sale's own subtotal less discount, taken from its
        // header and not from its items.
        const std::string parte = Servico ? "VD.SERVICOS" : Incluir ? "VD.PEDIDO" : "VD.MERCADORIAS";
        // PARTES_VENDAS comes out as `101=150.0000,102=80.0000`. A sale whose chosen value is null
        // is absent from it, since `||` with null is null and list skips nulls. ID_NOTAFISCAL
        // lists the notes linked to the sales whatever their state, while MODELO_NOTAFISCAL is
        // limited to SITUACAO 0 and 4. Neither needs grouping, as both sub-selects are independent
        // of the row.
        return "select " + colunasDestinatario() +
               ", cast(sum(VD.SUBTOTAL_ITENS) as numeric(18,4)) SUBTOTAL, " + TipoPagamentoVenda +
               " TIPO_PAGAMENTO, "
               "cast(sum(VD.PESOBRUTO) as numeric(18,4)) PESO_BRUTO, cast(sum(VD.PESOLIQ) as numeric(18,4)) PESO_LIQUIDO, "
               "(select cast(list(distinct VN.ID_NOTAFISCAL) as varchar(1000)) from VENDAS_NOTASFISCAIS VN where "
               "VN.NUMERO in " + in + ") ID_NOTAFISCAL, "
               "(select cast(list(distinct NF.MODELO) as varchar(1000)) from VENDAS_NOTASFISCAIS VN inner join "
               "NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = VN.ID_NOTAFISCAL) where VN.NUMERO in " + in +
               " and NF.SITUACAO in (0, 4)) MODELO_NOTAFISCAL, cast(null as char(2)) TIPO_ENTRADA, "
               "list(VD.NUMERO || '=' || cast(" + parte + " as numeric(18,4)), ',') PARTES_VENDAS, " +
               especifico("FRETE", "VALOR_FRETE_ESPECIFICO") + ", " + especifico("SEGURO", "VALOR_SEGURO_ESPECIFICO") +
               ", " + especifico("DESPESA", "VALOR_DESPESA_ESPECIFICA") +
               " from (select V.NUMERO, V.CLIENTE, V.ENDERECO, V.TRANSPORTADOR, V.FUNCIONARIO, V.PRAZO, "
               "sum(I.VALORTOTAL) SUBTOTAL_ITENS, sum(" + pesoItemVenda("PESOBRUTO") + ") PESOBRUTO, sum(" +
               pesoItemVenda("PESOLIQ") + ") PESOLIQ, sum(iif(P.TIPO = 9, " + liquido + ", null)) SERVICOS, "
               "sum(iif(P.TIPO <> 9 or SE.CODIGO is not null, " + liquido + ", null)) MERCADORIAS, " + soma("FRETE") +
               ", " + soma("SEGURO") + ", " + soma("DESPESA") +
               ", max(coalesce(V.SUBTOTAL, 0) - coalesce(V.VDESCONTO, 0)) PEDIDO from VENDAS V left join ITVENDA I on "
               "(I.NUMERO = V.NUMERO) left join PRODUTOS P on (P.CODIGO = I.PRODUTO) left join SERVICO_ESPECIFICO SE "
               "on (SE.CODIGO = P.CODIGO and P.TIPO = 9) where V.TIPO = 'V' and V.NUMERO in " + in +
               " group by 1, 2, 3, 4, 5, 6) VD" + juncoesDestinatario() + AgrupamentoDestinatario;
    }

    // One derived row per source document, with the same columns in every
    // kind; the note link and the kind's own keys group the rows.
    const std::string nulo = "cast(null as integer)";
    // Both weights as sub-selects tied to the outer document by `onde`. They stay apart from the
    // outer `from`, so several items do not repeat the document row. `itens` must name the table
    // holding PRODUTO as I.
    auto pesos = [](const std::string& itens, const std::string& quantidade, const std::string& onde) {
        return "(select sum(" + quantidade + " * P.PESOBRUTO) from " + itens + " inner join PRODUTOS P on (P.CODIGO = " +
               "I.PRODUTO) where " + onde + ") PESOBRUTO, (select sum(" + quantidade + " * P.PESOLIQ) from " + itens +
               " inner join PRODUTOS P on (P.CODIGO = I.PRODUTO) where " + onde + ") PESOLIQ";
    };
    // The literal 9 stands for the kinds that do not replace it below: 1 to 4 and 10.
    std::string vd, tipoPagamento = "9";
    switch (TipoNF) {
        case 1:
        case 2: {
            const std::string itens = "ITEM_DEVOLUCAO_FORNECEDOR X inner join MOVIMENTO_PRODUTO I on (I.ID = X.MOVIMENTO_ID)";
            // CHAVE is grouped on but not selected: here it is the return's date, so returns of
            // different dates stay on separate rows even with the same supplier and note. The
            // address is the supplier's main one, taken from the person record.
            vd = "select DF.FORNECEDOR CLIENTE, P0.ENDERECO, DF.TRANSPORTADOR, " + nulo + " FUNCIONARIO, " + nulo +
                 " PRAZO, (select sum(I.VALOR_TOTAL) from " + itens + " where X.DEVOLUCAO_ID = DF.ID) SUBTOTAL_ITENS, " +
                 pesos(itens, "I.QUANTIDADE", "X.DEVOLUCAO_ID = DF.ID") + ", DF.ID_NOTAFISCAL, " + nulo +
                 " TIPO_PAG, DF.DATA CHAVE, cast(null as char(2)) TIPO_ENTRADA from DEVOLUCAO_FORNECEDOR DF left join "
                 "PESSOAS P0 on (P0.CODIGO = DF.FORNECEDOR) where DF.NUMERO in " + in;
            break;
        }
        case 3:
        case 4:
            // The type test means that a transfer number of the other type yields no header row,
            // which tells it apart before its items are read.
            vd = "select TF.PESSOA CLIENTE, P0.ENDERECO, TF.TRANSPORTADOR, " + nulo + " FUNCIONARIO, " + nulo +
                 " PRAZO, (select sum(I.VALORTOTAL) from ITTRANSF I where I.NUMERO = TF.NUMERO) SUBTOTAL_ITENS, " +
                 pesos("ITTRANSF I", "I.QUANT", "I.NUMERO = TF.NUMERO") + ", TF.ID_NOTAFISCAL, " + nulo + " TIPO_PAG, " +
                 nulo + " CHAVE, cast(null as char(2)) TIPO_ENTRADA from TRANSFERENCIA TF left join PESSOAS P0 on "
                 "(P0.CODIGO = TF.PESSOA) where TF.TIPO = '" + (TipoNF == 3 ? "S" : "R") + "' and TF.NUMERO in " + in;
            break;
        case 5:
        case 6:
        case 7:
            // The payment type is read by a sub-select; joining the instalments would repeat the
            // purchase once for each and multiply its subtotal and weights.
            vd = "select CP.FORNECEDOR CLIENTE, P0.ENDERECO, CP.TRANSPORTADOR, " + nulo + " FUNCIONARIO, " + nulo +
                 " PRAZO, (select sum(I.VALORTOTAL) from ITCOMPRA I where I.NUMPEDIDO = CP.NUMPEDIDO) SUBTOTAL_ITENS, " +
                 pesos("ITCOMPRA I", "I.QUANT", "I.NUMPEDIDO = CP.NUMPEDIDO") +
                 ", CP.ID_NOTAFISCAL, (select max(P.TIPO) from PCCOMPRA P where P.NUMPEDIDO = CP.NUMPEDIDO) TIPO_PAG, " +
                 nulo + " CHAVE, CP.TIPO TIPO_ENTRADA from COMPRAS CP left join PESSOAS P0 on (P0.CODIGO = "
                 "CP.FORNECEDOR) where CP.TIPO in " + TiposEntrada + " and CP.TIPO_NOTA_FISCAL = 0 and CP.NUMPEDIDO in " +
                 in;
            // A purchase without instalments has a null type and falls back to 9.
            tipoPagamento = "coalesce(max(VD.TIPO_PAG), 9)";
            break;
        case 8:
            // The flag is written into the SQL as 0 or 1: with 0 the recipient is the sale's
            // client, otherwise the receivable's own. Address, carrier and employee come from the
            // sale in both cases. The subtotal is the receivable's value, with weights of zero.
            vd = "select iif(" + std::to_string(DestinatarioContaReceber == 0 ? 0 : 1) +
                 " = 0, V.CLIENTE, RC.CLIENTE) CLIENTE, V.ENDERECO, V.TRANSPORTADOR, V.FUNCIONARIO, V.PRAZO, "
                 "RC.VALOR SUBTOTAL_ITENS, 0 PESOBRUTO, 0 PESOLIQ, RC.ID_NOTAFISCAL, " + nulo + " TIPO_PAG, " + nulo +
                 " CHAVE, cast(null as char(2)) TIPO_ENTRADA from RECEBER RC left join VENDAS V on (V.NUMERO = "
                 "RC.NUMFATURA) where RC.NUMDOC in " + in;
            // Usable here because this derived table passes on the sale's PRAZO, which the join to
            // PRAZOS needs.
            tipoPagamento = TipoPagamentoVenda;
            break;
        case 9:
            vd = "select TT.CLIENTE, V.ENDERECO, " + nulo + " TRANSPORTADOR, TT.FUNCIONARIO, " + nulo +
                 " PRAZO, TT.VALORTOTAL SUBTOTAL_ITENS, sum(ITT.QUANTIDADE * PR.PESOBRUTO) PESOBRUTO, "
                 "sum(ITT.QUANTIDADE * PR.PESOLIQ) PESOLIQ, TT.ID_NOTAFISCAL, " + nulo + " TIPO_PAG, TT.VALORTOTAL "
                 "CHAVE, cast('DV' as char(2)) TIPO_ENTRADA from TROCAS TT left join ITTROCA ITT on (ITT.NUMERO = "
                 "TT.NUMERO) left join ITVENDA ITV on (ITV.NUMERO = ITT.PEDIDO and ITV.ITEM = ITT.ITEM) left join "
                 "VENDAS V on (V.NUMERO = ITV.NUMERO) left join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO) where "
                 "TT.NUMERO in " + in + " group by TT.NUMERO, TT.CLIENTE, V.ENDERECO, TT.FUNCIONARIO, TT.VALORTOTAL, "
                 "TT.ID_NOTAFISCAL";
            tipoPagamento = "2";
            break;
        case 10:
            // The subtotal is delivered quantity times the sale's unit price, not the sale's
            // total. The inner join to PESSOAS drops a delivery whose recipient has no record.
            vd = "select E.DESTINATARIO CLIENTE, E.ENDERECO, V.TRANSPORTADOR, V.FUNCIONARIO, " + nulo +
                 " PRAZO, sum(IE.QUANTIDADE * ITV.VALORUNIT) SUBTOTAL_ITENS, sum(IE.QUANTIDADE * PR.PESOBRUTO) "
                 "PESOBRUTO, sum(IE.QUANTIDADE * PR.PESOLIQ) PESOLIQ, E.ID_NOTAFISCAL, " + nulo + " TIPO_PAG, " + nulo +
                 " CHAVE, cast(null as char(2)) TIPO_ENTRADA from ENTREGA E inner join ITEM_ENTREGA IE on (IE.ID = "
                 "E.ID) inner join ITVENDA ITV on (ITV.NUMERO = IE.NUMERO_VENDA and ITV.ITEM = IE.ITEM_VENDA) inner "
                 "join VENDAS V on (V.NUMERO = ITV.NUMERO) inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO) inner "
                 "join PESSOAS PD on (PD.CODIGO = E.DESTINATARIO) where E.ID in " + in +
                 " group by E.ID, E.DESTINATARIO, E.ENDERECO, V.TRANSPORTADOR, V.FUNCIONARIO, E.ID_NOTAFISCAL";
            break;
        default:
            return {};
    }
    // SUBTOTAL to PESO_LIQUIDO are columns 28 to 31 and are aggregates or literals; 32 to 34 are
    // the note's id, its model and the entry type, which have to be grouped. A column inserted
    // before 32 means renumbering the group clause. Grouping by the note keeps sources already
    // linked to different notes on different rows.
    return "select " + colunasDestinatario() + ", cast(sum(VD.SUBTOTAL_ITENS) as numeric(18,4)) SUBTOTAL, " +
           tipoPagamento + " TIPO_PAGAMENTO, cast(sum(VD.PESOBRUTO) as numeric(18,4)) PESO_BRUTO, "
           "cast(sum(VD.PESOLIQ) as numeric(18,4)) PESO_LIQUIDO, cast(VD.ID_NOTAFISCAL as varchar(1000)) ID_NOTAFISCAL, "
           "cast(NF.MODELO as varchar(1000)) MODELO_NOTAFISCAL, VD.TIPO_ENTRADA from (" + vd + ") VD" +
           juncoesDestinatario() + "left join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = VD.ID_NOTAFISCAL) " +
           AgrupamentoDestinatario + ", 32, 33, 34, VD.CHAVE";
}

// Puts the item query together from fonteItens, the rule columns of regras and the unit joins.
// Parte selects by incidence: 0 takes the items with '1' or none, 1 those with '2', and other
// values add no incidence or service filter. The parameters to bind depend on the object:
// :UF_TRIBUTACAO when UFFixa is set, :CFOP_NOTA when ComCFOP is.
std::string TConsultasNotaFiscal::Itens(int Parte, const std::string& Modelo, bool IncluirServicos, bool Agrupar,
                                        bool AgruparValorUnitario, bool TodasColunas) const {
    const std::string in = Origens.ListaParametros();
    const TFonteItens f = fonteItens(TipoNF, in);
    // Merging is for several sales; with a single one the items stay as they are even when Agrupar
    // is set. OrdemPelosNumeros and TextoPorRegra repeat this condition and have to change
    // together with it.
    const bool agrupados = TipoNF == 0 && Agrupar && Origens.Valores().size() > 1;
    // False only when merged items may differ in unit price; the price then leaves the grouping
    // keys and becomes an average.
    const bool porValor = !agrupados || AgruparValorUnitario;
    std::string pis = "PR.PIS_CST", cofins = "PR.COFINS_CST";
    if (f.pisCofinsCST == "pais") {
        // A city without a country, or an item without a city, counts as 1058, the country for
        // which the product's codes are kept.
        pis = "iif(coalesce(CI.PAIS, 1058) = 1058, PR.PIS_CST, '99')";
        cofins = "iif(coalesce(CI.PAIS, 1058) = 1058, PR.COFINS_CST, '99')";
    } else if (!f.pisCofinsCST.empty()) {
        pis = cofins = "cast(" + f.pisCofinsCST + " as char(2))";
    }
    // The divisor of FATOR_CONVERSAO below: an item unit of factor 12 against a taxable unit of
    // factor 6 converts at 12 / 6 = 2.
    const std::string divisor = f.fatorProdutoPrimeiro ? "coalesce(PR.FATOR_UNIDADE, PUT.FATOR_UNIDADE)"
                                                       : "coalesce(PUT.FATOR_UNIDADE, PR.FATOR_UNIDADE)";
    // Every column that is not a sum is a grouping key of kind 0: grouped
    // items keep them all; the others leave out what the build never reads.
    const bool todas = TodasColunas || agrupados;
    std::vector<std::string> chaves;
    // `lida` marks the columns that are wanted in every call; those passed with false appear when
    // all columns are asked for or when the items are grouped.
    auto coluna = [&](bool lida, std::string c) {
        if (lida || todas) chaves.push_back(std::move(c));
    };
    coluna(true, f.produto + " PRODUTO");
    coluna(true, f.descricao + " DESCRICAO");
    coluna(false, "PUC.CODIGO_BARRAS CODIGO_BARRAS_UNIDADE");
    coluna(true, "coalesce(PUC.CODIGO_BARRAS, PR.CODIGO_BARRAS) CODIGO_BARRAS");
    coluna(true, f.numeroSerie + " NUMERO_SERIE");
    coluna(true, f.unidade + " UNIDADE");
    coluna(true, "coalesce(PUT.UNIDADE, PR.UNIDADE) UNIDADE_TRIBUTAVEL");
    coluna(true, "coalesce(PUT.CODIGO_BARRAS, PR.CODIGO_BARRAS) GTIN_TRIBUTAVEL");
    coluna(false, f.fator + " FATOR_UNIDADE");
    coluna(false, "PUT.FATOR_UNIDADE FATOR_UNIDADE_TRIBUTAVEL");
    coluna(false, "PR.FATOR_UNIDADE FATOR_UNIDADE_PRODUTO");
    coluna(true, f.fator + " / nullif(" + divisor + ", 0) FATOR_CONVERSAO");
    // Columns without an alias keep their table name in the result. An IPI_COD_ENQ of '0' is
    // treated as none, and COMBUSTIVEL is 1 when the product has a row in PRODUTO_COMBUSTIVEL.
    for (const char* c : {"PR.IPI_CST", "PR.IPI", "iif(trim(PR.IPI_COD_ENQ) = '0', null, PR.IPI_COD_ENQ) IPI_COD_ENQ",
                          "PR.PIS_ALIQUOTA", "PR.COFINS_ALIQUOTA", "PR.TIPO", "PR.NCM", "PR.NBS", "PR.EX_IPI",
                          "PR.CEST", "PR.CSOSN", "PR.LST", "PR.INFORMACOES_ADICIONAIS",
                          "iif(PC.CODIGO is null, 0, 1) COMBUSTIVEL"})
        coluna(true, c);
    coluna(false, "CI.PAIS");
    coluna(true, pis + " PIS_CST");
    coluna(true, cofins + " COFINS_CST");
    // The typed null keeps the column for kinds that do not show a tax burden.
    coluna(true, f.cargaTributaria ? "PR.CARGA_TRIBUTARIA" : "cast(null as numeric(18,4)) CARGA_TRIBUTARIA");
    // Without every column, the rule's first text of kind 0 is left to the
    // build, which reads it once for each rule (TextoPorRegra).
    const bool textoPorRegra = TextoPorRegra(TodasColunas, Agrupar);
    // The same pair of rules that the text lookup uses, so the text can be found later from this
    // number while TEXTO itself comes back null.
    coluna(textoPorRegra, "coalesce(TC.CODIGO, TR.CODIGO) REGRA");
    // The product's own incidence decides only for the kinds that look at it.
    regras(chaves, TipoNF == 0 && !textoPorRegra, agrupados, ComCFOP, todas || IncidenciaDoProduto(TipoNF));
    // VALOR_UNITARIO appears once in either case, but here it is a key, before the sums, and in
    // the averaged case it comes after them.
    if (porValor) chaves.push_back(f.valorUnitario + " VALOR_UNITARIO");
    const bool ordemPelosNumeros = OrdemPelosNumeros(Agrupar);
    // This adds two keys, which would split merged rows; OrdemPelosNumeros is false whenever the
    // items are grouped, so the two cannot meet. The query then has no `order by`, and the order
    // is for the reader to restore from these columns.
    if (ordemPelosNumeros) {
        chaves.push_back("ITV.NUMERO ORDEM_VENDA");
        chaves.push_back("ITV.ITEM ORDEM_ITEM");
    }
    // The first member refers to strings inside `f` without copying them, so this table must not
    // outlive `f`.
    const struct {
        const std::string& valor;
        const char* nome;
    } valores[] = {{f.quantidade, "QUANTIDADE"}, {f.valorTotal, "VALOR_TOTAL"},       {f.desconto, "VALOR_DESCONTO"},
                   {f.frete, "VALOR_FRETE"},     {f.seguro, "VALOR_SEGURO"},         {f.despesas, "VALOR_DESPESAS"}};
    std::vector<std::string> somas;
    // The same six names come out either way, summed for merged items and as they stand for the
    // others, cast to four decimals.
    for (const auto& v : valores)
        somas.push_back(agrupados ? "cast(sum(" + v.valor + ") as numeric(18,4)) " + v.nome
                                  : "cast(" + v.valor + " as numeric(18,4)) " + v.nome);
    // The average weighted by quantity: 2 at 10 and 3 at 20 give 80 / 5 = 16. It reads ITV
    // directly, which holds because grouping happens for kind 0 alone.
    if (!porValor) somas.push_back("sum(ITV.VALORTOTAL) / nullif(sum(ITV.QUANTVD), 0) VALOR_UNITARIO");
    // Either one state bound by the caller for all the items, or the state of the city joined as
    // CI.
    const std::string uf = UFFixa ? ":UF_TRIBUTACAO" : "CI.UF";
    const std::string junta = f.regraObrigatoria ? "inner join " : "left join ";
    // The order of the joins matters: PT needs PR and CI from the source, TR needs PT, and TC
    // needs CL. The keys come before the sums so that they hold positions 1 to n, which the group
    // clause relies on.
    std::string sql = "select " + juntar(chaves) + ", " + juntar(somas) + " from " + f.de + " " + junta +
                      "PRODUTOS_TRIBUTACOES PT on (PT.PRODUTO = PR.CODIGO and PT.UF = " + uf + ") " + junta +
                      "TRIBUTACOES TR on (TR.CODIGO = " + tribProduto(TipoNF) + ") " +
                      (f.regraClienteNaFonte ? "" : regraCliente);
    // Joined on the parameter alone, so the CFOP's rule is the same for all the items. regras
    // refers to TCF under this same flag; the join and those columns have to appear together.
    if (ComCFOP)
        sql += "left join CFOP CF on (CF.CFOP = :CFOP_NOTA) left join TRIBUTACOES TCF on (TCF.CODIGO = "
               "CF.TRIBUTACAO) ";
    // Matches the single lowest text of the rule, so a rule with several texts does not repeat the
    // item and inflate the sums.
    if (TipoNF == 0 && agrupados)
        sql += "left join TRIBUTACOES_OBSFISCAL TRO on (TRO.CODIGO = coalesce(TC.CODIGO, TR.CODIGO) and TRO.TEXTO = "
               "(select min(X.TEXTO) from TRIBUTACOES_OBSFISCAL X where X.CODIGO = coalesce(TC.CODIGO, TR.CODIGO))) ";
    // PUT is the taxable unit: the national one, or the export one when the rule's state is 'EX'.
    // Without a state rule PT.UF is null, no PUT row matches and the unit columns fall back to the
    // product's. PUC is the unit the item was entered in. More than one match in either table
    // would repeat the item.
    sql += "left join PRODUTOS_UNIDADES PUT on (PUT.PRODUTO = PR.CODIGO and PT.UF is not null and "
           "((PT.UF <> 'EX' and PUT.TRIBUTAVEL_NACIONAL = 1) or (PT.UF = 'EX' and PUT.TRIBUTAVEL_EXPORTACAO = 1))) "
           "left join PRODUTOS_UNIDADES PUC on (PUC.PRODUTO = PR.CODIGO and PUC.UNIDADE = " + f.unidade + ") "
           "left join PRODUTO_COMBUSTIVEL PC on (PC.CODIGO = PR.CODIGO) where " + f.onde;
    // Incidence: kinds 1, 2 and 4-7 look at the product's rule alone.
    const bool soProduto = TipoNF == 1 || TipoNF == 2 || (TipoNF >= 4 && TipoNF <= 7);
    const std::string incidencia = soProduto ? "TR.INCIDENCIA" : "coalesce(TC.INCIDENCIA, TR.INCIDENCIA)";
    if (Parte == 0) {
        // An item with no rule has a null incidence and lands in this part, so it is not lost.
        sql += " and (" + incidencia + " is null or " + incidencia + " = '1')";
        // A service model takes products of type 9 alone; other models leave them out unless
        // services are included. A null type satisfies neither comparison, so such a product
        // passes only when no type condition is added.
        if (ModeloServico(Modelo))
            sql += " and PR.TIPO = 9";
        else if (!IncluirServicos)
            sql += " and PR.TIPO <> 9";
    } else if (Parte == 1) {
        sql += " and coalesce(TC.INCIDENCIA, TR.INCIDENCIA) = '2'";
        if (!IncluirServicos && !ModeloServico(Modelo)) sql += " and PR.TIPO <> 9";
    }
    if (agrupados) {
        sql += " group by ";
        // Positions 1 to chaves.size() are exactly the non-summed columns, whichever optional ones
        // were added above.
        for (size_t i = 1; i <= chaves.size(); ++i) sql += (i > 1 ? ", " : "") + std::to_string(i);
    } else if (!ordemPelosNumeros) {
        sql += " order by " + f.ordem;
    }
    return sql;
}

// Tells the reader of Itens that the rows come unsorted, with ORDEM_VENDA and ORDEM_ITEM to sort
// by. True for kind 0 unless several sales are merged: one sale with Agrupar set still gives true,
// two sales give false.
bool TConsultasNotaFiscal::OrdemPelosNumeros(bool Agrupar) const {
    return TipoNF == 0 && !(Agrupar && Origens.Valores().size() > 1);
}

// Tells the reader of Itens that TEXTO comes back null and must be looked up by REGRA. False when
// all columns are asked for or the items are merged, since the query then brings the text itself.
bool TConsultasNotaFiscal::TextoPorRegra(bool TodasColunas, bool Agrupar) const {
    const bool agrupados = TipoNF == 0 && Agrupar && Origens.Valores().size() > 1;
    return TipoNF == 0 && !TodasColunas && !agrupados;
}

std::string TConsultasNotaFiscal::ServicosEspecificos() const {
    // RDB$DATABASE holds a single row, so this returns one row of zeros with the same column names
    // as the real query.
    if (TipoNF == 8)
        return "select cast(0 as numeric(18,4)) VALOR_FRETE, cast(0 as numeric(18,4)) VALOR_SEGURO, "
               "cast(0 as numeric(18,4)) VALOR_DESPESA from RDB$DATABASE";
    // The three sums in one pass over the source's specific services (a
    // value counts where its flag is on).
    const TFonteItens f = fonteItens(TipoNF, Origens.ListaParametros());
    // An aggregate without grouping returns one row even when nothing matches, and coalesce makes
    // its null a 0, so the reader gets three numbers. One service with two flags on counts in both
    // sums.
    auto soma = [&](const char* coluna) {
        return "cast(coalesce(sum(iif(SE." + std::string(coluna) + " = 1, " + f.liquido +
               ", null)), 0) as numeric(18,4))";
    };
    return "select " + soma("FRETE") + " VALOR_FRETE, " + soma("SEGURO") + " VALOR_SEGURO, " + soma("DESPESA") +
           " VALOR_DESPESA from " + f.de + " inner join SERVICO_ESPECIFICO SE on (SE.CODIGO = PR.CODIGO) where " +
           f.onde + " and PR.TIPO = 9";
}

// Exists for kind 0, the entries and kind 8; ValorParcela affects the entries alone. The query
// returns one row even when nothing matches, and QTD_REGISTROS 0 shows that case. The count means
// sales for kind 0, instalments for the entries and receivables for kind 8.
std::string TConsultasNotaFiscal::Fatura(int ValorParcela) const {
    const std::string in = Origens.ListaParametros();
    if (TipoNF == 0) {
        // Scaling subtotal and discount alike keeps their difference equal to what the note
        // carries: 220 less 20, with 150 carried of 200, becomes 165 less 15. The instalments are
        // summed in a sub-select, because a join would repeat the sale's subtotal for each of
        // them.
        const std::string esc = escalaVenda;
        return "select list(V.NUMERO) FATURA_NUMERO, cast(sum(V.SUBTOTAL " + esc +
               ") as numeric(18,4)) FATURA_SUBTOTAL, cast(sum(coalesce(V.VDESCONTO, 0) " + esc +
               ") as numeric(18,4)) FATURA_DESCONTO, cast(sum(coalesce((select sum(P.VALOR - coalesce(P.PROMOCIONAL, "
               "0)) from PCVENDA P where P.NUMERO = V.NUMERO), 0) " + esc +
               ") as numeric(18,4)) FATURA_APRAZO, count(*) QTD_REGISTROS from " + vendasComParte(Origens);
    }
    if (Entrada(TipoNF))
        return "select list(P.NUMPEDIDO) FATURA_NUMERO, cast(sum(" + valorParcelaCompra(ValorParcela) +
               ") as numeric(18,4)) FATURA_SUBTOTAL, cast(0 as numeric(18,4)) FATURA_DESCONTO, "
               "cast(sum(iif(P.TIPO = 1, P.VALOR, 0)) as numeric(18,4)) FATURA_APRAZO, count(*) QTD_REGISTROS from "
               "PCCOMPRA P where P.NUMPEDIDO in " + in;
    if (TipoNF == 8)
        return "select list(RC.NUMDOC) FATURA_NUMERO, cast(sum(RC.VALOR) as numeric(18,4)) FATURA_SUBTOTAL, "
               "cast(0 as numeric(18,4)) FATURA_DESCONTO, cast(sum(RC.VALOR) as numeric(18,4)) FATURA_APRAZO, "
               "count(*) QTD_REGISTROS from RECEBER RC where RC.NUMDOC in " + in;
    return {};
}

// The rows come ordered by due date, then document number, then instalment. Atualizar matters to
// kind 0 alone and adds the :DATA_EMISSAO parameter, which must not be bound without it.
std::string TConsultasNotaFiscal::Parcelas(bool Atualizar, int ValorParcela) const {
    const std::string in = Origens.ListaParametros();
    if (TipoNF == 0) {
        const std::string esc = escalaVenda;
        // maxvalue keeps a due date from falling before the issue date: issued on the 10th, an
        // instalment due on the 5th moves to the 10th and one due on the 20th stays. The sale date
        // below is treated likewise.
        const std::string venc = Atualizar ? "maxvalue(:DATA_EMISSAO, P.DATAVENCTO)" : "P.DATAVENCTO";
        const std::string data = Atualizar ? "maxvalue(:DATA_EMISSAO, V.DATA)" : "V.DATA";
        // The second half of the union gives a sale whose term is of type 'V' one row, numbered
        // instalment 0, due on the sale date. The union is wrapped in an outer select so that the
        // ordering by position applies to both halves.
        return "select NUMERO, PARCELA, DATAVENCTO, VALOR, cast(null as varchar(20)) NUMERO_DOCUMENTO from (select "
               "V.NUMERO, P.PARCELA, " + venc + " DATAVENCTO, cast((P.VALOR - coalesce(P.PROMOCIONAL, 0)) " + esc +
               " as numeric(18,4)) VALOR from PCVENDA P inner join " + vendasComParte(Origens) +
               " on (V.NUMERO = P.NUMERO) union all select V.NUMERO, 0, " + data +
               ", cast(V.TOTALGERAL as numeric(18,4)) from VENDAS V inner join PRAZOS PZ on (PZ.CODIGO = V.PRAZO) "
               "where V.TIPO = 'V' and trim(PZ.TIPOVENDA) = 'V' and V.NUMERO in " + in + ") order by 3, 1, 2";
    }
    // A client's return refunds at once what was paid at sight: only what
    // the shop owes on a term is a duplicate of its note.
    if (Entrada(TipoNF))
        return "select P.NUMPEDIDO NUMERO, P.PARCELA, P.DATAVENCTO, cast(" + valorParcelaCompra(ValorParcela) +
               " as numeric(18,4)) VALOR, P.NUMERO_DOC NUMERO_DOCUMENTO from PCCOMPRA P where P.NUMPEDIDO in " + in +
               (TipoNF == 6 ? " and P.TIPO = 1" : "") + " order by 3, 1, 2";
    // Receivables without an invoice number are left out, as NUMFATURA is what identifies the row.
    if (TipoNF == 8)
        return "select RC.NUMFATURA NUMERO, RC.NUMPARCELA PARCELA, RC.DATAVENCTO, cast(RC.VALOR as numeric(18,4)) "
               "VALOR, cast(null as varchar(20)) NUMERO_DOCUMENTO from RECEBER RC where RC.NUMFATURA is not null and "
               "RC.NUMDOC in " + in + " order by 3, 1, 2";
    return {};
}

// Kinds 5 and 7 give one row for each instalment of the purchase, with typed nulls so that the
// names match the first 13 columns of the sales query. Kind 0 unites three sources marked by
// ORDEM: 0 for payments at sight, 1 for instalments and 2 for exchange credit. The remaining
// kinds, 6 included, return an empty text.
std::string TConsultasNotaFiscal::Pagamentos(int ValorParcela) const {
    const std::string in = Origens.ListaParametros();
    if (TipoNF == 5 || TipoNF == 7)
        return "select 0 ORDEM, P.TIPO, P.FORMA_PAGAMENTO, FP.DESCRICAO, cast(" + valorParcelaCompra(ValorParcela) +
               " as numeric(18,2)) VALOR_RECEBIDO, cast(0 as numeric(18,2)) VALOR_TROCO, cast(null as integer) "
               "CODIGO_CONVENIO, cast(null as varchar(20)) CNPJ_CONVENIO, cast(null as varchar(2)) BANDEIRA_CARTAO, "
               "cast(null as varchar(20)) NUMERO_AUTORIZACAO, cast(null as varchar(40)) PIX_E2E, FP.TIPO_NFCE, "
               "cast(null as varchar(20)) CPF_CNPJ_TITULAR from PCCOMPRA P left join FORMA_PAGAMENTO FP on (FP.CODIGO "
               "= P.FORMA_PAGAMENTO) where P.NUMPEDIDO in " + in + " order by P.NUMPEDIDO, P.PARCELA";
    if (TipoNF != 0) return {};
    // Applied inside the sums, because each sale has its own scale. The credit branch has no sum
    // and no `> 0` test, so it gives one row per sale, with 0 where there is no credit; its
    // description is the :DESCRICAO_FP parameter.
    const std::string esc = escalaVenda;
    // Pasted into all three branches, so its parameters occur three times. Payments at sight merge
    // by method, PIX id and holder; instalments by method, person, card brand and authorisation.
    // Column 14 orders them by first appearance: sale 123, item 4 gives 1230004. The cast to
    // bigint is needed because a 32-bit integer would overflow from sale 214749 on.
    const std::string vendas = vendasComParte(Origens);
    // The rows in the sales' order (each method where its first row stood).
    return "select 0 ORDEM, 0 TIPO, VA.FORMA_PAGAMENTO, FP.DESCRICAO, "
           "cast(sum(VA.VALOR_RECEBIDO " + esc + ") as numeric(18,2)) VALOR_RECEBIDO, "
           "cast(sum(coalesce(VA.VALOR_TROCO, 0) " + esc + ") as numeric(18,2)) VALOR_TROCO, "
           "max(CT.CODIGO_INSTITUICAO) CODIGO_CONVENIO, max(PI.CPF_CNPJ) CNPJ_CONVENIO, "
           "cast(null as varchar(2)) BANDEIRA_CARTAO, cast(null as varchar(20)) NUMERO_AUTORIZACAO, VA.PIX_E2E, "
           "FP.TIPO_NFCE, PTI.CPF_CNPJ CPF_CNPJ_TITULAR, "
           "min(cast(VA.NUMERO as bigint) * 10000 + VA.ITEM) ORDEM_LINHA "
           "from VENDA_AVISTA VA inner join " + vendas + " on (V.NUMERO = VA.NUMERO) "
           "inner join FORMA_PAGAMENTO FP on (FP.CODIGO = VA.FORMA_PAGAMENTO) "
           "left join CONTAS CT on (CT.CODIGO = VA.CONTA) "
           "left join PESSOAS PI on (PI.CODIGO = CT.CODIGO_INSTITUICAO) "
           "left join PESSOAS PTI on (PTI.CODIGO = CT.CODIGO_TITULAR) "
           "where VA.VALOR_RECEBIDO > 0"
           " group by 3, 4, 11, 12, 13 "
           "union all select 1, 1, P.FORMA_PAGAMENTO, FP.DESCRICAO, "
           "cast(sum((P.VALOR - coalesce(P.PROMOCIONAL, 0)) " + esc + ") as numeric(18,2)), 0, P.PESSOA, PC.CPF_CNPJ, "
           "CV.BANDEIRA, P.NUMERO_AUTORIZACAO, null, FP.TIPO_NFCE, null, "
           "min(cast(P.NUMERO as bigint) * 10000 + P.PARCELA) "
           "from PCVENDA P inner join " + vendas + " on (V.NUMERO = P.NUMERO) "
           "left join FORMA_PAGAMENTO FP on (FP.CODIGO = P.FORMA_PAGAMENTO) "
           "left join CONVENIO CV on (CV.CODIGO = P.PESSOA) left join PESSOAS PC on (PC.CODIGO = P.PESSOA) "
           "where P.VALOR - coalesce(P.PROMOCIONAL, 0) > 0"
           " group by 3, 4, 7, 8, 9, 10, 12 "
           "union all select 2, null, null, cast(:DESCRICAO_FP as varchar(60)), "
           "cast(coalesce(V.CREDITOTROCAS, 0) " + esc + " as numeric(18,2)), 0, null, null, null, null, null, '21', null, "
           "cast(0 as bigint) "
           "from " + vendas + " order by 1, 14";
}

// Finds the observation texts through the client's default rule or, without one, the product's
// rule for the state; the left join to PT lets the client's rule work where the product has none.
// `in` returns a text once even if many items lead to it. The additions are joined with `or`, so
// they bring texts regardless of the items. Bind :CFOP_NOTA only when CFOP is not 0.
std::string TConsultasNotaFiscal::Textos(int CFOP, bool Com5929) const {
    const TFonteItens f = fonteItens(TipoNF, Origens.ListaParametros());
    std::string sql = "select TE.CODIGO, TE.TIPO, TE.TITULO, TE.TEXTO from TEXTOS TE where TE.CODIGO in (select "
                      "TRO.TEXTO from " + (f.deTextos.empty() ? f.de : f.deTextos) + " left join PRODUTOS_TRIBUTACOES PT on (PT.PRODUTO = PR.CODIGO and "
                      "PT.UF = " + std::string(UFFixa ? ":UF_TRIBUTACAO" : "CI.UF") +
                      ") inner join TRIBUTACOES_OBSFISCAL TRO on (TRO.CODIGO = coalesce(CL.PADTRIBUTACAO, " +
                      tribProduto(TipoNF) + ")) where " + f.onde + f.filtroTextos + ")";
    if (CFOP != 0) sql += " or TE.CODIGO in (select TEXTO from CFOP_OBSFISCAL where CFOP = :CFOP_NOTA)";
    if (Com5929) sql += " or TE.CFOP_5929 = 1";
    return sql;
}

// Consumer notes already linked to the sales, in SITUACAO 0 or 4. One without a key is kept when
// its emission type is 9, so the reader must accept a null NFE_CHAVE and use series and number.
// `distinct` is needed because one note may cover several of the sales.
std::string TConsultasNotaFiscal::NFCeReferenciadas() const {
    if (TipoNF != 0) return {};
    return "select distinct NF.NFE_CHAVE, NF.DATAEMISSAO, NF.MODELO, NF.SERIE, NF.NUMERO, NF.NFE_TIPO_EMISSAO, "
           "NF.ID_NOTAFISCAL CODIGO from VENDAS_NOTASFISCAIS VN inner join VENDAS V on (V.NUMERO = VN.NUMERO) "
           "inner join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = VN.ID_NOTAFISCAL) where V.TIPO = 'V' and "
           "NF.SITUACAO in (0, 4) and NF.MODELO in ('65', '69') and (NF.NFE_CHAVE is not null or "
           "NF.NFE_TIPO_EMISSAO = 9) and VN.NUMERO in " + Origens.ListaParametros();
}

std::string TConsultasNotaFiscal::NFeReferenciadas() const {
    // A client's return refers to the notes of the sales its items came
    // from (the counter's NFC-e among them).
    if (TipoNF == 6)
        return "select distinct NF.NFE_CHAVE from VENDAS_NOTASFISCAIS VN inner join VENDAS V on (V.NUMERO = "
               "VN.NUMERO) inner join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = VN.ID_NOTAFISCAL) where V.TIPO = 'V' and "
               "NF.SITUACAO in (0, 4) and NF.MODELO in ('55', '65') and NF.NFE_CHAVE is not null and VN.NUMERO in "
               "(select ITC.PEDIDO_NUMERO from ITCOMPRA ITC inner join COMPRAS CP on (CP.NUMPEDIDO = ITC.NUMPEDIDO) "
               "where CP.TIPO = 'DV' and ITC.NUMPEDIDO in " + Origens.ListaParametros() + ")";
    // For deliveries the way back is from the delivered items to their sales and on to the notes
    // of those sales; a note without a key is left out.
    if (TipoNF != 10) return {};
    return "select distinct NF.NFE_CHAVE from VENDAS_NOTASFISCAIS VN inner join VENDAS V on (V.NUMERO = VN.NUMERO) "
           "inner join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = VN.ID_NOTAFISCAL) where V.TIPO = 'V' and NF.SITUACAO in "
           "(0, 4) and NF.MODELO in ('01', '55') and NF.NFE_CHAVE is not null and VN.NUMERO in (select IE.NUMERO_VENDA "
           "from ITEM_ENTREGA IE where IE.ID in " + Origens.ListaParametros() + ")";
}

// Uses the same purchase filter as the header in Origem, so documents of a purchase that gives no
// header are not returned either.
std::string TConsultasNotaFiscal::Importacao() const {
    if (!Entrada(TipoNF)) return {};
    return std::string("select distinct DI.NUMERO, DI.TIPO, DI.VALOR_PIS, DI.VALOR_COFINS, DI.NUM_ACDRAW, DI.DATA_DI, "
                       "DI.LOCAL_DESEMBARACO, DI.UF_DESEMBARACO, DI.DATA_DESEMBARACO, DI.VIA_TRANSPORTE, "
                       "DI.VALOR_AFRMM, DI.TIPO_INTERMEDIO, DI.CNPJ_ADQUIRENTE, DI.UF_TERCEIRO, DI.COD_EXPORTADOR from "
                       "DOC_IMPORTACAO DI inner join COMPRAS CP on (CP.NUMPEDIDO = DI.NUMPEDIDO) where CP.TIPO in ") +
           TiposEntrada + " and CP.TIPO_NOTA_FISCAL = 0 and CP.NUMPEDIDO in " + Origens.ListaParametros();
}

// Writes the new note's id back to the sources. A sale gets a row in a link table and so may hold
// several notes, whereas the other kinds overwrite a column of the document itself. Transfers and
// purchases also store :MODELO, :SERIE and :NUMERO_NOTAFISCAL, so those parameters have to be
// bound for kinds 3 to 7 and for no others.
std::string TConsultasNotaFiscal::Vinculo() const {
    const std::string in = Origens.ListaParametros();
    switch (TipoNF) {
        case 0:
            return "insert into VENDAS_NOTASFISCAIS (NUMERO, ID_NOTAFISCAL) select NUMERO, :ID_NOTAFISCAL from VENDAS "
                   "where NUMERO in " + in;
        case 1:
        case 2:
            return "update DEVOLUCAO_FORNECEDOR set ID_NOTAFISCAL = :ID_NOTAFISCAL where NUMERO in " + in;
        case 3:
        case 4:
            return "update TRANSFERENCIA set ID_NOTAFISCAL = :ID_NOTAFISCAL, MODELO = :MODELO, SERIE = :SERIE, "
                   "NOTAFISCAL = :NUMERO_NOTAFISCAL where NUMERO in " + in;
        case 5:
        case 6:
        case 7:
            return "update COMPRAS set ID_NOTAFISCAL = :ID_NOTAFISCAL, MODELO = :MODELO, SERIE = :SERIE, "
                   "NOTAFISCAL = :NUMERO_NOTAFISCAL where NUMPEDIDO in " + in;
        case 8:
            return "update RECEBER set ID_NOTAFISCAL = :ID_NOTAFISCAL where NUMDOC in " + in;
        case 9:
            return "update TROCAS set ID_NOTAFISCAL = :ID_NOTAFISCAL where NUMERO in " + in;
        case 10:
            return "update ENTREGA set ID_NOTAFISCAL = :ID_NOTAFISCAL where ID in " + in;
        default:
            return {};
    }
}

// Compares the origins with NUMFATURA, so they have to be sale numbers, as they are for kind 0;
// the method does not test the kind itself. A receivable keeps its link while that note exists in
// SITUACAO 0 or 4; with no link, or a link to a note in another state, it takes the new one.
std::string TConsultasNotaFiscal::VinculoReceber() const {
    return "update RECEBER R set R.ID_NOTAFISCAL = :ID_NOTAFISCAL where R.NUMFATURA in " + Origens.ListaParametros() +
           " and (R.ID_NOTAFISCAL is null or not exists(select 1 from NOTASFISCAIS N where N.ID_NOTAFISCAL = "
           "R.ID_NOTAFISCAL and N.SITUACAO in (0, 4)))";
}

// The employee behind the operation, for the kinds whose header carries an employee (0, 8, 9 and
// 10) and can thus report OPERACAO_INTERMEDIADA. `first 1` without an order means that, when the
// sources have different employees, which one comes back is not defined.
std::string TConsultasNotaFiscal::Intermediador() const {
    const std::string in = Origens.ListaParametros();
    const std::string base = "select first 1 ve.CPF_CNPJ, ve.NOME_RAZAOSOCIAL from PESSOAS ve ";
    switch (TipoNF) {
        case 0:
            return base + "inner join VENDAS v on (v.FUNCIONARIO = ve.CODIGO) where v.NUMERO in " + in;
        case 8:
            return base + "inner join VENDAS v on (v.FUNCIONARIO = ve.CODIGO) inner join RECEBER r on (r.NUMFATURA = "
                          "v.NUMERO) where r.NUMDOC in " + in;
        case 9:
            return base + "inner join TROCAS t on (t.FUNCIONARIO = ve.CODIGO) where t.NUMERO in " + in;
        case 10:
            return base + "inner join VENDAS v on (v.FUNCIONARIO = ve.CODIGO) inner join ITVENDA i on (i.NUMERO = "
                          "v.NUMERO) inner join ITEM_ENTREGA ie on (ie.NUMERO_VENDA = i.NUMERO and ie.ITEM_VENDA = "
                          "i.ITEM) where ie.ID in " + in;
        default:
            return {};
    }
}

// Gives something to paste after `in`: the parameter list itself for kind 0, otherwise a
// sub-select in parentheses that leads from the source to its sales. The sub-selects may repeat a
// sale, which does not matter to `in`. An empty text means that the kind has no sales here, so
// callers must test for it before building a condition.
std::string TConsultasNotaFiscal::VendasOrigem() const {
    const std::string in = Origens.ListaParametros();
    switch (TipoNF) {
        case 0:
            return in;
        case 8:
            return "(select NUMFATURA from RECEBER where NUMDOC in " + in + ")";
        case 9:
            return "(select PEDIDO from ITTROCA where NUMERO in " + in + ")";
        case 10:
            return "(select NUMERO_VENDA from ITEM_ENTREGA where ID in " + in + ")";
        default:
            return {};
    }
}

}  // namespace quarv
