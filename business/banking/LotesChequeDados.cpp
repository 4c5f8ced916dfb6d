/*
 * Builds and edits cheque batches: a master dataset holds the batch, a detail dataset holds its
 * cheques, and the batch's total and count are derived from them. A cheque enters when its entry
 * number is assigned to the detail row. That assignment runs validarCheque, which looks the cheque
 * up, fills the row's other columns and may refuse it. AdicionarCheques and AdicionarCMC7 only
 * find entry numbers and then take this same path. The detail events adjust VALORTOTAL as rows are
 * posted or deleted, using FValorAtual as the amount already counted for the current row.
 * AntesGravar finally recomputes both figures from the rows.
 */
#include "business/banking/LotesChequeDados.h"

#include <cmath>

#include "business/banking/ValoresBanco.h"
#include "common/FuncoesSQL.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/FuncionariosDados.h"

namespace quarv {

using db::TFieldType;
using rtl::Currency;

// Cuts the fields out by fixed position, counted after dropping a leading STX. In
// "<00123450<0180001015>000001234560:" position 1 gives bank 001, 4 gives agency 2345, 13 gives
// number 000101 and 22 gives account 0000123456. Only 33 characters are kept, so the closing ":"
// is cut off.
TLinhaCMC7 DecodificarCMC7(const std::string& Texto) {
    const std::string t = !Texto.empty() && Texto[0] == '\x02' ? Texto.substr(1, 33) : Texto.substr(0, 33);
    // The length is tested first, so t[0] and the substr offsets below stay inside the string.
    if (t.size() <= 32 || t[0] != '<') throw rtl::Exception("Erro na leitura. Passe o cheque novamente");
    TLinhaCMC7 l;
    l.Banco = t.substr(1, 3);
    l.Agencia = t.substr(4, 4);
    // Leading zeros vanish here ("000101" becomes 101), while bank, agency and account stay text
    // and keep theirs. Six characters that are not a number give 0 instead of an error.
    l.Cheque = rtl::StrToIntDef(t.substr(13, 6), 0);
    l.Conta = t.substr(22, 10);
    return l;
}

TDMLotesCheque::TDMLotesCheque(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMLotesCheque");
    db::TIBDataSet& t = TabelaPrincipal;
    // Ties each field to the SQL expression it comes from, which for joined or aggregated columns
    // differs from the field name.
    auto origem = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const std::string& o,
                      int tag = 0, bool obrigatorio = false) {
        return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, o, tag, obrigatorio);
    };
    origem("NUMERO", TFieldType::ftInteger, 0, "Lote nº", "LC.NUMERO", 1)->DisplayFormat = "00000";
    origem("DATA", TFieldType::ftDate, 0, "Data", "LC.DATA", 0, true);
    origem("RESPONSAVEL", TFieldType::ftInteger, 0, "Responsável", "LC.RESPONSAVEL")->DisplayFormat = "00000";
    origem("NOME_RESPONSAVEL", TFieldType::ftString, 120, "Nome do responsável", "PE.NOME_RAZAOSOCIAL");
    origem("FINALIDADE", TFieldType::ftString, 60, "Finalidade", "LC.FINALIDADE");
    origem("OBSERVACOES", TFieldType::ftMemo, 0, "Observações", "LC.OBSERVACOES");
    origem("VALORTOTAL", TFieldType::ftBCD, 4, "Valor total R$", "coalesce(sum(CH.VALOR), 0)")->DisplayFormat = ",0.00";
    origem("QUANTIDADE", TFieldType::ftInteger, 0, "Quantidade", "count(CH.NUMLANCTO)");
    std::string refresh = GetSQLPrincipal();
    // The single-row refresh is the main query with a filter put in front of its grouping. It
    // depends on the lower-case text "group by" in GetSQLPrincipal; if that text is gone, find
    // returns npos and insert throws.
    refresh.insert(refresh.find("group by"), "where LC.NUMERO = :NUMERO\n");
    // Only columns of LOTESCHEQUES itself are listed for writing. The responsible's name, the
    // total and the count come from joins and aggregates and have no column to be written to.
    DefinirSQLAtualizacao(t, "LOTESCHEQUES", {"NUMERO", "DATA", "RESPONSAVEL", "FINALIDADE", "OBSERVACOES"},
                          {"NUMERO"}, refresh);
    t.GeneratorField.Generator = "GEN_LOTESCHEQUES_NUMERO";
    t.GeneratorField.Field = "NUMERO";

    db::TIBDataSet& d = TabelaDetalhe;
    // NUMLANCTO is the entry point of a detail row: assigning it, by hand or from code, triggers
    // validarCheque, which fills the columns declared below.
    AdicionarCampo(d, "NUMERO", TFieldType::ftInteger, 0, "Lote nº");
    AdicionarCampo(d, "NUMLANCTO", TFieldType::ftInteger, 0, "Lançamento", 1, true)->OnValidate =
        [this](db::TField& f) { validarCheque(f); };
    d.FieldByName("NUMLANCTO")->DisplayFormat = "00000";
    AdicionarCampo(d, "NUMCHEQUE", TFieldType::ftInteger, 0, "Cheque nº")->DisplayFormat = "000000";
    AdicionarCampo(d, "NUMBANCO", TFieldType::ftString, 3, "Banco");
    AdicionarCampo(d, "AGENCIA", TFieldType::ftString, 10, "Agência");
    AdicionarCampo(d, "DATAVENCTO", TFieldType::ftDate, 0, "Vencimento");
    AdicionarCampo(d, "VALOR", TFieldType::ftBCD, 4, "Valor R$")->DisplayFormat = ",0.00";
    // A cheque of type R carries its own bank and agency; for other types they come from the
    // account in CONTAS. The left join keeps cheques without an account. validarCheque uses the
    // same rule, so a row looks alike when entered and when read back.
    d.SelectSQL().SetText(
        "select IL.NUMERO, IL.NUMLANCTO, CH.NUMCHEQUE,\n"
        " iif(CH.TIPO = 'R', CH.NUMBANCO, CO.NUMBANCO) NUMBANCO, iif(CH.TIPO = 'R', CH.AGENCIA, CO.AGENCIA) AGENCIA,\n"
        " CH.DATAVENCTO, CH.VALOR\n"
        "from ITENSLOTECHQ IL\n"
        "join CHEQUES CH on (CH.NUMLANCTO = IL.NUMLANCTO)\n"
        "left join CONTAS CO on (CO.CODIGO = CH.CONTA)\n"
        "where IL.NUMERO = :NUMERO\n"
        "order by CH.DATAVENCTO, IL.NUMLANCTO");
    // Just the pair of batch and entry number is stored; the cheque's data stays in CHEQUES and is
    // joined in on reading.
    DefinirSQLAtualizacao(d, "ITENSLOTECHQ", {"NUMERO", "NUMLANCTO"}, {"NUMERO", "NUMLANCTO"});
}

