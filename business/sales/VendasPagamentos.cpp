// The money side of a sale: totals, the client's credit exposure, the
// instalments generated from the payment term, the cash rows with their
// change, the promotional part of the payments, the receivables written at
// the save and the check of a stored sale's payments.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "business/finance/FormaPagamentoDados.h"
#include "business/finance/LimiteCredito.h"
#include "business/sales/CobrancaPIXAVista.h"
#include "business/sales/VendasDados.h"
#include "common/ContasIntegracao.h"
#include "common/FuncoesSQL.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "payments/pix/IntegracaoPIXDados.h"
#include "payments/pix/JanelaCobrancaPIX.h"
#include "payments/pix/REZoPixCD.h"
#include "platform/json/Json.h"
#include "platform/db/ConsultaCacheada.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/DadosClientes.h"

namespace quarv {

using db::TDataSetState;
using db::TFieldType;
using rtl::Currency;

namespace {

// Keeps a sale's cash rows (dstAVista) and instalments (TBPCVenda) in step with the totals in its
// header. Row events move those totals by the difference from amounts remembered when the cursor
// reached the row, while RecalcularTotais rebuilds them from the rows. ValidarPagamentos generates
// instalments and change until they agree with the sale, and GerarContasReceber turns the
// instalments into RECEBER rows. The PIX methods charge, query, cancel and refund the current cash
// row and keep its state in PIX_SITUACAO.
bool travada(const std::string& t) { return t == "T" || t == "t" || t == "Y" || t == "y"; }

}  // namespace

// Sets up fields, select and written columns of four datasets. Names and descriptions that come
// from joins are fields too, but stay out of the DefinirSQLAtualizacao lists and so are not
// written back. A new stored column has to go into the field list, the select and the written
// columns alike.
void TDMVendas::criarCamposPagamentos() {
    db::TIBDataSet& p = TBPCVenda;
    AdicionarCampo(p, "NUMERO", TFieldType::ftInteger, 0, "Nº pedido", 1);
    AdicionarCampo(p, "PARCELA", TFieldType::ftInteger, 0, "#", 1);
    AdicionarCampo(p, "DATAVENCTO", TFieldType::ftDate, 0, "Vencimento", 0, true)->EditMask = "!99/99/0000;1;_";
    AdicionarCampo(p, "VALOR", TFieldType::ftBCD, 4, "Valor R$");
    AdicionarCampo(p, "PROMOCIONAL", TFieldType::ftBCD, 4, "Promocional R$");
    AdicionarCampo(p, "TRAVAR", TFieldType::ftFixedChar, 1, "Travar");
    AdicionarCampo(p, "FORMA_PAGAMENTO", TFieldType::ftInteger, 0, "Forma de pagamento");
    AdicionarCampo(p, "PESSOA", TFieldType::ftInteger, 0, "Destinatário", 0, true);
    AdicionarCampo(p, "TAXA_ADM", TFieldType::ftBCD, 4, "Taxa adm.");
    AdicionarCampo(p, "SITUACAO_PROMOCIONAL", TFieldType::ftInteger, 0, "Situação promocional");
    AdicionarCampo(p, "RECEITA", TFieldType::ftString, 50, "Receita");
    AdicionarCampo(p, "GRUPO", TFieldType::ftString, 50, "Grupo");
    AdicionarCampo(p, "CENTRO_CUSTO", TFieldType::ftString, 20, "Centro de custo");
    AdicionarCampo(p, "NUMERO_AUTORIZACAO", TFieldType::ftString, 20, "Autorização nº");
    // Computed by the select as VALOR less PROMOCIONAL and not written back. It can still be
    // edited on the row: parcVPromAlterado turns the new figure into VALOR.
    AdicionarCampo(p, "VPROM", TFieldType::ftBCD, 4, "Valor promocional R$");
    AdicionarCampo(p, "DESCRICAO_FORMA", TFieldType::ftString, 40, "Forma de pagamento");
    AdicionarCampo(p, "NOME_DESTINATARIO", TFieldType::ftString, 120, "Nome do destinatário");
    AdicionarCampo(p, "DESCRICAO_CCUSTO", TFieldType::ftString, 40, "Descrição do centro de custo");
    // Both calculated fields are filled by parcCalcular. GerarContasReceber reads VALOR_LIQUIDO
    // when SITUACAO_PROMOCIONAL is 1, so they are more than display.
    p.AddField("VALOR_TAXA", TFieldType::ftBCD, 4, db::TFieldKind::fkCalculated);
    p.AddField("VALOR_LIQUIDO", TFieldType::ftBCD, 4, db::TFieldKind::fkCalculated);
    p.SelectSQL().SetText(
        "select PC.NUMERO, PC.PARCELA, PC.DATAVENCTO, PC.VALOR, PC.PROMOCIONAL, PC.TRAVAR, PC.FORMA_PAGAMENTO,\n"
        " PC.PESSOA, PC.TAXA_ADM, PC.SITUACAO_PROMOCIONAL, PC.RECEITA, PC.GRUPO, PC.CENTRO_CUSTO,\n"
        " PC.NUMERO_AUTORIZACAO,\n"
        " cast(coalesce(PC.VALOR, 0) - coalesce(PC.PROMOCIONAL, 0) as numeric(18,2)) VPROM,\n"
        " FP.DESCRICAO DESCRICAO_FORMA, PE.NOME_RAZAOSOCIAL NOME_DESTINATARIO, CC.DESCRICAO DESCRICAO_CCUSTO\n"
        "from PCVENDA PC\n"
        "left join FORMA_PAGAMENTO FP on FP.CODIGO = PC.FORMA_PAGAMENTO\n"
        "left join PESSOAS PE on PE.CODIGO = PC.PESSOA\n"
        "left join CENTRO_CUSTO CC on CC.CODIGO = PC.CENTRO_CUSTO\n"
        "where PC.NUMERO = :NUMERO\n"
        "order by PC.PARCELA");
    // The last list is the key. Instalment numbers must be unique within a sale, which
    // GerarParcelas keeps by locating a number before it appends one.
    DefinirSQLAtualizacao(p, "PCVENDA",
                          {"DATAVENCTO", "NUMERO", "PARCELA", "PROMOCIONAL", "TRAVAR", "VALOR", "FORMA_PAGAMENTO",
                           "PESSOA", "TAXA_ADM", "SITUACAO_PROMOCIONAL", "RECEITA", "GRUPO", "CENTRO_CUSTO",
                           "NUMERO_AUTORIZACAO"},
                          {"NUMERO", "PARCELA"});

    db::TIBDataSet& a = dstAVista;
    AdicionarCampo(a, "FORMA_PAGAMENTO", TFieldType::ftInteger, 0, "Forma de pagamento");
    AdicionarCampo(a, "NUMERO", TFieldType::ftInteger, 0, "Nº pedido", 1);
    AdicionarCampo(a, "ITEM", TFieldType::ftInteger, 0, "Item", 1);
    // Required, by the row's rule (avAntesPostar), which names a bank
    // method's refusal before the field's plain one.
    AdicionarCampo(a, "CONTA", TFieldType::ftInteger, 0, "Conta");
    AdicionarCampo(a, "RESPONSAVEL", TFieldType::ftInteger, 0, "Responsável");
    AdicionarCampo(a, "TIPO", TFieldType::ftString, 2, "Tipo");
    AdicionarCampo(a, "VALOR_RECEBIDO", TFieldType::ftBCD, 4, "Valor R$");
    AdicionarCampo(a, "TAXA_ADM", TFieldType::ftBCD, 4, "Taxa adm.");
    AdicionarCampo(a, "NUMERO_AUTORIZACAO", TFieldType::ftString, 20, "Autorização nº");
    AdicionarCampo(a, "DIAS_CREDITO", TFieldType::ftInteger, 0, "Carência (dias)");
    AdicionarCampo(a, "VALOR_TROCO", TFieldType::ftBCD, 4, "Troco R$");
    AdicionarCampo(a, "RECEITA", TFieldType::ftString, 50, "Receita");
    AdicionarCampo(a, "GRUPO", TFieldType::ftString, 50, "Grupo");
    AdicionarCampo(a, "CENTRO_CUSTO", TFieldType::ftString, 20, "Centro de custo");
    AdicionarCampo(a, "PIX_SITUACAO", TFieldType::ftInteger, 0, "Situação PIX");
    AdicionarCampo(a, "PIX_TXID", TFieldType::ftString, 35, "PIX txid");
    AdicionarCampo(a, "PIX_E2E", TFieldType::ftString, 35, "PIX e2e");
    AdicionarCampo(a, "PIX_QRCODE", TFieldType::ftString, 500, "PIX QR code");
    AdicionarCampo(a, "DESCRICAO_FORMA", TFieldType::ftString, 40, "Forma de pagamento");
    AdicionarCampo(a, "NUMERO_CONTA", TFieldType::ftString, 20, "Conta");
    AdicionarCampo(a, "DESCRICAO_CONTA", TFieldType::ftString, 60, "Banco");
    AdicionarCampo(a, "NOME_RESPONSAVEL", TFieldType::ftString, 120, "Responsável");
    AdicionarCampo(a, "DESCRICAO_CCUSTO", TFieldType::ftString, 40, "Centro de custo");
    // The promotional discount that goes with a down payment; avCalcular leaves it at zero for
    // rows of another type.
    a.AddField("DESC_PROMOCIONAL", TFieldType::ftBCD, 4, db::TFieldKind::fkCalculated);
    a.AddField("VALOR_TAXA", TFieldType::ftBCD, 4, db::TFieldKind::fkCalculated);
    a.AddField("VALOR_CREDITO", TFieldType::ftBCD, 4, db::TFieldKind::fkCalculated);
    a.AddField("DATA_CREDITO", TFieldType::ftDate, 0, db::TFieldKind::fkCalculated);
    a.SelectSQL().SetText(
        "select AV.FORMA_PAGAMENTO, AV.NUMERO, AV.ITEM, AV.CONTA, AV.RESPONSAVEL, AV.TIPO, AV.VALOR_RECEBIDO,\n"
        " AV.TAXA_ADM, AV.NUMERO_AUTORIZACAO, AV.DIAS_CREDITO, AV.VALOR_TROCO, AV.RECEITA, AV.GRUPO,\n"
        " AV.CENTRO_CUSTO, AV.PIX_SITUACAO, AV.PIX_TXID, AV.PIX_E2E, AV.PIX_QRCODE,\n"
        " FP.DESCRICAO DESCRICAO_FORMA, CT.NUMERO NUMERO_CONTA, BC.NOME DESCRICAO_CONTA,\n"
        " PE.NOME_RAZAOSOCIAL NOME_RESPONSAVEL, CC.DESCRICAO DESCRICAO_CCUSTO\n"
        "from VENDA_AVISTA AV\n"
        "left join FORMA_PAGAMENTO FP on FP.CODIGO = AV.FORMA_PAGAMENTO\n"
        "left join CONTAS CT on CT.CODIGO = AV.CONTA\n"
        "left join BANCOS BC on BC.NUMBANCO = CT.NUMBANCO\n"
        "left join PESSOAS PE on PE.CODIGO = AV.RESPONSAVEL\n"
        "left join CENTRO_CUSTO CC on CC.CODIGO = AV.CENTRO_CUSTO\n"
        "where AV.NUMERO = :NUMERO\n"
        "order by AV.ITEM");
    DefinirSQLAtualizacao(a, "VENDA_AVISTA",
                          {"FORMA_PAGAMENTO", "NUMERO", "ITEM", "CONTA", "RESPONSAVEL", "TIPO", "VALOR_RECEBIDO",
                           "TAXA_ADM", "NUMERO_AUTORIZACAO", "DIAS_CREDITO", "VALOR_TROCO", "RECEITA", "GRUPO",
                           "CENTRO_CUSTO", "PIX_SITUACAO", "PIX_TXID", "PIX_E2E", "PIX_QRCODE"},
                          {"NUMERO", "ITEM"});
    // Amounts shown with their centavos ("97,50"), in the edits and the grid.
    for (const char* c : {"VALOR_RECEBIDO", "VALOR_TROCO", "DESC_PROMOCIONAL", "VALOR_TAXA", "VALOR_CREDITO"})
        a.FieldByName(c)->DisplayFormat = ",0.00";

    db::TIBDataSet& i = dstIndicacao;
    AdicionarCampo(i, "NUMERO", TFieldType::ftInteger, 0, "Nº pedido", 1);
    AdicionarCampo(i, "PESSOA", TFieldType::ftInteger, 0, "Indicado por");
    AdicionarCampo(i, "COMISSAO", TFieldType::ftFloat, 0, "Comissão %");
    AdicionarCampo(i, "VALOR_COMISSAO", TFieldType::ftBCD, 4, "Comissão R$");
    AdicionarCampo(i, "NOME_INDICADOR", TFieldType::ftString, 120, "Indicado por");
    i.SelectSQL().SetText(
        "select VI.NUMERO, VI.PESSOA, VI.COMISSAO, VI.VALOR_COMISSAO, PE.NOME_RAZAOSOCIAL NOME_INDICADOR\n"
        "from VENDA_INDICACAO VI left join PESSOAS PE on PE.CODIGO = VI.PESSOA\n"
        "where VI.NUMERO = :NUMERO");
    // NUMERO alone is the key, so a sale is treated as having a single referral row.
    DefinirSQLAtualizacao(i, "VENDA_INDICACAO", {"NUMERO", "PESSOA", "COMISSAO", "VALOR_COMISSAO"}, {"NUMERO"});

    db::TIBDataSet& g = TBPagar;
    for (const char* c : {"ID", "EMPRESA", "FORNECEDOR"}) AdicionarCampo(g, c, TFieldType::ftInteger, 0, c, std::string(c) == "ID");
    for (const char* c : {"DATAEMISSAO", "DATALANCTO", "DATAVENCTO"}) AdicionarCampo(g, c, TFieldType::ftDate, 0, c);
    for (const char* c : {"VALOR", "JUROS", "DESCONTO", "VALORPAGO"}) AdicionarCampo(g, c, TFieldType::ftBCD, 4, c);
    AdicionarCampo(g, "NUMERO_DOCUMENTO", TFieldType::ftString, 20, "Documento");
    AdicionarCampo(g, "NOME_CREDOR", TFieldType::ftString, 120, "Credor");
    AdicionarCampo(g, "DESPESA", TFieldType::ftString, 50, "Despesa");
    AdicionarCampo(g, "GRUPO", TFieldType::ftString, 50, "Grupo");
    AdicionarCampo(g, "CENTRO_CUSTO", TFieldType::ftString, 20, "Centro de custo");
    AdicionarCampo(g, "HISTORICO", TFieldType::ftString, 40, "Histórico");
    g.SelectSQL().SetText(
        "select ID, EMPRESA, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, FORNECEDOR, NOME_CREDOR, DESPESA, GRUPO,\n"
        " CENTRO_CUSTO, HISTORICO, DATAVENCTO, VALOR, JUROS, DESCONTO, VALORPAGO from PAGAR where ID = :ID");
    // JUROS, DESCONTO and VALORPAGO are read but not written, so posting a row here leaves them as
    // the database has them.
    DefinirSQLAtualizacao(g, "PAGAR",
                          {"ID", "EMPRESA", "NUMERO_DOCUMENTO", "DATAEMISSAO", "DATALANCTO", "FORNECEDOR",
                           "NOME_CREDOR", "DESPESA", "GRUPO", "CENTRO_CUSTO", "HISTORICO", "DATAVENCTO", "VALOR"},
                          {"ID"});
}

// The fields must exist already, as criarCamposPagamentos makes them. OnValidate handlers refuse a
// value by throwing, and OnChange handlers derive other fields from an accepted one. The lambdas
// capture this, so the datasets may not fire events after the module is gone.
void TDMVendas::ligarRegrasPagamentos() {
    TBPCVenda.OnNewRecord = [this](db::TDataSet& d) { parcNovo(d); };
    TBPCVenda.AfterPost = [this](db::TDataSet& d) { parcDepoisPostar(d); };
    TBPCVenda.AfterDelete = [this](db::TDataSet& d) { parcDepoisExcluir(d); };
    TBPCVenda.BeforeDelete = [this](db::TDataSet& d) { parcAntesExcluir(d); };
    TBPCVenda.AfterScroll = [this](db::TDataSet& d) { parcDepoisRolar(d); };
    TBPCVenda.OnCalcFields = [this](db::TDataSet& d) { parcCalcular(d); };
    Parc("VALOR").OnValidate = [this](db::TField& f) { parcValidarValor(f); };
    Parc("VALOR").OnChange = [this](db::TField& f) { parcValorAlterado(f); };
    Parc("VPROM").OnChange = [this](db::TField& f) { parcVPromAlterado(f); };
    Parc("FORMA_PAGAMENTO").OnValidate = [this](db::TField& f) { parcValidarForma(f); };
    Parc("PESSOA").OnValidate = [this](db::TField& f) { parcValidarDestinatario(f); };
    dstAVista.OnNewRecord = [this](db::TDataSet& d) { avNovo(d); };
    dstAVista.BeforePost = [this](db::TDataSet& d) { avAntesPostar(d); };
    dstAVista.AfterPost = [this](db::TDataSet& d) { avDepoisPostar(d); };
    dstAVista.BeforeDelete = [this](db::TDataSet& d) { avAntesExcluir(d); };
    dstAVista.AfterDelete = [this](db::TDataSet& d) { avDepoisExcluir(d); };
    dstAVista.AfterScroll = [this](db::TDataSet& d) { avDepoisRolar(d); };
    dstAVista.OnCalcFields = [this](db::TDataSet& d) { avCalcular(d); };
    AVista("FORMA_PAGAMENTO").OnValidate = [this](db::TField& f) { avValidarForma(f); };
    AVista("CONTA").OnValidate = [this](db::TField& f) { avValidarConta(f); };
    // The amount goes through the same PIX check as the method and the account, because a charge
    // is created from these three.
    AVista("VALOR_RECEBIDO").OnValidate = [this](db::TField&) { VerificarCobrancaPIX(); };
    ligarPesquisasPagamento();
    AVista("VALOR_RECEBIDO").OnChange = [this](db::TField& f) { avRecebidoAlterado(f); };
    dstIndicacao.OnNewRecord = [this](db::TDataSet& d) { indNovo(d); };
    dstIndicacao.FieldByName("PESSOA")->OnValidate = [this](db::TField& f) { indValidarPessoa(f); };
    dstIndicacao.FieldByName("COMISSAO")->OnChange = [this](db::TField&) { AtualizarComissaoIndicacao(); };
}

// ---- Totals ----

void TDMVendas::CalcularValorTotal() {
    if (!CabecalhoEmEdicao()) return;
    // A subtotal of 200.00 with 15.00 of discount and 10.00 of exchange credit gives 175.00.
    const Currency v = Cab("SUBTOTAL").AsCurrency() - Cab("VDESCONTO").AsCurrency() - Cab("CREDITOTROCAS").AsCurrency();
    // Written when it differs or is still null, so a null total becomes an explicit zero and an
    // unchanged one sets off no field events.
    if (Cab("VALORTOTAL").AsCurrency() != v || Cab("VALORTOTAL").IsNull()) Cab("VALORTOTAL").SetAsCurrency(v);
}

// Rebuilds the header totals from the rows, one block for each dataset that is active. Rows in
// edit are posted first, since a post can change other rows through its events. It throws on a
// missing serial number or on a discount that does not match the items, which stops the caller.
void TDMVendas::RecalcularTotais(bool verificarSeries) {
    if (TabelaDetalhe.Active()) {
        if (TabelaDetalhe.State() != TDataSetState::dsBrowse) TabelaDetalhe.Post();
        TabelaDetalhe.FetchAll();
        Currency subtotal, desconto;
        double quant = 0;
        const db::TBookmark marca = TabelaDetalhe.GetBookmark();
        // The setting is read once for all the items.
        const bool exigirSerie =
            verificarSeries && GetTipo() == "V" && ConfiguracaoBool("produtos.exigir_numero_serie", false);
        for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
            // The product is looked up only for an item with a blank serial number, so a sale with
            // its serials filled in costs no extra queries.
            if (exigirSerie && rtl::Trim(Item("NUMERO_SERIE").AsString()).empty() &&
                LocalizarProduto(Item("PRODUTO").AsString()).Seriacao)
                throw rtl::Exception(rtl::Format("Valor do campo '%s' não pode ser nulo", {std::string("NUMERO_SERIE")}));
            subtotal += Item("VALORTOTAL").AsCurrency();
            desconto += Item("VDESCONTO").AsCurrency();
            quant += Item("QUANT").AsFloat();
        }
        if (TabelaDetalhe.BookmarkValid(marca)) TabelaDetalhe.GotoBookmark(marca);
        // Raised until the end of this block, so it also covers CalcularValorTotal and marks these
        // header writes as the module's own.
        rtl::TFlagGuard postando(FPostandoItens);
        if (Cab("SUBTOTAL").AsCurrency() != subtotal) Atribuir(Cab("SUBTOTAL"), subtotal);
        Atribuir(Cab("TOTAL_QTD"), quant);
        // The header's discount is not corrected from the items: a mismatch is refused. Both sides
        // are rounded to centavos first, so 10.004 against 10.00 passes and 10.01 against 10.00
        // does not.
        if (rtl::RoundCurrHalfUp(Cab("VDESCONTO").AsCurrency(), 2) != rtl::RoundCurrHalfUp(desconto, 2))
            throw rtl::Exception("Valor total do desconto não confere com a soma dos descontos dos itens");
        CalcularValorTotal();
    }
    if (dstAVista.Active()) {
        // Posting runs avDepoisPostar, which may redistribute the change among the rows, so the
        // sums are taken afterwards.
        if (db::InEditModes(dstAVista.State())) dstAVista.Post();
        Currency recebido, troco;
        std::string tipo;
        for (dstAVista.First(); !dstAVista.Eof(); dstAVista.Next()) {
            // The header takes the type of the first row that has one; without cash rows it is
            // assigned an empty text.
            if (tipo.empty()) tipo = rtl::Trim(AVista("TIPO").AsString());
            recebido += AVista("VALOR_RECEBIDO").AsCurrency();
            troco += AVista("VALOR_TROCO").AsCurrency();
        }
        dstAVista.First();
        Atribuir(Cab("TIPO_AVISTA"), tipo);
        Atribuir(Cab("TOTAL_AVISTA"), recebido);
        Atribuir(Cab("TOTAL_TROCO"), troco);
    }
    if (TBPCVenda.Active()) {
        // As with the cash rows, the post comes before the sum: it can make parcDepoisPostar
        // rewrite instalment 1.
        if (db::InEditModes(TBPCVenda.State())) TBPCVenda.Post();
        Currency valor, promocional;
        for (TBPCVenda.First(); !TBPCVenda.Eof(); TBPCVenda.Next()) {
            valor += Parc("VALOR").AsCurrency();
            promocional += Parc("PROMOCIONAL").AsCurrency();
        }
        TBPCVenda.First();
        Atribuir(Cab("TOTAL_APRAZO"), valor);
        Atribuir(Cab("TOTAL_PROMOCIONAL"), promocional);
    }
}

