/*
 * Gathers the choices for three fiscal reports (data by CFOP, fiscal documents and a tax summary)
 * and starts them. Each form builds its controls in the constructor, ties date frames to its own
 * date members, and ends by calling NovaSelecao, which sets the defaults. VisualizaImprime then
 * checks the periods, turns controls and dates into named parameters and passes them with a
 * template name to the shared DMRelatorio. Several lists are sent by position, so the order of
 * their items is part of what the report receives. The CFOP form also remembers two choices in the
 * ini file and supplies a rounding function.
 */
#include "business/reports/UnitSEFiscais.h"

#include "business/reports/FiltrosRelatorios.h"
#include <cmath>
#include <cstdlib>

#include "business/invoices/CFOPDados.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoNumero.h"
#include "framework/Interfaces.h"
#include "framework/ModeloDFFrame.h"
#include "framework/filtroCampoEstrangeiroLabelTop.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroDataIniFinH.h"
#include "framework/filtroProduto.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/CidadesDados.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

namespace {

// Creates the person filter together with the data module it searches. The module has no owner, so
// it is handed back through pessoas and the form's destructor has to free it; the frame belongs to
// dono. The code is shown with five digits, 42 as 00042.
TFrameFiltroCampoEstrangeiroLabelTop* remetenteDestinatario(ui::TComponent* dono, ui::TWinControl* pai,
                                                            TDMPessoas2*& pessoas, int x, int y) {
    pessoas = ui::New<TDMPessoas2>(nullptr, nullptr, true);
    auto* f = new TFrameFiltroCampoEstrangeiroLabelTop(dono);
    f->Dispor(pai, "FrameRemetenteDestinatario", x, y, 400);
    f->Inicializar("Remetente / Destinatário", pessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    return f;
}

ui::TGroupBox* fornecedor(ui::TComponent* dono, ui::TWinControl* pai, int x, int y, ui::TCheckBox*& cooperado,
                          ui::TCheckBox*& naoCooperado) {
    auto* g = ui::Place<ui::TGroupBox>(pai, dono, "gbFornecedor", x, y, 240, 44, "Fornecedor");
    cooperado = ui::Place<ui::TCheckBox>(g, dono, "chkCooperado", 8, 4, 100, 17, "Cooperado");
    naoCooperado = ui::Place<ui::TCheckBox>(g, dono, "chkNaoCooperado", 116, 4, 116, 17, "Não-cooperado");
    return g;
}

// The list accepts no typed text, so the chosen index maps straight to the order of itens. Some
// callers put a blank item first, which gives them an index 0 that stands for no choice.
ui::TComboBox* lista(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, const char* rotulo, int x, int y,
                     int largura, std::initializer_list<const char*> itens) {
    ui::Place<ui::TLabel>(pai, dono, (std::string("lbl") + nome).c_str(), x, y, largura, 13, rotulo);
    auto* c = ui::Place<ui::TComboBox>(pai, dono, nome, x, y + 16, largura, 21);
    c->SetStyle(ui::csDropDownList);
    for (const char* i : itens) c->Items().Add(i);
    return c;
}

rtl::Variant flag(const ui::TCheckBox* c) { return rtl::Variant(c->Checked() ? 1 : 0); }

}  // namespace

// Rounds to two places, with halves going away from zero. An empty result tells the caller that
// the function isn't this one or came without arguments; a null value counts as 0. The name is
// compared in capitals, and arguments after the first are ignored.
std::optional<rtl::Variant> FuncaoArredondamento(const std::string& Nome, const std::vector<rtl::Variant>& Args) {
    if (Nome != "SIMPLEROUNDTO" || Args.empty()) return std::nullopt;
    const long double v = Args[0].IsNull() ? 0 : static_cast<long double>(Args[0].AsDouble());
    // Adding 0.5 with the sign of the value and then cutting toward zero rounds both signs alike:
    // 2.347 gives 234.7, then 235.2, cut to 235, so 2.35, and -2.347 gives -2.35. A plain +0.5
    // would make the negative case -234.2 and round it to -2.34.
    const long double r = std::trunc(v / 0.01L + (v >= 0 ? 0.5L : -0.5L)) * 0.01L;
    return rtl::Variant(static_cast<double>(r));
}

// Steps a series forward or back for the + and - buttons. A series that is a number as a whole is
// counted, so '9' with step 1 gives '10', and '001' gives '2' without its zeros. Other text is
// reduced to its first character, moved by the step: 'B' with -1 gives 'A'.
std::string SerieVizinha(const std::string& Serie, int Passo) {
    const std::string s = rtl::Trim(Serie);
    char* fim = nullptr;
    const long n = s.empty() ? 0 : std::strtol(s.c_str(), &fim, 10);
    if (!s.empty() && fim && *fim == '\0') return std::to_string(n + Passo);
    const unsigned char primeiro = s.empty() ? '0' : static_cast<unsigned char>(s[0]);
    return std::string(1, static_cast<char>(primeiro + Passo));
}

// ---- Fiscal data by CFOP ----------------------------------------------------------------------

TFormSEDadosFiscaisPorCFOP::TFormSEDadosFiscaisPorCFOP(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEDadosFiscaisPorCFOP");
    SetCaption("Dados fiscais por CFOP - Seleção");
    SetClientWidth(900);
    SetClientHeight(400);
    auto* sb = SbSelecao;
    // The frame gets the addresses of the two date members, which Parametros reads later, so the
    // members have to stay valid as long as the frame is in use.
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    FramePeriodo->SetCaption("Data");
    rgTipo = ui::Place<ui::TRadioGroup>(sb, this, "rgTipo", 190, 4, 200, 44, "Tipo");
    rgTipo->SetColumns(2);
    rgTipo->Items().Add("Entrada");
    rgTipo->Items().Add("Saída");
    rgTipo->OnClick = [this](ui::TObject*) { rgTipoClick(); };
    gbFornecedor = fornecedor(this, sb, 190, 52, chkCooperado, chkNaoCooperado);
    // Places the next row under whichever column is taller. The supplier box on the right starts
    // at 52 and is 44 high, so it ends at 96; with a frame no taller than that, y becomes 4 + 96 +
    // 6 = 106.
    int y = 4 + std::max(FramePeriodo->Height(), 96) + 6;
    chkCupomFiscal =
        ui::Place<ui::TCheckBox>(sb, this, "chkCupomFiscal", 8, y, 300, 17, "Incluir cupons fiscais (mod. 2D)");
    y += 24;
    ui::Place<ui::TLabel>(sb, this, "lblCFOP", 8, y + 20, 40, 13, "CFOP:");
    edCFOP = ui::Place<TEdicaoNumero>(sb, this, "edCFOP", 52, y + 16, 80, 21);
    edCFOP->SetDisplayFormat("0,000");
    cbRelatorio = lista(this, sb, "cbRelatorio", "Relatório:", 150, y, 150, {"Completo", "Simplificado"});
    cbRelatorio->OnChange = [this](ui::TObject*) { cbRelatorioChange(); };
    y += 46;
    FrameRemetenteDestinatario = remetenteDestinatario(this, sb, FDMPessoas, 8, y);
    y += FrameRemetenteDestinatario->Height() + 6;
    FrameCodItem = ColocarFrame<TframeFiltroProduto>(sb, this, "FrameCodItem", 8, y);
    FrameCodItem->SetCaption("Código do item");
    FrameCodItem->Produto = &FCodItem;

    const int xd = 460;
    y = 4;
    auto caixa = [&](const char* nome, const char* titulo) {
        auto* c = ui::Place<ui::TCheckBox>(sb, this, nome, xd, y, 300, 17, titulo);
        y += 22;
        return c;
    };
    chkAgruparCFOP = caixa("chkAgruparCFOP", "Agrupar por CFOP");
    chkAgruparData = caixa("chkAgruparData", "Agrupar por data");
    chkAgruparRemDest = caixa("chkAgruparRemDest", "Agrupar por remetente / destinatário");
    chkAgruparItem = caixa("chkAgruparItem", "Agrupar por item");
    // These three groupings exclude one another and a grouping by CST; grouping by item stays
    // outside this set. c is captured by value, as the loop variable is gone when a click arrives.
    for (ui::TCheckBox* c : {chkAgruparCFOP, chkAgruparData, chkAgruparRemDest})
        c->OnClick = [this, c](ui::TObject*) {
            // A box that has been cleared leaves at once. Otherwise, clearing the boxes when a CST
            // is chosen could come back here and undo that choice.
            if (!c->Checked()) return;
            MarcarExclusivo(c, {chkAgruparCFOP, chkAgruparData, chkAgruparRemDest});
            cbAgruparCST->SetItemIndex(0);
        };
    y += 4;
    lblAgruparCST = ui::Place<ui::TLabel>(sb, this, "lblAgruparCST", xd, y + 4, 110, 13, "Agrupar por CST:");
    cbAgruparCST = ui::Place<ui::TComboBox>(sb, this, "cbAgruparCST", xd + 114, y, 110, 21);
    cbAgruparCST->SetStyle(ui::csDropDownList);
    for (const char* i : {"(nenhum)", "ICMS", "IPI", "PIS", "COFINS", "CSOSN"}) cbAgruparCST->Items().Add(i);
    cbAgruparCST->OnChange = [this](ui::TObject*) { cbAgruparCSTChange(); };
    edCodCST = ui::Place<ui::TEdit>(sb, this, "edCodCST", xd + 232, y, 60, 21);
    y += 30;
    chkMostrarCC = ui::Place<ui::TCheckBox>(sb, this, "chkMostrarCC", xd, y, 260, 17, "Mostrar cartas de correção");
    NovaSelecao();
}

TFormSEDadosFiscaisPorCFOP::~TFormSEDadosFiscaisPorCFOP() { ui::Free(FDMPessoas); }

// Item 0 is the complete report. For the simplified one the correction letters and the person
// filter are cleared as well as disabled, since Parametros reads them whether or not they are
// enabled.
void TFormSEDadosFiscaisPorCFOP::cbRelatorioChange() {
    const bool completo = cbRelatorio->ItemIndex() == 0;
    chkAgruparRemDest->SetEnabled(completo);
    chkMostrarCC->SetEnabled(completo);
    if (!completo) chkMostrarCC->SetChecked(false);
    FrameRemetenteDestinatario->SetEnabled(completo);
    if (!completo) FrameRemetenteDestinatario->Limpar();
}

// Enables the CST and item choices for outgoing documents alone. With no type chosen the index is
// -1, which counts as not outgoing, so they are off in a fresh form. The casts give the list one
// common element type, which the loop needs for the mixed control classes.
void TFormSEDadosFiscaisPorCFOP::rgTipoClick() {
    const bool saida = rgTipo->ItemIndex() == 1;
    for (ui::TControl* c : {static_cast<ui::TControl*>(cbAgruparCST), static_cast<ui::TControl*>(lblAgruparCST),
                            static_cast<ui::TControl*>(edCodCST), static_cast<ui::TControl*>(chkAgruparItem)})
        c->SetEnabled(saida);
    if (!saida) cbAgruparCST->SetItemIndex(0);
    FrameCodItem->SetEnabled(saida);
}

// The other half of the exclusion: a CST choice clears the three groupings. Index 0, no grouping,
// leaves them alone, so a reset of the list by their click handlers does not clear the box just
// ticked.
void TFormSEDadosFiscaisPorCFOP::cbAgruparCSTChange() {
    if (cbAgruparCST->ItemIndex() > 0)
        for (ui::TCheckBox* c : {chkAgruparCFOP, chkAgruparData, chkAgruparRemDest}) c->SetChecked(false);
}

// Sets each value before the handler that reads it: rgTipoClick follows the type and
// cbRelatorioChange follows the report, so the enabled state fits even if setting an index raises
// no event. The coupon and report choices come from the ini files instead of fixed values.
void TFormSEDadosFiscaisPorCFOP::NovaSelecao() {
    FramePeriodo->Limpar();
    chkAgruparData->SetChecked(false);
    rgTipo->SetItemIndex(-1);
    rgTipoClick();
    edCFOP->Clear();
    cbAgruparCST->SetItemIndex(0);
    edCodCST->Clear();
    chkCooperado->SetChecked(true);
    chkNaoCooperado->SetChecked(true);
    FrameRemetenteDestinatario->Limpar();
    // The value in the second ini file serves as the default for the first. A key in GetIniFile
    // wins; without it the one in GetIniFile2 applies, and without both the coupons are left out.
    const bool padrao = GetIniFile2().ReadBool("DadosFiscaisPorCFOP", "IncluirCuponsFiscais", false);
    rtl::TCustomIniFile& ini = GetIniFile();
    chkCupomFiscal->SetChecked(ini.ReadBool("DadosFiscaisPorCFOP", "IncluirCuponsFiscais", padrao));
    const int tipo = ini.ReadInteger("DadosFiscaisPorCFOP", "TipoRelatorio", 0);
    // A stored number other than 1 falls back to the complete report, so a stray value can't
    // select an item that does not exist.
    cbRelatorio->SetItemIndex(tipo == 1 ? 1 : 0);
    cbRelatorioChange();
    chkMostrarCC->SetChecked(false);
    FrameCodItem->Limpar();
    FCodItem.clear();
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
    TFormMSelecRel::NovaSelecao();
}

// Collects the state of the form under the names the template asks for. TIPO is 'E' for item 0,
// 'S' for item 1 and blank when neither is chosen. The CST code and the item code are trimmed so
// that stray spaces don't become part of the value sent.
TParametroArray TFormSEDadosFiscaisPorCFOP::Parametros() const {
    const int tipo = rgTipo->ItemIndex(), cst = cbAgruparCST->ItemIndex();
    TParametroArray p;
    AdicionarParametro(p, "TIPO", rtl::Variant(std::string(tipo == 0 ? "E" : tipo == 1 ? "S" : "")));
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "AGRUPAR_DATA", flag(chkAgruparData));
    AdicionarParametro(p, "COOPERADO", flag(chkCooperado));
    AdicionarParametro(p, "NAO_COOPERADO", flag(chkNaoCooperado));
    AdicionarParametro(p, "CUPOM_FISCAL", flag(chkCupomFiscal));
    AdicionarParametro(p, "CFOP", rtl::Variant(static_cast<int>(edCFOP->Valor())));
    AdicionarParametro(p, "AGRUPAR_CFOP", flag(chkAgruparCFOP));
    AdicionarParametro(p, "AGRUPAR_REM_DEST", flag(chkAgruparRemDest));
    AdicionarParametro(p, "AGRUPAR_CST", rtl::Variant(cst > 0 ? 1 : 0));
    // The list starts with '(nenhum)', so the tax is its index less one: ICMS is 0, PIS (item 3)
    // is 2, and -1 goes along with AGRUPAR_CST = 0.
    AdicionarParametro(p, "CST", rtl::Variant(cst - 1));
    AdicionarParametro(p, "CODIGO_REM_DEST", rtl::Variant(FrameRemetenteDestinatario->GetCodigo()));
    AdicionarParametro(p, "MOSTRAR_CC", flag(chkMostrarCC));
    AdicionarParametro(p, "CODIGO_CST", rtl::Variant(rtl::Trim(edCodCST->Text())));
    AdicionarParametro(p, "COD_ITEM", rtl::Variant(rtl::Trim(FrameCodItem->GetProduto())));
    AdicionarParametro(p, "AGRUPAR_ITEM", flag(chkAgruparItem));
    return p;
}

