/*
 * Keeps the monthly assessment of PIS or COFINS: one master row per month and tax, with credits,
 * contributions and revenue without contribution below it. Amounts climb by difference: a posted
 * adjustment or base detail changes its credit or contribution row, and posting that row changes
 * the month's totals, whose OnChange formulas run on to VALOR_RECOLHER. Handlers therefore
 * remember what a row last contributed, take that off, add the new value and only then remember
 * again. FRemovendo and FRecalculando are shared flags that silence parts of this chain. The rest
 * fills code lists and fetches the revenue code table, with FImposto choosing the tax throughout.
 */
#include "business/tax/ApuracaoPisCofinsDados.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "common/BinarioDados.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/net/Http.h"
#include "platform/net/TabelasSped.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TField;
using db::TFieldType;
using rtl::Currency;

namespace {

// Money columns of the master row. The constructor adds them to the columns written to the table,
// and TabelaPrincipalNewRecord sets each to zero, so a name put here must also be a field of
// TabelaPrincipal.
const char* const camposValores[] = {
    "VALOR_BRUTO_CONTRIB_NCUM", "VALOR_CRED_UTILIZADO", "VALOR_CRED_ANTERIOR", "VALOR_LIQ_CONTRIB_NCUM",
    "VALOR_RETIDO_NCUM",        "VALOR_DEDUCOES_NCUM",  "VALOR_RECOLHER_NCUM", "VALOR_BRUTO_CONTRIB_CUM",
    "VALOR_RETIDO_CUM",         "VALOR_DEDUCOES_CUM",   "VALOR_RECOLHER_CUM",  "VALOR_RECOLHER"};

// Null counts as zero, so the formulas below can add and subtract fields that were not filled in
// yet.
Currency Moeda(db::TDataSet& d, const char* campo) {
    TField* f = d.FieldByName(campo);
    return f->IsNull() ? Currency() : f->AsCurrency();
}
// The same null rule for rates and quantities, which enter the multiplications as double rather
// than as Currency.
double Numero(db::TDataSet& d, const char* campo) {
    TField* f = d.FieldByName(campo);
    return f->IsNull() ? 0.0 : f->AsFloat();
}
// Base × rate / 100 to the cent, halves away from zero.
Currency Aplicar(Currency base, double aliquota) {
    // For example, 1234.56 at a rate of 1.65 gives 20.37024, kept as 20.37. The rate is a
    // percentage, so 1.65 means 1.65%, not a factor.
    return rtl::RoundCurrHalfUp(Currency::FromDoubleHalfUp(base.ToDouble() * aliquota / 100.0), 2);
}
bool Editando(db::TDataSet& d) { return db::InEditModes(d.State()); }
// Sets a value the formulas compute (the field's own formula runs after it).
void Definir(db::TDataSet& d, const char* campo, Currency v) {
    // Outside edit or insert the call does nothing, so a formula fired while the dataset is only
    // browsed leaves the row as it was read.
    if (Editando(d)) d.FieldByName(campo)->SetAsCurrency(v);
}

// Money fields carry two decimals, the same scale to which Aplicar rounds.
TField* Dinheiro(db::TDataSet& d, const char* nome, const char* rotulo) {
    TField* f = AdicionarCampo(d, nome, TFieldType::ftBCD, 2, rotulo);
    f->DisplayFormat = ",0.00";
    return f;
}
// Rates are kept with four decimals, while the mask shows at most two: 0.6512 is displayed as
// 0.65. Compare rates by the field's value and not by its text, since the rate is part of the key
// of several detail rows.
TField* Aliquota(db::TDataSet& d, const char* nome, const char* rotulo) {
    TField* f = AdicionarCampo(d, nome, TFieldType::ftBCD, 4, rotulo);
    f->DisplayFormat = "##0.##%";
    return f;
}

// Common set-up of a detail dataset. With cached updates its posted rows stay in memory until they
// are applied, which is why closing such a dataset at the wrong moment loses work.
void Detalhe(db::TIBDataSet& d, const char* nome, db::TIBTransaction& tr) {
    d.Name = nome;
    d.SetTransaction(&tr);
    d.SetCachedUpdates(true);
}

}  // namespace

