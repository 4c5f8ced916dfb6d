#pragma once
// Writes the rows of a data set to a file a user can open elsewhere: a
// spreadsheet (".xls", written as the XML workbook format of 2003-era
// spreadsheet programs, which they and current ones open), an HTML table,
// comma-separated text or plain XML. The rows are read in place, so the
// cursor does not move and no scroll event runs.
#include <functional>
#include <string>
#include <vector>

namespace db {
class TDataSet;
}

namespace quarv {

enum class TFormatoExportacao { Planilha, Html, Csv, Xml };

// One column of the file: the field and the title of its header.
struct TColunaExportacao {
    std::string Campo;
    std::string Titulo;
};

// Called after each row with the percentage of rows written (0..100).
using TProgressoExportacao = std::function<void(int percentual)>;

// The format chosen by the index (from 1) of the save dialog's filter
// "MS Excel (*.xls)|...|HTML|...|CSV|...|XML files|...".
TFormatoExportacao FormatoPorIndiceFiltro(int indice);

// Writes every row of the open data set (all rows fetched first) into the
// file, replacing it; raises rtl::EInOutError when the file cannot be written.
// The HTML page takes the document title.
void ExportarDados(db::TDataSet& dados, const std::vector<TColunaExportacao>& colunas,
                   TFormatoExportacao formato, const std::string& arquivo,
                   const TProgressoExportacao& progresso = {}, const std::string& tituloDocumento = "Dados");

// The same into a text (for tests and for callers that send it elsewhere).
std::string ExportarDadosTexto(db::TDataSet& dados, const std::vector<TColunaExportacao>& colunas,
                               TFormatoExportacao formato, const TProgressoExportacao& progresso = {},
                               const std::string& tituloDocumento = "Dados");

}  // namespace quarv
