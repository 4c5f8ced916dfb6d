/*
 * Builds the edit form of the fiscal note register in code and keeps its controls in step with the
 * note shown. Both constructors run montar, which creates the pages; FormCreate then ties the
 * form's data sources to the module's datasets, and the controls made earlier start to show data.
 * After that events drive it: header changes reach AplicarRegrasCabecalho, state changes reach
 * DSLocalStateChange, and these set captions, columns, visibility and enabling. Searches and event
 * sending go to the data module through DMNotas. Events can come before the module or the controls
 * exist, so the refreshing methods test for that first.
 */
#include "business/invoices/windows/NotasFiscais.h"
#include "platform/ui/Menus.h"

#include <functional>
#include <string_view>
#include <tuple>

#include "business/invoices/ListasCST.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/windows/CartaCorrecaoFrame.h"
#include "business/invoices/windows/ControlesNotas.h"
#include "framework/ControlesCadastro.h"
#include "framework/DialogosEdicao.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Tabs.h"

namespace quarv {

namespace {

using Pares = std::initializer_list<std::pair<const char*, const char*>>;

// The header combos: caption = stored value.
const Pares Situacoes = {{"Em edição", "4"}, {"Normal", "0"}, {"Cancelada", "1"}, {"Inutilizada", "2"},
                         {"Denegada", "3"}};
// The codes skip 8, so a list position is not a code: "Offline" is at position 7 and stores 9.
// TipoEmissaoAlterado therefore compares the stored value and not the index.
const Pares TiposEmissao = {{"Normal", "1"}, {"FS-IA", "2"},  {"SCAN", "3"},   {"DPEC", "4"},
                            {"FS-DA", "5"},  {"SVC-AN", "6"}, {"SVC-RS", "7"}, {"Offline", "9"}};
const Pares Finalidades = {{"Normal", "1"}, {"Complementar", "2"}, {"Ajuste", "3"}, {"Devolução", "4"}};
// The stored digit also decides the item columns: AplicarRegrasCabecalho shows the CSOSN and
// credit columns for 1 and 4, and the ICMS CST column for 2 and 3. A new regime here needs a place
// in that rule too.
const Pares Regimes = {{"1-Simples Nacional", "1"},
                       {"2-Simples Nacional - excesso de sublimite de receita bruta", "2"},
                       {"3-Regime Normal", "3"},
                       {"4-Simples Nacional - Microempreendedor individual - MEI", "4"}};
// The blank caption stands for the stored code 0, which is a value of its own and not a null
// field.
const Pares Presencas = {{"", "0"},
                         {"Presencial", "1"},
                         {"Internet", "2"},
                         {"Teleatendimento", "3"},
                         {"NFC-e com entrega", "4"},
                         {"Operação presencial, fora do estabelecimento", "5"},
                         {"Outros", "9"}};
const Pares TiposOperacao = {{"(automática)", "0"}, {"Interna", "1"}, {"Interestadual", "2"}, {"Exterior", "3"}};
const Pares Destinacoes = {{"Cons. final", "0"}, {"Revenda", "1"}, {"Industrialização", "2"}};
const Pares TiposIE = {{"1 - Contribuinte ICMS", "1"}, {"2 - Contribuinte isento", "2"},
                       {"9 - Não-Contribuinte", "9"}};
const Pares Pagamentos = {{"À vista", "0"}, {"A prazo", "1"}, {"Outros", "2"}, {"(sem pagamento)", "9"}};
// Code 4 is the one AplicarRegrasCabecalho looks for to enable the free description beside this
// combo.
const Pares TiposFatura = {{"Duplicata", "0"}, {"Cheque", "1"}, {"Promissória", "2"}, {"Recibo", "3"},
                           {"Outros", "4"}};

// Captions and stored values are added in one pass, so the same position in Items and Values
// belongs together. Code that changes a caption later, as is done for cbFrete, must keep its
// position, or the note would store another code than the one shown.
ui::TDBValueComboBox* combo(TFormNotasFiscais& f, ui::TWinControl* pai, const char* nome, const char* rotulo,
                            db::TDataSource* fonte, const char* campo, Pares itens, int x, int y, int largura) {
    RotuloNota(f, pai, rotulo, x, y, largura);
    // The caption takes the row's y and the box starts 16 below it, so callers give the y of the
    // whole row. A combo at y 4 has its box from 20 to 41.
    auto* c = ui::Place<ui::TDBValueComboBox>(pai, &f, nome, x, y + 16, largura, 21);
    c->SetDataSource(fonte);
    c->SetDataField(campo);
    for (const auto& [item, valor] : itens) {
        c->Items().Add(item);
        c->Values().Add(valor);
    }
    return c;
}

// The titles and widths of the item and service columns: what each field
// of the note's goods and services holds, as the grid's header reads it.
using TTituloColuna = TColunaCadastro;
// A table to look titles up in, and not the order of the grid: ordenarColunasItens decides which
// columns exist and where, then takes title and width from here by field name. Moving a row here
// changes nothing on the screen.
constexpr TTituloColuna kTitulosItens[] = {
    {"ITEM", "Item", 34},
    {"COD_ITEM", "Código", 70},
    {"DESCRICAO", "Descrição", 220},
    {"GTIN", "GTIN", 90},
    {"CODIGO_BARRAS", "Cód. barras interno", 110},
    {"NUMERO_SERIE", "Nº série", 80},
    {"CFOP", "CFOP", 40},
    {"CLASS_FISCAL", "NCM", 70},
    {"EX_IPI", "EX", 30},
    {"QUANTIDADE", "Quantidade", 70},
    {"UNIDADE", "Unid.", 40},
    {"VALOR_UNITARIO", "Unit. R$", 70},
    {"ICMS", "% ICMS", 50},
    {"IPI", "% IPI", 46},
    {"II", "% II", 40},
    {"PIS", "% PIS", 46},
    {"COFINS", "% COFINS", 60},
    {"VALOR_DESCONTO", "Desconto R$", 76},
    {"VALOR_FRETE", "Frete R$", 64},
    {"VALOR_SEGURO", "Seguro R$", 64},
    {"VALOR_DESPESAS", "Despesas R$", 76},
    {"VALOR_TOTAL", "Total R$", 76},
    {"ICMS_CST", "CST ICMS", 60},
    {"ICMS_MODALIDADE_BC", "Mod. BC ICMS", 80},
    {"ICMS_REDUCAO_BC", "% Red. BC ICMS", 90},
    {"ICMS_BASECALC", "BC ICMS R$", 76},
    {"ICMS_DIFERIMENTO", "% Diferimento", 84},
    {"VALOR_ICMS", "ICMS R$", 70},
    {"VALOR_ICMS_OPERACAO", "ICMS da operação R$", 120},
    {"VALOR_ICMS_DIFERIDO", "ICMS diferido R$", 100},
    {"ICMS_BASECALC_FCP", "BC FCP R$", 70},
    {"ICMS_DIFERIMENTO_FCP", "% Dif. FCP", 70},
    {"ICMS_FCP", "% FCP", 50},
    {"VALOR_ICMS_FCP", "FCP R$", 64},
    {"VALOR_ICMS_FCP_DIFERIDO", "FCP diferido R$", 96},
    {"VALOR_ICMS_FCP_EFETIVO", "FCP efetivo R$", 92},
    {"ICMS_MOTIVO_DESON", "Motivo deson.", 84},
    {"VALOR_ICMS_DESON", "ICMS deson. R$", 92},
    {"CEST", "CEST", 60},
    {"ICMS_MODALIDADE_BC_ST", "Mod. BC ST", 70},
    {"ICMS_MARGEM_ST", "% MVA ST", 64},
    {"ICMS_REDUCAO_BC_ST", "% Red. BC ST", 80},
    {"ICMS_BASECALC_ST", "BC ST R$", 70},
    {"ICMS_ST", "% ICMS ST", 64},
    {"VALOR_ICMS_ST", "ICMS ST R$", 70},
    {"ICMS_BASECALC_FCP_ST", "BC FCP ST R$", 80},
    {"ICMS_FCP_ST", "% FCP ST", 60},
    {"VALOR_ICMS_FCP_ST", "FCP ST R$", 70},
    {"ICMS_MOTIVO_DESON_ST", "Motivo deson. ST", 100},
    {"VALOR_ICMS_DESON_ST", "ICMS ST deson. R$", 108},
    {"IPI_CST", "CST IPI", 50},
    {"IPI_BASECALC", "BC IPI R$", 70},
    {"VALOR_IPI", "IPI R$", 64},
    {"IPI_COD_ENQ", "Enq. IPI", 60},
    {"II_BASECALC", "BC II R$", 64},
    {"VALOR_II", "II R$", 60},
    {"PIS_CST", "CST PIS", 50},
    {"COFINS_CST", "CST COFINS", 70},
    {"PIS_BASECALC", "BC PIS", 64},
    {"COFINS_BASECALC", "BC COFINS", 70},
    {"VALOR_PIS", "PIS R$", 64},
    {"VALOR_COFINS", "COFINS R$", 70},
    {"FUNRURAL_BASECALC", "BC FUNRURAL R$", 96},
    {"VALOR_FUNRURAL", "FUNRURAL R$", 80},
    {"FUNRURAL", "% FUNRURAL", 76},
    {"CSOSN", "CSOSN", 50},
    {"CREDITO_SN", "% Crédito SN", 80},
    {"VALOR_CREDITO_SN", "Crédito SN R$", 86},
    {"INFORMACOES_ADICIONAIS", "Informações adicionais", 140},
    {"CARGA_TRIBUTARIA", "% Carga trib.", 80},
    {"COD_BENEFICIO_FISCAL", "Benefício fiscal", 96},
    {"SOMAR_TOTAL", "Somar", 44},
    {"PERC_DEVOLUCAO", "% Devolvido", 76},
    {"VALOR_IPI_DEVOLUCAO", "IPI devolvido R$", 100},
    {"PEDCOMPRA_NUMERO", "Pedido de compra", 100},
    {"PEDCOMPRA_ITEM", "Item do pedido", 90},
    {"ICMS_BASECALC_UF_DEST", "BC ICMS UF dest. R$", 116},
    {"ICMS_BASECALC_FCP_UF_DEST", "BC FCP UF dest. R$", 112},
    {"ICMS_FCP_UF_DEST", "% FCP UF dest.", 90},
    {"ICMS_UF_DEST", "% ICMS UF dest.", 96},
    {"ICMS_INTERESTADUAL", "% Interestadual", 96},
    {"ICMS_PART_UF_DEST", "% Partilha", 70},
    {"VALOR_FCP_UF_DEST", "FCP UF dest. R$", 96},
    {"VALOR_ICMS_UF_DEST", "ICMS UF dest. R$", 100},
    {"VALOR_ICMS_UF_REM", "ICMS UF rem. R$", 100},
    {"ICMS_BASECALC_QTD_MONO", "Qtd. BC monof.", 90},
    {"ICMS_ADREM", "Ad rem monof.", 86},
    {"VALOR_ICMS_MONO_OP", "ICMS monof. op. R$", 112},
    {"ICMS_MONO_DIFERIMENTO", "% Dif. monof.", 84},
    {"VALOR_ICMS_MONO_DIF", "ICMS monof. dif. R$", 116},
    {"VALOR_ICMS_MONO", "ICMS monof. R$", 92},
    {"ICMS_BASECALC_QTD_MONO_RETEN", "Qtd. BC monof. ret.", 112},
    {"ICMS_ADREM_RETEN", "Ad rem ret.", 72},
    {"VALOR_ICMS_MONO_RETEN", "ICMS monof. ret. R$", 116},
    {"ICMS_RED_ALIQ_ADREM", "% Red. ad rem", 84},
    {"ICMS_MOTIVO_RED_ALIQ_ADREM", "Motivo red. ad rem", 110},
    {"ICMS_BASECALC_QTD_MONO_RET", "Qtd. BC monof. ant.", 112},
    {"ICMS_ADREM_RET", "Ad rem ant.", 72},
    {"VALOR_ICMS_MONO_RET", "ICMS monof. ant. R$", 116},
    {"NUMERO_ADICAO", "Nº adição", 64},
    {"SEQ_ITEM_ADICAO", "Seq. adição", 72},
    {"COD_FABRICANTE_ADICAO", "Fabricante", 80},
    {"DESCONTO_ADICAO", "Desconto adição R$", 110},
    {"DRAWBACK", "Drawback", 70},
    {"EXPORTA_REGISTRO", "Registro exportação", 116},
    {"EXPORTA_CHAVE_NFE", "Chave NF-e exportação", 130},
    {"EXPORTA_QUANTIDADE", "Qtd. exportada", 90},
    {"CST_CSOSN", "CST/CSOSN", 70},
    {"VALOR_CONTABIL", "Valor contábil R$", 104},
    {"VALOR_TRIBUTOS", "Tributos R$", 76},
};
// An entry here adds no column by itself. montarPrincipal adds the service columns one by one and
// searches this table for the title and width of each. Several fields also exist in the item table
// with another title or width, so the two tables are kept apart.
constexpr TTituloColuna kTitulosServicos[] = {
    {"ITEM", "Item", 34},
    {"COD_ITEM", "Código", 70},
    {"DESCRICAO", "Descrição", 220},
    {"NCM", "NCM", 70},
    {"TIPO_SERVICO", "Tipo serv. (LST)", 100},
    {"CNAE_LST", "CNAE", 60},
    {"NBS", "NBS", 64},
    {"CFOP", "CFOP", 40},
    {"QUANTIDADE", "Quantidade", 70},
    {"UNIDADE", "Unid.", 40},
    {"VALOR_UNITARIO", "Unit. R$", 70},
    {"VALOR_TOTAL", "Total R$", 76},
    {"VALOR_DESCONTO", "Desconto R$", 76},
    {"ISSQN_TIPOTRIB", "Tributação ISSQN", 100},
    {"BASE_CALCULO", "BC ISSQN R$", 80},
    {"ISS", "% ISS", 46},
    {"VALOR_ISS", "ISS R$", 64},
    {"PISCOFINS_TIPOTRIB", "Tributação PIS/COFINS", 124},
    {"PIS_CST", "CST PIS", 50},
    {"PIS_BASECALC", "BC PIS R$", 70},
    {"PIS", "% PIS", 46},
    {"VALOR_PIS", "PIS R$", 64},
    {"COFINS_CST", "CST COFINS", 70},
    {"COFINS_BASECALC", "BC COFINS R$", 84},
    {"COFINS", "% COFINS", 60},
    {"VALOR_COFINS", "COFINS R$", 70},
    {"INSS", "% INSS", 50},
    {"VALOR_INSS", "INSS R$", 64},
    {"IR", "% IR", 40},
    {"VALOR_IR", "IR R$", 60},
    {"CSLL", "% CSLL", 50},
    {"VALOR_CSLL", "CSLL R$", 64},
    {"VALOR_FRETE", "Frete R$", 64},
    {"VALOR_SEGURO", "Seguro R$", 64},
    {"VALOR_DESPESAS", "Despesas R$", 76},
    {"CIDADE_OCORRENCIA", "Cidade da ocorrência", 120},
    {"UF_OCORRENCIA", "UF ocor.", 54},
    {"CARGA_TRIBUTARIA", "% Carga trib.", 80},
    {"SOMAR_TOTAL", "Somar", 44},
    {"INFORMACOES_ADICIONAIS", "Informações adicionais", 140},
    {"PEDCOMPRA_NUMERO", "Pedido de compra", 100},
    {"PEDCOMPRA_ITEM", "Item do pedido", 90},
};

// N comes from the array, so a table can grow with no count to maintain. The first row with the
// column's field wins and ends the search: a CEST column gets the title "CEST" and width 60. A
// field found in no row leaves the column as it was. The column's field name must already be set.
template <size_t N>
void titular(ui::TColumn& c, const TTituloColuna (&tabela)[N]) {
    for (const TTituloColuna& t : tabela)
        if (c.FieldName() == t.Campo) {
            c.Title.Caption = t.Titulo;
            c.SetWidth(t.Largura);
            return;
        }
}

// A grid of the columns given, each with its title and width.
ui::TDBGrid* grade(TFormNotasFiscais& f, ui::TWinControl* pai, const char* nome, db::TDataSource* fonte,
                   std::initializer_list<TColunaCadastro> colunas, int x, int y, int largura, int altura) {
    return GradeCadastro(f, pai, nome, fonte, colunas, x, y, largura, altura);
}

ui::TPanel* painel(TFormNotasFiscais& f, ui::TWinControl* pai, const char* nome, int x, int y, int largura,
                   int altura) {
    return PainelCadastro(f, pai, nome, x, y, largura, altura);
}

ui::TButton* botao(TFormNotasFiscais& f, ui::TWinControl* pai, const char* nome, const char* texto, int x, int y,
                   int largura, std::function<void()> acao) {
    auto* b = ui::Place<ui::TButton>(pai, &f, nome, x, y, largura, 25, texto);
    // The action is moved into the handler, because the click comes long after this function has
    // returned and its parameter is gone.
    b->OnClick = [acao = std::move(acao)](ui::TObject*) { acao(); };
    return b;
}

// These models swap the product tabs for the services view and turn the exit date into
// "Competência", both in AplicarRegrasCabecalho.
bool modeloServico(const std::string& m) { return m == "3A" || m == "3R" || m == "3E"; }

// F5 in the box opens its search.
void pesquisaComF5(ui::TWinControl* c, std::function<void()> pesquisa) {
    // This assigns the handler outright, so one already on the box is lost. Where a box needs both
    // keys, this call comes first and cadastroComF6 second.
    c->OnKeyDown = [pesquisa = std::move(pesquisa)](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_F5) return;
        // A key of 0 counts as used up, so the box does not act on F5 as well.
        k = 0;
        pesquisa();
    };
}

// F6 in the box runs `abrir`; the box's other keys go on as before.
void cadastroComF6(ui::TWinControl* c, std::function<void()> abrir) {
    // The previous handler is moved into the new one before the assignment replaces it, and gets
    // the keys other than F6. The boarding place boxes depend on this: their F5 search is set
    // first and goes on working through this chain. A box that had no handler is covered by the
    // test before the call.
    c->OnKeyDown = [antes = std::move(c->OnKeyDown), abrir = std::move(abrir)](ui::TObject* s, ui::TKey& k,
                                                                               ui::TShiftState estado) {
        if (k == ui::VK_F6) {
            k = 0;
            abrir();
            return;
        }
        if (antes) antes(s, k, estado);
    };
}

// The small search button beside a box, at the box's height.
ui::TSpeedButton* botaoPesquisa(TFormNotasFiscais& f, ui::TWinControl* pai, const char* nome, const char* dica,
                                int x, int y, std::function<void()> pesquisa) {
    // The y passed is that of the field's row, as with combo; the 16 added here brings the button
    // down past the caption to the level of the box.
    auto* b = ui::Place<ui::TSpeedButton>(pai, &f, nome, x, y + 16, 23, 21, "...");
    b->SetHint(dica);
    b->OnClick = [pesquisa = std::move(pesquisa)](ui::TObject*) { pesquisa(); };
    return b;
}

}  // namespace

