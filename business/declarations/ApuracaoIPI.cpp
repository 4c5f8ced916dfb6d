#include "business/declarations/ApuracaoIPI.h"

#include "business/declarations/ApuracaoIPIDados.h"
#include "framework/ControlesCadastro.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormApuracaoIPI::TFormApuracaoIPI(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }
TFormApuracaoIPI::TFormApuracaoIPI(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

void TFormApuracaoIPI::montar() {
    SetName("FormApuracaoIPI");
    SetCaption("Apuração do IPI");
    SetClientWidth(820);
    SetClientHeight(500);
    ui::TScrollBox* sb = SBEdicao;
    RotuloCadastro(*this, sb, "lbPeriodo", "Período da Apuração", 8, 8);
    CampoCadastro(*this, sb, "edDataInicial", "De", "DATA_INICIAL", 8, 32, 90)->SetReadOnly(true);
    CampoCadastro(*this, sb, "edDataFinal", "a", "DATA_FINAL", 106, 32, 90)->SetReadOnly(true);
    edMes = CampoNumeroCadastro(*this, sb, "edMes", "Mês de Referência", "MES", 220, 32, 60);
    CampoNumeroCadastro(*this, sb, "edAno", "Ano", "ANO", 340, 32, 70);
    CampoCadastro(*this, sb, "edSaldoAnterior", "Saldo Credor Anterior", "SALDO_ANTERIOR", 8, 84, 150);
    auto* g = ui::Place<ui::TGroupBox>(sb, this, "gbApuracao", 8, 136, 520, 190, "Apuração");
    int i = 0;
    for (const auto& [nome, rotulo, campo] :
         {std::tuple{"edTotalDebitos", "Total dos Débitos", "TOTAL_DEBITOS"},
          std::tuple{"edOutrosDebitos", "Outros Débitos", "OUTROS_DEBITOS"},
          std::tuple{"edTotalCreditos", "Total dos Créditos", "TOTAL_CREDITOS"},
          std::tuple{"edOutrosCreditos", "Outros Créditos", "OUTROS_CREDITOS"},
          std::tuple{"edValorRecolher", "IPI a Recolher", "VALOR_RECOLHER"},
          std::tuple{"edSaldoTransportar", "Saldo Credor a Transportar", "SALDO_TRANSPORTAR"}}) {
        CampoCadastro(*this, g, nome, rotulo, &DSLocal, campo, 8 + (i % 2) * 250, 24 + (i / 2) * 48, 160)
            ->SetReadOnly(true);
        ++i;
    }
    btnRecalcular = ui::Place<ui::TButton>(sb, this, "btnRecalcular", 8, 340, 150, 25, "Recalcular apuração");
    btnRecalcular->OnClick = [this](ui::TObject*) { MostrandoErro([this] { DMApuracao().RecalcularApuracao(); }); };

    tsConsolidacao = new ui::TTabSheet(this);
    tsConsolidacao->SetName("tsConsolidacao");
    tsConsolidacao->SetCaption("&2 Consolidação dos Valores");
    tsConsolidacao->SetPageControl(PCEdicao);
    GrdDetalhe->SetParent(tsConsolidacao);
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(16, 16, 660, 100);
    GrdDetalhe->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                           ui::dgRowLines | ui::dgTabs | ui::dgCancelOnExit);
    ColunasCadastro(*GrdDetalhe,
                    {{"CFOP", 70}, {"CST", 50}, {"VALOR_CONTABIL", 130}, {"BASE_CALCULO", 130}, {"VALOR_IPI", 120}});
    // The current consolidation row in its own fields.
    ui::TWinControl* c = tsConsolidacao;
    CampoCadastro(*this, c, "edCFOP", "CFOP:", &DsDetalhe, "CFOP", 16, 122, 70);
    RotuloCadastro(*this, c, "lbCST", "CST:", 100, 122);
    cbCST = ui::Place<ui::TDBValueComboBox>(c, this, "cbCST", 100, 138, 300, 21);
    cbCST->SetStyle(ui::csDropDownList);
    for (const char* cst : {"", "00 - Entrada com recuperação de crédito", "01 - Entrada tributada com alíquota zero",
                            "02 - Entrada isenta", "03 - Entrada não-tributada", "04 - Entrada imune",
                            "05 - Entrada com suspensão", "49 - Outras entradas", "50 - Saída tributada",
                            "51 - Saída tributada com alíquota zero", "52 - Saída isenta", "53 - Saída não-tributada",
                            "54 - Saída imune", "55 - Saída com suspensão", "99 - Outras saídas"}) {
        cbCST->Items().Add(cst);
        cbCST->Values().Add(std::string(cst).substr(0, std::string(cst).empty() ? 0 : 2));
    }
    cbCST->SetDataSource(&DsDetalhe);
    cbCST->SetDataField("CST");
    CampoCadastro(*this, c, "edValorContabilIPI", "Valor Contábil R$:", &DsDetalhe, "VALOR_CONTABIL", 16, 166, 130);
    CampoCadastro(*this, c, "edBaseCalculoIPI", "Base de Cálculo R$:", &DsDetalhe, "BASE_CALCULO", 160, 166, 130);
    CampoCadastro(*this, c, "edValorIPI", "Valor do IPI R$:", &DsDetalhe, "VALOR_IPI", 304, 166, 130);
    auto botao = [&](ui::TButton*& b, const char* nome, const char* texto, int x) {
        b = ui::Place<ui::TButton>(c, this, nome, x, 138, 80, 25, texto);
        b->SetHint(texto);
    };
    botao(btnNovoConsolidacao, "btnNovoConsolidacao", "Novo", 416);
    botao(btnAlterarConsolidacao, "btnAlterarConsolidacao", "Alterar", 502);
    botao(btnExcluirConsolidacao, "btnExcluirConsolidacao", "Excluir", 588);
    // They act while the assessment is being edited.
    auto consolidacao = [this]() -> db::TDataSet* {
        db::TDataSet& d = DMApuracao().TabelaDetalhe;
        return db::InEditModes(DMApuracao().TabelaPrincipal.State()) && d.Active() ? &d : nullptr;
    };
    btnNovoConsolidacao->OnClick = [this, consolidacao](ui::TObject*) {
        MostrandoErro([&] {
            if (db::TDataSet* d = consolidacao()) {
                d->Append();
                if (cbCST->CanFocus()) cbCST->SetFocus();
            }
        });
    };
    btnAlterarConsolidacao->OnClick = [this, consolidacao](ui::TObject*) {
        MostrandoErro([&] {
            if (db::TDataSet* d = consolidacao(); d && !d->IsEmpty()) {
                d->Edit();
                if (cbCST->CanFocus()) cbCST->SetFocus();
            }
        });
    };
    btnExcluirConsolidacao->OnClick = [consolidacao](ui::TObject*) {
        MostrandoErro([&] {
            if (db::TDataSet* d = consolidacao(); d && !d->IsEmpty()) d->Delete();
        });
    };
    RotuloCadastro(*this, c, "lbAjustes", "Ajustes", 16, 212);
    grdAjustes = GradeCadastro(*this, tsConsolidacao, "grdAjustes", &dsAjustes,
                               {{"ITEM", "Item", 40},
                                {"TIPO", "Tipo", 110},
                                {"VALOR", "Valor R$", 90},
                                {"COD_AJUSTE", "Cód. Ajuste", 80},
                                {"NUMERO_DOC", "Nº Documento", 100},
                                {"ORIGEM_DOC", "Origem", 100},
                                {"DESCRICAO", "Descrição", 140}},
                               16, 230, 684, 170);
    grdAjustes->SetOptions(ui::dgEditing | ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                           ui::dgRowLines | ui::dgTabs | ui::dgCancelOnExit);
}

TDMApuracaoIPI& TFormApuracaoIPI::DMApuracao() const { return *static_cast<TDMApuracaoIPI*>(FDM); }

TDMCadastro* TFormApuracaoIPI::CriarDM() { return ui::New<TDMApuracaoIPI>(this); }

void TFormApuracaoIPI::FormCreate(ui::TObject* Sender) {
    TFormMCadastro1xN::FormCreate(Sender);
    DsDetalhe.SetDataSet(&DMApuracao().TabelaDetalhe);
    dsAjustes.SetDataSet(&DMApuracao().dstAjustes);
}

void TFormApuracaoIPI::AoEntrarEdicao() {
    PCEdicao->SetActivePage(TSPrincipal);
    if (edMes->CanFocus()) edMes->SetFocus();
}

void TFormApuracaoIPI::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xN::DSLocalStateChange(Sender);
    if (!FDM) return;
    const db::TDataSetState s = DMApuracao().TabelaPrincipal.State();
    const bool editando = s == db::TDataSetState::dsEdit || s == db::TDataSetState::dsInsert;
    DsDetalhe.AutoEdit = editando;
    dsAjustes.AutoEdit = editando;
}

}  // namespace quarv
