/*
 * Builds the selection windows for sales by customer, sales by city, discounts and customers'
 * purchase history, and runs their reports. Each constructor places the controls, wires their
 * handlers and ends with NovaSelecao, which sets the starting filters. VisualizaImprime then turns
 * the controls into named parameters, runs the template and calls the inherited step last, after
 * the filters have been read. Radio groups and combo boxes are read by position, so the order in
 * which items are added is tied to the values sent. The history window also works out the twelve
 * months that its report shows as columns.
 */
#include "business/reports/UnitSEVendasCliente.h"

#include "business/reports/FiltrosRelatorios.h"
#include <algorithm>

#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CondicaoCampo.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoNumero.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/UnitPesquisar.h"
#include "framework/filtroCidadeRegiao.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroFuncionarios.h"
#include "framework/filtroVendedor.h"
#include "platform/db/IBQuery.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"
#include "registers/CidadesDados.h"
#include "registers/ClassesClienteDados.h"

namespace quarv {

namespace {

// The list starts with an empty entry, so index 0 means no state chosen and the UF parameter is
// then empty text. NovaSelecao relies on that position. The label takes the first 28 pixels and
// the combo box follows it.
ui::TComboBox* comboUF(ui::TComponent* dono, ui::TWinControl* pai, int x, int y) {
    ui::Place<ui::TLabel>(pai, dono, "lblUF", x, y + 4, 24, 13, "UF:");
    auto* c = ui::Place<ui::TComboBox>(pai, dono, "cbUF", x + 28, y, 60, 21);
    c->SetStyle(ui::csDropDownList);
    c->Items().Add("");
    auto ufs = ListaUFs(false, GetBancoDados());
    for (int i = 0; i < ufs->Count(); ++i) c->Items().Add((*ufs)[i]);
    return c;
}

// Puts all options on one row by using as many columns as there are items. Nothing is selected
// here: a group stays at -1 until the caller or NovaSelecao picks an index.
ui::TRadioGroup* grupoOpcoes(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, const char* titulo, int x,
                             int y, int largura, std::initializer_list<const char*> itens) {
    auto* r = ui::Place<ui::TRadioGroup>(pai, dono, nome, x, y, largura, 44, titulo);
    r->SetColumns(static_cast<int>(itens.size()));
    for (const char* i : itens) r->Items().Add(i);
    return r;
}

}  // namespace

// ---- By customer ----------------------------------------------------------------------------

TFormSEVendasCliente::TFormSEVendasCliente(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEVendasCliente");
    SetCaption("Vendas por cliente - Seleção");
    SetClientWidth(960);
    SetClientHeight(360);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    FramePeriodo->SetPermitirVazio(true);
    rgTipoRelatorio = grupoOpcoes(this, sb, "rgTipoRelatorio", "Tipo de relatório", 190, 4, 220,
                                  {"Completo", "Simplificado"});
    rgTipoPessoa = grupoOpcoes(this, sb, "rgTipoPessoa", "Tipo de pessoa", 190, 52, 220, {"Física", "Jurídica"});
    // The two radio groups are stacked beside the period and end at 52 + 44 = 96, so the next row
    // starts at 106 or lower.
    int y = 4 + std::max(FramePeriodo->Height(), 96) + 6;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "FrameCliente", 8, y);
    y += FrameCliente->Height() + 6;
    FrameCidadeRegiao = ColocarFrame<TframeFiltroCidadeRegiao>(sb, this, "FrameCidadeRegiao", 8, y);
    FrameCidadeRegiao->SetBancoDados(GetBancoDados());
    cbUF = comboUF(this, sb, 230, y);
    y += FrameCidadeRegiao->Height() + 6;
    // Created before the frame that receives it and released in the destructor.
    FDMClasses = ui::New<TDMClassesCliente>(nullptr, nullptr, true);
    FrameClasse = new TFrameFiltroCampoEstrangeiro(this);
    FrameClasse->Dispor(sb, "FrameClasse", 8, y, 400);
    FrameClasse->Inicializar("Classe", FDMClasses, "CODIGO", "DESCRICAO", "00000");