// montar runs in the constructor's body, when the base part is complete, because it works on
// controls the base form brings along, such as TSPrincipal, PCEdicao, SBEdicao and GrdDetalhe.
TFormNotasFiscais::TFormNotasFiscais(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormNotasFiscais::TFormNotasFiscais(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// The cast is not checked at run time. The module must be a TDMNotasFiscais, also when it is
// passed in through the second constructor, and FDM must not be null; methods that an early event
// can reach test FDM before calling this.
TDMNotasFiscais& TFormNotasFiscais::DMNotas() const { return *static_cast<TDMNotasFiscais*>(FDM); }

// The module gets the form as its owner.
TDMCadastro* TFormNotasFiscais::CriarDM() {
    auto* dm = ui::New<TDMNotasFiscais>(this);
    return dm;
}


// Only the header's state counts here. The letters and the instalments have datasets with states
// of their own, which the methods that care about them test separately.
bool TFormNotasFiscais::editando() const {
    return DSLocal.State() == db::TDataSetState::dsEdit || DSLocal.State() == db::TDataSetState::dsInsert;
}

// The order matters: the tab sheets are made first, since the montar methods that follow use them
// as parents for their controls. What is made here has no note data yet; FormCreate connects the
// detail sources later.
void TFormNotasFiscais::montar() {
    SetName("FormNotasFiscais");
    SetCaption("Notas Fiscais");
    SetClientWidth(1000);
    SetClientHeight(680);
    // With KeyPreview the form receives a key before the focused control does.
    KeyPreview = true;
    TSPrincipal->SetCaption("&1 Principal");
    auto pagina = [this](const char* titulo) {
        auto* p = new ui::TTabSheet(this);
        p->SetCaption(titulo);
        p->SetPageControl(PCEdicao);
        return p;
    };
    // The pages join PCEdicao in the order of these calls, which is also the order of the digits
    // in their captions. The digit after the ampersand is the Alt shortcut, so a page put in
    // between means renumbering the ones after it.
    tsFrete = pagina("&2 Frete / Parcelamento");
    tsObservacoes = pagina("&3 Observações");
    tsDadosAdicionais = pagina("&4 Dados adicionais");
    tsCartaCorrecao = pagina("&5 Carta de correção");
    montarPrincipal();
    montarFrete();
    montarObservacoes();
    montarDadosAdicionais();
    montarCartaCorrecao();
    montarAcoes();
    // BtNovo is not created in this class; the assignment puts this form's NovoClick in place of
    // any click handler the button had.
    BtNovo->OnClick = [this](ui::TObject*) { NovoClick(); };
    // Pages stay while the observations are being edited.
    PCEdicao->OnChanging = [this](ui::TObject*, bool& permitir) {
        if (FDM && DMNotas().ModoEdicaoObservacoes()) permitir = false;
    };
}

// Several areas share one rectangle here. The recipient group and the delivery panel both take 8,
// 158 with 860 by 150, and the product grid, service grid, unified service, withholding and
// farming panels all take 8, 334 with 860 by 170. The tab sets just switch visibility, so a change
// of size or place has to be made to the whole set.
void TFormNotasFiscais::montarPrincipal() {
    ui::TWinControl* p = SBEdicao;
    edID = CampoCadastro(*this, p, "edID", "ID", "ID_NOTAFISCAL", 8, 4, 56);
    edID->SetReadOnly(true);
    edNumero = CampoCadastro(*this, p, "edNumero", "Número", "NUMERO", 70, 4, 66);
    edEmissao = CampoCadastro(*this, p, "edEmissao", "Emissão", "DATAEMISSAO", 142, 4, 80);
    CampoCadastro(*this, p, "edHoraEmissao", "Hora", "HORAEMISSAO", 228, 4, 56);
    edDataSaida = CampoCadastro(*this, p, "edDataSaida", "Saída", "DATASAIDA", 290, 4, 80);
    // The caption label is not returned by CampoCadastro, so it is fetched by name. It is kept
    // because AplicarRegrasCabecalho renames it to "Entrada", "Saída" or "Competência"; that
    // method tests the pointer, as Find may give none.
    lbDataSaida = Find<ui::TLabel>("lbDataSaida");
    CampoCadastro(*this, p, "edHoraSaida", "Hora", "HORASAIDA", 376, 4, 56);
    edModelo = CampoCadastro(*this, p, "edModelo", "Mod.", "MODELO", 438, 4, 36);
    edSerie = CampoCadastro(*this, p, "edSerie", "Série", "SERIE", 480, 4, 36);
    cbTipo = combo(*this, p, "cbTipo", "Tipo", &DSLocal, "TIPO", {{"Entrada", "E"}, {"Saída", "S"}}, 522, 4, 80);
    cbDestinacao = combo(*this, p, "cbDestinacao", "Destinação", &DSLocal, "DESTINACAO_MERCADORIAS", Destinacoes,
                         608, 4, 124);
    cbSituacao = combo(*this, p, "cbSituacao", "Situação", &DSLocal, "SITUACAO", Situacoes, 738, 4, 110);
    edNatureza = CampoCadastro(*this, p, "edNatureza", "Natureza de operação", "NATUREZA_OPERACAO", 8, 48, 300);
    CampoCadastro(*this, p, "edIEST", "IE subst. tributário", "IE_SUBST_TRIBUTARIO", 316, 48, 120);
    edChave = CampoCadastro(*this, p, "edChave", "Chave da NF-e", "NFE_CHAVE", 444, 48, 318);
    edChave->SetReadOnly(true);
    btnConsultar = botao(*this, p, "btnConsultar", "Consultar", 768, 62, 80, [this] { ConsultarClick(); });
    cbTipoEmissao = combo(*this, p, "cbTipoEmissao", "Tipo emissão", &DSLocal, "NFE_TIPO_EMISSAO", TiposEmissao, 8,
                          92, 100);
    cbTipoEmissao->OnChange = [this](ui::TObject*) { TipoEmissaoAlterado(); };
    cbFinalidade = combo(*this, p, "cbFinalidade", "Finalidade", &DSLocal, "NFE_FINALIDADE", Finalidades, 116, 92,
                         110);
    cbRegime = combo(*this, p, "cbRegime", "Regime tributário", &DSLocal, "CRT", Regimes, 234, 92, 250);
    cbPresenca = combo(*this, p, "cbPresenca", "Ind. presença", &DSLocal, "NFE_PRESENCA", Presencas, 492, 92, 200);
    cbTipoOperacao = combo(*this, p, "cbTipoOperacao", "Tipo de operação", &DSLocal, "DESTINO_OPERACAO",
                           TiposOperacao, 700, 92, 148);

    // The recipient, or the delivery place, by the tab set.
    tsEndereco = ui::Place<ui::TTabSet>(p, this, "tsEndereco", 8, 136, 300, 21);
    tsEndereco->Tabs().Add("Destinatário");
    tsEndereco->Tabs().Add("Local de entrega");
    // The tab texts are changed directly in the list, and TabsChanged is called once after the
    // last change. AplicarRegrasCabecalho does the same when it renames these tabs.
    tsEndereco->TabsChanged();
    gbDestinatario = ui::Place<ui::TGroupBox>(p, this, "gbDestinatario", 8, 158, 860, 150, "Destinatário");
    edCPFCNPJ = CampoCadastro(*this, gbDestinatario, "edCPFCNPJ", "CPF/CNPJ", "CPFCNPJ_DESTINATARIO", 8, 4, 120);
    pesquisaComF5(edCPFCNPJ, [this] { DMNotas().PesquisarDestinatario(); });
    btnPesqDestinatario = botaoPesquisa(*this, gbDestinatario, "btnPesqDestinatario", "Pesquisar", 130, 4,
                                        [this] { DMNotas().PesquisarDestinatario(); });
    edNomeDestinatario =
        CampoCadastro(*this, gbDestinatario, "edNomeDestinatario", "Nome", "NOME_DESTINATARIO", 158, 4, 246);
    CampoCadastro(*this, gbDestinatario, "edIE", "IE", "IE_DESTINATARIO", 410, 4, 100);
    cbTipoIE = combo(*this, gbDestinatario, "cbTipoIE", "Tipo IE", &DSLocal, "TIPO_IE_DESTINATARIO", TiposIE, 516, 4,
                     140);
    CampoCadastro(*this, gbDestinatario, "edDocEstrangeiro", "Doc. Estrangeiro", "DOC_ESTRANGEIRO_DESTINATARIO", 662,
                  4, 100);
    CampoCadastro(*this, gbDestinatario, "edSuframa", "SUFRAMA", "SUFRAMA_DESTINATARIO", 768, 4, 80);
    // The address over two rows: street to postcode, then state and contacts.
    int x = 8;
    // Each box starts 6 after the end of the one before. The widths 258, 60, 130, 150, 140 and 70
    // give the starts 8, 272, 338, 474, 630 and 776, and the row ends at 846 inside the group's
    // 860. Some 14 are left before a wider box would run over the edge.
    for (const auto& [nome, rotulo, campo, largura] :
         {std::tuple{"edLogradouro", "Logradouro", "LOGRADOURO_DESTINATARIO", 258},
          std::tuple{"edNumeroEndereco", "Número", "NUMERO_DESTINATARIO", 60},
          std::tuple{"edComplemento", "Complemento", "COMPLEMENTO_DESTINATARIO", 130},
          std::tuple{"edBairro", "Bairro", "BAIRRO_DESTINATARIO", 150},
          std::tuple{"edCidade", "Cidade", "MUNICIPIO_DESTINATARIO", 140},
          std::tuple{"edCEP", "CEP", "CEP_DESTINATARIO", 70}}) {
        ui::TDBEdit* e = CampoCadastro(*this, gbDestinatario, nome, rotulo, campo, x, 44, largura);
        // The names are plain character pointers, so they are wrapped in string_view to compare
        // the text and not the addresses. The address search is offered on the street and the
        // postcode only.
        if (std::string_view(nome) == "edLogradouro" || std::string_view(nome) == "edCEP")
            pesquisaComF5(e, [this] { DMNotas().PesquisarEnderecoDestinatario(); });
        x += largura + 6;
    }
    x = 8;
    for (const auto& [nome, rotulo, campo, largura] :
         {std::tuple{"edUF", "UF", "UF_DESTINATARIO", 30}, std::tuple{"edEmail", "E-mail", "EMAIL_DESTINATARIO", 300},
          std::tuple{"edTelefone", "Telefone", "TELEFONE_DESTINATARIO", 110}}) {
        CampoCadastro(*this, gbDestinatario, nome, rotulo, campo, x, 84, largura);
        x += largura + 6;
    }
    pnlLocalEntrega = painel(*this, p, "pnlLocalEntrega", 8, 158, 860, 150);
    // The tab set starts with the recipient, so the panel in the same place has to start hidden;
    // OnChange below then swaps the two.
    pnlLocalEntrega->SetVisible(false);
    chkLocalEntrega = MarcaNota(*this, pnlLocalEntrega, "chkLocalEntrega",
                                "Local de entrega é diferente do endereço do destinatário", 8, 4, 420);
    // The place's person (F5 in its document or name), then its address
    // (F5 in any of the address boxes) among that person's addresses.
    const auto local = [this] { DMNotas().PesquisarLocalEntrega(); };
    const auto enderecoLocal = [this] { DMNotas().PesquisarEnderecoEntrega(); };
    pesquisaComF5(
        CampoCadastro(*this, pnlLocalEntrega, "edCPFCNPJLocal", "CPF/CNPJ", &dsLocalEntrega, "CPF_CNPJ", 8, 24, 120),
        local);
    btnPesqLocalEntrega = botaoPesquisa(*this, pnlLocalEntrega, "btnPesqLocalEntrega", "Pesquisar", 130, 24, local);
    pesquisaComF5(CampoCadastro(*this, pnlLocalEntrega, "edNomeLocal", "Nome / Razão Social", &dsLocalEntrega,
                                "NOME", 158, 24, 288),
                  local);
    x = 8;
    for (const auto& [nome, rotulo, campo, largura] :
         {std::tuple{"edLogradouroLocal", "Logradouro", "LOGRADOURO", 258},
          std::tuple{"edNumeroLocal", "Número", "NUMERO", 60},
          std::tuple{"edComplementoLocal", "Complemento", "COMPLEMENTO", 130},
          std::tuple{"edBairroLocal", "Bairro", "BAIRRO", 150}, std::tuple{"edCidadeLocal", "Cidade", "CIDADE", 140},
          std::tuple{"edCEPLocal", "CEP", "CEP", 70}}) {
        pesquisaComF5(CampoCadastro(*this, pnlLocalEntrega, nome, rotulo, &dsLocalEntrega, campo, x, 64, largura),
                      enderecoLocal);
        x += largura + 6;
    }
    pesquisaComF5(CampoCadastro(*this, pnlLocalEntrega, "edUFLocal", "UF", &dsLocalEntrega, "UF", 8, 104, 30),
                  enderecoLocal);
    btnPesqEnderecoEntrega = botaoPesquisa(*this, pnlLocalEntrega, "btnPesqEnderecoEntrega", "Pesquisar endereço",
                                           44, 104, enderecoLocal);
    // The choice goes by position and not by caption, because the tab texts change to "Remetente"
    // and "Local de retirada" on an entry note while positions 0 and 1 keep their meaning.
    tsEndereco->OnChange = [this](ui::TObject*) {
        gbDestinatario->SetVisible(tsEndereco->TabIndex() == 0);
        pnlLocalEntrega->SetVisible(tsEndereco->TabIndex() == 1);
    };
    // Null asks for the full set of rules. The one needed here is the loop at the end of that
    // method, which enables or disables the address boxes by the state of this check box.
    chkLocalEntrega->OnClick = [this](ui::TObject*) { AplicarRegrasCabecalho(nullptr); };

    // The items by the tab set.
    tsItens = ui::Place<ui::TTabSet>(p, this, "tsItens", 8, 312, 400, 21);
    for (const char* t : {"Produtos", "Serviços", "Retenções", "Agropecuário"}) tsItens->Tabs().Add(t);
    tsItens->TabsChanged();
    tsItens->OnChange = [this](ui::TObject*) { mostrarItens(); };
    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(p);
    // The alignment is cleared before the bounds are set; an aligned control would have its bounds
    // overruled by the parent's layout.
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(8, 334, 860, 170);
    // Until a note is shown (then the item columns in the note regime's order).
    ordenarColunasItens({"ITEM", "COD_ITEM", "DESCRICAO", "GTIN", "CLASS_FISCAL", "CST_CSOSN", "ICMS_CST", "CEST",
                         "CFOP", "QUANTIDADE", "UNIDADE", "VALOR_UNITARIO", "VALOR_TOTAL", "VALOR_DESCONTO",
                         "CREDITO_SN", "VALOR_CREDITO_SN", "ICMS_BASECALC", "ICMS", "VALOR_ICMS", "SOMAR_TOTAL"});
    GrdDetalhe->OnEditButtonClick = [this](ui::TObject*) { GrdDetalheEditButtonClick(); };
    // The grid is made without columns, and they are added below one at a time, because some of
    // them need an ellipsis button and a key on top of the field, title and width.
    grdServicos = grade(*this, p, "grdServicos", &dsServicos, {}, 8, 334, 860, 170);
    for (const char* campo : {"ITEM", "COD_ITEM", "DESCRICAO", "QUANTIDADE", "UNIDADE", "VALOR_UNITARIO",
                              "VALOR_TOTAL", "CIDADE_OCORRENCIA", "UF_OCORRENCIA", "SOMAR_TOTAL"}) {
        ui::TColumn* c = grdServicos->Columns().Add();
        c->SetFieldName(campo);
        const std::string_view n = campo;
        // DESCRICAO opens on F4, as it does in the product grid, while the city and state of
        // occurrence open on F5, the key the boxes of this form use for searches.
        if (n == "DESCRICAO" || n == "CIDADE_OCORRENCIA" || n == "UF_OCORRENCIA") {
            c->ButtonStyle = ui::TColumn::cbsEllipsis;
            c->ButtonKeys = {n == "DESCRICAO" ? ui::VK_F4 : ui::VK_F5};
        }
        // This comes after SetFieldName, since titular finds the title by the column's field name.
        titular(*c, kTitulosServicos);
    }
    grdServicos->OnEditButtonClick = [this](ui::TObject*) { GrdServicosEditButtonClick(); };
    grdServicos->SetVisible(false);
    pnlServicoUnificado = painel(*this, p, "pnlServicoUnificado", 8, 334, 860, 170);
    RotuloNota(*this, pnlServicoUnificado, "Discriminação do(s) serviço(s):", 4, 4, 300);
    pnlServicoUnificado->SetVisible(false);
    pnlRetencoes = painel(*this, p, "pnlRetencoes", 8, 334, 860, 170);
    x = 4;
    // Seven boxes of 110 at steps of 118 start at 4, so the last one begins at 712 and ends at 822
    // within the panel's 860. An eighth would begin at 830 and not fit in the row.
    for (const auto& [nome, rotulo, campo] :
         {std::tuple{"edINSS", "INSS", "VALOR_INSS"}, std::tuple{"edIRRF", "IRRF", "VALOR_IRRF"},
          std::tuple{"edCSLL", "CSLL", "VALOR_CSLL"}, std::tuple{"edPISRet", "PIS", "VALOR_PIS"},
          std::tuple{"edCOFINSRet", "COFINS", "VALOR_COFINS"},
          std::tuple{"edBaseINSS", "Base de Cálc. INSS", "BASECALC_INSS"},
          std::tuple{"edBaseIRRF", "Base de Cálc. IRRF", "BASECALC_IRRF"}}) {
        CampoCadastro(*this, pnlRetencoes, nome, rotulo, &dsRetencao, campo, x, 4, 110);
        x += 118;
    }
    pnlRetencoes->SetVisible(false);
    pnlAgropecuario = painel(*this, p, "pnlAgropecuario", 8, 334, 860, 170);
    RotuloNota(*this, pnlAgropecuario, "Guia de trânsito e receituário agronômico", 4, 4, 300);
    pnlAgropecuario->SetVisible(false);
    pnlTotais = painel(*this, p, "pnlTotais", 8, 508, 860, 42);
    x = 0;
    // Eight boxes of 100 at steps of 107 put the last one at 749, ending at 849 of the panel's
    // 860. Another total needs narrower boxes or a second row.
    for (const auto& [nome, rotulo, campo] :
         {std::tuple{"edTotalProdutos", "Produtos R$", "VALOR_TOTAL_PRODUTOS"},
          std::tuple{"edFrete", "Frete R$", "VALOR_FRETE"}, std::tuple{"edSeguro", "Seguro R$", "VALOR_SEGURO"},
          std::tuple{"edDespesas", "Despesas R$", "DESPESAS_ACESSORIAS"},
          std::tuple{"edDesconto", "Desconto R$", "VALOR_DESCONTO"},
          std::tuple{"edTotalICMS", "ICMS R$", "VALOR_ICMS"}, std::tuple{"edTotalIPI", "IPI R$", "VALOR_TOTAL_IPI"},
          std::tuple{"edTotalNota", "Total da nota R$", "VALOR_TOTAL_NOTA"}}) {
        auto* e = CampoCadastro(*this, pnlTotais, nome, rotulo, campo, x, 2, 100);
        // F4 in the discount: a percentage of the items' total.
        if (std::string_view(campo) == "VALOR_DESCONTO")
            e->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
                if (k != ui::VK_F4) return;
                // F4 is used up even when nothing follows. The discount changes only with the note
                // in edit and when CalcularPercentual answers true; in any other case the zero set
                // below is never applied.
                k = 0;
                double percentual = 0;
                if (editando() && CalcularPercentual(percentual)) DMNotas().AplicarPercentualDesconto(percentual);
            };
        // Freight, insurance, expenses and discount can be typed; the other four boxes only show
        // totals. The comparison goes through std::string because the field name is a plain
        // character pointer.
        if (std::string(campo) != "VALOR_FRETE" && std::string(campo) != "VALOR_SEGURO" &&
            std::string(campo) != "DESPESAS_ACESSORIAS" && std::string(campo) != "VALOR_DESCONTO")
            e->SetReadOnly(true);
        x += 107;
    }
}

void TFormNotasFiscais::montarFrete() {
    // The box fills the page and scrolls: the controls go down to y 632, where the group of
    // interested transporters ends.
    auto* sb = ui::Place<ui::TScrollBox>(tsFrete, this, "SBFrete", 0, 0, tsFrete->Width(), tsFrete->Height());
    sb->BorderStyle = ui::bsNone;
    sb->SetAlign(ui::alClient);
    // AplicarRegrasCabecalho rewrites the captions at positions 1 and 2 when a note is an entry,
    // so the first three items must keep their places. The stored codes do not change with the
    // captions.
    cbFrete = combo(*this, sb, "cbFrete", "Frete", &DSLocal, "FRETE_POR_CONTA",
                    {{"Terceiros", "0"},
                     {"Emitente (CIF)", "1"},
                     {"Destinatário (FOB)", "2"},
                     {"Remetente - Transporte Próprio", "3"},
                     {"Destinatário - Transporte Próprio", "4"},
                     {"(sem frete)", "9"}},
                    8, 4, 220);
    edQuantVolumes = CampoCadastro(*this, sb, "edQuantVolumes", "Quant.", "QUANT_VOLUMES_TRANSP", 236, 4, 60);
    edQuantVolumes->OnChange = [this](ui::TObject*) {
        // The typed text decides as the stored value does.
        const bool ha = rtl::StrToIntDef(rtl::Trim(edQuantVolumes->Text()), 0) > 0;
        for (ui::TDBEdit* e : {edEspecie, edMarca, edNumeracao, edPesoBruto, edPesoLiquido}) e->SetEnabled(ha);
    };
    edEspecie = CampoCadastro(*this, sb, "edEspecie", "Espécie", "ESPECIE_VOLUMES_TRANSP", 304, 4, 100);
    edMarca = CampoCadastro(*this, sb, "edMarca", "Marca", "MARCA_VOLUMES", 412, 4, 100);
    edNumeracao = CampoCadastro(*this, sb, "edNumeracao", "Número", "NUMERO_VOLUMES", 520, 4, 80);
    edPesoBruto = CampoCadastro(*this, sb, "edPesoBruto", "Peso bruto", "PESO_BRUTO", 608, 4, 90);
    edPesoLiquido = CampoCadastro(*this, sb, "edPesoLiquido", "Peso líquido", "PESO_LIQUIDO", 706, 4, 90);
    btnSomarVolumes = botao(*this, sb, "btnSomarVolumes", "Somar", 804, 20, 60, [this] { SomarVolumesClick(); });
    RotuloNota(*this, sb, "P A R C E L A S", 8, 52, 200);
    grdParcelas = grade(*this, sb, "grdParcelas", &dsParcelas,
                        {{"NUM_PARCELA", "Parcela", 50},
                         {"NUMERO", "Número", 110},
                         {"DATA_VENCTO", "Vencimento", 80},
                         {"VALOR", "Valor R$", 90}},
                        8, 68, 380, 150);
    RotuloNota(*this, sb, "Total:", 8, 222, 40);
    lbTotalParcelas = RotuloNota(*this, sb, "0,00", 52, 222, 120);
    lbTotalParcelas->SetName("lbTotalParcelas");
    cbPagamento = combo(*this, sb, "cbPagamento", "Pagamento", &DSLocal, "TIPO_PAGAMENTO", Pagamentos, 200, 222, 140);
    CampoCadastro(*this, sb, "edFaturaNumero", "Fatura nº", "FATURA_NUMERO", 400, 52, 100);
    cbTipoFatura = combo(*this, sb, "cbTipoFatura", "Tipo", &DSLocal, "FATURA_TIPO", TiposFatura, 508, 52, 110);
    // The rule for the description box runs only in the full pass, so null is passed here. The
    // change event of FATURA_TIPO alone would reach the rules with a field and skip it.
    cbTipoFatura->OnChange = [this](ui::TObject*) { AplicarRegrasCabecalho(nullptr); };
    edDescricaoTipoFatura =
        CampoCadastro(*this, sb, "edDescricaoTipoFatura", "", "FATURA_DESCRICAO_TIPO", 626, 68, 160);
    CampoCadastro(*this, sb, "edFaturaSubtotal", "Sub-Total R$", "FATURA_SUBTOTAL", 400, 96, 100);
    CampoCadastro(*this, sb, "edFaturaDesconto", "Desconto R$", "FATURA_DESCONTO", 508, 96, 100);
    RotuloNota(*this, sb, "P A G A M E NT O S", 400, 140, 200);
    grdPagamentos = grade(*this, sb, "grdPagamentos", &dsPagamentos,
                          {{"ITEM", "Item", 30},
                           {"TIPO_PAGAMENTO", "Tipo", 64},
                           {"FORMA_PAGAMENTO", "Forma de pagamento", 176},
                           {"DESCRICAO", "Descrição", 70},
                           {"VALOR", "Valor R$", 64},
                           {"VALOR_TROCO", "Troco R$", 58}},
                          400, 156, 480, 90);
    const auto embarque = [this] { DMNotas().PesquisarLocalEmbarque(); };
    edLocalEmbarque = CampoCadastro(*this, sb, "edLocalEmbarque", "Local de embarque ou transposição de fronteira",
                                    "LOCAL_EMBARQUE", 8, 268, 276);
    btnPesqLocalEmbarque = botaoPesquisa(*this, sb, "btnPesqLocalEmbarque", "Pesquisar", 286, 268, embarque);
    edUFEmbarque = CampoCadastro(*this, sb, "edUFEmbarque", "UF", "UF_EMBARQUE", 316, 268, 40);
    for (ui::TDBEdit* e : {edLocalEmbarque, edUFEmbarque}) {
        // The order of these two calls matters. pesquisaComF5 replaces the box's key handler,
        // whereas cadastroComF6 wraps the one it finds; turned round, F6 would be lost.
        pesquisaComF5(e, embarque);
        cadastroComF6(e, [this] { CadastroCidadesEmbarque(); });
    }
    CampoCadastro(*this, sb, "edLocalDespacho", "Local de despacho (recinto alfandegado)", "LOCAL_DESPACHO", 364, 268,
                  300);
    gbTransportador = ui::Place<ui::TGroupBox>(sb, this, "gbTransportador", 8, 312, 600, 196, "Transportador");
    ui::TDBEdit* edNomeTransportador =
        CampoCadastro(*this, gbTransportador, "edNomeTransportador", "Nome", &dsTransportador, "NOME", 8, 14, 300);
    pesquisaComF5(edNomeTransportador, [this] { DMNotas().PesquisarTransportador(); });
    CampoCadastro(*this, gbTransportador, "edCPFCNPJTransportador", "CPF/CNPJ", &dsTransportador, "CPF_CNPJ", 316, 14,
                  140);
    CampoCadastro(*this, gbTransportador, "edIETransportador", "IE", &dsTransportador, "IE", 464, 14, 120);
    pnlVeiculo = painel(*this, gbTransportador, "pnlVeiculo", 8, 56, 584, 118);
    pnlVeiculo->SetBevelOuter(ui::bvNone);
    struct TCampoVeiculo {
        const char *Nome, *Rotulo, *Campo;
        int X, Y, Largura;
    };
    // The first entry is written with its type name so that the element type of the list can be
    // deduced; the following ones can then be bare braces. X and Y are relative to pnlVeiculo, in
    // rows at 0, 40 and 80: the first vehicle and trailer, the second trailer, and the address.
    for (const TCampoVeiculo& c : {TCampoVeiculo{"edPlacaVeiculo", "Placa veículo", "PLACA_VEICULO", 0, 0, 80},
                                   {"edUFPlacaVeiculo", "UF", "UF_PLACAVEICULO", 88, 0, 36},
                                   {"edRNTRCVeiculo", "RNTRC", "RNTRC_VEICULO", 132, 0, 100},
                                   {"edPlacaReboque", "Placa reboque", "PLACA_VEICULO2", 248, 0, 80},
                                   {"edUFPlacaReboque", "UF", "UF_PLACAVEICULO2", 336, 0, 36},
                                   {"edRNTRCReboque", "RNTRC", "RNTRC_VEICULO2", 380, 0, 100},
                                   {"edPlacaReboque2", "Placa reboque", "PLACA_VEICULO3", 0, 40, 80},
                                   {"edUFPlacaReboque2", "UF", "UF_PLACAVEICULO3", 88, 40, 36},
                                   {"edRNTRCReboque2", "RNTRC", "RNTRC_VEICULO3", 132, 40, 100},
                                   {"edEnderecoTransportador", "Endereço", "ENDERECO", 0, 80, 240},
                                   {"edBairroTransportador", "Bairro", "BAIRRO", 248, 80, 140},
                                   {"edCidadeTransportador", "Cidade", "CIDADE", 396, 80, 140},
                                   {"edUFTransportador", "UF", "UF", 544, 80, 36}})
        CampoCadastro(*this, pnlVeiculo, c.Nome, c.Rotulo, &dsTransportador, c.Campo, c.X, c.Y, c.Largura);
    // This box lies in the area pnlVeiculo covers in the same group, so it starts hidden and the
    // two are not meant to be seen together.
    chkPermitirAutorizar = ui::Place<ui::TDBCheckBox>(gbTransportador, this, "chkPermitirAutorizar", 8, 62, 240, 17);
    chkPermitirAutorizar->SetCaption("Permitir autorizar terceiros");
    chkPermitirAutorizar->SetDataSource(&dsTransportador);
    chkPermitirAutorizar->SetDataField("PERMITE_AUTORIZAR");
    // The field holds text codes, so the two states of the box are given as "1" and "0".
    chkPermitirAutorizar->ValueChecked = "1";
    chkPermitirAutorizar->ValueUnchecked = "0";
    chkPermitirAutorizar->SetVisible(false);
    auto* gi = ui::Place<ui::TGroupBox>(sb, this, "gbIntermediador", 616, 312, 248, 120, "Intermediador");
    CampoCadastro(*this, gi, "edCNPJIntermediador", "CNPJ", &dsIntermediador, "CPF_CNPJ", 8, 14, 120);
    CampoCadastro(*this, gi, "edIdentificadorIntermediador", "Identificador", &dsIntermediador, "IDENTIFICADOR", 134,
                  14, 106);
    pesquisaComF5(
        CampoCadastro(*this, gi, "edNomeIntermediador", "Nome", &dsIntermediador, "NOME", 8, 54, 232),
        [this] { DMNotas().PesquisarIntermediador(); });
    // The transporters an authorised NF-e names by event.
    auto* ga = ui::Place<ui::TGroupBox>(sb, this, "gbTransportadoresInteressados", 8, 510, 856, 122,
                                        "Transportadores interessados");
    // The grid uses the same data source as the transporter group above. Moving to another row
    // here therefore also changes the record that the boxes of that group show and edit.
    grdTransportadores = grade(*this, ga, "grdTransportadores", &dsTransportador,
                               {{"SEQUENCIAL_EVENTO", "Evento", 50},
                                {"NOME", "Nome", 180},
                                {"CPF_CNPJ", "CPF/CNPJ", 120},
                                {"PROTOCOLO_AUTORIZACAO", "Protocolo", 120}},
                               8, 18, 500, 84);
    btnIncluirAutorizacaoTransportador =
        botao(*this, ga, "btnIncluirAutorizacaoTransportador", "Incluir autorização de transportador interessado", 516,
              18, 332, [this] { IncluirAutorizacaoTransportadorClick(); });
    btnEnviarAutorizacaoTransportador =
        botao(*this, ga, "btnEnviarAutorizacaoTransportador", "Enviar autorização de transportador interessado", 516, 48,
              332, [this] { DMNotas().EnviarEventoAtorInteressado(); });
    btnImprimirAutorizacaoTransportador =
        botao(*this, ga, "btnImprimirAutorizacaoTransportador",
              "Visualizar impressão da autorização de transportador interessado", 516, 78, 332,
              [this] { DMNotas().ImprimirEventoTransportador(); });
}

void TFormNotasFiscais::montarObservacoes() {
    auto* g = ui::Place<ui::TGroupBox>(tsObservacoes, this, "gbObservacoes", 8, 8, 860, 220,
                                       "Observações do lançamento fiscal");
    // Two sources with similar names meet in this group. dsObservacoesNF holds the observations of
    // this note and feeds the grid; dsObservacoes holds the texts that can be chosen and feeds the
    // lookup made by montarTextos. FormCreate ties them to different datasets.
    grdObservacoes = grade(*this, g, "grdObservacoes", &dsObservacoesNF, {{"TEXTO", "Código", 60}, {"TITULO", "Título", 500}},
                           8, 4, 840, 160);
    montarTextos(Observacoes, g, &dsObservacoes, 170, 840);
    RotuloNota(*this, tsObservacoes, "Ajustes / Benefícios / Incentivos fiscais", 8, 236, 300);
    grdAjustes = grade(*this, tsObservacoes, "grdAjustes", &dsAjustesBenInc,
                       {{"ITEM", "Item", 34},
                        {"COD_AJUSTE", "Código do ajuste", 220},
                        {"DESCRICAO_COMPLEMENTAR", "Descrição complementar", 420},
                        {"BASECALC_ICMS", "BC ICMS R$", 90}},
                       8, 252, 860, 150);
    btnEditarObservacoes = botao(*this, tsObservacoes, "btnEditarObservacoes", "Editar observações", 8, 408, 140,
                                 [this] { EditarObservacoesClick(); });
}

// A lookup of the texts register's rows of the group's kind with the
// group's four buttons beside it.
void TFormNotasFiscais::montarTextos(TGrupoTextos& Grupo, ui::TWinControl* Pai, db::TDataSource* Fonte, int Y,
                                     int Largura) {
    // Grupo.Tipo must be set before this call, as it picks the suffix for the control names: 0
    // gives cbInfComplementar and btnIncluirInfComplementar, another value cbObservacao and
    // btnIncluirObservacao. The suffix keeps the names of the two groups apart on one form.
    const std::string sufixo = Grupo.Tipo == 0 ? "InfComplementar" : "Observacao";
    // Four buttons of 84 each, gap included, are taken from the right of the width. With 840 the
    // lookup is 496 wide and ends at 504, and the buttons start at 512, 596, 680 and 764. The
    // narrower group passes 832, and its buttons start at 504.
    Grupo.Lookup = ui::Place<ui::TDBLookupComboBox>(Pai, this, "cb" + sufixo, 8, Y + 2, Largura - 8 - 4 * 84, 21);
    Grupo.Lookup->SetListSource(Fonte);
    Grupo.Lookup->SetKeyField("CODIGO");
    Grupo.Lookup->SetListField("TITULO");
    // Pointers to members let one loop create the buttons and store each in its own field of the
    // group, so the handlers below can name them.
    const std::pair<ui::TButton* TGrupoTextos::*, const char*> botoes[] = {{&TGrupoTextos::Incluir, "Incluir"},
                                                                          {&TGrupoTextos::Remover, "Remover"},
                                                                          {&TGrupoTextos::Limpar, "Limpar"},
                                                                          {&TGrupoTextos::Novo, "Novo"}};
    int x = 8 + Largura - 4 * 84;
    for (const auto& [membro, texto] : botoes) {
        ui::TButton* b = ui::Place<ui::TButton>(Pai, this, std::string("btn") + texto + sufixo, x, Y, 80, 25, texto);
        Grupo.*membro = b;
        x += 84;
    }
    // The handlers keep a reference to the group and not a copy, so the group has to live as long
    // as its buttons. It is this reference that lets one set of click methods serve both groups.
    Grupo.Incluir->OnClick = [this, &Grupo](ui::TObject*) { IncluirTextoClick(Grupo); };
    Grupo.Remover->OnClick = [this, &Grupo](ui::TObject*) { RemoverTextoClick(Grupo); };
    Grupo.Limpar->OnClick = [this, &Grupo](ui::TObject*) { LimparTextosClick(Grupo); };
    Grupo.Novo->OnClick = [this, &Grupo](ui::TObject*) { NovoTextoClick(Grupo); };
}

void TFormNotasFiscais::montarDadosAdicionais() {
    tsDadosAdicionaisDoc = ui::Place<ui::TTabSet>(tsDadosAdicionais, this, "tsDadosAdicionaisDoc", 8, 4, 320, 21);
    tsDadosAdicionaisDoc->Tabs().Add("Dados adicionais");
    tsDadosAdicionaisDoc->Tabs().Add("Documentos referenciados");
    tsDadosAdicionaisDoc->TabsChanged();
    // The two panels share one rectangle, and the tab set above shows one at a time; the second is
    // hidden to match the tab the form starts on.
    pnlDadosAdicionais = painel(*this, tsDadosAdicionais, "pnlDadosAdicionais", 8, 28, 860, 500);
    pnlDocumentos = painel(*this, tsDadosAdicionais, "pnlDocumentos", 8, 28, 860, 500);
    pnlDocumentos->SetVisible(false);
    tsDadosAdicionaisDoc->OnChange = [this](ui::TObject*) {
        pnlDadosAdicionais->SetVisible(tsDadosAdicionaisDoc->TabIndex() == 0);
        pnlDocumentos->SetVisible(tsDadosAdicionaisDoc->TabIndex() == 1);
    };
    RotuloNota(*this, pnlDadosAdicionais, "Informações complementares de interesse do contribuinte", 4, 0, 400);
    mmDadosAdicionais = ui::Place<ui::TDBMemo>(pnlDadosAdicionais, this, "mmDadosAdicionais", 4, 16, 852, 160);
    mmDadosAdicionais->SetDataSource(&DSLocal);
    mmDadosAdicionais->SetDataField("DADOS_ADICIONAIS");
    auto* g = ui::Place<ui::TGroupBox>(pnlDadosAdicionais, this, "gbInfComplementar", 4, 184, 852, 300,
                                       "Informações complementares de interesse do fisco");
    // As with the observations, the grid shows the rows of the note through dsInfoComplementarNF,
    // while the lookup below it lists the texts to choose from through dsInfoComplementar.
    grdInfComplementar = grade(*this, g, "grdInfComplementar", &dsInfoComplementarNF,
                               {{"TEXTO", "Código", 60}, {"TITULO", "Título", 500}}, 8, 4, 832, 90);
    montarTextos(InfComplementar, g, &dsInfoComplementar, 100, 832);
    RotuloNota(*this, g, "Outras informações adicionais de interesse do fisco", 8, 130, 400);
    mmMensagemCorpo = ui::Place<ui::TDBMemo>(g, this, "mmMensagemCorpo", 8, 146, 832, 130);
    mmMensagemCorpo->SetDataSource(&DSLocal);
    mmMensagemCorpo->SetDataField("MENSAGEM_CORPONOTA");
    RotuloNota(*this, pnlDocumentos, "NF-E", 4, 0, 100);
    grdNFe = grade(*this, pnlDocumentos, "grdNFe", &dsNFe, {{"CHAVE_NFE", "Chave de acesso", 320}}, 4, 16, 420, 120);
    // The button and its F5 key are set after the grid is made, because the column list passed to
    // grade carries just field, title and width. Index 0 is the grid's single column.
    grdNFe->Columns()[0]->ButtonStyle = ui::TColumn::cbsEllipsis;
    grdNFe->Columns()[0]->ButtonKeys = {ui::VK_F5};
    MenuChaveReferenciada = new ui::TPopupMenu(this);
    MenuChaveReferenciada->SetName("MenuChaveReferenciada");
    for (const auto& [texto, tipo] : {std::pair{"Emissão &Própria...", 0}, std::pair{"Emissão por &Terceiros...", 1}}) {
        auto* it = new ui::TMenuItem(this);
        it->SetCaption(texto);
        // The capture makes a copy of tipo under the same name, since a name from a structured
        // binding cannot be captured as it is in C++17. Each menu item keeps its own value, 0 for
        // own issue and 1 for issue by others.
        it->OnClick = [this, tipo = tipo](ui::TObject*) { DMNotas().AdicionarChaveReferenciada(tipo); };
        MenuChaveReferenciada->Items().Add(it);
    }
    grdNFe->OnEditButtonClick = [this](ui::TObject*) {
        // The menu adds a referenced key to the note, so it opens only while the header is in edit
        // or insert.
        if (editando()) MenuChaveReferenciada->Popup(grdNFe->Left(), grdNFe->Top() + grdNFe->Height());
    };
    RotuloNota(*this, pnlDocumentos, "PROCESSOS", 432, 0, 100);
    grdProcessos = grade(*this, pnlDocumentos, "grdProcessos", &dsProcessos,
                         {{"NUMERO", "Número do processo", 200}, {"ORIGEM", "Origem", 120}}, 432, 16, 420, 120);
    RotuloNota(*this, pnlDocumentos, "DOC. ARREC.", 4, 140, 100);
    grdDA = grade(*this, pnlDocumentos, "grdDA", &dsDA,
                  {{"ITEM", "Item", 34},
                   {"CODIGO_DA", "Modelo", 160},
                   {"UF", "UF", 30},
                   {"NUMERO", "Número", 90},
                   {"VALOR", "Valor R$", 80}},
                  4, 156, 420, 120);
    RotuloNota(*this, pnlDocumentos, "DOC. FISCAIS", 432, 140, 100);
    grdDF = grade(*this, pnlDocumentos, "grdDF", &dsDF,
                  {{"ITEM", "Item", 34},
                   {"TIPO", "Operação", 70},
                   {"EMITENTE", "Emissão", 70},
                   {"CODIGO_MODELO", "Modelo", 50},
                   {"SERIE", "Série", 40}},
                  432, 156, 420, 120);
    RotuloNota(*this, pnlDocumentos, "CUPONS FISCAIS", 4, 280, 100);
    grdCF = grade(*this, pnlDocumentos, "grdCF", &dsCF,
                  {{"ITEM", "Item", 34},
                   {"CODIGO_MODELO", "Modelo", 50},
                   {"SERIE_ECF", "Nº série do ECF", 100},
                   {"CAIXA_ECF", "Caixa", 50},
                   {"NUMERO", "COO", 70}},
                  4, 296, 420, 120);
}

void TFormNotasFiscais::montarCartaCorrecao() {
    grdCC = grade(*this, tsCartaCorrecao, "grdCC", &dsCC,
                  {{"NUMERO", "Número", 60}, {"DATA", "Data", 90}, {"PROTOCOLO_AUTORIZACAO", "Protocolo de autorização", 180}},
                  8, 8, 560, 150);
    // A letter is not typed in the grid: the double click goes to EditarCartaCorrecaoClick, and
    // the frame below shows the current letter through the same source.
    grdCC->SetReadOnly(true);
    grdCC->OnDblClick = [this](ui::TObject*) { EditarCartaCorrecaoClick(); };
    btnNovaCC = botao(*this, tsCartaCorrecao, "btnNovaCC", "Nova carta de correção", 580, 8, 170,
                      [this] { NovaCartaCorrecaoClick(); });
    btnEnviarCC = botao(*this, tsCartaCorrecao, "btnEnviarCC", "Enviar CC-e", 580, 38, 170, [this] { EnviarCCClick(); });
    btnImprimirCC =
        botao(*this, tsCartaCorrecao, "btnImprimirCC", "Imprimir CC-e", 580, 68, 170, [this] { ImprimirCCClick(); });
    btnExportarXMLCC = botao(*this, tsCartaCorrecao, "btnExportarXMLCC", "Exportar XML", 580, 98, 170,
                             [this] { ExportarXMLCCClick(); });
    FrameCartaCorrecao = ui::Place<TFrameCartaCorrecao>(tsCartaCorrecao, this, "FrameCartaCorrecao", 8, 166, 560, 250);
    FrameCartaCorrecao->SetDataSource(&dsCC);
    // Both events are needed. A move to another letter, which may or may not have a protocol,
    // comes as a data change; going into or out of edit comes as a state change. The buttons
    // depend on both.
    dsCC.OnStateChange = [this](db::TDataSource&) { AtualizarBotoesCC(); };
    dsCC.OnDataChange = [this](db::TDataSource&, db::TField*) { AtualizarBotoesCC(); };
}

void TFormNotasFiscais::montarAcoes() {
    auto* p = painel(*this, SBEdicao, "pnlAcoes", 8, 554, 860, 34);
    int x = 0;
    // The button pointer is taken by reference, so the helper fills the form's own field. x is
    // shared between the calls: with a gap of 4 the buttons start at 0, 70, 140, 228, 324, 448,
    // 580 and 700, and the last ends at 860, exactly the panel's width. A wider or an extra button
    // needs room taken from the others.
    auto acao = [&](ui::TButton*& b, const char* nome, const char* texto, int largura, std::function<void()> f) {
        b = botao(*this, p, nome, texto, x, 4, largura, std::move(f));
        x += largura + 4;
    };
    // One line each: the buttons are one text line high.
    acao(btnImprimir, "btnImprimir", "Imprimir", 66, [this] { ImprimirClick(); });
    acao(btnVisualizar, "btnVisualizar", "Visualizar", 66, [this] { VisualizarClick(); });
    acao(btnCancelarNFe, "btnCancelarNFe", "Cancelar NF-e", 84, [this] { CancelarNFeClick(); });
    acao(btnInutilizar, "btnInutilizar", "Inutilizar NF-e", 92, [this] { InutilizarClick(); });
    acao(btnAutorizarPendentes, "btnAutorizarPendentes", "Autorizar Pendentes", 120,
         [this] { AutorizarPendentesClick(); });
    acao(btnEmail, "btnEmail", "Enviar NF-e por e-mail", 128, [this] { EmailClick(); });
    acao(btnSalvarXML, "btnSalvarXML", "Salvar XML da NF-e", 116, [this] { SalvarXMLClick(); });
    acao(btnImportarXML, "btnImportarXML", "Importar XML de Nota Fiscal", 160, [this] { ImportarXMLClick(); });
    MenuImportarXML = new ui::TPopupMenu(this);
    MenuImportarXML->SetName("MenuImportarXML");
    // A local array, gone when this method returns; for that reason each menu item below stores
    // its own copy of the function.
    const std::pair<const char*, std::function<void()>> itens[] = {
        {"Nota Fiscal Eletrônica (NF-e) e Nota Fiscal de Consumidor Eletrônica (NFC-e)...", [this] { ImportarNFeClick(); }},
        {"Nota Fiscal de Serviços Eletrônica (NFS-e) - Padrão atual...", [this] { ImportarNFSeClick(0); }},
        {"Nota Fiscal de Serviços Eletrônica (NFS-e) - Padrão Agili...", [this] { ImportarNFSeClick(8); }}};
    for (const auto& [texto, acaoItem] : itens) {
        auto* it = new ui::TMenuItem(this);
        it->SetCaption(texto);
        it->OnClick = [f = acaoItem](ui::TObject*) { f(); };
        MenuImportarXML->Items().Add(it);
    }
}

// The base version runs first, and DMNotas is used directly after it, so FDM has to be set by the
// time that call returns.
void TFormNotasFiscais::FormCreate(ui::TObject* Sender) {
    TFormMCadastro1xN::FormCreate(Sender);
    TDMNotasFiscais& d = DMNotas();
    // Each data source of the form is paired with the module's dataset it shows. The last two are
    // queries that list the texts to choose from; dstInfoComplementar and dstObservacoes hold the
    // texts already on the note. A new detail grid needs its pair here, or it stays empty.
    const std::pair<db::TDataSource*, db::TDataSet*> ligacoes[] = {
        {&dsServicos, &d.dstServicos},           {&dsParcelas, &d.dstParcelas},
        {&dsPagamentos, &d.dstPagamentos},       {&dsInfoComplementarNF, &d.dstInfoComplementar},
        {&dsObservacoesNF, &d.dstObservacoes},   {&dsAjustesBenInc, &d.dstAjustesBenInc},
        {&dsProcessos, &d.dstNFProcessos},       {&dsDA, &d.dstNFDA},
        {&dsDF, &d.dstNFDF},                     {&dsCF, &d.dstNFCF},
        {&dsNFe, &d.dstNFNFe},                   {&dsCC, &d.dstCC},
        {&dsLocalEntrega, &d.dstLocalEntrega},   {&dsTransportador, &d.dstTransportador},
        {&dsIntermediador, &d.dstIntermediador}, {&dsRetencao, &d.dstRetencao},
        {&dsInfoComplementar, &d.qyInfoComplementar}, {&dsObservacoes, &d.qyObservacoes}};
    for (const auto& [fonte, dados] : ligacoes) fonte->SetDataSet(dados);
    // A null field means that the record as a whole changed, for example by a move to another row.
    // Of the single fields only TIPO_ENVIO matters to this refresh, so typing in the others does
    // not set it off.
    dsTransportador.OnDataChange = [this](db::TDataSource&, db::TField* f) {
        if (!f || f->FieldName() == "TIPO_ENVIO") AtualizarTransportador();
    };
    // The data event alone would not do, because AtualizarTotalParcelas leaves without a new sum
    // while a row is in edit. The state event brings it back when the row is posted or cancelled.
    dsParcelas.OnDataChange = [this](db::TDataSource&, db::TField*) { AtualizarTotalParcelas(); };
    dsParcelas.OnStateChange = [this](db::TDataSource&) { AtualizarTotalParcelas(); };
    tsDadosAdicionaisDoc->SetTabIndex(0);
    // The controls get their first state here, as the events above may not have come yet. Without
    // an open header table the rules return at once and wait for the first data change.
    AplicarRegrasCabecalho(nullptr);
    AtualizarBotoesCC();
}

// The page is switched before the focus is tried, as a control on a hidden page cannot take it.
// CanFocus is asked because SetFocus on a control that is hidden or disabled raises an error.
void TFormNotasFiscais::AoEntrarEdicao() {
    PCEdicao->SetActivePageIndex(0);
    if (edNumero->CanFocus()) edNumero->SetFocus();
}

// ---- Rules ----------------------------------------------------------------------------------

void TFormNotasFiscais::AtualizaBotoes() {
    // The base form decides first, and the lines below then override or narrow its result, so this
    // call cannot move to the end.
    TFormMCadastro1xN::AtualizaBotoes();
    // The base class can ask for a refresh before montarAcoes has made the buttons. btnImprimir,
    // the first of that row, serves as the sign that they exist.
    if (!FDM || !btnImprimir) return;
    db::TDataSet& t = DMNotas().TabelaPrincipal;
    const bool mostrada = t.Active() && !t.IsEmpty();
    const bool e = editando();
    BtNovo->SetEnabled(!e);
    btnImprimir->SetEnabled(mostrada && !e);
    btnVisualizar->SetEnabled(mostrada && !e);
    // This only takes permission away: a note that may be edited keeps what the base form decided
    // for the two buttons. PodeEditarNota is asked last, when it is known that a note is shown and
    // not in edit.
    if (mostrada && !e && !DMNotas().PodeEditarNota()) {
        BtAlterar->SetEnabled(false);
        BtExcluir->SetEnabled(false);
    }
    btnSomarVolumes->SetEnabled(e);
    btnPesqDestinatario->SetEnabled(e);
    btnPesqLocalEmbarque->SetEnabled(e);
}

// Runs on instalment events and on each header rule pass, so it must be cheap to refuse. It leaves
// the old figure standing while an instalment is being typed, when a dataset is closed, or when
// its own sum is still running.
void TFormNotasFiscais::AtualizarTotalParcelas() {
    if (!FDM || !lbTotalParcelas) return;
    TDMNotasFiscais& d = DMNotas();
    if (d.dstParcelas.State() == db::TDataSetState::dsEdit || d.dstParcelas.State() == db::TDataSetState::dsInsert)
        return;
    if (!d.TabelaPrincipal.Active() || !d.dstParcelas.Active() || FSomandoParcelas) return;
    // The sum walks the instalments, whose own change events come back here.
    FSomandoParcelas = true;
    rtl::Currency total;
    // The flag has to be cleared on an exception too. Left set, it would make each later call
    // return early and the total would never be refreshed again.
    try {
        total = d.TotalParcelas();
    } catch (...) {
        FSomandoParcelas = false;
        throw;
    }
    FSomandoParcelas = false;
    lbTotalParcelas->SetCaption(rtl::FormatCurr(",0.00", total));
    // The font is changed in a copy and handed back, and only SetFont brings the colour to the
    // label.
    ui::TFont f = lbTotalParcelas->Font();
    // The amounts are compared exactly, with no tolerance. Three instalments of 33.33 make 99.99
    // against a note of 100.00 and show red; with one of them at 33.34 the label turns green.
    f.Color = total == d.TabelaPrincipal.FieldByName("VALOR_TOTAL_NOTA")->AsCurrency() ? ui::clGreen : ui::clRed;
    lbTotalParcelas->SetFont(f);
}

// Decides from two things, the chosen tab and whether the tab set is visible at all, and sets the
// visibility of each item view in one go, so no two of them are left showing on top of each other.
void TFormNotasFiscais::mostrarItens() {
    const int aba = tsItens->TabIndex();
    // A service model hides the tabs, and then the services are the one view, whatever tab was
    // last chosen. With the tabs in sight they show for index 1 only.
    const bool servicos = !tsItens->Visible() || aba == 1;
    bool unificado = false;
    // The module is asked just when services are to be shown and a note is there; otherwise the
    // separate service grid is the answer by default.
    if (FDM && servicos && DMNotas().TabelaPrincipal.Active() && !DMNotas().TabelaPrincipal.IsEmpty()) {
        try {
            unificado = DMNotas().EhServicoUnificado();
        } catch (const rtl::Exception&) {
            unificado = false;   // the module does not tell yet
        }
    }
    GrdDetalhe->SetVisible(tsItens->Visible() && aba == 0);
    grdServicos->SetVisible(servicos && !unificado);
    pnlServicoUnificado->SetVisible(servicos && unificado);
    // The totals row goes away only with the unified service panel and stays for all other views,
    // the service grid included.
    pnlTotais->SetVisible(!(servicos && unificado));
    pnlRetencoes->SetVisible(tsItens->Visible() && aba == 2);
    pnlAgropecuario->SetVisible(tsItens->Visible() && aba == 3);
}

namespace {

// The tax code choices of an item column (nullptr for the other columns).
const std::vector<std::string>* listaCodigosItem(const std::string& Coluna) {
    // The lists are built on the first call and kept until the program ends, so the pointers
    // returned stay valid and callers must not free them. Adding a column takes a list here and a
    // line below.
    static const std::vector<std::string> csosn = ListaCSOSNItens(), icms = ListaCSTICMSItens(),
                                          pis = ListaCSTPISItens(), cofins = ListaCSTCOFINSItens(),
                                          ipi = ListaCSTIPI(), cstCsosn = ListaCSTCSOSN();
    if (Coluna == "CSOSN") return &csosn;
    if (Coluna == "ICMS_CST") return &icms;
    if (Coluna == "PIS_CST") return &pis;
    if (Coluna == "COFINS_CST") return &cofins;
    if (Coluna == "IPI_CST") return &ipi;
    if (Coluna == "CST_CSOSN") return &cstCsosn;
    return nullptr;
}
}  // namespace

void TFormNotasFiscais::ordenarColunasItens(const std::vector<std::string>& Ordem) {
    // The item's shown columns in that order; the marks of the side rows
    // are the module's.
    std::vector<std::string> nomes;
    // montar calls this when there may be no module yet. In that case the names are taken as they
    // come; with a module, only those whose field exists and is visible go on.
    const bool campos = FDM != nullptr;
    for (const std::string& n : Ordem) {
        const db::TField* f = campos ? DMNotas().TabelaDetalhe.FindField(n) : nullptr;
        // The search from position 0 tests for a prefix, so a name that merely contains "TEM_"
        // further on is kept.
        if (campos && (!f || !f->Visible || n.rfind("TEM_", 0) == 0)) continue;
        nomes.push_back(n);
    }
    ui::TDBGridColumns& colunas = GrdDetalhe->Columns();
    // Same count, same names and same order mean nothing to do. Customized is tested too, so
    // columns that only happen to match but were not set up by hand are still built with their
    // buttons and titles.
    bool iguais = colunas.Customized() && colunas.Count() == static_cast<int>(nomes.size());
    for (int i = 0; iguais && i < colunas.Count(); ++i) iguais = colunas[i]->FieldName() == nomes[static_cast<size_t>(i)];
    // This method runs on each record change, since the rules are then applied in full. Leaving
    // here spares the grid a rebuild, which would drop widths the user has changed.
    if (iguais) return;
    colunas.Clear();
    for (const std::string& n : nomes) {
        ui::TColumn* c = colunas.Add();
        c->SetFieldName(n);
        if (n == "DESCRICAO" || n == "QUANTIDADE" || n == "UNIDADE" || n == "VALOR_UNITARIO") {
            // The description, quantity, unit and unit price open on F4; CEST and the NCM open on
            // F5. GrdDetalheEditButtonClick receives both cases, as well as the click on the
            // button itself.
            c->ButtonStyle = ui::TColumn::cbsEllipsis;
            c->ButtonKeys = {ui::VK_F4};
        } else if (n == "CEST" || n == "CLASS_FISCAL") {
            c->ButtonStyle = ui::TColumn::cbsEllipsis;
            c->ButtonKeys = {ui::VK_F5};
        } else if (n == "SOMAR_TOTAL") {
            c->CheckBox = true;
            c->ValueChecked = "1";
            c->ValueUnchecked = "0";
        }
        titular(*c, kTitulosItens);
        // Only the tax code columns get a drop-down list; for the others the pointer is null and
        // the cell stays plain.
        if (const std::vector<std::string>* lista = listaCodigosItem(n))
            for (const std::string& t : *lista) c->PickList.Add(t);
    }
}

// Applies the rules that tie the look of the form to the header. A field limits the work to the
// blocks that depend on it; null, which stands for a whole record or a direct call, runs them all.
// The instalment total and the delivery place boxes are refreshed on every call. Without an open
// header table nothing happens.
void TFormNotasFiscais::AplicarRegrasCabecalho(const db::TField* Field) {
    if (!FDM || !DMNotas().TabelaPrincipal.Active()) return;
    db::TDataSet& t = DMNotas().TabelaPrincipal;
    const std::string nome = Field ? Field->FieldName() : std::string();
    const bool todos = !Field;
    const std::string modelo = rtl::Trim(t.FieldByName("MODELO")->AsString());
    // Columns by the tax regime.
    if (todos || nome == "CRT") {
        // The order is set first, because it may rebuild the columns, and new ones would lose the
        // visibility the loop below gives them.
        ordenarColunasItens(DMNotas().OrdemColunasItens());
        const int crt = t.FieldByName("CRT")->AsInteger();
        // Regime 4 counts with 1, so it shows CST_CSOSN and the two credit columns and hides
        // ICMS_CST; 2 and 3 do the reverse. While the field is empty it reads as 0, which is in
        // neither group, and all four columns are hidden.
        const bool simples = crt == 1 || crt == 4;
        for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i) {
            ui::TColumn* c = GrdDetalhe->Columns()[i];
            const std::string& n = c->FieldName();
            if (n == "CST_CSOSN" || n == "CREDITO_SN" || n == "VALOR_CREDITO_SN") c->SetVisible(simples);
            if (n == "ICMS_CST") c->SetVisible(crt == 2 || crt == 3);
        }
    }
    // Outside the field tests, because the label's colour compares the instalments with the note's
    // total, and that total changes through many other fields.
    AtualizarTotalParcelas();
    if (todos || nome == "TIPO") {
        const bool entrada = t.FieldByName("TIPO")->AsString() == "E";
        const bool servico = modeloServico(modelo);
        if (lbDataSaida) lbDataSaida->SetCaption(servico ? "Competência" : entrada ? "Entrada" : "Saída");
        gbDestinatario->SetCaption(entrada ? "Remetente" : "Destinatário");
        // The position is kept and set again, as replacing the captions of the list can disturb
        // the selection. Only the wording changes with entry or exit; the stored code stays the
        // same.
        const int frete = cbFrete->ItemIndex();
        cbFrete->Items().SetStrings(1, entrada ? "Emitente (FOB)" : "Emitente (CIF)");
        cbFrete->Items().SetStrings(2, entrada ? "Remetente (CIF)" : "Destinatário (FOB)");
        cbFrete->SetItemIndex(frete);
        tsEndereco->Tabs().SetStrings(0, entrada ? "Remetente" : "Destinatário");
        tsEndereco->Tabs().SetStrings(1, entrada ? "Local de retirada" : "Local de entrega");
        tsEndereco->TabsChanged();
        chkLocalEntrega->SetCaption(entrada ? "Local de retirada é diferente do endereço do remetente"
                                            : "Local de entrega é diferente do endereço do destinatário");
    }
    if (todos || nome == "MODELO") {
        // Narrower than the electronic models of the selection window: 3E is not included, so the
        // situation of a service note stays open to the user.
        const bool eletronico = modelo == "55" || modelo == "65";
        cbSituacao->SetReadOnly(eletronico);
        const bool servico = modeloServico(modelo);
        // The visibility must be set before mostrarItens below, which reads it to decide whether
        // the services are the only view.
        tsItens->SetVisible(!servico);
        // Repeated from the TIPO block, because a change of the model alone does not pass through
        // there.
        if (servico && lbDataSaida) lbDataSaida->SetCaption("Competência");
        mostrarItens();
        const bool rps = modelo == "3R";
        for (ui::TDBEdit* e : {edSerie, edNumero}) {
            // Under model 3R the series and number cannot be typed, and Tab passes over them. For
            // other models all three settings are put back, so switching the model to and fro
            // leaves no trace.
            e->SetReadOnly(rps);
            e->TabStop = !rps;
            e->SetColor(rps ? ui::clBtnFace : ui::clWindow);
        }
    }
    if (todos || nome == "QUANT_VOLUMES_TRANSP") {
        // The same test as the one in montarFrete, here on the stored value, so it also holds when
        // a record is loaded and nothing was typed.
        const bool ha = t.FieldByName("QUANT_VOLUMES_TRANSP")->AsCurrency() > rtl::Currency();
        for (ui::TDBEdit* e : {edEspecie, edMarca, edNumeracao, edPesoBruto, edPesoLiquido}) e->SetEnabled(ha);
    }
    // These three depend on fields with no block of their own, so they are refreshed only by a
    // full pass. A handler that changes one of those fields has to call this method with null, as
    // cbTipoFatura does.
    if (todos) {
        edDescricaoTipoFatura->SetEnabled(t.FieldByName("FATURA_TIPO")->AsString() == "4");
        cbFinalidade->SetEnabled(modelo == "55");
        cbTipoEmissao->SetEnabled(modelo == "55" || modelo == "65");
    }
    // The check box is left out because it is the switch: disabled with the rest, it could never
    // be ticked again. The loop takes whatever else sits on the panel, so a new address box is
    // covered without a change here.
    for (int i = 0; i < pnlLocalEntrega->ControlCount(); ++i)
        if (pnlLocalEntrega->Controls(i) != chkLocalEntrega)
            pnlLocalEntrega->Controls(i)->SetEnabled(chkLocalEntrega->Checked());
}

