/*
 * Builds the export declaration window in code, binds its controls to data sources and hands
 * button clicks and grid keys over to the data module. Both constructors run montar(), which needs
 * no data module: it binds to the sources by address, and the handlers it installs look the module
 * up when they fire. FormCreate then attaches the two document datasets, fills the shipping
 * document types and gives the module a way to register an unknown person. The declaration's
 * NATUREZA decides which of two grids lying on the same spot is visible, and DSLocalDataChange
 * keeps that choice current.
 */
#include "business/invoices/issuing/DeclaracaoExportacaoForm.h"

#include "business/invoices/issuing/DeclaracaoExportacaoDados.h"
#include "business/products/UnitProdutos.h"
#include "common/MenuPrincipal.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "platform/rtl/Format.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/Interfaces.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ContatosDados.h"
#include "registers/ContatosForm.h"
#include "registers/Paises.h"

namespace quarv {

TFormDeclaracaoExportacao::TFormDeclaracaoExportacao(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormDeclaracaoExportacao::TFormDeclaracaoExportacao(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// Gives null when FDM is unset or is a module of another class, so callers test the result before
// using it.
TDMDeclaracaoExportacao* TFormDeclaracaoExportacao::DMDeclaracao() const {
    return dynamic_cast<TDMDeclaracaoExportacao*>(FDM);
}

TDMCadastro* TFormDeclaracaoExportacao::CriarDM() {
    auto* dm = ui::New<TDMDeclaracaoExportacao>(this);
    return dm;
}

namespace {

// Places a label and, 16 pixels below it, a combo box whose stored values are the item positions:
// the first text saves "0", the second "1". The order of itens is therefore part of the data
// format; inserting a text in the middle would change the meaning of saved rows. nome needs a
// two-letter prefix, since nome + 2 replaces it for the label: "cbTipo" gives "lbTipo".
ui::TDBValueComboBox* lista(TFormDeclaracaoExportacao& f, ui::TWinControl* pai, const char* nome, const char* rotulo,
                            db::TDataSource* fonte, const char* campo, std::initializer_list<const char*> itens, int x,
                            int y, int largura) {
    RotuloCadastro(f, pai, std::string("lb") + (nome + 2), rotulo, x, y);
    auto* c = ui::Place<ui::TDBValueComboBox>(pai, &f, nome, x, y + 16, largura, 21);
    c->SetDataSource(fonte);
    c->SetDataField(campo);
    int i = 0;
    for (const char* t : itens) {
        c->Items().Add(t);
        c->Values().Add(std::to_string(i++));
    }
    return c;
}

// The module is looked up at click time, not when the button is made, because the buttons are
// created in the constructor. Without a module the click does nothing, and acao runs inside
// MostrandoErro.
ui::TButton* botao(TFormDeclaracaoExportacao& f, ui::TWinControl* pai, const char* nome, const char* texto, int x, int y,
                   std::function<void(TDMDeclaracaoExportacao&)> acao) {
    auto* b = ui::Place<ui::TButton>(pai, &f, nome, x, y, 70, 25, texto);
    b->OnClick = [&f, acao = std::move(acao)](ui::TObject*) {
        MostrandoErro([&] {
            if (TDMDeclaracaoExportacao* dm = f.DMDeclaracao()) acao(*dm);
        });
    };
    return b;
}

}  // namespace

// Runs from the constructors, so nothing here may read the data module directly. The event methods
// use the control pointers set here without testing them for null.
void TFormDeclaracaoExportacao::montar() {
    SetName("FormDeclaracaoExportacao");
    SetCaption("Declaração de Exportação");
    SetClientWidth(900);
    SetClientHeight(600);
    ui::TWinControl* p = SBEdicao;
    edID = CampoCadastro(*this, p, "edID", "ID", "ID", 8, 4, 60);
    edID->SetReadOnly(true);
    cbTipo = lista(*this, p, "cbTipo", "Tipo", &DSLocal, "TIPO",
                   {"0-Declaração de Exportação", "1-Declaração Simplificada de Exportação",
                    "2-Declaração Única de Exportação"},
                   76, 4, 250);
    edNumero = CampoCadastro(*this, p, "edNumero", "Número da Declaração", "NUMERO", 334, 4, 140);
    edData = CampoCadastro(*this, p, "edData", "Data", "DATA", 482, 4, 96);
    cbNatureza = lista(*this, p, "cbNatureza", "Natureza", &DSLocal, "NATUREZA",
                       {"0-Exportação Direta", "1-Exportação Indireta"}, 586, 4, 180);
    edDataAverbacao = CampoCadastro(*this, p, "edDataAverbacao", "Data da averbação", "DATA_AVERBACAO", 456, 48, 110);
    framePais = QuadroLabelTop(this, p, "framePais", 8, 48, 440);
    framePais->Inicializar(
        "País de destino", &DSLocal, "PAIS", "NOME_PAIS",
        [this](ui::TObject*) {
            MostrandoErro([&] {
                if (TDMDeclaracaoExportacao* dm = DMDeclaracao()) dm->PesquisarPais();
            });
        },
        ClasseFormPaises());

    // The registration being typed, with its buttons.
    auto* gb = ui::Place<ui::TGroupBox>(p, this, "gbRegistro", 8, 96, 768, 130, "Registro de Exportação");
    edNumeroRE = CampoCadastro(*this, gb, "edNumeroRE", "Número do Registro de Exportação:", &DsDetalhe, "NUMERO", 8,
                               16, 190);
    edDataRE = CampoCadastro(*this, gb, "edDataRE", "Data:", &DsDetalhe, "DATA", 206, 16, 90);
    edNumeroCHC = CampoCadastro(*this, gb, "edNumeroCHC", "Número do Conhecimento de Embarque:", &DsDetalhe,
                                "NUMERO_CHC", 304, 16, 220);
    edDataCHC = CampoCadastro(*this, gb, "edDataCHC", "Data do Conhecimento de Embarque:", &DsDetalhe, "DATA_CHC",
                              532, 16, 220);
    // This combo is not built with lista() because its texts come from the data module; FormCreate
    // fills it.
    RotuloCadastro(*this, gb, "lbTipoConhecimento", "Tipo do Conhecimento de Embarque:", 8, 56);
    cbTipoConhecimento = ui::Place<ui::TDBValueComboBox>(gb, this, "cbTipoConhecimento", 8, 72, 260, 21);
    cbTipoConhecimento->SetDataSource(&DsDetalhe);
    cbTipoConhecimento->SetDataField("TIPO_CHC");
    int x = 300;
    for (auto [b, nome, texto, acao] :
         {std::tuple{&btnNovoRE, "btnNovoRE", "Novo", &TDMDeclaracaoExportacao::NovoRE},
          std::tuple{&btnAlterarRE, "btnAlterarRE", "Alterar", &TDMDeclaracaoExportacao::AlterarRE},
          std::tuple{&btnExcluirRE, "btnExcluirRE", "Excluir", &TDMDeclaracaoExportacao::ExcluirRE}}) {
        // A structured binding cannot be captured by a lambda in C++17, hence the plain copy of
        // the member pointer.
        auto op = acao;
        *b = botao(*this, gb, nome, texto, x, 68, [this, op](TDMDeclaracaoExportacao& dm) {
            (dm.*op)();
            // After Novo or Alterar the typing goes on in the number field. ExcluirRE is left out,
            // as it leaves no registration to type.
            if (op != &TDMDeclaracaoExportacao::ExcluirRE && edNumeroRE->CanFocus()) edNumeroRE->SetFocus();
        });
        // The three buttons land at 300, 376 and 452, and x ends at 528, so Gravar goes to 540 and
        // Cancelar to 616, a little apart from the others.
        x += 76;
    }
    // Gravar and Cancelar act on the detail table just while it is being inserted or edited; in
    // browse state a click has no effect.
    btnGravarRE = botao(*this, gb, "btnGravarRE", "Gravar", x + 12, 68, [](TDMDeclaracaoExportacao& dm) {
        if (db::InEditModes(dm.TabelaDetalhe.State())) dm.TabelaDetalhe.Post();
    });
    btnCancelarRE = botao(*this, gb, "btnCancelarRE", "Cancelar", x + 88, 68, [](TDMDeclaracaoExportacao& dm) {
        if (db::InEditModes(dm.TabelaDetalhe.State())) dm.TabelaDetalhe.Cancel();
    });

    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(p);
    // The alignment is cleared before the bounds are set, since an aligned control takes its
    // position from its parent.
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(8, 234, 768, 120);
    ColunasCadastro(*GrdDetalhe,
                    {{"ITEM", 40}, {"NUMERO", 120}, {"DATA", 80}, {"NUMERO_CHC", 160}, {"DATA_CHC", 80}, {"TIPO_CHC", 120}});
    // Goes through the button, so a double click gets the same error handling and focus change as
    // Alterar.
    GrdDetalhe->OnDblClick = [this](ui::TObject*) { btnAlterarRE->Click(); };

    grdDocumentosDiretos = GradeCadastro(*this, p, "grdDocumentosDiretos", &dsDocumentosDiretos,
                                         {{"ITEM", "Item", 40},
                                          {"DFE_CHAVE", "Chave do DF-e", 280},
                                          {"MODELO", "Mod", 40},
                                          {"SERIE", "Série", 40},
                                          {"NUMERO", "Número", 70},
                                          {"DATA_EMISSAO", "Emissão", 76},
                                          {"COD_ITEM", "Cód. Item", 80},
                                          {"DESCRICAO", "Descrição", 124}},
                                         8, 362, 768, 180);
    // Has the same bounds as grdDocumentosDiretos, so the two must not be visible together;
    // MostrarGradeNatureza sees to that.
    grdDocumentosIndiretos = GradeCadastro(*this, p, "grdDocumentosIndiretos", &dsDocumentosIndiretos,
                                           {{"ITEM", "Item", 40},
                                            {"DFE_CHAVE", "Chave do DF-e", 300},
                                            {"PESSOA", "Pessoa", 60},
                                            {"NOME_PESSOA", "Nome / Razão Social", 160},
                                            {"MODELO", "Mod", 40},
                                            {"SERIE", "Série", 40},
                                            {"NUMERO", "Número", 70},
                                            {"DATA_EMISSAO", "Emissão", 80},
                                            {"NUMERO_MEMO", "Núm. Memorando", 100},
                                            {"QUANTIDADE", "Quantidade", 80},
                                            {"UNIDADE", "Un.", 40}},
                                           8, 362, 768, 180);
    // Gives a grid its F5 (search) and F6 (open the register) keys, active in columns a and b
    // alone. pessoa chooses between people and products. The inner handler copies its captures
    // because it outlives montar().
    auto teclas = [this](ui::TDBGrid* g, const char* a, const char* b, bool pessoa) {
        g->OnKeyDown = [this, g, a, b, pessoa](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            if (k != ui::VK_F5 && k != ui::VK_F6) return;
            ui::TColumn* c = g->SelectedIndex() >= 0 ? g->Columns()[g->SelectedIndex()] : nullptr;
            if (!c || (c->FieldName() != a && c->FieldName() != b)) return;
            const bool pesquisar = k == ui::VK_F5;
            // Clearing the key marks it as handled. It is done before the action, so the key stays
            // consumed even when the search or the register fails.
            k = 0;
            MostrandoErro([&] {
                TDMDeclaracaoExportacao* dm = DMDeclaracao();
                if (!dm) return;
                if (pesquisar) pessoa ? dm->PesquisarPessoa() : dm->PesquisarProduto();
                else if (pessoa && ClasseFormContatos())
                    AbrirFormCadastro(ClasseFormContatosDireta(), nullptr, true);
                else if (!pessoa && ClasseFormProdutos())
                    MostrarFormCadastro<TFormProdutos>(true);
            });
        };
    };
    teclas(grdDocumentosDiretos, "COD_ITEM", "DESCRICAO", false);
    teclas(grdDocumentosIndiretos, "PESSOA", "NOME_PESSOA", true);
}

void TFormDeclaracaoExportacao::FormCreate(ui::TObject* Sender) {
    // The base class runs first, and the module is read after it.
    TFormMCadastro1xN::FormCreate(Sender);
    TDMDeclaracaoExportacao* dm = DMDeclaracao();
    if (!dm) return;
    dsDocumentosDiretos.SetDataSet(&dm->dstDocumentosDiretos);
    dsDocumentosIndiretos.SetDataSet(&dm->dstDocumentosIndiretos);
    // Called with a document number that has no person yet. Without a contacts window, or when the
    // user declines, it returns and nothing is registered. The lambda holds dm and not the form,
    // and is itself stored in dm.
    dm->CadastrarPessoa = [dm](const std::string& Documento) {
        if (!ClasseFormContatos() ||
            !Confirmar(rtl::Format("CNPJ '%s' não cadastrado. Cadastrar agora?", {Documento})))
            return;
        auto* contatos = ui::New<TDMContatos>(dm, dm->FBancoDados);
        // Frees the contacts module on leaving the callback, also when filling the field or
        // opening the window throws.
        struct TLiberar {
            TDMContatos* m;
            ~TLiberar() { ui::Free(m); }
        } liberar{contatos};
        // The new record must exist before the document number can be written into it.
        contatos->Novo();
        contatos->TabelaPrincipal.FieldByName("CPF_CNPJ")->SetAsString(Documento);
        AbrirFormCadastro(ClasseFormContatosDireta(), contatos, true, true, true);
    };
    for (const std::string& t : dm->ListarTiposConhecimento()) {
        cbTipoConhecimento->Items().Add(t);
        // The stored value is the first two characters of the text, so a text starting with "10"
        // saves "10". ListarTiposConhecimento has to put the code there.
        cbTipoConhecimento->Values().Add(t.substr(0, 2));
    }
    MostrarGradeNatureza();
}

void TFormDeclaracaoExportacao::AoEntrarEdicao() {
    if (edData->CanFocus()) edData->SetFocus();
}

void TFormDeclaracaoExportacao::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    // A null Field means that the record as a whole changed, for example on moving to another one,
    // so the grid is chosen again. Edits of fields other than NATUREZA leave it alone.
    if (!Field || Field->FieldName() == "NATUREZA") MostrarGradeNatureza();
}

// The tests run from left to right, so the field is read only from an open table with a row. No
// module, a closed or empty table and a null nature all give -1, which hides both grids; 0 shows
// the direct documents and 1 the indirect ones.
void TFormDeclaracaoExportacao::MostrarGradeNatureza() {
    TDMDeclaracaoExportacao* dm = DMDeclaracao();
    const int natureza = dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty() &&
                                 !dm->TabelaPrincipal.FieldByName("NATUREZA")->IsNull()
                             ? dm->GetNatureza()
                             : -1;
    grdDocumentosDiretos->SetVisible(natureza == 0);
    grdDocumentosIndiretos->SetVisible(natureza == 1);
}

void RegistrarTelaDeclaracaoExportacao() { RegistrarTela<TFormDeclaracaoExportacao>("DeclaraodeExportao1"); }

}  // namespace quarv
