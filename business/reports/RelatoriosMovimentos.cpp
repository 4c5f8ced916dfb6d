#include "business/reports/RelatoriosMovimentos.h"

#include "business/finance/filtroConta.h"
#include "business/reports/FiltrosRelatorios.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/filtroCampo.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/FiltroCCustoFrame.h"

namespace quarv {

namespace {

constexpr const char* ChaveMostrarNome = "relatorios.movimento_contas.mostrar_nome";
constexpr const char* ChaveIncluirCaixa = "relatorios.movimento_contas.incluir_caixa";
constexpr const char* ChaveIgnorarTransferencias = "relatorios.movimentacao_despesas.ignorar_transferencias";

ui::TRadioGroup* grupoMov(TFormMSelecRel& f, const char* nome, const char* titulo, int x, int y, int largura,
                          std::initializer_list<const char*> itens) {
    auto* r = ui::Place<ui::TRadioGroup>(f.SbSelecao, &f, nome, x, y, largura, 44, titulo);
    r->SetColumns(static_cast<int>(itens.size()));
    for (const char* i : itens) r->Items().Add(i);
    return r;
}

}  // namespace

// ---- Accounts -------------------------------------------------------------------------------

TFormSEMovContas::TFormSEMovContas(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEMovContas");
    SetCaption("Movimentação de contas - Seleção");
    SetClientWidth(760);
    SetClientHeight(320);
    PnOpcoes->SetVisible(true);
    auto* sb = SbSelecao;
    FrameConta = ColocarFrame<TframeFiltroConta>(sb, this, "FrameConta", 8, 4);
    int y = 4 + FrameConta->Height() + 8;
    rgTipoData = grupoMov(*this, "rgTipoData", "Data", 8, y, 220, {"Lançamento", "Conciliação"});
    rgTipoData->OnClick = [this](ui::TObject*) { AtualizarVisibilidade(); };
    rgTipoRelatorio = grupoMov(*this, "rgTipoRelatorio", "Tipo", 240, y, 220, {"Completo", "Simplificado"});
    rgTipoRelatorio->OnClick = [this](ui::TObject*) { AtualizarVisibilidade(); };
    y += 52;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, y, &FDataInicial, &FDataFinal);
    gbMostrar = ui::Place<ui::TGroupBox>(sb, this, "gbMostrar", 240, y, 260, 44, "Mostrar");
    chkConciliados = ui::Place<ui::TCheckBox>(gbMostrar, this, "chkConciliados", 8, 4, 110, 17, "Conciliados");
    chkNaoConciliados = ui::Place<ui::TCheckBox>(gbMostrar, this, "chkNaoConciliados", 124, 4, 130, 17, "Não-conciliados");
    auto* menu = new ui::TPopupMenu(this);
    menu->SetName("MenuMostrar");
    for (const auto& [nome, titulo, marcar] : {std::tuple{"miMarcarTodos", "&Marcar todos", true},
                                               std::tuple{"miDesmarcarTodos", "&Desmarcar todos", false}}) {
        auto* item = new ui::TMenuItem(this);
        item->SetName(nome);
        item->SetCaption(titulo);
        const bool m = marcar;
        item->OnClick = [this, m](ui::TObject*) {
            chkConciliados->SetChecked(m);
            chkNaoConciliados->SetChecked(m);
        };
        menu->Items().Add(item);
    }
    gbMostrar->SetPopupMenu(menu);
    y += FramePeriodo->Height() + 8;
    ui::Place<ui::TLabel>(sb, this, "lblDC", 8, y + 4, 30, 13, "D/C:");
    cbDC = ui::Place<ui::TComboBox>(sb, this, "cbDC", 44, y, 150, 21);
    cbDC->SetStyle(ui::csDropDownList);
    for (const char* i : {"(todos)", "Apenas débitos", "Apenas créditos"}) cbDC->Items().Add(i);
    y += 30;
    chkMostrarNome = CaixaSelecao(*this, "chkMostrarNome", 8, y, "Mostrar nome do cedente/destinatário", 280);
    chkMostrarNome->OnClick = [this](ui::TObject*) {
        GravarConfiguracao(ChaveMostrarNome, TipoConfigBooleano, rtl::Variant(Marcado(chkMostrarNome)));
    };
    chkMostrarCaixa = CaixaSelecao(*this, "chkMostrarCaixa", 300, y, "Mostrar conta CAIXA", 200);
    chkMostrarCaixa->OnClick = [this](ui::TObject*) {
        GravarConfiguracao(ChaveIncluirCaixa, TipoConfigBooleano, rtl::Variant(Marcado(chkMostrarCaixa)));
        FrameConta->SetIncluirContaCaixa(chkMostrarCaixa->Checked());
    };
    NovaSelecao();
}

