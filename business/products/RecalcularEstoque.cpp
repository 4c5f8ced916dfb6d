/*
 * Recalculates product stock through a stored procedure, for one product or for all of them, and
 * offers this in a dialog. The OK handler builds a data module for that click, links its progress
 * callback to the form's bar and calls the single or the full run. The full run reads the product
 * codes first, then passes them one by one to the single-product method, so both paths share one
 * transaction pattern.
 */
#include "business/products/RecalcularEstoque.h"

#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/filtroProduto.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// A null BancoDados falls back to GetBancoDados(). With nowait, a row locked by another
// transaction raises an error at once instead of blocking the window.
TDMRecalcularEstoque::TDMRecalcularEstoque(db::TIBDatabase* BancoDados) {
    db::TIBDatabase* bd = BancoDados ? BancoDados : GetBancoDados();
    TRLocal.Params().Add("read_committed");
    TRLocal.Params().Add("rec_version");
    TRLocal.Params().Add("nowait");
    TRLocal.SetDefaultDatabase(bd);
    SPRecalcularEstoque.SetDatabase(bd);
    SPRecalcularEstoque.SetTransaction(&TRLocal);
    SPRecalcularEstoque.SQL().SetText("execute procedure SP_RECALCULAESTOQUE(:PRODUTO)");
    trProdutos.SetDefaultDatabase(bd);
    qyProdutos.SetDatabase(bd);
    qyProdutos.SetTransaction(&trProdutos);
    qyProdutos.SQL().SetText("select CODIGO from PRODUTOS");
}

// Rolls back whatever is still open; errors are swallowed because an exception leaving a
// destructor would end the program.
TDMRecalcularEstoque::~TDMRecalcularEstoque() {
    for (db::TIBTransaction* t : {&TRLocal, &trProdutos})
        if (t->InTransaction()) try {
                t->Rollback();
            } catch (...) {
            }
}

// Each product has its own commit: if the third of ten fails, the first two stay recalculated, the
// exception ends the run and the rest are not attempted.
void TDMRecalcularEstoque::RecalcularProduto(const std::string& Produto, int Indice, int Quantidade) {
    db::TTransactionGuard guarda(TRLocal);
    try {
        SPRecalcularEstoque.ParamByName("PRODUTO")->SetAsString(Produto);
        SPRecalcularEstoque.ExecQuery();
        SPRecalcularEstoque.Close();
        guarda.Commit();
    } catch (...) {
        // The guard outlives this handler, so the query is closed before the guard ends the
        // transaction.
        SPRecalcularEstoque.Close();
        throw;
    }
    // Called after the commit, so an exception from the callback cannot undo this product.
    if (OnProgresso) OnProgresso(Produto, Indice, Quantidade);
}

void TDMRecalcularEstoque::RecalcularTodos() {
    // Every code first: the count is known before the first product and no
    // long transaction holds the product rows.
    std::vector<std::string> codigos;
    qyProdutos.Close();
    {
        db::TTransactionGuard guarda(trProdutos);
        try {
            qyProdutos.ExecQuery();
            for (; !qyProdutos.Eof(); qyProdutos.Next()) codigos.push_back(qyProdutos.Fields(0)->AsString());
            qyProdutos.Close();
            guarda.Commit();
        } catch (...) {
            qyProdutos.Close();
            throw;
        }
    }
    // An empty product table gives 0 and the loop does nothing.
    const int n = static_cast<int>(codigos.size());
    for (int i = 0; i < n; ++i) RecalcularProduto(codigos[i], i, n);
}

TFormRecalcularEstoque::TFormRecalcularEstoque(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormRecalcularEstoque");
    SetCaption("Recalcular Estoque");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(450);
    SetClientHeight(130);
    KeyPreview = true;
    rbIndividual = ui::Place<ui::TRadioButton>(this, this, "rbIndividual", 12, 10, 100, 17, "Individual");
    rbTodos = ui::Place<ui::TRadioButton>(this, this, "rbTodos", 120, 10, 100, 17, "Todos");
    // Panel1 (top 36 to 76) and the progress bar (46 to 66) occupy the same place;
    // rbIndividualClick shows one and hides the other.
    Panel1 = ui::Place<ui::TPanel>(this, this, "Panel1", 8, 36, 434, 40);
    Panel1->SetCaption("");
    Panel1->SetBevelOuter(ui::bvNone);
    frameFiltroProduto = ColocarFrame<TframeFiltroProduto>(Panel1, this, "frameFiltroProduto", 4, 9);
    frameFiltroProduto->Produto = &FProduto;
    pbProgresso = ui::Place<ui::TProgressBar>(this, this, "pbProgresso", 8, 46, 434, 20);
    pbProgresso->Smooth = true;
    pbProgresso->SetVisible(false);
    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", 276, 96, 80, 25, "OK");
    btnOK->OnClick = [this](ui::TObject*) { btnOKClick(); };
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 362, 96, 80, 25, "&Fechar");
    btnFechar->Cancel = true;
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    rbIndividual->OnClick = [this](ui::TObject*) { rbIndividualClick(); };
    rbTodos->OnClick = [this](ui::TObject*) { rbIndividualClick(); };
    rbIndividual->SetChecked(true);
    OnKeyPress = [this](ui::TObject*, char32_t& k) {
        if (k != U'\r') return;
        // Clearing the key consumes Enter, which here moves the focus on like Tab.
        k = 0;
        SelectNext(ActiveControl(), true, true);
    };
}

void TFormRecalcularEstoque::rbIndividualClick() {
    Panel1->SetVisible(rbIndividual->Checked());
    pbProgresso->SetVisible(rbTodos->Checked());
}

void TFormRecalcularEstoque::AtualizarProgresso(const std::string&, int Indice, int Quantidade) {
    // The range first: the bar keeps its position within it.
    pbProgresso->SetMax(Quantidade);
    pbProgresso->SetPosition(Indice);
    // Lets the window repaint during the loop; btnOKClick has both buttons disabled meanwhile, so
    // a click cannot start a second run.
    ui::Application().ProcessMessages();
}

void TFormRecalcularEstoque::btnOKClick() {
    btnOK->SetEnabled(false);
    btnFechar->SetEnabled(false);
    // Restores the buttons on every exit, including the early return and exceptions. Declared
    // before dm, it is destroyed after it.
    struct TReabilitar {
        TFormRecalcularEstoque& f;
        ~TReabilitar() {
            f.btnOK->SetEnabled(true);
            f.btnFechar->SetEnabled(true);
        }
    } reabilitar{*this};
    TDMRecalcularEstoque dm;
    dm.OnProgresso = [this](const std::string& p, int i, int n) { AtualizarProgresso(p, i, n); };
    if (rbIndividual->Checked()) {
        const std::string produto = rtl::Trim(FProduto);
        // A code of blanks alone counts as empty after the trim.
        if (produto.empty()) throw rtl::Exception(MsgInformeCodigoProduto);
        dm.RecalcularProduto(produto, 1, 1);
        // Reached only on success; after an error the typed code stays for another try.
        frameFiltroProduto->Limpar();
        FProduto.clear();
        frameFiltroProduto->SetFocus();
        return;
    }
    dm.RecalcularTodos();
    ui::MessageDlg(MsgProcessoConcluido, ui::mtInformation, ui::mbOK);
    if (rbTodos->CanFocus()) rbTodos->SetFocus();
}

void RegistrarRecalcularEstoque() { RegistrarTela<TFormRecalcularEstoque>("RecalcularEstoque1"); }

}  // namespace quarv
