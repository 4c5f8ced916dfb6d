/*
 * Builds a modal window over three live datasets of the data module it is given: the carrier, its
 * vehicles and its drivers. The two grids come from one builder, which wires a cell click, the
 * space bar and a popup menu to the tick field ACAO. Ticks go into the datasets as they are made,
 * not when Ok is pressed, so the result is in the ACAO values and the buttons give just the modal
 * result. The data module must outlive the window, since the data sources and the menu handlers go
 * on using it.
 */
#include "registers/VeiculosMotoristaSelecaoDialog.h"

#include "common/Funcoes.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/TransportadoresDados.h"

namespace quarv {

namespace {

// The label is owned by the form but parented to pai, so x and y count from pai's corner and not
// from the form's.
ui::TLabel* rotuloSelecao(ui::TForm& dono, ui::TWinControl* pai, const char* nome, const char* texto, int x, int y) {
    auto* l = new ui::TLabel(&dono);
    l->SetName(nome);
    l->SetCaption(texto);
    // At the label's own size.
    l->SetParent(pai);
    l->SetLeft(x);
    l->SetTop(y);
    return l;
}

}  // namespace

// DM may not be null: its datasets are read right here, before a control exists.
TdlgSelecaoVeiculosMotorista::TdlgSelecaoVeiculosMotorista(ui::TComponent* AOwner, TDMTransportadores* DM,
                                                           bool ComMotoristas)
    : ui::TForm(AOwner), FDM(DM) {
    SetName("dlgSelecaoVeiculosMotorista");
    SetCaption("Veículos e Motoristas do Transportador");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(760);
    SetClientHeight(520);
    KeyPreview = true;
    dsTransportador.SetDataSet(&DM->TabelaPrincipal);
    dsVeiculos.SetDataSet(&DM->TabelaDetalhe);
    dsMotoristas.SetDataSet(&DM->dstMotoristas);
    // Keeps a keystroke in a bound edit from putting the carrier's row into edit mode.
    dsTransportador.AutoEdit = false;

    grpTransportador = ui::Place<ui::TGroupBox>(this, this, "grpTransportador", 8, 4, 744, 110, "Transportador");
    struct TCaixa {
        const char* Rotulo;
        const char* Campo;
        int X, Y, Largura;
    };
    // Positions are those of the label inside the group box, with the edit 16 pixels lower: CIDADE
    // has its label at 60 and its edit from 76 to 97, within the box's 110.
    const TCaixa caixas[] = {{"Código", "CODIGO", 8, 16, 60},         {"Nome / Razão Social", "NOME_RAZAOSOCIAL", 76, 16, 420},
                             {"CPF / CNPJ", "CPF_CNPJ", 504, 16, 130}, {"IE", "RG_IE", 8, 60, 130},
                             {"Cidade", "CIDADE", 146, 60, 300},      {"UF", "UF", 454, 60, 40}};
    int n = 0;
    for (const TCaixa& c : caixas) {
        // Captions hold spaces and accents, so the labels are named by number, lbl0 to lbl5, and
        // the edits by field, such as edCODIGO.
        rotuloSelecao(*this, grpTransportador, ("lbl" + std::to_string(n)).c_str(), c.Rotulo, c.X, c.Y);
        auto* e = ui::Place<ui::TDBEdit>(grpTransportador, this, "ed" + std::string(c.Campo), c.X, c.Y + 16, c.Largura,
                                         21);
        e->SetDataSource(&dsTransportador);
        e->SetDataField(c.Campo);
        e->SetReadOnly(true);
        e->TabStop = false;
        ++n;
    }
    lblVeiculos = rotuloSelecao(*this, this, "lblVeiculos", "V E Í C U L O S", 8, 120);
    grdVeiculos = novaGrade("grdVeiculos", dsVeiculos,
                            {"ACAO", "RENAVAM", "PLACA", "TARA", "CAPACIDADE_KG", "CAPACIDADE_M3", "PROPRIEDADE",
                             "TIPO_VEICULO", "TIPO_RODADO", "TIPO_CARROCERIA", "UF"},
                            136, 180);
    lblMotoristas = rotuloSelecao(*this, this, "lblMotoristas", "M O T O R I S T A S", 8, 322);
    grdMotoristas = novaGrade("grdMotoristas", dsMotoristas, {"ACAO", "CPF", "NOME"}, 338, 140);

    btnOk = ui::Place<ui::TButton>(this, this, "btnOk", 596, 487, 75, 25, "&Ok");
    btnOk->ModalResult = ui::mrOk;
    btnCancelar = ui::Place<ui::TButton>(this, this, "btnCancelar", 677, 487, 75, 25, "&Cancelar");
    btnCancelar->ModalResult = ui::mrCancel;
    btnCancelar->Cancel = true;

    // Without drivers the vehicle grid reaches 6 pixels above the buttons;
    // with them, 6 pixels above the drivers' label.
    lblMotoristas->SetVisible(ComMotoristas);
    grdMotoristas->SetVisible(ComMotoristas);
    // With drivers the height is 322 - 6 - 136 = 180; without them it is 487 - 6 - 136 = 345. Both
    // the label and btnOk must be placed before this line.
    grdVeiculos->SetHeight((ComMotoristas ? lblMotoristas->Top() : btnOk->Top()) - 6 - grdVeiculos->Top());
    OnCreate = [this](ui::TObject*) { RestaurarPosicaoForm(*this); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

TdlgSelecaoVeiculosMotorista::~TdlgSelecaoVeiculosMotorista() = default;

// The menu handlers keep fonte by reference, so it must be one of the form's own data sources and
// not a local.
ui::TDBGrid* TdlgSelecaoVeiculosMotorista::novaGrade(const char* nome, db::TDataSource& fonte,
                                                     const std::vector<std::string>& campos, int topo, int altura) {
    auto* g = ui::Place<ui::TDBGrid>(this, this, nome, 8, topo, 744, altura);
    g->SetDataSource(&fonte);
    // dgEditing is left out, so cells take no typing and a row changes through the handlers below.
    g->SetOptions(ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines | ui::dgRowLines | ui::dgTabs);
    for (const std::string& c : campos) {
        ui::TColumn* col = g->Columns().Add();
        col->SetFieldName(c);
        if (c == "ACAO") col->SetWidth(24);
    }
    g->OnCellClick = [this, g](ui::TObject*, ui::TColumn*) { AlternarMarca(*g); };
    g->OnKeyPress = [this, g](ui::TObject*, char32_t& k) {
        if (k == U' ') {
            AlternarMarca(*g);
            // Zeroing the key marks it as handled, so the grid does nothing more with the space.
            k = 0;
        }
    };
    auto* menu = new ui::TPopupMenu(this);
    menu->SetName(std::string("pm") + nome);
    auto* marcar = new ui::TMenuItem(this);
    marcar->SetCaption("Marcar &todos");
    // The dataset is looked up at the click, so the item acts on whatever the source is bound to
    // by then.
    marcar->OnClick = [this, &fonte](ui::TObject*) { FDM->MarcarTodos(*fonte.DataSet()); };
    auto* desmarcar = new ui::TMenuItem(this);
    desmarcar->SetCaption("&Desmarcar todos");
    desmarcar->OnClick = [this, &fonte](ui::TObject*) { FDM->DesmarcarTodos(*fonte.DataSet()); };
    menu->Items().Add(marcar);
    menu->Items().Add(desmarcar);
    g->SetPopupMenu(menu);
    return g;
}

void TdlgSelecaoVeiculosMotorista::SetValores(int A, int B, int C, int D) {
    FValores[0] = A;
    FValores[1] = B;
    FValores[2] = C;
    FValores[3] = D;
}

void TdlgSelecaoVeiculosMotorista::AlternarMarca(ui::TDBGrid& Grid) {
    db::TDataSet* d = Grid.DataSet();
    // An empty dataset has no row to toggle, and Edit on it would start a new one.
    if (!d || !d->Active() || d->IsEmpty()) return;
    d->Edit();
    db::TField* acao = d->FieldByName("ACAO");
    // A 1 becomes 0 and any other value becomes 1, so the field is left with one of the two.
    acao->SetAsInteger(acao->AsInteger() == 1 ? 0 : 1);
    // Posting at once leaves the dataset browsing, with no edit pending when the user moves on or
    // closes the window.
    d->Post();
}

}  // namespace quarv
