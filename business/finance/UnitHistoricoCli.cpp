/*
 * Builds the client history window in code and ties it to datasets held by the TDMContatos the
 * caller passes in. The constructor binds the sources, creates the grid columns and opens the
 * history; showing the form works out the average delay and opens the history again. Row colours
 * come from CorLinha and are applied while the grid paints its cells. A title click goes to
 * OrdenarPor, which rewrites the last line of the history's SQL and reopens it. Imprimir hands the
 * client and the receipts option to a report that calls back for its values by function name.
 */
#include "business/finance/UnitHistoricoCli.h"

#include <algorithm>

#include "common/EncargosReceber.h"
#include "common/ErrosFirebird.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/RelatorioDados.h"
#include "platform/db/IBError.h"
#include "platform/db/IBQuery.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ContatosDados.h"

namespace quarv {

using rtl::Currency;

namespace {

// The grid's columns in order (headings are the fields' labels).
constexpr const char* ColunasHistorico[] = {
    "EMISSAO",   "VENCTO",     "VALORFAT",          "NUMDOC",      "NUMERO_NF", "FORMA_PAGAMENTO", "VALORDOC",
    "VALOR_MULTA", "JUROS",    "DESCONTO",          "VALORTOTAL",  "TOTALPAGO", "VALOR_RENEGOCIADO", "VALORDEVIDO",
    "ULTPAGTO",  "CARENCIA",   "ESTADO",            "ATRASO",      "AGENDA_COBRANCA", "ULT_COBRANCA"};

// What a receipt row shows: only the receipt's own figures.
bool colunaDoRecebimento(const std::string& campo) {
    // The comparison is exact, capitals included: "JUROS" gives true, while "VENCTO" matches none
    // of the names and gives false.
    for (const char* c : {"VALOR_MULTA", "JUROS", "DESCONTO", "TOTALPAGO", "ULTPAGTO", "ATRASO"})
        if (campo == c) return true;
    return false;
}

// Branco is the text colour of a selected row; the others are the row colours CorLinha returns.
constexpr ui::TColor Prata = ui::clSilver, Azulado = ui::clTeal, Cinza = ui::clGray, Vermelho = ui::clRed,
                     Roxo = ui::clPurple, Verde = ui::clGreen, Oliva = ui::clOlive, Preto = ui::clBlack,
                     Branco = ui::clWhite;

}  // namespace

// The data module is kept by reference and not owned, so it must outlive the form.
TFormHistoricoCli::TFormHistoricoCli(ui::TComponent* AOwner, TDMContatos& DM) : ui::TForm(AOwner), dm_(DM) {
    SetName("FormHistoricoCli");
    SetCaption("Histórico do cliente");
    SetClientWidth(900);
    SetClientHeight(520);
    SetPosition(ui::poScreenCenter);
    // Three datasets feed the window: the client's code and name, the purchase figures, and the
    // history rows.
    dsCliente.SetDataSet(&dm_.TabelaPrincipal);
    dsClientes.SetDataSet(&dm_.dstClientes);
    dsHistorico.SetDataSet(&dm_.QyHistorico);
    dsHistorico.AutoEdit = false;

    pnCliente = ui::Place<ui::TPanel>(this, this, "pnCliente", 0, 0, 900, 32, "");
    pnCliente->SetAlign(ui::alTop);
    pnCliente->SetBevelOuter(ui::bvNone);
    ui::Place<ui::TLabel>(pnCliente, this, "lbCliente", 8, 9, 50, 15, "Cliente:");
    auto texto = [&](const char* nome, const char* campo, int x, int largura) {
        auto* t = ui::Place<ui::TDBText>(pnCliente, this, nome, x, 9, largura, 15);
        // The style is changed on a local copy of the font, so it has no effect until SetFont
        // hands it back.
        ui::TFont negrito = t->Font();
        negrito.Style |= ui::fsBold;
        t->SetFont(negrito);
        t->SetDataSource(&dsCliente);
        t->SetDataField(campo);
        return t;
    };
    dbCodigo = texto("dbCodigo", "CODIGO", 62, 50);
    dbNome = texto("dbNome", "NOME_RAZAOSOCIAL", 118, 600);

    pnRodape = ui::Place<ui::TPanel>(this, this, "pnRodape", 0, 464, 900, 56, "");
    pnRodape->SetAlign(ui::alBottom);
    pnRodape->SetBevelOuter(ui::bvNone);
    ui::Place<ui::TLabel>(pnRodape, this, "lbMaiorCompra", 8, 4, 100, 15, "Maior compra");
    auto dbEdit = [&](const char* nome, const char* campo, int x, int largura) {
        auto* e = ui::Place<ui::TDBEdit>(pnRodape, this, nome, x, 22, largura, 21);
        e->SetDataSource(&dsClientes);
        e->SetDataField(campo);
        e->SetReadOnly(true);
        return e;
    };
    edMaiorCompra = dbEdit("edMaiorCompra", "MAIORCOMPRA", 8, 100);
    ui::Place<ui::TLabel>(pnRodape, this, "lbTotalCompras", 116, 4, 120, 15, "Total de compras");
    edQtdCompras = ui::Place<ui::TEdit>(pnRodape, this, "edQtdCompras", 116, 22, 50, 21, "");
    edQtdCompras->SetReadOnly(true);
    edTotalCompras = dbEdit("edTotalCompras", "TOTALCOMPRAS", 170, 100);
    ui::Place<ui::TLabel>(pnRodape, this, "lbMediaAtraso", 278, 4, 110, 15, "Média de atraso");
    edMediaAtraso = ui::Place<ui::TEdit>(pnRodape, this, "edMediaAtraso", 278, 22, 100, 21, "");
    edMediaAtraso->SetReadOnly(true);
    chkMostrarRecebimentos = ui::Place<ui::TCheckBox>(pnRodape, this, "chkMostrarRecebimentos", 390, 24, 230, 17,
                                                      "&Mostrar recebimentos individuais");
    // The option itself lives in the data module: a click passes it on, and the box is set from
    // there once the history has been opened.
    chkMostrarRecebimentos->OnClick = [this](ui::TObject*) {
        dm_.SetMostrarRecebimentos(chkMostrarRecebimentos->Checked());
    };
    btnImprimir = ui::Place<ui::TButton>(pnRodape, this, "btnImprimir", 700, 18, 90, 25, "&Imprimir");
    btnImprimir->OnClick = [this](ui::TObject*) { Imprimir(); };
    btnFechar = ui::Place<ui::TButton>(pnRodape, this, "btnFechar", 798, 18, 90, 25, "&Fechar");
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };

    grdHistorico = ui::Place<ui::TDBGrid>(this, this, "grdHistorico", ui::alClient);
    grdHistorico->SetReadOnly(true);
    grdHistorico->SetDataSource(&dsHistorico);
    // Columns are added before the history is opened below, so a name gets one only if QyHistorico
    // already has that field; the rest are passed over without leaving a gap.
    for (const char* c : ColunasHistorico)
        if (db::TField* f = dm_.QyHistorico.FindField(c)) {
            ui::TColumn* col = grdHistorico->Columns().Add();
            col->SetFieldName(c);
            col->Title.Caption = f->DisplayLabel();
            col->SetWidth(96);
        }
    grdHistorico->OnGetCellColors = [this](ui::TObject*, ui::TColumn* Coluna, ui::TGridDrawState Estado,
                                           ui::TColor& Fundo, ui::TFont& Fonte) {
        db::TDataSet& h = dm_.QyHistorico;
        // The colour is that of the record the dataset stands on while the cell is painted.
        const ui::TColor cor = CorLinha(h);
        // On a selected row the state colour becomes the background under white text, provided the
        // grid has the focus or keeps its selection visible. Otherwise it colours the text: a
        // "VENCIDA" row has red letters, and turns white on red when selected.
        if ((Estado & ui::gdSelected) && (grdHistorico->Focused() || (grdHistorico->Options() & ui::dgAlwaysShowSelection))) {
            Fundo = cor;
            Fonte.Color = Branco;
        } else {
            Fonte.Color = cor;
        }
        // A NUMREC above zero marks a receipt row. Its cells outside the receipt's own columns get
        // text in the background colour and so look blank: with NUMREC 2, VENCTO vanishes and
        // JUROS stays. This has to follow the selection step, which may change the background.
        db::TField* numrec = h.FindField("NUMREC");
        if (numrec && !numrec->IsNull() && numrec->AsInteger() > 0 && Coluna &&
            !colunaDoRecebimento(Coluna->FieldName()))
            Fonte.Color = Fundo;
    };
    grdHistorico->OnTitleClick = [this](ui::TObject*, ui::TColumn* Coluna) { OrdenarPor(Coluna); };