    // The note numbers, on the right.
    const int xd = 440;
    ui::Place<ui::TLabel>(sb, this, "lblNumeroNF", xd, 8, 40, 13, "NF nº:");
    edNumeroNF = ui::Place<TEdicaoNumero>(sb, this, "edNumeroNF", xd + 44, 4, 90, 21);
    btnPesquisarNF = ui::Place<ui::TSpeedButton>(sb, this, "btnPesquisarNF", xd + 136, 4, 23, 22, "");
    btnPesquisarNF->Flat = true;
    ui::LoadStockGlyph(btnPesquisarNF->Glyph(), "search");
    btnPesquisarNF->SetHint("Pesquisar (F5)");
    btnPesquisarNF->ShowHint = true;
    btnPesquisarNF->OnClick = [this](ui::TObject*) { PesquisarNotaFiscal(); };
    btnAddNF = ui::Place<ui::TButton>(sb, this, "btnAddNF", xd + 166, 3, 90, 23, "Adicionar");
    btnAddNF->OnClick = [this](ui::TObject*) { btnAddNFClick(); };
    lbNotas = ui::Place<ui::TListBox>(sb, this, "lbNotas", xd, 32, 256, 120);
    btnExcluirNF = ui::Place<ui::TButton>(sb, this, "btnExcluirNF", xd + 262, 32, 90, 23, "Exluir Item");
    btnExcluirNF->OnClick = [this](ui::TObject*) {
        // With nothing selected the index is -1, and the click does nothing.
        if (lbNotas->ItemIndex() >= 0) lbNotas->Items().Delete(lbNotas->ItemIndex());
    };
    btnLimparNF = ui::Place<ui::TButton>(sb, this, "btnLimparNF", xd + 262, 60, 90, 23, "Limpar Lista");
    btnLimparNF->OnClick = [this](ui::TObject*) { lbNotas->Clear(); };
    // F5 opens the search. Enter adds the typed number, or moves to the next control when the
    // field is zero, so the user can leave the field without getting the message that
    // btnAddNFClick raises for zero. Setting the key to 0 marks it as handled.
    edNumeroNF->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F5) {
            k = 0;
            PesquisarNotaFiscal();
        } else if (k == ui::VK_RETURN) {
            k = 0;
            if (edNumeroNF->Valor() != 0) btnAddNFClick();
            else SelectNext(edNumeroNF);
        }
    };
    // Key preview is turned off while this field has the focus, so that its own handler deals with
    // the keys. OnExit turns it back on; the two handlers must stay paired, or the form keeps the
    // wrong setting.
    edNumeroNF->OnEnter = [this](ui::TObject* s) {
        edNumeroNF->SelectAll();
        DesabilitaKeyPreview(s);
    };
    edNumeroNF->OnExit = [this](ui::TObject* s) { HabilitaKeyPreview(s); };
    chkAgruparNF = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparNF", xd, 162, 160, 17, "Agrupar por NF");
    chkAbaterDevolucoes =
        ui::Place<ui::TCheckBox>(sb, this, "chkAbaterDevolucoes", xd + 170, 162, 150, 17, "Abater devoluções");
    NovaSelecao();
}

TFormSEVendasCliente::~TFormSEVendasCliente() { ui::Free(FDMClasses); }

// Adds the typed number to the list, refusing zero and duplicates with an exception. After a
// success the field is emptied and focused again, ready for the next number; after a duplicate the
// typed number stays.
void TFormSEVendasCliente::btnAddNFClick() {
    const int64_t numero = edNumeroNF->Valor();
    if (numero == 0) {
        // The focus moves before the throw, because nothing after it would run.
        if (edNumeroNF->CanFocus()) edNumeroNF->SetFocus();
        throw rtl::Exception("Informe o número da nota fiscal a adicionar");
    }
    // Comparing the text made from the number, not the typed text, makes 00123 and 123 the same
    // entry.
    const std::string texto = std::to_string(numero);
    if (lbNotas->Items().IndexOf(texto) >= 0) throw rtl::Exception("Número já adicionado na lista");
    lbNotas->Items().Add(texto);
    edNumeroNF->Clear();
    if (edNumeroNF->CanFocus()) edNumeroNF->SetFocus();
}

