#include "ore/PesagemForm.h"

#include <cmath>

#include "common/Funcoes.h"
#include "common/Usuario.h"
#include "framework/RelatorioDados.h"
#include "ore/JanelasMinerio.h"
#include "ore/ListaMinerio.h"
#include "ore/ConsultasQuarv.h"
#include "ore/LacreDados.h"
#include "ore/Parametro.h"
#include "ore/PesagemDados.h"
#include "ore/SelecoesLote.h"
#include "ore/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv::vovozez {

namespace {
int Inteiro(const std::string& t, const char* campo) {
    int v = 0;
    if (rtl::Trim(t).empty()) return 0;
    if (!rtl::TryStrToInt(rtl::Trim(t), v)) throw rtl::Exception(std::string("Valor inválido em '") + campo + "': " + t);
    return v;
}
}  // namespace

// ---- Seals ---------------------------------------------------------------------------

TFormLacres::TFormLacres(ui::TComponent* AOwner, std::vector<TLacre>& lacres, bool emEdicao, int id,
                         const std::string& rotulo)
    : ui::TForm(AOwner), lacres_(lacres), emEdicao_(emEdicao) {
    SetName("FormLacres");
    SetCaption("Lacres");
    SetClientWidth(360);
    SetClientHeight(330);
    SetPosition(ui::poScreenCenter);
    SetBorderStyle(ui::bsDialog);
    ui::Place<ui::TLabel>(this, "lblEntradaEmbarque", 8, 12, 70, 16, rotulo);
    edEntradaID = ui::Place<ui::TEdit>(this, "edEntradaID", 84, 8, 80, 22);
    edEntradaID->SetReadOnly(true);
    edEntradaID->SetText(id ? rtl::Format("%6.6d", {id}) : std::string());
    grdLacres = ui::Place<ui::TStringGrid>(this, "grdLacres", 8, 38, 344, 180);
    grdLacres->SetColCount(2);
    grdLacres->SetCells(0, 0, "Lacre Nº");
    grdLacres->SetCells(1, 0, "Big Bag Nº");
    grdLacres->SetColWidths(0, 160);
    grdLacres->SetColWidths(1, 160);
    grdLacres->OnSelectCell = [this](ui::TObject*) {
        if (estado_ == 0) mostrar();
    };
    grdLacres->OnDblClick = [this](ui::TObject*) { AlterarAtual(); };
    ui::Place<ui::TLabel>(this, "lblLacre", 8, 226, 100, 16, "Lacre");
    edLacre = ui::Place<ui::TEdit>(this, "edLacre", 8, 242, 120, 22);
    ui::Place<ui::TLabel>(this, "lblBigBag", 136, 226, 100, 16, "Big Bag");
    edBigBag = ui::Place<ui::TEdit>(this, "edBigBag", 136, 242, 120, 22);
    btnNovo = ui::Place<ui::TButton>(this, "btnNovo", 8, 290, 64, 27, "Novo");
    btnConfirmar = ui::Place<ui::TButton>(this, "btnConfirmar", 76, 290, 70, 27, "Confirmar");
    btnCancelar = ui::Place<ui::TButton>(this, "btnCancelar", 150, 290, 64, 27, "Cancelar");
    btnRemover = ui::Place<ui::TButton>(this, "btnRemover", 218, 290, 64, 27, "Remover");
    btnFechar = ui::Place<ui::TButton>(this, "btnFechar", 286, 290, 66, 27, "&Fechar");
    btnFechar->Cancel = true;
    btnFechar->ModalResult = ui::mrOk;
    btnNovo->OnClick = Protegido([this] { Novo(); });
    btnConfirmar->OnClick = Protegido([this] { Confirmar(); });
    btnCancelar->OnClick = Protegido([this] { Cancelar(); });
    btnRemover->OnClick = Protegido([this] { Remover(); });
    EnterAsTab = true;
    mostrar();
}

