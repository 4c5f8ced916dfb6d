#include "business/reports/UnitSEReceber.h"

#include <algorithm>
#include <tuple>

#include "business/finance/FormaPagamentoDados.h"
#include "common/EncargosReceber.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoData.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/Interfaces.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroCampo.h"
#include "framework/filtroCidadeRegiao.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroDataIniFinH.h"
#include "framework/filtroFuncionarios.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ClassesClienteDados.h"
#include "registers/FiltroCCustoFrame.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

namespace {

rtl::Variant data(rtl::TDateTime d) { return rtl::Variant::FromDate(d); }

TframeFiltroDataIniFin* periodoH(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, const char* titulo,
                                 int x, int y, rtl::TDateTime* ini, rtl::TDateTime* fin) {
    auto* f = ColocarFrame<TframeFiltroDataIniFinH>(pai, dono, nome, x, y);
    f->SetCaption(titulo);
    f->DataInicial = ini;
    f->DataFinal = fin;
    return f;
}

// A decimal typed with either separator.
void separadorDecimal(char32_t& Key) {
    if (Key == U'.' || Key == U',') Key = U',';
}

double numeroDigitado(const ui::TEdit* e) {
    std::string t = e->Text();
    for (char& c : t)
        if (c == '.') c = ',';
    for (const char* sufixo : {"%", " "})
        if (const size_t p = t.find(sufixo); p != std::string::npos) t.erase(p);
    return rtl::StrToFloatDef(t, 0);
}

}  // namespace

std::optional<rtl::Variant> ExecutarFuncaoReceberRelatorio(const std::string& Nome,
                                                           const std::vector<rtl::Variant>& Args) {
    return ExecutarFuncaoReceber(Nome, Args);
}