void TFormNotasFiscais::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    // The base handler has run by now; with the flag set, only the rules of this form are left
    // out.
    if (FAjustando) return;
    AplicarRegrasCabecalho(Field);
}

// Passes the header's edit state on to the parts that have datasets of their own and would
// otherwise not follow it: grids, text groups, transporter and letters.
void TFormNotasFiscais::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xN::DSLocalStateChange(Sender);
    // btnEditarObservacoes is created in montarObservacoes; until then the grids and groups below
    // may not exist either.
    if (!FDM || !btnEditarObservacoes) return;
    TDMNotasFiscais& d = DMNotas();
    const bool e = editando();
    // With AutoEdit off, typing in a transporter box does not put its record into edit, so it can
    // be changed only together with the note.
    dsTransportador.AutoEdit = e;
    for (ui::TDBGrid* g : {grdServicos, grdProcessos, grdDA, grdDF, grdCF, grdParcelas, grdPagamentos, grdObservacoes,
                           grdAjustes})
        g->SetReadOnly(!e);
    for (TGrupoTextos* g : {&Observacoes, &InfComplementar})
        for (ui::TControl* c : std::initializer_list<ui::TControl*>{g->Lookup, g->Incluir, g->Remover, g->Limpar, g->Novo})
            c->SetEnabled(e);
    const bool mostrada = d.TabelaPrincipal.Active() && !d.TabelaPrincipal.IsEmpty();
    // Meant for notes that the normal edit refuses: one must be shown, closed to editing, and not
    // already in this special mode. The tests run from left to right, so the module is asked only
    // about a note that exists.
    btnEditarObservacoes->SetEnabled(!e && mostrada && !d.PodeEditarNota() && !d.ModoEdicaoObservacoes());
    AtualizarBotoesCC();
}

