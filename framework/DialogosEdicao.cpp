/*
 * Builds small modal dialogs entirely in constructors: controls are placed by coordinates and
 * behaviour is attached as lambdas. The memo and text editors are bound to a dataset field and
 * push their content into it when they close, so their result travels through the data source
 * rather than a return value. The numeric dialogs hand back a double instead; the calculator and
 * percentage ones are wrapped in functions that create the form, show it, read it and free it,
 * changing the caller's value only on success. The percentage dialog can open the calculator on
 * top of itself. The last dialog edits a code and name pair and depends on the current user's
 * rights.
 */
#include "framework/DialogosEdicao.h"

#include "common/Funcoes.h"
#include "common/Usuario.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/LayoutForm.h"
#include "platform/report/Expression.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// The form is passed for both leading arguments of Place, so the button lives on the dialog
// itself. A click closes a ShowModal call with r, which is why most buttons here need no OnClick.
ui::TButton* botaoDialogo(ui::TForm& dono, const char* nome, const char* texto, int x, int y, ui::TModalResult r) {
    auto* b = ui::Place<ui::TButton>(&dono, &dono, nome, x, y, 75, 25, texto);
    b->ModalResult = r;
    return b;
}

std::string rotuloDoCampo(db::TDataSource* ds, const std::string& campo) {
    // Without a data source, a dataset or a matching field, the caption falls back to the raw
    // field name instead of failing.
    db::TField* f = ds && ds->DataSet() ? ds->DataSet()->FindField(campo) : nullptr;
    return f ? f->DisplayLabel() : campo;
}

}  // namespace

// ---- Memo and text --------------------------------------------------------------

TFormEditarMemo::TFormEditarMemo(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormEditarMemo");
    SetCaption("Editar: ");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(520);
    SetClientHeight(340);
    edMemo = ui::Place<ui::TDBMemo>(this, this, "edMemo", 8, 8, 504, 290);
    edMemo->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    btnOk = botaoDialogo(*this, "btnOk", "Ok", 437, 307, ui::mrOk);
    btnOk->SetAnchors(ui::akRight | ui::akBottom);
    // The restore here and the save in OnClose must stay a matching pair; the one-line editor uses
    // the Ini variants of both.
    OnCreate = [this](ui::TObject*) { RestaurarPosicaoForm(*this); };
    // The text typed goes into the field however the window closes.
    OnClose = [this](ui::TObject*, ui::TCloseAction&) {
        edMemo->UpdateRecord();
        SalvarPosicaoForm(*this);
    };
}

void TFormEditarMemo::Editar(db::TDataSource* DataSource, const std::string& Campo) {
    SetCaption(rotuloDoCampo(DataSource, Campo));
    edMemo->SetDataSource(DataSource);
    edMemo->SetDataField(Campo);
    SetActiveControl(edMemo);
    ShowModal();
}

TFormEditarTexto::TFormEditarTexto(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormEditarTexto");
    SetClientWidth(420);
    SetClientHeight(72);
    // Lets the form's OnKeyDown see Esc while the edit has the focus.
    KeyPreview = true;
    EnterAsTab = true;
    edTexto = ui::Place<ui::TDBEdit>(this, this, "edTexto", 8, 8, 404, 21);
    btnOk = botaoDialogo(*this, "btnOk", "Ok", 337, 39, ui::mrOk);
    OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        // Esc goes through Close and therefore OnClose, so it also writes the typed text to the
        // field; it does not discard it.
        if (k == ui::VK_ESCAPE) Close();
    };
    OnCreate = [this](ui::TObject*) { RestaurarPosicaoFormIni(*this); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) {
        edTexto->UpdateRecord();
        SalvarPosicaoFormIni(*this);
    };
}

void TFormEditarTexto::Editar(db::TDataSource* DataSource, const std::string& Campo) {
    SetCaption(rotuloDoCampo(DataSource, Campo));
    edTexto->SetDataSource(DataSource);
    edTexto->SetDataField(Campo);
    SetActiveControl(edTexto);
    ShowModal();
}

// ---- Numbers ----------------------------------------------------------------------

