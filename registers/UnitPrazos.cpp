/*
 * Builds the payment-terms window and keeps its controls in step with the term being shown. The
 * constructors lay out the fields, the instalment grid and two extra grid-menu commands. From then
 * on every data change runs DSLocalDataChange, which sets the grid's columns in AplicarColunas and
 * ends in AplicarRegraControles, where the sale type decides what is enabled or shown. Both read
 * their state from the TDMPrazos module each time and keep none of their own, so they can be run
 * again at any moment. The sharing of rates itself is left to the module.
 */
#include "registers/UnitPrazos.h"

#include <memory>

#include "common/Parametro.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastroQUARV.h"
#include "framework/Interfaces.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/PrazosDados.h"

namespace quarv {


// montar() has to come after the base constructor, because it places its controls in SBEdicao and
// adds to GrdDetalhe and MenuGrid, which it uses without checking.
TFormPrazos::TFormPrazos(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormPrazos::TFormPrazos(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

void TFormPrazos::montar() {
    SetName("FormPrazos");
    SetCaption("Prazos de pagamento");
    SetClientWidth(680);
    SetClientHeight(500);
    edCodigo = CampoCadastro(*this, SBEdicao, "edCodigo", "Código", "CODIGO", 8, 8, 60);
    edDescricao = CampoCadastro(*this, SBEdicao, "edDescricao", "Descrição", "DESCRICAO", 76, 8, 216);
    edTaxa = CampoCadastro(*this, SBEdicao, "edTaxa", "Taxa", "TAXA_AD", 8, 52, 70);
    // The codes carry two trailing blanks because TIPOVENDA holds three characters; the option's
    // value must match the stored text, "P  " and not "P".
    rgTipoVenda = CaixaOpcoesCadastro(*this, SBEdicao, "rgTipoVenda", "Tipo de venda", "TIPOVENDA",
                        {{"À vista", "V  "}, {"A prazo", "P  "}, {"Convênio", "C  "}}, 8, 96, 140, 80);
    // Picking another sale type applies the control rule at once, without waiting for the record
    // to be saved.
    rgTipoVenda->OnChange = [this](ui::TObject*) { AplicarRegraControles(); };
    edQtdParcelas =
        CampoNumeroCadastro(*this, SBEdicao, "edQtdParcelas", "Quant. parcelas", "QTPARC", 156, 96, 60);
    rgSituacao = CaixaOpcoesCadastro(*this, SBEdicao, "rgSituacao", "Situação", "SITUACAO", {{"Ativo", "A"}, {"Inativo", "I"}}, 8, 184, 140,
                       70);
    rgModificador = CaixaOpcoesCadastro(*this, SBEdicao, "rgModificador", "Modificador", "MODIFICADOR_PRECO",
                          {{"Acréscimo", "A"}, {"Desconto", "D"}}, 156, 184, 136, 70);
    edAmortizacao = CampoCadastro(*this, SBEdicao, "edAmortizacao", "Amortização total", "TAXA_AMORTIZACAO", 86, 52,
                                  100);
    edAmortizacao->SetReadOnly(true);
    // The label is found by its name, "lb" in place of "ed", so renaming the edit breaks the
    // lookup; it is kept because it is hidden along with its edit.
    lbAmortizacao = static_cast<ui::TLabel*>(FindComponent("lbAmortizacao"));
    edComissaoRelativa =
        CampoCadastro(*this, SBEdicao, "edComissaoRelativa", "Comissão relativa", "COMISSAO_RELATIVA", 196, 52, 96);
    lbComissaoRelativa = static_cast<ui::TLabel*>(FindComponent("lbComissaoRelativa"));
    rgAjusteVencimento = CaixaOpcoesCadastro(*this, SBEdicao, "rgAjusteVencimento", "Ajustar &vencimento", "AJUSTE_DIA_UTIL",
                               {{"(nenhum)", "0"}, {"Próximo dia útil", "1"}, {"Dia útil anterior", "-1"}}, 300, 8,
                               260, 80);
    ckIguais = MarcaCadastro(*this, SBEdicao, "ckIguais", "Taxas iguais para todas as parcelas", "IGUAIS", "S", "N", 300, 96);
    ckDataEspecifica =
        MarcaCadastro(*this, SBEdicao, "ckDataEspecifica", "Vencimentos em data(s) específica(s)", "DATAESP", "S", "N", 300, 116);
    ckEntrada = MarcaCadastro(*this, SBEdicao, "ckEntrada", "Com entrada", "ENTRADA", "S", "N", 300, 136);
    // This mark is stored as 1 or 0, while the three above it use S and N.
    ckArredondar = MarcaCadastro(*this, SBEdicao, "ckArredondar", "Arredondar parcelas", "ARREDONDAR", "1", "0", 300, 156);

    // PARCELA comes first, so typing in a new grid line starts with the instalment's number.
    // AplicarColunas finds the columns by these field names.
    for (const char* campo : {"PARCELA", "MESES", "DIAS", "DATA", "TAXA"}) GrdDetalhe->Columns().Add()->SetFieldName(campo);
    auto* separador = new ui::TMenuItem(this);
    separador->SetName("N3");
    separador->SetCaption("-");
    MenuGrid->Items().Add(separador);
    TaxasIguais1 = new ui::TMenuItem(this);
    TaxasIguais1->SetName("TaxasIguais1");
    TaxasIguais1->SetCaption("&Taxas iguais");
    // Zero stands for no starting instalment: the rates are shared over the whole term.
    TaxasIguais1->OnClick = [this](ui::TObject*) {
        if (TDMPrazos* dm = DMPrazos()) dm->DistribuirTaxas(0);
    };
    MenuGrid->Items().Add(TaxasIguais1);
    TaxasIguaisAPartir1 = new ui::TMenuItem(this);
    TaxasIguaisAPartir1->SetName("TaxasIguaisAPartir1");
    TaxasIguaisAPartir1->SetCaption("Taxas iguais a partir daqui");
    // The current grid row gives the starting instalment. With the cursor on instalment 2 of a
    // 70/50 term, the first keeps 70 and the second becomes 30. An empty or closed grid has no row
    // to start from, so nothing happens.
    TaxasIguaisAPartir1->OnClick = [this](ui::TObject*) {
        TDMPrazos* dm = DMPrazos();
        if (dm && dm->TabelaDetalhe.Active() && !dm->TabelaDetalhe.IsEmpty())
            dm->DistribuirTaxas(dm->TabelaDetalhe.FieldByName("PARCELA")->AsInteger());
    };
    MenuGrid->Items().Add(TaxasIguaisAPartir1);
}

// Null when there is no module yet or it is of another type; callers test the result before using
// it.
TDMPrazos* TFormPrazos::DMPrazos() const { return dynamic_cast<TDMPrazos*>(FDM); }

TDMCadastro* TFormPrazos::CriarDM() { return ui::New<TDMPrazos>(this); }

void TFormPrazos::AoEntrarEdicao() {
    // Declared outside the call so that parameters placed in it stay alive until the commission
    // type has been read.
    std::unique_ptr<TParametros> temporario;
    TParametros* parametros = FDM ? ParametrosDoModulo(*FDM, temporario) : nullptr;
    // The relative commission can be typed only when the commission type is 'F'; without a module
    // or parameters it stays disabled.
    const bool porFuncionario = parametros && parametros->GetTipoComissao() == 'F';
    edComissaoRelativa->SetEnabled(porFuncionario);
    edComissaoRelativa->TabStop = porFuncionario;
    lbComissaoRelativa->SetEnabled(porFuncionario);
    if (edDescricao->CanFocus()) edDescricao->SetFocus();
}

void TFormPrazos::AplicarRegraControles() {
    TDMPrazos* dm = DMPrazos();
    const bool temTermo = dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty();
    // With no term to show, the window behaves as for a sale paid now, the case that offers least.
    const bool aVista = !temTermo || dm->TipoVenda() == 0;
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{ckIguais, ckDataEspecifica, ckEntrada, ckArredondar})
        c->SetEnabled(!aVista);
    GrdDetalhe->SetVisible(!aVista);
    edQtdParcelas->SetVisible(!aVista);
    if (auto* l = FindComponent("lbQtdParcelas")) static_cast<ui::TLabel*>(l)->SetVisible(!aVista);
    rgAjusteVencimento->SetVisible(!aVista);
    // dm needs no test here: aVista is false only if a term was found, and that requires a module.
    const bool amortizacao = !aVista && !dm->EhTaxasIguais();
    edAmortizacao->SetVisible(amortizacao);
    lbAmortizacao->SetVisible(amortizacao);
}

void TFormPrazos::AplicarColunas() {
    TDMPrazos* dm = DMPrazos();
    const bool temTermo = dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty();
    // With no term both options count as off, so the months, days and rate columns stay visible
    // and the date column is hidden.
    const bool datas = temTermo && dm->EhDataEspecifica();
    const bool iguais = temTermo && dm->EhTaxasIguais();
    for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i) {
        ui::TColumn* c = GrdDetalhe->Columns()[i];
        const std::string& nome = c->FieldName();
        if (nome == "MESES" || nome == "DIAS") c->SetVisible(!datas);
        else if (nome == "DATA") c->SetVisible(datas);
        else if (nome == "TAXA") c->SetVisible(!iguais);
    }
    // The columns are set even while the grid is hidden, so they are already right when the
    // control rule shows it.
    AplicarRegraControles();
}

// Called for a move to another term as well as for an edited field, which is why toggling a check
// box changes the columns before anything is saved.
void TFormPrazos::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    AplicarColunas();
}

const TTela* ClasseFormPrazos() { return ClasseFormDoMenu("Prazos1"); }

}  // namespace quarv
