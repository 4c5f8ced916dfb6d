#include "platform/db/IBDatabase.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>

#include "platform/db/FbApi.h"
#include "platform/db/IBSQL.h"
#include "platform/db/RespostaCommit.h"
#include "platform/db/SharedEngine.h"
#include "platform/os/Folders.h"
#include "platform/os/System.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace db {

using namespace Firebird;

namespace {

std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

// "name=value" split, the name lower-cased and without the isc_dpb_ prefix.
void splitParam(const std::string& line, const char* prefix, std::string& name, std::string& value) {
    std::string t = rtl::Trim(line);
    size_t eq = t.find('=');
    name = lowerAscii(rtl::Trim(t.substr(0, eq)));
    value = eq == std::string::npos ? std::string() : rtl::Trim(t.substr(eq + 1));
    std::string pre = prefix;
    if (name.compare(0, pre.size(), pre) == 0) name = name.substr(pre.size());
}

int64_t readInt(const unsigned char* p, int len) {
    int64_t v = 0;
    for (int i = 0; i < len; ++i) v |= static_cast<int64_t>(p[i]) << (8 * i);
    if (len > 0 && len < 8 && (p[len - 1] & 0x80)) v -= int64_t(1) << (8 * len);
    return v;
}

void eraseClient(std::vector<TIBDatabaseClient*>& v, TIBDatabaseClient* c) {
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}

}  // namespace

// ---------------------------------------------------------------- TIBDatabase

void ShutdownClient() {
    fb::Status st;
    fb::Provider()->shutdown(&st, 0, fb_shutrsn_app_stopped);
}

TIBDatabase::TIBDatabase() : codec_(std::make_unique<fb::TextCodec>()) {}

TIBDatabase::~TIBDatabase() {
    try {
        Close();
    } catch (...) {
        if (att_) {
            att_->release();
            att_ = nullptr;
        }
    }
    std::vector<TIBDatabaseClient*> cs = clients_;
    for (TIBDatabaseClient* c : cs) c->DatabaseFreed();
}

std::string TIBDatabase::ParamValue(const std::string& wanted) const {
    std::string result, name, value, key = lowerAscii(wanted);
    for (int i = 0; i < params_.Count(); ++i) {
        splitParam(params_[i], "isc_dpb_", name, value);
        if (name == key) result = value;
    }
    return result;
}

std::string TIBDatabase::CharacterSet() const {
    std::string cs = ParamValue("lc_ctype");
    return cs.empty() ? "NONE" : rtl::UpperCase(cs);
}

rtl::TEncoding TIBDatabase::Encoding() const { return codec_->enc; }

namespace {
void DpbDoProcesso(IXpbBuilder* b) {
    fb::Status st;
    const std::string programa = os::ProgramFileName(), estacao = os::ComputerName(), conta = os::UserName();
    if (!programa.empty()) b->insertString(&st, isc_dpb_process_name, programa.c_str());
    b->insertInt(&st, isc_dpb_process_id, static_cast<int>(::getpid()));
    if (!estacao.empty()) b->insertString(&st, isc_dpb_host_name, estacao.c_str());
    if (!conta.empty()) b->insertString(&st, isc_dpb_os_user, conta.c_str());
    st.Check();
}
}  // namespace

