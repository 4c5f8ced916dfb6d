#include "framework/DadosMCadastro.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <typeinfo>

#include "common/AcessoDados.h"
#include "common/ErrosFirebird.h"
#include "common/Funcoes.h"
#include "common/FuncoesSQL.h"
#include "common/Global.h"
#include "common/LeiturasLembradas.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "framework/Bloqueios.h"
#include "framework/CondicaoCampo.h"
#include "framework/HistoricoAlteracoesDados.h"
#include "framework/JanelasCadastro.h"
#include "framework/TentativasConflito.h"
#include "platform/db/DB.h"
#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TDataSetState;
using db::TField;
using db::TFieldType;

namespace {

// Who holds a register's rows, for the other stations: published once per
// connection under the connection's number. Stations of earlier versions
// publish per transaction under its number; both are read.
constexpr const char* PrefixoDetalhesConexao = "detalhes_conexao_";
constexpr const char* PrefixoDetalhesTransacao = "detalhes_transacao_";

// The class name of an object without its namespace ("TDMPessoas").
std::string NomeClasse(const std::type_info& tipo) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> nome(abi::__cxa_demangle(tipo.name(), nullptr, nullptr, &status),
                                               std::free);
    std::string s = status == 0 && nome ? nome.get() : tipo.name();
    size_t p = s.rfind("::");
    return p == std::string::npos ? s : s.substr(p + 2);
}

// Sets a flag for as long as it lives.
class Marca {
public:
    explicit Marca(bool& flag) : flag_(flag) { flag_ = true; }
    ~Marca() { flag_ = false; }
    Marca(const Marca&) = delete;
    Marca& operator=(const Marca&) = delete;

private:
    bool& flag_;
};

// The savepoint of a save or a deletion (kept on the stack: one a save).
void NovoPonto(std::optional<db::TIBSavepoint>& ponto, db::TIBDatabase* bd, db::TIBTransaction& tr) {
    ponto.emplace(bd, &tr, "QUARV_GRAVAR");
}

// A commit that failed leaves the written rows on the transaction: they go,
// so that no later commit writes what was told as not done.
void DesfazerConfirmacao(db::TIBTransaction& tr) {
    try {
        if (tr.InTransaction()) tr.RollbackRetaining();
    } catch (...) {
    }
}

// The details a connection published (user, name, terminal, address), kept
// while it is connected and taken away when it disconnects; a connection
// publishes again only when its details change.
class DetalhesConexao : public db::TIBDatabaseClient {
public:
    explicit DetalhesConexao(db::TIBDatabase* bd) : bd_(bd) { bd_->AddClient(this); }
    ~DetalhesConexao() override {
        if (bd_) bd_->RemoveClient(this);
    }
    DetalhesConexao(const DetalhesConexao&) = delete;
    DetalhesConexao& operator=(const DetalhesConexao&) = delete;

    // The details are "user;name;terminal;address"; the same ones as last
    // time are not even put together again (a save asks at every save).
    void Publicar(int usuario, const std::string& nome, const std::string& terminal, const std::string& endereco) {
        if (!chave_.empty() && usuario == usuario_ && nome == nome_ && terminal == terminal_ && endereco == endereco_)
            return;
        publicar(rtl::Format("%d;%s;%s;%s", {usuario, nome, terminal, endereco}));
        usuario_ = usuario;
        nome_ = nome;
        terminal_ = terminal;
        endereco_ = endereco;
    }

    void DatabaseConnected() override { esquecer(); }
    void DatabaseDisconnecting() override {
        // A connection that was lost takes nothing away; its number is not
        // given again before the database is restored, and a new holder of
        // the number writes over it.
        if (!chave_.empty()) try {
                ExcluirConfiguracao(chave_, bd_);
            } catch (const std::exception&) {
            }
        esquecer();
    }
    void DatabaseFreed() override;

private:
    void publicar(const std::string& detalhes) {
        if (chave_.empty()) {
            chave_ = NaTransacaoPropria(bd_, [](db::TIBSQL& q) {
                q.SQL().SetText("select CURRENT_CONNECTION from RDB$DATABASE");
                q.ExecQuery();
                return PrefixoDetalhesConexao + q.Fields(0)->AsString();
            });
        }
        GravarConfiguracao(chave_, TipoConfigTexto, detalhes, bd_);
    }
    void esquecer() {
        chave_.clear();
    }
    db::TIBDatabase* bd_;
    std::string chave_;        // empty until published on this connection
    int usuario_ = 0;          // what was published there
    std::string nome_, terminal_, endereco_;
};

std::mutex& MutexDetalhes() {
    static std::mutex m;
    return m;
}

std::map<db::TIBDatabase*, std::unique_ptr<DetalhesConexao>>& DetalhesPorConexao() {
    static std::map<db::TIBDatabase*, std::unique_ptr<DetalhesConexao>> m;
    return m;
}

void DetalhesConexao::DatabaseFreed() {
    db::TIBDatabase* bd = bd_;
    bd_ = nullptr;
    std::lock_guard<std::mutex> trava(MutexDetalhes());
    DetalhesPorConexao().erase(bd);   // frees this object
}

}  // namespace

// ---- Creation ------------------------------------------------------------------

