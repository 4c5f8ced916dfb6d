/*
 * Edits a collection note (COBRANCA) as master and its titles (ITCOBRANCA) as detail, keeping
 * amounts in step both ways. Entering a document number fills the item from RECEBER with its
 * balance and charges at the note's collection date, and posting or deleting the item moves the
 * note's totals by the difference from a remembered snapshot. An amount typed on the note takes
 * the opposite path and is spread over the items. FInterno silences most change handlers during
 * programmatic writes, FRateando stops item posts from touching the totals, and FAtualizandoTotais
 * stops the totals from being spread again. Items must therefore be remembered before they are
 * changed, and the flags put back on the way out.
 */
#include "business/finance/CobrancaDados.h"

#include <vector>

#include "business/finance/ImpressaoCobranca.h"
#include "common/EncargosReceber.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/DadosMCadastroQUARV.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "registers/FuncionariosDados.h"

namespace quarv {

using db::TFieldType;
using rtl::Currency;
using rtl::TDateTime;

namespace {

// Null counts as zero, so one missing amount does not turn a whole sum into null.
Currency valorCB(db::TField& f) { return f.IsNull() ? Currency() : f.AsCurrency(); }
Currency valorCB(db::TDataSet& ds, const char* campo) { return valorCB(*ds.FieldByName(campo)); }
// A null date becomes 0, which lets the collection date be compared with FDataCobranca without a
// separate null test.
TDateTime dataCB(db::TField& f) { return f.IsNull() ? TDateTime(0) : f.AsDateTime(); }

// The note's totals and the item columns they add up.
struct TTotalNota {
    const char* Nota;
    const char* Item;
};
// The order matters: somarAosTotais pairs row i with the i-th amount of its own array of
// remembered values, so a new or moved row needs the same change there.
constexpr TTotalNota TotaisNota[] = {{"TOTAL_DEVIDO", "VALORDEVIDO"}, {"TOTAL_MULTA", "MULTA"},
                                     {"TOTAL_JUROS", "JUROS"},         {"TOTAL_DESCONTO", "DESCONTO"},
                                     {"TAXA_COBRANCA", "TAXA_COBRANCA"}, {"VALOR_COMISSAO", "VALOR_COMISSAO"}};

}  // namespace

// Hands over FInterno, the counter the change handlers test, so a computed value can be stored
// without being treated as typed by the user.
void TDMCobranca::definir(db::TField& Campo, const rtl::Variant& Valor) { AtribuirCalculado(Campo, Valor, FInterno); }

TDMCobranca::TDMCobranca(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMCobranca");
    db::TIBDataSet& t = TabelaPrincipal;
    AdicionarCampoOrigem(t, "NUMERO", TFieldType::ftInteger, 0, "Cobrança nº", "CB.NUMERO", 1, true)->DisplayFormat =
        "0000000";
    AdicionarCampoOrigem(t, "DATA", TFieldType::ftDate, 0, "Emissão", "CB.DATA", 0, true)->OnChange =
        [this](db::TField& f) {
            db::TField& cob = *TabelaPrincipal.FieldByName("DATACOB");
            // Acts only when the collection date is null or earlier than the issue date. With
            // issue on the 10th and collection on the 8th, collection moves to the 10th; with
            // collection on the 12th nothing happens.
            if (FInterno || f.IsNull() || (!cob.IsNull() && cob.AsDateTime() >= f.AsDateTime())) return;
            ui::MessageDlg("Prev. de Cobrança não pode ser menor que a emissão. O sistema corrigirá a data "
                           "automaticamente",
                           ui::mtInformation, ui::mbOK);
            // This is a plain assignment, not definir, so the DATACOB handler runs and the items
            // are recalculated for the corrected date.
            cob.SetAsDateTime(f.AsDateTime());
        };
    AdicionarCampoOrigem(t, "DATACOB", TFieldType::ftDate, 0, "Previsão para cobrança", "CB.DATACOB", 0, true)
        ->OnChange = [this](db::TField& f) {
        const TDateTime d = dataCB(f);
        // This handler does not look at FInterno; the comparison with the last known date is what
        // keeps an unchanged date from recalculating every item.
        if (d == FDataCobranca) return;
        FDataCobranca = d;
        RecalcularItens();
    };
    AdicionarCampoOrigem(t, "TIPO", TFieldType::ftInteger, 0, "Tipo", "CB.TIPO");
    db::TField* cobrador = AdicionarCampoOrigem(t, "COBRADOR", TFieldType::ftInteger, 0, "Cobrador", "CB.COBRADOR", 0, true);
    cobrador->DisplayFormat = "00000";
    // Accepts a null collector as is; otherwise the code must belong to an employee whose person
    // record has SITUACAO 0, or the exception refuses it. On success it brings in the name and the
    // collector's commission percentage.
    cobrador->OnValidate = [this](db::TField& f) {
        if (f.IsNull()) return;
        bool existe = false;
        std::string nome;
        double percComissao = 0;
        ConsultarLinhas(
            "select P.NOME_RAZAOSOCIAL, F.COMISSAOC from FUNCIONARIOS F\n"
            "inner join PESSOAS P on (P.CODIGO = F.CODIGO)\n"
            "where F.CODIGO = :CODIGO and P.SITUACAO = 0",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
            [&](db::TIBSQL& q) {
                existe = true;
                nome = q.Fields(0)->AsString();
                percComissao = q.Fields(1)->IsNull() ? 0 : q.Fields(1)->AsFloat();
            },
            FBancoDados);
        if (!existe) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
        // Kept as the last valid name, which the NOME_COBRADOR handler puts back when the typed
        // text matches nobody.
        FNomeCobrador = nome;
        definir(*TabelaPrincipal.FieldByName("NOME_COBRADOR"), nome);
        // Assigned directly so that, outside internal writes, the PERC_COMISSAO handler computes
        // the commission amount and spreads it over the items.
        TabelaPrincipal.FieldByName("PERC_COMISSAO")->SetAsFloat(percComissao);
    };
    // A name typed finds the active collector whose name begins with it.
    AdicionarCampoOrigem(t, "NOME_COBRADOR", TFieldType::ftString, 120, "Nome do cobrador", "FU.NOME_RAZAOSOCIAL")
        ->OnChange = [this](db::TField& f) {
        if (FInterno) return;
        int codigo = 0;
        // An empty name skips the query, because "starting with" an empty text would match the
        // first active employee. The code then stays 0 and the previous name returns.
        if (!f.AsString().empty())
            ConsultarLinhas(
                "select first 1 F.CODIGO from FUNCIONARIOS F\n"
                "inner join PESSOAS P on (P.CODIGO = F.CODIGO)\n"
                "where P.SITUACAO = 0 and upper(P.NOME_RAZAOSOCIAL) starting with upper(:NOME)\n"
                "order by P.NOME_RAZAOSOCIAL",
                [&](db::TIBSQL& q) { q.ParamByName("NOME")->SetAsString(f.AsString()); },
                [&](db::TIBSQL& q) { codigo = q.Fields(0)->AsInteger(); }, FBancoDados);
        // Setting the code runs the COBRADOR validation, which replaces the typed beginning with
        // the full name and loads the commission percentage.
        if (codigo)
            TabelaPrincipal.FieldByName("COBRADOR")->SetAsInteger(codigo);
        else
            definir(f, FNomeCobrador);
    };
    AdicionarCampoOrigem(t, "OBSERVACOES", TFieldType::ftMemo, 0, "Observações", "CB.OBSERVACOES");
    auto dinheiro = [&](const char* nome, const char* rotulo, const std::string& origem) {
        db::TField* f = AdicionarCampoOrigem(t, nome, TFieldType::ftBCD, 4, rotulo, origem);
        f->DisplayFormat = ",0.00";
        return f;
    };
    dinheiro("SUBTOTAL", "Sub-total R$", "CB.SUBTOTAL")->ReadOnly = true;
    // The fee is spread over the items first, then the note's TOTAL is rebuilt. SUBTOTAL does not
    // contain the fee, so it stays the same.
    dinheiro("TAXA_COBRANCA", "Taxa de cobrança", "CB.TAXA_COBRANCA")->OnChange = [this](db::TField&) {
        if (FInterno) return;
        RatearTaxaComissao();
        recalcularNota();
    };
    db::TField* perc = AdicionarCampoOrigem(t, "PERC_COMISSAO", TFieldType::ftFloat, 0, "Com. %", "CB.PERC_COMISSAO");
    perc->DisplayFormat = "##0.#%";
    perc->OnChange = [this](db::TField& f) {
        if (FInterno) return;
        db::TIBDataSet& n = TabelaPrincipal;
        // Stored through definir so that the VALOR_COMISSAO handler does not turn the computed
        // amount back into a percentage and overwrite the one just typed.
        definir(*n.FieldByName("VALOR_COMISSAO"),
                CalcularPercentualValor(FCobrarComissaoCliente, valorCB(n, "SUBTOTAL"), f.AsFloat()));
        RatearTaxaComissao();
        recalcularNota();
    };
    dinheiro("VALOR_COMISSAO", "Comissão R$", "CB.VALOR_COMISSAO")->OnChange = [this](db::TField& f) {
        if (FInterno) return;
        db::TIBDataSet& n = TabelaPrincipal;
        double p = 0;
        percentualParaComissao(valorCB(f), valorCB(n, "SUBTOTAL"), p);
        // With a zero subtotal no percentage can be derived, so the one already on the note is
        // left alone instead of being replaced by 0.
        if (!valorCB(n, "SUBTOTAL").IsZero()) definir(*n.FieldByName("PERC_COMISSAO"), p);
        RatearTaxaComissao();
        recalcularNota();
    };
    dinheiro("TOTAL", "Total R$", "CB.TOTAL")->ReadOnly = true;
    // Sums of the items, not stored; fine, interest and discount typed here
    // are spread over the items.
    const char* somaItens = "(select cast(sum(I.%s) as DM_VALOR) from ITCOBRANCA I where I.NUMERO = CB.NUMERO)";
    dinheiro("TOTAL_DEVIDO", "Total devido R$", rtl::Format(somaItens, {"VALORDEVIDO"}))->ReadOnly = true;
    for (const auto& [nota, item, rotulo] :
         {std::tuple{"TOTAL_MULTA", "MULTA", "Total multa R$"}, std::tuple{"TOTAL_JUROS", "JUROS", "Total juros R$"},
          std::tuple{"TOTAL_DESCONTO", "DESCONTO", "Total desconto R$"}}) {
        // Copied into a string captured by value, since the handler lives on after this loop has
        // ended.
        const std::string campoItem = item;
        dinheiro(nota, rotulo, rtl::Format(somaItens, {std::string(item)}))->OnChange = [this, campoItem](db::TField& f) {
            if (FInterno) return;
            const Currency total = valorCB(f);
            // A non-zero total needs items to carry it, so it is refused on an empty note. Zero is
            // let through, which allows the field to be cleared.
            if (!total.IsZero() && (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()))
                throw rtl::Exception("É necessário informar os ítens");
            RatearValorAgregado(campoItem, total);
        };
    }
    // The item sums and the collector's name are left out of the list because they come from
    // subqueries and a join, not from columns of COBRANCA.
    DefinirSQLAtualizacao(t, "COBRANCA",
                          {"NUMERO", "DATA", "DATACOB", "TIPO", "COBRADOR", "OBSERVACOES", "SUBTOTAL", "TAXA_COBRANCA",
                           "PERC_COMISSAO", "VALOR_COMISSAO", "TOTAL"},
                          {"NUMERO"});
    // The number is drawn when the record is created, not when it is posted, so items added to an
    // unsaved note already have a NUMERO to refer to.
    t.GeneratorField.Generator = "GEN_COBRANCA_NUMERO";
    t.GeneratorField.Field = "NUMERO";
    t.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;
    prepararItens();
}

TDMCobranca::~TDMCobranca() {
    ui::FreeAndNil(FDMCobradores);
}

void TDMCobranca::prepararItens() {
    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "NUMERO", TFieldType::ftInteger, 0, "Nº Cobrança", 1);
    AdicionarCampo(d, "NUMDOC", TFieldType::ftString, 11, "Nº Documento", 1, true)->OnValidate =
        [this](db::TField& f) {
            // The duplicate check comes first, so a number it rejects leaves the row's other
            // fields as they were.
            ValidarDetalheDuplicado(f);
            preencherItem(f);
        };
    auto dinheiro = [&](const char* nome, const char* rotulo) {
        db::TField* f = AdicionarCampo(d, nome, TFieldType::ftBCD, 4, rotulo);
        f->DisplayFormat = ",0.00";
        return f;
    };
    AdicionarCampo(d, "FPV", TFieldType::ftInteger, 0, "F.P.")->Visible = false;
    AdicionarCampo(d, "SIGLA_FP", TFieldType::ftString, 3, "F.P.")->ReadOnly = true;
    AdicionarCampo(d, "DATAVENCTO", TFieldType::ftDate, 0, "Data Vencto.")->ReadOnly = true;
    dinheiro("VALORDOC", "Valor Doc. R$")->ReadOnly = true;
    dinheiro("VALORDEVIDO", "Valor Devido R$")->ReadOnly = true;
    for (const char* c : {"MULTA", "JUROS", "DESCONTO"})
        dinheiro(c, c == std::string("MULTA") ? "Multa R$" : c == std::string("JUROS") ? "Juros R$" : "Desconto R$")
            ->OnChange = [this](db::TField&) {
            // These three are part of SUBTOTAL, so the commission has to be worked out again from
            // the item's percentage.
            if (!FInterno) recalcularItem(true);
        };
    dinheiro("SUBTOTAL", "Subtotal R$")->ReadOnly = true;
    dinheiro("TAXA_COBRANCA", "Taxa Cob.")->OnChange = [this](db::TField&) {
        // The fee lies outside SUBTOTAL, so the commission is kept; the calculated TOTAL picks up
        // the new fee.
        if (!FInterno) recalcularItem(false);
    };
    db::TField* perc = AdicionarCampo(d, "PERC_COMISSAO", TFieldType::ftFloat, 0, "Com. %");
    perc->DisplayFormat = "##0.#%";
    perc->OnChange = [this](db::TField&) {
        if (!FInterno) recalcularItem(true);
    };
    dinheiro("VALOR_COMISSAO", "Com. R$")->OnChange = [this](db::TField& f) {
        if (FInterno) return;
        double p = 0;
        percentualParaComissao(valorCB(f), valorCB(TabelaDetalhe, "SUBTOTAL"), p);
        if (!valorCB(TabelaDetalhe, "SUBTOTAL").IsZero()) definir(*TabelaDetalhe.FieldByName("PERC_COMISSAO"), p);
        // Passing false preserves the amount just typed. Recomputing it from the derived
        // percentage could return a slightly different value through rounding.
        recalcularItem(false);
    };
    db::TField* total = d.AddField("TOTAL", TFieldType::ftBCD, 4, db::TFieldKind::fkCalculated);
    total->SetDisplayLabel("Total R$");
    total->DisplayFormat = ",0.00";
    AdicionarCampo(d, "CLIENTE", TFieldType::ftInteger, 0, "Devedor")->ReadOnly = true;
    AdicionarCampo(d, "NOME_CLIENTE", TFieldType::ftString, 120, "Nome / Razão Social")->ReadOnly = true;
    AdicionarCampo(d, "APELIDO_FANTASIA", TFieldType::ftString, 60, "Apelido / Fantasia")->ReadOnly = true;
    AdicionarCampo(d, "ENDERECO", TFieldType::ftString, 200, "Endereço")->ReadOnly = true;
    AdicionarCampo(d, "BAIRRO", TFieldType::ftString, 60, "Bairro")->ReadOnly = true;
    AdicionarCampo(d, "CIDADE", TFieldType::ftString, 60, "Cidade")->ReadOnly = true;
    AdicionarCampo(d, "UF", TFieldType::ftString, 2, "UF")->ReadOnly = true;
    AdicionarCampo(d, "CARENCIA", TFieldType::ftInteger, 0, "Carência")->Visible = false;
    dinheiro("PROMOCIONAL", "Promocional R$")->Visible = false;
    // SUBTOTAL uses the same formula as recalcularItem, so a freshly read row and an edited one
    // agree. The document value, debtor and address come live from the title and its joins, while
    // the due date and amounts are those stored with the item.
    d.SelectSQL().SetText(
        "select I.NUMERO, I.NUMDOC, RC.FORMAPAGTO FPV, FP.SIGLA SIGLA_FP, I.DATAVENCTO, RC.VALOR VALORDOC,\n"
        "I.VALORDEVIDO, I.MULTA, I.JUROS, I.DESCONTO,\n"
        "cast(I.VALORDEVIDO + I.MULTA + I.JUROS - I.DESCONTO as DM_VALOR) SUBTOTAL,\n"
        "I.TAXA_COBRANCA, I.PERC_COMISSAO, I.VALOR_COMISSAO, RC.CLIENTE,\n"
        "PE.NOME_RAZAOSOCIAL NOME_CLIENTE, PE.APELIDO_FANTASIA, EN.ENDERECO, EN.BAIRRO, CI.CIDADE, CI.UF,\n"
        "RC.CARENCIA, RC.PROMOCIONAL\n"
        "from ITCOBRANCA I\n"
        "inner join RECEBER RC on (RC.NUMDOC = I.NUMDOC)\n"
        "left join FORMA_PAGAMENTO FP on (FP.CODIGO = RC.FORMAPAGTO)\n"
        "left join PESSOAS PE on (PE.CODIGO = RC.CLIENTE)\n"
        "left join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
        "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
        "where I.NUMERO = :NUMERO\n"
        "order by PE.NOME_RAZAOSOCIAL, RC.CLIENTE, I.DATAVENCTO, I.NUMDOC");
    // Only the item's own columns are written. SUBTOTAL and the fields read through joins have no
    // column here, and NUMERO with NUMDOC identifies the row.
    DefinirSQLAtualizacao(d, "ITCOBRANCA",
                          {"NUMERO", "NUMDOC", "DATAVENCTO", "VALORDEVIDO", "MULTA", "JUROS", "DESCONTO",
                           "TAXA_COBRANCA", "PERC_COMISSAO", "VALOR_COMISSAO"},
                          {"NUMERO", "NUMDOC"});
    // What the debtor pays for the item.
    d.OnCalcFields = [this](db::TDataSet& ds) {
        Currency t = valorCB(ds, "SUBTOTAL") + valorCB(ds, "TAXA_COBRANCA");
        // With a subtotal of 100, a fee of 5 and a commission of 10, the debtor's total is 115
        // when the commission is charged to the debtor and 105 when it is not.
        if (FCobrarComissaoCliente) t += valorCB(ds, "VALOR_COMISSAO");
        ds.FieldByName("TOTAL")->SetAsCurrency(t);
    };
    d.BeforePost = [this](db::TDataSet& ds) {
        db::TField& f = *ds.FieldByName("NUMDOC");
        if (f.AsString().empty()) {
            ui::MessageDlg(rtl::Format("Valor do campo '%s' não pode ser nulo", {f.DisplayLabel()}), ui::mtError,
                           ui::mbOK);
            FocarCampoNaTela(f);
            // Abort stops the post without a second message, since the dialog has already told the
            // user what is wrong.
            rtl::Abort();
        }
    };
    d.BeforeDelete = [this](db::TDataSet&) {
        // The amounts must be taken before the row goes, because they can no longer be read from
        // it afterwards. The totals then give up exactly these values.
        lembrarItem();
        if (emEdicao() && !FRateando) somarAosTotais(-1);
    };
}