std::vector<unsigned char> TIBDatabase::buildDpb(bool create) const {
    fb::Status st;
    IXpbBuilder* b = fb::Util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    st.Check();
    struct Guard {
        IXpbBuilder* b;
        ~Guard() { b->dispose(); }
    } guard{b};
    // Later lines win: collect the last value of each name first.
    std::vector<std::pair<std::string, std::string>> items;
    std::string name, value;
    for (int i = 0; i < params_.Count(); ++i) {
        if (rtl::Trim(params_[i]).empty()) continue;
        splitParam(params_[i], "isc_dpb_", name, value);
        auto it = std::find_if(items.begin(), items.end(), [&](auto& p) { return p.first == name; });
        if (it != items.end()) it->second = value;
        else items.emplace_back(name, value);
    }
    for (auto& [n, v] : items) {
        if (n == "user_name" || n == "user") b->insertString(&st, isc_dpb_user_name, v.c_str());
        else if (n == "password") b->insertString(&st, isc_dpb_password, v.c_str());
        else if (n == "lc_ctype") b->insertString(&st, isc_dpb_lc_ctype, v.c_str());
        else if (n == "sql_role_name") b->insertString(&st, isc_dpb_sql_role_name, v.c_str());
        else if (n == "num_buffers") b->insertInt(&st, isc_dpb_num_buffers, rtl::StrToInt(v));
        else if (n == "page_size") {
            if (create) b->insertInt(&st, isc_dpb_page_size, rtl::StrToInt(v));
        } else if (n == "default_character_set" || n == "set_db_charset") {
            if (create) b->insertString(&st, isc_dpb_set_db_charset, v.c_str());
        } else if (n == "sql_dialect") {
            b->insertInt(&st, isc_dpb_sql_dialect, rtl::StrToInt(v));
        } else if (n == "force_write") {
            b->insertInt(&st, isc_dpb_force_write, rtl::StrToInt(v));
        } else {
            throw EDatabaseError("Parâmetro de conexão desconhecido: " + n);
        }
        st.Check();
    }
    if (create && SQLDialect) {
        b->insertInt(&st, isc_dpb_sql_dialect, SQLDialect);
        st.Check();
    }
    // Who connects: the program, its process, the station and the account,
    // which the server shows (MON$ATTACHMENTS) to whoever meets this
    // connection's locks or looks for its session.
    DpbDoProcesso(b);
    const unsigned char* buf = b->getBuffer(&st);
    unsigned len = b->getBufferLength(&st);
    st.Check();
    return std::vector<unsigned char>(buf, buf + len);
}

namespace {
// The engine's word for a local file another engine holds alone.
constexpr int32_t isc_already_opened = 335545107;

// "pelo processo 4321 (PDVQUARV)", or "por outro processo" when it is not seen.
std::string peloDono(int pid) {
    if (pid <= 0) return "por outro processo";
    const std::string nome = NomeDoProcesso(pid);
    return "pelo processo " + std::to_string(pid) + (nome.empty() ? std::string() : " (" + nome + ")");
}

// A process whose engine holds the file alone (one of the single-process
// mode, or a program killed a moment ago, its files held until its last
// thread has ended) refuses it to every other engine: the open waits for
// that process to end, trying again as it does, a bounded time, and then
// says who holds the file.
IAttachment* anexarArquivoLocal(const std::string& arquivo, const std::vector<unsigned char>& dpb,
                                const fb::TextCodec* codec) {
    using relogio = std::chrono::steady_clock;
    const auto inicio = relogio::now();
    const auto limite = inicio + std::chrono::milliseconds(EsperaArquivoEmUsoMs);
    bool avisado = false;
    for (;;) {
        fb::Status st;
        IAttachment* a =
            fb::Provider()->attachDatabase(&st, arquivo.c_str(), static_cast<unsigned>(dpb.size()), dpb.data());
        if (!st.Failed()) return a;
        std::optional<EIBError> falha;
        try {
            st.Raise(codec);
        } catch (const EIBError& e) {
            if (!e.HasCode(isc_already_opened)) throw;
            falha = e;
        }
        const int dono = DonoExclusivoDoArquivo(arquivo);
        const auto agora = relogio::now();
        if (agora >= limite) {
            const long segundos = std::chrono::duration_cast<std::chrono::seconds>(agora - inicio).count();
            std::vector<std::string> linhas = {
                "O banco de dados " + arquivo + " está aberto só para si " + peloDono(dono) +
                ", que não o divide com outros programas; esperou-se " + std::to_string(segundos) +
                " s que o soltasse. Feche esse programa (ou espere que termine) e tente de novo."};
            linhas.insert(linhas.end(), falha->MessageLines().begin(), falha->MessageLines().end());
            throw EIBError(falha->IBErrorCode(), falha->SQLCode(), std::move(linhas), falha->StatusCodes());
        }
        if (!avisado && AvisoDeEsperaDoArquivo()) {
            avisado = true;
            AvisoDeEsperaDoArquivo()("Aguardando o banco de dados, aberto " + peloDono(dono) + "...");
        }
        const int resta = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(limite - agora).count());
        // The holder's end; a tenth of a second when it is not seen, or when
        // it is gone and its lock lives on in a program that inherited the
        // file, so that the open is not tried again at once over and over.
        const bool vivo = dono > 0 && !(::kill(dono, 0) != 0 && errno == ESRCH);
        if (vivo) EsperarFimDoProcesso(dono, std::min(resta, 1000));
        else ::poll(nullptr, 0, std::min(resta, 100));
    }
}
}  // namespace

