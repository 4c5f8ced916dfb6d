#include "business/finance/ManutencaoConta.h"

#include "business/finance/ManutencaoContaDados.h"
#include "business/finance/filtroConta.h"
#include "common/Usuario.h"
#include "framework/EdicaoData.h"
#include "framework/filtroFuncionario.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/GruposDados.h"

namespace quarv {

TFormManutencaoConta::TFormManutencaoConta(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : ui::TForm(AOwner), bd_(BancoDados) {
    SetName("FormManutencaoConta");
    SetCaption("Manutenção de contas");
    SetClientWidth(392);
    SetClientHeight(252);
    KeyPreview = true;
    rbFecharMovimento = new ui::TRadioButton(this);
    rbFecharMovimento->SetName("rbFecharMovimento");
    rbFecharMovimento->SetParent(this);
    rbFecharMovimento->SetBounds(12, 12, 150, 17);
    rbFecharMovimento->SetCaption("Fechar movimento");
    rbFecharMovimento->SetChecked(true);
    rbReabrirMovimento = new ui::TRadioButton(this);
    rbReabrirMovimento->SetName("rbReabrirMovimento");
    rbReabrirMovimento->SetParent(this);
    rbReabrirMovimento->SetBounds(180, 12, 150, 17);
    rbReabrirMovimento->SetCaption("Reabrir movimento");
    lbData = new ui::TLabel(this);
    lbData->SetName("lbData");
    lbData->SetParent(this);
    lbData->SetBounds(12, 42, 40, 15);
    lbData->SetCaption("Data:");
    edData = new TEdicaoData(this);
    edData->SetName("edData");
    edData->SetParent(this);
    edData->SetBounds(60, 38, 96, 23);
    FrameConta = new TframeFiltroConta(this);
    FrameConta->SetName("FrameConta");
    FrameConta->SetParent(this);
    FrameConta->SetBounds(12, 70, 368, 24);
    FrameConta->BancoDados = BancoDados;
    FrameConta->SetIncluirContaCaixa(true);
    FrameConta->SetMostrarSituacao(false);
    FrameConta->OnAlterar = [this] { AplicarRegras(); };
    rgCaixa = new ui::TRadioGroup(this);
    rgCaixa->SetName("rgCaixa");
    rgCaixa->SetParent(this);
    rgCaixa->SetBounds(12, 102, 368, 44);
    rgCaixa->SetCaption("Caixa");
    rgCaixa->SetColumns(2);
    rgCaixa->Items().Add("Geral");
    rgCaixa->Items().Add("Individual");
    rgCaixa->SetItemIndex(0);
    rgCaixa->OnClick = [this](ui::TObject*) { AplicarRegras(); };
    FrameResponsavel = new TFrameFiltroFuncionario(this);
    FrameResponsavel->SetName("FrameResponsavel");
    FrameResponsavel->SetParent(this);
    FrameResponsavel->SetBounds(12, 154, 368, 44);
    FrameResponsavel->SetCaption("Responsável");
    FrameResponsavel->SetLiberado(true);
    BTOK = new ui::TButton(this);
    BTOK->SetName("BTOK");
    BTOK->SetParent(this);
    BTOK->SetBounds(204, 214, 84, 27);
    BTOK->SetCaption("OK");
    BTOK->SetDefault(true);
    BTOK->OnClick = [this](ui::TObject*) { BTOKClick(); };
    BTFechar = new ui::TButton(this);
    BTFechar->SetName("BTFechar");
    BTFechar->SetParent(this);
    BTFechar->SetBounds(296, 214, 84, 27);
    BTFechar->SetCaption("&Fechar");
    BTFechar->Cancel = true;
    BTFechar->ModalResult = ui::mrCancel;
    OnShow = [this](ui::TObject*) { edData->SetData(rtl::Date()); };
    // Enter moves to the next control.
    OnKeyPress = [this](ui::TObject*, char32_t& Key) {
        if (Key == U'\r' && ActiveControl() != BTOK) {
            Key = 0;
            SelectNext(ActiveControl(), true, true);
        }
    };
    edData->SetData(rtl::Date());
    AplicarRegras();
}

void TFormManutencaoConta::SetConta(int Codigo) {
    FrameConta->SetConta(Codigo);
    AplicarRegras();
}

void TFormManutencaoConta::SetContaHabilitada(bool Valor) { FrameConta->Habilitar(Valor); }

void TFormManutencaoConta::AplicarRegras() {
    const bool caixa = FrameConta->CodigoConta == ContaCaixa;
    const bool escolha = Usuario.Master && caixa;
    rgCaixa->SetEnabled(escolha);
    if (!escolha) rgCaixa->SetItemIndex(caixa ? 1 : 0);
    const bool visivel = caixa && rgCaixa->ItemIndex() == 1;
    const bool habilitado = Usuario.Master != 0;
    FrameResponsavel->SetVisible(visivel);
    FrameResponsavel->SetEnabled(habilitado && visivel);
    if (!habilitado || !visivel) FrameResponsavel->SetCodigo(Usuario.Codigo);
}

void TFormManutencaoConta::BTOKClick() {
    rtl::TDateTime data = 0;
    if (!edData->TentarData(data)) throw rtl::Exception("Data inválida!");
    const bool geral = rgCaixa->ItemIndex() == 0;
    const int responsavel = FrameResponsavel->GetCodigo();
    if (!geral && responsavel <= 0)
        throw rtl::Exception("Para fechamento de caixa individual, selecione o responsável");
    TDMManutencaoConta dm(bd_, this);
    if (rbFecharMovimento->Checked()) dm.FecharMovimento(FrameConta->CodigoConta, responsavel, geral, data);
    else dm.ReabrirMovimento(FrameConta->CodigoConta, responsavel, geral, data);
    SetModalResult(ui::mrOk);
}

}  // namespace quarv
