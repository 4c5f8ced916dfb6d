/*
 * Edits a payment term and its instalments as a master and detail pair and keeps the two
 * consistent. Moving to a term reopens its ITPRAZO rows, and the term's IGUAIS and DATAESP flags
 * decide which instalment fields can be typed in. While the term is being edited or inserted,
 * posting or deleting an instalment updates QTPARC and the running total TAXA_AMORTIZACAO, with
 * FTaxaAnterior carrying the old rate from one dataset event to the next. AntesGravar is the last
 * gate before saving: it posts the pending instalment, then checks the count, the numbering and
 * the rates, in that order.
 */
#include "registers/PrazosDados.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/FuncoesSQL.h"
#include "framework/CadastrosBasicos.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TDataSetState;
using db::TFieldType;

namespace {

// Columns handed to DefinirSQLAtualizacao for PRAZOS. TAXA_AMORTIZACAO stays out because the
// select computes it from ITPRAZO.
constexpr const char* ColunasPrazo[] = {"CODIGO", "DESCRICAO", "SITUACAO", "TIPOVENDA", "ENTRADA",
                                        "IGUAIS", "DATAESP", "AJUSTE_DIA_UTIL", "ARREDONDAR",
                                        "MODIFICADOR_PRECO", "TAXA_AD", "COMISSAO_RELATIVA", "QTPARC"};

// Trimming first means a padded code such as "C  " gives "C", and a blank one gives an empty
// string that matches no code.
std::string primeiraLetra(const db::TField& campo) {
    std::string s = rtl::Trim(campo.AsString());
    return s.empty() ? std::string() : s.substr(0, 1);
}

}  // namespace

