#pragma once
// The client listings by birthday, of clients who stopped buying and of the
// clients' ABC curve, and the supplier listing, all by template.
#include <string>
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TLabel;
class TMaskEdit;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TDMClassesCliente;
class TEdicaoNumero;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroVendedor;
class TframeFiltroCidadeRegiao;
class TframeFiltroClientes;
class TframeFiltroDataIniFin;
class TframeFiltroFornecedor;

// Month × 100 + day of a "dd/mm" birthday (315 for 15/03); 0 when empty.
// Raises nothing: a blank or unreadable part counts 0.
int MesDiaAniversario(const std::string& Texto);
// Whether a typed birthday is no day of the year 2000 (empty is none).
bool AniversarioInvalido(const std::string& Texto);

class TFormSEClientesAniv : public TFormMSelecRel {
public:
    explicit TFormSEClientesAniv(ui::TComponent* AOwner);
    ui::TMaskEdit *edAnivINI = nullptr, *edAnivFIN = nullptr;
    ui::TButton* btnAddClientesAniv = nullptr;
    TframeFiltroClientes* frameFiltroClientes = nullptr;
    TframeFiltroCidadeRegiao* frameFiltroCidadeRegiao = nullptr;
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    ui::TCheckBox* chkMostrarClientesNaoVinculados = nullptr;
    ui::TRadioGroup *rgOrdenacao = nullptr, *rgTipoRel = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void FrameVendedorChange();
    void btnAddClientesAnivClick();
    TParametroArray Parametros() const;
    std::vector<int> FClientes;
};

class TFormSEClientesSVendas : public TFormMSelecRel {
public:
    explicit TFormSEClientesSVendas(ui::TComponent* AOwner);
    ~TFormSEClientesSVendas() override;
    TEdicaoNumero *edDias = nullptr, *edDiasMaximo = nullptr;
    TframeFiltroCidadeRegiao* FrameCidadeRegiao = nullptr;
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameClasse = nullptr;
    ui::TComboBox* CBSituacao = nullptr;
    ui::TCheckBox *chkAgruparCidadeVendedor = nullptr, *chkAgruparClasse = nullptr, *chkAgruparSituacao = nullptr;
    ui::TGroupBox* gbTipoVenda = nullptr;
    ui::TCheckBox *chkVendaAVista = nullptr, *chkVendaAPrazo = nullptr, *chkVendaConvenio = nullptr;
    ui::TRadioGroup* rgOrdenacao = nullptr;
    ui::TCheckBox* chkMostrarClientesSemVendas = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void edDiasMaximoChange();
    // The sale types checked, one letter a line ("V", "P", "C").
    std::string ListaTipoVenda() const;
    TParametroArray Parametros() const;

private:
    TDMClassesCliente* FDMClasses = nullptr;
};

class TFormSECurvaABC : public TFormMSelecRel {
public:
    explicit TFormSECurvaABC(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroVendedor* frameFiltroFuncionario = nullptr;
    ui::TLabel* lblClassificacao = nullptr;
    ui::TComboBox* CBClassificacao = nullptr;   // kept hidden
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

class TFormSEFornec : public TFormMSelecRel {
public:
    explicit TFormSEFornec(ui::TComponent* AOwner);
    TframeFiltroFornecedor* frameFiltroFornecedor = nullptr;
    ui::TRadioGroup* RGTipoRel = nullptr;
    ui::TCheckBox *chkMostrarSaldo = nullptr, *chkProdutorRural = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    TParametroArray Parametros() const;

private:
    int FFornecedor = 0;
};

}  // namespace quarv
