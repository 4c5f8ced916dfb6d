/*
 * Builds the SQL that selects the documents, participants, units, products, texts and payments of
 * a SPED Fiscal period, and holds the helpers that read the resulting rows and check a C100
 * document. Each SQL function joins its text from shared conditions once, in a static local, and
 * then hands out a reference to it. Because the conditions are shared, the registration tables
 * (0150, 0190, 0200, 0450) follow the same documents as the entries; a changed condition moves
 * them together. Period, profile and options are bound as parameters, so a text does not change
 * between runs. The C100 queries are ordered by NUMPEDIDO so that LinhasDoDocumento can walk the
 * detail rows beside their purchases.
 */
#include "business/declarations/SelecoesSPED.h"

#include <vector>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::sped {

// Works as one side of a merge: q must be ordered by campo ascending, and the calls must come with
// ascending keys, since the cursor only moves forward. With rows 3, 3, 5, 8 and Chave 5, both 3s
// are skipped, f runs for the 5, and the 8 stays current for the next call. A key that has no
// rows, or one already passed, runs f zero times.
void LinhasDoDocumento(db::TIBSQL& q, const char* campo, int Chave, const std::function<void(db::TIBSQL&)>& f) {
    while (!q.Eof() && q.FieldByName(campo)->AsInteger() < Chave) q.Next();
    // The loop itself advances q after each f, so f should only read the row; a Next inside it
    // would skip a row.
    for (; !q.Eof() && q.FieldByName(campo)->AsInteger() == Chave; q.Next()) f(q);
}

// A null reads as an empty text, so the caller cannot tell the two apart.
std::string Texto(db::TIBSQL& q, const char* campo) {
    db::TField* f = q.FieldByName(campo);
    return f->IsNull() ? std::string() : f->AsString();
}

// For columns whose padding or stray blanks must not reach a comparison or the file; a text of
// blanks only becomes empty.
std::string TextoAparado(db::TIBSQL& q, const char* campo) { return rtl::Trim(Texto(q, campo)); }

// A null amount gives a default Currency, so sums over optional columns need no test of their own.
rtl::Currency Moeda(db::TIBSQL& q, const char* campo) {
    db::TField* f = q.FieldByName(campo);
    return f->IsNull() ? rtl::Currency() : f->AsCurrency();
}

// Returns false on a null and leaves d as it was, so a default the caller put there survives; true
// means d was written.
bool DataCampo(db::TIBSQL& q, const char* campo, rtl::TDateTime& d) {
    db::TField* f = q.FieldByName(campo);
    if (f->IsNull()) return false;
    d = f->AsDateTime();
    return true;
}

// Gives the sign with which a CFOP enters the ICMS balance: 1 for exits (5, 6, 7), -1 for entries
// (1, 2, 3), 0 for anything else. 5102 gives 1, 2102 gives -1, 0 gives 0. The pair 1605 and 5605
// moves a debit balance between establishments and therefore counts against its first digit.
int SentidoICMS(int CFOP) {
    const std::string c = std::to_string(CFOP);
    // Must come before the test of the first digit, which would take 5605 for an ordinary exit and
    // return 1.
    if (c == "5605") return -1;
    if (c == "1605" || c[0] == '5' || c[0] == '6' || c[0] == '7') return 1;
    if (c[0] == '1' || c[0] == '2' || c[0] == '3') return -1;
    return 0;
}

// Returns an empty text when the stored totals agree with the sums of the items; otherwise one
// passage per total that differs, with both values, separated by "; ".
std::string DiferencasTotais(const TTotaisICMS& Gravados, const TTotaisICMS& Itens) {
    std::string r;
    auto comparar = [&](const char* nome, rtl::Currency g, rtl::Currency i) {
        // Both sides are rounded to cents first, so the further decimals of summed items raise no
        // false difference: 10.004 against 10.00 agrees, while 10.005 becomes 10.01 and is
        // reported.
        if (rtl::RoundCurrHalfUp(g, 2) == rtl::RoundCurrHalfUp(i, 2)) return;
        r += (r.empty() ? "" : "; ") + std::string(nome) + " " + rtl::FormatCurr("#,##0.00", g) + " na nota, " +
             rtl::FormatCurr("#,##0.00", i) + " nos itens";
    };
    comparar("base do ICMS", Gravados.BaseICMS, Itens.BaseICMS);
    comparar("ICMS", Gravados.ICMS, Itens.ICMS);
    comparar("base do ICMS ST", Gravados.BaseST, Itens.BaseST);
    comparar("ICMS ST", Gravados.ST, Itens.ST);
    comparar("IPI", Gravados.IPI, Itens.IPI);
    return r;
}

// The floating-point counterpart of Moeda; a null reads as 0.0, the same as a stored zero.
double Numero(db::TIBSQL& q, const char* campo) {
    db::TField* f = q.FieldByName(campo);
    return f->IsNull() ? 0.0 : f->AsFloat();
}

