#pragma once
// The receivable titles (RECEBER) with their receipts (RECEBIMENTOS). A new
// receipt is pre-filled with what is due on its date; lowering a charge or
// raising a discount needs a right or a supervisor; the title's totals follow
// the receipts in memory until the database's own (kept from the receipts)
// are read back; a title typed with several instalments is saved as that
// many titles "123/1" ... with monthly due dates, each of the typed value.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/EncargosReceber.h"
#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Graphics.h"

namespace quarv {

struct TEncargosClasse {
    double TaxaMulta = 0;   // MULTA_ATRASO %
    double TaxaJuros = 0;   // TAXAJUROS % a month
    int Carencia = 0;
};
// The charges of the customer's class (all 0 without a class).
TEncargosClasse EncargosClasseCliente(int Cliente, db::TIBDatabase* BancoDados = nullptr);
// The debtor of a title (0 when there is none).
int DevedorDoTitulo(const std::string& NumDoc, db::TIBDatabase* BancoDados = nullptr);
// "Pendente", "Quitada" ... of a situation code 0..6.
std::string NomeSituacaoReceber(int Situacao);
// The situation names in the order they are offered, and the code of each
// position ("Em Carteira", fourth, is 6).
std::unique_ptr<rtl::TStringList> ListaSituacoesReceber();
int CodigoSituacaoReceber(int Posicao);

// The printouts of a title belong to the subsystems that print them; each
// registers its routine at start-up and an unregistered one says it is not
// available in this version.
struct TPedidoBoletoReceber {
    int Formulario = 0, Ordenacao = 0, Modelo = 0;
    std::string Layout, NumDoc, Mensagem;
};
struct TImpressoesReceber {
    // Trade bill: print type, layout file, title number.
    std::function<void(int TipoImpressao, const std::string& Layout, const std::string& NumDoc)> Duplicata;
    // Promissory note: form kind, title number, layout file.
    std::function<void(int Formulario, const std::string& NumDoc, const std::string& Layout)> Promissoria;
    std::function<void(const TPedidoBoletoReceber&)> Boleto;
    // The trade bills of a renegotiation's receivables: print type, layout
    // file, renegotiation number, on the renegotiation's connection.
    std::function<void(int TipoImpressao, const std::string& Layout, int Renegociacao, db::TIBDatabase* BancoDados)>
        DuplicatasRenegociacao;
};
void RegistrarImpressoesReceber(TImpressoesReceber Impressoes);
const TImpressoesReceber& ImpressoesReceber();

class TCampoEstrangeiro;
class TDMCentroCusto;
class TDMCobranca;
class TDMFormaPagamento;
class TDMFuncionarios;

class TDMReceber : public TDMCadastro1xNQUARV {
public:
    explicit TDMReceber(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                        bool ModoInterno = false);
    ~TDMReceber() override;

