/*
 * Turns a field, a condition and a typed value into an SQL line with a bound parameter, and lets
 * the user collect such lines in a list. The field's class chooses a caption table and an operator
 * table that are read with the same index. The window works on its own copies of the module's
 * lines and parameters, shows the lines with their values written in, and hands the result back
 * when OK is clicked; Cancel leaves the module as it was. linhas_ and ListaFiltro go by the same
 * index, so a line is added to or removed from both together.
 */
#include "framework/UnitFiltrar.h"

#include "common/Funcoes.h"
#include "common/FuncoesSQL.h"
#include "framework/CondicaoCampo.h"
#include "framework/DadosMCadastro.h"
#include "platform/db/DB.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

namespace {

enum class TTipoFiltro { Nenhum, Texto, Numero, Data };

// Integers and decimals are filtered alike. A class not named here gives Nenhum, which leaves the
// field with an empty condition list, and Adicionar then refuses it.
TTipoFiltro TipoFiltro(const db::TField& f) {
    switch (ClasseCampo(f)) {
    case TClasseCampo::Texto:
        return TTipoFiltro::Texto;
    case TClasseCampo::Inteiro:
    case TClasseCampo::Decimal:
        return TTipoFiltro::Numero;
    case TClasseCampo::Data:
        return TTipoFiltro::Data;
    default:
        return TTipoFiltro::Nenhum;
    }
}

// The position of a caption is the condition's number: "contendo" is 1 and OperadoresTexto[1] is
// Contem. A caption added, removed or moved here needs the same change in OperadoresTexto.
const std::vector<std::string> CondicoesTexto{"iniciando com", "contendo", "igual a", "diferente de", "é nulo",
                                              "não é nulo"};
const TOperador OperadoresTexto[] = {TOperador::ComecaPor, TOperador::Contem, TOperador::Igual,
                                     TOperador::Diferente, TOperador::Nulo,   TOperador::NaoNulo};
// Used for dates as well as numbers, and paired by position with OperadoresNumero: number 4,
// "maior ou igual a", stands for MaiorOuIgual.
const std::vector<std::string> CondicoesNumero{"igual a",          "diferente de",       "maior que",
                                               "menor que",        "maior ou igual a",   "menor ou igual a",
                                               "é nulo",           "não é nulo"};
const TOperador OperadoresNumero[] = {TOperador::Igual,        TOperador::Diferente,    TOperador::Maior,
                                      TOperador::Menor,        TOperador::MaiorOuIgual, TOperador::MenorOuIgual,
                                      TOperador::Nulo,         TOperador::NaoNulo};

}  // namespace

std::vector<std::string> CondicoesFiltro(const db::TField& campo) {
    switch (TipoFiltro(campo)) {
    case TTipoFiltro::Texto:
        return CondicoesTexto;
    case TTipoFiltro::Numero:
    case TTipoFiltro::Data:
        return CondicoesNumero;
    default:
        return {};
    }
}

// The condition is checked against the field's own list before an operator table is indexed, as
// nothing else bounds the index into those arrays.
TCondicao CondicaoFiltro(const db::TField& campo, int condicao, const std::string& valor,
                         const std::string& parametro) {
    const int qtd = static_cast<int>(CondicoesFiltro(campo).size());
    // A field without conditions has a count of 0, so even condition 0 is refused here.
    if (condicao < 0 || condicao >= qtd) throw rtl::Exception("Escolha a condição do filtro.");
    // Dates take the second branch together with numbers, matching the list CondicoesFiltro gave
    // for them.
    const TOperador op = TipoFiltro(campo) == TTipoFiltro::Texto ? OperadoresTexto[condicao]
                                                                  : OperadoresNumero[condicao];
    return CondicaoCampo(campo, op, valor, parametro, false, TLeituraNumero::Digitos);
}

