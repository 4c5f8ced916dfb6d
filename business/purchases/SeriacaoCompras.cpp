// The serial numbers of an entry's items: each item of a product with serial
// control enters one unit with its serial, and the serial's row (vehicle,
// lot, vaccine or weapon data) is written with the entry.
#include "business/products/SeriacaoDocumento.h"
#include "business/products/TransformacaoDados.h"
#include "business/purchases/ComprasInterno.h"
#include "business/purchases/DadosCompras.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/pcnNFe.h"
#include "framework/CadastrosBasicos.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using namespace compras;
using db::TFieldType;

namespace {

// The select, the update and the insert are built from this one list, so a column added here also
// needs its field in definirSeriacao. STATUS_REGISTRO is left out because it is no column of the
// table.
const std::vector<std::string>& colunasSeriacao() {
    static const std::vector<std::string> c = {
        "CODIGO",      "NUMERO_SERIE", "CHASSI",     "MOTOR",      "RENAVAM",           "ANO_FABRICACAO",
        "ANO_MODELO",  "TIPO_PINTURA", "RESTRICAO",  "LABORATORIO", "NUMERO_LOTE",      "FABRICACAO",
        "VENCIMENTO",  "QTD_LOTE",     "NUMERO_SERIE_CANO", "DATA_FABRICACAO", "DATA_VALIDADE"};
    return c;
}

// A month stored "YYYYMM" shows as "MM/YYYY"; typed as month and year
// ("MM/YYYY" or "MMYYYY") it is stored year first.
void mes(db::TField& f) {
    // "202503" shows as "03/2025"; a value of another length shows as it is stored. Only the
    // displayed text changes: AsString, used by EditarSeriacao, keeps the year first.
    f.OnGetText = [](db::TField& c, std::string& texto, bool) {
        const std::string v = c.AsString();
        texto = v.size() == 6 ? v.substr(4, 2) + "/" + v.substr(0, 4) : v;
    };
    // "03/2025" is reduced to the digits 032025 and stored as "202503". Text without digits clears
    // the field, and another number of digits is stored in the order typed.
    f.OnSetText = [](db::TField& c, const std::string& texto) {
        const std::string d = rtl::SomenteNumeros(texto);
        if (d.empty()) c.Clear();
        else c.SetAsString(d.size() == 6 ? d.substr(2, 4) + d.substr(0, 2) : d);
    };
}

}  // namespace

// Prepares the serials' dataset: its fields, the SQL that reads and writes them, and the events
// that tie its rows to the entry's items.
void TDMCompras::definirSeriacao() {
    db::TIBDataSet& s = dstSeriacao;
    s.Name = "dstSeriacao";
    // Rows posted or deleted here stay in memory until the updates are applied, so a serial can
    // still be dropped along with its item before anything reaches the database.
    s.SetCachedUpdates(true);
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, int tag = 0,
                     bool obrigatorio = false) { return AdicionarCampo(s, nome, tipo, tamanho, rotulo, tag, obrigatorio); };
    campo("CODIGO", TFieldType::ftString, 16, "Produto", 1);
    campo("NUMERO_SERIE", TFieldType::ftString, 20, "Nº série", 1);
    campo("CHASSI", TFieldType::ftString, 17, "Chassi");
    campo("MOTOR", TFieldType::ftString, 21, "Motor");
    campo("RENAVAM", TFieldType::ftString, 11, "Renavam");
    campo("ANO_FABRICACAO", TFieldType::ftInteger, 0, "Ano fabricação");
    campo("ANO_MODELO", TFieldType::ftInteger, 0, "Ano modelo");
    campo("TIPO_PINTURA", TFieldType::ftString, 1, "Pintura");
    campo("RESTRICAO", TFieldType::ftInteger, 0, "Restrição");
    campo("LABORATORIO", TFieldType::ftString, 50, "Laboratório");
    campo("NUMERO_LOTE", TFieldType::ftString, 20, "Lote");
    mes(*campo("FABRICACAO", TFieldType::ftString, 6, "Fabricação"));
    mes(*campo("VENCIMENTO", TFieldType::ftString, 6, "Vencimento"));
    campo("QTD_LOTE", TFieldType::ftBCD, 4, "Qtd. lote");
    campo("NUMERO_SERIE_CANO", TFieldType::ftString, 20, "Nº série do cano");
    campo("DATA_FABRICACAO", TFieldType::ftDate, 0, "Data fabricação");
    campo("DATA_VALIDADE", TFieldType::ftDate, 0, "Data validade");
    campo("STATUS_REGISTRO", TFieldType::ftInteger, 0, "Situação");
    std::string colunas;
    for (const std::string& c : colunasSeriacao()) colunas += (colunas.empty() ? "SE." : ", SE.") + c;
    // Brings the serials in stock of every product, plus those on this entry's items even when
    // they have since left the stock. The status is 0 for each row read, against the 1 that
    // OnNewRecord gives to a row made here.
    s.SelectSQL().SetText("select " + colunas +
                          ", cast(0 as DM_BOOLEAN) STATUS_REGISTRO from SERIACAO SE where SE.EM_ESTOQUE = 1 or "
                          "exists (select PRODUTO from ITCOMPRA where NUMPEDIDO = :NUMPEDIDO and PRODUTO = SE.CODIGO "
                          "and NUMERO_SERIE = SE.NUMERO_SERIE)");
    // Product and serial together are the key, so two products may share a serial number. The
    // insert text is assigned after this call so that it is the one that stays.
    DefinirSQLAtualizacao(s, "SERIACAO", colunasSeriacao(), {"CODIGO", "NUMERO_SERIE"});
    // A serial the stock movement of another document made is completed,
    // not inserted twice.
    std::string valores;
    // Names and values come from the same list in the same order, so each parameter falls on its
    // own column.
    for (const std::string& c : colunasSeriacao()) valores += (valores.empty() ? ":" : ", :") + c;
    std::string nomes;
    for (const std::string& c : colunasSeriacao()) nomes += (nomes.empty() ? "" : ", ") + c;
    s.InsertSQL().SetText("update or insert into SERIACAO (" + nomes + ") values (" + valores +
                          ") matching (CODIGO, NUMERO_SERIE)");
    s.OnNewRecord = [](db::TDataSet& ds) { ds.FieldByName("STATUS_REGISTRO")->SetAsInteger(1); };

    // An item's serial row is made when its serial is given (the dialog),
    // and goes with the item when it was made in this edit: the item
    // deleted, or its new row or change given up. A row from the database
    // stays.
    db::TIBDataSet& d = TabelaDetalhe;
    // The order of the tests matters: finding the item's row moves dstSeriacao to it, and only
    // then does STATUS_REGISTRO belong to this item. Nothing is dropped while a serial row is
    // being edited.
    auto largarSerieNova = [this](db::TDataSet&) {
        if (dstSeriacao.Active() && !db::InEditModes(dstSeriacao.State()) && LocalizarSeriacaoItem() &&
            dstSeriacao.FieldByName("STATUS_REGISTRO")->AsInteger() != 0)
            dstSeriacao.Delete();
    };
    // Both events come before the change, while the item still holds the product and serial needed
    // to find its row.
    d.BeforeDelete = largarSerieNova;
    d.BeforeCancel = largarSerieNova;
}

