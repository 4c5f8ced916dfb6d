#pragma once
// Connection to a Firebird database and its transactions.
//
// DatabaseName is a local path (opened with the embedded engine) or
// "host:path" / "host/port:path" (a server). Params holds "name=value" lines:
// user_name, password, lc_ctype, sql_role_name; for CreateDatabase also
// page_size and default_character_set. A later line wins over an earlier one.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/IBError.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/StringList.h"

namespace Firebird {
class IAttachment;
class ITransaction;
}  // namespace Firebird

namespace db {

class TIBDatabase;
class TIBTransaction;
class TTravaArquivoBanco;

namespace fb {
struct TextCodec;
}

// Something bound to a connection that must let go of its server handles
// before the connection closes (transactions, statements, event listeners).
class TIBDatabaseClient {
public:
    virtual ~TIBDatabaseClient() = default;
    virtual void DatabaseConnected() {}
    virtual void DatabaseDisconnecting() {}
    virtual void DatabaseFreed() {}
    // The transaction it uses commits or rolls back (not retaining).
    virtual void TransactionEnding() {}
    // The transaction it uses is being destroyed.
    virtual void TransactionFreed(TIBTransaction*) {}
    // The connection was lost (its attachment dead): the server's handles
    // go without a word to the server. A data set keeps the rows it holds
    // (an edit in progress is the user's, saved once the connection is
    // back); by default as a disconnection.
    virtual void DatabaseLost() { DatabaseDisconnecting(); }
    // The transaction it uses went with a lost connection; by default as
    // its ending.
    virtual void TransactionLost() { TransactionEnding(); }
};

struct TDatabaseInfo {
    std::string ServerVersion;   // e.g. "LI-V3.0.11.33703 Firebird 3.0"
    int ODSMajor = 0;
    int ODSMinor = 0;
    int PageSize = 0;
    int64_t Allocation = 0;      // allocated pages
};

using TIBDatabaseEvent = std::function<void(TIBDatabase&)>;

class TIBDatabase {
public:
    TIBDatabase();
    ~TIBDatabase();
    TIBDatabase(const TIBDatabase&) = delete;
    TIBDatabase& operator=(const TIBDatabase&) = delete;

    std::string Name;
    std::string DatabaseName;
    bool LoginPrompt = false;   // there is no prompt; kept for the callers' settings
    int SQLDialect = 3;
    rtl::TStringList& Params() { return params_; }
    const rtl::TStringList& Params() const { return params_; }
    // The value of a parameter, the last line with that name winning.
    std::string ParamValue(const std::string& name) const;

    void Open();
    void Close();
    // Attached, and not found lost: an attachment an operation found dead
    // (the server stopped, the network dropped it) is no connection, and is
    // dropped by the next operation, Open or Close.
    bool Connected() const;
    // For the layer: an operation's error showed the attachment dead.
    void MarcarConexaoPerdida() { perdida_ = true; }
    bool ConexaoPerdida() const { return att_ && perdida_; }
    // Drops an attachment found dead (its clients let go of their handles),
    // reconnecting on demand when the connection does.
    void DescartarSePerdida();
    // Asks the server whether the connection still works (false when it was
    // lost or never made).
    bool TestConnected();
    void SetConnected(bool c) { c ? Open() : Close(); }
    // Creates the database named by DatabaseName with Params, leaving it connected.
    void CreateDatabase();
    // Drops the connected database.
    void DropDatabase();
    // Raises unless connected.
    void CheckActive() const;
    // A connection that opens on demand: a statement, transaction or query
    // on it while it is closed first opens it with the name and parameters
    // it holds (raising the connection's error when that fails).
    bool ConectarSobDemanda = false;
    // Opens it when closed and on demand; then raises unless connected.
    void GarantirConectado();

    TIBDatabaseEvent BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;
    // Called on every transaction of this connection right after it starts,
    // before anything runs on it (it may run statements on it).
    std::function<void(TIBTransaction&)> AfterStartTransaction;
    // Called on every transaction of this connection right before it
    // commits (or commits retaining), while its statements may still run.
    std::function<void(TIBTransaction&)> BeforeCommit;

    TIBTransaction* DefaultTransaction = nullptr;

    TDatabaseInfo GetInfo();
    // Column names of a table or view in their position order (empty when the
    // table does not exist).
    std::vector<std::string> GetFieldNames(const std::string& tableName);
    void GetFieldNames(const std::string& tableName, rtl::TStringList& list);
    std::vector<std::string> GetTableNames(bool systemTables = false);
    // The character set of the connection (lc_ctype), "NONE" when not given.
    std::string CharacterSet() const;
    // The encoding texts are converted to and from.
    rtl::TEncoding Encoding() const;

