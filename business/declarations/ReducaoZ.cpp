#include "business/declarations/ReducaoZ.h"

#include "business/declarations/ImportacaoCAT52.h"
#include "business/declarations/ReducaoZDados.h"
#include "framework/ControlesCadastro.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"

namespace quarv {

TFormReducaoZ::TFormReducaoZ(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }
TFormReducaoZ::TFormReducaoZ(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

void TFormReducaoZ::montar() {
    SetName("FormReducaoZ");
    SetCaption("Redução Z");
    SetClientWidth(780);
    SetClientHeight(480);
    ui::TScrollBox* sb = SBEdicao;
    edECF = CampoCadastro(*this, sb, "edECF", "ECF #", "IMPFISCAL_ID", 8, 8, 60);
    CampoCadastro(*this, sb, "edDescricaoECF", "Descrição ECF", "DESCRICAO_ECF", 76, 8, 240);
    CampoCadastro(*this, sb, "edNrSerie", "Nº Fabricação", "NR_SERIE", 324, 8, 160)->SetReadOnly(true);
    CampoCadastro(*this, sb, "edNrCaixa", "Nº ECF", "NR_CAIXA", 492, 8, 60)->SetReadOnly(true);
    CampoCadastro(*this, sb, "edNumUsuario", "Nº Usuário", "NUM_USUARIO", 560, 8, 70)->SetReadOnly(true);
    CampoCadastro(*this, sb, "edData", "Data", "DATA", 8, 52, 90);
    CampoCadastro(*this, sb, "edEmissao", "Emissão", "DATAHORA_EMISSAO", 106, 52, 140);
    int x = 254;
    for (const char* n : {"COO", "CRZ", "CRO", "GNF"}) {
        CampoCadastro(*this, sb, std::string("ed") + n, n, n, x, 52, 70);
        x += 78;
    }
    CampoCadastro(*this, sb, "edVendaBruta", "Venda Bruta R$", "VENDA_BRUTA", 8, 96, 130);
    CampoCadastro(*this, sb, "edGrandeTotal", "Grande Total R$", "GRANDE_TOTAL", 146, 96, 130);
    GrdDetalhe->SetParent(sb);
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(8, 144, 640, 240);
    GrdDetalhe->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                           ui::dgRowLines | ui::dgTabs | ui::dgCancelOnExit);
    ColunasCadastro(*GrdDetalhe,
                    {{"CODIGO_TOTALIZADOR", 90}, {"NUMERO_TOTALIZADOR", 80}, {"DESCRICAO_TOTALIZADOR", 260}, {"VALOR", 120}});
    cat52::BotaoImportarCAT52(*this, PnBotoes, 298,
                              [this](const std::string& Arquivo) { ImportarReducoesZCAT52(DMReducaoZ(), Arquivo); });
}

TDMReducaoZ& TFormReducaoZ::DMReducaoZ() const { return *static_cast<TDMReducaoZ*>(FDM); }

TDMCadastro* TFormReducaoZ::CriarDM() { return ui::New<TDMReducaoZ>(this); }

void TFormReducaoZ::FormCreate(ui::TObject* Sender) {
    TFormMCadastro1xN::FormCreate(Sender);
    DsDetalhe.SetDataSet(&DMReducaoZ().TabelaDetalhe);
}

void TFormReducaoZ::AoEntrarEdicao() {
    if (edECF->CanFocus()) edECF->SetFocus();
}

void TFormReducaoZ::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xN::DSLocalStateChange(Sender);
    if (!FDM) return;
    const db::TDataSetState s = DMReducaoZ().TabelaPrincipal.State();
    DsDetalhe.AutoEdit = s == db::TDataSetState::dsEdit || s == db::TDataSetState::dsInsert;
}

}  // namespace quarv
