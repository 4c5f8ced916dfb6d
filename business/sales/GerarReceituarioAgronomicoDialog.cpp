/*
 * Builds the dialog that edits one prescription, directly on the current record of the data
 * module's TabelaPrincipal. The edits and memos are bound through dsReceituario, so the dialog
 * keeps no copy of the values. The bold header labels are not bound: AtualizarCabecalho refills
 * them on each data change. City searches go to the module with 1 for the property and 2 for the
 * agronomist. The registered callback opens the dialog modally and returns only whether it was
 * confirmed; nothing here posts or cancels the record.
 */
#include "business/sales/GerarReceituarioAgronomicoDialog.h"

#include "business/sales/ReceituarioAgronomicoDados.h"
#include "framework/ControlesCadastro.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

namespace {

// The font is changed in a local variable and then set back as a whole, which is what applies the
// bold to the label. The caption starts empty and is filled by AtualizarCabecalho.
ui::TLabel* negrito(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, int x, int y, int largura) {
    auto* l = ui::Place<ui::TLabel>(pai, dono, nome, x, y, largura, 16, "");
    ui::TFont f = l->Font();
    f.Style = ui::fsBold;
    l->SetFont(f);
    return l;
}

}  // namespace

// DM is kept by reference and must outlive the dialog. The header labels have to be created before
// the data change handler is connected, since AtualizarCabecalho uses all five without checking
// them.
TdlgGerarReceituarioAgronomico::TdlgGerarReceituarioAgronomico(ui::TComponent* AOwner, TDMReceituarioAgronomico& DM)
    : TdlgModelo(AOwner), FDM(DM) {
    SetName("dlgGerarReceituarioAgronomico");
    SetCaption("Gerar Receituário Agronômico");
    SetClientWidth(720);
    SetClientHeight(560);
    // The base dialog's panel and buttons, placed for this dialog's size: the buttons sit apart from the panel.
    pnlDialog->SetBounds(8, 8, 704, 510);
    btnOk->SetBounds(504, 528, 127, 25);
    btnOk->SetCaption("&Gerar Receituário");
    btnCancelar->SetBounds(637, 528, 75, 25);
    dsReceituario.SetDataSet(&DM.TabelaPrincipal);
    db::TDataSource* ds = &dsReceituario;
    ui::TPanel* p = pnlDialog;

    // The order item, read-only.
    int x = 12;
    // Each tuple gives the name, the title, the width and the member that receives the value
    // label. With a gap of 10 the columns start at 12, 92, 142, 402 and 612, and the last ends at
    // 682, inside the panel's 704.
    for (auto [nome, rotulo, largura, destino] :
         {std::tuple{"Pedido", "Nº Pedido", 70, &lblPedido}, std::tuple{"Item", "Item", 40, &lblItem},
          std::tuple{"Cliente", "Cliente", 250, &lblCliente}, std::tuple{"Produto", "Produto", 200, &lblProduto},
          std::tuple{"Quantidade", "Quant.", 70, &lblQuantidade}}) {
        // Title and value labels share one owner, so the "lblTitulo" and "lbl" prefixes keep their
        // names distinct.
        ui::Place<ui::TLabel>(p, this, std::string("lblTitulo") + nome, x, 8, largura, 16, rotulo);
        *destino = negrito(this, p, (std::string("lbl") + nome).c_str(), x, 24, largura);
        x += largura + 10;
    }
    edNumero = CampoCadastro(*this, p, "edNumero", "Número", ds, "NUMERO", 12, 48, 70);
    CampoCadastro(*this, p, "edData", "Data", ds, "DATA", 90, 48, 90);
    CampoCadastro(*this, p, "edDiagnostico", "Diagnóstico", ds, "DIAGNOSTICO", 188, 48, 250);
    CampoCadastro(*this, p, "edDosagem", "Dosagem", ds, "DOSAGEM", 446, 48, 246);
    // Puts the label at my and the memo 16 below it, 60 high: for my = 92 the memo spans 108 to
    // 168, just clear of the next row at 172.
    auto memo = [&](const char* nome, const char* rotulo, const char* campo, int mx, int my) {
        RotuloCadastro(*this, p, (std::string("lb") + nome).c_str(), rotulo, mx, my);
        auto* m = ui::Place<ui::TDBMemo>(p, this, nome, mx, my + 16, 336, 60);
        m->SetDataSource(ds);
        m->SetDataField(campo);
    };
    memo("mmModoUso", "Modo de Uso", "MODO_USO", 12, 92);
    memo("mmEpocaAplicacao", "Época de Aplicação", "EPOCA_APLICACAO", 356, 92);
    memo("mmRecomendacoes", "Recomendações", "RECOMENDACOES", 12, 172);
    memo("mmObservacoes", "Observações", "OBSERVACOES", 356, 172);

    pcDados = ui::Place<ui::TPageControl>(p, this, "pcDados", 12, 256, 680, 244);
    // The tabs appear in the order of the calls to this helper, because SetPageControl is what
    // adds the sheet to pcDados.
    auto pagina = [&](const char* nome, const char* titulo) {
        auto* t = new ui::TTabSheet(this);
        t->SetName(nome);
        t->SetCaption(titulo);
        t->SetPageControl(pcDados);
        return t;
    };
    auto botaoCidade = [&](ui::TWinControl* pai, const char* nome, int bx, int by, int tipo) {
        auto* b = ui::Place<ui::TSpeedButton>(pai, this, nome, bx, by, 23, 21);
        b->SetHint("Pesquisar cidade");
        b->ShowHint = true;
        ui::LoadStockGlyph(b->Glyph(), "search");
        // tipo is captured by value because the click comes long after this helper has returned.
        b->OnClick = [this, tipo](ui::TObject*) {
            try {
                FDM.PesquisarCidade(tipo);
            } catch (const std::exception& e) {
                // A failed search ends in a message here instead of leaving the click handler as
                // an exception.
                ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
            }
        };
        return b;
    };
    ui::TTabSheet* propriedade = pagina("tsPropriedade", "Dados da Propriedade");
    CampoCadastro(*this, propriedade, "edNomeProdutor", "Nome do Produtor", ds, "NOME_PRODUTOR", 8, 8, 400);
    CampoCadastro(*this, propriedade, "edCPFProdutor", "CPF", ds, "CPF_PRODUTOR", 416, 8, 150);
    CampoCadastro(*this, propriedade, "edNomeImovel", "Nome do Imóvel", ds, "NOME_IMOVEL", 8, 52, 400);
    CampoCadastro(*this, propriedade, "edLocalizacao", "Localização do Imóvel", ds, "LOCALIZACAO_IMOVEL", 8, 96, 400);
    // The F5 handler below compares the names of the city and state edits as text, so renaming one
    // here means changing it there too.
    edCidadeImovel = CampoCadastro(*this, propriedade, "edCidadeImovel", "Cidade", ds, "NOME_CIDADE_IMOVEL", 416, 96, 180);
    CampoCadastro(*this, propriedade, "edUFImovel", "UF", ds, "UF_IMOVEL", 602, 96, 30);
    btnCidadeImovel = botaoCidade(propriedade, "btnCidadeImovel", 638, 112, 1);
    CampoCadastro(*this, propriedade, "edCultura", "Cultura", ds, "CULTURA", 8, 140, 250);
    CampoCadastro(*this, propriedade, "edAreaTotal", "Área Total", ds, "AREA_TOTAL", 266, 140, 110);
    CampoCadastro(*this, propriedade, "edAreaTratar", "Área a Tratar", ds, "AREA_TRATAR", 384, 140, 110);

    ui::TTabSheet* produto = pagina("tsProduto", "Dados do Produto");
    CampoCadastro(*this, produto, "edProduto", "Produto", ds, "PRODUTO", 8, 8, 400);
    CampoCadastro(*this, produto, "edClasse", "Classe toxicológica", ds, "CLASSE_TOXICOLOGICA", 8, 52, 250);
    CampoCadastro(*this, produto, "edCarencia", "Carência", ds, "CARENCIA", 266, 52, 200);
    CampoCadastro(*this, produto, "edToxidade", "Toxidade", ds, "TOXIDADE", 8, 96, 250);

    ui::TTabSheet* profissional = pagina("tsProfissional", "Dados do Profissional");
    CampoCadastro(*this, profissional, "edNomeProfissional", "Nome", ds, "NOME_PROFISSIONAL", 8, 8, 400);
    CampoCadastro(*this, profissional, "edCPFProfissional", "CPF", ds, "CPF_PROFISSIONAL", 416, 8, 150);
    CampoCadastro(*this, profissional, "edCREA", "CREA", ds, "CREA", 8, 52, 150);
    CampoCadastro(*this, profissional, "edVistoCREA", "Visto / CREA", ds, "VISTO_CREA", 166, 52, 150);
    CampoCadastro(*this, profissional, "edCarteira", "Carteira", ds, "CARTEIRA", 324, 52, 150);
    CampoCadastro(*this, profissional, "edEnderecoProfissional", "Endereço", ds, "ENDERECO_PROFISSIONAL", 8, 96, 400);
    edCidadeProfissional = CampoCadastro(*this, profissional, "edCidadeProfissional", "Cidade", ds,
                                         "NOME_CIDADE_PROFISSIONAL", 416, 96, 180);
    CampoCadastro(*this, profissional, "edUFProfissional", "UF", ds, "UF_PROFISSIONAL", 602, 96, 30);
    btnCidadeProfissional = botaoCidade(profissional, "btnCidadeProfissional", 638, 112, 2);
    // Opens on the property page, whichever page was added last.
    pcDados->SetActivePageIndex(0);

    // F5 in a page's city or state: its search.
    OnKeyDown = [this](ui::TObject*, ui::TKey& tecla, ui::TShiftState) {
        if (tecla != ui::VK_F5) return;
        // With no focused control the name is empty, matches none of the four edits and leaves the
        // key alone.
        const std::string nome = ActiveControl() ? ActiveControl()->Name() : std::string();
        if (nome == "edCidadeImovel" || nome == "edUFImovel") FDM.PesquisarCidade(1);
        else if (nome == "edCidadeProfissional" || nome == "edUFProfissional") FDM.PesquisarCidade(2);
        else return;
        // Reached only after a search was started, so F5 in other controls is passed on unchanged.
        tecla = 0;
    };
    // The changed field is ignored and the whole header is refilled. Editing the producer's name
    // on the property page, for example, also updates "Cliente" above.
    dsReceituario.OnDataChange = [this](db::TDataSource&, db::TField*) { AtualizarCabecalho(); };
    // The record may have been loaded before the handler was connected, so the first fill is made
    // explicitly.
    AtualizarCabecalho();
}

