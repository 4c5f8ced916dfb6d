/*
 * Gathers the filters for the "Pagar3" report and hands them over as named parameters. The
 * constructor lays the controls out from top to bottom and ends in NovaSelecao, which puts them in
 * their starting state. VisualizaImprime checks the period, stores the row kind and date base, and
 * then runs the report. Those two choices go round through the settings: written when printing,
 * read back by NovaSelecao. The dates come from FDataInicial and FDataFinal, whose addresses the
 * period frame is given.
 */
#include "business/finance/UnitSEHistoricoPagar.h"

#include <algorithm>

#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/Interfaces.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroCampo.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

namespace {
// VisualizaImprime writes under these keys and NovaSelecao reads them, so renaming one makes the
// stored choice fall back to index 0.
constexpr const char* kFiltroTipo = "financeiro.historico_pagar.filtro_tipo";
constexpr const char* kFiltroData = "financeiro.historico_pagar.filtro_data";
}  // namespace

TFormSEHistoricoPagar::TFormSEHistoricoPagar(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEHistoricoPagar");
    SetCaption("Histórico de contas a pagar - Seleção");
    SetClientWidth(600);
    SetClientHeight(430);
    auto* sb = SbSelecao;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, 4, &FDataInicial, &FDataFinal);
    rgTipoData = ui::Place<ui::TRadioGroup>(sb, this, "rgTipoData", 200, 4, 250, 60, "Data base para entrada do título");
    rgTipoData->Items().Add("Emissão");
    rgTipoData->Items().Add("Lançamento");
    int y = FramePeriodo->Top() + FramePeriodo->Height() + 6;
    // FrameCredor1 looks creditors up through this module, so it has to exist before Inicializar;
    // the destructor frees it.
    FDMPessoas = ui::New<TDMPessoas2>(nullptr, nullptr, true);
    FrameCredor1 = new TFrameFiltroCampoEstrangeiro(this);
    FrameCredor1->Dispor(sb, "FrameCredor1", 8, y, 400);
    FrameCredor1->Inicializar("Credor", FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000", ClasseFormDoMenu("Pessoas1"));
    y += FrameCredor1->Height() + 6;
    // y is captured by reference, so a box lands on the row that is current when the lambda is
    // called. Expense and group share a row because y does not move between their two calls.
    auto filtro = [&](const char* nome, const char* titulo, const char* campo, int x, int largura) {
        return QuadroFiltroCampo(this, sb, nome, titulo, "PAGAR", campo, x, y, largura);
    };
    FrameCredor2 = filtro("FrameCredor2", "Nome do credor", "NOME_CREDOR", 8, 400);
    y += FrameCredor2->Height() + 6;
    FrameDespesa = filtro("FrameDespesa", "Despesa", "DESPESA", 8, 200);
    FrameGrupo = filtro("FrameGrupo", "Grupo", "GRUPO", 216, 200);
    // A registered creditor leaves no room for a typed name.
    FrameCredor1->SetOnAlterar([this](ui::TObject*) { FrameCredor2->SetEnabled(FrameCredor1->GetCodigo() == 0); });
    y += FrameDespesa->Height() + 6;
    chkAgruparCredor = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparCredor", 8, y, 200, 17, "Agrupar por credor");
    chkAgruparDespesaGrupo =
        ui::Place<ui::TCheckBox>(sb, this, "chkAgruparDespesaGrupo", 216, y, 200, 17, "Agupar por despesa/grupo");
    // Always one or the other.
    auto oposto = [this](ui::TCheckBox* de, ui::TCheckBox* para) {
        // Changing the partner in code can raise its own OnClick, which would come back and set
        // this box again; FTrocando cuts that loop. Unticking one box therefore ticks the other.
        // The inner lambda copies the two pointers because it outlives the call to oposto.
        de->OnClick = [this, de, para](ui::TObject*) {
            if (FTrocando) return;
            FTrocando = true;
            para->SetChecked(!de->Checked());
            FTrocando = false;
        };
    };
    oposto(chkAgruparCredor, chkAgruparDespesaGrupo);
    oposto(chkAgruparDespesaGrupo, chkAgruparCredor);
    y += 24;
    gbFornecedor = ui::Place<ui::TGroupBox>(sb, this, "gbFornecedor", 8, y, 300, 54, "Fornecedor");
    chkCooperado = ui::Place<ui::TCheckBox>(gbFornecedor, this, "chkCooperado", 8, 18, 90, 17, "Cooperado");
    chkFornecedor = ui::Place<ui::TCheckBox>(gbFornecedor, this, "chkFornecedor", 100, 18, 90, 17, "Fornecedor");
    chkAvulso = ui::Place<ui::TCheckBox>(gbFornecedor, this, "chkAvulso", 196, 18, 90, 17, "Avulso");
    ui::Place<ui::TLabel>(sb, this, "lbTipo", 320, y, 60, 13, "Tipo:");
    cbTipo = ui::Place<ui::TComboBox>(sb, this, "cbTipo", 320, y + 16, 150, 21);
    cbTipo->SetStyle(ui::csDropDownList);
    // The position in this list is what is stored and sent as TIPO, 0 being the blank entry. A new
    // entry needs the upper limit 4 in NovaSelecao raised as well.
    for (const char* t : {"", "CONTAS A PAGAR", "JUROS", "DESCONTO", "PAGAMENTOS"}) cbTipo->Items().Add(t);
    // Comes last because it touches the controls created above.
    NovaSelecao();
}