    // For the layer.
    Firebird::IAttachment* Handle() const { return att_; }
    const fb::TextCodec& Codec() const { return *codec_; }
    void AddClient(TIBDatabaseClient* c);
    void RemoveClient(TIBDatabaseClient* c);

private:
    void attach(bool create);
    void notifyDisconnecting(void (TIBDatabaseClient::*aviso)() = &TIBDatabaseClient::DatabaseDisconnecting);
    void descartar();
    std::vector<unsigned char> buildDpb(bool create) const;
    rtl::TStringList params_;
    Firebird::IAttachment* att_ = nullptr;
    // Set by an error of any thread (an event listener's too) that shows the
    // attachment dead; the main thread's next operation drops it.
    std::atomic<bool> perdida_{false};
    // A local file's mark of this process's lock folder, while attached.
    std::unique_ptr<TTravaArquivoBanco> trava_;
    std::unique_ptr<fb::TextCodec> codec_;
    std::vector<TIBDatabaseClient*> clients_;
    // While the clients are told the connection goes: those told so far.
    std::vector<TIBDatabaseClient*>* avisados_ = nullptr;
};

// Ends the client library's and the embedded engine's work at program exit
// (every connection closed first).
void ShutdownClient();

// Transaction parameters are the original's names without prefix: read_committed,
// rec_version, no_rec_version, nowait, wait, concurrency, consistency, read,
// write, lock_timeout=N. With no parameters the server's default applies
// (concurrency, wait, write).
class TIBTransaction : public TIBDatabaseClient {
public:
    explicit TIBTransaction(TIBDatabase* db = nullptr);
    ~TIBTransaction() override;
    TIBTransaction(const TIBTransaction&) = delete;
    TIBTransaction& operator=(const TIBTransaction&) = delete;

    std::string Name;
    TIBDatabase* DefaultDatabase() const { return db_; }
    void SetDefaultDatabase(TIBDatabase* db);
    rtl::TStringList& Params() { return params_; }

    void StartTransaction();
    void Commit();
    void CommitRetaining();
    void Rollback();
    void RollbackRetaining();
    bool InTransaction() const { return tra_ != nullptr; }
    bool Active() const { return InTransaction(); }
    void SetActive(bool a);
    int64_t TransactionID();
    // Starts the transaction when it is not running.
    void EnsureStarted();

    // For the layer: statements whose cursors close when the transaction ends.
    Firebird::ITransaction* Handle() const { return tra_; }
    void AddClient(TIBDatabaseClient* c);
    void RemoveClient(TIBDatabaseClient* c);

    void DatabaseDisconnecting() override;
    void DatabaseFreed() override;
    void DatabaseLost() override;

private:
    std::vector<unsigned char> buildTpb() const;
    void ended();
    TIBDatabase* db_ = nullptr;
    rtl::TStringList params_;
    Firebird::ITransaction* tra_ = nullptr;
    std::vector<TIBDatabaseClient*> clients_;
};

// The work of a scope on a transaction, kept whole or not at all: starts the
// transaction when it is not running, and rolls it back when the scope is
// left (by a return or an exception) without Commit, Rollback or Release.
// This is the one way system code undoes work that failed: no catch rolls
// back by hand. The rollback on the way out never raises: one that fails
// while an error is leaving the scope would hide that error, the one the
// caller must see; its own failure goes to the rollback failure log.
class TTransactionGuard {
public:
    // Whose the transaction is. Own: the guard's, whether it started it or
    // found it running. IfStarted: the guard's only when it started it
    // here; one found running belongs to the work that started it, which
    // ends it, and Commit and the rollback on the way out leave it alone.
    // Watch: the guard's, started by nobody here: the work starts (and
    // restarts) it itself, and what runs on it when the scope is left
    // without Commit or Release is rolled back.
    enum TOwnership { Own, IfStarted, Watch };
    // How a rollback ends the work. Ending: the transaction ends.
    // Retaining: the work is undone and the transaction goes on (the data
    // sets open on it stay open).
    enum TRollbackKind { Ending, Retaining };

    explicit TTransactionGuard(TIBTransaction& tr, TOwnership ownership = Own, TRollbackKind kind = Ending);
    ~TTransactionGuard();
    TTransactionGuard(const TTransactionGuard&) = delete;
    TTransactionGuard& operator=(const TTransactionGuard&) = delete;
    // Keeps the work (when the guard owns the transaction).
    void Commit();
    // Undoes the work now (when the guard owns the transaction and it
    // runs), raising when the rollback fails.
    void Rollback();
    // Leaves the transaction as it is: its work was settled by whoever it
    // was handed to, or it stays open on purpose.
    void Release() { settled_ = true; }
    bool Owns() const { return owns_; }

private:
    TIBTransaction& tr_;
    bool owns_;
    TRollbackKind kind_;
    bool settled_ = false;
};

// Where a rollback that failed on a guard's way out is told (the text of its
// error); none by default. The program sets its log here.
void SetRollbackFailureLog(std::function<void(const std::string&)> log);

// Ends a transaction that only read, from a destructor or a closing scope
// (when it runs): a rollback that fails there (the connection lost
// meanwhile) goes to the rollback failure log and is never raised, since a
// destructor that raises ends the program.
void RollbackQuietly(TIBTransaction& tr) noexcept;

}  // namespace db
