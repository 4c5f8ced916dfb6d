/*
 * Shows the save and open dialogs for transport XML files and hands the chosen paths to the
 * caller's Salvar or Importar, so that reading and writing the documents stays with the caller; a
 * cancelled dialog calls neither.
 */
#include "business/transport/ArquivosTransporte.h"

#include <exception>
#include <vector>

#include "common/Funcoes.h"
#include "common/ImportacaoArquivos.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

void ExportarXMLTransporte(const std::string& Sigla, const std::string& Sufixo, const std::string& Chave,
                           const std::function<void(const std::string&)>& Salvar) {
    ui::TSaveDialog dlg;
    dlg.Title = "Salvar XML do " + Sigla;
    dlg.Filter = Sigla + "|*-" + Sufixo + ".xml|Arquivo XML|*.xml|Todos os Arquivos|*.*";
    dlg.DefaultExt = "xml";
    dlg.FileName = Chave + "-" + Sufixo + ".xml";
    if (dlg.Execute()) Salvar(dlg.FileName);
}

void ImportarXMLTransporte(const std::string& Sigla, const std::string& Sufixo,
                           const std::function<bool(const std::string&)>& Importar) {
    ui::TOpenDialog dlg;
    dlg.Title = "Importar " + Sigla;
    dlg.Filter = Sigla + " (*-" + Sufixo + ".xml)|*-" + Sufixo +
                 ".xml|Arquivo XML (*.xml)|*.xml|Todos os arquivos (*.*)|*.*";
    dlg.DefaultExt = "-" + Sufixo + ".xml";
    dlg.AllowMultiSelect = true;
    if (!dlg.Execute()) return;
    std::vector<std::string> arquivos = dlg.Files;
    // When the dialog leaves Files empty, the single name in FileName becomes a list of one, so
    // that ImportarArquivos serves both cases.
    if (arquivos.empty()) arquivos.push_back(dlg.FileName);
    ImportarArquivos(arquivos, Importar);
}

}  // namespace quarv
