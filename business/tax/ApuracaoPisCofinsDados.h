#pragma once
// "Apuração do PIS" / "Apuração da COFINS": the monthly assessment of one
// contribution (SetImposto 0 PIS/Pasep, 1 COFINS) kept in APURACAO_PIS_COFINS
// with its credits (TabelaDetalhe) and their detail and adjustments, the
// contribution by social contribution code with its cooperative exclusions
// and adjustments, and the revenue without contribution with its detail.
//
// The formulas run on their own as values change: a credit's value from its
// base and rate, what it leaves available and unused; a contribution's gross
// and net value; the month's totals from the credit used and the net
// contributions of each regime (codes starting "0" non-cumulative, "5"
// cumulative), the amount due and the amounts to pay.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"

namespace db {
class TIBDatabase;
class TIBTransaction;
}  // namespace db
namespace net {
class TSpedTabelas;
}

namespace quarv {

// The codes of a SPED revenue-code table (its header line skipped; fields
// code, description, start and end as ddmmyyyy, empty for open) valid for a
// period: started by its first day and not ended before its last.
std::vector<std::string> CodigosReceitaValidos(const std::string& Tabela, rtl::TDateTime Inicio,
                                               rtl::TDateTime Fim);

// Where a document line goes by its CST (the contribution's column of the
// line): a credit of a type, a contribution of a social contribution code,
// revenue without contribution of a CST, or nowhere. Purchases give credits
// only; a CST that is empty or unknown counts as "01"; the incidence is the
// EFD option (0 non-cumulative, 1 cumulative, 2 both) and with 1 no credit
// is taken. A credit line of CST 50 to 56 is of type x01 when its PIS rate
// is the basic one (in a COFINS assessment too; a service line's always),
// else x02; of CST 60 to 66, x07. A credit linked to the revenue of more
// than one market (CST 53 to 56, 63 to 66) is apportioned: its Codigo is the
// type's last two digits and Mercados the markets' first digits ("12",
// "13", "23", "123").
enum class TOrigemLinhaPisCofins { Mercadoria, Servico, Compra };
enum class TDestinoPisCofins { Nenhum, Credito, CreditoRateado, Debito, OutraReceita };
struct TClassePisCofins {
    TClassePisCofins() = default;
    TClassePisCofins(TDestinoPisCofins D, std::string C, std::string M = {})
        : Destino(D), Codigo(std::move(C)), Mercados(std::move(M)) {}
    TDestinoPisCofins Destino = TDestinoPisCofins::Nenhum;
    std::string Codigo;
    std::string Mercados;
};
TClassePisCofins ClassificarLinhaPisCofins(const std::string& CST, TOrigemLinhaPisCofins Origem, int Incidencia,
                                           double AliquotaPIS, double AliquotaBasicaPIS);
// The CST of PIS or COFINS a line of a note is taken under: its own, or 01
// where it has none of the table's (so its NF-e went out), in the assessment
// and in the file alike.
std::string CSTLinhaPisCofins(const std::string& CST);
// Two rates are the same within 1E-12 of the smaller.
bool MesmaAliquota(double A, double B);
// The total a social contribution code's amount goes to (M200/M600 fields
// 02 and 09, and so the amount to pay): 01 to 04 and 71 the non-cumulative
// one; 31, 51 to 54 and 72 the cumulative one; 32 (CST 05 goods) the
// non-cumulative one, or the cumulative one when the incidence is the
// cumulative regime alone (1). Nenhum for a code of no total.
enum class TTotalContribuicao { Nenhum, NaoCumulativa, Cumulativa };
TTotalContribuicao TotalDoCodigoContribuicao(const std::string& Codigo, int Incidencia);
// The codes assessed by a rate per unit of the product (03, 53: the CST 03
// items): their base is a quantity (BASE_CALCULO_QUANT) and their rate is in
// reais per unit (ALIQUOTA), the contribution the two multiplied.
bool CodigoContribuicaoPorUnidade(const std::string& Codigo);
// A quantity × a rate in reais per unit, to the cent (halves up).
rtl::Currency ContribuicaoPorUnidade(double Quantidade, double AliquotaPorUnidade);

class TDMApuracaoPisCofins : public TDMCadastro1xNQUARV {
public:
    explicit TDMApuracaoPisCofins(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                                  bool ModoInterno = false);
    ~TDMApuracaoPisCofins() override;

    // 0 PIS/Pasep, 1 COFINS; before the main table opens.
    void SetImposto(int Imposto);
    int Imposto() const { return FImposto; }
    // "o PIS" / "a COFINS".
    std::string NomeImposto() const;

