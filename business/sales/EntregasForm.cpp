/*
 * Builds the delivery window in code and keeps its controls in step with the data module
 * TDMEntregas, which holds the records and does the work. Both constructors end in montar(), which
 * places the controls and wires their events; those events reach the module through DMEntregas().
 * Changes of the record come back through DSLocalDataChange(), which repositions the coded lists
 * kept in FListas and refreshes what depends on the situation. FMostrandoListas is raised during
 * that repositioning, so that showing a value is never taken for a choice by the user.
 * RegistrarTelaEntregas() makes the window known to the menu and to other modules.
 */
#include "business/sales/EntregasForm.h"

#include "business/sales/EntregasDados.h"
#include "common/MenuPrincipal.h"
#include "common/Usuario.h"
#include "framework/AbrirCadastro.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/EdicaoData.h"
#include "framework/Interfaces.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/NumeroInteiro.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ContatosForm.h"

namespace quarv {

TFormEntregas::TFormEntregas(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormEntregas::TFormEntregas(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// The cast gives null when FDM is unset or holds another kind of data module, so callers test the
// result before using it.
TDMEntregas* TFormEntregas::DMEntregas() const { return dynamic_cast<TDMEntregas*>(FDM); }

TDMCadastro* TFormEntregas::CriarDM() { return ui::New<TDMEntregas>(this); }

// Places a label and a drop-down list over an integer-coded field and records the pair in FListas.
// Nome must begin with a two-letter prefix, which is cut off to name the label: "cbMotivo" gives
// "lbMotivo", the name montar() later looks up.
ui::TComboBox* TFormEntregas::lista(const char* Nome, const char* Rotulo, const char* Campo, int X, int Y, int Largura,
                                    std::vector<std::pair<const char*, int>> Itens) {
    ui::TLabel* rotulo = RotuloCadastro(*this, SBEdicao, std::string("lb") + (Nome + 2), Rotulo, X, Y);
    auto* c = ui::Place<ui::TComboBox>(SBEdicao, this, Nome, X, Y + 16, Largura, 21);
    rotulo->FocusControl = c;
    c->SetStyle(ui::csDropDownList);
    TListaCodigos l{c, Campo, {}};
    // Texts and codes are appended together, so a position in the list is also the position of its
    // code. Adding to one without the other would store wrong codes.
    for (const auto& [texto, codigo] : Itens) {
        c->Items().Add(texto);
        l.Codigos.push_back(codigo);
    }
    // The handler keeps the position and not a reference to the element, because later calls of
    // lista() grow FListas and can move its elements.
    const size_t indice = FListas.size();
    c->OnChange = [this, indice](ui::TObject*) {
        const TListaCodigos& l = FListas[indice];
        TDMEntregas* dm = DMEntregas();
        const int i = l.Lista->ItemIndex();
        // Ignores changes made by mostrarListas(), changes outside an edit, and an empty
        // selection, whose index -1 would fall before the first code.
        if (FMostrandoListas || !dm || !dm->CabecalhoEmEdicao() || i < 0) return;
        db::TField& f = *dm->TabelaPrincipal.FieldByName(l.Campo);
        try {
            // A negative code stands for null: choosing the blank reason clears the field instead
            // of storing -1.
            if (l.Codigos[static_cast<size_t>(i)] < 0) f.Clear();
            else f.SetAsInteger(l.Codigos[static_cast<size_t>(i)]);
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
            // When the field refuses the value, the list still shows the refused text; this takes
            // it back to what the field holds.
            mostrarListas();
        }
    };
    FListas.push_back(std::move(l));
    return c;
}

// Runs once, from the constructor body, when the base form's SBEdicao, GrdDetalhe and
// MenuRelatorios can already be used. Controls must be placed before the code that looks them up
// or refreshes them.
void TFormEntregas::montar() {
    SetName("FormEntregas");
    SetCaption("Entregas");
    SetClientWidth(1000);
    SetClientHeight(640);
    edID = CampoCadastro(*this, SBEdicao, "edID", "ID", "ID", 8, 4, 70);
    edID->SetReadOnly(true);
    cbTipo = lista("cbTipo", "Tipo", "TIPO", 86, 4, 110, {{"Retirada", 0}, {"Transporte", 1}});
    cbSituacao = lista("cbSituacao", "Situação", "SITUACAO", 204, 4, 120,
                       {{"Agendada", EntregaAgendada},
                        {"Em entrega", EntregaEmEntrega},
                        {"Entregue", EntregaEntregue},
                        {"Não entregue", EntregaNaoEntregue}});
    edDataEntrega = CampoCadastro(*this, SBEdicao, "edDataEntrega", "Data prevista", "DATAHORA_ENTREGA", 332, 4, 130);
    // Kept because atualizarSituacao() changes this caption. FindComponent gives null for an
    // unknown name, hence the test there before use.
    lbDataEntrega = static_cast<ui::TLabel*>(FindComponent("lbDataEntrega"));
    edHoraEntrega = CampoCadastro(*this, SBEdicao, "edHoraEntrega", "Hora", "HORA_ENTREGA", 470, 4, 60);
    edEmissao = CampoCadastro(*this, SBEdicao, "edEmissao", "Emissão", "DATAHORA_EMISSAO", 538, 4, 130);
    edHoraEmissao = CampoCadastro(*this, SBEdicao, "edHoraEmissao", "Hora", "HORA_EMISSAO", 676, 4, 60);

    // The blank entry with -1 lets a reason be taken back to null. It shifts the others by one:
    // the first text of TextosMotivoNaoEntrega() is code 0 at position 1, the second is code 1 at
    // position 2.
    std::vector<std::pair<const char*, int>> motivos{{"", -1}};
    for (size_t i = 0; i < TextosMotivoNaoEntrega().size(); ++i)
        motivos.emplace_back(TextosMotivoNaoEntrega()[i].c_str(), static_cast<int>(i));
    cbMotivo = lista("cbMotivo", "Motivo da não entrega", "MOTIVO_NAO_ENTREGA", 8, 48, 220, std::move(motivos));
    lbMotivo = static_cast<ui::TLabel*>(FindComponent("lbMotivo"));
    edMotivoOutros = CampoCadastro(*this, SBEdicao, "edMotivoOutros", "Outros", "MOTIVO_OUTROS", 236, 48, 240);
    edNotaFiscal = CampoCadastro(*this, SBEdicao, "edNotaFiscal", "Nota fiscal", "NOTA_FISCAL", 484, 48, 90);
    edNotaFiscal->SetReadOnly(true);
    btnGerarNotaFiscal = ui::Place<ui::TButton>(SBEdicao, this, "btnGerarNotaFiscal", 582, 62, 120, 25,
                                                "Gerar nota fiscal");
    btnGerarNotaFiscal->OnClick = [this](ui::TObject*) {
        MostrandoErro([&] {
            if (TDMEntregas* dm = DMEntregas()) dm->GerarNotaFiscal();
        });
    };
    btnSelecionarNotaFiscal = ui::Place<ui::TButton>(SBEdicao, this, "btnSelecionarNotaFiscal", 706, 62, 140, 25,
                                                     "Selecionar Nota Fiscal");
    btnSelecionarNotaFiscal->OnClick = [this](ui::TObject*) {
        MostrandoErro([&] {
            if (TDMEntregas* dm = DMEntregas()) dm->PesquisarNotaFiscal();
        });
        // A note just linked can end the right to select another, so the buttons are worked out
        // again.
        AtualizaBotoes();
    };

    frameDestinatario = QuadroLabelTop(this, SBEdicao, "frameDestinatario", 8, 92, 440);
    frameDestinatario->Inicializar(
        "Destinatário", &DSLocal, "DESTINATARIO", "NOME_DESTINATARIO",
        [this](ui::TObject*) {
            if (TDMEntregas* dm = DMEntregas()) dm->PesquisarDestinatario();
        },
        ClasseFormContatos());

    gbEndereco = ui::Place<ui::TGroupBox>(SBEdicao, this, "gbEndereco", 8, 136, 740, 84, "Endereço");
    // Lays the boxes from left to right with 6 pixels between them: the first starts at 8 and is
    // 180 wide, so the second starts at 194, and the last ends at 730 in a group 740 wide. A wider
    // box needs room taken from another.
    int x = 8;
    for (const auto& [campo, rotulo, largura] :
         {std::tuple{"LOGRADOURO", "Logradouro", 180}, std::tuple{"NUMERO", "Número", 50},
          std::tuple{"COMPLEMENTO", "Complemento", 90}, std::tuple{"BAIRRO", "Bairro", 110},
          std::tuple{"CEP", "CEP", 76}, std::tuple{"CIDADE", "Cidade", 150}, std::tuple{"UF", "UF", 30}}) {
        ui::TDBEdit* e = CampoCadastro(*this, gbEndereco, std::string("ed") + campo, rotulo, campo, x, 18, largura);
        e->SetReadOnly(true);
        x += largura + 6;
    }
    btnPesquisarEndereco = ui::Place<ui::TButton>(SBEdicao, this, "btnPesquisarEndereco", 756, 150, 118, 25,
                                                  "Pesquisar endereço");
    btnPesquisarEndereco->OnClick = [this](ui::TObject*) {
        try {
            if (TDMEntregas* dm = DMEntregas()) dm->PesquisarEndereco();
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    };
    btnAdicionarEndereco = ui::Place<ui::TButton>(SBEdicao, this, "btnAdicionarEndereco", 756, 182, 118, 25,
                                                  "Adicionar endereço");
    btnAdicionarEndereco->OnClick = [this](ui::TObject*) {
        try {
            if (TDMEntregas* dm = DMEntregas()) dm->AdicionarEndereco();
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    };

    RotuloCadastro(*this, SBEdicao, "lbObservacoes", "Observações", 8, 226);
    mmObservacoes = ui::Place<ui::TDBMemo>(SBEdicao, this, "mmObservacoes", 8, 242, 300, 62);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");

    gbFiltro = ui::Place<ui::TGroupBox>(SBEdicao, this, "gbFiltro", 316, 226, 566, 78, "Filtro");
    ui::Place<ui::TLabel>(gbFiltro, this, "lbPedido", 8, 18, 70, 13, "Nº Pedido");
    edPedido = ui::Numero(ui::Place<ui::TEditNumero>(gbFiltro, this, "edPedido", 8, 34, 70, 21), "Nº Pedido", {}, "0");
    edPedido->Inteiro = true;
    ui::Place<ui::TLabel>(gbFiltro, this, "lbPeriodo", 84, 18, 60, 13, "Data");
    edDataInicial = ui::Place<TEdicaoData>(gbFiltro, this, "edDataInicial", 84, 34, 86, 21);
    edDataFinal = ui::Place<TEdicaoData>(gbFiltro, this, "edDataFinal", 176, 34, 86, 21);
    ui::Place<ui::TLabel>(gbFiltro, this, "lbProduto", 268, 18, 60, 13, "Produto");
    edProduto = ui::Place<ui::TEdit>(gbFiltro, this, "edProduto", 268, 34, 100, 21);
    edProduto->OnChange = [this](ui::TObject*) { AtualizarQuantidade(); };
    lbQuantidade = ui::Place<ui::TLabel>(gbFiltro, this, "lbQuantidade", 374, 18, 70, 13, "Quantidade");
    edQuantidade = ui::Numero(ui::Place<ui::TEditNumero>(gbFiltro, this, "edQuantidade", 374, 34, 80, 21), "Quantidade");
    btnAdicionar = ui::Place<ui::TButton>(gbFiltro, this, "btnAdicionar", 462, 32, 90, 25, "&Adicionar");
    btnAdicionar->OnClick = [this](ui::TObject*) { btnAdicionarClick(); };

    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(SBEdicao);
    // The alignment is dropped before the bounds are set, since an aligned control has its place
    // decided by its parent.
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(8, 312, 866, 270);
    ColunasCadastro(*GrdDetalhe, {{"NUMERO_VENDA", 70},
                                  {"ITEM_VENDA", 40},
                                  {"NOTA_FISCAL", 90},
                                  {"PRODUTO", 80},
                                  {"DESCRICAO", 240},
                                  {"QUANTIDADE", 80},
                                  {"UNIDADE", 40},
                                  {"PESO_LIQUIDO", 80},
                                  {"PESO_BRUTO", 80}});
    // Index 1 is ITEM_VENDA, the second column in the list above; a change of the column order
    // must change this index too.
    GrdDetalhe->Columns()[1]->Title.Caption = "Item";
    // The product box is still empty, so this starts the quantity disabled and at 0.
    AtualizarQuantidade();

    auto* controle = new ui::TMenuItem(this);
    controle->SetName("ControledeEntrega1");
    controle->SetCaption("&Controle de Entrega...");
    controle->OnClick = [this](ui::TObject*) {
        if (TDMEntregas* dm = DMEntregas()) dm->ImprimirControleEntrega();
    };
    MenuRelatorios->Items().Add(controle);
}

void TFormEntregas::AoEntrarEdicao() {
    // The list is disabled outside an edit and then can't take the focus, so this is tested first.
    if (cbTipo->CanFocus()) cbTipo->SetFocus();
}

// Lets the base form set its own buttons, then the delivery's. The lists, the address buttons, the
// recipient and the addition of items need an open edit of the header.
void TFormEntregas::AtualizaBotoes() {
    TFormMCadastro1xN::AtualizaBotoes();
    TDMEntregas* dm = DMEntregas();
    const bool editando = dm && dm->CabecalhoEmEdicao();
    for (ui::TComboBox* c : {cbTipo, cbSituacao}) c->SetEnabled(editando);
    btnPesquisarEndereco->SetEnabled(editando);
    btnAdicionarEndereco->SetEnabled(editando);
    btnAdicionar->SetEnabled(editando);
    frameDestinatario->SetEnabled(editando);
    // The reverse of the others: generating a note needs a record on display and no edit in
    // progress. Selecting a note follows the data module's own rule.
    btnGerarNotaFiscal->SetEnabled(dm && !editando && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty());
    btnSelecionarNotaFiscal->SetEnabled(dm && dm->PodeSelecionarNotaFiscal());
    // The reason list depends on the edit state as well as on the situation, so it must be
    // refreshed here and not only when data changes.
    atualizarSituacao();
}

void TFormEntregas::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    mostrarListas();
    // A null Field reports a change of the record as a whole, such as a move to another one, where
    // the situation may differ too.
    if (!Field || Field->FieldName() == "SITUACAO") atualizarSituacao();
}

// Selects in each list the text of the field's code. Null is searched as -1: a null reason finds
// the blank text at position 0, while a null TIPO matches no code and leaves the list without a
// selection, as does an unknown code.
void TFormEntregas::mostrarListas() {
    TDMEntregas* dm = DMEntregas();
    const bool temEntrega = dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty();
    // Raised around the whole loop so that an OnChange caused by SetItemIndex returns at once
    // instead of writing to the record being shown.
    FMostrandoListas = true;
    for (const TListaCodigos& l : FListas) {
        int indice = -1;
        if (temEntrega) {
            db::TField& f = *dm->TabelaPrincipal.FieldByName(l.Campo);
            const int codigo = f.IsNull() ? -1 : f.AsInteger();
            for (size_t i = 0; i < l.Codigos.size(); ++i)
                if (l.Codigos[i] == codigo) indice = static_cast<int>(i);
        }
        l.Lista->SetItemIndex(indice);
    }
    FMostrandoListas = false;
}

// Without a data module the situation counts as EntregaEmEntrega, which gives the caption "Data
// prevista" and disables the reason controls.
void TFormEntregas::atualizarSituacao() {
    TDMEntregas* dm = DMEntregas();
    const int situacao = dm ? dm->GetSituacao() : EntregaEmEntrega;
    const bool prevista = situacao == EntregaEmEntrega || situacao == EntregaAgendada;
    if (lbDataEntrega) lbDataEntrega->SetCaption(prevista ? "Data prevista" : "Data");
    // The list also needs an open edit, as its OnChange ignores choices outside one; the label and
    // edMotivoOutros follow the situation alone.
    const bool motivo = situacao == EntregaNaoEntregue && dm && dm->CabecalhoEmEdicao();
    cbMotivo->SetEnabled(motivo);
    if (lbMotivo) lbMotivo->SetEnabled(situacao == EntregaNaoEntregue);
    edMotivoOutros->SetEnabled(situacao == EntregaNaoEntregue);
}

// Spaces alone count as no product. The quantity then returns to 0, because AdicionarItens()
// refuses a quantity without a product: a 2 left over from an earlier choice would block a
// selection by order.
void TFormEntregas::AtualizarQuantidade() {
    const bool produto = !rtl::Trim(edProduto->Text()).empty();
    edQuantidade->SetEnabled(produto);
    lbQuantidade->SetEnabled(produto);
    if (!produto) edQuantidade->SetText("0");
}

void TFormEntregas::btnAdicionarClick() {
    TDMEntregas* dm = DMEntregas();
    if (!dm || !dm->CabecalhoEmEdicao()) return;
    try {
        // An empty date box leaves its value at 0 and is no error. Text that isn't a date stops
        // the addition, and the message quotes that text.
        rtl::TDateTime inicial = 0, final = 0;
        for (const auto& [edicao, data] : {std::pair{edDataInicial, &inicial}, std::pair{edDataFinal, &final}})
            if (!edicao->Vazia() && !edicao->TentarData(*data))
                throw rtl::Exception(edicao->TextoData() + " não é uma data válida");
        // Everything is read before AdicionarItens() is called, so an entry refused while reading
        // leaves the delivery's items as they were.
        const int numero = ui::ValorInteiro(*edPedido);
        const double quantidade = edQuantidade->Valor();
        dm->AdicionarItens(numero, rtl::Trim(edProduto->Text()), inicial, final, quantidade);
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
}

void RegistrarTelaEntregas() {
    RegistrarTela<TFormEntregas>("Entregas2");
    // The sale opens a delivery of its own in the window.
    RegistrarCadastroModulo("Entregas2", [](TDMCadastro& dm, bool fechar) {
        AbrirFormCadastro<TFormEntregas>(&dm, true, fechar, true);
    });
}

}  // namespace quarv