void TFormLacres::mostrar() {
    const auto& l = lacres_;
    grdLacres->ClearBody();
    grdLacres->SetRowCount(static_cast<int>(l.size()) + 1);
    for (size_t i = 0; i < l.size(); ++i) {
        grdLacres->SetCells(0, static_cast<int>(i) + 1, rtl::Format("%7.7d", {l[i].NumeroLacre}));
        grdLacres->SetCells(1, static_cast<int>(i) + 1, rtl::Format("%7.7d", {l[i].NumeroBigBag}));
    }
    const int atual = grdLacres->Row() - 1;
    if (estado_ == 1 || atual < 0 || atual >= static_cast<int>(l.size())) {
        edLacre->SetText("");
        edBigBag->SetText("");
    } else {
        edLacre->SetText(rtl::Format("%7.7d", {l[static_cast<size_t>(atual)].NumeroLacre}));
        edBigBag->SetText(rtl::Format("%7.7d", {l[static_cast<size_t>(atual)].NumeroBigBag}));
    }
    btnNovo->SetEnabled(estado_ == 0);
    btnRemover->SetEnabled(estado_ == 0 && !l.empty());
    btnConfirmar->SetEnabled(estado_ != 0);
    btnCancelar->SetEnabled(estado_ != 0);
}

void TFormLacres::Novo() {
    // Seals are typed only while the lot is in edit.
    estado_ = emEdicao_ ? 1 : 0;
    mostrar();
    SetActiveControl(edLacre);
}

void TFormLacres::AlterarAtual() {
    if (!emEdicao_ || lacres_.empty()) return;
    estado_ = 2;
    mostrar();
    SetActiveControl(edLacre);
}

void TFormLacres::Confirmar() {
    if (estado_ == 0) return;
    const int lacre = Inteiro(edLacre->Text(), "Lacre"), bag = Inteiro(edBigBag->Text(), "Big Bag");
    auto& l = lacres_;
    if (estado_ == 1) {
        l.push_back({0, lacre, bag});
        grdLacres->SetRowCount(static_cast<int>(l.size()) + 1);
        grdLacres->SetRow(static_cast<int>(l.size()));
    } else {
        const size_t i = static_cast<size_t>(grdLacres->Row() - 1);
        l[i].NumeroLacre = lacre;
        l[i].NumeroBigBag = bag;
        // The next seal follows for change; past the last one a new one.
        if (i + 1 < l.size()) grdLacres->SetRow(static_cast<int>(i) + 2);
        else estado_ = 1;
    }
    mostrar();
    SetActiveControl(edLacre);
}

void TFormLacres::Cancelar() {
    estado_ = 0;
    mostrar();
}

void TFormLacres::Remover() {
    auto& l = lacres_;
    const int i = grdLacres->Row() - 1;
    if (!emEdicao_ || i < 0 || i >= static_cast<int>(l.size())) return;
    l.erase(l.begin() + i);
    estado_ = 0;
    mostrar();
    SetActiveControl(edLacre);
}

// ---- Weighing -------------------------------------------------------------------------

