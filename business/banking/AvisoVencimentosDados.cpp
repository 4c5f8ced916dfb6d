/*
 * Looks up the payables, receivables and cheques that fall due in a range of days and passes them
 * to a window registered from outside. MostrarAvisos drives it: it checks the connection and the
 * setting, builds a temporary module, runs Consultar and calls the window if there is a document
 * to show. The four permission flags travel into the SQL as parameters, so a kind the user may not
 * see gives no rows, and its total is masked by FormatarTotal. With no window registered the
 * queries still run, but nothing appears.
 */
#include "business/banking/AvisoVencimentosDados.h"

#include <cmath>

#include "business/finance/ServicosFinanceiro.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/Interfaces.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TFieldType;

namespace {

// One kind and its total, each only for the allowed.
constexpr const char* kDocumentos =
    "select 0 ORDEM, cast('CONTAS A PAGAR' as varchar(20)) TIPODOC, cast(PG.NUMERO_DOCUMENTO as varchar(30)) NUMDOC,\n"
    " PG.DATAEMISSAO, cast(PG.NOME_CREDOR as varchar(120)) CREDOR_DEVEDOR, PG.DATAVENCTO,\n"
    " cast(PG.VALOR as numeric(18,4)) VALOR, cast(PG.DEVIDO as numeric(18,4)) VALORDEVIDO\n"
    "from PAGAR PG where :AUTORIZADO_PAGAR = 1 and PG.DEVIDO > 0\n"
    " and (PG.DATAVENCTO between :DATA_INICIAL and :DATA_FINAL\n"
    "  or cast(PG.AGENDA_PAGAMENTO as date) between :DATA_INICIAL and :DATA_FINAL)\n"
    "union\n"
    "select 1, 'TOTAL', null, null, null, null, cast(sum(PG.VALOR) as numeric(18,4)), cast(sum(PG.DEVIDO) as "
    "numeric(18,4))\n"
    "from PAGAR PG where :AUTORIZADO_PAGAR = 1 and PG.DEVIDO > 0\n"
    " and (PG.DATAVENCTO between :DATA_INICIAL and :DATA_FINAL\n"
    "  or cast(PG.AGENDA_PAGAMENTO as date) between :DATA_INICIAL and :DATA_FINAL)\n"
    "having sum(PG.VALOR) > 0 or sum(PG.DEVIDO) > 0\n"
    "union\n"
    "select 2, 'CONTAS A RECEBER', RC.NUMDOC, RC.DATAEMISSAO, PE.NOME_RAZAOSOCIAL, RC.DATAVENCTO, RC.VALOR,\n"
    " RC.VALOR_DEVIDO\n"
    "from RECEBER RC join PESSOAS PE on (PE.CODIGO = RC.CLIENTE)\n"
    "where :AUTORIZADO_RECEBER = 1 and RC.SITUACAO not in (1, 4) and RC.DATAVENCTO between :DATA_INICIAL and "
    ":DATA_FINAL\n"
    "union\n"
    "select 3, 'TOTAL', null, null, null, null, sum(RC.VALOR), sum(RC.VALOR_DEVIDO)\n"
    "from RECEBER RC join PESSOAS PE on (PE.CODIGO = RC.CLIENTE)\n"
    "where :AUTORIZADO_RECEBER = 1 and RC.SITUACAO not in (1, 4) and RC.DATAVENCTO between :DATA_INICIAL and "
    ":DATA_FINAL\n"
    "having sum(RC.VALOR) > 0 or sum(RC.VALOR_DEVIDO) > 0\n"
    "union\n"
    "select 4, 'CHEQUES EMITIDOS', cast(CH.NUMCHEQUE as varchar(30)), CH.DATAEMISSAO, CH.FAVORECIDO, CH.DATAVENCTO,\n"
    " CH.VALOR, CH.VALORTOTAL\n"
    "from CHEQUES CH where :AUTORIZADO_CHEQUE_EMITIDO = 1 and CH.TIPO = 'E' and CH.SITUACAO in (0, 2)\n"
    " and CH.DATAVENCTO between :DATA_INICIAL and :DATA_FINAL\n"
    "union\n"
    "select 5, 'TOTAL', null, null, null, null, sum(CH.VALOR), sum(CH.VALORTOTAL)\n"
    "from CHEQUES CH where :AUTORIZADO_CHEQUE_EMITIDO = 1 and CH.TIPO = 'E' and CH.SITUACAO in (0, 2)\n"
    " and CH.DATAVENCTO between :DATA_INICIAL and :DATA_FINAL\n"
    "having sum(CH.VALOR) > 0\n"
    "union\n"
    "select 6, 'CHEQUES RECEBIDOS', cast(CH.NUMCHEQUE as varchar(30)), CH.DATAEMISSAO, CH.NOMEEMITENTE,\n"
    " CH.DATAVENCTO, CH.VALOR, CH.VALOR\n"
    "from CHEQUES CH where :AUTORIZADO_CHEQUE_RECEBIDO = 1 and CH.TIPO = 'R' and CH.SITUACAO in (0, 2)\n"
    " and CH.DATAVENCTO between :DATA_INICIAL and :DATA_FINAL\n"
    "union\n"
    "select 7, 'TOTAL', null, null, null, null, sum(CH.VALOR), sum(CH.VALORTOTAL)\n"
    "from CHEQUES CH where :AUTORIZADO_CHEQUE_RECEBIDO = 1 and CH.TIPO = 'R' and CH.SITUACAO in (0, 2)\n"
    " and CH.DATAVENCTO between :DATA_INICIAL and :DATA_FINAL\n"
    "having sum(CH.VALOR) > 0\n"
    "order by 1, 3";

// Gives exactly one row, since RDB$DATABASE has one. A kind that is refused or has nothing due
// sums to null, which coalesce turns into 0; the mask set in FormatarTotal is what tells the two
// apart on screen.
constexpr const char* kTotais =
    "select\n"
    " (select coalesce(sum(DEVIDO), 0) from PAGAR where :AUTORIZADO_PAGAR = 1 and QUITADO = 'N'\n"
    "  and (DATAVENCTO between :DATA_INICIAL and :DATA_FINAL\n"
    "   or cast(AGENDA_PAGAMENTO as date) between :DATA_INICIAL and :DATA_FINAL)) PAGAR,\n"
    " (select coalesce(sum(VALOR_DEVIDO), 0) from RECEBER where :AUTORIZADO_RECEBER = 1 and SITUACAO not in (1, 4)\n"
    "  and DATAVENCTO between :DATA_INICIAL and :DATA_FINAL) RECEBER,\n"
    " (select coalesce(sum(VALORTOTAL), 0) from CHEQUES where :AUTORIZADO_CHEQUE_EMITIDO = 1 and TIPO = 'E'\n"
    "  and SITUACAO in (0, 2) and DATAVENCTO between :DATA_INICIAL and :DATA_FINAL) CHEQUESE,\n"
    " (select coalesce(sum(VALORTOTAL), 0) from CHEQUES where :AUTORIZADO_CHEQUE_RECEBIDO = 1 and TIPO = 'R'\n"
    "  and SITUACAO in (0, 2) and DATAVENCTO between :DATA_INICIAL and :DATA_FINAL) CHEQUESR\n"
    "from RDB$DATABASE";

// Both queries use the same six parameter names, so one routine binds either. The dates lose their
// time of day, 45000.75 becoming 45000, and both ends count because the SQL uses between.
void parametros(db::TIBDataSet& q, bool p, bool r, bool e, bool c, rtl::TDateTime i, rtl::TDateTime f) {
    q.ParamByName("AUTORIZADO_PAGAR")->SetAsInteger(p ? 1 : 0);
    q.ParamByName("AUTORIZADO_RECEBER")->SetAsInteger(r ? 1 : 0);
    q.ParamByName("AUTORIZADO_CHEQUE_EMITIDO")->SetAsInteger(e ? 1 : 0);
    q.ParamByName("AUTORIZADO_CHEQUE_RECEBIDO")->SetAsInteger(c ? 1 : 0);
    q.ParamByName("DATA_INICIAL")->SetAsDate(std::floor(i));
    q.ParamByName("DATA_FINAL")->SetAsDate(std::floor(f));
}

// The window, registered by the window's unit (a data module reaches
// windows only through a registration).
std::function<void(TDMAvisoVencimentos&)>& janela() {
    // Created on first use, so a unit may register its window during static initialisation
    // whatever the order. It stays empty, and tests false, until then.
    static std::function<void(TDMAvisoVencimentos&)> f;
    return f;
}

}  // namespace

