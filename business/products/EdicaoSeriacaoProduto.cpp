/*
 * Lets the user consult a product's serial numbers or lots and pick one, with the details kept in
 * SERIACAO. The base frame owns the query, its transaction and the quantity checks; one variant
 * copies the chosen row into boxes, the other shows the rows in a grid and answers its getters
 * from the current row. SolicitarSeriacao drives the whole path: it reads the product's kind, has
 * the dialog build a frame, configures and loads it, and takes the number back after OK. The
 * database, the kind flags and the mode must be set before the product, because loading depends on
 * them.
 */
#include "business/products/EdicaoSeriacaoProduto.h"

#include <cmath>

#include "business/products/JanelasProduto.h"
#include "business/products/SeriacaoDocumento.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/EdicaoData.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Mask.h"
#include "platform/ui/NumeroInteiro.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// The labels pair by position with CodigosRestricao, so both arrays must change together, along
// with the literal six in SetRestricao. Position and code differ at the end: position 5 is code 9.
constexpr const char* Restricoes[] = {"0 - Não há", "1 - Alienação Fiduciária", "2 - Arrendamento Mercantil",
                                      "3 - Reserva de Domínio", "4 - Penhor de Veículos", "9 - Outras"};
constexpr int CodigosRestricao[] = {0, 1, 2, 3, 4, 9};

// "YYYYMM" as the mask holds it ("MMYYYY") and back.
std::string mesParaMascara(const std::string& anoMes) {
    // "202403" gives "03" + "2024", that is "032024". A text that does not have six characters
    // after trimming gives an empty string, which blanks the box.
    const std::string v = rtl::Trim(anoMes);
    return v.size() == 6 ? v.substr(4, 2) + v.substr(0, 4) : std::string();
}
std::string mascaraParaMes(const std::string& mesAno) {
    // The reverse cut: "032024" gives "2024" + "03". A month whose trimmed text is shorter than
    // six characters comes back empty rather than half filled.
    const std::string v = rtl::Trim(mesAno);
    return v.size() == 6 ? v.substr(2, 4) + v.substr(0, 2) : std::string();
}

// Keeps up to six decimals and drops trailing zeros, so 3 shows as "3" and not as "3.000000".
std::string numeroSeis(double v) { return rtl::FormatFloat("0.######", v); }

// Owner and parent are separate arguments because a control inside a group box is placed relative
// to that box while the frame owns it and frees it. The width starts at 0 and AutoSize then fits
// it to the text.
ui::TLabel* rotulo(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, const char* texto, int x, int y) {
    auto* l = ui::Place<ui::TLabel>(pai, dono, nome, x, y, 0, 13, texto);
    l->AutoSize = true;
    return l;
}

ui::TEdit* campo(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, int x, int y, int largura) {
    return ui::Place<ui::TEdit>(pai, dono, nome, x, y, largura, 21);
}

// A year, typed as every number in the windows: a fraction or a sign is
// refused naming the box.
ui::TEditNumero* ano(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, const char* rotulo, int x, int y) {
    auto* e = ui::Numero(ui::Place<ui::TEditNumero>(pai, dono, nome, x, y, 60, 21), rotulo, {}, "0000");
    e->Inteiro = true;
    return e;
}

void somenteLeitura(ui::TEdit& e, bool leitura) {
    e.SetReadOnly(leitura);
    e.SetColor(leitura ? ui::clBtnFace : ui::clWindow);
}

}  // namespace

// ---- Base ----

TFrameEdicaoSeriacaoProduto::TFrameEdicaoSeriacaoProduto(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetBounds(0, 0, 470, 330);
    lblDescricaoItem = ui::Place<ui::TLabel>(this, this, "lblDescricaoItem", 0, 0, 470, 14, "");
    ui::TFont f = lblDescricaoItem->Font();
    f.Style |= ui::fsBold;
    lblDescricaoItem->SetFont(f);
    // A snapshot transaction: the query keeps seeing the data as it stood when the transaction
    // began, which is why Atualizar ends the transaction before reading again. With nowait, a lock
    // conflict is reported at once instead of blocking the window.
    TRSeriacao.Params().Add("concurrency");
    TRSeriacao.Params().Add("nowait");
    qrySeriacao.SetTransaction(&TRSeriacao);
    // The last condition keeps the number given to SetNumeroSerie in the list even when it is out
    // of stock; otherwise a number already chosen could not be found again. Null ENTRADAS or
    // SAIDAS count as zero, so the balance is never null because of them.
    qrySeriacao.SelectSQL().SetText(
        "select CODIGO, NUMERO_SERIE, CHASSI, MOTOR, RENAVAM, ANO_FABRICACAO, ANO_MODELO, TIPO_PINTURA, RESTRICAO,\n"
        " LABORATORIO, NUMERO_LOTE, FABRICACAO, VENCIMENTO, NUMERO_SERIE_CANO, QTD_LOTE, DATA_FABRICACAO,\n"
        " DATA_VALIDADE, EM_ESTOQUE, coalesce(ENTRADAS, 0) - coalesce(SAIDAS, 0) QTD_DISPONIVEL\n"
        "from SERIACAO\n"
        "where CODIGO = :CODIGO and (:MOSTRAR_SEM_ESTOQUE = 1 or EM_ESTOQUE = 1 or NUMERO_SERIE = :NUMERO_SERIE)\n"
        // The lot that expires first comes first; one without a date last.
        "order by CODIGO, DATA_VALIDADE nulls last, VENCIMENTO nulls last, NUMERO_SERIE");
    dsSeriacao.SetDataSet(&qrySeriacao);
    // Starts on the default database when there is one. Without it the frame stays unconnected and
    // Atualizar loads nothing until SetBancoDados is called.
    if (db::TIBDatabase* bd = GetBancoDados()) SetBancoDados(bd);
}

TFrameEdicaoSeriacaoProduto::~TFrameEdicaoSeriacaoProduto() {
    // The query is closed before its transaction ends, and the rollback discards nothing because
    // this transaction is used just for reading.
    qrySeriacao.Close();
    db::RollbackQuietly(TRSeriacao);
}

void TFrameEdicaoSeriacaoProduto::SetBancoDados(db::TIBDatabase* BancoDados) {
    // The query and the transaction must both be finished on the old database before either is
    // pointed at the new one. Nothing is reloaded here; the rows come back with the next
    // Atualizar.
    qrySeriacao.Close();
    if (TRSeriacao.InTransaction()) TRSeriacao.Rollback();
    TRSeriacao.SetDefaultDatabase(BancoDados);
    qrySeriacao.SetDatabase(BancoDados);
}