TFormPesagem::TFormPesagem(ui::TComponent* AOwner) : ui::TForm(AOwner), dm_(std::make_unique<TDMPesagem>()) {
    SetName("FormPesagem");
    SetCaption("Pesagem");
    SetClientWidth(680);
    SetClientHeight(420);
    KeyPreview = true;
    dm_->CodigoUsuario = Usuario.Codigo;

    lista_ = ui::New<TDMListaMinerio>(this, "ENTRADA",
                                      std::vector<TColunaLista>{{"ID", "i", "ID", "00000"},
                                                                {"NUMERO_LOTE", "i", "Lote", "00000"},
                                                                {"DATA", "d", "Data"},
                                                                {"NOME_COOPERADO", "s120", "Nome do Cooperado"},
                                                                {"PRODUTO", "s16", "Produto"},
                                                                {"PESO_UMIDO", "f", "Peso Úmido", ",0.####"},
                                                                {"COOPERADO", "i", "Cooperado", "00000"}},
                                      "T.SITUACAO = 0", "T.NUMERO_LOTE desc, T.ID desc");
    grdEntradas = GradeRegistros(this, "grdEntradas", 8, 8, 570, 150,
                          {{"Lote", 70}, {"Data", 90}, {"Cooperado", 210}, {"Produto", 90}, {"Peso Úmido", 100}},
                          *dm_, ids_, [this] { Mostrar(); });
    botoesLista_ = BotoesLista(this, 588, 8, *lista_, [this] { Listar(); });
    edData = CampoRotulado(this, "edData", "Data:", 8, 166, 96);
    edLote = CampoRotulado(this, "edLote", "Lote nº:", 112, 166, 80);
    edPesoUmido = CampoRotulado(this, "edPesoUmido", "Peso Úmido:", 200, 166, 110);
    edCooperado = CampoRotulado(this, "edCooperado", "Cooperado", 8, 210, 70);
    edNomeCooperado = CampoRotulado(this, "edNomeCooperado", "Nome do Cooperado", 86, 210, 300);
    btnPesquisarCooperado = BotaoPesquisa(this, "btnPesquisarCooperado", 390, 226, edCooperado,
                                          [this] { PesquisarCooperado(); });
    edProduto = CampoRotulado(this, "edProduto", "Produto", 420, 210, 90);
    btnPesquisarProduto = BotaoPesquisa(this, "btnPesquisarProduto", 514, 226, edProduto,
                                        [this] { PesquisarProduto(); });
    lblDescricaoProduto = ui::Place<ui::TLabel>(this, "lblDescricaoProduto", 542, 230, 130, 16);
    lblDescricaoProduto->SetCaption("");
    edDestinatario = CampoRotulado(this, "edDestinatario", "# Dest.", 8, 254, 70);
    edNomeDestinatario = CampoRotulado(this, "edNomeDestinatario", "Destinatário", 86, 254, 300);
    btnPesquisarDestinatario = BotaoPesquisa(this, "btnPesquisarDestinatario", 390, 270, edDestinatario,
                                             [this] { PesquisarDestinatario(); });
    // The lookups of the business database: active members, clients and products.
    cooperados_ = ui::New<TDMCooperados>(this, true);
    clientes_ = ui::New<TDMCliente>(this, true);
    produtos_ = ui::New<TDMProduto>(this, true);
    ui::Place<ui::TLabel>(this, "lblLacres", 8, 298, 120, 16, "Lacre(s) nº:");
    edLacre = ui::Place<ui::TMemo>(this, "edLacre", 8, 314, 560, 40);
    edLacre->SetReadOnly(true);
    btnLacre = ui::Place<ui::TButton>(this, "btnLacre", 576, 314, 96, 27, "&Lacres");
    btnNovo = ui::Place<ui::TButton>(this, "btnNovo", 8, 382, 80, 27, "&Novo");
    btnAlterar = ui::Place<ui::TButton>(this, "btnAlterar", 94, 382, 80, 27, "&Alterar");
    btnGravar = ui::Place<ui::TButton>(this, "btnGravar", 180, 382, 80, 27, "&Gravar");
    btnDesistir = ui::Place<ui::TButton>(this, "btnDesistir", 266, 382, 80, 27, "&Desistir");
    btnExcluir = ui::Place<ui::TButton>(this, "btnExcluir", 352, 382, 80, 27, "&Excluir");
    btnFechar = ui::Place<ui::TButton>(this, "btnFechar", 592, 382, 80, 27, "Fe&char");
    btnRelatorios = BotaoRelatorios(this, 438, 382, 80, MenuRelatorios);
    BtHistoAlt = ui::Place<ui::TButton>(this, "BtHistoAlt", 522, 382, 66, 27, "&Histórico");
    BtHistoAlt->OnClick = Protegido([this] { MostrarHistorico(this, "ENTRADA_VOVOZEZ", dm_->Lote.ID); });
    // The receipt runs whatever is shown (an empty list gives the lot 0).
    ReciboCooperado1 = ItemRelatorio(MenuRelatorios, "ReciboCooperado1", "&Recibo - Cooperado", [this] {
        TParametroArray p;
        AdicionarParametro(p, "ID", rtl::Variant(dm_->Lote.ID));
        DMRelatorio().Executar("ReciboVovozez1", p, true, 1, false, TZoomRelatorio::LarguraPagina);
    });
    ReciboDestinatario1 = ItemRelatorio(MenuRelatorios, "ReciboDestinatario1", "R&ecibo - Destinatário...",
                                        [] { AbrirFormulario<TFormReciboDestinatarioSelecao>(); });
    DemonstrativoLacres1 = ItemRelatorio(MenuRelatorios, "DemonstrativoLacres1", "Demonstrativo - &Lacres", [this] {
        if (dm_->Lote.ID <= 0) return;
        TParametroArray p;
        AdicionarParametro(p, "ID", rtl::Variant(dm_->Lote.ID));
        DMRelatorio().Executar("DemonstrativoLacres", p, true, 1, false, TZoomRelatorio::LarguraPagina);
    });
    Etiquetas1 = ItemRelatorio(MenuRelatorios, "Etiquetas1", "&Etiquetas...",
                               [] { AbrirFormulario<TFormEtiquetasPesagemSelecao>(); });
    btnLacre->OnClick = Protegido([this] { Lacres(); });
    btnNovo->OnClick = Protegido([this] { Novo(); });
    btnAlterar->OnClick = Protegido([this] { Alterar(); });
    btnGravar->OnClick = Protegido([this] { Gravar(); });
    btnDesistir->OnClick = Protegido([this] { Desistir(); });
    btnExcluir->OnClick = Protegido([this] { Excluir(); });
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    for (ui::TEdit* e : {edData, edLote, edPesoUmido, edCooperado, edNomeCooperado, edProduto, edDestinatario,
                         edNomeDestinatario})
        e->OnExit = [this, e](ui::TObject*) { CampoAlterado(e); };
    OnShow = Protegido([this] { Listar(); });
    OnCloseQuery = [this](ui::TObject*, bool& pode) {
        dm_->Desistir();
        pode = true;
    };
    estados();
}