TDMCadastro::TDMCadastro(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : ui::TComponent(AOwner), FModoInterno(ModoInterno), FBancoDados(BancoDados ? BancoDados : GetBancoDados()) {
    TRLocal.Name = "TRLocal";
    // A save waits a moment for a row another station's save holds (the
    // stock of a product both sell) instead of failing at once.
    for (const std::string& p : ParametrosTransacaoGravacao()) TRLocal.Params().Add(p);
    TRLog.Name = "TRLog";
    for (const char* p : {"read_committed", "rec_version", "nowait"}) TRLog.Params().Add(p);
    TabelaPrincipal.Name = "TabelaPrincipal";
    TabelaPrincipal.SetTransaction(&TRLocal);
    TabelaPrincipal.SetCachedUpdates(true);
    TabelaPrincipal.OnNewRecord = [this](db::TDataSet& ds) { TabelaPrincipalNewRecord(ds); };
    TabelaPrincipal.BeforeInsert = [this](db::TDataSet& ds) { TabelaPrincipalBeforeInsert(ds); };
    TabelaPrincipal.BeforeEdit = [this](db::TDataSet& ds) { TabelaPrincipalBeforeEdit(ds); };
    TabelaPrincipal.AfterScroll = [this](db::TDataSet& ds) { TabelaPrincipalAfterScroll(ds); };
    TabelaPrincipal.BeforeOpen = [this](db::TDataSet& ds) { TabelaPrincipalBeforeOpen(ds); };
    TabelaPrincipal.AfterOpen = [this](db::TDataSet& ds) { TabelaPrincipalAfterOpen(ds); };
    if (FBancoDados) {
        TRLocal.SetDefaultDatabase(FBancoDados);
        TabelaPrincipal.SetDatabase(FBancoDados);
    }
}

TDMCadastro::~TDMCadastro() {
    TabelaPrincipal.Close();
}

void TDMCadastro::AfterConstruction() {
    DataModuleCreate();
    // The module is whole: every data set, query and inner module it owns
    // takes the module's connection here, the one place every module goes
    // through, so no caller connects a module it created.
    if (FBancoDados) AoAlterarBancoDados();
}
void TDMCadastro::BeforeDestruction() { DataModuleDestroy(); }

void TDMCadastro::DataModuleCreate() {
    FFiltro.Clear();
    FFiltrado = false;
    FPesquisarAoAlterar = 1;
    FAplicarTodos = false;
    FDesabilitarLog = false;
}

void TDMCadastro::DataModuleDestroy() {
    FFiltro.Clear();
    try {
        if (TRLocal.InTransaction()) TRLocal.Rollback();
    } catch (...) {
    }
    desfazerLog();
}

// ---- Hooks -----------------------------------------------------------------------

void TDMCadastro::AoAlterarBancoDados() {}
std::string TDMCadastro::GetSQLPesquisa() { return GetSQLPrincipal(); }
std::string TDMCadastro::GetJustificativaExclusao() { return {}; }
std::string TDMCadastro::GetTabelaLog() { return {}; }
void TDMCadastro::AntesGravar(bool& Cancelar) { Cancelar = false; }
void TDMCadastro::AntesAplicar() {}
void TDMCadastro::AntesConfirmar() {}
void TDMCadastro::AposGravar() {}
void TDMCadastro::GetDataSets(TADataSets& DataSets) { DataSets = {&TabelaPrincipal}; }

void TDMCadastro::ValidarCampoNaoNulo(const TField& Campo) {
    if (Campo.IsNull()) throw rtl::Exception(rtl::Format("Valor do campo '%s' não pode ser nulo", {Campo.DisplayLabel()}));
}

bool TDMCadastro::EmEdicao() {
    TDataSetState s = TabelaPrincipal.State();
    return s == TDataSetState::dsEdit || s == TDataSetState::dsInsert;
}

void TDMCadastro::TabelaPrincipalNewRecord(db::TDataSet&) { FSupervisor = 0; }
void TDMCadastro::TabelaPrincipalBeforeInsert(db::TDataSet&) { FSupervisor = 0; }
void TDMCadastro::TabelaPrincipalBeforeEdit(db::TDataSet&) { FSupervisor = 0; }
void TDMCadastro::TabelaPrincipalAfterScroll(db::TDataSet&) { FDataHoraLeitura = horaServidor(); }

rtl::TDateTime TDMCadastro::horaServidor() {
    using namespace std::chrono;
    const auto agora = steady_clock::now();
    // Compared with the change log's times, on the shop's clock of the
    // log's database.
    db::TIBDatabase* bd = BancoDadosLog();
    if (FBaseDaHora != bd || agora - FRelogioBase > minutes(1)) {
        FHoraServidorBase = AgoraLoja(bd);
        FRelogioBase = steady_clock::now();
        FBaseDaHora = bd;
        return FHoraServidorBase;
    }
    return FHoraServidorBase + duration<double, std::milli>(agora - FRelogioBase).count() / 86400000.0;
}
void TDMCadastro::TabelaPrincipalBeforeOpen(db::TDataSet&) {}
void TDMCadastro::TabelaPrincipalAfterOpen(db::TDataSet&) {}

// ---- Record operations -------------------------------------------------------------

void TDMCadastro::reabrir(const std::string& sql, const TParametrosCondicao& parametros, bool Vazio) {
    TabelaPrincipal.Close();
    // The same search again (the next record by its key) keeps the prepared
    // select: preparing it cost more than running it.
    rtl::TStringList texto;
    texto.SetText(sql);
    if (texto.Text() != TabelaPrincipal.SelectSQL().Text()) TabelaPrincipal.SelectSQL().SetText(sql);
    VincularParametros(TabelaPrincipal.Params(), parametros);
    if (Vazio)
        TabelaPrincipal.OpenEmpty();
    else
        TabelaPrincipal.Open();
}

std::string TDMCadastro::GetSQLNovo() {
    const std::string principal = GetSQLPrincipal();
    std::vector<std::string> condicoes;
    for (TField* f : TabelaPrincipal.Fields())
        if (f->Tag > 0) condicoes.push_back(ExpressaoDoCampo(*f) + " is null");
    // Without key fields the new-record select still fetches nothing.
    if (condicoes.empty()) condicoes.push_back("1 = 0");
    // The same statement and keys give the same text: a register making
    // one new record after another builds it once.
    if (principal == FSQLNovo.Principal && condicoes == FSQLNovo.Condicoes) return FSQLNovo.Texto;
    std::string sql = principal;
    for (const std::string& c : condicoes) AdicionarCondicao(sql, ccAnd, c);
    FSQLNovo = {principal, std::move(condicoes), sql};
    return sql;
}

void TDMCadastro::Novo() {
    // A new record's defaults read the same settings and company columns
    // again and again (each side row of a person asks for the company's city
    // and state): each is read once for the new record.
    TLeiturasLembradas lembradas(FBancoDados);
    // Its key fields are null (or it is "1 = 0"): no stored row can match.
    reabrir(GetSQLNovo(), {}, true);
    TabelaPrincipal.Append();
}

void TDMCadastro::Atualizar() {
    if (TabelaPrincipal.State() != TDataSetState::dsBrowse || TabelaPrincipal.IsEmpty()) return;
    if (TabelaPrincipal.RefreshSQL().Count() > 0 || TabelaPrincipal.UpdateObject) TabelaPrincipal.RefreshRecord();
}

void TDMCadastro::Alterar() {
    if (TabelaPrincipal.State() != TDataSetState::dsBrowse || TabelaPrincipal.IsEmpty()) {
        if (FPesquisarAoAlterar == 0)
            Novo();
        else if (FPesquisarAoAlterar == 1)
            Pesquisar(false);
    }
    if (TabelaPrincipal.State() == TDataSetState::dsBrowse && !TabelaPrincipal.IsEmpty()) {
        Atualizar();
        TabelaPrincipal.Edit();
    }
}

void TDMCadastro::Desistir(bool Manter) {
    // The edit whose save went unanswered is given up: the next save is
    // another's, never answered by that one's fate.
    FLogNaoConfirmado = 0;
    FMarcaNaoConfirmada = 0;
    FChaveNaoConfirmada.clear();
    TADataSets sets;
    GetDataSets(sets);
    try {
        // What is pending goes, whatever fails on the way; the transaction
        // goes on unless it ends here.
        db::TTransactionGuard guarda(TRLocal, db::TTransactionGuard::Watch, db::TTransactionGuard::Retaining);
        TabelaPrincipal.Cancel();
        for (db::TIBDataSet* ds : sets) ds->CancelUpdates();
        desfazerLog();
        if (!Manter && !FFiltrado) {
            if (TRLocal.InTransaction()) TRLocal.Rollback();
        } else {
            guarda.Rollback();
        }
    } catch (const db::EIBError& e) {
        MostrarErroFirebird(e);
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
}

void TDMCadastro::VerificarAlteracaoExterna() {
    if (TabelaPrincipal.State() != TDataSetState::dsBrowse || TabelaPrincipal.IsEmpty()) return;
    std::string tabela = GetTabelaLog();
    if (tabela.empty()) return;
    if (TDMHistoricoAlteracoes::UltimaAlteracao(tabela, GetChavePrincipal(), BancoDadosLog()) <= FDataHoraLeitura)
        return;
    TADataSets sets;
    GetDataSets(sets);
    for (db::TIBDataSet* ds : sets)
        if (ds != &TabelaPrincipal) ds->Close();
    Atualizar();
    TabelaPrincipalAfterScroll(TabelaPrincipal);
}

void TDMCadastro::ValidarCamposObrigatorios(db::TDataSet& DataSet) {
    for (TField* f : DataSet.Fields())
        if (f->Required && f->IsNull()) {
            FocarCampoNaTela(*f);
            throw rtl::Exception(rtl::Format("Informe o valor do campo '%s'", {f->DisplayLabel()}));
        }
}

void TDMCadastro::PostarDataSets() {
    TADataSets sets;
    GetDataSets(sets);
    for (db::TIBDataSet* ds : sets)
        if (ds != &TabelaPrincipal && ds->Active() && db::InEditModes(ds->State())) {
            // The control that has the focus still holds what was typed last.
            ds->UpdateRecord();
            ValidarCamposObrigatorios(*ds);
            ds->Post();
        }
    if (TabelaPrincipal.Active() && db::InEditModes(TabelaPrincipal.State())) {
        TabelaPrincipal.UpdateRecord();
        ValidarCamposObrigatorios(TabelaPrincipal);
        TabelaPrincipal.Post();
    }
}

void TDMCadastro::AplicarAtualizacoes() {
    TADataSets sets, aplicar;
    GetDataSets(sets);
    for (db::TIBDataSet* ds : sets)
        if (ds->Active() && (FAplicarTodos || ds->UpdatesPending())) aplicar.push_back(ds);
    {
        Marca gravando(FGravando);
        // Inside a save the caches keep their changes until the commit, so a
        // save that fails afterwards can be tried again with the same edits;
        // the save's savepoint undoes a failed apply.
        db::ApplyUpdatesRetaining(aplicar, !FSalvando, !FSalvando);
    }
    if (FSalvando) FAplicados = aplicar;
}

// The commit is the work: the register's save, kept by a retaining commit so
// that its data sets stay open, and the audit rows after it.
void TDMCadastro::ConfirmarTransacao(db::TIBSavepoint* Ponto) {
    TRLocal.CommitRetaining();
    if (Ponto) Ponto->Committed();
    for (db::TIBDataSet* ds : FAplicados)
        if (ds->Active()) ds->CommitUpdates();
    FAplicados.clear();
    confirmarLog();
}

void TDMCadastro::confirmarLog() {
    if (!TRLog.InTransaction()) return;
    try {
        TRLog.Commit();
    } catch (const std::exception& e) {
        desfazerLog();
        const std::string texto =
            rtl::Format("Registro gravado, mas o histórico de alterações não pôde ser gravado.\r\n\r\nMensagem: %s",
                        {std::string(e.what())});
        try {
            quarv::GravarLog("[E] " + NomeClasse(typeid(*this)) + " : " +
                             rtl::StringReplace(texto, "\r\n", " / ", rtl::rfReplaceAll));
        } catch (const std::exception&) {
        }
        ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
    }
}

void TDMCadastro::desfazerLog() {
    try {
        if (TRLog.InTransaction()) TRLog.Rollback();
    } catch (const std::exception&) {
    }
}

namespace {
constexpr const char* TextoGravacaoNaoConfirmada =
    "A conexão com o servidor do banco de dados caiu enquanto o registro era gravado, e ainda não se sabe se o "
    "servidor o guardou. Grave de novo assim que o servidor voltar: o registro é conferido no servidor antes, e nunca "
    "gravado duas vezes.";

// Whether the server kept a save: its audit row, written in its transaction,
// by its id and the save's own mark (an id another station's save may carry
// once the server, killed, handed it out again).
TGuardadaNoServidor auditoriaGuardada(int IdLog, int64_t Marca) {
    return [IdLog, Marca](db::TIBSQL& q) {
        q.SQL().SetText("select count(*) from LOG_TABELAS where ID = :ID and MARCA = :MARCA");
        q.ParamByName("ID")->SetAsInteger(IdLog);
        q.ParamByName("MARCA")->SetAsLargeInt(Marca);
        q.ExecQuery();
        return q.Fields(0)->AsInteger() > 0;
    };
}
}  // namespace

bool TDMCadastro::gravadaAposQueda(db::TIBSavepoint* Ponto) {
    if (Ponto) Ponto->Committed();
    FAplicados.clear();
    TADataSets sets;
    GetDataSets(sets);
    for (db::TIBDataSet* ds : sets) {
        if (!ds->Active()) continue;
        if (db::InEditModes(ds->State())) ds->Post();
        if (ds->UpdatesPending()) ds->CommitUpdates();
    }
    try {
        quarv::GravarLog("[A] " + NomeClasse(typeid(*this)) + "[" + GetChavePrincipal() +
                         "] : gravado pelo servidor, a resposta da confirmação perdida");
    } catch (const std::exception&) {
    }
    ui::MessageDlg("A conexão com o servidor do banco de dados caiu no fim da gravação, mas o servidor guardou o "
                   "registro: ele está gravado.",
                   ui::mtInformation, ui::mbOK);
    AposGravar();
    if (!FModoInterno) FJustificativa.clear();
    return true;
}

bool TDMCadastro::Gravar() {
    FGravacaoCancelada = false;
    bool cancelar = false;
    AntesGravar(cancelar);
    if (cancelar) {
        FGravacaoCancelada = true;
        return false;
    }
    // A save whose commit went unanswered is asked of the server first, so
    // that what it kept is never written twice: when this is that save again
    // (its record, by its key); another record's save is not answered by it.
    if (FLogNaoConfirmado > 0 && GetChavePrincipal() != FChaveNaoConfirmada) {
        FLogNaoConfirmado = 0;
        FMarcaNaoConfirmada = 0;
        FChaveNaoConfirmada.clear();
    }
    if (FLogNaoConfirmado > 0) {
        const std::optional<bool> guardada =
            GuardadaNoServidor(FBancoDados, auditoriaGuardada(FLogNaoConfirmado, FMarcaNaoConfirmada));
        if (!guardada) {
            ui::MessageDlg(TextoGravacaoNaoConfirmada, ui::mtWarning, ui::mbOK);
            return false;
        }
        FLogNaoConfirmado = 0;
        FMarcaNaoConfirmada = 0;
        FChaveNaoConfirmada.clear();
        if (*guardada) return gravadaAposQueda(nullptr);
    }
    TDataSetState estado = TabelaPrincipal.State();
    // A new record put back into edit by a failed save is still an insert.
    if (estado == TDataSetState::dsEdit && TabelaPrincipal.UpdateStatus() == db::TUpdateStatus::usInserted)
        estado = TDataSetState::dsInsert;
    std::string chave;
    const std::string& terminal = this->terminal();
    int supervisor = FSupervisor;
    std::optional<db::TIBSavepoint> ponto;
    bool confirmando = false;
    int idLog = 0;   // this save's audit row
    const int64_t marca = MarcaDeGravacao();   // and its mark
    std::string chaveGravada;   // the record's key as written (a new one's drawn by the save)
    // Until the rows are posted a failure is the register refusing what was
    // typed (a required field, a value out of its rules), which the user
    // corrects: not an error of the program.
    bool recusa = true;
    FAplicados.clear();
    try {
        chave = GetChavePrincipal();
        PostarDataSets();
        recusa = false;
        TRLocal.EnsureStarted();
        // Another station meeting our locks finds out who holds them.
        publicarDetalhes(terminal);
        // Another station saving the same rows at the same moment (the
        // stock of a product both sell) is no failure of this save: what it
        // wrote is undone and written again, with the same edits and the
        // same key, until the tries run out (TentarDeNovoAposConflito) and the user is
        // told.
        const auto primeira = std::chrono::steady_clock::now();
        for (int tentativa = 1;; ++tentativa) {
            const auto inicio = std::chrono::steady_clock::now();
            try {
                NovoPonto(ponto, FBancoDados, TRLocal);
                AntesAplicar();
                {
                    Marca salvando(FSalvando);
                    AplicarAtualizacoes();
                }
                if (!FDesabilitarLog) idLog = GravarLog(0, estado, rtl::Variant(), FJustificativa, &TRLocal, marca);
                // Its audit row tells whether the server kept it only when
                // both commit together.
                if (LogEmOutroBanco()) idLog = 0;
                chaveGravada = GetChavePrincipal();
                AntesConfirmar();
                break;
            } catch (const db::EIBError& e) {
                if (!e.IsUpdateConflict() || !TentarDeNovoAposConflito(tentativa, primeira)) throw;
                ponto->Undo();
                ponto.reset();
                desfazerLog();
                FAplicados.clear();
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - inicio)
                                    .count();
                // Where the other station's rows were met (the innermost
                // trigger or procedure the server names), for whoever reads
                // the log.
                std::string onde;
                for (const std::string& l : e.MessageLines())
                    if (l.rfind("At ", 0) == 0 && onde.empty()) onde = " em " + l.substr(3, l.find(" line") - 3);
                try {
                    quarv::GravarLog("[A] " + NomeClasse(typeid(*this)) + "[" + chave + "] : conflito na tentativa " +
                                     std::to_string(tentativa) + " (" + std::to_string(ms) + " ms)" + onde +
                                     ", gravando de novo");
                } catch (const std::exception&) {
                    // A log file that cannot be written does not stop the save.
                }
                PausaEntreTentativas(tentativa);
            }
        }
        confirmando = true;
        ConfirmarTransacao(&*ponto);
        confirmando = false;
        AposGravar();
        if (!FModoInterno) FJustificativa.clear();
        return true;
    } catch (const std::exception& e) {
        // The commit sent and the connection lost before its answer: the
        // server is asked whether it kept the save.
        bool naoConfirmada = false;
        if (const auto* ib = dynamic_cast<const db::EIBError*>(&e);
            confirmando && idLog > 0 && ib && ib->IsConnectionLost()) {
            const std::optional<bool> guardada = GuardadaNoServidor(FBancoDados, auditoriaGuardada(idLog, marca));
            if (guardada && *guardada) return gravadaAposQueda(ponto ? &*ponto : nullptr);
            if (!guardada) {
                naoConfirmada = true;
                FLogNaoConfirmado = idLog;
                FMarcaNaoConfirmada = marca;
                FChaveNaoConfirmada = chaveGravada;
            }
        }
        if (ponto) ponto->Undo();
        // A commit that failed leaves the written rows on the transaction:
        // they go, the edits stay pending to be saved again.
        if (confirmando) DesfazerConfirmacao(TRLocal);
        desfazerLog();
        FAplicados.clear();
        // The database refusing a rule (a closed day) is a refusal too.
        const auto* erroBanco = dynamic_cast<const db::EIBError*>(&e);
        const bool aviso = erroBanco ? RecusaDoBanco(*erroBanco).has_value() : recusa;
        std::string linha = (aviso ? "[A] " : "[E] ") + NomeClasse(typeid(*this)) + "[" + chave + "] : " + TextoLogErro(e);
        try {
            quarv::GravarLog(linha);
        } catch (const std::exception&) {
            // A log file that cannot be written does not hide the save's error.
        }
        if (dynamic_cast<const rtl::EAbort*>(&e)) {
            // The user gave up (a dialog cancelled): nothing to tell.
        } else if (naoConfirmada) {
            ui::MessageDlg(TextoGravacaoNaoConfirmada, ui::mtWarning, ui::mbOK);
        } else if (const auto* erro = dynamic_cast<const db::EIBError*>(&e)) {
            MostrarErroFirebird(*erro, DescreverBloqueio(*erro));
        } else {
            ui::MessageBox("Erro", rtl::Format("Erro na gravação do registro.\r\n\r\nMensagem: %s", {std::string(e.what())}),
                           ui::mtError, ui::mbOK);
        }
        if (TabelaPrincipal.Active() && TabelaPrincipal.State() == TDataSetState::dsBrowse &&
            !TabelaPrincipal.IsEmpty()) {
            TabelaPrincipal.Edit();
            FSupervisor = supervisor;
        }
        return false;
    }
}

bool TDMCadastro::Excluir() {
    std::optional<db::TIBSavepoint> ponto;
    bool confirmando = false;
    try {
        if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) throw rtl::Exception("Nenhum registro selecionado");
        Atualizar();
        std::string chave = GetChavePrincipal();
        std::string justificativa = GetJustificativaExclusao();
        TRLocal.EnsureStarted();
        NovoPonto(ponto, FBancoDados, TRLocal);
        TabelaPrincipal.Delete();
        db::ApplyUpdatesRetaining({&TabelaPrincipal}, false);
        if (TabelaPrincipal.RowsAffected() == 0) throw rtl::Exception("Nenhum registro selecionado");
        if (!FDesabilitarLog) GravarLog(1, TabelaPrincipal.State(), chave, justificativa, &TRLocal);
        confirmando = true;
        TRLocal.CommitRetaining();
        ponto->Committed();
        confirmando = false;
        TabelaPrincipal.CommitUpdates();
        confirmarLog();
        return true;
    } catch (const db::EIBError& e) {
        if (ponto) ponto->Undo();
        if (confirmando) DesfazerConfirmacao(TRLocal);
        desfazerLog();
        MostrarErroFirebird(e);
    } catch (const std::exception& e) {
        if (ponto) ponto->Undo();
        if (confirmando) DesfazerConfirmacao(TRLocal);
        desfazerLog();
        ui::MessageDlg(std::string("Erro na exclusão do registro. Mensagem: ") + e.what(), ui::mtError, ui::mbOK);
    }
    TabelaPrincipal.CancelUpdates();
    return false;
}

