/*
 * Holds two windows: one enters a single person's ledger entry, the other picks the filters for
 * the report on such entries. The entry window creates its controls in montar, binds the search
 * frames in FormCreate, and afterwards follows the record through the state and data events, which
 * refresh the cheque option, the bank panel and the expense lists. The cheque option is not a
 * field of the record but a flag kept in TDMFichaPessoa. The report window only gathers and checks
 * filters, then passes them on as named parameters.
 */
#include "business/finance/UnitFichaPessoa.h"

#include "business/finance/FichaPessoaDados.h"
#include "business/finance/UnitContas.h"
#include "business/finance/UnitTipoDocumento.h"
#include "common/UnitDados.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/Usuario.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/EdicaoConta.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/Interfaces.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroDataIniFin.h"
#include "platform/ui/Menus.h"
#include "registers/Pessoas2Dados.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormFichaPessoa::TFormFichaPessoa(ui::TComponent* AOwner) : TFormMCadastroQUARV(AOwner) { montar(); }

TFormFichaPessoa::TFormFichaPessoa(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastroQUARV(AOwner, DM, Liberar) {
    montar();
}

TDMFichaPessoa* TFormFichaPessoa::DMFichaPessoa() const { return dynamic_cast<TDMFichaPessoa*>(FDM); }

TDMCadastro* TFormFichaPessoa::CriarDM() { return ui::New<TDMFichaPessoa>(this); }

void TFormFichaPessoa::montar() {
    SetName("FormFichaPessoa");
    SetCaption("Lançamento em Ficha");
    SetClientWidth(900);
    SetClientHeight(420);
    auto* sb = SBEdicao;
    edNumLancto = CampoCadastro(*this, sb, "edNumLancto", "Nº Lancto.", "NUMLANCTO", 8, 4, 80);
    edNumLancto->SetReadOnly(true);
    edData = CampoCadastro(*this, sb, "edData", "Data", "DATA", 96, 4, 90);
    edNumDoc = CampoCadastro(*this, sb, "edNumDoc", "Nº Docto.", "NUMDOC", 194, 4, 100);
    // The search frames are only placed here. They get their caption, fields and search in
    // FormCreate, so nothing in montar may count on them being bound.
    FrameTipoDocumento = QuadroLabelTop(this, sb, "FrameTipoDocumento", 302, 4, 300);
    edDC = CampoCadastro(*this, sb, "edDC", "D/C", "DC", 610, 4, 40);
    edDC->SetReadOnly(true);
    edDC->TabStop = false;
    edValor = CampoCadastro(*this, sb, "edValor", "Valor R$", "VALOR", 658, 4, 100);
    frameEdicaoPessoa = QuadroLabelTop(this, sb, "frameEdicaoPessoa", 8, 50, 400);
    FrameResponsavel = QuadroLabelTop(this, sb, "FrameResponsavel", 416, 50, 342);
    edHistorico = CampoCadastro(*this, sb, "edHistorico", "Histórico", "HISTORICO", 8, 96, 400);
    FrameCCusto = QuadroLabelTop(this, sb, "FrameCCusto", 416, 96, 342);
    // The callback captures nothing and finds the module through the owner it receives. The
    // static_cast is valid because this form is passed as that owner. Asking at each call allows
    // for a module that does not exist yet, which gives a null database.
    DespesaGrupo = MontarCaixasDespesaGrupoRegistro(
        this, sb, &DSLocal, "DESPESA", "cbDespesa", "Despesa", 8, 142, 750, "DespesaRW",
        [](ui::TComponent* dono) -> db::TIBDatabase* {
            TDMFichaPessoa* dm = static_cast<TFormFichaPessoa*>(dono)->DMFichaPessoa();
            return dm ? dm->FBancoDados : nullptr;
        });
    // The proportion is stored under the form's name, so SetName must have run before this line.
    // FormClose writes it back under the same name.
    DespesaGrupo.LerProporcao(Name());
    FrameConta = ColocarFrame<TFrameEdicaoConta>(sb, this, "FrameConta", 8, 196, 480);
    pnlContaBanco = ui::Place<ui::TPanel>(sb, this, "pnlContaBanco", 496, 196, 200, 25);
    pnlContaBanco->SetBevelOuter(ui::bvNone);
    pnlContaBanco->SetCaption("");
    chkEmitirCheque = ui::Place<ui::TCheckBox>(pnlContaBanco, this, "chkEmitirCheque", 4, 4, 180, 17, "Emitir cheque");
    chkEmitirCheque->OnClick = [this](ui::TObject*) {
        if (TDMFichaPessoa* dm = DMFichaPessoa()) dm->SetEmitirCheque(chkEmitirCheque->Checked());
    };
    Comprovante1 = new ui::TMenuItem(this);
    Comprovante1->SetName("Comprovante1");
    Comprovante1->SetCaption("&Comprovante...");
    Comprovante1->OnClick = [this](ui::TObject*) { MostrandoErro([this] { ImprimirComprovante(); }); };
    MenuRelatorios->Items().Add(Comprovante1);
}

// Prints the receipt of the entry on screen, chosen by its NUMLANCTO. With no module, a closed
// table or no record there is no number to pass, and the call ends quietly.
void TFormFichaPessoa::ImprimirComprovante() {
    TDMFichaPessoa* dm = DMFichaPessoa();
    if (!dm || !dm->TabelaPrincipal.Active() || dm->TabelaPrincipal.IsEmpty()) return;
    DMRelatorio().Executar("FichaPessoa1", {{"NUMLANCTO", dm->TabelaPrincipal.FieldByName("NUMLANCTO")->AsVariant()}},
                           true, 1, false, TZoomRelatorio::PaginaInteira);
}

void TFormFichaPessoa::FormCreate(ui::TObject* Sender) {
    TFormMCadastroQUARV::FormCreate(Sender);
    // Turns a search method of the module into a click handler. The method pointer is captured by
    // value because the handler is called long after FormCreate ends. Errors of the search are
    // shown by MostrandoErro, and a missing module makes the click do nothing.
    auto pesquisa = [this](void (TDMFichaPessoa::*f)()) {
        return [this, f](ui::TObject*) {
            MostrandoErro([this, f] {
                if (TDMFichaPessoa* dm = DMFichaPessoa()) (dm->*f)();
            });
        };
    };
    frameEdicaoPessoa->Inicializar("Pessoa", &DSLocal, "PESSOA", "NOME_PESSOA", pesquisa(&TDMFichaPessoa::PesquisarPessoa),
                                   ClasseFormDoMenu("Pessoas1"));
    FrameResponsavel->Inicializar("Responsável", &DSLocal, "RESPONSAVEL", "NOME_RESPONSAVEL",
                                  pesquisa(&TDMFichaPessoa::PesquisarResponsavel), ClasseFormDoMenu("Pessoas1"));
    // Only a master user can change who is responsible for the entry; for others the frame is
    // shown disabled.
    FrameResponsavel->SetEnabled(Usuario.Master != 0);
    FrameTipoDocumento->Inicializar("Tipo Doc.", &DSLocal, "TIPO", "DESCRICAO_DOCUMENTO",
                                    pesquisa(&TDMFichaPessoa::PesquisarTipoDocumento), ClasseFormTipoDocumento());
    FrameConta->Inicializar("Conta", &DSLocal, "CONTA", "NUMERO_CONTA", "DESCRICAO_CONTA",
                            pesquisa(&TDMFichaPessoa::PesquisarConta), ClasseFormContas());
    FrameCCusto->Inicializar("Centro de Custo", &DSLocal, "CENTRO_CUSTO", "DESCRICAO_CCUSTO",
                             pesquisa(&TDMFichaPessoa::PesquisarCentroCusto), ClasseFormDoMenu("CentrosdeCusto1"));
    // Sets the starting state of the bank panel and the cheque box by hand, without waiting for a
    // first data event.
    FrameContaChange();
    atualizarCheque();
}

// The permission to edit expense and group is read again at each activation, so a change made in
// another window takes effect on returning to this one.
void TFormFichaPessoa::FormActivate(ui::TObject* Sender) {
    TFormMCadastroQUARV::FormActivate(Sender);
    TDMFichaPessoa* dm = DMFichaPessoa();
    if (!dm || !dm->FBancoDados) return;
    PrepararCaixasDespesaGrupo(DespesaGrupo, TParametros(dm->FBancoDados).GetPermitirEdicaoDespesaGrupo(),
                               dm->FBancoDados);
}

void TFormFichaPessoa::FormClose(ui::TObject* Sender, ui::TCloseAction& Action) {
    DespesaGrupo.GravarProporcao(Name());
    TFormMCadastroQUARV::FormClose(Sender, Action);
}

void TFormFichaPessoa::AoEntrarEdicao() {
    TDMFichaPessoa* dm = DMFichaPessoa();
    // PessoaFixa returns 0 when the person is free to choose. Any other value means the module was
    // given a person, and the frame is locked so the entry cannot move to someone else.
    frameEdicaoPessoa->SetEnabled(!dm || dm->PessoaFixa() == 0);
    if (edData->CanFocus()) edData->SetFocus();
}

// A new entry starts with no expense and no group: index -1 clears what the boxes still show from
// the previous record. The visibility of the cheque box must be set before atualizarCheque, which
// reads it to decide whether the option applies.
void TFormFichaPessoa::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastroQUARV::DSLocalStateChange(Sender);
    const bool inserindo = DSLocal.State() == db::TDataSetState::dsInsert;
    chkEmitirCheque->SetVisible(inserindo);
    if (inserindo) {
        DespesaGrupo.Despesa->SetItemIndex(-1);
        DespesaGrupo.Grupo->SetItemIndex(-1);
    }
    atualizarCheque();
}

