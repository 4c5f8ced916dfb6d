/*
 * Edits label layouts: a register form holds the layout's settings and its list of items, and two
 * small dialogs edit one item each, a text or barcode field or an image. They all bind to tables
 * of one TDMEtiquetas, so the dialogs hand no values back. The form first has the data module
 * insert the item or put it in edit, the dialog changes it in place, and the modal result then
 * keeps or cancels it. The layout's type, a single letter, decides which group of settings is
 * visible, and the item dialogs open only while the main record is being edited.
 */
#include "business/products/UnitEtiquetas.h"

#include "business/products/EtiquetasDados.h"
#include "common/MenuPrincipal.h"
#include "framework/ControlesCadastro.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// For edits bound to a table other than the register's main one; the calls of CampoCadastro
// without a data source, such as edCodigo's, leave the source to the framework.
ui::TDBEdit* edicao(ui::TComponent& dono, ui::TWinControl* pai, const char* nome, const char* rotulo,
                    db::TDataSource* fonte, const char* campo, int x, int y, int largura) {
    return CampoCadastro(dono, pai, nome, rotulo, fonte, campo, x, y, largura);
}

ui::TDBRadioGroup* opcoes(ui::TComponent& dono, ui::TWinControl* pai, const char* nome, const char* titulo,
                          db::TDataSource* fonte, const char* campo,
                          std::initializer_list<std::pair<const char*, const char*>> itens, int x, int y, int largura,
                          int altura) {
    auto* g = ui::Place<ui::TDBRadioGroup>(pai, &dono, nome, x, y, largura, altura, titulo);
    // Items and Values run in parallel: the text is shown and the value at the same position is
    // stored, so {"6lpp", "6"} shows 6lpp and writes 6.
    for (auto [texto, valor] : itens) {
        g->Items().Add(texto);
        g->Values().Add(valor);
    }
    g->SetDataSource(fonte);
    g->SetDataField(campo);
    return g;
}

// CDB_TIPO stores the position in this list, from 0 for EAN13 to 4 for 3x9, so reordering it would
// change the meaning of layouts already saved.
const char* const TiposBarra[] = {"EAN13", "EAN8", "UPC", "2de5", "3x9"};

}  // namespace

// ---- "Novo Campo" ----

TFormNovoCampo::TFormNovoCampo(ui::TComponent* AOwner, TDMEtiquetas& DM) : TdlgModelo(AOwner), FDM(DM) {
    SetName("FormNovoCampo");
    SetCaption("Novo Campo");
    SetClientWidth(420);
    SetClientHeight(250);
    DisporPainel(404, 198);
    // The same table feeds the main form's grid, so the dialog edits that table's current record,
    // and the data module must outlive the dialog.
    DSCampo.SetDataSet(&DM.TBEtiq_Campos);
    ui::TWinControl* p = pnlDialog;
    edTextoAntes = edicao(*this, p, "edTextoAntes", "Texto Antes:", &DSCampo, "TXT_ANTES", 8, 4, 120);
    ui::Place<ui::TLabel>(p, this, "lbCampo", 136, 4, 120, 13, "Campo:");
    cbCampo = ui::Place<ui::TDBComboBox>(p, this, "cbCampo", 136, 20, 130, 21);
    cbCampo->SetDataSource(&DSCampo);
    cbCampo->SetDataField("CAMPO");
    edTextoApos = edicao(*this, p, "edTextoApos", "Texto Após:", &DSCampo, "TXT_APOS", 274, 4, 120);
    edLinha = edicao(*this, p, "edLinha", "Linha:", &DSCampo, "LINHA", 8, 52, 70);
    edColuna = edicao(*this, p, "edColuna", "Coluna:", &DSCampo, "COLUNA", 86, 52, 70);
    edComprimento = edicao(*this, p, "edComprimento", "Comprimento:", &DSCampo, "TAM", 164, 52, 80);
    ckCodigoBarras = ui::Place<ui::TDBCheckBox>(p, this, "ckCodigoBarras", 8, 120, 130, 17, "Código de Barras");
    ckCodigoBarras->ValueChecked = "S";
    ckCodigoBarras->ValueUnchecked = "N";
    ckCodigoBarras->SetDataSource(&DSCampo);
    ckCodigoBarras->SetDataField("CDB");
    ui::Place<ui::TLabel>(p, this, "lbTipoBarra", 146, 100, 80, 13, "Tipo:");
    // A plain combo rather than a data-aware one, because the field keeps the position and not the
    // text. OnChange writes the field; OnShow and OnDataChange bring it back to the screen.
    cbTipoBarra = ui::Place<ui::TComboBox>(p, this, "cbTipoBarra", 146, 116, 90, 21);
    for (const char* t : TiposBarra) cbTipoBarra->Items().Add(t);
    cbTipoBarra->OnChange = [this](ui::TObject*) {
        db::TDataSet& d = FDM.TBEtiq_Campos;
        // A field can be set only while its dataset is in edit or insert, and an index of -1 is no
        // type to store; in both cases the field is left as it is.
        if (cbTipoBarra->ItemIndex() >= 0 && db::InEditModes(d.State()))
            d.FieldByName("CDB_TIPO")->SetAsInteger(cbTipoBarra->ItemIndex());
    };
    edLargura = edicao(*this, p, "edLargura", "Largura:", &DSCampo, "CDB_LARG", 244, 100, 80);
    OnShow = [this](ui::TObject*) {
        rtl::TStringList campos;
        FDM.CarregarCampos(campos);
        // The field's value is taken before the list is rebuilt and put back afterwards, so the
        // refill cannot leave the combo without its text.
        const std::string atual = FDM.TBEtiq_Campos.FieldByName("CAMPO")->AsString();
        cbCampo->Items().Clear();
        cbCampo->Items().AddStrings(campos);
        cbCampo->SetText(atual);
        db::TField* tipo = FDM.TBEtiq_Campos.FieldByName("CDB_TIPO");
        // Null, a type not chosen yet, shows as no selection; reading it as 0 would display EAN13.
        cbTipoBarra->SetItemIndex(tipo->IsNull() ? -1 : tipo->AsInteger());
    };
    DSCampo.OnDataChange = [this](db::TDataSource&, db::TField* f) {
        // Follows changes of CDB_TIPO made while the dialog is open. A null field stands for a
        // change of the whole record and is passed over, since OnShow sets the starting position.
        if (f && f->FieldName() == "CDB_TIPO") cbTipoBarra->SetItemIndex(f->IsNull() ? -1 : f->AsInteger());
    };
}