// Fields, SQL and formulas are all built in code. Each block adds its fields first, because the
// handlers are attached through FieldByName and need the field to exist.
TDMApuracaoPisCofins::TDMApuracaoPisCofins(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMApuracaoPisCofins");
    // The two lookup tables differ only in name and code width. They get their database and
    // transaction later, in AoAlterarBancoDados.
    for (auto [q, nome, tabela, tamanho] :
         {std::tuple{&qryTiposCredito, "qryTiposCredito", "TIPO_CREDITO_PIS_COFINS", 3},
          std::tuple{&qryContribuicaoSocial, "qryContribuicaoSocial", "TIPO_CONTRIBUICAO_SOCIAL", 2}}) {
        q->Name = nome;
        AdicionarCampo(*q, "CODIGO", TFieldType::ftFixedChar, tamanho, "Código");
        AdicionarCampo(*q, "DESCRICAO", TFieldType::ftString, 130, "Descrição");
        // The coalesce matters: in SQL, joining a text with null gives null, so a code without
        // description would otherwise show nothing, not even the code.
        q->SelectSQL().SetText(std::string("select CODIGO, trim(CODIGO) || ' - ' || coalesce(DESCRICAO, '') DESCRICAO from ") +
                               tabela + " order by CODIGO");
    }
    db::TIBDataSet& m = TabelaPrincipal;
    AdicionarCampo(m, "ID", TFieldType::ftInteger, 0, "ID", 1, true);
    AdicionarCampo(m, "DATA_INICIAL", TFieldType::ftDate, 0, "Data inicial", 0, true);
    AdicionarCampo(m, "DATA_FINAL", TFieldType::ftDate, 0, "Data final", 0, true);
    AdicionarCampo(m, "IMPOSTO", TFieldType::ftInteger, 0, "Imposto");
    // MES and ANO are not columns of the table. The query extracts them from DATA_INICIAL, and in
    // the other direction the validation below turns them into DATA_INICIAL and DATA_FINAL.
    TField* mes = AdicionarCampo(m, "MES", TFieldType::ftInteger, 0, "Mês de referência");
    TField* ano = AdicionarCampo(m, "ANO", TFieldType::ftInteger, 0, "Ano de referência");
    Dinheiro(m, "VALOR_BRUTO_CONTRIB_NCUM", "Valor da Contribuição (Não-Cumulativa)");
    Dinheiro(m, "VALOR_CRED_UTILIZADO", "Valor do Crédito Descontado (Não-Cumulativa)");
    Dinheiro(m, "VALOR_CRED_ANTERIOR", "Valor do Crédito Descontado de Período Anterior (Não-Cumulativa)");
    Dinheiro(m, "VALOR_LIQ_CONTRIB_NCUM", "Valor Total da Contribuição Devida (Não-Cumulativa)");
    Dinheiro(m, "VALOR_RETIDO_NCUM", "Valor Retido na Fonte deduzido no período (Nâo-Cumulativa)");
    Dinheiro(m, "VALOR_DEDUCOES_NCUM", "Outras deduções (Não-Cumulativa)");
    Dinheiro(m, "VALOR_RECOLHER_NCUM", "Valor a Recolher (Nâo-Cumulativa)");
    Dinheiro(m, "VALOR_BRUTO_CONTRIB_CUM", "Valor Total da Contribuição (Cumulativa)");
    Dinheiro(m, "VALOR_RETIDO_CUM", "Valor Retido na Fonte deduzido no período (Cumulativa)");
    Dinheiro(m, "VALOR_DEDUCOES_CUM", "Outras Deduções (Cumulativa)");
    Dinheiro(m, "VALOR_RECOLHER_CUM", "Valor a Recolher (Cumulativa)");
    Dinheiro(m, "VALOR_RECOLHER", "Valor a Recolher");
    // The columns written leave out MES and ANO, which exist only in the select. ID alone
    // identifies the row for update and delete.
    std::vector<std::string> colunas = {"ID", "DATA_INICIAL", "DATA_FINAL", "IMPOSTO"};
    for (const char* c : camposValores) colunas.push_back(c);
    DefinirSQLAtualizacao(m, "APURACAO_PIS_COFINS", colunas, {"ID"});
    m.GeneratorField.Generator = "GEN_APURACAO_PIS_COFINS_ID";
    m.GeneratorField.Field = "ID";
    // The ID is drawn when the record is created and not when it is saved, because detail rows
    // copy it from the master as soon as they are added.
    m.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;

    // The month: its dates, and no second assessment of it.
    auto mesAno = [this](TField& campo) {
        db::TDataSet& t = TabelaPrincipal;
        // The handler serves both fields: the one being validated is read from campo, which
        // carries the new value, and the other from the dataset.
        TField* outro = t.FieldByName(campo.FieldName() == "MES" ? "ANO" : "MES");
        // With only one half of the month known there is nothing to check yet; the work is done
        // when the second one is filled in.
        if (campo.IsNull() || outro->IsNull()) return;
        const int mes_ = campo.FieldName() == "MES" ? campo.AsInteger() : outro->AsInteger();
        const int ano_ = campo.FieldName() == "ANO" ? campo.AsInteger() : outro->AsInteger();
        rtl::TDateTime inicio = 0;
        if (mes_ < 1 || mes_ > 12 || !rtl::TryEncodeDate(ano_, mes_, 1, inicio))
            throw rtl::Exception(rtl::Format("Mês '%d/%d' inválido", {mes_, ano_}));
        // Month and year are joined without padding, as in TabelaPrincipalAfterScroll and
        // AposGravar: February 2024 is "22024" in all three. A different format in one of them
        // would break the comparison with FMesAno.
        const std::string texto = std::to_string(mes_) + std::to_string(ano_);
        const TField* di = t.FieldByName("DATA_INICIAL");
        // The earlier start date is kept, null included, so that a refused month can put it back.
        const rtl::Variant antes = di->IsNull() ? rtl::Variant() : rtl::Variant(di->AsDateTime());
        // The duplicate search receives only field names, so DATA_INICIAL has to hold the new
        // month before it runs.
        t.FieldByName("DATA_INICIAL")->SetAsDateTime(inicio);
        // EndOfTheMonth falls at the last instant of the month, and floor drops the time: for
        // 2/2024 the field gets 29/02/2024 at midnight.
        t.FieldByName("DATA_FINAL")->SetAsDateTime(std::floor(rtl::EndOfTheMonth(inicio)));
        // The search is skipped for the month the record already had when loaded or last saved;
        // otherwise the record would find itself and be refused as a duplicate.
        if (texto != FMesAno && !RegistroNaoExiste({"DATA_INICIAL", "IMPOSTO"}, true)) {
            if (antes.IsNull()) t.FieldByName("DATA_INICIAL")->Clear();
            else t.FieldByName("DATA_INICIAL")->SetAsDateTime(antes.AsDateTime());
            throw rtl::Exception(rtl::Format("%s '%s' já está cadastrada",
                                             {"Apuração d" + NomeImposto() + " para o mês",
                                              std::to_string(mes_) + "/" + std::to_string(ano_)}));
        }
    };
    mes->OnValidate = mesAno;
    ano->OnValidate = mesAno;

    // The month's totals.
    auto devido = [this](TField&) {
        db::TDataSet& t = TabelaPrincipal;
        // Credits cannot push the contribution due below zero. With 1000.00 gross, 600.00 and
        // 100.00 of credits leave 300.00; with 1200.00 of credits the result is 0.00, not -200.00.
        Currency v = Moeda(t, "VALOR_BRUTO_CONTRIB_NCUM") - Moeda(t, "VALOR_CRED_UTILIZADO") -
                     Moeda(t, "VALOR_CRED_ANTERIOR");
        Definir(t, "VALOR_LIQ_CONTRIB_NCUM", std::max(v, Currency()));
    };
    for (const char* c : {"VALOR_BRUTO_CONTRIB_NCUM", "VALOR_CRED_UTILIZADO", "VALOR_CRED_ANTERIOR"})
        m.FieldByName(c)->OnChange = devido;
    // Runs again whenever devido sets VALOR_LIQ_CONTRIB_NCUM, so the order of the chain is due,
    // then payable, then total. From 300.00 due, 50.00 withheld and 20.00 of other deductions
    // leave 230.00.
    auto recolherNC = [this](TField&) {
        db::TDataSet& t = TabelaPrincipal;
        Definir(t, "VALOR_RECOLHER_NCUM",
                Moeda(t, "VALOR_LIQ_CONTRIB_NCUM") - Moeda(t, "VALOR_RETIDO_NCUM") - Moeda(t, "VALOR_DEDUCOES_NCUM"));
    };
    for (const char* c : {"VALOR_LIQ_CONTRIB_NCUM", "VALOR_RETIDO_NCUM", "VALOR_DEDUCOES_NCUM"})
        m.FieldByName(c)->OnChange = recolherNC;
    // The cumulative side has no credits, so its gross value goes straight to the payable amount,
    // less withholdings and deductions.
    auto recolherCum = [this](TField&) {
        db::TDataSet& t = TabelaPrincipal;
        Definir(t, "VALOR_RECOLHER_CUM",
                Moeda(t, "VALOR_BRUTO_CONTRIB_CUM") - Moeda(t, "VALOR_RETIDO_CUM") - Moeda(t, "VALOR_DEDUCOES_CUM"));
    };
    for (const char* c : {"VALOR_BRUTO_CONTRIB_CUM", "VALOR_RETIDO_CUM", "VALOR_DEDUCOES_CUM"})
        m.FieldByName(c)->OnChange = recolherCum;
    // Last link of the chain: it depends only on the two payable amounts, so a change to any field
    // above reaches it through them. 230.00 and 70.00 give 300.00.
    auto recolher = [this](TField&) {
        db::TDataSet& t = TabelaPrincipal;
        Definir(t, "VALOR_RECOLHER", Moeda(t, "VALOR_RECOLHER_NCUM") + Moeda(t, "VALOR_RECOLHER_CUM"));
    };
    for (const char* c : {"VALOR_RECOLHER_NCUM", "VALOR_RECOLHER_CUM"}) m.FieldByName(c)->OnChange = recolher;

    // Credits.
    db::TIBDataSet& c = TabelaDetalhe;
    AdicionarCampo(c, "ID", TFieldType::ftInteger, 0, "ID", 0, true);
    AdicionarCampo(c, "TIPO_CREDITO", TFieldType::ftFixedChar, 3, "Tipo", 1, true);
    TField* origem = AdicionarCampo(c, "ORIGEM_CREDITO", TFieldType::ftInteger, 0, "Origem");
    origem->OnGetText = [](TField& f, std::string& t, bool) {
        t = f.IsNull() ? std::string() : f.AsInteger() == 0 ? "0 - Operações próprias"
                       : f.AsInteger() == 1 ? "1 - Eventos de incorporação, cisão ou fusão" : std::string();
    };
    Dinheiro(c, "BASE_CALCULO", "Base de cálculo");
    Aliquota(c, "ALIQUOTA", "Alíquota");
    Dinheiro(c, "VALOR_CREDITO", "Crédito");
    Dinheiro(c, "VALOR_AJ_ACRESCIMO", "Acréscimos");
    Dinheiro(c, "VALOR_AJ_REDUCAO", "Reduções");
    Dinheiro(c, "VALOR_CRED_DIFERIDO", "Diferido");
    Dinheiro(c, "VALOR_CRED_DISPONIVEL", "Disponível");
    Dinheiro(c, "VALOR_CRED_UTILIZADO", "Utilizado");
    Dinheiro(c, "SALDO_FINAL", "Créditos a Utilizar");
    // VALOR_CRED_DISPONIVEL and SALDO_FINAL are read here but are not among the columns written
    // below. While a row is edited the formulas fill them.
    c.SelectSQL().SetText(
        "select ID, TIPO_CREDITO, ORIGEM_CREDITO, BASE_CALCULO, ALIQUOTA, VALOR_CREDITO, VALOR_AJ_ACRESCIMO, "
        "VALOR_AJ_REDUCAO, VALOR_CRED_DIFERIDO, VALOR_CRED_DISPONIVEL, VALOR_CRED_UTILIZADO, SALDO_FINAL from "
        "APURACAO_PIS_COFINS_CREDITOS where ID = :ID order by TIPO_CREDITO, ALIQUOTA");
    // A credit type is one row per rate (M100, M500 per rate).
    DefinirSQLAtualizacao(c, "APURACAO_PIS_COFINS_CREDITOS",
                          {"ID", "TIPO_CREDITO", "ORIGEM_CREDITO", "BASE_CALCULO", "ALIQUOTA", "VALOR_CREDITO",
                           "VALOR_AJ_ACRESCIMO", "VALOR_AJ_REDUCAO", "VALOR_CRED_DIFERIDO", "VALOR_CRED_UTILIZADO"},
                          {"ID", "TIPO_CREDITO", "ALIQUOTA"});
    // First of three chained formulas of a credit row: base and rate give the credit, the credit
    // gives the available amount, and that gives the balance. A base of 10000.00 at 7.60 yields
    // 760.00.
    auto valorCredito = [this](TField&) {
        db::TDataSet& d = TabelaDetalhe;
        Definir(d, "VALOR_CREDITO", Aplicar(Moeda(d, "BASE_CALCULO"), Numero(d, "ALIQUOTA")));
    };
    for (const char* n : {"BASE_CALCULO", "ALIQUOTA"}) c.FieldByName(n)->OnChange = valorCredito;
    // 760.00 of credit, plus 40.00 of increases, less 10.00 of reductions and 90.00 deferred,
    // makes 700.00 available.
    auto disponivel = [this](TField&) {
        db::TDataSet& d = TabelaDetalhe;
        Definir(d, "VALOR_CRED_DISPONIVEL", Moeda(d, "VALOR_CREDITO") + Moeda(d, "VALOR_AJ_ACRESCIMO") -
                                                Moeda(d, "VALOR_AJ_REDUCAO") - Moeda(d, "VALOR_CRED_DIFERIDO"));
    };
    for (const char* n : {"VALOR_CREDITO", "VALOR_AJ_ACRESCIMO", "VALOR_AJ_REDUCAO", "VALOR_CRED_DIFERIDO"})
        c.FieldByName(n)->OnChange = disponivel;
    // What the month did not use: 700.00 available less 500.00 used leaves 200.00.
    auto saldo = [this](TField&) {
        db::TDataSet& d = TabelaDetalhe;
        Definir(d, "SALDO_FINAL", Moeda(d, "VALOR_CRED_DISPONIVEL") - Moeda(d, "VALOR_CRED_UTILIZADO"));
    };
    for (const char* n : {"VALOR_CRED_DISPONIVEL", "VALOR_CRED_UTILIZADO"}) c.FieldByName(n)->OnChange = saldo;
    // The month's used credit loses this row's share while the row can still be read; after the
    // delete its value would be gone.
    c.BeforeDelete = [this](db::TDataSet& d) {
        somarNaApuracao("VALOR_CRED_UTILIZADO", Moeda(d, "VALOR_CRED_UTILIZADO"), Currency());
    };

    // Must come after the credit's BeforeDelete is assigned: definirDetalhes wraps that handler in
    // the cascade that deletes the rows below, and an assignment made later would replace the
    // cascade.
    definirDetalhes();
}

