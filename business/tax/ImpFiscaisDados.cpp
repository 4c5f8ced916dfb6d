/*
 * Looks up ICMS rates by state, date and product, and edits the fiscal printers with their two
 * child sets. The rate functions run a parameterised query through ConsultarLinhas and convert the
 * column to an exact value; with no row, the default value stays. The data module sets up fields,
 * SQL and events in its constructor. For a new printer, opening the child sets is also what fills
 * them: their after-open code checks that the main table is being inserted. The printer's ID must
 * exist by then, since it is both the parameter of those queries and the key copied into each new
 * child row.
 */
#include "business/tax/ImpFiscaisDados.h"

#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

namespace quarv {

namespace {

// A numeric column exactly, a double one as its shortest decimal.
TValorExato exato(db::TField& f) {
    // Null is taken out before the type is looked at, so an empty column gives the same result as
    // a missing row.
    if (f.IsNull()) return {};
    if (f.DataType() == db::TFieldType::ftFloat) return TValorExato::Decimal(f.AsFloat());
    return TValorExato(f.AsCurrency());
}

}  // namespace

TValorExato AliquotaInterestadual(const std::string& UFOrigem, const std::string& UFDestino, int Origem,
                                  rtl::TDateTime DataEmissao, db::TIBDatabase* BancoDados) {
    // Origins 0 to 8 set exactly one of these flags. With 9 or a negative number neither is set
    // and the function returns before any query, so the row callback can read "not imported" as
    // national.
    const bool importado = Origem == 1 || Origem == 2 || Origem == 3 || Origem == 8;
    const bool nacional = Origem == 0 || Origem == 4 || Origem == 5 || Origem == 6 || Origem == 7;
    if (!importado && !nacional) return {};
    TValorExato r;
    // Of the periods already begun on the issue date, the newest wins. With periods starting in
    // 2010 and 2013, a note of 2012 gets the 2010 row and a note of 2024 the 2013 one; a date
    // before both finds no row.
    ConsultarLinhas(
        "select first 1 UF_ORIGEM, UF_DESTINO, ALIQ_NACIONAL, ALIQ_IMPORTADO from ICMS_INTERESTADUAL "
        "where UF_ORIGEM = :UF_ORIGEM and UF_DESTINO = :UF_DESTINO and VIGENCIA_INICIAL <= :DATA_EMISSAO "
        "order by VIGENCIA_INICIAL desc",
        [&](db::TIBSQL& q) {
            q.ParamByName("UF_ORIGEM")->SetAsString(UFOrigem);
            q.ParamByName("UF_DESTINO")->SetAsString(UFDestino);
            q.ParamByName("DATA_EMISSAO")->SetAsDate(DataEmissao);
        },
        [&](db::TIBSQL& q) { r = exato(*q.FieldByName(importado ? "ALIQ_IMPORTADO" : "ALIQ_NACIONAL")); },
        BancoDados);
    return r;
}

TValorExato AliquotaInternaDestino(const std::string& Produto, const std::string& UF, TValorExato& ReducaoBC,
                                   TValorExato& FCP, db::TIBDatabase* BancoDados) {
    TValorExato r;
    // Both outputs are cleared before the query because the row callback may not run. Without
    // this, a caller that reuses its variables for a second product would keep the first one's
    // reduction and FCP.
    ReducaoBC = FCP = TValorExato();
    // The inner join ties the internal rate to the outgoing rule: a product row whose TRIB_SAIDA
    // is null or matches no rule returns nothing, and then ALIQ_INTERNA is lost as well.
    ConsultarLinhas(
        "select pt.ALIQ_INTERNA, pt.REDUCAO_BC_INTERNA, tr.FCP from PRODUTOS_TRIBUTACOES pt "
        "inner join TRIBUTACOES tr on (tr.CODIGO = pt.TRIB_SAIDA) where pt.PRODUTO = :PRODUTO and pt.UF = :UF",
        [&](db::TIBSQL& q) {
            q.ParamByName("PRODUTO")->SetAsString(Produto);
            q.ParamByName("UF")->SetAsString(UF);
        },
        [&](db::TIBSQL& q) {
            // The columns are read by position, so these three lines must follow the order of the
            // select list.
            r = exato(*q.Fields(0));
            ReducaoBC = exato(*q.Fields(1));
            FCP = exato(*q.Fields(2));
        },
        BancoDados);
    return r;
}

TValorExato PercentualPartilhaDestino(rtl::TDateTime DataEmissao, db::TIBDatabase* BancoDados) {
    TValorExato r;
    // The share depends on the date alone, not on the states. The newest period begun by the issue
    // date applies, and a date before the first period leaves the default value.
    ConsultarLinhas(
        "select first 1 PORCENTAGEM_DESTINO from ICMS_PARTILHA where VIGENCIA_INICIAL <= :DATA_EMISSAO "
        "order by VIGENCIA_INICIAL desc",
        [&](db::TIBSQL& q) { q.ParamByName("DATA_EMISSAO")->SetAsDate(DataEmissao); },
        [&](db::TIBSQL& q) { r = exato(*q.Fields(0)); }, BancoDados);
    return r;
}

TValorExato AliquotaFCPDestino(const std::string& Produto, const std::string& UF, db::TIBDatabase* BancoDados) {
    TValorExato r;
    // The same join and filter as in AliquotaInternaDestino, for callers that need the FCP alone.
    // A change to how the rule is found belongs in both queries, or the two would disagree on the
    // FCP of one product.
    ConsultarLinhas(
        "select tr.FCP from PRODUTOS_TRIBUTACOES pt inner join TRIBUTACOES tr on (tr.CODIGO = pt.TRIB_SAIDA) "
        "where pt.PRODUTO = :PRODUTO and pt.UF = :UF",
        [&](db::TIBSQL& q) {
            q.ParamByName("PRODUTO")->SetAsString(Produto);
            q.ParamByName("UF")->SetAsString(UF);
        },
        [&](db::TIBSQL& q) { r = exato(*q.Fields(0)); }, BancoDados);
    return r;
}

}  // namespace quarv

