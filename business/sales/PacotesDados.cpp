/*
 * Keeps a product bundle as a header row and its item rows, fills items from the products, and
 * totals and checks the bundle before a save. Field events drive it: a product written to an item
 * goes through validarProduto and aplicarProduto, which load description, cash price and unit.
 * Posting or deleting an item then moves the header total by the difference, and AntesGravar
 * replaces that running figure with a full sum. FDescricao, FTotalItemAnterior and FMaiorItem
 * mirror the current row and set, so the scroll, open and post handlers must keep them in step.
 * When a connected database is assigned, the edit permission of older data is converted as well.
 */
#include "business/sales/PacotesDados.h"

#include "business/products/ProdutosDados.h"
#include "business/products/TiposProduto.h"
#include "business/sales/VendasDados.h"
#include "common/Atualizador.h"
#include "common/DataSetIterator.h"
#include "common/FuncoesSQL.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/ItensPacote.h"

namespace quarv {

using db::TFieldType;
using rtl::Currency;

namespace {

// The schema's version and the stored marker are both compared with this value, and it is also
// what the marker receives at the end.
constexpr const char* VersaoConversao = "2.12.0.0";
constexpr const char* ChaveConversao = "pacotes.dados.versao_atualizada";

// Brought to cents, halves away from zero.
Currency centavos(Currency v) {
    // Raw counts ten-thousandths, so a cent is 100 raw units. 1.6666 is 16666; plus 50 gives
    // 16716, and the integer division leaves 167 cents, 1.67. Division cuts toward zero, so a
    // negative value needs -50 to reach -1.67 in the same way.
    const int64_t r = v.Raw();
    const int64_t meio = r < 0 ? -50 : 50;
    return Currency::FromRaw((r + meio) / 100 * 100);
}

}  // namespace

TDMPacotes::TDMPacotes(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMPacotes");
    db::TIBDataSet& t = TabelaPrincipal;
    // Each header field carries the SQL expression it comes from. For VALORTOTAL that is the whole
    // expression of ValorPacoteSQL and not a column, because the select computes it.
    auto origem = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const std::string& o,
                      int tag = 0, bool obrigatorio = false) {
        return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, o, tag, obrigatorio);
    };
    origem("CODIGO", TFieldType::ftInteger, 0, "Pacote", "pc.CODIGO", 1)->DisplayFormat = "00000";
    origem("DATA", TFieldType::ftDate, 0, "Data", "pc.DATA");
    origem("DESCRICAO", TFieldType::ftString, 40, "Descrição", "pc.DESCRICAO");
    origem("TIPO_PRECIFICACAO", TFieldType::ftInteger, 0, "Tipo de precificação", "pc.TIPO_PRECIFICACAO")->OnChange =
        [this](db::TField&) {
            if (FGravando) return;
            AtualizarPrecificacao();
            AtualizarSomenteLeitura();
        };
    db::TField* total = origem("VALORTOTAL", TFieldType::ftBCD, 4, "Valor Total R$", ValorPacoteSQL("pc"));
    total->DisplayFormat = ",0.00";
    origem("PERMITIR_EDICAO", TFieldType::ftInteger, 0, "Permitir edição na venda", "pc.PERMITIR_EDICAO");
    // The refresh select is the list's own select narrowed to one code, so a refreshed row gets
    // the same computed total. The virtual call made here, inside the constructor, resolves to
    // this class's GetSQLPrincipal and not to that of a descendant.
    std::string refresh = GetSQLPrincipal();
    AdicionarCondicao(refresh, ccAnd, "pc.CODIGO = :CODIGO");
    DefinirSQLAtualizacao(t, "PACOTES",
                          {"CODIGO", "DATA", "DESCRICAO", "VALORTOTAL", "PERMITIR_EDICAO", "TIPO_PRECIFICACAO"},
                          {"CODIGO"}, refresh);
    t.GeneratorField.Generator = "GEN_PACOTES_CODIGO";
    t.GeneratorField.Field = "CODIGO";

    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "CODIGO", TFieldType::ftInteger, 0, "Pacote", 1);
    AdicionarCampo(d, "ITEM", TFieldType::ftInteger, 0, "Item", 1)->DisplayFormat = "0000";
    // Validation on PRODUTO is what loads the rest of the item, so code that sets a product only
    // has to write this field.
    AdicionarCampo(d, "PRODUTO", TFieldType::ftString, 16, "Produto", 0, true)->OnValidate =
        [this](db::TField& f) { validarProduto(f); };
    db::TField* descricao = AdicionarCampo(d, "DESCRICAO", TFieldType::ftString, 60, "Descrição");
    // Typed text is taken as a search. It runs in OnValidate, before OnChange, so by the time
    // OnChange compares the text, a product that was found has already renewed FDescricao.
    descricao->OnValidate = [this](db::TField& f) { localizarPorDescricao(f); };
    // The description always shows the product in force.
    descricao->OnChange = [this](db::TField& f) {
        // Text that led to no product is put back to the last known description, or to null when
        // there is none. The assignment does not loop, since the text then equals FDescricao.
        if (!FDefinindoProduto && f.AsString() != FDescricao)
            AtribuirCalculado(f, FDescricao.empty() ? rtl::Variant() : rtl::Variant(FDescricao));
    };
    AdicionarCampo(d, "QUANTIDADE", TFieldType::ftBCD, 4, "Quantidade")->DisplayFormat = ",0.####";
    AdicionarCampo(d, "UNIDADE", TFieldType::ftString, 6, "Unidade", 0, true)->OnValidate =
        [this](db::TField& f) { validarUnidade(f); };
    AdicionarCampo(d, "VALORUNIT", TFieldType::ftBCD, 4, "Valor Unit. R$")->DisplayFormat = ",0.00";
    db::TField* totalItem = d.AddField("VALORTOTAL", TFieldType::ftBCD, 4, db::TFieldKind::fkCalculated);
    totalItem->SetDisplayLabel("Valor Total R$");
    totalItem->DisplayFormat = ",0.00";
    // Each item is rounded to cents by itself: 2 x 0.8333 = 1.6666 shows as 1.67. The header adds
    // these rounded figures while editing, so it can differ in the third decimal from the total
    // computed by the select.
    d.OnCalcFields = [](db::TDataSet& ds) {
        const Currency unitario = ds.FieldByName("VALORUNIT")->AsCurrency();
        ds.FieldByName("VALORTOTAL")->SetAsCurrency(centavos(unitario * ds.FieldByName("QUANTIDADE")->AsFloat()));
    };
    // The unit value depends on the bundle's pricing, hence the join to PACOTES. The left join
    // keeps an item whose product no longer exists, so that it can still be seen and reported.
    d.SelectSQL().SetText("select ITP.CODIGO, ITP.ITEM, ITP.PRODUTO, PR.DESCRICAO, ITP.QUANTIDADE, ITP.UNIDADE,\n  " +
                          ValorUnitarioItemPacoteSQL("PC", "ITP", "PR") +
                          " VALORUNIT\n"
                          "from ITPACOTES ITP inner join PACOTES PC on (PC.CODIGO = ITP.CODIGO)\n"
                          "left join PRODUTOS PR on (PR.CODIGO = ITP.PRODUTO)\n"
                          "where ITP.CODIGO = :CODIGO\norder by ITP.CODIGO, ITP.ITEM");
    // DESCRICAO belongs to PRODUTOS and VALORTOTAL is calculated, so neither is written to
    // ITPACOTES.
    DefinirSQLAtualizacao(d, "ITPACOTES", {"CODIGO", "ITEM", "PRODUTO", "QUANTIDADE", "UNIDADE", "VALORUNIT"},
                          {"CODIGO", "ITEM"});
    // After the deletion the row can no longer be read, so its total is kept here for
    // TabelaDetalheAfterDelete to subtract.
    d.BeforeDelete = [this](db::TDataSet& ds) { FTotalExcluido = ds.FieldByName("VALORTOTAL")->AsCurrency(); };
}