// The four item sums are null for a note without items, and valorCB reads that as zero. The left
// join keeps notes that have no matching collector.
std::string TDMCobranca::GetSQLPrincipal() {
    const char* soma = "(select cast(sum(I.%s) as DM_VALOR) from ITCOBRANCA I where I.NUMERO = CB.NUMERO) %s";
    return "select CB.NUMERO, CB.DATA, CB.DATACOB, CB.TIPO, CB.COBRADOR, FU.NOME_RAZAOSOCIAL NOME_COBRADOR,\n"
           "CB.OBSERVACOES, CB.SUBTOTAL, CB.TAXA_COBRANCA, CB.PERC_COMISSAO, CB.VALOR_COMISSAO, CB.TOTAL,\n" +
           rtl::Format(soma, {"VALORDEVIDO", "TOTAL_DEVIDO"}) + ",\n" + rtl::Format(soma, {"MULTA", "TOTAL_MULTA"}) +
           ",\n" + rtl::Format(soma, {"JUROS", "TOTAL_JUROS"}) + ",\n" +
           rtl::Format(soma, {"DESCONTO", "TOTAL_DESCONTO"}) +
           "\nfrom COBRANCA CB\n"
           "left join PESSOAS FU on (FU.CODIGO = CB.COBRADOR)";
}