// Stops before anything is saved or run when the period fails its check. After that it writes two
// choices to the ini file, so they are stored before the report starts and NovaSelecao can read
// them back.
void TFormSEDadosFiscaisPorCFOP::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true, true)) return;
    rtl::TCustomIniFile& ini = GetIniFile();
    ini.WriteBool("DadosFiscaisPorCFOP", "IncluirCuponsFiscais", chkCupomFiscal->Checked());
    ini.WriteInteger("DadosFiscaisPorCFOP", "TipoRelatorio", cbRelatorio->ItemIndex());
    ini.UpdateFile();
    const TParametroArray p = Parametros();
    // The template number is the index plus one: complete runs DadosFiscaisPorCFOP1 and simplified
    // DadosFiscaisPorCFOP2.
    const std::string modelo = "DadosFiscaisPorCFOP" + std::to_string(cbRelatorio->ItemIndex() + 1);
    const bool visualizar = Visualizando(Sender);
    // The handler has to be in place before the run, as the template can call SimpleRoundTo while
    // it is being evaluated. It is set on the shared report module, and the name is declared
    // separately through funcoes.
    DMRelatorio().SetOnUserFunction(FuncaoArredondamento);
    TFuncaoArray funcoes;
    AdicionarFuncao(funcoes, "SimpleRoundTo", {});
    DMRelatorio().ExecutarComFuncoes(modelo, p, funcoes, visualizar, 1, false, {});
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Fiscal documents -----------------------------------------------------------------------