namespace {

// "OK" with a number the edit cannot read keeps the dialog open, the refusal
// shown and the edit focused.
void RecusarIlegivel(ui::TForm& Form, ui::TEditNumero& Edit) {
    // The lambda keeps references to both objects, so the edit must live as long as the form. It
    // occupies the form's OnCloseQuery: assigning another handler later would remove the check.
    Form.OnCloseQuery = [&Form, &Edit](ui::TObject*, bool& Pode) {
        // Cancelling must work even with unreadable text, so only an OK is checked.
        if (Form.ModalResult() != ui::mrOk) return;
        try {
            Edit.Valor();
        } catch (const rtl::EConvertError& e) {
            Pode = false;
            if (Edit.CanFocus()) Edit.SetFocus();
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    };
}

// Numbers and operators only: a name in the expression is unknown.
struct TSemNomes : report::TEvalContext {
    rtl::Variant FieldValue(const std::string&, const std::string&) override {
        throw rtl::Exception("Expressão inválida");
    }
    bool NameValue(const std::string&, rtl::Variant&) override { return false; }
    bool CallUser(const std::string&, const std::vector<rtl::Variant>&, rtl::Variant&) override { return false; }
};

// Up to `casas` decimals, or exactly that many when fixo.
std::string textoNumero(double v, int casas, bool fixo = false) {
    // With casas = 2 the mask is "0.##", or "0.00" when fixo, so 1.5 shows one decimal or two.
    // Zero or negative casas gives "0", a whole number.
    return rtl::FormatFloat(casas > 0 ? "0." + std::string(static_cast<size_t>(casas), fixo ? '0' : '#') : "0", v);
}

}  // namespace

TFormCalculadora::TFormCalculadora(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormCalculadora");
    SetCaption("Calculadora");
    SetBorderStyle(ui::bsToolWindow);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(240);
    SetClientHeight(94);
    edExpressao = ui::Place<ui::TEdit>(this, this, "edExpressao", 8, 8, 224, 21);
    lblResultado = ui::Place<ui::TLabel>(this, this, "lblResultado", 8, 36, 224, 13);
    lblResultado->Alignment = ui::taRightJustify;
    edExpressao->OnChange = [this](ui::TObject*) {
        double v = 0;
        lblResultado->SetCaption(Resultado(v) ? "= " + textoNumero(v, 10) : std::string());
    };
    btnOk = botaoDialogo(*this, "btnOk", "OK", 76, 61, ui::mrOk);
    btnOk->SetDefault(true);
    btnCancelar = botaoDialogo(*this, "btnCancelar", "Cancelar", 157, 61, ui::mrCancel);
    btnCancelar->Cancel = true;
    SetActiveControl(edExpressao);
}

// Runs on each change of the expression as well as after OK, so blank, null or failing expressions
// return false quietly rather than raising. Valor is written only when the result is true.
bool TFormCalculadora::Resultado(double& Valor) const {
    // Commas become dots so that "1,5*2" is evaluated as 1.5*2, giving 3. A comma therefore can't
    // serve as an argument separator.
    const std::string t = rtl::Trim(rtl::StringReplace(edExpressao->Text(), ",", ".", rtl::rfReplaceAll));
    if (t.empty()) return false;
    try {
        TSemNomes contexto;
        const rtl::Variant v = report::TExpression::Compile(t).Evaluate(contexto);
        if (v.IsNull()) return false;
        Valor = v.AsDouble();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Calculadora(double& Valor) {
    auto* f = ui::New<TFormCalculadora>(nullptr);
    bool ok = false;
    try {
        // Zero opens an empty edit. Other values are seeded with at most 10 decimals, so 1/3
        // enters as 0.3333333333 and an OK without typing returns that rounded number.
        f->edExpressao->SetText(Valor != 0 ? textoNumero(Valor, 10) : std::string());
        f->edExpressao->SelectAll();
        double v = 0;
        // OK alone is not enough: with an expression that gives no result the function returns
        // false and Valor keeps its old value. The form is read here because it is freed below.
        ok = f->ShowModal() == ui::mrOk && f->Resultado(v);
        if (ok) Valor = v;
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    return ok;
}

TFormCalcula::TFormCalcula(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormCalcula");
    SetCaption("Calcular percentual");
    SetBorderStyle(ui::bsToolWindow);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(200);
    SetClientHeight(90);
    KeyPreview = true;
    lblPercentual = ui::Place<ui::TLabel>(this, this, "lblPercentual", 8, 8, 150, 13, "Informe o &percentual:");
    edPercentual = ui::Numero(ui::Place<ui::TEditNumero>(this, this, "edPercentual", 8, 24, 150, 21),
                              "Informe o percentual", "%");
    // Ensures that Percentual, read after an OK, has already been converted once without an error.
    RecusarIlegivel(*this, *edPercentual);
    edPercentual->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F4) {
            AbrirCalculadora();
            // Zeroing the key marks F4 as handled, so it gets no further processing.
            k = 0;
        }
    };
    edPercentual->OnExit = [this](ui::TObject*) { FormatarPercentual(); };
    btnCalculadora = ui::Place<ui::TSpeedButton>(this, this, "btnCalculadora", 162, 23, 23, 22, "...");
    btnCalculadora->SetHint("Calculadora");
    btnCalculadora->OnClick = [this](ui::TObject*) { AbrirCalculadora(); };
    btnOk = botaoDialogo(*this, "btnOk", "OK", 117, 57, ui::mrOk);
    btnOk->SetDefault(true);
    OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        // Setting mrCancel closes the dialog past the unreadable-number check, which looks only at
        // mrOk.
        if (k == ui::VK_ESCAPE) SetModalResult(ui::mrCancel);
    };
}

double TFormCalcula::Percentual() const { return edPercentual->Valor(); }

void TFormCalcula::AbrirCalculadora() {
    double v = 0;
    // The return value is ignored on purpose of flow: the calculator opens even when the edit
    // holds nothing readable.
    edPercentual->Ler(v);
    if (!Calculadora(v)) return;
    // Written with a fixed number of decimals, so 12.5 with two places becomes 12.50 followed by
    // the percent sign, and further digits are lost from the text.
    edPercentual->SetText(textoNumero(v, FCasasDecimais, true) + "%");
}

void TFormCalcula::FormatarPercentual() {
    double v = 0;
    // Empty or unreadable text stays as typed, which leaves it for the check on OK to refuse
    // instead of replacing it with zero.
    if (!edPercentual->Vazio() && edPercentual->Ler(v)) edPercentual->SetText(textoNumero(v, FCasasDecimais, true) + "%");
}

bool CalcularPercentual(double& Valor, int CasasDecimais) {
    auto* f = ui::New<TFormCalcula>(nullptr);
    // Must come before ShowModal, since the formatting on exit and after the calculator uses this
    // count.
    f->SetCasasDecimais(CasasDecimais);
    bool ok = false;
    try {
        ok = f->ShowModal() == ui::mrOk;
        if (ok) Valor = f->Percentual();
    } catch (...) {
        // Frees the form on the error path too, then lets the caller see the original exception.
        // On cancel, Valor is left as it was.
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    return ok;
}

TFormQuant::TFormQuant(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormQuant");
    SetCaption("Quantidade");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(200);
    SetClientHeight(90);
    ui::Place<ui::TLabel>(this, this, "lblQuantidade", 8, 8, 100, 13, "Quantidade:");
    edQuant = ui::Numero(ui::Place<ui::TEditNumero>(this, this, "edQuant", 8, 24, 184, 21), "Quantidade");
    RecusarIlegivel(*this, *edQuant);
    btnOk = botaoDialogo(*this, "btnOk", "OK", 36, 57, ui::mrOk);
    btnOk->SetDefault(true);
    btnCancelar = botaoDialogo(*this, "btnCancelar", "Cancelar", 117, 57, ui::mrCancel);
    btnCancelar->Cancel = true;
}

// Valor raises EConvertError on text it cannot read. After an OK the close check has already read
// it; after a cancel nothing has.
double TFormQuant::GetQuantidade() const { return edQuant->Valor(); }

void TFormQuant::SetQuantidade(double Valor) { edQuant->SetValor(Valor); }

// ---- Responsible person -----------------------------------------------------------

TdlgResponsavel::TdlgResponsavel(ui::TComponent* AOwner, db::TDataSource* DataSource, const std::string& CampoCodigo,
                                 const std::string& CampoNome, ui::TNotifyEvent OnPesquisar)
    : ui::TForm(AOwner), FMaster(Usuario.Master != 0) {
    SetName("dlgResponsavel");
    SetCaption("Responsável");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(110);
    KeyPreview = true;
    EnterAsTab = true;
    pnlResponsavel = ui::Place<ui::TPanel>(this, this, "pnlResponsavel", 8, 8, 404, 60);
    frameEdicaoResponsavel =
        ColocarFrame<TframeEdicaoCampoEstrangeiroLabelTop>(pnlResponsavel, this, "frameEdicaoResponsavel", 4, 4);
    frameEdicaoResponsavel->Inicializar("Responsável", DataSource, CampoCodigo, CampoNome, std::move(OnPesquisar), {});
    btnFechar = botaoDialogo(*this, "btnFechar", "&Fechar", 337, 77, ui::mrOk);
    // Esc acts as this button, so it also ends the dialog with mrOk; there is no cancelling result
    // to test for.
    btnFechar->Cancel = true;
    // For a user without Master the frame is disabled, and the dialog only displays the
    // responsible person.
    OnCreate = [this](ui::TObject*) { frameEdicaoResponsavel->SetEnabled(FMaster); };
    OnShow = [this](ui::TObject*) {
        // A disabled frame cannot take the focus, so the close button gets it instead. CanFocus
        // guards both attempts.
        if (FMaster && frameEdicaoResponsavel->edCodigo->CanFocus())
            frameEdicaoResponsavel->SetFocus();
        else if (btnFechar->CanFocus())
            btnFechar->SetFocus();
    };
}

}  // namespace quarv