// Records the number without moving the query. It feeds the :NUMERO_SERIE parameter at the next
// load and marks the row to which disponivelDaLinha adds FQtdOriginal.
void TFrameEdicaoSeriacaoProduto::SetNumeroSerie(const std::string& Valor) { FNumeroSerieOriginal = Valor; }
void TFrameEdicaoSeriacaoProduto::SetModo(int Valor) { FModo = Valor; }
void TFrameEdicaoSeriacaoProduto::SetVeiculo(bool Valor) { FVeiculo = Valor; }
void TFrameEdicaoSeriacaoProduto::SetVacina(bool Valor) { FVacina = Valor; }
void TFrameEdicaoSeriacaoProduto::SetArmamento(bool Valor) { FArmamento = Valor; }
void TFrameEdicaoSeriacaoProduto::SetDetalhesLote(bool Valor) { FDetalhesLote = Valor; }
void TFrameEdicaoSeriacaoProduto::SetInformarQuantidade(bool Valor) { FInformarQuantidade = Valor; }
void TFrameEdicaoSeriacaoProduto::SetMostrarDisponivel(bool Valor) { FMostrarDisponivel = Valor; }
void TFrameEdicaoSeriacaoProduto::SetUnidade(const std::string& Valor) { FUnidade = Valor; }

void TFrameEdicaoSeriacaoProduto::SetQtdPrevista(double Quantidade) {
    // The value is stored first because the form variant's AtualizarFaltaSobra reads FQtdPrevista
    // to show and enable its check box.
    FQtdPrevista = Quantidade;
    AtualizarFaltaSobra();
}

void TFrameEdicaoSeriacaoProduto::SetFatorUnidade(double Fator) { FFatorUnidade = Fator; }

void TFrameEdicaoSeriacaoProduto::Atualizar() {
    qrySeriacao.Close();
    // Ending the transaction drops the old snapshot, so rows committed by others since the last
    // load become visible. Keeping it open would return the same data again.
    if (TRSeriacao.InTransaction()) TRSeriacao.Commit();
    // With no database the method leaves the query closed, and callers test Active before touching
    // any row.
    if (!qrySeriacao.Database()) return;
    NovaLeitura(TRSeriacao);
    qrySeriacao.ParamByName("CODIGO")->SetAsString(FProduto);
    qrySeriacao.ParamByName("MOSTRAR_SEM_ESTOQUE")->SetAsInteger(FMostrarSemEstoque ? 1 : 0);
    qrySeriacao.ParamByName("NUMERO_SERIE")->SetAsString(FNumeroSerieOriginal);
    qrySeriacao.Open();
    // Brings in the whole result before going back to the first row, so the variants start from a
    // complete set.
    qrySeriacao.FetchAll();
    qrySeriacao.First();
}

void TFrameEdicaoSeriacaoProduto::Validar() {
    // The limits apply just when the frame asks for a quantity; a plain choice of number passes
    // straight through.
    if (!FInformarQuantidade) return;
    const double q = GetQtdMovimento();
    // Refuses an excess over the forecast, not a shortfall: with 10 forecast, 12 is refused and 8
    // passes. A declared difference lifts this limit, and a forecast of zero means there is none.
    if (FQtdPrevista > 0 && !GetInformarFaltaSobra() && q > FQtdPrevista)
        throw rtl::Exception(MsgQuantidadeMaiorPrevista);
    // Independent of the forecast: declaring a difference does not allow moving more than is
    // available. Both sides are in the unit of the movement, since disponivelDaLinha has already
    // applied the factor.
    if (FMostrarDisponivel && q > GetQtdDisponivel()) throw rtl::Exception(MsgQuantidadeMaiorDisponivel);
}

// Takes the first row in the query's order, so the lot with the earliest DATA_VALIDADE wins. With
// the query closed or empty, the current number is left as it was.
void TFrameEdicaoSeriacaoProduto::SelecionarPrimeiro() {
    if (!qrySeriacao.Active() || qrySeriacao.IsEmpty()) return;
    const db::TBookmark marca = qrySeriacao.GetBookmark();
    qrySeriacao.First();
    // Copied into a string before SetNumeroSerie runs, because that call may reload the query and
    // the field would then belong to another row.
    const std::string serie = qrySeriacao.FieldByName("NUMERO_SERIE")->AsString();
    // Puts the cursor back where it was, which matters in the form variant's modes that do not
    // reload when the number is set.
    if (qrySeriacao.BookmarkValid(marca)) qrySeriacao.GotoBookmark(marca);
    SetNumeroSerie(serie);
}

void TFrameEdicaoSeriacaoProduto::SetProduto(const std::string& Codigo) {
    FProduto = Codigo;
    // Runs the variant's own Atualizar, so the combo or the grid is refilled together with the
    // query. The flags and the mode in force at this moment decide what is shown.
    Atualizar();
}

void TFrameEdicaoSeriacaoProduto::SetDescricaoItem(const std::string& Descricao) {
    lblDescricaoItem->SetCaption(Descricao);
}

void TFrameEdicaoSeriacaoProduto::SetMostrarSemEstoque(bool Valor) {
    FMostrarSemEstoque = Valor;
    Atualizar();
}

// Works on the row the query stands on, so callers must locate it first. No current row means
// nothing available.
double TFrameEdicaoSeriacaoProduto::disponivelDaLinha() {
    if (!qrySeriacao.Active() || qrySeriacao.IsEmpty()) return 0;
    double d = qrySeriacao.FieldByName("QTD_DISPONIVEL")->AsFloat();
    // The row of the number first given gets FQtdOriginal added before conversion. With a balance
    // of 20, FQtdOriginal of 4 and a factor of 12, the result is 24 / 12 = 2.
    if (!FNumeroSerieOriginal.empty() && qrySeriacao.FieldByName("NUMERO_SERIE")->AsString() == FNumeroSerieOriginal)
        d += FQtdOriginal;
    // A factor of zero leaves the quantity unconverted and avoids the division.
    return FFatorUnidade != 0 ? d / FFatorUnidade : d;
}

// ---- Form variant ----