void TFormFichaPessoa::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastroQUARV::DSLocalDataChange(Sender, Field);
    TDMFichaPessoa* dm = DMFichaPessoa();
    if (!dm || !dm->TabelaPrincipal.Active()) return;
    atualizarCheque();
    // The lists are refreshed for a new record and for a change of cost centre or group. Field is
    // passed along so the helper can tell these cases apart.
    if (!Field || Field->FieldName() == "CENTRO_CUSTO" || Field->FieldName() == "GRUPO")
        AtualizarListasDespesaGrupo(*DespesaGrupo.Despesa, *DespesaGrupo.Grupo, Field, dm->FBancoDados);
    // Both the account's key and its number are watched, because FrameContaChange decides by
    // NUMERO_CONTA, which may change after CONTA does.
    if (!Field || Field->FieldName() == "CONTA" || Field->FieldName() == "NUMERO_CONTA") FrameContaChange();
}

// "Emitir cheque": only for a new debit; its tick is the module's flag.
void TFormFichaPessoa::atualizarCheque() {
    // Works out the option from scratch on each call. In a new entry a DC of "D " is trimmed to
    // "D" and enables the box. If the type then turns the entry into a credit, the box is
    // disabled, its tick removed and the module's flag cleared, so a tick left from before cannot
    // issue a cheque. Without a module or a record the box is simply disabled.
    TDMFichaPessoa* dm = DMFichaPessoa();
    const bool debito = dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty() &&
                        rtl::Trim(dm->TabelaPrincipal.FieldByName("DC")->AsString()) == "D";
    const bool habilitado = chkEmitirCheque->Visible() && debito;
    chkEmitirCheque->SetEnabled(habilitado);
    if (!habilitado && chkEmitirCheque->Checked()) chkEmitirCheque->SetChecked(false);
    // The flag is written here in every case, so it is right even if changing the tick from code
    // does not run the click handler.
    if (dm) dm->SetEmitirCheque(habilitado && chkEmitirCheque->Checked());
}