TFormPesagem::~TFormPesagem() = default;

void TFormPesagem::Listar() {
    lista_->Reler();
    const int id = ListarRegistros(
        grdEntradas, ids_,
        lista_->TabelaPrincipal,
        [](db::TDataSet& q) -> std::vector<std::string> {
            return {rtl::Format("%5.5d", {q.Fields().Fields(1)->AsInteger()}),
                    q.Fields().Fields(2)->IsNull() ? "" : TextoData(q.Fields().Fields(2)->AsDateTime()), q.Fields().Fields(3)->AsString(),
                    q.Fields().Fields(4)->AsString(), TextoNumero(q.Fields().Fields(5)->AsFloat(), "#,##0.####")};
        },
        dm_->Lote.ID);
    if (id) {
        dm_->Abrir(id);
    } else {
        dm_->Lote = TLote();
        dm_->Lacres.clear();
    }
    Mostrar();
}

void TFormPesagem::Mostrar() {
    const TLote& l = dm_->Lote;
    const bool tem = l.ID > 0 || dm_->Inserindo();
    auto texto = [&](ui::TEdit* e, const std::string& t) { e->SetText(tem ? t : std::string()); };
    texto(edData, TextoData(l.Data));
    texto(edLote, l.NumeroLote ? rtl::Format("%5.5d", {l.NumeroLote}) : std::string());
    texto(edPesoUmido, TextoNumero(l.PesoUmido, "#,##0.####"));
    texto(edCooperado, l.Cooperado ? rtl::Format("%5.5d", {l.Cooperado}) : std::string());
    texto(edNomeCooperado, l.NomeCooperado);
    texto(edProduto, l.Produto);
    texto(edDestinatario, l.Destinatario ? rtl::Format("%5.5d", {l.Destinatario}) : std::string());
    texto(edNomeDestinatario, l.NomeDestinatario);
    lblDescricaoProduto->SetCaption(tem ? rtl::Copy(dm_->DescricaoProduto(), 1, 30) : std::string());
    std::string lacres;
    for (const TLacre& s : dm_->Lacres)
        lacres += (lacres.empty() ? "" : " ") + rtl::Format("%7.7d (%7.7d)", {s.NumeroLacre, s.NumeroBigBag});
    edLacre->SetText(tem ? lacres : std::string());
    estados();
}

void TFormPesagem::estados() {
    const bool edicao = dm_->EmEdicao();
    const bool manual = DMDados && dm_->NumeracaoManual();
    const bool produto = DMDados && Parametros().PermitirAlteracaoProduto();
    for (ui::TEdit* e : {edData, edPesoUmido, edCooperado, edNomeCooperado, edDestinatario, edNomeDestinatario}) {
        e->SetReadOnly(!edicao);
        e->SetColor(edicao ? ui::clWindow : ui::clBtnFace);
    }
    edProduto->SetReadOnly(!(edicao && produto));
    edProduto->SetColor(edicao && produto ? ui::clWindow : ui::clBtnFace);
    // The lot number: typed in manual numbering; a preview in red while a
    // new lot is weighed in automatic numbering.
    edLote->SetReadOnly(!(edicao && manual));
    edLote->TabStop = edicao && manual;
    edLote->SetColor(manual ? ui::clWindow : ui::clBtnFace);
    ui::TFont f = edLote->Font();
    f.Color = dm_->Inserindo() && !manual ? ui::clRed : ui::clWindowText;
    edLote->SetFont(f);
    grdEntradas->SetEnabled(!edicao);
    botoesLista_.SetEnabled(!edicao);
    btnNovo->SetEnabled(!edicao);
    btnPesquisarCooperado->SetEnabled(edicao);
    btnPesquisarDestinatario->SetEnabled(edicao);
    btnPesquisarProduto->SetEnabled(edicao && produto);
    BtHistoAlt->SetEnabled(!edicao && dm_->Lote.ID > 0);
    btnAlterar->SetEnabled(!edicao && dm_->Lote.ID > 0);
    btnExcluir->SetEnabled(!edicao && dm_->Lote.ID > 0);
    btnGravar->SetEnabled(edicao);
    btnDesistir->SetEnabled(edicao);
}