// Called from the letter source's two events, from the header's state change and from FormCreate,
// so it works out each button anew and relies on nothing from an earlier call.
void TFormNotasFiscais::AtualizarBotoesCC() {
    if (!FDM || !btnNovaCC) return;
    TDMNotasFiscais& d = DMNotas();
    db::TDataSet& cc = d.dstCC;
    const bool mostrada = d.TabelaPrincipal.Active() && !d.TabelaPrincipal.IsEmpty();
    const bool navegando = cc.Active() && cc.State() == db::TDataSetState::dsBrowse;
    // One rule on both events: a note shown and not in edit, the letters
    // browsing.
    btnNovaCC->SetEnabled(mostrada && !editando() && navegando);
    // The order protects the read: the protocol is looked at only when the dataset is open and has
    // a row.
    const bool comProtocolo =
        cc.Active() && !cc.IsEmpty() && !cc.FieldByName("PROTOCOLO_AUTORIZACAO")->AsString().empty();
    // For a given letter, sending and printing exclude each other. With no protocol it can be sent
    // but not printed or exported; once it has one, the reverse. With no letters all three are
    // off, and only a new one can be offered.
    btnEnviarCC->SetEnabled(navegando && !cc.IsEmpty() && !comProtocolo);
    btnImprimirCC->SetEnabled(comProtocolo);
    btnExportarXMLCC->SetEnabled(comProtocolo);
}

