// The collection agenda of TDMReceber: the debtors scheduled on a day, each
// at its hour, with the titles behind each entry valued on the scheduled
// day; the days before and after; the titles the user marks handed to a new
// collection note or a settlement; the debtor's register from the agenda.
#include <algorithm>
#include <set>

#include "business/finance/CobrancaDados.h"
#include "business/finance/ReceberDados.h"
#include "common/EncargosReceber.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "fiscal/dfe/FuncoesEmissao.h"
#include "framework/AbrirCadastro.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/ContatosDados.h"
#include "registers/ContatosForm.h"

namespace quarv {

using db::TFieldType;
using rtl::Currency;
using rtl::TDateTime;

namespace {

// A null column counts as zero, so the sums in the calculated fields need no null tests.
Currency valorAG(db::TDataSet& d, const char* c) {
    db::TField* f = d.FieldByName(c);
    return f->IsNull() ? Currency() : f->AsCurrency();
}
// A null date comes back as 0, the zero day of TDateTime; callers that compare dates must expect
// it.
TDateTime dataAG(db::TDataSet& d, const char* c) {
    db::TField* f = d.FieldByName(c);
    return f->IsNull() ? TDateTime(0) : f->AsDateTime();
}

// Drops punctuation, blanks and letters, so that the phone mask is applied to bare digits: "(11)
// 9876-5432" becomes "1198765432".
std::string somenteDigitos(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

// The key of a debtor's observations on a day.
std::string chaveObservacoes(int Devedor, TDateTime Dia) {
    // Debtor 42 on 5 March 2024 gives "receber.agenda_cobranca.42.20240305.observacoes". The hour
    // is not part of the key, so two entries of one debtor on the same day share their
    // observations.
    return rtl::Format("receber.agenda_cobranca.%d.%s.observacoes", {Devedor, rtl::FormatDateTime("yyyymmdd", Dia)});
}

}  // namespace

// Sets up the SQL, fields and events of the agenda and of its titles without opening either query.
// It has to run before AbrirAgenda, which supplies the database and the day. Both queries share
// TRAgenda, so they read in the same transaction.
void TDMReceber::prepararAgenda() {
    TRAgenda.Name = "TRAgenda";
    db::TIBQuery& a = QyAgenda;
    a.Name = "QyAgenda";
    a.SetTransaction(&TRAgenda);
    // One row per exact date and hour and debtor: titles of one debtor at 09:00 and at 14:00 make
    // two rows, each with its own sums. The inner joins drop a debtor without an address or a
    // city. The test on SITUACAO is repeated in the titles query and in diaAgendado; the three
    // must agree, or a day could be offered that opens empty.
    a.SQL().SetText(
        "select R.AGENDA_COBRANCA, R.CLIENTE, P.NOME_RAZAOSOCIAL NOME_DEVEDOR, P.APELIDO_FANTASIA, P.TELEFONE,\n"
        "P.CELULAR, P.EMAIL, P.CONTATO, E.ENDERECO, E.BAIRRO, C.CIDADE, C.UF,\n"
        "cast(sum(R.VALOR) as DM_VALOR) VALOR, cast(sum(R.VALOR_DEVIDO) as DM_VALOR) VALOR_DEVIDO\n"
        "from RECEBER R\n"
        "inner join PESSOAS P on (P.CODIGO = R.CLIENTE)\n"
        "inner join ENDERECOS E on (E.ID = P.ENDERECO)\n"
        "inner join CIDADES C on (C.CODIGO = E.CIDADE)\n"
        "where R.SITUACAO not in (1, 4) and cast(R.AGENDA_COBRANCA as DM_DATA) = :DATA\n"
        "group by R.AGENDA_COBRANCA, R.CLIENTE, P.NOME_RAZAOSOCIAL, P.APELIDO_FANTASIA, P.TELEFONE, P.CELULAR,\n"
        "P.EMAIL, P.CONTATO, E.ENDERECO, E.BAIRRO, C.CIDADE, C.UF\n"
        "order by R.AGENDA_COBRANCA, P.NOME_RAZAOSOCIAL, R.CLIENTE");
    AdicionarCampo(a, "AGENDA_COBRANCA", TFieldType::ftDateTime, 0, "Agenda")->Visible = false;
    AdicionarCampo(a, "CLIENTE", TFieldType::ftInteger, 0, "Código")->DisplayFormat = "00000";
    AdicionarCampo(a, "NOME_DEVEDOR", TFieldType::ftString, 120, "Nome / Razão Social");
    AdicionarCampo(a, "APELIDO_FANTASIA", TFieldType::ftString, 60, "Apelido / Fantasia");
    // Changes the displayed text alone; the field keeps the number as it was stored.
    auto telefone = [](db::TField& f, std::string& s, bool) { s = FormatarTelefone(somenteDigitos(f.AsString())); };
    AdicionarCampo(a, "TELEFONE", TFieldType::ftString, 30, "Telefone")->OnGetText = telefone;
    AdicionarCampo(a, "CELULAR", TFieldType::ftString, 15, "Celular")->OnGetText = telefone;
    AdicionarCampo(a, "EMAIL", TFieldType::ftString, 60, "E-mail");
    AdicionarCampo(a, "CONTATO", TFieldType::ftString, 30, "Contato");
    AdicionarCampo(a, "ENDERECO", TFieldType::ftString, 200, "Endereço");
    AdicionarCampo(a, "BAIRRO", TFieldType::ftString, 60, "Bairro");
    AdicionarCampo(a, "CIDADE", TFieldType::ftString, 60, "Cidade");
    AdicionarCampo(a, "UF", TFieldType::ftString, 2, "UF");
    AdicionarCampo(a, "VALOR", TFieldType::ftBCD, 4, "Valor R$")->DisplayFormat = ",0.00";
    AdicionarCampo(a, "VALOR_DEVIDO", TFieldType::ftBCD, 4, "Valor Devido R$")->DisplayFormat = ",0.00";
    db::TField* hora = a.AddField("HORA", TFieldType::ftString, 5, db::TFieldKind::fkCalculated);
    hora->SetDisplayLabel("Hora");
    // The observations are kept in the long-value rows of the debtor's key
    // of that day; read through the store, which joins them in order.
    db::TField* obs = a.AddField("OBSERVACOES", TFieldType::ftMemo, 0, db::TFieldKind::fkCalculated);
    obs->SetDisplayLabel("Observações");
    obs->Visible = false;
    // Runs for each row being calculated and reads the observations through FBancoDados, so the
    // database must be set before the query is opened.
    a.OnCalcFields = [this](db::TDataSet& d) {
        const TDateTime t = dataAG(d, "AGENDA_COBRANCA");
        // The whole part of a TDateTime is the day and the fraction is the time: 45000.375 leaves
        // 0.375, which is 09:00. An entry at exactly midnight leaves nothing and shows "--:--",
        // that is, a day without an hour.
        const double fracao = t - static_cast<double>(static_cast<int64_t>(t));
        d.FieldByName("HORA")->SetAsString(fracao > 1e-9 ? rtl::FormatDateTime("hh:nn", t) : "--:--");
        std::string texto;
        LerConfiguracao(chaveObservacoes(d.FieldByName("CLIENTE")->AsInteger(), t), "", false, texto, FBancoDados);
        d.FieldByName("OBSERVACOES")->SetAsString(texto);
    };
    // These two events tie the titles to the current agenda row, in place of a master-detail link.
    // TitulosMarcadosAgenda also depends on them: it moves the agenda and expects the titles to
    // follow.
    a.AfterScroll = [this](db::TDataSet&) { abrirTitulosAgendados(); };
    a.AfterOpen = [this](db::TDataSet&) { abrirTitulosAgendados(); };

    db::TIBQuery& t = QyTitulosAgendados;
    t.Name = "QyTitulosAgendados";
    t.SetTransaction(&TRAgenda);
    // Matches the full date and hour, because the agenda row is grouped by it; comparing just the
    // day would mix in titles of the debtor's other hours. The left joins keep titles that have no
    // payment form, collector or invoice.
    t.SQL().SetText(
        "select RC.NUMDOC, RC.SITUACAO, RC.DATAEMISSAO, RC.DATALANCTO, RC.CLIENTE, RC.DATAVENCTO, RC.TAXAMULTA,\n"
        "RC.TAXAJUROS, RC.CARENCIA, RC.DATA_CARENCIA, RC.HISTORICO, RC.VALOR, RC.VALOR_MULTA, RC.JUROS,\n"
        "RC.DESCONTO, RC.PROMOCIONAL, RC.TAXA_COBRANCA, RC.VALOR_COMISSAO, RC.VALORREC, RC.VALORREC_CONFIRMADO,\n"
        "RC.ULTREC, RC.VALOR_RENEGOCIADO, RC.NUMFATURA, RC.NUMPARCELA, RC.VALORFATURA, RC.OBSERVACOES,\n"
        "RC.FORMAPAGTO, FP.SIGLA, FP.DESCRICAO, RC.COBRADOR, CB.NOME_RAZAOSOCIAL NOME_COBRADOR,\n"
        "RC.TAXA_COBRANCA_ATUAL, RC.PERC_COMISSAO_ATUAL, RC.ID_NOTAFISCAL, NF.MODELO, NF.SERIE, NF.NUMERO,\n"
        "RC.AGENDA_COBRANCA\n"
        "from RECEBER RC\n"
        "left join FORMA_PAGAMENTO FP on (FP.CODIGO = RC.FORMAPAGTO)\n"
        "left join PESSOAS CB on (CB.CODIGO = RC.COBRADOR)\n"
        "left join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = RC.ID_NOTAFISCAL)\n"
        "where RC.AGENDA_COBRANCA = :DATA_HORA and RC.CLIENTE = :CLIENTE and RC.SITUACAO not in (1, 4)\n"
        "order by RC.CLIENTE, RC.DATAVENCTO, RC.NUMDOC");
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo) {
        return AdicionarCampo(t, nome, tipo, tamanho, rotulo);
    };
    // Adds a money column. With the default type it is a column of the SELECT; with another type
    // it becomes a calculated field, which OnCalcFields has to fill.
    auto dinheiro = [&](const char* nome, const char* rotulo, TFieldType tipo = TFieldType::ftBCD) {
        db::TField* f = tipo == TFieldType::ftBCD ? campo(nome, tipo, 4, rotulo) : t.AddField(nome, tipo, 4, db::TFieldKind::fkCalculated);
        if (tipo != TFieldType::ftBCD) f->SetDisplayLabel(rotulo);
        f->DisplayFormat = ",0.00";
        return f;
    };
    campo("NUMDOC", TFieldType::ftString, 11, "Nº Documento");
    campo("SITUACAO", TFieldType::ftInteger, 0, "Situação")->OnGetText = [](db::TField& f, std::string& s, bool) {
        // The name is looked up for codes 0 to 6 only; another code, such as 7, shows as "7-" with
        // no name.
        if (f.IsNull()) return;
        const int c = f.AsInteger();
        s = f.AsString() + "-" + (c >= 0 && c <= 6 ? NomeSituacaoReceber(c) : std::string());
    };
    campo("DATAEMISSAO", TFieldType::ftDate, 0, "Emissão");
    campo("DATALANCTO", TFieldType::ftDate, 0, "Lançamento");
    campo("CLIENTE", TFieldType::ftInteger, 0, "Devedor");
    campo("DATAVENCTO", TFieldType::ftDate, 0, "Vencimento");
    campo("TAXAMULTA", TFieldType::ftFloat, 0, "Multa %");
    campo("TAXAJUROS", TFieldType::ftBCD, 3, "Juros %");
    campo("CARENCIA", TFieldType::ftInteger, 0, "Carência");
    campo("DATA_CARENCIA", TFieldType::ftDate, 0, "Data carência")->Visible = false;
    campo("HISTORICO", TFieldType::ftString, 40, "Histórico");
    dinheiro("VALOR", "Valor R$");
    dinheiro("VALOR_MULTA", "Multa R$")->Visible = false;
    dinheiro("JUROS", "Juros R$")->Visible = false;
    dinheiro("DESCONTO", "Desconto R$")->Visible = false;
    dinheiro("PROMOCIONAL", "Promocional R$")->Visible = false;
    dinheiro("TAXA_COBRANCA", "Taxa Cob. R$")->Visible = false;
    dinheiro("VALOR_COMISSAO", "Comissão R$")->Visible = false;
    dinheiro("VALORREC", "Valor Recebido R$");
    dinheiro("VALORREC_CONFIRMADO", "Valor Confirmado")->Visible = false;
    campo("ULTREC", TFieldType::ftDate, 0, "Último recebimento")->Visible = false;
    dinheiro("VALOR_RENEGOCIADO", "Valor renegociado R$")->Visible = false;
    campo("NUMFATURA", TFieldType::ftInteger, 0, "Fatura Nº");
    campo("NUMPARCELA", TFieldType::ftInteger, 0, "Parc.");
    dinheiro("VALORFATURA", "Valor da Fatura R$");
    // On one line: carriage returns as " / ", line feeds as blanks.
    campo("OBSERVACOES", TFieldType::ftMemo, 0, "Observações")->OnGetText = [](db::TField& f, std::string& s, bool) {
        s.clear();
        // A Windows line end is two characters, so it yields the slash with its blanks and then
        // one blank more.
        for (char c : f.AsString()) {
            if (c == '\r')
                s += " / ";
            else if (c == '\n')
                s += ' ';
            else
                s += c;
        }
    };
    campo("FORMAPAGTO", TFieldType::ftInteger, 0, "F.P.")->Visible = false;
    campo("SIGLA", TFieldType::ftString, 3, "Sigla")->Visible = false;
    campo("DESCRICAO", TFieldType::ftString, 60, "Tipo Doc.");
    campo("COBRADOR", TFieldType::ftInteger, 0, "Cobrador")->Visible = false;
    campo("NOME_COBRADOR", TFieldType::ftString, 120, "Cobrador");
    campo("TAXA_COBRANCA_ATUAL", TFieldType::ftBCD, 4, "Taxa cob. atual R$")->Visible = false;
    campo("PERC_COMISSAO_ATUAL", TFieldType::ftFloat, 0, "Comissão %")->Visible = false;
    campo("ID_NOTAFISCAL", TFieldType::ftInteger, 0, "Nota")->Visible = false;
    campo("MODELO", TFieldType::ftString, 2, "Modelo")->Visible = false;
    campo("SERIE", TFieldType::ftString, 3, "Série")->Visible = false;
    // A title without an invoice has a null number from the left join and shows blank. Otherwise
    // the model's name comes first and the number is padded to six digits, 123 giving 000123.
    campo("NUMERO", TFieldType::ftInteger, 0, "Nota fiscal")->OnGetText = [](db::TField& f, std::string& s, bool) {
        s.clear();
        if (f.IsNull()) return;
        s = NomeModeloDocumento(f.DataSet().FieldByName("MODELO")->AsString()) + " " +
            rtl::FormatFloat("000000", f.AsInteger());
    };
    campo("AGENDA_COBRANCA", TFieldType::ftDateTime, 0, "Agenda")->Visible = false;
    dinheiro("CPROMOCIONAL", "Promocional R$", TFieldType::ftCurrency)->Visible = false;
    dinheiro("VALOR_DEVIDO", "Valor Devido R$", TFieldType::ftCurrency);
    dinheiro("VALOR_ACRESCIMO", "Acréscimo R$", TFieldType::ftCurrency);
    dinheiro("CVALOR_TOTAL", "Líquido R$", TFieldType::ftCurrency);
    // What the title owes on its scheduled day (the promotional column alone
    // looks at today).
    t.OnCalcFields = [this](db::TDataSet& d) {
        // Gathers the row into the record that CalcularEncargos takes, so the charges are worked
        // out by the shared routine and not here.
        TTituloReceber r;
        r.Carencia = d.FieldByName("CARENCIA")->AsInteger();
        r.Valor = valorAG(d, "VALOR");
        r.ValorMulta = valorAG(d, "VALOR_MULTA");
        r.Juros = valorAG(d, "JUROS");
        r.Desconto = valorAG(d, "DESCONTO");
        r.Promocional = valorAG(d, "PROMOCIONAL");
        r.TaxaCobranca = valorAG(d, "TAXA_COBRANCA");
        r.ValorComissao = valorAG(d, "VALOR_COMISSAO");
        r.ValorRec = valorAG(d, "VALORREC");
        r.ValorRenegociado = valorAG(d, "VALOR_RENEGOCIADO");
        r.Vencimento = dataAG(d, "DATAVENCTO");
        r.UltimoRecebimento = dataAG(d, "ULTREC");
        r.TaxaMulta = d.FieldByName("TAXAMULTA")->AsFloat();
        r.TaxaJuros = d.FieldByName("TAXAJUROS")->AsFloat();
        // Cuts off the hour, so the charges are computed for a whole day: an entry at 45000.375 is
        // valued at 45000.
        const TDateTime dia = static_cast<double>(static_cast<int64_t>(dataAG(d, "AGENDA_COBRANCA")));
        // Set by abrirTitulosAgendados before the query opens, which spares a lookup of the day
        // for every title.
        const TDateTime hoje = FDiaAgenda;
        // The promotional value holds through the due date plus the grace days: due on the 10th
        // with 3 days of grace, it still shows on the 13th and is zero on the 14th.
        d.FieldByName("CPROMOCIONAL")->SetAsCurrency(hoje <= r.Vencimento + r.Carencia ? r.Promocional : Currency());
        const Currency taxa = valorAG(d, "TAXA_COBRANCA_ATUAL");
        const TEncargosReceber e = CalcularEncargos(r, dia, FConcederDesconto, FCobrarComissaoCliente,
                                                    d.FieldByName("PERC_COMISSAO_ATUAL")->AsFloat(), taxa);
        // With a fine of 2.00, interest of 1.50, a discount of 0.50 and a fee of 3.00 the addition
        // is 6.00. A commission of 5.00, when charged to the client, makes it 11.00, and a balance
        // of 100.00 then totals 111.00. A discount larger than the other parts makes the addition
        // negative.
        Currency acrescimo = e.Multa + e.Juros - e.Desconto + taxa;
        if (FCobrarComissaoCliente) acrescimo += e.Comissao;
        d.FieldByName("VALOR_DEVIDO")->SetAsCurrency(e.Saldo);
        d.FieldByName("VALOR_ACRESCIMO")->SetAsCurrency(acrescimo);
        d.FieldByName("CVALOR_TOTAL")->SetAsCurrency(e.Saldo + acrescimo);
    };
}

// Reloads the titles for the agenda's current row; called from the agenda's scroll and open
// events.
void TDMReceber::abrirTitulosAgendados() {
    db::TIBQuery& t = QyTitulosAgendados;
    // Closing comes before the test for an empty agenda, so the titles of an earlier row do not
    // stay on screen when there is no row to replace them.
    if (t.Active()) t.Close();
    if (!QyAgenda.Active() || QyAgenda.IsEmpty()) return;
    t.SetDatabase(FBancoDados);
    t.ParamByName("DATA_HORA")->SetAsDateTime(QyAgenda.FieldByName("AGENDA_COBRANCA")->AsDateTime());
    t.ParamByName("CLIENTE")->SetAsInteger(QyAgenda.FieldByName("CLIENTE")->AsInteger());
    // Has to precede Open, because OnCalcFields reads this day while the rows are calculated.
    FDiaAgenda = DiaLojaPadrao(FBancoDados);
    t.Open();
}

// Opens the agenda of the day of Data, and through AfterOpen the titles of its current row. It can
// be called again to reload.
void TDMReceber::AbrirAgenda(TDateTime Data) {
    std::unique_ptr<TParametros> temporario;
    // Read before the queries open, since the titles' calculation uses the flag. Without a
    // parameter object the flag keeps its earlier value. The local pointer is passed along so that
    // an object made just for this call lives until the flag is read.
    if (TParametros* p = ParametrosDoModulo(*this, temporario))
        FConcederDesconto = p->GetConcederDescontoRecebimentoAntecipado();
    // Both queries run in TRAgenda, so both are closed before NovaLeitura acts on it.
    if (QyTitulosAgendados.Active()) QyTitulosAgendados.Close();
    if (QyAgenda.Active()) QyAgenda.Close();
    TRAgenda.SetDefaultDatabase(FBancoDados);
    QyAgenda.SetDatabase(FBancoDados);
    NovaLeitura(TRAgenda);
    // The hour is dropped to match the query's cast to a day, so a caller may pass the full date
    // and hour of an entry.
    QyAgenda.ParamByName("DATA")->SetAsDate(static_cast<double>(static_cast<int64_t>(Data)));
    QyAgenda.Open();
}

namespace {

// Finds the nearest scheduled day strictly before or after Data, or returns 0 when there is none.
TDateTime diaAgendado(db::TIBDatabase* bd, TDateTime Data, bool Anterior) {
    TDateTime dia = 0;
    // The sort direction follows the comparison, so the first row is the closest day. With entries
    // on the 3rd, 7th and 12th, starting from the 10th gives the 7th going back and the 12th going
    // forward. Titles with a null agenda fail the comparison and drop out. The date 1899-DEC-31 is
    // excluded, or going back past the first real day would stop there.
    ConsultarLinhas(std::string("select first 1 cast(r.AGENDA_COBRANCA as DATE) from RECEBER r\n"
                                "where cast(r.AGENDA_COBRANCA as DATE) ") +
                        (Anterior ? "<" : ">") +
                        " :DATA\n"
                        "and (r.SITUACAO not in (1, 4))\n"
                        "and (r.AGENDA_COBRANCA <> '1899-DEC-31')\n"
                        "order by cast(r.AGENDA_COBRANCA as DATE) " +
                        (Anterior ? "desc" : "asc"),
                    [&](db::TIBSQL& q) {
                        q.ParamByName("DATA")->SetAsDate(static_cast<double>(static_cast<int64_t>(Data)));
                    },
                    [&](db::TIBSQL& q) { dia = q.Fields(0)->AsDateTime(); }, bd);
    return dia;
}

}  // namespace

// Data's own day is not returned, so repeated calls step from one scheduled day to the next; a
// result of 0 means there is no further day.
TDateTime TDMReceber::AgendamentoAnterior(TDateTime Data) { return diaAgendado(FBancoDados, Data, true); }
TDateTime TDMReceber::AgendamentoPosterior(TDateTime Data) { return diaAgendado(FBancoDados, Data, false); }

// Returns the document numbers of the titles chosen in the two grids. It walks the agenda itself,
// each move reloading the titles through AfterScroll, and then puts the agenda back on its row.
std::vector<std::string> TDMReceber::TitulosMarcadosAgenda(const std::vector<db::TBookmark>& Linhas,
                                                           const std::vector<std::string>& Titulos) {
    std::vector<std::string> r;
    db::TIBQuery& a = QyAgenda;
    db::TIBQuery& t = QyTitulosAgendados;
    if (!a.Active() || a.IsEmpty()) return r;
    // Kept so that the user's row can be restored after the walk.
    const db::TBookmark atual = a.GetBookmark();
    a.DisableControls();
    t.DisableControls();
    // Reads whatever titles are loaded for the agenda's current row, so the agenda must be moved
    // first.
    auto todosDaLinha = [&] {
        for (t.First(); !t.Eof(); t.Next()) r.push_back(t.FieldByName("NUMDOC")->AsString());
    };
    try {
        // At most one mark in each grid counts as no selection, and the titles of the whole day
        // are returned. A single marked title therefore does not narrow the result; two or more
        // do.
        if (Linhas.size() <= 1 && Titulos.size() <= 1) {
            for (a.First(); !a.Eof(); a.Next()) todosDaLinha();
        } else {
            // The title marks belong to the row they were made on; the other
            // marked rows give all their titles.
            const std::set<std::string> marcados(Titulos.begin(), Titulos.end());
            for (db::TBookmark b : Linhas) {
                // A bookmark that no longer points to a row is skipped.
                if (!a.BookmarkValid(b)) continue;
                a.GotoBookmark(b);
                std::vector<std::string> daLinha;
                for (t.First(); !t.Eof(); t.Next()) {
                    const std::string n = t.FieldByName("NUMDOC")->AsString();
                    if (marcados.count(n)) daLinha.push_back(n);
                }
                // Rows A with titles 1, 2, 3 and B with 4, 5, both marked, and titles 1 and 3
                // marked: A gives 1 and 3, while B holds no marked title and gives 4 and 5. With
                // two rows but a single title mark, both rows give everything.
                if (Titulos.size() > 1 && !daLinha.empty())
                    r.insert(r.end(), daLinha.begin(), daLinha.end());
                else
                    todosDaLinha();
            }
        }
    } catch (...) {
        // The controls were disabled on both queries, so each needs its matching enable on this
        // path too; otherwise the grids would stop refreshing.
        t.EnableControls();
        a.EnableControls();
        throw;
    }
    // Done while the controls are still disabled, so the grids do not show the move; the scroll
    // event reloads the titles of the restored row.
    if (a.BookmarkValid(atual)) a.GotoBookmark(atual);
    t.EnableControls();
    a.EnableControls();
    return r;
}

// Builds a new collection note with one line per chosen title and returns it. The module is
// created without an owner, so the caller must release it with ui::Free.
TDMCobranca* TDMReceber::EmitirCobrancaAgenda(const std::vector<db::TBookmark>& Linhas,
                                              const std::vector<std::string>& Titulos) {
    // The titles are gathered before the module exists, so a failure here leaves nothing to
    // release.
    const std::vector<std::string> numeros = TitulosMarcadosAgenda(Linhas, Titulos);
    auto* dm = ui::New<TDMCobranca>(nullptr, FBancoDados);
    try {
        // The new note comes first, as the lines are appended to its detail table. Each line is
        // posted here, but there is no call that saves the note itself; that is left to the
        // caller.
        dm->Novo();
        db::TIBDataSet& itens = dm->TabelaDetalhe;
        for (const std::string& n : numeros) {
            itens.Append();
            itens.FieldByName("NUMDOC")->SetAsString(n);
            itens.Post();
        }
    } catch (...) {
        // The caller gets no pointer when an exception leaves, so the module has to be released
        // here.
        ui::Free(dm);
        throw;
    }
    return dm;
}

// Opens the register of the current row's debtor and reloads the agenda if something was logged
// for that debtor meanwhile, since names, phones and addresses are shown in it.
void TDMReceber::AbrirCadastroDevedorAgenda() {
    if (!QyAgenda.Active() || QyAgenda.IsEmpty()) return;
    // An absent form class is taken as the user lacking permission, and is checked before the
    // contacts module is created.
    if (!ClasseFormContatos()) throw rtl::Exception("Usuário sem permissão para esta operação");
    const int devedor = QyAgenda.FieldByName("CLIENTE")->AsInteger();
    auto* contatos = ui::New<TDMContatos>(nullptr, FBancoDados);
    try {
        if (contatos->Localizar("CODIGO", std::to_string(devedor), 0, false)) {
            // Taken before the form opens, so that changes made in it are logged later than this
            // moment.
            const TDateTime antes = AgoraLoja(FBancoDados);   // the change log's clock
            AbrirCadastroModal("Pessoas1", *contatos, true);
            TDateTime depois = 0;
            ConsultarLinhas(
                "select max(DATAHORA) from LOG_TABELAS where TABELA = :TABELA and CHAVE = :CHAVE",
                [&](db::TIBSQL& q) {
                    q.ParamByName("TABELA")->SetAsString(contatos->GetTabelaLog());
                    q.ParamByName("CHAVE")->SetAsString(std::to_string(devedor));
                },
                [&](db::TIBSQL& q) {
                    // max() yields one row even when nothing matches, with a null value; depois
                    // then stays 0 and no reload follows.
                    if (!q.Fields(0)->IsNull()) depois = q.Fields(0)->AsDateTime();
                },
                FBancoDados);
            // Opened at 10:00:00 with a last log entry of 10:02:10, the agenda is reloaded; with a
            // last entry from the day before, it is left as it stands.
            if (depois > antes) {
                // Copied before AbrirAgenda, which closes the query the value comes from.
                const TDateTime hora = QyAgenda.FieldByName("AGENDA_COBRANCA")->AsDateTime();
                AbrirAgenda(hora);
                // The hour is needed along with the debtor, who may have several entries that day;
                // together they identify one agenda row.
                QyAgenda.Locate("AGENDA_COBRANCA;CLIENTE", {rtl::Variant(hora), rtl::Variant(devedor)});
            }
        }
    } catch (...) {
        ui::Free(contatos);
        throw;
    }
    // The module has no owner, so it is released here on the normal path and in the handler on
    // failure.
    ui::Free(contatos);
}

}  // namespace quarv