std::string TDMCobranca::GetTabelaLog() { return "COBRANCA"; }

void TDMCobranca::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    // The cached query is bound to the previous database, so it is dropped here and preencherItem
    // creates it again on the new one.
    QyREC.reset();
    if (FDMCobradores) FDMCobradores->SetBancoDados(FBancoDados);
    std::unique_ptr<TParametros> temporario;
    // When no parameters are obtained, both flags keep the values they had before.
    if (TParametros* p = ParametrosDoModulo(*this, temporario)) {
        FConcederDesconto = p->GetConcederDescontoRecebimentoAntecipado();
        FCobrarComissaoCliente = p->GetCobrarComissaoCobrancaDoCliente();
    }
}

bool TDMCobranca::emEdicao() const { return db::InEditModes(TabelaPrincipal.State()); }

// Returns 0 for a closed table or a null number, which imprimir takes as nothing to print.
int TDMCobranca::numero() const {
    if (!TabelaPrincipal.Active()) return 0;
    db::TField* f = TabelaPrincipal.FieldByName("NUMERO");
    return f->IsNull() ? 0 : f->AsInteger();
}

// The date at which balance, interest and discount are computed. It is the note's collection date,
// with DiaLojaPadrao standing in while the table is closed or the date is null.
TDateTime TDMCobranca::dataCobranca() const {
    if (!TabelaPrincipal.Active()) return DiaLojaPadrao(FBancoDados);
    db::TField* f = TabelaPrincipal.FieldByName("DATACOB");
    return f->IsNull() ? DiaLojaPadrao(FBancoDados) : f->AsDateTime();
}

