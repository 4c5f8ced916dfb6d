/*
 * Looks up one bank account and keeps the number box, the bank name and CodigoConta in step.
 * Typing, SetConta, Limpar and the search button all work by changing the number box, whose change
 * event finds the code and the bank and then calls OnAlterar. ConsultarConta does the reading for
 * all of them, either with a bound filter or through a modal search window. A separate function
 * fills a combo with the wallets of an account.
 */
#include "business/finance/filtroConta.h"

#include "business/finance/ContasDados.h"
#include "common/FuncoesSQL.h"
#include "common/UnitDados.h"
#include "framework/UnitPesquisar.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {
// The left join keeps an account whose bank is not registered; its NOME then reads as empty.
// Accounts without a number are left out, as the frame identifies an account by its number.
const char* const kSelect =
    "select CT.CODIGO, CT.NUMERO, CT.NUMBANCO, CT.AGENCIA, CT.CONTATO, CT.TELEFONE, BA.NOME, CT.SITUACAO\n"
    "from CONTAS CT\nleft join BANCOS BA on (BA.NUMBANCO = CT.NUMBANCO)\nwhere coalesce(CT.NUMERO, '') <> ''";
}

TframeFiltroConta::TframeFiltroConta(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("frameFiltroConta");
    SetBounds(0, 0, 330, 24);
    lbConta = ui::Place<ui::TLabel>(this, this, "lbConta", 0, 4, 40, 13, "Conta:");
    edNumConta = ui::Place<ui::TEdit>(this, this, "edNumConta", 42, 0, 90, 21);
    edNumConta->OnChange = [this](ui::TObject*) { edNumContaChange(); };
    edNumConta->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F5) btnPesqContaClick();
    };
    btnPesqConta = ui::Place<ui::TSpeedButton>(this, this, "btnPesqConta", 134, 0, 23, 21, "...");
    btnPesqConta->SetHint("Pesquisar Conta");
    btnPesqConta->OnClick = [this](ui::TObject*) { btnPesqContaClick(); };
    edNomeBanco = ui::Place<ui::TEdit>(this, this, "edNomeBanco", 160, 0, 170, 21);
    edNomeBanco->SetReadOnly(true);
}

void TframeFiltroConta::Habilitar(bool v) {
    SetEnabled(v);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lbConta, edNumConta, edNomeBanco, btnPesqConta})
        c->SetEnabled(v);
}