TFormSENotasFiscais::TFormSENotasFiscais(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSENotasFiscais");
    SetCaption("Documentos fiscais - Seleção");
    SetClientWidth(1000);
    SetClientHeight(430);
    auto* sb = SbSelecao;
    db::TIBDatabase* bd = GetBancoDados();
    FrameEmissao = FaixaDatas(this, sb, "FrameEmissao", "Emissão", 8, 4, &FEmisIni, &FEmisFin);
    FrameEntradaSaida = FaixaDatas(this, sb, "FrameEntradaSaida", "Ent/Saída", 8, 30, &FESIni, &FESFin);
    rgTipo = ui::Place<ui::TRadioGroup>(sb, this, "rgTipo", 8, 58, 200, 44, "Tipo");
    rgTipo->SetColumns(2);
    rgTipo->Items().Add("Entrada");
    rgTipo->Items().Add("Saída");
    chkAgruparTipo = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparTipo", 216, 76, 160, 17, "Agrupar por Tipo");
    int y = 110;
    FrameRemetenteDestinatario = remetenteDestinatario(this, sb, FDMPessoas, 8, y);
    y += FrameRemetenteDestinatario->Height() + 6;
    cbUF = lista(this, sb, "cbUF", "UF", 8, y, 60, {""});
    auto ufs = ListaUFs(false, bd);
    for (int i = 0; i < ufs->Count(); ++i) cbUF->Items().Add((*ufs)[i]);
    fornecedor(this, sb, 80, y, chkCooperado, chkNaoCooperado);
    y += 50;
    // Created without an owner, like the person module, so the destructor frees both.
    FDMCFOP = ui::New<TDMCFOP>(nullptr, bd, true);
    FrameCFOP = new TFrameFiltroCampoEstrangeiroLabelTop(this);
    FrameCFOP->Dispor(sb, "FrameCFOP", 8, y, 400);
    // F6 opens the CFOP register only while its menu item is open to the user.
    FrameCFOP->Inicializar("CFOP", FDMCFOP, "CFOP", "NATUREZA_OPERACAO", "0,000", ClasseFormDoMenu("CFOP1"));

    const int xd = 440;
    cbEmissao = lista(this, sb, "cbEmissao", "Emissão:", xd, 4, 120, {"", "Própria", "Terceiros"});
    cbSituacao = lista(this, sb, "cbSituacao", "Situação:", xd + 130, 4, 120,
                       {"", "Normal", "Cancelada", "Inutilizada", "Denegada"});
    FrameModelo = ColocarFrame<TFrameModeloDFLabelTop>(sb, this, "FrameModelo", xd, 50);
    y = 50 + FrameModelo->Height() + 6;
    ui::Place<ui::TLabel>(sb, this, "lblSerie", xd, y, 40, 13, "Série");
    edSerie = ui::Place<ui::TEdit>(sb, this, "edSerie", xd, y + 16, 60, 21);
    edSerie->SetMaxLength(4);
    btnSerieTop = ui::Place<ui::TButton>(sb, this, "btnSerieTop", xd + 62, y + 13, 22, 13, "+");
    btnSerieBottom = ui::Place<ui::TButton>(sb, this, "btnSerieBottom", xd + 62, y + 26, 22, 13, "-");
    btnSerieTop->OnClick = [this](ui::TObject*) { btnSerieTopClick(); };
    btnSerieBottom->OnClick = [this](ui::TObject*) { btnSerieBottomClick(); };
    chkAgruparModeloSerie = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparModeloSerie", xd + 100, y + 18, 200, 17,
                                                     "Agrupar por Modelo/Série");
    y += 46;
    auto* gbCC = ui::Place<ui::TGroupBox>(sb, this, "gbCartasCorrecao", xd, y, 420, 56, "Cartas de correção");
    chkMostrarCC = ui::Place<ui::TCheckBox>(gbCC, this, "chkMostrarCC", 8, 8, 200, 17, "Mostrar cartas de correção");
    FramePeriodoCC = FaixaDatas(this, gbCC, "FramePeriodoCC", "Data", 8, 30, &FCCIni, &FCCFin);
    // The box is as tall as the period frame inside it.
    gbCC->SetBounds(xd, y, 420, 30 + FramePeriodoCC->Height() + 20);
    chkMostrarCC->OnClick = [this](ui::TObject*) { chkMostrarCCClick(); };
    // Reads the height after SetBounds has replaced the first 56; with a period frame of 24 the
    // box is 30 + 24 + 20 = 74, and the row below moves down by that much plus 8.
    y += gbCC->Height() + 8;
    chkMostrarDadosAdicionais =
        ui::Place<ui::TCheckBox>(sb, this, "chkMostrarDadosAdicionais", xd, y, 200, 17, "Mostrar dados adicionais");
    chkMostrarItens = ui::Place<ui::TCheckBox>(sb, this, "chkMostrarItens", xd + 210, y, 150, 17, "Mostrar itens");
    NovaSelecao();
}