TDMPacotes::~TDMPacotes() = default;

// The constructor also builds the refresh select from this text, so the alias pc and the selected
// columns must suit both uses.
std::string TDMPacotes::GetSQLPrincipal() {
    std::string sql = "select pc.CODIGO, pc.DATA, pc.DESCRICAO, pc.TIPO_PRECIFICACAO, " + ValorPacoteSQL("pc") +
                      " VALORTOTAL, pc.PERMITIR_EDICAO\nfrom PACOTES pc";
    AdicionarCondicao(sql, ccAnd, CondicaoPacoteProprio("pc"));
    return sql;
}

void TDMPacotes::AoAlterarBancoDados() {
    // A product module already created has to follow the new database, or lookups would go on
    // reading the old one. The conversion needs a live connection and is left out without one.
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    if (FProdutos) FProdutos->SetBancoDados(FBancoDados);
    if (FBancoDados && FBancoDados->Connected()) ConverterDadosPacotes();
}

// The pricing is read from the item rows, so a code with no items gives an empty list and
// PrecificacaoFixa, even if its header says otherwise.
std::vector<TItemPacoteValor> ItensPacoteComValor(int Codigo, int& Precificacao, db::TIBDatabase* BancoDados) {
    std::vector<TItemPacoteValor> itens;
    Precificacao = PrecificacaoFixa;
    ConsultarLinhas(
        "select ITP.PRODUTO, ITP.UNIDADE, ITP.QUANTIDADE, " + ValorUnitarioItemPacoteSQL("PC", "ITP", "PR") +
            ", PC.TIPO_PRECIFICACAO\n"
            "from ITPACOTES ITP inner join PACOTES PC on (PC.CODIGO = ITP.CODIGO)\n"
            "left join PRODUTOS PR on (PR.CODIGO = ITP.PRODUTO)\n"
            "where ITP.CODIGO = :CODIGO order by ITP.ITEM",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Codigo); },
        [&](db::TIBSQL& q) {
            itens.push_back({q.Fields(0)->AsString(), q.Fields(1)->AsString(), q.Fields(2)->AsFloat(),
                             q.Fields(3)->AsCurrency()});
            Precificacao = q.Fields(4)->AsInteger();
        },
        BancoDados);
    return itens;
}

