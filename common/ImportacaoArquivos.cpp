/*
 * Runs the caller's import over each file in order, counting successes and letting the user decide
 * after an error whether to continue.
 */
#include "common/ImportacaoArquivos.h"

#include <exception>

#include "common/Funcoes.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

int ImportarArquivos(const std::vector<std::string>& Arquivos, const std::function<bool(const std::string&)>& Importar,
                     const std::function<void(int, int)>& Antes) {
    int importados = 0;
    const int total = static_cast<int>(Arquivos.size());
    for (int i = 0; i < total; ++i) {
        const std::string& a = Arquivos[static_cast<size_t>(i)];
        // Outside the try, so an exception from Antes goes straight to the caller without the
        // question.
        if (Antes) Antes(i + 1, total);
        try {
            // A false answer is skipped silently: true, false, true counts 2.
            if (Importar(a)) ++importados;
        } catch (const std::exception& e) {
            if (!Confirmar(rtl::Format("Ocorreu um erro ao carregar o arquivo %s\r\rMensagem: %s\r\rContinuar para o "
                                       "próximo arquivo?",
                                       {a, e.what()})))
                return importados;
        }
    }
    // An empty list also gets here, reporting 0.
    ui::ShowMessage(rtl::Format("Importação concluída. %d registros importados", {importados}));
    return importados;
}

}  // namespace quarv