Currency TDMVendas::SaldoCliente(int cliente, rtl::TDateTime dia, int modo) {
    // There are two ways of computing the balance, 0 and 1. Another mode gives zero without a
    // query.
    if (modo != 0 && modo != 1) return Currency();
    Currency saldo;
    ExecutarConsulta(SQLSaldoLimiteCredito(modo),
                     [&](db::TIBSQL& q) { ParametrosSaldoLimiteCredito(q, modo, cliente, dia); },
                     [&](db::TIBSQL& q) { saldo = q.Fields(0)->AsCurrency(); });
    return saldo;
}

Currency TDMVendas::TotalAPrazo() {
    const int cliente = Cab("CLIENTE").AsInteger();
    const Currency saldo = SaldoCliente(cliente, rtl::DateOf(Cab("DATA").AsDateTime()), FConfig.ValorBaseLimite);
    // A positive result is what the term total exceeds the balance by, after FTotalAPrazoCarregado
    // is allowed for. With 500.00 on term, a balance of 300.00 and 150.00 in
    // FTotalAPrazoCarregado, it is 50.00.
    return Cab("TOTAL_APRAZO").AsCurrency() - saldo - FTotalAPrazoCarregado;
}

// ---- Instalments ----

void TDMVendas::parcNovo(db::TDataSet& d) {
    // The new row has put nothing into FResiduoAcumulado. A share left from the previous row would
    // be subtracted by parcValorAlterado at the first amount.
    FResiduoParcela = 0;
    Atribuir(*d.FieldByName("NUMERO"), Cab("NUMERO").AsInteger());
    // Counts on from the highest number posted and not from the row count, so removing an
    // instalment in the middle does not lead to a duplicate.
    Atribuir(*d.FieldByName("PARCELA"), FMaiorParcela + 1);
    for (const char* c : {"VALOR", "PROMOCIONAL", "TAXA_ADM", "VPROM"}) Atribuir(*d.FieldByName(c), 0);
    Atribuir(*d.FieldByName("TRAVAR"), std::string("F"));
    PrazoAtual();
    // Type 2 takes only methods with an agreement, as parcValidarForma checks, so the general
    // default for term sales is not filled in there.
    if (FTipoPagamento != 2) Atribuir(*d.FieldByName("FORMA_PAGAMENTO"), FConfig.FormaPrazoPadrao);
    Atribuir(*d.FieldByName("SITUACAO_PROMOCIONAL"), FConfig.SituacaoPromocao);
    Atribuir(*d.FieldByName("RECEITA"), FConfig.ReceitaPrazo);
    const std::string& grupo = FConfig.GrupoPrazo;
    Atribuir(*d.FieldByName("GRUPO"), grupo.empty() ? rtl::Variant() : rtl::Variant(grupo));
    // The payer starts as the sale's client. The name is looked up here because NOME_DESTINATARIO
    // comes from a join that a new row has not been through.
    if (Cab("CLIENTE").AsInteger() > 0) {
        Atribuir(*d.FieldByName("PESSOA"), Cab("CLIENTE").AsInteger());
        Atribuir(*d.FieldByName("NOME_DESTINATARIO"), nomeDoCodigo(kNomePessoaPagamento, *d.FieldByName("PESSOA")));
    }
    // Nothing of this row is in the header totals yet; with zeros remembered, its first post adds
    // it in full.
    FValorParcelaAnterior = FPromocionalParcelaAnterior = Currency();
}

// Moves the header totals by the difference between the posted amounts and the remembered ones: an
// instalment changed from 100.00 to 120.00 adds 20.00 to TOTAL_APRAZO. While FCarregando is raised
// the header is left alone.
void TDMVendas::parcDepoisPostar(db::TDataSet& d) {
    FMaiorParcela = std::max(FMaiorParcela, d.FieldByName("PARCELA")->AsInteger());
    if (CabecalhoEmEdicao() && !FCarregando) {
        Atribuir(Cab("TOTAL_APRAZO"),
                 Cab("TOTAL_APRAZO").AsCurrency() + d.FieldByName("VALOR")->AsCurrency() - FValorParcelaAnterior);
        Atribuir(Cab("TOTAL_PROMOCIONAL"), Cab("TOTAL_PROMOCIONAL").AsCurrency() +
                                               d.FieldByName("PROMOCIONAL")->AsCurrency() - FPromocionalParcelaAnterior);
    }
    // Remembered again at once, so that a second post of the same row adds no more than its
    // further change.
    FValorParcelaAnterior = d.FieldByName("VALOR")->AsCurrency();
    FPromocionalParcelaAnterior = d.FieldByName("PROMOCIONAL")->AsCurrency();
    // Instalment 1 takes the residue of the others.
    if (!FAtualizandoParcela1 && d.FieldByName("PARCELA")->AsInteger() != 1 && !FCarregando) {
        // Posting instalment 1 enters this handler again; the flag keeps that inner call from
        // starting another round.
        rtl::TFlagGuard atualizando(FAtualizandoParcela1);
        const db::TBookmark marca = TBPCVenda.GetBookmark();
        if (TBPCVenda.Locate("PARCELA", rtl::Variant(1))) {
            TBPCVenda.Edit();
            // The amount does not change. The assignment is made for its OnChange,
            // parcValorAlterado, which works out the promotional part again with the residue
            // gathered so far.
            Parc("VALOR").SetAsCurrency(Parc("VALOR").AsCurrency());
            TBPCVenda.Post();
        }
        // Locate moved the cursor and with it the remembered amounts. Going back lets
        // parcDepoisRolar load those of the row the user was on.
        if (TBPCVenda.BookmarkValid(marca)) TBPCVenda.GotoBookmark(marca);
    }
}