namespace {

// Set A leaves out model 02, which set B adds; neither has model 65. The lists carry their own
// parentheses and go straight after "in". They are plain char pointers, so one operand of the +
// beside them has to be a std::string already.
const char* const modelosA = "('01', '1B', '04', '55')";
const char* const modelosB = "('01', '1B', '02', '04', '55')";

// The notes issued in the period (alias N), authorised.
std::string NotasEmitidas() {
    // A note without a departure date counts by its issue date. The text relies on the alias N in
    // the query it is put into.
    return "coalesce(N.DATASAIDA, N.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and N.SITUACAO = 0";
}

// The notes whose items are written (own NF-e and NFC-e only when forced).
std::string RegraModeloNota() {
    // Without :FORCAR, models 55 and 65 never bring their items, and the other models bring them
    // only when the profile is not C. So a model 55 note with :FORCAR = 0 is left out, and a model
    // 01 note with profile A is taken. The outer parentheses keep the "or" from swallowing the
    // conditions joined around it.
    return "((N.MODELO in ('01', '1B', '02', '04', '55', '65') and :FORCAR = 1) or "
           "(N.MODELO in ('01', '1B', '02', '04') and :PERFIL <> 'C'))";
}

// Booked entries with a fiscal entry of set A whose items are written.
std::string EntradasComItens(const char* juncao = "") {
    // Gives everything from "from" to the end of the "where", so the caller writes the columns
    // before it and may append further " and ..." conditions. An additional join has to come
    // through juncao, because it must stand before the "where"; SQLRegistro0220 brings in PRODUTOS
    // that way.
    return "from COMPRAS CP join SINTEGRA_R50M R on R.ID_R50M = CP.ID_R50M "
           "join ITCOMPRA ITC on ITC.NUMPEDIDO = CP.NUMPEDIDO " + std::string(juncao) + " where " +
           CondicaoEntradas() + " and R.SITUACAO = 0 and R.MODELO in " + modelosA +
           " and (:PERFIL <> 'C' or :FORCAR = 1)";
}

// The transformations of the period (alias T).
std::string Transformacoes() {
    // A transformation counts when it starts or ends in the period, or is still open. One running
    // from 20 March to 5 April is therefore taken in both months, and one without a final date
    // whatever its start.
    return "T.TIPO in (0, 1) and (T.DATA_INICIAL between :DATA_INICIAL and :DATA_FINAL or T.DATA_FINAL between "
           ":DATA_INICIAL and :DATA_FINAL or T.DATA_FINAL is null)";
}

// The inputs (E, movement ME, product PE) of the period's transformations
// whose product is a raw material or packaging (types 03, 04).
std::string EntradasTransformacao() {
    // Ends with the :BLOCOK switch: with any value but 1 the branch yields no rows, while the text
    // and its parameters stay the same. Callers append their own test of :LEIAUTEK.
    return "from TRANSFORMACAO T join TRANSFORMACAO_ENTRADA E on E.TRANSFORMACAO_ID = T.ID join MOVIMENTO_PRODUTO ME "
           "on ME.ID = E.MOVIMENTO_ID join PRODUTOS PE on PE.CODIGO = ME.PRODUTO where " + Transformacoes() +
           " and PE.TIPO in (3, 4) and :BLOCOK = 1";
}

// The outputs (S, movement MS, product PS) dated in the period, with their
// input (E2, PE2) when they have one.
std::string SaidasTransformacao() {
    // The input is found through the output's ENTRADA_ID and ENTRADA_ITEM, so it may belong to
    // another transformation. The left joins keep an output without an input, with E2 and PE2
    // null; a caller that then asks for PE2.TIPO in (3, 4) drops it again, unless it also accepts
    // a null E2 as SQLRegistro0200 does.
    return "from TRANSFORMACAO T join TRANSFORMACAO_SAIDA S on S.TRANSFORMACAO_ID = T.ID join MOVIMENTO_PRODUTO MS on "
           "MS.ID = S.MOVIMENTO_ID join PRODUTOS PS on PS.CODIGO = MS.PRODUTO left join TRANSFORMACAO_ENTRADA E2 on "
           "(E2.TRANSFORMACAO_ID = S.ENTRADA_ID and E2.ITEM = S.ENTRADA_ITEM) left join MOVIMENTO_PRODUTO ME2 on "
           "ME2.ID = E2.MOVIMENTO_ID left join PRODUTOS PE2 on PE2.CODIGO = ME2.PRODUTO where " + Transformacoes() +
           " and S.DATA between :DATA_INICIAL and :DATA_FINAL and PS.TIPO in (0, 1, 2, 3, 4, 5, 10) and :BLOCOK = 1";
}

// Register 1601: the sale (alias V) has a note in force.
std::string VendaComNota(const char* venda) {
    // venda is the column of the outer query that holds the sale's number, such as V.NUMERO.
    // Testing with "exists" instead of a join keeps a sale with two notes from counting its
    // payments twice.
    return std::string("exists (select 1 from VENDAS_NOTASFISCAIS VN join NOTASFISCAIS NV on NV.ID_NOTAFISCAL = "
                       "VN.ID_NOTAFISCAL where VN.NUMERO = ") + venda + " and NV.SITUACAO = 0)";
}

// The person a bank or card account names in its setting "contas.<account>.pessoa".
std::string PessoaDaConta(const char* conta) {
    // For account 12 it looks up the setting 'contas.12.pessoa'. The code is compared as text, so
    // a setting that is blank or not a number finds no one instead of failing in a conversion. The
    // result is then null: SQLRegistro0150 loses it in its join to PESSOAS, while SQLRegistro1601
    // keeps the amount under a null CODIGO_IP.
    return std::string("(select first 1 PC.CODIGO from CONFIGURACAO CF join PESSOAS PC on cast(PC.CODIGO as "
                       "varchar(20)) = trim(CF.VALOR) where CF.NOME = 'contas.' || ") + conta + " || '.pessoa')";
}

// The electronic payment means of register 1601 (card, PIX, transfer,
// deposit; boleto for receipts).
const char* const meiosVenda = "('04', '03', '17', '18', '16')";
const char* const meiosRecebimento = "('04', '03', '17', '18', '16', '15')";

}  // namespace

// The rule for which purchases are booked in the period; it needs the aliases CP and R. The late
// booking date, when there is one, takes the place of the entry date: goods received on 10 January
// and booked late on 5 March belong to March. The situation is not tested here, so each query
// decides whether to add R.SITUACAO = 0.
std::string CondicaoEntradas() {
    return "CP.TIPO in ('CP', 'CM', 'RD', 'CC', 'EC', 'ET', 'RR', 'DV', 'BB') and CP.TIPO_NOTA_FISCAL = 1 and "
           "CP.NOTAFISCAL > 0 and coalesce(R.DATA_ESCRITURACAO_EXTEMPORANEA, CP.DATAENTRADA) between "
           ":DATA_INICIAL and :DATA_FINAL";
}

// Picks the column of whoever pays for the transport. With Coluna "CODIGO", TOMADOR 0 gives
// CT.CODIGO_REMETENTE and 3 gives CT.CODIGO_DESTINATARIO; any other value, null included, falls to
// CT.CODIGO_TOMADOR. The query must name the table CT.
std::string TomadorDoConhecimento(const char* Coluna) {
    const std::string c = std::string(" then CT.") + Coluna;
    return std::string("case CT.TOMADOR when 0") + c + "_REMETENTE when 1" + c + "_EXPEDIDOR when 2" + c +
           "_RECEBEDOR when 3" + c + "_DESTINATARIO else CT." + Coluna + "_TOMADOR end";
}

// Item total less discount plus the additions listed below: 100.00 with 10.00 of discount, 5.00 of
// freight and 9.00 of IPI gives 104.00. Each part has its own coalesce, because a single null
// would turn the whole sum into null, and the outer parentheses let the text stand inside a larger
// expression.
std::string ValorContabilItemNota(const char* Alias) {
    std::string v = "(";
    const char* const parcelas[] = {"VALOR_FRETE", "VALOR_SEGURO", "VALOR_DESPESAS", "VALOR_ICMS_ST",
                                    "VALOR_ICMS_FCP_ST", "VALOR_IPI", "VALOR_IPI_DEVOLUCAO"};
    v += std::string("coalesce(") + Alias + ".VALOR_TOTAL, 0) - coalesce(" + Alias + ".VALOR_DESCONTO, 0)";
    for (const char* c : parcelas) v += std::string(" + coalesce(") + Alias + "." + c + ", 0)";
    return v + ")";
}