// Lets the user pick a note and copies its number into the field; adding it to the list remains a
// separate step. The query and its transaction are local, so the number has to be read before the
// method returns.
void TFormSEVendasCliente::PesquisarNotaFiscal() {
    db::TIBDatabase* bd = GetBancoDados();
    db::TIBTransaction tr(bd);
    db::TIBQuery consulta(bd, &tr);
    // The fields are created by hand, before the query opens, so that formats and handlers can be
    // attached to them below. The tuples must all have the same type for the braced list to
    // compile, so a size must stay a plain int.
    for (const auto& [campo, tipo, tam, rotulo] :
         {std::tuple{"ID_NOTAFISCAL", db::TFieldType::ftInteger, 0, "#"},
          std::tuple{"SITUACAO", db::TFieldType::ftInteger, 0, "Situação"},
          std::tuple{"TIPO", db::TFieldType::ftString, 1, "Tipo"},
          std::tuple{"MODELO", db::TFieldType::ftString, 3, "Modelo"},
          std::tuple{"SERIE", db::TFieldType::ftString, 4, "Série"},
          std::tuple{"NUMERO", db::TFieldType::ftInteger, 0, "Número"},
          std::tuple{"DATAEMISSAO", db::TFieldType::ftDate, 0, "Emissão"},
          std::tuple{"NOME_DESTINATARIO", db::TFieldType::ftString, 120, "Nome do destinatário/remetente"},
          std::tuple{"VALOR_TOTAL_NOTA", db::TFieldType::ftCurrency, 0, "Valor total da nota R$"}})
        AdicionarCampo(consulta, campo, tipo, tam, rotulo);
    consulta.FieldByName("VALOR_TOTAL_NOTA")->DisplayFormat = ",0.00";
    // The situation shown as its number and name.
    consulta.FieldByName("SITUACAO")->OnGetText = [](db::TField& f, std::string& t, bool) {
        static const char* const nomes[] = {"Normal", "Cancelada", "Inutilizada", "Denegada"};
        const int s = f.AsInteger();
        t = std::to_string(s) + (s >= 0 && s <= 3 ? std::string(" - ") + nomes[s] : std::string());
    };
    // Colour and legend by situation. Value 4 has no name in the list above, so its legend here is
    // what explains it to the user.
    const std::vector<TRegistroDestacado> regras{
        {"SITUACAO", rtl::Variant(4), static_cast<uint8_t>(TOperador::Igual), ui::clOlive, "Em edição", false},
        {"SITUACAO", rtl::Variant(1), static_cast<uint8_t>(TOperador::Igual), ui::clGray, "Cancelada", false},
        {"SITUACAO", rtl::Variant(2), static_cast<uint8_t>(TOperador::Igual), ui::clSilver, "Inutilizada", false}};
    // When the search returns false the method stops, and the typed number is left as it was.
    if (!PesquisarSelecao(consulta, tr,
                          "select ID_NOTAFISCAL, SITUACAO, TIPO, MODELO, SERIE, NUMERO, DATAEMISSAO, "
                          "NOME_DESTINATARIO, VALOR_TOTAL_NOTA from NOTASFISCAIS",
                          false, regras, "Notas fiscais", "", "NotasFiscaisVendasCliente"))
        return;
    // The search may leave the query closed; it must be open before the row is read.
    if (!consulta.Active()) consulta.Open();
    if (!consulta.IsEmpty()) {
        // It is the note's NUMERO that is used, not its ID_NOTAFISCAL, to match the numbers typed
        // by hand. An empty result changes nothing.
        edNumeroNF->SetValor(consulta.FieldByName("NUMERO")->AsInteger());
        if (edNumeroNF->CanFocus()) edNumeroNF->SetFocus();
    }
}

