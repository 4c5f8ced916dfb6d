/*
 * Lists the payments of a sale that call for a refund and words the instruction for each. One
 * union query gathers the PIX rows, the TEF rows and the note's own card rows, marking each with a
 * letter that becomes the payment's type. The text function takes one such payment and chooses the
 * wording by that type, so its caller supplies only the place of the refund. Neither function
 * writes to the database.
 */
#include "business/invoices/issuing/PagamentosEstorno.h"

#include "common/TransacaoPropria.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

std::vector<TPagamentoAEstornar> PagamentosAEstornarVenda(db::TIBDatabase* bd, int Venda, int IDNotaFiscal) {
    return NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        // The branches must not name one payment twice, since union all keeps duplicates. A null
        // PIX_SITUACAO counts as 0 in the second branch, because null not in (2, 6) is unknown and
        // would drop the row. In the last branch the test for an empty PIX_E2E matters: every text
        // starts with an empty one, so a sale row without E2E would otherwise hide all the note's
        // cards.
        q.SQL().SetText(
            "select 'P', VA.VALOR_RECEBIDO, VA.PIX_E2E from VENDA_AVISTA VA\n"
            "where VA.NUMERO = :VENDA and VA.PIX_SITUACAO in (2, 6)\n"
            "union all\n"
            // The terminal's approval: the TEF may answer without the
            // acquirer's CNPJ, the card is no less paid.
            "select iif(FP.TIPO_NFCE = '17', 'T', 'C'), VA.VALOR_RECEBIDO, VA.NUMERO_AUTORIZACAO\n"
            "from VENDA_AVISTA VA inner join FORMA_PAGAMENTO FP on (FP.CODIGO = VA.FORMA_PAGAMENTO)\n"
            "where VA.NUMERO = :VENDA and coalesce(FP.TEF, 0) <> 0 and coalesce(VA.PIX_SITUACAO, 0) not in (2, 6)\n"
            "and coalesce(trim(VA.NUMERO_AUTORIZACAO), '') <> ''\n"
            "union all\n"
            "select iif(NP.FORMA_PAGAMENTO = '17', 'T', 'C'), NP.VALOR, NP.CODIGO_AUTORIZACAO_CARTAO\n"
            "from NF_PAGAMENTOS NP where NP.ID_NOTAFISCAL = :ID_NOTAFISCAL and NP.FORMA_PAGAMENTO in ('03', '04', "
            "'17')\n"
            "and coalesce(trim(NP.CNPJ_OPERADORA_CARTAO), '') <> '' and coalesce(trim(NP.CODIGO_AUTORIZACAO_CARTAO), "
            "'') <> ''\n"
            // A PIX of the PSP and a TEF row are already named by their sale row.
            "and not exists (select 1 from VENDA_AVISTA VA where VA.NUMERO = :VENDA and ((coalesce(VA.PIX_E2E, '') "
            "<> '' and NP.CODIGO_AUTORIZACAO_CARTAO starting with VA.PIX_E2E) or (coalesce(trim(VA.NUMERO_AUTORIZACAO), "
            "'') <> '' and trim(NP.CODIGO_AUTORIZACAO_CARTAO) = trim(VA.NUMERO_AUTORIZACAO) and exists (select 1 from "
            "FORMA_PAGAMENTO FP where FP.CODIGO = VA.FORMA_PAGAMENTO and coalesce(FP.TEF, 0) <> 0))))");
        q.ParamByName("VENDA")->SetAsInteger(Venda);
        q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(IDNotaFiscal);
        std::vector<TPagamentoAEstornar> r;
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            TPagamentoAEstornar p;
            const std::string tipo = q.Fields(0)->AsString();
            // 'T' stands for payment form '17' in both the second and third branches; 'C', or any
            // other letter, ends as Cartao.
            p.Tipo = tipo == "P" ? TPagamentoAEstornar::PIX
                     : tipo == "T" ? TPagamentoAEstornar::PIXTEF
                                   : TPagamentoAEstornar::Cartao;
            p.Valor = q.Fields(1)->AsCurrency();
            p.Identificacao = rtl::Trim(q.Fields(2)->AsString());
            r.push_back(std::move(p));
        }
        return r;
    });
}

std::string DescreverPagamentoAEstornar(const TPagamentoAEstornar& p, const std::string& OndePIX,
                                        const std::string& OndeTEF) {
    const std::string valor = rtl::FormatCurr(",0.00", p.Valor);
    switch (p.Tipo) {
    case TPagamentoAEstornar::PIX:
        return rtl::Format("PIX de R$ %s (E2E %s): estorne-o %s", {valor, p.Identificacao, OndePIX});
    case TPagamentoAEstornar::PIXTEF:
        return rtl::Format("PIX pelo TEF de R$ %s (autorização %s): estorne-o %s", {valor, p.Identificacao, OndeTEF});
    // The card text sits after the switch, so every path returns a text.
    case TPagamentoAEstornar::Cartao: break;
    }
    return rtl::Format("Cartão de R$ %s (autorização %s): cancele-o %s", {valor, p.Identificacao, OndeTEF});
}

}  // namespace quarv
