#pragma once
// The service agenda report selection: period, client and services.
#include <string>
#include <vector>

#include "framework/SelecaoRelatorio.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

class TFrameFiltroCliente;
class TframeFiltroDataIniFin;
class TframeFiltroProdutos;

// It remembers how it was left (a preview, or "Fechar").
class TFormSEAgendaServicos : public TFormSelecaoRelatorio {
public:
    explicit TFormSEAgendaServicos(ui::TComponent* AOwner);

    TframeFiltroDataIniFin* framePeriodo = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    TframeFiltroProdutos* frameProdutos = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    std::vector<std::string> FProdutos;
};

// The agenda window's "&Imprimir": the selection, modally.
void AbrirSelecaoAgendaServicos();
// The report in the catalogue.
void RegistrarSelecaoAgendaServicos();

}  // namespace quarv
