/*
 * Looks up a bank's name while its number is typed. The number edit is the single source: its
 * change handler refreshes the name and the owner's variable, and the search and Limpar only alter
 * the edit and leave the rest to that handler.
 */
#include "business/reports/filtroBanco.h"

#include <tuple>

#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/UnitPesquisar.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

TframeFiltroBanco::TframeFiltroBanco(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("frameFiltroBanco");
    SetBounds(0, 0, 330, 22);
    lblBanco = ui::Place<ui::TLabel>(this, this, "lblBanco", 0, 4, 44, 13, "Banco:");
    edNumBanco = ui::Place<ui::TEdit>(this, this, "edNumBanco", 48, 0, 40, 21);
    edNumBanco->SetMaxLength(3);
    edNomeBanco = ui::Place<ui::TEdit>(this, this, "edNomeBanco", 92, 0, 210, 21);
    edNomeBanco->SetReadOnly(true);
    // The name is only a display, so the Tab key passes over it.
    edNomeBanco->TabStop = false;
    edNomeBanco->SetColor(ui::clBtnFace);
    btnPesqBanco = ui::Place<ui::TSpeedButton>(this, this, "btnPesqBanco", 306, 0, 23, 22, "");
    btnPesqBanco->Flat = true;
    ui::LoadStockGlyph(btnPesqBanco->Glyph(), "search");
    btnPesqBanco->SetHint("Pesquisar bancos");
    btnPesqBanco->ShowHint = true;
    btnPesqBanco->OnClick = [this](ui::TObject*) { btnPesqBancoClick(); };
    edNumBanco->OnChange = [this](ui::TObject*) { edNumBancoChange(); };
}

// Runs at every change: typing 001 looks up 0, 00 and 001 in turn. The name starts empty, so an
// unknown or deleted number blanks the previous bank's name.
void TframeFiltroBanco::edNumBancoChange() {
    std::string nome;
    const std::string numero = edNumBanco->Text();
    // An empty edit needs no query and goes straight to clearing the name.
    if (!numero.empty()) {
        db::TIBDatabase* bd = GetBancoDados();
        db::TIBTransaction tr(bd);
        db::TIBSQL q(bd, &tr);
        db::TTransactionGuard leitura(tr);
        q.SQL().SetText("select NOME from BANCOS where NUMBANCO = :NUMBANCO");
        q.ParamByName("NUMBANCO")->SetAsString(numero);
        q.ExecQuery();
        if (!q.Eof()) nome = q.Fields(0)->AsString();
        q.Close();
        leitura.Commit();
    }
    edNomeBanco->SetText(nome);
    // The typed text is stored whether or not a bank was found, so the owner cannot take it for a
    // registered number. A null Banco is allowed and skips this.
    if (Banco) *Banco = numero;
}

void TframeFiltroBanco::btnPesqBancoClick() {
    db::TIBDatabase* bd = GetBancoDados();
    db::TIBTransaction tr(bd);
    db::TIBQuery consulta(bd, &tr);
    AdicionarCampo(consulta, "NUMBANCO", db::TFieldType::ftFixedChar, 3, "Nº do Banco");
    AdicionarCampo(consulta, "NOME", db::TFieldType::ftString, 30, "Nome do Banco");
    // A false result leaves the edit as it was.
    if (!PesquisarSelecao(consulta, tr, "select NUMBANCO, NOME from BANCOS", false, {}, "Bancos", "", "Bancos"))
        return;
    if (!consulta.Active()) consulta.Open();
    // Only the number is written; name and variable follow through edNumBancoChange.
    if (!consulta.IsEmpty()) edNumBanco->SetText(consulta.FieldByName("NUMBANCO")->AsString());
}

// Relies on the change handler to blank the name and the owner's variable.
void TframeFiltroBanco::Limpar() { edNumBanco->Clear(); }

}  // namespace quarv
