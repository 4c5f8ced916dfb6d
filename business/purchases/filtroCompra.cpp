/*
 * Lets the user type a purchase number or pick one from a search, and hands it out as an int in
 * which 0 means no choice. The constructor places the controls and describes the query's fields
 * once; F5 and the button both lead to Pesquisar. That method binds query and transaction to the
 * current database, runs the selection with the SQL, highlight rules and settings key built here,
 * and writes the chosen number into the editor, the one place it is kept.
 */
#include "business/purchases/filtroCompra.h"

#include "common/UnitDados.h"
#include "framework/CondicaoCampo.h"
#include "framework/EdicaoNumero.h"
#include "framework/UnitPesquisar.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFrameFiltroCompra::TFrameFiltroCompra(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("FrameFiltroCompra");
    SetBounds(0, 0, 200, 40);
    lbCaption = ui::Place<ui::TLabel>(this, this, "lbCaption", 0, 0, 120, 13, "&Pedido nº:");
    edNumero = ui::Place<TEdicaoNumero>(this, this, "edNumero", 0, 16, 90, 21);
    edNumero->SetDisplayFormat("0000000");
    lbCaption->FocusControl = edNumero;
    edNumero->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_F5) return;
        k = 0;
        Pesquisar();
    };
    btnPesqPedido = ui::Place<ui::TSpeedButton>(this, this, "btnPesqPedido", 92, 16, 23, 21, "...");
    btnPesqPedido->SetHint("Pesquisar entrada/compra");
    btnPesqPedido->OnClick = [this](ui::TObject*) { Pesquisar(); };
    struct TCampo {
        const char* nome;
        db::TFieldType tipo;
        // Length for text fields, number of decimals for ftBCD (SUBTOTAL's 4), and 0 where the
        // type takes no size.
        int tamanho;
        const char* rotulo;
        const char* origem;
    };
    using db::TFieldType;
    // NUMPEDIDO has to stay first, because Pesquisar reads the chosen number from field 0. Names
    // must match a column or alias in SQLPesquisa, while the origin gives the real column:
    // NOME_REMETENTE comes from PE.NOME_RAZAOSOCIAL.
    for (const TCampo& c : {TCampo{"NUMPEDIDO", TFieldType::ftInteger, 0, "Pedido nº", "CP.NUMPEDIDO"},
                            TCampo{"TIPO", TFieldType::ftFixedChar, 2, "Tipo", "CP.TIPO"},
                            TCampo{"DATAPEDIDO", TFieldType::ftDate, 0, "Data do pedido", "CP.DATAPEDIDO"},
                            TCampo{"MODELO", TFieldType::ftFixedChar, 3, "Modelo", "CP.MODELO"},
                            TCampo{"SERIE", TFieldType::ftString, 4, "Série", "CP.SERIE"},
                            TCampo{"NOTAFISCAL", TFieldType::ftInteger, 0, "Nota fiscal", "CP.NOTAFISCAL"},
                            TCampo{"FORNECEDOR", TFieldType::ftInteger, 0, "Remetente", "CP.FORNECEDOR"},
                            TCampo{"NOME_REMETENTE", TFieldType::ftString, 120, "Nome/Razão Social do remetente",
                                   "PE.NOME_RAZAOSOCIAL"},
                            TCampo{"CPF_CNPJ", TFieldType::ftString, 18, "CPF/CNPJ", "PE.CPF_CNPJ"},
                            TCampo{"CIDADE", TFieldType::ftString, 60, "Cidade", "CI.CIDADE"},
                            TCampo{"UF", TFieldType::ftFixedChar, 2, "UF", "CI.UF"},
                            TCampo{"DATAFATURA", TFieldType::ftDate, 0, "Data de emissão", "CP.DATAFATURA"},
                            TCampo{"DATAENTRADA", TFieldType::ftDate, 0, "Data de entrada", "CP.DATAENTRADA"},
                            TCampo{"SUBTOTAL", TFieldType::ftBCD, 4, "Sub-total R$", "CP.SUBTOTAL"},
                            TCampo{"CHAVE_DFE", TFieldType::ftFixedChar, 44, "Chave do DF-e", "CP.CHAVE_DFE"}}) {
        db::TField* f = qryCompras.AddField(c.nome, c.tipo, c.tamanho);
        f->SetDisplayLabel(c.rotulo);
        f->Origin = c.origem;
    }
    qryCompras.FieldByName("NUMPEDIDO")->DisplayFormat = "0000000";
    qryCompras.FieldByName("NUMPEDIDO")->Tag = 1;
    qryCompras.FieldByName("SUBTOTAL")->DisplayFormat = ",0.00";
    // A read-only transaction that sees the latest committed version of each row; with
    // rec_version, another user's uncommitted change doesn't block the search.
    trCompras.Params().Add("read_committed");
    trCompras.Params().Add("rec_version");
    trCompras.Params().Add("nowait");
    trCompras.Params().Add("read");
}

int TFrameFiltroCompra::GetNumero() const { return edNumero->Vazio() ? 0 : static_cast<int>(edNumero->Valor()); }

// Zero and negative numbers clear the editor, so passing on a 0 from GetNumero gives the empty
// state again.
void TFrameFiltroCompra::SetNumero(int Numero) {
    if (Numero <= 0) edNumero->Limpar(false);
    else edNumero->SetValor(Numero, false);
}

void TFrameFiltroCompra::Limpar() { edNumero->Limpar(false); }

