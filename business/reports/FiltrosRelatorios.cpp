/*
 * Builds the filter controls that several report windows place on their selection panel, and turns
 * what was chosen there into report parameters. The placing functions create the controls under
 * the given owner and parent; the range frames are also handed pointers to the caller's variables,
 * which therefore have to outlive them. The Parametros functions do the second half, writing
 * values and flags under the names the layouts and templates use. A text builder for layout bands
 * and a birthday query stand apart from this flow.
 */
#include "business/reports/FiltrosRelatorios.h"

#include <algorithm>

#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/UnitMSelecRel.h"
#include "framework/filtroDataIniFinH.h"
#include "framework/filtroProduto.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// Padrao covers the empty box alone: a typed zero comes back as 0. Unreadable text leaves as the
// same EConvertError, so a caller that doesn't catch it stops before running a report.
double NumeroDigitado(ui::TEditNumero* Caixa, double Padrao) {
    if (Caixa->Vazio()) return Padrao;
    try {
        return Caixa->Valor();
    } catch (const rtl::EConvertError&) {
        // Focus is moved only when the box can take it, so that a hidden or disabled box does not
        // get in the way of the error on its way out.
        if (Caixa->CanFocus()) Caixa->SetFocus();
        throw;
    }
}

ui::TCheckBox* CaixaSelecao(TFormMSelecRel& F, const char* Nome, int X, int Y, const char* Texto, int Largura) {
    return ui::Place<ui::TCheckBox>(F.SbSelecao, &F, Nome, X, Y, Largura, 17, Texto);
}

TFrameFiltroCampoEstrangeiro* QuadroCadastro(TFormMSelecRel& F, std::vector<TDMCadastro*>& Modulos,
                                             TDMCadastro* Modulo, const char* Nome, const char* Titulo,
                                             const char* Descricao, int X, int Y) {
    // Listed before the frame is built, so the window already has the module to free if a later
    // step throws.
    Modulos.push_back(Modulo);
    auto* q = new TFrameFiltroCampoEstrangeiro(&F);
    q->Dispor(F.SbSelecao, Nome, X, Y, 400);
    q->Inicializar(Titulo, Modulo, "CODIGO", Descricao, "00000");
    return q;
}

// Stacks the label and both frames downwards and returns the bottom edge. With Y = 10 and frames
// 21 high, the first frame sits at 26, the second at 26 + 21 + 4 = 51, and the result is 72. The
// caller adds its own gap before the next control.
int FaixaProdutos(ui::TComponent* Dono, ui::TWinControl* Pai, const char* Prefixo, int X, int Y, std::string* Inicial,
                  std::string* Final, TframeFiltroProduto*& FrameInicial, TframeFiltroProduto*& FrameFinal) {
    ui::Place<ui::TLabel>(Pai, Dono, "lblProduto", X, Y, 60, 13, "Produto");
    Y += 16;
    const std::string nome = Prefixo;
    FrameInicial = ColocarFrame<TframeFiltroProduto>(Pai, Dono, (nome + "Ini").c_str(), X, Y);
    FrameInicial->SetCaption("Inicial");
    FrameInicial->Produto = Inicial;
    Y += FrameInicial->Height() + 4;
    FrameFinal = ColocarFrame<TframeFiltroProduto>(Pai, Dono, (nome + "Fin").c_str(), X, Y);
    FrameFinal->SetCaption("Final");
    FrameFinal->Produto = Final;
    // Ties the first frame to the second, which is why both have to exist before this call.
    FrameInicial->SetFrameFinal(FrameFinal);
    return Y + FrameFinal->Height();
}

// Each end travels as a flag and a value, so the query can tell an open end without testing the
// text. "MP-1" with an empty end gives temPRODUTO_INICIAL = 1 and temPRODUTO_FINAL = 0.
void ParametrosFaixaProdutos(TFormMRelatorio& Layout, const std::string& Inicial, const std::string& Final) {
    Layout.SetParamInteger("temPRODUTO_INICIAL", Inicial.empty() ? 0 : 1);
    Layout.SetParamString("PRODUTO_INICIAL", Inicial);
    Layout.SetParamInteger("temPRODUTO_FINAL", Final.empty() ? 0 : 1);
    Layout.SetParamString("PRODUTO_FINAL", Final);
}

