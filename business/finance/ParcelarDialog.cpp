/*
 * Splits an amount into instalments and runs the modal dialog that collects the instalment terms.
 * The constructor builds the controls, look-up modules and handlers; callers then fill and read
 * the dialog through its accessors. The choices feed one another: an expense brings its group, a
 * group relists the expenses and brings its cost centre, and a cost centre relists the groups. A
 * payment method sets the recipient in the same way. The accessors of the expense and group boxes
 * depend on FListaLivre, which has to match how the boxes were prepared.
 */
#include "business/finance/ParcelarDialog.h"

#include "business/finance/FormaPagamentoDados.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/EdicaoData.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/InterfacesFinanceiro.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StockGlyphs.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "registers/CaixasDespesaGrupo.h"
#include "registers/CentroCustoDados.h"
#include "registers/ContatosForm.h"
#include "registers/DespesaDados.h"
#include "registers/GrupoDados.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

// Each part is the total divided and cut to two decimals; the first part takes what the cut left
// over, so the parts add up to Total exactly. 100.00 in 3 gives a part of 33.33 and a first one of
// 100.00 - 66.66 = 33.34. A small total can leave zeros: 0.02 in 3 gives 0.02, 0.00, 0.00. A
// quantity of zero or less returns an empty vector, which callers must expect before reading the
// first element.
std::vector<rtl::Currency> DividirEmParcelas(rtl::Currency Total, int Quantidade) {
    std::vector<rtl::Currency> parcelas;
    if (Quantidade <= 0) return parcelas;
    const rtl::Currency parte = rtl::TruncCurr(Total / static_cast<int64_t>(Quantidade), 2);
    parcelas.assign(static_cast<size_t>(Quantidade), parte);
    parcelas[0] = Total - parte * static_cast<int64_t>(Quantidade - 1);
    return parcelas;
}

namespace {
void rotulo(ui::TComponent* dono, ui::TWinControl* pai, const char* texto, int x, int y) {
    // The label gets an empty name, so many of them can share one owner without a name clash.
    ui::Place<ui::TLabel>(pai, dono, {}, x, y, 140, 13, texto);
}

// A look-up frame with its caption on top, at the place.
TFrameFiltroCampoEstrangeiro* quadro(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, int x, int y,
                                     int largura) {
    auto* f = new TFrameFiltroCampoEstrangeiro(dono);
    f->Dispor(pai, nome, x, y, largura);
    return f;
}

template <class T>
T* modulo(ui::TComponent* dono, db::TIBDatabase* bd) {
    return ui::New<T>(dono, bd, true);
}
}  // namespace

