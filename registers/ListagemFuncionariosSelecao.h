#pragma once
// "Listagem de funcionários - Seleção": employees by admission, leave and
// registration dates, team and role ("ListagemFunc1").
#include "framework/UnitMSelecRel.h"

namespace ui {
class TCheckBox;
class TGroupBox;
}  // namespace ui

namespace quarv {

class TDMEquipesFuncionarios;
class TFrameFiltroCampoEstrangeiro;
class TframeFiltroDataIniFin;
class TframeFiltroDataIniFinH;

class TFormListagemFuncionariosSelecao : public TFormMSelecRel {
public:
    explicit TFormListagemFuncionariosSelecao(ui::TComponent* AOwner);
    ~TFormListagemFuncionariosSelecao() override;

    TframeFiltroDataIniFin* FrameAdmissao = nullptr;
    TframeFiltroDataIniFinH* FrameAfastamento = nullptr;
    TframeFiltroDataIniFinH* FrameCadastro = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameEquipe = nullptr;
    ui::TCheckBox* chkAgruparEquipe = nullptr;
    ui::TGroupBox* gbAtribuicao = nullptr;
    ui::TCheckBox* chkVendedor = nullptr;
    ui::TCheckBox* chkUsuario = nullptr;
    ui::TCheckBox* chkCobrador = nullptr;
    ui::TCheckBox* chkOutros = nullptr;
    ui::TCheckBox* chkMostrarInativos = nullptr;
    ui::TCheckBox* chkMostrarDetalhes = nullptr;

    // The team and "Mostrar detalhes" keep what they hold.
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    TDMEquipesFuncionarios* FDMEquipes = nullptr;
    rtl::TDateTime FAdmissaoInicial = 0, FAdmissaoFinal = 0;
    rtl::TDateTime FAfastamentoInicial = 0, FAfastamentoFinal = 0;
    rtl::TDateTime FCadastroInicial = 0, FCadastroFinal = 0;
};

// Moves the boxes of a date frame dx to the right and dy down, widening it,
// so that a longer caption than the frame's own has room.
void AfastarDoRotulo(TframeFiltroDataIniFin& frame, int dx, int dy);

// Both selection screens in the main menu.
void RegistrarSelecoesConvenioFuncionarios();

}  // namespace quarv
