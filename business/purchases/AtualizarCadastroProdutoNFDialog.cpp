/*
 * Compares a registered product with a supplier's NF-e item and its entry item, one grid row per
 * value, and writes the chosen rows into the product dataset. The caller hands over the three
 * sources first; Executar then fills the grid and either writes everything (product being
 * inserted) or asks the user and writes the ticked rows. The grid cells are working state too: the
 * comparison reads the two text columns and the writing reads the tick column. Amounts are written
 * from the datasets again, not parsed back from the grid. Nothing is posted here: the product
 * stays in edit for its caller to save.
 */
#include "business/purchases/AtualizarCadastroProdutoNFDialog.h"

#include <algorithm>

#include "business/products/ProdutosDados.h"
#include "business/purchases/ComprasInterno.h"
#include "business/purchases/DadosCompras.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "framework/CadastrosBasicos.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnNFe.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Backend.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

using namespace compras;
using rtl::Currency;

namespace {

// The literal an NF-e carries in place of a barcode when the item has none.
constexpr const char* SemGTIN = "SEM GTIN";
// The same text serves both columns, so a vehicle on each side counts as equal in SemDiferencas,
// whatever its details.
constexpr const char* DadosVeiculo = "[Dados do veículo]";
// Doubles as the mark for "not set by the user" in the INI, so lerIni and gravarIni must agree on
// it.
constexpr int LarguraPadrao = 150;

// Indexed by row number minus one: the order must follow the Linha enum, with one label per row up
// to TotalLinhas.
const char* const Rotulos[] = {"Descrição", "Unidade", "NCM",        "EX IPI",      "CEST",
                               "Código de Barras", "Fornecedor", "Data", "Compra R$", "Frete R$",
                               "Impostos R$", "Outros R$", "Desconto R$", "Custo de Reposição R$", "Veículo"};

// Two decimals at least and four at most: 0.4 shows as 0,40 and 0.2995 as 0,2995. Currency holds
// four decimals, so amounts that differ also differ as texts, which SemDiferencas relies on.
std::string dinheiro(Currency v) { return rtl::FormatCurr(",0.00##", v); }

// A null date becomes an empty cell instead of the day that a zero date stands for.
std::string data(db::TField& f) { return f.IsNull() ? std::string() : rtl::FormatDateTime("dd/mm/yyyy", f.AsDateTime()); }

// The code is padded to five digits, so 7001 gives "07001 - FORNECEDOR UM"; both columns use it
// and so compare like with like.
std::string pessoa(int codigo, const std::string& nome) { return rtl::Format("%5.5d - %s", {codigo, nome}); }

// An item without a barcode yields an empty text, which Aplicar takes as "leave the registered
// one".
std::string gtin(const TProd& p) {
    const std::string g = aparar(p.cEAN);
    return g == SemGTIN ? std::string() : g;
}

// A weight of the NF-e's vehicle group (tonnes, "." as decimal point) in kilograms.
double quilos(const std::string& toneladas) {
    // Read with invariant settings so that the user's decimal comma plays no part: "1.1500" gives
    // 1150. An empty or unreadable weight gives 0.
    return rtl::StrToFloatDef(aparar(toneladas), 0, rtl::InvariantFormatSettings()) * 1000;
}

}  // namespace

TdlgAtualizarCadastroProdutoNF::TdlgAtualizarCadastroProdutoNF(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    // The name is also the INI section, so it has to be set before lerIni runs at the end;
    // renaming the dialog would lose the stored ticks and widths.
    SetName("dlgAtualizarCadastroProdutoNF");
    SetCaption("Atualizar cadastro");
    SetClientWidth(520);
    SetClientHeight(390);
    // The base dialog's panel and buttons, placed for this dialog's size: the buttons sit apart from the panel.
    pnlDialog->SetBounds(8, 8, 504, 340);
    btnOk->SetBounds(356, 357, 75, 25);
    btnCancelar->SetBounds(437, 357, 75, 25);

    // Anchored on all four sides so that the grid follows its panel's size.
    grdCampos = ui::Place<ui::TStringGrid>(pnlDialog, this, "grdCampos", 6, 6, 492, 328);
    grdCampos->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    grdCampos->SetColCount(4);
    // One row more than the values, for the header in row 0.
    grdCampos->SetRowCount(TotalLinhas + 1);
    grdCampos->SetCells(ColMarca, 0, "X");
    grdCampos->SetCells(ColAtual, 0, "Atual");
    grdCampos->SetCells(ColNovo, 0, "Novo");
    grdCampos->SetColWidths(ColRotulo, 150);
    grdCampos->SetColWidths(ColMarca, 20);   // as wide as a row is high
    grdCampos->SetCheckColumn(ColMarca, true);
    for (int l = 1; l <= TotalLinhas; ++l) grdCampos->SetCells(ColRotulo, l, Rotulos[l - 1]);
    grdCampos->OnDblClick = [this](ui::TObject*) { AlternarLinha(grdCampos->Row()); };
    grdCampos->OnKeyDown = [this](ui::TObject*, ui::TKey& Key, ui::TShiftState) {
        if (Key != ui::VK_SPACE) return;
        // A zeroed key counts as handled, so the grid does not act on the space bar as well.
        Key = 0;
        AlternarLinha(grdCampos->Row());
    };
    // The ticks and widths are stored on OK alone; Cancel leaves the INI as it was, and so does a
    // new product, which shows no dialog.
    btnOk->OnClick = [this](ui::TObject*) { gravarIni(); };
    // Comes last because it writes into the grid's cells and column widths.
    lerIni();
}