// The query takes its parameter when it opens, so the dataset is closed, given the entry's number
// and opened again. It must run anew whenever another entry is loaded.
void TDMCompras::AbrirSeriacao() {
    dstSeriacao.Close();
    dstSeriacao.ParamByName("NUMPEDIDO")->SetAsInteger(numeroEntrada());
    dstSeriacao.Open();
}

// Leaves dstSeriacao on the serial row of the current item and returns true, or returns false when
// there is none. Callers read or delete the current row after it, so the move of the cursor is
// part of the result.
bool TDMCompras::LocalizarSeriacaoItem() {
    if (!dstSeriacao.Active() || !TabelaDetalhe.Active()) return false;
    const std::string produto = TabelaDetalhe.FieldByName("PRODUTO")->AsString(),
                      serie = TabelaDetalhe.FieldByName("NUMERO_SERIE")->AsString();
    // When the cursor is already on the item's row no search is made.
    if (!dstSeriacao.IsEmpty() && dstSeriacao.FieldByName("CODIGO")->AsString() == produto &&
        dstSeriacao.FieldByName("NUMERO_SERIE")->AsString() == serie)
        return true;
    return !produto.empty() && !serie.empty() &&
           dstSeriacao.Locate("CODIGO;NUMERO_SERIE", {rtl::Variant(produto), rtl::Variant(serie)});
}

// The item must already hold its new serial, because the row is chosen by it: a known serial is
// edited, an unknown one is appended and so marked as new. A row already in edit is left as it is.
void TDMCompras::EditarSeriacaoItem() {
    if (!dstSeriacao.Active() || db::InEditModes(dstSeriacao.State())) return;
    if (LocalizarSeriacaoItem()) dstSeriacao.Edit();
    else dstSeriacao.Append();
}

