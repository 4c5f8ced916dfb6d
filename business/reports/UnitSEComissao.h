#pragma once
// "Comissão": what employees, indicators and collectors earn on sales,
// receipts, services and collections. Four kinds run templates
// ("ComissaoVenda1", "ComissaoRecbto1", "ComissaoServico1",
// "ComissaoIndicacao1"); the mixed sales commission and the collection
// commission are layouts of their own.
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TEdit;
class TEditNumero;
class TGroupBox;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TDMEquipesFuncionarios;
class TDMFuncionarios;
class TDMPessoas2;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCliente;
class TframeFiltroCampo;
class TframeFiltroDataIniFin;

class TFormSEComissao : public TFormMSelecRel {
public:
    explicit TFormSEComissao(ui::TComponent* AOwner);
    ~TFormSEComissao() override;

    // "Comissão na venda", "Comissão no recebimento", "Comissão de vendas -
    // Misto", "Comissão de serviços", "Comissão de indicação", "Comissão de
    // cobrança".
    ui::TComboBox* cbTipoRelatorio = nullptr;
    TFrameFiltroCampoEstrangeiro *FrameFuncionario = nullptr, *FrameEquipe = nullptr;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroCliente* frameFiltroCliente = nullptr;
    TframeFiltroCampo* FrameCidade = nullptr;
    ui::TCheckBox *chkAgruparCidade = nullptr, *chkQuebrarPagina = nullptr, *chkPercentual = nullptr,
                  *chkFiltrarComissao = nullptr, *chkAgruparFormaPagamento = nullptr, *chkVenda = nullptr,
                  *chkExecucaoServico = nullptr, *chkSimplificado = nullptr,
                  *chkListarRegistrosJaVinculadosContaPagar = nullptr, *chkAgruparPedido = nullptr;
    ui::TEditNumero *edComIni = nullptr, *edComFIN = nullptr;
    ui::TRadioGroup* RGTipoVenda = nullptr;
    ui::TGroupBox* gbTipoComissao = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void cbTipoRelatorioChange();
    void chkFiltrarComissaoClick();

    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    int FValorBaseComissaoRec = 0;
    int FTipoComissaoServicos = 0;

private:
    void executarLayout(ui::TObject* Sender, int tipo);
    TDMPessoas2* FDMPessoas = nullptr;
    TDMFuncionarios* FDMFuncionarios = nullptr;
    TDMEquipesFuncionarios* FDMEquipes = nullptr;
};

// The title of the commission layouts: the layout's own text, the period
// when both ends are given, the sale type and the commission range, joined
// by " - ".
std::string TituloComissao(const std::string& Titulo, rtl::TDateTime Inicial, rtl::TDateTime Final,
                           const std::string& TipoVenda, bool Filtrar, double ComIni, double ComFin);

}  // namespace quarv
