#pragma once
// The taxes and values of a generated fiscal note's items and its totals,
// as pure functions of one source item (a row of the items query) and the
// note's context. Nothing here reads the database: the settings are fields
// of the context and the tax tables are look-ups handed in.
//
// cur(x) is the exact value rounded to four decimals, halves to even; r2(x)
// to two decimals, halves away from zero (business/tax/ValorExato.h).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "business/tax/CodigosTributarios.h"
#include "business/tax/ValorExato.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

using rtl::Currency;
using TTaxa = TValorExato;   // a percentage (18 is 18 %) or a rate per unit

// One goods or service item of the source, with its product's tax rule.
struct TItemCalculo {
    std::string PRODUTO;
    int TIPO = 0;          // product type code: 0 .. 10, 99
    int COMBUSTIVEL = 0;
    Currency VALOR_TOTAL, VALOR_FRETE, VALOR_SEGURO, VALOR_DESPESAS, VALOR_DESCONTO;
    TValorExato QUANTIDADE = 1, FATOR_CONVERSAO = 1;
    std::string ICMS_CST = "000";   // origin digit and CST
    std::string CSOSN;              // three digits
    TTaxa ALIQUOTA, ICMS_REDUCAO_BC, ICMS_DIFERIMENTO, ALIQUOTA_ST, ICMS_MARGEM_ST, ICMS_REDUCAO_BC_ST;
    TTaxa FCP, ICMS_DIFERIMENTO_FCP, FCP_ST, ALIQUOTA_DESON_ICMS_ST;
    std::optional<int> ICMS_MOTIVO_DESON, ICMS_MOTIVO_DESON_ST;
    std::string IPI_CST;
    TTaxa IPI;
    std::string PIS_CST, COFINS_CST;
    TTaxa PIS_ALIQUOTA, COFINS_ALIQUOTA;
    TTaxa ALIQUOTA_ADREM, ALIQUOTA_ADREM_RET;
};

// The destination state's internal rate, its base reduction and its FCP rate
// for a product.
struct TAliquotaDestino {
    TTaxa Interna, Reducao, FCP;
};

// What the computations know of the note being generated.
struct TContextoCalculo {
    char Tipo = 'S';             // 'E' entry, 'S' exit
    int TipoNF = 0;              // 0 .. 10
    std::string Modelo = "55";
    int Destinacao = 0;          // 0 final consumer, 1 resale, 2 industrialisation
    rtl::TDateTime DataEmissao;
    int CFOP = 0;                // the CFOP given to the generation (0: chosen per item)
    bool AgregarServicoEspecifico = false;

    int CRT = 3;                 // 1 Simples Nacional, 2 over the sub-limit, 3 normal, 4 MEI
    std::string UFEmpresa;
    std::string UFDestinatario;
    int IndicadorIE = 0;         // 0 contributor, 1 exempt, 2 non-contributor
    std::string TipoEntrada;     // of the source entry, for the entry CST of PIS and COFINS

    // Settings.
    bool STConsumidorFinal = false;              // impostos.icms.st.consumidor_final
    bool ConverterCSTNaoContribuinte = false;    // impostos.icms.converter_cst_nao_contribuinte
    TTaxa AliquotaDesoneracao = TValorExato::Texto("17.5");   // tributacoes.aliquota_desoneracao
    TTaxa PIS, COFINS;                           // the note's rates
    TTaxa IPIImportacao;                         // impostos.ipi_importacao
    TTaxa SN;                                    // impostos.sn
    TTaxa Funrural;                              // the generation's FUNRURAL rate
    bool AbaterICMSBasePISCOFINS = true;         // impostos.abater_icms_basecalc_pis_cofins
    bool AbaterICMSDesonBasePISCOFINS = true;    // impostos.abater_icms_deson_basecalc_pis_cofins
    bool NFSeOptanteSimplesNacional = false;
    bool NFSeGerarBaseCalcSimplesNacional = false;
    int ModoArredondamentoISSQN = 0;             // nfse.tipo_arredondamento_issqn
    bool CalculoReversoDesonICMS = true;
    bool CalculoReversoICMSST = true;
    bool CalculoReversoIPI = true;
    TTaxa DescontoAdicionalSUFRAMA;              // notafiscal.desconto_adicional_suframa
    TTaxa INSS, IR, CSLL;                        // the company's retention rates