void TDMCobranca::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    ++FInterno;
    try {
        // Must be set before DATACOB is assigned: that field's handler ignores FInterno and would
        // otherwise see a changed date and recalculate the items.
        FDataCobranca = DiaLojaPadrao(FBancoDados);
        DataSet.FieldByName("DATA")->SetAsDateTime(FDataCobranca);
        DataSet.FieldByName("DATACOB")->SetAsDateTime(FDataCobranca);
        DataSet.FieldByName("TIPO")->SetAsInteger(0);
        DataSet.FieldByName("PERC_COMISSAO")->SetAsFloat(0);
        for (const char* c : {"TOTAL_DEVIDO", "TOTAL_MULTA", "TOTAL_JUROS", "TOTAL_DESCONTO", "TOTAL", "SUBTOTAL",
                              "TAXA_COBRANCA", "VALOR_COMISSAO"})
            AtribuirCalculado(*DataSet.FieldByName(c), Currency());
    } catch (...) {
        // FInterno is a counter, so it has to be lowered on failure too; left raised, it would
        // keep the amount handlers silent from then on.
        --FInterno;
        throw;
    }
    --FInterno;
    // A new note has no collector yet, so the name of the previously shown one must not be
    // restored by a failed name search.
    FNomeCobrador.clear();
}

void TDMCobranca::abrirItens() {
    db::TIBDataSet& d = TabelaDetalhe;
    // The parameter takes effect only when the query is opened, so an open set is closed first and
    // the items of the current note are read anew.
    if (d.Active()) d.Close();
    if (!d.Database()) d.SetDatabase(FBancoDados);
    d.ParamByName("NUMERO")->SetAsInteger(numero());
    d.Open();
}

void TDMCobranca::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    FNomeCobrador = DataSet.FieldByName("NOME_COBRADOR")->AsString();
    FDataCobranca = dataCB(*DataSet.FieldByName("DATACOB"));
    // While FGravando is set the items stay as they are, because abrirItens would close and reread
    // them.
    if (FGravando) return;
    abrirItens();
}

// ---- Items ---------------------------------------------------------------------------------