// Sets up the datasets below the credits and the month, then ties them together. Sums and cascades
// are attached at the end because they capture or replace handlers that the earlier blocks assign.
void TDMApuracaoPisCofins::definirDetalhes() {
    Detalhe(dstDetCreditos, "dstDetCreditos", TRLocal);
    {
        db::TIBDataSet& d = dstDetCreditos;
        AdicionarCampo(d, "ID", TFieldType::ftInteger, 0, "ID", 0, true);
        AdicionarCampo(d, "TIPO_CREDITO", TFieldType::ftFixedChar, 3, "Tipo", 0, true);
        Aliquota(d, "ALIQUOTA", "Alíquota");
        AdicionarCampo(d, "NATUREZA_CREDITO", TFieldType::ftFixedChar, 2, "Natureza", 0, true);
        AdicionarCampo(d, "DESCRICAO_NATUREZA", TFieldType::ftString, 256, "Descrição da natureza");
        AdicionarCampo(d, "CST", TFieldType::ftFixedChar, 2, "CST", 0, true);
        Dinheiro(d, "BASE_CALCULO", "Base de cálculo");
        AdicionarCampo(d, "DESCRICAO", TFieldType::ftString, 40, "Descrição");
        // The left join keeps a row whose nature has no entry in the description table.
        // DESCRICAO_NATUREZA comes from that join and is not written back.
        d.SelectSQL().SetText(
            "select D.ID, D.TIPO_CREDITO, D.ALIQUOTA, D.NATUREZA_CREDITO, N.DESCRICAO DESCRICAO_NATUREZA, D.CST, "
            "D.BASE_CALCULO, D.DESCRICAO from APURACAO_PIS_DET_CREDITOS D left join TIPO_NATUREZA_CRED_PIS_COFINS N on "
            "N.CODIGO = D.NATUREZA_CREDITO where D.ID = :ID order by D.TIPO_CREDITO, D.ALIQUOTA, D.NATUREZA_CREDITO, "
            "D.CST");
        // A credit's base is split by nature and CST, so both belong to the key along with the
        // credit's own type and rate.
        DefinirSQLAtualizacao(d, "APURACAO_PIS_DET_CREDITOS",
                              {"ID", "TIPO_CREDITO", "ALIQUOTA", "NATUREZA_CREDITO", "CST", "BASE_CALCULO", "DESCRICAO"},
                              {"ID", "TIPO_CREDITO", "ALIQUOTA", "NATUREZA_CREDITO", "CST"});
        // The new row takes its key from the credit that is current at that moment, so the cursor
        // of TabelaDetalhe must stand on the right credit before a detail is added.
        d.OnNewRecord = [this](db::TDataSet& n) {
            n.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
            n.FieldByName("TIPO_CREDITO")->SetAsString(TabelaDetalhe.FieldByName("TIPO_CREDITO")->AsString());
            n.FieldByName("ALIQUOTA")->SetAsCurrency(Moeda(TabelaDetalhe, "ALIQUOTA"));
            n.FieldByName("BASE_CALCULO")->SetAsCurrency(Currency());
        };
    }
    // Builds both adjustment datasets, which differ in table, code column and parent. The handlers
    // keep chave as a plain pointer and pai as a reference, so callers must pass a string literal
    // and a dataset that lives as long as the module.
    auto ajustes = [this](db::TIBDataSet& d, const char* nome, const char* chave, const char* tabela,
                          db::TIBDataSet& pai) {
        Detalhe(d, nome, TRLocal);
        AdicionarCampo(d, "ID", TFieldType::ftInteger, 0, "ID", 0, true);
        // The column width follows the code it holds: three characters for a credit type, two for
        // a contribution code.
        AdicionarCampo(d, chave, TFieldType::ftFixedChar, std::string(chave) == "TIPO_CREDITO" ? 3 : 2, "Código", 0,
                       true);
        Aliquota(d, "ALIQUOTA", "Alíquota");
        AdicionarCampo(d, "ITEM", TFieldType::ftInteger, 0, "Item", 0, true);
        TField* tipo = AdicionarCampo(d, "TIPO_AJUSTE", TFieldType::ftInteger, 0, "Tipo");
        tipo->OnGetText = [](TField& f, std::string& t, bool) {
            t = f.IsNull() ? std::string() : f.AsInteger() == 0 ? "0 - Redução"
                           : f.AsInteger() == 1 ? "1 - Acréscimo" : std::string();
        };
        Dinheiro(d, "VALOR_AJUSTE", "Valor");
        AdicionarCampo(d, "COD_AJUSTE", TFieldType::ftFixedChar, 3, "Código do ajuste");
        AdicionarCampo(d, "NUMERO_DOC", TFieldType::ftString, 20, "Nº do documento");
        AdicionarCampo(d, "DESCRICAO", TFieldType::ftString, 120, "Descrição");
        AdicionarCampo(d, "DATA_REFERENCIA", TFieldType::ftDate, 0, "Data de referência");
        d.SelectSQL().SetText(std::string("select ID, ") + chave +
                              ", ALIQUOTA, ITEM, TIPO_AJUSTE, VALOR_AJUSTE, COD_AJUSTE, NUMERO_DOC, DESCRICAO, "
                              "DATA_REFERENCIA from " + tabela + " where ID = :ID order by ID, " + chave +
                              ", ALIQUOTA, ITEM");
        // The rate is not in the key, so ITEM is what tells apart the adjustments of one code at
        // different rates. This relies on the item numbers not repeating within the month.
        DefinirSQLAtualizacao(d, tabela,
                              {"ID", chave, "ALIQUOTA", "ITEM", "TIPO_AJUSTE", "VALOR_AJUSTE", "COD_AJUSTE",
                               "NUMERO_DOC", "DESCRICAO", "DATA_REFERENCIA"},
                              {"ID", chave, "ITEM"});
        d.OnNewRecord = [this, &pai, chave](db::TDataSet& n) {
            n.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
            n.FieldByName(chave)->SetAsString(pai.FieldByName(chave)->AsString());
            n.FieldByName("ALIQUOTA")->SetAsCurrency(Moeda(pai, "ALIQUOTA"));
            // One counter numbers the items of both adjustment datasets. abrirDetalhes starts it
            // at the highest number in use, so after items 1 and 4 for credits and 2 for
            // contributions the next one is 5.
            n.FieldByName("ITEM")->SetAsInteger(++FUltimoItem);
            // A new adjustment starts as a reduction of zero, which changes nothing in the parent
            // until a value is posted.
            n.FieldByName("TIPO_AJUSTE")->SetAsInteger(0);
            n.FieldByName("VALOR_AJUSTE")->SetAsCurrency(Currency());
        };
    };
    ajustes(dstAjustesCreditos, "dstAjustesCreditos", "TIPO_CREDITO", "AJUSTES_PIS_CRED", TabelaDetalhe);
    // The parent dstDetDebitos gets its fields only further down. That order works because the
    // parent is read when a row is created, not here.
    ajustes(dstAjustesDebitos, "dstAjustesDebitos", "COD_CONTRIB_SOCIAL", "AJUSTES_PIS_DEB", dstDetDebitos);

    Detalhe(dstDetDebitos, "dstDetDebitos", TRLocal);
    {
        db::TIBDataSet& d = dstDetDebitos;
        AdicionarCampo(d, "ID", TFieldType::ftInteger, 0, "ID", 0, true);
        AdicionarCampo(d, "COD_CONTRIB_SOCIAL", TFieldType::ftFixedChar, 2, "Código", 0, true);
        AdicionarCampo(d, "COD_RECEITA", TFieldType::ftString, 10, "Código da receita");
        Dinheiro(d, "VALOR_TOTAL", "Valor da Receita Bruta");
        Dinheiro(d, "BASE_CALCULO", "Base de cálculo");
        Aliquota(d, "ALIQUOTA", "Alíquota");
        // Codes 03 and 53: the base in units and ALIQUOTA in reais per unit.
        AdicionarCampo(d, "BASE_CALCULO_QUANT", TFieldType::ftBCD, 3, "Base em quantidade")->DisplayFormat =
            ",0.000";
        Dinheiro(d, "VALOR_BRUTO_CONTRIB", "Valor total bruto");
        Dinheiro(d, "VALOR_AJ_ACRESCIMO", "Acréscimo");
        Dinheiro(d, "VALOR_AJ_REDUCAO", "Redução");
        Dinheiro(d, "VALOR_DIFERIDO", "Valor diferido R$");
        Dinheiro(d, "VALOR_DIFERIDO_ANTERIOR", "Valor diferido em período anterior");
        Dinheiro(d, "VALOR_LIQ_CONTRIB", "Valor total líquido");
        // VALOR_LIQ_CONTRIB is selected but not written, like the derived amounts of the credits;
        // liquido computes it during editing.
        d.SelectSQL().SetText(
            "select ID, COD_CONTRIB_SOCIAL, COD_RECEITA, VALOR_TOTAL, BASE_CALCULO, ALIQUOTA, BASE_CALCULO_QUANT, "
            "VALOR_BRUTO_CONTRIB, VALOR_AJ_ACRESCIMO, VALOR_AJ_REDUCAO, VALOR_DIFERIDO, VALOR_DIFERIDO_ANTERIOR, "
            "VALOR_LIQ_CONTRIB from APURACAO_PIS_DET_DEBITOS where ID = :ID order by COD_CONTRIB_SOCIAL, ALIQUOTA");
        // A social contribution code is one row per rate (M210, M610 per rate).
        DefinirSQLAtualizacao(d, "APURACAO_PIS_DET_DEBITOS",
                              {"ID", "COD_CONTRIB_SOCIAL", "COD_RECEITA", "VALOR_TOTAL", "BASE_CALCULO", "ALIQUOTA",
                               "BASE_CALCULO_QUANT", "VALOR_BRUTO_CONTRIB", "VALOR_AJ_ACRESCIMO", "VALOR_AJ_REDUCAO",
                               "VALOR_DIFERIDO", "VALOR_DIFERIDO_ANTERIOR"},
                              {"ID", "COD_CONTRIB_SOCIAL", "ALIQUOTA"});
        // The code decides the formula, so COD_CONTRIB_SOCIAL is one of the fields that trigger
        // it: switching between a percentage code and a per-unit code recalculates the gross value
        // at once from the other base.
        auto bruto = [this](TField&) {
            db::TDataSet& t = dstDetDebitos;
            if (CodigoContribuicaoPorUnidade(t.FieldByName("COD_CONTRIB_SOCIAL")->AsString()))
                Definir(t, "VALOR_BRUTO_CONTRIB",
                        ContribuicaoPorUnidade(Numero(t, "BASE_CALCULO_QUANT"), Numero(t, "ALIQUOTA")));
            else Definir(t, "VALOR_BRUTO_CONTRIB", Aplicar(Moeda(t, "BASE_CALCULO"), Numero(t, "ALIQUOTA")));
        };
        for (const char* n : {"COD_CONTRIB_SOCIAL", "BASE_CALCULO", "ALIQUOTA", "BASE_CALCULO_QUANT"})
            d.FieldByName(n)->OnChange = bruto;
        // Deferral moves value between months: what is deferred now leaves the net value, and what
        // was deferred before comes in. 1000.00 + 50.00 - 30.00 - 200.00 + 80.00 gives 900.00.
        auto liquido = [this](TField&) {
            db::TDataSet& t = dstDetDebitos;
            Definir(t, "VALOR_LIQ_CONTRIB", Moeda(t, "VALOR_BRUTO_CONTRIB") + Moeda(t, "VALOR_AJ_ACRESCIMO") -
                                                Moeda(t, "VALOR_AJ_REDUCAO") - Moeda(t, "VALOR_DIFERIDO") +
                                                Moeda(t, "VALOR_DIFERIDO_ANTERIOR"));
        };
        for (const char* n : {"VALOR_BRUTO_CONTRIB", "VALOR_AJ_ACRESCIMO", "VALOR_AJ_REDUCAO", "VALOR_DIFERIDO",
                              "VALOR_DIFERIDO_ANTERIOR"})
            d.FieldByName(n)->OnChange = liquido;
        d.OnNewRecord = [this](db::TDataSet& n) {
            n.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
            for (const char* v : {"VALOR_TOTAL", "BASE_CALCULO", "ALIQUOTA", "VALOR_BRUTO_CONTRIB", "VALOR_AJ_ACRESCIMO",
                                  "VALOR_AJ_REDUCAO", "VALOR_DIFERIDO", "VALOR_DIFERIDO_ANTERIOR", "VALOR_LIQ_CONTRIB"})
                n.FieldByName(v)->SetAsCurrency(Currency());
            // Nothing of a new row is in the month's totals yet. If the values of the row visited
            // before stayed remembered, the first post would subtract them and move that row's
            // children to the new key.
            FCodigoDebito.clear();
            FDebitoLiquido = Currency();
        };
        // Every move of the cursor records the row's code, rate and net value as they stand before
        // editing, which is what AfterPost needs to undo.
        d.AfterScroll = [this](db::TDataSet&) { lembrarDebito(); };
        d.AfterPost = [this](db::TDataSet& t) {
            auto campo = [this](const std::string& cod) { return campoTotalDoCodigo(cod); };
            // The old value leaves the total of the old code and the new value enters the total of
            // the new code, since a change of code can change the total concerned. If both codes
            // share a total of 1000.00, a row going from 300.00 to 350.00 makes it 1050.00. A code
            // without a total field is skipped.
            if (const char* antes = campo(FCodigoDebito)) somarNaApuracao(antes, FDebitoLiquido, Currency());
            if (const char* depois = campo(rtl::Trim(t.FieldByName("COD_CONTRIB_SOCIAL")->AsString())))
                somarNaApuracao(depois, Currency(), Moeda(t, "VALOR_LIQ_CONTRIB"));
            // The children follow the row while FCodigoDebito and FAliquotaDebito still hold the
            // old key; lembrarDebito overwrites them, so it has to come last.
            seguirChave({&dstCooperativas, &dstAjustesDebitos}, "COD_CONTRIB_SOCIAL", FCodigoDebito, FAliquotaDebito, t);
            lembrarDebito();
        };
        // Assigned before cascata is called for this dataset, which keeps this handler and runs it
        // ahead of the deletion of the children.
        d.BeforeDelete = [this](db::TDataSet& t) {
            if (const char* c = campoTotalDoCodigo(t.FieldByName("COD_CONTRIB_SOCIAL")->AsString()))
                somarNaApuracao(c, Moeda(t, "VALOR_LIQ_CONTRIB"), Currency());
        };
    }

    Detalhe(dstCooperativas, "dstCooperativas", TRLocal);
    {
        db::TIBDataSet& d = dstCooperativas;
        AdicionarCampo(d, "ID", TFieldType::ftInteger, 0, "ID", 0, true);
        AdicionarCampo(d, "COD_CONTRIB_SOCIAL", TFieldType::ftFixedChar, 2, "Código", 0, true);
        Aliquota(d, "ALIQUOTA", "Alíquota");
        TField* tipo = AdicionarCampo(d, "TIPO_COOPERATIVA", TFieldType::ftFixedChar, 2, "Tipo de cooperativa", 0, true);
        tipo->OnGetText = [](TField& f, std::string& t, bool) {
            static const char* const tipos[] = {"01 - Cooperativa de Produção Agropecuária", "02 - Cooperativa de Consumo",
                                                "03 - Cooperativa de Crédito", "04 - Cooperativa de Eletrificação Rural",
                                                "05 - Cooperativa de Transporte Rodoviário de Cargas",
                                                "06 - Cooperativa de Médicos", "99 - Outras"};
            // The text is found by its first two characters, so each entry must begin with its
            // code. A code outside the list shows as blank.
            t.clear();
            for (const char* x : tipos)
                if (f.AsString() == std::string(x, 2)) t = x;
        };
        Dinheiro(d, "BASE_CALCULO_ANTES_EXC", "Base de Cálculo Bruta");
        Dinheiro(d, "VALOR_EXCLUSAO_GERAL", "Exclusão geral");
        Dinheiro(d, "VALOR_EXCLUSAO_ESP_COOP", "Exclusão específica");
        Dinheiro(d, "BASE_CALCULO", "Base de cálculo");
        d.SelectSQL().SetText(
            "select ID, COD_CONTRIB_SOCIAL, ALIQUOTA, TIPO_COOPERATIVA, BASE_CALCULO_ANTES_EXC, VALOR_EXCLUSAO_GERAL, "
            "VALOR_EXCLUSAO_ESP_COOP, BASE_CALCULO from APURACAO_PIS_SOC_COOP where ID = :ID order by "
            "COD_CONTRIB_SOCIAL, ALIQUOTA, TIPO_COOPERATIVA");
        DefinirSQLAtualizacao(d, "APURACAO_PIS_SOC_COOP",
                              {"ID", "COD_CONTRIB_SOCIAL", "ALIQUOTA", "TIPO_COOPERATIVA", "BASE_CALCULO_ANTES_EXC",
                               "VALOR_EXCLUSAO_GERAL", "VALOR_EXCLUSAO_ESP_COOP"},
                              {"ID", "COD_CONTRIB_SOCIAL", "ALIQUOTA", "TIPO_COOPERATIVA"});
        // 5000.00 gross, less 300.00 and 200.00 of exclusions, gives a base of 4500.00. This
        // dataset is not given to somarNoPai, so the result is not added to the base of the
        // contribution row.
        auto base = [this](TField&) {
            db::TDataSet& t = dstCooperativas;
            Definir(t, "BASE_CALCULO", Moeda(t, "BASE_CALCULO_ANTES_EXC") - Moeda(t, "VALOR_EXCLUSAO_GERAL") -
                                           Moeda(t, "VALOR_EXCLUSAO_ESP_COOP"));
        };
        for (const char* n : {"BASE_CALCULO_ANTES_EXC", "VALOR_EXCLUSAO_GERAL", "VALOR_EXCLUSAO_ESP_COOP"})
            d.FieldByName(n)->OnChange = base;
        // Code and rate come from the current contribution row. Together they tie the two, and
        // both the cascade and seguirChave look for the children by them.
        d.OnNewRecord = [this](db::TDataSet& n) {
            n.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
            n.FieldByName("COD_CONTRIB_SOCIAL")->SetAsString(dstDetDebitos.FieldByName("COD_CONTRIB_SOCIAL")->AsString());
            n.FieldByName("ALIQUOTA")->SetAsCurrency(Moeda(dstDetDebitos, "ALIQUOTA"));
            for (const char* v : {"BASE_CALCULO_ANTES_EXC", "VALOR_EXCLUSAO_GERAL", "VALOR_EXCLUSAO_ESP_COOP"})
                n.FieldByName(v)->SetAsCurrency(Currency());
        };
    }

    // One builder for two levels: the total per CST and, with detalhe set, its split by nature of
    // revenue, which adds NATUREZA_RECEITA to the fields and to the key.
    auto isentas = [this](db::TIBDataSet& d, const char* nome, bool detalhe) {
        Detalhe(d, nome, TRLocal);
        AdicionarCampo(d, "ID", TFieldType::ftInteger, 0, "ID", 0, true);
        AdicionarCampo(d, "CST", TFieldType::ftFixedChar, 2, "CST", 0, true);
        if (detalhe) {
            AdicionarCampo(d, "NATUREZA_RECEITA", TFieldType::ftFixedChar, 3, "Natureza", 0, true);
            AdicionarCampo(d, "DESCRICAO_NATUREZA", TFieldType::ftString, 256, "Descrição da natureza");
        }
        Dinheiro(d, "VALOR_RECEITA_BRUTA", "Receita bruta R$");
        AdicionarCampo(d, "COD_CONTA", TFieldType::ftString, 30, "Cód. conta analítica");
        AdicionarCampo(d, "DESCRICAO_COMPLEMENTAR", TFieldType::ftString, 120, "Descrição complementar");
        if (detalhe) {
            d.SelectSQL().SetText(
                "select D.ID, D.CST, D.NATUREZA_RECEITA, N.DESCRICAO DESCRICAO_NATUREZA, D.VALOR_RECEITA_BRUTA, "
                "D.COD_CONTA, D.DESCRICAO_COMPLEMENTAR from APURACAO_PIS_DET_ISENTAS D left join "
                "TIPO_NATUREZA_RECEITA_PIS_COF N on (N.CST = D.CST and N.CODIGO = D.NATUREZA_RECEITA) where D.ID = :ID "
                "order by D.CST, D.NATUREZA_RECEITA");
            DefinirSQLAtualizacao(d, "APURACAO_PIS_DET_ISENTAS",
                                  {"ID", "CST", "NATUREZA_RECEITA", "VALOR_RECEITA_BRUTA", "COD_CONTA",
                                   "DESCRICAO_COMPLEMENTAR"},
                                  {"ID", "CST", "NATUREZA_RECEITA"});
        } else {
            d.SelectSQL().SetText("select ID, CST, VALOR_RECEITA_BRUTA, COD_CONTA, DESCRICAO_COMPLEMENTAR from "
                                  "APURACAO_PIS_ISENTAS where ID = :ID order by CST");
            DefinirSQLAtualizacao(d, "APURACAO_PIS_ISENTAS",
                                  {"ID", "CST", "VALOR_RECEITA_BRUTA", "COD_CONTA", "DESCRICAO_COMPLEMENTAR"},
                                  {"ID", "CST"});
        }
        d.OnNewRecord = [this, detalhe](db::TDataSet& n) {
            n.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
            // Only the detail level has a parent to copy the CST from; in the upper level the CST
            // is left to be filled in.
            if (detalhe) n.FieldByName("CST")->SetAsString(dstIsentas.FieldByName("CST")->AsString());
            n.FieldByName("VALOR_RECEITA_BRUTA")->SetAsCurrency(Currency());
        };
    };
    isentas(dstIsentas, "dstIsentas", false);
    isentas(dstDetIsentas, "dstDetIsentas", true);

    // What the rows below a credit or a contribution add to it: the base
    // detail to the credit's base, each adjustment to its increase (kind 1)
    // or reduction (kind 0).
    somarNoPai(dstDetCreditos, "TIPO_CREDITO", TabelaDetalhe, [](db::TDataSet& d) {
        // The result names the parent's field and the amount to add there. Here the field is
        // fixed, while for adjustments it depends on the row.
        return std::pair<const char*, Currency>{"BASE_CALCULO", Moeda(d, "BASE_CALCULO")};
    });
    auto ajuste = [](db::TDataSet& d) {
        // A null kind is treated as a reduction, like kind 0. Any value other than 1 falls on that
        // side too.
        const bool acrescimo = !d.FieldByName("TIPO_AJUSTE")->IsNull() && d.FieldByName("TIPO_AJUSTE")->AsInteger() == 1;
        return std::pair<const char*, Currency>{acrescimo ? "VALOR_AJ_ACRESCIMO" : "VALOR_AJ_REDUCAO",
                                                Moeda(d, "VALOR_AJUSTE")};
    };
    somarNoPai(dstAjustesCreditos, "TIPO_CREDITO", TabelaDetalhe, ajuste);
    somarNoPai(dstAjustesDebitos, "COD_CONTRIB_SOCIAL", dstDetDebitos, ajuste);
    // A credit or a contribution goes with the rows below it (those of its
    // code and rate); revenue without contribution with its detail.
    auto cascata = [this](db::TIBDataSet& pai, const char* chave, bool porAliquota,
                          std::initializer_list<db::TIBDataSet*> filhos) {
        // The handler already present is kept and called first, so the parent's amounts leave the
        // month's totals before its children are deleted. Calling cascata ahead of the assignment
        // of BeforeDelete would lose the cascade.
        auto antes = pai.BeforeDelete;
        pai.BeforeDelete = [this, &pai, chave, porAliquota, filhos = std::vector<db::TIBDataSet*>(filhos),
                            antes](db::TDataSet& d) {
            if (antes) antes(d);
            const std::string valor = rtl::Trim(pai.FieldByName(chave)->AsString());
            const Currency aliquota = porAliquota ? Moeda(pai, "ALIQUOTA") : Currency();
            // With the flag on, the children's own BeforeDelete does not take their values off the
            // parent, which is about to disappear. Without it each deletion would edit and post
            // the row being deleted.
            FRemovendo = true;
            // The destructor turns the flag off even when a deletion throws; if it stayed on,
            // later posts of children would no longer reach their parents.
            struct TFim {
                bool& b;
                ~TFim() { b = false; }
            } fim{FRemovendo};
            for (db::TIBDataSet* f : filhos) {
                if (!f->Active()) continue;
                // Delete leaves the cursor on the following row, so the loop advances only when
                // the row is kept. Advancing in both cases would skip the row after each deletion.
                for (f->First(); !f->Eof();)
                    if (rtl::SameText(rtl::Trim(f->FieldByName(chave)->AsString()), valor) &&
                        (!porAliquota || Moeda(*f, "ALIQUOTA") == aliquota))
                        f->Delete();
                    else f->Next();
                f->First();
            }
        };
    };
    // The rate takes part in the match for credits and contributions: deleting credit type 101 at
    // 1.65 leaves the rows of type 101 at 7.60 in place.
    cascata(TabelaDetalhe, "TIPO_CREDITO", true, {&dstDetCreditos, &dstAjustesCreditos});
    cascata(dstDetDebitos, "COD_CONTRIB_SOCIAL", true, {&dstCooperativas, &dstAjustesDebitos});
    cascata(dstIsentas, "CST", false, {&dstDetIsentas});
}