// ---- Fiscal printers ------------------------------------------------------------------

namespace quarv {

using db::TField;
using db::TFieldType;

namespace {
// The order is part of the stored data: position plus one is what goes into MODELO, and the
// position itself equals the TModeloECF value. Moving an entry would rename the printers already
// saved; a new one goes at the end, together with the limit of 7 in the two functions below.
const char* const modelos[] = {"Bematech", "Sweda", "Quattro", "Daruma", "Schalter/Elgin", "Bematech MFD",
                               "Elgin MFD"};
}  // namespace

// The range is tested before the array is indexed, so 0 and 8 give "-" while 4 reads modelos[3],
// "Daruma".
std::string TDMImpFiscais::TextoModelo(int Modelo) { return Modelo >= 1 && Modelo <= 7 ? modelos[Modelo - 1] : "-"; }

// The comparison is exact, upper and lower case included. "Daruma" is found at i = 3 and gives 4;
// "-" isn't in the list and gives 0, which TextoModelo turns back into "-".
int TDMImpFiscais::ValorModelo(const std::string& Texto) {
    for (int i = 0; i < 7; ++i)
        if (Texto == modelos[i]) return i + 1;
    return 0;
}

// Sets up three data sets in turn: the printer, its taxed rules and its payment forms. The field
// names have to agree with the columns of the selects and of the update lists, since the handlers
// and the methods below find the fields by name.
TDMImpFiscais::TDMImpFiscais(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xN(AOwner, BancoDados, ModoInterno) {
    SetName("DMImpFiscais");
    TField* f = AdicionarCampo(TabelaPrincipal, "IMPFISCAL_ID", TFieldType::ftInteger, 0, "ID", 1, true);
    f->DisplayFormat = "00000";
    f = AdicionarCampo(TabelaPrincipal, "MODELO", TFieldType::ftInteger, 0, "Modelo", 0, true);
    // MODELO holds a number but is shown and typed as text. A null shows as blank, which keeps
    // "not filled in yet" apart from a stored 0, shown as "-".
    f->OnGetText = [](TField& c, std::string& t, bool) { t = c.IsNull() ? std::string() : TextoModelo(c.AsInteger()); };
    f->OnSetText = [](TField& c, const std::string& t) { c.SetAsInteger(ValorModelo(t)); };
    AdicionarCampo(TabelaPrincipal, "DESCRICAO", TFieldType::ftString, 40, "Descrição", 0, true);
    AdicionarCampo(TabelaPrincipal, "NR_SERIE", TFieldType::ftString, 40, "Nº de fabricação");
    AdicionarCampo(TabelaPrincipal, "DESC_MODELO", TFieldType::ftString, 40, "Nome do Modelo");
    AdicionarCampo(TabelaPrincipal, "NR_CAIXA", TFieldType::ftInteger, 0, "Nº do ECF", 0, true);
    AdicionarCampo(TabelaPrincipal, "VERSAO_SB", TFieldType::ftString, 10, "Versão do software básico");
    AdicionarCampo(TabelaPrincipal, "DATA_SB", TFieldType::ftDate, 0, "Data de gravação do software básico");
    AdicionarCampo(TabelaPrincipal, "HORA_SB", TFieldType::ftTime, 0, "Hora de gravação do software básico")->EditMask =
        "!90:00:00;1;_";
    AdicionarCampo(TabelaPrincipal, "NUM_USUARIO", TFieldType::ftInteger, 0, "Nº Usuário");
    AdicionarCampo(TabelaPrincipal, "COO_INICIAL", TFieldType::ftInteger, 0, "COO Inicial")->DisplayFormat = "000000";
    AdicionarCampo(TabelaPrincipal, "CRO_INICIAL", TFieldType::ftInteger, 0, "CRO Inicial")->DisplayFormat = "000000";
    AdicionarCampo(TabelaPrincipal, "GT_INICIAL", TFieldType::ftFloat, 0, "GT Inicial")->DisplayFormat = ",0.00";
    AdicionarCampo(TabelaPrincipal, "NUM_APLICATIVO", TFieldType::ftInteger, 0, "Nº Aplicativo")->DisplayFormat = "0";
    AdicionarCampo(TabelaPrincipal, "DATA_AQUISICAO", TFieldType::ftDate, 0, "Data Cadastro");
    AdicionarCampo(TabelaPrincipal, "HORA_CADASTRO", TFieldType::ftTime, 0, "Hora Cadastro")->EditMask =
        "!90:00:00;1;_";
    AdicionarCampo(TabelaPrincipal, "IND_TOT_RECEBIMENTOS", TFieldType::ftInteger, 0, "Índice Tot. Recebimentos")
        ->DisplayFormat = "00";
    DefinirSQLAtualizacao(TabelaPrincipal, "IMPFISCAIS",
                          {"IMPFISCAL_ID", "MODELO", "DESCRICAO", "NR_SERIE", "DESC_MODELO", "NR_CAIXA", "VERSAO_SB",
                           "DATA_SB", "HORA_SB", "NUM_USUARIO", "COO_INICIAL", "CRO_INICIAL", "GT_INICIAL",
                           "NUM_APLICATIVO", "DATA_AQUISICAO", "HORA_CADASTRO", "IND_TOT_RECEBIMENTOS"},
                          {"IMPFISCAL_ID"});
    TabelaPrincipal.GeneratorField.Generator = "GEN_IMPFISCAIS_ID";
    TabelaPrincipal.GeneratorField.Field = "IMPFISCAL_ID";
    // The ID is drawn when the record is created rather than when it is posted.
    // TabelaPrincipalNewRecord needs it at once to open the child sets, and their new rows copy
    // it.
    TabelaPrincipal.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;

    AdicionarCampo(TabelaDetalhe, "IMPFISCAL_ID", TFieldType::ftInteger, 0, "ID", 0, true);
    f = AdicionarCampo(TabelaDetalhe, "TRIBUTACAO", TFieldType::ftInteger, 0, "Tributação", 1, true);
    f->DisplayFormat = "00000";
    // Runs on each change of TRIBUTACAO, whether typed or set by TabelaDetalheAfterOpen, so rows
    // filled by code show their rate and incidence too.
    f->OnChange = [this](TField& c) {
        // The rule's rate and incidence, from the taxed rules only.
        ConsultarLinhas(
            "select ALIQUOTA, INCIDENCIA from TRIBUTACOES where CODIGO = :TR and ST = :ST",
            [&](db::TIBSQL& q) {
                q.ParamByName("TR")->SetAsInteger(c.AsInteger());
                q.ParamByName("ST")->SetAsString("T");
            },
            [&](db::TIBSQL& q) {
                TabelaDetalhe.FieldByName("ALIQUOTA")->SetAsFloat(q.Fields(0)->AsFloat());
                TabelaDetalhe.FieldByName("INCIDENCIA")->SetAsString(q.Fields(1)->AsString());
            },
            FBancoDados);
    };
    AdicionarCampo(TabelaDetalhe, "ALIQUOTA", TFieldType::ftBCD, 4, "Alíquota")->DisplayFormat = "##0.#%";
    f = AdicionarCampo(TabelaDetalhe, "INCIDENCIA", TFieldType::ftFixedChar, 1, "Incid.");
    // The stored character stays as it is and just its display changes: "1" shows ICMS, "2" shows
    // ISS, and anything else, null included, shows blank.
    f->OnGetText = [](TField& c, std::string& t, bool) {
        const std::string v = c.AsString();
        t = v == "1" ? "ICMS" : v == "2" ? "ISS" : "";
    };
    AdicionarCampo(TabelaDetalhe, "SEQUENCIA", TFieldType::ftInteger, 0, "Seq.", 0, true);
    // ALIQUOTA and INCIDENCIA are joined in from the rule and left out of the update list below.
    // They show the rule as it stands today and aren't saved with the printer.
    TabelaDetalhe.SelectSQL().SetText(
        "select IT.IMPFISCAL_ID, IT.TRIBUTACAO, T.ALIQUOTA, T.INCIDENCIA, IT.SEQUENCIA from IMPFISCAL_TRIBUTACOES IT "
        "inner join TRIBUTACOES T on T.CODIGO = IT.TRIBUTACAO where IT.IMPFISCAL_ID = :ID order by IT.SEQUENCIA");
    DefinirSQLAtualizacao(TabelaDetalhe, "IMPFISCAL_TRIBUTACOES", {"IMPFISCAL_ID", "TRIBUTACAO", "SEQUENCIA"},
                          {"IMPFISCAL_ID", "TRIBUTACAO"});

    db::TIBDataSet& fp = dstImpFiscal_FormasPagto;
    fp.Name = "dstImpFiscal_FormasPagto";
    fp.SetTransaction(&TRLocal);
    // With cached updates, edits to these rows stay in memory until they are applied on TRLocal,
    // the transaction set just above.
    fp.SetCachedUpdates(true);
    AdicionarCampo(fp, "SIGLA_FP", TFieldType::ftString, 3, "FP");   // read with the row, never written
    AdicionarCampo(fp, "IMPFISCAL_ID", TFieldType::ftInteger, 0, "ID", 1, true);
    f = AdicionarCampo(fp, "FORMAPAGTO", TFieldType::ftInteger, 0, "Forma de Pagto.", 1, true);
    // Validation runs before the new value is accepted, so an unknown payment code raises an error
    // and isn't taken. A known one also brings its SIGLA into the row.
    f->OnValidate = [this](TField& c) {
        std::string sigla;
        // Tells a code that doesn't exist from one whose SIGLA is empty; the text alone would look
        // the same in both cases.
        bool achou = false;
        ConsultarLinhas(
            "select SIGLA from FORMA_PAGAMENTO where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(c.AsInteger()); },
            [&](db::TIBSQL& q) {
                achou = true;
                sigla = q.Fields(0)->AsString();
            },
            FBancoDados);
        if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {c.DisplayLabel(), c.AsString()}));
        dstImpFiscal_FormasPagto.FieldByName("SIGLA_FP")->SetAsString(sigla);
    };
    AdicionarCampo(fp, "DESCRICAO", TFieldType::ftString, 40, "Descrição", 0, true);
    AdicionarCampo(fp, "INDICE", TFieldType::ftInteger, 0, "Índice", 0, true);
    // The left join keeps a row whose payment form is no longer registered; its SIGLA_FP is then
    // null.
    fp.SelectSQL().SetText(
        "select F.SIGLA SIGLA_FP, IF.IMPFISCAL_ID, IF.FORMAPAGTO, IF.DESCRICAO, IF.INDICE from IMPFISCAL_FORMASPAGTO IF "
        "left join FORMA_PAGAMENTO F on F.CODIGO = IF.FORMAPAGTO where IF.IMPFISCAL_ID = :ID order by IF.FORMAPAGTO");
    DefinirSQLAtualizacao(fp, "IMPFISCAL_FORMASPAGTO", {"FORMAPAGTO", "IMPFISCAL_ID", "DESCRICAO", "INDICE"},
                          {"FORMAPAGTO", "IMPFISCAL_ID"});
    // The printer's ID is copied here, so code that appends a row doesn't set it.
    fp.OnNewRecord = [this](db::TDataSet& d) {
        d.FieldByName("IMPFISCAL_ID")->SetAsInteger(TabelaPrincipal.FieldByName("IMPFISCAL_ID")->AsInteger());
    };
    // The rows are the payment forms: none added, none removed.
    fp.BeforeInsert = [this](db::TDataSet&) {
        // FPreenchendo lets rows in while preencherFormasPagamento runs. At other times an insert
        // ends in rtl::Abort, which raises EAbort.
        if (!FPreenchendo) rtl::Abort();
    };
    fp.BeforeDelete = [](db::TDataSet&) { rtl::Abort(); };
    // An existing printer keeps the rows it was saved with; the filling is for one being inserted,
    // whose query has just found nothing under the new ID.
    fp.AfterOpen = [this](db::TDataSet&) {
        if (TabelaPrincipal.State() == db::TDataSetState::dsInsert) preencherFormasPagamento();
    };
}

