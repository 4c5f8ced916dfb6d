#include "business/finance/ParcelarDialog.h"

#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "registers/DespesaDados.h"
#include "registers/GrupoDados.h"

namespace quarv {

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
    ui::Place<ui::TLabel>(pai, dono, {}, x, y, 140, 13, texto);
}
}  // namespace

TdlgParcelar::TdlgParcelar(ui::TComponent* AOwner, db::TIBDatabase* BancoDados) : TdlgModelo(AOwner), FBancoDados(BancoDados) {
    SetName("dlgParcelar");
    SetCaption("Parcelar");
    SetClientWidth(480);
    SetClientHeight(260);
    ui::TWinControl* p = pnlDialog;
    rotulo(this, p, "Quant. parcelas:", 8, 8);
    edQtdParcelas = ui::Place<ui::TSpinEdit>(p, this, "edQtdParcelas", 8, 24, 70, 21);
    edQtdParcelas->SetMinValue(0);
    edQtdParcelas->SetMaxValue(999);
    rotulo(this, p, "Primeiro vencimento:", 104, 8);
    edData1Vencimento = ui::Place<ui::TEdit>(p, this, "edData1VEncimento", 104, 24, 104, 21);
    rotulo(this, p, "Intervalo:", 224, 8);
    edIntervalo = ui::Place<ui::TSpinEdit>(p, this, "edIntervalo", 224, 24, 60, 21);
    edIntervalo->SetMinValue(0);
    edIntervalo->SetMaxValue(9999);
    edIntervalo->SetValue(30);
    rotulo(this, p, "dias", 290, 28);
    rotulo(this, p, "Forma de pagamento", 8, 52);
    edFormaPagamento = ui::Place<ui::TEdit>(p, this, "edFormaPagamento", 8, 68, 60, 21);
    edFormaPagamento->OnChange = [this](ui::TObject*) { FormaPagamentoAlterada(); };
    edDescricaoFormaPagamento = ui::Place<ui::TEdit>(p, this, "edDescricaoFormaPagamento", 74, 68, 260, 21);
    edDescricaoFormaPagamento->SetReadOnly(true);
    rotulo(this, p, "Destinatário", 340, 52);
    edDestinatario = ui::Place<ui::TEdit>(p, this, "edDestinatario", 340, 68, 80, 21);
    rotulo(this, p, "Centro de Custo:", 8, 96);
    edCCusto = ui::Place<ui::TEdit>(p, this, "edCCusto", 8, 112, 90, 21);
    edCCusto->OnChange = [this](ui::TObject*) { CentroCustoAlterado(); };
    edDescricaoCCusto = ui::Place<ui::TEdit>(p, this, "edDescricaoCCusto", 104, 112, 230, 21);
    edDescricaoCCusto->SetReadOnly(true);
    rotulo(this, p, "Despesa:", 8, 140);
    cbDespesa = ui::Place<ui::TComboBox>(p, this, "cbDespesa", 8, 156, 200, 21);
    rotulo(this, p, "Grupo:", 216, 140);
    cbGrupo = ui::Place<ui::TComboBox>(p, this, "cbGrupo", 216, 156, 200, 21);
    cbGrupo->OnChange = [this](ui::TObject*) {
        ConsultarLinhas(
            "select CENTRO_CUSTO from GRUPO where GRUPO = :GRUPO",
            [&](db::TIBSQL& q) { q.ParamByName("GRUPO")->SetAsString(cbGrupo->Text()); },
            [&](db::TIBSQL& q) {
                if (!q.Fields(0)->AsString().empty()) edCCusto->SetText(q.Fields(0)->AsString());
            },
            FBancoDados);
    };
    if (FBancoDados || DMDados) {
        TParametros parametros(FBancoDados ? FBancoDados : &DMDados->BDDados);
        FListaLivre = parametros.GetPermitirEdicaoDespesaGrupo();
    }
    btnOk->ModalResult = ui::mrNone;
    btnOk->OnClick = [this](ui::TObject*) { btnOkClick(); };
}