TFrameEdicaoSeriacaoProdutoForm::TFrameEdicaoSeriacaoProdutoForm(ui::TComponent* AOwner)
    : TFrameEdicaoSeriacaoProduto(AOwner) {
    SetName("FrameEdicaoSeriacaoProdutoForm");
    lblNumeroSerie = rotulo(this, this, "lblNumeroSerie", "Nº de Série", 0, 22);
    // This box and cbNumeroSerie sit on the same spot; aplicarModo shows the combo in mode 2 and
    // the box in the others.
    edNumeroSerie = campo(this, this, "edNumeroSerie", 0, 38, 180);
    edNumeroSerie->TabStop = false;
    cbNumeroSerie = ui::Place<ui::TComboBox>(this, this, "cbNumeroSerie", 0, 38, 180, 21);
    cbNumeroSerie->SetStyle(ui::csDropDownList);
    // Picking a number fills the details from its row through serieEscolhida, with no new query.
    cbNumeroSerie->OnChange = [this](ui::TObject*) { serieEscolhida(); };
    chkEmEstoque = ui::Place<ui::TCheckBox>(this, this, "chkEmEstoque", 190, 40, 90, 17, "Em estoque");
    chkEmEstoque->SetEnabled(false);
    lblDisponivel = rotulo(this, this, "lblDisponivel", "Disponível", 190, 22);
    edDisponivel = campo(this, this, "edDisponivel", 190, 38, 80);
    somenteLeitura(*edDisponivel, true);
    edDisponivel->TabStop = false;
    lblQuantidade = rotulo(this, this, "lblQuantidade", "Quantidade", 280, 22);
    edQuantidade = ui::Numero(ui::Place<ui::TEditNumero>(this, this, "edQuantidade", 280, 38, 80, 21), "Quantidade");
    // Each keystroke re-evaluates the check box, because whether a difference exists depends on
    // the quantity typed.
    edQuantidade->OnChange = [this](ui::TObject*) { habilitarFaltaSobra(); };
    lblPrevista = rotulo(this, this, "lblPrevista", "Prevista", 370, 22);
    edPrevista = campo(this, this, "edPrevista", 370, 38, 50);
    somenteLeitura(*edPrevista, true);
    edPrevista->TabStop = false;
    lblUnidade = rotulo(this, this, "lblUnidade", "Unidade", 426, 22);
    edUnidade = campo(this, this, "edUnidade", 426, 38, 44);
    somenteLeitura(*edUnidade, true);
    edUnidade->TabStop = false;
    chkInformarFaltaSobra = ui::Place<ui::TCheckBox>(this, this, "chkInformarFaltaSobra", 0, 64, 300, 17,
                                                     "Informar diferença como falta ou sobra");

    // The four groups share one place: a product is of one kind at most.
    const int yg = 88;
    gbDetalhes = ui::Place<ui::TGroupBox>(this, this, "gbDetalhes", 0, yg, 470, 64, "Detalhes");
    rotulo(this, gbDetalhes, "lblQtdLote", "Qtd. do Lote", 10, 16);
    edQtdLote = ui::Numero(ui::Place<ui::TEditNumero>(gbDetalhes, this, "edQtdLote", 10, 32, 100, 21), "Qtd. do Lote");
    rotulo(this, gbDetalhes, "lblDataFabricacao", "Fabricação", 120, 16);
    edDataFabricacao = ui::Place<TEdicaoData>(gbDetalhes, this, "edDataFabricacao", 120, 32, 90, 21);
    rotulo(this, gbDetalhes, "lblDataValidade", "Validade", 220, 16);
    edDataValidade = ui::Place<TEdicaoData>(gbDetalhes, this, "edDataValidade", 220, 32, 90, 21);

    gbArmamento = ui::Place<ui::TGroupBox>(this, this, "gbArmamento", 0, yg, 470, 64, "Armamento");
    rotulo(this, gbArmamento, "lblNumeroSerieCano", "Nº de Série do Cano", 10, 16);
    edNumeroSerieCano = campo(this, gbArmamento, "edNumeroSerieCano", 10, 32, 180);

    gbVeiculos = ui::Place<ui::TGroupBox>(this, this, "gbVeiculos", 0, yg, 470, 116, "Veículos");
    rotulo(this, gbVeiculos, "lblChassi", "Chassi", 10, 16);
    edChassi = campo(this, gbVeiculos, "edChassi", 10, 32, 150);
    rotulo(this, gbVeiculos, "lblMotor", "Nº Motor", 168, 16);
    edMotor = campo(this, gbVeiculos, "edMotor", 168, 32, 150);
    rotulo(this, gbVeiculos, "lblRENAVAM", "RENAVAM", 326, 16);
    edRENAVAM = campo(this, gbVeiculos, "edRENAVAM", 326, 32, 134);
    rotulo(this, gbVeiculos, "lblAnoFabricacao", "Ano Fab.", 10, 58);
    edAnoFabricacao = ano(this, gbVeiculos, "edAnoFabricacao", "Ano Fab.", 10, 74);
    rotulo(this, gbVeiculos, "lblAnoModelo", "Ano Mod.", 78, 58);
    edAnoModelo = ano(this, gbVeiculos, "edAnoModelo", "Ano Mod.", 78, 74);
    rotulo(this, gbVeiculos, "lblTipoPintura", "Tipo de Pintura", 146, 58);
    edTipoPintura = campo(this, gbVeiculos, "edTipoPintura", 146, 74, 90);
    rotulo(this, gbVeiculos, "lblRestricao", "Restrição", 244, 58);
    cbRestricao = ui::Place<ui::TComboBox>(gbVeiculos, this, "cbRestricao", 244, 74, 216, 21);
    cbRestricao->SetStyle(ui::csDropDownList);
    // Added in array order, so the combo's index can be used directly as an index into
    // CodigosRestricao.
    for (const char* r : Restricoes) cbRestricao->Items().Add(r);

    gbVacina = ui::Place<ui::TGroupBox>(this, this, "gbVacina", 0, yg, 470, 116, "Vacina");
    rotulo(this, gbVacina, "lblLaboratorio", "Laboratório", 10, 16);
    cbLaboratorio = ui::Place<ui::TComboBox>(gbVacina, this, "cbLaboratorio", 10, 32, 300, 21);
    rotulo(this, gbVacina, "lblPartida", "Partida", 318, 16);
    edPartida = campo(this, gbVacina, "edPartida", 318, 32, 142);
    rotulo(this, gbVacina, "lblFabricacao", "Fabricação", 10, 58);
    edFabricacao = ui::Place<ui::TMaskEdit>(gbVacina, this, "edFabricacao", 10, 74, 70, 21);
    // The middle part of the mask, 0, keeps the slash out of the text. The box therefore yields
    // six digits, the length that mesParaMascara and mascaraParaMes work with.
    edFabricacao->SetEditMask("99/9999;0;_");
    rotulo(this, gbVacina, "lblVencimento", "Vencimento", 88, 58);
    edVencimento = ui::Place<ui::TMaskEdit>(gbVacina, this, "edVencimento", 88, 74, 70, 21);
    edVencimento->SetEditMask("99/9999;0;_");
    SetBounds(0, 0, 470, yg + 118);

    // The starting state is set last because several of these setters end in aplicarModo, which
    // touches controls from all the groups. Calling them before every box exists would use
    // pointers not yet assigned.
    SetVeiculo(false);
    SetVacina(false);
    SetArmamento(false);
    SetDetalhesLote(false);
    SetInformarQuantidade(false);
    SetMostrarDisponivel(false);
    SetQtdPrevista(0);
    SetUnidade("");
    aplicarModo();
}

int TFrameEdicaoSeriacaoProdutoForm::GetAnoFabricacao() { return ui::ValorInteiro(*edAnoFabricacao); }
int TFrameEdicaoSeriacaoProdutoForm::GetAnoModelo() { return ui::ValorInteiro(*edAnoModelo); }
std::string TFrameEdicaoSeriacaoProdutoForm::GetChassi() { return edChassi->Text(); }
std::string TFrameEdicaoSeriacaoProdutoForm::GetMotor() { return edMotor->Text(); }