TFormFiltrar::TFormFiltrar(ui::TComponent* owner, TDMCadastro* dm) : ui::TForm(owner), dm_(dm) {
    SetName("FormFiltrar");
    SetCaption("Filtrar");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(470);
    SetClientHeight(300);

    // The label's FocusControl is the control it names, so that control has to be created before
    // its label.
    auto rotulo = [this](const char* nome, const char* texto, int x, ui::TWinControl* foco) {
        auto* l = ui::Place<ui::TLabel>(this, this, nome, x, 8, 100, 13, texto);
        l->FocusControl = foco;
        return l;
    };
    CBCampo = ui::Place<ui::TComboBox>(this, this, "CBCampo", 8, 24, 160, 21);
    CBCampo->SetStyle(ui::csDropDownList);
    CBCampo->DropDownCount = 20;
    CBCampo->OnSelect = [this](ui::TObject*) { campoEscolhido(); };
    lbCampo = rotulo("lbCampo", "Campo:", 8, CBCampo);
    CBCondicao = ui::Place<ui::TComboBox>(this, this, "CBCondicao", 176, 24, 120, 21);
    CBCondicao->SetStyle(ui::csDropDownList);
    lbCondicao = rotulo("lbCondicao", "Condição:", 176, CBCondicao);
    edValor = ui::Place<ui::TEdit>(this, this, "edValor", 304, 24, 158, 21);
    lbValor = rotulo("lbValor", "Valor:", 304, edValor);

    auto botao = [this](const char* nome, const char* texto, int x, int y) {
        auto* b = ui::Place<ui::TButton>(this, this, nome, x, y, 85, 25, texto);
        return b;
    };
    btnAdicionar = botao("btnAdicionar", "Adicionar", 8, 54);
    btnAdicionar->OnClick = [this](ui::TObject*) { Adicionar(); };
    btnRemover = botao("btnRemover", "Remover", 98, 54);
    btnRemover->OnClick = [this](ui::TObject*) { Remover(); };
    btnLimparFiltro = botao("btnLimparFiltro", "Limpar Filtro", 188, 54);
    btnLimparFiltro->OnClick = [this](ui::TObject*) { LimparFiltro(); };
    // Adicionar reads the choice by position: 0 is "e" (AND) and 1 is "ou" (OR).
    rgEOu = ui::Place<ui::TRadioGroup>(this, this, "rgEOu", 304, 46, 158, 38);
    rgEOu->SetColumns(2);
    rgEOu->Items().Add("e");
    rgEOu->Items().Add("ou");
    rgEOu->SetItemIndex(0);

    ListaFiltro = ui::Place<ui::TListBox>(this, this, "ListaFiltro", 8, 88, 454, 168);

    btnOK = botao("btnOK", "OK", 286, 266);
    btnOK->OnClick = [this](ui::TObject*) { BtnOKClick(); };
    btnCancelar = botao("btnCancelar", "Cancelar", 377, 266);
    // Esc and a click both end the window with mrCancel. No handler runs, so the module's filter
    // stays untouched.
    btnCancelar->Cancel = true;
    btnCancelar->ModalResult = ui::mrCancel;

    // A field the user's rights mask is no field to filter by: its rows
    // would tell the value the grid hides.
    if (dm_)
        for (db::TField* f : dm_->TabelaPrincipal.Fields())
            if ((f->FieldKind() == db::TFieldKind::fkData || f->FieldKind() == db::TFieldKind::fkInternalCalc) &&
                !f->ValueHidden()) {
                // Pushed together with the caption below, so an index in CBCampo is also the index
                // in campos_. A field skipped by the test above must be missing from both.
                campos_.push_back(f);
                CBCampo->Items().Add(f->DisplayLabel());
            }
    if (!campos_.empty()) CBCampo->SetItemIndex(0);
    campoEscolhido();
    if (dm_) {
        // Copied before the lines are shown, since TextoExibicao needs the values to write them
        // into each line.
        parametros_ = dm_->FParametrosFiltro;
        for (int i = 0; i < dm_->FFiltro.Count(); ++i) {
            linhas_.push_back(dm_->FFiltro[i]);
            ListaFiltro->Items().Add(TextoExibicao(dm_->FFiltro[i], parametros_));
        }
    }
    atualizarEOu();

    OnCreate = [this](ui::TObject*) { RestaurarPosicaoForm(*this); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

// Null when no field is chosen, which is the state Adicionar leaves behind after each line it
// adds.
db::TField* TFormFiltrar::campo() const {
    const int i = CBCampo->ItemIndex();
    return i >= 0 && i < static_cast<int>(campos_.size()) ? campos_[static_cast<size_t>(i)] : nullptr;
}

// The conditions depend on the field, so the list is rebuilt at each choice and goes back to its
// first entry, or to -1 when there is none.
void TFormFiltrar::campoEscolhido() {
    CBCondicao->Items().Clear();
    if (db::TField* f = campo())
        for (const auto& c : CondicoesFiltro(*f)) CBCondicao->Items().Add(c);
    CBCondicao->SetItemIndex(CBCondicao->Items().Count() > 0 ? 0 : -1);
}

// The first line has nothing to be joined to, so the "e"/"ou" choice shows once the list holds a
// line.
void TFormFiltrar::atualizarEOu() { rgEOu->SetVisible(ListaFiltro->Items().Count() > 0); }

// Builds the line from the three controls and appends it to linhas_, parametros_ and the list. A
// value that does not convert raises from CondicaoFiltro before any of the three is changed, so
// the filter stays as it was.
void TFormFiltrar::Adicionar() {
    db::TField* f = campo();
    if (!f) {
        ui::MessageDlg("Escolha o campo do filtro.", ui::mtWarning, ui::mbOK);
        return;
    }
    if (CondicoesFiltro(*f).empty()) {
        ui::MessageDlg(rtl::Format("O campo '%s' não pode ser usado em filtros.", {f->DisplayLabel()}), ui::mtWarning,
                       ui::mbOK);
        return;
    }
    if (CBCondicao->ItemIndex() < 0) {
        ui::MessageDlg("Escolha a condição do filtro.", ui::mtWarning, ui::mbOK);
        return;
    }
    // A name no line of the filter uses yet.
    std::string nome;
    auto usado = [&](const std::string& n) {
        for (const db::TParam& p : parametros_)
            if (rtl::SameText(p.Name(), n)) return true;
        return false;
    };
    // The counter starts at 0 in each new window, while the lines taken from the module may
    // already use some names. With FILTRO_2 and FILTRO_3 taken, the first new line gets FILTRO_1
    // and the next one FILTRO_4.
    do nome = "FILTRO_" + rtl::IntToStr(++ultimoParametro_);
    while (usado(nome));
    TCondicao condicao = CondicaoFiltro(*f, CBCondicao->ItemIndex(), edValor->Text(), nome);
    std::string linha = condicao.Texto;
    // The connector is stored as part of the line itself, as in "OR C.VALOR > :FILTRO_2". The
    // first line goes without one.
    if (!linhas_.empty()) linha = (rgEOu->ItemIndex() == 1 ? "OR " : "AND ") + linha;
    linhas_.push_back(linha);
    // The new values must be in parametros_ before TextoExibicao writes them into the line shown
    // below.
    parametros_.insert(parametros_.end(), condicao.Parametros.begin(), condicao.Parametros.end());
    ListaFiltro->Items().Add(TextoExibicao(linha, parametros_));
    // Clearing the field also empties the conditions through campoEscolhido, so the next line has
    // to start with a choice of field.
    CBCampo->SetItemIndex(-1);
    campoEscolhido();
    edValor->SetText("");
    if (CBCampo->CanFocus()) CBCampo->SetFocus();
    atualizarEOu();
}

// Takes the selected line out of the list and of linhas_. Its value stays in parametros_ until OK,
// where values are matched to the lines that are left.
void TFormFiltrar::Remover() {
    const int i = ListaFiltro->ItemIndex();
    if (i < 0 || i >= ListaFiltro->Items().Count()) return;
    ListaFiltro->Items().Delete(i);
    linhas_.erase(linhas_.begin() + i);
    // When the first line is removed the next one takes its place and must lose its connector: "OR
    // C.VALOR > :FILTRO_2" becomes "C.VALOR > :FILTRO_2". Other lines keep theirs.
    if (!linhas_.empty())
        for (const char* conector : {"OR ", "AND "})
            if (rtl::StartsStr(conector, linhas_[0])) {
                linhas_[0] = linhas_[0].substr(std::char_traits<char>::length(conector));
                ListaFiltro->Items().SetStrings(0, TextoExibicao(linhas_[0], parametros_));
                break;
            }
    atualizarEOu();
}

// parametros_ is kept, so the names given so far stay taken for the lines added afterwards.
void TFormFiltrar::LimparFiltro() {
    ListaFiltro->Items().Clear();
    linhas_.clear();
    atualizarEOu();
}

void TFormFiltrar::BtnOKClick() {
    if (dm_) {
        // Each line of the list as the register applies it: the one this
        // window made for it, or the line itself when it was put there as
        // it stands.
        std::vector<std::string> linhas;
        for (int i = 0; i < ListaFiltro->Items().Count(); ++i) {
            const std::string& item = ListaFiltro->Items()[i];
            // The item shown is compared with the line written out with its values. When they
            // agree the line with its parameter is used, as the shown text has the value in place
            // of the parameter.
            const bool nossa = i < static_cast<int>(linhas_.size()) &&
                               TextoExibicao(linhas_[static_cast<size_t>(i)], parametros_) == item;
            linhas.push_back(nossa ? linhas_[static_cast<size_t>(i)] : item);
        }
        linhas_ = linhas;
        dm_->FFiltro.Clear();
        for (const std::string& l : linhas_) dm_->FFiltro.Add(l);
        // Only the values a line still binds.
        dm_->FParametrosFiltro.clear();
        for (const db::TParam& p : parametros_)
            for (const std::string& l : linhas_)
                if (rtl::ContainsText(l, ":" + p.Name())) {
                    dm_->FParametrosFiltro.push_back(p);
                    break;
                }
    }
    // Set for an empty list too, so that clearing the filter reaches the caller as a confirmed
    // change.
    SetModalResult(ui::mrOk);
}

}  // namespace quarv
