#pragma once
// Errors of the database layer.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/Exception.h"

namespace db {

// Misuse of a data set or field (closed set, unknown field, wrong state ...).
class EDatabaseError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// An error reported by Firebird: the status vector's primary ISC code, the SQL
// code and the server's message lines as the server gave them. Message() is the
// lines joined by "\n".
class EIBError : public EDatabaseError {
public:
    EIBError(int32_t iscCode, int sqlCode, std::vector<std::string> lines,
             std::vector<int32_t> codes = {});
    int32_t IBErrorCode() const { return iscCode_; }
    int SQLCode() const { return sqlCode_; }
    const std::vector<std::string>& MessageLines() const { return lines_; }
    // Every ISC code of the status vector, the primary one first.
    const std::vector<int32_t>& StatusCodes() const { return codes_; }
    bool HasCode(int32_t code) const;
    // A row another transaction was writing: a lock conflict of a no-wait
    // transaction, an update conflict after a wait, or a wait that ran out.
    // The same work may succeed when tried again.
    bool IsUpdateConflict() const;
    // The connection is gone (the server stopped or the network dropped it,
    // or the database was shut down): the attachment is dead, and the work
    // on it was not done. Its message begins with ConnectionLostText(), or
    // ServerUnreachableText() for a server the network did not reach.
    bool IsConnectionLost() const;

private:
    // A connection that worked and broke (not one never reached).
    bool quebraDaConexao() const;
    int32_t iscCode_;
    int sqlCode_;
    std::vector<std::string> lines_;
    std::vector<int32_t> codes_;
};

// ISC codes the system tests for.
namespace isc {
constexpr int32_t io_error = 335544344;
constexpr int32_t lock_conflict = 335544345;
constexpr int32_t deadlock = 335544336;
constexpr int32_t update_conflict = 335544451;
constexpr int32_t lock_timeout = 335544510;
constexpr int32_t unavailable = 335544375;
constexpr int32_t foreign_key = 335544466;
constexpr int32_t login = 335544472;
constexpr int32_t except = 335544517;
constexpr int32_t conn_lost = 335544648;
constexpr int32_t net_read_err = 335544726;
constexpr int32_t net_write_err = 335544727;
constexpr int32_t lost_db_connection = 335544741;
constexpr int32_t att_shutdown = 335544856;
constexpr int32_t shutdown = 335544528;
constexpr int32_t connect_reject = 335544421;
constexpr int32_t unique_key_violation = 335544665;
constexpr int32_t network_error = 335544721;
constexpr int32_t no_dup = 335544349;
constexpr int32_t dsql_error = 335544569;
constexpr int32_t not_valid = 335544347;
constexpr int32_t string_truncation = 335544914;
constexpr int32_t arith_except = 335544321;
}  // namespace isc

// What a lost connection is, and a server that could not be reached, in the
// words the user is told.
const char* ConnectionLostText();
const char* ServerUnreachableText();

}  // namespace db