TFormSEHistoricoPagar::~TFormSEHistoricoPagar() { ui::Free(FDMPessoas); }

void TFormSEHistoricoPagar::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameCredor1->Limpar();
    FrameCredor2->Limpar();
    // With no creditor code the name may be typed again, whether or not clearing FrameCredor1 ran
    // its change handler.
    FrameCredor2->SetEnabled(true);
    FrameDespesa->Limpar();
    FrameGrupo->Limpar();
    for (ui::TCheckBox* c : {chkCooperado, chkFornecedor, chkAvulso, chkAgruparCredor}) c->SetChecked(true);
    // Turns a stored text into a usable list index. With a limit of 4, " 3 " gives 3, while "7",
    // "-1" and "abc" give 0, so a damaged setting cannot select an entry that does not exist.
    auto indice = [](const char* chave, int maximo) {
        std::string texto;
        LerConfiguracao(chave, "0", false, texto);
        const int i = rtl::StrToIntDef(rtl::Trim(texto), 0);
        return i >= 0 && i <= maximo ? i : 0;
    };
    cbTipo->SetItemIndex(indice(kFiltroTipo, 4));
    rgTipoData->SetItemIndex(indice(kFiltroData, 1));
    TFormMSelecRel::NovaSelecao();
    // This also runs from the constructor, when the frame may not yet be able to take the focus.
    if (FramePeriodo->CanFocus()) FramePeriodo->SetFocus();
}

// The creditor's name, expense and group go as bound texts.
void TFormSEHistoricoPagar::VisualizaImprime(ui::TObject* Sender) {
    // A refused period leaves before anything is stored or run.
    if (!FramePeriodo->Validar(false, true)) return;
    // No selection is index -1, which max turns into 0. Storing before the report keeps the choice
    // even if the report fails.
    GravarConfiguracao(kFiltroTipo, 1, rtl::Variant(std::max(0, cbTipo->ItemIndex())));
    GravarConfiguracao(kFiltroData, 1, rtl::Variant(std::max(0, rgTipoData->ItemIndex())));
    auto marca = [](const ui::TCheckBox* c) { return rtl::Variant(c->Checked() ? 1 : 0); };
    // A text left in the disabled name box is ignored once a creditor code is chosen.
    const std::string credor = FrameCredor1->GetCodigo() == 0 ? rtl::Trim(FrameCredor2->Text()) : std::string();
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameCredor1->GetCodigo()));
    AdicionarParametro(p, "DESPESA", rtl::Variant(rtl::Trim(FrameDespesa->Text())));
    AdicionarParametro(p, "GRUPO", rtl::Variant(rtl::Trim(FrameGrupo->Text())));
    AdicionarParametro(p, "NOME_CREDOR", rtl::Variant(credor));
    // Tells the report whether NOME_CREDOR is to count: 0 with an empty name, 1 with a typed one.
    AdicionarParametro(p, "temNOME_CREDOR", rtl::Variant(credor.empty() ? 0 : 1));
    // One box is enough to read, since the other holds the opposite: 0 groups by creditor, 1 by
    // expense and group.
    AdicionarParametro(p, "TIPO_AGRUPAMENTO", rtl::Variant(chkAgruparCredor->Checked() ? 0 : 1));
    AdicionarParametro(p, "MOSTRAR_COOPERADO", marca(chkCooperado));
    AdicionarParametro(p, "MOSTRAR_FORNECEDOR", marca(chkFornecedor));
    AdicionarParametro(p, "MOSTRAR_AVULSO", marca(chkAvulso));
    AdicionarParametro(p, "FILTRO_DATA", rtl::Variant(std::max(0, rgTipoData->ItemIndex())));
    AdicionarParametro(p, "TIPO", rtl::Variant(std::max(0, cbTipo->ItemIndex())));
    ExecutarRelatorio(Sender, "Pagar3", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarSelecaoHistoricoPagar() {
    RegistrarTela<TFormSEHistoricoPagar>("HistricodeContasaPagar1");
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