// Runs when the user changes the emission type and acts only on code 9, "Offline". The contingency
// needs a reason, so either one is confirmed and saved or the type is taken back.
void TFormNotasFiscais::TipoEmissaoAlterado() {
    if (cbTipoEmissao->Value() != "9") return;
    std::string motivo;
    // The reason saved last time is read into the variable that the prompt then shows, so a
    // repeated contingency needs only a confirmation.
    LerConfiguracao("nfce.motivo_contingencia", "", true, motivo, DMNotas().FBancoDados);
    if (!ui::InputQuery("Contingência Off-line", "Informe o motivo da entrada em contingência", motivo)) {
        // The list goes back to "Normal".
        DMNotas().TabelaPrincipal.FieldByName("NFE_TIPO_EMISSAO")->SetAsInteger(1);
        return;
    }
    // Reason and start time are written only after the prompt is confirmed, so a cancel leaves the
    // earlier pair untouched. The time comes from DataHoraServidor and not from the clock of this
    // computer, and is stored as text like the reason.
    GravarConfiguracao("nfce.motivo_contingencia", TipoConfigTexto, rtl::Variant(motivo), DMNotas().FBancoDados);
    GravarConfiguracao("nfce.datahora_contingencia", TipoConfigTexto,
                       rtl::Variant(rtl::DateTimeToStr(DataHoraServidor(DMNotas().FBancoDados))), DMNotas().FBancoDados);
}

}  // namespace quarv