bool TDMCadastro::ConfirmarAlteracoesPendentes() {
    if (!EmEdicao()) return true;
    // Enter keeps the window open: neither saving nor discarding the row is
    // done by a key pressed in haste.
    switch (ui::MessageDlg("Confirma alterações?", ui::mtConfirmation, ui::mbYesNoCancel, ui::mbCancel)) {
    case ui::mrYes:
        return Gravar();
    case ui::mrNo:
        Desistir(false);
        return true;
    default:
        return false;
    }
}

// ---- Keys, searches, filter ------------------------------------------------------------

std::string TDMCadastro::GetChavePrincipal() {
    std::string chave;
    if (!TabelaPrincipal.Active()) return chave;
    for (TField* f : TabelaPrincipal.Fields()) {
        if (f->Tag != 1) continue;
        std::string v = f->AsString();
        if (v.empty()) continue;
        if (!chave.empty()) chave += "~";
        chave += v;
    }
    return chave;
}

db::TField* TDMCadastro::CampoPorNome(const std::string& Nome) { return TabelaPrincipal.FieldByName(Nome); }

std::string TDMCadastro::GetNomeTela() {
    const std::string nome = JanelasCadastro().NomeTela(*this);
    return nome.empty() ? Name() : nome;
}

void TDMCadastro::FocarCampoNaTela(const db::TField& Campo) {
    JanelasCadastro().FocarCampo(*this, Campo);
}

