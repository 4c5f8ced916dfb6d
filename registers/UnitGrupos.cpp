/*
 * Builds the group register window, with its permissions generated from PermissoesGrupo(), the
 * group's employees and its accounts. The level boxes and the sale-type buttons are not bound to
 * fields: their click handlers write to the data module, and mostrarNiveis and mostrarTiposSaida
 * bring the controls back in line with it after data changes. Those handlers change data only
 * while the main table is being edited or inserted.
 */
#include "registers/UnitGrupos.h"

#include <algorithm>

#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "registers/ContatosForm.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "registers/GruposDados.h"

namespace quarv {

namespace {
// montar pairs these hints with the letters of TiposSaida by position, so both lists must keep the
// same order, and a letter added there needs a hint here.
const char* const DicasTiposSaida[] = {"Venda", "Orçamento", "Ordem de serviço", "Condicional", "Pré-venda", "Mesa"};

// A null dataset counts as not editing, so callers may pass a source's dataset unchecked.
bool Editando(const db::TDataSet* ds) {
    return ds && (ds->State() == db::TDataSetState::dsEdit || ds->State() == db::TDataSetState::dsInsert);
}
}  // namespace

TFormGrupos::TFormGrupos(ui::TComponent* AOwner) : TFormMCadastro1xNQUARV(AOwner) { montar(); }

TFormGrupos::TFormGrupos(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xNQUARV(AOwner, DM, Liberar) {
    montar();
}

void TFormGrupos::montar() {
    SetName("FormGrupos");
    SetCaption("Grupos");
    SetClientWidth(860);
    SetClientHeight(760);
    edCodigo = CampoCadastro(*this, SBEdicao, "edCodigo", "Código", "CODIGO", 8, 8, 40);
    edCodigo->SetCharCase(ui::ecUpperCase);
    edDescricao = CampoCadastro(*this, SBEdicao, "edDescricao", "Descrição", "DESCRICAO", 56, 8, 300);

    gbPermissoes = ui::Place<ui::TGroupBox>(SBEdicao, this, "gbPermissoes", 8, 52, 712, 340, "Permissões");
    // The box stays disabled until DSLocalStateChange reports an edit or insert.
    gbPermissoes->SetEnabled(false);

    // Three columns of permissions; a level has its edit and spin after it.
    const auto& permissoes = PermissoesGrupo();
    // Adding 2 before dividing rounds up, so three columns always suffice: 40 permissions give 14
    // rows, filled 14, 14 and 12.
    const int porColuna = static_cast<int>((permissoes.size() + 2) / 3);
    for (size_t i = 0; i < permissoes.size(); ++i) {
        const TPermissaoGrupo& p = permissoes[i];
        // Columns are filled from top to bottom. With 14 rows, item 15 is the second of the second
        // column: x = 8 + 234 = 242, y = 18 + 20 = 38.
        const int x = 8 + static_cast<int>(i) / porColuna * 234;
        const int y = 18 + static_cast<int>(i) % porColuna * 20;
        if (p.Nivel) {
            auto* g = gbPermissoes;
            const std::string c = p.Coluna;
            // The box is a plain check box because the field holds a level and not a yes or no;
            // only the edit beside it is bound to the column.
            TNivel n{p.Coluna, ui::Place<ui::TCheckBox>(g, this, "ck" + c, x, y, 150, 17, p.Rotulo),
                     ui::Place<ui::TDBEdit>(g, this, "ed" + c, x + 152, y - 2, 30, 19),
                     ui::Place<ui::TSpeedButton>(g, this, "sbMais" + c, x + 184, y - 2, 18, 19, "+"),
                     ui::Place<ui::TSpeedButton>(g, this, "sbMenos" + c, x + 204, y - 2, 18, 19, "-")};
            n.Edicao->SetDataSource(&DSLocal);
            n.Edicao->SetDataField(p.Coluna);
            // What each level allows.
            for (ui::TControl* c : std::initializer_list<ui::TControl*>{n.Marca, n.Edicao, n.Mais, n.Menos}) {
                c->SetHint(p.Dica);
                c->ShowHint = true;
            }
            niveis_.push_back(n);
        } else {
            auto* c = ui::Place<ui::TDBCheckBox>(gbPermissoes, this, std::string("ck") + p.Coluna, x, y, 228, 17,
                                                 p.Rotulo);
            // A simple permission is stored as 1 or 0, and these texts tie the box to those
            // values.
            c->ValueChecked = "1";
            c->ValueUnchecked = "0";
            c->SetDataSource(&DSLocal);
            c->SetDataField(p.Coluna);
        }
    }
    // The handlers are attached once niveis_ is complete and keep an index, because a reference
    // taken during the loop above could dangle when push_back moves the elements.
    for (size_t i = 0; i < niveis_.size(); ++i) {
        niveis_[i].Marca->OnClick = [this, i](ui::TObject*) { NivelClick(niveis_[i]); };
        niveis_[i].Mais->OnClick = [this, i](ui::TObject*) { SpinClick(niveis_[i], 1); };
        niveis_[i].Menos->OnClick = [this, i](ui::TObject*) { SpinClick(niveis_[i], -1); };
    }
    edLimite = CampoCadastro(*this, gbPermissoes, "edLimite", "Limite:", "LIMITE", 8, 18 + porColuna * 20, 70);
    edLimiteDesconto = CampoCadastro(*this, gbPermissoes, "edLimiteDesconto", "Limite de desconto:",
                                     "LIMDESCVENDA", 120, 18 + porColuna * 20, 70);

    for (int i = 0; TiposSaida[i]; ++i) {
        auto* b = ui::Place<ui::TSpeedButton>(gbPermissoes, this, std::string("sbTipo") + TiposSaida[i], 480 + i * 30,
                                              18 + porColuna * 20 + 14, 28, 24, std::string(1, TiposSaida[i]));
        b->SetHint(DicasTiposSaida[i]);
        b->ShowHint = true;
        // A separate group number per button lets several sale types be down together, and
        // AllowAllUp lets each go up again.
        b->GroupIndex = 100 + i;
        b->AllowAllUp = true;
        b->OnClick = [this](ui::TObject*) { TipoSaidaClick(); };
        tiposSaida_.push_back(b);
    }

    GrdDetalhe->Columns().Add()->SetFieldName("FUNCIONARIO");
    GrdDetalhe->Columns().Add()->SetFieldName("NOME");
    GrdDetalhe->Columns()[0]->SetWidth(90);
    GrdDetalhe->Columns()[1]->SetWidth(400);
    // F5 searches the employees, F6 opens the people register.
    auto tecla = GrdDetalhe->OnKeyDown;
    GrdDetalhe->OnKeyDown = [this, tecla](ui::TObject* s, ui::TKey& k, ui::TShiftState sh) {
        if (k == ui::VK_F5 && DMGrupos()) {
            DMGrupos()->PesquisarFuncionario();
            k = 0;
        } else if (k == ui::VK_F6) {
            // Clearing the key marks it as handled. This happens before the class is tested, so F6
            // is used up even when no window can be shown.
            k = 0;
            TFormRelacionado pessoas(ClasseFormContatos());
            if (pessoas) MostrarFormCadastro(pessoas.Classe);
        } else if (tecla) {
            tecla(s, k, sh);
        }
    };

    grdContas = ui::Place<ui::TDBGrid>(SBEdicao, this, "grdContas", 8, 400, 560, 110);
    for (const char* campo : {"CONTA", "TIPO", "NUMERO", "NOME_BANCO"}) grdContas->Columns().Add()->SetFieldName(campo);
    grdContas->Columns()[3]->SetWidth(250);
    grdContas->SetDataSource(&DsContas);
    grdContas->SetReadOnly(true);
    LigarEventosGrade(*grdContas);
}

// Null when there is no data module or it is of another class, which is why the callers test the
// result.
TDMGrupos* TFormGrupos::DMGrupos() const { return dynamic_cast<TDMGrupos*>(FDM); }

TDMCadastro* TFormGrupos::CriarDM() { return ui::New<TDMGrupos>(this); }

void TFormGrupos::FormCreate(ui::TObject* Sender) {
    TFormMCadastro1xNQUARV::FormCreate(Sender);
    // montar linked the accounts grid only to DsContas; the set behind it comes from the data
    // module and is attached here, after the base has done its part.
    if (TDMGrupos* dm = DMGrupos()) DsContas.SetDataSet(&dm->dstContaGrupo);
    mostrarNiveis();
    mostrarTiposSaida();
}

const TFormGrupos::TNivel* TFormGrupos::Nivel(const std::string& campo) const {
    for (const auto& n : niveis_)
        if (n.Campo == campo) return &n;
    return nullptr;
}

// Finds a yes-or-no permission by the name montar gave it. Level boxes share the "ck" prefix but
// are of another class; use Nivel for those.
ui::TDBCheckBox* TFormGrupos::Permissao(const std::string& campo) const {
    return Find<ui::TDBCheckBox>("ck" + campo);
}

ui::TSpeedButton* TFormGrupos::BotaoTipoSaida(char letra) const {
    for (auto* b : tiposSaida_)
        if (b->Caption() == std::string(1, letra)) return b;
    return nullptr;
}

void TFormGrupos::AoEntrarEdicao() {
    if (edCodigo->CanFocus()) edCodigo->SetFocus();
}

void TFormGrupos::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xNQUARV::DSLocalStateChange(Sender);
    gbPermissoes->SetEnabled(Editando(Sender.DataSet()));
    // The accounts are typed only while the group is: a row typed while
    // browsing would have no save to go with.
    grdContas->SetReadOnly(!Editando(Sender.DataSet()));
    // The level edits and spins depend on the state as well as on the value, so a state change
    // alone must refresh them.
    mostrarNiveis();
}

void TFormGrupos::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xNQUARV::DSLocalDataChange(Sender, Field);
    mostrarNiveis();
    mostrarTiposSaida();
}