// Defined here and not in the header, where TCampoEstrangeiro is only forward declared and
// unique_ptr could not delete it.
TDMLotesCheque::~TDMLotesCheque() = default;

// The left joins keep a batch without cheques in the list, with count 0 because count skips nulls
// and total 0 through coalesce. A plain column added to the select must also go into the group by.
std::string TDMLotesCheque::GetSQLPrincipal() {
    return "select LC.NUMERO, LC.DATA, LC.RESPONSAVEL, PE.NOME_RAZAOSOCIAL NOME_RESPONSAVEL, LC.FINALIDADE,\n"
           "LC.OBSERVACOES, cast(coalesce(sum(CH.VALOR), 0) as numeric(18,4)) VALORTOTAL,\n"
           "count(CH.NUMLANCTO) QUANTIDADE\n"
           "from LOTESCHEQUES LC\n"
           "left join PESSOAS PE on (PE.CODIGO = LC.RESPONSAVEL)\n"
           "left join ITENSLOTECHQ IL on (IL.NUMERO = LC.NUMERO)\n"
           "left join CHEQUES CH on (CH.NUMLANCTO = IL.NUMLANCTO)\n"
           "group by LC.NUMERO, LC.DATA, LC.RESPONSAVEL, PE.NOME_RAZAOSOCIAL, LC.FINALIDADE, LC.OBSERVACOES";
}

void TDMLotesCheque::DataModuleCreate() {
    TDMCadastro1xNQUARV::DataModuleCreate();
    FDMFuncionarios = ui::New<TDMFuncionarios>(this, FBancoDados, true);
    // The lookup works on FDMFuncionarios, so that module has to be created first. Until this has
    // run, PesquisarResponsavel has no object to call.
    FResponsavel = std::make_unique<TCampoEstrangeiro>(*FDMFuncionarios, "CODIGO", "NOME_RAZAOSOCIAL");
    FResponsavel->Ligar(*TabelaPrincipal.FieldByName("RESPONSAVEL"), *TabelaPrincipal.FieldByName("NOME_RESPONSAVEL"));
}