bool TDMCadastro::abrirPesquisa(TPedidoPesquisa pedido, std::string& sqlResultado) {
    pedido.Tabela = &TabelaPrincipal;
    pedido.SQL = SemOrdenacao(pedido.SQL);
    pedido.CamposDestacados = FCamposDestacados;
    pedido.Tamanhos = FTamanhosPesquisa;
    pedido.RegistrosDestacados = FRegistrosDestacados;
    pedido.NomeTela = GetNomeTela();
    return JanelasCadastro().Pesquisar(*this, pedido, sqlResultado);
}

bool TDMCadastro::Pesquisar(bool Multipla) {
    std::string resultado = GetSQLPesquisa();
    TPedidoPesquisa pedido;
    pedido.SQL = GetSQLPrincipal();
    pedido.Multipla = Multipla;
    bool ok = abrirPesquisa(std::move(pedido), resultado);
    reabrir(resultado);
    return ok;
}

bool TDMCadastro::Localizar(const std::string& Campo, const std::string& Valor, uint8_t Operador, bool Interativo) {
    return LocalizarVarios({TPesquisa{Campo, Valor, Operador, Interativo}});
}

bool TDMCadastro::LocalizarCampo(const TField& Campo, const std::string& Valor, uint8_t Operador, bool Interativo) {
    return Localizar(Campo.FieldName(), Valor, Operador, Interativo);
}

