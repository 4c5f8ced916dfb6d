/*
 * Builds the laboratory analysis window on the generic register form: edits bound by field name to
 * the lot's record, and a memo for the seals, which has no field behind it. Both constructors end
 * in montar, which uses the panel, button and menu the base class provides. CriarDM registers the
 * form as observer of its data module, Atualizar pulls the seal text from that module, and
 * FormDestroy ends the registration.
 */
#include "ore/AnaliseForm.h"

#include "framework/ControlesCadastro.h"
#include "ore/AnaliseDados.h"
#include "ore/JanelasMinerio.h"
#include "ore/Parametro.h"
#include "ore/SelecoesLote.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv::vovozez {

TFormAnalise::TFormAnalise(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormAnalise::TFormAnalise(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

TFormAnalise::~TFormAnalise() = default;

void TFormAnalise::montar() {
    SetName("FormAnalise");
    SetCaption("Análise");
    SetClientWidth(724);
    SetClientHeight(420);
    // It creates no lots.
    BtNovo->SetVisible(false);
    // Returns the same edit, so it can wrap the creating call. It locks what identifies the lot
    // and what is derived from the analysis, and takes it out of the tab order.
    auto mostrado = [](ui::TDBEdit* e) {
        e->SetReadOnly(true);
        e->TabStop = false;
        e->SetColor(ui::clBtnFace);
        return e;
    };
    edData = mostrado(CampoCadastro(*this, SBEdicao, "edData", "Data:", "DATA", 8, 8, 90));
    edLote = mostrado(CampoCadastro(*this, SBEdicao, "edLote", "Lote nº:", "NUMERO_LOTE", 106, 8, 70));
    edDataAnalise = CampoCadastro(*this, SBEdicao, "edDataAnalise", "Analisado em:", "DATA_ANALISE", 184, 8, 100);
    edProduto = mostrado(CampoCadastro(*this, SBEdicao, "edProduto", "Produto", "PRODUTO", 8, 52, 130));
    edDestinatario = mostrado(CampoCadastro(*this, SBEdicao, "edDestinatario", "Destinatário", "DESTINATARIO", 146, 52, 60));
    edNomeDestinatario =
        mostrado(CampoCadastro(*this, SBEdicao, "edNomeDestinatario", "", "NOME_DESTINATARIO", 210, 52, 380));
    edPesoUmido = mostrado(CampoCadastro(*this, SBEdicao, "edPesoUmido", "Peso Úmido:", "PESO_UMIDO", 8, 96, 100));
    edUmidade = CampoCadastro(*this, SBEdicao, "edUmidade", "% Umid.:", "PERC_UMIDADE", 116, 96, 80);
    edTeorFerro = CampoCadastro(*this, SBEdicao, "edTeorFerro", "Teor de Ferro:", "TEOR_FERRO", 204, 96, 96);
    edTeorEstanho = CampoCadastro(*this, SBEdicao, "edTeorEstanho", "% Sn:", "TEOR_ESTANHO", 308, 96, 80);
    // Dry weight and contained tin are results, not input: 10000 wet at 8 % moisture gives 9200
    // dry, and 60 % tin of that gives 5520.
    edPesoSeco = mostrado(CampoCadastro(*this, SBEdicao, "edPesoSeco", "Peso Seco:", "PESO_SECO", 396, 96, 96));
    edEstanhoContido =
        mostrado(CampoCadastro(*this, SBEdicao, "edEstanhoContido", "Sn contido:", "ESTANHO_CONTIDO", 500, 96, 90));
    ui::Place<ui::TLabel>(SBEdicao, this, "lblLacre", 8, 140, 120, 16, "Lacre(s) nº:");
    edLacre = ui::Place<ui::TMemo>(SBEdicao, this, "edLacre", 8, 156, 582, 36);
    edLacre->SetReadOnly(true);
    edLacre->TabStop = false;
    edLacre->SetColor(ui::clBtnFace);
    auto* grupo = ui::Place<ui::TGroupBox>(SBEdicao, this, "gbImpurezas", 8, 200, 582, 114, "Impurezas");
    // Four columns to a row: i = 5 gives coluna 1 and linha 1, so left 154 and top 56. The text
    // from Impurezas forms both the control name and the TEOR_ field name, so its order must match
    // NomesImpurezas.
    for (int i = 0; i < 7; ++i) {
        const int coluna = i % 4, linha = i / 4;
        edTeor[i] = CampoCadastro(*this, grupo, std::string("edTeor") + Impurezas[i], NomesImpurezas[i],
                                  std::string("TEOR_") + Impurezas[i], 12 + coluna * 142, 8 + linha * 48, 128);
    }
    BoletimAnalise1 = ItemRelatorio(MenuRelatorios, "BoletimAnalise1", "&Boletim de Análise...",
                                    [] { AbrirFormulario<TFormBoletimAnaliseSelecao>(); });
}

// The cast is unchecked: FDM must be set and hold a TDMAnalise.
TDMAnalise& TFormAnalise::DM() { return static_cast<TDMAnalise&>(*FDM); }

TDMCadastro* TFormAnalise::CriarDM() {
    auto* dm = ui::New<TDMAnalise>(this);
    dm->AdicionarObservador(this);
    return dm;
}

void TFormAnalise::AoEntrarEdicao() {
    if (edUmidade->CanFocus()) edUmidade->SetFocus();
}

void TFormAnalise::FormDestroy(ui::TObject* Sender) {
    // A null module or one of another type gives null here, and there is nothing to remove. This
    // comes before the base teardown, while the form still uses FDM.
    if (auto* dm = dynamic_cast<TDMLacre*>(FDM)) dm->RemoverObservador(this);
    TFormMCadastro::FormDestroy(Sender);
}

void TFormAnalise::Atualizar() {
    edLacre->SetText(FDM ? static_cast<TDMLacre*>(FDM)->TextoLacres() : std::string());
    Repaint();
}

}  // namespace quarv::vovozez