    // The source header and its specific services (freight, insurance and
    // expense products).
    Currency Subtotal;
    Currency FreteEspecifico, SeguroEspecifico, DespesaEspecifica;

    // Look-ups. The entry CST of PIS (COFINS): setting key and default, the
    // value; without it the code stays.
    std::function<std::string(const std::string& Chave, const std::string& Padrao)> LerCSTEntrada;
    std::function<TTaxa(const std::string& UFOrigem, const std::string& UFDestino, int Origem, rtl::TDateTime Data)>
        AliquotaInterestadual;
    std::function<TAliquotaDestino(const std::string& Produto, const std::string& UF)> AliquotaInternaDestino;
    std::function<TTaxa(rtl::TDateTime Data)> PercentualPartilhaDestino;
};

bool ModeloConsumidor(const std::string& Modelo);   // "02", "65"
bool ModeloServico(const std::string& Modelo);      // "3A", "3E", "3R"
// A comma-separated (or other separator) list of models holds one of the
// consumer class ("02", "65", "69").
bool ContemModeloConsumidor(const std::string& Lista, char Separador);

// The effective codes of an item in a note.
struct TCodigosEfetivos {
    std::string ICMS_CST;   // origin digit and two digits
    std::string CST;        // the two digits
    std::string CSOSN;      // origin digit and three digits ("" without a CSOSN)
    std::string IPI_CST;    // "" for consumer models
    std::string PIS_CST, COFINS_CST;
    int Origem = 0;
};
TCodigosEfetivos CodigosEfetivos(const TItemCalculo& Item, const TContextoCalculo& Ctx);

// Every value of one goods item, as stored in its row.
struct TValoresItem {
    TCodigosEfetivos Codigos;
    int CFOP = 0;
    bool Importacao = false;
    Currency RateioFrete, RateioSeguro, RateioDespesa;
    Currency ValorProduto, ValorFrete, ValorSeguro, ValorDespesas, DescontoSUFRAMA;
    // ICMS
    Currency BaseICMS, ValorICMS, ValorICMSOperacao, ValorICMSDiferido;
    Currency BaseICMSProprio, ICMSProprio, FCPProprio;
    Currency BaseICMSProprioIntegral;   // the own base before its reduction
    Currency ValorICMSDeson, ValorICMSDesonST;
    Currency BaseST, ValorST, BaseFCP, ValorFCP, ValorFCPEfetivo, ValorFCPDiferido, BaseFCPST, ValorFCPST;
    // Interstate difference for a non-contributor of another state.
    Currency BaseUFDest, ValorFCPUFDest, ValorICMSUFDest, ValorICMSUFRem;
    TTaxa AliquotaInternaDestino, AliquotaFCPDestino, AliquotaInterestadual, PartilhaDestino;
    // IPI, PIS, COFINS
    Currency BaseIPI, ValorIPI;
    TTaxa AliquotaIPI;
    Currency BasePIS, ValorPIS, BaseCOFINS, ValorCOFINS;
    TTaxa AliquotaPIS, AliquotaCOFINS;
    // Single-phase ICMS (CST 02, 15, 53, 61).
    bool Monofasico = false;
    Currency BaseQtdMono, ValorMonoOperacao, ValorMonoDiferido, ValorMono;
    Currency BaseQtdMonoReten, ValorMonoReten, BaseQtdMonoRet, ValorMonoRet;
    // Simples Nacional credit, FUNRURAL
    TTaxa CreditoSN;
    Currency ValorCreditoSN;
    Currency BaseFunrural, ValorFunrural;
};

// An item's share of the source's specific services.
struct TRateioEspecifico {
    Currency Frete, Seguro, Despesa;
};
// The shares of the source's specific services (freight, insurance and
// expenses) over the goods items of a note, in their order: each follows the
// item's value (specific amount ÷ the value of the note's goods × the item's
// total; the source's subtotal less its specific services, where the source
// holds goods and those services alone), rounded so that the item's freight
// (its own and its share) is in cents; the cents that rounding leaves go to
// the item of the greatest freight, so that the items' freight adds up to
// the note's (their own and the whole specific amount) to the cent. The same
// for insurance and expenses. With AgregarServicoEspecifico the items take
// no share.
std::vector<TRateioEspecifico> RatearServicosEspecificos(const std::vector<const TItemCalculo*>& Itens,
                                                         const TContextoCalculo& Ctx);