TDMPrazos::TDMPrazos(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMPrazos");
    db::TIBDataSet& t = TabelaPrincipal;
    // Returns the field so that a display format or an event can be chained on the same statement.
    // The origin repeats the expression used in GetSQLPrincipal, so a change to one belongs in the
    // other.
    auto origem = [](db::TField* f, const std::string& o) {
        f->Origin = o;
        return f;
    };
    origem(AdicionarCampo(t, "CODIGO", TFieldType::ftInteger, 0, "Código", 1, true), "pz.CODIGO")->DisplayFormat =
        "00000";
    origem(AdicionarCampo(t, "DESCRICAO", TFieldType::ftString, 40, "Descrição", 0, true), "pz.DESCRICAO");
    origem(AdicionarCampo(t, "SITUACAO", TFieldType::ftFixedChar, 1, "Situação"), "pz.SITUACAO");
    origem(AdicionarCampo(t, "TIPOVENDA", TFieldType::ftFixedChar, 3, "Tipo da venda", 0, true), "pz.TIPOVENDA");
    origem(AdicionarCampo(t, "ENTRADA", TFieldType::ftFixedChar, 1, "Com entrada"), "pz.ENTRADA");
    // IGUAIS and DATAESP both re-apply the read-only rules as soon as they change, so the
    // instalment fields follow the flags before anything is saved.
    origem(AdicionarCampo(t, "IGUAIS", TFieldType::ftFixedChar, 1, "Taxas iguais"), "pz.IGUAIS")->OnChange =
        [this](db::TField&) { AplicarRegrasCampos(); };
    origem(AdicionarCampo(t, "DATAESP", TFieldType::ftFixedChar, 1, "Vencimento em data específica"), "pz.DATAESP")
        ->OnChange = [this](db::TField&) { AplicarRegrasCampos(); };
    origem(AdicionarCampo(t, "AJUSTE_DIA_UTIL", TFieldType::ftInteger, 0, "Ajustar vencimento para dia útil"),
           "coalesce(pz.AJUSTE_DIA_UTIL, 0)");
    origem(AdicionarCampo(t, "ARREDONDAR", TFieldType::ftInteger, 0, "Arredondar parcelas"), "pz.ARREDONDAR");
    origem(AdicionarCampo(t, "MODIFICADOR_PRECO", TFieldType::ftFixedChar, 1, "Modificador"), "pz.MODIFICADOR_PRECO");
    origem(AdicionarCampo(t, "TAXA_AD", TFieldType::ftBCD, 4, "Taxa"), "pz.TAXA_AD")->DisplayFormat = ",0.###%";
    origem(AdicionarCampo(t, "COMISSAO_RELATIVA", TFieldType::ftBCD, 4, "Comissão relativa"), "pz.COMISSAO_RELATIVA")
        ->DisplayFormat = "##0.###%";
    origem(AdicionarCampo(t, "QTPARC", TFieldType::ftInteger, 0, "Quantidade de parcelas"), "pz.QTPARC");
    origem(AdicionarCampo(t, "ACRESCIMO", TFieldType::ftBCD, 4, "Acréscimo"), "pz.ACRESCIMO")->DisplayFormat =
        ",0.###%";
    origem(AdicionarCampo(t, "TAXA_AMORTIZACAO", TFieldType::ftFloat, 0, "Amortização"),
           "(select sum(ipz.TAXA) from ITPRAZO ipz wHERe ipz.CODIGO = pz.CODIGO)")
        ->DisplayFormat = "##0.0%";
    // The where clause is appended directly, which is valid only while GetSQLPrincipal returns no
    // condition of its own. That holds here: FMostrarInativos has been initialised to true before
    // the constructor body runs.
    DefinirSQLAtualizacao(t, "PRAZOS", std::vector<std::string>(std::begin(ColunasPrazo), std::end(ColunasPrazo)),
                          {"CODIGO"}, GetSQLPrincipal() + "\nwhere pz.CODIGO = :CODIGO");
    t.GeneratorField.Generator = "GEN_PRAZOS_CODIGO";
    t.GeneratorField.Field = "CODIGO";
    // Tests the whole trimmed code, so "PR " matches and "P  " does not. Only an active term is
    // warned about; once SITUACAO is "I", later posts pass silently.
    t.BeforePost = [this](db::TDataSet& ds) {
        if (rtl::Trim(ds.FieldByName("TIPOVENDA")->AsString()) == "PR" &&
            rtl::Trim(ds.FieldByName("SITUACAO")->AsString()) == "A") {
            ui::MessageDlg("Tipo de venda Promoção não é mais aceito, prazo será inativado", ui::mtWarning, ui::mbOK);
            ds.FieldByName("SITUACAO")->SetAsString("I");
        }
    };

    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "CODIGO", TFieldType::ftInteger, 0, "CODIGO", 1);
    AdicionarCampo(d, "PARCELA", TFieldType::ftInteger, 0, "Parcela", 1, true)->OnValidate =
        [this](db::TField& f) { ValidarDetalheDuplicado(f); };
    AdicionarCampo(d, "MESES", TFieldType::ftInteger, 0, "Meses");
    AdicionarCampo(d, "DIAS", TFieldType::ftInteger, 0, "Dias");
    AdicionarCampo(d, "DATA", TFieldType::ftDate, 0, "Data")->EditMask = "!99/99/0000;1;_";
    AdicionarCampo(d, "TAXA", TFieldType::ftFloat, 0, "Taxa Amort.")->DisplayFormat = "##0.###%";
    d.SelectSQL().SetText(
        "select CODIGO\n, PARCELA\n, MESES\n, DIAS\n, DATA\n, TAXA\nfrom ITPRAZO\nwhere CODIGO = :CODIGO");
    DefinirSQLAtualizacao(d, "ITPRAZO", {"CODIGO", "PARCELA", "MESES", "DIAS", "DATA", "TAXA"}, {"CODIGO", "PARCELA"});
    // These three events feed the running total. An edit remembers the rate it starts from, so
    // that only the difference is added after the post.
    d.BeforeEdit = [this](db::TDataSet& ds) { FTaxaAnterior = ds.FieldByName("TAXA")->AsFloat(); };
    // A new row has no earlier rate, so its whole TAXA counts when it is posted.
    d.BeforeInsert = [this](db::TDataSet&) { FTaxaAnterior = 0; };
    // The rate must be subtracted before the delete, while the row can still be read. The
    // instalment count is the opposite case and waits for TabelaDetalheAfterDelete.
    d.BeforeDelete = [this](db::TDataSet& ds) { somarAmortizacao(-ds.FieldByName("TAXA")->AsFloat()); };
}