std::string TDMImpFiscais::GetSQLPrincipal() {
    return "select IP.IMPFISCAL_ID, IP.MODELO, IP.DESCRICAO, IP.NR_SERIE, IP.DESC_MODELO, IP.NR_CAIXA, IP.VERSAO_SB, "
           "IP.DATA_SB, IP.HORA_SB, IP.NUM_USUARIO, IP.COO_INICIAL, IP.CRO_INICIAL, IP.GT_INICIAL, IP.NUM_APLICATIVO, "
           "IP.DATA_AQUISICAO, IP.HORA_CADASTRO, IP.IND_TOT_RECEBIMENTOS from IMPFISCAIS IP";
}

// The payment forms belong to this class, so they are moved here after the base has done its own
// work. The set is closed before its database changes, and stays closed until abrirDetalhes runs
// again.
void TDMImpFiscais::AoAlterarBancoDados() {
    TDMCadastro1xN::AoAlterarBancoDados();
    if (dstImpFiscal_FormasPagto.Active()) dstImpFiscal_FormasPagto.Close();
    dstImpFiscal_FormasPagto.SetDatabase(FBancoDados);
    dstImpFiscal_FormasPagto.SetTransaction(&TRLocal);
}

// The payment forms aren't one of the base class's two tables, so they are named here beside them.
void TDMImpFiscais::GetDataSets(TADataSets& DataSets) {
    DataSets = {&TabelaPrincipal, &TabelaDetalhe, &dstImpFiscal_FormasPagto};
}