void TDMLotesCheque::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    // The employee module does not exist before DataModuleCreate, and a change of database may
    // come earlier.
    if (FDMFuncionarios) FDMFuncionarios->SetBancoDados(FBancoDados);
}

void TDMLotesCheque::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("DATA")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
    AtribuirCalculado(*DataSet.FieldByName("VALORTOTAL"), rtl::Variant(Currency()));
    AtribuirCalculado(*DataSet.FieldByName("QUANTIDADE"), rtl::Variant(0));
    // Replaces the rows of the previously shown batch with those of the new record.
    abrirCheques();
}

void TDMLotesCheque::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // Reopening the detail reads it again from the database, which during a save or an insert
    // would drop rows that are only in the dataset. A new record gets its detail from
    // TabelaPrincipalNewRecord instead.
    if (FGravando || DataSet.State() == db::TDataSetState::dsInsert) return;
    abrirCheques();
}

// Closes and reopens the detail because the query takes the batch number as a parameter. A null
// number is sent as 0.
void TDMLotesCheque::abrirCheques() {
    TabelaDetalhe.Close();
    db::TField* n = TabelaPrincipal.FieldByName("NUMERO");
    TabelaDetalhe.ParamByName("NUMERO")->SetAsInteger(n->IsNull() ? 0 : n->AsInteger());
    TabelaDetalhe.Open();
}

void TDMLotesCheque::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    AtribuirCalculado(*DataSet.FieldByName("NUMERO"), TabelaPrincipal.FieldByName("NUMERO")->AsVariant());
    // A new row has nothing in the total yet, so its first post must subtract zero.
    FValorAtual = Currency();
}

void TDMLotesCheque::TabelaDetalheAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    // Remembers what the row now current already contributes to the total, before an edit can
    // change it.
    FValorAtual = Moeda(*DataSet.FieldByName("VALOR"));
}

void TDMLotesCheque::TabelaDetalheAfterPost(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    if (db::InEditModes(TabelaPrincipal.State())) {
        db::TField& v = *TabelaPrincipal.FieldByName("VALORTOTAL");
        // Takes out the old amount and puts in the new one. A new row of 40 in an empty batch
        // gives 0 - 0 + 40 = 40; a row going from 150 to 250 in a total of 440 gives 540.
        AtribuirCalculado(v, rtl::Variant(Moeda(v) - FValorAtual + Moeda(*DataSet.FieldByName("VALOR"))));
    }
    // The posted amount is now part of the total; without this a second post of the row would add
    // it twice.
    FValorAtual = Moeda(*DataSet.FieldByName("VALOR"));
}

void TDMLotesCheque::TabelaDetalheAfterDelete(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterDelete(DataSet);
    if (db::InEditModes(TabelaPrincipal.State())) {
        db::TField& v = *TabelaPrincipal.FieldByName("VALORTOTAL");
        db::TField& q = *TabelaPrincipal.FieldByName("QUANTIDADE");
        // FValorAtual still holds the deleted row's amount, while the VALOR field already belongs
        // to another row. Deleting a cheque of 150 from 440 leaves 290.
        AtribuirCalculado(v, rtl::Variant(Moeda(v) - FValorAtual));
        AtribuirCalculado(q, rtl::Variant(q.AsInteger() - 1));
    }
    FValorAtual = DataSet.IsEmpty() ? Currency() : Moeda(*DataSet.FieldByName("VALOR"));
}

// Recomputes count and total from the rows themselves, so the figures at saving do not rest on the
// running adjustments. Cheques of 40, 150 and 250 give 3 and 440.
void TDMLotesCheque::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (!db::InEditModes(TabelaPrincipal.State()) || !TabelaDetalhe.Active()) return;
    // A row still being edited is posted first, so that the loop counts it. A refusal raised by
    // the post leaves this method.
    if (db::InEditModes(TabelaDetalhe.State())) TabelaDetalhe.Post();
    int n = 0;
    Currency total;
    // The loop moves the cursor, so the user's row is marked and restored; 0 stands for an empty
    // detail with nothing to go back to.
    const db::TBookmark marca = TabelaDetalhe.IsEmpty() ? 0 : TabelaDetalhe.GetBookmark();
    for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
        ++n;
        total += Moeda(*TabelaDetalhe.FieldByName("VALOR"));
    }
    if (marca && TabelaDetalhe.BookmarkValid(marca)) TabelaDetalhe.GotoBookmark(marca);
    AtribuirCalculado(*TabelaPrincipal.FieldByName("QUANTIDADE"), rtl::Variant(n));
    AtribuirCalculado(*TabelaPrincipal.FieldByName("VALORTOTAL"), rtl::Variant(total));
}

