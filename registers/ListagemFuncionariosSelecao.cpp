/*
 * Builds the selection window of the employees' listing and turns what the user chose into report
 * parameters. The constructor stacks the controls from top to bottom, each position computed from
 * the one above, and ends in NovaSelecao, which sets the starting choices. VisualizaImprime
 * validates the date frames first, then reads every control into the parameters, runs the report
 * and hands over to the base form. The team filter works on a data module that the window creates
 * and frees itself.
 */
#include "registers/ListagemFuncionariosSelecao.h"

#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroDataIniFinH.h"
#include "platform/ui/StdCtrls.h"
#include "registers/HistoricoConvenioSelecao.h"
#include "registers/PequenosCadastrosDados.h"

namespace quarv {

namespace {
ui::TCheckBox* Caixa(ui::TComponent& dono, ui::TWinControl* pai, const char* nome, const char* texto, int x, int y,
                     int largura) {
    return ui::Place<ui::TCheckBox>(pai, &dono, nome, x, y, largura, 17, texto);
}

template <class T>
T* Datas(TFormMSelecRel& f, const char* nome, const char* titulo, int y, rtl::TDateTime* inicial,
         rtl::TDateTime* final) {
    // The frame is given the addresses of the two dates, not their values, so they must live as
    // long as the frame uses them; here they are fields of the form.
    auto* q = ColocarFrame<T>(f.SbSelecao, &f, nome, 8, y);
    q->SetCaption(titulo);
    q->DataInicial = inicial;
    q->DataFinal = final;
    return q;
}
}  // namespace

void AfastarDoRotulo(TframeFiltroDataIniFin& frame, int dx, int dy) {
    // The frame's fields move by the offset and the frame grows to keep them.
    for (int i = 0; i < frame.ControlCount(); ++i) {
        ui::TControl* c = frame.Controls(i);
        // The caption stays in place, so moving the others by dx = 20 opens 20 more units between
        // it and the boxes.
        if (c == frame.lblData) continue;
        c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    }
    frame.SetBounds(frame.Left(), frame.Top(), frame.Width() + dx, frame.Height() + dy);
}

TFormListagemFuncionariosSelecao::TFormListagemFuncionariosSelecao(ui::TComponent* AOwner)
    : TFormMSelecRel(AOwner) {
    SetName("FormListagemFuncionariosSelecao");
    SetCaption("Listagem de funcionários - Seleção");
    SetClientWidth(573);
    SetClientHeight(381);

    FrameAdmissao =
        Datas<TframeFiltroDataIniFin>(*this, "FrameAdmissao", "Admissão", 8, &FAdmissaoInicial, &FAdmissaoFinal);
    // Has to come before the next frame is placed: it makes this one 3 taller, and the Top of
    // FrameAfastamento is computed from that height.
    AfastarDoRotulo(*FrameAdmissao, 0, 3);
    FrameAfastamento = Datas<TframeFiltroDataIniFinH>(*this, "FrameAfastamento", "Afastamento",
                                                      FrameAdmissao->Top() + FrameAdmissao->Height() + 6,
                                                      &FAfastamentoInicial, &FAfastamentoFinal);
    AfastarDoRotulo(*FrameAfastamento, 20, 0);
    FrameCadastro =
        Datas<TframeFiltroDataIniFinH>(*this, "FrameCadastro", "Cadastro",
                                       FrameAfastamento->Top() + FrameAfastamento->Height() + 6, &FCadastroInicial,
                                       &FCadastroFinal);
    AfastarDoRotulo(*FrameCadastro, 20, 0);
    // Created without an owner, so the destructor has to free it. It must exist before
    // FrameEquipe->Inicializar, which receives it.
    FDMEquipes = ui::New<TDMEquipesFuncionarios>(nullptr, nullptr, true);
    // Under the register frame, whose height is its own.
    FrameEquipe = new TFrameFiltroCampoEstrangeiro(this);
    FrameEquipe->SetName("FrameEquipe");
    FrameEquipe->SetParent(SbSelecao);
    FrameEquipe->SetBounds(8, FrameCadastro->Top() + FrameCadastro->Height() + 8, FrameEquipe->Width(),
                           FrameEquipe->Height());
    FrameEquipe->Inicializar("Equipe", FDMEquipes, "CODIGO", "NOME_EQUIPE", "00000");
    // From here y is the top of the next row. The step of 58 further down is the group box's
    // height of 50 plus a gap of 8.
    int y = FrameEquipe->Top() + FrameEquipe->Height() + 8;
    chkAgruparEquipe = Caixa(*this, SbSelecao, "chkAgruparEquipe", "A&grupar por equipe", 8, y, 200);
    y += 24;
    gbAtribuicao = ui::Place<ui::TGroupBox>(SbSelecao, this, "gbAtribuicao", 8, y, 400, 50, "&Atribuição");
    chkVendedor = Caixa(*this, gbAtribuicao, "chkVendedor", "&Vendedor", 8, 18, 90);
    chkUsuario = Caixa(*this, gbAtribuicao, "chkUsuario", "&Usuário", 104, 18, 90);
    chkCobrador = Caixa(*this, gbAtribuicao, "chkCobrador", "&Cobrador", 200, 18, 90);
    chkOutros = Caixa(*this, gbAtribuicao, "chkOutros", "&Outros", 296, 18, 90);
    y += 58;
    chkMostrarInativos = Caixa(*this, SbSelecao, "chkMostrarInativos", "&Mostrar funcionários inativos", 8, y, 250);
    y += 22;
    chkMostrarDetalhes = Caixa(*this, SbSelecao, "chkMostrarDetalhes", "Mostrar &detalhes", 8, y, 200);
    // Kept last because it touches the date frames and the check boxes, which must all have been
    // created by then.
    NovaSelecao();
}

TFormListagemFuncionariosSelecao::~TFormListagemFuncionariosSelecao() { ui::Free(FDMEquipes); }

void TFormListagemFuncionariosSelecao::NovaSelecao() {
    FrameAdmissao->Limpar();
    FrameAfastamento->Limpar();
    FrameCadastro->Limpar();
    chkAgruparEquipe->SetChecked(false);
    // A new selection starts with the three named roles marked and "Outros" unmarked.
    chkVendedor->SetChecked(true);
    chkUsuario->SetChecked(true);
    chkCobrador->SetChecked(true);
    chkOutros->SetChecked(false);
    chkMostrarInativos->SetChecked(false);
    TFormMSelecRel::NovaSelecao();
    FrameAdmissao->SetFocus();
}

void TFormListagemFuncionariosSelecao::VisualizaImprime(ui::TObject* Sender) {
    // Stops at the first frame that refuses its dates; then neither the report nor the base's
    // VisualizaImprime runs.
    if (!FrameAdmissao->Validar(false, true) || !FrameAfastamento->Validar(false, true) ||
        !FrameCadastro->Validar(false, true))
        return;
    // Check boxes travel as the integers 1 and 0, not as booleans.
    auto marcado = [](const ui::TCheckBox* c) { return rtl::Variant(c->Checked() ? 1 : 0); };
    TParametroArray p;
    AdicionarParametro(p, "ADMISSAO_INICIAL", rtl::Variant::FromDate(FrameAdmissao->GetDataInicial()));
    AdicionarParametro(p, "ADMISSAO_FINAL", rtl::Variant::FromDate(FrameAdmissao->GetDataFinal()));
    AdicionarParametro(p, "AFASTAMENTO_INICIAL", rtl::Variant::FromDate(FrameAfastamento->GetDataInicial()));
    AdicionarParametro(p, "AFASTAMENTO_FINAL", rtl::Variant::FromDate(FrameAfastamento->GetDataFinal()));
    AdicionarParametro(p, "CADASTRO_INICIAL", rtl::Variant::FromDate(FrameCadastro->GetDataInicial()));
    AdicionarParametro(p, "CADASTRO_FINAL", rtl::Variant::FromDate(FrameCadastro->GetDataFinal()));
    AdicionarParametro(p, "EQUIPE", rtl::Variant(FrameEquipe->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_EQUIPE", marcado(chkAgruparEquipe));
    AdicionarParametro(p, "MOSTRAR_VENDEDOR", marcado(chkVendedor));
    AdicionarParametro(p, "MOSTRAR_USUARIO", marcado(chkUsuario));
    AdicionarParametro(p, "MOSTRAR_COBRADOR", marcado(chkCobrador));
    AdicionarParametro(p, "MOSTRAR_INATIVOS", marcado(chkMostrarInativos));
    AdicionarParametro(p, "MOSTRAR_OUTROS", marcado(chkOutros));
    // Unlike the other boxes this one sends 1 when marked and 2 when not, so 0 is never sent.
    AdicionarParametro(p, "TIPO_RELATORIO", rtl::Variant(chkMostrarDetalhes->Checked() ? 1 : 2));
    ExecutarRelatorio(Sender, "ListagemFunc1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarSelecoesConvenioFuncionarios() {
    // The texts are the keys under which the screens are registered; keep their spelling as it
    // stands.
    RegistrarTela<TFormHistoricoConvenioSelecao>("Histricodeconvnios1");
    RegistrarTela<TFormListagemFuncionariosSelecao>("Listagem2");
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
