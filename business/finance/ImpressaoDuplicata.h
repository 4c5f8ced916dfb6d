#pragma once
// Trade bills (duplicatas) of receivables: one bill per receivable of a sale,
// of a renegotiation or of one document, or one bill for a whole sale. On a
// text printer the bill is drawn whole ("Matricial") or its values are put
// on a pre-printed form where a layout file (".ldp", TModeloDuplicata) says.
#include <string>

namespace db {
class TIBDatabase;
}

namespace quarv {

enum TTipoImpressaoDuplicata { idMatricial = 0, idPreImpressoMatricial = 1, idGrafico = 2, idPreImpressoGrafico = 3 };
enum TTipoValorDuplicata { tvValorPrincipal = 0, tvValorDevido = 1 };

// Prints the bills of the receivables (PorDocumento) or of the sales that
// match: sale 0, empty document number and renegotiation 0 mean any.
// "Nenhum registro selecionado" only when AvisarVazio.
void ImprimirDuplicata(int TipoImpressao, bool PorDocumento, int Venda, bool AvisarVazio, const std::string& Layout,
                       bool Visualizar, int TipoValor, const std::string& NumDoc, int Renegociacao,
                       db::TIBDatabase* BancoDados = nullptr);

// The path of the built-in model beside the program ("Layouts/ModeloPadrao.ldp"),
// written (and its folder made) when called.
std::string GravarModeloPadraoDuplicata();

// The printing of trade bills offered to the receivables window and the
// renegotiation (called at start-up).
void RegistrarImpressaoDuplicata();

}  // namespace quarv
