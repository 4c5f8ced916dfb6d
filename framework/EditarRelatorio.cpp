/*
 * Lists the report templates, narrowed by a typed filter, and passes the chosen one by NOME to
 * TDMRelatorio for editing or reverting. Opening the form, changing the filter and coming back
 * from an edit or a revert go through reabrir, which reads the list again and returns to the named
 * row. The list is read in the form's own transaction, while the data module is given the same
 * database. The form is reached through a menu action registered at the end.
 */
#include "framework/EditarRelatorio.h"

#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "common/Funcoes.h"
#include "common/Usuario.h"
#include "framework/HistoricoAlteracoes.h"
#include "framework/RelatorioDados.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormEditarRelatorio::TFormEditarRelatorio(ui::TComponent* AOwner, int Usuario, db::TIBDatabase* bd)
    : ui::TForm(AOwner), TRRelatorios(bd ? bd : GetBancoDados()), FUsuario(Usuario) {
    SetName("FormEditarRelatorio");
    SetCaption("Editar relatório");
    SetClientWidth(426);
    SetClientHeight(293);
    KeyPreview = true;
    // Enter moves to the next control. KeyPreview lets the form see the key before the focused
    // control does, and zeroing it keeps that control from handling it too.
    OnKeyPress = [this](ui::TObject*, char32_t& k) {
        if (k == U'\r') {
            k = 0;
            SelectNext(ActiveControl(), true, true);
        }
    };
    // The list sees what others have committed, reads the last committed version of a row that
    // someone is changing, and does not wait on locks.
    TRRelatorios.Params().Add("read_committed");
    TRRelatorios.Params().Add("rec_version");
    TRRelatorios.Params().Add("nowait");
    QyRelatorios.SetDatabase(TRRelatorios.DefaultDatabase());
    QyRelatorios.SetTransaction(&TRRelatorios);
    // The text typed is a value: found literally in the name or the title.
    QyRelatorios.SQL().SetText(
        "select ID, NOME, TITULO, PERSONALIZADO from RELATORIO\n"
        "where (cast(:FILTRO as varchar(40)) = '' or NOME containing cast(:FILTRO as varchar(40))\n"
        "  or TITULO containing cast(:FILTRO as varchar(40)))\n"
        "order by NOME");
    DSRelatorios.SetDataSet(&QyRelatorios);

    edtFiltro = ui::Place<ui::TEdit>(this, this, "edtFiltro", 4, 4, 418, 21);
    edtFiltro->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
    edtFiltro->OnChange = [this](ui::TObject*) { edtFiltroChange(); };
    GrdRelatorios = ui::Place<ui::TDBGrid>(this, this, "GrdRelatorios", 4, 29, 418, 228);
    GrdRelatorios->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    GrdRelatorios->SetDataSource(&DSRelatorios);
    GrdRelatorios->SetReadOnly(true);
    // dgAlwaysShowSelection keeps the chosen row marked while the focus is in the filter box,
    // where the user types.
    GrdRelatorios->SetOptions((GrdRelatorios->Options() | ui::dgRowSelect | ui::dgAlwaysShowSelection) &
                              ~ui::dgEditing);
    for (const auto& [campo, titulo, largura] :
         {std::tuple{"ID", "Código", 45}, std::tuple{"NOME", "Nome", 123}, std::tuple{"TITULO", "Título", 214}}) {
        ui::TColumn* c = GrdRelatorios->Columns().Add();
        c->SetFieldName(campo);
        c->Title.Caption = titulo;
        c->SetWidth(largura);
    }
    // Personalised templates in red: the text of an unselected row, the
    // background of the selected one.
    GrdRelatorios->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor& fundo,
                                            ui::TFont& fonte) {
        // Without a current row there is no PERSONALIZADO to read, so the default colours stay.
        if (!QyRelatorios.Active() || QyRelatorios.IsEmpty()) return;
        const db::TField* p = QyRelatorios.FieldByName("PERSONALIZADO");
        // Null counts as not personalised, the same as 0.
        const ui::TColor cor = !p->IsNull() && p->AsInteger() != 0 ? ui::clRed : ui::clBtnText;
        if (estado & ui::gdSelected) fundo = cor;
        else fonte.Color = cor;
    };
    btnEditar = ui::Place<ui::TButton>(this, this, "btnEditar", 4, 264, 90, 25, "&Editar");
    btnEditar->SetAnchors(ui::akLeft | ui::akBottom);
    btnEditar->OnClick = [this](ui::TObject*) { btnEditarClick(); };
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 100, 264, 90, 25, "&Fechar");
    btnFechar->SetAnchors(ui::akLeft | ui::akBottom);
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };

    PopupMenu1 = new ui::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    const auto item = [this](const char* nome, const char* texto, std::function<void()> acao) {
        auto* m = new ui::TMenuItem(this);
        m->SetName(nome);
        m->SetCaption(texto);
        // An entry without an action gets no handler; the "-" entry relies on this to be a mere
        // separator.
        if (acao) m->OnClick = [acao](ui::TObject*) { acao(); };
        PopupMenu1->Items().Add(m);
        return m;
    };
    Editar1 = item("Editar1", "&Editar...", [this] { btnEditarClick(); });
    Reverter1 = item("Reverter1", "&Reverter", [this] { Reverter1Click(); });
    item("N1", "-", {});
    Histricodealteraes1 = item("Histricodealteraes1", "Histórico de alterações...", [this] { Histricodealteraes1Click(); });
    GrdRelatorios->SetPopupMenu(PopupMenu1);

    FDMRelatorio = std::make_unique<TDMRelatorio>();
    FDMRelatorio->SetBancoDados(TRRelatorios.DefaultDatabase());
    FDMRelatorio->SetUsuario(FUsuario);
    // No name is passed, so the list opens on its first row.
    reabrir({});
}