// ---- "Nova Imagem" ----

TFormNovaImagem::TFormNovaImagem(ui::TComponent* AOwner, TDMEtiquetas& DM) : TdlgModelo(AOwner), FDM(DM) {
    SetName("FormNovaImagem");
    SetCaption("Nova Imagem");
    SetClientWidth(400);
    SetClientHeight(180);
    DisporPainel(384, 128);
    DSCampo.SetDataSet(&DM.TBEtiq_Campos);
    ui::TWinControl* p = pnlDialog;
    // An image is stored in the same table as the text fields: CAMPO holds its file name here, and
    // CDB_LARG its width instead of a barcode's.
    edImagem = edicao(*this, p, "edImagem", "Imagem:", &DSCampo, "CAMPO", 8, 4, 330);
    btnImagem = ui::Place<ui::TSpeedButton>(p, this, "btnImagem", 344, 20, 23, 22, "...");
    btnImagem->OnClick = [this](ui::TObject*) { EscolherImagem(); };
    edLinha = edicao(*this, p, "edLinha", "Linha:", &DSCampo, "LINHA", 8, 52, 80);
    edColuna = edicao(*this, p, "edColuna", "Coluna:", &DSCampo, "COLUNA", 96, 52, 80);
    edComprimento = edicao(*this, p, "edComprimento", "Comprimento:", &DSCampo, "TAM", 184, 52, 90);
    edLargura = edicao(*this, p, "edLargura", "Largura:", &DSCampo, "CDB_LARG", 282, 52, 90);
}

// Brings the chosen picture into the labels' image folder and stores the bare name, so the layout
// does not depend on where the picture was picked.
void TFormNovaImagem::EscolherImagem() {
    ui::TOpenDialog d(this);
    d.Title = "Escolher Imagem";
    d.Filter = "Bitmaps (*.bmp)|*.bmp|Todos os Arquivos (*.*)|*.*";
    d.FileMustExist = true;
    if (!d.Execute()) return;
    const std::string nome = rtl::ExtractFileName(d.FileName);
    // Joined without a separator, so the folder must come with its trailing one.
    const std::string destino = PastaImagensEtiquetas() + nome;
    // A picture already in the folder is not copied, as that would write the file onto itself.
    // Both paths are expanded first, so a relative and an absolute spelling of one file compare
    // equal.
    if (rtl::ExpandFileName(d.FileName) != rtl::ExpandFileName(destino))
        rtl::WriteFileBytes(destino, rtl::ReadFileBytes(d.FileName));
    // Comes after the copy, so a copy that throws leaves the old name in the field.
    FDM.TBEtiq_Campos.FieldByName("CAMPO")->SetAsString(nome);
}

