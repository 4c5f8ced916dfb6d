/*
 * Keeps a purchase entry's fiscal record on three linked levels: one master row (dstR50M), its
 * totals by CFOP and rate (dstR50D) and the item rows (dstR54), with texts and adjustments beside
 * them. Control runs through dataset events: posting an item moves its values between grid rows,
 * and posting a grid row adds the difference to the master. FItem and FGrade hold the values last
 * counted, from which those differences are taken. The header's ID_R50M picks the record:
 * Sincronizar opens it, Editar creates or edits it, Recalcular rebuilds it from the items. Changes
 * wait in cached updates, so database and transaction must be set first and closing a set drops
 * pending rows.
 */
#include "business/purchases/DMSintegraR50.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>

#include "business/purchases/ComprasInterno.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using namespace compras;
using db::TDataSetState;
using rtl::Currency;

namespace {

// Reads a yes/no column by its first character, so "1", "S", "Sim" and "true" all count as yes. A
// column the dataset does not have reads as no, which lets Recalcular ask for header flags without
// checking that they exist.
bool flag(db::TDataSet& d, const char* c) {
    db::TField* f = d.FindField(c);
    if (!f) return false;
    const std::string v = f->AsString();
    return !v.empty() && (v[0] == '1' || v[0] == 'S' || v[0] == 's' || v[0] == 'T' || v[0] == 't');
}

bool em(const std::string& v, std::initializer_list<const char*> lista) {
    for (const char* c : lista)
        if (v == c) return true;
    return false;
}

// A code matched against its list regardless of case; outside it, the
// list's first code.
std::string codigoDaLista(const std::string& codigo, std::initializer_list<const char*> lista) {
    // Both sides are upper-cased for the comparison, but the result is the list's own spelling:
    // "41REP" comes back as "41rep". Callers can therefore compare the result with plain literals.
    const std::string u = rtl::AnsiUpperCase(aparar(codigo));
    for (const char* c : lista)
        if (u == rtl::AnsiUpperCase(c)) return c;
    return *lista.begin();
}

// The first code of each of these lists doubles as the fallback of codigoDaLista, so the order is
// part of the behaviour: a blank ICMS or IPI code resolves to "00" and a blank PIS or COFINS code
// to "01". New codes belong after the first.
const std::initializer_list<const char*> SituacoesICMS = {"00", "10", "20", "30", "40", "41", "45", "50",
                                                          "51", "60", "70", "80", "81", "90", "91", "SN",
                                                          "10part", "90part", "41rep", "60rep", "02", "15",
                                                          "53", "61"};
const std::initializer_list<const char*> SituacoesIPI = {"00", "49", "50", "99", "01", "02", "03",
                                                         "04", "05", "51", "52", "53", "54", "55"};
const std::initializer_list<const char*> SituacoesPIS = {
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56",
    "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};

// An exit IPI code has its entry pair (50 -> 00 ... 55 -> 05, 99 -> 49).
std::string ipiEntrada(const std::string& codigo) {
    // Codes that are already on the entry side pass through unchanged ("03" stays "03"), so
    // applying the conversion twice gives the same result as applying it once.
    const std::string c = aparar(codigo);
    if (c == "99") return "49";
    if (c.size() == 2 && c[0] == '5' && c[1] >= '0' && c[1] <= '5') return std::string("0") + c[1];
    return c;
}

// Lets a field accept a picked line such as "49 - text" and keep just its first two characters.
// Empty text becomes null rather than an empty code.
void cortarEm2(db::TField& f) {
    f.OnSetText = [](db::TField& c, const std::string& s) {
        if (s.empty()) c.Clear();
        else c.SetAsString(rtl::Copy(s, 1, 2));
    };
}

// The models whose documents carry an access key.
bool modeloComChave(const std::string& Modelo) { return em(Modelo, {"55", "57", "63", "65", "66", "67"}); }

// Deletes every row of a set (the cursor ends on none).
void excluirLinhas(db::TDataSet& d) {
    // Needs FInterno set by the caller: the BeforeDelete handlers of the grid and of the items
    // abort otherwise, and the deletion would stop at the first row. A pending edit is cancelled
    // first, so its half-typed values never reach the totals.
    if (!d.Active()) return;
    if (db::InEditModes(d.State())) d.Cancel();
    while (!d.IsEmpty()) {
        d.First();
        d.Delete();
    }
}

// The totals are summed from the grid rows. The left join with coalesce keeps a master that has no
// grid row yet, with zeros. The PIS and COFINS bases exist only per item, so they come from
// subselects: joining SINTEGRA_R54 as well would repeat each grid row once per item, and with
// three items every total would come out three times too high.
const char* const SelMestre =
    "select M.ID_R50M, M.MODELO, M.DESCRICAO_MODELO, M.SERIE, M.SUBSERIE, M.SITUACAO,\n"
    "  M.DATA_ESCRITURACAO_EXTEMPORANEA, M.CHAVE_NFE, M.TIPO_LIGACAO, M.GRUPO_TENSAO, M.TIPO_ASSINANTE,\n"
    "  M.CLASSE_CONSUMO,\n"
    "  cast(coalesce(sum(D.VALOR_TOTAL), 0) as DM_VALOR) VALOR_TOTAL,\n"
    "  cast(coalesce(sum(D.BASECALC_ICMS), 0) as DM_VALOR) BASECALC_ICMS,\n"
    "  cast(coalesce(sum(D.VALOR_ICMS), 0) as DM_VALOR) VALOR_ICMS,\n"
    "  cast(coalesce(sum(D.BASECALC_ICMS_ST), 0) as DM_VALOR) BASECALC_ICMS_ST,\n"
    "  cast(coalesce(sum(D.VALOR_ICMS_ST), 0) as DM_VALOR) VALOR_ICMS_ST,\n"
    "  cast(coalesce(sum(D.VALOR_IPI), 0) as DM_VALOR) VALOR_IPI,\n"
    "  cast(coalesce(sum(D.VALOR_PIS), 0) as DM_VALOR) VALOR_PIS,\n"
    "  cast(coalesce(sum(D.VALOR_COFINS), 0) as DM_VALOR) VALOR_COFINS,\n"
    "  cast(coalesce(sum(D.ISENTA_NAOTRIBUTADA), 0) as DM_VALOR) ISENTA_NAOTRIBUTADA,\n"
    "  cast(coalesce(sum(D.OUTRAS), 0) as DM_VALOR) OUTRAS,\n"
    "  (select cast(coalesce(sum(R.BASECALC_PIS), 0) as DM_MOEDA) from SINTEGRA_R54 R\n"
    "    where R.ID_R50M = M.ID_R50M) BASECALC_PIS,\n"
    "  (select cast(coalesce(sum(R.BASECALC_COFINS), 0) as DM_MOEDA) from SINTEGRA_R54 R\n"
    "    where R.ID_R50M = M.ID_R50M) BASECALC_COFINS\n"
    "from SINTEGRA_R50M M\n"
    "left join SINTEGRA_R50D D on (D.ID_R50M = M.ID_R50M)\n";
// Must name each plain M column of SelMestre; a column added there and not here makes the database
// refuse the statement.
const char* const GrupoMestre =
    "group by M.ID_R50M, M.MODELO, M.DESCRICAO_MODELO, M.SERIE, M.SUBSERIE, M.SITUACAO,\n"
    "  M.DATA_ESCRITURACAO_EXTEMPORANEA, M.CHAVE_NFE, M.TIPO_LIGACAO, M.GRUPO_TENSAO, M.TIPO_ASSINANTE,\n"
    "  M.CLASSE_CONSUMO";

}  // namespace

// The order is a contract: position i here is position i of TValores::Valor, of the values
// valoresItem fills by index and of the labels in ValidarValores. The names hold for the master
// and the grid; the item set calls its ST columns BASECALC_ICMS_SUBST and VALOR_ICMS_SUBST, so it
// can't be read through this list. BASECALC_PIS and BASECALC_COFINS are not in it, so the running
// totals leave them alone.
const char* const TDMSintegraR50::CamposSoma[10] = {
    "VALOR_TOTAL", "BASECALC_ICMS", "VALOR_ICMS", "BASECALC_ICMS_ST", "VALOR_ICMS_ST",
    "VALOR_IPI",   "VALOR_PIS",     "VALOR_COFINS", "ISENTA_NAOTRIBUTADA", "OUTRAS"};

// Modulo 11 check digit over the first 43 digits of an access key, with weights 2 to 9 running
// from the right and starting again at 2. Returns -1 for another length or for a character that is
// not a digit, a value the key's validation tests before comparing.
int DigitoChaveR50(const std::string& d) {
    if (d.size() != 43) return -1;
    int soma = 0, peso = 2;
    for (size_t i = d.size(); i-- > 0;) {
        if (d[i] < '0' || d[i] > '9') return -1;
        soma += (d[i] - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // If the weighted sum is 46, the remainder by 11 is 2 and the digit is 9. Remainders 0 and 1
    // would give 11 and 10, which do not fit in one digit, so both become 0.
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// Shortens a model code for DESCRICAO_MODELO: "01" gives "1", "06" gives "6", "21" stays "21".
// Under a leading 1 only a digit may follow, so "1B" gives an empty text, as do "27" and "55".
std::string DescricaoModeloR50(const std::string& m) {
    if (m.empty()) return {};
    const char s = m.size() > 1 ? m[1] : '\0';
    switch (m[0]) {
        case '0': return s ? std::string(1, s) : std::string();
        case '1': return s >= '0' && s <= '9' ? m : std::string();
        case '2': return s >= '0' && s <= '6' ? m : std::string();
        default: return {};
    }
}

// Keeps pointers to the caller's item and header datasets, which the event handlers use later, so
// both must outlive this object. No database is touched here: sets are only described, and they
// can open once SetBancoDados and SetTransacao have run.
TDMSintegraR50::TDMSintegraR50(ui::TComponent* AOwner, db::TDataSet* Itens, db::TDataSet* Cabecalho)
    : ui::TComponent(AOwner), FItens(Itens), FCabecalho(Cabecalho) {
    SetName("DMSintegraR50");
    // The lookup queries get a transaction of their own: read only, seeing what others commit, and
    // failing at once instead of waiting on a lock. They can stay open without holding up the
    // transaction that writes the record.
    TRQuery.Params().Add("read_committed");
    TRQuery.Params().Add("rec_version");
    TRQuery.Params().Add("nowait");
    TRQuery.Params().Add("read");
    definirMestre();
    definirGrade();
    definirItens();
    definirTextos();
    definirConsultas();
}

TDMSintegraR50::~TDMSintegraR50() {
    // The lookups are closed before the rollback because they run on TRQuery; ending the
    // transaction under open cursors is what this order avoids.
    for (db::TIBDataSet* d : {&qyObservacoes, &qryGrupoTensao, &qryTipoAssinante, &qryClasseConsumo, &tblAjustesICMS})
        if (d->Active()) d->Close();
    db::RollbackQuietly(TRQuery);
}

// ---- Definitions ----

void TDMSintegraR50::definirMestre() {
    db::TIBDataSet& m = dstR50M;
    m.Name = "dstR50M";
    m.SetCachedUpdates(true);
    // Columns marked "=" are read but not written: here they are the sums SelMestre calculates,
    // which SINTEGRA_R50M does not store. The returned list holds the written columns and feeds
    // the update statements, so a new stored column goes in without the mark.
    const std::vector<std::string> escritas = AdicionarCamposLista(
        m,
        "ID_R50M:i MODELO:c2 DESCRICAO_MODELO:s3 SERIE:c4 SUBSERIE:s11 SITUACAO:i DATA_ESCRITURACAO_EXTEMPORANEA:d "
        "CHAVE_NFE:c44 TIPO_LIGACAO:i GRUPO_TENSAO:c2 TIPO_ASSINANTE:i CLASSE_CONSUMO:c2 =VALOR_TOTAL:n4 "
        "=BASECALC_ICMS:n4 =VALOR_ICMS:n4 =BASECALC_ICMS_ST:n4 =VALOR_ICMS_ST:n4 =VALOR_IPI:n4 =VALOR_PIS:n4 "
        "=VALOR_COFINS:n4 =ISENTA_NAOTRIBUTADA:n4 =OUTRAS:n4 =BASECALC_PIS:n4 =BASECALC_COFINS:n4");
    m.FieldByName("ID_R50M")->SetDisplayLabel("#");
    m.FieldByName("MODELO")->SetDisplayLabel("Modelo");
    m.FieldByName("SERIE")->SetDisplayLabel("Série");
    m.FieldByName("SUBSERIE")->SetDisplayLabel("Subsérie");
    m.FieldByName("SITUACAO")->SetDisplayLabel("Cancelada");
    m.FieldByName("SITUACAO")->Required = true;
    m.FieldByName("DATA_ESCRITURACAO_EXTEMPORANEA")->SetDisplayLabel("Data de escrituração (extemporânea)");
    m.FieldByName("DATA_ESCRITURACAO_EXTEMPORANEA")->EditMask = "!99/99/9999;1;_";
    for (const char* c : CamposSoma) m.FieldByName(c)->DisplayFormat = ",0.00";
    // The filter on the primary key means this set holds one record or none; the rest of the class
    // relies on that when it treats "empty" as "no fiscal record yet".
    m.SelectSQL().SetText(std::string(SelMestre) + "where M.ID_R50M = :ID_R50M\n" + GrupoMestre);
    DefinirSQLAtualizacao(m, "SINTEGRA_R50M", escritas, {"ID_R50M"},
                          std::string(SelMestre) + "where M.ID_R50M = :ID_R50M\n" + GrupoMestre);
    // Editar reads ID_R50M right after Append and copies it to the header, so the generator has to
    // fill the key when the row is created and not when it is posted.
    m.GeneratorField.Generator = "GEN_SINTEGRA_R50M_ID";
    m.GeneratorField.Field = "ID_R50M";

    db::TField* chave = m.FieldByName("CHAVE_NFE");
    chave->SetDisplayLabel("Chave NF-e");
    chave->EditMask = "9999.9999.9999.9999.9999.9999.9999.9999.9999.9999.9999;0;_";
    // The mask shows the key in eleven groups of four. Dots, blanks and the mask's underscores are
    // dropped here, so the stored key is digits only and a mask left unfilled becomes null instead
    // of a string of placeholders.
    chave->OnSetText = [](db::TField& f, const std::string& s) {
        std::string d;
        for (char c : s)
            if (c != '.' && c != ' ' && c != '_') d += c;
        if (d.empty()) f.Clear();
        else f.SetAsString(d);
    };
    // Runs on each assignment, including those made by copiarDaEntrada, so a bad key from the
    // header raises here too. Blank passes, since a record may have no key. Otherwise the key
    // needs 44 characters and its last one must equal the digit worked out from the first 43.
    chave->OnValidate = [](db::TField& f) {
        const std::string k = aparar(f.AsString());
        if (k.empty()) return;
        if (rtl::Length(k) != 44) throw rtl::Exception("Chave deve ter 44 caracteres");
        const int digito = DigitoChaveR50(k.substr(0, 43));
        if (digito < 0 || k[43] != static_cast<char>('0' + digito))
            throw rtl::Exception(rtl::Format("Chave '%s' inválida!", {k}));
    };
    // The column is an integer, and blank text has no integer value; it is turned into null before
    // a conversion is tried.
    m.FieldByName("TIPO_LIGACAO")->OnSetText = [](db::TField& f, const std::string& s) {
        if (aparar(s).empty()) f.Clear();
        else f.SetAsString(s);
    };
    // The consumption classes on offer depend on the model, so a changed model drops the chosen
    // class and reloads the list. Assignments from code pass through here as well, as in
    // Recalcular and Limpar.
    m.FieldByName("MODELO")->OnChange = [this](db::TField& f) {
        dstR50M.FieldByName("DESCRICAO_MODELO")->SetAsString(DescricaoModeloR50(aparar(f.AsString())));
        dstR50M.FieldByName("CLASSE_CONSUMO")->Clear();
        abrirClassesConsumo();
    };
    // The totals start at zero, not null, because the grid's handlers add differences to them.
    // MODELO starts as an empty string, in keeping with copiarDaEntrada, which never writes null
    // to it.
    m.OnNewRecord = [this](db::TDataSet& d) {
        d.FieldByName("MODELO")->SetAsString("");
        d.FieldByName("SERIE")->Clear();
        d.FieldByName("SITUACAO")->SetAsInteger(0);
        for (const char* c : CamposSoma) d.FieldByName(c)->SetAsCurrency(Currency());
        d.FieldByName("BASECALC_PIS")->SetAsCurrency(Currency());
        d.FieldByName("BASECALC_COFINS")->SetAsCurrency(Currency());
        FMaiorAjuste = 0;
    };
    // Drops silently what the model does not take, so values typed under one model do not survive
    // a change to another: going from "55" to "01" loses the key at post, and a connection type
    // remains only under "06" and "28".
    m.BeforePost = [](db::TDataSet& d) {
        const std::string modelo = aparar(d.FieldByName("MODELO")->AsString());
        if (!modeloComChave(modelo)) d.FieldByName("CHAVE_NFE")->Clear();
        if (!em(modelo, {"06", "28"})) {
            d.FieldByName("TIPO_LIGACAO")->Clear();
            d.FieldByName("GRUPO_TENSAO")->Clear();
        }
        if (!em(modelo, {"21", "22"})) d.FieldByName("TIPO_ASSINANTE")->Clear();
    };
    // Reloads the details when the master lands on a row. Two cases are skipped: a master being
    // inserted or edited, for which Editar loads the details itself, and the time when updates are
    // being applied, because reopening the details then would throw away their rows still waiting
    // to be written.
    auto aoAbrir = [this](db::TDataSet& d) {
        if (d.State() != TDataSetState::dsBrowse) return;
        if (AplicandoAtualizacoes && AplicandoAtualizacoes()) return;
        abrirDetalhes();
    };
    m.AfterOpen = aoAbrir;
    m.AfterScroll = aoAbrir;
    // Covers a database that was not yet connected when SetBancoDados ran: the text list is then
    // opened with the first record instead.
    m.BeforeOpen = [this](db::TDataSet&) {
        if (!qyObservacoes.Active() && qyObservacoes.Database() && qyObservacoes.Database()->Connected())
            qyObservacoes.Open();
    };
}

void TDMSintegraR50::definirGrade() {
    db::TIBDataSet& g = dstR50D;
    g.Name = "dstR50D";
    g.SetCachedUpdates(true);
    const std::vector<std::string> escritas = AdicionarCamposLista(
        g,
        "ID_R50M:i CFOP:i ALIQUOTA:n4 VALOR_TOTAL:n4 BASECALC_ICMS:n4 VALOR_ICMS:n4 BASECALC_ICMS_ST:n4 "
        "VALOR_ICMS_ST:n4 ISENTA_NAOTRIBUTADA:n4 OUTRAS:n4 VALOR_IPI:n4 VALOR_PIS:n4 VALOR_COFINS:n4");
    struct R {
        const char* c;
        const char* r;
    };
    for (const R& r : {R{"CFOP", "CFOP"}, R{"ALIQUOTA", "Alíquota"}, R{"VALOR_TOTAL", "Valor Total R$"},
                       R{"BASECALC_ICMS", "BC ICMS"}, R{"VALOR_ICMS", "Valor ICMS"},
                       R{"BASECALC_ICMS_ST", "BC ICMS ST"}, R{"VALOR_ICMS_ST", "Valor ICMS ST"},
                       R{"ISENTA_NAOTRIBUTADA", "Isenta"}, R{"OUTRAS", "Outras"}, R{"VALOR_IPI", "Valor IPI"},
                       R{"VALOR_PIS", "Valor PIS"}, R{"VALOR_COFINS", "Valor COFINS"}})
        g.FieldByName(r.c)->SetDisplayLabel(r.r);
    g.FieldByName("CFOP")->DisplayFormat = "0,000";
    g.FieldByName("ALIQUOTA")->DisplayFormat = "#0.##%";
    for (const char* c : CamposSoma) g.FieldByName(c)->DisplayFormat = ",0.00";
    g.SelectSQL().SetText("select " + JuntarColunas(escritas) +
                          " from SINTEGRA_R50D where ID_R50M = :ID_R50M order by CFOP, ALIQUOTA");
    // CFOP and rate are part of the key, so a record has at most one grid row for each pair. The
    // items' AfterPost keeps this by looking for the pair before it appends.
    DefinirSQLAtualizacao(g, "SINTEGRA_R50D", escritas, {"ID_R50M", "CFOP", "ALIQUOTA"});
    // The snapshot is taken after the zeros are set, so at the first post the whole value of the
    // new row counts as difference and reaches the master.
    g.OnNewRecord = [this](db::TDataSet& d) {
        d.FieldByName("ID_R50M")->SetAsInteger(dstR50M.FieldByName("ID_R50M")->AsInteger());
        d.FieldByName("ALIQUOTA")->SetAsFloat(0);
        for (const char* c : CamposSoma) d.FieldByName(c)->SetAsCurrency(Currency());
        FGrade = valoresGrade();
    };
    // FGrade must describe the row under the cursor as it was last counted. Outside browse state
    // it is left alone, or values being edited would pass for the old ones and their difference
    // would be lost.
    g.AfterScroll = [this](db::TDataSet& d) {
        if (d.State() == TDataSetState::dsBrowse) FGrade = valoresGrade();
    };
    // Carries a posted row to the master as a difference: if VALOR_TOTAL goes from 100.00 to
    // 130.00, the master gains 30.00. It works the same for typed rows and for rows changed by the
    // items. The master is put in edit state but not posted here.
    g.AfterPost = [this](db::TDataSet&) {
        const TValores novo = valoresGrade();
        if (dstR50M.Active() && !dstR50M.IsEmpty()) {
            if (dstR50M.State() == TDataSetState::dsBrowse) dstR50M.Edit();
            for (int i = 0; i < 10; ++i) {
                const Currency dif = novo.Valor[i] - FGrade.Valor[i];
                if (!dif.IsZero()) {
                    db::TField* f = dstR50M.FieldByName(CamposSoma[i]);
                    f->SetAsCurrency(f->AsCurrency() + dif);
                }
            }
        }
        // The posted values become the new baseline; without this a second post of the same row
        // would add the first difference again.
        FGrade = novo;
    };
    // Grid rows go away only during Recalcular or Limpar, which set FInterno. Abort cancels a
    // user's deletion without a message.
    g.BeforeDelete = [this](db::TDataSet&) {
        if (!FInterno) rtl::Abort();
    };
    // The row is already gone when this runs, so what it had contributed is taken from FGrade. The
    // snapshot then moves to the row the cursor has landed on, or to an empty one when none is
    // left.
    g.AfterDelete = [this](db::TDataSet& d) {
        if (dstR50M.Active() && !dstR50M.IsEmpty()) {
            if (dstR50M.State() == TDataSetState::dsBrowse) dstR50M.Edit();
            for (int i = 0; i < 10; ++i) {
                if (FGrade.Valor[i].IsZero()) continue;
                db::TField* f = dstR50M.FieldByName(CamposSoma[i]);
                f->SetAsCurrency(f->AsCurrency() - FGrade.Valor[i]);
            }
        }
        FGrade = d.IsEmpty() ? TValores() : valoresGrade();
    };
}

void TDMSintegraR50::definirItens() {
    db::TIBDataSet& r = dstR54;
    r.Name = "dstR54";
    r.SetCachedUpdates(true);
    const std::vector<std::string> escritas = AdicionarCamposLista(
        r,
        "ID_R54:i ID_R50M:i CFOP:i ALIQUOTA:n4 VALOR_TOTAL:n4 BASECALC_ICMS:n4 VALOR_ICMS:n4 ALIQUOTA_ST:n4 "
        "BASECALC_ICMS_SUBST:n4 VALOR_ICMS_SUBST:n4 CST_IPI:c2 CST_PIS:c2 CST_COFINS:c2 BASECALC_IPI:n4 VALOR_IPI:n4 "
        "BASECALC_PIS:n4 VALOR_PIS:n4 BASECALC_COFINS:n4 VALOR_COFINS:n4 =ITEM:i =PRODUTO:s16 =DESCRICAO:s60 "
        "=QUANT:n4 =VALORUNIT:n4 =VDESCONTO:n4 =CST_ICMS:s3 =IPI:n4 =PIS:n4 =COFINS:n4");
    struct R {
        const char* c;
        const char* r;
    };
    for (const R& x :
         {R{"ID_R54", "#"}, R{"CFOP", "CFOP"}, R{"ALIQUOTA", "Alíquota"}, R{"VALOR_TOTAL", "Valor Contábil"},
          R{"BASECALC_ICMS", "BC ICMS"}, R{"VALOR_ICMS", "Valor ICMS"}, R{"ALIQUOTA_ST", "Alíquota ST"},
          R{"BASECALC_ICMS_SUBST", "BC ICMS ST"}, R{"VALOR_ICMS_SUBST", "Valor ICMS ST"},
          R{"CST_IPI", "CST IPI"}, R{"CST_PIS", "CST PIS"}, R{"CST_COFINS", "CST COFINS"},
          R{"BASECALC_IPI", "BC IPI"}, R{"VALOR_IPI", "Valor IPI"}, R{"BASECALC_PIS", "BC PIS"},
          R{"VALOR_PIS", "Valor PIS"}, R{"BASECALC_COFINS", "BC COFINS"}, R{"VALOR_COFINS", "Valor COFINS"},
          R{"ITEM", "Item"}, R{"PRODUTO", "Código"}, R{"DESCRICAO", "Nome do Item"}, R{"QUANT", "Quant."},
          R{"VALORUNIT", "Unit. R$"}, R{"VDESCONTO", "Desc. R$"}, R{"CST_ICMS", "CST ICMS"}, R{"IPI", "% IPI"},
          R{"PIS", "% PIS"}, R{"COFINS", "% COFINS"}})
        r.FieldByName(x.c)->SetDisplayLabel(x.r);
    for (const char* c : {"ID_R54", "CFOP", "ALIQUOTA", "ITEM", "PRODUTO", "DESCRICAO", "QUANT", "VALORUNIT",
                          "VDESCONTO", "CST_ICMS", "IPI", "PIS", "COFINS"})
        r.FieldByName(c)->Tag = 0;
    r.FieldByName("CFOP")->DisplayFormat = "0,000";
    r.FieldByName("ALIQUOTA")->DisplayFormat = "#0.##%";
    // The inner join with ITCOMPRA ties each row to its purchase item through ID_R54, so a stored
    // row that no item points to does not show. The product join is a left one, which keeps items
    // whose product is not on file. The ITC and PR columns are for display and calculation and are
    // not written back.
    r.SelectSQL().SetText(
        "select " + JuntarColunas(escritas, "R54.") +
        ", ITC.ITEM, ITC.PRODUTO, PR.DESCRICAO, ITC.QUANT, ITC.VALORUNIT, ITC.VDESCONTO, ITC.CST_ICMS,\n"
        "  ITC.IPI, ITC.PIS, ITC.COFINS\n"
        "from SINTEGRA_R54 R54\n"
        "inner join SINTEGRA_R50M R50 on (R50.ID_R50M = R54.ID_R50M)\n"
        "inner join ITCOMPRA ITC on (ITC.ID_R54 = R54.ID_R54)\n"
        "left join PRODUTOS PR on (PR.CODIGO = ITC.PRODUTO)\n"
        "where R54.ID_R50M = :ID_R50M\n"
        "order by ITC.ITEM");
    DefinirSQLAtualizacao(r, "SINTEGRA_R54", escritas, {"ID_R54"});

    // The values from the bases, each when either operand changes.
    auto valor = [this](const char* Valor, const char* Base, const char* Aliquota) {
        // Captures the three names as pointers, which holds because the calls below pass string
        // literals. Each field has room for one OnChange handler, so assigning another to one of
        // these bases or rates would replace the calculation.
        auto calcular = [this, Valor, Base, Aliquota](db::TField&) {
            // A base of 250.00 at 18 gives 250.00 x 0.18 = 45.00.
            const Currency v = round2(moeda(dstR54, Base) * (dstR54.FieldByName(Aliquota)->AsFloat() / 100.0));
            db::TField* f = dstR54.FieldByName(Valor);
            // An equal value is not written again: writing VALOR_ICMS fires its own OnChange,
            // which recalculates the PIS and COFINS bases. A null is still replaced, even by zero,
            // so the column ends up with a number.
            if (f->IsNull() || f->AsCurrency() != v) f->SetAsCurrency(v);
        };
        dstR54.FieldByName(Base)->OnChange = calcular;
        dstR54.FieldByName(Aliquota)->OnChange = calcular;
    };
    valor("VALOR_ICMS", "BASECALC_ICMS", "ALIQUOTA");
    valor("VALOR_ICMS_SUBST", "BASECALC_ICMS_SUBST", "ALIQUOTA_ST");
    valor("VALOR_IPI", "BASECALC_IPI", "IPI");
    valor("VALOR_PIS", "BASECALC_PIS", "PIS");
    valor("VALOR_COFINS", "BASECALC_COFINS", "COFINS");
    // Starts the longest chain of the set: the situation sets the ICMS and ST bases, these
    // recalculate their values, and a new VALOR_ICMS recalculates the PIS and COFINS bases and
    // then their values.
    r.FieldByName("CST_ICMS")->OnChange = [this](db::TField&) { basesPorSituacao(); };
    db::TField* ipi = r.FieldByName("CST_IPI");
    cortarEm2(*ipi);
    // An entry takes the codes 00 to 05 and 49; their exit counterparts, 50 to 55 and 99, are
    // refused. Blank is tested first because codigoDaLista would turn it into "00".
    ipi->OnValidate = [](db::TField& f) {
        const std::string c = aparar(f.AsString());
        if (c.empty()) return;
        const std::string s = codigoDaLista(c, SituacoesIPI);
        if (s == "50" || s == "99" || (s[0] == '5' && s[1] >= '1' && s[1] <= '5'))
            throw rtl::Exception("CST do IPI inválido");
    };
    ipi->OnChange = [this](db::TField&) { baseIPI(); };
    cortarEm2(*r.FieldByName("CST_PIS"));
    cortarEm2(*r.FieldByName("CST_COFINS"));
    r.FieldByName("CST_PIS")->OnChange = [this](db::TField&) { basePISCOFINS("BASECALC_PIS", "CST_PIS"); };
    r.FieldByName("CST_COFINS")->OnChange = [this](db::TField&) { basePISCOFINS("BASECALC_COFINS", "CST_COFINS"); };
    // When ICMS is left out of the PIS and COFINS bases, both depend on this value, so they are
    // worked out again each time it changes.
    r.FieldByName("VALOR_ICMS")->OnChange = [this](db::TField&) {
        basePISCOFINS("BASECALC_PIS", "CST_PIS");
        basePISCOFINS("BASECALC_COFINS", "CST_COFINS");
    };

    // Item rows are created by Recalcular alone, one for each purchase item; a row typed by hand
    // would have no item pointing to it.
    r.BeforeInsert = [this](db::TDataSet&) {
        if (!FInterno) rtl::Abort();
    };
    r.BeforeDelete = [this](db::TDataSet&) {
        if (!FInterno) rtl::Abort();
    };
    // An empty FItem tells AfterPost that the row has not been counted yet, so nothing is
    // subtracted from the grid on its first post.
    r.OnNewRecord = [this](db::TDataSet& d) {
        d.FieldByName("ID_R50M")->SetAsInteger(dstR50M.FieldByName("ID_R50M")->AsInteger());
        FItem = TValores();
        for (const char* c : {"BASECALC_ICMS", "BASECALC_ICMS_SUBST", "BASECALC_IPI", "VALOR_ICMS_SUBST", "VALOR_IPI",
                              "VALOR_PIS", "VALOR_COFINS"})
            d.FieldByName(c)->SetAsCurrency(Currency());
    };
    // Keeps FItem equal to the row under the cursor as it was last counted. While
    // FAtualizandoGrade is set the cursor is only passing through, as in ValidarValores, and the
    // snapshot stays as it was.
    r.AfterScroll = [this](db::TDataSet& d) {
        if (d.State() == TDataSetState::dsBrowse && !FAtualizandoGrade) FItem = valoresItem();
    };
    // Moves the item's contribution in the grid: the old values leave the row of the old CFOP and
    // rate, and the new ones enter the row of the new pair. An item of 500.00 going from rate 18
    // to 12 takes 500.00 from the first row and adds it to the second, which is created if needed.
    // A row left without items stays, with zeros.
    r.AfterPost = [this](db::TDataSet&) {
        const TValores novo = valoresItem();
        {
            rtl::TFlagGuard m(FAtualizandoGrade);
            SemControles sc(dstR50D);
            // Uses the old CFOP and rate from the snapshot, since the dataset already holds the
            // new ones. This has to come before the new values are added, because both may belong
            // to the same row.
            if (!FItem.Vazio && localizarGrade(FItem.CFOP, FItem.Aliquota)) somarGrade(FItem, -1);
            if (!localizarGrade(novo.CFOP, novo.Aliquota)) {
                dstR50D.Append();
                dstR50D.FieldByName("CFOP")->SetAsInteger(novo.CFOP);
                dstR50D.FieldByName("ALIQUOTA")->SetAsFloat(novo.Aliquota);
            } else {
                dstR50D.Edit();
            }
            for (int i = 0; i < 10; ++i) {
                db::TField* f = dstR50D.FieldByName(CamposSoma[i]);
                f->SetAsCurrency(f->AsCurrency() + novo.Valor[i]);
            }
            // This post fires the grid's AfterPost, which is how the item's change reaches the
            // master.
            dstR50D.Post();
        }
        FItem = novo;
    };
    // Takes the deleted item's last counted values out of its grid row. When excluirTudo has
    // emptied the grid beforehand, localizarGrade finds nothing and the subtraction is skipped.
    r.AfterDelete = [this](db::TDataSet& d) {
        {
            rtl::TFlagGuard m(FAtualizandoGrade);
            SemControles sc(dstR50D);
            if (!FItem.Vazio && localizarGrade(FItem.CFOP, FItem.Aliquota)) somarGrade(FItem, -1);
        }
        FItem = d.IsEmpty() ? TValores() : valoresItem();
    };
}

void TDMSintegraR50::definirTextos() {
    db::TIBDataSet& o = dstObservacoes;
    o.Name = "dstObservacoes";
    o.SetCachedUpdates(true);
    AdicionarCamposLista(o, "ID_R50M:i TEXTO:i =TIPO:i =TITULO:s40 =TX_TEXTO:m");
    o.FieldByName("TEXTO")->SetDisplayLabel("Cód. Texto");
    o.FieldByName("TITULO")->SetDisplayLabel("Título");
    o.FieldByName("TX_TEXTO")->SetDisplayLabel("Texto");
    o.SelectSQL().SetText(
        "select ST.ID_R50M, ST.TEXTO, T.TIPO, T.TITULO, T.TEXTO TX_TEXTO\n"
        "from SINTEGRA_TEXTOS ST\n"
        "inner join TEXTOS T on (T.CODIGO = ST.TEXTO)\n"
        "where ST.ID_R50M = :ID_R50M and T.TIPO = 1\n"
        "order by ST.TEXTO");
    // Only the link between record and text is written; title and body belong to TEXTOS and are
    // shown through the join.
    DefinirSQLAtualizacao(o, "SINTEGRA_TEXTOS", {"ID_R50M", "TEXTO"}, {"ID_R50M", "TEXTO"});
    o.OnNewRecord = [this](db::TDataSet& d) {
        d.FieldByName("ID_R50M")->SetAsInteger(dstR50M.FieldByName("ID_R50M")->AsInteger());
    };
    // Checks a typed code against TEXTOS and fills the display columns from the row found, since
    // the join brings them only when the set is reopened. An unknown code raises an exception,
    // which rejects the value.
    o.FieldByName("TEXTO")->OnValidate = [this](db::TField& f) {
        if (f.IsNull()) return;
        bool achou = false;
        rtl::Variant tipo, titulo, texto;
        ConsultarLinhas(
            "select TIPO, TITULO, TEXTO from TEXTOS where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
            [&](db::TIBSQL& q) {
                achou = true;
                tipo = q.Fields(0)->AsVariant();
                titulo = q.Fields(1)->AsVariant();
                texto = q.Fields(2)->AsVariant();
            },
            FBancoDados);
        if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
        dstObservacoes.FieldByName("TIPO")->SetAsVariant(tipo);
        dstObservacoes.FieldByName("TITULO")->SetAsVariant(titulo);
        dstObservacoes.FieldByName("TX_TEXTO")->SetAsVariant(texto);
    };

    db::TIBDataSet& a = dstAjustesBenInc;
    a.Name = "dstAjustesBenInc";
    a.SetCachedUpdates(true);
    const std::vector<std::string> escritas = AdicionarCamposLista(
        a,
        "ID_R50M:i ITEM:i TEXTO:i COD_AJUSTE:c10 DESCRICAO_COMPLEMENTAR:s120 COD_ITEM:s16 BASECALC_ICMS:n4 "
        "ALIQ_ICMS:n4 VALOR_ICMS:n4 VALOR_OUTROS:n4");
    struct R {
        const char* c;
        const char* r;
    };
    for (const R& x : {R{"ITEM", "Item"}, R{"TEXTO", "Cód. Texto"}, R{"COD_AJUSTE", "Cód. Ajuste"},
                       R{"DESCRICAO_COMPLEMENTAR", "Descrição complementar"}, R{"COD_ITEM", "Cód. Item"},
                       R{"BASECALC_ICMS", "BC ICMS"}, R{"ALIQ_ICMS", "Alíquota ICMS"},
                       R{"VALOR_ICMS", "Valor ICMS"}, R{"VALOR_OUTROS", "Outros valores"}})
        a.FieldByName(x.c)->SetDisplayLabel(x.r);
    a.FieldByName("ALIQ_ICMS")->DisplayFormat = "##0.###%";
    a.SelectSQL().SetText("select " + JuntarColunas(escritas) +
                          " from SINTEGRA_TEXTOS_AJUSTES where ID_R50M = :ID_R50M order by ITEM");
    DefinirSQLAtualizacao(a, "SINTEGRA_TEXTOS_AJUSTES", escritas, {"ID_R50M", "ITEM", "TEXTO"});
    // A new adjustment hangs on the text selected at that moment and takes the number after the
    // highest used: with items 1, 2 and 5 it becomes 6. Gaps are not filled.
    a.OnNewRecord = [this](db::TDataSet& d) {
        d.FieldByName("ID_R50M")->SetAsInteger(dstR50M.FieldByName("ID_R50M")->AsInteger());
        if (dstObservacoes.Active() && !dstObservacoes.IsEmpty())
            d.FieldByName("TEXTO")->SetAsInteger(dstObservacoes.FieldByName("TEXTO")->AsInteger());
        d.FieldByName("ITEM")->SetAsInteger(FMaiorAjuste + 1);
        for (const char* c : {"BASECALC_ICMS", "ALIQ_ICMS", "VALOR_ICMS", "VALOR_OUTROS"})
            d.FieldByName(c)->SetAsCurrency(Currency());
    };
    // Follows numbers typed by hand too: posting item 9 makes the next one 10. Deleting a row does
    // not lower the maximum until the details are reopened.
    a.AfterPost = [this](db::TDataSet& d) { FMaiorAjuste = std::max(FMaiorAjuste, d.FieldByName("ITEM")->AsInteger()); };
    // Accepts a line in the form ListarAjustes produces, "CODE - description", and keeps what
    // stands before the first blank. Text that starts with a blank is kept whole.
    a.FieldByName("COD_AJUSTE")->OnSetText = [](db::TField& f, const std::string& s) {
        const size_t branco = s.find(' ');
        f.SetAsString(branco != std::string::npos && branco > 0 ? s.substr(0, branco) : s);
    };
    // Rounds the product to four decimals and then to cents: 1234.56 at 7 gives 86.4192 and then
    // 86.42. Either operand triggers it.
    auto icms = [this](db::TField&) {
        const Currency bruto = rtl::RoundCurrHalfUp(
            moeda(dstAjustesBenInc, "BASECALC_ICMS") * (dstAjustesBenInc.FieldByName("ALIQ_ICMS")->AsFloat() / 100.0),
            4);
        dstAjustesBenInc.FieldByName("VALOR_ICMS")->SetAsCurrency(round2(bruto));
    };
    a.FieldByName("BASECALC_ICMS")->OnChange = icms;
    a.FieldByName("ALIQ_ICMS")->OnChange = icms;
}

void TDMSintegraR50::definirConsultas() {
    qyObservacoes.Name = "qyObservacoes";
    // Offers the texts of type 1 that are not switched off in CONFIGURACAO. The key is built from
    // the code, such as 'textos.12.situacao', and a text without a key counts as switched on.
    qyObservacoes.SelectSQL().SetText(
        "select CODIGO, TIPO, TITULO, TEXTO from TEXTOS where TIPO = 1 and coalesce((select cast(VALOR as "
        "DM_BOOLEAN) from CONFIGURACAO where NOME = 'textos.' || CODIGO || '.situacao'), 1) = 1 order by TITULO");
    qryGrupoTensao.Name = "qryGrupoTensao";
    qryGrupoTensao.SelectSQL().SetText("select CODIGO, DESCRICAO from GRUPO_TENSAO_ENERGIA order by CODIGO");
    qryTipoAssinante.Name = "qryTipoAssinante";
    qryTipoAssinante.SelectSQL().SetText("select CODIGO, DESCRICAO from TIPO_ASSINANTE_COMUNICACAO order by CODIGO");
    qryClasseConsumo.Name = "qryClasseConsumo";
    // A class without an end date is taken as valid up to the far future, so one comparison serves
    // open and closed periods.
    qryClasseConsumo.SelectSQL().SetText(
        "select CODIGO, DESCRICAO from CLASSE_CONSUMO where TIPO = :TIPO and DATA_INICIO <= :DATA and "
        "cast(coalesce(DATA_FIM, '31.12.9999') as DATE) >= :DATA order by CODIGO");
    // The codes of the company's state valid at the entry date (any date
    // while the entry has none).
    tblAjustesICMS.Name = "tblAjustesICMS";
    // The cast gives the parameter a type, so that it can be tested for null. A missing limit on
    // either side of the period leaves that side open.
    tblAjustesICMS.SelectSQL().SetText(
        "select CODIGO, DESCRICAO, UF, DATA_INICIAL, DATA_FINAL from TIPO_AJUSTE_ICMS\n"
        "where UF = :UF and (cast(:DATA as date) is null or\n"
        "  ((DATA_INICIAL is null or DATA_INICIAL <= :DATA) and (DATA_FINAL is null or DATA_FINAL >= :DATA)))\n"
        "order by CODIGO");
}

void TDMSintegraR50::lerConfiguracoes() {
    db::TIBDatabase* bd = FBancoDados;
    FUsarCreditoPISCOFINS = LerConfiguracaoBool("impostos.usar_credito_pis_cofins", false, false, bd);
    FOrigemBCPISCOFINS = LerConfiguracaoInt("impostos.origem_bc_pis_cofins_entrada", 0, true, bd);
    // Read before the next setting because its opposite serves as that setting's default: where
    // deducting ICMS is on and the newer key is absent, ICMS is not included in the base.
    const bool abater = LerConfiguracaoBool("impostos.abater_icms_basecalc_pis_cofins", true, false, bd);
    FIncluirICMS = LerConfiguracaoBool("impostos.incluir_icms_bc_pis_cofins_entrada", !abater, true, bd);
    FIncluirICMSST = LerConfiguracaoBool("impostos.incluir_icms_st_bc_pis_cofins_entrada", true, true, bd);
    FIncluirIPI = LerConfiguracaoBool("impostos.incluir_ipi_bc_pis_cofins_entrada", true, true, bd);
    FIncluirDeson = LerConfiguracaoBool("impostos.incluir_icms_deson_bc_pis_cofins_entrada", true, true, bd);
    // Cleared first because the query may bring no row; the state of a previously set database
    // would otherwise remain in the adjustment filter.
    FUF.clear();
    ConsultarLinhas(
        "select CI.UF from PARAMETROS PA inner join ENDERECOS EN on (EN.ID = PA.ENDERECO)\n"
        "inner join CIDADES CI on (CI.CODIGO = EN.CIDADE) where PA.EMPRESA = 1",
        [](db::TIBSQL&) {}, [&](db::TIBSQL& q) { FUF = q.Fields(0)->AsString(); }, bd);
}

// ---- Connection ----

void TDMSintegraR50::SetBancoDados(db::TIBDatabase* Database) {
    // The lookup transaction is ended before its database changes. The five record sets get only
    // the database here; their transaction comes from SetTransacao. The lookups get TRQuery.
    // Closing the record sets discards changes not yet applied.
    if (TRQuery.InTransaction()) TRQuery.Rollback();
    FBancoDados = Database;
    TRQuery.SetDefaultDatabase(Database);
    for (db::TIBDataSet* d : {&dstR50M, &dstR50D, &dstR54, &dstObservacoes, &dstAjustesBenInc}) {
        if (d->Active()) d->Close();
        d->SetDatabase(Database);
    }
    for (db::TIBDataSet* d : {&qyObservacoes, &qryGrupoTensao, &qryTipoAssinante, &qryClasseConsumo, &tblAjustesICMS}) {
        if (d->Active()) d->Close();
        d->SetDatabase(Database);
        d->SetTransaction(&TRQuery);
    }
    // The settings come before the lookups because filtrarAjustes filters by FUF, which
    // lerConfiguracoes reads. With no open connection both steps are skipped.
    if (Database && Database->Connected()) {
        lerConfiguracoes();
        abrirConsultas();
    }
}

// Leaves the five record sets closed, so the next Sincronizar has to open the record again under
// the new transaction.
void TDMSintegraR50::SetTransacao(db::TIBTransaction* Transacao) {
    for (db::TIBDataSet* d : {&dstR50M, &dstR50D, &dstR54, &dstObservacoes, &dstAjustesBenInc}) {
        if (d->Active()) d->Close();
        d->SetTransaction(Transacao);
    }
}

void TDMSintegraR50::abrirConsultas() {
    for (db::TIBDataSet* d : {&qyObservacoes, &qryGrupoTensao, &qryTipoAssinante}) {
        if (d->Active()) d->Close();
        d->Open();
    }
    abrirClassesConsumo();
    filtrarAjustes();
}

void TDMSintegraR50::SetDataEntrada(rtl::TDateTime Data) {
    // The same date with the list already open needs no work. The second condition matters when
    // the date is unchanged but the list has been closed or was never opened.
    if (Data == FDataEntrada && tblAjustesICMS.Active()) return;
    FDataEntrada = Data;
    filtrarAjustes();
}

void TDMSintegraR50::filtrarAjustes() {
    if (!FBancoDados || !FBancoDados->Connected()) return;
    tblAjustesICMS.Close();
    tblAjustesICMS.ParamByName("UF")->SetAsString(FUF);
    // A date of zero stands for "no entry date" and goes in as null, which the query reads as any
    // period.
    if (FDataEntrada > 0) tblAjustesICMS.ParamByName("DATA")->SetAsDateTime(FDataEntrada);
    else tblAjustesICMS.ParamByName("DATA")->Clear();
    tblAjustesICMS.Open();
}

void TDMSintegraR50::abrirClassesConsumo() {
    if (!FBancoDados || !FBancoDados->Connected()) return;
    const std::string modelo = dstR50M.Active() ? aparar(dstR50M.FieldByName("MODELO")->AsString()) : std::string();
    qryClasseConsumo.Close();
    // Models 06, 28 and 29 ask for class types 0, 1 and 2. Any other model, and a closed master,
    // asks for type -1.
    qryClasseConsumo.ParamByName("TIPO")->SetAsInteger(modelo == "06" ? 0 : modelo == "28" ? 1 : modelo == "29" ? 2 : -1);
    // Without an entry date the classes are those valid on the day DiaLojaPadrao gives, since this
    // query has no "any date" case.
    qryClasseConsumo.ParamByName("DATA")->SetAsDateTime(FDataEntrada > 0 ? FDataEntrada : DiaLojaPadrao(FBancoDados));
    qryClasseConsumo.Open();
}

// Builds the "CODE - description" lines that COD_AJUSTE takes apart again, so the separator and
// that field's OnSetText must change together. The list belongs to the caller and is empty when
// the codes are not open. The dataset's cursor is left at the end.
std::unique_ptr<rtl::TStringList> TDMSintegraR50::ListarAjustes() {
    auto l = std::make_unique<rtl::TStringList>();
    if (!tblAjustesICMS.Active()) return l;
    SemControles sc(tblAjustesICMS);
    for (tblAjustesICMS.First(); !tblAjustesICMS.Eof(); tblAjustesICMS.Next())
        l->Add(aparar(tblAjustesICMS.FieldByName("CODIGO")->AsString()) + " - " +
               tblAjustesICMS.FieldByName("DESCRICAO")->AsString());
    return l;
}

// ---- The record ----

void TDMSintegraR50::abrirDetalhes() {
    // Without a record the details are opened for id -1, so they are active but empty and their
    // fields can be used.
    const int id = dstR50M.IsEmpty() ? -1 : dstR50M.FieldByName("ID_R50M")->AsInteger();
    for (db::TIBDataSet* d : {&dstR50D, &dstR54, &dstObservacoes, &dstAjustesBenInc}) {
        // Closing throws away pending changes of the detail sets, which is why callers avoid this
        // while updates are being applied or the right record is already open.
        d->Close();
        d->ParamByName("ID_R50M")->SetAsInteger(id);
        d->Open();
    }
    FMaiorAjuste = 0;
    for (dstAjustesBenInc.First(); !dstAjustesBenInc.Eof(); dstAjustesBenInc.Next())
        FMaiorAjuste = std::max(FMaiorAjuste, dstAjustesBenInc.FieldByName("ITEM")->AsInteger());
    dstAjustesBenInc.First();
    // Sets the baselines for the rows the cursors stand on; the first post after loading is
    // compared with these.
    FGrade = dstR50D.IsEmpty() ? TValores() : valoresGrade();
    FItem = dstR54.IsEmpty() ? TValores() : valoresItem();
    abrirClassesConsumo();
}

// Brings the set to the record the header points to. Tag holds the id last asked for, which also
// tells "opened and found nothing" from "not opened yet". When the set already matches, it returns
// without touching anything, since reopening would lose edits in progress.
void TDMSintegraR50::Sincronizar() {
    db::TField* id = FCabecalho->FieldByName("ID_R50M");
    const int alvo = id->IsNull() ? -1 : id->AsInteger();
    if (dstR50M.Active() && dstR50M.Tag == alvo &&
        (dstR50M.IsEmpty() ? alvo == -1 || dstR50M.State() != TDataSetState::dsInsert
                           : dstR50M.FieldByName("ID_R50M")->AsInteger() == alvo))
        return;
    if (db::InEditModes(dstR50M.State())) dstR50M.Cancel();
    dstR50M.Close();
    // The remembered copies belong to the record being left; for the next one AcompanharEntrada
    // falls back on the header's value as it was read.
    FCopiados.clear();
    dstR50M.ParamByName("ID_R50M")->SetAsInteger(alvo);
    dstR50M.Open();
    dstR50M.Tag = alvo;
}

// Entry point before any change to the record: requires the header in edit state, because a new
// record's id has to be written into it. Afterwards the master is in insert or edit state, and
// calling it again does no harm to edits under way.
void TDMSintegraR50::Editar() {
    if (!db::InEditModes(FCabecalho->State())) throw rtl::Exception("Dados não estão em modo de edição");
    Sincronizar();
    if (dstR50M.IsEmpty() && dstR50M.State() != TDataSetState::dsInsert) {
        dstR50M.Append();
        const int id = dstR50M.FieldByName("ID_R50M")->AsInteger();
        // Tag and the header take the new id together, so the next Sincronizar sees them in step
        // and does not reopen the set over the unsaved row.
        dstR50M.Tag = id;
        FCabecalho->FieldByName("ID_R50M")->SetAsInteger(id);
        // Called directly because the master's own handlers ignore a row being inserted.
        abrirDetalhes();
    } else if (dstR50M.State() == TDataSetState::dsBrowse) {
        dstR50M.Edit();
    }
}

void TDMSintegraR50::zerarMestre() {
    for (const char* c : CamposSoma) dstR50M.FieldByName(c)->SetAsCurrency(Currency());
}

void TDMSintegraR50::excluirTudo() {
    // The grid goes first: with it empty, deleting the items finds no grid row to correct. The
    // final zeroing makes the totals exact whatever the deletions subtracted.
    excluirLinhas(dstR50D);
    excluirLinhas(dstR54);
    FGrade = TValores();
    FItem = TValores();
    zerarMestre();
}

// Returns the current row as a snapshot, with Vazio still set when there is no row. A row being
// inserted into an empty set counts as a row, as the grid's OnNewRecord needs.
TDMSintegraR50::TValores TDMSintegraR50::valoresGrade() {
    TValores v;
    db::TDataSet& d = dstR50D;
    if (!d.Active() || (d.IsEmpty() && d.State() == TDataSetState::dsBrowse)) return v;
    v.Vazio = false;
    v.CFOP = d.FieldByName("CFOP")->AsInteger();
    v.Aliquota = d.FieldByName("ALIQUOTA")->AsFloat();
    for (int i = 0; i < 10; ++i) v.Valor[i] = moeda(d, CamposSoma[i]);
    return v;
}

// Takes the second and third characters of CST_ICMS: "060" gives "60". The code is expected with
// its leading character; a bare "60" would yield "0", which is not in the list and becomes "00".
std::string TDMSintegraR50::situacao() {
    return codigoDaLista(rtl::Copy(dstR54.FieldByName("CST_ICMS")->AsString(), 2, 2), SituacoesICMS);
}

// Translates an item into the ten grid columns, in the order of CamposSoma. Both the running
// totals and ValidarValores use it, so the check compares like with like.
TDMSintegraR50::TValores TDMSintegraR50::valoresItem() {
    TValores v;
    db::TDataSet& d = dstR54;
    if (!d.Active() || (d.IsEmpty() && d.State() == TDataSetState::dsBrowse)) return v;
    v.Vazio = false;
    v.CFOP = d.FieldByName("CFOP")->AsInteger();
    v.Aliquota = d.FieldByName("ALIQUOTA")->AsFloat();
    const Currency contabil = moeda(d, "VALOR_TOTAL");
    v.Valor[0] = contabil;
    v.Valor[1] = moeda(d, "BASECALC_ICMS");
    v.Valor[2] = moeda(d, "VALOR_ICMS");
    v.Valor[3] = moeda(d, "BASECALC_ICMS_SUBST");
    v.Valor[4] = moeda(d, "VALOR_ICMS_SUBST");
    v.Valor[5] = moeda(d, "VALOR_IPI");
    v.Valor[6] = moeda(d, "VALOR_PIS");
    v.Valor[7] = moeda(d, "VALOR_COFINS");
    const std::string s = situacao();
    // The accounting value not covered by the ICMS base goes to one of two columns. Situations 40
    // and 41 put the whole value under exempt. For the rest, 1000.00 with a base of 800.00 puts
    // 200.00 under others, and a base above the value puts zero there, never a negative.
    if (s == "40" || s == "41") {
        v.Valor[8] = contabil;
    } else {
        const Currency outras = contabil - v.Valor[1];
        v.Valor[9] = outras > Currency() ? outras : Currency();
    }
    return v;
}

// Leaves the cursor on the row it finds; the current row is tried first, which avoids moving at
// all. When nothing matches the cursor ends past the last row, so a caller may append but must not
// edit. Rates are compared exactly.
bool TDMSintegraR50::localizarGrade(int CFOP, double Aliquota) {
    db::TDataSet& g = dstR50D;
    if (!g.Active() || g.IsEmpty()) return false;
    if (g.FieldByName("CFOP")->AsInteger() == CFOP && g.FieldByName("ALIQUOTA")->AsFloat() == Aliquota) return true;
    for (g.First(); !g.Eof(); g.Next())
        if (g.FieldByName("CFOP")->AsInteger() == CFOP && g.FieldByName("ALIQUOTA")->AsFloat() == Aliquota)
            return true;
    return false;
}

// Adds or, with Sinal -1, subtracts a snapshot on the current grid row, so localizarGrade must
// have succeeded just before. The post passes the change on to the master.
void TDMSintegraR50::somarGrade(const TValores& Valores, int Sinal) {
    dstR50D.Edit();
    for (int i = 0; i < 10; ++i) {
        if (Valores.Valor[i].IsZero()) continue;
        db::TField* f = dstR50D.FieldByName(CamposSoma[i]);
        f->SetAsCurrency(f->AsCurrency() + Valores.Valor[i] * static_cast<int64_t>(Sinal));
    }
    dstR50D.Post();
}

// ---- Bases by situation ----

void TDMSintegraR50::basesPorSituacao() {
    const std::string s = situacao();
    const Currency contabil = moeda(dstR54, "VALOR_TOTAL");
    Currency icms, st;
    if (s == "00" || s == "20") {
        icms = contabil;
    } else if (s == "10" || s == "70") {
        icms = contabil;
        st = contabil;
    } else if (s == "30") {
        st = contabil;
    } else if (!em(s, {"40", "41", "50", "51", "60", "90"})) {
        return;   // 45, 80, 81 and the codes after 90: unchanged
    }
    dstR54.FieldByName("BASECALC_ICMS")->SetAsCurrency(icms);
    dstR54.FieldByName("BASECALC_ICMS_SUBST")->SetAsCurrency(st);
}

// Code 00 takes the full accounting value as base; 01 to 05, 49 and blank take zero. Blank must be
// caught before codigoDaLista, which would read it as "00" and give it a base.
void TDMSintegraR50::baseIPI() {
    const std::string c = aparar(dstR54.FieldByName("CST_IPI")->AsString());
    Currency base;
    if (!c.empty()) {
        const std::string s = codigoDaLista(c, SituacoesIPI);
        if (s == "00") base = moeda(dstR54, "VALOR_TOTAL");
        else if (s != "49" && !(s[0] == '0' && s[1] >= '1' && s[1] <= '5')) throw rtl::Exception("CST do IPI inválido");
    }
    dstR54.FieldByName("BASECALC_IPI")->SetAsCurrency(base);
}

// Puts the purchase items on the one that belongs to the current fiscal row. Under FInterno the
// caller is already walking the items, and the item has no ID_R54 to search for until its row is
// posted; moving the cursor would also break that walk. False means the item's own figures can't
// be used.
bool TDMSintegraR50::posicionarItem() {
    if (FInterno) return true;
    if (!FItens || !FItens->Active() || FItens->IsEmpty()) return false;
    const int id = dstR54.FieldByName("ID_R54")->AsInteger();
    if (FItens->FieldByName("ID_R54")->AsInteger() == id) return true;
    return FItens->Locate("ID_R54", rtl::Variant(id));
}

// Works out the base of PIS or of COFINS, as Base and CST name the columns. Codes 01, 02 and 50 to
// 56 get a base, 05 and 60 to 67 keep what they have, and the others get zero. A blank code counts
// as 01.
void TDMSintegraR50::basePISCOFINS(const char* Base, const char* CST) {
    const std::string s = codigoDaLista(dstR54.FieldByName(CST)->AsString(), SituacoesPIS);
    if (s == "05" || (s[0] == '6' && s[1] <= '7')) return;   // 05, 60 to 67: unchanged
    Currency base;
    if (s == "01" || s == "02" || (s[0] == '5' && s[1] <= '6')) {
        const Currency contabil = moeda(dstR54, "VALOR_TOTAL");
        base = contabil;
        if (posicionarItem()) {
            db::TDataSet& it = *FItens;
            const Currency doItem = moeda(it, Base);
            // With credits on and the origin set to 0, the base stated on the item wins if it is
            // positive. Otherwise it starts from the accounting value and leaves out the taxes the
            // settings exclude: 1000.00 with 180.00 of ICMS not included gives 820.00. If no item
            // can be reached, the full accounting value stands.
            if (FUsarCreditoPISCOFINS && FOrigemBCPISCOFINS == 0 && doItem > Currency()) {
                base = doItem;
            } else {
                if (!FIncluirICMS) base -= moeda(dstR54, "VALOR_ICMS");
                if (!FIncluirICMSST) base -= moeda(it, "VALOR_ICMS_ST") + moeda(it, "VALOR_ICMS_FCP_ST");
                if (!FIncluirIPI) base -= moeda(it, "VALOR_IPI");
                // Goes the other way from the lines above: the relieved ICMS is added back when
                // the setting does not include it.
                if (!FIncluirDeson) base += moeda(it, "VALOR_DESON_ICMS");
            }
        }
    }
    db::TField* f = dstR54.FieldByName(Base);
    // An unchanged base is not written, which spares another round of the handler that
    // recalculates the tax value.
    if (f->IsNull() || f->AsCurrency() != base) f->SetAsCurrency(base);
}

// ---- Rebuild ----

TDMSintegraR50::TCSTProduto TDMSintegraR50::cstsProduto(const std::string& Produto) {
    // Products are read once and remembered, including those not found, whose Achou stays false.
    // Recalcular empties the cache, so a change in the product file is seen after the next
    // rebuild.
    auto p = FProdutos.find(Produto);
    if (p != FProdutos.end()) return p->second;
    TCSTProduto c;
    ConsultarLinhas(
        "select IPI_CST, PIS_CST, COFINS_CST, coalesce(TIPO, 0) from PRODUTOS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(Produto); },
        [&](db::TIBSQL& q) {
            c.Achou = true;
            c.IPI = aparar(q.Fields(0)->AsString());
            c.PIS = aparar(q.Fields(1)->AsString());
            c.COFINS = aparar(q.Fields(2)->AsString());
            c.Tipo = q.Fields(3)->AsInteger();
        },
        FBancoDados);
    FProdutos[Produto] = c;
    return c;
}

// Picks the rate in order of precedence: a positive ICMS on the item wins; then header type "CM"
// and products of type 7 give zero; last comes the note's ALIQ_ICMS. An item with ICMS 0 and
// ALIQ_ICMS 12 thus gets 12, unless one of the two exceptions applies.
double TDMSintegraR50::aliquotaICMS(db::TDataSet& Item) {
    const double aliquotaCredito = Item.FieldByName("ICMS")->IsNull() ? 0.0 : Item.FieldByName("ICMS")->AsFloat();
    if (aliquotaCredito > 0) return aliquotaCredito;
    if (aparar(FCabecalho->FieldByName("TIPO")->AsString()) == "CM") return 0;
    const std::string produto = aparar(Item.FieldByName("PRODUTO")->AsString());
    if (!produto.empty() && cstsProduto(produto).Tipo == 7) return 0;
    db::TField* nota = Item.FindField("ALIQ_ICMS");
    return nota && !nota->IsNull() ? nota->AsFloat() : 0.0;
}

std::string TDMSintegraR50::cstEntrada(const char* Imposto, const std::string& Codigo) {
    // The key joins tax, entry type and code, as in "impostos.pis.cst_entrada_CM_01", so one
    // product code can map differently for each type of entry. Results are cached under the full
    // key until the next Recalcular.
    const std::string chave = std::string("impostos.") + Imposto + ".cst_entrada_" +
                              aparar(FCabecalho->FieldByName("TIPO")->AsString()) + "_" + Codigo;
    auto p = FCSTs.find(chave);
    if (p != FCSTs.end()) return p->second;
    // An exit IPI code without a key of its own takes its entry pair.
    const std::string padrao = std::string(Imposto) == "ipi" ? ipiEntrada(Codigo) : Codigo;
    std::string v;
    LerConfiguracao(chave, padrao, true, v, FBancoDados);
    FCSTs[chave] = v;
    return v;
}

// Pairs a header column with its column in the record. MODELO has to stay ahead of CHAVE_DFE:
// AcompanharEntrada decides whether a key applies by the record's model, which must have followed
// the header by then.
const std::vector<TCampoDaEntradaR50>& CamposDaEntradaR50() {
    static const std::vector<TCampoDaEntradaR50> campos = {
        {"MODELO", "MODELO"}, {"SERIE", "SERIE"}, {"CHAVE_DFE", "CHAVE_NFE"}};
    return campos;
}

// Finds the entry code for a supplier's exit code, or returns an empty string when there is none.
// A configured code comes first, if it is an entry code; then the code itself, if it already is
// one; then the IPI pair. With nothing configured, IPI "50" gives "00", PIS "50" stays "50" and
// PIS "01" gives an empty string.
std::string CSTEntradaDaSaida(const char* Imposto, const std::string& TipoEntrada, const std::string& Codigo,
                              db::TIBDatabase* Banco) {
    const std::string c = aparar(Codigo);
    if (c.size() != 2) return "";
    const bool ipi = std::string(Imposto) == "ipi";
    // An entry code: IPI 00 to 49, PIS and COFINS 50 to 99.
    const auto deEntrada = [&](const std::string& v) {
        // With two digits guaranteed, comparing the strings gives the same order as comparing the
        // numbers.
        return v.size() == 2 && std::isdigit(static_cast<unsigned char>(v[0])) &&
               std::isdigit(static_cast<unsigned char>(v[1])) && (ipi ? v < "50" : v >= "50");
    };
    std::string v;
    LerConfiguracao(std::string("impostos.") + Imposto + ".cst_entrada_" + aparar(TipoEntrada) + "_" + c, "", false, v,
                    Banco);
    v = aparar(v);
    if (deEntrada(v)) return v;
    if (deEntrada(c)) return c;
    return ipi && deEntrada(ipiEntrada(c)) ? ipiEntrada(c) : "";
}

void TDMSintegraR50::copiarDaEntrada(const TCampoDaEntradaR50& Campo, const db::TField& Entrada) {
    db::TField& r = *dstR50M.FieldByName(Campo.Registro);
    const std::string v = aparar(Entrada.AsString());
    if (r.FieldName() == "MODELO") r.SetAsString(v);   // a model is never null
    else if (v.empty()) r.Clear();
    else r.SetAsString(v);
    // Remembers what came from the header, so that AcompanharEntrada can tell a copied value from
    // a typed one. It is recorded after the assignment: a key refused by validation raises before
    // this line and is not noted as copied.
    FCopiados[Campo.Registro] = v;
}

// Brings the record up to date with a header edited after the copy, and returns a message for the
// values it must not overwrite, or an empty string when there are none. It does not raise for
// them; the caller decides what to do with the text.
std::string TDMSintegraR50::AcompanharEntrada() {
    if (!dstR50M.Active() || (dstR50M.IsEmpty() && dstR50M.State() != TDataSetState::dsInsert)) return {};
    db::TDataSet& cab = *FCabecalho;
    std::string divergencias;
    for (const TCampoDaEntradaR50& c : CamposDaEntradaR50()) {
        const db::TField* e = cab.FindField(c.Entrada);
        if (!e) continue;
        const db::TField& r = *dstR50M.FieldByName(c.Registro);
        const std::string entrada = aparar(e->AsString()), registro = aparar(r.AsString());
        if (entrada == registro) continue;
        // A record of a model without a key keeps none.
        if (r.FieldName() == "CHAVE_NFE" && !modeloComChave(aparar(dstR50M.FieldByName("MODELO")->AsString())))
            continue;
        // What the record last took from the entry (or, for a record as it
        // was read, the entry's value as read): a record holding it (or
        // none) follows the entry; one holding another value has its own.
        const auto copiado = FCopiados.find(c.Registro);
        // If the header's series went from 1 to 2, a record holding 1 was following it and becomes
        // 2, while a record holding 5 was given its own value and is reported.
        const std::string anterior =
            copiado != FCopiados.end() ? copiado->second : aparar(rtl::VarToStr(e->OldValue()));
        if (!registro.empty() && registro != anterior) {
            if (entrada.empty() && anterior.empty()) continue;   // the entry has none: the record's stands
            auto valor = [](const std::string& v) { return v.empty() ? std::string("(em branco)") : v; };
            divergencias += rtl::Format("\r\n%s: a entrada tem %s e a página \"Dados Fiscais\" tem %s",
                                        {e->DisplayLabel(), valor(entrada), valor(registro)});
            continue;
        }
        if (!db::InEditModes(dstR50M.State())) dstR50M.Edit();
        copiarDaEntrada(c, *e);
    }
    if (divergencias.empty()) return {};
    return "DADOS FISCAIS\r\n\rOs dados fiscais não conferem com a entrada:\r\n" + divergencias +
           "\r\n\r\nInforme o mesmo valor nos dois lugares (ou apague-o na página \"Dados Fiscais\") e grave "
           "novamente.";
}

// Rebuilds the record from the purchase items, discarding grid and item rows. Posting each new row
// fills the grid and the master through the events, so no totals are added up here. FInterno opens
// the handlers that refuse inserts and deletes and keeps posicionarItem from moving the item
// cursor. The header must be in edit state, or Editar raises before anything is deleted.
void TDMSintegraR50::Recalcular(ui::TProgressBar* ProgressBar) {
    rtl::TFlagGuard interno(FInterno);
    SemControles m(dstR50M), g(dstR50D), r(dstR54);
    Editar();
    excluirTudo();
    db::TDataSet& cab = *FCabecalho;
    db::TDataSet& it = *FItens;
    for (const TCampoDaEntradaR50& c : CamposDaEntradaR50())
        if (const db::TField* e = cab.FindField(c.Entrada)) copiarDaEntrada(c, *e);
    // The default model applies only where the header has no such column; a header that has it and
    // leaves it blank gives a blank model.
    if (!cab.FindField("MODELO") && aparar(dstR50M.FieldByName("MODELO")->AsString()).empty())
        dstR50M.FieldByName("MODELO")->SetAsString("01");
    FCSTs.clear();
    FProdutos.clear();
    if (!it.Active()) return;
    // An item still being edited is posted first, so the count and the values below include it.
    if (db::InEditModes(it.State())) it.Post();
    const int total = it.RecordCount();
    if (ProgressBar) {
        ProgressBar->SetPosition(0);
        ProgressBar->SetMax(total);
    }
    // The item rows' ids, taken at once.
    int64_t proximo = 0;
    if (total > 0) {
        db::TIBSQL q(FBancoDados, dstR54.Transaction());
        q.SQL().SetText("select gen_id(GEN_SINTEGRA_R54_ID, " + std::to_string(total) + ") from RDB$DATABASE");
        dstR54.Transaction()->EnsureStarted();
        q.ExecQuery();
        // The generator returns the last number of the block: with three items and a result of
        // 110, the rows get 108, 109 and 110. Numbers drawn this way are not given back on a
        // rollback, so gaps in the ids are normal.
        proximo = q.Fields(0)->AsLargeInt() - total + 1;
        q.Close();
    }
    // The header says which amounts make up the note's total, and the items follow the same
    // choice, so that their accounting values add up to it.
    const bool dsc = flag(cab, "AD_DSC_TNOTA"), frt = flag(cab, "AD_FRT_TNOTA"), seg = flag(cab, "AD_SEG_TNOTA"),
               dsp = flag(cab, "AD_DSP_TNOTA"), icm = flag(cab, "AD_ICM_TNOTA"), ipi = flag(cab, "AD_IPI_TNOTA"),
               des = flag(cab, "AD_DESON_ICMS_TNOTA"), out = flag(cab, "AD_OUT_TNOTA");
    SemControles si(it);
    for (it.First(); !it.Eof(); it.Next()) {
        // An item of 1000.00 with a discount of 50.00 and IPI of 40.00, both flagged, comes to
        // 990.00.
        Currency contabil = moeda(it, "VALORTOTAL");
        if (dsc) contabil -= moeda(it, "VDESCONTO");
        if (frt) contabil += moeda(it, "VALOR_FRETE");
        if (seg) contabil += moeda(it, "VALOR_SEGURO");
        if (dsp) contabil += moeda(it, "VALOR_DESPESAS");
        // The FCP of the ST with it: the note's total carries both.
        if (icm) contabil += moeda(it, "VALOR_ICMS_ST") + moeda(it, "VALOR_ICMS_FCP_ST") + moeda(it, "VALOR_ICMS_MONO_RETEN");
        if (ipi) contabil += moeda(it, "VALOR_IPI");
        if (des) contabil -= moeda(it, "VALOR_DESON_ICMS");
        if (out) contabil += moeda(it, "VALOR_OUTROS");

        dstR54.Append();
        auto r54 = [&](const char* c) { return dstR54.FieldByName(c); };
        auto item = [&](const char* c) { return it.FieldByName(c); };
        r54("ID_R54")->SetAsInteger(static_cast<int>(proximo++));
        // Must be set before CST_ICMS: the situation's handler takes the bases from VALOR_TOTAL,
        // which would still be blank.
        r54("VALOR_TOTAL")->SetAsCurrency(contabil);
        r54("CFOP")->SetAsVariant(item("CFOP")->AsVariant());
        r54("CST_ICMS")->SetAsVariant(item("CST_ICMS")->AsVariant());
        const std::string s = situacao();
        // These situations carry an ICMS amount with no base. The amount goes in last, because
        // setting the rate and the base recalculates VALOR_ICMS, to zero here.
        if (s == "02" || s == "15" || s == "53") {
            r54("ALIQUOTA")->SetAsFloat(item("ALIQ_ICMS_MONO")->AsFloat());
            r54("BASECALC_ICMS")->SetAsCurrency(Currency());
            r54("VALOR_ICMS")->SetAsCurrency(moeda(it, "VALOR_ICMS_MONO"));
        } else if (s == "61") {
            r54("ALIQUOTA")->SetAsFloat(0);
            r54("BASECALC_ICMS")->SetAsCurrency(Currency());
            r54("VALOR_ICMS")->SetAsCurrency(Currency());
        } else {
            const double aliquota = aliquotaICMS(it);
            // The item's own base replaces the full value set by the situation: under 20, an item
            // of 1000.00 with a base of 600.00 at 18 gives 108.00 and not 180.00.
            if (moeda(it, "BASECALC_ICMS") > Currency() && aliquota > 0 && (s == "00" || s == "20" || s == "90"))
                r54("BASECALC_ICMS")->SetAsCurrency(moeda(it, "BASECALC_ICMS"));
            // Without a rate there is no ICMS: the value is none of its base.
            if (!(aliquota > 0)) r54("BASECALC_ICMS")->SetAsCurrency(Currency());
            r54("ALIQUOTA")->SetAsFloat(aliquota);
        }
        // Undoes the ST base the situation may have set from the full value. It is filled again
        // below when the note really carries ST.
        r54("BASECALC_ICMS_SUBST")->SetAsCurrency(Currency());
        r54("ALIQUOTA_ST")->SetAsFloat(s == "15" ? item("ALIQ_ICMS_MONO_RETEN")->AsFloat() : 0);
        for (const char* c : {"ITEM", "PRODUTO", "DESCRICAO", "QUANT", "VALORUNIT", "VDESCONTO", "IPI", "PIS", "COFINS"})
            r54(c)->SetAsVariant(item(c)->AsVariant());
        // The item's own codes, as the supplier's note gave them (their
        // entry pairs); an item's "other operations" (IPI 49, PIS and COFINS
        // 99: what an item holds whose note gave no pair, or a typed one)
        // gives way to the entry pair of the product's code where it has
        // one. Never left blank where the item has a code.
        const std::string produto = aparar(item("PRODUTO")->AsString());
        const TCSTProduto p = produto.empty() ? TCSTProduto() : cstsProduto(produto);
        // The product's code is first turned into an entry code by cstEntrada. An item with PIS 99
        // whose product code maps to 50 gets 50, while an item with 70 keeps 70.
        for (const auto& [coluna, imposto, doProduto, outras] :
             {std::tuple{"CST_IPI", "ipi", p.IPI, "49"}, std::tuple{"CST_PIS", "pis", p.PIS, "99"},
              std::tuple{"CST_COFINS", "cofins", p.COFINS, "99"}}) {
            const std::string doItem = aparar(item(coluna)->AsString());
            const std::string doCadastro = p.Achou ? aparar(cstEntrada(imposto, doProduto)) : std::string();
            const std::string cst = (doItem.empty() || doItem == outras) && !doCadastro.empty() ? doCadastro : doItem;
            if (!cst.empty()) r54(coluna)->SetAsString(cst);
            else if (p.Achou) r54(coluna)->SetAsString(doCadastro);
        }
        // The ST and the IPI the accounting value carries are the row's too,
        // as the document gives them: without them the row's value would
        // not be its items' value plus its taxes (the tax files' analytic
        // lines are checked so).
        const Currency st = moeda(it, "VALOR_ICMS_ST") + moeda(it, "VALOR_ICMS_FCP_ST") + moeda(it, "VALOR_ICMS_MONO_RETEN");
        // Only amounts that entered the accounting value above are stored, hence the same flag.
        // The value is set after base and rate because both recalculate it; the figure from the
        // document has to be the one that stays.
        if (icm && st > Currency()) {
            r54("BASECALC_ICMS_SUBST")->SetAsCurrency(moeda(it, "BASECALC_ICMS_ST"));
            if (s != "15") r54("ALIQUOTA_ST")->SetAsFloat(item("ALIQ_ICMS_ST")->AsFloat());
            r54("VALOR_ICMS_SUBST")->SetAsCurrency(st);
        }
        // Same order as for the ST: the base triggers the percentage calculation, and the
        // document's own value then replaces the result.
        if (ipi && moeda(it, "VALOR_IPI") > Currency()) {
            r54("BASECALC_IPI")->SetAsCurrency(moeda(it, "BASECALC_IPI"));
            r54("VALOR_IPI")->SetAsCurrency(moeda(it, "VALOR_IPI"));
        }
        // The item reaches the grid and the master here, through AfterPost, so the row has to be
        // complete by now.
        dstR54.Post();
        // The caller's hook runs before each item is put in edit state. The item then takes the id
        // of its fiscal row, the link that the item query and posicionarItem depend on.
        if (AntesEditarItem) AntesEditarItem();
        it.Edit();
        item("ID_R54")->SetAsInteger(r54("ID_R54")->AsInteger());
        it.Post();
        if (ProgressBar) ProgressBar->StepBy(1);
    }
    it.First();
    if (ProgressBar) ProgressBar->SetPosition(0);
}

// Empties the record but keeps its master row and the header's ID_R50M; ExcluirRegistro is the one
// that removes it. Texts and adjustments are left as they are.
void TDMSintegraR50::Limpar() {
    rtl::TFlagGuard interno(FInterno);
    SemControles m(dstR50M), g(dstR50D), r(dstR54);
    Editar();
    excluirTudo();
    dstR50M.FieldByName("MODELO")->SetAsString("");
    for (const char* c : {"SERIE", "SUBSERIE", "CHAVE_NFE"}) dstR50M.FieldByName(c)->Clear();
    db::TDataSet& it = *FItens;
    if (!it.Active()) return;
    if (db::InEditModes(it.State())) it.Post();
    SemControles si(it);
    for (it.First(); !it.Eof(); it.Next()) {
        // Items without a link are passed over, so they are not put in edit state for nothing.
        if (it.FieldByName("ID_R54")->IsNull()) continue;
        if (AntesEditarItem) AntesEditarItem();
        it.Edit();
        it.FieldByName("ID_R54")->Clear();
        it.Post();
    }
    it.First();
}

// Carries a change in the current purchase item to its fiscal row. It does nothing if either side
// is closed, the item has no link or the row is not found. The accounting value is not rebuilt
// here; that takes Recalcular.
void TDMSintegraR50::AtualizarItem() {
    if (!dstR50M.Active() || !dstR54.Active() || dstR54.IsEmpty() || !FItens || !FItens->Active()) return;
    db::TField* id = FItens->FieldByName("ID_R54");
    if (id->IsNull()) return;
    if (dstR54.FieldByName("ID_R54")->AsInteger() != id->AsInteger() &&
        !dstR54.Locate("ID_R54", rtl::Variant(id->AsInteger())))
        return;
    db::TDataSet& it = *FItens;
    if (dstR54.State() == TDataSetState::dsBrowse) dstR54.Edit();
    dstR54.FieldByName("CFOP")->SetAsVariant(it.FieldByName("CFOP")->AsVariant());
    // Setting the rate recalculates VALOR_ICMS over the existing base and, through it, the PIS and
    // COFINS bases. The post below then moves the item to another grid row if CFOP or rate
    // changed.
    dstR54.FieldByName("ALIQUOTA")->SetAsFloat(aliquotaICMS(it));
    for (const char* c : {"ITEM", "PRODUTO", "DESCRICAO", "QUANT", "VALORUNIT", "VDESCONTO", "IPI", "PIS", "COFINS"})
        dstR54.FieldByName(c)->SetAsVariant(it.FieldByName(c)->AsVariant());
    dstR54.Post();
}

// Compares the grid, which can be typed over, with the sum of the items, and checks the late
// bookkeeping date. The setting decides the outcome: 0 raises an exception and stops the caller, 2
// skips the check, and other values show a warning and go on.
void TDMSintegraR50::ValidarValores() {
    const int modo = LerConfiguracaoInt("parametros.validar_dados_fiscais", 0, true, FBancoDados);
    if (modo == 2 || !dstR50M.Active()) return;
    // Rows still being edited are posted first, so that the comparison sees what the user typed
    // and the totals include it.
    for (db::TIBDataSet* d : {&dstR50D, &dstR54})
        if (d->Active() && db::InEditModes(d->State())) d->Post();
    static const char* const Rotulos[10] = {"Valor Total",          "Base de Cálc. ICMS", "Valor do ICMS",
                                            "Base de Cálc. ICMS ST", "Valor do ICMS ST",   "Valor do IPI",
                                            "Valor do PIS",          "Valor da COFINS",    "Isenta/Não Tributada",
                                            "Outras"};
    std::string linhas;
    if (dstR50D.Active() && dstR54.Active() && !dstR50D.IsEmpty()) {
        // Keeps the walk over the items from replacing FItem. Both cursors return to their
        // bookmarks inside the same scope, so the snapshot still matches its row afterwards.
        rtl::TFlagGuard m(FAtualizandoGrade);
        SemControles sg(dstR50D), sr(dstR54);
        const db::TBookmark bg = dstR50D.GetBookmark();
        const db::TBookmark br = dstR54.IsEmpty() ? db::TBookmark() : dstR54.GetBookmark();
        for (dstR50D.First(); !dstR50D.Eof(); dstR50D.Next()) {
            const TValores grade = valoresGrade();
            Currency soma[10];
            for (dstR54.First(); !dstR54.Eof(); dstR54.Next()) {
                const TValores v = valoresItem();
                // Rates are floating point, so a tiny difference still counts as the same rate;
                // the amounts below are Currency and are compared exactly.
                if (v.CFOP != grade.CFOP || std::fabs(v.Aliquota - grade.Aliquota) > 1e-12) continue;
                for (int i = 0; i < 10; ++i) soma[i] += v.Valor[i];
            }
            for (int i = 0; i < 10; ++i)
                if (soma[i] != grade.Valor[i])
                    linhas += (linhas.empty() ? "" : "\r") +
                              rtl::Format("%s: Valor calculado: %.2f. Valor informado: %.2f",
                                          {Rotulos[i], soma[i].ToDouble(), grade.Valor[i].ToDouble()});
        }
        dstR50D.GotoBookmark(bg);
        // With no items there is no bookmark to return to. The comparison still ran, against sums
        // of zero, so each nonzero grid value was reported.
        if (!dstR54.IsEmpty()) dstR54.GotoBookmark(br);
    }
    std::string texto;
    if (!linhas.empty())
        texto = "Algum dos valores informados na grade sintética não conferem com a soma dos itens:\r\n\r\n" + linhas;
    db::TField* extemporanea = dstR50M.FieldByName("DATA_ESCRITURACAO_EXTEMPORANEA");
    if (!extemporanea->IsNull() && FDataEntrada > 0) {
        int ae, me, de, ax, mx, dx;
        rtl::DecodeDate(FDataEntrada, ae, me, de);
        rtl::DecodeDate(extemporanea->AsDateTime(), ax, mx, dx);
        // Compares year and month and ignores the day: for an entry in March, any day of that
        // March is refused and the first of April is accepted. December to the following January
        // passes because the year is compared first.
        if (ax < ae || (ax == ae && mx <= me)) {
            const char* aviso =
                "Data de escrituração (extemporânea): Em caso de escrituração extemporânea a data de escrituração deve "
                "estar em mês posterior à data de entrada";
            texto += (texto.empty() ? "" : "\r\n\r\n") + std::string(aviso);
        }
    }
    if (texto.empty()) return;
    texto = "DADOS FISCAIS\r\n\r" + texto;
    if (modo == 0) throw rtl::Exception(texto);
    ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
}

// Removes the whole record along with the header's link to it. Unlike Editar, it returns quietly
// when the header is not being edited.
void TDMSintegraR50::ExcluirRegistro() {
    if (!db::InEditModes(FCabecalho->State())) return;
    Sincronizar();
    if (dstR50M.IsEmpty() && dstR50M.State() != TDataSetState::dsInsert) return;
    {
        // The record's rows go with it (the database drops the stored ones
        // by its cascade; those not yet written must not be written).
        rtl::TFlagGuard interno(FInterno);
        for (db::TIBDataSet* d : {&dstR50D, &dstR54, &dstObservacoes, &dstAjustesBenInc}) {
            if (!d->Active()) continue;
            // The row being edited is cancelled before CancelUpdates drops the rest of the pending
            // changes of the set.
            if (db::InEditModes(d->State())) d->Cancel();
            d->CancelUpdates();
        }
    }
    // A record never posted vanishes with Cancel. A stored one is deleted, after an edit in
    // progress is cancelled, and the deletion waits in the cached updates like any other change.
    if (dstR50M.State() == TDataSetState::dsInsert) dstR50M.Cancel();
    else {
        if (dstR50M.State() == TDataSetState::dsEdit) dstR50M.Cancel();
        dstR50M.Delete();
    }
    // With the link cleared, the next Sincronizar asks for id -1 and the next Editar creates a new
    // record.
    FCabecalho->FieldByName("ID_R50M")->Clear();
}

}  // namespace quarv
