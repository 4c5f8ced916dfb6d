// The service order of an order of type "S": its service-order row
// (ORDSERV) with state and dates, the object serviced (OBJETO_OS, which the
// client may bring back for later orders), the checks before a service order
// is opened, and which item fields a service item may edit.
#include <cmath>
#include <string>

#include "business/sales/VendasDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/JanelasCadastro.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TDataSetState;
using db::TFieldType;

namespace {

// The object search: every object with its owner and the last order's
// owner, repair responsible and odometer.
constexpr const char* SQLPesquisaObjetos =
    "select OB.ID, OB.DESCRICAO, OB.NUMERO_SERIE, OB.MARCA, OB.MODELO, OB.CLIENTE, PE.NOME_RAZAOSOCIAL,\n"
    " PE.APELIDO_FANTASIA, UL.PROPRIETARIO ULT_PROPRIETARIO, UL.RESPCONS ULT_RESP_CONSERTO,\n"
    " UL.ODOMETRO ULT_ODOMETRO\n"
    "from OBJETO_OS OB\n"
    "left join PESSOAS PE on PE.CODIGO = OB.CLIENTE\n"
    "left join ORDSERV UL on UL.NUMERO = (select max(U.NUMERO) from ORDSERV U where U.OBJETO_ID = OB.ID)";

// Text made only of spaces counts as empty, the same as null.
bool vazio(const db::TField& f) { return f.IsNull() || rtl::Trim(f.AsString()).empty(); }

}  // namespace

// Prepares the object search and hooks the service-order row's events. The field names must match
// the columns of SQLPesquisaObjetos, including the ULT_ aliases, because other methods read the
// results by these names.
void TDMVendas::criarCamposOS() {
    db::TIBDataSet& q = QyPesquisaObjetosOS;
    q.Name = "QyPesquisaObjetosOS";
    q.SetTransaction(&TRLocal);
    if (DMDados) q.SetDatabase(&DMDados->BDDados);
    AdicionarCampo(q, "ID", TFieldType::ftInteger, 0, "Código", 1);
    AdicionarCampo(q, "DESCRICAO", TFieldType::ftString, 100, "Objeto");
    AdicionarCampo(q, "NUMERO_SERIE", TFieldType::ftString, 40, "Nº série / placa / chassi");
    AdicionarCampo(q, "MARCA", TFieldType::ftString, 40, "Marca");
    AdicionarCampo(q, "MODELO", TFieldType::ftString, 40, "Modelo");
    AdicionarCampo(q, "CLIENTE", TFieldType::ftInteger, 0, "Cliente");
    AdicionarCampo(q, "NOME_RAZAOSOCIAL", TFieldType::ftString, 120, "Nome / Razão social");
    AdicionarCampo(q, "APELIDO_FANTASIA", TFieldType::ftString, 60, "Nome de fantasia");
    AdicionarCampo(q, "ULT_PROPRIETARIO", TFieldType::ftString, 60, "Último proprietário");
    AdicionarCampo(q, "ULT_RESP_CONSERTO", TFieldType::ftString, 60, "Último responsável");
    AdicionarCampo(q, "ULT_ODOMETRO", TFieldType::ftFloat, 0, "Último hodômetro");
    q.SelectSQL().SetText(SQLPesquisaObjetos);

    // These two handlers do much of the work: appending a row to dstOS fills its defaults and
    // prepares an object, and setting OBJETO_ID on it loads the object with that number. Code
    // elsewhere in this file relies on both happening by themselves.
    dstOS.OnNewRecord = [this](db::TDataSet& d) { dstOSNewRecord(d); };
    dstOS.FieldByName("OBJETO_ID")->OnValidate = [this](db::TField& f) { dstOSOBJETO_IDValidate(f); };
}

void TDMVendas::AbrirOS() {
    const int numero = Cab("NUMERO").AsInteger();
    // A row or an object being edited for this order is kept; anything else
    // is read again, since another station may have changed it.
    auto emUso = [numero](db::TIBDataSet& d) {
        // A dataset that is closed or holds another order is never in use. For this order, either
        // an edit in progress or posted changes still waiting to be applied are enough to keep it,
        // since reopening would lose them.
        return d.Active() && d.ParamByName("NUMERO")->AsInteger() == numero &&
               (db::InEditModes(d.State()) || d.UpdatesPending());
    };
    if (!emUso(dstOS)) {
        dstOS.Close();
        dstOS.ParamByName("NUMERO")->SetAsInteger(numero);
        dstOS.Open();
    }
    if (!emUso(dstObjetoOS)) {
        dstObjetoOS.Close();
        dstObjetoOS.ParamByName("NUMERO")->SetAsInteger(numero);
        dstObjetoOS.Open();
    }
    // Puts the object dataset on the object the row points to. It is skipped while an object is
    // being edited, because moving the cursor would end that edit.
    if (!dstOS.IsEmpty() && !dstOS.FieldByName("OBJETO_ID")->IsNull() && !db::InEditModes(dstObjetoOS.State()))
        dstObjetoOS.Locate("ID", dstOS.FieldByName("OBJETO_ID")->AsVariant());
}

