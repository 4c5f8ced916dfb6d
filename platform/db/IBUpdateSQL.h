#pragma once
// An update object: the insert, modify, delete and refresh statements of an
// editable data set kept apart from it (TIBDataSet::UpdateObject), with the
// same ":NAME" and ":OLD_NAME" parameters.
#include "platform/rtl/StringList.h"

namespace db {

class TIBUpdateSQL {
public:
    std::string Name;
    rtl::TStringList& InsertSQL() { return insertSQL_; }
    rtl::TStringList& ModifySQL() { return modifySQL_; }
    rtl::TStringList& DeleteSQL() { return deleteSQL_; }
    rtl::TStringList& RefreshSQL() { return refreshSQL_; }

private:
    rtl::TStringList insertSQL_, modifySQL_, deleteSQL_, refreshSQL_;
};

}  // namespace db
