/*
 * Lists the PIX operations still waiting for an outcome and runs the user's action on the selected
 * one. One query joins three kinds of row, told apart by the letter in ORIGEM, and that letter
 * decides the path: a sale's charge goes through executar, which guards and writes the stored row,
 * while refunds and settlement charges go through pendencia, whose operations keep their own
 * records. Both paths copy the row's fields out, run the operation and end in Listar, even after
 * an exception, so the window shows what is stored.
 */
#include "business/sales/CobrancasPIXForm.h"

#include <chrono>
#include <thread>

#include "business/sales/VendasDados.h"
#include "common/MenuPrincipal.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "framework/LayoutForm.h"
#include "payments/pix/IntegracaoPIXDados.h"
#include "payments/pix/JanelaCobrancaPIX.h"
#include "platform/rtl/Format.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// One grid column: the query's field, its heading and its width. Listar uses the same heading as
// the field's display label.
struct TColunaCobranca {
    const char* Campo;
    const char* Rotulo;
    int Largura;
};
// The Campo names must be those of the query's first select, since in a union the first select
// names the result's columns. A column added here needs a value in each of the three selects.
const TColunaCobranca Colunas[] = {
    {"NUMERO", "Venda", 70},
    {"DATA", "Data", 80},
    {"NOME_CLIENTE", "Cliente", 150},
    {"VALOR_RECEBIDO", "Valor R$", 80},
    {"DESCRICAO_FORMA", "Forma de pagamento", 110},
    {"DESCRICAO_CONTA", "Conta", 110},
    {"PENDENCIA", "Pendência", 130},
    {"PIX_TXID", "Identificação da cobrança (txid)", 220},
};

// What each listed row waits for: an open charge of a sale ('C'), a refund
// left in processing ('E'), a receivables' settlement's charge never posted
// ('Q').
constexpr const char* kConsulta =
    "select A.NUMERO, A.ITEM, V.DATA, P.NOME_RAZAOSOCIAL NOME_CLIENTE, A.VALOR_RECEBIDO, F.DESCRICAO "
    "DESCRICAO_FORMA,\n  C.DESCRICAO DESCRICAO_CONTA, cast('Cobrança em aberto' as varchar(40)) PENDENCIA, A.PIX_TXID,\n"
    "  A.FORMA_PAGAMENTO, A.CONTA, A.PIX_SITUACAO, cast(null as varchar(35)) PIX_E2E, cast('C' as char(1)) ORIGEM\n"
    "from VENDA_AVISTA A\ninner join VENDAS V on (V.NUMERO = A.NUMERO)\n"
    "inner join FORMA_PAGAMENTO F on (F.CODIGO = A.FORMA_PAGAMENTO)\n"
    "left join PESSOAS P on (P.CODIGO = V.CLIENTE)\nleft join CONTAS C on (C.CODIGO = A.CONTA)\n"
    "where A.PIX_SITUACAO = 1 and F.TIPO_NFCE = '17'\n"
    "union all\n"
    "select coalesce(A.NUMERO, E.NUMERO), coalesce(A.ITEM, E.ITEM), coalesce(V.DATA, cast(E.PEDIDO as date)),\n"
    "  P.NOME_RAZAOSOCIAL, E.VALOR, F.DESCRICAO, C.DESCRICAO, 'Estorno em andamento', A.PIX_TXID,\n"
    "  E.FORMA_PAGAMENTO, E.CONTA, coalesce(A.PIX_SITUACAO, 4), E.E2E, 'E'\n"
    "from PIX_ESTORNO_PENDENTE E\n"
    "left join VENDA_AVISTA A on (A.PIX_E2E = E.E2E and A.PIX_SITUACAO = 4 and A.NUMERO = E.NUMERO)\n"
    "left join VENDAS V on (V.NUMERO = E.NUMERO)\nleft join FORMA_PAGAMENTO F on (F.CODIGO = E.FORMA_PAGAMENTO)\n"
    "left join PESSOAS P on (P.CODIGO = V.CLIENTE)\nleft join CONTAS C on (C.CODIGO = E.CONTA)\n"
    "union all\n"
    "select null, null, cast(Q.CRIADA as date), null, Q.VALOR, F.DESCRICAO, C.DESCRICAO, 'Quitação não gravada',\n"
    "  Q.TXID, Q.FORMA_PAGAMENTO, Q.CONTA, 1, null, 'Q'\n"
    "from PIX_COBRANCA_QUITACAO Q\nleft join FORMA_PAGAMENTO F on (F.CODIGO = Q.FORMA_PAGAMENTO)\n"
    "left join CONTAS C on (C.CODIGO = Q.CONTA)\n"
    "where not exists (select 1 from RECEBIMENTOS R where R.PIX_TXID = Q.TXID)\n"
    "order by 3, 1, 2";

}  // namespace