// Leaves dstOS in insert or edit mode, ready for assignments, whatever it was before. A row
// already being inserted or edited is left as it is.
void TDMVendas::EditarOS() {
    AbrirOS();
    if (dstOS.IsEmpty()) {
        // A dataset can still report empty while its first row is being inserted, so the state is
        // checked to avoid appending a second one.
        if (dstOS.State() != TDataSetState::dsInsert) dstOS.Append();
    } else if (dstOS.State() == TDataSetState::dsBrowse) {
        dstOS.Edit();
    }
}

// Runs on each append to dstOS. The opening date and hour come from the order's header and not
// from a clock, and the state starts at 0, pending.
void TDMVendas::dstOSNewRecord(db::TDataSet& d) {
    d.FieldByName("NUMERO")->SetAsInteger(Cab("NUMERO").AsInteger());
    d.FieldByName("DATA_ABERTURA")->SetAsVariant(Cab("DATA").AsVariant());
    d.FieldByName("HORA_ABERTURA")->SetAsVariant(Cab("HORA").AsVariant());
    d.FieldByName("SITUACAO")->SetAsInteger(0);
    d.FieldByName("BOX_RAPIDO")->SetAsInteger(0);
    if (!dstObjetoOS.Active()) return;
    // Each new row gets a blank object of its own, so the user can type into it at once. The link
    // is taken right after the append and so relies on the new object having its ID before it is
    // posted. GravarObjetosOS later drops the object if it stayed blank.
    dstObjetoOS.Append();
    Atribuir(*d.FieldByName("OBJETO_ID"), dstObjetoOS.FieldByName("ID")->AsVariant());
}

// EditarOS comes first because it opens both datasets and puts the row in edit mode, which the new
// link needs. An object still being edited is posted before the next one is appended.
void TDMVendas::NovoObjetoOS() {
    if (!CabecalhoEmEdicao()) return;
    EditarOS();
    if (db::InEditModes(dstObjetoOS.State())) dstObjetoOS.Post();
    dstObjetoOS.Append();
    Atribuir(*dstOS.FieldByName("OBJETO_ID"), dstObjetoOS.FieldByName("ID")->AsVariant());
    JanelasCadastro().FocarCampo(*this, *dstObjetoOS.FieldByName("DESCRICAO"));
}

// Leaves the query open for the caller to read. The parameters are set after the text, since they
// exist only once the condition that names them is in place; an empty condition lists every
// object.
void TDMVendas::abrirPesquisaObjetos(const std::string& condicao,
                                     const std::function<void(db::TIBDataSet&)>& parametros) {
    QyPesquisaObjetosOS.Close();
    QyPesquisaObjetosOS.SelectSQL().SetText(std::string(SQLPesquisaObjetos) +
                                            (condicao.empty() ? std::string() : "\nwhere " + condicao));
    if (parametros) parametros(QyPesquisaObjetosOS);
    QyPesquisaObjetosOS.Open();
}

