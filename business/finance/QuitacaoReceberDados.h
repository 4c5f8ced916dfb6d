#pragma once
// The working list of one settlement of receivables: the open titles about
// to be received, each with what it owes on the settlement date (fine,
// interest, early-payment discount, collection fee and commission) and what
// is received now. Changes that lower what a client owes ask a supervisor
// unless the user may change charges. Posting writes one receipt per title
// in one transaction, after an optional PIX charge of the whole amount.
#include <memory>
#include <unordered_map>
#include <string>
#include <vector>

#include "framework/TentativasConflito.h"
#include "platform/db/DBClient.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Component.h"
#include "platform/ui/Graphics.h"

namespace db {
class TIBDatabase;
class TIBSQL;
class TIBTransaction;
}  // namespace db
namespace ui {
class TProgressBar;
class TLabel;
}  // namespace ui

namespace quarv {

class TPaginaTexto;

// The windows that show a settlement read its totals again.
class IObservadorQuitacao {
public:
    virtual ~IObservadorQuitacao() = default;
    virtual void Atualizar() = 0;
};

// The PIX charge of one settlement, kept from the charge until the next new
// settlement, so that a settlement tried again reuses a charge already paid.
struct TFluxoPIX {
    std::string QRCode, TxId, E2EId;
    // 0 none, 1 active, 2 paid, 3 removed, 5 creating failed, 6 confirmed by hand
    int Situacao = 0;
};

// The filters of adding titles (0, empty and the empty date: any).
struct TFiltroQuitacao {
    int Cliente = 0;
    std::string NumeroAutorizacao;
    int FormaPagamento = 0;
    int Cobranca = 0;
    int Lote = 0;
    int Venda = 0;
    rtl::Currency Limite;   // amount spread over the titles in due order
    std::string Cidade;
    rtl::TDateTime VencimentoInicial = 0, VencimentoFinal = 0, EmissaoInicial = 0, EmissaoFinal = 0;
    bool Vazio() const;
};

// What a posting wrote: title number and receipt number.
struct TRecebimentoLancado {
    std::string NumDoc;
    int NumRec = 0;
};

// Whether an open title is scheduled for collection today (the main
// window's agenda indicator).
bool ExisteAgendaCobrancaHoje(db::TIBDatabase* BancoDados = nullptr);

class TDMQuitacaoReceber : public ui::TComponent {
public:
    explicit TDMQuitacaoReceber(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);
    ~TDMQuitacaoReceber() override;

    db::TClientDataSet cdsSelecao;
    db::TClientDataSet cdsClone;   // the duplicate check's cursor

    void RegistrarObservador(IObservadorQuitacao* Observador);
    void RemoverObservador(IObservadorQuitacao* Observador);
    void NotificarObservadores();

    // Mode 0: the open titles that pass the filters, due order; mode 1: the
    // items of the collection note Filtro.Cobranca with its amounts.
    void AdicionarTitulos(int Modo, const TFiltroQuitacao& Filtro, ui::TProgressBar* Barra = nullptr,
                          ui::TLabel* Rotulo = nullptr);
    // One title more, typed (refused when already in the list).
    void AdicionarTitulo(const std::string& NumDoc);
    // Why the title cannot be received (it does not exist, is settled or
    // lost), empty when it can.
    std::string RecusaTitulo(const std::string& NumDoc);
    std::string GetSQLSelecao() const;
    static std::string GetSQLCobranca();
    // One open title by NUMDOC with what its valuation reads.
    static std::string GetSQLTitulo();
    void NovaQuitacao();
    void LimparSelecao();
    void RemoverItem();
    void RemoverTodos();
    void Recalcular();

    void ValidarDataQuitacao(rtl::TDateTime Data);
    void SetUsarTaxasTitulo(bool Usar);
    void SetConcederDescontoAntecipado(bool Conceder);
    void SetTaxas(bool UsarTaxasTitulo, int Carencia, double TaxaMulta, double TaxaJuros);
    void SetCarencia(int Dias);
    void SetTaxaJuros(double Taxa);
    void SetTaxaMulta(double Taxa);
    void DefinirDescontoTotal(rtl::Currency Total);
    void DefinirJurosTotal(rtl::Currency Total);
    void DefinirMultaTotal(rtl::Currency Total);
    void RatearValor(const std::string& Campo, rtl::Currency Total);
    void AplicarPercentual(const std::string& Campo, double Percentual);

    rtl::Currency TotalDevido();
    rtl::Currency TotalMulta();
    rtl::Currency TotalJuros();
    rtl::Currency TotalDesconto();
    rtl::Currency TotalTaxaCobranca();
    rtl::Currency TotalComissao();
    rtl::Currency TotalRecebido();
    ui::TColor CorTitulo();
    rtl::TDateTime UltimoRecebimento();
    void MostrarTitulo();
    void MostrarVenda();