// Clears the note list as well, so numbers gathered for one report do not carry over to the next.
void TFormSEVendasCliente::NovaSelecao() {
    TFormMSelecRel::NovaSelecao();
    FramePeriodo->Limpar();
    FrameCliente->Limpar();
    FrameCidadeRegiao->Limpar();
    cbUF->SetItemIndex(0);
    FrameClasse->Limpar();
    // Neither type is the starting state; it reaches the report as a single space.
    rgTipoPessoa->SetItemIndex(-1);
    chkAgruparNF->SetChecked(false);
    chkAbaterDevolucoes->SetChecked(false);
    rgTipoRelatorio->SetItemIndex(0);
    edNumeroNF->Clear();
    lbNotas->Clear();
}

void TFormSEVendasCliente::VisualizaImprime(ui::TObject* Sender) {
    // When the period is refused, no report runs and the filters stay as they are.
    if (!FramePeriodo->Validar(true, true)) return;
    std::vector<std::string> notas;
    // The texts are copied out of the list box before the run, because NovaSelecao empties that
    // list.
    for (int i = 0; i < lbNotas->Items().Count(); ++i) notas.push_back(lbNotas->Items()[i]);
    const int pessoa = rgTipoPessoa->ItemIndex();
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FramePeriodo->GetDataInicial()));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FramePeriodo->GetDataFinal()));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    AdicionarParametro(p, "CIDADE", rtl::Variant(FrameCidadeRegiao->GetCidade()));
    AdicionarParametro(p, "REGIAO", rtl::Variant(FrameCidadeRegiao->GetRegiao()));
    AdicionarParametro(p, "UF", rtl::Variant(cbUF->Text()));
    AdicionarParametro(p, "CLASSE", rtl::Variant(FrameClasse->GetCodigo()));
    // Index 0 gives "F", 1 gives "J" and no choice gives " ", so this parameter is never empty
    // text.
    AdicionarParametro(p, "TIPO_PESSOA", rtl::Variant(std::string(pessoa == 0 ? "F" : pessoa == 1 ? "J" : " ")));
    // Sends a plain 0 or 1, so a missing choice counts as the complete report.
    AdicionarParametro(p, "SIMPLIFICADO", rtl::Variant(rgTipoRelatorio->ItemIndex() == 1 ? 1 : 0));
    // The note numbers as one bound value, one a line.
    AdicionarParametro(p, "LISTA_NOTA_FISCAL", rtl::Variant(ListaParametro(notas)));
    AdicionarParametro(p, "AGRUPAR_NOTA_FISCAL", rtl::Variant(Marcado(chkAgruparNF)));
    AdicionarParametro(p, "ABATER_DEVOLUCOES", rtl::Variant(Marcado(chkAbaterDevolucoes)));
    ExecutarRelatorio(Sender, "VendasCliente1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- By city --------------------------------------------------------------------------------

TFormSEVendasCidade::TFormSEVendasCidade(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEVendasCidade");
    SetCaption("Vendas por cidade - Seleção");
    SetClientWidth(620);
    SetClientHeight(340);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    rgTipo = grupoOpcoes(this, sb, "rgTipo", "Tipo de relatório", 190, 4, 300,
                         {"Completo", "Simplificado", "Apenas totais"});
    int y = 4 + FramePeriodo->Height() + 6;
    FrameListaVendedor = ColocarFrame<TframeFiltroFuncionarios>(sb, this, "FrameListaVendedor", 8, y);
    // The frame fills FVendedores through this pointer, and VisualizaImprime reads the same
    // vector. As a member it lasts as long as the form.
    FrameListaVendedor->Funcionarios = &FVendedores;
    FrameListaVendedor->SetCaption("Vendedor");
    y += FrameListaVendedor->Height() + 6;
    FrameCidadeRegiao = ColocarFrame<TframeFiltroCidadeRegiao>(sb, this, "FrameCidadeRegiao", 8, y);
    FrameCidadeRegiao->SetBancoDados(GetBancoDados());
    cbUF = comboUF(this, sb, 230, y);
    NovaSelecao();
}

// Also called from the constructor, where it gives the radio group its first selection;
// grupoOpcoes leaves it without one.
void TFormSEVendasCidade::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameListaVendedor->Limpar();
    FrameCidadeRegiao->Limpar();
    cbUF->SetItemIndex(0);
    rgTipo->SetItemIndex(0);
    TFormMSelecRel::NovaSelecao();
}

