// Block D: the transport services bought (written with the other bills) and
// the CT-e the company issued (D100 with D101 and D190), their ICMS among the
// file's debits.
#include <string>

#include "business/declarations/DadosSPED.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "business/declarations/SelecoesSPED.h"
#include "business/declarations/TiposSPEDFiscal.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Strings.h"
#include "registers/CidadesDados.h"

using namespace rtl;
using namespace quarv::spedfiscal;
using quarv::sped::SeHouver;

namespace quarv {

// Writes the purchase side through GerarRegistrosD100Compras, then walks the period's CONHECIMENTO
// rows in ID order, giving a valid CT-e its D100, a D101 when it carries interstate shares or FCP,
// and one D190. A cancelled CT-e leaves a reduced D100 and nothing else. The ICMS of the valid
// ones is added to TotalDebitosICMS or TotalCreditosICMS, members that GerarRegistrosE100 declares
// in E110, so this has to run before block E is generated.
void TDMSPED::GerarRegistrosD100(TDeclaracaoSPED& Declaracao) {
    using sped::Moeda;
    using sped::Numero;
    using sped::Texto;
    using sped::TextoAparado;
    GerarRegistrosD100Compras(Declaracao);
    Progredir("Processando registros D100: Conhecimentos de Transportes", 0);
    // The participant is the service taker (the one the CT-e bills).
    auto ctes = Consulta(
        "select " + sped::TomadorDoConhecimento("CODIGO") + " PARTICIPANTE, CT.CHAVE_CTE_COMPLEMENTADO, "
        "CT.CHAVE_CTE_ANULADO, CT.CHAVE_CTE_SUBSTITUIDO, CT.MODELO, CT.SERIE, CT.NUMERO, CT.SITUACAO, CT.CTE_CHAVE, CT.CTE_FINALIDADE, "
        "CT.TOMADOR, "
        "CT.EMISSAO, CT.CFOP, CT.PRESTACAO_VALOR, CT.PRESTACAO_VALOR_RECEBER, CT.ICMS_CST, CT.ICMS, CT.ICMS_BC, "
        "CT.ICMS_VALOR, CT.VALOR_FCP, CT.VALOR_ICMS_UF_DEST, CT.VALOR_ICMS_UF_REM, CT.CIDADE_INICIO, CT.UF_INICIO, "
        "CT.CIDADE_TERMINO, CT.UF_TERMINO from CONHECIMENTO CT where cast(CT.EMISSAO as DATE) between :DATA_INICIAL "
        "and :DATA_FINAL and CT.SITUACAO in (0, 1) order by CT.ID");
    ctes->ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial);
    ctes->ParamByName("DATA_FINAL")->SetAsDate(FDataFinal);
    ctes->ExecQuery();
    if (FProgresso) Progredir("Processando registros D100: Conhecimentos de Transportes", ctes->RecordCount());
    for (; !ctes->Eof(); ctes->Next()) {
        db::TIBSQL& c = *ctes;
        // The query admits SITUACAO 0 and 1, so non-zero here means 1.
        const bool cancelado = c.FieldByName("SITUACAO")->AsInteger() != 0;
        const Currency prestacao = Moeda(c, "PRESTACAO_VALOR");
        // FCampoValorCTe picks the amount declared as the document's total: 0 takes the service
        // value, 1 the amount receivable. With another setting the value fields of D100 and D190
        // are not set and the untaxed part is worked out from zero.
        const bool valorConhecido = FCampoValorCTe == 0 || FCampoValorCTe == 1;
        // With a service of 1,000.00 and 950.00 receivable, setting 1 declares a total of 950.00,
        // a discount of 50.00 and services of 1,000.00; setting 0 declares 1,000.00, no discount
        // and 1,000.00.
        const Currency total = FCampoValorCTe == 1 ? Moeda(c, "PRESTACAO_VALOR_RECEBER") : prestacao;
        const Currency base = Moeda(c, "ICMS_BC"), icms = Moeda(c, "ICMS_VALOR");
        const int cfop = c.FieldByName("CFOP")->AsInteger();
        auto r = Declaracao.RegistroD100();
        r.SetTipo("D100");
        r.SetOperacao("1");
        r.SetEmissao("0");
        SeHouver(r, &TRegistroD100::SetCodParticipante, Texto(c, "PARTICIPANTE"));
        r.SetModelo(Trim(Texto(c, "MODELO")));
        // A complementary CT-e is a complementary document (06), and it,
        // a cancelling one and a substitute name the CT-e they refer to.
        const int finalidade = c.FieldByName("CTE_FINALIDADE")->IsNull() ? 0 : c.FieldByName("CTE_FINALIDADE")->AsInteger();
        // Cancellation is tested first, so a cancelled complementary CT-e goes out as 02 and not
        // as 06.
        r.SetSituacao(cancelado ? "02" : finalidade == 1 ? "06" : "00");
        r.SetSerie(Trim(Texto(c, "SERIE")));
        r.SetSubserie("");
        SeHouver(r, &TRegistroD100::SetNumero, Texto(c, "NUMERO"));
        r.SetChaveCTe(Trim(Texto(c, "CTE_CHAVE")));
        if (!c.FieldByName("EMISSAO")->IsNull()) {
            r.SetDataEmissao(c.FieldByName("EMISSAO")->AsDateTime());
            r.SetDataAquisicaoPrestacao(c.FieldByName("EMISSAO")->AsDateTime());
        }
        SeHouver(r, &TRegistroD100::SetTipoCTe, Texto(c, "CTE_FINALIDADE"));
        r.SetChaveCTe_Referencia(finalidade == 1   ? TextoAparado(c, "CHAVE_CTE_COMPLEMENTADO")
                                 : finalidade == 2 ? TextoAparado(c, "CHAVE_CTE_ANULADO")
                                 : finalidade == 3 ? TextoAparado(c, "CHAVE_CTE_SUBSTITUIDO")
                                                   : std::string());
        if (valorConhecido) {
            r.SetValorTotal(total);
            r.SetValorDesconto(FCampoValorCTe == 1 ? prestacao - total : Currency());
            r.SetValorServicos(prestacao);
        }
        // Who contracted the freight is the CT-e's taker: the sender (CIF,
        // 0), the recipient (FOB, 1) or another party (2), as record 70
        // of Sintegra says of the same CT-e.
        const int tomador = c.FieldByName("TOMADOR")->IsNull() ? 3 : c.FieldByName("TOMADOR")->AsInteger();
        // A null TOMADOR was read as 3 and so gives "1"; values other than 0 and 3 fall to "2".
        r.SetTipoFrete(tomador == 0 ? "0" : tomador == 3 ? "1" : "2");
        r.SetBaseCalcICMS(base);
        r.SetValorICMS(icms);
        // What the base does not cover: a total of 1,000.00 with a base of 800.00 gives 200.00. A
        // base above the total, such as 1,000.00 against 950.00, would give -50.00 and is written
        // as zero.
        const Currency naoTributado = (valorConhecido ? total : Currency()) - base;
        r.SetValorNT(naoTributado >= Currency() ? naoTributado : Currency());
        r.SetInfComplementar("");
        r.SetCodConta(ContaContabilItem("", cfop, "S", "D100"));
        SeHouver(r, &TRegistroD100::SetCodMunOrigem,
                 IBGEPaisPorNome(Texto(c, "CIDADE_INICIO"), Trim(Texto(c, "UF_INICIO")), FBanco));
        SeHouver(r, &TRegistroD100::SetCodMunDestino,
                 IBGEPaisPorNome(Texto(c, "CIDADE_TERMINO"), Trim(Texto(c, "UF_TERMINO")), FBanco));
        if (cancelado) {
            // The fields are cleared by their position after the setters above have run and just
            // before saving; a setter placed after this call would bring its value back into the
            // cancelled record.
            r.LimparCampos({4, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25});
            r.Gravar();
            // The continue skips the Avancar at the end of the loop, so the progress step is taken
            // here.
            Avancar();
            continue;
        }
        r.Gravar();
        if (Moeda(c, "VALOR_FCP") > Currency() || Moeda(c, "VALOR_ICMS_UF_DEST") > Currency() ||
            Moeda(c, "VALOR_ICMS_UF_REM") > Currency()) {
            auto d = Declaracao.RegistroD101();
            d.SetTipo("D101");
            d.SetValorFCP(Moeda(c, "VALOR_FCP"));
            d.SetValorICMSUFDest(Moeda(c, "VALOR_ICMS_UF_DEST"));
            d.SetValorICMSUFRem(Moeda(c, "VALOR_ICMS_UF_REM"));
            d.Gravar();
        }
        std::string cst = Trim(Texto(c, "ICMS_CST"));
        // These three codes are declared as 90, and the "0" put in front below completes the three
        // characters: "00" becomes "000" and "SN" becomes "090".
        if (cst == "91" || cst == "92" || cst == "SN") cst = "90";
        auto d = Declaracao.RegistroD190();
        d.SetTipo("D190");
        d.SetCST("0" + cst);
        d.SetCFOP(std::to_string(cfop));
        d.SetAliquota(Currency::FromDouble(Numero(c, "ICMS")));
        if (valorConhecido) d.SetValor(total);
        d.SetBaseCalcICMS(base);
        d.SetValorICMS(icms);
        // Same formula and floor as the D100 value, so the two registers agree on the untaxed
        // amount.
        const Currency semBase = (valorConhecido ? total : Currency()) - base;
        d.SetValorNaoTributado(semBase >= Currency() ? semBase : Currency());
        d.SetObsFiscal("");
        d.Gravar();
        // The sign of the CFOP's direction picks the total; zero leaves both untouched. These sums
        // must match the ICMS written in the registers, because E110 is built from them and not
        // from the stored assessment.
        const int sentido = sped::SentidoICMS(cfop);
        if (sentido > 0) TotalDebitosICMS += icms;
        else if (sentido < 0) TotalCreditosICMS += icms;
        Avancar();
    }
}

}  // namespace quarv
