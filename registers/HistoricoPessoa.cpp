/*
 * Shows a person's movements in a read-only grid with the balance below, and routes the buttons to
 * the people module or to other registers. The owner must supply the module and both data sources;
 * until then the buttons do nothing or stay disabled. AtualizarBotoes decides whether the current
 * row can be changed as a typed entry, and AlterarClick relies on that result: an enabled button
 * edits the entry, a disabled one makes a double click open the document behind the row.
 */
#include "registers/HistoricoPessoa.h"

#include "common/MenuPrincipal.h"
#include "framework/InterfacesCompras.h"
#include "framework/InterfacesFinanceiro.h"
#include "framework/InterfacesVendas.h"
#include "framework/UnitMCadastro.h"
#include "platform/db/DB.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "registers/HistoricoPessoaSelecao.h"
#include "registers/PessoasDados.h"

namespace quarv {

namespace {
constexpr const char* kSemPermissao = "Usuário sem permissão para esta operação";
constexpr const char* kIndisponivel = "Esta tela não está disponível nesta versão.";
}  // namespace

TFrameHistoricoPessoa::TFrameHistoricoPessoa(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("FrameHistoricoPessoa");
    SetBounds(0, 0, 760, 420);
    GrdHistorico = ui::Place<ui::TDBGrid>(this, this, "GrdHistorico", 0, 0, 760, 380);
    GrdHistorico->SetAlign(ui::alClient);
    GrdHistorico->SetReadOnly(true);
    // Whole rows are selected and in-place editing is off, so changes go through the buttons.
    GrdHistorico->SetOptions((GrdHistorico->Options() | ui::dgRowSelect) & ~ui::dgEditing);
    struct TColuna {
        const char* campo;
        int largura;
    };
    // The widths add up to 745, which fits the frame's initial 760.
    for (const TColuna& c : {TColuna{"DATA", 75}, TColuna{"NUMDOC", 90}, TColuna{"HISTORICO", 280},
                             TColuna{"DC", 30}, TColuna{"VALOR", 90}, TColuna{"DOC_PR", 90}, TColuna{"SALDO", 90}}) {
        ui::TColumn* col = GrdHistorico->Columns().Add();
        col->SetFieldName(c.campo);
        col->SetWidth(c.largura);
    }
    GrdHistorico->OnColEnter = [this](ui::TObject*) { AtualizarBotoes(); };
    GrdHistorico->OnDblClick = [this](ui::TObject*) { AlterarClick(); };

    auto* painel = ui::Place<ui::TPanel>(this, this, "pnlBotoesHistorico", 0, 380, 760, 40);
    painel->SetAlign(ui::alBottom);
    painel->SetCaption("");
    lblSaldo = ui::Place<ui::TLabel>(painel, this, "lblSaldo", 8, 12, 60, 16, "Saldo R$:");
    edSaldo = ui::Place<ui::TDBEdit>(painel, this, "edSaldo", 72, 8, 110, 24);
    // The balance comes from the person's data source, not from the history rows.
    edSaldo->SetDataField("SALDO");
    edSaldo->SetReadOnly(true);
    auto botao = [&](const char* nome, const char* texto, int x) {
        auto* b = ui::Place<ui::TButton>(painel, this, nome, x, 6, 90, 28, texto);
        return b;
    };
    btnNovo = botao("btnNovo", "No&vo", 300);
    btnAlterar = botao("btnAlterar", "A&lterar", 395);
    btnExcluir = botao("btnExcluir", "E&xcluir", 490);
    btnImprimir = botao("btnImprimir", "Im&primir", 585);
    // Both start disabled because there is no current row yet; AtualizarBotoes enables them.
    btnAlterar->SetEnabled(false);
    btnExcluir->SetEnabled(false);
    btnNovo->OnClick = [this](ui::TObject*) {
        if (!FDM) return;
        if (!FichaPessoaDisponivel()) {
            ui::MessageDlg(kIndisponivel, ui::mtInformation, ui::mbOK);
            return;
        }
        FDM->NovoLancamentoFicha();
    };
    btnAlterar->OnClick = [this](ui::TObject*) { AlterarClick(); };
    btnExcluir->OnClick = [this](ui::TObject*) {
        if (!FDM) return;
        if (!FichaPessoaDisponivel()) {
            ui::MessageDlg(kIndisponivel, ui::mtInformation, ui::mbOK);
            return;
        }
        FDM->ExcluirLancamentoFicha();
    };
    btnImprimir->OnClick = [this](ui::TObject*) {
        // Without an open person record there is no code to pass on.
        if (!FDM || !FDM->TabelaPrincipal.Active() || FDM->TabelaPrincipal.IsEmpty()) return;
        // This may be a window that was already open for the same kind. Its module is created
        // without a database, so the database is handed over before the person is added.
        TFormHistoricoPessoaSelecao* f = AbrirHistoricoPessoa(FTipoPessoa);
        f->SetBancoDados(FDM->FBancoDados);
        f->AdicionarPessoa(FDM->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    };
}

void TFrameHistoricoPessoa::SetDataSourceHistorico(db::TDataSource* DataSource) {
    GrdHistorico->SetDataSource(DataSource);
}

// Besides feeding the balance box, this source tells AtualizarBotoes whether the person is being
// edited.
void TFrameHistoricoPessoa::SetDataSourcePessoa(db::TDataSource* DataSource) {
    FPessoa = DataSource;
    edSaldo->SetDataSource(DataSource);
}

void TFrameHistoricoPessoa::SetPermitirEdicao(bool Permitir) {
    FPermitirEdicao = Permitir;
    // A new entry needs only this permission, while the other two buttons also depend on the row
    // and the person's state.
    btnNovo->SetEnabled(Permitir);
    AtualizarBotoes();
}

void TFrameHistoricoPessoa::AtualizarBotoes() {
    bool pode = false;
    // The person must be in an edit mode, as the entries are changed along with the person's
    // record.
    if (FPermitirEdicao && FPessoa && db::InEditModes(FPessoa->State()) && GrdHistorico->DataSource()) {
        const db::TDataSet* h = GrdHistorico->DataSource()->DataSet();
        // A null NUMLANCTO marks a row that is not a typed entry. The field is read only after the
        // data set proves open and not empty.
        pode = h && h->Active() && !h->IsEmpty() && !h->FieldByName("NUMLANCTO")->IsNull();
    }
    btnAlterar->SetEnabled(pode);
    btnExcluir->SetEnabled(pode);
}

// Campo and Chave are cleared first, so they are empty whenever the result is. "COMPRAS" with a
// document that yields number 123 gives "COMPRAS", NUMPEDIDO and "123". The texts must match
// exactly, accents included; a kind not listed here, such as "COMPENSAÇÃO", has no origin.
std::string TFrameHistoricoPessoa::OrigemDocumento(const std::string& Despesa, const std::string& NumDoc,
                                                   std::string& Campo, std::string& Chave) {
    Campo.clear();
    Chave.clear();
    if (Despesa == "COMPRAS" || Despesa == "RETENÇÃO" || Despesa == "VENDAS") {
        const int numero = NumeroDocumentoHistorico(NumDoc);
        // Zero means that no document number could be taken from the text, so there is nothing to
        // open.
        if (numero == 0) return {};
        Campo = Despesa == "VENDAS" ? "NUMERO" : "NUMPEDIDO";
        Chave = std::to_string(numero);
        return Despesa == "VENDAS" ? "VENDAS" : "COMPRAS";
    }
    if (Despesa == "CONTAS A PAGAR" || Despesa == "PAGAMENTOS") {
        Campo = "ID";
        // Payables and receivables use the document text unchanged as the key, with no conversion
        // to a number.
        Chave = NumDoc;
        return "PAGAR";
    }
    if (Despesa == "CONTAS A RECEBER" || Despesa == "RECEBIMENTOS") {
        Campo = "NUMDOC";
        Chave = NumDoc;
        return "RECEBER";
    }
    return {};
}

void TFrameHistoricoPessoa::AlterarClick() {
    if (!FDM || !GrdHistorico->DataSource()) return;
    // The button's state stands for the checks made in AtualizarBotoes, so they are not repeated
    // here.
    if (btnAlterar->Enabled()) {
        if (!FichaPessoaDisponivel()) {
            ui::MessageDlg(kIndisponivel, ui::mtInformation, ui::mbOK);
            return;
        }
        FDM->AlterarLancamentoFicha();
        return;
    }
    const db::TDataSet* h = GrdHistorico->DataSource()->DataSet();
    if (!h || !h->Active() || h->IsEmpty()) return;
    std::string campo, chave;
    const std::string origem =
        OrigemDocumento(h->FieldByName("DESPESA")->AsString(), h->FieldByName("NUMDOC")->AsString(), campo, chave);
    if (origem.empty()) return;
    // The last branch takes "RECEBER" by elimination; a new origin in OrigemDocumento needs its
    // own branch here.
    const TTela* tela = origem == "VENDAS"    ? ClasseFormVendas()
                        : origem == "COMPRAS" ? ClasseFormCompras()
                        : origem == "PAGAR"   ? ClasseFormPagar()
                                              : ClasseFormReceber();
    // A missing screen is reported as lack of permission.
    if (!tela) throw rtl::Exception(kSemPermissao);
    // The register on the row's document, as a new window closing after a save.
    ui::TCustomForm* form = CriarTela(*tela);
    auto* cadastro = dynamic_cast<TFormMCadastro*>(form);
    // If the screen is not a register or the document is not found, the form is freed without ever
    // being shown.
    if (!cadastro || !cadastro->FDM || !cadastro->FDM->Localizar(campo, chave, 0, false)) {
        ui::Free(form);
        return;
    }
    cadastro->SetFecharAoGravar(true);
    // The modal call returns when the window closes, and the form is freed here.
    form->ShowModal();
    ui::Free(form);
}

}  // namespace quarv