TFormSEReceber::TFormSEReceber(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEReceber");
    SetCaption("Contas a receber - Seleção");
    SetClientWidth(1030);
    SetClientHeight(470);
    auto* sb = SbSelecao;
    db::TIBDatabase* bd = GetBancoDados();
    // Left: the dates, the debtor and the title's own filters, the sellers.
    FrameVencimento = QuadroPeriodo(this, sb, "FrameVencimento", 8, 4, &FVencIni, &FVencFin);
    FrameVencimento->SetCaption("Vencimento:");
    const int xh = 16 + FrameVencimento->Width();
    FrameEmissao = periodoH(this, sb, "FrameEmissao", "Emissão:", xh, 4, &FEmisIni, &FEmisFin);
    FrameLancamento = periodoH(this, sb, "FrameLancamento", "Lancto.:", xh, 4 + 24, &FLancIni, &FLancFin);
    FrameAgendamento = periodoH(this, sb, "FrameAgendamento", "Ag. Cobr.:", xh, 4 + 48, &FAgIni, &FAgFin);
    int y = 4 + std::max(FrameVencimento->Height(), 48 + FrameAgendamento->Height()) + 6;

    FDMPessoas = ui::New<TDMPessoas2>(nullptr, true);
    FDMPessoas->SetBancoDados(bd);
    FrameDevedor = new TFrameFiltroCampoEstrangeiro(this);
    FrameDevedor->Dispor(sb, "FrameDevedor", 8, y, 400);
    FrameDevedor->Inicializar("Devedor", FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "00000", ClasseFormDoMenu("Pessoas1"));
    y += FrameDevedor->Height() + 6;
    FDMFormaPagamento = ui::New<TDMFormaPagamento>(this, true);
    FDMFormaPagamento->SetName("DMFormaPagamentoReceber");
    FDMFormaPagamento->SetBancoDados(bd);
    FrameTipoDoc = new TFrameFiltroCampoEstrangeiro(this);
    FrameTipoDoc->Dispor(sb, "FrameTipoDoc", 8, y, 400);
    FrameTipoDoc->Inicializar("Tipo Doc.:", FDMFormaPagamento, "CODIGO", "SIGLA_DESCRICAO", "00000");
    y += FrameTipoDoc->Height() + 6;
    FDMClasses = ui::New<TDMClassesCliente>(this, true);
    FDMClasses->SetName("DMClassesReceber");
    FDMClasses->SetBancoDados(bd);
    FrameClasseCliente = new TFrameFiltroCampoEstrangeiro(this);
    FrameClasseCliente->Dispor(sb, "FrameClasseCliente", 8, y, 400);
    FrameClasseCliente->Inicializar("Classe", FDMClasses, "CODIGO", "DESCRICAO", "00000");
    y += FrameClasseCliente->Height() + 6;
    FrameReceita = QuadroFiltroCampo(this, sb, "FrameReceita", "Receita", "RECEBER", "RECEITA", 8, y, 220);
    FrameGrupo = QuadroFiltroCampo(this, sb, "FrameGrupo", "Grupo", "RECEBER", "GRUPO", 236, y, 220);
    y += FrameReceita->Height() + 6;
    FrameCCusto = ColocarFrame<TFrameFiltroCCusto>(sb, this, "FrameCCusto", 8, y);
    y += FrameCCusto->Height() + 8;
    FrameVendedores = ColocarFrame<TframeFiltroFuncionarios>(sb, this, "FrameVendedores", 8, y);
    FrameVendedores->Funcionarios = &FVendedores;
    FrameVendedores->SetCaption("Vendedor");

    // Right: place, agreement, rates, relationships, position and groupings.
    const int xd = 492;
    y = 4;
    frameFiltroCidadeRegiao = ColocarFrame<TframeFiltroCidadeRegiao>(sb, this, "frameFiltroCidadeRegiao", xd, y);
    frameFiltroCidadeRegiao->SetBancoDados(bd);
    ui::Place<ui::TLabel>(sb, this, "lblTipoConvenio", xd + 220, y, 80, 13, "Convênio:");
    cbTipoConvenio = ui::Place<ui::TComboBox>(sb, this, "cbTipoConvenio", xd + 220, y + 16, 160, 21);
    cbTipoConvenio->SetStyle(ui::csDropDownList);
    for (const char* i : {"", "Adm. de Cartões", "Outros"}) cbTipoConvenio->Items().Add(i);
    y += std::max(frameFiltroCidadeRegiao->Height(), 41) + 8;

    rgJurosCare = ui::Place<ui::TRadioGroup>(sb, this, "rgJurosCare", xd, y, 420, 64, "Juros/carência");
    rgJurosCare->Items().Add("Padrão da classe de clientes");
    rgJurosCare->Items().Add("Juros:                         Carência:              dias.");
    rgJurosCare->OnClick = [this](ui::TObject*) { rgJurosCareClick(); };
    edJuros = ui::Place<ui::TEdit>(rgJurosCare, this, "edJuros", 60, 24, 52, 21);
    edCarencia = ui::Place<ui::TEdit>(rgJurosCare, this, "edCarencia", 168, 24, 40, 21);
    edJuros->OnKeyPress = [](ui::TObject*, char32_t& k) { separadorDecimal(k); };
    edCarencia->OnKeyPress = [](ui::TObject*, char32_t& k) { separadorDecimal(k); };
    y += 72;

    gbRelacionamento =
        ui::Place<ui::TGroupBox>(sb, this, "gbRelacionamento", xd, y, 420, 66, "Tipo de relacionamento do devedor");
    const char* relacionamentos[] = {"Cliente", "Fornecedor", "Cooperado", "Funcionário", "Convênio", "Transportador",
                                     "(nenhum)"};
    const char* nomes[] = {"chkRelCliente", "chkRelFornecedor", "chkRelCooperado", "chkRelFuncionario",
                           "chkRelConvenio", "chkRelTransportador", "chkRelNenhum"};
    for (int i = 0; i < 7; ++i)
        chkRelacionamento.push_back(ui::Place<ui::TCheckBox>(gbRelacionamento, this, nomes[i], 8 + (i % 4) * 102,
                                                             4 + (i / 4) * 22, 100, 17, relacionamentos[i]));
    auto* menu = new ui::TPopupMenu(this);
    menu->SetName("MenuRelacionamento");
    for (const auto& [nome, titulo, marcar] : {std::tuple{"miMarcarTodos", "&Marcar todos", true},
                                               std::tuple{"miDesmarcarTodos", "&Desmarcar todos", false}}) {
        auto* item = new ui::TMenuItem(this);
        item->SetName(nome);
        item->SetCaption(titulo);
        const bool m = marcar;
        item->OnClick = [this, m](ui::TObject*) { MenuRelacionamentoClick(m); };
        menu->Items().Add(item);
    }
    gbRelacionamento->SetPopupMenu(menu);
    y += 74;

    chkMostrarTituloVinculadoFichaPessoa = ui::Place<ui::TCheckBox>(
        sb, this, "chkMostrarTituloVinculadoFichaPessoa", xd, y, 340, 17, "Mostrar títulos vinculados a lançamento em ficha");
    y += 26;
    lblDataBase = ui::Place<ui::TLabel>(sb, this, "lblDataBase", xd, y + 3, 80, 14, "&Posição em:");
    edDataBase = ui::Place<TEdicaoData>(sb, this, "edDataBase", xd + 84, y, 101, 21);
    y += 30;

    auto caixa = [&](const char* nome, const char* titulo, int x, int largura) {
        return ui::Place<ui::TCheckBox>(sb, this, nome, x, y, largura, 17, titulo);
    };
    chkAgruparVencimento = caixa("chkAgruparVencimento", "Agrupar por vencimento", xd, 200);
    chkAgruparVendedor = caixa("chkAgruparVendedor", "Agrupar por vendedor", xd + 210, 200);
    y += 22;
    chkAgruparAgendamento = caixa("chkAgruparAgendamento", "Agrupar por agendamento", xd, 200);
    chkAgruparCCusto = caixa("chkAgruparCCusto", "Agrupar por centro de custo", xd + 210, 210);
    y += 22;
    chkAgruparCidadeRegiao = caixa("chkAgruparCidadeRegiao", "Agrupar por cidade/região", xd, 200);
    chkSimplificadoCidadeRegiao = caixa("chkSimplificadoCidadeRegiao", "Simplificado", xd + 210, 110);
    y += 22;
    chkAgruparDevedor = caixa("chkAgruparDevedor", "Agrupar por devedor", xd, 200);
    chkSimplificadoDevedor = caixa("chkSimplificadoDevedor", "Simplificado", xd + 210, 110);
    y += 22;
    chkAgruparReceitaGrupo = caixa("chkAgruparReceitaGrupo", "Agrupar por receita/grupo", xd, 200);
    chkSimplificadoReceitaGrupo = caixa("chkSimplificadoReceitaGrupo", "Simplificado", xd + 210, 110);
    for (ui::TCheckBox* c : {chkAgruparVencimento, chkAgruparAgendamento, chkAgruparVendedor, chkAgruparCidadeRegiao,
                             chkSimplificadoCidadeRegiao, chkAgruparDevedor, chkSimplificadoDevedor,
                             chkAgruparReceitaGrupo, chkSimplificadoReceitaGrupo, chkAgruparCCusto})
        c->OnClick = [this, c](ui::TObject*) { opcoesAgrupamento(c); };
    NovaSelecao();
}

