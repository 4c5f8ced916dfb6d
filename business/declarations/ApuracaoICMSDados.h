#pragma once
// The monthly ICMS assessment ("Apuração do ICMS") of one kind (0 own
// operations, 1 DIFAL, 2 FCP, 3 ICMS-ST; kinds 1 to 3 for one state): its
// debits and credits (typed or recalculated from the purchases, notes,
// coupons and CT-e of the month), its adjustments by official code, the
// balance chain and the obligations to pay. The SPED Fiscal file reads it for
// E100 to E316.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

enum TTipoApuracaoICMS { taOperacoesProprias = 0, taDIFAL = 1, taFCP = 2, taST = 3 };

// The assessment's total an adjustment code's 4th character names: 0 other
// debits, 1 reversed credits, 2 other credits, 3 reversed debits, 4
// deductions, 5 special debits (null for any other).
const char* CampoDoAjusteICMS(const std::string& Codigo);
// The state whose ST assessment takes a note's withheld ICMS-ST (and its ST
// adjustments): its recipient's, or the company's when the note has none;
// Nota the alias of NOTASFISCAIS in the statement. One rule for the
// assessment and the file's check.
std::string UFRetencaoST(const std::string& Nota);

// The credit balance the assessment of the kind and state (empty for kind
// 0) of the month before DataInicial carried ("Saldo a Transportar"); false
// when that month has no such assessment.
bool SaldoTransportadoMesAnterior(int Tipo, const std::string& UF, rtl::TDateTime DataInicial,
                                  rtl::Currency& Saldo, db::TIBDatabase* BancoDados = nullptr);
// The month's assessments whose credit balance brought forward is not the
// one the month before carried: one line each, both months and amounts.
std::vector<std::string> SaldosAnterioresDivergentes(rtl::TDateTime DataInicial, db::TIBDatabase* BancoDados = nullptr);

class TDMApuracaoICMS : public TDMCadastro1xNQUARV {
public:
    explicit TDMApuracaoICMS(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                             bool ModoInterno = false);

    // The processes and the fiscal documents of the current adjustment.
    db::TIBDataSet dstAjusteDF;
    db::TIBDataSet dstAjusteProcessos;
    db::TIBDataSet dstICMSRecolher;
    db::TIBDataSet qryTipoAjusteICMS;   // codes of the company's state valid in the period (CODIGO10 the key)
    db::TIBDataSet qryObrigacaoICMS;
    // CIAP: the summary of the assessment, its asset movements and, for each
    // movement, its other-credit lines and its fiscal documents.
    db::TIBDataSet dstApuracaoCIAP;
    db::TIBDataSet dstMovimentacaoCIAP;
    db::TIBDataSet dstMovimentacaoCIAP_OC;
    db::TIBDataSet dstMovimentacaoCIAP_DF;

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "APURACAO_ICMS"; }
    void AoAlterarBancoDados() override;
    void DataModuleCreate() override;
    void GetDataSets(TADataSets& DataSets) override;
    void AntesConfirmar() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void Novo() override;
    void Alterar() override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;

    void NovoAjuste();
    void AlterarAjuste();
    void ExcluirAjuste();
    void NovoICMSRecolher();
    void AlterarICMSRecolher();
    void ExcluirICMSRecolher();

    // The document figures of the record being edited, by its kind.
    void RecalcularCreditos();
    void RecalcularDebitos();

    // "Apuração de ICMS já gerada para os dados informados. [ID=%5.5d]" when
    // another assessment has the period, kind and state (no state and an
    // empty one are the same).
    void VerificarDuplicidade(int Tipo, const std::string& UF, int ID, rtl::TDateTime DataFinal,
                              rtl::TDateTime DataInicial);
    // The same check with the record's values, shown as a warning.
    void ValidarDuplicidadeChave();

    void AbrirCIAP();
    void EditarApuracaoCIAP();
    void NovaMovimentacaoCIAP();
    void AlterarMovimentacaoCIAP();
    void ExcluirMovimentacaoCIAP();
    int UltimoItemOutrosCreditos();
    // The products search; the product found becomes the movement's asset.
    void SelecionarBem();
    // The previous month's movements of the same kind, as opening balances
    // ("SI") at their next installment.
    void ImportarCIAPMesAnterior();
    void CalcularIndiceCIAP();
    void CalcularICMSApropriar();
    void CalcularIndiceOutrosCreditos();
    void CalcularICMSOutrosCreditos();

    // The change of taxation of the stock: the adjustment list replaced by
    // one credit and one debit (when above 0) from the stock of 31 December
    // of the previous year of the products whose outgoing CST changed
    // between 00 and 60. Only while editing, after the user agrees; both
    // adjustment codes must be set ("sped.inventario.cod_ajuste_C_"/"D_" +
    // state) before anything changes.
    void RecalcularAjustesTributacao();

    void CalcularSaldoApurado();
    void CalcularICMSRecolher();
    void CalcularSaldoFinal();