void TFormPesagem::CampoAlterado(ui::TEdit* e) {
    if (!dm_->EmEdicao() || e->ReadOnly()) return;
    try {
        TLote& l = dm_->Lote;
        const std::string t = rtl::Trim(e->Text());
        if (e == edData) {
            rtl::TDateTime d = 0;
            if (!rtl::TryStrToDate(t, d)) throw rtl::Exception("Data inválida: " + t);
            if (std::floor(d) != std::floor(l.Data)) dm_->SetData(d);
        } else if (e == edLote) {
            l.NumeroLote = Inteiro(t, "Lote");
        } else if (e == edPesoUmido) {
            l.PesoUmido = NumeroDigitado(t, "Peso Úmido");
        } else if (e == edCooperado) {
            const int c = Inteiro(t, "Cooperado");
            if (c != l.Cooperado) dm_->SetCooperado(c);
        } else if (e == edNomeCooperado) {
            // A name typed: the search window on the members whose name begins so.
            if (!t.empty() && !rtl::SameText(t, l.NomeCooperado) &&
                cooperados_->Localizar("NOME_RAZAOSOCIAL", t, 2, true))
                dm_->SetCooperado(cooperados_->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
        } else if (e == edProduto) {
            dm_->SetProduto(t);
        } else if (e == edDestinatario) {
            const int c = Inteiro(t, "# Dest.");
            if (c != l.Destinatario) dm_->SetDestinatario(c);
        } else if (e == edNomeDestinatario) {
            if (!t.empty() && !rtl::SameText(t, l.NomeDestinatario) &&
                clientes_->Localizar("NOME_RAZAOSOCIAL", t, 2, true))
                dm_->SetDestinatario(clientes_->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
        }
    } catch (const rtl::Exception& ex) {
        ui::Application().ShowException(ex);
    }
    Mostrar();
}

void TFormPesagem::PesquisarCooperado() {
    if (!dm_->EmEdicao()) return;
    const std::string codigo = PesquisarCodigo(*cooperados_);
    if (!codigo.empty()) dm_->SetCooperado(rtl::StrToInt(codigo));
    Mostrar();
}

void TFormPesagem::PesquisarDestinatario() {
    if (!dm_->EmEdicao()) return;
    const std::string codigo = PesquisarCodigo(*clientes_);
    if (!codigo.empty()) dm_->SetDestinatario(rtl::StrToInt(codigo));
    Mostrar();
}

void TFormPesagem::PesquisarProduto() {
    if (!dm_->EmEdicao() || edProduto->ReadOnly()) return;
    const std::string codigo = PesquisarCodigo(*produtos_);
    if (!codigo.empty()) dm_->SetProduto(codigo);
    Mostrar();
}

void TFormPesagem::Novo() {
    dm_->Novo();
    Mostrar();
    SetActiveControl(edData);
}

void TFormPesagem::Alterar() {
    dm_->Alterar();
    Mostrar();
    SetActiveControl(edData);
}

void TFormPesagem::Gravar() {
    dm_->Lote.PesoUmido = NumeroDigitado(edPesoUmido->Text(), "Peso Úmido");
    if (!edLote->ReadOnly()) dm_->Lote.NumeroLote = Inteiro(edLote->Text(), "Lote");
    const bool novo = dm_->Inserindo();
    dm_->Gravar();
    // A lot weighed now is in the whole list (a search or filter may leave it out).
    if (novo) lista_->Todos();
    Listar();
}

void TFormPesagem::Desistir() {
    dm_->Desistir();
    Listar();
}

void TFormPesagem::Excluir() {
    if (dm_->Lote.ID <= 0 || !Confirmar("Confirma a exclusão do registro?")) return;
    dm_->Excluir();
    Listar();
}

void TFormPesagem::Lacres() {
    TFormLacres f(nullptr, dm_->Lacres, dm_->EmEdicao(), dm_->Lote.ID);
    f.ShowModal();
    Mostrar();
}

}  // namespace quarv::vovozez