bool TDMCadastro::LocalizarVarios(const TPesquisaArray& Pesquisas) {
    std::string sql = GetSQLPrincipal();
    TParametrosCondicao parametros;
    const TPesquisa* interativa = nullptr;
    const bool maiusculas = ConexaoComCharset(FBancoDados);
    int numero = 0;
    for (const TPesquisa& p : Pesquisas) {
        if (p.Interativo) {
            if (interativa) throw rtl::Exception("Mais de um campo a pesquisar");
            interativa = &p;
            continue;
        }
        std::string nome = p.Campo;
        size_t ponto = nome.find('.');
        if (ponto != std::string::npos) nome = nome.substr(ponto + 1);
        TField* campo = CampoPorNome(nome);
        const TOperador op = p.Operador == 1 ? TOperador::Diferente
                             : p.Operador == 2 ? TOperador::IniciaCom
                                               : TOperador::Igual;
        AdicionarCondicao(sql, parametros, ccAnd,
                          CondicaoCampo(*campo, op, p.Valor, "LOCALIZAR_" + rtl::IntToStr(++numero),
                                        maiusculas && CampoTextual(*campo)));
    }
    if (interativa) {
        TPedidoPesquisa pedido;
        pedido.SQL = sql;
        pedido.Parametros = parametros;
        pedido.Automatica = true;
        pedido.CampoInicial = interativa->Campo.substr(interativa->Campo.find('.') + 1);
        pedido.TextoInicial = interativa->Valor;
        std::string resultado = sql;
        if (!abrirPesquisa(std::move(pedido), resultado)) return false;
        sql = resultado;
    }
    reabrir(sql, parametros);
    return !TabelaPrincipal.IsEmpty();
}