TFormSEReceber::~TFormSEReceber() { ui::Free(FDMPessoas); }

void TFormSEReceber::rgJurosCareClick() {
    const bool digitados = rgJurosCare->ItemIndex() == 1;
    edJuros->SetEnabled(digitados);
    edCarencia->SetEnabled(digitados);
}

void TFormSEReceber::MenuRelacionamentoClick(bool marcar) {
    for (ui::TCheckBox* c : chkRelacionamento) c->SetChecked(marcar);
}

// The date or seller groupings exclude one another; so do the debtor, the
// revenue/group and the city's summary form. Each grouping enables its own
// "Simplificado" (a disabled one keeps its tick).
void TFormSEReceber::opcoesAgrupamento(ui::TCheckBox* clicado) {
    for (const std::vector<ui::TCheckBox*>& familia :
         {std::vector<ui::TCheckBox*>{chkAgruparVencimento, chkAgruparAgendamento, chkAgruparVendedor},
          std::vector<ui::TCheckBox*>{chkAgruparDevedor, chkAgruparReceitaGrupo, chkSimplificadoCidadeRegiao}})
        if (std::find(familia.begin(), familia.end(), clicado) != familia.end()) MarcarExclusivo(clicado, familia);
    chkSimplificadoCidadeRegiao->SetEnabled(chkAgruparCidadeRegiao->Checked());
    chkSimplificadoDevedor->SetEnabled(chkAgruparDevedor->Checked());
    chkSimplificadoReceitaGrupo->SetEnabled(chkAgruparReceitaGrupo->Checked());
}