void TFrameFiltroCompra::SetFocus() {
    if (CanFocus()) ui::TFrame::SetFocus();
    if (edNumero->CanFocus()) edNumero->SetFocus();
}

// The parent comes first and the owner is the fallback; with neither, the key ends at the dot. A
// holder named FrameFiltroCompras gives "TFrameFiltroCompra.FrameFiltroCompras". The frame's own
// name plays no part, so two of these frames in one holder share a key.
std::string TFrameFiltroCompra::ChaveConfiguracao() const {
    const ui::TComponent* dono = Parent() ? static_cast<const ui::TComponent*>(Parent()) : Owner();
    return "TFrameFiltroCompra." + (dono ? dono->Name() : std::string());
}

std::string TFrameFiltroCompra::SQLPesquisa() {
    // The inner joins leave out a purchase whose supplier, address or city is not found, while one
    // without carrier, invoice, import or freight data still appears, with nulls there. Quantities
    // are summed in a subselect so that item rows don't multiply the purchase row.
    return "select CP.NUMPEDIDO, CP.TIPO, CP.DATAPEDIDO, CP.SITUACAO_PEDIDO, CP.TIPO_NOTA_FISCAL, CP.MODELO, CP.SERIE,\n"
           "  CP.NOTAFISCAL, CP.NUMCTRLFORN, CP.FORNECEDOR, PE.NOME_RAZAOSOCIAL NOME_REMETENTE, PE.CPF_CNPJ, PE.RG_IE,\n"
           "  CI.CIDADE, CI.UF, CP.DATAFATURA, CP.DATAENTRADA, CP.DESTINO, CP.LOCALPAGTO, CP.NATUREZA_BC_CREDITO,\n"
           "  CP.TIPO_DEVOLUCAO,\n"
           "  (select cast(sum(ITC.QUANT) as DM_QUANT) from ITCOMPRA ITC where ITC.NUMPEDIDO = CP.NUMPEDIDO) TOTAL_QTD,\n"
           "  CP.SUBTOTAL, CP.VALOR_ICMS, CP.DESCONTO, CP.FRETE, CP.SEGURO, CP.DESPESAS, CP.OUTROS, CP.VALOR_IPI,\n"
           "  CP.DESON_ICMS, CP.VALOR_ICMS_DIFAL, CP.RETENCAO, CP.OBSERVACOES, CP.TRANSPORTADOR,\n"
           "  TR.NOME_RAZAOSOCIAL NOME_TRANSPORTADOR, EF.NATUREZA_FRETE, CO.CIDADE CIDADE_ORIGEM, CO.UF UF_ORIGEM,\n"
           "  CD.CIDADE CIDADE_DESTINO, CD.UF UF_DESTINO, NF.NUMERO NOTAFISCAL_ENTRADA, DI.NUMERO NUMERO_DI,\n"
           "  CP.CHAVE_DFE\n"
           "from COMPRAS CP\n"
           "inner join PESSOAS PE on (PE.CODIGO = CP.FORNECEDOR)\n"
           "inner join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
           "inner join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
           "left join PESSOAS TR on (TR.CODIGO = CP.TRANSPORTADOR)\n"
           "left join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = CP.ID_NOTAFISCAL)\n"
           "left join DOC_IMPORTACAO DI on (DI.NUMPEDIDO = CP.NUMPEDIDO)\n"
           "left join ENTRADA_FRETE EF on (EF.NUMPEDIDO = CP.NUMPEDIDO)\n"
           "left join CIDADES CO on (CO.CODIGO = EF.CIDADE_ORIGEM)\n"
           "left join CIDADES CD on (CD.CODIGO = EF.CIDADE_DESTINO)";
}

std::vector<TRegistroDestacado> TFrameFiltroCompra::Destaques() {
    std::vector<TRegistroDestacado> r;
    auto regra = [&](const char* valor, ui::TColor cor, const char* legenda) {
        TRegistroDestacado d;
        // The rules match on TIPO, so the query must go on selecting it; a type outside the four
        // codes below has no rule here.
        d.Campo = "TIPO";
        d.Valor = rtl::Variant(std::string(valor));
        d.Cor = cor;
        d.Legenda = legenda;
        r.push_back(d);
    };
    // Colours as blue-green-red: green, teal, navy and olive.
    regra("PC", 0x008000, "Pedido");
    regra("RD", 0x808000, "Ret. Devol.");
    regra("DV", 0x800000, "Dev. Venda");
    regra("RA", 0x008080, "Rascunho");
    return r;
}

void TFrameFiltroCompra::Pesquisar() {
    db::TIBDatabase* bd = GetBancoDados();
    if (!bd) return;
    trCompras.SetDefaultDatabase(bd);
    qryCompras.SetDatabase(bd);
    qryCompras.SetTransaction(&trCompras);
    // An accepted search may still have no rows, hence the second test; if either fails, the
    // editor keeps its number.
    if (PesquisarSelecao(qryCompras, trCompras, SQLPesquisa(), false, Destaques(), "Entradas/Compras", "",
                         ChaveConfiguracao()) &&
        !qryCompras.IsEmpty())
        SetNumero(qryCompras.Fields()[0]->AsInteger());
    // Closing comes after the number is read from the current row, and before the commit so that
    // the query isn't open when its transaction ends. Commit needs an active transaction, hence
    // the test.
    qryCompras.Close();
    if (trCompras.InTransaction()) trCompras.Commit();
}

}  // namespace quarv