void TDMCobranca::lembrarItem() {
    db::TDataSet& d = TabelaDetalhe;
    // Takes the baseline that somarAosTotais later compares with the posted values. It must be
    // refreshed after each post, or the next edit would count the same change twice.
    FDevido = valorCB(d, "VALORDEVIDO");
    FMulta = valorCB(d, "MULTA");
    FJuros = valorCB(d, "JUROS");
    FDesconto = valorCB(d, "DESCONTO");
    FTaxa = valorCB(d, "TAXA_COBRANCA");
    FComissao = valorCB(d, "VALOR_COMISSAO");
}

void TDMCobranca::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    ++FInterno;
    DataSet.FieldByName("NUMERO")->SetAsInteger(numero());
    for (const char* c : {"VALORDEVIDO", "MULTA", "JUROS", "DESCONTO", "TAXA_COBRANCA", "VALOR_COMISSAO", "SUBTOTAL"})
        AtribuirCalculado(*DataSet.FieldByName(c), Currency());
    // A new item starts with the note's percentage, so its commission can be computed as soon as
    // the document number is entered.
    DataSet.FieldByName("PERC_COMISSAO")->SetAsFloat(TabelaPrincipal.FieldByName("PERC_COMISSAO")->AsFloat());
    --FInterno;
    // The remembered amounts are now all zero, so the first post adds the item's full amounts to
    // the note.
    lembrarItem();
}

void TDMCobranca::TabelaDetalheAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    // Remembering during an edit or insert would take the changed values as the baseline, and the
    // post would then add nothing to the totals.
    if (DataSet.State() == db::TDataSetState::dsBrowse) lembrarItem();
}

void TDMCobranca::TabelaDetalheAfterPost(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    // The difference is added before the snapshot is renewed, as the reverse order would make it
    // zero. While a note amount is being spread the totals are left to the spreading method.
    if (!FRateando && emEdicao()) somarAosTotais(1);
    lembrarItem();
}

// Sinal 1: the note's totals move by what the current item changed since it
// was remembered; -1: they lose the remembered item.
void TDMCobranca::somarAosTotais(int Sinal) {
    const Currency lembrados[] = {FDevido, FMulta, FJuros, FDesconto, FTaxa, FComissao};
    db::TIBDataSet& n = TabelaPrincipal;
    // Keeps RatearValorAgregado and RatearTaxaComissao from spreading a total that is itself being
    // derived from the items.
    FAtualizandoTotais = true;
    try {
        for (size_t i = 0; i < std::size(TotaisNota); ++i) {
            db::TField& total = *n.FieldByName(TotaisNota[i].Nota);
            const Currency delta =
                Sinal > 0 ? valorCB(TabelaDetalhe, TotaisNota[i].Item) - lembrados[i] : Currency() - lembrados[i];
            // If the fine was remembered as 2.00 and is now 3.50, the note's fine rises by 1.50;
            // deleting that item instead lowers it by the remembered 2.00.
            if (!delta.IsZero()) definir(total, valorCB(total) + delta);
        }
        recalcularNota();
    } catch (...) {
        FAtualizandoTotais = false;
        throw;
    }
    FAtualizandoTotais = false;
}

// SUBTOTAL and TOTAL of the note from its totals.
void TDMCobranca::recalcularNota() {
    db::TIBDataSet& n = TabelaPrincipal;
    // Owed 100, fine 2, interest 1 and discount 3 give a subtotal of 100. TOTAL then adds the fee
    // and, if the debtor bears it, the commission.
    const Currency sub = valorCB(n, "TOTAL_DEVIDO") + valorCB(n, "TOTAL_MULTA") + valorCB(n, "TOTAL_JUROS") -
                         valorCB(n, "TOTAL_DESCONTO");
    if (sub != valorCB(n, "SUBTOTAL")) definir(*n.FieldByName("SUBTOTAL"), sub);
    Currency total = sub + valorCB(n, "TAXA_COBRANCA");
    if (FCobrarComissaoCliente) total += valorCB(n, "VALOR_COMISSAO");
    if (total != valorCB(n, "TOTAL")) definir(*n.FieldByName("TOTAL"), total);
}

// The item's SUBTOTAL; the commission from the percentage first
// when asked.
void TDMCobranca::recalcularItem(bool ComissaoDoPercentual) {
    db::TDataSet& d = TabelaDetalhe;
    // The sum is kept in a local so the commission below uses the new subtotal. Callers pass false
    // when the commission amount itself was set and must survive.
    const Currency sub = valorCB(d, "VALORDEVIDO") + valorCB(d, "MULTA") + valorCB(d, "JUROS") - valorCB(d, "DESCONTO");
    if (sub != valorCB(d, "SUBTOTAL")) definir(*d.FieldByName("SUBTOTAL"), sub);
    if (ComissaoDoPercentual) {
        const Currency c =
            CalcularPercentualValor(FCobrarComissaoCliente, sub, d.FieldByName("PERC_COMISSAO")->AsFloat());
        if (c != valorCB(d, "VALOR_COMISSAO")) definir(*d.FieldByName("VALOR_COMISSAO"), c);
    }
}

// The percentage a commission stands for (over what the debtor pays when
// it is charged to the debtor); 0 with a zero subtotal. Returns Comissao.
Currency TDMCobranca::percentualParaComissao(Currency Comissao, Currency Subtotal, double& Percentual) const {
    Percentual = 0;
    if (Subtotal.IsZero()) return Comissao;
    const double c = Comissao.ToDouble(), s = Subtotal.ToDouble();
    // A commission of 10 on a subtotal of 90 is 10 % when charged to the debtor, 10 / (10 + 90),
    // and about 11.11 % otherwise, 10 / 90. The inner test avoids dividing by zero when the two
    // cancel out.
    Percentual = FCobrarComissaoCliente ? (c + s == 0 ? 0 : c / (c + s) * 100) : c / s * 100;
    return Comissao;
}

