/*
 * Maintains customer classes with their fine, interest and grace days, and can carry changed terms
 * over to the receivables of the class's customers. A fine or interest is either a percentage or
 * an amount that depends on the document's value, held as tiers in TabelaDetalhe and dstJuros.
 * lerValores records the terms as they stand before editing; AntesGravar compares them with the
 * edited ones, asks the user and stores a request, and AposGravar carries it out once the class is
 * saved. Desistir drops the request. One shared instance is created on demand and freed
 * explicitly.
 */
#include "registers/ClassesClienteDados.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "common/Funcoes.h"
#include "common/IndicadorProgresso.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TField;
using db::TFieldType;

namespace {

// Shows the number with its meaning: 0 gives "0-Percentual", 1 gives "1-Valor fixo" and 7 gives
// "7-(desconhecido)".
std::string textoTipoClasse(int tipo) {
    const char* nome = tipo == 0 ? "Percentual" : tipo == 1 ? "Valor fixo" : "(desconhecido)";
    return rtl::Format("%d-%s", {tipo, std::string(nome)});
}

// The part common to the fine and interest tiers. VALOR_DOCUMENTO is the lowest document value a
// tier applies to and belongs to the key, so a class has one tier per value.
void camposFaixa(db::TIBDataSet& d, const char* valor, const char* rotulo) {
    AdicionarCampo(d, "CODIGO", TFieldType::ftInteger, 0, "Classe", 1);
    TField* f = AdicionarCampo(d, "VALOR_DOCUMENTO", TFieldType::ftBCD, 4, "Valor base R$", 1, true);
    f->DisplayFormat = ",0.00";
    f = AdicionarCampo(d, valor, TFieldType::ftBCD, 4, rotulo);
    f->DisplayFormat = ",0.00";
}

}  // namespace