// The panel with the cheque box is hidden for the account numbered "CAIXA". With no record the
// number is an empty text, which differs from "CAIXA", so the panel stays visible.
void TFormFichaPessoa::FrameContaChange() {
    TDMFichaPessoa* dm = DMFichaPessoa();
    const std::string numero = dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty()
                                   ? rtl::Trim(dm->TabelaPrincipal.FieldByName("NUMERO_CONTA")->AsString())
                                   : std::string();
    pnlContaBanco->SetVisible(numero != "CAIXA");
}

// ---- The report selection ------------------------------------------------------------------

TFormFichaPessoaSelecao::TFormFichaPessoaSelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormFichaPessoaSelecao");
    SetCaption("Lançamentos em ficha - Seleção");
    SetClientWidth(560);
    SetClientHeight(300);
    auto* sb = SbSelecao;
    // The frames are stacked by their real heights, so a taller one pushes the rest down. If
    // FramePeriodo were 50 high, it would end at 58 and the type frame would start at 16 + 50 =
    // 66, a gap of 8. Each frame must therefore be placed before the next one is positioned.
    FramePeriodo = ColocarFrame<TframeFiltroDataIniFin>(sb, this, "FramePeriodo", 8, 8);
    // The frame writes the chosen dates through these pointers, and VisualizaImprime reads the two
    // members directly.
    FramePeriodo->DataInicial = &FDataInicial;
    FramePeriodo->DataFinal = &FDataFinal;
    FrameTipoDocumento = ColocarFrame<TFrameFiltroTipoDocumento>(sb, this, "FrameTipoDocumento", 8,
                                                                  16 + FramePeriodo->Height());
    // Created without an owner, so no component will free it: the destructor has to.
    FDMPessoas = ui::New<TDMPessoas2>(nullptr, nullptr, true);
    FramePessoa = new TFrameFiltroCampoEstrangeiro(this);
    FramePessoa->Dispor(sb, "FramePessoa", 8, FrameTipoDocumento->Top() + FrameTipoDocumento->Height() + 8, 400);
    FramePessoa->Inicializar("Pessoa", FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000", ClasseFormDoMenu("Pessoas1"));
    const int y = FramePessoa->Top() + FramePessoa->Height() + 8;
    chkAgruparTipoDocumento =
        ui::Place<ui::TCheckBox>(sb, this, "chkAgruparTipoDocumento", 8, y, 260, 17, "Agrupar por tipo de documento");
    chkAgruparPessoa = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparPessoa", 8, y + 22, 260, 17, "Agrupar por pessoa");
    // Comes last because it uses every frame and check box created above.
    NovaSelecao();
}