void TFormGrupos::mostrarNiveis() {
    TDMGrupos* dm = DMGrupos();
    const bool ativo = dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty();
    const bool editando = dm && Editando(&dm->TabelaPrincipal);
    // Setting Checked can fire the box's OnClick; the flag makes NivelClick ignore that, so that
    // showing a record never writes to it.
    mostrando_ = true;
    for (const auto& n : niveis_) {
        const bool acima = ativo && dm->TabelaPrincipal.FieldByName(n.Campo)->AsInteger() > 0;
        n.Marca->SetChecked(acima);
        // At level 0 the edit and the spins stay off even during an edit: the box has to be ticked
        // first, which gives level 1.
        for (ui::TControl* c : std::initializer_list<ui::TControl*>{n.Edicao, n.Mais, n.Menos})
            c->SetEnabled(acima && editando);
    }
    mostrando_ = false;
}

void TFormGrupos::mostrarTiposSaida() {
    TDMGrupos* dm = DMGrupos();
    const bool ativo = dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty();
    // With no current group the list is empty and the buttons all go up.
    const std::string letras = ativo ? dm->TiposSaidaHabilitados() : std::string();
    for (auto* b : tiposSaida_) b->SetDown(letras.find(b->Caption()) != std::string::npos);
}

void TFormGrupos::NivelClick(const TNivel& nivel) {
    if (mostrando_) return;
    TDMGrupos* dm = DMGrupos();
    if (!dm || !Editando(&dm->TabelaPrincipal)) {
        // The click has already changed the box, so it is redrawn from the field to undo that.
        mostrarNiveis();
        return;
    }
    db::TField* f = dm->TabelaPrincipal.FieldByName(nivel.Campo);
    if (nivel.Marca->Checked()) {
        // Ticking gives the lowest level but leaves a higher one as it is; clearing the box always
        // writes 0.
        if (f->AsInteger() <= 0) f->SetAsInteger(1);
    } else {
        f->SetAsInteger(0);
    }
    mostrarNiveis();
}

