#pragma once
// SQL data sets over Firebird: named parameters (":NAME", a name may repeat),
// prepared once and executed many times; rows fetched into the data-set core.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/DB.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/StringList.h"

namespace db {

enum class TParamKind { Null, Boolean, Int64, Double, Currency, Date, Time, DateTime, String, Blob };

// One named input value. Setting a value chooses its kind; the server
// converts it to the parameter's declared type.
class TParam {
public:
    explicit TParam(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    TParamKind Kind() const { return kind_; }
    bool IsNull() const { return kind_ == TParamKind::Null; }

    void Clear() { set(TParamKind::Null); }
    void SetAsString(std::string_view v) {
        set(TParamKind::String);
        s_.assign(v);
    }
    void SetAsInteger(int v) { SetAsLargeInt(v); }
    void SetAsLargeInt(int64_t v) {
        set(TParamKind::Int64);
        i_ = v;
    }
    void SetAsFloat(double v) {
        set(TParamKind::Double);
        d_ = v;
    }
    void SetAsCurrency(rtl::Currency v) {
        set(TParamKind::Currency);
        i_ = v.Raw();
    }
    void SetAsBoolean(bool v) {
        set(TParamKind::Boolean);
        i_ = v;
    }
    void SetAsDate(rtl::TDateTime v) {
        set(TParamKind::Date);
        d_ = v;
    }
    void SetAsTime(rtl::TDateTime v) {
        set(TParamKind::Time);
        d_ = v;
    }
    void SetAsDateTime(rtl::TDateTime v) {
        set(TParamKind::DateTime);
        d_ = v;
    }
    // Binary contents (a blob, or bytes for a binary column).
    void SetAsBlob(std::string_view bytes) {
        set(TParamKind::Blob);
        s_.assign(bytes);
    }
    void SetValue(const rtl::Variant& v);
    // The value of another parameter (kind and all); the name stays.
    void AssignParam(const TParam& p) {
        kind_ = p.kind_;
        i_ = p.i_;
        d_ = p.d_;
        s_ = p.s_;
    }
    // The value of a field (null, type and all).
    void AssignField(const TField& f);

    std::string AsString() const;
    int64_t AsLargeInt() const;
    int AsInteger() const { return static_cast<int>(AsLargeInt()); }
    double AsFloat() const;
    rtl::Currency AsCurrency() const;
    rtl::TDateTime AsDateTime() const;
    bool AsBoolean() const { return AsLargeInt() != 0; }
    rtl::Variant Value() const;

    // For the layer.
    const std::string& RawText() const { return s_; }
    int64_t RawInt() const { return i_; }
    double RawDouble() const { return d_; }

private:
    void set(TParamKind k) { kind_ = k; }
    std::string name_;
    TParamKind kind_ = TParamKind::Null;
    int64_t i_ = 0;
    double d_ = 0;
    std::string s_;
};

class TParams {
public:
    int Count() const { return static_cast<int>(list_.size()); }
    TParam* operator[](int i) const;
    TParam* Items(int i) const { return (*this)[i]; }
    TParam* FindParam(std::string_view name) const;
    TParam* ParamByName(std::string_view name) const;   // raises when absent
    void ClearValues();

    // For the layer.
    TParam* Add(const std::string& name);
    void Clear();

private:
    std::vector<std::unique_ptr<TParam>> list_;
    std::unordered_map<std::string, TParam*, THashNome, std::equal_to<>> byName_;   // as TFields
};

// The SQL text with ":NAME" turned into "?" outside of strings, quoted names
// and comments, and the parameter name of each "?". DDL and PSQL bodies
// (create/alter of procedures and triggers, the body of "execute block")
// keep their colons.
struct TParsedSQL {
    std::string sql;
    std::vector<std::string> names;   // one per position
};
TParsedSQL ParseParams(std::string_view sql);

enum class TIBSQLTypes {
    Unknown, Select, Insert, Update, Delete, DDL, GetSegment, PutSegment, ExecProcedure,
    StartTransaction, Commit, Rollback, SelectForUpdate, SetGenerator, SavePoint
};

class TIBCustomDataSet : public TDataSet, public TIBDatabaseClient {
public:
    TIBCustomDataSet(TIBDatabase* db = nullptr, TIBTransaction* tr = nullptr);
    ~TIBCustomDataSet() override;

    TIBDatabase* Database() const;
    void SetDatabase(TIBDatabase* db);
    TIBTransaction* Transaction() const;
    void SetTransaction(TIBTransaction* tr);
    // The data set owns this transaction and frees it with itself.
    TIBTransaction* OwnTransaction(std::unique_ptr<TIBTransaction> tr);

    rtl::TStringList& SQL() { return sql_; }
    const rtl::TStringList& SQL() const { return sql_; }
    // Whether ":NAME" parameters are read from the SQL (default true).
    bool ParamCheck() const { return paramCheck_; }
    void SetParamCheck(bool b);
    // When set, changing the SQL keeps the statement prepared for the text
    // before, and setting that text again takes it back prepared: a select
    // that alternates between two texts prepares each once. Off by default:
    // a kept statement holds its tables in use.
    void SetKeepPreviousStatement(bool b);
    TParams& Params() { return params_; }
    // A number that changes whenever the parameter list is made again (the
    // SQL text or the parameter check changed), unique among all sets: what
    // a caller worked out from the parameters holds while it stays the same.
    uint64_t ParamsVersion() const { return paramsVersion_; }
    TParam* ParamByName(std::string_view name) const { return params_.ParamByName(name); }
    int ParamCount() const { return params_.Count(); }

    void Prepare();
    void Unprepare();
    bool Prepared() const;
    TIBSQLTypes StatementType();
    // Runs a statement that returns no rows (or discards them).
    void ExecSQL();
    // Rows inserted, updated or deleted by the last execution (selected rows
    // for a select).
    int RowsAffected();
    // Number of output columns (0 for statements that return nothing).
    int OutputColumnCount();
    // Text of the plan the server chose.
    std::string Plan();
    // Opens the set as Open does (events, fields, parameters kept) without
    // running the select: for a caller that already knows it returns no rows.
    void OpenEmpty();

    // Unidirectional sets keep only the current row.
    void SetUniDirectional(bool b) { Unidirectional = b; }
    bool UniDirectional() const { return Unidirectional; }

    void DatabaseDisconnecting() override;
    void DatabaseFreed() override;
    void TransactionEnding() override;
    void DatabaseLost() override;
    void TransactionLost() override;
    void TransactionFreed(TIBTransaction* tr) override;

    struct Impl;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    bool FetchRecord(TRecordBuffer& buf) override;
    bool CanModify() const override { return false; }

private:
    void sqlChanged();
    void prepareIfNeeded();
    void execute(bool forOpen);
    TIBDatabase* db_ = nullptr;
    TIBTransaction* tr_ = nullptr;
    TIBTransaction* listening_ = nullptr;   // the transaction told about this set
    std::unique_ptr<TIBTransaction> ownedTr_;
    void listenTo(TIBTransaction* tr);
    rtl::TStringList sql_;
    bool paramCheck_ = true;
    bool keepPrevious_ = false;
    bool openEmpty_ = false;
    TParams params_;
    uint64_t paramsVersion_ = 0;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Impl> spare_;   // prepared for the text before (keepPrevious_)
};

class TIBQuery : public TIBCustomDataSet {
public:
    using TIBCustomDataSet::TIBCustomDataSet;
};

}  // namespace db