TDMProdutos& TDMPacotes::Produtos() {
    // Created at the first search and owned by this module. Inactive products are hidden to agree
    // with aplicarProduto, which would refuse them.
    if (!FProdutos) {
        FProdutos = ui::New<TDMProdutos>(this, FBancoDados, true, true);
        FProdutos->SetMostrarInativos(false);
    }
    return *FProdutos;
}

bool TDMPacotes::CabecalhoEmEdicao() const { return db::InEditModes(TabelaPrincipal.State()); }

int TDMPacotes::TipoPrecificacao() {
    // With no current row the answer is the fixed pricing, which leaves the item values open to
    // typing and makes AtualizarPrecificacao do nothing.
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return PrecificacaoFixa;
    return TabelaPrincipal.FieldByName("TIPO_PRECIFICACAO")->AsInteger();
}

// ---- Bundle ----

void TDMPacotes::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    AtribuirCalculado(*DataSet.FieldByName("VALORTOTAL"), Currency());
    AtribuirCalculado(*DataSet.FieldByName("DATA"), rtl::Variant::FromDate(DiaLojaPadrao(FBancoDados)));
    AtribuirCalculado(*DataSet.FieldByName("PERMITIR_EDICAO"), 0);
    {
        // The handler is taken off while the default goes in, because a default is not a choice of
        // pricing by the user. The read-only flags are set once, at the end of this method.
        db::TField& tipo = *DataSet.FieldByName("TIPO_PRECIFICACAO");
        auto regra = tipo.OnChange;
        tipo.OnChange = nullptr;
        AtribuirCalculado(tipo, PrecificacaoFixa);
        tipo.OnChange = regra;
    }
    if (!FGravando) abrirItens();
    AtualizarSomenteLeitura();
}