    // Read once, here; FormShow does not renew this count.
    edQtdCompras->SetText(std::to_string(dm_.QuantidadeVendasCliente()));
    dm_.AbrirHistoricoCliente();
    chkMostrarRecebimentos->SetChecked(dm_.MostrarRecebimentos());
    RestaurarPosicaoForm(*this);
    OnShow = [this](ui::TObject*) { FormShow(); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

TFormHistoricoCli::~TFormHistoricoCli() = default;

void TFormHistoricoCli::FormShow() {
    const int media = dm_.AtrasoMedioCliente();
    // The average is a whole number: 0 leaves the box blank, any other value is written with two
    // decimals and "dias".
    edMediaAtraso->SetText(media == 0 ? std::string() : rtl::FormatFloat("0.00", media) + " dias");
    dm_.AbrirHistoricoCliente();
}

// The first matching test wins, so their order is the precedence. A positive VALORPROM turns a row
// purple unless an earlier state took it: "VENCIDA" stays red, but "A VENCER" becomes purple
// instead of green. A closed or empty history and a state not listed give black.
ui::TColor TFormHistoricoCli::CorLinha(db::TDataSet& Historico) {
    if (!Historico.Active() || Historico.IsEmpty()) return Preto;
    const std::string estado = rtl::Trim(Historico.FieldByName("ESTADO")->AsString());
    if (estado == "A VISTA" || estado == "CONVÊNIO" || estado == "ENTRADA" || estado == "QUITADA") return Prata;
    if (estado == "RENEGOCIADA") return Azulado;
    if (estado == "PERDIDA") return Cinza;
    if (estado == "VENCIDA") return Vermelho;
    db::TField* prom = Historico.FindField("VALORPROM");
    if (prom && !prom->IsNull() && prom->AsCurrency() > Currency()) return Roxo;
    if (estado == "A VENCER") return Verde;
    if (estado == "CARENCIA") return Oliva;
    return Preto;
}

void TFormHistoricoCli::OrdenarPor(ui::TColumn* Coluna) {
    if (!Coluna) return;
    db::TIBDataSet& h = dm_.QyHistorico;
    db::TField* f = h.FindField(Coluna->FieldName());
    // The calculated columns have no order of the statement's.
    if (!f || f->Calculated()) return;
    // Origin, when filled, names the column for the SQL. If it holds a semicolon, the part after
    // the first one counts, so "A;B" sorts by B.
    std::string origem = f->Origin.empty() ? f->FieldName() : f->Origin;
    if (const size_t p = origem.find(';'); p != std::string::npos) origem = origem.substr(p + 1);
    std::string ordem = "order by " + rtl::Trim(origem);
    rtl::TStringList& sql = h.SelectSQL();
    // The statement must keep its order clause alone on the last line, because that line is
    // replaced whole.
    const int ultima = sql.Count() - 1;
    if (ultima < 0) return;
    // The current order is read back from the SQL itself. A first click writes "order by B" and a
    // second adds " desc"; a third finds a text that differs from "order by B" and returns to
    // ascending.
    if (rtl::Trim(sql[ultima]) == ordem) ordem += " desc";
    h.Close();
    sql.SetStrings(ultima, ordem);
    try {
        h.Open();
    } catch (const db::EIBError& e) {
        // A failed opening is reported here and leaves the history closed, a condition CorLinha
        // accepts.
        h.Close();
        MostrarErroFirebird(e);
    } catch (const rtl::Exception& e) {
        h.Close();
        ui::MessageDlg("Erro na abertura\rMensagem: " + e.Message(), ui::mtError, ui::mbOK);
    }
}

std::optional<rtl::Variant> FuncaoRelatorioHistoricoCli(const std::string& Nome, const std::vector<rtl::Variant>& A) {
    // Exact upper-case names only, as the history's template calls them.
    if (Nome != rtl::UpperCase(Nome)) return std::nullopt;
    // One handler serves all the functions Imprimir registers, so the name is passed on to choose
    // the calculation.
    return ExecutarFuncaoReceber(Nome, A);
}

void TFormHistoricoCli::Imprimir() {
    TParametros p(dm_.FBancoDados);
    TParametroArray parametros;
    AdicionarParametro(parametros, "CODIGO", rtl::Variant(dm_.TabelaPrincipal.FieldByName("CODIGO")->AsInteger()));
    // Options travel as 1 or 0. This one is read from the box, so the print follows what is ticked
    // on screen; the grid's sort order is not passed.
    AdicionarParametro(parametros, "MOSTRAR_RECEBIMENTOS", rtl::Variant(chkMostrarRecebimentos->Checked() ? 1 : 0));
    AdicionarParametro(parametros, "CONCEDER_DESCONTO_ANTECIPADO",
                       rtl::Variant(p.GetConcederDescontoRecebimentoAntecipado() ? 1 : 0));
    AdicionarParametro(parametros, "COBRAR_COMISSAO", rtl::Variant(p.GetCobrarComissaoCobrancaDoCliente() ? 1 : 0));
    TFuncaoArray funcoes;
    for (const std::string& nome : FuncoesReceber())
        AdicionarFuncao(funcoes, nome, FuncaoRelatorioHistoricoCli);
    DMRelatorio().ExecutarComFuncoes("HistoricoCliente1", parametros, funcoes, true, 1, false, {});
}

void RegistrarHistoricoCli() {
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