// A null connection falls back to the main one for the transaction, the query and bd_ alike. The
// transaction is declared before the query in the class, so it already exists when the query
// receives its address.
TFormCobrancasPIX::TFormCobrancasPIX(ui::TComponent* AOwner, db::TIBDatabase* bd)
    : ui::TForm(AOwner),
      trCobrancas(bd ? bd : GetBancoDados()),
      qyCobrancas(bd ? bd : GetBancoDados(), &trCobrancas),
      bd_(bd ? bd : GetBancoDados()) {
    SetName("FormCobrancasPIX");
    SetCaption("Cobranças PIX em aberto");
    SetClientWidth(980);
    SetClientHeight(400);
    KeyPreview = true;
    // With read_committed and rec_version the list reads the last committed version of a row, even
    // while another station is changing it, and nowait makes a lock conflict fail at once instead
    // of hanging the window.
    for (const char* p : {"read_committed", "rec_version", "nowait"}) trCobrancas.Params().Add(p);
    qyCobrancas.SQL().SetText(kConsulta);
    // The grid is for display only: edits are off here and in the grid, and states are written
    // through the operations.
    dsCobrancas.AutoEdit = false;
    dsCobrancas.SetDataSet(&qyCobrancas);
    grdCobrancas = ui::Place<ui::TDBGrid>(this, "grdCobrancas", 8, 8, 964, 346);
    grdCobrancas->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    grdCobrancas->SetOptions(ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines | ui::dgRowLines |
                             ui::dgRowSelect | ui::dgAlwaysShowSelection);
    grdCobrancas->SetReadOnly(true);
    grdCobrancas->SetDataSource(&dsCobrancas);
    for (const auto& c : Colunas) {
        auto* col = grdCobrancas->Columns().Add();
        col->SetFieldName(c.Campo);
        col->Title.Caption = c.Rotulo;
        col->SetWidth(c.Largura);
    }
    // Builds one button of the bottom row, all at the same height and anchored to the left;
    // btnFechar is anchored again to the right below. The action is moved into the click handler,
    // which keeps it alive as long as the button's handler.
    auto botao = [this](const char* nome, int x, int largura, const char* texto, std::function<void()> acao) {
        auto* b = ui::Place<ui::TButton>(this, nome, x, 364, largura, 25, texto);
        b->SetAnchors(ui::akLeft | ui::akBottom);
        b->OnClick = [acao = std::move(acao)](ui::TObject*) { acao(); };
        return b;
    };
    btnConsultar = botao("btnConsultar", 8, 130, "C&onsultar no PSP", [this] { Consultar(); });
    btnCancelar = botao("btnCancelar", 144, 130, "&Cancelar cobrança", [this] { CancelarCobranca(); });
    btnConfirmarManual =
        botao("btnConfirmarManual", 280, 160, "Confirmar &manualmente", [this] { ConfirmarManualmente(); });
    btnAtualizar = botao("btnAtualizar", 446, 90, "&Atualizar", [this] { Listar(); });
    btnFechar = botao("btnFechar", 882, 90, "&Fechar", [this] { Close(); });
    btnFechar->SetAnchors(ui::akRight | ui::akBottom);
    lblTotal = ui::Place<ui::TLabel>(this, "lblTotal", 546, 369, 330, 17, "");
    lblTotal->SetAnchors(ui::akLeft | ui::akBottom);
    grdCobrancas->OnDblClick = [this](ui::TObject*) { Consultar(); };
    OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_ESCAPE) {
            // A key set to 0 counts as handled, so the focused control does not act on it as well.
            k = 0;
            Close();
        } else if (k == ui::VK_F5) {
            k = 0;
            Listar();
        } else if (k == ui::VK_F8) {
            k = 0;
            // The shortcut does not pass through the button, so its enabled state has to be tested
            // here.
            if (btnConfirmarManual->Enabled()) ConfirmarManualmente();
        }
    };
    OnCreate = [this](ui::TObject*) { RestaurarLayoutForm(*this); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarLayoutForm(*this); };
    // Comes last, since Listar writes to the label and the buttons created above.
    Listar();
}

// Closed while the transaction it reads in still exists.
TFormCobrancasPIX::~TFormCobrancasPIX() { qyCobrancas.Close(); }