// The row is gone, so its amounts come from the fields that parcAntesExcluir filled. When that
// handler returned early because of FCarregando, they are those of the last scroll or post.
void TDMVendas::parcDepoisExcluir(db::TDataSet&) {
    if (CabecalhoEmEdicao()) {
        Atribuir(Cab("TOTAL_APRAZO"), Cab("TOTAL_APRAZO").AsCurrency() - FValorParcelaAnterior);
        Atribuir(Cab("TOTAL_PROMOCIONAL"), Cab("TOTAL_PROMOCIONAL").AsCurrency() - FPromocionalParcelaAnterior);
    }
    // The row's share of the residue leaves the accumulator too, or instalment 1 would go on
    // correcting for an instalment that no longer exists.
    FResiduoAcumulado -= FResiduoParcela;
    // With rows left, the cursor stands on a neighbour whose amounts must be remembered for its
    // next edit or deletion. An empty set has nothing to read, hence the zeros.
    if (TBPCVenda.IsEmpty()) FValorParcelaAnterior = FPromocionalParcelaAnterior = Currency();
    else parcDepoisRolar(TBPCVenda);
}

void TDMVendas::parcAntesExcluir(db::TDataSet& d) {
    if (FCarregando) return;
    // The receivable's key: seven digits for the sale and two for the instalment, so instalment 2
    // of sale 1234 is 0001234/02. GerarContasReceber builds the same text, and the two formats
    // must stay alike.
    const std::string numdoc =
        rtl::Format("%7.7d/%2.2d", {d.FieldByName("NUMERO")->AsInteger(), d.FieldByName("PARCELA")->AsInteger()});
    // A receivable that holds receipts (or a renegotiation) keeps its
    // instalment: removing it would take money the user never saw go.
    Currency recebido;
    // RDB$DATABASE has one row, so the query answers with one line, and with zero, even when
    // neither receipts nor a receivable exist.
    ExecutarConsulta("select coalesce((select sum(VALORREC) from RECEBIMENTOS where NUMDOC = :NUMDOC), 0)\n"
                     " + coalesce((select VALOR_RENEGOCIADO from RECEBER where NUMDOC = :NUMDOC), 0)\n"
                     "from RDB$DATABASE",
                     [&](db::TIBSQL& q) { q.ParamByName("NUMDOC")->SetAsString(numdoc); },
                     [&](db::TIBSQL& q) { recebido = q.Fields(0)->AsCurrency(); });
    // FConferindoGravacao lifts the refusal. Otherwise Abort stops the deletion after the message,
    // with the totals still untouched.
    if (recebido != Currency() && !FConferindoGravacao) {
        ui::MessageDlg(rtl::Format("A conta a receber %s desta venda tem R$ %s em recebimentos.\r\nNão é possível "
                                   "excluir a parcela.",
                                   {numdoc, rtl::FormatFloat(",0.00", recebido.ToDouble())}),
                       ui::mtError, ui::mbOK);
        rtl::Abort();
    }
    // Taken while the row still exists, for parcDepoisExcluir to subtract from the header.
    FValorParcelaAnterior = d.FieldByName("VALOR")->AsCurrency();
    FPromocionalParcelaAnterior = d.FieldByName("PROMOCIONAL")->AsCurrency();
}

void TDMVendas::parcDepoisRolar(db::TDataSet& d) {
    // A row being inserted keeps the zeros of parcNovo, since it has not entered the totals yet.
    if (d.State() == TDataSetState::dsInsert) return;
    FValorParcelaAnterior = d.FieldByName("VALOR")->AsCurrency();
    FPromocionalParcelaAnterior = d.FieldByName("PROMOCIONAL")->AsCurrency();
    // The row's share of the residue is derived again from its amount, so that a later change or
    // deletion can take that share out.
    FResiduoParcela = ResiduoPromocional(false, FValorParcelaAnterior);
}

void TDMVendas::parcCalcular(db::TDataSet& d) {
    const Currency vprom = d.FieldByName("VPROM")->AsCurrency();
    // The fee falls on the amount after the promotion, not on VALOR: with a VPROM of 200.00 and
    // 2.5 percent, the fee is 5.00 and the net amount 195.00.
    const Currency taxa = ArredondarCentavos(vprom.ToDouble() * d.FieldByName("TAXA_ADM")->AsFloat() / 100);
    d.FieldByName("VALOR_TAXA")->SetAsCurrency(taxa);
    d.FieldByName("VALOR_LIQUIDO")->SetAsCurrency(vprom - taxa);
}

// Keeps an instalment from falling below the principal already settled. Penalty, interest,
// commission and collection fee are taken off the receipts, while discounts and renegotiated
// amounts are added: 110.00 received with 10.00 of interest holds the instalment at 100.00 or
// more. Without a receivable there is no lower limit.
void TDMVendas::parcValidarValor(db::TField& f) {
    // A sale not stored yet has no receivables.
    if (TabelaPrincipal.UpdateStatus() == db::TUpdateStatus::usInserted) return;
    const int numero = Cab("NUMERO").AsInteger();
    const int parcela = Parc("PARCELA").AsInteger();
    bool existe = false;
    Currency principal;
    ConsultarLinhas("select coalesce(VALORREC, 0) - coalesce(VALOR_MULTA, 0) - coalesce(JUROS, 0) + "
                    "coalesce(DESCONTO, 0) - coalesce(VALOR_COMISSAO, 0) - coalesce(TAXA_COBRANCA, 0) + "
                    "coalesce(VALOR_RENEGOCIADO, 0) from RECEBER where NUMFATURA = :NUMERO and NUMPARCELA = :PARCELA",
                    [&](db::TIBSQL& q) {
                        q.ParamByName("NUMERO")->SetAsInteger(numero);
                        q.ParamByName("PARCELA")->SetAsInteger(parcela);
                    },
                    [&](db::TIBSQL& q) {
                        existe = true;
                        principal = q.Fields(0)->AsCurrency();
                    },
                    FBancoDados);
    if (existe && f.AsCurrency() < principal)
        throw rtl::Exception(rtl::Format("Valor da parcela #%d (R$ %s) não pode ser inferior ao valor principal já "
                                         "recebido ou renegociado (R$ %s)",
                                         {parcela, rtl::FormatFloat(",0.00", f.AsFloat()),
                                          rtl::FormatFloat(",0.00", principal.ToDouble())}));
}

// Splits VALOR into its promotional part and the rest, and keeps count of the rounding residue
// that the split leaves.
void TDMVendas::parcValorAlterado(db::TField& f) {
    const Currency valor = f.AsCurrency();
    Currency promo = ValorPromocional(false, valor);
    const double r = ResiduoPromocional(false, valor);
    // The row's old share goes out before the new one comes in, so repeated edits do not count it
    // twice. With 0.012 accumulated, 0.004 of it from this row, a new share of 0.001 leaves 0.009.
    FResiduoAcumulado = FResiduoAcumulado - FResiduoParcela + r;
    FResiduoParcela = r;
    // The correction for all the rows lands on instalment 1. It therefore depends on the others
    // being settled, which is why parcDepoisPostar and GerarParcelas touch that row again after
    // them.
    if (Parc("PARCELA").AsInteger() == 1) promo += CorrecaoResiduo(FResiduoAcumulado);
    Atribuir(Parc("PROMOCIONAL"), promo);
    Atribuir(Parc("VPROM"), valor - promo);
}

// The way back from an edited VPROM: the promotional part is worked out from the reduced amount,
// and the two are added up to VALOR.
void TDMVendas::parcVPromAlterado(db::TField& f) {
    const Currency vprom = f.AsCurrency();
    Currency promo = ValorPromocional(true, vprom);
    if (Parc("PARCELA").AsInteger() == 1) promo += CorrecaoResiduo(FResiduoAcumulado);
    // This sets off parcValorAlterado, which writes VPROM in turn. Assigning only a different
    // amount ends the exchange once the two sides agree.
    if (Parc("VALOR").AsCurrency() != vprom + promo) Parc("VALOR").SetAsCurrency(vprom + promo);
}