// ---- "Configurar Etiquetas" ----

TFormEtiquetas::TFormEtiquetas(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormEtiquetas::TFormEtiquetas(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

// Builds the controls only: the detail data sources have no dataset until FormCreate attaches
// them. The three settings groups share the position 8, 90 because AtualizaBotoes shows at most
// one of them.
void TFormEtiquetas::montar() {
    SetName("FormEtiquetas");
    SetCaption("Configurar Etiquetas");
    SetClientWidth(780);
    SetClientHeight(560);
    ui::TWinControl* p = SBEdicao;
    edCodigo = CampoCadastro(*this, p, "edCodigo", "Código", "CODIGO", 8, 4, 70);
    edCodigo->SetReadOnly(true);
    edDescricao = CampoCadastro(*this, p, "edDescricao", "Descrição", "DESCRICAO", 86, 4, 330);
    // AtualizaBotoes compares these stored letters, so a new type needs a case there too.
    rgTipo = CaixaOpcoesCadastro(*this, p, "rgTipo", "Tipo de Impressão", "TIPO",
                                 {{"Gráfico", "G"}, {"Matricial", "M"}, {"Personalizado", "R"}}, 424, 0, 180, 84);

    gbGrafico = ui::Place<ui::TGroupBox>(p, this, "gbGrafico", 8, 90, 640, 130, "Gráfico");
    {
        // Edits 130 wide at steps of 144 start at 8, 152, 296 and 440; the last ends at 570,
        // inside the group's 640.
        int x = 8;
        for (auto [nome, rotulo, campo] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
                 {"edGMS", "Margem Superior:", "MS"},
                 {"edGDV", "Distância Vertical:", "DV"},
                 {"edGLPP", "Linhas por Página:", "LPP"},
                 {"edGTamFonte", "Tamanho da Fonte:", "TAMFONTE"}}) {
            edicao(*this, gbGrafico, nome, rotulo, &DSGrf, campo, x, 18, 130);
            x += 144;
        }
        x = 8;
        for (auto [nome, rotulo, campo] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
                 {"edGME", "Margem Esquerda:", "ME"},
                 {"edGDH", "Distância Horizontal:", "DH"},
                 {"edGEPL", "Etiquetas por Linha:", "EPL"}}) {
            edicao(*this, gbGrafico, nome, rotulo, &DSGrf, campo, x, 62, 130);
            x += 144;
        }
    }
    gbMatricial = ui::Place<ui::TGroupBox>(p, this, "gbMatricial", 8, 90, 640, 130, "Matricial");
    {
        // Steps of 118 put the third edit at 244, ending at 354, just short of the option group at
        // 360.
        int x = 8;
        for (auto [nome, rotulo, campo] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
                 {"edMAltEtiq", "Altura Etiqueta:", "ALTETIQ"},
                 {"edMLargEtiq", "Larg. Etiqueta:", "LARGETIQ"},
                 {"edMLargPag", "Larg. Página:", "LARGPAG"}}) {
            edicao(*this, gbMatricial, nome, rotulo, &DSMat, campo, x, 18, 110);
            x += 118;
        }
        x = 8;
        for (auto [nome, rotulo, campo] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
                 {"edMME", "Margem Esquerda:", "ME"}, {"edMEPL", "Etiquetas por Linha:", "EPL"}}) {
            edicao(*this, gbMatricial, nome, rotulo, &DSMat, campo, x, 62, 110);
            x += 118;
        }
        // TAMFONTE holds a code from 0 to 2 here, while the graphic group has a typed number in
        // the field of that name in its own table.
        opcoes(*this, gbMatricial, "rgMTamFonte", "Tamanho da Fonte:", &DSMat, "TAMFONTE",
               {{"Normal", "0"}, {"Comp. 12cpp", "1"}, {"Comp. 17cpp", "2"}}, 360, 8, 112, 100);
        opcoes(*this, gbMatricial, "rgMEspLin", "Espaçamento entre Linhas", &DSMat, "ESPLIN",
               {{"6lpp", "6"}, {"8lpp", "8"}}, 478, 8, 154, 100);
    }
    gbRelatorio = ui::Place<ui::TGroupBox>(p, this, "gbRelatorio", 8, 90, 640, 70, "Personalizado");
    ui::Place<ui::TLabel>(gbRelatorio, this, "lbRelatorio", 8, 18, 120, 13, "Relatório:");
    cbRelatorio = ui::Place<ui::TDBComboBox>(gbRelatorio, this, "cbRelatorio", 8, 34, 300, 21);
    cbRelatorio->SetDataSource(&DSRelatorio);
    cbRelatorio->SetDataField("NOME_RELATORIO");
    // The report names are read again at each entry into the box, so the list is current. The text
    // is saved and restored around the refill, which also keeps a name that is no longer listed.
    cbRelatorio->OnEnter = [this](ui::TObject*) {
        if (!DMEtiquetas()) return;
        rtl::TStringList nomes;
        DMEtiquetas()->CarregarRelatorios(nomes);
        const std::string atual = cbRelatorio->Text();
        cbRelatorio->Items().Clear();
        cbRelatorio->Items().AddStrings(nomes);
        cbRelatorio->SetText(atual);
    };

    gbCampos = ui::Place<ui::TGroupBox>(p, this, "gbCampos", 8, 226, 640, 270, "Campos");
    rgEtiqueta = ui::Place<ui::TRadioGroup>(gbCampos, this, "rgEtiqueta", 8, 16, 200, 40, "Escolha a Etiqueta:");
    rgEtiqueta->SetColumns(2);
    rgEtiqueta->Items().Add("Clientes");
    rgEtiqueta->Items().Add("Produtos");
    // Set before OnClick is assigned, so the starting choice does not open the fields from here.
    // The position goes to AbrirCampos as the kind of label, so the items must keep the order that
    // teProdutos relies on.
    rgEtiqueta->SetItemIndex(teProdutos);
    rgEtiqueta->OnClick = [this](ui::TObject*) {
        if (DMEtiquetas() && rgEtiqueta->ItemIndex() >= 0) DMEtiquetas()->AbrirCampos(rgEtiqueta->ItemIndex());
    };
    grdCampos = ui::Place<ui::TDBGrid>(gbCampos, this, "grdCampos", 8, 62, 450, 180);
    ColunasCadastro(*grdCampos, {{"CAMPO", 150}, {"LINHA", 50}, {"COLUNA", 50}, {"TAM", 50}, {"CDB", 40},
                                 {"CDB_LARG", 60}});
    grdCampos->SetDataSource(&DSCampos);
    // Changes go through the dialogs, opened by double click, so that each edit ends in GravarItem
    // or CancelarItem.
    grdCampos->SetReadOnly(true);
    grdCampos->OnDblClick = [this](ui::TObject*) { EditarItem(); };
    btAdicionarCampo = ui::Place<ui::TButton>(gbCampos, this, "btAdicionarCampo", 466, 62, 120, 25, "Adicionar Campo");
    btAdicionarCampo->OnClick = [this](ui::TObject*) { AdicionarCampo(); };
    btAdicionarImagem =
        ui::Place<ui::TButton>(gbCampos, this, "btAdicionarImagem", 466, 93, 120, 25, "Adicionar Imagem");
    btAdicionarImagem->OnClick = [this](ui::TObject*) { AdicionarImagem(); };
    btRemoverItem = ui::Place<ui::TButton>(gbCampos, this, "btRemoverItem", 466, 124, 120, 25, "Remover Item");
    btRemoverItem->OnClick = [this](ui::TObject*) { RemoverItem(); };
    btLimparLista = ui::Place<ui::TButton>(gbCampos, this, "btLimparLista", 466, 155, 120, 25, "Limpar Lista");
    btLimparLista->OnClick = [this](ui::TObject*) { LimparLista(); };
}

