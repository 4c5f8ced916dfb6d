// Block C, the electricity, gas and water bills booked as purchases (models
// 06, 28 and 66): one C500 per bill with its analytic totals in C590.
#include <string>

#include "business/declarations/DadosSPED.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "business/declarations/SelecoesSPED.h"
#include "business/declarations/TiposSPEDFiscal.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

using namespace rtl;
using namespace quarv::spedfiscal;
using quarv::sped::SeHouver;

namespace quarv {

void TDMSPED::GerarRegistrosC500(TDeclaracaoSPED& Declaracao) {
    using sped::Moeda;
    using sped::Numero;
    using sped::Texto;
    Progredir("Processando registros C500: Nota Fiscal/Fatura de Energia Elétrica/Gás", 0);
    const char* const condicao =
        "CP.TIPO in ('CP', 'CM', 'RD', 'CC', 'EC', 'ET', 'RR', 'DV', 'BB') and CP.TIPO_NOTA_FISCAL = 1 and "
        "CP.NOTAFISCAL > 0 and CP.DATAENTRADA between :DATA_INICIAL and :DATA_FINAL and R.MODELO in ('06', '28', "
        "'66')";
    auto soma = [](const char* c) {
        return std::string(", (select sum(D.") + c + ") from SINTEGRA_R50D D where D.ID_R50M = R.ID_R50M) R50_" + c;
    };
    auto contas = Consulta(std::string("select CP.NUMPEDIDO, CP.FORNECEDOR, CP.NOTAFISCAL, CP.DATAFATURA, "
                                       "CP.DATAENTRADA, CP.SUBTOTAL, CP.DESCONTO, CP.FRETE, CP.SEGURO, CP.OUTROS, "
                                       "CP.DESPESAS, CP.VALOR_ICMS, CP.VALOR_IPI, CP.RETENCAO, CP.DESON_ICMS, "
                                       "CP.AD_ICM_TNOTA, CP.AD_DSC_TNOTA, CP.AD_FRT_TNOTA, CP.AD_SEG_TNOTA, "
                                       "CP.AD_OUT_TNOTA, CP.AD_IPI_TNOTA, CP.AD_DSP_TNOTA, CP.AD_DESON_ICMS_TNOTA, "
                                       "R.MODELO, R.SERIE, R.SUBSERIE, R.SITUACAO, R.TIPO_LIGACAO, R.GRUPO_TENSAO, "
                                       "R.CHAVE_NFE") +
                           soma("BASECALC_ICMS") + soma("VALOR_ICMS") + soma("BASECALC_ICMS_ST") +
                           soma("VALOR_ICMS_ST") + soma("VALOR_PIS") + soma("VALOR_COFINS") +
                           " from COMPRAS CP join SINTEGRA_R50M R on R.ID_R50M = CP.ID_R50M where " + condicao +
                           " order by CP.NUMPEDIDO");
    auto itens = Consulta(std::string("select ITC.NUMPEDIDO, ITC.CST_ICMS, S.CFOP, S.ALIQUOTA, S.VALOR_TOTAL, "
                                      "S.BASECALC_ICMS, S.VALOR_ICMS, S.BASECALC_ICMS_SUBST, S.VALOR_ICMS_SUBST, "
                                      "S.VALOR_IPI from COMPRAS CP join SINTEGRA_R50M R on R.ID_R50M = CP.ID_R50M join "
                                      "ITCOMPRA ITC on ITC.NUMPEDIDO = CP.NUMPEDIDO join SINTEGRA_R54 S on S.ID_R54 = "
                                      "ITC.ID_R54 where ") +
                          condicao + " and R.SITUACAO = 0 order by ITC.NUMPEDIDO, ITC.ITEM");
    for (db::TIBSQL* q : {contas.get(), itens.get()}) {
        q->ParamByName("DATA_INICIAL")->SetAsDateTime(FDataInicial);
        q->ParamByName("DATA_FINAL")->SetAsDateTime(FDataFinal);
        q->ExecQuery();
    }
    if (FProgresso)
        Progredir("Processando registros C500: Nota Fiscal/Fatura de Energia Elétrica/Gás", contas->RecordCount());
    for (; !contas->Eof(); contas->Next()) {
        db::TIBSQL& c = *contas;
        const int numero = c.FieldByName("NUMPEDIDO")->AsInteger();
        const bool cancelada = c.FieldByName("SITUACAO")->AsInteger() != 0;
        auto r = Declaracao.RegistroC500();
        r.SetTipo("C500");
        r.SetOperacao("0");
        r.SetEmissao("1");
        SeHouver(r, &TRegistroC500::SetCodParticipante, Texto(c, "FORNECEDOR"));
        r.SetModelo(Trim(Texto(c, "MODELO")));
        r.SetSituacao(cancelada ? "02" : "00");
        r.SetSerie(Trim(Texto(c, "SERIE")));
        r.SetSubserie(Trim(Texto(c, "SUBSERIE")));
        SeHouver(r, &TRegistroC500::SetNumero, Texto(c, "NOTAFISCAL"));
        if (!c.FieldByName("DATAFATURA")->IsNull()) r.SetDataEmissao(c.FieldByName("DATAFATURA")->AsDateTime());
        r.SetDataEntradaSaida(c.FieldByName("DATAENTRADA")->AsDateTime());
        r.SetValorTotal(TotalNotaCompra(c));
        r.SetDesconto(RoundCurrHalfUp(Moeda(c, "DESCONTO"), 2));
        r.SetValorFornecido(RoundCurrHalfUp(Moeda(c, "SUBTOTAL"), 2));
        r.SetValorServicosNT(Currency());
        r.SetValorTerceiros(Currency());
        r.SetDespesasAcessorias(Moeda(c, "OUTROS"));
        r.SetBaseCalcICMS(Moeda(c, "R50_BASECALC_ICMS"));
        r.SetValorICMS(Moeda(c, "R50_VALOR_ICMS"));
        r.SetBaseCalcICMSSusbt(Moeda(c, "R50_BASECALC_ICMS_ST"));
        r.SetValorICMSSubst(Moeda(c, "R50_VALOR_ICMS_ST"));
        r.SetValorPIS(Moeda(c, "R50_VALOR_PIS"));
        r.SetValorCOFINS(Moeda(c, "R50_VALOR_COFINS"));
        SeHouver(r, &TRegistroC500::SetTipoLigacao, Texto(c, "TIPO_LIGACAO"));
        SeHouver(r, &TRegistroC500::SetGrupoTensao, Trim(Texto(c, "GRUPO_TENSAO")));
        r.SetChaveNF3e(Trim(Texto(c, "CHAVE_NFE")));
        if (cancelada) {
            r.LimparCampos({4, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27});
            r.Gravar();
            Avancar();
            continue;
        }
        r.Gravar();
        RegistrosAnaliticos.clear();
        while (!itens->Eof() && itens->FieldByName("NUMPEDIDO")->AsInteger() < numero) itens->Next();
        for (; !itens->Eof() && itens->FieldByName("NUMPEDIDO")->AsInteger() == numero; itens->Next()) {
            db::TIBSQL& i = *itens;
            SomarItemAnalitico(Trim(Texto(i, "CST_ICMS")), i.FieldByName("CFOP")->AsInteger(), Numero(i, "ALIQUOTA"),
                               Moeda(i, "VALOR_TOTAL"), Moeda(i, "BASECALC_ICMS"), Moeda(i, "VALOR_ICMS"),
                               Moeda(i, "BASECALC_ICMS_SUBST"), Moeda(i, "VALOR_ICMS_SUBST"), Moeda(i, "VALOR_IPI"));
        }
        for (const TRegistroAnalitico& a : RegistrosAnaliticos) {
            auto d = Declaracao.RegistroC590();
            d.SetTipo("C590");
            PreencherRegistroAnalitico(d, a);
            d.SetValorNaoTributado(a.ValorReducaoBC);
            d.SetObsFiscal("");
            d.Gravar();
        }
        Avancar();
    }
}

}  // namespace quarv
