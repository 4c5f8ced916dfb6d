#include "ore/AnaliseForm.h"

#include "common/Funcoes.h"
#include "common/Usuario.h"
#include "ore/AnaliseDados.h"
#include "ore/JanelasMinerio.h"
#include "ore/ListaMinerio.h"
#include "ore/LacreDados.h"
#include "ore/Parametro.h"
#include "ore/SelecoesLote.h"
#include "ore/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv::vovozez {

TFormAnalise::TFormAnalise(ui::TComponent* AOwner) : ui::TForm(AOwner), dm_(std::make_unique<TDMAnalise>()) {
    SetName("FormAnalise");
    SetCaption("Análise");
    SetClientWidth(680);
    SetClientHeight(476);
    KeyPreview = true;
    dm_->CodigoUsuario = Usuario.Codigo;

    lista_ = ui::New<TDMListaMinerio>(this, "ENTRADA",
                                      std::vector<TColunaLista>{{"ID", "i", "ID", "00000"},
                                                                {"NUMERO_LOTE", "i", "Lote nº", "00000"},
                                                                {"DATA", "d", "Data"},
                                                                {"NOME_COOPERADO", "s120", "Nome do Cooperado"},
                                                                {"SITUACAO", "i", "Situação"},
                                                                {"PESO_UMIDO", "f", "Peso Úmido", ",0.####"},
                                                                {"DATA_ANALISE", "d", "Data da análise"}},
                                      "T.SITUACAO in (0, 1)", "T.SITUACAO, T.NUMERO_LOTE desc, T.ID desc");
    grdEntradas = GradeRegistros(this, "grdEntradas", 8, 8, 570, 150,
                          {{"Lote nº", 70}, {"Data", 90}, {"Cooperado", 190}, {"Situação", 110}, {"Peso Úmido", 100}},
                          *dm_, ids_, [this] { Mostrar(); });
    botoesLista_ = BotoesLista(this, 588, 8, *lista_, [this] { Listar(); });
    edData = CampoRotulado(this, "edData", "Data:", 8, 166, 90);
    edLote = CampoRotulado(this, "edLote", "Lote nº:", 106, 166, 70);
    edProduto = CampoRotulado(this, "edProduto", "Produto", 184, 166, 110);
    edDestinatario = CampoRotulado(this, "edDestinatario", "Destinatário", 302, 166, 250);
    edDataAnalise = CampoRotulado(this, "edDataAnalise", "Analisado em:", 560, 166, 112);
    edPesoUmido = CampoRotulado(this, "edPesoUmido", "Peso Úmido:", 8, 210, 100);
    edUmidade = CampoRotulado(this, "edUmidade", "% Umid.:", 116, 210, 80);
    edTeorFerro = CampoRotulado(this, "edTeorFerro", "Teor de Ferro:", 204, 210, 96);
    edTeorEstanho = CampoRotulado(this, "edTeorEstanho", "% Sn:", 308, 210, 80);
    edPesoSeco = CampoRotulado(this, "edPesoSeco", "Peso Seco:", 396, 210, 100);
    edEstanhoContido = CampoRotulado(this, "edEstanhoContido", "Sn contido:", 504, 210, 100);
    ui::Place<ui::TLabel>(this, "lblLacre", 8, 254, 120, 16, "Lacre(s) nº:");
    edLacre = ui::Place<ui::TMemo>(this, "edLacre", 8, 270, 664, 36);
    edLacre->SetReadOnly(true);
    auto* grupo = ui::Place<ui::TGroupBox>(this, "gbImpurezas", 8, 314, 664, 114, "Impurezas");
    for (int i = 0; i < 7; ++i) {
        const int coluna = i % 4, linha = i / 4;
        ui::Place<ui::TLabel>(grupo, std::string("lbl") + Impurezas[i], 12 + coluna * 162, 8 + linha * 48, 150, 16,
                              NomesImpurezas[i]);
        edTeor[i] =
            ui::Place<ui::TEdit>(grupo, std::string("edTeor") + Impurezas[i], 12 + coluna * 162, 26 + linha * 48, 140, 22);
    }
    btnAlterar = ui::Place<ui::TButton>(this, "btnAlterar", 8, 436, 85, 27, "&Alterar");
    btnGravar = ui::Place<ui::TButton>(this, "btnGravar", 99, 436, 85, 27, "&Gravar");
    btnDesistir = ui::Place<ui::TButton>(this, "btnDesistir", 190, 436, 85, 27, "&Desistir");
    btnExcluir = ui::Place<ui::TButton>(this, "btnExcluir", 281, 436, 85, 27, "&Excluir");
    btnFechar = ui::Place<ui::TButton>(this, "btnFechar", 587, 436, 85, 27, "Fe&char");
    auto protegido = [this](void (TFormAnalise::*f)()) {
        return [this, f](ui::TObject*) {
            try {
                (this->*f)();
            } catch (const rtl::Exception& e) {
                ui::Application().ShowException(e);
                Mostrar();
            }
        };
    };
    btnRelatorios = BotaoRelatorios(this, 372, 436, 90, MenuRelatorios);
    BoletimAnalise1 = ItemRelatorio(MenuRelatorios, "BoletimAnalise1", "&Boletim de Análise...",
                                    [] { AbrirFormulario<TFormBoletimAnaliseSelecao>(); });
    BtHistoAlt = ui::Place<ui::TButton>(this, "BtHistoAlt", 468, 436, 85, 27, "&Histórico");
    BtHistoAlt->OnClick = Protegido([this] { MostrarHistorico(this, "ENTRADA_VOVOZEZ", dm_->Lote.ID); });
    btnAlterar->OnClick = protegido(&TFormAnalise::Alterar);
    btnGravar->OnClick = protegido(&TFormAnalise::Gravar);
    btnDesistir->OnClick = protegido(&TFormAnalise::Desistir);
    btnExcluir->OnClick = protegido(&TFormAnalise::Excluir);
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    for (ui::TEdit* e : {edUmidade, edTeorFerro, edTeorEstanho}) e->OnExit = [this](ui::TObject*) {
        try {
            LerCampos();
        } catch (const rtl::Exception& ex) {
            ui::Application().ShowException(ex);
        }
        Mostrar();
    };
    OnShow = Protegido([this] { Listar(); });
    OnCloseQuery = [this](ui::TObject*, bool& pode) {
        dm_->Desistir();
        pode = true;
    };
    estados();
}

