#pragma once
// Small pieces the sales, receivables and fiscal report selections share:
// a number typed in a percentage or rate box and the one-line date range.
#include <string>
#include <vector>

#include "framework/RelatorioDados.h"
#include "framework/UnitMRelatorio.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TGroupBox;
class TComponent;
class TEdit;
class TEditNumero;
class TWinControl;
}  // namespace ui

namespace quarv {

class TDMCadastro;
class TFormMSelecRel;
class TFrameFiltroCampoEstrangeiro;
class TframeFiltroDataIniFin;
class TframeFiltroProduto;

// A check box of the window's filters at (X, Y), 17 high.
ui::TCheckBox* CaixaSelecao(TFormMSelecRel& F, const char* Nome, int X, int Y, const char* Texto, int Largura = 170);

// A code filter ("00000") at (X, Y) over the register module Modulo, which
// joins Modulos (the window frees them), on the main connection.
TFrameFiltroCampoEstrangeiro* QuadroCadastro(TFormMSelecRel& F, std::vector<TDMCadastro*>& Modulos,
                                             TDMCadastro* Modulo, const char* Nome, const char* Titulo,
                                             const char* Descricao, int X, int Y);

// The number typed, read as every number typed in the windows; Padrao when
// the box is empty. Text it cannot read is refused naming the field, the
// focus put back in the box.
double NumeroDigitado(ui::TEditNumero* Caixa, double Padrao = 0);

// A one-line date range named Nome at (X, Y) of Pai, captioned Titulo,
// that fills Inicial and Final; Folga pixels more for a long caption.
TframeFiltroDataIniFin* FaixaDatas(ui::TComponent* Dono, ui::TWinControl* Pai, const char* Nome, const char* Titulo,
                                   int X, int Y, rtl::TDateTime* Inicial, rtl::TDateTime* Final, int Folga = 0);

// The active clients whose birthday (month and day, "MMDD") falls between
// the two bounds, in the order the database gives them.
std::vector<int> ClientesAniversariantes(const std::string& MesDiaInicial, const std::string& MesDiaFinal);

// "Produto" with its "Inicial" and "Final" frames at (X, Y) of Pai, filling
// Inicial and Final; the Y below them.
int FaixaProdutos(ui::TComponent* Dono, ui::TWinControl* Pai, const char* Prefixo, int X, int Y, std::string* Inicial,
                  std::string* Final, TframeFiltroProduto*& FrameInicial, TframeFiltroProduto*& FrameFinal);
// The product range of a layout's query as bound codes: temPRODUTO_INICIAL,
// PRODUTO_INICIAL, temPRODUTO_FINAL, PRODUTO_FINAL (an empty end: open).
void ParametrosFaixaProdutos(TFormMRelatorio& Layout, const std::string& Inicial, const std::string& Final);

// "Tipo de relacionamento do devedor" at (X, Y) of Pai: the seven boxes
// ("Cliente", "Fornecedor", "Cooperado", "Funcionário", "Convênio",
// "Transportador", "(nenhum)") into Caixas, its pop-up "&Marcar todos" and
// "&Desmarcar todos" ticking or clearing them all.
ui::TGroupBox* GrupoRelacionamentos(ui::TComponent* Dono, ui::TWinControl* Pai, int X, int Y,
                                    std::vector<ui::TCheckBox*>& Caixas);
// The seven boxes as the parameters the templates take, in their order:
// RELACIONAMENTO_CLIENTE ... RELACIONAMENTO_NENHUM.
void ParametrosRelacionamentos(TParametroArray& P, const std::vector<ui::TCheckBox*>& Caixas);

// A text of a layout band at (X, Top) mm, W wide, 5 high, in size 8 unless
// Extra says otherwise.
std::string TextoLayout(double X, double W, const std::string& Texto, const char* Extra = "", double Top = 0);

// A layout of one run: filled, shown or printed (empty results allowed),
// freed in every case.
template <class Preencher>
void ExecutarLayout(TFormMRelatorio* Layout, bool Visualizar, Preencher preencher) {
    try {
        preencher(*Layout);
        Layout->Executar(Visualizar, true);
    } catch (...) {
        ui::Free(Layout);
        throw;
    }
    ui::Free(Layout);
}

}  // namespace quarv