// Holds a single window: a later registration replaces the earlier one.
void RegistrarJanelaAvisoVencimentos(std::function<void(TDMAvisoVencimentos&)> Janela) { janela() = std::move(Janela); }

// Goes back from today over the weekend days and holidays just before it, so what fell due on them
// is still announced on the next working day. On a Monday after a working Friday it passes Sunday
// and Saturday and returns Saturday; if that Friday was a holiday and Thursday was not, it returns
// Friday. After a working day it returns today, which is itself not tested.
rtl::TDateTime InicioAvisoVencimentos(rtl::TDateTime Hoje) {
    rtl::TDateTime d = std::floor(Hoje);
    for (;;) {
        const rtl::TDateTime anterior = d - 1;
        const int semana = rtl::DayOfWeek(anterior);   // 1 Sunday ... 7 Saturday
        if (semana != 1 && semana != 7 && !Feriado(anterior)) return d;
        d = anterior;
    }
}

// A null BancoDados falls back to the application's database. Both queries share the one
// transaction created here, and their fields are defined before either is opened.
TDMAvisoVencimentos::TDMAvisoVencimentos(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : ui::TComponent(AOwner), FBancoDados(BancoDados ? BancoDados : GetBancoDados()) {
    SetName("DMAvisoVencimentos");
    TrLocal = NovaTransacao(FBancoDados);
    db::TIBDataSet& d = QyDocumentos;
    d.SetDatabase(FBancoDados);
    d.SetTransaction(TrLocal.get());
    // Hidden from the user but first in the query's sort: each kind has an even number for its
    // documents and the next odd one for its total, so 0 lists the payables and 1 closes them.
    AdicionarCampo(d, "ORDEM", TFieldType::ftInteger, 0, "Ordem")->Visible = false;
    AdicionarCampo(d, "TIPODOC", TFieldType::ftString, 20, "TIPO");
    AdicionarCampo(d, "NUMDOC", TFieldType::ftString, 30, "DOCUMENTO Nº");
    AdicionarCampo(d, "DATAEMISSAO", TFieldType::ftDate, 0, "EMISSÃO");
    AdicionarCampo(d, "CREDOR_DEVEDOR", TFieldType::ftString, 120, "NOME DO TITULAR");
    AdicionarCampo(d, "DATAVENCTO", TFieldType::ftDate, 0, "VENCIMENTO");
    AdicionarCampo(d, "VALOR", TFieldType::ftBCD, 4, "VALOR R$")->DisplayFormat = ",0.00";
    AdicionarCampo(d, "VALORDEVIDO", TFieldType::ftBCD, 4, "VALOR DEVIDO R$")->DisplayFormat = ",0.00";
    d.SelectSQL().SetText(kDocumentos);
    db::TIBDataSet& t = QyTotais;
    t.SetDatabase(FBancoDados);
    t.SetTransaction(TrLocal.get());
    // Because the fields are created here, Consultar can format them even when this query was left
    // closed. The names must match the column aliases in kTotais.
    for (const char* c : {"PAGAR", "RECEBER", "CHEQUESE", "CHEQUESR"}) AdicionarCampo(t, c, TFieldType::ftBCD, 4, c);
    t.SelectSQL().SetText(kTotais);
}

// The queries are closed before the transaction they run in is ended. A rollback loses nothing, as
// this module only reads.
TDMAvisoVencimentos::~TDMAvisoVencimentos() {
    QyDocumentos.Close();
    QyTotais.Close();
    if (TrLocal) db::RollbackQuietly(*TrLocal);
}

// The handler replaces the text whatever the value, so a refused total shows asterisks and not a 0
// that would read as nothing due. The edit format is set as well as the display one. The other
// branch removes the handler, since the same module can be queried again with other permissions.
void TDMAvisoVencimentos::FormatarTotal(db::TField& Campo, bool Oculto, const char* Formato) {
    Campo.DisplayFormat = Oculto ? "*****;*****" : Formato;
    Campo.EditFormat = Campo.DisplayFormat;
    if (Oculto) Campo.OnGetText = [](db::TField&, std::string& t, bool) { t = "*****"; };
    else Campo.OnGetText = nullptr;
}

void TDMAvisoVencimentos::Consultar(bool Pagar, bool Receber, bool ChequesEmitidos, bool ChequesRecebidos,
                                    rtl::TDateTime DataInicial, rtl::TDateTime DataFinal) {
    QyDocumentos.Close();
    parametros(QyDocumentos, Pagar, Receber, ChequesEmitidos, ChequesRecebidos, DataInicial, DataFinal);
    QyDocumentos.Open();
    QyDocumentos.FetchAll();
    QyTotais.Close();
    // With no documents the totals are not queried and QyTotais stays closed; the formatting below
    // is applied either way.
    if (!QyDocumentos.IsEmpty()) {
        parametros(QyTotais, Pagar, Receber, ChequesEmitidos, ChequesRecebidos, DataInicial, DataFinal);
        QyTotais.Open();
    }
    // The flags say what is allowed and FormatarTotal expects what is hidden, hence the negation.
    FormatarTotal(*QyTotais.FieldByName("PAGAR"), !Pagar, ",0.00");
    FormatarTotal(*QyTotais.FieldByName("RECEBER"), !Receber, ",0.00");
    FormatarTotal(*QyTotais.FieldByName("CHEQUESE"), !ChequesEmitidos, ",0.00");
    FormatarTotal(*QyTotais.FieldByName("CHEQUESR"), !ChequesRecebidos, ",0.00");
}

void TDMAvisoVencimentos::MostrarAvisos(bool Pagar, bool Receber, bool ChequesEmitidos, bool ChequesRecebidos) {
    // With no database, no connection or the setting switched off, the notice is skipped without
    // an error.
    db::TIBDatabase* bd = GetBancoDados();
    if (!bd || !bd->Connected()) return;
    if (!TParametros(bd).GetMostrarAvisoDeVencimentos()) return;
    const rtl::TDateTime hoje = DiaLojaPadrao(bd);
    auto* dm = ui::New<TDMAvisoVencimentos>(nullptr, bd);
    try {
        // The range ends today, inclusive, so documents due before its start are not listed.
        dm->Consultar(Pagar, Receber, ChequesEmitidos, ChequesRecebidos, InicioAvisoVencimentos(hoje), hoje);
        // The window receives a reference to a module that is freed as soon as the call returns,
        // so it must be finished with it by then.
        if (!dm->QyDocumentos.IsEmpty() && janela()) janela()(*dm);
    } catch (...) {
        // Freed on the failure path too, before the error goes on to the caller.
        ui::Free(dm);
        throw;
    }
    ui::Free(dm);
}

// Installs MostrarAvisos as the notice called through the finance services' hook. The four flags
// are all bool, so the compiler would not notice a changed order: payables, receivables, issued
// cheques, received cheques.
void RegistrarAvisoVencimentos() {
    RegistrarAvisoVencimentosCobranca([](bool p, bool r, bool e, bool c) { TDMAvisoVencimentos::MostrarAvisos(p, r, e, c); });
}

}  // namespace quarv