void TDMCadastro::AplicarFiltro() {
    if (FFiltro.Count() == 0) return;
    std::string sql = GetSQLPrincipal();
    if (rtl::LowerCase(sql).find("order by") == std::string::npos) sql = rtl::Format("%s order by %s", {sql, GetOrdemFiltro()});
    AdicionarCondicao(sql, ccAnd, rtl::TrimRight(FFiltro.Text()));
    try {
        reabrir(sql, FParametrosFiltro);
    } catch (const db::EIBError& e) {
        RegistrarErroPesquisa("Filtrar (" + GetNomeTela() + ")", e);
        throw;
    }
    FFiltrado = !TabelaPrincipal.IsEmpty();
}

// ---- Change log ------------------------------------------------------------------------------

int TDMCadastro::GravarLog(int Tipo, TDataSetState Estado, const rtl::Variant& Chave,
                           const std::string& Justificativa, db::TIBTransaction* Transacao, int64_t Marca) {
    std::string tabela = GetTabelaLog();
    if (tabela.empty()) return 0;
    char tipo = 'X';
    rtl::Variant chave;
    if (Tipo == 0) {
        tipo = Estado == TDataSetState::dsEdit ? 'A' : Estado == TDataSetState::dsInsert ? 'I' : 'X';
        chave = GetChavePrincipal();
    } else if (Tipo == 1) {
        tipo = 'E';
        if (Chave.IsNull()) throw rtl::Exception("Valor não definido para parâmetro ChaveTabelaPrincipal");
        chave = Chave;
    }
    return GravarLogTabela(tipo, tabela, chave, Justificativa, Transacao, Marca);
}

int TDMCadastro::GravarLogTabela(char Tipo, const std::string& Tabela, const rtl::Variant& Chave,
                                 const std::string& Justificativa, db::TIBTransaction* Transacao, int64_t Marca) {
    // On the module's transaction the statement is kept prepared (one per save).
    std::unique_ptr<db::TIBSQL> propria;
    db::TIBSQL* q = nullptr;
    db::TIBDatabase* bd = BancoDadosLog();
    if (LogEmOutroBanco() && Transacao) {
        // The data's transactions cannot hold the row: the save's goes on TRLog.
        if (Transacao != &TRLocal && Transacao != &TRLog && Transacao->DefaultDatabase() != bd)
            throw rtl::Exception("O registro de alterações deste cadastro é gravado em outro banco de dados");
        if (Transacao == &TRLocal) Transacao = &TRLog;
    }
    if (Transacao == &TRLocal || Transacao == &TRLog) {
        if (!FLogLocal || FLogLocal->Transaction() != Transacao)
            FLogLocal = std::make_unique<db::TIBSQL>(bd, Transacao);
        q = FLogLocal.get();
    } else {
        propria = std::make_unique<db::TIBSQL>(bd);
        q = propria.get();
        if (Transacao)
            q->SetTransaction(Transacao);
        else
            CriarTransacaoBD(*q, bd);
    }
    if (Transacao) Transacao->EnsureStarted();
    // The row on a transaction of its own when none is given.
    std::optional<db::TTransactionGuard> guarda;
    if (!Transacao) guarda.emplace(*q->Transaction());
    if (q->SQL().Count() == 0)
        q->SQL().SetText("select ID_LOG from SP_GERALOG(:TABELA, :TIPO, :CHAVE, :USUARIO, :SUPERVISOR, :TERMINAL, "
                         ":DATAHORA, :JUSTIFICATIVA, :MARCA);");
    q->ParamByName("TABELA")->SetAsString(Tabela);
    q->ParamByName("TIPO")->SetAsString(std::string(1, Tipo));
    q->ParamByName("CHAVE")->SetValue(Chave);
    q->ParamByName("USUARIO")->SetAsInteger(FUsuario);
    if (FSupervisor > 0)
        q->ParamByName("SUPERVISOR")->SetAsInteger(FSupervisor);
    else
        q->ParamByName("SUPERVISOR")->Clear();
    q->ParamByName("TERMINAL")->SetAsString(terminal());
    q->ParamByName("DATAHORA")->Clear();
    q->ParamByName("JUSTIFICATIVA")->SetAsString(Justificativa);
    if (Marca != 0) q->ParamByName("MARCA")->SetAsLargeInt(Marca);
    else q->ParamByName("MARCA")->Clear();
    q->ExecQuery();
    int id = q->Eof() ? 0 : q->FieldByName("ID_LOG")->AsInteger();
    q->Close();
    if (guarda) guarda->Commit();
    return id;
}