private:
    rtl::Currency saldo();
    void atribuir(const char* Campo, rtl::Currency Valor);
    bool emEdicao();
    void abrirConsultas();
    void criarCIAP();
    void criarProcessosDocumentos();
    // The registers the typed names and descriptions search.
    std::unique_ptr<TDMCadastro> pessoas();
    std::unique_ptr<TDMCadastro> produtos();
    void filtrarAjuste();
    void filtrarCIAP();
    void lembrarMovimentacao();
    bool ciapEditavel();
    void validarChaveAlterada();
    // A new assessment brings forward the balance the month before carried.
    void proporSaldoAnterior();
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    int FTipo = 0;
    std::string FUF;
    bool FPadroes = false;
    int FUltimoAjuste = 0, FUltimoRecolher = 0;
    int FUltimoSubitemDF = 0, FUltimoSubitemProcesso = 0;
    std::string FNomePessoaDF;   // the registered name of the current document's person
    std::string FClasseAjuste;   // the code of the current adjustment as entered or last posted
    rtl::Currency FValorAjuste;
    // The current movement as it became current or was last posted.
    std::string FTipoCIAP, FCodigoBemCIAP;
    rtl::Currency FICMSCIAP, FParcelaCIAP;
    rtl::Currency FValorOutrosCreditos;   // the current other-credit line's ICMS
    int FUltimoItemOC = 0;
    std::string FDescricaoBem, FDescricaoItemDF, FNomeParticipanteDF;
};

// A product whose outgoing treatment in the state is another rule than its
// previous year's (the PRODUTOS_TRIBUTACOES row of the year's two last
// digits): CST, rate and ST margin of both.
struct TTributacaoAlterada {
    std::string Codigo, CST, CST1;
    double Aliquota = 0, Margem = 0, Aliquota1 = 0, Margem1 = 0;
};
std::vector<TTributacaoAlterada> TributacoesAlteradas(const std::string& UF, const std::string& AnoAnterior,
                                                      db::TIBDatabase* BancoDados);
// The change is between CST 00 and CST 60, either way.
bool AlteracaoEntre00e60(const TTributacaoAlterada& Tributacao);
// The code and complementary text of the credit ('C') or debit ('D')
// adjustment of a change of taxation in the state (Rondônia's by default).
struct TAjusteTributacao {
    std::string Codigo, Descricao;
};
TAjusteTributacao AjusteAlteracaoTributacao(char Tipo, const std::string& UF, db::TIBDatabase* BancoDados);
// The credit and debit of the stock of 31 December of the year before
// DataInicial's; the progress, when given, can stop it.
struct TValoresAlteracaoTributacao {
    rtl::Currency Credito, Debito;
};
class TIndicadorProgresso;
TValoresAlteracaoTributacao CalcularAlteracaoTributacao(rtl::TDateTime DataInicial, db::TIBDatabase* BancoDados,
                                                        TIndicadorProgresso* Progresso = nullptr);

// The participation index: the share of Parte in Total truncated to 4
// decimals (0 when Total is not positive).
double IndiceParticipacaoCIAP(rtl::Currency Parte, rtl::Currency Total);
// The ICMS an instalment appropriates at the index: Valor × Indice to the
// cent, halves upwards.
rtl::Currency ApropriacaoCIAP(rtl::Currency Valor, double Indice);
// The CIAP movement types: value and the list's text.
const std::vector<std::pair<std::string, std::string>>& TiposMovimentacaoCIAP();
// The origins of an adjustment's process: "0" "Sefaz", "1" "Justiça federal",
// "2" "Justiça estadual", "9" "Outros".
const std::vector<std::pair<std::string, std::string>>& OrigensProcessoAjuste();

// Sums of the month's documents for one assessment, as the recalculation
// reads them (committed data only).
struct TResultadoApuracaoICMS {
    rtl::Currency Total, Ajustes, Especiais, FCP;
};
// ComProgresso shows each step's progress window ("Recalculando créditos:
// Entradas/Compras" …); without it the sums are read silently.
TResultadoApuracaoICMS CalcularCreditosICMS(int Tipo, const std::string& UF, rtl::TDateTime DataInicial,
                                            rtl::TDateTime DataFinal, db::TIBDatabase* BancoDados,
                                            bool ComProgresso = false);
TResultadoApuracaoICMS CalcularDebitosICMS(int Tipo, const std::string& UF, rtl::TDateTime DataInicial,
                                           rtl::TDateTime DataFinal, db::TIBDatabase* BancoDados,
                                           bool ComProgresso = false);
// The coupons of the period are declared by their day's Z reduction: a day
// of a printer with coupons in force and no Z reduction stops the
// assessment and the file ("Não há redução Z do ECF CAIXA 1 (série …) em
// 26/01/2025"), every such day named; Depois is what the user does next.
void ExigirReducoesZ(rtl::TDateTime DataInicial, rtl::TDateTime DataFinal, db::TIBDatabase* BancoDados,
                     const std::string& Depois);

}  // namespace quarv
