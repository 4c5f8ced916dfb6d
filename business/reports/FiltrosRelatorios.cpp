#include "business/reports/FiltrosRelatorios.h"

#include <algorithm>

#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/UnitMSelecRel.h"
#include "framework/filtroDataIniFinH.h"
#include "framework/filtroProduto.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

double NumeroDigitado(const ui::TEdit* Caixa, double Padrao) {
    std::string t = rtl::Trim(Caixa->Text());
    std::replace(t.begin(), t.end(), '.', ',');
    if (const size_t p = t.find('%'); p != std::string::npos) t.erase(p);
    t = rtl::Trim(t);
    return t.empty() ? Padrao : rtl::StrToFloatDef(t, Padrao);
}

ui::TCheckBox* CaixaSelecao(TFormMSelecRel& F, const char* Nome, int X, int Y, const char* Texto, int Largura) {
    return ui::Place<ui::TCheckBox>(F.SbSelecao, &F, Nome, X, Y, Largura, 17, Texto);
}

TFrameFiltroCampoEstrangeiro* QuadroCadastro(TFormMSelecRel& F, std::vector<TDMCadastro*>& Modulos,
                                             TDMCadastro* Modulo, const char* Nome, const char* Titulo,
                                             const char* Descricao, int X, int Y) {
    Modulo->SetBancoDados(GetBancoDados());
    Modulos.push_back(Modulo);
    auto* q = new TFrameFiltroCampoEstrangeiro(&F);
    q->Dispor(F.SbSelecao, Nome, X, Y, 400);
    q->Inicializar(Titulo, Modulo, "CODIGO", Descricao, "00000");
    return q;
}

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
    FrameInicial->SetFrameFinal(FrameFinal);
    return Y + FrameFinal->Height();
}

void ParametrosFaixaProdutos(TFormMRelatorio& Layout, const std::string& Inicial, const std::string& Final) {
    Layout.SetParamInteger("temPRODUTO_INICIAL", Inicial.empty() ? 0 : 1);
    Layout.SetParamString("PRODUTO_INICIAL", Inicial);
    Layout.SetParamInteger("temPRODUTO_FINAL", Final.empty() ? 0 : 1);
    Layout.SetParamString("PRODUTO_FINAL", Final);
}

std::string TextoLayout(double X, double W, const std::string& Texto, const char* Extra, double Top) {
    return "<text size=\"8\" left=\"" + std::to_string(X) + "\" top=\"" + std::to_string(Top) + "\" width=\"" +
           std::to_string(W) + "\" height=\"5\"" + Extra + ">" + Texto + "</text>";
}

TframeFiltroDataIniFin* FaixaDatas(ui::TComponent* Dono, ui::TWinControl* Pai, const char* Nome, const char* Titulo,
                                   int X, int Y, rtl::TDateTime* Inicial, rtl::TDateTime* Final) {
    auto* f = ColocarFrame<TframeFiltroDataIniFinH>(Pai, Dono, Nome, X, Y);
    f->SetCaption(Titulo);
    f->DataInicial = Inicial;
    f->DataFinal = Final;
    return f;
}

}  // namespace quarv
