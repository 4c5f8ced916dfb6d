/*
 * Reads a day's service appointments, lets them be edited in memory and writes them back.
 * CarregarDia opens the day's lines in QyAgenda, and each move there reopens QyServicosAgendados
 * for the current line. CarregarAgendamentos copies those services into cdsAgendamentos, whose
 * field events look up objects and services as the user types. Nothing of these edits reaches the
 * appointment tables until Gravar, which uses its own transaction and deletes the loaded rows that
 * are no longer listed. FAjustando marks the code's own field changes, so that the events don't
 * answer them.
 */
#include "business/sales/AgendaServicosDados.h"

#include <algorithm>

#include "business/products/ProdutosDados.h"
#include "business/sales/VendasDados.h"
#include "common/Global.h"
#include "common/MenuPrincipal.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/InterfacesVendas.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/ContatosDados.h"

namespace quarv {

using db::TFieldType;

namespace {

// The object's last service order: its owner, person responsible and odometer.
const char* const ColunasUltimaOS =
    "  (select first 1 O.PROPRIETARIO from ORDSERV O where O.OBJETO_ID = OB.ID order by O.NUMERO desc) "
    "ULT_PROPRIETARIO,\n"
    "  (select first 1 O.RESPCONS from ORDSERV O where O.OBJETO_ID = OB.ID order by O.NUMERO desc) "
    "ULT_RESP_CONSERTO,\n"
    "  (select first 1 O.ODOMETRO from ORDSERV O where O.OBJETO_ID = OB.ID order by O.NUMERO desc) "
    "ULT_ODOMETRO\n";

// Ends in a comma because ColunasUltimaOS must follow it, and then a "from" clause that names the
// tables OB and P.
const char* const SQLObjetos =
    "select OB.ID, OB.DESCRICAO, OB.NUMERO_SERIE, OB.MARCA, OB.MODELO, OB.CLIENTE, P.NOME_RAZAOSOCIAL,\n"
    "  P.APELIDO_FANTASIA,\n";

// Reads see what others have committed, take the last committed version of a row that is being
// changed, and report a lock conflict at once instead of waiting.
void prepararTransacao(db::TIBTransaction& t, db::TIBDatabase* bd) {
    t.SetDefaultDatabase(bd);
    t.Params().Clear();
    for (const char* p : {"read_committed", "rec_version", "nowait"}) t.Params().Add(p);
}

// Midnight counts as no time, as it does in Gravar: null and 00:00 both show "--:--", and half
// past two in the afternoon shows "14:30".
void mostrarHora(db::TField* f) {
    if (!f) return;
    f->OnGetText = [](db::TField& c, std::string& t, bool) {
        t = c.IsNull() || rtl::TimeOf(c.AsDateTime()) == 0 ? "--:--" : rtl::FormatDateTime("hh:nn", c.AsDateTime());
    };
}

// Only the digits decide the format: 11 of them give "(11) 90000-1234" and 10 give "(11)
// 3000-1234". With any other count the text is shown as stored, so extensions and partial numbers
// stay readable. The stored value doesn't change.
void mostrarTelefone(db::TField* f) {
    if (!f) return;
    f->OnGetText = [](db::TField& c, std::string& t, bool) {
        std::string d;
        for (char ch : c.AsString())
            if (ch >= '0' && ch <= '9') d += ch;
        if (d.size() == 11) t = "(" + d.substr(0, 2) + ") " + d.substr(2, 5) + "-" + d.substr(7);
        else if (d.size() == 10) t = "(" + d.substr(0, 2) + ") " + d.substr(2, 4) + "-" + d.substr(6);
        else t = c.AsString();
    };
}

// A column absent from the dataset is skipped, so a query can lose a column without breaking its
// labels.
void rotular(db::TDataSet& d, std::initializer_list<std::pair<const char*, const char*>> rotulos) {
    for (const auto& [campo, rotulo] : rotulos)
        if (db::TField* f = d.FindField(campo)) f->SetDisplayLabel(rotulo);
}

}  // namespace

// RDB$DATABASE holds a single row, so the query answers 1 or 0 even when the schedule is empty.
// Without a connected database the answer is false, not an error.
bool ExisteAgendamentoHoje(db::TIBDatabase* bd) {
    db::TIBDatabase* banco = bd ? bd : GetBancoDados();
    if (!banco || !banco->Connected()) return false;
    bool tem = false;
    ConsultarLinhas(
        "select IIF(EXISTS(select ID from AGENDA_SERVICOS where DATA = :DATA), 1, 0) from RDB$DATABASE",
        [banco](db::TIBSQL& q) { q.ParamByName("DATA")->SetAsDate(DiaLoja(banco)); },
        [&](db::TIBSQL& q) { tem = q.Fields(0)->AsInteger() == 1; }, banco);
    return tem;
}

TDMAgendaServicos::TDMAgendaServicos(ui::TComponent* AOwner, db::TIBDatabase* bd)
    : ui::TComponent(AOwner), FBancoDados(bd ? bd : GetBancoDados()) {
    SetName("DMAgendaServicos");
    prepararTransacao(TRLocal, FBancoDados);
    for (db::TIBQuery* q : {&QyAgenda, &QyServicosAgendados, &QyPesquisaObjetosOS}) {
        q->SetDatabase(FBancoDados);
        q->SetTransaction(&TRLocal);
    }
    // One line per date, time, client and object; QTD_AGENDAMENTOS counts the services behind it,
    // so three services for one car at 14:00 make one line with 3. A null SITUACAO becomes -1 in
    // the coalesce and switches that filter off. A column added to the select must be added to the
    // group by as well.
    QyAgenda.SQL().SetText(
        "select AG.DATA, AG.HORA, AG.CLIENTE, P.NOME_RAZAOSOCIAL NOME_DEVEDOR, P.APELIDO_FANTASIA, P.TELEFONE,\n"
        "  P.CELULAR, P.EMAIL, P.CONTATO, E.LOGRADOURO ENDERECO, E.BAIRRO, C.CIDADE, C.UF, AG.OBJETO_ID,\n"
        "  count(*) QTD_AGENDAMENTOS\n"
        "from AGENDA_SERVICOS AG\n"
        "inner join PESSOAS P on P.CODIGO = AG.CLIENTE\n"
        "left join ENDERECOS E on E.ID = P.ENDERECO\n"
        "left join CIDADES C on C.CODIGO = E.CIDADE\n"
        "where AG.DATA = :DATA and (coalesce(:SITUACAO, -1) = -1 or AG.SITUACAO = :SITUACAO)\n"
        "group by AG.DATA, AG.HORA, AG.CLIENTE, P.NOME_RAZAOSOCIAL, P.APELIDO_FANTASIA, P.TELEFONE, P.CELULAR,\n"
        "  P.EMAIL, P.CONTATO, E.LOGRADOURO, E.BAIRRO, C.CIDADE, C.UF, AG.OBJETO_ID\n"
        "order by AG.DATA, P.NOME_RAZAOSOCIAL, AG.CLIENTE");
    QyAgenda.AfterOpen = [](db::TDataSet& d) {
        rotular(d, {{"HORA", "Hora"}, {"CLIENTE", "Cliente"}, {"NOME_DEVEDOR", "Nome"},
                    {"APELIDO_FANTASIA", "Apelido/fantasia"}, {"TELEFONE", "Telefone"}, {"CELULAR", "Celular"},
                    {"EMAIL", "E-mail"}, {"CONTATO", "Contato"}, {"ENDERECO", "Endereço"}, {"BAIRRO", "Bairro"},
                    {"CIDADE", "Cidade"}, {"UF", "UF"}});
        mostrarHora(d.FindField("HORA"));
        mostrarTelefone(d.FindField("TELEFONE"));
        mostrarTelefone(d.FindField("CELULAR"));
    };
    // Master and detail are tied here by hand: each move in the day's lines reopens the services
    // for the new line.
    QyAgenda.AfterScroll = [this](db::TDataSet&) { abrirServicos(); };
    // The four parameters come from the current line of QyAgenda, set in abrirServicos. The inner
    // joins leave out an appointment whose object or service has no row in its table.
    QyServicosAgendados.SQL().SetText(
        std::string("select AG.ID, AG.DATA, AG.HORA, AG.SITUACAO, AG.OBJETO_ID, AG.SERVICO, AG.OBSERVACOES,\n"
                    "  OB.DESCRICAO DESCRICAO_OBJETO, OB.NUMERO_SERIE, OB.MARCA, OB.MODELO, PR.DESCRICAO "
                    "DESCRICAO_SERVICO,\n") +
        ColunasUltimaOS +
        "from AGENDA_SERVICOS AG\n"
        "inner join OBJETO_OS OB on OB.ID = AG.OBJETO_ID\n"
        "inner join PRODUTOS PR on PR.CODIGO = AG.SERVICO\n"
        "where AG.DATA = :DATA and (AG.HORA is null or AG.HORA = :HORA) and AG.CLIENTE = :CLIENTE\n"
        "  and AG.OBJETO_ID = :OBJETO_ID\n"
        "order by AG.DATA, AG.HORA, AG.OBJETO_ID, PR.DESCRICAO");
    QyServicosAgendados.AfterOpen = [](db::TDataSet& d) {
        rotular(d, {{"SERVICO", "Serviço"}, {"DESCRICAO_SERVICO", "Descrição do serviço"},
                    {"DESCRICAO_OBJETO", "Objeto"}, {"NUMERO_SERIE", "Identificação"}, {"MARCA", "Marca"},
                    {"MODELO", "Modelo"}, {"SITUACAO", "Situação"}, {"ULT_PROPRIETARIO", "Último proprietário"},
                    {"ULT_RESP_CONSERTO", "Último responsável"}, {"ULT_ODOMETRO", "Último odômetro"}});
        // Only situation 0, the one Gravar writes, has a text; other values show blank.
        if (db::TField* f = d.FindField("SITUACAO"))
            f->OnGetText = [](db::TField& c, std::string& t, bool) { t = c.AsInteger() == 0 ? "0-Agendado" : ""; };
        if (db::TField* f = d.FindField("ULT_ODOMETRO")) f->DisplayFormat = "0000000.0";
    };
    QyPesquisaObjetosOS.SQL().SetText(std::string(SQLObjetos) + ColunasUltimaOS +
                                      "from OBJETO_OS OB left join PESSOAS P on P.CODIGO = OB.CLIENTE\n"
                                      "where coalesce(OB.DESCRICAO, '') <> ''");
    QyPesquisaObjetosOS.AfterOpen = [](db::TDataSet& d) {
        rotular(d, {{"ID", "Nº"}, {"DESCRICAO", "Descrição"}, {"NUMERO_SERIE", "Identificação"}, {"MARCA", "Marca"},
                    {"MODELO", "Modelo"}, {"CLIENTE", "Cliente"}, {"NOME_RAZAOSOCIAL", "Nome do cliente"},
                    {"APELIDO_FANTASIA", "Apelido/fantasia"}, {"ULT_PROPRIETARIO", "Último proprietário"},
                    {"ULT_RESP_CONSERTO", "Último responsável"}, {"ULT_ODOMETRO", "Último odômetro"}});
        if (db::TField* f = d.FindField("ID")) f->DisplayFormat = "00000";
    };

    // The working list lives in memory only. Its ID is the key in AGENDA_SERVICOS and stays empty
    // on a new row, which is how Gravar knows that it needs a new key.
    db::TClientDataSet& c = cdsAgendamentos;
    AdicionarCampo(c, "ID", TFieldType::ftLargeint, 0, "#");
    AdicionarCampo(c, "OBJETO_ID", TFieldType::ftInteger, 0, "# Equipamento");
    AdicionarCampo(c, "DESCRICAO_OBJETO", TFieldType::ftString, 40, "Objeto");
    AdicionarCampo(c, "NUMERO_SERIE", TFieldType::ftString, 40, "Identificação (Placa/Chassi/Nº Série)");
    AdicionarCampo(c, "MARCA", TFieldType::ftString, 40, "Marca");
    AdicionarCampo(c, "MODELO", TFieldType::ftString, 30, "Modelo");
    AdicionarCampo(c, "CODIGO_SERVICO", TFieldType::ftString, 16, "Código do Serviço", 0, true);
    AdicionarCampo(c, "DESCRICAO_SERVICO", TFieldType::ftString, 60, "Serviço");
    AdicionarCampo(c, "OBSERVACOES", TFieldType::ftMemo, 0, "Observações");
    AdicionarCampo(c, "ULT_PROPRIETARIO", TFieldType::ftString, 120, "Último proprietário");
    AdicionarCampo(c, "ULT_RESP_CONSERTO", TFieldType::ftString, 120, "Último responsável");
    AdicionarCampo(c, "ULT_ODOMETRO", TFieldType::ftFloat, 0, "Último odômetro")->DisplayFormat = "0000000.0";
    // The dataset is built from the fields declared above, so a new column has to be added before
    // this call.
    c.CreateDataSet();
    // FDescricaoServico holds the last accepted description of the current row. A new row has
    // none, and a leftover from the previous row would be put back by descricaoAlterada.
    c.OnNewRecord = [this](db::TDataSet& d) {
        d.FieldByName("OBJETO_ID")->Clear();
        FDescricaoServico.clear();
    };
    // Moving to another row brings that row's description along, so typed text is compared with
    // the right one.
    c.AfterScroll = [this](db::TDataSet& d) { FDescricaoServico = d.FieldByName("DESCRICAO_SERVICO")->AsString(); };
    // Each posted row leaves its object's four texts in FObjetosLista under the object's number.
    // lerObjeto uses them when another row names the same object, and a later post for that number
    // replaces the entry.
    c.AfterPost = [this](db::TDataSet& d) {
        const int objeto = d.FieldByName("OBJETO_ID")->AsInteger();
        if (objeto > 0)
            FObjetosLista[objeto] = {d.FieldByName("DESCRICAO_OBJETO")->AsString(), d.FieldByName("NUMERO_SERIE")->AsString(),
                                     d.FieldByName("MARCA")->AsString(), d.FieldByName("MODELO")->AsString()};
    };
    // Choosing an object by number fills in its texts. The flag keeps this lookup out while rows
    // are being loaded and while NovoObjeto assigns a number that has no stored row yet.
    c.FieldByName("OBJETO_ID")->OnChange = [this](db::TField& f) {
        if (!FAjustando && !f.IsNull() && f.AsInteger() > 0) lerObjeto(f.AsInteger());
    };
    // Code and description each set the other. Without the flag, the description written by
    // servicoAlterado would start descricaoAlterada for text that was not typed.
    c.FieldByName("CODIGO_SERVICO")->OnChange = [this](db::TField&) {
        if (!FAjustando) servicoAlterado();
    };
    c.FieldByName("DESCRICAO_SERVICO")->OnChange = [this](db::TField&) {
        if (!FAjustando) descricaoAlterada();
    };
}

TDMAgendaServicos::~TDMAgendaServicos() {
    // The products module is created without an owner, so it has to be freed here.
    ui::Free(FProdutos);
    // The schedule is written by Gravar in a transaction of its own; this
    // one only read.
    db::RollbackQuietly(TRLocal);
}

// Created at the first search and then reused, so a schedule that is only viewed doesn't pay for
// it. The reference is valid as long as this module lives.
TDMProdutos& TDMAgendaServicos::Produtos() {
    if (!FProdutos) {
        FProdutos = ui::New<TDMProdutos>(nullptr, FBancoDados, true, true);
    }
    return *FProdutos;
}

void TDMAgendaServicos::CarregarDia(rtl::TDateTime Data) {
    // Only the date part is kept, since the query compares it with a date column.
    // AbrirCadastroCliente uses FDia to read the same day again.
    FDia = rtl::DateOf(Data);
    // Both queries use TRLocal, so they are closed before NovaLeitura works on that transaction.
    QyServicosAgendados.Close();
    QyAgenda.Close();
    NovaLeitura(TRLocal);
    QyAgenda.ParamByName("DATA")->SetAsDate(FDia);
    // Null asks for every situation; see the coalesce in the query.
    QyAgenda.ParamByName("SITUACAO")->Clear();
    QyAgenda.Open();
    // Makes the services match the day's first line, and leaves them closed when the day has none.
    abrirServicos();
}

// With no line to follow, the services query stays closed instead of keeping the previous line's
// rows. CarregarAgendamentos and GerarOS test for exactly that state.
void TDMAgendaServicos::abrirServicos() {
    QyServicosAgendados.Close();
    if (!QyAgenda.Active() || QyAgenda.IsEmpty()) return;
    auto f = [&](const char* c) { return QyAgenda.FieldByName(c); };
    QyServicosAgendados.ParamByName("DATA")->SetAsDate(f("DATA")->AsDateTime());
    // A line without a time passes 0; its services are found by the query's "HORA is null" test,
    // not by this value.
    QyServicosAgendados.ParamByName("HORA")->SetAsTime(f("HORA")->IsNull() ? 0 : f("HORA")->AsDateTime());
    QyServicosAgendados.ParamByName("CLIENTE")->SetAsInteger(f("CLIENTE")->AsInteger());
    QyServicosAgendados.ParamByName("OBJETO_ID")->SetAsInteger(f("OBJETO_ID")->AsInteger());
    QyServicosAgendados.Open();
}

// Returns the nearest day with an appointment before or after Data, or 0 when there is none. With
// appointments on the 3rd, 7th and 12th, asking from the 7th gives the 3rd or the 12th, as the
// comparison is strict. Rows dated 1899-12-31 are never offered as a neighbour.
rtl::TDateTime TDMAgendaServicos::diaVizinho(rtl::TDateTime Data, bool Anterior) {
    rtl::TDateTime r = 0;
    ConsultarLinhas(Anterior ? "select max(DATA) from AGENDA_SERVICOS where DATA < :DATA and DATA <> '1899-12-31'"
                             : "select min(DATA) from AGENDA_SERVICOS where DATA > :DATA and DATA <> '1899-12-31'",
                    [&](db::TIBSQL& q) { q.ParamByName("DATA")->SetAsDate(rtl::DateOf(Data)); },
                    [&](db::TIBSQL& q) {
                        // max and min return one row even when nothing matches, with null in it,
                        // so the null test and not the row count tells that no day was found.
                        if (!q.Fields(0)->IsNull()) r = q.Fields(0)->AsDateTime();
                    },
                    FBancoDados);
    return r;
}

rtl::TDateTime TDMAgendaServicos::AgendamentoAnterior(rtl::TDateTime Data) { return diaVizinho(Data, true); }
rtl::TDateTime TDMAgendaServicos::ProximoAgendamento(rtl::TDateTime Data) { return diaVizinho(Data, false); }

// An edit in progress is cancelled first, so that its half-filled row is not posted. The loaded
// keys must go together with the rows: if FCarregados kept them, the next Gravar would find them
// missing from the list and delete those appointments.
void TDMAgendaServicos::Limpar() {
    if (db::InEditModes(cdsAgendamentos.State())) cdsAgendamentos.Cancel();
    cdsAgendamentos.EmptyDataSet();
    FCarregados.clear();
    FObjetosLista.clear();
    FDescricaoServico.clear();
}

// Replaces the working list with the services of the current line, dropping unsaved edits. Both
// queries must be open, which means a line has to be selected.
void TDMAgendaServicos::CarregarAgendamentos() {
    if (!QyAgenda.Active() || !QyServicosAgendados.Active()) throw rtl::Exception("Nenhum registro selecionado");
    Limpar();
    db::TDataSet& s = QyServicosAgendados;
    for (s.First(); !s.Eof(); s.Next()) {
        // The values come ready from the query, so the field events are held off; otherwise each
        // row would look up its object and service again. AfterPost still runs and records the
        // object.
        FAjustando = true;
        try {
            cdsAgendamentos.Append();
            auto c = [&](const char* n) { return cdsAgendamentos.FieldByName(n); };
            c("ID")->SetAsInteger(s.FieldByName("ID")->AsInteger());
            c("OBJETO_ID")->SetAsInteger(s.FieldByName("OBJETO_ID")->AsInteger());
            for (const char* n : {"DESCRICAO_OBJETO", "NUMERO_SERIE", "MARCA", "MODELO", "DESCRICAO_SERVICO",
                                  "OBSERVACOES", "ULT_PROPRIETARIO", "ULT_RESP_CONSERTO"})
                c(n)->SetAsString(s.FieldByName(n)->AsString());
            c("CODIGO_SERVICO")->SetAsString(s.FieldByName("SERVICO")->AsString());
            c("ULT_ODOMETRO")->SetAsFloat(s.FieldByName("ULT_ODOMETRO")->AsFloat());
            cdsAgendamentos.Post();
        } catch (...) {
            // The flag is reset before the error goes on, or the lookups would stay off for later
            // typing.
            FAjustando = false;
            throw;
        }
        FAjustando = false;
        // Remembers which stored rows this list started with. Gravar compares them with the rows
        // it writes to find the removed ones.
        FCarregados.push_back(s.FieldByName("ID")->AsInteger());
    }
    s.First();
    cdsAgendamentos.First();
}

// A row still being edited is posted first, so the user can add several services in a row without
// confirming each.
void TDMAgendaServicos::IncluirAgendamento() {
    if (db::InEditModes(cdsAgendamentos.State())) cdsAgendamentos.Post();
    cdsAgendamentos.Append();
}

void TDMAgendaServicos::ConfirmarAgendamento() {
    if (db::InEditModes(cdsAgendamentos.State())) cdsAgendamentos.Post();
}

void TDMAgendaServicos::CancelarAgendamento() {
    if (db::InEditModes(cdsAgendamentos.State())) cdsAgendamentos.Cancel();
}

void TDMAgendaServicos::RemoverAgendamento() {
    // A row not yet posted is only cancelled. A posted one leaves the list here, and its stored
    // appointment, if it was loaded from one, is deleted by Gravar.
    if (cdsAgendamentos.State() == db::TDataSetState::dsInsert) {
        cdsAgendamentos.Cancel();
        return;
    }
    if (!cdsAgendamentos.IsEmpty()) cdsAgendamentos.Delete();
}

// Starts an edit only from the browse state, so calling it during an insert or edit leaves that
// work alone.
void TDMAgendaServicos::EditarAgendamento() {
    if (!cdsAgendamentos.IsEmpty() && cdsAgendamentos.State() == db::TDataSetState::dsBrowse)
        cdsAgendamentos.Edit();
}

// Takes the object's number from the generator right away, so that further rows can name the same
// object before it is stored. The user types its texts into the row, and Gravar creates the
// record. A cancelled row just leaves a gap in the numbers.
void TDMAgendaServicos::NovoObjeto() {
    if (!db::InEditModes(cdsAgendamentos.State())) return;
    // No object is stored under this number yet, so the lookup is held off.
    FAjustando = true;
    cdsAgendamentos.FieldByName("OBJETO_ID")->SetAsInteger(GenID("GEN_OBJETO_OS_ID", 1, FBancoDados));
    FAjustando = false;
}

// Fills the current row from the object's number, first from the rows already posted in this list
// and then from the database. The list comes first because its texts may be newer than the stored
// ones.
void TDMAgendaServicos::lerObjeto(int Id) {
    auto c = [&](const char* n) { return cdsAgendamentos.FieldByName(n); };
    // An object made in this list is not stored yet: its other rows tell it.
    if (auto it = FObjetosLista.find(Id); it != FObjetosLista.end()) {
        const char* const nomes[] = {"DESCRICAO_OBJETO", "NUMERO_SERIE", "MARCA", "MODELO"};
        for (size_t i = 0; i < 4; ++i) c(nomes[i])->SetAsString(it->second[i]);
        return;
    }
    bool achou = false;
    ConsultarLinhas(
        std::string(SQLObjetos) + ColunasUltimaOS +
            "from OBJETO_OS OB left join PESSOAS P on P.CODIGO = OB.CLIENTE where OB.ID = :ID",
        [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(Id); },
        [&](db::TIBSQL& q) {
            achou = true;
            c("DESCRICAO_OBJETO")->SetAsString(q.FieldByName("DESCRICAO")->AsString());
            for (const char* n : {"NUMERO_SERIE", "MARCA", "MODELO", "ULT_PROPRIETARIO", "ULT_RESP_CONSERTO"})
                c(n)->SetAsString(q.FieldByName(n)->AsString());
            c("ULT_ODOMETRO")->SetAsFloat(q.FieldByName("ULT_ODOMETRO")->AsFloat());
        },
        FBancoDados);
    (void)achou;
}

// Turns a service code into its description. A blank code clears the description; an unknown code,
// or a product that is not a service, raises an error before the description field is touched.
void TDMAgendaServicos::servicoAlterado() {
    db::TField& codigo = *cdsAgendamentos.FieldByName("CODIGO_SERVICO");
    if (rtl::Trim(codigo.AsString()).empty()) {
        FDescricaoServico.clear();
    } else {
        bool achou = false;
        int tipo = 0;
        std::string descricao;
        ConsultarLinhas(
            "select DESCRICAO, TIPO from PRODUTOS where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(rtl::Trim(codigo.AsString())); },
            [&](db::TIBSQL& q) {
                achou = true;
                descricao = q.Fields(0)->AsString();
                tipo = q.Fields(1)->AsInteger();
            },
            FBancoDados);
        if (!achou)
            throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {codigo.DisplayLabel(), codigo.AsString()}));
        if (tipo != TipoProdutoServico) throw rtl::Exception("Item selecionado não é do tipo 'Serviços'");
        // Set before the field is written, so the accepted text and the displayed text agree.
        FDescricaoServico = descricao;
    }
    FAjustando = true;
    cdsAgendamentos.FieldByName("DESCRICAO_SERVICO")->SetAsString(FDescricaoServico);
    FAjustando = false;
}