const std::string& TDMCadastro::terminal() {
    if (FTerminal.empty()) {
        FTerminal = rtl::Trim(NomeComputador());
        FEnderecoTerminal = EnderecoIP(FTerminal);
    }
    return FTerminal;
}

// ---- Checks ------------------------------------------------------------------------------------

namespace {

// The table of the first "from" of a select text.
std::string TabelaDoSelect(const std::string& sql) {
    std::string minusculo = rtl::LowerCase(sql);
    size_t p = 0;
    while ((p = minusculo.find("from", p)) != std::string::npos) {
        bool antes = p == 0 || std::isspace(static_cast<unsigned char>(minusculo[p - 1]));
        bool depois = p + 4 < minusculo.size() && std::isspace(static_cast<unsigned char>(minusculo[p + 4]));
        if (antes && depois) break;
        p += 4;
    }
    if (p == std::string::npos) return {};
    size_t i = p + 4;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    size_t f = i;
    while (f < sql.size() && !std::isspace(static_cast<unsigned char>(sql[f])) && sql[f] != ',' && sql[f] != ')') ++f;
    return sql.substr(i, f - i);
}

}  // namespace

bool TDMCadastro::RegistroNaoExiste(const std::vector<std::string>& Campos, bool ExcluirAtual) {
    std::vector<std::string> condicoes;
    TParametrosCondicao parametros;
    auto adicionar = [&](const TField& f, bool diferente) {
        TCondicao c = CondicaoValor(f.FieldName(), f, diferente, "VALOR_" + rtl::IntToStr(parametros.size() + 1));
        condicoes.push_back(c.Texto);
        parametros.insert(parametros.end(), c.Parametros.begin(), c.Parametros.end());
    };
    std::string primeiro;
    for (TField* f : TabelaPrincipal.Fields()) {
        bool listado = false;
        for (const std::string& c : Campos) listado = listado || rtl::SameText(c, f->FieldName());
        if (!listado) continue;
        ValidarIdentificador(f->FieldName());
        if (primeiro.empty()) primeiro = f->FieldName();
        adicionar(*f, false);
    }
    if (ExcluirAtual)
        for (TField* f : TabelaPrincipal.Fields())
            if (f->Tag > 0) {
                ValidarIdentificador(f->FieldName());
                adicionar(*f, true);
            }
    if (primeiro.empty()) return true;
    std::string tabela = LogEmOutroBanco() ? std::string() : GetTabelaLog();
    if (tabela.empty()) tabela = TabelaDoSelect(GetSQLPrincipal());
    ValidarIdentificador(tabela);
    return NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText(rtl::Format("select IIF(EXISTS(select %s from %s %s), 1, 0) from RDB$DATABASE",
                                    {primeiro, tabela, "where " + rtl::JoinStrings(condicoes, " and ")}));
        VincularParametros(q.Params(), parametros);
        q.ExecQuery();
        return q.Fields(0)->AsInteger() == 0;
    });
}

bool TDMCadastro::ChavePrincipalDisponivel() {
    std::vector<std::string> campos;
    for (TField* f : TabelaPrincipal.Fields())
        if (f->Tag > 0) campos.push_back(f->FieldName());
    return RegistroNaoExiste(campos, false);
}

// ---- Locks ----------------------------------------------------------------------------------------

void TDMCadastro::publicarDetalhes(const std::string& terminal) {
    db::TIBDatabase* bd = FBancoDados ? FBancoDados : GetBancoDados();
    if (!bd || !bd->Connected()) return;
    std::lock_guard<std::mutex> trava(MutexDetalhes());
    auto& publicacao = DetalhesPorConexao()[bd];
    if (!publicacao) publicacao = std::make_unique<DetalhesConexao>(bd);
    publicacao->Publicar(FUsuario, FNomeUsuario, terminal, FEnderecoTerminal);
}

std::string TDMCadastro::DescreverBloqueio(const db::EIBError& Erro) {
    return quarv::DescreverBloqueio(Erro, FBancoDados);
}