// One person by code, with the same columns in the same order as SQLRegistro0150, so both results
// can be read alike; keep the two lists equal. The left joins keep a person who has no address or
// city.
const std::string& SQLParticipante0150() {
    static const std::string sql =
        "select P.CODIGO, P.NOME_RAZAOSOCIAL, CI.PAIS, P.TIPO_PESSOA, P.CPF_CNPJ, P.RG_IE, CI.IBGE, P.SUFRAMA, "
        "E.LOGRADOURO, E.NUMERO, E.COMPLEMENTO, E.BAIRRO from PESSOAS P left join ENDERECOS E on E.ID = P.ENDERECO "
        "left join CIDADES CI on CI.CODIGO = E.CIDADE where P.CODIGO = :CODIGO";
    return sql;
}

// Gathers the codes of everyone the period's documents mention and joins the person's data once at
// the end. The plain "union" removes repeated codes, so a person comes once however many documents
// name them, and the final join drops null codes. The branches under :G1601 mirror the sources of
// SQLRegistro1601: a payment means or source added there has to be added here too, or that
// register would name a person without a 0150.
const std::string& SQLRegistro0150() {
    // Characters 21 and 22 of an access key are the document's model, so the substring tests leave
    // out references to NFC-e. In the branch of returned sales the key may be null; without its
    // coalesce the comparison would be unknown and a note without a key would lose its recipient.
    static const std::string sql =
        "select P.CODIGO, P.NOME_RAZAOSOCIAL, CI.PAIS, P.TIPO_PESSOA, P.CPF_CNPJ, P.RG_IE, CI.IBGE, P.SUFRAMA, "
        "E.LOGRADOURO, E.NUMERO, E.COMPLEMENTO, E.BAIRRO from (\n"
        "select N.CODIGO_DESTINATARIO CODIGO from NOTASFISCAIS N where " + NotasEmitidas() +
        " and N.MODELO in " + modelosA +
        "\nunion select CP.FORNECEDOR from COMPRAS CP join SINTEGRA_R50M R on R.ID_R50M = CP.ID_R50M where " +
        CondicaoEntradas() +
        " and R.SITUACAO = 0 and R.MODELO in ('01', '1B', '04', '55', '06', '28', '07', '08', '8B', '09', '10', "
        "'11', '26', '27', '57', '67', '21', '22', '66', '62')"
        "\nunion select " + TomadorDoConhecimento("CODIGO") + " from CONHECIMENTO CT where cast(CT.EMISSAO as date) "
        "between :DATA_INICIAL and :DATA_FINAL and CT.SITUACAO = 0 and CT.MODELO in ('07', '08', '8B', '09', '11', "
        "'26', '27', '57', '67')"
        "\nunion select EI.PESSOA from DECLARACAO_EXPORTACAO D join DECLARACAO_EXPORTACAO_EI EI on EI.ID = D.ID "
        "where D.DATA_AVERBACAO between :DATA_INICIAL and :DATA_FINAL and D.NATUREZA = 1 and EI.MODELO in " +
        std::string(modelosA) +
        "\nunion select DF.COD_PARTICIPANTE from MOVIMENTACAO_CIAP_DF DF join APURACAO_ICMS A on A.ID = DF.ID "
        "where A.DATA_INICIAL between :DATA_INICIAL and :DATA_FINAL"
        "\nunion select CP.FORNECEDOR from NOTASFISCAIS N join NF_NFE RF on RF.ID_NOTAFISCAL = N.ID_NOTAFISCAL "
        "join COMPRAS CP on CP.CHAVE_DFE = RF.CHAVE_NFE where " + NotasEmitidas() + " and N.MODELO in " + modelosA +
        " and substring(RF.CHAVE_NFE from 21 for 2) <> '65' and :NFREF = 1"
        "\nunion select N2.CODIGO_DESTINATARIO from NOTASFISCAIS N join NF_NFE RF on RF.ID_NOTAFISCAL = "
        "N.ID_NOTAFISCAL join NOTASFISCAIS N2 on N2.NFE_CHAVE = RF.CHAVE_NFE where " + NotasEmitidas() +
        " and N.MODELO in " + modelosA + " and substring(RF.CHAVE_NFE from 21 for 2) <> '65' and :NFREF = 1"
        // The recipients of the sale notes a returned sale refers to (its C113).
        "\nunion select NV.CODIGO_DESTINATARIO from COMPRAS CP join SINTEGRA_R50M R on R.ID_R50M = CP.ID_R50M "
        "join ITCOMPRA ITC on ITC.NUMPEDIDO = CP.NUMPEDIDO join ITVENDA ITV on (ITV.NUMERO = ITC.PEDIDO_NUMERO and "
        "ITV.ITEM = ITC.PEDIDO_ITEM) join VENDAS_NOTASFISCAIS VN on VN.NUMERO = ITV.NUMERO join NOTASFISCAIS NV on "
        "NV.ID_NOTAFISCAL = VN.ID_NOTAFISCAL where " + CondicaoEntradas() + " and R.SITUACAO = 0 and R.MODELO in " +
        modelosA + " and CP.TIPO = 'DV' and NV.SITUACAO = 0 and substring(coalesce(NV.NFE_CHAVE, '') from 21 for 2) "
        "<> '65' and :NFREF = 1"
        // Register 1601: who received the electronic payments and the sales' intermediaries.
        "\nunion select " + PessoaDaConta("VA.CONTA") + " from VENDA_AVISTA VA join VENDAS V on V.NUMERO = "
        "VA.NUMERO join FORMA_PAGAMENTO F on F.CODIGO = VA.FORMA_PAGAMENTO where V.DATA between :DATA_INICIAL and "
        ":DATA_FINAL and F.TIPO_NFCE in " + meiosVenda + " and " + VendaComNota("V.NUMERO") + " and :G1601 = 1" +
        "\nunion select V.FUNCIONARIO from VENDA_AVISTA VA join VENDAS V on V.NUMERO = VA.NUMERO join "
        "FORMA_PAGAMENTO F on F.CODIGO = VA.FORMA_PAGAMENTO join FUNCIONARIOS FU on FU.CODIGO = V.FUNCIONARIO where "
        "V.DATA between :DATA_INICIAL and :DATA_FINAL and F.TIPO_NFCE in " + meiosVenda + " and " +
        VendaComNota("V.NUMERO") + " and FU.INTERMEDIADOR = 1 and :G1601 = 1" +
        "\nunion select PV.PESSOA from PCVENDA PV join VENDAS V on V.NUMERO = PV.NUMERO join FORMA_PAGAMENTO F on "
        "F.CODIGO = PV.FORMA_PAGAMENTO where V.DATA between :DATA_INICIAL and :DATA_FINAL and F.TIPO_NFCE = '03' and " +
        VendaComNota("V.NUMERO") + " and :G1601 = 1" +
        "\nunion select V.FUNCIONARIO from PCVENDA PV join VENDAS V on V.NUMERO = PV.NUMERO join FORMA_PAGAMENTO F on "
        "F.CODIGO = PV.FORMA_PAGAMENTO join FUNCIONARIOS FU on FU.CODIGO = V.FUNCIONARIO where V.DATA between "
        ":DATA_INICIAL and :DATA_FINAL and F.TIPO_NFCE = '03' and " + VendaComNota("V.NUMERO") +
        " and FU.INTERMEDIADOR = 1 and :G1601 = 1" +
        "\nunion select " + PessoaDaConta("RR.CONTA") + " from RECEBIMENTOS RR join RECEBER RC on RC.NUMDOC = "
        "RR.NUMDOC join FORMA_PAGAMENTO F on F.CODIGO = RR.FORMA_PAGAMENTO where RR.DATAREC between :DATA_INICIAL and "
        ":DATA_FINAL and F.TIPO_NFCE in " + meiosRecebimento + " and exists (select 1 from RECEBER RD where "
        "RD.NUMDOC = RC.NUMDOC and (" + VendaComNota("RD.NUMFATURA") + " or exists (select 1 from NOTASFISCAIS NR "
        "where NR.ID_NOTAFISCAL = RD.ID_NOTAFISCAL and NR.SITUACAO = 0))) and :G1601 = 1" +
        "\nunion select V.FUNCIONARIO from RECEBIMENTOS RR join RECEBER RC on RC.NUMDOC = RR.NUMDOC join VENDAS V on "
        "V.NUMERO = RC.NUMFATURA join FUNCIONARIOS FU on FU.CODIGO = V.FUNCIONARIO join FORMA_PAGAMENTO F on "
        "F.CODIGO = RR.FORMA_PAGAMENTO where RR.DATAREC between :DATA_INICIAL and :DATA_FINAL and F.TIPO_NFCE in " +
        meiosRecebimento + " and " + VendaComNota("V.NUMERO") + " and FU.INTERMEDIADOR = 1 and :G1601 = 1" +
        "\nunion select " + PessoaDaConta("MC.CONTA") + " from VW_MOVCONTAS MC join CONTAS C on C.CODIGO = MC.CONTA "
        "join DESPESA DP on DP.DESPESA = MC.DESPESA where MC.DATA between :DATA_INICIAL and :DATA_FINAL and C.TIPO = "
        "'B' and MC.TIPOLANCTO in ('FP', 'LD') and MC.DC = 'C' and DP.DESPESA_OPERACIONAL = 1 and :G1601 = 1" +
        "\n) X join PESSOAS P on P.CODIGO = X.CODIGO left join ENDERECOS E on E.ID = P.ENDERECO "
        "left join CIDADES CI on CI.CODIGO = E.CIDADE order by P.CODIGO";
    return sql;
}