// Null when the form has no data module or one of another class. Callers test for that; dialogo
// does not, as its callers already have.
TDMEtiquetas* TFormEtiquetas::DMEtiquetas() const { return dynamic_cast<TDMEtiquetas*>(FDM); }

TDMCadastro* TFormEtiquetas::CriarDM() { return ui::New<TDMEtiquetas>(this); }

// The sources are attached after the base has run, and AtualizaBotoes comes last because it reads
// the type and the state from the same module.
void TFormEtiquetas::FormCreate(ui::TObject* Sender) {
    TFormMCadastro::FormCreate(Sender);
    if (TDMEtiquetas* dm = DMEtiquetas()) {
        DSMat.SetDataSet(&dm->TBEtiq_Mat);
        DSGrf.SetDataSet(&dm->TBEtiq_Grf);
        DSCampos.SetDataSet(&dm->TBEtiq_Campos);
        DSRelatorio.SetDataSet(&dm->dstEtiqRelatorio);
    }
    AtualizaBotoes();
}

void TFormEtiquetas::AoEntrarEdicao() {
    if (edDescricao->CanFocus()) edDescricao->SetFocus();
}

void TFormEtiquetas::AtualizaBotoes() {
    TFormMCadastro::AtualizaBotoes();
    // Until montar has reached this group the controls below may not exist, so an early call stops
    // here.
    if (!gbCampos) return;
    TDMEtiquetas* dm = DMEtiquetas();
    // Without a module the type matches no letter and all three settings groups are hidden.
    const char tipo = dm ? dm->GetTipo() : '\0';
    const bool aberto = dm && dm->TabelaPrincipal.Active();
    gbGrafico->SetVisible(tipo == 'G');
    gbMatricial->SetVisible(tipo == 'M');
    gbRelatorio->SetVisible(tipo == 'R');
    // A type R layout names a report instead of listing fields, so the list is hidden for it.
    gbCampos->SetVisible(aberto && (tipo == 'G' || tipo == 'M'));
    const bool editando = dm && db::InEditModes(dm->TabelaPrincipal.State());
    // The items belong to the main record, so their buttons follow its edit state. The methods
    // that open a dialog test the state again, since a double click on the grid does not pass
    // through a button.
    for (ui::TButton* b : {btAdicionarCampo, btAdicionarImagem, btRemoverItem, btLimparLista}) b->SetEnabled(editando);
}

