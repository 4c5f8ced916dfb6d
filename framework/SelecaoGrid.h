#pragma once
// A row of a data set picked by the user in "Selecione o item desejado" (the
// set left on the chosen row): true when confirmed, false when cancelled.
// For data modules, which reach the dialog through this function.
#include "platform/db/DB.h"

namespace quarv {

bool SelecionarLinhaGrid(db::TDataSet& DataSet);

}  // namespace quarv