void TFormSEMovContas::AtualizarVisibilidade() {
    gbMostrar->SetVisible(rgTipoData->ItemIndex() == 0);
    const bool completo = rgTipoRelatorio->ItemIndex() == 0;
    chkMostrarNome->SetVisible(completo);
    chkMostrarCaixa->SetVisible(completo);
}

void TFormSEMovContas::NovaSelecao() {
    FrameConta->Limpar();
    rgTipoData->SetItemIndex(0);
    FramePeriodo->Limpar();
    cbDC->SetItemIndex(0);
    rgTipoRelatorio->SetItemIndex(0);
    chkConciliados->SetChecked(true);
    chkNaoConciliados->SetChecked(true);
    chkMostrarNome->SetChecked(
        LerConfiguracaoBool(ChaveMostrarNome, LerConfiguracaoBool("movimento_contas.historico.mostrar_nome", false, false), true));
    const bool caixa =
        LerConfiguracaoBool(ChaveIncluirCaixa, LerConfiguracaoBool("movimento_contas.incluir_caixa", false, false), true);
    FrameConta->SetIncluirContaCaixa(caixa);
    chkMostrarCaixa->SetChecked(FrameConta->IncluirContaCaixa);
    AtualizarVisibilidade();
    TFormMSelecRel::NovaSelecao();
}

void TFormSEMovContas::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(false, true)) return;
    const bool lancamento = rgTipoData->ItemIndex() == 0;
    TParametroArray p;
    AdicionarParametro(p, "CONTA", rtl::Variant(FrameConta->CodigoConta));
    AdicionarParametro(p, "TIPO", rtl::Variant(lancamento ? 0 : 1));
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "CONCILIADO", rtl::Variant(!lancamento ? 1 : Marcado(chkConciliados)));
    AdicionarParametro(p, "NAO_CONCILIADO", rtl::Variant(lancamento ? Marcado(chkNaoConciliados) : 0));
    AdicionarParametro(p, "INCLUIR_CAIXA", rtl::Variant(Marcado(chkMostrarCaixa)));
    AdicionarParametro(p, "MOSTRAR_NOME", rtl::Variant(Marcado(chkMostrarNome)));
    const int dc = cbDC->ItemIndex();
    AdicionarParametro(p, "DC", rtl::Variant(std::string(dc == 1 ? "D" : dc == 2 ? "C" : "")));
    ExecutarRelatorio(Sender, rgTipoRelatorio->ItemIndex() == 1 ? "MovContas4" : "MovContas1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Expenses -------------------------------------------------------------------------------

TFormSEMovDespesas::TFormSEMovDespesas(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEMovDespesas");
    SetCaption("Movimentação de Despesas - Seleção");
    SetClientWidth(800);
    SetClientHeight(320);
    auto* sb = SbSelecao;
    RGTipoRel = ui::Place<ui::TRadioGroup>(sb, this, "RGTipoRel", 8, 4, 460, 44, "&Relatório");
    RGTipoRel->SetColumns(3);
    for (const char* i : {"Completo", "Simplificado com Saldo", "Simplificado sem Saldo"}) RGTipoRel->Items().Add(i);
    RGTipoRel->OnClick = [this](ui::TObject*) { RGTipoRelClick(); };
    int y = 56;
    frameDespesa = QuadroFiltroCampo(this, sb, "frameDespesa", "&Despesa", "DESPESA", "DESPESA", 8, y, 300);
    y += frameDespesa->Height() + 6;
    frameGrupo = QuadroFiltroCampo(this, sb, "frameGrupo", "&Grupo", "GRUPO", "GRUPO", 8, y, 300);
    y += frameGrupo->Height() + 6;
    FrameCCusto = ColocarFrame<TFrameFiltroCCusto>(sb, this, "FrameCCusto", 8, y);
    y += FrameCCusto->Height() + 6;
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, y, &FDataInicial, &FDataFinal);
    auto* gbTipoConta = ui::Place<ui::TGroupBox>(sb, this, "gbTipoConta", 360, 56, 300, 44, "&Tipo de Conta");
    chkBancaria = ui::Place<ui::TCheckBox>(gbTipoConta, this, "chkBancaria", 8, 4, 90, 17, "&Bancária");
    chkCaixa = ui::Place<ui::TCheckBox>(gbTipoConta, this, "chkCaixa", 104, 4, 80, 17, "&Caixa");
    chkOutras = ui::Place<ui::TCheckBox>(gbTipoConta, this, "chkOutras", 190, 4, 90, 17, "&Outras");
    chkIgnorarTransferencias =
        CaixaSelecao(*this, "chkIgnorarTransferencias", 360, 112, "Ig&norar transferências", 200);
    chkIgnorarTransferencias->OnClick = [this](ui::TObject*) {
        GravarConfiguracao(ChaveIgnorarTransferencias, TipoConfigBooleano,
                           rtl::Variant(Marcado(chkIgnorarTransferencias)));
    };
    NovaSelecao();
}

