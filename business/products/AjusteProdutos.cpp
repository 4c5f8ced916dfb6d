// The product side of the adjustment: the lookups of an item's product (by
// code, reference, barcode or description, with the register offered for an
// unknown code), the serial of an item, the barcode readings and zeroing.
#include "business/products/AjusteDados.h"

#include <cmath>

#include "business/products/SeriacaoDocumento.h"
#include "business/products/ProdutosConfig.h"
#include "business/products/ProdutosDados.h"
#include "business/products/TiposProduto.h"
#include "business/products/UnitProdutos.h"
#include "common/DataSetIterator.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "common/Senhas.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/Interfaces.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/DadosMCadastroQUARV.h"
#include "framework/SelecaoGridDialog.h"
#include "framework/JanelasCadastro.h"
#include "platform/db/DBClient.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"

namespace quarv {

using db::TDataSetState;
using db::TFieldType;
using rtl::Currency;

namespace {

// Deleter for the progress window's unique_ptr: the window goes through ui::Free even when an
// exception leaves ZerarEstoque halfway.
struct TLiberarProgresso {
    void operator()(TFProgresso* p) const { ui::Free(p); }
};

// What the adjustment needs of a product at the stock date, in its own unit.
struct TDadosProduto {
    // Stays false when the query gives no row. The other members then hold their defaults, so
    // callers test this first.
    bool Achou = false;
    std::string Codigo, Descricao, Referencia, CodigoBarras, Unidade, Modelo, Cor, Tamanho, Situacao;
    double Fator = 1;
    Currency PVista, CustoMedio, CustoReposicao;
    bool ComEstoque = false;   // read with its stock at the date
    double Estoque = 0;
};

// Runs either of the two product queries, which must return the same first 13 columns in this
// order, since they are read by position. The query is closed before returning so the same
// prepared statement can run again for the next product.
TDadosProduto lerProduto(db::TIBSQL& q, db::TIBTransaction& tr, const std::string& codigo, rtl::TDateTime data) {
    TDadosProduto p;
    tr.EnsureStarted();
    q.ParamByName("DATA")->SetAsDate(data);
    q.ParamByName("CODIGO")->SetAsString(codigo);
    q.ExecQuery();
    if (!q.Eof()) {
        p.Achou = true;
        p.Codigo = q.Fields(0)->AsString();
        p.Descricao = q.Fields(1)->AsString();
        p.Referencia = q.Fields(2)->AsString();
        p.CodigoBarras = q.Fields(3)->AsString();
        p.Unidade = q.Fields(4)->AsString();
        p.Fator = q.Fields(5)->AsFloat();
        p.Modelo = q.Fields(6)->AsString();
        p.Cor = q.Fields(7)->AsString();
        p.Tamanho = q.Fields(8)->AsString();
        // Trimmed because validarProduto compares it with exactly "I", and padding would let an
        // inactive product through.
        p.Situacao = rtl::Trim(q.Fields(9)->AsString());
        p.PVista = q.Fields(10)->AsCurrency();
        p.CustoMedio = q.Fields(11)->AsCurrency();
        p.CustoReposicao = q.Fields(12)->AsCurrency();
        // A fourteenth column exists only in the query that also brings the stock. ComEstoque
        // records that, so a stock of 0 that was read can be told from one that was not.
        if (q.FieldCount() > 13) {
            p.ComEstoque = true;
            // No stock value for the product counts as zero.
            p.Estoque = q.Fields(13)->IsNull() ? 0 : q.Fields(13)->AsFloat();
        }
    }
    q.Close();
    return p;
}

}  // namespace

// Returns only once a product with Valor exists in the chosen column, and throws when the user
// declines to register one. Any Campo other than CODIGO_BARRAS is searched as CODIGO. If the user
// saves the new product under another code, or closes the window without saving, the loop finds
// nothing and asks again.
void TDMAjuste::localizarOuCadastrar(const std::string& Campo, const std::string& Valor, const std::string& Rotulo) {
    auto existe = [&](std::string& codigo) {
        // A column name cannot be a query parameter, so it is picked from two fixed names, while
        // the typed value goes in as :V.
        ConsultarLinhas(
            "select first 1 CODIGO from PRODUTOS where " + std::string(Campo == "CODIGO_BARRAS" ? "CODIGO_BARRAS" : "CODIGO") +
                " = :V",
            [&](db::TIBSQL& q) { q.ParamByName("V")->SetAsString(Valor); },
            [&](db::TIBSQL& q) { codigo = q.Fields(0)->AsString(); }, FBancoDados);
        return !codigo.empty();
    };
    std::string codigo;
    while (!existe(codigo)) {
        if (ui::MessageDlg(rtl::Format("%s '%s' não cadastrado", {Rotulo, Valor}) + ". Cadastrar agora?",
                           ui::mtConfirmation, ui::mbYesNo, ui::mbNo) != ui::mrYes)
            throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Rotulo, Valor}));
        // A new product carrying the typed value, saved in the products
        // window; then the look-up runs again.
        ExigirTelaDoMenu("ProdutosServios1");
        auto* produtos = ui::New<TDMProdutos>(this, FBancoDados);
        try {
            produtos->Novo();
            produtos->TabelaPrincipal.FieldByName(Campo == "CODIGO_BARRAS" ? "CODIGO_BARRAS" : "CODIGO")->SetAsString(Valor);
            AbrirFormCadastro<TFormProdutos>(produtos, true, true, true);
            // A record still being edited when the window closes is abandoned before its module is
            // released.
            if (produtos->EmEdicao()) produtos->Desistir();
        } catch (...) {
            ui::Free(produtos);
            throw;
        }
        ui::Free(produtos);
    }
}