std::string TFrameEdicaoSeriacaoProdutoForm::GetNumeroSerie() {
    // In mode 2 the number comes from the combo, since the text box is hidden and may hold
    // something older. With nothing selected the result is empty, which the dialog's OK refuses.
    if (FModo == 2) return cbNumeroSerie->ItemIndex() >= 0 ? cbNumeroSerie->Items()[cbNumeroSerie->ItemIndex()] : "";
    return edNumeroSerie->Text();
}

std::string TFrameEdicaoSeriacaoProdutoForm::GetRENAVAM() { return edRENAVAM->Text(); }
std::string TFrameEdicaoSeriacaoProdutoForm::GetTipoPintura() { return edTipoPintura->Text(); }
bool TFrameEdicaoSeriacaoProdutoForm::GetEmEstoque() { return chkEmEstoque->Checked(); }

// Years show with four digits.
void TFrameEdicaoSeriacaoProdutoForm::SetAnoFabricacao(int Valor) {
    // Zero stands for no year and empties the box, so a null year in the table does not show as
    // "0000".
    edAnoFabricacao->SetText(Valor ? rtl::Format("%4.4d", {Valor}) : "");
}
void TFrameEdicaoSeriacaoProdutoForm::SetAnoModelo(int Valor) {
    edAnoModelo->SetText(Valor ? rtl::Format("%4.4d", {Valor}) : "");
}
void TFrameEdicaoSeriacaoProdutoForm::SetChassi(const std::string& Valor) { edChassi->SetText(Valor); }
void TFrameEdicaoSeriacaoProdutoForm::SetMotor(const std::string& Valor) { edMotor->SetText(Valor); }

void TFrameEdicaoSeriacaoProdutoForm::SetNumeroSerie(const std::string& Valor) {
    // Recorded before the reload below, so the query includes this number even when it is out of
    // stock.
    TFrameEdicaoSeriacaoProduto::SetNumeroSerie(Valor);
    if (FModo != 2) {
        edNumeroSerie->SetText(Valor);
        // Whether the box is locked depends on the number just recorded, so the mode is applied
        // again.
        aplicarModo();
        return;
    }
    Atualizar();
    const int i = cbNumeroSerie->Items().IndexOf(Valor);
    // A number that is not in the list leaves the details alone; they are filled just when a
    // matching row exists.
    if (i < 0) return;
    cbNumeroSerie->SetItemIndex(i);
    serieEscolhida();
}

void TFrameEdicaoSeriacaoProdutoForm::SetRENAVAM(const std::string& Valor) { edRENAVAM->SetText(Valor); }
void TFrameEdicaoSeriacaoProdutoForm::SetTipoPintura(const std::string& Valor) { edTipoPintura->SetText(Valor); }
void TFrameEdicaoSeriacaoProdutoForm::SetEmEstoque(bool Valor) {
    chkEmEstoque->SetChecked(Valor);
    aplicarModo();
}

// Mode 0 is for viewing, mode 1 opens the boxes for editing, and mode 2 chooses from the recorded
// numbers.
void TFrameEdicaoSeriacaoProdutoForm::SetModo(int Valor) {
    TFrameEdicaoSeriacaoProduto::SetModo(Valor);
    aplicarModo();
    // The combo needs its list as soon as it becomes visible. If the product has not been set yet,
    // this load runs with whatever FProduto holds and SetProduto repeats it.
    if (Valor == 2) Atualizar();
}

// The one place that turns the mode, kind flags and stock state into visible and enabled controls.
// Setters that change one of these call it, so a new rule belongs here rather than in a single
// setter.
void TFrameEdicaoSeriacaoProdutoForm::aplicarModo() {
    cbNumeroSerie->SetVisible(FModo == 2);
    edNumeroSerie->SetVisible(FModo != 2);
    // Mode 0 locks the number and mode 1 leaves it open. In any other mode it is locked when a
    // number was given and the stock box is unticked.
    const bool leitura =
        FModo == 0 || (!FNumeroSerieOriginal.empty() && !chkEmEstoque->Checked() && FModo != 1);
    somenteLeitura(*edNumeroSerie, leitura);
    AtualizarFaltaSobra();
    cbRestricao->SetEnabled(FModo == 1);
    // A group opens for typing in mode 1 and for its own kind of product. In mode 2 the groups
    // still show the details of the chosen row, but disabled.
    gbVacina->SetEnabled(FModo == 1 && FVacina);
    gbArmamento->SetEnabled(FModo == 1 && FArmamento);
    gbVeiculos->SetEnabled(FModo == 1 && FVeiculo);
    gbDetalhes->SetEnabled(FModo == 1 && FDetalhesLote);
}

int TFrameEdicaoSeriacaoProdutoForm::GetRestricao() {
    const int i = cbRestricao->ItemIndex();
    // No selection is reported as 0, the same code as the first entry. The last entry, at index 5,
    // gives 9.
    return i >= 0 ? CodigosRestricao[i] : 0;
}

void TFrameEdicaoSeriacaoProdutoForm::SetRestricao(int Valor) {
    // An unknown code stays at -1 and clears the combo: 9 selects index 5, while 7 selects nothing
    // and GetRestricao then answers 0.
    int indice = -1;
    for (int i = 0; i < 6; ++i)
        if (CodigosRestricao[i] == Valor) indice = i;
    cbRestricao->SetItemIndex(indice);
}

std::string TFrameEdicaoSeriacaoProdutoForm::GetFabricacao() { return mascaraParaMes(edFabricacao->Text()); }
std::string TFrameEdicaoSeriacaoProdutoForm::GetLaboratorio() { return cbLaboratorio->Text(); }
std::string TFrameEdicaoSeriacaoProdutoForm::GetPartida() { return edPartida->Text(); }
std::string TFrameEdicaoSeriacaoProdutoForm::GetVencimento() { return mascaraParaMes(edVencimento->Text()); }
void TFrameEdicaoSeriacaoProdutoForm::SetFabricacao(const std::string& Valor) { edFabricacao->SetText(mesParaMascara(Valor)); }
void TFrameEdicaoSeriacaoProdutoForm::SetLaboratorio(const std::string& Valor) { cbLaboratorio->SetText(Valor); }
void TFrameEdicaoSeriacaoProdutoForm::SetPartida(const std::string& Valor) { edPartida->SetText(Valor); }
void TFrameEdicaoSeriacaoProdutoForm::SetVencimento(const std::string& Valor) { edVencimento->SetText(mesParaMascara(Valor)); }

void TFrameEdicaoSeriacaoProdutoForm::SetVeiculo(bool Valor) {
    TFrameEdicaoSeriacaoProduto::SetVeiculo(Valor);
    gbVeiculos->SetVisible(Valor);
    aplicarModo();
}