    db::TIBDataSet dstDetCreditos, dstAjustesCreditos, dstDetDebitos, dstCooperativas, dstAjustesDebitos, dstIsentas,
        dstDetIsentas;
    // The look-ups of the window: the credit types and the social
    // contribution codes, each row its CODIGO and "code - description"
    // (DESCRICAO), read when the module gets its database.
    db::TIBDataSet qryTiposCredito, qryContribuicaoSocial;

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "APURACAO_PIS_COFINS"; }
    void AoAlterarBancoDados() override;
    void GetDataSets(TADataSets& DataSets) override;
    void AntesGravar(bool& Cancelar) override;
    // Refused while the recalculation reads the month (the window closing
    // then would free the module under it).
    void Desistir(bool Manter = false) override;
    void AposGravar() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;

    // The revenue codes of the contribution valid in the row's month, as
    // "code - description", from the stored SPED table (none when it is not
    // stored); BaixarCodigosReceita stores the table anew from the SPED
    // tables service (241 COFINS, 242 PIS), "Erro ao baixar a tabela SPED"
    // when its download fails (the stored table stays).
    std::vector<std::string> ListarCodigosReceita();
    void BaixarCodigosReceita(net::TSpedTabelas& Cliente);
    std::string NomeTabelaReceitas() const;

    // The pick lists of the window (each starts with an empty entry).
    rtl::TStringList ListarNaturezasCredito();
    rtl::TStringList ListarAjustesPisCofins();
    rtl::TStringList ListarNaturezasReceita(const std::string& CST);

    // "Recalcular apuração": after the question, the open month (in edit or
    // insert) is emptied and rebuilt from the purchases, the notes and the
    // CT-e of the main database and then of each branch database of the
    // user's list, all into this one assessment, which stays unsaved. On an
    // error what was gathered so far stays.
    void RecalcularApuracao();
    // One pass over one database: "" the main one, else a branch's
    // connection string (through the module's second connection).
    void ApurarBaseDados(const std::string& CaminhoBD);
    // The credit nature of the purchase booked from a note ("" without one).
    std::string NaturezaCreditoNota(int IdNotaFiscal, db::TIBDatabase* Banco = nullptr);
    // The branch databases of the user's list ("DBFiliais").
    void CarregarFiliais();
    const std::vector<std::string>& Filiais() const { return FFiliais; }
    bool Recalculando() const { return FRecalculando; }

private:
    struct TPassagem;
    void lerOpcoesApuracao();
    void apurarCompras(TPassagem& P);
    void apurarNotas(TPassagem& P);
    void apurarConhecimentos(TPassagem& P);
    // The credits used: what the month's non-cumulative contribution takes,
    // credit by credit in their order; the rest stays as each one's balance.
    void utilizarCreditos();
    void acumularCredito(const std::string& Tipo, rtl::Currency Base, double Aliquota, const std::string& Natureza,
                         const std::string& CST);
    // A line's credit by its class: of its type, or kept to be apportioned
    // over its markets once the month's revenue is known.
    void creditoDaLinha(const TClassePisCofins& Classe, rtl::Currency Base, double Aliquota,
                        const std::string& Natureza, const std::string& CST);
    // A revenue line of the month in its market: exports by their CFOP (7…),
    // the rest taxed or not in the domestic market by where its CST sends it.
    void somarReceita(int CFOP, TDestinoPisCofins Destino, rtl::Currency Valor);
    // The kept credits split over their markets in proportion to the month's
    // revenue of each (the last market with revenue takes the cents left);
    // without revenue in any of its markets the recalculation stops, naming
    // the credit and the markets.
    void ratearCreditos();
    struct TCreditoRateado {
        std::string Tipo, Mercados, Natureza, CST;
        rtl::Currency Base;
        double Aliquota = 0;
    };
    std::vector<TCreditoRateado> FRateados;
    std::array<rtl::Currency, 3> FReceitaMercado{};   // taxed, not taxed in the domestic market, exports
    // A code by a rate per unit takes Base as the quantity and Aliquota in
    // reais per unit.
    void acumularDebito(const std::string& Codigo, rtl::Currency Receita, rtl::Currency Base, double Aliquota);
    // The quantity bases by code and rate per unit (its ten-thousandths) as
    // the documents hold them (four decimals); the row keeps the sum to the
    // thousandth, as M210 writes it, rounded once.
    std::map<std::pair<std::string, int64_t>, rtl::Currency> FQuantidades;
    // A return's reduction of the row of its code and rate: in the
    // cumulative regime the contribution of a sale returned in the month
    // (the law takes returns out of the base), by the code and rate its goods
    // were sold under; in the non-cumulative one the credit of goods
    // returned to their supplier, by the credit type and rate they took. Its
    // base, the document, and why its row cannot be told (then no Codigo).
    struct TDevolucao {
        std::string Codigo, Documento;
        double Aliquota = 0;
        rtl::Currency Base;
        std::string Falta;
    };
    std::vector<TDevolucao> FDevolucoes;
    // A returned line's deduction: its base (else its value) at the rate and
    // under the code of the CST its goods bore when sold (none when they
    // bore no contribution): the item of the sale the return's note
    // references (IdNota, in BancoNota), or of the sale a return entry's
    // item comes from (Venda, in BancoNota), else its own rate (else the
    // basic one) and its product's exit CST.
    void devolucaoCumulativa(const std::string& Produto, rtl::Currency Base, rtl::Currency Valor, double Aliquota,
                             const std::string& Documento, db::TIBDatabase* Banco, int IdNota = 0,
                             db::TIBDatabase* BancoNota = nullptr, int Venda = 0);
    // The deductions as reduction adjustments (code "03", of the tax law) of
    // their contributions, none taking a contribution below 0.
    void deduzirDevolucoes();
    // The non-cumulative regime's reversals, on the company's own exit note
    // (each line's base, else its value, at its rate, else the basic one) or
    // on the supplier's note (each item at the credit its last purchase from
    // that supplier took); a return whose credit cannot be told is named to
    // the user.
    std::vector<TDevolucao> FDevolucoesCompras;
    // The documents of the last recalculation whose credit has no nature of
    // its base (an entry, or an own entry note, without it), which the
    // file's M105/M505 cannot detail: the save refuses the assessment
    // naming them.
    std::vector<std::string> FCreditosSemNatureza;
    void creditoSemNatureza(const std::string& Documento);
    // The reversals as reduction adjustments (code "06", reversal) of their
    // credits, none taking a credit below 0; a reversal with no credit of
    // its rate in the month is named to the user.
    void estornarDevolucoesCompras();
    // The returns' reductions, one per document, row and rate, as adjustments
    // (Ajustes, of CodigoAjuste) of the rows of Linhas (keyed by CampoCodigo,
    // worth CampoValor), none taking a row below 0; the returns without a
    // row, each as SemLinha says it ("%s" the code, then the rate).
    std::string reduzirPelasDevolucoes(const std::vector<TDevolucao>& Devolucoes, db::TIBDataSet& Linhas,
                                       const char* CampoCodigo, const char* CampoValor, db::TIBDataSet& Ajustes,
                                       const char* CodigoAjuste, const char* Descricao, const char* SemLinha);
    void apurarDevolucoesCompras(TPassagem& P);
    void apurarDevolucoesFornecedor(TPassagem& P);
    // Natureza: the revenue nature, "" when the product is unknown (no
    // detail); Descrever: goods lines fill the nature's description.
    void acumularOutraReceita(const std::string& CST, rtl::Currency Receita, const std::string* Natureza,
                              bool Descrever);
    std::string descricaoNatureza(const char* SQL, const std::string& CST, const std::string& Codigo);
    bool FRecalculando = false;
    std::vector<std::string> FFiliais;
    std::unique_ptr<db::TIBDatabase> FBancoFilial;   // the branch databases' connection
    int FIncidencia = 0;
    bool FGerarDoctoSRecOuCred = true, FGerarDevolucaoCompra = false;
    double FAliquotaPIS = 0, FAliquotaCOFINS = 0;
    int FCampoValorCTe = 0;