void TDMCobranca::preencherItem(db::TField& Campo) {
    // Built on first use and kept for the following items, which matters when many rows are filled
    // in a loop. Titles in situation 1 or 4 are excluded, so they are reported as not found.
    if (!QyREC) {
        QyREC = std::make_unique<db::TIBSQL>(FBancoDados, &TRLocal);
        QyREC->SQL().SetText(
            "select RC.CLIENTE, RC.DATAVENCTO, RC.VALOR, RC.VALOR_MULTA, RC.JUROS, RC.DESCONTO, RC.PROMOCIONAL,\n"
            "RC.TAXA_COBRANCA, RC.VALOR_COMISSAO, RC.VALORREC, RC.VALOR_RENEGOCIADO, RC.TAXAMULTA, RC.TAXAJUROS,\n"
            "RC.CARENCIA, RC.ULTREC, RC.FORMAPAGTO, FP.SIGLA, RC.SITUACAO, PE.NOME_RAZAOSOCIAL,\n"
            "PE.APELIDO_FANTASIA, EN.ENDERECO, EN.BAIRRO, CI.CIDADE, CI.UF\n"
            "from RECEBER RC\n"
            "left join FORMA_PAGAMENTO FP on (FP.CODIGO = RC.FORMAPAGTO)\n"
            "left join PESSOAS PE on (PE.CODIGO = RC.CLIENTE)\n"
            "left join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
            "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
            "where RC.NUMDOC = :NUMDOC and RC.SITUACAO not in (1, 4)");
    }
    db::TIBSQL& q = *QyREC;
    TRLocal.EnsureStarted();
    // Closed before the parameter changes, because an earlier run that ended in an exception may
    // have left the query open.
    q.Close();
    q.ParamByName("NUMDOC")->SetAsString(Campo.AsString());
    q.ExecQuery();
    if (q.Eof()) {
        q.Close();
        throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {Campo.DisplayLabel(), Campo.AsString()}));
    }
    auto m = [&](const char* c) { return valorCB(*q.FieldByName(c)); };
    // All charges refer to the note's collection date, not to the day the item is entered, which
    // is why a change of DATACOB has to refill every item.
    const TDateTime d = dataCobranca();
    const int carenciaTitulo = q.FieldByName("CARENCIA")->AsInteger();
    // The grace period comes from the title or from this module's own FCarencia, following the
    // same switch that picks the rates below.
    const int g = FUsarEncargosTitulo ? carenciaTitulo : FCarencia;
    const TDateTime vencimento = dataCB(*q.FieldByName("DATAVENCTO"));
    const TDateTime ultimo = dataCB(*q.FieldByName("ULTREC"));
    const Currency saldo = CalcularSaldoAtualizado(
        g, q.FieldByName("SITUACAO")->AsInteger() == 1, m("VALOR"), m("VALOR_MULTA"), m("JUROS"), m("DESCONTO"),
        m("PROMOCIONAL"), m("TAXA_COBRANCA"), m("VALOR_COMISSAO"), m("VALORREC"), m("VALOR_RENEGOCIADO"), vencimento, d);
    Currency multa, juros, desconto;
    if (FUsarEncargosTitulo) {
        const double taxaJuros = q.FieldByName("TAXAJUROS")->AsFloat();
        multa = CalcularMulta(carenciaTitulo, m("VALOR"), saldo, vencimento, d, q.FieldByName("TAXAMULTA")->AsFloat(),
                              m("VALOR_MULTA"));
        juros = CalcularJuros(carenciaTitulo, saldo, d, vencimento, ultimo, taxaJuros);
        desconto = CalcularDescontoAntecipacao(FConcederDesconto, saldo, d, vencimento, taxaJuros);
    } else {
        // With the module's own rate only interest and discount are computed; the fine stays at
        // zero.
        juros = CalcularJuros(FCarencia, saldo, d, vencimento, ultimo, FTaxaJuros);
        desconto = CalcularDescontoAntecipacao(FConcederDesconto, saldo, d, vencimento, FTaxaJuros);
    }
    db::TDataSet& it = TabelaDetalhe;
    const std::pair<const char*, const char*> copiados[] = {
        {"CLIENTE", "CLIENTE"},   {"FPV", "FORMAPAGTO"}, {"SIGLA_FP", "SIGLA"},
        {"NOME_CLIENTE", "NOME_RAZAOSOCIAL"}, {"APELIDO_FANTASIA", "APELIDO_FANTASIA"}, {"ENDERECO", "ENDERECO"},
        {"BAIRRO", "BAIRRO"},     {"CIDADE", "CIDADE"},  {"UF", "UF"},
        {"DATAVENCTO", "DATAVENCTO"}, {"CARENCIA", "CARENCIA"}};
    // Written through definir, since these values come from the title and are not user input.
    for (const auto& [campo, coluna] : copiados) definir(*it.FieldByName(campo), q.FieldByName(coluna)->Value());
    definir(*it.FieldByName("VALORDOC"), m("VALOR"));
    definir(*it.FieldByName("PROMOCIONAL"), m("PROMOCIONAL"));
    // Everything needed from the row has been read by now; the balance and charges below are held
    // in locals.
    q.Close();
    definir(*it.FieldByName("VALORDEVIDO"), saldo);
    definir(*it.FieldByName("MULTA"), multa);
    definir(*it.FieldByName("JUROS"), juros);
    definir(*it.FieldByName("DESCONTO"), desconto);
    ++FInterno;
    try {
        // The charges above were stored without their handlers reacting, so this one call brings
        // SUBTOTAL and the commission up to date, using the percentage already on the item.
        recalcularItem(true);
    } catch (...) {
        --FInterno;
        throw;
    }
    --FInterno;
}

void TDMCobranca::RecalcularItens() {
    db::TIBDataSet& d = TabelaDetalhe;
    if (!d.Active() || d.IsEmpty()) return;
    d.DisableControls();
    const db::TBookmark b = d.GetBookmark();
    try {
        for (d.First(); !d.Eof(); d.Next()) {
            d.Edit();
            // Called directly instead of assigning NUMDOC again, so the duplicate check is not run
            // for a row that already exists. Fine, interest and discount typed by hand are
            // replaced, while the item's fee and commission percentage are kept.
            preencherItem(*d.FieldByName("NUMDOC"));
            // Each post moves the note's totals by the row's difference through the after-post
            // handler, so no separate summing is needed here.
            d.Post();
        }
    } catch (...) {
        // A row left in edit is cancelled before the error travels on; rows already posted keep
        // their new values.
        if (d.State() != db::TDataSetState::dsBrowse) d.Cancel();
        d.EnableControls();
        throw;
    }
    if (d.BookmarkValid(b)) d.GotoBookmark(b);
    d.EnableControls();
}