void TFrameEdicaoSeriacaoProdutoForm::SetVacina(bool Valor) {
    TFrameEdicaoSeriacaoProduto::SetVacina(Valor);
    gbVacina->SetVisible(Valor);
    if (Valor) {
        // The laboratories already recorded, to choose from.
        cbLaboratorio->Items().Clear();
        // The names are read from the database the frame is using, so SetBancoDados has to come
        // before this call. Without a database the list stays empty.
        if (qrySeriacao.Database())
            ConsultarLinhas("select distinct LABORATORIO from SERIACAO where coalesce(LABORATORIO, '') <> '' order by 1",
                            nullptr, [this](db::TIBSQL& q) { cbLaboratorio->Items().Add(q.Fields(0)->AsString()); },
                            qrySeriacao.Database());
    }
    aplicarModo();
}

void TFrameEdicaoSeriacaoProdutoForm::SetArmamento(bool Valor) {
    TFrameEdicaoSeriacaoProduto::SetArmamento(Valor);
    gbArmamento->SetVisible(Valor);
    aplicarModo();
}

void TFrameEdicaoSeriacaoProdutoForm::SetDetalhesLote(bool Valor) {
    TFrameEdicaoSeriacaoProduto::SetDetalhesLote(Valor);
    gbDetalhes->SetVisible(Valor);
    aplicarModo();
}

std::string TFrameEdicaoSeriacaoProdutoForm::GetNumeroSerieCano() { return edNumeroSerieCano->Text(); }
double TFrameEdicaoSeriacaoProdutoForm::GetQtdLote() { return edQtdLote->Valor(); }
void TFrameEdicaoSeriacaoProdutoForm::SetNumeroSerieCano(const std::string& Valor) { edNumeroSerieCano->SetText(Valor); }
void TFrameEdicaoSeriacaoProdutoForm::SetQtdLote(double Quantidade) { edQtdLote->SetText(rtl::FormatFloat("0.000", Quantidade)); }
rtl::TDateTime TFrameEdicaoSeriacaoProdutoForm::GetDataFabricacao() { return edDataFabricacao->Data(); }
rtl::TDateTime TFrameEdicaoSeriacaoProdutoForm::GetDataValidade() { return edDataValidade->Data(); }
void TFrameEdicaoSeriacaoProdutoForm::SetDataFabricacao(rtl::TDateTime Valor) { edDataFabricacao->SetData(Valor); }
void TFrameEdicaoSeriacaoProdutoForm::SetDataValidade(rtl::TDateTime Valor) { edDataValidade->SetData(Valor); }
// Answers from the stored number rather than from the box, whose text is rounded to six decimals.
double TFrameEdicaoSeriacaoProdutoForm::GetQtdDisponivel() { return FDisponivel; }
double TFrameEdicaoSeriacaoProdutoForm::GetQtdMovimento() { return edQuantidade->Valor(); }

void TFrameEdicaoSeriacaoProdutoForm::SetQtdDisponivel(double Quantidade) {
    FDisponivel = Quantidade;
    edDisponivel->SetText(numeroSeis(Quantidade));
}

void TFrameEdicaoSeriacaoProdutoForm::SetQtdMovimento(double Quantidade) { edQuantidade->SetText(numeroSeis(Quantidade)); }

void TFrameEdicaoSeriacaoProdutoForm::SetInformarQuantidade(bool Valor) {
    TFrameEdicaoSeriacaoProduto::SetInformarQuantidade(Valor);
    edQuantidade->SetVisible(Valor);
    lblQuantidade->SetVisible(Valor && FModo == 1);
}

void TFrameEdicaoSeriacaoProdutoForm::SetMostrarDisponivel(bool Valor) {
    TFrameEdicaoSeriacaoProduto::SetMostrarDisponivel(Valor);
    // The available quantity and the stock check box overlap on screen, so showing one hides the
    // other.
    edDisponivel->SetVisible(Valor);
    lblDisponivel->SetVisible(Valor);
    chkEmEstoque->SetVisible(!Valor);
}

void TFrameEdicaoSeriacaoProdutoForm::SetQtdPrevista(double Quantidade) {
    TFrameEdicaoSeriacaoProduto::SetQtdPrevista(Quantidade);
    edPrevista->SetText(numeroSeis(Quantidade));
    // A forecast of 1 or less is not displayed, although Validar still applies any forecast above
    // zero.
    edPrevista->SetVisible(Quantidade > 1);
    lblPrevista->SetVisible(Quantidade > 1);
}

void TFrameEdicaoSeriacaoProdutoForm::SetUnidade(const std::string& Valor) {
    TFrameEdicaoSeriacaoProduto::SetUnidade(Valor);
    edUnidade->SetText(Valor);
    edUnidade->SetVisible(!Valor.empty());
    lblUnidade->SetVisible(!Valor.empty());
}

bool TFrameEdicaoSeriacaoProdutoForm::GetInformarFaltaSobra() { return chkInformarFaltaSobra->Checked(); }

void TFrameEdicaoSeriacaoProdutoForm::AtualizarFaltaSobra() {
    // A shortage or surplus can be declared just when choosing a number against a forecast; in the
    // other modes the box has no use.
    chkInformarFaltaSobra->SetVisible(FModo == 2 && FQtdPrevista > 0);
    habilitarFaltaSobra();
}

void TFrameEdicaoSeriacaoProdutoForm::habilitarFaltaSobra() {
    // While typing: what cannot be read yet enables nothing.
    double q = 0;
    // Enabled only for a real difference: with 10 forecast, typing 10 disables it and typing 8
    // enables it.
    chkInformarFaltaSobra->SetEnabled(FQtdPrevista > 0 && edQuantidade->Ler(q) && q != FQtdPrevista);
}

void TFrameEdicaoSeriacaoProdutoForm::Atualizar() {
    TFrameEdicaoSeriacaoProduto::Atualizar();
    // The selection is remembered by its text because the reload can shift positions. If the
    // number is no longer listed, IndexOf gives -1 and the combo ends up with nothing selected.
    const std::string atual = cbNumeroSerie->ItemIndex() >= 0 ? cbNumeroSerie->Items()[cbNumeroSerie->ItemIndex()] : "";
    cbNumeroSerie->Items().Clear();
    if (!qrySeriacao.Active()) return;
    // Adds the numbers in the query's order, so the lots that expire first also head the combo.
    for (qrySeriacao.First(); !qrySeriacao.Eof(); qrySeriacao.Next())
        cbNumeroSerie->Items().Add(qrySeriacao.FieldByName("NUMERO_SERIE")->AsString());
    qrySeriacao.First();
    cbNumeroSerie->SetItemIndex(cbNumeroSerie->Items().IndexOf(atual));
}

