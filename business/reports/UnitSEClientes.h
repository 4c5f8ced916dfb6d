#pragma once
// The client listings of the "C&lientes" reports: the listing by template
// ("ListagemClientes1/2/3"), the clients of each seller and the persons
// authorised to buy on a client's account (banded layouts).
#include <string>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TLabel;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TDMClassesCliente;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCliente;
class TFrameFiltroVendedor;
class TframeFiltroCidadeRegiao;
class TframeFiltroDataIniFin;
class TframeFiltroPreco;

// The letter of a client situation of the combos ("VIP" V, "Padrão" P,
// "Com restrições" R, "Negativado" N, "Inativo" I); a blank for none.
std::string LetraSituacaoCliente(int ItemIndex);

class TFormSEClientes : public TFormMSelecRel {
public:
    explicit TFormSEClientes(ui::TComponent* AOwner);
    ~TFormSEClientes() override;
    TFrameFiltroCliente* FrameCliente = nullptr;
    TframeFiltroDataIniFin* frameFiltroDataIniFin = nullptr;
    TframeFiltroCidadeRegiao* frameFiltroCidadeRegiao = nullptr;
    ui::TComboBox* CBSituacao = nullptr;
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameClasse = nullptr;
    TframeFiltroPreco* FramePreco = nullptr;
    ui::TCheckBox *chkAgruparSituacao = nullptr, *chkAgruparVendedor = nullptr, *chkAgruparCidadeRegiao = nullptr,
                  *chkAgruparClasse = nullptr, *chkAgruparPreco = nullptr;
    ui::TCheckBox *chkMostrarSaldo = nullptr, *chkCooperado = nullptr, *chkNaoCooperado = nullptr,
                  *chkMostrar2Linha = nullptr;
    ui::TRadioGroup* rgOrdenacao = nullptr;
    ui::TComboBox* cbRelatorio = nullptr;
    ui::TLabel* imgInfo = nullptr;   // the note on clients without relationship
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void cbRelatorioChange();
    TParametroArray Parametros() const;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

private:
    TDMClassesCliente* FDMClasses = nullptr;
    int FPreco = 0;
};

class TFormSEClientesVendedor : public TFormMSelecRel {
public:
    explicit TFormSEClientesVendedor(ui::TComponent* AOwner);
    TFrameFiltroVendedor* frameFiltroVendedor = nullptr;
    TframeFiltroCidadeRegiao* frameFiltroCidadeRegiao = nullptr;
    ui::TComboBox *CBSituacao = nullptr, *CBFormaPagto = nullptr, *CBTipoComissao = nullptr;
    ui::TCheckBox *chkAgruparCidade = nullptr, *chkAgruparFormaPagto = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

class TFormSEPessoasAut : public TFormMSelecRel {
public:
    explicit TFormSEPessoasAut(ui::TComponent* AOwner);
    TFrameFiltroCliente *frameFiltroClienteIni = nullptr, *frameFiltroClienteFin = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

}  // namespace quarv
