/*
 * Lets the user pick products by their tax codes and turns the choice into named parameters for
 * the report "ProdTributacao1". Three data modules, living as long as the form, back the tax frame
 * and the NCM and CEST fields: a typed code is looked up for its description, and the search
 * button or F5 writes the code found back into the field. ParametrosRelatorio reduces list items
 * to their leading code and typed digits to a match pattern, and VisualizaImprime passes the
 * result on. The grouping boxes are handled through one list, agrupamentos, which serves both
 * their exclusive marking and their reset.
 */
#include "business/reports/UnitSEProdTributacao.h"

#include "business/invoices/ListasCST.h"
#include "business/tax/TributacoesDados.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/RelatorioDados.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ReferenciasFiscaisDados.h"

namespace quarv {

namespace {

// The leading code of a list item ("" for none or the blank item).
std::string codigoItem(const ui::TComboBox* c, size_t tamanho) {
    // With tamanho 2, "50/00 - Tributado" gives "50", so an IPI item that carries two codes is
    // passed on by the first alone.
    return c->ItemIndex() < 0 ? std::string() : rtl::Trim(c->Text().substr(0, std::min(tamanho, c->Text().size())));
}

// A code typed in part matches every code beginning with it.
std::string prefixo(const ui::TMaskEdit* e, size_t tamanho) {
    // tamanho is the full length of the code, 8 for NCM and 7 for CEST. "8471" becomes "8471%",
    // eight digits stay as they are for an exact match, and an empty field gives "%" alone.
    const std::string digitos = rtl::SomenteNumeros(e->Text());
    return digitos.size() < tamanho ? digitos + "%" : digitos;
}

// The description of the code typed, looked up in its register.
void descrever(TDMCadastro& dm, const ui::TMaskEdit* codigo, ui::TEdit* descricao) {
    // Cleared first so that an unknown or half-typed code does not keep the description of the
    // previous one.
    descricao->SetText("");
    const std::string texto = rtl::SomenteNumeros(codigo->Text());
    if (!texto.empty() && dm.Localizar("CODIGO", texto))
        descricao->SetText(dm.TabelaPrincipal.FieldByName("DESCRICAO")->AsString());
}

ui::TCheckBox* caixaTrib(TFormMSelecRel& f, const char* nome, int x, int y, const char* texto) {
    return ui::Place<ui::TCheckBox>(f.SbSelecao, &f, nome, x, y, 220, 17, texto);
}

}  // namespace

TFormSEProdTributacao::TFormSEProdTributacao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEProdTributacao");
    SetCaption("Produtos por Tributação - Seleção");
    SetClientWidth(640);
    SetClientHeight(470);
    // The modules are created without an owner, so the destructor has to free them. They come
    // before the controls because FrameTributacao is initialised with one and the change handlers
    // use the others.
    FDMTributacoes = ui::New<TDMTributacoes>(nullptr);
    auto* ncm = ui::New<TDMNCM>(nullptr);
    ncm->SetModoLista(true);
    FDMNCM = ncm;
    FDMCEST = ui::New<TDMCEST>(nullptr);
    int y = 8;
    FrameTributacao = ColocarFrame<TFrameFiltroCampoEstrangeiro>(SbSelecao, this, "FrameTributacao", 8, y);
    FrameTributacao->Inicializar("Tributação", FDMTributacoes, "CODIGO", "DESCRICAO", "00");
    y += FrameTributacao->Height() + 8;
    // y is captured by reference: a call places one row and moves y down by 27, so the order of
    // the calls is the order on screen.
    auto combo = [&](const char* nome, const char* rotulo, const std::vector<std::string>& itens) {
        ui::Place<ui::TLabel>(SbSelecao, this, std::string("lbl") + nome, 8, y + 3, 60, 13, rotulo);
        auto* c = ui::Place<ui::TComboBox>(SbSelecao, this, nome, 72, y, 420, 21);
        // Restricts the choice to the items of the list, which lets codigoItem rely on the code
        // standing at the start of the text.
        c->SetStyle(ui::csDropDownList);
        for (const std::string& i : itens) c->Items().Add(i);
        y += 27;
        return c;
    };
    cbCSTIPI = combo("cbCSTIPI", "IPI:",
                     {"", "50/00 - Tributado / Recuperação de crédito", "51/01 - Tributado com alíquota zero",
                      "52/02 - Isento", "53/03 - Não-tributado", "54/04 - Imune", "55/05 - Suspensão",
                      "99/49 - Outras"});
    cbCSTPIS = combo("cbCSTPIS", "PIS:", ListaCSTPIS(true, false, false));
    cbCSTCOFINS = combo("cbCSTCOFINS", "COFINS:", ListaCSTCOFINS(true, false, false));
    cbCSOSN = combo("cbCSOSN", "CSOSN:", ListaCSOSN(false, true, false));
    // descricao and botao refer to the form's own pointers, which are set here before the handlers
    // are attached. nome + 2 skips the "ed", so "edNCM" yields "edDescricaoNCM" and
    // "btnPesquisarNCM"; a new name must keep a two-letter prefix.
    auto codigo = [&](const char* nome, const char* rotulo, const char* mascara, ui::TEdit*& descricao,
                      ui::TButton*& botao) {
        ui::Place<ui::TLabel>(SbSelecao, this, std::string("lbl") + nome, 8, y + 3, 60, 13, rotulo);
        auto* e = ui::Place<ui::TMaskEdit>(SbSelecao, this, nome, 72, y, 80, 21);
        e->SetEditMask(mascara);
        descricao = ui::Place<ui::TEdit>(SbSelecao, this, std::string("edDescricao") + (nome + 2), 156, y, 300, 21);
        descricao->SetReadOnly(true);
        botao = ui::Place<ui::TButton>(SbSelecao, this, std::string("btnPesquisar") + (nome + 2), 460, y, 32, 21, "...");
        botao->SetHint("Pesquisar (F5)");
        botao->ShowHint = true;
        y += 27;
        return e;
    };
    // The mask has eight digit places, the length ParametrosRelatorio gives prefixo for this
    // field; the CEST mask has seven. Mask and length must change together.
    edNCM = codigo("edNCM", "NCM:", "9999.99.99;0;_", edDescricaoNCM, btnPesquisarNCM);
    edNCM->OnChange = [this](ui::TObject*) { edNCMChange(); };
    btnPesquisarNCM->OnClick = [this](ui::TObject*) { btnPesquisarNCMClick(); };
    edCEST = codigo("edCEST", "CEST:", "99.999.99;0;_", edDescricaoCEST, btnPesquisarCEST);
    edCEST->OnChange = [this](ui::TObject*) { edCESTChange(); };
    btnPesquisarCEST->OnClick = [this](ui::TObject*) { btnPesquisarCESTClick(); };
    // The handler captures e by value, since the loop variable is gone by the time a key is
    // pressed.
    for (ui::TMaskEdit* e : {edNCM, edCEST})
        e->OnKeyDown = [this, e](ui::TObject*, ui::TKey& Key, ui::TShiftState) {
            if (Key != ui::VK_F5) return;
            // Zeroing the key marks F5 as handled before the search opens.
            Key = 0;
            e == edNCM ? btnPesquisarNCMClick() : btnPesquisarCESTClick();
        };
    y += 6;
    // Keeps the top of the two columns of boxes: y runs down the left one and then returns here
    // for the right one. Because y += 21 is evaluated as the argument, a box is placed at the
    // position already moved down.
    const int y0 = y;
    chkMostrarProdutosSemEstoque = caixaTrib(*this, "chkMostrarProdutosSemEstoque", 8, y, "Mostrar produtos sem estoque");
    chkMostrarProdutosInativos = caixaTrib(*this, "chkMostrarProdutosInativos", 8, y += 21, "Mostrar produtos inativos");
    chkMostrarQuantidade = caixaTrib(*this, "chkMostrarQuantidade", 8, y += 21, "Mostrar quantidade");
    chkMostrarValor = caixaTrib(*this, "chkMostrarValor", 8, y += 21, "Mostrar valor");
    y = y0;
    chkAgruparICMS = caixaTrib(*this, "chkAgruparICMS", 250, y, "Agrupar por Tributação");
    chkAgruparIPI = caixaTrib(*this, "chkAgruparIPI", 250, y += 21, "Agrupar por IPI");
    chkAgruparPIS = caixaTrib(*this, "chkAgruparPIS", 250, y += 21, "Agrupar por PIS");
    chkAgruparCOFINS = caixaTrib(*this, "chkAgruparCOFINS", 250, y += 21, "Agrupar por COFINS");
    chkAgruparCSOSN = caixaTrib(*this, "chkAgruparCSOSN", 250, y += 21, "Agrupar por CSOSN");
    chkAgruparNCM = caixaTrib(*this, "chkAgruparNCM", 250, y += 21, "Agrupar por NCM");
    chkAgruparCEST = caixaTrib(*this, "chkAgruparCEST", 250, y += 21, "Agrupar por CEST");
    // The groupings exclude one another.
    for (ui::TCheckBox* c : agrupamentos())
        c->OnClick = [this](ui::TObject* Sender) { MarcarExclusivo(Sender, agrupamentos()); };
    // Runs after the controls exist, and gives the form its starting values.
    NovaSelecao();
}