// Collects what is known of the item's serial, lets the user complete it in the dialog, and writes
// the answer to the item and to its serial row. Products without serial control end before the
// dialog.
void TDMCompras::EditarSeriacao() {
    db::TIBDataSet& d = TabelaDetalhe;
    if (!d.Active() || d.IsEmpty()) return;
    if (EmEdicao() && !db::InEditModes(d.State())) d.Edit();
    const std::string produto = aparar(d.FieldByName("PRODUTO")->AsString());
    if (produto.empty()) return;
    const TProdutoSeriado p = LerProdutoSeriado(produto, FBancoDados);
    if (!p.Seriacao) return;
    TPedidoSeriacaoTransformacao pedido;
    pedido.Modo = 1;
    pedido.Produto = produto;
    pedido.Descricao = d.FieldByName("DESCRICAO")->AsString();
    TSerieTransformacao& s = pedido.Serie;
    s.NumeroSerie = d.FieldByName("NUMERO_SERIE")->AsString();
    // Without a row for the serial, the dialog starts with just the number typed on the item, if
    // there is one.
    if (LocalizarSeriacaoItem()) {
        db::TDataSet& r = dstSeriacao;
        s.Produto = produto;
        s.Chassi = r.FieldByName("CHASSI")->AsString();
        s.Motor = r.FieldByName("MOTOR")->AsString();
        s.AnoFabricacao = r.FieldByName("ANO_FABRICACAO")->AsInteger();
        s.AnoModelo = r.FieldByName("ANO_MODELO")->AsInteger();
        s.Renavam = r.FieldByName("RENAVAM")->AsString();
        s.TipoPintura = r.FieldByName("TIPO_PINTURA")->AsString();
        s.Restricao = r.FieldByName("RESTRICAO")->AsInteger();
        s.Laboratorio = r.FieldByName("LABORATORIO")->AsString();
        s.Lote = r.FieldByName("NUMERO_LOTE")->AsString();
        s.Fabricacao = r.FieldByName("FABRICACAO")->AsString();
        s.Vencimento = r.FieldByName("VENCIMENTO")->AsString();
        s.QtdLote = r.FieldByName("QTD_LOTE")->AsFloat();
        s.DataFabricacao = r.FieldByName("DATA_FABRICACAO")->AsDateTime();
        s.DataValidade = r.FieldByName("DATA_VALIDADE")->AsDateTime();
        s.SerieCano = r.FieldByName("NUMERO_SERIE_CANO")->AsString();
    }
    // The supplier's NF-e gives its vehicle data for the item of its number.
    if (NFE().NotasFiscais().Count() > 0) {
        // Only the first note loaded is looked at, and its lines are matched by item number. A
        // line without a vehicle serial is passed over, so other goods keep the data read above.
        const TNFe& nfe = NFE().NotasFiscais().Items(0).NFe();
        const int item = d.FieldByName("ITEM")->AsInteger();
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            const TProd& pr = nfe.Det[i].Prod;
            if (pr.nItem != item || aparar(pr.veicProd.nSerie).empty()) continue;
            const TveicProd& v = pr.veicProd;
            // The note's data replaces the whole record, so nothing from the serial row is mixed
            // with another vehicle's. Fields not filled below, such as the Renavam and the lot,
            // reach the dialog empty.
            s = TSerieTransformacao();
            s.Produto = produto;
            s.NumeroSerie = v.nSerie;
            s.Chassi = v.chassi;
            s.Motor = v.nMotor;
            s.AnoFabricacao = v.anoFab;
            s.AnoModelo = v.anoMod;
            s.TipoPintura = v.tpPint;
            s.Restricao = v.tpRest;
        }
    }
    TRespostaSeriacaoTransformacao r;
    // Giving up the dialog leaves the item's serial and the serial rows unchanged.
    if (!DialogoSeriacao(pedido, r)) return;
    const TSerieTransformacao& n = r.Serie;
    // The serial goes to the item first, since EditarSeriacaoItem searches by it. Changing A1 to
    // A2 therefore edits or creates the row of A2 and does not rename that of A1.
    d.FieldByName("NUMERO_SERIE")->SetAsString(n.NumeroSerie);
    EditarSeriacaoItem();
    db::TDataSet& l = dstSeriacao;
    // An empty answer is stored as null, not as an empty string.
    auto texto = [&](const char* c, const std::string& v) {
        if (v.empty()) l.FieldByName(c)->Clear();
        else l.FieldByName(c)->SetAsString(v);
    };
    texto("CODIGO", produto);
    texto("NUMERO_SERIE", n.NumeroSerie);
    texto("CHASSI", n.Chassi);
    texto("MOTOR", n.Motor);
    texto("RENAVAM", n.Renavam);
    l.FieldByName("ANO_FABRICACAO")->SetAsInteger(n.AnoFabricacao);
    l.FieldByName("ANO_MODELO")->SetAsInteger(n.AnoModelo);
    texto("TIPO_PINTURA", n.TipoPintura);
    l.FieldByName("RESTRICAO")->SetAsInteger(n.Restricao);
    texto("LABORATORIO", n.Laboratorio);
    texto("NUMERO_LOTE", n.Lote);
    texto("FABRICACAO", n.Fabricacao);
    texto("VENCIMENTO", n.Vencimento);
    l.FieldByName("QTD_LOTE")->SetAsFloat(n.QtdLote);
    texto("NUMERO_SERIE_CANO", n.SerieCano);
    // A date of zero stands for no date and is stored as null; written as it is, it would become a
    // day in 1899.
    if (n.DataFabricacao > 0) l.FieldByName("DATA_FABRICACAO")->SetAsDateTime(n.DataFabricacao);
    else l.FieldByName("DATA_FABRICACAO")->Clear();
    if (n.DataValidade > 0) l.FieldByName("DATA_VALIDADE")->SetAsDateTime(n.DataValidade);
    else l.FieldByName("DATA_VALIDADE")->Clear();
    // Posted at once, because a row left in edit would make the next EditarSeriacaoItem return
    // without doing anything and keep the item's events from dropping it.
    l.Post();
    // A serial stands for a single unit, so a quantity of 10 typed before becomes 1. The item
    // itself is not posted here.
    d.FieldByName("QUANT")->SetAsFloat(1);
}

}  // namespace quarv