// Accepts or refuses an entry number, refusing by exception. The columns are filled before the due
// date is confirmed, so a refused row may already show the cheque's data. Callers cancel the row
// or assign another number, which overwrites all five columns.
void TDMLotesCheque::validarCheque(db::TField& Campo) {
    if (Campo.IsNull()) return;
    ValidarDetalheDuplicado(Campo);
    bool achou = false;
    rtl::TDateTime vencimento = 0;
    db::TDataSet& d = TabelaDetalhe;
    ConsultarLinhas(
        "select CH.NUMCHEQUE, iif(CH.TIPO = 'R', CH.NUMBANCO, CO.NUMBANCO) NUMBANCO,\n"
        " iif(CH.TIPO = 'R', CH.AGENCIA, CO.AGENCIA) AGENCIA, CH.DATAVENCTO, CH.VALOR\n"
        "from CHEQUES CH left join CONTAS CO on (CO.CODIGO = CH.CONTA)\n"
        "where CH.NUMLANCTO = :NUMLANCTO",
        [&](db::TIBSQL& q) { q.ParamByName("NUMLANCTO")->SetAsInteger(Campo.AsInteger()); },
        [&](db::TIBSQL& q) {
            achou = true;
            // A missing due date becomes 0, which lies before the shop's day and therefore asks
            // nothing.
            vencimento = q.FieldByName("DATAVENCTO")->IsNull() ? 0 : q.FieldByName("DATAVENCTO")->AsDateTime();
            for (const char* c : {"NUMCHEQUE", "NUMBANCO", "AGENCIA", "DATAVENCTO", "VALOR"})
                AtribuirCalculado(*d.FieldByName(c), q.FieldByName(c)->AsVariant());
        },
        FBancoDados);
    if (!achou) throw rtl::Exception("Cheque não cadastrado");
    // Only a due date after the shop's day asks; one due that same day passes.
    if (vencimento > DiaLojaPadrao(FBancoDados) &&
        ui::MessageDlg("Cheque com vencimento para " + rtl::FormatDateTime("dd/mm/yyyy", vencimento),
                       ui::mtWarning, ui::mbOKCancel) != ui::mrOk)
        throw rtl::Exception("Inclusão cancelada");
}

void TDMLotesCheque::PesquisarResponsavel() { FResponsavel->Pesquisar(); }