bool TDMApuracaoPisCofins::LocalizarPorAliquota(db::TIBDataSet& D, const char* Campo, const std::string& Codigo,
                                                Currency Aliquota) {
    // A closed dataset counts as not found. When the row is found the dataset's cursor is left on
    // it, and callers edit that current row directly.
    return D.Active() && D.Locate(std::string(Campo) + ";ALIQUOTA", {rtl::Variant(rtl::Trim(Codigo)), rtl::Variant(Aliquota)});
}

void TDMApuracaoPisCofins::somarNoPai(db::TIBDataSet& Filho, const char* Chave, db::TIBDataSet& Pai,
                                      std::function<std::pair<const char*, Currency>(db::TDataSet&)> Parcela) {
    // The last known contribution of the current child row: the parent's field and the amount. It
    // is shared by the handlers below, which outlive this call, and each child dataset has its
    // own.
    auto lembrado = std::make_shared<std::pair<std::string, Currency>>();
    auto lembrar = [lembrado, Parcela](db::TDataSet& d) {
        // An empty dataset has no row to read, so nothing is remembered and the next post has
        // nothing to take off.
        if (d.IsEmpty()) *lembrado = {"", Currency()};
        else {
            auto [campo, valor] = Parcela(d);
            *lembrado = {campo, valor};
        }
    };
    // Puts the value on (sinal 1) or takes it off (-1) the parent row, the
    // one of the child's code and rate.
    auto aplicar = [this, &Pai, Chave](const std::string& chave, Currency aliquota, const std::string& campo,
                                       Currency valor, int sinal) {
        // An empty field name means there was no earlier contribution. Returning on a zero amount
        // also spares the parent a needless edit and post.
        if (campo.empty() || valor.IsZero() || !Pai.Active()) return;
        if (!LocalizarPorAliquota(Pai, Chave, chave, aliquota)) return;
        // A parent already being edited is left in that state, for its own post to come later.
        // Otherwise it is opened and posted here, and that post carries the change on to the
        // month's totals.
        const bool editava = Editando(Pai);
        if (!editava) Pai.Edit();
        TField* f = Pai.FieldByName(campo);
        f->SetAsCurrency(Moeda(Pai, campo.c_str()) + valor * sinal);
        if (!editava) Pai.Post();
    };
    Filho.AfterScroll = lembrar;
    Filho.AfterOpen = lembrar;
    // The child's own handler fills in the keys, so it is kept and run first. AfterScroll,
    // AfterPost and BeforeDelete are simply replaced, so another handler for those events must be
    // attached with this in mind.
    auto novo = Filho.OnNewRecord;
    Filho.OnNewRecord = [novo, lembrado](db::TDataSet& d) {
        if (novo) novo(d);
        *lembrado = {"", Currency()};
    };
    // While the month is recalculated the credits take their bases
    // themselves.
    const bool baseCredito = &Filho == &dstDetCreditos;
    Filho.AfterPost = [this, lembrado, lembrar, aplicar, Chave, Parcela, baseCredito](db::TDataSet& d) {
        // While a parent is deleted or changes its key the values already stand in the right
        // place, and adding them again would count them twice.
        if (FRemovendo) return;
        // The base is not added to the credit here, but the row is still remembered, so that an
        // edit made after the recalculation takes off the right amount.
        if (baseCredito && FRecalculando) return lembrar(d);
        const std::string chave = rtl::Trim(d.FieldByName(Chave)->AsString());
        const Currency aliquota = Moeda(d, "ALIQUOTA");
        // The field is remembered along with the amount because a change of kind changes both
        // sides: an adjustment of 100.00 turned from reduction to increase takes 100.00 off
        // VALOR_AJ_REDUCAO and puts 100.00 on VALOR_AJ_ACRESCIMO.
        aplicar(chave, aliquota, lembrado->first, lembrado->second, -1);
        auto [campo, valor] = Parcela(d);
        aplicar(chave, aliquota, campo, valor, 1);
        lembrar(d);
    };
    // Runs before the delete because the code, rate and amount are read from the row itself.
    Filho.BeforeDelete = [this, aplicar, Chave, Parcela, baseCredito](db::TDataSet& d) {
        if (FRemovendo || (baseCredito && FRecalculando)) return;
        auto [campo, valor] = Parcela(d);
        aplicar(rtl::Trim(d.FieldByName(Chave)->AsString()), Moeda(d, "ALIQUOTA"), campo, valor, -1);
    };
}