void TdlgAtualizarCadastroProdutoNF::lerIni() {
    rtl::TIniFile ini(ArquivoIniUsuario());
    const std::string secao = Name();
    // A stored 150 is the width every OK used to write: not the user's own.
    for (int k = 0; k < 2; ++k) {
        // The key ends in the column's number: grdCampos2 for "Atual", grdCampos3 for "Novo".
        const int lida = ini.ReadInteger(secao, grdCampos->Name() + std::to_string(ColAtual + k), LarguraPadrao);
        // Zero means "fit to the texts" later on. A stored 260 is kept; 150, zero or a negative
        // number becomes 0.
        FLarguraLida[k] = lida > 0 && lida != LarguraPadrao ? lida : 0;
        grdCampos->SetColWidths(ColAtual + k, FLarguraLida[k] > 0 ? FLarguraLida[k] : LarguraPadrao);
    }
    // A row without a stored key starts ticked.
    for (int l = 1; l <= TotalLinhas; ++l)
        grdCampos->SetCells(ColMarca, l, ini.ReadBool(secao, "RowSelected_" + std::to_string(l), true) ? "1" : "0");
}

void TdlgAtualizarCadastroProdutoNF::gravarIni() {
    rtl::TIniFile ini(ArquivoIniUsuario());
    const std::string secao = Name();
    // A width fitted to this product's texts is not the user's: the key then
    // keeps the default, and the next product is fitted to its own.
    for (int k = 0; k < 2; ++k) {
        // If a column was fitted to 230 and left there, 150 is stored; dragged to 300, it stores
        // 300. A width that came from the INI is stored as it stands, even unchanged.
        const int largura = grdCampos->ColWidths(ColAtual + k);
        ini.WriteInteger(secao, grdCampos->Name() + std::to_string(ColAtual + k),
                         FLarguraLida[k] == 0 && largura == FLarguraAjustada[k] ? LarguraPadrao : largura);
    }
    // Rows are stored by number, so inserting a row in the middle of the enum would shift the
    // ticks users have kept.
    for (int l = 1; l <= TotalLinhas; ++l) ini.WriteBool(secao, "RowSelected_" + std::to_string(l), Marcada(l));
    ini.UpdateFile();
}

// Measures the cells, so it must run after they are filled. The header row is not measured.
void TdlgAtualizarCadastroProdutoNF::ajustarLarguras() {
    // Each column at most this wide, so that the dialog stays on the screen.
    constexpr int LarguraMaxima = 560;
    const ui::IBackend& backend = ui::Application().Backend();
    int total = 0;
    for (int c = 0; c < grdCampos->ColCount(); ++c) {
        // Slot 0 is "Atual" and slot 1 "Novo"; the label and tick columns fall outside and just
        // add to the total.
        const int k = c - ColAtual;
        if (k >= 0 && k < 2 && FLarguraLida[k] == 0) {
            int largura = LarguraPadrao;
            for (int l = 1; l <= TotalLinhas; ++l)
                largura = std::max(largura, backend.TextWidth(grdCampos->Font(), grdCampos->Cells(c, l)) + 8);
            // Remembered so that gravarIni can tell a fitted width from one the user dragged. The
            // cap does not apply to widths read from the INI.
            FLarguraAjustada[k] = std::min(largura, LarguraMaxima);
            grdCampos->SetColWidths(c, FLarguraAjustada[k]);
        }
        // With default widths the sum is 150 + 20 + 150 + 150 = 470, and the 50 added below give
        // exactly the 520 the dialog starts with.
        total += grdCampos->ColWidths(c);
    }
    // The grid keeps 50 pixels of the dialog's width for its frame, the
    // panel's and the scroll bar.
    SetClientWidth(std::max(520, total + 50));
}