TDMClassesCliente::TDMClassesCliente(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xN(AOwner, BancoDados, ModoInterno) {
    SetName("DMClassesCliente");
    TField* f = AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftInteger, 0, "Código", 1, true);
    f->DisplayFormat = "00000";
    AdicionarCampo(TabelaPrincipal, "DESCRICAO", TFieldType::ftString, 40, "Descrição", 0, true);
    for (const char* tipo : {"TIPO_MULTA", "TIPO_JUROS"}) {
        f = AdicionarCampo(TabelaPrincipal, tipo, TFieldType::ftInteger, 0,
                           tipo == std::string("TIPO_MULTA") ? "Tipo de multa" : "Tipo de juros");
        // A null type shows as blank; read as an integer it could pass for type 0, a percentage.
        f->OnGetText = [](TField& c, std::string& t, bool) { t = c.IsNull() ? std::string() : textoTipoClasse(c.AsInteger()); };
    }
    f = AdicionarCampo(TabelaPrincipal, "MULTA_ATRASO", TFieldType::ftFloat, 0, "Multa por atraso");
    f->DisplayFormat = "##0.##%";
    f = AdicionarCampo(TabelaPrincipal, "TAXAJUROS", TFieldType::ftBCD, 3, "Juros ao mês");
    f->DisplayFormat = "##0.###%";
    AdicionarCampo(TabelaPrincipal, "CARENCIA", TFieldType::ftInteger, 0, "Carência (dias)");
    DefinirSQLAtualizacao(TabelaPrincipal, "CLASSESCLI",
                          {"CODIGO", "DESCRICAO", "TIPO_MULTA", "MULTA_ATRASO", "TIPO_JUROS", "TAXAJUROS", "CARENCIA"},
                          {"CODIGO"});
    TabelaPrincipal.GeneratorField.Generator = "GEN_CLASSESCLI_CLASSE";
    TabelaPrincipal.GeneratorField.Field = "CODIGO";
    // The code is needed as soon as the record is inserted: abrirFaixas and the new tier rows use
    // it before the class is saved.
    TabelaPrincipal.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;

    camposFaixa(TabelaDetalhe, "VALOR_MULTA", "Multa R$");
    TabelaDetalhe.SelectSQL().SetText(
        "select CODIGO, VALOR_DOCUMENTO, VALOR_MULTA from CLASSESCLI_MULTA where CODIGO = :CODIGO "
        "order by CODIGO, VALOR_DOCUMENTO");
    DefinirSQLAtualizacao(TabelaDetalhe, "CLASSESCLI_MULTA", {"CODIGO", "VALOR_DOCUMENTO", "VALOR_MULTA"},
                          {"CODIGO", "VALOR_DOCUMENTO"});
    for (const char* c : {"VALOR_DOCUMENTO", "VALOR_MULTA"})
        TabelaDetalhe.FieldByName(c)->OnChange = [this](TField&) { FMultasAlteradas = true; };
    // Deleting a row changes no field, so the OnChange handlers above do not notice it and the
    // flag has to be set here. The handler replaces the one in place, hence the direct call to
    // TabelaDetalheAfterDelete.
    TabelaDetalhe.AfterDelete = [this](db::TDataSet& d) {
        TabelaDetalheAfterDelete(d);
        FMultasAlteradas = true;
    };

    dstJuros.Name = "dstJuros";
    dstJuros.SetTransaction(&TRLocal);
    // Tier edits are held in memory until they are applied, so they can still be given up along
    // with the class.
    dstJuros.SetCachedUpdates(true);
    camposFaixa(dstJuros, "VALOR_JUROS", "Juros R$ (a.m.)");
    f = AdicionarCampo(dstJuros, "MORA_DIARIA", TFieldType::ftBCD, 4, "Mora diária R$");
    f->DisplayFormat = ",0.00";
    dstJuros.SelectSQL().SetText(
        "select CODIGO, VALOR_DOCUMENTO, VALOR_JUROS, MORA_DIARIA from CLASSESCLI_JUROS where CODIGO = :CODIGO "
        "order by CODIGO, VALOR_DOCUMENTO");
    DefinirSQLAtualizacao(dstJuros, "CLASSESCLI_JUROS", {"CODIGO", "VALOR_DOCUMENTO", "VALOR_JUROS", "MORA_DIARIA"},
                          {"CODIGO", "VALOR_DOCUMENTO"});
    dstJuros.OnNewRecord = [this](db::TDataSet& d) {
        d.FieldByName("CODIGO")->SetAsInteger(TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    };
    dstJuros.AfterDelete = [this](db::TDataSet&) { FJurosAlterados = true; };
    dstJuros.FieldByName("VALOR_DOCUMENTO")->OnChange = [this](TField&) { FJurosAlterados = true; };
    // The value typed is kept; the other one is derived from it once.
    dstJuros.FieldByName("VALOR_JUROS")->OnChange = [this](TField& c) {
        FJurosAlterados = true;
        // Writing one field fires the other's handler, and this flag stops it there. Otherwise a
        // typed 100.00 would give 3.33 a day, and that would come back as 99.90 a month over the
        // typed value.
        if (FDerivando) return;
        FDerivando = true;
        const rtl::Currency mora = rtl::Currency::FromDouble(rtl::SimpleRoundTo(c.AsCurrency().ToDouble() / 30, -2));
        // A null reads as 0, so the IsNull test makes sure that a derived 0 is really written.
        if (dstJuros.FieldByName("MORA_DIARIA")->AsCurrency() != mora || dstJuros.FieldByName("MORA_DIARIA")->IsNull())
            dstJuros.FieldByName("MORA_DIARIA")->SetAsCurrency(mora);
        FDerivando = false;
    };
    dstJuros.FieldByName("MORA_DIARIA")->OnChange = [this](TField& c) {
        FJurosAlterados = true;
        if (FDerivando) return;
        FDerivando = true;
        // A month counts as 30 days here too, and no rounding is needed: 3.33 a day gives 99.90.
        const rtl::Currency mensal = c.AsCurrency() * 30;
        if (dstJuros.FieldByName("VALOR_JUROS")->AsCurrency() != mensal || dstJuros.FieldByName("VALOR_JUROS")->IsNull())
            dstJuros.FieldByName("VALOR_JUROS")->SetAsCurrency(mensal);
        FDerivando = false;
    };
}

std::string TDMClassesCliente::GetSQLPrincipal() {
    return "select CODIGO\n, DESCRICAO\n, TIPO_MULTA\n, MULTA_ATRASO\n, TIPO_JUROS\n, TAXAJUROS\n, CARENCIA\n"
           "from CLASSESCLI";
}

void TDMClassesCliente::AoAlterarBancoDados() {
    TDMCadastro1xN::AoAlterarBancoDados();
    // The dataset is closed before it moves to the new connection; abrirFaixas opens it again for
    // the next record.
    if (dstJuros.Active()) dstJuros.Close();
    dstJuros.SetDatabase(FBancoDados);
    dstJuros.SetTransaction(&TRLocal);
}

void TDMClassesCliente::GetDataSets(TADataSets& DataSets) { DataSets = {&TabelaPrincipal, &TabelaDetalhe, &dstJuros}; }

void TDMClassesCliente::lerValores() {
    const db::TDataSet& t = TabelaPrincipal;
    // Starts from the defaults, so an empty or closed table leaves no values of the previous class
    // behind.
    FValores = {};
    if (t.Active() && !t.IsEmpty()) {
        FValores.Codigo = t.FieldByName("CODIGO")->AsInteger();
        FValores.Descricao = t.FieldByName("DESCRICAO")->AsString();
        FValores.MultaAtraso = t.FieldByName("MULTA_ATRASO")->AsFloat();
        FValores.TaxaJuros = t.FieldByName("TAXAJUROS")->AsFloat();
        FValores.Carencia = t.FieldByName("CARENCIA")->AsInteger();
        FValores.TipoMulta = t.FieldByName("TIPO_MULTA")->AsInteger();
        FValores.TipoJuros = t.FieldByName("TIPO_JUROS")->AsInteger();
    }
    // The snapshot and the flags go together: from here on, a flag means that a tier changed since
    // these values were read.
    FMultasAlteradas = FJurosAlterados = false;
}

void TDMClassesCliente::abrirFaixas() {
    const int codigo = TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    for (db::TIBDataSet* d : {&TabelaDetalhe, &dstJuros}) {
        // The parameter takes effect only on a new opening. For a class just inserted the tiers
        // open empty, ready to receive rows.
        d->Close();
        d->ParamByName("CODIGO")->SetAsInteger(codigo);
        d->Open();
    }
}

void TDMClassesCliente::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xN::TabelaPrincipalNewRecord(DataSet);
    for (const char* c : {"TIPO_MULTA", "TIPO_JUROS", "CARENCIA"}) DataSet.FieldByName(c)->SetAsInteger(0);
    DataSet.FieldByName("MULTA_ATRASO")->SetAsFloat(0);
    DataSet.FieldByName("TAXAJUROS")->SetAsFloat(0);
    abrirFaixas();
    lerValores();
    // lerValores leaves the code at its default when the dataset counts as empty, so the new one
    // is set here in either case.
    FValores.Codigo = DataSet.FieldByName("CODIGO")->AsInteger();
}

