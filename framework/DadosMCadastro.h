#pragma once
// The base data module of every register: one main data set (cached updates)
// over the register's table on a transaction of the module's own, and the
// operations every register shares: new, edit, save, cancel, delete, refresh,
// search, filter, change log with justification, detection of changes made
// by other stations, and the description of record-lock conflicts.
//
// A descendant supplies GetSQLPrincipal, the update statements and fields of
// TabelaPrincipal (in its constructor), GetTabelaLog when the register keeps a
// change log, and overrides the hooks it needs (calling the base first in
// DataModuleCreate and the TabelaPrincipal... handlers). Create modules with
// ui::New<TDMX>(owner, BancoDados, ModoInterno): DataModuleCreate runs after
// the constructors, DataModuleDestroy before the destructors.
//
// A module is whole once created: every module takes its connection in its
// constructor, null meaning the main connection (or the one a descendant
// names for its kind). The base constructor binds the transaction and TabelaPrincipal
// to it, and once DataModuleCreate has run, AoAlterarBancoDados binds every
// other data set and query the descendant owns. Inner modules are made with
// the owner's FBancoDados. No caller connects a module it created.
//
// Field conventions of TabelaPrincipal:
// - Tag = 1: part of the register key; the key text is the non-empty values
//   of those fields in field order joined by "~" (GetChavePrincipal).
// - Tag > 0: set to null by the new-record select and checked for uniqueness
//   by ChavePrincipalDisponivel.
// - Origin: the column's SQL expression; "condition expression;order
//   expression" when they differ. Text expressions may hold the placeholders
//   "%DadosPesquisa%" / "%DadosPesquisaIgual%", replaced by the comparison.
// - Required fields must not be null when posted.
//
// Other names the registers use for the same members (this header's names hold):
//   AoClicarGravar          -> AntesGravar
//   AntesGravacao           -> AntesConfirmar
//   AposGravacao            -> AposGravar
//   DataSetsEdicao          -> GetDataSets
//   GetSQLNovoRegistro      -> GetSQLNovo
//   ExibirStatus            -> MostrarStatus
//   TabelaReplicada         -> TemReplicacao
//   GetGravando, SetUsuario -> the FGravando / FUsuario state below
//   ChaveDetalheExiste      -> TDMCadastro1xN::ExisteChaveDetalhe
//   UltimaAlteracaoRegistro -> the change-log query of VerificarAlteracaoExterna
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/CondicaoCampo.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/Component.h"
#include "platform/ui/Graphics.h"

namespace db {
class EIBError;
class TField;
class TIBSQL;
}  // namespace db

namespace quarv {

struct TPedidoPesquisa;

// One search criterion. Campo: field name, anything up to a "." is an alias
// prefix and is ignored. Operador: 0 "=", 1 "<>", 2 "like" (the value
// followed by "%"). Interativo: typed by the user in the search window.
struct TPesquisa {
    std::string Campo;
    std::string Valor;
    uint8_t Operador = 0;
    bool Interativo = false;
};
using TPesquisaArray = std::vector<TPesquisa>;

// The data sets a save posts and applies together, in order.
using TADataSets = std::vector<db::TIBDataSet*>;

class TDMCadastro : public ui::TComponent {
public:
    // BancoDados: the module's connection, null for the main one.
    // ModoInterno: the module works inside another operation (the
    // justification survives a save).
    explicit TDMCadastro(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                         bool ModoInterno = false);
    ~TDMCadastro() override;

    // ---- Components (the transaction first: it outlives the data set) ----
    db::TIBTransaction TRLocal;          // read_committed, rec_version, a short wait (ParametrosTransacaoGravacao)
    // The change-log rows of a save when the log is kept on another
    // connection: written before the data commits, committed right after it.
    db::TIBTransaction TRLog;
    db::TIBDataSet TabelaPrincipal;      // cached updates, on TRLocal

    // ---- State ----
    int FUsuario = 0;                    // user written to the change log and lock details
    std::string FNomeUsuario;
    int FSupervisor = 0;                 // authoriser of the pending change (one change only)
    bool FFiltrado = false;              // the last filter returned rows
    bool FGravando = false;              // cached updates being applied
    TRegistrosDestacados FRegistrosDestacados;
    TTamanhosPesquisa FTamanhosPesquisa;
    TCampoDestacadoArray FCamposDestacados;
    uint8_t FPesquisarAoAlterar = 1;     // Alterar without a record: 0 new, 1 search
    bool FAplicarTodos = false;          // apply every data set, even without pending updates
    bool FModoInterno = false;
    bool FDesabilitarLog = false;
    rtl::TDateTime FDataHoraLeitura = 0; // server time of the last scroll
    std::string FJustificativa;          // written with the next change-log row of a save
    db::TIBDatabase* FBancoDados = nullptr;
    rtl::TStringList FFiltro;            // filter condition lines (filter window)
    TParametrosCondicao FParametrosFiltro;   // the values the filter lines bind