TdlgParcelar::TdlgParcelar(ui::TComponent* AOwner, db::TIBDatabase* BancoDados) : TdlgModelo(AOwner), FBancoDados(BancoDados) {
    SetName("dlgParcelar");
    SetCaption("Parcelar");
    SetClientWidth(480);
    SetClientHeight(300);
    ui::TWinControl* p = pnlDialog;
    rotulo(this, p, "Quant. parcelas:", 8, 8);
    // The box admits 0 to 999, but btnOkClick refuses 0, so an accepted dialog holds 1 to 999.
    edQtdParcelas = ui::Place<ui::TSpinEdit>(p, this, "edQtdParcelas", 8, 24, 70, 21);
    edQtdParcelas->SetMinValue(0);
    edQtdParcelas->SetMaxValue(999);
    rotulo(this, p, "Primeiro vencimento:", 104, 8);
    edData1Vencimento = ui::Place<TEdicaoData>(p, this, "edData1VEncimento", 104, 24, 104, 21);
    edData1Vencimento->DataDeDinheiro = true;
    rotulo(this, p, "Intervalo:", 224, 8);
    edIntervalo = ui::Place<ui::TSpinEdit>(p, this, "edIntervalo", 224, 24, 60, 21);
    edIntervalo->SetMinValue(0);
    edIntervalo->SetMaxValue(9999);
    edIntervalo->SetValue(30);
    rotulo(this, p, "dias", 290, 28);
    // The modules have to exist before the frames below, whose Inicializar receives them.
    FDMFormaPagamento = modulo<TDMFormaPagamento>(this, FBancoDados);
    FDMFormaPagamento->SetMostrarInativos(false);
    FDMPessoas = modulo<TDMPessoas2>(this, FBancoDados);
    FDMCentroCusto = modulo<TDMCentroCusto>(this, FBancoDados);
    FrameFormaPagamento = quadro(this, p, "FrameFormaPagamento", 8, 52, 448);
    FrameFormaPagamento->Inicializar("Forma de pagamento", FDMFormaPagamento, "CODIGO", "SIGLA_DESCRICAO", "00000",
                                     ClasseFormFormaPagamento());
    FrameFormaPagamento->SetOnAlterar([this](ui::TObject*) { FormaPagamentoAlterada(); });
    FrameConvenio = quadro(this, p, "FrameConvenio", 8, 94, 448);
    FrameConvenio->Inicializar("Destinatário", FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000",
                               ClasseFormContatos());
    rotulo(this, p, "Centro de Custo:", 8, 136);
    edCCusto = ui::Place<ui::TEdit>(p, this, "edCCusto", 8, 152, 90, 21);
    edCCusto->OnChange = [this](ui::TObject*) { CentroCustoAlterado(); };
    edCCusto->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_F5) return;
        // Zeroing the key marks F5 as handled, so the control does not process it further.
        k = 0;
        btnPesquisarCCustoClick();
    };
    btnPesquisarCCusto = ui::Place<ui::TSpeedButton>(p, this, "btnPesquisarCCusto", 100, 152, 23, 22);
    btnPesquisarCCusto->Flat = true;
    btnPesquisarCCusto->SetHint("Pesquisar (F5)");
    btnPesquisarCCusto->ShowHint = true;
    ui::LoadStockGlyph(btnPesquisarCCusto->Glyph(), "search");
    btnPesquisarCCusto->OnClick = [this](ui::TObject*) { btnPesquisarCCustoClick(); };
    edDescricaoCCusto = ui::Place<ui::TEdit>(p, this, "edDescricaoCCusto", 126, 152, 330, 21);
    edDescricaoCCusto->SetReadOnly(true);
    edDescricaoCCusto->TabStop = false;
    rotulo(this, p, "Despesa:", 8, 180);
    cbDespesa = ui::Place<ui::TComboBox>(p, this, "cbDespesa", 8, 196, 220, 21);
    cbDespesa->OnChange = [this](ui::TObject*) { DespesaAlterada(); };
    rotulo(this, p, "Grupo:", 236, 180);
    cbGrupo = ui::Place<ui::TComboBox>(p, this, "cbGrupo", 236, 196, 220, 21);
    cbGrupo->OnChange = [this](ui::TObject*) { GrupoAlterado(); };
    // Without a database of its own the dialog reads the parameter from the one in DMDados; with
    // neither, the two boxes stay unprepared. The same FListaLivre goes to the preparation and
    // later to valorCombo and definirCombo, so changing it afterwards would make them read the
    // boxes in the wrong mode.
    if (FBancoDados || DMDados) {
        db::TIBDatabase* bd = FBancoDados ? FBancoDados : &DMDados->BDDados;
        TParametros parametros(bd);
        FListaLivre = parametros.GetPermitirEdicaoDespesaGrupo();
        TCaixasDespesaGrupo caixas;
        caixas.Despesa = cbDespesa;
        caixas.Grupo = cbGrupo;
        PrepararCaixasDespesaGrupo(caixas, FListaLivre, FBancoDados);
    }
    // With mrNone the button does not close the dialog by itself; btnOkClick sets the result once
    // its checks have passed.
    btnOk->ModalResult = ui::mrNone;
    btnOk->OnClick = [this](ui::TObject*) { btnOkClick(); };
}

int TdlgParcelar::GetQuantidadeParcelas() const { return edQtdParcelas->Value(); }
void TdlgParcelar::SetQuantidadeParcelas(int v) { edQtdParcelas->SetValue(v); }
rtl::TDateTime TdlgParcelar::GetPrimeiroVencimento() const {
    return edData1Vencimento->DataExigida("Primeiro vencimento");
}
void TdlgParcelar::SetPrimeiroVencimento(rtl::TDateTime v) { edData1Vencimento->SetData(v); }
int TdlgParcelar::GetIntervalo() const { return edIntervalo->Value(); }
void TdlgParcelar::SetIntervalo(int v) { edIntervalo->SetValue(v); }
int TdlgParcelar::GetFormaPagamento() const { return FrameFormaPagamento->GetCodigo(); }
void TdlgParcelar::SetFormaPagamento(int v) { FrameFormaPagamento->SetCodigo(v); }
int TdlgParcelar::GetDestinatario() const { return FrameConvenio->GetCodigo(); }
void TdlgParcelar::SetDestinatario(int v) { FrameConvenio->SetCodigo(v); }
// Gives the text as typed, without the trimming that CentroCustoAlterado applies for its query.
std::string TdlgParcelar::GetCentroCusto() const { return edCCusto->Text(); }
void TdlgParcelar::SetCentroCusto(const std::string& v) { edCCusto->SetText(v); }

