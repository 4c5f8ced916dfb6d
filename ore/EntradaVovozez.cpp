/*
 * Builds the edit form of an ore lot and keeps its controls in step with the data module. montar()
 * lays out the boxes from tables and records the database-bound edits in campos_. From then on,
 * state and data events lead to estados(), which walks that list and opens or locks each edit by
 * edit mode and the CALCULAR field. The penalty total and the seals are not bound to a field, so
 * DSLocalDataChange and Atualizar write their text. The form is registered as an observer in
 * CriarDM and must be taken off again in FormDestroy.
 */
#include "ore/EntradaVovozez.h"

#include "framework/ControlesCadastro.h"
#include "framework/UnitMSelecRel.h"
#include "ore/EntradaVovozezDados.h"
#include "ore/JanelasMinerio.h"
#include "ore/ListagemEntradaSelecao.h"
#include "ore/Parametro.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv::vovozez {

// One bound edit with the rules that decide when it opens for typing; estados() reads both flags.
// The edit is a plain pointer that this struct does not free.
struct TFormEntradaVovozez::TCampo {
    std::string coluna;
    ui::TDBEdit* edit = nullptr;
    bool editavel = false;
    bool calculado = false;   // typed only while "Calcular" is clear
};

TFormEntradaVovozez::TFormEntradaVovozez(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormEntradaVovozez::TFormEntradaVovozez(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

// Defaulted here, where TCampo is complete, because destroying the unique_ptr entries of campos_
// needs the full type.
TFormEntradaVovozez::~TFormEntradaVovozez() = default;

void TFormEntradaVovozez::montar() {
    SetName("FormEntradaVovozez");
    SetCaption("Entrada de Minério");
    // The Part's 792 × 641 of fields, beside the register's button panel.
    SetClientWidth(904);
    SetClientHeight(520);
    // Lots come only from weighing.
    BtNovo->SetVisible(false);
    struct TDef {
        const char* coluna;
        const char* rotulo;
        int x, y, w;
        bool editavel, calculado;
    };
    // The second flag counts only when the first is true. PESO_SECO (true, true) opens in edit
    // mode unless CALCULAR is 1, VALOR_LME (true, false) opens in edit mode either way, and
    // VALOR_TAXA (false, false) stays locked. The row at y 140 leaves room at x 236, 464 and 602
    // for the penalty total and the two combos placed further down.
    const TDef defs[] = {
        {"ID", "ID", 8, 8, 60, false, false},
        {"NUMERO_LOTE", "Lote nº", 76, 8, 60, false, false},
        {"DATA", "Data", 144, 8, 84, false, false},
        {"NUMPEDIDO", "Entrada nº", 236, 8, 84, false, false},
        {"COOPERADO", "Cooperado", 328, 8, 60, false, false},
        {"NOME_COOPERADO", "Nome do cooperado", 392, 8, 250, false, false},
        {"PRODUTO", "Produto", 650, 8, 134, false, false},
        {"VALOR_LME", "LME", 8, 52, 96, true, false},
        {"VALOR_DOLAR", "US$", 112, 52, 78, true, false},
        {"PERC_LME_BASE", "% LME Base", 198, 52, 76, true, false},
        {"PERC_LME_MULTA", "% Multa", 282, 52, 64, true, false},
        {"PERC_LME_TAXA", "% Taxa", 354, 52, 64, true, false},
        {"PERC_LME", "% LME Líq.", 426, 52, 76, false, false},
        {"TEOR_FERRO", "% Teor Ferro", 510, 52, 84, false, false},
        {"PERC_PENAL_FERRO", "% Penal.", 602, 52, 64, true, false},
        {"PERC_RETENCAO", "Retenção:", 674, 52, 110, true, false},
        {"PESO_UMIDO", "Peso Úmido:", 8, 96, 96, false, false},
        {"PERC_UMIDADE", "% Umid.:", 112, 96, 64, false, false},
        {"TEOR_ESTANHO", "% Sn:", 184, 96, 64, false, false},
        {"PESO_SECO", "Peso Seco:", 256, 96, 96, true, true},
        {"ESTANHO_CONTIDO", "Sn contido:", 360, 96, 96, true, true},
        {"VALOR_KG_SECO", "Kg/Seco R$:", 464, 96, 90, true, true},
        {"VALOR_LOTE", "Valor do Lote R$:", 562, 96, 110, true, true},
        {"VALOR_RETENCAO", "Retenção R$:", 680, 96, 104, true, true},
        {"VALOR_A_RECEBER", "Valor a receber R$:", 8, 140, 112, true, true},
        {"VALOR_TAXA", "Valor da taxa R$:", 128, 140, 100, false, false},
        {"PROCESSO_DNPM", "Processo DNPM", 360, 140, 96, true, false},
        {"NUMERO_EMBARQUE", "Embarque nº:", 700, 140, 84, false, false},
        {"DATA_FATURAMENTO", "Faturado em:", 8, 184, 96, true, false},
    };
    for (const TDef& d : defs) {
        auto c = std::make_unique<TCampo>();
        c->coluna = d.coluna;
        c->editavel = d.editavel;
        c->calculado = d.calculado;
        c->edit = CampoCadastro(*this, SBEdicao, std::string("ed") + d.coluna, d.rotulo, d.coluna, d.x, d.y, d.w);
        campos_.push_back(std::move(c));
    }
    // The sum of the seven penalties: shown, not stored.
    ui::Place<ui::TLabel>(SBEdicao, this, "lblPenalTotal", 236, 140, 116, 16, "Penal. impurezas R$");
    // Kept out of campos_ because no column backs it, so estados() does not touch it and its
    // read-only look is set once here.
    edPenalTotal_ = ui::Place<ui::TEdit>(SBEdicao, this, "edVALOR_PENAL_TOTAL", 236, 156, 116, 22);
    edPenalTotal_->SetReadOnly(true);
    edPenalTotal_->TabStop = false;
    edPenalTotal_->SetColor(ui::clBtnFace);
    // Texts and stored values are added in the same loop, so an item's position is the same in
    // both lists: "À vista" pairs with "0". Both lists are filled before the combo is bound to its
    // field.
    auto combo = [this](const char* nome, const char* rotulo, const char* campo, int x, int w,
                        std::initializer_list<std::pair<const char*, const char*>> itens) {
        auto* r = ui::Place<ui::TLabel>(SBEdicao, this, std::string("lbl") + nome, x, 140, w + 20, 16, rotulo);
        auto* cb = ui::Place<ui::TDBValueComboBox>(SBEdicao, this, nome, x, 156, w, 22);
        r->FocusControl = cb;
        for (const auto& [texto, valor] : itens) {
            cb->Items().Add(texto);
            cb->Values().Add(valor);
        }
        cb->SetDataSource(&DSLocal);
        cb->SetDataField(campo);
        return cb;
    };
    cbCondicaoPagamento = combo("cbCondicaoPagamento", "Condição de &pagamento", "CONDICAO_PAGAMENTO", 464, 110,
                                {{"À vista", "0"}, {"A prazo", "1"}});
    cbSituacao = combo("cbSituacao", "Situação:", "SITUACAO", 602, 90,
                       {{"Analisado", "1"}, {"Estoque", "2"}, {"Reservado", "3"}, {"Embarque", "4"}, {"Estornado", "5"}});
    chkCalcular = MarcaCadastro(*this, SBEdicao, "chkCalcular", "Calcular", "CALCULAR", "1", "0", 112, 202);
    // estados() switches the two combos with edit mode but leaves this box alone.
    chkCalcular->SetEnabled(false);
    chkCalcular->SetWidth(90);
    ui::Place<ui::TLabel>(SBEdicao, this, "lblLacre", 210, 184, 120, 16, "Lacre(s) nº:");
    edLacre = ui::Place<ui::TMemo>(SBEdicao, this, "edLacre", 210, 200, 574, 36);
    edLacre->SetReadOnly(true);
    edLacre->TabStop = false;
    edLacre->SetColor(ui::clBtnFace);

    auto* grupo = ui::Place<ui::TGroupBox>(SBEdicao, this, "gbImpurezas", 8, 240, 776, 202, "Impurezas");
    const char* titulos[] = {"Teor:", "Desc. Teor:", "Penal. Teor:", "Penal. US$/%:", "Penal. R$"};
    // Headings use the same x formula as the cells below; the last one (k = 4) starts at 636 and
    // ends at 754, inside the group's 776.
    for (int k = 0; k < 5; ++k)
        ui::Place<ui::TLabel>(grupo, this, std::string("lblImpureza") + std::to_string(k), 140 + k * 124, 12, 118, 16,
                              titulos[k]);
    const char* prefixos[] = {"TEOR_", "DESC_TEOR_", "PENAL_TEOR_", "VALOR_PENAL_PORC_TEOR_", "VALOR_PENAL_TEOR_"};
    // Impurezas and NomesImpurezas are read with the same index, so they must keep the same order
    // and have at least seven entries. The last row (i = 6) sits at y 162.
    for (int i = 0; i < 7; ++i) {
        const int y = 30 + i * 22;
        ui::Place<ui::TLabel>(grupo, this, std::string("lbl") + Impurezas[i], 12, y + 3, 124, 16, NomesImpurezas[i]);
        for (int k = 0; k < 5; ++k) {
            auto c = std::make_unique<TCampo>();
            // The column name is joined from prefix and impurity: an entry "ARSENIO" gives
            // TEOR_ARSENIO for k = 0 and DESC_TEOR_ARSENIO for k = 1.
            c->coluna = prefixos[k] + std::string(Impurezas[i]);
            // Only the DESC_TEOR_ and VALOR_PENAL_PORC_TEOR_ columns are typed. calculado stays
            // false, so CALCULAR does not lock them.
            c->editavel = k == 1 || k == 3;
            auto* e = ui::Place<ui::TDBEdit>(grupo, this, "ed" + c->coluna, 140 + k * 124, y, 118, 20);
            e->SetDataSource(&DSLocal);
            e->SetDataField(c->coluna);
            c->edit = e;
            campos_.push_back(std::move(c));
        }
    }
    // The handler asks for DM() when the item is chosen, not while the menu is built.
    DemonstrativoEntrega1 = ItemRelatorio(MenuRelatorios, "DemonstrativoEntrega1", "Demonstrativo de Entrega...",
                                          [this] { DM().ImprimirDemonstrativo("EntradaVovozez"); });
    DemonstrativoLacres1 = ItemRelatorio(MenuRelatorios, "DemonstrativoLacres1", "Demonstrativo - Lacres...",
                                         [this] { DM().ImprimirDemonstrativo("DemonstrativoLacres"); });
    ItemRelatorio(MenuRelatorios, "N1", "-");
    Listagem1 = ItemRelatorio(MenuRelatorios, "Listagem1", "&Listagem...",
                              [] { AbrirFormulario<TFormListagemEntradaSelecao>(); });
}

// The cast is unchecked: FDM must be set and be a TDMEntradaVovozez. Atualizar and
// DSLocalDataChange test FDM before they come here.
TDMEntradaVovozez& TFormEntradaVovozez::DM() { return static_cast<TDMEntradaVovozez&>(*FDM); }

TDMCadastro* TFormEntradaVovozez::CriarDM() {
    auto* dm = ui::New<TDMEntradaVovozez>(this);
    dm->AdicionarObservador(this);
    return dm;
}

void TFormEntradaVovozez::FormDestroy(ui::TObject* Sender) {
    // Done before the base handler runs, while FDM can still be used. The dynamic_cast gives null
    // for a missing or different data module, and the removal is then skipped.
    if (auto* dm = dynamic_cast<TDMLacre*>(FDM)) dm->RemoverObservador(this);
    TFormMCadastro::FormDestroy(Sender);
}

// Finds an edit by exact column name. The total is answered first as it is not in the list; an
// unknown column gives nullptr, which callers must test.
ui::TEdit* TFormEntradaVovozez::Campo(const std::string& coluna) const {
    if (coluna == "VALOR_PENAL_TOTAL") return edPenalTotal_;
    for (const auto& c : campos_)
        if (c->coluna == coluna) return c->edit;
    return nullptr;
}

void TFormEntradaVovozez::AoEntrarEdicao() {
    // This column is editable and not tied to CALCULAR, so it takes typing in edit mode whatever
    // that field holds.
    if (ui::TEdit* e = Campo("PROCESSO_DNPM"); e && e->CanFocus()) e->SetFocus();
}

void TFormEntradaVovozez::estados() {
    if (!FDM) return;
    const bool edicao = FDM->EmEdicao();
    // A closed table or a missing CALCULAR field counts as not calculated, which leaves the
    // calculado edits open in edit mode.
    db::TField* calcular = FDM->TabelaPrincipal.Active() ? FDM->TabelaPrincipal.FindField("CALCULAR") : nullptr;
    const bool calculado = calcular && calcular->AsInteger() == 1;
    for (const auto& c : campos_) {
        // In edit mode with CALCULAR at 1, ESTANHO_CONTIDO is locked and PERC_LME_TAXA stays open;
        // at 0 both are open. Outside edit mode every edit in the list is locked.
        const bool livre = edicao && c->editavel && !(c->calculado && calculado);
        c->edit->SetReadOnly(!livre);
        c->edit->TabStop = livre;
        c->edit->SetColor(livre ? ui::clWindow : ui::clBtnFace);
    }
    cbCondicaoPagamento->SetEnabled(edicao);
    cbSituacao->SetEnabled(edicao);
}

void TFormEntradaVovozez::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro::DSLocalStateChange(Sender);
    estados();
}

void TFormEntradaVovozez::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro::DSLocalDataChange(Sender, Field);
    if (!FDM) return;
    // A null Field means the record as a whole may have changed, so CALCULAR may differ too. A
    // change to another single field cannot alter the locks.
    if (!Field || Field->FieldName() == "CALCULAR") estados();
    // With no record the box is blank rather than showing a zero total. The sum comes from the
    // data module's Lote, not from a table column, and is read again on each data change.
    const bool tem = FDM->TabelaPrincipal.Active() && !FDM->TabelaPrincipal.IsEmpty();
    edPenalTotal_->SetText(tem ? TextoMoeda(DM().Lote.ValorPenalTotal()) : std::string());
}

// Refreshes the seals text, which no data binding updates; without a data module it is cleared.
void TFormEntradaVovozez::Atualizar() {
    edLacre->SetText(FDM ? DM().TextoLacres() : std::string());
    Repaint();
}

}  // namespace quarv::vovozez