int TdlgParcelar::GetQuantidadeParcelas() const { return edQtdParcelas->Value(); }
void TdlgParcelar::SetQuantidadeParcelas(int v) { edQtdParcelas->SetValue(v); }
rtl::TDateTime TdlgParcelar::GetPrimeiroVencimento() const {
    rtl::TDateTime d = 0;
    return rtl::TryStrToDate(edData1Vencimento->Text(), d) ? d : 0;
}
void TdlgParcelar::SetPrimeiroVencimento(rtl::TDateTime v) { edData1Vencimento->SetText(rtl::FormatDateTime("dd/mm/yyyy", v)); }
int TdlgParcelar::GetIntervalo() const { return edIntervalo->Value(); }
void TdlgParcelar::SetIntervalo(int v) { edIntervalo->SetValue(v); }
int TdlgParcelar::GetFormaPagamento() const { return std::atoi(edFormaPagamento->Text().c_str()); }
void TdlgParcelar::SetFormaPagamento(int v) { edFormaPagamento->SetText(v > 0 ? std::to_string(v) : std::string()); }
int TdlgParcelar::GetDestinatario() const { return std::atoi(edDestinatario->Text().c_str()); }
void TdlgParcelar::SetDestinatario(int v) { edDestinatario->SetText(v > 0 ? std::to_string(v) : std::string()); }
std::string TdlgParcelar::GetCentroCusto() const { return edCCusto->Text(); }
void TdlgParcelar::SetCentroCusto(const std::string& v) { edCCusto->SetText(v); }

namespace {
// Typed text, or the chosen item of a list-only combo ("" when none).
std::string valorCombo(const ui::TComboBox& c, bool livre) {
    if (livre) return c.Text();
    return c.ItemIndex() >= 0 ? c.Items()[c.ItemIndex()] : std::string();
}
void definirCombo(ui::TComboBox& c, bool livre, const std::string& v) {
    if (livre) c.SetText(v);
    else c.SetItemIndex(c.Items().IndexOf(v));
}
}  // namespace

std::string TdlgParcelar::GetDespesa() const { return valorCombo(*cbDespesa, FListaLivre); }
void TdlgParcelar::SetDespesa(const std::string& v) { definirCombo(*cbDespesa, FListaLivre, v); }
std::string TdlgParcelar::GetGrupo() const { return valorCombo(*cbGrupo, FListaLivre); }
void TdlgParcelar::SetGrupo(const std::string& v) { definirCombo(*cbGrupo, FListaLivre, v); }

void TdlgParcelar::FormaPagamentoAlterada() {
    const int codigo = GetFormaPagamento();
    bool achou = false;
    int tipo = 0, convenio = 0, pessoa = 0;
    std::string descricao;
    if (codigo > 0)
        ConsultarLinhas(
            "select TIPO, TIPO_CONVENIO, PESSOA, DESCRICAO from FORMA_PAGAMENTO where CODIGO = :CODIGO and SITUACAO = 1",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(codigo); },
            [&](db::TIBSQL& q) {
                achou = true;
                tipo = q.Fields(0)->AsInteger();
                convenio = q.Fields(1)->AsInteger();
                pessoa = q.Fields(2)->AsInteger();
                descricao = q.Fields(3)->AsString();
            },
            FBancoDados);
    edDescricaoFormaPagamento->SetText(descricao);
    if (!achou) return;
    SetDestinatario(tipo != 0 && convenio != 0 ? pessoa : FDestinatarioPadrao);
}

void TdlgParcelar::CentroCustoAlterado() {
    std::string descricao;
    ConsultarLinhas(
        "select DESCRICAO from CENTRO_CUSTO where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(edCCusto->Text()); },
        [&](db::TIBSQL& q) { descricao = q.Fields(0)->AsString(); }, FBancoDados);
    edDescricaoCCusto->SetText(descricao);
}

void TdlgParcelar::btnOkClick() {
    if (GetQuantidadeParcelas() <= 0) throw rtl::Exception("Informe a quantidade de parcelas");
    SetModalResult(ui::mrOk);
}

}  // namespace quarv