namespace {
// Typed text, or the chosen item of a list-only combo ("" when none).
std::string valorCombo(const ui::TComboBox& c, bool livre) {
    if (livre) return c.Text();
    return c.ItemIndex() >= 0 ? c.Items()[c.ItemIndex()] : std::string();
}
// In list-only mode a value missing from the items has index -1, which leaves nothing chosen, so
// the list must be filled before the value is set.
void definirCombo(ui::TComboBox& c, bool livre, const std::string& v) {
    if (livre) c.SetText(v);
    else c.SetItemIndex(c.Items().IndexOf(v));
}
}  // namespace

std::string TdlgParcelar::GetDespesa() const { return valorCombo(*cbDespesa, FListaLivre); }
void TdlgParcelar::SetDespesa(const std::string& v) { definirCombo(*cbDespesa, FListaLivre, v); }
std::string TdlgParcelar::GetGrupo() const { return valorCombo(*cbGrupo, FListaLivre); }
void TdlgParcelar::SetGrupo(const std::string& v) { definirCombo(*cbGrupo, FListaLivre, v); }

// An unset or unknown method leaves the recipient untouched. A known one always rewrites it, even
// if it was chosen by hand: with type and agreement type both nonzero it becomes the method's
// PESSOA, otherwise FDestinatarioPadrao. Type 2 with agreement type 0, for example, gives the
// default.
void TdlgParcelar::FormaPagamentoAlterada() {
    const int codigo = GetFormaPagamento();
    if (codigo <= 0 || !FDMFormaPagamento->Localizar("CODIGO", std::to_string(codigo)) ||
        !ModuloTemRegistro(FDMFormaPagamento))
        return;
    const bool doConvenio = FDMFormaPagamento->GetTipo() != 0 && FDMFormaPagamento->GetTipoConvenio() != 0;
    SetDestinatario(doConvenio ? FDMFormaPagamento->TabelaPrincipal.FieldByName("PESSOA")->AsInteger()
                               : FDestinatarioPadrao);
}

// Runs at each change of the text, so half-typed codes are looked up too. The description starts
// empty and is written in every case, which clears the previous one when the code is blank or not
// found.
void TdlgParcelar::CentroCustoAlterado() {
    const std::string codigo = rtl::Trim(edCCusto->Text());
    std::string descricao;
    if (!codigo.empty())
        ConsultarLinhas(
            "select DESCRICAO from CENTRO_CUSTO where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(codigo); },
            [&](db::TIBSQL& q) { descricao = q.Fields(0)->AsString(); }, FBancoDados);
    edDescricaoCCusto->SetText(descricao);
    ListarNaCaixa(*cbGrupo, *TDMGrupo::ListaGrupos(codigo, FBancoDados));
}

void TdlgParcelar::btnPesquisarCCustoClick() {
    // Only the code is written here; the description and the group list follow through the
    // OnChange of edCCusto.
    if (FDMCentroCusto->Pesquisar() && ModuloTemRegistro(FDMCentroCusto))
        edCCusto->SetText(FDMCentroCusto->TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

void TdlgParcelar::GrupoAlterado() {
    const std::string grupo = rtl::Trim(GetGrupo());
    // The expenses are relisted even for a blank group, before the early return, so the list does
    // not stay narrowed to the previous group.
    ListarNaCaixa(*cbDespesa, *TDMDespesa::ListaDespesas(grupo, FBancoDados));
    if (grupo.empty()) return;
    const std::string centro = TDMGrupo::CentroCustoDoGrupo(grupo, FBancoDados);
    // A group without a cost centre keeps the one already entered.
    if (!centro.empty()) edCCusto->SetText(centro);
}

// Works from the expense up to its group; a blank expense, or one for which no group is found,
// leaves the current group in place.
void TdlgParcelar::DespesaAlterada() {
    const std::string despesa = rtl::Trim(GetDespesa());
    if (despesa.empty()) return;
    const std::string grupo = TDMDespesa::GrupoDaDespesa(despesa, FBancoDados);
    if (!grupo.empty()) SetGrupo(grupo);
}

void TdlgParcelar::btnOkClick() {
    if (GetQuantidadeParcelas() <= 0) throw rtl::Exception("Informe a quantidade de parcelas");
    // The date is discarded: the call is made for DataExigida, since an exception there leaves the
    // modal result unset and the dialog open.
    GetPrimeiroVencimento();
    SetModalResult(ui::mrOk);
}

}  // namespace quarv