void TFormEtiquetas::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro::DSLocalDataChange(Sender, Field);
    // A null field means the whole record changed, as when moving to another one. Otherwise only
    // TIPO alters what is shown, so typing in the other fields does not refresh the groups.
    if (!Field || Field->FieldName() == "TIPO") AtualizaBotoes();
}

// Takes ownership of d and frees it on both ways out, also when storing the item throws. The
// caller must have the item in insert or edit already.
void TFormEtiquetas::dialogo(TdlgModelo* d) {
    TDMEtiquetas& dm = *DMEtiquetas();
    try {
        // Closing the window counts as a cancel too: anything but mrOk discards the item.
        if (d->ShowModal() == ui::mrOk) dm.GravarItem();
        else dm.CancelarItem();
    } catch (...) {
        ui::Free(d);
        throw;
    }
    ui::Free(d);
}

void TFormEtiquetas::AdicionarCampo() {
    TDMEtiquetas* dm = DMEtiquetas();
    if (!dm || !db::InEditModes(dm->TabelaPrincipal.State())) return;
    // The item is inserted before the dialog opens, because the dialog's controls show and edit
    // the table's current record; a cancel takes it back.
    dm->NovoItem(false);
    dialogo(new TFormNovoCampo(this, *dm));
}

void TFormEtiquetas::AdicionarImagem() {
    TDMEtiquetas* dm = DMEtiquetas();
    if (!dm || !db::InEditModes(dm->TabelaPrincipal.State())) return;
    // The flag marks the new item as an image; EditarItem later asks ItemEhImagem to choose the
    // dialog.
    dm->NovoItem(true);
    dialogo(new TFormNovaImagem(this, *dm));
}

void TFormEtiquetas::EditarItem() {
    TDMEtiquetas* dm = DMEtiquetas();
    // A double click on an empty grid ends here, as there is no record to edit.
    if (!dm || !db::InEditModes(dm->TabelaPrincipal.State()) || dm->TBEtiq_Campos.IsEmpty()) return;
    const bool imagem = dm->ItemEhImagem();
    dm->EditarItem();
    if (imagem) dialogo(new TFormNovaImagem(this, *dm));
    else dialogo(new TFormNovoCampo(this, *dm));
}

// Tests only for the module, as LimparLista does; AtualizaBotoes keeps both buttons disabled while
// the main record is not being edited.
void TFormEtiquetas::RemoverItem() {
    if (TDMEtiquetas* dm = DMEtiquetas()) dm->ExcluirItem();
}

void TFormEtiquetas::LimparLista() {
    if (TDMEtiquetas* dm = DMEtiquetas()) dm->LimparItens();
}

}  // namespace quarv