void TDMPacotes::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // Reopening the items during a save would close the set being saved. On an insert the
    // new-record handler opens them itself, after the defaults are in.
    if (FGravando || DataSet.State() == db::TDataSetState::dsInsert) return;
    abrirItens();
    AtualizarSomenteLeitura();
}

void TDMPacotes::abrirItens() {
    // The parameter is read at opening, so the set is closed first. A header without a code asks
    // for the items of code 0.
    TabelaDetalhe.Close();
    db::TField* codigo = TabelaPrincipal.FieldByName("CODIGO");
    TabelaDetalhe.ParamByName("CODIGO")->SetAsInteger(codigo->IsNull() ? 0 : codigo->AsInteger());
    TabelaDetalhe.Open();
}

void TDMPacotes::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    // A row still being typed is posted first, so that both the check and the sum see it.
    // ValidarPacote stops the save by raising, not through Cancelar, and the total is summed only
    // for a bundle that passed.
    if (TabelaDetalhe.Active() && db::InEditModes(TabelaDetalhe.State())) TabelaDetalhe.Post();
    ValidarPacote();
    RecalcularTotal();
}

void TDMPacotes::ValidarPacote() {
    std::vector<std::string> problemas;
    if (!TabelaPrincipal.Active()) problemas.push_back("Nenhum pacote selecionado");
    std::vector<TItemPacote> itens;
    if (TabelaDetalhe.Active()) {
        db::TDataSet& d = TabelaDetalhe;
        // Rows are fetched to the end before the walk, so that the check does not stop at the part
        // already read.
        d.FetchAll();
        for (auto it = TDataSetIterator::Create(d); it->Next();)
            itens.push_back({d.FieldByName("PRODUTO")->AsString(), d.FieldByName("DESCRICAO")->AsString(),
                             d.FieldByName("UNIDADE")->AsString()});
    }
    for (std::string& p : ProblemasItensPacote(itens, FBancoDados)) problemas.push_back(std::move(p));
    const bool aberto = TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty();
    // Problems are gathered first and raised together, so one message covers the whole bundle.
    // Without a current header the code goes as 0 and the description empty.
    VerificarProblemasPacote(aberto ? TabelaPrincipal.FieldByName("CODIGO")->AsInteger() : 0,
                             aberto ? TabelaPrincipal.FieldByName("DESCRICAO")->AsString() : std::string(), problemas);
}

void TDMPacotes::RecalcularTotal() {
    // The total can be written only while the header is being edited, so outside an edit this does
    // nothing.
    if (!CabecalhoEmEdicao()) return;
    Currency soma;
    if (TabelaDetalhe.Active()) {
        db::TDataSet& d = TabelaDetalhe;
        for (auto it = TDataSetIterator::Create(d); it->Next();) soma += d.FieldByName("VALORTOTAL")->AsCurrency();
    }
    AtribuirCalculado(*TabelaPrincipal.FieldByName("VALORTOTAL"), soma);
}

void TDMPacotes::somarAoTotal(const Currency& Valor) {
    // A zero difference leaves the header field untouched, as when only an item's description or
    // number changed.
    if (!CabecalhoEmEdicao() || Valor.IsZero()) return;
    db::TField& total = *TabelaPrincipal.FieldByName("VALORTOTAL");
    AtribuirCalculado(total, total.AsCurrency() + Valor);
}