// Checks a product code put in an item and fills the rest of the item from it. The steps depend on
// each other: the unit and serial must be in the row before the duplicate check, and the unit's
// factor before calcularItem. A null field, or a call while the item's fields are being filled,
// does nothing.
void TDMAjuste::validarProduto(db::TField& Campo) {
    if (Campo.IsNull() || FDefinindoProduto) return;
    db::TDataSet& d = TabelaDetalhe;
    // The time of day is dropped, since the date is compared with the store's day and a time part
    // would make them differ.
    const rtl::TDateTime dataEstoque = std::floor(TabelaPrincipal.FieldByName("DATA")->AsDateTime());
    // 1. The stock to deliver is known only for today.
    if (TabelaPrincipal.FieldByName("INCLUIR_QTD_A_ENTREGAR_ESTOQUE")->AsInteger() == 1 &&
        dataEstoque != DiaLoja(FBancoDados))
        throw rtl::Exception(
            "Data do estoque diferente da data atual, e ajuste inclui quantidade a entregar. Não é possível calcular o "
            "estoque.");
    // 2. The product, registered now when the user says so.
    const std::string codigo = Campo.AsString();
    // Its stock comes with the row unless another item of the product
    // already counts it (a serial product asks its own below).
    db::TIBSQL& consulta = FItensPorProduto.count(chaveProduto(codigo, {})) ? QyProduto : QyProdutoEstoque;
    // The query with stock is used only when no item is counted yet under this product without a
    // serial. Otherwise the cheaper row without stock is enough.
    TDadosProduto p = lerProduto(consulta, TRConsulta, codigo, dataEstoque);
    if (!p.Achou) {
        // Registered now (the look-ups read committed rows), or refused.
        localizarOuCadastrar("CODIGO", codigo, Campo.DisplayLabel());
        // The first read found nothing, so the row is read again now that the product exists.
        p = lerProduto(consulta, TRConsulta, codigo, dataEstoque);
    }
    // The item's values that follow read the same row once more: kept for them.
    FProdutoLido = std::make_shared<TDadosProduto>(p);
    // Reached when even the second read gives no row. The empty record kept just above does no
    // harm to later items, because calcularItem uses it only if its code equals the item's.
    if (!p.Achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), codigo}));
    // 3. Inactive products are not counted.
    if (p.Situacao == "I")
        throw rtl::Exception(rtl::Format("Operação não permitida. Produto inativo.\r\rCódigo: %s\rDescrição: %s",
                                         {p.Codigo, p.Descricao}));
    // 4. The product's texts and unit (or the unit it was read by).
    FDescricao = p.Descricao;
    // With FDescricao and FCodigoBarras, this remembers what the current product shows. The
    // look-ups by reference, barcode and description compare against them and skip a value that
    // already belongs to the product.
    FReferencia = p.Referencia;
    FCodigoBarras = p.CodigoBarras;
    // While this is set, the look-ups and validarUnidade return at once. Without it, filling in
    // the description or barcode could start another product search from inside this one.
    FDefinindoProduto = true;
    try {
        auto texto = [&](const char* c, const std::string& v) {
            // An empty text is written as null, so a value left by the item's previous product
            // does not remain.
            AtribuirCalculado(*d.FieldByName(c), v.empty() ? rtl::Variant() : rtl::Variant(v));
        };
        texto("DESCRICAO", p.Descricao);
        texto("REFERENCIA", p.Referencia);
        texto("CODIGO_BARRAS", p.CodigoBarras);
        texto("MODELO", p.Modelo);
        texto("COR", p.Cor);
        texto("TAMANHO", p.Tamanho);
        AtribuirCalculado(*d.FieldByName("FATOR_UNIDADE_PRODUTO"), rtl::Variant(p.Fator));
        // A barcode may belong to a unit other than the product's own. If the product is kept in
        // UN with factor 1 and the code read was for a CX of 12, the item gets UNIDADE CX and
        // FATOR_UNIDADE 12, while FATOR_UNIDADE_PRODUTO stays 1.
        const bool lida = !FUnidadeLida.empty();
        texto("UNIDADE", lida ? FUnidadeLida : p.Unidade);
        AtribuirCalculado(*d.FieldByName("FATOR_UNIDADE"), rtl::Variant(lida ? FFatorLido : p.Fator));
    } catch (...) {
        // Must be lowered on failure too, or every later validation of the item would be skipped.
        FDefinindoProduto = false;
        throw;
    }
    FDefinindoProduto = false;
    // 5. The serial of a serial-controlled product.
    SolicitarNumeroSerie();
    // 6. One item per product, unit and serial.
    ValidarDetalheDuplicado(Campo);
    // 7. and 8. Stock, cost and price at the stock date, in the item's unit.
    calcularItem();
}