    bool FConcederDesconto = false;        // ConcederDescontoRecebimentoAntecipado
    bool FCobrarComissaoCliente = true;    // CobrarComissaoCobrancaDoCliente
    int FNumeroParcelas = 1;
    int FMaiorNumRec = 0;

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override;
    void AoAlterarBancoDados() override;
    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    void AntesGravar(bool& Cancelar) override;
    void PostarDataSets() override;
    void AntesConfirmar() override;
    void Alterar() override;
    bool Excluir() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterDelete(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;

    void SetNumeroParcelas(int n) { FNumeroParcelas = n < 1 ? 1 : n; }
    bool TituloQuitado();
    // No sale, no renegotiation and no statement entry behind the title.
    bool TituloEditavel();
    rtl::TDateTime UltimaDataRecebimentoGeral();
    rtl::TDateTime UltimaDataRecebimentoTitulo();
    void AlternarConfirmado();
    void AlternarRepasseComissao();
    void SetContaRecebimento(int Conta);
    int GetContaRecebimento();
    // The title's amounts as the charge rules read them.
    TTituloReceber TituloAtual();

    // The debtors this user may choose: people who are not customers and,
    // without the right to see every customer, the user's own customers.
    std::string MontarSQLClientes();
    db::TIBQuery TBClientes;
    // The search windows of the screen; each writes the chosen code into
    // the title or the receipt, whose own rules do the rest.
    void PesquisarCentroCusto();
    // "Pessoas em Receber", searching by name for the text when one is given.
    void PesquisarDevedor(const std::string& Nome = {});
    void PesquisarCobrador();
    void PesquisarFormaPagamento();
    void PesquisarFormaPagamentoRecebimento();
    void PesquisarResponsavel();

    // The renegotiations the title took part in, read when first asked for
    // the current title (the form's tab) and again after a scroll.
    db::TIBQuery qryRenegociacoes;
    void CarregarRenegociacoes();
    bool RenegociacoesCarregadas() const { return FRenegociacoesCarregadas; }
    // While the list shows, each title reached reads its own; shown again,
    // the current title's is read.
    void SetRenegociacoesVisiveis(bool Visiveis);
    // The renegotiation of the current row of that list.
    void AbrirRenegociacao();
    // The title's boleto, trade bill and promissory note with this station's
    // print settings; nothing without a title.
    void ImprimirBoleto();
    void ImprimirDuplicata();
    void ImprimirPromissoria();

    // ---- The maintenance selection: open titles by debtor, invoice and
    // dates with what each costs today, changed or renegotiated together ----
    db::TIBTransaction trSelecao;   // read_committed, rec_version, nowait
    db::TIBQuery qrySelecao;
    // Debtor 0 and invoice 0: all; a date of day zero is no bound. An empty
    // result closes the list and raises "Nenhum registro selecionado".
    void SelecionarTitulos(int Devedor, int Fatura, rtl::TDateTime EmissaoInicial, rtl::TDateTime EmissaoFinal,
                           rtl::TDateTime VencimentoInicial, rtl::TDateTime VencimentoFinal);
    // By the field; the same field again turns the order around.
    void OrdenarSelecao(const db::TField& Campo);
    // Reopened on the same row when it still exists.
    void AtualizarSelecao();
    void FecharSelecao();
    void SetMostrarPerdidas(bool Mostrar);
    bool MostrarPerdidas() const { return FMostrarPerdidas; }
    // The situation and its date on every selected title, all or none.
    void AtualizarSituacaoSelecao(int Situacao, const std::vector<db::TBookmark>& Selecionados,
                                  rtl::TDateTime Data);
    // A new renegotiation of the selected titles (one debtor only), opened
    // in its window.
    void RenegociarSelecao(const std::vector<db::TBookmark>& Selecionados);
    ui::TColor CorLinhaSelecao();

    // ---- The collection agenda: the debtors scheduled on a day, each at
    // its hour, with their titles valued on that day ----
    db::TIBTransaction TRAgenda;   // read_committed, rec_version, nowait
    db::TIBQuery QyAgenda;         // one row per timestamp and debtor
    db::TIBQuery QyTitulosAgendados;   // the titles of the current agenda row
    void AbrirAgenda(rtl::TDateTime Data);
    // The latest scheduled day before the date, the earliest after it
    // (day zero: none).
    rtl::TDateTime AgendamentoAnterior(rtl::TDateTime Data);
    rtl::TDateTime AgendamentoPosterior(rtl::TDateTime Data);
    // The titles the marks designate: with at most one agenda row and at
    // most one title marked, every title of the day; otherwise, for each
    // marked row, the marked titles of it when more than one title is
    // marked, else all its titles.
    std::vector<std::string> TitulosMarcadosAgenda(const std::vector<db::TBookmark>& Linhas,
                                                   const std::vector<std::string>& Titulos);
    // A new collection note holding those titles; the caller owns it.
    TDMCobranca* EmitirCobrancaAgenda(const std::vector<db::TBookmark>& Linhas,
                                      const std::vector<std::string>& Titulos);
    // The debtor of the agenda row in the people register; the agenda read
    // again on the same row when the person was changed meanwhile.
    void AbrirCadastroDevedorAgenda();

private:
    // The steps of the constructor: the titles, their statements, the receipts.
    void prepararTitulos();
    void prepararAtualizacaoTitulos();
    void prepararRecebimentos();
    void prepararAgenda();
    void abrirTitulosAgendados();
    bool FMostrarPerdidas = false;
    // The shop's day the selection was read on: what each title costs is of that day.
    rtl::TDateTime FDiaSelecao = 0;
    // The shop's day the scheduled titles were read on (their promotional
    // price is of that day).
    rtl::TDateTime FDiaAgenda = 0;
    void prepararSelecao();
    void abrirSelecao();
    // The title's fields the charge chain reads, found once (the chain runs
    // at every change of the title and for every row read).
    struct TCamposTitulo {
        db::TField *Carencia = nullptr, *Situacao = nullptr, *Valor = nullptr, *ValorMulta = nullptr,
                   *Juros = nullptr, *Desconto = nullptr, *Promocional = nullptr, *TaxaCobranca = nullptr,
                   *ValorComissao = nullptr, *ValorRec = nullptr, *ValorRenegociado = nullptr,
                   *Vencimento = nullptr, *UltimoRecebimento = nullptr, *TaxaMulta = nullptr, *TaxaJuros = nullptr,
                   *PercComissaoAtual = nullptr, *TaxaCobrancaAtual = nullptr, *CPromocional = nullptr,
                   *ValorComissaoAtual = nullptr, *Devido = nullptr;
    } FCampos;
    // The receipt's amounts, found once as well.
    struct TCamposRecebimento {
        db::TField *ValorRec = nullptr, *Multa = nullptr, *Juros = nullptr, *Desconto = nullptr, *Taxa = nullptr,
                   *Comissao = nullptr, *Repasse = nullptr, *PercComissao = nullptr;
    } FRecebimento;
    // Run at every receipt: prepared once.
    std::unique_ptr<db::TIBSQL> FUltimaQuitacao;   // on TRLocal
    struct TValores {
        rtl::Currency Valor, Multa, Juros, Desconto, Taxa, Comissao;
        bool Repasse = false;
    };
    bool emEdicao() const;
    void abrirRecebimentos();
    void lembrarTitulo();
    // Whether a change of the field stands, to be remembered (none while the
    // module sets it itself); a change that needs an authorisation refused
    // puts the field back to Lembrado.
    bool alteracaoAceita(db::TField& Campo, const rtl::Variant& Lembrado, bool Exige, const std::string& Mensagem);
    void regraDataRecebimento(db::TField& Campo);
    void alteracaoEncargo(db::TField& Campo, rtl::Currency& Aceito, int Sinal, const char* Mensagem, bool Reduzir);
    void ajustarValorRecebido(rtl::Currency Delta);
    void alteracaoValorRecebido(db::TField& Campo);
    void validarCliente(db::TField& Campo);
    void validarFormaRecebimento(db::TField& Campo);
    void espelharTotais(const TValores& Antes, const TValores& Depois);
    TValores valoresRecebimento();
    void definir(db::TField& Campo, const rtl::Variant& Valor);

    // Remembered values of the title.
    double FTaxaJurosAceita = 0, FCarenciaAceita = 0;
    rtl::Currency FJurosAceito, FDescontoAceito;
    int FSituacaoAceita = 0;
    rtl::TDateTime FDataSituacaoAceita = 0;
    bool FExcluirHistorico = false;
    std::string FNumDocDigitado;
    int FParcelasGravando = 1;
    bool FInserindo = false;
    // Receipt state.
    TValores FLidos;            // as read (or last posted)
    TValores FAceitos;          // last accepted
    rtl::TDateTime FDataAceita = 0;
    bool FValorDigitado = false;
    int FInterno = 0;           // values set by the module itself
    bool FRegraData = false;
    bool FRenegociacoesCarregadas = false;
    bool FRenegociacoesVisiveis = false;
    bool temTitulo() const;
    void prepararRenegociacoes();

    // The registers the look-ups search (none in internal mode until a
    // search needs one).
    TDMFormaPagamento* FDMFormas = nullptr;
    TDMFuncionarios* FDMResponsaveis = nullptr;
    TDMFuncionarios* FDMCobradores = nullptr;
    TDMCentroCusto* FDMCentrosCusto = nullptr;
    TDMFormaPagamento& formas();
    TDMFuncionarios& responsaveis();
    TDMFuncionarios& cobradores();
    TDMCentroCusto& centrosCusto();
    std::unique_ptr<TCampoEstrangeiro> FFormaTitulo, FCobradorTitulo, FCentroCustoTitulo, FCobradorRecebimento,
        FResponsavelRecebimento;
    void ligarPesquisas();
    void liberarPesquisas();
    void prepararClientes();
    void nomeClienteDigitado(db::TField& Campo);
    void siglaDigitada(db::TField& Campo);
    void classificacaoAlterada();
    void recalcularComissao();
    void atualizarDataCredito();
    bool podePesquisarTitulo() const;
    void pesquisarPara(TDMCadastro& Modulo, db::TField& Campo);
    std::string FNomeClienteLembrado;
    int FNumRecExcluido = 0;
    bool FRepostando = false;
};

}  // namespace quarv
