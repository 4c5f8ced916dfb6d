#include "framework/CadastrosBasicos.h"

#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/CentroCustoForm.h"
#include "framework/DadosMCadastro.h"
#include "framework/DespesaForm.h"
#include "framework/GrupoForm.h"
#include "framework/Paises.h"
#include "framework/UnitBancos.h"
#include "framework/UnitMCadastro.h"
#include "framework/UnitPrazos.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

void RegistrarTelasCadastrosBasicos() {
    RegistrarTela<TFormBancos>("Bancos1");
    RegistrarTela<TFormPrazos>("Prazos1");
    RegistrarTela<TFormPaises>("Pases1");
    RegistrarTela<TFormCentroCusto>("CentrosdeCusto1");
    RegistrarTela<TFormDespesa>("Despesas1");
    RegistrarTela<TFormGrupo>("GruposdeDespesas1");
}

db::TField* AdicionarCampo(db::TDataSet& DataSet, const std::string& Nome, db::TFieldType Tipo, int Tamanho,
                           const std::string& Rotulo, int Tag, bool Obrigatorio) {
    db::TField* f = DataSet.AddField(Nome, Tipo, Tamanho);
    f->SetDisplayLabel(Rotulo);
    f->Tag = Tag;
    f->Required = Obrigatorio;
    return f;
}

namespace {
std::string juntar(const std::vector<std::string>& partes, const std::string& formato, const std::string& separador) {
    std::string r;
    for (const std::string& p : partes) {
        if (!r.empty()) r += separador;
        std::string item = formato;
        for (size_t i; (i = item.find('@')) != std::string::npos;) item.replace(i, 1, p);
        r += item;
    }
    return r;
}
}  // namespace

void DefinirSQLAtualizacao(db::TIBDataSet& DataSet, const std::string& Tabela,
                           const std::vector<std::string>& Colunas, const std::vector<std::string>& Chaves,
                           const std::string& Refresh) {
    DataSet.InsertSQL().SetText("insert into " + Tabela + " (" + juntar(Colunas, "@", ", ") + ") values (" +
                                juntar(Colunas, ":@", ", ") + ")");
    DataSet.ModifySQL().SetText("update " + Tabela + " set " + juntar(Colunas, "@ = :@", ", ") + " where " +
                                juntar(Chaves, "@ = :OLD_@", " and "));
    DataSet.DeleteSQL().SetText("delete from " + Tabela + " where " + juntar(Chaves, "@ = :OLD_@", " and "));
    DataSet.RefreshSQL().SetText(!Refresh.empty() ? Refresh
                                                  : "select " + juntar(Colunas, "@", ", ") + " from " + Tabela +
                                                        " where " + juntar(Chaves, "@ = :@", " and "));
}

void ConsultarLinhas(const std::string& SQL, const std::function<void(db::TIBSQL&)>& Parametros,
                     const std::function<void(db::TIBSQL&)>& Linha, db::TIBDatabase* BancoDados) {
    db::TIBSQL q;
    db::TIBTransaction* tr = CriarTransacaoBD(q, BancoDados);
    q.SQL().SetText(SQL);
    tr->StartTransaction();
    try {
        if (Parametros) Parametros(q);
        q.ExecQuery();
        while (!q.Eof()) {
            Linha(q);
            q.Next();
        }
        q.Close();
        tr->Commit();
    } catch (...) {
        if (tr->InTransaction()) tr->Rollback();
        throw;
    }
}

void CarregarCombo(ui::TComboBox& Combo, const std::string& SQL, const std::string& Tem, const std::string& Filtro,
                   const std::string& Valor, db::TIBDatabase* BancoDados) {
    const std::string anterior = Combo.Text();
    rtl::TStringList itens;
    ConsultarLinhas(
        SQL,
        [&](db::TIBSQL& q) {
            q.ParamByName(Tem)->SetAsInteger(Valor.empty() ? 0 : 1);
            q.ParamByName(Filtro)->SetAsString(Valor);
        },
        [&](db::TIBSQL& q) { itens.Add(q.Fields(0)->AsString()); }, BancoDados);
    Combo.Items().Clear();
    Combo.Items().AddStrings(itens);
    int i = Combo.Items().IndexOf(anterior);
    if (i >= 0) Combo.SetItemIndex(i);
    else if (!anterior.empty()) Combo.SetText(anterior);
}

ui::TLabel* RotuloCadastro(ui::TComponent& Dono, ui::TWinControl* Pai, const std::string& Nome,
                           const std::string& Texto, int X, int Y) {
    auto* l = new ui::TLabel(&Dono);
    l->SetName(Nome);
    l->SetCaption(Texto);
    l->SetParent(Pai);
    l->SetBounds(X, Y, 200, 16);
    return l;
}

ui::TDBEdit* CampoCadastro(TFormMCadastro& Form, ui::TWinControl* Pai, const std::string& Nome,
                           const std::string& Rotulo, const std::string& Campo, int X, int Y, int Largura) {
    RotuloCadastro(Form, Pai, "lb" + Nome.substr(2), Rotulo, X, Y);
    auto* e = new ui::TDBEdit(&Form);
    e->SetName(Nome);
    e->SetParent(Pai);
    e->SetBounds(X, Y + 16, Largura, 21);
    e->SetDataSource(&Form.DSLocal);
    e->SetDataField(Campo);
    return e;
}

bool ItemMenuPrincipalVisivel(const std::string& Item) {
    ui::TCustomForm* principal = ui::Application().MainForm();
    TMenuPrincipal* menu = principal ? TMenuPrincipal::De(*principal) : nullptr;
    return menu && ItemVisivelAoUsuario(menu->Item(Item));
}

namespace {
template <class... T>
db::TField* campoDoControle(ui::TComponent* c) {
    db::TField* f = nullptr;
    ((f = f ? f : (dynamic_cast<T*>(c) ? dynamic_cast<T*>(c)->Field() : nullptr)), ...);
    return f;
}
}  // namespace

void FocarCampo(TDMCadastro& DM, const db::TField& Campo) {
    auto* form = dynamic_cast<ui::TCustomForm*>(DM.Owner());
    for (int i = 0; !form && i < ui::Screen().FormCount(); ++i) {
        auto* f = dynamic_cast<TFormMCadastro*>(ui::Screen().Forms(i));
        if (f && f->GetDM() == &DM) form = f;
    }
    if (!form) return;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        ui::TComponent* c = form->Components(i);
        auto* controle = dynamic_cast<ui::TWinControl*>(c);
        if (!controle) continue;
        if (auto* grade = dynamic_cast<ui::TDBGrid*>(c)) {
            if (grade->DataSet() != &Campo.DataSet() || !grade->CanFocus()) continue;
            grade->SetFocus();
            grade->SetSelectedField(const_cast<db::TField*>(&Campo));
            return;
        }
        if (campoDoControle<ui::TDBEdit, ui::TDBComboBox, ui::TDBCheckBox, ui::TDBRadioGroup, ui::TDBMemo>(c) ==
                &Campo &&
            controle->CanFocus()) {
            controle->SetFocus();
            return;
        }
    }
}

}  // namespace quarv