// Sets the item's stock, cost and price in the item's own unit. With a product factor of 1 and an
// item factor of 12 the conversion is 12: a stock of 30 becomes 2.5, and a cost of 2.00 becomes
// 24.00. Quantities are divided by the conversion and money is multiplied by it.
void TDMAjuste::calcularItem() {
    db::TDataSet& d = TabelaDetalhe;
    const std::string produto = d.FieldByName("PRODUTO")->AsString();
    if (rtl::Trim(produto).empty()) return;
    const rtl::TDateTime dataEstoque = std::floor(TabelaPrincipal.FieldByName("DATA")->AsDateTime());
    TDadosProduto p;
    // The row validarProduto has just read is reused only for the same product, which saves a
    // second query.
    if (auto lido = std::static_pointer_cast<const TDadosProduto>(FProdutoLido); lido && lido->Codigo == produto)
        p = *lido;
    else
        p = lerProduto(QyProduto, TRConsulta, produto, dataEstoque);
    // Used once and dropped, so a later change of unit reads current values from the database.
    FProdutoLido.reset();
    // A product factor of zero counts as 1, because it is the divisor below.
    const double fp = p.Fator != 0 ? p.Fator : 1;
    const double fi = d.FieldByName("FATOR_UNIDADE")->AsFloat();
    const double conversao = fi / fp;
    double estoque = 0;
    // When another item already counts this stock, this one keeps 0. Otherwise the same units
    // would be counted twice in the adjustment.
    if (!estoqueContadoEmOutroItem(d)) {
        ui::TWaitCursor espera;
        MostrarStatus("Calculando estoque...");
        try {
            const std::string serie = rtl::Trim(d.FieldByName("NUMERO_SERIE")->AsString());
            // The stock that came with the row is for the whole product, so it is passed on only
            // when the item has no serial. In the other cases a null pointer goes in its place.
            estoque = estoqueDoProduto(produto, serie, p.ComEstoque && serie.empty() ? &p.Estoque : nullptr);
        } catch (...) {
            // The status text is cleared on failure as well, or the message would stay on screen.
            MostrarStatus("");
            throw;
        }
        MostrarStatus("");
    }
    Currency custo = p.CustoMedio;
    // The replacement cost stands in only when the average cost is exactly zero and the
    // configuration allows it.
    if (custo == Currency() && FConfig.UsarCustoReposicao) custo = p.CustoReposicao;
    AtribuirCalculado(*d.FieldByName("ESTOQUEATUAL"), rtl::Variant(rtl::SimpleRoundTo(estoque / conversao, -4)));
    AtribuirCalculado(*d.FieldByName("PCUSTO"), rtl::Variant(Currency::FromDouble(custo.ToDouble() * conversao)));
    AtribuirCalculado(*d.FieldByName("PVISTA"), rtl::Variant(Currency::FromDouble(p.PVista.ToDouble() * conversao)));
}