bool TdlgAtualizarCadastroProdutoNF::Marcada(int Linha) const { return grdCampos->CellChecked(ColMarca, Linha); }

void TdlgAtualizarCadastroProdutoNF::AlternarLinha(int Linha) {
    // Row 0 is the header, which a double click can also reach.
    if (Linha < 1 || Linha > TotalLinhas) return;
    // The row acted on decides the new state for its whole group. With the eight cost rows ticked,
    // toggling the freight row clears all eight.
    const char* novo = Marcada(Linha) ? "0" : "1";
    // Aplicar looks at LinhaFornecedor alone for the cost group, so the eight ticks have to move
    // together to show what will be written.
    if (Linha >= LinhaFornecedor && Linha <= LinhaCustoReposicao) {
        for (int l = LinhaFornecedor; l <= LinhaCustoReposicao; ++l) grdCampos->SetCells(ColMarca, l, novo);
    } else {
        grdCampos->SetCells(ColMarca, Linha, novo);
    }
}

// ---- Values ----------------------------------------------------------------------

Currency TdlgAtualizarCadastroProdutoNF::porUnidade(Currency Valor) const {
    // Divides by the entry item's QUANT, not the NF-e's qCom: a freight of 4.00 over 10 units
    // gives 0.40. Callers add up first and divide once, so rounding to four decimals happens once
    // per row.
    const Currency quant = moeda(FCompras->TabelaDetalhe, "QUANT");
    return quant.IsZero() ? Currency() : Valor / quant;
}

void TdlgAtualizarCadastroProdutoNF::creditos(Currency (&Valores)[4]) const {
    db::TDataSet& i = FCompras->TabelaDetalhe;
    // Goods plus freight, insurance, expenses and others, less the discount: 50 + 4 + 1 + 1 + 1 -
    // 2 = 55.
    const Currency bruto = moeda(i, "VALORTOTAL") + moeda(i, "VALOR_FRETE") + moeda(i, "VALOR_SEGURO") +
                           moeda(i, "VALOR_DESPESAS") + moeda(i, "VALOR_OUTROS") - moeda(i, "VDESCONTO");
    // The order fixes the meaning of the result's indexes: the query below replaces 0 and 1, and
    // Aplicar stores all four by position.
    const char* const taxas[4][2] = {
        {"ICMS", "BASECALC_ICMS"}, {"IPI", "BASECALC_IPI"}, {"PIS", "BASECALC_PIS"}, {"COFINS", "BASECALC_COFINS"}};
    for (int k = 0; k < 4; ++k) {
        Currency base = moeda(i, taxas[k][1]);
        // A COFINS of 7.6 % without a base is thus taken on the gross 55.00, giving 4.18.
        if (base.IsZero()) base = bruto;
        Valores[k] = base * Currency::FromDouble(i.FieldByName(taxas[k][0])->AsFloat()) / 100;
    }
    // What the shop recovers of the ICMS and the IPI, by the rule the entry's
    // save applies to the product's cost.
    ConsultarLinhas(
        "select CREDITO_ICMS_ENTRADA(:CST_ICMS, :ID_R54, :ICMS), CREDITO_IPI_ENTRADA(:IPI) from RDB$DATABASE",
        [&](db::TIBSQL& q) {
            // The full ICMS and IPI amounts go in as parameters, and the recoverable parts come
            // back into the same two slots. PIS and COFINS stay as calculated above.
            q.ParamByName("CST_ICMS")->SetAsString(rtl::Trim(i.FieldByName("CST_ICMS")->AsString()));
            // FindField allows for a dataset without this column; a missing or null value is
            // passed on as null.
            db::TField* r54 = i.FindField("ID_R54");
            if (!r54 || r54->IsNull()) q.ParamByName("ID_R54")->Clear();
            else q.ParamByName("ID_R54")->SetAsInteger(r54->AsInteger());
            q.ParamByName("ICMS")->SetAsCurrency(Valores[0]);
            q.ParamByName("IPI")->SetAsCurrency(Valores[1]);
        },
        [&](db::TIBSQL& q) {
            // For a retailer an IPI of 2.50 comes back as 0, while an industry of the normal
            // regime keeps it.
            Valores[0] = q.Fields(0)->AsCurrency();
            Valores[1] = q.Fields(1)->AsCurrency();
        },
        FCompras->TabelaDetalhe.Database());
}