namespace {
// The part of a sale's (alias V) amount that its items taxed by ICMS
// (incidence '1') or ISS ('2') carry; none when the sale has no total.
std::string ParcelaVenda(const char* incidencia, const std::string& valor) {
    // Takes the net value of the sale's items under that tax, divides it by the sale's total and
    // multiplies by valor. Trade-in credit is spread by item value: with SUBTOTAL 200,
    // CREDITOTROCAS 20 and TOTALGERAL 180, ICMS items of 150 are worth 150 - 15 = 135, or 0.75 of
    // the sale, so a payment of 60 carries 45 of ICMS. The casts to double keep the ratio from
    // being cut to a few decimals, and nullif turns a zero total into null, which the outer
    // coalesce makes 0.
    return std::string("coalesce((select sum(cast(IT.VALORTOTAL as double precision) + coalesce(IT.VALOR_FRETE, 0) + coalesce(IT.VALOR_SEGURO, "
                       "0) + coalesce(IT.VALOR_DESPESAS, 0) - coalesce(IT.VDESCONTO, 0) - coalesce(V.CREDITOTROCAS / "
                       "nullif(V.SUBTOTAL, 0) * IT.VALORTOTAL, 0)) from ITVENDA IT join PRODUTOS_TRIBUTACOES PT on "
                       "(PT.PRODUTO = IT.PRODUTO and PT.UF = :UF) join TRIBUTACOES T on T.CODIGO = PT.TRIB_SAIDA "
                       "where IT.NUMERO = V.NUMERO and T.INCIDENCIA = '") + incidencia +
           "') / cast(nullif(V.TOTALGERAL, 0) as double precision) * " + valor + ", 0)";
}
// Null when the seller is not marked as an intermediary, so such payments are grouped under an
// empty CODIGO_IT. Relies on the alias V for the sale.
std::string Intermediador() {
    return "(select FU.CODIGO from FUNCIONARIOS FU where FU.CODIGO = V.FUNCIONARIO and FU.INTERMEDIADOR = 1)";
}
}  // namespace

