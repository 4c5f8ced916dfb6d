#pragma once
// TREZoMDFeDAMDFeClass: the base of the DAMDFE printouts. It is linked to
// one MDF-e component both ways (the component's SetDAMDFE sets the back
// link) and each print operation of the base raises with its name: a real
// printout overrides them.
#include <cstdint>
#include <string>

#include "fiscal/dfe/REZoDFeReport.h"
#include "fiscal/dfe/pcnConversao.h"

namespace quarv {

class TREZoMDFe;
namespace mdfe {
class TMDFe;
}

enum TDadosExtrasMDFe : uint8_t { deValorTotal, deRelacaoDFe };

class TREZoMDFeDAMDFeClass : public TREZoDFeReport {
public:
    TREZoMDFeDAMDFeClass() = default;
    TREZoMDFeDAMDFeClass(const TREZoMDFeDAMDFeClass&) = delete;
    TREZoMDFeDAMDFeClass& operator=(const TREZoMDFeDAMDFeClass&) = delete;
    ~TREZoMDFeDAMDFeClass() override;

    TREZoMDFe* REZoMDFe() const { return FREZoMDFe; }
    // Links both ways (the previous component forgets this printout).
    void SetREZoMDFe(TREZoMDFe* c);

    bool ImprimeHoraSaida = false;
    std::string ImprimeHoraSaida_Hora;
    TpcnTipoImpressao TipoDAMDFe{};
    TpcnTamanhoPapel TamanhoPapel{};
    std::string Protocolo;
    bool Cancelada = false;
    bool Encerrado = false;
    bool ImprimeValorTotal = true;     // deValorTotal
    bool ImprimeRelacaoDFe = true;     // deRelacaoDFe
    bool ExibirMunicipioDescarregamento = false;

    virtual void ImprimirDAMDFe(mdfe::TMDFe* mdfe = nullptr);
    virtual void ImprimirDAMDFePDF(mdfe::TMDFe* mdfe = nullptr);
    virtual void ImprimirDAMDFePDF(std::string& stream, mdfe::TMDFe* mdfe = nullptr);
    virtual void ImprimirEVENTO(mdfe::TMDFe* mdfe = nullptr);
    virtual void ImprimirEVENTOPDF(mdfe::TMDFe* mdfe = nullptr);
    virtual void ImprimirEVENTOPDF(std::string& stream, mdfe::TMDFe* mdfe = nullptr);

    // The PDF folder dated and split like the documents' folders.
    std::string AplicarSeparadorPathPDF(std::string_view path) const override;
    std::string CaractereQuebraDeLinha() const;

    // Called by the component when it is destroyed or linked elsewhere.
    void ComponenteDesligado() { FREZoMDFe = nullptr; }

private:
    TREZoMDFe* FREZoMDFe = nullptr;
};

}  // namespace quarv