// With a filter column, the base select is narrowed and run directly. Without one, the search
// window supplies the select instead, and Valor is ignored. Both ways end in the same query below,
// from which only the first row is read.
std::string TframeFiltroConta::ConsultarConta(const std::string& Campo, const std::string& CampoFiltro,
                                              const std::string& Valor) {
    std::string sql = kSelect;
    if (!MostrarSituacao) AdicionarCondicao(sql, ccAnd, "CT.SITUACAO = 1");
    // Code 99999 is the cash account, left out unless the owner asks for it.
    if (!IncluirContaCaixa) AdicionarCondicao(sql, ccAnd, "CT.CODIGO <> 99999");
    // The value is bound, never written into the text; only the two filter
    // columns this frame uses are accepted.
    if (!CampoFiltro.empty()) {
        // The column name is joined into the SQL text, as a column cannot be a parameter, so
        // anything but these two names gives an empty result.
        if (CampoFiltro != "CT.CODIGO" && CampoFiltro != "CT.NUMERO") return {};
        AdicionarCondicao(sql, ccAnd, CampoFiltro + " = :VALOR_FILTRO");
    }
    db::TIBDatabase* bd = BancoDados ? BancoDados : (DMDados ? &DMDados->BDDados : nullptr);
    if (!bd) return {};
    if (CampoFiltro.empty()) {
        // The search window over the accounts register's fields, with the
        // frame's options; the chosen row comes back as a condition.
        auto* contas = ui::New<TDMContas>(this, bd, 1);
        TFormPesquisar* janela = nullptr;
        bool escolhida = false;
        try {
            contas->SetModoInterno(true);
            contas->SetIncluirContaCaixa(IncluirContaCaixa);
            contas->SetMostrarInativos(MostrarSituacao);
            contas->SetMostrarSaldos(false);
            contas->TabelaPrincipal.FieldByName("SITUACAO")->Visible = MostrarSituacao;
            // Replaces the select built above. The window also receives the address of sql and
            // leaves there the select for the chosen row, which is run after the window is gone.
            sql = contas->GetSQLPrincipal();
            janela = ui::New<TFormPesquisar>(this, NomeBaseDados(), bd);
            janela->Configurar(&contas->TabelaPrincipal, sql, false, "", false, contas->FCamposDestacados,
                               contas->FTamanhosPesquisa, contas->FRegistrosDestacados, &sql, "frameFiltroConta");
            janela->SetCaption("Contas em " + Text());
            escolhida = janela->ShowModal() == ui::mrOk;
        } catch (...) {
            ui::Free(janela);
            ui::Free(contas);
            throw;
        }
        // The window goes first because it was configured with a table and field lists that belong
        // to contas.
        ui::Free(janela);
        ui::Free(contas);
        if (!escolhida) return {};
    }
    auto tr = NovaTransacao(bd);
    db::TTransactionGuard leitura(*tr);
    db::TIBSQL q(bd, tr.get());
    q.SQL().SetText(sql);
    if (!CampoFiltro.empty()) {
        // The code is bound as an integer; text that does not start with a number becomes 0.
        if (CampoFiltro == "CT.CODIGO") q.ParamByName("VALOR_FILTRO")->SetAsInteger(std::atoi(Valor.c_str()));
        else if (rtl::Length(Valor) <= 10) q.ParamByName("VALOR_FILTRO")->SetAsString(Valor);
        else {
            // A number of more than 10 characters is taken as not found without running the query;
            // the transaction is still ended first.
            leitura.Commit();
            return {};
        }
    }
    q.ExecQuery();
    std::string r = q.Eof() ? std::string() : q.FieldByName(Campo.empty() ? "CODIGO" : Campo)->AsString();
    q.Close();
    leitura.Commit();
    return r;
}

// Setting the text is what fills the bank name, through edNumContaChange, which also derives
// CodigoConta again from the number. A code that the current options exclude gives an empty
// number.
void TframeFiltroConta::SetConta(int Codigo) {
    CodigoConta = Codigo;
    edNumConta->SetText(ConsultarConta("NUMERO", "CT.CODIGO", std::to_string(Codigo)));
}

void TframeFiltroConta::Limpar() { edNumConta->SetText(""); }

// An empty box skips the query. A number that matches nothing, as happens while one is still being
// typed, resets the code to 0 and empties the bank.
void TframeFiltroConta::edNumContaChange() {
    const std::string numero = edNumConta->Text();
    const std::string codigo = numero.empty() ? std::string() : ConsultarConta("CODIGO", "CT.NUMERO", numero);
    if (!codigo.empty()) {
        CodigoConta = std::atoi(codigo.c_str());
        edNomeBanco->SetText(ConsultarConta("NOME", "CT.NUMERO", numero));
    } else {
        CodigoConta = 0;
        edNomeBanco->SetText("");
    }
    // Called last, so the owner already sees the new code and bank, and called also when the
    // account was not found.
    if (OnAlterar) OnAlterar();
}

// A cancelled search returns an empty text, and the account already shown stays.
void TframeFiltroConta::btnPesqContaClick() {
    const std::string numero = ConsultarConta("NUMERO", "", "");
    if (!numero.empty()) edNumConta->SetText(numero);
}

// The typed text is read before the list is cleared and compared afterwards. With Conta at 0 or
// below the list stays empty, so any typed wallet is removed.
void ListarCarteirasConta(ui::TComboBox& Carteira, int Conta, db::TIBDatabase* BancoDados) {
    const std::string digitada = rtl::Trim(Carteira.Text());
    Carteira.Items().Clear();
    if (Conta > 0) {
        auto lista = CarteirasBancarias(Conta, BancoDados);
        for (int i = 0; i < lista->Count(); ++i) Carteira.Items().Add((*lista)[i]);
    }
    if (Carteira.Items().IndexOf(digitada) < 0) Carteira.SetText("");
}

}  // namespace quarv
