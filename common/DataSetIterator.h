#pragma once
// Walks a data set from its first row and puts it back where it was.
//
//   auto it = TDataSetIterator::Create(ds);
//   while (it->Next()) { ... the current row of ds ... }
#include <memory>

namespace db {
class TDataSet;
}

namespace quarv {

class IDataSetIterator {
public:
    virtual ~IDataSetIterator() = default;
    // The first call only tests for the end; each later one moves to the next
    // row first. True while the data set is not at its end.
    virtual bool Next() = 0;
};

class TDataSetIterator final : public IDataSetIterator {
public:
    // Remembers the current row, disables the controls and goes to the first
    // row; releasing the last reference returns to the row and enables them.
    static std::shared_ptr<IDataSetIterator> Create(db::TDataSet& dataSet);
    explicit TDataSetIterator(db::TDataSet& dataSet);
    ~TDataSetIterator() override;
    TDataSetIterator(const TDataSetIterator&) = delete;
    TDataSetIterator& operator=(const TDataSetIterator&) = delete;
    bool Next() override;

private:
    db::TDataSet& ds_;
    unsigned long long bookmark_ = 0;
    bool chamado_ = false;
};

}  // namespace quarv