std::string DescreverBloqueio(const db::EIBError& Erro, db::TIBDatabase* BancoDados) {
    const std::string mensagem = Erro.Message();
    // A server reports the conflict of a no-wait transaction as "lock
    // conflict on no wait transaction" or as a deadlock / update conflict,
    // and a wait that ran out the same way; each names the concurrent
    // transaction.
    const bool conflito = mensagem.find("lock conflict on no wait transaction") != std::string::npos ||
                          mensagem.find("update conflicts with concurrent update") != std::string::npos ||
                          Erro.IsUpdateConflict();
    if (!conflito) return {};
    // The other station's save has often ended by the time this one is told:
    // nobody holds the rows any more.
    const std::string semNome = MsgOutraEstacaoGravando;
    const int64_t numero = TransacaoConcorrente(Erro);
    if (numero == 0) return semNome;
    auto usuario = [](const std::string& detalhes) {
        std::vector<std::string> partes = rtl::SplitString(detalhes, ";");
        partes.resize(4);
        int codigo = 0;
        rtl::TryStrToInt(partes[0], codigo);
        return rtl::Format("Bloqueado pelo usuário: %5.5d:%s no terminal %s (%s)",
                           {codigo, partes[1], partes[2], partes[3]});
    };
    try {
        std::string detalhes;
        LerConfiguracao(PrefixoDetalhesTransacao + rtl::IntToStr(numero), "", false, detalhes, BancoDados);
        if (!detalhes.empty()) return usuario(detalhes);
        std::string conexao, texto;
        NaTransacaoPropria(BancoDados, [&](db::TIBSQL& q) {
            // What every connection tells the server of itself: its program
            // and its station (else the address it came from).
            q.SQL().SetText("select a.MON$ATTACHMENT_ID, a.MON$REMOTE_PROCESS, a.MON$REMOTE_PID, "
                            "coalesce(a.MON$REMOTE_HOST, a.MON$REMOTE_ADDRESS) "
                            "from MON$TRANSACTIONS t inner join MON$ATTACHMENTS a on "
                            "(t.MON$ATTACHMENT_ID = a.MON$ATTACHMENT_ID) where t.MON$TRANSACTION_ID = :TRANSACAO");
            q.ParamByName("TRANSACAO")->SetAsLargeInt(numero);
            q.ExecQuery();
            if (q.Eof()) return;
            conexao = q.Fields(0)->AsString();
            const std::string programa = rtl::ExtractFileName(rtl::Trim(q.Fields(1)->AsString()));
            const std::string processo =
                programa.empty() || q.Fields(2)->IsNull() ? programa : programa + " (" + q.Fields(2)->AsString() + ")";
            texto = rtl::Format("Bloqueado pelo processo %s no terminal %s", {processo, rtl::Trim(q.Fields(3)->AsString())});
        });
        if (texto.empty()) return semNome;
        LerConfiguracao(PrefixoDetalhesConexao + conexao, "", false, detalhes, BancoDados);
        return detalhes.empty() ? texto : usuario(detalhes);
    } catch (const std::exception&) {
        return semNome;
    }
}

// ---- Sequence -----------------------------------------------------------------------------------------

int TDMCadastro::GetValorSequencia() { return GenID(TabelaPrincipal.GeneratorField.Generator, 0, FBancoDados); }

void TDMCadastro::SetValorSequencia(int Valor) {
    const std::string& gerador = TabelaPrincipal.GeneratorField.Generator;
    ValidarIdentificador(gerador);
    NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText(rtl::Format("set generator %s to %d", {gerador, Valor}));
        q.ExecQuery();
    });
}

bool TDMCadastro::TemReplicacao() {
    std::string tabela = GetTabelaLog();
    if (tabela.empty()) return false;
    return NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText("select COUNT(*) from RDB$TRIGGERS where RDB$RELATION_NAME = :TABELA and "
                        "RDB$TRIGGER_NAME like :REPLICADOR_PREFIXO");
        q.ParamByName("TABELA")->SetAsString(tabela);
        q.ParamByName("REPLICADOR_PREFIXO")->SetAsString("REPL_%");
        q.ExecQuery();
        return q.Fields(0)->AsInteger() > 0;
    });
}

// ---- Connection, owner -----------------------------------------------------------------------------------

void TDMCadastro::SetBancoDados(db::TIBDatabase* BancoDados) {
    if (BancoDados == FBancoDados) return;
    FBancoDados = BancoDados;
    if (TRLocal.InTransaction()) TRLocal.Rollback();
    desfazerLog();
    FLogLocal.reset();
    TRLocal.SetDefaultDatabase(BancoDados);
    TabelaPrincipal.SetDatabase(BancoDados);
    AoAlterarBancoDados();
}

void TDMCadastro::SetBancoDadosLog(db::TIBDatabase* BancoDados) {
    desfazerLog();
    FLogLocal.reset();
    FBancoDadosLog = BancoDados;
    TRLog.SetDefaultDatabase(BancoDados);
    FBaseDaHora = nullptr;
}

std::string TDMCadastro::CapturarTelaDono() {
    return JanelasCadastro().CapturarTela(*this);
}

void TDMCadastro::MostrarStatus(const std::string& Texto) {
    JanelasCadastro().MostrarStatus(*this, Texto);
}

namespace {
// Without the window layer: no search window, no access-code window, no
// window to name, focus or show a status in.
class TJanelasCadastroIndisponiveis : public IJanelasCadastro {
public:
    bool Pesquisar(TDMCadastro&, const TPedidoPesquisa&, std::string&) override {
        throw rtl::Exception("A janela de pesquisa não está disponível nesta versão.");
    }
    void FocarCampo(TDMCadastro&, const db::TField&) override {}
    void MostrarStatus(TDMCadastro&, const std::string&) override {}
    std::string NomeTela(TDMCadastro&) override { return {}; }
    std::string CapturarTela(TDMCadastro&) override { return {}; }
    std::string PedirNovoCodigoAcesso(ui::TComponent*) override { ServicoIndisponivel("Código de acesso"); }
    bool ConferirCodigoAcesso(const std::string&, ui::TComponent*) override { ServicoIndisponivel("Código de acesso"); }
};
using TRegistroJanelasCadastro = TRegistroServico<IJanelasCadastro, TJanelasCadastroIndisponiveis>;
}  // namespace

IJanelasCadastro& JanelasCadastro() { return TRegistroJanelasCadastro::Atual(); }
bool JanelasCadastroDisponiveis() { return TRegistroJanelasCadastro::Disponivel(); }
void RegistrarJanelasCadastro(IJanelasCadastro* Janelas) { TRegistroJanelasCadastro::Registrar(Janelas); }

void TDMCadastro::AdicionarCampoDestacado(const std::string& Campo) { FCamposDestacados.push_back(Campo); }

void TDMCadastro::AdicionarRegistroDestacado(const std::string& Campo, uint8_t Operador, const rtl::Variant& Valor,
                                             ui::TColor Cor, const std::string& Legenda) {
    FRegistrosDestacados.push_back(TRegistroDestacado{Campo, Valor, Operador, Cor, Legenda, false});
}

}  // namespace quarv
