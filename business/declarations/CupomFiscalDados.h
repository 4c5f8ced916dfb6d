#pragma once
// The fiscal coupons of the company's fiscal printers (CUPOM_FISCAL) and
// their items (ITEM_CUPOMFISCAL): typed or corrected here, read by the ICMS
// assessment and by the coupon records of the SPED Fiscal file.
//
// An item's tax fields follow each other as they change: the product fills
// description, unit, price, CST, rate and the printer's partial totaliser
// ("T1800", "S0500", "F1", "I1", "N1"); the CST gives the CFOP; the totals,
// the shares of the coupon's discount and surcharge and the cancel mark give
// the ICMS, PIS and COFINS bases and amounts. The coupon's discount and
// surcharge are spread over its items totaliser by totaliser.
#include <memory>
#include <string>
#include <vector>

#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

class TDMImpFiscais;
class TDMProdutos;
namespace cat52 {
struct TLinha;
}

// One partial totaliser of a coupon during an apportionment.
struct TTotalizadorICMS {
    std::string Codigo;
    rtl::Currency Valor;                 // net of the totaliser's taking items
    rtl::Currency Desconto;              // discount still to hand out
    rtl::Currency DescontoTotalizador;   // discount of the totaliser
    rtl::Currency Acrescimo;
    rtl::Currency AcrescimoTotalizador;
};
using TTotalizadorICMSArray = std::vector<TTotalizadorICMS>;

// The product of an amount and a rate or a quantity, computed in double,
// truncated to cents (held in cents to four places first, so that
// 0.3333 × 3 gives 0.99 and not 0.98) and rounded to cents with halves away
// from zero.
rtl::Currency TruncarCentavosCupom(double Produto);
rtl::Currency ArredondarCentavosCupom(double Produto);

class TDMCupomFiscal : public TDMCadastro1xNQUARV {
public:
    explicit TDMCupomFiscal(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                            bool ModoInterno = false);
    ~TDMCupomFiscal() override;

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "CUPOM_FISCAL"; }
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    void AntesGravar(bool& Cancelar) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;

    // ---- The item's amounts ----
    // ICMS base: the net after apportionment of an active item of CST "000".
    void RecalcularItem();
    void GuardarValoresItem();
    void CalcularValorTotalItem();
    rtl::Currency CalcularValorICMS();
    rtl::Currency CalcularValorPIS();
    rtl::Currency CalcularValorCOFINS();
    rtl::Currency CalcularBasePIS();
    rtl::Currency CalcularBaseCOFINS();
    void AtualizarBasePIS();
    void AtualizarBaseCOFINS();
    void AplicarAliquotaPISPadrao();
    void AplicarAliquotaCOFINSPadrao();
    void AtualizarValorLiquido();

    // ---- Apportionment and period runs ----
    // Spreads the coupon's discount and surcharge over its items (the coupon
    // itself is not saved).
    void RatearDescontoAcrescimo();
    static int LocalizarTotalizador(const TTotalizadorICMSArray& Totalizadores, const std::string& Codigo);
    // Every coupon of the period (of one printer when ImpFiscal > 0)
    // re-apportioned and saved / its item totals taken again from quantity and
    // price and saved.
    void RatearCuponsPeriodo(int ImpFiscal, rtl::TDateTime DataInicial, rtl::TDateTime DataFinal);
    void RecalcularTotaisItensPeriodo(int ImpFiscal, rtl::TDateTime DataInicial, rtl::TDateTime DataFinal);
    // Once per database (version "2.6.0.0" in "cuponsfiscais.dados.
    // versao_atualizada"): the stored coupons' shares and the items' ICMS,
    // PIS and COFINS figures taken again, in batches that each commit with
    // the last coupon converted, so that a stopped conversion goes on after
    // it at the next start. Run when the module gets its database.
    void ConverterDadosVersao26();
    // Coupons per committed batch of the conversion.
    static int& CuponsPorLoteConversao();

    // ---- Look-ups ----
    // Deletes a printer's coupons of a day (their items go with them).
    void ExcluirCuponsDia(int ImpFiscal, rtl::TDateTime Data);
    int LocalizarECFPorSerie(const std::string& NrSerie);
    // The product's type (0-10 for "00"-"10", 11 for "99") and its fuel mark
    // (6 for a fuel, else 0).
    int TipoProdutoItem(const std::string& Codigo);
    uint8_t ProdutoEspecificoItem(const std::string& Codigo);
    // The CFOP of a product type (TipoProdutoItem) from the settings
    // "cupomfiscal.cfop_" + type and "cupomfiscal.cfop_st_" + type.
    int CFOPNormalTipo(int Tipo);
    int CFOPSubstituicaoTipo(int Tipo);
    void PesquisarECF();
    void PesquisarProduto();

    // ---- Import of the printers' daily files ("CAT-52 / Nota Legal") ----
    // The coupons and items of one file (records E01, E02, E12, E14, E15),
    // each coupon saved as read; a file that would stop (unknown printer,
    // another company, a coupon before its Z record) is refused whole before
    // anything is written. Nothing happens while a coupon is being edited.
    void ImportarCAT52(const std::string& NomeArquivo);

    void SetImportando(bool Valor) { FImportando = Valor; }
    void SetAtualizandoDados(bool Valor);

private:
    struct TValoresItem {
        rtl::Currency Total, Desconto, Acrescimo, PIS, COFINS, RateioDesconto, RateioAcrescimo;
        bool Cancelado = false;
    };
    TValoresItem valoresAtuais();
    static rtl::Currency liquido(const TValoresItem& v);
    rtl::Currency liquidoItem();            // item net (item-level adjustments)
    rtl::Currency liquidoAposRateio();      // net after the coupon's shares
    bool itemCancelado();
    bool itemTomaRateio(bool Daruma);
    void produtoValidado(db::TField& Campo);
    void descricaoProdutoDigitada(db::TField& Campo);
    void cfopPorCST();
    void atualizarItem();
    void somarItem(const TValoresItem& antigo, const TValoresItem& novo);
    void importarCupomCAT52(const cat52::TLinha& Linha, int ImpFiscal, rtl::TDateTime Data);
    void importarItemCAT52(const cat52::TLinha& Linha, int ImpFiscal);
    // A conversion running at another station, whose mark is renewed.
    bool ConversaoEmOutraEstacao();
    void executarPeriodo(int ImpFiscal, rtl::TDateTime DataInicial, rtl::TDateTime DataFinal, bool Ratear);
    TDMProdutos& produtos();
    TDMImpFiscais& impFiscais();

    std::string FDescricaoECF;
    int FUltimoItem = 0;
    TValoresItem FValoresItem;
    bool FRateando = false;
    bool FAtualizandoCupom = false;
    std::string FDescricaoProduto;
    TDMImpFiscais* FImpFiscais = nullptr;
    TDMProdutos* FProdutos = nullptr;
    uint8_t FAtualizandoDados = 0;
    bool FImportando = false;
    int FOrigemTributos = 0;
};

}  // namespace quarv