    // The row of the code and rate (its exact 4 decimals) made current.
    static bool LocalizarPorAliquota(db::TIBDataSet& D, const char* Campo, const std::string& Codigo,
                                     rtl::Currency Aliquota);
    void abrirDetalhes();
    void definirDetalhes();
    void lembrarCredito();
    void lembrarDebito();
    void somarNaApuracao(const char* Campo, rtl::Currency Antes, rtl::Currency Depois);
    // The main row's total a code's contribution goes to; null for none.
    const char* campoTotalDoCodigo(const std::string& Codigo);
    void somarNoPai(db::TIBDataSet& Filho, const char* Chave, db::TIBDataSet& Pai,
                    std::function<std::pair<const char*, rtl::Currency>(db::TDataSet&)> Parcela);
    bool FRemovendo = false;       // rows going with their parent: its totals stay
    int FImposto = 0;
    std::string FMesAno;           // of the row as loaded or last saved
    rtl::Currency FCreditoUtilizado;  // the current credit row's, as remembered
    std::string FTipoCredito;         // and its key, its type and rate
    rtl::Currency FAliquotaCredito;
    std::string FCodigoDebito;     // the current debit row's code, rate and net value
    rtl::Currency FAliquotaDebito, FDebitoLiquido;
    // The rows below a credit or a contribution whose code or rate was
    // changed follow it to its new key.
    void seguirChave(std::initializer_list<db::TIBDataSet*> Filhos, const char* Campo, const std::string& Codigo,
                     rtl::Currency Aliquota, db::TDataSet& Pai);
    int FUltimoItem = 0;           // the highest adjustment ITEM loaded or given
};

}  // namespace quarv