// Lets the user choose a service by typing the start of its description: "Troca" is searched as
// "Troca%". Text equal to the accepted description, ignoring case, or blank text starts no search,
// and the accepted description is put back.
void TDMAgendaServicos::descricaoAlterada() {
    db::TField& f = *cdsAgendamentos.FieldByName("DESCRICAO_SERVICO");
    const std::string texto = f.AsString();
    std::string codigo;
    if (!rtl::SameText(texto, FDescricaoServico) && !rtl::Trim(texto).empty() &&
        Produtos().Localizar("DESCRICAO", texto + "%", 2, true) && ModuloTemRegistro(&Produtos()))
        codigo = Produtos().TabelaPrincipal.FieldByName("CODIGO")->AsString();
    if (!codigo.empty()) {
        // The flag is left off here on purpose: setting the code runs servicoAlterado, which
        // checks the product type and replaces the typed fragment with the full description.
        cdsAgendamentos.FieldByName("CODIGO_SERVICO")->SetAsString(codigo);
        return;
    }
    // The description changes only by choosing a service.
    FAjustando = true;
    f.SetAsString(FDescricaoServico);
    FAjustando = false;
}

// Works only while a row is being edited, since it writes to that row. The type is tested before
// the code is set, so a wrong choice leaves the row as it was.
void TDMAgendaServicos::PesquisarServico() {
    if (!db::InEditModes(cdsAgendamentos.State())) return;
    if (!Produtos().Pesquisar() || !ModuloTemRegistro(&Produtos())) return;
    if (Produtos().TabelaPrincipal.FieldByName("TIPO")->AsInteger() != TipoProdutoServico)
        throw rtl::Exception("Item selecionado não é do tipo 'Serviços'");
    // Only the code is set; its change event brings the description.
    cdsAgendamentos.FieldByName("CODIGO_SERVICO")->SetAsString(Produtos().TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

// Offers the stored objects, those of one client when Cliente is above 0 and those of all clients
// otherwise. The choice itself is made by EscolherObjeto, and when that is not set nothing is
// chosen.
void TDMAgendaServicos::PesquisarObjeto(int Cliente) {
    if (!db::InEditModes(cdsAgendamentos.State())) return;
    QyPesquisaObjetosOS.Close();
    std::string sql = std::string(SQLObjetos) + ColunasUltimaOS +
                      "from OBJETO_OS OB left join PESSOAS P on P.CODIGO = OB.CLIENTE\n"
                      "where coalesce(OB.DESCRICAO, '') <> ''";
    // The parameter exists only when this condition is in the text, so the text and the value
    // below depend on the same test.
    if (Cliente > 0) sql += " and OB.CLIENTE = :CLIENTE";
    QyPesquisaObjetosOS.SQL().SetText(sql + "\norder by OB.DESCRICAO");
    if (Cliente > 0) QyPesquisaObjetosOS.ParamByName("CLIENTE")->SetAsInteger(Cliente);
    TRLocal.EnsureStarted();
    QyPesquisaObjetosOS.Open();
    const bool escolheu = EscolherObjeto && EscolherObjeto(QyPesquisaObjetosOS);
    // The chosen object is the query's current row, so its number must be read before the query
    // closes. Setting it runs lerObjeto for the texts.
    if (escolheu && !QyPesquisaObjetosOS.IsEmpty())
        cdsAgendamentos.FieldByName("OBJETO_ID")->SetAsInteger(QyPesquisaObjetosOS.FieldByName("ID")->AsInteger());
    QyPesquisaObjetosOS.Close();
}

// Posts the pending edit, checks the whole list, and only then opens a transaction, so a missing
// client or object is reported before anything is written. Cliente, Hora and Data apply to every
// row: changing them moves all the listed appointments together.
void TDMAgendaServicos::Gravar(int Cliente, rtl::TDateTime Hora, rtl::TDateTime Data) {
    if (db::InEditModes(cdsAgendamentos.State())) cdsAgendamentos.Post();
    if (Cliente == 0) throw rtl::Exception("Informe o cliente");
    if (cdsAgendamentos.IsEmpty()) throw rtl::Exception("Nenhum agendamento adicionado");
    db::TDataSet& c = cdsAgendamentos;
    // Every service is for an object.
    for (c.First(); !c.Eof(); c.Next())
        if (c.FieldByName("OBJETO_ID")->AsInteger() <= 0)
            throw rtl::Exception("Informe o objeto do serviço " + rtl::Trim(c.FieldByName("CODIGO_SERVICO")->AsString() +
                                                                          " - " +
                                                                          c.FieldByName("DESCRICAO_SERVICO")->AsString()));
    // Objects, appointments and deletions share this one transaction, so they are stored together
    // or not at all.
    auto tr = NovaTransacao(FBancoDados);
    db::TTransactionGuard guarda(*tr);
    try {
        db::TIBSQL objeto(FBancoDados, tr.get()), agenda(FBancoDados, tr.get()), exclusao(FBancoDados, tr.get());
        // The object is written before the appointment that refers to it. Several rows may name
        // one object; it is then written once per row, the last row's texts remain, and it ends up
        // assigned to Cliente.
        objeto.SQL().SetText(
            "update or insert into OBJETO_OS (ID, DESCRICAO, NUMERO_SERIE, MARCA, MODELO, CLIENTE) values (:ID, "
            ":DESCRICAO, :NUMERO_SERIE, :MARCA, :MODELO, :CLIENTE)");
        agenda.SQL().SetText(
            "update or insert into AGENDA_SERVICOS (ID, DATA, HORA, SITUACAO, OBJETO_ID, CLIENTE, SERVICO, "
            "OBSERVACOES) values (:ID, :DATA, :HORA, :SITUACAO, :OBJETO_ID, :CLIENTE, :SERVICO, :OBSERVACOES)");
        // Keys written in this run; a loaded key that isn't among them belongs to a removed row.
        std::vector<int> gravados;
        for (c.First(); !c.Eof(); c.Next()) {
            auto f = [&](const char* n) { return c.FieldByName(n); };
            objeto.ParamByName("ID")->SetAsInteger(f("OBJETO_ID")->AsInteger());
            objeto.ParamByName("DESCRICAO")->SetAsString(f("DESCRICAO_OBJETO")->AsString());
            objeto.ParamByName("NUMERO_SERIE")->SetAsString(f("NUMERO_SERIE")->AsString());
            objeto.ParamByName("MARCA")->SetAsString(f("MARCA")->AsString());
            objeto.ParamByName("MODELO")->SetAsString(f("MODELO")->AsString());
            objeto.ParamByName("CLIENTE")->SetAsInteger(Cliente);
            objeto.ExecQuery();
            objeto.Close();
            // A loaded row keeps its key and so updates its appointment; a new row has none and
            // draws one from the generator.
            const int id = f("ID")->AsInteger() > 0 ? static_cast<int>(f("ID")->AsInteger())
                                                    : GenID("GEN_AGENDA_SERVICOS_ID", 1, FBancoDados);
            agenda.ParamByName("ID")->SetAsInteger(id);
            agenda.ParamByName("DATA")->SetAsDate(rtl::DateOf(Data));
            // Hora is stored as null when its time part is 0, so an appointment at midnight can't
            // be told from one without a time.
            if (rtl::TimeOf(Hora) > 0) agenda.ParamByName("HORA")->SetAsTime(rtl::TimeOf(Hora));
            else agenda.ParamByName("HORA")->Clear();
            agenda.ParamByName("SITUACAO")->SetAsInteger(0);
            agenda.ParamByName("OBJETO_ID")->SetAsInteger(f("OBJETO_ID")->AsInteger());
            agenda.ParamByName("CLIENTE")->SetAsInteger(Cliente);
            agenda.ParamByName("SERVICO")->SetAsString(f("CODIGO_SERVICO")->AsString());
            agenda.ParamByName("OBSERVACOES")->SetAsString(f("OBSERVACOES")->AsString());
            agenda.ExecQuery();
            agenda.Close();
            gravados.push_back(id);
        }
        // The rows taken out of the list in the dialog go.
        exclusao.SQL().SetText("delete from AGENDA_SERVICOS where ID = :ID");
        // With 10, 11 and 12 loaded and 10, 12 and a new 15 written, only 11 is deleted.
        for (int id : FCarregados)
            if (std::find(gravados.begin(), gravados.end(), id) == gravados.end()) {
                exclusao.ParamByName("ID")->SetAsInteger(id);
                exclusao.ExecQuery();
                exclusao.Close();
            }
        guarda.Commit();
    } catch (const std::exception& e) {
        std::string m = e.what();
        // Puts the message on one line for the log: a "\r\n" becomes " / " followed by a space.
        // Only this copy is changed; the caller gets the original exception.
        m = rtl::StringReplace(m, "\n", " ", rtl::rfReplaceAll);
        m = rtl::StringReplace(m, "\r", " / ", rtl::rfReplaceAll);
        try {
            // A failure to log is swallowed so that it can't hide the error that stopped the save.
            GravarLog("[E] AgendaServicos: " + m);
        } catch (const std::exception&) {
        }
        throw;
    }
    // Reached only after the commit, so a failed save keeps the loaded keys and can be tried
    // again.
    FCarregados.clear();
}

// Opens a new sale of type "S" filled from the current line: its client, its object and one item
// per service. Does nothing without services; without a sales form class it reports missing
// permission before the sales module is created.
void TDMAgendaServicos::GerarOS() {
    if (!QyServicosAgendados.Active() || QyServicosAgendados.IsEmpty()) return;
    if (!ClasseFormVendas()) throw rtl::Exception(MsgSemPermissao);
    auto* vendas = ui::New<TDMVendas>(nullptr, FBancoDados);
    try {
        vendas->Novo();
        vendas->Cab("TIPO").SetAsString("S");
        vendas->Cab("CLIENTE").SetAsInteger(QyAgenda.FieldByName("CLIENTE")->AsInteger());
        db::TDataSet& s = QyServicosAgendados;
        s.First();
        if (vendas->dstOS.Active()) {
            // The order's dataset may already have a row after Novo, which is then edited instead
            // of adding a second one.
            if (vendas->dstOS.IsEmpty()) vendas->dstOS.Append();
            else vendas->dstOS.Edit();
            vendas->dstOS.FieldByName("OBJETO_ID")->SetAsInteger(s.FieldByName("OBJETO_ID")->AsInteger());
            vendas->dstOS.Post();
        }
        for (; !s.Eof(); s.Next()) {
            vendas->TabelaDetalhe.Append();
            vendas->Item("PRODUTO").SetAsString(s.FieldByName("SERVICO")->AsString());
            vendas->TabelaDetalhe.Post();
        }
        // The loop left the services at their end; this puts the grid back on the first one before
        // the form opens.
        s.First();
        AbrirFormVendasModal(*vendas);
    } catch (...) {
        // The module has no owner, so it is freed on this path as well as after a normal close.
        ui::Free(vendas);
        throw;
    }
    ui::Free(vendas);
}

// Opens the client of the current line in the contacts form and, if the record was changed there,
// shows the day again with the new data. Client and object are noted first because reloading loses
// the position.
void TDMAgendaServicos::AbrirCadastroCliente() {
    if (!QyAgenda.Active() || QyAgenda.IsEmpty()) return;
    if (!AbrirFormContatos) throw rtl::Exception(MsgSemPermissao);
    const int cliente = QyAgenda.FieldByName("CLIENTE")->AsInteger();
    const int objeto = QyAgenda.FieldByName("OBJETO_ID")->AsInteger();
    auto* contatos = ui::New<TDMContatos>(nullptr, FBancoDados);
    try {
        if (contatos->Localizar("CODIGO", std::to_string(cliente))) {
            // Taken before the form opens, so the query below finds only log entries made after
            // this moment.
            const rtl::TDateTime antes = AgoraLoja(FBancoDados);   // the change log's clock
            AbrirFormContatos(*contatos);
            // Changed meanwhile: the day read again, back on the line.
            bool alterado = false;
            ConsultarLinhas(
                "select first 1 1 from LOG_TABELAS where TABELA = :TABELA and CHAVE = :CHAVE and DATAHORA > :DATAHORA",
                [&](db::TIBSQL& q) {
                    q.ParamByName("TABELA")->SetAsString(contatos->GetTabelaLog());
                    q.ParamByName("CHAVE")->SetAsString(std::to_string(cliente));
                    q.ParamByName("DATAHORA")->SetAsDateTime(antes);
                },
                [&](db::TIBSQL&) { alterado = true; }, FBancoDados);
            if (alterado) {
                CarregarDia(FDia);
                // A line is found again by client and object; if the pair occurs at more than one
                // time that day, this may be another of its lines.
                QyAgenda.Locate("CLIENTE;OBJETO_ID", {rtl::Variant(cliente), rtl::Variant(objeto)});
            }
        }
    } catch (...) {
        ui::Free(contatos);
        throw;
    }
    ui::Free(contatos);
}

}  // namespace quarv
