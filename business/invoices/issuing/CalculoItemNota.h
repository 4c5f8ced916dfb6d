#pragma once
// The tax formulas of a fiscal note's item and service row while the note is
// edited, as pure functions of the row's columns and the note's header. The
// issuing module reads its current row into these records, runs the formula
// a changed field calls for and writes the result into its column.
//
// Money is held with four decimals: a product or quotient of money and a
// rate comes back to money by cur (halves to even); bases and values end
// rounded to cents by r2 (halves away from zero) unless said otherwise.
// These are not the generation's formulas (business/invoices/
// CalculoNotaFiscal): the FCP base is the ICMS base, an import's IPI base
// carries the II, per-unit PIS takes the taxable unit's quantity, the
// destination-state base comes from the gross value; only the rounding and
// the code routines are shared.
#include <optional>
#include <string>

#include "business/tax/ValorExato.h"
#include "platform/rtl/Currency.h"

namespace quarv {

// What the formulas read of the note.
struct TNotaCalculo {
    int CRT = 3;                 // 1 SN, 2 SN over the limit, 3 normal, 4 MEI (any other value counts as 3)
    char Tipo = 'S';             // 'E' entry, 'S' exit
    int Destinacao = 0;          // 0 final consumption, 1 resale, 2 industrialisation
    bool RemoverDesoneracao = false;   // REM_DESON_ICMS_VALOR_NF = 1
    bool AbaterDesoneradoPISCOFINS = true;
    bool AbaterICMSPISCOFINS = true;
    TValorExato AliquotaDesoneracao = TValorExato::Texto("17.5");   // "tributacoes.aliquota_desoneracao"
    TValorExato SN;                                                 // "impostos.sn"
};

// The columns of an item the formulas read.
struct TItemCalculoNota {
    rtl::Currency VALOR_TOTAL, VALOR_FRETE, VALOR_SEGURO, VALOR_DESPESAS, VALOR_DESCONTO;
    TValorExato QUANTIDADE;
    // The quantity of the item's taxable-unit row, when it has one.
    std::optional<TValorExato> QuantidadeTributavel;
    int CFOP = 0;
    std::string ICMS_CST;   // origin digit and CST
    int CSOSN = 0;          // origin digit × 1000 + CSOSN
    TValorExato ICMS, ICMS_REDUCAO_BC, ICMS_DIFERIMENTO, ICMS_FCP, ICMS_DIFERIMENTO_FCP, ICMS_MARGEM_ST,
        ICMS_REDUCAO_BC_ST, ICMS_ST, ICMS_FCP_ST, IPI, II, PIS, COFINS, FUNRURAL, CREDITO_SN;
    rtl::Currency ICMS_BASECALC, ICMS_BASECALC_FCP, ICMS_BASECALC_ST, ICMS_BASECALC_FCP_ST, IPI_BASECALC,
        II_BASECALC, PIS_BASECALC, COFINS_BASECALC, VALOR_ICMS, VALOR_ICMS_DESON;
    std::string IPI_CST, PIS_CST, COFINS_CST;
    bool ComMotivoDesoneracao = false;   // ICMS_MOTIVO_DESON not null
    // Destination state.
    rtl::Currency ICMS_BASECALC_UF_DEST, ICMS_BASECALC_FCP_UF_DEST;
    TValorExato ICMS_UF_DEST, ICMS_FCP_UF_DEST, ICMS_INTERESTADUAL, ICMS_PART_UF_DEST;
};

// The ICMS CST of the layout (characters two and three of ICMS_CST); a code
// outside the list gives "".
std::string CSTICMSItem(const std::string& ICMS_CST);
// Characters two and three are a known ICMS CST and the first a known
// origin of goods (0 to 8).
bool CSTICMSValido(const std::string& ICMS_CST);
// The item is an import (CFOP 3xxx).
bool ItemImportacao(const TItemCalculoNota& I);
// G: total + freight + insurance + expenses − discount.
TValorExato ValorBrutoItem(const TItemCalculoNota& I);

// The item formulas, each returning the column's new value. An import item
// whose ICMS rate is 100 % or more cannot be grossed up: BaseICMS and
// ValorICMSDesonerado refuse it.
rtl::Currency BaseICMS(const TItemCalculoNota& I, const TNotaCalculo& N);
rtl::Currency BaseFCP(const TItemCalculoNota& I, const TNotaCalculo& N);
rtl::Currency BaseICMSST(const TItemCalculoNota& I, const TNotaCalculo& N);
rtl::Currency BaseFCPST(const TItemCalculoNota& I, const TNotaCalculo& N);
rtl::Currency BaseIPI(const TItemCalculoNota& I);
rtl::Currency BaseII(const TItemCalculoNota& I);
rtl::Currency BasePIS(const TItemCalculoNota& I, const TNotaCalculo& N);
rtl::Currency BaseCOFINS(const TItemCalculoNota& I, const TNotaCalculo& N);
rtl::Currency BaseFUNRURAL(const TItemCalculoNota& I, const TNotaCalculo& N);
rtl::Currency BaseICMSProprio(const TItemCalculoNota& I, const TNotaCalculo& N);

rtl::Currency ValorICMSOperacao(const TItemCalculoNota& I);
rtl::Currency ValorICMSDiferido(const TItemCalculoNota& I);
rtl::Currency ValorICMS(const TItemCalculoNota& I);
rtl::Currency ValorFCP(const TItemCalculoNota& I);
rtl::Currency ValorFCPDiferido(const TItemCalculoNota& I);
rtl::Currency ValorFCPEfetivo(const TItemCalculoNota& I);
rtl::Currency ICMSProprio(const TItemCalculoNota& I, const TNotaCalculo& N);
rtl::Currency FCPProprio(const TItemCalculoNota& I, const TNotaCalculo& N);
rtl::Currency ValorICMSST(const TItemCalculoNota& I, const TNotaCalculo& N);
rtl::Currency ValorFCPST(const TItemCalculoNota& I, const TNotaCalculo& N);
rtl::Currency ValorIPI(const TItemCalculoNota& I);
rtl::Currency ValorII(const TItemCalculoNota& I);
rtl::Currency ValorPIS(const TItemCalculoNota& I);
rtl::Currency ValorCOFINS(const TItemCalculoNota& I);
rtl::Currency ValorFUNRURAL(const TItemCalculoNota& I);
rtl::Currency ValorCreditoSN(const TItemCalculoNota& I);
rtl::Currency ValorICMSDesonerado(const TItemCalculoNota& I, const TNotaCalculo& N);
TValorExato AliquotaCreditoSN(const TItemCalculoNota& I, const TNotaCalculo& N);

// The destination state's FCP: the base is the item's FCP base of the
// destination when the goods go to another state, G when they stay in the
// country, nothing abroad.
rtl::Currency ValorFCPUFDestino(const TItemCalculoNota& I, bool OutraUF, bool Exterior);
// The DIFAL shared between the destination state and the sender's.
struct TPartilhaICMS {
    rtl::Currency Destino, Remetente;
};
TPartilhaICMS PartilhaICMSUFDestino(const TItemCalculoNota& I);

// Unit price and total.
rtl::Currency ValorTotalItem(double Quantidade, double ValorUnitario);
double ValorUnitarioItem(rtl::Currency Total, double Quantidade);

// Approximate tax and accounting value shown on an item.
rtl::Currency ValorTributosItem(rtl::Currency Total, rtl::Currency Desconto, const TValorExato& Carga);

// ---- Service rows ----
struct TServicoCalculoNota {
    rtl::Currency VALOR_TOTAL, VALOR_FRETE, VALOR_SEGURO, VALOR_DESPESAS, VALOR_DESCONTO, BASE_CALCULO,
        PIS_BASECALC, COFINS_BASECALC;
    TValorExato QUANTIDADE, ISS, INSS, IR, CSLL, PIS, COFINS;
    std::string PIS_CST, COFINS_CST;
};
rtl::Currency BasePISServico(const TServicoCalculoNota& S);
rtl::Currency BaseCOFINSServico(const TServicoCalculoNota& S);
rtl::Currency ValorPISServico(const TServicoCalculoNota& S);
rtl::Currency ValorCOFINSServico(const TServicoCalculoNota& S);
// The ISS by the rounding mode of "nfse.tipo_arredondamento_issqn".
rtl::Currency ValorISSServico(const TServicoCalculoNota& S, int ModoArredondamento);
rtl::Currency ValorINSSServico(const TServicoCalculoNota& S);
rtl::Currency ValorIRServico(const TServicoCalculoNota& S);
rtl::Currency ValorCSLLServico(const TServicoCalculoNota& S);
// The ISS base when the note's regime changes: total − discount under CRT 2
// and 3, 0 otherwise.
rtl::Currency BaseISSQNServico(const TServicoCalculoNota& S, int CRT);

}  // namespace quarv