// Accepts a unit only if the product has a factor for it. The factor is written before
// calcularItem, which converts by FATOR_UNIDADE, and the duplicate check runs again because the
// unit is part of what makes an item unique.
void TDMAjuste::validarUnidade(db::TField& Campo) {
    if (FDefinindoProduto || rtl::Trim(Campo.AsString()).empty()) return;
    db::TDataSet& d = TabelaDetalhe;
    const std::string produto = d.FieldByName("PRODUTO")->AsString();
    double fator = 0;
    if (!FatorUnidadeProduto(produto, Campo.AsString(), fator, false, FBancoDados))
        throw rtl::Exception(rtl::Format("Unidade %s inválida para este item", {Campo.AsString()}));
    AtribuirCalculado(*d.FieldByName("FATOR_UNIDADE"), rtl::Variant(fator));
    ValidarDetalheDuplicado(Campo);
    calcularItem();
}

// Turns a typed reference into a product code. Setting PRODUTO hands over to validarProduto, which
// fills the other fields.
void TDMAjuste::localizarPorReferencia(db::TField& Campo) {
    if (FDefinindoProduto || Campo.IsNull() || rtl::SameText(Campo.AsString(), FReferencia)) return;
    std::string codigo;
    // Inactive products are left out, and a null SITUACAO counts as active. When several products
    // share the reference, one row is taken without asking and no order is defined.
    ConsultarLinhas(
        "select first 1 P.CODIGO from REFERENCIAS R inner join PRODUTOS P on (P.CODIGO = R.PRODUTO)\n"
        "where R.REFERENCIA = :R and coalesce(P.SITUACAO, 'A') <> 'I'",
        [&](db::TIBSQL& q) { q.ParamByName("R")->SetAsString(Campo.AsString()); },
        [&](db::TIBSQL& q) { codigo = q.Fields(0)->AsString(); }, FBancoDados);
    if (codigo.empty()) throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {Campo.DisplayLabel(), Campo.AsString()}));
    TabelaDetalhe.FieldByName("PRODUTO")->SetAsString(codigo);
}

// Finds the product by barcode and carries over the unit that barcode stands for. An erased
// barcode clears the product, unless the current product has no barcode either, in which case
// nothing has changed.
void TDMAjuste::localizarPorCodigoBarras(db::TField& Campo) {
    if (FDefinindoProduto || rtl::SameText(Campo.AsString(), FCodigoBarras)) return;
    db::TDataSet& d = TabelaDetalhe;
    const std::string valor = rtl::Trim(Campo.AsString());
    if (valor.empty()) {
        d.FieldByName("PRODUTO")->Clear();
        return;
    }
    qryProduto.Close();
    TRConsulta.EnsureStarted();
    qryProduto.ParamByName("TABELA")->SetAsInteger(0);
    qryProduto.ParamByName("CODIGO")->SetAsString("");
    // The search takes at most 14 characters of the barcode, while the registration below receives
    // the whole trimmed value.
    qryProduto.ParamByName("CODIGO_BARRAS")->SetAsString(rtl::Copy(valor, 1, 14));
    qryProduto.ParamByName("DESCRICAO")->SetAsString("");
    qryProduto.ParamByName("REFERENCIA")->SetAsString("");
    qryProduto.Open();
    // RecordCount counts only the rows fetched so far, so all are fetched before it decides
    // whether to show the choice.
    qryProduto.FetchAll();
    if (qryProduto.IsEmpty()) {
        // Returns only when a product with this barcode exists, so the query after it has a code
        // to find. No read unit is set on this path, and the item takes the product's own unit.
        localizarOuCadastrar("CODIGO_BARRAS", valor, Campo.DisplayLabel());
        std::string codigo;
        ConsultarLinhas(
            "select first 1 CODIGO from PRODUTOS where CODIGO_BARRAS = :V",
            [&](db::TIBSQL& q) { q.ParamByName("V")->SetAsString(valor); },
            [&](db::TIBSQL& q) { codigo = q.Fields(0)->AsString(); }, FBancoDados);
        d.FieldByName("PRODUTO")->SetAsString(codigo);
        return;
    }
    // Several rows match, so the user picks one in the grid, which works on qryProduto itself; the
    // fields read afterwards come from the chosen row.
    if (qryProduto.RecordCount() > 1) {
        auto* dlg = ui::New<TdlgSelecaoGrid>(nullptr);
        dlg->SetDataSet(&qryProduto);
        const bool ok = dlg->ShowModal() == ui::mrOk;
        ui::Free(dlg);
        if (!ok) throw rtl::Exception("Operação cancelada pelo usuário");
    }
    // These two values reach validarProduto while PRODUTO is being set below. FUnidadeLida is
    // cleared on both ways out, or the next product typed by hand would inherit this unit. The
    // factor can stay, since it is read only when the unit is not empty.
    FUnidadeLida = qryProduto.FieldByName("UNIDADE")->AsString();
    FFatorLido = qryProduto.FieldByName("FATOR_UNIDADE")->AsFloat();
    const std::string codigo = qryProduto.FieldByName("CODIGO")->AsString();
    try {
        d.FieldByName("PRODUTO")->SetAsString(codigo);
    } catch (...) {
        FUnidadeLida.clear();
        throw;
    }
    FUnidadeLida.clear();
}