std::string TDMPrazos::GetSQLPrincipal() {
    std::string sql =
        "select pz.CODIGO\n, pz.DESCRICAO\n, pz.SITUACAO\n, pz.TIPOVENDA\n, pz.ENTRADA\n, pz.IGUAIS\n"
        ", pz.DATAESP\n, coalesce(pz.AJUSTE_DIA_UTIL, 0) AJUSTE_DIA_UTIL\n, pz.ARREDONDAR\n"
        ", pz.MODIFICADOR_PRECO\n, pz.TAXA_AD\n, pz.COMISSAO_RELATIVA\n, pz.QTPARC\n, pz.ACRESCIMO\n"
        ", (select sum(ipz.TAXA) from ITPRAZO ipz wHERe ipz.CODIGO = pz.CODIGO) TAXA_AMORTIZACAO\n"
        "from PRAZOS pz";
    // Reads the flag each time the statement is built, so changing it has no effect on rows
    // already loaded.
    if (!FMostrarInativos) AdicionarCondicao(sql, ccAnd, "pz.SITUACAO = 'A'");
    return sql;
}

void TDMPrazos::DataModuleCreate() {
    TDMCadastro1xNQUARV::DataModuleCreate();
    // Sets the flag again, so a call to SetMostrarInativos(false) has to come after this method to
    // last.
    FMostrarInativos = true;
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(std::string("I")), ui::TColor(12632256), "Inativo");
}

// Dataset fields can be assigned only in these two states, so the updates of QTPARC and
// TAXA_AMORTIZACAO check this first and do nothing while the term is just being browsed.
bool TDMPrazos::termoEmEdicao() const {
    TDataSetState s = TabelaPrincipal.State();
    return s == TDataSetState::dsEdit || s == TDataSetState::dsInsert;
}

// Loads the instalments of the current term. The detail is closed first because a new parameter
// value takes effect only when the query is opened again.
void TDMPrazos::abrirParcelas() {
    TabelaDetalhe.Close();
    db::TField* codigo = TabelaPrincipal.FieldByName("CODIGO");
    // A term without a code yet is looked up as code 0.
    if (codigo->IsNull()) TabelaDetalhe.ParamByName("CODIGO")->SetAsInteger(0);
    else TabelaDetalhe.ParamByName("CODIGO")->SetAsInteger(codigo->AsInteger());
    TabelaDetalhe.Open();
    // Taken right after opening, because TabelaDetalheNewRecord numbers the next instalment from
    // it. First then puts the cursor on the first row, wherever the lookup ended.
    FMaiorParcela = GetUltimoValor(TabelaDetalhe, "PARCELA");
    TabelaDetalhe.First();
    AplicarRegrasCampos();
}

// Fills a new term with its defaults and then opens its instalment list, so that rows can be added
// before the term is saved. The defaults come first because abrirParcelas ends by applying the
// rules of IGUAIS and DATAESP: "S" and "N" lock TAXA and DATA and leave MESES and DIAS open.
void TDMPrazos::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    struct Padrao {
        const char* campo;
        rtl::Variant valor;
    };
    const Padrao padroes[] = {
        {"ACRESCIMO", 0},         {"TIPOVENDA", std::string("P  ")},   {"ENTRADA", std::string("N")},
        {"QTPARC", 0},            {"SITUACAO", std::string("A")},    {"IGUAIS", std::string("S")},
        {"DATAESP", std::string("N")}, {"AJUSTE_DIA_UTIL", 0},       {"ARREDONDAR", 0},
        {"MODIFICADOR_PRECO", std::string("A")}, {"TAXA_AD", 0},     {"COMISSAO_RELATIVA", 100},
        {"TAXA_AMORTIZACAO", 0}};
    // TIPOVENDA is stored padded to three characters ("P  "), as it is read back.
    for (const Padrao& p : padroes) AtribuirCalculado(*DataSet.FieldByName(p.campo), p.valor);
    // The instalments of the new term start empty.
    if (!FGravando) abrirParcelas();
}