// Moves the query to the chosen number and copies that row into the boxes. When nothing is chosen
// or no row matches, it returns before changing any box.
void TFrameEdicaoSeriacaoProdutoForm::serieEscolhida() {
    const std::string serie = GetNumeroSerie();
    if (serie.empty() || !qrySeriacao.Active() || !qrySeriacao.Locate("NUMERO_SERIE", rtl::Variant(serie))) return;
    db::TDataSet& q = qrySeriacao;
    auto t = [&](const char* c) { return q.FieldByName(c)->AsString(); };
    SetChassi(t("CHASSI"));
    SetMotor(t("MOTOR"));
    SetRENAVAM(t("RENAVAM"));
    SetAnoFabricacao(q.FieldByName("ANO_FABRICACAO")->AsInteger());
    SetAnoModelo(q.FieldByName("ANO_MODELO")->AsInteger());
    SetTipoPintura(t("TIPO_PINTURA"));
    SetRestricao(q.FieldByName("RESTRICAO")->AsInteger());
    SetLaboratorio(t("LABORATORIO"));
    SetPartida(t("NUMERO_LOTE"));
    // The table holds the month as year then month; the setter turns it round for the mask.
    SetFabricacao(t("FABRICACAO"));
    SetVencimento(t("VENCIMENTO"));
    SetNumeroSerieCano(t("NUMERO_SERIE_CANO"));
    SetQtdLote(q.FieldByName("QTD_LOTE")->AsFloat());
    // A null date goes in as 0, the same value the grid variant returns for a missing date.
    SetDataFabricacao(q.FieldByName("DATA_FABRICACAO")->IsNull() ? 0 : q.FieldByName("DATA_FABRICACAO")->AsDateTime());
    SetDataValidade(q.FieldByName("DATA_VALIDADE")->IsNull() ? 0 : q.FieldByName("DATA_VALIDADE")->AsDateTime());
    // Ticked directly instead of through SetEmEstoque, so filling the details does not run
    // aplicarModo.
    chkEmEstoque->SetChecked(q.FieldByName("EM_ESTOQUE")->AsInteger() == 1);
    // Has to come after Locate, because disponivelDaLinha reads the row the query stands on. The
    // value stored is already converted by the unit factor.
    SetQtdDisponivel(disponivelDaLinha());
}

void TFrameEdicaoSeriacaoProdutoForm::Validar() {
    try {
        TFrameEdicaoSeriacaoProduto::Validar();
    } catch (...) {
        // A refused quantity takes the user back to its box, and the same exception continues to
        // the caller, which keeps the dialog open.
        if (edQuantidade->CanFocus()) edQuantidade->SetFocus();
        throw;
    }
    // A vehicle's years that are no number are refused before the dialog
    // closes, naming the box, never taken as none.
    if (!gbVeiculos->Visible()) return;
    for (ui::TEditNumero* e : {edAnoFabricacao, edAnoModelo}) {
        // The value is thrown away: the conversion is done for its exception, which is passed on
        // after the box at fault gets the focus.
        try {
            (void)ui::ValorInteiro(*e);
        } catch (const rtl::EConvertError&) {
            if (e->CanFocus()) e->SetFocus();
            throw;
        }
    }
}

// A new factor rescales the availability shown.
void TFrameEdicaoSeriacaoProdutoForm::SetFatorUnidade(double Fator) {
    // The old factor must be read before the base overwrites it. An availability of 24 under
    // factor 1 becomes 24 * 1 / 12 = 2 under factor 12; a new factor of zero leaves the figure
    // shown as it is.
    const double antes = FFatorUnidade;
    TFrameEdicaoSeriacaoProduto::SetFatorUnidade(Fator);
    if (Fator != 0 && antes != Fator) SetQtdDisponivel(FDisponivel * antes / Fator);
}

void TFrameEdicaoSeriacaoProdutoForm::SetFocus() {
    // Goes to the first control that can take it: the number's box, then the combo, and for a
    // vehicle the chassis. If none can, the focus stays where it is.
    if (edNumeroSerie->Visible() && edNumeroSerie->Enabled() && edNumeroSerie->CanFocus()) edNumeroSerie->SetFocus();
    else if (cbNumeroSerie->Visible() && cbNumeroSerie->Enabled() && cbNumeroSerie->CanFocus()) cbNumeroSerie->SetFocus();
    else if (FVeiculo && edChassi->CanFocus()) edChassi->SetFocus();
}

// ---- Grid variant ----

TFrameEdicaoSeriacaoProdutoGrade::TFrameEdicaoSeriacaoProdutoGrade(ui::TComponent* AOwner)
    : TFrameEdicaoSeriacaoProduto(AOwner) {
    SetName("FrameEdicaoSeriacaoProdutoGrade");
    SetBounds(0, 0, 560, 260);
    grdSeriacao = ui::Place<ui::TDBGrid>(this, this, "grdSeriacao", 0, 20, 560, 240);
    grdSeriacao->SetReadOnly(true);
    // Selects whole rows and edits no cell, since the row under the cursor is the choice itself:
    // the getters read the same query row that the grid highlights.
    grdSeriacao->SetOptions((grdSeriacao->Options() & ~ui::dgEditing) | ui::dgRowSelect);
    grdSeriacao->SetDataSource(&dsSeriacao);
}

// With no current row it returns an empty text, so the text getters answer empty and the numeric
// ones fall back to 0 instead of failing.
std::string TFrameEdicaoSeriacaoProdutoGrade::texto(const char* c) {
    return qrySeriacao.Active() && !qrySeriacao.IsEmpty() ? qrySeriacao.FieldByName(c)->AsString() : std::string();
}

namespace {
// Shared by the setters that have nothing to write to: the grid's values belong to the query's
// row. A caller working through the base type must therefore expect an exception from them in this
// variant.
[[noreturn]] void recusar() { throw rtl::Exception(MsgAtribuicaoNaoPermitida); }
}  // namespace

int TFrameEdicaoSeriacaoProdutoGrade::GetAnoFabricacao() { return rtl::StrToIntDef(texto("ANO_FABRICACAO"), 0); }
int TFrameEdicaoSeriacaoProdutoGrade::GetAnoModelo() { return rtl::StrToIntDef(texto("ANO_MODELO"), 0); }
std::string TFrameEdicaoSeriacaoProdutoGrade::GetChassi() { return texto("CHASSI"); }
std::string TFrameEdicaoSeriacaoProdutoGrade::GetMotor() { return texto("MOTOR"); }
std::string TFrameEdicaoSeriacaoProdutoGrade::GetNumeroSerie() { return texto("NUMERO_SERIE"); }
std::string TFrameEdicaoSeriacaoProdutoGrade::GetRENAVAM() { return texto("RENAVAM"); }
std::string TFrameEdicaoSeriacaoProdutoGrade::GetTipoPintura() { return texto("TIPO_PINTURA"); }
// Compares the stored value, not the "Sim" or "Não" shown in the cell, because the field's display
// handler does not change AsString.
bool TFrameEdicaoSeriacaoProdutoGrade::GetEmEstoque() { return texto("EM_ESTOQUE") == "1"; }
void TFrameEdicaoSeriacaoProdutoGrade::SetAnoFabricacao(int) { recusar(); }
void TFrameEdicaoSeriacaoProdutoGrade::SetAnoModelo(int) { recusar(); }
void TFrameEdicaoSeriacaoProdutoGrade::SetChassi(const std::string&) { recusar(); }
void TFrameEdicaoSeriacaoProdutoGrade::SetMotor(const std::string&) { recusar(); }

