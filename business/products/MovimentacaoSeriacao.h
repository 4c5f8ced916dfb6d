#pragma once
// "Movimentação por número de série": the purchase and sale lines of the
// serial-controlled products over a period, by product, serial, purchase
// entry or sale, and the serial labels of chosen sale lines (report
// "EtiqSeriacaoVenda"). TDMSeriacao (unit SeriacaoDados) holds the query.
#include <string>
#include <utility>
#include <vector>

#include "platform/db/DB.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBGrid;
class TEdit;
class TGroupBox;
}  // namespace ui

namespace quarv {

class TEdicaoNumero;
class TframeFiltroDataIniFin;
class TframeFiltroProduto;

inline constexpr const char* MsgNenhumRegistroSelecionado = "Nenhum registro selecionado";

class TDMSeriacao {
public:
    explicit TDMSeriacao(db::TIBDatabase* BancoDados = nullptr);
    ~TDMSeriacao();
    TDMSeriacao(const TDMSeriacao&) = delete;
    TDMSeriacao& operator=(const TDMSeriacao&) = delete;

    db::TIBTransaction TRSeriacao;   // read committed, record version, no wait
    db::TIBDataSet qryMovimentacaoSeriacao;

    // Empty texts and zero numbers do not filter.
    void Filtrar(const std::string& Produto, const std::string& NumeroSerie, int Venda, int Compra,
                 rtl::TDateTime DataFinal, rtl::TDateTime DataInicial);
    // The labels of the sale lines (sale number, item) chosen, previewed.
    void ImprimirEtiquetas(const std::vector<std::pair<int, int>>& LinhasVenda);
};

class TFormMovimentacaoSeriacao : public ui::TForm {
public:
    explicit TFormMovimentacaoSeriacao(ui::TComponent* AOwner = nullptr);
    ~TFormMovimentacaoSeriacao() override;

    TDMSeriacao* DM = nullptr;
    db::TDataSource dsMovimentacao;
    ui::TGroupBox* gbFiltro = nullptr;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TframeFiltroProduto* FrameProduto = nullptr;
    ui::TEdit* edNumeroSerie = nullptr;
    TEdicaoNumero *edEntrada = nullptr, *edSaida = nullptr;
    ui::TButton *btnFiltrar = nullptr, *btnImprimirEtiqueta = nullptr, *btnFechar = nullptr;
    ui::TDBGrid* grdMovimentacao = nullptr;
    std::string FProduto;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

    void FormCreate();
    void FormClose();
    void btnFiltrarClick();
    void btnImprimirEtiquetaClick();
    void dsMovimentacaoDataChange();
};

void RegistrarMovimentacaoSeriacao();

}  // namespace quarv