// Accepts a method of TIPO 1 and fills in what follows from it. Without an agreement the payer is
// the client and there is no fee; with one, the payer is the agreement's person and the fee
// depends on the number of instalments.
void TDMVendas::parcValidarForma(db::TField& f) {
    if (f.IsNull()) return;
    bool achou = false;
    std::string descricao;
    int convenio = 0, pessoa = 0;
    ExecutarConsulta("select DESCRICAO, coalesce(TIPO_CONVENIO, 0), PESSOA from FORMA_PAGAMENTO\n"
                     "where CODIGO = :CODIGO and TIPO = 1",
                     [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
                     [&](db::TIBSQL& q) {
                         achou = true;
                         descricao = q.Fields(0)->AsString();
                         convenio = q.Fields(1)->AsInteger();
                         pessoa = q.Fields(2)->AsInteger();
                     });
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
    Atribuir(Parc("DESCRICAO_FORMA"), descricao);
    if (convenio == 0) {
        if (FTipoPagamento == 2)
            throw rtl::Exception("Forma de pagamento deve ser do tipo 'Convênio' para o prazo selecionado");
        if (Cab("CLIENTE").AsInteger() > 0) Atribuir(Parc("PESSOA"), Cab("CLIENTE").AsInteger());
        Atribuir(Parc("TAXA_ADM"), 0);
    } else {
        // An agreement without a person leaves the payer null and not zero, so that GerarParcelas,
        // which tests for null, can still supply one.
        Atribuir(Parc("PESSOA"), pessoa > 0 ? rtl::Variant(pessoa) : rtl::Variant());
        const TPrazoVenda prazo = LerPrazo(Cab("PRAZO").AsInteger());
        // A term that is not found leaves the fee as it was.
        if (prazo.Encontrado)
            Atribuir(Parc("TAXA_ADM"), TaxaFormaPagamentoParcelas(f.AsInteger(), prazo.Parcelas.QtParc, FBancoDados));
    }
}

void TDMVendas::parcValidarDestinatario(db::TField& f) {
    if (f.IsNull()) return;
    // Under payment type 2 somebody other than the client pays, so the client's own code is
    // refused before the lookup.
    if (FTipoPagamento == 2 && f.AsInteger() == Cab("CLIENTE").AsInteger())
        throw rtl::Exception("Destinatário não pode ser o próprio cliente para o prazo selecionado");
    bool achou = false;
    std::string nome;
    ExecutarConsulta("select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :CODIGO",
                     [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
                     [&](db::TIBSQL& q) {
                         achou = true;
                         nome = q.Fields(0)->AsString();
                     });
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
    // The name is copied by hand because the join that supplies it ran when the row was read,
    // before this change.
    Atribuir(Parc("NOME_DESTINATARIO"), nome);
}

// Fits the instalments to the sale's payment term: existing numbers are edited in place, missing
// ones appended, and numbers past the term's last removed. Rows locked in TRAVAR keep their
// amounts and dates. A term that is not found returns with nothing changed.
void TDMVendas::GerarParcelas(int formaPagamento, int pessoa, bool manterTroco, const std::string& centroCusto,
                              const std::string& grupo, const std::string& receita, const std::string& autorizacao) {
    const TPrazoVenda prazo = LerPrazo(Cab("PRAZO").AsInteger());
    if (!prazo.Encontrado) return;
    // Change is cleared before Entrada is read, because the down payment is the cash received less
    // the change. manterTroco keeps it.
    if (Cab("TOTAL_TROCO").AsCurrency() > Currency() && !manterTroco && dstAVista.Active()) {
        for (dstAVista.First(); !dstAVista.Eof(); dstAVista.Next())
            if (AVista("VALOR_TROCO").AsCurrency() != Currency()) {
                dstAVista.Edit();
                AVista("VALOR_TROCO").SetAsCurrency(Currency());
                dstAVista.Post();
            }
    }
    const Currency entrada = Entrada();
    // What is left to spread, at normal prices: the down payment goes off together with the
    // promotional part it carries. With FTotalNormal at 1000.00, 200.00 paid down, 20.00 of
    // promotion on it and no discount or credit, 780.00 remains.
    const Currency base = FTotalNormal - Cab("VDESCONTO").AsCurrency() - Cab("CREDITOTROCAS").AsCurrency() - entrada -
                          ValorPromocional(true, entrada);
    if (db::InEditModes(TBPCVenda.State())) TBPCVenda.Post();
    std::vector<int> travadas;
    // The numbers of the locked rows go into the calculation, which marks them in its result so
    // that the writing loop can skip them.
    for (TBPCVenda.First(); !TBPCVenda.Eof(); TBPCVenda.Next())
        if (travada(rtl::Trim(Parc("TRAVAR").AsString()))) travadas.push_back(Parc("PARCELA").AsInteger());
    const TParcelasGeradas g = CalcularParcelas(prazo.Parcelas, base, Cab("DATA").AsDateTime(),
                                                FConfig.ArredondamentoParcelas, travadas);
    // Fills and posts the current row, which the caller has already put in edit or insert state.
    // Empty texts are written as null.
    auto preencher = [&](const TParcelaGerada& p, Currency valor) {
        Parc("DATAVENCTO").SetAsDateTime(p.Vencimento);
        // The method goes in before the payer: its validation sets payer and fee, and the caller's
        // person is used only where the payer is still null.
        if (formaPagamento > 0) Parc("FORMA_PAGAMENTO").SetAsInteger(formaPagamento);
        if (Parc("PESSOA").IsNull() && pessoa > 0) Parc("PESSOA").SetAsInteger(pessoa);
        Atribuir(Parc("NUMERO_AUTORIZACAO"), autorizacao.empty() ? rtl::Variant() : rtl::Variant(autorizacao));
        Atribuir(Parc("RECEITA"), receita.empty() ? rtl::Variant() : rtl::Variant(receita));
        Atribuir(Parc("GRUPO"), grupo.empty() ? rtl::Variant() : rtl::Variant(grupo));
        Atribuir(Parc("CENTRO_CUSTO"), centroCusto.empty() ? rtl::Variant() : rtl::Variant(centroCusto));
        // The amount is assigned last, so its change handler has worked out the promotional part
        // when the row is posted.
        Parc("VALOR").SetAsCurrency(valor);
        TBPCVenda.Post();
    };
    // Residue goes where the arithmetic placed it; each row is written once.
    for (const TParcelaGerada& p : g.Parcelas) {
        if (p.Travada) continue;
        if (TBPCVenda.Locate("PARCELA", rtl::Variant(p.Parcela))) TBPCVenda.Edit();
        else {
            TBPCVenda.Append();
            // Replaces the number proposed by parcNovo, which counts on from the highest one and
            // would not fill a gap.
            Atribuir(Parc("PARCELA"), p.Parcela);
            Atribuir(Parc("TRAVAR"), std::string("F"));
        }
        preencher(p, p.Valor);
    }
    // Going from a term of five instalments to one of three removes 4 and 5, locked or not. A term
    // without instalments gives 0, so the rows numbered from 1 up go.
    const int ultima = prazo.Parcelas.Parcelas.empty() ? 0 : prazo.Parcelas.Parcelas.back().Parcela;
    for (TBPCVenda.First(); !TBPCVenda.Eof();) {
        if (Parc("PARCELA").AsInteger() > ultima) TBPCVenda.Delete();
        else TBPCVenda.Next();
    }
    // parcDepoisPostar can only raise this figure. It is read again after the deletions so that
    // the next new row follows the last one that remains.
    FMaiorParcela = GetUltimoValor(TBPCVenda, "PARCELA");
    // With no unlocked instalment to take the residue, the rows stay as generated and the user is
    // told the amount. ValidarPagamentos compares the totals again after this call.
    if (g.ResiduoSemParcela)
        ui::MessageDlg(rtl::Format("Não foi possível lançar valor excedente (R$ %f). Não há parcelas disponíveis",
                                   {g.Residuo.ToDouble()}),
                       ui::mtError, ui::mbOK);
    // Instalment 1 again, so that it carries the promotional residue of all.
    if (TBPCVenda.Locate("PARCELA", rtl::Variant(1))) {
        TBPCVenda.Edit();
        Parc("VALOR").SetAsCurrency(Parc("VALOR").AsCurrency());
        TBPCVenda.Post();
    }
    TBPCVenda.First();
    // The term and date these rows were made for. ValidarPagamentos compares them with the header,
    // because due dates can be out of date while the amounts still add up.
    FPrazoUltimaGeracao = Cab("PRAZO").AsInteger();
    FDataUltimaGeracao = rtl::DateOf(Cab("DATA").AsDateTime());
}

bool TDMVendas::PrazoComEntrada() { return LerPrazo(Cab("PRAZO").AsInteger()).Entrada == "S"; }

Currency TDMVendas::Entrada() {
    // A header of another cash type has no down payment. For type EN, 300.00 received with 50.00
    // of change count as 250.00.
    if (rtl::Trim(Cab("TIPO_AVISTA").AsString()) != "EN") return Currency();
    return Cab("TOTAL_AVISTA").AsCurrency() - Cab("TOTAL_TROCO").AsCurrency();
}

// Brings the payments into agreement with the total in at most three rounds. Types 1 and 2 need
// matching instalments, the other types enough cash, and both need a change that can be worked
// out. False comes from payments that still disagree, from FecharVenda being given up, or after
// the third failed round.
bool TDMVendas::ValidarPagamentos() {
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        bool confere = false;
        if (FTipoPagamento == 1 || FTipoPagamento == 2) {
            // A new term or date asks for new instalments even when the sums agree, since the due
            // dates are counted from both.
            const bool mudou = Cab("PRAZO").AsInteger() != FPrazoUltimaGeracao ||
                               rtl::DateOf(Cab("DATA").AsDateTime()) != FDataUltimaGeracao;
            if (!ParcelamentoConfere() || mudou) {
                if (FConfig.RecAutoGen == 1) {
                    int forma = 0;
                    const int pv = Cab("PV_FORMAPAGTO").AsInteger();
                    // A null SITUACAO counts as active here.
                    auto formaAPrazo = [&](int codigo) {
                        bool ok = false;
                        ExecutarConsulta("select 1 from FORMA_PAGAMENTO where CODIGO = :CODIGO and TIPO = 1 and "
                                         "coalesce(SITUACAO, 1) = 1",
                                         [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(codigo); },
                                         [&](db::TIBSQL&) { ok = true; });
                        return ok;
                    };
                    // The method noted in the header comes first, then the client's default, then
                    // the configured one. The configured one is used without this check.
                    if (pv > 0 && formaAPrazo(pv)) forma = pv;
                    else {
                        const TClienteVenda c = LerCliente(Cab("CLIENTE").AsInteger());
                        forma = c.PadFormaPag > 0 && formaAPrazo(c.PadFormaPag) ? c.PadFormaPag : FConfig.FormaPrazoPadrao;
                    }
                    GerarParcelas(forma, Cab("CLIENTE").AsInteger(), false, FConfig.CentroCustoPrazo,
                                  FConfig.GrupoPrazo, FConfig.ReceitaPrazo, "");
                } else {
                    FecharVenda();
                    // Remembered on this path too; otherwise the same term and date would count as
                    // changed in the next round and open FecharVenda again.
                    FPrazoUltimaGeracao = Cab("PRAZO").AsInteger();
                    FDataUltimaGeracao = rtl::DateOf(Cab("DATA").AsDateTime());
                    if (!ParcelamentoConfere())
                        ui::MessageDlg("Parcelamento incorreto! Inconsistência em relação ao total da venda",
                                       ui::mtError, ui::mbOK);
                }
            }
            // Measured again after either path, since a generation can end with a residue it could
            // not place.
            confere = ParcelamentoConfere();
        } else {
            // Cash above the total is accepted, the surplus being change: 100.00 for a sale of
            // 87.50 passes and leaves 12.50 to CalcularTroco.
            if (Cab("VALORTOTAL").AsCurrency() > Cab("TOTAL_AVISTA").AsCurrency()) {
                ui::MessageDlg("Total dos pagamentos é menor que o valor da venda", ui::mtError, ui::mbOK);
                if (!FecharVenda()) return false;
            }
            confere = Cab("VALORTOTAL").AsCurrency() <= Cab("TOTAL_AVISTA").AsCurrency();
        }
        if (!confere) return false;
        if (CalcularTroco()) return true;
        ui::MessageDlg("Impossível calcular troco. Verifique as formas de pagamento", ui::mtError, ui::mbOK);
        // Once the user has gone through FecharVenda, the loop starts over from the instalments,
        // because the payments may have changed.
        if (!FecharVenda()) return false;
    }
    return false;
}

// Works on a copy of the cash rows and writes back the ones whose change differs. A nested call
// returns true at once: each post below runs avDepoisPostar, which would otherwise come back here.
bool TDMVendas::CalcularTroco() {
    if (FCalculandoTroco || !dstAVista.Active()) return true;
    rtl::TFlagGuard calculando(FCalculandoTroco);
    if (db::InEditModes(dstAVista.State())) dstAVista.Post();
    std::vector<TPagamentoAVista> linhas;
    for (dstAVista.First(); !dstAVista.Eof(); dstAVista.Next())
        linhas.push_back({AVista("FORMA_PAGAMENTO").AsInteger(), AVista("VALOR_RECEBIDO").AsCurrency(),
                          AVista("VALOR_TROCO").AsCurrency()});
    // The two lists are compared by position, so this relies on both walks meeting the rows in the
    // same order. Skipping equal rows avoids posts that change nothing.
    std::vector<TPagamentoAVista> novas = linhas;
    // The qualifier is needed: inside the class, the plain name finds this member and not the free
    // function.
    const bool ok = quarv::CalcularTroco(novas, Cab("VALORTOTAL").AsCurrency(), Cab("TOTAL_APRAZO").AsCurrency(),
                                         Cab("TOTAL_PROMOCIONAL").AsCurrency());
    size_t i = 0;
    Currency troco;
    for (dstAVista.First(); !dstAVista.Eof(); dstAVista.Next(), ++i) {
        troco += novas[i].Troco;
        if (novas[i].Troco == linhas[i].Troco) continue;
        dstAVista.Edit();
        AVista("VALOR_TROCO").SetAsCurrency(novas[i].Troco);
        dstAVista.Post();
    }
    dstAVista.First();
    // The sum replaces what the posts above added up by differences.
    if (CabecalhoEmEdicao()) Atribuir(Cab("TOTAL_TROCO"), troco);
    return ok;
}

// ---- Cash rows ----

void TDMVendas::avNovo(db::TDataSet& d) {
    Atribuir(*d.FieldByName("NUMERO"), Cab("NUMERO").AsInteger());
    // A card row removed after its day was closed leaves its movements
    // with its item number: a new row takes a number none of them names.
    int maior = FMaiorAVista;
    ExecutarConsulta("select max(AVISTA_ITEM) from MOVCONTAS where NUMVENDA = :NUMERO",
                     [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(Cab("NUMERO").AsInteger()); },
                     [&](db::TIBSQL& q) {
                         // The maximum over no rows is null, which leaves FMaiorAVista in force.
                         // With 2 as the highest cash item and 4 in MOVCONTAS, the new row becomes
                         // item 5.
                         if (!q.Fields(0)->IsNull()) maior = std::max(maior, q.Fields(0)->AsInteger());
                     });
    Atribuir(*d.FieldByName("ITEM"), maior + 1);
    // VV is the payment of a sale settled at once and EN the down payment of a term sale. Entrada,
    // avCalcular and ExcluirEntradas go by this code.
    const std::string tipo = FTipoPagamento == 0 ? "VV" : "EN";
    Atribuir(*d.FieldByName("TIPO"), tipo);
    int forma = FConfig.FormaVistaPadrao;
    auto formaAVista = [&](int codigo) {
        bool ok = false;
        ExecutarConsulta("select 1 from FORMA_PAGAMENTO where CODIGO = :CODIGO and TIPO = 0 and coalesce(SITUACAO, 1) = 1",
                         [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(codigo); },
                         [&](db::TIBSQL&) { ok = true; });
        return ok;
    };
    const int pv = Cab("PV_FORMAPAGTO").AsInteger();
    // The header's method counts for type 0 only. When it does not fit, the client's default is
    // tried, and the configured one stays if that is no active cash method either.
    if (pv >= 1 && FTipoPagamento == 0 && formaAVista(pv)) forma = pv;
    else {
        const TClienteVenda c = LerCliente(Cab("CLIENTE").AsInteger());
        if (c.PadFormaPag > 0 && formaAVista(c.PadFormaPag)) forma = c.PadFormaPag;
    }
    // Setting the field normally runs avValidarForma, which fills in account, fee and credit days.
    // If it refuses the default, the code is assigned directly, so that a bad default does not
    // keep a new row from opening.
    try {
        d.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(forma);
    } catch (const rtl::Exception&) {
        Atribuir(*d.FieldByName("FORMA_PAGAMENTO"), forma);
    }
    Currency recebido;
    // Proposes what is still owed: a total of 150.00 with 100.00 already paid gives 50.00, and an
    // overpaid sale gives zero, not a negative amount. A down payment starts at zero.
    if (tipo == "VV") recebido = std::max(Currency(), Cab("VALORTOTAL").AsCurrency() - Cab("TOTAL_AVISTA").AsCurrency());
    Atribuir(*d.FieldByName("VALOR_RECEBIDO"), recebido);
    Atribuir(*d.FieldByName("VALOR_TROCO"), 0);
    // The first-start session "(cadastrar)" is nobody's cash: its rows have
    // no responsible of their own and are booked on the sale's seller.
    if (Usuario.Codigo > 0) Atribuir(*d.FieldByName("RESPONSAVEL"), Usuario.Codigo);
    else d.FieldByName("RESPONSAVEL")->Clear();
    // The type is part of the setting's name, as in vendas.vista.VV.grupo_padrao, so each type has
    // its own defaults. A blank setting leaves its field untouched.
    const std::string prefixo = "vendas.vista." + tipo;
    const std::string receita = Configuracao(prefixo + ".receita_padrao", tipo == "EN" ? "ENTRADAS" : "");
    const std::string grupo = Configuracao(prefixo + ".grupo_padrao", "");
    const std::string ccusto = Configuracao(prefixo + ".ccusto_padrao", "");
    if (!receita.empty()) Atribuir(*d.FieldByName("RECEITA"), receita);
    if (!grupo.empty()) Atribuir(*d.FieldByName("GRUPO"), grupo);
    if (!ccusto.empty()) Atribuir(*d.FieldByName("CENTRO_CUSTO"), ccusto);
    Atribuir(*d.FieldByName("PIX_SITUACAO"), 0);
    FRecebidoAnterior = FTrocoAnterior = Currency();
}

bool TDMVendas::contaDosTipos(int conta, const std::string& tipos) {
    bool dosTipos = false;
    ExecutarConsulta("select TIPO from CONTAS where CODIGO = :CODIGO",
                     [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(conta); },
                     [&](db::TIBSQL& q) {
                         const std::string tipo = rtl::Trim(q.Fields(0)->AsString());
                         // The account's kind is searched for inside tipos, so one text can name
                         // several kinds. A blank kind is ruled out first, because an empty text
                         // is found in any string.
                         dosTipos = !tipo.empty() && tipos.find(tipo) != std::string::npos;
                     });
    return dosTipos;
}

// The last gate before a cash row is stored; a refusal throws and the row is not posted. The
// header's TIPO_AVISTA is written after the checks, so a refused row leaves it as it was.
void TDMVendas::avAntesPostar(db::TDataSet& d) {
    // A bank form's money is a bank account's: the row is refused without one.
    const int forma = d.FieldByName("FORMA_PAGAMENTO")->AsInteger();
    // Applies to methods whose kinds are exactly B. One that allows B among others needs only an
    // account, by the general test further down.
    if (!d.FieldByName("FORMA_PAGAMENTO")->IsNull() && TiposContaFormaPagamento(forma) == "B" &&
        (d.FieldByName("CONTA")->IsNull() || !contaDosTipos(d.FieldByName("CONTA")->AsInteger(), "B"))) {
        std::string texto = rtl::Format("Informe a conta bancária do pagamento em %s",
                                        {rtl::Trim(d.FieldByName("DESCRICAO_FORMA")->AsString())});
        // A new database has none to choose: the user is told where to
        // register it.
        bool algumaBancaria = false;
        ExecutarConsulta("select first 1 1 from CONTAS where TIPO = 'B' and SITUACAO = 1", [](db::TIBSQL&) {},
                         [&](db::TIBSQL&) { algumaBancaria = true; });
        if (!algumaBancaria)
            texto += ". Nenhuma conta bancária está cadastrada: cadastre-a em Cadastros -> Contas e informe-a no "
                     "pagamento";
        throw rtl::Exception(texto);
    }
    if (d.FieldByName("CONTA")->IsNull())
        throw rtl::Exception("O campo '" + d.FieldByName("CONTA")->DisplayLabel() + "' deve ter um valor");
    // A PIX the provider does not charge is paid to the shop's key: taken
    // only where the account holds it, as at the counter. Checked where the
    // row's method or account is set, not on a stored row touched again.
    const bool mudou = d.State() == TDataSetState::dsInsert ||
                       d.FieldByName("FORMA_PAGAMENTO")->OldValue() != d.FieldByName("FORMA_PAGAMENTO")->AsVariant() ||
                       d.FieldByName("CONTA")->OldValue() != d.FieldByName("CONTA")->AsVariant();
    bool pix = false;
    // A row whose PIX_SITUACAO is not 0 has a charge history of its own and is left out of this
    // test.
    if (mudou && d.FieldByName("PIX_SITUACAO")->AsInteger() == 0)
        ExecutarConsulta("select 1 from FORMA_PAGAMENTO where CODIGO = :CODIGO and TIPO_NFCE = '17'",
                         [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(forma); },
                         [&](db::TIBSQL&) { pix = true; });
    if (pix)
        ConferirPIXSemPSP(d.FieldByName("CONTA")->AsInteger(), d.FieldByName("DESCRICAO_FORMA")->AsString(),
                          FBancoDados);
    if (CabecalhoEmEdicao()) Atribuir(Cab("TIPO_AVISTA"), d.FieldByName("TIPO")->AsString());
}

void TDMVendas::avDepoisPostar(db::TDataSet& d) {
    FMaiorAVista = std::max(FMaiorAVista, d.FieldByName("ITEM")->AsInteger());
    if (CabecalhoEmEdicao() && !FCarregando) {
        Atribuir(Cab("TOTAL_AVISTA"),
                 Cab("TOTAL_AVISTA").AsCurrency() + d.FieldByName("VALOR_RECEBIDO")->AsCurrency() - FRecebidoAnterior);
        Atribuir(Cab("TOTAL_TROCO"),
                 Cab("TOTAL_TROCO").AsCurrency() + d.FieldByName("VALOR_TROCO")->AsCurrency() - FTrocoAnterior);
    }
    FRecebidoAnterior = d.FieldByName("VALOR_RECEBIDO")->AsCurrency();
    FTrocoAnterior = d.FieldByName("VALOR_TROCO")->AsCurrency();
    // A new amount can shift the change between rows, so it is worked out again after a user's
    // post. CalcularTroco ends on the first row, hence the bookmark.
    if (!FCalculandoTroco && CabecalhoEmEdicao()) {
        const db::TBookmark marca = dstAVista.GetBookmark();
        CalcularTroco();
        if (dstAVista.BookmarkValid(marca)) dstAVista.GotoBookmark(marca);
    }
}

// The PIX check comes first, so a charge that forbids the deletion stops it before the totals are
// reduced. They go down here, while the row's amounts can still be read.
void TDMVendas::avAntesExcluir(db::TDataSet& d) {
    VerificarCobrancaPIX();
    if (CabecalhoEmEdicao()) {
        Atribuir(Cab("TOTAL_AVISTA"), Cab("TOTAL_AVISTA").AsCurrency() - d.FieldByName("VALOR_RECEBIDO")->AsCurrency());
        Atribuir(Cab("TOTAL_TROCO"), Cab("TOTAL_TROCO").AsCurrency() - d.FieldByName("VALOR_TROCO")->AsCurrency());
    }
}

void TDMVendas::avDepoisExcluir(db::TDataSet&) {
    // Read again from the rows that remain, so the number of a removed last row can be reused,
    // unless avNovo finds it in MOVCONTAS.
    FMaiorAVista = GetUltimoValor(dstAVista, "ITEM");
    RecalcularResiduoPromocional();
}

void TDMVendas::avDepoisRolar(db::TDataSet& d) {
    // As with the instalments, a row being inserted keeps the zeros set by avNovo until it is
    // posted.
    if (d.State() == TDataSetState::dsInsert) return;
    FRecebidoAnterior = d.FieldByName("VALOR_RECEBIDO")->AsCurrency();
    FTrocoAnterior = d.FieldByName("VALOR_TROCO")->AsCurrency();
}

void TDMVendas::avCalcular(db::TDataSet& d) {
    const Currency recebido = d.FieldByName("VALOR_RECEBIDO")->AsCurrency();
    const Currency troco = d.FieldByName("VALOR_TROCO")->AsCurrency();
    // The fee is charged on the money kept. For 100.00 received, 20.00 of change and 3 percent,
    // the fee is 2.40 and the credit 77.60.
    const Currency taxa = ArredondarCentavos((recebido - troco).ToDouble() * d.FieldByName("TAXA_ADM")->AsFloat() / 100);
    d.FieldByName("DESC_PROMOCIONAL")
        ->SetAsCurrency(rtl::Trim(d.FieldByName("TIPO")->AsString()) == "EN" ? ValorPromocional(true, recebido - troco)
                                                                           : Currency());
    d.FieldByName("VALOR_TAXA")->SetAsCurrency(taxa);
    d.FieldByName("VALOR_CREDITO")->SetAsCurrency(recebido - troco - taxa);
    // DIAS_CREDITO is counted from the sale's date, which is how avValidarForma stores it. Without
    // an open header or a date, the field is not set.
    if (TabelaPrincipal.Active() && !Cab("DATA").IsNull())
        d.FieldByName("DATA_CREDITO")
            ->SetAsDateTime(rtl::IncDay(rtl::DateOf(Cab("DATA").AsDateTime()), d.FieldByName("DIAS_CREDITO")->AsInteger()));
}

// Accepts an active method of TIPO 0 and brings in its account, fee and credit days. The PIX check
// runs even for a null value, because clearing the method would also part the row from its charge.
void TDMVendas::avValidarForma(db::TField& f) {
    VerificarCobrancaPIX();
    if (f.IsNull()) return;
    bool achou = false;
    std::string descricao;
    int conta = 0, dias = 0, proximoUtil = 0;
    bool pix = false;
    Currency taxa;
    ExecutarConsulta("select DESCRICAO, CONTA, TAXA_ADM, coalesce(DIAS_CREDITO, 0),\n"
                     " coalesce(DATA_CREDITO_PROXIMO_DIA_UTIL, 0), iif(TIPO_NFCE = '17', 1, 0) from FORMA_PAGAMENTO\n"
                     "where CODIGO = :CODIGO and TIPO = 0 and coalesce(SITUACAO, 1) = 1",
                     [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
                     [&](db::TIBSQL& q) {
                         achou = true;
                         descricao = q.Fields(0)->AsString();
                         conta = q.Fields(1)->AsInteger();
                         taxa = q.Fields(2)->AsCurrency();
                         dias = q.Fields(3)->AsInteger();
                         proximoUtil = q.Fields(4)->AsInteger();
                         pix = q.Fields(5)->AsInteger() != 0;
                     });
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
    // A row taken away from PIX forgets its charge: a cancelled or refunded
    // charge is no part of the cash or card payment it becomes.
    if (!pix) {
        Atribuir(AVista("PIX_SITUACAO"), 0);
        for (const char* c : {"PIX_TXID", "PIX_E2E", "PIX_QRCODE"}) Atribuir(AVista(c), std::string());
    }
    Atribuir(AVista("DESCRICAO_FORMA"), descricao);
    // The account goes through avValidarConta, which fetches its number and bank. If that refuses,
    // the code is assigned directly and the choice of method still stands; for a bank method,
    // avAntesPostar tests the account again.
    if (conta > 0) {
        try {
            AVista("CONTA").SetAsInteger(conta);
        } catch (const rtl::Exception&) {
            Atribuir(AVista("CONTA"), conta);
        }
    } else if (!AVista("CONTA").IsNull() &&
               !contaDosTipos(AVista("CONTA").AsInteger(), TiposContaFormaPagamento(f.AsInteger()))) {
        // The account the row had (the cash desk of the method it started
        // with) is none this method pays into: the row shows none, for the
        // user to give it one of its kind.
        Atribuir(AVista("CONTA"), rtl::Variant());
        Atribuir(AVista("NUMERO_CONTA"), std::string());
        Atribuir(AVista("DESCRICAO_CONTA"), std::string());
    }
    Atribuir(AVista("TAXA_ADM"), taxa);
    // With no delay and no next business day rule, zero days are stored and the credit falls on
    // the sale's date.
    if ((dias != 0 || proximoUtil != 0) && !Cab("DATA").IsNull()) {
        // A card taken on a stored sale of an earlier day is taken today: its
        // credit date counts from today (the row keeps it as days after the
        // sale's date).
        const rtl::TDateTime venda = rtl::DateOf(Cab("DATA").AsDateTime());
        rtl::TDateTime desde = venda;
        if (TabelaPrincipal.State() != db::TDataSetState::dsInsert) desde = std::max(venda, DiaLoja(FBancoDados));
        // Stored as a distance from the sale's date. A card taken on the 5th for a sale of the
        // 1st, with 30 days and no move to a business day, gives 34. The start is not earlier than
        // the sale, so a future sale date is respected.
        dias = static_cast<int>(DataCredito(desde, dias, proximoUtil != 0) - venda);
    }
    Atribuir(AVista("DIAS_CREDITO"), dias);
}

void TDMVendas::avValidarConta(db::TField& f) {
    VerificarCobrancaPIX();
    if (f.IsNull()) return;
    bool achou = false;
    std::string numero, banco;
    // Only the account kinds the payment method allows.
    const std::string tipos = TiposContaFormaPagamento(AVista("FORMA_PAGAMENTO").AsInteger());
    ExecutarConsulta("select CT.NUMERO, BC.NOME, CT.TIPO from CONTAS CT left join BANCOS BC on BC.NUMBANCO = CT.NUMBANCO\n"
                     "where CT.CODIGO = :CODIGO",
                     [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
                     [&](db::TIBSQL& q) {
                         const std::string tipo = rtl::Trim(q.Fields(2)->AsString());
                         // An account of a kind the method does not allow is treated as not found
                         // and reported in the same words as a code that does not exist.
                         achou = !tipo.empty() && tipos.find(tipo) != std::string::npos;
                         numero = q.Fields(0)->AsString();
                         banco = q.Fields(1)->AsString();
                     });
    if (!achou)
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
    Atribuir(AVista("NUMERO_CONTA"), numero);
    Atribuir(AVista("DESCRICAO_CONTA"), banco);
}

void TDMVendas::avRecebidoAlterado(db::TField& f) {
    RecalcularResiduoPromocional();
    // A row that received nothing can give nothing back.
    if (f.AsCurrency() == Currency()) Atribuir(AVista("VALOR_TROCO"), 0);
}

// Gives the cash rows the type that the payment type calls for, VV for 0 and EN for 1 and 2.
// Another payment type throws before a row is touched.
void TDMVendas::ValidarPagamentosAVista() {
    if (!dstAVista.Active()) return;
    if (FTipoPagamento != 0 && FTipoPagamento != 1 && FTipoPagamento != 2) throw rtl::Exception("Tipo da venda inválido");
    const std::string tipo = FTipoPagamento == 0 ? "VV" : "EN";
    if (db::InEditModes(dstAVista.State())) dstAVista.Post();
    for (dstAVista.First(); !dstAVista.Eof(); dstAVista.Next())
        if (rtl::Trim(AVista("TIPO").AsString()) != tipo) {
            dstAVista.Edit();
            AVista("TIPO").SetAsString(tipo);
            dstAVista.Post();
        }
    // By now the rows are all EN, so a term without a down payment is left with no cash rows.
    if (FTipoPagamento != 0 && !PrazoComEntrada()) ExcluirEntradas();
    if (CabecalhoEmEdicao()) Atribuir(Cab("TIPO_AVISTA"), tipo);
}

void TDMVendas::NovoPagamentoAVista() {
    if (CabecalhoEmEdicao()) dstAVista.Append();
}
void TDMVendas::ExcluirPagamentoAVista() {
    if (CabecalhoEmEdicao() && !dstAVista.IsEmpty()) dstAVista.Delete();
}
void TDMVendas::EditarPagamentoAVista() {
    if (CabecalhoEmEdicao() && !dstAVista.IsEmpty()) dstAVista.Edit();
}
void TDMVendas::CancelarPagamentoAVista() {
    if (CabecalhoEmEdicao()) dstAVista.Cancel();
}

void TDMVendas::GravarPagamentoAVista() {
    if (!CabecalhoEmEdicao()) return;
    // Comes before the post because it works on a row in edit and writes the charge into it. If
    // the user cancels, it throws and the row is not posted.
    CobrarPIX();
    if (db::InEditModes(dstAVista.State())) dstAVista.Post();
    if (!FPagamentosEditaveis) return;
    const int item = AVista("ITEM").AsInteger();
    // Goes on to the next row for entry or, if there is none and money is still missing, opens a
    // new one. The item number is compared as well, in case the cursor did not move.
    dstAVista.Next();
    if (!dstAVista.Eof() && AVista("ITEM").AsInteger() != item) dstAVista.Edit();
    else if (Cab("VALORTOTAL").AsCurrency() > Cab("TOTAL_AVISTA").AsCurrency()) dstAVista.Append();
}

// Null means there is no provider to talk to for this row; CobrarPIX and EstornarCobrancaPIX then
// return without doing more.
std::unique_ptr<TConfiguracaoPIX> TDMVendas::ConfiguracaoPIXAVista() {
    if (!dstAVista.Active() || AVista("FORMA_PAGAMENTO").IsNull()) return nullptr;
    return ConfiguracaoPIXDaForma(FBancoDados, AVista("FORMA_PAGAMENTO").AsInteger(), AVista("CONTA").AsInteger());
}

TCobrancaPIXAVista TDMVendas::CobrancaPIXDoAVista() {
    // A copy of the row's charge for the shared cancel and query routines, which report a new
    // state back through a callback.
    TCobrancaPIXAVista c;
    c.FormaPagamento = AVista("FORMA_PAGAMENTO").AsInteger();
    c.Conta = AVista("CONTA").AsInteger();
    c.Situacao = AVista("PIX_SITUACAO").AsInteger();
    c.TxId = AVista("PIX_TXID").AsString();
    c.Valor = AVista("VALOR_RECEBIDO").AsCurrency();
    return c;
}

void TDMVendas::VerificarCobrancaPIX() {
    // An empty set in browse state has no row to read. An insertion into an empty set does have
    // one and goes on.
    if (!dstAVista.Active() || (dstAVista.State() == TDataSetState::dsBrowse && dstAVista.IsEmpty())) return;
    const int situacao = AVista("PIX_SITUACAO").AsInteger();
    // The configuration is looked up only for state 1, a charge that was created and is not known
    // to be settled.
    std::unique_ptr<TConfiguracaoPIX> cfg = situacao == 1 ? ConfiguracaoPIXAVista() : nullptr;
    quarv::VerificarCobrancaPIX(situacao, AVista("PIX_TXID").AsString(), cfg.get(), FBancoDados);
}

void TDMVendas::VerificarCobrancasPIXDaEdicao() {
    if (!dstAVista.Active() || !CabecalhoEmEdicao()) return;
    // Only what this edit made or changed: a charge stored with the sale
    // stays stored when the edit is cancelled.
    auto mudou = [this] {
        // A new row counts as soon as it has a charge state, a stored one only if its state or
        // txid differs from what was read.
        if (dstAVista.UpdateStatus() == db::TUpdateStatus::usInserted) return AVista("PIX_SITUACAO").AsInteger() != 0;
        if (dstAVista.UpdateStatus() != db::TUpdateStatus::usModified) return false;
        for (const char* c : {"PIX_SITUACAO", "PIX_TXID"})
            if (AVista(c).OldValue() != AVista(c).AsVariant()) return true;
        return false;
    };
    // With a row in edit, that row alone is checked and the set is not walked, so the cursor does
    // not leave the open edit.
    if (db::InEditModes(dstAVista.State())) {
        if (mudou()) VerificarCobrancaPIX();
        return;
    }
    const db::TBookmark marca = dstAVista.GetBookmark();
    try {
        for (dstAVista.First(); !dstAVista.Eof(); dstAVista.Next())
            if (mudou()) VerificarCobrancaPIX();
    } catch (...) {
        if (dstAVista.BookmarkValid(marca)) dstAVista.GotoBookmark(marca);
        throw;
    }
    if (dstAVista.BookmarkValid(marca)) dstAVista.GotoBookmark(marca);
}

// Asks the provider about the charge the row already has, creates one unless that is open or paid,
// shows it in the window and records the outcome. It returns silently when the row is not in edit,
// the sale is not of type V or M, or no PIX configuration applies.
void TDMVendas::CobrarPIX() {
    if (!dstAVista.Active() || !db::InEditModes(dstAVista.State())) return;
    const std::string tipo = rtl::Trim(Cab("TIPO").AsString());
    // Paid (by the provider or confirmed by hand), or paid and given back:
    // no new charge. A refund leaves the row in edit, and the closing
    // window's exit confirms it; charged again, the customer would be asked
    // to pay what was just given back.
    const int atual = AVista("PIX_SITUACAO").AsInteger();
    // States as this code sets them: 0 is no charge, 1 created, 2 paid, 4 refunded, 5 creation
    // failed and 6 confirmed by hand; 3 makes the row forget its charge.
    if ((tipo != "V" && tipo != "M") || atual == 2 || atual == 6 || atual == 4) return;
    std::unique_ptr<TConfiguracaoPIX> cfg = ConfiguracaoPIXAVista();
    if (!cfg) return;
    TDMIntegracaoPIX& pix = DMIntegracaoPIX(FBancoDados);
    std::string qr = rtl::Trim(AVista("PIX_QRCODE").AsString());
    const std::string txidAnterior = rtl::Trim(AVista("PIX_TXID").AsString());
    // The row's charge asked first: one still open is shown again, and one
    // already paid is recorded, never charged anew.
    const TCobrancaAnteriorPIX anterior = pix.CobrancaAnterior(*cfg, txidAnterior);
    // An open charge can be shown again only if its QR code was kept on the row. A paid one skips
    // both the creation and the window.
    const bool reusar = anterior.Ativa && !qr.empty(), paga = anterior.Paga;
    if (!reusar && !paga) {
        // The component is set to this row's configuration before its PSP is taken, so the request
        // goes to the provider of this method and account.
        pix.AtualizarConfiguracaoPIX_PSP(*cfg);
        TREZoPSP& psp = *pix.GetPIX().PSP();
        TREZoPixEndPointCob& cob = psp.epCob();
        // Ends when the charge is created or the user gives up. Yes tries again, No returns with
        // state 0 and the row uncharged, and Cancel throws after moving the focus to the payment
        // method.
        for (;;) {
            // Cleared on each attempt; otherwise the extra information added before a failure
            // would be sent twice.
            cob.CobSolicitada.Clear();
            TREZoPIXCobSolicitada& c = cob.CobSolicitada;
            // Providers that take no PIX key (MercadoPago, Cielo) charge without one.
            if (!psp.ChavePIX().empty()) c.Setchave(psp.ChavePIX());
            c.calendario.expiracao = cfg->Expiracao;
            PreencherDevedorPIX(c, Cab("CPF_CNPJ").AsString(), Cab("NOME_RAZAOSOCIAL").AsString());
            if (cfg->PSP == pspShipay) {
                TREZoPIXInfoAdicional* ref = c.infoAdicionais.New();
                ref->Setnome("order_ref");
                // The date and time alone would repeat across stations in one
                // second: the sale's number makes the reference the sale's own.
                // station's clock: a reference's digits
                ref->Setvalor(rtl::FormatDateTime("yymmddhhnnss", rtl::Now()) + "-" + Cab("NUMERO").AsString());
                // For this provider the items of the sale go along with the charge, one entry for
                // each row. The walk moves the detail cursor, so its place is kept.
                const db::TBookmark marca = TabelaDetalhe.GetBookmark();
                for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
                    TREZoPIXInfoAdicional* i = c.infoAdicionais.New();
                    i->Setnome("item_" + Item("ITEM").AsString());
                    i->Setvalor(ItemShipayJSON(Item("CODIGO_BARRAS").AsString(), Item("DESCRICAO").AsString(),
                                               Item("QUANT").AsFloat(), Item("UNIDADE").AsString(),
                                               Item("VALORUNIT").AsFloat()));
                }
                if (TabelaDetalhe.BookmarkValid(marca)) TabelaDetalhe.GotoBookmark(marca);
            }
            c.valor.original = AVista("VALOR_RECEBIDO").AsCurrency();
            if (cob.CriarCobrancaImediata()) break;
            // State 5 stays on the row while the question is open and remains after Cancel; No
            // puts it back to 0.
            Atribuir(AVista("PIX_SITUACAO"), 5);
            const ui::TModalResult r = ui::MessageDlg(
                "Erro ao criar cobrança: \r\n" + cob.Problema().AsJSON() + "\r\nTentar novamente?", ui::mtError,
                ui::mbYesNoCancel);
            if (r == ui::mrYes) continue;
            if (r == ui::mrCancel) {
                if (FocarFormaPagamentoAVista) FocarFormaPagamentoAVista();
                throw rtl::Exception("Operação cancelada pelo usuário");
            }
            Atribuir(AVista("PIX_SITUACAO"), 0);
            return;
        }
        // State, txid and QR code are noted before the window opens, so a charge that exists at
        // the provider is on the row even if the window fails.
        Atribuir(AVista("PIX_SITUACAO"), 1);
        Atribuir(AVista("PIX_TXID"), cob.CobGerada.txId());
        qr = pix.QRCodeCobrancaGerada();
        Atribuir(AVista("PIX_QRCODE"), qr);
    }

    TREZoPSP& psp = *pix.GetPIX().PSP();
    bool manual = false;
    if (!paga) {
        TCobrancaPIXJanela j = pix.JanelaCobranca(AVista("PIX_TXID").AsString(), qr,
                                                  AVista("VALOR_RECEBIDO").AsCurrency(),
                                                  Parametros().GetRazaoSocial(), FBancoDados);
        j.Autorizar = [this](const std::string& motivo, TUsuario& autorizador) {
            PedirAutorizador(motivo, autorizador);
        };
        // True means that the user confirmed the payment by hand, without an answer from the
        // provider.
        manual = MostrarJanelaCobrancaPIX(j);
    }

    TREZoPIXCobCompleta& completa = psp.epCob().CobCompleta;
    // The PSP's last answer is taken only for this charge and its amount,
    // what was paid beyond it given back.
    if (!manual && completa.status != TREZoPIXStatusCobranca::stcNENHUM)
        pix.ConferirCobrancaPaga(*cfg, AVista("PIX_TXID").AsString(), AVista("VALOR_RECEBIDO").AsCurrency());
    // Kept because EstornarCobrancaPIX refuses to refund a row without this identifier.
    if (completa.pix.Count() > 0) Atribuir(AVista("PIX_E2E"), completa.pix[0].endToEndId());
    int situacao = manual ? 6 : SituacaoPIXAposJanela(completa.status, AVista("PIX_TXID").AsString());
    if (manual) {
        // Taken off the PSP, so that the customer cannot pay it as well.
        const TRetiradaCobrancaPIX r = RetirarCobrancaConfirmadaManualmente(
            *cfg, AVista("PIX_TXID").AsString(), AVista("VALOR_RECEBIDO").AsCurrency(), FBancoDados);
        // If the provider turns out to have been paid, its answer replaces the hand confirmation.
        // State 2 with the identifier also lets the row be refunded later, which state 6 does not.
        if (r.Paga) {
            situacao = 2;
            if (!r.E2E.empty()) Atribuir(AVista("PIX_E2E"), r.E2E);
        }
        if (!r.Aviso.empty()) ui::ShowMessage(r.Aviso);
    }
    Atribuir(AVista("PIX_SITUACAO"), situacao);
    // Without txid and QR code, the next CobrarPIX has no charge to show again and can create a
    // new one.
    if (situacao == 3) {
        Atribuir(AVista("PIX_TXID"), std::string());
        Atribuir(AVista("PIX_QRCODE"), std::string());
    }
}

// The state this edit takes to be stored: the one it last wrote, or else the one read with the
// row. Without the map, a second write in the same edit would be compared with an outdated value.
// The cursor must be on the row of numero and item, because the fallback reads the current one.
int TDMVendas::SituacaoPIXConhecida(int numero, int item) {
    const auto gravada = FSituacaoPIXGravada.find({numero, item});
    if (gravada != FSituacaoPIXGravada.end()) return gravada->second;
    const rtl::Variant lida = AVista("PIX_SITUACAO").OldValue();
    return lida.IsNull() ? 0 : lida.AsInteger();
}

void TDMVendas::ConferirSituacoesPIXArmazenadas() {
    if (!dstAVista.Active() || dstAVista.IsEmpty()) return;
    const db::TBookmark marca = dstAVista.GetBookmark();
    struct TVolta {
        db::TIBDataSet& d;
        db::TBookmark m;
        // Done in a destructor so that the cursor also goes back when a check in the loop throws.
        ~TVolta() {
            if (d.BookmarkValid(m)) d.GotoBookmark(m);
        }
    } volta{dstAVista, marca};
    for (dstAVista.First(); !dstAVista.Eof(); dstAVista.Next()) {
        // Inserted rows are passed over, as no state of theirs is stored yet.
        if (dstAVista.UpdateStatus() != db::TUpdateStatus::usModified) continue;
        // The old values name the row as it is stored, whatever the edit may have done to the key.
        const rtl::Variant numero = AVista("NUMERO").OldValue();
        const rtl::Variant item = AVista("ITEM").OldValue();
        if (numero.IsNull() || item.IsNull()) continue;
        ConferirSituacaoPIXAVista(FBancoDados, numero.AsInteger(), item.AsInteger(),
                                  SituacaoPIXConhecida(numero.AsInteger(), item.AsInteger()));
    }
}

void TDMVendas::GravarSituacaoPIXArmazenada(int situacao, const std::string& e2e, Currency Valor) {
    if (!db::InEditModes(dstAVista.State())) dstAVista.Edit();
    // Read before the new state is assigned; the end of the method needs to know whether the row
    // was refunded.
    const int anterior = AVista("PIX_SITUACAO").AsInteger();
    // Stored at once, over the state this row was read with (or last
    // written): a change another station made meanwhile is refused with its
    // state, and the row keeps what it had.
    if (dstAVista.UpdateStatus() != db::TUpdateStatus::usInserted) {
        const rtl::Variant numero = AVista("NUMERO").OldValue();
        const rtl::Variant item = AVista("ITEM").OldValue();
        if (!numero.IsNull() && !item.IsNull()) {
            const std::pair<int, int> chave{numero.AsInteger(), item.AsInteger()};
            GravarSituacaoPIXAVista(FBancoDados, chave.first, chave.second, situacao,
                                    SituacaoPIXConhecida(chave.first, chave.second), e2e, Valor);
            // Noted after the write has succeeded, so the next comparison in this edit starts from
            // what is really stored.
            FSituacaoPIXGravada[chave] = situacao;
        }
    }
    Atribuir(AVista("PIX_SITUACAO"), situacao);
    if (!e2e.empty()) Atribuir(AVista("PIX_E2E"), e2e);
    // A refunded PIX paid nothing, here as at the counter: the sale is open
    // again for its amount.
    if (situacao == 4) {
        // The header totals follow when the row is posted, through the difference taken in
        // avDepoisPostar.
        Atribuir(AVista("VALOR_RECEBIDO"), Currency());
        Atribuir(AVista("VALOR_TROCO"), Currency());
    } else if (anterior == 4 && AVista("VALOR_RECEBIDO").AsCurrency() == Currency()) {
        // Undoes the zeroing of a refund that did not go through: a row of 80.00 went to zero with
        // state 4 and gets Valor, again 80.00, with state 2. An amount entered since then is kept.
        Atribuir(AVista("VALOR_RECEBIDO"), Valor);
    }
}

void TDMVendas::CancelarCobrancaPIX() {
    if (!CabecalhoEmEdicao() || !dstAVista.Active() || dstAVista.IsEmpty()) return;
    // The shared routine does the cancelling. It stores each state through the first callback and
    // waits through the second, so Pausar also applies to its pauses.
    CancelarCobrancaPIXAVista(
        FBancoDados, CobrancaPIXDoAVista(),
        [this](int situacao, const std::string& e2e) { GravarSituacaoPIXArmazenada(situacao, e2e); },
        [this](int ms) { aguardar(ms); });
}

// Refunds the current row, which must be in state 2 and have an end-to-end identifier; a payment
// confirmed by hand, state 6, is therefore refused. Returning normally does not mean that the
// money is back: the refund may still be in process and followed from its pending record.
void TDMVendas::EstornarCobrancaPIX() {
    if (!CabecalhoEmEdicao() || !dstAVista.Active() || dstAVista.IsEmpty()) return;
    const std::string e2e = rtl::Trim(AVista("PIX_E2E").AsString());
    if (e2e.empty()) throw rtl::Exception("Nenhum End2End para ser estornado");
    if (AVista("PIX_SITUACAO").AsInteger() != 2)
        throw rtl::Exception("Pagamento não confirmado, não é possível estornar");
    if (!Confirmar("Deseja realmente ESTORNAR a cobrança?", true)) return;
    // A user who is neither master nor allowed to refund needs the authorisation of somebody who
    // holds that same permission.
    if (!Usuario.Master && !Usuario.EstornarCobrancaPIX) {
        const std::string texto =
            rtl::Format("Estorno de cobrança PIX pedido nº %7.7d - R$ %.2f",
                        {AVista("NUMERO").AsInteger(), AVista("VALOR_RECEBIDO").AsCurrency()});
        if (!Autorizar(texto, false, [](const TUsuario& u) { return u.EstornarCobrancaPIX != 0; }, true))
            throw rtl::Exception("Autorizador sem permissões suficientes");
    }
    std::unique_ptr<TConfiguracaoPIX> cfg = ConfiguracaoPIXAVista();
    if (!cfg) return;
    TDMIntegracaoPIX& pix = DMIntegracaoPIX(FBancoDados);
    // The refund is recorded (and booked as today's debit) before the
    // provider is asked for it, so that money given back is never left
    // unrecorded; only a refund the provider plainly did not make gives the
    // row its paid state back (booked as today's credit).
    const Currency valor = AVista("VALOR_RECEBIDO").AsCurrency();
    // Followed until the PSP settles it: one left in processing (or
    // unanswered) is asked about again from the list of open charges.
    RegistrarEstornoPIXPendente(FBancoDados, AVista("NUMERO").AsInteger(), AVista("ITEM").AsInteger(),
                                AVista("FORMA_PAGAMENTO").AsInteger(), AVista("CONTA").AsInteger(), e2e, valor);
    try {
        // This sets the row's amount to zero, which is why valor was copied before: the request
        // and a return to the paid state both need it.
        GravarSituacaoPIXArmazenada(4);
    } catch (...) {
        EncerrarEstornoPIXPendente(FBancoDados, e2e);   // nothing was asked
        throw;
    }
    // The PSP's own reason goes with the refusal.
    auto naoRealizado = [this, valor, &e2e](const std::string& mensagem, const std::string& motivo) {
        // Puts the row back to paid with its amount, closes the pending record and throws, so the
        // code after a call to this lambda is not reached.
        GravarSituacaoPIXArmazenada(2, std::string(), valor);
        EncerrarEstornoPIXPendente(FBancoDados, e2e);
        throw rtl::Exception(motivo.empty() ? mensagem : mensagem + "\r\nMotivo informado pelo PSP: " + motivo);
    };
    // Stays true when the request throws. A lost answer then counts as asked, and the status loop
    // finds out what became of it.
    bool pedido = true;
    try {
        pedido = pix.SolicitarEstornoPIX(*cfg, e2e, valor);
    } catch (const std::exception&) {
        // No answer: whether it was made is asked below.
    }
    if (!pedido) naoRealizado("Falha ao estornar o pagamento", pix.ProblemaPIX());
    for (;;) {
        // The wait comes before the question, giving the provider a second to work before each
        // query.
        aguardar(1000);
        const TREZoPIXStatusDevolucao s = pix.StatusEstornoPIX(*cfg, e2e);
        if (s == TREZoPIXStatusDevolucao::stdDEVOLVIDO) {
            // Settled, so the pending record can go. The early returns below leave it in place for
            // the refund to be followed.
            EncerrarEstornoPIXPendente(FBancoDados, e2e);
            return;
        }
        // A status of the provider's own: asked, its outcome unknown; it
        // stays recorded as refunded, and followed.
        if (s == TREZoPIXStatusDevolucao::stdDESCONHECIDO) {
            ui::ShowMessage(TextoEstornoDesconhecido(pix.StatusEstornoPSP(), valor,
                                                     "em \"Cobranças PIX em aberto...\""));
            return;
        }
        // A refund the provider did not make, or none listed, leaves the
        // payment confirmed: asking again would never end.
        if (s != TREZoPIXStatusDevolucao::stdEM_PROCESSAMENTO)
            naoRealizado("O estorno não foi realizado pelo PSP. O pagamento continua confirmado.",
                         pix.MotivoEstornoPIX());
        // Being made: it stays recorded as refunded, and followed.
        if (!Confirmar("Consulta do estorno: EM PROCESSAMENTO. Tentar consultar novamente?", false)) return;
    }
}

void TDMVendas::ConsultarCobrancaPIX() {
    if (!CabecalhoEmEdicao() || !dstAVista.Active() || dstAVista.IsEmpty()) return;
    // The answer is stored through the same method as a cancellation, so it too is compared with
    // the state known here.
    ConsultarCobrancaPIXAVista(FBancoDados, CobrancaPIXDoAVista(), [this](int situacao, const std::string& e2e) {
        GravarSituacaoPIXArmazenada(situacao, e2e);
    });
}

void TDMVendas::aguardar(int ms) {
    // Pausar, when set, takes over the waiting. Without it, the calling thread is blocked for the
    // whole interval.
    if (Pausar) {
        Pausar(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void TDMVendas::ExcluirEntradas() {
    if (!dstAVista.Active()) return;
    // Each deletion runs avAntesExcluir, so the PIX check applies to every down payment and the
    // totals come down row by row.
    for (dstAVista.First(); !dstAVista.Eof();) {
        if (rtl::Trim(AVista("TIPO").AsString()) == "EN") dstAVista.Delete();
        else dstAVista.Next();
    }
}

// Leaves the sale without instalments and down payments. Cash rows of type VV stay.
void TDMVendas::ExcluirParcelas() {
    if (!CabecalhoEmEdicao()) return;
    if (TBPCVenda.Active()) {
        // A row half entered is dropped, not posted, since it would be deleted right away.
        if (db::InEditModes(TBPCVenda.State())) TBPCVenda.Cancel();
        // With FCarregando raised, parcAntesExcluir returns before its query on receipts, so the
        // rows go without a question. The flag is lowered on both ways out; left raised, later
        // posts would no longer reach the header totals.
        FCarregando = true;
        try {
            while (!TBPCVenda.IsEmpty()) {
                TBPCVenda.First();
                TBPCVenda.Delete();
            }
        } catch (...) {
            FCarregando = false;
            throw;
        }
        FCarregando = false;
        // Set to zero outright, whatever the row events took off during the loop.
        Atribuir(Cab("TOTAL_APRAZO"), 0);
        Atribuir(Cab("TOTAL_PROMOCIONAL"), 0);
        FMaiorParcela = 0;
    }
    ExcluirEntradas();
}

// ---- Promotional part ----

double TDMVendas::ParticipacaoPromocional() {
    // Worked out on each call and not stored, so a changed subtotal, discount or credit takes
    // effect at once. The qualifier reaches the free function that this member hides.
    return quarv::ParticipacaoPromocional(FTotalNormal, Cab("SUBTOTAL").AsCurrency(), Cab("VDESCONTO").AsCurrency(),
                                          Cab("CREDITOTROCAS").AsCurrency());
}

Currency TDMVendas::ValorPromocional(bool dePromocional, Currency a) {
    // dePromocional says which side the amount is on: true for one already reduced, such as VPROM
    // or a down payment, false for a normal one such as VALOR.
    return quarv::ValorPromocional(dePromocional, a, ParticipacaoPromocional(), Cab("SUBTOTAL").AsCurrency());
}

double TDMVendas::ResiduoPromocional(bool dePromocional, Currency a) {
    // Returned as a double, so that fractions finer than the four decimals of Currency survive
    // until they are added up.
    return quarv::ResiduoPromocional(dePromocional, a, ParticipacaoPromocional(), Cab("SUBTOTAL").AsCurrency());
}

// Builds FResiduoAcumulado anew, first from the down payment and then from the instalments. It is
// called when a cash amount changes or a cash row is deleted, which the running count in
// parcValorAlterado does not see.
void TDMVendas::RecalcularResiduoPromocional() {
    if (!TabelaPrincipal.Active() || (TabelaPrincipal.IsEmpty() && !CabecalhoEmEdicao())) return;
    Currency desc;
    if (dstAVista.Active() && !dstAVista.IsEmpty()) desc = AVista("DESC_PROMOCIONAL").AsCurrency();
    FResiduoAcumulado = ResiduoPromocional(false, Entrada() + desc);
    if (TBPCVenda.Active() && !TBPCVenda.IsEmpty()) {
        const db::TBookmark marca = TBPCVenda.GetBookmark();
        // The walk is made in browse state only, so an instalment in edit is not left by it.
        if (TBPCVenda.State() == TDataSetState::dsBrowse) {
            for (TBPCVenda.First(); !TBPCVenda.Eof(); TBPCVenda.Next())
                FResiduoAcumulado += ResiduoPromocional(false, Parc("VALOR").AsCurrency());
            if (TBPCVenda.BookmarkValid(marca)) TBPCVenda.GotoBookmark(marca);
        }
    }
}

// Hands the header's figures to the free function that decides. It reads totals, not rows, so
// pending rows must be posted for the answer to hold.
bool TDMVendas::ParcelamentoConfere() {
    TTotaisPagamento t;
    t.TotalNormal = FTotalNormal;
    t.Subtotal = Cab("SUBTOTAL").AsCurrency();
    t.Desconto = Cab("VDESCONTO").AsCurrency();
    t.Creditos = Cab("CREDITOTROCAS").AsCurrency();
    t.ValorTotal = Cab("VALORTOTAL").AsCurrency();
    t.Entrada = Entrada();
    t.TotalAPrazo = Cab("TOTAL_APRAZO").AsCurrency();
    t.TotalPromocional = Cab("TOTAL_PROMOCIONAL").AsCurrency();
    if (dstAVista.Active() && !dstAVista.IsEmpty()) t.DescPromocionalAVista = AVista("DESC_PROMOCIONAL").AsCurrency();
    return quarv::ParcelamentoConfere(t);
}

// ---- Receivables ----

void TDMVendas::removerRecebiveisOrfaos(int numero, const std::vector<int>& parcelasVivas) {
    // An orphan is a receivable of the sale whose instalment number is not in parcelasVivas: with
    // 1 and 2 alive and receivables 1 to 4, the last two go. An empty list makes orphans of them
    // all, which is how a sale that is not of type V loses its receivables.
    std::vector<std::string> orfaos;
    ExecutarConsulta("select NUMDOC, NUMPARCELA from RECEBER where NUMFATURA = :NUMERO",
                     [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(numero); },
                     [&](db::TIBSQL& q) {
                         const int p = q.Fields(1)->AsInteger();
                         if (std::find(parcelasVivas.begin(), parcelasVivas.end(), p) == parcelasVivas.end())
                             orfaos.push_back(rtl::Trim(q.Fields(0)->AsString()));
                     });
    // Only what the user agreed to at this save goes; anything else stops
    // the save, which then stores nothing.
    for (const std::string& numdoc : orfaos)
        if (std::find(FRecebiveisARemover.begin(), FRecebiveisARemover.end(), numdoc) == FRecebiveisARemover.end())
            throw rtl::Exception("A conta a receber " + numdoc +
                                 " desta venda seria excluída sem confirmação. Grave a venda novamente.");
    for (const std::string& numdoc : orfaos) {
        // Receipts go before the receivable they belong to, so that none is left pointing at a
        // document that no longer exists.
        ExecutarConsulta("delete from RECEBIMENTOS where NUMDOC = :NUMDOC",
                         [&](db::TIBSQL& q) { q.ParamByName("NUMDOC")->SetAsString(numdoc); });
        ExecutarConsulta("delete from RECEBER where NUMDOC = :NUMDOC",
                         [&](db::TIBSQL& q) { q.ParamByName("NUMDOC")->SetAsString(numdoc); });
        GravarLogTabela('E', "RECEBER", rtl::Variant(numdoc), rtl::Format("Pedido nº %d", {numero}), &TRLocal);
    }
    // An agreement holds for one save; the next one has to ask again.
    FRecebiveisARemover.clear();
}

// Brings RECEBER in line with the instalments. Orphans go first; then each instalment gets its
// receivable, has receipts above the new amount cut, and is updated. Rows are found by NUMDOC, so
// saving again updates them and makes no duplicates.
void TDMVendas::GerarContasReceber() {
    const int numero = Cab("NUMERO").AsInteger();
    if (GetTipo() != "V") {
        removerRecebiveisOrfaos(numero, {});
        return;
    }
    // Money cut from a receipt, with the date and method it came with. Valor shrinks as later
    // instalments take it up.
    struct TExcesso {
        rtl::TDateTime Data;
        Currency Valor;
        int Forma = 0;
    };
    std::vector<TExcesso> excessos;
    std::vector<int> vivas;
    // Fetched in full because the row count goes into the history text as the number of
    // instalments.
    TBPCVenda.FetchAll();
    const int n = TBPCVenda.RecordCount();
    for (TBPCVenda.First(); !TBPCVenda.Eof(); TBPCVenda.Next()) vivas.push_back(Parc("PARCELA").AsInteger());
    removerRecebiveisOrfaos(numero, vivas);
    const Currency valorFatura = Cab("VALORTOTAL").AsCurrency();
    const rtl::TDateTime dataVenda = rtl::DateOf(Cab("DATA").AsDateTime());
    for (TBPCVenda.First(); !TBPCVenda.Eof(); TBPCVenda.Next()) {
        const int parcela = Parc("PARCELA").AsInteger();
        const int situacao = Parc("SITUACAO_PROMOCIONAL").AsInteger();
        Currency valor, promocao;
        // With 0 the receivable has the full amount and shows the promotion beside it; with 1 it
        // has the net amount alone. For 100.00 with 10.00 of promotion and a fee of 2 percent,
        // that is 100.00 and 10.00 in the first case, 88.20 in the second.
        if (situacao == 0) {
            valor = Parc("VALOR").AsCurrency();
            promocao = Parc("PROMOCIONAL").AsCurrency();
        } else if (situacao == 1) {
            valor = Parc("VALOR_LIQUIDO").AsCurrency();
        } else {
            throw rtl::Exception(rtl::Format("Situação promocional não definida: %d", {situacao}));
        }
        const int pagador = Parc("PESSOA").AsInteger();
        double taxaJuros = 0;
        Currency taxaMulta;
        int carencia = 0;
        // The charges for delay are those of whoever pays this instalment, who need not be the
        // client. They are used for a new receivable only; an existing one keeps its own.
        EncargosAtrasoCliente(pagador, valor, taxaJuros, taxaMulta, carencia, FBancoDados);
        const std::string numdoc = rtl::Format("%7.7d/%2.2d", {numero, parcela});
        bool existe = false;
        Currency valorRec, multa, juros, desconto, taxaCobranca, comissao, renegociado;
        ExecutarConsulta("select coalesce(VALORREC, 0), coalesce(VALOR_MULTA, 0), coalesce(JUROS, 0),\n"
                         " coalesce(DESCONTO, 0), coalesce(TAXA_COBRANCA, 0), coalesce(VALOR_COMISSAO, 0),\n"
                         " coalesce(VALOR_RENEGOCIADO, 0) from RECEBER where NUMDOC = :NUMDOC",
                         [&](db::TIBSQL& q) { q.ParamByName("NUMDOC")->SetAsString(numdoc); },
                         [&](db::TIBSQL& q) {
                             existe = true;
                             valorRec = q.Fields(0)->AsCurrency();
                             multa = q.Fields(1)->AsCurrency();
                             juros = q.Fields(2)->AsCurrency();
                             desconto = q.Fields(3)->AsCurrency();
                             taxaCobranca = q.Fields(4)->AsCurrency();
                             comissao = q.Fields(5)->AsCurrency();
                             renegociado = q.Fields(6)->AsCurrency();
                         });
        // Inserted as a shell with zero amounts. The update at the end fills it in, so new and
        // existing receivables share one statement.
        if (!existe)
            ExecutarConsulta(
                "insert into RECEBER (NUMDOC, JUROS, DESCONTO, VALORREC, TAXA_COBRANCA, VALOR_COMISSAO, VALOR,\n"
                " SITUACAO, TAXAJUROS, TAXAMULTA, CARENCIA, TAXA_COBRANCA_ATUAL, PERC_COMISSAO_ATUAL)\n"
                "values (:NUMDOC, 0, 0, 0, 0, 0, 0, 0, :TAXAJUROS, :TAXAMULTA, :CARENCIA, 0, 0)",
                [&](db::TIBSQL& q) {
                    q.ParamByName("NUMDOC")->SetAsString(numdoc);
                    q.ParamByName("TAXAJUROS")->SetAsFloat(taxaJuros);
                    q.ParamByName("TAXAMULTA")->SetAsCurrency(taxaMulta);
                    q.ParamByName("CARENCIA")->SetAsInteger(carencia);
                });
        // Receipts above what the receivable now is are capped; their excess
        // moves to later instalments that still owe.
        const Currency limite = valor + multa + juros - desconto + taxaCobranca + comissao - renegociado;
        // For an amount of 100.00 with 2.00 of penalty, 5.00 of interest and 10.00 renegotiated,
        // the limit is 97.00.
        if (valorRec > limite) {
            struct TRecebimento {
                int NumRec;
                rtl::TDateTime Data;
                Currency Valor;
                int Forma;
            };
            std::vector<TRecebimento> recs;
            // Read in order of NUMREC, so the earlier receipts stay whole and the later ones are
            // cut. The list is complete before the updates touch the same table.
            ExecutarConsulta("select NUMREC, DATAREC, coalesce(VALORREC, 0), FORMA_PAGAMENTO from RECEBIMENTOS\n"
                             "where NUMDOC = :NUMDOC\n"
                             "order by NUMREC",
                             [&](db::TIBSQL& q) { q.ParamByName("NUMDOC")->SetAsString(numdoc); },
                             [&](db::TIBSQL& q) {
                                 recs.push_back({q.Fields(0)->AsInteger(), q.Fields(1)->AsDateTime(),
                                                 q.Fields(2)->AsCurrency(), q.Fields(3)->AsInteger()});
                             });
            Currency soma;
            for (const TRecebimento& r : recs) {
                const Currency antes = soma;
                soma += r.Valor;
                Currency fica = r.Valor;
                if (soma > limite) {
                    // A receipt starting at or past the limit goes over whole, and the one that
                    // crosses it is split. With a limit of 100.00 and receipts of 60.00, 50.00 and
                    // 20.00, the first stays, the second keeps 40.00, and the third is left at
                    // zero, making 30.00 of excess.
                    const Currency excesso = antes >= limite ? r.Valor : soma - limite;
                    excessos.push_back({r.Data, excesso, r.Forma});
                    fica = r.Valor - excesso;
                    ExecutarConsulta("update RECEBIMENTOS set VALORREC = :VALOR where NUMDOC = :NUMDOC and NUMREC = :NUMREC",
                                     [&](db::TIBSQL& q) {
                                         q.ParamByName("VALOR")->SetAsCurrency(fica);
                                         q.ParamByName("NUMDOC")->SetAsString(numdoc);
                                         q.ParamByName("NUMREC")->SetAsInteger(r.NumRec);
                                     });
                }
            }
        } else if (valorRec < valor && !excessos.empty()) {
            Currency devido = valor + juros - desconto + taxaCobranca + comissao - valorRec - renegociado;
            int k = 0;
            // New receipts are numbered after the highest one this receivable has, so they do not
            // collide with those it holds.
            ExecutarConsulta("select coalesce(max(NUMREC), 0) from RECEBIMENTOS where NUMDOC = :NUMDOC",
                             [&](db::TIBSQL& q) { q.ParamByName("NUMDOC")->SetAsString(numdoc); },
                             [&](db::TIBSQL& q) { k = q.Fields(0)->AsInteger(); });
            for (TExcesso& e : excessos) {
                if (devido <= Currency()) break;
                if (e.Valor == Currency()) continue;
                // Takes the smaller of the excess and the debt: 30.00 of excess on a debt of 20.00
                // books 20.00 here and leaves 10.00 for a later instalment.
                const Currency parte = std::min(e.Valor, devido);
                ++k;
                ExecutarConsulta(
                    "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, JUROREC, DESCONTO, TAXA_COBRANCA,\n"
                    " VALOR_COMISSAO, VALORREC, RESPONSAVEL, CONTA, FORMA_PAGAMENTO)\n"
                    "values (:NUMDOC, :NUMREC, :DATAREC, 0, 0, 0, 0, :VALORREC, :RESPONSAVEL, 99999, :FORMA)",
                    [&](db::TIBSQL& q) {
                        q.ParamByName("NUMDOC")->SetAsString(numdoc);
                        q.ParamByName("NUMREC")->SetAsInteger(k);
                        // The moved receipt keeps the date and method of the original money. The
                        // responsible person is the current user or, in a session without a user
                        // code, the sale's FUNCIONARIO.
                        q.ParamByName("DATAREC")->SetAsDateTime(e.Data);
                        q.ParamByName("VALORREC")->SetAsCurrency(parte);
                        q.ParamByName("RESPONSAVEL")->SetAsInteger(Usuario.Codigo > 0 ? Usuario.Codigo : Cab("FUNCIONARIO").AsInteger());
                        q.ParamByName("FORMA")->SetAsInteger(e.Forma);
                    });
                e.Valor -= parte;
                devido -= parte;
            }
        }
        const std::string centro = rtl::Trim(Parc("CENTRO_CUSTO").AsString());
        ExecutarConsulta(
            "update RECEBER set DATAEMISSAO = :DATA, DATALANCTO = :DATA, CLIENTE = :CLIENTE, DATAVENCTO = :VENCTO,\n"
            " HISTORICO = :HISTORICO, RECEITA = :RECEITA, GRUPO = :GRUPO, CENTRO_CUSTO = :CENTRO, VALOR = :VALOR,\n"
            " PROMOCIONAL = :PROMOCIONAL, NUMFATURA = :NUMFATURA, NUMPARCELA = :NUMPARCELA,\n"
            " VALORFATURA = :VALORFATURA, EXCLUIR = 'N', FORMAPAGTO = :FORMA\n"
            "where NUMDOC = :NUMDOC",
            [&](db::TIBSQL& q) {
                q.ParamByName("DATA")->SetAsDateTime(dataVenda);
                q.ParamByName("CLIENTE")->SetAsInteger(pagador);
                q.ParamByName("VENCTO")->SetAsDateTime(Parc("DATAVENCTO").AsDateTime());
                // Instalment 2 of 3 of sale 1234 ends in 0001234, PARC. 2/3. The text is cut at 40
                // characters.
                q.ParamByName("HISTORICO")
                    ->SetAsString(rtl::Copy("VENDA Nº  " + rtl::FormatFloat("0000000", numero) + ", PARC. " +
                                                std::to_string(parcela) + "/" + std::to_string(n),
                                            1, 40));
                // Blank texts are stored as null, so they do not look like a category with an
                // empty name.
                auto texto = [&](const char* param, const std::string& v) {
                    if (v.empty()) q.ParamByName(param)->Clear();
                    else q.ParamByName(param)->SetAsString(v);
                };
                texto("RECEITA", rtl::Trim(Parc("RECEITA").AsString()));
                texto("GRUPO", rtl::Trim(Parc("GRUPO").AsString()));
                texto("CENTRO", centro);
                q.ParamByName("VALOR")->SetAsCurrency(valor);
                q.ParamByName("PROMOCIONAL")->SetAsCurrency(promocao);
                q.ParamByName("NUMFATURA")->SetAsInteger(numero);
                q.ParamByName("NUMPARCELA")->SetAsInteger(parcela);
                q.ParamByName("VALORFATURA")->SetAsCurrency(valorFatura);
                if (Parc("FORMA_PAGAMENTO").IsNull()) q.ParamByName("FORMA")->Clear();
                else q.ParamByName("FORMA")->SetAsInteger(Parc("FORMA_PAGAMENTO").AsInteger());
                q.ParamByName("NUMDOC")->SetAsString(numdoc);
            });
        GravarLogTabela(existe ? 'A' : 'I', "RECEBER", rtl::Variant(numdoc), rtl::Format("Pedido nº %d", {numero}),
                        &TRLocal);
    }
    TBPCVenda.First();
    Currency sobra;
    // What no later instalment could take is no longer in any receipt, so the user is told how
    // much that is.
    for (const TExcesso& e : excessos) sobra += e.Valor;
    if (sobra != Currency())
        ui::MessageDlg(rtl::Format("Os recebimentos referentes a esta venda eram superiores ao valor atual. R$ %f em "
                                   "recebimentos foram excluídos.",
                                   {sobra.ToDouble()}),
                       ui::mtWarning, ui::mbOK);
}

void TDMVendas::VerificarParcelamento(int numero, db::TIBDatabase* bd) {
    // Checked for every sale a note is made of: prepared once per connection.
    db::TIBDatabase* base = bd ? bd : GetBancoDados();
    // Works on what is stored and not on the open datasets, so it serves any sale number. Cash
    // plus instalments, less change and promotion, must equal the subtotal less discount and
    // credits: 50.00 and 60.00, less 5.00 and 5.00, match a sale of 100.00.
    db::TIBSQL& q = db::ConsultaCacheada(
        *base,
        "select VD.TIPO,\n"
        " cast(coalesce((select sum(AV.VALOR_RECEBIDO) from VENDA_AVISTA AV where AV.NUMERO = VD.NUMERO), 0) as numeric(18,2))\n"
        " + cast(coalesce((select sum(PC.VALOR) from PCVENDA PC where PC.NUMERO = VD.NUMERO), 0) as numeric(18,2))\n"
        " - cast(coalesce((select sum(AV.VALOR_TROCO) from VENDA_AVISTA AV where AV.NUMERO = VD.NUMERO), 0) as numeric(18,2))\n"
        " - cast(coalesce((select sum(PC.PROMOCIONAL) from PCVENDA PC where PC.NUMERO = VD.NUMERO), 0) as numeric(18,2)),\n"
        " coalesce(VD.SUBTOTAL, 0) - coalesce(VD.VDESCONTO, 0) - coalesce(VD.CREDITOTROCAS, 0)\n"
        "from VENDAS VD where VD.NUMERO = :NUMERO");
    q.ParamByName("NUMERO")->SetAsInteger(numero);
    q.ExecQuery();
    std::string tipo;
    Currency pagamentos, total;
    // A number without a sale leaves the type empty and passes, as does a sale that is not of type
    // V.
    if (!q.Eof()) {
        tipo = rtl::Trim(q.Fields(0)->AsString());
        pagamentos = q.Fields(1)->AsCurrency();
        total = q.Fields(2)->AsCurrency();
    }
    // The query is kept for the next call on this connection, so it is closed before the method
    // can throw.
    q.Close();
    if (tipo == "V" && pagamentos != total)
        throw rtl::Exception(rtl::Format("Parcelamento do pedido %d inconsistente. Corrija e tente novamente", {numero}));
}

// ---- Referral ----

void TDMVendas::indNovo(db::TDataSet& d) {
    Atribuir(*d.FieldByName("NUMERO"), Cab("NUMERO").AsInteger());
    Atribuir(*d.FieldByName("COMISSAO"), 0.0);
    Atribuir(*d.FieldByName("VALOR_COMISSAO"), 0);
}

void TDMVendas::indValidarPessoa(db::TField& f) {
    // Clearing the person clears the name and the percentage as well. The zero is set in the
    // normal way so that the OnChange of COMISSAO brings the amount down too.
    if (f.IsNull()) {
        Atribuir(*dstIndicacao.FieldByName("NOME_INDICADOR"), std::string());
        dstIndicacao.FieldByName("COMISSAO")->SetAsFloat(0);
        return;
    }
    bool achou = false;
    std::string nome;
    double comissao = 0;
    ExecutarConsulta("select NOME_RAZAOSOCIAL, coalesce(COMISSAOI, 0) from PESSOAS where CODIGO = :CODIGO",
                     [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
                     [&](db::TIBSQL& q) {
                         achou = true;
                         nome = q.Fields(0)->AsString();
                         comissao = q.Fields(1)->AsFloat();
                     });
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
    Atribuir(*dstIndicacao.FieldByName("NOME_INDICADOR"), nome);
    // The percentage registered for the person replaces what the row had, and its OnChange works
    // out the amount through AtualizarComissaoIndicacao.
    dstIndicacao.FieldByName("COMISSAO")->SetAsFloat(comissao);
}

}  // namespace quarv