void TFormSEMovDespesas::FormShow() {
    TFormMSelecRel::FormShow();
    frameDespesa->SetHabilitarListaExclusao(true);
    frameGrupo->SetHabilitarListaExclusao(true);
}

void TFormSEMovDespesas::RGTipoRelClick() { chkIgnorarTransferencias->SetVisible(RGTipoRel->ItemIndex() == 2); }

void TFormSEMovDespesas::NovaSelecao() {
    RGTipoRel->SetItemIndex(0);
    RGTipoRelClick();
    frameDespesa->Limpar();
    frameGrupo->Limpar();
    FrameCCusto->Limpar();
    FramePeriodo->Limpar();
    // Per database file, the user's general choice serving as default.
    rtl::TCustomIniFile& ini = GetIniFile();
    const std::string secao = NomeBaseDados() + ".FormSEMovDespesas";
    for (auto [caixa, chave] : {std::pair{chkBancaria, "ContaBancaria"}, std::pair{chkCaixa, "ContaCaixa"},
                                std::pair{chkOutras, "ContaOutra"}})
        caixa->SetChecked(ini.ReadBool(secao, chave, ini.ReadBool("FormSEMovDespesas", chave, true)));
    chkIgnorarTransferencias->SetChecked(LerConfiguracaoBool(ChaveIgnorarTransferencias, true, true));
    TFormMSelecRel::NovaSelecao();
}

void TFormSEMovDespesas::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DESPESA", rtl::Variant(rtl::Trim(frameDespesa->Text())));
    // The excluded values, one a line.
    auto lista = [](TframeFiltroCampo& f) {
        std::vector<std::string> v;
        for (int i = 0; i < f.ListaExclusao().Count(); ++i) v.push_back(f.ListaExclusao()[i]);
        return ListaParametro(v);
    };
    AdicionarParametro(p, "LISTA_EXCLUSAO_DESPESA", rtl::Variant(lista(*frameDespesa)));
    AdicionarParametro(p, "GRUPO", rtl::Variant(rtl::Trim(frameGrupo->Text())));
    AdicionarParametro(p, "LISTA_EXCLUSAO_GRUPO", rtl::Variant(lista(*frameGrupo)));
    AdicionarParametro(p, "CCUSTO", rtl::Variant(FrameCCusto->GetCentroCusto()));
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "CONTAS_BANCARIAS", rtl::Variant(Marcado(chkBancaria)));
    AdicionarParametro(p, "CONTAS_CAIXA", rtl::Variant(Marcado(chkCaixa)));
    AdicionarParametro(p, "CONTAS_OUTRAS", rtl::Variant(Marcado(chkOutras)));
    AdicionarParametro(p, "IGNORAR_TRANSFERENCIAS",
                       rtl::Variant(RGTipoRel->ItemIndex() == 2 ? Marcado(chkIgnorarTransferencias) : 0));
    const int tipo = RGTipoRel->ItemIndex();
    ExecutarRelatorio(Sender, tipo == 1 ? "MovDespesas2" : tipo == 2 ? "MovDespesas1" : "MovDespesas3", p);
    rtl::TCustomIniFile& ini = GetIniFile();
    const std::string secao = NomeBaseDados() + ".FormSEMovDespesas";
    ini.WriteBool(secao, "ContaBancaria", chkBancaria->Checked());
    ini.WriteBool(secao, "ContaCaixa", chkCaixa->Checked());
    ini.WriteBool(secao, "ContaOutra", chkOutras->Checked());
    ini.UpdateFile();
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