void TDMPacotes::AtualizarPrecificacao() {
    // Going back to the fixed pricing changes no data: items keep the values last loaded and the
    // edit permission stays as it is.
    if (TipoPrecificacao() == PrecificacaoFixa || !CabecalhoEmEdicao()) return;
    AtribuirCalculado(*TabelaPrincipal.FieldByName("PERMITIR_EDICAO"), 1);
    if (!TabelaDetalhe.Active()) return;
    db::TDataSet& d = TabelaDetalhe;
    if (db::InEditModes(d.State())) d.Post();
    // Quantity is kept while price and unit are replaced: 2 UN of a product kept by the box
    // becomes 2 CX. A product no longer active raises from aplicarProduto and ends the walk.
    editarItens([&] { aplicarProduto(d.FieldByName("PRODUTO")->AsString()); });
}

void TDMPacotes::editarItens(const std::function<void()>& Editar) {
    db::TDataSet& d = TabelaDetalhe;
    auto it = TDataSetIterator::Create(d);
    try {
        while (it->Next()) {
            d.Edit();
            Editar();
            // Editar may have posted the row itself, so the state is asked again.
            if (db::InEditModes(d.State())) d.Post();
        }
    } catch (...) {
        // Only the row in progress is undone. Rows posted earlier in the walk keep their change,
        // and the caller gets the exception.
        if (db::InEditModes(d.State())) d.Cancel();
        throw;
    }
}

void TDMPacotes::AtualizarSomenteLeitura() {
    // Any pricing other than the fixed one locks the values, so a further pricing type would be
    // locked as well.
    const bool original = TipoPrecificacao() != PrecificacaoFixa;
    TabelaDetalhe.FieldByName("VALORUNIT")->ReadOnly = original;
    TabelaDetalhe.FieldByName("VALORTOTAL")->ReadOnly = original;
}

// ---- Items ----

void TDMPacotes::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    AtribuirCalculado(*DataSet.FieldByName("CODIGO"), TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
    // The number is counted as used only in AfterPost, so a cancelled new item gives it back: with
    // 3 as the highest, both tries get 4. The zero base below makes the whole value of the new
    // item enter the header total when it is posted.
    AtribuirCalculado(*DataSet.FieldByName("ITEM"), FMaiorItem + 1);
    AtribuirCalculado(*DataSet.FieldByName("VALORUNIT"), Currency());
    FTotalItemAnterior = Currency();
    FDescricao.clear();
}

void TDMPacotes::TabelaDetalheAfterOpen(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterOpen(DataSet);
    // New items continue from the numbers already in the opened bundle.
    FMaiorItem = GetUltimoValor(DataSet, "ITEM");
}

void TDMPacotes::TabelaDetalheAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    // The values the row had on arrival are the base for the next post: what is added to the
    // header is the new total less this one.
    FTotalItemAnterior = DataSet.IsEmpty() ? Currency() : DataSet.FieldByName("VALORTOTAL")->AsCurrency();
    FDescricao = DataSet.IsEmpty() ? std::string() : DataSet.FieldByName("DESCRICAO")->AsString();
}

void TDMPacotes::TabelaDetalheAfterPost(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    FMaiorItem = std::max(FMaiorItem, DataSet.FieldByName("ITEM")->AsInteger());
    // Renumbering posts rows without changing their values, so the header total is left alone.
    if (FRenumerando) return;
    const Currency total = DataSet.FieldByName("VALORTOTAL")->AsCurrency();
    // An item going from 10.00 to 15.00 adds 5.00. The base then becomes 15.00, so posting the
    // same row again does not add the 5.00 twice.
    somarAoTotal(total - FTotalItemAnterior);
    FTotalItemAnterior = total;
}

void TDMPacotes::TabelaDetalheAfterDelete(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterDelete(DataSet);
    somarAoTotal(-FTotalExcluido);
    FTotalExcluido = Currency();
    if (renumerarAoExcluir()) RenumerarItens();
    // The deletion, and perhaps the renumbering, left another row current. Its total becomes the
    // base, or zero when no item is left.
    FTotalItemAnterior = DataSet.IsEmpty() ? Currency() : DataSet.FieldByName("VALORTOTAL")->AsCurrency();
}

