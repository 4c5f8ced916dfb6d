#pragma once
// Runs an SQL script statement by statement, in order. Understands
// "set term X ;" (the statement terminator, for procedure and trigger bodies),
// "commit [work]" and "rollback [work]"; "set autoddl", "set sql dialect" and
// "set names" are accepted and ignored. With AutoDDL (the default) each DDL
// statement is committed (retaining) so that later statements see it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/IBDatabase.h"
#include "platform/rtl/StringList.h"

namespace db {

class TIBScript {
public:
    TIBScript(TIBDatabase* db = nullptr, TIBTransaction* tr = nullptr) : db_(db), tr_(tr) {}

    TIBDatabase* Database() const { return db_; }
    void SetDatabase(TIBDatabase* db) { db_ = db; }
    TIBTransaction* Transaction() const { return tr_; }
    void SetTransaction(TIBTransaction* tr) { tr_ = tr; }
    rtl::TStringList& Script() { return script_; }
    bool AutoDDL = true;

    // Runs every statement; the first failing one raises (its text is in
    // the error's message lines' end) and the rest is not run.
    void ExecuteScript();
    // Called before each statement runs.
    std::function<void(const std::string& statement)> OnExecuteStatement;

    // The statements of a script text, terminators and "set term" removed.
    static std::vector<std::string> SplitStatements(std::string_view text);
    // A statement upper-cased, with each run of blanks made one space (as
    // the script's own commands are recognised: "COMMIT", "SET TERM ...").
    static std::string UpperWords(std::string_view statement);

private:
    TIBDatabase* db_;
    TIBTransaction* tr_;
    rtl::TStringList script_;
};

}  // namespace db