// Reopens both child sets for the current printer. A parameter takes effect on opening, hence
// close, set, open. Closing also drops cached changes that haven't been applied yet, so this
// mustn't run in the middle of a save.
void TDMImpFiscais::abrirDetalhes() {
    const int id = TabelaPrincipal.FieldByName("IMPFISCAL_ID")->AsInteger();
    for (db::TIBDataSet* d : {&TabelaDetalhe, &dstImpFiscal_FormasPagto}) {
        d->Close();
        d->ParamByName("ID")->SetAsInteger(id);
        d->Open();
    }
}

// The base runs first and the child sets are opened last. By then the generator has given the ID
// and the main table is in insert state, the two things the filling of the children depends on.
void TDMImpFiscais::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xN::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("DATA_AQUISICAO")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
    for (const char* c : {"COO_INICIAL", "CRO_INICIAL"}) DataSet.FieldByName(c)->SetAsInteger(0);
    DataSet.FieldByName("GT_INICIAL")->SetAsFloat(0);
    DataSet.FieldByName("NR_CAIXA")->SetAsInteger(1);
    abrirDetalhes();
}

void TDMImpFiscais::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xN::TabelaPrincipalAfterScroll(DataSet);
    // While a save is running, reopening the child sets could lose rows not yet written. An empty
    // table has no printer to read an ID from.
    if (FGravando || DataSet.IsEmpty()) return;
    abrirDetalhes();
}