bool TDMPacotes::renumerarAoExcluir() {
    TParametros parametros(FBancoDados);
    // The parameter is read at each deletion, so a change applies without reopening the module.
    // Any value but "S", including an empty one, leaves gaps.
    return rtl::Trim(parametros.GetParametro("ATUITEXC")) == "S";
}

void TDMPacotes::RenumerarItens() {
    db::TDataSet& d = TabelaDetalhe;
    if (!d.Active()) return;
    // Raised for the whole walk, so that AfterPost skips the totals; the guard lowers it again
    // even when an exception leaves the method.
    rtl::TFlagGuard marca(FRenumerando);
    int numero = 0;
    editarItens([&] {
        // Rows come in item order, so a number only moves down into a gap: 1, 3, 4 becomes 1, 2, 3
        // with no two rows sharing a number on the way. Rows already right are not assigned.
        if (d.FieldByName("ITEM")->AsInteger() != ++numero) AtribuirCalculado(*d.FieldByName("ITEM"), numero);
    });
    // AfterPost can only raise FMaiorItem, so the lower count is set here; otherwise the next item
    // would again leave a gap.
    FMaiorItem = numero;
}

void TDMPacotes::validarProduto(db::TField& Campo) {
    const std::string codigo = rtl::Trim(Campo.AsString());
    if (codigo.empty()) {
        // An emptied product clears what came with it. FDescricao goes first and the flag is up,
        // so neither the description search nor the unit check runs on the cleared fields.
        FDescricao.clear();
        rtl::TFlagGuard definindo(FDefinindoProduto);
        AtribuirCalculado(*TabelaDetalhe.FieldByName("DESCRICAO"), rtl::Variant());
        AtribuirCalculado(*TabelaDetalhe.FieldByName("UNIDADE"), rtl::Variant());
        AtribuirCalculado(*TabelaDetalhe.FieldByName("VALORUNIT"), Currency());
        return;
    }
    aplicarProduto(codigo);
}

// The product's description, cash price and unit into the current item
// (inactive products are not found).
void TDMPacotes::aplicarProduto(const std::string& Codigo) {
    bool achou = false;
    std::string descricao, unidade;
    Currency preco;
    ConsultarLinhas(
        "select DESCRICAO, PVISTA, UNIDADE from PRODUTOS where CODIGO = :CODIGO and coalesce(SITUACAO, 'A') <> 'I'",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(Codigo); },
        [&](db::TIBSQL& q) {
            achou = true;
            descricao = q.Fields(0)->AsString();
            preco = q.Fields(1)->AsCurrency();
            unidade = q.Fields(2)->AsString();
        },
        FBancoDados);
    // Raised before any field is touched, so the item keeps its former description, price and
    // unit.
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {"Produto", Codigo}));
    FDescricao = descricao;
    // While the flag is up, the description is not searched for again and the unit is not checked,
    // since both come from the product itself.
    rtl::TFlagGuard definindo(FDefinindoProduto);
    db::TDataSet& d = TabelaDetalhe;
    AtribuirCalculado(*d.FieldByName("DESCRICAO"), descricao);
    AtribuirCalculado(*d.FieldByName("VALORUNIT"), preco);
    AtribuirCalculado(*d.FieldByName("UNIDADE"), unidade);
}

void TDMPacotes::validarUnidade(db::TField& Campo) {
    if (FDefinindoProduto) return;
    const std::string produto = TabelaDetalhe.FieldByName("PRODUTO")->AsString();
    double fator = 0;
    // Only the yes or no matters here; the factor found is not used.
    if (!FatorUnidadeProduto(produto, Campo.AsString(), fator, true, FBancoDados))
        throw rtl::Exception(rtl::Format("Unidade %s inválida para este item", {Campo.AsString()}));
}