void TFormSEVendasCidade::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(false, true)) return;
    TParametroArray p;
    // The dates come from the fields bound to the period frame, which is why validation goes
    // first.
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "LISTA_VENDEDORES", rtl::Variant(ListaParametro(FVendedores)));
    AdicionarParametro(p, "CIDADE", rtl::Variant(FrameCidadeRegiao->GetCidade()));
    AdicionarParametro(p, "REGIAO", rtl::Variant(FrameCidadeRegiao->GetRegiao()));
    AdicionarParametro(p, "UF", rtl::Variant(cbUF->Text()));
    // The index is sent as it is: 0 complete, 1 simplified, 2 totals only. Inserting an option in
    // the middle would change the meaning of the later ones.
    AdicionarParametro(p, "TIPO_RELATORIO", rtl::Variant(rgTipo->ItemIndex()));
    ExecutarRelatorio(Sender, "VendasCidade1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Discounts ------------------------------------------------------------------------------

TFormSEDescontosPeriodo::TFormSEDescontosPeriodo(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEDescontosPeriodo");
    SetCaption("Descontos por Período - Seleção");
    SetClientWidth(720);
    SetClientHeight(360);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    RGTipoRel = grupoOpcoes(this, sb, "RGTipoRel", "Tipo do Relatório", 190, 4, 220, {"Completo", "Simplificado"});
    // The index is set before the handler is attached, since the handler uses chkMediaGeral, which
    // is still null at this point.
    RGTipoRel->SetItemIndex(0);
    RGTipoRel->OnClick = [this](ui::TObject*) { RGTipoRelClick(); };
    chkMediaGeral = ui::Place<ui::TCheckBox>(sb, this, "chkMediaGeral", 420, 22, 170, 17, "Calcular média geral");
    int y = 4 + FramePeriodo->Height() + 6;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "FrameCliente", 8, y);
    y += FrameCliente->Height() + 6;
    FrameCidadeRegiao = ColocarFrame<TframeFiltroCidadeRegiao>(sb, this, "FrameCidadeRegiao", 8, y);
    FrameCidadeRegiao->SetBancoDados(GetBancoDados());
    chkAgruparCidadeRegiao =
        ui::Place<ui::TCheckBox>(sb, this, "chkAgruparCidadeRegiao", 230, y + 2, 200, 17, "Agrupar por cidade/região");
    y += FrameCidadeRegiao->Height() + 8;
    ui::Place<ui::TLabel>(sb, this, "lblDesconto", 8, y + 4, 60, 13, "Desconto:");
    edDescINI = ui::Numero(ui::Place<ui::TEditNumero>(sb, this, "edDescINI", 72, y, 70, 21), "Desconto", "", ",0.000#");
    ui::Place<ui::TLabel>(sb, this, "lblDescA", 148, y + 4, 10, 13, "a");
    edDescFIN = ui::Numero(ui::Place<ui::TEditNumero>(sb, this, "edDescFIN", 162, y, 70, 21), "Desconto", "", ",0.000#");
    chkOrdenarDesconto =
        ui::Place<ui::TCheckBox>(sb, this, "chkOrdenarDesconto", 250, y + 2, 180, 17, "Ordenar por desconto");
    y += 30;
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(sb, this, "FrameVendedor", 8, y);
    FrameVendedor->SetCaption("Vendedor:");
    y += FrameVendedor->Height() + 6;
    chkAgruparVendedor =
        ui::Place<ui::TCheckBox>(sb, this, "chkAgruparVendedor", 8, y, 200, 17, "Agrupar por vendedor");
    // The two groupings exclude each other. Both handlers pass the same pair along with the
    // clicked box, so a third grouping would have to be added to both lists.
    chkAgruparCidadeRegiao->OnClick = [this](ui::TObject* s) {
        MarcarExclusivo(s, {chkAgruparCidadeRegiao, chkAgruparVendedor});
    };
    chkAgruparVendedor->OnClick = [this](ui::TObject* s) {
        MarcarExclusivo(s, {chkAgruparCidadeRegiao, chkAgruparVendedor});
    };
    // Called directly because the first selection was made without a handler; it disables the
    // average for the complete report that the window opens with.
    RGTipoRelClick();
    NovaSelecao();
}

