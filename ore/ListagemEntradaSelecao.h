#pragma once
// "Entrada de minério - Seleção": the lot listing, summarised, detailed or
// simplified by member, filtered by period, members, process, shipment,
// payment condition and situation, grouped as chosen.
#include "framework/UnitMSelecRel.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TEdit;
class TRadioGroup;
}  // namespace ui

namespace quarv {
class TframeFiltroDataIniFinH;
}

namespace quarv::vovozez {

class TFormListagemEntradaSelecao : public TFormMSelecRel {
public:
    explicit TFormListagemEntradaSelecao(ui::TComponent* AOwner);
    TframeFiltroDataIniFinH* FramePeriodo;
    // Member codes, separated by commas.
    ui::TEdit* edCooperados;
    ui::TCheckBox *chkAgruparCooperado, *chkSimplificadoCooperado;
    ui::TEdit* edProcesso;
    ui::TCheckBox* chkAgruparProcesso;
    ui::TEdit *edNumeroEmbarque, *edNomeCliente;
    ui::TCheckBox* chkAgruparEmbarque;
    ui::TComboBox* cbCondicaoPagamento;
    ui::TRadioGroup* rgTipoRelatorio;
    ui::TComboBox* cbSituacao;
    ui::TCheckBox* chkAgruparSituacao;
    rtl::TDateTime DataInicial = 0, DataFinal = 0;

    // The preset shipment (the shipment window's), until the next run.
    void SetNumeroEmbarque(int numero) { numeroEmbarque_ = numero; }
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The template the choices run.
    std::string Relatorio() const;
    // The member codes as the template takes them ("7, 12"); a code that is
    // not a number is refused.
    std::string ListaCooperados() const;
    void AtualizarCliente();

private:
    void regras();
    int numeroEmbarque_ = 0;
};

}  // namespace quarv::vovozez