void TIBDatabase::attach(bool create) {
    if (rtl::Trim(DatabaseName).empty()) throw EDatabaseError("Nome do banco de dados não informado");
    *codec_ = fb::CodecFor(CharacterSet());
    std::vector<unsigned char> dpb = buildDpb(create);
    // A local file (the embedded engine's) is refused while another
    // account's engine, with locks this one does not see, has it open.
    const bool local = DatabaseName.front() == '/';
    if (local) PrepararTravasDoArquivo(DatabaseName);
    std::unique_ptr<TTravaArquivoBanco> trava;
    if (local && !create) trava = TTravaArquivoBanco::Tomar(DatabaseName);
    fb::Status st;
    IAttachment* a = nullptr;
    if (create) {
        a = fb::Provider()->createDatabase(&st, DatabaseName.c_str(), static_cast<unsigned>(dpb.size()), dpb.data());
        st.Check(codec_.get());
    } else if (local) {
        a = anexarArquivoLocal(DatabaseName, dpb, codec_.get());
    } else {
        a = fb::Provider()->attachDatabase(&st, DatabaseName.c_str(), static_cast<unsigned>(dpb.size()), dpb.data());
        st.Check(codec_.get());
    }
    att_ = a;
    perdida_ = false;
    codec_->conexao = this;
    if (local) {
        try {
            ConferirTravasDoMotor();
        } catch (const EDatabaseError&) {
            Close();
            throw;
        }
        DescritoresDoMotorSoDoProcesso(DatabaseName);
    }
    if (local && create) {
        try {
            trava = TTravaArquivoBanco::Tomar(DatabaseName);
        } catch (const EDatabaseError&) {
            Close();
            throw;
        }
    }
    trava_ = std::move(trava);
}

void TIBDatabase::Open() {
    if (att_ && !perdida_) return;
    if (att_) descartar();
    if (BeforeConnect) BeforeConnect(*this);
    attach(false);
    std::vector<TIBDatabaseClient*> cs = clients_;
    for (TIBDatabaseClient* c : cs) c->DatabaseConnected();
    if (AfterConnect) AfterConnect(*this);
}

void TIBDatabase::CreateDatabase() {
    if (att_) throw EDatabaseError("O banco de dados já está conectado");
    attach(true);
    std::vector<TIBDatabaseClient*> cs = clients_;
    for (TIBDatabaseClient* c : cs) c->DatabaseConnected();
    if (AfterConnect) AfterConnect(*this);
}

bool TIBDatabase::Connected() const { return att_ != nullptr && !perdida_; }

bool TIBDatabase::TestConnected() {
    if (!att_) return false;
    fb::Status st;
    att_->ping(&st);
    return !st.Failed();
}

void TIBDatabase::CheckActive() const {
    if (!att_ || perdida_) throw EDatabaseError("Banco de dados não conectado");
}

void TIBDatabase::GarantirConectado() {
    DescartarSePerdida();
    if (!att_ && ConectarSobDemanda && !DatabaseName.empty()) Open();
    CheckActive();
}

void TIBDatabase::DescartarSePerdida() {
    if (att_ && perdida_) descartar();
}

// The attachment found dead goes: its clients drop their handles (a data
// set keeps its rows, a transaction its place, nothing asked of the server
// but what fails at once on a dead connection), and nothing runs on it on
// the way out (BeforeDisconnect would).
void TIBDatabase::descartar() {
    notifyDisconnecting(&TIBDatabaseClient::DatabaseLost);
    fb::Status st;
    att_->detach(&st);
    if (st.Failed()) att_->release();
    att_ = nullptr;
    perdida_ = false;
    trava_.reset();
    if (AfterDisconnect) AfterDisconnect(*this);
}

void TIBDatabase::Close() {
    if (!att_) return;
    if (perdida_) {
        descartar();
        return;
    }
    if (BeforeDisconnect) BeforeDisconnect(*this);
    notifyDisconnecting();
    fb::Status st;
    att_->detach(&st);
    if (st.Failed()) {
        // A lost connection cannot be detached cleanly; the handle goes anyway.
        att_->release();
    }
    att_ = nullptr;
    trava_.reset();
    if (AfterDisconnect) AfterDisconnect(*this);
}

void TIBDatabase::DropDatabase() {
    CheckActive();
    notifyDisconnecting();
    fb::Status st;
    att_->dropDatabase(&st);
    st.Check(codec_.get());
    att_ = nullptr;
    trava_.reset();
}

