#include "platform/db/IBScript.h"

#include "platform/db/IBSQL.h"
#include "platform/db/SqlText.h"
#include "platform/rtl/Strings.h"

namespace db {

namespace {

// Text without leading comments and blanks.
std::string_view stripLeading(std::string_view s) {
    for (;;) {
        size_t i = 0;
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
        s.remove_prefix(i);
        if (s.substr(0, 2) == "--") {
            size_t e = s.find('\n');
            s.remove_prefix(e == std::string_view::npos ? s.size() : e + 1);
        } else if (s.substr(0, 2) == "/*") {
            size_t e = s.find("*/");
            s.remove_prefix(e == std::string_view::npos ? s.size() : e + 2);
        } else {
            return s;
        }
    }
}

}  // namespace

std::string TIBScript::UpperWords(std::string_view s) {
    std::string r;
    bool space = false;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            space = !r.empty();
            continue;
        }
        if (space) r += ' ';
        space = false;
        r += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    return r;
}

std::vector<std::string> TIBScript::SplitStatements(std::string_view text) {
    std::vector<std::string> out;
    std::string term = ";";
    std::string cur;
    size_t i = 0, n = text.size();
    auto finish = [&] {
        std::string stmt = rtl::Trim(cur);
        cur.clear();
        std::string_view body = stripLeading(stmt);
        if (body.empty()) return;
        std::string u = UpperWords(body);
        if (u.compare(0, 9, "SET TERM ") == 0) {
            // "set term ^": the new terminator is the text after TERM.
            size_t k = 0;
            std::string_view rest = std::string_view(body).substr(3);
            while (k < rest.size() && (rest[k] == ' ' || rest[k] == '\t' || rest[k] == '\r' || rest[k] == '\n')) ++k;
            rest.remove_prefix(k + 4);   // "TERM"
            term = rtl::Trim(rest);
            return;
        }
        out.push_back(std::string(body));
    };
    while (i < n) {
        char c = text[i];
        if (size_t e = sqltext::SkipLiteral(text, i); e != i) {
            cur.append(text.substr(i, e - i));
            i = e;
        } else if (text.compare(i, term.size(), term) == 0) {
            i += term.size();
            finish();
        } else {
            cur += c;
            ++i;
        }
    }
    finish();
    return out;
}

void TIBScript::ExecuteScript() {
    if (!db_) throw EDatabaseError("Script sem banco de dados");
    db_->GarantirConectado();
    TIBTransaction* tr = tr_ ? tr_ : db_->DefaultTransaction;
    if (!tr) throw EDatabaseError("Script sem transação");
    tr->EnsureStarted();
    for (const std::string& stmt : SplitStatements(script_.Text())) {
        std::string u = UpperWords(stmt);
        if (OnExecuteStatement) OnExecuteStatement(stmt);
        if (u == "COMMIT" || u == "COMMIT WORK") {
            tr->Commit();
            tr->StartTransaction();
            continue;
        }
        if (u == "ROLLBACK" || u == "ROLLBACK WORK") {
            tr->Rollback();
            tr->StartTransaction();
            continue;
        }
        if (u.compare(0, 12, "SET AUTODDL ") == 0) {
            AutoDDL = u.find("OFF") == std::string::npos;
            continue;
        }
        if (u.compare(0, 16, "SET SQL DIALECT ") == 0 || u.compare(0, 10, "SET NAMES ") == 0) continue;
        TIBSQL q(db_, tr);
        q.SetParamCheck(false);
        q.SQL().SetText(stmt);
        q.ExecQuery();
        bool ddl = q.SQLType() == TIBSQLTypes::DDL;
        q.Close();
        q.Unprepare();
        if (ddl && AutoDDL) tr->CommitRetaining();
    }
}

}  // namespace db
