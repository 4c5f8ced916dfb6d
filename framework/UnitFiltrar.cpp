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

const std::vector<std::string> CondicoesTexto{"iniciando com", "contendo", "igual a", "diferente de", "é nulo",
                                              "não é nulo"};
const std::vector<std::string> CondicoesNumero{"igual a",          "diferente de",       "maior que",
                                               "menor que",        "maior ou igual a",   "menor ou igual a",
                                               "é nulo",           "não é nulo"};
const char* const OperadoresNumero[] = {" = ", " <> ", " > ", " < ", " >= ", " <= "};

// The field's expression in conditions; a search placeholder in it takes
// the comparison.
std::string ComExpressao(const db::TField& f, const std::string& comparacao) {
    const std::string e = ExpressaoDoCampo(f);
    for (const char* marca : {"%DadosPesquisaIgual%", "%DadosPesquisa%"})
        if (e.find(marca) != std::string::npos)
            return rtl::StringReplace(e, marca, rtl::Trim(comparacao), rtl::rfReplaceAll);
    return e + comparacao;
}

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

std::string CondicaoFiltro(const db::TField& campo, int condicao, const std::string& valor) {
    const TTipoFiltro tipo = TipoFiltro(campo);
    const int qtd = static_cast<int>(CondicoesFiltro(campo).size());
    if (condicao < 0 || condicao >= qtd) throw rtl::Exception("Escolha a condição do filtro.");
    if (condicao == qtd - 2) return ComExpressao(campo, " IS NULL");
    if (condicao == qtd - 1) return ComExpressao(campo, " IS NOT NULL");
    if (tipo == TTipoFiltro::Texto) {
        switch (condicao) {
        case 0: return ComExpressao(campo, " STARTING WITH " + rtl::QuotedStr(valor));
        case 1: return ComExpressao(campo, " LIKE " + rtl::QuotedStr("%" + valor + "%"));
        case 2: return ComExpressao(campo, " = " + rtl::QuotedStr(valor));
        default: return ComExpressao(campo, " <> " + rtl::QuotedStr(valor));
        }
    }
    std::string literal;
    if (tipo == TTipoFiltro::Data)
        literal = rtl::QuotedStr(rtl::FormatDateTime("mm\"/\"dd\"/\"yyyy", rtl::StrToDate(rtl::Trim(valor))));
    else
        literal = FormatarNumeroPonto(ConverterTextoValor(valor), 0);
    return ComExpressao(campo, OperadoresNumero[condicao] + literal);
}