void TDMCobranca::RatearValorAgregado(const std::string& Campo, Currency Total) {
    db::TIBDataSet& d = TabelaDetalhe;
    // Leaves at once when the total was changed by the code that sums the items, otherwise the two
    // directions would feed each other.
    if (FAtualizandoTotais || !d.Active()) return;
    if (Campo != "MULTA" && Campo != "JUROS" && Campo != "DESCONTO")
        throw rtl::Exception(rtl::Format("FieldName %s não encontrado", {Campo}));
    // Shares in proportion to what each item owes; what rounding leaves over
    // goes to the first item and what it took too much comes back from the
    // last ones, so the items add up to the total typed.
    std::vector<Currency> devidos;
    bool algum = false;
    for (d.First(); !d.Eof(); d.Next()) {
        devidos.push_back(valorCB(d, "VALORDEVIDO"));
        algum = algum || !devidos.back().IsZero();
    }
    // A fine of 10 over items owing 100 and 300 gives 2.50 and 7.50. The shares follow the row
    // order, so the second pass must visit the items in the same order as the first.
    std::vector<Currency> partes = RatearProporcional(Total, devidos);
    // When no item owes anything there is no proportion to follow, so a positive total goes whole
    // to the first item.
    if (!algum && !partes.empty() && Total > Currency()) partes[0] = Total;
    // The typed total is already on the note; without this flag each post would add its item's
    // difference to it again.
    FRateando = true;
    d.DisableControls();
    try {
        Currency comissoes;
        size_t i = 0;
        for (d.First(); !d.Eof(); d.Next(), ++i) {
            d.Edit();
            definir(*d.FieldByName(Campo), partes[i]);
            ++FInterno;
            // The new share changes the item's subtotal, so its commission is recomputed from the
            // item's percentage.
            recalcularItem(true);
            --FInterno;
            d.Post();
            comissoes += valorCB(d, "VALOR_COMISSAO");
        }
        d.First();
        FRateando = false;
        FAtualizandoTotais = true;
        // The posts above left the note untouched, so the sum of the new item commissions is
        // stored here before SUBTOTAL and TOTAL are rebuilt.
        definir(*TabelaPrincipal.FieldByName("VALOR_COMISSAO"), comissoes);
        recalcularNota();
        FAtualizandoTotais = false;
    } catch (...) {
        FRateando = false;
        FAtualizandoTotais = false;
        if (d.State() != db::TDataSetState::dsBrowse) d.Cancel();
        d.EnableControls();
        throw;
    }
    d.EnableControls();
}

void TDMCobranca::RatearTaxaComissao() {
    db::TIBDataSet& d = TabelaDetalhe;
    // Does nothing without items, so a fee or commission typed on an empty note stays on the note
    // alone.
    if (FAtualizandoTotais || !d.Active() || d.IsEmpty()) return;
    db::TIBDataSet& n = TabelaPrincipal;
    std::vector<Currency> subtotais;
    // Subtotals are collected before any row is edited, as the shares depend on all of them
    // together.
    for (d.First(); !d.Eof(); d.Next()) subtotais.push_back(valorCB(d, "SUBTOTAL"));
    // By the items' subtotals, the shares adding up to the note's amounts
    // (none when the note owes nothing).
    const bool semSubtotal = valorCB(n, "SUBTOTAL").IsZero();
    // A note with a zero subtotal gives every item a zero fee and commission, avoiding a division
    // in proportion to nothing.
    const std::vector<Currency> taxas =
        semSubtotal ? std::vector<Currency>(subtotais.size()) : RatearProporcional(valorCB(n, "TAXA_COBRANCA"), subtotais);
    const std::vector<Currency> comissoes = semSubtotal ? std::vector<Currency>(subtotais.size())
                                                        : RatearProporcional(valorCB(n, "VALOR_COMISSAO"), subtotais);
    FRateando = true;
    d.DisableControls();
    try {
        size_t i = 0;
        for (d.First(); !d.Eof(); d.Next(), ++i) {
            d.Edit();
            definir(*d.FieldByName("TAXA_COBRANCA"), taxas[i]);
            definir(*d.FieldByName("VALOR_COMISSAO"), comissoes[i]);
            double p = 0;
            // A commission of 12 over subtotals 100 and 200 becomes 4 and 8, which is 4 % on each
            // item when the debtor does not bear it. An item with a zero subtotal keeps its old
            // percentage.
            percentualParaComissao(comissoes[i], subtotais[i], p);
            if (!subtotais[i].IsZero()) definir(*d.FieldByName("PERC_COMISSAO"), p);
            ++FInterno;
            // False keeps the share just assigned; recomputing it from the percentage could break
            // the match with the note's amount.
            recalcularItem(false);
            --FInterno;
            d.Post();
        }
        d.First();
    } catch (...) {
        FRateando = false;
        if (d.State() != db::TDataSetState::dsBrowse) d.Cancel();
        d.EnableControls();
        throw;
    }
    FRateando = false;
    d.EnableControls();
}