// The general average goes only with the simplified report. Switching to the complete one also
// unticks it, so MEDIA_GERAL is not sent as 1 from a disabled box; switching back enables the box
// but does not restore the tick.
void TFormSEDescontosPeriodo::RGTipoRelClick() {
    const bool simplificado = RGTipoRel->ItemIndex() == 1;
    chkMediaGeral->SetEnabled(simplificado);
    if (!simplificado) chkMediaGeral->SetChecked(false);
}

// The report type and the general average are not reset here, so this method itself leaves both as
// the user set them.
void TFormSEDescontosPeriodo::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameCliente->Limpar();
    FrameCidadeRegiao->Limpar();
    FrameVendedor->Limpar();
    chkAgruparCidadeRegiao->SetChecked(false);
    chkAgruparVendedor->SetChecked(false);
    chkOrdenarDesconto->SetChecked(false);
    // Both ends are written as text with a decimal comma, in the same three decimals that the
    // fields display.
    edDescINI->SetText("0,000");
    edDescFIN->SetText("0,000");
    TFormMSelecRel::NovaSelecao();
}

void TFormSEDescontosPeriodo::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    // The limits are passed on exactly as read from the two fields; their order is not compared
    // here.
    AdicionarParametro(p, "DESCONTO_INICIAL", rtl::Variant(NumeroDigitado(edDescINI)));
    AdicionarParametro(p, "DESCONTO_FINAL", rtl::Variant(NumeroDigitado(edDescFIN)));
    AdicionarParametro(p, "CIDADE", rtl::Variant(FrameCidadeRegiao->GetCidade()));
    AdicionarParametro(p, "REGIAO", rtl::Variant(FrameCidadeRegiao->GetRegiao()));
    AdicionarParametro(p, "MEDIA_GERAL", rtl::Variant(Marcado(chkMediaGeral)));
    AdicionarParametro(p, "AGRUPAR_CIDADE_REGIAO", rtl::Variant(Marcado(chkAgruparCidadeRegiao)));
    AdicionarParametro(p, "AGRUPAR_VENDEDOR", rtl::Variant(Marcado(chkAgruparVendedor)));
    AdicionarParametro(p, "ORDENAR_DESCONTO", rtl::Variant(Marcado(chkOrdenarDesconto)));
    AdicionarParametro(p, "TIPO_RELATORIO", rtl::Variant(RGTipoRel->ItemIndex()));
    ExecutarRelatorio(Sender, "DescontosPeriodo1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Customers' purchase history ------------------------------------------------------------

std::vector<int> MesesHistorico(int Ano, rtl::TDateTime Hoje) {
    std::vector<int> meses;
    int ano = Ano, mes = 1, dia = 0;
    if (Ano == 0) {
        rtl::DecodeDate(Hoje, ano, mes, dia);
        --ano;
        ++mes;
        // Only December gets here: 10/12/2026 first becomes month 13 of 2025 and then 01/2026, so
        // the list runs from 202601 to 202612.
        if (mes > 12) mes = 1, ++ano;
    }
    for (int i = 0; i < 12; ++i) {
        meses.push_back(ano * 100 + mes);
        // Carries into the next year after December, so 202512 is followed by 202601 and not by
        // 202513.
        if (++mes > 12) mes = 1, ++ano;
    }
    return meses;
}

TFormHistoricoVendasSelecao::TFormHistoricoVendasSelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormHistoricoVendasSelecao");
    SetCaption("Histórico de Vendas");
    SetClientWidth(620);
    SetClientHeight(200);
    auto* sb = SbSelecao;
    ui::Place<ui::TLabel>(sb, this, "lblAno", 8, 8, 40, 13, "Ano");
    cbAno = ui::Place<ui::TComboBox>(sb, this, "cbAno", 8, 24, 160, 21);
    cbAno->SetStyle(ui::csDropDownList);
    rgOrdenacao = grupoOpcoes(this, sb, "rgOrdenacao", "Ordenação", 190, 4, 260, {"Alfabética", "Total de vendas"});
    chkListarInativos =
        ui::Place<ui::TCheckBox>(sb, this, "chkListarInativos", 8, 64, 260, 17, "Listar clientes inativos");
    chkListarClientesSemMovimento = ui::Place<ui::TCheckBox>(sb, this, "chkListarClientesSemMovimento", 8, 88, 300, 17,
                                                             "Listar clientes sem vendas no período");
    NovaSelecao();
}