// Brings a known object into the order when its number is entered. A null, or a number no object
// has, returns early without an error: the value is accepted, but the object and the owner data
// already shown stay.
void TDMVendas::dstOSOBJETO_IDValidate(db::TField& f) {
    if (f.IsNull()) return;
    const int id = f.AsInteger();
    abrirPesquisaObjetos("OB.ID = :ID", [id](db::TIBDataSet& q) { q.ParamByName("ID")->SetAsInteger(id); });
    db::TIBDataSet& q = QyPesquisaObjetosOS;
    if (q.IsEmpty()) return;
    if (!dstObjetoOS.Active()) AbrirOS();
    // Drops the object being edited, which is often the blank one dstOSNewRecord prepared, since
    // the one typed takes its place.
    if (db::InEditModes(dstObjetoOS.State())) dstObjetoOS.Cancel();
    // An object already in the local dataset is edited; otherwise a local row is added under the
    // existing ID, not a new one, so that saving keeps a single stored object.
    if (dstObjetoOS.Locate("ID", rtl::Variant(id))) {
        dstObjetoOS.Edit();
    } else {
        dstObjetoOS.Append();
        dstObjetoOS.FieldByName("ID")->SetAsInteger(id);
    }
    for (const char* c : {"DESCRICAO", "NUMERO_SERIE", "MARCA", "MODELO"})
        dstObjetoOS.FieldByName(c)->SetAsVariant(q.FieldByName(c)->AsVariant());
    // The client is that of the current order, not the stored owner. An object of client 201
    // entered in an order of client 202 passes to 202 when it is saved.
    dstObjetoOS.FieldByName("CLIENTE")->SetAsVariant(Cab("CLIENTE").AsVariant());
    // These values come from the order with the highest number that used the object. If no order
    // has used it, the left join gives nulls and the three fields are cleared.
    db::TDataSet& os = f.DataSet();
    os.FieldByName("RESPCONS")->SetAsVariant(q.FieldByName("ULT_RESP_CONSERTO")->AsVariant());
    os.FieldByName("PROPRIETARIO")->SetAsVariant(q.FieldByName("ULT_PROPRIETARIO")->AsVariant());
    os.FieldByName("ODOMETRO")->SetAsVariant(q.FieldByName("ULT_ODOMETRO")->AsVariant());
    // What the row shows of its object.
    for (const char* c : {"DESCRICAO", "NUMERO_SERIE", "MARCA", "MODELO"})
        Atribuir(*os.FieldByName(c), q.FieldByName(c)->AsVariant());
}

// With SomenteCliente the list holds only objects of the order's client. Cancelling the search
// changes nothing in the order.
void TDMVendas::PesquisarObjetoOS(bool SomenteCliente) {
    if (!CabecalhoEmEdicao()) return;
    std::string sql = SQLPesquisaObjetos;
    if (SomenteCliente) sql += "\nwhere OB.CLIENTE = " + std::to_string(Cab("CLIENTE").AsInteger());
    TPedidoPesquisa pedido;
    pedido.Tabela = &QyPesquisaObjetosOS;
    pedido.SQL = sql;
    pedido.NomeTela = "FormVendas";
    // The search adds the chosen row's condition to the select it was given.
    std::string resultado = sql;
    if (!JanelasCadastro().Pesquisar(*this, pedido, resultado)) return;
    QyPesquisaObjetosOS.Close();
    QyPesquisaObjetosOS.SelectSQL().SetText(resultado);
    QyPesquisaObjetosOS.Open();
    if (QyPesquisaObjetosOS.IsEmpty()) return;
    // The ID is copied out before it is assigned, because the assignment runs
    // dstOSOBJETO_IDValidate, which closes and reopens this same query.
    const int id = QyPesquisaObjetosOS.FieldByName("ID")->AsInteger();
    EditarOS();
    dstOS.FieldByName("OBJETO_ID")->SetAsInteger(id);
}