void TdlgGerarReceituarioAgronomico::AtualizarCabecalho() {
    db::TDataSet& t = FDM.TabelaPrincipal;
    // While the table is closed there is no record to read, and the labels keep their last texts.
    if (!t.Active()) return;
    auto texto = [&](const char* c) { return t.FieldByName(c)->AsString(); };
    // Pads the order number to seven digits: 1234 becomes 0001234.
    lblPedido->SetCaption(rtl::FormatFloat("0000000", t.FieldByName("PEDIDO_NUMERO")->AsInteger()));
    lblItem->SetCaption(texto("ITEM"));
    // The client shown is the prescription's own producer name, the same field edNomeProdutor
    // edits, and not a separate look-up.
    lblCliente->SetCaption(texto("NOME_PRODUTOR"));
    lblProduto->SetCaption(texto("PRODUTO"));
    // Thousands separator and always three decimals: 1234.5 is shown with the decimals 500.
    lblQuantidade->SetCaption(rtl::FormatFloat(",0.000", t.FieldByName("QUANTIDADE")->AsFloat()));
}

// The module is given a function to call and so needs no knowledge of this dialog class. The
// function receives the module whose record is to be edited, and a new dialog is built for each
// call.
void RegistrarDialogoReceituario() {
    TDMReceituarioAgronomico::RegistrarDialogo([](TDMReceituarioAgronomico& dm) {
        auto* d = ui::New<TdlgGerarReceituarioAgronomico>(nullptr, dm);
        // Any result other than mrOk counts as not confirmed. The answer is stored first because
        // the dialog, created without an owner, is freed before returning.
        const bool ok = d->ShowModal() == ui::mrOk;
        ui::Free(d);
        return ok;
    });
}

}  // namespace quarv