    // ---- Virtual operations ----
    virtual void AoAlterarBancoDados();
    virtual std::string GetSQLPrincipal() = 0;
    virtual std::string GetSQLPesquisa();
    // The order of a filtered list (AplicarFiltro) whose main select gives
    // none: the first column.
    virtual std::string GetOrdemFiltro() { return "1"; }
    virtual std::string GetJustificativaExclusao();
    virtual std::string GetTabelaLog();

    // ---- Overridable operations ----
    virtual void DataModuleCreate();
    virtual void DataModuleDestroy();
    virtual void AntesGravar(bool& Cancelar);
    // At the start of each try of a save, on its transaction and inside its
    // savepoint, before any row is written.
    virtual void AntesAplicar();
    // The save's last writes, after its rows and its audit row.
    virtual void AntesConfirmar();
    virtual void AposGravar();
    virtual void GetDataSets(TADataSets& DataSets);
    virtual void ValidarCampoNaoNulo(const db::TField& Campo);
    virtual bool EmEdicao();
    virtual void Novo();
    virtual void Alterar();
    virtual void Desistir(bool Manter = false);
    virtual void Atualizar();
    virtual void VerificarAlteracaoExterna();
    virtual bool Excluir();
    virtual void PostarDataSets();

    // ---- Save, search, filter ----
    // True when saved. False when it failed (the error was shown, the edits
    // stay) or when AntesGravar refused it (nothing shown; GravacaoCancelada).
    // Rows another station was saving at the same moment are no failure:
    // what the save wrote is undone and written again (the same edits, the
    // same keys), up to five times, before the conflict is shown.
    bool Gravar();
    bool GravacaoCancelada() const { return FGravacaoCancelada; }
    // Opens the search window; true when a row was chosen.
    bool Pesquisar(bool Multipla = false);
    bool Localizar(const std::string& Campo, const std::string& Valor, uint8_t Operador = 0,
                   bool Interativo = false);
    bool LocalizarCampo(const db::TField& Campo, const std::string& Valor, uint8_t Operador = 0,
                        bool Interativo = false);
    bool LocalizarVarios(const TPesquisaArray& Pesquisas);
    void AplicarFiltro();

    std::string GetChavePrincipal();
    std::string GetSQLNovo();

    // ---- Change log ----
    // Tipo 0: 'A' (edit) / 'I' (insert) / 'X' by Estado, key = current key;
    // 1: 'E' with Chave (required); other: 'X' without key. Runs on Transacao;
    // when null, on a transaction of its own committed at once (a save and a
    // deletion pass TRLocal, so their row is undone with them; with the log on
    // another connection TRLocal means TRLog, committed after TRLocal).
    // Marca, when not 0, is stored in the row (MarcaDeGravacao). Returns the
    // row's id, 0 without a log table.
    int GravarLog(int Tipo, db::TDataSetState Estado, const rtl::Variant& Chave,
                  const std::string& Justificativa, db::TIBTransaction* Transacao = nullptr, int64_t Marca = 0);
    int GravarLogTabela(char Tipo, const std::string& Tabela, const rtl::Variant& Chave,
                        const std::string& Justificativa, db::TIBTransaction* Transacao, int64_t Marca = 0);

    // ---- Checks ----
    // True when no stored row has the current values of the named fields
    // (with ExcluirAtual, the current record itself does not count).
    bool RegistroNaoExiste(const std::vector<std::string>& Campos, bool ExcluirAtual);
    bool ChavePrincipalDisponivel();
    void ValidarCamposObrigatorios(db::TDataSet& DataSet);
    void AplicarAtualizacoes();
    // Commits retaining; a save's savepoint still open (no release before
    // the commit) is ended by the commit.
    void ConfirmarTransacao(db::TIBSavepoint* Ponto = nullptr);
    // Asks "Confirma alterações?" while editing; true when the caller may go on.
    bool ConfirmarAlteracoesPendentes();
    // Who holds the lock of a lock-conflict error; empty when unknown.
    std::string DescreverBloqueio(const db::EIBError& Erro);

    // ---- Sequence of the main data set's generator field ----
    int GetValorSequencia();
    void SetValorSequencia(int Valor);