TFormEditarRelatorio::~TFormEditarRelatorio() {
    // The query is closed before the transaction it reads in is ended. The form only selects
    // through this transaction, so rolling it back loses nothing.
    QyRelatorios.Close();
    db::RollbackQuietly(TRRelatorios);
}

void TFormEditarRelatorio::SetTamanhoMinimoJustificativa(int Tamanho) { FDMRelatorio->SetQtdMinimaJustificativa(Tamanho); }

std::string TFormEditarRelatorio::nomeAtual() const {
    // An empty name stands for "no row"; the button and menu handlers return early on it.
    if (!QyRelatorios.Active() || QyRelatorios.IsEmpty()) return {};
    return QyRelatorios.FieldByName("NOME")->AsString();
}

void TFormEditarRelatorio::reabrir(const std::string& nome) {
    // The query must be closed before NovaLeitura acts on its transaction, and the filter set
    // before it is opened again.
    QyRelatorios.Close();
    NovaLeitura(TRRelatorios);
    QyRelatorios.ParamByName("FILTRO")->SetAsString(rtl::Trim(edtFiltro->Text()));
    QyRelatorios.Open();
    // If the filter now hides the name, Locate finds nothing and the cursor stays where Open left
    // it.
    if (!nome.empty()) QyRelatorios.Locate("NOME", rtl::Variant(nome));
    // Set again after each Open, on the field of the newly opened query: ID 7 shows as 00007.
    QyRelatorios.FieldByName("ID")->DisplayFormat = "00000";
}

// The name is read before reabrir closes the query, so the selection survives typing as long as
// the row still matches.
void TFormEditarRelatorio::edtFiltroChange() { reabrir(nomeAtual()); }

void TFormEditarRelatorio::btnEditarClick() {
    const std::string nome = nomeAtual();
    if (nome.empty()) return;
    // The destructor reloads the list whether EditarRelatorio returns or throws. It swallows
    // errors of the reload because an exception leaving a destructor would end the program.
    struct Reabrir {
        TFormEditarRelatorio* f;
        std::string nome;
        ~Reabrir() {
            try {
                f->reabrir(nome);
            } catch (const std::exception&) {
            }
        }
    } depois{this, nome};
    FDMRelatorio->EditarRelatorio(nome);
}

void TFormEditarRelatorio::Reverter1Click() {
    const std::string nome = nomeAtual();
    if (nome.empty()) return;
    // If the revert throws, the reload is skipped and the list stays as it was.
    FDMRelatorio->ReverterRelatorio(nome);
    reabrir(nome);
}

void TFormEditarRelatorio::Histricodealteraes1Click() {
    if (nomeAtual().empty()) return;
    // The store keys its change log by the row's number.
    const std::string chave = rtl::IntToStr(QyRelatorios.FieldByName("ID")->AsInteger());
    auto* h = ui::New<TFormHistoricoAlt>(this, FDMRelatorio->GetTabelaLog(), chave, TRRelatorios.DefaultDatabase());
    h->ShowModal();
    // The form is owned by this one, but freeing it here keeps closed history windows from piling
    // up until this form is destroyed.
    ui::Free(h);
}

void RegistrarEdicaoRelatorios() {
    // The body runs when the menu entry is chosen, so the user code and the minimum justification
    // length are those in force at that moment, not at registration.
    RegistrarAcaoMenu("EditarRelatrio1", [] {
        auto* f = ui::New<TFormEditarRelatorio>(DonoFormsAplicacao(), Usuario.Codigo);
        f->SetTamanhoMinimoJustificativa(Parametros().GetQtdMinimaCaracteresJustificativaExclusao());
        f->ShowModal();
        ui::Free(f);
    });
}

}  // namespace quarv