void TDMClassesCliente::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xN::TabelaPrincipalAfterScroll(DataSet);
    // While FGravando is set, the snapshot must stay as it was for AntesGravar's comparison, and
    // reopening the tiers would discard rows not yet saved.
    if (FGravando) return;
    lerValores();
    if (!DataSet.IsEmpty()) abrirFaixas();
}

void TDMClassesCliente::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xN::TabelaDetalheNewRecord(DataSet);
    DataSet.FieldByName("CODIGO")->SetAsInteger(TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

std::vector<TDMClassesCliente::TFaixa> TDMClassesCliente::faixas(db::TIBDataSet& d, const std::string& campo) {
    std::vector<TFaixa> r;
    if (!d.Active()) return r;
    // The walk below moves the cursor of a dataset the user may be looking at, so its place is
    // kept and restored. An empty dataset has no place to keep.
    const db::TBookmark atual = d.IsEmpty() ? db::TBookmark{} : d.GetBookmark();
    for (d.First(); !d.Eof(); d.Next())
        r.push_back({d.FieldByName("VALOR_DOCUMENTO")->AsCurrency(), d.FieldByName(campo)->AsCurrency()});
    if (d.BookmarkValid(atual)) d.GotoBookmark(atual);
    // Rows added during the edit need not follow the select's order. PercentualFaixa and
    // atualizarReceber both count on ascending bases.
    std::sort(r.begin(), r.end(), [](const TFaixa& a, const TFaixa& b) { return a.Base < b.Base; });
    return r;
}

double TDMClassesCliente::PercentualFaixa(db::TIBDataSet& Faixas, const std::string& Campo, rtl::Currency Valor) {
    // Also keeps the division below from dividing by zero.
    if (Valor == rtl::Currency()) return 0;
    double r = 0;
    // The bases ascend, so the last tier that fits wins. With tiers 100 -> 5 and 500 -> 10, a
    // value of 200 gives 5 / 200 = 2.5%, 500 gives 10 / 500 = 2%, and 50 lies below both and gives
    // 0.
    for (const TFaixa& f : faixas(Faixas, Campo))
        if (f.Base <= Valor) r = f.Valor.ToDouble() / Valor.ToDouble() * 100;
    return r;
}

void TDMClassesCliente::AntesGravar(bool& Cancelar) {
    TDMCadastro1xN::AntesGravar(Cancelar);
    // Clears any request left by an earlier attempt; each return below then means that no
    // receivable is changed.
    FAtualizacao = {};
    if (Cancelar || TabelaPrincipal.State() != db::TDataSetState::dsEdit) return;
    // Brings text still being typed in a control into the fields, so that the comparison sees it.
    TabelaPrincipal.UpdateRecord();
    const db::TDataSet& t = TabelaPrincipal;
    TAtualizacaoReceber a;
    a.Classe = t.FieldByName("CODIGO")->AsInteger();
    a.TipoMulta = t.FieldByName("TIPO_MULTA")->AsInteger();
    a.TipoJuros = t.FieldByName("TIPO_JUROS")->AsInteger();
    a.Multa = t.FieldByName("MULTA_ATRASO")->AsFloat();
    a.Juros = t.FieldByName("TAXAJUROS")->AsFloat();
    a.Carencia = t.FieldByName("CARENCIA")->AsInteger();
    a.Antigos = FValores;
    if (a.TipoMulta == FValores.TipoMulta && a.TipoJuros == FValores.TipoJuros && a.Multa == FValores.MultaAtraso &&
        a.Juros == FValores.TaxaJuros && a.Carencia == FValores.Carencia && !FMultasAlteradas && !FJurosAlterados)
        return;
    if (!Confirmar("Deseja atualizar as taxas de multa, juros e carência nas contas a receber de clientes desta classe?"))
        return;
    // A tier row still being edited must be posted before faixas reads the rows.
    for (db::TIBDataSet* d : {&TabelaDetalhe, &dstJuros})
        if (db::InEditModes(d->State())) d->Post();
    // The tiers are copied now, so the update does not depend on what the datasets hold after the
    // save.
    a.Multas = faixas(TabelaDetalhe, "VALOR_MULTA");
    a.Juros_ = faixas(dstJuros, "VALOR_JUROS");
    a.Pendente = true;
    // Pushed once the class is saved (AposGravar): a failed save changes no
    // receivable.
    FAtualizacao = a;
}

void TDMClassesCliente::AposGravar() {
    TDMCadastro1xN::AposGravar();
    TAtualizacaoReceber a = FAtualizacao;
    // Cleared before the update runs, so a later save cannot repeat it. lerValores then makes the
    // saved terms the new starting point, while a.Antigos still holds the earlier ones.
    FAtualizacao = {};
    lerValores();
    if (a.Pendente) atualizarReceber(a);
}

void TDMClassesCliente::Desistir(bool Manter) {
    FAtualizacao = {};
    // Open tier rows are cancelled before the base class gives up the main record they belong to.
    for (db::TIBDataSet* d : {&TabelaDetalhe, &dstJuros})
        if (d->Active() && db::InEditModes(d->State())) d->Cancel();
    TDMCadastro1xN::Desistir(Manter);
}

void TDMClassesCliente::atualizarReceber(const TAtualizacaoReceber& a) {
    // Tier values go as parameters; below the lowest tier, and for a value
    // of 0, the rate is 0.
    std::vector<std::pair<std::string, rtl::Currency>> params;
    // Fine and interest tiers go into one statement, so the prefixes M and J keep their parameter
    // names apart. With no tiers the rate is 0 for any value.
    auto caso = [&](const std::string& coluna, const std::vector<TFaixa>& fs, const std::string& prefixo) {
        std::string s = coluna + " = case\n  when VALOR = 0 then 0\n";
        // The highest tier is written first because case takes the first condition that holds.
        // With bases 100 and 500, a value of 600 must meet 500 first; in ascending order it would
        // stop at 100.
        for (size_t i = fs.size(); i-- > 0;) {
            const std::string b = prefixo + "BASE" + std::to_string(i), v = prefixo + "VALOR" + std::to_string(i);
            // The casts give the parameters a type inside the expression, with the four decimals
            // of a Currency. The result is the rate that PercentualFaixa computes for the same
            // value.
            s += "  when VALOR >= cast(:" + b + " as numeric(18,4)) then cast(:" + v +
                 " as numeric(18,4)) / VALOR * 100\n";
            params.push_back({b, fs[i].Base});
            params.push_back({v, fs[i].Valor});
        }
        return s + "  else 0\nend";
    };
    std::string sql = "update\n  RECEBER\nset\n";
    sql += a.TipoMulta == 0 ? "TAXAMULTA = :NOVA_TAXAMULTA" : caso("TAXAMULTA", a.Multas, "M");
    sql += a.TipoJuros == 0 ? "\n, TAXAJUROS = :NOVA_TAXAJUROS" : "\n, " + caso("TAXAJUROS", a.Juros_, "J");
    sql += "\n  , CARENCIA = :NOVA_CARENCIA\nwhere\n  NUMDOC = :NUMDOC";

    std::string selecao =
        "select NUMDOC from RECEBER RC\ninner join CLIENTES CL on (CL.CODIGO = RC.CLIENTE)\nwhere CL.CLASSE = :CLASSE";
    // When the fine is a percentage both before and after, only receivables still at the old rate
    // are chosen: if the class had 2%, one set to 1.5% is left alone. With tiers on either side
    // there is no single old rate, so this condition is dropped.
    const bool multaIgual = a.TipoMulta == 0 && a.Antigos.TipoMulta == 0;
    const bool jurosIgual = a.TipoJuros == 0 && a.Antigos.TipoJuros == 0;
    if (multaIgual) selecao += "\nand RC.TAXAMULTA = :VELHA_TAXAMULTA";
    // The conditions add up: a receivable whose fine, interest or grace days differ from the
    // compared old terms keeps all three.
    if (jurosIgual) selecao += "\nand RC.TAXAJUROS = :VELHA_TAXAJUROS\nand RC.CARENCIA = :VELHA_CARENCIA";
    selecao += "\nand RC.VALOR_DEVIDO > 0";

    auto tr = NovaTransacao(FBancoDados);
    db::TIBDatabase* bd = tr->DefaultDatabase();
    // Declared outside the try so that the handler can hide it before showing the message.
    std::optional<TIndicadorProgresso> progresso;
    try {
        db::TTransactionGuard guarda(*tr);
        // The numbers are read in full first: this gives the progress bar its total, and the
        // select is finished before its rows are updated.
        std::vector<std::string> docs;
        {
            db::TIBSQL q(bd, tr.get());
            q.SQL().SetText(selecao);
            q.ParamByName("CLASSE")->SetAsInteger(a.Classe);
            if (multaIgual) q.ParamByName("VELHA_TAXAMULTA")->SetAsFloat(a.Antigos.MultaAtraso);
            if (jurosIgual) {
                q.ParamByName("VELHA_TAXAJUROS")->SetAsFloat(a.Antigos.TaxaJuros);
                q.ParamByName("VELHA_CARENCIA")->SetAsInteger(a.Antigos.Carencia);
            }
            for (q.ExecQuery(); !q.Eof(); q.Next()) docs.push_back(q.Fields(0)->AsString());
        }
        progresso.emplace("Atualizando contas a receber...", static_cast<int>(docs.size()), false);
        db::TIBSQL u(bd, tr.get());
        u.SQL().SetText(sql);
        int n = 0;
        for (const std::string& doc : docs) {
            // A parameter may be set only if it is in the statement; with tiers the case
            // expression takes its place and params holds the values.
            if (a.TipoMulta == 0) u.ParamByName("NOVA_TAXAMULTA")->SetAsFloat(a.Multa);
            if (a.TipoJuros == 0) u.ParamByName("NOVA_TAXAJUROS")->SetAsFloat(a.Juros);
            for (const auto& [nome, valor] : params) u.ParamByName(nome)->SetAsCurrency(valor);
            u.ParamByName("NOVA_CARENCIA")->SetAsInteger(a.Carencia);
            u.ParamByName("NUMDOC")->SetAsString(doc);
            u.ExecQuery();
            progresso->SetProgresso(++n);
        }
        // One commit after the last document, so the receivables change together or not at all.
        guarda.Commit();
    } catch (const std::exception& e) {
        if (progresso) progresso->Ocultar();
        // The error ends here as a message: the class is already saved and stays saved even if its
        // receivables could not be updated.
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
}

namespace {

// Returns the pointer itself by reference, so that the two functions below can both read and
// replace it.
TDMClassesCliente*& classesCompartilhado() {
    static TDMClassesCliente* m = nullptr;
    return m;
}

}  // namespace

TDMClassesCliente& DMClassesCliente() {
    // Created without an owner on first use, so nothing but LiberarDMClassesCliente below frees
    // it.
    if (!classesCompartilhado()) classesCompartilhado() = ui::New<TDMClassesCliente>(nullptr);
    return *classesCompartilhado();
}

void LiberarDMClassesCliente() {
    if (classesCompartilhado()) ui::Free(classesCompartilhado());
    // Back to null, so that the next DMClassesCliente call creates a new module. References
    // obtained before this point must no longer be used.
    classesCompartilhado() = nullptr;
}

}  // namespace quarv
