#pragma once
// Renegotiation of receivables: open titles of one debtor, each valued on the
// renegotiation's date with its fine, interest, early-payment discount,
// collection fee and commission, replaced by a new series of instalments.
// Every instalment is a receivable "RN" + number + "/" + instalment; receipts
// already on the instalments of an earlier save are trimmed or moved to later
// instalments so that none shows more received than it is worth. Titles,
// instalments, receivables and receipts are saved in one transaction; the
// database keeps each title's renegotiated amount from the titles' rows.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/db/DBClient.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Graphics.h"

namespace quarv {

class TCampoEstrangeiro;
class TDMCentroCusto;
class TDMFormaPagamento;

class TDMRenegociacaoReceber : public TDMCadastro1xNQUARV {
public:
    explicit TDMRenegociacaoReceber(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                                    bool ModoInterno = false);
    ~TDMRenegociacaoReceber() override;

    db::TIBDataSet dstParcelamento;   // RENEGOCIACAO_RECEBER_PARCELA
    db::TIBDataSet TBReceber;         // the receivables of this renegotiation
    db::TIBDataSet TBRecebim;         // their receipts
    // The instalment panel's payment method and cost centre, one row edited
    // while the renegotiation is: a typed code is looked up (active methods
    // only), a typed name searched.
    db::TClientDataSet PainelParcelamento;

    bool FConcederDesconto = false;        // ConcederDescontoRecebimentoAntecipado
    bool FCobrarComissaoCliente = true;    // CobrarComissaoCobrancaDoCliente

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override;
    void AoAlterarBancoDados() override;
    void GetDataSets(TADataSets& DataSets) override;
    void AntesGravar(bool& Cancelar) override;
    void AntesConfirmar() override;
    bool Excluir() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;

    // The debtor's open titles (sale 0: any; date bounds 0: open) oldest due
    // first, each valued; with a limit, until nothing is left of it.
    void AdicionarTitulos(int Venda, bool MostrarPerdidas, rtl::Currency Limite, rtl::TDateTime EmissaoInicial,
                          rtl::TDateTime EmissaoFinal, rtl::TDateTime VencimentoInicial,
                          rtl::TDateTime VencimentoFinal);
    // One title more, valued (what the maintenance window adds).
    void AdicionarTitulo(const std::string& NumDoc);
    void GerarParcelas(int FormaPagamento, int Quantidade, const std::string& CentroCusto, const std::string& Grupo,
                       const std::string& Receita, int Intervalo, rtl::TDateTime PrimeiroVencimento);
    void SetLimite(rtl::Currency Limite) { FLimite = Limite; }
    void SetUsarLimite(bool Usar) { FUsarLimite = Usar; }
    rtl::Currency Limite() const { return FLimite; }
    bool UsarLimite() const { return FUsarLimite; }
    void CalcularQuitacaoTitulos();
    void RecalcularValorTotal();
    void ConferirParcelamento();
    // Writes the receivables of the instalments; the amount of receipts that
    // found no instalment to go to (0: all placed).
    rtl::Currency AtualizarContasAReceber();

    // Defaults of the instalment panel.
    int FormaPagamentoPadrao();
    rtl::TDateTime PrimeiroVencimento();
    int DiasIntervalo();
    std::string ReceitaPadrao();
    std::string GrupoPadrao();
    std::string CentroCustoPadrao();
    // The panel's row anew with the payment method and cost centre defaults.
    void PrepararPainelParcelamento();
    void PesquisarFormaPagamentoPainel();
    void PesquisarCentroCustoPainel();
    // A group chosen on the panel: its cost centre, when it has one.
    void GrupoEscolhidoNoPainel(const std::string& Grupo);
    int FormaPagamentoPainel() const;
    std::string CentroCustoPainel() const;

    ui::TColor CorTitulo();
    // The trade bills of this renegotiation's receivables, on screen, with
    // this station's print settings.
    void ImprimirDuplicatasRenegociacao();
    // The people register's search; the chosen code becomes the debtor.
    void PesquisarDevedor();
    bool PodeAlterarDevedor();
    // The distinct values of a column of the revenue-item or group register.
    std::vector<std::string> ValoresDistintos(const std::string& Campo, const std::string& Tabela);

protected:
    void DataModuleDestroy() override;

private:
    void prepararTitulos();
    void prepararPainel();
    void ligarPainel();
    void liberarPainel();
    void editarPainel();
    void prepararParcelas();
    void prepararReceber();
    void abrirDetalhes();
    void valorarTitulo(db::TField& Campo);
    void ajustarRenegociado(db::TField& Campo, rtl::Currency& Anterior, int Sinal);
    void lembrarTitulo();
    bool emEdicao() const;
    int numero() const;
    void log(char Nivel, const char* Operacao, const std::string& Mensagem);
    void definir(db::TField& Campo, const rtl::Variant& Valor);

    rtl::Currency FLimite;
    bool FUsarLimite = false;
    rtl::Currency FRenegociadoAnterior, FMultaAnterior, FJurosAnterior, FDescontoAnterior;
    int FUltimaParcela = 0;
    // While instalments are generated, the method they all take, looked up
    // once: its code, abbreviation and description.
    struct TFormaGerada {
        int Codigo = -1;
        rtl::Variant Sigla, Descricao;
    };
    std::unique_ptr<TFormaGerada> FFormaGerada;
    int FInterno = 0;
    bool FConfirmarExclusaoParcela = true;
    std::unique_ptr<db::TIBSQL> FTitulo;         // one title by NUMDOC, on TRLocal
    TDMFormaPagamento* FDMFormas = nullptr;      // the panel's look-ups, made on first use
    TDMCentroCusto* FDMCentrosCusto = nullptr;
    std::unique_ptr<TCampoEstrangeiro> FFormaPainel, FCentroCustoPainel;
    // The audit rows of the receivables written, made inside the save.
    std::vector<std::pair<char, std::string>> FAuditoria;
};

}  // namespace quarv