// Rebuilds the year list on each reset, from the store's current day. Clearing first is needed, or
// the entries would be added again every time. In 2026 the list holds the last-twelve-months entry
// followed by 2026 down to 1927.
void TFormHistoricoVendasSelecao::NovaSelecao() {
    cbAno->Items().Clear();
    cbAno->Items().Add("Últimos 12 meses");
    int ano, mes, dia;
    rtl::DecodeDate(DiaLoja(GetBancoDados()), ano, mes, dia);
    for (int i = 0; i < 100; ++i) cbAno->Items().Add(std::to_string(ano - i));
    // Selected after the rebuild, because clearing the items drops the earlier selection. Index 0
    // must remain the last-twelve-months entry, since VisualizaImprime recognises it by position.
    cbAno->SetItemIndex(0);
    rgOrdenacao->SetItemIndex(0);
    // Inactive customers are listed unless the user unticks the box; those without sales are left
    // out unless it is ticked.
    chkListarInativos->SetChecked(true);
    chkListarClientesSemMovimento->SetChecked(false);
    TFormMSelecRel::NovaSelecao();
    if (cbAno->CanFocus()) cbAno->SetFocus();
}

void TFormHistoricoVendasSelecao::VisualizaImprime(ui::TObject* Sender) {
    // The first entry is words, not a year, so it is caught by its index and sent as 0, the value
    // MesesHistorico takes as the last twelve months. Other entries are read from their text.
    const int ano = cbAno->ItemIndex() <= 0 ? 0 : rtl::StrToIntDef(cbAno->Text(), 0);
    TParametroArray p;
    AdicionarParametro(p, "ANO", rtl::Variant(ano));
    AdicionarParametro(p, "ORDENACAO", rtl::Variant(rgOrdenacao->ItemIndex() == 1 ? 1 : 0));
    AdicionarParametro(p, "MOSTRAR_INATIVOS", rtl::Variant(Marcado(chkListarInativos)));
    AdicionarParametro(p, "MOSTRAR_SEM_MOVIMENTO", rtl::Variant(Marcado(chkListarClientesSemMovimento)));
    // The months as year × 100 + month, bound as integers.
    const std::vector<int> meses = MesesHistorico(ano, DiaLoja(GetBancoDados()));
    // Names run from MES1 to MES12 in the order of the list, so MES1 is the oldest month. For the
    // year 2025, MES1 is 202501 and MES12 is 202512.
    for (size_t i = 0; i < meses.size(); ++i) AdicionarParametro(p, "MES" + std::to_string(i + 1), rtl::Variant(meses[i]));
    // Calls the report module directly, unlike the other windows here, and asks for a zoom that
    // fits the page width.
    DMRelatorio().Executar("HistoricoVendas1", p, Visualizando(Sender), 1, false, TZoomRelatorio::LarguraPagina);
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