Currency TdlgAtualizarCadastroProdutoNF::somaCreditos() const {
    // With the parameter off the credits count as zero, so the tax and replacement cost rows show
    // full amounts.
    if (!FCompras->Parametros().GetDescontarCreditosImpostosCustoReposicao()) return {};
    Currency v[4];
    creditos(v);
    return v[0] + v[1] + v[2] + v[3];
}

// Decided by the serial number alone; other vehicle fields that are filled do not make the item a
// vehicle.
bool TdlgAtualizarCadastroProdutoNF::temVeiculo() const { return !aparar(FItem->Prod.veicProd.nSerie).empty(); }

// Unit, NCM and amounts come from the entry item, supplier and date from the entry's header, and
// the remaining texts from the NF-e item.
void TdlgAtualizarCadastroProdutoNF::PreencherLinhas() {
    db::TDataSet& p = FProdutos->TabelaPrincipal;
    db::TDataSet& e = FCompras->TabelaPrincipal;
    db::TDataSet& i = FCompras->TabelaDetalhe;
    const TProd& nf = FItem->Prod;
    auto texto = [](db::TDataSet& d, const char* c) { return d.FieldByName(c)->AsString(); };
    auto linha = [this](int l, const std::string& atual, const std::string& novo) {
        grdCampos->SetCells(ColAtual, l, atual);
        grdCampos->SetCells(ColNovo, l, novo);
    };
    // Calculated once, since it runs a query and two rows below need it.
    const Currency creditos = somaCreditos();
    linha(LinhaDescricao, texto(p, "DESCRICAO"), nf.xProd);
    linha(LinhaUnidade, texto(p, "UNIDADE"), texto(i, "UNIDADE"));
    linha(LinhaNCM, texto(p, "NCM"), texto(i, "NCM"));
    linha(LinhaEXIPI, texto(p, "EX_IPI"), nf.EXTIPI);
    linha(LinhaCEST, texto(p, "CEST"), nf.CEST);
    linha(LinhaCodigoBarras, texto(p, "CODIGO_BARRAS"), gtin(nf));
    linha(LinhaFornecedor, pessoa(p.FieldByName("FORNECEDOR_CUSTO")->AsInteger(), texto(p, "NOME_FORNECEDOR")),
          pessoa(e.FieldByName("FORNECEDOR")->AsInteger(), texto(e, "NOME_FORNECEDOR")));
    linha(LinhaData, data(*p.FieldByName("DATA_CUSTO")), data(*e.FieldByName("DATAENTRADA")));
    // VALORUNIT is already per unit, so it is not divided like the item totals below.
    linha(LinhaCompra, dinheiro(moeda(p, "PCOMPRA")), dinheiro(moeda(i, "VALORUNIT")));
    linha(LinhaFrete, dinheiro(moeda(p, "FRETE")), dinheiro(porUnidade(moeda(i, "VALOR_FRETE"))));
    // For example (12 + 2.5 + 0 - 0.5 - 11.005) / 10 = 0.2995.
    linha(LinhaImpostos, dinheiro(moeda(p, "IMPOSTOS")),
          dinheiro(porUnidade(moeda(i, "VALOR_ICMS_ST") + moeda(i, "VALOR_IPI") + moeda(i, "VALOR_ICMS_DIFAL") -
                              moeda(i, "VALOR_DESON_ICMS") - creditos)));
    linha(LinhaOutros, dinheiro(moeda(p, "OUTROS")),
          dinheiro(porUnidade(moeda(i, "VALOR_SEGURO") + moeda(i, "VALOR_DESPESAS") + moeda(i, "VALOR_OUTROS"))));
    linha(LinhaDesconto, dinheiro(moeda(p, "DESCONTO")), dinheiro(porUnidade(moeda(i, "VDESCONTO"))));
    // An accounting value of 69.00 less credits of 11.005, over 10 units, gives 5.7995.
    linha(LinhaCustoReposicao, dinheiro(moeda(p, "PCUSTOR")),
          dinheiro(porUnidade(moeda(i, "VALOR_CONTABIL") - creditos)));
    linha(LinhaVeiculo, p.FieldByName("VEICULO")->AsInteger() == 1 ? DadosVeiculo : "-",
          temVeiculo() ? DadosVeiculo : "-");
    ajustarLarguras();
}

