/*
 * Ties a walk over a data set to an object's lifetime: the constructor saves the position and
 * rewinds, the destructor undoes it, so the data set must outlive the iterator.
 */
#include "common/DataSetIterator.h"

#include "platform/db/DB.h"

namespace quarv {

std::shared_ptr<IDataSetIterator> TDataSetIterator::Create(db::TDataSet& dataSet) {
    return std::make_shared<TDataSetIterator>(dataSet);
}

TDataSetIterator::TDataSetIterator(db::TDataSet& dataSet) : ds_(dataSet) {
    bookmark_ = ds_.GetBookmark();
    ds_.DisableControls();
    try {
        ds_.First();
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the controls are enabled
        // here.
        ds_.EnableControls();
        throw;
    }
}

TDataSetIterator::~TDataSetIterator() {
    try {
        if (bookmark_ != 0 && ds_.Active() && ds_.BookmarkValid(bookmark_)) ds_.GotoBookmark(bookmark_);
    } catch (...) {
        // The position is a courtesy; the controls must come back regardless.
    }
    ds_.EnableControls();
}

bool TDataSetIterator::Next() {
    if (chamado_) ds_.Next();
    chamado_ = true;
    return !ds_.Eof();
}

}  // namespace quarv
