#include "pos/TelaPesq.h"

#include "common/Funcoes.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv::pdv {

TFTelaPesq::TFTelaPesq(ui::TComponent* owner, const std::string& titulo, db::TDataSet& dados) : ui::TForm(owner) {
    SetName("FTelaPesq");
    SetCaption("Resultado da Pesquisa");
    SetBounds(0, 0, 640, 420);
    fonte_.SetDataSet(&dados);
    lblTitulo = new ui::TLabel(this);
    lblTitulo->SetName("lblTitulo");
    lblTitulo->SetParent(this);
    lblTitulo->SetBounds(8, 6, 624, 16);
    lblTitulo->SetCaption(titulo);
    grdPesquisa = new ui::TDBGrid(this);
    grdPesquisa->SetName("grdPesquisa");
    grdPesquisa->SetParent(this);
    grdPesquisa->SetBounds(8, 26, 624, 344);
    grdPesquisa->SetReadOnly(true);
    grdPesquisa->SetOptions((ui::dgDefaultOptions & ~ui::dgEditing) | ui::dgRowSelect | ui::dgAlwaysShowSelection);
    grdPesquisa->SetDataSource(&fonte_);
    // Alternate rows in grey; the selected one in the highlight colours.
    grdPesquisa->OnGetCellColors = [&dados](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor& fundo,
                                            ui::TFont& fonte) {
        if (estado & ui::gdSelected) {
            fundo = ui::clHighlight;
            fonte.Color = ui::clHighlightText;
            return;
        }
        fundo = dados.RecNo() % 2 == 0 ? ui::clWindow : static_cast<ui::TColor>(0xC0C0C0);
        fonte.Color = static_cast<ui::TColor>(0);
    };
    grdPesquisa->OnDblClick = [this](ui::TObject*) { SetModalResult(ui::mrOk); };
    btnOK = new ui::TButton(this);
    btnOK->SetName("btnOK");
    btnOK->SetParent(this);
    btnOK->SetCaption("OK");
    btnOK->SetBounds(466, 380, 80, 28);
    btnOK->SetDefault(true);
    btnOK->ModalResult = ui::mrOk;
    btnCancelar = new ui::TButton(this);
    btnCancelar->SetName("btnCancelar");
    btnCancelar->SetParent(this);
    btnCancelar->SetCaption("Cancelar");
    btnCancelar->SetBounds(552, 380, 80, 28);
    btnCancelar->Cancel = true;
    btnCancelar->ModalResult = ui::mrCancel;
    RestaurarPosicaoForm(*this);
}

TFTelaPesq::~TFTelaPesq() {
    SalvarPosicaoForm(*this);
    fonte_.SetDataSet(nullptr);
}

bool TFTelaPesq::Pesquisar(const std::string& titulo, db::TDataSet& dados) {
    TFTelaPesq tela(nullptr, titulo, dados);
    return tela.ShowModal() == ui::mrOk;
}

}  // namespace quarv::pdv