TFormSENotasFiscais::~TFormSENotasFiscais() {
    ui::Free(FDMPessoas);
    ui::Free(FDMCFOP);
}

// The period is open for input while correction letters are asked for. NovaSelecao calls this
// directly after clearing the box, so the frame is disabled even if no click event comes.
void TFormSENotasFiscais::chkMostrarCCClick() { FramePeriodoCC->SetEnabled(chkMostrarCC->Checked()); }
void TFormSENotasFiscais::btnSerieTopClick() { edSerie->SetText(SerieVizinha(edSerie->Text(), 1)); }
void TFormSENotasFiscais::btnSerieBottomClick() { edSerie->SetText(SerieVizinha(edSerie->Text(), -1)); }

void TFormSENotasFiscais::NovaSelecao() {
    FrameEmissao->Limpar();
    FrameEntradaSaida->Limpar();
    rgTipo->SetItemIndex(-1);
    chkAgruparTipo->SetChecked(false);
    // The default is item 1, Normal, and not the blank item, so a fresh form asks for SITUACAO 0.
    cbSituacao->SetItemIndex(1);
    cbEmissao->SetItemIndex(0);
    FrameRemetenteDestinatario->Limpar();
    cbUF->SetItemIndex(0);
    chkCooperado->SetChecked(true);
    chkNaoCooperado->SetChecked(true);
    FrameCFOP->Limpar();
    FrameModelo->SetModelo("");
    edSerie->Clear();
    chkAgruparModeloSerie->SetChecked(false);
    chkMostrarCC->SetChecked(false);
    FramePeriodoCC->Limpar();
    chkMostrarCCClick();
    chkMostrarDadosAdicionais->SetChecked(false);
    chkMostrarItens->SetChecked(false);
    if (FrameEmissao->CanFocus()) FrameEmissao->SetFocus();
    TFormMSelecRel::NovaSelecao();
}