// Adds up electronic payments per receiver and intermediary from four sources: cash payments,
// instalments of type '03', receipts and bank account entries. "union all" is essential, since a
// plain union would merge two equal payments into one. Instalments of type '03' count on the date
// of the sale, so the receipts branch skips those whose instalment had that type; otherwise the
// same money would count twice.
const std::string& SQLRegistro1601() {
    // Brings a receipt back to the value of the debt: 108 received with 5 of interest and 3 of
    // fine gives 100, and 95 received after a discount of 5 also gives 100. The commission is
    // taken off only when it is passed on. The parentheses matter, because ParcelaVenda multiplies
    // by this text.
    const std::string recebido = "(RR.VALORREC - coalesce(RR.JUROREC, 0) - coalesce(RR.MULTAREC, 0) - "
                                 "coalesce(RR.TAXA_COBRANCA, 0) - iif(RR.REPASSAR_VALOR_COMISSAO = 1, "
                                 "coalesce(RR.VALOR_COMISSAO, 0), 0) + coalesce(RR.DESCONTO, 0))";
    // What a cash payment left (less its change).
    const std::string pago = "(coalesce(VA.VALOR_RECEBIDO, 0) - coalesce(VA.VALOR_TROCO, 0))";
    // The bank entries have no sale behind them, so they carry zero ICMS and ISS shares and a null
    // intermediary, cast to integer to match the column of the other branches. Besides the dates,
    // the text needs :UF, which chooses the taxation of the items.
    static const std::string sql =
        "select CODIGO_IP, CODIGO_IT, sum(VALOR) VALOR, sum(VALOR_PARCELA_ICMS) VALOR_PARCELA_ICMS, "
        "sum(VALOR_PARCELA_ISS) VALOR_PARCELA_ISS from (\n"
        "select " + PessoaDaConta("VA.CONTA") + " CODIGO_IP, " + Intermediador() + " CODIGO_IT, " + pago + " VALOR, " +
        ParcelaVenda("1", pago) + " VALOR_PARCELA_ICMS, " + ParcelaVenda("2", pago) +
        " VALOR_PARCELA_ISS from VENDA_AVISTA VA join VENDAS V on V.NUMERO = VA.NUMERO join FORMA_PAGAMENTO F on "
        "F.CODIGO = VA.FORMA_PAGAMENTO where V.DATA between :DATA_INICIAL and :DATA_FINAL and F.TIPO_NFCE in " +
        meiosVenda + " and " + VendaComNota("V.NUMERO") +
        "\nunion all select PV.PESSOA, " + Intermediador() + ", PV.VALOR, " + ParcelaVenda("1", "PV.VALOR") + ", " +
        ParcelaVenda("2", "PV.VALOR") + " from PCVENDA PV join VENDAS V on V.NUMERO = PV.NUMERO join FORMA_PAGAMENTO "
        "F on F.CODIGO = PV.FORMA_PAGAMENTO where V.DATA between :DATA_INICIAL and :DATA_FINAL and F.TIPO_NFCE = '03' "
        "and " + VendaComNota("V.NUMERO") +
        "\nunion all select " + PessoaDaConta("RR.CONTA") + ", " + Intermediador() + ", " + recebido + ", " +
        ParcelaVenda("1", recebido) + ", " + ParcelaVenda("2", recebido) +
        " from RECEBIMENTOS RR join RECEBER RC on RC.NUMDOC = RR.NUMDOC join FORMA_PAGAMENTO F on F.CODIGO = "
        "RR.FORMA_PAGAMENTO join VENDAS V on V.NUMERO = RC.NUMFATURA join PCVENDA PV on (PV.NUMERO = "
        "RC.NUMFATURA and PV.PARCELA = RC.NUMPARCELA) left join FORMA_PAGAMENTO FP on FP.CODIGO = PV.FORMA_PAGAMENTO "
        "where RR.DATAREC between :DATA_INICIAL and :DATA_FINAL and F.TIPO_NFCE in " + meiosRecebimento +
        " and coalesce(FP.TIPO_NFCE, '') <> '03' and exists (select 1 from RECEBER RD where RD.NUMDOC = RC.NUMDOC and "
        "(" + VendaComNota("RD.NUMFATURA") + " or exists (select 1 from NOTASFISCAIS NR where NR.ID_NOTAFISCAL = "
        "RD.ID_NOTAFISCAL and NR.SITUACAO = 0)))" +
        "\nunion all select " + PessoaDaConta("MC.CONTA") + ", cast(null as integer), MC.VALOR, 0, 0 from "
        "VW_MOVCONTAS MC join CONTAS C on C.CODIGO = MC.CONTA join DESPESA DP on DP.DESPESA = MC.DESPESA where "
        "MC.DATA between :DATA_INICIAL and :DATA_FINAL and C.TIPO = 'B' and MC.TIPOLANCTO in ('FP', 'LD') and MC.DC = "
        "'C' and DP.DESPESA_OPERACIONAL = 1"
        "\n) X group by CODIGO_IP, CODIGO_IT order by CODIGO_IP, CODIGO_IT";
    return sql;
}

// M pairs units with products, either of which may be null: a null unit brings only the product's
// own units, a null product only the unit itself. U0 then adds the base unit and the alternative
// units of each product. FLAG is 0 for a unit in movement and 1 for one listed only for the
// inventory; after min(FLAG) a unit found in both comes once, with 0. A unit missing from UNIDADES
// is described by its own code.
const std::string& SQLRegistro0190() {
    // M: the units of the items in movement and the products they belong to.
    static const std::string sql =
        "with M (UNIDADE, PRODUTO) as (\n"
        "select I.UNIDADE, I.COD_ITEM from NOTASFISCAIS N join ITENS_NOTAFISCAL I on I.ID_NOTAFISCAL = "
        "N.ID_NOTAFISCAL where " + NotasEmitidas() + " and " + RegraModeloNota() +
        "\nunion select cast(null as varchar(6)), A.COD_ITEM from NOTASFISCAIS N join NOTASFISCAIS_TEXTOS_AJUSTES A "
        "on A.ID_NOTAFISCAL = N.ID_NOTAFISCAL where " + NotasEmitidas() + " and N.MODELO in " + modelosB +
        "\nunion select IC.UNIDADE, IC.COD_ITEM from CUPOM_FISCAL CF join ITEM_CUPOMFISCAL IC on IC.ID_CUPOMFISCAL = "
        "CF.ID_CUPOMFISCAL where CF.DATA_MOVIMENTO between :DATA_INICIAL and :DATA_FINAL and CF.SITUACAO = 0"
        "\nunion select ITC.UNIDADE, ITC.PRODUTO " + EntradasComItens() +
        "\nunion select cast(null as varchar(6)), D2.COD_ITEM from DECLARACAO_EXPORTACAO D join "
        "DECLARACAO_EXPORTACAO_DF D2 on D2.ID = D.ID where D.DATA_AVERBACAO between :DATA_INICIAL and :DATA_FINAL "
        "and D2.MODELO in ('01', '55')"
        "\nunion select EI.UNIDADE, cast(null as varchar(16)) from DECLARACAO_EXPORTACAO D join "
        "DECLARACAO_EXPORTACAO_EI EI on EI.ID = D.ID where D.DATA_AVERBACAO between :DATA_INICIAL and :DATA_FINAL "
        "and EI.MODELO in " + std::string(modelosA) +
        // Block K: the inputs of the transformations and their outputs.
        "\nunion select ME.UNIDADE, ME.PRODUTO " + EntradasTransformacao() + " and :LEIAUTEK in (0, 1)" +
        "\nunion select MS.UNIDADE, cast(null as varchar(16)) " + SaidasTransformacao() +
        " and PE2.TIPO in (3, 4) and :LEIAUTEK in (0, 1)" +
        "\nunion select cast(null as varchar(6)), MS.PRODUTO " + SaidasTransformacao() +
        " and PE2.TIPO in (3, 4) and :LEIAUTEK = 1" +
        "\n), U0 (UNIDADE) as (\n"
        "select M.UNIDADE from M where M.UNIDADE is not null"
        "\nunion select PR.UNIDADE from M join PRODUTOS PR on PR.CODIGO = M.PRODUTO"
        "\nunion select PU.UNIDADE from M join PRODUTOS_UNIDADES PU on PU.PRODUTO = M.PRODUTO\n)\n"
        "select UNIDADE, DESCRICAO, min(FLAG) FLAG from (\n"
        "select U0.UNIDADE, coalesce(U.DESCRICAO, U0.UNIDADE) DESCRICAO, 0 FLAG from U0 left join UNIDADES U on "
        "U.UNIDADE = U0.UNIDADE"
        "\nunion all select U.UNIDADE, coalesce(U.DESCRICAO, U.UNIDADE), 1 from UNIDADES U where :INVENTARIO = 1"
        "\n) group by UNIDADE, DESCRICAO order by UNIDADE";
    return sql;
}