// Every client is told the attachment goes, those a client makes while it
// is told included (a module that writes a key as it closes prepares its
// statement on this attachment): a statement left prepared on it would run
// on the next one. A client destroyed meanwhile is not told, and leaves the
// list of those told: a client made later in its memory is another one.
void TIBDatabase::notifyDisconnecting(void (TIBDatabaseClient::*aviso)()) {
    std::vector<TIBDatabaseClient*> told;
    avisados_ = &told;
    struct TFim {
        TIBDatabase* bd;
        ~TFim() { bd->avisados_ = nullptr; }
    } fim{this};
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<TIBDatabaseClient*> cs;
        for (TIBDatabaseClient* c : clients_)
            if (std::find(told.begin(), told.end(), c) == told.end()) cs.push_back(c);
        if (cs.empty()) return;
        for (TIBDatabaseClient* c : cs) {
            if (std::find(clients_.begin(), clients_.end(), c) == clients_.end()) continue;
            told.push_back(c);
            (c->*aviso)();
        }
    }
}

void TIBDatabase::AddClient(TIBDatabaseClient* c) {
    if (std::find(clients_.begin(), clients_.end(), c) == clients_.end()) clients_.push_back(c);
}

void TIBDatabase::RemoveClient(TIBDatabaseClient* c) {
    eraseClient(clients_, c);
    if (avisados_) eraseClient(*avisados_, c);
}

TDatabaseInfo TIBDatabase::GetInfo() {
    CheckActive();
    const unsigned char items[] = {isc_info_version, isc_info_ods_version, isc_info_ods_minor_version,
                                   isc_info_page_size, isc_info_allocation, isc_info_end};
    unsigned char buf[1024];
    fb::Status st;
    att_->getInfo(&st, sizeof items, items, sizeof buf, buf);
    st.Check(codec_.get());
    TDatabaseInfo info;
    for (const unsigned char* p = buf; p < buf + sizeof buf && *p != isc_info_end;) {
        unsigned char item = *p++;
        if (item == isc_info_truncated) break;
        int len = static_cast<int>(readInt(p, 2) & 0xFFFF);
        p += 2;
        switch (item) {
        case isc_info_version:
            // count, then length-prefixed texts; the first is the server's.
            if (len >= 2) info.ServerVersion.assign(reinterpret_cast<const char*>(p + 2), p[1]);
            break;
        case isc_info_ods_version:
            info.ODSMajor = static_cast<int>(readInt(p, len));
            break;
        case isc_info_ods_minor_version:
            info.ODSMinor = static_cast<int>(readInt(p, len));
            break;
        case isc_info_page_size:
            info.PageSize = static_cast<int>(readInt(p, len));
            break;
        case isc_info_allocation:
            info.Allocation = readInt(p, len);
            break;
        default:
            break;
        }
        p += len;
    }
    return info;
}

namespace {
// The first column of every row of a query on a read-only transaction of its own.
std::vector<std::string> readColumn(TIBDatabase* db, const std::string& sql, const std::string* param) {
    db->GarantirConectado();
    TIBTransaction tr(db);
    for (const char* p : {"read_committed", "rec_version", "nowait", "read"}) tr.Params().Add(p);
    TIBSQL q(db, &tr);
    q.SQL().SetText(sql);
    if (param) q.Params()[0]->SetAsString(*param);
    std::vector<std::string> names;
    for (q.ExecQuery(); !q.Eof(); q.Next()) names.push_back(q.Fields(0)->AsString());
    q.Close();
    tr.Commit();
    return names;
}
}  // namespace

std::vector<std::string> TIBDatabase::GetFieldNames(const std::string& tableName) {
    std::string table = rtl::UpperCase(rtl::Trim(tableName));
    return readColumn(this,
                      "select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS\n"
                      "where RDB$RELATION_NAME = :TABELA order by RDB$FIELD_POSITION",
                      &table);
}

void TIBDatabase::GetFieldNames(const std::string& tableName, rtl::TStringList& list) {
    list.Clear();
    for (std::string& n : GetFieldNames(tableName)) list.Add(std::move(n));
}

std::vector<std::string> TIBDatabase::GetTableNames(bool systemTables) {
    return readColumn(this,
                      std::string("select trim(RDB$RELATION_NAME) from RDB$RELATIONS where RDB$VIEW_BLR is null\n") +
                          (systemTables ? "" : "and coalesce(RDB$SYSTEM_FLAG, 0) = 0\n") + "order by 1",
                      nullptr);
}

// ---------------------------------------------------------------- TIBTransaction

TIBTransaction::TIBTransaction(TIBDatabase* db) { SetDefaultDatabase(db); }