TFormFichaPessoaSelecao::~TFormFichaPessoaSelecao() { ui::Free(FDMPessoas); }

void TFormFichaPessoaSelecao::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameTipoDocumento->Limpar();
    FramePessoa->Limpar();
    chkAgruparTipoDocumento->SetChecked(false);
    chkAgruparPessoa->SetChecked(false);
    // The constructor also reaches this line, before the window is on screen, when a control
    // cannot take the focus.
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
    TFormMSelecRel::NovaSelecao();
}

// The document type goes as a bound text (an empty one for any type).
void TFormFichaPessoaSelecao::VisualizaImprime(ui::TObject* Sender) {
    // Validation comes before the parameters are gathered, so an invalid period never reaches the
    // report. Both dates are read from the form's members after this check.
    if (!FramePeriodo->Validar(false, true)) return;
    // The report expects its switches as numbers, so a tick becomes 1 and a clear box 0.
    auto marca = [](const ui::TCheckBox* c) { return rtl::Variant(c->Checked() ? 1 : 0); };
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "TIPO_DOCUMENTO", rtl::Variant(FrameTipoDocumento->GetPrefixo()));
    AdicionarParametro(p, "AGRUPAR_TIPO_DOCUMENTO", marca(chkAgruparTipoDocumento));
    AdicionarParametro(p, "PESSOA", rtl::Variant(FramePessoa->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_PESSOA", marca(chkAgruparPessoa));
    ExecutarRelatorio(Sender, "FichaPessoa2", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// Each key ties a window to its main-menu item, and its spelling is part of the key, so it must
// not be tidied up on one side alone.
void RegistrarFichaPessoa() {
    RegistrarTela<TFormFichaPessoa>("LanamentoemFicha1");
    RegistrarTela<TFormFichaPessoaSelecao>("Lanamentosemficha1");
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