void TFormGrupos::SpinClick(const TNivel& nivel, int passo) {
    TDMGrupos* dm = DMGrupos();
    if (!dm || !Editando(&dm->TabelaPrincipal)) return;
    db::TField* f = dm->TabelaPrincipal.FieldByName(nivel.Campo);
    // The level stays within 0 to 2: plus at 2 changes nothing, and minus at 1 gives 0, after
    // which mostrarNiveis clears the box and disables the spins.
    f->SetAsInteger(std::clamp(f->AsInteger() + passo, 0, 2));
    mostrarNiveis();
}

void TFormGrupos::TipoSaidaClick() {
    TDMGrupos* dm = DMGrupos();
    if (!dm || !Editando(&dm->TabelaPrincipal)) {
        mostrarTiposSaida();
        return;
    }
    // The list is rebuilt from the buttons that are down, in their order, and replaces the stored
    // one as a whole.
    std::string letras;
    for (auto* b : tiposSaida_)
        if (b->Down()) letras += b->Caption();
    dm->SetTiposSaidaHabilitados(letras);
}

std::optional<TClasseFormCadastro> ClasseFormGrupos() {
    // A user who cannot see the menu item gets no class, so callers must test the result before
    // opening the window.
    if (!ItemMenuPrincipalVisivel("Grupos1")) return std::nullopt;
    return ClasseFormCadastro<TFormGrupos>();
}

}  // namespace quarv