// One row per product, from nearly the same sources as SQLRegistro0190; coupon items count here
// only when they have a CST, and the CIAP documents are added when the profile is not C.
const std::string& SQLRegistro0200() {
    // Both halves of the final union use these columns, so a product found in both has identical
    // values and the group by folds it into one row. A new column must also go into the outer
    // select and its group by.
    static const std::string colunas =
        "PR.CODIGO COD_ITEM, PR.DESCRICAO, PR.CODIGO_BARRAS, PR.UNIDADE, PR.TIPO, PR.NCM, PR.CEST, PR.EX_IPI, "
        "PR.GENERO, PR.LST, T.ICMS_TIPO, T.ALIQUOTA, T.ALIQUOTA_ADREM, PC.CODIGO_ANP CODIGO_COMBUSTIVEL";
    // Left joins, so a product without taxation for :UF or without fuel data still comes, with
    // those columns null.
    static const std::string juncoes =
        " left join PRODUTOS_TRIBUTACOES PT on (PT.PRODUTO = PR.CODIGO and PT.UF = :UF) left join TRIBUTACOES T on "
        "T.CODIGO = PT.TRIB_SAIDA left join PRODUTO_COMBUSTIVEL PC on PC.CODIGO = PR.CODIGO";
    // FLAG is 0 for a product in movement and 1 for one present only for the inventory. Type 9 is
    // left out of the inventory half alone: a product of that type that appears in a document
    // still comes through M.
    static const std::string sql =
        "with M (COD_ITEM) as (\n"
        "select I.COD_ITEM from NOTASFISCAIS N join ITENS_NOTAFISCAL I on I.ID_NOTAFISCAL = N.ID_NOTAFISCAL where " +
        NotasEmitidas() + " and " + RegraModeloNota() +
        "\nunion select A.COD_ITEM from NOTASFISCAIS N join NOTASFISCAIS_TEXTOS_AJUSTES A on A.ID_NOTAFISCAL = "
        "N.ID_NOTAFISCAL where " + NotasEmitidas() + " and N.MODELO in " + modelosB +
        "\nunion select IC.COD_ITEM from CUPOM_FISCAL CF join ITEM_CUPOMFISCAL IC on IC.ID_CUPOMFISCAL = "
        "CF.ID_CUPOMFISCAL where CF.DATA_MOVIMENTO between :DATA_INICIAL and :DATA_FINAL and CF.SITUACAO = 0 and "
        "coalesce(trim(IC.ICMS_CST), '') <> ''"
        "\nunion select ITC.PRODUTO " + EntradasComItens() +
        "\nunion select DF.CODIGO_ITEM from MOVIMENTACAO_CIAP_DF DF join APURACAO_ICMS A on A.ID = DF.ID where "
        "A.DATA_INICIAL = :DATA_INICIAL and A.DATA_FINAL = :DATA_FINAL and :PERFIL <> 'C'"
        "\nunion select D2.COD_ITEM from DECLARACAO_EXPORTACAO D join DECLARACAO_EXPORTACAO_DF D2 on D2.ID = D.ID "
        "where D.DATA_AVERBACAO between :DATA_INICIAL and :DATA_FINAL and D2.MODELO in ('01', '55')"
        "\nunion select ME.PRODUTO " + EntradasTransformacao() + " and :LEIAUTEK in (0, 1)" +
        "\nunion select MS.PRODUTO " + SaidasTransformacao() +
        " and (E2.TRANSFORMACAO_ID is null or PE2.TIPO in (3, 4)) and :LEIAUTEK = 1\n)\n"
        "select COD_ITEM, DESCRICAO, CODIGO_BARRAS, UNIDADE, TIPO, NCM, CEST, EX_IPI, GENERO, LST, ICMS_TIPO, "
        "ALIQUOTA, ALIQUOTA_ADREM, CODIGO_COMBUSTIVEL, min(FLAG) FLAG from (\n"
        "select " + colunas + ", 0 FLAG from M join PRODUTOS PR on PR.CODIGO = M.COD_ITEM" + juncoes +
        "\nunion all select " + colunas + ", 1 from PRODUTOS PR" + juncoes + " where PR.TIPO <> 9 and :INVENTARIO = 1"
        "\n) group by COD_ITEM, DESCRICAO, CODIGO_BARRAS, UNIDADE, TIPO, NCM, CEST, EX_IPI, GENERO, LST, ICMS_TIPO, "
        "ALIQUOTA, ALIQUOTA_ADREM, CODIGO_COMBUSTIVEL order by COD_ITEM";
    return sql;
}

// Conversions of one product to its base unit: a box with factor 12 over a base factor of 1 gives
// 12. The registered units come first (ORDEM 0), then those used in the period's entries that
// differ from the base unit (ORDEM 1), without a bar code. A unit can appear in both groups, and
// the registered row precedes the other.
const std::string& SQLRegistro0220() {
    static const std::string sql =
        "select PU.UNIDADE, PU.FATOR_UNIDADE / PR.FATOR_UNIDADE FATOR_CONVERSAO, PU.CODIGO_BARRAS, 0 ORDEM "
        "from PRODUTOS_UNIDADES PU join PRODUTOS PR on PR.CODIGO = PU.PRODUTO where PU.PRODUTO = :PRODUTO"
        "\nunion select ITC.UNIDADE, ITC.FATOR_UNIDADE / PR.FATOR_UNIDADE, cast(null as varchar(14)), 1 " +
        EntradasComItens("join PRODUTOS PR on PR.CODIGO = ITC.PRODUTO") +
        " and ITC.PRODUTO = :PRODUTO and ITC.UNIDADE <> PR.UNIDADE\norder by 4, 1";
    return sql;
}