// Reads the list afresh and tries to return to the same sale and item. The key is taken before the
// query closes, because the current row is lost with it.
void TFormCobrancasPIX::Listar() {
    int numero = 0, item = 0;
    if (qyCobrancas.Active() && !qyCobrancas.IsEmpty()) {
        numero = qyCobrancas.FieldByName("NUMERO")->AsInteger();
        item = qyCobrancas.FieldByName("ITEM")->AsInteger();
    }
    qyCobrancas.Close();
    // The earlier read is ended before a new one begins, so the reopened list is not tied to the
    // old transaction.
    if (trCobrancas.InTransaction()) trCobrancas.Commit();
    // Without a connection the query stays closed, and origem then answers 0.
    if (!bd_ || !bd_->Connected()) return;
    NovaLeitura(trCobrancas);
    qyCobrancas.Open();
    for (const auto& c : Colunas)
        if (db::TField* f = qyCobrancas.FindField(c.Campo)) f->SetDisplayLabel(c.Rotulo);
    if (db::TField* f = qyCobrancas.FindField("NUMERO")) f->DisplayFormat = "0000000";
    if (db::TField* f = qyCobrancas.FindField("VALOR_RECEBIDO")) f->DisplayFormat = ",0.00";
    rtl::Currency total;
    int quantas = 0;
    bool achou = false;
    db::TBookmark marca = 0;
    // One pass counts the rows, adds their amounts and finds the row to return to. Rows of 10.00
    // and 25.50 give a count of 2 and a total of 35.50.
    for (qyCobrancas.First(); !qyCobrancas.Eof(); qyCobrancas.Next()) {
        ++quantas;
        total += qyCobrancas.FieldByName("VALOR_RECEBIDO")->AsCurrency();
        if (!achou && qyCobrancas.FieldByName("NUMERO")->AsInteger() == numero &&
            qyCobrancas.FieldByName("ITEM")->AsInteger() == item) {
            marca = qyCobrancas.GetBookmark();
            achou = true;
        }
    }
    // The pass left the cursor at the end, so it has to be placed in either case: on the
    // remembered row, or on the first when that row has left the list.
    if (achou) qyCobrancas.GotoBookmark(marca);
    else qyCobrancas.First();
    lblTotal->SetCaption(quantas == 0 ? std::string("Nenhuma cobrança PIX em aberto.")
                                      : rtl::Format("%d cobrança(s) em aberto, R$ %s",
                                                    {quantas, rtl::FormatCurr(",0.00", total)}));
    // Reads the current row, so it has to follow the placing of the cursor.
    atualizarEstado();
}

// The first letter of ORIGEM, or 0 when the query is closed, empty or gives no letter. Callers can
// therefore ask without checking the list first.
char TFormCobrancasPIX::origem() {
    if (!qyCobrancas.Active() || qyCobrancas.IsEmpty()) return 0;
    const std::string o = rtl::Trim(qyCobrancas.FieldByName("ORIGEM")->AsString());
    return o.empty() ? 0 : o[0];
}

void TFormCobrancasPIX::atualizarEstado() {
    const char o = origem();
    btnConsultar->SetEnabled(o != 0);
    // A refund is only asked about; a settlement's charge has no row to
    // confirm by hand.
    btnCancelar->SetEnabled(o == 'C' || o == 'Q');
    btnConfirmarManual->SetEnabled(o == 'C');
}

// Works on a sale's charge only and ignores the other kinds. Sale, item and charge are copied into
// locals first, so the operation and the write that follows do not depend on where the query's
// cursor stands.
void TFormCobrancasPIX::executar(
    const std::function<void(const TCobrancaPIXAVista&, const TGravarSituacaoPIX&)>& operacao) {
    if (origem() != 'C') return;
    const int numero = qyCobrancas.FieldByName("NUMERO")->AsInteger();
    const int item = qyCobrancas.FieldByName("ITEM")->AsInteger();
    TCobrancaPIXAVista c;
    c.FormaPagamento = qyCobrancas.FieldByName("FORMA_PAGAMENTO")->AsInteger();
    c.Conta = qyCobrancas.FieldByName("CONTA")->AsInteger();
    c.Situacao = qyCobrancas.FieldByName("PIX_SITUACAO")->AsInteger();
    c.TxId = qyCobrancas.FieldByName("PIX_TXID")->AsString();
    c.Valor = qyCobrancas.FieldByName("VALOR_RECEBIDO")->AsCurrency();
    try {
        // A row another station settled since it was listed is refused
        // before the provider is asked anything.
        ConferirSituacaoPIXAVista(bd_, numero, item, c.Situacao);
        // Written over the state the list showed: a row another station
        // settled meanwhile is refused, and nothing is booked.
        operacao(c, [this, numero, item, lida = c.Situacao](int situacao, const std::string& e2e) {
            GravarSituacaoPIXAVista(bd_, numero, item, situacao, lida, e2e);
        });
    } catch (...) {
        // The failure may come from a row changed elsewhere, so the list is read again before the
        // exception goes on to the caller.
        Listar();
        throw;
    }
    Listar();
}