void TDMPrazos::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // A term being inserted had its instalments opened by TabelaPrincipalNewRecord; opening them
    // again here would drop rows already entered. While FGravando is set, both handlers leave the
    // detail as it is.
    if (FGravando || DataSet.State() == TDataSetState::dsInsert) return;
    abrirParcelas();
}

// Turns the two flags into read-only settings on the instalment fields. It runs when the
// instalments are opened and when either flag changes.
void TDMPrazos::AplicarRegrasCampos() {
    db::TField* iguais = TabelaPrincipal.FieldByName("IGUAIS");
    db::TField* dataEsp = TabelaPrincipal.FieldByName("DATAESP");
    const bool ativo = TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty();
    // With no current term both values are empty: MESES, DIAS and DATA are then locked and TAXA is
    // left open.
    const std::string i = ativo ? rtl::Trim(iguais->AsString()) : std::string();
    const std::string d = ativo ? rtl::Trim(dataEsp->AsString()) : std::string();
    TabelaDetalhe.FieldByName("TAXA")->ReadOnly = i == "S";
    // Compared with "N" here and with "S" for DATA, so at most one way of giving the due date is
    // open. A blank DATAESP opens neither.
    TabelaDetalhe.FieldByName("MESES")->ReadOnly = d != "N";
    TabelaDetalhe.FieldByName("DIAS")->ReadOnly = d != "N";
    TabelaDetalhe.FieldByName("DATA")->ReadOnly = d != "S";
}

void TDMPrazos::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    AtribuirCalculado(*DataSet.FieldByName("CODIGO"), TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
    // Numbers run on from the highest one: an empty list gives 0 + 1 = 1, and a list ending at 2
    // gives 3.
    AtribuirCalculado(*DataSet.FieldByName("PARCELA"), FMaiorParcela + 1);
    AtribuirCalculado(*DataSet.FieldByName("MESES"), 0);
    AtribuirCalculado(*DataSet.FieldByName("DIAS"), 0);
    AtribuirCalculado(*DataSet.FieldByName("TAXA"), 0.0);
}

int TDMPrazos::quantidadeParcelas() {
    if (!TabelaDetalhe.Active()) return 0;
    // RecordCount covers only the rows fetched so far, so the rest must be fetched for a true
    // count.
    TabelaDetalhe.FetchAll();
    return TabelaDetalhe.RecordCount();
}

// Moves the term's total by a difference instead of summing the rows again, which would mean
// moving the cursor inside a dataset event. A null total counts as 0.
void TDMPrazos::somarAmortizacao(double delta) {
    if (!termoEmEdicao()) return;
    db::TField* f = TabelaPrincipal.FieldByName("TAXA_AMORTIZACAO");
    AtribuirCalculado(*f, (f->IsNull() ? 0.0 : f->AsFloat()) + delta);
}

void TDMPrazos::AtualizarQtdParcelas() {
    if (termoEmEdicao()) AtribuirCalculado(*TabelaPrincipal.FieldByName("QTPARC"), quantidadeParcelas());
}

// Brings the term up to date after an instalment is posted. With a total of 100, changing a rate
// from 40 to 30 adds 30 - 40 = -10 and leaves 90.
void TDMPrazos::TabelaDetalheAfterPost(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    FMaiorParcela = std::max(FMaiorParcela, DataSet.FieldByName("PARCELA")->AsInteger());
    AtualizarQtdParcelas();
    somarAmortizacao(DataSet.FieldByName("TAXA")->AsFloat() - FTaxaAnterior);
    // The posted rate becomes the new starting point, so the same amount is not added twice.
    FTaxaAnterior = DataSet.FieldByName("TAXA")->AsFloat();
}