TFormSEProdTributacao::~TFormSEProdTributacao() {
    ui::Free(FDMTributacoes);
    ui::Free(FDMNCM);
    ui::Free(FDMCEST);
}

// A new grouping box belongs here and in the name table of ParametrosRelatorio. Left out here, it
// would be neither exclusive nor reset; left out there, its mark would not be passed to the
// report.
std::vector<ui::TCheckBox*> TFormSEProdTributacao::agrupamentos() const {
    return {chkAgruparICMS, chkAgruparIPI, chkAgruparPIS, chkAgruparCOFINS, chkAgruparCSOSN, chkAgruparNCM,
            chkAgruparCEST};
}

void TFormSEProdTributacao::edNCMChange() { descrever(*FDMNCM, edNCM, edDescricaoNCM); }
void TFormSEProdTributacao::edCESTChange() { descrever(*FDMCEST, edCEST, edDescricaoCEST); }

void TFormSEProdTributacao::btnPesquisarNCMClick() {
    // A search that returns false or ends on an empty table leaves the typed code as it was.
    if (FDMNCM->Pesquisar() && !FDMNCM->TabelaPrincipal.IsEmpty())
        edNCM->SetText(FDMNCM->TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

void TFormSEProdTributacao::btnPesquisarCESTClick() {
    if (FDMCEST->Pesquisar() && !FDMCEST->TabelaPrincipal.IsEmpty())
        edCEST->SetText(FDMCEST->TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

void TFormSEProdTributacao::NovaSelecao() {
    FrameTributacao->Limpar();
    // Index -1 means no choice, which codigoItem turns into an empty code, just as it does for the
    // blank IPI item.
    for (ui::TComboBox* c : {cbCSTIPI, cbCSTPIS, cbCSTCOFINS, cbCSOSN}) c->SetItemIndex(-1);
    edNCM->SetText("");
    edCEST->SetText("");
    chkMostrarProdutosSemEstoque->SetChecked(true);
    chkMostrarProdutosInativos->SetChecked(false);
    chkMostrarQuantidade->SetChecked(true);
    chkMostrarValor->SetChecked(true);
    // The boxes are all cleared before one is marked, so a new selection starts grouped by
    // "Tributação" alone.
    for (ui::TCheckBox* c : agrupamentos()) c->SetChecked(false);
    chkAgruparICMS->SetChecked(true);
    TFormMSelecRel::NovaSelecao();
    // The check matters because the constructor also calls this method, when the form may not yet
    // be able to take the focus.
    if (FrameTributacao->CanFocus()) FrameTributacao->SetFocus();
}

// Adds the same set of names whatever is filled in, so a filter left blank still reaches the
// report, as an empty code or the "%" pattern.
TParametroArray TFormSEProdTributacao::ParametrosRelatorio() const {
    TParametroArray p;
    AdicionarParametro(p, "MOSTRAR_SEM_ESTOQUE", rtl::Variant(Marcado(chkMostrarProdutosSemEstoque)));
    AdicionarParametro(p, "MOSTRAR_INATIVOS", rtl::Variant(Marcado(chkMostrarProdutosInativos)));
    AdicionarParametro(p, "MOSTRAR_QUANTIDADE", rtl::Variant(Marcado(chkMostrarQuantidade)));
    AdicionarParametro(p, "MOSTRAR_VALOR", rtl::Variant(Marcado(chkMostrarValor)));
    AdicionarParametro(p, "TRIB_SAIDA", rtl::Variant(FrameTributacao->GetCodigo()));
    // Comes from the program's parameters and is not a choice on this form.
    AdicionarParametro(p, "UF", rtl::Variant(quarv::Parametros().GetUF()));
    AdicionarParametro(p, "IPI_CST", rtl::Variant(codigoItem(cbCSTIPI, 2)));
    AdicionarParametro(p, "PIS_CST", rtl::Variant(codigoItem(cbCSTPIS, 2)));
    AdicionarParametro(p, "COFINS_CST", rtl::Variant(codigoItem(cbCSTCOFINS, 2)));
    AdicionarParametro(p, "CSOSN", rtl::Variant(codigoItem(cbCSOSN, 3)));
    AdicionarParametro(p, "NCM", rtl::Variant(prefixo(edNCM, 8)));
    AdicionarParametro(p, "CEST", rtl::Variant(prefixo(edCEST, 7)));
    for (const auto& [nome, caixa] : std::vector<std::pair<const char*, ui::TCheckBox*>>{
             {"AGRUPAR_ICMS", chkAgruparICMS}, {"AGRUPAR_IPI", chkAgruparIPI}, {"AGRUPAR_PIS", chkAgruparPIS},
             {"AGRUPAR_COFINS", chkAgruparCOFINS}, {"AGRUPAR_CSOSN", chkAgruparCSOSN}, {"AGRUPAR_NCM", chkAgruparNCM},
             {"AGRUPAR_CEST", chkAgruparCEST}})
        AdicionarParametro(p, nome, rtl::Variant(Marcado(caixa)));
    return p;
}

void TFormSEProdTributacao::VisualizaImprime(ui::TObject* Sender) {
    ExecutarRelatorio(Sender, "ProdTributacao1", ParametrosRelatorio());
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