// Searches the products module by description. Unlike the look-ups by reference and barcode,
// finding nothing raises no error here and leaves the item's product as it was.
void TDMAjuste::localizarPorDescricao(db::TField& Campo) {
    if (FDefinindoProduto || Campo.IsNull() || Campo.AsString() == FDescricao) return;
    TDMProdutos& p = Produtos();
    if (p.Localizar("PR.DESCRICAO", Campo.AsString(), 2, true) && ModuloTemRegistro(&p))
        TabelaDetalhe.FieldByName("PRODUTO")->SetAsString(p.TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

// The item is put into editing only after a product has been chosen, so giving up the search
// leaves the row untouched.
void TDMAjuste::PesquisarProduto() {
    TDMProdutos& p = Produtos();
    if (!p.Pesquisar(false) || !ModuloTemRegistro(&p)) return;
    db::TDataSet& d = TabelaDetalhe;
    if (!db::InEditModes(d.State())) d.Edit();
    d.FieldByName("PRODUTO")->SetAsString(p.TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

// Brings the products module to the item's product, and skips the search when it already stands
// there. The result tells whether the product was found.
bool TDMAjuste::PosicionarProduto() {
    TDMProdutos& p = Produtos();
    const std::string codigo = TabelaDetalhe.FieldByName("PRODUTO")->AsString();
    if (ModuloTemRegistro(&p) && p.TabelaPrincipal.FieldByName("CODIGO")->AsString() == codigo) return true;
    return p.Localizar("PR.CODIGO", codigo);
}

// Puts the serial number in the current item. Nothing is asked in internal mode, when the access
// code is waived, or while the header is not being edited.
void TDMAjuste::SolicitarNumeroSerie() {
    if (FModoInterno || FDispensarCodigoAcesso || !CabecalhoEmEdicao()) return;
    db::TDataSet& d = TabelaDetalhe;
    // AdicionarItemLido has already asked for the serial, so its answer is used and the user is
    // not asked twice. An empty answer is valid too and is written as null.
    if (FSerieDefinida) {
        if (!db::InEditModes(d.State())) d.Edit();
        AtribuirCalculado(*d.FieldByName("NUMERO_SERIE"), FSerieLida.empty() ? rtl::Variant() : rtl::Variant(FSerieLida));
        return;
    }
    TPedidoSeriacao pedido;
    pedido.Produto = d.FieldByName("PRODUTO")->AsString();
    pedido.NumeroSerie = d.FieldByName("NUMERO_SERIE")->AsString();
    pedido.Descricao = d.FieldByName("DESCRICAO")->AsString();
    pedido.Visualizacao = FConfig.TipoVisualizacaoSeriacao;
    pedido.BancoDados = FBancoDados;
    std::string serie;
    // Without an answer the item keeps the serial it had.
    if (!SolicitarSeriacao(pedido, serie)) return;
    if (!db::InEditModes(d.State())) d.Edit();
    AtribuirCalculado(*d.FieldByName("NUMERO_SERIE"), rtl::Variant(serie));
}

// ---- Reading ----

double ExtrairQtdTexto(const std::string& Texto) {
    // The quantity is what stands before the first asterisk: "3*789" gives 3 and plain "789" gives
    // 1. Text there that is not a number throws.
    const size_t p = Texto.find('*');
    if (p == std::string::npos) return 1;
    double q = 0;
    if (!rtl::TryKeyedToFloat(Texto.substr(0, p), q)) throw rtl::Exception(MsgQuantidadeInvalida);
    return q;
}

// The counterpart of ExtrairQtdTexto: "3*789" gives "789". Only the first asterisk splits, so
// "2*3*789" gives "3*789".
std::string ExtrairProdutoTexto(const std::string& Texto) {
    const size_t p = Texto.find('*');
    return rtl::Trim(p == std::string::npos ? Texto : Texto.substr(p + 1));
}

// Leaves qryProduto on the row of the product read, for the caller to take its fields. The result
// is false only when the user cancels the choice, which also sets Cancelado; no match at all
// throws.
bool TDMAjuste::LocalizarProdutoLido(const std::string& Texto, bool& Cancelado) {
    Cancelado = false;
    qryProduto.Close();
    TRConsulta.EnsureStarted();
    qryProduto.ParamByName("TABELA")->SetAsInteger(0);
    // The same text is tried as code, barcode, description and reference, each cut to its own
    // length, so one reading may match several products.
    qryProduto.ParamByName("CODIGO")->SetAsString(rtl::Copy(Texto, 1, 16));
    qryProduto.ParamByName("CODIGO_BARRAS")->SetAsString(rtl::Copy(Texto, 1, 14));
    qryProduto.ParamByName("DESCRICAO")->SetAsString(rtl::Copy(Texto, 1, 60));
    qryProduto.ParamByName("REFERENCIA")->SetAsString(rtl::Copy(Texto, 1, 13));
    qryProduto.Open();
    qryProduto.FetchAll();
    if (qryProduto.IsEmpty()) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {std::string("CODIGO"), Texto}));
    qryProduto.First();
    if (qryProduto.RecordCount() > 1) {
        auto* dlg = ui::New<TdlgSelecaoGrid>(nullptr);
        dlg->SetDataSet(&qryProduto);
        const bool ok = dlg->ShowModal() == ui::mrOk;
        ui::Free(dlg);
        if (!ok) {
            Cancelado = true;
            return false;
        }
    }
    return true;
}

// Adds a reading to the item with the same product, unit and serial, or creates that item. Remover
// subtracts the quantity instead.
void TDMAjuste::AdicionarItemLido(const std::string& Texto, bool Remover, double Quantidade) {
    if (!CabecalhoEmEdicao()) throw rtl::Exception(MsgDadosNaoEmEdicao);
    db::TIBDataSet& d = TabelaDetalhe;
    // An item left in editing is settled before the cursor moves: one without a product is
    // dropped, any other is posted.
    if (db::InEditModes(d.State())) {
        if (rtl::Trim(d.FieldByName("PRODUTO")->AsString()).empty()) d.Cancel();
        else d.Post();
    }
    bool cancelado = false;
    if (!LocalizarProdutoLido(Texto, cancelado)) return;
    const std::string codigo = qryProduto.FieldByName("CODIGO")->AsString();
    const std::string unidade = qryProduto.FieldByName("UNIDADE")->AsString();
    const double fator = qryProduto.FieldByName("FATOR_UNIDADE")->AsFloat();
    // A serial product asks its serial before its item is looked for.
    std::string serie;
    if (!FModoInterno && !FDispensarCodigoAcesso && LerProdutoSeriado(codigo, FBancoDados).Seriacao) {
        TPedidoSeriacao pedido;
        pedido.Produto = codigo;
        pedido.Descricao = qryProduto.FieldByName("DESCRICAO")->AsString();
        pedido.Visualizacao = FConfig.TipoVisualizacaoSeriacao;
        pedido.BancoDados = FBancoDados;
        // Giving up on the serial ends the reading before any item is created or changed for it.
        if (!SolicitarSeriacao(pedido, serie)) return;
    }
    // The item of that product, unit and serial, or a new one.
    bool achou = false;
    // Only a product and serial some item already has needs a search.
    if (FItensPorProduto.count(chaveProduto(codigo, serie)) > 0) {
        TSemControles desabilitados(d);
        if (!serie.empty()) {
            achou = d.Locate("PRODUTO;UNIDADE;NUMERO_SERIE", {rtl::Variant(codigo), rtl::Variant(unidade),
                                                              rtl::Variant(serie)});
        } else if (d.Locate("PRODUTO;UNIDADE", {rtl::Variant(codigo), rtl::Variant(unidade)})) {
            // The first item of the product and unit may be one of its serials.
            achou = d.FieldByName("NUMERO_SERIE")->AsString().empty();
            // If the item with serial S1 comes before the one without a serial, Locate stops at
            // S1. The scan then goes through the rows for one with the same product and unit and
            // no serial.
            if (!achou)
                for (d.First(); !d.Eof(); d.Next())
                    if (d.FieldByName("PRODUTO")->AsString() == codigo &&
                        d.FieldByName("UNIDADE")->AsString() == unidade &&
                        d.FieldByName("NUMERO_SERIE")->AsString().empty()) {
                        achou = true;
                        break;
                    }
        }
    }
    if (achou) {
        d.Edit();
    } else {
        d.Append();
        // Unit, factor and serial are set before PRODUTO, because validarProduto and
        // SolicitarNumeroSerie pick them up while that field is being assigned.
        FUnidadeLida = unidade;
        FFatorLido = fator;
        FSerieDefinida = true;
        FSerieLida = serie;
        try {
            d.FieldByName("PRODUTO")->SetAsString(codigo);
        } catch (...) {
            // The values of this reading are withdrawn and the half-made row is dropped, so the
            // next item does not start with them.
            FUnidadeLida.clear();
            FSerieDefinida = false;
            d.Cancel();
            throw;
        }
        FUnidadeLida.clear();
        FSerieDefinida = false;
    }
    try {
        db::TField* real = d.FieldByName("ESTOQUEREAL");
        // Rounding to four decimals keeps repeated readings exact: 0.1 plus 0.2 is stored as 0.3,
        // and removals can come back to a true zero for the test below.
        real->SetAsFloat(rtl::SimpleRoundTo(real->AsFloat() + (Remover ? -Quantidade : Quantidade), -4));
        d.Post();
    } catch (...) {
        d.Cancel();
        throw;
    }
    // Removing 3 from a counted 3 leaves nothing, so the item itself goes. A count of zero reached
    // without Remover stays.
    if (Remover && d.FieldByName("ESTOQUEREAL")->AsFloat() == 0) d.Delete();
}

// ---- Totals ----

void TDMAjuste::TotalizarItens(Currency& Valor, Currency& Custo) {
    // Adds up the items' value and cost, and checks on the way that each product still exists.
    // Both totals start at zero, which is also the result when the item table is closed.
    Valor = Custo = Currency();
    db::TIBDataSet& d = TabelaDetalhe;
    if (!d.Active()) return;
    // A row still being edited is posted first so that its latest values enter the totals.
    if (db::InEditModes(d.State())) d.Post();
    // Needed for the percentage, as RecordCount covers only the rows already fetched.
    d.FetchAll();
    const int total = d.RecordCount();
    db::TIBSQL existe(FBancoDados);
    existe.SetTransaction(&TRConsulta);
    TRConsulta.EnsureStarted();
    existe.SQL().SetText("select 1 from PRODUTOS where CODIGO = :CODIGO");
    // Prepared once and run for each item. It must be closed after each run before it can be
    // executed again.
    existe.Prepare();
    int n = 0, ultimo = -1;
    try {
        auto it = TDataSetIterator::Create(d);
        while (it->Next()) {
            existe.ParamByName("CODIGO")->SetAsString(d.FieldByName("PRODUTO")->AsString());
            existe.ExecQuery();
            const bool achou = !existe.Eof();
            existe.Close();
            if (!achou) {
                const std::string id = FConfig.IdentificacaoProduto == "R"   ? "REFERENCIA"
                                       : FConfig.IdentificacaoProduto == "B" ? "CODIGO_BARRAS"
                                                                             : "PRODUTO";
                const int item = d.FieldByName("ITEM")->AsInteger();
                const std::string valor = d.FieldByName(id)->AsString(), descricao = d.FieldByName("DESCRICAO")->AsString();
                // The place is noted while the iterator is still on the failing item. The iterator
                // is released before going back there, so the user ends up on the item that the
                // message names.
                const db::TBookmark falho = d.GetBookmark();
                it.reset();
                d.GotoBookmark(falho);
                MostrarStatus("");
                throw rtl::Exception(rtl::Format("Produto inválido!\r\rItem: %d\r%s: %s\rDescrição: %s",
                                                 {item, rotuloIdentificacao(), valor, descricao}));
            }
            Valor += d.FieldByName("VALORTOTAL")->AsCurrency();
            Custo += Currency::FromDouble(d.FieldByName("CUSTO_TOTAL")->AsFloat());
            ++n;
            const int pct = total > 0 ? n * 100 / total : 100;
            // The status changes only when the whole percentage does. With 1000 items that is 101
            // messages, from 0 to 100, and starting at -1 lets the 0 appear.
            if (pct != ultimo) {
                ultimo = pct;
                MostrarStatus(rtl::Format("Processando itens [%d%%]", {pct}));
            }
        }
    } catch (...) {
        MostrarStatus("");
        throw;
    }
    MostrarStatus("");
}

// ---- Zeroing ----

int TDMAjuste::ZerarEstoque(int Secao, const std::string& LocacaoInicial, const std::string& LocacaoFinal,
                            int Responsavel, bool Inativo, bool Ativo, bool Negativo, bool Positivo,
                            rtl::TDateTime Data) {
    // The result is the number of the adjustment created, or 0 when nothing was done: the header
    // is being edited, the access code was refused, or the user did not confirm.
    if (CabecalhoEmEdicao()) return 0;
    if (!FModoInterno && !FDispensarCodigoAcesso && !ValidarCodigoAcesso()) return 0;
    std::string nome;
    ConsultarLinhas(
        "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :C",
        [&](db::TIBSQL& q) { q.ParamByName("C")->SetAsInteger(Responsavel); },
        [&](db::TIBSQL& q) { nome = q.Fields(0)->AsString(); }, FBancoDados);
    if (ui::MessageDlg(rtl::Format("Será gerado um novo ajuste alterando o estoque de todos os itens para zero\r\n\r\n"
                                   "Data do estoque: %s\r\nResponsável: %5.5d - %s\r\n\r\nConfirma?",
                                   {rtl::DateToStr(Data), Responsavel, nome}),
                       ui::mtConfirmation, ui::mbYesNo, ui::mbYes) != ui::mrYes)
        return 0;
    std::unique_ptr<TFProgresso, TLiberarProgresso> progresso(TFProgresso::Inicializar("Zerando estoque...", 0, false));
    db::TIBTransaction tr(FBancoDados);
    int numero = 0;
    {
        // The procedure and the log entry share this transaction. If either throws, Commit is not
        // reached, so there is no adjustment without its log entry.
        db::TTransactionGuard guarda(tr);
        db::TIBSQL q(FBancoDados);
        q.SetTransaction(&tr);
        q.SQL().SetText(
            "execute procedure SP_ZERAESTOQUE(:EMPRESA_ID, :DATA_ESTOQUE, :RESPONSAVEL, :SECAO, :LOCACAO_INICIAL, "
            ":LOCACAO_FINAL, :ESTOQUE_POSITIVO, :ESTOQUE_NEGATIVO, :SITUACAO_ATIVO, :SITUACAO_INATIVO);");
        q.ParamByName("EMPRESA_ID")->SetAsInteger(1);
        q.ParamByName("DATA_ESTOQUE")->SetAsDate(std::floor(Data));
        q.ParamByName("RESPONSAVEL")->SetAsInteger(Responsavel);
        q.ParamByName("SECAO")->SetAsInteger(Secao);
        q.ParamByName("LOCACAO_INICIAL")->SetAsString(LocacaoInicial);
        q.ParamByName("LOCACAO_FINAL")->SetAsString(LocacaoFinal);
        q.ParamByName("ESTOQUE_POSITIVO")->SetAsInteger(Positivo ? 1 : 0);
        q.ParamByName("ESTOQUE_NEGATIVO")->SetAsInteger(Negativo ? 1 : 0);
        q.ParamByName("SITUACAO_ATIVO")->SetAsInteger(Ativo ? 1 : 0);
        q.ParamByName("SITUACAO_INATIVO")->SetAsInteger(Inativo ? 1 : 0);
        q.ExecQuery();
        // The number the procedure took: right whatever other stations
        // create meanwhile.
        numero = q.Fields(0)->AsInteger();
        q.Close();
        GravarLogTabela('I', "AJUSTE", rtl::Variant(numero), "", &tr);
        guarda.Commit();
    }
    // The progress window closes before the new adjustment is loaded. Loading has to wait for the
    // commit above, since look-ups outside that transaction read only committed rows.
    progresso.reset();
    Localizar("NUMERO", rtl::IntToStr(numero));
    return numero;
}

}  // namespace quarv