TIBTransaction::~TIBTransaction() {
    if (tra_) {
        fb::Status st;
        ended();
        tra_->rollback(&st);
        if (st.Failed()) tra_->release();
        tra_ = nullptr;
    }
    std::vector<TIBDatabaseClient*> cs = clients_;
    for (TIBDatabaseClient* c : cs) c->TransactionFreed(this);
    if (db_) db_->RemoveClient(this);
}

void TIBTransaction::SetDefaultDatabase(TIBDatabase* db) {
    if (db == db_) return;
    if (tra_) throw EDatabaseError("Não é possível trocar o banco de dados de uma transação ativa");
    if (db_) db_->RemoveClient(this);
    db_ = db;
    if (db_) db_->AddClient(this);
}

std::vector<unsigned char> TIBTransaction::buildTpb() const {
    std::vector<unsigned char> tpb;
    if (params_.Count() == 0) return tpb;
    tpb.push_back(isc_tpb_version3);
    std::string name, value;
    for (int i = 0; i < params_.Count(); ++i) {
        if (rtl::Trim(params_[i]).empty()) continue;
        splitParam(params_[i], "isc_tpb_", name, value);
        if (name == "read_committed") tpb.push_back(isc_tpb_read_committed);
        else if (name == "rec_version") tpb.push_back(isc_tpb_rec_version);
        else if (name == "no_rec_version") tpb.push_back(isc_tpb_no_rec_version);
        else if (name == "nowait") tpb.push_back(isc_tpb_nowait);
        else if (name == "wait") tpb.push_back(isc_tpb_wait);
        else if (name == "concurrency") tpb.push_back(isc_tpb_concurrency);
        else if (name == "consistency") tpb.push_back(isc_tpb_consistency);
        else if (name == "read") tpb.push_back(isc_tpb_read);
        else if (name == "write") tpb.push_back(isc_tpb_write);
        else if (name == "lock_timeout") {
            int v = rtl::StrToInt(value);
            tpb.push_back(isc_tpb_lock_timeout);
            tpb.push_back(4);
            for (int k = 0; k < 4; ++k) tpb.push_back(static_cast<unsigned char>((v >> (8 * k)) & 0xFF));
        } else {
            throw EDatabaseError("Parâmetro de transação desconhecido: " + name);
        }
    }
    return tpb;
}

void TIBTransaction::StartTransaction() {
    if (!db_) throw EDatabaseError("Transação sem banco de dados");
    db_->GarantirConectado();
    if (tra_) throw EDatabaseError("A transação já está ativa");
    std::vector<unsigned char> tpb = buildTpb();
    fb::Status st;
    ITransaction* t = db_->Handle()->startTransaction(&st, static_cast<unsigned>(tpb.size()), tpb.data());
    st.Check(&db_->Codec());
    tra_ = t;
    if (db_->AfterStartTransaction) db_->AfterStartTransaction(*this);
}

void TIBTransaction::EnsureStarted() {
    if (!tra_) StartTransaction();
}

// ---- Guard -----------------------------------------------------------------

namespace {
std::function<void(const std::string&)>& rollbackFailureLog() {
    static std::function<void(const std::string&)> log;
    return log;
}
}  // namespace

void SetRollbackFailureLog(std::function<void(const std::string&)> log) { rollbackFailureLog() = std::move(log); }

TTransactionGuard::TTransactionGuard(TIBTransaction& tr, TOwnership ownership, TRollbackKind kind)
    : tr_(tr), owns_(ownership != IfStarted || !tr.InTransaction()), kind_(kind) {
    if (ownership != Watch) tr_.EnsureStarted();
}

namespace {
template <class F>
void rollbackLogged(F&& rollback) noexcept {
    try {
        rollback();
    } catch (const std::exception& e) {
        try {
            if (auto& log = rollbackFailureLog()) log(e.what());
        } catch (...) {
        }
    } catch (...) {
    }
}
}  // namespace

void RollbackQuietly(TIBTransaction& tr) noexcept {
    rollbackLogged([&] {
        if (tr.InTransaction()) tr.Rollback();
    });
}

TTransactionGuard::~TTransactionGuard() {
    if (settled_ || !owns_ || !tr_.InTransaction()) return;
    rollbackLogged([this] { Rollback(); });
}

void TTransactionGuard::Commit() {
    // A commit that fails leaves the work to the rollback on the way out.
    if (owns_) tr_.Commit();
    settled_ = true;
}