// Any value other than 1 becomes 0, which stands for PIS, so FImposto holds only 0 or 1. The main
// query has the number built into its text, so the choice must be made before that query is asked
// for.
void TDMApuracaoPisCofins::SetImposto(int Imposto) { FImposto = Imposto == 1 ? 1 : 0; }

// The article belongs to the result: the caller writes "Apuração d" in front and gets "Apuração do
// PIS" or "Apuração da COFINS".
std::string TDMApuracaoPisCofins::NomeImposto() const { return FImposto == 1 ? "a COFINS" : "o PIS"; }

// Only the assessments of the chosen tax are listed. Month and year are derived from DATA_INICIAL,
// so the stored date remains the single source for them.
std::string TDMApuracaoPisCofins::GetSQLPrincipal() {
    return "select A.ID, A.DATA_INICIAL, A.DATA_FINAL, A.IMPOSTO, extract(month from A.DATA_INICIAL) MES, "
           "extract(year from A.DATA_INICIAL) ANO, A.VALOR_BRUTO_CONTRIB_NCUM, A.VALOR_CRED_UTILIZADO, "
           "A.VALOR_CRED_ANTERIOR, A.VALOR_LIQ_CONTRIB_NCUM, A.VALOR_RETIDO_NCUM, A.VALOR_DEDUCOES_NCUM, "
           "A.VALOR_RECOLHER_NCUM, A.VALOR_BRUTO_CONTRIB_CUM, A.VALOR_RETIDO_CUM, A.VALOR_DEDUCOES_CUM, "
           "A.VALOR_RECOLHER_CUM, A.VALOR_RECOLHER from APURACAO_PIS_COFINS A where A.IMPOSTO = " +
           std::to_string(FImposto);
}