// Settles the service-order row and its objects for saving. An order without service loses what
// was prepared for it, pending edits are posted, a new order is cleared of blank objects, and the
// remaining objects without a client get the order's.
void TDMVendas::GravarObjetosOS() {
    if (!dstOS.Active() || !dstObjetoOS.Active()) return;
    const bool nova = FGravandoNova;
    db::TField* equipamento = TabelaPrincipal.FindField("EQUIPAMENTO");
    // A filled EQUIPAMENTO makes any type of order count as having a service. The field may be
    // absent from the table, hence the pointer test.
    const bool servico = GetTipo() == "S" || (equipamento && !vazio(*equipamento));
    if (!servico) {
        // An order that is not a service order keeps no row it never used:
        // the row its creation prepared goes, with its empty object.
        if (dstOS.State() == TDataSetState::dsInsert || (nova && !dstOS.IsEmpty())) {
            // A row never posted can only be cancelled, while a posted one has to be deleted. For
            // an order saved before, a row already stored stays, as when a service order has
            // become a sale.
            if (dstOS.State() == TDataSetState::dsInsert) dstOS.Cancel();
            else dstOS.Delete();
            if (db::InEditModes(dstObjetoOS.State())) dstObjetoOS.Cancel();
            // Only objects added locally go; those loaded from the database stay. Delete leaves
            // the cursor on the following record, so Next is called only when nothing was deleted.
            for (dstObjetoOS.First(); !dstObjetoOS.Eof();)
                if (dstObjetoOS.UpdateStatus() == db::TUpdateStatus::usInserted) dstObjetoOS.Delete();
                else dstObjetoOS.Next();
        }
        return;
    }
    // The object is posted before the row that points to it, and both before the checks below,
    // which move through the records.
    if (db::InEditModes(dstObjetoOS.State())) dstObjetoOS.Post();
    if (db::InEditModes(dstOS.State())) dstOS.Post();
    if (nova) {
        // A row with either date or the quick bay set is worth keeping. As dstOSNewRecord fills
        // DATA_ABERTURA, an untouched service order normally keeps its row, and only one whose
        // opening date was cleared can go.
        const bool osVazia = !dstOS.IsEmpty() && dstOS.FieldByName("DATA_ABERTURA")->IsNull() &&
                             dstOS.FieldByName("DATA_ENCERRAMENTO")->IsNull() &&
                             dstOS.FieldByName("BOX_RAPIDO")->AsInteger() == 0;
        for (dstObjetoOS.First(); !dstObjetoOS.Eof();) {
            const bool objetoVazio = vazio(*dstObjetoOS.FieldByName("DESCRICAO")) &&
                                     vazio(*dstObjetoOS.FieldByName("NUMERO_SERIE")) &&
                                     vazio(*dstObjetoOS.FieldByName("MARCA")) &&
                                     vazio(*dstObjetoOS.FieldByName("MODELO"));
            if (!objetoVazio) {
                dstObjetoOS.Next();
                continue;
            }
            // An object with nothing in it is never stored; the row that
            // points to it goes too when it holds nothing either, else it
            // keeps its dates without an object.
            const int id = dstObjetoOS.FieldByName("ID")->AsInteger();
            // The ID was read before this because after the delete the cursor is on another
            // record. The loop then continues without Next, which would skip that record.
            dstObjetoOS.Delete();
            if (!dstOS.IsEmpty() && dstOS.FieldByName("OBJETO_ID")->AsInteger() == id) {
                if (osVazia) {
                    dstOS.Delete();
                } else {
                    // The posted row has to return to edit mode before its link is set to null;
                    // otherwise it would point to an object that is never stored.
                    dstOS.Edit();
                    Atribuir(*dstOS.FieldByName("OBJETO_ID"), rtl::Variant());
                    dstOS.Post();
                }
            }
        }
    }
    // Runs for new and old orders alike. A client already set on an object is respected, so only
    // objects still without one are edited.
    for (dstObjetoOS.First(); !dstObjetoOS.Eof(); dstObjetoOS.Next()) {
        if (!dstObjetoOS.FieldByName("CLIENTE")->IsNull()) continue;
        dstObjetoOS.Edit();
        dstObjetoOS.FieldByName("CLIENTE")->SetAsVariant(Cab("CLIENTE").AsVariant());
        dstObjetoOS.Post();
    }
}

// Compares the type the order was loaded with to its current one. From "S" to "V" the row is
// closed with state 4, if the billing mode is 1, the default; from "V" to "S" it becomes active
// with state 1. Any other pair changes nothing.
void TDMVendas::AtualizarSituacaoOS() {
    const std::string antes = FTipoCarregado, agora = GetTipo();
    if (!dstOS.Active() || dstOS.IsEmpty()) return;
    // Only a row in browse mode needs Edit; one already being inserted or edited takes the
    // assignments directly.
    auto editar = [this] {
        if (dstOS.State() == TDataSetState::dsBrowse) dstOS.Edit();
    };
    if (antes == "S" && agora == "V" && ConfiguracaoInt("os.modo_faturamento", 1) == 1) {
        editar();
        dstOS.FieldByName("SITUACAO")->SetAsInteger(4);
        // A closing date already present is kept. The way back to "S" changes only the state, so
        // an order billed a second time keeps its first closing.
        if (dstOS.FieldByName("DATA_ENCERRAMENTO")->IsNull()) {
            const rtl::TDateTime agora = agoraLoja();
            // The whole part of the value is the day and the fraction is the hour: 46000.75 is
            // stored as day 46000 and 0.75, which is 18:00.
            dstOS.FieldByName("DATA_ENCERRAMENTO")->SetAsDateTime(std::floor(agora));
            dstOS.FieldByName("HORA_ENCERRAMENTO")->SetAsDateTime(agora - std::floor(agora));
        }
    } else if (antes == "V" && agora == "S") {
        editar();
        dstOS.FieldByName("SITUACAO")->SetAsInteger(1);
    }
}

