#pragma once
// What the template printouts share once their data sets are filled: the
// template by file or by text, the preview or the print job, and the PDF
// with its metadata written to the printout's folder.
#include <functional>
#include <string>

namespace report {
class TReport;
class TSpooler;
class TFormVisualizaRelatorio;
struct TPreparedReport;
}  // namespace report

namespace quarv {
class TREZoDFeReport;
}

namespace quarv::impressao {

// A blank value raises "Caminho do arquivo de impressão do <qual> não
// assinalado."; a value not ending in ".fr3" (any case) is the template's
// text; a named file that does not exist raises "Caminho do arquivo de
// impressão do <qual> "<value>" inválido.". falha raises the printout's
// own exception with the message.
void CarregarModelo(report::TReport& r, const std::string& valor, const std::string& qual,
                    const std::function<void(const std::string&)>& falha);

// The pages previewed (by mostrar when set, else a modal window) when the
// printout asks for a preview, otherwise printed on its printer.
void VisualizarOuImprimir(const TREZoDFeReport& impressao, const report::TPreparedReport& paginas,
                          report::TSpooler* spooler,
                          const std::function<void(report::TFormVisualizaRelatorio&)>& mostrar);

// The PDF's bytes, author, creator and producer the printout's credit text.
std::string RenderizarPDF(const TREZoDFeReport& impressao, const report::TPreparedReport& paginas,
                          const std::string& titulo);
// The PDF written as the PDF folder plus the fixed document name or padrao;
// ArquivoPDF names the file (also when writing fails).
void GravarPDF(TREZoDFeReport& impressao, const report::TPreparedReport& paginas, const std::string& titulo,
               const std::string& padrao);

}  // namespace quarv::impressao