TFormAnalise::~TFormAnalise() = default;

void TFormAnalise::Listar() {
    lista_->Reler();
    const int id = ListarRegistros(
        grdEntradas, ids_,
        lista_->TabelaPrincipal,
        [](db::TDataSet& q) -> std::vector<std::string> {
            const int s = q.Fields().Fields(4)->AsInteger();
            return {rtl::Format("%5.5d", {q.Fields().Fields(1)->AsInteger()}),
                    q.Fields().Fields(2)->IsNull() ? "" : TextoData(q.Fields().Fields(2)->AsDateTime()), q.Fields().Fields(3)->AsString(),
                    s == 0 ? "0-A Analisar" : std::to_string(s) + "-" + TextoSituacao(s),
                    TextoNumero(q.Fields().Fields(5)->AsFloat(), "#,##0.####")};
        },
        dm_->Lote.ID);
    if (id)
        dm_->Abrir(id);
    else
        dm_->Lote = TLote();
    Mostrar();
}

void TFormAnalise::Mostrar() {
    const TLote& l = dm_->Lote;
    const bool tem = l.ID > 0;
    auto texto = [&](ui::TEdit* e, const std::string& t) { e->SetText(tem ? t : std::string()); };
    texto(edData, TextoData(l.Data));
    texto(edLote, rtl::Format("%5.5d", {l.NumeroLote}));
    texto(edProduto, l.Produto);
    texto(edDestinatario, l.Destinatario ? rtl::Format("%5.5d", {l.Destinatario}) + " " + l.NomeDestinatario : "");
    texto(edPesoUmido, TextoNumero(l.PesoUmido, "#,##0.####"));
    texto(edUmidade, TextoNumero(l.PercUmidade));
    texto(edTeorFerro, TextoNumero(l.TeorFerro, "0.####"));
    texto(edTeorEstanho, TextoNumero(l.TeorEstanho, "0.####"));
    texto(edPesoSeco, TextoNumero(l.PesoSeco, "#,##0.####"));
    texto(edEstanhoContido, TextoNumero(l.EstanhoContido, "#,##0.####"));
    texto(edDataAnalise, TextoData(l.DataAnalise));
    for (int i = 0; i < 7; ++i) texto(edTeor[i], TextoNumero(l.Teor[i], "0.####"));
    edLacre->SetText(tem ? TextoLacres(l.ID) : std::string());
    estados();
}

void TFormAnalise::estados() {
    const bool edicao = dm_->EmEdicao();
    for (ui::TEdit* e : {edData, edLote, edProduto, edDestinatario, edPesoUmido, edPesoSeco, edEstanhoContido}) {
        e->SetReadOnly(true);
        e->TabStop = false;
        e->SetColor(ui::clBtnFace);
    }
    std::vector<ui::TEdit*> livres = {edUmidade, edTeorFerro, edTeorEstanho, edDataAnalise};
    for (ui::TEdit* e : edTeor) livres.push_back(e);
    for (ui::TEdit* e : livres) {
        e->SetReadOnly(!edicao);
        e->TabStop = edicao;
        e->SetColor(edicao ? ui::clWindow : ui::clBtnFace);
    }
    grdEntradas->SetEnabled(!edicao);
    botoesLista_.SetEnabled(!edicao);
    btnAlterar->SetEnabled(!edicao && dm_->Lote.ID > 0);
    BtHistoAlt->SetEnabled(!edicao && dm_->Lote.ID > 0);
    btnExcluir->SetEnabled(!edicao && dm_->Lote.ID > 0);
    btnGravar->SetEnabled(edicao);
    btnDesistir->SetEnabled(edicao);
}

void TFormAnalise::LerCampos() {
    if (!dm_->EmEdicao()) return;
    TLote& l = dm_->Lote;
    l.PercUmidade = NumeroDigitado(edUmidade->Text(), "% Umid.");
    l.TeorFerro = NumeroDigitado(edTeorFerro->Text(), "Teor de Ferro");
    l.TeorEstanho = NumeroDigitado(edTeorEstanho->Text(), "% Sn");
    for (int i = 0; i < 7; ++i) l.Teor[i] = NumeroDigitado(edTeor[i]->Text(), NomesImpurezas[i]);
    rtl::TDateTime d = 0;
    if (!rtl::TryStrToDate(edDataAnalise->Text(), d)) throw rtl::Exception("Data inválida: " + edDataAnalise->Text());
    dm_->SetDataAnalise(d);
    CalcularAnalise(l);
}

void TFormAnalise::Alterar() {
    dm_->Alterar();
    Mostrar();
    SetActiveControl(edUmidade);
}

void TFormAnalise::Gravar() {
    LerCampos();
    dm_->Gravar();
    Listar();
}

void TFormAnalise::Desistir() {
    dm_->Desistir();
    Mostrar();
}

void TFormAnalise::Excluir() {
    if (dm_->Lote.ID <= 0 || !Confirmar("Confirma a exclusão do registro?")) return;
    dm_->Excluir();
    Listar();
}

}  // namespace quarv::vovozez
