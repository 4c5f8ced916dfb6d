#include "business/declarations/DadosSintegra.h"

#include <tuple>
#include <unordered_set>
#include <vector>

#include "business/declarations/DadosSPED.h"
#include "business/declarations/ParticipanteDeclarado.h"
#include "business/declarations/SelecoesSPED.h"
#include "business/declarations/Sintegra2004.h"
#include "business/declarations/TiposSintegra.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/DBClient.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

using namespace rtl;
using namespace quarv::sintegra;

namespace quarv {

namespace {

// The models of the layout's records: 50 (the notes of goods, energy and
// communication, the NF-e included), 54 (the notes with items of goods) and
// 70 (the transport documents, the CT-e included).
#define QUARV_SINTEGRA_MODELOS_50 "('01', '03', '04', '06', '21', '22', '55')"
#define QUARV_SINTEGRA_MODELOS_54 "('01', '03', '04', '55')"
#define QUARV_SINTEGRA_MODELOS_70 "('07', '08', '8B', '09', '10', '11', '26', '27', '57', '67')"

const char* const sqlRegistro50E =
    "select PE.CPF_CNPJ, PE.RG_IE, CI.UF, M.MODELO, M.SERIE, M.SITUACAO, cast('T' as char(1)) TNF, "
    "C.DATAENTRADA DATA, C.NOTAFISCAL NUMERO, D.CFOP, D.ALIQUOTA, D.VALOR_TOTAL, D.BASECALC_ICMS, D.VALOR_ICMS, "
    "D.ISENTA_NAOTRIBUTADA, D.OUTRAS, PE.CODIGO COD_PART, PE.NOME_RAZAOSOCIAL NOME_PART "
    "from SINTEGRA_R50D D join SINTEGRA_R50M M on M.ID_R50M = D.ID_R50M "
    "join COMPRAS C on C.ID_R50M = M.ID_R50M "
    "left join FORNECEDORES F on F.CODIGO = C.FORNECEDOR left join PESSOAS PE on PE.CODIGO = F.CODIGO "
    "left join ENDERECOS EN on EN.ID = PE.ENDERECO left join CIDADES CI on CI.CODIGO = EN.CIDADE "
    "where C.DATAENTRADA between :DATAINI and :DATAFIN and M.MODELO in " QUARV_SINTEGRA_MODELOS_50 " "
    "and C.TIPO <> 'PC' and C.TIPO_NOTA_FISCAL = 1 and C.NOTAFISCAL > 0 "
    "union "
    "select PE.CPF_CNPJ, PE.RG_IE, CI.UF, M.MODELO, M.SERIE, M.SITUACAO, cast('P' as char(1)) TNF, "
    "T.DATA_ENTRADA_SAIDA DATA, T.NOTAFISCAL NUMERO, D.CFOP, D.ALIQUOTA, D.VALOR_TOTAL, D.BASECALC_ICMS, "
    "D.VALOR_ICMS, D.ISENTA_NAOTRIBUTADA, D.OUTRAS, PE.CODIGO COD_PART, PE.NOME_RAZAOSOCIAL NOME_PART "
    "from SINTEGRA_R50D D join SINTEGRA_R50M M on M.ID_R50M = D.ID_R50M "
    "join TRANSFERENCIA T on T.ID_R50M = M.ID_R50M "
    "left join PESSOAS PE on PE.CODIGO = T.PESSOA "
    "left join ENDERECOS EN on EN.ID = PE.ENDERECO left join CIDADES CI on CI.CODIGO = EN.CIDADE "
    "where T.DATA_ENTRADA_SAIDA between :DATAINI and :DATAFIN and M.MODELO in " QUARV_SINTEGRA_MODELOS_50 " "
    "and T.TIPO = 'E' and T.NOTAFISCAL > 0 "
    "order by 8, 9, 10, 11";

// The transport documents bought (records 70): the purchase's fiscal lines.
const char* const sqlRegistro70E =
    "select PE.CPF_CNPJ, PE.RG_IE, CI.UF, M.MODELO, M.SERIE, M.SITUACAO, "
    "C.DATAENTRADA DATA, C.NOTAFISCAL NUMERO, D.CFOP, D.ALIQUOTA, D.VALOR_TOTAL, D.BASECALC_ICMS, D.VALOR_ICMS, "
    "D.ISENTA_NAOTRIBUTADA, D.OUTRAS, PE.CODIGO COD_PART, PE.NOME_RAZAOSOCIAL NOME_PART "
    "from SINTEGRA_R50D D join SINTEGRA_R50M M on M.ID_R50M = D.ID_R50M "
    "join COMPRAS C on C.ID_R50M = M.ID_R50M "
    "left join FORNECEDORES F on F.CODIGO = C.FORNECEDOR left join PESSOAS PE on PE.CODIGO = F.CODIGO "
    "left join ENDERECOS EN on EN.ID = PE.ENDERECO left join CIDADES CI on CI.CODIGO = EN.CIDADE "
    "where C.DATAENTRADA between :DATAINI and :DATAFIN and M.MODELO in " QUARV_SINTEGRA_MODELOS_70 " "
    "and C.TIPO <> 'PC' and C.TIPO_NOTA_FISCAL = 1 and C.NOTAFISCAL > 0 "
    "order by 7, 8, 9, 10";

// The notes the company issued, for an exit or for an entry (a client's
// return, an import, a rural producer's goods: its own note of an entry,
// emitter "P" as its exits), are read together.
// Each group (CST, rate and CFOP of a note) at its items' accounting value,
// the note's own ICMS, and what of the value the ICMS base leaves out: the
// exempt or untaxed (situations 40 and 41), else "outras" (the IPI, the ST,
// what the base does not take), so that base, exempt and others add up to
// the total.
std::string SQLRegistro50Emitidas() {
    const std::string contabil = sped::ValorContabilItemNota("I");
    const std::string semBase = "(" + contabil + " - coalesce(I.ICMS_BASECALC, 0))";
    const std::string isenta = "coalesce(substring(I.ICMS_CST from 2 for 2), '') in ('40', '41')";
    return "select N.NUMERO, N.MODELO, N.SERIE, N.CPFCNPJ_DESTINATARIO, N.IE_DESTINATARIO, N.DATAEMISSAO, "
           "N.UF_DESTINATARIO, N.VALOR_TOTAL_NOTA, N.SITUACAO, I.ICMS_CST, I.ICMS, I.CFOP, N.CODIGO_DESTINATARIO COD_PART, "
           "N.NOME_DESTINATARIO NOME_PART, "
           "sum(" + contabil + ") VALOR_CONTABIL, "
           "sum(coalesce(I.ICMS_BASECALC, 0)) ICMS_BASECALC, "
           "sum(coalesce(I.VALOR_ICMS, 0)) VALOR_ICMS, "
           "sum(case when " + isenta + " then " + semBase + " else 0 end) ISENTA_NAOTRIBUTADA, "
           "sum(case when " + isenta + " then 0 else " + semBase + " end) OUTRAS "
           "from ITENS_NOTAFISCAL I join NOTASFISCAIS N on N.ID_NOTAFISCAL = I.ID_NOTAFISCAL "
           "where N.DATAEMISSAO between :DATAINI and :DATAFIN and N.TIPO in ('S', 'E') and N.MODELO in "
           QUARV_SINTEGRA_MODELOS_50 " and N.SITUACAO = 0 "
           "group by I.ICMS_CST, I.ICMS, I.CFOP, N.NUMERO, N.MODELO, N.SERIE, N.CPFCNPJ_DESTINATARIO, "
           "N.IE_DESTINATARIO, N.DATAEMISSAO, N.UF_DESTINATARIO, N.VALOR_TOTAL_NOTA, N.SITUACAO, N.CODIGO_DESTINATARIO, "
           "N.NOME_DESTINATARIO "
           // A cancelled note (1), its number voided (2) or denied (3): one
           // record by its identification, every value zero. A note in
           // edition or pending at the authority (4 to 6) is no document
           // yet, as in SPED's C100.
           "union all select N.NUMERO, N.MODELO, N.SERIE, N.CPFCNPJ_DESTINATARIO, N.IE_DESTINATARIO, "
           "N.DATAEMISSAO, N.UF_DESTINATARIO, N.VALOR_TOTAL_NOTA, N.SITUACAO, cast(null as varchar(3)), "
           "cast(0 as numeric(9,4)), coalesce((select min(I.CFOP) from ITENS_NOTAFISCAL I where I.ID_NOTAFISCAL = "
           "N.ID_NOTAFISCAL), 0), N.CODIGO_DESTINATARIO, N.NOME_DESTINATARIO, cast(0 as numeric(18,4)), "
           "cast(0 as numeric(18,4)), cast(0 as numeric(18,4)), cast(0 as numeric(18,4)), cast(0 as numeric(18,4)) "
           "from NOTASFISCAIS N where N.DATAEMISSAO between :DATAINI and :DATAFIN and N.TIPO in ('S', 'E') and "
           "N.MODELO in " QUARV_SINTEGRA_MODELOS_50 " and N.SITUACAO in (1, 2, 3) "
           "order by 6, 1, 12, 11, 10";
}
const std::string sqlRegistro50S = SQLRegistro50Emitidas();

// The ST the issued notes withhold (records 53), per CFOP of their items,
// with the FCP-ST, as their records 50 add it to their value.
const char* const sqlRegistro53S =
    "select N.CPFCNPJ_DESTINATARIO CPF_CNPJ, N.IE_DESTINATARIO RG_IE, N.UF_DESTINATARIO UF, N.MODELO, N.SERIE, "
    "cast(0 as integer) SITUACAO, N.DATAEMISSAO DATA, N.NUMERO, I.CFOP, cast(sum(coalesce(I.ICMS_BASECALC_ST, 0)) as numeric(18,2)) "
    "BASECALC_ICMS_ST, cast(sum(coalesce(I.VALOR_ICMS_ST, 0) + coalesce(I.VALOR_ICMS_FCP_ST, 0)) as "
    "numeric(18,2)) VALOR_ICMS_ST, N.CODIGO_DESTINATARIO COD_PART, N.NOME_DESTINATARIO NOME_PART "
    "from ITENS_NOTAFISCAL I join NOTASFISCAIS N on N.ID_NOTAFISCAL = I.ID_NOTAFISCAL "
    "where N.DATAEMISSAO between :DATAINI and :DATAFIN and N.TIPO in ('S', 'E') and N.MODELO in "
    QUARV_SINTEGRA_MODELOS_50 " and N.SITUACAO = 0 "
    "group by N.CPFCNPJ_DESTINATARIO, N.IE_DESTINATARIO, N.UF_DESTINATARIO, N.MODELO, N.SERIE, N.DATAEMISSAO, "
    "N.NUMERO, I.CFOP, N.CODIGO_DESTINATARIO, N.NOME_DESTINATARIO having sum(coalesce(I.VALOR_ICMS_ST, 0) + coalesce(I.VALOR_ICMS_FCP_ST, 0)) > 0 "
    "order by 7, 8, 9";

// The freight (991), insurance (992) and other expenses (999) the entry's
// note adds to its total (as the entry computes it), as items of their own,
// as the issued notes give theirs.
#define QUARV_SINTEGRA_DESPESA_ENTRADA(item, valor)                                                            \
    "select PE.CPF_CNPJ, M.MODELO, M.SERIE, C.NOTAFISCAL NUMERO, C.DATAENTRADA DATA, 0, cast('' as varchar(3)), " \
    item ", cast('' as varchar(16)), cast('' as varchar(120)), cast('' as varchar(6)), "                        \
    "cast(1 as double precision), cast(" valor " as double precision), cast(0 as numeric(18,4)), "               \
    "cast(0 as numeric(18,4)), cast(0 as numeric(18,4)), cast(0 as numeric(18,2)), cast(0 as numeric(9,4)), "   \
    "cast(0 as numeric(9,4)), cast('' as varchar(8)) "                                                           \
    "from COMPRAS C left join PESSOAS PE on PE.CODIGO = C.FORNECEDOR join SINTEGRA_R50M M on M.ID_R50M = "       \
    "C.ID_R50M "                                                                                                 \
    "where C.DATAENTRADA between :DATAINI and :DATAFIN and M.MODELO in " QUARV_SINTEGRA_MODELOS_54 " "          \
    "and C.TIPO in ('CP', 'CM', 'RD', 'CC', 'EC', 'ET', 'RR', 'DV', 'BB') and C.TIPO_NOTA_FISCAL = 1 and "       \
    "C.NOTAFISCAL > 0 and M.SITUACAO <> 1 and " valor " > 0 "
#define QUARV_SINTEGRA_NA_NOTA(marca, coluna) "case when C." marca " = 'S' then coalesce(C." coluna ", 0) else 0 end"

const char* const sqlRegistro54E =
    "select PE.CPF_CNPJ, M.MODELO, M.SERIE, C.NOTAFISCAL NUMERO, C.DATAENTRADA DATA, IT.CFOP, "
    "cast(IT.CST_ICMS as varchar(3)) CST, IT.ITEM, IT.PRODUTO, P.DESCRICAO, P.UNIDADE, "
    // In the product's unit, the one its record 75 names (an item of boxes
    // of 12 is twelve times its quantity, at a twelfth of its price).
    "cast(IT.QUANT * coalesce(nullif(IT.FATOR_UNIDADE, 0), 1) / coalesce(nullif(P.FATOR_UNIDADE, 0), 1) as double "
    "precision) QUANT, cast(IT.VALORUNIT * coalesce(nullif(P.FATOR_UNIDADE, 0), 1) / "
    "coalesce(nullif(IT.FATOR_UNIDADE, 0), 1) as double precision) VALOR_UNITARIO, "
    // The discount with the relieved ICMS the supplier deducted from the
    // price, as the note's total leaves it out.
    "cast(coalesce(IT.VDESCONTO, 0) + case when C.AD_DESON_ICMS_TNOTA = 'S' then coalesce(IT.VALOR_DESON_ICMS, 0) "
    "else 0 end as numeric(18,4)) DESCONTO, R.BASECALC_ICMS, R.BASECALC_ICMS_SUBST, "
    // The rate of the item's fiscal record, the note's (the entry item's own
    // is the credit the shop takes, empty when it takes none).
    "R.VALOR_IPI, cast(coalesce(R.ALIQUOTA, 0) as numeric(9,4)) ICMS, cast(coalesce(IT.IPI, 0) as numeric(9,4)) IPI, "
    "cast(P.NCM as varchar(8)) NCM "
    "from ITCOMPRA IT join PRODUTOS P on P.CODIGO = IT.PRODUTO join COMPRAS C on C.NUMPEDIDO = IT.NUMPEDIDO "
    // The supplier as its record 50 has it: one the file cannot declare
    // stops it there, its items never left out.
    "left join PESSOAS PE on PE.CODIGO = C.FORNECEDOR join SINTEGRA_R50M M on M.ID_R50M = C.ID_R50M "
    "join SINTEGRA_R54 R on R.ID_R54 = IT.ID_R54 "
    "where C.DATAENTRADA between :DATAINI and :DATAFIN and M.MODELO in " QUARV_SINTEGRA_MODELOS_54 " "
    "and C.TIPO in ('CP', 'CM', 'RD', 'CC', 'EC', 'ET', 'RR', 'DV', 'BB') "
    "and C.TIPO_NOTA_FISCAL = 1 and C.NOTAFISCAL > 0 and M.SITUACAO <> 1 "
    "union "
    "select PE.CPF_CNPJ, M.MODELO, M.SERIE, T.NOTAFISCAL NUMERO, T.DATA_ENTRADA_SAIDA DATA, IT.CFOP, "
    "cast(IT.CST_ICMS as varchar(3)) CST, IT.ITEM, IT.PRODUTO, P.DESCRICAO, P.UNIDADE, "
    "cast(IT.QUANT as double precision) QUANT, cast(IT.PCUSTO as double precision) VALOR_UNITARIO, "
    "cast(0 as numeric(18,4)) DESCONTO, R.BASECALC_ICMS, R.BASECALC_ICMS_SUBST, R.VALOR_IPI, "
    "cast(coalesce(IT.ICMS, 0) as numeric(9,4)) ICMS, cast(coalesce(IT.IPI, 0) as numeric(9,4)) IPI, "
    "cast(P.NCM as varchar(8)) NCM "
    "from ITTRANSF IT join PRODUTOS P on P.CODIGO = IT.PRODUTO join TRANSFERENCIA T on T.NUMERO = IT.NUMERO "
    "left join PESSOAS PE on PE.CODIGO = T.PESSOA join SINTEGRA_R50M M on M.ID_R50M = T.ID_R50M "
    "join SINTEGRA_R54 R on R.ID_R54 = IT.ID_R54 "
    "where T.DATA_ENTRADA_SAIDA between :DATAINI and :DATAFIN and M.MODELO in " QUARV_SINTEGRA_MODELOS_54 " "
    "and T.TIPO = 'E' and T.NOTAFISCAL > 0 and M.SITUACAO <> 1 "
    "union " QUARV_SINTEGRA_DESPESA_ENTRADA("991", QUARV_SINTEGRA_NA_NOTA("AD_FRT_TNOTA", "FRETE"))
    "union " QUARV_SINTEGRA_DESPESA_ENTRADA("992", QUARV_SINTEGRA_NA_NOTA("AD_SEG_TNOTA", "SEGURO"))
    "union " QUARV_SINTEGRA_DESPESA_ENTRADA("999", "(" QUARV_SINTEGRA_NA_NOTA("AD_OUT_TNOTA", "OUTROS") " + "
                                                   QUARV_SINTEGRA_NA_NOTA("AD_DSP_TNOTA", "DESPESAS") ")")
    "order by 5, 4, 8";
#undef QUARV_SINTEGRA_NA_NOTA
#undef QUARV_SINTEGRA_DESPESA_ENTRADA

// The CT-e the company issued (records 70), authorised or cancelled, each
// by its service taker: the sender (0), the shipper (1), the receiver (2),
// the recipient (3) or another (4).
const std::string sqlRegistro70S =
    "select " + sped::TomadorDoConhecimento("CPFCNPJ") + " CPF_CNPJ, " + sped::TomadorDoConhecimento("IE") +
    " RG_IE, " + sped::TomadorDoConhecimento("UF") + " UF, CT.MODELO, CT.SERIE, CT.NUMERO, CT.SITUACAO, CT.TOMADOR, "
    "cast(CT.EMISSAO as date) DATA, CT.CFOP, CT.ICMS_CST, cast(CT.PRESTACAO_VALOR as numeric(18,2)) VALOR_TOTAL, "
    "cast(CT.ICMS_BC as numeric(18,2)) BASECALC_ICMS, cast(CT.ICMS_VALOR as numeric(18,2)) VALOR_ICMS, " +
    sped::TomadorDoConhecimento("CODIGO") + " COD_PART, " + sped::TomadorDoConhecimento("NOME") + " NOME_PART "
    "from CONHECIMENTO CT where cast(CT.EMISSAO as date) between :DATAINI and :DATAFIN and CT.SITUACAO in (0, 1) "
    "order by 9, 6";

// The ICMS-ST of the entries (records 53), per CFOP of their fiscal lines.
const char* const sqlRegistro53E =
    "select PE.CPF_CNPJ, PE.RG_IE, CI.UF, M.MODELO, M.SERIE, M.SITUACAO, C.DATAENTRADA DATA, C.NOTAFISCAL NUMERO, "
    "D.CFOP, cast(sum(D.BASECALC_ICMS_ST) as numeric(18,2)) BASECALC_ICMS_ST, "
    "cast(sum(D.VALOR_ICMS_ST) as numeric(18,2)) VALOR_ICMS_ST, PE.CODIGO COD_PART, "
    "PE.NOME_RAZAOSOCIAL NOME_PART "
    "from SINTEGRA_R50D D join SINTEGRA_R50M M on M.ID_R50M = D.ID_R50M "
    "join COMPRAS C on C.ID_R50M = M.ID_R50M "
    "left join FORNECEDORES F on F.CODIGO = C.FORNECEDOR left join PESSOAS PE on PE.CODIGO = F.CODIGO "
    "left join ENDERECOS EN on EN.ID = PE.ENDERECO left join CIDADES CI on CI.CODIGO = EN.CIDADE "
    "where C.DATAENTRADA between :DATAINI and :DATAFIN and M.MODELO in " QUARV_SINTEGRA_MODELOS_50 " "
    "and C.TIPO <> 'PC' and C.TIPO_NOTA_FISCAL = 1 and C.NOTAFISCAL > 0 and M.SITUACAO <> 1 and coalesce(D.VALOR_ICMS_ST, 0) > 0 "
    "group by PE.CPF_CNPJ, PE.RG_IE, CI.UF, M.MODELO, M.SERIE, M.SITUACAO, C.DATAENTRADA, C.NOTAFISCAL, D.CFOP, "
    "PE.CODIGO, PE.NOME_RAZAOSOCIAL "
    "order by 7, 8, 9";

// The items of the issued notes and, per note, its freight (991), insurance
// (992) and other expenses (999) as items of their own.
#define QUARV_SINTEGRA_DESPESA(item, coluna)                                                               \
    "select N.CPFCNPJ_DESTINATARIO, N.MODELO, N.SERIE, N.NUMERO, N.DATAEMISSAO, 0, cast('' as varchar(3)), " \
    item ", cast('' as varchar(16)), cast('' as varchar(120)), cast('' as varchar(6)), "                    \
    "cast(1 as double precision), cast(N." coluna " as numeric(18,4)), cast(N." coluna                        \
    " as numeric(18,4)), cast(0 as numeric(18,4)), cast(0 as numeric(18,4)), cast(0 as numeric(18,4)), "    \
    "cast(0 as numeric(18,2)), cast(0 as numeric(9,4)), cast('' as varchar(8)) "                             \
    "from NOTASFISCAIS N where N.DATAEMISSAO between :DATAINI and :DATAFIN and N.TIPO in ('S', 'E') and N.MODELO in " \
    QUARV_SINTEGRA_MODELOS_54 " and N.SITUACAO = 0 and N." coluna                                            \
    " > 0 "

const char* const sqlRegistro54S =
    "select N.CPFCNPJ_DESTINATARIO, N.MODELO, N.SERIE, N.NUMERO, N.DATAEMISSAO, I.CFOP, "
    "cast(I.ICMS_CST as varchar(3)) CST, I.ITEM, cast(I.COD_ITEM as varchar(16)) COD_ITEM, "
    "cast(I.DESCRICAO as varchar(120)) DESCRICAO, cast(I.UNIDADE as varchar(6)) UNIDADE, "
    "cast(I.QUANTIDADE as double precision) QUANTIDADE, cast(I.VALOR_UNITARIO as numeric(18,4)) VALOR_UNITARIO, "
    "cast(I.VALOR_TOTAL as numeric(18,4)) VALOR_TOTAL, cast(coalesce(I.VALOR_DESCONTO, 0) as numeric(18,4)) "
    "VALOR_DESCONTO, cast(coalesce(I.ICMS_BASECALC, 0) as numeric(18,4)) ICMS_BASECALC, "
    "cast(coalesce(I.ICMS_BASECALC_ST, 0) as numeric(18,4)) ICMS_BASECALC_ST, "
    // With the IPI a return gives back to its supplier.
    "cast(coalesce(I.IPI_BASECALC, 0) * coalesce(I.IPI, 0) / 100 as numeric(18,2)) + "
    "coalesce(I.VALOR_IPI_DEVOLUCAO, 0) VALOR_IPI, "
    "cast(coalesce(I.ICMS, 0) as numeric(9,4)) ICMS, cast(P.NCM as varchar(8)) NCM "
    "from ITENS_NOTAFISCAL I join NOTASFISCAIS N on N.ID_NOTAFISCAL = I.ID_NOTAFISCAL "
    "left join PRODUTOS P on P.CODIGO = I.COD_ITEM "
    "where N.DATAEMISSAO between :DATAINI and :DATAFIN and N.TIPO in ('S', 'E') and N.MODELO in " QUARV_SINTEGRA_MODELOS_54 " "
    "and N.SITUACAO = 0 "
    "union " QUARV_SINTEGRA_DESPESA("991", "VALOR_FRETE") "union " QUARV_SINTEGRA_DESPESA("992", "VALOR_SEGURO")
    "union " QUARV_SINTEGRA_DESPESA("999", "DESPESAS_ACESSORIAS") "order by 5, 4, 8";
#undef QUARV_SINTEGRA_DESPESA
#undef QUARV_SINTEGRA_MODELOS_50
#undef QUARV_SINTEGRA_MODELOS_54
#undef QUARV_SINTEGRA_MODELOS_70

// The fields of a reading by name, looked up once.
struct TCampos {
    db::TIBSQL& q;
    std::string Texto(const char* c) const {
        db::TField* f = q.FieldByName(c);
        return f->IsNull() ? std::string() : f->AsString();
    }
    Currency Moeda(const char* c) const {
        db::TField* f = q.FieldByName(c);
        return f->IsNull() ? Currency() : f->AsCurrency();
    }
    double Numero(const char* c) const {
        db::TField* f = q.FieldByName(c);
        return f->IsNull() ? 0.0 : f->AsFloat();
    }
    int Inteiro(const char* c) const {
        db::TField* f = q.FieldByName(c);
        return f->IsNull() ? 0 : f->AsInteger();
    }
    TDateTime Data(const char* c) const { return q.FieldByName(c)->AsDateTime(); }
    // The ICMS situation's "N" (0), "S" (1) or nothing.
    const char* Situacao(const char* c) const {
        db::TField* f = q.FieldByName(c);
        if (f->IsNull()) return nullptr;
        const int s = f->AsInteger();
        return s == 0 ? "N" : s == 1 ? "S" : nullptr;
    }
    // An issued note's situation in the layout's codes: "N" authorised, "S"
    // cancelled, "4" its number voided, "2" denied.
    std::string SituacaoNota(const char* c) const {
        static const char* const codigos[] = {"N", "S", "4", "2"};
        const int s = Inteiro(c);
        if (s < 0 || s > 3) throw EDeclaracao("Nota fiscal " + Texto("NUMERO") + " de situação " + std::to_string(s));
        return codigos[s];
    }
};

// A document's number as the layout's six positions hold it: a number of more
// digits by its last six.
std::string SeisDigitos(const std::string& Numero) {
    const std::string n = Trim(Numero);
    return n.size() > 6 ? n.substr(n.size() - 6) : n;
}

// Record 70's series (one position) and sub-series (two) are read as one
// text of three, as record 50 writes its series: a series of up to three
// characters fills them from the left, a longer one stops the file.
template <class R>
void SerieDoTransporte(R& r, const std::string& Serie, const std::string& Numero) {
    const std::string serie = Trim(Serie);
    if (serie.size() > 3)
        throw EDeclaracao("Conhecimento de transporte " + Trim(Numero) + ": série '" + serie +
                          "' de mais de três caracteres");
    r.SetSerie(serie.substr(0, std::min<size_t>(serie.size(), 1)));
    r.SetSubSerie(serie.size() > 1 ? serie.substr(1) : std::string());
}

std::string OuIsento(const std::string& IE) { return Trim(IE).empty() ? std::string("ISENTO") : IE; }

// The holder or owner record 74 names, by the person's code (CODIGO).
const char* const SQLPossuidor74 =
    "select P.CODIGO COD_PART, P.NOME_RAZAOSOCIAL NOME_PART, P.CPF_CNPJ, P.RG_IE, CI.UF from PESSOAS P left join "
    "ENDERECOS E on E.ID = P.ENDERECO left join CIDADES CI on CI.CODIGO = E.CIDADE where P.CODIGO = :CODIGO";

// Whose goods record 74 declares and where (Posse as block H's IND_PROP):
// "1" the company's own in its hands, no other party; "2" its own held by
// Pessoa, "3" Pessoa's held by the company, that party declared through the
// files' one refusal (Onde names the line).
template <class R>
void PosseDoRegistro74(R& r, int Posse, int Pessoa, const std::string& Onde, const std::string& UF, db::TIBSQL& q) {
    if (Posse == 0) {
        r.SetCodigoPosse_MI("1");
        r.SetCNPJ_PP(std::string(14, '0'));
        r.SetIE_PP("");
        r.SetUF_PP(UF);
        return;
    }
    q.Close();
    q.ParamByName("CODIGO")->SetAsInteger(Pessoa);
    q.ExecQuery();
    const TCampos c{q};
    const bool achada = !q.Eof();
    const std::string documento = DocumentoDoParticipante(
        {achada ? c.Texto("COD_PART") : std::to_string(Pessoa), achada ? c.Texto("NOME_PART") : std::string(),
         achada ? c.Texto("CPF_CNPJ") : std::string(), {}, {}, achada ? Trim(c.Texto("UF")) : std::string(), Onde},
        Registro74Sintegra);
    r.SetCodigoPosse_MI(Posse == 1 ? "2" : "3");
    r.SetCNPJ_PP(documento);
    r.SetIE_PP(OuIsento(c.Texto("RG_IE")));
    r.SetUF_PP(Trim(c.Texto("UF")));
    q.Close();
}
std::string Digitos(const std::string& Texto) { return ManterCaracteres(Texto, "0123456789"); }

// A record 54 as the stop names it: the document (model, series, number) and
// the item.
std::string Item54(const TCampos& c, int Item) {
    return "Nota fiscal " + Trim(c.Texto("NUMERO")) + " (modelo " + Trim(c.Texto("MODELO")) + ", série " +
           Trim(c.Texto("SERIE")) + "), item " + std::to_string(Item);
}

// Record 54's quantity holds three decimals: a quantity of four is written
// rounded to three, halves away from zero (never cut), and one that would
// be written as nothing while its item has a value stops the file naming it.
double Quantidade54(double Quantidade, Currency Valor, const TCampos& c, int Item) {
    const double q = SimpleRoundTo(Quantidade, -3);
    if (Item <= 990 && q == 0 && Quantidade != 0 && Valor != Currency())
        throw EDeclaracao(Item54(c, Item) + ": a quantidade " + FormatFloat("0.0000", Quantidade) +
                          " de valor " + FormatCurr("0.00", Valor) +
                          " não cabe nas três casas decimais do registro 54");
    return q;
}

// The layout's amounts hold cents. An amount stored with a fraction of a
// cent is no amount of the document (its fields are to the cent): cut or
// rounded, the file would disagree with it, so the file stops naming the
// item and the field.
Currency Centavos(Currency Valor, const std::string& Onde, const char* Campo) {
    if (Valor.Raw() % 100 != 0)
        throw EDeclaracao(Onde + ": " + Campo + " de " + FormatCurr("0.0000", Valor) +
                          " tem fração de centavo, e o registro só guarda centavos");
    return Valor;
}

// The party of a record 50, 53 or 70 through the files' one refusal: one
// without its state (no address, or an address without its city) or with a
// CNPJ of letters stops the file naming it and the document, never
// declared with a blank state nor under its digits alone. Its document as
// the record holds it.
std::string Participante(const TCampos& c, const TRegistroDoParticipante& Registro, const char* Documento,
                         const char* ColunaDocumento = "CPF_CNPJ", const char* ColunaUF = "UF") {
    return DocumentoDoParticipante({c.Texto("COD_PART"), c.Texto("NOME_PART"), c.Texto(ColunaDocumento), {}, {},
                                    c.Texto(ColunaUF),
                                    std::string(Documento) + " " + Trim(c.Texto("NUMERO")) + ", modelo " +
                                        Trim(c.Texto("MODELO")) + ", série " + Trim(c.Texto("SERIE"))},
                                   Registro);
}

// The document received of a record 50 or 53: its issuer, day and state,
// model, series, number and CFOP.
template <class R>
void DocumentoRecebido(R& r, const TCampos& c, const TRegistroDoParticipante& Registro) {
    r.SetCNPJ(Participante(c, Registro, "nota fiscal"));
    r.SetIE(OuIsento(c.Texto("RG_IE")));
    r.SetDataEmissaoRecebimento(c.Data("DATA"));
    r.SetUF(c.Texto("UF"));
    r.SetModelo(Trim(c.Texto("MODELO")));
    r.SetSerie(Trim(c.Texto("SERIE")));
    r.SetNumero(SeisDigitos(c.Texto("NUMERO")));
    r.SetCFOP(c.Texto("CFOP"));
}

// A record 75 due, kept until every 54 is written.
struct TProduto75 {
    std::string Codigo, Descricao, Unidade, NCM;
    Currency AliquotaIPI, AliquotaICMS;
};

// The products given a record 75 (letter case ignored) in the order met.
class TProdutos75 {
public:
    void Acrescentar(int Item, const std::string& Codigo, TProduto75 Produto) {
        if (Item > 990) return;
        if (!FCodigos.insert(UpperCase(Codigo)).second) return;
        Produto.Codigo = Codigo;
        FLista.push_back(std::move(Produto));
    }
    const std::vector<TProduto75>& Lista() const { return FLista; }

private:
    std::unordered_set<std::string> FCodigos;
    std::vector<TProduto75> FLista;
};

// The inventories SPED Fiscal's block H declares in the same month, valued as
// it values them: 31 December's in February, and the period's inventory the
// shop chose (dated the month's last day, or 31 December for an annual one
// outside February), each of its lines above zero a record 74 with its
// holder or owner, and each product its record 75.
void GravarInventarios(TDeclaracaoSintegra& d, TProdutos75& produtos, const TInventarioSintegra& Inventario,
                       TDateTime DataInicial, TDateTime DataFinal, db::TIBDatabase* Banco, db::TIBTransaction& tr,
                       const std::string& UF, std::unique_ptr<db::TIBSQL>& qyProduto75) {
    int ano, mes, dia;
    DecodeDate(DataInicial, ano, mes, dia);
    const bool fevereiro = mes == 2;
    const bool doPeriodo = Inventario.Gerar && (Inventario.Tipo == 0 || !fevereiro);
    if (!fevereiro && !doPeriodo) return;
    TDMSPED estoque(nullptr, Banco);
    estoque.SetDataInicial(DataInicial);
    estoque.SetDataFinal(DataFinal);
    estoque.SetGerarInventario(doPeriodo);
    estoque.SetTipoInventario(Inventario.Tipo);
    estoque.SetMotivoInventario(Inventario.Motivo);
    estoque.SetSelecaoInventario(Inventario.Selecao);
    estoque.SetItensInventario(Inventario.Itens);
    estoque.AtualizarInventario();
    const TDateTime anual = DataInventarioAnual(DataFinal);
    std::vector<std::pair<db::TClientDataSet*, TDateTime>> inventarios;
    if (fevereiro) inventarios.emplace_back(&estoque.RegistroH010_Balanco, anual);
    if (doPeriodo) inventarios.emplace_back(&estoque.RegistroH010_Periodo, Inventario.Tipo == 0 ? DataFinal : anual);
    auto qyPossuidor = std::make_unique<db::TIBSQL>(Banco ? Banco : GetBancoDados(), &tr);
    qyPossuidor->SQL().SetText(SQLPossuidor74);
    for (const auto& [tabela, data] : inventarios) {
        db::TClientDataSet& h = *tabela;
        // A period inventory of no value is not declared (block H leaves it out).
        Currency total;
        for (h.First(); !h.Eof(); h.Next()) total += h.FieldByName("TOTAL")->AsCurrency();
        if (tabela == &estoque.RegistroH010_Periodo && total <= Currency()) continue;
        for (h.First(); !h.Eof(); h.Next()) {
            if (h.FieldByName("ESTOQUE")->AsFloat() <= 0) continue;
            const std::string codigo = h.FieldByName("CODIGO")->AsString();
            TRegistro74 r = d.NovoRegistro74();
            r.SetDataInventario(data);
            r.SetCodigoProduto(codigo);
            r.SetQuantidade(h.FieldByName("ESTOQUE")->AsFloat());
            r.SetValorProduto(h.FieldByName("TOTAL")->AsCurrency());
            PosseDoRegistro74(r, h.FieldByName("POSSE")->AsInteger(), h.FieldByName("PESSOA")->AsInteger(),
                              "inventário de " + FormatDateTime("dd/mm/yyyy", data) + ", produto " + Trim(codigo), UF,
                              *qyPossuidor);
            r.Gravar();
            if (!qyProduto75) {
                qyProduto75 = std::make_unique<db::TIBSQL>(Banco ? Banco : GetBancoDados(), &tr);
                qyProduto75->SQL().SetText(
                    "select P.DESCRICAO, P.UNIDADE, cast(P.NCM as varchar(8)) NCM, cast(coalesce(P.IPI, 0) as "
                    "numeric(9,4)) IPI, cast(case when T.INCIDENCIA = '1' then coalesce(T.ALIQUOTA, 0) else 0 end "
                    "as numeric(9,4)) ICMS from PRODUTOS P left join PRODUTOS_TRIBUTACOES PT on (PT.PRODUTO = "
                    "P.CODIGO and PT.UF = :UF) left join TRIBUTACOES T on T.CODIGO = PT.TRIB_SAIDA where "
                    "P.CODIGO = :CODIGO");
            }
            db::TIBSQL& q = *qyProduto75;
            q.Close();
            q.ParamByName("UF")->SetAsString(UF);
            q.ParamByName("CODIGO")->SetAsString(codigo);
            q.ExecQuery();
            if (!q.Eof()) {
                const TCampos c{q};
                produtos.Acrescentar(0, codigo,
                                     {{}, c.Texto("DESCRICAO"), c.Texto("UNIDADE"), Trim(c.Texto("NCM")), c.Moeda("IPI"),
                                      c.Moeda("ICMS")});
            }
            q.Close();
        }
    }
}

}  // namespace

const char* sintegra::SQLRegistro50E() { return sqlRegistro50E; }
const char* sintegra::SQLRegistro50S() { return sqlRegistro50S.c_str(); }
const char* sintegra::SQLRegistro53E() { return sqlRegistro53E; }
const char* sintegra::SQLRegistro54E() { return sqlRegistro54E; }
const char* sintegra::SQLRegistro54S() { return sqlRegistro54S; }
const char* sintegra::SQLRegistro70E() { return sqlRegistro70E; }
const char* sintegra::SQLRegistro70S() { return sqlRegistro70S.c_str(); }

TDMSintegra::TDMSintegra(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : ui::TComponent(AOwner), FBanco(BancoDados) {
    if (FBanco) FParametros = std::make_unique<TParametros>(FBanco);
}

TDMSintegra::~TDMSintegra() = default;

TParametros& TDMSintegra::Parametros() { return FParametros ? *FParametros : quarv::Parametros(); }

db::TIBSQL& TDMSintegra::Consulta(std::unique_ptr<db::TIBSQL>& q, const char* SQL) {
    if (!trLocal) trLocal = NovaTransacao(FBanco);
    trLocal->EnsureStarted();
    if (!q) {
        q = std::make_unique<db::TIBSQL>(FBanco ? FBanco : GetBancoDados(), trLocal.get());
        q->SQL().SetText(SQL);
    }
    q->Close();
    q->ParamByName("DATAINI")->SetAsDateTime(DataInicial);
    q->ParamByName("DATAFIN")->SetAsDateTime(DataFinal);
    q->ExecQuery();
    return *q;
}

void TDMSintegra::Gerar() {
    struct TEncerrar {
        std::unique_ptr<db::TIBTransaction>& t;
        ~TEncerrar() {
            if (t) db::RollbackQuietly(*t);
        }
    } encerrar{trLocal};
    auto declaracao = TDeclaracaoSintegra::Create();
    TDeclaracaoSintegra& d = *declaracao;
    // The record being filled, for the error of a value that does not fit.
    const char* registro = "10";
    try {
        TParametros& p = Parametros();
        {
            TRegistro10 r = d.NovoRegistro10();
            r.SetCNPJ(p.GetCNPJCPF());
            r.SetIE(p.GetInscricaoEstadual());
            r.SetNomeContribuinte(p.GetRazaoSocial());
            r.SetMunicipio(p.GetCidade());
            r.SetUF(p.GetUF());
            r.SetFax(Digitos(p.GetFAX()));
            r.SetDataInicial(DataInicial);
            r.SetDataFinal(DataFinal);
            r.SetCod_Estrutura_Arquivo("3");
            r.SetCod_Natureza_Operacao(CodNaturezaOperacao);
            r.SetCod_Finalidade_Arquivo(CodFinalidadeArquivo);
            r.Gravar();
        }
        registro = "11";
        {
            TRegistro11 r = d.NovoRegistro11();
            r.SetLogradouro(p.GetLogradouro());
            r.SetNumero(Trim(p.GetNumero()));
            r.SetComplemento(p.GetComplemento());
            r.SetBairro(p.GetBairro());
            r.SetCEP(Digitos(p.GetCEP()));
            r.SetContato("NOME DO CONTATO");
            r.SetTelefone(Digitos(p.GetTelefone()));
            r.Gravar();
        }

        registro = "50";
        for (db::TIBSQL& q = Consulta(qyRegistro50E, sqlRegistro50E); !q.Eof(); q.Next()) {
            const TCampos c{q};
            TRegistro50 r = d.NovoRegistro50();
            DocumentoRecebido(r, c, Registro50Sintegra);
            r.SetEmitente(c.Texto("TNF"));
            // A cancelled document is declared by its identification alone:
            // every value zero, no record 53 or 54.
            const bool cancelado = c.Inteiro("SITUACAO") == 1;
            auto valor = [&](const char* coluna) { return cancelado ? Currency() : c.Moeda(coluna); };
            r.SetValor_Total(valor("VALOR_TOTAL"));
            r.SetB_ICMS(valor("BASECALC_ICMS"));
            r.SetValorICMS(valor("VALOR_ICMS"));
            r.SetIsentaNaoTributada(valor("ISENTA_NAOTRIBUTADA"));
            r.SetOutras(valor("OUTRAS"));
            r.SetAliquota(valor("ALIQUOTA"));
            if (const char* s = c.Situacao("SITUACAO")) r.SetSituacao(s);
            r.Gravar();
        }
        for (db::TIBSQL& q = Consulta(QyRegistro50S, sqlRegistro50S.c_str()); !q.Eof(); q.Next()) {
            const TCampos c{q};
            TRegistro50 r = d.NovoRegistro50();
            // A number voided (2) names no party: written as stored.
            r.SetCNPJ(c.Inteiro("SITUACAO") == 2 ? c.Texto("CPFCNPJ_DESTINATARIO")
                                                 : Participante(c, Registro50Sintegra, "nota fiscal",
                                                                "CPFCNPJ_DESTINATARIO", "UF_DESTINATARIO"));
            r.SetIE(OuIsento(c.Texto("IE_DESTINATARIO")));
            r.SetDataEmissaoRecebimento(c.Data("DATAEMISSAO"));
            r.SetUF(c.Texto("UF_DESTINATARIO"));
            r.SetModelo(Trim(c.Texto("MODELO")));
            r.SetSerie(c.Texto("SERIE"));
            r.SetNumero(SeisDigitos(c.Texto("NUMERO")));
            r.SetCFOP(c.Texto("CFOP"));
            r.SetEmitente("P");
            r.SetValor_Total(c.Moeda("VALOR_CONTABIL"));
            r.SetB_ICMS(c.Moeda("ICMS_BASECALC"));
            r.SetValorICMS(c.Moeda("VALOR_ICMS"));
            r.SetIsentaNaoTributada(c.Moeda("ISENTA_NAOTRIBUTADA"));
            r.SetOutras(c.Moeda("OUTRAS"));
            r.SetAliquota(c.Moeda("ICMS"));
            r.SetSituacao(c.SituacaoNota("SITUACAO"));
            r.Gravar();
        }

        registro = "53";
        // The ST of the entries (a third party's notes, "T"), then of the
        // company's own notes ("P").
        const std::tuple<std::unique_ptr<db::TIBSQL>*, const char*, const char*> st[] = {
            {&qyRegistro53E, sqlRegistro53E, "T"}, {&qyRegistro53S, sqlRegistro53S, "P"}};
        for (const auto& [consulta, sql, emitente] : st)
            for (db::TIBSQL& q = Consulta(*consulta, sql); !q.Eof(); q.Next()) {
                const TCampos c{q};
                TRegistro53 r = d.NovoRegistro53();
                DocumentoRecebido(r, c, Registro53Sintegra);
                r.SetEmitente(emitente);
                r.SetB_ICMS_ST(c.Moeda("BASECALC_ICMS_ST"));
                r.SetICMS_Retido(c.Moeda("VALOR_ICMS_ST"));
                // The note's freight, insurance and other expenses are its
                // items 991, 992 and 999.
                r.SetDespesasAcessorias(Currency());
                if (const char* s = c.Situacao("SITUACAO")) r.SetSituacao(s);
                r.Gravar();
            }

        registro = "54";
        TProdutos75 produtos;
        for (db::TIBSQL& q = Consulta(qyRegistro54E, sqlRegistro54E); !q.Eof(); q.Next()) {
            const TCampos c{q};
            // qyRegistro54ECalcFields: the unit value times the quantity, to
            // the cent with halves away from zero.
            const double quantidade = c.Numero("QUANT");
            const Currency total =
                RoundCurrHalfUp(Currency::FromDouble(c.Numero("VALOR_UNITARIO") * quantidade), 2);
            const int item = c.Inteiro("ITEM");
            TRegistro54 r = d.NovoRegistro54();
            r.SetCNPJ(c.Texto("CPF_CNPJ"));
            r.SetModelo(Trim(c.Texto("MODELO")));
            // The header's series is a fixed-size column: its padding is no data.
            r.SetSerie(TrimRight(c.Texto("SERIE")));
            r.SetNumero(SeisDigitos(c.Texto("NUMERO")));
            r.SetCFOP(c.Texto("CFOP"));
            r.SetCST(Trim(c.Texto("CST")));
            r.SetNumeroItem(std::to_string(item));
            r.SetCodigoProdutoServico(c.Texto("PRODUTO"));
            r.SetQuantidade(Quantidade54(quantidade, total, c, item));
            const std::string onde = Item54(c, item);
            r.SetValorProduto(total);
            r.SetValorDescontoAcessoria(Centavos(c.Moeda("DESCONTO"), onde, "desconto"));
            r.SetB_ICMS(Centavos(c.Moeda("BASECALC_ICMS"), onde, "base do ICMS"));
            r.SetB_ICMS_ST(Centavos(c.Moeda("BASECALC_ICMS_SUBST"), onde, "base do ICMS-ST"));
            r.SetValorIPI(Centavos(c.Moeda("VALOR_IPI"), onde, "valor do IPI"));
            r.SetAliquotaICMS(c.Moeda("ICMS"));
            r.Gravar();
            produtos.Acrescentar(item, c.Texto("PRODUTO"),
                                 {{}, c.Texto("DESCRICAO"), c.Texto("UNIDADE"), Trim(c.Texto("NCM")), c.Moeda("IPI"),
                                  c.Moeda("ICMS")});
        }
        for (db::TIBSQL& q = Consulta(QyRegistro54S, sqlRegistro54S); !q.Eof(); q.Next()) {
            const TCampos c{q};
            const int item = c.Inteiro("ITEM");
            TRegistro54 r = d.NovoRegistro54();
            r.SetCNPJ(c.Texto("CPFCNPJ_DESTINATARIO"));
            r.SetModelo(Trim(c.Texto("MODELO")));
            r.SetSerie(c.Texto("SERIE"));
            r.SetNumero(SeisDigitos(c.Texto("NUMERO")));
            r.SetCFOP(c.Texto("CFOP"));
            r.SetCST(Trim(c.Texto("CST")));
            r.SetNumeroItem(std::to_string(item));
            r.SetCodigoProdutoServico(c.Texto("COD_ITEM"));
            const std::string onde = Item54(c, item);
            const Currency total = Centavos(c.Moeda("VALOR_TOTAL"), onde, "valor do produto");
            r.SetQuantidade(Quantidade54(c.Numero("QUANTIDADE"), total, c, item));
            r.SetValorProduto(total);
            r.SetValorDescontoAcessoria(Centavos(c.Moeda("VALOR_DESCONTO"), onde, "desconto"));
            r.SetB_ICMS(Centavos(c.Moeda("ICMS_BASECALC"), onde, "base do ICMS"));
            r.SetB_ICMS_ST(Centavos(c.Moeda("ICMS_BASECALC_ST"), onde, "base do ICMS-ST"));
            r.SetValorIPI(Centavos(c.Moeda("VALOR_IPI"), onde, "valor do IPI"));
            r.SetAliquotaICMS(c.Moeda("ICMS"));
            r.Gravar();
            produtos.Acrescentar(item, c.Texto("COD_ITEM"),
                                 {{}, c.Texto("DESCRICAO"), c.Texto("UNIDADE"), Trim(c.Texto("NCM")), Currency(),
                                  c.Moeda("ICMS")});
        }

        registro = "70";
        for (db::TIBSQL& q = Consulta(qyRegistro70E, sqlRegistro70E); !q.Eof(); q.Next()) {
            const TCampos c{q};
            const std::string serie = Trim(c.Texto("SERIE"));
            TRegistro70 r = d.NovoRegistro70();
            r.SetCNPJ(Participante(c, Registro70Sintegra, "conhecimento de transporte"));
            r.SetIE(OuIsento(c.Texto("RG_IE")));
            r.SetDataEmissaoUtilizacao(c.Data("DATA"));
            r.SetUF(c.Texto("UF"));
            r.SetModelo(Trim(c.Texto("MODELO")));
            SerieDoTransporte(r, serie, c.Texto("NUMERO"));
            r.SetNumero(SeisDigitos(c.Texto("NUMERO")));
            r.SetCFOP(c.Texto("CFOP"));
            r.SetValorTotalDocFiscal(c.Moeda("VALOR_TOTAL"));
            r.SetB_ICMS(c.Moeda("BASECALC_ICMS"));
            r.SetValorICMS(c.Moeda("VALOR_ICMS"));
            r.SetIsentaNaoTributada(c.Moeda("ISENTA_NAOTRIBUTADA"));
            r.SetOutras(c.Moeda("OUTRAS"));
            // Bought by the company, which pays the freight of its goods: FOB.
            r.SetCIF_FOB("2");
            if (const char* s = c.Situacao("SITUACAO")) r.SetSituacao(s);
            r.Gravar();
        }

        for (db::TIBSQL& q = Consulta(qyRegistro70S, sqlRegistro70S.c_str()); !q.Eof(); q.Next()) {
            const TCampos c{q};
            const bool cancelado = c.Inteiro("SITUACAO") == 1;
            auto valor = [&](const char* coluna) { return cancelado ? Currency() : c.Moeda(coluna); };
            const Currency total = valor("VALOR_TOTAL"), base = valor("BASECALC_ICMS");
            const std::string cst = Trim(c.Texto("ICMS_CST"));
            const bool isento = cst == "40" || cst == "41" || cst == "51";
            TRegistro70 r = d.NovoRegistro70();
            r.SetCNPJ(Participante(c, Registro70Sintegra, "conhecimento de transporte"));
            r.SetIE(OuIsento(c.Texto("RG_IE")));
            r.SetDataEmissaoUtilizacao(c.Data("DATA"));
            r.SetUF(Trim(c.Texto("UF")));
            r.SetModelo(Trim(c.Texto("MODELO")));
            SerieDoTransporte(r, c.Texto("SERIE"), c.Texto("NUMERO"));
            r.SetNumero(SeisDigitos(c.Texto("NUMERO")));
            r.SetCFOP(c.Texto("CFOP"));
            r.SetValorTotalDocFiscal(total);
            r.SetB_ICMS(base);
            r.SetValorICMS(valor("VALOR_ICMS"));
            const Currency semBase = total > base ? total - base : Currency();
            r.SetIsentaNaoTributada(isento ? semBase : Currency());
            r.SetOutras(isento ? Currency() : semBase);
            // Issued by the company: the freight paid by the sender (CIF),
            // by the recipient (FOB) or by another.
            const int tomador = c.Inteiro("TOMADOR");
            r.SetCIF_FOB(tomador == 0 ? "1" : tomador == 3 ? "2" : "0");
            r.SetSituacao(cancelado ? "S" : "N");
            r.Gravar();
        }

        // The inventories of the month, each line a record 74.
        registro = "74";
        GravarInventarios(d, produtos, Inventario, DataInicial, DataFinal, FBanco, *trLocal, p.GetUF(), qyProduto75);

        registro = "75";
        for (const TProduto75& p75 : produtos.Lista()) {
            TRegistro75 r = d.NovoRegistro75();
            r.SetDataInicial(DataInicial);
            r.SetDataFinal(DataFinal);
            r.SetCodProdutoServico(p75.Codigo);
            r.SetCodigoNCM(p75.NCM);
            r.SetDescricao(p75.Descricao);
            r.SetUM_Comercializacao(p75.Unidade);
            r.SetAliquotaIPI(p75.AliquotaIPI);
            r.SetAliquotaICMS(p75.AliquotaICMS);
            r.SetReducao_B_ICMS("0");
            r.SetB_ICMS_ST(Currency());
            r.Gravar();
        }
        registro = "90";
        d.GravarRegistro90();
    } catch (const EDeclaracao& e) {
        if (StartsStr("Registro tipo", e.Message())) throw;
        throw EDeclaracao("Registro tipo '" + std::string(registro) + "'\r" + e.Message());
    }
    trLocal->Rollback();
    d.SalvarArquivo(NomeArquivo);
}

}  // namespace quarv