void TDMApuracaoPisCofins::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    for (db::TIBDataSet* d : {&dstDetCreditos, &dstAjustesCreditos, &dstDetDebitos, &dstCooperativas,
                              &dstAjustesDebitos, &dstIsentas, &dstDetIsentas, &qryTiposCredito,
                              &qryContribuicaoSocial}) {
        // Each dataset is closed before it changes database. The details stay closed until
        // abrirDetalhes opens them for a month, while the two lookups do not depend on a month and
        // are reopened here if there is a connection.
        if (d->Active()) d->Close();
        d->SetDatabase(FBancoDados);
        d->SetTransaction(&TRLocal);
    }
    if (FBancoDados && FBancoDados->Connected())
        for (db::TIBDataSet* q : {&qryTiposCredito, &qryContribuicaoSocial}) q->Open();
}

void TDMApuracaoPisCofins::GetDataSets(TADataSets& DataSets) {
    // The master comes first and each parent stands ahead of its children. The two lookup queries
    // are left out, as they hold no data of the assessment.
    DataSets = {&TabelaPrincipal, &TabelaDetalhe,   &dstDetCreditos, &dstAjustesCreditos, &dstDetDebitos,
                &dstCooperativas, &dstAjustesDebitos, &dstIsentas,   &dstDetIsentas};
}

