#pragma once
// TIBSQL: a statement without a buffered result. A select walks its rows one
// at a time (Next, Eof); other statements run with ExecQuery; the output row
// of "execute procedure" is read from Fields.
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/IBQuery.h"

namespace db {

class TIBSQL {
public:
    explicit TIBSQL(TIBDatabase* db = nullptr, TIBTransaction* tr = nullptr);
    ~TIBSQL();
    TIBSQL(const TIBSQL&) = delete;
    TIBSQL& operator=(const TIBSQL&) = delete;

    std::string Name;
    TIBDatabase* Database() const { return q_.Database(); }
    void SetDatabase(TIBDatabase* db) { q_.SetDatabase(db); }
    TIBTransaction* Transaction() const { return q_.Transaction(); }
    void SetTransaction(TIBTransaction* tr) { q_.SetTransaction(tr); }
    TIBTransaction* OwnTransaction(std::unique_ptr<TIBTransaction> tr) { return q_.OwnTransaction(std::move(tr)); }

    rtl::TStringList& SQL() { return q_.SQL(); }
    bool ParamCheck() const { return q_.ParamCheck(); }
    void SetParamCheck(bool b) { q_.SetParamCheck(b); }
    TParams& Params() { return q_.Params(); }
    TParam* ParamByName(std::string_view name) const { return q_.ParamByName(name); }

    void Prepare() { q_.Prepare(); }
    void Unprepare() { q_.Unprepare(); }
    bool Prepared() const { return q_.Prepared(); }
    TIBSQLTypes SQLType() { return q_.StatementType(); }

    // Runs the statement; a select is positioned on its first row.
    void ExecQuery();
    // The next row of a select; false (and Eof) after the last.
    bool Next();
    bool Eof() const { return !q_.Active() || q_.Eof(); }
    bool Bof() const { return q_.Active() && q_.RecNo() <= 1; }
    bool Open() const { return q_.Active(); }
    void Close() { q_.Close(); }
    int RecordCount() const { return q_.RecordCount(); }
    int RowsAffected() { return q_.RowsAffected(); }
    std::string Plan() { return q_.Plan(); }

    int FieldCount() const { return q_.FieldCount(); }
    TField* Fields(int i) const { return q_.Fields()[i]; }
    TField* FieldByName(std::string_view name) const { return q_.FieldByName(name); }
    TField* FindField(std::string_view name) const { return q_.FindField(name); }
    // The data set that holds the current row.
    TDataSet& Current() { return q_; }

private:
    TIBQuery q_;
};

}  // namespace db