void TFormSEReceber::NovaSelecao() {
    TFormMSelecRel::NovaSelecao();
    for (TframeFiltroDataIniFin* f : {FrameVencimento, FrameEmissao, FrameLancamento, FrameAgendamento}) f->Limpar();
    FrameReceita->Limpar();
    FrameGrupo->Limpar();
    FrameCCusto->Limpar();
    FrameDevedor->Limpar();
    frameFiltroCidadeRegiao->Limpar();
    FrameTipoDoc->Limpar();
    FrameClasseCliente->Limpar();
    FrameVendedores->Limpar();
    for (ui::TCheckBox* c : {chkAgruparVencimento, chkAgruparAgendamento, chkAgruparVendedor, chkAgruparCidadeRegiao,
                             chkSimplificadoCidadeRegiao, chkAgruparDevedor, chkSimplificadoDevedor,
                             chkAgruparReceitaGrupo, chkAgruparCCusto})
        c->SetChecked(false);
    opcoesAgrupamento(nullptr);
    cbTipoConvenio->SetItemIndex(0);
    MenuRelacionamentoClick(true);
    rgJurosCare->SetItemIndex(0);
    rgJurosCareClick();
    chkMostrarTituloVinculadoFichaPessoa->SetChecked(true);
    edDataBase->SetData(DataHoraServidor(GetBancoDados()));
    if (FrameVencimento->CanFocus()) FrameVencimento->SetFocus();
}