void TFrameEdicaoSeriacaoProdutoGrade::SetNumeroSerie(const std::string& Valor) {
    TFrameEdicaoSeriacaoProduto::SetNumeroSerie(Valor);
    // Loads again after the number is recorded, so its row is present even without stock, and then
    // moves the cursor onto it. That cursor position is what GetNumeroSerie returns.
    Atualizar();
    if (qrySeriacao.Active()) qrySeriacao.Locate("NUMERO_SERIE", rtl::Variant(Valor));
}

void TFrameEdicaoSeriacaoProdutoGrade::SetRENAVAM(const std::string&) { recusar(); }
void TFrameEdicaoSeriacaoProdutoGrade::SetTipoPintura(const std::string&) { recusar(); }
void TFrameEdicaoSeriacaoProdutoGrade::SetEmEstoque(bool) { recusar(); }
int TFrameEdicaoSeriacaoProdutoGrade::GetRestricao() { return rtl::StrToIntDef(texto("RESTRICAO"), 0); }
void TFrameEdicaoSeriacaoProdutoGrade::SetRestricao(int) { recusar(); }
// Goes out as year then month, the same order that the form variant gives after undoing its mask.
std::string TFrameEdicaoSeriacaoProdutoGrade::GetFabricacao() { return rtl::Trim(texto("FABRICACAO")); }
std::string TFrameEdicaoSeriacaoProdutoGrade::GetLaboratorio() { return texto("LABORATORIO"); }
std::string TFrameEdicaoSeriacaoProdutoGrade::GetPartida() { return texto("NUMERO_LOTE"); }
std::string TFrameEdicaoSeriacaoProdutoGrade::GetVencimento() { return rtl::Trim(texto("VENCIMENTO")); }
void TFrameEdicaoSeriacaoProdutoGrade::SetFabricacao(const std::string&) { recusar(); }
void TFrameEdicaoSeriacaoProdutoGrade::SetLaboratorio(const std::string&) { recusar(); }
void TFrameEdicaoSeriacaoProdutoGrade::SetPartida(const std::string&) { recusar(); }
void TFrameEdicaoSeriacaoProdutoGrade::SetVencimento(const std::string&) { recusar(); }
std::string TFrameEdicaoSeriacaoProdutoGrade::GetNumeroSerieCano() { return texto("NUMERO_SERIE_CANO"); }
double TFrameEdicaoSeriacaoProdutoGrade::GetQtdLote() { return rtl::StrToFloatDef(texto("QTD_LOTE"), 0); }
void TFrameEdicaoSeriacaoProdutoGrade::SetNumeroSerieCano(const std::string&) { recusar(); }
void TFrameEdicaoSeriacaoProdutoGrade::SetQtdLote(double) { recusar(); }

// Both a missing row and a null date give 0, so callers see the same convention as in the form
// variant.
rtl::TDateTime TFrameEdicaoSeriacaoProdutoGrade::GetDataFabricacao() {
    return qrySeriacao.Active() && !qrySeriacao.IsEmpty() && !qrySeriacao.FieldByName("DATA_FABRICACAO")->IsNull()
               ? qrySeriacao.FieldByName("DATA_FABRICACAO")->AsDateTime()
               : 0;
}
rtl::TDateTime TFrameEdicaoSeriacaoProdutoGrade::GetDataValidade() {
    return qrySeriacao.Active() && !qrySeriacao.IsEmpty() && !qrySeriacao.FieldByName("DATA_VALIDADE")->IsNull()
               ? qrySeriacao.FieldByName("DATA_VALIDADE")->AsDateTime()
               : 0;
}
void TFrameEdicaoSeriacaoProdutoGrade::SetDataFabricacao(rtl::TDateTime) { recusar(); }
void TFrameEdicaoSeriacaoProdutoGrade::SetDataValidade(rtl::TDateTime) { recusar(); }
// Computed again at each call from the current row, so it follows the cursor without any event.
double TFrameEdicaoSeriacaoProdutoGrade::GetQtdDisponivel() { return disponivelDaLinha(); }
// There is no quantity box here. Zero cannot exceed a positive forecast, so that check in Validar
// passes.
double TFrameEdicaoSeriacaoProdutoGrade::GetQtdMovimento() { return 0; }
void TFrameEdicaoSeriacaoProdutoGrade::SetQtdDisponivel(double) { recusar(); }
void TFrameEdicaoSeriacaoProdutoGrade::SetQtdMovimento(double) { recusar(); }

void TFrameEdicaoSeriacaoProdutoGrade::Atualizar() {
    TFrameEdicaoSeriacaoProduto::Atualizar();
    // The columns are rebuilt on every load because the kind flags are merely stored by the base
    // setters. Changing a flag has no effect on the grid until the next Atualizar.
    grdSeriacao->Columns().Clear();
    std::vector<TColunaGradeProduto> c = {{"NUMERO_SERIE", "Número de série", 120}};
    if (FVeiculo)
        c.insert(c.end(), {{"CHASSI", "Número do chassi", 130}, {"MOTOR", "Número do motor", 120},
                           {"RENAVAM", "RENAVAM", 90}, {"ANO_FABRICACAO", "Ano Fab.", 60},
                           {"ANO_MODELO", "Ano Mod.", 60}, {"TIPO_PINTURA", "Pintura", 60},
                           {"RESTRICAO", "Restrição", 60}});
    if (FVacina)
        c.insert(c.end(), {{"LABORATORIO", "Laboratório", 110}, {"NUMERO_LOTE", "Número do lote", 90},
                           {"FABRICACAO", "Fabricação", 70}, {"VENCIMENTO", "Vencimento", 70}});
    if (FArmamento) c.push_back({"NUMERO_SERIE_CANO", "Número de série do cano", 150});
    if (FDetalhesLote)
        c.insert(c.end(), {{"QTD_LOTE", "Qtd. do lote", 80}, {"DATA_FABRICACAO", "Fabricação", 80},
                           {"DATA_VALIDADE", "Validade", 80}});
    // The last column is one of two, as in the form: either the available quantity or the plain
    // stock mark.
    if (FMostrarDisponivel) c.push_back({"QTD_DISPONIVEL", "Disponível", 80});
    else c.push_back({"EM_ESTOQUE", "Em estoque", 70});
    for (const TColunaGradeProduto& col : c) {
        ui::TColumn* k = grdSeriacao->Columns().Add();
        k->SetFieldName(col.Campo);
        k->Title.Caption = col.Titulo;
        k->SetWidth(col.Largura);
    }
    // Formats hang on the query's field objects, so they are applied after each opening and
    // skipped when nothing was opened. The columns above are still created.
    if (!qrySeriacao.Active()) return;
    if (db::TField* f = qrySeriacao.FindField("QTD_DISPONIVEL")) f->DisplayFormat = ",0.###";
    if (db::TField* f = qrySeriacao.FindField("QTD_LOTE")) f->DisplayFormat = ",0.###";
    // Changes just what the cell displays: null is blank, 1 is "Sim" and other values are "Não".
    if (db::TField* f = qrySeriacao.FindField("EM_ESTOQUE"))
        f->OnGetText = [](db::TField& campo, std::string& texto, bool) {
            texto = campo.IsNull() ? "" : campo.AsInteger() == 1 ? "Sim" : "Não";
        };
}