// Assets with a CIAP movement in the assessment whose dates equal the period exactly; a period
// that only overlaps one finds nothing. BEM_PRINCIPAL holds a product code, so a subselect turns
// it into the ID_BEM of the main asset, null when there is none.
const std::string& SQLRegistro0300() {
    static const std::string sql =
        "select PR.DESCRICAO, PA.ID_BEM, PA.TIPO, PA.BEM_PRINCIPAL, PA.PARCELAS_APROPRIADAS, PA.CENTRO_CUSTO, "
        "PA.FUNCAO, PA.VIDA_UTIL, (select PA2.ID_BEM from PRODUTO_ATIVOIMOB PA2 where PA2.CODIGO = PA.BEM_PRINCIPAL) "
        "ID_BEMPRINCIPAL, (select C.CODIGO_CONTABIL from CONTAS C where C.CODIGO = PA.CONTA) CODIGO_CONTABIL "
        "from PRODUTOS PR join PRODUTO_ATIVOIMOB PA on PA.CODIGO = PR.CODIGO where exists (select 1 from "
        "MOVIMENTACAO_CIAP MC join APURACAO_ICMS A on A.ID = MC.ID where MC.CODIGO_BEM = PR.CODIGO and "
        "A.DATA_INICIAL = :DATA_INICIAL and A.DATA_FINAL = :DATA_FINAL) order by PA.ID_BEM";
    return sql;
}

// Testing T.CODIGO with "in" brings a text once, however many notes cite it. The codes are cast to
// varchar(10) so that the numbered texts and the fixed codes fit in one column. RDB$DATABASE has a
// single row, so each fixed code comes at most once, and only when its option is on and some
// document of the period needs it.
const std::string& SQLRegistro0450_0460() {
    // The texts, then the fixed codes of the notes' additional data and
    // references and of the returned sales' references.
    static const std::string sql =
        "select cast(T.CODIGO as varchar(10)) CODIGO, T.TIPO, T.TITULO, T.TEXTO from TEXTOS T where T.CODIGO in ("
        "select NT.TEXTO from NOTASFISCAIS N join NOTASFISCAIS_TEXTOS NT on NT.ID_NOTAFISCAL = N.ID_NOTAFISCAL "
        "where " + NotasEmitidas() + " and N.MODELO in " + modelosA +
        ") or T.CODIGO in (select ST.TEXTO from COMPRAS CP join SINTEGRA_R50M R on R.ID_R50M = CP.ID_R50M join "
        "SINTEGRA_TEXTOS ST on ST.ID_R50M = R.ID_R50M where " + CondicaoEntradas() +
        " and R.SITUACAO = 0)"
        "\nunion all select cast('infCpl' as varchar(10)), 0, '', cast('Informações adicionais de interesse do "
        "contribuinte em NFe de emissão própria' as blob sub_type text) from RDB$DATABASE where :INFCPL = 1 and "
        "exists (select 1 from NOTASFISCAIS N where " + NotasEmitidas() + " and N.MODELO in " + modelosA +
        " and N.DADOS_ADICIONAIS is not null)"
        "\nunion all select 'NFRef', 0, '', cast('Documentos referenciados em NFe de emissão própria' as blob "
        "sub_type text) from RDB$DATABASE where :NFREF = 1 and exists (select 1 from NOTASFISCAIS N where " +
        NotasEmitidas() + " and N.MODELO in " + modelosA +
        " and (exists (select 1 from NF_NFE RF where RF.ID_NOTAFISCAL = N.ID_NOTAFISCAL) or exists (select 1 from "
        "NF_DF RD where RD.ID_NOTAFISCAL = N.ID_NOTAFISCAL)))"
        "\nunion all select 'NFRefT', 0, '', cast('Documentos referenciados em NF emitidas por terceiros' as blob "
        "sub_type text) from RDB$DATABASE where :NFREF = 1 and exists (select 1 from COMPRAS CP join ITCOMPRA ITC "
        "on ITC.NUMPEDIDO = CP.NUMPEDIDO join VENDAS_NOTASFISCAIS VN on VN.NUMERO = ITC.PEDIDO_NUMERO where "
        "CP.TIPO = 'DV' and CP.TIPO_NOTA_FISCAL = 1 and CP.DATAENTRADA between :DATA_INICIAL and :DATA_FINAL)";
    return sql;
}

// The cost centres of the assets moved in the assessment, with the same exact match of dates as
// SQLRegistro0300, whose rows point to these centres.
const std::string& SQLRegistro0600() {
    static const std::string sql =
        "select CC.CODIGO, CC.DATA_INCLUSAO, CC.DESCRICAO from CENTRO_CUSTO CC where exists (select 1 from "
        "PRODUTO_ATIVOIMOB PA join MOVIMENTACAO_CIAP MC on MC.CODIGO_BEM = PA.CODIGO join APURACAO_CIAP AC on "
        "AC.ID = MC.ID join APURACAO_ICMS A on A.ID = AC.ID where PA.CENTRO_CUSTO = CC.CODIGO and A.DATA_INICIAL = "
        ":DATA_INICIAL and A.DATA_FINAL = :DATA_FINAL) order by CC.CODIGO";
    return sql;
}

// Starts with a comma, to be appended directly to a list of columns in a query that has the alias
// R. SomaR50D("VALOR_ICMS") comes out as R50_VALOR_ICMS, apart from the purchase's own VALOR_ICMS.
// As a subselect it does not multiply the purchase's row when there are several detail lines; with
// no lines the sum is null.
std::string SomaR50D(const char* c) {
    return std::string(", (select sum(D.") + c + ") from SINTEGRA_R50D D where D.ID_R50M = R.ID_R50M) R50_" + c;
}

const std::vector<std::string>& ModelosNotasC100() {
    static const std::vector<std::string> modelos = {"01", "1B", "04", "55", "65"};
    return modelos;
}