void TDMPacotes::localizarPorDescricao(db::TField& Campo) {
    // Text equal to the current description, whatever its case, needs no search. A search that
    // finds nothing changes nothing either, and OnChange then restores the old text.
    if (FDefinindoProduto || Campo.IsNull() || rtl::SameText(Campo.AsString(), FDescricao)) return;
    TDMProdutos& p = Produtos();
    if (p.Localizar("PR.DESCRICAO", Campo.AsString(), 2, true) && ModuloTemRegistro(&p))
        TabelaDetalhe.FieldByName("PRODUTO")->SetAsString(p.TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

void TDMPacotes::PesquisarProduto() {
    TDMProdutos& p = Produtos();
    if (!p.Pesquisar(false) || !ModuloTemRegistro(&p)) return;
    db::TDataSet& d = TabelaDetalhe;
    if (!db::InEditModes(d.State())) {
        // The product goes into the current row, replacing the one there; a row is appended only
        // when the bundle has no items yet.
        if (d.IsEmpty()) d.Append();
        else d.Edit();
    }
    d.FieldByName("PRODUTO")->SetAsString(p.TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

// ---- The one-off conversion of the edit permission ----

void TDMPacotes::ConverterDadosPacotes() {
    std::string versao;
    // The suffix makes a schema of the same version rank above the conversion's: "2.12.0" is
    // compared as "2.12.0.0.9999" and passes, while "2.11.0" stays below and ends the method
    // before the marker is written, so a later upgrade still converts.
    ConsultarLinhas("select VERSAO_BANCO from GERAL", nullptr,
                    [&](db::TIBSQL& q) { versao = rtl::Trim(q.Fields(0)->AsString()); }, FBancoDados);
    // A schema before this conversion's version has no such data.
    if (MaiorVersao(versao + ".0.9999", VersaoConversao) == VersaoConversao) return;
    std::string marca;
    LerConfiguracao(ChaveConversao, "", false, marca, FBancoDados);
    marca = rtl::Trim(marca);
    if (!marca.empty() && MaiorVersao(marca, VersaoConversao) != VersaoConversao) return;
    quarv::GravarLog("******* Iniciando conversão dados de pacotes QUARV 2.12");
    std::vector<int> codigos;
    std::string sql = "select pc.CODIGO from PACOTES pc";
    AdicionarCondicao(sql, ccAnd, CondicaoPacoteProprio("pc"));
    ConsultarLinhas(sql, nullptr, [&](db::TIBSQL& q) { codigos.push_back(q.Fields(0)->AsInteger()); }, FBancoDados);
    if (!codigos.empty()) {
        std::vector<std::pair<int, int>> valores;
        // A bundle without an old key gets 0, no edit permission. The values are read before the
        // update transaction starts.
        for (int codigo : codigos)
            valores.emplace_back(codigo, LerConfiguracaoInt("pacotes.permitir_edicao." + std::to_string(codigo), 0,
                                                             false, FBancoDados));
        try {
            // One statement serves all the bundles inside a single transaction, so a failure does
            // not leave some of them converted.
            NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
                q.SQL().SetText("update PACOTES set PERMITIR_EDICAO = :PERMITIR_EDICAO where CODIGO = :CODIGO");
                for (const auto& [codigo, valor] : valores) {
                    q.ParamByName("PERMITIR_EDICAO")->SetAsInteger(valor);
                    q.ParamByName("CODIGO")->SetAsInteger(codigo);
                    q.ExecQuery();
                    q.Close();
                }
            });
        } catch (const std::exception& e) {
            quarv::GravarLog(std::string("Erro na atualização: ") + e.what());
            // Raised again so that the marker below is not written and the conversion is tried at
            // the next opening.
            throw;
        }
        quarv::GravarLog("******* Conversão dados de pacotes QUARV 2.12 finalizada com sucesso");
    }
    // Written even when there were no bundles, so that an empty database is marked as well.
    GravarConfiguracao(ChaveConversao, TipoConfigTexto, rtl::Variant(std::string(VersaoConversao)), FBancoDados);
}

}  // namespace quarv