void TDMImpFiscais::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xN::TabelaDetalheNewRecord(DataSet);
    DataSet.FieldByName("IMPFISCAL_ID")->SetAsInteger(TabelaPrincipal.FieldByName("IMPFISCAL_ID")->AsInteger());
}

void TDMImpFiscais::TabelaDetalheAfterOpen(db::TDataSet& DataSet) {
    TDMCadastro1xN::TabelaDetalheAfterOpen(DataSet);
    // For a printer being browsed or edited the rows just read are complete; only one being
    // inserted needs them created.
    if (TabelaPrincipal.State() != db::TDataSetState::dsInsert) return;
    // A new printer: one index per taxed rule, in the order the rules come.
    std::vector<int> regras;
    // The codes are collected first and appended afterwards, because setting TRIBUTACAO below runs
    // a query of its own through OnChange.
    ConsultarLinhas(
        "select CODIGO from TRIBUTACOES where ST = :ST", [](db::TIBSQL& q) { q.ParamByName("ST")->SetAsString("T"); },
        [&](db::TIBSQL& q) { regras.push_back(q.Fields(0)->AsInteger()); }, FBancoDados);
    int sequencia = 0;
    // If the query gives rules 3, 7 and 12, they get SEQUENCIA 1, 2 and 3. Append calls
    // TabelaDetalheNewRecord, which fills in the printer's ID.
    for (int r : regras) {
        DataSet.Append();
        DataSet.FieldByName("TRIBUTACAO")->SetAsInteger(r);
        DataSet.FieldByName("SEQUENCIA")->SetAsInteger(++sequencia);
        DataSet.Post();
    }
}