    // Posting: one receipt per title in one transaction. Carteira: the bank
    // wallet (blank: the receipts are confirmed at once).
    // A settlement whose commit went unanswered (the connection lost) is
    // asked of the server: kept, the user is told it is saved and what
    // follows it runs; the server unreachable, EGravacaoNaoConfirmada is
    // raised, and the next Executar asks the server before writing anything.
    void Executar(int FormaPagamento, int Conta, int Responsavel, const std::string& Carteira,
                  bool ImprimirListagem, bool ImprimirRecibos, ui::TProgressBar* Barra = nullptr,
                  ui::TLabel* Rotulo = nullptr);
    static std::string TextoQuitacaoNaoConfirmada();
    // The earlier settlement's fate, told before a settlement of another
    // selection is made (its documents, and whether the server kept it);
    // the payables' settlement says the same.
    static std::string TextoQuitacaoAnterior(const std::string& Documentos, bool Guardada);
    bool ReceberPIX(int FormaPagamento, int Conta, rtl::Currency Valor);
    // Schedules the selection's titles for collection at the module's date
    // and time (none: unschedules them), each on its own savepoint; the
    // debtors of the titles scheduled get the observations of that day and
    // every station hears "modagenda". The titles that could not be
    // scheduled are returned (and named to the user).
    std::vector<std::string> Agendar(const std::string& Observacoes, ui::TLabel* Rotulo = nullptr,
                                     ui::TProgressBar* Barra = nullptr);
    // The date and time the schedule is written for.
    rtl::TDateTime DataHoraAgenda() const { return FDataQuitacao == 0 ? 0 : FDataQuitacao + FHoraAgenda; }
    void ImprimirListagem();
    void ImprimirRecibos();
    void LimparFluxoPIX();
    // The listing's page (what ImprimirListagem prints).
    TPaginaTexto Listagem();

    rtl::TDateTime DataQuitacao() const { return FDataQuitacao; }
    bool UsarTaxasTitulo() const { return FUsarTaxasTitulo; }
    bool ConcederDescontoAntecipado() const { return FConcederDesconto; }
    bool CobrarComissaoCliente() const { return FCobrarComissaoCliente; }
    int Carencia() const { return FCarencia; }
    double TaxaJuros() const { return FTaxaJuros; }
    double TaxaMulta() const { return FTaxaMulta; }
    int Supervisor() const { return FSupervisor; }
    const TFluxoPIX& FluxoPIX() const { return FFluxoPIX; }
    const std::vector<TRecebimentoLancado>& Lancados() const { return FLancados; }
    db::TIBDatabase* BancoDados() const { return FBancoDados; }

private:
    void criarSelecao();
    void calcularTitulo(db::TField& Campo);
    void validarNumDoc(db::TField& Campo);
    void alterarEncargo(db::TField& Campo);
    void alterarRecebido(db::TField& Campo);
    void alterarPercentual(db::TField& Campo);
    void lembrarReferencias();
    bool autorizar(const std::string& Mensagem, bool (*Direito)(const struct TUsuario&));
    bool jaLancado(const std::string& NumDoc);
    rtl::Currency soma(const char* Campo);
    void definirTotal(const char* Campo, rtl::Currency Total, bool Maior, const char* Mensagem);
    void gravarRecebimento(db::TIBSQL& Insercao, db::TIBSQL& Titulo, db::TIBSQL& Numero, int FormaPagamento, int Conta,
                           int Responsavel, const std::string& Carteira, double TaxaAdm, int DiasCredito);
    int diasCredito(int Dias, bool ProximoDiaUtil) const;
    void log(const std::string& NumDoc, const std::string& Mensagem);
    // After the receipts are saved: the PIX charge closed, the prints.
    void concluir(bool ImprimirLista, bool ImprimirRecibo);
    void encerrarCobrancaPIX();
    void guardadaAposQueda(bool ImprimirLista, bool ImprimirRecibo);
    // What a settlement writes: the titles with their amounts, and its
    // choices.
    TSelecaoGravada selecaoQuitada(int FormaPagamento, int Conta, int Responsavel, const std::string& Carteira);
    void anteriorDeOutraSelecao(std::vector<TRecebimentoLancado> Lancados, bool Guardada, bool ImprimirRecibo);

    db::TIBDatabase* FBancoDados;
    std::unique_ptr<db::TIBTransaction> TRLocal;
    std::unique_ptr<db::TIBSQL> QyREC, QyItemCobranca;
    std::unordered_map<const char*, int> FColunasTitulo;
    std::unordered_map<const char*, db::TField*> FCamposSelecao;
    // The fields the change handlers read on every row.
    enum {
        cValorRecebido,
        cValororig,
        cValorComissao,
        cTaxaCobranca,
        cPercComissao,
        cNumdoc,
        cValorMulta,
        cJuros,
        cDesconto,
        cQuantosCampos
    };
    db::TField* FCampo[cQuantosCampos] = {};
    std::vector<IObservadorQuitacao*> FObservadores;

    rtl::TDateTime FDataQuitacao = 0, FUltimaDataAceita = 0;
    double FHoraAgenda = 0;   // the time of day a schedule is written with
    bool FUsarTaxasTitulo = true, FUsarTaxasTituloAceito = true;
    bool FConcederDesconto = false, FConcederDescontoAceito = false;
    bool FCobrarComissaoCliente = true;
    int FCarencia = 0;
    double FTaxaMulta = 0, FTaxaJuros = 0;
    int FModo = 0, FCobranca = 0;
    rtl::Currency FValorRatear;
    bool FRatear = false;
    rtl::Currency FMultaRef, FJurosRef, FDescontoRef;
    int FUsuario = 0, FSupervisor = 0;
    bool FRateando = false;
    bool FFiltrando = false;   // adding by filter: duplicates already skipped
    TFluxoPIX FFluxoPIX;
    std::vector<TRecebimentoLancado> FLancados;
    // The receipts of the settlement whose commit went unanswered, by whom
    // and the mark of its audit rows (asked of the server before the next one
    // is written).
    std::vector<TRecebimentoLancado> FNaoConfirmados;
    int FResponsavelNaoConfirmado = 0;
    int64_t FMarcaNaoConfirmada = 0;
    // What it was of: the server's answer ends only a settlement of the same.
    TSelecaoGravada FSelecaoNaoConfirmada;
};

}  // namespace quarv
