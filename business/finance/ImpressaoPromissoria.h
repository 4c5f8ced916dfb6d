#pragma once
// Promissory notes and payment booklets (carnês) of a sale's receivables or
// of one receivable: the framed note, the note on a pre-printed form by its
// ".lpr" layout, and booklets of three, four or six coupon rows a page on
// text printers; the graphic forms belong to the report store.
#include <string>

#include "business/finance/Documento.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

enum TTipoPromissoria { tpMatricial = 0, tpGrafico = 1, tpPreImpressoGrafico = 2, tpPreImpressoMatricial = 3 };
enum TTipoCarne { tc3Folhas = 0, tc4Folhas = 1, tc6Folhas = 2, tcPreImpressoGrafico = 3, tcResumoVencimentos = 4,
                  tcGrafico = 5 };
// The booklet's copies: bit 0 the client's, bit 1 the shop's.
enum TViasCarne : unsigned { vcCliente = 1, vcLoja = 2 };

// The notes of the sale's receivables (Venda above 0) and/or of one
// receivable (NumDoc not empty). "Tipo de impressão inválida" for a type
// outside 0..3; "Nenhum registro selecionado" when nothing matches and
// AvisarVazio. ArquivoLayout: the ".lpr" of type 3 (empty: the built-in
// one, written as "Layouts/Modelo001.lpr").
void ImprimirPromissoria(int Tipo, int Venda, const std::string& NumDoc, bool AvisarVazio, bool Visualizar,
                         const std::string& ArquivoLayout, db::TIBDatabase* BancoDados = nullptr);
// The booklet of the sale (Venda above 0) or of one receivable; the down
// payment is a coupon "Entrada" when IncluirEntrada and no NumDoc. A type
// outside 0..5 prints nothing.
void ImprimirCarne(int Tipo, int Venda, const std::string& NumDoc, unsigned Vias, bool IncluirEntrada,
                   bool Visualizar, bool AvisarVazio, db::TIBDatabase* BancoDados = nullptr);

// The user's choices (per user over the machine-wide INI).
struct TConfigPromissoria {
    int Formulario = tpMatricial;
    std::string Layout;
};
// PadraoSelecao: the selection window's defaults (the machine-wide type,
// "Layouts/Promissoria1.lpr"); else those after a sale (0, no layout).
TConfigPromissoria LerConfigPromissoria(bool PadraoSelecao);
void GravarConfigPromissoria(const TConfigPromissoria& Config);
struct TConfigCarne {
    int Formulario = tc3Folhas;
    bool IncluirEntrada = false, ViaCliente = true, ViaLoja = true;
    unsigned Vias() const { return (ViaCliente ? vcCliente : 0u) | (ViaLoja ? vcLoja : 0u); }
};
TConfigCarne LerConfigCarne();
void GravarConfigCarne(const TConfigCarne& Config);

class TNotaPromissoria : public TDocumento {
public:
    std::string NomeClasse() const override { return "TNotaPromissoria"; }
    void Imprimir(int Numero, bool Visualizar) override;
};
class TCarne : public TDocumento {
public:
    std::string NomeClasse() const override { return "TCarne"; }
    void Imprimir(int Numero, bool Visualizar) override;
};

// The receivables window's "&Promissória" (called at start-up).
void RegistrarImpressaoPromissoria();

}  // namespace quarv