void TTransactionGuard::Rollback() {
    settled_ = true;
    if (!owns_ || !tr_.InTransaction()) return;
    if (kind_ == Retaining) tr_.RollbackRetaining();
    else tr_.Rollback();
}

void TIBTransaction::SetActive(bool a) {
    if (a && !tra_) StartTransaction();
    else if (!a && tra_) Commit();
}

void TIBTransaction::ended() {
    std::vector<TIBDatabaseClient*> cs = clients_;
    for (TIBDatabaseClient* c : cs) c->TransactionEnding();
}

namespace {
[[noreturn]] void notActive() { throw EDatabaseError("A transação não está ativa"); }
}  // namespace

namespace teste {
std::function<bool(TIBTransaction&)>& RespostaDoCommitPerdida() {
    static std::function<bool(TIBTransaction&)> f;
    return f;
}
}  // namespace teste

namespace {
// The tests' hook after a confirmed commit (RespostaCommit.h).
void respostaDoCommit(TIBTransaction& tr) {
    if (teste::RespostaDoCommitPerdida() && teste::RespostaDoCommitPerdida()(tr)) {
        if (TIBDatabase* db = tr.DefaultDatabase()) db->MarcarConexaoPerdida();
        throw EIBError(isc::net_read_err, -902, {"Error reading data from the connection."},
                       {isc::network_error, isc::net_read_err});
    }
}
}  // namespace

void TIBTransaction::Commit() {
    if (!tra_) notActive();
    if (db_ && db_->BeforeCommit) db_->BeforeCommit(*this);
    ended();
    fb::Status st;
    tra_->commit(&st);
    st.Check(&db_->Codec());
    tra_ = nullptr;
    respostaDoCommit(*this);
}

void TIBTransaction::CommitRetaining() {
    if (!tra_) notActive();
    if (db_ && db_->BeforeCommit) db_->BeforeCommit(*this);
    fb::Status st;
    tra_->commitRetaining(&st);
    st.Check(&db_->Codec());
    respostaDoCommit(*this);
}

void TIBTransaction::Rollback() {
    if (!tra_) notActive();
    ended();
    fb::Status st;
    tra_->rollback(&st);
    if (st.Failed()) {
        // The handle is gone on the server side as well (lost connection).
        tra_->release();
        tra_ = nullptr;
        st.Raise(&db_->Codec());
    }
    tra_ = nullptr;
}

void TIBTransaction::RollbackRetaining() {
    if (!tra_) notActive();
    fb::Status st;
    tra_->rollbackRetaining(&st);
    st.Check(&db_->Codec());
}

int64_t TIBTransaction::TransactionID() {
    if (!tra_) return 0;
    const unsigned char items[] = {isc_info_tra_id, isc_info_end};
    unsigned char buf[64];
    fb::Status st;
    tra_->getInfo(&st, sizeof items, items, sizeof buf, buf);
    st.Check(&db_->Codec());
    if (buf[0] != isc_info_tra_id) return 0;
    int len = static_cast<int>(readInt(buf + 1, 2) & 0xFFFF);
    return readInt(buf + 3, len);
}

void TIBTransaction::AddClient(TIBDatabaseClient* c) {
    if (std::find(clients_.begin(), clients_.end(), c) == clients_.end()) clients_.push_back(c);
}

void TIBTransaction::RemoveClient(TIBDatabaseClient* c) { eraseClient(clients_, c); }

void TIBTransaction::DatabaseDisconnecting() {
    if (tra_) {
        // Work not committed when the connection closes is rolled back.
        ended();
        fb::Status st;
        tra_->rollback(&st);
        if (st.Failed()) tra_->release();
        tra_ = nullptr;
    }
    // The statements prepared on this connection through this transaction
    // go with it, running or not (a set that names no connection of its own
    // hears only this).
    std::vector<TIBDatabaseClient*> cs = clients_;
    for (TIBDatabaseClient* c : cs) c->TransactionLost();
}

void TIBTransaction::DatabaseLost() {
    // Its work went with the connection, and so did the statements prepared
    // through it, running or not: the data sets on it keep their rows.
    std::vector<TIBDatabaseClient*> cs = clients_;
    for (TIBDatabaseClient* c : cs) c->TransactionLost();
    if (!tra_) return;
    fb::Status st;
    tra_->rollback(&st);
    if (st.Failed()) tra_->release();
    tra_ = nullptr;
}

void TIBTransaction::DatabaseFreed() {
    if (tra_) {
        tra_->release();
        tra_ = nullptr;
    }
    db_ = nullptr;
}

}  // namespace db
