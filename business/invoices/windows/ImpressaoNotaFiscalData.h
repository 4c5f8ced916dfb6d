#pragma once
// A paper fiscal note printed through a report template of ours (an XML
// template file the user names with ".fr3"): the note's 53 variables, its
// product and service items as the data sets "frxProdutos" and
// "frxServicos", and "frxParcelas" with no rows. A template is data: its
// own queries do not run (it gets no connection).
#include <string>
#include <vector>

#include "platform/rtl/Variant.h"

namespace quarv {

struct TNotaPapel;

// The variables of a note, in their order, by name; the company's from the
// parameters.
std::vector<std::pair<std::string, rtl::Variant>> VariaveisNotaFiscal(const TNotaPapel& Nota);

// One note: its preview, or its print job. A missing file prints an empty
// report; a file that is no template of ours is refused ("Modelo de nota
// fiscal \"...\" não está no formato de relatório do sistema: ...").
void ImprimirNotaFiscalTemplate(const std::string& ArquivoTemplate, const TNotaPapel& Nota, bool Visualizar);

}  // namespace quarv