TParametroArray TFormSEReceber::Parametros() const {
    const rtl::TDateTime hoje = static_cast<int>(DataHoraServidor(GetBancoDados()));
    const rtl::TDateTime base = edDataBase->Data() > 0 ? edDataBase->Data() : hoje;
    TParametros par(GetBancoDados());
    TParametroArray p;
    AdicionarParametro(p, "EMISSAO_INICIAL", data(FEmisIni));
    AdicionarParametro(p, "EMISSAO_FINAL", data(FEmisFin));
    AdicionarParametro(p, "LANCAMENTO_INICIAL", data(FLancIni));
    AdicionarParametro(p, "LANCAMENTO_FINAL", data(FLancFin));
    AdicionarParametro(p, "VENCIMENTO_INICIAL", data(FVencIni));
    AdicionarParametro(p, "VENCIMENTO_FINAL", data(FVencFin));
    AdicionarParametro(p, "AGENDAMENTO_INICIAL", data(FAgIni));
    // The schedule holds date and time: the final day counts whole.
    AdicionarParametro(p, "AGENDAMENTO_FINAL", data(FAgFin > 0 ? FAgFin + 0.99999 : 0));
    AdicionarParametro(p, "RECEITA", rtl::Variant(rtl::Trim(FrameReceita->Text())));
    AdicionarParametro(p, "GRUPO", rtl::Variant(rtl::Trim(FrameGrupo->Text())));
    AdicionarParametro(p, "CCUSTO", rtl::Variant(FrameCCusto->GetCentroCusto()));
    AdicionarParametro(p, "DEVEDOR", rtl::Variant(FrameDevedor->GetCodigo()));
    AdicionarParametro(p, "CIDADE", rtl::Variant(frameFiltroCidadeRegiao->GetCidade()));
    AdicionarParametro(p, "REGIAO", rtl::Variant(frameFiltroCidadeRegiao->GetRegiao()));
    AdicionarParametro(p, "FORMA_PAGAMENTO", rtl::Variant(FrameTipoDoc->GetCodigo()));
    AdicionarParametro(p, "TIPO_CONVENIO", rtl::Variant(std::max(0, cbTipoConvenio->ItemIndex())));
    AdicionarParametro(p, "CLASSE", rtl::Variant(FrameClasseCliente->GetCodigo()));
    AdicionarParametro(p, "SIMPLIFICADO",
                       rtl::Variant(Marcado(chkSimplificadoCidadeRegiao) | Marcado(chkSimplificadoDevedor) |
                                    Marcado(chkSimplificadoReceitaGrupo)));
    AdicionarParametro(p, "JUROS_PADRAO", rtl::Variant(rgJurosCare->ItemIndex() == 0 ? 1 : 0));
    AdicionarParametro(p, "TAXA_JUROS", rtl::Variant(numeroDigitado(edJuros)));
    AdicionarParametro(p, "TAXA_MULTA", rtl::Variant(0));
    AdicionarParametro(p, "CARENCIA", rtl::Variant(static_cast<int>(numeroDigitado(edCarencia))));
    const char* rel[] = {"RELACIONAMENTO_CLIENTE",     "RELACIONAMENTO_FORNECEDOR", "RELACIONAMENTO_COOPERADO",
                         "RELACIONAMENTO_FUNCIONARIO", "RELACIONAMENTO_CONVENIO",   "RELACIONAMENTO_TRANSPORTADOR",
                         "RELACIONAMENTO_NENHUM"};
    for (size_t i = 0; i < chkRelacionamento.size(); ++i)
        AdicionarParametro(p, rel[i], rtl::Variant(Marcado(chkRelacionamento[i])));
    AdicionarParametro(p, "AGRUPAR_CIDADE", rtl::Variant(Marcado(chkAgruparCidadeRegiao)));
    AdicionarParametro(p, "AGRUPAR_DEVEDOR", rtl::Variant(Marcado(chkAgruparDevedor)));
    AdicionarParametro(p, "AGRUPAR_AGENDAMENTO", rtl::Variant(Marcado(chkAgruparAgendamento)));
    AdicionarParametro(p, "AGRUPAR_VENCIMENTO", rtl::Variant(Marcado(chkAgruparVencimento)));
    AdicionarParametro(p, "AGRUPAR_VENDEDOR", rtl::Variant(Marcado(chkAgruparVendedor)));
    AdicionarParametro(p, "AGRUPAR_RECEITA_GRUPO", rtl::Variant(Marcado(chkAgruparReceitaGrupo)));
    AdicionarParametro(p, "AGRUPAR_CCUSTO", rtl::Variant(Marcado(chkAgruparCCusto)));
    AdicionarParametro(p, "LISTA_VENDEDORES", rtl::Variant(ListaParametro(FVendedores)));
    AdicionarParametro(p, "MOSTRAR_TITULO_VINCULADO_FICHA_PESSOA",
                       rtl::Variant(Marcado(chkMostrarTituloVinculadoFichaPessoa)));
    AdicionarParametro(p, "CONCEDER_DESCONTO_ANTECIPADO", rtl::Variant(par.GetConcederDescontoRecebimentoAntecipado()));
    AdicionarParametro(p, "COBRAR_COMISSAO", rtl::Variant(par.GetCobrarComissaoCobrancaDoCliente()));
    AdicionarParametro(p, "DATABASE", data(base));
    AdicionarParametro(p, "temDATABASE", rtl::Variant(base != hoje ? 1 : 0));
    return p;
}

void TFormSEReceber::VisualizaImprime(ui::TObject* Sender) {
    for (TframeFiltroDataIniFin* f : {FrameEmissao, FrameLancamento, FrameVencimento, FrameAgendamento})
        if (!f->Validar(false, true)) return;
    const TParametroArray p = Parametros();
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        // The five functions declared, one handler answering them all; it
        // stays on the store for later runs.
        TFuncaoArray funcoes;
        for (const std::string& nome : FuncoesReceber()) AdicionarFuncao(funcoes, nome, {});
        DMRelatorio().SetOnUserFunction(ExecutarFuncaoReceberRelatorio);
        DMRelatorio().ExecutarComFuncoes("Receber1", p, funcoes, visualizar, 1, false, {});
    });
    GetIniFile().UpdateFile();
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