// Does not test the row's kind: its callers have done so, and an empty list never reaches it. No
// stored state is compared here, unlike in executar.
void TFormCobrancasPIX::pendencia(const std::function<void(const TPendenciaPIX&)>& operacao) {
    TPendenciaPIX p;
    p.Cobranca.FormaPagamento = qyCobrancas.FieldByName("FORMA_PAGAMENTO")->AsInteger();
    p.Cobranca.Conta = qyCobrancas.FieldByName("CONTA")->AsInteger();
    p.Cobranca.Situacao = qyCobrancas.FieldByName("PIX_SITUACAO")->AsInteger();
    p.Cobranca.TxId = qyCobrancas.FieldByName("PIX_TXID")->AsString();
    p.Cobranca.Valor = qyCobrancas.FieldByName("VALOR_RECEBIDO")->AsCurrency();
    p.EndToEnd = qyCobrancas.FieldByName("PIX_E2E")->AsString();
    p.Numero = qyCobrancas.FieldByName("NUMERO")->AsInteger();
    p.Item = qyCobrancas.FieldByName("ITEM")->AsInteger();
    try {
        operacao(p);
    } catch (...) {
        Listar();
        throw;
    }
    Listar();
}

// Uses Pausar when one is set. Otherwise the calling thread sleeps, so aguardar(1000) holds it for
// a second.
void TFormCobrancasPIX::aguardar(int ms) {
    if (Pausar) Pausar(ms);
    else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Sends the row by its kind. With no row selected, origem gives 0 and the call falls to executar,
// which does nothing.
void TFormCobrancasPIX::Consultar() {
    if (origem() == 'E') return pendencia([this](const TPendenciaPIX& p) { SeguirEstornoPIXPendente(bd_, p); });
    if (origem() == 'Q')
        return pendencia([this](const TPendenciaPIX& p) {
            ConsultarCobrancaPIXQuitacao(bd_, p.Cobranca, [this](int ms) { aguardar(ms); });
        });
    executar([this](const TCobrancaPIXAVista& c, const TGravarSituacaoPIX& gravar) {
        ConsultarCobrancaPIXAVista(bd_, c, gravar);
    });
}

// A settlement's charge reuses the sale's cancellation: its select gives state 1, which passes the
// test for an open charge, and the writer passed here ignores the state and ends the pending
// record. Taking p by reference is fine because the writer runs inside this call. A refund falls
// through to executar, which ignores it.
void TFormCobrancasPIX::CancelarCobranca() {
    if (origem() == 'Q')
        return pendencia([this](const TPendenciaPIX& p) {
            CancelarCobrancaPIXAVista(
                bd_, p.Cobranca, [this, &p](int, const std::string&) { EncerrarCobrancaPIXQuitacao(bd_, p.Cobranca.TxId); },
                [this](int ms) { aguardar(ms); });
        });
    executar([this](const TCobrancaPIXAVista& c, const TGravarSituacaoPIX& gravar) {
        CancelarCobrancaPIXAVista(bd_, c, gravar, [this](int ms) { aguardar(ms); });
    });
}

void TFormCobrancasPIX::ConfirmarManualmente() {
    executar([this](const TCobrancaPIXAVista& c, const TGravarSituacaoPIX& gravar) {
        // Authorisation comes first: an exception here leaves both the provider and the stored row
        // untouched.
        AutorizarConfirmacaoManualPIX(Usuario, [this](const std::string& motivo, TUsuario& autorizador) {
            TPedidoAutorizacao pedido;
            pedido.Texto = motivo;
            PedirAutorizacaoVenda(pedido, autorizador, bd_);
        });
        // Taken off the provider, so that the customer cannot pay it too.
        TRetiradaCobrancaPIX r;
        if (std::unique_ptr<TConfiguracaoPIX> cfg = ConfiguracaoPIXDaForma(bd_, c.FormaPagamento, c.Conta))
            r = RetirarCobrancaConfirmadaManualmente(*cfg, c.TxId, c.Valor, bd_);
        // The charge turned out to be paid while it was being withdrawn, so it is recorded as an
        // ordinary payment (2) with its id, not as one confirmed by hand (6).
        if (r.Paga) {
            gravar(2, r.E2E);
            ui::ShowMessage("Pagamento PIX confirmado.");
            return;
        }
        // The state is written before the notice is shown, so the row does not wait for the user
        // to close it.
        gravar(6, std::string());
        if (!r.Aviso.empty()) ui::ShowMessage(r.Aviso);
    });
}

void RegistrarTelaCobrancasPIX() { RegistrarTela<TFormCobrancasPIX>("CobrancasPIXemAberto1"); }

}  // namespace quarv
