#pragma once
// "Entrada de minério - Seleção": the lot listing, summarised, detailed or
// simplified by member, filtered by period, members, process, shipment,
// payment condition and situation, grouped as chosen.
#include "framework/UnitMSelecRel.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TEdit;
class TEditNumero;
class TRadioGroup;
class TSpeedButton;
}  // namespace ui

namespace quarv {
class TframeFiltroDataIniFinH;
class TFrameFiltroCampoEstrangeiroMultiplo;
}

namespace quarv::vovozez {

class TDMListaMinerio;

class TFormListagemEntradaSelecao : public TFormMSelecRel {
public:
    explicit TFormListagemEntradaSelecao(ui::TComponent* AOwner);
    TframeFiltroDataIniFinH* FramePeriodo;
    // The members listed, chosen one at a time (inactive ones too).
    TFrameFiltroCampoEstrangeiroMultiplo* FrameCooperados;
    ui::TCheckBox *chkAgruparCooperado, *chkSimplificadoCooperado;
    ui::TEdit* edProcesso;
    ui::TCheckBox* chkAgruparProcesso;
    ui::TEditNumero* edNumeroEmbarque;
    ui::TEdit* edNomeCliente;
    ui::TSpeedButton* btnPesquisarEmbarque;   // the shipment search (F5)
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
    // The template the choices run, and its parameters (the period as the
    // frame validated it).
    std::string Relatorio() const;
    TParametroArray Parametros() const;
    // The member codes as the template takes them ("7, 12"), in list order.
    std::string ListaCooperados() const;
    void AtualizarCliente();
    // The shipments' search window: the chosen one's number and client.
    void PesquisarEmbarque();

private:
    void regras();
    // Enter in the member boxes: the member typed joins the list.
    void teclaCooperado(char32_t& Key);
    int numeroEmbarque_ = 0;
    TDMListaMinerio* embarques_;
};

}  // namespace quarv::vovozez
