#pragma once
// "Manutenção de Contas a Receber": the open receivables of a filter, several
// of which may be picked to change their situation together or to be
// renegotiated. TdlgSituacaoReceber ("Alterar situação") asks for the new
// situation and its date.
#include <vector>

#include "platform/db/DB.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDBGrid;
class TEdit;
class TEditNumero;
class TGroupBox;
class TLabel;
}  // namespace ui

namespace quarv {

class TDMReceber;
class TEdicaoData;
class TFrameFiltroCliente;
class TframeFiltroDataIniFin;

class TdlgSituacaoReceber : public ui::TForm {
public:
    explicit TdlgSituacaoReceber(ui::TComponent* AOwner = nullptr);

    ui::TLabel* lbSituacao = nullptr;
    ui::TComboBox* cbSituacao = nullptr;   // "Pendente", "Advogado", "SPC/Serasa", "Perdida"
    ui::TLabel* lbDataSituacao = nullptr;
    TEdicaoData* edDataSituacao = nullptr;
    ui::TButton* btnOk = nullptr;
    ui::TButton* btnCancelar = nullptr;

    // RECEBER.SITUACAO of the chosen text (-1 without one) and the date.
    int GetSituacao() const;
    rtl::TDateTime GetData() const;
    void btnOkClick();
};

class TFormManutencaoReceber : public ui::TForm {
public:
    // Without a module the window makes a receivables module of its own.
    explicit TFormManutencaoReceber(ui::TComponent* AOwner = nullptr, TDMReceber* DM = nullptr);
    ~TFormManutencaoReceber() override;

    ui::TGroupBox* gbFiltro = nullptr;
    TFrameFiltroCliente* FrameDevedor = nullptr;     // "&Devedor"
    TframeFiltroDataIniFin* FrameEmissao = nullptr;   // "&Emissão"
    TframeFiltroDataIniFin* FrameVencimento = nullptr;   // "&Vencimento"
    ui::TLabel* lbPedido = nullptr;
    ui::TEditNumero* FramePedido = nullptr;                // sale number, empty = any
    ui::TButton* btnOk = nullptr;                    // "&Ok"
    ui::TButton* btnNovaConsulta = nullptr;          // "&Nova consulta"
    ui::TCheckBox* chkMostrarPerdidas = nullptr;     // "&Mostrar contas perdidas"
    ui::TDBGrid* grdSelecao = nullptr;
    db::TDataSource dsSelecao;
    ui::TButton* btnRenegociar = nullptr;            // "&Renegociar"
    ui::TButton* btnAtualizarSituacao = nullptr;     // "&Atualizar situação"
    ui::TButton* btnFechar = nullptr;                // "&Fechar"

    TDMReceber* DMReceber() const { return FDM; }
    void Consultar();
    void NovaConsulta();
    void AtualizarSituacao();
    void Renegociar();

private:
    void atualizarFiltro();
    std::vector<db::TBookmark> selecionados();
    TDMReceber* FDM = nullptr;
    bool FProprio = false;
    rtl::TDateTime FEmissaoInicial = 0, FEmissaoFinal = 0, FVencimentoInicial = 0, FVencimentoFinal = 0;
};

}  // namespace quarv