// The values of a goods item. CFOP is the item's CFOP (the note's, or the
// one chosen for the item); Rateio its share of the specific services (null:
// the share of its value alone, to four decimals). An import whose ICMS rate
// is 100 % cannot be grossed up and raises a clear message.
TValoresItem CalcularItem(const TItemCalculo& Item, int CFOP, const TContextoCalculo& Ctx,
                          const TRateioEspecifico* Rateio = nullptr);

// The destination-state difference is written for this item (the
// generation's conditions beyond the base itself).
struct TCondicoesDIFAL {
    int TipoNF = 0;
    std::string Modelo;
    int Destinacao = 0;
    std::string UFTributacao, UFEmpresa;
    int Presenca = 0;
    bool LocalEntregaPresencial = true;   // notasfiscais.gerar_local_entrega_v_cf_nc_uf
    int IndicadorIE = 0;
    rtl::TDateTime DataEmissao;
    bool CalcularDIFALNaoContribuinte = true;
};
bool ItemComDIFAL(const TValoresItem& V, const TCondicoesDIFAL& C);

// A service item's values.
struct TValoresServico {
    Currency Base, ValorISS;
    TTaxa ISS;
    Currency BasePIS, ValorPIS, BaseCOFINS, ValorCOFINS;
    TTaxa AliquotaPIS, AliquotaCOFINS;
    Currency ValorINSS, ValorIR, ValorCSLL;
};
TValoresServico CalcularServico(const TItemCalculo& Servico, const TContextoCalculo& Ctx);

// The note's totals from its items' values (each flagged with whether it
// carries destination-state values) and its services.
struct TTotaisNota {
    Currency BaseICMS, ValorICMS, BaseST, ValorST, ValorFCP, ValorFCPST, ValorICMSDeson;
    Currency ValorFCPUFDest, ValorICMSUFDest, ValorICMSUFRem;
    Currency BaseQtdMono, ValorMono, BaseQtdMonoReten, ValorMonoReten, BaseQtdMonoRet, ValorMonoRet;
    Currency Funrural;
    Currency Produtos, Servicos, Desconto, DescontoSUFRAMA, Frete, Seguro, Despesas;
    Currency IPI, ISSQN, PIS, COFINS, CreditoSN, TotalNota;
};
struct TItemTotal {
    const TItemCalculo* Item;
    const TValoresItem* Valores;
    bool DIFAL;
};
struct TServicoTotal {
    const TItemCalculo* Servico;
    const TValoresServico* Valores;
};
TTotaisNota TotalizarNota(const std::vector<TItemTotal>& Itens, const std::vector<TServicoTotal>& Servicos,
                          const TContextoCalculo& Ctx);

// The discount of a note's invoice: the sources' discount share p (of their
// subtotal, in per cent) carried over to the term amount, A × p ÷ (100 − p)
// in 4-decimal steps; 0 without a subtotal or when the discount takes the
// whole subtotal (or more).
Currency DescontoFatura(Currency Subtotal, Currency Desconto, Currency APrazo);

// A payment row of a note: its form's code (FORMA_PAGAMENTO, "01" cash),
// what was received and the change given.
struct TPagamentoNota {
    std::string Forma;
    Currency Valor, Troco;
};
// Brings the payments to what the note totals (what was received less the
// change), the difference the note's own computation leaves (a cent of the
// reverse calculation, a quantity edited) taken by one row's amount: the
// last row that is not cash (its amount is what the note charges through
// it), else the last row while its amount stays above its change; the
// change given stays as given. False, nothing changed, when no row can take
// it or the difference is above Limite (what the rounding of the note's
// values can leave, not a payment missing or in excess).
bool AjustarPagamentosAoTotal(std::vector<TPagamentoNota>& Pagamentos, Currency Total,
                              Currency Limite = Currency::FromRaw(INT64_MAX));
// What the rounding of a generated note's values can move its total from
// its sources': a cent per item and per payment row.
Currency LimiteArredondamentoPagamentos(size_t Itens, size_t Pagamentos);

}  // namespace quarv