void TDMApuracaoPisCofins::AntesGravar(bool& Cancelar) {
    // The recalculation's progress lets the window's clicks run while the
    // month is read: a save then would keep the sums read so far.
    if (FRecalculando)
        throw rtl::Exception("A apuração está sendo recalculada: aguarde o fim do recálculo para gravá-la.");
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    // The list of documents is checked only if the base class let the save go on. It is emptied
    // when another month is opened or a new one begun.
    if (Cancelar || FCreditosSemNatureza.empty()) return;
    // A credit is declared by the nature of its base (M105, M505): one the
    // recalculation found without it is no assessment the file can write.
    std::string documentos;
    for (const std::string& d : FCreditosSemNatureza) documentos += "\r" + d;
    db::TDataSet& a = TabelaPrincipal;
    throw rtl::Exception(rtl::Format(
        "A apuração %s de %s tem crédito de documentos sem a natureza da sua base, que o arquivo detalha "
        "(M105/M505):\r%s\r\rInforme a natureza do crédito desses documentos, recalcule a apuração e grave "
        "novamente.",
        {FImposto == 1 ? "da COFINS" : "do PIS",
         rtl::FormatFloat("00", a.FieldByName("MES")->AsInteger()) + "/" + a.FieldByName("ANO")->AsString(),
         documentos}));
}

// The check comes before the base class is called, so a refused cancellation leaves the record and
// its details untouched.
void TDMApuracaoPisCofins::Desistir(bool Manter) {
    if (FRecalculando)
        throw rtl::Exception("A apuração está sendo recalculada: aguarde o fim do recálculo para desistir dela.");
    TDMCadastro1xNQUARV::Desistir(Manter);
}

void TDMApuracaoPisCofins::AposGravar() {
    TDMCadastro1xNQUARV::AposGravar();
    // The saved month becomes the record's own, so validating the same month again does not report
    // it as already registered.
    FMesAno = TabelaPrincipal.FieldByName("MES")->AsString() + TabelaPrincipal.FieldByName("ANO")->AsString();
}

// Reloads all details for the master's current ID. Closing the datasets drops their pending
// changes, so this is called only when a month is opened or created.
void TDMApuracaoPisCofins::abrirDetalhes() {
    const int id = TabelaPrincipal.FieldByName("ID")->AsInteger();
    FUltimoItem = 0;
    for (db::TIBDataSet* d : {&TabelaDetalhe, &dstDetCreditos, &dstAjustesCreditos, &dstDetDebitos, &dstCooperativas,
                              &dstAjustesDebitos, &dstIsentas, &dstDetIsentas}) {
        d->Close();
        d->ParamByName("ID")->SetAsInteger(id);
        d->Open();
    }
    for (db::TIBDataSet* d : {&dstAjustesCreditos, &dstAjustesDebitos}) {
        // The highest item is sought over both adjustment datasets together, since both take their
        // numbers from FUltimoItem.
        for (d->First(); !d->Eof(); d->Next()) FUltimoItem = std::max(FUltimoItem, d->FieldByName("ITEM")->AsInteger());
        d->First();
    }
    // Both datasets now stand on a row of this month, or on none, and the remembered values must
    // match that before any edit.
    lembrarCredito();
    lembrarDebito();
}

void TDMApuracaoPisCofins::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    // An empty FMesAno matches no month, so the validation of a new record searches for a
    // duplicate.
    FMesAno.clear();
    FCreditosSemNatureza.clear();
    // Set before the month because the duplicate search uses IMPOSTO together with DATA_INICIAL.
    DataSet.FieldByName("IMPOSTO")->SetAsInteger(FImposto);
    for (const char* c : camposValores) DataSet.FieldByName(c)->SetAsCurrency(Currency());
    abrirDetalhes();
    // The month before the server's.
    int ano, mes, dia;
    rtl::DecodeDate(rtl::IncMonth(AgoraLoja(FBancoDados), -1), ano, mes, dia);
    // The year goes first: with MES still null the validation returns at once, and the full check
    // runs a single time, when the month is set. On 15/01/2025 the proposal is 12/2024.
    DataSet.FieldByName("ANO")->SetAsInteger(ano);
    try {
        // If that month already has an assessment the message is shown and the new record stays
        // open, so that another month can be chosen.
        DataSet.FieldByName("MES")->SetAsInteger(mes);
    } catch (const rtl::Exception& e) {
        ui::MessageDlg(e.Message(), ui::mtError, ui::TMsgDlgButtons(ui::mbOK));
    }
}

void TDMApuracaoPisCofins::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    FMesAno = DataSet.FieldByName("MES")->AsString() + DataSet.FieldByName("ANO")->AsString();
    // During a save the details are not reopened, because closing them would discard cached rows
    // not applied yet. FMesAno is updated before this exit, so it follows the record even then.
    if (GetGravando() || DataSet.IsEmpty()) return;
    FCreditosSemNatureza.clear();
    abrirDetalhes();
}

void TDMApuracaoPisCofins::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    DataSet.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
    DataSet.FieldByName("ORIGEM_CREDITO")->SetAsInteger(0);
    for (const char* v : {"BASE_CALCULO", "ALIQUOTA", "VALOR_CREDITO", "VALOR_AJ_ACRESCIMO", "VALOR_AJ_REDUCAO",
                          "VALOR_CRED_DIFERIDO", "VALOR_CRED_UTILIZADO"})
        DataSet.FieldByName(v)->SetAsCurrency(Currency());
    // The month's total holds nothing of this row yet, so its first post must add the whole used
    // amount and subtract nothing.
    FCreditoUtilizado = Currency();
}

void TDMApuracaoPisCofins::TabelaDetalheAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    lembrarCredito();
}

void TDMApuracaoPisCofins::TabelaDetalheAfterPost(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    // The total changes by the difference: with 500.00 remembered and 650.00 posted, it rises by
    // 150.00. This and the next call need the old values, so lembrarCredito runs last.
    somarNaApuracao("VALOR_CRED_UTILIZADO", FCreditoUtilizado, Moeda(DataSet, "VALOR_CRED_UTILIZADO"));
    seguirChave({&dstDetCreditos, &dstAjustesCreditos}, "TIPO_CREDITO", FTipoCredito, FAliquotaCredito, DataSet);
    lembrarCredito();
}

void TDMApuracaoPisCofins::seguirChave(std::initializer_list<db::TIBDataSet*> Filhos, const char* Campo,
                                       const std::string& Codigo, Currency Aliquota, db::TDataSet& Pai) {
    const std::string codigo = rtl::Trim(Pai.FieldByName(Campo)->AsString());
    const Currency aliquota = Moeda(Pai, "ALIQUOTA");
    // Codigo and Aliquota are the key before the post. An empty code means a new row without
    // children, and an unchanged key leaves nothing to move. This exit also guarantees that the
    // loop below ends, since a moved row no longer matches the old key.
    if (Codigo.empty() || FRecalculando || (rtl::SameText(codigo, Codigo) && aliquota == Aliquota)) return;
    // Their values stay where they are: the same row's under its new key.
    const rtl::TFlagGuard mudando(FRemovendo);
    // Codigo refers to FTipoCredito or FCodigoDebito itself, not to a copy. Nothing inside this
    // loop may therefore call lembrarCredito or lembrarDebito, or the search would go on with
    // another key.
    for (db::TIBDataSet* f : Filhos) {
        if (!f->Active()) continue;
        // Each row moved is found again from the first: its key changes.
        while (LocalizarPorAliquota(*f, Campo, Codigo, Aliquota)) {
            f->Edit();
            f->FieldByName(Campo)->SetAsString(codigo);
            f->FieldByName("ALIQUOTA")->SetAsCurrency(aliquota);
            f->Post();
        }
        f->First();
    }
}

