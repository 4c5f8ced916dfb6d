#pragma once
// A batch of files imported one by one: each file's error asks whether to go
// on with the next, and the end says how many records came in.
#include <functional>
#include <string>
#include <vector>

namespace quarv {

// Importar answers true when the file became a record; Antes (when given)
// runs before each file with its position (1-based) and the total. An error
// asks "Continuar para o próximo arquivo?": No ends the batch without the
// final message "Importação concluída. %d registros importados". The count.
int ImportarArquivos(const std::vector<std::string>& Arquivos, const std::function<bool(const std::string&)>& Importar,
                     const std::function<void(int, int)>& Antes = {});

}  // namespace quarv