// Type and issuer are sent as letters, with '0' when nothing is chosen: 'E' or 'S' for the type,
// 'P' for Própria and 'T' for Terceiros. Dates come from the members bound to the frames.
TParametroArray TFormSENotasFiscais::Parametros() const {
    const int tipo = rgTipo->ItemIndex(), emissao = cbEmissao->ItemIndex();
    TParametroArray p;
    AdicionarParametro(p, "EMISSAO_INICIAL", rtl::Variant::FromDate(FEmisIni));
    AdicionarParametro(p, "EMISSAO_FINAL", rtl::Variant::FromDate(FEmisFin));
    AdicionarParametro(p, "ENTRADASAIDA_INICIAL", rtl::Variant::FromDate(FESIni));
    AdicionarParametro(p, "ENTRADASAIDA_FINAL", rtl::Variant::FromDate(FESFin));
    AdicionarParametro(p, "PESSOA", rtl::Variant(FrameRemetenteDestinatario->GetCodigo()));
    AdicionarParametro(p, "UF", rtl::Variant(cbUF->Text()));
    AdicionarParametro(p, "COOPERADO", flag(chkCooperado));
    AdicionarParametro(p, "NAO_COOPERADO", flag(chkNaoCooperado));
    // The blank first item shifts the codes by one: blank gives -1, Normal 0, Cancelada 1,
    // Inutilizada 2 and Denegada 3. An item inserted in the middle of the list would change the
    // codes after it.
    AdicionarParametro(p, "SITUACAO", rtl::Variant(cbSituacao->ItemIndex() - 1));
    AdicionarParametro(p, "MODELO", rtl::Variant(FrameModelo->GetModelo()));
    AdicionarParametro(p, "SERIE", rtl::Variant(rtl::Trim(edSerie->Text())));
    AdicionarParametro(p, "AGRUPAR_MODELO_SERIE", flag(chkAgruparModeloSerie));
    AdicionarParametro(p, "MOSTRAR_CC", flag(chkMostrarCC));
    AdicionarParametro(p, "EMISSAO_CC_INICIAL", rtl::Variant::FromDate(FCCIni));
    AdicionarParametro(p, "EMISSAO_CC_FINAL", rtl::Variant::FromDate(FCCFin));
    AdicionarParametro(p, "MOSTRAR_DADOS_ADICIONAIS", flag(chkMostrarDadosAdicionais));
    AdicionarParametro(p, "MOSTRAR_ITENS", flag(chkMostrarItens));
    AdicionarParametro(p, "NFS_TAG_SERVICO_UNIFICADO", rtl::Variant(std::string("[SERVICO UNIFICADO]")));
    AdicionarParametro(p, "EMISSAO", rtl::Variant(std::string(emissao == 1 ? "P" : emissao == 2 ? "T" : "0")));
    AdicionarParametro(p, "TIPO", rtl::Variant(std::string(tipo == 0 ? "E" : tipo == 1 ? "S" : "0")));
    AdicionarParametro(p, "AGRUPAR_TIPO", flag(chkAgruparTipo));
    AdicionarParametro(p, "CFOP", rtl::Variant(FrameCFOP->GetCodigo()));
    // This value is not a choice on the form: it comes from the stored parameters, read through
    // the current database and sent as a plain integer.
    TParametros par(GetBancoDados());
    AdicionarParametro(p, "CAMPO_VALOR_CTE", rtl::Variant(static_cast<int>(par.GetCampoValorCTe())));
    return p;
}