void TFrameEdicaoSeriacaoProdutoGrade::SetFocus() {
    if (grdSeriacao->CanFocus()) grdSeriacao->SetFocus();
}

// ---- Dialog ----

TdlgSeriacaoProduto::TdlgSeriacaoProduto(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("dlgSeriacaoProduto");
    SetCaption("Seriação");
    // OK closes only once the serial passed its checks.
    btnOk->ModalResult = ui::mrNone;
    btnOk->OnClick = [this](ui::TObject*) { btnOkClick(); };
    OnShow = [this](ui::TObject*) { FormShow(); };
    // Builds the form variant at once, so FrameSeriacao can be used even if the caller does not
    // choose a mode.
    SetModo(0);
}

void TdlgSeriacaoProduto::SetModo(int Modo) {
    // The former frame is destroyed with everything set on it, so the mode must be chosen before
    // the frame is configured, and a reference taken earlier must not be used again. This mode
    // picks the variant and is not the frame's own FModo: 1 is the grid, any other value the form.
    if (FrameSeriacao) ui::Free(FrameSeriacao);
    if (Modo == 1) FrameSeriacao = new TFrameEdicaoSeriacaoProdutoGrade(this);
    else FrameSeriacao = new TFrameEdicaoSeriacaoProdutoForm(this);
    // The frame of the mode chosen, at its own size: its class decides it, not a name.
    FrameSeriacao->SetParent(pnlDialog);
    FrameSeriacao->SetBounds(14, 16, FrameSeriacao->Width(), FrameSeriacao->Height());
    // The window takes the frame's size, with the panel's margins and the
    // button row under it.
    const int largura = FrameSeriacao->Width() + 28, altura = FrameSeriacao->Height() + 30;
    // Works with differences from the panel's present size, so the space around the panel is kept.
    // They can be negative, which shrinks the window when a smaller frame replaces a larger one.
    const int dx = largura - pnlDialog->Width(), dy = altura - pnlDialog->Height();
    SetClientWidth(ClientWidth() + dx);
    SetClientHeight(ClientHeight() + dy);
}

void TdlgSeriacaoProduto::FormShow() {
    // The focus waits for this event because a control cannot receive it while its window is
    // hidden.
    if (FrameSeriacao) FrameSeriacao->SetFocus();
}

void TdlgSeriacaoProduto::btnOkClick() {
    // Blanks alone count as no number. This comes before the quantity checks, which make sense
    // only for a number already chosen.
    if (rtl::Trim(FrameSeriacao->GetNumeroSerie()).empty()) {
        FrameSeriacao->SetFocus();
        throw rtl::Exception(MsgInformeNumeroSerie);
    }
    // An exception here leaves the method before the modal result is set, so the window stays open
    // with what was typed.
    FrameSeriacao->Validar();
    SetModalResult(ui::mrOk);
}

TProdutoSeriado LerProdutoSeriado(const std::string& Produto, db::TIBDatabase* BancoDados) {
    // Stays with its initial values when the product is not found, since the row handler below
    // then does not run.
    TProdutoSeriado p;
    ConsultarLinhas(
        "select coalesce(P.SERIACAO, 0), coalesce(P.VACINA, 0),\n"
        " iif(exists(select 1 from PRODUTO_VEICULO V where V.CODIGO = P.CODIGO), 1, 0),\n"
        " iif(exists(select 1 from PRODUTO_ARMAMENTO A where A.CODIGO = P.CODIGO), 1, 0)\n"
        "from PRODUTOS P where P.CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(Produto); },
        [&](db::TIBSQL& q) {
            // Fields are read by position, so their order must follow the select list. A null
            // SERIACAO or VACINA arrives as 0, and exists yields a single row however many vehicle
            // or weapon records there are.
            p.Seriacao = q.Fields(0)->AsInteger() == 1;
            p.Vacina = q.Fields(1)->AsInteger() == 1;
            p.Veiculo = q.Fields(2)->AsInteger() == 1;
            p.Armamento = q.Fields(3)->AsInteger() == 1;
        },
        BancoDados);
    return p;
}

// Returns true only after OK. False covers both a product without serial control, for which no
// window opens, and a cancelled dialog; in either case NumeroSerie keeps its value.
bool SolicitarSeriacao(const TPedidoSeriacao& Pedido, std::string& NumeroSerie) {
    const TProdutoSeriado p = LerProdutoSeriado(Pedido.Produto, Pedido.BancoDados);
    if (!p.Seriacao) return false;
    // Created without an owner, so this function must free it on every way out, including when an
    // exception passes through.
    auto* dlg = ui::New<TdlgSeriacaoProduto>(nullptr);
    bool ok = false;
    try {
        dlg->SetModo(Pedido.Visualizacao == 1 ? 1 : 0);
        // Taken after SetModo, which replaces the frame; a reference from before it would point to
        // a destroyed object.
        TFrameEdicaoSeriacaoProduto& f = *dlg->FrameSeriacao;
        // Comes before SetVacina, which reads the laboratories, and before SetProduto, which reads
        // the rows; both use the frame's current database.
        if (Pedido.BancoDados) f.SetBancoDados(Pedido.BancoDados);
        f.SetVeiculo(p.Veiculo);
        f.SetVacina(p.Vacina);
        f.SetArmamento(p.Armamento);
        // The lot details serve products that are none of the three special kinds, so their group
        // does not cover another in the shared place.
        f.SetDetalhesLote(!p.Veiculo && !p.Vacina && !p.Armamento);
        f.SetModo(2);
        // Set before the product because the grid decides between its last two columns while
        // loading.
        f.SetMostrarDisponivel(Pedido.MostrarDisponivel);
        f.SetProduto(Pedido.Produto);
        // Needs the rows that SetProduto has just loaded. A number that came with the request
        // takes precedence over the automatic choice.
        if (Pedido.SelecionarPrimeiro && Pedido.NumeroSerie.empty()) f.SelecionarPrimeiro();
        else f.SetNumeroSerie(Pedido.NumeroSerie);
        f.SetDescricaoItem(Pedido.Descricao);
        if (dlg->ShowModal() == ui::mrOk) {
            // Read while the dialog still exists, since the frame and its controls are destroyed
            // with it.
            NumeroSerie = f.GetNumeroSerie();
            ok = true;
        }
    } catch (...) {
        ui::Free(dlg);
        throw;
    }
    ui::Free(dlg);
    return ok;
}

}  // namespace quarv