// Adds the open titles that match the filters, skipping those already on the note. A zero code or
// date, or an empty text, turns that filter off.
void TDMCobranca::AdicionarTitulos(int Devedor, int Vendedor, TDateTime VencimentoInicial, TDateTime VencimentoFinal,
                                   const std::string& Cidade, const std::string& Regiao, ui::TProgressBar* Barra) {
    // The numbers are gathered first, so the reading query is finished before each new item runs
    // its own query.
    std::vector<std::string> numeros;
    ConsultarLinhas(
        "select RC.NUMDOC from RECEBER RC\n"
        "left join PESSOAS PE on (PE.CODIGO = RC.CLIENTE)\n"
        "left join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
        "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
        "left join CLIENTES CL on (CL.CODIGO = RC.CLIENTE)\n"
        "left join VENDAS VE on (VE.NUMERO = RC.NUMFATURA)\n"
        "where RC.SITUACAO not in (1, 4)\n"
        "and (RC.CLIENTE = :CLIENTE or :CLIENTE = 0)\n"
        "and (:TEM_INICIAL = 0 or RC.DATAVENCTO >= :VENCTO_INICIAL)\n"
        "and (:TEM_FINAL = 0 or RC.DATAVENCTO <= :VENCTO_FINAL)\n"
        "and (:TEM_CIDADE = 0 or CI.CIDADE = :CIDADE)\n"
        "and (:TEM_REGIAO = 0 or CL.REGIAO = :REGIAO)\n"
        "and (:VENDEDOR = 0 or VE.FUNCIONARIO = :VENDEDOR)\n"
        "order by RC.DATAVENCTO, RC.NUMDOC",
        [&](db::TIBSQL& q) {
            q.ParamByName("CLIENTE")->SetAsInteger(Devedor);
            q.ParamByName("TEM_INICIAL")->SetAsInteger(VencimentoInicial == 0 ? 0 : 1);
            const rtl::TDateTime hoje = DiaLojaPadrao(FBancoDados);
            // The date parameter always receives a value, but with TEM_INICIAL at 0 the condition
            // is already true and the date has no effect. The final date works the same way.
            q.ParamByName("VENCTO_INICIAL")->SetAsDateTime(VencimentoInicial == 0 ? hoje : VencimentoInicial);
            q.ParamByName("TEM_FINAL")->SetAsInteger(VencimentoFinal == 0 ? 0 : 1);
            q.ParamByName("VENCTO_FINAL")->SetAsDateTime(VencimentoFinal == 0 ? hoje : VencimentoFinal);
            q.ParamByName("TEM_CIDADE")->SetAsInteger(Cidade.empty() ? 0 : 1);
            q.ParamByName("CIDADE")->SetAsString(Cidade);
            q.ParamByName("TEM_REGIAO")->SetAsInteger(Regiao.empty() ? 0 : 1);
            q.ParamByName("REGIAO")->SetAsString(Regiao);
            q.ParamByName("VENDEDOR")->SetAsInteger(Vendedor);
        },
        [&](db::TIBSQL& q) { numeros.push_back(q.Fields(0)->AsString()); }, FBancoDados);
    if (Barra) {
        Barra->SetMax(static_cast<int>(numeros.size()));
        Barra->SetPosition(0);
    }
    db::TIBDataSet& d = TabelaDetalhe;
    d.DisableControls();
    try {
        int n = 0;
        for (const std::string& numdoc : numeros) {
            // The key is the note number and the document number joined by a semicolon, in the
            // same order as the item's key columns.
            if (!ExisteChaveDetalhe(std::to_string(numero()) + ";" + numdoc)) {
                d.Append();
                // Assigning the number runs its validation, which fills in the rest of the row. An
                // exception there ends the whole run, and the items posted before it remain.
                d.FieldByName("NUMDOC")->SetAsString(numdoc);
                d.Post();
            }
            if (Barra) Barra->StepBy(1);
            // Lets the window and progress bar repaint every ten titles. Other pending user events
            // are handled at that moment as well.
            if (++n % 10 == 0) ui::Application().ProcessMessages();
        }
    } catch (...) {
        if (d.State() != db::TDataSetState::dsBrowse) d.Cancel();
        d.EnableControls();
        throw;
    }
    d.EnableControls();
}

void TDMCobranca::RemoverTitulosDoCliente() {
    db::TIBDataSet& d = TabelaDetalhe;
    if (!emEdicao() || !d.Active() || d.IsEmpty()) return;
    // Read once up front, because the current row changes as soon as the loop starts.
    const int cliente = d.FieldByName("CLIENTE")->AsInteger();
    const db::TBookmark b = d.GetBookmark();
    d.DisableControls();
    try {
        d.First();
        while (!d.Eof()) {
            if (d.FieldByName("CLIENTE")->AsInteger() == cliente) {
                // Deleting makes the following row current, so Next is called only for rows that
                // stay; calling it here too would skip one. Each deletion also takes its amounts
                // off the note's totals.
                d.Delete();
                FDetalheAlterado = true;
            } else {
                d.Next();
            }
        }
    } catch (...) {
        d.EnableControls();
        throw;
    }
    // The remembered row belongs to the client being removed, so the usual outcome is to land on
    // the first remaining item.
    if (d.BookmarkValid(b))
        d.GotoBookmark(b);
    else
        d.First();
    d.EnableControls();
}

int TDMCobranca::EstadoItem() {
    db::TIBDataSet& d = TabelaDetalhe;
    const TDateTime data = dataCobranca();
    const TDateTime vencimento = dataCB(*d.FieldByName("DATAVENCTO"));
    // For a title due on the 10th with 5 days of grace, collection on the 16th gives 0. On the
    // 15th it gives 2 and on the 10th 3, unless a promotional value exists, in which case both
    // give 1. The order of the tests decides this.
    if (data > vencimento + d.FieldByName("CARENCIA")->AsInteger()) return 0;
    if (!valorCB(d, "PROMOCIONAL").IsZero()) return 1;
    if (data <= vencimento) return 3;
    return 2;
}

void TDMCobranca::PesquisarCobrador() {
    if (!emEdicao()) return;
    TDMFuncionarios& m = ModuloPesquisa(FDMCobradores, FBancoDados);
    // The chosen code goes through the field's own validation, so the name, the percentage and the
    // commission shares follow as if it had been typed.
    if (PesquisarComAjuste(m, &TDMFuncionarios::SetMostrarInativos, false, true))
        TabelaPrincipal.FieldByName("COBRADOR")->SetAsVariant(m.TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
}

void TDMCobranca::imprimir(int Tipo) {
    // A closed or empty table, or a note without a number, is passed over silently.
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || numero() == 0) return;
    // The settings are read on each call, so a change to them applies to the next printout.
    const TConfigCobranca c = LerConfigCobranca();
    ImprimirCobranca(numero(), 0, c.MostrarQuitadas, true, Tipo, c.ExibirCnpjCpf, c.Ordenacao, 0, 0, FBancoDados);
}

// The three print methods differ only in the type they pass; the checks and settings are shared in
// imprimir.
void TDMCobranca::ImprimirListagemCobranca() { imprimir(trcListagem); }
void TDMCobranca::ImprimirCartaCobranca() { imprimir(trcCarta); }
void TDMCobranca::ImprimirReciboCobranca() { imprimir(trcRecibo2Vias); }

}  // namespace quarv