// Checks the three periods in turn and gives up at the first that fails, before the parameters are
// built.
void TFormSENotasFiscais::VisualizaImprime(ui::TObject* Sender) {
    if (!FrameEmissao->Validar(true, true)) return;
    if (!FrameEntradaSaida->Validar(false, true)) return;
    if (!FramePeriodoCC->Validar(false, true)) return;
    const TParametroArray p = Parametros();
    DMRelatorio().Executar("NotasFiscais1", p, Visualizando(Sender), 1, false, TZoomRelatorio::LarguraPagina);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Tax summary ----------------------------------------------------------------------------

TFormSEResumoTributario::TFormSEResumoTributario(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEResumoTributario");
    SetCaption("Resumo tributário - Seleção");
    SetClientWidth(420);
    SetClientHeight(140);
    FramePeriodo = QuadroPeriodo(this, SbSelecao, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    NovaSelecao();
}

void TFormSEResumoTributario::NovaSelecao() {
    FramePeriodo->Limpar();
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
    TFormMSelecRel::NovaSelecao();
}

// The period is the sole choice here, so the parameters are built in place. The dates are read
// after Validar has accepted them, and both names have to match the template's.
void TFormSEResumoTributario::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    DMRelatorio().Executar("ResumoTributario1", p, Visualizando(Sender), 1, false, TZoomRelatorio::LarguraPagina);
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