void TDMImpFiscais::preencherFormasPagamento() {
    struct TForma {
        int Codigo;
        std::string Descricao;
    };
    std::vector<TForma> formas;
    ConsultarLinhas(
        "select CODIGO, DESCRICAO from FORMA_PAGAMENTO order by CODIGO", [](db::TIBSQL&) {},
        [&](db::TIBSQL& q) { formas.push_back({q.Fields(0)->AsInteger(), q.Fields(1)->AsString()}); }, FBancoDados);
    FPreenchendo = true;
    // The destructor clears the flag however the method ends. If a Post failed and the flag stayed
    // on, BeforeInsert would go on letting rows in.
    struct TFim {
        bool& b;
        ~TFim() { b = false; }
    } fim{FPreenchendo};
    db::TIBDataSet& fp = dstImpFiscal_FormasPagto;
    for (const TForma& f : formas) {
        fp.Append();
        // This assignment goes through OnValidate, which looks the code up again and fills
        // SIGLA_FP.
        fp.FieldByName("FORMAPAGTO")->SetAsInteger(f.Codigo);
        // DESCRICAO is a required field, so a form without a name takes its code as text: 901
        // becomes "901".
        fp.FieldByName("DESCRICAO")->SetAsString(f.Descricao.empty() ? std::to_string(f.Codigo) : f.Descricao);
        fp.FieldByName("INDICE")->SetAsInteger(f.Codigo);
        fp.Post();
    }
}

int EscolherECFPorDescricao(TDMImpFiscais& Modulo, const std::string& Texto) {
    // The added "%" makes the text a prefix. The record check comes before the ID is read, so the
    // field isn't read from an empty module.
    if (Modulo.Localizar("DESCRICAO", Texto + "%", 2, true) && ModuloTemRegistro(&Modulo))
        return Modulo.TabelaPrincipal.FieldByName("IMPFISCAL_ID")->AsInteger();
    return 0;
}

int ModeloECF(int ImpFiscal, db::TIBDatabase* BancoDados) {
    int modelo = 0;
    ConsultarLinhas(
        "select MODELO from IMPFISCAIS where IMPFISCAL_ID = :IMPFISCAL_ID",
        [&](db::TIBSQL& q) { q.ParamByName("IMPFISCAL_ID")->SetAsInteger(ImpFiscal); },
        [&](db::TIBSQL& q) { modelo = q.Fields(0)->AsInteger(); }, BancoDados);
    // With no row, modelo is still 0 and the result is -1, outside TModeloECF. A stored 4 gives 3,
    // meDaruma.
    return modelo - 1;
}

}  // namespace quarv
