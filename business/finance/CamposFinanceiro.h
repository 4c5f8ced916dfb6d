#pragma once
// What the receivables and the payables do alike with their fields: the
// reference month's text and the copy of a title into its further
// instalments.
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/db/DB.h"
#include "platform/rtl/Variant.h"

namespace quarv {

// The reference month, stored as "yyyymm": shown and typed as "mm/yyyy"
// (typed digits only; empty clears it).
void ConfigurarMesReferencia(db::TField& Campo);

// "Serão gerados <n> documentos. Confirma?"; No stops the save with
// "Processo interrompido pelo usuário".
void ConfirmarParcelas(int Quantidade);

// The values of the named fields of the current row, for the further
// instalments of the title.
struct TCampoParcela {
    const char* Campo;
    rtl::Variant Valor;
};
std::vector<TCampoParcela> LerValoresParcela(db::TDataSet& Tabela, std::initializer_list<const char*> Campos);
// Gives the current row (a new instalment) the values read, through
// Definir: a null value, an empty cost centre and a code of the fields
// Codigos that is not above zero are left as the new row has them.
void CopiarValoresParcela(db::TDataSet& Tabela, const std::vector<TCampoParcela>& Valores,
                          std::initializer_list<std::string_view> Codigos,
                          const std::function<void(db::TField&, const rtl::Variant&)>& Definir);

}  // namespace quarv