// Caixas is filled here and also kept by address in the menu's handlers, so pass a vector that
// lives as long as the group, such as a field of the window, never a local one.
ui::TGroupBox* GrupoRelacionamentos(ui::TComponent* Dono, ui::TWinControl* Pai, int X, int Y,
                                    std::vector<ui::TCheckBox*>& Caixas) {
    auto* g = ui::Place<ui::TGroupBox>(Pai, Dono, "gbRelacionamento", X, Y, 420, 66, "Tipo de relacionamento do devedor");
    const char* relacionamentos[] = {"Cliente", "Fornecedor", "Cooperado", "Funcionário", "Convênio", "Transportador",
                                     "(nenhum)"};
    const char* nomes[] = {"chkRelCliente", "chkRelFornecedor", "chkRelCooperado", "chkRelFuncionario",
                           "chkRelConvenio", "chkRelTransportador", "chkRelNenhum"};
    Caixas.clear();
    // Four boxes to a row, 102 apart, with rows 22 apart. Box 5, "Transportador", falls in column
    // 1 of row 1, at 8 + 102 = 110 and 4 + 22 = 26.
    for (int i = 0; i < 7; ++i)
        Caixas.push_back(ui::Place<ui::TCheckBox>(g, Dono, nomes[i], 8 + (i % 4) * 102, 4 + (i / 4) * 22, 100, 17,
                                                  relacionamentos[i]));
    auto* menu = new ui::TPopupMenu(Dono);
    menu->SetName("MenuRelacionamento");
    for (const auto& [nome, titulo, marcar] : {std::tuple{"miMarcarTodos", "&Marcar todos", true},
                                               std::tuple{"miDesmarcarTodos", "&Desmarcar todos", false}}) {
        auto* item = new ui::TMenuItem(Dono);
        item->SetName(nome);
        item->SetCaption(titulo);
        // Copied to a plain variable because a structured binding cannot be captured by a lambda
        // before C++20.
        const bool m = marcar;
        std::vector<ui::TCheckBox*>* caixas = &Caixas;
        item->OnClick = [caixas, m](ui::TObject*) {
            for (ui::TCheckBox* c : *caixas) c->SetChecked(m);
        };
        menu->Items().Add(item);
    }
    g->SetPopupMenu(menu);
    return g;
}

void ParametrosRelacionamentos(TParametroArray& P, const std::vector<ui::TCheckBox*>& Caixas) {
    const char* nomes[] = {"RELACIONAMENTO_CLIENTE",     "RELACIONAMENTO_FORNECEDOR",    "RELACIONAMENTO_COOPERADO",
                           "RELACIONAMENTO_FUNCIONARIO", "RELACIONAMENTO_CONVENIO",      "RELACIONAMENTO_TRANSPORTADOR",
                           "RELACIONAMENTO_NENHUM"};
    // Pairs box i with name i, so Caixas must keep the order GrupoRelacionamentos gave it. The
    // limit of 7 keeps the index inside nomes, and a shorter vector just adds fewer parameters.
    for (size_t i = 0; i < Caixas.size() && i < 7; ++i)
        AdicionarParametro(P, nomes[i], rtl::Variant(Caixas[i]->Checked() ? 1 : 0));
}

// Texto and Extra go into the markup as they are, so Texto must already be valid there. Extra
// follows the closing quote of the height directly and has to begin with a space. Numbers are
// written with six decimals.
std::string TextoLayout(double X, double W, const std::string& Texto, const char* Extra, double Top) {
    return "<text size=\"8\" left=\"" + std::to_string(X) + "\" top=\"" + std::to_string(Top) + "\" width=\"" +
           std::to_string(W) + "\" height=\"5\"" + Extra + ">" + Texto + "</text>";
}

TframeFiltroDataIniFin* FaixaDatas(ui::TComponent* Dono, ui::TWinControl* Pai, const char* Nome, const char* Titulo,
                                   int X, int Y, rtl::TDateTime* Inicial, rtl::TDateTime* Final, int Folga) {
    auto* f = ColocarFrame<TframeFiltroDataIniFinH>(Pai, Dono, Nome, X, Y);
    f->SetCaption(Titulo);
    f->DataInicial = Inicial;
    f->DataFinal = Final;
    // The label grows by Folga and the controls after it move right by the same amount, so the
    // gaps stay as they were. With Folga = 10 the label becomes 66 wide.
    if (Folga > 0) {
        f->SetWidth(f->Width() + Folga);
        f->lblData->SetWidth(56 + Folga);
        for (ui::TControl* c : {static_cast<ui::TControl*>(f->edDataINI), static_cast<ui::TControl*>(f->lblA),
                                static_cast<ui::TControl*>(f->edDataFIN)})
            c->SetLeft(c->Left() + Folga);
    }
    return f;
}

// Month and day are padded to two digits and compared as text, which sorts like the calendar: 5
// March is "0305" and comes before "0315". The bounds need the same four-digit form. Clients
// without a birth date are left out, since a null never satisfies the comparison.
std::vector<int> ClientesAniversariantes(const std::string& MesDiaInicial, const std::string& MesDiaFinal) {
    std::vector<int> codigos;
    ConsultarLinhas(
        "select PE.CODIGO from PESSOAS PE inner join CLIENTES CL on (CL.CODIGO = PE.CODIGO) "
        "where PE.SITUACAO = 0 and LPAD(EXTRACT(MONTH from PE.DATA_NASCIMENTO), 2, '0') || "
        "LPAD(EXTRACT(DAY from PE.DATA_NASCIMENTO), 2, '0') between cast(:MD_INI as char(4)) and "
        "cast(:MD_FIN as char(4))",
        [&](db::TIBSQL& q) {
            q.ParamByName("MD_INI")->SetAsString(MesDiaInicial);
            q.ParamByName("MD_FIN")->SetAsString(MesDiaFinal);
        },
        [&](db::TIBSQL& q) { codigos.push_back(q.Fields(0)->AsInteger()); });
    return codigos;
}

}  // namespace quarv