    // ---- Connection, owner, fields ----
    // Moves a module that outlives one connection to another: a module shared
    // by the process, or the one of a frame, that follows the window's
    // connection (the frame makes it before the window knows the
    // connection). It rolls back the pending work and rebinds everything
    // through AoAlterarBancoDados; the same connection changes nothing.
    // A module made for one connection takes it in its constructor instead.
    void SetBancoDados(db::TIBDatabase* BancoDados);
    // The connection of the change log, the history and the external-change
    // check (LOG_TABELAS, SP_GERALOG); null: the data's own, as by default.
    // On another connection a save's log row is written before the data
    // commits and committed right after it, so a process stopped between the
    // two leaves a saved change without its row, never a logged change that
    // was not saved.
    void SetBancoDadosLog(db::TIBDatabase* BancoDados);
    db::TIBDatabase* BancoDadosLog() const { return FBancoDadosLog ? FBancoDadosLog : FBancoDados; }
    bool LogEmOutroBanco() const { return FBancoDadosLog && FBancoDadosLog != FBancoDados; }
    // JPEG of the owner form; empty when the owner is no form or no capture can be made.
    std::string CapturarTelaDono();
    void MostrarStatus(const std::string& Texto);
    std::string GetNomeTela();
    // Focuses the control that shows the field in the module's window.
    void FocarCampoNaTela(const db::TField& Campo);
    db::TField* CampoPorNome(const std::string& Nome);
    bool TemReplicacao();

    void AdicionarCampoDestacado(const std::string& Campo);
    void AdicionarRegistroDestacado(const std::string& Campo, uint8_t Operador, const rtl::Variant& Valor,
                                    ui::TColor Cor, const std::string& Legenda);

    // ---- Setters and getters ----
    void SetPesquisarAoAlterar(uint8_t Valor) { FPesquisarAoAlterar = Valor; }
    TDMCadastro* SetModoInterno(bool Valor) {
        FModoInterno = Valor;
        return this;
    }
    void SetDesabilitarLog(bool Valor) { FDesabilitarLog = Valor; }
    void SetGravando(bool Valor) { FGravando = Valor; }
    void SetFiltrado(bool Valor) { FFiltrado = Valor; }
    void SetAplicarTodos(bool Valor) { FAplicarTodos = Valor; }
    bool Filtrado() const { return FFiltrado; }
    bool GetGravando() const { return FGravando; }
    void SetUsuario(int Usuario) { FUsuario = Usuario; }

    // ---- Handlers of TabelaPrincipal (descendants call the base first) ----
    virtual void TabelaPrincipalNewRecord(db::TDataSet& DataSet);
    virtual void TabelaPrincipalBeforeInsert(db::TDataSet& DataSet);
    virtual void TabelaPrincipalBeforeEdit(db::TDataSet& DataSet);
    virtual void TabelaPrincipalAfterScroll(db::TDataSet& DataSet);
    virtual void TabelaPrincipalBeforeOpen(db::TDataSet& DataSet);
    virtual void TabelaPrincipalAfterOpen(db::TDataSet& DataSet);

    void AfterConstruction() override;

protected:
    void BeforeDestruction() override;

private:
    // Reopens TabelaPrincipal on a select text with the values it binds.
    // Vazio: the select cannot return a row (the new-record select), so the
    // set opens on its columns without running it.
    void reabrir(const std::string& sql, const TParametrosCondicao& parametros = {}, bool Vazio = false);
    // Runs the search window (through the window layer); true when confirmed.
    bool abrirPesquisa(TPedidoPesquisa pedido, std::string& sqlResultado);
    // Publishes who this module's connection is, once per connection.
    void publicarDetalhes(const std::string& terminal);
    bool FGravacaoCancelada = false;
    // The last new-record select, with what it was made from.
    struct {
        std::string Principal;
        std::vector<std::string> Condicoes;
        std::string Texto;
    } FSQLNovo;
    bool FSalvando = false;     // inside Gravar: the caches keep their changes until the commit
    TADataSets FAplicados;      // sets written by the save, cleared at the commit
    // The audit row of the save whose commit went unanswered (the
    // connection lost, the server unreachable): asked of the server before
    // the next save of its record (its key) writes anything, by its id and
    // its mark; given up with its edit. 0: none.
    int FLogNaoConfirmado = 0;
    int64_t FMarcaNaoConfirmada = 0;
    std::string FChaveNaoConfirmada;
    // A save the server kept though its commit's answer was lost: ended as
    // saved, the user told so.
    bool gravadaAposQueda(db::TIBSavepoint* Ponto);
    // The server's time, read at most once a minute and carried forward by
    // the local monotonic clock in between (scrolling asks no query).
    rtl::TDateTime horaServidor();
    rtl::TDateTime FHoraServidorBase = 0;
    std::chrono::steady_clock::time_point FRelogioBase;
    db::TIBDatabase* FBaseDaHora = nullptr;
    // This station's name and address (read once).
    const std::string& terminal();
    std::string FTerminal, FEnderecoTerminal;
    std::unique_ptr<db::TIBSQL> FLogLocal;   // change-log statement on TRLocal (or TRLog)
    db::TIBDatabase* FBancoDadosLog = nullptr;
    // Commits the pending log rows after the data committed; a failure
    // leaves the data saved and is told as a warning.
    void confirmarLog();
    void desfazerLog();
};


}  // namespace quarv