TFormFiltrar::TFormFiltrar(ui::TComponent* owner, TDMCadastro* dm) : ui::TForm(owner), dm_(dm) {
    SetName("FormFiltrar");
    SetCaption("Filtrar");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(470);
    SetClientHeight(300);

    auto rotulo = [this](const char* nome, const char* texto, int x, ui::TWinControl* foco) {
        auto* l = new ui::TLabel(this);
        l->SetName(nome);
        l->SetCaption(texto);
        l->SetBounds(x, 8, 100, 13);
        l->SetParent(this);
        l->FocusControl = foco;
        return l;
    };
    CBCampo = new ui::TComboBox(this);
    CBCampo->SetName("CBCampo");
    CBCampo->SetStyle(ui::csDropDownList);
    CBCampo->SetBounds(8, 24, 160, 21);
    CBCampo->SetParent(this);
    CBCampo->DropDownCount = 20;
    CBCampo->OnSelect = [this](ui::TObject*) { campoEscolhido(); };
    lbCampo = rotulo("lbCampo", "Campo:", 8, CBCampo);
    CBCondicao = new ui::TComboBox(this);
    CBCondicao->SetName("CBCondicao");
    CBCondicao->SetStyle(ui::csDropDownList);
    CBCondicao->SetBounds(176, 24, 120, 21);
    CBCondicao->SetParent(this);
    lbCondicao = rotulo("lbCondicao", "Condição:", 176, CBCondicao);
    edValor = new ui::TEdit(this);
    edValor->SetName("edValor");
    edValor->SetBounds(304, 24, 158, 21);
    edValor->SetParent(this);
    lbValor = rotulo("lbValor", "Valor:", 304, edValor);

    auto botao = [this](const char* nome, const char* texto, int x, int y) {
        auto* b = new ui::TButton(this);
        b->SetName(nome);
        b->SetCaption(texto);
        b->SetBounds(x, y, 85, 25);
        b->SetParent(this);
        return b;
    };
    btnAdicionar = botao("btnAdicionar", "Adicionar", 8, 54);
    btnAdicionar->OnClick = [this](ui::TObject*) { Adicionar(); };
    btnRemover = botao("btnRemover", "Remover", 98, 54);
    btnRemover->OnClick = [this](ui::TObject*) { Remover(); };
    btnLimparFiltro = botao("btnLimparFiltro", "Limpar Filtro", 188, 54);
    btnLimparFiltro->OnClick = [this](ui::TObject*) { LimparFiltro(); };
    rgEOu = new ui::TRadioGroup(this);
    rgEOu->SetName("rgEOu");
    rgEOu->SetBounds(304, 46, 158, 38);
    rgEOu->SetColumns(2);
    rgEOu->Items().Add("e");
    rgEOu->Items().Add("ou");
    rgEOu->SetItemIndex(0);
    rgEOu->SetParent(this);

    ListaFiltro = new ui::TListBox(this);
    ListaFiltro->SetName("ListaFiltro");
    ListaFiltro->SetBounds(8, 88, 454, 168);
    ListaFiltro->SetParent(this);

    btnOK = botao("btnOK", "OK", 286, 266);
    btnOK->OnClick = [this](ui::TObject*) { BtnOKClick(); };
    btnCancelar = botao("btnCancelar", "Cancelar", 377, 266);
    btnCancelar->Cancel = true;
    btnCancelar->ModalResult = ui::mrCancel;

    if (dm_)
        for (db::TField* f : dm_->TabelaPrincipal.Fields())
            if (f->FieldKind() == db::TFieldKind::fkData || f->FieldKind() == db::TFieldKind::fkInternalCalc) {
                campos_.push_back(f);
                CBCampo->Items().Add(f->DisplayLabel());
            }
    if (!campos_.empty()) CBCampo->SetItemIndex(0);
    campoEscolhido();
    if (dm_) ListaFiltro->Items().AddStrings(dm_->FFiltro);
    atualizarEOu();

    OnCreate = [this](ui::TObject*) { RestaurarPosicaoForm(*this); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

db::TField* TFormFiltrar::campo() const {
    const int i = CBCampo->ItemIndex();
    return i >= 0 && i < static_cast<int>(campos_.size()) ? campos_[static_cast<size_t>(i)] : nullptr;
}

void TFormFiltrar::campoEscolhido() {
    CBCondicao->Items().Clear();
    if (db::TField* f = campo())
        for (const auto& c : CondicoesFiltro(*f)) CBCondicao->Items().Add(c);
    CBCondicao->SetItemIndex(CBCondicao->Items().Count() > 0 ? 0 : -1);
}

void TFormFiltrar::atualizarEOu() { rgEOu->SetVisible(ListaFiltro->Items().Count() > 0); }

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
    std::string linha = CondicaoFiltro(*f, CBCondicao->ItemIndex(), edValor->Text());
    if (ListaFiltro->Items().Count() > 0) linha = (rgEOu->ItemIndex() == 1 ? "OR " : "AND ") + linha;
    ListaFiltro->Items().Add(linha);
    CBCampo->SetItemIndex(-1);
    campoEscolhido();
    edValor->SetText("");
    if (CBCampo->CanFocus()) CBCampo->SetFocus();
    atualizarEOu();
}

void TFormFiltrar::Remover() {
    const int i = ListaFiltro->ItemIndex();
    if (i < 0 || i >= ListaFiltro->Items().Count()) return;
    ListaFiltro->Items().Delete(i);
    if (ListaFiltro->Items().Count() > 0) {
        const std::string primeira = ListaFiltro->Items()[0];
        for (const char* conector : {"OR ", "AND "})
            if (rtl::StartsStr(conector, primeira)) {
                ListaFiltro->Items().SetStrings(0, primeira.substr(std::char_traits<char>::length(conector)));
                break;
            }
    }
    atualizarEOu();
}

void TFormFiltrar::LimparFiltro() {
    ListaFiltro->Items().Clear();
    atualizarEOu();
}

void TFormFiltrar::BtnOKClick() {
    if (dm_) {
        dm_->FFiltro.Clear();
        dm_->FFiltro.AddStrings(ListaFiltro->Items());
    }
    SetModalResult(ui::mrOk);
}

}  // namespace quarv
