/*
 * Collects the account, the day and the cash scope for closing or reopening a movement, and hands
 * them to TDMManutencaoConta. A change of account or of cash scope runs AplicarRegras, which
 * decides from the user and the account what may be chosen. BTOKClick then reads the controls as
 * those rules left them.
 */
#include "business/finance/ManutencaoConta.h"

#include "business/finance/ManutencaoContaDados.h"
#include "business/finance/filtroConta.h"
#include "common/UnitDados.h"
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
    rbFecharMovimento = ui::Place<ui::TRadioButton>(this, this, "rbFecharMovimento", 12, 12, 150, 17,
                                                    "Fechar movimento");
    rbFecharMovimento->SetChecked(true);
    rbReabrirMovimento = ui::Place<ui::TRadioButton>(this, this, "rbReabrirMovimento", 180, 12, 150, 17,
                                                     "Reabrir movimento");
    lbData = ui::Place<ui::TLabel>(this, this, "lbData", 12, 42, 40, 15, "Data:");
    edData = ui::Place<TEdicaoData>(this, this, "edData", 60, 38, 96, 23);
    edData->DataDeDinheiro = true;
    FrameConta = ui::Place<TframeFiltroConta>(this, this, "FrameConta", 12, 70, 368, 24);
    FrameConta->BancoDados = BancoDados;
    FrameConta->SetIncluirContaCaixa(true);
    FrameConta->SetMostrarSituacao(false);
    FrameConta->OnAlterar = [this] { AplicarRegras(); };
    rgCaixa = ui::Place<ui::TRadioGroup>(this, this, "rgCaixa", 12, 102, 368, 44, "Caixa");
    rgCaixa->SetColumns(2);
    rgCaixa->Items().Add("Geral");
    rgCaixa->Items().Add("Individual");
    rgCaixa->SetItemIndex(0);
    // Attached only after the first index is set, since AplicarRegras uses FrameResponsavel, which
    // is created just below.
    rgCaixa->OnClick = [this](ui::TObject*) { AplicarRegras(); };
    FrameResponsavel = ui::Place<TFrameFiltroFuncionario>(this, this, "FrameResponsavel", 12, 154, 368, 44);
    FrameResponsavel->SetCaption("Responsável");
    FrameResponsavel->SetLiberado(true);
    BTOK = ui::Place<ui::TButton>(this, this, "BTOK", 204, 214, 84, 27, "OK");
    BTOK->SetDefault(true);
    BTOK->OnClick = [this](ui::TObject*) { BTOKClick(); };
    BTFechar = ui::Place<ui::TButton>(this, this, "BTFechar", 296, 214, 84, 27, "&Fechar");
    BTFechar->Cancel = true;
    BTFechar->ModalResult = ui::mrCancel;
    // Each showing starts again at the store's day, whatever date was left in the field.
    OnShow = [this](ui::TObject*) { edData->SetData(DiaLojaPadrao()); };
    // Enter moves to the next control.
    OnKeyPress = [this](ui::TObject*, char32_t& Key) {
        // On BTOK the key is left alone so that Enter can still press the button; elsewhere it is
        // consumed before the focus moves.
        if (Key == U'\r' && ActiveControl() != BTOK) {
            Key = 0;
            SelectNext(ActiveControl(), true, true);
        }
    };
    edData->SetData(DiaLojaPadrao());
    AplicarRegras();
}

void TFormManutencaoConta::SetConta(int Codigo) {
    FrameConta->SetConta(Codigo);
    AplicarRegras();
}

void TFormManutencaoConta::SetContaHabilitada(bool Valor) { FrameConta->Habilitar(Valor); }

// Only a master user at the cash account may choose between general and individual. Another user
// there gets the individual cash with the responsible shown but locked to their own code; for
// other accounts the scope is general and the responsible is hidden.
void TFormManutencaoConta::AplicarRegras() {
    const bool caixa = FrameConta->CodigoConta == ContaCaixa;
    const bool escolha = Usuario.Master && caixa;
    rgCaixa->SetEnabled(escolha);
    if (!escolha) rgCaixa->SetItemIndex(caixa ? 1 : 0);
    // Read after the index may have been forced above, otherwise the responsible would follow the
    // previous account's scope.
    const bool visivel = caixa && rgCaixa->ItemIndex() == 1;
    const bool habilitado = Usuario.Master != 0;
    FrameResponsavel->SetVisible(visivel);
    FrameResponsavel->SetEnabled(habilitado && visivel);
    // Puts the current user back whenever the field is locked or hidden, so a responsible picked
    // earlier cannot stay behind unseen.
    if (!habilitado || !visivel) FrameResponsavel->SetCodigo(Usuario.Codigo);
}

void TFormManutencaoConta::BTOKClick() {
    // A date that is none is refused naming the field, the dialog still open.
    const rtl::TDateTime data = edData->DataExigida("Data");
    const bool geral = rgCaixa->ItemIndex() == 0;
    // In the general scope this is just the current user's code, which the closing and reopening
    // replace with 0 or ignore.
    const int responsavel = FrameResponsavel->GetCodigo();
    if (!geral && responsavel <= 0)
        throw rtl::Exception("Para fechamento de caixa individual, selecione o responsável");
    TDMManutencaoConta dm(bd_, this);
    if (rbFecharMovimento->Checked()) dm.FecharMovimento(FrameConta->CodigoConta, responsavel, geral, data);
    else dm.ReabrirMovimento(FrameConta->CodigoConta, responsavel, geral, data);
    // Reached when the call ends without an exception, and also when the user declines the
    // confirmation; a refusal thrown on the way leaves the dialog open.
    SetModalResult(ui::mrOk);
}

}  // namespace quarv