void TDMPrazos::TabelaDetalheAfterDelete(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterDelete(DataSet);
    AtualizarQtdParcelas();
}

// Works in two passes because the share depends on every row: the first adds up the rates kept and
// counts the rows to fill, the second writes. With rates 50, 10, 10 and DaParcela 2, 50 is kept
// and the other two get (100 - 50) / 2 = 25 each.
void TDMPrazos::DistribuirTaxas(int DaParcela) {
    if (!TabelaDetalhe.Active()) return;
    TabelaDetalhe.FetchAll();
    if (TabelaDetalhe.IsEmpty()) return;
    // A row still being typed is posted first, so that its number and rate take part in the
    // calculation.
    if (TabelaDetalhe.State() != TDataSetState::dsBrowse) TabelaDetalhe.Post();
    TabelaDetalhe.DisableControls();
    db::TBookmark atual = TabelaDetalhe.GetBookmark();
    try {
        double mantida = 0;
        int restantes = 0;
        for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
            if (TabelaDetalhe.FieldByName("PARCELA")->AsInteger() < DaParcela)
                mantida += TabelaDetalhe.FieldByName("TAXA")->AsFloat();
            else
                ++restantes;
        }
        // When every number is below DaParcela there is nothing to fill, and the division by zero
        // is avoided.
        if (restantes > 0) {
            const double parte = (100.0 - mantida) / restantes;
            for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
                if (TabelaDetalhe.FieldByName("PARCELA")->AsInteger() < DaParcela) continue;
                TabelaDetalhe.Edit();
                // AtribuirCalculado can write TAXA even while it is read-only, as it is for terms
                // with equal rates. Each Edit and Post also fires the detail events, which keep
                // TAXA_AMORTIZACAO in step.
                AtribuirCalculado(*TabelaDetalhe.FieldByName("TAXA"), parte);
                TabelaDetalhe.Post();
            }
        }
    } catch (...) {
        // The controls must be enabled again on this path too, or the screen would stay frozen
        // after a failed post.
        TabelaDetalhe.EnableControls();
        throw;
    }
    if (atual && TabelaDetalhe.BookmarkValid(atual)) TabelaDetalhe.GotoBookmark(atual);
    TabelaDetalhe.EnableControls();
}

// Refuses the save by setting Cancelar, with a message and the focus on the field to correct. The
// inherited checks run first, and their refusal ends the method.
void TDMPrazos::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    // The pending row has to be posted before QTPARC is counted, or a first instalment still being
    // typed would be missed.
    if (TabelaDetalhe.Active() && TabelaDetalhe.State() != TDataSetState::dsBrowse) TabelaDetalhe.Post();
    AtualizarQtdParcelas();
    // A credit term makes its receivables from its instalments: without one
    // a sale on it would owe nothing.
    if (rtl::Trim(TabelaPrincipal.FieldByName("TIPOVENDA")->AsString()) == "P" &&
        TabelaPrincipal.FieldByName("QTPARC")->AsInteger() <= 0) {
        ui::MessageDlg("Um prazo de venda a prazo precisa de ao menos uma parcela.\r\n\r\nInforme as parcelas do prazo "
                       "(meses ou dias de cada uma) antes de gravar.",
                       ui::mtError, ui::mbOK);
        Cancelar = true;
        FocarCampoNaTela(*TabelaDetalhe.FieldByName("PARCELA"));
        return;
    }
    // Each line is the instalment of its number, from 1 without a gap: a
    // sale's instalments fall due by the lines of their numbers, and a line
    // numbered off that (the days typed in its first column) would make
    // none of them.
    if (const std::string recusa = RecusaNumeracaoParcelas(); !recusa.empty()) {
        ui::MessageDlg(recusa, ui::mtError, ui::mbOK);
        Cancelar = true;
        FocarCampoNaTela(*TabelaDetalhe.FieldByName("PARCELA"));
        return;
    }
    if (EhTaxasIguais()) {
        // No number is below 0, so all instalments share the 100. Three of them get 33.333...
        // each, and the sum check below is not needed. An empty list is left alone, which lets a
        // cash term through without instalments.
        DistribuirTaxas(0);
        return;
    }
    // Added up from the rows themselves, not from the running total. A list that is closed or
    // empty gives 0 and is refused.
    double soma = 0;
    if (TabelaDetalhe.Active()) {
        TabelaDetalhe.DisableControls();
        db::TBookmark atual = TabelaDetalhe.GetBookmark();
        for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next())
            soma += TabelaDetalhe.FieldByName("TAXA")->AsFloat();
        if (atual && TabelaDetalhe.BookmarkValid(atual)) TabelaDetalhe.GotoBookmark(atual);
        TabelaDetalhe.EnableControls();
    }
    // The tolerance absorbs rounding: three rates of 33.33333 add up to 99.99999 and pass, while
    // three of 33.33 give 99.99 and are refused.
    if (std::fabs(soma - 100.0) > 0.0001) {
        ui::MessageDlg("Soma das taxas de amortização deve ser igual a 100%", ui::mtError, ui::mbOK);
        Cancelar = true;
        FocarCampoNaTela(*TabelaDetalhe.FieldByName("TAXA"));
    }
}