void TDMLotesCheque::AdicionarCheques(const TFiltroCheques& Filtro) {
    // The entry numbers are collected first, so this query is finished before the validation of
    // each row runs queries and dialogs of its own.
    std::vector<int> cheques;
    // The order by due date matters: cheques already due come first, so refusing a later one ends
    // the loop after they are in. Each optional criterion has a TEM_ flag that switches it off at
    // 0; the cheque number needs none, since 0 itself means any.
    ConsultarLinhas(
        "select CH.NUMLANCTO from CHEQUES CH left join CONTAS CO on (CO.CODIGO = CH.CONTA)\n"
        "where CH.SITUACAO in (0, 2)\n"
        "and (CH.DATAVENCTO >= :VENC_INI or :TEM_VENC_INI = 0) and (CH.DATAVENCTO <= :VENC_FIN or :TEM_VENC_FIN = 0)\n"
        "and (CH.DATAEMISSAO >= :EMIS_INI or :TEM_EMIS_INI = 0) and (CH.DATAEMISSAO <= :EMIS_FIN or :TEM_EMIS_FIN = 0)\n"
        "and (:TEM_BANCO = 0 or iif(CH.TIPO = 'R', CH.NUMBANCO, CO.NUMBANCO) = :BANCO)\n"
        "and (:NUMCHEQUE = 0 or CH.NUMCHEQUE = :NUMCHEQUE)\n"
        "and (:TEM_EMITENTE = 0 or CH.EMITENTE = :EMITENTE)\n"
        "and (:TEM_FAVORECIDO = 0 or CH.FAVORECIDO = :FAVORECIDO)\n"
        "order by CH.DATAVENCTO, CH.NUMLANCTO",
        [&](db::TIBSQL& q) {
            auto data = [&](const char* p, const char* tem, rtl::TDateTime d) {
                // The time of day is cut off, so both ends of a range include their whole day.
                // Without a date the parameter still gets a value, and the flag makes the query
                // ignore it.
                q.ParamByName(p)->SetAsDate(d > 0 ? std::floor(d) : 0);
                q.ParamByName(tem)->SetAsInteger(d > 0 ? 1 : 0);
            };
            data("VENC_INI", "TEM_VENC_INI", Filtro.VencimentoInicial);
            data("VENC_FIN", "TEM_VENC_FIN", Filtro.VencimentoFinal);
            data("EMIS_INI", "TEM_EMIS_INI", Filtro.EmissaoInicial);
            data("EMIS_FIN", "TEM_EMIS_FIN", Filtro.EmissaoFinal);
            auto texto = [&](const char* p, const char* tem, const std::string& v) {
                q.ParamByName(p)->SetAsString(v);
                q.ParamByName(tem)->SetAsInteger(v.empty() ? 0 : 1);
            };
            texto("BANCO", "TEM_BANCO", Filtro.Banco);
            texto("EMITENTE", "TEM_EMITENTE", Filtro.Emitente);
            texto("FAVORECIDO", "TEM_FAVORECIDO", Filtro.Favorecido);
            q.ParamByName("NUMCHEQUE")->SetAsInteger(Filtro.Cheque);
        },
        [&](db::TIBSQL& q) { cheques.push_back(q.Fields(0)->AsInteger()); }, FBancoDados);
    db::TIBDataSet& d = TabelaDetalhe;
    for (int n : cheques) {
        // A cheque already in the batch is skipped quietly; otherwise the duplicate check would
        // refuse it and end the adding.
        if (d.Locate("NUMLANCTO", n)) continue;
        d.Append();
        try {
            d.FieldByName("NUMLANCTO")->SetAsInteger(n);
            d.Post();
        } catch (const std::exception&) {
            // Removes the half-filled row; rows posted before it stay in the batch.
            d.Cancel();
            break;
        }
    }
    // Posting adjusts VALORTOTAL only, so the count is taken afresh here. The cursor ends past the
    // last row.
    int quantidade = 0;
    for (d.First(); !d.Eof(); d.Next()) ++quantidade;
    AtribuirCalculado(*TabelaPrincipal.FieldByName("QUANTIDADE"), rtl::Variant(quantidade));
}

void TDMLotesCheque::AdicionarCMC7(const std::string& Texto) {
    if (Texto.empty()) return;
    const TLinhaCMC7 l = DecodificarCMC7(Texto);
    int numero = 0;
    // The account is compared as text with its leading zeros, so CONTAEMIT must hold the same ten
    // characters the line carries.
    ConsultarLinhas(
        "select first 1 NUMLANCTO from CHEQUES where NUMBANCO = :NUMBANCO and AGENCIA = :AGENCIA and\n"
        "CONTAEMIT = :CONTAEMIT and NUMCHEQUE = :NUMCHEQUE",
        [&](db::TIBSQL& q) {
            q.ParamByName("NUMBANCO")->SetAsString(l.Banco);
            q.ParamByName("AGENCIA")->SetAsString(l.Agencia);
            q.ParamByName("CONTAEMIT")->SetAsString(l.Conta);
            q.ParamByName("NUMCHEQUE")->SetAsInteger(l.Cheque);
        },
        [&](db::TIBSQL& q) { numero = q.Fields(0)->AsInteger(); }, FBancoDados);
    // Still 0 means that no row came back. Nothing in the batch has been touched up to here.
    if (!numero) throw rtl::Exception("Cheque não cadastrado");
    db::TIBDataSet& d = TabelaDetalhe;
    // The empty row the last reading left is the one filled now.
    if (d.State() != db::TDataSetState::dsInsert || !d.FieldByName("NUMLANCTO")->IsNull()) d.Append();
    try {
        d.FieldByName("NUMLANCTO")->SetAsInteger(numero);
        d.Post();
    } catch (...) {
        // Drops the row on a refusal and passes the exception on, so the next reading appends a
        // new one.
        d.Cancel();
        throw;
    }
    // Leaves an empty row waiting, which the next reading recognises by its null NUMLANCTO.
    d.Append();
}

void TDMLotesCheque::LerCMC7(const std::string& Texto) {
    try {
        // Declining a cheque with a future due date also arrives as an exception, so it is shown
        // like a bad reading.
        AdicionarCMC7(Texto);
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
}

}  // namespace quarv