// Checks first whether the client may have service orders, then how many the employee has open, so
// at most one warning is shown. The warning appears even to a user who may go on; without the
// right, another user's authorisation is needed, or the exception stops the change.
void TDMVendas::ValidarAberturaOS() {
    if (GetTipo() != "S") return;
    std::string texto;
    bool recusado = false;
    if (!Cab("CLIENTE").IsNull()) {
        // Starts at 1 so that a client without a row in CLIENTES is allowed, just as a null
        // PERMITIR_OS is.
        int permitir = 1;
        ExecutarConsulta("select coalesce(PERMITIR_OS, 1) from CLIENTES where CODIGO = :CODIGO",
                         [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Cab("CLIENTE").AsInteger()); },
                         [&](db::TIBSQL& q) { permitir = q.Fields(0)->AsInteger(); });
        if (permitir == 0) {
            texto = "Cliente não autorizado para abertura de ordem de serviço";
            recusado = true;
        }
    }
    if (!recusado) {
        // A negative value, which is also the default, means no limit. An order already opened as
        // a service order skips the count too, but not the client check above.
        const int limite = ConfiguracaoInt("parametros.qtd_maxima_os_aberta_funcionario", -1);
        if (FTipoAberturaOS == "S" || limite < 0) return;
        // Only the orders still open count: pending, active or paused.
        int abertas = 0;
        // The current order is left out by its number. An order of type "S" without an ORDSERV row
        // counts as pending through the coalesce. With a limit of 3, two others open pass and
        // three raise the warning.
        ExecutarConsulta("select count(*) from VENDAS VD left join ORDSERV OS on OS.NUMERO = VD.NUMERO\n"
                         "where VD.TIPO = :TIPO_OS and VD.FUNCIONARIO = :FUNCIONARIO and VD.NUMERO <> :NUMERO_ATUAL\n"
                         " and coalesce(OS.SITUACAO, 0) in (0, 1, 2)",
                         [&](db::TIBSQL& q) {
                             q.ParamByName("TIPO_OS")->SetAsString("S");
                             q.ParamByName("FUNCIONARIO")->SetAsInteger(Cab("FUNCIONARIO").AsInteger());
                             q.ParamByName("NUMERO_ATUAL")->SetAsInteger(Cab("NUMERO").AsInteger());
                         },
                         [&](db::TIBSQL& q) { abertas = q.Fields(0)->AsInteger(); });
        if (abertas < limite) return;
        texto = "Quantidade máxima de ordens de serviço abertas para o funcionário atingida";
    }
    ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
    if (Usuario.Master || Usuario.LiberarOS) return;
    // Remembers the mode before Autorizar, which may change it. The order is marked as opened only
    // when the mode was off both before and after the call, that is, when the authorisation was
    // really given and not left pending.
    const bool jaAdiando = FModoAutorizacoesPendentes;
    if (!Autorizar(texto, true, [](const TUsuario& a) { return a.LiberarOS; }, true))
        throw rtl::Exception("Usuário sem permissão para esta operação");
    if (!jaAdiando && !FModoAutorizacoesPendentes) FTipoAberturaOS = GetTipo();
}

// A service always takes an executor; a product does so only when the configuration enables it,
// which it does not by default.
bool TDMVendas::ItemTemExecutor() {
    return Item("TIPO_PRODUTO").AsInteger() == TipoProdutoServico ||
           ConfiguracaoBool("vendas.habilitar_executor_produto", false);
}

// ReadOnly belongs to the field and not to the row, so this has to run again when the current item
// or its product changes, or the previous item's rule would stay in force. Fields missing from the
// dataset are skipped.
void TDMVendas::AtualizarCamposExecutor() {
    if (!TabelaDetalhe.Active()) return;
    const bool servico = Item("TIPO_PRODUTO").AsInteger() == TipoProdutoServico;
    const bool executor = ItemTemExecutor();
    for (const char* c : {"FUNCIONARIO", "NOME_EXECUTOR", "EQUIPE_FUNCIONARIOS", "NOME_EQUIPE"})
        if (db::TField* f = TabelaDetalhe.FindField(c)) f->ReadOnly = !executor;
    db::TField* agenda = TabelaDetalhe.FindField("DATA_AGENDAMENTO");
    if (!agenda) return;
    // The product is looked up only for a service, so for anything else the date stays locked
    // without a query.
    bool periodico = false;
    if (servico)
        ExecutarConsulta("select coalesce(SERVICO_PERIODICO, 0) from PRODUTOS where CODIGO = :CODIGO",
                         [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(Item("PRODUTO").AsString()); },
                         [&](db::TIBSQL& q) { periodico = q.Fields(0)->AsInteger() != 0; });
    // An item changed from a periodic service to something else must not keep a next-execution
    // date, so the date is cleared if the row is being edited. Outside an edit it is only locked.
    agenda->ReadOnly = !periodico;
    if (agenda->ReadOnly && db::InEditModes(TabelaDetalhe.State()) && !agenda->IsNull())
        Atribuir(*agenda, rtl::Variant());
}

}  // namespace quarv