// Collects the numbers and sorts them, so the order of entry does not matter; each must then equal
// its position plus one. Gaps and repeats both show up as a mismatch: 1, 3 fails at the second
// place with 3, and 1, 1, 2 fails there with 1. An empty list is accepted, since the need for an
// instalment is checked separately.
std::string TDMPrazos::RecusaNumeracaoParcelas() {
    if (!TabelaDetalhe.Active()) return {};
    TabelaDetalhe.FetchAll();
    std::vector<int> numeros;
    TabelaDetalhe.DisableControls();
    const db::TBookmark atual = TabelaDetalhe.GetBookmark();
    for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next())
        numeros.push_back(TabelaDetalhe.FieldByName("PARCELA")->AsInteger());
    if (atual && TabelaDetalhe.BookmarkValid(atual)) TabelaDetalhe.GotoBookmark(atual);
    TabelaDetalhe.EnableControls();
    std::sort(numeros.begin(), numeros.end());
    for (size_t i = 0; i < numeros.size(); ++i)
        if (numeros[i] != static_cast<int>(i) + 1)
            return rtl::Format("As parcelas do prazo devem ser numeradas de 1 a %d, sem saltos nem repetições: a "
                               "%dª está numerada %d.\r\n\r\nNa coluna \"Parcela\" vai o número da parcela; o "
                               "vencimento de cada uma vai em \"Meses\" e \"Dias\" (ou em \"Data\").",
                               {static_cast<int>(numeros.size()), static_cast<int>(i) + 1, numeros[i]});
    return {};
}

int TDMPrazos::AjusteDiaUtil() {
    // A null column reads as 0, because the select wraps it in coalesce.
    int v = TabelaPrincipal.FieldByName("AJUSTE_DIA_UTIL")->AsInteger();
    return v == 1 ? 1 : v == -1 ? 2 : 0;
}

int TDMPrazos::Arredondar() { return TabelaPrincipal.FieldByName("ARREDONDAR")->AsInteger(); }

// Looks only at the first letter, so "PR" counts as 1 just like "P". AntesGravar and BeforePost
// compare the whole code and do tell them apart.
int TDMPrazos::TipoVenda() {
    std::string c = primeiraLetra(*TabelaPrincipal.FieldByName("TIPOVENDA"));
    return c == "V" ? 0 : c == "C" ? 2 : 1;
}

// Any value but "S", blank included, means unequal rates, and the save then demands a sum of 100.
bool TDMPrazos::EhTaxasIguais() { return rtl::Trim(TabelaPrincipal.FieldByName("IGUAIS")->AsString()) == "S"; }

bool TDMPrazos::EhDataEspecifica() { return rtl::Trim(TabelaPrincipal.FieldByName("DATAESP")->AsString()) == "S"; }

}  // namespace quarv
