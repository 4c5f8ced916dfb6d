/*
 * Lets the user name a payment or a receipt by document and number. The kind held in FTipo decides
 * both the label and the select used for searching. Pesquisar passes that select to a modal search
 * window, runs the select it hands back, and copies the first row into the two boxes through
 * SetDocumento. Typed values are not checked against the database here.
 */
#include "business/finance/filtroItemDocumento.h"

#include "common/UnitDados.h"
#include "framework/UnitPesquisar.h"
#include "platform/db/IBQuery.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TframeFiltroItemDocumento::TframeFiltroItemDocumento(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("frameFiltroItemDocumento");
    SetBounds(0, 0, 320, 24);
    lbDocumento = ui::Place<ui::TLabel>(this, this, "lbDocumento", 0, 4, 80, 13, "Recebimento:");
    edDocumento = ui::Place<ui::TEdit>(this, this, "edDocumento", 84, 0, 120, 21, "");
    // The button is created further down; this works because the handler reads the member only
    // when a key is pressed.
    edDocumento->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F5) btnPesquisar->Click();
    };
    edNumero = ui::Place<ui::TSpinEdit>(this, this, "edNumero", 208, 0, 60, 21, "");
    edNumero->SetMinValue(0);
    edNumero->SetMaxValue(9999);
    btnPesquisar = ui::Place<ui::TSpeedButton>(this, this, "btnPesquisar", 272, 0, 23, 21, "...");
    btnPesquisar->SetHint("Pesquisar Recebimento");
    btnPesquisar->OnClick = [this](ui::TObject*) { Pesquisar(); };
    // Goes through the setter so that the label and FTipo start out agreeing.
    SetTipo(1);
}

void TframeFiltroItemDocumento::SetTipo(int Tipo) {
    // Anything but 0 counts as receipts, so SetTipo(5) stores 1.
    FTipo = Tipo == 0 ? 0 : 1;
    lbDocumento->SetCaption(FTipo == 0 ? "Pagamento:" : "Recebimento:");
}

std::string TframeFiltroItemDocumento::GetDocumento() const { return rtl::Trim(edDocumento->Text()); }
int TframeFiltroItemDocumento::GetNumero() const { return edNumero->Value(); }

void TframeFiltroItemDocumento::SetDocumento(const std::string& Documento, int Numero) {
    edDocumento->SetText(Documento);
    edNumero->SetValue(Numero);
}

void TframeFiltroItemDocumento::SetFocus() { edDocumento->SetFocus(); }

// The first two columns are read by position in Pesquisar, so each select must begin with the
// document and then its number: ID and NUMPAG, or NUMDOC and NUMREC. The columns after them may
// change freely as far as that method goes. The left joins keep payments without a registered
// supplier, while the inner joins leave out receipts whose receivable, person or client is
// missing.
std::string TframeFiltroItemDocumento::SQLPesquisa(int Tipo) {
    if (Tipo == 0)
        return "select PM.ID, PM.NUMPAG, PG.EMPRESA, PG.NUMERO_DOCUMENTO, PM.DATAPAGTO, PM.JUROPAGO, PM.VALORPAGO\n"
               ", PG.FORNECEDOR, PE.NOME_RAZAOSOCIAL NOME_FORNECEDOR, PG.NOME_CREDOR, PG.DATAEMISSAO, PG.HISTORICO\n"
               ", PG.DATAVENCTO, PG.VALOR, PG.JUROS, PG.DESCONTO\n"
               "from PAGAMENTOS PM\n"
               "left join PAGAR PG on (PG.ID = PM.ID)\n"
               "left join FORNECEDORES FO on (FO.CODIGO = PG.FORNECEDOR)\n"
               "left join PESSOAS PE on (PE.CODIGO = FO.CODIGO)";
    return "select RB.NUMDOC, RB.NUMREC, RB.DATAREC, RB.JUROREC, RB.VALORREC, RC.CLIENTE, PE.NOME_RAZAOSOCIAL\n"
           ", RC.DATAEMISSAO, RC.DATALANCTO, RC.HISTORICO, RC.DATAVENCTO, RC.VALOR, RC.JUROS, RC.DESCONTO\n"
           ", RC.NUMFATURA, RC.ULTREC\n"
           "from RECEBIMENTOS RB\n"
           "inner join RECEBER RC on (RC.NUMDOC = RB.NUMDOC)\n"
           "inner join PESSOAS PE on (PE.CODIGO = RC.CLIENTE)\n"
           "inner join CLIENTES CL on (CL.CODIGO = PE.CODIGO)";
}

void TframeFiltroItemDocumento::Pesquisar() {
    db::TIBDatabase* bd = BancoDados ? BancoDados : GetBancoDados();
    if (!bd) return;
    // Declared before the query so that it is destroyed after it, as locals go in reverse order
    // and the query refers to the transaction.
    db::TIBTransaction tr;
    tr.SetDefaultDatabase(bd);
    db::TIBQuery consulta;
    consulta.SetDatabase(bd);
    consulta.SetTransaction(&tr);
    const std::string sql = SQLPesquisa(FTipo);
    // Starts as the full select and is handed to the window by address; after OK it holds the
    // select for the chosen row.
    std::string resultado = sql;
    auto* f = new TFormPesquisar(nullptr, NomeBaseDados(), bd);
    ui::TModalResult r = ui::mrNone;
    try {
        f->Configurar(&consulta, sql, false, "", false, {}, {}, {}, &resultado, "Recibo");
        f->SetCaption("Recibo" + std::to_string(FTipo));
        r = f->ShowModal();
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    // Any other way out of the window leaves the boxes as they were.
    if (r != ui::mrOk) return;
    // The window worked on this same query object, so it is closed before its text is replaced.
    consulta.Close();
    consulta.SQL().SetText(resultado);
    db::TTransactionGuard leitura(tr);
    consulta.Open();
    // If the row can no longer be found, the boxes keep their contents.
    if (!consulta.IsEmpty()) SetDocumento(consulta.Fields()[0]->AsString(), consulta.Fields()[1]->AsInteger());
    consulta.Close();
    leitura.Commit();
}

}  // namespace quarv
