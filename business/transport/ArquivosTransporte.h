#pragma once
// The XML file actions of the transport registers' windows: the current
// document saved under its key ("Salvar XML do CT-e"), and files imported,
// several at a time, an error asking whether to go on with the next.
#include <functional>
#include <string>

namespace quarv {

// Sigla "CT-e" or "MDF-e"; Sufixo "cte" or "mdfe" (files "<key>-<sufixo>.xml").
void ExportarXMLTransporte(const std::string& Sigla, const std::string& Sufixo, const std::string& Chave,
                           const std::function<void(const std::string&)>& Salvar);
// Importar: true when the file became a document. Ends with the count.
void ImportarXMLTransporte(const std::string& Sigla, const std::string& Sufixo,
                           const std::function<bool(const std::string&)>& Importar);

}  // namespace quarv