// Works on the cell texts, so PreencherLinhas must have run. Ticks are not considered: an unticked
// row that differs still opens the dialog.
bool TdlgAtualizarCadastroProdutoNF::SemDiferencas() const {
    for (int l = 1; l <= TotalLinhas; ++l)
        if (!iguaisSemCaixa(grdCampos->Cells(ColAtual, l), grdCampos->Cells(ColNovo, l))) return false;
    return true;
}

bool TdlgAtualizarCadastroProdutoNF::Executar() {
    // All three sources must have been set; without one of them nothing is shown or written.
    if (!FItem || !FProdutos || !FCompras) return false;
    const db::TDataSetState estado = FProdutos->TabelaPrincipal.State();
    if (!db::InEditModes(estado)) return false;
    PreencherLinhas();
    if (estado == db::TDataSetState::dsInsert) {
        // The stored ticks are ignored here, so a row the user once unticked is still written into
        // a new product.
        Aplicar(true);
        return true;
    }
    if (SemDiferencas()) return false;
    // The ticks are read from the grid after the dialog closes, so it must still exist when
    // Aplicar runs.
    if (ShowModal() != ui::mrOk) return false;
    Aplicar(false);
    return true;
}

// ---- Writing into the product ----------------------------------------------------------

void TdlgAtualizarCadastroProdutoNF::Aplicar(bool Todas) {
    TDMProdutos& produtos = *FProdutos;
    db::TDataSet& p = produtos.TabelaPrincipal;
    db::TDataSet& e = FCompras->TabelaPrincipal;
    db::TDataSet& i = FCompras->TabelaDetalhe;
    const TProd& nf = FItem->Prod;
    auto tomada = [&](int l) { return Todas || Marcada(l); };
    auto copiar = [&](const char* campo, const std::string& valor) { p.FieldByName(campo)->SetAsString(valor); };

    if (tomada(LinhaDescricao)) {
        db::TField& f = *p.FieldByName("DESCRICAO");
        // Cut to the column's length, as an NF-e description may be longer; a Size of 0 sets no
        // limit.
        f.SetAsString(f.Size() > 0 ? rtl::Copy(nf.xProd, 1, f.Size()) : nf.xProd);
    }
    if (tomada(LinhaUnidade)) copiar("UNIDADE", i.FieldByName("UNIDADE")->AsString());
    if (tomada(LinhaNCM)) copiar("NCM", i.FieldByName("NCM")->AsString());
    // An item without a barcode keeps the registered one, even when every row is taken.
    if (tomada(LinhaCodigoBarras) && !gtin(nf).empty()) copiar("CODIGO_BARRAS", gtin(nf));
    if (tomada(LinhaEXIPI)) copiar("EX_IPI", nf.EXTIPI);
    if (tomada(LinhaCEST)) copiar("CEST", nf.CEST);

    // This one tick stands for rows 7 to 14. PCUSTOR is not assigned here, as that row is for
    // display.
    if (tomada(LinhaFornecedor)) {
        p.FieldByName("FORNECEDOR_CUSTO")->SetAsInteger(e.FieldByName("FORNECEDOR")->AsInteger());
        p.FieldByName("DATA_CUSTO")->SetAsDateTime(e.FieldByName("DATAENTRADA")->AsDateTime());
        p.FieldByName("PCOMPRA")->SetAsCurrency(moeda(i, "VALORUNIT"));
        // Without a quantity in the NF-e the parts of the cost are cleared.
        const bool comQuantidade = nf.qCom > Currency();
        // Either quantity missing gives zero: qCom is tested here and QUANT inside porUnidade.
        auto unidade = [&](Currency v) { return comQuantidade ? porUnidade(v) : Currency(); };
        const bool detalhar = FCompras->Parametros().GetAtualizarPrecoCustoDetalhado();
        p.FieldByName("FRETE")->SetAsCurrency(unidade(moeda(i, "VALOR_FRETE")));
        p.FieldByName("DESCONTO")->SetAsCurrency(unidade(moeda(i, "VDESCONTO")));
        p.FieldByName("OUTROS")->SetAsCurrency(
            unidade(moeda(i, "VALOR_SEGURO") + moeda(i, "VALOR_DESPESAS") + moeda(i, "VALOR_OUTROS")));
        // With the detail the product's taxes come from it (the detail row
        // starts from the summary, which would put the taxes under "Despesas").
        p.FieldByName("IMPOSTOS")
            ->SetAsCurrency(detalhar ? Currency()
                                     : unidade(moeda(i, "VALOR_ICMS_ST") + moeda(i, "VALOR_IPI") +
                                               moeda(i, "VALOR_ICMS_DIFAL") - moeda(i, "VALOR_DESON_ICMS")));
        if (detalhar) {
            // Called after the summary fields are set, because the detail row starts from them;
            // the parts below then overwrite it.
            produtos.PrepararCustoAquisicao();
            db::TDataSet& a = produtos.dstCustoReposicao;
            // Each part is divided on its own: an ICMS ST of 12.00 over 10 units is stored as
            // 1.20.
            auto parte = [&](const char* campo, Currency v) { a.FieldByName(campo)->SetAsCurrency(unidade(v)); };
            parte("ICMS_ST", moeda(i, "VALOR_ICMS_ST"));
            parte("ICMS_DIFAL", moeda(i, "VALOR_ICMS_DIFAL"));
            parte("ICMS_DESON", moeda(i, "VALOR_DESON_ICMS"));
            parte("IPI", moeda(i, "VALOR_IPI"));
            parte("DESCONTO", moeda(i, "VDESCONTO"));
            parte("FRETE", moeda(i, "VALOR_FRETE"));
            parte("SEGURO", moeda(i, "VALOR_SEGURO"));
            parte("DESPESAS", moeda(i, "VALOR_DESPESAS"));
            parte("OUTROS", moeda(i, "VALOR_OUTROS"));
            Currency c[4];
            // Taken from creditos directly, so the detail records the credits even where
            // somaCreditos would return zero by parameter. Credits of 6.00, 0, 0.825 and 4.18
            // become 0.60, 0, 0.0825 and 0.4180 per unit.
            creditos(c);
            parte("ICMS_CRED", c[0]);
            parte("IPI_CRED", c[1]);
            parte("PIS_CRED", c[2]);
            parte("COFINS_CRED", c[3]);
        }
    }

    // An item without a vehicle leaves the product's vehicle data alone, even when every row is
    // taken.
    if (tomada(LinhaVeiculo) && temVeiculo()) {
        const TveicProd& v = nf.veicProd;
        p.FieldByName("SERIACAO")->SetAsInteger(1);
        p.FieldByName("VEICULO")->SetAsInteger(1);
        // The NF-e gives tonnes and the product holds kilograms.
        p.FieldByName("PESOLIQ")->SetAsFloat(quilos(v.pesoL));
        p.FieldByName("PESOBRUTO")->SetAsFloat(quilos(v.pesoB));
        produtos.PrepararVeiculo();
        db::TDataSet& d = produtos.dstProdutoVeiculo;
        // Cuts each text to its column's length, as done for the description.
        auto texto = [&](const char* campo, const std::string& valor) {
            db::TField& f = *d.FieldByName(campo);
            f.SetAsString(f.Size() > 0 ? rtl::Copy(aparar(valor), 1, f.Size()) : aparar(valor));
        };
        auto inteiro = [&](const char* campo, int valor) { d.FieldByName(campo)->SetAsInteger(valor); };
        inteiro("TIPO", v.tpVeic);
        texto("CODIGO_COR", v.cCor);
        texto("COR", v.xCor);
        texto("CODIGO_COR_DENATRAN", v.cCorDENATRAN);
        texto("POTENCIA", v.pot);
        // The NF-e has one displacement value, which fills both columns.
        texto("CM3", v.Cilin);
        texto("CM3_USUAL", v.Cilin);
        // Codes that arrive as text become numbers; an empty or non-numeric one is stored as 0.
        inteiro("TIPO_COMBUSTIVEL", rtl::StrToIntDef(aparar(v.tpComb), 0));
        texto("CMT", v.CMT);
        texto("DIST_EIXOS", v.dist);
        inteiro("ESPECIE", v.espVeic);
        // The enum goes through its NF-e code rather than its ordinal: cvAcabado is stored as 1.
        inteiro("CONDICAO", rtl::StrToIntDef(CondicaoVeiculoParaStr(v.condVeic), 0));
        texto("CONDICAO_VIN", v.VIN);
        inteiro("NUM_PASSAGEIROS", v.lota);
        inteiro("CODIGO_MARCA_MODELO", rtl::StrToIntDef(aparar(v.cMod), 0));
    }
}

}  // namespace quarv
