#pragma once
// Trade bills (duplicatas) of receivables: one bill per receivable of a sale,
// of a renegotiation or of one document, or one bill for a whole sale. On a
// text printer the bill is drawn whole ("Matricial") or its values are put
// on a pre-printed form where a layout file (".ldp", TModeloDuplicata) says.
#include <string>

#include "business/finance/Documento.h"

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

// The user's trade-bill settings (INI section "Duplicata": per user, the
// machine-wide file giving the defaults); written to the user's file.
struct TConfigDuplicata {
    bool PorDocumento = true;   // "TipoDuplicata": 1 one bill per receivable, 0 one per sale
    int TipoImpressao = idMatricial;
    std::string Layout;
};
TConfigDuplicata LerConfigDuplicata();
void GravarConfigDuplicata(const TConfigDuplicata& Config);

// The trade-bill kind of the documents printed after a sale: with its flag
// set, the sale's bills by the user's settings (principal value, no message
// when the sale has none).
class TDuplicata : public TDocumento {
public:
    std::string NomeClasse() const override { return "TDuplicata"; }
    void Imprimir(int Numero, bool Visualizar) override;
};

// The path of the built-in model beside the program ("Layouts/ModeloPadrao.ldp"),
// written (and its folder made) when called.
std::string GravarModeloPadraoDuplicata();

// The printing of trade bills offered to the receivables window and the
// renegotiation (called at start-up).
void RegistrarImpressaoDuplicata();

}  // namespace quarv