// Takes a snapshot of the current credit for the next post. With the dataset closed or empty it
// becomes zero and an empty code, which somarNaApuracao and seguirChave treat as nothing to undo
// or move.
void TDMApuracaoPisCofins::lembrarCredito() {
    db::TDataSet& d = TabelaDetalhe;
    const bool ha = d.Active() && !d.IsEmpty();
    FCreditoUtilizado = ha ? Moeda(d, "VALOR_CRED_UTILIZADO") : Currency();
    FTipoCredito = ha ? rtl::Trim(d.FieldByName("TIPO_CREDITO")->AsString()) : std::string();
    FAliquotaCredito = ha ? Moeda(d, "ALIQUOTA") : Currency();
}

// The counterpart for contributions: the net value is remembered with the code, because the code
// tells which total of the month it was added to.
void TDMApuracaoPisCofins::lembrarDebito() {
    db::TDataSet& d = dstDetDebitos;
    const bool ha = d.Active() && !d.IsEmpty();
    FCodigoDebito = ha ? rtl::Trim(d.FieldByName("COD_CONTRIB_SOCIAL")->AsString()) : std::string();
    FAliquotaDebito = ha ? Moeda(d, "ALIQUOTA") : Currency();
    FDebitoLiquido = ha ? Moeda(d, "VALOR_LIQ_CONTRIB") : Currency();
}

void TDMApuracaoPisCofins::somarNaApuracao(const char* Campo, Currency Antes, Currency Depois) {
    db::TDataSet& t = TabelaPrincipal;
    // The totals change only while the master is being edited or inserted. Setting the field fires
    // its OnChange, so the payable amounts follow without another call.
    if (!Editando(t)) return;
    t.FieldByName(Campo)->SetAsCurrency(Moeda(t, Campo) - Antes + Depois);
}


// Reads a table of lines split by "|", holding code, description, start and end, and returns "code
// - description" for the entries valid throughout the period given.
std::vector<std::string> CodigosReceitaValidos(const std::string& Tabela, rtl::TDateTime Inicio,
                                               rtl::TDateTime Fim) {
    // A text of eight digits is read as day, month and year: "01022024" is 1 February 2024.
    // Anything else, or an impossible date, gives the default passed in.
    auto data = [](const std::string& t, rtl::TDateTime padrao) {
        rtl::TDateTime d = 0;
        const std::string s = rtl::Trim(t);
        // not typed: the table's file, ddmmaaaa by its layout
        if (s.size() == 8 && rtl::TryEncodeDate(std::atoi(s.substr(4).c_str()), std::atoi(s.substr(2, 2).c_str()),
                                                std::atoi(s.substr(0, 2).c_str()), d))
            return d;
        return padrao;
    };
    std::vector<std::string> r;
    bool cabecalho = true;
    for (std::string linha : rtl::SplitString(Tabela, "\n")) {
        // Splitting on "\n" leaves the "\r" of Windows line ends, which would otherwise stick to
        // the last field and make an end date nine characters long.
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        // The first line is the header and is dropped whatever it contains; blank lines are passed
        // over.
        if (cabecalho || linha.empty()) {
            cabecalho = false;
            continue;
        }
        const auto f = rtl::SplitString(linha, "|");
        if (f.size() < 2) continue;
        // A missing start or end falls back to a limit far before or far after, so an entry
        // without dates is valid for any ordinary month.
        const rtl::TDateTime inicio = data(f.size() > 2 ? f[2] : "", -693593);
        const rtl::TDateTime fim = data(f.size() > 3 ? f[3] : "", 2958465);
        // A code that ends on the month's last day is still the month's.
        if (std::floor(Inicio) >= inicio && std::floor(Fim) <= fim)
            r.push_back(rtl::Trim(f[0]) + " - " + rtl::Trim(f[1]));
    }
    // The whole month has to be covered: a code valid until 31/01/2024 is listed for January 2024
    // but not for February, and one starting on the 15th is listed only from the following month.
    return r;
}

std::string TDMApuracaoPisCofins::NomeTabelaReceitas() const {
    // The table is stored and read back under this name, so each tax keeps its own copy.
    return FImposto == 1 ? "SPEDPISCOFINS_CONTRIBUICOES_COFINS" : "SPEDPISCOFINS_CONTRIBUICOES_PISPASEP";
}

std::vector<std::string> TDMApuracaoPisCofins::ListarCodigosReceita() {
    // The list is only a help for filling in the field: with no stored table, no month yet or an
    // exception caught below, it comes back empty instead of stopping the screen.
    try {
        TDMBinario binario;
        binario.SetDatabase(FBancoDados);
        auto arquivo = binario.GetArquivo(NomeTabelaReceitas());
        if (!arquivo) return {};
        const std::string bytes = arquivo->Bytes();
        // The table is stored as downloaded, so the encoding is settled on reading: bytes that are
        // valid UTF-8 are used as they are, others are converted from Windows-1252.
        const std::string texto = rtl::IsValidUtf8(bytes) ? bytes : rtl::ToUtf8(bytes, rtl::TEncoding::Windows1252);
        db::TDataSet& t = TabelaPrincipal;
        if (!t.Active() || t.FieldByName("DATA_INICIAL")->IsNull()) return {};
        return CodigosReceitaValidos(texto, t.FieldByName("DATA_INICIAL")->AsDateTime(),
                                     t.FieldByName("DATA_FINAL")->AsDateTime());
    } catch (const std::exception&) {
        return {};
    }
}

void TDMApuracaoPisCofins::BaixarCodigosReceita(net::TSpedTabelas& Cliente) {
    Cliente.Limpar();
    Cliente.ListarTabelas("spedPiscofins");
    const std::string codigo = FImposto == 1 ? "241" : "242";
    // Points into Cliente.Tabelas, so that list must not be refilled or cleared until the download
    // below has used it.
    const net::TTabelaExternaSped* entrada = nullptr;
    for (const auto& t : Cliente.Tabelas)
        if (rtl::Trim(t.Id) == codigo) {
            entrada = &t;
            break;
        }
    // If the service does not list the table, the call ends without an error and the copy already
    // stored stays in use.
    if (!entrada) return;
    Cliente.Cliente().SetTimeout(LerConfiguracaoInt("apuracao_pis_cofins.sped.timeout", 30000, true, FBancoDados));
    const std::string pasta = rtl::CreateTempDir({}, "quarv-receitas-");
    // Removes the temporary folder on every way out, including the exceptions thrown below.
    struct TFim {
        std::string p;
        ~TFim() { rtl::DeleteTree(p); }
    } fim{pasta};
    Cliente.PastaDestino = pasta;
    if (!Cliente.Baixar(entrada->Id, entrada->Versao, "receitas.txt"))
        throw rtl::Exception("Erro ao baixar a tabela SPED");
    // The file is read into memory before the transaction starts, so a failed download or read
    // does not touch the stored table.
    const std::string bytes = rtl::ReadFileBytes(rtl::IncludeTrailingPathDelimiter(pasta) + "receitas.txt");
    auto tr = NovaTransacao(FBancoDados);
    db::TTransactionGuard guarda(*tr);
    TDMBinario binario;
    binario.SetDatabase(FBancoDados);
    binario.GuardarConteudo(bytes, NomeTabelaReceitas(), *tr);
    guarda.Commit();
}

rtl::TStringList TDMApuracaoPisCofins::ListarNaturezasCredito() {
    // The code is fixed at two characters, the width of NATUREZA_CREDITO, so the code can be taken
    // back from the start of the line.
    return ListaDeCodigos("select CODIGO, DESCRICAO from TIPO_NATUREZA_CRED_PIS_COFINS order by CODIGO", "%2.2s - %s",
                 FBancoDados);
}

rtl::TStringList TDMApuracaoPisCofins::ListarAjustesPisCofins() {
    return ListaDeCodigos("select COD_AJUSTE, DESCRICAO from TIPO_AJUSTE_PIS_COFINS order by COD_AJUSTE", "%s - %s",
                 FBancoDados);
}

rtl::TStringList TDMApuracaoPisCofins::ListarNaturezasReceita(const std::string& CST) {
    // The CST is passed as a parameter and compared in upper case on both sides, so the case typed
    // makes no difference.
    rtl::TStringList l = ListaDeCodigos(
        "select CODIGO, DESCRICAO from TIPO_NATUREZA_RECEITA_PIS_COF where upper(CST) = upper(:CST) order by CODIGO",
        "%s - %s", FBancoDados, [&](db::TIBSQL& q) { q.ParamByName("CST")->SetAsString(CST); });
    // This list is returned without its first entry, which the two lists above keep.
    l.Delete(0);
    return l;
}

}  // namespace quarv