// Names what a document lacks to be written as a C100, as a phrase ready for a message; an empty
// text means nothing is missing.
std::string FaltasC100(const TDocumentoC100& d) {
    const bool eletronica = d.Modelo == "55" || d.Modelo == "65";
    // Only these situations demand the participant, the analytic record and the freight mode. A
    // model 55 document in situation 02 is checked for its key alone.
    const bool regular = d.Situacao == "00" || d.Situacao == "01" || d.Situacao == "06" || d.Situacao == "07" ||
                         d.Situacao == "08";
    std::vector<std::string> faltas;
    const std::string chave = rtl::Trim(d.Chave);
    // The size and the digits are tested first, so ValidarChaveAcesso receives only texts of 44
    // digits. Situation 05 is exempt from the key. An absent key and a wrong one get different
    // wording, the latter showing the key.
    if (eletronica && d.Situacao != "05" && !(chave.size() == 44 && rtl::IsDigits(chave) && ValidarChaveAcesso(chave)))
        faltas.push_back(chave.empty() ? "a chave de acesso (CHV_NFE)"
                                       : "uma chave de acesso válida (CHV_NFE " + chave + ")");
    // Model 65 is exempt, as an NFC-e may have no identified buyer. The two messages exclude each
    // other: either there is no code, or there is a code without a registration.
    if (regular && d.Modelo != "65") {
        if (rtl::Trim(d.Participante).empty()) faltas.push_back("o participante (COD_PART)");
        else if (!d.ParticipanteCadastrado)
            faltas.push_back("o cadastro do participante " + rtl::Trim(d.Participante) + " (0150)");
    }
    if (regular && !d.ComAnalitico) faltas.push_back("itens que deem o seu registro analítico (C190)");
    if (regular && d.SemModalidadeFrete) faltas.push_back("a modalidade do frete da nota (IND_FRT)");
    std::string r;
    // Joins the items as a spoken list: one stands alone, two give "a e b", three give "a, b e c".
    for (size_t i = 0; i < faltas.size(); ++i)
        r += (i == 0 ? "" : i + 1 == faltas.size() ? " e " : ", ") + faltas[i];
    return r;
}

// One row per purchase: the totals, payment type and import type come from subselects, so detail
// rows cannot repeat it. R.SITUACAO is returned and not filtered, so entries in other situations
// come too, though SQLItensComprasC100 brings no items for them. FORNECEDOR_CADASTRADO is 0 when
// the supplier's code has no person.
const std::string& SQLComprasC100() {
    const auto soma = SomaR50D;
    static const std::string sql =
        "select CP.NUMPEDIDO, CP.TIPO, CP.TIPO_NOTA_FISCAL, CP.FORNECEDOR, CP.NOTAFISCAL, CP.NUMCTRLFORN, "
        "CP.LOCALPAGTO, CP.DATAFATURA, CP.DATAENTRADA, CP.SUBTOTAL, CP.DESCONTO, CP.FRETE, CP.SEGURO, CP.OUTROS, "
        "CP.DESPESAS, CP.VALOR_ICMS, CP.VALOR_IPI, CP.RETENCAO, CP.DESON_ICMS, CP.AD_ICM_TNOTA, CP.AD_DSC_TNOTA, "
        "CP.AD_FRT_TNOTA, CP.AD_SEG_TNOTA, CP.AD_OUT_TNOTA, CP.AD_IPI_TNOTA, CP.AD_DSP_TNOTA, "
        "CP.AD_DESON_ICMS_TNOTA, CP.MODALIDADE_FRETE, R.ID_R50M, R.MODELO, R.SERIE, R.SITUACAO, "
        "R.DATA_ESCRITURACAO_EXTEMPORANEA, "
        "R.CHAVE_NFE, (select count(*) from PESSOAS PE where PE.CODIGO = CP.FORNECEDOR) FORNECEDOR_CADASTRADO" +
        soma("BASECALC_ICMS") + soma("VALOR_ICMS") + soma("BASECALC_ICMS_ST") + soma("VALOR_ICMS_ST") +
        soma("VALOR_IPI") + soma("VALOR_PIS") + soma("VALOR_COFINS") +
        ", (select max(PC.TIPO) from PCCOMPRA PC where PC.NUMPEDIDO = CP.NUMPEDIDO) TIPO_PAGAMENTO"
        ", (select first 1 DI.TIPO from DOC_IMPORTACAO DI where DI.NUMPEDIDO = CP.NUMPEDIDO) DI_TIPO"
        " from COMPRAS CP join SINTEGRA_R50M R on R.ID_R50M = CP.ID_R50M where " + CondicaoEntradas() +
        " and R.MODELO in ('01', '1B', '04', '55') order by CP.NUMPEDIDO";
    return sql;
}

// The join to SINTEGRA_R54 is an inner one, so an item without its fiscal line does not come. Both
// tables have a CFOP, hence the name R54_CFOP for the fiscal one. The order by NUMPEDIDO has to
// match that of SQLComprasC100 for the rows to be walked together.
const std::string& SQLItensComprasC100() {
    static const std::string sql =
        "select ITC.NUMPEDIDO, ITC.ITEM, ITC.PRODUTO, ITC.QUANT, ITC.UNIDADE, ITC.VALORTOTAL, ITC.CST_ICMS, ITC.CFOP, "
        "ITC.IPI, ITC.PIS, ITC.COFINS, ITC.VALOR_DESON_ICMS, ITC.VDESCONTO, ITC.ALIQ_ICMS_ST, S.CFOP R54_CFOP, S.ALIQUOTA, S.VALOR_TOTAL, "
        "S.BASECALC_ICMS, S.VALOR_ICMS, S.BASECALC_ICMS_SUBST, S.VALOR_ICMS_SUBST, S.CST_IPI, S.BASECALC_IPI, "
        "S.VALOR_IPI, S.CST_PIS, S.BASECALC_PIS, S.VALOR_PIS, S.CST_COFINS, S.BASECALC_COFINS, S.VALOR_COFINS "
        "from COMPRAS CP join SINTEGRA_R50M R on R.ID_R50M = CP.ID_R50M join ITCOMPRA ITC on ITC.NUMPEDIDO = "
        "CP.NUMPEDIDO join SINTEGRA_R54 S on S.ID_R54 = ITC.ID_R54 where " + CondicaoEntradas() +
        " and R.SITUACAO = 0 and R.MODELO in ('01', '1B', '04', '55') order by ITC.NUMPEDIDO, ITC.ITEM";
    return sql;
}

// Only texts of TIPO 1 come, in the purchases' order. The conditions on the entry are those of
// SQLRegistro0450_0460 plus the limit of models, so a text cited here is also among those that
// query returns.
const std::string& SQLObservacoesComprasC100() {
    static const std::string sql =
        "select CP.NUMPEDIDO, ST.TEXTO from COMPRAS CP join SINTEGRA_R50M R on R.ID_R50M = CP.ID_R50M join "
        "SINTEGRA_TEXTOS ST on ST.ID_R50M = R.ID_R50M join TEXTOS T on T.CODIGO = ST.TEXTO where T.TIPO = 1 and " +
        CondicaoEntradas() + " and R.SITUACAO = 0 and R.MODELO in ('01', '1B', '04', '55') order by CP.NUMPEDIDO, "
        "ST.TEXTO";
    return sql;
}

}  // namespace quarv::sped
